/*
 * Exercises TGerador, which turns a sequence of wGrupo and wCampo calls into XML text, collects
 * validation alerts and can fill TXT records from a layout. Each test creates a generator and sets
 * options through Opcoes(), which affect only what is written afterwards. It then writes groups
 * and fields and compares ArquivoFormatoXML() and ListaDeAlertas() with literal text. Alerts carry
 * the chain of groups open when they were raised, so the order of opening and closing calls
 * decides their prefix. Other cases save the text and read it back with TLeitor, or fill TXT
 * records, which gtAjustarRegistros finalizes before ArquivoFormatoTXT is read.
 */
#include "nfe/document/Gerador.h"
#include "nfe/document/Leitor.h"
#include "platform/core/Currency.h"
#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"

#include "testsupport/ImpressaoQt.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// These are message texts the generator uses in its alerts; for a value too long or too short, the
// value follows in brackets, as in Maior + " [ABCDEFGHIJ]".
const QString Maior = "Tamanho maior que o máximo permitido";
const QString Menor = "Tamanho menor que o mínimo permitido";
const QString Nenhum = "Nenhum valor informado";

// Builds an expected alert in the default format with the group path first: Alerta("B01", "x",
// "Campo", Nenhum) gives "TAG: ID:B01/x(Campo) - Nenhum valor informado.", and passing "<ide>" as
// nivel puts it right after "TAG:".
QString Alerta(const QString& id, const QString& tag, const QString& descricao, const QString& msg,
               const QString& nivel = {}) {
    return QString("TAG:%1 ID:%2/%3(%4) - %5.").arg(nivel, id, tag, descricao, msg);
}

} // namespace

