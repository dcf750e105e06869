/*
 * Checks the TXT record layout written alongside the XML: MontarLayoutTXT builds it as one text
 * per layout version, and LinhasLayoutTXT gives its lines. TGerador and TNFeW fill the records
 * while writing. Layout lines are keyed in angle brackets, name a record and mark fields with a
 * trailing "¨", and an unknown version yields no layout and no TXT output. Helpers parse the XML
 * into elements and the TXT into records and check every record and value of one run against the
 * other; NotaRica, an invoice with many groups filled, puts them to use for layouts 4.00 and 2.00.
 */
#include "nfe/document/LayoutTXT.h"
#include "NFeWTeste.h"

#include "nfe/document/Gerador.h"

#include "testsupport/ImpressaoQt.h"

#include <QMultiMap>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// Lines of the layout text are separated by "\n\r", in that order, with one after the last line,
// so the text is cut before splitting to avoid an empty final entry.
TEST(LayoutTXT, Linhas400) {
    const QString layout = MontarLayoutTXT("4.00");
    ASSERT_TRUE(layout.endsWith("\n\r"));
    const QStringList linhas = layout.chopped(2).split("\n\r");
    ASSERT_EQ(linhas.size(), 130);
    for (const QString& linha : linhas) {
        // Every line is upper case, field names included.
        EXPECT_EQ(linha, linha.toUpper());
        EXPECT_TRUE(linha.startsWith('<')) << linha.toStdString();
    }
    EXPECT_EQ(linhas[0], "<B>       NOTA FISCAL|1");
    EXPECT_EQ(linhas[1], "<B01>     A|4.00|^ID^");
    // The expected lines are written in mixed case and upper-cased before the lookup; the key's
    // padding is part of the line, so it must match exactly.
    for (const char* linha : {
             "<B01>     "
             "B|cUF¨|cNF¨|NatOp¨|mod¨|serie¨|nNF¨|dhEmi¨|dhSaiEnt¨|tpNF¨|idDest¨|cMunFG¨|tpImp¨|tpEmis¨|"
             "CDV¨|tpAmb¨|finNFe¨|indFinal¨|indPres¨|procEmi¨|verProc¨|dhCont¨|xJust¨",
             "<C01>   C02|CNPJ¨",
             "<C01>  C02a|CPF¨",
             "<N02>   N02|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨|pFCP¨|vFCP¨",
             "<N01>     N|",
             "<YA01a>YA01|indPag¨|tPag¨|xPag¨|vPag¨",
             "<ZC01>   ZB|Safra¨|Ref¨|QTotMes¨|QTotAnt¨|QTotGer¨|VFor¨|VTotDed¨|VLiqFor¨",
             "<#081> ZD07|idCSRT¨|hashCSRT¨",
         })
        EXPECT_TRUE(linhas.contains(QString::fromUtf8(linha).toUpper())) << linha;
    EXPECT_EQ(linhas.last(), "<#081> ZD07|IDCSRT¨|HASHCSRT¨");
    // LinhasLayoutTXT gives the same lines as splitting the built text.
    EXPECT_EQ(LinhasLayoutTXT("4.00"), linhas);
}

