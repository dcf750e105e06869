#pragma once

#include "platform/core/ErroDetalhado.h"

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
class EEstSearchDialogException : public EVeloraErroDetalhado {
public:
    explicit EEstSearchDialogException(const QString& mensagem, int linha = -1)
        : EVeloraErroDetalhado(mensagem, {}), Linha(linha) {}
    // A fault of the screen's set-up (a field or a query it did not give): the user reads that the search
    // failed, the exception log keeps the technical text.
    static EEstSearchDialogException Interno(const QString& tecnico) {
        return EEstSearchDialogException(
            QStringLiteral("A pesquisa não pôde ser concluída por um erro interno do sistema. Os detalhes "
                           "foram gravados no log de exceções."),
            tecnico);
    }
    int Linha;

private:
    EEstSearchDialogException(const QString& mensagem, const QString& detalhe)
        : EVeloraErroDetalhado(mensagem, detalhe), Linha(-1) {}
};
