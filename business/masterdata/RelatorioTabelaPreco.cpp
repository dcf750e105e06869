/*
 * Prints a price table in two columns that read as a newspaper's. It reads the table's name and
 * items, then lays out a header, the column titles, a footer and one detail band. From the page's
 * printable height it works out how many lines fit in a column. The data source maps each record
 * to a left item and the item one column further on, and writes its index to `esquerda`. The field
 * closures read `esquerda` by reference, so they rely on the source being asked before the fields
 * are printed.
 */
#include "RelatorioTabelaPreco.h"

#include "PadraoRelatorio.h"

#include "app/Global.h"
#include "app/Parametros.h"

#include "platform/core/Currency.h"
#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"
#include "platform/report/Relatorio.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

using PadraoRelatorio::Fonte;

} // namespace

TDocumento RelatorioTabelaPreco(int tabela) {
    const QString nome = ConexaoSessao()
                             .QueryValue(QStringLiteral("SELECT NOME FROM TPRECO WHERE CODIGO=:CODIGO"),
                                         {{QStringLiteral("CODIGO"), tabela}})
                             .toString();
    const ResultSet itens =
        ConexaoSessao().Query(QStringLiteral("SELECT REFERENCIA, DESCRICAO, PRC_VENDA FROM "
                                             "TPRECO_REFERENCIAS WHERE CODIGO=:CODIGO ORDER BY REFERENCIA"),
                              {{QStringLiteral("CODIGO"), tabela}});
    // Without loaded parameters, the company line prints with no name.
    const QString fantasia = GParametros ? GParametros->Empresa.NomeFantasia : QString();

    TRelatorio r;
    r.Pagina = TConfigPagina::A4();
    r.Titulo = QStringLiteral("Tabela de Preços");
    const double largura = r.Pagina.LarguraUtil();
    // Each half holds the reference (25 wide), the description, and the price (24 wide, ending 2
    // short of the half), so the description gets the half width less 52.
    const double coluna = largura / 2;

    TBanda& topo = r.AdicionarBanda(TTipoBanda::CabecalhoPagina, 18);
    topo.Adicionar(TElemento::Rotulo({0, 0, largura * 0.7, 6}, QStringLiteral("TABELA DE PREÇOS: ") + nome,
                                     Fonte(11, true)));
    topo.Adicionar(
        TElemento::Rotulo({0, 6, largura * 0.7, 5}, QStringLiteral("EMPRESA: ") + fantasia, Fonte(9)));
    PadraoRelatorio::EmissaoHoraPagina(topo, largura, 5, 8);
    // The rule at 17 closes the 18-unit header under the issue lines.
    topo.Adicionar(TElemento::Linha({0, 17}, {largura, 17}));

    TBanda& titulos = r.AdicionarBanda(TTipoBanda::CabecalhoColunas, 6);
    for (int c = 0; c < 2; ++c) {
        const double x = c * coluna;
        titulos.Adicionar(TElemento::Rotulo({x, 0, 25, 5}, QStringLiteral("REFERÊNCIA:"), Fonte(8, true)));
        titulos.Adicionar(
            TElemento::Rotulo({x + 26, 0, coluna - 52, 5}, QStringLiteral("DESCRIÇÃO:"), Fonte(8, true)));
        titulos.Adicionar(TElemento::Rotulo({x + coluna - 26, 0, 24, 5}, QStringLiteral("PREÇO VENDA:"),
                                            Fonte(8, true), Qt::AlignRight | Qt::AlignVCenter));
    }

    PadraoRelatorio::RodapeEmpresa(r, QStringLiteral("SRV_SITE"));
    constexpr double alturaLinha = 5;
    // Two columns to a page, as a newspaper's: the items run down the left column, then down the right
    // one, as many to a column as the page holds between its header and its footer.
    const double corpo = r.Pagina.TamanhoImpresso().height() - r.Pagina.Margens.top() -
                         r.Pagina.Margens.bottom() - topo.Altura - titulos.Altura -
                         r.Banda(TTipoBanda::RodapePagina).Altura;
    // The count is at least 1, which keeps the division in the data source from ever being by
    // zero; a body of 232 units gives 46 lines.
    const std::size_t porColuna = std::size_t(std::max(1.0, std::floor(corpo / alturaLinha)));
    // Record n is line n of the pages: its left item, and the item a column further on its right.
    std::size_t esquerda = 0;
    r.Dados = TFonteDados([&](int n) {
        const std::size_t linha = std::size_t(n - 1);
        esquerda = linha / porColuna * 2 * porColuna + linha % porColuna;
        // Printing stops when the left index passes the last item; on the last page the right
        // column may be short or empty.
        return esquerda < itens.Linhas.size();
    });
    TBanda& detalhe = r.AdicionarBanda(TTipoBanda::Detalhe, alturaLinha);
    for (int c = 0; c < 2; ++c) {
        const double x = c * coluna;
        const auto valor = [&itens, &esquerda, porColuna, c](int campo) -> QVariant {
            const std::size_t i = esquerda + std::size_t(c) * porColuna;
            // Past the last item this gives an empty QVariant, so the field prints blank.
            return i < itens.Linhas.size() ? itens.Linhas[i][campo] : QVariant();
        };
        detalhe.Adicionar(TElemento::Campo(
            {x, 0, 25, 5}, [valor] { return valor(0).toString(); }, Fonte(8)));
        detalhe.Adicionar(TElemento::Campo(
            {x + 26, 0, coluna - 52, 5}, [valor] { return valor(1).toString(); }, Fonte(8)));
        detalhe.Adicionar(TElemento::Campo(
            {x + coluna - 26, 0, 24, 5},
            [valor] {
                const QVariant v = valor(2);
                // Only an empty slot prints blank; a stored price of zero prints as zero.
                return v.isValid() ? Formatos::Decimais(v.value<Currency>(), 2) : QString();
            },
            Fonte(8), Qt::AlignRight | Qt::AlignVCenter));
    }

    // Preparar runs here because the data source and the fields reference the local result set and
    // `esquerda`.
    return r.Preparar();
}
