/*
 * Checks the writer on the note as a whole: the access key and cNF, the layout of ide by version
 * and model, and date-time offsets. It also covers reuse of one writer, referenced documents, the
 * nfeProc wrapping, the signature group, the NFC-e supplement and the TXT output. Each test builds
 * a note with NotaMinima, runs GerarXml or Escrever, and compares pieces of the text and the alert
 * list. Several tests run GerarXml more than once on one writer and expect identical text and
 * alerts, so every run must start from an empty generator. The time-zone tests change the
 * process-wide GetTimeZoneConf, and one of them resets the mode to tzSistema when it finishes.
 */
#include "NFeWTeste.h"

#include "nfe/document/FuncoesFiscais.h"

using namespace NFeWTeste;

namespace {

// The expected start of the minimal 4.00 note: the root with its namespace, then infNFe whose Id
// is NFe followed by the 44-digit key.
const QString Cabecalho =
    QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" "
                   "Id=\"NFe35190534128745000152550010000043211201920195\"><ide>");

class NFeW : public Escrita {};

// Before any run the ID is still empty, so the file name is only the suffix -nfe.xml.
TEST_F(NFeW, NotaMinimaTemChaveGruposEmOrdemERepeteIgual) {
    TNFe nfe = NotaMinima();
    TNFeW w(nfe);
    EXPECT_EQ(w.ObterNomeArquivo(), "-nfe.xml");
    EXPECT_TRUE(w.GerarXml()) << w.Gerador().ListaDeAlertas().join('\n').toStdString();
    const QString xml = w.Gerador().ArquivoFormatoXML();
    EXPECT_TRUE(xml.startsWith(Cabecalho)) << xml.toStdString();
    EXPECT_TRUE(xml.endsWith("</infNFe></NFe>"));
    // The main groups must come in the order ide, emit, dest.
    const qsizetype ide = xml.indexOf("<ide>"), emit_ = xml.indexOf("<emit>"), dest = xml.indexOf("<dest>");
    EXPECT_LT(ide, emit_);
    EXPECT_LT(emit_, dest);
    EXPECT_TRUE(ValidarChaveAcesso(nfe.infNFe.ID));
    EXPECT_EQ(nfe.infNFe.ID, "NFe35190534128745000152550010000043211201920195");
    // The key ends with nNF 000004321, tpEmis 1, cNF 20192019 and check digit 5. The writer fills
    // cDV, matching the cDV element in ide.
    EXPECT_EQ(nfe.Ide.cDV, 5);
    EXPECT_EQ(nfe.Ide.cNF, 20192019);
    EXPECT_EQ(w.ObterNomeArquivo(), "35190534128745000152550010000043211201920195-nfe.xml");

    // A second run on the same writer must give the same text and the same alerts.
    const QStringList alertas = w.Gerador().ListaDeAlertas();
    w.GerarXml();
    EXPECT_EQ(w.Gerador().ArquivoFormatoXML(), xml);
    EXPECT_EQ(w.Gerador().ListaDeAlertas(), alertas);
}

// A cNF of 0 is replaced once by a drawn value stored in the note. The second run reuses that
// value, so the key and the text repeat.
TEST_F(NFeW, CodigoNumericoZeroSorteadoUmaVezEMantido) {
    TNFe nfe = NotaMinima();
    nfe.Ide.cNF = 0;
    nfe.Ide.cUF = 99; // an invalid state: alerts, yet the text is written
    TNFeW w(nfe);
    // The invalid state makes GerarXml return false, yet the text is still generated and can be
    // compared.
    EXPECT_FALSE(w.GerarXml());
    const QString primeiro = w.Gerador().ArquivoFormatoXML();
    const QStringList alertas = w.Gerador().ListaDeAlertas();
    EXPECT_TRUE(
        alertas.contains("TAG:<ide> ID:B02/cUF(Código do UF (Unidade da Federação)) - Conteúdo inválido."))
        << alertas.join('\n').toStdString();
    EXPECT_NE(nfe.Ide.cNF, 0);
    // The drawn code is written zero-padded to eight digits.
    EXPECT_EQ(Elemento(primeiro, "cNF"),
              QStringLiteral("<cNF>%1</cNF>").arg(nfe.Ide.cNF, 8, 10, QLatin1Char('0')));
    w.GerarXml();
    EXPECT_EQ(w.Gerador().ArquivoFormatoXML(), primeiro);
    EXPECT_EQ(w.Gerador().ListaDeAlertas(), alertas);
}