// Layout 3.10 has 118 lines, keeps indPag in record B and lacks the FCP fields of N02.
TEST(LayoutTXT, Linhas310) {
    const QStringList linhas = LinhasLayoutTXT("3.10");
    ASSERT_EQ(linhas.size(), 118);
    EXPECT_EQ(linhas[1], "<B01>     A|3.10|^ID^");
    EXPECT_TRUE(linhas[2].startsWith("<B01>     B|CUF¨|CNF¨|NATOP¨|INDPAG¨|MOD¨"));
    EXPECT_TRUE(linhas.contains("<N02>   N02|ORIG¨|CST¨|MODBC¨|VBC¨|PICMS¨|VICMS¨"));
    // The records layout 4.00 brought are not there yet; the others keep their 4.00 fields.
    const QStringList linhas400 = LinhasLayoutTXT("4.00");
    // Each record name is compared with the text after the key's ">", trimmed of padding. The
    // trailing "|" makes only a record with exactly that name count, not a longer one starting the
    // same way.
    for (const char* registro : {"F02B|", "G02B|", "I80|", "LA11|", "UA3|", "X25A|", "X25B|", "YA01|",
                                 "YA04|", "YA09|", "ZD01|", "ZD07|"})
        for (const QString& linha : linhas)
            EXPECT_FALSE(linha.section('>', 1).trimmed().startsWith(registro)) << linha.toStdString();
    EXPECT_TRUE(linhas.contains("<Y07>   Y07|NDUP¨|DVENC¨|VDUP¨"));
    EXPECT_TRUE(linhas400.contains("<Y07>   Y07|NDUP¨|DVENC¨|VDUP¨"));
}

// Only exact version texts have a layout; near forms such as "4.0" or "3.1" give an empty text.
TEST(LayoutTXT, VersaoSemLeiauteDesligaOModoTXT) {
    for (const char* versao : {"", "4.0", "4.01", "3.1", "2.0", "1.1", "x"})
        EXPECT_TRUE(MontarLayoutTXT(versao).isEmpty()) << versao;
    TGerador g;
    // An empty layout turns TXT records off while the XML is still written; /ide is never passed,
    // so the XML lacks its closing tag.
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
    // Field names match layout names without regard to case, natOp filling NATOP.
    g.wCampo(tcStr, "B04", "natOp", 1, 60, 1, "VENDA");
    g.wGrupo("/ide");
    g.wGrupo("emit", "C01");
    // CNPJ lands in its own C02 record, which comes after record C in the output although it was
    // written before xNome.
    g.wCampo(tcStr, "C02", "CNPJ", 14, 14, 1, "11222333000181");
    g.wCampo(tcStr, "C03", "xNome", 1, 60, 1, "Loja");
    g.wGrupo("/emit");
    // ICMS has a record with no fields, written as "N|".
    g.wGrupo("ICMS", "N01");
    g.wGrupo("ICMS00", "N02");
    g.wCampo(tcStr, "N11", "orig", 1, 1, 1, "0");
    g.wCampo(tcStr, "N12", "CST", 2, 2, 1, "00");
    g.wCampo(tcDe2, "N15", "vBC", 1, 15, 1, 100.0);
    g.wGrupo("/ICMS00");
    g.wGrupo("/ICMS");
    g.wGrupo("cana", "ZC01"); // its record carries the purchase record's name, ZB
    g.wCampo(tcStr, "ZC02", "safra", 4, 9, 0, "2024");
    g.wGrupo("/cana");
    // The id given here fills the ^ID^ place of record A.
    g.gtAjustarRegistros("NFe35");
    // Fields that got no value stay as empty places.
    const QString vazios = "|";
    // Record B has 22 fields: 35, an empty cNF, VENDA and 19 empty places. C has seven, N02 eight
    // and ZB eight, so each repeat count is the number of unfilled fields after the last value.
    EXPECT_EQ(g.ArquivoFormatoTXT(),
              QStringList({"A|4.00|NFe35", "B|35|" + vazios.repeated(1) + "VENDA" + vazios.repeated(19),
                           "C|Loja" + vazios.repeated(6), "C02|11222333000181", "N|",
                           "N02|0|00||100.00" + vazios.repeated(4), "ZB|2024" + vazios.repeated(7)})
                  .join('\r'));
}

