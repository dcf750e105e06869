// Signing and schema validation of a 50-item NF-e with the test certificate (RSA 2048, SHA-1), one thread,
// beside two anchors: one bare OpenSSL RSA signature with the same key (the physical limit of the signature
// step; the ratio says how many signatures' time one signed document takes) and xmlsec's library signing the
// same document with the same key and the same algorithms (text in, signed text out). Each is measured warm,
// in a loop, and once in a new process of this program (`--filho`), where the first signature pays for the
// memory and the first use of every table it touches, as the program's first NF-e of a session does.
#include "principal/Razao.h"

#include "nfe/transmission/ssl/DFeSSL.h"
#include "nfe/transmission/ssl/DFeSSLXmlSignLibXml2.h"
#include "testsupport/PkiTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <cstdio>
#include <cstring>
#include <ctime>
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

// The certificate's own key, read from the test PFX.
struct TChaveRsa {
    EVP_PKEY* Chave = nullptr;
    X509* Certificado = nullptr;
    explicit TChaveRsa(const QString& arquivo) {
        QFile pfx(arquivo);
        if (!pfx.open(QIODevice::ReadOnly)) return;
        const QByteArray der = pfx.readAll();
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        PKCS12* p12 = d2i_PKCS12(nullptr, &p, long(der.size()));
        if (p12) PKCS12_parse(p12, TPkiTeste::Senha, &Chave, &Certificado, nullptr);
        PKCS12_free(p12);
    }
    ~TChaveRsa() {
        EVP_PKEY_free(Chave);
        X509_free(Certificado);
    }
    TChaveRsa(const TChaveRsa&) = delete;
    TChaveRsa& operator=(const TChaveRsa&) = delete;

    // A SHA-1 RSA signature of a SignedInfo's size.
    void Assinar() const {
        static const QByteArray signedInfo(700, 'x');
        unsigned char assinatura[512];
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        std::size_t tamanho = sizeof assinatura;
        EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, Chave);
        EVP_DigestSign(ctx, assinatura, &tamanho, reinterpret_cast<const unsigned char*>(signedInfo.constData()),
                       std::size_t(signedInfo.size()));
        EVP_MD_CTX_free(ctx);
        benchmark::DoNotOptimize(assinatura);
    }
};

// The anchor: the bare RSA signature.
void RsaPuro(benchmark::State& estado) {
    const TChaveRsa chave(TPkiTeste::Instancia().ArquivoEmpresaPFX());
    if (!chave.Chave) {
        estado.SkipWithError("PFX de teste ilegível");
        return;
    }
    for (auto _ : estado)
        chave.Assinar();
}

