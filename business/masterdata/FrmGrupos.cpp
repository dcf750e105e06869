/*
 * Serves both product groups and subgroups with one simple CRUD screen chosen by table name:
 * CAD_GRUPO gives the group screen, and any other table gives the subgroup one, with the matching
 * product column handed to the delete check. The description is edited in the name edit, and the
 * grid shows code, description and the active flag.
 */
#include "FrmGrupos.h"

#include "CadastroProduto.h"

#include "app/Global.h"
#include "platform/db/Dataset.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QLabel>

TFrmGrupos::TFrmGrupos(QWidget* parent, const QString& tabela, const QString& titulo)
    : TFrmCrudSimples(parent, GConexao, EmpresaSessao) {
    setObjectName(QStringLiteral("Frm") + (tabela == QLatin1String("CAD_GRUPO")
                                               ? QStringLiteral("Grupos")
                                               : QStringLiteral("SubGrupos")));
    FrmFrameBarra1->LblBarraTitulo->setText(titulo);
    dbTabela->SetSQL(QStringLiteral("SELECT * FROM ") + tabela);
    dbEditPesquisar->SearchQuery =
        QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral("\r\nWHERE\r\n%WHERE%");
    EditNome->SetCampo(dbTabela, QStringLiteral("DESCRICAO"));
    const QString coluna =
        tabela == QLatin1String("CAD_GRUPO") ? QStringLiteral("GRUPO") : QStringLiteral("SUBGRUPO");
    // coluna is captured by value because the handler runs after the constructor has returned;
    // before each delete it passes the record's code and that product column to
    // CadastroProduto::ConferirExclusaoGrupo.
    dbTabela->BeforeDelete = [coluna](Dataset& ds) {
        CadastroProduto::ConferirExclusaoGrupo(coluna, ds.FieldByName(QStringLiteral("CODIGO")).AsInteger());
    };
    lblNome->setText(QStringLiteral("Descrição:"));
    FColunasGrade = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                     {QStringLiteral("STATUS"), QStringLiteral("Ativado"), false, QStringLiteral("S"),
                      QStringLiteral("N")}};
}
