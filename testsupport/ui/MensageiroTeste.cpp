/*
 * Implements the messenger double: Instalado installs it and puts the previous messenger back on
 * destruction; each box is recorded before AoMostrar runs.
 */
#include "MensageiroTeste.h"

TMensageiroTeste::Instalado::Instalado() {
    auto duplo = std::make_unique<TMensageiroTeste>();
    // Pointer kept before the move, since ownership passes to DefinirMensageiro.
    FDuplo = duplo.get();
    FAnterior = DefinirMensageiro(std::move(duplo));
}

TMensageiroTeste::Instalado::~Instalado() {
    DefinirMensageiro(std::move(FAnterior));
}

void TMensageiroTeste::Mostrar(Icone icone, const QString& titulo, const QString& texto) {
    Mensagens.append({icone, titulo, texto, false});
    if (AoMostrar) AoMostrar(Mensagens.last());
}

bool TMensageiroTeste::Confirmar(const QString& titulo, const QString& texto) {
    Mensagens.append({Icone::Pergunta, titulo, texto, true});
    if (AoMostrar) AoMostrar(Mensagens.last());
    // Queued answers come before Responder, each used once; with neither, the answer is No.
    if (!Respostas.empty()) {
        const bool r = Respostas.front();
        Respostas.pop_front();
        return r;
    }
    return Responder ? Responder(texto) : false;
}

void TMensageiroTeste::StatusNFe(const QString& titulo, const QString& status, bool mostrar) {
    StatusTitulo = titulo;
    StatusTexto = status;
    StatusVisivel = mostrar;
    // A closed status window is logged as "-", without its text.
    StatusHistorico << (mostrar ? titulo + QStringLiteral(": ") + status : QStringLiteral("-"));
}

QStringList TMensageiroTeste::Textos() const {
    QStringList r;
    for (const Mensagem& m : Mensagens)
        r << m.texto;
    return r;
}
