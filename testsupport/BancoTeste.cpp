/*
 * Gives each test a database file of its own in a temporary folder, either created empty on the
 * spot or copied from a template. A template is taken from a prebuilt path when one exists;
 * otherwise a script builds it once per process. Each copy is made writable, and the connection to
 * it opens on first use and is kept for later commands.
 */
#include "BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <stdexcept>

TBancoTeste::TBancoTeste() : FPasta(QDir::tempPath() + QStringLiteral("/velora-db-XXXXXX")) {
    // The file does not exist yet: Vazio creates it, or CopiaDe copies a template into it.
    FArquivo = FPasta.path() + QStringLiteral("/TESTE.fdb");
}

std::unique_ptr<TBancoTeste> TBancoTeste::Vazio() {
    std::unique_ptr<TBancoTeste> b(new TBancoTeste());
    Connection::CreateDatabase(b->Parametros());
    return b;
}

namespace {

// The template the run's CTest fixture made (`feito`), else one `script` makes now (with the file's path
// and `opcoes`), once for this process, in a folder that goes when the process ends: a test program run by
// hand, outside CTest.
QString Modelo(const QString& feito, const QString& nome, const char* script,
               const QStringList& opcoes = {}) {
    // A prebuilt template wins; an empty or missing path falls back to building one here.
    if (!feito.isEmpty() && QFile::exists(feito)) return feito;
    // Static, so one folder serves the whole process and every template name. A second call with
    // the same name finds the file and skips the script.
    static const QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/velora-template-XXXXXX"));
    const QString modelo = pasta.filePath(nome);
    // The script gets the output path first, then the options; a nonzero exit throws.
    if (!QFile::exists(modelo) &&
        QProcess::execute(
            QStringLiteral("bash"),
            QStringList{QStringLiteral(VELORA_SOURCE_ROOT "/") + QLatin1String(script), modelo} + opcoes) !=
            0)
        throw std::runtime_error(std::string(script) + " failed");
    return modelo;
}

std::unique_ptr<TBancoTeste> CopiaDe(std::unique_ptr<TBancoTeste> b, const QString& modelo) {
    if (!QFile::copy(modelo, b->Arquivo())) throw std::runtime_error("could not copy the template database");
    // Setting the write bits explicitly keeps the copy writable even when the template file was
    // read-only.
    QFile::setPermissions(b->Arquivo(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return b;
}

} // namespace

std::unique_ptr<TBancoTeste> TBancoTeste::Demo() {
    // The environment variable overrides the build-time default.
    QString modelo = qEnvironmentVariable("VELORA_DB_TEMPLATE");
    if (modelo.isEmpty()) modelo = QStringLiteral(VELORA_DB_TEMPLATE_DEFAULT);
    return CopiaDe(
        std::unique_ptr<TBancoTeste>(new TBancoTeste()),
        Modelo(modelo, QStringLiteral("VELORA_DEMO.fdb"), "scripts/make-db.sh", {QStringLiteral("--demo")}));
}

std::unique_ptr<TBancoTeste> TBancoTeste::SemDemo() {
    return CopiaDe(std::unique_ptr<TBancoTeste>(new TBancoTeste()),
                   Modelo(QStringLiteral(VELORA_DB_TEMPLATE_VAZIO_DEFAULT),
                          QStringLiteral("VELORA_VAZIO.fdb"), "scripts/make-db.sh"));
}

namespace {
const char* const CriarVersao = "testsupport/fixtures/bancos-anteriores/criar.sh";
}

std::unique_ptr<TBancoTeste> TBancoTeste::Anterior() {
    return CopiaDe(std::unique_ptr<TBancoTeste>(new TBancoTeste()),
                   Modelo(QStringLiteral(VELORA_DB_TEMPLATE_ANTERIOR_DEFAULT),
                          QStringLiteral("VELORA_ANTERIOR.fdb"), CriarVersao,
                          {QStringLiteral("b96afe8"), QStringLiteral("57d2592"), QStringLiteral("4fde6ac")}));
}

std::unique_ptr<TBancoTeste> TBancoTeste::DeVersao(const QStringList& diffs) {
    // There is no prebuilt fixture here. The name comes from the list, so {"x","y"} builds
    // VELORA_x_y.fdb, and each distinct list gets its own template.
    return CopiaDe(std::unique_ptr<TBancoTeste>(new TBancoTeste()),
                   Modelo({}, QStringLiteral("VELORA_%1.fdb").arg(diffs.join(u'_')), CriarVersao, diffs));
}

ConnectionParams TBancoTeste::Parametros() const {
    ConnectionParams p;
    p.Database = FArquivo;
    p.LockTimeoutSegundos = 1;
    return p;
}

Connection& TBancoTeste::Conexao() {
    // Opened lazily and kept for the object's life, so later calls reuse it.
    if (!FConexao) {
        FConexao = std::make_unique<Connection>();
        FConexao->Open(Parametros());
    }
    return *FConexao;
}

void TBancoTeste::Executar(const QStringList& comandos) {
    // The commands run in list order on that one shared connection.
    for (const QString& c : comandos)
        Conexao().ExecSQL(c);
}
