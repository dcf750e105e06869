/*
 * Wraps an X.509 certificate, and when read from PKCS#12 also its private key and chain, in
 * OpenSSL objects held by shared pointers, and reads from them the text the program shows and
 * matches. LerPKCS12 and LerPublico are the only places that fill the fields. Every other method
 * reads FCertificado, and Assinar alone needs FChave. The helpers in the anonymous namespace turn
 * OpenSSL names and times into Qt values and give memory BIOs a deleter. The readers, Assinar and
 * Verificar clear OpenSSL's error queue on failure, so later OpenSSL calls start with an empty
 * queue.
 */
#include "platform/crypto/CertificadoA1.h"

#include "platform/core/Excecoes.h"
#include "platform/crypto/Resumo.h"

#include <QRegularExpression>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>

namespace {

using TBio = std::unique_ptr<BIO, decltype(&BIO_free)>;

TBio Memoria(const QByteArray& dados) {
    // The BIO is a read-only view of the array's bytes, not a copy, so the array must outlive the
    // returned BIO.
    return {BIO_new_mem_buf(dados.constData(), int(dados.size())), BIO_free};
}

QString Nome(const X509_NAME* nome) {
    // RFC 2253 quoting but UTF-8 kept as is, parts separated by ", ", most specific first.
    const unsigned long flags =
        XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_DN_REV | (ASN1_STRFLGS_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    TBio bio(BIO_new(BIO_s_mem()), BIO_free);
    X509_NAME_print_ex(bio.get(), nome, 0, flags);
    char* dados = nullptr;
    // The memory BIO's data is not NUL-terminated, so the length it reports bounds the conversion.
    const long tamanho = BIO_get_mem_data(bio.get(), &dados);
    return QString::fromUtf8(dados, int(tamanho));
}

QDateTime Data(const ASN1_TIME* tempo) {
    std::tm tm{};
    if (!tempo || ASN1_TIME_to_tm(tempo, &tm) != 1) return {};
    // ASN1_TIME_to_tm counts years from 1900 and months from zero, so tm_year 100 becomes year
    // 2000 and tm_mon 0 becomes month 1. A missing or unreadable time gives a null QDateTime.
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                     QTime(tm.tm_hour, tm.tm_min, tm.tm_sec), Qt::UTC);
}

void LiberarPilha(STACK_OF(X509) * pilha) {
    // Frees each certificate in the stack and then the stack itself; it serves as the deleter of
    // FCadeia.
    sk_X509_pop_free(pilha, X509_free);
}

} // namespace

TCertificadoA1 TCertificadoA1::LerPKCS12(const QByteArray& dados, const QByteArray& senha) {
    TBio bio = Memoria(dados);
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12_bio(bio.get(), nullptr), PKCS12_free);
    // Cleared whether or not the decoding worked, so a failed attempt leaves no error queued for
    // the next OpenSSL caller.
    ERR_clear_error();
    if (!p12) throw EVeloraErro(QStringLiteral("Certificado digital inválido: os dados não são PKCS#12"));
    // The MAC check takes the length separately, but PKCS12_parse takes only a pointer, so the
    // appended NUL makes the same buffer usable there as a C string.
    const QByteArray senhaZ = senha + '\0';
    const char* senhaUsada = senhaZ.constData();
    if (PKCS12_verify_mac(p12.get(), senhaUsada, int(senha.size())) != 1) {
        // A file made without a password may have its MAC keyed by no password at all.
        senhaUsada = nullptr;
        // Only an empty password gets the second try with no password at all; a non-empty one that
        // failed throws here. When the no-password check passes, that null password goes on to
        // PKCS12_parse.
        if (!senha.isEmpty() || PKCS12_verify_mac(p12.get(), nullptr, 0) != 1) {
            ERR_clear_error();
            throw EVeloraErro(QStringLiteral("Senha do certificado digital inválida"));
        }
    }
    EVP_PKEY* chave = nullptr;
    X509* certificado = nullptr;
    STACK_OF(X509)* cadeia = nullptr;
    if (PKCS12_parse(p12.get(), senhaUsada, &chave, &certificado, &cadeia) != 1) {
        // Older A1 files use RC2 or 3DES, which OpenSSL 3 keeps in its legacy provider.
        ERR_clear_error();
        // Loaded only after the first parse fails, and then the parse is repeated exactly once.
        Resumo::CarregarProvedorLegado();
        if (PKCS12_parse(p12.get(), senhaUsada, &chave, &certificado, &cadeia) != 1) {
            ERR_clear_error();
            throw EVeloraErro(QStringLiteral("Certificado digital inválido: não foi possível ler o PKCS#12"));
        }
    }
    TCertificadoA1 resultado;
    resultado.FChave.reset(chave, EVP_PKEY_free);
    resultado.FCertificado.reset(certificado, X509_free);
    // An absent chain becomes an empty stack, so Cadeia() of a loaded value is never null. The
    // fields are set before the certificate check, so the throw below still frees the key and
    // chain through resultado.
    resultado.FCadeia.reset(cadeia ? cadeia : sk_X509_new_null(), LiberarPilha);
    if (!certificado)
        throw EVeloraErro(QStringLiteral("Certificado digital inválido: o PKCS#12 não traz certificado"));
    return resultado;
}

