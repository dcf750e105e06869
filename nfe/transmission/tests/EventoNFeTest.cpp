/*
 * Checks the XML TEventoNFe writes for its events: the id, author tag, organ, offset, fixed texts
 * and alerts. It also checks the request file names by event type, events read from an XML file
 * and from INI text, and TRetEventoNFe reading the authority's answers. The Lote helper holds one
 * batch with lot 7, appends events with fixed defaults through Novo and generates text through
 * Xml. FusoPorEstado switches the shared time-zone setting to the state mode and restores it on
 * destruction; it is declared before the batch in each test that depends on the offsets.
 */
#include "nfe/transmission/webservices/EventoNFe.h"
#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/TimeZoneConf.h"
#include "nfe/transmission/webservices/RetEventoNFe.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A 44-digit access key. The generated XML takes cOrgao 35 and the CNPJ 34128745000152 from it.
const QString Chave = QStringLiteral("35180834128745000152550010000474281920007498");

// The state's own offsets, not the machine's, for the duration of a test.
struct FusoPorEstado {
    // A copy of the global setting taken before the mode is changed.
    TTimeZoneConf anterior;
    FusoPorEstado() {
        anterior.Assign(GetTimeZoneConf());
        // tzPCN makes the offset follow the state or the organ, e.g. -04:00 for a key of state 13
        // and -03:00 for state 35.
        GetTimeZoneConf().SetModoDeteccao(tzPCN);
    }
    // Restores the copy so later tests see the setting they started with.
    ~FusoPorEstado() { GetTimeZoneConf().Assign(anterior); }
};

// One batch with lot 7 and version 1.00, the values the expected XML starts with.
struct Lote {
    TEventoNFe lote;
    Lote() {
        lote.idLote = 7;
        lote.Versao = QStringLiteral("1.00");
    }
    // Appends an event with sequence 1 and homologation to the batch. Its time is a fixed local
    // time with no offset, so the generator decides the offset; the default key is Chave.
    TInfEvento& Novo(TdfTpEvento tipo, const QString& chave = Chave) {
        TInfEvento& e = lote.Evento.New().InfEvento;
        e.tpEvento = tipo;
        e.chNFe = chave;
        e.nSeqEvento = 1;
        e.tpAmb = taHomologacao;
        e.dhEvento = QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30));
        return e;
    }
    // GerarXML's result is ignored, since the text is written even when alerts make it return
    // false.
    QString Xml() {
        lote.GerarXML();
        return lote.Gerador.ArquivoFormatoXML();
    }
    // All alerts on one string, one per line, for contains checks and failure messages.
    QString Alertas() const { return lote.Gerador.ListaDeAlertas().join(QLatin1Char('\n')); }
};

// Text between the first <tag> and the next </tag after it, or "(ausente)" when <tag> is missing;
// an opening tag with attributes is not found. Entre("<a><b>x</b></a>", "b") gives "x".
QString Entre(const QString& texto, const QString& tag) {
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const qsizetype i = texto.indexOf(abre);
    if (i < 0) return QStringLiteral("(ausente)");
    return texto.mid(i + abre.size(), texto.indexOf(QStringLiteral("</") + tag, i) - i - abre.size());
}

} // namespace

