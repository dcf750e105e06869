#include "DBEdit.h"

#include "LigacaoCampo.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/db/AvisoGravacao.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Forma.h"
#include "platform/ui/Mensagens.h"

#include <QFocusEvent>
#include <QLabel>
#include <QRegularExpressionValidator>

namespace {

bool DBEditEhNumero(FieldType t) {
    return t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Currency ||
           t == FieldType::Float;
}

QString DBEditMascara(FieldType t) {
    switch (t) {
    case FieldType::Date:
        return QStringLiteral("99/99/9999;_");
    case FieldType::DateTime:
        return QStringLiteral("99/99/9999 99:99:99;_");
    case FieldType::Time:
        return QStringLiteral("99:99:99;_");
    default:
        return {};
    }
}

QString DBEditNomeTipo(FieldType t) {
    switch (t) {
    case FieldType::Date:
        return QStringLiteral("uma data válida (dd/mm/aaaa)");
    case FieldType::DateTime:
        return QStringLiteral("uma data e hora válidas (dd/mm/aaaa hh:mm:ss)");
    case FieldType::Time:
        return QStringLiteral("uma hora válida (hh:mm:ss)");
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QStringLiteral("um número inteiro");
    default:
        return QStringLiteral("um número");
    }
}

} // namespace

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), FLigacao(new TLigacaoCampo(this)) {
    connect(FLigacao, &TLigacaoCampo::Mudou, this, &TDBEdit::Mostrar);
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::Digitado);
    // Connected first, so that the screen's own handlers of leaving the edit find the value written.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (FPendente) Confirmar();
    });
    Mostrar();
}

void TDBEdit::SetCampo(Dataset* dataset, const QString& campo) {
    if (dataset)
        AdicionarEscritaPendente(
            dataset, this,
            [this] {
                if (!Confirmar()) Abort();
            },
            [this] { return FPendente; });
    FLigacao->Ligar(dataset, campo);
}

// A date or a time is written only once whole; a number, which its validator keeps a number at every
// key, is written as it is typed (as far as it goes), so that a button pressed at once finds it.
bool TDBEdit::Conferido() const {
    const Field* f = FLigacao->Campo();
    return f && !DBEditMascara(f->DataType()).isEmpty();
}

void TDBEdit::Mostrar() {
    const Field* f = FLigacao->Campo();
    setReadOnly(!FLigacao->Editavel());
    if (!f) {
        FPendente = false;
        if (!inputMask().isEmpty()) setInputMask(QString());
        clear();
        return;
    }
    // What the user types is bounded by the column: its length, the digits of a number, a date's mask.
    const QValidator* antes = validator();
    switch (f->DataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        if (!antes)
            setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,9}")), this));
        break;
    case FieldType::Currency:
    case FieldType::Float:
        if (!antes)
            setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?\\d{0,14}([,.]\\d{0,4})?")), this));
        break;
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time:
        if (inputMask() != DBEditMascara(f->DataType())) setInputMask(DBEditMascara(f->DataType()));
        break;
    default:
        if (f->Size > 0) setMaxLength(f->Size);
    }
    if (FLigacao->Escrevendo()) return;
    // Text still being typed stays while its record is being edited.
    const bool editando =
        f->GetDataset()->State() == DatasetState::Edit || f->GetDataset()->State() == DatasetState::Insert;
    if (FPendente && editando) return;
    FPendente = false;
    const QString texto = TextoEdicao(*f);
    if (texto != text()) setText(texto);
}

void TDBEdit::Digitado(const QString& digitado) {
    QString texto = digitado;
    if (FMaiusculas && texto != texto.toUpper()) {
        const int cursor = cursorPosition();
        texto = texto.toUpper();
        setText(texto);
        setCursorPosition(cursor);
    }
    const Field* f = FLigacao->Campo();
    if (!f) return;
    if (Conferido()) {
        // Checked as a whole when the user leaves or saves; the record is in edit from the first key.
        FPendente = true;
        FRecusado.clear();
        FLigacao->ComecarEdicao();
        return;
    }
    if (DBEditEhNumero(f->DataType())) {
        // A number still being typed ("12," or "-") is stored as far as it goes.
        QString t = texto.trimmed();
        while (t.endsWith(QLatin1Char(',')) || t.endsWith(QLatin1Char('.')) || t == QLatin1String("-"))
            t.chop(1);
        FLigacao->Escrever(t.isEmpty() ? QVariant() : QVariant(t));
        return;
    }
    FLigacao->Escrever(texto);
}

