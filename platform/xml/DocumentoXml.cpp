/*
 * Reads XML text from outside into a libxml2 tree and answers searches and canonical forms over
 * it. DecodificarXml picks the text's encoding from a byte-order mark, from the bytes themselves,
 * or from the declaration. Ler checks the size and attribute counts with ConferirLimites, installs
 * the no-network loader once, and parses with a DOCTYPE callback that stops the parser; the tree
 * is then held in a shared pointer. Searches walk the tree iteratively with Percorrer. Canonico
 * streams C14N 1.0 output through a visibility callback that keeps one subtree minus an excluded
 * one, and CanonicoIsolado first rebuilds the element under bare copies of its ancestors.
 * TErrosXml replaces libxml2's structured error handler while it lives, so messages end in
 * exceptions.
 */
#include "platform/xml/DocumentoXml.h"

#include "platform/core/Excecoes.h"
#include "platform/core/PaginaCodigo.h"

#include <libxml/c14n.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QUtf8StringView>

#include <array>
#include <cstring>
#include <exception>

namespace {

// The pointer is valid only while the array lives unchanged.
const xmlChar* X(const QByteArray& b) {
    return reinterpret_cast<const xmlChar*>(b.constData());
}
// A null libxml2 string gives an empty QString instead of being dereferenced.
QString Q(const xmlChar* s) {
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

// Set before the first parse: external resources (schema includes) come only from local files.
void ProibirRede() {
    // A function-local static runs its initializer once, even with concurrent first calls, so the
    // parser is initialized and the loader installed a single time per process.
    static const bool feito = [] {
        xmlInitParser();
        // The loader is global: every later external load in the process, schema includes and
        // imports among them, goes through it.
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
        return true;
    }();
    (void)feito;
}

// A DOCTYPE stops the parser before any declaration in it is read.
void RecusarDtd(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto* contexto = static_cast<xmlParserCtxtPtr>(ctx);
    // Ler clears _private before parsing and reads it afterwards, which tells a refused DOCTYPE
    // apart from a syntax error once the parse returns.
    contexto->_private = reinterpret_cast<void*>(1);
    xmlStopParser(contexto);
}

// What the canonicalizer may output: the subtree under raiz, less the subtree under excluido when
// excluido is not null.
struct TVisibilidade {
    xmlNodePtr raiz;
    xmlNodePtr excluido;
};

// True when `no` is `ancestral` itself or lies below it; the walk follows parent links, so its
// cost grows with depth.
bool Dentro(xmlNodePtr no, xmlNodePtr ancestral) {
    for (; no; no = no->parent)
        if (no == ancestral) return true;
    return false;
}

// Callback for xmlC14NExecute, where 1 keeps the node and 0 drops it. Attributes and texts are
// judged by their own parent chain, so an attribute of the excluded element is dropped with it.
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
        // Climbs while the node is the last of its siblings. Stopping at inicio keeps the walk
        // from leaving the subtree or going on to inicio's siblings. For A(B(C), D) it visits A,
        // B, C, D, then climbs from D back to A and ends.
        while (no && no != inicio && !no->next)
            no = no->parent;
        if (!no || no == inicio) return;
        no = no->next;
    }
}

// The characters that matter inside a start tag: quotes, "=" and its closing ">".
constexpr auto MarcaDeEtiqueta = [] {
    // Value-initialized, so every other entry is false; ConferirLimites skips ordinary bytes with
    // one indexed read.
    std::array<bool, 256> marcas{};
    marcas['"'] = marcas['\''] = marcas['='] = marcas['>'] = true;
    return marcas;
}();

