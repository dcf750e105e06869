/*
 * Builds the boleto form's pieces on a report band: fonts converted from the layouts' pixel
 * heights, lines, captioned boxes whose value is computed by a callback, the logo slot with a
 * bank-name fallback, and dotted cut lines. Each helper adds elements to the band it is given, and
 * some return the added element so callers can adjust it.
 */
#include "DesenhoBoleto.h"

#include "platform/report/FontesRelatorio.h"

namespace DesenhoBoleto {

QFont Fonte(double pixels, bool negrito, const QString& familia) {
    // At 96 pixels per inch a pixel is 72/96 = 0.75 point, so a 12-pixel height is passed as 9.
    return FontesRelatorio::Fonte(familia, pixels * 0.75, negrito);
}

TElemento& Linha(TBanda& b, double x1, double y1, double x2, double y2) {
    return b.Adicionar(TElemento::Linha({x1, y1}, {x2, y2}));
}

TElemento* Caixa(TBanda& b, const QRectF& r, const QString& legenda, std::function<QString()> valor,
                 const QFont& fonte, Qt::Alignment alinhamento) {
    Linha(b, r.left(), r.top(), r.right(), r.top());
    // A box starting at x 0 gets no left line.
    if (r.left() > 0) Linha(b, r.left(), r.top(), r.left(), r.bottom());
    if (!legenda.isEmpty())
        b.Adicionar(TElemento::Rotulo({r.left() + 0.8, r.top() + 0.2, r.width() - 1.6, Legenda}, legenda,
                                      Fonte(8), Qt::AlignLeft | Qt::AlignTop));
    // Without a value, only the borders and caption are added, and the result is null.
    if (!valor) return nullptr;
    // The value sits below the 3 mm caption, inset 0.8 mm on each side; a 10 mm box leaves 10 − 3
    // − 0.2 = 6.8 mm.
    TElemento& e = b.Adicionar(
        TElemento::Campo({r.left() + 0.8, r.top() + Legenda, r.width() - 1.6, r.height() - Legenda - 0.2},
                         std::move(valor), fonte, alinhamento));
    e.QuebraLinha = true;
    return &e;
}

void LogoBanco(TBanda& b, const QRectF& r) {
    b.Adicionar(TElemento::Imagem(r, QImage())).Nome = ElementoLogo;
    TElemento& nome = b.Adicionar(TElemento::Rotulo(r, {}, Fonte(14, true), Qt::AlignCenter));
    nome.Nome = ElementoNomeBanco;
    nome.AjustarFonte = true;
}

TElemento& LinhaCorte(TBanda& b, double y, double inicio, double fim) {
    // Small enough to stay between the texts just above the line and those just below it.
    b.Adicionar(TElemento::Rotulo({inicio, y - 1.75, 3.5, 3.5}, QStringLiteral("✂"),
                                  Fonte(8, false, QStringLiteral("DejaVu Sans"))));
    // The line begins after the 3.5 mm scissors mark so the two don't overlap.
    TElemento& l = b.Adicionar(TElemento::Linha({inicio + 3.5, y}, {fim, y}));
    l.Estilo = Qt::DotLine;
    return l;
}

} // namespace DesenhoBoleto
