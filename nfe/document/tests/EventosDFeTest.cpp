/*
 * Checks event codes and names shared across DF-e families, the converters registered per family
 * and reached through StrToTpEventoDFe, and the reading of distribution schema names.
 * RegistroPorFamilia registers converters during the test and reads through them straight away. A
 * schema name that fails to read throws EVeloraErro, and the test compares its message text.
 */
#include "nfe/document/EventosDFe.h"
#include "nfe/document/EnumsNFe.h"
#include "platform/core/Excecoes.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

using namespace CodigosFiscais;

namespace {

// Stub converter that reads any text as teCCe with ok true, so a family registered with it can be
// recognised by its result.
TdfTpEvento SempreCCe(bool& ok, const QString&) {
    ok = true;
    return teCCe;
}

} // namespace

TEST(EventosDFe, CodigosENomesDosEventos) {
    // Different events can write the same code: teCancSubst and teEncerramento both give "110112".
    EXPECT_EQ(TpEventoToStr(teCancSubst), QStringLiteral("110112"));
    EXPECT_EQ(TpEventoToStr(teEncerramento), QStringLiteral("110112"));
    EXPECT_EQ(TpEventoToStr(teExcessoBagagem), QStringLiteral("110117"));
    EXPECT_EQ(TpEventoToNome(teNaoMapeado), QStringLiteral("NaoMapeado"));
    EXPECT_EQ(TpEventoToNome(teautorizadoRedespIntermed), QStringLiteral("AutorizadoRedespIntermed"));
    EXPECT_EQ(TpEventoToNome(teCancSubst), QStringLiteral("CancelamentoPorSubstituicao"));
    EXPECT_EQ(TpEventoToNome(teAlteracaoPoltrona), QStringLiteral("AlteracaoPoltrona"));
    // Some events have empty names, and the duplicate-name loop skips those rows.
    EXPECT_EQ(TpEventoToNome(teComprEntrega), QString());
    EXPECT_EQ(TpEventoToNome(tePagamentoOperacao), QString());
    EXPECT_EQ(TpEventoToNome(teExcessoBagagem), QStringLiteral("ExcessoBagagem"));
    // Each name is its identifier without "te", so every named row must differ from the others.
    for (const TItemTpEvento& l : TpEvento)
        for (const TItemTpEvento& outro : TpEvento)
            if (&l != &outro && *l.Nome) {
                EXPECT_STRNE(l.Nome, outro.Nome);
            }
}

TEST(EventosDFe, RegistroPorFamilia) {
    bool ok = false;
    // The family name matches in any case, so "nFe" and "NFE" both reach the NF-e converter. An
    // unknown code, or a family with no converter such as "CTe", gives teNaoMapeado with ok false.
    EXPECT_EQ(StrToTpEventoDFe(ok, QStringLiteral("110112"), QStringLiteral("nFe")), teCancSubst);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpEventoDFe(ok, QStringLiteral("999999"), QStringLiteral("NFE")), teNaoMapeado);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTpEventoDFe(ok, QStringLiteral("110110"), QStringLiteral("CTe")), teNaoMapeado);
    EXPECT_FALSE(ok);

    // A second converter for the NF-e family is ignored; a new family is reached by any capitalisation.
    RegistrarConversorEvento(SempreCCe, QStringLiteral("nfe"));
    // "110111" still reads as teCancelamento, which shows the second registration for the NF-e
    // family was ignored.
    EXPECT_EQ(StrToTpEventoDFe(ok, QStringLiteral("110111"), QStringLiteral("NFe")), teCancelamento);
    RegistrarConversorEvento(SempreCCe, QStringLiteral("Teste"));
    // "TESTE" reaches the family registered as "Teste", and the stub accepts any code.
    EXPECT_EQ(StrToTpEventoDFe(ok, QStringLiteral("qualquer"), QStringLiteral("TESTE")), teCCe);
    EXPECT_TRUE(ok);
}

TEST(EventosDFe, SchemasDeDocumentosDistribuidos) {
    // The text is cut at its first underscore and prefixed with "sch" unless it already starts
    // with lower-case "sch". The result then matches a TSchemaDFe name in any case, so "PROCCTE"
    // finds schprocCTe.
    EXPECT_EQ(StrToSchemaDFe(QStringLiteral("procNFe_v1.00.xsd")), schprocNFe);
    EXPECT_EQ(StrToSchemaDFe(QStringLiteral("resNFe_v1.01.xsd")), schresNFe);
    EXPECT_EQ(StrToSchemaDFe(QStringLiteral("schresEvento")), schresEvento);
    EXPECT_EQ(StrToSchemaDFe(QStringLiteral("PROCCTE_v3.00.xsd")), schprocCTe);
    struct {
        const char* texto;
        const char* mensagem;
    } casos[] = {{"retDistDFeInt_v1.01.xsd", "\"schretDistDFeInt\" não é um valor TSchemaDFe válido."},
                 {"SCHresNFe", "\"schSCHresNFe\" não é um valor TSchemaDFe válido."},
                 {"", "\"sch\" não é um valor TSchemaDFe válido."}};
    // A miss throws EVeloraErro quoting the prefixed name. "SCHresNFe" gains a second prefix
    // because the check for "sch" is case-sensitive, and empty text is quoted as "sch".
    for (const auto& c : casos) {
        try {
            StrToSchemaDFe(QString::fromUtf8(c.texto));
            ADD_FAILURE() << "sem erro para " << c.texto;
        } catch (const EVeloraErro& e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.mensagem));
        }
    }
}
