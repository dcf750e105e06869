// Tab through every screen and dialog a menu command opens, as a clerk types: from field to field in
// reading order, and only then to the buttons, so that a space typed into a field never presses one.
#include "ProgramaTeste.h"

#include "app/Comandos.h"
#include "app/MenuLateral.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/LigacaoCampo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Controls of a layout may touch or overlap by a pixel or two.
constexpr int TabulacaoFolga = 2;

bool TabulacaoBotao(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w) &&
           !qobject_cast<const QRadioButton*>(w);
}

QString TabulacaoNome(const QWidget* w) {
    QString nome = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        nome += QStringLiteral(" \"") + b->text() + QLatin1Char('"');
    return nome;
}

// The control the focus stands in as the user sees it: a grid for its cell editor, a combo or spin box
// for its line edit.
QWidget* TabulacaoControle(QWidget* w) {
    QWidget* controle = w;
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
            qobject_cast<QComboBox*>(p))
            controle = p;
    return controle;
}

// Where b stands against a, each taken as the part of the window that holds it below the widget holding
// both (a field inside a group box is read with its box).
struct TTabulacaoPosicao {
    bool acima = false, mesmaLinha = false, aEsquerda = false, colunaAdiante = false;
};

std::optional<TTabulacaoPosicao> TabulacaoPosicao(const QWidget* a, const QWidget* b) {
    const QWidget* comum = a->parentWidget();
    while (comum && !comum->isAncestorOf(b))
        comum = comum->parentWidget();
    // One inside the other: no order between them.
    if (!comum || comum == b) return std::nullopt;
    auto filho = [comum](const QWidget* w) {
        while (w->parentWidget() != comum)
            w = w->parentWidget();
        return w->geometry();
    };
    const QRect ra = filho(a), rb = filho(b);
    TTabulacaoPosicao p;
    p.acima = rb.top() + rb.height() <= ra.top() + TabulacaoFolga;
    p.mesmaLinha = !p.acima && rb.top() < ra.top() + ra.height() - TabulacaoFolga;
    p.aEsquerda = rb.left() + rb.width() <= ra.left() + TabulacaoFolga;
    p.colunaAdiante = rb.left() >= ra.left() + ra.width() - TabulacaoFolga;
    return p;
}

// The widget's place in the window.
QRect TabulacaoArea(const QWidget* w, const QWidget* raiz) {
    return QRect(w->mapTo(raiz, QPoint(0, 0)), w->size());
}

// A move back: one to the left on the same line, up without going to a column further right, or up into
// a column further right while fields of the column it leaves are still to come below it (the column on
// the right is read once the one on the left is done).
bool TabulacaoVolta(const QWidget* a, const QWidget* b, const QList<QWidget*>& adiante, const QWidget* raiz) {
    const std::optional<TTabulacaoPosicao> p = TabulacaoPosicao(a, b);
    if (!p) return false;
    if ((p->mesmaLinha && p->aEsquerda) || (p->acima && !p->colunaAdiante)) return true;
    if (!p->acima || !p->colunaAdiante) return false;
    const QRect ra = TabulacaoArea(a, raiz);
    return std::any_of(adiante.begin(), adiante.end(), [&](const QWidget* c) {
        const QRect rc = TabulacaoArea(c, raiz);
        return !TabulacaoBotao(c) && rc.top() >= ra.top() + ra.height() - TabulacaoFolga &&
               rc.left() < ra.left() + ra.width() && rc.left() + rc.width() > ra.left();
    });
}

// Every control the user could reach with the keyboard on what the window shows now.
QList<QWidget*> TabulacaoAlcancaveis(QWidget* raiz) {
    QList<QWidget*> controles;
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->focusProxy() ||
            (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || TabulacaoControle(w) != w)
            continue;
        // Only the checked button of an exclusive radio group takes Tab.
        if (auto* r = qobject_cast<QRadioButton*>(w); r && r->autoExclusive() && !r->isChecked()) continue;
        if (w->windowType() == Qt::SubWindow) continue;
        controles << w;
    }
    return controles;
}

