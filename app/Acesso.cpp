#include "Acesso.h"

#include "InfFile.h"

#include "platform/crypto/SenhaHash.h"
#include "platform/db/Connection.h"

TConferenciaAcesso ConferirUsuario(Connection& conexao, const QString& nome, const QString& senha) {
    TConferenciaAcesso r;
    ResultSet linhas;
    try {
        linhas = conexao.Query(
            QStringLiteral("SELECT ID, SENHA, BLOQUEAR FROM USUARIO WHERE UPPER(USERNAME)=:USERNAME"),
            {{QStringLiteral("USERNAME"), nome.trimmed().toUpper()}});
    } catch (const ETextoLongo& e) {
        // Named as the login labels the field.
        throw ETextoLongo(QStringLiteral("NOME DO USUÁRIO"), e.Maximo(), e.Tamanho());
    }
    for (const auto& l : linhas.Linhas) {
        if (!SenhaHash::Conferir(senha.toUpper(), l[1].toString())) continue;
        r.Reconhecido = true;
        r.ID = l[0].toInt();
        r.Bloqueado = l[2].toString() == QLatin1String("S");
        break;
    }
    return r;
}

bool EhLoginMestre(const QString& nome, const QString& senha) {
    // Off unless an administrator wrote both the name and the hash of its password in the INI file.
    const TInfFile ini;
    const QString usuario = ini.LerTexto(QStringLiteral("UsuarioMestre"), QString()).trimmed();
    const QString hash = ini.LerTexto(QStringLiteral("SenhaMestre"), QString()).trimmed();
    if (usuario.isEmpty() || hash.isEmpty() || nome.trimmed().toUpper() != usuario.toUpper()) return false;
    return SenhaHash::Conferir(senha.toUpper(), hash);
}
