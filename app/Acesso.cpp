#include "Acesso.h"

#include "InfFile.h"

#include "platform/crypto/SenhaHash.h"
#include "platform/db/Connection.h"

namespace {

// A password an older database kept in clear is compared as that database compared it, both sides
// upper-cased.
bool SenhaConfere(const QString& senha, const QString& armazenado) {
    if (SenhaHash::EhResumo(armazenado)) return SenhaHash::Conferir(senha.toUpper(), armazenado);
    return !armazenado.isEmpty() && armazenado.toUpper() == senha.toUpper();
}

} // namespace

TConferenciaAcesso ConferirUsuario(Connection& conexao, const QString& nome, const QString& senha) {
    TConferenciaAcesso r;
    ResultSet linhas;
    // The check and the replacement of a clear-text password by its hash go together.
    Transaction transacao(conexao);
    try {
        linhas = conexao.Query(
            QStringLiteral("SELECT ID, SENHA, BLOQUEAR FROM USUARIO WHERE UPPER(USERNAME)=:USERNAME"),
            {{QStringLiteral("USERNAME"), nome.trimmed().toUpper()}});
    } catch (const ETextoLongo& e) {
        // Named as the login labels the field.
        throw ETextoLongo(QStringLiteral("NOME DO USUÁRIO"), e.Maximo(), e.Tamanho());
    }
    for (const auto& l : linhas.Linhas) {
        const QString armazenado = l[1].toString();
        if (!SenhaConfere(senha, armazenado)) continue;
        r.Reconhecido = true;
        r.ID = l[0].toInt();
        r.Bloqueado = l[2].toString() == QLatin1String("S");
        if (!r.Bloqueado && !SenhaHash::EhResumo(armazenado))
            conexao.ExecSQL(
                QStringLiteral("UPDATE USUARIO SET SENHA=:SENHA WHERE ID=:ID"),
                {{QStringLiteral("SENHA"), SenhaHash::Gerar(senha.toUpper())}, {QStringLiteral("ID"), r.ID}});
        break;
    }
    transacao.Commit();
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
