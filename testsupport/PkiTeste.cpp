/*
 * Builds the test PKI with OpenSSL once per program and writes its certificates and keys as PEM
 * and PKCS#12 files into a temporary folder. Instancia holds the single object, and its
 * constructor issues every authority, server and company certificate through Emitir and writes
 * each with GravarArquivo. Emitter certificates are made later, on demand, by ArquivoEmitente. It
 * reads the issuing authority's PEM and key back from that folder, so it relies on the constructor
 * having written them, and it returns any file whose name already exists. Each path getter joins
 * FPasta with a fixed name.
 */
#include "testsupport/PkiTeste.h"

#include "platform/core/ArquivoIni.h"
#include "platform/core/Caminhos.h"
#include "platform/core/ConfiguracaoLocal.h"
#include "platform/crypto/RaizesConfiaveis.h"
#include "platform/crypto/Resumo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace {

using TChave = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using TCert = std::unique_ptr<X509, decltype(&X509_free)>;

// Each call makes a fresh 2048-bit RSA key, and the returned owner frees it; a failed generation
// throws instead of returning null.
TChave NovaChave() {
    TChave chave(EVP_RSA_gen(2048), EVP_PKEY_free);
    if (!chave) throw std::runtime_error("RSA key generation failed");
    return chave;
}

// Sets `emissor` and `cert` as issuer and subject in the context so values such as "hash" can be
// worked out from them. X509_add_ext keeps its own copy, so the extension built here is freed
// afterwards.
void Extensao(X509* cert, X509* emissor, int nid, const char* valor) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, emissor, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
    if (!ext) throw std::runtime_error("bad extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Negative offsets reach into the past. `servidor` only matters when `ca` is false.
struct TPedido {
    QByteArray cn;
    long serie;
    long inicioSeg, fimSeg; // relative to now
    bool ca = false;
    bool servidor = false;
};

TCert Emitir(const TPedido& p, EVP_PKEY* chave, X509* emissor, EVP_PKEY* chaveEmissor) {
    TCert cert(X509_new(), X509_free);
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), p.serie);
    // Both bounds are the current clock plus the offset, so validity is fixed at the moment of
    // issue.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), p.inicioSeg);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), p.fimSeg);
    X509_set_pubkey(cert.get(), chave);
    X509_NAME* nome = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(nome, "C", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("BR"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(nome, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("ICP-Teste"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(p.cn.constData()), -1, -1, 0);
    X509* dono = emissor ? emissor : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(dono));
    if (p.ca) {
        Extensao(cert.get(), dono, NID_basic_constraints, "critical,CA:TRUE");
        Extensao(cert.get(), dono, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        Extensao(cert.get(), dono, NID_basic_constraints, "critical,CA:FALSE");
        Extensao(cert.get(), dono, NID_key_usage, "critical,digitalSignature,keyEncipherment,nonRepudiation");
        Extensao(cert.get(), dono, NID_ext_key_usage,
                 p.servidor ? "serverAuth" : "clientAuth,emailProtection");
        if (p.servidor) Extensao(cert.get(), dono, NID_subject_alt_name, "IP:127.0.0.1");
    }
    Extensao(cert.get(), dono, NID_subject_key_identifier, "hash");
    // Signing has to follow every extension; anything added afterwards needs a new signature.
    if (!X509_sign(cert.get(), chaveEmissor ? chaveEmissor : chave, EVP_sha256()))
        throw std::runtime_error("certificate signing failed");
    return cert;
}

void GravarArquivo(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size())
        throw std::runtime_error("cannot write PKI file");
}

// What the writer puts into a memory BIO.
template <typename F> QByteArray Escrever(F escrever) {
    // The memory BIO owns its buffer, so the bytes are copied into the QByteArray before the BIO
    // is freed on return.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    escrever(bio.get());
    char* d = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &d);
    return QByteArray(d, int(n));
}

QByteArray Pem(X509* cert) {
    return Escrever([&](BIO* bio) { PEM_write_bio_X509(bio, cert); });
}