// One ide case: saida adds an exit date, contingencia adds a contingency time and justification,
// and ide is the whole expected group.
struct CasoIde {
    const char* nome;
    double versao;
    int modelo;
    bool saida;
    bool contingencia;
    const char* ide;
};

TEST_F(NFeW, IdePorVersao) {
    const CasoIde casos[] = {
        {"2.00 com saída", 2.00, 55, true, false,
         "<ide><cUF>35</cUF><cNF>20192019</cNF><natOp>VENDA</natOp><indPag>0</indPag><mod>55</mod>"
         "<serie>1</serie><nNF>4321</nNF><dEmi>2019-05-06</dEmi><dSaiEnt>2019-05-07</dSaiEnt>"
         "<hSaiEnt>08:00:00</hSaiEnt><tpNF>1</tpNF><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis>"
         "<cDV>5</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><procEmi>0</procEmi><verProc>Velora "
         "1.0</verProc></ide>"},
        {"2.00 em contingência", 2.00, 55, false, true,
         "<ide><cUF>35</cUF><cNF>20192019</cNF><natOp>VENDA</natOp><indPag>0</indPag><mod>55</mod>"
         "<serie>1</serie><nNF>4321</nNF><dEmi>2019-05-06</dEmi><tpNF>1</tpNF><cMunFG>3550308</cMunFG>"
         "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>5</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><procEmi>0</"
         "procEmi>"
         "<verProc>Velora 1.0</verProc><dhCont>2019-05-06T09:00:00</dhCont><xJust>SEM CONEXAO COM A SEFAZ"
         "</xJust></ide>"},
        {"3.00 sem saída", 3.00, 55, false, false,
         "<ide><cUF>35</cUF><cNF>20192019</cNF><natOp>VENDA</natOp><indPag>0</indPag><mod>55</mod>"
         "<serie>1</serie><nNF>4321</nNF><dhEmi>2019-05-06T10:11:12-03:00</dhEmi><tpNF>1</tpNF><idDest>1</"
         "idDest>"
         "<cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>5</cDV><tpAmb>1</tpAmb><finNFe>1</"
         "finNFe>"
         "<indFinal>0</indFinal><indPres>0</indPres><procEmi>0</procEmi><verProc>Velora 1.0</verProc></ide>"},
        {"3.10 com saída", 3.10, 55, true, false,
         "<ide><cUF>35</cUF><cNF>20192019</cNF><natOp>VENDA</natOp><indPag>0</indPag><mod>55</mod>"
         "<serie>1</serie><nNF>4321</nNF><dhEmi>2019-05-06T10:11:12-03:00</dhEmi>"
         "<dhSaiEnt>2019-05-07T08:00:00-03:00</dhSaiEnt><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</"
         "cMunFG>"
         "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>5</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>0</"
         "indFinal>"
         "<indPres>0</indPres><procEmi>0</procEmi><verProc>Velora 1.0</verProc></ide>"},
        {"4.00 em contingência", 4.00, 55, false, true,
         "<ide><cUF>35</cUF><cNF>20192019</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>4321</"
         "nNF>"
         "<dhEmi>2019-05-06T10:11:12-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
         "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>5</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>0</"
         "indFinal>"
         "<indPres>0</indPres><procEmi>0</procEmi><verProc>Velora 1.0</verProc>"
         "<dhCont>2019-05-06T09:00:00-03:00</dhCont><xJust>SEM CONEXAO COM A SEFAZ</xJust></ide>"},
        // An NFC-e never carries the exit date.
        {"4.00 NFC-e com saída", 4.00, 65, true, false,
         "<ide><cUF>35</cUF><cNF>20192019</cNF><natOp>VENDA</natOp><mod>65</mod><serie>1</serie><nNF>4321</"
         "nNF>"
         "<dhEmi>2019-05-06T10:11:12-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
         "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>8</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>0</"
         "indFinal>"
         "<indPres>0</indPres><procEmi>0</procEmi><verProc>Velora 1.0</verProc></ide>"},
    };
    for (const CasoIde& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe = NotaMinima(c.modelo, c.versao);
        if (c.saida) {
            nfe.Ide.dSaiEnt = QDateTime(QDate(2019, 5, 7), QTime(8, 0, 0));
            // hSaiEnt gets the same date-time; at 2.00 only its time of day is written.
            nfe.Ide.hSaiEnt = nfe.Ide.dSaiEnt;
        }
        if (c.contingencia) {
            nfe.Ide.dhCont = QDateTime(QDate(2019, 5, 6), QTime(9, 0, 0));
            nfe.Ide.xJust = QStringLiteral("SEM CONEXAO COM A SEFAZ");
        }
        EXPECT_EQ(Elemento(Escrever(nfe), "ide"), QString::fromUtf8(c.ide));
    }
}

