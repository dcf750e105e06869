#include "DBMemo.h"

#include "LigacaoCampo.h"

#include "platform/db/Dataset.h"

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent), TControleDados(this) {
    // Tab goes on to the next field, as in every other field of a form; a memo's text holds no tabs.
    setTabChangesFocus(true);
    connect(FLigacao, &TLigacaoCampo::Mudou, this, &TDBMemo::Mostrar);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!FMostrando) FLigacao->Escrever(toPlainText());
    });
}

void TDBMemo::SetCampo(Dataset* dataset, const QString& campo) {
    FLigacao->Ligar(dataset, campo);
}

void TDBMemo::Mostrar() {
    const Field* f = FLigacao->Campo();
    if (const bool somenteLeitura = !FLigacao->Editavel(); somenteLeitura != isReadOnly())
        QPlainTextEdit::setReadOnly(somenteLeitura);
    PintarSomenteLeitura(this, FLigacao->Bloqueado());
    if (FLigacao->Escrevendo()) return;
    const QString texto = f ? f->AsString() : QString();
    if (texto == toPlainText()) return;
    FMostrando = true;
    setPlainText(texto);
    FMostrando = false;
}
