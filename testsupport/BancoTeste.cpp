#include "BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <stdexcept>

TBancoTeste::TBancoTeste() : FPasta(QDir::tempPath() + QStringLiteral("/velora-db-XXXXXX")) {
    FArquivo = FPasta.path() + QStringLiteral("/TESTE.fdb");
}

std::unique_ptr<TBancoTeste> TBancoTeste::Vazio() {
    std::unique_ptr<TBancoTeste> b(new TBancoTeste());
    Connection::CreateDatabase(b->Parametros());
    return b;
}

std::unique_ptr<TBancoTeste> TBancoTeste::Demo() {
    std::unique_ptr<TBancoTeste> b(new TBancoTeste());
    QString modelo = qEnvironmentVariable("VELORA_DB_TEMPLATE");
#ifdef VELORA_DB_TEMPLATE_DEFAULT
    if (modelo.isEmpty()) modelo = QStringLiteral(VELORA_DB_TEMPLATE_DEFAULT);
#endif
    if (modelo.isEmpty() || !QFile::exists(modelo)) {
        // Run outside CTest's fixture: build the template now, once for this process, in a folder that goes
        // when the process ends.
        static const QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/velora-template-XXXXXX"));
        modelo = pasta.filePath(QStringLiteral("VELORA_DEMO.fdb"));
        if (!QFile::exists(modelo)) {
            const int rc = QProcess::execute(
                QStringLiteral("bash"),
                {QStringLiteral(VELORA_SOURCE_ROOT "/scripts/make-db.sh"), modelo, QStringLiteral("--demo")});
            if (rc != 0) throw std::runtime_error("make-db.sh failed");
        }
    }
    if (!QFile::copy(modelo, b->FArquivo)) throw std::runtime_error("could not copy the template database");
    QFile::setPermissions(b->FArquivo,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return b;
}

std::unique_ptr<TBancoTeste> TBancoTeste::SemDemo() {
    std::unique_ptr<TBancoTeste> b(new TBancoTeste());
    QString modelo;
#ifdef VELORA_DB_TEMPLATE_VAZIO_DEFAULT
    modelo = QStringLiteral(VELORA_DB_TEMPLATE_VAZIO_DEFAULT);
#endif
    if (!modelo.isEmpty() && QFile::exists(modelo)) {
        if (!QFile::copy(modelo, b->FArquivo)) throw std::runtime_error("could not copy the empty template");
        QFile::setPermissions(b->FArquivo,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
        return b;
    }
    // Run outside CTest's fixture: build it now.
    const int rc = QProcess::execute(QStringLiteral("bash"),
                                     {QStringLiteral(VELORA_SOURCE_ROOT "/scripts/make-db.sh"), b->FArquivo});
    if (rc != 0) throw std::runtime_error("make-db.sh failed");
    return b;
}

ConnectionParams TBancoTeste::Parametros() const {
    ConnectionParams p;
    p.Database = FArquivo;
    p.LockTimeoutSegundos = 1;
    return p;
}

Connection& TBancoTeste::Conexao() {
    if (!FConexao) {
        FConexao = std::make_unique<Connection>();
        FConexao->Open(Parametros());
    }
    return *FConexao;
}

void TBancoTeste::Executar(const QStringList& comandos) {
    for (const QString& c : comandos)
        Conexao().ExecSQL(c);
}
