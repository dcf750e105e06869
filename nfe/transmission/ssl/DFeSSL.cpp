/*
 * Implements the facade. It keeps the certificate source, password, proxy and time-out settings,
 * and forwards signing, schema validation, digests and HTTP to the crypto, transport and signer
 * back-ends it owns. A back-end is replaced whenever its library choice really changes. Setting a
 * certificate source or the password unloads a certificate already read, so the next use reloads
 * it through CarregarCertificadoSeNecessario. Secrets are wiped with CofreSegredos::Apagar before
 * they are replaced or dropped. Sends are serialised over the single transport, and Assinar
 * restores the caller's UTF-8 declaration on the signed text.
 */
#include "nfe/transmission/ssl/DFeSSL.h"

#include "nfe/document/VzDFeException.h"
#include "nfe/transmission/ssl/DFeHttpOpenSSL.h"
#include "nfe/transmission/ssl/DFeOpenSSL.h"
#include "nfe/transmission/ssl/DFeSSLXmlSignLibXml2.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"
#include "platform/crypto/CofreSegredos.h"
#include "platform/crypto/Resumo.h"

#include <curl/curl.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using CofreSegredos::Apagar;

// Clear installs the "none" back-ends, so a new object never holds a null back-end.
TDFeSSL::TDFeSSL() {
    Clear();
}

