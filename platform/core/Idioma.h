#pragma once

// The program's language, set once at start-up (the program and every test program): Brazilian number
// and date formats as the default locale, and Qt's own texts (file dialogs, print preview and print
// dialog, standard buttons) in Brazilian Portuguese from Qt's translations (qtbase_pt_BR).
namespace Idioma {

// Needs the application object. Returns false when Qt's translations are not installed; the program
// then runs with Qt's own texts in English.
bool Configurar();

} // namespace Idioma
