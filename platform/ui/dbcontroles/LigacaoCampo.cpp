#include "LigacaoCampo.h"

#include "platform/core/Currency.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"

void TLigacaoCampo::Ligar(Dataset* dataset, const QString& campo) {
    if (FDataset) disconnect(FDataset, nullptr, this, nullptr);
    FDataset = dataset;
    FCampo = campo;
    if (dataset) {
        connect(dataset, &Dataset::DataChanged, this, &TLigacaoCampo::Mudou);
        connect(dataset, &Dataset::StateChanged, this, &TLigacaoCampo::Mudou);
        connect(dataset, &Dataset::Scrolled, this, &TLigacaoCampo::Mudou);
        connect(dataset, &Dataset::RecordChanged, this, [this](int indice) {
            const Field* f = Campo();
            if (indice < 0 || (f && f->Index() == indice)) emit Mudou();
        });
    }
    emit Mudou();
}

Field* TLigacaoCampo::Campo() const {
    if (!FDataset || !FDataset->Active()) return nullptr;
    return FDataset->FindField(FCampo);
}

bool TLigacaoCampo::Editavel() const {
    const Field* f = Campo();
    return f && !f->ReadOnly;
}

void TLigacaoCampo::ComecarEdicao() {
    if (!Campo() || FDataset->State() != DatasetState::Browse) return;
    FEscrevendo = true;
    Protegido([&] { FDataset->Edit(); });
    FEscrevendo = false;
}

bool TLigacaoCampo::Escrever(const QVariant& valor, bool mostrarErro) {
    Field* f = Campo();
    if (!f) return false;
    FEscrevendo = true;
    const auto escrever = [&] {
        if (FDataset->State() == DatasetState::Browse) FDataset->Edit();
        f->SetValue(valor);
    };
    bool ok = true;
    if (mostrarErro) {
        ok = Protegido(escrever);
    } else {
        try {
            escrever();
        } catch (const EVeloraErro&) {
            ok = false;
        }
    }
    FEscrevendo = false;
    if (!ok) emit Mudou();
    return ok;
}

QString TextoEdicao(const Field& campo) {
    if (campo.IsNull()) return {};
    auto semZerosDemais = [](QString t) {
        // Two decimals at least, the four of the column only when they are used.
        const int virgula = int(t.indexOf(QLatin1Char(',')));
        while (virgula >= 0 && t.size() - virgula - 1 > 2 && t.endsWith(QLatin1Char('0')))
            t.chop(1);
        return t;
    };
    switch (campo.DataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(campo.AsLargeInt());
    case FieldType::Currency:
        return semZerosDemais(campo.AsCurrency().ToString(4, QLatin1Char(',')));
    case FieldType::Float:
        return semZerosDemais(
            QString::number(campo.AsFloat(), 'f', 4).replace(QLatin1Char('.'), QLatin1Char(',')));
    case FieldType::Date:
        return campo.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return campo.AsString();
    }
}
