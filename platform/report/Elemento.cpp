#include "Elemento.h"

TElemento TElemento::Rotulo(const QRectF& area, const QString& texto, const QFont& fonte,
                            Qt::Alignment alinhamento) {
    TElemento e;
    e.Area = area;
    e.Texto = texto;
    e.Fonte = fonte;
    e.Alinhamento = alinhamento;
    return e;
}

TElemento TElemento::Campo(const QRectF& area, std::function<QString()> valor, const QFont& fonte,
                           Qt::Alignment alinhamento) {
    TElemento e = Rotulo(area, QString(), fonte, alinhamento);
    e.Valor = std::move(valor);
    return e;
}

TElemento TElemento::Sistema(const QRectF& area, const QString& modelo, const QFont& fonte,
                             Qt::Alignment alinhamento) {
    TElemento e = Rotulo(area, modelo, fonte, alinhamento);
    e.Tipo = TTipoElemento::CampoSistema;
    return e;
}

TElemento TElemento::Linha(const QPointF& de, const QPointF& ate, double espessuraMm) {
    TElemento e;
    e.Tipo = TTipoElemento::Linha;
    e.Area = QRectF(de, ate);
    e.Espessura = espessuraMm;
    return e;
}

TElemento TElemento::Retangulo(const QRectF& area, double espessuraMm, double raioMm, const QColor& fundo) {
    TElemento e;
    e.Tipo = TTipoElemento::Retangulo;
    e.Area = area;
    e.Espessura = espessuraMm;
    e.Raio = raioMm;
    e.Fundo = fundo;
    return e;
}

TElemento TElemento::Imagem(const QRectF& area, const QImage& imagem, bool esticar) {
    TElemento e;
    e.Tipo = TTipoElemento::Imagem;
    e.Area = area;
    e.Figura = imagem;
    e.Esticar = esticar;
    return e;
}

TElemento TElemento::CodigoBarras(const QRectF& area, TTipoCodigoBarras tipo, const QString& dados) {
    TElemento e;
    e.Tipo = TTipoElemento::CodigoBarras;
    e.Area = area;
    e.TipoCodigo = tipo;
    e.Texto = dados;
    return e;
}
