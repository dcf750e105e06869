#pragma once

class TVzBoleto;
class TVzTitulo;

// A Bradesco run ready to print: a beneficiary in Campinas with agency, account and code, the clock
// fixed at 05/03/2025 09:30, and `titulos` titles of wallet 09 for different payers (nosso número
// 1, 2 ..., document "NF-<n>", due 10/03/2025 onward, values 150,00, 250,00 ...).
namespace BoletoTeste {

void PrepararBradesco(TVzBoleto& boleto, int titulos);
TVzTitulo& AdicionarTitulo(TVzBoleto& boleto, int numero);

} // namespace BoletoTeste
