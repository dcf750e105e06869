/*
 * Reads the few product fields an invoice line needs in one query, matching the company's products
 * by the text as a reference or, when the text reads as an integer, by that number as a product
 * code, and returns the first row once the reference matches are sorted ahead of the code matches.
 */
#include "RegistroProdutoNFe.h"

#include "platform/db/Connection.h"

std::optional<TRegistroProdutoNFe> LerProdutoNFe(Connection& con, int empresa, const QString& referencia) {
    bool numero = false;
    // Only the code lookup trims the text: " 12 " binds code 12, but it is compared as a reference
    // with its spaces kept; a text that is not an integer binds -1 for CODIGO.
    const int codigo = referencia.trimmed().toInt(&numero);
    // The row of the reference comes first; the row of the code only stands in for a missing one.
    const ResultSet rs = con.Query(
        QStringLiteral(
            "SELECT CODIGO, FORNECEDOR, IDCSTORIGEM, IDCSTICMS, IDCSOSNICMS, INDESCALA, CODIGO_BARRA, "
            "CASE WHEN REFERENCIA=:REFERENCIA THEN 0 ELSE 1 END AS ORDEM FROM CAD_PRODUTOS WHERE "
            "EMPRESA=:EMPRESA AND (REFERENCIA=:REFERENCIA OR CODIGO=:CODIGO) ORDER BY 8"),
        {{QStringLiteral("EMPRESA"), empresa},
         {QStringLiteral("REFERENCIA"), referencia},
         {QStringLiteral("CODIGO"), numero ? codigo : -1}});
    if (rs.Linhas.empty()) return std::nullopt;
    // When both kinds of match exist, ORDEM 0 puts the reference row ahead of the code row.
    const auto& l = rs.Linhas.front();
    const auto t = [&l](std::size_t i) { return l[i].toString().trimmed(); };
    return TRegistroProdutoNFe{l[0].toInt(), l[1].toInt(), t(2), t(3), t(4), t(5), t(6)};
}
