#pragma once

#include <functional>

class QWidget;

// What entering a grid or a group of fields does (the record being typed saved first, so that the rows
// below it have a record to belong to) may be refused, with a box. Closing a box gives the focus back to
// where it was, which would enter again and refuse again, for ever. EntrarNaArea runs that work inside the
// guard (as Protegido does) so that a refusal is told once: the focus goes first to the field to correct,
// which `corrigir` names once the work is refused, and a focus given back to the area while its work still
// runs (a box of that work closing) enters nothing. The clerk then corrects the field, or closes the screen.
// Returns whether the work finished.
bool EntrarNaArea(QWidget* area, const std::function<void()>& entrar,
                  const std::function<QWidget*()>& corrigir);