// xmlsec's library (OpenSSL back-end) with the same key: the text read, the same template put as the last
// child of the root (enveloped, inclusive C14N, SHA-1, the certificate in X509Data), signed and written out.
class TXmlSec {
public:
    // The key and only the company's certificate, as the program signs (the PFX also carries the CA's).
    explicit TXmlSec(const QString& pfx) {
        xmlInitParser();
        if (xmlSecInit() < 0 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0) return;
        const TChaveRsa chave(pfx);
        if (!chave.Chave) return;
        BIO* pem = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(pem, chave.Chave, nullptr, nullptr, 0, nullptr, nullptr);
        char* dados = nullptr;
        const long tamanho = BIO_get_mem_data(pem, &dados);
        FChave = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(dados), static_cast<xmlSecSize>(tamanho),
                                              xmlSecKeyDataFormatPem, nullptr, nullptr, nullptr);
        BIO_free(pem);
        unsigned char* der = nullptr;
        const int tamanhoDer = i2d_X509(chave.Certificado, &der);
        if (FChave && (tamanhoDer <= 0 || xmlSecCryptoAppKeyCertLoadMemory(FChave, der, static_cast<xmlSecSize>(tamanhoDer),
                                                                           xmlSecKeyDataFormatDer) < 0)) {
            xmlSecKeyDestroy(FChave);
            FChave = nullptr;
        }
        OPENSSL_free(der);
    }
    ~TXmlSec() {
        if (FChave) xmlSecKeyDestroy(FChave);
        xmlSecCryptoShutdown();
        xmlSecCryptoAppShutdown();
        xmlSecShutdown();
    }
    TXmlSec(const TXmlSec&) = delete;
    TXmlSec& operator=(const TXmlSec&) = delete;
    bool Pronto() const { return FChave != nullptr; }

    // The signed text; empty on failure.
    QByteArray Assinar(const QByteArray& xml) const {
        xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET);
        if (!doc) return {};
        QByteArray saida;
        xmlNodePtr raiz = xmlDocGetRootElement(doc);
        xmlNodePtr inf = raiz ? xmlFirstElementChild(raiz) : nullptr;
        const xmlChar* ids[] = {BAD_CAST "Id", nullptr};
        xmlChar* id = inf ? xmlGetProp(inf, BAD_CAST "Id") : nullptr;
        if (id) {
            xmlSecAddIDs(doc, raiz, ids);
            const QByteArray uri = '#' + QByteArray(reinterpret_cast<const char*>(id));
            xmlNodePtr assinatura =
                xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
            xmlAddChild(raiz, assinatura);
            xmlNodePtr referencia = xmlSecTmplSignatureAddReference(
                assinatura, xmlSecTransformSha1Id, nullptr, BAD_CAST uri.constData(), nullptr);
            xmlSecTmplReferenceAddTransform(referencia, xmlSecTransformEnvelopedId);
            xmlSecTmplReferenceAddTransform(referencia, xmlSecTransformInclC14NId);
            xmlSecTmplX509DataAddCertificate(
                xmlSecTmplKeyInfoAddX509Data(xmlSecTmplSignatureEnsureKeyInfo(assinatura, nullptr)));
            xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
            ctx->signKey = xmlSecKeyDuplicate(FChave);
            if (xmlSecDSigCtxSign(ctx, assinatura) == 0) {
                xmlChar* texto = nullptr;
                int tamanho = 0;
                xmlDocDumpMemoryEnc(doc, &texto, &tamanho, "UTF-8");
                saida = QByteArray(reinterpret_cast<const char*>(texto), tamanho);
                xmlFree(texto);
            }
            xmlSecDSigCtxDestroy(ctx);
            xmlFree(id);
        }
        xmlFreeDoc(doc);
        return saida;
    }

private:
    xmlSecKeyPtr FChave = nullptr;
};

void XmlSecAssinar(benchmark::State& estado) {
    const QByteArray nfe = NFe50Itens().toUtf8();
    static const TXmlSec xmlsec(TPkiTeste::Instancia().ArquivoEmpresaPFX());
    if (nfe.isEmpty() || !xmlsec.Pronto()) {
        estado.SkipWithError("xmlsec sem a chave de teste");
        return;
    }
    // The anchor does the same work: its signature verifies with the program's own verifier.
    QString erro;
    if (!NovoSSL()->VerificarAssinatura(QString::fromUtf8(xmlsec.Assinar(nfe)), erro, QStringLiteral("infNFe"),
                                        {}, {}, {}, {})) {
        estado.SkipWithError(("assinatura do xmlsec recusada: " + erro).toStdString().c_str());
        return;
    }
    for (auto _ : estado)
        benchmark::DoNotOptimize(xmlsec.Assinar(nfe));
}

// One signature in a new process of this program: what each side takes for its first signature (wall and CPU
// nanoseconds, printed by the child), after its key and document are read. The wall time is the figure; the
// CPU time (counter cpu_ms) is the same figure less the time the child waited for a processor, which a
// machine shared with other work adds to one side or the other.
enum class TLado { Rsa, Programa, XmlSec };
const char* const GLados[] = {"rsa", "programa", "xmlsec"};

void ProcessoNovo(benchmark::State& estado, TLado lado) {
    static const QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nfe50.xml"));
    if (!QFile::exists(arquivo)) {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(NFe50Itens().toUtf8()) <= 0) {
            estado.SkipWithError("pasta temporária");
            return;
        }
    }
    const QStringList argumentos = {QStringLiteral("--filho"), QString::fromLatin1(GLados[int(lado)]),
                                    TPkiTeste::Instancia().ArquivoEmpresaPFX(), arquivo};
    double cpu = 0;
    for (auto _ : estado) {
        QProcess filho;
        filho.start(QCoreApplication::applicationFilePath(), argumentos);
        const QList<QByteArray> tempos =
            filho.waitForFinished(60000) ? filho.readAllStandardOutput().trimmed().split(' ') : QList<QByteArray>();
        const double ns = tempos.size() == 2 ? tempos[0].toDouble() : 0;
        if (ns <= 0) {
            estado.SkipWithError(("processo filho: " + filho.readAllStandardError()).toStdString().c_str());
            return;
        }
        estado.SetIterationTime(ns * 1e-9);
        cpu += tempos[1].toDouble() * 1e-6;
    }
    estado.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// CPU time of the calling process (nanoseconds).
