#pragma once

#include <QString>

#include <functional>

class Dataset;

// The session company's bank accounts.
void PrepararContasCorrentes(Dataset& contas);

// The boleto settings of the account whose code `contaAtual` gives (0 or less: none; a post then fails
// with "Erro ao gravar configurações de boleto").
void PrepararBoletoConfig(Dataset& boleto, std::function<int()> contaAtual);
// Reopens the settings on an account.
void AbrirBoletoConfig(Dataset& boleto, int conta);
// Entering the settings: the account's row is edited (created when there is none) with the account's
// bank, bank name, branch, account number, digits and holder, then saved and read again. Settings being
// typed take the same data and are left to be saved with the account.
void PreencherBoletoConfig(Dataset& conta, Dataset& boleto, const QString& nomeBanco);