// A justification without a contingency time writes the zero date 1899-12-30 with the current
// offset, and this raises no alert.
TEST_F(NFeW, JustificativaSemDataEscreveDataZeroSemAlerta) {
    TNFe nfe = NotaMinima();
    nfe.Ide.xJust = QStringLiteral("SEM CONEXAO COM A SEFAZ");
    TNFeW w(nfe);
    EXPECT_TRUE(w.GerarXml()) << w.Gerador().ListaDeAlertas().join('\n').toStdString();
    EXPECT_EQ(Elemento(w.Gerador().ArquivoFormatoXML(), "dhCont"),
              "<dhCont>1899-12-30T00:00:00-03:00</dhCont>");
}

// One offset case: manual is used only in tzManual mode, cUF picks the state and dhEmi is the
// expected text.
struct CasoFuso {
    const char* nome;
    TTimeZoneModoDeteccao modo;
    const char* manual;
    int cUF;
    QDate data;
    const char* dhEmi;
};

// In tzPCN mode the offset comes from the state and the date. SP gives -03:00 in May 2019 and
// -02:00 in January 2018, AM gives -04:00 and AC gives -05:00. The configuration is process-wide.
TEST_F(NFeW, DataHoraComFusoPorModo) {
    const CasoFuso casos[] = {
        {"manual", tzManual, "-05:00", 35, QDate(2019, 5, 6), "2019-05-06T10:11:12-05:00"},
        {"por estado, SP fora do verão", tzPCN, "", 35, QDate(2019, 5, 6), "2019-05-06T10:11:12-03:00"},
        {"por estado, SP no verão", tzPCN, "", 35, QDate(2018, 1, 10), "2018-01-10T10:11:12-02:00"},
        {"por estado, AM", tzPCN, "", 13, QDate(2019, 5, 6), "2019-05-06T10:11:12-04:00"},
        {"por estado, AC", tzPCN, "", 12, QDate(2018, 1, 10), "2018-01-10T10:11:12-05:00"},
    };
    for (const CasoFuso& c : casos) {
        SCOPED_TRACE(c.nome);
        GetTimeZoneConf().SetModoDeteccao(c.modo);
        // The manual offset is set only for the manual case; the state cases ignore it.
        if (c.modo == tzManual) GetTimeZoneConf().SetTimeZoneStr(QString::fromLatin1(c.manual));
        TNFe nfe = NotaMinima();
        nfe.Ide.cUF = c.cUF;
        nfe.Ide.dEmi = QDateTime(c.data, QTime(10, 11, 12));
        EXPECT_EQ(Elemento(Escrever(nfe), "dhEmi"), QStringLiteral("<dhEmi>%1</dhEmi>").arg(c.dhEmi));
    }
    // Going back to tzSistema both checks that the system offset is used and leaves the mode as
    // the other tests expect.
    GetTimeZoneConf().SetModoDeteccao(tzSistema);
    TNFe nfe = NotaMinima();
    EXPECT_EQ(Elemento(Escrever(nfe), "dhEmi"),
              QStringLiteral("<dhEmi>2019-05-06T10:11:12%1</dhEmi>").arg(FusoHorarioSistema()));
}

