#include "AreaRolagem.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>

TAreaRolagem::TAreaRolagem(QWidget* conteudo, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("AreaRolagem"));
    setFrameShape(QFrame::NoFrame);
    // Not a stop of its own for Tab: the page scrolls to the field that takes the focus.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(conteudo);
    conteudo->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

TAreaRolagem::TAreaRolagem(QLayout* conteudo, QWidget* parent) : TAreaRolagem(new QWidget, parent) {
    widget()->setLayout(conteudo);
}

QSize TAreaRolagem::EspacoMaximo() {
    QSize tela(1366, 768);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        tela = tela.boundedTo(s->availableGeometry().size());
    // The window's title, the screen's title bar, its button bar and the margins between them.
    return QSize(tela.width() - 40, tela.height() - 200);
}

QSize TAreaRolagem::sizeHint() const {
    if (!widget()) return QScrollArea::sizeHint();
    const QSize conteudo = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
    const QSize maximo = EspacoMaximo();
    QSize s = conteudo.boundedTo(maximo);
    // Room for the scroll bar that then appears.
    if (conteudo.height() > maximo.height()) s.rwidth() += verticalScrollBar()->sizeHint().width();
    if (conteudo.width() > maximo.width()) s.rheight() += horizontalScrollBar()->sizeHint().height();
    return s.boundedTo(maximo + QSize(20, 20));
}

QSize TAreaRolagem::minimumSizeHint() const {
    // Small enough for any display; what does not fit scrolls.
    const QSize s = QScrollArea::minimumSizeHint();
    return QSize(std::min(s.width(), 200), std::min(s.height(), 120));
}
