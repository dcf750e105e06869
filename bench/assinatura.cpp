// Signing and schema validation of a 50-item NF-e with the test certificate (RSA 2048, SHA-1), one thread:
// documents per second per core. Compare with `openssl speed rsa2048` (RSA signs/s), the physical limit of
// the signature step.
#include "nfe/transmission/ssl/DFeSSL.h"
#include "testsupport/PkiTeste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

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

std::unique_ptr<TDFeSSL> NovoSSL() {
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    ssl->SetSSLXmlSignLib(xsLibXml2);
    ssl->SetArquivoPFX(TPkiTeste::Instancia().ArquivoEmpresaPFX());
    ssl->SetSenha(TPkiTeste::Senha);
    ssl->CarregarCertificado();
    return ssl;
}

void AssinarEValidar(benchmark::State& estado, bool assinar, bool validar) {
    const QString nfe = NFe50Itens();
    if (nfe.isEmpty() || !QFile::exists(Schema)) {
        estado.SkipWithError("pasta compartilhada ausente");
        return;
    }
    auto ssl = NovoSSL();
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

} // namespace

BENCHMARK_CAPTURE(AssinarEValidar, assinar_e_validar, true, true)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_CAPTURE(AssinarEValidar, so_assinar, true, false)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(AssinarEValidar, so_validar, false, true)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();
