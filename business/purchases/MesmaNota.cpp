#include "MesmaNota.h"

#include "app/Global.h"
#include "business/masterdata/RegistroCliente.h"

#include "platform/core/Validador.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"

#include <QRegularExpression>

// One constant text. The number of each side, its blanks trimmed, loses its dots when it is digit groups and
// dots alone, then its leading zeros: the stored side is the expression of IX_COMPRAS_NOTA_NUMERO word for
// word, and a typed number that comes to nothing, or holds no digit ("S/N", "RECIBO"), matches no purchase.
// The series, trimmed, loses its leading zeros. The company and the supplier's code are compared as values
// (+0), so that the plan never takes their indexes, whose statistics may be of the day the database was made.
// The stored purchase's party is read from the register by code, one row, its document as DocumentoParteSql
// compares it; an issuer's document that is none (NULL) matches nothing.
const QString& CondicaoMesmaNota() {
    static const QString condicao =
        QStringLiteral(
            "(EMPRESA+0=:EMPRESA AND "
            "TRIM(LEADING '0' FROM IIF(TRIM(COALESCE(NOTAFISCAL, '')) SIMILAR TO '[0-9]+(.[0-9]+)*', "
            "REPLACE(TRIM(COALESCE(NOTAFISCAL, '')), '.', ''), TRIM(COALESCE(NOTAFISCAL, '')))) = "
            "IIF(CAST(:IDNOTA AS VARCHAR(15)) SIMILAR TO '%[0-9]%', "
            "NULLIF(TRIM(LEADING '0' FROM IIF(TRIM(COALESCE(CAST(:IDNOTA AS VARCHAR(15)), '')) SIMILAR TO "
            "'[0-9]+(.[0-9]+)*', REPLACE(TRIM(COALESCE(CAST(:IDNOTA AS VARCHAR(15)), '')), '.', ''), "
            "TRIM(COALESCE(CAST(:IDNOTA AS VARCHAR(15)), '')))), ''), NULL) AND "
            "TRIM(LEADING '0' FROM TRIM(COALESCE(SERIE, ''))) = "
            "TRIM(LEADING '0' FROM TRIM(COALESCE(CAST(:IDSERIE AS VARCHAR(5)), ''))) AND "
            "(FORNECEDOR+0=:IDFORNECEDOR OR "
            "(SELECT ") +
        DocumentoParteSql(QStringLiteral("P.CPF_CNPJ")) +
        QStringLiteral(" FROM CAD_CLIENTES P WHERE P.CODIGO=COMPRAS.FORNECEDOR) = "
                       "NULLIF(CAST(:DOCUMENTO_EMITENTE AS VARCHAR(14)), '')))");
    return condicao;
}

QString DocumentoEmitente(const QString& cpfCnpj) {
    static const QRegularExpression pontuacao(QStringLiteral("[./-]"));
    const QString documento = QString(cpfCnpj).remove(pontuacao).trimmed();
    return Validador::CNPJouCPFValido(documento) ? Validador::DocumentoLimpo(documento) : QString();
}

Params ParametrosMesmaNota(int fornecedor, const QString& nota, const QString& serie) {
    const QString documento =
        ConexaoSessao()
            .QueryValue(QStringLiteral("SELECT CPF_CNPJ FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"),
                        {{QStringLiteral("CODIGO"), fornecedor}})
            .toString();
    return {{QStringLiteral("IDFORNECEDOR"), fornecedor},
            {QStringLiteral("DOCUMENTO_EMITENTE"), DocumentoEmitente(documento)},
            {QStringLiteral("IDNOTA"), nota},
            {QStringLiteral("IDSERIE"), serie},
            {QStringLiteral("EMPRESA"), EmpresaSessao()}};
}

// The key a write wrote and deleted reads as repeated to an insert that waited for it, once that write
// commits: the insert is tried again, and finds it free (or another write under way, and waits again).
bool ReservarEmitente(const QString& emitente) {
    for (int vez = 0; vez < 5; ++vez) {
        try {
            ConexaoSessao().ExecSQL(
                QStringLiteral("INSERT INTO COMPRAS_XML_EMITENTES (EMITENTE) VALUES (:EMITENTE)"),
                {{QStringLiteral("EMITENTE"), emitente}});
            return true;
        } catch (const EConflitoBloqueio&) {
            return false;
        } catch (const EDatabaseError& e) {
            if (e.Classe() != ClasseErroBanco::Duplicidade) throw;
        }
    }
    return false;
}

void LiberarEmitente(const QString& emitente) {
    ConexaoSessao().ExecSQL(QStringLiteral("DELETE FROM COMPRAS_XML_EMITENTES WHERE EMITENTE=:EMITENTE"),
                            {{QStringLiteral("EMITENTE"), emitente}});
}
