#pragma once

#include <QString>
#include <QStringList>

#include <exception>

class TVzDFe;
class TConfiguracoes;

// One call to a tax-authority web service: address and action from the service table, request XML,
// SOAP 1.2 envelope, request file, HTTPS POST, answer file, answer reading. Each service overrides the
// steps it needs; Executar runs them in order.
class TDFeWebService {
public:
    explicit TDFeWebService(TVzDFe& owner);
    virtual ~TDFeWebService() = default;
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    QString SoapVersion = QStringLiteral("soap12");
    QString SoapEnvelopeAtributtes;
    QString HeaderElement = QStringLiteral("nfeCabecMsg");
    QString BodyElement = QStringLiteral("nfeDadosMsg");
    QString CabMsg, DadosMsg, EnvelopeSoap, RetornoWS, RetWS, Msg, URL, VersaoServico, Servico, SoapAction,
        MimeType, ArqEnv, ArqResp;

    virtual bool Executar();
    virtual void Clear();

protected:
    virtual QString NomeClasse() const = 0;
    virtual void FazerLog(const QString& msg, bool exibir);
    virtual void GerarException(const QString& msg, const std::exception* e = nullptr);
    virtual void InicializarServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirEnvelopeSoap();
    virtual void SalvarEnvio();
    virtual void EnviarDados();
    virtual bool TratarResposta();
    virtual void SalvarResposta();
    virtual void FinalizarServico() {}
    virtual void VerificarSemResposta();
    virtual QString GerarPrefixoWsdl() const;
    // Signs the request through the facade into DadosMsg; a failure is reported with the message in front.
    virtual void AssinarXML(const QString& xml, const QString& docElement, const QString& infElement,
                            const QString& msg, const QString& signatureNode = {},
                            const QString& selectionNamespaces = {}, const QString& idSignature = {});
    virtual QString GerarMsgLog() const { return {}; }
    virtual QString GerarMsgErro(const std::exception& /*e*/) const { return {}; }
    virtual QString GerarCabecalhoSoap();
    virtual QString GerarVersaoDadosSoap();
    virtual QString GerarUFSoap() const;
    virtual QString GerarPrefixoArquivo() const;

    // RetWS from the first of the result elements with content; returns the text for the answer reader
    // (UTF-8 decoded and unescaped).
    QString ExtrairRetorno(const QStringList& elementos);

    TVzDFe& FPOwner;
    TConfiguracoes& FPConfiguracoes;
};
