#pragma once

#include "RecordIBPT.h"

#include <memory>

class Dataset;

// A product between the database and the purchase import.
struct TProduto {
    int IDProduto = 0;
    QString CodProprio;
    QString CodPropFornec;
    int IDFornec = 0;
    QString CNPJFabForn, Descricao, Unidade, GTIN, cBenef, EXTIPI;
    Currency VlrCusto, VlrVenda;
    QString NCM, CEST;
    int Origem = 0, CST_ICSM = 0, CSOSN = 0;
    QString ANP, IndEscala;
    int CST_IPI = 0, CST_PIS = 0, CST_COFINS = 0;
    Currency ALIQ_ICMS, ALIQ_IPI, ALIQ_PIS, ALIQ_COFINS;
    QString xPed;
    int nItemPed = 0;
    TIBPT IBPT;
    int CFOPEntInt = 0, CFOPEntExt = 0, CFOPSaiInt = 0, CFOPSaiExt = 0, CFOPExterior = 0,
        CFOPSaiIntNaoContr = 0, CFOPSaiExtNaoContr = 0;

    void Limpar() { *this = TProduto(); }
    // The product of that supplier with the supplier's own code, in any company; false when none.
    bool GetByCodFornecedor(int aIDFornecedor, const QString& aCodPropFornec);
    void GetIDProduto(int aIDProduto);

private:
    bool Carregar(std::unique_ptr<Dataset>& q);
};
