#include "JanelaFilha.h"

#include "platform/ui/OrdemTabulacao.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>

TJanelaFilha* TJanelaFilha::Adicionar(QMdiArea* area, QWidget* tela) {
    auto* janela = new TJanelaFilha;
    janela->setWidget(tela);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    tela->installEventFilter(janela);
    area->addSubWindow(janela);
    // Ctrl+Tab leaves a grid that takes Tab for its own cells: it goes to the next control of the same
    // screen (Ctrl+Shift+Tab to the one before), never to another screen.
    const std::pair<QKeySequence, bool> teclas[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), true},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), false}};
    for (const auto& [tecla, adiante] : teclas) {
        auto* atalho = new QShortcut(tecla, tela, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        QObject::connect(atalho, &QShortcut::activated, tela,
                         [tela, adiante = adiante] { ProximoControle(tela, adiante); });
    }
    return janela;
}

void TJanelaFilha::ProximoControle(QWidget* tela, bool adiante) {
    QWidget* atual = QApplication::focusWidget();
    if (!atual || !tela->isAncestorOf(atual)) {
        const QList<QWidget*> ordem = TOrdemTabulacao::Ordem(tela);
        if (!ordem.isEmpty()) (adiante ? ordem.first() : ordem.last())->setFocus(Qt::TabFocusReason);
        return;
    }
    // The control holding the focus as a whole: a grid, with its cell editor inside.
    QWidget* dono = atual;
    for (QWidget* p = atual; p && p != tela; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p)) dono = p;
    if (QWidget* proximo = TOrdemTabulacao::Proximo(tela, dono, adiante))
        proximo->setFocus(adiante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TJanelaFilha::Fechar(QWidget* tela) {
    if (auto* janela = qobject_cast<QMdiSubWindow*>(tela->parentWidget()))
        janela->close();
    else
        tela->close();
}

void TJanelaFilha::SairComATela() {
    // Later, so that the screen's own close finishes first; the screen is not asked again.
    QTimer::singleShot(0, this, [this] {
        if (widget() && !widget()->isHidden()) return;
        if (QWidget* tela = widget()) {
            tela->removeEventFilter(this);
            setWidget(nullptr);
            tela->deleteLater();
        }
        close();
    });
}

bool TJanelaFilha::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == widget() && e->type() == QEvent::Hide && widget()->isHidden()) SairComATela();
    return QMdiSubWindow::eventFilter(objeto, e);
}

void TJanelaFilha::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMdiSubWindow::keyPressEvent(e);
}

void TJanelaFilha::mousePressEvent(QMouseEvent* e) {
    QMouseEvent movimento(QEvent::MouseMove, e->position(), e->scenePosition(), e->globalPosition(),
                          Qt::NoButton, Qt::NoButton, e->modifiers(), e->pointingDevice());
    QMdiSubWindow::mouseMoveEvent(&movimento);
    QMdiSubWindow::mousePressEvent(e);
}