QByteArray Pem(EVP_PKEY* chave) {
    return Escrever(
        [&](BIO* bio) { PEM_write_bio_PrivateKey(bio, chave, nullptr, nullptr, 0, nullptr, nullptr); });
}

// Packs `cert` and its key with `ca` as the chain, friendly name "empresa" and password Senha. In
// legacy mode the legacy provider is loaded first, because the RC2 PBE used for the certificate
// bag needs it, and the key is protected with 3DES. Otherwise both bags use AES-256-CBC.
QByteArray Pfx(X509* cert, EVP_PKEY* chave, X509* ca, bool legado) {
    // sk_X509_free releases only the stack, not the certificates in it, so `ca` stays owned by the
    // caller.
    std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> cadeia(
        sk_X509_new_null(), [](STACK_OF(X509) * s) { sk_X509_free(s); });
    sk_X509_push(cadeia.get(), ca);
    if (legado) Resumo::CarregarProvedorLegado();
    const int nidCert = legado ? NID_pbe_WithSHA1And40BitRC2_CBC : NID_aes_256_cbc;
    const int nidChave = legado ? NID_pbe_WithSHA1And3_Key_TripleDES_CBC : NID_aes_256_cbc;
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(
        PKCS12_create(TPkiTeste::Senha, "empresa", chave, cert, cadeia.get(), nidChave, nidCert, 0, 0, 0),
        PKCS12_free);
    if (!p12) throw std::runtime_error("PKCS12_create failed");
    return Escrever([&](BIO* bio) { i2d_PKCS12_bio(bio, p12.get()); });
}

} // namespace

// A function-local static, built on the first call. If the constructor throws, the next call tries
// again.
const TPkiTeste& TPkiTeste::Instancia() {
    static const TPkiTeste pki;
    return pki;
}

