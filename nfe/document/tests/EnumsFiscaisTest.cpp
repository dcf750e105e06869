/*
 * Checks the fiscal enum converters in CodigosFiscais. The first test runs each table through the
 * shared VerificarIdaEVolta helper, passing a label, the table, its reader StrToX(ok, text) and
 * its writer XToStr(value). The other tests cover cases a round trip cannot reach: text outside a
 * table, empty and lower-case text, ICMS CST values that write the same digits, CSOSN groups,
 * printed descriptions, and the table of state signs and codes. Every reader reports success
 * through its bool& ok argument, so tests reuse one ok variable and check it after each call.
 */
#include "nfe/document/EnumsFiscais.h"

#include "IdaEVolta.h"

using namespace CodigosFiscais;

TEST(EnumsFiscais, CadaConversorIdaEVoltaPelaTabelaInteira) {
    // Arguments are always label, table, reader, writer. The reader and writer names do not always
    // follow the table's name: table CstIpi pairs with StrToCSTIPI and CSTIPIToStr.
    VerificarIdaEVolta("IndicadorPagamento", IndicadorPagamento, StrToIndicadorPagamento,
                       IndicadorPagamentoToStr);
    VerificarIdaEVolta("TipoImpressao", TipoImpressao, StrToTipoImpressao, TipoImpressaoToStr);
    VerificarIdaEVolta("TipoEmissao", TipoEmissao, StrToTipoEmissao, TipoEmissaoToStr);
    VerificarIdaEVolta("TipoAmbiente", TipoAmbiente, StrToTipoAmbiente, TipoAmbienteToStr);
    VerificarIdaEVolta("ProcessoEmissao", ProcessoEmissao, StrToProcessoEmissao, ProcessoEmissaoToStr);
    VerificarIdaEVolta("OrigemMercadoria", OrigemMercadoria, StrToOrigemMercadoria, OrigemMercadoriaToStr);
    VerificarIdaEVolta("DeterminacaoBaseIcms", DeterminacaoBaseIcms, StrToDeterminacaoBaseIcms,
                       DeterminacaoBaseIcmsToStr);
    VerificarIdaEVolta("DeterminacaoBaseIcmsST", DeterminacaoBaseIcmsST, StrToDeterminacaoBaseIcmsST,
                       DeterminacaoBaseIcmsSTToStr);
    VerificarIdaEVolta("MotivoDesoneracaoICMS", MotivoDesoneracaoICMS, StrToMotivoDesoneracaoICMS,
                       MotivoDesoneracaoICMSToStr);
    VerificarIdaEVolta("CstIpi", CstIpi, StrToCSTIPI, CSTIPIToStr);
    VerificarIdaEVolta("CstPis", CstPis, StrToCSTPIS, CSTPISToStr);
    VerificarIdaEVolta("CstCofins", CstCofins, StrToCSTCOFINS, CSTCOFINSToStr);
    VerificarIdaEVolta("IndicadorProcesso", IndicadorProcesso, StrToIndicadorProcesso,
                       IndicadorProcessoToStr);
    VerificarIdaEVolta("CRT", CRT, StrToCRT, CRTToStr);
    VerificarIdaEVolta("IndicadorTotal", IndicadorTotal, StrToIndicadorTotal, IndicadorTotalToStr);
    VerificarIdaEVolta("ECFModRef", ECFModRef, StrToECFModRef, ECFModRefToStr);
    VerificarIdaEVolta("ISSQNcSitTrib", ISSQNcSitTrib, StrToISSQNcSitTrib, ISSQNcSitTribToStr);
    VerificarIdaEVolta("DestinoOperacao", DestinoOperacao, StrToDestinoOperacao, DestinoOperacaoToStr);
    VerificarIdaEVolta("ConsumidorFinal", ConsumidorFinal, StrToConsumidorFinal, ConsumidorFinalToStr);
    VerificarIdaEVolta("PresencaComprador", PresencaComprador, StrToPresencaComprador,
                       PresencaCompradorToStr);
    VerificarIdaEVolta("FormaPagamento", FormaPagamento, StrToFormaPagamento, FormaPagamentoToStr);
    VerificarIdaEVolta("BandeiraCartao", BandeiraCartao, StrToBandeiraCartao, BandeiraCartaoToStr);
    VerificarIdaEVolta("RegTribISSQN", RegTribISSQN, StrToRegTribISSQN, RegTribISSQNToStr);
    VerificarIdaEVolta("indIEDest", indIEDest, StrToindIEDest, indIEDestToStr);
    VerificarIdaEVolta("TipoViaTransp", TipoViaTransp, StrToTipoViaTransp, TipoViaTranspToStr);
    VerificarIdaEVolta("TipoIntermedio", TipoIntermedio, StrToTipoIntermedio, TipoIntermedioToStr);
    VerificarIdaEVolta("indISS", indISS, StrToindISS, indISSToStr);
    VerificarIdaEVolta("indIncentivo", indIncentivo, StrToindIncentivo, indIncentivoToStr);
    VerificarIdaEVolta("TipoAutor", TipoAutor, StrToTipoAutor, TipoAutorToStr);
    VerificarIdaEVolta("IndOperacao", IndOperacao, StrToIndOperacao, IndOperacaoToStr);
    VerificarIdaEVolta("tpIntegra", tpIntegra, StrTotpIntegra, tpIntegraToStr);
    VerificarIdaEVolta("tpNF", tpNF, StrTotpNF, tpNFToStr);
    // SituacaoDFe and TpModal are checked with a reader only, and nullptr stands where the other
    // tables pass a writer.
    VerificarIdaEVolta("SituacaoDFe", SituacaoDFe, StrToSituacaoDFe, nullptr);
    VerificarIdaEVolta("TpModal", TpModal, StrToTpModal, nullptr);
}

