/*
 * Finds which of the given receivable codes of the session company the database function
 * FN_RECEBER_RETIDO marks as held, and returns them sorted by due date and then document. Each
 * code is read with its own query on the given connection. DescreverTituloRetido turns one result
 * into a line of text for a message.
 */
#include "TituloRetido.h"

#include "app/Global.h"
#include "platform/db/Connection.h"

#include <algorithm>

QVector<TTituloRetido> TitulosRetidos(Connection& conexao, const QList<int>& titulos) {
    QVector<TTituloRetido> retidos;
    // Each code is queried on its own. A code of another company, or one that is not held, returns
    // no row and is left out. A code listed twice is queried twice and appears twice.
    for (const int titulo : titulos) {
        const Params p{{QStringLiteral("TITULO"), titulo}, {QStringLiteral("EMPRESA"), EmpresaSessao()}};
        const ResultSet r = conexao.Query(
            QStringLiteral("SELECT R.DOCUMENTO, R.VENCIMENTO, COALESCE(B.BANCONOME, ''), "
                           "FN_RECEBER_RETIDO(R.CODIGO), R.VALOR, R.NOSSONUMERO FROM FIN_CTARECEBER R "
                           "LEFT JOIN FIN_REMESSA M ON M.CODIGO = R.REMESSA "
                           "LEFT JOIN FIN_CONTA_CORRENTE_BOLETO B ON B.CODIGO = COALESCE(R.CONTA_BOLETO, "
                           "M.CONFIGURACAO) WHERE R.CODIGO=:TITULO AND R.EMPRESA=:EMPRESA AND "
                           "FN_RECEBER_RETIDO(R.CODIGO) IS NOT NULL"),
            p);
        // The columns follow the SELECT order: document, due date, bank name, reason, value and
        // nosso número. The bank name is empty when neither the boleto account nor the
        // remittance's configuration leads to a bank.
        for (const auto& l : r.Linhas)
            retidos.append({titulo, l[0].toString().trimmed(), l[1].toDate(), l[2].toString().trimmed(),
                            l[3].toString().trimmed(), l[4].value<Currency>(), l[5].toString().trimmed()});
    }
    // Pairs compare the due date first and use the document text only to break ties, so two titles
    // due the same day sort as "2/001" before "2/002".
    std::sort(retidos.begin(), retidos.end(), [](const TTituloRetido& a, const TTituloRetido& b) {
        return std::pair(a.Vencimento, a.Documento) < std::pair(b.Vencimento, b.Documento);
    });
    return retidos;
}

QVector<TTituloRetido> TitulosRetidos(const QList<int>& titulos) {
    return TitulosRetidos(ConexaoSessao(), titulos);
}

// The bank part is left out when Banco is empty, which gives "Documento X, vencimento 10/06/2024:
// motivo".
QString DescreverTituloRetido(const TTituloRetido& titulo) {
    return QStringLiteral("Documento %1, vencimento %2%3: %4")
        .arg(titulo.Documento, titulo.Vencimento.toString(QStringLiteral("dd/MM/yyyy")),
             titulo.Banco.isEmpty() ? QString() : QStringLiteral(", banco ") + titulo.Banco, titulo.Motivo);
}
