// Every side-menu command opened as a new user would, in a 1366x768 main window: each screen, and each
// dialog its buttons open, can be used there with mouse and keyboard.
#include "ProgramaTeste.h"

#include "app/Comandos.h"
#include "app/Encerramento.h"
#include "app/FrmPrincipal.h"
#include "app/Global.h"
#include "app/MenuLateral.h"
#include "app/Telas.h"
#include "app/Usuario.h"
#include "boleto/screens/RegistroTelas.h"
#include "business/RegistroTelas.h"
#include "business/finance/FrmContaCorrente.h"
#include "business/reports/RelatoriosReceber.h"
#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/RegistroTelas.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/VisualizacaoRelatorio.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DelegadoGrade.h"
#include "platform/ui/dbcontroles/LigacaoCampo.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/ui/CaixasReais.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// What the window manager's title bar takes from the screen's height above a dialog.
constexpr int TelasUsaveisTituloJanela = 30;
const QSize TelasUsaveisTela(1366, 768);
// How long a window's work may take before a wait gives up (a bound against a hang, not a time check).
constexpr int TelasUsaveisEsperaMaxima = 120000;

// Qt's own English texts that must not reach the user.
const QStringList TelasUsaveisIngles{QStringLiteral("Print Preview"), QStringLiteral("Look in"),
                                     QStringLiteral("Look in:"),      QStringLiteral("File name"),
                                     QStringLiteral("File name:"),    QStringLiteral("Cancel"),
                                     QStringLiteral("Save"),          QStringLiteral("Open"),
                                     QStringLiteral("Yes"),           QStringLiteral("No")};

bool TelasUsaveisVisivel(const QWidget* w, const QWidget* raiz) {
    return w->isVisibleTo(raiz) && w->isVisible();
}

// The scroll area a widget lies in, below the screen (not the widget itself when it scrolls).
const QScrollArea* TelasUsaveisRolagem(const QWidget* w, const QWidget* raiz) {
    for (const QWidget* p = w->parentWidget(); p && p != raiz; p = p->parentWidget())
        if (auto* s = qobject_cast<const QScrollArea*>(p)) return s;
    return nullptr;
}

// The part of the widget the user can see: its rectangle cut by every parent's up to the root, in the
// root's coordinates.
QRect TelasUsaveisAVista(const QWidget* w, const QWidget* raiz) {
    QRect r(w->mapTo(raiz, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != raiz; p = p->parentWidget())
        r &= QRect(p->mapTo(raiz, QPoint(0, 0)), p->size());
    return r & raiz->rect();
}

QString TelasUsaveisNome(const QWidget* w) {
    QString texto;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) texto = b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) texto = g->title();
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName() +
           (texto.isEmpty() ? QString() : QStringLiteral(" \"") + texto + QLatin1Char('"'));
}

bool TelasUsaveisControle(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// Inner parts of Qt's composite widgets (a combo's line edit, a spin box's, a scroll bar's buttons,
// the header's corner button, the tab bar's scroll arrows) are checked through their owner.
bool TelasUsaveisParteInterna(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p))
            return true;
        if (qobject_cast<const QTextEdit*>(p) || qobject_cast<const QPlainTextEdit*>(p)) return true;
    }
    return false;
}

QStringList TelasUsaveisColunasCruas(const QTableView* grade) {
    static const QRegularExpression identificador(QStringLiteral("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$"));
    QStringList cruas;
    const QAbstractItemModel* m = grade->model();
    if (!m) return cruas;
    auto* modeloDados = qobject_cast<const DatasetModel*>(m);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grade->isColumnHidden(c) || grade->horizontalHeader()->isSectionHidden(c)) continue;
        const QString titulo = m->headerData(c, Qt::Horizontal).toString();
        bool cru = identificador.match(titulo).hasMatch();
        // A field shown under its own name: no caption was given to it.
        if (modeloDados && modeloDados->GetDataset() && modeloDados->FieldIndex(c) >= 0) {
            const Field& f = modeloDados->GetDataset()->Fields(modeloDados->FieldIndex(c));
            if (f.DisplayLabel.isEmpty() && titulo == f.FieldName()) cru = true;
        }
        if (cru) cruas << titulo;
    }
    return cruas;
}

