/*
 * Implements the lookup code edit as a line edit with a button, every user-driven handler wrapped
 * in Protegido. Each text change runs a look-up through FConsulta whose answer goes to
 * SQLdbFocusControl, and an optional dataset binding mirrors the field into the editor and typed
 * text back into it. The button or key opens a TFrmEstSearchDialog built by CriarDialogo over
 * FBusca and FContagem: modal, with the result read after exec, or non-modal, with the result
 * coming through OnOk and cleanup through OnCancel.
 */
#include "IDBEditDialog.h"

#include "platform/core/Texto.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

// FConsulta takes ConnectionDialog on every look-up; FBusca and FContagem take the connection
// given to SetConnection.
TIDBEditDialog::TIDBEditDialog(QWidget* parent)
    : QWidget(parent), FConsulta(std::make_unique<Dataset>()), FBusca(std::make_unique<Dataset>()),
      FContagem(std::make_unique<Dataset>()) {
    // A search with no criteria over a large table shows its first rows at once; the grid fetches the
    // rest as the user scrolls.
    FBusca->PacketRecords = 50;
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    FEditor = new QLineEdit(this);
    FEditor->setObjectName(QStringLiteral("Editor"));
    FBotao = new QToolButton(this);
    FBotao->setObjectName(QStringLiteral("Botao"));
    FBotao->setText(QStringLiteral("..."));
    FBotao->setFocusPolicy(Qt::NoFocus);
    l->addWidget(FEditor, 1);
    l->addWidget(FBotao);
    setFocusProxy(FEditor);
    FEditor->installEventFilter(this);
    connect(FBotao, &QToolButton::clicked, this, [this] { Protegido([this] { ButtonClick(); }); });
    // textChanged also fires on setText, so the look-up follows the bound field when the record
    // changes; textEdited below fires only for the user's typing.
    connect(FEditor, &QLineEdit::textChanged, this, [this] { Protegido([this] { BuscarCodigo(); }); });
    // What the user types goes into the bound field while its record is being edited.
    connect(FEditor, &QLineEdit::textEdited, this, [this](const QString& t) {
        Protegido([this, t] {
            // Outside edit or insert the typed text stays only in the editor; nothing here puts
            // the record into edit mode.
            if (FDataSource &&
                (FDataSource->State() == DatasetState::Edit || FDataSource->State() == DatasetState::Insert))
                FDataSource->FieldByName(FDataField).SetAsString(t);
        });
    });
}

TIDBEditDialog::~TIDBEditDialog() {
    Close();
}

void TIDBEditDialog::SetConnection(Connection* c) {
    FConnection = c;
    FBusca->SetConnection(c);
    FContagem->SetConnection(c);
}

void TIDBEditDialog::SetDataBinding(Dataset* dataSource, const QString& dataField) {
    if (FDataSource) disconnect(FDataSource, nullptr, this, nullptr);
    FDataSource = dataSource;
    FDataField = dataField;
    if (!dataSource) return;
    for (auto sinal : {&Dataset::Scrolled, &Dataset::DataChanged, &Dataset::StateChanged})
        connect(dataSource, sinal, this, [this] { AtualizarDoCampo(); });
    connect(dataSource, &Dataset::RecordChanged, this, [this] { AtualizarDoCampo(); });
    AtualizarDoCampo();
}

void TIDBEditDialog::AtualizarDoCampo() {
    if (!FDataSource || FDataField.isEmpty()) return;
    Field* f = FDataSource->Active() ? FDataSource->FindField(FDataField) : nullptr;
    const QString t = f ? f->AsString() : QString();
    // The comparison keeps the text, and the look-up it would trigger, from being reset when the
    // field only echoes what was typed.
    if (t != FEditor->text()) FEditor->setText(t);
}

QString TIDBEditDialog::Text() const {
    return FEditor->text();
}

void TIDBEditDialog::SetText(const QString& texto) {
    FEditor->setText(texto);
}

