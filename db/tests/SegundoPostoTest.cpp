#include "platform/db/Connection.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/ServidorFirebird.h"

#include <csignal>

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace {

// Two seats on one database through a private server: what one commits the other reads, and a row one
// holds gives the other an error within the lock time-out instead of a hang.
TEST(SegundoPosto, DuasConexoesPeloServidorVeemOMesmoBanco) {
    ASSERT_TRUE(TServidorFirebird::Disponivel()) << "Firebird server not installed on this machine";
    auto banco = TBancoTeste::Demo();
    TServidorFirebird servidor(banco->Arquivo());

    Connection a, b;
    a.Open(servidor.Parametros());
    b.Open(servidor.Parametros());
    a.ExecSQL(
        QStringLiteral("INSERT INTO CAD_CLIENTES (NOME, TIPO) VALUES ('CLIENTE DO POSTO A', 'CLIENTE')"));
    EXPECT_EQ(
        b.QueryValue(QStringLiteral("SELECT COUNT(*) FROM CAD_CLIENTES WHERE NOME = 'CLIENTE DO POSTO A'"))
            .toInt(),
        1);

    a.StartTransaction();
    a.ExecSQL(QStringLiteral("UPDATE CAD_PRODUTOS SET ESTOQUESALDO = 1 WHERE CODIGO = 1"));
    try {
        b.ExecSQL(QStringLiteral("UPDATE CAD_PRODUTOS SET ESTOQUESALDO = 2 WHERE CODIGO = 1"));
        ADD_FAILURE() << "the second seat updated a row the first one holds";
    } catch (const EConflitoBloqueio& e) {
        EXPECT_EQ(e.Classe(), ClasseErroBanco::ConflitoBloqueio) << e.Mensagem().toStdString();
    }
    a.Commit();
    EXPECT_EQ(b.QueryValue(
                   QStringLiteral("SELECT CAST(ESTOQUESALDO AS INTEGER) FROM CAD_PRODUTOS WHERE CODIGO = 1"))
                  .toInt(),
              1);

    a.Close();
    b.Close();
    const qint64 pid = servidor.Pid();
    ASSERT_GT(pid, 0);
    servidor.Parar();
    EXPECT_NE(::kill(pid_t(pid), 0), 0);
}

} // namespace
