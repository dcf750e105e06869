/*
 * Tests how the writer builds the closing groups of a document (totals, transport, billing,
 * payment, additional information, export, purchase, cane and technical contact), plus round trips
 * of sample files and one full document checked against the schema. The NFeWTotais fixture holds a
 * document and a writer built on it. Each test changes the document or the writer's options, then
 * calls Grupo, which regenerates the whole text and cuts out one element. Alertas reads the alerts
 * of the last generation, so it only makes sense after a Grupo or GerarXml call.
 */
#include "NFeWTeste.h"

#include "nfe/document/FuncoesDFe.h"

#include <QRegularExpression>

namespace {

// Amounts are written as text and parsed by Currency::Parse, so a value such as "150.5" goes in
// without passing through a double.
Currency C(const char* valor) {
    return Currency::Parse(QString::fromLatin1(valor));
}

// Writes a small valid document and hands back the groups of its closing part.
class NFeWTotais : public NFeWTeste::Escrita {
protected:
    // NFe is declared before W so it is built first; W is constructed from it. The tests change
    // NFe after W exists and expect the writer's output to follow those changes.
    TNFe NFe = NFeWTeste::NotaMinima();
    TNFeW W{NFe};

    // The first element of that name, from its start tag to its end tag; empty when absent.
    QString Grupo(const QString& tag) {
        // Every call writes the whole document again, so changes to NFe or to W's options since
        // the last call are picked up, and the alert list is replaced.
        W.GerarXml();
        // Only the first element with that tag is returned, so the tests cut the enclosing group
        // when a tag repeats (vol, reboque, detPag).
        return NFeWTeste::Elemento(W.Gerador().ArquivoFormatoXML(), tag);
    }
    // The alerts whose field id begins with the prefix.
    QStringList Alertas(const QString& prefixoId) const {
        QStringList l;
        // The prefix is matched anywhere after " ID:", so "X1" also matches X10 and X17, and "Z0"
        // matches both Z04 and Z05.
        for (const QString& a : W.Gerador().ListaDeAlertas())
            if (a.contains(" ID:" + prefixoId)) l.append(a);
        return l;
    }
};

// This is the generator's text for a repeated group written more times than its limit. For
// example, Ocorrencias(5) ends in "Máximo 5.".
QString Ocorrencias(int maximo) {
    return QString("Número de ocorrências maior que o máximo permitido - Máximo %1.").arg(maximo);
}

} // namespace

// At each layout version an all-zero ICMSTot writes its own fixed list of fields, each as 0.00.
// vFCPUFDest and vTotTrib are not in these lists, so at zero they are left out.
TEST_F(NFeWTotais, TotalSoComICMSTotPorVersao) {
    const struct {
        double versao;
        const char* campos;
    } casos[] = {
        {4.00,
         "vBC vICMS vICMSDeson vFCP vBCST vST vFCPST vFCPSTRet vProd vFrete vSeg vDesc vII vIPI vIPIDevol "
         "vPIS vCOFINS vOutro vNF"},
        {3.10, "vBC vICMS vICMSDeson vBCST vST vProd vFrete vSeg vDesc vII vIPI vPIS vCOFINS vOutro vNF"},
        {2.00, "vBC vICMS vBCST vST vProd vFrete vSeg vDesc vII vIPI vPIS vCOFINS vOutro vNF"},
    };
    for (const auto& c : casos) {
        // The same fixture is reused for every case; only the version changes between generations.
        NFe.infNFe.SetVersao(c.versao);
        QString esperado = "<total><ICMSTot>";
        for (const QString& campo : QString(c.campos).split(' '))
            esperado += "<" + campo + ">0.00</" + campo + ">";
        EXPECT_EQ(Grupo("total"), esperado + "</ICMSTot></total>") << c.versao;
    }
    // The loop leaves the version at 2.00, so 4.00 is set back before the nonzero checks.
    NFe.infNFe.SetVersao(4.00);
    NFe.Total.ICMSTot.vNF = C("150.5");
    NFe.Total.ICMSTot.vFCPUFDest = C("1");
    NFe.Total.ICMSTot.vTotTrib = C("12.34");
    const QString total = Grupo("total");
    // A nonzero vFCPUFDest sits right after vICMSDeson, and vTotTrib follows vNF. "150.5" is
    // written as 150.50.
    EXPECT_TRUE(total.contains("<vICMSDeson>0.00</vICMSDeson><vFCPUFDest>1.00</vFCPUFDest><vFCP>"))
        << total.toStdString();
    EXPECT_TRUE(total.endsWith("<vNF>150.50</vNF><vTotTrib>12.34</vTotTrib></ICMSTot></total>"))
        << total.toStdString();
}

