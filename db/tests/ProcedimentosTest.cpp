/*
 * Drives the database procedures and the rules it enforces on plain statements, starting from the
 * demo rows. These cover closing, reopening and deleting a sale, posting and reversing a purchase,
 * settling and reversing titles, and order and invoice totals. The Venda fixture wraps
 * SPNFE_PROCESSAR for demo sale 1 and reads stock and status, and Compra adds SPCOMPRA_ESTOQUE for
 * demo purchase 1 and the stock of its three products. Each test makes a change, checks the text
 * the database raises through the fixture's Erro helper, then checks that stock, statuses and rows
 * are as they were. Many expected texts are the full messages the screens show, matched whole or
 * by a fragment.
 */
#include "BancoDemo.h"

#include "testsupport/ImpressaoQt.h"

#include <functional>

namespace {

// Demo sale 1 (company 1) sells 4 of product 1 (stock 120) and 1 of product 3 (stock 25).
class Venda : public BancoDemo {
protected:
    // Stock reads as text with four decimals, so 120 reads 120.0000 and a comparison catches any
    // fraction.
    QString Estoque(int produto) {
        return Numero(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO = %1").arg(produto));
    }
    // Reads the status of sale 1: 'S' once closed, 'N' while open.
    QString Status() { return Texto(QStringLiteral("SELECT STATUS FROM VENDAS WHERE CODIGO = 1")); }
    // Runs the procedure on sale 1 under the given company and returns the error text, which the
    // tests take as empty when the action went through. The company defaults to 1, the one sale 1
    // belongs to.
    QString Processar(const char* acao, int empresa = 1) {
        return Erro(QStringLiteral("EXECUTE PROCEDURE SPNFE_PROCESSAR(%1, 1, '%2')")
                        .arg(empresa)
                        .arg(QLatin1String(acao)));
    }
};

// Closing takes 4 from product 1 (120 -> 116) and 1 from product 3 (25 -> 24). A second FECHAR is
// accepted but takes nothing more. ABRIR puts the stock back once, and a second ABRIR leaves 120.
TEST_F(Venda, FecharBaixaOEstoqueUmaSoVezEAbrirDevolve) {
    EXPECT_EQ(Processar("FECHAR"), QString());
    EXPECT_EQ(Status(), QStringLiteral("S"));
    EXPECT_EQ(Estoque(1), QStringLiteral("116.0000"));
    EXPECT_EQ(Estoque(3), QStringLiteral("24.0000"));

    // Closing an already closed sale must not write off the stock a second time.
    EXPECT_EQ(Processar("FECHAR"), QString());
    EXPECT_EQ(Estoque(1), QStringLiteral("116.0000"));
    EXPECT_EQ(Estoque(3), QStringLiteral("24.0000"));

    EXPECT_EQ(Processar("ABRIR"), QString());
    EXPECT_EQ(Status(), QStringLiteral("N"));
    EXPECT_EQ(Estoque(1), QStringLiteral("120.0000"));
    EXPECT_EQ(Estoque(3), QStringLiteral("25.0000"));
    EXPECT_EQ(Processar("ABRIR"), QString());
    EXPECT_EQ(Estoque(1), QStringLiteral("120.0000"));
}

// Reopening gives back what closing took, even when the item's CFOP changed in between.
TEST_F(Venda, AbrirDesfazExatamenteOQueFecharFez) {
    // With CFOP 5949 on MART-27, product 3, closing leaves that product at 25. All items are then
    // set back to 5102 before reopening. Product 3 must stay at 25, so ABRIR returns only what
    // FECHAR took, not what the current CFOP would move.
    Exec(QStringLiteral("UPDATE VENDAS_ITENS SET CFOP = 5949 WHERE PRODUTO = 'MART-27'"));
    ASSERT_EQ(Processar("FECHAR"), QString());
    EXPECT_EQ(Estoque(1), QStringLiteral("116.0000"));
    EXPECT_EQ(Estoque(3), QStringLiteral("25.0000")); // 5949 does not move stock
    Exec(QStringLiteral("UPDATE VENDAS_ITENS SET CFOP = 5102"));
    ASSERT_EQ(Processar("ABRIR"), QString());
    EXPECT_EQ(Estoque(1), QStringLiteral("120.0000"));
    EXPECT_EQ(Estoque(3), QStringLiteral("25.0000"));
}

// After each refusal the sale stays open and stock stays at 120 and 25.
TEST_F(Venda, RecusasNaoMudamNada) {
    // Another company's sale is not found.
    EXPECT_TRUE(Processar("FECHAR", 2).contains(QStringLiteral("não encontrada")));
    // CONCLUIR is not an action the procedure accepts, and it says so.
    EXPECT_TRUE(Processar("CONCLUIR").contains(QStringLiteral("Ação desconhecida")));
    // A cancelled invoice, or a voided number, is not concluded (nor its stock written off) again.
    for (const auto& [operacao, texto] : {std::pair{"C", "Essa Nota Fiscal já foi cancelada."},
                                          std::pair{"I", "Essa Nota Fiscal já foi Inutilizada."}}) {
        // OPERACAO 'C' or 'I' is set on sale 1, and FECHAR must refuse with that case's text.
        Exec(QStringLiteral("UPDATE VENDAS SET OPERACAO = '%1' WHERE CODIGO = 1")
                 .arg(QLatin1String(operacao)));
        EXPECT_TRUE(Processar("FECHAR").contains(QString::fromUtf8(texto))) << operacao;
        EXPECT_EQ(Status(), QStringLiteral("N"));
        EXPECT_EQ(Estoque(1), QStringLiteral("120.0000"));
    }
    // Set back to 'S' so that the closing below is refused only for the stock.
    Exec(QStringLiteral("UPDATE VENDAS SET OPERACAO = 'S' WHERE CODIGO = 1"));
    // With negative stock forbidden, a sale beyond the stock is refused as a whole.
    Exec(QStringLiteral("UPDATE CONFIG_PARAMETROS SET ESTOQUENEGATIVO = 'N' WHERE EMPRESA = 1"));
    // 30 of MART-27 against 25 in stock. With negative stock forbidden the whole closing is
    // refused, so product 1's 4 is not taken either.
    Exec(QStringLiteral("UPDATE VENDAS_ITENS SET QUANTIDADE = 30 WHERE PRODUTO = 'MART-27'"));
    EXPECT_TRUE(Processar("FECHAR").contains(QStringLiteral("Estoque insuficiente para o produto MART-27")));
    EXPECT_EQ(Status(), QStringLiteral("N"));
    EXPECT_EQ(Estoque(1), QStringLiteral("120.0000"));
    EXPECT_EQ(Estoque(3), QStringLiteral("25.0000"));
}

TEST_F(Venda, PedidoImportadoFicaFaturadoEnquantoAVendaEstaFechada) {
    // Links sale 1 to order 1. Closing marks the order billed ('S') with the sale's issue date as
    // DATA_FATURAMENTO, and reopening sets it back to 'N' with no date.
    Exec(QStringLiteral("UPDATE VENDAS SET PEDIDO = 1 WHERE CODIGO = 1"));
    ASSERT_EQ(Processar("FECHAR"), QString());
    EXPECT_EQ(Texto(QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE CODIGO = 1")), QStringLiteral("S"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT DATA_FATURAMENTO FROM PEDIDOS WHERE CODIGO = 1")).toDate(),
              Valor(QStringLiteral("SELECT EMISSAO FROM VENDAS WHERE CODIGO = 1")).toDate());
    ASSERT_EQ(Processar("ABRIR"), QString());
    EXPECT_EQ(Texto(QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE CODIGO = 1")), QStringLiteral("N"));
    EXPECT_TRUE(Valor(QStringLiteral("SELECT DATA_FATURAMENTO FROM PEDIDOS WHERE CODIGO = 1")).isNull());
}

// The sale is closed first, so stock is 116 before any attempt to delete it.
TEST_F(Venda, ExcluirDevolveOEstoqueEApagaItensEParcelas) {
    ASSERT_EQ(Processar("FECHAR"), QString());
    // A settled instalment keeps the sale.
    Exec(QStringLiteral("UPDATE FIN_CTARECEBER SET QUITADO = 'S' WHERE IDVENDA = 1"));
    EXPECT_TRUE(Processar("EXCLUIR").contains(QStringLiteral("parcelas quitadas")));
    EXPECT_EQ(Estoque(1), QStringLiteral("116.0000"));

    // Unsettled again, EXCLUIR removes the sale, its items and its instalments, and returns the
    // stock to 120 and 25.
    Exec(QStringLiteral("UPDATE FIN_CTARECEBER SET QUITADO = 'N' WHERE IDVENDA = 1"));
    EXPECT_EQ(Processar("EXCLUIR"), QString());
    EXPECT_EQ(Estoque(1), QStringLiteral("120.0000"));
    EXPECT_EQ(Estoque(3), QStringLiteral("25.0000"));
    EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CODIGO = 1")), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM VENDAS_ITENS WHERE CODIGO = 1")), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE IDVENDA = 1")), 0);
}

// However the sale is deleted (the procedure, or the row itself as the express sale does), an instalment
// the customer or a bank holds keeps it, and the refusal names each one; a plain one goes with the sale.
TEST_F(Venda, ExcluirRecusaComParcelaDoClienteOuDoBanco) {
    // Adds instalment 1/002 to sale 1 next to the demo 1/001. Only 1/002's state changes from case
    // to case, so a refusal must name it alone.
    Exec(QStringLiteral(
        "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, CLIENTE, DATA, VENCIMENTO, VALOR, PARCELA, "
        "DOCUMENTO) VALUES (1, 1, 3, CURRENT_DATE, DATEADD(30 DAY TO CURRENT_DATE), 10, 2, "
        "'1/002')"));
    // Resets every instalment of sale 1 to a plain open one before each case, so no case carries
    // state into the next.
    const QString limpo = QStringLiteral(
        "UPDATE FIN_CTARECEBER SET QUITADO = 'N', GERARBOLETO = 'N', NOSSONUMERO = '', GERARREMESSA = 'N', "
        "REMESSA = NULL, DESCONTADO = 'N', PROTESTOSTATUS = 'NAO' WHERE IDVENDA = 1");
    // %1 takes the reason the one instalment is held, in the singular wording used when only one
    // is named.
    const QString umaFica = QStringLiteral(
        "A venda 1 não pode ser excluída: a parcela 1/002 (%1) está com o cliente ou com o banco, que a "
        "cobra. "
        "Para mudar a venda, altere-a e use \"Excluir Parcelas\": essa fica e só as demais são refeitas. "
        "Para "
        "desfazê-la, peça antes ao banco a baixa do boleto e exclua o título em Financeiro > Receber - "
        "Lançamento.");
    // Each case gives a state and the whole refusal it must produce. NOSSONUMERO alone, or with
    // GERARBOLETO, reads as a printed boleto, and either REMESSA or GERARREMESSA reads as sent in
    // a remittance. In the last case 1/002 has both a boleto and a remittance, and it is named by
    // the remittance.
    const struct {
        const char* estado;
        QString recusa;
    } casos[] = {
        {"QUITADO = 'S' WHERE DOCUMENTO = '1/002'",
         QStringLiteral(
             "A venda possui parcelas quitadas (1/002): estorne as baixas delas (Financeiro > Receber - "
             "Baixar, \"Estornar\") antes de excluir a venda.")},
        {"GERARBOLETO = 'S', NOSSONUMERO = '5' WHERE DOCUMENTO = '1/002'",
         umaFica.arg(QStringLiteral("boleto impresso"))},
        {"NOSSONUMERO = '5' WHERE DOCUMENTO = '1/002'", umaFica.arg(QStringLiteral("boleto impresso"))},
        {"GERARREMESSA = 'S' WHERE DOCUMENTO = '1/002'",
         umaFica.arg(QStringLiteral("enviada ao banco em remessa"))},
        {"REMESSA = 3 WHERE DOCUMENTO = '1/002'", umaFica.arg(QStringLiteral("enviada ao banco em remessa"))},
        {"DESCONTADO = 'S' WHERE DOCUMENTO = '1/002'", umaFica.arg(QStringLiteral("descontada em borderô"))},
        {"PROTESTOSTATUS = 'SERASA' WHERE DOCUMENTO = '1/002'", umaFica.arg(QStringLiteral("em protesto"))},
        {"GERARBOLETO = 'S', GERARREMESSA = IIF(DOCUMENTO = '1/002', 'S', 'N') WHERE IDVENDA = 1",
         QStringLiteral(
             "A venda 1 não pode ser excluída: as parcelas 1/001 (boleto impresso) e 1/002 (enviada ao "
             "banco em remessa) estão com o cliente ou com o banco, que as cobra. Para mudar a venda, "
             "altere-a e use \"Excluir Parcelas\": essas ficam e só as demais são refeitas. Para "
             "desfazê-la, peça antes ao banco a baixa dos boletos e exclua os títulos em Financeiro > "
             "Receber - Lançamento.")},
    };
    // The sale is closed first, so stock is 116 and every refusal can be shown to leave it there.
    ASSERT_EQ(Processar("FECHAR"), QString());
    // The same cases run through the procedure and through a plain DELETE, and both must refuse
    // with identical text.
    for (const char* caminho :
         {"EXECUTE PROCEDURE SPNFE_PROCESSAR(1, 1, 'EXCLUIR')", "DELETE FROM VENDAS WHERE CODIGO = 1"})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(caminho) + " / " + c.estado);
            Exec(limpo);
            Exec(QStringLiteral("UPDATE FIN_CTARECEBER SET ") + QString::fromUtf8(c.estado));
            // A statement that succeeds is a failure here. The text is compared through Recusa(),
            // not through the whole message.
            try {
                Con().ExecSQL(QString::fromUtf8(caminho));
                ADD_FAILURE() << "excluída";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.Recusa(), c.recusa);
            }
            // The function returns the same refusal without attempting the delete.
            EXPECT_EQ(Texto(QStringLiteral("SELECT FN_VENDA_RECUSA_EXCLUSAO(1, 1) FROM RDB$DATABASE")),
                      c.recusa);
            // Nothing is deleted: the sale, both instalments and the closed stock of 116 remain.
            EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CODIGO = 1")), 1);
            EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE IDVENDA = 1")), 2);
            EXPECT_EQ(Estoque(1), QStringLiteral("116.0000"));
        }
    // A sale of many instalments: the first ten are named and the others counted, the refusal whole.
    for (int parcela = 3; parcela <= 60; ++parcela)
        Exec(QStringLiteral(
                 "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, CLIENTE, DATA, VENCIMENTO, VALOR, PARCELA, "
                 "DOCUMENTO) VALUES (1, 1, 3, CURRENT_DATE, CURRENT_DATE, 10, %1, '1/%2')")
                 .arg(parcela)
                 .arg(parcela, 3, 10, QLatin1Char('0')));
    // All due dates are made equal before the refusals are read, and the ten named are expected to
    // be 1/001 to 1/010.
    Exec(QStringLiteral("UPDATE FIN_CTARECEBER SET VENCIMENTO = CURRENT_DATE WHERE IDVENDA = 1"));
    // Ten names, 1/001 to 1/010, padded to three digits as the inserts write them. With 60
    // instalments, 60 - 10 = 50 are counted as "e mais 50".
    QStringList dez;
    for (int parcela = 1; parcela <= 10; ++parcela)
        dez << QStringLiteral("1/%1").arg(parcela, 3, 10, QLatin1Char('0'));
    // For QUITADO the names are joined by commas. In the bank case each name carries its reason,
    // so the reason goes between the names and after the last one.
    const struct {
        const char* estado;
        QString recusa;
    } muitas[] = {
        {"QUITADO = 'S'",
         QStringLiteral("A venda possui parcelas quitadas (%1 e mais 50): estorne as baixas delas "
                        "(Financeiro > Receber - Baixar, \"Estornar\") antes de excluir a venda.")
             .arg(dez.join(QStringLiteral(", ")))},
        {"GERARREMESSA = 'S'",
         QStringLiteral(
             "A venda 1 não pode ser excluída: as parcelas %1 e mais 50 estão com o cliente ou com o banco, "
             "que as cobra. Para mudar a venda, altere-a e use \"Excluir Parcelas\": essas ficam e só as "
             "demais são refeitas. Para desfazê-la, peça antes ao banco a baixa dos boletos e exclua os "
             "títulos em Financeiro > Receber - Lançamento.")
             .arg(dez.join(QStringLiteral(" (enviada ao banco em remessa), ")) +
                  QStringLiteral(" (enviada ao banco em remessa)"))},
    };
    for (const auto& c : muitas) {
        SCOPED_TRACE(c.estado);
        Exec(limpo);
        // The state is set on all 60 instalments of sale 1, so every one of them is held.
        Exec(QStringLiteral("UPDATE FIN_CTARECEBER SET %1 WHERE IDVENDA = 1")
                 .arg(QString::fromUtf8(c.estado)));
        try {
            // Only the plain DELETE path is tried for the long lists.
            Con().ExecSQL(QStringLiteral("DELETE FROM VENDAS WHERE CODIGO = 1"));
            ADD_FAILURE() << "excluída";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Recusa(), c.recusa);
        }
        // All 60 instalments stay after each refusal.
        EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE IDVENDA = 1")), 60);
    }
    // With the instalments back to plain open ones, the function returns no refusal, and EXCLUIR
    // removes all 60 and returns product 1 to 120.
    Exec(limpo);
    EXPECT_EQ(Texto(QStringLiteral("SELECT FN_VENDA_RECUSA_EXCLUSAO(1, 1) FROM RDB$DATABASE")), QString());
    EXPECT_EQ(Processar("EXCLUIR"), QString());
    EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE IDVENDA = 1")), 0);
    EXPECT_EQ(Estoque(1), QStringLiteral("120.0000"));
}

