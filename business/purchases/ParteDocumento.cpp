/*
 * Finds a register party's code from its document through TFornecedorRecord::GetByCNPJ.
 */
#include "ParteDocumento.h"

#include "business/masterdata/RecordFornecedor.h"

int CodigoParteDocumento(const QString& documento) {
    TFornecedorRecord achado;
    achado.GetByCNPJ(documento);
    return achado.IDFornec;
}
