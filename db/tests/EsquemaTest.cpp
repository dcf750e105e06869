/*
 * Checks the schema that the build scripts produce and the demo database behind the BancoDemo
 * fixture. It confirms that every user view answers with the columns the screens bind to and
 * returns rows, and that the cash procedures give the demo balances but refuse to run without a
 * working company. It also checks that the admin password is stored as PBKDF2, and that the
 * database fills in keys, companies, balances and renamed columns the program leaves out. The last
 * test runs the database script in a child process on a temporary file and opens the result with
 * its own Connection.
 */
#include "BancoDemo.h"

#include <QProcess>
#include <QTemporaryDir>

#include <openssl/evp.h>

#include "testsupport/ImpressaoQt.h"

namespace {

// Runs the statement only to read the column names its result describes. Rows are ignored, so the
// caller gets the names in result order, duplicates included.
QStringList Colunas(Connection& con, const QString& sql) {
    QStringList nomes;
    for (const ColumnInfo& c : con.Query(sql).Colunas)
        nomes << c.Nome;
    return nomes;
}

// Views by the names the screens and reports bind to, with the columns whose names differ from their
// tables' or have no table column behind them.
struct ViewEsperada {
    // Placed verbatim into a SELECT, so it must be the exact name the database knows the view by.
    const char* Nome;
    // Only these names are checked, through contains. A view may return more columns and in any
    // order, and the entry still passes.
    QStringList Colunas;
};

// The number of entries must equal the number of non-system views in the database, because
// TodaViewDoBancoPodeSerConsultada compares the two counts. A new view therefore needs an entry
// here, and a dropped one must leave. CAD_PESSOA is listed like the others, so it must stay a
// view.
const std::vector<ViewEsperada> KViews = {
    {"VIEW_EMPRESA",
     {"EMPRESA",
      "EMP_NOME",
      "EMP_NOME_FANTASIA",
      "EMP_CNPJ",
      "EMP_IE",
      "EMP_ENDERECO",
      "EMP_ENDERECOCOMPLETO",
      "EMP_NUMERO",
      "EMP_COMPLEMENTO",
      "EMP_CEP",
      "EMP_BAIRRO",
      "EMP_CIDADE",
      "EMP_UF",
      "EMP_FONE",
      "EMP_CONTATO",
      "EMP_CONTATOCOMPLETO",
      "EMP_MSG_PEDIDO",
      "EMP_CARNE_MSG",
      "EMP_EMAIL",
      "EMP_SITE",
      "SRV_EMPRESA",
      "SRV_SITE",
      "SRV_ANO",
      "SRV_MES",
      "SRV_DIA",
      "NOMESISTEMA",
      "SITEEMPRESA"}},
    {"VIEW_CLIENTES", {"CIDADENOME", "CIDADECODIGO", "VENDEDOR_NOME", "CNPJ", "IE", "CPF_CNPJ", "FAX"}},
    {"VIEW_CONTA_CORRENTE_DADOS", {"CODIGO", "DADOS_CONTA"}},
    {"VIEW_PLANOCONTAS", {"CODIGO_PLANO", "NOME", "TIPO"}},
    {"VIEW_FATURAS", {"EMPRESA", "IDVENDA", "DATA", "VENCIMENTO", "DOCUMENTO", "PARCELA", "VALOR"}},
    {"VIEW_ESTOQUEVENDA", {"REFERENCIA", "UND", "PRC_VENDA", "DESCRICAO"}},
    {"VIEW_REFERENCIAS", {"GRUPO_NOME", "SUBGRUPO_NOME", "VALOR_VENDA", "ESTOQUESALDO", "PRC_CUSTO"}},
    {"VIEW_NOTAFISCAL",
     {"CFOP_NOME", "CLIENTE_NOME", "CLIENTE_CIDADE_NOME", "CLIENTE_DDD", "CLIENTE_FONE", "VENDEDOR_NOME",
      "NF_QTDE_PRODUTOS", "NF_VALOR_PRODUTOS", "NF_VALOR_TOTAL", "NF_VALOR_ICMS", "FORMA_PAGTO_NOME",
      "IMPRESSO"}},
    {"VIEW_NOTAFISCAL_ITENS",
     {"CODIGO", "PRODUTO", "DESCRICAO", "QTDE", "VLR_UNITARIO", "DESCONTO", "VLR_TOTAL"}},
    {"VIEW_PEDIDOSVENDAS",
     {"DATA_FATURAMENTO", "CLIENTE_NOME", "VENDEDOR_NOME", "FORMA_PAGTO", "FORMA_PAGTO_NOME", "PRODUZINDO",
      "QTDE_TOTAL", "VLR_TOTAL"}},
    {"VIEW_PEDIDOSITENS", {"CODIGO", "REFERENCIA", "DESCRICAO", "VALOR_UNIT", "QUANTIDADE"}},
    {"VIEW_PEDIDOSCOMISSAO",
     {"DATAFATURAMENTO", "VENDEDORNOME", "VALORTOTAL", "COMISSAOPEDIDO", "COMISSAO_VALORVIAPEDIDO"}},
    {"VIEW_FIN_CTARECEBER",
     {"NOME_CLIENTE", "NOME_VENDEDOR", "VALOR_DIFERENCA", "FORMAPAGAMENTO", "RESTRICAO", "CARTEIRA",
      "CONTACORRENTE", "DESPESAS_OUTRAS", "PRAZO_DIAS", "ATRASO_DIAS", "COMPLEMENTAR"}},
    {"VIEW_ATRASOS", {"DIAS_ATRASO", "FONE", "CONTATO", "CIDADE_UF", "CPF_CNPJ"}},
    {"VIEW_FIN_CTAPAGAR", {"NOME_FORNECEDOR", "NOME", "CONTACORRENTE", "VALOR_PAGO"}},
    {"VIEW_FIN_COMISSOES", {"CLIENTE_NOME", "VENDEDOR_NOME", "DC", "CONTACORRENTE"}},
    {"VIEW_FIN_CAIXA_CONTAS", {"CONTACAIXANOME", "RECEITAS", "DESPESAS"}},
    {"VIEW_COMPRAS", {"ENTRADA", "PEDIDOCOMPRA", "FORNECEDOR_NOME", "QTDE_TOTAL", "VLR_TOTAL", "BAIXADO"}},
    {"VIEW_CAD_NCM", {"CODIGO", "CEST", "DESCRICAO", "SEGMENTO"}},
    {"VIEW_ESTOQUE_MATERIAIS",
     {"GRUPO_NOME", "ESTOQUE_QTDE", "ESTOQUE_MINIMO", "ESTOQUE_MAXIMO", "SALDO_IMPLANTACAO", "PRC_VENDA"}},
    {"VIEW_FECHAMENTOCAIXA",
     {"CONTACAIXA", "CONTACAIXANOME", "DATA_ABERTURA", "DATA_FECHAMENTO", "VLR_ABERTURACAIXA",
      "VLR_TOTALVENDASCAIXA", "VLR_ENTRADAS", "VLR_SAIDAS", "VLR_FECHAMENTOCAIXA", "TIPOPAGAMENTO",
      "FORMAPAGAMENTO", "VALOR"}},
    {"VIEW_VENDAITEM", {"CLIENTE_NOME", "VENDEDOR_NOME", "VLR_IPI", "VLR_ICMS", "TOTAL_NF", "FAT_DADOS"}},
    {"VIEW_COMISSAO", {"DATA", "COD_VENDEDOR", "VENDEDOR_NOME", "TOTAL", "COMISSAO_PERC", "COMISSAO_VENDA"}},
    {"VIEW_CEDENTES",
     {"DESCRICAO", "AGENCIA", "AGENCIADIGITO", "CONTA", "CONTA_DIGITO", "CEDENTE", "CEDENTE_DIGITO",
      "CEDENTE_NOME", "CONVENIO", "CARTEIRA", "TIPOINSCRICAO", "NOSSONUMERO", "INSTRUCOES"}},
    {"VIEW_BOLETOS",
     {"NOME_CLIENTE", "NOME_VENDEDOR", "TIPO", "ENDERECO_NUMERO", "NOME_CIDADE", "PLN_CONTA",
      "PLN_CONTA_NOME"}},
    {"VIEW_BOLETOS_TITULOS", {"NOME_CLIENTE", "CPF_CNPJ", "NOME_CIDADE", "QUITADO", "REMESSA"}},
    {"CAD_PESSOA", {"CODIGO", "TIPO", "NOME"}},
};

// For each entry, every listed column must appear in the view's result and the view must return at
// least one demo row. SCOPED_TRACE labels each failure with the view name, so one test run reports
// every broken view.
TEST_F(BancoDemo, CadaViewTemAsColunasQueAsTelasUsamEDevolveLinhas) {
    for (const ViewEsperada& v : KViews) {
        SCOPED_TRACE(v.Nome);
        // The view name goes into the text as Latin-1, and any view name in the list must be plain
        // ASCII for this to read back the same.
        const QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(v.Nome));
        const QStringList colunas = Colunas(Con(), sql);
        for (const QString& c : v.Colunas)
            EXPECT_TRUE(colunas.contains(c)) << c.toStdString();
        // The demo rows reach every view.
        EXPECT_FALSE(Con().Query(sql).Linhas.empty());
    }
}

