/*
 * Tests of how the main window starts up and shuts down. Each test installs a demo or altered
 * database with TInstalacaoTeste, builds a TFrmPrincipal, and then checks three things: the
 * notices recorded by the fixture's messenger `duplo`, the `encerramentos` count, and whether
 * anything reached the database. One test runs the program in a child process registered through
 * ProcessoFilho, sends it SIGTERM and reads markers from its standard output. Others start
 * Firebird's own tools (isql-fb, gfix) to hold or shut the database file, or run the preparation
 * shell script, which the last test also exercises directly on a temporary folder.
 */
#include "app/FrmPrincipal.h"
#include "app/Encerramento.h"
#include "app/Global.h"
#include "app/InfFile.h"
#include "app/JanelaFilha.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "business/parceiros/FrmTransportadoras.h"
#include "platform/core/ArquivoIni.h"
#include "platform/core/Caminhos.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/DiscoCheioTeste.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/ServidorFirebird.h"
#include "testsupport/app/InicioTeste.h"
#include "testsupport/main/ProcessoFilho.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QToolButton>

#include <csignal>
#include <cstdio>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using Inicio = TInicioTeste;

// The name typed into the edited carrier. Tests assert the stored name differs from it before the
// program runs and is unchanged afterwards, which shows the edit was never written.
const QString NomeNaoGravado = QStringLiteral("NAO GRAVAR");

// The carrier on screen in edit, its name changed and not saved, as a user leaves it.
TFrmTransportadoras* TransportadoraEmEdicao(TFrmPrincipal& janela) {
    auto* tela = TFrmRegistro::Criar<TFrmTransportadoras>();
    TJanelaFilha::Adicionar(janela.AreaTelas, tela)->show();
    // Record 6 is the same row NomeGravadoDaTransportadora reads with CODIGO=6, so the two helpers
    // look at one carrier.
    tela->Abrir(6);
    // Clicking Edit puts the dataset in Edit state, which SaidaDaSessao asserts, so the name set
    // next is a pending change that nothing has posted.
    tela->FrmFrameBotoes1->SpbEditar->click();
    tela->db->FieldByName(QStringLiteral("NOME")).SetAsString(NomeNaoGravado);
    return tela;
}

// The carrier's name as the database has it, read once nothing else holds the file.
QString NomeGravadoDaTransportadora() {
    // A separate connection with only Database set, on the default path. Callers use it before the
    // program opens the file and after it has ended, so it reads what was committed rather than
    // what a window holds.
    Connection conexao;
    ConnectionParams p;
    p.Database = TInfFile::CaminhoPadraoBanco();
    conexao.Open(p);
    return conexao.QueryValue(QStringLiteral("SELECT NOME FROM CAD_CLIENTES WHERE CODIGO=6")).toString();
}

// A program in its own process, logged in, with a carrier being edited: it says "pronto" and waits in
// its event loop. Every box it shows, and how it ended, go to its standard output.
int FilhoTerminoPorSinal() {
    // The messenger lives for the whole child run. AoMostrar prints each box with the "caixa:"
    // prefix the parent searches for, and every print is flushed because the child leaves through
    // _Exit, which does not flush stdio buffers.
    TMensageiroTeste::Instalado duplo;
    duplo->AoMostrar = [](const TMensageiroTeste::Mensagem& m) {
        std::printf("caixa: %s\n", qPrintable(m.texto));
        std::fflush(stdout);
    };
    // Registered as the login step: it sets user 1 as ADMIN and returns true, so start-up goes on
    // with no one at the keyboard.
    TFrmPrincipal::RegistrarLogin([](QWidget*) {
        GUsuario->ID = 1;
        GUsuario->SetNome(QStringLiteral("ADMIN"));
        return true;
    });
    TFrmPrincipal janela;
    // The shutdown action reports whether the window still holds a connection and then calls
    // _Exit(0), which skips destructors. Exit code 0 and a normal exit are exactly what the parent
    // checks, so any other way out fails the test.
    DefinirEncerramento([&janela] {
        std::printf("encerrado: conexao %s\n", janela.DBConexao() ? "aberta" : "fechada");
        std::fflush(stdout);
        std::_Exit(0);
    });
    janela.show();
    // The edit is started before "pronto" is printed, so the signal always reaches a program with
    // an unsaved change on screen.
    TransportadoraEmEdicao(janela);
    std::printf("pronto\n");
    std::fflush(stdout);
    // The child stays in the event loop until SIGTERM leads it into the shutdown action.
    return QApplication::exec();
}
// Registers the child body under "termino-por-sinal" during static initialisation, the same name
// ProcessoFilho::Iniciar uses below. The bool exists only so the call can sit in a namespace-scope
// initializer.
const bool GFilhoTerminoPorSinal = ProcessoFilho::Registrar("termino-por-sinal", &FilhoTerminoPorSinal);

