/*
 * Exercises the TCoreTables group operations (Abrir, Gravar, Cancelar, Fechar) and ExecSQL against
 * a new test database that holds a single two-row ANEXO table. SetUp builds that table before
 * every test. It then binds two datasets to the same parameterised query: a reads code 1
 * (CONTRATO) and b reads code 2 (FOTO). Each test checks the state and field values of the
 * datasets and compares them with what NomeNoBanco reads straight from the connection.
 */
#include "platform/db/CoreTables.h"
#include "platform/db/Dataset.h"
#include "testsupport/BancoTeste.h"

#include <gtest/gtest.h>

namespace {

class GrupoDeTabelas : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before every test, so each one starts from a fresh database with only the
        // rows CONTRATO (1) and FOTO (2).
        banco = TBancoTeste::Vazio();
        banco->Executar({
            QStringLiteral(
                "CREATE TABLE ANEXO (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20) NOT NULL)"),
            QStringLiteral("INSERT INTO ANEXO VALUES (1, 'CONTRATO')"),
            QStringLiteral("INSERT INTO ANEXO VALUES (2, 'FOTO')"),
        });
        // Both datasets share the connection and the SQL; only the CODIGO parameter, set just
        // below, tells them apart.
        for (auto* ds : {&a, &b}) {
            ds->SetConnection(&Con());
            ds->SetSQL(QStringLiteral("SELECT * FROM ANEXO WHERE CODIGO = :CODIGO"));
        }
        a.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(1);
        b.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(2);
    }
    Connection& Con() { return banco->Conexao(); }
    // Reads through the connection, apart from any dataset's buffer, so a value that was only
    // edited and never written does not show here.
    QString NomeNoBanco(int codigo) {
        return Con()
            .QueryValue(QStringLiteral("SELECT NOME FROM ANEXO WHERE CODIGO = :C"),
                        {{QStringLiteral("C"), codigo}})
            .toString();
    }

    std::unique_ptr<TBancoTeste> banco;
    Dataset a, b;
};

// The operations reach only the datasets they are given: a pending edit elsewhere stays pending.
TEST_F(GrupoDeTabelas, GrupoVazioNaoTocaEmOutrasTabelas) {
    a.Open();
    a.Edit();
    a.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("PENDENTE"));
    // Empty lists: none of the four calls may raise, and a's edit, begun above, must still be
    // pending after them.
    EXPECT_NO_THROW(TCoreTables::Abrir({}));
    EXPECT_NO_THROW(TCoreTables::Gravar({}));
    EXPECT_NO_THROW(TCoreTables::Cancelar({}));
    EXPECT_NO_THROW(TCoreTables::Fechar({}));
    EXPECT_EQ(a.State(), DatasetState::Edit);
    EXPECT_EQ(a.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("PENDENTE"));
    EXPECT_EQ(NomeNoBanco(1), QStringLiteral("CONTRATO"));
}

// a is opened on code 1 and then given code 2 without a reopen, so only Abrir's reopen can make it
// read FOTO. semConexao has a field but no connection, and Abrir must pass over it without
// raising.
TEST_F(GrupoDeTabelas, AbrirReabreComOsParametrosAtuaisEPulaQuemNaoTemConexao) {
    Dataset semConexao;
    semConexao.AddFieldDef(QStringLiteral("X"), FieldType::Integer);
    a.Open();
    a.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(2);
    TCoreTables::Abrir({&a, &semConexao, &b});
    EXPECT_EQ(a.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("FOTO"));
    EXPECT_TRUE(b.Active());
    EXPECT_FALSE(semConexao.Active());

    // Fechar is given the dataset without a connection as well, and still closes the other two.
    TCoreTables::Fechar({&a, &semConexao, &b});
    EXPECT_FALSE(a.Active());
    EXPECT_FALSE(b.Active());
}

TEST_F(GrupoDeTabelas, GravarECancelarSoTocamQuemEstaEmEdicao) {
    TCoreTables::Abrir({&a, &b});
    b.Edit();
    b.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("RG"));
    // a is in Browse and b is in Edit, so only b's row changes, while code 1 keeps CONTRATO.
    TCoreTables::Gravar({&a, &b});
    EXPECT_EQ(a.State(), DatasetState::Browse);
    EXPECT_EQ(b.State(), DatasetState::Browse);
    EXPECT_EQ(NomeNoBanco(2), QStringLiteral("RG"));
    EXPECT_EQ(NomeNoBanco(1), QStringLiteral("CONTRATO"));

    a.Edit();
    a.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("OUTRO"));
    // Cancelar must put a's field back to the value it read, CONTRATO, while b, in Browse, is left
    // as it is.
    TCoreTables::Cancelar({&a, &b});
    EXPECT_EQ(a.State(), DatasetState::Browse);
    EXPECT_EQ(a.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("CONTRATO"));
}

TEST_F(GrupoDeTabelas, ErroAoGravarParaNoPrimeiroQueFalha) {
    TCoreTables::Abrir({&a, &b});
    a.Edit();
    // Clearing NOME breaks its NOT NULL, so writing a fails first. b comes after a in the list, so
    // it stays in Edit and the database keeps FOTO.
    a.FieldByName(QStringLiteral("NOME")).Clear(); // NOT NULL
    b.Edit();
    b.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("RG"));
    EXPECT_THROW(TCoreTables::Gravar({&a, &b}), EDatabaseError);
    EXPECT_EQ(b.State(), DatasetState::Edit);
    EXPECT_EQ(NomeNoBanco(2), QStringLiteral("FOTO"));
}

TEST_F(GrupoDeTabelas, ExecSQLGravaOuRelataOErroSemDeixarTransacaoAberta) {
    // After a success, the change is in the database and no transaction is left open on the
    // connection.
    TCoreTables::ExecSQL(Con(), QStringLiteral("UPDATE ANEXO SET NOME = 'CNH' WHERE CODIGO = 1"));
    EXPECT_FALSE(Con().InTransaction());
    EXPECT_EQ(NomeNoBanco(1), QStringLiteral("CNH"));

    // Code 1 already exists, so this insert breaks the primary key. The error must reach the
    // caller, no transaction may stay open, and the count stays at 2.
    EXPECT_THROW(TCoreTables::ExecSQL(Con(), QStringLiteral("INSERT INTO ANEXO VALUES (1, 'REPETIDO')")),
                 EDatabaseError);
    EXPECT_FALSE(Con().InTransaction());
    EXPECT_EQ(Con().QueryValue(QStringLiteral("SELECT COUNT(*) FROM ANEXO")).toInt(), 2);
}

} // namespace