// With values set, ISSQNtot writes dCompet as a date, and cRegTrib comes out as 1 even though it
// was never set. Clearing cRegTrib drops it, and an empty dCompet still writes an empty element.
TEST_F(NFeWTotais, ISSQNtotERetTrib) {
    TISSQNtot& iss = NFe.Total.ISSQNtot;
    iss.vServ = C("100");
    iss.vISS = C("5");
    iss.dCompet = QDateTime(QDate(2024, 5, 6), QTime(0, 0));
    iss.vISSRet = C("1");
    EXPECT_EQ(Grupo("ISSQNtot"),
              "<ISSQNtot><vServ>100.00</vServ><vISS>5.00</vISS><dCompet>2024-05-06</dCompet>"
              "<vISSRet>1.00</vISSRet><cRegTrib>1</cRegTrib></ISSQNtot>");
    iss.cRegTrib = RTISSNenhum;
    iss.dCompet = {};
    EXPECT_EQ(Grupo("ISSQNtot"), "<ISSQNtot><vServ>100.00</vServ><vISS>5.00</vISS><dCompet/>"
                                 "<vISSRet>1.00</vISSRet></ISSQNtot>");
    // The empty competence date raises exactly one W22a alert.
    EXPECT_EQ(Alertas("W22a").size(), 1);
    NFe.infNFe.SetVersao(3.00);
    // Layout 3.00 keeps only vServ and vISS, even though the other fields still hold values.
    EXPECT_EQ(Grupo("ISSQNtot"), "<ISSQNtot><vServ>100.00</vServ><vISS>5.00</vISS></ISSQNtot>");

    NFe.Total.retTrib.vIRRF = C("3.3");
    EXPECT_EQ(Grupo("retTrib"), "<retTrib><vIRRF>3.30</vIRRF></retTrib>");
    // retTrib is written after ISSQNtot, as the last child of total; "3.3" becomes 3.30.
    EXPECT_TRUE(Grupo("total").endsWith("</ISSQNtot><retTrib><vIRRF>3.30</vIRRF></retTrib></total>"));
}

TEST_F(NFeWTotais, Transporte) {
    // With nothing set, only the default freight mode 0 is written.
    EXPECT_EQ(Grupo("transp"), "<transp><modFrete>0</modFrete></transp>");

    TTransp& t = NFe.Transp;
    t.modFrete = mfContaDestinatario;
    t.Transporta.UF = "SP";
    // A transporta with only UF set still produces the group, holding just that field.
    EXPECT_EQ(Grupo("transp"), "<transp><modFrete>1</modFrete><transporta><UF>SP</UF></transporta></transp>");

    // Judging by the expected text, the fields go in this order: document number, name, IE,
    // address, city, UF. The CPF loses its punctuation (123.456.789-09 becomes 12345678909). The
    // invalid UF "XX" is still written, and it raises one X10 alert.
    t.Transporta = {"123.456.789-09", "Transportes Ltda", "ISENTO", "Rua A, 1", "Santos", "XX"};
    EXPECT_EQ(Grupo("transporta"), "<transporta><CPF>12345678909</CPF><xNome>Transportes Ltda</xNome>"
                                   "<IE>ISENTO</IE><xEnder>Rua A, 1</xEnder><xMun>Santos</xMun><UF>XX</UF>"
                                   "</transporta>");
    EXPECT_EQ(Alertas("X10"),
              QStringList{"TAG:<transp><transporta> ID:X10/UF(Sigla da UF) - Conteúdo inválido."});
    t.Transporta.IE = "110.042.490.11";
    t.Transporta.UF = "SP";
    // The option stays set on W for the rest of the test. With it on, the IE is written as digits
    // only, and one X07 alert is expected.
    W.Opcoes().ValidarInscricoes = true;
    EXPECT_TRUE(Grupo("transporta").contains("<IE>11004249011</IE>"));
    EXPECT_EQ(Alertas("X07").size(), 1);

    t.retTransp.CFOP = "5.353";
    t.retTransp.cMunFG = 3550308;
    t.retTransp.pICMSRet = C("12");
    // Unset retTransp amounts are written as 0.00, and the CFOP "5.353" becomes 5353.
    EXPECT_EQ(Grupo("retTransp"),
              "<retTransp><vServ>0.00</vServ><vBCRet>0.00</vBCRet><pICMSRet>12.00</pICMSRet>"
              "<vICMSRet>0.00</vICMSRet><CFOP>5353</CFOP><cMunFG>3550308</cMunFG></retTransp>");
    // The "X1" prefix covers every id from X10 up, so the valid UF and municipality leave that
    // whole range silent.
    EXPECT_TRUE(Alertas("X1").isEmpty());
    t.retTransp.cMunFG = 3550309;
    // The result is discarded; the call only regenerates the text so that the alerts reflect the
    // changed municipality.
    Grupo("retTransp");
    EXPECT_EQ(Alertas("X17").size(), 1);

    // The empty third field of the vehicle does not appear in the output.
    t.veicTransp = {"ABC1D23", "SP", ""};
    for (int i = 0; i < 6; ++i)
        t.Reboque.New() = {"XYZ000" + QString::number(i), "RJ", "RNTC" + QString::number(i)};
    t.vagao = "V1";
    const QString transp = Grupo("transp");
    EXPECT_TRUE(transp.contains("</retTransp><veicTransp><placa>ABC1D23</placa><UF>SP</UF></veicTransp>"
                                "<reboque><placa>XYZ0000</placa><UF>RJ</UF><RNTC>RNTC0</RNTC></reboque>"))
        << transp.toStdString();
    // All six trailers are written even though the limit is five. The excess is reported only as
    // the X22 alert.
    EXPECT_EQ(transp.count("<reboque>"), 6);
    EXPECT_TRUE(transp.endsWith("</reboque><vagao>V1</vagao></transp>"));
    EXPECT_EQ(Alertas("X22"), QStringList{"TAG:<transp> ID:X22/reboque(Reboque) - " + Ocorrencias(5)});
}

