#pragma once

#include "nfe/transmission/VzDFeDANFeReport.h"

#include <QSet>

enum TDetVeiculo {
    dv_tpOp,
    dv_chassi,
    dv_cCor,
    dv_xCor,
    dv_pot,
    dv_cilin,
    dv_pesoL,
    dv_pesoB,
    dv_nSerie,
    dv_tpComb,
    dv_nMotor,
    dv_CMT,
    dv_dist,
    dv_anoMod,
    dv_anoFab,
    dv_tpPint,
    dv_tpVeic,
    dv_espVeic,
    dv_VIN,
    dv_condVeic,
    dv_cMod,
    dv_cCorDENATRAN,
    dv_lota,
    dv_tpRest
};
enum TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr };
enum TDetCombustivel {
    dc_cProdANP,
    dc_CODIF,
    dc_qTemp,
    dc_UFCons,
    dc_CIDE,
    dc_qBCProd,
    dc_vAliqProd,
    dc_vCIDE
};
enum TDetRastro { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };

// Base of the DANFE printer: the DANFE's own settings and the builders of the item details and of the
// "INFORMAÇÕES COMPLEMENTARES" text. Every builder is a pure function of the invoice and the settings.
class TVzNFeDANFEClass : public TVzDFeDANFeReport {
public:
    QString ClassName() const override { return QStringLiteral("TVzNFeDANFEClass"); }

    TImprimirUnidQtdeValor ImprimeValor = iuComercial;
    bool ImprimeDescPorPercentual = false;
    bool ImprimeDetalhamentoEspecifico = true;
    TdfImprimeDescAcrescItem ImprimeDescAcrescItem = idaiSempre;
    TPosRecibo PosCanhoto = prCabecalho;
    TPosReciboLayout PosCanhotoLayout = prlPadrao;
    bool ExibeResumoCanhoto = true;
    QString TextoResumoCanhoto;
    bool ExibeCampoFatura = true;
    bool ExibeDadosISSQN = false;
    bool ExibeDadosDocReferenciados = true;
    QSet<TDetVeiculo> DetVeiculos{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab};
    QSet<TDetMedicamento> DetMedicamentos{dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC};
    QSet<TDetArmamento> DetArmamentos{da_tpArma, da_nSerie, da_nCano, da_descr};
    QSet<TDetCombustivel> DetCombustiveis{dc_cProdANP, dc_CODIF,   dc_qTemp,     dc_UFCons,
                                          dc_CIDE,     dc_qBCProd, dc_vAliqProd, dc_vCIDE};
    QSet<TDetRastro> DetRastros{dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg};
    bool ExpandirDadosAdicionaisAuto = false;
    TdfInformacoesDePagamento ExibeCampoDePagamento = eipNunca;

    TdfPercentualTributos TributosPercentual() const { return FTributosPercentual; }
    // Anything but ptPersonalizado resets the custom percentage to 0.
    void SetTributosPercentual(TdfPercentualTributos valor);
    double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
    // Kept only while TributosPercentual is ptPersonalizado.
    void SetTributosPercentualPersonalizado(double valor);

    QString ManterinfAdProd(const TNFe& aNFE, int inItem) override;
    virtual QString ManterVeiculos(const TNFe& aNFE, int inItem);
    virtual QString ManterMedicamentos(const TNFe& aNFE, int inItem);
    virtual QString ManterArma(const TNFe& aNFE, int inItem);
    virtual QString ManterCombustivel(const TNFe& aNFE, int inItem);
    virtual QString ManterRastro(const TNFe& aNFE, int inItem);
    virtual double ManterVDesc(double dqCom, double dvUnCom, double dvDesc);
    virtual QString ManterDocreferenciados(const TNFe& aNFE);
    virtual QString ManterContingencia(const TNFe& aNFE);
    virtual double ManterVTribPerc(double dvNF, double dvProd, double dvTotTrib);
    virtual QString ManterValAprox(const TNFe& aNFE, int inItem);

    bool ManterColunaDesconto(double dvDesc);
    QString ManterProtocolo(const TNFe& aNFE);
    QString ManterSuframa(const TNFe& aNFE);
    QString ManterPagamentos(const TNFe& aNFE);
    // The text of the "INFORMAÇÕES COMPLEMENTARES" box, every ";" turned into a line break.
    QString ManterInformacoesDadosAdicionais(const TNFe& aNFE);

private:
    TdfPercentualTributos FTributosPercentual = ptValorProdutos;
    double FTributosPercentualPersonalizado = 0;
};

enum TDescricaoPagamento { icaTipo, icaBandeira, icaAutorizacao };

// Base of the NFC-e receipt printer: the receipt's settings and the description of one payment.
class TVzNFeDANFCEClass : public TVzDFeDANFeReport {
public:
    QString ClassName() const override { return QStringLiteral("TVzNFeDANFCEClass"); }

    int LarguraBobina = 302;
    bool ImprimeDescAcrescItem = true;
    bool ImprimeItens = true;
    bool ImprimeQRCodeLateral = false;
    bool ImprimeLogoLateral = false;
    int EspacoFinal = 38;
    QSet<TDescricaoPagamento> DescricaoPagamentos{icaTipo, icaBandeira};
    bool ViaConsumidor = false;
    Currency vTroco;

    // The two exclude each other: setting one clears the other.
    bool ImprimeEmUmaLinha() const { return FImprimeEmUmaLinha; }
    void SetImprimeEmUmaLinha(bool valor);
    bool ImprimeEmDuasLinhas() const { return FImprimeEmDuasLinhas; }
    void SetImprimeEmDuasLinhas(bool valor);

    virtual QString ManterDescricaoPagamentos(const TpagCollectionItem& aPagto);

private:
    bool FImprimeEmUmaLinha = false;
    bool FImprimeEmDuasLinhas = false;
};

// A CNPJ (14 digits) or CPF with its punctuation, as the DANFE prints the parties' documents.
QString FormatarCNPJCPFDANFE(const QString& documento);