// A date-time read with its offset is written back with it, whatever the configured mode says (a clock
// running in UTC here); the configured offset is for values the program sets.
TEST_F(NFeW, DataHoraLidaGuardaSeuDeslocamento) {
    TNFe original = NotaMinima();
    // A protocol number makes the output an nfeProc, so dhRecbto is written and read back too.
    original.procNFe.nProt = "135180000000001";
    original.procNFe.dhRecbto = QDateTime(QDate(2018, 9, 25), QTime(0, 0, 40));
    const QString xml = Escrever(original);
    ASSERT_TRUE(xml.contains("<dhEmi>2019-05-06T10:11:12-03:00</dhEmi>")) << xml.toStdString();

    GetTimeZoneConf().SetTimeZoneStr(QStringLiteral("+00:00"));
    TNFe lida;
    lida.SetXMLString(xml.toUtf8());
    // The parsed time keeps its moment: 10:11:12 at -03:00 is 13:11:12 UTC.
    EXPECT_EQ(lida.Ide.dEmi.toUTC(), QDateTime(QDate(2019, 5, 6), QTime(13, 11, 12), Qt::UTC));
    lida.Ide.dSaiEnt = QDateTime(QDate(2019, 5, 7), QTime(8, 0));
    const QString copia = Escrever(lida);
    EXPECT_EQ(Elemento(copia, "dhEmi"), "<dhEmi>2019-05-06T10:11:12-03:00</dhEmi>");
    // dSaiEnt is set by the program after reading, so it gets the configured +00:00.
    EXPECT_EQ(Elemento(copia, "dhSaiEnt"), "<dhSaiEnt>2019-05-07T08:00:00+00:00</dhSaiEnt>");
    // dhRecbto was read with -03:00 and keeps it, unlike dSaiEnt.
    EXPECT_EQ(Elemento(copia, "dhRecbto"), "<dhRecbto>2018-09-25T00:00:40-03:00</dhRecbto>");
}

// One writer for one document after another: no run inherits open groups, alerts or text from the one
// before, also when the document is an authorised one (nfeProc).
TEST_F(NFeW, EscritorUsadoDeNovoNaoHerdaNada) {
    TNFe nfe = NotaMinima();
    // The protocol number makes this an nfeProc document.
    nfe.procNFe.nProt = "135190000000001";
    // An empty issuer name gives exactly one alert, the one checked below.
    nfe.Emit.xNome.clear();
    TNFeW w(nfe);
    w.GerarXml();
    const QString xml = w.Gerador().ArquivoFormatoXML();
    const QStringList alertas = w.Gerador().ListaDeAlertas();
    EXPECT_EQ(alertas,
              QStringList{"TAG:<emit> ID:C03/xNome(Razão Social ou Nome) - Nenhum valor informado."});
    for (int vez = 2; vez <= 3; ++vez) {
        w.GerarXml();
        EXPECT_EQ(w.Gerador().ListaDeAlertas(), alertas) << vez;
        EXPECT_EQ(w.Gerador().ArquivoFormatoXML(), xml) << vez;
    }
}

// One reference case: preencher fills a single NFref item, nfref is the expected group and alerta
// the single expected alert.
struct CasoReferencia {
    const char* nome;
    double versao;
    void (*preencher)(TNFrefCollectionItem&);
    const char* nfref;
    const char* alerta; // empty: none
};

