#pragma once

#include "RelatorioListagem.h"

#include <QDate>

#include <memory>

// "Fechamento de Caixa": the session company's cash closings of the period (closing dates, both days
// whole), one group per closing with its payment lines.
std::unique_ptr<TRelatorioListagem> CriarRelatorioFechamentoCaixa(const QDate& de, const QDate& ate);

// The day-by-day cash flow of the open receivables and payables.
std::unique_ptr<TRelatorioListagem> CriarRelatorioFluxoCaixa(const QDate& de, const QDate& ate);

// The two banded cash kinds the closing screen carries (not offered on it): daily totals ("Caixa") and
// the cash book's entries by account class ("Diario do Caixa (Analítico)"). `plano` empty: every account.
enum class TTipoCaixa { Resumo, DiarioAnalitico };
std::unique_ptr<TRelatorioListagem> CriarRelatorioCaixa(TTipoCaixa tipo, const QDate& de, const QDate& ate,
                                                        bool saldoAnterior, const QString& plano);