// Presses Tab from the control with the focus until it comes back to it, and says what is wrong with
// the round: a field after a button, a field before the one it follows, a control never reached, a Tab
// that did not move. A grid's cells are its own: the round goes past the grid as a whole.
QStringList TabulacaoFalhas(QWidget* raiz) {
    QStringList falhas;
    QList<QAbstractItemView*> grades = raiz->findChildren<QAbstractItemView*>();
    for (QAbstractItemView* g : grades)
        g->setTabKeyNavigation(false);
    // A screen may enable or disable controls as the focus passes (a group saved when entered): the
    // round must reach those the user could reach both before and after it.
    const QList<QWidget*> alcancaveisAntes = TabulacaoAlcancaveis(raiz);
    QWidget* inicio = QApplication::focusWidget();
    if (!inicio || !raiz->isAncestorOf(inicio)) {
        QList<QWidget*> alcancaveis = alcancaveisAntes;
        if (alcancaveis.isEmpty()) return falhas;
        alcancaveis.first()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        inicio = QApplication::focusWidget();
    }
    if (!inicio) return {QStringLiteral("nenhum controle com o foco")};
    inicio = TabulacaoControle(inicio);
    QList<QWidget*> volta{inicio};
    const qsizetype limite = raiz->findChildren<QWidget*>().size() + 2;
    while (volta.size() < limite) {
        QWidget* antes = TabulacaoControle(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* foco = QApplication::focusWidget();
        if (!foco || !raiz->isAncestorOf(foco)) {
            falhas << QStringLiteral("Tab saiu da janela depois de %1").arg(TabulacaoNome(antes));
            break;
        }
        foco = TabulacaoControle(foco);
        if (foco == antes) {
            falhas << QStringLiteral("Tab não saiu de %1").arg(TabulacaoNome(antes));
            break;
        }
        if (foco == inicio) break;
        volta << foco;
    }
    for (QAbstractItemView* g : grades)
        g->setTabKeyNavigation(true);

    // The round as it starts from the first field after the buttons.
    qsizetype primeiro = 0;
    for (qsizetype i = 0; i < volta.size(); ++i)
        if (TabulacaoBotao(volta[i]) && !TabulacaoBotao(volta[(i + 1) % volta.size()]))
            primeiro = (i + 1) % volta.size();
    QList<QWidget*> ordem = volta.mid(primeiro) + volta.first(primeiro);
    QStringList nomes;
    for (QWidget* w : ordem)
        nomes << TabulacaoNome(w);
    const QString sequencia = QStringLiteral(" (Tab: ") + nomes.join(QStringLiteral(" > ")) + u')';
    for (qsizetype i = 1; i < ordem.size(); ++i) {
        if (TabulacaoBotao(ordem[i - 1]) && !TabulacaoBotao(ordem[i]))
            falhas << QStringLiteral("campo depois de um botão: %1 > %2")
                              .arg(TabulacaoNome(ordem[i - 1]), TabulacaoNome(ordem[i])) +
                          sequencia;
        else if (!TabulacaoBotao(ordem[i]) && TabulacaoVolta(ordem[i - 1], ordem[i], ordem.mid(i + 1), raiz))
            falhas << QStringLiteral("fora da ordem de leitura: %1 > %2")
                              .arg(TabulacaoNome(ordem[i - 1]), TabulacaoNome(ordem[i])) +
                          sequencia;
    }
    for (QWidget* w : TabulacaoAlcancaveis(raiz))
        if (alcancaveisAntes.contains(w) && !volta.contains(w))
            falhas << QStringLiteral("Tab não chega a %1").arg(TabulacaoNome(w)) + sequencia;
    return falhas;
}

// The round on each page of the window's tabs, the page shown first.
QStringList TabulacaoFalhasPorPagina(QWidget* raiz) {
    QStringList falhas = TabulacaoFalhas(raiz);
    for (QTabWidget* abas : raiz->findChildren<QTabWidget*>()) {
        if (!abas->isVisible()) continue;
        const int atual = abas->currentIndex();
        for (int i = 0; i < abas->count(); ++i) {
            if (i == atual || !abas->isTabEnabled(i) || !abas->isTabVisible(i)) continue;
            abas->setCurrentIndex(i);
            QApplication::processEvents();
            // The round starts in the page, as a click into it would.
            for (QWidget* w : TabulacaoAlcancaveis(abas->widget(i))) {
                w->setFocus(Qt::MouseFocusReason);
                break;
            }
            QApplication::processEvents();
            for (const QString& f : TabulacaoFalhas(raiz))
                falhas << QStringLiteral("[aba %1] ").arg(abas->tabText(i)) + f;
        }
        abas->setCurrentIndex(atual);
        QApplication::processEvents();
    }
    falhas.removeDuplicates();
    return falhas;
}

class Tabulacao : public TProgramaTeste {
protected:
    void SetUp() override {
        TProgramaTeste::SetUp();
        janela->PnlMenu->ClicarGrupo(QStringLiteral("Cadastros"));
        // A question the round raises (leaving a record typed) is answered as the user would go on.
        duplo->Responder = [](const QString&) { return false; };
    }

    // Opens the command's child screen and presses its Adicionar, where it has one; null when the
    // command opens no child screen.
    QWidget* AbrirTela(const TComando& c) {
        if (c.modo != TModoAbertura::Filha && c.modo != TModoAbertura::Clientes &&
            c.modo != TModoAbertura::Grafico)
            return nullptr;
        // Active again after the dialog of the command before.
        janela->activateWindow();
        QApplication::setActiveWindow(janela.get());
        janela->PnlMenu->Botao(QString::fromLatin1(c.botao))->click();
        QApplication::processEvents();
        QMdiSubWindow* sub = janela->AreaTelas->activeSubWindow();
        if (!sub) return nullptr;
        for (QToolButton* b : sub->widget()->findChildren<QToolButton*>(QStringLiteral("SpbAdicionar")))
            if (b->isVisibleTo(sub) && b->isEnabled()) {
                b->click();
                QApplication::processEvents();
                PreencherObrigatorios(sub->widget());
                break;
            }
        return sub;
    }

    void FecharTela() {
        duplo->Responder = [](const QString&) { return true; };
        if (QMdiSubWindow* sub = janela->AreaTelas->activeSubWindow()) sub->close();
        QApplication::processEvents();
        duplo->Responder = [](const QString&) { return false; };
    }
};

// Each key typed to the control that has the focus then, as the keyboard gives it.
void TabulacaoTeclar(const QString& texto) {
    for (const QChar c : texto) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QApplication::processEvents();
    }
}

