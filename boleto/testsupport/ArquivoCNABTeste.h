#pragma once

#include "boleto/RegistroCNAB.h"

#include <QString>
#include <QStringList>

#include <functional>

#include "platform/core/Currency.h"

class TVzBoleto;
class TVzTitulo;

// What the bank-layout tests do with remittance and return files, whatever the bank.
namespace ArquivoCNABTeste {

// The field at the 1-based positions of a record.
QString Campo(const QString& linha, int inicio, int fim);
// The remittance of the component's titles, written to memory, as lines; checks the CR LF after each.
QStringList Remessa(TVzBoleto& boleto, int numero);
// Reads a return file given by its lines as the bank sends it (Windows-1252, CR LF between lines).
void LerRetorno(TVzBoleto& boleto, const QStringList& linhas);
// The message of the EVeloraErro the call raises, empty when it raises none.
QString Erro(const std::function<void()>& chamada);
// The start of a CNAB 240 detail segment: bank, batch 0001, record type 3, sequence, letter, a blank and
// the occurrence code (positions 1 to 17).
TRegistroCNAB InicioSegmento(int banco, int sequencia, const char* letra, int ocorrencia);
// A CNAB 400 trailer with nothing but its type and sequence.
QString Trailer400(int sequencia);
// Closes a CNAB 240 return of one batch (file header, batch header and its details so far) with the batch
// trailer and the file trailer of the header's bank, each with its counts.
void FecharRetorno240(QStringList& linhas);
// A new title of the bank-layout tests: document "NF-" and own number "CR-" followed by the nosso número,
// due 10/03/2025, issued 05/03/2025, payer João da Silva (CPF 529.982.247-25, Rua A 10 Sala 2, Centro,
// Campinas SP, CEP 13015-904).
TVzTitulo& NovoTitulo(TVzBoleto& boleto, const QString& carteira, const QString& nossoNumero, Currency valor);

} // namespace ArquivoCNABTeste
