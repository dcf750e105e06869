/*
 * Checks the cash-control dataset from PrepararCaixa: a new row is dated today and a
 * chart-of-accounts code fills the class and the credit or debit operation. Listing is filtered by
 * the session's company, and a fixed text is logged when a row is deleted.
 */
#include "FinanceiroTeste.h"

#include "business/finance/ControleCaixa.h"

#include <QDate>

using Caixa = TFinanceiroDemo;

TEST_F(Caixa, CodigoDoPlanoDefineClasseEOperacao) {
    // The detail's type is stored as ' debito ' yet expected back as DEBITO, so it must come out
    // trimmed and upper-cased.
    banco->Executar(
        {QStringLiteral("INSERT INTO PLANO_CONTAS_CLASSE (CODIGO, TIPO, DESCRICAO) VALUES "
                        "('ADM', 'DEBITO', 'ADMINISTRATIVO')"),
         QStringLiteral("INSERT INTO PLANO_CONTAS_DETALHES (CODIGO, CODIGO_PLANO, NOME, TIPO) VALUES "
                        "('ADM', 'A-1', 'ALUGUEL', ' debito ')")});
    Dataset ds(&Con());
    PrepararCaixa(ds);
    ds.Open();
    ds.Append();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA")).AsDate(), QDate::currentDate());
    struct Caso {
        const char* codigo;
        int classe;
        const char* dc;
    };
    // A code that is not a number is looked up as the text it is; a class that is not a number gives 0.
    const Caso casos[] = {
        {"2.02", 2, "DEBITO"}, {"1.01", 1, "CREDITO"}, {"A-1", 0, "DEBITO"}, {"9.99", 0, ""}};
    // Every code is applied to the same appended row in turn. The unknown 9.99 must clear the
    // class to 0 and the operation to empty, so nothing from the previous code lingers.
    for (const Caso& c : casos) {
        ds.FieldByName(QStringLiteral("PLN_CONTA")).SetAsString(QString::fromLatin1(c.codigo));
        AplicarPlanoContas(ds);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("PLN_CONTA_CLASSE")).AsInteger(), c.classe) << c.codigo;
        EXPECT_EQ(ds.FieldByName(QStringLiteral("DC")).AsString(), QString::fromLatin1(c.dc)) << c.codigo;
    }
}

TEST_F(Caixa, ListaSoOsLancamentosDaEmpresa) {
    // A company 2 row ensures both companies list something. Every listed row must then carry the
    // session's company.
    Con().ExecSQL(QStringLiteral("INSERT INTO CTRL_CAIXA (EMPRESA, DATA, DOCUMENTO, VLR_CREDITO) VALUES "
                                 "(2, CURRENT_DATE, 'FILIAL', 10)"));
    Dataset ds(&Con());
    PrepararCaixa(ds);
    for (int empresa : {1, 2}) {
        GSistema->SetEmpresa(empresa);
        // Closing and reopening makes the new company take effect.
        ds.Close();
        ds.Open();
        ASSERT_FALSE(ds.IsEmpty());
        for (ds.First(); !ds.Eof(); ds.Next())
            EXPECT_EQ(ds.FieldByName(QStringLiteral("EMPRESA")).AsInteger(), empresa);
    }
}

TEST_F(Caixa, TextoDoLogDeExclusao) {
    Con().ExecSQL(
        QStringLiteral("INSERT INTO CTRL_CAIXA (EMPRESA, DATA, DOCUMENTO, HISTORICO, VLR_CREDITO, "
                       "VLR_DEBITO, DC) VALUES (1, '2026-03-05', 'DOC-150', 'PAGAMENTO', 0, 150, 'DEBITO')"));
    Dataset ds(&Con());
    PrepararCaixa(ds);
    ds.Open();
    ASSERT_TRUE(ds.Locate(QStringLiteral("DOCUMENTO"), QStringLiteral("DOC-150")));
    // Log lines end in CRLF, the date is written day/month/year, and the debit value 150 is
    // printed with no decimals.
    EXPECT_EQ(TextoLogExclusaoCaixa(ds), QStringLiteral("Deletou registro do movimento de caixa: \r\n"
                                                        "Documento.......: DOC-150\r\n"
                                                        "Data............: 05/03/2026\r\n"
                                                        "Operação........: DEBITO\r\n"
                                                        "Historico.......: PAGAMENTO\r\n"
                                                        "Valor...........: 150"));
}
