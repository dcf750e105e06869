/*
 * Crypto back-end built on an A1 certificate held as a parsed TCertificadoA1. Loading from PKCS#12
 * bytes or from public X.509 data fills FCertificado, and LerInfoCertificadoCarregado copies its
 * fields into the shared certificate data. Digests, signing and verification go through Resumo and
 * that certificate, loading it on demand through the facade. Library errors (EVeloraErro) are
 * thrown again as EVzDFeException with the same message.
 */
#include "nfe/transmission/ssl/DFeOpenSSL.h"

#include "nfe/document/VzDFeException.h"
#include "nfe/transmission/ssl/DFeSSL.h"
#include "platform/crypto/Resumo.h"

#include <openssl/crypto.h>

namespace {

const char* Algoritmo(TSSLDgst digest) {
    const char* nome = NomeDigestOpenSSL(digest);
    // An empty name from NomeDigestOpenSSL marks a digest this back-end cannot compute.
    if (!*nome) throw EVzDFeException(QStringLiteral("Digest não suportado pelo OpenSSL"));
    return nome;
}

// A hash handed in may be raw bytes, hexadecimal or Base64: each reading is a candidate.
QList<QByteArray> Leituras(const QByteArray& hash) {
    QList<QByteArray> leituras{hash};
    const QByteArray limpo = hash.trimmed();
    // Hex is accepted only when decoding and encoding again gives back the same text, ignoring
    // case: "0aFF" gives bytes 0A FF, then "0aff", which matches; an odd length or a non-hex
    // character adds nothing.
    if (limpo.size() % 2 == 0 && QByteArray::fromHex(limpo).toHex().compare(limpo, Qt::CaseInsensitive) == 0)
        leituras.append(QByteArray::fromHex(limpo));
    // The untouched bytes stay the first candidate; a Base64 reading is added only when decoding
    // meets no invalid character.
    const auto base64 = QByteArray::fromBase64Encoding(limpo, QByteArray::AbortOnBase64DecodingErrors);
    if (base64) leituras.append(*base64);
    return leituras;
}

} // namespace

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX() {
    try {
        FCertificado = TCertificadoA1::LerPKCS12(FpDFeSSL.DadosPFX(), FpDFeSSL.Senha());
    } catch (const EVeloraErro& e) {
        // Cleared so that a failed parse leaves no earlier certificate loaded.
        FCertificado.reset();
        throw EVzDFeException(e.Mensagem());
    }
}

void TDFeOpenSSL::CarregarCertificadoDeNumeroSerie() {
    throw EVzDFeException(
        QStringLiteral("\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeOpenSSL. "
                       "Não há repositório de certificados do Windows nesta plataforma: "
                       "informe o arquivo PFX (A1) e a senha do certificado."));
}

void TDFeOpenSSL::LerInfoCertificadoCarregado() {
    if (!FCertificado) return;
    const QByteArray der = FCertificado->DER();
    FpDadosCertificado.NumeroSerie = FCertificado->NumeroSerie();
    FpDadosCertificado.SetSubjectName(FCertificado->Assunto());
    FpDadosCertificado.SetIssuerName(FCertificado->Emissor());
    FpDadosCertificado.DataVenc = FCertificado->ValidoAte().toLocalTime();
    // A certificate without a private key, such as one loaded from public data, is not reported as
    // A1.
    FpDadosCertificado.Tipo = FCertificado->TemChavePrivada() ? tpcA1 : tpcDesconhecido;
    FpDadosCertificado.DERBase64 = QString::fromLatin1(der.toBase64());
    // The thumbprint is the SHA-1 of the DER bytes in upper-case hexadecimal.
    FpDadosCertificado.ThumbPrint = QString::fromLatin1(Resumo::Calcular(der, "SHA1").toHex().toUpper());
}

QString TDFeOpenSSL::Versao() {
    return QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION));
}

QByteArray TDFeOpenSSL::CalcHash(const QByteArray& dados, TSSLDgst digest, bool assina) {
    try {
        // A plain digest needs no certificate; only signing loads it.
        if (!assina) return Resumo::Calcular(dados, Algoritmo(digest));
        FpDFeSSL.CarregarCertificadoSeNecessario();
        if (!FCertificado) throw EVzDFeException(QStringLiteral("Certificado digital não carregado"));
        return FCertificado->Assinar(dados, Algoritmo(digest));
    } catch (const EVzDFeException&) {
        throw;
    } catch (const EVeloraErro& e) {
        throw EVzDFeException(e.Mensagem());
    }
}

bool TDFeOpenSSL::ValidarHash(const QByteArray& dados, TSSLDgst digest, const QByteArray& hash,
                              bool assinado) {
    const QList<QByteArray> leituras = Leituras(hash);
    if (!assinado) {
        const QByteArray calculado = CalcHash(dados, digest, false);
        // The fresh digest must equal one of the readings byte for byte.
        return leituras.contains(calculado);
    }
    FpDFeSSL.CarregarCertificadoSeNecessario();
    if (!FCertificado) throw EVzDFeException(QStringLiteral("Certificado digital não carregado"));
    // Each reading is tried as the signature in turn; the first that verifies gives true.
    for (const QByteArray& l : leituras)
        if (FCertificado->Verificar(dados, l, Algoritmo(digest))) return true;
    return false;
}

void TDFeOpenSSL::DescarregarCertificado() {
    FCertificado.reset();
    TDFeSSLCryptClass::DescarregarCertificado();
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const QByteArray& dadosX509Base64) {
    // The previous certificate is dropped even when the new data fails to parse; then false is
    // returned and none is loaded.
    DescarregarCertificado();
    try {
        FCertificado = TCertificadoA1::LerPublico(QByteArray::fromBase64(dadosX509Base64));
    } catch (const EVeloraErro&) {
        return false;
    }
    LerInfoCertificadoCarregado();
    FpCertificadoLido = true;
    return true;
}
