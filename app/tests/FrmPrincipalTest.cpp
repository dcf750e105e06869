/*
 * Tests for how the main window starts and how it ends. Most tests install a demo database, or a
 * variant of one, and build a TFrmPrincipal. They then check which message boxes the `duplo`
 * double recorded, how many times the counted closing routine (`encerramentos`) ran, and whether
 * GContinuarInicio was cleared. The SIGTERM case cannot run inside the test process, so it runs
 * the registered child "termino-por-sinal". The parent reads the child's standard output up to
 * "pronto", sends the signal, and parses what follows. Where a carrier edit is left pending, the
 * name stored for carrier 6 is read before and after, through a separate connection.
 */
#include "app/FrmPrincipal.h"
#include "app/Encerramento.h"
#include "app/Global.h"
#include "app/InfFile.h"
#include "app/JanelaFilha.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "app/parceiros/FrmTransportadoras.h"
#include "platform/core/ArquivoIni.h"
#include "platform/core/Caminhos.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/app/InicioTeste.h"
#include "testsupport/main/ProcessoFilho.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QSysInfo>
#include <QToolButton>

#include <csignal>
#include <cstdio>

#include <gtest/gtest.h>

namespace {

using Inicio = TInicioTeste;

// Sentinel for the unsaved name: the stored name is checked never to equal it, so it appears on
// disk only if the pending edit was posted.
const QString NomeNaoGravado = QStringLiteral("NAO GRAVAR");

// The carrier on screen in edit, its name changed and not saved, as a user leaves it.
TFrmTransportadoras* TransportadoraEmEdicao(TFrmPrincipal& janela) {
    auto* tela = TFrmRegistro::Criar<TFrmTransportadoras>();
    TJanelaFilha::Adicionar(janela.AreaTelas, tela)->show();
    // Opens code 6, the same code that NomeGravadoDaTransportadora queries; clicking SpbEditar
    // puts the dataset in Edit, and SetAsString changes only the edit buffer.
    tela->Abrir(6);
    tela->FrmFrameBotoes1->SpbEditar->click();
    tela->db->FieldByName(QStringLiteral("NOME")).SetAsString(NomeNaoGravado);
    return tela;
}

// The carrier's name as the database has it, read once nothing else holds the file.
QString NomeGravadoDaTransportadora() {
    Connection conexao;
    ConnectionParams p;
    p.Database = TInfFile::CaminhoPadraoBanco();
    conexao.Open(p);
    // A fresh Connection on the default database path, independent of any window's own connection.
    return conexao.QueryValue(QStringLiteral("SELECT NOME FROM CAD_CLIENTES WHERE CODIGO=6")).toString();
}

// A program in its own process, logged in, with a carrier being edited: it says "pronto" and waits in
// its event loop. Every box it shows, and how it ended, go to its standard output.
int FilhoTerminoPorSinal() {
    // Each box the child would show is printed with the prefix "caixa:", which the parent searches
    // for; the flush is needed because the output goes to a pipe and the parent reads as it
    // arrives.
    TMensageiroTeste::Instalado duplo;
    duplo->AoMostrar = [](const TMensageiroTeste::Mensagem& m) {
        std::printf("caixa: %s\n", qPrintable(m.texto));
        std::fflush(stdout);
    };
    // The login is replaced by a stub that sets user 1, ADMIN, and accepts, so no dialog blocks
    // the child before "pronto".
    TFrmPrincipal::RegistrarLogin([](QWidget*) {
        GUsuario->ID = 1;
        GUsuario->SetNome(QStringLiteral("ADMIN"));
        return true;
    });
    TFrmPrincipal janela;
    // The closing routine reports whether DBConexao is still set, then calls _Exit(0), which skips
    // destructors and stdio flushing; hence the explicit fflush, and exit code 0 is what the
    // parent expects.
    DefinirEncerramento([&janela] {
        std::printf("encerrado: conexao %s\n", janela.DBConexao() ? "aberta" : "fechada");
        std::fflush(stdout);
        std::_Exit(0);
    });
    janela.show();
    TransportadoraEmEdicao(janela);
    std::printf("pronto\n");
    std::fflush(stdout);
    return QApplication::exec();
}
// Runs Registrar at static initialisation under the name the parent passes to
// ProcessoFilho::Iniciar; the bool exists only to hold the result.
const bool GFilhoTerminoPorSinal = ProcessoFilho::Registrar("termino-por-sinal", &FilhoTerminoPorSinal);

// SIGTERM ends the program, though the database client installs a handler of its own: nothing is asked,
// the pending edit is cancelled and not written, and the connection is closed before the process ends.
TEST_F(Inicio, SigtermEncerraSemPerguntarSemGravarEFechaAConexao) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    const QString nome = NomeGravadoDaTransportadora();
    // Precondition: if the demo data already held the sentinel, the final comparison would prove
    // nothing.
    ASSERT_NE(nome, NomeNaoGravado);
    const std::unique_ptr<QProcess> filho = ProcessoFilho::Iniciar("termino-por-sinal");
    // Kills and reaps the child when the test leaves early through a failed ASSERT, so no child
    // process outlives the test.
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
    // Accumulates output until "pronto\n" arrives or 120000 ms pass with nothing to read; the
    // assertion then prints everything read so far.
    while (!saida.contains("pronto\n") && filho->waitForReadyRead(120000))
        saida += filho->readAll();
    ASSERT_TRUE(saida.contains("pronto\n")) << saida.toStdString();
    // POSIX kill on the child's pid; 0 means the signal was delivered.
    ASSERT_EQ(::kill(pid_t(filho->processId()), SIGTERM), 0);
    ASSERT_TRUE(filho->waitForFinished(120000)) << "SIGTERM não encerrou o programa";
    saida += filho->readAll();
    // NormalExit with code 0 shows the child left through the closing routine's _Exit(0) rather
    // than dying from the signal itself.
    EXPECT_EQ(filho->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(filho->exitCode(), 0);
    // Only output after "pronto" counts, so boxes shown while starting cannot fail the check.
    const QByteArray depois = saida.mid(saida.indexOf("pronto\n"));
    EXPECT_FALSE(depois.contains("caixa:")) << depois.toStdString();
    EXPECT_TRUE(depois.contains("encerrado: conexao fechada")) << depois.toStdString();
    // An unchanged stored name means the pending edit was cancelled, not posted.
    EXPECT_EQ(NomeGravadoDaTransportadora(), nome);
}

// The session's log-out takes the same way out: no box, the edit cancelled, the way out taken once.
TEST_F(Inicio, SaidaDaSessaoEncerraSemPerguntarESemGravar) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    const QString nome = NomeGravadoDaTransportadora();
    {
        // The window lives in this block, so it is destroyed before the stored name is read again.
        TFrmPrincipal janela;
        janela.show();
        TFrmTransportadoras* tela = TransportadoraEmEdicao(janela);
        // Confirms the screen really is editing; otherwise an unchanged name afterwards would not
        // show a cancel.
        ASSERT_EQ(tela->db->State(), DatasetState::Edit);
        janela.EncerrarSemPerguntar();
        EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(encerramentos, 1);
        EXPECT_EQ(janela.DBConexao(), nullptr);
    }
    EXPECT_EQ(NomeGravadoDaTransportadora(), nome);
}

