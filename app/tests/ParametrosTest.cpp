/*
 * Tests, on the demo session fixture, how the current company's row of CONFIG_PARAMETROS is loaded
 * into GParametros and how GUsuario->LogUsuario writes user actions to USUARIOLOG. Each test
 * changes the database or the global session objects (GSistema, GParametros, GUsuario, GTextoLog),
 * then reads the result back through the globals or by querying the log table. The log tests make
 * a widget the active window first, because the screen recorded with each action is taken from it.
 */
#include "app/Parametros.h"
#include "app/Global.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "platform/db/Connection.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/app/SessaoTeste.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using ParametrosDemo = TSessaoDemo;

TEST_F(ParametrosDemo, CarregaALinhaDaEmpresaComAsConversoes) {
    // The row is seeded with values the loader has to convert: an unknown ambiente string, a
    // lowercase 'sim', a padded user address, a blank sender name and an uppercase 'SIM'.
    Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET NFE_AMBIENTE = 'x', NFE_ENVIAREMAIL = 'sim', "
                                 "EMAIL_USUARIO = '  vendas@exemplo.com.br ', EMAIL_NOME = '   ', "
                                 "EMAIL_SSLTSL = 'SIM' WHERE EMPRESA = 1"));
    GSistema->SetEmpresa(1);
    CarregarParametros();
    const TParametros& p = *GParametros;
    EXPECT_EQ(p.Empresa.Codigo, 1);
    EXPECT_FALSE(p.Empresa.NomeFantasia.isEmpty());
    // The test expects 'x' to read as ambiente 0 and lowercase 'sim' to read as false, while 'SIM'
    // for SSLTSL reads as true.
    EXPECT_EQ(p.NFE.Ambiente, 0);
    EXPECT_FALSE(p.NFE.EnviarEmail);
    EXPECT_TRUE(p.Email.SSLTSL);
    EXPECT_EQ(p.Email.Usuario, QStringLiteral("vendas@exemplo.com.br"));
    // The blank EMAIL_NOME is expected to fall back to the trimmed user address.
    EXPECT_EQ(p.Email.Nome, QStringLiteral("vendas@exemplo.com.br"));
    // Neither column is touched by the update, so these two checks pin the values loaded when the
    // row leaves them as they are.
    EXPECT_EQ(p.NFE.VersaoNFe, 3);
    EXPECT_EQ(p.NFE.GeradorDANFE, QStringLiteral("FORTESREPORT"));

    Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET NFE_AMBIENTE = '1' WHERE EMPRESA = 1"));
    // AtualizarParametros rereads the row, so the changed ambiente shows up; a second call must
    // leave the company name as it was.
    AtualizarParametros();
    EXPECT_EQ(GParametros->NFE.Ambiente, 1);
    const QString nome = GParametros->Empresa.Nome;
    AtualizarParametros();
    EXPECT_EQ(GParametros->Empresa.Nome, nome);
}

TEST_F(ParametrosDemo, EmpresaSemLinhaDaValoresVazios) {
    // Company 99 has no row. The stale name set beforehand shows that loading clears earlier
    // values instead of keeping them.
    GSistema->SetEmpresa(99);
    GParametros->Empresa.Nome = QStringLiteral("antigo");
    CarregarParametros();
    EXPECT_EQ(GParametros->Empresa.Codigo, 0);
    EXPECT_TRUE(GParametros->Empresa.Nome.isEmpty());
    EXPECT_FALSE(GParametros->Empresa.DataAtividade.isValid());
    // VersaoNFe stays 3 even when no row is found.
    EXPECT_EQ(GParametros->NFE.VersaoNFe, 3);
}