// An invoice concluded with its number, or a sale whose NF-e the authority confirmed, is only cancelled: the
// database refuses to delete it whoever asks, unless the developer's program says so for its own transaction.
TEST_F(Venda, ExcluirRecusaNotaFaturadaOuEnviadaForaDoModoDesenvolvedor) {
    // Two ways a sale becomes undeletable: an NF-e with number 42, and an express sale marked as
    // transmitted. Each has its own refusal text.
    const struct {
        const char* caso;
        const char* estado;
        const char* texto;
    } casos[] = {
        {"faturada", "TIPONF = 'NFE', NOTAFISCAL = 42",
         "Venda já foi faturada. Não é permitido excluir.\r\n\r\nVocê poderá somente cancelar a NF-e."},
        {"enviada", "TIPONF = 'VENDAEXPRESSA', NFE_TRANSMITIDO = 'SIM'",
         "Esta Nota Fiscal Eletrônica já foi enviada para a SEFAZ. \r\n\r\nNão é permitido excluir. Somente "
         "\"Cancelar\"."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Exec(QStringLiteral("UPDATE VENDAS SET %1 WHERE CODIGO = 1").arg(QLatin1String(c.estado)));
        // Closed first, so stock is 116 and the refused EXCLUIR can be shown to keep it there.
        ASSERT_EQ(Processar("FECHAR"), QString());
        // The procedure is run again only to print the text when the check fails.
        EXPECT_TRUE(Processar("EXCLUIR").contains(QString::fromUtf8(c.texto)))
            << Processar("EXCLUIR").toStdString();
        EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CODIGO = 1")), 1);
        EXPECT_EQ(Estoque(1), QStringLiteral("116.0000"));
        // Reopened and reset between the cases, so the next case starts from an open express sale
        // that has not been transmitted.
        ASSERT_EQ(Processar("ABRIR"), QString());
        Exec(QStringLiteral(
            "UPDATE VENDAS SET TIPONF = 'VENDAEXPRESSA', NFE_TRANSMITIDO = NULL WHERE CODIGO = 1"));
    }
    // Both markings at once, then a delete with MODO_DESENVOLVEDOR set. The delete goes through
    // and returns the stock to 120.
    Exec(QStringLiteral("UPDATE VENDAS SET TIPONF = 'NFE', NOTAFISCAL = 42, NFE_TRANSMITIDO = 'SIM' WHERE "
                        "CODIGO = 1"));
    ASSERT_EQ(Processar("FECHAR"), QString());
    {
        // USER_TRANSACTION context lives only as long as its transaction. It is therefore set
        // after the transaction starts and before the call, and the commit makes the delete stand.
        Transaction t(Con());
        Con().QueryValue(QStringLiteral(
            "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'MODO_DESENVOLVEDOR', 'S') FROM RDB$DATABASE"));
        Con().ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, 1, 'EXCLUIR')"));
        t.Commit();
    }
    EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CODIGO = 1")), 0);
    EXPECT_EQ(Estoque(1), QStringLiteral("120.0000"));
}