TEST_F(Inicio, JanelaPrincipalMostraAEmpresaEFechaSemPerguntar) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    TFrmPrincipal janela;
    janela.show();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    // The label must begin with company 1's prefix and be longer than it, so something follows the
    // prefix.
    EXPECT_TRUE(janela.lblEmpresa->text().startsWith(QStringLiteral("TRABALHANDO COM A EMPRESA : 1  ")))
        << janela.lblEmpresa->text().toStdString();
    EXPECT_GT(janela.lblEmpresa->text().size(), QStringLiteral("TRABALHANDO COM A EMPRESA : 1  ").size());
    EXPECT_EQ(janela.lblUsuario->text(), QStringLiteral(" Usuário: Admin"));
    EXPECT_EQ(encerramentos, 0);

    // A programmatic close() asks nothing and runs the closing routine once, unlike the title-bar
    // button below.
    janela.close();
    EXPECT_TRUE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(encerramentos, 1);
}

TEST_F(Inicio, SoOFecharDaBarraDeTituloPergunta) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    TFrmPrincipal janela;
    janela.show();
    // Queued answers: the first click is answered "no" and the window stays visible; the second is
    // answered "yes" and the window closes.
    duplo->Respostas = {false, true};
    janela.Image4->click();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QStringLiteral("Deseja realmente sair do sistema?")));
    EXPECT_TRUE(janela.isVisible());
    janela.Image4->click();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(encerramentos, 1);
}

