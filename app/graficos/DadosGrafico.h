#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

class Connection;

enum class TContaGrafico { Receber, Pagar };

// One row of the chart queries: a due date, the paid status as the chart names it ("QUITADO", "ABERTO",
// or empty for a flag it does not know) and the sum of the values.
struct TLinhaGrafico {
    QDate Vencimento;
    QString Quitado;
    Currency Valor;
};

// One point of a chart: its category caption and value.
struct TPontoGrafico {
    QString Categoria;
    Currency Valor;
};

namespace DadosGrafico {

// The receivables or payables of one company, summed by due date and status.
QList<TLinhaGrafico> Consultar(Connection* conexao, TContaGrafico conta, int empresa);
// The chart by due date (dates in order, shown dd/MM/yyyy) and the paid/open one.
QList<TPontoGrafico> PorVencimento(const QList<TLinhaGrafico>& linhas);
QList<TPontoGrafico> PorStatus(const QList<TLinhaGrafico>& linhas);
// A value label: "R$ 1.250,00".
QString Rotulo(const Currency& valor);
// The value axis of the points: from 0 (or the least negative value) to a round value above the
// largest, in four to ten round steps, each step's value.
QList<Currency> Escala(const QList<TPontoGrafico>& pontos);

} // namespace DadosGrafico
