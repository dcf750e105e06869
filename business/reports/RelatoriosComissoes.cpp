/*
 * Builds the sellers' commission statement from one filter copy. The query is sorted by seller,
 * then by DC, then by the chosen order, which yields two nested groups: seller and credit/debit
 * kind. A row hook adds each entry to six Currency totals, which a summary box shows at the end.
 * Those totals are reset in the report's AntesImprimir.
 */
#include "RelatoriosComissoes.h"

namespace {

using F = TFormatoColuna;
using TC = TFiltroComissoes;

// Dates in the subtitle use day/month/year; an invalid date gives an empty string.
QString Data(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

class TRelatorioComissoes : public TRelatorioListagem {
public:
    explicit TRelatorioComissoes(const TC& filtro)
        : TRelatorioListagem(QStringLiteral("Relatório - VENDAS:"), TConfigPagina::A4()), FF(filtro) {
        FTituloImpressao = QStringLiteral("COMISSÕES DE REPRESENTANTES");
        FRotuloPagina = QStringLiteral("Página:");
        // The suffix is indexed by Movimentacao clamped to 0..2, so 2 gives "Débitos" and 5 gives
        // the same.
        const char* movimentacao[] = {" - (Movimentação: Todos)", " - (Movimentação: Créditos)",
                                      " - (Movimentação: Débitos)"};
        FSubtitulos << FTituloImpressao
                    << QStringLiteral("Periodo: ") + Data(filtro.DataIni) + QStringLiteral("  -  ") +
                           Data(filtro.DataFim) +
                           QString::fromUtf8(movimentacao[qBound(0, filtro.Movimentacao, 2)]);
    }

protected:
    TConsultaRelatorio MontarConsulta() const override {
        TConsultaRelatorio c(QStringLiteral("SELECT * FROM VIEW_FIN_COMISSOES"));
        c.Empresa();
        // "Emissão" filters the entry dates; every other order the due dates, as the period's caption says.
        c.Periodo(FF.Ordem == TC::Emissao ? QStringLiteral("DATA") : QStringLiteral("VENCIMENTO"), FF.DataIni,
                  FF.DataFim);
        c.IgualCodigo(QStringLiteral("CLIENTE"), FF.ClienteCodigo, QStringLiteral("Cliente"));
        c.IgualCodigo(QStringLiteral("VENDEDOR"), FF.Vendedor, QStringLiteral("Vendedor"));
        c.IgualCodigo(QStringLiteral("CONTACAIXA"), FF.ContaCaixa, QStringLiteral("Conta Caixa"));
        c.IgualCodigo(QStringLiteral("CONTACORRENTE"), FF.ContaCorrente, QStringLiteral("Conta Corrente"));
        c.IgualCodigo(QStringLiteral("FORMA_PAGTO"), FF.FormaPagto, QStringLiteral("Forma de Pagamento"));
        // With Tudo, neither condition is added and both kinds are listed.
        if (FF.Movimentacao == TC::Credito) c.Condicao(QStringLiteral("DC='CREDITO'"));
        if (FF.Movimentacao == TC::Debito) c.Condicao(QStringLiteral("DC='DEBITO'"));
        // Each seller's entries together (one group each), then the chosen order within.
        const char* ordens[] = {"DC, VENCIMENTO, CLIENTE_NOME", "DC, DATA, CLIENTE_NOME", "DC",
                                "DC, CLIENTE_NOME"};
        // Example: Ordem 1 sorts by "VENDEDOR_NOME, VENDEDOR, DC, DATA, CLIENTE_NOME". VENDEDOR
        // follows the name, so two sellers with the same name stay in separate groups keyed on
        // VENDEDOR.
        c.Ordem(QStringLiteral("VENDEDOR_NOME, VENDEDOR, ") +
                QString::fromLatin1(ordens[qBound(0, FF.Ordem, 3)]));
        return c;
    }

    void Montar(TRelatorio& r) override {
        const QStringList somas{QStringLiteral("VALOR_VENDA"), QStringLiteral("VALOR")};
        // The seller group index g is kept for the footer that totals each seller.
        const int g = Grupo(r, QStringLiteral("VENDEDOR"), [this] {
            return QStringLiteral("VENDEDOR: ") + TextoCampo(QStringLiteral("VENDEDOR")) + QLatin1Char('-') +
                   TextoCampo(QStringLiteral("VENDEDOR_NOME"));
        });
        // The kind's header does not restart the seller's sums.
        const int natureza = r.AdicionarGrupo([this] { return Campo(QStringLiteral("DC")); });
        r.AdicionarCabecalhoGrupo(natureza, 5.5)
            .Adicionar(TElemento::Campo(
                {4, 0.5, 100, 4.5},
                [this] {
                    return QStringLiteral("NATUREZA - ") + TextoCampo(QStringLiteral("DC")) +
                           QStringLiteral("(S):");
                },
                Fonte(7, true)));
        Somar(somas);
        // Example: an open credit of 100, a settled credit of 50 and a debit of 30 give credits
        // 150, settled 50, open 100, debits 30 and net 70.
        AoImprimirLinha = [this] {
            const bool credito = TextoCampo(QStringLiteral("DC")) == QLatin1String("CREDITO");
            const Currency valor = Dinheiro(QStringLiteral("VALOR"));
            if (credito) {
                FVendas += Dinheiro(QStringLiteral("VALOR_VENDA"));
                FCreditos += valor;
                (TextoCampo(QStringLiteral("QUITADO")) == QLatin1String("S") ? FQuitados : FAbertos) += valor;
            } else {
                FDebitos += valor;
            }
            // What is still owed, less what the seller owes back.
            FLiquido = FAbertos - FDebitos;
        };
        Colunas(r,
                {{QStringLiteral("DATA:"), QStringLiteral("DATA"), 17, F::Data},
                 {QStringLiteral("VENCIMENTO:"), QStringLiteral("VENCIMENTO"), 19, F::Data},
                 {QStringLiteral("NF-E:"), QStringLiteral("NOTAFISCAL"), 14},
                 {QStringLiteral("PEDIDO:"), QStringLiteral("PEDIDO"), 14},
                 {QStringLiteral("CLIENTE:"), QStringLiteral("CLIENTE_NOME"), 48},
                 {QStringLiteral("TOTAL VENDA:"), somas[0], 22, F::Valor},
                 {QStringLiteral("COMISSÃO:"), QStringLiteral("COMISSAO"), 16, F::Valor,
                  [this] { return TextoCampo(QStringLiteral("COMISSAO"), F::Valor) + QLatin1Char('%'); }},
                 {QStringLiteral("VALOR COMISSÃO:"), somas[1], 24, F::Valor},
                 {QStringLiteral("QUITADO:"), QStringLiteral("QUITADO"), 14}},
                6.5);
        // Each seller's footer totals the sale value and the commission.
        LinhaTotais(r.AdicionarRodapeGrupo(g, 5.5), QString(), somas,
                    [this](const QString& c) { return SomaGrupo(c); });
        TBanda& resumo = r.AdicionarBanda(TTipoBanda::Resumo, 30);
        // The box sits 90 in from the right edge of the page.
        Caixa(resumo, Largura() - 90, 2,
              {{QStringLiteral("VALOR TOTAL DAS VENDAS:"), Exibir(FVendas)},
               {QStringLiteral("TOTAL DE CREDITOS:"), Exibir(FCreditos)},
               {QStringLiteral("TOTAL DE DÉBITOS:"), Exibir(FDebitos)},
               {QStringLiteral("VALORES QUITADOS:"), Exibir(FQuitados)},
               {QStringLiteral("VALORES EM ABERTO:"), Exibir(FAbertos)},
               {QStringLiteral("COMISSÃO LIQUÍDA A PAGAR:"), Exibir(FLiquido)}},
              50);
        // Clears all six totals before each print.
        r.AntesImprimir = [this](TRelatorio&) {
            FVendas = FCreditos = FDebitos = FQuitados = FAbertos = FLiquido = {};
        };
    }

private:
    TC FF;
    Currency FVendas, FCreditos, FDebitos, FQuitados, FAbertos, FLiquido;
};

} // namespace

std::unique_ptr<TRelatorioListagem> CriarRelatorioComissoes(const TFiltroComissoes& filtro) {
    return std::make_unique<TRelatorioComissoes>(filtro);
}
