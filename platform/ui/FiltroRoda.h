#pragma once

#include <QObject>

// The mouse wheel changes a combo box, a spin box or a date editor only when the user has put the focus
// in it; over one without the focus the wheel scrolls the page it lies on, and never gives it the focus.
// Installed once on the application; it lasts as long as the application.
class TFiltroRoda : public QObject {
    Q_OBJECT
public:
    static void Instalar();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    using QObject::QObject;
};
