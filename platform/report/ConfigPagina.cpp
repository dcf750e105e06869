/*
 * Builds preset page configurations: each starts from the defaults (A4 portrait, 10 mm margins)
 * and changes only what differs.
 */
#include "ConfigPagina.h"

TConfigPagina TConfigPagina::A4(TOrientacao orientacao) {
    TConfigPagina c;
    c.Orientacao = orientacao;
    return c;
}

TConfigPagina TConfigPagina::Carta(TOrientacao orientacao) {
    TConfigPagina c;
    c.Tamanho = QSizeF(215.9, 279.4);
    c.Orientacao = orientacao;
    return c;
}

TConfigPagina TConfigPagina::Bobina(double larguraMm) {
    TConfigPagina c;
    c.Tamanho = QSizeF(larguraMm, 0);
    c.Margens = QMarginsF(0, 0, 0, 0);
    c.AlturaIlimitada = true;
    return c;
}

QSizeF TConfigPagina::TamanhoImpresso() const {
    // A4 in Paisagem prints as 297×210. A roll keeps its width in either orientation, because its
    // height is not fixed.
    return Orientacao == Paisagem && !AlturaIlimitada ? Tamanho.transposed() : Tamanho;
}
