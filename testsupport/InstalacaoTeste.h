#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh install root ($VELORA_HOME) for one test, with the folders the program expects; the previous
// root comes back when the object goes.
class TInstalacaoTeste {
public:
    // With pastas true: Binarios/, DB/ and log/ exist.
    explicit TInstalacaoTeste(bool pastas = true);
    ~TInstalacaoTeste();
    QString Raiz() const { return FPasta.path(); }
    // Copies the demo database to DB/VELORADATABASE.fdb.
    void InstalarBancoDemo();
    // Installs a database with the tables but no company.
    void InstalarBancoSemEmpresa();
    // Installs a database as the release before this version made it, with the demo rows.
    void InstalarBancoAnterior();
    // Copies the database file `origem` to DB/VELORADATABASE.fdb.
    void Instalar(const QString& origem);

private:
    QTemporaryDir FPasta;
    QByteArray FAnterior;
};
