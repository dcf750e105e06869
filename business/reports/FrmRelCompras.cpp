/*
 * Builds the purchases report screen: a period and a supplier code filter, read into
 * TFiltroCompras when the report is requested.
 */
#include "FrmRelCompras.h"

#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

TFrmRelCompras::TFrmRelCompras(QWidget* dono)
    : TFrmRelatorioFiltro(dono, QStringLiteral("Relatório de Compras"), QStringLiteral("FrmRelCompras")) {
    Periodo(QStringLiteral("Compras"), 30, 0);
    // Only the search is limited to FORNECEDOR, OFICINA and TRANSPORTADORA; the lookup by code is
    // not.
    Fornecedor = Codigo(
        QStringLiteral("Fornecedor"), QStringLiteral("Todos os Fornecedores"), QStringLiteral("Fornecedor"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"), QStringLiteral("NOME"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE %WHERE% AND (TIPO='FORNECEDOR' OR "
                       "TIPO='OFICINA' OR TIPO='TRANSPORTADORA')"),
        QString());
    // A zero timer defers the focus until the event loop runs, after construction; with MskDataIni
    // as context, the call is dropped if that field is destroyed first.
    QTimer::singleShot(0, MskDataIni, [this] { MskDataIni->setFocus(); });
}

TFiltroCompras TFrmRelCompras::Filtro() const {
    return {DataIni(), DataFim(), Fornecedor.Codigo()};
}

std::unique_ptr<TRelatorioListagem> TFrmRelCompras::CriarRelatorio() {
    return CriarRelatorioCompras(Filtro());
}
