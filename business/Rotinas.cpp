/*
 * Shared helpers for the business screens: creating, opening and freeing helper queries; naming
 * documents in a message; and locking rows while returning a lock conflict instead of throwing it.
 */
#include "Rotinas.h"

#include "app/Global.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Dataset.h"

std::unique_ptr<Dataset> CriarQuery(bool semConexao) {
    auto query = std::make_unique<Dataset>(semConexao ? nullptr : GConexao);
    // No grid or edit ever shows a helper query; its change signals would only cost time.
    query->blockSignals(true);
    return query;
}

std::unique_ptr<Dataset> AbrirQuery(const QString& sql, const Params& parametros) {
    auto query = CriarQuery();
    query->SetSQL(sql);
    for (int i = 0; i < parametros.Count(); ++i)
        query->ParamByName(parametros.Items(i).Name()).SetValue(parametros.Items(i).Value());
    query->Open();
    return query;
}

void LiberarQuery(std::unique_ptr<Dataset>& query) {
    if (!query) return;
    query->Close();
    query.reset();
}

QString NomearDocumentos(QStringList documentos, const QString& um, const QString& varios) {
    // With "10" and "11" the result is varios with "10 e 11". With three documents it is "10, 11 e
    // 12".
    if (documentos.size() == 1) return um.arg(documentos[0]);
    const QString ultimo = documentos.takeLast();
    return varios.arg(documentos.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo);
}

// Only EConflitoBloqueio is caught and handed back. Any other database error still throws out of
// the call.
std::exception_ptr TravarLinhas(Connection& conexao, const QString& tabela, const QString& condicao,
                                const Params& parametros) {
    try {
        // The SELECT ... WITH LOCK result is discarded; the statement is run only for the locks it
        // takes.
        conexao.Query(QStringLiteral("SELECT 1 FROM ") + tabela + QStringLiteral(" WHERE ") + condicao +
                          QStringLiteral(" WITH LOCK"),
                      parametros);
    } catch (const EConflitoBloqueio&) {
        return std::current_exception();
    }
    return nullptr;
}
