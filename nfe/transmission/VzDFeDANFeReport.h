#pragma once

#include "nfe/document/NFe.h"
#include "nfe/transmission/DANFeImpressor.h"
#include "nfe/transmission/VzDFeReport.h"
#include "platform/core/Currency.h"

class TVzDFe;
class TVzNFe;

enum TdfTributos { trbNenhum, trbNormal, trbSeparadamente };
enum TinfAdcProd { infNenhum, infDescricao, infSeparadamente };

// Base of the DANFE and NFC-e printers: the link to the NF-e engine, the kind of DANFE, the printing
// options, the print operations a concrete printer overrides, and the builders of the box texts.
// A null ANFe means every invoice loaded in the engine.
class TVzDFeDANFeReport : public TVzDFeReport, public TDANFeImpressor {
public:
    TVzDFeDANFeReport() = default;
    ~TVzDFeDANFeReport() override;

    QString ClassName() const override { return QStringLiteral("TVzDFeDANFeReport"); }

    // The engine; a weak link kept on both sides and dropped when either is destroyed.
    TVzNFe* VzNFe() const { return FVzNFe; }
    // Raises EVzNFeException when the value is not an NF-e engine; the old link then stays.
    void SetVzNFe(TVzDFe* valor);

    TdfTipoImpressao TipoDANFE() const override { return FTipoDANFE; }
    virtual void SetTipoDANFE(TdfTipoImpressao valor);
    QString ArquivoPDF() const override { return TVzDFeReport::ArquivoPDF(); }

    bool QuebraLinhaEmDetalhamentos = true;
    bool ImprimeTotalLiquido = true;
    TdfTributos ImprimeTributos = trbNormal;
    bool ExibeTotalTributosItem = false;
    TinfAdcProd ExibeInforAdicProduto = infDescricao;
    bool ImprimeCodigoEan = false;
    bool ImprimeInfContr = true;
    bool ImprimeNomeFantasia = false;

    QString Protocolo;
    bool Cancelada = false;
    Currency vTribFed;
    Currency vTribEst;
    Currency vTribMun;
    QString FonteTributos;
    QString ChaveTributos;

    void ImprimirDANFE(const TNFe* ANFe = nullptr) override;
    // Prints with Cancelada set for the duration of the call.
    void ImprimirDANFECancelado(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEResumido(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEPDF(const TNFe* ANFe = nullptr) override;
    void ImprimirDANFEResumidoPDF(const TNFe* ANFe = nullptr) override;
    virtual void ImprimirEVENTO(const TNFe* ANFe = nullptr);
    virtual void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr);

    virtual QString SeparadorDetalhamentos();
    virtual QString ManterCodigo(const QString& scEAN, const QString& scProd);
    virtual QString ManterNomeImpresso(const QString& sXNome, const QString& sXFant) const;
    virtual QString ManterUnidades(const QString& sUCom, const QString& sUTrib);
    virtual QString ManterQuantidades(double dQCom, double dQTrib = 0);
    virtual QString ManterValoresUnitarios(double dVCom, double dVTrib = 0);
    virtual QString ManterInfAdFisco(const TNFe& ANFe);
    virtual QString TrataDocumento(const QString& sCNPJCPF);
    virtual QString ManterinfAdProd(const TNFe& aNFE, int inItem);
    virtual QString ManterInfCompl(const TNFe& ANFe);
    virtual QString ManterInfContr(const TNFe& ANFe);
    virtual QString ManterObsFisco(const TNFe& ANFe);
    virtual QString ManterProcreferenciado(const TNFe& ANFe);
    virtual QString ManterVprod(double dVProd, double dvDesc);
    virtual QString ManterCst(TdfCRT dCRT, TdfCSOSNIcms dCSOSN, TdfCSTIcms dCST);
    virtual QString ManterdvTotTrib(double dvTotTrib);
    // The product's description followed by its additional text.
    QString ManterXProd(const TNFe& aNFE, int inItem);

    // The PDF folder extended by the engine's folder levels for the first loaded invoice.
    QString GetSeparadorPathPDF(const QString& aFolder) override;

private:
    [[noreturn]] void NaoImplementado(const char* operacao) const;

    TVzNFe* FVzNFe = nullptr;
    TdfTipoImpressao FTipoDANFE = tiRetrato;
};

// Money as the printouts write it: two decimals, "." between thousands, "," before the decimals.
QString FormatarDinheiro(double valor);