// The four conditions on a screen or a dialog, each page of its tabs in turn; visiveis is the part of
// raiz the user can see, in raiz's coordinates. Returns the faults found.
QStringList TelasUsaveisFalhas(QWidget* raiz, const QRect& visiveis) {
    QStringList falhas;
    QApplication::processEvents();
    auto conferir = [&] {
        for (QWidget* w : raiz->findChildren<QWidget*>()) {
            if (!TelasUsaveisVisivel(w, raiz)) continue;
            if (TelasUsaveisParteInterna(w)) continue;
            const QString nome = TelasUsaveisNome(w);
            if (TelasUsaveisControle(w) && w->isEnabled()) {
                const QWidget* alvo = w;
                if (const QScrollArea* s = TelasUsaveisRolagem(w, raiz)) alvo = s;
                const QRect r(alvo->mapTo(raiz, QPoint(0, 0)), alvo->size());
                const QRect vista = TelasUsaveisAVista(alvo, raiz) & visiveis;
                // Wholly in view; a grid or a long text box may be cut by its screen's edge as long as a
                // good part of it shows.
                const bool grande =
                    qobject_cast<const QAbstractItemView*>(alvo) || qobject_cast<const QTextEdit*>(alvo) ||
                    qobject_cast<const QPlainTextEdit*>(alvo) || qobject_cast<const QScrollArea*>(alvo);
                const bool ok = grande ? vista.height() >= std::min(r.height(), 60) &&
                                             vista.width() >= std::min(r.width(), 60)
                                       : vista.adjusted(-1, -1, 1, 1).contains(r);
                if (!ok)
                    falhas << QStringLiteral(
                                  "fora da área visível: %1 em (%2,%3 %4x%5), visível (%6,%7 %8x%9)")
                                  .arg(nome)
                                  .arg(r.x())
                                  .arg(r.y())
                                  .arg(r.width())
                                  .arg(r.height())
                                  .arg(vista.x())
                                  .arg(vista.y())
                                  .arg(vista.width())
                                  .arg(vista.height());
            }
            const bool rotulado = qobject_cast<const QGroupBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
                                  qobject_cast<const QComboBox*>(w) ||
                                  qobject_cast<const QAbstractSpinBox*>(w);
            // A box holding a grid or a text box needs their minimum only: those scroll.
            const bool rolaDentro =
                qobject_cast<const QGroupBox*>(w) && !w->findChildren<QAbstractScrollArea*>().isEmpty();
            const int precisa = rolaDentro ? w->minimumSizeHint().height() : w->sizeHint().height();
            if (rotulado && w->height() < precisa)
                falhas << QStringLiteral("achatado: %1 com %2 px de altura, precisa de %3")
                              .arg(nome)
                              .arg(w->height())
                              .arg(precisa);
            if (auto* grade = qobject_cast<const QTableView*>(w)) {
                if (w->height() < w->minimumSizeHint().height())
                    falhas << QStringLiteral("grade achatada: %1 com %2 px").arg(nome).arg(w->height());
                const QStringList cruas = TelasUsaveisColunasCruas(grade);
                if (!cruas.isEmpty())
                    falhas << QStringLiteral("colunas sem legenda em %1: %2").arg(nome, cruas.join(u", "));
            }
            QString texto;
            if (auto* l = qobject_cast<const QLabel*>(w)) texto = l->text();
            if (auto* b = qobject_cast<const QAbstractButton*>(w)) texto = b->text();
            if (auto* g = qobject_cast<const QGroupBox*>(w)) texto = g->title();
            texto.remove(QLatin1Char('&'));
            if (TelasUsaveisIngles.contains(texto.trimmed()))
                falhas << QStringLiteral("texto em inglês: %1").arg(nome);
            if (auto* l = qobject_cast<const QLabel*>(w);
                l && !l->buddy() && l->textFormat() != Qt::RichText && l->text().contains(QLatin1Char('&')) &&
                !l->text().contains(QStringLiteral("&&")))
                falhas << QStringLiteral("\"&\" mostrado como texto: %1 \"%2\"").arg(nome, l->text());
        }
        if (TelasUsaveisIngles.contains(raiz->windowTitle()))
            falhas << QStringLiteral("título em inglês: %1").arg(raiz->windowTitle());
    };
    conferir();
    // The other pages of every tab set, one at a time.
    for (QTabWidget* abas : raiz->findChildren<QTabWidget*>()) {
        if (!TelasUsaveisVisivel(abas, raiz)) continue;
        const int atual = abas->currentIndex();
        for (int i = 0; i < abas->count(); ++i) {
            if (i == atual || !abas->isTabEnabled(i) || !abas->isTabVisible(i)) continue;
            abas->setCurrentIndex(i);
            QApplication::processEvents();
            const QStringList antes = falhas;
            conferir();
            for (qsizetype k = antes.size(); k < falhas.size(); ++k)
                falhas[k] = QStringLiteral("[aba %1] ").arg(abas->tabText(i)) + falhas[k];
        }
        abas->setCurrentIndex(atual);
    }
    falhas.removeDuplicates();
    return falhas;
}

// A dialog fits the display below its own title bar, and its contents fit the dialog.
QStringList TelasUsaveisFalhasDialogo(QWidget* dialogo) {
    QStringList falhas;
    QApplication::processEvents();
    const QSize cabe(TelasUsaveisTela.width(), TelasUsaveisTela.height() - TelasUsaveisTituloJanela);
    if (dialogo->width() > cabe.width() || dialogo->height() > cabe.height() ||
        dialogo->minimumWidth() > cabe.width() || dialogo->minimumHeight() > cabe.height())
        falhas << QStringLiteral("janela de %1x%2 (mínimo %3x%4) não cabe em %5x%6")
                      .arg(dialogo->width())
                      .arg(dialogo->height())
                      .arg(dialogo->minimumWidth())
                      .arg(dialogo->minimumHeight())
                      .arg(cabe.width())
                      .arg(cabe.height());
    // Seen at the size it would have on the display.
    if (dialogo->height() > cabe.height()) dialogo->resize(dialogo->width(), cabe.height());
    falhas << TelasUsaveisFalhas(dialogo, dialogo->rect());
    return falhas;
}