TCertificadoA1 TCertificadoA1::LerPublico(const QByteArray& dados) {
    TBio bio = Memoria(dados);
    X509* certificado = d2i_X509_bio(bio.get(), nullptr);
    if (!certificado) {
        // The DER attempt has already consumed the first BIO, so the PEM attempt gets a new BIO
        // over the same bytes.
        TBio pem = Memoria(dados);
        certificado = PEM_read_bio_X509(pem.get(), nullptr, nullptr, nullptr);
    }
    ERR_clear_error();
    if (!certificado) throw EVeloraErro(QStringLiteral("Certificado digital inválido"));
    TCertificadoA1 resultado;
    resultado.FCertificado.reset(certificado, X509_free);
    // An empty chain, as in LerPKCS12, so Cadeia() is never null here either.
    resultado.FCadeia.reset(sk_X509_new_null(), LiberarPilha);
    return resultado;
}

QByteArray TCertificadoA1::DER() const {
    unsigned char* dados = nullptr;
    // With a null output pointer, i2d_X509 allocates the buffer itself; it is freed once copied
    // into the QByteArray.
    const int tamanho = i2d_X509(FCertificado.get(), &dados);
    if (tamanho <= 0) return {};
    QByteArray resultado(reinterpret_cast<const char*>(dados), tamanho);
    OPENSSL_free(dados);
    return resultado;
}

QString TCertificadoA1::Assunto() const {
    return Nome(X509_get_subject_name(FCertificado.get()));
}
QString TCertificadoA1::Emissor() const {
    return Nome(X509_get_issuer_name(FCertificado.get()));
}

// The common name's part after its last ":" when it has the document's form ("NAME:CNPJ", "NAME:CPF").
QString TCertificadoA1::DocumentoDoNome(const QRegularExpression& forma) const {
    X509_NAME* nome = X509_get_subject_name(FCertificado.get());
    // Only the first common-name entry is examined.
    const int i = X509_NAME_get_index_by_NID(nome, NID_commonName, -1);
    if (i < 0) return {};
    const ASN1_STRING* dado = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, i));
    unsigned char* utf8 = nullptr;
    // Converts whatever string type the entry uses to UTF-8 in a new buffer; a negative result
    // means failure.
    const int n = ASN1_STRING_to_UTF8(&utf8, dado);
    if (n < 0) return {};
    const QString cn = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    const QString documento = cn.section(QLatin1Char(':'), -1).trimmed();
    // A common name without ":" yields nothing, even when the whole name fits the form. For
    // example, "EMPRESA X:12345678000195" gives "12345678000195", while "EMPRESA X" gives an empty
    // string.
    return cn.contains(QLatin1Char(':')) && forma.match(documento).hasMatch() ? documento : QString();
}

