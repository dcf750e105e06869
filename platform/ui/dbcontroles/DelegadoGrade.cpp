#include "DelegadoGrade.h"

#include "LigacaoCampo.h"
#include "ModeloGrade.h"

#include "platform/core/Currency.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/LinhasPendentes.h"
#include "platform/ui/Mensagens.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QTableView>
#include <QTimer>

#include <utility>

namespace {

// The cell after (or before) `atual` that takes typing: on its row, else on the next (previous) one.
QModelIndex CelulaSeguinte(const QAbstractItemView& grade, const QModelIndex& atual, bool voltar) {
    const QAbstractItemModel* m = grade.model();
    const auto* tabela = qobject_cast<const QTableView*>(&grade);
    const int colunas = m->columnCount();
    const int passo = voltar ? -1 : 1;
    int linha = atual.row(), coluna = atual.column();
    // The rest of this row and the whole next one.
    for (int n = 0; n < 2 * colunas; ++n) {
        coluna += passo;
        if (coluna < 0 || coluna >= colunas) {
            linha += passo;
            coluna = voltar ? colunas - 1 : 0;
        }
        if (linha < 0 || linha >= m->rowCount()) return {};
        const QModelIndex i = m->index(linha, coluna);
        if ((m->flags(i) & Qt::ItemIsEditable) && !(tabela && tabela->isColumnHidden(coluna))) return i;
    }
    return {};
}

QAbstractItemView* GradeDoEditor(const QWidget* editor) {
    for (QWidget* p = editor->parentWidget(); p; p = p->parentWidget())
        if (auto* grade = qobject_cast<QAbstractItemView*>(p)) return grade;
    return nullptr;
}

// The part of the window a cell's screen takes: its child window in the main window's work area, else its
// window.
QWidget* TelaDaCelula(QWidget* editor) {
    for (QWidget* p = editor->parentWidget(); p; p = p->parentWidget())
        if (p->windowType() == Qt::SubWindow) return p;
    return editor->window();
}

bool NaTela(const QWidget* w, const QWidget* tela) {
    return w && (w == tela || tela->isAncestorOf(w));
}

// The click that led out of a cell the clerk is kept in goes nowhere: the press being delivered now (the
// focus moves before the press reaches its widget) and its release. A box shown meanwhile may have taken
// the release: the next press ends the watch.
class TCliqueRetido : public QObject {
public:
    TCliqueRetido() : QObject(qApp) {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            FAgora = false;
            if (!FPressionado) Encerrar();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (FFim) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (FAgora) return FPressionado = true;
            Encerrar();
            return false;
        case QEvent::MouseButtonRelease:
            if (!FPressionado) return false;
            Encerrar();
            return true;
        default:
            return false;
        }
    }

private:
    void Encerrar() {
        FFim = true;
        deleteLater();
    }
    bool FAgora = true, FPressionado = false, FFim = false;
};

// A click on `destino` leaves the grid's open cell: a button asks what the buttons that save ask of a row
// that cannot be written, anything else writes the cell; kept, the clerk stays in the cell and the click
// goes nowhere.
void SairPeloClique(QAbstractItemView& grade, QWidget* editor, QWidget* destino) {
    QPointer<QWidget> aberto(editor);
    auto* botao = qobject_cast<QAbstractButton*>(destino);
    if (botao && !botao->isCheckable()) {
        bool mostrou = false;
        const TDestinoDigitado d = GravarCelulaAoClicar(grade, mostrou);
        if (d != TDestinoDigitado::Mantido) {
            // A box on screen meanwhile may have taken the release: the click is made here, once.
            if (mostrou) {
                new TCliqueRetido;
                QTimer::singleShot(0, botao, [botao] { botao->click(); });
            }
            return;
        }
    } else if (GravarCelulaAberta(grade)) {
        return;
    }
    new TCliqueRetido;
    if (aberto) aberto->setFocus(Qt::OtherFocusReason);
}

// What the editor holds, as its cell would take it.
QVariant ValorDoEditor(const QWidget* editor) {
    return editor->metaObject()->userProperty().read(editor);
}

