/*
 * Drives the look-up edit TIDBEditDialog and its search dialog against a real test database. The
 * fixture creates a PRODUTO table with four named rows, one holding a quote and one holding SQL
 * text, plus 150 "LOTE" rows, and points the settings at a temporary folder. It also installs the
 * tests' message double and sets the edit up with search and count queries, three search fields
 * and a code-to-name look-up. Buscar fills one criteria line through its combo boxes and runs the
 * search, and Codigos reads the found codes back from the edit's dataset. The tests check that
 * typed values only ever travel as bound parameters. They also cover the record limit, presets and
 * the last search across reopening, keys, incremental fetching, closed connections, filters,
 * Assign, the non-modal dialog, code look-ups and F8.
 */
#include "platform/db/Dataset.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchPresetCustomize.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include "testsupport/ErroTeste.h"

#include <gtest/gtest.h>

namespace {

// Picks an entry by its item data, not its position; setCurrentIndex alone does not emit
// activated, so the signal is emitted here as a user's choice would emit it.
void Escolher(QComboBox* c, int dado) {
    const int i = c->findData(dado);
    // Fails the test and returns at once if the data is not among the entries.
    ASSERT_GE(i, 0) << dado;
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// A screen with a product code field over a real database; the settings file is the test's own.
class Pesquisa : public ::testing::Test {
protected:
    // Each test starts with an empty database, its own settings folder and a freshly configured
    // edit.
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pastaConfig.path());
        banco = TBancoTeste::Vazio();
        // Row 2 holds a quote and row 3 holds SQL text, so that any value written into the
        // statement instead of bound would show up as a wrong result.
        QStringList sql{
            QStringLiteral("CREATE TABLE PRODUTO (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), "
                           "CADASTRO DATE, PRECO NUMERIC(18,4))"),
            QStringLiteral("INSERT INTO PRODUTO VALUES (1, 'AGUA', '2024-03-14', 2.5)"),
            QStringLiteral("INSERT INTO PRODUTO VALUES (2, 'D''AGUA', '2024-03-15', 3)"),
            QStringLiteral("INSERT INTO PRODUTO VALUES (3, '1 OR 1=1', '2024-03-15', 4)"),
            QStringLiteral("INSERT INTO PRODUTO VALUES (4, 'SUCO', '2024-03-16', 5.75)")};
        // Firebird loop adding codes 100 to 249, named "LOTE 0" to "LOTE 149", with no date or
        // price; 154 rows in all.
        sql << QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 150) DO BEGIN "
            "INSERT INTO PRODUTO VALUES (100 + :I, 'LOTE ' || :I, NULL, NULL); I = I + 1; END END");
        banco->Executar(sql);

        auto* l = new QVBoxLayout(&tela);
        edit = new TIDBEditDialog(&tela);
        edit->setObjectName(QStringLiteral("dbEditProduto"));
        nome = new QLineEdit(&tela);
        l->addWidget(edit);
        l->addWidget(nome);
        edit->SetConnection(&banco->Conexao());
        edit->ConnectionDialog = &banco->Conexao();
        // %WHERE% is replaced with the built conditions, or with 1=1 when there are none.
        edit->SearchQuery = QStringLiteral("SELECT * FROM PRODUTO\r\nWHERE\r\n%WHERE%\r\nORDER BY CODIGO");
        // Runs before the search whenever Max is set, to refuse results that are too large.
        edit->CountQuery = QStringLiteral("SELECT COUNT(*) FROM PRODUTO WHERE %WHERE%");
        edit->MaxCriteria = 3;
        edit->SearchDialogFieldList.Add(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"),
                                        QStringLiteral("Código"), 10, {}, 0, FieldType::Integer);
        // The extra arguments make typed values upper-cased, with contains as the default
        // comparison.
        edit->SearchDialogFieldList.Add(QStringLiteral("NOME"), QStringLiteral("NOME"),
                                        QStringLiteral("Nome"), 40, {}, 0, FieldType::String, true,
                                        scContains);
        edit->SearchDialogFieldList.Add(QStringLiteral("CADASTRO"), QStringLiteral("CADASTRO"),
                                        QStringLiteral("Cadastro"), 10, {}, 0, FieldType::Date);
        // Typing a code runs SQLdbSQL with that code bound to :CODIGO, and puts the NOME found
        // into the nome field.
        edit->SQLdbCampoParametro = QStringLiteral("CODIGO");
        edit->SQLdbFazBusca = true;
        edit->SQLdbSQL = QStringLiteral("SELECT * FROM PRODUTO\r\nWHERE\r\nCODIGO=:CODIGO");
        edit->SQLdbCampoRetorno = QStringLiteral("NOME");
        edit->SQLdbFocusControl = nome;
    }

    // Sets line k and runs the search; returns the codes found.
    QList<int> Buscar(TFrmEstSearchDialog& d, int k, int campo, TSearchComparison c, const QString& valor) {
        while (d.FLinhas.size() <= k)
            d.AdicionarLinha();
        Escolher(d.FLinhas[k].cbxField, campo);
        Escolher(d.FLinhas[k].cbxComparison, int(c));
        d.FLinhas[k].edtValue->setText(valor);
        d.Pesquisar();
        return Codigos();
    }
    // An inactive dataset, as after an error, gives no codes; after reading, the dataset is moved
    // back to its first row.
    QList<int> Codigos() {
        QList<int> r;
        Dataset& ds = edit->SearchQueryDataset();
        if (!ds.Active()) return r;
        for (ds.First(); !ds.Eof(); ds.Next())
            r << ds.FieldByName(QStringLiteral("CODIGO")).AsInteger();
        ds.First();
        return r;
    }

    // Members are destroyed in reverse order, so the screen and its edits go before the database
    // and the message double, and the settings folder goes last.
    QTemporaryDir pastaConfig;
    TMensageiroTeste::Instalado duplo;
    std::unique_ptr<TBancoTeste> banco;
    QWidget tela;
    TIDBEditDialog* edit;
    QLineEdit* nome;
};

