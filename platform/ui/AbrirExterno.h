#pragma once

#include <QString>

// Opens a folder or a file the user asked to see with the desktop's own program (xdg-open), as a process
// of its own that outlives this one and shares nothing with it. False when this computer has no such
// launcher or it would not start; the caller tells the user.
bool AbrirNaAreaDeTrabalho(const QString& caminho);
