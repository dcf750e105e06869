#include "platform/core/Currency.h"
#include "platform/db/Dataset.h"
#include "platform/ui/FiltroRoda.h"
#include "platform/ui/dbcontroles/DBCheckBox.h"
#include "platform/ui/dbcontroles/DBComboLista.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/dbcontroles/DBMemo.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A product row with a price and a quantity, edited in a form and in a grid as a screen does.
class ControlesNumericos : public ::testing::Test {
protected:
    void SetUp() override {
        banco = TBancoTeste::Vazio();
        banco->Executar({QStringLiteral("CREATE TABLE ITEM (CODIGO INTEGER NOT NULL PRIMARY KEY, PRECO "
                                        "NUMERIC(18,4), QTDE NUMERIC(18,4), DIAS INTEGER)"),
                         QStringLiteral("INSERT INTO ITEM VALUES (1, 5, 2, 30)")});
        tabela = new Dataset(&banco->Conexao(), &tela);
        tabela->SetSQL(QStringLiteral("SELECT * FROM ITEM ORDER BY CODIGO"));
        auto* l = new QFormLayout(&tela);
        preco = new TDBEdit(&tela);
        auto* rotulo = new QLabel(QStringLiteral("Preço de &Venda:"), &tela);
        rotulo->setBuddy(preco);
        l->addRow(rotulo, preco);
        outro = new QLineEdit(&tela);
        l->addRow(QStringLiteral("Outro"), outro);
        grade = new TDBGrade(&tela);
        l->addRow(grade);
        tabela->Open();
        preco->SetCampo(tabela, QStringLiteral("PRECO"));
        grade->SetDataset(tabela, {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                   {QStringLiteral("QTDE"), QStringLiteral("Quantidade:"), true},
                                   {QStringLiteral("DIAS"), QStringLiteral("Dias"), true}});
        tela.show();
        QApplication::setActiveWindow(&tela);
        outro->setFocus();
    }

    Currency Gravado(const char* coluna) {
        const QVariant v = banco->Conexao().QueryValue(
            QStringLiteral("SELECT %1 FROM ITEM WHERE CODIGO=1").arg(QLatin1String(coluna)));
        return v.typeId() == qMetaTypeId<Currency>() ? v.value<Currency>()
                                                     : Currency::FromInt64(v.toLongLong());
    }

    TMensageiroTeste::Instalado duplo;
    std::unique_ptr<TBancoTeste> banco;
    QWidget tela;
    Dataset* tabela;
    TDBEdit* preco;
    QLineEdit* outro;
    TDBGrade* grade;
};

