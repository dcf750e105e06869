#pragma once

#include "EstSearchDialogField.h"
#include "EstSearchPreset.h"

#include "platform/db/Params.h"

#include <QString>

#include <bitset>
#include <functional>

class QComboBox;
class QLineEdit;

// The settings that a shared defaults object may give every lookup edit. The compare-format members
// stay in the enumeration (its ordinals are stored) but set nothing: values are bound, not formatted.
enum TEstSearchDialogDefault {
    ddSearchStyle,
    ddCriteriaCount,
    ddMaxCriteria,
    ddMax,
    ddCaseFormatUpper,
    ddCaseFormatLower,
    ddRegistryPath,
    ddDialogCaption,
    ddDialogWidth,
    ddDialogHeight,
    ddStore,
    ddCompareFormatDate,
    ddCompareFormatTime,
    ddCompareFormatDateTime,
    ddQuotedDateTime,
    ddQuoteChar,
    ddDecimalChar,
    ddTrueExpression,
    ddStartOpen,
    ddIgnoreEmptyValues,
    ddShowPresets,
    ddClearValueOnFieldChange,
    ddShowPresetsCustomization,
    ddShowHint
};
using TEstSearchDialogDefaultSet = std::bitset<ddShowHint + 1>;

struct TEstSearchDialogDefaults {
    TSearchStyle SearchStyle = ssModal;
    int CriteriaCount = 1;   // lines shown at start
    int MaxCriteria = 1;     // most lines
    int Max = 0;             // record limit of a search, 0: none
    QString CaseFormatUpper; // wraps a column for case-insensitive comparison ("UPPER(%s)")
    QString CaseFormatLower;
    QString RegistryPath;
    QString DialogCaption = QStringLiteral("Pesquisa");
    int DialogWidth = 0;
    int DialogHeight = 0;
    TEstSearchDialogStore Store = dsFields;
    QString TrueExpression = QStringLiteral("1=1");
    bool StartOpen = false;
    bool IgnoreEmptyValues = true;
    bool ShowPresets = true;
    bool ClearValueOnFieldChange = true;
    bool ShowPresetsCustomization = false;
    bool ShowHint = false;

    // Copies the members named in the set from the defaults.
    void AplicarDefaults(const TEstSearchDialogDefaults& defaults, const TEstSearchDialogDefaultSet& quais);
};

enum THelpType { htKeyword, htContext };

// One criteria line as the dialog hands it to OnInitControls, after the line was made or its field or
// comparison changed: the chosen field (null for none), the comparison (-1 for none) and the widgets.
struct TEstSearchInitControls {
    const TEstSearchDialogField* Field = nullptr;
    QComboBox* FieldList = nullptr;
    int Comparison = -1;
    QComboBox* ComparisonList = nullptr;
    QLineEdit* Value = nullptr;
    bool OperatorVisible = false;
    QComboBox* OperatorList = nullptr;
};

// Everything the search dialog takes over from its lookup edit.
struct TEstSearchDialogSettings : TEstSearchDialogDefaults {
    QString SearchQuery; // with the placeholder "%WHERE%"
    QString CountQuery;
    int StoreVersion = 0; // stored data of another version is ignored
    TEstSearchDialogFieldList SearchDialogFieldList;
    TEstSearchPresetList SearchPresetList;
    QString AdditionalWhere; // fixed SQL of the screen, always joined to the criteria
    // Values both queries bind besides the criteria (the session's :EMPRESA of a company-bound view).
    Params SearchParams;
    int StartPreset = -1;
    // Help of the dialog, handed over as set.
    int HelpContext = 0;
    QString HelpKeyWord;
    THelpType HelpType = htContext;
    std::function<void(const TEstSearchInitControls&)> OnInitControls;
};