// SIGTERM ends the program, though the database client installs a handler of its own: nothing is asked,
// the pending edit is cancelled and not written, and the connection is closed before the process ends.
TEST_F(Inicio, SigtermEncerraSemPerguntarSemGravarEFechaAConexao) {
    // The stored name is read before the child starts, giving the comparison at the end its
    // baseline.
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    const QString nome = NomeGravadoDaTransportadora();
    ASSERT_NE(nome, NomeNaoGravado);
    const std::unique_ptr<QProcess> filho = ProcessoFilho::Iniciar("termino-por-sinal");
    // If an ASSERT returns early, this guard kills the child and waits for it, so no process is
    // left holding the database file for later tests.
    struct TNaoDeixarVivo {
        QProcess& p;
        ~TNaoDeixarVivo() {
            if (p.state() == QProcess::NotRunning) return;
            p.kill();
            p.waitForFinished();
        }
    } guarda{*filho};
    ASSERT_TRUE(filho->waitForStarted(60000));
    QByteArray saida;
    // Reads until the marker appears or a 120 s wait brings nothing. Everything read is kept in
    // `saida`, so the later checks can cut the output at "pronto".
    while (!saida.contains("pronto\n") && filho->waitForReadyRead(120000))
        saida += filho->readAll();
    ASSERT_TRUE(saida.contains("pronto\n")) << saida.toStdString();
    // The signal goes straight to the child's pid; a nonzero return from kill fails the test
    // before any waiting.
    ASSERT_EQ(::kill(pid_t(filho->processId()), SIGTERM), 0);
    ASSERT_TRUE(filho->waitForFinished(120000)) << "SIGTERM não encerrou o programa";
    saida += filho->readAll();
    // Had the signal killed the process, QProcess would report a crash exit. NormalExit with code
    // 0 means the program reached _Exit(0) in its shutdown action.
    EXPECT_EQ(filho->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(filho->exitCode(), 0);
    // Only output after "pronto" is checked, so boxes shown during start-up are not counted
    // against the shutdown.
    const QByteArray depois = saida.mid(saida.indexOf("pronto\n"));
    EXPECT_FALSE(depois.contains("caixa:")) << depois.toStdString();
    EXPECT_TRUE(depois.contains("encerrado: conexao fechada")) << depois.toStdString();
    EXPECT_EQ(NomeGravadoDaTransportadora(), nome);
}

// The session's log-out takes the same way out: no box, the edit cancelled, the way out taken once.
TEST_F(Inicio, SaidaDaSessaoEncerraSemPerguntarESemGravar) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    const QString nome = NomeGravadoDaTransportadora();
    {
        // The window lives in this block, so it is destroyed and the file released before the name
        // is read again.
        TFrmPrincipal janela;
        janela.show();
        TFrmTransportadoras* tela = TransportadoraEmEdicao(janela);
        ASSERT_EQ(tela->db->State(), DatasetState::Edit);
        // The log-out path must show no box, take the shutdown exactly once, and leave the window
        // without a connection (DBConexao null).
        janela.EncerrarSemPerguntar();
        EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(encerramentos, 1);
        EXPECT_EQ(janela.DBConexao(), nullptr);
    }
    EXPECT_EQ(NomeGravadoDaTransportadora(), nome);
}