// With GerarTXTSimultaneamente on, TNFeW fills the generator's TXT while writing the XML. The
// record names come in the listed order, starting with the version record, which carries the
// invoice id.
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
    // A record's name is the text before its first "|".
    for (const QString& r : registros)
        nomes << r.section('|', 0, 0);
    EXPECT_EQ(nomes, QString("A B C C02 C05 E E02 E05 H I M N N02 Q Q02 S S02 W W02 X YA YA01").split(' '));
    EXPECT_EQ(registros.first(), "A|4.00|" + nfe.infNFe.ID);
    for (const char* registro :
         {"C02|34128745000152", "H|1|", "N02|0|00|0|10.00|0.0000|0.00||", "X|0", "YA01||01||10.00"})
        EXPECT_TRUE(registros.contains(registro)) << registro;
    // Without the option the writer fills no TXT form.
    w.Opcoes().GerarTXTSimultaneamente = false;
    // A run with the option off leaves the TXT empty, so the earlier run's records are not kept.
    w.GerarXml();
    EXPECT_EQ(w.Gerador().ArquivoFormatoTXT(), "");
}

namespace {

// One element of the XML: its attributes and leaf children, by name in upper case, and its elements.
struct TElementoXML {
    QString Nome;
    QMultiMap<QString, QString> Valores; // attributes and the text of leaf children
    // Child elements, in document order.
    QList<std::shared_ptr<TElementoXML>> Filhos;
};

// Parses the XML with a stack of open elements and returns every element in document order. Each
// start element joins its parent's children, attribute names go upper case into Valores, and text
// is gathered per open element. When an element with no children closes, its text goes into the
// parent's Valores under its upper-cased name, and repeated leaves such as two NVE stay separate
// entries. A parse error fails the test, but the elements read so far are still returned.
QList<std::shared_ptr<TElementoXML>> ElementosDoXML(const QString& xml) {
    QList<std::shared_ptr<TElementoXML>> todos;
    QList<std::shared_ptr<TElementoXML>> abertos;
    QList<QString> textos;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            auto e = std::make_shared<TElementoXML>();
            e->Nome = r.name().toString();
            for (const QXmlStreamAttribute& a : r.attributes())
                e->Valores.insert(a.name().toString().toUpper(), a.value().toString());
            if (!abertos.isEmpty()) abertos.last()->Filhos << e;
            abertos << e;
            todos << e;
            textos << QString();
        } else if (r.isCharacters() && !textos.isEmpty()) {
            textos.last() += r.text();
        } else if (r.isEndElement()) {
            const auto e = abertos.takeLast();
            const QString texto = textos.takeLast();
            // The text of an element that has children is dropped; only leaf text becomes a value.
            if (e->Filhos.isEmpty() && !abertos.isEmpty())
                abertos.last()->Valores.insert(e->Nome.toUpper(), texto);
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return todos;
}

// A record of the TXT text as a reader takes it: the line cut at "|".
struct TRegistroLido {
    QString Nome;
    QStringList Valores;
};

// Splits the TXT at "\r", skipping empty lines, and then at "|": the first part is the record name
// and the rest its values, so "N|" gives one empty value and "X|0" gives {"0"}.
QList<TRegistroLido> RegistrosDoTXT(const QString& txt) {
    QList<TRegistroLido> r;
    for (const QString& linha : txt.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
        QStringList partes = linha.split(QLatin1Char('|'));
        r << TRegistroLido{partes.takeFirst(), partes};
    }
    return r;
}

// Reads every record of the TXT back against the XML of the same run and lists what disagrees: a record
// the layout lacks or with another number of fields; a record no XML element agrees with field by field
// (a value lost, or one from elsewhere); a value of the XML the layout has a field for and no record
// carries; a value carried more often than the XML has it.
QStringList ConferirTXT(const QString& xml, const QString& txt, const QString& versao) {
    QStringList problemas;
    // A record name may occur on more than one layout line, each with its own field list, so all
    // are kept.
    QMultiMap<QString, QStringList> camposDoLeiaute;
    QSet<QString> nomeados;
    for (const QString& linha : LinhasLayoutTXT(versao)) {
        // The part after the key's ">" is trimmed of padding and split at "|", and its first part
        // is the record name.
        QStringList partes = linha.mid(linha.indexOf(QLatin1Char('>')) + 1).trimmed().split(QLatin1Char('|'));
        const QString nome = partes.takeFirst();
        QStringList campos;
        // Only parts ending in "¨" (U+00A8) are fields; fixed parts such as the version or the
        // ^ID^ place are skipped.
        for (const QString& p : std::as_const(partes))
            if (p.endsWith(QChar(0xA8))) campos << p.chopped(1);
        camposDoLeiaute.insert(nome, campos);
        // nomeados collects every field name of the layout; XML values under any other name are
        // skipped below because the TXT has no place for them.
        for (const QString& c : std::as_const(campos))
            nomeados.insert(c);
    }
    // A "|" of a value is a blank in the TXT: the XML's values are compared in that form.
    const auto elementos = ElementosDoXML(xml);
    for (const auto& e : elementos)
        for (auto i = e->Valores.begin(); i != e->Valores.end(); ++i)
            i.value().replace(QLatin1Char('|'), QLatin1Char(' '));
    // Both maps count how often each pair of field name and value occurs; empty XML values are not
    // counted.
    QMap<QPair<QString, QString>, int> noXML, noTXT;
    for (const auto& e : elementos)
        for (auto i = e->Valores.cbegin(); i != e->Valores.cend(); ++i)
            if (!i.value().isEmpty()) ++noXML[{i.key(), i.value()}];

    for (const TRegistroLido& r : RegistrosDoTXT(txt)) {
        const QString nome = r.Nome.toUpper();
        // The header line and the version record A carry no XML values to compare.
        if (nome == QLatin1String("NOTA FISCAL") || nome == QLatin1String("A")) continue;
        const QList<QStringList> opcoes = camposDoLeiaute.values(nome);
        // The layout line used is one with as many fields as the record has values; when several
        // fit, the last one wins.
        const QStringList* campos = nullptr;
        // A record without fields reads as one empty value ("N|").
        for (const QStringList& c : opcoes)
            if (c.size() == r.Valores.size() || (c.isEmpty() && r.Valores == QStringList{QString()}))
                campos = &c;
        if (!campos) {
            problemas << QStringLiteral("%1: %2 campos, fora do leiaute").arg(r.Nome).arg(r.Valores.size());
            continue;
        }
        // A record without fields, such as "N|", has nothing to compare.
        if (campos->isEmpty()) continue;
        // A record agrees when one single element has, for each field, the record's value among
        // its values of that name, or no non-empty value of that name for an empty place. For
        // example, record G02a with 11144477735 agrees only with the element holding that CPF.
        const bool concorda = std::any_of(elementos.cbegin(), elementos.cend(), [&](const auto& e) {
            for (int i = 0; i < campos->size(); ++i) {
                const QStringList valores = e->Valores.values(campos->at(i));
                const QString& v = r.Valores.at(i);
                if (v.isEmpty() ? std::any_of(valores.cbegin(), valores.cend(),
                                              [](const QString& x) { return !x.isEmpty(); })
                                : !valores.contains(v))
                    return false;
            }
            return true;
        });
        if (!concorda)
            problemas
                << QStringLiteral("%1|%2: nenhum elemento do XML confere").arg(r.Nome, r.Valores.join('|'));
        // Every non-empty value the record carries is counted for the comparison against the XML.
        for (int i = 0; i < campos->size(); ++i)
            if (!r.Valores.at(i).isEmpty()) ++noTXT[{campos->at(i), r.Valores.at(i)}];
    }
    for (auto i = noXML.cbegin(); i != noXML.cend(); ++i) {
        // XML values whose name is not a field of the layout cannot appear in the TXT and are
        // skipped.
        if (!nomeados.contains(i.key().first)) continue;
        const int lidos = noTXT.value(i.key());
        // A value missing from the TXT is reported, as is one carried more often than the XML
        // holds it; fewer copies than the XML, as long as there is at least one, pass.
        if (lidos == 0)
            problemas << QStringLiteral("%1=%2 do XML não está no TXT").arg(i.key().first, i.key().second);
        else if (lidos > i.value())
            problemas << QStringLiteral("%1=%2 está %3 vezes no TXT e %4 no XML")
                             .arg(i.key().first, i.key().second)
                             .arg(lidos)
                             .arg(i.value());
    }
    return problemas;
}

// An invoice with most groups of its layout filled, the parties complete, two lines, a value with "|".
TNFe NotaRica(double versao) {
    // Starts from NotaMinima for the given version and adds groups; v310 and v400 gate the fields
    // only those layouts have.
    TNFe nfe = NFeWTeste::NotaMinima(55, versao);
    const bool v310 = versao >= 3.10, v400 = versao >= 4.00;
    nfe.Ide.NFref.New().refNFe = QStringLiteral("35180834128745000152550010000476051695511860");
    nfe.Ide.dSaiEnt = nfe.Ide.dEmi.addDays(1);
    nfe.Ide.hSaiEnt = nfe.Ide.dSaiEnt;
    TEmit& e = nfe.Emit;
    e.xFant = QStringLiteral("EMITENTE");
    e.EnderEmit.fone = QStringLiteral("1133334444");
    e.IEST = QStringLiteral("110042490114");
    e.IM = QStringLiteral("12345");
    e.CNAE = QStringLiteral("4744099");
    e.CRT = crtRegimeNormal;
    TDest& d = nfe.Dest;
    d.indIEDest = inContribuinte;
    d.IE = QStringLiteral("110042490114");
    d.Email = QStringLiteral("compras@cliente.com.br");
    TRetirada& r = nfe.Retirada;
    r.CNPJCPF = QStringLiteral("75335849000115");
    r.xLgr = QStringLiteral("RUA DA RETIRADA");
    r.nro = QStringLiteral("5");
    r.xBairro = QStringLiteral("CENTRO");
    r.cMun = 3509502;
    r.xMun = QStringLiteral("CAMPINAS");
    r.UF = QStringLiteral("SP");
    // The delivery place starts as a copy of the pickup place and then gets its own CPF and
    // street, so its document differs from the pickup's CNPJ and from both authorised readers'
    // documents.
    nfe.Entrega = r;
    nfe.Entrega.CNPJCPF = QStringLiteral("11144477735");
    nfe.Entrega.xLgr = QStringLiteral("RUA DA ENTREGA");
    if (v400) {
        nfe.Entrega.xNome = QStringLiteral("RECEBEDOR");
        nfe.Entrega.CEP = 13010100;
        nfe.Entrega.cPais = 1058;
        nfe.Entrega.xPais = QStringLiteral("BRASIL");
        nfe.Entrega.fone = QStringLiteral("1932324545");
        nfe.Entrega.Email = QStringLiteral("entrega@cliente.com.br");
    }
    if (v310) {
        nfe.autXML.New().CNPJCPF = QStringLiteral("04252011000110");
        nfe.autXML.New().CNPJCPF = QStringLiteral("52998224725");
    }
    // Of the two items, only the first gets the "|" in xProd, NVE, CEST and indEscala, and only
    // the second gets ICMS with ST.
    for (int i = 0; i < 2; ++i) {
        TDetCollectionItem& item = NFeWTeste::NovoItem(nfe);
        item.infAdProd = QStringLiteral("LOTE %1").arg(i + 1);
        TProd& p = item.Prod;
        p.cProd = QStringLiteral("P%1").arg(i + 1);
        p.xPed = QStringLiteral("PED-%1").arg(i + 1);
        p.nItemPed = QString::number(i + 1);
        if (i == 0) {
            p.xProd = QStringLiteral("PARAFUSO 3|8 POL"); // a "|" in a value
            p.NVE.New().NVE = QStringLiteral("AA0001");
            p.NVE.New().NVE = QStringLiteral("AB0002");
            p.CEST = QStringLiteral("0100100");
            p.indEscala = ieRelevante;
        }
        TImposto& imp = item.Imposto;
        imp.vTotTrib = Currency::Parse(QStringLiteral("3,21"));
        TICMS& icms = imp.ICMS;
        icms.CST = i == 0 ? cst00 : cst10;
        icms.modBC = dbiValorOperacao;
        icms.vBC = Currency(15);
        icms.pICMS = Currency(18);
        icms.vICMS = Currency::Parse(QStringLiteral("2,7"));
        if (i == 1) {
            icms.modBCST = dbisMargemValorAgregado;
            icms.pMVAST = Currency(40);
            icms.vBCST = Currency(21);
            icms.pICMSST = Currency(18);
            icms.vICMSST = Currency::Parse(QStringLiteral("1,08"));
        }
        imp.IPI.cEnq = QStringLiteral("999");
        imp.IPI.CST = ipi50;
        imp.IPI.vBC = Currency(15);
        imp.IPI.pIPI = Currency(10);
        imp.IPI.vIPI = Currency::Parse(QStringLiteral("1,5"));
        imp.PIS.CST = pis01;
        imp.PIS.vBC = Currency(15);
        imp.PIS.pPIS = Currency::Parse(QStringLiteral("1,65"));
        imp.PIS.vPIS = Currency::Parse(QStringLiteral("0,25"));
        imp.COFINS.CST = cof01;
        imp.COFINS.vBC = Currency(15);
        imp.COFINS.pCOFINS = Currency(7.6);
        imp.COFINS.vCOFINS = Currency::Parse(QStringLiteral("1,14"));
        if (v310) {
            TICMSUFDest& u = imp.ICMSUFDest;
            u.vBCUFDest = Currency(15);
            u.pICMSUFDest = Currency(18);
            u.pICMSInter = Currency(12);
            u.pICMSInterPart = Currency(100);
            u.vICMSUFDest = Currency::Parse(QStringLiteral("0,9"));
        }
    }
    TICMSTot& t = nfe.Total.ICMSTot;
    t.vBC = Currency(30);
    t.vICMS = Currency::Parse(QStringLiteral("5,4"));
    t.vBCST = Currency(21);
    t.vST = Currency::Parse(QStringLiteral("1,08"));
    t.vProd = Currency(30);
    t.vIPI = Currency(3);
    t.vPIS = Currency::Parse(QStringLiteral("0,5"));
    t.vCOFINS = Currency::Parse(QStringLiteral("2,28"));
    t.vNF = Currency::Parse(QStringLiteral("34,08"));
    t.vTotTrib = Currency::Parse(QStringLiteral("6,42"));
    if (v310) t.vICMSUFDest = Currency::Parse(QStringLiteral("1,8"));
    TTransp& tr = nfe.Transp;
    tr.modFrete = mfContaDestinatario;
    tr.Transporta.CNPJCPF = QStringLiteral("55667788000186");
    tr.Transporta.xNome = QStringLiteral("TRANSPORTES RAPIDO OESTE");
    tr.Transporta.xMun = QStringLiteral("CAMPINAS");
    tr.Transporta.UF = QStringLiteral("SP");
    tr.veicTransp = {QStringLiteral("ABC1234"), QStringLiteral("SP"), QStringLiteral("RNTC1")};
    TVolCollectionItem& vol = tr.Vol.New();
    vol.qVol = 2;
    vol.esp = QStringLiteral("CAIXA");
    vol.pesoL = Currency(10);
    vol.pesoB = Currency(11);
    vol.Lacres.New().nLacre = QStringLiteral("L-01");
    nfe.Cobr.Fat = {QStringLiteral("FAT-9"), Currency::Parse(QStringLiteral("34,08")), Currency(),
                    Currency::Parse(QStringLiteral("34,08"))};
    TDupCollectionItem& dup = nfe.Cobr.Dup.New();
    dup.nDup = QStringLiteral("001");
    dup.dVenc = QDateTime(QDate(2019, 6, 6), QTime());
    dup.vDup = Currency::Parse(QStringLiteral("34,08"));
    if (v400) {
        TpagCollectionItem& pag = nfe.pag.New();
        pag.indPag = ipPrazo;
        pag.tPag = fpCartaoCredito;
        pag.vPag = Currency(39);
        pag.tpIntegra = tiPagNaoIntegrado;
        pag.CNPJ = QStringLiteral("01027058000191");
        pag.tBand = bcMasterCard;
        pag.cAut = QStringLiteral("AUT77");
        TpagCollectionItem& outro = nfe.pag.New();
        outro.tPag = fpOutro;
        outro.xPag = QStringLiteral("VALE DA LOJA");
        outro.vPag = Currency(1);
        nfe.pag.vTroco = Currency::Parse(QStringLiteral("5,92"));
    }
    nfe.InfAdic.infCpl = QStringLiteral("PEDIDO DO CLIENTE 77");
    TobsContCollectionItem& obs = nfe.InfAdic.obsCont.New();
    obs.xCampo = QStringLiteral("VENDEDOR");
    obs.xTexto = QStringLiteral("CARLOS");
    if (v310) {
        nfe.exporta.UFSaidaPais = QStringLiteral("SP");
        nfe.exporta.xLocExporta = QStringLiteral("PORTO DE SANTOS");
    } else {
        // Layouts before 3.10 name the export fields UFembarq and xLocEmbarq.
        nfe.exporta.UFembarq = QStringLiteral("SP");
        nfe.exporta.xLocEmbarq = QStringLiteral("PORTO DE SANTOS");
    }
    nfe.compra = {QStringLiteral("EMPENHO 1"), QStringLiteral("PED 2"), QStringLiteral("CONTRATO 3")};
    if (v400)
        nfe.infRespTec = {QStringLiteral("04252011000110"),
                          QStringLiteral("SUPORTE"),
                          QStringLiteral("suporte@velora.com.br"),
                          QStringLiteral("1933334444"),
                          0,
                          {}};
    return nfe;
}

// The TXT of a rich invoice written with the XML, both texts of the same run.
QPair<QString, QString> EscreverComTXT(TNFe& nfe) {
    // Accents are kept in the generator's options so XML and TXT values compare as written, and
    // both texts come from the same GerarXml call.
    TNFeW w(nfe);
    w.Opcoes().GerarTXTSimultaneamente = true;
    w.Gerador().Opcoes().RetirarAcentos = false;
    w.GerarXml();
    return {w.Gerador().ArquivoFormatoXML(), w.Gerador().ArquivoFormatoTXT()};
}

} // namespace