TPkiTeste::TPkiTeste() {
    // Also static, so the folder lives until the program exits and every file written here stays
    // valid for all tests.
    static QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/velora-pki-XXXXXX"));
    FPasta = pasta.path();
    const long dia = 24 * 3600;
    TChave chaveCA = NovaChave(), chaveOutraCA = NovaChave(), chaveServidor = NovaChave(),
           chaveEmpresa = NovaChave();
    // The authority predates the samples' invoices (2008 on), whose signers' chains are judged as they stood
    // at issue.
    TCert ca =
        Emitir({"AC TESTE VELORA", 1, -25 * 365 * dia, 3650 * dia, true}, chaveCA.get(), nullptr, nullptr);
    // A second self-signed authority with its own name and key but the same serial and validity,
    // for chains that end outside the trusted CA.
    TCert outraCA = Emitir({"AC DESCONHECIDA", 1, -25 * 365 * dia, 3650 * dia, true}, chaveOutraCA.get(),
                           nullptr, nullptr);
    TCert servidor =
        Emitir({"127.0.0.1", 2, -dia, 365 * dia, false, true}, chaveServidor.get(), ca.get(), chaveCA.get());
    // Reuses the server key, so the trusted and untrusted server certificates share one key pair,
    // written under two key file names.
    TCert servidorNaoConfiavel = Emitir({"127.0.0.1", 2, -dia, 365 * dia, false, true}, chaveServidor.get(),
                                        outraCA.get(), chaveOutraCA.get());
    const QByteArray cn = QByteArray(RazaoSocial) + ':' + CNPJ;
    TCert empresa = Emitir({cn, 0x1234ABCD, -dia, 365 * dia}, chaveEmpresa.get(), ca.get(), chaveCA.get());
    // Same key as the valid company certificate, valid from 400 days ago until a day ago, so it
    // has already expired.
    TCert vencida = Emitir({cn, 0x0BADF00D, -400 * dia, -dia}, chaveEmpresa.get(), ca.get(), chaveCA.get());

    GravarArquivo(ArquivoCA(), Pem(ca.get()));
    GravarArquivo(ArquivoServidorCertificado(), Pem(servidor.get()));
    GravarArquivo(ArquivoServidorChave(), Pem(chaveServidor.get()));
    GravarArquivo(ArquivoServidorNaoConfiavelCertificado(), Pem(servidorNaoConfiavel.get()));
    GravarArquivo(ArquivoServidorNaoConfiavelChave(), Pem(chaveServidor.get()));
    GravarArquivo(ArquivoEmpresaPEM(), Pem(empresa.get()));
    GravarArquivo(ArquivoEmpresaPFX(), Pfx(empresa.get(), chaveEmpresa.get(), ca.get(), false));
    GravarArquivo(ArquivoEmpresaLegadoPFX(), Pfx(empresa.get(), chaveEmpresa.get(), ca.get(), true));
    GravarArquivo(ArquivoEmpresaVencidaPFX(), Pfx(vencida.get(), chaveEmpresa.get(), ca.get(), false));
    // Each authority's key sits beside its certificate with ".key" in place of ".pem".
    // ArquivoEmitente finds it by that swap.
    GravarArquivo(FPasta + QStringLiteral("/ca.key"), Pem(chaveCA.get()));
    GravarArquivo(ArquivoOutraCA(), Pem(outraCA.get()));
    GravarArquivo(FPasta + QStringLiteral("/outra-ca.key"), Pem(chaveOutraCA.get()));
    // An intermediate authority under the test CA, as ICP-Brasil's issuing authorities stand under its root.
    TChave chaveIntermediaria = NovaChave();
    TCert intermediaria = Emitir({"AC INTERMEDIARIA TESTE", 3, -20 * 365 * dia, 3650 * dia, true},
                                 chaveIntermediaria.get(), ca.get(), chaveCA.get());
    GravarArquivo(ArquivoIntermediaria(), Pem(intermediaria.get()));
    GravarArquivo(FPasta + QStringLiteral("/intermediaria.key"), Pem(chaveIntermediaria.get()));
    TCert servidorPelaIntermediaria =
        Emitir({"127.0.0.1", 4, -dia, 365 * dia, false, true}, chaveServidor.get(), intermediaria.get(),
               chaveIntermediaria.get());
    // Leaf first, then the intermediate: the order in which a server sends its chain.
    GravarArquivo(ArquivoServidorPelaIntermediaria(),
                  Pem(servidorPelaIntermediaria.get()) + Pem(intermediaria.get()));
    // This folder holds only the test CA's certificate, so trusting it leaves the other CA
    // untrusted.
    QDir().mkpath(PastaRaizes());
    GravarArquivo(PastaRaizes() + QStringLiteral("/ac-teste-velora.crt"), Pem(ca.get()));
}

namespace {

// Seconds from now to that day, midnight UTC (negative in the past).
long SegundosAte(const QDate& dia) {
    // secsTo is negative for a past day. Example: with now at noon UTC, midnight two days ahead
    // gives 36 h = 129600 s.
    return long(QDateTime::currentDateTimeUtc().secsTo(QDateTime(dia, QTime(0, 0), Qt::UTC)));
}

} // namespace

