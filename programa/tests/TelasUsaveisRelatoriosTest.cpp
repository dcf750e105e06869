// The report filters of the side menu as a new user opens them on a 1366x768 display: every filter in
// view at once, nothing to scroll to.
#include "ProgramaTeste.h"

#include "app/Comandos.h"
#include "app/MenuLateral.h"
#include "platform/ui/AreaRolagem.h"

#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class TelasUsaveisRelatorios : public TProgramaTeste {};

TEST_F(TelasUsaveisRelatorios, FiltrosAparecemInteirosSemRolar) {
    QStringList falhas;
    int vistos = 0;
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Financeiro"));
    for (const TComando& c : ComandosMenu()) {
        // Only commands that open as a modal dialog, an ownerless modal or a listing are checked;
        // every other command is skipped.
        if (c.modo != TModoAbertura::Modal && c.modo != TModoAbertura::ModalSemDono &&
            c.modo != TModoAbertura::Listagem)
            continue;
        const QString origem = QString::fromUtf8(c.legenda);
        // Queued before the click: if the command runs its dialog modally, the click returns only
        // once the dialog closes, and this timer fires inside the dialog's loop.
        QTimer::singleShot(0, [&] {
            QWidget* dialogo = QApplication::activeModalWidget();
            if (!dialogo) return;
            // Lets pending layout events run before the scroll bars' ranges are read.
            QApplication::processEvents();
            if (auto* area = dialogo->findChild<TAreaRolagem*>()) {
                ++vistos;
                // A maximum above zero on either bar means the filters do not fit.
                if (area->verticalScrollBar()->maximum() > 0 || area->horizontalScrollBar()->maximum() > 0)
                    falhas << QStringLiteral("%1: rola %2 px na vertical e %3 px na horizontal")
                                  .arg(origem)
                                  .arg(area->verticalScrollBar()->maximum())
                                  .arg(area->horizontalScrollBar()->maximum());
            }
            // Closing the dialog lets the click return, so the loop goes on to the next command.
            dialogo->close();
        });
        janela->PnlMenu->Botao(QString::fromLatin1(c.botao))->click();
        QApplication::processEvents();
    }
    // At least six measured dialogs, so a run where none appeared cannot pass with no failures.
    EXPECT_GT(vistos, 5);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

} // namespace