// A refNFe given with the NFe prefix is written without it, and a wrong check digit alerts but is
// still written. In refNF the CNPJ loses its punctuation and mod is padded to two digits. Model 2
// passes at 4.00 but alerts at 3.10. A ten-digit producer CPF is padded to 01234567890, and the
// period 1813 alerts. In refECF, nECF is padded to three digits and nCOO to six. An empty item
// writes an empty NFref.
TEST_F(NFeW, DocumentosReferenciados) {
    const CasoReferencia casos[] = {
        {"NF-e", 4.00,
         [](TNFrefCollectionItem& r) { r.refNFe = "NFe35180834128745000152550010000476051695511860"; },
         "<NFref><refNFe>35180834128745000152550010000476051695511860</refNFe></NFref>", ""},
        {"NF-e com chave errada", 4.00,
         [](TNFrefCollectionItem& r) { r.refNFe = "35180834128745000152550010000476051695511861"; },
         "<NFref><refNFe>35180834128745000152550010000476051695511861</refNFe></NFref>",
         "TAG:<ide><NFref> ID:B13/refNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido."},
        {"nota modelo 1", 4.00,
         [](TNFrefCollectionItem& r) { r.RefNF = {35, "1905", "34.128.745/0001-52", 1, 2, 345}; },
         "<NFref><refNF><cUF>35</cUF><AAMM>1905</AAMM><CNPJ>34128745000152</CNPJ><mod>01</mod><serie>2</"
         "serie>"
         "<nNF>345</nNF></refNF></NFref>",
         ""},
        {"nota modelo 2 em 4.00", 4.00,
         [](TNFrefCollectionItem& r) { r.RefNF = {35, "1905", "34128745000152", 2, 1, 7}; },
         "<NFref><refNF><cUF>35</cUF><AAMM>1905</AAMM><CNPJ>34128745000152</CNPJ><mod>02</mod><serie>1</"
         "serie>"
         "<nNF>7</nNF></refNF></NFref>",
         ""},
        {"nota modelo 2 em 3.10", 3.10,
         [](TNFrefCollectionItem& r) { r.RefNF = {35, "1905", "34128745000152", 2, 1, 7}; },
         "<NFref><refNF><cUF>35</cUF><AAMM>1905</AAMM><CNPJ>34128745000152</CNPJ><mod>02</mod><serie>1</"
         "serie>"
         "<nNF>7</nNF></refNF></NFref>",
         "TAG:<ide><NFref><refNF> ID:B18/mod(Modelo) - Modelo de documento inválido."},
        {"nota de produtor com CPF de 10 dígitos", 4.00,
         [](TNFrefCollectionItem& r) { r.RefNFP = {35, "1813", "1234567890", "ISENTO", "04", 0, 88}; },
         "<NFref><refNFP><cUF>35</cUF><AAMM>1813</AAMM><CPF>01234567890</CPF><IE>ISENTO</IE><mod>04</mod>"
         "<serie>0</serie><nNF>88</nNF></refNFP></NFref>",
         "TAG:<ide><NFref><refNFP> ID:B20c/AAMM(Ano e Mês) - Periodo inválido."},
        {"CT-e", 4.00,
         [](TNFrefCollectionItem& r) { r.refCTe = "35180834128745000152570010000476051695511868"; },
         "<NFref><refCTe>35180834128745000152570010000476051695511868</refCTe></NFref>", ""},
        {"cupom fiscal", 4.00,
         [](TNFrefCollectionItem& r) {
             r.RefECF = {ECFModRef2D, "7", "1234"};
         },
         "<NFref><refECF><mod>2D</mod><nECF>007</nECF><nCOO>001234</nCOO></refECF></NFref>", ""},
        {"NF-e e nota modelo 1 no mesmo item", 4.00,
         [](TNFrefCollectionItem& r) {
             r.refNFe = "35180834128745000152550010000476051695511860";
             r.RefNF = {35, "1905", "34128745000152", 1, 1, 9};
         },
         "<NFref><refNFe>35180834128745000152550010000476051695511860</refNFe><refNF><cUF>35</cUF><AAMM>1905"
         "</AAMM><CNPJ>34128745000152</CNPJ><mod>01</mod><serie>1</serie><nNF>9</nNF></refNF></NFref>",
         ""},
        {"item vazio", 4.00, [](TNFrefCollectionItem&) {}, "<NFref></NFref>", ""},
    };
    for (const CasoReferencia& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe = NotaMinima(55, c.versao);
        c.preencher(nfe.Ide.NFref.New());
        TNFeW w(nfe);
        w.GerarXml();
        const QString xml = w.Gerador().ArquivoFormatoXML();
        // From 3.00 on the references close the ide group.
        EXPECT_TRUE(Elemento(xml, "ide").endsWith(QString::fromUtf8(c.nfref) + "</ide>"))
            << xml.toStdString();
        // A non-empty alerta means exactly that one alert is expected; an empty one means none.
        const QStringList esperado = *c.alerta ? QStringList{QString::fromUtf8(c.alerta)} : QStringList{};
        EXPECT_EQ(w.Gerador().ListaDeAlertas(), esperado);
    }
}

// At 2.00 the references come right after cMunFG instead of closing ide.
TEST_F(NFeW, ReferenciasEm200VemAposMunicipio) {
    TNFe nfe = NotaMinima(55, 2.00);
    nfe.Ide.NFref.New().refNFe = "35180834128745000152550010000476051695511860";
    const QString ide = Elemento(Escrever(nfe), "ide");
    EXPECT_TRUE(ide.contains("<cMunFG>3550308</cMunFG><NFref><refNFe>")) << ide.toStdString();
}

