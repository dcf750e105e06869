#include "BancoDemo.h"

namespace {

// Documents keep their parties and products: a delete of one that a sale, order, purchase, receivable,
// payable or commission names is refused with what holds it, whichever statement deletes it; one no
// document names is deleted. On the demo, customer 2 also gets a third receivable and a second commission.
TEST_F(BancoDemo, CadastroUsadoPorDocumentosNaoEExcluido) {
    Exec(QStringLiteral(
        "INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, VENDEDOR, DATA, VENCIMENTO, VALOR, DOCUMENTO) "
        "VALUES (2, 2, 0, CURRENT_DATE, CURRENT_DATE + 30, 99, 'F2-99/001')"));
    Exec(QStringLiteral(
        "INSERT INTO FIN_COMISSOES (EMPRESA, VENDEDOR, CLIENTE, DOCUMENTO, DATA, VENCIMENTO, VALOR) "
        "VALUES (1, 1, 2, '951', CURRENT_DATE, CURRENT_DATE, 5)"));
    const struct {
        const char *tabela, *caso;
        int codigo;
        const char* recusa; // nullptr: deleted
    } casos[] = {
        {"CAD_CLIENTES", "cliente com pedido, títulos e comissões", 2,
         "Este cliente não pode ser excluído: é usado por 1 pedido, 3 contas a receber e 2 comissões."},
        {"CAD_CLIENTES", "cliente de uma venda", 3,
         "Este cliente não pode ser excluído: é usado por 1 venda e 2 contas a receber."},
        {"CAD_CLIENTES", "fornecedor", 5,
         "Este fornecedor não pode ser excluído: é usado por 1 compra e 1 conta a pagar."},
        {"CAD_CLIENTES", "transportadora", 6,
         "Esta transportadora não pode ser excluída: é usada por 1 pedido, 1 compra e 1 conta a pagar."},
        {"CAD_CLIENTES", "vendedor", 1,
         "Este colaborador não pode ser excluído: é usado por 1 venda, 1 pedido, 3 contas a receber e 2 "
         "comissões."},
        {"CAD_PRODUTOS", "produto vendido, pedido e comprado", 1,
         "Este produto não pode ser excluído: é usado por 1 venda, 1 pedido e 1 compra."},
        {"CAD_PRODUTOS", "produto de um item de venda", 3,
         "Este produto não pode ser excluído: é usado por 1 venda."},
        {"CAD_PRODUTOS", "produto pedido e comprado pela referência", 2,
         "Este produto não pode ser excluído: é usado por 1 pedido e 1 compra."},
        {"CAD_CLIENTES", "cliente sem documentos", 4, nullptr},
        // The branch's product of the same reference as one company 1 sold.
        {"CAD_PRODUTOS", "produto de outra empresa sem documentos", 6, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString tabela = QString::fromLatin1(c.tabela);
        const QString erro =
            Erro(QStringLiteral("DELETE FROM %1 WHERE CODIGO = %2").arg(tabela).arg(c.codigo));
        EXPECT_EQ(
            Inteiro(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODIGO = %2").arg(tabela).arg(c.codigo)),
            c.recusa ? 1 : 0);
        if (c.recusa)
            EXPECT_TRUE(erro.contains(QString::fromUtf8(c.recusa))) << erro.toStdString();
        else
            EXPECT_EQ(erro, QString());
    }
}

} // namespace
