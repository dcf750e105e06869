/*
 * Drives the simple registration screens for banks, activities, payment forms and CFOP through
 * their own widgets inside a demo session, and checks both what each screen shows and what reaches
 * the database. Each test builds a screen with TFrmCrudSimples::Criar, presses the button frame's
 * add, save, edit and cancel buttons, and reads the stored rows back with direct queries on the
 * session connection. The fixture installs a message double. It records every text the screens
 * show and hands out queued yes/no answers, so validation messages and confirmations are asserted
 * without a person answering dialogs.
 */
#include "app/Global.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "app/cadastros/FrmAtividades.h"
#include "app/cadastros/FrmBancos.h"
#include "app/cadastros/FrmCFOP.h"
#include "app/cadastros/FrmFormaPagto.h"
#include "platform/db/Dataset.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/app/DigitacaoTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

class Cadastros : public TSessaoDemo {
protected:
    // The base demo session must be set up before GSistema is used; company 1 is then the company
    // every test in this file works on.
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
    }
    // Short alias so the tests call the shared typing helper from test support by a local name.
    static void Digitar(QLineEdit* edit, const QString& texto) { DigitarTexto(edit, texto); }
    // Gives the text of the most recent recorded message, or an empty string when nothing was
    // shown, so a comparison never reads from an empty list.
    QString Ultima() const { return duplo->Mensagens.isEmpty() ? QString() : duplo->Mensagens.last().texto; }
    // Runs the query on the session connection and keeps only the first column of each row, in the
    // order the rows come back; any other selected columns are ignored.
    QVariantList Coluna(const QString& sql, const Params& p = {}) {
        QVariantList r;
        for (const auto& l : Con().Query(sql, p).Linhas)
            r << l[0];
        return r;
    }
    // Reads the display text of one column for every model row. This includes the trailing empty
    // row some grids keep for typing, which shows up as a final empty string (see the payment-term
    // grids below).
    static QStringList Grade(TDBGrade* grade, int coluna = 0) {
        QStringList r;
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            r << grade->model()->index(i, coluna).data().toString();
        return r;
    }
    // Message double for the whole test: Mensagens collects every shown message in order, and
    // Respostas supplies the answers to questions, one per question asked.
    TMensageiroTeste::Instalado duplo;
};

TEST_F(Cadastros, BancoSemNumeroERecusadoE341Grava) {
    // A company starting from no banks at all.
    banco->Executar(
        {QStringLiteral("DELETE FROM FIN_CONTA_CORRENTE"), QStringLiteral("DELETE FROM CAD_BANCOS")});
    // The screen is owned by the unique_ptr, so it is destroyed at the end of each test.
    std::unique_ptr<TFrmBancos> tela(TFrmCrudSimples::Criar<TFrmBancos>());
    tela->show();
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Cadastro de Bancos"));
    // No bank yet: a double click on the grid stays there.
    tela->cxGridDadosDblClick();
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tabPrincipal);

    // Adding switches to the detail tab and starts the status radio group on its first button.
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tabDetalhe);
    EXPECT_TRUE(tela->rgStatus->Botao(0)->isChecked()); // "Ativado"
    Digitar(tela->EditNome, QStringLiteral("itau"));
    // The name edit upper-cases what is typed: "itau" shows as "ITAU".
    EXPECT_EQ(tela->EditNome->text(), QStringLiteral("ITAU"));
    // An empty number and "0" are both refused. Messages are cleared before each attempt so Ultima
    // reports this attempt only. The dataset stays inserting and Save stays enabled so the user
    // can correct the field.
    for (const char* numero : {"", "0"}) {
        Digitar(tela->EditCodigo, QString::fromLatin1(numero));
        duplo->Mensagens.clear();
        tela->FrmFrameBotoes1->SpbSalvar->click();
        EXPECT_EQ(Ultima(), QStringLiteral("Necessário informar o Nº do Banco.")) << numero;
        EXPECT_EQ(tela->dbTabela->State(), DatasetState::Insert) << numero;
        EXPECT_TRUE(tela->FrmFrameBotoes1->SpbSalvar->isEnabled());
    }
    // Neither refused save wrote a row; the table was emptied at the start, so the count must
    // still be zero.
    EXPECT_EQ(Con().QueryValue(QStringLiteral("SELECT COUNT(*) FROM CAD_BANCOS")).toInt(), 0);

    Digitar(tela->EditCodigo, QStringLiteral("341"));
    duplo->Mensagens.clear();
    tela->FrmFrameBotoes1->SpbSalvar->click();
    // A successful save shows nothing; if a message does appear, the stream prints it in the
    // failure.
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << Ultima().toStdString();
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tabPrincipal);
    // One concatenated value checks the code, the upper-cased name and the default status
    // together: 341, ITAU and S give "341 ITAU S".
    EXPECT_EQ(Coluna(QStringLiteral("SELECT CODIGO || ' ' || NOME || ' ' || STATUS FROM CAD_BANCOS")),
              QVariantList{QStringLiteral("341 ITAU S")});
    EXPECT_EQ(Grade(tela->cxGridDados), QStringList{QStringLiteral("341")});
    // Column 2 of the grid shows the status as a check box, and S shows as checked.
    EXPECT_EQ(tela->cxGridDados->model()->index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // The help text arrives through the message double; only its ending is asserted, so any prefix
    // is allowed.
    tela->btnAjuda->click();
    EXPECT_TRUE(Ultima().endsWith(QStringLiteral(" Nº do Banco se refere a identificação do banco. \r\n\r\n"
                                                 "Exemplos: \r\n001 - BANCO DO BRASIL  \r\n341 - ITAU   \r\n"
                                                 "e assim por diante...  ")));
}

