/*
 * Applies a shared defaults object to a lookup edit's settings: each member whose flag is set in
 * the bit set is copied, and the rest keep their values. With the full set that SetDefaults passes
 * by default, every member listed below is replaced.
 */
#include "EstSearchDialogDefaults.h"

void TEstSearchDialogDefaults::AplicarDefaults(const TEstSearchDialogDefaults& d,
                                               const TEstSearchDialogDefaultSet& q) {
    // Flags with no line below, such as ddQuoteChar, copy nothing.
    if (q[ddSearchStyle]) SearchStyle = d.SearchStyle;
    if (q[ddCriteriaCount]) CriteriaCount = d.CriteriaCount;
    if (q[ddMaxCriteria]) MaxCriteria = d.MaxCriteria;
    if (q[ddMax]) Max = d.Max;
    if (q[ddCaseFormatUpper]) CaseFormatUpper = d.CaseFormatUpper;
    if (q[ddCaseFormatLower]) CaseFormatLower = d.CaseFormatLower;
    if (q[ddRegistryPath]) RegistryPath = d.RegistryPath;
    if (q[ddDialogCaption]) DialogCaption = d.DialogCaption;
    if (q[ddDialogWidth]) DialogWidth = d.DialogWidth;
    if (q[ddDialogHeight]) DialogHeight = d.DialogHeight;
    if (q[ddStore]) Store = d.Store;
    if (q[ddTrueExpression]) TrueExpression = d.TrueExpression;
    if (q[ddStartOpen]) StartOpen = d.StartOpen;
    if (q[ddIgnoreEmptyValues]) IgnoreEmptyValues = d.IgnoreEmptyValues;
    if (q[ddShowPresets]) ShowPresets = d.ShowPresets;
    if (q[ddClearValueOnFieldChange]) ClearValueOnFieldChange = d.ClearValueOnFieldChange;
    if (q[ddShowPresetsCustomization]) ShowPresetsCustomization = d.ShowPresetsCustomization;
    if (q[ddShowHint]) ShowHint = d.ShowHint;
}
