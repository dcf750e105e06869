#pragma once

// The INI text form of an invoice, both ways: integrations hand invoices to the engine as INI text, and
// an invoice can be handed back the same way. Numbers and dates keep one fixed form whatever the machine's
// locale (IniNFeValores.h).

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/EnumsNFe.h"
#include "nfe/document/NFe.h"

#include <QString>

// What the INI form takes from the engine's configuration: the model names the message of a bad key; the
// version, environment and issue form are the defaults of a text that leaves them out.
struct TConfiguracaoIniNFe {
    TdfModeloDF ModeloDF = moNFe;
    TdfVersaoDF VersaoDF = ve400;
    TdfTipoAmbiente Ambiente = taHomologacao;
    int FormaEmissaoCodigo = 1;
};

// The document as INI text, every line ended by CR LF and no blank line. Raises EVzNFeException when
// infNFe.ID is not a valid access key; nothing is written then.
QString GerarNFeIni(const TNFe& nfe, const TConfiguracaoIniNFe& config = {});

// Reads INI text, or the file the text names, into the document (which the caller gives new and empty:
// lists are appended to). Raises EVeloraErro for a text that is neither, a missing file, a date that does
// not read, and a non-empty number that does not read, naming its section and key; what was read before
// the failure stays in the document.
bool LerArqIni(TNFe& nfe, const QString& AIniString, const TConfiguracaoIniNFe& config = {});
