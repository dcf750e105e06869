#pragma once

#include "Banda.h"
#include "CodigoBarras.h"
#include "Elemento.h"

#include <QSizeF>
#include <QStringList>

#include <vector>

class QPainter;

// An element as it prints on one page: placed in page millimetres, its text already broken into lines
// in the font it was fitted to, its barcode encoded.
struct TItemImpresso {
    TElemento Elemento;
    QStringList Linhas;
    QFont Fonte;
    double AlturaLinha = 0; // mm
    TCodigoBarras Codigo;
    bool Cortado = false; // the text did not fit its area even shrunk or wrapped: it was cut to the area
};

struct TBandaImpressa {
    TTipoBanda Tipo;
    QRectF Area; // page millimetres
    std::vector<TItemImpresso> Itens;
};

struct TPaginaImpressa {
    QSizeF Tamanho;    // mm, as printed
    int Relatorio = 0; // which report of a chained job
    int Numero = 1;    // within its report
    int Total = 1;     // pages of its report
    std::vector<TBandaImpressa> Bandas;
};

// The prepared pages of one report, or of several chained into one job (each numbering its own pages);
// what every output paints.
class TDocumento {
public:
    QString Titulo;
    QString Autor;
    QString Criador;
    QString PalavrasChave;
    std::vector<TPaginaImpressa> Paginas;

    int QuantidadePaginas() const { return int(Paginas.size()); }
    int QuantidadeRelatorios() const { return FRelatorios; }
    // Chains another report's pages after these, in the same job; its page numbers stay its own.
    void Anexar(TDocumento outro);
    // Paints page `indice` with its top-left corner at the painter's origin, in device units of the
    // painter's resolution.
    void PintarPagina(QPainter& p, int indice) const;

private:
    int FRelatorios = 1;
};