// A correction letter: cOrgao and CNPJ come from the key and the offset from state 35. The empty
// xCondUso set with SetxCondUso({}) is written as the fixed 525-character GXCondUsoCCe.
TEST(EventoNFe, CartaDeCorrecaoLevaIdOrgaoDaChaveEOTextoFixoDeCondicoes) {
    FusoPorEstado fuso;
    Lote l;
    TInfEvento& e = l.Novo(teCCe);
    e.detEvento.xCorrecao = QStringLiteral("Volumes: 4 caixas de papelão");
    e.detEvento.SetxCondUso({});
    const QString xml = l.Xml();
    EXPECT_TRUE(l.lote.Gerador.ListaDeAlertas().isEmpty()) << l.Alertas().toStdString();
    // The id is "ID", the six-digit event type, the 44-character key and a two-digit sequence: 2 +
    // 6 + 44 + 2 = 54.
    EXPECT_EQ(e.id, QStringLiteral("ID110110") + Chave + QStringLiteral("01"));
    EXPECT_EQ(e.id.size(), 54);
    EXPECT_EQ(GXCondUsoCCe.size(), 525);
    EXPECT_EQ(Entre(xml, QStringLiteral("xCondUso")), GXCondUsoCCe);
    // Accents are dropped in the written text: "papelão" is written "papelao".
    EXPECT_TRUE(
        xml.startsWith(QStringLiteral("<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                      "versao=\"1.00\"><idLote>7</idLote><evento xmlns=\"http://www."
                                      "portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"") +
                       e.id +
                       QStringLiteral("\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
                                      "<CNPJ>34128745000152</CNPJ><chNFe>") +
                       Chave +
                       QStringLiteral("</chNFe><dhEvento>2024-03-05T10:20:30-03:00</dhEvento>"
                                      "<tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento>"
                                      "<verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                                      "<descEvento>Carta de Correcao</descEvento><xCorrecao>Volumes: 4 "
                                      "caixas de papelao</xCorrecao>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.endsWith(QStringLiteral("</xCondUso></detEvento></infEvento></evento></envEvento>")));
    // The description and title tables.
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teCCe), QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"));
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teVistoriaSuframa), QStringLiteral("Vistoria SUFRAMA"));
    // A type with no entry in the table gets "Não Definido".
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teMDFeAutorizadoComCTe), QStringLiteral("Não Definido"));
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(teCancSubst), QStringLiteral("Cancelamento por substituicao"));
}

TEST(EventoNFe, AutorDaChaveDeSerieDePessoaFisicaEhOCPFSalvoNasManifestacoes) {
    // Series 910 to 969 carry the issuer's CPF in the CNPJ positions of the key.
    const QString cpf = QStringLiteral("52998224725");
    // The key carries cpf where a CNPJ would go, and 920 as its series.
    const QString chave920 =
        MontarChaveAcesso(35, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), cpf, 920, 15, 1, 12345678);
    // Each case sets the event's CNPJ and checks the author tag written. For series 920, an empty
    // or zero-padded value becomes the key's CPF, except in a manifestation, which keeps a
    // zero-padded 14-digit CNPJ. Punctuation is stripped, 11 digits make a CPF, and any other
    // length writes no author tag.
    const struct {
        const char* nome;
        QString chave;
        QString cnpj;
        TdfTpEvento tipo;
        QString esperado;
    } casos[] = {
        {"série 920, autor da chave", chave920, {}, teCCe, QStringLiteral("<CPF>52998224725</CPF>")},
        {"série 920, CNPJ de 14 dígitos", chave920, QStringLiteral("00052998224725"), teCancelamento,
         QStringLiteral("<CPF>52998224725</CPF>")},
        {"série 920, manifestação",
         chave920,
         {},
         teManifDestCiencia,
         QStringLiteral("<CNPJ>00052998224725</CNPJ>")},
        {"série 1, CNPJ pontuado", Chave, QStringLiteral("11.222.333/0001-81"), teCCe,
         QStringLiteral("<CNPJ>11222333000181</CNPJ>")},
        {"CPF informado", Chave, cpf, teCCe, QStringLiteral("<CPF>52998224725</CPF>")},
        {"outro tamanho", Chave, QStringLiteral("123"), teCCe,
         QStringLiteral("</cOrgao><tpAmb>2</tpAmb><chNFe>")},
    };
    for (const auto& c : casos) {
        Lote l;
        l.Novo(c.tipo, c.chave).CNPJ = c.cnpj;
        EXPECT_TRUE(l.Xml().contains(c.esperado)) << c.nome << "\n" << l.Xml().toStdString();
    }
}

