#pragma once

#include "platform/report/Relatorio.h"
#include "platform/report/SaidaRelatorio.h"

#include <QFont>
#include <QImage>
#include <QString>

class TVzDFeReport;
struct TExpandeLogoMarcaConfig;

// Report pixels (96 per inch) of the printout designs, in the engine's millimetres.
constexpr double Px(double pixels) {
    return pixels * 25.4 / 96;
}

// What every printout shares: the printer component's settings moved onto a report and its print run,
// the PDF file name, logos and text fitting.
class TDFeReportFortes {
public:
    // Printer, copies and print dialog of a print run by the component's settings.
    static TOpcoesImpressao AjustarReport(const TVzDFeReport& danfe);
    static void AjustarMargem(TRelatorio& relatorio, const TVzDFeReport& danfe);
    // The PDF file to write: the trimmed name, in the program's folder when it has none; the folder is
    // created. Raises EVeloraErro for an empty name or a folder that cannot be created.
    static QString AjustarFiltroPDF(const QString& arquivo);
    // A picture file, or the picture's bytes themselves; false (and an empty image) when neither loads.
    static bool CarregarLogo(QImage& imagem, const QString& logo);
    // The memo's font shrinks a point at a time, down to `minimo`, until its text fits the width.
    static void DiminuirFonteSeNecessario(TElemento& memo, int minimo);
    // Widens the text by turning each "|" into blanks, as wide as it can be while staying narrower
    // than the width (mm).
    static QString EspacejarTextoGrafico(const QString& texto, double larguraMm, const QFont& fonte);
    // Scale and stretch of the logo, and its place when any measure of the configuration is set.
    static void AjustarLogo(TElemento& imagem, const TExpandeLogoMarcaConfig& config);
};

// The progress display of a printout while it is laid out or written as PDF (the printer's MostraStatus):
// while it lives the NF-e status window says what is being made, and it closes when the work ends,
// whatever happened. With MostraStatus off it shows nothing.
class TStatusRelatorio {
public:
    TStatusRelatorio(const TVzDFeReport& impressora, const QString& titulo, const QString& texto);
    ~TStatusRelatorio();
    TStatusRelatorio(const TStatusRelatorio&) = delete;
    TStatusRelatorio& operator=(const TStatusRelatorio&) = delete;

    static QString Gerando() { return QStringLiteral("Gerando o documento..."); }
    static QString GerandoPDF() { return QStringLiteral("Gerando o PDF..."); }

private:
    bool FAtivo;
};

// The phone as the printouts write it: digits in the mask their count picks, filled from the right.
QString FormatarFone(const QString& fone);
