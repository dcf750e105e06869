#pragma once

#include "boleto/VzBoletoTipos.h"

#include "platform/core/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The return a bank sends for a remittance it received: every title of the remittance comes back settled
// (occurrence 06) with the nosso número, document number, due date and value the remittance gave it, paid
// in full on 12/03/2025 and credited on 13/03/2025. One builder per bank and layout writes the bank's
// return records at the positions its reader takes them from.
namespace RetornoDaRemessa {

// A title as the bank read it from the remittance's detail record (CNAB 400) or segment P (CNAB 240).
struct TTituloRemetido {
    QString nossoNumero; // the remittance's nosso número field as written, check digit included where it is
    QString documento;
    QDate vencimento;
    Currency valor;
};

inline const QDate DataPagamento = QDate(2025, 3, 12);
inline const QDate DataCredito = QDate(2025, 3, 13);

// The titles of a remittance of bank `banco`; the nosso número is read at the bank's own positions.
std::vector<TTituloRemetido> TitulosDaRemessa(TVzTipoCobranca banco, TVzLayoutRemessa layout,
                                              const QList<QByteArray>& remessa);
// The bank's return file (its lines) for those titles.
QStringList Retorno(TVzTipoCobranca banco, TVzLayoutRemessa layout, const std::vector<TTituloRemetido>& titulos);

} // namespace RetornoDaRemessa
