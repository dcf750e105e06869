/*
 * Holds the factory functions for report elements. Each one starts from Novo, which sets only the
 * kind and the area, then fills the fields its kind uses and leaves the rest at their defaults.
 * Campo and Sistema reuse Rotulo and then override a single field.
 */
#include "Elemento.h"

namespace {

TElemento Novo(TTipoElemento tipo, const QRectF& area) {
    TElemento e;
    e.Tipo = tipo;
    e.Area = area;
    return e;
}

} // namespace

TElemento TElemento::Rotulo(const QRectF& area, const QString& texto, const QFont& fonte,
                            Qt::Alignment alinhamento) {
    TElemento e = Novo(TTipoElemento::Texto, area);
    e.Texto = texto;
    e.Fonte = fonte;
    e.Alinhamento = alinhamento;
    return e;
}

TElemento TElemento::Campo(const QRectF& area, std::function<QString()> valor, const QFont& fonte,
                           Qt::Alignment alinhamento) {
    // Texto stays empty here; TextoAtual returns Valor's result whenever Valor is set.
    TElemento e = Rotulo(area, QString(), fonte, alinhamento);
    e.Valor = std::move(valor);
    return e;
}

TElemento TElemento::Sistema(const QRectF& area, const QString& modelo, const QFont& fonte,
                             Qt::Alignment alinhamento) {
    TElemento e = Rotulo(area, modelo, fonte, alinhamento);
    // The pattern stays in Texto; only the kind changes, and the font and alignment are kept.
    e.Tipo = TTipoElemento::CampoSistema;
    return e;
}

TElemento TElemento::Linha(const QPointF& de, const QPointF& ate, double espessuraMm) {
    // The two points are not normalised. A line from (0,10) to (50,0) becomes a rectangle of
    // height −10, and it is painted from its top-left to its bottom-right, keeping its direction.
    TElemento e = Novo(TTipoElemento::Linha, QRectF(de, ate));
    e.Espessura = espessuraMm;
    return e;
}

TElemento TElemento::Retangulo(const QRectF& area, double espessuraMm, double raioMm, const QColor& fundo) {
    TElemento e = Novo(TTipoElemento::Retangulo, area);
    e.Espessura = espessuraMm;
    e.Raio = raioMm;
    e.Fundo = fundo;
    return e;
}

TElemento TElemento::Imagem(const QRectF& area, const QImage& imagem, TAjusteImagem ajuste) {
    TElemento e = Novo(TTipoElemento::Imagem, area);
    e.Figura = imagem;
    e.Ajuste = ajuste;
    return e;
}

TElemento TElemento::CodigoBarras(const QRectF& area, TTipoCodigoBarras tipo, const QString& dados) {
    TElemento e = Novo(TTipoElemento::CodigoBarras, area);
    e.TipoCodigo = tipo;
    // A barcode element carries its data in the text field.
    e.Texto = dados;
    return e;
}