// Before any search the grid already has the field list's three columns, with no rows and OK
// disabled.
TEST_F(Pesquisa, ValoresDigitadosSaoSoValoresNoBancoReal) {
    std::unique_ptr<TFrmEstSearchDialog> d(edit->CriarDialogo());
    // Before any search: the field list's columns, no rows, OK disabled.
    ASSERT_EQ(d->grdResult->model()->columnCount(), 3);
    EXPECT_EQ(d->grdResult->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(d->grdResult->model()->rowCount(), 0);
    EXPECT_FALSE(d->btnOk->isEnabled());
    struct Caso {
        int campo;
        TSearchComparison comparacao;
        const char* valor;
        QList<int> esperado;
    };
    // The quote and the SQL text each find only their own row; the long value is nine words, 44
    // characters against the 40-character column, and simply finds nothing.
    const Caso casos[] = {
        {1, scEqualString, "D'AGUA", {2}},
        {1, scContains, "D'AGUA", {2}},
        {1, scEqualString, "1 OR 1=1", {3}},
        {1, scContains, "1 or 1=1", {3}}, // upper-cased, as the field asks
        {1, scContains, "AGUA", {1, 2}},
        {0, scEqual, "4", {4}},
        {2, scEqual, "15/03/2024", {2, 3}}, // a date is bound as a date
        {2, scLess, "15/03/2024", {1}},
        {1, scContains, "AGUA AGUA AGUA AGUA AGUA AGUA AGUA AGUA AGUA", {}}, // longer than the column
        {1, scEqualString, "AGUA AGUA AGUA AGUA AGUA AGUA AGUA AGUA AGUA", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Buscar(*d, 0, c.campo, c.comparacao, QString::fromUtf8(c.valor)), c.esperado) << c.valor;
    // The last case compared the long value for equality, so its CAST takes the value's 44
    // characters.
    EXPECT_TRUE(d->GetResultQuery().contains(QStringLiteral("(NOME = CAST(:SDV1 AS VARCHAR(44)))")));
    // No typed text ever appears in the statement itself.
    EXPECT_FALSE(d->GetResultQuery().contains(QStringLiteral("AGUA")));

    // An empty dialog finds everything.
    d->FLinhas[0].edtValue->clear();
    d->Pesquisar();
    EXPECT_EQ(Codigos().size(), 154);
    EXPECT_TRUE(d->GetResultQuery().contains(QStringLiteral("WHERE\r\n1=1")));

    // Two lines joined by "or".
    Buscar(*d, 0, 0, scEqual, QStringLiteral("1"));
    Escolher(d->FLinhas[0].cbxOperator, soOr);
    EXPECT_EQ(Buscar(*d, 1, 1, scBeginsWith, QStringLiteral("SU")), (QList<int>{1, 4}));
    // OK becomes available once rows have been found, and the current row is the first, code 1.
    EXPECT_TRUE(d->btnOk->isEnabled());
    EXPECT_EQ(d->GetResultRecord().AsString(QStringLiteral("NOME")), QStringLiteral("AGUA"));
    // The grid shows the listed fields, in the list's order, with their captions.
    QHeaderView* cab = d->grdResult->horizontalHeader();
    QStringList titulos;
    for (int v = 0; v < cab->count(); ++v)
        titulos << d->grdResult->model()->headerData(cab->logicalIndex(v), Qt::Horizontal).toString();
    EXPECT_EQ(titulos,
              (QStringList{QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Cadastro")}));
}

// A value typed for a field that leaves a document's punctuation out of its column loses that punctuation
// too, so the document is found typed with or without it; a field that keeps it finds only the text as
// stored. The value is still bound, never written into the statement.
TEST_F(Pesquisa, CaracteresIgnoradosSaemDoValorDigitado) {
    // Row 1 is stored with punctuation and row 2 without it; the other two rows are another
    // document each.
    banco->Executar({QStringLiteral("CREATE TABLE PARTE (CODIGO INTEGER NOT NULL PRIMARY KEY, DOCUMENTO "
                                    "VARCHAR(18))"),
                     QStringLiteral("INSERT INTO PARTE VALUES (1, '12.ABC.345/01DE-35')"),
                     QStringLiteral("INSERT INTO PARTE VALUES (2, '12ABC34501DE35')"),
                     QStringLiteral("INSERT INTO PARTE VALUES (3, '11.444.777/0001-61')"),
                     QStringLiteral("INSERT INTO PARTE VALUES (4, '123.456.789-09')")});
    // The alias puts the stripped column in the result rows under the third field's name.
    edit->SearchQuery = QStringLiteral(
        "SELECT P.*, P.DOCUMENTO AS SEMPONTUACAO FROM PARTE P WHERE %WHERE% ORDER BY P.CODIGO");
    edit->CountQuery = QStringLiteral("SELECT COUNT(*) FROM PARTE P WHERE %WHERE%");
    // The fixture's field list is replaced, not extended.
    edit->SearchDialogFieldList = TEstSearchDialogFieldList();
    edit->SearchDialogFieldList.Add(QStringLiteral("CODIGO"), QStringLiteral("P.CODIGO"),
                                    QStringLiteral("Código"), 10, {}, 0, FieldType::Integer);
    edit->SearchDialogFieldList.Add(QStringLiteral("DOCUMENTO"), QStringLiteral("P.DOCUMENTO"),
                                    QStringLiteral("Documento"), 18, {}, 0, FieldType::String, true,
                                    scContains);
    // The SQL expression strips the three marks from the column, and CaracteresIgnorados strips
    // the same ones from the typed value before it is bound.
    edit->SearchDialogFieldList
        .Add(QStringLiteral("SEMPONTUACAO"),
             QStringLiteral("REPLACE(REPLACE(REPLACE(P.DOCUMENTO, '.', ''), '/', ''), '-', '')"),
             QStringLiteral("Sem pontuação"), 18, {}, 0, FieldType::String, true, scContains)
        .CaracteresIgnorados = QStringLiteral("./-");
    const struct {
        int campo;
        TSearchComparison comparacao;
        const char* valor;
        QList<int> esperado;
    } casos[] = {
        {2, scContains, "12abc34501de35", {1, 2}},
        {2, scContains, "12.ABC.345/01DE-35", {1, 2}},
        {2, scEqualString, "12.abc.345/01de-35", {1, 2}},
        {2, scBeginsWith, "12.ABC", {1, 2}},
        {2, scContains, "11444777000161", {3}},
        {2, scContains, "456.789", {4}},
        {2, scContains, "' OR 1=1 --", {}},
        {1, scContains, "12abc34501de35", {2}},
        {1, scContains, "12.abc.345/01de-35", {1}},
    };
    std::unique_ptr<TFrmEstSearchDialog> d(edit->CriarDialogo());
    for (const auto& c : casos)
        EXPECT_EQ(Buscar(*d, 0, c.campo, c.comparacao, QString::fromLatin1(c.valor)), c.esperado)
            << c.campo << " " << c.valor;
    // The stripped value is bound too, so even the punctuated prefix is absent from the statement.
    EXPECT_FALSE(d->GetResultQuery().contains(QStringLiteral("12.ABC")));
}

// The dialog is shown and made active so that focus can actually move to the offending line's
// value box.
TEST_F(Pesquisa, ErroNoValorMostraAMensagemEFocaALinha) {
    std::unique_ptr<TFrmEstSearchDialog> d(edit->CriarDialogo());
    d->show();
    QApplication::setActiveWindow(d.get());
    Escolher(d->FLinhas[0].cbxField, 0);
    d->FLinhas[0].edtValue->setText(QStringLiteral("12a"));
    d->btnSearch->click();
    // A single message reaches the double, ending with the value's fault.
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QStringLiteral("Número inválido")));
    EXPECT_TRUE(d->FLinhas[0].edtValue->hasFocus());
    // The failed search never opens the result dataset.
    EXPECT_FALSE(edit->SearchQueryDataset().Active());
}

// With Max at 100, the count query runs before every search, and the search itself runs only when
// the count fits.
TEST_F(Pesquisa, LimiteExcedidoAvisaEMantemAsLinhasAnteriores) {
    edit->Max = 100;
    QStringList executadas;
    // Logs the start of each statement: count queries before they run, and searches after they
    // run, with the number of rows they brought.
    edit->OnBeforeExecuteCountQuery = [&](TIDBEditDialog&, const QString& sql) {
        executadas << sql.left(12);
    };
    edit->OnAfterExecuteSearchQuery = [&](TIDBEditDialog&, const QString& sql, Dataset& ds) {
        executadas << sql.left(8) + QString::number(ds.RecordCount());
    };
    std::unique_ptr<TFrmEstSearchDialog> d(edit->CriarDialogo());
    EXPECT_EQ(Buscar(*d, 0, 1, scEqualString, QStringLiteral("SUCO")), QList<int>{4});
    // 150 LOTE rows exceed the limit: only the count runs, and the grid keeps the SUCO row of the
    // previous search.
    EXPECT_EQ(Buscar(*d, 0, 1, scBeginsWith, QStringLiteral("LOTE")), QList<int>{4});
    EXPECT_EQ(d->stbInfo->text(),
              QStringLiteral("O número de registros 150 excedeu o limite maximo de 100. Use mais "
                             "critérios específico de pesquisa."));
    EXPECT_EQ(d->grdResult->model()->rowCount(), 1);
    EXPECT_EQ(executadas, (QStringList{QStringLiteral("SELECT COUNT"), QStringLiteral("SELECT *1"),
                                       QStringLiteral("SELECT COUNT")}));

    // "LOTE 1" counts 61, within the limit, so the search runs and the warning clears.
    EXPECT_EQ(Buscar(*d, 0, 1, scBeginsWith, QStringLiteral("LOTE 1")).size(), 61); // 1, 10-19, 100-149
    EXPECT_TRUE(d->stbInfo->text().isEmpty());
}

TEST_F(Pesquisa, PresetsEUltimaPesquisaSobrevivemAoFecharEReabrir) {
    // The last search is stored with its values as well as its fields.
    edit->Store = dsFieldsAndValues;
    edit->ShowPresetsCustomization = true;
    const int atalho = QKeyCombination(Qt::CTRL, Qt::Key_1).toCombined();
    {
        std::unique_ptr<TFrmEstSearchDialog> d(edit->CriarDialogo());
        // The preset box stays hidden while there are no presets.
        EXPECT_FALSE(d->cbxPreset->isVisibleTo(d.get()));
        Buscar(*d, 0, 1, scContains, QStringLiteral("AGUA"));
        // The description is stored trimmed; the next three attempts show that names clash
        // regardless of case, that a shortcut can belong to one preset only, and that a blank name
        // is refused.
        d->ArmazenarPreset(QStringLiteral("  Águas  "), atalho);
        EXPECT_EQ(MensagemDoErro([&] { d->ArmazenarPreset(QStringLiteral("águas"), 0); }),
                  QStringLiteral("Description is already in use"));
        EXPECT_EQ(MensagemDoErro([&] { d->ArmazenarPreset(QStringLiteral("Outra"), atalho); }),
                  QStringLiteral("Shortcut is already in use"));
        EXPECT_EQ(MensagemDoErro([&] { d->ArmazenarPreset(QStringLiteral("  "), 0); }),
                  QStringLiteral("Description must have a value"));
        // Changed after the preset was stored and closed with reject, this value is still what the
        // reopened dialog shows as the last search.
        d->FLinhas[0].edtValue->setText(QStringLiteral("SUCO"));
        d->reject();
    }
    std::unique_ptr<TFrmEstSearchDialog> d(edit->CriarDialogo());
    EXPECT_EQ(d->FLinhas[0].edtValue->text(), QStringLiteral("SUCO"));
    ASSERT_EQ(d->cbxPreset->count(), 1);
    // The preset is listed under its trimmed name, followed by further text in parentheses.
    EXPECT_TRUE(d->cbxPreset->itemText(0).startsWith(QStringLiteral("Águas (")));
    EXPECT_TRUE(d->cbxPreset->isVisibleTo(d.get()));
    // Choosing the preset restores its criteria into the lines, replacing the SUCO of the last
    // search.
    Escolher(d->cbxPreset, 0);
    EXPECT_EQ(d->FLinhas[0].edtValue->text(), QStringLiteral("AGUA"));
    d->Pesquisar();
    EXPECT_EQ(Codigos(), (QList<int>{1, 2}));

    // Removed, it stays removed.
    d->RemoverPreset(QStringLiteral("Águas"));
    d->accept();
    d.reset(edit->CriarDialogo());
    EXPECT_EQ(d->cbxPreset->count(), 0);
}

// Storing a preset through the customize window makes it appear in the dialog's box, and removing
// it there takes it out again.
TEST_F(Pesquisa, JanelaCustomizeGuardaERemove) {
    edit->ShowPresetsCustomization = true;
    std::unique_ptr<TFrmEstSearchDialog> d(edit->CriarDialogo());
    EXPECT_TRUE(d->btnCustomize->isVisibleTo(d.get()));
    Buscar(*d, 0, 1, scContains, QStringLiteral("AGUA"));
    {
        TFrmEstSearchPresetCustomize janela(*d);
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Customize"));
        // Remove is disabled while no preset exists.
        EXPECT_FALSE(janela.rbRemove->isEnabled());
        EXPECT_EQ(MensagemDoErro([&] { janela.Confirmar(); }),
                  QStringLiteral("Description must have a value"));
        janela.edtDescription->setText(QStringLiteral("Águas"));
        janela.Confirmar();
    }
    ASSERT_EQ(d->cbxPreset->count(), 1);
    TFrmEstSearchPresetCustomize janela(*d);
    // The second window lists the stored preset among the custom ones.
    ASSERT_EQ(janela.lstCustom->count(), 1);
    janela.rbRemove->setChecked(true);
    janela.Confirmar();
    EXPECT_EQ(d->cbxPreset->count(), 0);
}

// Keys pressed in a value box move the result grid, or step the line's comparison and field.
TEST_F(Pesquisa, TeclasNoValorMovemAGradeETrocamCampoEComparacao) {
    std::unique_ptr<TFrmEstSearchDialog> d(edit->CriarDialogo());
    Buscar(*d, 0, 1, scContains, QStringLiteral("AGUA"));
    QLineEdit* valor = d->FLinhas[0].edtValue;
    auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(valor, &e);
    };
    tecla(Qt::Key_Down);
    EXPECT_EQ(d->GetResultRecord().AsString(QStringLiteral("CODIGO")), QStringLiteral("2"));
    tecla(Qt::Key_Down); // stays on the last row
    tecla(Qt::Key_Up);
    EXPECT_EQ(d->GetResultRecord().AsString(QStringLiteral("CODIGO")), QStringLiteral("1"));

    const int comparacao = d->FLinhas[0].cbxComparison->currentIndex();
    // Shift+Down steps to the next comparison.
    tecla(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(d->FLinhas[0].cbxComparison->currentIndex(), comparacao + 1);
    // Changing the field resets the comparison to the new field's default, "=" for a date, and
    // clears the typed value.
    tecla(Qt::Key_Down, Qt::ControlModifier); // fields by label: Cadastro, Código, Nome; wraps to the first
    EXPECT_EQ(d->FLinhas[0].cbxField->currentText(), QStringLiteral("Cadastro"));
    EXPECT_EQ(d->FLinhas[0].cbxComparison->currentText(), QStringLiteral("="));
    EXPECT_TRUE(valor->text().isEmpty());
}

// The 150 "LOTE" products searched in a dialog on screen, its grid holding the first packet.
std::unique_ptr<TFrmEstSearchDialog> PesquisarLotes(TIDBEditDialog& edit) {
    // The dialog is shown at a fixed size and the queued events run, so the grid is laid out with
    // its first packet of rows.
    std::unique_ptr<TFrmEstSearchDialog> d(edit.CriarDialogo());
    d->resize(900, 600);
    d->show();
    Escolher(d->FLinhas[0].cbxField, 1);
    Escolher(d->FLinhas[0].cbxComparison, int(scContains));
    d->FLinhas[0].edtValue->setText(QStringLiteral("LOTE"));
    d->Pesquisar();
    QApplication::processEvents();
    return d;
}

// Pages the grid down from the value box until the current row is the code asked for, at most vezes times.
void PaginarAte(TFrmEstSearchDialog& d, const QString& codigo, int vezes) {
    // Stops as soon as the current row is the code asked for, or after vezes presses; each press
    // is processed before the next check.
    for (int i = 0; i < vezes && d.GetResultRecord().AsString(QStringLiteral("CODIGO")) != codigo; ++i) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(d.FLinhas[0].edtValue, &e);
        QApplication::processEvents();
    }
}

// A search over many rows shows the first ones at once and brings the rest as the grid scrolls: paging
// down from the value box reaches the last row, and OK returns that row.
TEST_F(Pesquisa, ResultadoLongoChegaAGradeAoRolar) {
    std::unique_ptr<TFrmEstSearchDialog> d = PesquisarLotes(*edit);
    const QAbstractItemModel* grade = d->grdResult->model();
    // Fewer than the 150 rows are fetched at first.
    EXPECT_LT(grade->rowCount(), 150);
    PaginarAte(*d, QStringLiteral("249"), 200);
    // Reaching code 249, the last row, has brought every row into the grid.
    EXPECT_EQ(grade->rowCount(), 150);
    EXPECT_EQ(grade->data(grade->index(149, 1)).toString(), QStringLiteral("LOTE 149"));
    EXPECT_EQ(d->GetResultRecord().AsString(QStringLiteral("CODIGO")), QStringLiteral("249"));
}

// A look-up whose connection closes while its search still has rows to bring keeps the rows it has: the grid
// pages over them without an error and OK returns the last of them.
TEST_F(Pesquisa, ConexaoFechadaComResultadoPendenteMantemAsLinhasBuscadas) {
    // A connection of the test's own, so closing it leaves the fixture's connection open.
    Connection outra;
    outra.Open(banco->Parametros());
    edit->SetConnection(&outra);
    std::unique_ptr<TFrmEstSearchDialog> d = PesquisarLotes(*edit);
    const QAbstractItemModel* grade = d->grdResult->model();
    const int buscadas = grade->rowCount();
    // Rows must still be pending, or closing the connection would prove nothing.
    ASSERT_LT(buscadas, 150);
    outra.Close();
    // Only 20 presses: the pending rows never arrive, so the loop cannot reach 249.
    PaginarAte(*d, QStringLiteral("249"), 20);
    EXPECT_EQ(grade->rowCount(), buscadas);
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(QLatin1Char('\n')).toStdString();
    // The current row ends on the last fetched row, code 100 plus the rows fetched minus one.
    EXPECT_EQ(d->GetResultRecord().AsString(QStringLiteral("CODIGO")), QString::number(100 + buscadas - 1));
    // The dialog is destroyed before the edit is pointed back at the fixture's connection.
    d.reset();
    edit->SetConnection(&banco->Conexao());
}

// The edit's record filter hides rows the criteria found; OnInitControls sees every line as it is made
// or changed, with its widgets; the help settings travel to the dialog.
TEST_F(Pesquisa, FiltroDeRegistrosEControlesDeCadaLinha) {
    // The filter hides code 1 from every result.
    edit->OnFilterRecord = [](Dataset& ds) {
        return ds.FieldByName(QStringLiteral("CODIGO")).AsInteger() != 1;
    };
    edit->HelpContext = 42;
    edit->HelpKeyWord = QStringLiteral("pesquisa");
    edit->HelpType = htKeyword;
    QList<TEstSearchInitControls> chamadas;
    // Every call is kept, so the test can check which line each call describes and what state it
    // was in.
    edit->OnInitControls = [&](const TEstSearchInitControls& c) { chamadas << c; };
    std::unique_ptr<TFrmEstSearchDialog> d(edit->CriarDialogo());
    EXPECT_EQ(d->Configuracao().HelpContext, 42);
    EXPECT_EQ(d->Configuracao().HelpKeyWord, QStringLiteral("pesquisa"));
    EXPECT_EQ(d->Configuracao().HelpType, htKeyword);
    ASSERT_FALSE(chamadas.isEmpty());
    // The last call of the set-up is line 01, with its field chosen.
    EXPECT_EQ(chamadas.last().Value, d->FLinhas[0].edtValue);
    EXPECT_EQ(chamadas.last().FieldList, d->FLinhas[0].cbxField);
    EXPECT_NE(chamadas.last().Field, nullptr);

    // From here, only calls made by the search itself are counted.
    chamadas.clear();
    EXPECT_EQ(Buscar(*d, 0, 1, scContains, QStringLiteral("AGUA")), (QList<int>{2})); // 1 filtered out
    ASSERT_FALSE(chamadas.isEmpty());
    EXPECT_EQ(chamadas.last().Field->FieldName, QStringLiteral("NOME"));
    EXPECT_EQ(chamadas.last().Comparison, int(scContains));
    EXPECT_EQ(chamadas.last().ComparisonList, d->FLinhas[0].cbxComparison);

    chamadas.clear();
    // A new line makes exactly one call, for that line's own widgets.
    d->AdicionarLinha();
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas[0].Value, d->FLinhas[1].edtValue);
    EXPECT_EQ(chamadas[0].OperatorList, d->FLinhas[1].cbxOperator);
    EXPECT_FALSE(chamadas[0].OperatorVisible); // the last line joins nothing
    d->FLinhas[1].edtValue->clear();
    d->Pesquisar();
    EXPECT_EQ(Codigos().size(), 1);
    // Without a filter the same search lists both.
    d.reset();
    edit->OnFilterRecord = nullptr;
    d.reset(edit->CriarDialogo());
    EXPECT_EQ(Buscar(*d, 0, 1, scContains, QStringLiteral("AGUA")), (QList<int>{1, 2}));
}

// Copying an edit onto another takes its settings, collections, events and connection.
TEST_F(Pesquisa, AtribuicaoCopiaAsConfiguracoesDeOutraEdicao) {
    // The event, form name and limit are set on the original only, so the copy can only have them
    // through Assign.
    int cliques = 0;
    edit->OnClickBtn = [&] { ++cliques; };
    edit->ButtonClickForm = QStringLiteral("TFrmProdutos");
    edit->Max = 100;
    TIDBEditDialog copia(&tela);
    copia.setObjectName(QStringLiteral("dbEditCopia"));
    copia.Assign(*edit);
    EXPECT_EQ(copia.GetConnection(), edit->GetConnection());
    EXPECT_EQ(copia.SearchQuery, edit->SearchQuery);
    EXPECT_EQ(copia.CountQuery, edit->CountQuery);
    EXPECT_EQ(copia.MaxCriteria, 3);
    EXPECT_EQ(copia.Max, 100);
    EXPECT_EQ(copia.SearchDialogFieldList.Count(), 3);
    EXPECT_EQ(copia.SQLdbSQL, edit->SQLdbSQL);
    // The copy keeps the same focus widget, not a new one.
    EXPECT_EQ(copia.SQLdbFocusControl, nome);
    EXPECT_EQ(copia.ButtonClickForm, QStringLiteral("TFrmProdutos"));
    // The copy looks codes up and fires the copied event as the original does.
    copia.SetText(QStringLiteral("4"));
    EXPECT_EQ(nome->text(), QStringLiteral("SUCO"));
    // With the search dialog off, ButtonClick runs the copied OnClickBtn, once.
    copia.ButtonSearchDialog = false;
    copia.ButtonClick();
    EXPECT_EQ(cliques, 1);
    // The values the look-up binds go with its statement, or the copy would look codes up unfiltered.
    edit->DefinirParametro(QStringLiteral("EMPRESA"), 2);
    TIDBEditDialog outra(&tela);
    outra.Assign(*edit);
    // DefinirParametro sets the value for both the look-up and the search, and Assign carries both
    // over.
    EXPECT_EQ(outra.SQLdbParametros.ValorDe(QStringLiteral("EMPRESA")), QVariant(2));
    EXPECT_EQ(outra.SearchParams.ValorDe(QStringLiteral("EMPRESA")), QVariant(2));
}

// With ssNormal, Execute returns at once and leaves the dialog open on its own.
TEST_F(Pesquisa, DialogoNaoModalDevolveALinhaPeloOnSelect) {
    edit->SearchStyle = ssNormal;
    int escolhas = 0, fechamentos = 0;
    edit->OnSelect = [&] { ++escolhas; };
    edit->OnClose = [&] { ++fechamentos; };
    EXPECT_FALSE(edit->Execute());
    QPointer<TFrmEstSearchDialog> d = edit->DialogoAberto();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    // A second call brings the same dialog to the front instead of opening another.
    EXPECT_FALSE(edit->Execute()); // a second call only brings it to the front
    EXPECT_EQ(edit->DialogoAberto(), d.data());
    Buscar(*d, 0, 1, scEqualString, QStringLiteral("SUCO"));
    // Ok hands the current row to the edit and fires OnSelect, while the dialog stays open.
    d->Ok();
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(edit->ResultFieldAsInteger(QStringLiteral("CODIGO")), 4);
    d->close();
    // Closing only schedules the deletion; running the posted DeferredDelete events destroys the
    // dialog, which fires OnClose and clears the QPointer.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fechamentos, 1);
    EXPECT_FALSE(d);
    EXPECT_EQ(edit->DialogoAberto(), nullptr);
}

TEST_F(Pesquisa, CodigoDigitadoMostraONome) {
    struct Caso {
        const char* digitado;
        int maximo;
        const char* esperado;
    };
    // Spaces around the code are dropped; an unknown, empty or non-numeric code shows "***"; with
    // a maximum length of 1, "21" is cut to "2".
    for (const Caso& c : {Caso{"2", 10, "D'AGUA"}, Caso{" 4 ", 10, "SUCO"}, Caso{"99", 10, "***"},
                          Caso{"", 10, "***"}, Caso{"21", 1, "D'AGUA"}, Caso{"x", 10, "***"}}) {
        edit->SQLdbMaxLenght = c.maximo;
        nome->setText(QStringLiteral("antes"));
        // A different text first, so that no case starts from the previous case's text.
        edit->SetText(QStringLiteral("-"));
        edit->SetText(QString::fromUtf8(c.digitado));
        EXPECT_EQ(nome->text(), QString::fromUtf8(c.esperado)) << c.digitado;
    }
}

TEST_F(Pesquisa, F8AbreODialogoEOCodigoEscolhidoVaiParaOCampo) {
    tela.show();
    // The zero timer fires once the modal dialog's event loop runs; it searches SUCO, confirms
    // with Ok, and rejects if the dialog is still showing, so exec always returns.
    auto escolherSuco = [this] {
        QTimer::singleShot(0, [this] {
            auto* d = qobject_cast<TFrmEstSearchDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            Buscar(*d, 0, 1, scEqualString, QStringLiteral("SUCO"));
            d->Ok();
            if (d->isVisible()) d->reject(); // never leaves the test waiting
        });
    };
    escolherSuco();
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    // F8 in the edit's editor opens the modal dialog, which the timer then answers.
    QApplication::sendEvent(edit->Editor(), &f8);
    EXPECT_EQ(edit->Text(), QStringLiteral("4"));
    EXPECT_EQ(nome->text(), QStringLiteral("SUCO"));
    // Result fields are found regardless of case, and typed reads convert the chosen row's values.
    EXPECT_EQ(edit->ResultFieldAsInteger(QStringLiteral("codigo")), 4);
    EXPECT_DOUBLE_EQ(edit->ResultFieldAsFloat(QStringLiteral("PRECO")), 5.75);
    EXPECT_EQ(edit->ResultFieldAsDateTime(QStringLiteral("CADASTRO")).date(), QDate(2024, 3, 16));
    // The search dataset is closed once the dialog is done.
    EXPECT_FALSE(edit->SearchQueryDataset().Active());

    // Bound to a record: the record goes into edit and its field takes the code.
    Dataset item;
    item.AddFieldDef(QStringLiteral("CODPRODUTO"), FieldType::Integer);
    item.CreateDataSet();
    item.Append();
    item.FieldByName(QStringLiteral("CODPRODUTO")).SetAsInteger(1);
    item.Post();
    // Binding shows the record field's current value in the edit.
    edit->SetDataBinding(&item, QStringLiteral("CODPRODUTO"));
    EXPECT_EQ(edit->Text(), QStringLiteral("1"));
    escolherSuco();
    QApplication::sendEvent(edit->Editor(), &f8);
    // Choosing a row puts the record into Edit and writes the chosen code into its field.
    EXPECT_EQ(item.State(), DatasetState::Edit);
    EXPECT_EQ(item.FieldByName(QStringLiteral("CODPRODUTO")).AsInteger(), 4);
    EXPECT_EQ(edit->Text(), QStringLiteral("4"));
}

TEST_F(Pesquisa, ConfiguracaoIncompletaNaoAbreODialogo) {
    // A limit without a count query is a set-up fault that stops Execute before any dialog exists.
    edit->Max = 100;
    edit->CountQuery.clear();
    // A fault of the screen's set-up: the user reads Portuguese, the log keeps the technical text.
    try {
        edit->Execute();
        ADD_FAILURE() << "abriu sem a consulta de contagem";
    } catch (const EEstSearchDialogException& e) {
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("A pesquisa não pôde ser concluída")));
        EXPECT_EQ(e.Detalhe(), QStringLiteral("No count query is defined for the search dialog"));
    }
    EXPECT_EQ(edit->DialogoAberto(), nullptr);
    // With no connection, Execute reports the user's message instead.
    edit->SetConnection(nullptr);
    EXPECT_EQ(MensagemDoErro([&] { edit->Execute(); }), QStringLiteral("Conexão Inválida"));

    // The key of the stored search carries the screen's class, so equal names on two screens differ.
    QDialog outraTela;
    auto* outro = new TIDBEditDialog(&outraTela);
    outro->setObjectName(QStringLiteral("dbEditProduto"));
    // The path ends with the class of the screen and the edit's name; tela is a QWidget and
    // outraTela a QDialog, so the two edits with equal names get different paths.
    EXPECT_TRUE(edit->FullRegistryPath().startsWith(QStringLiteral("Software\\Zodovari\\")));
    EXPECT_TRUE(edit->FullRegistryPath().endsWith(QStringLiteral("\\LastSearch\\QWidget\\dbEditProduto")));
    EXPECT_NE(edit->FullRegistryPath(), outro->FullRegistryPath());
    outro->RegistryPath = QStringLiteral("Software\\Outro");
    // A custom RegistryPath replaces only the prefix; the class and the name still follow it.
    EXPECT_EQ(outro->FullRegistryPath(), QStringLiteral("Software\\Outro\\QDialog\\dbEditProduto"));
}

} // namespace
