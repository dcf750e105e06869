// Reading rate of an authorised NF-e of 50, 990 and 5,000 lines (nfeProc with signature and protocol), as
// the purchase import and the invoice list read suppliers' and issued files, beside the anchor: a bare
// libxml2 parse of the same bytes into its tree. The model's reader on the bytes (LerNFe), and the purchase
// import's own reading of the file (LerNFeImportacao: `TImportaCompraXML::LerArquivo`, the size and limits
// checked, the file's text made and its invoice loaded into the engine's list). Time and peak memory of
// each, and their ratios at the end.
#include "principal/Razao.h"

#include "business/purchases/ImportaCompraXML.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/NotaFiscal.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"

#include <QFile>
#include <QTemporaryDir>

#include <libxml/parser.h>

#include <QByteArray>
#include <QString>

namespace {

QString Linha(int n) {
    return QStringLiteral(
               "<det nItem=\"%1\"><prod><cProd>%2</cProd><cEAN>7897846902048</cEAN><xProd>AÇÚCAR DE COCO "
               "150G "
               "LOTE %1</xProd><NCM>17029000</NCM><CEST>1710500</CEST><CFOP>6401</CFOP><uCom>UN</uCom>"
               "<qCom>3.0000</qCom><vUnCom>9.3562000</vUnCom><vProd>28.07</vProd><cEANTrib>7897846902048"
               "</cEANTrib><uTrib>UN</uTrib><qTrib>3.0000</qTrib><vUnTrib>9.3562000</vUnTrib><vDesc>1.00</"
               "vDesc>"
               "<indTot>1</indTot></prod><imposto><vTotTrib>5.10</vTotTrib><ICMS><ICMS10><orig>2</"
               "orig><CST>10"
               "</CST><modBC>0</modBC><vBC>28.07</vBC><pICMS>4.00</pICMS><vICMS>1.12</vICMS><modBCST>4</"
               "modBCST>"
               "<pMVAST>40.49</pMVAST><vBCST>41.40</vBCST><pICMSST>18.00</pICMSST><vICMSST>6.33</vICMSST>"
               "</ICMS10></ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>28.07</vBC><pIPI>5.00</pIPI>"
               "<vIPI>1.40</vIPI></IPITrib></IPI><PIS><PISAliq><CST>01</CST><vBC>28.07</vBC><pPIS>0.65</pPIS>"
               "<vPIS>0.18</vPIS></PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>28.07</"
               "vBC><pCOFINS>3.00"
               "</pCOFINS><vCOFINS>0.84</vCOFINS></COFINSAliq></COFINS></imposto><infAdProd>Pedido 4711 item "
               "%1"
               "</infAdProd></det>\n")
        .arg(n)
        .arg(1000 + n);
}

QByteArray NFeComLinhas(int linhas) {
    const QString chave = QStringLiteral("35180834128745000152550010000476491552806942");
    QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<nfeProc xmlns=\"http://www.portalfiscal.inf.br/"
            "nfe\" versao=\"4.00\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao="
            "\"4.00\" Id=\"NFe%1\"><ide><cUF>35</cUF><cNF>55280694</cNF><natOp>Venda de Mercadoria"
            "</natOp><mod>55</mod><serie>1</serie><nNF>47649</nNF><dhEmi>2018-08-17T09:06:43-03:00"
            "</dhEmi><dhSaiEnt>2018-08-18T09:06:34-03:00</dhSaiEnt><tpNF>1</tpNF><idDest>2</idDest>"
            "<cMunFG>3549102</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>2</cDV><tpAmb>1</tpAmb>"
            "<finNFe>1</finNFe><indFinal>0</indFinal><indPres>0</indPres><procEmi>0</procEmi><verProc>"
            "Tessaly 1.0</verProc></ide><emit><CNPJ>34128745000152</CNPJ><xNome>Alimentos Ltda.</xNome>"
            "<enderEmit><xLgr>Rua Fonseca</xLgr><nro>2</nro><xBairro>Distrito III</xBairro><cMun>3549102"
            "</cMun><xMun>São João da Boa Vista</xMun><UF>SP</UF><CEP>13877776</CEP><cPais>1058</cPais>"
            "<xPais>Brasil</xPais></enderEmit><IE>803879214167</IE><CRT>3</CRT></emit><dest><CNPJ>"
            "97493746000116</CNPJ><xNome>DANIELA - ME</xNome><enderDest><xLgr>RUA ANTONIO</xLgr><nro>3"
            "</nro><xBairro>CENTRO</xBairro><cMun>3120508</cMun><xMun>Cristina</xMun><UF>MG</UF><CEP>"
            "37476123</CEP><cPais>1058</cPais><xPais>Brasil</xPais></enderDest><indIEDest>1</indIEDest>"
            "<IE>937513783834</IE></dest>\n")
            .arg(chave);
    for (int n = 1; n <= linhas; ++n)
        xml += Linha(n);
    xml +=
        QStringLiteral(
            "<total><ICMSTot><vBC>1403.50</vBC><vICMS>56.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00"
            "</vFCP><vBCST>2070.00</vBCST><vST>316.50</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet>"
            "<vProd>1403.50</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>50.00</vDesc><vII>0.00</vII>"
            "<vIPI>70.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>9.00</vPIS><vCOFINS>42.00</vCOFINS><vOutro>"
            "0.00</vOutro><vNF>1740.00</vNF><vTotTrib>255.00</vTotTrib></ICMSTot></total><transp><modFrete>0"
            "</modFrete><transporta><CNPJ>48840871000140</CNPJ><xNome>TRANSP E LOG LTDA</xNome><IE>"
            "9283369346321</IE><xEnder>AVENIDA FRANCISCO, 678</xEnder><xMun>Varginha</xMun><UF>MG</UF>"
            "</transporta><vol><qVol>15</qVol><esp>CAIXA</esp><pesoL>49.350</pesoL><pesoB>52.110</pesoB>"
            "</vol></transp><cobr><fat><nFat>47649</nFat><vOrig>1740.00</vOrig><vDesc>0.00</vDesc><vLiq>"
            "1740.00</vLiq></fat><dup><nDup>001</nDup><dVenc>2018-09-17</dVenc><vDup>580.00</vDup></dup><dup>"
            "<nDup>002</nDup><dVenc>2018-10-17</dVenc><vDup>580.00</vDup></dup><dup><nDup>003</nDup><dVenc>"
            "2018-11-16</dVenc><vDup>580.00</vDup></dup></cobr><pag><detPag><tPag>15</tPag><vPag>1740.00"
            "</vPag></detPag></pag><infAdic><infCpl>Pedido 4711. Documento emitido por ME ou EPP optante "
            "pelo "
            "Simples Nacional.</infCpl></infAdic></infNFe><Signature xmlns=\"http://www.w3.org/2000/09/"
            "xmldsig#\"><SignedInfo><CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/"
            "REC-xml-c14n-20010315\"/><SignatureMethod Algorithm=\"http://www.w3.org/2000/09/"
            "xmldsig#rsa-sha1\"/><Reference URI=\"#NFe%1\"><Transforms><Transform Algorithm=\"http://"
            "www.w3.org/2000/09/xmldsig#enveloped-signature\"/><Transform Algorithm=\"http://www.w3.org/TR/"
            "2001/REC-xml-c14n-20010315\"/></Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/"
            "xmldsig#sha1\"/><DigestValue>sRkXZhuJymtqENkuvfKSk4CsWJE=</DigestValue></Reference></SignedInfo>"
            "<SignatureValue>%2</SignatureValue><KeyInfo><X509Data><X509Certificate>%3</X509Certificate>"
            "</X509Data></KeyInfo></Signature></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb>"
            "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>%4</chNFe><dhRecbto>2018-08-17T09:07:10-03:00"
            "</dhRecbto><nProt>135180555849149</nProt><digVal>sRkXZhuJymtqENkuvfKSk4CsWJE=</digVal><cStat>100"
            "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>\n")
            .arg(chave, QString(344, QLatin1Char('A')), QString(2600, QLatin1Char('B')), chave);
    return xml.toUtf8();
}

