#include "platform/xml/DocumentoXml.h"
#include "platform/xml/SchemaXml.h"

#include "platform/core/Excecoes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Erro(const QByteArray& texto) {
    try {
        TDocumentoXml::Ler(texto);
    } catch (const EVeloraErro& e) {
        return e.Mensagem();
    }
    return {};
}

} // namespace

// Any DOCTYPE is refused before its declarations are read: internal entities, external entities, a
// billion laughs.
TEST(DocumentoXml, RecusaDoctype) {
    const QByteArray casos[] = {
        "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
        "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a/>",
        "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
        "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]><l>&b;</l>",
    };
    for (const QByteArray& c : casos)
        EXPECT_EQ(Erro(c), QStringLiteral("XML com DOCTYPE não é aceito")) << c.constData();
    EXPECT_TRUE(Erro("<a><b></a>").startsWith(QStringLiteral("XML inválido: Linha 1:")))
        << Erro("<a><b></a>").toStdString();
    EXPECT_EQ(Erro("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><a>ç</a>"), QString());
}

// The canonical form of an element keeps the namespace declared on its ancestor and leaves out the
// excluded subtree.
TEST(DocumentoXml, CanonicoDoElementoNoDocumento) {
    const TDocumentoXml doc = TDocumentoXml::Ler("<r xmlns=\"urn:a\" xmlns:p=\"urn:p\"><e Id=\"1\" b='2' "
                                                 "a=\"1\"><f/><!-- c --><p:g>&amp;</p:g><x><y/></x></e></r>");
    auto* e = doc.Elemento(QStringLiteral("e"));
    EXPECT_EQ(doc.Canonico(e),
              QByteArray("<e xmlns=\"urn:a\" xmlns:p=\"urn:p\" Id=\"1\" a=\"1\" b=\"2\"><f></f>"
                         "<p:g>&amp;</p:g><x><y></y></x></e>"));
    EXPECT_EQ(
        doc.Canonico(e, doc.Elemento(QStringLiteral("x"))),
        QByteArray(
            "<e xmlns=\"urn:a\" xmlns:p=\"urn:p\" Id=\"1\" a=\"1\" b=\"2\"><f></f><p:g>&amp;</p:g></e>"));
    EXPECT_EQ(doc.ElementosComAtributo(QStringLiteral("Id"), QStringLiteral("1")).size(), 1);
    EXPECT_EQ(doc.Elementos(QStringLiteral("y"), QStringLiteral("urn:a")).size(), 1);
    EXPECT_EQ(doc.Elementos(QStringLiteral("g"), QStringLiteral("urn:a")).size(), 0);
}

TEST(SchemaXml, ValidaEListaAsFalhas) {
    QTemporaryDir pasta;
    const QString xsd = pasta.filePath(QStringLiteral("t.xsd"));
    QFile f(xsd);
    f.open(QIODevice::WriteOnly);
    f.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:t\" "
            "elementFormDefault=\"qualified\"><xs:element name=\"n\"><xs:simpleType><xs:restriction "
            "base=\"xs:string\">"
            "<xs:pattern value=\"[0-9]{2}\"/></xs:restriction></xs:simpleType></xs:element></xs:schema>");
    f.close();
    EXPECT_TRUE(SchemaXml::Validar(TDocumentoXml::Ler("<n xmlns=\"urn:t\">12</n>"), xsd).isEmpty());
    const QStringList erros = SchemaXml::Validar(TDocumentoXml::Ler("<n xmlns=\"urn:t\">123</n>"), xsd);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.first().startsWith(QStringLiteral("Linha 1:")));
    EXPECT_THROW(SchemaXml::Validar(TDocumentoXml::Ler("<n/>"), pasta.filePath(QStringLiteral("nada.xsd"))),
                 EVeloraErro);
}

// A declaration's encoding is honoured for bytes from a file, and ignored for text already re-encoded.
TEST(DocumentoXml, CodificacaoDaDeclaracao) {
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>a\xE7\xE3o</a>";
    EXPECT_EQ(TDocumentoXml::Texto(TDocumentoXml::Ler(latin1).Raiz()), QStringLiteral("ação"));
    const QByteArray utf8 =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>ação</a>").toUtf8();
    EXPECT_EQ(TDocumentoXml::Texto(TDocumentoXml::Ler(utf8, true).Raiz()), QStringLiteral("ação"));
}

