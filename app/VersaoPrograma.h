#pragma once

#include <QString>

// "major.minor.release.build" of the running program; empty for any other file, since only the program
// carries a version.
QString ObterVersaoArquivo(const QString& arquivo);
