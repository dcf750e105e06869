#pragma once

// Qt's own file dialog lists folders and files with the system locale's texts (English in a plain
// session: "Folder", "Dec", "MiB"): installed once on the application, every file dialog shows the
// kind, size and date of its rows in Brazilian Portuguese.
void TraduzirDialogosDeArquivo();