// The sizes every case reads. Each case warms up first: the memory measurement before it hands the freed
// memory back to the system, and a document of 5,000 lines takes longer than the minimum time in one
// iteration, so its first and only iteration would pay for fetching its pages afresh while the anchor's
// runs, several, would not. Each repetition runs for two seconds at least: a repetition of one iteration
// (the import's at 5,000 lines) was the time of whichever iteration the machine's paging made slow.
void Tamanhos(benchmark::internal::Benchmark* caso) {
    caso->ArgName("linhas")
        ->Arg(50)
        ->Arg(990)
        ->Arg(5000)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.5)
        ->MinTime(2);
}

// One document per iteration, from the file's bytes to the filled model.
void LerNFe(benchmark::State& estado) {
    const int linhas = int(estado.range(0));
    const QByteArray xml = NFeComLinhas(linhas);
    const auto ler = [&] {
        TNFe nfe;
        nfe.SetXMLString(xml);
        if (nfe.Det.Count() != linhas) estado.SkipWithError("linhas não lidas");
        benchmark::DoNotOptimize(nfe.Total.ICMSTot.vNF);
    };
    for (auto _ : estado)
        ler();
    // Memory in a run of its own: the measurement must not weigh on the times.
    const double pico = Bench::PicoMB(ler);
    estado.counters["documentos/s"] =
        benchmark::Counter(double(estado.iterations()), benchmark::Counter::kIsRate);
    estado.counters["bytes"] = double(xml.size());
    estado.counters["pico_MB"] = pico;
}
BENCHMARK(LerNFe)->Apply(Tamanhos);

