/*
 * Two report filter forms. The cash-movement form lets the user run only the closing report. The
 * cash-flow form starts its period on the first day of the current month. Each CriarRelatorio
 * passes the form's dates to the matching report builder.
 */
#include "FrmRelCaixa.h"

#include "RelatoriosCaixa.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>

namespace {
// These values serve as the button ids of RadioG, in the order of the labels given to Opcoes.
enum { Caixa, DiarioAnalitico, Fechamento };
}

TFrmRelMovCaixa::TFrmRelMovCaixa(QWidget* dono)
    : TFrmRelatorioFiltro(dono, QStringLiteral("Relatório de Movimento de Caixa"),
                          QStringLiteral("FrmRelMovCaixa")) {
    Periodo(QStringLiteral("Data de Fechamento do Caixa"), 0, 0);
    RadioG = Opcoes(QStringLiteral("&Tipo de Relatório"),
                    {QStringLiteral("Caixa"), QStringLiteral("Diario do Caixa (Analítico)"),
                     QStringLiteral("Fechamento de Caixa")},
                    QStringLiteral("RadioG"));
    // Fechamento is checked and the other two buttons are disabled, so in use CriarRelatorio
    // always reaches its default branch.
    RadioG->button(Fechamento)->setChecked(true);
    RadioG->button(Caixa)->setEnabled(false);
    RadioG->button(DiarioAnalitico)->setEnabled(false);
}

std::unique_ptr<TRelatorioListagem> TFrmRelMovCaixa::CriarRelatorio() {
    // The two banded kinds, with the previous balance and every account (their choices are not offered).
    switch (RadioG->checkedId()) {
    case Caixa:
        return CriarRelatorioCaixa(TTipoCaixa::Resumo, DataIni(), DataFim(), true, QString());
    case DiarioAnalitico:
        return CriarRelatorioCaixa(TTipoCaixa::DiarioAnalitico, DataIni(), DataFim(), true, QString());
    // Any other id, Fechamento included, builds the closing report for the chosen dates.
    default:
        return CriarRelatorioFechamentoCaixa(DataIni(), DataFim());
    }
}

TFrmRelFluxoCaixa::TFrmRelFluxoCaixa(QWidget* dono)
    : TFrmRelatorioFiltro(dono, QStringLiteral("Relatório Financeiro"), QStringLiteral("FrmRelFluxoCaixa")) {
    Periodo(QStringLiteral("Periodo (Movimento)"), 0, 30);
    // From the first day of the current month: a fixed past date would grow the report day by day.
    const QDate hoje = QDate::currentDate();
    MskDataIni->setText(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
}

std::unique_ptr<TRelatorioListagem> TFrmRelFluxoCaixa::CriarRelatorio() {
    return CriarRelatorioFluxoCaixa(DataIni(), DataFim());
}
