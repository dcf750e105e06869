#include "platform/db/Connection.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "testsupport/BancoTeste.h"

#include "testsupport/ErroTeste.h"
#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace {

class ConexaoBanco : public ::testing::Test {
protected:
    void SetUp() override {
        banco = TBancoTeste::Vazio();
        banco->Executar({
            QStringLiteral("CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10) NOT NULL)"),
            QStringLiteral("CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER REFERENCES "
                           "PAI(ID), OBS BLOB SUB_TYPE TEXT)"),
            QStringLiteral("INSERT INTO PAI VALUES (1, 'A')"),
            QStringLiteral("INSERT INTO FILHO (ID, PAI) VALUES (1, 1)"),
        });
    }
    Connection& Con() { return banco->Conexao(); }
    int Pais() { return Con().QueryValue(QStringLiteral("SELECT COUNT(*) FROM PAI")).toInt(); }

    std::unique_ptr<TBancoTeste> banco;
};

TEST_F(ConexaoBanco, ErrosDoServidorChegamComSuaClasse) {
    struct {
        const char* sql;
        ClasseErroBanco classe;
    } casos[] = {
        {"INSERT INTO PAI VALUES (1, 'B')", ClasseErroBanco::Duplicidade},
        {"DELETE FROM PAI", ClasseErroBanco::RegistroEmUso},
        {"INSERT INTO FILHO (ID, PAI) VALUES (2, 99)", ClasseErroBanco::CodigoInexistente},
        {"INSERT INTO PAI (ID) VALUES (5)", ClasseErroBanco::CampoObrigatorio},
        {"UPDATE PAI SET NOME = NOME || '1234567890'", ClasseErroBanco::TextoLongo},
        {"SELECT X FROM PAI", ClasseErroBanco::Desconhecido},
    };
    for (const auto& c : casos) {
        try {
            Con().ExecSQL(QString::fromUtf8(c.sql));
            ADD_FAILURE() << c.sql << " não falhou";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(int(e.Classe()), int(c.classe)) << c.sql << ": " << e.Mensagem().toStdString();
            EXPECT_FALSE(e.Mensagem().isEmpty());
            // Only a lock conflict has a type of its own; a truncation the server found keeps its text.
            EXPECT_EQ(dynamic_cast<const EConflitoBloqueio*>(&e), nullptr) << c.sql;
            EXPECT_EQ(dynamic_cast<const ETextoLongo*>(&e), nullptr) << c.sql;
        }
    }
    EXPECT_EQ(Pais(), 1);
}

// A refusal raised by the database's own code (a trigger, a procedure, a block) reaches the caller with
// the text it was raised with, however deep it was raised; the server's whole text stays the message.
TEST_F(ConexaoBanco, RecusaDoBancoChegaComOTextoLevantado) {
    banco->Executar({
        QStringLiteral("CREATE EXCEPTION E_VELORA 'Operação recusada pelo banco de dados.'"),
        QStringLiteral(
            "CREATE PROCEDURE SP_RECUSAR (TEXTO VARCHAR(200)) AS BEGIN EXCEPTION E_VELORA TEXTO; END"),
        QStringLiteral("CREATE TRIGGER PAI_BD FOR PAI BEFORE DELETE AS "
                       "BEGIN EXCEPTION E_VELORA 'O pai ' || OLD.ID || ' tem filhos.'; END"),
        QStringLiteral("CREATE TRIGGER FILHO_BU FOR FILHO BEFORE UPDATE AS "
                       "BEGIN EXECUTE PROCEDURE SP_RECUSAR('O filho ' || OLD.ID || ' não muda.'); END"),
    });
    struct {
        const char* sql;
        const char* recusa;
    } casos[] = {
        {"DELETE FROM PAI WHERE ID = 1", "O pai 1 tem filhos."},
        {"UPDATE FILHO SET OBS = 'x'", "O filho 1 não muda."},
        {"EXECUTE PROCEDURE SP_RECUSAR('Aspas '' e acentos: ação, café.')", "Aspas ' e acentos: ação, café."},
        {"EXECUTE BLOCK AS BEGIN EXCEPTION E_VELORA; END", "Operação recusada pelo banco de dados."},
        {"EXECUTE BLOCK AS BEGIN EXCEPTION E_VELORA 'Linha 1' || ASCII_CHAR(10) || 'Linha 2'; END",
         "Linha 1\nLinha 2"},
        {"EXECUTE BLOCK AS BEGIN BEGIN EXCEPTION E_VELORA 'De dentro.'; END "
         "WHEN EXCEPTION E_VELORA DO EXCEPTION; END",
         "De dentro."},
    };
    for (const auto& c : casos) {
        try {
            Con().ExecSQL(QString::fromUtf8(c.sql));
            ADD_FAILURE() << c.sql << " não falhou";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(int(e.Classe()), int(ClasseErroBanco::Recusa))
                << c.sql << ": " << e.Mensagem().toStdString();
            EXPECT_EQ(e.Recusa(), QString::fromUtf8(c.recusa)) << c.sql;
            EXPECT_TRUE(e.Mensagem().contains(QLatin1String("E_VELORA"))) << c.sql;
        }
    }
    // Other errors carry no refusal.
    try {
        Con().ExecSQL(QStringLiteral("INSERT INTO PAI VALUES (1, 'B')"));
        ADD_FAILURE() << "chave repetida aceita";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Recusa().isEmpty()) << e.Recusa().toStdString();
    }
    EXPECT_EQ(Pais(), 1);
}

