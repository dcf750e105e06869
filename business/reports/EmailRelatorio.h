#pragma once

#include <QString>

class TDocumento;

// Prepares the report mail of the report components: the recipient in lower case and the company's trade
// name as the sender's name.
void ConfigurarEmailRelatorio(const QString& email);

// Sends the prepared pages as a PDF attachment to the recipient set by ConfigurarEmailRelatorio, with the
// report mail's subject and message, through the company's SMTP settings; each send (or its failure) is
// written to the mail log. Raises EVeloraErro with the reason when the mail is not accepted.
void EnviarRelatorioPorEmail(const TDocumento& documento, const QString& nomeArquivo);
