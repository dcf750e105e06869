/*
 * Checks the NF-e enum converters. It runs whole tables through VerificarIdaEVolta, then tests the
 * event layouts that share one service name, the mapping from layout to schema, schema and
 * event-schema names, and reading the layout version from a number. It ends with event codes and
 * the freight, vehicle and arms descriptions printed on the DANFE. LayOut uses the web service
 * name as its text, and the two version tables are checked through their writers only.
 */
#include "nfe/document/EnumsNFe.h"

#include "IdaEVolta.h"

using namespace CodigosFiscais;

TEST(EnumsNFe, CadaConversorIdaEVoltaPelaTabelaInteira) {
    VerificarIdaEVolta("FinalidadeNFe", FinalidadeNFe, StrToFinalidadeNFe, FinalidadeNFeToStr);
    // For LayOut the text is the service name: ServicoToLayOut reads it and LayOutToServico writes
    // it.
    VerificarIdaEVolta("LayOut", LayOut, ServicoToLayOut, LayOutToServico);
    VerificarIdaEVolta("ModeloDF", ModeloDF, StrToModeloDF, ModeloDFToStr);
    VerificarIdaEVolta("TipoOperacao", TipoOperacao, StrToTipoOperacao, TipoOperacaoToStr);
    VerificarIdaEVolta("CondicaoVeiculo", CondicaoVeiculo, StrToCondicaoVeiculo, CondicaoVeiculoToStr);
    VerificarIdaEVolta("TipoArma", TipoArma, StrToTipoArma, TipoArmaToStr);
    VerificarIdaEVolta("IndEscala", IndEscala, StrToIndEscala, IndEscalaToStr);
    VerificarIdaEVolta("ModalidadeFrete", ModalidadeFrete, StrToModalidadeFrete, ModalidadeFreteToStr);
    VerificarIdaEVolta("TpEventoNFe", TpEventoNFe, StrToTpEventoNFe, TpEventoToStr);
    // The version tables have no text reader, so nullptr fills the reader slot. DblToVersaoDF
    // reads them from a number instead.
    VerificarIdaEVolta("VersaoDF", VersaoDF, nullptr, VersaoDFToStr);
    VerificarIdaEVolta("VersaoQrCode", VersaoQrCode, nullptr, VersaoQrCodeToStr);
}

TEST(EnumsNFe, ServicosDeEventoDividemUmNome) {
    bool ok = false;
    // Several event layouts write "RecepcaoEvento", and reading that name returns LayNFeEventoAN.
    // So LayNFeCCe writes a name that reads back as a different layout.
    EXPECT_EQ(ServicoToLayOut(ok, QStringLiteral("RecepcaoEvento")), LayNFeEventoAN);
    EXPECT_TRUE(ok);
    EXPECT_EQ(LayOutToServico(LayNFeCCe), QStringLiteral("RecepcaoEvento"));
    // An unknown service gives LayNfeRecepcao with ok false.
    EXPECT_EQ(ServicoToLayOut(ok, QStringLiteral("NfeQualquer")), LayNfeRecepcao);
    EXPECT_FALSE(ok);
    // The authorisation and reception layouts share schNfe. A layout cast from 40, which has no
    // mapping, gives schErro.
    EXPECT_EQ(LayOutToSchema(LayNfeAutorizacao), schNfe);
    EXPECT_EQ(LayOutToSchema(LayNfeRecepcao), schNfe);
    EXPECT_EQ(LayOutToSchema(LayNFeEventoAN), schenvEvento);
    EXPECT_EQ(LayOutToSchema(LayNFCeEPEC), scheventoEPEC);
    EXPECT_EQ(LayOutToSchema(static_cast<TLayOut>(40)), schErro);
}

TEST(EnumsNFe, NomesDosSchemas) {
    EXPECT_EQ(SchemaNFeToStr(schconsReciNFe), QStringLiteral("consReciNFe"));
    EXPECT_EQ(SchemaNFeToStr(schNfe), QStringLiteral("Nfe"));
    EXPECT_EQ(SchemaNFeToStr(schenvEvento), QStringLiteral("envEvento"));
    // TpEventoToSchemaStr names only event schemas, as "e" followed by the event code. schNfe
    // gives empty text.
    EXPECT_EQ(TpEventoToSchemaStr(schNfe), QString());
    EXPECT_EQ(TpEventoToSchemaStr(schEnvCCe), QStringLiteral("e110110"));
    EXPECT_EQ(TpEventoToSchemaStr(schManifDestOperNaoRealizada), QStringLiteral("e210240"));
}

