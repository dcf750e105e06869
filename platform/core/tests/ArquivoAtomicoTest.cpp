#include "platform/core/ArquivoAtomico.h"
#include "platform/core/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "testsupport/DiscoCheioTeste.h"

#include <gtest/gtest.h>

namespace {

QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void Criar(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

QStringList Arquivos(const QTemporaryDir& pasta) {
    return QDir(pasta.path()).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(ArquivoAtomico, OAlvoSoMudaNoFinalizarEODescarteDeixaOAntigo) {
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(QStringLiteral("remessa.rem"));
    Criar(alvo, "antigo");
    {
        TArquivoAtomico a(alvo);
        a.Escrever("novo conteudo");
        a.Preparar();
        EXPECT_EQ(Ler(alvo), "antigo");
        EXPECT_EQ(Ler(a.Temporario()), "novo conteudo");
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

TEST(ArquivoAtomico, TemporarioComNomeDadoSubstituiUmRestoDeFalha) {
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(QStringLiteral("a.rem"));
    const QString temporario = pasta.filePath(QStringLiteral(".a.rem.7.tmp"));
    Criar(temporario, "resto de uma gravação interrompida, mais longo");
    TArquivoAtomico a(alvo, temporario);
    a.Escrever("inteiro");
    a.Preparar();
    EXPECT_EQ(Ler(temporario), "inteiro");
    a.Finalizar();
    EXPECT_EQ(Ler(alvo), "inteiro");
    EXPECT_FALSE(QFile::exists(temporario));
}

TEST(ArquivoAtomico, GravacaoQueFalhaDeixaOArquivoAntigoERemoveOTemporario) {
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(QStringLiteral("nota.xml"));
    Criar(alvo, "<antigo/>");
    const QByteArray grande(256 * 1024, 'x');
    QString mensagem;
    {
        TDiscoCheio cheio(64 * 1024);
        try {
            TArquivoAtomico::Gravar(alvo, grande);
        } catch (const EVeloraErro& e) {
            mensagem = e.Mensagem();
        }
    }
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Não foi possível gravar o arquivo:"))) << mensagem.toStdString();
    EXPECT_EQ(Ler(alvo), "<antigo/>");
    EXPECT_EQ(Arquivos(pasta), QStringList{QStringLiteral("nota.xml")});

    EXPECT_THROW(TArquivoAtomico(pasta.filePath(QStringLiteral("nao-existe/x.xml"))), EVeloraErro);
}
