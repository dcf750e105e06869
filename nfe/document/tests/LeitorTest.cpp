#include "nfe/document/Leitor.h"
#include "nfe/document/FuncoesFiscais.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"

#include "testsupport/ImpressaoQt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const char* const Nota =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
    "<NFe><infNFe versao=\"4.00\" Id=\"NFe35180834128745000152550010000476051695511860\">"
    "<emit><CNPJ>34128745000152</CNPJ><xNome>Loja &amp; Cia</xNome></emit>"
    "<dest><CNPJ> </CNPJ><CPF>52998224725</CPF><xNome><![CDATA[A & B]]></xNome></dest>"
    "<det nItem=\"1\"><prod><vProd>1,50</vProd></prod><imposto><ICMS><vBC>10.00</vBC>"
    "<ICMSST><vBC>20.00</vBC></ICMSST></ICMS></imposto></det>"
    "<det nItem=\"2\"><prod><vProd>1.50</vProd></prod><imposto><ICMSST><vBC>30.00</vBC></ICMSST>"
    "<vBC>40.00</vBC></imposto></det>"
    "</infNFe></NFe>"
    "<protNFe versao=\"4.00\"><infProt "
    "Id=\"ID135180000000001\"><dhRecbto>2019-05-06T10:20:30-03:00</dhRecbto>"
    "<cStat>100</cStat><nProt>-5</nProt><xMotivo>12a</xMotivo><cMsg>99999999999</cMsg></infProt></protNFe>"
    "</nfeProc>";

TLeitor LeitorDe(const QString& texto) {
    TLeitor l;
    l.SetArquivo(texto);
    return l;
}

} // namespace

TEST(Leitor, GruposPorNomeEOcorrencia) {
    TLeitor l;
    l.SetArquivo("<r><a><b>1</b></a><a><b>2</b></a></r>");
    EXPECT_EQ(l.rExtrai(1, "a"), "<a><b>1</b></a>");
    EXPECT_EQ(l.rCampo(tcInt, "b").AsInteger(), 1);
    EXPECT_EQ(l.rExtrai(1, "a", "", 2), "<a><b>2</b></a>");
    EXPECT_EQ(l.rCampo(tcInt, "b").AsInteger(), 2);
    EXPECT_EQ(l.rExtrai(1, "a", "", 3), "");
    EXPECT_EQ(l.Grupo(), "");
    EXPECT_EQ(l.Nivel(1), "<a><b>2</b></a>");
    // Letter case counts for groups.
    EXPECT_EQ(l.rExtrai(1, "A"), "");
    EXPECT_THROW(l.rExtrai(0, "a"), EVeloraErro);
    EXPECT_THROW(l.rExtrai(11, "a"), EVeloraErro);
}