// Layouts 2.00 and 1.10 have 105 and 87 lines, and their first line is keyed <B01> where 4.00 uses
// <B>.
TEST(LayoutTXT, Linhas200E110) {
    struct Caso {
        const char* versao;
        int linhas;
    };
    for (const Caso c : {Caso{"2.00", 105}, Caso{"1.10", 87}}) {
        const QString layout = MontarLayoutTXT(QString::fromLatin1(c.versao));
        ASSERT_TRUE(layout.endsWith("\n\r"));
        const QStringList linhas = layout.chopped(2).split("\n\r");
        ASSERT_EQ(linhas.size(), c.linhas) << c.versao;
        for (const QString& linha : linhas)
            EXPECT_EQ(linha, linha.toUpper());
        EXPECT_EQ(linhas[0], "<B01>       NOTA FISCAL|1");
        EXPECT_EQ(linhas[1], QStringLiteral("<B01>     A|%1|^ID^").arg(QLatin1String(c.versao)));
    }
    const QStringList v200 = LinhasLayoutTXT("2.00"), v110 = LinhasLayoutTXT("1.10");
    // The identification of 1.10 and 2.00 carries dEmi, dSaiEnt and indPag; 2.00 added the issuer's
    // regime, the places' CPF and the Simples Nacional ICMS groups.
    EXPECT_TRUE(v110[2].startsWith("<B01>     B|CUF¨|CNF¨|NATOP¨|INDPAG¨|MOD¨|SERIE¨|NNF¨|DEMI¨|DSAIENT¨|"));
    EXPECT_TRUE(v200.contains("<C01>     C|XNOME¨|XFANT¨|IE¨|IEST¨|IM¨|CNAE¨|CRT¨"));
    EXPECT_TRUE(v110.contains("<C01>     C|XNOME¨|XFANT¨|IE¨|IEST¨|IM¨|CNAE¨"));
    // Each listed record exists in 2.00 and not in 1.10, matched by the name after the key as in
    // the 3.10 test.
    for (const char* registro : {"B20A|", "F02|", "F02A|", "G02A|", "N10C|", "N10H|", "Z07|"}) {
        const auto tem = [registro](const QStringList& l) {
            return std::any_of(l.cbegin(), l.cend(), [registro](const QString& x) {
                return x.section('>', 1).trimmed().startsWith(QLatin1String(registro));
            });
        };
        EXPECT_TRUE(tem(v200)) << registro;
        EXPECT_FALSE(tem(v110)) << registro;
    }
}

