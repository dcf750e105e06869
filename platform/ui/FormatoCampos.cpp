/*
 * Sets display and edit formats on each field of an open dataset, by its data type. Columns whose
 * names are in a fixed set are treated as money. FormatarDinheiro applies only the money mask.
 * Both functions do nothing on a closed dataset.
 */
#include "FormatoCampos.h"

#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"

#include <QSet>
#include <QStringList>

namespace {

// The columns that hold an amount of money (not a rate, a quantity or a unit price), by the names the
// database gives them.
bool CampoDinheiro(const QString& nome) {
    // Built once on first use as a function-local static. Names are compared upper-cased, so
    // "valor_pago" matches.
    static const QSet<QString> nomes = [] {
        const QStringList lista =
            QStringLiteral(
                "VALOR VALOR_PAGO VALOR_SALDO VALOR_VENDA VALOR_DIFERENCA DESCONTOVALOR "
                "DESPESAS_JUROSVALOR DESPESAS_MULTA DESPESAS_CARTORIO DESPESAS_BOLETO DESPESAS_OUTRAS "
                "DESPESAS_TOTAL VLR_CREDITO VLR_DEBITO SALDOINICIAL SALDOATUAL PARCELAMINIMA "
                "CREDITO_LIMITE CREDITO_UTILIZADO CREDITO_DISPONIVEL VALOR_SERVICOS SALARIO VLR_TOTAL "
                "VLR_PRODUTOS VLR_DESCONTO VALOR_PRODUTOS TOTAL_NF")
                .split(u' ');
        return QSet<QString>(lista.begin(), lista.end());
    }();
    return nomes.contains(nome.toUpper());
}

} // namespace

void FormatarCampos(Dataset& query) {
    if (!query.Active()) return;
    for (int i = 0; i < query.FieldCount(); ++i) {
        Field& campo = query.Fields(i);
        switch (campo.DataType()) {
        case FieldType::Integer:
            // The display groups thousands; the edit format "#" shows plain digits.
            campo.DisplayFormat = QStringLiteral("###,###");
            campo.EditFormat = QStringLiteral("#");
            break;
        case FieldType::Float:
        case FieldType::Currency:
            // Float and Currency columns named in the set take the shared money mask; any other
            // such column shows two decimals with grouping.
            campo.DisplayFormat =
                CampoDinheiro(campo.FieldName()) ? Formatos::MascaraDinheiro() : QStringLiteral("###,##0.00");
            campo.EditFormat = QStringLiteral("##0.00");
            break;
        case FieldType::Date:
            campo.DisplayFormat = QStringLiteral("dd/mm/yyyy");
            // The edit mask takes two-digit day and month and a four-digit year.
            campo.EditMask = QStringLiteral("99/99/9999");
            break;
        // Every other type keeps the formats it already had.
        default:
            break;
        }
    }
}

void FormatarDinheiro(Dataset& query) {
    if (!query.Active()) return;
    for (int i = 0; i < query.FieldCount(); ++i) {
        Field& campo = query.Fields(i);
        // Unlike FormatarCampos, this leaves decimals that are not money, and every other type,
        // untouched.
        if ((campo.DataType() == FieldType::Float || campo.DataType() == FieldType::Currency) &&
            CampoDinheiro(campo.FieldName()))
            campo.DisplayFormat = Formatos::MascaraDinheiro();
    }
}
