/*
 * Implements the texts of event types over the shared TpEvento table, the per-family registry of
 * code readers kept in a function-local static, and the reading of distribution schema names.
 * Registration and lookup both upper-case the family name before comparing, so "nfe" and "NFe"
 * reach the same entry.
 */
#include "nfe/document/EventosDFe.h"

#include "nfe/document/EnumsNFe.h"
#include "platform/core/Excecoes.h"

#include <vector>

using namespace CodigosFiscais;

// The size check stops the build when a value is added to TdfTpEvento without a row in TpEvento,
// or when an extra row is added.
static_assert(CobreTodosOsValores(TpEvento, teExcessoBagagem) && std::size(TpEvento) == teExcessoBagagem + 1);
static_assert(CobreTodosOsValores(SchemaDFe, schprocEventoBPe));

QString TpEventoToStr(TdfTpEvento v) {
    return EnumListaToStr(v, TpEvento);
}
QString TpEventoToNome(TdfTpEvento v) {
    return EnumListaToStr(v, TpEvento, &TItemTpEvento::Nome);
}

namespace {

// Built on first use with the NF-e family in it, so that no caller can reach the registry before it.
std::vector<TStrToTpEventoDFe>& ConversoresEvento() {
    static std::vector<TStrToTpEventoDFe> lista{{StrToTpEventoNFe, QStringLiteral("NFE")}};
    return lista;
}

} // namespace

void RegistrarConversorEvento(TStrToTpEvento conversor, const QString& nomeDFe) {
    const QString nome = nomeDFe.toUpper();
    auto& lista = ConversoresEvento();
    for (const TStrToTpEventoDFe& item : lista)
        if (item.NomeDFe == nome) return;
    lista.push_back({conversor, nome});
}

TdfTpEvento StrToTpEventoDFe(bool& ok, const QString& s, const QString& nomeDFe) {
    const QString nome = nomeDFe.toUpper();
    TdfTpEvento resultado = teNaoMapeado;
    ok = false;
    for (const TStrToTpEventoDFe& item : ConversoresEvento())
        if (item.NomeDFe == nome) resultado = item.StrToTpEventoMethod(ok, s);
    return resultado;
}

TSchemaDFe StrToSchemaDFe(const QString& s) {
    QString nome = s.section(QLatin1Char('_'), 0, 0);
    // From "resNFe_v1.01.xsd" the part before the first underscore is "resNFe", which becomes
    // "schresNFe". "schresNFe" has no underscore and already starts with "sch", so it passes
    // through unchanged.
    if (!nome.startsWith(QLatin1StringView("sch"))) nome.prepend(QLatin1StringView("sch"));
    bool ok = false;
    const TSchemaDFe resultado = StrToEnumLista(ok, nome, SchemaDFe);
    if (!ok) throw EVeloraErro(QStringLiteral("\"%1\" não é um valor TSchemaDFe válido.").arg(nome));
    return resultado;
}
