#include "platform/core/Currency.h"
#include "platform/db/Dataset.h"
#include "platform/ui/FiltroRoda.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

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
