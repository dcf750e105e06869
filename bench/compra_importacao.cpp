// Importing a supplier's NF-e of 500 lines as a purchase, on an embedded copy of the demo database: the
// file read through the engine's invoice list, the supplier looked up, 500 items and the payables written
// in one transaction. Each round imports the invoice under a new number; in the first case every line is
// a product the company does not have yet (500 products registered too), in the second the products are
// already registered. The invoice has no authority's protocol, so the import asks whether to go on: the
// bench answers yes, as the user importing it does; an invoice not imported ends the case as an error.
#include "app/Global.h"
#include "business/purchases/ImportaCompraXML.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Linhas = 500;

struct TAmbiente {
    std::unique_ptr<TBancoTeste> banco = TBancoTeste::Demo();
    TImportaCompraXML importacao;
    QTemporaryDir pasta;
    QString antes, linha, depois; // the invoice's text around its first line, which is repeated
    TAmbiente() {
        CriarObjetosGlobais();
        GConexao = &banco->Conexao();
        // The company is the sample's addressee: an invoice to another is refused.
        GConexao->ExecSQL(
            QStringLiteral("UPDATE CONFIG_PARAMETROS SET CNPJ='681.615.256-50' WHERE EMPRESA=1"));
        QFile f(QStringLiteral(VELORA_FIXTURES_DIR
                               "/nfe-samples/35180834128745000152550010000474281920007498-nfe.xml"));
        f.open(QIODevice::ReadOnly);
        // The invoice alone, unsigned: its lines are changed, and a changed signed invoice is refused.
        const QString proc = QString::fromUtf8(f.readAll());
        const qsizetype nfe = proc.indexOf(QLatin1String("<NFe ")),
                        fimNfe = proc.indexOf(QLatin1String("</NFe>")) + 6;
        QString texto =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") + proc.mid(nfe, fimNfe - nfe);
        texto.remove(QRegularExpression(QStringLiteral("<Signature\\b.*</Signature>"),
                                        QRegularExpression::DotMatchesEverythingOption));
        const qsizetype inicio = texto.indexOf(QLatin1String("<det "));
        const qsizetype fimLinha = texto.indexOf(QLatin1String("</det>"), inicio) + 6;
        const qsizetype fimLinhas = texto.lastIndexOf(QLatin1String("</det>")) + 6;
        antes = texto.left(inicio);
        linha = texto.mid(inicio, fimLinha - inicio);
        depois = texto.mid(fimLinhas);
    }
    // The file of invoice `numero`, its lines' supplier codes made of `prefixo`.
    QString Arquivo(int numero, const QString& prefixo) {
        static const QRegularExpression cProd(QStringLiteral("<cProd>[^<]*</cProd>"));
        static const QRegularExpression nNF(QStringLiteral("<nNF>[^<]*</nNF>"));
        QString texto = antes;
        texto.replace(nNF, QStringLiteral("<nNF>%1</nNF>").arg(numero));
        for (int i = 0; i < Linhas; ++i)
            texto += QString(linha).replace(cProd, QStringLiteral("<cProd>%1%2</cProd>").arg(prefixo).arg(i));
        texto += depois;
        const QString caminho = pasta.filePath(QStringLiteral("nfe-%1.xml").arg(numero));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(texto.toUtf8());
        return caminho;
    }
};

TAmbiente& Ambiente() {
    static TAmbiente a;
    return a;
}

void Importar(benchmark::State& state, bool produtosNovos) {
    TAmbiente& a = Ambiente();
    // A box here would wait for a click that never comes.
    TMensageiroTeste::Instalado mensageiro;
    mensageiro->Responder = [](const QString&) { return true; };
    static int numero = 900000;
    for (auto _ : state) {
        state.PauseTiming();
        ++numero;
        const QString arquivo =
            a.Arquivo(numero, produtosNovos ? QStringLiteral("N%1-").arg(numero) : QStringLiteral("BENCH-"));
        state.ResumeTiming();
        if (a.importacao.ImportarArquivo(arquivo) <= 0) {
            const QStringList textos = mensageiro->Textos();
            state.SkipWithError(
                ("a nota não foi importada: " + textos.join(QStringLiteral(" / "))).toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Linhas);
}

void BM_ImportarNFe500ItensProdutosNovos(benchmark::State& state) {
    Importar(state, true);
}
void BM_ImportarNFe500ItensProdutosCadastrados(benchmark::State& state) {
    Importar(state, false);
}

} // namespace

BENCHMARK(BM_ImportarNFe500ItensProdutosNovos)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ImportarNFe500ItensProdutosCadastrados)->Unit(benchmark::kMillisecond)->Iterations(10);
