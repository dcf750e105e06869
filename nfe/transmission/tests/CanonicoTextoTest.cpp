/*
 * Checks the fast text canonicaliser `CanonicoTexto::Elemento` against libxml2, which is the
 * reference here. For the element whose `Id` attribute holds a given value, both must produce
 * byte-identical canonical forms in three settings: on hand-made shapes, on every sample file both
 * as stored and with line breaks removed, and on thousands of randomly damaged documents. A second
 * table lists texts the fast path must decline. Each of them also records whether libxml2 itself
 * reads it, so the refusals cover both valid XML the reader leaves aside and text that is not XML
 * at all. Both helpers return an optional, so "no result" looks the same from either side.
 */
#include "nfe/transmission/ssl/CanonicoTexto.h"
#include "platform/core/Excecoes.h"
#include "platform/xml/DocumentoXml.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

// Builds a request that selects the element by attribute `Id` with the given value, and passes on
// whatever `CanonicoTexto::Elemento` returns. An empty optional means the fast path declined the
// text.
std::optional<QByteArray> CanonicoRapido(const QByteArray& texto, const QByteArray& id = "A") {
    CanonicoTexto::TPedido pedido;
    pedido.atributo = "Id";
    pedido.valor = id;
    return CanonicoTexto::Elemento(texto, pedido);
}

// libxml2's canonical form of the one element carrying the id; nothing when libxml2 refuses the text or
// finds the id on no element or on several.
std::optional<QByteArray> CanonicoLibxml2(const QByteArray& texto, const QByteArray& id = "A") {
    // The one catch covers a failure in `Ler` as well as in `Canonico`. A document libxml2 rejects
    // therefore yields `nullopt` instead of ending the test with an exception.
    try {
        const TDocumentoXml doc = TDocumentoXml::Ler(texto);
        const QList<_xmlNode*> achados =
            doc.ElementosComAtributo(QStringLiteral("Id"), QString::fromUtf8(id));
        // With no match or several matches, libxml2 has no single element to canonicalise. This is
        // why "id repetido" sits among the refusals and not here.
        if (achados.size() != 1) return std::nullopt;
        return doc.Canonico(achados.first());
    } catch (const EVeloraErro&) {
        return std::nullopt;
    }
}

// One accepted-shape case. `nome` labels the `SCOPED_TRACE`, and `texto` is the whole document,
// whose element with `Id="A"` is the one compared.
struct TCasoCanonico {
    const char* nome;
    const char* texto;
};

// Shapes the reader takes: each must come out exactly as libxml2's canonical form of the element "A".
const TCasoCanonico GAceitos[] = {
    {"namespace herdado e atributos fora de ordem",
     "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"A\"><ide><cUF>35</cUF>"
     "</ide></infNFe></NFe>"},
    {"declaracoes repetidas somem, trocas ficam",
     "<a xmlns=\"urn:x\"><b Id=\"A\"><c xmlns=\"urn:x\">t</c><d xmlns=\"urn:y\"><e xmlns=\"urn:y\"/>"
     "<f xmlns=\"urn:x\"/></d></b></a>"},
    {"sem namespace", "<a><b z=\"1\" Id=\"A\" m=\"2\"><c/></b></a>"},
    {"o proprio elemento raiz", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<b Id=\"A\" xmlns=\"urn:r\">x</b>\n"},
    {"escapes no texto",
     "<a><b Id=\"A\">&amp; &lt; &gt; > &quot; &apos; \" ' &#38; &#x3C; &#60; &#13; &#x9;\tfim ]] ]&gt;</b></a>"},
    {"quebras de linha no texto", "<a><b Id=\"A\">um\r\ndois\rtres\n\r\nquatro&#xD;&#xA;</b></a>"},
    {"valores de atributo",
     "<a><b Id=\"A\" c=\"x&amp;y&lt;&gt;>&quot;'\" d='\"aspas\"' e=\"tab\there\" f=\"linha\r\nquebra\rfim\n.\""
     " g=\"&#9;&#10;&#13;&#32;\" h=\"\"/></a>"},
    {"espacos dentro das marcas", "<a ><b\n Id = 'A'\t c\r\n=\"1\" ><c  /><d\n/></b\n></a  >"},
    {"UTF-8 e referencias numericas",
     "<a><b Id=\"A\" n=\"ação\">ação € \xF0\x9D\x84\x9E &#x1D11E;&#233;&#xe9;&#0233; \xC2\x85</b></a>"},
    {"declaracoes", "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>  <a><b Id=\"A\"/></a>"},
    {"texto so de espacos e aninhamento",
     "<a>\n  <b Id=\"A\">\n    <c>\n      <d>1</d>\n    </c>\n    <c/>\n  </b>\n</a>\n"},
    {"elemento depois do assinado", "<a xmlns=\"http://x.y/z?q=1#f\"><b Id=\"A\"/><b Id=\"B\"/><c Id=\"AA\"/></a>"},
    {"id com referencia", "<a><b Id=\"&#65;\">x</b><c Id=\"a\"/></a>"},
};

} // namespace

