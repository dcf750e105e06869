#include "BaseDados.h"

#include "business/finance/TituloFinanceiro.h"

TBaseDados::TBaseDados(Connection& conexao, QObject* parent)
    : TBaseDadosBase(parent), db_Parametros(&conexao), db_ctaReceber(&conexao), db_CtaPagar(&conexao) {
    setObjectName(QStringLiteral("BaseDados"));
    db_Parametros.SetSQL(QStringLiteral("SELECT * FROM CONFIG_PARAMETROS WHERE EMPRESA=:EMPRESA"));
    // The finance registers' rules: the session's company, a new title's defaults, a payable's supplier.
    PrepararTitulo(db_ctaReceber, TituloReceber);
    PrepararTitulo(db_CtaPagar, TituloPagar);
}

void TBaseDados::ReabrirParametros(int empresa) {
    db_Parametros.Close();
    db_Parametros.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
    db_Parametros.Open();
}

void TBaseDados::SetCertificados() {
    // The NF-e engine is configured here once the transmission layer exists.
}