TEST(EventoNFe, AlertasNaoImpedemAEscrita) {
    FusoPorEstado fuso;
    {
        // A key written in groups gives an id of its digits, and is itself written as given.
        Lote l;
        // A key written in groups. The id still uses only its digits while chNFe keeps the grouped
        // text, and an HP12 alert names chNFe.
        TInfEvento& e = l.Novo(teCCe, FormatarChaveEmGrupos(Chave));
        e.detEvento.xCorrecao = QStringLiteral("curta");
        e.detEvento.SetxCondUso({});
        // GerarXML returns false because of the alerts, yet the XML is written.
        EXPECT_FALSE(l.lote.GerarXML());
        EXPECT_EQ(e.id, QStringLiteral("ID110110") + Chave + QStringLiteral("01"));
        EXPECT_TRUE(l.lote.Gerador.ArquivoFormatoXML().contains(QStringLiteral("<chNFe>") +
                                                                FormatarChaveEmGrupos(Chave)));
        EXPECT_TRUE(l.Alertas().contains(QStringLiteral("xCorrecao(")) &&
                    l.Alertas().contains(QStringLiteral("Tamanho menor que o mínimo permitido")))
            << l.Alertas().toStdString();
        EXPECT_TRUE(l.Alertas().contains(QStringLiteral("ID:HP12/chNFe")));
    }
    {
        // Sequence 100 makes a 55-character id (no id alert) and a size alert on the sequence.
        Lote l;
        TInfEvento& e = l.Novo(teManifDestCiencia);
        // A three-digit sequence gives 2 + 6 + 44 + 3 = 55 characters. The id check accepts that
        // length while the sequence field's size check warns.
        e.nSeqEvento = 100;
        const QString xml = l.Xml();
        EXPECT_EQ(e.id.size(), 55);
        EXPECT_FALSE(l.Alertas().contains(QStringLiteral("ID de Evento inválido")));
        EXPECT_TRUE(l.Alertas().contains(QStringLiteral("ID:HP15/nSeqEvento")) &&
                    l.Alertas().contains(QStringLiteral("Tamanho maior que o máximo permitido")))
            << l.Alertas().toStdString();
        // A manifestation of awareness writes only its description.
        EXPECT_TRUE(xml.contains(QStringLiteral(
            "<detEvento versao=\"1.00\"><descEvento>Ciencia da Operacao</descEvento></detEvento>")));
    }
    {
        // A short key gives a short id and its alert.
        Lote l;
        // A four-digit key makes the id too short, alerted at HP07.
        l.Novo(teCCe, QStringLiteral("3518"));
        l.Xml();
        EXPECT_TRUE(l.Alertas().contains(QStringLiteral("ID:HP07/ID() - ID de Evento inválido")))
            << l.Alertas().toStdString();
    }
}

TEST(EventoNFe, FusoVemDoOrgaoOuDoEstadoDaChave) {
    FusoPorEstado fuso;
    // A key of state 13, whose offset differs from state 35's.
    const QString chaveAM = MontarChaveAcesso(13, QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                                              QStringLiteral("34128745000152"), 1, 9, 1, 1);
    // cOrgao 0 takes the organ from the key (13) and that state's offset (-04:00). cOrgao 91 is
    // written as given and gives -03:00, and a key of state 35 with cOrgao 0 gives -03:00.
    const struct {
        QString chave;
        int cOrgao;
        const char* esperado;
    } casos[] = {
        {chaveAM, 0, "<cOrgao>13</cOrgao>"},      {chaveAM, 0, "T10:20:30-04:00</dhEvento>"},
        {chaveAM, 91, "<cOrgao>91</cOrgao>"},     {chaveAM, 91, "T10:20:30-03:00</dhEvento>"},
        {Chave, 0, "T10:20:30-03:00</dhEvento>"},
    };
    for (const auto& c : casos) {
        Lote l;
        // A fresh batch per case; Xml is called a second time only to print on failure.
        l.Novo(teManifDestConfirmacao, c.chave).SetcOrgao(c.cOrgao);
        EXPECT_TRUE(l.Xml().contains(QLatin1String(c.esperado))) << c.esperado << "\n"
                                                                 << l.Xml().toStdString();
    }
}

