#include "JanelaFilha.h"

#include <QMdiArea>
#include <QMouseEvent>

TJanelaFilha* TJanelaFilha::Adicionar(QMdiArea* area, QWidget* tela) {
    auto* janela = new TJanelaFilha;
    janela->setWidget(tela);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    area->addSubWindow(janela);
    return janela;
}

void TJanelaFilha::Fechar(QWidget* tela) {
    if (auto* janela = qobject_cast<QMdiSubWindow*>(tela->parentWidget()))
        janela->close();
    else
        tela->close();
}

void TJanelaFilha::mousePressEvent(QMouseEvent* e) {
    QMouseEvent movimento(QEvent::MouseMove, e->position(), e->scenePosition(), e->globalPosition(),
                          Qt::NoButton, Qt::NoButton, e->modifiers(), e->pointingDevice());
    QMdiSubWindow::mouseMoveEvent(&movimento);
    QMdiSubWindow::mousePressEvent(e);
}