TEST_F(ParametrosDemo, LogUsuarioGravaATelaAtivaESoComUsuario) {
    QWidget tela;
    tela.setObjectName(QStringLiteral("FrmConfigurar"));
    tela.setWindowTitle(QStringLiteral("Configuração do Sistema"));
    tela.show();
    tela.activateWindow();
    QApplication::setActiveWindow(&tela);
    // Counts every log row, so each call is measured against the count taken before it.
    auto contar = [&] { return Con().QueryValue(QStringLiteral("SELECT COUNT(*) FROM USUARIOLOG")).toInt(); };
    const int antes = contar();
    // GUsuario->ID has not been set yet, so this call must write nothing. Setting ID to 1 makes
    // the next call write exactly one row.
    GUsuario->LogUsuario(QStringLiteral("Sistema"), QStringLiteral("teste"));
    EXPECT_EQ(contar(), antes);
    GUsuario->ID = 1;
    GUsuario->LogUsuario(QStringLiteral("Sistema"), QStringLiteral("acessou sistema"));
    ASSERT_EQ(contar(), antes + 1);
    const ResultSet r = Con().Query(QStringLiteral(
        "SELECT FIRST 1 MODULO, FORMULARIO, ACAO FROM USUARIOLOG ORDER BY DATA DESC, HORAS DESC"));
    // Module and action are expected in upper case, and the screen as its objectName followed by
    // its window title in parentheses.
    EXPECT_EQ(r.Linhas[0][0].toString(), QStringLiteral("SISTEMA"));
    EXPECT_EQ(r.Linhas[0][1].toString(), QStringLiteral("FrmConfigurar (Configuração do Sistema)"));
    EXPECT_EQ(r.Linhas[0][2].toString(), QStringLiteral("ACESSOU SISTEMA"));

    // With no screen active the action is still logged, naming no screen.
    tela.hide();
    // Hiding the widget and clearing the active window make TelaAtiva return null, which the
    // assertion confirms before logging.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(TelaAtiva(), nullptr);
    GUsuario->LogUsuario(QStringLiteral("Compras"), QStringLiteral("importou sem tela"));
    ASSERT_EQ(contar(), antes + 2);
    const ResultSet s = Con().Query(QStringLiteral(
        "SELECT FIRST 1 MODULO, COALESCE(FORMULARIO, 'NULO'), ACAO FROM USUARIOLOG ORDER BY CODIGO DESC"));
    EXPECT_EQ(s.Linhas[0][0].toString(), QStringLiteral("COMPRAS"));
    // If the column were null, the COALESCE would return 'NULO'; the empty result means the screen
    // is stored as an empty string.
    EXPECT_EQ(s.Linhas[0][1].toString(), QStringLiteral(""));
    EXPECT_EQ(s.Linhas[0][2].toString(), QStringLiteral("IMPORTOU SEM TELA"));
}

// The finance screens compose a several-line action text in GTextoLog before logging it; the log keeps it
// whole, line breaks included.
TEST_F(ParametrosDemo, TextoDeLogCompostoEmGTextoLogGravadoInteiro) {
    QWidget tela;
    tela.setObjectName(QStringLiteral("FrmCaixa"));
    tela.show();
    QApplication::setActiveWindow(&tela);
    GUsuario->ID = 1;
    // The lines are joined with CRLF; the check below expects the whole text, uppercased, with its
    // breaks intact.
    GTextoLog = QStringLiteral("Deletou registro do movimento de caixa: \r\nDocumento.......: 12\r\n") +
                QStringLiteral("Valor...........: 1.234,50");
    GUsuario->LogUsuario(QStringLiteral("controle de caixa"), GTextoLog);
    const ResultSet r = Con().Query(
        QStringLiteral("SELECT MODULO, ACAO FROM USUARIOLOG WHERE FORMULARIO STARTING WITH 'FrmCaixa'"));
    ASSERT_EQ(r.Linhas.size(), 1u);
    EXPECT_EQ(r.Linhas[0][0].toString(), QStringLiteral("CONTROLE DE CAIXA"));
    EXPECT_EQ(r.Linhas[0][1].toString(), GTextoLog.toUpper());
    // GTextoLog is global, so it is cleared to keep later tests from seeing this text.
    GTextoLog.clear();
}

} // namespace