bool TDBEdit::Confirmar() {
    if (!FPendente || FConfirmando) return true;
    ++FConferencias;
    Field* f = FLigacao->Campo();
    if (!f) return true;
    QString texto = text().trimmed();
    if (!inputMask().isEmpty()) {
        // An untouched mask ("__/__/____") is an empty field.
        QString semMascara = texto;
        semMascara.remove(QRegularExpression(QStringLiteral("[/:\\s_]")));
        if (semMascara.isEmpty())
            texto.clear();
        else
            texto.remove(QLatin1Char('_'));
    }
    QVariant valor;
    if (!texto.isEmpty()) {
        valor = texto;
        if (f->DataType() == FieldType::Date) {
            const QDate d = Datas::LerData(texto);
            if (d.isValid())
                valor = d;
            else
                valor = QVariant();
        }
    }
    const bool ok = (texto.isEmpty() || valor.isValid()) && FLigacao->Escrever(valor, false);
    if (!ok) {
        if (FRecusado == texto) return false;
        FRecusado = texto;
        FConfirmando = true; // the box takes the focus: leaving the edit is not checked again
        MensagemAviso(QStringLiteral("'%1' não é %2 para o campo %3.")
                          .arg(texto, DBEditNomeTipo(f->DataType()), Legenda()));
        FConfirmando = false;
        return false;
    }
    FPendente = false;
    Mostrar();
    return true;
}

QString TDBEdit::Legenda() const {
    const Field* f = FLigacao->Campo();
    if (f && !f->DisplayLabel.isEmpty()) return f->DisplayLabel;
    if (const QString rotulo = Forma::LegendaDoRotulo(this); !rotulo.isEmpty()) return rotulo;
    if (!placeholderText().isEmpty()) return placeholderText();
    return f ? f->FieldName() : objectName();
}

int TDBEdit::Caracteres() const {
    const Field* f = FLigacao->Campo();
    if (!f) return 0;
    switch (f->DataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return 9;
    case FieldType::Currency:
    case FieldType::Float:
        return 14;
    case FieldType::Date:
        return 11;
    case FieldType::DateTime:
        return 20;
    case FieldType::Time:
        return 9;
    case FieldType::String:
        return f->Size > 0 ? std::min(f->Size, 60) + 1 : 0;
    default:
        return 0;
    }
}

QSize TDBEdit::sizeHint() const {
    QSize s = QLineEdit::sizeHint();
    const int n = Caracteres();
    if (n > 0) {
        // The characters of the widest value, plus the frame and margins the default hint allows.
        const int largura = fontMetrics().horizontalAdvance(QLatin1Char('0')) * std::max(n, 4) + s.width() -
                            fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
        s.setWidth(std::max(largura, 40));
    }
    return s;
}

QSize TDBEdit::minimumSizeHint() const {
    QSize s = QLineEdit::minimumSizeHint();
    const int n = Caracteres();
    // A short field (a code, a date, a value) shows whole; a long one may narrow to a third.
    if (n > 0) s.setWidth(std::max(s.width(), n <= 20 ? sizeHint().width() : sizeHint().width() / 3));
    return s;
}

void TDBEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    const Field* f = FLigacao->Campo();
    if (f && DBEditEhNumero(f->DataType()) && !isReadOnly()) {
        selectAll();
        FSelecionarAoSoltar = e->reason() == Qt::MouseFocusReason;
    }
}

void TDBEdit::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    // The click that brought the focus selects the whole number, not a place in it.
    if (FSelecionarAoSoltar && !hasSelectedText()) selectAll();
    FSelecionarAoSoltar = false;
}

void TDBEdit::focusOutEvent(QFocusEvent* e) {
    const int antes = FConferencias;
    QLineEdit::focusOutEvent(e); // checks through editingFinished when the mask is filled
    FSelecionarAoSoltar = false;
    // A box or a menu taking the focus is not the user leaving the field.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    if (FPendente && FConferencias == antes) Confirmar();
    if (FPendente) setFocus(); // refused: the user corrects it
}
