/*
 * Ties a data-aware control to one named field. TLigacaoCampo turns the dataset's signals into
 * Mudou and writes typed values, putting the record in edit first. Campo() is looked up afresh on
 * each call, so every check follows the dataset opening, closing or changing its fields.
 * FEscrevendo is raised only around the link's own writes, so a control reacting to Mudou can tell
 * its own typing from outside changes. The free functions format field values as edit text, read
 * typed numbers with a decimal comma and word the message for text that does not read.
 */
#include "LigacaoCampo.h"

#include "platform/core/Currency.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/db/FieldType.h"
#include "platform/ui/LogExcecao.h"

#include <QPalette>
#include <QWidget>

// Rebinding is allowed at any time; the previous dataset's connections, the lambda's included, are
// dropped first so one control never follows two datasets.
void TLigacaoCampo::Ligar(Dataset* dataset, const QString& campo) {
    if (FDataset) disconnect(FDataset, nullptr, this, nullptr);
    FDataset = dataset;
    FCampo = campo;
    if (dataset) {
        connect(dataset, &Dataset::DataChanged, this, &TLigacaoCampo::Mudou);
        connect(dataset, &Dataset::StateChanged, this, &TLigacaoCampo::Mudou);
        connect(dataset, &Dataset::Scrolled, this, &TLigacaoCampo::Mudou);
        // A record change reaches the control only when it concerns the whole record (a negative
        // index) or this field's index; the field is looked up when the signal arrives, so with
        // the dataset closed only a negative index passes.
        connect(dataset, &Dataset::RecordChanged, this, [this](int indice) {
            const Field* f = Campo();
            if (indice < 0 || (f && f->Index() == indice)) emit Mudou();
        });
    }
    // Emitted even for a null dataset, so the control redraws at once for the new binding or for
    // having none.
    emit Mudou();
}

Field* TLigacaoCampo::Campo() const {
    if (!FDataset || !FDataset->Active()) return nullptr;
    return FDataset->FindField(FCampo);
}

void TLigacaoCampo::SetSomenteLeitura(bool somenteLeitura) {
    if (FSomenteLeitura == somenteLeitura) return;
    FSomenteLeitura = somenteLeitura;
    emit Mudou();
}

bool TLigacaoCampo::Editavel() const {
    const Field* f = Campo();
    return !FSomenteLeitura && f && !f->ReadOnly;
}

// Not the opposite of Editavel: with the dataset closed and the screen not read-only, both are
// false, so the control takes no typing yet does not look read-only.
bool TLigacaoCampo::Bloqueado() const {
    const Field* f = Campo();
    return FSomenteLeitura || (f && f->ReadOnly);
}

void TLigacaoCampo::ComecarEdicao() {
    // A non-null Campo() means FDataset is set and open, so State() can be read; in Edit or Insert
    // nothing is done.
    if (FSomenteLeitura || !Campo() || FDataset->State() != DatasetState::Browse) return;
    // Raised around Edit() so the Mudou set off by the state change is seen as the link's own
    // doing.
    FEscrevendo = true;
    Protegido([&] { FDataset->Edit(); });
    FEscrevendo = false;
}

bool TLigacaoCampo::Escrever(const QVariant& valor, bool mostrarErro) {
    Field* f = Campo();
    if (!f) return false;
    if (FSomenteLeitura) {
        // Nothing reaches the record; the control shows the stored value again.
        emit Mudou();
        return false;
    }
    FEscrevendo = true;
    const auto escrever = [&] {
        // In Edit or Insert the value goes straight into the pending record; only Browse needs
        // Edit() first.
        if (FDataset->State() == DatasetState::Browse) FDataset->Edit();
        f->SetValue(valor);
    };
    bool ok = true;
    if (mostrarErro) {
        ok = Protegido(escrever);
    } else {
        // Here only EVeloraErro is turned into false, for the caller to show its own message.
        try {
            escrever();
        } catch (const EVeloraErro&) {
            ok = false;
        }
    }
    FEscrevendo = false;
    // After a refusal the control is told to show the stored value again in place of the typed
    // text.
    if (!ok) emit Mudou();
    return ok;
}

