#pragma once

#include "nfe/document/EnumsFiscais.h"
#include "nfe/transmission/Configuracoes.h"
#include "nfe/transmission/ssl/DFeSSL.h"
#include "platform/core/ArquivoIni.h"
#include "platform/net/DAVuRode.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

using TVzOnGerarLog = std::function<void(const QString& msg, bool& tratado)>;
// Sends the envelope in place of HTTPS: fills the answer and the codes; a non-zero internal code fails.
using TDFeOnTransmit = std::function<void(const QString& envelope, const QString& url,
                                          const QString& soapAction, const QString& mimeType,
                                          QString& resposta, int& httpResultCode, int& internalErrorCode)>;
// A failed send: asks for a retry or marks the failure handled.
using TDFeOnTransmitError =
    std::function<void(int httpResultCode, int internalErrorCode, const QString& url, const QString& envelope,
                       const QString& soapAction, bool& repetir, bool& tratado)>;

// Base of the electronic-document engine: configuration and facade, file saving, logging and errors,
// e-mail, schema look-up and the service table of the tax authorities' web services.
class TVzDFe {
public:
    virtual ~TVzDFe();
    TVzDFe(const TVzDFe&) = delete;
    TVzDFe& operator=(const TVzDFe&) = delete;

    TConfiguracoes& Configuracoes() const { return *FPConfiguracoes; }
    TDFeSSL& SSL() const { return *FSSL; }
    // Weak link; the caller keeps the mailer alive while it is set.
    TDAVuRode* MAIL = nullptr;

    TDFeOnTransmit OnTransmit;
    TDFeOnTransmitError OnTransmitError;
    std::function<void(TVzDFe&)> OnStatusChange;
    TVzOnGerarLog OnGerarLog;
    // The message box of a service's log line when WebServices.Visualizar is on; this layer shows no
    // window of its own, the program hands it its messenger.
    std::function<void(const QString&)> OnExibirMensagem;
    const TDFeSSLAntesDeAssinar& OnAntesDeAssinar() const { return FSSL->AntesDeAssinar; }
    void SetOnAntesDeAssinar(const TDFeSSLAntesDeAssinar& evento) { FSSL->AntesDeAssinar = evento; }

    // Writes the text as UTF-8 (with its declaration) into the name's folder, else aPath, else PathSalvar.
    bool Gravar(const QString& nomeArquivo, const QString& conteudoXML, const QString& aPath = {},
                bool conteudoEhUTF8 = true);
    // The same for a text that is no XML (the TXT form): written as UTF-8, nothing put in front.
    bool GravarTexto(const QString& nomeArquivo, const QString& conteudo, const QString& aPath = {});
    void FazerLog(const QString& msg, bool& tratado);
    // Logs "ERRO: " + the text and raises EVzDFeException with it, unless the log handler handled it.
    void GerarException(const QString& msg, const std::exception* e = nullptr);
    virtual void EnviarEmail(const QString& sPara, const QString& sAssunto,
                             const QStringList* sMensagem = nullptr, const QStringList* sCC = nullptr,
                             const QStringList* anexos = nullptr, QIODevice* streamNFe = nullptr,
                             const QString& nomeArq = {}, const QStringList* sReplyTo = nullptr);

    void LerParamsIni(bool apenasSeNaoLido = false);
    virtual QString ExtrairVersaoDoSchema(const QString& nomeArquivo) const;
    virtual QString FormatarVersaoSchema(double versao) const;
    virtual double ConverterVersaoSchema(const QString& versao) const;
    virtual void LocalizarArquivoSchema(const QString& nomeSchema, double& versao, QString& arqSchema);

    virtual QString GetNomeModeloDFe() const { return {}; }
    virtual QString GetNameSpaceURI() const { return {}; }
    virtual QString ObterSchemaDoServico(const QString& /*nomeServico*/) const { return {}; }

    void LerServicoChaveDeParams(const QString& nomeSessao, const QString& nomeServico, double& versao,
                                 QString& url);
    void LerDeParams(const QString& nomeSessao, const QString& nomeServico, double& versao, QString& valor);
    void LerServicoDeParams(const QString& modeloDFe, const QString& uf, TdfTipoAmbiente tipoAmbiente,
                            const QString& nomeServico, double& versao, QString& url, QString& servico,
                            QString& soapAction);
    void LerServicoDeParams(const QString& modeloDFe, const QString& uf, TdfTipoAmbiente tipoAmbiente,
                            const QString& nomeServico, double& versao, QString& url);
    virtual double LerVersaoDeParams(const QString& modeloDFe, const QString& uf,
                                     TdfTipoAmbiente tipoAmbiente, const QString& nomeServico,
                                     double versaoBase);
    virtual QString LerURLDeParams(const QString& modeloDFe, const QString& uf, TdfTipoAmbiente tipoAmbiente,
                                   const QString& nomeServico, double versaoBase);

protected:
    using TCriarConfiguracoes = std::function<std::unique_ptr<TConfiguracoes>(TVzDFe*)>;
    explicit TVzDFe(const TCriarConfiguracoes& criarConfiguracoes = {});

private:
    std::unique_ptr<TDFeSSL> FSSL;
    std::unique_ptr<TConfiguracoes> FPConfiguracoes;
    QStringList FListaDeSchemas;
    QString FPathSchemas;
    TArquivoIni FPIniParams;
    bool FPIniParamsCarregado = false;
    // The Params the table was read from (shares their data while they are unchanged).
    QStringList FPParamsLidos;
    QString FPSeparadorVersaoSchema = QStringLiteral("_v");
};
