#include "platform/ui/SaidaTela.h"
#include "platform/ui/LinhasPendentes.h"
#include "platform/ui/MensageiroQt.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/dbcontroles/DBGrade.h"

#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The program's own message windows instead of the tests' double, for the object's lifetime.
struct TMensageiroReal {
    std::unique_ptr<TMensageiro> Anterior = DefinirMensageiro(std::make_unique<TMensageiroQt>());
    ~TMensageiroReal() { DefinirMensageiro(std::move(Anterior)); }
};

// A screen closed while a cell of its grid is still being typed into asks first, in the program's own
// question window. That window takes the focus from the cell, which a grid takes for leaving it: the cell
// must stay open with its text, unwritten, for "Não" to find it as typed; "Sim" closes it unwritten.
TEST(SaidaTela, CelulaAbertaPassaPelaPerguntaComoDigitada) {
    TMensageiroReal real;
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

// "Gravar", F5 or a move of the record above with a grid's row that cannot be written: one question, in the
// program's own box, says that the row could not be written and why, and offers "Voltar à linha" (the
// default: Enter) and "Descartar". It asked "Há alterações não gravadas. Deseja sair sem gravar?" though the
// screen was not closing, after the reason in a box of its own, and its default "Sim" dropped the row.
TEST(SaidaTela, LinhaQueNaoGravaDizPorqueEOfereceVoltarAela) {
    TMensageiroReal real;
    for (const bool descartar : {false, true}) {
        SCOPED_TRACE(descartar ? "Descartar" : "Enter");
        QWidget tela;
        Dataset linhas;
        linhas.AddFieldDef(QStringLiteral("CODIGO"), FieldType::Integer);
        linhas.AddFieldDef(QStringLiteral("NOME"), FieldType::String, 40);
        linhas.CreateDataSet();
        linhas.BeforePost = [](Dataset& ds) {
            if (ds.FieldByName(QStringLiteral("NOME")).AsString().isEmpty()) {
                MensagemInformacao(QStringLiteral("Informe o nome."));
                Abort();
            }
        };
        auto* grade = new TDBGrade(&tela);
        grade->SetDataset(&linhas, {{QStringLiteral("CODIGO"), QStringLiteral("Código"), true},
                                    {QStringLiteral("NOME"), QStringLiteral("Nome"), true}});
        auto* outro = new QPushButton(QStringLiteral("Gravar"), &tela);
        auto* l = new QVBoxLayout(&tela);
        l->addWidget(grade);
        l->addWidget(outro);
        tela.show();
        QApplication::setActiveWindow(&tela);
        linhas.Append();
        linhas.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(7);
        outro->setFocus();

        QStringList caixas;
        QString padrao;
        QTimer::singleShot(0, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa) return;
            caixas << caixa->text();
            // With VELORA_RETRATO_LINHA set, the question is saved there as a picture.
            if (const QString retrato = qEnvironmentVariable("VELORA_RETRATO_LINHA"); !retrato.isEmpty())
                caixa->grab().save(retrato);
            padrao = caixa->defaultButton() ? caixa->defaultButton()->text() : QString();
            if (!descartar) {
                QTest::keyClick(caixa, Qt::Key_Return);
                return;
            }
            for (QAbstractButton* b : caixa->buttons())
                if (b->text() == QStringLiteral("Descartar")) b->click();
        });
        EXPECT_EQ(GravarLinhasPendentes(&tela, {&linhas}), descartar);
        QApplication::processEvents();
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_EQ(caixas[0],
                  QStringLiteral("A linha digitada não pôde ser gravada.\n\nInforme o nome.\n\nDeseja "
                                 "voltar à linha para corrigi-la, ou descartá-la?"));
        EXPECT_EQ(padrao, QStringLiteral("Voltar à linha"));
        if (descartar) {
            EXPECT_EQ(linhas.State(), DatasetState::Browse);
            EXPECT_TRUE(linhas.IsEmpty());
        } else {
            EXPECT_EQ(linhas.State(), DatasetState::Insert);
            EXPECT_EQ(linhas.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 7);
        }
    }
}

} // namespace
