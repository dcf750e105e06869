#pragma once

#include "platform/db/Dataset.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class Dataset;
class QToolButton;

// The button bar at the bottom of registration and movement screens, over the screen's main dataset
// (DataSource). A screen's own handler for a button calls the bar's handler of the same name and adds
// its checks before or after it; a refusing check ends in a silent abort, which stops the caller too.
class TFrmFrameBotoes : public QWidget {
    Q_OBJECT
public:
    // empresa gives the company stamped in an EMPRESA column on save.
    TFrmFrameBotoes(QWidget* parent, std::function<int()> empresa);

    // The dataset every operation works on; the screen sets it when it is created.
    void SetDataSource(Dataset* ds) { FDataSource = ds; }
    Dataset* DataSource() const { return FDataSource; }

    void SpbAdicionarClick();
    void SpbEditarClick();
    void SpbExcluirClick();
    void SpbSalvarClick();
    void SpbCancelarClick();
    void SpbSairClick();
    void SpbPrimeiroClick();
    void SpbAnteriorClick();
    void SpbProximoClick();
    void SpbUltimoClick();

    // Editing: Gravar and Cancelar enabled, the rest disabled.
    void AtivaEdicao();
    // Browsing: the reverse; a pending edit or insert of the dataset is cancelled.
    void DesativaEdicao();
    // Silent abort at the first required field whose text is empty.
    void ChecarCampos();
    void DataSourceDataChange() { AtivaEdicao(); }

    // Puts the screen's own handler on a button in place of the bar's; it runs inside the guard, and
    // usually calls the bar's handler of the same name before or after its own checks.
    void DefinirAcao(QToolButton* botao, std::function<void()> acao);

    QWidget* PanelBotoesBottom;
    QToolButton* SpbAdicionar;
    QToolButton* SpbEditar;
    QToolButton* SpbCancelar;
    QToolButton* SpbSalvar;
    QToolButton* SpbExcluir;
    QToolButton* SpbImprimir;
    QToolButton* SpbProcurar;
    QToolButton* SpbSair;
    QToolButton* SpbExtra;

private:
    Dataset& Aberto();
    bool Editando() const;
    void Navegar(void (*mover)(Dataset&));
    QPointer<Dataset> FDataSource;
    std::function<int()> FEmpresa;
};