// A cell that keeps a text it cannot take, told when the focus left it otherwise than by a click or a key
// (another screen opened from the menu, another program, its editor hidden by the grid's layout): the
// screen holding the focus gives it back to the cell, at once or once the editor shows again, and so does
// the screen brought back; a click that brings it back leaves the cell as a click in the screen does.
// Lives as long as the editor.
class TCelulaRecusada : public QObject {
public:
    static void Reter(QWidget* editor) {
        TCelulaRecusada* r = Da(editor);
        if (!r) r = new TCelulaRecusada(editor);
        r->FValor = ValorDoEditor(editor);
        r->FFora = !NaTela(QApplication::focusWidget(), TelaDaCelula(editor));
        r->Retomar();
    }
    // The editor holds the text whose refusal was told when the focus left it: leaving again tells
    // nothing more.
    static bool Contada(const QWidget* editor) {
        const TCelulaRecusada* r = Da(editor);
        return r && r->FValor == ValorDoEditor(editor);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        QWidget* editor = Editor();
        if (objeto == editor && evento->type() == QEvent::Show) {
            if (!FFora) Depois();
            return false;
        }
        if (evento->type() != QEvent::FocusIn || !objeto->isWidgetType()) return false;
        auto* destino = static_cast<QWidget*>(objeto);
        if (!NaTela(destino, TelaDaCelula(editor))) {
            FFora = true;
            return false;
        }
        // Brought back: moves inside the screen are the cell's own handling.
        if (!std::exchange(FFora, false) || NaTela(destino, editor) || !Aberta()) return false;
        if (static_cast<QFocusEvent*>(evento)->reason() == Qt::MouseFocusReason)
            SairPeloClique(*GradeDoEditor(editor), editor, destino);
        else
            Depois();
        return false;
    }

private:
    explicit TCelulaRecusada(QWidget* editor) : QObject(editor) {
        setObjectName(Nome);
        qApp->installEventFilter(this);
    }
    static TCelulaRecusada* Da(const QWidget* editor) {
        return static_cast<TCelulaRecusada*>(editor->findChild<QObject*>(Nome, Qt::FindDirectChildrenOnly));
    }
    static inline const QString Nome = QStringLiteral("CelulaRecusada");
    QWidget* Editor() const { return static_cast<QWidget*>(parent()); }
    // Still open in its grid, and not being written now.
    bool Aberta() const {
        QWidget* editor = Editor();
        QAbstractItemView* grade = GradeDoEditor(editor);
        if (!grade || CelulaAberta(*grade) != editor) return false;
        auto* d = qobject_cast<TDelegadoCelula*>(grade->itemDelegateForIndex(grade->currentIndex()));
        return !(d && d->Gravando(editor));
    }
    void Retomar() {
        QWidget* editor = Editor();
        if (Aberta() && editor->isVisible() && !editor->hasFocus() &&
            NaTela(QApplication::focusWidget(), TelaDaCelula(editor)))
            editor->setFocus(Qt::OtherFocusReason);
    }
    // Once the screen has settled on the field it gives the focus to, or the grid on its layout.
    void Depois() {
        QTimer::singleShot(0, this, [this] { Retomar(); });
    }
    QVariant FValor;
    bool FFora = true;
};

} // namespace

