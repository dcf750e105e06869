/*
 * Tests the receivables, payables, purchases and billing report screens against the demo session
 * fixture. Each test builds a screen and drives its check boxes, code edits, radio groups and date
 * fields directly. It then reads back the filter struct, the report's listing text, the edit's
 * focus and selection, or the messages the test messenger recorded. Dia builds expected date texts
 * the way the screens' date fields show them.
 */
#include "business/reports/FrmRelCompras.h"
#include "business/reports/FrmRelCtaPagar.h"
#include "business/reports/FrmRelCtaReceber.h"
#include "business/reports/FrmRelFaturamento.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "business/tests/ListagemTeste.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

// Today plus `dias`, formatted as "dd/MM/yyyy"; for example, Dia(-90) is the receivables screen's
// default start date.
QString Dia(int dias) {
    return QDate::currentDate().addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
}

class TelasRelatorios : public TSessaoDemo {
protected:
    // Installed for the fixture's lifetime, so every message a screen shows lands in its Mensagens
    // list instead of a real dialog.
    TMensageiroTeste::Instalado duplo;
};

} // namespace

// The screens open with their default period and every "Todos" ticked; a code counts only once its box
// is cleared, and the inputs hold between runs.
TEST_F(TelasRelatorios, FiltrosDasTelasChegamAoRelatorio) {
    TFrmRelCtaReceber receber;
    EXPECT_EQ(receber.windowTitle(), QStringLiteral("Relatório de Contas a Receber"));
    EXPECT_EQ(receber.MskDataIni->text(), Dia(-90));
    EXPECT_EQ(receber.MskDataFim->text(), Dia(90));
    EXPECT_TRUE(receber.Cliente.Todos->isChecked());
    EXPECT_FALSE(receber.Cliente.Edit->isEnabled());
    EXPECT_EQ(receber.Cliente.Edit->Text(), QStringLiteral("0"));
    TFiltroReceber f = receber.Filtro();
    EXPECT_TRUE(f.Cliente.isEmpty());
    EXPECT_EQ(f.Tipo, TFiltroReceber::Extrato);

    receber.Cliente.Todos->setChecked(false);
    EXPECT_TRUE(receber.Cliente.Edit->isEnabled());
    receber.Cliente.Edit->SetText(QStringLiteral("3"));
    // Buttons are picked by their id in each group; after ids 2 and 5, the filter reads payment
    // order and the history report.
    receber.rAgrupar->button(2)->click();
    receber.RadioG->button(5)->click();
    EXPECT_EQ(receber.GrupoPeriodo->title(), QStringLiteral("Periodo de &Vencimentos"));
    f = receber.Filtro();
    EXPECT_EQ(f.Cliente, QStringLiteral("3"));
    EXPECT_EQ(f.Ordem, TFiltroReceber::Pagamento);
    EXPECT_EQ(f.Tipo, TFiltroReceber::Historico);
    // Reading the filter a second time shows that building it leaves the inputs as they were.
    EXPECT_EQ(receber.Filtro().Cliente, QStringLiteral("3"));

    TFrmRelCtaPagar pagar;
    EXPECT_EQ(pagar.Filtro().DataIni, QDate::currentDate().addDays(-90));
    pagar.RadioG->button(4)->click();
    // Id 4 in the payables group picks the supplier-history report, which is checked through the
    // listing's text.
    EXPECT_TRUE(TextoListagem(*pagar.CriarRelatorio()).contains(QStringLiteral("Histórico de Fornecedores")));

    TFrmRelCompras compras;
    EXPECT_EQ(compras.MskDataIni->text(), Dia(-30));
    EXPECT_EQ(compras.MskDataFim->text(), Dia(0));
    EXPECT_TRUE(TextoListagem(*compras.CriarRelatorio()).contains(QStringLiteral("4512")));
}

// Clearing "Todos" gives the code edit the focus with its text selected; ticking it again puts back the
// code the screen starts with.
TEST_F(TelasRelatorios, TodosMarcadoVoltaOCodigoEDesmarcadoSelecionaOTexto) {
    TFrmRelCtaReceber receber;
    receber.show();
    // The window is shown and made active first, because focus assertions fail on a hidden or
    // inactive window.
    QApplication::setActiveWindow(&receber);
    receber.Cliente.Todos->setChecked(false);
    EXPECT_TRUE(receber.Cliente.Edit->isEnabled());
    EXPECT_TRUE(receber.Cliente.Edit->Editor()->hasFocus());
    EXPECT_EQ(receber.Cliente.Edit->Editor()->selectedText(), QStringLiteral("0"));
    receber.Cliente.Edit->SetText(QStringLiteral("3"));
    receber.Cliente.Todos->setChecked(true);
    EXPECT_FALSE(receber.Cliente.Edit->isEnabled());
    EXPECT_EQ(receber.Cliente.Edit->Text(), QStringLiteral("0"));
    receber.Cliente.Todos->setChecked(false);
    EXPECT_EQ(receber.Cliente.Edit->Editor()->selectedText(), QStringLiteral("0"));

    TFrmRelFaturamento faturamento;
    faturamento.Produto.Todos->setChecked(false);
    faturamento.Produto.Edit->SetText(QStringLiteral("12"));
    faturamento.Produto.Todos->setChecked(true);
    EXPECT_EQ(faturamento.Produto.Edit->Text(), QString()); // this one starts empty
}

// An unreadable date or a bad code is shown and no report runs.
TEST_F(TelasRelatorios, DataOuCodigoInvalidoSaoMostrados) {
    TFrmRelCtaPagar pagar;
    // There is no 31 February, so the first print must stop with a message naming that text.
    pagar.MskDataIni->setText(QStringLiteral("31/02/2026"));
    pagar.Btn_ImprimirClick();
    pagar.MskDataIni->setText(Dia(0));
    pagar.Fornecedor.Todos->setChecked(false);
    // This code holds spaces and SQL words, so it must be refused as an invalid code.
    pagar.Fornecedor.Edit->SetText(QStringLiteral("5 OR 1=1"));
    pagar.Btn_ImprimirClick();
    // ASSERT stops the test here if the count is wrong, so the indexed reads below stay within the
    // list.
    ASSERT_EQ(duplo->Mensagens.size(), 2);
    EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QStringLiteral("31/02/2026")))
        << duplo->Mensagens[0].texto.toStdString();
    EXPECT_TRUE(duplo->Mensagens[1].texto.contains(QStringLiteral("Código inválido em Fornecedor")))
        << duplo->Mensagens[1].texto.toStdString();
}

// The cash-account look-up finds the session company's accounts.
TEST_F(TelasRelatorios, ContaCaixaDaEmpresaDaSessao) {
    Con().ExecSQL(
        QStringLiteral("INSERT INTO CAD_CONTAS (CODIGO, EMPRESA, NOME) VALUES (901, 2, 'CAIXA FILIAL')"));
    // The session company is set after the insert and before the screen is built, so the look-up
    // searches company 2.
    GSistema->SetEmpresa(2);
    TFrmRelCtaReceber receber;
    receber.ContaCaixa.Todos->setChecked(false);
    receber.ContaCaixa.Edit->SetText(QStringLiteral("901"));
    QStringList nomes;
    // findChildren returns every edit with that object name, so the test looks for the account
    // name among all of them.
    for (auto* e : receber.findChildren<QLineEdit*>(QStringLiteral("edtNomeCODIGO")))
        nomes << e->text();
    EXPECT_TRUE(nomes.contains(QStringLiteral("CAIXA FILIAL"))) << nomes.join(QLatin1Char('|')).toStdString();
}