// The express sale deletes the row itself: a closed sale's stock and its instalments still go back.
TEST_F(Venda, ApagarAVendaDiretamenteTambemDevolveOEstoque) {
    // A plain DELETE of the closed sale gives 4 and 1 back to stock and removes its instalments,
    // as EXCLUIR does.
    ASSERT_EQ(Processar("FECHAR"), QString());
    EXPECT_EQ(Erro(QStringLiteral("DELETE FROM VENDAS WHERE CODIGO = 1")), QString());
    EXPECT_EQ(Estoque(1), QStringLiteral("120.0000"));
    EXPECT_EQ(Estoque(3), QStringLiteral("25.0000"));
    EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE IDVENDA = 1")), 0);
}

// Settlement and reversal of receivables and payables behave alike.
struct Titulo {
    // Table name, placed in each query.
    const char* Tabela;
    // Settling statement, with %1 for the title's code.
    const char* Baixar;
    // Reversing statement, with the same placeholder.
    const char* Estornar;
};

// Runs the same settle and reverse sequence against a receivable and a payable, each the lowest
// code of company 1.
TEST_F(BancoDemo, BaixaEEstornoDeTitulos) {
    const Titulo titulos[] = {
        {"FIN_CTARECEBER", "EXECUTE PROCEDURE SPFIN_CTARECEBER_BAIXAR(1, %1, 2, 'BAIXAR')",
         "EXECUTE PROCEDURE SPFIN_CTARECEBER_BAIXAR(1, %1, 2, 'ESTORNAR')"},
        {"FIN_CTAPAGAR", "EXECUTE PROCEDURE SPCTAPAGAR_MOVTO(%1, 5, 'BAIXAR')",
         "EXECUTE PROCEDURE SPCTAPAGAR_MOVTO(%1, 5, 'ESTORNAR')"},
    };
    for (const Titulo& t : titulos) {
        SCOPED_TRACE(t.Tabela);
        const QString tabela = QLatin1String(t.Tabela);
        // The lowest code of company 1 in each table is taken as the open demo title.
        const int codigo =
            Inteiro(QStringLiteral("SELECT MIN(CODIGO) FROM %1 WHERE EMPRESA = 1").arg(tabela));
        // QUITADO, the days since payment and the paid value, joined by '|'. COALESCE writes
        // 'null' for a missing date or value, so an open title reads N|null|null.
        const QString campos =
            QStringLiteral("SELECT QUITADO || '|' || COALESCE(CURRENT_DATE - DATA_PAGTO, 'null') || "
                           "'|' || COALESCE(VALOR_PAGO, 'null') FROM %1 WHERE CODIGO = %2")
                .arg(tabela)
                .arg(codigo);
        const QString aberto = Texto(campos);
        EXPECT_EQ(aberto, QStringLiteral("N|null|null"));

        // The screen saves the payment (a partial one, made yesterday), then settles.
        Exec(QStringLiteral("UPDATE %1 SET VALOR_PAGO = 10, DATA_PAGTO = CURRENT_DATE - 1 WHERE CODIGO = %2")
                 .arg(tabela)
                 .arg(codigo));
        // Settling keeps the 10 paid the day before: 'S|1|10.0000'.
        EXPECT_EQ(Erro(QString::fromLatin1(t.Baixar).arg(codigo)), QString());
        EXPECT_EQ(Texto(campos), QStringLiteral("S|1|10.0000"));
        // A second settle is refused with "já está quitado", and the title is left as it was.
        EXPECT_TRUE(
            Erro(QString::fromLatin1(t.Baixar).arg(codigo)).contains(QStringLiteral("já está quitado")));
        EXPECT_EQ(Texto(campos), QStringLiteral("S|1|10.0000"));

        // The reversal returns the title to N|null|null, clearing both the date and the value.
        EXPECT_EQ(Erro(QString::fromLatin1(t.Estornar).arg(codigo)), QString());
        EXPECT_EQ(Texto(campos), aberto);
        // Reversing an open title would book a cash reversal of money never received.
        EXPECT_TRUE(
            Erro(QString::fromLatin1(t.Estornar).arg(codigo)).contains(QStringLiteral("não está quitado")));
        EXPECT_EQ(Texto(campos), aberto);
    }
    // A receivable of another company is not settled under this one.
    const int daFilial = Inteiro(QStringLiteral("SELECT MIN(CODIGO) FROM FIN_CTARECEBER WHERE EMPRESA = 2"));
    EXPECT_TRUE(
        Erro(QStringLiteral("EXECUTE PROCEDURE SPFIN_CTARECEBER_BAIXAR(1, %1, 3, 'BAIXAR')").arg(daFilial))
            .contains(QStringLiteral("não encontrado")));
}

