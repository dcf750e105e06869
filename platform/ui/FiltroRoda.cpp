/*
 * Keeps the mouse wheel from changing an unfocused combo box or spin box and hands the turn to the
 * widgets around it. One filter on the application does both jobs: it lowers wheel focus to strong
 * focus when such a control is polished, and it intercepts wheel events aimed at it.
 */
#include "FiltroRoda.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

namespace {

bool FiltroRodaAlvo(const QObject* objeto) {
    return qobject_cast<const QComboBox*>(objeto) || qobject_cast<const QAbstractSpinBox*>(objeto);
}

} // namespace

void TFiltroRoda::Instalar() {
    // A second call does nothing, because a filter already parented to the application is found
    // among its direct children. Without an application, nothing is installed.
    if (!qApp || qApp->findChild<TFiltroRoda*>(QString(), Qt::FindDirectChildrenOnly)) return;
    qApp->installEventFilter(new TFiltroRoda(qApp));
    // Controls polished before the filter existed never pass through the Polish branch, so their
    // focus policy is changed here.
    for (QWidget* w : QApplication::allWidgets())
        if (FiltroRodaAlvo(w) && w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
}

bool TFiltroRoda::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::Polish && FiltroRodaAlvo(objeto)) {
        // A wheel turned over the control would otherwise give it the focus before anything can refuse.
        auto* w = static_cast<QWidget*>(objeto);
        if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (e->type() != QEvent::Wheel || !FiltroRodaAlvo(objeto)) return false;
    auto* controle = static_cast<QWidget*>(objeto);
    if (controle->hasFocus()) return false;
    // The page around it scrolls: the turn goes to the first ancestor that takes it.
    const auto* roda = static_cast<QWheelEvent*>(e);
    // The copy is mapped into each ancestor's coordinates and resent. The climb stops at the first
    // ancestor that accepts it, or at the window. Returning true drops the original, so the
    // control itself never changes.
    for (QWidget* p = controle->parentWidget(); p; p = p->parentWidget()) {
        const QPointF local = p->mapFromGlobal(roda->globalPosition());
        QWheelEvent copia(local, roda->globalPosition(), roda->pixelDelta(), roda->angleDelta(),
                          roda->buttons(), roda->modifiers(), roda->phase(), roda->inverted(),
                          roda->source());
        copia.setAccepted(false);
        QCoreApplication::sendEvent(p, &copia);
        if (copia.isAccepted() || p->isWindow()) break;
    }
    return true;
}
