#pragma once

#include "nfe/issuing/VendaNFe.h"

#include <QDateTime>

class TNFe;

struct TOpcoesNFeVenda {
    int NumNFe = 0;
    bool Contingencia = false; // the company issues in offline contingency
    QDateTime Agora = QDateTime::currentDateTime();
};

// Fills an empty NF-e from the sale: issuer, addressee, items with their ICMS, totals, transport,
// billing and payment, additional information. Raises when a postal code holds no digits.
void MontarNFeVenda(const TVendaNFe& venda, const TOpcoesNFeVenda& opcoes, TNFe& nfe);

// The technical-responsible CSRT id when both the id and the CSRT are given, else 0.
int IdCSRTVenda(const TRespTecNFe& respTec);