// A repeated group is read with item 1, 2, 3...: each occurrence is found from the one before, in the
// whole text and inside a group, while other levels are read in between; asking again, skipping ahead,
// going back to 1, a new group above or a new text start over where they must.
TEST(Leitor, ListasLidasNumaPassagem) {
    TLeitor l;
    l.SetArquivo("<r><a><b>1</b><c><b>x</b><a>dentro</a></c></a><a><b>2</b></a><z/><a><b>3</b></a>"
                 "<g><i>1</i><i>2</i></g><g><i>3</i></g></r>");
    QStringList lidos;
    for (int item = 1; l.Localizar(1, "a", item); ++item) {
        lidos << l.rCampo(tcStr, "b").AsString();
        l.rExtrai(2, "c");
    }
    // Document order counts the group nested in another of its name too.
    EXPECT_EQ(lidos, (QStringList{"1", "", "2", "3"}));
    EXPECT_EQ(l.rExtrai(1, "a", "", 3), "<a><b>2</b></a>");
    EXPECT_EQ(l.rExtrai(1, "a", "", 3), "<a><b>2</b></a>");
    EXPECT_TRUE(l.rExtrai(1, "a", "", 1).startsWith("<a><b>1</b><c>"));
    EXPECT_EQ(l.rExtrai(1, "a", "", 4), "<a><b>3</b></a>");

    // Inside a group: the list of the second group starts again at its own first item.
    QStringList itens;
    for (int g = 1; l.Localizar(1, "g", g); ++g)
        for (int i = 1; l.Localizar(2, "i", i); ++i)
            itens << QStringLiteral("%1.%2=%3").arg(g).arg(i).arg(l.rCampo(tcStr, "i").AsString());
    EXPECT_EQ(itens, (QStringList{"1.1=1", "1.2=2", "2.1=3"}));

    // A new text is searched from its start.
    l.SetArquivo("<r><a><b>novo</b></a><a><b>outro</b></a></r>");
    EXPECT_EQ(l.rExtrai(1, "a", "", 2), "<a><b>outro</b></a>");

    // Names with a namespace prefix and fields read from the whole text in any letter case.
    l.SetArquivo("<r xmlns:p=\"urn:x\"><p:a>1</p:a><p:a>2</p:a><VBC>9</VBC><vBC>8</vBC><x/><w>7</w></r>");
    EXPECT_EQ(l.rExtrai(1, "p:a", "", 2), "<p:a>2</p:a>");
    EXPECT_EQ(l.rExtrai(1, "a", "", 2), "<p:a>2</p:a>");
    l.SetGrupo(l.Arquivo());
    EXPECT_EQ(l.rCampo(tcStr, "vbc").AsString(), "9");
    EXPECT_EQ(l.rCampo(tcStr, "w", "X").AsString(), "");
    EXPECT_EQ(l.rCampo(tcStr, "vBC", "w").AsString(), "9");
    EXPECT_EQ(l.rCampo(tcStr, "p:a").AsString(), "1");
    // An attribute of the whole text, from the first element named on.
    l.SetArquivo("<r><a Id=\"1\"/><b><c Id=\"2\"/></b><b Id=\"3\"/></r>");
    l.SetGrupo(l.Arquivo());
    EXPECT_EQ(l.rAtributo("Id").AsString(), "1");
    EXPECT_EQ(l.rAtributo("Id", "b").AsString(), "2");
    EXPECT_EQ(l.rAtributo("c Id").AsString(), "2");
    EXPECT_EQ(l.rAtributo("Id", "z").AsString(), "");

    // A group searched over and over answers as its first searches did.
    l.SetArquivo("<r><g><VBC>1</VBC><vBC>2</vBC><ICMSST><vBC>3</vBC></ICMSST><p:x xmlns:p=\"urn:x\">4</p:x>"
                 "<i>5</i><i>6</i></g></r>");
    l.rExtrai(1, "g");
    for (int vez = 1; vez <= 4; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_EQ(l.rCampo(tcStr, "vbc").AsString(), "1");
        EXPECT_EQ(l.rCampo(tcStr, "vBC", "ICMSST").AsString(), "1");
        EXPECT_EQ(l.rCampo(tcStr, "VBC", "vbc").AsString(), "");
        EXPECT_EQ(l.rCampo(tcStr, "x").AsString(), "4");
        EXPECT_EQ(l.rCampo(tcStr, "p:x").AsString(), "4");
        EXPECT_EQ(l.rCampo(tcStr, "nada").AsString(), "");
    }
    for (int vez = 1; vez <= 4; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_EQ(l.rExtrai(2, "i", "", 2), "<i>6</i>");
        EXPECT_EQ(l.rExtrai(2, "VBC"), "<VBC>1</VBC>");
        EXPECT_EQ(l.rExtrai(2, "vbc"), "");
        EXPECT_EQ(l.rExtrai(2, "p:x"), "<p:x xmlns:p=\"urn:x\">4</p:x>");
    }
}

