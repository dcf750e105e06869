#pragma once

#include <QFont>
#include <QString>

class TBanda;
class TRelatorio;

// The pieces every business printout shares.
namespace PadraoRelatorio {

QFont Fonte(double pontos, bool negrito = false);
// "Emissão:", "Hora:" and "Página: n de m", one under the other at the right of the page header.
void EmissaoHoraPagina(TBanda& topo, double largura, double alturaLinha, double pontos);
// The page footer: a line, then the software house and the site (the view column given) of the current
// company.
void RodapeEmpresa(TRelatorio& r, const QString& colunaSite);

} // namespace PadraoRelatorio
