#pragma once

#include "platform/db/Connection.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A database file of a test's own in a temporary folder, removed with the object.
class TBancoTeste {
public:
    // An empty database (dialect 3, UTF8), for tests that bring their own tables.
    static std::unique_ptr<TBancoTeste> Vazio();
    // A copy of the database made from db/ with the demo rows, built once per test run.
    static std::unique_ptr<TBancoTeste> Demo();
    // A database made from db/ without the demo rows (no company yet).
    static std::unique_ptr<TBancoTeste> SemDemo();
    // A database as the release before the boleto account and the unanswered NF-e batch made it, with the
    // demo rows (DeVersao of b96afe8, 57d2592 and 4fde6ac).
    static std::unique_ptr<TBancoTeste> Anterior();
    // A database as an earlier release made it, with its demo rows: the diffs of
    // testsupport/fixtures/bancos-anteriores/ that give that release's db/, in order (criar.sh there).
    static std::unique_ptr<TBancoTeste> DeVersao(const QStringList& diffs);

    const QString& Arquivo() const { return FArquivo; }
    ConnectionParams Parametros() const;
    // The object's own open connection.
    Connection& Conexao();
    // Runs statements one by one, each committed.
    void Executar(const QStringList& comandos);

private:
    TBancoTeste();
    QTemporaryDir FPasta;
    QString FArquivo;
    std::unique_ptr<Connection> FConexao;
};
