#include "ColunaRegistro.h"

#include "platform/core/Currency.h"
#include "platform/db/Dataset.h"

QString TextoColunaRegistro(Connection& conexao, const QString& sql, const Params& parametros,
                            const QString& campo) {
    Dataset q(&conexao);
    q.SetSQL(sql);
    for (int i = 0; i < parametros.Count(); ++i)
        q.ParamByName(parametros.Items(i).Name()).SetValue(parametros.Items(i).Value());
    q.Open();
    if (q.IsEmpty()) return {};
    const Field& f = q.FieldByName(campo);
    if (f.IsNull()) return {};
    const QVariant v = f.Value();
    // Exact numerics travel as Currency, which QVariant cannot turn into text on its own.
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().ToString(4);
    return v.toString();
}
