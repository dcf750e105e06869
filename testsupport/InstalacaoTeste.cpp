/*
 * Points VELORA_HOME at a fresh temporary folder for one test, puts the saved value back in the
 * destructor, and copies one of the prepared test databases into that folder's DB directory as
 * VELORADATABASE.fdb.
 */
#include "InstalacaoTeste.h"

#include "BancoTeste.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

TInstalacaoTeste::TInstalacaoTeste(bool pastas)
    : FPasta(QDir::tempPath() + QStringLiteral("/velora-home-XXXXXX")) {
    // Saved before the overwrite so the destructor can restore it; QTemporaryDir deletes the
    // folder itself when FPasta goes.
    FAnterior = qgetenv("VELORA_HOME");
    qputenv("VELORA_HOME", FPasta.path().toUtf8());
    if (pastas)
        for (const char* p : {"Binarios", "DB", "log"})
            QDir(FPasta.path()).mkpath(QLatin1String(p));
}

TInstalacaoTeste::~TInstalacaoTeste() {
    qputenv("VELORA_HOME", FAnterior);
}

void TInstalacaoTeste::InstalarBancoDemo() {
    Instalar(TBancoTeste::Demo()->Arquivo());
}
void TInstalacaoTeste::InstalarBancoSemEmpresa() {
    Instalar(TBancoTeste::SemDemo()->Arquivo());
}

void TInstalacaoTeste::InstalarBancoAnterior() {
    Instalar(TBancoTeste::Anterior()->Arquivo());
}

void TInstalacaoTeste::Instalar(const QString& origem) {
    const QString destino = FPasta.path() + QStringLiteral("/DB/VELORADATABASE.fdb");
    QDir().mkpath(FPasta.path() + QStringLiteral("/DB"));
    // QFile::copy will not overwrite an existing file, so installing a second database into the
    // same root throws.
    if (!QFile::copy(origem, destino)) throw std::runtime_error("could not install the demo database");
}
