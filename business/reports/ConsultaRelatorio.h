#pragma once

#include "platform/db/Params.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The statement of a listing report, built from fixed pieces of code and filter values that always travel
// as bound parameters: a typed code can only ever be compared, never become SQL. Column names and orders
// come from the report's own code.
class TConsultaRelatorio {
public:
    // `cabeca`: the select of the report's view, up to (not including) WHERE.
    explicit TConsultaRelatorio(QString cabeca) : FCabeca(std::move(cabeca)) {}

    // The company condition, bound to the session's company.
    TConsultaRelatorio& Empresa(const QString& coluna = QStringLiteral("EMPRESA"));
    // For a statement over a procedure that counts only the working company: the session's company is
    // handed to the database before it runs.
    TConsultaRelatorio& EmpresaNoBanco() {
        FEmpresaNoBanco = true;
        return *this;
    }
    bool InformaEmpresaAoBanco() const { return FEmpresaNoBanco; }
    // A fixed condition written by the report's code.
    TConsultaRelatorio& Condicao(const QString& condicao);
    // `coluna = valor`; nothing when `valor` is null (an empty filter means no filter).
    TConsultaRelatorio& Igual(const QString& coluna, const QVariant& valor);
    // `coluna = codigo` for a typed code (see Codigo); nothing for an empty one.
    TConsultaRelatorio& IgualCodigo(const QString& coluna, const QString& texto, const QString& campo) {
        return Igual(coluna, Codigo(texto, campo));
    }
    // The column within the two dates, both inclusive.
    TConsultaRelatorio& Periodo(const QString& coluna, const QDate& de, const QDate& ate);
    // The period on the column the order begins with: the statement can then be read one slice of the
    // period after another (Fatia), each sorted on its own, which gives the same rows in the same order
    // while the first ones arrive without the whole period being sorted first.
    TConsultaRelatorio& PeriodoOrdenado(const QString& coluna, const QDate& de, const QDate& ate);
    // A named value the report's own head uses (a sub-select's period, for one).
    TConsultaRelatorio& Parametro(const QString& nome, const QVariant& valor);
    // A column computed for each row, added to the head's select list (before its FROM).
    TConsultaRelatorio& Coluna(const QString& expressao);
    // The columns a summing report groups on, before its order.
    TConsultaRelatorio& Agrupar(const QString& colunas);
    TConsultaRelatorio& Ordem(const QString& ordem);

    bool Fatiavel() const { return FFatiavel; }
    QDate Inicio() const { return FInicio; }
    QDate Fim() const { return FFim; }
    // The statement over the days from `de` to `ate` of the ordered period.
    TConsultaRelatorio Fatia(const QDate& de, const QDate& ate) const;

    QString Sql() const;
    const Params& Parametros() const { return FParametros; }
    // The conditions so far as they select the rows of the whole period, also of a statement read in slices:
    // for a sub-select, in a column, over the same rows.
    QString CondicoesDoPeriodo() const;

    // A typed code as the value of a filter: empty gives a null value (no filter); anything but a whole
    // number raises EVeloraErro naming the field, so nothing else than a code reaches the statement.
    static QVariant Codigo(const QString& texto, const QString& campo);

private:
    QString NovoParametro(const QVariant& valor);

    QString FCabeca;
    QStringList FCondicoes;
    QStringList FColunas;
    QString FAgrupamento;
    QString FOrdem;
    Params FParametros;
    int FValores = 0;
    bool FFatiavel = false;
    bool FEmpresaNoBanco = false;
    QDate FInicio, FFim;
};