// Reads the user views from the catalogue and selects from each one. A view is one with
// RDB$VIEW_BLR set and RDB$SYSTEM_FLAG 0. A view that raises an error when queried fails here even
// if its columns were never listed.
TEST_F(BancoDemo, TodaViewDoBancoPodeSerConsultada) {
    const ResultSet views =
        Con().Query(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS "
                                   "NOT NULL AND RDB$SYSTEM_FLAG = 0"));
    // A count mismatch means a view was added to the database without an entry in KViews, or an
    // entry names a view that is no longer there.
    EXPECT_EQ(views.Linhas.size(), KViews.size());
    for (const auto& linha : views.Linhas) {
        const QString nome = linha.at(0).toString();
        SCOPED_TRACE(nome.toStdString());
        EXPECT_NO_THROW(Con().Query(QStringLiteral("SELECT * FROM %1").arg(nome)));
    }
}

// The cash reports' procedures over the days of the demo cash book and titles.
TEST_F(BancoDemo, ProcedimentosDeCaixaDevolvemSaldosAcumulados) {
    // The procedures read the working company from the USER_SESSION context variable EMPRESA. It
    // is set to 1 before any call; without it they refuse, as the next test shows.
    Con().QueryValue(
        QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'EMPRESA', '1') FROM RDB$DATABASE"));
    // Spliced in as the first two arguments of each call. This gives a window from 30 days before
    // today to 30 days after, both ends included.
    const QString periodo = QStringLiteral("CURRENT_DATE - 30, CURRENT_DATE + 30");
    const ResultSet r01 =
        Con().Query(QStringLiteral("SELECT * FROM SP_CAIXA_SALDO_01(%1, 'S', NULL)").arg(periodo));
    // The demo cash book gives two rows in the window. The sixth column, index 5, of the last row
    // holds the balance carried to the end, 214.50.
    ASSERT_EQ(r01.Linhas.size(), 2u);
    EXPECT_EQ(r01.Linhas.back().at(5).value<Currency>().ToString(2), QStringLiteral("214.50"));

    // Previous balance: entries before DATA1 count only with SLDANTERIOR "S".
    EXPECT_EQ(Numero(QStringLiteral("SELECT FIRST 1 SALDO_ANTERIOR FROM SP_CAIXA_SALDO_02("
                                    "CURRENT_DATE - 2, CURRENT_DATE, 'S', '%')")),
              QStringLiteral("300.0000"));
    // Same two days with 'N': entries before the start date are left out, so the previous balance
    // is zero, against 300 with 'S'. '%' stands in the place of a chart code.
    EXPECT_EQ(Numero(QStringLiteral("SELECT FIRST 1 SALDO_ANTERIOR FROM SP_CAIXA_SALDO_02("
                                    "CURRENT_DATE - 2, CURRENT_DATE, 'N', '%')")),
              QStringLiteral("0.0000"));
    // A chart code keeps only its entries, with the class it belongs to.
    const ResultSet r02 = Con().Query(
        QStringLiteral(
            "SELECT PLANO_CLASSE, PLANO_CLASSE_NOME, DEBITO FROM SP_CAIXA_SALDO_02(%1, 'N', '2.02')")
            .arg(periodo));
    // Only one entry under code 2.02 falls in the window. Its class name, in the second selected
    // column, is DESPESAS.
    ASSERT_EQ(r02.Linhas.size(), 1u);
    EXPECT_EQ(r02.Linhas[0].at(1).toString(), QStringLiteral("DESPESAS"));

    // Ordered by date so that the last row is the final day of the window, where the running total
    // is read.
    const ResultSet fluxo =
        Con().Query(QStringLiteral("SELECT * FROM FNC_FLUXOCAIXA(CURRENT_DATE - 30, CURRENT_DATE + 30) "
                                   "ORDER BY DATAMOVIMENTO"));
    // One row per day from today minus 30 to today plus 30, counting both ends: 30 + 1 + 30 = 61.
    EXPECT_EQ(fluxo.Linhas.size(), 61u);
    // Company 1's open receivables 1250 + 64.50 + 1250, less its open payables 645 + 45 (the branch's
    // receivable of 180 is not counted).
    EXPECT_EQ(fluxo.Linhas.back().at(3).value<Currency>().ToString(2), QStringLiteral("1874.50"));
}

