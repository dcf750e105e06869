#include "RelatorioTabelaPreco.h"

#include "PadraoRelatorio.h"

#include "app/Global.h"
#include "app/Parametros.h"

#include "platform/core/Currency.h"
#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"
#include "platform/report/Relatorio.h"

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
    const QString fantasia = GParametros ? GParametros->Empresa.NomeFantasia : QString();

    TRelatorio r;
    r.Pagina = TConfigPagina::A4();
    r.Titulo = QStringLiteral("Tabela de Preços");
    const double largura = r.Pagina.LarguraUtil();
    const double coluna = largura / 2;

    TBanda& topo = r.AdicionarBanda(TTipoBanda::CabecalhoPagina, 18);
    topo.Adicionar(TElemento::Rotulo({0, 0, largura * 0.7, 6}, QStringLiteral("TABELA DE PREÇOS: ") + nome,
                                     Fonte(11, true)));
    topo.Adicionar(
        TElemento::Rotulo({0, 6, largura * 0.7, 5}, QStringLiteral("EMPRESA: ") + fantasia, Fonte(9)));
    PadraoRelatorio::EmissaoHoraPagina(topo, largura, 5, 8);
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

    // Record n holds the items 2n-1 and 2n, side by side.
    int registro = 0;
    r.Dados = TFonteDados([&](int n) {
        registro = n;
        return std::size_t(2 * n - 1) <= itens.Linhas.size();
    });
    TBanda& detalhe = r.AdicionarBanda(TTipoBanda::Detalhe, 5);
    for (int c = 0; c < 2; ++c) {
        const double x = c * coluna;
        const auto valor = [&itens, &registro, c](int campo) -> QVariant {
            const std::size_t i = std::size_t(2 * (registro - 1) + c);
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
                return v.isValid()
                           ? Formatos::Decimais(v.value<Currency>(), 2)
                           : QString();
            },
            Fonte(8), Qt::AlignRight | Qt::AlignVCenter));
    }

    PadraoRelatorio::RodapeEmpresa(r, QStringLiteral("SRV_SITE"));
    return r.Preparar();
}