// An EPEC of a model-65 key with no addressee writes only tpAutor, verAplic, dhEmi, tpNF, IE and
// the values. Values get two decimals: 150.5 becomes 150.50.
TEST(EventoNFe, EPECDeNFCeSemDestinatarioLevaSoOsValores) {
    FusoPorEstado fuso;
    const QString chave65 = MontarChaveAcesso(35, QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                                              QStringLiteral("34128745000152"), 1, 9, 4, 1, 65);
    Lote l;
    TInfEvento& e = l.Novo(teEPECNFe, chave65);
    e.detEvento.cOrgaoAutor = 35;
    e.detEvento.verAplic = QStringLiteral("1.0");
    e.detEvento.dhEmi = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    e.detEvento.tpNF = tnSaida;
    e.detEvento.IE = QStringLiteral("110042490114");
    e.detEvento.vNF = Currency::Parse(QStringLiteral("150.5"));
    e.detEvento.vICMS = Currency::Parse(QStringLiteral("27.09"));
    const QString xml = l.Xml();
    EXPECT_FALSE(xml.contains(QLatin1String("<dest>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<tpAutor>1</tpAutor><verAplic>1.0</verAplic>"
                                            "<dhEmi>2024-03-05T09:00:00-03:00</dhEmi><tpNF>1</tpNF>"
                                            "<IE>110042490114</IE><vNF>150.50</vNF><vICMS>27.09</vICMS>"
                                            "</detEvento>")))
        << xml.toStdString();
}

TEST(EventoNFe, NomeDoArquivoDoPedidoPorTipo) {
    Lote l;
    l.lote.idLote = 12;
    // This event gives the key that the key-based names use.
    l.Novo(teEPECNFe);
    // Correction, cancel and manifestation names use idLote 12. EPEC and extension names use the
    // event's key. A type with no name throws EventoException with the message checked below.
    const struct {
        TdfTpEvento tipo;
        QString nome;
    } casos[] = {{teCCe, "12-cce.xml"},
                 {teCancelamento, "12-can-eve.xml"},
                 {teCancSubst, "12-can-eve.xml"},
                 {teManifDestOperNaoRealizada, "12-man-des.xml"},
                 {teEPECNFe, Chave + "-ped-epec.xml"},
                 {tePedProrrog2, Chave + "-ped-prorr.xml"},
                 {teCanPedProrrog1, Chave + "-can-prorr.xml"}};
    for (const auto& c : casos)
        EXPECT_EQ(l.lote.ObterNomeArquivo(c.tipo), c.nome);
    try {
        l.lote.ObterNomeArquivo(teVistoriaSuframa);
        ADD_FAILURE() << "sem exceção";
    } catch (const EventoException& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Obter nome do arquivo de Evento não Implementado!"));
    }
}

TEST(EventoNFe, LeArquivoDeEventoEAcrescentaAoLote) {
    TEventoNFe lote;
    lote.Evento.New();
    // LerXML appends the file's event after the empty one already in the list, so the event is
    // read at index 1.
    ASSERT_TRUE(lote.LerXML(QStringLiteral(
        VELORA_FIXTURES_DIR "/nfe-samples/35180803102452000172550010000476051695511860-01-cce.xml")));
    ASSERT_EQ(lote.Evento.Count(), 2);
    const TInfEventoCollectionItem& item = lote.Evento.Items(1);
    const TInfEvento& e = item.InfEvento;
    EXPECT_EQ(e.id, QStringLiteral("ID1101103518080310245200017255001000047605169551186001"));
    EXPECT_EQ(e.cOrgao(), 35);
    EXPECT_EQ(e.tpAmb, taProducao);
    EXPECT_EQ(e.CNPJ, QStringLiteral("75335849000115"));
    EXPECT_EQ(e.tpEvento, teCCe);
    EXPECT_EQ(e.nSeqEvento, 1);
    EXPECT_EQ(e.versaoEvento, QStringLiteral("1"));
    EXPECT_EQ(e.dhEvento.toString(Qt::ISODate), QStringLiteral("2018-08-17T15:17:45-03:00"));
    EXPECT_EQ(e.detEvento.descEvento, QStringLiteral("Carta de Correção"));
    EXPECT_EQ(e.detEvento.xCorrecao, QStringLiteral("VOLUME: 4 VOLUMES"));
    EXPECT_TRUE(e.detEvento.xCondUso().startsWith(QStringLiteral("A Carta de Correção é disciplinada")));
    EXPECT_TRUE(item.XML.contains(QLatin1String("<evento ")));
    // After reading this file, URI stays empty and the answer's cStat is 0.
    EXPECT_TRUE(item.signature.URI.isEmpty());
    EXPECT_EQ(item.RetInfEvento.cStat, 0);
    // A missing file throws.
    EXPECT_ANY_THROW(lote.LerXML(QStringLiteral("/nao/existe.xml")));
}

