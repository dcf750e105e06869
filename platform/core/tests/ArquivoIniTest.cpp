/*
 * Exercises TArquivoIni, an INI reader and writer that finds sections and keys without regard to
 * case. It keeps the file's own spelling, comments, line endings and line order. Text comes in
 * through CarregarTexto or a path and is read with LerTexto and LerInteiro. It is changed with
 * EscreverTexto, EscreverInteiro and ApagarSecao, and goes out through Texto or Salvar. Writes
 * that would parse back differently are refused, and a full disk during Salvar must leave the
 * saved file untouched. The same file also checks Caminhos' mapping of installer paths under
 * VELORA_HOME and PaginaCodigo's Windows-1252 conversion.
 */
#include "platform/core/ArquivoIni.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"
#include "platform/core/PaginaCodigo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "testsupport/DiscoCheioTeste.h"
#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

TEST(ArquivoIni, LeituraSemCaixaEOrdemDoArquivoMantida) {
    TArquivoIni ini;
    ini.CarregarTexto(QStringLiteral(
        "; comentário\r\n[PARAMETROS]\r\nDatabase=C:\\x.fdb\r\nporta= 3050 \r\n\r\n[Outra]\r\nA=1\r\n"));
    // Lookups ignore case on both section and key, so "parametros" and "DATABASE" find "Database".
    EXPECT_EQ(ini.LerTexto(QStringLiteral("parametros"), QStringLiteral("DATABASE")),
              QStringLiteral("C:\\x.fdb"));
    // The spaces around " 3050 " do not stop LerInteiro, and the missing Empresa key falls back to
    // the default 1.
    EXPECT_EQ(ini.LerInteiro(QStringLiteral("PARAMETROS"), QStringLiteral("Porta"), 1), 3050);
    EXPECT_EQ(ini.LerInteiro(QStringLiteral("PARAMETROS"), QStringLiteral("Empresa"), 1), 1);
    ini.EscreverInteiro(QStringLiteral("parametros"), QStringLiteral("EMPRESA"), 2);
    // Overwriting keeps the key as spelled in the file ("Database") and changes only its value.
    ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("DATABASE"), QStringLiteral("y"));
    // The new EMPRESA line lands at the end of its section, before the blank line that separates
    // it from [Outra]; the comment and the CRLF endings are kept.
    EXPECT_EQ(ini.Texto(),
              QStringLiteral("; comentário\r\n[PARAMETROS]\r\nDatabase=y\r\nporta= 3050 \r\nEMPRESA=2\r\n\r\n"
                             "[Outra]\r\nA=1\r\n"));
    EXPECT_EQ(ini.Chaves(QStringLiteral("PARAMETROS")), (QStringList{"Database", "porta", "EMPRESA"}));
    ini.ApagarSecao(QStringLiteral("OUTRA"));
    EXPECT_FALSE(ini.ExisteSecao(QStringLiteral("Outra")));
}

// A damaged file is told apart from a plain one by the lines that mean nothing to an INI file.
TEST(ArquivoIni, LinhasInvalidasDeUmArquivoDanificado) {
    using namespace std::string_view_literals;
    // Built from data and size so that a NUL inside a literal survives; the const char* form of
    // fromLatin1 would stop at it.
    auto latin1 = [](std::string_view t) { return QString::fromLatin1(t.data(), qsizetype(t.size())); };
    const struct {
        std::string_view texto;
        std::vector<std::string_view> invalidas;
    } casos[] = {
        {"; ok\r\n# ok\r\n\r\n[PARAMETROS]\r\nDatabase=x\r\n  porta = 3050\r\n"sv, {}},
        {"[PARAMETROS]\r\nDatabase=x\r\nlixo sem igual\r\nporta=1\r\n"sv, {"linha 3: lixo sem igual"sv}},
        {"\x01\x02\x03\r\n[PARAMETROS]\r\n=valor\r\n"sv, {"linha 1: \x01\x02\x03"sv, "linha 3: =valor"sv}},
        {"[PARAMETROS]\r\nDatabase=a\0b\r\n"sv, {"linha 2: Database=a\0b"sv}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto));
        TArquivoIni ini;
        ini.CarregarTexto(latin1(c.texto));
        QStringList esperadas;
        for (std::string_view e : c.invalidas)
            esperadas << latin1(e);
        // Each bad line is reported as "linha N: " plus its text, counting from 1. Comments with
        // ";" or "#", blank lines, sections and indented key=value lines are fine. A line without
        // "=", an empty key, control bytes or a NUL are reported.
        EXPECT_EQ(ini.LinhasInvalidas(), esperadas);
    }
}

