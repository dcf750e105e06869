#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class Currency;

// A named statement parameter. An unset parameter and one cleared with Clear() travel as NULL.
class Param {
public:
    explicit Param(QString nome = {}) : FNome(std::move(nome)) {}
    const QString& Name() const { return FNome; }
    const QVariant& Value() const { return FValor; }
    void SetValue(const QVariant& v) { FValor = v; }
    bool IsNull() const { return !FValor.isValid() || FValor.isNull(); }
    void Clear() { FValor = QVariant(); }

    void SetAsString(const QString& v) { FValor = v; }
    void SetAsInteger(qint64 v) { FValor = v; }
    void SetAsFloat(double v) { FValor = v; }
    void SetAsCurrency(const Currency& v);
    void SetAsDate(const QDate& v) { FValor = v; }
    void SetAsDateTime(const QDateTime& v) { FValor = v; }
    void SetAsTime(const QTime& v) { FValor = v; }
    void SetAsBoolean(bool v) { FValor = v; }
    void SetAsBytes(const QByteArray& v) { FValor = v; }

private:
    QString FNome;
    QVariant FValor;
};

// The parameters of one statement, looked up by name without regard to case.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, QVariant>> valores);

    Param& ParamByName(const QString& nome); // creates the parameter when missing
    // The next value of a statement whose placeholders are taken by position ("?", EXECUTE BLOCK).
    void Acrescentar(const QVariant& valor) { FItens.emplace_back().SetValue(valor); }
    const Param* FindParam(const QString& nome) const;
    QVariant ValorDe(const QString& nome) const;
    int Count() const { return int(FItens.size()); }
    Param& Items(int i) { return FItens.at(std::size_t(i)); }
    const Param& Items(int i) const { return FItens.at(std::size_t(i)); }
    void Clear() { FItens.clear(); }

private:
    std::vector<Param> FItens;
};

// A statement with ":name" placeholders rewritten to "?", with the names in order. Literals, quoted
// identifiers and comments are left alone; PSQL bodies (EXECUTE BLOCK, DDL) are not rewritten.
struct SqlPreparado {
    QString Texto;
    QStringList Nomes;
};
SqlPreparado PrepararSql(const QString& sql);