// The cash procedures count one company, the one the program names on its attachment: called without it,
// they refuse instead of counting every company.
TEST_F(BancoDemo, ProcedimentosDeCaixaPedemAEmpresaDeTrabalho) {
    // Each call is made without EMPRESA having been set in this test. The error text is captured,
    // and if a call succeeds erro stays empty and the check below fails.
    for (const char* sql : {"SELECT * FROM SP_CAIXA_SALDO_01(CURRENT_DATE - 30, CURRENT_DATE, 'S', NULL)",
                            "SELECT * FROM SP_CAIXA_SALDO_02(CURRENT_DATE - 30, CURRENT_DATE, 'S', '%')",
                            "SELECT * FROM FNC_FLUXOCAIXA(CURRENT_DATE - 30, CURRENT_DATE)"}) {
        SCOPED_TRACE(sql);
        QString erro;
        try {
            Con().Query(QString::fromLatin1(sql));
        } catch (const EDatabaseError& e) {
            erro = e.Mensagem();
        }
        // Matched by contains, so the database may wrap the refusal in other text, as long as this
        // sentence is in it.
        EXPECT_TRUE(
            erro.contains(QStringLiteral("A empresa de trabalho não foi informada ao banco de dados.")))
            << erro.toStdString();
    }
}

// The stored value has four parts separated by '$': the scheme, the iteration count, the base64
// salt and the base64 hash. The hash is recomputed with OpenSSL's PBKDF2-HMAC-SHA256 from the
// stored salt and count, and it must match only for the upper-cased password.
TEST_F(BancoDemo, SenhaDoAdminEhPbkdf2DaSenhaEmMaiusculas) {
    const QStringList partes =
        Texto(QStringLiteral("SELECT SENHA FROM USUARIO WHERE UPPER(USERNAME) = 'ADMIN'"))
            .split(QLatin1Char('$'));
    ASSERT_EQ(partes.size(), 4);
    EXPECT_EQ(partes[0], QStringLiteral("pbkdf2-sha256"));
    const int iteracoes = partes[1].toInt();
    // The count is also pinned here, so a stored hash made with a different count fails even if it
    // verifies.
    EXPECT_EQ(iteracoes, 100000);
    const QByteArray sal = QByteArray::fromBase64(partes[2].toLatin1());
    const QByteArray esperado = QByteArray::fromBase64(partes[3].toLatin1());
    // 32 bytes is the SHA-256 output length, and it is also the length the lambda asks PBKDF2 for.
    // A hash of any other length would fail the comparison anyway.
    ASSERT_EQ(esperado.size(), 32);
    auto hash = [&](const QByteArray& senha) {
        QByteArray h(32, '\0');
        // Takes the sizes of the salt and output as int, as the OpenSSL call expects. The salt and
        // count come from the stored value, so only the password text differs between the two
        // calls below.
        PKCS5_PBKDF2_HMAC(senha.constData(), int(senha.size()),
                          reinterpret_cast<const unsigned char*>(sal.constData()), int(sal.size()), iteracoes,
                          EVP_sha256(), int(h.size()), reinterpret_cast<unsigned char*>(h.data()));
        return h;
    };
    EXPECT_EQ(hash("ADMIN"), esperado);
    // The lower-case form must not match, so the stored hash is of the upper-cased text only.
    EXPECT_NE(hash("admin"), esperado);
}

