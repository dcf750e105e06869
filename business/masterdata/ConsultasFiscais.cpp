/*
 * Answers fiscal look-ups: the default sale CFOP from the parameters, whether a state is the
 * issuer's, and CFOP and NCM columns. The columns are read through TextoColunaRegistro on the
 * session connection.
 */
#include "ConsultasFiscais.h"

#include "ColunaRegistro.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "platform/db/Connection.h"

namespace {

QString ColunaCFOP(int cfop, const QString& campo) {
    return TextoColunaRegistro(ConexaoSessao(), QStringLiteral("SELECT * FROM CAD_CFOP WHERE CODIGO=:NCFOP"),
                               {{QStringLiteral("NCFOP"), cfop}}, campo);
}

} // namespace

int CFOPVendaParametros(bool dentroEstado) {
    if (!GParametros) return 0;
    return dentroEstado ? GParametros->CFOP.VendaUFInterno : GParametros->CFOP.VendaUFExterno;
}

bool MesmoEstadoEmitente(const QString& uf) {
    // Without parameters the issuer's state is empty, so only a blank or all-space uf matches.
    const QString emitente = GParametros ? GParametros->Empresa.UF : QString();
    return uf.trimmed().compare(emitente.trimmed(), Qt::CaseInsensitive) == 0;
}

QString DescricaoCFOP(int cfop) {
    // The description is upper-cased and cut to 60 characters. It is empty when the CFOP is not
    // registered.
    return ColunaCFOP(cfop, QStringLiteral("DESCRICAO")).toUpper().left(60);
}

QString DetalheCFOP(int cfop) {
    return ColunaCFOP(cfop, QStringLiteral("DETALHE")).toUpper();
}

QString BuscarCESTNCM(const QString& ncm) {
    return TextoColunaRegistro(ConexaoSessao(), QStringLiteral("SELECT CEST FROM CAD_NCM WHERE CODIGO=:CNSM"),
                               {{QStringLiteral("CNSM"), ncm}}, QStringLiteral("CEST"))
        .toUpper();
}
