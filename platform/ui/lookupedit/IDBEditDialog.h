#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/searchdialog/EstSearchDialogDefaults.h"
#include "platform/ui/searchdialog/EstSearchDialogResult.h"

#include <QKeySequence>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class Connection;
class Dataset;
class QLineEdit;
class QToolButton;
class TFrmEstSearchDialog;

// The code field screens use to pick a related record: a typed code is looked up at once and the
// record's name shown in a companion edit; F8 or the button opens the search dialog, whose picked row
// gives the code back. Configured by the screen through the public settings below (the dialog's own
// settings come from TEstSearchDialogSettings).
class TIDBEditDialog : public QWidget, public TEstSearchDialogSettings {
    Q_OBJECT
public:
    explicit TIDBEditDialog(QWidget* parent = nullptr);
    ~TIDBEditDialog() override;

    // Typed-code look-up: SQLdbSQL has one parameter, SQLdbCampoParametro; the row's SQLdbCampoRetorno
    // goes to SQLdbFocusControl, or SQLdbRetornoVazio (trimmed) when there is none.
    bool SQLdbFazBusca = false;
    QString SQLdbSQL;
    QString SQLdbCampoParametro;
    Params SQLdbParametros; // other values SQLdbSQL binds (the session's :EMPRESA)
    // A value the look-up and both queries of the dialog bind under that name.
    void DefinirParametro(const QString& nome, const QVariant& valor) {
        SQLdbParametros.ParamByName(nome).SetValue(valor);
        SearchParams.ParamByName(nome).SetValue(valor);
    }
    QString SQLdbCampoRetorno;
    QPointer<QLineEdit> SQLdbFocusControl;
    QString SQLdbRetornoVazio = QStringLiteral(" *** ");
    int SQLdbMaxLenght = 10;
    Connection* ConnectionDialog = nullptr;

    QString ButtonClickForm; // kept with the settings; the button opens no form of its own
    bool ButtonSearchDialog = true;
    bool ButtonKeyActive = true;
    QKeySequence ButtonKeyClickBtn = QKeySequence(Qt::Key_F8);
    std::function<void()> OnClickBtn;
    std::function<void()> OnSelect; // a row taken from a non-modal dialog
    std::function<void()> OnClose;
    // Installed as the filter of the search query while the dialog runs: the rows it refuses are not
    // listed (the dialog's own criteria go to the database first).
    std::function<bool(Dataset&)> OnFilterRecord;
    // Around the opening of the dialog's two queries, with the statement about to run (or that ran).
    std::function<void(TIDBEditDialog&, const QString&sql)> OnBeforeExecuteSearchQuery,
        OnBeforeExecuteCountQuery;
    std::function<void(TIDBEditDialog&, const QString&sql, Dataset&)> OnAfterExecuteSearchQuery,
        OnAfterExecuteCountQuery;

    // Connection of the dialog's search and count queries.
    Connection* GetConnection() const { return FConnection; }
    void SetConnection(Connection* c);

    // Optional binding: the picked code goes into this field of the dataset's record.
    void SetDataBinding(Dataset* dataSource, const QString& dataField);
    Dataset* DataSource() const { return FDataSource; }
    const QString& DataField() const { return FDataField; }

    QString Text() const;
    void SetText(const QString& texto);
    QLineEdit* Editor() const { return FEditor; }
    QToolButton* Botao() const { return FBotao; }

    // Copies every setting of another edit onto this one: look-up, button, dialog settings with both
    // collections, events and the connections (not the binding, the text or the last result).
    void Assign(const TIDBEditDialog& origem);

    // Opens the search dialog; true when a row was picked in a modal one.
    bool Execute();
    // The search dialog bound to this edit's queries, prepared but not shown (Execute shows it).
    TFrmEstSearchDialog* CriarDialogo();
    void Close();
    // The button (or the key): search, then the picked code into the field or the text.
    void ButtonClick();
    // The key under which the dialog keeps the last search and the user's presets.
    QString FullRegistryPath() const;
    void SetDefaults(const TEstSearchDialogDefaults& defaults,
                     const TEstSearchDialogDefaultSet& quais = TEstSearchDialogDefaultSet().set());

    const TEstSearchDialogResultRecord& ResultRecord() const { return FResultado; }
    const QString& ResultQuery() const { return FResultQuery; }
    QString ResultFieldAsString(const QString& nome) const { return FResultado.AsString(nome); }
    QString ResultFieldAsString(const QString& nome, const QString& padrao) const {
        return FResultado.AsString(nome, padrao);
    }
    qint64 ResultFieldAsInteger(const QString& nome) const { return FResultado.AsInteger(nome); }
    qint64 ResultFieldAsInteger(const QString& nome, qint64 padrao) const {
        return FResultado.AsInteger(nome, padrao);
    }
    double ResultFieldAsFloat(const QString& nome) const { return FResultado.AsFloat(nome); }
    double ResultFieldAsFloat(const QString& nome, double padrao) const {
        return FResultado.AsFloat(nome, padrao);
    }
    QDateTime ResultFieldAsDateTime(const QString& nome) const { return FResultado.AsDateTime(nome); }
    QDateTime ResultFieldAsDateTime(const QString& nome, const QDateTime& padrao) const {
        return FResultado.AsDateTime(nome, padrao);
    }
    bool ResultFieldExists(const QString& nome) const { return FResultado.Exists(nome); }
    bool ResultFieldIsNull(const QString& nome) const { return FResultado.IsNull(nome); }

    Dataset& SearchQueryDataset() const { return *FBusca; }
    Dataset& CountQueryDataset() const { return *FContagem; }
    TFrmEstSearchDialog* DialogoAberto() const { return FDialogo; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void BuscarCodigo();
    void MostrarRetorno(const QString& texto);
    void DialogoFechado();
    void AtualizarDoCampo();

    QLineEdit* FEditor;
    QToolButton* FBotao;
    Connection* FConnection = nullptr;
    std::unique_ptr<Dataset> FConsulta; // the typed-code look-up
    std::unique_ptr<Dataset> FBusca;
    std::unique_ptr<Dataset> FContagem;
    QPointer<Dataset> FDataSource;
    QString FDataField;
    TEstSearchDialogResultRecord FResultado;
    QString FResultQuery;
    QPointer<TFrmEstSearchDialog> FDialogo;
};