TEST(Leitor, NiveisDeForaParaDentroEAtributos) {
    TLeitor l;
    l.SetArquivo(Nota);
    ASSERT_FALSE(l.rExtrai(1, "infNFe").isEmpty());
    EXPECT_EQ(l.rAtributo("versao").AsString(), "4.00");
    EXPECT_EQ(l.rAtributo("Id=").AsString(), "NFe35180834128745000152550010000476051695511860");
    EXPECT_EQ(l.rAtributo("id").AsString(), "");
    ASSERT_FALSE(l.rExtrai(2, "emit").isEmpty());
    EXPECT_EQ(l.rCampoCNPJCPF(), "34128745000152");
    EXPECT_EQ(l.rCampo(tcStr, "xnome").AsString(), "Loja & Cia");
    ASSERT_FALSE(l.rExtrai(2, "dest").isEmpty());
    EXPECT_EQ(l.rCampoCNPJCPF(), "52998224725");
    EXPECT_EQ(l.rCampo(tcStr, "xNome").AsString(), "A & B");
    EXPECT_EQ(l.rCampo(tcEsp, "xNome").AsString(), "<![CDATA[A & B]]>");

    int itens = 0;
    while (!l.rExtrai(2, "det", "", itens + 1).isEmpty()) {
        ++itens;
        EXPECT_EQ(l.rAtributo("nItem").AsInteger(), itens);
        l.rExtrai(3, "prod");
        EXPECT_DOUBLE_EQ(l.rCampo(tcDe2, "vProd").AsFloat(), 1.5);
    }
    EXPECT_EQ(itens, 2);

    l.SetGrupo(l.Arquivo());
    EXPECT_EQ(l.rAtributo("Id", "infProt").AsString(), "ID135180000000001");
    EXPECT_EQ(l.rAtributo("xmlns").AsString(), "http://www.portalfiscal.inf.br/nfe");
    EXPECT_EQ(l.rAtributo("inexistente").AsString(), "");
}

TEST(Leitor, CampoAntesDaTagDeParada) {
    TLeitor l;
    l.SetArquivo(Nota);
    l.rExtrai(1, "det");
    EXPECT_DOUBLE_EQ(l.rCampo(tcDe2, "vBC", "ICMSST").AsFloat(), 10);
    EXPECT_DOUBLE_EQ(l.rCampo(tcDe2, "vBC", "naoexiste").AsFloat(), 10);
    l.rExtrai(1, "det", "", 2);
    // The only vBC before the group's end stands inside or after ICMSST.
    EXPECT_EQ(l.rCampo(tcDe2, "vBC", "ICMSST").AsFloat(), 0);
    EXPECT_EQ(l.rCampo(tcDe2, "vBC", "ICMSST").AsString(), "0");
}

