#include "nfe/document/LayoutTXT.h"
#include "NFeWTeste.h"

#include "nfe/document/Gerador.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

TEST(LayoutTXT, Linhas400) {
    const QString layout = MontarLayoutTXT("4.00");
    ASSERT_TRUE(layout.endsWith("\n\r"));
    const QStringList linhas = layout.chopped(2).split("\n\r");
    ASSERT_EQ(linhas.size(), 130);
    for (const QString& linha : linhas) {
        EXPECT_EQ(linha, linha.toUpper());
        EXPECT_TRUE(linha.startsWith('<')) << linha.toStdString();
    }
    EXPECT_EQ(linhas[0], "<B>       NOTA FISCAL|1");
    EXPECT_EQ(linhas[1], "<B01>     A|4.00|^ID^");
    for (const char* linha : {
             "<B01>     "
             "B|cUF¨|cNF¨|NatOp¨|mod¨|serie¨|nNF¨|dhEmi¨|dhSaiEnt¨|tpNF¨|idDest¨|cMunFG¨|tpImp¨|tpEmis¨|"
             "CDV¨|tpAmb¨|finNFe¨|indFinal¨|indPres¨|procEmi¨|verProc¨|dhCont¨|xJust¨",
             "<C01>   C02|CNPJ¨",
             "<C01>  C02a|CPF¨",
             "<N02>   N02|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨|pFCP¨|vFCP¨",
             "<N01>     N|",
             "<YA01a>YA01|indPag¨|tPag¨|vPag¨",
             "<ZC>     ZB|Safra¨|Ref¨|QTotMes¨|QTotAnt¨|QTotGer¨|VFor¨|VTotDed¨|VLiqFor¨",
             "<ZD07> ZD07|idCSRT¨|hashCSRT¨",
         })
        EXPECT_TRUE(linhas.contains(QString::fromUtf8(linha).toUpper())) << linha;
    EXPECT_EQ(linhas.last(), "<ZD07> ZD07|IDCSRT¨|HASHCSRT¨");
    EXPECT_EQ(LinhasLayoutTXT("4.00"), linhas);
}

TEST(LayoutTXT, Linhas310) {
    const QStringList linhas = LinhasLayoutTXT("3.10");
    ASSERT_EQ(linhas.size(), 118);
    EXPECT_EQ(linhas[1], "<B01>     A|3.10|^ID^");
    EXPECT_TRUE(linhas[2].startsWith("<B01>     B|CUF¨|CNF¨|NATOP¨|INDPAG¨|MOD¨"));
    EXPECT_TRUE(linhas.contains("<N02>   N02|ORIG¨|CST¨|MODBC¨|VBC¨|PICMS¨|VICMS¨"));
    // The records layout 4.00 brought are not there yet; the others keep their 4.00 fields.
    const QStringList linhas400 = LinhasLayoutTXT("4.00");
    for (const char* registro : {"F02B|", "G02B|", "I80|", "LA11|", "UA3|", "X25A|", "X25B|", "YA01|",
                                 "YA04|", "YA09|", "ZD01|", "ZD07|"})
        for (const QString& linha : linhas)
            EXPECT_FALSE(linha.section('>', 1).trimmed().startsWith(registro)) << linha.toStdString();
    EXPECT_TRUE(linhas.contains("<Y07>   Y07|NDUP¨|DVENC¨|VDUP¨"));
    EXPECT_TRUE(linhas400.contains("<Y07>   Y07|NDUP¨|DVENC¨|VDUP¨"));
}

TEST(LayoutTXT, VersaoSemLeiauteDesligaOModoTXT) {
    for (const char* versao : {"", "4.0", "4.01", "3.1", "2.00", "x"})
        EXPECT_TRUE(MontarLayoutTXT(versao).isEmpty()) << versao;
    TGerador g;
    g.LayoutArquivoTXT() = LinhasLayoutTXT("");
    g.wGrupo("ide", "B01");
    g.wCampo(tcInt, "B02", "cUF", 2, 2, 1, 35);
    g.gtAjustarRegistros("NFe1");
    EXPECT_EQ(g.ArquivoFormatoTXT(), "");
    EXPECT_EQ(g.ArquivoFormatoXML(), "<ide><cUF>35</cUF>");
}