void PintarSomenteLeitura(QWidget* controle, bool somenteLeitura) {
    // Only the read-only colour is ever set on a control: its own palette says whether it is painted so.
    if (controle->testAttribute(Qt::WA_SetPalette) == somenteLeitura) return;
    QPalette cores; // sets nothing: the screen's colours
    if (somenteLeitura) cores.setColor(QPalette::Base, controle->palette().color(QPalette::Window));
    // A palette with nothing set clears WA_SetPalette and lets the widget inherit again, which the
    // test above then reads as not read-only.
    controle->setPalette(cores);
}

QString TextoEdicao(const Field& campo) {
    if (!EhCampoNumerico(campo.DataType()) && campo.DataType() != FieldType::Date)
        return campo.IsNull() ? QString() : campo.AsString();
    return TextoEdicao(campo, campo.Value());
}

QString TextoEdicao(const Field& campo, const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    // For example "12,5000" becomes "12,50" and "12,3450" becomes "12,345"; text without a comma
    // comes back unchanged.
    auto semZerosDemais = [](QString t) {
        // Two decimals at least, the four of the column only when they are used.
        const int virgula = int(t.indexOf(QLatin1Char(',')));
        while (virgula >= 0 && t.size() - virgula - 1 > 2 && t.endsWith(QLatin1Char('0')))
            t.chop(1);
        return t;
    };
    if (!EhCampoNumerico(campo.DataType()) && campo.DataType() != FieldType::Date) return valor.toString();
    const QVariant v = ConverterValor(valor, campo.DataType(), campo.FieldName());
    switch (campo.DataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(v.toLongLong());
    case FieldType::Currency:
        return semZerosDemais(v.value<Currency>().ToString(4, QLatin1Char(',')));
    case FieldType::Float:
        // Four decimals with a point, swapped for a comma before the surplus zeros go: 3.1 gives
        // "3,1000", then "3,10".
        return semZerosDemais(
            QString::number(v.toDouble(), 'f', 4).replace(QLatin1Char('.'), QLatin1Char(',')));
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return v.toString();
    }
}

bool EhCampoNumerico(FieldType tipo) {
    return tipo == FieldType::Integer || tipo == FieldType::LargeInt || tipo == FieldType::Currency ||
           tipo == FieldType::Float;
}

QVariant LerNumeroDigitado(const QString& texto, FieldType tipo, bool* ok) {
    *ok = true;
    // Blank or all-space text is not an error: ok stays true and the null QVariant empties the
    // field.
    if (texto.trimmed().isEmpty()) return {};
    const Currency c = Currency::LerDigitado(texto, ok);
    if (!*ok) return {};
    switch (tipo) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        // A whole-number field takes only a raw value that is an exact multiple of
        // Currency::Escala, so "12,5" is refused while "12,0" gives 12.
        if (c.Raw() % Currency::Escala != 0) {
            *ok = false;
            return {};
        }
        return QVariant::fromValue<qint64>(c.Trunc());
    case FieldType::Float:
        return c.ToDouble();
    default:
        return QVariant::fromValue(c);
    }
}

QString MensagemValorInvalido(const QString& texto, FieldType tipo, const QString& legenda) {
    QString nome;
    switch (tipo) {
    case FieldType::Date:
        nome = QStringLiteral("uma data válida (dd/mm/aaaa)");
        break;
    case FieldType::DateTime:
        nome = QStringLiteral("uma data e hora válidas (dd/mm/aaaa hh:mm:ss)");
        break;
    case FieldType::Time:
        nome = QStringLiteral("uma hora válida (hh:mm:ss)");
        break;
    case FieldType::Integer:
    case FieldType::LargeInt:
        nome = QStringLiteral("um número inteiro");
        break;
    // Currency, Float and any type not named above are asked for as a plain number.
    default:
        nome = QStringLiteral("um número");
    }
    return QStringLiteral("'%1' não é %2 para o campo %3.").arg(texto, nome, legenda);
}