// The alerts come in this order: the invalid municipality 3550309, then one period alert for the
// first item, whose 1913 is the only bad period, then the count alert for 501 references against a
// maximum of 500.
TEST_F(NFeW, AlertasDeMunicipioEPeriodoEQuinhentasUmaReferencias) {
    TNFe nfe = NotaMinima();
    nfe.Ide.cMunFG = 3550309;
    for (int i = 0; i < 501; ++i)
        nfe.Ide.NFref.New().RefNF = {35, i == 0 ? "1913" : "1905", "34128745000152", 1, 1, i + 1};
    TNFeW w(nfe);
    EXPECT_FALSE(w.GerarXml());
    EXPECT_EQ(w.Gerador().ListaDeAlertas(),
              (QStringList{
                  "TAG:<ide> ID:B12/cMunFG(Código do Município FG) - Conteúdo inválido.",
                  "TAG:<ide><NFref><refNF> ID:B16/AAMM(Ano e Mês) - Periodo inválido.",
                  "TAG:<ide> ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de ocorrências maior que "
                  "o máximo permitido - Máximo 500."}));
    // All 501 references are still written despite the count alert.
    EXPECT_EQ(Elementos(w.Gerador().ArquivoFormatoXML(), "NFref").size(), 501);
}

TEST_F(NFeW, ProtocoloEnvolveEmNfeProc) {
    TNFe nfe = NotaMinima();
    TNFeW w(nfe);
    // The protocol is filled through the writer's own note, which is what GerarXml reads.
    w.NFe().procNFe.tpAmb = taHomologacao;
    w.NFe().procNFe.verAplic = "SP_NFE_PL_008i2";
    w.NFe().procNFe.chNFe = "35190534128745000152550010000043211201920195";
    w.NFe().procNFe.dhRecbto = QDateTime(QDate(2019, 5, 6), QTime(10, 11, 40));
    w.NFe().procNFe.nProt = "135190000000001";
    w.NFe().procNFe.digVal = "abc=";
    w.NFe().procNFe.cStat = 100;
    w.NFe().procNFe.xMotivo = "Autorizado o uso da NF-e";
    w.GerarXml();
    const QString xml = w.Gerador().ArquivoFormatoXML();
    // nfeProc carries the version and the namespace, wraps the NFe, and is followed by protNFe
    // with the same version.
    EXPECT_TRUE(
        xml.startsWith("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns="))
        << xml.toStdString();
    EXPECT_TRUE(xml.endsWith(
        "</NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_008i2</verAplic>"
        "<chNFe>35190534128745000152550010000043211201920195</chNFe><dhRecbto>2019-05-06T10:11:40-03:00"
        "</dhRecbto><nProt>135190000000001</nProt><digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado "
        "o "
        "uso da NF-e</xMotivo></infProt></protNFe></nfeProc>"))
        << xml.toStdString();

    // Below 3.10 the reception time has no offset; a message comes with its code.
    TNFe antiga = NotaMinima(55, 3.00);
    TNFeW w2(antiga);
    w2.NFe().procNFe.dhRecbto = QDateTime(QDate(2014, 5, 6), QTime(10, 11, 40));
    w2.NFe().procNFe.nProt = "1";
    w2.NFe().procNFe.xMsg = "Aviso";
    w2.GerarXml();
    // Protocol fields that were never set are still written: digVal and xMotivo empty, cStat 0 and
    // cMsg 0.
    EXPECT_TRUE(w2.Gerador().ArquivoFormatoXML().contains(
        "<dhRecbto>2014-05-06T10:11:40</dhRecbto><nProt>1</nProt><digVal></digVal><cStat>0</cStat><xMotivo>"
        "</xMotivo><cMsg>0</cMsg><xMsg>Aviso</xMsg></infProt>"));
}

// One signature case: the option, how many of the three values are filled, and whether the
// Signature group is expected.
struct CasoAssinatura {
    TdfTagAssinatura opcao;
    int valores; // how many of the three signature values are set
    bool escrita;
};