TEST_F(BancoDemo, ChaveGeradaVemDoGeradorEAvancaAlemDeChavesDigitadas) {
    // RETURNING CODIGO gives the key the database chose for an insert that leaves CODIGO out.
    const int novo =
        Con()
            .QueryValue(QStringLiteral("INSERT INTO CAD_CLIENTES (NOME) VALUES ('A') RETURNING CODIGO"))
            .toInt();
    // The supplier import reads the new party's code back from the generator.
    EXPECT_EQ(Inteiro(QStringLiteral("SELECT GEN_ID(GEN_CAD_CLIENTES_ID, 0) FROM RDB$DATABASE")), novo);
    // A typed key of 500 is put ahead of the generator. The next insert with key 0 must get 501,
    // so 0 counts as no key, and the generator has moved past the typed key.
    Exec(QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, NOME) VALUES (500, 'B')"));
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral(
                      "INSERT INTO CAD_CLIENTES (CODIGO, NOME) VALUES (0, 'C') RETURNING CODIGO"))
                  .toInt(),
              501);
    // A company copied with an empty key gets the next one.
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral(
                      "INSERT INTO CONFIG_PARAMETROS (NOME) VALUES ('NOVA') RETURNING EMPRESA"))
                  .toInt(),
              3);
}

