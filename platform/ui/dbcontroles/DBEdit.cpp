#include "DBEdit.h"

#include "LigacaoCampo.h"

#include "platform/db/Dataset.h"

#include <QRegularExpressionValidator>

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), FLigacao(new TLigacaoCampo(this)) {
    connect(FLigacao, &TLigacaoCampo::Mudou, this, &TDBEdit::Mostrar);
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::Digitado);
    Mostrar();
}

void TDBEdit::SetCampo(Dataset* dataset, const QString& campo) {
    FLigacao->Ligar(dataset, campo);
}

void TDBEdit::Mostrar() {
    const Field* f = FLigacao->Campo();
    setReadOnly(!FLigacao->Editavel());
    if (!f) {
        clear();
        return;
    }
    // What the user types is bounded by the column: its length, or the digits of a number.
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
    default:
        if (f->Size > 0) setMaxLength(f->Size);
    }
    if (FLigacao->Escrevendo()) return;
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
    QVariant valor = texto;
    switch (f->DataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Currency:
    case FieldType::Float: {
        // A number still being typed ("12," or "-") is stored as far as it goes.
        QString t = texto.trimmed();
        while (t.endsWith(QLatin1Char(',')) || t.endsWith(QLatin1Char('.')) || t == QLatin1String("-"))
            t.chop(1);
        valor = t.isEmpty() ? QVariant() : QVariant(t);
        break;
    }
    default:
        break;
    }
    FLigacao->Escrever(valor);
}