// A document that declares UTF-8, by its declaration or its byte-order mark, must be UTF-8: one bad
// byte is an error that says where, never a silent switch to another code page for the whole text. A
// text that declares nothing and is not UTF-8 is Windows-1252, as Windows programs wrote it.
TEST(DocumentoXml, DecodificaPelaCodificacaoDeclarada) {
    const struct {
        const char* caso;
        QByteArray bytes;
        const char* texto; // null: refused
        const char* mensagem;
    } casos[] = {
        {"UTF-8 declarado",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>M\xC3\xA9"
         "dicos</a>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Médicos</a>", nullptr},
        {"UTF-8 declarado com byte inválido",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>\n  M\xE9"
         "dicos</a>",
         nullptr, "byte inválido (0xE9) na posição 47 (linha 3, coluna 4)"},
        {"marca UTF-8 com byte inválido",
         "\xEF\xBB\xBF<a>M\xE9"
         "dicos</a>",
         nullptr, "marca de ordem"},
        {"sem declaração, Windows-1252",
         "<a>M\xE9"
         "dicos \x80</a>",
         "<a>Médicos €</a>", nullptr},
        {"declaração sem codificação, Windows-1252",
         "<?xml version=\"1.0\"?><a>M\xE9"
         "dicos</a>",
         "<?xml version=\"1.0\"?><a>Médicos</a>", nullptr},
        {"ISO-8859-1 declarado",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>M\xE9"
         "dicos</a>",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Médicos</a>", nullptr},
        {"UTF-8 sem declaração",
         "<a>M\xC3\xA9"
         "dicos</a>",
         "<a>Médicos</a>", nullptr},
        {"sobrelongo não é UTF-8", "<?xml version='1.0' encoding='UTF-8'?><a>\xC0\xAF</a>", nullptr,
         "posição 42"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.texto) {
            EXPECT_EQ(DecodificarXml(c.bytes), QString::fromUtf8(c.texto));
            continue;
        }
        try {
            DecodificarXml(c.bytes);
            ADD_FAILURE() << "aceito";
        } catch (const EVeloraErro& e) {
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.mensagem))) << e.Mensagem().toStdString();
        }
    }
}

// libxml2's canonicalisation messages are collected into the error like the parser's, and nothing is
// printed on standard error.
TEST(DocumentoXml, ErroDeCanonicalizacaoNaMensagem) {
    const TDocumentoXml doc = TDocumentoXml::Ler("<a xmlns=\"relativo\"><b/></a>");
    testing::internal::CaptureStderr();
    QString mensagem;
    try {
        doc.Canonico(doc.Raiz());
    } catch (const EVeloraErro& e) {
        mensagem = e.Mensagem();
    }
    const std::string saida = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(mensagem.startsWith("Falha ao canonicalizar o XML: ")) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains("Relative namespace")) << mensagem.toStdString();
    EXPECT_EQ(saida, "");
}