TEST_F(Cadastros, NomeSoDeBrancosAvisaENaoGrava) {
    std::unique_ptr<TFrmAtividades> tela(TFrmCrudSimples::Criar<TFrmAtividades>());
    tela->show();
    // When the screen opens, the grid shows exactly as many rows as the table holds.
    const int antes = Con().QueryValue(QStringLiteral("SELECT COUNT(*) FROM CAD_ATIVIDADES")).toInt();
    EXPECT_EQ(tela->cxGridDados->model()->rowCount(), antes);
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    // Three spaces count as an empty name, so the required-field message appears and the row is
    // not posted.
    Digitar(tela->EditNome, QStringLiteral("   "));
    tela->FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_EQ(Ultima(), QStringLiteral("Campo \"Nome:\" é obrigatório."));
    EXPECT_EQ(tela->dbTabela->State(), DatasetState::Insert);
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tabDetalhe);

    // Closing with what was typed unsaved asks first; "Não" keeps the screen and the typing.
    Digitar(tela->EditNome, QStringLiteral("Serviços"));
    // A single false answer says "no" to the unsaved-changes question, so close() returns false
    // and the screen keeps the insert.
    duplo->Respostas = {false};
    EXPECT_FALSE(tela->close());
    EXPECT_EQ(Ultima(), QStringLiteral("Há alterações não gravadas. Deseja sair sem gravar?"));
    EXPECT_EQ(tela->dbTabela->State(), DatasetState::Insert);
    EXPECT_EQ(tela->EditNome->text(), QStringLiteral("SERVIÇOS"));

    // Typing a real name then saves, with the generated code; editing an existing row needs no button.
    Digitar(tela->EditNome, QStringLiteral("Indústria"));
    tela->FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral("SELECT COUNT(*) FROM CAD_ATIVIDADES WHERE NOME='INDÚSTRIA'"))
                  .toInt(),
              1);
    EXPECT_FALSE(tela->EditCodigo->text().isEmpty());
    // Selecting the first grid row and double-clicking opens it on the detail tab.
    tela->cxGridDados->setCurrentIndex(tela->cxGridDados->model()->index(0, 0));
    tela->cxGridDadosDblClick();
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tabDetalhe);
    tela->rgStatus->Botao(1)->click();
    EXPECT_EQ(tela->dbTabela->State(), DatasetState::Edit); // the data source edits by itself
    EXPECT_TRUE(tela->FrmFrameBotoes1->SpbSalvar->isEnabled());
    tela->FrmFrameBotoes1->SpbSalvar->click();
    // The row is found again by the code the dataset holds; the second status button stores N.
    EXPECT_EQ(Con()
                  .QueryValue(
                      QStringLiteral("SELECT STATUS FROM CAD_ATIVIDADES WHERE CODIGO=:C"),
                      {{QStringLiteral("C"), tela->dbTabela->FieldByName(QStringLiteral("CODIGO")).Value()}})
                  .toString(),
              QStringLiteral("N"));
}