// An open payable's balance (VALOR_SALDO, what the cash flow counts) follows a change of its value, whichever
// path writes it; a paid payable keeps the value, due date, supplier and document it was paid on, and is
// reopened only by the reversal, which clears the payment, and deleted by nobody before it; settlement and
// reversal still run.
TEST_F(BancoDemo, SaldoDaContaAPagarSegueOValorEContaPagaFicaComoFoiPaga) {
    // Sets the working company so that FNC_FLUXOCAIXA runs.
    Con().QueryValue(
        QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'EMPRESA', '1') FROM RDB$DATABASE"));
    // A new payable of 250.40, due in three days. The fluxo lambda reads the PAGAR total of that
    // single day.
    const int codigo = Inteiro(QStringLiteral(
        "INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, VENCIMENTO, VALOR, DOCUMENTO) VALUES (1, 5, "
        "CURRENT_DATE + 3, 250.40, 'M-1') RETURNING CODIGO"));
    // Value, balance, status and days to the due date, joined by '|'.
    const QString titulo = QStringLiteral("SELECT VALOR || '|' || VALOR_SALDO || '|' || QUITADO || '|' || "
                                          "(VENCIMENTO - CURRENT_DATE) FROM FIN_CTAPAGAR WHERE CODIGO = %1")
                               .arg(codigo);
    const auto fluxo = [this] {
        return Numero(QStringLiteral("SELECT PAGAR FROM FNC_FLUXOCAIXA(CURRENT_DATE + 3, CURRENT_DATE + 3)"));
    };
    const auto mudar = [&](const char* atribuicao) {
        return Erro(QStringLiteral("UPDATE FIN_CTAPAGAR SET %1 WHERE CODIGO = %2")
                        .arg(QLatin1String(atribuicao))
                        .arg(codigo));
    };
    // Raising VALOR to 260 moves VALOR_SALDO and the day's cash flow with it. A change of
    // HISTORICO leaves them as they are.
    EXPECT_EQ(mudar("VALOR = 260"), QString());
    EXPECT_EQ(Texto(titulo), QStringLiteral("260.0000|260.0000|N|3"));
    EXPECT_EQ(fluxo(), QStringLiteral("260.0000"));
    EXPECT_EQ(mudar("HISTORICO = 'ALUGUEL'"), QString());
    EXPECT_EQ(Texto(titulo), QStringLiteral("260.0000|260.0000|N|3"));

    // The payment is written first and then settled, the order the tests use throughout.
    EXPECT_EQ(mudar("VALOR_PAGO = 260, DATA_PAGTO = CURRENT_DATE"), QString());
    ASSERT_EQ(Erro(QStringLiteral("EXECUTE PROCEDURE SPCTAPAGAR_MOVTO(%1, 5, 'BAIXAR')").arg(codigo)),
              QString());
    const QString paga = QStringLiteral("A fatura M-1 está paga: ");
    // Each refused change is matched on the start of its message. QUITADO 'N' is refused even when
    // VALOR_PAGO is cleared in the same statement.
    const struct {
        const char* atribuicao;
        const char* recusa;
    } casos[] = {
        {"VALOR = 270",
         "o valor, o vencimento, o fornecedor e o documento dela não podem ser mudados. Para "
         "mudá-los, estorne o pagamento dela (Financeiro > Pagar - Baixar, \"Estornar\") antes."},
        {"VENCIMENTO = CURRENT_DATE + 10", "o valor, o vencimento"},
        {"FORNECEDOR = 6", "o valor, o vencimento"},
        {"DOCUMENTO = 'M-2'", "o valor, o vencimento"},
        {"QUITADO = 'N'", "ela só é reaberta pelo estorno do pagamento (Financeiro > Pagar - Baixar, "
                          "\"Estornar\")."},
        {"QUITADO = 'N', VALOR_PAGO = NULL", "ela só é reaberta pelo estorno"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.atribuicao);
        EXPECT_TRUE(mudar(c.atribuicao).contains(paga + QString::fromUtf8(c.recusa)))
            << mudar(c.atribuicao).toStdString();
        // After each refusal the payable is still 260, paid, and due in 3 days.
        EXPECT_EQ(Texto(titulo), QStringLiteral("260.0000|260.0000|S|3"));
    }
    // OBSERVACAO is not among the guarded columns, so it is written while the payable is paid.
    EXPECT_EQ(mudar("OBSERVACAO = 'PAGO NO BANCO'"), QString());
    // Deleted by no path (a register's Excluir, a purchase's) while its payment stands in the cash book.
    const QString excluir = QStringLiteral("DELETE FROM FIN_CTAPAGAR WHERE CODIGO = %1").arg(codigo);
    // The delete is refused with the paid payable's own text. The check runs the statement again
    // only to print it.
    EXPECT_TRUE(Erro(excluir).contains(paga + QStringLiteral("estorne o pagamento dela (Financeiro > Pagar - "
                                                             "Baixar, \"Estornar\") antes de excluí-la.")))
        << Erro(excluir).toStdString();
    EXPECT_EQ(Texto(titulo), QStringLiteral("260.0000|260.0000|S|3"));

    // Once reversed, value and due date change again: 255.50 moves the balance and the cash flow,
    // and the delete goes through.
    ASSERT_EQ(Erro(QStringLiteral("EXECUTE PROCEDURE SPCTAPAGAR_MOVTO(%1, 5, 'ESTORNAR')").arg(codigo)),
              QString());
    EXPECT_EQ(mudar("VALOR = 255.50, VENCIMENTO = CURRENT_DATE + 3"), QString());
    EXPECT_EQ(Texto(titulo), QStringLiteral("255.5000|255.5000|N|3"));
    EXPECT_EQ(fluxo(), QStringLiteral("255.5000"));
    // Reversed, it is deleted as any open payable.
    EXPECT_EQ(Erro(excluir), QString());
    EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE CODIGO = %1").arg(codigo)), 0);
}