TEST(Leitor, CamposPorTipo) {
    TLeitor l;
    l.SetArquivo(Nota);
    l.rExtrai(1, "infProt");
    EXPECT_EQ(l.rCampo(tcDatHor, "dhRecbto").AsDateTime(),
              QDateTime(QDate(2019, 5, 6), QTime(10, 20, 30), QTimeZone(-3 * 3600)));
    EXPECT_EQ(l.rCampo(tcInt, "cStat").AsInteger(), 100);
    // The minus sign is kept.
    EXPECT_EQ(l.rCampo(tcInt, "nProt").AsInteger(), -5);
    EXPECT_EQ(l.rCampo(tcInt, "xMotivo").AsInteger(), 12);
    EXPECT_EQ(l.rCampo(tcInt, "cMsg").AsInteger(), 0);
    EXPECT_EQ(l.rCampo(tcInt, "ausente").AsInteger(), 0);
    EXPECT_EQ(l.rCampo(tcDat, "ausente").AsDateTime(), DataHoraZero());
    EXPECT_EQ(l.rCampo(tcStr, "ausente").AsString(), "");
    EXPECT_THROW(l.rCampo(tcBoolStr, "cStat"), EVeloraErro);

    const struct {
        TdfTipoCampo tipo;
        const char* conteudo;
        QDateTime esperado;
    } datas[] = {
        {tcDat, "2019-05-06", QDateTime(QDate(2019, 5, 6), QTime(0, 0), Qt::UTC)},
        {tcDatCFe, "20190506", QDateTime(QDate(2019, 5, 6), QTime(0, 0), Qt::UTC)},
        {tcDatVcto, "06/05/2019", QDateTime(QDate(2019, 5, 6), QTime(0, 0), Qt::UTC)},
        {tcDatHor, "06/05/2019 10:20:30", QDateTime(QDate(2019, 5, 6), QTime(10, 20, 30), Qt::UTC)},
        {tcDatHorCFe, "20190506102030", QDateTime(QDate(2019, 5, 6), QTime(10, 20, 30), Qt::UTC)},
        {tcHor, "10:20:30", QDateTime(QDate(1899, 12, 30), QTime(10, 20, 30), Qt::UTC)},
        {tcHorCFe, "102030", QDateTime(QDate(1899, 12, 30), QTime(10, 20, 30), Qt::UTC)},
        // A date in a local summer-time gap keeps its midnight.
        {tcDatHor, "2018-11-04T00:30:00-02:00",
         QDateTime(QDate(2018, 11, 4), QTime(0, 30), QTimeZone(-7200))},
        // The offset read is kept, +00:00 too; without one, or with one that does not read, the value is
        // naive.
        {tcDatHor, "2018-09-25T00:00:00+00:00", QDateTime(QDate(2018, 9, 25), QTime(0, 0), QTimeZone(0))},
        {tcDatHor, "2018-09-25T00:00:00+05:30", QDateTime(QDate(2018, 9, 25), QTime(0, 0), QTimeZone(19800))},
        {tcDatHor, "2018-09-25T00:00:00", QDateTime(QDate(2018, 9, 25), QTime(0, 0), Qt::UTC)},
        {tcDatHor, "2018-09-25T00:00:00-3", QDateTime(QDate(2018, 9, 25), QTime(0, 0), Qt::UTC)},
        {tcDatHor, "2018-09-25T00:00:00+24:00", QDateTime(QDate(2018, 9, 25), QTime(0, 0), Qt::UTC)},
        // The offset without its colon, after fractions of a second, or as Z.
        {tcDatHor, "2018-09-25T22:30:00-0300",
         QDateTime(QDate(2018, 9, 25), QTime(22, 30), QTimeZone(-10800))},
        {tcDatHor, "2018-09-25T22:30:00.25-03:00",
         QDateTime(QDate(2018, 9, 25), QTime(22, 30, 0, 250), QTimeZone(-10800))},
        {tcDatHor, "2018-09-25T22:30:00.123456-0300",
         QDateTime(QDate(2018, 9, 25), QTime(22, 30, 0, 123), QTimeZone(-10800))},
        {tcDatHor, "2018-09-25T22:30:00Z", QDateTime(QDate(2018, 9, 25), QTime(22, 30), QTimeZone(0))},
        {tcDatHor, "2018-09-25T22:30:00.5", QDateTime(QDate(2018, 9, 25), QTime(22, 30, 0, 500), Qt::UTC)},
    };
    for (const auto& d : datas) {
        TLeitor c = LeitorDe(QString("<c>%1</c>").arg(d.conteudo));
        c.SetGrupo(c.Arquivo());
        const QDateTime lido = c.rCampo(d.tipo, "c").AsDateTime();
        EXPECT_EQ(lido, d.esperado) << d.conteudo;
        EXPECT_EQ(lido.timeSpec(), d.esperado.timeSpec()) << d.conteudo;
        EXPECT_EQ(lido.date(), d.esperado.date()) << d.conteudo;
        EXPECT_EQ(lido.time(), d.esperado.time()) << d.conteudo;
    }
    for (const char* mal : {"2019-13-06", "2019-0a-06", "201"}) {
        TLeitor c = LeitorDe(QString("<c>%1</c>").arg(mal));
        c.SetGrupo(c.Arquivo());
        EXPECT_THROW(c.rCampo(tcDat, "c"), EVeloraErro) << mal;
    }
}

