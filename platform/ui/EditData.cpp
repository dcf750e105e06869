/*
 * Gives single date fields and grid date cells the same dd/MM/yyyy typing rules. TEditData keeps
 * the last accepted date in FData. It confirms the typed text when editing finishes or the focus
 * leaves the field, warns once for each rejected text and then takes the focus back. TDelegadoData
 * edits date cells through a plain QLineEdit and checks the text with EditDataAceita. It then
 * writes a QDate, or a null value for empty text. Instalar gives it every column whose field is a
 * Date, and re-checks the columns after a model reset or a column insertion.
 */
#include "EditData.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/Forma.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/dbcontroles/DelegadoGrade.h"
#include "platform/ui/dbcontroles/ModeloGrade.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace {

const QString EditDataFormato = QStringLiteral("dd/MM/yyyy");

// Whether a date cell's text reads (an empty one clears it); when not, its message names the column.
bool EditDataAceita(const QString& texto, const QModelIndex& index) {
    // Empty text is accepted, and the cell is cleared when it is written.
    if (texto.isEmpty() || Datas::LerData(texto).isValid()) return true;
    MensagemAviso(MensagemDataInvalida(
        texto, index.model()->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString()));
    return false;
}

// The kind of the field a grid column shows, for the two models of the program's grids.
FieldType EditDataTipoColuna(const QAbstractItemModel* modelo, int coluna) {
    // For TModeloGrade the dataset must be active and the column's Campo must be found. For
    // DatasetModel the column must map to a field index. Anything else is Unknown, so it gets no
    // date delegate.
    if (auto* m = qobject_cast<const TModeloGrade*>(modelo);
        m && m->GetDataset() && m->GetDataset()->Active())
        if (const Field* f = m->GetDataset()->FindField(m->Coluna(coluna).Campo)) return f->DataType();
    if (auto* m = qobject_cast<const DatasetModel*>(modelo);
        m && m->GetDataset() && m->FieldIndex(coluna) >= 0)
        return m->GetDataset()->Fields(m->FieldIndex(coluna)).DataType();
    return FieldType::Unknown;
}

} // namespace

QString MensagemDataInvalida(const QString& texto, const QString& campo) {
    return QStringLiteral("'%1' não é uma data válida (dd/mm/aaaa) para o campo %2.").arg(texto, campo);
}

TEditData::TEditData(QWidget* parent) : TEditData(QDate(), parent) {}

TEditData::TEditData(const QDate& data, QWidget* parent) : QLineEdit(parent) {
    PrepararDigitacao(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Connected first, so that the screen's own handlers of leaving the field find the date read.
    connect(this, &QLineEdit::editingFinished, this, [this] { Confirmar(); });
    // Any edit by the user lets the next rejection of the same text warn again.
    connect(this, &QLineEdit::textEdited, this, [this] { FRecusado.clear(); });
    setDate(data);
}

void TEditData::PrepararDigitacao(QLineEdit* edit) {
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]{0,10}")), edit));
    edit->setMaxLength(10);
    edit->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
}

void TEditData::setDate(const QDate& data) {
    // Compared before FData is assigned, so dateChanged fires only on a real change; the text is
    // always rewritten, which also reformats what was typed.
    const bool mudou = data != FData;
    FData = data;
    setText(data.isValid() ? data.toString(EditDataFormato) : QString());
    if (mudou) emit dateChanged(FData);
}

bool TEditData::Confirmar() {
    // While the warning box is open, a re-entrant call (from leaving the field) must not warn a
    // second time.
    if (FConfirmando) return true;
    const QString texto = text().trimmed();
    const QDate lida = Datas::LerData(texto);
    if (!texto.isEmpty() && !lida.isValid()) {
        // editingFinished and focusOutEvent can both confirm the same bad text; only the first
        // shows the message.
        if (FRecusado == texto) return false;
        FRecusado = texto;
        FConfirmando = true; // the box takes the focus: leaving the field is not checked again
        MensagemAviso(MensagemDataInvalida(texto, NomeCampo()));
        FConfirmando = false;
        setFocus();
        return false;
    }
    setDate(lida);
    return true;
}