TDFeSSL::~TDFeSSL() {
    // The secrets are wiped before the certificate is unloaded.
    Apagar(FSenha);
    Apagar(FDadosPFX);
    if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSL::Clear() {
    FArquivoPFX.clear();
    Apagar(FDadosPFX);
    FURLPFX.clear();
    FNumeroSerie.clear();
    ProxyHost.clear();
    ProxyPort.clear();
    ProxyUser.clear();
    ProxyPass.clear();
    Apagar(FSenha);
    NameSpaceURI.clear();
    // The choices return to "none" together with the base back-ends installed below, so that a
    // later setter call with any other value sees a change and installs a working back-end.
    FSSLCryptLib = cryNone;
    FSSLHttpLib = httpNone;
    TimeOut = 5000;
    TimeOutPorThread = false;
    SSLType = LT_all;
    SSLDgst = dgstSHA1;
    StoreLocation = slCurrentUser;
    StoreName = QStringLiteral("My");
    UseCertificateHTTP = true;
    FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
    FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(*this);
    // The signer choice survives Clear, so the signer installed is the one it names: choosing the same
    // value again does nothing and would otherwise leave a signer that cannot sign.
    FSSLXmlSignClass = NovoSigner(FSSLXmlSignLib);
}

std::unique_ptr<TDFeSSLXmlSignClass> TDFeSSL::NovoSigner(TSSLXmlSignLib valor) {
    // Any value other than xsNone gets the libxml2 signer.
    if (valor == xsNone) return std::make_unique<TDFeSSLXmlSignClass>(*this);
    return std::make_unique<TDFeSSLXmlSignLibXml2>(*this);
}

// On this platform each library choice but "none" is served by the one implementation that exists here:
// settings written on Windows (CryptoAPI, WinHTTP, MSXML) keep working.
void TDFeSSL::SetSSLCryptLib(TSSLCryptLib valor) {
    // Choosing the same library again keeps the back-end and its loaded certificate; a real change
    // discards both.
    if (valor == FSSLCryptLib) return;
    if (valor == cryNone)
        FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
    else
        FSSLCryptClass = std::make_unique<TDFeOpenSSL>(*this);
    FSSLCryptLib = valor;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib valor) {
    if (valor == FSSLHttpLib) return;
    FSSLHttpLib = valor;
    if (valor == httpNone)
        FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(*this);
    else
        FSSLHttpClass = std::make_unique<TDFeHttpOpenSSL>(*this);
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib valor) {
    if (valor == FSSLXmlSignLib) return;
    // xsXmlSec is refused before anything changes, so the signer and the stored choice stay as
    // they were.
    if (valor == xsXmlSec)
        throw EVzDFeException(QStringLiteral("Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE "
                                             "DFE_SEM_OPENSSL} ou {$DEFINE DFE_SEM_XMLSEC}"));
    FSSLXmlSignClass = NovoSigner(valor);
    FSSLXmlSignLib = valor;
}

void TDFeSSL::DescarregarSeLido() {
    if (CertificadoLido()) DescarregarCertificado();
}

void TDFeSSL::SetArquivoPFX(const QString& valor) {
    if (valor == FArquivoPFX) return;
    FArquivoPFX = valor;
    // An empty name only clears this source. A non-empty one clears the serial number and the PFX
    // bytes and unloads a read certificate, so the next use reads the new file.
    if (valor.isEmpty()) return;
    FNumeroSerie.clear();
    Apagar(FDadosPFX);
    DescarregarSeLido();
}

void TDFeSSL::SetDadosPFX(const QByteArray& valor) {
    if (valor == FDadosPFX) return;
    // The old bytes are wiped even when the new value is empty; only a non-empty value clears the
    // file, URL and serial number.
    Apagar(FDadosPFX);
    FDadosPFX = valor;
    if (valor.isEmpty()) return;
    FArquivoPFX.clear();
    FURLPFX.clear();
    FNumeroSerie.clear();
    DescarregarSeLido();
}

void TDFeSSL::SetURLPFX(const QString& valor) {
    if (valor == FURLPFX) return;
    FURLPFX = valor;
    // A non-empty URL clears the serial number and the PFX bytes; the file name is left as it is.
    if (valor.isEmpty()) return;
    FNumeroSerie.clear();
    Apagar(FDadosPFX);
    DescarregarSeLido();
}

void TDFeSSL::SetNumeroSerie(const QString& valor) {
    QString numero = valor;
    numero.remove(QLatin1Char(' '));
    // Spaces are removed and the text is upper-cased, so "0a 1b" and "0A1B" are the same number
    // and the second setting changes nothing.
    numero = numero.toUpper().trimmed();
    if (numero == FNumeroSerie) return;
    FNumeroSerie = numero;
    if (numero.isEmpty()) return;
    FArquivoPFX.clear();
    Apagar(FDadosPFX);
    FURLPFX.clear();
    DescarregarSeLido();
}

void TDFeSSL::SetSenha(const QByteArray& valor) {
    if (valor == FSenha) return;
    Apagar(FSenha);
    FSenha = valor;
    // Any real change unloads the certificate, including a change to an empty password.
    DescarregarSeLido();
}

void* TDFeSSL::CertContextWinApi() {
    // The certificate is loaded on demand before its context is asked for.
    CarregarCertificadoSeNecessario();
    return FSSLCryptClass->GetCertContextWinApi();
}

QString TDFeSSL::Assinar(const QString& conteudoXML, const QString& docElement, const QString& infElement,
                         const QString& signatureNode, const QString& selectionNamespaces,
                         const QString& idSignature, const QString& idAttr) {
    QString declaracao;
    // The declaration test reads the first 50 characters; only then is the text searched.
    const qsizetype inicio =
        TDFeSSLXmlSignClass::DeclaraUTF8(conteudoXML) ? TDFeSSLXmlSignClass::PrimeiraInstrucao(conteudoXML) : -1;
    // The declaration is kept from its "<?" through "?>", e.g. <?xml version="1.0"
    // encoding="UTF-8"?>, and is put back after signing.
    if (inicio >= 0) {
        const qsizetype fim = conteudoXML.indexOf(QLatin1String("?>"), inicio);
        if (fim > 0) declaracao = conteudoXML.mid(inicio, fim + 2 - inicio);
    }
    // The hook works on a copy of the text. When it changes the copy, that text is returned and
    // the signer is never called; an unchanged copy leads to normal signing.
    if (AntesDeAssinar) {
        QString copia = conteudoXML;
        AntesDeAssinar(copia, docElement, infElement, signatureNode, selectionNamespaces, idSignature);
        if (copia != conteudoXML) return copia;
    }
    QString resultado = FSSLXmlSignClass->Assinar(conteudoXML, docElement, infElement, signatureNode,
                                                  selectionNamespaces, idSignature, idAttr);
    // When PrimeiraInstrucao finds no instruction in the result, or it has no "?>", the captured
    // declaration is prepended. A different declaration is replaced, and an identical one is left
    // alone.
    if (!declaracao.isEmpty()) {
        const qsizetype i = TDFeSSLXmlSignClass::PrimeiraInstrucao(resultado);
        const qsizetype f = i < 0 ? -1 : resultado.indexOf(QLatin1String("?>"), i);
        if (i < 0 || f < 0)
            resultado.prepend(declaracao);
        else if (resultado.mid(i, f + 2 - i) != declaracao)
            resultado.replace(i, f + 2 - i, declaracao);
    }
    return resultado;
}

QString TDFeSSL::Enviar(const QString& conteudoXML, const QString& url, const QString& soapAction,
                        const QString& mimeType) {
    // The certificate is loaded before the lock is taken, so a loading failure is thrown without
    // ever holding it.
    if (UseCertificateHTTP) CarregarCertificadoSeNecessario();
    const QString tipo =
        mimeType.isEmpty() ? QStringLiteral("application/soap+xml; charset=utf-8") : mimeType;
    // The lock covers the whole send in both modes, so only one exchange uses the transport at a
    // time.
    std::lock_guard trava(FEnvio);
    // The deadline is the transport's own time-out (TimeOut). The "by thread" setting keeps only its own
    // messages: the time-out notice, and other failures under "Erro na thread de envio".
    if (!TimeOutPorThread) return FSSLHttpClass->Enviar(conteudoXML, url, soapAction, tipo);
    const QString semResposta = QStringLiteral("Timeout - Não foi possível obter a resposta do servidor");
    QString resposta;
    try {
        resposta = FSSLHttpClass->Enviar(conteudoXML, url, soapAction, tipo);
    } catch (const EVeloraErro& e) {
        // A libcurl time-out (CURLE_OPERATION_TIMEDOUT) becomes the fixed time-out message; any
        // other library error keeps its text behind the thread prefix.
        if (FSSLHttpClass->InternalErrorCode() == CURLE_OPERATION_TIMEDOUT)
            throw EVzDFeException(semResposta);
        throw EVzDFeException(QStringLiteral("Erro na thread de envio: ") + e.Mensagem());
    }
    // In this mode only, an empty answer counts as a time-out.
    if (resposta.isEmpty()) throw EVzDFeException(semResposta);
    return resposta;
}

void TDFeSSL::HTTPMethod(const QString& method, const QString& url) {
    FSSLHttpClass->HTTPMethod(method, url);
}

QByteArray TDFeSSL::HTTPGet(const QString& url) {
    // The transport is cleared before each call. The result is whatever DataResp holds after
    // HTTPMethod, with no check of the HTTP code here.
    FSSLHttpClass->Clear();
    FSSLHttpClass->HTTPMethod(QStringLiteral("GET"), url);
    return FSSLHttpClass->DataResp;
}

QByteArray TDFeSSL::HTTPPost(const QByteArray& dados, const QString& url) {
    FSSLHttpClass->Clear();
    // The body is set after Clear and before the method runs, so the request carries it.
    FSSLHttpClass->DataReq = dados;
    FSSLHttpClass->HTTPMethod(QStringLiteral("POST"), url);
    return FSSLHttpClass->DataResp;
}

QString MsgNenhumSchema(const QString& pasta) {
    return QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta;
}

bool TDFeSSL::Validar(const QString& conteudoXML, const QString& arqSchema, QString& msgErro) {
    // An empty schema name is refused before the file system is touched.
    if (arqSchema.isEmpty()) throw EVzDFeException(QStringLiteral("Arquivo de Schema não especificado"));
    if (!QFile::exists(arqSchema)) {
        // A missing or empty schema folder means the installation lacks the schemas, not one file.
        const QDir pasta = QFileInfo(arqSchema).absoluteDir();
        // Example: when "/x/schemas/nfe.xsd" is missing and "/x/schemas" holds no *.xsd, the
        // message names "/x/schemas/". When other schemas are there, the missing file itself is
        // named.
        if (pasta.entryList({QStringLiteral("*.xsd")}, QDir::Files).isEmpty())
            throw EVzDFeException(MsgNenhumSchema(pasta.path() + QLatin1Char('/')));
        throw EVzDFeException(QStringLiteral("Arquivo \r\n") + arqSchema +
                              QStringLiteral("\r\nNão encontrado"));
    }
    return FSSLXmlSignClass->Validar(conteudoXML, arqSchema, msgErro);
}

bool TDFeSSL::VerificarAssinatura(const QString& conteudoXML, QString& msgErro, const QString& infElement,
                                  const QString& signatureNode, const QString& selectionNamespaces,
                                  const QString& idSignature, const QString& idAttr) {
    // Cleared first so that a message from an earlier call is not read after a success.
    msgErro.clear();
    return FSSLXmlSignClass->VerificarAssinatura(conteudoXML, msgErro, infElement, signatureNode,
                                                 selectionNamespaces, idSignature, idAttr);
}

bool TDFeSSL::VerificarAssinatura(const TDocumentoXml& documento, QString& msgErro, const QString& infElement,
                                  const QString& signatureNode, const QString& idAttr) {
    msgErro.clear();
    return FSSLXmlSignClass->VerificarAssinatura(documento, msgErro, infElement, signatureNode, idAttr);
}

namespace {

QByteArray LerStream(QIODevice* stream) {
    // A null device and a read that returns nothing both throw; reading runs from the device's
    // current position to its end.
    if (!stream) throw EVzDFeException(QStringLiteral("Stream inválido"));
    const QByteArray dados = stream->readAll();
    if (dados.isEmpty()) throw EVzDFeException(QStringLiteral("Stream vazio"));
    return dados;
}

QByteArray Linhas(const QStringList& linhas) {
    QByteArray dados;
    for (const QString& l : linhas)
        dados += l.toUtf8() + "\r\n";
    return dados;
}

} // namespace

QByteArray TDFeSSL::CalcHash(QIODevice* stream, TSSLDgst digest, TSSLHashOutput modoSaida, bool assina) {
    return CalcHash(LerStream(stream), digest, modoSaida, assina);
}

QByteArray TDFeSSL::CalcHash(const QByteArray& dados, TSSLDgst digest, TSSLHashOutput modoSaida,
                             bool assina) {
    // Empty data is refused with the same message as an empty stream, so every overload reports it
    // alike.
    if (dados.isEmpty()) throw EVzDFeException(QStringLiteral("Stream vazio"));
    const QByteArray bruto = FSSLCryptClass->CalcHash(dados, digest, assina);
    // Hexadecimal output is upper case; outBinary and any other value return the raw digest or
    // signature.
    switch (modoSaida) {
    case outHexa:
        return bruto.toHex().toUpper();
    case outBase64:
        return bruto.toBase64();
    case outBinary:
        break;
    }
    return bruto;
}

QByteArray TDFeSSL::CalcHash(const QStringList& linhas, TSSLDgst digest, TSSLHashOutput modoSaida,
                             bool assina) {
    return CalcHash(Linhas(linhas), digest, modoSaida, assina);
}

QByteArray TDFeSSL::CalcHashArquivo(const QString& nomeArquivo, TSSLDgst digest, TSSLHashOutput modoSaida,
                                    bool assina) {
    QFile arquivo(nomeArquivo);
    // Any failure to open is reported as "não encontrado", whatever the cause.
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EVzDFeException(QStringLiteral("Arquivo: ") + nomeArquivo + QStringLiteral(" não encontrado"));
    return CalcHash(&arquivo, digest, modoSaida, assina);
}

bool TDFeSSL::ValidarHash(QIODevice* stream, TSSLDgst digest, const QByteArray& hash, bool assinado) {
    const QByteArray dados = LerStream(stream);
    // The hash is checked only after the stream is read, so an invalid or empty stream is reported
    // first.
    if (hash.isEmpty()) throw EVzDFeException(QStringLiteral("Hash vazio"));
    return FSSLCryptClass->ValidarHash(dados, digest, hash, assinado);
}

bool TDFeSSL::ValidarHash(const QByteArray& dados, TSSLDgst digest, const QByteArray& hash, bool assinado) {
    // The bytes are wrapped in a buffer so that this form goes through the stream path with the
    // same empty-input checks.
    QByteArray copia = dados;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    return ValidarHash(&buffer, digest, hash, assinado);
}

bool TDFeSSL::ValidarHash(const QStringList& linhas, TSSLDgst digest, const QByteArray& hash, bool assinado) {
    return ValidarHash(Linhas(linhas), digest, hash, assinado);
}

QByteArray TDFeSSL::CalcHMAC(const QByteArray& dados, const QByteArray& chave, TSSLDgst digest) {
    const char* nome = NomeDigestOpenSSL(digest);
    // An unsupported digest is refused before any library call.
    if (!*nome) throw EVzDFeException(QStringLiteral("Digest não suportado pelo OpenSSL"));
    try {
        return Resumo::HMAC(dados, chave, nome);
    } catch (const EVeloraErro& e) {
        throw EVzDFeException(e.Mensagem());
    }
}

void TDFeSSL::CarregarCertificadoSeNecessario() {
    // CarregarCertificado itself loads again unconditionally; this form skips it when a
    // certificate is already read.
    if (!CertificadoLido()) CarregarCertificado();
}

void TDFeSSL::DescarregarCertificado() {
    if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
}

QString TDFeSSL::SelecionarCertificado() {
    const QString numero = FSSLCryptClass->SelecionarCertificado();
    // A certificate is loaded only when the selection returns a number.
    if (!numero.isEmpty()) CarregarCertificado();
    return numero;
}

bool TDFeSSL::CarregarCertificadoPublico(const QByteArray& dadosX509Base64) {
    // The current certificate is unloaded first, so empty data returns false with no certificate
    // left loaded.
    DescarregarCertificado();
    if (dadosX509Base64.isEmpty()) return false;
    return FSSLCryptClass->CarregarCertificadoPublico(dadosX509Base64);
}

void TDFeSSL::ValidarCNPJCertificado(const QString& cnpjDocumento) {
    const QString documento = Validador::DocumentoLimpo(cnpjDocumento);
    // After DocumentoLimpo, anything that is not 14 characters long on either side, e.g. an
    // 11-digit CPF, skips the check silently.
    if (documento.size() != 14) return;
    const QString certificado = Validador::DocumentoLimpo(CertCNPJ());
    if (certificado.size() != 14) return;
    const QString erro = Validador::Validar(Validador::TTipoDocumento::CNPJ, documento);
    if (!erro.isEmpty()) throw EVzDFeException(QStringLiteral("Erro CNPJ Documento: ") + erro);
    // Only the first 8 digits are compared, so numbers that differ only in their last six pass.
    if (documento.left(8) != certificado.left(8))
        throw EVzDFeException(
            QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}
