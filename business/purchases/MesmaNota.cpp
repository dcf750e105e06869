#include "MesmaNota.h"

namespace {

// The stored or typed text, none counting as empty, without the blanks around it.
QString Aparado(const QString& texto) {
    return QStringLiteral("TRIM(COALESCE(%1, ''))").arg(texto);
}

QString Numero(const QString& texto) {
    const QString t = Aparado(texto);
    return QStringLiteral(
               "TRIM(LEADING '0' FROM IIF(%1 SIMILAR TO '[0-9]+(.[0-9]+)*', REPLACE(%1, '.', ''), %1))")
        .arg(t);
}

QString Serie(const QString& texto) {
    return QStringLiteral("TRIM(LEADING '0' FROM %1)").arg(Aparado(texto));
}

} // namespace

const QString& CondicaoMesmaNota() {
    static const QString condicao = [] {
        const QString nota = Numero(QStringLiteral("CAST(:IDNOTA AS VARCHAR(15))"));
        return QStringLiteral(
                   "(EMPRESA=:EMPRESA AND FORNECEDOR=:IDFORNECEDOR AND %1 <> '' AND %2 = %1 AND %3 = %4)")
            .arg(nota, Numero(QStringLiteral("NOTAFISCAL")), Serie(QStringLiteral("SERIE")),
                 Serie(QStringLiteral("CAST(:IDSERIE AS VARCHAR(5))")));
    }();
    return condicao;
}
