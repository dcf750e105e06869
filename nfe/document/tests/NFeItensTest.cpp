/*
 * Tests the item types of an invoice line. A freshly created line starts with its item number at
 * zero, every sub-list empty, no scale indicator, ICMS CST 00 and an empty CSOSN. A vehicle's fuel
 * code turns into a description. Copying a line collection carries the fuel group along with its
 * nested groups.
 */
#include "nfe/document/NFeItens.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

TEST(NFeItens, NewLineStartsEmptyWithNoScaleIndicator) {
    TDetCollection det;
    const TDetCollectionItem& linha = det.New();
    EXPECT_EQ(linha.Prod.nItem, 0);
    EXPECT_EQ(linha.Prod.indEscala, ieNenhum);
    EXPECT_EQ(linha.Prod.NVE.Count(), 0);
    EXPECT_EQ(linha.Prod.DI.Count(), 0);
    EXPECT_EQ(linha.Prod.detExport.Count(), 0);
    EXPECT_EQ(linha.Prod.rastro.Count(), 0);
    EXPECT_EQ(linha.Prod.med.Count(), 0);
    EXPECT_EQ(linha.Prod.arma.Count(), 0);
    EXPECT_EQ(linha.Imposto.ICMS.CST, cst00);
    EXPECT_EQ(linha.Imposto.ICMS.CSOSN, csosnVazio);

    // A new import declaration likewise starts with no additions.
    TDICollection di;
    EXPECT_EQ(di.New().adi.Count(), 0);
}

TEST(NFeItens, FuelDescriptionOfTheVehicle) {
    const struct {
        const char* tpComb;
        const char* descricao;
    } casos[] = {
        {"02", "02 - GASOLINA"},
        {"2", "02 - GASOLINA"},
        {"1", "01 - ALCOOL"},
        {"11", "11 - VIDE/CAMPO/OBSERVACAO"},
        {"18", "18 - GASOLINA/ELETRICO"},
        {"19", "19"},
        {"0", "0"},
        {"-2", "-2"},
        {"", ""},
        {"GNV", "GNV"},
    };
    // Codes the description knows come back as two digits, a dash and a name, so "2" and "02" give
    // the same text. Codes it does not know come back unchanged: "19", "0", "-2", the empty code
    // and a non-numeric code.
    for (const auto& caso : casos) {
        TveicProd veiculo;
        veiculo.tpComb = QString::fromLatin1(caso.tpComb);
        EXPECT_EQ(veiculo.CombDescricao(), QString::fromLatin1(caso.descricao)) << caso.tpComb;
    }
}

TEST(NFeItens, CopyOfALineKeepsTheFuelShares) {
    TDetCollection det;
    TComb& comb = det.New().Prod.comb;
    comb.pGLP = Currency::Parse(QStringLiteral("12.3456"));
    comb.pGNn = Currency::Parse(QStringLiteral("45.5"));
    comb.pGNi = Currency::Parse(QStringLiteral("30.25"));
    comb.vPart = Currency::Parse(QStringLiteral("7.89"));
    comb.ICMSCons.UFcons = QStringLiteral("SP");
    comb.encerrante.nBico = 3;

    // The collection is copy-constructed. The field checks and then the whole-group equality show
    // that the copy holds every value set above, including the nested ICMSCons and encerrante
    // groups.
    const TDetCollection copia = det;
    const TComb& copiado = copia.Items(0).Prod.comb;
    EXPECT_EQ(copiado.pGLP, comb.pGLP);
    EXPECT_EQ(copiado.pGNn, comb.pGNn);
    EXPECT_EQ(copiado.pGNi, comb.pGNi);
    EXPECT_EQ(copiado.vPart, comb.vPart);
    EXPECT_TRUE(copiado == comb);
}
