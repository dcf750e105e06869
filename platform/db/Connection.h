#pragma once

#include "DatabaseError.h"
#include "FieldType.h"
#include "Params.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

// How a column of a result came from the database.
struct ColumnInfo {
    QString Nome;   // the name a query gives it (alias)
    QString Campo;  // the table column behind it, empty for an expression
    QString Tabela; // the table behind it, empty for an expression
    FieldType Tipo = FieldType::Unknown;
    int Tamanho = 0; // characters for text
    int Escala = 0;  // decimals for exact numerics
    bool Nullable = true;
};

struct ResultSet {
    std::vector<ColumnInfo> Colunas;
    std::vector<QVector<QVariant>> Linhas;
    int LinhasAfetadas = 0;
};

struct ConnectionParams {
    QString Database; // path of the file (on the server when Server is set)
    QString Server;   // empty: the embedded engine opens the file (one seat)
    int Porta = 0;    // 0 or less: the client's default port
    QString Usuario = QStringLiteral("SYSDBA");
    QString Senha;
    QString Charset = QStringLiteral("UTF8");
    int LockTimeoutSegundos = 5;
};

class Cursor;

// One attachment to a Firebird database through its client API. Errors are raised as EDatabaseError (a
// lock conflict as EConflitoBloqueio, a text longer than its column as ETextoLongo); nothing is shown here.
// Statements run inside the explicit transaction when one is open (StartTransaction/Commit/Rollback or a
// Transaction guard); otherwise each statement runs in a short transaction of its own, committed at once.
// Transactions are READ COMMITTED, REC_VERSION, WAIT with a lock time-out, so a row another seat holds gives
// an error instead of a hang.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    // "server/port:path", "server:path" or the path alone.
    static QString ConnectionString(const ConnectionParams& p);
    static void CreateDatabase(const ConnectionParams& p, int pageSize = 16384);

    void Open(const ConnectionParams& p);
    // Begins an attach on a thread of its own and returns at once (the embedded engine's first attach takes
    // a good part of a second, which the caller spends building its windows): the next Open with the same
    // parameters waits for it and takes its attachment, or raises its error, as if it had attached itself.
    static void AnteciparAnexo(const ConnectionParams& p);
    // Waits for an attach begun and never taken, and lets it go.
    static void DescartarAnexoAntecipado();
    void Close();
    bool Connected() const;
    const ConnectionParams& Parameters() const { return FParametros; }

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // Runs any statement; returns the rows it affected.
    int ExecSQL(const QString& sql, const Params& params = {});
    // Runs a statement that returns rows (SELECT, EXECUTE PROCEDURE, ... RETURNING) and fetches them all.
    ResultSet Query(const QString& sql, const Params& params = {});
    // Asks the sink, for each fetched row, where to write its values (room for `colunas` values in column
    // order) and converts the row straight there; the result carries the columns and no rows. For readers
    // that keep rows their own way, with no copy in between.
    using RowSink = std::function<QVariant*(int colunas)>;
    ResultSet QueryRows(const QString& sql, const Params& params, const RowSink& sink);
    // A SELECT read forward one row at a time as the reader asks (a report over a large table starts
    // printing before the last row is read). The cursor holds its statement, and its own transaction when
    // none is open, until it is destroyed; it must not outlive the connection (Fechando is the moment to
    // let it go). A cursor kept open while a user browses asks for its own transaction read-only: a
    // read-only READ COMMITTED transaction holds back no other seat's work nor the garbage collection.
    std::unique_ptr<Cursor> OpenCursor(const QString& sql, const Params& params = {},
                                       bool somenteLeitura = false);
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant QueryValue(const QString& sql, const Params& params = {});

    // The primary-key columns of a table, in key order (cached).
    QStringList PrimaryKey(const QString& tabela);

signals:
    // The attachment is about to end: statements kept open must be released now.
    void Fechando();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    ConnectionParams FParametros;
    friend class Dataset;
    friend class Cursor;
};

// A statement that changes one known row by its key: when it changes none (the row is gone, or the
// statement's conditions no longer hold for it) that is an error naming what was to be written (`registro`,
// whose %1 is the row's code), never a silent success.
void AlterarRegistro(Connection& conexao, const QString& sql, const Params& params, const QString& registro,
                     qint64 codigo);

// The rows of one SELECT, fetched on demand (Connection::OpenCursor).
class Cursor {
public:
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const std::vector<ColumnInfo>& Columns() const;
    // The index of a column by name (case-insensitive), or -1.
    int IndexOf(const QString& nome) const;
    // Moves to the next row; false (and the statement released) after the last one.
    bool Next();
    const QVariant& Value(int coluna) const;
    // By name; raises EVeloraErro for a column the statement does not have.
    const QVariant& Value(const QString& nome) const;

private:
    friend class Connection;
    friend class Dataset;
    // The current row's values, for a reader that moves them out (the next row overwrites them all).
    QVariant* Valores();
    struct Impl;
    explicit Cursor(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// An explicit transaction for one user action: everything the action writes commits together, or
// nothing does. When the connection already has one open, the guard joins it and leaves the outer
// owner to commit.
class Transaction {
public:
    explicit Transaction(Connection& conexao);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    void Rollback();

private:
    Connection& FConexao;
    bool FDono = false;
    bool FTerminada = false;
};
