/*
 * Builds database errors and classifies each one from the server's GDS codes, the system error
 * number and the refusal text. The protected constructor takes a fixed class and its own
 * Portuguese message. LancarErroBanco throws lock conflicts as EConflitoBloqueio and every other
 * error as EDatabaseError.
 */
#include "DatabaseError.h"

#include <ibase.h>

#include <cerrno>

namespace {

// Checked in this order, a later match overriding an earlier one, as the translated messages expect
// (an error naming both foreign-key cases counts as a missing code).
ClasseErroBanco Classificar(const QList<long>& gds, const QString& mensagem, int erroSistema,
                            const QString& recusa) {
    auto tem = [&](long c) { return gds.contains(c); };
    ClasseErroBanco c = ClasseErroBanco::Desconhecido;
    // A trigger's exception counts as a refusal only when its text was extracted. Without that
    // text the error stays unknown unless a later test matches.
    if (tem(isc_except) && !recusa.isEmpty()) c = ClasseErroBanco::Recusa;
    if (tem(isc_unique_key_violation) || tem(isc_no_dup)) c = ClasseErroBanco::Duplicidade;
    if (tem(isc_foreign_key) && tem(isc_foreign_key_references_present)) c = ClasseErroBanco::RegistroEmUso;
    if (tem(isc_foreign_key) && tem(isc_foreign_key_target_doesnt_exist))
        c = ClasseErroBanco::CodigoInexistente;
    // Firebird words a NOT NULL violation as a validation error whose value is "*** null ***".
    if ((tem(isc_not_valid) || tem(isc_not_valid_for) || tem(isc_not_valid_for_var)) &&
        mensagem.contains(QLatin1String("*** null ***")))
        c = ClasseErroBanco::CampoObrigatorio;
    if (tem(isc_string_truncation) || tem(isc_trunc_limits)) c = ClasseErroBanco::TextoLongo;
    // This test comes after the constraint cases, so an error that carries both a unique-key code
    // and a lock-conflict code ends as ConflitoBloqueio.
    if (tem(isc_lock_conflict) || tem(isc_lock_timeout) || tem(isc_deadlock) || tem(isc_update_conflict))
        c = ClasseErroBanco::ConflitoBloqueio;
    if (tem(isc_already_opened)) c = ClasseErroBanco::BancoEmUso;
    if (tem(isc_shutdown)) c = ClasseErroBanco::BancoFechado;
    // Opening: garbage fails as a bad format, a folder as a read error, a file too short to be a database
    // as an I/O error with a text of its own.
    if (tem(isc_bad_db_format) ||
        (tem(isc_io_error) && (tem(isc_io_read_err) || (tem(isc_random) && erroSistema == 0))))
        c = ClasseErroBanco::ArquivoInvalido;
    // The system error number refines an I/O error and, because it is tested later, overrides
    // ArquivoInvalido: ENOENT together with a read-error code gives ArquivoInexistente.
    if (tem(isc_io_error) && erroSistema == ENOENT) c = ClasseErroBanco::ArquivoInexistente;
    if (tem(isc_io_error) && (erroSistema == EACCES || erroSistema == EPERM || erroSistema == EROFS))
        c = ClasseErroBanco::SemPermissao;
    if (tem(isc_network_error) || tem(isc_net_connect_err)) c = ClasseErroBanco::ServidorInacessivel;
    // This test is last, so a refused login outranks every other class.
    if (tem(isc_login)) c = ClasseErroBanco::LoginRecusado;
    return c;
}

} // namespace

// FClasse is declared last, so it is initialized after FGdsCodes has received the moved list.
// Classifying from the gdsCodes parameter here would read the moved-from list.
EDatabaseError::EDatabaseError(const QString& mensagem, int sqlCode, QList<long> gdsCodes, int erroSistema,
                               const QString& recusa)
    : std::runtime_error(mensagem.toStdString()), FMensagem(mensagem), FSqlCode(sqlCode),
      FGdsCodes(std::move(gdsCodes)), FErroSistema(erroSistema), FRecusa(recusa),
      FClasse(Classificar(FGdsCodes, FMensagem, erroSistema, FRecusa)) {}

// There are no server codes here: SqlCode and ErroSistema stay 0, GdsCodes is empty and GdsCode()
// returns 0.
EDatabaseError::EDatabaseError(const QString& mensagem, ClasseErroBanco classe)
    : std::runtime_error(mensagem.toStdString()), FMensagem(mensagem), FClasse(classe) {}

// The arguments go in as field, length, maximum. With campo "Nome", maximo 10 and tamanho 12 the
// message reads "O texto informado em Nome tem 12 caracteres, mas o campo aceita no máximo 10."
ETextoLongo::ETextoLongo(const QString& campo, int maximo, int tamanho)
    : EDatabaseError(QStringLiteral("O texto informado em %1 tem %2 caracteres, mas o campo aceita no "
                                    "máximo %3.")
                         .arg(campo)
                         .arg(tamanho)
                         .arg(maximo),
                     ClasseErroBanco::TextoLongo),
      FCampo(campo), FMaximo(maximo), FTamanho(tamanho) {}

void ETextoLongo::Conferir(const QString& campo, int maximo, const QVariant& valor) {
    int tamanho = 0;
    if (valor.metaType().id() == QMetaType::QByteArray) {
        tamanho = int(valor.toByteArray().size());
    } else {
        // Characters are counted as code points, so one outside the basic plane counts once, not
        // as two UTF-16 units. For example, "abc  " with maximo 3 gives tamanho 3 and passes.
        QString texto = valor.toString();
        while (texto.endsWith(QLatin1Char(' ')))
            texto.chop(1);
        tamanho = int(texto.toUcs4().size());
    }
    if (tamanho > maximo) throw ETextoLongo(campo, maximo, tamanho);
}

ERegistroAlterado::ERegistroAlterado(const QString& tabela)
    : EDatabaseError(
          QStringLiteral("O registro de %1 foi alterado ou excluído por outro usuário depois de lido; "
                         "nada foi gravado.")
              .arg(tabela),
          ClasseErroBanco::RegistroAlterado),
      FTabela(tabela) {}

void LancarErroBanco(const QString& mensagem, int sqlCode, QList<long> gdsCodes, int erroSistema,
                     const QString& recusa) {
    EDatabaseError erro(mensagem, sqlCode, std::move(gdsCodes), erroSistema, recusa);
    // The subclass is a copy of the classified error, so it keeps the codes and the message.
    if (erro.Classe() == ClasseErroBanco::ConflitoBloqueio) throw EConflitoBloqueio(erro);
    throw erro;
}
