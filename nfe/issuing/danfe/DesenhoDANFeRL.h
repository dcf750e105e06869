#pragma once

#include "platform/report/Banda.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <utility>
#include <vector>

class TVzNFeDANFeRL;

// The DANFE layouts' shading of caption strips and bars, and the alignments of their cells.
namespace DesenhoDANFe {
inline const QColor Cinza(0xDD, 0xDD, 0xDD);
inline const Qt::Alignment Esquerda = Qt::AlignLeft | Qt::AlignVCenter;
inline const Qt::Alignment Direita = Qt::AlignRight | Qt::AlignVCenter;
inline const Qt::Alignment Centro = Qt::AlignCenter;
} // namespace DesenhoDANFe

// Classes of the DANFE's elements, by which the printer's font settings apply.
enum TClasseDANFe { clRecibo, clRazaoSocial, clTitulo, clInfAdic, clSecao, clCampo, clConsulta, clNenhuma };

// How the DANFE layouts draw, in report pixels: texts, lines, boxed cells with their small title and
// value, and the font of each class of element by the printer's settings. The layouts differ only in
// the size of the value fields and in what Courier New takes a point from.
class TDesenhoDANFeRL {
public:
    struct TEstilo {
        int AcrescimoCampos = 0;        // points added to the value fields
        bool CourierReduzCampos = true; // with Courier New the value fields and consultation lines
                                        // lose a point
    };

    // `diferencaPDF`: the form's pixels taken off left-aligned values, read as each cell is made.
    TDesenhoDANFeRL(const TVzNFeDANFeRL& danfe, const int& diferencaPDF, TEstilo estilo)
        : FDanfe(danfe), FDiferencaPDF(diferencaPDF), FEstilo(estilo) {}

    QFont Fonte(TClasseDANFe classe, double pontos, bool negrito = false) const;

    // A text that wraps inside its width.
    static TElemento& Texto(std::vector<TElemento>& e, double x, double y, double w, double h,
                            const QString& texto, const QFont& fonte,
                            Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    static TElemento& Texto(TBanda& b, double x, double y, double w, double h, const QString& texto,
                            const QFont& fonte,
                            Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
        return Texto(b.Elementos, x, y, w, h, texto, fonte, alinhamento);
    }
    // A text of a small fixed box (the receipt stub): its font shrinks, then the lines that still do not
    // fit are cut, so that it never runs over the texts and lines around it.
    static TElemento& Encaixar(TElemento& t);
    static void Linha(std::vector<TElemento>& e, double x1, double y1, double x2, double y2);
    static void Linha(TBanda& b, double x1, double y1, double x2, double y2) {
        Linha(b.Elementos, x1, y1, x2, y2);
    }
    // A boxed cell: its frame, its small title at the top and its value (returned) at the bottom.
    TElemento& Caixa(std::vector<TElemento>& e, double x, double y, double w, double h, const QString& titulo,
                     const QString& valor, Qt::Alignment alinhamento = Qt::AlignLeft) const;
    TElemento& Caixa(TBanda& b, double x, double y, double w, double h, const QString& titulo,
                     const QString& valor, Qt::Alignment alinhamento = Qt::AlignLeft) const {
        return Caixa(b.Elementos, x, y, w, h, titulo, valor, alinhamento);
    }

    // A row of cells between the edges given (one more than the cells), the values right-aligned 7 pixels
    // in from the divider and 10 narrower than the cell.
    void CelulasDeValores(std::vector<TElemento>& e, double y, double h,
                          const std::vector<std::pair<QString, QString>>& celulas,
                          const std::vector<double>& bordas) const;

private:
    const TVzNFeDANFeRL& FDanfe;
    const int& FDiferencaPDF;
    TEstilo FEstilo;
};