// The length of the valid UTF-8 sequence at `i`, or 0 (overlong forms, surrogates and values past
// U+10FFFF are invalid, as in the standard).
qsizetype SequenciaUtf8(const QByteArray& b, qsizetype i) {
    // Reads past the end as 0, which no continuation range accepts, so a truncated sequence gives
    // 0.
    const auto byte = [&](qsizetype k) { return k < b.size() ? static_cast<unsigned char>(b[k]) : 0u; };
    const unsigned c = byte(i);
    const auto continuacao = [&](qsizetype k, unsigned min = 0x80, unsigned max = 0xBF) {
        const unsigned v = byte(k);
        return k < b.size() && v >= min && v <= max;
    };
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong two-byte forms, so the lead range begins at 0xC2.
    if (c >= 0xC2 && c <= 0xDF) return continuacao(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // After 0xE0 the second byte must be at least 0xA0, since lower values are overlong. After
        // 0xED it must be at most 0x9F, since higher values encode surrogates. So E0 9F 80 gives
        // 0, ED A0 80 gives 0 and E2 82 AC gives 3.
        const unsigned min = c == 0xE0 ? 0xA0 : 0x80, max = c == 0xED ? 0x9F : 0xBF;
        return continuacao(i + 1, min, max) && continuacao(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // After 0xF0 the second byte starts at 0x90, since lower values are overlong; after 0xF4
        // it ends at 0x8F, capping the value at U+10FFFF, so F4 90 80 80 gives 0.
        const unsigned min = c == 0xF0 ? 0x90 : 0x80, max = c == 0xF4 ? 0x8F : 0xBF;
        return continuacao(i + 1, min, max) && continuacao(i + 2) && continuacao(i + 3) ? 4 : 0;
    }
    // Continuation bytes 0x80–0xBF and the bytes 0xF5–0xFF never start a sequence.
    return 0;
}

// The 0-based offset of the first byte that is not valid UTF-8, in bytes known to hold one.
qsizetype PrimeiroByteInvalidoUtf8(const QByteArray& bytes) {
    // Steps one whole sequence at a time, so a byte is judged as a lead only where one is
    // expected; for 41 C3 28 it returns 1, since C3 is not followed by a byte in 80–BF.
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype n = SequenciaUtf8(bytes, i);
        if (n == 0) return i;
        i += n;
    }
    return bytes.size() - 1;
}

} // namespace