class TelasUsaveis : public TProgramaTeste {
protected:
    // Clicks the button and checks the modal window it opens; false when none opened.
    bool ConferirModal(QAbstractButton* botao, const QString& origem, QStringList& falhas) {
        return ConferirModalAberto(botao, [&](QWidget* m) {
            for (const QString& f : TelasUsaveisFalhasDialogo(m))
                falhas << origem + QStringLiteral(" > ") + m->windowTitle() + QStringLiteral(": ") + f;
        });
    }

    // The buttons of a screen that open a dialog of their own without asking the database first: the
    // search of the button bar and the look-ups.
    void ConferirDialogosDaTela(QWidget* tela, const QString& origem, QStringList& falhas) {
        for (QAbstractButton* b : tela->findChildren<QAbstractButton*>()) {
            if (!TelasUsaveisVisivel(b, tela) || !b->isEnabled()) continue;
            if (b->objectName() != QLatin1String("SpbProcurar")) continue;
            ConferirModal(b, origem + QStringLiteral(" > ") + b->objectName(), falhas);
        }
    }

    // Opens a child screen of the menu as its button does; null for the commands that open no child.
    QWidget* AbrirTela(const TComando& c) {
        if (c.modo != TModoAbertura::Filha && c.modo != TModoAbertura::Clientes) return nullptr;
        QToolButton* botao = janela->PnlMenu->Botao(QString::fromLatin1(c.botao));
        if (!botao) return nullptr;
        botao->click();
        QApplication::processEvents();
        QMdiSubWindow* sub = janela->AreaTelas->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    // Closes the active screen, saying yes to leaving what was typed.
    void FecharTela() {
        duplo->Responder = [](const QString&) { return true; };
        if (QMdiSubWindow* sub = janela->AreaTelas->activeSubWindow()) sub->close();
        QApplication::processEvents();
        duplo->Responder = {};
    }

    // The screen's Adicionar, where it has one: its fields take typing.
    void Adicionar(QWidget* tela) {
        for (QToolButton* b : tela->findChildren<QToolButton*>(QStringLiteral("SpbAdicionar")))
            if (b->isVisibleTo(tela) && b->isEnabled()) {
                b->click();
                QApplication::processEvents();
                return;
            }
    }

    // "Configuração › Boleto Bancário", opened from the side menu.
    TFrmContaCorrente* AbrirBoletoBancario() {
        janela->PnlMenu->ClicarGrupo(QStringLiteral("Configuração"));
        janela->activateWindow();
        QApplication::setActiveWindow(janela.get());
        janela->PnlMenu->Botao(QStringLiteral("sbBoleto"))->click();
        QApplication::processEvents();
        return qobject_cast<TFrmContaCorrente*>(TelaAberta(QStringLiteral("TFrmContaCorrente")));
    }

    // A click of the mouse, and what it sets going.
    static void Clicar(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Shows the tab pages a widget lies on.
    static void MostrarPaginas(QWidget* w) {
        for (QWidget* p = w; p && p->parentWidget(); p = p->parentWidget())
            if (auto* abas = qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()))
                if (abas->indexOf(p) >= 0) abas->setCurrentWidget(p);
        QApplication::processEvents();
    }
};

// The wheel turned over a control as the pointer passes.
void TelasUsaveisRodar(QWidget* w) {
    const QPointF centro(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(centro, w->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

QString TelasUsaveisValorControle(const QWidget* w) {
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return QString::number(c->currentIndex()) + c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
    return {};
}

TEST_F(TelasUsaveis, CadaComandoDoMenuCabeEmUmaTelaDe1366x768) {
    QStringList falhas;
    QMdiArea* area = janela->AreaTelas;
    // The menu as the user has it while choosing: open at its full width.
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Cadastros"));
    for (const TComando& c : ComandosMenu()) {
        const QString origem = QString::fromUtf8(c.legenda);
        QToolButton* botao = janela->PnlMenu->Botao(QString::fromLatin1(c.botao));
        ASSERT_NE(botao, nullptr) << c.botao;
        switch (c.modo) {
        case TModoAbertura::Filha:
        case TModoAbertura::Clientes:
        case TModoAbertura::Grafico: {
            botao->click();
            QApplication::processEvents();
            QMdiSubWindow* sub = area->activeSubWindow();
            ASSERT_NE(sub, nullptr) << c.botao;
            QWidget* tela = sub->widget();
            // What the child area shows of the screen, in the screen's coordinates.
            const QRect areaVisivel(tela->mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
            for (const QString& f : TelasUsaveisFalhas(tela, areaVisivel & tela->rect()))
                falhas << origem + QStringLiteral(": ") + f;

            ConferirDialogosDaTela(tela, origem, falhas);
            sub->close();
            QApplication::processEvents();
            break;
        }
        case TModoAbertura::Modal:
        case TModoAbertura::ModalSemDono:
        case TModoAbertura::Listagem:
            EXPECT_TRUE(ConferirModal(botao, origem, falhas)) << c.botao;
            break;
        default:
            break;
        }
    }
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'\n').toStdString();
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// As a new user first sees it: the side menu collapsed, each group button showing a caption (never a
// blank strip) with the whole one as its tooltip, and the screen opened from it beside. With
// VELORA_RETRATO set, the window is saved there as a picture (the README's).
TEST_F(TelasUsaveis, MenuRecolhidoMostraOsGruposAoLadoDaTela) {
    TMenuLateral& menu = *janela->PnlMenu;
    ASSERT_EQ(menu.width(), TMenuLateral::LarguraFechada);
    for (const TGrupoMenu& g : GruposMenu()) {
        auto* b = dynamic_cast<TBotaoMenu*>(menu.Botao(QStringLiteral("btn") + QString::fromUtf8(g.legenda)));
        ASSERT_NE(b, nullptr);
        const QString visivel = b->TextoVisivel();
        EXPECT_FALSE(visivel.isEmpty() || visivel == QStringLiteral("…")) << g.legenda;
        EXPECT_LE(b->fontMetrics().horizontalAdvance(visivel), b->width()) << g.legenda;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(g.legenda));
    }
    menu.ClicarGrupo(QStringLiteral("Cadastros"));
    menu.Botao(QStringLiteral("sbPF"))->click();
    janela->btnMenu->click(); // collapsed again, as the title bar's button leaves it
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(menu.width(), TMenuLateral::LarguraFechada);
    QWidget* tela = TelaAberta(QStringLiteral("TFrmClientes"));
    ASSERT_NE(tela, nullptr);
    // The screen fills the room the collapsed menu leaves.
    QMdiArea* area = janela->AreaTelas;
    EXPECT_EQ(area->activeSubWindow()->geometry(), area->viewport()->rect());

    // Adicionar starts at the CPF, and Tab goes down the page from the name, the first field, to it.
    auto* registro = qobject_cast<QWidget*>(tela);
    janela->activateWindow();
    QToolButton* adicionar = registro->findChild<QToolButton*>(QStringLiteral("SpbAdicionar"));
    ASSERT_NE(adicionar, nullptr);
    adicionar->click();
    QApplication::processEvents();
    QWidget* nome = registro->findChild<QWidget*>(QStringLiteral("EditNOME"));
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), registro->findChild<QWidget*>(QStringLiteral("EditCPF_CNPJ")));
    QWidget* proximo = nome->nextInFocusChain();
    while (proximo != nome &&
           !((proximo->focusPolicy() & Qt::TabFocus) && proximo->isEnabled() && proximo->isVisible()))
        proximo = proximo->nextInFocusChain();
    EXPECT_EQ(proximo, registro->findChild<QWidget*>(QStringLiteral("EditCPF_CNPJ")));
    if (const QByteArray retrato = qgetenv("VELORA_RETRATO"); !retrato.isEmpty()) {
        EXPECT_TRUE(janela->grab().save(QString::fromLocal8Bit(retrato), "PNG"));
    }
}

// The print preview as a listing opens it (maximised), its pages laid out while it shows: the window, its
// whole tool bar and the page fit the display. With VELORA_RETRATO_VISUALIZACAO set, the window is saved
// there as a picture.
TEST_F(TelasUsaveis, VisualizacaoDeListagemCabeEmUmaTelaDe1366x768) {
    TFiltroReceber filtro;
    filtro.Tipo = TFiltroReceber::Receber;
    filtro.DataIni = QDate(2000, 1, 1);
    filtro.DataFim = QDate(2099, 12, 31);
    auto listagem = CriarRelatorioReceber(filtro);
    TRelatorio relatorio;
    listagem->Construir(relatorio);
    TOpcoesVisualizacao opcoes;
    opcoes.Titulo = listagem->Titulo();
    TJanelaVisualizacao previa(relatorio, opcoes, janela.get());
    previa.resize(TelasUsaveisTela.width(), TelasUsaveisTela.height() - TelasUsaveisTituloJanela);
    QSignalSpy encerrada(&previa, &TJanelaVisualizacao::ProducaoEncerrada);
    previa.show();
    // Bounded, so that a preview that never finishes fails here instead of hanging the suite.
    ASSERT_TRUE(!encerrada.isEmpty() || encerrada.wait(TelasUsaveisEsperaMaxima))
        << "a visualização não terminou de produzir as páginas";
    ASSERT_GE(previa.QuantidadePaginas(), 1);
    QStringList falhas = TelasUsaveisFalhasDialogo(&previa);
    auto* barra = previa.findChild<QToolBar*>();
    ASSERT_NE(barra, nullptr);
    for (QAction* a : barra->actions())
        if (QWidget* w = barra->widgetForAction(a);
            w && a->isVisible() && !a->isSeparator() && !w->isVisible())
            falhas << QStringLiteral("fora da barra: %1").arg(a->text());
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'\n').toStdString();
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    if (const QByteArray retrato = qgetenv("VELORA_RETRATO_VISUALIZACAO"); !retrato.isEmpty()) {
        EXPECT_TRUE(previa.grab().save(QString::fromLocal8Bit(retrato), "PNG"));
    }
}

// "1.234,56" typed key by key, as a Brazilian user writes money, in every money, price, percentage and
// quantity edit and grid cell of every menu screen (its Adicionar pressed first) reads 1234,56; the
// wheel over a combo, spin box or date editor that has not the focus changes nothing. With
// VELORA_RETRATO_TELAS set, each screen is saved there as a picture once typed into.
TEST_F(TelasUsaveis, DinheiroDigitadoComMilharERodaSemFocoEmCadaTela) {
    QStringList falhas;
    int digitados = 0, rodados = 0;
    const Currency esperado = Currency::LerDigitado(QStringLiteral("1.234,56"));
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Cadastros"));
    janela->activateWindow();
    QApplication::setActiveWindow(janela.get());
    for (const TComando& c : ComandosMenu()) {
        QWidget* tela = AbrirTela(c);
        if (!tela) continue;
        const QString origem = QString::fromUtf8(c.legenda);
        Adicionar(tela);
        PreencherObrigatorios(tela);
        duplo->Mensagens.clear();

        for (QWidget* w : tela->findChildren<QWidget*>()) {
            if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractSpinBox*>(w)) continue;
            MostrarPaginas(w);
            if (!w->isVisible() || !w->isEnabled()) continue;
            if (w->hasFocus()) continue;
            const QString antes = TelasUsaveisValorControle(w);
            TelasUsaveisRodar(w);
            ++rodados;
            if (TelasUsaveisValorControle(w) != antes || w->hasFocus())
                falhas << origem + QStringLiteral(": a roda mudou %1 sem foco (\"%2\" para \"%3\")")
                                       .arg(TelasUsaveisNome(w), antes, TelasUsaveisValorControle(w));
        }

        for (TDBEdit* e : tela->findChildren<TDBEdit*>()) {
            const Field* f = e->Ligacao()->Campo();
            if (!f || (f->DataType() != FieldType::Currency && f->DataType() != FieldType::Float)) continue;
            MostrarPaginas(e);
            if (!e->isVisible() || !e->isEnabled() || e->isReadOnly()) continue;
            e->setFocus();
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(e, QStringLiteral("1.234,56"));
            QTest::keyClick(e, Qt::Key_Tab);
            ++digitados;
            const Field* lido = e->Ligacao()->Campo();
            if (!lido || lido->AsCurrency() != esperado)
                falhas << origem + QStringLiteral(": \"1.234,56\" em %1 leu %2")
                                       .arg(e->Legenda(), lido ? lido->AsCurrency().ToString(4) : QString());
        }

        for (QAbstractItemView* grade : tela->findChildren<QAbstractItemView*>()) {
            if (qobject_cast<QHeaderView*>(grade)) continue;
            QAbstractItemModel* m = grade->model();
            if (!m || m->rowCount() == 0) continue;
            for (int coluna = 0; coluna < m->columnCount(); ++coluna) {
                const QModelIndex celula = m->index(0, coluna);
                const Field* f = TDelegadoGrade::Campo(celula);
                if (!f || !(m->flags(celula) & Qt::ItemIsEditable) ||
                    (f->DataType() != FieldType::Currency && f->DataType() != FieldType::Float))
                    continue;
                MostrarPaginas(grade);
                if (!grade->isVisible() || !grade->isEnabled()) continue;
                grade->setFocus();
                QApplication::processEvents();
                // Entering the grid may save the screen's record first and read its rows again.
                if (m->rowCount() == 0 || !(m->flags(m->index(0, coluna)) & Qt::ItemIsEditable)) continue;
                grade->setCurrentIndex(celula);
                grade->edit(celula);
                QLineEdit* editor = nullptr;
                for (QLineEdit* e : grade->viewport()->findChildren<QLineEdit*>())
                    if (e->isVisible()) editor = e;
                if (!editor) {
                    falhas << origem + QStringLiteral(": a célula %1 não abriu para digitar")
                                           .arg(TDelegadoGrade::Legenda(celula));
                    continue;
                }
                QTest::keyClicks(editor, QStringLiteral("1.234,56"));
                QTest::keyClick(editor, Qt::Key_Return);
                QApplication::processEvents(); // the cell is written once the key is handled
                ++digitados;
                const QVariant lido = m->index(0, coluna).data(Qt::EditRole);
                if (lido.value<Currency>() != esperado && Currency::FromDouble(lido.toDouble()) != esperado)
                    falhas << origem + QStringLiteral(": \"1.234,56\" na célula %1 leu %2")
                                           .arg(TDelegadoGrade::Legenda(celula), lido.toString());
            }
        }
        for (const QString& t : duplo->Textos())
            falhas << origem + QStringLiteral(": mensagem \"%1\"").arg(t);
        if (const QByteArray pasta = qgetenv("VELORA_RETRATO_TELAS"); !pasta.isEmpty()) {
            EXPECT_TRUE(janela->grab().save(QString::fromLocal8Bit(pasta) + QLatin1Char('/') +
                                            QLatin1String(c.botao) + QStringLiteral(".png")));
        }
        FecharTela();
    }
    // The walk reached the screens' controls at all.
    EXPECT_GT(digitados, 20);
    EXPECT_GT(rodados, 10);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// "Configuração › Boleto Bancário": a new account starts with an empty boleto group (it showed the last
// account's), and one without its holder's name is not written by a click into that group (an account with
// no name and no bank was written, with boleto settings of no bank, and "Cancelar" left them): one box says
// the name is required, the clerk is back at the name, and "Cancelar" leaves nothing. With the name, the
// click shows the settings taken from the account, writing nothing; "Gravar" writes both.
TEST_F(TelasUsaveis, ContaSemNomeNaoSeGravaAoEntrarNoGrupoDoBoleto) {
    TFrmContaCorrente* tela = AbrirBoletoBancario();
    ASSERT_NE(tela, nullptr);
    const auto linhas = [] {
        return GConexao
            ->QueryValue(QStringLiteral("SELECT (SELECT COUNT(*) FROM FIN_CONTA_CORRENTE) || '/' || "
                                        "(SELECT COUNT(*) FROM FIN_CONTA_CORRENTE_BOLETO) FROM RDB$DATABASE"))
            .toString();
    };
    const QString antes = linhas();
    auto* banco = tela->gbBoleto->findChild<QLineEdit*>(QStringLiteral("edtBANCO"));
    ASSERT_NE(banco, nullptr);

    Clicar(tela->FrmFrameBotoes1->SpbAdicionar);
    QStringList mostrados;
    for (const QLineEdit* e : tela->gbBoleto->findChildren<QLineEdit*>())
        if (!e->text().isEmpty()) mostrados << e->objectName() + QStringLiteral("=") + e->text();
    EXPECT_TRUE(mostrados.isEmpty()) << mostrados.join(u' ').toStdString();
    {
        TCaixasReais caixas;
        Clicar(banco);
        QApplication::setActiveWindow(janela.get());
        EXPECT_EQ(linhas(), antes);
        ASSERT_EQ(caixas.Textos.size(), 1) << caixas.Textos.join(u'|').toStdString();
        EXPECT_TRUE(caixas.Textos[0].endsWith(
            QStringLiteral("Campo \"Correntista da Conta (Seu nome ou nome da empresa)\" é obrigatório.")))
            << caixas.Textos[0].toStdString();
    }
    EXPECT_EQ(QApplication::focusWidget(), tela->EditNome);
    Clicar(tela->FrmFrameBotoes1->SpbCancelar);
    EXPECT_EQ(tela->dbTabela->State(), DatasetState::Browse);
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tabPrincipal);
    EXPECT_EQ(linhas(), antes);

