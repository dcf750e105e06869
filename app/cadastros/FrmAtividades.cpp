#include "FrmAtividades.h"

#include "app/frames/FrmFrameBarra.h"
#include "platform/db/Dataset.h"

#include <QLabel>

TFrmAtividades::TFrmAtividades(QWidget* parent) : TFrmCrudSimples(parent) {
    setObjectName(QStringLiteral("FrmAtividades"));
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("Ramo de Atividade"));
    dbTabela->SetSQL(QStringLiteral("SELECT * FROM CAD_ATIVIDADES"));
    ConfigurarPesquisa(QStringLiteral("CAD_ATIVIDADES"));
}