// A normal start shows no box. The company label must begin with the fixed prefix and also be
// longer than it, so some text must follow the company number.
TEST_F(Inicio, JanelaPrincipalMostraAEmpresaEFechaSemPerguntar) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    TFrmPrincipal janela;
    janela.show();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(janela.lblEmpresa->text().startsWith(QStringLiteral("TRABALHANDO COM A EMPRESA : 1  ")))
        << janela.lblEmpresa->text().toStdString();
    EXPECT_GT(janela.lblEmpresa->text().size(), QStringLiteral("TRABALHANDO COM A EMPRESA : 1  ").size());
    EXPECT_EQ(janela.lblUsuario->text(), QStringLiteral(" Usuário: Admin"));
    EXPECT_EQ(encerramentos, 0);

    // A close requested by the program itself asks nothing and counts one shutdown.
    janela.close();
    EXPECT_TRUE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(encerramentos, 1);
}

// Two answers are queued. Clicking Image4 asks the question; the first answer, false, refuses and
// the window stays visible. The second click's answer, true, hides the window and counts one
// shutdown.
TEST_F(Inicio, SoOFecharDaBarraDeTituloPergunta) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    TFrmPrincipal janela;
    janela.show();
    duplo->Respostas = {false, true};
    janela.Image4->click();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QStringLiteral("Deseja realmente sair do sistema?")));
    EXPECT_TRUE(janela.isVisible());
    janela.Image4->click();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(encerramentos, 1);
}

// One notice says which folder is missing and what to do, naming no installer that does not exist.
TEST_F(Inicio, PastaDeBinariosAusenteEncerraComAviso) {
    // With this install, building the window alone, without show(), is expected to produce the
    // single notice naming the missing binaries folder, one shutdown, and GContinuarInicio
    // cleared.
    TInstalacaoTeste instalacao(false);
    TFrmPrincipal janela;
    ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        duplo->Mensagens[0].texto,
        QStringLiteral("[Fechando sistema]\r\n\r\nMotivo: a pasta do sistema \"") + Caminhos::Binarios() +
            QStringLiteral("/\" não existe.\r\n\r\nSugestão: defina VELORA_HOME para a pasta em que o "
                           "sistema está instalado, ou rode scripts/run.sh, que cria as pastas e o banco de "
                           "dados de demonstração."));
    EXPECT_EQ(encerramentos, 1);
    EXPECT_FALSE(GContinuarInicio);
}