// A file the program wrote on Windows (Windows-1252) and one written here (UTF-8) both read right, and
// both are saved back as UTF-8 with every letter, the untouched lines too.
TEST(ArquivoIni, LeWindows1252OuUtf8EGravaUtf8) {
    QTemporaryDir pasta;
    const struct {
        const char* nome;
        QByteArray bytes;
    } arquivos[] = {
        {"windows.ini", "; configura\xE7\xE3o\r\n[Empresa]\r\nNome=Jo\xE3o & Filhos \x80\r\n"},
        {"utf8.ini", "; configuração\r\n[Empresa]\r\nNome=João & Filhos €\r\n"},
        {"bom.ini", "\xEF\xBB\xBF; configuração\r\n[Empresa]\r\nNome=João & Filhos €\r\n"},
    };
    // The saved file is UTF-8 with no byte-order mark, whatever the input was. The first file
    // holds the same text in Windows-1252 bytes, as the read check shows, and the third starts
    // with the UTF-8 byte-order mark.
    const QByteArray esperado = "; configuração\r\n[Empresa]\r\nNome=João & Filhos €\r\nCidade=São Paulo\r\n";
    for (const auto& a : arquivos) {
        const QString arq = pasta.filePath(QString::fromLatin1(a.nome));
        QFile f(arq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(a.bytes);
        // Closing flushes the bytes before TArquivoIni reads them; the same QFile is reopened for
        // reading after Salvar.
        f.close();
        TArquivoIni ini(arq);
        EXPECT_EQ(ini.LerTexto(QStringLiteral("EMPRESA"), QStringLiteral("nome")),
                  QStringLiteral("João & Filhos €"))
            << a.nome;
        ini.EscreverTexto(QStringLiteral("Empresa"), QStringLiteral("Cidade"), QStringLiteral("São Paulo"));
        ini.Salvar();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), esperado) << a.nome;
        // A fresh instance reads the saved file to confirm that the added key survives the round
        // trip.
        EXPECT_EQ(TArquivoIni(arq).LerTexto(QStringLiteral("Empresa"), QStringLiteral("Cidade")),
                  QStringLiteral("São Paulo"));
    }
}

// A value with a line break would turn into keys and sections of its own on the next reading: it is
// refused, and the file keeps what it had.
TEST(ArquivoIni, QuebraDeLinhaNaoCriaChavesNemSecoes) {
    TArquivoIni ini;
    ini.CarregarTexto(QStringLiteral("[Banco]\r\nUsuario=SYSDBA\r\n"));
    const QString original = ini.Texto();
    const struct {
        const char* secao;
        const char* chave;
        const char* valor;
    } casos[] = {
        {"Banco", "Usuario", "x\r\n[Seguranca]\r\nMestre=1"},
        {"Banco", "Usuario", "x\nSenha=1"},
        {"Banco", "Usuario", "x\rSenha=1"},
        {"Banco", "Nova\r\nSenha", "1"},
        {"Banco\n[Outra", "A", "1"},
        {"Banco", "Senha=x", "1"},
        {"Banco", "", "1"},
        {"Banco", ";Senha", "1"},
        {"Banco", "[Senha]", "1"},
    };
    // Every case throws EVeloraErro and leaves Texto unchanged. The cases are line breaks in a
    // value, key or section, and keys that contain "=", are empty, start with ";" or sit in
    // brackets; each of these would read back as something else.
    for (const auto& c : casos) {
        EXPECT_THROW(ini.EscreverTexto(QString::fromLatin1(c.secao), QString::fromLatin1(c.chave),
                                       QString::fromLatin1(c.valor)),
                     EVeloraErro)
            << c.chave << " " << c.valor;
        EXPECT_EQ(ini.Texto(), original);
    }
    // Reparsing the text shows that no section or key crept in.
    TArquivoIni relido;
    relido.CarregarTexto(ini.Texto());
    EXPECT_EQ(relido.Secoes(), QStringList{QStringLiteral("Banco")});
    EXPECT_EQ(relido.Chaves(QStringLiteral("Banco")), QStringList{QStringLiteral("Usuario")});
    // Other text goes through unchanged, "=" and brackets in the value included.
    ini.EscreverTexto(QStringLiteral("Banco"), QStringLiteral("Caminho"), QStringLiteral(" C:\\a=b [c] ;d"));
    relido.CarregarTexto(ini.Texto());
    EXPECT_EQ(relido.LerTexto(QStringLiteral("Banco"), QStringLiteral("Caminho")),
              QStringLiteral(" C:\\a=b [c] ;d"));
}