// pesoB is written with three decimals (10.5 becomes 10.500), and each seal gets its own lacres
// element. A volume with qVol 0 is still written, with qVol as its only child.
TEST_F(NFeWTotais, VolumesELacres) {
    TVolCollectionItem& v = NFe.Transp.Vol.New();
    v.qVol = 2;
    v.esp = "CAIXA";
    v.pesoB = C("10.5");
    v.Lacres.New().nLacre = "L1";
    v.Lacres.New().nLacre = "L2";
    NFe.Transp.Vol.New().qVol = 0;
    EXPECT_TRUE(Grupo("transp").endsWith(
        "<vol><qVol>2</qVol><esp>CAIXA</esp><pesoB>10.500</pesoB><lacres><nLacre>L1</nLacre></lacres>"
        "<lacres><nLacre>L2</nLacre></lacres></vol><vol><qVol>0</qVol></vol></transp>"));
}

TEST_F(NFeWTotais, CobrancaFaturaEDuplicatas) {
    // With nothing set, no cobr group appears at all.
    EXPECT_EQ(Grupo("cobr"), "");
    NFe.Cobr.Fat.vLiq = C("90");
    // While CamposFatObrigatorios is on (the default), setting vLiq alone brings in an empty nFat
    // and zero vOrig and vDesc. The empty nFat raises Y03. With the option off, only vLiq is
    // written.
    EXPECT_EQ(Grupo("cobr"),
              "<cobr><fat><nFat/><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>90.00</vLiq></fat>"
              "</cobr>");
    EXPECT_EQ(Alertas("Y03"), QStringList{"TAG:<cobr><fat> ID:Y03/nFat(Número da fatura) - Nenhum valor "
                                          "informado."});
    W.Opcoes().CamposFatObrigatorios = false;
    EXPECT_EQ(Grupo("cobr"), "<cobr><fat><vLiq>90.00</vLiq></fat></cobr>");

    NFe.Cobr.Fat = {};
    // i runs from 0 to 120, giving nDup "001" through "121" and a due date one month later for
    // each. That is 121 instalments against a limit of 120; all are written, and Y07 reports the
    // excess.
    for (int i = 0; i < 121; ++i)
        NFe.Cobr.Dup.New() = {QString("%1").arg(i + 1, 3, 10, QChar('0')),
                              QDateTime(QDate(2024, 6, 1).addMonths(i), QTime(0, 0)), C("10")};
    const QString cobr = Grupo("cobr");
    EXPECT_TRUE(
        cobr.startsWith("<cobr><dup><nDup>001</nDup><dVenc>2024-06-01</dVenc><vDup>10.00</vDup></dup>"));
    EXPECT_EQ(cobr.count("<dup>"), 121);
    EXPECT_EQ(Alertas("Y07"), QStringList{"TAG:<cobr> ID:Y07/dup(Numero do item) - " + Ocorrencias(120)});

    // Below 4.00 an instalment needs only its value.
    NFe.infNFe.SetVersao(3.10);
    // Fat was emptied earlier, so after this line only a single value-only instalment remains.
    NFe.Cobr.Dup.Clear();
    NFe.Cobr.Dup.New().vDup = C("5");
    EXPECT_EQ(Grupo("cobr"), "<cobr><dup><vDup>5.00</vDup></dup></cobr>");
}

