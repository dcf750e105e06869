#pragma once

#include <QString>

#include <cstdint>

class TVzBoleto;
class TVzTitulo;
enum class TVzTipoCobranca : std::uint8_t;

// A run ready to print: a beneficiary in Campinas with the bank fields its bank needs (agency, account,
// code, agreement...), the clock fixed at 05/03/2025 09:30, and titles for different payers (nosso
// número 1, 2 ..., document "NF-<n>", due 10/03/2025 onward, values 150,00, 250,00 ...).
namespace BoletoTeste {

// The beneficiary of `banco`: Bradesco code 1234567; Banco do Brasil agreement 123456, modality 19;
// Itaú agency 0057; Caixa code 123456; Santander code 1234567, account 123456789-0, modality 101;
// Sicredi cooperative 0100, post 12, code 34567; Banrisul code 900015046, agreement 1102900015046.
void PrepararBanco(TVzBoleto& boleto, TVzTipoCobranca banco);
// A Bradesco run with `titulos` titles of wallet 09.
void PrepararBradesco(TVzBoleto& boleto, int titulos);
// A title whose wallet (empty for banks without one) is set before its nosso número.
TVzTitulo& AdicionarTitulo(TVzBoleto& boleto, int numero, const QString& carteira = QStringLiteral("09"));

} // namespace BoletoTeste