qint64 TempoCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The child's side: the key and the document read, then one signature timed.
int Filho(const char* lado, const QString& pfx, const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return 2;
    const QByteArray bytes = f.readAll();
    QElapsedTimer relogio;
    qint64 ns = 0, cpu = 0;
    if (std::strcmp(lado, "rsa") == 0) {
        const TChaveRsa chave(pfx);
        if (!chave.Chave) return 3;
        relogio.start();
        cpu = TempoCpu();
        chave.Assinar();
        ns = relogio.nsecsElapsed();
        cpu = TempoCpu() - cpu;
    } else if (std::strcmp(lado, "programa") == 0) {
        auto ssl = std::make_unique<TDFeSSL>();
        ssl->SetSSLCryptLib(cryOpenSSL);
        ssl->SetSSLXmlSignLib(xsLibXml2);
        ssl->SetArquivoPFX(pfx);
        ssl->SetSenha(TPkiTeste::Senha);
        ssl->CarregarCertificado();
        const QString nfe = QString::fromUtf8(bytes);
        relogio.start();
        cpu = TempoCpu();
        const QString assinada = ssl->Assinar(nfe, QStringLiteral("NFe"), QStringLiteral("infNFe"));
        ns = relogio.nsecsElapsed();
        cpu = TempoCpu() - cpu;
        if (!assinada.contains(QLatin1String("<SignatureValue>"))) return 4;
    } else {
        const TXmlSec xmlsec(pfx);
        if (!xmlsec.Pronto()) return 5;
        relogio.start();
        cpu = TempoCpu();
        const QByteArray assinada = xmlsec.Assinar(bytes);
        ns = relogio.nsecsElapsed();
        cpu = TempoCpu() - cpu;
        if (assinada.isEmpty()) return 6;
    }
    std::printf("%lld %lld\n", static_cast<long long>(ns), static_cast<long long>(cpu));
    return 0;
}

} // namespace

BENCHMARK(RsaPuro)->Unit(benchmark::kMillisecond);
const bool GRazao = Bench::Razao("AssinarEValidar/so_assinar", "RsaPuro", 4);
BENCHMARK(XmlSecAssinar)->Unit(benchmark::kMillisecond);
// Faster than xmlsec: at most its time.
const bool GRazaoXmlSec = Bench::Razao("AssinarEValidar/so_assinar", "XmlSecAssinar", 1);

BENCHMARK_CAPTURE(AssinarEValidar, assinar_e_validar, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssinarEValidar, so_assinar, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssinarEValidar, so_assinar_pela_arvore, true, false, true)->Unit(benchmark::kMillisecond);
// A text the signer's own reader does not take goes through libxml2's tree, as xmlsec does: no slower.
const bool GRazaoArvore = Bench::Razao("AssinarEValidar/so_assinar_pela_arvore", "XmlSecAssinar", 1);
BENCHMARK_CAPTURE(AssinarEValidar, so_validar, false, true)->Unit(benchmark::kMillisecond);

// A process per iteration: few iterations, each its own process.
BENCHMARK_CAPTURE(ProcessoNovo, rsa, TLado::Rsa)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProcessoNovo, programa, TLado::Programa)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProcessoNovo, xmlsec, TLado::XmlSec)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
const bool GRazoesNovo[] = {Bench::Razao("ProcessoNovo/programa", "ProcessoNovo/rsa", 4),
                            Bench::Razao("ProcessoNovo/programa", "ProcessoNovo/xmlsec", 1),
                            Bench::Razao("ProcessoNovo/programa", "ProcessoNovo/rsa", 4, "cpu_ms"),
                            Bench::Razao("ProcessoNovo/programa", "ProcessoNovo/xmlsec", 1, "cpu_ms")};

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--filho") == 0)
        return Filho(argv[2], QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    QCoreApplication app(argc, argv);
    return Bench::Executar(argc, argv);
}
