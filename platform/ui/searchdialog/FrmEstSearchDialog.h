#pragma once

#include "EstSearchDialogDefaults.h"
#include "EstSearchDialogResult.h"
#include "EstSearchWhere.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class Dataset;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The search window of a lookup edit: criteria lines (field, comparison, value, operator to the next
// line) become the WHERE text of the edit's search query; the rows are shown in a grid and the user
// picks one. It remembers the last criteria and the user's own presets in the program's settings.
// It runs no SQL of its own: it hands each statement with its values to the edit (OnSetSearchSQL,
// OnSetCountSQL), which loads it into the two datasets the dialog opens.
class TFrmEstSearchDialog : public QDialog {
    Q_OBJECT
public:
    using DefinirSQL = std::function<void(const QString& sql, const Params& valores)>;

    TFrmEstSearchDialog(const TEstSearchDialogSettings& config, const QString& chaveRegistro,
                        QWidget* parent = nullptr);
    ~TFrmEstSearchDialog() override;

    Dataset* SearchDataset = nullptr;
    Dataset* CountDataset = nullptr;
    DefinirSQL OnSetSearchSQL;
    DefinirSQL OnSetCountSQL;
    // Non-modal styles: the pick and the closing go back to the edit through these.
    std::function<void()> OnOk;
    std::function<void()> OnCancel;

    // Prepares the window before it is shown: lines, presets, the remembered search.
    void Inicializar();
    void Pesquisar();
    void Ok();
    void AdicionarLinha();
    void RemoverLinha();
    // Index into the preset list (screen's presets first, then the user's own).
    void EscolherPreset(int indice);
    // The user's own presets: the current criteria kept under a name and optional shortcut, or removed.
    void ArmazenarPreset(const QString& descricao, int atalho);
    void RemoverPreset(const QString& nome);
    void Personalizar();

    TEstSearchDialogResultRecord GetResultRecord() const;
    const QString& GetResultQuery() const { return FResultQuery; }
    QStringList GetResultList() const;
    QList<TEstSearchLine> Linhas() const;
    const TEstSearchPresetList& Presets() const { return FConfig.SearchPresetList; }
    // The settings taken over from the edit (help, events...).
    const TEstSearchDialogSettings& Configuracao() const { return FConfig; }

    struct TLinha {
        QWidget* pnlCriteriaLine;
        QComboBox* cbxField;
        QComboBox* cbxComparison;
        QLineEdit* edtValue;
        QComboBox* cbxOperator;
    };
    QList<TLinha> FLinhas;

    QLabel* lblTitulo;
    QPushButton* btnMore;
    QPushButton* btnLess;
    QPushButton* btnSearch;
    QComboBox* cbxPreset;
    QPushButton* btnCustomize;
    QTableView* grdResult;
    QLabel* stbInfo;
    QPushButton* btnOk;
    QPushButton* btnCancel;

protected:
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    const TEstSearchDialogField* CampoDaLinha(int k) const;
    void EscolherCampo(int k, int indiceNaLista);
    void MudarCampo(int k);
    void MudarComparacao(int k);
    // Fires OnInitControls for line k.
    void IniciarControles(int k);
    void AtualizarBotoes();
    void ListarPresets();
    void ConfigurarColunas();
    int LarguraColuna(const TEstSearchDialogField& c) const; // pixels, 0: the grid's own
    void MoverGrade(int passos);
    void SincronizarLinhaAtual();
    bool TeclaNoValor(int k, QKeyEvent* tecla);
    void Guardar();
    void Escolher(QComboBox* c, int dado);

    TEstSearchDialogSettings FConfig;
    QString FChave;
    QString FResultQuery;
    bool FInicializando = false;
    QWidget* FPainelLinhas;
    QList<QAction*> FAtalhos;
};