// The instant a date-time read names is at its own offset, and a naive one's at local time (never the clock
// reading taken as UTC); an offset that does not exist is no offset the reading may ignore, nor is one
// written after a date written day first, which is read with no offset.
TEST(Leitor, InstanteEFusoDaDataHora) {
    const QDateTime naive(QDate(2018, 8, 7), QTime(22, 30), Qt::UTC);
    EXPECT_EQ(InstanteLido(naive), QDateTime(QDate(2018, 8, 7), QTime(22, 30), Qt::LocalTime));
    EXPECT_EQ(InstanteLido(naive).toUTC(), QDateTime(QDate(2018, 8, 8), QTime(1, 30), Qt::UTC));
    const QDateTime comFuso(QDate(2018, 8, 7), QTime(22, 30), QTimeZone(-7200));
    EXPECT_EQ(InstanteLido(comFuso).toUTC(), QDateTime(QDate(2018, 8, 8), QTime(0, 30), Qt::UTC));
    EXPECT_FALSE(InstanteLido(QDateTime()).isValid());
    const struct {
        const char* texto;
        bool legivel;
    } fusos[] = {
        {"2018-08-07T22:30:00", true},        {"2018-08-07T22:30:00-03:00", true},
        {"2018-08-07T22:30:00-0300", true},   {"2018-08-07T22:30:00.5-03:00", true},
        {"2018-08-07T22:30:00Z", true},       {"2018-08-07T22:30:00+14:00", true},
        {"2018-08-07T22:30:00+24:00", false}, {"2018-08-07T22:30:00-03:60", false},
        {"2018-08-07T22:30:00-3", false},     {"2018-08-07T22:30:00 -03:00", false},
        {"07/08/2018 22:30:00", true},        {"07/08/2018T22:30:00+05:00", false},
        {"07/08/2018 22:30:00Z", false},      {"07/08/201822:30:00Z", false},
    };
    for (const auto& f : fusos)
        EXPECT_EQ(FusoLegivel(QLatin1String(f.texto)), f.legivel) << f.texto;
}

// The offset check and the reader read a date-time alike: ASCII blanks around it are trimmed and its offset
// kept; an offset followed by another blank (a no-break space, a line separator, an ideographic space, which
// QString::trimmed takes away) is no offset to either, so a check cannot pass a value the reader reads as
// local time.
TEST(Leitor, FusoSeguidoDeBrancoLidoComoOLeitorLe) {
    const struct {
        const char* caso;
        QString branco;
        bool noFuso;
    } brancos[] = {
        {"espaço", QStringLiteral(" "), true},       {"quebra de linha", QStringLiteral("\n"), true},
        {"tabulação", QStringLiteral("\t"), true},   {"U+00A0", QStringLiteral("\u00A0"), false},
        {"U+2028", QStringLiteral("\u2028"), false}, {"U+3000", QStringLiteral("\u3000"), false},
    };
    for (const auto& b : brancos) {
        SCOPED_TRACE(b.caso);
        const QString valor = QStringLiteral("2018-08-07T22:30:00+05:00") + b.branco;
        TLeitor c = LeitorDe(QStringLiteral("<c>%1</c>").arg(valor));
        c.SetGrupo(c.Arquivo());
        const QDateTime lido = c.rCampo(tcDatHor, "c").AsDateTime();
        EXPECT_EQ(FusoLegivel(valor), b.noFuso);
        EXPECT_EQ(lido.offsetFromUtc() == 5 * 3600, b.noFuso);
        EXPECT_EQ(lido.time(), QTime(22, 30));
    }
}

