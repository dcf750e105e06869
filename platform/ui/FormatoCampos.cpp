#include "FormatoCampos.h"

#include "platform/db/Dataset.h"

void FormatarCampos(Dataset& query) {
    if (!query.Active()) return;
    for (int i = 0; i < query.FieldCount(); ++i) {
        Field& campo = query.Fields(i);
        switch (campo.DataType()) {
        case FieldType::Integer:
            campo.DisplayFormat = QStringLiteral("###,###");
            campo.EditFormat = QStringLiteral("#");
            break;
        case FieldType::Float:
        case FieldType::Currency:
            campo.DisplayFormat = QStringLiteral("###,##0.00");
            campo.EditFormat = QStringLiteral("##0.00");
            break;
        case FieldType::Date:
            campo.DisplayFormat = QStringLiteral("dd/mm/yyyy");
            campo.EditMask = QStringLiteral("99/99/9999");
            break;
        default:
            break;
        }
    }
}
