#include "Documento.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The text block of an item in its own frame: lines stacked from the top of `caixa` by the vertical
// alignment, each aligned horizontally inside the box.
void PintarLinhas(QPainter& p, const TItemImpresso& item, const QRectF& caixa, double k) {
    const Qt::Alignment a = item.Elemento.Alinhamento;
    const double alturaLinha = item.AlturaLinha * k;
    const double alturaTexto = alturaLinha * item.Linhas.size();
    double y = caixa.top();
    if (a & Qt::AlignBottom)
        y = caixa.bottom() - alturaTexto;
    else if (a & Qt::AlignVCenter)
        y = caixa.top() + (caixa.height() - alturaTexto) / 2;
    const int horizontal =
        int(a & Qt::AlignHorizontal_Mask) ? int(a & Qt::AlignHorizontal_Mask) : Qt::AlignLeft;
    for (const QString& linha : item.Linhas) {
        p.drawText(QRectF(caixa.left(), y, caixa.width(), alturaLinha), horizontal | Qt::AlignVCenter, linha);
        y += alturaLinha;
    }
}

// The font and colour the painter has from the text painted last: a page's texts mostly share a few, and
// setting them anew for each text (a resolved font, a pen, a changed state) cost a listing's PDF about a
// tenth of its time. Anything else painted forgets them.
struct TTracoAtual {
    const QFont* Fonte = nullptr;
    QColor Cor;
};

void PintarTexto(QPainter& p, const TItemImpresso& item, const QRectF& area, double k, TTracoAtual& traco) {
    const TElemento& e = item.Elemento;
    if (!traco.Fonte || !(*traco.Fonte == item.Fonte)) p.setFont(item.Fonte);
    if (!traco.Fonte || traco.Cor != e.Cor) p.setPen(e.Cor);
    traco = {&item.Fonte, e.Cor};
    if (e.Rotacao == 0) {
        PintarLinhas(p, item, area, k);
        return;
    }
    // Turned text is laid out along the turned area, around the area's centre.
    const bool deitado = std::abs(std::sin(qDegreesToRadians(e.Rotacao))) > 0.5;
    const QSizeF tamanho = deitado ? area.size().transposed() : area.size();
    p.save();
    p.translate(area.center());
    p.rotate(-e.Rotacao);
    PintarLinhas(p, item, QRectF(QPointF(-tamanho.width() / 2, -tamanho.height() / 2), tamanho), k);
    p.restore();
}

QPen Caneta(const TElemento& e, double k) {
    QPen caneta(e.Cor, e.Espessura * k, e.Estilo, Qt::FlatCap, Qt::MiterJoin);
    return caneta;
}

void PintarItem(QPainter& p, const TItemImpresso& item, double k, TTracoAtual& traco) {
    const TElemento& e = item.Elemento;
    const QRectF area(e.Area.left() * k, e.Area.top() * k, e.Area.width() * k, e.Area.height() * k);
    if (e.Tipo != TTipoElemento::Texto && e.Tipo != TTipoElemento::CampoSistema) traco = {};
    switch (e.Tipo) {
    case TTipoElemento::Texto:
    case TTipoElemento::CampoSistema:
        PintarTexto(p, item, area, k, traco);
        break;
    case TTipoElemento::Linha:
        p.setPen(Caneta(e, k));
        p.drawLine(area.topLeft(), area.bottomRight());
        break;
    case TTipoElemento::Retangulo:
        p.setPen(e.Espessura > 0 ? Caneta(e, k) : QPen(Qt::NoPen));
        p.setBrush(e.Fundo.alpha() ? QBrush(e.Fundo) : QBrush(Qt::NoBrush));
        if (e.Raio > 0)
            p.drawRoundedRect(area, e.Raio * k, e.Raio * k);
        else
            p.drawRect(area);
        p.setBrush(Qt::NoBrush);
        break;
    case TTipoElemento::Imagem: {
        if (e.Figura.isNull()) break;
        QRectF alvo = area;
        if (e.Ajuste == TAjusteImagem::Proporcional) {
            const QSizeF s = QSizeF(e.Figura.size()).scaled(area.size(), Qt::KeepAspectRatio);
            alvo = QRectF(area.center() - QPointF(s.width() / 2, s.height() / 2), s);
        } else if (e.Ajuste == TAjusteImagem::Natural) {
            const auto mmPorPonto = [](int pontosPorMetro) {
                return pontosPorMetro > 0 ? 1000.0 / pontosPorMetro : 25.4 / 96;
            };
            const QSizeF mm(e.Figura.width() * mmPorPonto(e.Figura.dotsPerMeterX()),
                            e.Figura.height() * mmPorPonto(e.Figura.dotsPerMeterY()));
            alvo = QRectF(area.topLeft(), mm * k);
        }
        p.drawImage(alvo, e.Figura);
        break;
    }
    case TTipoElemento::CodigoBarras:
        item.Codigo.Pintar(p, area);
        break;
    }
}

} // namespace

void TDocumento::Anexar(TDocumento outro) {
    for (TPaginaImpressa& pagina : outro.Paginas) {
        pagina.Relatorio += FRelatorios;
        Paginas.push_back(std::move(pagina));
    }
    FRelatorios += outro.FRelatorios;
}

void TDocumento::PintarPagina(QPainter& p, int indice) const {
    const double k = p.device()->logicalDpiX() / 25.4; // device units per millimetre
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    TTracoAtual traco;
    for (const TBandaImpressa& banda : Paginas.at(std::size_t(indice)).Bandas)
        for (const TItemImpresso& item : banda.Itens)
            PintarItem(p, item, k, traco);
    p.restore();
}