// A paid receivable, settled or written paid on the sale's day, is deleted by no path while its receipt
// stands in the cash book, and keeps the value, date, customer, seller and document it was paid on (what the
// reversal finds its cash entry and its balance title by); it is reopened only by the reversal, which clears
// the payment. Its due date, history and payment data are still written, and once reversed it goes as any
// open one.
TEST_F(BancoDemo, ContaAReceberPagaNaoEExcluidaEFicaComoFoiPaga) {
    // A receivable on credit, paid in full and then settled by the procedure.
    const int aPrazo = Inteiro(QStringLiteral(
        "INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, VENDEDOR, DATA, VENCIMENTO, VALOR, DOCUMENTO) VALUES "
        "(1, 2, 1, CURRENT_DATE - 5, CURRENT_DATE + 25, 50, 'R-1/001') RETURNING CODIGO"));
    Exec(QStringLiteral(
             "UPDATE FIN_CTARECEBER SET VALOR_PAGO = 50, DATA_PAGTO = CURRENT_DATE WHERE CODIGO = %1")
             .arg(aPrazo));
    Exec(QStringLiteral("EXECUTE PROCEDURE SPFIN_CTARECEBER_BAIXAR(1, %1, 2, 'BAIXAR')").arg(aPrazo));
    // aVista is written already paid, in one insert with no settlement call and no document.
    const int aVista = Inteiro(QStringLiteral(
        "INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, VENCIMENTO, VALOR, VALOR_PAGO, DATA_PAGTO, "
        "QUITADO) VALUES (1, 2, CURRENT_DATE, CURRENT_DATE, 30, 30, CURRENT_DATE, 'S') RETURNING CODIGO"));
    const struct {
        int codigo;
        QString nome; // how the refusals name it
    } pagos[] = {{aPrazo, QStringLiteral("R-1/001")}, {aVista, QStringLiteral("de código %1").arg(aVista)}};
    for (const auto& p : pagos) {
        SCOPED_TRACE(p.nome.toStdString());
        const QString quitado = QStringLiteral("O título %1 está quitado: ").arg(p.nome);
        const QString titulo = QStringLiteral("SELECT VALOR || '|' || QUITADO || '|' || VALOR_PAGO FROM "
                                              "FIN_CTARECEBER WHERE CODIGO = %1")
                                   .arg(p.codigo);
        // Value, status and paid value as they stood when paid, compared after each refused
        // statement.
        const QString comoPago = Texto(titulo);
        const QString excluir = QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE CODIGO = %1").arg(p.codigo);
        const auto mudar = [&](const char* atribuicao) {
            return Erro(QStringLiteral("UPDATE FIN_CTARECEBER SET %1 WHERE CODIGO = %2")
                            .arg(QLatin1String(atribuicao))
                            .arg(p.codigo));
        };
        // A null atribuicao stands for the DELETE; the others are UPDATEs of guarded columns.
        const struct {
            const char* atribuicao; // none: the delete
            const char* recusa;
        } casos[] = {
            {nullptr,
             "estorne a baixa dele (Financeiro > Receber - Baixar, \"Estornar\") antes de excluí-lo."},
            {"VALOR = 60",
             "o valor, a data, o cliente, o vendedor e o documento dele não podem ser mudados. "
             "Para mudá-los, estorne a baixa dele (Financeiro > Receber - Baixar, \"Estornar\") "
             "antes."},
            {"DATA = CURRENT_DATE - 1", "o valor, a data, o cliente"},
            {"CLIENTE = 3", "o valor, a data, o cliente"},
            {"VENDEDOR = 4", "o valor, a data, o cliente"},
            {"DOCUMENTO = 'R-2/001'", "o valor, a data, o cliente"},
            {"QUITADO = 'N'",
             "ele só é reaberto pelo estorno da baixa (Financeiro > Receber - Baixar, \"Estornar\")."},
            {"QUITADO = 'N', VALOR_PAGO = NULL", "ele só é reaberto pelo estorno da baixa"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.atribuicao ? c.atribuicao : "DELETE");
            const QString erro = c.atribuicao ? mudar(c.atribuicao) : Erro(excluir);
            EXPECT_TRUE(erro.contains(quitado + QString::fromUtf8(c.recusa))) << erro.toStdString();
            EXPECT_EQ(Texto(titulo), comoPago);
        }
        // Due date, history and paid value are not guarded. VALOR_PAGO = VALOR leaves the snapshot
        // unchanged.
        EXPECT_EQ(mudar("VENCIMENTO = CURRENT_DATE + 40, HISTORICO = 'CHEQUE PRE', VALOR_PAGO = VALOR"),
                  QString());
        EXPECT_EQ(Texto(titulo), comoPago);

        // After the reversal, value and document change and the delete goes through for both
        // titles.
        EXPECT_EQ(Erro(QStringLiteral("EXECUTE PROCEDURE SPFIN_CTARECEBER_BAIXAR(1, %1, 2, 'ESTORNAR')")
                           .arg(p.codigo)),
                  QString());
        EXPECT_EQ(mudar("VALOR = 45, DOCUMENTO = 'R-9'"), QString());
        EXPECT_EQ(Erro(excluir), QString());
        EXPECT_EQ(
            Inteiro(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE CODIGO = %1").arg(p.codigo)),
            0);
    }
}

// Demo purchase 1 brings 50 of product 1 (stock 120), 20 of product 2 (300) and 25 of product 4 (0).
class Compra : public Venda {
protected:
    // 'S' once the purchase is posted to stock, 'N' otherwise.
    QString Atualizado() { return Texto(QStringLiteral("SELECT ATUALIZADO FROM COMPRAS WHERE CODIGO = 1")); }
    // Stock of products 1, 2 and 4, separated by spaces, for example 120.0000 300.0000 0.0000
    // before posting.
    QString Estoques() { return Estoque(1) + QLatin1Char(' ') + Estoque(2) + QLatin1Char(' ') + Estoque(4); }
    // Runs the purchase stock procedure on purchase 1 and returns its error text.
    QString Mover(const char* acao) {
        return Erro(QStringLiteral("EXECUTE PROCEDURE SPCOMPRA_ESTOQUE(1, '%1')").arg(QLatin1String(acao)));
    }
};

// Posting adds 50, 20 and 25: 120 -> 170, 300 -> 320 and 0 -> 25. A second posting is refused, the
// reversal restores the stock, and a second reversal is refused.
TEST_F(Compra, BaixarDuasVezesEhRecusadoENaoMudaNada) {
    const QString antes = Estoques();
    EXPECT_EQ(antes, QStringLiteral("120.0000 300.0000 0.0000"));
    EXPECT_EQ(Mover("BAIXAR"), QString());
    EXPECT_EQ(Atualizado(), QStringLiteral("S"));
    EXPECT_EQ(Estoques(), QStringLiteral("170.0000 320.0000 25.0000"));

    EXPECT_TRUE(Mover("BAIXAR").contains(QStringLiteral("Nota Fiscal 4512 já foi importada e baixada.")));
    EXPECT_EQ(Atualizado(), QStringLiteral("S"));
    EXPECT_EQ(Estoques(), QStringLiteral("170.0000 320.0000 25.0000"));

    EXPECT_EQ(Mover("ESTORNAR"), QString());
    EXPECT_EQ(Atualizado(), QStringLiteral("N"));
    EXPECT_EQ(Estoques(), antes);
    EXPECT_TRUE(Mover("ESTORNAR").contains(QStringLiteral("não foi baixada")));
    EXPECT_EQ(Estoques(), antes);
}

// One unknown product refuses the whole posting. ATUALIZADO stays 'N' and none of the three stocks
// move.
TEST_F(Compra, ItemSemProdutoRecusaABaixaInteira) {
    Exec(QStringLiteral("UPDATE COMPRAS_ITENS SET PRODUTO = 'NAO-EXISTE' WHERE PRODUTO = 'TRENA-5M'"));
    EXPECT_TRUE(Mover("BAIXAR").contains(QStringLiteral("Produto NAO-EXISTE não existe")));
    EXPECT_EQ(Atualizado(), QStringLiteral("N"));
    EXPECT_EQ(Estoques(), QStringLiteral("120.0000 300.0000 0.0000"));
}

// Demo purchase 1 posted: 50, 20 and 25 of its three products in stock. While it is posted, no statement
// adds, changes, moves or deletes an item of it, nor deletes the purchase: each is refused naming the
// reversal, and its items and the stock stay as posted. Reversed, the stock is as before and the items take a
// change (PAR-4X40 20 -> 27, TRENA-5M deleted), which the next posting puts in, and its reversal takes out,
// whole.
TEST_F(Compra, CompraBaixadaNaoMudaOsItensNemEExcluida) {
    // Each item of purchase 1 as PRODUTO=quantity/ESTOQUE_MOVIDO in ID order, showing what posting
    // recorded for each item.
    const QString itens = QStringLiteral("SELECT LIST(PRODUTO || '=' || CAST(QUANTIDADE AS INTEGER) || '/' "
                                         "|| CAST(ESTOQUE_MOVIDO AS INTEGER), "
                                         "' ') FROM (SELECT PRODUTO, QUANTIDADE, ESTOQUE_MOVIDO FROM "
                                         "COMPRAS_ITENS WHERE CODIGO = 1 ORDER BY ID)");
    // Purchase 2, with one item, gives the cases that move an item between purchases 1 and 2 a
    // second purchase to touch.
    Exec(QStringLiteral(
        "INSERT INTO COMPRAS (CODIGO, EMPRESA, NOTAFISCAL, FORNECEDOR) VALUES (2, 1, '4513', 5)"));
    Exec(QStringLiteral("INSERT INTO COMPRAS_ITENS (CODIGO, PRODUTO, QUANTIDADE) VALUES (2, 'PAR-4X40', 3)"));
    ASSERT_EQ(Mover("BAIXAR"), QString());
    const QString baixada = QStringLiteral("170.0000 320.0000 25.0000");
    ASSERT_EQ(Estoques(), baixada);
    const QString baixados = QStringLiteral("CF-6X100=50/50 PAR-4X40=20/20 TRENA-5M=25/25");
    ASSERT_EQ(Texto(itens), baixados);
    const QString estorno = QStringLiteral("Esta compra já foi baixada no estoque. Faça o estorno dela "
                                           "(\"Estornar\") antes de ");
    // Shared end of the message for the item cases; deleting the purchase has its own.
    const char* const itensDela = "incluir, mudar ou excluir itens dela.";
    const struct {
        const char* sql;
        const char* recusa;
    } casos[] = {
        {"UPDATE COMPRAS_ITENS SET QUANTIDADE = 27 WHERE CODIGO = 1 AND PRODUTO = 'PAR-4X40'", itensDela},
        {"UPDATE COMPRAS_ITENS SET ESTOQUE_MOVIDO = 0 WHERE CODIGO = 1", itensDela},
        {"DELETE FROM COMPRAS_ITENS WHERE CODIGO = 1 AND PRODUTO = 'TRENA-5M'", itensDela},
        {"INSERT INTO COMPRAS_ITENS (CODIGO, PRODUTO, QUANTIDADE) VALUES (1, 'PAR-4X40', 5)", itensDela},
        {"UPDATE COMPRAS_ITENS SET CODIGO = 1 WHERE CODIGO = 2", itensDela},
        {"UPDATE COMPRAS_ITENS SET CODIGO = 2 WHERE CODIGO = 1", itensDela},
        {"DELETE FROM COMPRAS WHERE CODIGO = 1", "excluí-la."},
    };
    // Each statement is refused with the reversal named, and the items and stock stay as posted.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        const QString erro = Erro(QString::fromLatin1(c.sql));
        EXPECT_TRUE(erro.contains(estorno + QString::fromUtf8(c.recusa))) << erro.toStdString();
        EXPECT_EQ(Texto(itens), baixados);
        EXPECT_EQ(Estoques(), baixada);
    }

    // Once reversed, stock is back, and the change 20 -> 27 and the deletion of TRENA-5M go
    // through. Posting again gives 300 + 27 = 327 for product 2 and 0 for product 4, and the next
    // reversal takes out exactly that.
    ASSERT_EQ(Mover("ESTORNAR"), QString());
    EXPECT_EQ(Estoques(), QStringLiteral("120.0000 300.0000 0.0000"));
    EXPECT_EQ(Erro(QStringLiteral("UPDATE COMPRAS_ITENS SET QUANTIDADE = 27 WHERE PRODUTO = 'PAR-4X40' AND "
                                  "CODIGO = 1")),
              QString());
    EXPECT_EQ(Erro(QStringLiteral("DELETE FROM COMPRAS_ITENS WHERE PRODUTO = 'TRENA-5M'")), QString());
    ASSERT_EQ(Mover("BAIXAR"), QString());
    EXPECT_EQ(Estoques(), QStringLiteral("170.0000 327.0000 0.0000"));
    ASSERT_EQ(Mover("ESTORNAR"), QString());
    EXPECT_EQ(Estoques(), QStringLiteral("120.0000 300.0000 0.0000"));
    // ESTOQUE_MOVIDO is back to 0 on both remaining items after the reversal.
    EXPECT_EQ(Texto(itens), QStringLiteral("CF-6X100=50/0 PAR-4X40=27/0"));
}