void TIDBEditDialog::Assign(const TIDBEditDialog& origem) {
    if (&origem == this) return;
    static_cast<TEstSearchDialogSettings&>(*this) = origem;
    SQLdbFazBusca = origem.SQLdbFazBusca;
    SQLdbSQL = origem.SQLdbSQL;
    SQLdbParametros = origem.SQLdbParametros;
    SQLdbCampoParametro = origem.SQLdbCampoParametro;
    SQLdbCampoRetorno = origem.SQLdbCampoRetorno;
    SQLdbFocusControl = origem.SQLdbFocusControl;
    SQLdbRetornoVazio = origem.SQLdbRetornoVazio;
    SQLdbMaxLenght = origem.SQLdbMaxLenght;
    ConnectionDialog = origem.ConnectionDialog;
    ButtonClickForm = origem.ButtonClickForm;
    ButtonSearchDialog = origem.ButtonSearchDialog;
    ButtonKeyActive = origem.ButtonKeyActive;
    ButtonKeyClickBtn = origem.ButtonKeyClickBtn;
    OnClickBtn = origem.OnClickBtn;
    OnSelect = origem.OnSelect;
    OnClose = origem.OnClose;
    OnFilterRecord = origem.OnFilterRecord;
    OnBeforeExecuteSearchQuery = origem.OnBeforeExecuteSearchQuery;
    OnBeforeExecuteCountQuery = origem.OnBeforeExecuteCountQuery;
    OnAfterExecuteSearchQuery = origem.OnAfterExecuteSearchQuery;
    OnAfterExecuteCountQuery = origem.OnAfterExecuteCountQuery;
    SetConnection(origem.FConnection);
}

void TIDBEditDialog::SetDefaults(const TEstSearchDialogDefaults& defaults,
                                 const TEstSearchDialogDefaultSet& quais) {
    AplicarDefaults(defaults, quais);
}

void TIDBEditDialog::MostrarRetorno(const QString& texto) {
    if (!SQLdbFocusControl) return;
    SQLdbFocusControl->clear();
    SQLdbFocusControl->setText(texto);
    // A name longer than its box shows its beginning ("CARLOS EDUARDO…", not "…LOS EDUARDO LIMA").
    SQLdbFocusControl->setCursorPosition(0);
    SQLdbFocusControl->setToolTip(texto);
}

void TIDBEditDialog::BuscarCodigo() {
    if (!SQLdbFazBusca || !ConnectionDialog) return;
    const QString codigo = FEditor->text().trimmed();
    // An empty code shows the empty mark without querying the database.
    if (codigo.isEmpty()) {
        MostrarRetorno(SQLdbRetornoVazio.trimmed());
        return;
    }
    if (SQLdbSQL.isEmpty()) return;
    try {
        FConsulta->Close();
        FConsulta->SetConnection(ConnectionDialog);
        FConsulta->SetSQL(SQLdbSQL);
        // The extra parameters go first, so one named like SQLdbCampoParametro is overwritten by
        // the code.
        for (int i = 0; i < SQLdbParametros.Count(); ++i)
            FConsulta->ParamByName(SQLdbParametros.Items(i).Name())
                .SetValue(SQLdbParametros.Items(i).Value());
        // The code is cut to SQLdbMaxLenght characters, then passed through Texto::MaiusculasASCII
        // and trimmed: with the default 10, "ab12345678901" is cut to "ab12345678".
        FConsulta->ParamByName(SQLdbCampoParametro.trimmed().toUpper())
            .SetAsString(Texto::MaiusculasASCII(codigo.left(SQLdbMaxLenght)).trimmed());
        FConsulta->Open();
        // An empty result closes the query; a found row leaves it open until the next look-up
        // closes it first.
        if (FConsulta->IsEmpty()) {
            MostrarRetorno(SQLdbRetornoVazio.trimmed());
            FConsulta->Close();
            return;
        }
        MostrarRetorno(FConsulta->FieldByName(SQLdbCampoRetorno.trimmed().toUpper()).AsString());
    } catch (const std::exception&) {
        // A look-up never stops the typing: whatever failed, the companion shows the not-found mark.
        FConsulta->Close();
        MostrarRetorno(QStringLiteral("***"));
    }
}

