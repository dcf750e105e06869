/*
 * Builds a listing statement. Each filter method appends a condition to FCondicoes and binds its
 * value in FParametros, either under a numbered name (P1, P2...) or under a fixed one (EMPRESA,
 * FATIA_*, PERIODO_*). Sql then joins the head, the extra columns, the conditions, the grouping
 * and the order. PeriodoOrdenado first binds the slice bounds to the whole period. Fatia rebinds
 * them on a copy, while CondicoesDoPeriodo points the conditions at the PERIODO_* names, which
 * keep the full range.
 */
#include "ConsultaRelatorio.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "platform/core/Excecoes.h"

#include <QRegularExpression>

// Names are numbered from FValores, so two calls on one statement never share a name: the first
// gives :P1, the second :P2.
QString TConsultaRelatorio::NovoParametro(const QVariant& valor) {
    const QString nome = QStringLiteral("P%1").arg(++FValores);
    FParametros.ParamByName(nome).SetValue(valor);
    return QLatin1Char(':') + nome;
}

TConsultaRelatorio& TConsultaRelatorio::Empresa(const QString& coluna) {
    FCondicoes << coluna + QStringLiteral("=:EMPRESA");
    FParametros.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    return *this;
}

TConsultaRelatorio& TConsultaRelatorio::Condicao(const QString& condicao) {
    FCondicoes << condicao;
    return *this;
}

// A null QVariant, such as Codigo gives for an empty text, adds no condition and uses up no
// parameter number.
TConsultaRelatorio& TConsultaRelatorio::Igual(const QString& coluna, const QVariant& valor) {
    if (!valor.isNull()) FCondicoes << coluna + QLatin1Char('=') + NovoParametro(valor);
    return *this;
}

TConsultaRelatorio& TConsultaRelatorio::Periodo(const QString& coluna, const QDate& de, const QDate& ate) {
    const QString inicio = NovoParametro(de);
    const QString fim = NovoParametro(ate);
    FCondicoes << QStringLiteral("(%1>=%2 AND %1<=%3)").arg(coluna, inicio, fim);
    return *this;
}

TConsultaRelatorio& TConsultaRelatorio::PeriodoOrdenado(const QString& coluna, const QDate& de,
                                                        const QDate& ate) {
    FCondicoes << QStringLiteral("(%1>=:FATIA_INICIO AND %1<=:FATIA_FIM)").arg(coluna);
    FFatiavel = true;
    FInicio = de;
    FFim = ate;
    FParametros.ParamByName(QStringLiteral("FATIA_INICIO")).SetValue(de);
    FParametros.ParamByName(QStringLiteral("FATIA_FIM")).SetValue(ate);
    FParametros.ParamByName(QStringLiteral("PERIODO_INICIO")).SetValue(de);
    FParametros.ParamByName(QStringLiteral("PERIODO_FIM")).SetValue(ate);
    return *this;
}

TConsultaRelatorio TConsultaRelatorio::Fatia(const QDate& de, const QDate& ate) const {
    TConsultaRelatorio c = *this;
    c.FParametros.ParamByName(QStringLiteral("FATIA_INICIO")).SetValue(de);
    c.FParametros.ParamByName(QStringLiteral("FATIA_FIM")).SetValue(ate);
    return c;
}

TConsultaRelatorio& TConsultaRelatorio::Parametro(const QString& nome, const QVariant& valor) {
    FParametros.ParamByName(nome).SetValue(valor);
    return *this;
}

TConsultaRelatorio& TConsultaRelatorio::Coluna(const QString& expressao) {
    FColunas << expressao;
    return *this;
}

TConsultaRelatorio& TConsultaRelatorio::Agrupar(const QString& colunas) {
    FAgrupamento = colunas;
    return *this;
}

TConsultaRelatorio& TConsultaRelatorio::Ordem(const QString& ordem) {
    FOrdem = ordem;
    return *this;
}

QString TConsultaRelatorio::CondicoesDoPeriodo() const {
    QStringList condicoes = FCondicoes;
    // Each condition's slice names are swapped for the period names. A sub-select built from these
    // conditions therefore sees the whole range whichever slice the outer statement reads. With no
    // conditions the result is 1=1, which matches every row.
    condicoes.replaceInStrings(QStringLiteral(":FATIA_INICIO"), QStringLiteral(":PERIODO_INICIO"))
        .replaceInStrings(QStringLiteral(":FATIA_FIM"), QStringLiteral(":PERIODO_FIM"));
    return condicoes.isEmpty() ? QStringLiteral("1=1") : condicoes.join(QStringLiteral(" AND "));
}

QString TConsultaRelatorio::Sql() const {
    QString sql = FCabeca;
    // The extra columns go just before the head's first " FROM ", after its own select list. For
    // example, "SELECT A FROM T" with the column "B*2" becomes "SELECT A, B*2 FROM T".
    if (!FColunas.isEmpty())
        sql.insert(sql.indexOf(QStringLiteral(" FROM ")),
                   QStringLiteral(", ") + FColunas.join(QStringLiteral(", ")));
    if (!FCondicoes.isEmpty()) sql += QStringLiteral(" WHERE ") + FCondicoes.join(QStringLiteral(" AND "));
    if (!FAgrupamento.isEmpty()) sql += QStringLiteral(" GROUP BY ") + FAgrupamento;
    if (!FOrdem.isEmpty()) sql += QStringLiteral(" ORDER BY ") + FOrdem;
    return sql;
}

QVariant TConsultaRelatorio::Codigo(const QString& texto, const QString& campo) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    // The pattern allows an optional minus and one to nine digits, so toInt never overflows an
    // int. "123" gives 123; "1.5" or "abc" raise the error.
    static const QRegularExpression inteiro(QStringLiteral("^-?\\d{1,9}$"));
    if (!inteiro.match(t).hasMatch())
        throw EVeloraErro(QStringLiteral("Código inválido em %1: \"%2\".").arg(campo, t));
    return t.toInt();
}