TEST(EventoNFe, LeEventosDoIni) {
    const QString ini =
        QStringLiteral("[EVENTO]\nidLote=5\n"
                       "[EVENTO001]\nchNFe=%1\ncOrgao=41\nCNPJ=11222333000181\ndhEvento=05/03/2024 10:20:30\n"
                       "tpEvento=110111\nnProt=135240000000001\nxJust=Venda desfeita pelo cliente\n"
                       "[EVENTO002]\nchNFe=%1\ntpEvento=999999\nnSeqEvento=2\nxCorrecao=Peso bruto de 12 kg\n"
                       "[EVENTO003]\nchNFe=\n[EVENTO004]\nchNFe=%1\n")
            .arg(Chave);
    TEventoNFe lote;
    lote.Evento.New();
    // [EVENTO] gives the lot, and events are read from EVENTO001 on until the first section with
    // an empty chNFe, so EVENTO004 is not read. The event added before is not kept.
    ASSERT_TRUE(lote.LerFromIni(ini, false));
    EXPECT_EQ(lote.idLote, 5);
    ASSERT_EQ(lote.Evento.Count(), 2);
    const TInfEvento& a = lote.Evento.Items(0).InfEvento;
    EXPECT_EQ(a.cOrgao(), 41);
    // 110111 maps to teCancelamento; the unknown 999999 maps to teNaoMapeado.
    EXPECT_EQ(a.tpEvento, teCancelamento);
    // Absent fields take defaults: sequence 1 and version 1.00.
    EXPECT_EQ(a.nSeqEvento, 1);
    EXPECT_EQ(a.versaoEvento, QStringLiteral("1.00"));
    EXPECT_EQ(a.dhEvento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
              QStringLiteral("05/03/2024 10:20:30"));
    EXPECT_EQ(a.detEvento.nProt, QStringLiteral("135240000000001"));
    EXPECT_EQ(a.detEvento.xJust, QStringLiteral("Venda desfeita pelo cliente"));
    const TInfEvento& b = lote.Evento.Items(1).InfEvento;
    EXPECT_EQ(b.tpEvento, teNaoMapeado);
    EXPECT_EQ(b.nSeqEvento, 2);
    // Even a non-CCe event gets the fixed conditions text when none is given; no dhEvento leaves
    // an invalid date.
    EXPECT_EQ(b.detEvento.xCondUso(), GXCondUsoCCe);
    EXPECT_FALSE(b.dhEvento.isValid());
    // As correction letters every event is one; the [CCE] section gives the lot.
    ASSERT_TRUE(
        lote.LerFromIni(QStringLiteral("[CCE]\nidLote=9\n") + ini.mid(ini.indexOf("[EVENTO001]")), true));
    EXPECT_EQ(lote.idLote, 9);
    EXPECT_EQ(lote.Evento.Items(0).InfEvento.tpEvento, teCCe);
    // Numbering starts at EVENTO001, with three digits.
    for (const char* texto : {"[EVENTO002]\nchNFe=1\n", "[EVENTO1]\nchNFe=1\n"}) {
        ASSERT_TRUE(lote.LerFromIni(QString::fromLatin1(texto), false));
        // A list that does not start at EVENTO001 reads no events and also empties what the batch
        // held.
        EXPECT_EQ(lote.Evento.Count(), 0) << texto;
    }
    QTemporaryDir pasta;
    // A string naming a missing .ini file throws instead of being read as empty text.
    EXPECT_ANY_THROW(lote.LerFromIni(pasta.filePath(QStringLiteral("ausente.ini")), false));
}

