// Reading rate of an authorised NF-e of 50, 990 and 5,000 lines (nfeProc with a genuine signature, by a test
// certificate issued to its emitter, and the protocol), as the purchase import and the invoice list read
// suppliers' and issued files. The model's reader on the bytes (LerNFe) beside a bare libxml2 parse of the
// same bytes into its tree; and the purchase import's whole reading of the file (LerNFeImportacao:
// `TImportaCompraXML::LerArquivo`, the size and limits checked, the file's text made and its invoice loaded,
// then `ConferirNFeRecebida`, the document's form and signature checked) beside the least any signature
// check does with the bare libraries: libxml2 parses the bytes, canonicalises the signed element and OpenSSL
// digests it. Each path and its anchor are timed one after the other in the same iterations; their ratios,
// and those of their peak memory, are printed at the end.
#include "principal/EmPares.h"
#include "principal/Razao.h"

#include "business/purchases/ImportaCompraXML.h"
#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/ConferenciaNFeRecebida.h"
#include "nfe/transmission/NotaFiscal.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "testsupport/PkiTeste.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <openssl/evp.h>

#include <QByteArray>
#include <QString>

#include <map>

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

const QString GEmitente = QStringLiteral("34128745000152");

// The invoice of `linhas` lines issued a few minutes ago (its emitter's test certificate is valid now),
// signed by that certificate and authorised: the protocol's digVal is the signature's digest.
QByteArray NFeComLinhas(int linhas) {
    const QDateTime emissao = QDateTime::currentDateTimeUtc().addSecs(-3 * 3600 - 600);
    const QString quando = emissao.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("-03:00");
    const QString recebido =
        emissao.addSecs(30).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("-03:00");
    const QString chave = MontarChaveAcesso(35, emissao, GEmitente, 1, 47649, 1, 55280694);
    QString nfe =
        QStringLiteral(
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao="
            "\"4.00\" Id=\"NFe%1\"><ide><cUF>35</cUF><cNF>55280694</cNF><natOp>Venda de Mercadoria"
            "</natOp><mod>55</mod><serie>1</serie><nNF>47649</nNF><dhEmi>%2</dhEmi><dhSaiEnt>%2</dhSaiEnt>"
            "<tpNF>1</tpNF><idDest>2</idDest><cMunFG>3549102</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis>"
            "<cDV>%3</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>0</indPres>"
            "<procEmi>0</procEmi><verProc>Tessaly 1.0</verProc></ide><emit><CNPJ>%4</CNPJ><xNome>Alimentos "
            "Ltda.</xNome><enderEmit><xLgr>Rua Fonseca</xLgr><nro>2</nro><xBairro>Distrito III</xBairro>"
            "<cMun>3549102</cMun><xMun>São João da Boa Vista</xMun><UF>SP</UF><CEP>13877776</CEP><cPais>1058"
            "</cPais><xPais>Brasil</xPais></enderEmit><IE>803879214167</IE><CRT>3</CRT></emit><dest><CNPJ>"
            "97493746000116</CNPJ><xNome>DANIELA - ME</xNome><enderDest><xLgr>RUA ANTONIO</xLgr><nro>3"
            "</nro><xBairro>CENTRO</xBairro><cMun>3120508</cMun><xMun>Cristina</xMun><UF>MG</UF><CEP>"
            "37476123</CEP><cPais>1058</cPais><xPais>Brasil</xPais></enderDest><indIEDest>1</indIEDest>"
            "<IE>937513783834</IE></dest>\n")
            .arg(chave, quando, chave.right(1), GEmitente);
    for (int n = 1; n <= linhas; ++n)
        nfe += Linha(n);
    nfe += QStringLiteral(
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
        "pelo Simples Nacional.</infCpl></infAdic></infNFe></NFe>");

    TVzNFe motor;
    motor.Configuracoes().Geral().SetSSLLib(libOpenSSL);
    motor.Configuracoes().Certificados().SetArquivoPFX(TPkiTeste::Instancia().ArquivoEmitentePFX(GEmitente));
    motor.Configuracoes().Certificados().SetSenha(TPkiTeste::Senha);
    const QString assinada = motor.SSL().Assinar(nfe, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    const qsizetype inicio = assinada.indexOf(QLatin1String("<NFe"));
    nfe = assinada.mid(inicio, assinada.indexOf(QLatin1String("</NFe>"), inicio) + 6 - inicio);
    static const QRegularExpression digest(QStringLiteral("<DigestValue>([^<]*)</DigestValue>"));
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<nfeProc xmlns=\"http://"
                       "www.portalfiscal.inf.br/nfe\" versao=\"4.00\">%1<protNFe versao=\"4.00\"><infProt>"
                       "<tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>%2</chNFe><dhRecbto>%3"
                       "</dhRecbto><nProt>135180555849149</nProt><digVal>%4</digVal><cStat>100</cStat>"
                       "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>\n")
            .arg(nfe, chave, recebido, digest.match(nfe).captured(1));
    return xml.toUtf8();
}