// A first use that goes wrong: one Portuguese notice saying what is wrong and what to do, the start-up
// stopped before the login, and the INI file left as it was.
TEST_F(Inicio, PrimeiroUsoQueFalhaDizOQueFazerEParaAntesDoLogin) {
    const QByteArray iniPadrao = "[PARAMETROS]\r\nEMPRESA=1\r\nServer=\r\n";
    // Each case gives the INI bytes (empty means the test writes none), what DB/OUTRO.fdb holds
    // (null means no such file), whether the install can be written, the substrings the notice
    // must contain, and those it must not.
    const struct {
        const char* nome;
        QByteArray ini;    // the INI file (empty: none)
        const char* banco; // what DB/OUTRO.fdb holds (null: no such file)
        bool gravavel;     // whether the install can be written
        QStringList esperados, ausentes;
    } casos[] = {
        {"INI com lixo",
         iniPadrao + "\x01\x7f\xfe lixo\r\nporta=3050\r\n",
         nullptr,
         true,
         {"está danificado (linha 4: ", "Sugestão: corrija essa linha, ou apague o arquivo"},
         {}},
        {"porta que não é número",
         iniPadrao + "porta=3o50\r\n",
         nullptr,
         true,
         {"está danificado (a chave porta tem o valor \"3o50\", que não é um número)"},
         {}},
        {"INI aponta um arquivo que não é banco",
         iniPadrao + "Database=%OUTRO%\r\n",
         "isto não é um banco",
         true,
         {"Motivo: o arquivo \"%OUTRO%\" não é um banco de dados do sistema",
          "chaves Database, Server e porta"},
         {"Instale", "valid database", "I/O error"}},
        {"INI aponta um banco que não existe",
         iniPadrao + "Database=%OUTRO%\r\n",
         nullptr,
         true,
         {"Motivo: o banco de dados \"%OUTRO%\" não existe."},
         {"Instale", "No such file"}},
        {"instalação sem gravação",
         {},
         nullptr,
         false,
         {"Motivo: não é possível gravar na pasta do sistema \"%BINARIOS%\".", "permissão de escrita",
          "VELORA_HOME"},
         {"Não foi possível gravar o arquivo"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TInstalacaoTeste instalacao;
        instalacao.InstalarBancoDemo();
        // The real path of OUTRO.fdb replaces %OUTRO% both in the INI and in the expected texts,
        // so the notice is checked against the absolute path the program was given.
        const QString outro = instalacao.Raiz() + QStringLiteral("/DB/OUTRO.fdb");
        // A null `banco` leaves the file uncreated, which gives the "does not exist" case.
        if (c.banco) {
            QFile f(outro);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.banco);
        }
        QByteArray ini = c.ini;
        ini.replace("%OUTRO%", outro.toUtf8());
        if (!ini.isEmpty()) {
            QFile f(Caminhos::ArquivoIni());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        // The messages and the counter are reset for each iteration, because they persist across
        // loop passes while each case builds a new window.
        duplo->Mensagens.clear();
        encerramentos = 0;
        {
            // The full disk covers only the window's construction and is reset before show(). The
            // failure therefore happens during start-up, while the checks and the next case can
            // still write.
            std::optional<TDiscoCheio> semGravacao;
            if (!c.gravavel) semGravacao.emplace(0);
            TFrmPrincipal janela;
            semGravacao.reset();
            janela.show();
            ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(QLatin1Char('|')).toStdString();
            const QString texto = duplo->Mensagens[0].texto;
            EXPECT_TRUE(texto.startsWith(QStringLiteral("[Fechando sistema]\r\n\r\nMotivo: ")))
                << texto.toStdString();
            // Each expected text is copied, so replacing its placeholders leaves the table
            // unchanged for the INI-file check and other cases.
            for (QString e : c.esperados) {
                e.replace(QStringLiteral("%OUTRO%"), outro)
                    .replace(QStringLiteral("%BINARIOS%"), Caminhos::Binarios());
                EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
            }
            for (const QString& a : c.ausentes)
                EXPECT_FALSE(texto.contains(a)) << a.toStdString();
            EXPECT_EQ(encerramentos, 1);
            // Empty company and user labels show the start-up stopped before the login and before
            // any company was chosen.
            EXPECT_TRUE(janela.lblEmpresa->text().isEmpty());
            EXPECT_TRUE(janela.lblUsuario->text().isEmpty()); // no login
        }
        // The INI is read back byte for byte: a file judged damaged must be left exactly as the
        // test wrote it.
        if (!ini.isEmpty()) {
            QFile f(Caminhos::ArquivoIni());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), ini);
        }
    }
}

// The company cannot be written after the login (the disk filled up): the start-up stops with a notice
// instead of leaving the main window open with no company.
TEST_F(Inicio, FalhaDepoisDoLoginNaoDeixaAJanelaMeioAberta) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    // Empty at first; the login callback emplaces it, so writes start failing only once the user
    // is known. It is reset after show() so the checks can run.
    std::optional<TDiscoCheio> discoCheio;
    TFrmPrincipal::RegistrarLogin([&](QWidget*) {
        GUsuario->ID = 1;
        GUsuario->SetNome(QStringLiteral("ADMIN"));
        discoCheio.emplace(0);
        return true;
    });
    TFrmPrincipal janela;
    janela.show();
    discoCheio.reset();
    ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    // The user is known by now: the notice begins with the name.
    const QString texto = duplo->Mensagens[0].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("ADMIN, "))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("[Fechando sistema]\r\n\r\nMotivo: "))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Sugestão: ")));
    // The absence of "error" shows the notice carries its own Portuguese wording, not the
    // database's English error text.
    EXPECT_FALSE(texto.contains(QStringLiteral("error"))) << texto.toStdString();
    EXPECT_EQ(encerramentos, 1);
    EXPECT_TRUE(janela.lblEmpresa->text().isEmpty());
}

// A database with no company: the single question is answered yes, the configuration button stays
// enabled, the company label stays empty and user ID 0 shows no login took place.
TEST_F(Inicio, SemEmitenteOfereceAsConfiguracoesETravaOMenu) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoSemEmpresa();
    TFrmPrincipal janela;
    duplo->Respostas = {true};
    janela.show();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_EQ(duplo->Mensagens[0].texto,
              QStringLiteral("Não foi cadastrado o Emitente, deseja cadastrar agora?"));
    EXPECT_TRUE(janela.sbConfig->isEnabled());
    EXPECT_TRUE(janela.lblEmpresa->text().isEmpty());
    EXPECT_EQ(GUsuario->ID, 0); // no login
}

