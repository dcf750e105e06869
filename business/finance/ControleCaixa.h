#pragma once

#include "platform/core/Currency.h"

#include <QString>

class Connection;
class Dataset;

// The cash book of the session's company, newest first; a new row dated today; a chart code typed
// into an entry sets its class and operation (AplicarPlanoContas).
void PrepararCaixa(Dataset& caixa);

// One automatic cash-book row of a settlement or reversal, on the caller's transaction: today, the
// session's company, the logged-in operator, effective. Exactly one of the sides carries the amount.
enum class TLadoCaixa { Credito, Debito };
void BaixarCaixa(Connection& conexao, const QString& historico, Currency valor, TLadoCaixa lado);

// After a chart code is typed into an entry being edited: its class as a number (0 when the code is
// unknown or its class is not a number) and its operation, the entry's nature. The typed code is
// compared as text.
void AplicarPlanoContas(Dataset& caixa);

// The user-log text that describes the current entry before it is deleted.
QString TextoLogExclusaoCaixa(Dataset& caixa);
