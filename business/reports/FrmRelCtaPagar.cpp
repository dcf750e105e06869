/*
 * Builds the accounts-payable report screen: kind of report, supplier, due-date period, a grouping
 * choice and the cash and bank account filters. Filtro reads them at call time and CriarRelatorio
 * passes them to the payables report.
 */
#include "FrmRelCtaPagar.h"

#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QButtonGroup>
#include <QGroupBox>

TFrmRelCtaPagar::TFrmRelCtaPagar(QWidget* dono)
    : TFrmRelatorioFiltro(dono, QStringLiteral("Relatório de Contas a Pagar"),
                          QStringLiteral("FrmRelCtaPagar")) {
    RadioG = Opcoes(QStringLiteral("&Tipo de Relatório"),
                    {QStringLiteral("&Extrato de Contas a Pagar"), QStringLiteral("Contas a &Pagar"),
                     QStringLiteral("&Contas Atrasadas"), QStringLiteral("Contas &Quitadas"),
                     QStringLiteral("Histórico de &Fornecedores")},
                    QStringLiteral("RadioG"));
    // Neither the supplier lookup nor the search restricts TIPO on this screen.
    Fornecedor = Codigo(
        QStringLiteral("Seleção de &Fornecedor"), QStringLiteral("Todos"), QStringLiteral("Fornecedor"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"), QStringLiteral("NOME"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE %WHERE%"), QString());
    Periodo(QStringLiteral("Período de &Vencimentos"), 90, 90);
    // The grouping of each kind is fixed; the choice is shown as the screen always had it.
    rAgrupar =
        Opcoes(QStringLiteral("Agrupar por:"), {QStringLiteral("Vencimento"), QStringLiteral("Fornecedor")},
               QStringLiteral("rAgrupar"));
    ContaCaixa = ContaCaixaDaEmpresa(QStringLiteral("0"));
    ContaBancaria =
        Codigo(QStringLiteral("Conta Corrente [debitada nas baixas]"), QStringLiteral("Todas"),
               QStringLiteral("Creditar em Conta Corrente"),
               QStringLiteral("SELECT DADOS_CONTA FROM VIEW_CONTA_CORRENTE_DADOS WHERE CODIGO=:CODIGO"),
               QStringLiteral("DADOS_CONTA"),
               QStringLiteral("SELECT * FROM VIEW_CONTA_CORRENTE_DADOS WHERE %WHERE%"), QString());
    // Every id clicked sets this same title; the constructor's title has an accent that this one
    // lacks, so the text changes on the first click.
    connect(RadioG, &QButtonGroup::idClicked, this,
            [this] { GrupoPeriodo->setTitle(QStringLiteral("Periodo de &Vencimentos")); });
}

// rAgrupar is not read here; a group with nothing checked gives -1 for Tipo.
TFiltroPagar TFrmRelCtaPagar::Filtro() const {
    TFiltroPagar f;
    f.DataIni = DataIni();
    f.DataFim = DataFim();
    f.Fornecedor = Fornecedor.Codigo();
    f.ContaCaixa = ContaCaixa.Codigo();
    f.ContaCorrente = ContaBancaria.Codigo();
    f.Tipo = RadioG->checkedId();
    return f;
}

std::unique_ptr<TRelatorioListagem> TFrmRelCtaPagar::CriarRelatorio() {
    return CriarRelatorioPagar(Filtro());
}