// A second copy of the program on the same embedded database: Firebird's own isql holds the file open in
// another process, as the first copy would.
TEST_F(Inicio, SegundaCopiaNoMesmoBancoDizQueEleEstaEmUso) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    // isql-fb keeps the embedded file open in another process. MorrerComOTeste ties its life to
    // the test's, so a failed ASSERT does not leave it running.
    QProcess primeira;
    ProcessoFilho::MorrerComOTeste(primeira);
    primeira.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"),
                                               QStringLiteral("SYSDBA"), TInfFile::CaminhoPadraoBanco()});
    ASSERT_TRUE(primeira.waitForStarted(10000)) << "isql-fb (firebird3.0-utils) não iniciou";
    // The query's answer "ABERTO" proves isql has actually opened the file before the window tries
    // to.
    primeira.write("SELECT 'ABERTO' FROM RDB$DATABASE;\n");
    QByteArray saida;
    while (!saida.contains("ABERTO") && primeira.waitForReadyRead(20000))
        saida += primeira.readAllStandardOutput();
    ASSERT_TRUE(saida.contains("ABERTO"))
        << saida.toStdString() << primeira.readAllStandardError().toStdString();

    {
        // The window is built inside a block and destroyed before isql is told to quit.
        TFrmPrincipal janela;
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Banco de dados em uso"));
        EXPECT_TRUE(duplo->Mensagens[0].texto.startsWith(
            QStringLiteral("O banco de dados está em uso por outra cópia do programa.")));
        EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QStringLiteral("servidor Firebird 3")));
        EXPECT_FALSE(duplo->Mensagens[0].texto.contains(QStringLiteral("already opened")));
        EXPECT_EQ(encerramentos, 1);
        EXPECT_FALSE(GContinuarInicio);
    }
    // QUIT and closing stdin let isql end by itself, with a 20 s limit on the wait.
    primeira.write("QUIT;\n");
    primeira.closeWriteChannel();
    EXPECT_TRUE(primeira.waitForFinished(20000));
}

// A database the installer has shut while it upgrades it (gfix -shut): one notice that says so and to wait,
// never the advice to install Firebird again.
TEST_F(Inicio, BancoFechadoPelaAtualizacaoDizParaEsperar) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    // Runs gfix as SYSDBA on the default database with the given options appended. Channels are
    // merged so a nonzero exit prints everything gfix said.
    auto gfix = [](const QStringList& argumentos) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("gfix"),
                argumentos + QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                         TInfFile::CaminhoPadraoBanco()});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    };
    // "-shut full -force 0" shuts the database at once; "-online" after the block reopens it once
    // the window is gone.
    gfix({QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"), QStringLiteral("0")});
    {
        TFrmPrincipal janela;
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Banco de dados fechado"));
        EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QStringLiteral("Espere o fim da atualização")))
            << duplo->Mensagens[0].texto.toStdString();
        EXPECT_EQ(encerramentos, 1);
        EXPECT_FALSE(GContinuarInicio);
    }
    gfix({QStringLiteral("-online")});
}

// A server that does not answer: one notice naming the server and the keys to check; the server's own
// text only in the log.
TEST_F(Inicio, ServidorQueNaoRespondeEncerraComMensagensEmPortugues) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    TArquivoIni ini(Caminhos::ArquivoIni());
    ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("porta"), QStringLiteral("1"));
    ini.Salvar();
    TFrmPrincipal janela;
    ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        duplo->Mensagens[0].texto,
        QStringLiteral("[Fechando sistema]\r\n\r\nMotivo: o servidor de banco de dados \"127.0.0.1:1\" não "
                       "respondeu.\r\n\r\nSugestão: confira as chaves Database, Server e porta do arquivo de "
                       "configuração \"") +
            Caminhos::ArquivoIni() + QStringLiteral("\"."));
    EXPECT_EQ(encerramentos, 1);
    QFile log(Caminhos::Log() + QStringLiteral("/excessoes.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Detalhe...............: "));
}

