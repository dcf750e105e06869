#include "JanelaFilha.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QTimer>

TJanelaFilha* TJanelaFilha::Adicionar(QMdiArea* area, QWidget* tela) {
    auto* janela = new TJanelaFilha;
    janela->setWidget(tela);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    tela->installEventFilter(janela);
    area->addSubWindow(janela);
    return janela;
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