// Each insert leaves a column out, and each check reads what the database wrote in its place.
TEST_F(BancoDemo, ValoresQueOBancoCompleta) {
    // A complementary receivable is written without EMPRESA: it goes to the company of its title.
    Exec(QStringLiteral(
        "INSERT INTO FIN_CTARECEBER (CLIENTE, DATA, VENCIMENTO, NOTAFISCAL, DOCUMENTO, VALOR, "
        "QUITADO, COMPLEMENTAR) VALUES (3, CURRENT_DATE, CURRENT_DATE + 30, 0, 'F2-15/001-(P)', "
        "20, 'N', 'S')"));
    // The expected 2 is the company of the title this receivable complements, not a value written
    // by the insert.
    EXPECT_EQ(Inteiro(QStringLiteral("SELECT EMPRESA FROM FIN_CTARECEBER WHERE DOCUMENTO = 'F2-15/001-(P)'")),
              2);
    // The complementary payable comes without QUITADO; a manual one without VALOR_SALDO.
    Exec(QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DOCUMENTO, VALOR, COMPLEMENTAR) "
                        "VALUES (1, 5, '4512/001-[P]', 99, 'S')"));
    // The payable's insert names no QUITADO, and it reads back as 'N'.
    EXPECT_EQ(Texto(QStringLiteral("SELECT QUITADO FROM FIN_CTAPAGAR WHERE DOCUMENTO = '4512/001-[P]'")),
              QStringLiteral("N"));
    // VALOR_SALDO starts at the full value. The 99 reads 99.0000, as Numero gives four decimals.
    EXPECT_EQ(Numero(QStringLiteral("SELECT VALOR_SALDO FROM FIN_CTAPAGAR WHERE DOCUMENTO = '4512/001-[P]'")),
              QStringLiteral("99.0000"));
    // An order without a control code takes its number.
    const int pedido =
        Con().QueryValue(QStringLiteral("INSERT INTO PEDIDOS (EMPRESA) VALUES (1) RETURNING CODIGO")).toInt();
    // DOCUMENTO holds the generated CODIGO as text, so the comparison turns the key into a string.
    EXPECT_EQ(Texto(QStringLiteral("SELECT DOCUMENTO FROM PEDIDOS WHERE CODIGO = %1").arg(pedido)),
              QString::number(pedido));
    // The purchase reports read the ICMS and IPI values under other names.
    Exec(QStringLiteral("UPDATE COMPRAS_ITENS SET IPI_VALOR = 7 WHERE PRODUTO = 'CF-6X100'"));
    EXPECT_EQ(Numero(QStringLiteral("SELECT VL_ICMS FROM COMPRAS_ITENS WHERE PRODUTO = 'CF-6X100'")),
              QStringLiteral("40.5000"));
    EXPECT_EQ(Numero(QStringLiteral("SELECT VL_IPI FROM COMPRAS_ITENS WHERE PRODUTO = 'CF-6X100'")),
              QStringLiteral("7.0000"));
}

