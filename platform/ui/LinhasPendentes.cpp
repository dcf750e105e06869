#include "LinhasPendentes.h"

#include "LogExcecao.h"
#include "SaidaTela.h"

#include "dbcontroles/DelegadoGrade.h"
#include "dbcontroles/ModeloGrade.h"

#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QWidget>

namespace {

Dataset* DatasetDaGrade(const QAbstractItemView& grade) {
    if (auto* m = qobject_cast<const TModeloGrade*>(grade.model())) return m->GetDataset();
    if (auto* m = qobject_cast<const DatasetModel*>(grade.model())) return m->GetDataset();
    return nullptr;
}

bool Editando(const Dataset& ds) {
    return ds.Active() && (ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert);
}

} // namespace

bool GravarLinhasPendentes(QWidget* tela, const QList<Dataset*>& detalhes) {
    bool gravado = true;
    for (QAbstractItemView* grade : tela->findChildren<QAbstractItemView*>())
        if (Dataset* ds = DatasetDaGrade(*grade); ds && detalhes.contains(ds) && !GravarCelulaAberta(*grade))
            gravado = false;
    for (Dataset* ds : detalhes) {
        if (!gravado) break;
        if (!Editando(*ds)) continue;
        // A new row holding only its defaults is nothing typed.
        if (ds->State() == DatasetState::Insert && !ds->Modified())
            ds->Cancel();
        else
            gravado = Protegido([ds] { ds->Post(); });
    }
    if (gravado) return true;
    if (!SairSemGravar(tela)) return false;
    for (Dataset* ds : detalhes)
        if (Editando(*ds)) ds->Cancel();
    return true;
}

void GravarDetalhesAntesDoMestre(QWidget* tela, Dataset* mestre, const QList<Dataset*>& detalhes) {
    const QPointer<QWidget> dono(tela);
    const QList<QPointer<Dataset>> vigiados(detalhes.begin(), detalhes.end());
    const auto antes = [dono, vigiados](Dataset::Evento proprio) {
        return [dono, vigiados, proprio](Dataset& m) {
            QList<Dataset*> abertos;
            for (const QPointer<Dataset>& ds : vigiados)
                if (ds) abertos << ds;
            if (dono && !GravarLinhasPendentes(dono, abertos)) Abort();
            if (proprio) proprio(m);
        };
    };
    mestre->BeforeScroll = antes(mestre->BeforeScroll);
    mestre->BeforeInsert = antes(mestre->BeforeInsert);
    mestre->BeforePost = antes(mestre->BeforePost);
    // Rows typed under a master just deleted go with it: left pending, the next move would write them
    // under whichever master is current then.
    mestre->AfterDelete = [dono, vigiados, proprio = mestre->AfterDelete](Dataset& m) {
        if (dono)
            for (QAbstractItemView* grade : dono->findChildren<QAbstractItemView*>())
                if (Dataset* ds = DatasetDaGrade(*grade); ds && vigiados.contains(ds))
                    if (QWidget* editor = CelulaAberta(*grade)) DescartarCelula(editor);
        for (const QPointer<Dataset>& ds : vigiados)
            if (ds && Editando(*ds)) ds->Cancel();
        if (proprio) proprio(m);
    };
}
