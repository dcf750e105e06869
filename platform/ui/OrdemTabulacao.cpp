#include "OrdemTabulacao.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

// Controls of a layout touch or overlap by a pixel or two without standing on the same line.
constexpr int OrdemTabulacaoFolga = 2;

// A child of a container with the stops it holds (itself, or what lies inside it), already in order.
struct TPecaTab {
    QRect Area;
    QList<QWidget*> Paradas;
};

// The widget that takes the focus when Tab stops at w: the end of its chain of focus proxies.
QWidget* OrdemTabulacaoAlvo(QWidget* w) {
    while (QWidget* proxy = w->focusProxy())
        w = proxy;
    return w;
}

bool OrdemTabulacaoBotao(QWidget* w) {
    w = OrdemTabulacaoAlvo(w);
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w) &&
           !qobject_cast<const QRadioButton*>(w);
}

// A radio button of an exclusive group left out while another of the group is checked: the group is one
// stop, at its choice, and the arrow keys move within it.
bool OrdemTabulacaoRadioDeFora(QWidget* w) {
    auto* radio = qobject_cast<QRadioButton*>(w);
    if (!radio || radio->isChecked()) return false;
    QList<QAbstractButton*> grupo;
    if (QButtonGroup* g = radio->group()) {
        if (!g->exclusive()) return false;
        grupo = g->buttons();
    } else if (radio->autoExclusive() && radio->parentWidget()) {
        for (QAbstractButton* b :
             radio->parentWidget()->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (b->autoExclusive() && !b->group()) grupo << b;
    }
    return std::any_of(grupo.begin(), grupo.end(), [radio](QAbstractButton* b) {
        return b != radio && qobject_cast<QRadioButton*>(b) && b->isChecked() && b->isEnabled() &&
               !b->isHidden();
    });
}

// A widget Tab stops at: itself or its proxy takes Tab and is enabled, and it is not an inner part that
// hands the focus up to its owner (a combo's or spin box's edit, a scroll area's viewport).
bool OrdemTabulacaoParada(QWidget* w, const QWidget* atual) {
    const QWidget* alvo = OrdemTabulacaoAlvo(w);
    if ((alvo->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !alvo->isEnabled() || !w->isEnabled() ||
        (alvo != w && alvo->isAncestorOf(w)))
        return false;
    return w == atual || alvo == atual || !OrdemTabulacaoRadioDeFora(w);
}

// Controls whose inner widgets (cell editors, the edit of a spin box or combo) are theirs to move
// through: Tab stops at the control as a whole.
bool OrdemTabulacaoInteiro(const QWidget* w) {
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

// Splits the pieces into bands with a clear gap between them: rows (top to bottom) or columns (left to
// right).
QList<QList<TPecaTab>> OrdemTabulacaoFaixas(QList<TPecaTab> pecas, bool linhas) {
    auto inicio = [linhas](const TPecaTab& p) { return linhas ? p.Area.top() : p.Area.left(); };
    auto fim = [linhas](const TPecaTab& p) {
        return linhas ? p.Area.top() + p.Area.height() : p.Area.left() + p.Area.width();
    };
    std::stable_sort(pecas.begin(), pecas.end(),
                     [&](const TPecaTab& a, const TPecaTab& b) { return inicio(a) < inicio(b); });
    QList<QList<TPecaTab>> faixas;
    int limite = INT_MIN;
    for (const TPecaTab& p : pecas) {
        if (faixas.isEmpty() || inicio(p) >= limite - OrdemTabulacaoFolga) faixas.append(QList<TPecaTab>());
        faixas.last() << p;
        limite = std::max(limite, fim(p));
    }
    return faixas;
}

// A move from piece a to piece b that goes up into a column further right while pieces of a's column are
// still to come below a: the column beside would be read before a's is done.
bool OrdemTabulacaoSaltaDeColuna(const QList<TPecaTab>& ordem) {
    for (qsizetype i = 1; i < ordem.size(); ++i) {
        const QRect a = ordem[i - 1].Area, b = ordem[i].Area;
        const bool acima = b.top() + b.height() <= a.top() + OrdemTabulacaoFolga;
        const bool adiante = b.left() >= a.left() + a.width() - OrdemTabulacaoFolga;
        if (!acima || !adiante) continue;
        for (qsizetype k = i + 1; k < ordem.size(); ++k) {
            const QRect c = ordem[k].Area;
            if (c.top() >= a.top() + a.height() - OrdemTabulacaoFolga && c.left() < a.left() + a.width() &&
                c.left() + c.width() > a.left())
                return true;
        }
    }
    return false;
}

// Reading order of the pieces: line by line from the top, each line from the left; a block standing
// beside several lines (a column, a tall grid) is read after the lines beside it, as a column. Pieces
// that stand in columns with a clear gap between them, where reading by lines would go up into the
// column on the right before the one on the left is done (fields beside a column of option groups, two
// columns of groups of unequal heights), are read a column at a time.
QList<TPecaTab> OrdemTabulacaoPecas(QList<TPecaTab> pecas) {
    if (pecas.size() > 1) {
        for (const bool linhas : {true, false}) {
            const QList<QList<TPecaTab>> faixas = OrdemTabulacaoFaixas(pecas, linhas);
            if (faixas.size() < 2) continue;
            QList<TPecaTab> ordem;
            for (const QList<TPecaTab>& f : faixas)
                ordem << OrdemTabulacaoPecas(f);
            if (linhas && OrdemTabulacaoSaltaDeColuna(ordem)) {
                const QList<QList<TPecaTab>> colunas = OrdemTabulacaoFaixas(pecas, false);
                if (colunas.size() > 1) {
                    ordem.clear();
                    for (const QList<TPecaTab>& c : colunas)
                        ordem << OrdemTabulacaoPecas(c);
                }
            }
            return ordem;
        }
        // Pieces laid over one another: by their top left corner.
        std::stable_sort(pecas.begin(), pecas.end(), [](const TPecaTab& a, const TPecaTab& b) {
            return std::pair(a.Area.top(), a.Area.left()) < std::pair(b.Area.top(), b.Area.left());
        });
    }
    return pecas;
}

QList<QWidget*> OrdemTabulacaoLeitura(const QList<TPecaTab>& pecas) {
    QList<QWidget*> ordem;
    for (const TPecaTab& p : OrdemTabulacaoPecas(pecas))
        ordem << p.Paradas;
    return ordem;
}

// The stops inside the container, in reading order; each child that holds some is read as a whole, so a
// group box or a panel is read through before what stands beside it. A widget that hands its focus to a
// part of its own (a look-up edit, a tab set's bar) is the stop for that part, and comes first. `fora` is
// a part already stood for.
QList<QWidget*> OrdemTabulacaoDentro(const QWidget* container, const QWidget* raiz, const QWidget* fora,
                                     const QWidget* atual) {
    QList<TPecaTab> pecas;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Other windows have stops of their own.
        if (!w || w == fora || w->isWindow() || w->windowType() == Qt::SubWindow || !w->isVisibleTo(raiz))
            continue;
        QList<QWidget*> paradas;
        if (OrdemTabulacaoParada(w, atual)) paradas << w;
        const QWidget* parte = OrdemTabulacaoAlvo(w);
        if (!OrdemTabulacaoInteiro(w))
            paradas << OrdemTabulacaoDentro(w, raiz, parte != w ? parte : fora, atual);
        if (!paradas.isEmpty()) pecas << TPecaTab{w->geometry(), paradas};
    }
    return OrdemTabulacaoLeitura(pecas);
}

// The window whose stops Tab goes round from the widget: its window, or the child window it lies in.
QWidget* OrdemTabulacaoRaiz(QWidget* w) {
    while (w && !w->isWindow() && w->windowType() != Qt::SubWindow)
        w = w->parentWidget();
    return w;
}

// Controls that move with Tab within themselves: a grid from cell to cell (its cell editor included), a
// text box that takes tabs into its text.
bool OrdemTabulacaoQuerTab(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    if (auto* grade = qobject_cast<const QAbstractItemView*>(w)) return grade->tabKeyNavigation();
    if (auto* texto = qobject_cast<const QTextEdit*>(w))
        return !texto->tabChangesFocus() && !texto->isReadOnly();
    if (auto* texto = qobject_cast<const QPlainTextEdit*>(w))
        return !texto->tabChangesFocus() && !texto->isReadOnly();
    return false;
}

} // namespace

void TOrdemTabulacao::Instalar() {
    if (!qApp || qApp->findChild<TOrdemTabulacao*>(QString(), Qt::FindDirectChildrenOnly)) return;
    qApp->installEventFilter(new TOrdemTabulacao(qApp));
}

QList<QWidget*> TOrdemTabulacao::Ordem(QWidget* raiz, QWidget* atual) {
    const QList<QWidget*> leitura = OrdemTabulacaoDentro(raiz, raiz, nullptr, atual);
    QList<QWidget*> ordem;
    for (QWidget* w : leitura)
        if (!OrdemTabulacaoBotao(w)) ordem << w;
    for (QWidget* w : leitura)
        if (OrdemTabulacaoBotao(w)) ordem << w;
    return ordem;
}

QWidget* TOrdemTabulacao::Proximo(QWidget* raiz, QWidget* atual, bool adiante) {
    const QList<QWidget*> ordem = Ordem(raiz, atual);
    // The stop the focus stands at: the widget itself, the one that hands its focus to it, or the
    // control it is a part of.
    qsizetype i = -1;
    for (QWidget* p = atual; p && i < 0; p = p->parentWidget()) {
        for (qsizetype k = 0; k < ordem.size() && i < 0; ++k)
            if (ordem[k] == p || OrdemTabulacaoAlvo(ordem[k]) == p) i = k;
        if (p == raiz) break;
    }
    if (i < 0) return nullptr;
    const qsizetype n = ordem.size();
    return OrdemTabulacaoAlvo(ordem[(i + (adiante ? 1 : n - 1)) % n]);
}

bool TOrdemTabulacao::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* tecla = static_cast<QKeyEvent*>(e);
    if (tecla->key() != Qt::Key_Tab && tecla->key() != Qt::Key_Backtab) return false;
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    auto* atual = qobject_cast<QWidget*>(objeto);
    if (!atual || atual != QApplication::focusWidget() || OrdemTabulacaoQuerTab(atual)) return false;
    QWidget* raiz = OrdemTabulacaoRaiz(atual);
    if (!raiz || raiz->windowType() == Qt::Popup) return false;
    const bool adiante = tecla->key() == Qt::Key_Tab && !(tecla->modifiers() & Qt::ShiftModifier);
    QWidget* proximo = Proximo(raiz, atual, adiante);
    if (!proximo || proximo == atual) return false;
    proximo->setFocus(adiante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // A page that scrolls shows the field, as Qt's own Tab does.
    for (QWidget* p = proximo->parentWidget(); p && p != raiz; p = p->parentWidget())
        if (auto* rolagem = qobject_cast<QScrollArea*>(p)) rolagem->ensureWidgetVisible(proximo);
    return true;
}
