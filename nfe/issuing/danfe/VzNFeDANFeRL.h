#pragma once

#include "nfe/issuing/danfe/VzNFeDANFEClass.h"

#include <QColor>
#include <QList>

#include <utility>

struct TInfEventoCollectionItem;

enum TNomeFonte { nfTimesNewRoman, nfCourierNew, nfArial };

// Fonts of the DANFE's texts.
struct TFonte {
    TNomeFonte Nome = nfTimesNewRoman;
    bool Negrito = false; // value fields in bold
    int TamanhoFonteRazaoSocial = 8;
    int TamanhoFonteEndereco = 0; // 0 or less: 7
    int TamanhoFonteInformacoesComplementares = 8;
    int TamanhoFonteDemaisCampos = 8;

    // The family the texts print in ("Times New Roman", "Courier New", "Arial").
    QString Familia() const;
};

// The DANFE printer: chooses the layout for the kind of DANFE, hands it the invoices and this
// component's settings, and prints, previews or saves them as PDF. The engine reaches it through the
// base's virtual operations.
class TVzNFeDANFeRL : public TVzNFeDANFEClass {
public:
    QString ClassName() const override { return QStringLiteral("TVzNFeDANFeRL"); }

    QString MarcadAgua; // picture file of the watermark
    int LarguraCodProd = 54;
    TFonte Fonte;
    int AltLinhaComun = 30;
    int EspacoEntreProdutos = 7;
    bool AlternaCoresProdutos = false;
    QColor CorDestaqueProdutos = Qt::white;
    int TamanhoLogoHeight = 0;
    int TamanhoLogoWidth = 0;
    int RecuoEndereco = 0;
    int RecuoEmpresa = 0;
    bool LogoemCima = false;
    int RecuoLogo = 0;
    bool ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;

    bool ExibeEAN() const { return FExibeEAN; }
    // The portrait layout has no EAN column: there it stays false.
    void SetExibeEAN(bool valor);
    void SetTipoDANFE(TdfTipoImpressao valor) override;

    void ImprimirDANFE(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEPDF(const TNFe* ANFe = nullptr) override;
    // Every event of the engine, each with its loaded invoice (by key) or with the invoice given.
    void ImprimirEVENTO(const TNFe* ANFe = nullptr) override;
    void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr) override;
    // The engine's voiding, with the issuer of the invoice given.
    void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr) override;
    void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr) override;

private:
    // The invoice given, or every invoice loaded in the engine.
    QList<const TNFe*> Notas(const TNFe* ANFe) const;
    QString GerarPDFNota(const TNFe& nfe);
    TVzNFe& Motor() const;
    // Each event of the engine with the invoice it prints with.
    QList<std::pair<const TInfEventoCollectionItem*, const TNFe*>> Eventos(const TNFe* ANFe) const;

    bool FExibeEAN = false;
};

// The program's DANFE settings: the PDF folder, the stub at the foot of the page, and quantities and unit
// prices with two decimals.
void ConfigurarDANFE(TVzNFeDANFeRL& danfe, const QString& pastaPDF);