// taNunca never writes the group, and taSempre writes it even with no values. taSomenteSeAssinada
// needs all three values. taSomenteParaNaoAssinada writes only when none is set.
TEST_F(NFeW, GrupoDeAssinaturaPelaOpcao) {
    const CasoAssinatura casos[] = {
        {taNunca, 3, false},
        {taSempre, 0, true},
        {taSomenteSeAssinada, 3, true},
        {taSomenteSeAssinada, 2, false},
        {taSomenteParaNaoAssinada, 0, true},
        {taSomenteParaNaoAssinada, 1, false},
    };
    for (const CasoAssinatura& c : casos) {
        // The label is the option's value times ten plus the value count, which is unique here
        // since the count stays below ten.
        SCOPED_TRACE(int(c.opcao) * 10 + c.valores);
        TNFe nfe = NotaMinima();
        TNFeW w(nfe);
        w.Opcoes().GerarTagAssinatura = c.opcao;
        if (c.valores > 0) w.NFe().signature.DigestValue = "ZGlnZXN0";
        if (c.valores > 1) w.NFe().signature.SignatureValue = "YXNzaW5hdHVyYQ==";
        if (c.valores > 2) w.NFe().signature.X509Certificate = "Y2VydA==";
        w.GerarXml();
        const QString xml = w.Gerador().ArquivoFormatoXML();
        EXPECT_EQ(xml.contains("</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"),
                  c.escrita);
        if (c.escrita) {
            EXPECT_TRUE(xml.endsWith("</Signature></NFe>"));
            EXPECT_TRUE(xml.contains("<Reference URI=\"#NFe35190534128745000152550010000043211201920195\">"));
            // Writing the group also stores the reference URI in the note: # followed by the
            // note's ID.
            EXPECT_EQ(w.NFe().signature.URI, "#NFe35190534128745000152550010000043211201920195");
        }
    }
}

// The NFC-e supplement follows infNFe inside NFe, with the QR code wrapped in CDATA.
TEST_F(NFeW, SuplementoNFCe) {
    TNFe nfe = NotaMinima(65);
    nfe.infNFeSupl.qrCode =
        "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + QString(60, '1') + "|2|1|1|ABC";
    nfe.infNFeSupl.urlChave = "https://www.nfce.fazenda.sp.gov.br/consulta";
    TNFeW w(nfe);
    w.GerarXml();
    const QString xml = w.Gerador().ArquivoFormatoXML();
    EXPECT_TRUE(xml.contains("</infNFe><infNFeSupl><qrCode><![CDATA[" + nfe.infNFeSupl.qrCode +
                             "]]></qrCode><urlChave>https://www.nfce.fazenda.sp.gov.br/consulta</urlChave>"
                             "</infNFeSupl></NFe>"))
        << xml.toStdString();
    EXPECT_TRUE(w.Gerador().ListaDeAlertas().isEmpty());

    // The CDATA markers count towards the minimum of 100.
    nfe.infNFeSupl.qrCode = QString(87, 'q');
    // The limit counts 87 characters plus the 12 of <![CDATA[ and ]]>, giving 99, one below the
    // minimum of 100.
    w.GerarXml();
    EXPECT_EQ(
        w.Gerador().ListaDeAlertas(),
        QStringList{"TAG:<infNFeSupl> ID:ZX02/qrCode(Texto com o QR-Code impresso no DANFE NFC-e.) - Tamanho "
                    "menor que o mínimo permitido [<![CDATA[" +
                    QString(87, 'q') + "]]>]."});
    // With an empty QR code the whole supplement group is left out.
    nfe.infNFeSupl.qrCode.clear();
    w.GerarXml();
    EXPECT_FALSE(w.Gerador().ArquivoFormatoXML().contains("infNFeSupl"));
}

// The TXT text is produced only while GerarTXTSimultaneamente is on. Switching it off clears both
// the text and its layout on the next run.
TEST_F(NFeW, FormaTXTSoComAOpcao) {
    TNFe nfe = NotaMinima();
    TNFeW w(nfe);
    w.GerarXml();
    EXPECT_TRUE(w.Gerador().ArquivoFormatoTXT().isEmpty());
    w.Opcoes().GerarTXTSimultaneamente = true;
    w.GerarXml();
    const QString txt = w.Gerador().ArquivoFormatoTXT();
    EXPECT_TRUE(txt.contains("35190534128745000152550010000043211201920195")) << txt.toStdString();
    EXPECT_TRUE(txt.contains("VENDA")) << txt.toStdString();
    // Switching it off again leaves no TXT layout behind.
    w.Opcoes().GerarTXTSimultaneamente = false;
    w.GerarXml();
    EXPECT_TRUE(w.Gerador().ArquivoFormatoTXT().isEmpty());
    EXPECT_TRUE(w.Gerador().LayoutArquivoTXT().isEmpty());
}

} // namespace
