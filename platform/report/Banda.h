#pragma once

#include "Elemento.h"
#include "FonteDados.h"

#include <functional>
#include <vector>

// Band kinds in the order they print on a page: the page header on every page, the title on the
// first, the column header on every page, groups and details per record, the summary once after the
// last record, the page footer at the foot of every page.
enum class TTipoBanda {
    CabecalhoPagina,
    Titulo,
    CabecalhoColunas,
    CabecalhoGrupo,
    Detalhe,
    SubDetalhe,
    RodapeGrupo,
    Resumo,
    RodapePagina,
};

// A horizontal strip of a report holding elements. It never splits across pages: a band that does not
// fit the rest of the page moves to the next one.
class TBanda {
public:
    TBanda(TTipoBanda tipo, double alturaMm) : Tipo(tipo), Altura(alturaMm) {}

    TTipoBanda Tipo;
    double Altura; // mm
    std::vector<TElemento> Elementos;
    bool Visivel = true;
    bool Cresce = false;      // grows to hold all lines of its texts (the elements keep their places)
    bool MantemJunto = false; // stays on the same page as the band printed after it
    int Grupo = 0;            // group header and footer: index of their group in the report
    TFonteDados Dados;        // sub-detail: its records, walked once for every record of the detail
    // A body band that starts a new page before it prints (its handler may set it).
    bool SaltarPagina = false;

    // Called before each printing, with the data source on the record being printed; it may change
    // the elements, and returns false to leave the band out this time (the bands below move up).
    std::function<bool(TBanda&)> AntesImprimir;
    std::function<void(TBanda&)> AposImprimir;

    TElemento& Adicionar(TElemento elemento) { return Elementos.emplace_back(std::move(elemento)); }
    // The element of that name; raises EVeloraErro when there is none.
    TElemento& Elemento(const QString& nome);
};