QString TCertificadoA1::CNPJ() const {
    // Twelve digits or capital letters and two digits: companies registered since July 2026 have letters.
    static const QRegularExpression formaCNPJ(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
    const QString cnpj = DocumentoDoNome(formaCNPJ);
    if (!cnpj.isEmpty()) return cnpj;
    // ICP-Brasil carries the company's CNPJ as the alternative name of type 2.16.76.1.3.3.
    const QString lido = OutroNome("2.16.76.1.3.3");
    // The alternative name must fit the same form; any other text yields empty.
    return formaCNPJ.match(lido).hasMatch() ? lido : QString();
}

QString TCertificadoA1::CPF() const {
    static const QRegularExpression formaCPF(QStringLiteral("^[0-9]{11}$"));
    const QString cpf = DocumentoDoNome(formaCPF);
    if (!cpf.isEmpty()) return cpf;
    // A person's ICP-Brasil certificate: the alternative name 2.16.76.1.3.1 starts with the date of birth
    // (eight digits) followed by the CPF.
    const QString dados = OutroNome("2.16.76.1.3.1");
    static const QRegularExpression nascimentoECpf(QStringLiteral("^\\d{8}(\\d{11})"));
    // Only the start is anchored: nineteen or more leading digits give digits nine to nineteen.
    // Fewer digits, or a non-digit among them, give empty, since captured() of a failed match is
    // empty.
    return nascimentoECpf.match(dados).captured(1);
}

QString TCertificadoA1::OutroNome(const char* tipo) const {
    auto* nomes = static_cast<GENERAL_NAMES*>(
        X509_get_ext_d2i(FCertificado.get(), NID_subject_alt_name, nullptr, nullptr));
    if (!nomes) return {};
    QString lido;
    // Stops at the first entry of the requested type whose text is non-empty after trimming.
    for (int i = 0; i < sk_GENERAL_NAME_num(nomes) && lido.isEmpty(); ++i) {
        const GENERAL_NAME* nome = sk_GENERAL_NAME_value(nomes, i);
        if (nome->type != GEN_OTHERNAME) continue;
        char oid[64] = {};
        // Flag 1 gives the dotted numeric form, which is what the caller's OID text is compared
        // against.
        OBJ_obj2txt(oid, sizeof oid, nome->d.otherName->type_id, 1);
        const ASN1_TYPE* valor = nome->d.otherName->value;
        // Boolean, null and object values hold no ASN1_STRING in the union, so they are skipped
        // before asn1_string is read.
        if (qstrcmp(oid, tipo) != 0 || !valor || valor->type == V_ASN1_BOOLEAN ||
            valor->type == V_ASN1_NULL || valor->type == V_ASN1_OBJECT)
            continue;
        const ASN1_STRING* texto = valor->value.asn1_string;
        // Read by explicit length, so the ASN.1 data need not be NUL-terminated.
        lido = QString::fromLatin1(reinterpret_cast<const char*>(ASN1_STRING_get0_data(texto)),
                                   ASN1_STRING_length(texto))
                   .trimmed();
    }
    GENERAL_NAMES_free(nomes);
    return lido;
}

QString TCertificadoA1::NumeroSerie() const {
    // Goes through a BIGNUM to get hexadecimal without separators. The upper-casing makes the
    // result independent of the letter case BN_bn2hex uses.
    BIGNUM* numero = ASN1_INTEGER_to_BN(X509_get0_serialNumber(FCertificado.get()), nullptr);
    char* hexa = BN_bn2hex(numero);
    const QString resultado = QString::fromLatin1(hexa).toUpper();
    OPENSSL_free(hexa);
    BN_free(numero);
    return resultado;
}

QDateTime TCertificadoA1::ValidoDe() const {
    return Data(X509_get0_notBefore(FCertificado.get()));
}
QDateTime TCertificadoA1::ValidoAte() const {
    return Data(X509_get0_notAfter(FCertificado.get()));
}

QByteArray TCertificadoA1::Assinar(const QByteArray& dados, const char* algoritmo) const {
    if (!FChave) throw EVeloraErro(QStringLiteral("O certificado digital não tem chave privada"));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t tamanho = 0;
    // The digest is named by text and fetched from the default library context. The first
    // EVP_DigestSign call, with a null buffer, only reports the signature size.
    if (EVP_DigestSignInit_ex(ctx.get(), nullptr, algoritmo, nullptr, nullptr, FChave.get(), nullptr) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &tamanho,
                       reinterpret_cast<const unsigned char*>(dados.constData()),
                       size_t(dados.size())) != 1) {
        ERR_clear_error();
        throw EVeloraErro(QStringLiteral("Falha ao assinar com o certificado digital (%1)")
                              .arg(QString::fromLatin1(algoritmo)));
    }
    QByteArray assinatura(int(tamanho), Qt::Uninitialized);
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho,
                       reinterpret_cast<const unsigned char*>(dados.constData()),
                       size_t(dados.size())) != 1) {
        ERR_clear_error();
        throw EVeloraErro(QStringLiteral("Falha ao assinar com o certificado digital (%1)")
                              .arg(QString::fromLatin1(algoritmo)));
    }
    // The second call may write fewer bytes than the first reported, so the array is cut to the
    // written length.
    assinatura.resize(int(tamanho));
    return assinatura;
}

bool TCertificadoA1::Verificar(const QByteArray& dados, const QByteArray& assinatura,
                               const char* algoritmo) const {
    // Borrowed from the certificate, with nothing to free. Only the public key is needed, so
    // values read by LerPublico can verify too.
    EVP_PKEY* publica = X509_get0_pubkey(FCertificado.get());
    if (!publica) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const bool ok =
        EVP_DigestVerifyInit_ex(ctx.get(), nullptr, algoritmo, nullptr, nullptr, publica, nullptr) == 1 &&
        EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(assinatura.constData()),
                         size_t(assinatura.size()), reinterpret_cast<const unsigned char*>(dados.constData()),
                         size_t(dados.size())) == 1;
    // Cleared on success and on failure alike. An unknown algorithm and a signature that does not
    // match both give false.
    ERR_clear_error();
    return ok;
}
