// Posting a typed purchase to stock ("Confirmar Compra": the invoice judged posted or not, its purchases
// held, the stock moved by SPCOMPRA_ESTOQUE) on an office's database that holds 50,000 purchases of the
// company, 30,000 of them one issuer's, against the same posting on the demo database. The office's purchases
// are added after its database was made and no index statistics are recomputed, as an office's database
// grows. Two cases: a purchase of that issuer, and one of a supplier with no purchase at all, whose invoice
// number the issuer and another party also have. Each iteration posts both ways, one after the other and
// first one then the other in turn (see principal/EmPares.h), and the ratio is of the two medians of the run
// (`razao`); each side's purchase is reversed after its posting, outside the time. Target: ≤ 2×.
#include "app/Global.h"
#include "app/Sistema.h"
#include "business/tests/CompraDigitadaTeste.h"
#include "principal/EmPares.h"
#include "principal/Razao.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Compras = 50000, DoEmitente = 30000;
constexpr int Emitente = 5, SemCompras = 30;

// The demo database, with the supplier that has no purchase; the office's has the purchases besides.
struct TBanco {
    std::unique_ptr<TBancoTeste> banco = TBancoTeste::Demo();
    explicit TBanco(bool doEscritorio) {
        banco->Executar(
            {QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME, CPF_CNPJ) "
                            "VALUES (30, 'FORNECEDOR', 'J', 'SEM COMPRAS', '11.222.333/0001-81')")});
        if (!doEscritorio) return;
        // The issuer's invoices 1 to 30,000 and the others' 1 to 20,000, spread over four other parties; half
        // of them posted.
        banco->Executar(
            {QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                            "INSERT INTO COMPRAS (EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, ATUALIZADO) VALUES "
                            "(1, IIF(:I <= %2, :I, :I - %2), '1', IIF(:I <= %2, %3, DECODE(MOD(:I, 4), 0, 2, "
                            "1, 3, 2, 4, 6)), IIF(MOD(:I, 2) = 0, 'S', 'N')); I = I + 1; END END")
                 .arg(Compras)
                 .arg(DoEmitente)
                 .arg(Emitente)});
    }
};

TBanco& Demo() {
    static TBanco b(false);
    return b;
}
TBanco& Escritorio() {
    static TBanco b(true);
    return b;
}

// A posting of that supplier's typed purchase on that database, with one item, posted and reversed in turn.
// The purchase is deleted at the end, so that the next run types the invoice again (a second purchase of one
// invoice is refused at its save).
class TBaixa {
public:
    TBaixa(TBanco& b, int fornecedor, const QString& nota) : FConexao(b.banco->Conexao()) {
        Usar();
        FCompra =
            CompraDigitada(fornecedor, nota, QStringLiteral("1"), QStringLiteral("CF-6X100"), Currency(1));
    }
    ~TBaixa() {
        Usar();
        const int codigo = FCompra->Codigo();
        FCompra.reset();
        // One left posted by a run that stopped on an error stays.
        FConexao.ExecSQL(QStringLiteral("DELETE FROM COMPRAS WHERE CODIGO=:C AND ATUALIZADO='N'"),
                         {{QStringLiteral("C"), codigo}});
    }
    // False when the posting or the reversal was refused.
    bool Baixar() {
        Usar();
        return FCompra->ConfirmarCompra();
    }
    bool Estornar() {
        Usar();
        return FCompra->Estornar();
    }

private:
    void Usar() { GConexao = &FConexao; }
    Connection& FConexao;
    std::unique_ptr<TEntradaCompra> FCompra;
};

void Baixar(benchmark::State& state, int fornecedor, const char* nota) {
    CriarObjetosGlobais();
    GSistema->SetEmpresa(1);
    // A box here would wait for a click that never comes: every question is answered yes.
    TMensageiroTeste::Instalado mensageiro;
    mensageiro->Responder = [](const QString&) { return true; };
    TBaixa escritorio(Escritorio(), fornecedor, QString::fromLatin1(nota));
    TBaixa demo(Demo(), fornecedor, QString::fromLatin1(nota));
    Bench::TEmPares pares;
    bool baixadas = true;
    for (auto _ : state) {
        pares.Iteracao(
            state, [&] { baixadas = escritorio.Baixar() && baixadas; },
            [&] { baixadas = demo.Baixar() && baixadas; });
        baixadas = escritorio.Estornar() && demo.Estornar() && baixadas;
        if (!baixadas) {
            state.SkipWithError(
                ("a compra não foi baixada ou estornada: " + mensageiro->Textos().join(QStringLiteral(" / ")))
                    .toStdString()
                    .c_str());
            break;
        }
    }
    pares.Contadores(state, "razao");
}

// The issuer's next invoice.
void BM_BaixaCompraDoEmitente(benchmark::State& state) {
    Baixar(state, Emitente, "30001");
}
// An invoice number that the issuer's purchases and another party's have too.
void BM_BaixaCompraDeFornecedorSemCompras(benchmark::State& state) {
    Baixar(state, SemCompras, "15000");
}

} // namespace

BENCHMARK(BM_BaixaCompraDoEmitente)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(1)
    ->MinTime(3)
    ->UseManualTime();
BENCHMARK(BM_BaixaCompraDeFornecedorSemCompras)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(1)
    ->MinTime(3)
    ->UseManualTime();
const bool GRazaoEmitente = Bench::Meta("BM_BaixaCompraDoEmitente", "razao", 2);
const bool GRazaoSemCompras = Bench::Meta("BM_BaixaCompraDeFornecedorSemCompras", "razao", 2);