// A line with the supplier's code finds the product through CODIGO_FABRICANTE, in the purchase's company.
TEST_F(Compra, ItemComCodigoDoFornecedorAchaOProduto) {
    // mp-cf6100 is found through CODIGO_FABRICANTE as product 1 (120 + 50 = 170). Product 5,
    // company 2's product of the same reference, stays at 40.
    Exec(QStringLiteral("UPDATE COMPRAS_ITENS SET PRODUTO = 'mp-cf6100' WHERE PRODUTO = 'CF-6X100'"));
    EXPECT_EQ(Mover("BAIXAR"), QString());
    EXPECT_EQ(Estoque(1), QStringLiteral("170.0000"));
    EXPECT_EQ(Estoque(5), QStringLiteral("40.0000")); // the branch's product of the same reference
}

// Demo purchase 1's payable 4512/001 (supplier 5) and freight payable FRETE-4512 (carrier 6) are its own.
// A correction of its header by a plain UPDATE reaches them, each in the values corrected only, and a history
// the purchase wrote follows its number; purchase 50's freight payable of the same number, series and
// carrier, and a payable of no purchase with purchase 1's keys, stay as they were. A plain DELETE of the
// purchase takes its items and its own payables, no other; a payable naming a purchase that is not there is
// refused.
TEST_F(Compra, CorrecaoDaCompraChegaAsSuasFaturasEExcluirLevaSoElas) {
    // The freight payable's history carries the purchase number, so a change of number is expected
    // to rewrite it to 4513.
    Exec(QStringLiteral("UPDATE FIN_CTAPAGAR SET HISTORICO = 'FRETE/DESPESA (NOTA FISCAL DE COMPRA: 4512)' "
                        "WHERE DOCUMENTO = 'FRETE-4512'"));
    // Purchase 50 shares number 4512, series 1 and carrier 6, and has its own freight payable. The
    // payable 'SOLTA' has purchase 1's keys but no COMPRA. Both must stay unchanged.
    Exec(
        QStringLiteral("INSERT INTO COMPRAS (CODIGO, EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, TRANSPORTADORA) "
                       "VALUES (50, 1, '4512', '1', 4, 6)"));
    Exec(
        QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, COMPRA, ORIGEM, FORNECEDOR, NOTAFISCAL, SERIENF, "
                       "DOCUMENTO, VALOR, HISTORICO) VALUES (1, 50, 'FRETE', 6, '4512', '1', 'FRETE-50', 30, "
                       "'FRETE/DESPESA (NOTA FISCAL DE COMPRA: 4512)')"));
    Exec(QStringLiteral(
        "INSERT INTO FIN_CTAPAGAR (EMPRESA, ORIGEM, FORNECEDOR, NOTAFISCAL, SERIENF, DOCUMENTO, "
        "VALOR, HISTORICO) VALUES (1, 'COMPRA', 5, '4512', '1', 'SOLTA', 20, "
        "'(NOTA FISCAL DE COMPRA: 4512)')"));
    // Every payable, ordered by document, one per line as
    // DOCUMENTO=supplier|number|series|history.
    const auto faturas = [this] {
        QStringList linhas;
        for (const auto& l :
             Con()
                 .Query(QStringLiteral("SELECT DOCUMENTO || '=' || FORNECEDOR || '|' || NOTAFISCAL || '|' || "
                                       "SERIENF || '|' || HISTORICO FROM FIN_CTAPAGAR ORDER BY DOCUMENTO"))
                 .Linhas)
            linhas << l[0].toString();
        return linhas.join(u'\n');
    };
    const QString outras = QStringLiteral("FRETE-50=6|4512|1|FRETE/DESPESA (NOTA FISCAL DE COMPRA: 4512)\n"
                                          "SOLTA=5|4512|1|(NOTA FISCAL DE COMPRA: 4512)");
    // The corrections add up: the second case's rows keep 4513 from the first, and the third keeps
    // supplier 7 and series 2. 4512/001's history, 'COMPRA NF 4512', is not rewritten, while the
    // freight history follows the number.
    const struct {
        const char* correcao;
        const char* proprias;
    } casos[] = {
        {"NOTAFISCAL = '4513'", "4512/001=5|4513|1|COMPRA NF 4512\n"
                                "FRETE-4512=6|4513|1|FRETE/DESPESA (NOTA FISCAL DE COMPRA: 4513)\n"},
        {"FORNECEDOR = 7, SERIE = '2'", "4512/001=7|4513|2|COMPRA NF 4512\n"
                                        "FRETE-4512=6|4513|2|FRETE/DESPESA (NOTA FISCAL DE COMPRA: 4513)\n"},
        {"TRANSPORTADORA = 3", "4512/001=7|4513|2|COMPRA NF 4512\n"
                               "FRETE-4512=3|4513|2|FRETE/DESPESA (NOTA FISCAL DE COMPRA: 4513)\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.correcao);
        EXPECT_EQ(
            Erro(QStringLiteral("UPDATE COMPRAS SET %1 WHERE CODIGO = 1").arg(QLatin1String(c.correcao))),
            QString());
        EXPECT_EQ(faturas(), QString::fromUtf8(c.proprias) + outras);
    }

    // The delete takes the items and the two payables of purchase 1, and what is left is exactly
    // 'outras'.
    EXPECT_EQ(Erro(QStringLiteral("DELETE FROM COMPRAS WHERE CODIGO = 1")), QString());
    EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM COMPRAS_ITENS WHERE CODIGO = 1")), 0);
    EXPECT_EQ(faturas(), outras);
    // COMPRA = 1 now points to no purchase, and the foreign key refuses the insert.
    EXPECT_TRUE(Erro(QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, COMPRA, ORIGEM, FORNECEDOR, VALOR) "
                                    "VALUES (1, 1, 'COMPRA', 5, 10)"))
                    .contains(QStringLiteral("FK_FIN_CTAPAGAR_COMPRA")));
}

