#include "RegistroCliente.h"

#include "platform/db/Connection.h"

std::optional<TRegistroCliente> LerCliente(Connection& con, int codigo) {
    if (codigo <= 0) return std::nullopt;
    const ResultSet rs = con.Query(
        QStringLiteral(
            "SELECT CODIGO, CLASSIFICACAO, CONTRIBUINTEICMS, RG_IE, CPF_CNPJ, NOME, DDD_FONE, FONE, "
            "EMAIL, CEP, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, IDCIDADE, NOMECIDADE, UF FROM "
            "CAD_CLIENTES WHERE CODIGO=:CODIGO"),
        {{QStringLiteral("CODIGO"), codigo}});
    if (rs.Linhas.empty()) return std::nullopt;
    const auto& l = rs.Linhas.front();
    const auto t = [&l](std::size_t i) { return l[i].toString().trimmed(); };
    return TRegistroCliente{l[0].toInt(), t(1),  t(2),  t(3),  t(4),  t(5),  t(6),  t(7), t(8),
                            t(9),         t(10), t(11), t(12), t(13), t(14), t(15), t(16)};
}