// Raiz comes from VELORA_HOME and backslashes become slashes. The Log folder comes out as
// lower-case "log", while NFE\GERADAS keeps its case and trailing slash. The C:\VeloraVizevizu
// prefix of a Windows path is swapped for the root.
TEST(Caminhos, RaizDoAmbienteEPastasDoInstalador) {
    const QString raiz = Caminhos::Raiz();
    EXPECT_EQ(raiz, qEnvironmentVariable("VELORA_HOME"));
    EXPECT_EQ(Caminhos::ArquivoIni(), raiz + QStringLiteral("/Binarios/VeloraVizevizu.ini"));
    EXPECT_EQ(Caminhos::Caminho(QStringLiteral("Log\\LogMails.log")),
              raiz + QStringLiteral("/log/LogMails.log"));
    EXPECT_EQ(Caminhos::Caminho(QStringLiteral("NFE\\GERADAS\\")), raiz + QStringLiteral("/NFE/GERADAS/"));
    EXPECT_EQ(Caminhos::DeCaminhoWindows(QStringLiteral("C:\\VeloraVizevizu\\DB\\VELORADATABASE.fdb")),
              raiz + QStringLiteral("/DB/VELORADATABASE.fdb"));
    // NomeArquivoSeguro keeps only the last path component and drops characters such as ":" and
    // "?", so "..\x:y?.xml" gives "xy.xml"; ".." alone gives an empty string.
    EXPECT_EQ(Caminhos::NomeArquivoSeguro(QStringLiteral("../../etc/passwd")), QStringLiteral("passwd"));
    EXPECT_EQ(Caminhos::NomeArquivoSeguro(QStringLiteral("..\\x:y?.xml")), QStringLiteral("xy.xml"));
    EXPECT_EQ(Caminhos::NomeArquivoSeguro(QStringLiteral("..")), QString());
}

TEST(PaginaCodigo, Windows1252IdaEVoltaDeTodoCaractereEFaltaReportada) {
    QByteArray todos;
    // Every byte except five in 0x80–0x9F is kept, and all of them must convert to text and back
    // to the same bytes with ok set.
    for (int b = 0; b < 256; ++b)
        if (b < 0x80 || b > 0x9F || !QList<int>{0x81, 0x8D, 0x8F, 0x90, 0x9D}.contains(b))
            todos.append(char(b));
    const QString texto = PaginaCodigo::DeWindows1252(todos);
    bool ok = false;
    EXPECT_EQ(PaginaCodigo::ParaWindows1252(texto, &ok), todos);
    EXPECT_TRUE(ok);
    qsizetype pos = -1;
    // The literal is split because "\x80b" would be read as a single hex escape. "€" has a byte in
    // the code page and "Ж" does not, so Ж becomes "?", ok is false and pos is 3, Ж's index in
    // "a€bЖc".
    EXPECT_EQ(PaginaCodigo::ParaWindows1252(QStringLiteral("a€bЖc"), &ok, &pos), QByteArray("a\x80"
                                                                                            "b?c"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(pos, 3);
    EXPECT_FALSE(PaginaCodigo::CabeEmWindows1252(QStringLiteral("Ж")));
}

// A settings file that does not fit on the disk says why in Portuguese, and the old one stays.
TEST(ArquivoIni, DiscoCheioDizPorqueEMantemOAnterior) {
    QTemporaryDir pasta;
    const QString arq = pasta.filePath(QStringLiteral("VeloraVizevizu.ini"));
    TArquivoIni ini(arq);
    ini.EscreverTexto(QStringLiteral("Empresa"), QStringLiteral("Nome"), QStringLiteral("Antiga"));
    ini.Salvar();
    // The 8000-character value is set against the 4096 limit below, so this second save is
    // expected to fail while the first short value is already on disk.
    ini.EscreverTexto(QStringLiteral("Empresa"), QStringLiteral("Nome"), QString(8000, QLatin1Char('x')));
    QString mensagem;
    {
        TDiscoCheio cheio(4096);
        try {
            ini.Salvar();
        } catch (const EVeloraErro& e) {
            mensagem = e.Mensagem();
        }
    }
    EXPECT_TRUE(mensagem.endsWith(QStringLiteral("não há espaço no disco"))) << mensagem.toStdString();
    // A fresh read of the file still finds "Antiga", so the failed save did not touch it.
    EXPECT_EQ(TArquivoIni(arq).LerTexto(QStringLiteral("Empresa"), QStringLiteral("Nome")),
              QStringLiteral("Antiga"));
}