TEST(EnumsNFe, VersaoDoLeiautePorNumero) {
    struct {
        double numero;
        TdfVersaoDF versao;
    } casos[] = {{0, ve200},    {2.0, ve200},  {2.5, ve200}, {2.99, ve200},
                 {3.0, ve300},  {3.09, ve300}, {3.1, ve310}, {QStringLiteral("3.10").toDouble(), ve310},
                 {3.99, ve310}, {4.0, ve400},  {5, ve400}};
    for (const auto& c : casos) {
        bool ok = false;
        EXPECT_EQ(DblToVersaoDF(ok, c.numero), c.versao) << c.numero;
        EXPECT_TRUE(ok);
    }
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(ve310), 3.1);
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(ve200), 2.0);
    // The version is written with two decimals, so ve400 becomes "4.00".
    EXPECT_EQ(VersaoDFToStr(ve400), QStringLiteral("4.00"));
    EXPECT_DOUBLE_EQ(VersaoQrCodeToDbl(veqr200), 2.0);
    EXPECT_EQ(ModeloDFToPrefixo(moNFCe), QStringLiteral("NFCe"));
    EXPECT_EQ(ModeloDFToPrefixo(moNFe), QStringLiteral("NFe"));
}

TEST(EnumsNFe, EventosDaNFe) {
    bool ok = false;
    EXPECT_EQ(StrToTpEventoNFe(ok, QStringLiteral("110112")), teCancSubst);
    EXPECT_TRUE(ok);
    // An event code missing from the NF-e table gives teNaoMapeado with ok false.
    EXPECT_EQ(StrToTpEventoNFe(ok, QStringLiteral("110113")), teNaoMapeado);
    EXPECT_FALSE(ok);
}

TEST(EnumsNFe, DescricoesDoDANFE) {
    // The freight description depends on the layout version. mfContaDestinatario prints "DEST/REM"
    // before ve400 and "DESTINATARIO" from ve400 on.
    EXPECT_EQ(ModalidadeFreteToDescStr(mfContaDestinatario, ve310), QStringLiteral("1 - DEST/REM"));
    EXPECT_EQ(ModalidadeFreteToDescStr(mfContaDestinatario, ve400), QStringLiteral("1 - DESTINATARIO"));
    EXPECT_EQ(ModalidadeFreteToDescStr(mfContaEmitente, ve200), QStringLiteral("0 - EMITENTE"));
    EXPECT_EQ(ModalidadeFreteToDescStr(mfSemFrete, ve400), QStringLiteral("9 - SEM FRETE"));

    // Unknown codes print the input followed directly by "NÃO DEFINIDO" or "NÃO DEFINIDA", with no
    // hyphen and no padding ("8", "0"). Known species codes are padded to two digits ("05").
    // VeicVINToDescStr is the exception: "n" prints only the placeholder, without the input.
    const struct {
        QString obtido;
        QString esperado;
    } casos[] = {
        {VeicRestricaoToDescStr(1), QStringLiteral("1-ALIENAÇÃO FIDUCIÁRIA")},
        {VeicRestricaoToDescStr(7), QStringLiteral("7NÃO DEFINIDO")},
        {VeicCorDENATRANToDescStr(QStringLiteral("07")), QStringLiteral("07-GRENÁ")},
        {VeicCorDENATRANToDescStr(QStringLiteral("XX")), QStringLiteral("XXNÃO DEFINIDA")},
        {VeicCorDENATRANToDescStr(QStringLiteral("0")), QStringLiteral("0NÃO DEFINIDA")},
        {VeicVINToDescStr(QStringLiteral("R")), QStringLiteral("R-REMARCADO")},
        {VeicVINToDescStr(QStringLiteral("n")), QStringLiteral("NÃO DEFINIDA")},
        {VeicEspecieToDescStr(5), QStringLiteral("05-TRAÇÃO")},
        {VeicEspecieToDescStr(8), QStringLiteral("8NÃO DEFINIDA")},
        {VeicTipoToDescStr(26), QStringLiteral("26-MOTOR-CASA")},
        {VeicTipoToDescStr(0), QStringLiteral("0NÃO DEFINIDO")},
        {VeicCombustivelToDescStr(QStringLiteral("18")), QStringLiteral("18-GASOLINA/ELÉTRICO")},
        {VeicCombustivelToDescStr(QStringLiteral("G")), QStringLiteral("GNÃO DEFINIDO")},
        {VeicCondicaoToDescStr(cvSemiAcabado), QStringLiteral("3-SEMI-ACABADO")},
        {VeicTipoOperacaoToDescStr(toFaturamentoDireto), QStringLiteral("2-FAT. DIRETO CONS. FINAL")},
        {ArmaTipoToDescStr(taUsoRestrito), QStringLiteral("1-USO RESTRITO")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.obtido, c.esperado);
}

TEST(EnumsNFe, IndicadorDeEscala) {
    bool ok = false;
    // Empty text reads as ieNenhum and lower-case "s" reads as ieRelevante, both with ok true.
    EXPECT_EQ(StrToIndEscala(ok, QString()), ieNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToIndEscala(ok, QStringLiteral("s")), ieRelevante);
    EXPECT_TRUE(ok);
}
