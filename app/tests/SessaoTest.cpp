/*
 * Tests session startup and error handling: the settings file written and read through GInfFile,
 * connection parameters built from it, company and user name rules, message boxes, the exception
 * log, the Protegido guard, protection against silent termination and the translation of Firebird
 * errors into Portuguese titles and texts. Tests that touch files first create a TInstalacaoTeste,
 * and Sessao brackets the global objects between CriarObjetosGlobais and LiberarObjetosGlobais.
 * TMensageiroTeste::Instalado captures every message shown, so its title, text, icon and question
 * flag can be checked. ProcessoFilho runs functions registered by name in a child process, so the
 * test can watch from outside a process that dies.
 */
#include "app/BancoDados.h"
#include "app/Conexao.h"
#include "app/Global.h"
#include "app/InfFile.h"
#include "app/Parametros.h"
#include "app/SinalTermino.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "platform/core/ArquivoIni.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/ui/ErroBanco.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/searchdialog/EstSearchDialogTypes.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/main/ProcessoFilho.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <ibase.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <thread>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Declared after TInstalacaoTeste in each test, so it is destroyed first and the globals are freed
// before the installation is torn down.
struct Sessao {
    Sessao() { CriarObjetosGlobais(); }
    ~Sessao() { LiberarObjetosGlobais(); }
};

TEST(InfFile, GravadoComPadroesQuandoFaltaELidoDeVolta) {
    TInstalacaoTeste instalacao;
    Sessao sessao;
    // With no settings file present, GravarINI is expected to write the defaults: company 1, an
    // empty server, the default database path and no password key.
    ASSERT_FALSE(QFile::exists(Caminhos::ArquivoIni()));
    GInfFile->GravarINI();
    const TArquivoIni ini(Caminhos::ArquivoIni());
    EXPECT_EQ(ini.LerInteiro(QStringLiteral("PARAMETROS"), QStringLiteral("EMPRESA"), 0), 1);
    // The "x" default is not returned, so the Server key exists with an empty value rather than
    // being absent.
    EXPECT_EQ(ini.LerTexto(QStringLiteral("PARAMETROS"), QStringLiteral("Server"), QStringLiteral("x")),
              QString());
    EXPECT_EQ(ini.LerTexto(QStringLiteral("PARAMETROS"), QStringLiteral("Database")),
              Caminhos::BancoPadrao());
    EXPECT_FALSE(ini.ExisteValor(QStringLiteral("PARAMETROS"), QStringLiteral("Senha")));

    // Reading the file back fills GBancoDados with port 3050 and the user SYSDBA.
    GInfFile->CarregarINI();
    EXPECT_EQ(GBancoDados->Porta, 3050);
    EXPECT_EQ(GBancoDados->Usuario(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(GBancoDados->Senha(), QStringLiteral("plumtrees"));
    EXPECT_EQ(cfg_EmpresaLer(), 1);
    // cfg_EmpresaGravar stores company 2 in the file, and CarregarEmpresa copies it into GSistema.
    cfg_EmpresaGravar(2);
    CarregarEmpresa();
    EXPECT_EQ(GSistema->Empresa(), 2);
}

// The settings file may hold the database password: whatever writes it (the first start, the server screen,
// the company chosen at login, a seat's setting) leaves it readable by its owner alone, also over a file the
// administrator made readable by all, and keeps the password in it.
TEST(InfFile, GravadoSoParaODono) {
    TInstalacaoTeste instalacao;
    Sessao sessao;
    const QString arquivo = Caminhos::ArquivoIni();
    // deTodos is owner read-write plus group and other read. deOutros holds every group and other
    // bit, all of which must be clear after any write.
    const QFileDevice::Permissions deTodos =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions deOutros = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Each entry is one way of writing the file. The loop runs it once with no file, then once
    // more over a file widened to deTodos that holds a password added by hand.
    const std::pair<const char*, std::function<void()>> escritas[] = {
        {"padrões", [] { TInfFile::GravarINIPadrao(); }},
        {"servidor", [] { GInfFile->GravarINI(); }},
        {"empresa", [] { cfg_EmpresaGravar(2); }},
        {"texto", [] { GInfFile->GravarTexto(QStringLiteral("CASMTP"), QStringLiteral("/etc/ca.pem")); }},
    };
    for (const auto& [caso, gravar] : escritas) {
        SCOPED_TRACE(caso);
        // Removing the file first checks creation; the second write checks that an existing file
        // is narrowed again and keeps its password.
        QFile::remove(arquivo);
        gravar();
        ASSERT_TRUE(QFile::exists(arquivo));
        EXPECT_EQ(QFile::permissions(arquivo) & deOutros, QFileDevice::Permissions());

        TArquivoIni ini(arquivo);
        ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("Senha"), QStringLiteral("segredo"));
        ini.Salvar();
        ASSERT_TRUE(QFile::setPermissions(arquivo, deTodos));
        gravar();
        EXPECT_EQ(QFile::permissions(arquivo) & deOutros, QFileDevice::Permissions());
        EXPECT_TRUE(QFile::permissions(arquivo) & QFileDevice::ReadOwner);
        // The password written by hand must survive the rewrite, so writing keeps the keys it does
        // not set itself.
        EXPECT_EQ(GInfFile->LerSenhaBanco(), QStringLiteral("segredo"));
    }
}

TEST(InfFile, ConexaoComPortaZeroSemPortaEServidorAparado) {
    TInstalacaoTeste instalacao;
    Sessao sessao;
    TArquivoIni ini(Caminhos::ArquivoIni());
    // Server and path are padded with spaces and the port is 0, to check trimming and the port
    // left out.
    ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("Server"), QStringLiteral("  servidor  "));
    ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("Database"),
                      QStringLiteral(" /dados/x.fdb "));
    ini.EscreverInteiro(QStringLiteral("PARAMETROS"), QStringLiteral("porta"), 0);
    ini.Salvar();
    Connection c;
    ConnectionParams p = ConfigurarConexao(&c, 0);
    // Port 0 gives "servidor:/dados/x.fdb", trimmed and with no port part; port 3051 gives
    // "servidor/3051:/dados/x.fdb".
    EXPECT_EQ(Connection::ConnectionString(p), QStringLiteral("servidor:/dados/x.fdb"));
    ini.EscreverInteiro(QStringLiteral("PARAMETROS"), QStringLiteral("porta"), 3051);
    ini.Salvar();
    p = ConfigurarConexao(&c, 0);
    EXPECT_EQ(Connection::ConnectionString(p), QStringLiteral("servidor/3051:/dados/x.fdb"));
    // A second argument of 7 yields no database, and a null connection throws EVeloraErro.
    EXPECT_TRUE(ConfigurarConexao(&c, 7).Database.isEmpty());
    EXPECT_THROW(ConfigurarConexao(nullptr, 0), EVeloraErro);
}