// Each size is made and signed once, and every case reads the same bytes.
const QByteArray& Documento(int linhas) {
    static std::map<int, QByteArray> feitos;
    auto [onde, novo] = feitos.try_emplace(linhas);
    if (novo) onde->second = NFeComLinhas(linhas);
    return onde->second;
}

// The sizes every case reads. Each case warms up first: the memory measurement before it hands the freed
// memory back to the system, and a document of 5,000 lines takes longer than the minimum time in one
// iteration, so its first and only iteration would pay for fetching its pages afresh. Each repetition runs
// for two seconds at least: a repetition of one iteration (the import's at 5,000 lines) was the time of
// whichever iteration the machine's paging made slow.
void Tamanhos(benchmark::internal::Benchmark* caso) {
    caso->ArgName("linhas")
        ->Arg(50)
        ->Arg(990)
        ->Arg(5000)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.5)
        ->MinTime(2)
        ->UseManualTime();
}

// A path beside its anchor: in each iteration one after the other, in turn (principal/EmPares.h), so that
// both run at the same speed of the machine; timed as separate cases seconds apart, the import's ratio
// went from 1.15 to 2.12 on the same quiet machine. The ratio of the medians (`razao`), each side's peak
// memory in runs of their own and the ratio of the peaks (`razao_pico`) are counters.
template <typename Caminho, typename Ancora>
void EmPares(benchmark::State& estado, Caminho&& caminho, Ancora&& ancora) {
    Bench::TEmPares pares;
    for (auto _ : estado)
        pares.Iteracao(estado, caminho, ancora);
    // Memory in runs of their own: the measurement must not weigh on the times.
    const double pico = Bench::PicoMB(caminho);
    const double picoAncora = Bench::PicoMB(ancora);
    pares.Contadores(estado, "razao");
    estado.counters["documentos/s"] =
        benchmark::Counter(double(estado.iterations()), benchmark::Counter::kIsRate);
    estado.counters["pico_MB"] = pico;
    estado.counters["pico_ancora_MB"] = picoAncora;
    estado.counters["razao_pico"] = picoAncora > 0 ? pico / picoAncora : 0;
}

// The anchor of the reader: libxml2 alone, the bytes to a tree and the tree freed.
bool Analisar(const QByteArray& xml) {
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlFreeDoc(doc);
    return doc != nullptr;
}