// Files are cached by name: an existing file is returned untouched, so the name must encode every
// argument that changes the certificate. Otherwise it reads the chosen authority's certificate and
// key back from the constructor's files and issues a fresh key's certificate with serial 0x5150.
// It then writes a PKCS#12 that carries that authority as the chain.
QString TPkiTeste::ArquivoEmitente(const QString& nomeArquivo, const QByteArray& cn, long inicioSeg,
                                   long fimSeg, TEmissorEmitente emissor, const QByteArray& outroNome) const {
    const QString arquivo = FPasta + QLatin1Char('/') + nomeArquivo;
    if (QFile::exists(arquivo)) return arquivo;
    const auto ler = [](const QString& caminho) {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    // chopped(4) drops ".pem". ProprioTitular reads the test CA like AutoridadeTeste, but only to
    // fill the file's chain.
    const QString base = emissor == TEmissorEmitente::Intermediaria     ? ArquivoIntermediaria().chopped(4)
                         : emissor == TEmissorEmitente::OutraAutoridade ? ArquivoOutraCA().chopped(4)
                                                                        : ArquivoCA().chopped(4);
    const QByteArray pemCA = ler(base + QStringLiteral(".pem")),
                     pemChaveCA = ler(base + QStringLiteral(".key"));
    std::unique_ptr<BIO, decltype(&BIO_free)> bioCA(BIO_new_mem_buf(pemCA.constData(), int(pemCA.size())),
                                                    BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> bioChave(
        BIO_new_mem_buf(pemChaveCA.constData(), int(pemChaveCA.size())), BIO_free);
    TCert ca(PEM_read_bio_X509(bioCA.get(), nullptr, nullptr, nullptr), X509_free);
    TChave chaveCA(PEM_read_bio_PrivateKey(bioChave.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    // Throws when the constructor's PEM files are missing or unreadable.
    if (!ca || !chaveCA) throw std::runtime_error("test CA unreadable");
    TChave chave = NovaChave();
    const bool proprio = emissor == TEmissorEmitente::ProprioTitular;
    TCert cert = Emitir({cn, 0x5150, inicioSeg, fimSeg}, chave.get(), proprio ? nullptr : ca.get(),
                        proprio ? nullptr : chaveCA.get());
    // The alternative name is added after Emitir has signed, so the certificate is signed again
    // with the authority's key to cover it.
    if (!outroNome.isEmpty()) {
        Extensao(cert.get(), ca.get(), NID_subject_alt_name, outroNome.constData());
        X509_sign(cert.get(), chaveCA.get(), EVP_sha256());
    }
    GravarArquivo(arquivo, Pfx(cert.get(), chave.get(), ca.get(), false));
    return arquivo;
}

QString TPkiTeste::ArquivoEmitentePFX(const QString& documento, bool cnpjNaExtensao) const {
    // ICP-Brasil names the company "NAME:CNPJ" (a person "NAME:CPF"), or carries the document only as an
    // alternative name: a company's CNPJ, a person's date of birth followed by the CPF. Valid since long
    // before the samples were issued.
    const long ano = 365L * 24 * 3600;
    // An 11-character document is taken as a person's CPF; any other length as a CNPJ.
    const bool pessoa = documento.size() == 11;
    const QByteArray outroNome =
        !cnpjNaExtensao ? QByteArray()
        : pessoa        ? "otherName:2.16.76.1.3.1;UTF8:01011980" + documento.toLatin1() + "00000000000"
                        : "otherName:2.16.76.1.3.3;UTF8:" + documento.toLatin1();
    // With cnpjNaExtensao the CN is the bare name and the document lives only in the otherName.
    // Otherwise the CN is "NAME:document" and no alternative name is added. The "-ext" suffix
    // keeps the two forms in separate cached files.
    return ArquivoEmitente(QStringLiteral("emitente-%1%2.pfx")
                               .arg(documento, cnpjNaExtensao ? QStringLiteral("-ext") : QString()),
                           cnpjNaExtensao ? QByteArray("FORNECEDOR TESTE LTDA")
                                          : "FORNECEDOR TESTE LTDA:" + documento.toLatin1(),
                           -20 * ano, ano, TEmissorEmitente::AutoridadeTeste, outroNome);
}

QString TPkiTeste::ArquivoEmitenteVencidoPFX(const QString& cnpj, const QDate& vencimento) const {
    // Valid from one year before `vencimento` up to midnight UTC of that day. The date in the file
    // name gives each expiry its own file.
    return ArquivoEmitente(
        QStringLiteral("emitente-%1-vencido-%2.pfx").arg(cnpj, vencimento.toString(Qt::ISODate)),
        "FORNECEDOR TESTE LTDA:" + cnpj.toLatin1(), SegundosAte(vencimento.addYears(-1)),
        SegundosAte(vencimento), TEmissorEmitente::AutoridadeTeste, {});
}

QString TPkiTeste::ArquivoAutoAssinadoPFX(const QString& cn) const {
    const long ano = 365L * 24 * 3600;
    // The file name is the hex qHash of `cn`, so CN text of any characters maps to a name safe for
    // the file system, and the same `cn` always reaches the same file.
    return ArquivoEmitente(QStringLiteral("autoassinado-%1.pfx").arg(QString::number(qHash(cn), 16)),
                           cn.toUtf8(), -20 * ano, ano, TEmissorEmitente::ProprioTitular, {});
}

QString TPkiTeste::ArquivoEmitentePorPFX(TEmissorEmitente emissor, const QString& cnpj) const {
    const long ano = 365L * 24 * 3600;
    // The authority's enum value is in the file name, so one CNPJ gets a separate file per issuer.
    // Valid from ten years ago until a year ahead.
    return ArquivoEmitente(QStringLiteral("emitente-%1-%2.pfx").arg(cnpj).arg(int(emissor)),
                           "FORNECEDOR TESTE LTDA:" + cnpj.toLatin1(), -10 * ano, ano, emissor, {});
}

QString TPkiTeste::ArquivoEmitentePelaIntermediariaPFX(const QString& cnpj) const {
    return ArquivoEmitentePorPFX(TEmissorEmitente::Intermediaria, cnpj);
}

QString TPkiTeste::ArquivoEmitentePelaOutraCAPFX(const QString& cnpj) const {
    return ArquivoEmitentePorPFX(TEmissorEmitente::OutraAutoridade, cnpj);
}

QString TPkiTeste::ArquivoIntermediaria() const {
    return FPasta + QStringLiteral("/intermediaria.pem");
}

QString TPkiTeste::ArquivoOutraCA() const {
    return FPasta + QStringLiteral("/outra-ca.pem");
}

QString TPkiTeste::PastaRaizes() const {
    return FPasta + QStringLiteral("/raizes");
}

// Static: it needs no PKI object, only the settings file, and it saves at once so later reads see
// the folder.
void TPkiTeste::ConfiarNaPasta(const QString& pasta) {
    TArquivoIni ini(Caminhos::ArquivoIni());
    ini.EscreverTexto(QLatin1String(ConfiguracaoLocal::Secao), QLatin1String(RaizesConfiaveis::ChaveIni),
                      pasta);
    ini.Salvar();
}

QString TPkiTeste::Pasta() const {
    return FPasta;
}
QString TPkiTeste::ArquivoCA() const {
    return FPasta + QStringLiteral("/ca.pem");
}
QString TPkiTeste::ArquivoServidorCertificado() const {
    return FPasta + QStringLiteral("/servidor.pem");
}
QString TPkiTeste::ArquivoServidorChave() const {
    return FPasta + QStringLiteral("/servidor.key");
}
QString TPkiTeste::ArquivoServidorNaoConfiavelCertificado() const {
    return FPasta + QStringLiteral("/servidor-nc.pem");
}
QString TPkiTeste::ArquivoServidorNaoConfiavelChave() const {
    return FPasta + QStringLiteral("/servidor-nc.key");
}
QString TPkiTeste::ArquivoServidorPelaIntermediaria() const {
    return FPasta + QStringLiteral("/servidor-intermediaria.pem");
}
QString TPkiTeste::ArquivoEmpresaPFX() const {
    return FPasta + QStringLiteral("/empresa.pfx");
}
QString TPkiTeste::ArquivoEmpresaPEM() const {
    return FPasta + QStringLiteral("/empresa.pem");
}
QString TPkiTeste::ArquivoEmpresaLegadoPFX() const {
    return FPasta + QStringLiteral("/empresa-legado.pfx");
}
QString TPkiTeste::ArquivoEmpresaVencidaPFX() const {
    return FPasta + QStringLiteral("/empresa-vencida.pfx");
}

// Reads the bytes of the file ArquivoEmpresaPFX names afresh on each call.
QByteArray TPkiTeste::EmpresaPFX() const {
    QFile f(ArquivoEmpresaPFX());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
