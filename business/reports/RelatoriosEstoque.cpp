/*
 * Builds two listings on the shared listing base: the stock report and the delivery report of
 * sales orders. Each class turns its filter into a query in MontarConsulta and lays out its
 * columns and total bands in Montar. The stock report's kind picks its title, page orientation and
 * columns. Its inventory kind also computes two valuations per row in AoImprimirLinha and keeps
 * their group and grand sums in its own map. The group footer clears the group sums after it
 * prints, and AntesImprimir clears everything. The two factory functions at the end are the only
 * way to reach the classes from outside the anonymous namespace.
 */
#include "RelatoriosEstoque.h"

namespace {

using F = TFormatoColuna;
using TE = TFiltroEstoque;

// Field name of the stock quantity: it is a column, a summed field, and the multiplier of both
// inventory valuations.
const QString CQtde = QStringLiteral("ESTOQUE_QTDE");

// Stock listing whose kind (TFiltroEstoque::Tipo) chooses the title, orientation and columns.
// Kinds and orders out of range are clamped, not rejected.
class TRelatorioEstoque : public TRelatorioListagem {
public:
    // Only the inventory kind is landscape: its nine columns add up to 32+70+18*3+20+22+28+22+28 =
    // 276 mm, wider than a portrait A4.
    explicit TRelatorioEstoque(const TE& filtro)
        : TRelatorioListagem(Titulo(filtro.Tipo),
                             TConfigPagina::A4(filtro.Tipo == TE::Inventario ? TConfigPagina::Paisagem
                                                                             : TConfigPagina::Retrato)),
          FF(filtro) {
        FTituloImpressao = QStringLiteral("Relatório de Matérias-Primas");
        FRotuloEmissao = QStringLiteral("Data:");
        FRotuloPagina = QStringLiteral("Página:");
    }

protected:
    TConsultaRelatorio MontarConsulta() const override {
        TConsultaRelatorio c(QStringLiteral("SELECT * FROM VIEW_ESTOQUE_MATERIAIS"));
        c.Empresa();
        c.IgualCodigo(QStringLiteral("FORNECEDOR"), FF.Fornecedor, QStringLiteral("Fabricante"));
        c.IgualCodigo(QStringLiteral("GRUPO"), FF.Grupo, QStringLiteral("Grupo"));
        // A range bound left empty is open on its side.
        if (!FF.ProdutoIni.isEmpty())
            c.Condicao(QStringLiteral("REFERENCIA>=:PRODUTO1"))
                .Parametro(QStringLiteral("PRODUTO1"), FF.ProdutoIni);
        if (!FF.ProdutoFim.isEmpty())
            c.Condicao(QStringLiteral("REFERENCIA<=:PRODUTO2"))
                .Parametro(QStringLiteral("PRODUTO2"), FF.ProdutoFim);
        // The order picked; by code or by name a group's heading repeats wherever its products resume.
        const char* ordens[] = {"GRUPO, REFERENCIA, DESCRICAO", "REFERENCIA", "DESCRICAO"};
        // qBound keeps an out-of-range Ordem on the nearest entry: -1 gives the group order, and 5
        // gives DESCRICAO.
        c.Ordem(QString::fromLatin1(ordens[qBound(0, FF.Ordem, 2)]));
        return c;
    }

