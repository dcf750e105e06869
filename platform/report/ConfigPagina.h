#pragma once

#include <QMarginsF>
#include <QSizeF>

// A report's paper, in millimetres: size, orientation and margins, or a roll of a given width whose one
// page is as tall as its content.
class TConfigPagina {
public:
    enum TOrientacao { Retrato, Paisagem };

    QSizeF Tamanho{210, 297}; // as the paper is sold, portrait
    TOrientacao Orientacao = Retrato;
    QMarginsF Margens{10, 10, 10, 10};
    bool AlturaIlimitada = false;

    static TConfigPagina A4(TOrientacao orientacao = Retrato);
    static TConfigPagina Carta(TOrientacao orientacao = Retrato);
    // Roll paper: no page breaks, the height follows the content.
    static TConfigPagina Bobina(double larguraMm);

    // The page as printed, orientation applied (the height of a roll is its content's).
    QSizeF TamanhoImpresso() const;
    double LarguraUtil() const { return TamanhoImpresso().width() - Margens.left() - Margens.right(); }
};
