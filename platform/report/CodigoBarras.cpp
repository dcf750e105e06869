/*
 * Wraps zint for the reports. The constructor encodes text into a vector symbol and keeps only its
 * dark rectangles and overall size; Pintar scales those rectangles into any painter area.
 * MatrizQRCode returns a QR code's raw module grid as bit rows instead. Each zint symbol is held
 * by a unique_ptr with TLiberaSimbolo, so it is deleted on every path, including the exceptions
 * thrown on encoding errors.
 */
#include "CodigoBarras.h"

#include "platform/core/Excecoes.h"

#include <QPainter>

#include <zint.h>

#include <memory>

namespace {

int Simbologia(TTipoCodigoBarras tipo) {
    switch (tipo) {
    case TTipoCodigoBarras::Code128:
        return BARCODE_CODE128;
    case TTipoCodigoBarras::Intercalado2de5:
        return BARCODE_C25INTER;
    case TTipoCodigoBarras::QRCode:
        return BARCODE_QRCODE;
    case TTipoCodigoBarras::Code39:
        return BARCODE_CODE39;
    }
    // Reached only by an enum value outside the listed cases, which is encoded as Code128.
    return BARCODE_CODE128;
}

struct TLiberaSimbolo {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

} // namespace

TCodigoBarras::TCodigoBarras(TTipoCodigoBarras tipo, const QString& dados) : FTipo(tipo) {
    std::unique_ptr<zint_symbol, TLiberaSimbolo> simbolo(ZBarcode_Create());
    simbolo->symbology = Simbologia(tipo);
    // Data mode passes the bytes to zint as they are, so the UTF-8 bytes below go in unconverted.
    simbolo->input_mode = DATA_MODE;
    simbolo->show_hrt = 0;
    // The quiet zones become part of the vector's width and height, and so of FTamanho and the
    // white fill in Pintar.
    simbolo->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray bytes = dados.toUtf8();
    const int erro = ZBarcode_Encode_and_Buffer_Vector(
        simbolo.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings, and the symbol is kept.
    if (erro >= ZINT_ERROR || !simbolo->vector)
        throw EVeloraErro(QStringLiteral("Código de barras inválido (%1): %2")
                              .arg(dados, QString::fromUtf8(simbolo->errtxt)));
    FTamanho = QSizeF(simbolo->vector->width, simbolo->vector->height);
    for (auto* r = simbolo->vector->rectangles; r; r = r->next)
        if (r->colour == -1) FModulos.append(QRectF(r->x, r->y, r->width, r->height));
}

void TCodigoBarras::Pintar(QPainter& p, const QRectF& area) const {
    if (Vazio() || FTamanho.isEmpty()) return;
    double sx = area.width() / FTamanho.width();
    double sy = area.height() / FTamanho.height();
    QPointF origem = area.topLeft();
    // A linear code takes separate scales. For a QR code of 21×21 units in a 60×40 area, both
    // scales become min(2.86, 1.90) = 1.90. The symbol is then 40 wide, and the origin moves (60 −
    // 40) / 2 = 10 to the right.
    if (FTipo == TTipoCodigoBarras::QRCode) {
        sx = sy = std::min(sx, sy);
        origem +=
            QPointF((area.width() - FTamanho.width() * sx) / 2, (area.height() - FTamanho.height() * sy) / 2);
    }
    p.save();
    // Without antialiasing the modules are filled as hard-edged rectangles, and their edges are
    // not blended into grey.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(origem, QSizeF(FTamanho.width() * sx, FTamanho.height() * sy)), Qt::white);
    for (const QRectF& m : FModulos)
        p.fillRect(QRectF(origem.x() + m.x() * sx, origem.y() + m.y() * sy, m.width() * sx, m.height() * sy),
                   Qt::black);
    p.restore();
}

QVector<QBitArray> MatrizQRCode(const QByteArray& dados) {
    std::unique_ptr<zint_symbol, TLiberaSimbolo> simbolo(ZBarcode_Create());
    simbolo->symbology = BARCODE_QRCODE;
    simbolo->input_mode = DATA_MODE;
    const int erro = ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char*>(dados.constData()),
                                     int(dados.size()));
    if (erro >= ZINT_ERROR)
        throw EVeloraErro(QStringLiteral("QR Code inválido: %1").arg(QString::fromUtf8(simbolo->errtxt)));
    QVector<QBitArray> linhas;
    // Read from the encoded rows rather than the vector output, so no quiet zone is added around
    // the grid.
    for (int y = 0; y < simbolo->rows; ++y) {
        QBitArray linha(simbolo->width);
        // zint keeps each row as a bit field, eight modules per byte, lowest bit first.
        for (int x = 0; x < simbolo->width; ++x)
            linha.setBit(x, (simbolo->encoded_data[y][x >> 3] >> (x & 7)) & 1);
        linhas.append(linha);
    }
    return linhas;
}