    Clicar(tela->FrmFrameBotoes1->SpbAdicionar);
    Clicar(tela->EditNome);
    QTest::keyClicks(tela->EditNome, QStringLiteral("FILIAL CENTRO"));
    Clicar(banco);
    EXPECT_EQ(linhas(), antes);
    EXPECT_EQ(tela->dbTabela->State(), DatasetState::Insert);
    EXPECT_EQ(tela->gbBoleto->findChild<QLineEdit*>(QStringLiteral("edtNOME_CEDENTE"))->text(),
              QStringLiteral("FILIAL CENTRO"));
    Clicar(tela->FrmFrameBotoes1->SpbSalvar);
    EXPECT_EQ(GConexao
                  ->QueryValue(QStringLiteral("SELECT B.NOME_CEDENTE FROM FIN_CONTA_CORRENTE_BOLETO B JOIN "
                                              "FIN_CONTA_CORRENTE C ON C.CODIGO=B.CODIGO WHERE "
                                              "C.NOME_CORRENTISTA='FILIAL CENTRO'"))
                  .toString(),
              QStringLiteral("FILIAL CENTRO"));
    EXPECT_EQ(tela->dbTabela->State(), DatasetState::Browse);
    FecharTela();
}

// "Configuração › Boleto Bancário": "Cancelar" wrote what had been typed in the boleto group (leaving the
// group wrote it, and "Cancelar" leaves it): a "Nosso número" 777 typed and cancelled was the next run's
// number. Entering the group wrote the account as typed: a "Saldo Inicial" of 9.999,00 typed and cancelled
// was the account's from the click on, and the next entry copied the typed agency into the settings. Entering
// the group now writes nothing: "Cancelar" discards what was typed in the account and in the group, whether
// the clerk left the group first or not, on an account being changed or a new one (neither written);
// "Gravar" writes both.
TEST_F(TelasUsaveis, CancelarDescartaOQueFoiDigitadoNoGrupoDoBoleto) {
    TFrmContaCorrente* tela = AbrirBoletoBancario();
    ASSERT_NE(tela, nullptr);
    const auto digitar = [&](QLineEdit* campo, const QString& texto) {
        Clicar(campo);
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, texto);
    };
    // The account's own field (the group has an "Agência" too).
    const auto daConta = [&](const char* nome) -> QLineEdit* {
        for (QLineEdit* e : tela->tabDetalhe->findChildren<QLineEdit*>(QLatin1String(nome)))
            if (!tela->gbBoleto->isAncestorOf(e)) return e;
        return nullptr;
    };
    auto* carteira = tela->gbBoleto->findChild<QLineEdit*>(QStringLiteral("edtCARTEIRA"));
    auto* nossoNumero = tela->gbBoleto->findChild<QLineEdit*>(QStringLiteral("edtPROXIMONOSSONUMERO"));
    auto* agenciaDoBoleto = tela->gbBoleto->findChild<QLineEdit*>(QStringLiteral("edtAGENCIA"));
    QLineEdit* saldo = daConta("edtSALDOINICIAL");
    QLineEdit* fone = daConta("edtFONE");
    QLineEdit* agencia = daConta("edtAGENCIA");
    for (QLineEdit* e : {carteira, nossoNumero, agenciaDoBoleto, saldo, fone, agencia})
        ASSERT_NE(e, nullptr);
    const auto configuracao = [](int conta) {
        return GConexao
            ->QueryValue(
                QStringLiteral(
                    "SELECT COALESCE(CARTEIRA, '') || '/' || COALESCE(PROXIMONOSSONUMERO, '') || '/' "
                    "|| COALESCE(AGENCIA, '') FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=:C"),
                {{QStringLiteral("C"), conta}})
            .toString();
    };
    const auto contas = [] {
        return GConexao
            ->QueryValue(
                QStringLiteral("SELECT LIST(CODIGO || '=' || SALDOINICIAL || '/' || FONE || '/' || "
                               "AGENCIA, ' ') FROM (SELECT * FROM FIN_CONTA_CORRENTE ORDER BY CODIGO)"))
            .toString();
    };
    const QString contasAntes = contas();
    const QString configuracaoAntes = configuracao(1);
    EXPECT_EQ(configuracaoAntes, QStringLiteral("17/0/3064"));

    const struct {
        const char* caso;
        bool nova;
        bool saiDoGrupo; // a click on the account's name before "Cancelar"
    } casos[] = {{"alterada", false, false},
                 {"alterada, fora do grupo", false, true},
                 {"nova", true, false},
                 {"nova, fora do grupo", true, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.nova) {
            Clicar(tela->FrmFrameBotoes1->SpbAdicionar);
            digitar(tela->EditNome, QStringLiteral("FILIAL ") + QString::fromUtf8(c.caso).toUpper());
            digitar(tela->dbEditBanco->Editor(), QStringLiteral("1"));
        } else {
            ASSERT_TRUE(tela->dbTabela->Locate(QStringLiteral("CODIGO"), 1));
            Clicar(tela->FrmFrameBotoes1->SpbEditar);
        }
        digitar(saldo, QStringLiteral("9999,00"));
        digitar(fone, QStringLiteral("(19) 9999-0000"));
        digitar(agencia, QStringLiteral("7777"));
        Clicar(carteira); // the group shows the account as typed, and nothing is written
        EXPECT_EQ(agenciaDoBoleto->text(), QStringLiteral("7777"));
        EXPECT_EQ(contas(), contasAntes);
        EXPECT_EQ(configuracao(1), configuracaoAntes);
        digitar(carteira, QStringLiteral("09"));
        digitar(nossoNumero, QStringLiteral("777"));
        if (c.saiDoGrupo) Clicar(tela->EditNome);
        EXPECT_EQ(contas(), contasAntes);
        EXPECT_EQ(configuracao(1), configuracaoAntes);
        Clicar(tela->FrmFrameBotoes1->SpbCancelar);
        EXPECT_EQ(contas(), contasAntes);
        EXPECT_EQ(configuracao(1), configuracaoAntes);
        EXPECT_EQ(tela->dbBoleto->State(), DatasetState::Browse);
        EXPECT_EQ(tela->dbTabela->State(), DatasetState::Browse);
        EXPECT_TRUE(tela->FrmFrameBotoes1->SpbAdicionar->isEnabled());
        // The list, and the next entry into the group, show the account as stored.
        ASSERT_TRUE(tela->dbTabela->Locate(QStringLiteral("CODIGO"), 1));
        EXPECT_EQ(tela->dbTabela->FieldByName(QStringLiteral("SALDOINICIAL")).AsCurrency(), Currency(5000));
        Clicar(tela->FrmFrameBotoes1->SpbEditar);
        Clicar(carteira);
        EXPECT_EQ(agenciaDoBoleto->text(), QStringLiteral("3064"));
        EXPECT_EQ(carteira->text(), QStringLiteral("17"));
        Clicar(tela->FrmFrameBotoes1->SpbCancelar);
        EXPECT_EQ(configuracao(1), configuracaoAntes);
    }

    // "Gravar" writes what was typed in the account and in the group.
    ASSERT_TRUE(tela->dbTabela->Locate(QStringLiteral("CODIGO"), 1));
    Clicar(tela->FrmFrameBotoes1->SpbEditar);
    digitar(saldo, QStringLiteral("6000,00"));
    digitar(nossoNumero, QStringLiteral("777"));
    Clicar(tela->EditNome);
    Clicar(tela->FrmFrameBotoes1->SpbSalvar);
    EXPECT_EQ(configuracao(1), QStringLiteral("17/777/3064"));
    EXPECT_TRUE(contas().startsWith(QStringLiteral("1=6000.0000/(19) 3731-0000/3064")))
        << contas().toStdString();

    // A new account and the settings typed with it are written by its "Gravar", under its code.
    Clicar(tela->FrmFrameBotoes1->SpbAdicionar);
    digitar(tela->EditNome, QStringLiteral("FILIAL SUL"));
    digitar(tela->dbEditBanco->Editor(), QStringLiteral("1"));
    digitar(agencia, QStringLiteral("4321"));
    digitar(carteira, QStringLiteral("05"));
    Clicar(tela->FrmFrameBotoes1->SpbSalvar);
    const int nova = GConexao
                         ->QueryValue(QStringLiteral(
                             "SELECT CODIGO FROM FIN_CONTA_CORRENTE WHERE NOME_CORRENTISTA='FILIAL SUL'"))
                         .toInt();
    ASSERT_GT(nova, 1);
    EXPECT_EQ(configuracao(nova), QStringLiteral("05//4321"));

    // Typed, then the grid's page and another account: what was typed is that account's, written as the
    // move writes the account's own fields, never dropped or given to the other one.
    ASSERT_TRUE(tela->dbTabela->Locate(QStringLiteral("CODIGO"), 1));
    Clicar(tela->FrmFrameBotoes1->SpbEditar);
    digitar(nossoNumero, QStringLiteral("778"));
    tela->PageControl->setCurrentWidget(tela->tabPrincipal);
    QApplication::processEvents();
    const int outra = tela->dbTabela->RecordCount() - 1;
    ASSERT_GT(outra, 0);
    const int codigoOutra = tela->cxGridDados->model()->index(outra, 0).data().toInt();
    const QString daOutra = configuracao(codigoOutra);
    QTest::mouseClick(tela->cxGridDados->viewport(), Qt::LeftButton, {},
                      tela->cxGridDados->visualRect(tela->cxGridDados->model()->index(outra, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(tela->dbTabela->FieldByName(QStringLiteral("CODIGO")).AsInteger(), codigoOutra);
    EXPECT_EQ(configuracao(1), QStringLiteral("17/778/3064"));
    EXPECT_EQ(configuracao(codigoOutra), daOutra);

    // An account only shown: entering its group starts nothing; typed into, its settings are saved by Gravar.
    ASSERT_TRUE(tela->dbTabela->Locate(QStringLiteral("CODIGO"), 1));
    tela->PageControl->setCurrentWidget(tela->tabDetalhe);
    QApplication::processEvents();
    Clicar(carteira);
    EXPECT_EQ(tela->dbBoleto->State(), DatasetState::Browse);
    EXPECT_TRUE(tela->FrmFrameBotoes1->SpbAdicionar->isEnabled());
    digitar(carteira, QStringLiteral("19"));
    Clicar(tela->FrmFrameBotoes1->SpbSalvar);
    EXPECT_EQ(configuracao(1), QStringLiteral("19/778/3064"));
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
    FecharTela();
}

// Closing the main window while a screen holds typed changes: "Não" to leaving them keeps the program
// and the screen open, in edit with what was typed; "Sim" closes both.
TEST_F(TelasUsaveis, FecharComTelaEditadaERespostaNaoMantemAsDuas) {
    bool encerrou = false;
    DefinirEncerramento([&] { encerrou = true; });
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Cadastros"));
    janela->activateWindow();
    QApplication::setActiveWindow(janela.get());
    janela->PnlMenu->Botao(QStringLiteral("sbPJ"))->click();
    QApplication::processEvents();
    QWidget* tela = TelaAberta(QStringLiteral("TFrmClientes"));
    ASSERT_NE(tela, nullptr);
    Adicionar(tela);
    auto* nome = tela->findChild<TDBEdit*>(QStringLiteral("EditNOME"));
    ASSERT_NE(nome, nullptr);
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("MERCADO CENTRAL"));
    Dataset* ds = nome->Ligacao()->GetDataset();
    ASSERT_EQ(ds->State(), DatasetState::Insert);

    duplo->Respostas = {false};
    EXPECT_FALSE(janela->close());
    ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'\n').toStdString();
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
        QStringLiteral("Há alterações não gravadas. Deseja sair sem gravar?")));
    EXPECT_FALSE(encerrou);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(TelaAberta(QStringLiteral("TFrmClientes")), tela);
    EXPECT_EQ(ds->State(), DatasetState::Insert);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("MERCADO CENTRAL"));
    EXPECT_EQ(nome->text(), QStringLiteral("MERCADO CENTRAL"));

    duplo->Respostas = {true};
    EXPECT_TRUE(janela->close());
    EXPECT_TRUE(encerrou);
}

} // namespace
