#include "Dicas.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

#include <limits>

namespace {
// Shows every widget's hint itself, with the longest display time Qt takes, so that it never expires.
class TDicasPermanentes : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::ToolTip) return false;
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w || w->toolTip().isEmpty()) return false;
        const auto* ajuda = static_cast<QHelpEvent*>(evento);
        QToolTip::showText(ajuda->globalPos(), w->toolTip(), w, {}, std::numeric_limits<int>::max());
        return true;
    }
};
} // namespace

void AplicarEstiloDica(QApplication& app) {
    QFont fonte(QStringLiteral("Segoe UI"), 8);
    fonte.setBold(true);
    QToolTip::setFont(fonte);
    QPalette paleta = QToolTip::palette();
    paleta.setColor(QPalette::ToolTipBase, QColor(255, 255, 0));
    paleta.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(paleta);
    // Found by its name: the handler has no meta-object of its own to be told apart by.
    const QString nome = QStringLiteral("DicasPermanentes");
    if (app.findChild<QObject*>(nome, Qt::FindDirectChildrenOnly)) return;
    auto* dicas = new TDicasPermanentes(&app);
    dicas->setObjectName(nome);
    app.installEventFilter(dicas);
}
