#include "platform/ui/MensageiroQt.h"
#include "platform/ui/Mensagens.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void Esc(QWidget* w) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// "Questionar" offers "Ok" and "Não" under the caller's caption, with "Atenção" over the message; the
// highlight paints the title red and sets the message in Courier New 10. Ok gives true, "Não" and Esc false.
TEST(MensageiroQt, QuestionarOkNaoEDestaque) {
    for (const bool destaque : {false, true}) {
        auto d = TMensageiroQt::DialogoQuestionar(QStringLiteral("IMPORTAR PEDIDO "),
                                                  QStringLiteral("PEDIDO......: 7"), destaque);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("IMPORTAR PEDIDO "));
        auto* titulo = d->findChild<QLabel*>(QStringLiteral("lblTitulo"));
        auto* mensagem = d->findChild<QLabel*>(QStringLiteral("lblMensagem"));
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"));
        auto* nao = d->findChild<QPushButton*>(QStringLiteral("btnCancelar"));
        ASSERT_TRUE(titulo && mensagem && ok && nao);
        EXPECT_EQ(titulo->text(), QStringLiteral("Atenção"));
        EXPECT_EQ(mensagem->text(), QStringLiteral("PEDIDO......: 7"));
        EXPECT_EQ(ok->text(), QStringLiteral("&Ok"));
        EXPECT_EQ(nao->text(), QStringLiteral("Não"));
        EXPECT_EQ(titulo->palette().color(QPalette::Window) == QColor(Qt::red), destaque);
        EXPECT_EQ(mensagem->font().family() == QStringLiteral("Courier New"), destaque);
        if (destaque) {
            EXPECT_EQ(mensagem->font().pointSize(), 10);
        }
    }
    const struct {
        const char* acao;
        bool resultado;
    } casos[] = {{"ok", true}, {"nao", false}, {"esc", false}};
    for (const auto& c : casos) {
        auto d = TMensageiroQt::DialogoQuestionar(QStringLiteral("T"), QStringLiteral("m"), false);
        QTimer::singleShot(0, d.get(), [&d, &c] {
            if (QByteArray(c.acao) == "ok")
                d->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            else if (QByteArray(c.acao) == "nao")
                d->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
            else
                Esc(d.get());
        });
        EXPECT_EQ(d->exec() == QDialog::Accepted, c.resultado) << c.acao;
    }
}

// "AvisoSistema" is the "Mensagem" window: its title bar reads "Mensagem" and the memo starts with an
// empty line before the text.
TEST(MensageiroQt, AvisoSistemaComTituloEMemo) {
    auto d = TMensageiroQt::DialogoAviso(QStringLiteral("Venda não autorizada!\r\nO cliente está bloqueado"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Mensagem"));
    auto* titulo = d->findChild<QLabel*>(QStringLiteral("LblBarraTitulo"));
    auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("MemoAviso"));
    ASSERT_TRUE(titulo && memo);
    EXPECT_EQ(titulo->text(), QStringLiteral("Mensagem"));
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\nVenda não autorizada!\nO cliente está bloqueado"));
    QTimer::singleShot(0, d.get(), [&d] { Esc(d.get()); });
    d->exec();
    EXPECT_FALSE(d->isVisible());
}

// "AvisoSistemaErro" is its own window, as the program shows it: captioned "Atenção", a red title bar
// addressed to the user, the memo with an empty line before the text, "Tecle ESC para sair" in red below
// and no button; Esc closes it. With VELORA_RETRATO_AVISO set, the window is saved there as a picture.
TEST(MensageiroQt, AvisoSistemaErroNaJanelaPropria) {
    std::unique_ptr<TMensageiro> anterior = DefinirMensageiro(std::make_unique<TMensageiroQt>());
    DefinirFonteNomeUsuario([] { return QStringLiteral("MARIA"); });
    bool visto = false;
    QTimer::singleShot(0, [&visto] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        visto = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Atenção"));
        auto* titulo = d->findChild<QLabel*>(QStringLiteral("LblBarraTitulo"));
        auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("MemoAviso"));
        QLabel* rodape = nullptr;
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("Tecle ESC para sair")) rodape = l;
        EXPECT_TRUE(titulo && memo && rodape);
        if (titulo) {
            EXPECT_EQ(titulo->text(), QStringLiteral("Atenção, MARIA"));
            EXPECT_EQ(titulo->palette().color(QPalette::Window), QColor(Qt::red));
        }
        if (memo) {
            EXPECT_TRUE(memo->isReadOnly());
            EXPECT_EQ(memo->toPlainText(),
                      QStringLiteral("\nArquivo XML não foi encontrado.\nArquivo: 1.xml"));
        }
        if (rodape) {
            EXPECT_EQ(rodape->palette().color(QPalette::Window), QColor(Qt::red));
        }
        EXPECT_TRUE(d->findChildren<QAbstractButton*>().isEmpty());
        if (const QByteArray retrato = qgetenv("VELORA_RETRATO_AVISO"); !retrato.isEmpty()) {
            EXPECT_TRUE(d->grab().save(QString::fromLocal8Bit(retrato), "PNG"));
        }
        Esc(d);
        // Not closed by Esc: closed here, so that the test goes on.
        if (d->isVisible()) {
            ADD_FAILURE() << "Esc não fechou o aviso";
            d->reject();
        }
    });
    AvisoSistemaErro(QStringLiteral("Arquivo XML não foi encontrado.\r\nArquivo: 1.xml"));
    EXPECT_TRUE(visto);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    DefinirFonteNomeUsuario(nullptr);
    DefinirMensageiro(std::move(anterior));
}

// The tests' double sees both as before: the notice as a "Mensagem" box, the question as a question with
// the caller's title, answered from its queue.
TEST(MensageiroQt, DuploDosTestesVeAvisoEQuestao) {
    TMensageiroTeste::Instalado duplo;
    duplo->Respostas = {true};
    AvisoSistema(QStringLiteral("aviso"));
    EXPECT_TRUE(Questionar(QStringLiteral("TITULO"), QStringLiteral("pergunta"), true));
    ASSERT_EQ(duplo->Mensagens.size(), 2);
    EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Mensagem"));
    EXPECT_EQ(duplo->Mensagens[0].texto, QStringLiteral("aviso"));
    EXPECT_TRUE(duplo->Mensagens[1].pergunta);
    EXPECT_EQ(duplo->Mensagens[1].titulo, QStringLiteral("TITULO"));
}

} // namespace

// A list longer than the screen is high (the captions of every menu command) keeps the box and its button
// on the screen, every line still shown.
TEST(CaixaDeMensagem, ListaLongaCabeNaTela) {
    QStringList linhas;
    for (int i = 1; i <= 60; ++i)
        linhas << QStringLiteral("Comando número %1").arg(i);
    QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Mensagem"), QString());
    TextoDaCaixa(caixa, linhas.join(QLatin1Char('\n')));
    caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    caixa.show();
    QApplication::processEvents();
    const QRect tela = caixa.screen()->availableGeometry();
    EXPECT_LE(caixa.frameGeometry().height(), tela.height());
    EXPECT_LE(caixa.frameGeometry().width(), tela.width());
    for (const QString& l : linhas)
        EXPECT_TRUE(caixa.text().contains(l + QLatin1String("<")) || caixa.text().endsWith(l))
            << l.toStdString();

    // A short text stays as it was.
    QMessageBox curta(QMessageBox::Warning, QStringLiteral("Mensagem"), QString());
    TextoDaCaixa(curta, QStringLiteral("Gravado.\r\nPronto."));
    EXPECT_EQ(curta.text(), QStringLiteral("Gravado.\r\nPronto."));
}
