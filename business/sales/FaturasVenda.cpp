/*
 * Database side of a sale's instalments and of a customer's last-sale record. One routine fills a
 * caller's dataset with the sale's rows from VIEW_FATURAS, one deletes its receivables, and one
 * stamps the customer with a latest order or invoice date. None keeps state; the last two run on
 * the session connection and the session company.
 */
#include "FaturasVenda.h"

#include "app/Global.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"

#include <stdexcept>

void AbrirFaturasVenda(Dataset& query, int empresa, int venda) {
    // Closed first so the same dataset can be reused across calls with new SQL and parameters.
    query.Close();
    query.SetSQL(QStringLiteral("SELECT * FROM VIEW_FATURAS WHERE EMPRESA=:EMPRESA AND IDVENDA=:IDVENDA "
                                "ORDER BY DATA, VENCIMENTO, DOCUMENTO"));
    query.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
    query.ParamByName(QStringLiteral("IDVENDA")).SetAsInteger(venda);
    query.Open();
}

void ExcluirFaturasVenda(int venda) {
    // Codes of 0 and below stand for no saved sale, so nothing is sent to the database.
    if (venda < 1) return;
    ConexaoSessao().ExecSQL(
        QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND IDVENDA=:IDVENDA AND "
                       "FN_RECEBER_RETIDO(CODIGO) IS NULL"),
        {{QStringLiteral("EMPRESA"), EmpresaSessao()}, {QStringLiteral("IDVENDA"), venda}});
}

void AtualizarUltimaVendaCliente(int cliente, const QString& origem) {
    QString ultima;
    if (origem == QStringLiteral("PEDIDO"))
        ultima = QStringLiteral(
            "(SELECT MAX(PEDIDOS.DATA) AS DATA FROM PEDIDOS WHERE PEDIDOS.EMPRESA=:NEMPRESA AND "
            "PEDIDOS.CLIENTE=:NCLIENTE)");
    else if (origem == QStringLiteral("NFE"))
        ultima = QStringLiteral(
            "(SELECT MAX(VENDAS.EMISSAO) AS EMISSAO FROM VENDAS WHERE VENDAS.EMPRESA=:NEMPRESA AND "
            "VENDAS.CLIENTE=:NCLIENTE)");
    else
        throw std::invalid_argument("Origem de venda desconhecida: " + origem.toStdString());
    // Only one of the two fixed subqueries above is spliced into the text; company, customer and
    // origin go as parameters. MAX over no rows gives null, so a customer without orders or
    // invoices in the session company gets a null date.
    ConexaoSessao().ExecSQL(QStringLiteral("UPDATE CAD_CLIENTES SET ULTIMAVENDA_DATA=") + ultima +
                                QStringLiteral(", ULTIMAVENDA_ORIGEM=:SORIGEM WHERE CODIGO=:NCLIENTE"),
                            {{QStringLiteral("NEMPRESA"), EmpresaSessao()},
                             {QStringLiteral("NCLIENTE"), cliente},
                             {QStringLiteral("SORIGEM"), origem.toUpper()}});
}
