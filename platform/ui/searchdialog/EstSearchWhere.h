#pragma once

#include "EstSearchDialogField.h"
#include "platform/db/Params.h"

#include <QList>
#include <QString>

#include <optional>

// One criteria line as the dialog shows it.
struct TEstSearchLine {
    const TEstSearchDialogField* Field = nullptr;
    std::optional<TSearchComparison> Comparison;
    QString Value;
    std::optional<TSearchOperator> Operator; // joins the next line
};

// The WHERE text of a search and the values it binds. The text holds only the fields' own WHERE
// expressions, fixed SQL and placeholders; every typed value travels as a parameter of its type.
struct TEstSearchWhere {
    QString Texto;
    Params Parametros;

    // The query with its first "%WHERE%" (any letter case) replaced by the text, or by the true expression
    // when there is no condition.
    QString AplicarEm(const QString& consulta, const QString& trueExpression) const;
};

struct TEstSearchWhereOptions {
    bool IgnoreEmptyValues = true;
    QString CaseFormatUpper; // wraps the field expression for upper-case comparison ("UPPER(%s)")
    QString CaseFormatLower;
    QString AdditionalWhere;
};

// Builds the WHERE text of the lines. A value that cannot be read for its field's type raises
// EEstSearchDialogException ("Data inválida", "Número inválido"...) naming the line. Date formulas count
// from `agora`; without it, from the clock.
TEstSearchWhere MontarWhere(const QList<TEstSearchLine>& linhas, const TEstSearchWhereOptions& opcoes,
                            const QDateTime& agora = {});
