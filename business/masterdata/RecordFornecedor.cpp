/*
 * Loads a supplier from CAD_CLIENTES, by document or by code, into TFornecedorRecord. Both paths
 * go through Carregar, which clears the record and copies the first row the query returns.
 */
#include "RecordFornecedor.h"

#include "RegistroCliente.h"

#include "business/Rotinas.h"
#include "platform/core/Validador.h"
#include "platform/db/Dataset.h"

const QString& CondicaoTiposFornecedor() {
    static const QString condicao =
        QStringLiteral("TIPO in ('FORNECEDOR','OFICINA','TERCEIRIZADO','TRANSPORTADORA')");
    return condicao;
}

void TFornecedorRecord::Carregar(Dataset& q) {
    // Cleared before opening, so a miss leaves IDFornec at 0, which GetByCNPJ then tests.
    Limpar();
    q.Open();
    if (q.IsEmpty()) return;
    CopiarParte(q);
    IDFornec = q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
}

void TFornecedorRecord::GetByCNPJ(const QString& sCNPJ) {
    if (sCNPJ.isEmpty()) return;
    auto q = CriarQuery();
    // The IIF gives 0 to the supplier kinds, so they sort before other kinds, lowest CODIGO first.
    // Carregar reads only the first row.
    q->SetSQL(QStringLiteral(" SELECT * FROM CAD_CLIENTES WHERE ") + DocumentoParteSql() +
              QStringLiteral("=:DOCUMENTO ORDER BY IIF(") + CondicaoTiposFornecedor() +
              QStringLiteral(", 0, 1), CODIGO"));
    q->ParamByName(QStringLiteral("DOCUMENTO")).SetAsString(Validador::DocumentoLimpo(sCNPJ));
    Carregar(*q);
    // On a hit, the document shown is the typed one, reformatted, in place of the stored one.
    if (IDFornec > 0) CNPJCPF = Validador::FormatarCNPJouCPF(sCNPJ);
    LiberarQuery(q);
}

void TFornecedorRecord::GetByID(int aIDFornecedor) {
    if (aIDFornecedor == 0) return;
    auto q = CriarQuery();
    q->SetSQL(QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"));
    q->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(aIDFornecedor);
    Carregar(*q);
    LiberarQuery(q);
}
