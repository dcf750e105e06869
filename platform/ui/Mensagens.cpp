/*
 * Turns the screens' message calls into calls on the current messenger, fixing each box's title
 * and icon. The texts of the plain boxes pass through TextoParaUsuario, which puts in front the
 * user's name read from the function that DefinirFonteNomeUsuario installed. The program's own
 * notice and question get their text unchanged.
 */
#include "Mensagens.h"

#include "Mensageiro.h"

#include "platform/core/Excecoes.h"

namespace {
// A plain pointer: set during static initialisation by the session, before any box is shown.
TFonteNomeUsuario GFonteNomeUsuario = nullptr;

QString NomeUsuarioMensagens() {
    // With no source installed the name is empty, so no prefix is added.
    return GFonteNomeUsuario ? GFonteNomeUsuario() : QString();
}
} // namespace

void DefinirFonteNomeUsuario(TFonteNomeUsuario fonte) {
    GFonteNomeUsuario = fonte;
}

QString TextoParaUsuario(const QString& texto) {
    const QString nome = NomeUsuarioMensagens();
    // A name made only of spaces counts as none. With the name "X" and the text "Salvo.", the box
    // shows "X, \r\nSalvo.".
    if (QString(nome).remove(QLatin1Char(' ')).isEmpty()) return texto;
    return nome + QStringLiteral(", \r\n") + texto;
}

void MensagemInformacao(const QString& texto) {
    Mensageiro().Mostrar(TMensageiro::Icone::Informacao, QStringLiteral("Informação"),
                         TextoParaUsuario(texto));
}

bool MensagemConfirmacao(const QString& texto) {
    return Mensageiro().Confirmar(QStringLiteral("Atenção"), TextoParaUsuario(texto));
}

bool MensagemEscolha(const QString& texto, const QString& padrao, const QString& outra) {
    return Mensageiro().Escolher(QStringLiteral("Atenção"), TextoParaUsuario(texto), padrao, outra);
}

void MensagemAviso(const QString& texto) {
    Mensageiro().Mostrar(TMensageiro::Icone::Aviso, QStringLiteral("Mensagem"), TextoParaUsuario(texto));
}

void MensagemAtencao(const QString& texto) {
    Mensageiro().Mostrar(TMensageiro::Icone::Aviso, QStringLiteral("Atenção"), TextoParaUsuario(texto));
}

void MensagemAlerta(const QString& texto) {
    // Shows exactly the same box as MensagemAtencao.
    MensagemAtencao(texto);
}

void AvisoSistema(const QString& texto) {
    Mensageiro().Aviso(texto);
}

void AvisoSistemaErro(const QString& texto) {
    // Here the name goes into the title, not the text; with no user the title reads just "Atenção,
    // ".
    Mensageiro().AvisoErro(QStringLiteral("Atenção, ") + NomeUsuarioMensagens(), texto);
}

bool Questionar(const QString& titulo, const QString& texto, bool destaque) {
    return Mensageiro().Questionar(titulo, texto, destaque);
}

void AvisoSistemaAbortar(const QString& texto) {
    AvisoSistema(texto);
    // Abort runs only after the notice has returned.
    Abort();
}

void MostrarDialogoTarefa(const QString& titulo, const QString& texto) {
    // The plain Mostrar box with the error icon and one OK button; its text gets no user-name
    // prefix.
    Mensageiro().Mostrar(TMensageiro::Icone::Erro, titulo, texto);
}

void MostrarStatusNFe(const QString& titulo, const QString& status, bool mostrar) {
    Mensageiro().StatusNFe(titulo, status, mostrar);
}
