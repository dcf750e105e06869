/*
 * Prints both the purchases-by-supplier report and a single purchase's mirror through one class,
 * TRelatorioCompras. Each factory builds its query from GCabeca with its own conditions and passes
 * it in; the class only returns it. Items are grouped by supplier NOME, and the quantity, values
 * and taxes are summed per group and overall. Totais writes the same two total lines into the
 * group footer and the summary.
 */
#include "RelatoriosCompras.h"

#include "business/purchases/FrmCompra.h"

namespace {

using F = TFormatoColuna;

// Field names shared by Somar, Colunas and Totais, so a sum and its display use the same key.
const QString CQuantidade = QStringLiteral("QUANTIDADE");
const QString CUnitario = QStringLiteral("VL_UNITARIO");
const QString CTotal = QStringLiteral("VL_TOTAL");
const QString CIcms = QStringLiteral("VL_ICMS");
const QString CIpi = QStringLiteral("VL_IPI");

// The purchase mirror and the purchases report print the same items, groups and sums; they differ in the
// statement, the title and the first column's caption.
class TRelatorioCompras : public TRelatorioListagem {
public:
    // `espelho`: the mirror's captions (the supplier as code-name, "Código:").
    TRelatorioCompras(QString titulo, bool espelho, TConsultaRelatorio consulta)
        : TRelatorioListagem(std::move(titulo), TConfigPagina::A4()),
          FColunaCodigo(espelho ? QStringLiteral("Código:") : QStringLiteral("Produto:")),
          FCampoFornecedor(espelho ? QStringLiteral("FORNECEDOR_GRUPO") : QStringLiteral("NOME")),
          FConsulta(std::move(consulta)) {
        FRotuloEmissao = QStringLiteral("Data:");
        FRotuloPagina = QStringLiteral("Página:");
    }

protected:
    // Returns a copy of the query the factory built.
    TConsultaRelatorio MontarConsulta() const override { return FConsulta; }

    void Montar(TRelatorio& r) override {
        // The group key is the supplier name. The header shows FCampoFornecedor, which for the
        // mirror is code-name.
        const int g = Grupo(r, QStringLiteral("NOME"), [this] {
            return QStringLiteral("Fornecedor: %1    Data: %2    Data de Entrada: %3    Nota Fiscal: %4")
                .arg(TextoCampo(FCampoFornecedor), TextoCampo(QStringLiteral("DATA"), F::Data),
                     TextoCampo(QStringLiteral("DATAENTRADA"), F::Data),
                     TextoCampo(QStringLiteral("NOTAFISCAL")));
        });
        // All five fields are summed. The columns show quantity, unit and total, and the taxes
        // appear only in the total lines.
        Somar({CQuantidade, CUnitario, CTotal, CIcms, CIpi});
        Colunas(r, {{FColunaCodigo, QStringLiteral("PRODUTO"), 30},
                    {QStringLiteral("Descrição:"), QStringLiteral("DESCRICAO"), 80},
                    {QStringLiteral("QTDE"), CQuantidade, 20, F::Quantidade},
                    {QStringLiteral("Vlr. Unit."), CUnitario, 28, F::Valor},
                    {QStringLiteral("Total"), CTotal, 32, F::Valor}});
        // The footer and the summary share Totais, differing only in their caption and the source
        // of the sums.
        Totais(r.AdicionarRodapeGrupo(g, 10), QString(), [this](const QString& c) { return SomaGrupo(c); });
        Totais(r.AdicionarBanda(TTipoBanda::Resumo, 10), QStringLiteral("TOTAL GERAL"),
               [this](const QString& c) { return SomaTotal(c); });
    }

private:
    // The first line holds the unit and total sums plus the quantity at x 110 (30 + 80, the QTDE
    // column). The second line, at y 5, holds ICMS and IPI, so the band needs a height of 10.
    void Totais(TBanda& banda, const QString& rotulo, const std::function<Currency(const QString&)>& soma) {
        TBanda& b = LinhaTotais(banda, rotulo, {CUnitario, CTotal}, soma);
        b.Adicionar(TElemento::Campo(
            {110, 0.5, 19, 4.5}, [soma] { return Formatar(soma(CQuantidade), QStringLiteral("###,##0")); },
            Fonte(7, true), Qt::AlignRight | Qt::AlignVCenter));
        b.Adicionar(TElemento::Campo(
            {0, 5, Largura(), 4.5},
            [soma] {
                return QStringLiteral("ICMS: %1    IPI: %2")
                    .arg(Formatar(soma(CIcms)), Formatar(soma(CIpi), QStringLiteral("##,##0.00")));
            },
            Fonte(7, true)));
    }

    QString FColunaCodigo, FCampoFornecedor;
    TConsultaRelatorio FConsulta;
};

// The items under their purchase's header as it now stands: its company, supplier (code and name for the
// group), dates and number, whatever an item of an earlier release kept of them.
const QString GCabeca = QStringLiteral(
    "SELECT A.ID, A.CODIGO, A.PRODUTO, A.DESCRICAO, A.QUANTIDADE, A.VL_UNITARIO, A.VL_TOTAL, A.VL_ICMS, "
    "A.VL_IPI, C.FORNECEDOR, C.NOTAFISCAL, C.SERIE, C.DATA, C.DATAENTRADA, "
    "B.CODIGO || '-' || B.NOME AS FORNECEDOR_GRUPO, B.NOME FROM COMPRAS_ITENS A "
    "JOIN COMPRAS C ON C.CODIGO=A.CODIGO JOIN CAD_CLIENTES B ON B.CODIGO=C.FORNECEDOR");

} // namespace

std::unique_ptr<TRelatorioListagem> CriarRelatorioCompras(const TFiltroCompras& filtro) {
    TConsultaRelatorio c(GCabeca);
    // The report filters by the purchase's company, date and supplier on the header table C.
    c.Empresa(QStringLiteral("C.EMPRESA"))
        .Periodo(QStringLiteral("C.DATA"), filtro.DataIni, filtro.DataFim)
        .IgualCodigo(QStringLiteral("C.FORNECEDOR"), filtro.Fornecedor, QStringLiteral("Fornecedor"));
    return std::make_unique<TRelatorioCompras>(QStringLiteral("Compras por Fornecedor"), false, std::move(c));
}

// The mirror selects one purchase's items by A.CODIGO, in item ID order.
std::unique_ptr<TRelatorioListagem> CriarEspelhoCompra(int compra) {
    TConsultaRelatorio c(GCabeca);
    c.Empresa(QStringLiteral("C.EMPRESA"))
        .Igual(QStringLiteral("A.CODIGO"), compra)
        .Ordem(QStringLiteral("A.ID"));
    return std::make_unique<TRelatorioCompras>(QStringLiteral("COMPRAS - ESPELHO DE NOTA"), true,
                                               std::move(c));
}

// GravarDigitado runs on the form's Compra first; then the mirror for its Codigo() is built and
// shown with the form passed to Visualizar.
void ImprimirEspelhoCompra(TFrmCompra& tela) {
    tela.Compra->GravarDigitado();
    CriarEspelhoCompra(tela.Compra->Codigo())->Visualizar(&tela);
}
