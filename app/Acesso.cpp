#include "Acesso.h"

#include "InfFile.h"

#include "platform/crypto/SenhaHash.h"
#include "platform/db/Connection.h"

namespace {
// The master login's historical name and password ("KWOBLE"), the password only as its hash.
const char* const UsuarioMestrePadrao = "KWOBLE";
const char* const SenhaMestrePadrao =
    "pbkdf2-sha256$100000$VmVsb3JhTWVzdHJlU2FsMQ==$T9NBFIV6/yJJvSixtIvKCPgeuQj6tAr3rAMAZvJojLQ=";
} // namespace

TConferenciaAcesso ConferirUsuario(Connection& conexao, const QString& nome, const QString& senha) {
    TConferenciaAcesso r;
    const ResultSet linhas = conexao.Query(
        QStringLiteral("SELECT ID, SENHA, BLOQUEAR FROM USUARIO WHERE UPPER(USERNAME)=:USERNAME"),
        {{QStringLiteral("USERNAME"), nome.trimmed().toUpper()}});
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
    const TInfFile ini;
    const QString usuario =
        ini.LerTexto(QStringLiteral("UsuarioMestre"), QLatin1String(UsuarioMestrePadrao)).trimmed();
    const QString hash =
        ini.LerTexto(QStringLiteral("SenhaMestre"), QLatin1String(SenhaMestrePadrao)).trimmed();
    if (usuario.isEmpty() || nome.trimmed().toUpper() != usuario.toUpper()) return false;
    return SenhaHash::Conferir(senha.toUpper(), hash);
}