TEST_F(BancoDemo, SaldosCalculadosSeguemOsLancamentos) {
    // Account 1's demo balance is 714.50. A credit of 10 in the cash book raises SALDOATUAL to
    // 724.50 with no recalculation called.
    EXPECT_EQ(Numero(QStringLiteral("SELECT SALDOATUAL FROM CAD_CONTAS WHERE CODIGO = 1")),
              QStringLiteral("714.5000"));
    Exec(QStringLiteral(
        "INSERT INTO CTRL_CAIXA (EMPRESA, DATA, VLR_CREDITO, CONTACAIXA) VALUES (1, CURRENT_DATE, 10, 1)"));
    EXPECT_EQ(Numero(QStringLiteral("SELECT SALDOATUAL FROM CAD_CONTAS WHERE CODIGO = 1")),
              QStringLiteral("724.5000"));

    // Customer 2 uses 2500 of credit while 950/001 is open. Settling that title must change the
    // available credit, read back as 18750.
    EXPECT_EQ(Numero(QStringLiteral("SELECT CREDITO_UTILIZADO FROM CAD_CLIENTES WHERE CODIGO = 2")),
              QStringLiteral("2500.0000"));
    Exec(QStringLiteral("UPDATE FIN_CTARECEBER SET QUITADO = 'S' WHERE DOCUMENTO = '950/001'"));
    EXPECT_EQ(Numero(QStringLiteral("SELECT CREDITO_DISPONIVEL FROM CAD_CLIENTES WHERE CODIGO = 2")),
              QStringLiteral("18750.0000"));
}

