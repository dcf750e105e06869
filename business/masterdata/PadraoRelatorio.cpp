/*
 * Builds the shared report pieces: an Arial font, the emission, time and page lines at the right
 * of a header band, and a footer band with SRV_EMPRESA and a caller-chosen column of VIEW_EMPRESA
 * for the session's company.
 */
#include "PadraoRelatorio.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Connection.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/Relatorio.h"

namespace PadraoRelatorio {

QFont Fonte(double pontos, bool negrito) {
    return FontesRelatorio::Fonte(QStringLiteral("Arial"), pontos, negrito);
}

void EmissaoHoraPagina(TBanda& topo, double largura, double alturaLinha, double pontos) {
    const QStringList modelos = {QStringLiteral("Emissão: {data}"), QStringLiteral("Hora: {hora}"),
                                 QStringLiteral("Página: {pagina} de {paginas}")};
    // Each line takes the right 30% of the width and sits at y = i × alturaLinha. With alturaLinha
    // 4 the lines land at 0, 4 and 8.
    for (int i = 0; i < modelos.size(); ++i)
        topo.Adicionar(TElemento::Sistema({largura * 0.7, i * alturaLinha, largura * 0.3, alturaLinha},
                                          modelos[i], Fonte(pontos), Qt::AlignRight | Qt::AlignVCenter));
}

void RodapeEmpresa(TRelatorio& r, const QString& colunaSite) {
    // The column is one of the view's, named by the caller's code, never typed.
    const ResultSet casa = ConexaoSessao().Query(
        QStringLiteral("SELECT SRV_EMPRESA, %1 FROM VIEW_EMPRESA WHERE EMPRESA=:EMPRESA").arg(colunaSite),
        {{QStringLiteral("EMPRESA"), EmpresaSessao()}});
    // With no company row the footer text is empty. trimmed drops the joining space when either
    // column is empty.
    const QString texto =
        casa.Linhas.empty()
            ? QString()
            : (casa.Linhas[0][0].toString() + QLatin1Char(' ') + casa.Linhas[0][1].toString()).trimmed();
    const double largura = r.Pagina.LarguraUtil();
    // Band height 6: the rule at 0.5 and the label from 1 to 6 fill it.
    TBanda& pe = r.AdicionarBanda(TTipoBanda::RodapePagina, 6);
    pe.Adicionar(TElemento::Linha({0, 0.5}, {largura, 0.5}));
    pe.Adicionar(TElemento::Rotulo({0, 1, largura, 5}, texto, Fonte(7)));
}

} // namespace PadraoRelatorio
