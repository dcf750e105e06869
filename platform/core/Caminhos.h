#pragma once

#include <QString>

// Every path of the install tree is built here. The root stands for the Windows install folder
// C:\VeloraVizevizu\: $VELORA_HOME when set, else ~/VeloraVizevizu.
namespace Caminhos {

QString Raiz();
// A path below the root given in the install tree's own notation ("Binarios\\VeloraVizevizu.ini",
// "NFE/GERADAS", "Log\\LogMails.log"). Backslashes become "/" and the log folder is one folder, "log".
QString Caminho(const QString& relativo);
// Translates a Windows path under C:\VeloraVizevizu\ to its place below the root; other paths are only
// given "/" separators.
QString DeCaminhoWindows(const QString& caminhoWindows);

QString Binarios();
QString BancoDados();
QString ArquivoIni();  // Binarios/VeloraVizevizu.ini
QString BancoPadrao(); // DB/VELORADATABASE.fdb
QString Log();
QString Schemas();

// A file name built from outside data (keys, numbers, downloaded names) reduced to a plain name:
// no folder parts, no "..", no control or reserved characters. Empty when nothing usable is left.
QString NomeArquivoSeguro(const QString& nome);

} // namespace Caminhos