// The purchase import's reading of the file, as the import runs it.
void LerNFeImportacao(benchmark::State& estado) {
    const int linhas = int(estado.range(0));
    const QByteArray xml = NFeComLinhas(linhas);
    const QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nfe.xml"));
    QFile gravar(arquivo);
    if (!gravar.open(QIODevice::WriteOnly) || gravar.write(xml) != xml.size()) {
        estado.SkipWithError("pasta temporária");
        return;
    }
    gravar.close();
    TImportaCompraXML importacao;
    const auto ler = [&] {
        TNotasFiscais& lista = importacao.VzNFe1().NotasFiscais();
        {
            const QString texto = importacao.LerArquivo(arquivo);
            if (lista.Count() != 1 || lista.GetItem(0).NFe().Det.Count() != linhas)
                estado.SkipWithError("linhas não lidas");
            benchmark::DoNotOptimize(texto.size());
            benchmark::DoNotOptimize(lista.GetItem(0).NFe().Total.ICMSTot.vNF);
        }
        // As the import does: its text is let go before the list is emptied.
        lista.Clear();
    };
    for (auto _ : estado)
        ler();
    const double pico = Bench::PicoMB(ler);
    estado.counters["documentos/s"] =
        benchmark::Counter(double(estado.iterations()), benchmark::Counter::kIsRate);
    estado.counters["pico_MB"] = pico;
}
BENCHMARK(LerNFeImportacao)->Apply(Tamanhos);

// The anchor: libxml2 alone, the bytes to a tree and the tree freed.
void Libxml2Puro(benchmark::State& estado) {
    const QByteArray xml = NFeComLinhas(int(estado.range(0)));
    const auto analisar = [&] {
        xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
        if (!doc) estado.SkipWithError("XML ilegível");
        xmlFreeDoc(doc);
    };
    for (auto _ : estado)
        analisar();
    const double pico = Bench::PicoMB(analisar);
    estado.counters["pico_MB"] = pico;
}
BENCHMARK(Libxml2Puro)->Apply(Tamanhos);

const bool GRazoes[] = {Bench::Razao("LerNFe/linhas:990", "Libxml2Puro/linhas:990", 2),
                        Bench::Razao("LerNFe/linhas:5000", "Libxml2Puro/linhas:5000", 2),
                        Bench::Razao("LerNFe/linhas:5000", "Libxml2Puro/linhas:5000", 1.5, "pico_MB"),
                        Bench::Razao("LerNFeImportacao/linhas:990", "Libxml2Puro/linhas:990", 2),
                        Bench::Razao("LerNFeImportacao/linhas:5000", "Libxml2Puro/linhas:5000", 2),
                        Bench::Razao("LerNFeImportacao/linhas:5000", "Libxml2Puro/linhas:5000", 1.5, "pico_MB")};

} // namespace
