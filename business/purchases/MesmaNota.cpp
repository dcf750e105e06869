#include "MesmaNota.h"

// One constant text. The number of each side, its blanks trimmed, loses its dots when it is digit groups and
// dots alone, then its leading zeros: the stored side is the expression of IX_COMPRAS_NOTA_NUMERO word for
// word, and a typed number that comes to nothing matches no purchase. The series, trimmed, loses its leading
// zeros. The company and the supplier's code are compared as values (+0), so that the plan never takes
// their indexes, whose statistics may be of the day the database was made. The issuer's documents, without
// their dots, slashes and hyphens, are read from the register by code, one row each.
const QString& CondicaoMesmaNota() {
    static const QString condicao = QStringLiteral(
        "(EMPRESA+0=:EMPRESA AND "
        "TRIM(LEADING '0' FROM IIF(TRIM(COALESCE(NOTAFISCAL, '')) SIMILAR TO '[0-9]+(.[0-9]+)*', "
        "REPLACE(TRIM(COALESCE(NOTAFISCAL, '')), '.', ''), TRIM(COALESCE(NOTAFISCAL, '')))) = "
        "NULLIF(TRIM(LEADING '0' FROM IIF(TRIM(COALESCE(CAST(:IDNOTA AS VARCHAR(15)), '')) SIMILAR TO "
        "'[0-9]+(.[0-9]+)*', REPLACE(TRIM(COALESCE(CAST(:IDNOTA AS VARCHAR(15)), '')), '.', ''), "
        "TRIM(COALESCE(CAST(:IDNOTA AS VARCHAR(15)), '')))), '') AND "
        "TRIM(LEADING '0' FROM TRIM(COALESCE(SERIE, ''))) = "
        "TRIM(LEADING '0' FROM TRIM(COALESCE(CAST(:IDSERIE AS VARCHAR(5)), ''))) AND "
        "(FORNECEDOR+0=:IDFORNECEDOR OR "
        "(SELECT NULLIF(TRIM(REPLACE(REPLACE(REPLACE(P.CPF_CNPJ, '.', ''), '/', ''), '-', '')), '') "
        "FROM CAD_CLIENTES P WHERE P.CODIGO=COMPRAS.FORNECEDOR) = "
        "(SELECT NULLIF(TRIM(REPLACE(REPLACE(REPLACE(F.CPF_CNPJ, '.', ''), '/', ''), '-', '')), '') "
        "FROM CAD_CLIENTES F WHERE F.CODIGO=:IDFORNECEDOR)))");
    return condicao;
}