bool TIDBEditDialog::eventFilter(QObject* objeto, QEvent* evento) {
    // Only key presses in the editor count, and only while the key is active and set.
    if (objeto == FEditor && evento->type() == QEvent::KeyPress && ButtonKeyActive &&
        !ButtonKeyClickBtn.isEmpty()) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Only the first chord of the sequence is compared, modifiers included: with the default
        // F8, Shift+F8 does not match.
        if (QKeyCombination(tecla->modifiers(), Qt::Key(tecla->key())) == ButtonKeyClickBtn[0]) {
            Protegido([this] { ButtonClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void TIDBEditDialog::ButtonClick() {
    // A field named without a dataset warns the programmer and stops before the search and
    // OnClickBtn.
    if (!FDataField.isEmpty() && !FDataSource) {
        MensagemAviso(QStringLiteral("Programador(a), não foi definido um DataSource para o componente ") +
                      objectName());
        return;
    }
    // Execute returns true only for a row picked in a modal dialog; a non-modal pick writes
    // nothing here and reaches the screen through OnSelect.
    if (ButtonSearchDialog && Execute()) {
        const QString valor = ResultFieldAsString(SQLdbCampoParametro.trimmed().toUpper());
        if (FDataSource) {
            if (FDataSource->State() != DatasetState::Edit && FDataSource->State() != DatasetState::Insert)
                FDataSource->Edit();
            FDataSource->FieldByName(FDataField).SetAsString(valor);
        } else {
            // setText fires textChanged, so the companion is looked up for the new code.
            FEditor->setText(valor);
        }
    }
    // Runs after every press that got this far, whether or not a row was picked, and also when
    // ButtonSearchDialog is off.
    if (OnClickBtn) OnClickBtn();
}

QString TIDBEditDialog::FullRegistryPath() const {
    // The screen the edit sits on: its window, or the screen inside a child window of the main window.
    const QObject* dono = qApp;
    // The owner is the first ancestor that is a window or sits directly in a QMdiSubWindow; with
    // none, the application object's class name is used.
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w->parentWidget())) {
            dono = w;
            break;
        }
    QString classe = QString::fromLatin1(dono->metaObject()->className());
    // With RegistryPath "X", screen class "TFrmClientes" and edit name "EdtCidade", the key is
    // "X\TFrmClientes\EdtCidade"; otherwise a fixed root, the executable's base name and
    // "LastSearch" come first.
    if (!RegistryPath.isEmpty()) return QStringLiteral("%1\\%2\\%3").arg(RegistryPath, classe, objectName());
    return QStringLiteral("%1\\%2\\LastSearch\\%3\\%4")
        .arg(QStringLiteral("Software\\Zodovari"),
             QFileInfo(QCoreApplication::applicationFilePath()).baseName(), classe, objectName());
}

TFrmEstSearchDialog* TIDBEditDialog::CriarDialogo() {
    // An MDI child gets no parent so it can be put into an MDI area; the other styles are parented
    // to the edit's window.
    auto* dialogo =
        new TFrmEstSearchDialog(*this, FullRegistryPath(), SearchStyle == ssMDIChild ? nullptr : window());
    FDialogo = dialogo;
    dialogo->SearchDataset = FBusca.get();
    dialogo->CountDataset = FContagem.get();
    // Builds the callback the dialog uses to replace a query's statement: it closes the dataset
    // first, then sets the SQL and replaces all its parameters.
    auto carregar = [](Dataset& ds) {
        return [&ds](const QString& sql, const Params& valores) {
            ds.Close();
            ds.SetSQL(sql);
            ds.GetParams() = valores;
        };
    };
    // Turn a pointer to an event member into a dataset hook that calls the event, when set, with
    // the dataset's statement at that moment.
    auto antes = [this](auto TIDBEditDialog::*evento) {
        return [this, evento](Dataset& ds) {
            if (this->*evento) (this->*evento)(*this, ds.SQL());
        };
    };
    auto depois = [this](auto TIDBEditDialog::*evento) {
        return [this, evento](Dataset& ds) {
            if (this->*evento) (this->*evento)(*this, ds.SQL(), ds);
        };
    };
    // The filter is copied when the dialog is made, so assigning OnFilterRecord later does not
    // reach an open dialog.
    FBusca->OnFilterRecord = OnFilterRecord;
    FBusca->SetFiltered(true);
    FBusca->BeforeOpen = antes(&TIDBEditDialog::OnBeforeExecuteSearchQuery);
    FBusca->AfterOpen = depois(&TIDBEditDialog::OnAfterExecuteSearchQuery);
    FContagem->BeforeOpen = antes(&TIDBEditDialog::OnBeforeExecuteCountQuery);
    FContagem->AfterOpen = depois(&TIDBEditDialog::OnAfterExecuteCountQuery);
    dialogo->OnSetSearchSQL = carregar(*FBusca);
    dialogo->OnSetCountSQL = carregar(*FContagem);
    // A dialog whose setup throws is deleted before the exception goes on, so no half-built window
    // stays behind.
    try {
        dialogo->Inicializar();
    } catch (...) {
        delete dialogo;
        throw;
    }
    return dialogo;
}

bool TIDBEditDialog::Execute() {
    if (!FConnection) throw EEstSearchDialogException(QStringLiteral("Conexão Inválida"));
    // One dialog per edit: a second call raises the open non-modal one and returns false.
    if (FDialogo) {
        FDialogo->raise();
        FDialogo->activateWindow();
        return false;
    }
    if (!SearchDialogFieldList.TemPesquisavel())
        throw EEstSearchDialogException::Interno(
            QStringLiteral("No search fields are defined for the search dialog"));
    if (SearchQuery.trimmed().isEmpty())
        throw EEstSearchDialogException::Interno(
            QStringLiteral("No search query is defined for the search dialog"));
    if (Max > 0 && CountQuery.trimmed().isEmpty())
        throw EEstSearchDialogException::Interno(
            QStringLiteral("No count query is defined for the search dialog"));
    FResultado.Clear();
    FResultQuery.clear();

    TFrmEstSearchDialog* dialogo = CriarDialogo();
    if (SearchStyle == ssModal) {
        // The unique_ptr deletes the modal dialog on return, and also if exec or DialogoFechado
        // throws.
        std::unique_ptr<TFrmEstSearchDialog> dono(dialogo);
        const bool ok = dialogo->exec() == QDialog::Accepted;
        if (ok) {
            FResultado = dialogo->GetResultRecord();
            FResultQuery = dialogo->GetResultQuery();
        }
        DialogoFechado();
        return ok;
    }
    // A non-modal OK stores the result and calls OnSelect but leaves FDialogo and the queries as
    // they are; only OnCancel runs DialogoFechado.
    dialogo->OnOk = [this, dialogo] {
        FResultado = dialogo->GetResultRecord();
        FResultQuery = dialogo->GetResultQuery();
        if (OnSelect) OnSelect();
    };
    dialogo->OnCancel = [this] { DialogoFechado(); };
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // An MDI child goes into its window's MDI area; otherwise the active window's area is tried,
    // and with none the dialog shows as a window of its own.
    QMdiArea* area = SearchStyle == ssMDIChild && window() ? window()->findChild<QMdiArea*>() : nullptr;
    if (!area && QApplication::activeWindow()) area = QApplication::activeWindow()->findChild<QMdiArea*>();
    if (area) area->addSubWindow(dialogo)->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->show();
    return false;
}

void TIDBEditDialog::DialogoFechado() {
    if (OnClose) OnClose();
    FDialogo = nullptr;
    FBusca->Close();
    FContagem->Close();
}

void TIDBEditDialog::Close() {
    if (FDialogo) FDialogo->close();
}
