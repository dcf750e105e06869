#pragma once

#include <QString>

#include <functional>

class Dataset;

// The session company's bank accounts.
void PrepararContasCorrentes(Dataset& contas);

// The largest remittance number the settings take: what the CNAB 400 header holds.
inline constexpr qint64 MaiorNumeroRemessa = 9999999;

// The boleto settings of the account whose code `contaAtual` gives (0 or less: none; a post then fails
// with "Erro ao gravar configurações de boleto"). A next remittance number outside 1 to MaiorNumeroRemessa,
// or a transmission code that is not digits, is refused, with nothing written.
void PrepararBoletoConfig(Dataset& boleto, std::function<int()> contaAtual);
// Reopens the settings on an account.
void AbrirBoletoConfig(Dataset& boleto, int conta);
// The settings take the account's bank, bank name, branch, account number, digits and holder as they stand
// (typed or not), their row edited, or begun when the account has none; nothing is written: they are saved
// with the account.
void PreencherBoletoConfig(Dataset& conta, Dataset& boleto, const QString& nomeBanco);
