#pragma once

#include "platform/core/Currency.h"

#include <QString>

// Tax-transparency rates of an NCM code.
struct TIBPT {
    QString NCM;
    QString EXTIPI;
    Currency ALiquotaFederal;
    Currency AliquotaEstadual;
    Currency AliquotaMunicipal;

    void Limpar() { *this = TIBPT(); }
    // The rates of the NCM and EX TIPI; the federal one is the national rate for national origins (0, 3,
    // 4, 5) and the imported rate for any other. Left as it was when the code has no row.
    void GetIBPT(const QString& aNCM, const QString& aExTipi, int aOrigem);
};
