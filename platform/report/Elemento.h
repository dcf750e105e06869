#pragma once

#include "CodigoBarras.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>

enum class TTipoElemento { Texto, CampoSistema, Linha, Retangulo, Imagem, CodigoBarras };

// How a picture takes its area: scaled in proportion and centred, stretched over it, or at its own
// size (from its resolution) from the area's top-left corner.
enum class TAjusteImagem { Proporcional, Esticar, Natural };

// One thing printed in a band, placed in millimetres from the band's top-left corner. Made with the
// static functions below; the fields that do not apply to its kind are ignored.
class TElemento {
public:
    // Fixed text, or the text returned by `valor` each time the band prints (a data field).
    static TElemento Rotulo(const QRectF& area, const QString& texto, const QFont& fonte,
                            Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    static TElemento Campo(const QRectF& area, std::function<QString()> valor, const QFont& fonte,
                           Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    // Text with the report's own values in place of "{pagina}", "{paginas}" (pages of this report),
    // "{data}" (dd/MM/yyyy) and "{hora}" (hh:mm:ss) of the report's print time.
    static TElemento Sistema(const QRectF& area, const QString& modelo, const QFont& fonte,
                             Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    // A straight line from one point to another.
    static TElemento Linha(const QPointF& de, const QPointF& ate, double espessuraMm = 0.2);
    // A box; a radius gives rounded corners; a thickness of 0 draws only the background.
    static TElemento Retangulo(const QRectF& area, double espessuraMm = 0.2, double raioMm = 0,
                               const QColor& fundo = Qt::transparent);
    static TElemento Imagem(const QRectF& area, const QImage& imagem,
                            TAjusteImagem ajuste = TAjusteImagem::Proporcional);
    static TElemento CodigoBarras(const QRectF& area, TTipoCodigoBarras tipo, const QString& dados);

    TTipoElemento Tipo = TTipoElemento::Texto;
    QString Nome; // lets a handler find the element in its band
    QRectF Area;
    bool Visivel = true;
    // Called each time the element is about to print; false leaves it out this time.
    std::function<bool(TElemento&)> AntesImprimir;

    // Text
    QString Texto;
    std::function<QString()> Valor;
    QFont Fonte;
    Qt::Alignment Alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool QuebraLinha = false;  // word wrap inside the area's width
    bool AjustarFonte = false; // shrink the font until the text fits the area
    double FonteMinima = 4;    // points, the least size the shrinking goes to
    bool CortarNaArea = false; // lines that still do not fit the area's height are left out
    double Rotacao = 0;        // degrees, counter-clockwise; the text is laid out along the turned area
    QColor Cor = Qt::black;    // text, line and border colour
    // A mark laid over the page on purpose (a homologation notice, a watermark picture): it may cover
    // other texts, so whoever reads the printout back leaves it out.
    bool MarcaDagua = false;

    // Lines and boxes
    double Espessura = 0.2; // mm
    Qt::PenStyle Estilo = Qt::SolidLine;
    double Raio = 0; // mm
    QColor Fundo = Qt::transparent;

    // Images
    QImage Figura;
    TAjusteImagem Ajuste = TAjusteImagem::Proporcional;

    // Barcodes
    TTipoCodigoBarras TipoCodigo = TTipoCodigoBarras::Code128;

    // The text this element prints now (fixed text or its value).
    QString TextoAtual() const { return Valor ? Valor() : Texto; }
};