TEST_F(NFeWTotais, Pagamento) {
    TpagCollectionItem& dinheiro = NFe.pag.New();
    dinheiro.vPag = C("60");
    TpagCollectionItem& cartao = NFe.pag.New();
    cartao.tPag = fpCartaoCredito;
    cartao.indPag = ipVista;
    cartao.vPag = C("50");
    NFe.pag.vTroco = C("10");
    // The first payment never set tPag or indPag: tPag is written as 01 and indPag is left out.
    // The card's indPag comes before tPag.
    EXPECT_EQ(Grupo("pag"), "<pag><detPag><tPag>01</tPag><vPag>60.00</vPag></detPag>"
                            "<detPag><indPag>0</indPag><tPag>03</tPag><vPag>50.00</vPag></detPag>"
                            "<vTroco>10.00</vTroco></pag>");
    cartao.tpIntegra = tiPagNaoIntegrado;
    // The card group appears once tpIntegra is set, placed after vPag.
    EXPECT_TRUE(Grupo("pag").contains("<vPag>50.00</vPag><card><tpIntegra>2</tpIntegra></card></detPag>"));
    cartao.CNPJ = "11222333000181";
    cartao.tBand = bcElo;
    cartao.cAut = "A1";
    EXPECT_TRUE(Grupo("pag").contains("<card><tpIntegra>2</tpIntegra><CNPJ>11222333000181</CNPJ>"
                                      "<tBand>06</tBand><cAut>A1</cAut></card>"));
    cartao.xPag = "CARTAO DA LOJA";
    // xPag sits between tPag and vPag.
    EXPECT_TRUE(Grupo("pag").contains("<tPag>03</tPag><xPag>CARTAO DA LOJA</xPag><vPag>50.00</vPag>"));

    // Layout 3.10 has no description of the payment.
    NFe.infNFe.SetVersao(3.10);
    NFe.Ide.modelo = 65;
    cartao.CNPJ.clear();
    cartao.tpIntegra = tiNaoInformado;
    // The whole text is searched, because at 3.10 each payment is its own pag element and Grupo
    // would cut only the first. Each holds just tPag and vPag; xPag, card and vTroco are absent.
    W.GerarXml();
    EXPECT_TRUE(
        W.Gerador().ArquivoFormatoXML().contains("</transp><pag><tPag>01</tPag><vPag>60.00</vPag></pag>"
                                                 "<pag><tPag>03</tPag><vPag>50.00</vPag></pag>"));
    EXPECT_FALSE(W.Gerador().ArquivoFormatoXML().contains("vTroco"));

    NFe.infNFe.SetVersao(4.00);
    // The two existing payments plus 99 more make 101, one over the limit of 100. The alert comes
    // with an empty tag path and an empty description.
    for (int i = 0; i < 99; ++i)
        NFe.pag.New();
    Grupo("pag");
    EXPECT_EQ(Alertas("YA01"), QStringList{"TAG: ID:YA01/pag() - " + Ocorrencias(100)});
}

TEST_F(NFeWTotais, InformacoesAdicionais) {
    // A group of blanks alone in infAdFisco does not bring infAdic into being.
    EXPECT_EQ(Grupo("infAdic"), "");
    NFe.InfAdic.infAdFisco = "   ";
    EXPECT_EQ(Grupo("infAdic"), "");
    NFe.InfAdic.infCpl = "Linha 1\nLinha 2";
    NFe.InfAdic.obsCont.New() = {" Campo com brancos ", "Texto"};
    NFe.InfAdic.obsCont.New() = {"ABCDEFGHIJKLMNOPQRSTUVWXY", "Longo"};
    NFe.InfAdic.obsCont.New() = {"A&B \"C\"", "Escapado"};
    NFe.InfAdic.obsFisco.New() = {"  Fisco  ", "Texto do fisco"};
    NFe.InfAdic.procRef.New() = {"123", ipJusticaFederal};
    // The newline in infCpl becomes ";". The xCampo of obsCont keeps its spaces, while that of
    // obsFisco is trimmed. Ampersands and quotes in attributes are escaped.
    EXPECT_EQ(Grupo("infAdic"),
              "<infAdic><infCpl>Linha 1;Linha 2</infCpl>"
              "<obsCont xCampo=\" Campo com brancos \"><xTexto>Texto</xTexto></obsCont>"
              "<obsCont xCampo=\"ABCDEFGHIJKLMNOPQRSTUVWXY\"><xTexto>Longo</xTexto></obsCont>"
              "<obsCont xCampo=\"A&amp;B &quot;C&quot;\"><xTexto>Escapado</xTexto></obsCont>"
              "<obsFisco xCampo=\"Fisco\"><xTexto>Texto do fisco</xTexto></obsFisco>"
              "<procRef><nProc>123</nProc><indProc>1</indProc></procRef></infAdic>");
    // Only the 25-character xCampo raises an alert under Z0: one size alert.
    EXPECT_EQ(Alertas("Z0"),
              QStringList{"TAG:<infAdic> ID:Z05/xCampo(Identificação do Campo) - Tamanho maior "
                          "que o máximo permitido."});

    NFe.InfAdic.obsCont.Clear();
    // Eleven observations with an empty xCampo are all written. They raise one Z04 alert for the
    // count (limit 10) followed by eleven Z05 empty-value alerts, twelve in all.
    for (int i = 0; i < 11; ++i)
        NFe.InfAdic.obsCont.New() = {"", "T"};
    EXPECT_EQ(Grupo("infAdic").count("<obsCont "), 11);
    const QStringList alertas = Alertas("Z0");
    ASSERT_EQ(alertas.size(), 12);
    EXPECT_EQ(alertas[0],
              "TAG:<infAdic> ID:Z04/obsCont(Observações de interesse do contribuite) - " + Ocorrencias(10));
    EXPECT_EQ(alertas[1], "TAG:<infAdic> ID:Z05/xCampo(Identificação do Campo) - Nenhum valor informado.");
}