// For each case both sides must give a value. A missing libxml2 result means the case itself is
// not valid XML; a missing fast result means the reader refused a shape it is meant to take.
TEST(CanonicoTexto, FormaIgualADaLibxml2NosCasosAceitos) {
    for (const TCasoCanonico& caso : GAceitos) {
        SCOPED_TRACE(caso.nome);
        const QByteArray texto(caso.texto);
        const std::optional<QByteArray> esperado = CanonicoLibxml2(texto);
        ASSERT_TRUE(esperado.has_value());
        const std::optional<QByteArray> rapido = CanonicoRapido(texto);
        ASSERT_TRUE(rapido.has_value());
        // Compared as `std::string`, so a mismatch reports both canonical texts as strings.
        EXPECT_EQ(rapido->toStdString(), esperado->toStdString());
    }
}

// Every sample (NF-e, processed NF-e, events, voiding) as stored and as the signer sees it (line breaks
// gone): the element the first id names comes out as libxml2 makes it.
TEST(CanonicoTexto, FormaIgualADaLibxml2NasAmostras) {
    // The fixtures folder comes from a build-time macro. The empty-list check stops the test from
    // passing just because it found no files.
    const QDir pasta(QStringLiteral(VELORA_FIXTURES_DIR "/nfe-samples"));
    const QStringList arquivos = pasta.entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_FALSE(arquivos.isEmpty());
    // Takes the first `Id="..."` in the file. The `\b` stops it from matching inside a longer
    // attribute name such as `xId`, where `x` and `I` are both word characters.
    static const QRegularExpression id(QStringLiteral("\\bId=\"([^\"]+)\""));
    for (const QString& arquivo : arquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        QFile f(pasta.filePath(arquivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray texto = f.readAll();
        // A leading UTF-8 byte order mark is stripped, because the fast reader declines it (see
        // "marca de ordem" among the refusals).
        if (texto.startsWith("\xEF\xBB\xBF")) texto.remove(0, 3);
        const QByteArray valor = id.match(QString::fromUtf8(texto)).captured(1).toUtf8();
        ASSERT_FALSE(valor.isEmpty());
        QByteArray semQuebras = texto;
        // Removing CR and then LF deletes every line break alike. CRLF, a lone CR and a lone LF
        // all vanish.
        semQuebras.replace("\r", "").replace("\n", "");
        // Both copies are checked with the id taken from the original text; removing line breaks
        // does not touch attribute values of that form.
        for (const QByteArray& t : {texto, semQuebras}) {
            const std::optional<QByteArray> esperado = CanonicoLibxml2(t, valor);
            ASSERT_TRUE(esperado.has_value());
            const std::optional<QByteArray> rapido = CanonicoRapido(t, valor);
            ASSERT_TRUE(rapido.has_value());
            EXPECT_EQ(*rapido, *esperado);
        }
    }
}

namespace {

// One declined-input case. `texto` is fed to both readers, and `bemFormado` says which of them
// should accept it.
struct TCasoRecusado {
    const char* nome;
    const char* texto;
    bool bemFormado; // libxml2 reads it
};

// Shapes the reader leaves to libxml2: what it does not handle, and what is not well-formed at all.
const TCasoRecusado GRecusados[] = {
    {"comentario no elemento", "<d><i Id=\"A\">1<!-- x --></i></d>", true},
    {"comentario fora", "<!-- x --><d><i Id=\"A\">1</i></d>", true},
    {"CDATA", "<d><i Id=\"A\"><![CDATA[<x>]]></i></d>", true},
    {"instrucao de processamento", "<d><i Id=\"A\"><?pi x?></i></d>", true},
    {"DOCTYPE", "<!DOCTYPE d><d><i Id=\"A\">1</i></d>", false},
    {"prefixo", "<d xmlns:p=\"urn:p\"><i Id=\"A\"><p:x/></i></d>", true},
    {"atributo xml:", "<d xml:lang=\"pt\"><i Id=\"A\">1</i></d>", true},
    {"xmlns vazio", "<d xmlns=\"urn:d\"><i Id=\"A\" xmlns=\"\">1</i></d>", true},
    {"namespace relativo", "<d xmlns=\"rel\"><i Id=\"A\">1</i></d>", true},
    {"nome nao ASCII", "<d><i Id=\"A\"><ação>1</ação></i></d>", true},
    {"marca de ordem", "\xEF\xBB\xBF<d><i Id=\"A\">1</i></d>", true},
    {"outra codificacao", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><d><i Id=\"A\">1</i></d>", true},
    {"id repetido", "<d><i Id=\"A\">1</i><j Id=\"A\"/></d>", true},
    {"entidade desconhecida", "<d><i Id=\"A\">&nbsp;</i></d>", false},
    {"referencia sem ponto e virgula", "<d><i Id=\"A\">&amp</i></d>", false},
    {"caractere proibido por referencia", "<d><i Id=\"A\">&#1;</i></d>", false},
    {"caractere de controle", "<d><i Id=\"A\">\x01</i></d>", false},
    {"UTF-8 invalido", "<d><i Id=\"A\">\xC3(</i></d>", false},
    {"menor em atributo", "<d><i Id=\"A\" v=\"<\">1</i></d>", false},
    {"marcas trocadas", "<d><i Id=\"A\">1</d></i>", false},
    {"sem fim", "<d><i Id=\"A\">1</i>", false},
    {"duas raizes", "<d><i Id=\"A\"/></d><e/>", false},
    {"texto depois da raiz", "<d><i Id=\"A\"/></d>x", false},
    {"fim de CDATA no texto", "<d><i Id=\"A\">]]></i></d>", false},
    {"atributo repetido", "<d><i Id=\"A\" v=\"1\" v=\"2\"/></d>", false},
    {"atributos sem espaco", "<d><i Id=\"A\"v=\"1\"/></d>", false},
    {"declaracao fora do inicio", " <?xml version=\"1.0\"?><d><i Id=\"A\"/></d>", false},
};

} // namespace

// Two checks for each case. The fast reader must decline the text, and libxml2's own verdict must
// match `bemFormado`, so a case marked readable cannot slip through if the reference would also
// reject it.
TEST(CanonicoTexto, RecusaOQueNaoTrataExatamente) {
    for (const TCasoRecusado& caso : GRecusados) {
        SCOPED_TRACE(caso.nome);
        const QByteArray texto(caso.texto);
        EXPECT_FALSE(CanonicoRapido(texto).has_value());
        bool lido = true;
        try {
            // Only whether `Ler` throws is recorded. The id is not looked up, so "id repetido"
            // counts as well-formed here.
            TDocumentoXml::Ler(texto);
        } catch (const EVeloraErro&) {
            lido = false;
        }
        EXPECT_EQ(lido, caso.bemFormado);
    }
}

// Documents damaged at random (a byte replaced, put in or taken out, from the characters that matter to
// the syntax): whatever the reader still takes, libxml2 reads too and canonicalises the same way.
TEST(CanonicoTexto, TextoDanificadoNuncaDivergeDaLibxml2) {
    // The two bases are used in turn through `n % 2`. Between them they mix namespaces, both quote
    // styles, entity and character references, raw non-ASCII bytes, and CR, LF and tab whitespace.
    const QByteArray bases[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r xmlns=\"urn:r\"><i Id=\"A\" b=\"x&amp;y\" c='q\"'>"
        "t&lt;u&#233;\xC3\xA7<e/><f xmlns=\"urn:f\">]&gt;</f></i><s/></r>",
        "<r><i c=\"1\" Id=\"A\">\r\n<a>&#x41;&apos;</a>\t<b x=\"&#9;\"/></i></r>",
    };
    // `sizeof alfabeto - 1` leaves out the terminating NUL, so a NUL byte is never chosen.
    const char alfabeto[] = "<>/=\"'&#;x!?:[]- \t\r\nAIdrei0\xC3\xA7\x80";
    // A fixed seed makes every run damage the documents in the same way, so any failure
    // reproduces.
    std::mt19937 gerador(20260);
    int aceitos = 0;
    for (int n = 0; n < 20000; ++n) {
        QByteArray texto = bases[n % 2];
        // Each document gets one or two edits. Each position is drawn over the current size, which
        // changes as bytes are put in or taken out.
        for (int k = 1 + int(gerador() % 2); k > 0; --k) {
            const qsizetype i = qsizetype(gerador() % std::uint32_t(texto.size()));
            const char c = alfabeto[gerador() % (sizeof alfabeto - 1)];
            // The three branches are equally likely: replace the byte at `i`, insert `c` before
            // it, or delete it.
            switch (gerador() % 3) {
            case 0: texto[i] = c; break;
            case 1: texto.insert(i, c); break;
            default: texto.remove(i, 1); break;
            }
        }
        const std::optional<QByteArray> rapido = CanonicoRapido(texto);
        // Texts the fast reader declines are skipped. The claim is one-way: whatever it accepts,
        // libxml2 must also accept and canonicalise identically.
        if (!rapido) continue;
        ++aceitos;
        const std::optional<QByteArray> esperado = CanonicoLibxml2(texto);
        // `ASSERT` stops at the first divergence, and the damaged text is printed so it can be
        // replayed.
        ASSERT_TRUE(esperado.has_value()) << texto.toStdString();
        ASSERT_EQ(*rapido, *esperado) << texto.toStdString();
    }
    // Most damage breaks the text; enough must survive for the comparison to mean something.
    EXPECT_GT(aceitos, 2000);
}