// The text handed over for a reading that does not keep it is the text rCampo reads, whether it sits in
// the caller's room (short ASCII) or was made as usual (long, accented, split by CDATA, empty); in a group
// searched often enough to be indexed as in one read once.
TEST(Leitor, TextoTransitorioIgualAoCampo) {
    TLeitor l;
    l.SetArquivo("<r><g><a> 12.50 </a><b>S\u00e3o</b><c>A &amp; B</c><d><![CDATA[x<y]]></d><e/><f>  </f>"
                 "<h>" +
                 QString(40, 'h') + "</h><i>1<!-- n -->2</i><A>99</A></g></r>");
    ASSERT_TRUE(l.Localizar(1, "g"));
    const struct {
        const char* tag;
        const char* esperado;
    } casos[] = {{"a", "12.50"},
                 {"b", "S\u00e3o"},
                 {"c", "A & B"},
                 {"d", "x<y"},
                 {"e", ""},
                 {"f", ""},
                 {"h", "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh"},
                 {"i", "12"},
                 {"z", ""}};
    for (int vez = 0; vez < 3; ++vez)
        for (const auto& caso : casos) {
            TLeitor::TTextoCurto espaco;
            const QString texto = l.rCampoTransitorio(caso.tag, espaco);
            EXPECT_EQ(texto, QString::fromUtf8(caso.esperado)) << caso.tag;
            EXPECT_EQ(texto, l.rCampo(tcStr, caso.tag).AsString()) << caso.tag;
        }
    // The letter case of the tag does not count, as in rCampo: the first of "a" and "A" comes first.
    TLeitor::TTextoCurto espaco;
    EXPECT_EQ(l.rCampoTransitorio("A", espaco), "12.50");
}

TEST(Leitor, ValorConvertidoPeloChamador) {
    EXPECT_EQ(TValorCampo::DeReal(1.0).AsString(), "1");
    EXPECT_EQ(TValorCampo::DeReal(1.25).AsString(), "1,25");
    EXPECT_EQ(TValorCampo::DeReal(0.1 + 0.2, "12345678.1234").AsCurrency(), Currency::Parse("12345678.1234"));
    EXPECT_EQ(TValorCampo::DeInteiro(0).AsString(), "0");
    EXPECT_EQ(TValorCampo::DeInteiro(0).AsDateTime(), DataHoraZero());
    EXPECT_EQ(TLeitor::PosLast("ab", "abcab"), 4);
    EXPECT_EQ(TLeitor::PosLast("x", "abcab"), 0);
}

