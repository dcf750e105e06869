/*
 * Tests the shared helper routines: queries created and freed on the session connection, display
 * and edit formats set per field type, percentage arithmetic on Currency, lookup in a Currency
 * list, batch numbers built from a timestamp, and the program's version read from its file. The
 * database tests use RotinasBanco, which builds a new empty database for each test with a single
 * ITEM row holding one column of each SQL type. ConexaoDaSessao points GConexao at that database
 * for the scope of one test.
 */
#include "app/Rotinas.h"
#include "app/Global.h"
#include "app/tests/MoedaTeste.h"
#include "platform/db/Dataset.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/ImpressaoQt.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {

// The session connection for one test, given back as it was.
struct ConexaoDaSessao {
    // Keeps the previous GConexao and puts it back in the destructor, so the global is restored
    // even when an assertion ends the test early.
    explicit ConexaoDaSessao(Connection& c) : FAnterior(GConexao) { GConexao = &c; }
    ~ConexaoDaSessao() { GConexao = FAnterior; }
    Connection* FAnterior;
};

class RotinasBanco : public ::testing::Test {
protected:
    void SetUp() override {
        // The row has CODIGO 0 and CHAVE 0, so the formatting cases include zero values next to
        // ORDEM 1234 and PRECO 1234.5.
        banco = TBancoTeste::Vazio();
        banco->Executar({
            QStringLiteral("CREATE TABLE ITEM (CODIGO INTEGER NOT NULL PRIMARY KEY, ORDEM SMALLINT, "
                           "CHAVE BIGINT, PRECO NUMERIC(18,4), PESO DOUBLE PRECISION, DATA DATE, "
                           "ALTERADO TIMESTAMP, NOME VARCHAR(20))"),
            QStringLiteral("INSERT INTO ITEM VALUES (0, 1234, 0, 1234.5, 2.5, '2024-03-15', "
                           "'2024-03-15 10:20:30', 'A')"),
        });
    }
    std::unique_ptr<TBancoTeste> banco;
};

TEST_F(RotinasBanco, CriarQueryNaConexaoDaSessaoELiberar) {
    ConexaoDaSessao sessao(banco->Conexao());
    // Without an argument the query is expected to use GConexao and have no parent, which leaves
    // the caller owning it.
    auto query = CriarQuery();
    EXPECT_EQ(query->GetConnection(), &banco->Conexao());
    EXPECT_EQ(query->parent(), nullptr);
    query->SetSQL(QStringLiteral("SELECT NOME FROM ITEM WHERE CODIGO = :CODIGO"));
    query->ParamByName(QStringLiteral("CODIGO")).SetValue(0);
    query->Open();
    EXPECT_EQ(query->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("A"));
    // LiberarQuery takes the pointer by reference and sets it to null; the second call, on the
    // null pointer, must do nothing.
    LiberarQuery(query);
    EXPECT_EQ(query, nullptr);
    LiberarQuery(query);

    // Passing true is expected to give a query with no connection.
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
        {"DATA", "dd/mm/yyyy", "15/03/2024", "99/99/9999"},
        {"ALTERADO", "", "15/03/2024 10:20:30", ""},
        {"NOME", "", "A", ""},
    };
    // The expected texts use a dot to group thousands and a comma for decimals: ORDEM 1234 under
    // '###,###' shows '1.234', while CODIGO 0 under the same format shows nothing.
    for (const auto& c : casos) {
        const Field& campo = query.FieldByName(QString::fromLatin1(c.campo));
        EXPECT_EQ(campo.DisplayFormat, QString::fromLatin1(c.formato)) << c.campo;
        EXPECT_EQ(campo.DisplayText(), QString::fromLatin1(c.texto)) << c.campo;
        // Joining EditFormat and EditMask checks both properties against a single expected string.
        EXPECT_EQ(campo.EditFormat + campo.EditMask, QString::fromLatin1(c.edicao)) << c.campo;
    }
}

TEST(Rotinas, ValorPercentualArredondadoUmaVez) {
    struct {
        const char* valor;
        const char* percentual;
        const char* esperado;
    } casos[] = {
        {"200", "7.5", "15"},
        {"1.0001", "33.3333", "0.3334"},
        {"9.99", "10", "0.999"},
        {"100", "0", "0"},
        {"0", "50", "0"},
        {"-200", "7.5", "-15"},
        {"0.0001", "50", "0"},
        {"0.0003", "50", "0.0002"},
        {"-0.0003", "50", "-0.0002"},
        // Rounding the product first (0,01495 -> 0,0150) would give 0,0002.
        {"0.1495", "0.1", "0.0001"},
    };
    // The product is rounded once to four decimals, with ties going to the even digit: 0.0001 ×
    // 50% = 0.00005 gives 0, and 0.0003 × 50% = 0.00015 gives 0.0002, mirrored for negatives.
    for (const auto& c : casos)
        EXPECT_EQ(ValorPercentual(C(c.valor), C(c.percentual)), C(c.esperado))
            << c.valor << " x " << c.percentual << "%";
    // The largest raw Currency times 200% cannot be held, so an overflow_error is expected rather
    // than a wrapped result.
    const Currency maximo = Currency::FromRaw(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(ValorPercentual(maximo, C("200")), std::overflow_error);
}

TEST(Rotinas, ExisteNoArraySoComValorIgual) {
    EXPECT_FALSE(ExisteNoArray({}, C("0")));
    const QList<Currency> valores{C("1.5"), C("2")};
    EXPECT_TRUE(ExisteNoArray(valores, C("2")));
    // Matching requires exact equality; 2.0001 does not match 2.
    EXPECT_FALSE(ExisteNoArray(valores, C("2.0001")));
}

TEST(Rotinas, GerarNumeroLoteComDoisDigitosPorParte) {
    // The layout is yymmddhhmm, with seconds dropped: 31/12/2009 23:59:59 gives "0912312359".
    // Called without an argument it still returns ten characters.
    EXPECT_EQ(GerarNumeroLote(QDateTime(QDate(2024, 3, 3), QTime(14, 5))), QStringLiteral("2403031405"));
    EXPECT_EQ(GerarNumeroLote(QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59))),
              QStringLiteral("0912312359"));
    EXPECT_EQ(GerarNumeroLote().size(), 10);
}

TEST(Rotinas, VersaoSoDoProprioPrograma) {
    // The running executable must give four dot-separated numbers. A temporary file and a path
    // that does not exist must both give an empty string.
    const QString versao = ObterVersaoArquivo(QCoreApplication::applicationFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d+\.\d+\.\d+\.\d+$)")).match(versao).hasMatch())
        << versao.toStdString();
    QTemporaryFile outro;
    ASSERT_TRUE(outro.open());
    EXPECT_EQ(ObterVersaoArquivo(outro.fileName()), QString());
    EXPECT_EQ(ObterVersaoArquivo(QStringLiteral("/nao/existe/Tessaly.exe")), QString());
}

} // namespace