QDate TEditData::DataConfirmada() {
    // When the text does not read, Abort is called instead of returning the last accepted date.
    if (!Confirmar()) Abort();
    return FData;
}

QString TEditData::NomeCampo() const {
    if (!Legenda.isEmpty()) return Legenda;
    const QString rotulo = Forma::LegendaDoRotulo(this);
    return rotulo.isEmpty() ? objectName() : rotulo;
}

int TEditData::LarguraData(const QLineEdit* edit) {
    // "00/00/0000" whole, with the frame and margins the default hint allows beyond its text.
    const QFontMetrics m = edit->fontMetrics();
    // Eleven characters of digit width, plus whatever the default hint adds beyond its 17 'x'
    // widths. For example, with digits 7 px wide, 'x' 6 px and a default hint of 120: 77 + 120 −
    // 102 = 95. The result is never under 40.
    return std::max(m.horizontalAdvance(QStringLiteral("00/00/00000")) + edit->QLineEdit::sizeHint().width() -
                        m.horizontalAdvance(QLatin1Char('x')) * 17,
                    40);
}

QSize TEditData::sizeHint() const {
    return QSize(LarguraData(this), QLineEdit::sizeHint().height());
}

QSize TEditData::minimumSizeHint() const {
    return QSize(sizeHint().width(), QLineEdit::minimumSizeHint().height());
}

void TEditData::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // A box or a menu taking the focus is not the user leaving the field.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    // Text that still equals the shown date is not read again. Only a change typed by the user is
    // confirmed.
    if (text().trimmed() != (FData.isValid() ? FData.toString(EditDataFormato) : QString())) Confirmar();
}

QWidget* TDelegadoData::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    TEditData::PrepararDigitacao(e);
    return e;
}

void TDelegadoData::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* e = static_cast<QLineEdit*>(editor);
    const QVariant v = index.data(Qt::EditRole);
    // The model may hold either a QDate or text; text is read with LerData, and anything
    // unreadable shows as empty.
    const QDate d = v.metaType().id() == QMetaType::QDate ? v.toDate() : Datas::LerData(v.toString());
    e->setText(d.isValid() ? d.toString(EditDataFormato) : QString());
    e->selectAll();
}

bool TDelegadoData::TextoAceito(QWidget* editor, const QModelIndex& index) const {
    return EditDataAceita(static_cast<QLineEdit*>(editor)->text().trimmed(), index);
}

bool TDelegadoData::Escrever(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& index) const {
    const QString texto = static_cast<QLineEdit*>(editor)->text().trimmed();
    // Empty text writes a null QVariant so the field is cleared; otherwise the text has already
    // passed TextoAceito.
    return modelo->setData(index, texto.isEmpty() ? QVariant() : QVariant(Datas::LerData(texto)),
                           Qt::EditRole);
}

void TDelegadoData::Instalar(QAbstractItemView* grade) {
    auto* delegado = new TDelegadoData(grade);
    auto aplicar = [grade, delegado] {
        QAbstractItemModel* m = grade->model();
        if (!m) return;
        for (int c = 0; c < m->columnCount(); ++c) {
            const bool data = EditDataTipoColuna(m, c) == FieldType::Date;
            if (data)
                grade->setItemDelegateForColumn(c, delegado);
            else if (grade->itemDelegateForColumn(c) == delegado)
                grade->setItemDelegateForColumn(c, nullptr);
        }
    };
    aplicar();
    if (QAbstractItemModel* m = grade->model()) {
        // The delegate is the connections' context object and a child of the grid, so the
        // connections end when the grid is destroyed.
        QObject::connect(m, &QAbstractItemModel::modelReset, delegado, aplicar);
        QObject::connect(m, &QAbstractItemModel::columnsInserted, delegado, aplicar);
    }
}
