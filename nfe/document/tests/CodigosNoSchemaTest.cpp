// The texts the converters write for a handful of NF-e fields must be ones the layout schema allows.

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/EnumsNFe.h"

#include "testsupport/ImpressaoQt.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>

using namespace CodigosFiscais;

namespace {

// Lets unique_ptr free documents with xmlFreeDoc. A file that fails to read is stored as null,
// which Carregado reports.
struct TLiberaDoc {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using TDocumento = std::unique_ptr<xmlDoc, TLiberaDoc>;

// The enumerations an element of the layout allows, inline or through its named type in either file.
class TSchemaLeiaute {
public:
    explicit TSchemaLeiaute(const QString& pasta) {
        // The order matters: index 0 is the layout file, whose elements are searched, and index 1
        // holds the basic types. XML_PARSE_NONET stops libxml2 from fetching anything over the
        // network.
        for (const char* nome : {"leiauteNFe_v4.00.xsd", "tiposBasico_v4.00.xsd"})
            FDocumentos.emplace_back(
                xmlReadFile(QDir(pasta).filePath(QString::fromLatin1(nome)).toUtf8().constData(), nullptr,
                            XML_PARSE_NONET));
    }

    bool Carregado() const { return FDocumentos[0] && FDocumentos[1]; }

    // The element path is evaluated in the layout file only. The result combines the enumerations
    // written inside each matched element with those of its named simpleType, which is looked up
    // in both files.
    QSet<QString> Permitidos(const char* caminhoElemento) const {
        QSet<QString> valores;
        for (xmlNode* elemento : Nos(FDocumentos[0].get(), nullptr, caminhoElemento)) {
            for (xmlNode* v : Nos(FDocumentos[0].get(), elemento, ".//xs:enumeration/@value"))
                valores << Texto(v);
            // An element without a type attribute contributes only its inline values. A prefixed
            // type name does not equal any @name, so it adds nothing.
            xmlChar* tipo = xmlGetProp(elemento, BAD_CAST "type");
            if (!tipo) continue;
            const QByteArray caminhoTipo = "//xs:simpleType[@name='" +
                                           QByteArray(reinterpret_cast<const char*>(tipo)) +
                                           "']//xs:enumeration/@value";
            // xmlGetProp returned a copy owned here, which must be freed after the path is built.
            xmlFree(tipo);
            for (const TDocumento& doc : FDocumentos)
                for (xmlNode* v : Nos(doc.get(), nullptr, caminhoTipo.constData()))
                    valores << Texto(v);
        }
        return valores;
    }

private:
    static QString Texto(xmlNode* atributo) {
        xmlChar* conteudo = xmlNodeGetContent(atributo);
        const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(conteudo));
        xmlFree(conteudo);
        return texto;
    }

    static std::vector<xmlNode*> Nos(xmlDoc* doc, xmlNode* contexto, const char* caminho) {
        std::vector<xmlNode*> nos;
        xmlXPathContext* ctx = xmlXPathNewContext(doc);
        xmlXPathRegisterNs(ctx, BAD_CAST "xs", BAD_CAST "http://www.w3.org/2001/XMLSchema");
        // With a context node, a relative path such as ".//" searches only under that element.
        if (contexto) ctx->node = contexto;
        xmlXPathObject* resultado = xmlXPathEvalExpression(BAD_CAST caminho, ctx);
        if (resultado && resultado->nodesetval)
            for (int i = 0; i < resultado->nodesetval->nodeNr; ++i)
                nos.push_back(resultado->nodesetval->nodeTab[i]);
        // The returned nodes belong to the document, so they stay valid while the documents are
        // held.
        xmlXPathFreeObject(resultado);
        xmlXPathFreeContext(ctx);
        return nos;
    }

    std::vector<TDocumento> FDocumentos;
};

// E is deduced from the type of Linha::Valor, so the converter must take exactly that type.
template <typename Linha, std::size_t N, typename E = decltype(Linha::Valor)>
QSet<QString> Escritos(const Linha (&tabela)[N], QString (*toStr)(E)) {
    QSet<QString> textos;
    for (const Linha& l : tabela)
        textos << toStr(l.Valor);
    return textos;
}

} // namespace

TEST(CodigosNoSchema, TextosEscritosSaoPermitidosPeloLeiaute) {
    // The schema folder is fixed by the build.
    const QString pasta = QStringLiteral(VELORA_SCHEMAS_DIR);
    ASSERT_TRUE(QFileInfo::exists(pasta + QStringLiteral("/leiauteNFe_v4.00.xsd"))) << pasta.toStdString();
    const TSchemaLeiaute schema(pasta);
    ASSERT_TRUE(schema.Carregado());

    // Not CSTs of the 4.00 layout: the empty and simple-national markers, and 45, 80 and 81, codes of earlier
    // layouts and of other documents, which the schema validation refuses before an invoice is sent.
    const QSet<TdfCSTIcms> foraDoLeiaute{cstVazio, cstICMSSN, cst45, cst80, cst81};
    // Every row of the CST table is converted except the excluded values.
    QSet<QString> cstEscritos;
    for (const TItemCSTIcms& l : CSTIcms)
        if (!foraDoLeiaute.contains(l.Valor)) cstEscritos << CSTICMSToStr(l.Valor);

    const struct {
        const char* campo;
        const char* caminho;
        QSet<QString> escritos;
    } campos[] = {
        {"tpAmb", "//xs:element[@name='ide']/*/*/xs:element[@name='tpAmb']",
         Escritos(TipoAmbiente, TipoAmbienteToStr)},
        {"mod", "//xs:element[@name='ide']/*/*/xs:element[@name='mod']", Escritos(ModeloDF, ModeloDFToStr)},
        {"finNFe", "//xs:element[@name='ide']/*/*/xs:element[@name='finNFe']",
         Escritos(FinalidadeNFe, FinalidadeNFeToStr)},
        {"modFrete", "//xs:element[@name='transp']/*/*/xs:element[@name='modFrete']",
         Escritos(ModalidadeFrete, ModalidadeFreteToStr)},
        {"CST", "//xs:element[@name='ICMS']//xs:element[@name='CST']", cstEscritos},
        {"CRT", "//xs:element[@name='emit']//xs:element[@name='CRT']", Escritos(CRT, CRTToStr)},
    };
    for (const auto& c : campos) {
        SCOPED_TRACE(c.campo);
        const QSet<QString> permitidos = schema.Permitidos(c.caminho);
        // An empty set means the path matched nothing, and this ASSERT ends the whole test at the
        // first such field.
        ASSERT_FALSE(permitidos.isEmpty());
        for (const QString& texto : c.escritos)
            EXPECT_TRUE(permitidos.contains(texto)) << texto.toStdString();
    }
}