TEST(RetEventoNFe, LeRespostasDoLoteEDoEventoProcessado) {
    {
        // A processed lot with two answers. The first (135) has an Id, a type mapped from 110110,
        // CPFDest read into CNPJDest, one pending key and its whole infEvento text. The second is
        // a 573 without nProt.
        TRetEventoNFe r;
        r.Leitor.SetArquivo(
            QStringLiteral(
                "<retEnvEvento versao=\"1.00\" "
                "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>3</idLote>"
                "<tpAmb>2</tpAmb><verAplic>SP_EVENTOS</verAplic><cOrgao>35</cOrgao><cStat>128</cStat>"
                "<xMotivo>Lote de Evento Processado</xMotivo>"
                "<retEvento versao=\"1.00\"><infEvento "
                "Id=\"ID135240000000001\"><tpAmb>2</tpAmb><verAplic>A</verAplic>"
                "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>%1</chNFe>"
                "<tpEvento>110110</tpEvento><xEvento>Carta de Correção</xEvento><nSeqEvento>1</nSeqEvento>"
                "<CPFDest>52998224725</CPFDest><dhRegEvento>2024-03-05T10:20:31-02:00</dhRegEvento>"
                "<nProt>135240000000001</nProt><chNFePend>%1</chNFePend></infEvento></retEvento>"
                "<retEvento "
                "versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>A</verAplic><cOrgao>35</cOrgao>"
                "<cStat>573</cStat><xMotivo>Rejeição: Duplicidade de Evento</xMotivo><chNFe>%1</chNFe>"
                "<dhRegEvento>2024-03-05T10:20:31-03:00</dhRegEvento></infEvento></retEvento></retEnvEvento>")
                .arg(Chave));
        ASSERT_TRUE(r.LerXml());
        EXPECT_EQ(r.idLote, 3);
        EXPECT_EQ(r.cStat, 128);
        EXPECT_EQ(r.versao, QStringLiteral("1.00"));
        ASSERT_EQ(r.retEvento.Count(), 2);
        const TRetInfEvento& a = r.retEvento.Items(0).RetInfEvento;
        EXPECT_EQ(a.Id, QStringLiteral("ID135240000000001"));
        EXPECT_EQ(a.cStat, 135);
        EXPECT_EQ(a.tpEvento, teCCe);
        EXPECT_EQ(a.xEvento, QStringLiteral("Carta de Correção"));
        EXPECT_EQ(a.CNPJDest, QStringLiteral("52998224725"));
        // The time keeps its written clock, 10:20:31, although its offset is -02:00.
        EXPECT_EQ(a.dhRegEvento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                  QStringLiteral("2024-03-05 10:20:31"));
        ASSERT_EQ(a.chNFePend.Count(), 1);
        EXPECT_EQ(a.chNFePend.Items(0).ChavePend, Chave);
        EXPECT_TRUE(a.XML.startsWith(QLatin1String("<infEvento")) &&
                    a.XML.contains(QLatin1String("<nProt>")));
        const TRetInfEvento& b = r.retEvento.Items(1).RetInfEvento;
        EXPECT_EQ(b.cStat, 573);
        EXPECT_FALSE(b.XML.contains(QLatin1String("<nProt>")));
    }
    {
        // An answer with no namespace and no retEvento still reads, with cStat 215 and no items.
        TRetEventoNFe r;
        r.Leitor.SetArquivo(
            QStringLiteral("<retEnvEvento versao=\"1.00\"><idLote>3</idLote><cStat>215</cStat>"
                           "<xMotivo>Rejeição: Falha no schema XML</xMotivo></retEnvEvento>"));
        EXPECT_TRUE(r.LerXml());
        EXPECT_EQ(r.cStat, 215);
        EXPECT_EQ(r.retEvento.Count(), 0);
    }
    {
        TRetEventoNFe r;
        // A different root element fails to read and leaves cStat 0.
        r.Leitor.SetArquivo(QStringLiteral("<outro><cStat>100</cStat></outro>"));
        EXPECT_FALSE(r.LerXml());
        EXPECT_EQ(r.cStat, 0);
    }
}
