#include "boleto/VzBoleto.h"
#include "boleto/geracao/GeracaoBoletos.h"
#include "platform/db/Connection.h"
#include "testsupport/app/SessaoTeste.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MarcasRemessa : public TSessaoDemo {};

// A remittance of more receivables than one statement marks: every receivable of the period gets its own
// number (in the run's order: customer, due date, document) and the remittance, the rest of the table is
// left alone, whatever block a receivable falls in.
TEST_F(MarcasRemessa, TodosOsRecebiveisEmVariosBlocos) {
    Connection& con = Con();
    con.ExecSQL(
        QStringLiteral("INSERT INTO FIN_CONTA_CORRENTE (CODIGO, EMPRESA, BANCO, AGENCIA, AGENCIA_DIG, "
                       "CTA_CORRENTE, CTA_CORRENTE_DIG) VALUES (2, 1, 237, '1234', '5', '1234567', '6')"));
    con.ExecSQL(QStringLiteral(
        "INSERT INTO FIN_CONTA_CORRENTE_BOLETO (CODIGO, BANCO, BANCONOME, AGENCIA, AGENCIADIGITO, "
        "CEDENTECODIGO, "
        "DIGITO, CARTEIRA, PROXIMONOSSONUMERO, TIPOINSCRICAO, NOME_CEDENTE, CONVENIO) VALUES (2, 237, "
        "'BRADESCO', "
        "'1234', '5', '1234567', '6', '9', '41', 'J', 'VELORA COMERCIO DE FERRAGENS LTDA', '')"));
    // 250 receivables of January 2030 over three customers, given in an order that is not the run's, and
    // every fifth one outside the period.
    con.ExecSQL(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 312) DO BEGIN "
        "INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, VENCIMENTO, VALOR, DOCUMENTO) VALUES (1, "
        "2 + MOD(:I * 7, 3), DATE '2029-12-20', IIF(MOD(:I, 5) = 4, DATE '2030-03-01', DATE '2030-01-01' + "
        "MOD(:I * 11, 28)), 100 + :I, 'M-' || (1000 - :I)); I = I + 1; END END"));

    QTemporaryDir pasta;
    TVzBoleto boleto;
    boleto.SetDirArqRemessa(pasta.path());
    TGeracaoBoletos geracao(con, boleto);
    TFiltroBoletos filtro;
    filtro.Inicial = QDate(2030, 1, 1);
    filtro.Final = QDate(2030, 1, 31);
    TEnderecoEmpresa empresa;
    empresa.CNPJ = QStringLiteral("11.222.333/0001-81");
    ASSERT_EQ(geracao.GerarRemessa(2, filtro, empresa, TVzLayoutRemessa::c400, QString()).size(), 1);
    const int remessa = con.QueryValue(QStringLiteral("SELECT MAX(CODIGO) FROM FIN_REMESSA")).toInt();

    const ResultSet periodo = con.Query(QStringLiteral(
        "SELECT CODIGO, NOSSONUMERO, GERARREMESSA, REMESSA FROM VIEW_BOLETOS WHERE EMPRESA = 1 AND "
        "VENCIMENTO "
        "BETWEEN DATE '2030-01-01' AND DATE '2030-01-31' ORDER BY NOME_CLIENTE, VENCIMENTO, DOCUMENTO"));
    ASSERT_EQ(periodo.Linhas.size(), 250);
    qint64 esperado = 42;
    for (const QVector<QVariant>& l : periodo.Linhas) {
        EXPECT_EQ(l[1].toString().toLongLong(), esperado++) << "receber " << l[0].toInt();
        EXPECT_EQ(l[2].toString(), QStringLiteral("S")) << "receber " << l[0].toInt();
        EXPECT_EQ(l[3].toInt(), remessa) << "receber " << l[0].toInt();
    }
    EXPECT_EQ(con.QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE VENCIMENTO = DATE "
                                            "'2030-03-01' AND (GERARREMESSA = 'S' OR REMESSA IS NOT NULL OR "
                                            "NOSSONUMERO IS NOT NULL)"))
                  .toInt(),
              0);
    EXPECT_EQ(con.QueryValue(QStringLiteral("SELECT PROXIMONOSSONUMERO FROM FIN_CONTA_CORRENTE_BOLETO WHERE "
                                            "CODIGO = 2"))
                  .toString()
                  .toLongLong(),
              291);
}

} // namespace