TEST(Sistema, EmpresaNuncaAbaixoDeUmENomeAparado) {
    TSistema s;
    // Values below 1 are expected to become company 1, and the user name is trimmed.
    for (int v : {0, -5}) {
        s.SetEmpresa(v);
        EXPECT_EQ(s.Empresa(), 1);
    }
    TUsuario u;
    u.SetNome(QStringLiteral("  Ana  "));
    EXPECT_EQ(u.Nome(), QStringLiteral("Ana"));
}

TEST(Mensagens, NomeDoUsuarioSoQuandoConhecido) {
    TMensageiroTeste::Instalado duplo;
    Sessao sessao;
    // No user name is set, so x is shown bare. A blank name also counts as unknown, so y has no
    // prefix. Once ANA is set, z is shown as "ANA, " plus CRLF before the text.
    MensagemInformacao(QStringLiteral("x"));
    GUsuario->SetNome(QStringLiteral("   "));
    MensagemAviso(QStringLiteral("y"));
    GUsuario->SetNome(QStringLiteral("ANA"));
    MensagemAtencao(QStringLiteral("z"));
    // Queues a "no" for the confirmation, which MensagemConfirmacao returns as false.
    duplo->Respostas = {false};
    EXPECT_FALSE(MensagemConfirmacao(QStringLiteral("w")));
    // Every kind of message, the question included, is captured in order; each kind carries its
    // own title.
    ASSERT_EQ(duplo->Mensagens.size(), 4);
    EXPECT_EQ(duplo->Mensagens[0].texto, QStringLiteral("x"));
    EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Informação"));
    EXPECT_EQ(duplo->Mensagens[1].texto, QStringLiteral("y"));
    EXPECT_EQ(duplo->Mensagens[1].titulo, QStringLiteral("Mensagem"));
    EXPECT_EQ(duplo->Mensagens[2].texto, QStringLiteral("ANA, \r\nz"));
    EXPECT_EQ(duplo->Mensagens[3].titulo, QStringLiteral("Atenção"));
    EXPECT_TRUE(duplo->Mensagens[3].pergunta);
}

