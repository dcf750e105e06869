/*
 * Checks that a commission row appended through the dataset from PrepararComissoes starts as an
 * unsettled typed credit dated today and due thirty days later, with seller, customer, invoice and
 * order at 0. It also checks that posting it writes exactly one row for the session's company,
 * with ATRASADA and SELECIONADO at 'N'.
 */
#include "FinanceiroTeste.h"

#include "business/finance/Comissoes.h"

#include <QDate>

using Comissao = TFinanceiroDemo;

TEST_F(Comissao, NovaComissaoECreditoDigitadoParaTrintaDias) {
    // Company 2 is chosen so the final count can find the new row by its EMPRESA.
    GSistema->SetEmpresa(2);
    Dataset ds(&Con());
    PrepararComissoes(ds);
    ds.Open();
    ds.Append();
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DC")).AsString(), QStringLiteral("CREDITO"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NATUREZA")).AsString(), QStringLiteral("DIGITADO"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA")).AsDate(), hoje);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("VENCIMENTO")).AsDate(), hoje.addDays(30));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("QUITADO")).AsString(), QStringLiteral("N"));
    for (const char* campo : {"VENDEDOR", "CLIENTE", "NOTAFISCAL", "PEDIDO"})
        EXPECT_EQ(ds.FieldByName(QString::fromLatin1(campo)).AsInteger(), 0) << campo;
    ds.FieldByName(QStringLiteral("VENDEDOR")).SetAsInteger(1);
    ds.FieldByName(QStringLiteral("VALOR")).SetAsFloat(12.5);
    ds.Post();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_COMISSOES WHERE EMPRESA=2 AND VENDEDOR=1 "
                                    "AND ATRASADA='N' AND SELECIONADO='N'")),
              1);
}
