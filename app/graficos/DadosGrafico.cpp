#include "DadosGrafico.h"

#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace DadosGrafico {

QList<TLinhaGrafico> Consultar(Connection* conexao, TContaGrafico conta, int empresa) {
    const QString visao = conta == TContaGrafico::Receber ? QStringLiteral("VIEW_FIN_CTARECEBER")
                                                          : QStringLiteral("VIEW_FIN_CTAPAGAR");
    Dataset q(conexao);
    // A title settled in part left its balance as a title of its own: each counts the part of the value it
    // holds (the first what was settled, the balance what is still open), so the payment counts once.
    q.SetSQL(
        QStringLiteral(
            "SELECT\nVENCIMENTO,\nCASE QUITADO\nWHEN 'SIM' THEN 'QUITADO'\nWHEN 'S' THEN "
            "'QUITADO'\nWHEN 'NAO' THEN 'ABERTO'\nWHEN 'N' THEN 'ABERTO'\nEND AS QUITADO,\nSUM(VALOR - "
            "COALESCE((SELECT SUM(B.VALOR) FROM %1 B WHERE B.SALDO_DE=T.CODIGO AND B.COMPLEMENTAR='S'), 0)) "
            "AS VALOR\nFROM %1 T\nWHERE EMPRESA=:EMPRESA\nGROUP BY VENCIMENTO, QUITADO")
            .arg(visao));
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
    q.Open();
    QList<TLinhaGrafico> linhas;
    for (q.First(); !q.Eof(); q.Next())
        linhas.append({q.FieldByName(QStringLiteral("VENCIMENTO")).AsDate(),
                       q.FieldByName(QStringLiteral("QUITADO")).AsString(),
                       q.FieldByName(QStringLiteral("VALOR")).AsCurrency()});
    return linhas;
}

namespace {
// Sums the rows by a key, in the key's order, each key shown by its caption.
template <typename Chave>
QList<TPontoGrafico> Somar(const QList<TLinhaGrafico>& linhas, Chave (*chave)(const TLinhaGrafico&),
                           QString (*legenda)(const Chave&)) {
    std::map<Chave, Currency> somas;
    for (const TLinhaGrafico& l : linhas)
        somas[chave(l)] += l.Valor;
    QList<TPontoGrafico> pontos;
    for (const auto& [k, valor] : somas)
        pontos.append({legenda(k), valor});
    return pontos;
}
} // namespace

QList<TPontoGrafico> PorVencimento(const QList<TLinhaGrafico>& linhas) {
    return Somar<QDate>(
        linhas, [](const TLinhaGrafico& l) { return l.Vencimento; },
        [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); });
}

QList<TPontoGrafico> PorStatus(const QList<TLinhaGrafico>& linhas) {
    return Somar<QString>(
        linhas, [](const TLinhaGrafico& l) { return l.Quitado; }, [](const QString& s) { return s; });
}

QString Rotulo(const Currency& valor) {
    return Formatos::Dinheiro(valor);
}

QList<Currency> Escala(const QList<TPontoGrafico>& pontos) {
    Currency menor, maior;
    for (const TPontoGrafico& p : pontos) {
        menor = std::min(menor, p.Valor);
        maior = std::max(maior, p.Valor);
    }
    const double faixa = (maior - menor).ToDouble();
    // A step of 1, 2 or 5 times a power of ten, at least a cent, that covers the range in at most ten.
    double passo = 0.01;
    for (double base = 0.01; passo * 10 < faixa; base *= 10)
        for (const double m : {1.0, 2.0, 5.0})
            if (passo * 10 < faixa) passo = base * m;
    const Currency degrau = Currency::FromDouble(passo);
    Currency valor = Currency::FromDouble(std::floor(menor.ToDouble() / passo) * passo);
    QList<Currency> escala{valor};
    while (valor < maior || escala.size() < 5) {
        valor += degrau;
        escala.append(valor);
    }
    return escala;
}

} // namespace DadosGrafico
