#pragma once

#include "nfe/issuing/danfe/NFeDAInutRL.h"

#include <QFont>

// The voiding printout on A4: title, the voided range with its body, environment, year, model and series,
// status, protocol and justification, and the print time and system line at the foot.
class TfrmNFeDAInutRLRetrato : public TfrmNFeDAInutRL {
public:
    using TfrmNFeDAInutRL::TfrmNFeDAInutRL;

    // The system line: Sistema, then " - " and the user; a fixed credit when both are empty.
    static QString LinhaSistema(const QString& sistema, const QString& usuario);

protected:
    void RLInutBeforePrint() override;

private:
    QFont Fonte(double pontos, bool negrito = false) const;
    void Celula(TBanda& b, double x, double y, double w, double h, const QString& titulo,
                const QString& valor, bool negrito = false);
};
