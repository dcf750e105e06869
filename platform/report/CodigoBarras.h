#pragma once

#include <QBitArray>
#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

class QPainter;

enum class TTipoCodigoBarras {
    Code128,         // the 44-digit access key goes in set C (zint picks it for digit pairs)
    Intercalado2de5, // boleto
    QRCode,          // bytes as given: UTF-8 text goes through unchanged
    Code39,          // payment-booklet coupons: digits, capitals and - . space $ / + %
};

// A barcode encoded by zint and kept as the rectangles of its dark modules, with the quiet zones of
// its symbology around them; painted as vectors at any size.
class TCodigoBarras {
public:
    TCodigoBarras() = default;
    // Raises EVeloraErro with zint's reason when the data does not fit the symbology.
    TCodigoBarras(TTipoCodigoBarras tipo, const QString& dados);

    TTipoCodigoBarras Tipo() const { return FTipo; }
    bool Vazio() const { return FModulos.isEmpty(); }
    // The symbol's size, quiet zones included, in zint's units.
    QSizeF Tamanho() const { return FTamanho; }

    // Paints into the area (painter units): a linear code is stretched over the whole area, a QR code
    // is kept square and centred. The area under the symbol is filled white first, so the quiet
    // zones hold on shaded backgrounds.
    void Pintar(QPainter& p, const QRectF& area) const;

private:
    TTipoCodigoBarras FTipo = TTipoCodigoBarras::Code128;
    QVector<QRectF> FModulos;
    QSizeF FTamanho;
};

// The modules of a QR code for the bytes given, without a quiet zone: one row per line of the symbol,
// a set bit for a dark module. Raises EVeloraErro when the data does not fit.
QVector<QBitArray> MatrizQRCode(const QByteArray& dados);
