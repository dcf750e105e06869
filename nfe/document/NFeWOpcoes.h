#pragma once

#include "nfe/document/EnumsFiscais.h"

#include <QString>

// What the NF-e writer does beyond the layout itself. Not the XML kit's TGeradorOpcoes: these steer
// which optional groups and checks the writer applies; the engine copies them from its configuration.
struct TNFeWOpcoes {
    // A non-taxed IPI (CST 01 to 05, 51 to 55) still gets its IPI group.
    bool GerarTagIPIparaNaoTributado = true;
    // Fill the TXT form alongside the XML (only when the kit holds TXT layout rows).
    bool GerarTXTSimultaneamente = false;
    // Complete a missing municipality code or name from the table under PathArquivoMunicipios.
    bool NormatizarMunicipios = false;
    TdfTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    // Check the state registrations of the issuer, the addressee and the carrier.
    bool ValidarInscricoes = false;
    // Check the ISSQN service code against the federal service list.
    bool ValidarListaServicos = false;
    // The fat group's fields are written even when empty.
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
};
