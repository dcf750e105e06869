#pragma once

#include "boleto/VzBoletoFC.h"
#include "boleto/VzBoletoTipos.h"

#include <QString>

#include <functional>

class QImage;

// The base of the boleto printers: which layout, which output (printer, preview or a file), copies,
// printer, the bank-logo folder and the output file name. A concrete printer overrides Imprimir and
// produces the pages; the file outputs switch the settings, call it and restore them.
class TVzBoletoFCClass : public TVzBoletoFC {
public:
    // Fills the picture with the logo of a bank number in place of the logo file.
    using TObterLogo = std::function<void(QImage& logo, int numeroBanco)>;

    TVzBoletoFCClass() = default;

    // The folder of the bank logos: the application folder's "Logos" while none was set.
    QString DirLogo();
    void SetDirLogo(const QString& v);
    // DirLogo + the boleto component's bank number in three digits + ".bmp".
    QString ArquivoLogo();
    // The logo of a bank: from OnObterLogo when assigned, else from ArquivoLogo when that file exists;
    // otherwise the picture stays as it was.
    void CarregaLogo(QImage& logo, int numeroBanco);

    TVzBoletoFCFiltro Filtro() const { return FFiltro; }
    void SetFiltro(TVzBoletoFCFiltro v) { FFiltro = v; }
    bool MostrarPreview() const { return FMostrarPreview; }
    void SetMostrarPreview(bool v) { FMostrarPreview = v; }
    bool MostrarProgresso() const { return FMostrarProgresso; }
    void SetMostrarProgresso(bool v) { FMostrarProgresso = v; }
    bool MostrarSetup() const { return FMostrarSetup; }
    void SetMostrarSetup(bool v) { FMostrarSetup = v; }
    // The full output file name: the folder part of the name set (or the application folder) + its file
    // part (or "boleto"); built once and kept until the next assignment.
    QString NomeArquivo() override;
    void SetNomeArquivo(const QString& v);
    int NumCopias() const { return FNumCopias; }
    void SetNumCopias(int v) { FNumCopias = v < 1 ? 1 : v; }
    const QString& PrinterName() const { return FPrinterName; }
    void SetPrinterName(const QString& v) { FPrinterName = v; }
    const TObterLogo& OnObterLogo() const { return FOnObterLogo; }
    void SetOnObterLogo(TObterLogo v) { FOnObterLogo = std::move(v); }
    const QString& SoftwareHouse() const { return FSoftwareHouse; }
    void SetSoftwareHouse(const QString& v) { FSoftwareHouse = v; }
    // Kept only: the PDF writer does not protect files.
    const QString& PdfSenha() const { return FPdfSenha; }
    void SetPdfSenha(const QString& v) { FPdfSenha = v; }
    const QString& TituloPreview() const { return FTituloPreview; }
    void SetTituloPreview(const QString& v) { FTituloPreview = v; }
    // Kept only: the layouts are drawn in millimetres and need no rescaling.
    bool AlterarEscalaPadrao() const { return FAlterarEscalaPadrao; }
    void SetAlterarEscalaPadrao(bool v) { FAlterarEscalaPadrao = v; }
    int NovaEscala() const { return FNovaEscala; }
    void SetNovaEscala(int v) { FNovaEscala = v; }

    // The checks every printer runs first; the base prints nothing (`prontos` is called after them).
    void Imprimir(const std::function<void()>& prontos = {}) override;
    void GerarPDF() override;
    void GerarHTML() override;
    void GerarJPG() override;

    // "Boleto - <bank> Ag:<agency>-<digit> Conta:<account>-<digit>", the report title.
    QString MontarTituloRelatorio() const;
    // The PDF file of one title: the file name + "_" + the title's document number (reduced to a plain
    // name), as ".pdf".
    QString MontarNomeArquivoIndividual(const QString& nomeArquivo, int indice) const override;

    // The name with the extension after its last "." (in its file part) replaced; an empty extension
    // removes it, a name without one gets it appended.
    static QString TrocarExtensao(const QString& nome, const QString& extensao);
    // The folder of the program file, with a trailing "/".
    static QString PastaAplicacao();

private:
    // Switches the output to a file, runs Imprimir and restores the settings whatever happens.
    void GerarArquivo(TVzBoletoFCFiltro filtro, const QString& extensao);
    TVzBoleto& BoletoVinculado() const;

    QString FDirLogo;
    TVzBoletoFCFiltro FFiltro = TVzBoletoFCFiltro::fiNenhum;
    bool FMostrarPreview = true;
    bool FMostrarProgresso = true;
    bool FMostrarSetup = true;
    QString FNomeArquivo;
    QString FPathNomeArquivo;
    int FNumCopias = 1;
    QString FPrinterName;
    TObterLogo FOnObterLogo;
    QString FSoftwareHouse;
    QString FPdfSenha;
    QString FTituloPreview;
    bool FAlterarEscalaPadrao = false;
    int FNovaEscala = 96;
};