// A database an earlier version made: the program stops before the login and before it writes anything,
// naming what the database lacks and the script that brings it up (on the server's disk when the database
// is on a server). So does it for a database whose names are all there but not all its definitions: 57d2592's
// as the script of the release before left it (it added the names its list held and called it current),
// and one that does not carry the mark of this version's definitions. Brought up to date by that script as
// the notice says, the database opens.
TEST_F(Inicio, BancoDeVersaoAnteriorParaAntesDeGravarENomeiaOScript) {
    // The advice naming the preparation script. %1 is the database path: the local default path in
    // the loop, or the server's Database path in the server case.
    const QString script =
        QStringLiteral("rode scripts/preparar-instalacao.sh \"%1\", que dá ao banco de dados as definições "
                       "desta versão, mantém todos os seus dados e guarda uma cópia dele como estava; depois "
                       "abra o sistema novamente.");
    const struct {
        const char* nome;
        // A factory, so each case builds its own database inside the loop, after the previous
        // install has been removed.
        std::function<std::unique_ptr<TBancoTeste>()> banco;
        QString motivo; // after "o banco de dados "<file>" "
    } casos[] = {
        {"versão anterior", [] { return TBancoTeste::Anterior(); },
         QStringLiteral(
             "é de uma versão anterior do sistema: faltam nele CAD_PRODUTOS.CBENEF, "
             "FIN_CONTA_CORRENTE_BOLETO.PROXIMAREMESSA, "
             "FIN_CONTA_CORRENTE_BOLETO.CODIGOTRANSMISSAO, "
             "FIN_CTARECEBER.CONTA_BOLETO, FIN_CTARECEBER.GERACAO_ACRESCIMO, "
             "FIN_CTARECEBER.GERACAO_DESCONTO, "
             "FIN_CTARECEBER.SALDO_DE, IX_FIN_CTARECEBER_SALDO_DE, FIN_REMESSA.NUMERO, FIN_CTAPAGAR.COMPRA, "
             "FIN_CTAPAGAR.SALDO_DE, "
             "IX_FIN_CTAPAGAR_SALDO_DE, "
             "VENDAS.NFE_SEM_RESPOSTA, VENDAS.NFE_CCE_SEQUENCIA, VENDAS.GERACAO_FORMAPAGTO, "
             "VENDAS.GERACAO_ACRESCIMO, "
             "VENDAS.GERACAO_DESCONTO, VENDAS.GERACAO_VALOR, VENDAS.GERACAO_TOTAL, VENDAS_NFE_ENVIADAS, "
             "VENDAS_NFE_ENVIADAS.VENDA, "
             "VENDAS_NFE_ENVIADAS.EMPRESA, VENDAS_NFE_ENVIADAS.CHAVE, VENDAS_NFE_ENVIADAS.DIGEST, "
             "PEDIDOS_ITENS.IDPRODUTO, IX_COMPRAS_NOTA_FORNECEDOR, IX_COMPRAS_NOTA_TRANSPORTADORA, "
             "IX_COMPRAS_NOTA_NUMERO, IX_COMPRAS_ITENS_IDPRODUTO, "
             "COMPRAS_XML_EMITENTES, COMPRAS_XML_EMITENTES.EMITENTE, FIN_CTARECEBER_BUD1, FIN_CTAPAGAR_BUD1, "
             "FN_COMPRA_HISTORICO, FN_VENDA_FATURADA, COMPRAS_AU1, COMPRAS_ITENS_BIUD1, COMPRAS_BD1, "
             "FN_RECEBER_RETIDO, "
             "FN_VENDA_RECUSA_EXCLUSAO, SPFIN_NOSSONUMERO_RESERVAR e FIN_CTARECEBER_NOSSONUMERO.")},
        {"57d2592 com o que a lista da versão anterior acrescentou",
         [] {
             // Built by DeVersao from the three names exactly as listed; its expected list differs
             // from the first case's.
             return TBancoTeste::DeVersao(
                 {QStringLiteral("b96afe8"), QStringLiteral("57d2592"), QStringLiteral("lista-de-objetos")});
         },
         QStringLiteral(
             "é de uma versão anterior do sistema: faltam nele CAD_PRODUTOS.CBENEF, "
             "FIN_CONTA_CORRENTE_BOLETO.PROXIMAREMESSA, "
             "FIN_CONTA_CORRENTE_BOLETO.CODIGOTRANSMISSAO, "
             "FIN_CTARECEBER.GERACAO_ACRESCIMO, FIN_CTARECEBER.GERACAO_DESCONTO, FIN_CTARECEBER.SALDO_DE, "
             "IX_FIN_CTARECEBER_SALDO_DE, FIN_REMESSA.POSTO, FIN_REMESSA.CAMINHO, FIN_REMESSA.NUMERO, "
             "FIN_CTAPAGAR.COMPRA, FIN_CTAPAGAR.SALDO_DE, "
             "IX_FIN_CTAPAGAR_SALDO_DE, VENDAS.NFE_CCE_SEQUENCIA, VENDAS.GERACAO_FORMAPAGTO, "
             "VENDAS.GERACAO_ACRESCIMO, "
             "VENDAS.GERACAO_DESCONTO, VENDAS.GERACAO_VALOR, VENDAS.GERACAO_TOTAL, VENDAS_NFE_ENVIADAS, "
             "VENDAS_NFE_ENVIADAS.VENDA, "
             "VENDAS_NFE_ENVIADAS.EMPRESA, VENDAS_NFE_ENVIADAS.CHAVE, VENDAS_NFE_ENVIADAS.DIGEST, "
             "PEDIDOS_ITENS.IDPRODUTO, IX_COMPRAS_NOTA_FORNECEDOR, IX_COMPRAS_NOTA_TRANSPORTADORA, "
             "IX_COMPRAS_NOTA_NUMERO, IX_COMPRAS_ITENS_IDPRODUTO, "
             "COMPRAS_XML_EMITENTES, COMPRAS_XML_EMITENTES.EMITENTE, FN_ACRESCENTAR_DOCUMENTOS, "
             "CAD_CLIENTES_BD0, CAD_PRODUTOS_BD0, FIN_CTARECEBER_BUD1, FIN_CTAPAGAR_BUD1, "
             "FN_COMPRA_HISTORICO, FN_VENDA_FATURADA, "
             "COMPRAS_AU1, COMPRAS_ITENS_BIUD1, COMPRAS_BD1, FN_RECEBER_RETIDO, FN_VENDA_RECUSA_EXCLUSAO e "
             "FN_EMPRESA_SESSAO.")},
        {"sem a marca das definições desta versão",
         [] {
             // The demo database with its database comment cleared and its connection closed
             // before the file is installed. The expected motive says the definitions are not this
             // version's.
             auto b = TBancoTeste::Demo();
             b->Executar({QStringLiteral("COMMENT ON DATABASE IS NULL")});
             b->Conexao().Close();
             return b;
         },
         QStringLiteral("é de outra versão do sistema: as definições dele não são as desta versão.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TInstalacaoTeste instalacao;
        instalacao.Instalar(c.banco()->Arquivo());
        const QString banco = TInfFile::CaminhoPadraoBanco();
        // Counts USUARIOLOG rows through a separate connection. The same count before and after
        // the window shows the refused start-up wrote nothing to the user log.
        const auto usos = [&banco] {
            Connection conexao;
            ConnectionParams p;
            p.Database = banco;
            conexao.Open(p);
            return conexao.QueryValue(QStringLiteral("SELECT COUNT(*) FROM USUARIOLOG")).toInt();
        };
        const int usosAntes = usos();
        duplo->Mensagens.clear();
        encerramentos = 0;
        {
            TFrmPrincipal janela;
            janela.show();
            ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(QLatin1Char('|')).toStdString();
            // The expected notice is built from three parts: the database path, the case's motive,
            // and the script advice naming that same path.
            EXPECT_EQ(duplo->Mensagens[0].texto,
                      QStringLiteral("[Fechando sistema]\r\n\r\nMotivo: o banco de dados \"%1\" %2\r\n\r\n"
                                     "Sugestão: feche o sistema nos outros computadores e %3")
                          .arg(banco, c.motivo, script.arg(banco)));
            EXPECT_EQ(encerramentos, 1);
            EXPECT_TRUE(janela.lblUsuario->text().isEmpty()); // no login
        }
        EXPECT_EQ(usos(), usosAntes);
    }

    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoAnterior();
    const QString banco = TInfFile::CaminhoPadraoBanco();
    {
        TServidorFirebird servidor(banco);
        TArquivoIni ini(Caminhos::ArquivoIni());
        ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("Server"),
                          QStringLiteral("127.0.0.1"));
        ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("porta"),
                          QString::number(servidor.Porta()));
        ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("Database"),
                          servidor.Parametros().Database);
        ini.Salvar();
        duplo->Mensagens.clear();
        TFrmPrincipal janela;
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
            QStringLiteral(
                "Sugestão: no servidor \"127.0.0.1\", com o sistema fechado em todos os computadores e o "
                "serviço do Firebird parado, ") +
            script.arg(servidor.Parametros().Database)))
            << duplo->Mensagens[0].texto.toStdString();
        // The INI is removed inside the block, so the later start-up opens the default local
        // database again.
        QFile::remove(Caminhos::ArquivoIni());
    }

    // Runs the real preparation script on the older database, allowing 5 minutes. After it,
    // start-up must show no box, log in as Admin and take no shutdown.
    QProcess preparar;
    preparar.start(QStringLiteral("bash"),
                   {QStringLiteral(VELORA_SOURCE_DIR "/scripts/preparar-instalacao.sh"), banco});
    ASSERT_TRUE(preparar.waitForFinished(300000));
    ASSERT_EQ(preparar.exitCode(), 0) << preparar.readAllStandardError().toStdString();
    duplo->Mensagens.clear();
    encerramentos = 0;
    TFrmPrincipal janela;
    janela.show();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(janela.lblUsuario->text(), QStringLiteral(" Usuário: Admin"));
    EXPECT_EQ(encerramentos, 0);
}

} // namespace

