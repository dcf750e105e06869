#include "platform/ui/Dicas.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// The hint style is yellow, "Segoe UI" 8 bold; a widget's hint is shown by the program's handler (which
// gives it no time-out) and applying the style twice installs one handler.
TEST(Dicas, EstiloAmareloEDicaMostradaPeloPrograma) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_TRUE(app);
    AplicarEstiloDica(*app);
    const qsizetype filhos = app->children().size();
    AplicarEstiloDica(*app);
    EXPECT_EQ(app->children().size(), filhos);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 255, 0));
    EXPECT_EQ(QToolTip::font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(QToolTip::font().pointSize(), 8);
    EXPECT_TRUE(QToolTip::font().bold());
    QPushButton botao(QStringLiteral("Sair"));
    botao.setToolTip(QStringLiteral("Fechar aplicação"));
    botao.show();
    QHelpEvent ajuda(QEvent::ToolTip, QPoint(2, 2), botao.mapToGlobal(QPoint(2, 2)));
    EXPECT_TRUE(QCoreApplication::sendEvent(&botao, &ajuda));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Fechar aplicação"));
    QToolTip::hideText();
}

} // namespace