TEST_F(ConexaoBanco, TextoMaiorQueAColunaNaoChegaAoSql) {
    const QString onze = QStringLiteral("ABCDEFGHIJK");
    auto inserir = [&](int id, const QString& nome) {
        Con().ExecSQL(QStringLiteral("INSERT INTO PAI (ID, NOME) VALUES (:ID, :NOME)"),
                      {{QStringLiteral("ID"), id}, {QStringLiteral("NOME"), nome}});
    };
    try {
        inserir(2, onze);
        FAIL() << "texto longo aceito";
    } catch (const ETextoLongo& e) {
        EXPECT_EQ(e.Classe(), ClasseErroBanco::TextoLongo);
        EXPECT_EQ(e.Campo(), QStringLiteral("NOME"));
        EXPECT_EQ(e.Maximo(), 10);
        EXPECT_EQ(e.Tamanho(), 11);
        EXPECT_EQ(
            e.Mensagem(),
            QStringLiteral("O texto informado em NOME tem 11 caracteres, mas o campo aceita no máximo 10."));
    }
    // A value compared with the column is held to its length too, as the server would.
    EXPECT_THROW(Con().QueryValue(QStringLiteral("SELECT COUNT(*) FROM PAI WHERE NOME = :NOME"),
                                  {{QStringLiteral("NOME"), onze}}),
                 ETextoLongo);
    EXPECT_EQ(Pais(), 1);

    // Characters are counted, not bytes; trailing blanks are dropped, as the server drops them.
    inserir(3, QStringLiteral("çãéíõúâêôà"));
    inserir(4, QStringLiteral("ABCDEFGHIJ   "));
    EXPECT_EQ(Con().QueryValue(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 3")).toString(),
              QStringLiteral("çãéíõúâêôà"));
    EXPECT_EQ(Pais(), 3);

    // A record names the field by its caption, and stays in insert with what was typed.
    Dataset ds(&Con());
    ds.SetSQL(QStringLiteral("SELECT * FROM PAI"));
    ds.Open();
    ds.FieldByName(QStringLiteral("NOME")).DisplayLabel = QStringLiteral("Nome do pai");
    ds.Append();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(9);
    ds.FieldByName(QStringLiteral("NOME")).SetAsString(onze);
    try {
        ds.Post();
        FAIL() << "texto longo gravado";
    } catch (const ETextoLongo& e) {
        EXPECT_EQ(e.Campo(), QStringLiteral("Nome do pai"));
    }
    EXPECT_EQ(ds.State(), DatasetState::Insert);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), onze);
    EXPECT_EQ(Pais(), 3);
}

// Whatever way a statement fails, it leaves no statement and no transaction behind in the server, and
// the connection goes on working (the client-side objects are checked by the sanitized run).
TEST_F(ConexaoBanco, ComandoQueFalhaLiberaTudo) {
    auto emUso = [&] {
        const ResultSet r = Con().Query(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM MON$STATEMENTS S WHERE S.MON$ATTACHMENT_ID = CURRENT_CONNECTION), "
            "(SELECT COUNT(*) FROM MON$TRANSACTIONS T WHERE T.MON$ATTACHMENT_ID = CURRENT_CONNECTION) "
            "FROM RDB$DATABASE"));
        return std::make_pair(r.Linhas[0][0].toInt(), r.Linhas[0][1].toInt());
    };
    const auto antes = emUso();
    const QString longo(100000, QLatin1Char('x'));
    struct {
        const char* quando;
        const char* sql;
        Params params;
    } casos[] = {
        {"no preparo", "SELECT X FROM PAI", {}},
        {"sem parâmetro", "SELECT * FROM PAI WHERE ID = :ID", {}},
        {"texto longo", "UPDATE PAI SET NOME = :NOME", {{QStringLiteral("NOME"), longo}}},
        {"na execução, com blob",
         "INSERT INTO FILHO (ID, PAI, OBS) VALUES (3, 99, :OBS)",
         {{QStringLiteral("OBS"), longo}}},
        {"na execução, com retorno", "UPDATE PAI SET NOME = NULL WHERE ID = 1 RETURNING ID", {}},
        {"na leitura",
         "SELECT 10 / (N - 2) FROM (SELECT 1 AS N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE)",
         {}},
    };
    for (const bool explicita : {false, true}) {
        for (const auto& c : casos) {
            if (explicita) Con().StartTransaction();
            EXPECT_ANY_THROW(Con().Query(QString::fromUtf8(c.sql), c.params)) << c.quando;
            if (explicita) {
                EXPECT_TRUE(Con().InTransaction()) << c.quando;
                Con().Rollback();
            }
            EXPECT_EQ(emUso(), antes) << c.quando << (explicita ? " (transação aberta)" : "");
            EXPECT_EQ(Pais(), 1) << c.quando;
        }
    }
}

} // namespace