TEST_F(Tabulacao, EmCadaTelaDoMenuOTabPercorreOsCamposEmOrdemDeLeituraEDepoisOsBotoes) {
    QStringList falhas;
    int telas = 0;
    for (const TComando& c : ComandosMenu()) {
        const QString origem = QString::fromUtf8(c.legenda);
        if (QWidget* sub = AbrirTela(c)) {
            ++telas;
            for (const QString& f : TabulacaoFalhasPorPagina(sub))
                falhas << origem + QStringLiteral(": ") + f;
            FecharTela();
            continue;
        }
        if (c.modo != TModoAbertura::Modal && c.modo != TModoAbertura::ModalSemDono &&
            c.modo != TModoAbertura::Listagem)
            continue;
        const bool abriu =
            ConferirModalAberto(janela->PnlMenu->Botao(QString::fromLatin1(c.botao)), [&](QWidget* dialogo) {
                for (const QString& f : TabulacaoFalhasPorPagina(dialogo))
                    falhas << origem + QStringLiteral(": ") + f;
            });
        EXPECT_TRUE(abriu) << c.botao;
        ++telas;
    }
    EXPECT_GT(telas, 40);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// Adicionar on the CFOP screen, a code, Tab and a description with its spaces: the description holds
// what was typed, the new row stays in the typing, no row is deleted and nothing is asked; Shift+Tab
// goes back.
TEST_F(Tabulacao, DescricaoDoCfopDigitadaDepoisDoTabFicaNoCampo) {
    const TComando* c = ComandoPorBotao(QStringLiteral("sbCFOP"));
    ASSERT_NE(c, nullptr);
    QWidget* sub = AbrirTela(*c);
    ASSERT_NE(sub, nullptr);
    auto* descricao = sub->findChild<TDBEdit*>(QStringLiteral("EditDescricao"));
    ASSERT_NE(descricao, nullptr);
    Dataset* cfop = descricao->Ligacao()->GetDataset();
    const int antes = GConexao->QueryValue(QStringLiteral("SELECT COUNT(*) FROM CAD_CFOP")).toInt();
    ASSERT_EQ(cfop->State(), DatasetState::Insert);

    TabulacaoTeclar(QStringLiteral("5404"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), descricao);
    TabulacaoTeclar(QStringLiteral("VENDA DE MERCADORIA COM ST"));

    EXPECT_EQ(descricao->text(), QStringLiteral("VENDA DE MERCADORIA COM ST"));
    // Shift+Tab goes back to the code.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), sub->findChild<QWidget*>(QStringLiteral("EditCodigo")));
    EXPECT_EQ(cfop->State(), DatasetState::Insert);
    EXPECT_EQ(cfop->FieldByName(QStringLiteral("CODIGO")).AsInteger(), 5404);
    EXPECT_EQ(GConexao->QueryValue(QStringLiteral("SELECT COUNT(*) FROM CAD_CFOP")).toInt(), antes);
    EXPECT_EQ(
        GConexao->QueryValue(QStringLiteral("SELECT COUNT(*) FROM CAD_CFOP WHERE CODIGO = 6949")).toInt(), 1);
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'\n').toStdString();
    FecharTela();
}

} // namespace

