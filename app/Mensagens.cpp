/*
 * Wraps the messenger's dialogs in named helpers, each making exactly one Mensageiro() call. The
 * user messages put the logged-in user's name before the text and choose a title and icon. System
 * notices, questions and task dialogs show the text as given.
 */
#include "Mensagens.h"

#include "Funcoes.h"
#include "Global.h"
#include "Mensageiro.h"
#include "Usuario.h"

#include "platform/core/Excecoes.h"

// With no current user, or a user whose name is empty, the text comes back unchanged. Otherwise a
// user named Caixa and the text "Salvo" give "Caixa, ", then a CR LF break, then "Salvo".
QString TextoParaUsuario(const QString& texto) {
    const QString nome = GUsuario ? GUsuario->Nome() : QString();
    if (EstaVazio(nome)) return texto;
    return nome + QStringLiteral(", \r\n") + texto;
}

void MensagemInformacao(const QString& texto) {
    Mensageiro().Mostrar(TMensageiro::Icone::Informacao, QStringLiteral("Informação"),
                         TextoParaUsuario(texto));
}

bool MensagemConfirmacao(const QString& texto) {
    return Mensageiro().Confirmar(QStringLiteral("Atenção"), TextoParaUsuario(texto));
}

void MensagemAviso(const QString& texto) {
    Mensageiro().Mostrar(TMensageiro::Icone::Aviso, QStringLiteral("Mensagem"), TextoParaUsuario(texto));
}

void MensagemAtencao(const QString& texto) {
    Mensageiro().Mostrar(TMensageiro::Icone::Aviso, QStringLiteral("Atenção"), TextoParaUsuario(texto));
}

// An alert is the same dialog as an attention message: warning icon and title Atenção.
void MensagemAlerta(const QString& texto) {
    MensagemAtencao(texto);
}

void AvisoSistema(const QString& texto) {
    Mensageiro().Mostrar(TMensageiro::Icone::Aviso, QStringLiteral("Mensagem"), texto);
}

// The user's name goes into the title, not the text. With no user, the title ends after the comma.
void AvisoSistemaErro(const QString& texto) {
    const QString nome = GUsuario ? GUsuario->Nome() : QString();
    Mensageiro().Mostrar(TMensageiro::Icone::Erro, QStringLiteral("Atenção, ") + nome, texto);
}

// The third argument is ignored, so every question is a plain confirmation.
bool Questionar(const QString& titulo, const QString& texto, bool /*destaque*/) {
    return Mensageiro().Confirmar(titulo, texto);
}

// The notice is shown first, and Abort() runs only after that call returns.
void AvisoSistemaAbortar(const QString& texto) {
    AvisoSistema(texto);
    Abort();
}

void MostrarDialogoTarefa(const QString& titulo, const QString& texto) {
    Mensageiro().Mostrar(TMensageiro::Icone::Erro, titulo, texto);
}

void MostrarStatusNFe(const QString& titulo, const QString& status, bool mostrar) {
    Mensageiro().StatusNFe(titulo, status, mostrar);
}