// The user log takes multi-line action texts of any length, bound as parameters.
TEST_F(BancoDemo, LogDoUsuarioAceitaTextosLongos) {
    // 200 copies of a 24-character line that holds an accented letter and a newline, 4800
    // characters in all.
    const QString acao = QStringLiteral("BAIXA DO TÍTULO 950/001\n").repeated(200);
    // The values travel as named parameters, not in the SQL text, so the newlines and accents
    // reach the column unchanged. The read-back must equal acao exactly.
    Params p;
    p.ParamByName(QStringLiteral("ACAO")).SetAsString(acao);
    p.ParamByName(QStringLiteral("DATA")).SetAsDate(QDate(2026, 1, 31));
    p.ParamByName(QStringLiteral("HORAS")).SetAsTime(QTime(10, 30));
    Con().ExecSQL(
        QStringLiteral("insert into USUARIOLOG ( ID, DATA, HORAS, MODULO, FORMULARIO, ACAO ) values "
                       "( 1, :DATA, :HORAS, 'FINANCEIRO', 'FrmBaixa (Baixa)', :ACAO )"),
        p);
    // USUARIOLOG is expected to hold only this row, as Texto reads a single value with no WHERE.
    EXPECT_EQ(Texto(QStringLiteral("SELECT ACAO FROM USUARIOLOG")), acao);
}

// Accented text is upper-cased by the database, as the look-ups compare it.
TEST_F(BancoDemo, UpperMaiusculaLetrasAcentuadas) {
    // The expected text has the accented capitals Ã and É, so UPPER must convert accented letters,
    // not only plain ASCII ones.
    EXPECT_EQ(Texto(QStringLiteral("SELECT UPPER(NOME) FROM CAD_FORMAPAGTO WHERE CODIGO = 3")),
              QStringLiteral("CARTÃO DE CRÉDITO 2X"));
    // Both sides are upper-cased, so 'região' must find exactly one demo region whatever the case
    // of its stored name.
    EXPECT_EQ(
        Inteiro(QStringLiteral("SELECT COUNT(*) FROM CAD_REGIOES WHERE UPPER(NOME) LIKE UPPER('%região%')")),
        1);
}

// The scripts build a database without demo rows, with nothing said on the way.
TEST(MakeDb, CriaBancoSemAvisosComAsListasDeCodigos) {
    // QTemporaryDir removes the folder and the new database file when it goes out of scope.
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + QStringLiteral("/NOVO.fdb");
    QProcess p;
    // With merged channels, any text on stdout or stderr makes readAll non-empty, which fails the
    // silence check below.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The script path is fixed at compile time from the source tree, and the target file is its
    // only argument.
    p.start(QStringLiteral("bash"), {QStringLiteral(VELORA_SOURCE_DIR "/scripts/make-db.sh"), arquivo});
    // Waits 120000 ms at most. ASSERT stops the test there if the script hangs, before the empty
    // file is opened.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAll()), QString());

    // Only the database path is set; every other connection parameter keeps its default.
    ConnectionParams cp;
    cp.Database = arquivo;
    Connection con;
    con.Open(cp);
    // No company row: the script writes no demo data.
    EXPECT_EQ(con.QueryValue(QStringLiteral("SELECT COUNT(*) FROM CONFIG_PARAMETROS")).toInt(), 0);
    // The fixed code lists are loaded even without demo rows, so all four of these CSOSN codes
    // must be there.
    EXPECT_EQ(
        con.QueryValue(QStringLiteral("SELECT COUNT(*) FROM CADCSOSNICMS WHERE ID IN (101, 102, 500, 900)"))
            .toInt(),
        4);
    // CFOP 5102 is loaded as an outgoing operation, 'S'.
    EXPECT_EQ(con.QueryValue(QStringLiteral("SELECT OPERACAO FROM CAD_CFOP WHERE CODIGO = 5102")).toString(),
              QStringLiteral("S"));
    // A second run does not overwrite an existing file.
    p.start(QStringLiteral("bash"), {QStringLiteral(VELORA_SOURCE_DIR "/scripts/make-db.sh"), arquivo});
    // Any non-zero exit passes this check. The test reads nothing from the file after the refused
    // run.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_NE(p.exitCode(), 0);
}

} // namespace
