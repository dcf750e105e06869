#pragma once

#include "nfe/document/EnumsNFe.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/ConfiguracoesNFe.h"
#include "nfe/transmission/VzDFe.h"
#include "nfe/transmission/VzNFeException.h"
#include "platform/core/Currency.h"

#include <memory>

class TDANFeImpressor;
class TVzDFeDANFeReport;
class TNotasFiscais;
class TWebServices;
class TEventoNFe;
class TinutNFe;

// The staging batch of correction letters that EnviarCartaCorrecao sends.
class TCartaCorrecao {
public:
    TCartaCorrecao();
    ~TCartaCorrecao();
    TEventoNFe& CCe() const { return *FCCe; }

private:
    std::unique_ptr<TEventoNFe> FCCe;
};

// The NF-e engine: every NF-e operation of the system runs through one instance.
class TVzNFe : public TVzDFe {
public:
    TVzNFe();
    ~TVzNFe() override;

    TConfiguracoesNFe& Configuracoes() const {
        return static_cast<TConfiguracoesNFe&>(TVzDFe::Configuracoes());
    }
    TWebServices& WebServices() const { return *FWebServices; }
    TNotasFiscais& NotasFiscais() const { return *FNotasFiscais; }
    // Weak link to the printed-document component, kept on both sides and dropped when either goes.
    TDANFeImpressor* DANFE() const { return FDANFE; }
    void SetDANFE(TDANFeImpressor* danfe);
    // The event and voiding printouts of the linked DANFE, for the engine's own requests.
    void ImprimirEvento();
    void ImprimirEventoPDF();
    void ImprimirInutilizacao();
    void ImprimirInutilizacaoPDF();
    TEventoNFe& EventoNFe() const { return *FEventoNFe; }
    TCartaCorrecao& CartaCorrecao() const { return *FCartaCorrecao; }
    // A stored voiding read back, for the voiding printout.
    TinutNFe& InutNFe() const { return *FInutNFe; }

    TStatusVzNFe Status() const { return FStatus; }
    // Fires OnStatusChange when the step changes.
    void SetStatus(TStatusVzNFe novo);

    // Confirmed: the authority registered the invoice, its use authorised or denied.
    static bool CstatConfirmada(int valor);
    // Of those, the use denied (110, 301, 302, 303): the number spent, no invoice in force.
    static bool CstatDenegada(int valor);
    static bool CstatProcessado(int valor);
    static bool CstatCancelada(int valor);
    static bool EhAutorizacao(TdfVersaoDF versao, TdfModeloDF modelo, int ufCodigo);
    static TdfVersaoQrCode AjustarVersaoQRCode(TdfVersaoQrCode versaoQRCode, TdfVersaoDF versaoXML);
    static TSchemaNFe IdentificaSchema(const QString& xml);

    QString GerarNomeArqSchema(TLayOut layOut, double versaoServico);
    QString GerarNomeArqSchemaEvento(TSchemaNFe schemaEvento, double versaoServico) const;
    QString LerVersaoDeParams(TLayOut layOutServico);
    void LerServicoDeParams(TLayOut layOutServico, double& versao, QString& url, QString& servico,
                            QString& soapAction);
    using TVzDFe::LerServicoDeParams;
    using TVzDFe::LerVersaoDeParams;

    QString GetURLConsultaNFCe(int cUF, TdfTipoAmbiente tipoAmbiente, double versao);
    QString GetURLQRCode(int cUF, TdfTipoAmbiente tipoAmbiente, const QString& chaveNFe,
                         const QString& destinatario, const QDateTime& dataHoraEmissao, Currency valorTotalNF,
                         Currency valorTotalICMS, const QString& digestValue, double versao);
    // The 36-digit key printed on the paper contingency form.
    static QString GerarChaveContingencia(const TNFe& nfe);

    // Signs, validates and sends every loaded invoice as one batch; prints the confirmed ones when asked
    // and a DANFE is linked. The result is the batch send's.
    bool Enviar(const QString& ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
    bool Enviar(int ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false) {
        return Enviar(QString::number(ALote), Imprimir, Sincrono, Zipado);
    }
    // Sends the list as it stands, already signed and validated by the caller: the batch carries the very
    // text that was validated, and nothing is signed twice.
    bool EnviarAssinadas(const QString& ALote, bool Sincrono, bool Zipado);

    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     const QStringList* sCC = nullptr, const QStringList* anexos = nullptr,
                     QIODevice* streamNFe = nullptr, const QString& nomeArq = {},
                     const QStringList* sReplyTo = nullptr) override;

    // Situation query, events and voiding.
    bool Consultar(const QString& aChave = {}, bool aExtrairEventos = false);
    bool Inutilizar(const QString& aCNPJ, const QString& aJustificativa, int aAno, int aSerie,
                    int aNumInicial, int aNumFinal);
    bool EnviarEvento(int idLote);
    bool EnviarCartaCorrecao(int idLote);
    bool Cancelamento(const QString& aJustificativa, int aLote = 0);
    // The event batch's request XML, as UTF-8.
    bool GravarStream(QIODevice& aStream);
    // E-mails the event batch's XML with the event's printout (the linked DANFE's PDF), through the same
    // mail path as an invoice; the XML is named after the first event's id.
    void EnviarEmailEvento(const QString& sPara, const QString& sAssunto,
                           const QStringList* sMensagem = nullptr, const QStringList* sCC = nullptr,
                           const QStringList* anexos = nullptr, const QStringList* sReplyTo = nullptr);
    // CSC administration: a refusal raises with the authority's reason.
    bool AdministrarCSC(const QString& aRaizCNPJ, TdfIndOperacao aIndOP, int aIdCSC,
                        const QString& aCodigoCSC);
    // DFe distribution: by last NSU, one NSU or one key; a refusal raises with the authority's reason.
    bool DistribuicaoDFe(int acUFAutor, const QString& aCNPJCPF, const QString& aultNSU, const QString& aNSU,
                         const QString& achNFe);
    bool DistribuicaoDFePorUltNSU(int acUFAutor, const QString& aCNPJCPF, const QString& aultNSU);
    bool DistribuicaoDFePorNSU(int acUFAutor, const QString& aCNPJCPF, const QString& aNSU);
    bool DistribuicaoDFePorChaveNFe(int acUFAutor, const QString& aCNPJCPF, const QString& achNFe);

    QString GetNomeModeloDFe() const override;
    QString GetNameSpaceURI() const override;
    QString ObterSchemaDoServico(const QString& nomeServico) const override;

private:
    // Refuses an empty batch or one over the authority's limit.
    void ConferirLote();
    // Forgets the batch send's and the receipt query's last answers.
    void LimparRespostasEnvio();
    // The linked DANFE as a printer of this system; null (after GerarException) when there is none.
    TVzDFeDANFeReport* RelatorioDANFE();

    std::unique_ptr<TNotasFiscais> FNotasFiscais;
    std::unique_ptr<TWebServices> FWebServices;
    std::unique_ptr<TEventoNFe> FEventoNFe;
    std::unique_ptr<TCartaCorrecao> FCartaCorrecao;
    std::unique_ptr<TinutNFe> FInutNFe;
    TDANFeImpressor* FDANFE = nullptr;
    TStatusVzNFe FStatus = stIdle;
};