// The rows show how each field type is formatted and validated. With the default options tcStr
// trims, escapes and strips accents, and tcNumStr and tcInt pad with zeros up to min. Non-numeric
// input writes 0, decimals are rounded to the type's places with an alert when the input has more,
// and a value longer than max is still written but alerted.
TEST(Gerador, RegraDeOcorrenciaETipos) {
    const QDate zero = Datas::DataZero();
    // ocorrencias decides what an empty value does: with 0 the tag is left out (tcEsp still
    // alerts), and with 1 it is written empty and alerted when min is above zero. With -1, as in
    // the last row, nothing is written or alerted even for text past max.
    const struct {
        TdfTipoCampo tipo;
        int min, max, ocorrencias;
        QVariant valor;
        const char* xml;
        QString alerta;
    } casos[] = {
        {tcStr, 1, 60, 0, "   ", "", ""},
        {tcStr, 1, 60, 1, "   ", "<x/>", Nenhum},
        {tcStr, 0, 60, 1, "", "<x/>", ""},
        {tcStr, 1, 8, 1, "ABCDEFGHIJ", "<x>ABCDEFGHIJ</x>", Maior + " [ABCDEFGHIJ]"},
        {tcStr, 3, 8, 0, "AB", "<x>AB</x>", Menor + " [AB]"},
        {tcStr, 1, 60, 1, "  a  <b> & \"c\"  ", "<x>a &lt;b&gt; &amp; &quot;c&quot;</x>", ""},
        {tcStr, 1, 60, 1, "Ação", "<x>Acao</x>", ""},
        {tcStrOrig, 1, 60, 0, " a ", "<x>a</x>", ""},
        {tcNumStr, 4, 8, 1, "12", "<x>0012</x>", ""},
        {tcInt, 3, 3, 1, 7, "<x>007</x>", ""},
        {tcInt, 1, 3, 0, 0, "", ""},
        {tcInt, 3, 3, 1, 0, "<x>000</x>", ""},
        {tcInt, 1, 9, 1, -12, "<x>-12</x>", ""},
        {tcInt, 1, 9, 1, "abc", "<x>0</x>", ""},
        {tcDe2, 1, 15, 1, 12.5, "<x>12.50</x>", ""},
        {tcDe2, 1, 15, 0, 0.0, "", ""},
        {tcDe2, 1, 15, 1, 0.0, "<x>0.00</x>", ""},
        {tcDe2, 1, 15, 1, "x", "<x>0.00</x>", ""},
        {tcDe2, 1, 4, 1, 123.45, "<x>123.45</x>", Maior + " [123.45]"},
        {tcDe4, 1, 15, 1, QVariant::fromValue(Currency::Parse("1.2345")), "<x>1.2345</x>", ""},
        {tcDe2, 1, 15, 1, QVariant::fromValue(Currency::Parse("1.2345")), "<x>1.23</x>",
         "Numero máximo de casas decimais permitidas 2"},
        {tcDe2, 1, 15, 1, 0.1 + 0.2, "<x>0.30</x>", ""},
        {tcDe3, 1, 15, 1, 1.2345, "<x>1.234</x>", "Numero máximo de casas decimais permitidas 3"},
        {tcDe10, 1, 15, 1, 1.5, "<x>1.5000000000</x>", ""},
        {tcDat, 1, 10, 0, zero, "", ""},
        {tcDat, 1, 10, 1, QDate(2019, 5, 6), "<x>2019-05-06</x>", ""},
        {tcDatCFe, 1, 10, 1, QDate(2019, 5, 6), "<x>20190506</x>", ""},
        {tcDatVcto, 1, 10, 1, QDate(2019, 5, 6), "<x>06/05/2019</x>", ""},
        {tcDatHor, 1, 25, 0, QDateTime(zero, QTime(10, 0)), "", ""},
        {tcDatHor, 1, 25, 1, QDateTime(QDate(2019, 5, 6), QTime(10, 20, 30)), "<x>2019-05-06T10:20:30</x>",
         ""},
        {tcHor, 1, 8, 0, QTime(0, 0), "", ""},
        {tcHor, 1, 8, 0, QTime(), "", ""},
        {tcHor, 1, 8, 1, QTime(), "<x/>", Nenhum},
        {tcHor, 1, 8, 1, QTime(10, 20, 30), "<x>10:20:30</x>", ""},
        {tcHorCFe, 1, 8, 1, QTime(10, 20, 30), "<x>102030</x>", ""},
        {tcBoolStr, 1, 5, 0, true, "<x>true</x>", ""},
        {tcEsp, 1, 14, 1, "12a4", "<x>12a4</x>", "Conteúdo inválido"},
        {tcEsp, 0, 14, 0, "", "", "Conteúdo inválido"},
        {tcStr, 1, 60, -1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", ""},
    };
    // A new generator per row keeps earlier rows' text and alerts out of the comparison.
    for (const auto& c : casos) {
        TGerador g;
        // "B01" and "Campo" reappear as the id and description in any alert the row expects.
        g.wCampo(c.tipo, "B01", "x", c.min, c.max, c.ocorrencias, c.valor, "Campo");
        SCOPED_TRACE(c.valor.toString().toStdString() + " -> " + c.xml);
        EXPECT_EQ(g.ArquivoFormatoXML(), QString::fromUtf8(c.xml));
        // A row without an expected alert requires an empty list, and the actual alerts are
        // printed when it is not.
        if (c.alerta.isEmpty())
            EXPECT_TRUE(g.ListaDeAlertas().isEmpty()) << g.ListaDeAlertas().join("\n").toStdString();
        else
            EXPECT_EQ(g.ListaDeAlertas(), QStringList{Alerta("B01", "x", "Campo", c.alerta)});
    }
}

// Options are read at each write, so switching them between calls changes only the fields that
// follow, and text already written keeps its form.
TEST(Gerador, OpcoesDeDecimaisDeTagVaziaEDeValidacao) {
    TGerador g;
    // SuprimirDecimais drops the decimal part only when it is zero: 12.0 gives "12" but 1.5 still
    // gives "1.50".
    g.Opcoes().SuprimirDecimais = true;
    g.wCampo(tcDe2, "", "a", 1, 15, 1, 12.0);
    g.wCampo(tcDe2, "", "b", 1, 15, 1, 1.5);
    g.Opcoes().SuprimirDecimais = false;
    g.Opcoes().DecimalChar = ',';
    g.wCampo(tcDe2, "", "c", 1, 15, 1, 1.5);
    // With the short form off, an empty field with min 0 is written as an open and a close tag
    // that keeps the attribute passed as the last argument.
    g.Opcoes().TagVaziaNoFormatoResumido = false;
    g.wCampo(tcStr, "", "d", 0, 15, 1, "", "", true, "n=\"1\"");
    EXPECT_EQ(g.ArquivoFormatoXML(), "<a>12</a><b>1.50</b><c>1,50</c><d n=\"1\"></d>");

    // In validation-only mode group tags are still written but the field is not, yet its
    // over-length alert is recorded with the open group as its path.
    g.Opcoes().SomenteValidar = true;
    g.wGrupo("grupo");
    g.wCampo(tcStr, "E01", "e", 1, 2, 1, "longo");
    g.wGrupo("/grupo");
    EXPECT_EQ(g.ArquivoFormatoXML(), "<a>12</a><b>1.50</b><c>1,50</c><d n=\"1\"></d><grupo></grupo>");
    EXPECT_EQ(g.ListaDeAlertas(), QStringList{Alerta("E01", "e", "", Maior + " [longo]", "<grupo>")});

    // A message of only blanks adds no alert, so the list keeps its single entry.
    g.wAlerta("X", "y", "z", "   ");
    EXPECT_EQ(g.ListaDeAlertas().size(), 1);
}

// Alerts are prefixed with the start tags of the groups open at the time, joined with nothing
// between them. Groups whose start text SetIgnorarTagNivel lists between bars are left out, and
// after the last open group closes the prefix is empty.
TEST(Gerador, CaminhoDosGruposNosAlertas) {
    TGerador g;
    g.SetIgnorarTagNivel("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|");
    g.wGrupo("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
    g.wGrupo("infNFe versao=\"4.00\" Id=\"NFe1\"");
    g.wGrupo("ide");
    // cUF is required with min 2, so its empty value raises Nenhum under the <ide> path.
    g.wCampo(tcStr, "B02", "cUF", 2, 2, 1, "", "Código da UF");
    g.wGrupo("/ide");
    g.wGrupo("det nItem=\"1\"");
    g.wGrupo("prod");
    g.wAlerta("I01", "cProd", "Código", "Falta");
    g.wGrupo("/prod");
    g.wGrupo("/det");
    g.wAlerta("W01", "total", "Total", "Falta");
    // FormatoAlerta applies only to later alerts; %MSG% and %TAG% take the message and the tag,
    // giving "Outro|vNF", while earlier alerts keep the default form.
    g.Opcoes().FormatoAlerta = "%MSG%|%TAG%";
    g.wAlerta("W02", "vNF", "", "Outro");
    EXPECT_EQ(g.ListaDeAlertas(),
              (QStringList{Alerta("B02", "cUF", "Código da UF", Nenhum, "<ide>"),
                           Alerta("I01", "cProd", "Código", "Falta", "<det nItem=\"1\"><prod>"),
                           Alerta("W01", "total", "Total", "Falta"), "Outro|vNF"}));
}

// A group whose start tag carries attributes leaves the path when it is closed by its name, and
// self-closing elements never enter it: a generator used for one document after another writes the same
// alerts each time.
TEST(Gerador, GrupoComAtributosSaiDoCaminho) {
    TGerador g;
    // Only the NFe group is left out of the path, so nfeProc appears in every alert with its whole
    // start tag, attributes included.
    g.SetIgnorarTagNivel("|NFe xmlns|");
    for (int vez = 1; vez <= 3; ++vez) {
        g.wGrupo("nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
        g.wGrupo("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
        // A start text ending in " /" is self-closing and, as the expected alerts show, adds
        // nothing to the path.
        g.wGrupo("Reference URI=\"#NFe1\" /");
        g.wGrupo("ide");
        g.wCampo(tcStr, "B02", "cUF", 2, 2, 1, "", "UF");
        g.wGrupo("/ide");
        g.wGrupo("det nItem=\"1\"");
        // Opening and closing detExport with no alert between leaves only det in the path for the
        // I01 alert.
        g.wGrupo("detExport");
        g.wGrupo("/detExport");
        g.wAlerta("I01", "cProd", "Código", "Falta");
        g.wGrupo("/det");
        g.wGrupo("/NFe");
        g.wGrupo("/nfeProc");
        // This alert is raised after nfeProc is closed, so it has no path.
        g.wAlerta("X", "fim", "", "Fora");
    }
    const QString nfeProc = "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">";
    const QStringList umaVez{Alerta("B02", "cUF", "UF", Nenhum, nfeProc + "<ide>"),
                             Alerta("I01", "cProd", "Código", "Falta", nfeProc + "<det nItem=\"1\">"),
                             Alerta("X", "fim", "", "Fora")};
    // Three identical copies show that each pass ends with every group closed, so nothing carries
    // over into the next pass's alerts.
    EXPECT_EQ(g.ListaDeAlertas(), umaVez + umaVez + umaVez);

    // A new document starts with no open group, no alert and no text.
    g.wGrupo("aberto");
    // Without this reset the group "aberto" left open above would prefix the next alert with
    // "<aberto>".
    g.IniciarDocumento();
    g.wAlerta("X", "fim", "", "Fora");
    EXPECT_EQ(g.ListaDeAlertas(), QStringList{Alerta("X", "fim", "", "Fora")});
    EXPECT_EQ(g.ArquivoFormatoXML(), "");
}

// A required field left empty keeps its attribute, indented or not, in the short or the long form.
TEST(Gerador, CampoVazioObrigatorioGuardaOAtributo) {
    const struct {
        bool identar, resumido;
        const char* xml;
    } casos[] = {
        {false, true, "<a><x versao=\"1\"/></a>"},
        {false, false, "<a><x versao=\"1\"></x></a>"},
        {true, true, "<a>\r\n   <x versao=\"1\"/>\r\n</a>\r\n"},
        {true, false, "<a>\r\n   <x versao=\"1\"></x>\r\n</a>\r\n"},
    };
    // Each row combines indentation on or off with the short or long form of an empty tag.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.xml);
        TGerador g;
        // Indentation puts each element on its own line, three spaces per level, each line ended
        // by "\r\n", including the last closing tag.
        g.Opcoes().IdentarXML = c.identar;
        g.Opcoes().TagVaziaNoFormatoResumido = c.resumido;
        g.wGrupo("a");
        // min 0 avoids an alert for the empty value, and ocorrencias 1 makes the tag appear with
        // its attribute.
        g.wCampo(tcStr, "", "x", 0, 9, 1, "", "", true, "versao=\"1\"");
        g.wGrupo("/a");
        EXPECT_EQ(g.ArquivoFormatoXML(), c.xml);
    }
}

// SetPrefixo puts "ns:" before each element name in start and end tags; the empty d, with min 0,
// comes out self-closing under the same prefix.
TEST(Gerador, IdentacaoEPrefixo) {
    TGerador g;
    g.Opcoes().IdentarXML = true;
    g.SetPrefixo("ns:");
    g.wGrupo("a");
    g.wGrupo("b");
    g.wCampo(tcStr, "", "c", 0, 9, 1, "v");
    g.wCampo(tcStr, "", "d", 0, 9, 1, "");
    g.wGrupo("/b");
    g.wGrupo("/a");
    EXPECT_EQ(g.ArquivoFormatoXML(),
              "<ns:a>\r\n   <ns:b>\r\n      <ns:c>v</ns:c>\r\n      <ns:d/>\r\n   </ns:b>\r\n"
              "</ns:a>\r\n");
}

// wCampoCNPJCPF strips punctuation and writes the value as CPF or CNPJ according to its length: in
// these rows 10 or 11 characters give CPF and 12 to 14 give CNPJ. A value failing its check gets
// an alert under the matching id, C02 for CNPJ or C02a for CPF.
TEST(Gerador, CNPJouCPFPeloTamanho) {
    const struct {
        const char* valor;
        // obrigatorio decides whether an empty value is written at all; zeros enables left
        // padding, so "6601355000112" becomes fourteen characters.
        bool obrigatorio, zeros;
        const char* xml;
        QStringList alertas;
    } casos[] = {
        {"529.982.247-25", true, true, "<CPF>52998224725</CPF>", {}},
        {"", false, true, "", {}},
        {"", true, true, "<CNPJ>00000000000000</CNPJ>", {Alerta("C02", "CNPJ", "CNPJ", "Conteúdo inválido")}},
        {"34.128.745/0001-52", true, true, "<CNPJ>34128745000152</CNPJ>", {}},
        {"6601355000112", true, true, "<CNPJ>06601355000112</CNPJ>", {}},
        // Since July 2026 a CNPJ's first twelve places take letters (small ones are the capitals).
        {"12.abc.345/01DE-35", true, true, "<CNPJ>12ABC34501DE35</CNPJ>", {}},
        {"12ABC34501DE36",
         true,
         true,
         "<CNPJ>12ABC34501DE36</CNPJ>",
         {Alerta("C02", "CNPJ", "CNPJ", "Conteúdo inválido")}},
        {"2998224725",
         true,
         true,
         "<CPF>02998224725</CPF>",
         {Alerta("C02a", "CPF", "CPF", "Conteúdo inválido")}},
        {"341287450001",
         true,
         false,
         "<CNPJ>341287450001</CNPJ>",
         {Alerta("C02", "CNPJ", "CNPJ", "Conteúdo inválido"),
          Alerta("C02-C02a", "CNPJ-CPF", "CNPJ/CPF", "Conteúdo inválido")}},
    };
    // The unpadded twelve-character row keeps its length and gets both the CNPJ alert and a joint
    // C02-C02a one.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        TGerador g;
        g.wCampoCNPJCPF("C02", "C02a", c.valor, c.obrigatorio, c.zeros);
        EXPECT_EQ(g.ArquivoFormatoXML(), c.xml);
        EXPECT_EQ(g.ListaDeAlertas(), c.alertas);
    }

    // wCampoCNPJ takes a country code. With 1058, as passed to brasil, an empty optional value
    // writes nothing but yields the same alert twice. With 2496, as passed to exterior, a short
    // value writes an empty tag and no alert.
    TGerador brasil;
    brasil.wCampoCNPJ("E02", "", 1058, false);
    EXPECT_EQ(brasil.ArquivoFormatoXML(), "");
    EXPECT_EQ(brasil.ListaDeAlertas(),
              QStringList(2, Alerta("E02", "CNPJ", "CNPJ(MF)", "Conteúdo inválido")));
    TGerador alfanumerico;
    // Punctuation is stripped from the alphanumeric input, leaving fourteen characters that pass
    // without alert.
    alfanumerico.wCampoCNPJ("E02", "12.ABC.345/01DE-35", 1058, true);
    EXPECT_EQ(alfanumerico.ArquivoFormatoXML(), "<CNPJ>12ABC34501DE35</CNPJ>");
    EXPECT_TRUE(alfanumerico.ListaDeAlertas().isEmpty());
    TGerador exterior;
    exterior.wCampoCNPJ("E02", "123", 2496, true);
    EXPECT_EQ(exterior.ArquivoFormatoXML(), "<CNPJ/>");
    EXPECT_TRUE(exterior.ListaDeAlertas().isEmpty());
}

// With RetirarAcentos off the non-ASCII text is kept; it must reach the file as UTF-8 with only
// the markup characters escaped, and come back unchanged through TLeitor.
TEST(Gerador, SalvaUTF8LidoDeVoltaPeloLeitor) {
    QTemporaryDir dir;
    TGerador g;
    g.Opcoes().RetirarAcentos = false;
    g.wGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
    g.wGrupo("a");
    g.wCampo(tcStr, "", "b", 0, 60, 1, "São Paulo & Cia — € <ok>");
    g.wGrupo("/a");
    const QString caminho = dir.filePath("a.xml");
    EXPECT_TRUE(g.SalvarArquivo(caminho, fgXML));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("S\xC3\xA3o Paulo &amp; Cia \xE2\x80\x94 \xE2\x82\xAC &lt;ok&gt;"));
    // The saved file ends with "\r\n" after the last tag.
    EXPECT_TRUE(bytes.endsWith("</a>\r\n"));
    TLeitor l;
    l.CarregarArquivo(caminho);
    l.rExtrai(1, "a");
    EXPECT_EQ(l.rCampo(tcStr, "b").AsString(), "São Paulo & Cia — € <ok>");
    // Saving under a directory that does not exist throws an exception rather than returning
    // false.
    EXPECT_THROW(g.SalvarArquivo(dir.filePath("nao/existe/a.xml"), fgXML), EVeloraErro);
}

// Each layout line maps a key in angle brackets, given as wGrupo's second argument, to a record
// name and its fields, which carry a trailing "¨". Fields are filled from the group's attributes
// and from the fields written inside the group.
TEST(Gerador, RegistrosDoLeiauteTXT) {
    TGerador g;
    g.LayoutArquivoTXT() =
        QStringList{"<A>   A|versao¨|Id¨", "<B>   B|cUF¨|cNF¨", "<C>   C02A|xNome¨", "<D>   D|xFant¨"};
    // versao comes from the group's attribute; Id stays empty because the group has no Id
    // attribute and the id passed to gtAjustarRegistros is not put there.
    g.wGrupo("infNFe versao=\"4.00\"", "A");
    g.wGrupo("ide", "B");
    g.wCampo(tcInt, "B02", "cUF", 2, 2, 1, 35);
    g.wGrupo("/ide");
    // The layout name C02A comes out as C02a, with its trailing letter in lower case.
    g.wGrupo("emit", "C");
    g.wCampo(tcStr, "C03", "xNome", 1, 60, 1, "Loja");
    g.wGrupo("/emit");
    // A record that received no value is left out.
    g.wGrupo("avulsa", "D");
    g.wGrupo("/avulsa");
    g.gtAjustarRegistros("NFe1");
    // Records are joined by "\r" with no trailing separator, and B keeps an empty place for cNF.
    EXPECT_EQ(g.ArquivoFormatoTXT(), "A|4.00|\rB|35|\rC02a|Loja");
}