TEST_F(NFeWTotais, ExportacaoECompra) {
    NFe.exporta = {"SP", "Porto de Santos", "", "", ""};
    // Only the older export fields are filled, and at 4.00 they are not written, so the group
    // vanishes. At 2.00 they appear, and the empty newer fields are skipped.
    EXPECT_EQ(Grupo("exporta"), "");
    NFe.infNFe.SetVersao(2.00);
    EXPECT_EQ(Grupo("exporta"), "<exporta><UFEmbarq>SP</UFEmbarq><xLocEmbarq>Porto de Santos</xLocEmbarq>"
                                "</exporta>");
    NFe.infNFe.SetVersao(4.00);
    NFe.exporta = {"", "", "ZZ", "Santos", "Recinto"};
    // At 4.00 the newer fields are written, and the unknown UF "ZZ" is kept but raises one ZA02
    // alert.
    EXPECT_EQ(Grupo("exporta"), "<exporta><UFSaidaPais>ZZ</UFSaidaPais><xLocExporta>Santos</xLocExporta>"
                                "<xLocDespacho>Recinto</xLocDespacho></exporta>");
    EXPECT_EQ(Alertas("ZA02"), QStringList{"TAG:<exporta> ID:ZA02/UFSaidaPais(Sigla da UF onde ocorrerá o "
                                           "embarque dos produtos) - Conteúdo inválido."});

    // compra appears only once one of its fields is set.
    EXPECT_EQ(Grupo("compra"), "");
    NFe.compra.xPed = "P-1";
    EXPECT_EQ(Grupo("compra"), "<compra><xPed>P-1</xPed></compra>");
}

TEST_F(NFeWTotais, Cana) {
    EXPECT_EQ(Grupo("cana"), "");
    TCana& c = NFe.cana;
    c.safra = "2023/2024";
    c.ref = "05/2024";
    c.qTotMes = 1.5;
    for (int dia = 1; dia <= 31; ++dia)
        c.fordia.New() = {dia, 10.25};
    c.deduc.New() = {"Taxa", C("2")};
    c.vFor = C("100");
    const QString cana = Grupo("cana");
    // Daily quantities and monthly totals are written with ten decimals, and unset totals come out
    // as zero.
    EXPECT_TRUE(cana.startsWith("<cana><safra>2023/2024</safra><ref>05/2024</ref>"
                                "<forDia dia=\"1\"><qtde>10.2500000000</qtde></forDia>"))
        << cana.toStdString();
    EXPECT_TRUE(
        cana.endsWith("</forDia><qTotMes>1.5000000000</qTotMes><qTotAnt>0.0000000000</qTotAnt>"
                      "<qTotGer>0.0000000000</qTotGer><deduc><xDed>Taxa</xDed><vDed>2.00</vDed></deduc>"
                      "<vFor>100.00</vFor><vTotDed>0.00</vTotDed><vLiqFor>0.00</vLiqFor></cana>"))
        << cana.toStdString();
    // Thirty-one days and one deduction stay within the limits, so there are no ZC alerts yet.
    EXPECT_TRUE(Alertas("ZC").isEmpty()) << Alertas("ZC").join('\n').toStdString();
    // Day 32 and ten more deductions bring the counts to 32 and 11, each one over its limit of 31
    // and 10. All of them are still written.
    c.fordia.New() = {32, 1};
    for (int i = 0; i < 10; ++i)
        c.deduc.New() = {"Taxa", C("1")};
    EXPECT_EQ(Grupo("cana").count("<forDia "), 32);
    // The kit keeps forDia, which carries an attribute, in the alert path; only the rest is compared.
    QStringList alertas;
    for (const QString& a : Alertas("ZC"))
        alertas.append(a.mid(a.indexOf(" ID:")));
    EXPECT_EQ(
        alertas,
        (QStringList{" ID:ZC04/forDia(Grupo de Fornecimento diário de cana) - " + Ocorrencias(31),
                     " ID:ZC10/deduc(Grupo de Deduções – Taxas e Contribuições) - " + Ocorrencias(10)}));
}