namespace {

// Adicionar on the finance screens whose right-hand column is a group of option boxes, a document, Tab and
// what the field below it takes: Tab went up to the options, the text typed next was lost and its first
// space ticked "DINHEIRO" / "A VISTA", which was saved. Tab goes down the left column; the choice is left
// as it was, nothing is asked, and Shift+Tab goes back to the document.
TEST_F(Tabulacao, DocumentoETabDesceAColunaDosCamposNasTelasComOpcoesAoLado) {
    const struct {
        const char *botao, *seguinte, *texto, *lista;
    } casos[] = {
        {"sbReceberLancamento", "edtHISTORICO", "VENDA A PRAZO", "ESPECIE"},
        {"sbPagar", "edtHISTORICO", "ALUGUEL DE MARCO", "ESPECIE"},
        {"sbComissaoVendas", "edtDATA", "10/01/2030", "DC"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        const TComando* comando = ComandoPorBotao(QString::fromLatin1(c.botao));
        ASSERT_NE(comando, nullptr);
        QWidget* sub = AbrirTela(*comando);
        ASSERT_NE(sub, nullptr);
        auto* documento = sub->findChild<TDBEdit*>(QStringLiteral("edtDOCUMENTO"));
        auto* seguinte = sub->findChild<TDBEdit*>(QString::fromLatin1(c.seguinte));
        ASSERT_NE(documento, nullptr);
        ASSERT_NE(seguinte, nullptr);
        Dataset* ds = documento->Ligacao()->GetDataset();
        ASSERT_EQ(ds->State(), DatasetState::Insert);
        const QString lista = QString::fromLatin1(c.lista);
        const QString escolha = ds->FieldByName(lista).AsString();
        duplo->Mensagens.clear();

        QTest::mouseClick(documento, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), documento);
        TabulacaoTeclar(QStringLiteral("NF 4471"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), seguinte)
            << TabulacaoNome(QApplication::focusWidget()).toStdString();
        TabulacaoTeclar(QString::fromLatin1(c.texto));
        EXPECT_EQ(seguinte->text(), QString::fromLatin1(c.texto));
        EXPECT_EQ(ds->FieldByName(lista).AsString(), escolha);
        // With VELORA_RETRATO_TABULACAO set, the main window is saved in that folder as a picture.
        if (const QString retratos = qEnvironmentVariable("VELORA_RETRATO_TABULACAO"); !retratos.isEmpty())
            janela->grab().save(retratos + u'/' + QString::fromLatin1(c.botao) + QStringLiteral(".png"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), documento);
        EXPECT_EQ(documento->text(), QStringLiteral("NF 4471"));
        EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'\n').toStdString();
        FecharTela();
    }
}

} // namespace
