/*
 * Checks TArquivoAtomico, which writes new content to a temporary file and changes the target only
 * when it is finalized. Escrever fills the temporary, Preparar writes it out, and Finalizar moves
 * it over the target. FinalizarSeAusente does the same only when the target does not exist yet.
 * Dropping the object before finalizing leaves the old target as it was. The static Gravar writes
 * in one call and is checked under a full disk and for the permissions it leaves behind.
 */
#include "platform/core/ArquivoAtomico.h"
#include "platform/core/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "testsupport/DiscoCheioTeste.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Returns "<ausente>" when the file cannot be opened, so a missing file never equals any expected
// content.
QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// An ASSERT inside a void helper returns only from the helper; the calling test carries on but is
// already marked failed.
void Criar(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Lists the folder's plain files sorted by name, so comparing with a fixed list does not depend on
// directory order.
QStringList Arquivos(const QTemporaryDir& pasta) {
    return QDir(pasta.path()).entryList(QDir::Files, QDir::Name);
}

// Keeps only the nine permission bits, so 0600 means owner read and write only; a failed stat
// gives 0, which no expectation matches.
unsigned Modo(const QString& arquivo) {
    struct stat st {};
    return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

} // namespace

TEST(ArquivoAtomico, OAlvoSoMudaNoFinalizarEODescarteDeixaOAntigo) {
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(QStringLiteral("remessa.rem"));
    Criar(alvo, "antigo");
    {
        TArquivoAtomico a(alvo);
        a.Escrever("novo conteudo");
        // After Preparar the new bytes sit in the temporary while the target still reads "antigo".
        a.Preparar();
        EXPECT_EQ(Ler(alvo), "antigo");
        EXPECT_EQ(Ler(a.Temporario()), "novo conteudo");
        // The temporary must live in the target's folder, which keeps it on the same file system
        // as the target.
        EXPECT_EQ(QFileInfo(a.Temporario()).absolutePath(), QFileInfo(alvo).absolutePath());
        // destroyed without Finalizar: as if the caller's commit had failed
    }
    EXPECT_EQ(Ler(alvo), "antigo");
    EXPECT_EQ(Arquivos(pasta), QStringList{QStringLiteral("remessa.rem")});

    TArquivoAtomico b(alvo);
    b.Escrever("novo");
    b.Finalizar();
    EXPECT_TRUE(b.Finalizado());
    EXPECT_EQ(Ler(alvo), "novo");
    EXPECT_EQ(Arquivos(pasta), QStringList{QStringLiteral("remessa.rem")});
}

// Two programs creating the same key at once: the first one made stays, the second learns it lost and
// leaves nothing behind, at the owner-only permissions asked.
TEST(ArquivoAtomico, SoOPrimeiroDeDoisQueCriamOMesmoArquivoFica) {
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(QStringLiteral("chave.key"));
    TArquivoAtomico primeiro(alvo, {}, TArquivoAtomico::TAcesso::SomenteDono);
    TArquivoAtomico segundo(alvo, {}, TArquivoAtomico::TAcesso::SomenteDono);
    primeiro.Escrever("primeira");
    segundo.Escrever("segunda");
    primeiro.Preparar();
    segundo.Preparar();
    // Both temporaries are ready, but only the first FinalizarSeAusente finds the target absent;
    // the second returns false instead of replacing it.
    EXPECT_TRUE(primeiro.FinalizarSeAusente());
    EXPECT_FALSE(segundo.FinalizarSeAusente());
    EXPECT_EQ(Ler(alvo), "primeira");
    EXPECT_EQ(Modo(alvo), 0600u);
    EXPECT_EQ(Arquivos(pasta), QStringList{QStringLiteral("chave.key")});
}

TEST(ArquivoAtomico, TemporarioComNomeDadoSubstituiUmRestoDeFalha) {
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(QStringLiteral("a.rem"));
    const QString temporario = pasta.filePath(QStringLiteral(".a.rem.7.tmp"));
    // The leftover is longer than the new content, so reading back exactly "inteiro" shows that
    // none of the old tail survived.
    Criar(temporario, "resto de uma gravação interrompida, mais longo");
    TArquivoAtomico a(alvo, temporario);
    a.Escrever("inteiro");
    a.Preparar();
    EXPECT_EQ(Ler(temporario), "inteiro");
    a.Finalizar();
    EXPECT_EQ(Ler(alvo), "inteiro");
    // Finalizar moves the named temporary over the target, leaving no file at that name.
    EXPECT_FALSE(QFile::exists(temporario));
}

TEST(ArquivoAtomico, GravacaoQueFalhaDeixaOArquivoAntigoERemoveOTemporario) {
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(QStringLiteral("nota.xml"));
    Criar(alvo, "<antigo/>");
    const QByteArray grande(256 * 1024, 'x');
    QString mensagem;
    {
        // A 64 KiB limit set against a 256 KiB payload makes the write fail. The catch sits inside
        // the block, so the checks below run after cheio has gone out of scope.
        TDiscoCheio cheio(64 * 1024);
        try {
            TArquivoAtomico::Gravar(alvo, grande);
        } catch (const EVeloraErro& e) {
            mensagem = e.Mensagem();
        }
    }
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Não foi possível gravar o arquivo:")))
        << mensagem.toStdString();
    // The system's reason, in the user's words.
    EXPECT_TRUE(mensagem.endsWith(QStringLiteral("não há espaço no disco"))) << mensagem.toStdString();
    EXPECT_EQ(Ler(alvo), "<antigo/>");
    EXPECT_EQ(Arquivos(pasta), QStringList{QStringLiteral("nota.xml")});

    // Constructing for a folder that does not exist throws at once, before any Escrever.
    EXPECT_THROW(TArquivoAtomico(pasta.filePath(QStringLiteral("nao-existe/x.xml"))), EVeloraErro);
}

// A key file is owner-only whether it is new or replaces one that others could read; a replaced ordinary
// file keeps its permissions, as a write in place would have kept them.
TEST(ArquivoAtomico, Permissoes) {
    QTemporaryDir pasta;
    const QString chave = pasta.filePath(QStringLiteral("ChaveSegredos.key"));
    const QString texto = pasta.filePath(QStringLiteral("VeloraVizevizu.ini"));
    // legivel is 0644: owner read and write, group and others read.
    const auto legivel =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

    TArquivoAtomico::Gravar(chave, "1", TArquivoAtomico::TAcesso::SomenteDono);
    EXPECT_EQ(Modo(chave), 0600u);
    // Loosening the key to 0644 shows that the second Gravar sets 0600 again rather than keeping
    // the replaced file's mode.
    QFile::setPermissions(chave, legivel);
    TArquivoAtomico::Gravar(chave, "2", TArquivoAtomico::TAcesso::SomenteDono);
    EXPECT_EQ(Modo(chave), 0600u);
    EXPECT_EQ(Ler(chave), "2");

    Criar(texto, "a");
    // This sets 0640, which the replacement written by Gravar must keep.
    QFile::setPermissions(texto, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    TArquivoAtomico::Gravar(texto, "b");
    EXPECT_EQ(Modo(texto), 0640u);
}
