/*
 * Reads and writes the local INI settings that locate the database and the working company. Every
 * write opens the file through TArquivoIni, sets its keys and stores the text again atomically
 * with owner-only access, skipping silently when the file's folder is missing. CarregarINI copies
 * the database location, server, port, user and password into GBancoDados, and Defeito reports the
 * first problem that makes the file unreadable or a numeric key unusable.
 */
#include "InfFile.h"

#include "BancoDados.h"
#include "Global.h"
#include "Sistema.h"

#include "platform/core/ArquivoAtomico.h"
#include "platform/core/ArquivoIni.h"
#include "platform/core/Caminhos.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Default section of the settings keys, shared by the writers, CarregarINI, Defeito and the
// company helpers.
const QString S = QString::fromLatin1(TInfFile::Secao);
}

// Before CriarObjetosGlobais has created GSistema, every read and write goes to the platform's
// default INI path instead of the system's configured file.
QString TInfFile::Arquivo() {
    return GSistema ? GSistema->ArquivoCFG : Caminhos::ArquivoIni();
}
QString TInfFile::CaminhoPadraoBanco() {
    return Caminhos::BancoPadrao();
}

namespace {
// The file may hold the database password: whatever writes it leaves it to its owner alone, as the secrets'
// key file.
void SalvarSoParaODono(const TArquivoIni& ini) {
    TArquivoAtomico::Gravar(TInfFile::Arquivo(), ini.Texto().toUtf8(), TArquivoAtomico::TAcesso::SomenteDono);
}

// Windows leaves an INI file unwritten, without a word, when its folder is missing; the start-up then
// reports the missing folder itself.
bool PastaExiste() {
    return QFileInfo(TInfFile::Arquivo()).absoluteDir().exists();
}
} // namespace

void TInfFile::GravarINIPadrao() {
    if (!PastaExiste()) return;
    TArquivoIni ini(Arquivo());
    ini.EscreverTexto(S, QStringLiteral("Database"), CaminhoPadraoBanco());
    ini.EscreverTexto(S, QStringLiteral("DBConfig"),
                      Caminhos::Caminho(QStringLiteral("DB/DADUZAZEZDATABASE.fdb")));
    ini.EscreverTexto(S, QStringLiteral("DBCEP"), Caminhos::Caminho(QStringLiteral("DB/basecep.fdb")));
    ini.EscreverTexto(S, QStringLiteral("Server"), QString());
    SalvarSoParaODono(ini);
}

void TInfFile::GravarINI() const {
    if (!PastaExiste()) return;
    TArquivoIni ini(Arquivo());
    ini.EscreverInteiro(S, QStringLiteral("EMPRESA"), 1);
    ini.EscreverTexto(S, QStringLiteral("Server"), GBancoDados ? GBancoDados->Endereco() : QString());
    // Windows paths ignore case and the original lower-cases this one; Linux paths keep their case.
    ini.EscreverTexto(S, QStringLiteral("Database"),
                      GBancoDados ? GBancoDados->BancoDados() : CaminhoPadraoBanco());
    SalvarSoParaODono(ini);
}

void TInfFile::CarregarINI() const {
    if (!GBancoDados) return;
    const TArquivoIni ini(Arquivo());
    GBancoDados->SetBancoDados(ini.LerTexto(S, QStringLiteral("Database"), CaminhoPadraoBanco()));
    GBancoDados->SetEndereco(ini.LerTexto(S, QStringLiteral("Server"), QString()));
    // A missing porta key yields 3050; user and password come through LerTexto, trimmed, with the
    // class's defaults.
    GBancoDados->Porta = ini.LerInteiro(S, QStringLiteral("porta"), 3050);
    GBancoDados->SetUsuario(LerUsuarioBanco());
    GBancoDados->SetSenha(LerSenhaBanco());
}

// Returns an empty string when the file is usable. Absent numeric keys read as "0" and pass, so
// only present, non-numeric values fail: porta=30a0 returns the message naming porta and "30a0".
QString TInfFile::Defeito() const {
    TArquivoIni ini;
    if (!ini.Carregar(Arquivo())) return QStringLiteral("o arquivo não pôde ser lido");
    if (const QStringList invalidas = ini.LinhasInvalidas(); !invalidas.isEmpty())
        return invalidas.first();
    for (const char* chave : {"porta", "Empresa"}) {
        const QString valor = ini.LerTexto(S, QLatin1String(chave), QStringLiteral("0")).trimmed();
        bool numero = false;
        valor.toInt(&numero);
        if (!numero)
            return QStringLiteral("a chave %1 tem o valor \"%2\", que não é um número").arg(QLatin1String(chave), valor);
    }
    return {};
}

QString TInfFile::LerUsuarioBanco() const {
    return LerTexto(QStringLiteral("Usuario"), QLatin1String(UsuarioPadrao)).trimmed();
}
QString TInfFile::LerSenhaBanco() const {
    return LerTexto(QStringLiteral("Senha"), QLatin1String(SenhaPadrao)).trimmed();
}

QString TInfFile::LerCaminhoFDB() const {
    return LerTexto(QStringLiteral("Database"), CaminhoPadraoBanco());
}

// Unlike the other readers, no section is passed here; ConfiguracaoLocal decides where the key is
// looked up.
QString TInfFile::LerTexto(const QString& chave, const QString& padrao) const {
    return ConfiguracaoLocal::LerTexto(Arquivo(), chave, padrao);
}

int TInfFile::LerItemINI(const QString& secao, const QString& chave, int padrao) const {
    return TArquivoIni(Arquivo()).LerInteiro(secao, chave, padrao);
}

void TInfFile::GravarItemINI(const QString& secao, const QString& chave, int valor) const {
    if (!PastaExiste()) return;
    TArquivoIni ini(Arquivo());
    ini.EscreverInteiro(secao, chave, valor);
    SalvarSoParaODono(ini);
}

void TInfFile::GravarTexto(const QString& chave, const QString& valor) const {
    if (!PastaExiste()) return;
    TArquivoIni ini(Arquivo());
    ini.EscreverTexto(S, chave, valor);
    SalvarSoParaODono(ini);
}

// The company defaults to 1 when the key is absent; CarregarEmpresa pushes it into GSistema and
// does nothing before GSistema exists.
int cfg_EmpresaLer() {
    return TInfFile().LerItemINI(S, QStringLiteral("Empresa"), 1);
}
void cfg_EmpresaGravar(int empresa) {
    TInfFile().GravarItemINI(S, QStringLiteral("Empresa"), empresa);
}
void CarregarEmpresa() {
    if (GSistema) GSistema->SetEmpresa(cfg_EmpresaLer());
}