// A reader given text outside its table sets ok to false and returns the value of the table's
// first row. This is why "3" comes back as taProducao and "7" as RTISSNenhum.
TEST(EnumsFiscais, TextoForaDaListaDaOPrimeiroValorDaLista) {
    // ok starts true, so the false that follows must have been written by the reader.
    bool ok = true;
    EXPECT_EQ(StrToTipoAmbiente(ok, QStringLiteral("3")), taProducao);
    EXPECT_FALSE(ok);
    // A valid code sets ok back to true on the same variable, so the reader writes ok on success
    // and on failure.
    EXPECT_EQ(StrToTipoAmbiente(ok, QStringLiteral("2")), taHomologacao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCRT(ok, QStringLiteral("4")), crtRegimeNormal);
    EXPECT_FALSE(ok);
    // The first listed value is not always the first identifier.
    EXPECT_EQ(StrToIndicadorTotal(ok, QStringLiteral("2")), itNaoSomaTotalNFe);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToRegTribISSQN(ok, QStringLiteral("7")), RTISSNenhum);
    EXPECT_FALSE(ok);
}

// Empty text can be a valid entry. StrToCRT reads it as crtRegimeNormal with ok true, but CRTToStr
// writes that value as "3", so empty text reads in and never comes back out.
TEST(EnumsFiscais, TextosVaziosEMaiusculas) {
    bool ok = false;
    EXPECT_EQ(StrToCRT(ok, QString()), crtRegimeNormal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CRTToStr(crtRegimeNormal), QStringLiteral("3"));
    // ipNenhum writes as empty text and reads back from it, so this table's round trip includes
    // the empty entry.
    EXPECT_EQ(IndicadorPagamentoToStr(ipNenhum), QString());
    EXPECT_EQ(StrToIndicadorPagamento(ok, QString()), ipNenhum);
    EXPECT_TRUE(ok);
    // Lower-case input is accepted: "n" gives ISSQNcSitTribNORMAL and "2b" gives ECFModRef2B, both
    // with ok true.
    EXPECT_EQ(StrToISSQNcSitTrib(ok, QStringLiteral("n")), ISSQNcSitTribNORMAL);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToECFModRef(ok, QStringLiteral("2b")), ECFModRef2B);
    EXPECT_TRUE(ok);
    EXPECT_EQ(MotivoDesoneracaoICMSToStr(mdiOlimpiadaRio2016), QStringLiteral("16"));
    // A value cast from an integer with no table row writes empty text instead of failing.
    EXPECT_EQ(CSTIPIToStr(static_cast<TdfCstIpi>(99)), QString());
}

// Several ICMS values write the same digits: cstPart10 writes "10", cstRep41 writes "41" and
// cstICMSOutraUF writes "90". They can only be read back from the marked texts in lido, such as
// "10part", "41rep" or "91". idGrupo is the expected group id, and it is empty where a value has
// none.
TEST(EnumsFiscais, CSTDoICMSEscreveOsDigitosELeOsTextosMarcados) {
    struct {
        TdfCSTIcms valor;
        const char* escrito;
        const char* lido;
        const char* idGrupo;
    } casos[] = {
        {cst00, "00", "00", "02"},
        {cst41, "41", "41", "06"},
        {cst45, "45", "45", ""},
        {cst90, "90", "90", "12"},
        {cstPart10, "10", "10part", "10a"},
        {cstPart90, "90", "90part", "10a"},
        {cstRep41, "41", "41rep", "10b"},
        {cstRep60, "60", "60rep", "10b"},
        {cstICMSOutraUF, "90", "91", ""},
        {cstICMSSN, "SN", "sn", ""},
        {cstVazio, "", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lido);
        EXPECT_EQ(CSTICMSToStr(c.valor), QString::fromUtf8(c.escrito));
        // CSTICMSToIdGrupo and IdGrupoCST are two functions for the same mapping, and they must
        // agree on every case.
        EXPECT_EQ(CSTICMSToIdGrupo(c.valor), QString::fromUtf8(c.idGrupo));
        EXPECT_EQ(IdGrupoCST(c.valor), QString::fromUtf8(c.idGrupo));
        bool ok = false;
        EXPECT_EQ(StrToCSTICMS(ok, QString::fromUtf8(c.lido)), c.valor);
        EXPECT_TRUE(ok);
    }
    bool ok = false;
    // Unmarked "10" reads as cst10, not cstPart10. The "part" marker is matched in any case, so
    // "90PART" gives cstPart90.
    EXPECT_EQ(StrToCSTICMS(ok, QStringLiteral("10")), cst10);
    EXPECT_EQ(StrToCSTICMS(ok, QStringLiteral("90PART")), cstPart90);
    // An unknown code falls back to cstVazio with ok false.
    EXPECT_EQ(StrToCSTICMS(ok, QStringLiteral("99")), cstVazio);
    EXPECT_FALSE(ok);
}

