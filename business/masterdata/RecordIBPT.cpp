/*
 * Reads the tax-transparency rates of an NCM and EX TIPI from CAD_IBPT into TIBPT, choosing the
 * federal rate by the product's origin.
 */
#include "RecordIBPT.h"

#include "business/Rotinas.h"
#include "platform/db/Dataset.h"

namespace {
// Blanks and non-printing characters around a code.
QString Limpo(const QString& texto) {
    // Cuts every character at or below code 32 (space and control characters) from both ends;
    // characters inside the text stay.
    qsizetype i = 0, f = texto.size();
    while (i < f && texto.at(i).unicode() <= 32)
        ++i;
    while (f > i && texto.at(f - 1).unicode() <= 32)
        --f;
    return texto.mid(i, f - i);
}
} // namespace

void TIBPT::GetIBPT(const QString& aNCM, const QString& aExTipi, int aOrigem) {
    auto q = CriarQuery();
    q->SetSQL(
        QStringLiteral("SELECT * FROM CAD_IBPT WHERE CAD_IBPT.ID = :NCM AND CAD_IBPT.EXTIPI = :EXTIPI"));
    q->ParamByName(QStringLiteral("NCM")).SetAsString(aNCM);
    q->ParamByName(QStringLiteral("EXTIPI")).SetAsString(aExTipi);
    q->Open();
    // The record is cleared only after a row is found, so a miss keeps the earlier values.
    if (!q->IsEmpty()) {
        Limpar();
        NCM = Limpo(q->FieldByName(QStringLiteral("ID")).AsString());
        EXTIPI = Limpo(q->FieldByName(QStringLiteral("EXTIPI")).AsString());
        AliquotaEstadual = q->FieldByName(QStringLiteral("ALIQ_ESTADUAL")).AsCurrency();
        AliquotaMunicipal = q->FieldByName(QStringLiteral("ALIQ_MUNICIPAL")).AsCurrency();
        // Origins 0, 3, 4 and 5 read ALIQ_NACIONAL. Any other, such as 1 or 2, reads
        // ALIQ_IMPORTADO.
        const bool nacional = aOrigem == 0 || aOrigem == 3 || aOrigem == 4 || aOrigem == 5;
        ALiquotaFederal =
            q->FieldByName(nacional ? QStringLiteral("ALIQ_NACIONAL") : QStringLiteral("ALIQ_IMPORTADO"))
                .AsCurrency();
    }
    LiberarQuery(q);
}