namespace {

// scripts/run.sh prepares the install folder before it builds: a folder it cannot make or write stops
// it with a message in Portuguese saying what to do, never the shell's own errors; a good one gets its
// folders and the schemas (the database already there is kept).
TEST(PreparacaoInstalacao, PastaQueNaoPodeSerCriadaParaComMensagemEmPortugues) {
    // A regular file named "arquivo" sits where a folder would go, so nothing can be created under
    // "arquivo/Velora".
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // Runs the script with the install-folder environment variable set to `home`, and returns its
    // exit code and standard error.
    auto preparar = [](const QString& home) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELORA_HOME"), home);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"),
                {QStringLiteral(VELORA_SOURCE_DIR "/scripts/preparar-instalacao.sh")});
        EXPECT_TRUE(p.waitForFinished(120000));
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
    };
    const auto [codigo, erro] = preparar(pasta.filePath(QStringLiteral("arquivo/Velora")));
    EXPECT_EQ(codigo, 1);
    EXPECT_TRUE(
        erro.startsWith(QStringLiteral("Não foi possível preparar a pasta do sistema \"") +
                        pasta.filePath(QStringLiteral("arquivo/Velora")) +
                        QStringLiteral("\": a pasta Binarios não pôde ser criada.\nO que fazer: defina "
                                       "VELORA_HOME para uma pasta em que você possa gravar")))
        << erro.toStdString();
    // Exit code 1 and the Portuguese text, with no "mkdir" in the output, show the script replaced
    // the shell's own error.
    EXPECT_FALSE(erro.contains(QStringLiteral("mkdir"))) << erro.toStdString();

    // A good folder with a copy of the demo database. The unchanged size and a DB folder holding
    // only that file show the script kept the database and left nothing else beside it.
    const QString boa = pasta.filePath(QStringLiteral("boa"));
    QDir().mkpath(boa + QStringLiteral("/DB"));
    const QString banco = boa + QStringLiteral("/DB/VELORADATABASE.fdb");
    ASSERT_TRUE(QFile::copy(TBancoTeste::Demo()->Arquivo(), banco));
    const qint64 tamanho = QFileInfo(banco).size();
    const auto [codigoBom, erroBom] = preparar(boa);
    EXPECT_EQ(codigoBom, 0) << erroBom.toStdString();
    for (const char* p : {"Binarios", "log", "SCHEMAS/nfe_v4.00.xsd"})
        EXPECT_TRUE(QFileInfo::exists(boa + QLatin1Char('/') + QLatin1String(p))) << p;
    EXPECT_EQ(QFileInfo(banco).size(), tamanho);
    EXPECT_EQ(QDir(boa + QStringLiteral("/DB")).entryList(QDir::Files),
              QStringList{QStringLiteral("VELORADATABASE.fdb")});
}

} // namespace