bool SairDaCelula(const TDelegadoCelula& delegado, QWidget* editor, const QKeyEvent& tecla) {
    if (!qobject_cast<QLineEdit*>(editor) || (tecla.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return false;
    QAbstractItemView* grade = GradeDoEditor(editor);
    // Only the program's grids (their cells edited by TDelegadoGrade) move this way.
    if (!grade || !grade->model() || !qobject_cast<TDelegadoGrade*>(grade->itemDelegate())) return false;
    const int chave = tecla.key();
    const bool seta = chave == Qt::Key_Up || chave == Qt::Key_Down;
    const bool adiante = chave == Qt::Key_Tab || chave == Qt::Key_Return || chave == Qt::Key_Enter;
    const bool voltar = chave == Qt::Key_Backtab;
    if (!seta && !adiante && !voltar) return false;
    const QModelIndex atual = grade->currentIndex();
    QPointer<QWidget> aberto(editor);
    // Refused: the message was shown and the user stays in the cell with what was typed.
    if (!delegado.Gravar(editor, atual)) {
        if (aberto) aberto->setFocus();
        return true;
    }
    if (!aberto) return true;
    emit const_cast<TDelegadoCelula&>(delegado).closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (seta) {
        // The grid moves as it does outside an editor.
        QKeyEvent copia(QEvent::KeyPress, chave, tecla.modifiers());
        QApplication::sendEvent(grade, &copia);
        return true;
    }
    const QModelIndex proxima = CelulaSeguinte(*grade, atual, voltar);
    if (!proxima.isValid()) return true;
    grade->setCurrentIndex(proxima);
    // A row refused on the way (its message shown) keeps the user on it: nothing opens on the next.
    if (grade->currentIndex() != proxima) return true;
    if (auto* m = qobject_cast<const TModeloGrade*>(grade->model());
        m && m->LinhaPendente() >= 0 && m->LinhaPendente() != proxima.row())
        return true;
    grade->edit(proxima);
    return true;
}

QWidget* CelulaAberta(const QAbstractItemView& grade) {
    return grade.indexWidget(grade.currentIndex());
}

bool GravarCelulaAberta(QAbstractItemView& grade) {
    const QModelIndex celula = grade.currentIndex();
    QPointer<QWidget> editor = CelulaAberta(grade);
    if (!editor) return true;
    QAbstractItemDelegate* delegado = grade.itemDelegateForIndex(celula);
    if (auto* d = qobject_cast<TDelegadoCelula*>(delegado)) {
        // Written now by the step that asks (a detail's master saved on the way): it closes it.
        if (d->Gravando(editor)) return true;
        if (!d->Gravar(editor, celula)) return false;
    } else {
        emit delegado->commitData(editor);
    }
    if (editor && CelulaAberta(grade) == editor)
        emit delegado->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void DescartarCelula(QWidget* editor) {
    if (QAbstractItemView* grade = GradeDoEditor(editor); grade && CelulaAberta(*grade) == editor)
        emit grade->itemDelegateForIndex(grade->currentIndex())
            ->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

TCelulasRetidas::TCelulasRetidas(const QList<QWidget*>& editores)
    : FEditores(editores.begin(), editores.end()) {
    for (QWidget* editor : editores)
        editor->installEventFilter(this);
}

TCelulasRetidas::~TCelulasRetidas() {
    for (QWidget* editor : FEditores)
        if (editor) editor->removeEventFilter(this);
}

bool TCelulasRetidas::eventFilter(QObject*, QEvent* e) {
    return e->type() == QEvent::FocusOut;
}

void TDelegadoCelula::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    // Already being written: the outer write tells how it went.
    if (Gravando(editor)) return;
    FGravando = editor;
    struct TFim {
        const TDelegadoCelula& d;
        ~TFim() { d.FGravando = nullptr; }
    } fim{*this};
    TCelulasRetidas retida({editor});
    auto* linha = qobject_cast<QLineEdit*>(editor);
    const QString digitado = linha ? linha->text() : QString();
    FGravou = TextoAceito(editor, index) && Escrever(editor, model, index);
    // A row that refused the value showed its stored one again, in the editor too: the clerk keeps what
    // was typed, to correct it.
    if (!FGravou && linha && linha->text() != digitado) linha->setText(digitado);
}

bool TDelegadoCelula::Gravar(QWidget* editor, const QModelIndex& index) const {
    if (Gravando(editor)) return true;
    FGravou = true;
    setModelData(editor, const_cast<QAbstractItemModel*>(index.model()), index);
    return FGravou;
}

bool TDelegadoCelula::TextoAceito(QWidget*, const QModelIndex&) const {
    return true;
}

bool TDelegadoCelula::Escrever(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* linha = qobject_cast<QLineEdit*>(editor))
        return model->setData(index, linha->text(), Qt::EditRole);
    QStyledItemDelegate::setModelData(editor, model, index);
    return true;
}

bool TDelegadoCelula::eventFilter(QObject* objeto, QEvent* evento) {
    auto* editor = qobject_cast<QWidget*>(objeto);
    if (editor && evento->type() == QEvent::KeyPress &&
        SairDaCelula(*this, editor, *static_cast<QKeyEvent*>(evento)))
        return true;
    if (editor && evento->type() == QEvent::FocusOut &&
        SairPeloFoco(editor, *static_cast<QFocusEvent*>(evento)))
        return true;
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

bool TDelegadoCelula::SairPeloFoco(QWidget* editor, const QFocusEvent& foco) {
    QWidget* destino = QApplication::focusWidget();
    // A change of focus inside the editor leaves nothing.
    for (QWidget* w = destino; w; w = w->parentWidget())
        if (w == editor) return false;
    QAbstractItemView* grade = GradeDoEditor(editor);
    if (!grade || CelulaAberta(*grade) != editor) return false;
    if (Gravando(editor)) return true;
    // Left otherwise than by a click in its window (another screen opened from the menu, another program):
    // written and closed, or, refused, kept typed in its open cell for the clerk coming back, the refusal
    // told once (Qt's own handling would close it, or write it a second time).
    if (foco.reason() != Qt::MouseFocusReason || !destino || destino->window() != editor->window()) {
        QPointer<QWidget> aberto(editor);
        if ((TCelulaRecusada::Contada(editor) || !GravarCelulaAberta(*grade)) && aberto)
            TCelulaRecusada::Reter(aberto);
        return true;
    }
    SairPeloClique(*grade, editor, destino);
    return true;
}

const Field* TDelegadoGrade::Campo(const QModelIndex& index) {
    if (!index.isValid()) return nullptr;
    if (auto* m = qobject_cast<const TModeloGrade*>(index.model())) {
        Dataset* ds = m->GetDataset();
        return ds && ds->Active() ? ds->FindField(m->Coluna(index.column()).Campo) : nullptr;
    }
    if (auto* m = qobject_cast<const DatasetModel*>(index.model())) {
        Dataset* ds = m->GetDataset();
        const int i = m->FieldIndex(index.column());
        return ds && ds->Active() && i >= 0 ? &ds->Fields(i) : nullptr;
    }
    return nullptr;
}

QString TDelegadoGrade::Legenda(const QModelIndex& index) {
    QString t = index.model()->headerData(index.column(), Qt::Horizontal).toString().trimmed();
    while (t.endsWith(QLatin1Char(':')) || t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    if (t.isEmpty())
        if (const Field* f = Campo(index)) t = f->FieldName();
    return t;
}

QWidget* TDelegadoGrade::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const Field* f = Campo(index);
    if (!f || !EhCampoNumerico(f->DataType()))
        return QStyledItemDelegate::createEditor(parent, option, index);
    // A text box, not Qt's spin boxes: those take neither "." for thousands nor a wheel turned by chance.
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setMaxLength(24);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

void TDelegadoGrade::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const Field* f = Campo(index);
    auto* linha = qobject_cast<QLineEdit*>(editor);
    if (!f || !linha || !EhCampoNumerico(f->DataType()))
        return QStyledItemDelegate::setEditorData(editor, index);
    linha->setText(TextoEdicao(*f, index.data(Qt::EditRole)));
    linha->selectAll();
}

bool TDelegadoGrade::TextoAceito(QWidget* editor, const QModelIndex& index) const {
    const Field* f = Campo(index);
    auto* linha = qobject_cast<QLineEdit*>(editor);
    if (!f || !linha || !EhCampoNumerico(f->DataType())) return true;
    const QString texto = linha->text().trimmed();
    bool ok = false;
    LerNumeroDigitado(texto, f->DataType(), &ok);
    if (!ok) MensagemAviso(MensagemValorInvalido(texto, f->DataType(), Legenda(index)));
    return ok;
}

bool TDelegadoGrade::Escrever(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const Field* f = Campo(index);
    auto* linha = qobject_cast<QLineEdit*>(editor);
    const bool numero = f && linha && EhCampoNumerico(f->DataType());
    const QString texto = numero ? linha->text().trimmed() : linha ? linha->text() : QString();
    // Unchanged: nothing to write (a row is not put into edit by passing through its cells).
    if (linha &&
        texto == (numero ? TextoEdicao(*f, index.data(Qt::EditRole)) : index.data(Qt::EditRole).toString()))
        return true;
    if (!numero) return TDelegadoCelula::Escrever(editor, model, index);
    bool ok = false;
    const QVariant valor = LerNumeroDigitado(texto, f->DataType(), &ok);
    // The models read a plain text with a decimal point, whatever their own conversion.
    QString plano;
    if (valor.typeId() == qMetaTypeId<Currency>())
        plano = valor.value<Currency>().ToString(4);
    else if (valor.typeId() == QMetaType::Double)
        plano = Currency::FromDouble(valor.toDouble()).ToString(4);
    else if (valor.isValid())
        plano = QString::number(valor.toLongLong());
    return model->setData(index, plano, Qt::EditRole);
}