// While a payable of demo purchase 1 is paid, a correction of its supplier, carrier, number or series by a
// plain UPDATE is refused naming it, as the purchase screen names it (two by both, more than ten by the
// first ten and how many more), and changes nothing; what else the UPDATE writes goes through; a plain
// DELETE of the purchase is refused over the paid payable, the purchase kept whole.
TEST_F(Compra, CompraComFaturaPagaNaoMudaAsChavesNemEExcluida) {
    // Writes the full payment on the payable with that document and settles it, finding its code
    // by document inside the call.
    const auto pagar = [this](const QString& documento) {
        Exec(QStringLiteral("UPDATE FIN_CTAPAGAR SET VALOR_PAGO = VALOR, DATA_PAGTO = CURRENT_DATE WHERE "
                            "DOCUMENTO = '%1'")
                 .arg(documento));
        Exec(QStringLiteral("EXECUTE PROCEDURE SPCTAPAGAR_MOVTO((SELECT CODIGO FROM FIN_CTAPAGAR WHERE "
                            "DOCUMENTO = '%1'), 5, 'BAIXAR')")
                 .arg(documento));
    };
    // The purchase's keys and centre, its items, and the keys its payables carry.
    const QString compra = QStringLiteral(
        "SELECT FORNECEDOR || '|' || TRANSPORTADORA || '|' || NOTAFISCAL || '|' || SERIE || '|' || "
        "CENTROCUSTO || '|' || (SELECT COUNT(*) FROM COMPRAS_ITENS WHERE CODIGO = 1) || '|' || (SELECT "
        "LIST(NOTAFISCAL || '/' || SERIENF || '/' || FORNECEDOR) FROM FIN_CTAPAGAR WHERE COMPRA = 1) FROM "
        "COMPRAS WHERE CODIGO = 1");
    // Ending shared by every refusal; the start names the paid payables.
    const QString estorne = QStringLiteral(" (Financeiro > Pagar - Baixar, \"Estornar\") antes de mudar o "
                                           "fornecedor, a transportadora, o número ou a série da nota desta "
                                           "compra.");
    // The cases add up: the second also pays the freight, and the third adds ten paid payables,
    // P-01 to P-10. Twelve are then paid, and the message names ten and counts 2 more.
    const struct {
        std::function<void()> pagas;
        const char* recusa;
    } casos[] = {
        {[&] { pagar(QStringLiteral("4512/001")); },
         "A fatura 4512/001 desta compra está paga: estorne o pagamento dela"},
        {[&] { pagar(QStringLiteral("FRETE-4512")); },
         "As faturas FRETE-4512 e 4512/001 desta compra estão pagas: estorne os pagamentos delas"},
        {[&] {
             for (int i = 1; i <= 10; ++i)
                 Exec(QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, COMPRA, ORIGEM, FORNECEDOR, VALOR, "
                                     "VENCIMENTO, DOCUMENTO, QUITADO, VALOR_PAGO, DATA_PAGTO) VALUES (1, 1, "
                                     "'COMPRA', 5, 1, CURRENT_DATE + %1, 'P-%2', 'S', 1, CURRENT_DATE)")
                          .arg(i)
                          .arg(i, 2, 10, QLatin1Char('0')));
         },
         "As faturas P-01, P-02, P-03, P-04, P-05, P-06, P-07, P-08, P-09, P-10 e mais 2 desta compra estão "
         "pagas: estorne os pagamentos delas"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recusa);
        // Keys, cost centre, item count and payable keys, read after paying, to show that each
        // refused UPDATE leaves all of them.
        c.pagas();
        const QString pagas = Texto(compra);
        // The second correction also sets CENTROCUSTO. The statement is refused as a whole, so the
        // centre does not change either.
        for (const char* correcao : {"FORNECEDOR = 7", "TRANSPORTADORA = 3, CENTROCUSTO = 2",
                                     "NOTAFISCAL = '4513'", "SERIE = '2'"}) {
            const QString erro =
                Erro(QStringLiteral("UPDATE COMPRAS SET %1 WHERE CODIGO = 1").arg(QLatin1String(correcao)));
            EXPECT_TRUE(erro.contains(QString::fromUtf8(c.recusa) + estorne)) << erro.toStdString();
            EXPECT_EQ(Texto(compra), pagas);
        }
    }
    // CENTROCUSTO alone goes through while payables are paid.
    EXPECT_EQ(Erro(QStringLiteral("UPDATE COMPRAS SET CENTROCUSTO = 2 WHERE CODIGO = 1")), QString());
    EXPECT_EQ(Texto(QStringLiteral("SELECT CENTROCUSTO FROM COMPRAS WHERE CODIGO = 1")), QStringLiteral("2"));
    // The DELETE is refused, and 3 items and 12 payables remain: the 2 of the demo and the 10
    // added.
    const QString erro = Erro(QStringLiteral("DELETE FROM COMPRAS WHERE CODIGO = 1"));
    EXPECT_TRUE(erro.contains(QStringLiteral("está paga: estorne o pagamento dela (Financeiro > Pagar - "
                                             "Baixar, \"Estornar\") antes de excluí-la.")))
        << erro.toStdString();
    EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM COMPRAS_ITENS WHERE CODIGO = 1")), 3);
    EXPECT_EQ(Inteiro(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE COMPRA = 1")), 12);
}

TEST_F(BancoDemo, PedidoSomaSeusItens) {
    // 50 x 9.60 less 5% and 10 x 8.10: 480.00 - 24.00 + 81.00.
    const QString totais = QStringLiteral("SELECT VLR_PRODUTOS || ' ' || VLR_DESCONTO || ' ' || VLR_TOTAL || "
                                          "' ' || QTDE_TOTAL FROM PEDIDOS WHERE CODIGO = 1");
    // Quantity 60 is 50 + 10; the total is 561.00 - 24.00 = 537.00.
    EXPECT_EQ(Texto(totais), QStringLiteral("561.0000 24.0000 537.0000 60.0000"));
    // CF-6X100, the 8.10 item, becomes 3 with 10% off. SPPEDIDOS_CALCULA recomputes the totals for
    // company 1, order 1.
    Exec(QStringLiteral("UPDATE PEDIDOS_ITENS SET QTDE = 3, DESCONTO = 10 WHERE REFERENCIA = 'CF-6X100'"));
    Exec(QStringLiteral("EXECUTE PROCEDURE SPPEDIDOS_CALCULA(1, 1)"));
    // 3 x 8.10 = 24.30 with 2.43 off.
    EXPECT_EQ(
        Texto(QStringLiteral(
            "SELECT VLR_DESCONTO || ' ' || VLR_TOTAL FROM PEDIDOS_ITENS WHERE REFERENCIA = 'CF-6X100'")),
        QStringLiteral("2.4300 21.8700"));
    // 480.00 + 24.30 = 504.30; 24.00 + 2.43 = 26.43; 504.30 - 26.43 = 477.87; 50 + 3 = 53.
    EXPECT_EQ(Texto(totais), QStringLiteral("504.3000 26.4300 477.8700 53.0000"));
    // Another company's number changes nothing.
    Exec(QStringLiteral("UPDATE PEDIDOS_ITENS SET QTDE = 1"));
    // The call under company 2 changes neither the order nor the item totals, even though every
    // item now has QTDE 1.
    Exec(QStringLiteral("EXECUTE PROCEDURE SPPEDIDOS_CALCULA(2, 1)"));
    EXPECT_EQ(Texto(totais), QStringLiteral("504.3000 26.4300 477.8700 53.0000"));
    EXPECT_EQ(Numero(QStringLiteral("SELECT VLR_TOTAL FROM PEDIDOS_ITENS WHERE REFERENCIA = 'CF-6X100'")),
              QStringLiteral("21.8700"));
}

TEST_F(Venda, CalculoDaNotaSomaOsItensDaVendaAberta) {
    // Zeroed totals with freight 10 are recomputed from the items: products 64.50, quantity 5 (4 +
    // 1), invoice 64.50 + 10 = 74.50.
    Exec(QStringLiteral(
        "UPDATE VENDAS SET VALOR_PRODUTOS = 0, QTDE_PRODUTOS = 0, TOTAL_NF = 0, VLR_FRETE = 10 "
        "WHERE CODIGO = 1"));
    const QString totais = QStringLiteral(
        "SELECT VALOR_PRODUTOS || ' ' || QTDE_PRODUTOS || ' ' || TOTAL_NF FROM VENDAS WHERE CODIGO = 1");
    Exec(QStringLiteral("EXECUTE PROCEDURE SPNFE_CALCULA(1, 1, 'CALCULAR')"));
    EXPECT_EQ(Texto(totais), QStringLiteral("64.5000 5.0000 74.5000"));
    // A concluded sale keeps its totals.
    ASSERT_EQ(Processar("FECHAR"), QString());
    // After closing, freight 0 and a recalculation still leave 74.50, so a closed sale keeps its
    // totals.
    Exec(QStringLiteral("UPDATE VENDAS SET VLR_FRETE = 0 WHERE CODIGO = 1"));
    Exec(QStringLiteral("EXECUTE PROCEDURE SPNFE_CALCULA(1, 1, 'CALCULAR')"));
    EXPECT_EQ(Texto(totais), QStringLiteral("64.5000 5.0000 74.5000"));
}

} // namespace
