#pragma once

#include "platform/core/Excecoes.h"

#include <QString>

// Ordinals matter: they are stored with the last search and the presets.
enum TSearchComparison {
    scLess,
    scLessEqual,
    scEqual,
    scGreater,
    scGreaterEqual,
    scNotEqual,
    scBeginsWith,
    scNotBeginsWith,
    scContains,
    scNotContains,
    scEndsWith,
    scNotEndsWith,
    scLessString,
    scLessEqualString,
    scEqualString,
    scGreaterString,
    scGreaterEqualString,
    scNotEqualString,
    scEmpty,
    scNotEmpty
};
constexpr int SearchComparisonCount = scNotEmpty + 1;

// How a criterion joins the next one; the "all" forms open a group that runs to the last line.
enum TSearchOperator { soAnd, soOr, soAndAll, soOrAll };
constexpr int SearchOperatorCount = soOrAll + 1;

enum TSearchEmptyOperation { eoNull, eoEmptyString, eoBoth };
enum TSearchStyle { ssModal, ssNormal, ssMDIChild };
enum TSearchCase { scMixed, scUpper, scLower };
enum TEstSearchDialogStore { dsNone, dsFields, dsFieldsAndValues };

// The position of the item with that FieldName (letter case ignored), -1 when none.
template <typename Lista> int IndicePorCampo(const Lista& itens, const QString& fieldName) {
    for (int i = 0; i < int(itens.size()); ++i)
        if (itens[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The error of the lookup edit and the search dialog. Linha is the criteria line whose value was
// refused (0-based), -1 when the error is not about one line.
class EEstSearchDialogException : public EVeloraErro {
public:
    explicit EEstSearchDialogException(const QString& mensagem, int linha = -1)
        : EVeloraErro(mensagem), Linha(linha) {}
    int Linha;
};