// Typed key by key as a Brazilian user writes money: "." groups thousands, "," is the decimal. A text that
// does not read that way gets one message naming the field by its caption, and nothing of it is stored.
TEST_F(ControlesNumericos, EditLeValorComoOUsuarioBrasileiroDigita) {
    struct {
        const char* texto;
        const char* valor; // null: refused
    } casos[] = {{"1234,56", "1234.56"}, {"1.234,56", "1234.56"}, {"1234", "1234"},    {"1.030", "1030"},
                 {"1.250,00", "1250"},   {"1,2,3", nullptr},      {"1.23,4", nullptr}, {"12a", nullptr}};
    for (const auto& c : casos) {
        duplo->Mensagens.clear();
        preco->setFocus();
        QTest::keyClick(preco, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(preco, QLatin1String(c.texto));
        outro->setFocus(); // leaves the edit
        if (c.valor) {
            EXPECT_TRUE(duplo->Mensagens.isEmpty()) << c.texto << duplo->Textos().join(u'\n').toStdString();
            EXPECT_EQ(tabela->FieldByName(QStringLiteral("PRECO")).AsCurrency(),
                      Currency::Parse(QLatin1String(c.valor)))
                << c.texto;
            tabela->Post();
            EXPECT_EQ(Gravado("PRECO"), Currency::Parse(QLatin1String(c.valor))) << c.texto;
            continue;
        }
        ASSERT_EQ(duplo->Mensagens.size(), 1) << c.texto;
        EXPECT_EQ(
            duplo->Mensagens[0].texto,
            QStringLiteral("'%1' não é um número para o campo Preço de Venda.").arg(QLatin1String(c.texto)));
        // The value before the refused text stays; the edit keeps the text for correcting it.
        EXPECT_EQ(tabela->FieldByName(QStringLiteral("PRECO")).AsCurrency(), Currency(1250)) << c.texto;
        EXPECT_EQ(preco->text(), QLatin1String(c.texto));
        EXPECT_FALSE(preco->Confirmar());
        tabela->Cancel();
        EXPECT_EQ(Gravado("PRECO"), Currency(1250)) << c.texto;
    }
}

// Out of focus an amount shows its thousands separated, as the grids do; in focus it is typed plain.
TEST_F(ControlesNumericos, EditMostraOMilharForaDoFoco) {
    tabela->Edit();
    tabela->FieldByName(QStringLiteral("PRECO")).SetAsCurrency(Currency::Parse(QStringLiteral("1234.5")));
    EXPECT_EQ(preco->text(), QStringLiteral("1.234,50"));
    preco->setFocus();
    EXPECT_EQ(preco->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(preco->selectedText(), preco->text());
    outro->setFocus();
    EXPECT_EQ(preco->text(), QStringLiteral("1.234,50"));
}

// A grid cell of a quantity reads the same way: "1.030" is a thousand and thirty, never 1,03; a text that
// does not read gives one message naming the column, the cell keeps its value and the user the text.
TEST_F(ControlesNumericos, CelulaDaGradeLeValorComoOUsuarioBrasileiroDigita) {
    struct {
        int coluna;
        const char* texto;
        const char* valor; // null: refused
        const char* mensagem;
    } casos[] = {{1, "1.030", "1030", nullptr},
                 {1, "1.234,56", "1234.56", nullptr},
                 {1, "12,5", "12.5", nullptr},
                 {1, "1,2,3", nullptr, "'1,2,3' não é um número para o campo Quantidade."},
                 {2, "1.200", "1200", nullptr},
                 {2, "1,5", nullptr, "'1,5' não é um número inteiro para o campo Dias."}};
    for (const auto& c : casos) {
        duplo->Mensagens.clear();
        const char* campo = c.coluna == 1 ? "QTDE" : "DIAS";
        const Currency antes = Gravado(campo);
        const QModelIndex celula = grade->model()->index(0, c.coluna);
        grade->setFocus();
        grade->setCurrentIndex(celula);
        grade->edit(celula);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << c.texto;
        // The cell opens with its value plain, selected, so that what is typed replaces it.
        EXPECT_EQ(editor->selectedText(), editor->text());
        QTest::keyClicks(editor, QLatin1String(c.texto));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the cell is written once the key is handled
        if (c.valor) {
            EXPECT_TRUE(duplo->Mensagens.isEmpty()) << c.texto << duplo->Textos().join(u'\n').toStdString();
            EXPECT_EQ(Gravado(campo), Currency::Parse(QLatin1String(c.valor))) << c.texto;
        } else {
            ASSERT_EQ(duplo->Mensagens.size(), 1) << c.texto;
            EXPECT_EQ(duplo->Mensagens[0].texto, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(Gravado(campo), antes) << c.texto;
            // The user stays in the cell with the text, to correct it; Esc gives it up.
            EXPECT_EQ(QApplication::focusWidget(), editor) << c.texto;
            EXPECT_EQ(editor->text(), QLatin1String(c.texto));
            QTest::keyClick(editor, Qt::Key_Escape);
        }
    }
}

// A screen's read-only control over each kind of field, as a screen builds it: bound while its dataset is
// still closed, then made read-only. It refuses what the user does to it on every record shown after that
// (opened, moved to, an edit cancelled, a record saved, the dataset opened again); the same control left
// editable takes it on every one of them.
TEST(ControlesSomenteLeitura, RecusamOQueOUsuarioFazEmTodoRegistro) {
    TMensageiroTeste::Instalado duplo;
    auto banco = TBancoTeste::Vazio();
    banco->Executar(
        {QStringLiteral(
             "CREATE TABLE FICHA (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30), DATA DATE, "
             "PRECO NUMERIC(18,4), OBS VARCHAR(200), ATIVO VARCHAR(3), TIPO INTEGER, SITUACAO "
             "VARCHAR(1), QTDE INTEGER)"),
         QStringLiteral("CREATE TABLE TIPOS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"),
         QStringLiteral("INSERT INTO TIPOS VALUES (1, 'REVENDA')"),
         QStringLiteral("INSERT INTO TIPOS VALUES (2, 'CONSUMO')"),
         QStringLiteral("INSERT INTO TIPOS VALUES (3, 'SERVICO')"),
         QStringLiteral(
             "INSERT INTO FICHA VALUES (1, 'PARAFUSO', '2026-01-10', 5, 'CAIXA', 'SIM', 1, 'A', 0)"),
         QStringLiteral(
             "INSERT INTO FICHA VALUES (2, 'PORCA', '2026-02-11', 7.5, 'AVULSA', 'NAO', 2, 'B', 0)"),
         QStringLiteral("INSERT INTO FICHA VALUES (3, 'ARRUELA', '2026-03-12', 9, NULL, 'SIM', 1, 'A', 0)")});
    QWidget tela;
    auto* l = new QVBoxLayout(&tela);
    auto* outro = new QLineEdit(&tela);
    l->addWidget(outro);
    Dataset ficha(&banco->Conexao());
    ficha.SetSQL(QStringLiteral("SELECT * FROM FICHA ORDER BY CODIGO"));
    tela.show();
    QApplication::setActiveWindow(&tela);

    // Typed over what the edit shows, then left.
    const auto digitar = [&](const char* texto) {
        return [&, texto](QWidget* w) {
            w->setFocus();
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w, QLatin1String(texto));
            outro->setFocus();
        };
    };
    // A click on the box of a check box or a radio button (a click beside its text is no click).
    const auto clicar = [](QWidget* botao) {
        QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(5, botao->height() / 2));
    };
    // The control bound to its field.
    const auto ligado = [&](auto* controle, const char* campo) -> QWidget* {
        controle->SetCampo(&ficha, QString::fromLatin1(campo));
        return controle;
    };
    const struct {
        const char* controle;
        const char* campo;
        std::function<QWidget*()> criar;
        std::function<void(QWidget*)> mexer;
    } tipos[] = {
        {"texto", "NOME", [&] { return ligado(new TDBEdit(&tela), "NOME"); }, digitar("TROCADO")},
        {"data", "DATA", [&] { return ligado(new TDBEdit(&tela), "DATA"); }, digitar("01012030")},
        {"número", "PRECO", [&] { return ligado(new TDBEdit(&tela), "PRECO"); }, digitar("77")},
        {"memo", "OBS", [&] { return ligado(new TDBMemo(&tela), "OBS"); }, digitar("TROCADA")},
        {"caixa", "ATIVO", [&] { return ligado(new TDBCheckBox(QStringLiteral("Ativo"), &tela), "ATIVO"); },
         clicar},
        {"lista", "TIPO",
         [&] {
             auto* c = new TDBComboLista(&tela);
             c->CarregarItens(banco->Conexao(), QStringLiteral("SELECT ID, NOME FROM TIPOS ORDER BY ID"));
             return ligado(c, "TIPO");
         },
         [](QWidget* w) {
             w->setFocus();
             QTest::keyClick(w, Qt::Key_Down);
         }},
        {"opções", "SITUACAO",
         [&] {
             auto* g = new TDBRadioGroup(QStringLiteral("Situação"), &tela);
             g->AdicionarItem(QStringLiteral("Ativa"), QStringLiteral("A"));
             g->AdicionarItem(QStringLiteral("Bloqueada"), QStringLiteral("B"));
             return ligado(g, "SITUACAO");
         },
         [&](QWidget* w) {
             auto* g = static_cast<TDBRadioGroup*>(w);
             for (int i = 0; i < g->Count(); ++i)
                 if (!g->Botao(i)->isChecked()) {
                     clicar(g->Botao(i));
                     break;
                 }
         }},
    };
    const std::pair<const char*, std::function<void()>> registros[] = {
        {"aberto", [&] { ficha.Open(); }},
        {"próximo", [&] { ficha.Next(); }},
        {"último", [&] { ficha.Last(); }},
        {"anterior", [&] { ficha.Prior(); }},
        {"edição cancelada",
         [&] {
             ficha.Edit();
             ficha.FieldByName(QStringLiteral("QTDE")).SetAsInteger(1);
             ficha.Cancel();
         }},
        {"gravado",
         [&] {
             ficha.Edit();
             ficha.FieldByName(QStringLiteral("QTDE")).SetAsInteger(2);
             ficha.Post();
         }},
        {"reaberto",
         [&] {
             ficha.Close();
             ficha.Open();
             ficha.Locate(QStringLiteral("CODIGO"), 2);
         }},
    };
    for (const auto& t : tipos)
        for (const bool somenteLeitura : {true, false}) {
            SCOPED_TRACE(std::string(t.controle) + (somenteLeitura ? " somente leitura" : " editável"));
            ficha.Close();
            QWidget* w = t.criar();
            l->addWidget(w);
            auto* controle = dynamic_cast<TControleDados*>(w);
            ASSERT_NE(controle, nullptr);
            controle->SetSomenteLeitura(somenteLeitura);
            w->show();
            QApplication::processEvents(); // laid out, where a click finds it
            for (const auto& [registro, ir] : registros) {
                SCOPED_TRACE(registro);
                ir();
                const QString antes = ficha.FieldByName(QString::fromLatin1(t.campo)).AsString();
                t.mexer(w);
                const bool mudou = ficha.State() != DatasetState::Browse ||
                                   ficha.FieldByName(QString::fromLatin1(t.campo)).AsString() != antes;
                EXPECT_EQ(mudou, !somenteLeitura)
                    << antes.toStdString() << " -> "
                    << ficha.FieldByName(QString::fromLatin1(t.campo)).AsString().toStdString();
                if (ficha.State() != DatasetState::Browse) ficha.Cancel();
            }
            EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
            delete w;
        }
}

// The wheel over a combo, a spin box or a date editor without the focus scrolls the page and changes
// nothing; once the user puts the focus there, it changes the value.
TEST(FiltroRoda, SoMudaOControleComFoco) {
    TFiltroRoda::Instalar();
    QScrollArea pagina;
    auto* conteudo = new QWidget;
    auto* l = new QVBoxLayout(conteudo);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("Campinas"), QStringLiteral("Cajobi"), QStringLiteral("Cajati")});
    auto* numero = new QSpinBox;
    numero->setValue(10);
    auto* data = new QDateEdit(QDate(2026, 12, 13));
    auto* foco = new QLineEdit;
    l->addWidget(foco);
    l->addWidget(combo);
    l->addWidget(numero);
    l->addWidget(data);
    l->addSpacing(3000);
    pagina.setWidget(conteudo);
    pagina.resize(300, 400);
    pagina.show();
    QApplication::setActiveWindow(&pagina);
    foco->setFocus();
    QApplication::processEvents();

    const auto rodar = [](QWidget* w) {
        const QPointF centro(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent e(centro, w->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    for (QWidget* w : std::initializer_list<QWidget*>{combo, numero, data}) {
        EXPECT_EQ(w->focusPolicy(), Qt::StrongFocus) << w->metaObject()->className();
        const int rolagem = pagina.verticalScrollBar()->value();
        rodar(w);
        EXPECT_GT(pagina.verticalScrollBar()->value(), rolagem) << w->metaObject()->className();
        pagina.verticalScrollBar()->setValue(0);
    }
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(numero->value(), 10);
    EXPECT_EQ(data->date(), QDate(2026, 12, 13));

    combo->setFocus();
    rodar(combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    numero->setFocus();
    rodar(numero);
    EXPECT_EQ(numero->value(), 9);
}

} // namespace