TEST(Leitor, CarregaArquivoComMarcaDeOrdemEmWindows1252) {
    QTemporaryDir dir;
    QFile f(dir.filePath("a.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF<a><b>S\xC3\xA3o</b></a>");
    f.close();
    TLeitor l;
    EXPECT_TRUE(l.CarregarArquivo(f.fileName()));
    l.rExtrai(1, "a");
    EXPECT_EQ(l.rCampo(tcStr, "b").AsString(), "São");

    QBuffer latin;
    latin.setData("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a><b>S\xE3o</b></a>");
    latin.open(QIODevice::ReadOnly);
    l.CarregarArquivo(latin);
    l.rExtrai(1, "a");
    EXPECT_EQ(l.rCampo(tcStr, "b").AsString(), "São");

    // Bytes that are UTF-8 are read as UTF-8, whatever the declaration names.
    QBuffer utf8;
    utf8.setData("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a><b>S\xC3\xA3o</b></a>");
    utf8.open(QIODevice::ReadOnly);
    l.CarregarArquivo(utf8);
    l.rExtrai(1, "a");
    EXPECT_EQ(l.rCampo(tcStr, "b").AsString(), "São");
    EXPECT_EQ(l.Arquivo(), QString::fromUtf8(utf8.data()));
    EXPECT_THROW(l.CarregarArquivo(dir.filePath("nao-existe.xml")), EVeloraErro);

    // Declared UTF-8 with one bad byte is refused where it stands; "Médicos" never becomes "MÃ©dicos".
    QBuffer quebrado;
    quebrado.setData("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a><b>M\xC3\xA9"
                     "dicos \xE9</b></a>");
    quebrado.open(QIODevice::ReadOnly);
    try {
        l.CarregarArquivo(quebrado);
        ADD_FAILURE() << "carregado: " << l.Arquivo().toStdString();
    } catch (const EVeloraErro& e) {
        EXPECT_TRUE(e.Mensagem().contains("posição 54")) << e.Mensagem().toStdString();
    }
}

TEST(Leitor, RecusaDTDSemLerArquivoNemExpandir) {
    QTemporaryDir dir;
    const QString segredo = dir.filePath("segredo.txt");
    QFile f(segredo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SEGREDO");
    f.close();
    const QString externa = QString("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file://%1\">]>"
                                    "<a><b>&x;</b></a>")
                                .arg(segredo);
    QString risos = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 10; ++i)
        risos += QString("<!ENTITY l%1 \"%2\">").arg(i).arg(QString("&l%1;").arg(i - 1).repeated(10));
    risos += "]><a><b>&l10;</b></a>";
    const QString externoSemEntidade = "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a><b>1</b></a>";

    for (const QString& xml : {externa, risos, externoSemEntidade}) {
        TLeitor l;
        l.SetArquivo(xml);
        try {
            l.rExtrai(1, "a");
            ADD_FAILURE() << "aceito: " << xml.left(60).toStdString();
        } catch (const EVeloraErro& e) {
            EXPECT_TRUE(e.Mensagem().contains("DOCTYPE")) << e.Mensagem().toStdString();
        }
        EXPECT_FALSE(l.Grupo().contains("SEGREDO"));
        EXPECT_THROW(l.SetGrupo(xml), EVeloraErro);
    }
}

TEST(Leitor, TextoQueNaoEXMLERecusado) {
    TLeitor l;
    l.SetArquivo("<a><b>1</a>");
    EXPECT_THROW(l.rExtrai(1, "a"), EVeloraErro);
    l.SetArquivo("");
    EXPECT_EQ(l.rExtrai(1, "a"), "");
}

TEST(Leitor, AmostrasDeNotaAutorizada) {
    const QDir dir(QStringLiteral(VELORA_FIXTURES_DIR "/nfe-samples"));
    const QStringList arquivos = dir.entryList({"*-nfe.xml", "*-procNFe.xml", "NFe*.xml"}, QDir::Files);
    ASSERT_GE(arquivos.size(), 16);
    for (const QString& nome : arquivos) {
        SCOPED_TRACE(nome.toStdString());
        TLeitor l;
        l.CarregarArquivo(dir.filePath(nome));
        ASSERT_FALSE(l.rExtrai(1, "infNFe").isEmpty());
        const QString id = l.rAtributo("Id").AsString();
        EXPECT_TRUE(ValidarChaveAcesso(id)) << id.toStdString();
        EXPECT_EQ(l.rAtributo("versao").AsString(), "4.00");
        l.rExtrai(2, "emit");
        EXPECT_FALSE(l.rCampoCNPJCPF().isEmpty());
        EXPECT_EQ(Texto::SomenteNumeros(id).mid(6, 14),
                  l.rCampo(tcStr, "CNPJ").AsString().rightJustified(14, '0'));
        int itens = 0;
        while (!l.rExtrai(2, "det", "", itens + 1).isEmpty())
            ++itens;
        EXPECT_GT(itens, 0);
        if (l.SetGrupo(l.Arquivo()), !l.rExtrai(1, "protNFe").isEmpty()) {
            l.rExtrai(2, "infProt");
            EXPECT_EQ(l.rCampo(tcStr, "chNFe").AsString(), Texto::SomenteNumeros(id));
            EXPECT_GT(l.rCampo(tcDatHor, "dhRecbto").AsDateTime().date().year(), 2000);
        }
    }
}