// The anchor of the import, the least a signature check does: libxml2 parses the bytes and canonicalises
// the signed element (infNFe, the nfeProc's NFe's first child), OpenSSL digests it, and the tree is freed.
// Returns the digest.
QByteArray Resumir(const QByteArray& xml) {
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlNodePtr infNFe = doc ? xmlFirstElementChild(xmlFirstElementChild(xmlDocGetRootElement(doc))) : nullptr;
    if (!infNFe) {
        xmlFreeDoc(doc);
        return {};
    }
    xmlOutputBufferPtr saida = xmlAllocOutputBuffer(nullptr);
    xmlC14NExecute(
        doc,
        [](void* assinado, xmlNodePtr no, xmlNodePtr pai) {
            for (xmlNodePtr n = no && no->type != XML_NAMESPACE_DECL ? no : pai; n; n = n->parent)
                if (n == assinado) return 1;
            return 0;
        },
        infNFe, XML_C14N_1_0, nullptr, 0, saida);
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    EVP_Digest(xmlOutputBufferGetContent(saida), xmlOutputBufferGetSize(saida), resumo, &tamanho, EVP_sha1(),
               nullptr);
    xmlOutputBufferClose(saida);
    xmlFreeDoc(doc);
    return QByteArray(reinterpret_cast<const char*>(resumo), int(tamanho));
}

// The model's reader, from the file's bytes to the filled model, beside libxml2's parse.
void LerNFe(benchmark::State& estado) {
    const int linhas = int(estado.range(0));
    const QByteArray& xml = Documento(linhas);
    EmPares(
        estado,
        [&] {
            TNFe nfe;
            nfe.SetXMLString(xml);
            if (nfe.Det.Count() != linhas) estado.SkipWithError("linhas não lidas");
            benchmark::DoNotOptimize(nfe.Total.ICMSTot.vNF);
        },
        [&] {
            if (!Analisar(xml)) estado.SkipWithError("XML ilegível");
        });
    estado.counters["bytes"] = double(xml.size());
}
BENCHMARK(LerNFe)->Apply(Tamanhos);

// The purchase import's whole reading of the file, as the import runs it (the file read into the engine's
// list, then the invoice's form and signature checked on the file's text), beside the least any signature
// check does. The digest must be the document's DigestValue.
void LerNFeImportacao(benchmark::State& estado) {
    const int linhas = int(estado.range(0));
    const QByteArray& xml = Documento(linhas);
    const QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nfe.xml"));
    QFile gravar(arquivo);
    if (!gravar.open(QIODevice::WriteOnly) || gravar.write(xml) != xml.size()) {
        estado.SkipWithError("pasta temporária");
        return;
    }
    gravar.close();
    static const QRegularExpression valor(QStringLiteral("<DigestValue>([^<]*)</DigestValue>"));
    const QByteArray esperado =
        QByteArray::fromBase64(valor.match(QString::fromUtf8(xml)).captured(1).toLatin1());
    TImportaCompraXML importacao;
    EmPares(
        estado,
        [&] {
            TNotasFiscais& lista = importacao.VzNFe1().NotasFiscais();
            {
                const QString texto = importacao.LerArquivo(arquivo);
                if (lista.Count() != 1 || lista.GetItem(0).NFe().Det.Count() != linhas)
                    estado.SkipWithError("linhas não lidas");
                const TConferenciaNFe conferencia = ConferirNFeRecebida(lista.GetItem(0), texto);
                if (conferencia.Situacao != TAutenticidadeNFe::Conferida)
                    estado.SkipWithError(
                        ("a conferência não aceitou a nota: " + conferencia.Motivo).toStdString().c_str());
                benchmark::DoNotOptimize(lista.GetItem(0).NFe().Total.ICMSTot.vNF);
            }
            // As the import does: its text is let go before the list is emptied.
            lista.Clear();
        },
        [&] {
            if (Resumir(xml) != esperado) estado.SkipWithError("o resumo não é o da assinatura");
        });
}
BENCHMARK(LerNFeImportacao)->Apply(Tamanhos);

const bool GRazoes[] = {Bench::Meta("LerNFe/linhas:990", "razao", 2),
                        Bench::Meta("LerNFe/linhas:5000", "razao", 2),
                        Bench::Meta("LerNFe/linhas:5000", "razao_pico", 1.5),
                        Bench::Meta("LerNFeImportacao/linhas:990", "razao", 2),
                        Bench::Meta("LerNFeImportacao/linhas:5000", "razao", 2),
                        Bench::Meta("LerNFeImportacao/linhas:5000", "razao_pico", 1.5)};

} // namespace
