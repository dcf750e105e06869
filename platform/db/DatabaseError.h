#pragma once

#include <QString>

#include <QList>
#include <stdexcept>

// A database error as the server reported it: its text, SQLCODE and the GDS codes of the status vector.
class EDatabaseError : public std::runtime_error {
public:
    EDatabaseError(const QString& mensagem, int sqlCode, QList<long> gdsCodes)
        : std::runtime_error(mensagem.toStdString()), FMensagem(mensagem), FSqlCode(sqlCode),
          FGdsCodes(std::move(gdsCodes)) {}

    const QString& Mensagem() const { return FMensagem; }
    int SqlCode() const { return FSqlCode; }
    // The first GDS code (the most general one), 0 when the error did not come from the server.
    long GdsCode() const { return FGdsCodes.isEmpty() ? 0 : FGdsCodes.first(); }
    const QList<long>& GdsCodes() const { return FGdsCodes; }
    bool TemGds(long codigo) const { return FGdsCodes.contains(codigo); }
    // A lock conflict or lock time-out against another transaction.
    bool ConflitoBloqueio() const;

private:
    QString FMensagem;
    int FSqlCode;
    QList<long> FGdsCodes;
};