// Covers a record the search finds but the screen's own table does not hold: the screen keeps its
// position, while the search edit still reports the chosen code.
TEST_F(Cadastros, ProcurarVaiAoRegistroEscolhidoQuandoEleEstaNaTabela) {
    // User-scope QSettings paths point at a temporary folder, so settings written while searching
    // do not mix with the real user ones.
    QTemporaryDir pastaConfig;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pastaConfig.path());
    std::unique_ptr<TFrmAtividades> tela(TFrmCrudSimples::Criar<TFrmAtividades>());
    tela->show();
    // Written by another seat after the screen opened: the search finds it, the screen's table does not.
    banco->Executar(
        {QStringLiteral("INSERT INTO CAD_ATIVIDADES (CODIGO, NOME) VALUES (50, 'VAREJO DE RUA')")});
    // A zero-delay timer is queued before Procurar is clicked. The click opens a modal dialog, and
    // the timer fires inside that dialog's event loop. It fills the first criteria row (field
    // NOME:, comparison contains, the given text), searches and confirms. After the dialog closes,
    // the lambda returns the CODIGO at the screen's current record.
    auto procurar = [&](const QString& nome) {
        QTimer::singleShot(0, [nome] {
            auto* d = qobject_cast<TFrmEstSearchDialog*>(QApplication::activeModalWidget());
            // If no modal search dialog is active when the timer fires, nothing is filled in and
            // the click's result is returned as is.
            if (!d) return;
            QComboBox* campo = d->FLinhas[0].cbxField;
            campo->setCurrentIndex(campo->findText(QStringLiteral("NOME:")));
            // setCurrentIndex does not emit activated, so the signal is emitted by hand for the
            // dialog to react as it would to a user's choice.
            emit campo->activated(campo->currentIndex());
            QComboBox* comparacao = d->FLinhas[0].cbxComparison;
            comparacao->setCurrentIndex(comparacao->findData(int(scContains)));
            emit comparacao->activated(comparacao->currentIndex());
            d->FLinhas[0].edtValue->setText(nome);
            d->Pesquisar();
            d->Ok();
            if (d->isVisible()) d->reject(); // never leaves the test waiting
        });
        tela->FrmFrameBotoes1->SpbProcurar->click();
        return tela->dbTabela->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    };
    // The screen opens on the record with code 1.
    EXPECT_EQ(tela->dbTabela->FieldByName(QStringLiteral("CODIGO")).AsInteger(), 1);
    // "varejista" matches a row the screen holds, so the screen moves to code 2.
    EXPECT_EQ(procurar(QStringLiteral("varejista")), 2);
    // "de rua" matches only row 50, inserted after the screen opened, so the current record stays
    // at 2.
    EXPECT_EQ(procurar(QStringLiteral("de rua")), 2);
    // The search edit still carries the chosen row's code, 50, even though the screen could not
    // move to it.
    EXPECT_EQ(tela->dbEditPesquisar->ResultFieldAsInteger(QStringLiteral("CODIGO")), 50);
    // Choosing a record outside the screen's table produces no message.
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << Ultima().toStdString();
}