TEST_F(NFeWTotais, ResponsavelTecnicoComCSRT) {
    NFe.infRespTec = {"11222333000181", "Fulano", "fulano@exemplo.com.br", "1133334444", 0, ""};
    // Without a CSRT the group holds only the four contact fields.
    EXPECT_EQ(Grupo("infRespTec"),
              "<infRespTec><CNPJ>11222333000181</CNPJ><xContato>Fulano</xContato>"
              "<email>fulano@exemplo.com.br</email><fone>1133334444</fone></infRespTec>");
    // idCSRT is written with two digits. hashCSRT is computed from the CSRT and the key, and the
    // CSRT text itself never appears.
    W.SetIdCSRT(1);
    W.SetCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
    const QString grupo = Grupo("infRespTec");
    // The ID is read after Grupo, so it holds the key of the document just written. mid(3) drops
    // the "NFe" prefix, leaving the 44 digits the hash is computed from.
    const QString chave = NFe.infNFe.ID.mid(3);
    EXPECT_TRUE(grupo.endsWith("<idCSRT>01</idCSRT><hashCSRT>" +
                               CalcularHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", chave) +
                               "</hashCSRT></infRespTec>"))
        << grupo.toStdString();
    EXPECT_FALSE(grupo.contains("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"));
    // The hash is always 28 characters long for this input.
    EXPECT_EQ(CalcularHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", chave).size(), 28);
    EXPECT_TRUE(Alertas("#08").isEmpty());

    NFe.infNFe.SetVersao(3.10);
    // Layout 3.10 leaves out infRespTec entirely.
    EXPECT_EQ(Grupo("infRespTec"), "");
}

namespace {

// What the writer changes on purpose in a document it reads back, each a rule of the layout the writer
// follows; applied to the canonical source (and, for the number forms, to the copy) before comparing.
struct TRegraIdaEVolta {
    // Regra describes the rule. Aplicar is a plain function pointer, which the captureless lambdas
    // in the table convert to.
    const char* Regra;
    void (*Aplicar)(QString& origem, QString& copia);
};

void Substituir(QString& texto, const char* padrao, const char* por) {
    // The pattern is a regular expression, and "\\1" in the replacement refers back to its first
    // capture.
    texto.replace(QRegularExpression(QString::fromUtf8(padrao)), QString::fromUtf8(por));
}

// The rules run in table order, and later ones depend on earlier ones. The decimal trimming runs
// before the rules that match or insert a bare "0", so the source's "0.00" has already become "0"
// when they look for it.
const TRegraIdaEVolta RegrasIdaEVolta[] = {
    {"a chave e o cDV são montados dos campos de ide",
     [](QString& origem, QString& copia) {
         const QRegularExpression id("Id=\"NFe\\d{44}\"");
         // The writer rebuilds the Id and cDV, so the source takes the copy's values; only the
         // copy's first match is used.
         origem.replace(id, id.match(copia).captured(0));
         const QRegularExpression cDV("<cDV>\\d</cDV>");
         origem.replace(cDV, cDV.match(copia).captured(0));
     }},
    {"cada número decimal sai com as casas do seu tipo (taxas com quatro a partir de 3.10, vUnCom com dez)",
     [](QString& origem, QString& copia) {
         for (QString* t : {&origem, &copia}) {
             // Trailing zeros are stripped from every decimal in both texts, for example
             // ">10.2500000000<" becomes ">10.25<". The next pattern then drops a bare point, so
             // "0.00" becomes "0." and then "0".
             Substituir(*t, ">(-?\\d+)\\.(\\d*?)0*<", ">\\1.\\2<");
             Substituir(*t, ">(-?\\d+)\\.<", ">\\1<");
         }
     }},
    {"vTotTrib do item é opcional: zero fica de fora",
     [](QString& origem, QString&) { origem.remove(QStringLiteral("<vTotTrib>0</vTotTrib>")); }},
    {"cEAN e cEANTrib vazios saem SEM GTIN em 4.00",
     [](QString& origem, QString&) { Substituir(origem, "<(cEAN|cEANTrib)></\\1>", "<\\1>SEM GTIN</\\1>"); }},
    {"vBCFCPUFDest é obrigatório no ICMSUFDest de 4.00",
     [](QString& origem, QString&) {
         Substituir(origem, "<ICMSUFDest><vBCUFDest>([^<]*)</vBCUFDest><pFCPUFDest>",
                    "<ICMSUFDest><vBCUFDest>\\1</vBCUFDest><vBCFCPUFDest>0</vBCFCPUFDest><pFCPUFDest>");
     }},
    {"textos com brancos repetidos saem com um só (RetirarEspacos)",
     [](QString& origem, QString&) { Substituir(origem, "  +", " "); }},
    {"com CamposFatObrigatorios, o padrão, fat traz os quatro campos em 4.00",
     [](QString& origem, QString&) {
         // The lazy match takes only the first fat. Its contents are rebuilt in the fixed order
         // nFat, vOrig, vDesc, vLiq: existing fields are kept, and missing ones are added as an
         // empty nFat or a "0". This also reorders any fields that were out of order.
         const QRegularExpression fat("<fat>(.*?)</fat>");
         const QRegularExpressionMatch m = fat.match(origem);
         if (!m.hasMatch()) return;
         QString completo;
         for (const char* campo : {"nFat", "vOrig", "vDesc", "vLiq"}) {
             const QString tag = QString::fromLatin1(campo);
             const QRegularExpression re("<" + tag + ">[^<]*</" + tag + ">");
             const QString achado = re.match(m.captured(1)).captured(0);
             completo +=
                 !achado.isEmpty() ? achado : "<" + tag + ">" + (tag == "nFat" ? "" : "0") + "</" + tag + ">";
         }
         origem.replace(m.capturedStart(1), m.capturedLength(1), completo);
     }},
    {"qVol é obrigatório em cada vol",
     [](QString& origem, QString&) { Substituir(origem, "<vol>(?!<qVol>)", "<vol><qVol>0</qVol>"); }},
};

} // namespace

// Each schema-valid sample read and written back gives its infNFe again, but for the rules above.
TEST_F(NFeWTotais, AmostrasIdaEVolta) {
    using namespace NFeWTeste;
    const QStringList amostras = AmostrasValidas();
    // first() needs a non-empty list, so a missing sample folder stops the test here.
    ASSERT_TRUE(QFile::exists(amostras.first())) << Amostras.toStdString();
    for (const QString& caminho : amostras) {
        SCOPED_TRACE(caminho.toStdString());
        const QByteArray bytes = LerArquivo(caminho);
        TNFe nfe;
        nfe.SetXMLString(bytes);
        QString origem = Canonico(Elemento(QString::fromUtf8(bytes), "infNFe"));
        // Without a writer argument, Escrever builds its own TNFeW over the document just read.
        QString copia = Canonico(Elemento(Escrever(nfe), "infNFe"));
        for (const TRegraIdaEVolta& r : RegrasIdaEVolta)
            r.Aplicar(origem, copia);
        // The texts are compared as std::string so that a failure prints both in full.
        EXPECT_EQ(copia.toStdString(), origem.toStdString());
    }
}

namespace {

// Two items under different ICMS forms, freight, two instalments and two payments with change.
TNFe NotaCompleta() {
    // The amounts add up. Item ICMS bases are 100+6=106 and 50+4=54, giving 160. ICMS is
    // 19.08+9.72=28.8. vNF is 150 of products plus 10 of freight plus 4.1 of ST, which is 164.1.
    // The two instalments of 82.05 also add up to that. The payments, 90+10+70=170, less 5.9 of
    // change give 164.1 as well.
    TNFe nfe = NFeWTeste::NotaMinima();
    nfe.Ide.indFinal = cfConsumidorFinal;
    nfe.Ide.indPres = pcPresencial;
    const struct {
        const char* cProd;
        const char* xProd;
        TdfCSTIcms cst;
        const char* vProd;
        const char* vFrete;
    } itens[] = {{"1001", "CAFE TORRADO 500G", cst00, "100", "6"}, {"1002", "ACUCAR 1KG", cst10, "50", "4"}};
    int n = 0;
    for (const auto& i : itens) {
        TDetCollectionItem& det = nfe.Det.New();
        TProd& p = det.Prod;
        p.nItem = ++n;
        p.cProd = i.cProd;
        p.cEAN = "SEM GTIN";
        p.xProd = i.xProd;
        p.NCM = "09012100";
        p.CFOP = "5102";
        p.uCom = "UN";
        p.qCom = C("10");
        // The unit price is the line value over the quantity of 10: 10 for the first item and 5
        // for the second.
        p.vUnCom = C(i.vProd).ToDouble() / 10;
        p.vProd = C(i.vProd);
        p.cEANTrib = "SEM GTIN";
        p.uTrib = "UN";
        p.qTrib = C("10");
        p.vUnTrib = p.vUnCom;
        p.vFrete = C(i.vFrete);
        TICMS& icms = det.Imposto.ICMS;
        icms.CST = i.cst;
        icms.modBC = dbiValorOperacao;
        // The ICMS base includes the item's own freight.
        icms.vBC = p.vProd + p.vFrete;
        icms.pICMS = C("18");
        icms.vICMS = icms.vBC * C("0.18");
        if (i.cst == cst10) {
            icms.modBCST = dbisMargemValorAgregado;
            icms.pMVAST = C("40");
            icms.vBCST = C("75.6");
            icms.pICMSST = C("18");
            icms.vICMSST = C("4.1");
        } else {
            icms.pFCP = C("2");
            icms.vFCP = C("2.12");
        }
        det.Imposto.PIS.CST = pis01;
        det.Imposto.PIS.vBC = p.vProd;
        det.Imposto.PIS.pPIS = C("2");
        det.Imposto.PIS.vPIS = p.vProd * C("0.02");
        det.Imposto.COFINS.CST = cof01;
        det.Imposto.COFINS.vBC = p.vProd;
        det.Imposto.COFINS.pCOFINS = C("7.6");
        det.Imposto.COFINS.vCOFINS = p.vProd * C("0.076");
        det.infAdProd = "Lote 12";
    }
    TICMSTot& t = nfe.Total.ICMSTot;
    t.vBC = C("160");
    t.vICMS = C("28.8");
    t.vFCP = C("2.12");
    t.vBCST = C("75.6");
    t.vST = C("4.1");
    t.vProd = C("150");
    t.vFrete = C("10");
    t.vPIS = C("3");
    t.vCOFINS = C("11.4");
    t.vNF = C("164.1");
    TTransp& tr = nfe.Transp;
    tr.modFrete = mfContaDestinatario;
    tr.Transporta = {
        "11222333000181", "TRANSPORTES RAPIDOS LTDA", "ISENTO", "RUA DO PORTO, 5", "SANTOS", "SP"};
    tr.veicTransp = {"ABC1D23", "SP", ""};
    TVolCollectionItem& vol = tr.Vol.New();
    vol = {2, "CAIXA", "VELORA", "1-2", C("15.5"), C("16.25"), {}};
    vol.Lacres.New().nLacre = "L-001";
    nfe.Cobr.Fat = {"4321", C("164.1"), C("0"), C("164.1")};
    nfe.Cobr.Dup.New() = {"001", QDateTime(QDate(2019, 6, 5), QTime(0, 0)), C("82.05")};
    nfe.Cobr.Dup.New() = {"002", QDateTime(QDate(2019, 7, 5), QTime(0, 0)), C("82.05")};
    TpagCollectionItem& dinheiro = nfe.pag.New();
    dinheiro.indPag = ipVista;
    dinheiro.tPag = fpDinheiro;
    dinheiro.vPag = C("90");
    TpagCollectionItem& outro = nfe.pag.New();
    outro.tPag = fpOutro;
    outro.xPag = "VALE DA LOJA";
    outro.vPag = C("10");
    TpagCollectionItem& cartao = nfe.pag.New();
    cartao.indPag = ipVista;
    cartao.tPag = fpCartaoDebito;
    cartao.vPag = C("70");
    cartao.tpIntegra = tiPagNaoIntegrado;
    cartao.CNPJ = "11222333000181";
    cartao.tBand = bcMasterCard;
    cartao.cAut = "123456";
    nfe.pag.vTroco = C("5.9");
    nfe.InfAdic.infCpl = "Pedido 77; entrega em horário comercial";
    nfe.InfAdic.obsCont.New() = {"Vendedor", "Maria"};
    nfe.infRespTec = {"11222333000181", "Suporte Velora", "suporte@velora.com.br", "1133334444", 0, ""};
    return nfe;
}

// This gives both writers the same fixed signature texts and the same CSRT, so the document
// written back can match the first one byte for byte.
void Assinar(TNFeW& w) {
    w.NFe().signature.DigestValue = "q83uSz1nCU0Ic4LyG0CNE0oH1mE=";
    w.NFe().signature.SignatureValue = "c2lnbmF0dXJl";
    w.NFe().signature.X509Certificate = "Y2VydGlmaWNhZG8=";
    w.SetIdCSRT(1);
    w.SetCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
}

} // namespace

TEST_F(NFeWTotais, NotaCompletaValidaNoEsquemaELidaDeVoltaSaiIgual) {
    using namespace NFeWTeste;
    ASSERT_TRUE(QFile::exists(EsquemaNFe)) << EsquemaNFe.toStdString();
    TNFe nfe = NotaCompleta();
    TNFeW w(nfe);
    Assinar(w);
    // Passing w makes Escrever use the writer that holds the CSRT, instead of building a new one.
    const QString xml = Escrever(nfe, &w);
    // The full document must generate with no alerts at all.
    EXPECT_EQ(w.Gerador().ListaDeAlertas(), QStringList());
    EXPECT_EQ(ErrosDoEsquema(xml), QStringList()) << xml.toStdString();
    for (const char* trecho : {"<ICMS00>", "<ICMS10>", "<vFrete>10.00</vFrete>", "<modFrete>1</modFrete>",
                               "<nDup>002</nDup>", "<tPag>04</tPag>", "<vTroco>5.90</vTroco>", "<hashCSRT>",
                               "<tPag>99</tPag><xPag>VALE DA LOJA</xPag><vPag>10.00</vPag>"})
        EXPECT_TRUE(xml.contains(trecho)) << trecho;

    TNFe lida;
    lida.SetXMLString(xml.toUtf8());
    TNFeW outro(lida);
    Assinar(outro);
    // A document read back from the written text, given the same signature values and CSRT, must
    // produce exactly the same text again.
    EXPECT_EQ(Escrever(lida, &outro), xml);
}
