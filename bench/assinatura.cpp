// Signing and schema validation of a 50-item NF-e with the test certificate (RSA 2048, SHA-1), one thread,
// beside the anchor: one bare OpenSSL RSA signature with the same key (the physical limit of the signature
// step); the ratio says how many signatures' time one signed document takes.
#include "principal/Razao.h"

#include "nfe/transmission/ssl/DFeSSL.h"
#include "nfe/transmission/ssl/DFeSSLXmlSignLibXml2.h"
#include "testsupport/PkiTeste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <openssl/evp.h>
#include <openssl/pkcs12.h>

#include <memory>

namespace {

const QString Schema = QStringLiteral(VELORA_SCHEMAS_DIR "/nfe_v4.00.xsd");

// A sample NF-e without its signature, its items replaced by 50 copies of the first.
QString NFe50Itens() {
    QFile f(QStringLiteral(VELORA_FIXTURES_DIR
                           "/nfe-samples/35180834128745000152550010000474281920007498-nfe.xml"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString proc = QString::fromUtf8(f.readAll());
    const qsizetype inicio = proc.indexOf(QLatin1String("<NFe ")),
                    fim = proc.indexOf(QLatin1String("</NFe>"));
    QString nfe = proc.mid(inicio, fim + 6 - inicio);
    nfe.remove(QRegularExpression(QStringLiteral("<Signature\\b.*</Signature>"),
                                  QRegularExpression::DotMatchesEverythingOption));
    const qsizetype det = nfe.indexOf(QLatin1String("<det ")), total = nfe.indexOf(QLatin1String("<total>"));
    const QString item = nfe.mid(det, nfe.indexOf(QLatin1String("</det>"), det) + 6 - det);
    QString itens;
    for (int i = 1; i <= 50; ++i) {
        QString copia = item;
        copia.replace(QRegularExpression(QStringLiteral("nItem=\"\\d+\"")),
                      QStringLiteral("nItem=\"%1\"").arg(i));
        itens += copia;
    }
    return nfe.left(det) + itens + nfe.mid(total);
}

std::unique_ptr<TDFeSSL> NovoSSL(bool pelaArvore = false) {
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    ssl->SetSSLXmlSignLib(xsLibXml2);
    ssl->SetArquivoPFX(TPkiTeste::Instancia().ArquivoEmpresaPFX());
    ssl->SetSenha(TPkiTeste::Senha);
    ssl->CarregarCertificado();
    // Through libxml2's tree, as any text the signer's own reader does not take.
    dynamic_cast<TDFeSSLXmlSignLibXml2&>(ssl->SSLXmlSignClass()).CanonicoPeloTexto = !pelaArvore;
    return ssl;
}

void AssinarEValidar(benchmark::State& estado, bool assinar, bool validar, bool pelaArvore = false) {
    const QString nfe = NFe50Itens();
    if (nfe.isEmpty() || !QFile::exists(Schema)) {
        estado.SkipWithError("pasta compartilhada ausente");
        return;
    }
    auto ssl = NovoSSL(pelaArvore);
    const QString assinada = ssl->Assinar(nfe, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    QString erro;
    if (!ssl->Validar(assinada, Schema, erro)) {
        estado.SkipWithError(erro.toStdString().c_str());
        return;
    }
    for (auto _ : estado) {
        QString xml = assinar ? ssl->Assinar(nfe, QStringLiteral("NFe"), QStringLiteral("infNFe")) : assinada;
        if (validar) benchmark::DoNotOptimize(ssl->Validar(xml, Schema, erro));
        benchmark::DoNotOptimize(xml);
    }
    estado.SetItemsProcessed(estado.iterations());
    estado.counters["bytes_xml"] = double(assinada.toUtf8().size());
}

// The anchor: a SHA-1 RSA signature of a SignedInfo's size with the certificate's own key.
void RsaPuro(benchmark::State& estado) {
    QFile pfx(TPkiTeste::Instancia().ArquivoEmpresaPFX());
    if (!pfx.open(QIODevice::ReadOnly)) {
        estado.SkipWithError("PFX de teste ausente");
        return;
    }
    const QByteArray der = pfx.readAll();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, long(der.size()));
    EVP_PKEY* chave = nullptr;
    X509* certificado = nullptr;
    if (!p12 || !PKCS12_parse(p12, TPkiTeste::Senha, &chave, &certificado, nullptr)) {
        estado.SkipWithError("PFX de teste ilegível");
        PKCS12_free(p12);
        return;
    }
    const QByteArray signedInfo(700, 'x');
    unsigned char assinatura[512];
    for (auto _ : estado) {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        std::size_t tamanho = sizeof assinatura;
        EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, chave);
        EVP_DigestSign(ctx, assinatura, &tamanho,
                       reinterpret_cast<const unsigned char*>(signedInfo.constData()),
                       std::size_t(signedInfo.size()));
        EVP_MD_CTX_free(ctx);
        benchmark::DoNotOptimize(assinatura);
    }
    EVP_PKEY_free(chave);
    X509_free(certificado);
    PKCS12_free(p12);
}

} // namespace

BENCHMARK(RsaPuro)->Unit(benchmark::kMillisecond);
const bool GRazao = Bench::Razao("AssinarEValidar/so_assinar", "RsaPuro", 4);

BENCHMARK_CAPTURE(AssinarEValidar, assinar_e_validar, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssinarEValidar, so_assinar, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssinarEValidar, so_assinar_pela_arvore, true, false, true)->Unit(benchmark::kMillisecond);
const bool GRazaoArvore = Bench::Razao("AssinarEValidar/so_assinar_pela_arvore", "RsaPuro");
BENCHMARK_CAPTURE(AssinarEValidar, so_validar, false, true)->Unit(benchmark::kMillisecond);
