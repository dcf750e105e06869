// Every look-up edit of every side-menu command used as a new user would (one kept off by its "Todos" box
// once the box is cleared): the search opens, the first row is picked, and the code with the name beside it
// are filled.
#include "ProgramaTeste.h"

#include "app/Comandos.h"
#include "app/Encerramento.h"
#include "app/FrmPrincipal.h"
#include "app/Global.h"
#include "app/MenuLateral.h"
#include "app/Usuario.h"
#include "boleto/screens/RegistroTelas.h"
#include "business/RegistroTelas.h"
#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/RegistroTelas.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Brings the page that holds w to the front in every tab set and page stack above it.
void ConsultasMostrarPagina(QWidget* w, const QWidget* raiz) {
    for (QWidget* p = w; p && p != raiz; p = p->parentWidget()) {
        auto* pilha = qobject_cast<QStackedWidget*>(p->parentWidget());
        if (!pilha) continue;
        if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget()))
            abas->setCurrentWidget(p);
        else
            pilha->setCurrentWidget(p);
    }
    QApplication::processEvents();
}

// A code filter off behind its "Todos" box (a report's customer, a run's customer): the box in the code's
// group is cleared as the user clears it, which lets the code be typed and searched.
void ConsultasDesmarcarTodos(TIDBEditDialog* e, const QWidget* raiz) {
    if (e->isEnabled()) return;
    for (QWidget* p = e->parentWidget(); p && p != raiz; p = p->parentWidget()) {
        auto* grupo = qobject_cast<QGroupBox*>(p);
        if (!grupo) continue;
        for (QCheckBox* todos : grupo->findChildren<QCheckBox*>())
            if (todos->isVisible() && todos->isEnabled() && todos->isChecked()) {
                QTest::mouseClick(todos, Qt::LeftButton, {},
                                  QPoint(todos->height() / 2, todos->height() / 2));
                QApplication::processEvents();
                return;
            }
        return;
    }
}

class TelasUsaveisConsultas : public TProgramaTeste {
protected:
    // Every look-up edit of the screen: a record is started first where the screen adds one (the edits
    // are for typing into it), then each search is used in turn.
    void ConferirConsultas(QWidget* tela, const QString& origem, QStringList& falhas) {
        if (auto* adicionar = tela->findChild<QToolButton*>(QStringLiteral("SpbAdicionar"));
            adicionar && adicionar->isVisible() && adicionar->isEnabled())
            adicionar->click();
        // A settlement screen works on the title it located.
        if (auto* localizar = tela->findChild<QPushButton*>(QStringLiteral("btnLocalizar"));
            localizar && localizar->isVisible() && localizar->isEnabled())
            if (const QString falha = EscolherPrimeiraLinha(localizar); !falha.isEmpty())
                falhas << origem + QStringLiteral(" > Localizar: ") + falha;
        QApplication::processEvents();
        for (TIDBEditDialog* e : tela->findChildren<TIDBEditDialog*>()) {
            ConsultasMostrarPagina(e, tela);
            ConsultasDesmarcarTodos(e, tela);
            // Hidden or locked on purpose (a read-only field of the screen).
            if (!e->isVisible() || !e->isEnabled() || !e->Botao()->isVisible() || !e->Botao()->isEnabled() ||
                e->Editor()->isReadOnly())
                continue;
            const QString nome = origem + QStringLiteral(" > ") + e->objectName() + QStringLiteral(": ");
            const qsizetype antes = duplo->Mensagens.size();
            const QString falha = EscolherPrimeiraLinha(e->Botao());
            QApplication::processEvents();
            for (qsizetype i = antes; i < duplo->Mensagens.size(); ++i)
                falhas << nome + QStringLiteral("mensagem \"") + duplo->Mensagens[i].texto + QLatin1Char('"');
            if (!falha.isEmpty()) {
                falhas << nome + falha;
                continue;
            }
            if (e->Text().trimmed().isEmpty()) falhas << nome + QStringLiteral("código vazio");
            if (QLineEdit* companheiro = e->SQLdbFocusControl) {
                const QString texto = companheiro->text().trimmed();
                if (texto.isEmpty() || texto == QLatin1String("***"))
                    falhas << nome + QStringLiteral("nome ao lado \"") + texto + QLatin1Char('"');
                // A name of the demo data (a payment form) is seen whole beside its code.
                const QString longo = QStringLiteral("30/60/90 DIAS BOLETO");
                const int precisa = companheiro->fontMetrics().horizontalAdvance(longo);
                const int cabe = companheiro->contentsRect().width() - companheiro->textMargins().left() -
                                 companheiro->textMargins().right() - 8;
                if (cabe < precisa)
                    falhas << nome + QStringLiteral("o nome ao lado mostra %1 de %2 pontos de \"%3\"")
                                         .arg(cabe)
                                         .arg(precisa)
                                         .arg(longo);
            }
        }
        duplo->Mensagens.clear();
        if (auto* cancelar = tela->findChild<QToolButton*>(QStringLiteral("SpbCancelar"));
            cancelar && cancelar->isVisible() && cancelar->isEnabled())
            cancelar->click();
        QApplication::processEvents();
    }
};

TEST_F(TelasUsaveisConsultas, CadaConsultaDeCadaTelaPreencheCodigoENome) {
    QStringList falhas;
    QMdiArea* area = janela->AreaTelas;
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Cadastros"));
    // Closing a screen with a record begun throws it away.
    duplo->Responder = [](const QString&) { return true; };
    for (const TComando& c : ComandosMenu()) {
        const QString origem = QString::fromUtf8(c.legenda);
        QToolButton* botao = janela->PnlMenu->Botao(QString::fromLatin1(c.botao));
        ASSERT_NE(botao, nullptr) << c.botao;
        switch (c.modo) {
        case TModoAbertura::Filha:
        case TModoAbertura::Clientes: {
            botao->click();
            QApplication::processEvents();
            QMdiSubWindow* sub = area->activeSubWindow();
            ASSERT_NE(sub, nullptr) << c.botao;
            ConferirConsultas(sub->widget(), origem, falhas);
            sub->close();
            QApplication::processEvents();
            break;
        }
        case TModoAbertura::Modal:
        case TModoAbertura::ModalSemDono:
        case TModoAbertura::Listagem: {
            bool abriu = false;
            QTimer::singleShot(0, [&] {
                QWidget* m = QApplication::activeModalWidget();
                if (!m) return;
                abriu = true;
                ConferirConsultas(m, origem, falhas);
                m->close();
            });
            botao->click();
            QApplication::processEvents();
            EXPECT_TRUE(abriu) << c.botao;
            break;
        }
        default:
            break;
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

} // namespace
