/*
 * Tests two routines against a fresh test database whose table ITEM holds one row: creating and
 * releasing a query on the session connection, and formatting a dataset's fields by column type.
 * ConexaoDaSessao points GConexao at the test database for one test and puts back the earlier
 * pointer when it goes out of scope. The formatting test checks each column's display format,
 * shown text and edit format or mask.
 */
#include "business/Rotinas.h"
#include "app/Global.h"
#include "platform/db/Dataset.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace {

// The session connection for one test, given back as it was.
struct ConexaoDaSessao {
    // The previous global is saved before it is overwritten, so the destructor can restore exactly
    // what was there.
    explicit ConexaoDaSessao(Connection& c) : FAnterior(GConexao) { GConexao = &c; }
    ~ConexaoDaSessao() { GConexao = FAnterior; }
    Connection* FAnterior;
};

class RotinasBanco : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets an empty database, so the single row inserted below is the only row in
        // ITEM.
        banco = TBancoTeste::Vazio();
        banco->Executar({
            QStringLiteral(
                "CREATE TABLE ITEM (CODIGO INTEGER NOT NULL PRIMARY KEY, ORDEM SMALLINT, "
                "CHAVE BIGINT, PRECO NUMERIC(18,4), PESO DOUBLE PRECISION, DATA DATE, "
                "ALTERADO TIMESTAMP, NOME VARCHAR(20), VALOR_PAGO NUMERIC(18,4), DESCONTO NUMERIC(18,4))"),
            QStringLiteral("INSERT INTO ITEM VALUES (0, 1234, 0, 1234.5, 2.5, '2024-03-15', "
                           "'2024-03-15 10:20:30', 'A', 1250, 5)"),
        });
    }
    std::unique_ptr<TBancoTeste> banco;
};

TEST_F(RotinasBanco, CriarQueryNaConexaoDaSessaoELiberar) {
    ConexaoDaSessao sessao(banco->Conexao());
    auto query = CriarQuery();
    EXPECT_EQ(query->GetConnection(), &banco->Conexao());
    EXPECT_EQ(query->parent(), nullptr);
    query->SetSQL(QStringLiteral("SELECT NOME FROM ITEM WHERE CODIGO = :CODIGO"));
    query->ParamByName(QStringLiteral("CODIGO")).SetValue(0);
    query->Open();
    EXPECT_EQ(query->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("A"));
    // LiberarQuery takes the pointer by reference and sets it to null; the second call checks that
    // a null pointer is accepted.
    LiberarQuery(query);
    EXPECT_EQ(query, nullptr);
    LiberarQuery(query);

    // Passing true creates a query with no connection set.
    EXPECT_EQ(CriarQuery(true)->GetConnection(), nullptr);
}

TEST_F(RotinasBanco, FormatarCamposPorTipoDeCampo) {
    Dataset query(&banco->Conexao());
    query.SetSQL(QStringLiteral("SELECT * FROM ITEM"));
    FormatarCampos(query); // closed: nothing to format, nothing to fail
    query.Open();
    FormatarCampos(query);
    struct {
        const char* campo;
        const char* formato;
        const char* texto;
        const char* edicao;
    } casos[] = {
        {"CODIGO", "###,###", "", "#"},
        {"ORDEM", "###,###", "1.234", "#"},
        {"CHAVE", "", "0", ""},
        {"PRECO", "###,##0.00", "1.234,50", "##0.00"},
        {"PESO", "###,##0.00", "2,50", "##0.00"},
        // An amount of money shows as money does everywhere; a rate does not.
        {"VALOR_PAGO", "R$ ###,##0.00;-R$ ###,##0.00;\"R$ 0,00\"", "R$ 1.250,00", "##0.00"},
        {"DESCONTO", "###,##0.00", "5,00", "##0.00"},
        {"DATA", "dd/mm/yyyy", "15/03/2024", "99/99/9999"},
        {"ALTERADO", "", "15/03/2024 10:20:30", ""},
        {"NOME", "", "A", ""},
    };
    // The column name follows each check, so a failure names its column; CODIGO 0 with "###,###"
    // shows as empty text.
    for (const auto& c : casos) {
        const Field& campo = query.FieldByName(QString::fromLatin1(c.campo));
        EXPECT_EQ(campo.DisplayFormat, QString::fromLatin1(c.formato)) << c.campo;
        EXPECT_EQ(campo.DisplayText(), QString::fromLatin1(c.texto)) << c.campo;
        // The two are joined so one expected string covers whichever the field sets, e.g. "##0.00"
        // for PRECO or "99/99/9999" for DATA.
        EXPECT_EQ(campo.EditFormat + campo.EditMask, QString::fromLatin1(c.edicao)) << c.campo;
    }
}

} // namespace
