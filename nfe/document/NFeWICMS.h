#pragma once

// The item's ICMS group: the CST forms of the normal regime and the CSOSN forms of the Simples Nacional,
// with the blocks they share. TNFeW::GerarICMS hands each line here; tests check every form on its own.

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/Gerador.h"
#include "nfe/document/NFeItens.h"

#include <QString>

// What of the document and the writer the ICMS group depends on.
struct TContextoICMS {
    double Versao = 4.00;
    TdfCRT CRT = crtRegimeNormal;
    // Rates with four decimals (layout 3.10 and later) or two.
    bool Usar_tcDe4 = true;
    // Retained-ST fields written even when zero, against rejection 938.
    bool ForcarTagRejeicao938 = false;
};

// Writes ICMS with the group that the regime and the CST or CSOSN choose.
void GerarGrupoICMS(TGerador& gerador, const TICMS& icms, const TContextoICMS& contexto);

// The suffix of the CST group's name ("00", "40", "Part", "ST"...); empty for the plain ICMS group.
QString SufixoGrupoCST(TdfCSTIcms cst, double versao);

bool DeveForcarTagRejeicao938(TForcarGeracaoTag opcao, TdfTipoAmbiente tpAmb);
