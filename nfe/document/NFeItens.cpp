/*
 * Turns the vehicle group's fuel code into its printed description by looking the code up in a
 * fixed table of code and text pairs.
 */
#include "nfe/document/NFeItens.h"

namespace {

// Fuel codes of the vehicle group with their printed descriptions.
constexpr TItemCodigoDescricao CombustivelVeiculo[] = {{1, "01 - ALCOOL"},
                                                       {2, "02 - GASOLINA"},
                                                       {3, "03 - DIESEL"},
                                                       {4, "04 - GASOGENIO"},
                                                       {5, "05 - GAS METANO"},
                                                       {6, "06 - ELETRICO/FONTE INTERNA"},
                                                       {7, "07 - ELETRICO/FONTE EXTERNA"},
                                                       {8, "08 - GASOL/GAS NATURAL COMBUSTIVEL"},
                                                       {9, "09 - ALCOOL/GAS NATURAL COMBUSTIVEL"},
                                                       {10, "10 - DIESEL/GAS NATURAL COMBUSTIVEL"},
                                                       {11, "11 - VIDE/CAMPO/OBSERVACAO"},
                                                       {12, "12 - ALCOOL/GAS NATURAL VEICULAR"},
                                                       {13, "13 - GASOLINA/GAS NATURAL VEICULAR"},
                                                       {14, "14 - DIESEL/GAS NATURAL VEICULAR"},
                                                       {15, "15 - GAS NATURAL VEICULAR"},
                                                       {16, "16 - ALCOOL/GASOLINA"},
                                                       {17, "17 - GASOLINA/ALCOOL/GAS NATURAL"},
                                                       {18, "18 - GASOLINA/ELETRICO"}};

} // namespace

QString TveicProd::CombDescricao() const {
    bool ok = false;
    // tpComb is text, so it is read as an integer first: "02" and "2" both give 2 and find the row
    // "02 - GASOLINA".
    const int codigo = tpComb.toInt(&ok);
    // Text that is not an integer never reaches the table lookup.
    const TItemCodigoDescricao* linha = ok ? LinhaDoValor(codigo, CombustivelVeiculo) : nullptr;
    // When no row is found, the caller gets tpComb exactly as stored, for example a code outside
    // the table or a word.
    return linha ? QString::fromUtf8(linha->Texto) : tpComb;
}
