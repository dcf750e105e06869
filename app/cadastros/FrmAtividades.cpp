/*
 * Configures the simple register for CAD_ATIVIDADES on the session connection and company, with
 * its bar title, listing statement and search over the same table.
 */
#include "FrmAtividades.h"

#include "app/Global.h"
#include "platform/db/Dataset.h"
#include "platform/ui/frames/FrmFrameBarra.h"

#include <QLabel>

TFrmAtividades::TFrmAtividades(QWidget* parent) : TFrmCrudSimples(parent, GConexao, EmpresaSessao) {
    setObjectName(QStringLiteral("FrmAtividades"));
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("Ramo de Atividade"));
    dbTabela->SetSQL(QStringLiteral("SELECT * FROM CAD_ATIVIDADES"));
    ConfigurarPesquisa(QStringLiteral("CAD_ATIVIDADES"));
}
