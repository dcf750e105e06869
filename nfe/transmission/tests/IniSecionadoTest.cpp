#include "nfe/transmission/IniSecionado.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace {

// Split by section, the text reads as one TArquivoIni would read it: names without regard to case, the
// first of two sections of one name wins, lines before the first section belong to none.
TEST(IniSecionado, LeComoUmArquivoIniSo) {
    TIniSecionado ini;
    ini.CarregarTexto(QStringLiteral("; nota\nsolta=1\n[Emitente]\r\nxNome=A\n [ Produto001 ] \ncProd=X\n"
                                     "[EMITENTE]\nxNome=B\nIE=9\n"));
    EXPECT_EQ(
        ini.Secao(QStringLiteral("emitente"))->LerTexto(QStringLiteral("Emitente"), QStringLiteral("xNome")),
        QStringLiteral("A"));
    EXPECT_EQ(ini.Secao(QStringLiteral("Emitente"))
                  ->LerTexto(QStringLiteral("Emitente"), QStringLiteral("IE"), "-"),
              QStringLiteral("-"));
    EXPECT_EQ(ini.Secao(QStringLiteral("PRODUTO001"))
                  ->LerTexto(QStringLiteral("Produto001"), QStringLiteral("cProd")),
              QStringLiteral("X"));
    EXPECT_EQ(ini.Secao(QStringLiteral("Destinatario")), nullptr);
    EXPECT_FALSE(ini.Texto().contains(QLatin1String("solta")));
}

// Writing keeps the sections in the order of their first write and each key in place.
TEST(IniSecionado, EscreveNaOrdemDaPrimeiraEscrita) {
    TIniSecionado ini;
    ini.SecaoParaEscrita(QStringLiteral("infNFe"))
        .EscreverTexto(QStringLiteral("infNFe"), QStringLiteral("ID"), "1");
    ini.SecaoParaEscrita(QStringLiteral("Emitente"))
        .EscreverTexto(QStringLiteral("Emitente"), QStringLiteral("xNome"), "A");
    ini.SecaoParaEscrita(QStringLiteral("INFNFE"))
        .EscreverTexto(QStringLiteral("infNFe"), QStringLiteral("Versao"), "4");
    ini.SecaoParaEscrita(QStringLiteral("infNFe"))
        .EscreverTexto(QStringLiteral("infNFe"), QStringLiteral("id"), "2");
    EXPECT_EQ(ini.Texto(), QStringLiteral("[infNFe]\r\nID=2\r\nVersao=4\r\n[Emitente]\r\nxNome=A\r\n"));
}

} // namespace
