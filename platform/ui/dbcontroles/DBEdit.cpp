#include "DBEdit.h"

#include "LigacaoCampo.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/db/AvisoGravacao.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/ValorDigitado.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

namespace {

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

} // namespace

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), TControleDados(this) {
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

// A date or a time is written only once whole; a number is checked whole when the user leaves or saves,
// and written as it is typed whenever the text reads, so that a button pressed at once finds it.
bool TDBEdit::Conferido() const {
    const Field* f = FLigacao->Campo();
    return f && (!DBEditMascara(f->DataType()).isEmpty() || EhCampoNumerico(f->DataType()));
}

void TDBEdit::Mostrar() {
    const Field* f = FLigacao->Campo();
    if (const bool somenteLeitura = !FLigacao->Editavel(); somenteLeitura != isReadOnly())
        QLineEdit::setReadOnly(somenteLeitura);
    PintarSomenteLeitura(this, FLigacao->Bloqueado());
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
        // Any text may be typed: one that does not read as a Brazilian number is refused whole, by name.
        setMaxLength(24);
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
    // A number shows its thousands separated, as the grids do, except while it is typed into.
    const QString texto = EhCampoNumerico(f->DataType()) && !hasFocus() ? f->DisplayText() : TextoEdicao(*f);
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
        if (!FPendente) FAntes = f->Value();
        FPendente = true;
        FRecusado.clear();
        bool ok = false;
        const QVariant numero =
            EhCampoNumerico(f->DataType()) ? LerNumeroDigitado(texto, f->DataType(), &ok) : QVariant();
        // A number still being typed ("1.2" on the way to "1.234") waits; one that reads is written.
        if (ok)
            FLigacao->Escrever(numero, false);
        else
            FLigacao->ComecarEdicao();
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
    bool lido = true;
    if (EhCampoNumerico(f->DataType())) {
        valor = LerNumeroDigitado(texto, f->DataType(), &lido);
    } else if (!texto.isEmpty()) {
        valor = texto;
        if (f->DataType() == FieldType::Date) {
            const QDate d = Datas::LerData(texto);
            if (d.isValid())
                valor = d;
            else
                valor = QVariant();
        }
    }
    const bool ok = lido && (texto.isEmpty() || valor.isValid()) && FLigacao->Escrever(valor, false);
    if (!ok) {
        // Nothing of the refused text stays in the record (a number written while it was typed goes).
        if (EhCampoNumerico(f->DataType())) FLigacao->Escrever(FAntes, false);
        if (FRecusado == texto) return false;
        FRecusado = texto;
        FConfirmando = true; // the box takes the focus: leaving the edit is not checked again
        MensagemAviso(MensagemValorInvalido(texto, f->DataType(), Legenda()));
        FConfirmando = false;
        return false;
    }
    FPendente = false;
    // A number stays as typed while the edit keeps the focus; leaving it shows the value formatted.
    if (!EhCampoNumerico(f->DataType()) || !hasFocus()) Mostrar();
    return true;
}

QString TDBEdit::Legenda() const {
    const Field* f = FLigacao->Campo();
    if (f && !f->DisplayLabel.isEmpty()) return f->DisplayLabel;
    const QString legenda = LegendaControle(this);
    if (!legenda.isEmpty() && legenda != objectName()) return legenda;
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
    if (f && EhCampoNumerico(f->DataType()) && !FPendente) {
        const QString texto = TextoEdicao(*f);
        if (texto != text()) setText(texto);
    }
    if (f && EhCampoNumerico(f->DataType()) && !isReadOnly()) {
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
    if (FPendente)
        setFocus(); // refused: the user corrects it
    else
        Mostrar(); // a number shows its thousands again
}