TEST_F(Inicio, PastaDeBinariosAusenteEncerraComAviso) {
    // Installed with false. The expected first box names Caminhos::Binarios() plus "/" as a path
    // that does not exist.
    TInstalacaoTeste instalacao(false);
    TFrmPrincipal janela;
    // Constructing the window alone produces both boxes and the closing call; show() is never
    // reached.
    ASSERT_EQ(duplo->Mensagens.size(), 2) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(duplo->Mensagens[0].texto.startsWith(QStringLiteral("Pasta (ou arquivo) não existe\r\n\"") +
                                                     Caminhos::Binarios() + QStringLiteral("/\"")));
    EXPECT_TRUE(duplo->Mensagens[1].texto.startsWith(
        QStringLiteral("[Fechando sistema]\r\n\r\nMotivo: Diretório do sistema não existe.")));
    EXPECT_EQ(encerramentos, 1);
    EXPECT_FALSE(GContinuarInicio);
}

TEST_F(Inicio, SemEmitenteOfereceAsConfiguracoesETravaOMenu) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoSemEmpresa();
    TFrmPrincipal janela;
    // The offer to register the issuer is answered "yes". Afterwards sbConfig stays enabled, the
    // company label stays empty, and GUsuario->ID stays 0.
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
    QProcess primeira;
    // isql in quiet mode as SYSDBA on the default database path; selecting from RDB$DATABASE, a
    // one-row system table, proves the file is open before the window tries it.
    primeira.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"),
                                               QStringLiteral("SYSDBA"), TInfFile::CaminhoPadraoBanco()});
    ASSERT_TRUE(primeira.waitForStarted(10000)) << "isql-fb (firebird3.0-utils) não iniciou";
    primeira.write("SELECT 'ABERTO' FROM RDB$DATABASE;\n");
    QByteArray saida;
    while (!saida.contains("ABERTO") && primeira.waitForReadyRead(20000))
        saida += primeira.readAllStandardOutput();
    ASSERT_TRUE(saida.contains("ABERTO"))
        << saida.toStdString() << primeira.readAllStandardError().toStdString();

    {
        TFrmPrincipal janela;
        // Exactly one box, with its own title and wording, and without the server's raw "already
        // opened" text.
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Banco de dados em uso"));
        EXPECT_TRUE(duplo->Mensagens[0].texto.startsWith(
            QStringLiteral("O banco de dados está em uso por outra cópia do programa.")));
        EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QStringLiteral("servidor Firebird 3")));
        EXPECT_FALSE(duplo->Mensagens[0].texto.contains(QStringLiteral("already opened")));
        EXPECT_EQ(encerramentos, 1);
        EXPECT_FALSE(GContinuarInicio);
    }
    // QUIT plus closing stdin ends isql, releasing the file for later tests.
    primeira.write("QUIT;\n");
    primeira.closeWriteChannel();
    EXPECT_TRUE(primeira.waitForFinished(20000));
}

// A server that does not answer: the error in Portuguese with the server's text as detail, then the
// closing notice naming the Firebird the program needs.
TEST_F(Inicio, ServidorQueNaoRespondeEncerraComMensagensEmPortugues) {
    TInstalacaoTeste instalacao;
    instalacao.InstalarBancoDemo();
    TArquivoIni ini(Caminhos::ArquivoIni());
    ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    ini.EscreverTexto(QStringLiteral("PARAMETROS"), QStringLiteral("porta"), QStringLiteral("1"));
    ini.Salvar();
    TFrmPrincipal janela;
    ASSERT_EQ(duplo->Mensagens.size(), 2) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Ação do usuário"));
    EXPECT_TRUE(duplo->Mensagens[0].texto.startsWith(
        QStringLiteral("O banco de dados não concluiu a operação.\r\n\r\nDetalhe do servidor:\r\n")));
    // QSysInfo::WordSize is 64 on a 64-bit build, giving "Firebird  3.0 (64 bits)", with the two
    // spaces the expected text also has.
    const QString produto = QStringLiteral("Firebird  3.0 (%1 bits)").arg(QSysInfo::WordSize);
    EXPECT_EQ(duplo->Mensagens[1].texto,
              QStringLiteral("[Fechando sistema]\r\nErro no ") + produto +
                  QStringLiteral(".\r\n\r\nBanco de dados exigido: ") + produto +
                  QStringLiteral("\r\n\r\nSugestão: \r\nInstale o ") + produto +
                  QStringLiteral("\r\n\r\nSem outra versão do FB no mesmo computador."));
    EXPECT_EQ(encerramentos, 1);
}

} // namespace