TEST(EnumsFiscais, CSOSNVazioEscreveZeroMasSoLeOTextoVazio) {
    // csosnVazio writes "0", yet reading "0" fails with ok false. Only empty text reads as
    // csosnVazio, which is why the loop below skips that row.
    EXPECT_EQ(CSOSNIcmsToStr(csosnVazio), QStringLiteral("0"));
    bool ok = true;
    EXPECT_EQ(StrToCSOSNIcms(ok, QStringLiteral("0")), csosnVazio);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToCSOSNIcms(ok, QString()), csosnVazio);
    EXPECT_TRUE(ok);
    for (const TItemCSOSNIcms& l : CSOSNIcms) {
        if (l.Valor == csosnVazio) continue;
        EXPECT_EQ(StrToCSOSNIcms(ok, CSOSNIcmsToStr(l.Valor)), l.Valor);
        EXPECT_TRUE(ok);
    }
    // Groups merge CSOSN values: csosn103 and csosn400 both fall in group "102" with id "10d",
    // csosn203 falls in "202", and csosnVazio has neither. The two group functions and the two id
    // functions must agree pairwise.
    struct {
        TdfCSOSNIcms valor;
        const char* grupo;
        const char* idGrupo;
    } grupos[] = {{csosn101, "101", "10c"}, {csosn103, "102", "10d"}, {csosn400, "102", "10d"},
                  {csosn201, "201", "10e"}, {csosn203, "202", "10f"}, {csosn500, "500", "10g"},
                  {csosn900, "900", "10h"}, {csosnVazio, "", ""}};
    for (const auto& g : grupos) {
        EXPECT_EQ(CSOSNIcmsToGrupo(g.valor), QString::fromUtf8(g.grupo)) << g.grupo;
        EXPECT_EQ(SufixoGrupoCSOSN(g.valor), QString::fromUtf8(g.grupo)) << g.grupo;
        EXPECT_EQ(CSOSNIcmsToIdGrupo(g.valor), QString::fromUtf8(g.idGrupo)) << g.grupo;
        EXPECT_EQ(IdGrupoCSOSN(g.valor), QString::fromUtf8(g.idGrupo)) << g.grupo;
    }
}

TEST(EnumsFiscais, DescricoesImpressas) {
    // Descriptions keep accents. IndicadorProcesso descriptions are upper case, while
    // FormaPagamento and BandeiraCartao keep mixed case.
    EXPECT_EQ(IndicadorProcessoToDescrStr(ipJusticaEstadual), QStringLiteral("JUSTIÇA ESTADUAL"));
    EXPECT_EQ(IndicadorProcessoToDescrStr(ipOutros), QStringLiteral("OUTROS"));
    EXPECT_EQ(FormaPagamentoToDescricao(fpCartaoCredito), QStringLiteral("Cartão de Crédito"));
    EXPECT_EQ(FormaPagamentoToDescricao(fpOutro), QStringLiteral("Outro"));
    EXPECT_EQ(BandeiraCartaoToDescStr(bcDinersClub), QStringLiteral("Diners Club"));
}

TEST(EnumsFiscais, EstadosPorSiglaECodigo) {
    // UFToCodigoUF matches the sign in upper case only and returns -1 on a miss. CodigoUFToUF
    // returns empty text for a code with no state.
    EXPECT_EQ(UFToCodigoUF(QStringLiteral("SP")), 35);
    EXPECT_EQ(UFToCodigoUF(QStringLiteral("sp")), -1);
    EXPECT_EQ(UFToCodigoUF(QStringLiteral("EX")), -1);
    EXPECT_EQ(CodigoUFToUF(43), QStringLiteral("RS"));
    EXPECT_EQ(CodigoUFToUF(90), QString());
    // Each row of UF must map its code to its sign and back to the same code.
    for (const TItemUF& l : UF)
        EXPECT_EQ(UFToCodigoUF(CodigoUFToUF(l.Codigo)), l.Codigo) << l.Sigla;
}
