#pragma once

#include <QString>

#include <functional>

class Dataset;

// The session company's bank accounts.
void PrepararContasCorrentes(Dataset& contas);

// The largest remittance number the settings take: what the CNAB 400 header holds.
inline constexpr qint64 MaiorNumeroRemessa = 9999999;

// The boleto settings of the account whose code `contaAtual` gives (0 or less: none; a post then fails
// with "Erro ao gravar configurações de boleto"); settings begun take the beneficiary's code, its digit and
// name from the account current in `conta`, as it stands. A next remittance number outside 1 to
// MaiorNumeroRemessa, a transmission code that is not digits, or a code of the bank (the beneficiary's, its
// digit, the agreement) that is not digits or longer than the bank's layouts hold, is refused, with nothing
// written.
void PrepararBoletoConfig(Dataset& boleto, Dataset& conta, std::function<int()> contaAtual);
// What the settings of a bank call the code it gave the beneficiary: Bradesco's "Código da Empresa", Itaú's
// and Sicoob's "Código do Cliente", the others' "Código do Beneficiário".
QString RotuloCodigoBeneficiario(int banco);
// Reopens the settings on an account.
void AbrirBoletoConfig(Dataset& boleto, int conta);
// The settings take the account's bank, bank name and branch as they stand (typed or not), their row
// edited, or begun when the account has none; the codes typed stay. Nothing is written: they are saved
// with the account.
void PreencherBoletoConfig(Dataset& conta, Dataset& boleto, const QString& nomeBanco);
