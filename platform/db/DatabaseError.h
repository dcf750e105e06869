#pragma once

#include <QString>

#include <QList>
#include <QVariant>
#include <stdexcept>

// What a database error means to the code that called, told apart by the server's GDS codes.
enum class ClasseErroBanco {
    Desconhecido,
    Duplicidade,       // a primary or unique key would repeat
    RegistroEmUso,     // a foreign key: other rows still refer to this one
    CodigoInexistente, // a foreign key: the row referred to does not exist
    CampoObrigatorio,  // a required column was left empty
    TextoLongo,        // a text longer than its column
    ConflitoBloqueio,  // another transaction holds the row (lock conflict or lock time-out)
    BancoEmUso,        // the file is open in another process's embedded engine
    BancoFechado,      // the database is shut to attachments (gfix -shut), as while the installer upgrades it
    // Opening the database (its file or its server) failed:
    ArquivoInexistente,  // no file at that path
    ArquivoInvalido,     // the file is not a Firebird database (or is damaged, or is a folder)
    SemPermissao,        // the system refused to open the file
    ServidorInacessivel, // the server did not answer at that address and port
    LoginRecusado,       // the server refused the user and password
    Recusa,           // the database's own code (a trigger, a procedure) refused, with a message for the user
    RegistroAlterado, // a record saved as it was read: another user changed or removed it since
};

// A database error as the server reported it: its text, SQLCODE, the GDS codes of the status vector and
// the class they mean. Raised by the data layer, which never shows anything itself.
class EDatabaseError : public std::runtime_error {
public:
    // `erroSistema`: the operating system's error number the status vector carried, 0 when none;
    // `recusa`: the text of the exception a trigger or procedure raised, empty when none did.
    EDatabaseError(const QString& mensagem, int sqlCode, QList<long> gdsCodes, int erroSistema = 0,
                   const QString& recusa = {});

    const QString& Mensagem() const { return FMensagem; }
    int SqlCode() const { return FSqlCode; }
    // The first GDS code (the most general one), 0 when the error did not come from the server.
    long GdsCode() const { return FGdsCodes.isEmpty() ? 0 : FGdsCodes.first(); }
    const QList<long>& GdsCodes() const { return FGdsCodes; }
    bool TemGds(long codigo) const { return FGdsCodes.contains(codigo); }
    ClasseErroBanco Classe() const { return FClasse; }
    int ErroSistema() const { return FErroSistema; }
    // What the trigger or procedure that refused said, without the server's wrapping (the exception's
    // number and name, where it was raised).
    const QString& Recusa() const { return FRecusa; }

protected:
    EDatabaseError(const QString& mensagem, ClasseErroBanco classe);

private:
    QString FMensagem;
    int FSqlCode = 0;
    QList<long> FGdsCodes;
    int FErroSistema = 0;
    QString FRecusa;
    ClasseErroBanco FClasse = ClasseErroBanco::Desconhecido;
};

// A lock conflict gets a type of its own, so that a caller can catch it and retry or tell which row.
class EConflitoBloqueio : public EDatabaseError {
public:
    explicit EConflitoBloqueio(const EDatabaseError& erro) : EDatabaseError(erro) {}
};

// A text refused before it reached SQL because it is longer than its column; the message is the user's.
class ETextoLongo : public EDatabaseError {
public:
    ETextoLongo(const QString& campo, int maximo, int tamanho);
    // Raises the error when the value, as text without its trailing blanks (the server drops them without
    // complaint), has more characters than the column holds; a byte array counts its bytes.
    static void Conferir(const QString& campo, int maximo, const QVariant& valor);
    const QString& Campo() const { return FCampo; }
    int Maximo() const { return FMaximo; }
    int Tamanho() const { return FTamanho; }

private:
    QString FCampo;
    int FMaximo;
    int FTamanho;
};

// A record's save refused because, since it was read, another user changed a column the save writes, or
// removed the row: nothing was written. The screen decides whether to read the record again.
class ERegistroAlterado : public EDatabaseError {
public:
    explicit ERegistroAlterado(const QString& tabela);
    const QString& Tabela() const { return FTabela; }

private:
    QString FTabela;
};

// Raises the error as its most specific type.
[[noreturn]] void LancarErroBanco(const QString& mensagem, int sqlCode, QList<long> gdsCodes,
                                  int erroSistema = 0, const QString& recusa = {});
