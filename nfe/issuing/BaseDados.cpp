#include "BaseDados.h"

TBaseDados::TBaseDados(Connection& conexao, QObject* parent)
    : TBaseDadosBase(parent), db_Parametros(&conexao), db_ctaReceber(&conexao), db_CtaPagar(&conexao) {
    setObjectName(QStringLiteral("BaseDados"));
    db_Parametros.SetSQL(QStringLiteral("SELECT * FROM CONFIG_PARAMETROS WHERE EMPRESA=:EMPRESA"));
    db_ctaReceber.SetSQL(
        QStringLiteral("SELECT * FROM FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND CODIGO=:CODIGO"));
    db_CtaPagar.SetSQL(
        QStringLiteral("SELECT * FROM FIN_CTAPAGAR WHERE EMPRESA=:EMPRESA AND CODIGO=:CODIGO"));
}

void TBaseDados::ReabrirParametros(int empresa) {
    db_Parametros.Close();
    db_Parametros.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
    db_Parametros.Open();
}

void TBaseDados::SetCertificados() {
    // The NF-e engine is configured here once the transmission layer exists.
}
