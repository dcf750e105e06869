#include "platform/ui/SaidaTela.h"
#include "platform/ui/MensageiroQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A screen closed while a cell of its grid is still being typed into asks first, in the program's own
// question window. That window takes the focus from the cell, which a grid takes for leaving it: the cell
// must stay open with its text, unwritten, for "Não" to find it as typed; "Sim" closes it unwritten.
TEST(SaidaTela, CelulaAbertaPassaPelaPerguntaComoDigitada) {
    struct TMensageiroReal {
        std::unique_ptr<TMensageiro> Anterior = DefinirMensageiro(std::make_unique<TMensageiroQt>());
        ~TMensageiroReal() { DefinirMensageiro(std::move(Anterior)); }
    } real;
    for (const bool sim : {false, true}) {
        SCOPED_TRACE(sim ? "Sim" : "Não");
        QWidget tela;
        auto* grade = new QTableView(&tela);
        (new QVBoxLayout(&tela))->addWidget(grade);
        QStandardItemModel modelo(1, 1);
        modelo.setItem(0, 0, new QStandardItem(QStringLiteral("ANTES")));
        grade->setModel(&modelo);
        PerguntarAoSair(&tela, [] { return false; });
        tela.show();
        QApplication::setActiveWindow(&tela);
        grade->setFocus();
        grade->setCurrentIndex(modelo.index(0, 0));
        QTest::keyClick(grade, 'N');
        QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("OVO"));
        ASSERT_EQ(editor->text(), QStringLiteral("NOVO"));

        QString pergunta;
        QTimer::singleShot(0, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa) return;
            pergunta = caixa->text();
            for (QAbstractButton* b : caixa->buttons())
                if (b->text() == (sim ? QStringLiteral("Sim") : QStringLiteral("Não"))) b->click();
        });
        EXPECT_EQ(tela.close(), sim);
        QApplication::processEvents();
        EXPECT_TRUE(pergunta.contains(QStringLiteral("Há alterações não gravadas. Deseja sair sem gravar?")))
            << pergunta.toStdString();
        EXPECT_EQ(modelo.item(0, 0)->text(), QStringLiteral("ANTES"));
        if (!sim) {
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->text(), QStringLiteral("NOVO"));
        }
    }
}

} // namespace