TEST_F(Cadastros, FormaDePagamentoNovaEPrazosEmOrdem) {
    std::unique_ptr<TFrmFormaPagto> tela(TFrmCrudSimples::Criar<TFrmFormaPagto>());
    tela->show();
    // An existing form lists its terms in ascending days.
    ASSERT_TRUE(tela->dbTabela->Locate(QStringLiteral("CODIGO"), 2));
    EXPECT_EQ(Grade(tela->dbGridPrazos),
              (QStringList{QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("90"), QString()}));

    tela->FrmFrameBotoes1->SpbAdicionar->click();
    // A new form starts with the first rounding button, the first status button and ARRED_SN at N,
    // and it offers 13 payment types.
    EXPECT_TRUE(tela->rgArredondar->Botao(0)->isChecked()); // "Primeira Parcela"
    EXPECT_EQ(tela->rgArredondar->Botao(0)->text(), QStringLiteral("Primeira Parcela"));
    EXPECT_TRUE(tela->rgStatus->Botao(0)->isChecked());
    EXPECT_EQ(tela->dbTabela->FieldByName(QStringLiteral("ARRED_SN")).AsString(), QStringLiteral("N"));
    EXPECT_EQ(tela->rgTipoPagamento->Count(), 13);
    EXPECT_EQ(Grade(tela->dbGridPrazos), QStringList{QString()}); // only the row to type a term in

    // A term typed before the form has a name is refused by the form's own rule.
    TModeloGrade* prazos = tela->dbGridPrazos->Modelo();
    EXPECT_FALSE(prazos->setData(prazos->index(0, 0), 60));
    EXPECT_EQ(Ultima(), QStringLiteral("Campo \"Nome:\" é obrigatório."));
    // The refused term wrote nothing: the terms table still holds the demo data's 7 rows.
    EXPECT_EQ(Con().QueryValue(QStringLiteral("SELECT COUNT(*) FROM CAD_FORMAPAGTODIAS")).toInt(), 7);

    Digitar(tela->EditNome, QStringLiteral("boleto 3x"));
    // Payment type button 10 is stored as FPBOLETOBANCARIO, and the discount typed as "2,5" is
    // stored as 2.50, as the query below checks.
    tela->rgTipoPagamento->Botao(10)->click();
    Digitar(tela->EditDesconto, QStringLiteral("2,5"));
    // The first term stores the form first, then the term under the form's new code; a term is written
    // when its row is left.
    for (int dias : {60, 30, 90}) {
        EXPECT_TRUE(prazos->setData(prazos->index(prazos->rowCount() - 1, 0), dias)) << dias;
        EXPECT_TRUE(prazos->GravarLinha()) << dias;
    }
    // The form received its code when the first term stored it; a null code would mean the form
    // was never posted.
    const QVariant codigo = tela->dbTabela->FieldByName(QStringLiteral("CODIGO")).Value();
    ASSERT_FALSE(codigo.isNull());
    // One concatenated value checks the upper-cased name, status S, rounding P from the first
    // button, ARRED_SN N, the payment type and the discount cast to two decimals.
    EXPECT_EQ(Coluna(QStringLiteral(
                         "SELECT NOME || '/' || STATUS || '/' || ARREDONDAR || '/' || ARRED_SN || '/' || "
                         "TIPO_PAGAMENTO || '/' || CAST(DESCONTO AS NUMERIC(18,2)) "
                         "FROM CAD_FORMAPAGTO WHERE CODIGO=:C"),
                     {{QStringLiteral("C"), codigo}}),
              QVariantList{QStringLiteral("BOLETO 3X/S/P/N/FPBOLETOBANCARIO/2.50")});
    EXPECT_EQ(Coluna(QStringLiteral("SELECT DIAS FROM CAD_FORMAPAGTODIAS WHERE CODIGO=:C ORDER BY ID"),
                     {{QStringLiteral("C"), codigo}}),
              (QVariantList{60, 30, 90}));
    EXPECT_EQ(Grade(tela->dbGridPrazos),
              (QStringList{QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("90"), QString()}));

    // A term changed in place moves to its order; the save returns to the grid.
    EXPECT_TRUE(prazos->setData(prazos->index(0, 0), 120));
    EXPECT_TRUE(prazos->GravarLinha());
    EXPECT_EQ(Grade(tela->dbGridPrazos),
              (QStringList{QStringLiteral("60"), QStringLiteral("90"), QStringLiteral("120"), QString()}));
    // The terms stored the form already: the bar browses. Altering and saving returns to the grid.
    EXPECT_FALSE(tela->FrmFrameBotoes1->SpbSalvar->isEnabled());
    tela->FrmFrameBotoes1->SpbEditar->click();
    Digitar(tela->EditAcrescimo, QStringLiteral("1"));
    tela->FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tabPrincipal) << Ultima().toStdString();
    // The surcharge is multiplied by 100 and cast to an integer so the check avoids a
    // floating-point comparison: 1 becomes 100.
    EXPECT_EQ(
        Con()
            .QueryValue(
                QStringLiteral("SELECT CAST(ACRESCIMO * 100 AS INTEGER) FROM CAD_FORMAPAGTO WHERE CODIGO=:C"),
                {{QStringLiteral("C"), codigo}})
            .toInt(),
        100);
    // The first grid row is selected and the delete question is answered yes, so ExcluirPrazo
    // removes that term.
    tela->dbGridPrazos->setCurrentIndex(prazos->index(0, 0));
    duplo->Respostas = {true};
    tela->ExcluirPrazo();
    EXPECT_EQ(Coluna(QStringLiteral("SELECT DIAS FROM CAD_FORMAPAGTODIAS WHERE CODIGO=:C ORDER BY DIAS"),
                     {{QStringLiteral("C"), codigo}}),
              (QVariantList{90, 120}));
    EXPECT_EQ(Grade(tela->dbGridPrazos),
              (QStringList{QStringLiteral("90"), QStringLiteral("120"), QString()}));

    // Typed into the grid's empty row as a person does: the editor, the digits, Enter.
    const QModelIndex nova = prazos->index(prazos->rowCount() - 1, 0);
    tela->dbGridPrazos->setCurrentIndex(nova);
    tela->dbGridPrazos->edit(nova);
    auto* editor = tela->dbGridPrazos->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("45"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Grade(tela->dbGridPrazos),
              (QStringList{QStringLiteral("45"), QStringLiteral("90"), QStringLiteral("120"), QString()}));
}

