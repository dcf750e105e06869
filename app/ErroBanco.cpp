#include "ErroBanco.h"

#include "Mensagens.h"

#include "platform/core/Excecoes.h"

TErroTraduzido ClassificarErroBanco(const QString& m) {
    TErroTraduzido r{QStringLiteral("Ação do usuário"), m};
    // Later matches override earlier ones. Firebird 3 words a missing required value as a validation
    // error on a null value, so that text counts as "must have a value" too.
    if (m.contains(QLatin1String("UNIQUE KEY")))
        r = {QStringLiteral("Duplicidade"),
             QStringLiteral(
                 "O processo que você está realizando, está tentando duplicar um registro que já existe.")};
    if (m.contains(QLatin1String("Foreign key")) && m.contains(QLatin1String("present for the record")))
        r = {QStringLiteral("Exclusão"),
             QStringLiteral("Não pode ser excluido. Está sendo utilizado por outro registro.")};
    if (m.contains(QLatin1String("Foreign key")) && m.contains(QLatin1String("target does not exist")))
        r = {QStringLiteral("Inexistência"), QStringLiteral("O codigo digitado não existe.")};
    if (m.contains(QLatin1String("must have a value")) ||
        (m.contains(QLatin1String("validation error for column")) &&
         m.contains(QLatin1String("*** null ***"))))
        r = {QStringLiteral("Campo obrigatório"), QStringLiteral("Informe os campos obrigatórios.")};
    return r;
}

void TraduzirErroBanco(const QString& mensagem) {
    const TErroTraduzido e = ClassificarErroBanco(mensagem);
    MostrarDialogoTarefa(e.Titulo, e.Texto);
    Abort();
}
