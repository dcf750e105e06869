#pragma once

#include "nfe/transmission/ssl/DFeSSLCryptClass.h"
#include "nfe/transmission/ssl/DFeSSLHttpClass.h"
#include "nfe/transmission/ssl/DFeSSLXmlSignClass.h"

#include <QIODevice>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

// Hook run before signing: (ConteudoXML in/out, docElement, infElement, SignatureNode, SelectionNamespaces,
// IdSignature). A handler that changes the text replaces the signing.
using TDFeSSLAntesDeAssinar = std::function<void(QString&, const QString&, const QString&, const QString&,
                                                 const QString&, const QString&)>;

// The one way to the company's certificate, the XML signature, schema validation, digests and HTTPS. It
// holds the settings and hands the work to three exchangeable back-ends. On this platform every crypto
// choice installs the OpenSSL back-end, every transport the libcurl one and every signer the libxml2 one;
// the Windows certificate store does not exist here.
class TDFeSSL {
public:
    TDFeSSL();
    virtual ~TDFeSSL();
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    void Clear();

    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib valor);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib valor);
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib valor);

    TSSLType SSLType = LT_all;
    TSSLDgst SSLDgst = dgstSHA1;
    TSSLStoreLocation StoreLocation = slCurrentUser;
    QString StoreName;
    QString ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    int TimeOut = 5000;
    bool TimeOutPorThread = false;
    QString NameSpaceURI;
    bool UseCertificateHTTP = true;
    TDFeSSLAntesDeAssinar AntesDeAssinar;
    // PEM bundle of the authorities the servers are checked against; empty uses the system's store.
    QString ArquivoCA;
    // The seat's folder of trusted authorities (the ICP-Brasil roots an office installs), trusted as well.
    QString PastaRaizes;

    // The four certificate sources are exclusive: a non-empty value empties the others.
    const QString& ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const QString& valor);
    const QByteArray& DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const QByteArray& valor);
    const QString& URLPFX() const { return FURLPFX; }
    void SetURLPFX(const QString& valor);
    const QString& NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const QString& valor);
    // Held as given, as every secret in memory; wiped by Clear and on destruction. A new password unloads
    // the certificate.
    const QByteArray& Senha() const { return FSenha; }
    void SetSenha(const QByteArray& valor);

    TDFeSSLCryptClass& SSLCryptClass() const { return *FSSLCryptClass; }
    TDFeSSLHttpClass& SSLHttpClass() const { return *FSSLHttpClass; }
    TDFeSSLXmlSignClass& SSLXmlSignClass() const { return *FSSLXmlSignClass; }

    bool CertificadoLido() const { return FSSLCryptClass && FSSLCryptClass->CertificadoLido(); }
    void* CertContextWinApi();
    QString CertNumeroSerie() { return FSSLCryptClass->CertNumeroSerie(); }
    QDateTime CertDataVenc() { return FSSLCryptClass->CertDataVenc(); }
    QString CertCertificadora() { return FSSLCryptClass->CertCertificadora(); }
    QString CertIssuerName() { return FSSLCryptClass->CertIssuerName(); }
    QString CertSubjectName() { return FSSLCryptClass->CertSubjectName(); }
    QString CertRazaoSocial() { return FSSLCryptClass->CertRazaoSocial(); }
    QString CertCNPJ() { return FSSLCryptClass->CertCNPJ(); }
    TSSLTipoCertificado CertTipo() { return FSSLCryptClass->CertTipo(); }
    TDadosCertificado& DadosCertificado() { return FSSLCryptClass->DadosCertificado(); }
    TListaCertificados& ListaCertificados() { return FSSLCryptClass->ListaCertificados(); }
    int HTTPResultCode() const { return FSSLHttpClass->HTTPResultCode(); }
    int InternalErrorCode() const { return FSSLHttpClass->InternalErrorCode(); }

    QString Assinar(const QString& conteudoXML, const QString& docElement, const QString& infElement,
                    const QString& signatureNode = {}, const QString& selectionNamespaces = {},
                    const QString& idSignature = {}, const QString& idAttr = {});
    QString Enviar(const QString& conteudoXML, const QString& url, const QString& soapAction,
                   const QString& mimeType = {});
    void HTTPMethod(const QString& method, const QString& url);
    QByteArray HTTPGet(const QString& url);
    QByteArray HTTPPost(const QByteArray& dados, const QString& url);
    bool Validar(const QString& conteudoXML, const QString& arqSchema, QString& msgErro);
    bool VerificarAssinatura(const QString& conteudoXML, QString& msgErro, const QString& infElement = {},
                             const QString& signatureNode = {}, const QString& selectionNamespaces = {},
                             const QString& idSignature = {}, const QString& idAttr = {});
    // The same on a document already parsed (a large received file is parsed once for all its checks).
    bool VerificarAssinatura(const TDocumentoXml& documento, QString& msgErro, const QString& infElement = {},
                             const QString& signatureNode = {}, const QString& idAttr = {});

    // Digests: the stream form reads the device from its current position; the byte and line forms act
    // as a stream of those bytes (lines joined by CR LF).
    QByteArray CalcHash(QIODevice* stream, TSSLDgst digest, TSSLHashOutput modoSaida = outHexa,
                        bool assina = false);
    QByteArray CalcHash(const QByteArray& dados, TSSLDgst digest, TSSLHashOutput modoSaida = outHexa,
                        bool assina = false);
    QByteArray CalcHash(const QStringList& linhas, TSSLDgst digest, TSSLHashOutput modoSaida = outHexa,
                        bool assina = false);
    QByteArray CalcHashArquivo(const QString& nomeArquivo, TSSLDgst digest,
                               TSSLHashOutput modoSaida = outHexa, bool assina = false);
    // The hash may be given raw, in hexadecimal or in Base64.
    bool ValidarHash(QIODevice* stream, TSSLDgst digest, const QByteArray& hash, bool assinado = false);
    bool ValidarHash(const QByteArray& dados, TSSLDgst digest, const QByteArray& hash, bool assinado = false);
    bool ValidarHash(const QStringList& linhas, TSSLDgst digest, const QByteArray& hash,
                     bool assinado = false);
    QByteArray CalcHMAC(const QByteArray& dados, const QByteArray& chave, TSSLDgst digest);

    void CarregarCertificado() { FSSLCryptClass->CarregarCertificado(); }
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    void LerCertificadosStore() { FSSLCryptClass->LerCertificadosStore(); }
    QString SelecionarCertificado();
    virtual bool CarregarCertificadoPublico(const QByteArray& dadosX509Base64);
    void ValidarCNPJCertificado(const QString& cnpjDocumento);

private:
    void DescarregarSeLido();
    std::unique_ptr<TDFeSSLXmlSignClass> NovoSigner(TSSLXmlSignLib valor);

    TSSLCryptLib FSSLCryptLib = cryNone;
    TSSLHttpLib FSSLHttpLib = httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = xsNone;
    QString FArquivoPFX, FURLPFX, FNumeroSerie;
    QByteArray FDadosPFX, FSenha;
    std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
    std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
    std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;
    // Serialises the HTTP sends over the one transport.
    std::mutex FEnvio;
};

// The message for a schema folder that holds no schema at all.
QString MsgNenhumSchema(const QString& pasta);
