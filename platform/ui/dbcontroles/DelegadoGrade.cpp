#include "DelegadoGrade.h"

#include "LigacaoCampo.h"
#include "ModeloGrade.h"

#include "platform/core/Currency.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/Mensagens.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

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

} // namespace

bool SairDaCelula(QAbstractItemDelegate& delegado, QWidget* editor, const QKeyEvent& tecla,
                  const std::function<bool(const QModelIndex&)>& aceito) {
    if (!qobject_cast<QLineEdit*>(editor) || (tecla.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return false;
    QAbstractItemView* grade = nullptr;
    for (QWidget* p = editor->parentWidget(); p && !grade; p = p->parentWidget())
        grade = qobject_cast<QAbstractItemView*>(p);
    // Only the program's grids (their cells edited by TDelegadoGrade) move this way.
    if (!grade || !grade->model() || !qobject_cast<TDelegadoGrade*>(grade->itemDelegate())) return false;
    const int chave = tecla.key();
    const bool seta = chave == Qt::Key_Up || chave == Qt::Key_Down;
    const bool adiante = chave == Qt::Key_Tab || chave == Qt::Key_Return || chave == Qt::Key_Enter;
    const bool voltar = chave == Qt::Key_Backtab;
    if (!seta && !adiante && !voltar) return false;
    const QModelIndex atual = grade->currentIndex();
    // Refused: the message was shown and the user stays in the cell with what was typed.
    if (aceito && !aceito(atual)) return true;
    emit delegado.commitData(editor);
    emit delegado.closeEditor(editor, QAbstractItemDelegate::NoHint);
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

bool TDelegadoGrade::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress)
        if (auto* editor = qobject_cast<QWidget*>(objeto);
            editor && SairDaCelula(*this, editor, *static_cast<QKeyEvent*>(evento),
                                   [&](const QModelIndex& i) { return TextoAceito(editor, i); }))
            return true;
    return QStyledItemDelegate::eventFilter(objeto, evento);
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

void TDelegadoGrade::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    const Field* f = Campo(index);
    auto* linha = qobject_cast<QLineEdit*>(editor);
    const bool numero = f && linha && EhCampoNumerico(f->DataType());
    const QString texto = numero ? linha->text().trimmed() : linha ? linha->text() : QString();
    // Unchanged: nothing to write (a row is not put into edit by passing through its cells).
    if (linha &&
        texto == (numero ? TextoEdicao(*f, index.data(Qt::EditRole)) : index.data(Qt::EditRole).toString()))
        return;
    if (!numero) return QStyledItemDelegate::setModelData(editor, model, index);
    if (!TextoAceito(editor, index)) return;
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
    model->setData(index, plano, Qt::EditRole);
}
