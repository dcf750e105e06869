#include "platform/xml/DocumentoXml.h"

#include "platform/core/Excecoes.h"

#include <libxml/c14n.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include <QStringList>

namespace {

const xmlChar* X(const QByteArray& b) {
    return reinterpret_cast<const xmlChar*>(b.constData());
}
QString Q(const xmlChar* s) {
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

// Set before the first parse: external resources (schema includes) come only from local files.
void ProibirRede() {
    static const bool feito = [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
        return true;
    }();
    (void)feito;
}

// A DOCTYPE stops the parser before any declaration in it is read.
void RecusarDtd(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto* contexto = static_cast<xmlParserCtxtPtr>(ctx);
    contexto->_private = reinterpret_cast<void*>(1);
    xmlStopParser(contexto);
}

struct TVisibilidade {
    xmlNodePtr raiz;
    xmlNodePtr excluido;
};

bool Dentro(xmlNodePtr no, xmlNodePtr ancestral) {
    for (; no; no = no->parent)
        if (no == ancestral) return true;
    return false;
}

int Visivel(void* dados, xmlNodePtr no, xmlNodePtr pai) {
    const auto* v = static_cast<const TVisibilidade*>(dados);
    // Namespace nodes are not tree nodes: their element is the parent handed in.
    xmlNodePtr alvo = (no == nullptr || no->type == XML_NAMESPACE_DECL) ? pai : no;
    if (!Dentro(alvo, v->raiz)) return 0;
    if (v->excluido && Dentro(alvo, v->excluido)) return 0;
    return 1;
}

// Visits the elements of the subtree in document order, without recursion (nesting depth comes from
// outside input), until the visitor answers false.
template <typename F> void Percorrer(xmlNodePtr inicio, F visitar) {
    for (xmlNodePtr no = inicio; no;) {
        if (no->type == XML_ELEMENT_NODE) {
            if (!visitar(no)) return;
            if (no->children) {
                no = no->children;
                continue;
            }
        }
        while (no && no != inicio && !no->next)
            no = no->parent;
        if (!no || no == inicio) return;
        no = no->next;
    }
}

} // namespace

void TDocumentoXml::TLiberar::operator()(_xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

TErrosXml::TErrosXml() : FContextoAnterior(xmlStructuredErrorContext), FFuncaoAnterior(xmlStructuredError) {
    xmlSetStructuredErrorFunc(this, &TErrosXml::Registrar);
}
TErrosXml::~TErrosXml() {
    xmlSetStructuredErrorFunc(FContextoAnterior, FFuncaoAnterior);
}

void TErrosXml::Registrar(void* erros, _xmlError* erro) {
    if (!erros || !erro || erro->level < XML_ERR_ERROR) return;
    const QString texto = QString::fromUtf8(erro->message ? erro->message : "").trimmed();
    auto* lista = static_cast<TErrosXml*>(erros);
    lista->FMensagens.append(erro->line > 0 ? QStringLiteral("Linha %1: %2").arg(erro->line).arg(texto)
                                            : texto);
}

TDocumentoXml TDocumentoXml::Ler(const QByteArray& texto, bool jaEmUtf8) {
    ProibirRede();
    if (texto.isEmpty()) throw EVeloraErro(QStringLiteral("XML vazio"));
    TErrosXml erros;
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> contexto(
        xmlCreateMemoryParserCtxt(texto.constData(), int(texto.size())), xmlFreeParserCtxt);
    if (!contexto) throw EVeloraErro(QStringLiteral("XML inválido"));
    contexto->sax->internalSubset = RecusarDtd;
    contexto->_private = nullptr;
    xmlCtxtUseOptions(contexto.get(), XML_PARSE_NONET | (jaEmUtf8 ? XML_PARSE_IGNORE_ENC : 0));
    if (jaEmUtf8) xmlSwitchEncoding(contexto.get(), XML_CHAR_ENCODING_UTF8);
    xmlParseDocument(contexto.get());
    TDocumentoXml resultado;
    resultado.FDoc.reset(contexto->myDoc);
    contexto->myDoc = nullptr;
    if (contexto->_private) throw EVeloraErro(QStringLiteral("XML com DOCTYPE não é aceito"));
    if (!contexto->wellFormed || !resultado.FDoc || !xmlDocGetRootElement(resultado.FDoc.get())) {
        const QString motivo =
            erros.Mensagens().isEmpty() ? QString() : QStringLiteral(": ") + erros.Mensagens().first();
        throw EVeloraErro(QStringLiteral("XML inválido") + motivo);
    }
    return resultado;
}

_xmlNode* TDocumentoXml::Raiz() const {
    return xmlDocGetRootElement(FDoc.get());
}

_xmlNode* TDocumentoXml::Elemento(const QString& nome, const QString& ns, _xmlNode* dentroDe) const {
    const QList<_xmlNode*> achados = Buscar(nome, ns, dentroDe, true);
    return achados.isEmpty() ? nullptr : achados.first();
}

QList<_xmlNode*> TDocumentoXml::Elementos(const QString& nome, const QString& ns, _xmlNode* dentroDe) const {
    return Buscar(nome, ns, dentroDe, false);
}

QList<_xmlNode*> TDocumentoXml::Buscar(const QString& nome, const QString& ns, _xmlNode* dentroDe,
                                       bool primeiro) const {
    QList<_xmlNode*> achados;
    const QByteArray n = nome.toUtf8(), u = ns.toUtf8();
    Percorrer(dentroDe ? dentroDe : Raiz(), [&](xmlNodePtr no) {
        if (xmlStrEqual(no->name, X(n)) && (ns.isEmpty() || (no->ns && xmlStrEqual(no->ns->href, X(u))))) {
            achados.append(no);
            return !primeiro;
        }
        return true;
    });
    return achados;
}

QList<_xmlNode*> TDocumentoXml::ElementosComAtributo(const QString& atributo, const QString& valor) const {
    QList<_xmlNode*> achados;
    const QByteArray a = atributo.toUtf8(), v = valor.toUtf8();
    Percorrer(Raiz(), [&](xmlNodePtr no) {
        for (xmlAttrPtr attr = no->properties; attr; attr = attr->next) {
            if (!xmlStrEqual(attr->name, X(a))) continue;
            xmlChar* conteudo = xmlNodeListGetString(no->doc, attr->children, 1);
            if (xmlStrEqual(conteudo, X(v))) achados.append(no);
            xmlFree(conteudo);
        }
        return true;
    });
    return achados;
}

QByteArray TDocumentoXml::Canonico(_xmlNode* no, _xmlNode* excluido, bool comComentarios) const {
    TVisibilidade visibilidade{no, excluido};
    xmlOutputBufferPtr saida = xmlAllocOutputBuffer(nullptr);
    const int r = xmlC14NExecute(FDoc.get(), Visivel, &visibilidade, XML_C14N_1_0, nullptr,
                                 comComentarios ? 1 : 0, saida);
    QByteArray resultado;
    if (r >= 0)
        resultado = QByteArray(reinterpret_cast<const char*>(xmlOutputBufferGetContent(saida)),
                               int(xmlOutputBufferGetSize(saida)));
    xmlOutputBufferClose(saida);
    if (r < 0) throw EVeloraErro(QStringLiteral("Falha ao canonicalizar o XML"));
    return resultado;
}

QString TDocumentoXml::Atributo(_xmlNode* no, const QString& nome) {
    if (!no) return {};
    xmlChar* valor = xmlGetNoNsProp(no, X(nome.toUtf8()));
    const QString r = Q(valor);
    xmlFree(valor);
    return r;
}

QString TDocumentoXml::Texto(_xmlNode* no) {
    if (!no) return {};
    xmlChar* valor = xmlNodeGetContent(no);
    const QString r = Q(valor);
    xmlFree(valor);
    return r;
}

QString TDocumentoXml::Nome(_xmlNode* no) {
    return no ? Q(no->name) : QString();
}
