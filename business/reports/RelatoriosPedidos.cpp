/*
 * Builds the session company's sales-order listing from VIEW_PEDIDOSVENDAS, or hands the
 * commission kind over to the billing reports. CriarRelatorioPedidos copies the shared choices
 * into a TFiltroComissaoPedidos for Comissao, with the period on the invoicing date, and otherwise
 * builds a TRelatorioPedidos. Parametro composes the subtitle line that both reports print.
 * MontarConsulta takes the date column, codes, order kind and sort from the filter. Montar lays
 * out the columns and a summary with total quantity, total value and the number of printed orders.
 */
#include "RelatoriosPedidos.h"

#include "RelatoriosFaturamento.h"

namespace {

using F = TFormatoColuna;
using TP = TFiltroPedidos;

// The line under the title: the date chosen, the period and the kind of orders.
QString Parametro(const TP& f) {
    const char* datas[] = {"Emissão", "Entrega", "Faturamento"};
    const char* tipos[] = {" - (Todos os Pedidos)", " - (Não Aprovados)", " - (Aprovados)", " - (Faturados)",
                           " - (Não Faturados)"};
    return QString::fromUtf8(datas[qBound(0, f.DataFiltro, 2)]) + QStringLiteral(": ") +
           f.DataIni.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  -  ") +
           f.DataFim.toString(QStringLiteral("dd/MM/yyyy")) + QString::fromUtf8(tipos[qBound(0, f.Tipos, 4)]);
}

class TRelatorioPedidos : public TRelatorioListagem {
public:
    // The base title and the printed title differ. The subtitles hold the printed title first,
    // then the parameter line.
    explicit TRelatorioPedidos(const TP& filtro)
        : TRelatorioListagem(QStringLiteral("Relatório - VENDAS:"), TConfigPagina::A4()), FF(filtro) {
        FTituloImpressao = QStringLiteral("Pedidos de Vendas");
        FRotuloPagina = QStringLiteral("Página:");
        FSubtitulos << FTituloImpressao << Parametro(filtro);
    }

protected:
    TConsultaRelatorio MontarConsulta() const override {
        TConsultaRelatorio c(QStringLiteral("SELECT * FROM VIEW_PEDIDOSVENDAS"));
        c.Empresa();
        // Indexed like TDataFiltro, and ordens below like TOrdem, both clamped the same way as in
        // Parametro.
        const char* datas[] = {"DATA", "DATA_ENTREGA", "DATA_FATURAMENTO"};
        c.Periodo(QString::fromLatin1(datas[qBound(0, FF.DataFiltro, 2)]), FF.DataIni, FF.DataFim);
        c.IgualCodigo(QStringLiteral("CLIENTE"), FF.Cliente, QStringLiteral("Cliente"));
        c.IgualCodigo(QStringLiteral("VENDEDOR"), FF.Vendedor, QStringLiteral("Vendedor"));
        CondicaoTiposPedido(c, FF.Tipos, true);
        const char* ordens[] = {"CODIGO", "DATA, CLIENTE_NOME", "DATA_ENTREGA, CLIENTE_NOME",
                                "CLIENTE_NOME, DATA", "VENDEDOR_NOME, DATA"};
        c.Ordem(QString::fromLatin1(ordens[qBound(0, FF.Ordem, 4)]));
        return c;
    }

    void Montar(TRelatorio& r) override {
        const QStringList somas{QStringLiteral("QTDE_TOTAL"), QStringLiteral("VLR_TOTAL")};
        Somar(somas);
        // Counts each printed row for the "Total de Pedidos" field in the summary.
        AoImprimirLinha = [this] { ++FLinhas; };
        Colunas(r,
                {{QStringLiteral("PEDIDO:"), QStringLiteral("CODIGO"), 13},
                 {QStringLiteral("NÚMERO::"), QStringLiteral("DOCUMENTO"), 15},
                 {QStringLiteral("DATA:"), QStringLiteral("DATA"), 16, F::Data},
                 {QStringLiteral("PREV. ENTREGA:"), QStringLiteral("DATA_ENTREGA"), 20, F::Data},
                 {QStringLiteral("APROVADO:"), QStringLiteral("APROVADO"), 14},
                 {QStringLiteral("CLIENTE:"), QStringLiteral("CLIENTE_NOME"), 38},
                 {QStringLiteral("VENDEDOR:"), QStringLiteral("VENDEDOR_NOME"), 26},
                 {QStringLiteral("QTDE DO PEDIDO:"), somas[0], 19, F::Quantidade},
                 {QStringLiteral("VALOR DO PEDIDO:"), somas[1], 21, F::Valor},
                 {QStringLiteral("FATURADO:"), QStringLiteral("STATUS"), 12}},
                6);
        TBanda& resumo = r.AdicionarBanda(TTipoBanda::Resumo, 5.5);
        // Quantity uses the whole-number mask "###,##0", and value keeps LinhaTotais' default.
        // Both lines go on the same summary band.
        LinhaTotais(
            resumo, QString(), somas.mid(0, 1), [this](const QString& c) { return SomaTotal(c); },
            QStringLiteral("###,##0"));
        LinhaTotais(resumo, QString(), somas.mid(1), [this](const QString& c) { return SomaTotal(c); });
        // A field lambda, so the count is read when the summary prints, after every row has been
        // counted.
        resumo.Adicionar(TElemento::Campo(
            {0, 0.5, 60, 4.5}, [this] { return QStringLiteral("Total de Pedidos: %1").arg(FLinhas); },
            Fonte(7, true)));
        // Resets the count before each print, so printing the report twice does not add the second
        // run's rows to the first.
        r.AntesImprimir = [this](TRelatorio&) { FLinhas = 0; };
    }

private:
    TP FF;
    int FLinhas = 0;
};

} // namespace

std::unique_ptr<TRelatorioListagem> CriarRelatorioPedidos(const TFiltroPedidos& filtro) {
    // The commission report takes the period on the invoicing date whatever DataFiltro says,
    // although its subtitle still comes from Parametro.
    if (filtro.Relatorio == TP::Comissao) {
        TFiltroComissaoPedidos f;
        f.DataIni = filtro.DataIni;
        f.DataFim = filtro.DataFim;
        f.Cliente = filtro.Cliente;
        f.Vendedor = filtro.Vendedor;
        f.Tipos = filtro.Tipos;
        f.Faturamento = true;
        f.Parametro = Parametro(filtro);
        return CriarRelatorioComissaoPedidos(f);
    }
    return std::make_unique<TRelatorioPedidos>(filtro);
}
