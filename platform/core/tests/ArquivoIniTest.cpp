#include "platform/core/ArquivoIni.h"
#include "platform/core/Caminhos.h"
#include "platform/core/PaginaCodigo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

TEST(ArquivoIni, LeituraSemCaixaEOrdemDoArquivoMantida) {
    TArquivoIni ini;
    ini.CarregarTexto(QStringLiteral(
        "; comentário\r\n[PARAMETROS]\r\nDatabase=C:\\x.fdb\r\nporta= 3050 \r\n\r\n[Outra]\r\nA=1\r\n"));
    EXPECT_EQ(ini.LerTexto(QStringLiteral("parametros"), QStringLiteral("DATABASE")),
              QStringLiteral("C:\\x.fdb"));
    EXPECT_EQ(ini.LerInteiro(QStringLiteral("PARAMETROS"), QStringLiteral("Porta"), 1), 3050);
    EXPECT_EQ(ini.LerInteiro(QStringLiteral("PARAMETROS"), QStringLiteral("Empresa"), 1), 1);
    ini.EscreverInteiro(QStringLiteral("parametros"), QStringLiteral("EMPRESA"), 2);
    ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("DATABASE"), QStringLiteral("y"));
    EXPECT_EQ(ini.Texto(),
              QStringLiteral("; comentário\r\n[PARAMETROS]\r\nDatabase=y\r\nporta= 3050 \r\nEMPRESA=2\r\n\r\n"
                             "[Outra]\r\nA=1\r\n"));
    EXPECT_EQ(ini.Chaves(QStringLiteral("PARAMETROS")), (QStringList{"Database", "porta", "EMPRESA"}));
    ini.ApagarSecao(QStringLiteral("OUTRA"));
    EXPECT_FALSE(ini.ExisteSecao(QStringLiteral("Outra")));
}

TEST(ArquivoIni, GravaELeNasDuasCodificacoes) {
    QTemporaryDir pasta;
    QDir(pasta.path()).mkpath(QStringLiteral("sub"));
    for (auto cod : {TArquivoIni::Codificacao::Utf8, TArquivoIni::Codificacao::Windows1252}) {
        const QString arq = pasta.path() + QStringLiteral("/sub/a.ini");
        QFile::remove(arq);
        TArquivoIni ini(arq, cod);
        ini.EscreverTexto(QStringLiteral("S"), QStringLiteral("Nome"), QStringLiteral("Ação €"));
        ini.Salvar();
        QFile f(arq);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (cod == TArquivoIni::Codificacao::Windows1252)
            EXPECT_TRUE(bytes.contains("A\xE7\xE3o \x80"));
        else
            EXPECT_TRUE(bytes.contains("Ação €"));
        EXPECT_EQ(TArquivoIni(arq, cod).LerTexto(QStringLiteral("s"), QStringLiteral("nome")),
                  QStringLiteral("Ação €"));
    }
}

TEST(Caminhos, RaizDoAmbienteEPastasDoInstalador) {
    const QString raiz = Caminhos::Raiz();
    EXPECT_EQ(raiz, qEnvironmentVariable("VELORA_HOME"));
    EXPECT_EQ(Caminhos::ArquivoIni(), raiz + QStringLiteral("/Binarios/VeloraVizevizu.ini"));
    EXPECT_EQ(Caminhos::Caminho(QStringLiteral("Log\\LogMails.log")),
              raiz + QStringLiteral("/log/LogMails.log"));
    EXPECT_EQ(Caminhos::Caminho(QStringLiteral("NFE\\GERADAS\\")), raiz + QStringLiteral("/NFE/GERADAS/"));
    EXPECT_EQ(Caminhos::DeCaminhoWindows(QStringLiteral("C:\\VeloraVizevizu\\DB\\VELORADATABASE.fdb")),
              raiz + QStringLiteral("/DB/VELORADATABASE.fdb"));
    EXPECT_EQ(Caminhos::NomeArquivoSeguro(QStringLiteral("../../etc/passwd")), QStringLiteral("passwd"));
    EXPECT_EQ(Caminhos::NomeArquivoSeguro(QStringLiteral("..\\x:y?.xml")), QStringLiteral("xy.xml"));
    EXPECT_EQ(Caminhos::NomeArquivoSeguro(QStringLiteral("..")), QString());
}

TEST(PaginaCodigo, Windows1252IdaEVoltaDeTodoCaractereEFaltaReportada) {
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        if (b < 0x80 || b > 0x9F || !QList<int>{0x81, 0x8D, 0x8F, 0x90, 0x9D}.contains(b))
            todos.append(char(b));
    const QString texto = PaginaCodigo::DeWindows1252(todos);
    bool ok = false;
    EXPECT_EQ(PaginaCodigo::ParaWindows1252(texto, &ok), todos);
    EXPECT_TRUE(ok);
    qsizetype pos = -1;
    EXPECT_EQ(PaginaCodigo::ParaWindows1252(QStringLiteral("a€bЖc"), &ok, &pos), QByteArray("a\x80"
                                                                                            "b?c"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(pos, 3);
    EXPECT_FALSE(PaginaCodigo::CabeEmWindows1252(QStringLiteral("Ж")));
}
