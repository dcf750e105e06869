#include "EntradaArea.h"

#include "LogExcecao.h"

#include <QPointer>
#include <QWidget>

namespace {
// Marks an area whose entering is running.
constexpr char Entrando[] = "velora_entrando";
} // namespace

bool EntrarNaArea(QWidget* area, const std::function<void()>& entrar,
                  const std::function<QWidget*()>& corrigir) {
    if (area->property(Entrando).toBool()) return false;
    const QPointer<QWidget> guarda(area);
    area->setProperty(Entrando, true);
    const bool feito = Protegido([&] {
        try {
            entrar();
        } catch (...) {
            // Before the guard shows the refusal, so that its box gives the focus back to that field.
            if (QWidget* campo = corrigir ? corrigir() : nullptr) campo->setFocus(Qt::OtherFocusReason);
            throw;
        }
    });
    if (guarda) guarda->setProperty(Entrando, false);
    return feito;
}
