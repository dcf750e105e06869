/*
 * Tests for receivable and payable financial titles, run against the fixture's database
 * connection. They check the defaults of a new title, that a payable needs a supplier, and that
 * opening by code and the title search both stay within the session's company. Each record test
 * follows the same order: PrepararTitulo sets up the dataset for a title type, AbrirTitulo opens
 * it with code 0, then Append and Post write through it. Results are checked with direct SQL
 * counts. Messages are captured in the fixture's duplo, and GSistema->SetEmpresa switches the
 * session company mid-test.
 */
#include "FinanceiroTeste.h"

#include "business/finance/TituloFinanceiro.h"
#include "platform/core/Excecoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QDate>

#include <memory>

using Registro = TFinanceiroDemo;

TEST_F(Registro, NovoTituloTemOsPadroesEReceberGravaSemCliente) {
    Dataset ds(&Con());
    PrepararTitulo(ds, TituloReceber);
    AbrirTitulo(ds, 0);
    ds.Append();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CLIENTE")).AsInteger(), 0);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOTAFISCAL")).AsInteger(), 0);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA")).AsDate(), QDate::currentDate());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("QUITADO")).AsString(), QStringLiteral("N"));
    ds.FieldByName(QStringLiteral("VALOR")).SetAsFloat(10);
    ds.FieldByName(QStringLiteral("DOCUMENTO")).SetAsString(QStringLiteral("AVULSO"));
    ds.Post();
    // The count requires EMPRESA=1, so posting also stamped the session company even though the
    // test never set that field.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE DOCUMENTO='AVULSO' AND CLIENTE=0 "
                              "AND EMPRESA=1")),
        1);
}

TEST_F(Registro, PagarSemFornecedorNaoGrava) {
    Dataset ds(&Con());
    PrepararTitulo(ds, TituloPagar);
    AbrirTitulo(ds, 0);
    ds.Append();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("FORNECEDOR")).AsInteger(), 0);
    ds.FieldByName(QStringLiteral("DOCUMENTO")).SetAsString(QStringLiteral("SEMFORN"));
    // Post raises EAbort instead of writing. Exactly one message is recorded, and it must end with
    // the required-field text, trailing space included.
    EXPECT_THROW(ds.Post(), EAbort);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QStringLiteral("campo Fornecedor é obrigatório ")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE DOCUMENTO='SEMFORN'")), 0);
    // With a supplier it is written, in the session's company.
    ds.FieldByName(QStringLiteral("FORNECEDOR")).SetAsInteger(5);
    ds.Post();
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE DOCUMENTO='SEMFORN' AND EMPRESA=1")),
        1);
}

TEST_F(Registro, TituloDeOutraEmpresaNaoAbre) {
    // The row is inserted directly for company 2, bypassing the dataset, so only the open filter
    // decides whether it is visible.
    const int codigo =
        Valor(QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DOCUMENTO, VALOR) "
                             "VALUES (2, 5, 'DA FILIAL', 50) RETURNING CODIGO"))
            .toInt();
    Dataset ds(&Con());
    PrepararTitulo(ds, TituloPagar);
    AbrirTitulo(ds, codigo);
    // Under session company 1, which the other tests' EMPRESA=1 checks show, opening that code
    // yields no row. After switching to company 2, the same call finds it.
    EXPECT_TRUE(ds.IsEmpty());
    GSistema->SetEmpresa(2);
    AbrirTitulo(ds, codigo);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DOCUMENTO")).AsString(), QStringLiteral("DA FILIAL"));
}

// The search of either register, in either use, lists only the session company's titles.
TEST_F(Registro, PesquisaListaSoTitulosDaEmpresa) {
    Con().ExecSQL(QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DOCUMENTO, VALOR) VALUES "
                                 "(2, 4, 'FILIAL-R', 70)"));
    Con().ExecSQL(QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DOCUMENTO, VALOR) VALUES "
                                 "(2, 5, 'FILIAL-P', 80)"));
    Con().ExecSQL(QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DOCUMENTO, VALOR) VALUES "
                                 "(1, 5, 'MATRIZ-P', 90)"));
    // There is one receivable and one payable for company 2 and one payable for company 1, and the
    // session is now company 2.
    GSistema->SetEmpresa(2);
    for (const TTipoTitulo* tipo : {&TituloReceber, &TituloPagar})
        for (auto uso : {TUsoPesquisaTitulo::Cadastro, TUsoPesquisaTitulo::Baixa}) {
            QWidget dono;
            auto* edit = new TIDBEditDialog(&dono);
            edit->SetConnection(&Con());
            ConfigurarPesquisaTitulos(*edit, *tipo, uso);
            edit->StartOpen = true;
            // The dialog is owned by the unique_ptr. The edit is parented to dono and is freed
            // with it at the end of each iteration.
            std::unique_ptr<TFrmEstSearchDialog> d(edit->CriarDialogo());
            d->Pesquisar();
            Dataset& r = edit->SearchQueryDataset();
            ASSERT_TRUE(r.Active());
            QStringList docs;
            // Every listed row must belong to company 2. The type's own company-2 document must
            // appear and the company-1 payable must not, in all four type and use combinations.
            for (r.First(); !r.Eof(); r.Next()) {
                EXPECT_EQ(r.FieldByName(QStringLiteral("EMPRESA")).AsInteger(), 2);
                docs << r.FieldByName(QStringLiteral("DOCUMENTO")).AsString();
            }
            EXPECT_TRUE(
                docs.contains(tipo->Receber ? QStringLiteral("FILIAL-R") : QStringLiteral("FILIAL-P")));
            EXPECT_FALSE(docs.contains(QStringLiteral("MATRIZ-P")));
        }
}