// A cursor hands rows over as they are asked for, with bound parameters, inside the open transaction when
// there is one (it sees that transaction's rows) and in one of its own otherwise; dropping it early frees
// the statement and the connection goes on working.
TEST_F(ConexaoBanco, CursorLeLinhaALinha) {
    for (int i = 2; i <= 5; ++i)
        Con().ExecSQL(QStringLiteral("INSERT INTO PAI VALUES (:ID, :NOME)"),
                      {{QStringLiteral("ID"), i}, {QStringLiteral("NOME"), QStringLiteral("N%1").arg(i)}});
    {
        auto c = Con().OpenCursor(
            QStringLiteral("SELECT ID, NOME AS APELIDO FROM PAI WHERE ID >= :DE ORDER BY ID"),
            {{QStringLiteral("DE"), 3}});
        ASSERT_EQ(c->Columns().size(), 2u);
        EXPECT_EQ(c->IndexOf(QStringLiteral("apelido")), 1);
        EXPECT_EQ(c->IndexOf(QStringLiteral("APELIDO")), 1);
        EXPECT_EQ(c->IndexOf(QStringLiteral("Apelido")), 1);
        EXPECT_EQ(c->IndexOf(QStringLiteral("NOME")), -1);
        QStringList lidos;
        while (c->Next())
            lidos << c->Value(0).toString() + c->Value(QStringLiteral("APELIDO")).toString();
        EXPECT_EQ(lidos, (QStringList{"3N3", "4N4", "5N5"}));
        EXPECT_FALSE(c->Next());
        EXPECT_EQ(MensagemDoErro([&] { c->Value(QStringLiteral("X")); }),
                  QStringLiteral("Campo 'X' não encontrado."));
    }
    {
        auto c = Con().OpenCursor(QStringLiteral("SELECT ID FROM PAI ORDER BY ID"));
        ASSERT_TRUE(c->Next());
        EXPECT_EQ(c->Value(0).toInt(), 1);
    }
    Con().StartTransaction();
    Con().ExecSQL(QStringLiteral("INSERT INTO PAI VALUES (9, 'T')"));
    {
        auto c = Con().OpenCursor(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 9"));
        ASSERT_TRUE(c->Next());
        EXPECT_EQ(c->Value(0).toString(), QStringLiteral("T"));
    }
    Con().Rollback();
    EXPECT_EQ(Pais(), 5);
    EXPECT_THROW(Con().OpenCursor(QStringLiteral("SELECT X FROM PAI")), EDatabaseError);
    EXPECT_THROW(Con().OpenCursor(QStringLiteral("DELETE FROM PAI")), EVeloraErro);
    EXPECT_EQ(Pais(), 5);
}

// An attach begun ahead on a thread of its own is what the next Open with the same parameters gets: the
// attachment, or the error a direct Open raises; an Open with other parameters attaches where it was told.
TEST_F(ConexaoBanco, AnexoAntecipadoServeAoOpenDosMesmosParametros) {
    const ConnectionParams certo = banco->Parametros();
    ConnectionParams inexistente = certo;
    inexistente.Database = certo.Database + QStringLiteral(".nao-existe.fdb");
    auto erroDoOpen = [](const ConnectionParams& p) {
        try {
            Connection c;
            c.Open(p);
        } catch (const EDatabaseError& e) {
            return std::make_pair(int(e.Classe()), e.Mensagem());
        }
        return std::make_pair(-1, QString());
    };
    const auto erroDireto = erroDoOpen(inexistente);
    ASSERT_EQ(erroDireto.first, int(ClasseErroBanco::ArquivoInexistente));

    Connection::AnteciparAnexo(certo);
    {
        Connection c;
        c.Open(certo);
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM PAI")).toInt(), 1);
    }
    Connection::AnteciparAnexo(inexistente);
    EXPECT_EQ(erroDoOpen(inexistente), erroDireto);
    // Each way round, other parameters: the anticipated result is let go, not handed over.
    Connection::AnteciparAnexo(inexistente);
    {
        Connection c;
        c.Open(certo);
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT NOME FROM PAI")).toString(), QStringLiteral("A"));
    }
    Connection::AnteciparAnexo(certo);
    EXPECT_EQ(erroDoOpen(inexistente), erroDireto);
    // One never taken is waited for and let go.
    Connection::AnteciparAnexo(certo);
    Connection::DescartarAnexoAntecipado();
    EXPECT_EQ(Pais(), 1);
}