    // Every kind is grouped on GRUPO, with the group's name as its heading. Position, price list
    // and minimum take the short path and return early. The inventory kind continues below with
    // its valuations.
    void Montar(TRelatorio& r) override {
        const int g = Grupo(r, QStringLiteral("GRUPO"), [this] {
            return QStringLiteral("Grupo: ") + TextoCampo(QStringLiteral("GRUPO_NOME"));
        });
        // These adapt SomaGrupo and SomaTotal to the per-field callback that LinhaTotais takes for
        // the group footer and the summary.
        const auto doGrupo = [this](const QString& c) { return SomaGrupo(c); };
        const auto doTotal = [this](const QString& c) { return SomaTotal(c); };
        const TColunaListagem codigo{QStringLiteral("Código:"), QStringLiteral("REFERENCIA"), 32};
        // The three simple kinds share the code, description and quantity columns. Each adds at
        // most one column before the quantity.
        if (FF.Tipo != TE::Inventario) {
            Somar({CQtde});
            std::vector<TColunaListagem> colunas{
                codigo, {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 100}};
            if (FF.Tipo == TE::ListaPrecos)
                colunas.push_back({QStringLiteral("Preço Venda"), QStringLiteral("PRC_VENDA"), 25, F::Valor});
            if (FF.Tipo == TE::Minimo)
                colunas.push_back(
                    {QStringLiteral("Estoque Minímo:"), QStringLiteral("ESTOQUE_MINIMO"), 25, F::Quantidade});
            // The minimum kind labels the quantity "Estoque Atual" to set it apart from the
            // minimum printed beside it.
            colunas.push_back(
                {FF.Tipo == TE::Minimo ? QStringLiteral("Estoque Atual:") : QStringLiteral("Estoque:"), CQtde,
                 25, F::Quantidade});
            Colunas(r, colunas);
            // Quantities get an integer mask in both the group footer and the summary.
            LinhaTotais(r.AdicionarRodapeGrupo(g, 5.5), QString(), {CQtde}, doGrupo,
                        QStringLiteral("###,##0"));
            LinhaTotais(r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QStringLiteral("TOTAL GERAL"), {CQtde},
                        doTotal, QStringLiteral("###,##0"));
            return;
        }
        // The valuations: each row's quantity times cost and sale price, summed per group and overall.
        const QStringList quantidades{QStringLiteral("SALDO_IMPLANTACAO"), CQtde};
        const QStringList valores{QStringLiteral("PRC_CUSTO"), QStringLiteral("VALOR_CUSTO"),
                                  QStringLiteral("PRC_VENDA"), QStringLiteral("VALOR_VENDA")};
        // Only the two quantities and the two unit prices are passed to Somar. VALOR_CUSTO and
        // VALOR_VENDA are totalled through FValores instead.
        Somar(quantidades + QStringList{valores[0], valores[2]});
        // Computes the row's valuations into FCusto and FVenda, which the two valuation columns
        // format. Each value is added to both the group sum and the grand sum of its field.
        // Example: 12 units at a cost of 3.50 give FCusto 42.00.
        AoImprimirLinha = [this] {
            FCusto = Dinheiro(CQtde) * Dinheiro(QStringLiteral("PRC_CUSTO"));
            FVenda = Dinheiro(CQtde) * Dinheiro(QStringLiteral("PRC_VENDA"));
            FValores[QStringLiteral("VALOR_CUSTO")].Somar(FCusto);
            FValores[QStringLiteral("VALOR_VENDA")].Somar(FVenda);
        };
        Colunas(r,
                {codigo,
                 {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 70},
                 {QStringLiteral("Est. Ini."), quantidades[0], 18, F::Quantidade},
                 {QStringLiteral("Est. Min."), QStringLiteral("ESTOQUE_MINIMO"), 18, F::Quantidade},
                 {QStringLiteral("Est. Max."), QStringLiteral("ESTOQUE_MAXIMO"), 18, F::Quantidade},
                 {QStringLiteral("Qtde. Est.:"), CQtde, 20, F::Quantidade},
                 {QStringLiteral("Preço Custo"), valores[0], 22, F::Valor},
                 {QStringLiteral("Estoque x Prç Custo:"), valores[1], 28, F::Valor,
                  [this] { return Formatar(FCusto); }},
                 {QStringLiteral("Preço Venda"), valores[2], 22, F::Valor},
                 {QStringLiteral("Estoque x Prç Venda:"), valores[3], 28, F::Valor,
                  [this] { return Formatar(FVenda); }}},
                6.5);
        // Fills a group footer or the summary. It prints integer totals of the two quantities,
        // money totals of the unit prices, and then the two valuation sums from FValores. The flag
        // grupo picks the group sums or the grand sums.
        const auto rodape = [this](TBanda& banda, const QString& rotulo, bool grupo, double xCusto) {
            const auto soma = [this, grupo](const QString& c) { return grupo ? SomaGrupo(c) : SomaTotal(c); };
            LinhaTotais(banda, rotulo, {QStringLiteral("SALDO_IMPLANTACAO"), CQtde}, soma,
                        QStringLiteral("###,##0"));
            LinhaTotais(banda, QString(), {QStringLiteral("PRC_CUSTO"), QStringLiteral("PRC_VENDA")}, soma);
            // The sale valuation sits 50 mm to the right: the 28 mm of the cost valuation plus the
            // 22 mm of "Preço Venda". The 28 mm width matches both valuation columns.
            for (const auto& [campo, x] : {std::pair{QStringLiteral("VALOR_CUSTO"), xCusto},
                                           std::pair{QStringLiteral("VALOR_VENDA"), xCusto + 50}})
                banda.Adicionar(TElemento::Campo(
                    {x, 0.5, 28, 4.5},
                    [this, campo, grupo] {
                        return Formatar(grupo ? FValores[campo].Grupo : FValores[campo].Total);
                    },
                    Fonte(7, true), Qt::AlignRight | Qt::AlignVCenter));
        };
        // "Estoque x Prç Custo:" starts at 32+70+18*3+20+22 mm, "Estoque x Prç Venda:" 50 mm further.
        const double xCusto = 198;
        TBanda& fimGrupo = r.AdicionarRodapeGrupo(g, 5.5);
        rodape(fimGrupo, QString(), true, xCusto);
        // Zeroes the group part after the footer prints so the next group starts from nothing. The
        // Total part keeps growing for the summary.
        fimGrupo.AposImprimir = [this](TBanda&) {
            for (auto& v : FValores)
                v.Grupo = Currency();
        };
        rodape(r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QStringLiteral("TOTAL GERAL"), false, xCusto);
        // Clears the map and the row values before each print, so a new run does not add to the
        // sums of an earlier one.
        r.AntesImprimir = [this](TRelatorio&) {
            FValores.clear();
            FCusto = FVenda = Currency();
        };
    }

private:
    // The titles follow TTipo in order. qBound maps any kind outside 0..3 onto the nearest title.
    static QString Titulo(int tipo) {
        const char* titulos[] = {"Saldo do Estoque", "Lista de Preços", "Estoque Minimo",
                                 "Inventário do Estoque"};
        return QString::fromUtf8(titulos[qBound(0, tipo, 3)]);
    }

