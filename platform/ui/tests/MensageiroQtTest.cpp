#include "platform/ui/MensageiroQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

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