QString CodificacaoDeclarada(const QByteArray& bytes) {
    // Static, so the pattern compiles once. The declaration must open the text, after optional
    // white space. The bytes are read as Latin-1, so any byte converts and the ASCII pattern
    // matches whatever the rest holds.
    static const QRegularExpression declaracao(
        QStringLiteral("^\\s*<\\?xml[^>]*\\sencoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    // Without "?>" no declaration is complete, so the answer is empty.
    const qsizetype fim = bytes.indexOf("?>");
    if (fim < 0) return {};
    const QRegularExpressionMatch m = declaracao.match(QString::fromLatin1(bytes.left(fim + 2)));
    return m.hasMatch() ? m.captured(1) : QString();
}

bool Utf8Proprio(QByteArrayView bytes) {
    // Any encoding that encodingForData finds at the data's start, such as a UTF-8 byte-order
    // mark, rules the bytes out.
    return !QStringConverter::encodingForData(bytes) && QUtf8StringView(bytes).isValidUtf8();
}

QString DecodificarXml(const QByteArray& bytes) {
    // A byte-order mark wins over both the declaration and the bytes' own validity.
    if (const auto marca = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decodificador(*marca);
        QString texto = decodificador.decode(bytes);
        // Bytes invalid for the mark's encoding are refused rather than replaced, which would
        // change the document silently.
        if (decodificador.hasError())
            throw EVeloraErro(
                QStringLiteral("XML com bytes inválidos para a codificação da sua marca de ordem"));
        // Drops a U+FEFF left at the start, so the text begins with the declaration or the root
        // either way.
        if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
        return texto;
    }
    // Valid UTF-8 is taken as UTF-8 whatever the declaration names.
    if (QUtf8StringView(bytes).isValidUtf8()) return QString::fromUtf8(bytes);
    const qsizetype invalido = PrimeiroByteInvalidoUtf8(bytes);
    const QString declarada = CodificacaoDeclarada(bytes).toUpper();
    // Only a declared UTF-8 makes invalid bytes an error; any other declaration, or none, falls to
    // Windows-1252 below.
    if (declarada == QLatin1String("UTF-8") || declarada == QLatin1String("UTF8")) {
        const qsizetype inicioLinha = bytes.lastIndexOf('\n', invalido) + 1;
        throw EVeloraErro(QStringLiteral("XML declarado em UTF-8 com byte inválido (0x%1) na posição %2 "
                                         "(linha %3, coluna %4)")
                              .arg(QString::number(static_cast<unsigned char>(bytes[invalido]), 16).toUpper())
                              .arg(invalido + 1)
                              .arg(bytes.left(invalido).count('\n') + 1)
                              .arg(invalido - inicioLinha + 1));
    }
    // Neither marked, nor valid UTF-8, nor declared UTF-8: read as Windows-1252.
    return PaginaCodigo::DeWindows1252(bytes);
}

// Saves libxml2's current structured handler and its context, then puts this object in their
// place; objects nest when destroyed in reverse order of creation, as scoped locals are.
TErrosXml::TErrosXml() : FContextoAnterior(xmlStructuredErrorContext), FFuncaoAnterior(xmlStructuredError) {
    xmlSetStructuredErrorFunc(this, &TErrosXml::Registrar);
}
TErrosXml::~TErrosXml() {
    // Restores what the constructor found, so later errors go where they went before.
    xmlSetStructuredErrorFunc(FContextoAnterior, FFuncaoAnterior);
}

void TErrosXml::Registrar(void* erros, _xmlError* erro) {
    // Warnings are dropped; only error and fatal levels are kept.
    if (!erros || !erro || erro->level < XML_ERR_ERROR) return;
    // Surrounding white space, such as a trailing newline, is trimmed.
    const QString texto = QString::fromUtf8(erro->message ? erro->message : "").trimmed();
    auto* lista = static_cast<TErrosXml*>(erros);
    lista->FMensagens.append(erro->line > 0 ? QStringLiteral("Linha %1: %2").arg(erro->line).arg(texto)
                                            : texto);
}

void TDocumentoXml::ConferirTamanho(qint64 bytes) {
    // Exactly TamanhoMaximo bytes (52428800, reported as 50 MB) is accepted, and one byte more is
    // refused.
    if (bytes > TamanhoMaximo)
        throw EVeloraErro(QStringLiteral("XML recusado: o arquivo tem mais de %1 MB, muito mais que qualquer "
                                         "documento fiscal.")
                              .arg(TamanhoMaximo / (1024 * 1024)));
}

void TDocumentoXml::ConferirLimites(const QByteArray& texto) {
    ConferirTamanho(texto.size());
    // One pass over the bytes: inside a start tag every "=" outside quotes is one attribute.
    const char* p = texto.constData();
    const char* const fim = p + texto.size();
    while (p < fim) {
        // memchr jumps to the next "<"; when none is left, no start tag remains.
        p = static_cast<const char*>(std::memchr(p, '<', std::size_t(fim - p)));
        // A "<" as the last byte opens nothing.
        if (!p || ++p >= fim) return;
        // End tags, comments, CDATA, DOCTYPE and processing instructions carry no attributes; the
        // scan resumes after the "<".
        if (*p == '/' || *p == '!' || *p == '?') continue;
        // Counted per start tag: <a x="1" y='2'> counts 2, and an "=" inside quotes never counts
        // because quoted values are skipped whole.
        int atributos = 0;
        while (p < fim) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (!MarcaDeEtiqueta[c]) {
                ++p;
            } else if (c == '>') {
                // The outer loop resumes from this ">", looking for the next "<".
                break;
            } else if (c == '=') {
                // The 501st "=" in one tag raises.
                if (++atributos > AtributosMaximos)
                    throw EVeloraErro(QStringLiteral("XML recusado: um elemento traz mais de %1 atributos, o "
                                                     "que nenhum documento fiscal tem.")
                                          .arg(AtributosMaximos));
                ++p;
            } else {
                // A quoted value runs to the same quote, whatever it holds.
                const void* fecho = std::memchr(p + 1, c, std::size_t(fim - p - 1));
                // An unclosed quote leaves nothing more to count, so the scan stops and the text
                // passes on to the parser.
                if (!fecho) return;
                p = static_cast<const char*>(fecho) + 1;
            }
        }
    }
}

TDocumentoXml TDocumentoXml::Ler(const QByteArray& texto, bool jaEmUtf8, bool somenteLeitura) {
    // Installs the loader before the first parse.
    ProibirRede();
    // An empty text is refused by name rather than left to a parser message.
    if (texto.isEmpty()) throw EVeloraErro(QStringLiteral("XML vazio"));
    ConferirLimites(texto);
    TErrosXml erros;
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> contexto(
        xmlCreateMemoryParserCtxt(texto.constData(), int(texto.size())), xmlFreeParserCtxt);
    if (!contexto) throw EVeloraErro(QStringLiteral("XML inválido"));
    // A DOCTYPE calls RecusarDtd before its declarations are read, so no entity from it is ever
    // defined.
    contexto->sax->internalSubset = RecusarDtd;
    // Cleared after the context is made, so the flag reflects only this parse.
    contexto->_private = nullptr;
    // IGNORE_ENC makes the parser disregard the declared encoding. COMPACT stores short texts in
    // the nodes themselves.
    xmlCtxtUseOptions(contexto.get(), XML_PARSE_NONET | (jaEmUtf8 ? XML_PARSE_IGNORE_ENC : 0) |
                                          (somenteLeitura ? XML_PARSE_COMPACT : 0));
    // Sets UTF-8 decoding from the start, before the declaration is seen.
    if (jaEmUtf8) xmlSwitchEncoding(contexto.get(), XML_CHAR_ENCODING_UTF8);
    xmlParseDocument(contexto.get());
    TDocumentoXml resultado;
    // The tree is taken over before any throw, so the shared pointer frees it on every path,
    // including a partial tree left by a refused DOCTYPE.
    if (contexto->myDoc) resultado.FDoc.reset(contexto->myDoc, xmlFreeDoc);
    // Cleared so the context no longer refers to the tree that resultado now owns.
    contexto->myDoc = nullptr;
    // Checked first, so a stopped parse reports the DOCTYPE rather than the parser's own error.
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
    // Asking for the first match stops the walk there instead of collecting every match.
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
    // dentroDe itself is visited and may be returned: Elemento("NFe") with dentroDe at an NFe
    // element gives that element.
    Percorrer(dentroDe ? dentroDe : Raiz(), [&](xmlNodePtr no) {
        // Names compare by local name, so a prefix never matters. An empty ns accepts any
        // namespace or none; a given ns requires the element's namespace URI to equal it.
        if (xmlStrEqual(no->name, X(n)) && (ns.isEmpty() || (no->ns && xmlStrEqual(no->ns->href, X(u))))) {
            achados.append(no);
            // false ends the walk after the first match when only one is wanted.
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
        // Every attribute with this local name is checked, whatever its namespace, and an element
        // is added once for each matching attribute.
        for (xmlAttrPtr attr = no->properties; attr; attr = attr->next) {
            if (!xmlStrEqual(attr->name, X(a))) continue;
            // The value is built from the attribute's child nodes and must be freed with xmlFree.
            xmlChar* conteudo = xmlNodeListGetString(no->doc, attr->children, 1);
            if (xmlStrEqual(conteudo, X(v))) achados.append(no);
            xmlFree(conteudo);
        }
        return true;
    });
    return achados;
}

QByteArray TDocumentoXml::Canonico(_xmlNode* no, _xmlNode* excluido, bool comComentarios) const {
    QByteArray resultado;
    // Collects the streamed pieces into one array.
    Canonico(no, excluido, comComentarios, [&](QByteArrayView parte) { resultado.append(parte); });
    return resultado;
}

void TDocumentoXml::Canonico(_xmlNode* no, _xmlNode* excluido, bool comComentarios,
                             const std::function<void(QByteArrayView)>& saida) const {
    // libxml2 would take the form of nothing, or of every node, for a null element.
    if (!no) throw EVeloraErro(QStringLiteral("Falha ao canonicalizar o XML: elemento ausente"));
    // Carries the caller's sink into the C callback and holds any exception the sink throws until
    // xmlC14NExecute returns.
    struct TSaida {
        const std::function<void(QByteArrayView)>& Entregar;
        std::exception_ptr Erro;
    } destino{saida, nullptr};
    // libxml2 hands over its buffer each time it fills, and what is left at the end; an error must not
    // cross its C code.
    const auto escrever = [](void* contexto, const char* dados, int tamanho) {
        auto* d = static_cast<TSaida*>(contexto);
        try {
            d->Entregar(QByteArrayView(dados, tamanho));
            return tamanho;
        } catch (...) {
            d->Erro = std::current_exception();
            // A negative count reports a write error to libxml2.
            return -1;
        }
    };
    TErrosXml erros;
    TVisibilidade visibilidade{no, excluido};
    // Closing this buffer flushes what remains through escrever; the null close callback means
    // closing does nothing else.
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(escrever, nullptr, &destino, nullptr);
    // With no node set, libxml2 asks Visivel about every node of the whole document, whatever the
    // element's size. The prefix list matters only for exclusive C14N.
    const int r = xmlC14NExecute(FDoc.get(), Visivel, &visibilidade, XML_C14N_1_0, nullptr,
                                 comComentarios ? 1 : 0, buffer);
    // Closing flushes the last piece, which may itself store an exception in destino.Erro, so the
    // check comes after it.
    xmlOutputBufferClose(buffer);
    // The sink's own exception is raised ahead of the failure code it caused.
    if (destino.Erro) std::rethrow_exception(destino.Erro);
    if (r < 0)
        throw EVeloraErro(QStringLiteral("Falha ao canonicalizar o XML") +
                          (erros.Mensagens().isEmpty()
                               ? QString()
                               : QStringLiteral(": ") + erros.Mensagens().join(QStringLiteral("; "))));
}

QByteArray TDocumentoXml::CanonicoIsolado(_xmlNode* no, bool comComentarios) const {
    if (!no) throw EVeloraErro(QStringLiteral("Falha ao canonicalizar o XML: elemento ausente"));
    TDocumentoXml copia;
    copia.FDoc.reset(xmlNewDoc(BAD_CAST "1.0"), xmlFreeDoc);
    QList<xmlNodePtr> acima;
    // Prepending while climbing leaves acima ordered from the outermost ancestor down; the
    // document node ends the loop.
    for (xmlNodePtr a = no->parent; a && a->type == XML_ELEMENT_NODE; a = a->parent)
        acima.prepend(a);
    xmlNodePtr pai = nullptr;
    const auto pendurar = [&](xmlNodePtr original, int extensao) {
        xmlNodePtr c = copia.FDoc ? xmlDocCopyNode(original, copia.FDoc.get(), extensao) : nullptr;
        if (!c) throw EVeloraErro(QStringLiteral("Falha ao canonicalizar o XML: memória insuficiente"));
        // The first copy becomes the root and each later one a child of the copy before it: for
        // Envelope/Signature/SignedInfo the new document holds Envelope > Signature > SignedInfo
        // with nothing else.
        if (pai)
            xmlAddChild(pai, c);
        else
            xmlDocSetRootElement(copia.FDoc.get(), c);
        return c;
    };
    // 2: the attributes and namespace declarations only; 1: the whole subtree.
    for (xmlNodePtr a : acima)
        pai = pendurar(a, 2);
    // copia and its tree live until the canonical form has been taken and returned.
    return copia.Canonico(pendurar(no, 1), nullptr, comComentarios);
}

QString TDocumentoXml::Atributo(_xmlNode* no, const QString& nome) {
    if (!no) return {};
    // Reads only an attribute without a namespace; an absent one gives an empty string.
    xmlChar* valor = xmlGetNoNsProp(no, X(nome.toUtf8()));
    const QString r = Q(valor);
    xmlFree(valor);
    return r;
}

QString TDocumentoXml::Texto(_xmlNode* no) {
    if (!no) return {};
    // For an element this is the joined text of all its descendants, not only of its direct
    // children.
    xmlChar* valor = xmlNodeGetContent(no);
    const QString r = Q(valor);
    xmlFree(valor);
    return r;
}

QString TDocumentoXml::Nome(_xmlNode* no) {
    // The local name, without any prefix.
    return no ? Q(no->name) : QString();
}
