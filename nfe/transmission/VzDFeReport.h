#pragma once

#include "nfe/document/EnumsFiscais.h"

#include <QImage>
#include <QString>

// Decimal places and masks of the quantities and unit prices a printout shows. Masks are in the
// program's notation (Formatos): ",0.00" groups thousands and keeps two decimals.
class TCasasDecimais {
public:
    TDetFormato Formato = tdetInteger;
    QString MaskqCom = QStringLiteral(",0.00");
    QString MaskvUnCom = QStringLiteral(",0.00");

    int qCom() const { return FqCom; }
    void SetqCom(int valor); // clamped to 0..4
    int vUnCom() const { return FvUnCom; }
    void SetvUnCom(int valor); // clamped to 0..10

private:
    int FqCom = 2;
    int FvUnCom = 2;
};

// Where the expanded logo goes over the issuer box (report pixels; all 0 keeps the layout's place).
struct TExpandeLogoMarcaConfig {
    int Altura = 0;
    int Esquerda = 0;
    int Topo = 0;
    int Largura = 0;
    bool Dimensionar = false;
    bool Esticar = true;
};

// What every printed fiscal document shares: printer, copies, preview, the PDF folder and document name,
// logo, header texts, margins (mm), decimal places, logo layout and scale.
class TVzDFeReport {
public:
    TVzDFeReport() = default;
    virtual ~TVzDFeReport() = default;
    TVzDFeReport(const TVzDFeReport&) = delete;
    TVzDFeReport& operator=(const TVzDFeReport&) = delete;

    // The class name the "not implemented" messages show.
    virtual QString ClassName() const { return QStringLiteral("TVzDFeReport"); }

    QString Impressora;
    bool MostraPreview = true;
    bool MostraSetup = false;
    bool MostraStatus = true;
    bool UsaSeparadorPathPDF = false;
    // A picture file's name, or the picture's bytes themselves.
    QString Logo;
    QString Sistema = QStringLiteral("Velora Tessaly - Sistema de Gestão Empresarial");
    QString Usuario;
    QString Fax;
    QString Site;
    QString Email;
    double MargemInferior = 8;
    double MargemSuperior = 8;
    double MargemEsquerda = 6;
    double MargemDireita = 5.1;
    bool ExpandeLogoMarca = false;
    TExpandeLogoMarcaConfig ExpandeLogoMarcaConfig;
    TCasasDecimais CasasDecimais;
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;
    bool FormularioContinuo = false;

    int NumCopias() const { return FNumCopias; }
    void SetNumCopias(int valor); // a negative value is ignored

    // The folder of the PDF files, always with a trailing separator: the stored folder, or the program's
    // folder + "pdf/" when none is stored; with UsaSeparadorPathPDF extended by GetSeparadorPathPDF.
    QString PathPDF();
    // The folder as stored.
    const QString& PathPDFArmazenado() const { return FPathPDF; }
    // A value with a file extension is split: its folder is stored and its name goes to NomeDocumento.
    void SetPathPDF(const QString& valor);
    const QString& NomeDocumento() const { return FNomeDocumento; }
    // A folder in the value moves to PathPDF; a name without extension gets ".pdf".
    void SetNomeDocumento(const QString& valor);
    // The full name of the last PDF written (several joined by CR LF).
    const QString& ArquivoPDF() const { return FArquivoPDF; }

    virtual QString GetSeparadorPathPDF(const QString& aFolder);
    virtual QString FormatarQuantidade(double dValor, bool dForcarDecimais = true);
    virtual QString FormatarValorUnitario(double dValor);

protected:
    QString FArquivoPDF;

private:
    int FNumCopias = 1;
    QString FPathPDF;
    QString FNomeDocumento;
};

// Draws the text as a QR code into the bitmap: one pixel per module, black on white, a quiet zone of one
// module. The text is encoded as UTF-8 (the only encoding the printouts pass); `codificacao` names it.
void PintarQRCode(const QString& texto, QImage& bitmap, const QString& codificacao = QStringLiteral("UTF-8"));