// The records the writer's calls produce: fields land in their record, records that got no value are
// dropped, records without fields stay, and the version row takes the document id.
TEST(LayoutTXT, DocumentoEscritoNoModoTXT) {
    TGerador g;
    g.LayoutArquivoTXT() = LinhasLayoutTXT("4.00");
    g.wGrupo("ide", "B01");
    g.wCampo(tcInt, "B02", "cUF", 2, 2, 1, 35);
    g.wCampo(tcStr, "B04", "natOp", 1, 60, 1, "VENDA");
    g.wGrupo("/ide");
    g.wGrupo("emit", "C01");
    g.wCampo(tcStr, "C02", "CNPJ", 14, 14, 1, "11222333000181");
    g.wCampo(tcStr, "C03", "xNome", 1, 60, 1, "Loja");
    g.wGrupo("/emit");
    g.wGrupo("ICMS", "N01");
    g.wGrupo("ICMS00", "N02");
    g.wCampo(tcStr, "N11", "orig", 1, 1, 1, "0");
    g.wCampo(tcStr, "N12", "CST", 2, 2, 1, "00");
    g.wCampo(tcDe2, "N15", "vBC", 1, 15, 1, 100.0);
    g.wGrupo("/ICMS00");
    g.wGrupo("/ICMS");
    g.wGrupo("cana", "ZC01"); // no row opens under ZC01
    g.wCampo(tcStr, "ZC02", "safra", 4, 9, 0, "2024");
    g.wGrupo("/cana");
    g.gtAjustarRegistros("NFe35");
    // Fields that got no value stay as empty places.
    const QString vazios = "|";
    EXPECT_EQ(g.ArquivoFormatoTXT(),
              QStringList({"A|4.00|NFe35", "B|35|" + vazios.repeated(1) + "VENDA" + vazios.repeated(19),
                           "C|Loja" + vazios.repeated(6), "C02|11222333000181", "N|",
                           "N02|0|00||100.00" + vazios.repeated(4)})
                  .join('\r'));
}

TEST(LayoutTXT, NotaEscritaPeloEscritor) {
    TNFe nfe = NFeWTeste::NotaMinima();
    TDetCollectionItem& det = nfe.Det.New();
    det.Prod.nItem = 1;
    det.Prod.cProd = "1001";
    det.Prod.xProd = "CAFE";
    det.Imposto.ICMS.vBC = Currency::Parse("10");
    nfe.Total.ICMSTot.vNF = Currency::Parse("10");
    nfe.pag.New().vPag = Currency::Parse("10");
    TNFeW w(nfe);
    w.Opcoes().GerarTXTSimultaneamente = true;
    w.GerarXml();
    const QStringList registros = w.Gerador().ArquivoFormatoTXT().split('\r');
    QStringList nomes;
    for (const QString& r : registros)
        nomes << r.section('|', 0, 0);
    EXPECT_EQ(nomes, QString("A B C C02 C05 E E02 E05 H I M N N02 Q Q02 S S02 W W02 X YA YA01").split(' '));
    EXPECT_EQ(registros.first(), "A|4.00|" + nfe.infNFe.ID);
    for (const char* registro :
         {"C02|34128745000152", "H|1|", "N02|0|00|0|10.00|0.0000|0.00||", "X|0", "YA01||01|10.00"})
        EXPECT_TRUE(registros.contains(registro)) << registro;
    // Without the option the writer fills no TXT form.
    w.Opcoes().GerarTXTSimultaneamente = false;
    w.GerarXml();
    EXPECT_EQ(w.Gerador().ArquivoFormatoTXT(), "");
}
