/*
 * Declares the single set of dialog texts, the functions that turn comparisons and operators into
 * words or symbols, and the comparison choices each field type gets, all shared by the dialog and
 * the WHERE builder.
 */
#pragma once

#include "EstSearchDialogTypes.h"
#include "platform/db/FieldType.h"

#include <QList>
#include <QString>

// Every caption, hint and error text of the search dialog, in one place for the whole program.
struct TEstSearchDialogIntl {
    QString DialogCaption = QStringLiteral("Pesquisa");
    QString LabelField = QStringLiteral("Pesquisar no campo:");
    // In Qt captions & marks the following letter as the keyboard accelerator, so this label
    // answers to Alt+P, the operator label to Alt+R and the Ok button to Alt+O.
    QString LabelComparison = QStringLiteral("O&pção:");
    QString LabelValue = QStringLiteral("Procurar por:");
    QString LabelOperator = QStringLiteral("Ope&rador:");
    QString ButtonMore = QStringLiteral("Mais");
    QString ButtonLess = QStringLiteral("Menos");
    QString ButtonSearch = QStringLiteral("Pesquisa");
    QString ButtonOk = QStringLiteral("&Ok");
    QString ButtonCancel = QStringLiteral("Cancelar");
    QString ButtonSelect = QStringLiteral("Selecione");
    QString ButtonClose = QStringLiteral("Fechar");
    QString ButtonCustomize = QStringLiteral("Personalizar...");
    QString HintField = QStringLiteral("Selecionar campo para pesquisar por");
    QString HintComparison = QStringLiteral("Selecione a forma de comparar contendo valor");
    QString HintValue = QStringLiteral("Digite o que desejea pesquisar");
    QString HintOperator = QStringLiteral("Selecione a forma de combinar com outros critérios");
    QString HintMore = QStringLiteral("Adicione os critérios de pesquisa");
    QString HintLess = QStringLiteral("Remova os critérios de pesquisa");
    QString HintSearch = QStringLiteral("Pesquisa (pressione ENTER após digitar)");
    QString HintCustomize = QStringLiteral("Personalizar pesquisa pré-definida na lista de critérios");
    QString HintPreset = QStringLiteral("Selecione uma lista pré-definida");
    QString ErrorFormula = QStringLiteral("Forma de data/hora é inválida");
    // The WHERE builder raises ErrorDate, ErrorTime and ErrorDateTime, tagged with the criteria
    // line, when the value of a date, time or date-time field cannot be read.
    QString ErrorDate = QStringLiteral("Data inválida");
    QString ErrorTime = QStringLiteral("Hora inválida");
    QString ErrorDateTime = QStringLiteral("data/hora inválida");
    // Raised the same way for an integer, decimal or currency value that does not parse.
    QString ErrorNumber = QStringLiteral("Número inválido");
    // Filled through QString::arg: as the text reads, %1 takes the number of records found and %2
    // the limit.
    QString TooManyRecords =
        QStringLiteral("O número de registros %1 excedeu o limite maximo de %2. Use mais "
                       "critérios específico de pesquisa.");
    // SearchComparisonText returns the Comp texts for the word comparisons, so they name those
    // comparisons wherever its result is shown. The ordered comparisons are shown as SQL symbols
    // instead.
    QString CompContains = QStringLiteral("contenha");
    QString CompBeginsWith = QStringLiteral("inície com");
    QString CompNotBeginsWith = QStringLiteral("não inicia com");
    QString CompNotContains = QStringLiteral("não deve conter");
    QString CompEndsWith = QStringLiteral("termina com");
    QString CompNotEndsWith = QStringLiteral("não termina com");
    QString CompEmpty = QStringLiteral("está vazio");
    QString CompNotEmpty = QStringLiteral("não está vazio");
    QString CustomizeCaption = QStringLiteral("Customize");
    QString CustomizeStore = QStringLiteral("Store current search criteria");
    QString CustomizeRemove = QStringLiteral("Remove selected predefined search");
    QString CustomizeDescription = QStringLiteral("Description:");
    QString CustomizeShortcut = QStringLiteral("Shortcut key:");
    QString CustomizeCustomized = QStringLiteral("Customized:");
    QString ErrorDescriptionEmpty = QStringLiteral("Description must have a value");
    QString ErrorDescriptionInUse = QStringLiteral("Description is already in use");
    QString ErrorShortcutInUse = QStringLiteral("Shortcut is already in use");
};

// Always the same instance; the const reference leaves the texts read-only to callers.
const TEstSearchDialogIntl& SearchDialogIntl();

// Both functions throw the internal search error for a value outside their enum.
QString SearchComparisonText(TSearchComparison comparison);
QString SearchOperatorText(TSearchOperator op);
// The comparisons a field of that type offers, in ordinal order, and the one chosen by default.
QList<TSearchComparison> ComparisonsForFieldType(FieldType tipo);
// Text types get scBeginsWith; every other type, Blob and Unknown included, gets scEqual.
TSearchComparison DefaultComparisonForFieldType(FieldType tipo);