TEST_F(Cadastros, CfopExigeOCodigoEFicaNaPaginaDeEdicao) {
    std::unique_ptr<TFrmCFOP> tela(TFrmCrudSimples::Criar<TFrmCFOP>());
    tela->show();
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("CFOP - Códigos Fiscais de Operações"));
    EXPECT_EQ(tela->PageControl->tabText(0), QStringLiteral("Registros"));
    EXPECT_GT(tela->cxGridDados->model()->rowCount(), 0);
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tabDetalhe);
    Digitar(tela->EditDescricao, QStringLiteral("outra saída"));
    // The second operation button is stored as E, as the query below shows.
    tela->rgOperacao->Botao(1)->click();
    tela->FrmFrameBotoes1->SpbSalvar->click();
    // A CFOP without a code is refused and the insert stays open.
    EXPECT_EQ(Ultima(), QStringLiteral("O campo 'Código' deve ser preenchido."));
    EXPECT_EQ(tela->dbTabela->State(), DatasetState::Insert);

    Digitar(tela->EditCodigo, QStringLiteral("1949"));
    tela->FrmFrameBotoes1->SpbSalvar->click();
    // After saving, CFOP stays on the detail tab in Browse, whereas the bank screen returns to the
    // grid.
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tabDetalhe);
    EXPECT_EQ(tela->dbTabela->State(), DatasetState::Browse);
    EXPECT_EQ(Coluna(QStringLiteral("SELECT DESCRICAO || '/' || OPERACAO FROM CAD_CFOP WHERE CODIGO=1949")),
              QVariantList{QStringLiteral("OUTRA SAÍDA/E")});
    // Adding and then cancelling at once leaves the detail tab for the grid.
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    tela->FrmFrameBotoes1->SpbCancelar->click();
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tabPrincipal);
}

} // namespace
