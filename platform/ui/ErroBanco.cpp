/*
 * Turns a database error into the title and text the user sees, choosing by the error's class, and
 * TraduzirErroBanco shows that pair in a task dialog. Most classes get a fixed Portuguese
 * sentence. The refusal class shows the error's own refusal text. Text that is too long from the
 * server, and any class not listed, keep the server's message only as a detail under a sentence,
 * built by ComDetalhe.
 */
#include "ErroBanco.h"

#include "Mensagens.h"

#include "platform/db/DatabaseError.h"

namespace {
// The user's sentence comes first, then a blank line, the "Detalhe do servidor:" heading and the
// raw server text, all with CRLF line breaks.
QString ComDetalhe(const QString& texto, const QString& servidor) {
    return texto + QStringLiteral("\r\n\r\nDetalhe do servidor:\r\n") + servidor;
}
} // namespace

// Every listed class except Desconhecido returns from its own case. Desconhecido breaks out of the
// switch to the fallback at the end, and so does any class value outside the listed enumerators.
TErroTraduzido ClassificarErroBanco(const EDatabaseError& erro) {
    switch (erro.Classe()) {
    case ClasseErroBanco::Duplicidade:
        return {
            QStringLiteral("Duplicidade"),
            QStringLiteral(
                "O processo que você está realizando, está tentando duplicar um registro que já existe.")};
    case ClasseErroBanco::RegistroEmUso:
        return {QStringLiteral("Exclusão"),
                QStringLiteral("Não pode ser excluido. Está sendo utilizado por outro registro.")};
    case ClasseErroBanco::CodigoInexistente:
        return {QStringLiteral("Inexistência"), QStringLiteral("O codigo digitado não existe.")};
    case ClasseErroBanco::CampoObrigatorio:
        return {QStringLiteral("Campo obrigatório"), QStringLiteral("Informe os campos obrigatórios.")};
    case ClasseErroBanco::TextoLongo:
        // Refused before SQL, the message is already the user's; from the server, it is only the detail.
        if (dynamic_cast<const ETextoLongo*>(&erro))
            return {QStringLiteral("Texto muito longo"), erro.Mensagem()};
        return {
            QStringLiteral("Texto muito longo"),
            ComDetalhe(QStringLiteral("Um texto informado é maior do que o campo aceita."), erro.Mensagem())};
    case ClasseErroBanco::ConflitoBloqueio:
        return {QStringLiteral("Registro em uso"),
                QStringLiteral("Este registro está sendo alterado por outro usuário.\r\n"
                               "Aguarde alguns instantes e tente novamente.")};
    case ClasseErroBanco::BancoEmUso:
        return {QStringLiteral("Banco de dados em uso"),
                QStringLiteral("O banco de dados está em uso por outra cópia do programa.\r\n\r\n"
                               "Para usar o sistema em mais de um computador ao mesmo tempo, instale o "
                               "servidor Firebird 3 e informe-o nas configurações (Server e porta).")};
    case ClasseErroBanco::BancoFechado:
        return {QStringLiteral("Banco de dados fechado"),
                QStringLiteral("O banco de dados está fechado aos outros programas enquanto é atualizado ou "
                               "passa por manutenção.\r\n\r\nEspere o fim da atualização e abra o sistema "
                               "novamente.")};
    case ClasseErroBanco::ArquivoInexistente:
        return {QStringLiteral("Banco de dados não encontrado"),
                QStringLiteral("O arquivo do banco de dados não foi encontrado.")};
    case ClasseErroBanco::ArquivoInvalido:
        return {QStringLiteral("Banco de dados inválido"),
                QStringLiteral("O arquivo informado não é um banco de dados do sistema (ou está danificado).")};
    case ClasseErroBanco::SemPermissao:
        return {QStringLiteral("Sem permissão"),
                QStringLiteral("O sistema não tem permissão para abrir o arquivo do banco de dados.")};
    case ClasseErroBanco::ServidorInacessivel:
        return {QStringLiteral("Servidor não encontrado"),
                QStringLiteral("O servidor de banco de dados não respondeu. Confira se ele está ligado e "
                               "acessível pela rede.")};
    case ClasseErroBanco::LoginRecusado:
        return {QStringLiteral("Acesso negado"),
                QStringLiteral("O servidor de banco de dados recusou o usuário e a senha do sistema.")};
    case ClasseErroBanco::Recusa:
        // The database's own code words its refusals for the user.
        return {QStringLiteral("Ação do usuário"), erro.Recusa()};
    case ClasseErroBanco::RegistroAlterado:
        return {
            QStringLiteral("Registro alterado"),
            QStringLiteral("Este registro foi alterado ou excluído por outro usuário depois que a tela o "
                           "leu, e nada foi gravado.\r\nCancele a alteração e abra o registro de novo para "
                           "vê-lo como está agora.")};
    case ClasseErroBanco::Desconhecido:
        break;
    }
    // Fallback example: a server message "X" becomes "O banco de dados não concluiu a operação.",
    // a blank line, "Detalhe do servidor:", then "X".
    return {QStringLiteral("Ação do usuário"),
            ComDetalhe(QStringLiteral("O banco de dados não concluiu a operação."), erro.Mensagem())};
}

// Classification stays separate so the pair can be built without a dialog; this only shows what
// ClassificarErroBanco returned.
void TraduzirErroBanco(const EDatabaseError& erro) {
    const TErroTraduzido e = ClassificarErroBanco(erro);
    MostrarDialogoTarefa(e.Titulo, e.Texto);
}
