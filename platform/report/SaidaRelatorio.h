#pragma once

#include "Documento.h"
#include "Relatorio.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QPrinter;

// Printer settings of a print run.
struct TOpcoesImpressao {
    QString Impressora;          // empty: the system's default printer
    int Copias = 0;              // 0 or less: the printer's own setting
    bool MostrarDialogo = false; // the print dialog before printing
};

// Pages that the caller paints (recorded ones, for instance): each page's paper in mm, and a painter of
// page i with its top-left corner at the painter's origin, in device units of the painter's resolution.
struct TPaginasPintadas {
    int Quantidade = 0;
    std::function<QSizeF(int)> Tamanho;
    std::function<void(QPainter&, int)> Pintar;
};

// The outputs of prepared pages (the preview window is the widget kit's: VisualizacaoRelatorio). File
// errors raise EVeloraErro.
namespace SaidaRelatorio {

// PDF with the document's title, author, creator and key words; fonts embedded. A document without
// pages is an error.
void SalvarPDF(const TDocumento& documento, const QString& arquivo);
// The same of painted pages; the document gives the title and the other information.
void SalvarPDF(const TPaginasPintadas& paginas, const TDocumento& informacoes, const QString& arquivo);
// Prepares the report and writes each page as soon as it is laid out, holding one page at a time (see
// TRelatorio::Preparar). `paginaPronta` hears each page number once it is in the file. Returns the pages.
int SalvarPDF(TRelatorio& relatorio, const QString& arquivo,
              const std::function<void(int)>& paginaPronta = {});
// Prints on the given printer, each page at its own paper size. Returns false when the dialog was
// cancelled.
bool Imprimir(const TDocumento& documento, const TOpcoesImpressao& opcoes);
void Imprimir(const TDocumento& documento, QPrinter& impressora);
void Imprimir(const TPaginasPintadas& paginas, const QString& titulo, QPrinter& impressora);
// A page as a picture on white, at the given resolution.
QImage RenderizarPagina(const TDocumento& documento, int indice, int dpi = 150);
// A picture in the given format ("PNG", "BMP"), written whole or not at all.
void GravarImagem(const QImage& imagem, const QString& arquivo, const char* formato);
// Every page as PNG: base + page number in three digits + ".png"; returns the files written.
QStringList SalvarPNG(const TDocumento& documento, const QString& base, int dpi = 150);
// A listing's rows as CSV (";" separated, UTF-8 with byte-order mark, as spreadsheets open it) or as
// an HTML table: the column header once per report, then group headers, details, sub-details, group
// footers and summary, each band one row of its texts from left to right.
void ExportarCSV(const TDocumento& documento, const QString& arquivo);
void ExportarHTML(const TDocumento& documento, const QString& arquivo);

} // namespace SaidaRelatorio
