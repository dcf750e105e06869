#include "MesmaNota.h"

// One constant text: the number of each side, its blanks trimmed, loses its dots when it is digit groups
// and dots alone, then its leading zeros; the series, trimmed, its leading zeros. A typed number that comes
// to nothing matches no purchase.
const QString& CondicaoMesmaNota() {
    static const QString condicao = QStringLiteral(
        "(EMPRESA=:EMPRESA AND FORNECEDOR=:IDFORNECEDOR AND "
        "TRIM(LEADING '0' FROM IIF(TRIM(COALESCE(NOTAFISCAL, '')) SIMILAR TO '[0-9]+(.[0-9]+)*', "
        "REPLACE(TRIM(COALESCE(NOTAFISCAL, '')), '.', ''), TRIM(COALESCE(NOTAFISCAL, '')))) = "
        "NULLIF(TRIM(LEADING '0' FROM IIF(TRIM(COALESCE(CAST(:IDNOTA AS VARCHAR(15)), '')) SIMILAR TO "
        "'[0-9]+(.[0-9]+)*', REPLACE(TRIM(COALESCE(CAST(:IDNOTA AS VARCHAR(15)), '')), '.', ''), "
        "TRIM(COALESCE(CAST(:IDNOTA AS VARCHAR(15)), '')))), '') AND "
        "TRIM(LEADING '0' FROM TRIM(COALESCE(SERIE, ''))) = "
        "TRIM(LEADING '0' FROM TRIM(COALESCE(CAST(:IDSERIE AS VARCHAR(5)), ''))))");
    return condicao;
}