// Every record of a rich invoice's TXT reads back as the XML of the same run has it, in layouts 4.00 and
// 2.00: fields written after a subgroup closed (the issuer's IE, the addressee's e-mail, infAdProd,
// vTroco, CEST) reach their record, a "|" in a value keeps its record whole, and the delivery place's
// document stays out of the authorised readers' records.
class LayoutTXTEscrita : public NFeWTeste::Escrita {};

TEST_F(LayoutTXTEscrita, NotaRicaLidaDeVoltaConfereComOXML) {
    // Both versions go through the same steps; the checks under versao >= 4.00 depend on fields
    // only NotaRica's 4.00 invoice fills.
    for (const double versao : {4.00, 2.00}) {
        TNFe nfe = NotaRica(versao);
        const auto [xml, txt] = EscreverComTXT(nfe);
        // Two decimals turn 2.0 into "2.00", the text the layout functions expect.
        const QString v = QString::number(versao, 'f', 2);
        // An empty problem list means every record and value agrees; the TXT is printed on
        // failure.
        EXPECT_EQ(ConferirTXT(xml, txt, v), QStringList()) << v.toStdString() << "\n" << txt.toStdString();
        const QList<TRegistroLido> registros = RegistrosDoTXT(txt);
        // Returns the n-th record with exactly the given name, values joined by "|", or
        // "(ausente)" when there are fewer; names are compared case-sensitively, as in "I05c".
        const auto registro = [&](const char* nome, int n = 0) {
            for (const TRegistroLido& r : registros)
                if (r.Nome == QLatin1String(nome) && n-- == 0) return r.Valores.join('|');
            return QStringLiteral("(ausente)");
        };
        EXPECT_TRUE(registro("I").contains("PARAFUSO 3 8 POL")) << registro("I").toStdString();
        EXPECT_TRUE(registro("H").endsWith("|LOTE 1"));
        if (versao >= 4.00) {
            EXPECT_EQ(registro("C"),
                      "EMPRESA EMITENTE LTDA|EMITENTE|110042490114|110042490114|12345|4744099|3")
                << registro("C").toStdString();
            EXPECT_EQ(registro("E"), "CLIENTE DESTINATARIO SA|1|110042490114|||compras@cliente.com.br");
            EXPECT_EQ(registro("YA09"), "5.92");
            // The second payment has no indPag, so its first place is empty.
            EXPECT_EQ(registro("YA01", 1), "|99|VALE DA LOJA|1.00");
            EXPECT_TRUE(registro("I05c").startsWith("0100100|S"));
            EXPECT_EQ(registro("I05a", 1), "AB0002");
            EXPECT_EQ(registro("G02a"), "11144477735");
            EXPECT_EQ(registro("GA02"), "04252011000110");
            EXPECT_EQ(registro("GA03"), "52998224725");
            // Only the two authorised readers yield GA records, one GA02 and one GA03; the
            // delivery place's CPF does not add a second GA03.
            EXPECT_EQ(registro("GA03", 1), "(ausente)");
        }
    }
}