// An element's canonical form taken apart from its large document is the form taken in it, whatever it
// inherits: namespaces declared above it (used or not, a default one undeclared), xml: attributes of its
// ancestors, comments kept or not; on a tree only read, as received files are parsed, and on a full one.
TEST(DocumentoXml, CanonicoIsoladoIgualAoNoDocumento) {
    const struct {
        const char* caso;
        QByteArray texto;
    } casos[] = {
        {"namespaces e atributos xml acima",
         "<r xmlns=\"urn:a\" xmlns:p=\"urn:p\" xmlns:u=\"urn:sem-uso\" xml:lang=\"pt\"><o/><s "
         "xmlns=\"urn:d\" "
         "xml:space=\"preserve\" xml:base=\"http://b/\"><alvo a=\"1\" p:b=\"2\"><!-- c --><x>t</x><p:y/>"
         "</alvo></s><o/></r>"},
        {"padrão desfeito acima",
         "<r xmlns=\"urn:a\"><s xmlns=\"\"><alvo><x xmlns=\"urn:a\"/></alvo></s></r>"},
        {"prefixos", "<p:r xmlns:p=\"urn:p\"><p:s><p:alvo xmlns:q=\"urn:q\"><q:x q:at=\"1\" p:at=\"2\"/>"
                     "</p:alvo></p:s></p:r>"},
        {"na raiz", "<alvo xmlns=\"urn:a\"><!--c--><x>a&amp;b&#13;</x></alvo>"},
        {"assinatura de NF-e",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" versao=\"4.00\"><NFe xmlns=\"http://"
         "www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\"><a>1</a></infNFe><Signature xmlns=\"http://"
         "www.w3.org/2000/09/xmldsig#\">\n  <alvo>\n <CanonicalizationMethod Algorithm=\"x\"/>"
         "<Reference URI=\"#NFe1\"><DigestValue>AAA=</DigestValue></Reference></alvo><SignatureValue>B"
         "</SignatureValue></Signature></NFe></nfeProc>"},
        {"textos e atributos a escapar", "<r><alvo a=\"&#13;&#9;x&lt;&quot;\">a&amp;b&#13;&gt;<![CDATA[<c>]]>"
                                         "</alvo></r>"},
    };
    for (const auto& c : casos)
        for (const bool somenteLeitura : {true, false})
            for (const bool comentarios : {false, true}) {
                SCOPED_TRACE(std::string(c.caso) + (somenteLeitura ? " (só leitura)" : "") +
                             (comentarios ? " com comentários" : ""));
                const TDocumentoXml doc = TDocumentoXml::Ler(c.texto, true, somenteLeitura);
                _xmlNode* alvo = doc.Elemento(QStringLiteral("alvo"));
                ASSERT_NE(alvo, nullptr);
                const QByteArray noDocumento = doc.Canonico(alvo, nullptr, comentarios);
                EXPECT_FALSE(noDocumento.isEmpty());
                EXPECT_EQ(doc.CanonicoIsolado(alvo, comentarios), noDocumento);
            }
}

// The canonical form handed over in pieces is the whole form; an error raised while taking a piece stops
// it and reaches the caller.
TEST(DocumentoXml, CanonicoEmPedacos) {
    QByteArray grande = "<r xmlns=\"urn:a\"><e>";
    for (int i = 0; i < 5000; ++i)
        grande += "<i n=\"" + QByteArray::number(i) + "\">texto &amp; mais</i>";
    grande += "</e></r>";
    const TDocumentoXml doc = TDocumentoXml::Ler(grande);
    _xmlNode* e = doc.Elemento(QStringLiteral("e"));
    QByteArray juntos;
    int pedacos = 0;
    doc.Canonico(e, nullptr, false, [&](QByteArrayView parte) {
        juntos += parte;
        ++pedacos;
    });
    EXPECT_GT(pedacos, 1);
    // The form written out: the element takes the default namespace it inherits, the escape stays.
    QByteArray esperado = "<e xmlns=\"urn:a\">";
    for (int i = 0; i < 5000; ++i)
        esperado += "<i n=\"" + QByteArray::number(i) + "\">texto &amp; mais</i>";
    esperado += "</e>";
    EXPECT_EQ(juntos, esperado);
    EXPECT_THROW(
        doc.Canonico(e, nullptr, false, [](QByteArrayView) { throw EVeloraErro(QStringLiteral("parou")); }),
        EVeloraErro);
}

// An element looked up and not found is no element: its form is an error, never the form of something else.
TEST(DocumentoXml, CanonicoDeElementoAusenteLevantaErro) {
    const TDocumentoXml doc = TDocumentoXml::Ler("<r><e>x</e></r>");
    _xmlNode* ausente = doc.Elemento(QStringLiteral("f"));
    ASSERT_EQ(ausente, nullptr);
    EXPECT_THROW(doc.Canonico(ausente), EVeloraErro);
    EXPECT_THROW(doc.CanonicoIsolado(ausente), EVeloraErro);
    EXPECT_THROW(doc.Canonico(ausente, nullptr, false, [](QByteArrayView) {}), EVeloraErro);
}