TEST(LogExcecao, DuasExcecoesDaoDoisBlocos) {
    TInstalacaoTeste instalacao;
    TMensageiroTeste::Instalado duplo;
    // Each exception logged becomes one block, and blocks are separated by a blank CRLF line. The
    // pattern checks the timestamp, the Formulário line, the Mensagem line holding the text and a
    // closing line of 80 dashes. Each call also shows one message, hence the two captured.
    GravarLogExcecao(EVeloraErro(QStringLiteral("Primeira falha")));
    GravarLogExcecao(std::runtime_error("second"));
    QFile f(Caminhos::Log() + QStringLiteral("/excessoes.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    const QStringList blocos = texto.split(QStringLiteral("\r\n\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(blocos.size(), 2);
    const QRegularExpression formato(QStringLiteral(
        R"(^\[\d{2}/\d{2}/\d{4} \d{2}:\d{2}:\d{2}\]\r\nFormulário\.{12}: .*\r\nMensagem\.{14}: (.*)\r\n-{80}$)"));
    const auto m1 = formato.match(blocos[0]);
    ASSERT_TRUE(m1.hasMatch()) << blocos[0].toStdString();
    EXPECT_EQ(m1.captured(1), QStringLiteral("Primeira falha"));
    EXPECT_EQ(formato.match(blocos[1]).captured(1), QStringLiteral("second"));
    EXPECT_EQ(duplo->Mensagens.size(), 2);
}

TEST(LogExcecao, ProtegidoEngoleAbortESoMostraOResto) {
    TInstalacaoTeste instalacao;
    TMensageiroTeste::Instalado duplo;
    // Protegido returns false on any exception and true when the callable returns normally.
    // Abort's exception shows nothing, while an EVeloraErro shows its own text.
    EXPECT_FALSE(Protegido([] { Abort(); }));
    EXPECT_TRUE(duplo->Mensagens.isEmpty());
    EXPECT_FALSE(Protegido([] { throw EVeloraErro(QStringLiteral("falhou")); }));
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_EQ(duplo->Mensagens[0].texto, QStringLiteral("falhou"));
    EXPECT_TRUE(Protegido([] {}));
}

// An internal error's own text (a library's, in English) reaches the log only; the user reads Portuguese.
TEST(LogExcecao, ErroInternoMostradoEmPortuguesComOTextoTecnicoNoLog) {
    TInstalacaoTeste instalacao;
    TMensageiroTeste::Instalado duplo;
    // A standard library exception shows MensagemErroInterno, and the search dialog's internal
    // error shows a Portuguese sentence. Neither shown text may contain the English original,
    // which must appear only in the log, the second under the Detalhe label.
    EXPECT_FALSE(Protegido([] { throw std::out_of_range("vector::_M_range_check: __n (which is 3)"); }));
    EXPECT_FALSE(Protegido([] {
        throw EEstSearchDialogException::Interno(
            QStringLiteral("Field CODIGO is not a searchdialog result field"));
    }));
    ASSERT_EQ(duplo->Mensagens.size(), 2);
    EXPECT_EQ(duplo->Mensagens[0].texto, MensagemErroInterno());
    EXPECT_TRUE(duplo->Mensagens[1].texto.startsWith(QStringLiteral("A pesquisa não pôde ser concluída")));
    for (const auto& m : duplo->Mensagens) {
        EXPECT_FALSE(m.texto.contains(QStringLiteral("vector"))) << m.texto.toStdString();
        EXPECT_FALSE(m.texto.contains(QStringLiteral("searchdialog"))) << m.texto.toStdString();
    }
    QFile f(Caminhos::Log() + QStringLiteral("/excessoes.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("vector::_M_range_check"))) << log.toStdString();
    EXPECT_TRUE(log.contains(
        QStringLiteral("Detalhe...............: Field CODIGO is not a searchdialog result field")))
        << log.toStdString();
}

// A child that writes into a pipe nobody reads any more, as a launcher's or a closed standard error would
// be: the write fails and the program goes on.
int FilhoEscritaEmTuboFechado() {
    // Called before anything else. Closing the read end leaves the pipe with no reader, where the
    // POSIX default for SIGPIPE would end the process; the test expects the write to fail with
    // EPIPE and the child to print and exit with 0.
    ProtegerContraFimSilencioso();
    int tubo[2];
    // Returning 2 separates a failed pipe setup from the exit code 0 the test expects.
    if (::pipe(tubo) != 0) return 2;
    ::close(tubo[0]);
    const ssize_t n = ::write(tubo[1], "x", 1);
    std::printf("vivo %s\n", n < 0 && errno == EPIPE ? "EPIPE" : "?");
    std::fflush(stdout);
    return 0;
}
// Registered during static initialization, so ProcessoFilho::Executar can run the function by this
// name.
const bool GFilhoEscritaEmTuboFechado =
    ProcessoFilho::Registrar("escrita-em-tubo-fechado", &FilhoEscritaEmTuboFechado);

// A child whose exception escapes every guard (from a thread of its own).
int FilhoExcecaoSemGuarda() {
    ProtegerContraFimSilencioso();
    // An exception escaping a std::thread's function calls std::terminate. The child is expected
    // to die, but only after the exception text has reached the log.
    std::thread([] { throw std::runtime_error("falha fora de qualquer guarda"); }).join();
    return 0;
}
const bool GFilhoExcecaoSemGuarda = ProcessoFilho::Registrar("excecao-sem-guarda", &FilhoExcecaoSemGuarda);

TEST(FimSilencioso, EscritaSemLeitorNaoEncerraOPrograma) {
    const ProcessoFilho::TResultado r = ProcessoFilho::Executar("escrita-em-tubo-fechado");
    // The child must survive, exit with 0 and report EPIPE; a "?" in its output would mean the
    // write failed some other way or did not fail.
    EXPECT_FALSE(r.Morto) << r.Saida.toStdString();
    EXPECT_EQ(r.Codigo, 0);
    EXPECT_TRUE(r.Saida.contains("vivo EPIPE")) << r.Saida.toStdString();
}

TEST(FimSilencioso, ExcecaoForaDeQualquerGuardaFicaNoLog) {
    TInstalacaoTeste instalacao;
    // The child must die, and the log read afterwards must hold both the termination sentence and
    // the exception's own text.
    const ProcessoFilho::TResultado r = ProcessoFilho::Executar("excecao-sem-guarda");
    EXPECT_TRUE(r.Morto);
    QFile f(Caminhos::Log() + QStringLiteral("/excessoes.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << r.Saida.toStdString();
    const QString log = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("O programa foi encerrado por um erro interno.")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("falha fora de qualquer guarda"))) << log.toStdString();
}

// Errors provoked in a real database, shown as the user reads them.
TEST(TraduzirErroBanco, ErrosReaisDoFirebirdEmPortugues) {
    // PAI has a required name, FILHO references PAI, and a trigger refuses any update of FILHO
    // with its own message built from OLD.ID.
    auto banco = TBancoTeste::Vazio();
    banco->Executar(
        {QStringLiteral("CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10) NOT NULL)"),
         QStringLiteral(
             "CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER REFERENCES PAI(ID))"),
         QStringLiteral("INSERT INTO PAI VALUES (1, 'A')"), QStringLiteral("INSERT INTO FILHO VALUES (1, 1)"),
         QStringLiteral("CREATE EXCEPTION E_VELORA 'Operação recusada pelo banco de dados.'"),
         QStringLiteral("CREATE TRIGGER FILHO_BU FOR FILHO BEFORE UPDATE AS "
                        "BEGIN EXCEPTION E_VELORA 'O filho ' || OLD.ID || ' não muda.'; END")});
    // Runs one statement and returns its translated error. A statement that succeeds returns the
    // "(sem erro)" title, so the comparison fails and names the case.
    auto traduzido = [&](const QString& sql) -> TErroTraduzido {
        try {
            banco->Conexao().ExecSQL(sql);
        } catch (const EDatabaseError& e) {
            return ClassificarErroBanco(e);
        }
        return {QStringLiteral("(sem erro)"), QString()};
    };
    struct {
        const char* sql;
        const char* titulo;
        const char* texto;
    } casos[] = {
        {"INSERT INTO PAI VALUES (1, 'B')", "Duplicidade",
         "O processo que você está realizando, está tentando duplicar um registro que já existe."},
        {"DELETE FROM PAI", "Exclusão", "Não pode ser excluido. Está sendo utilizado por outro registro."},
        {"INSERT INTO FILHO VALUES (2, 99)", "Inexistência", "O codigo digitado não existe."},
        {"INSERT INTO PAI (ID) VALUES (5)", "Campo obrigatório", "Informe os campos obrigatórios."},
        // A trigger's refusal says it in its own words, without the server's wrapping.
        {"UPDATE FILHO SET PAI = 1", "Ação do usuário", "O filho 1 não muda."},
    };
    for (const auto& c : casos) {
        const TErroTraduzido t = traduzido(QString::fromUtf8(c.sql));
        EXPECT_EQ(t.Titulo, QString::fromUtf8(c.titulo)) << c.sql;
        EXPECT_EQ(t.Texto, QString::fromUtf8(c.texto)) << c.sql;
    }
    // An error of no known class: a Portuguese sentence, the server's text only below it as the detail.
    for (const char* sql : {"SELECT X FROM PAI", "UPDATE PAI SET NOME = NOME || '1234567890'"}) {
        const TErroTraduzido t = traduzido(QString::fromUtf8(sql));
        const QStringList partes = t.Texto.split(QStringLiteral("\r\n\r\nDetalhe do servidor:\r\n"));
        ASSERT_EQ(partes.size(), 2) << sql << ": " << t.Texto.toStdString();
        EXPECT_FALSE(partes[0].isEmpty());
        EXPECT_FALSE(partes[0].contains(QLatin1String("SQL"))) << sql;
        EXPECT_FALSE(partes[1].isEmpty()) << sql;
    }
    // An unclassified error takes the title used for the trigger's refusal.
    EXPECT_EQ(traduzido(QStringLiteral("SELECT X FROM PAI")).Titulo, QStringLiteral("Ação do usuário"));

    // Classes the caller rarely meets here; a foreign-key error naming both cases is a missing code.
    struct {
        // Errors built by hand from GDS code lists. Their -901 code and "raw" text are the same in
        // every case, so only the codes decide the title.
        QList<long> gds;
        const char* titulo;
    } construidos[] = {
        {{isc_foreign_key, isc_foreign_key_references_present, isc_foreign_key_target_doesnt_exist},
         "Inexistência"},
        {{isc_lock_conflict}, "Registro em uso"},
        {{isc_io_error, isc_already_opened}, "Banco de dados em uso"},
    };
    for (const auto& c : construidos)
        EXPECT_EQ(ClassificarErroBanco(EDatabaseError(QStringLiteral("raw"), -901, c.gds)).Titulo,
                  QString::fromUtf8(c.titulo));

    // The guard shows a database error once, translated, with the error icon.
    TMensageiroTeste::Instalado duplo;
    // The guard must show the duplicate-key error exactly once, with the error icon and the
    // Duplicidade title.
    EXPECT_FALSE(
        Protegido([&] { banco->Conexao().ExecSQL(QStringLiteral("INSERT INTO PAI VALUES (1, 'B')")); }));
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_EQ(duplo->Mensagens[0].icone, TMensageiro::Icone::Erro);
    EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Duplicidade"));
}

} // namespace
