/*
 * Builds the title bar: a coloured title panel holding two images and a centred plain-text title,
 * with a third image stretched behind it outside the layout. A double click on the title is taken
 * by the bar's event filter and switches the enclosing screen between maximised and normal size.
 */
#include "FrmFrameBarra.h"

#include "platform/ui/LogExcecao.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>

TFrmFrameBarra::TFrmFrameBarra(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmFrameBarra1"));
    setMinimumHeight(50);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* fora = new QHBoxLayout(this);
    fora->setContentsMargins(0, 0, 0, 0);
    // Image3 is the stretched background behind the title panel.
    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setScaledContents(true);
    Image3->lower();

    pnTitulo = new QWidget(this);
    pnTitulo->setObjectName(QStringLiteral("pnTitulo"));
    pnTitulo->setStyleSheet(QStringLiteral("#pnTitulo { background: #37507E; }")); // colour 8278327 (BGR)
    fora->addWidget(pnTitulo);
    auto* linha = new QHBoxLayout(pnTitulo);
    Image1 = new QLabel(pnTitulo);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2 = new QLabel(pnTitulo);
    Image2->setObjectName(QStringLiteral("Image2"));
    LblBarraTitulo = new QLabel(QStringLiteral("<titulo do módulo>"), pnTitulo);
    LblBarraTitulo->setObjectName(QStringLiteral("LblBarraTitulo"));
    LblBarraTitulo->setTextFormat(Qt::PlainText);
    LblBarraTitulo->setAlignment(Qt::AlignCenter);
    LblBarraTitulo->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    // The bar filters the label's events itself, so no label subclass is needed for the double
    // click.
    LblBarraTitulo->installEventFilter(this);
    linha->addWidget(Image1);
    linha->addWidget(LblBarraTitulo, 1);
    linha->addWidget(Image2);
}

bool TFrmFrameBarra::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == LblBarraTitulo && evento->type() == QEvent::MouseButtonDblClick) {
        Protegido([this] { LblBarraTituloDblClick(); });
        // Returning true consumes the double click, so the label does not also handle it.
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFrmFrameBarra::resizeEvent(QResizeEvent* evento) {
    // Image3 is outside the layout, so its geometry follows the bar by hand on each resize.
    Image3->setGeometry(rect());
    QWidget::resizeEvent(evento);
}

void TFrmFrameBarra::LblBarraTituloDblClick() {
    QWidget* tela = window();
    // A dialog is left as it is.
    if (qobject_cast<QDialog*>(tela)) return;
    // A child screen is sized through its frame inside the main window's child area.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* filha = qobject_cast<QMdiSubWindow*>(w)) {
            tela = filha;
            break;
        }
    // A minimised screen returns to normal size too, not straight to maximised.
    if (tela->isMaximized() || tela->isMinimized())
        tela->showNormal();
    else
        tela->showMaximized();
}