    // Running sums of one valuation field. Grupo is reset after each group footer; Total is reset
    // only before printing.
    struct TValor {
        Currency Grupo, Total;
        void Somar(const Currency& v) {
            Grupo += v;
            Total += v;
        }
    };
    TE FF;
    Currency FCusto, FVenda;
    // Keyed by VALOR_CUSTO and VALOR_VENDA. operator[] creates an entry at zero the first time a
    // key is summed or read.
    mutable QMap<QString, TValor> FValores;
};

// Sales orders joined to their customer's name, filtered by delivery date, with one money total in
// the summary.
class TRelatorioEntregas : public TRelatorioListagem {
public:
    explicit TRelatorioEntregas(const TFiltroEntregas& filtro)
        : TRelatorioListagem(QStringLiteral("Relatório de Entregas"), TConfigPagina::A4()), FF(filtro) {
        FTituloImpressao = QStringLiteral("Relatório de Pedidos");
        FRotuloPagina = QStringLiteral("Página:");
        // qBound 0..2 picks the subtitle suffix for the kind of orders.
        const char* tipos[] = {"     -     (Todos os tipos)", "     -     (Abertos)",
                               "     -     (Cancelados)"};
        FSubtitulos << QStringLiteral("Periodo de entrega: ") +
                           filtro.DataIni.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  -  ") +
                           filtro.DataFim.toString(QStringLiteral("dd/MM/yyyy")) +
                           QString::fromUtf8(tipos[qBound(0, filtro.Tipos, 2)]);
    }

protected:
    TConsultaRelatorio MontarConsulta() const override {
        TConsultaRelatorio c(
            QStringLiteral("SELECT A.*, B.NOME FROM PEDIDOS A JOIN CAD_CLIENTES B ON B.CODIGO=A.CLIENTE"));
        c.Empresa(QStringLiteral("A.EMPRESA"));
        c.Periodo(QStringLiteral("A.DATA_ENTREGA"), FF.DataIni, FF.DataFim);
        if (FF.Tipos == TFiltroEntregas::Abertos) c.Condicao(QStringLiteral("A.STATUS='N'"));
        if (FF.Tipos == TFiltroEntregas::Combinados) c.Condicao(QStringLiteral("A.STATUS='C'"));
        c.IgualCodigo(QStringLiteral("A.CLIENTE"), FF.Cliente, QStringLiteral("Cliente"));
        c.IgualCodigo(QStringLiteral("A.VENDEDOR"), FF.Vendedor, QStringLiteral("Atendente/Vendedor"));
        c.Ordem(QStringLiteral("A.DATA_ENTREGA, A.CODIGO"));
        return c;
    }

    void Montar(TRelatorio& r) override {
        Somar({QStringLiteral("VLR_TOTAL")});
        std::vector<TColunaListagem> colunas{
            {QStringLiteral("Data"), QStringLiteral("DATA"), 22, F::Data},
            {QStringLiteral("Venda nº"), QStringLiteral("CODIGO"), 20},
            {QStringLiteral("Dt.Entrega:"), QStringLiteral("DATA_ENTREGA"), 22, F::Data},
            {QStringLiteral("Nome do Cliente"), QStringLiteral("NOME"), 80},
            {QStringLiteral("Valor:"), QStringLiteral("VLR_TOTAL"), 28, F::Valor}};
        // The STATUS column appears only when every kind is listed, because each of the other
        // kinds holds a single status.
        if (FF.Tipos == TFiltroEntregas::Todos)
            colunas.push_back({QStringLiteral("Faturado:"), QStringLiteral("STATUS"), 16});
        Colunas(r, colunas);
        // Only the summary totals VLR_TOTAL; there are no groups.
        LinhaTotais(r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QStringLiteral("Totais =>"),
                    {QStringLiteral("VLR_TOTAL")}, [this](const QString& c) { return SomaTotal(c); });
    }

private:
    TFiltroEntregas FF;
};

} // namespace

// Returns the stock report for the filter; the filter is stored by value in the report.
std::unique_ptr<TRelatorioListagem> CriarRelatorioEstoque(const TFiltroEstoque& filtro) {
    return std::make_unique<TRelatorioEstoque>(filtro);
}

std::unique_ptr<TRelatorioListagem> CriarRelatorioEntregas(const TFiltroEntregas& filtro) {
    return std::make_unique<TRelatorioEntregas>(filtro);
}
