#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct _xmlDoc;
struct _xmlNode;

// An XML document read from outside: no DTD (a DOCTYPE is refused), no entity expansion, no network.
// Parsing failures raise EVeloraErro with libxml2's first message and its line.
class TDocumentoXml {
public:
    // With jaEmUtf8 the bytes are taken as UTF-8 whatever the declaration says (a text that was already
    // decoded and encoded again). A tree that is only read (somenteLeitura) keeps its short texts inside
    // their nodes, which spares an allocation for most fields; such a tree must never be changed.
    static TDocumentoXml Ler(const QByteArray& texto, bool jaEmUtf8 = false, bool somenteLeitura = false);
    // Refuses, before any parsing, a text far larger than any fiscal document or with an element
    // carrying more attributes than any schema has: libxml2's time on those grows with the square of
    // the attributes of one element. Raises EVeloraErro with the reason; Ler calls it first.
    static void ConferirLimites(const QByteArray& texto);
    static void ConferirTamanho(qint64 bytes);
    static constexpr qint64 TamanhoMaximo = 50LL * 1024 * 1024;
    static constexpr int AtributosMaximos = 500;
    // A tree parsed before, shared with whoever holds it: a document read once serves every reader of it.
    explicit TDocumentoXml(std::shared_ptr<_xmlDoc> arvore) : FDoc(std::move(arvore)) {}
    // The parsed tree, freed when its last holder lets it go.
    const std::shared_ptr<_xmlDoc>& Arvore() const { return FDoc; }

    _xmlDoc* Doc() const { return FDoc.get(); }
    _xmlNode* Raiz() const;

    // The first element (in document order, below `dentroDe` or the root) with this local name and, when
    // given, this namespace; null when absent.
    _xmlNode* Elemento(const QString& nome, const QString& ns = {}, _xmlNode* dentroDe = nullptr) const;
    // Every such element, in document order.
    QList<_xmlNode*> Elementos(const QString& nome, const QString& ns = {},
                               _xmlNode* dentroDe = nullptr) const;
    // Every element whose attribute `atributo` has the value; the signature checks use it to refuse a
    // repeated id.
    QList<_xmlNode*> ElementosComAtributo(const QString& atributo, const QString& valor) const;

    // Canonical form (C14N 1.0, inclusive, without comments) of the element's subtree in its document, so
    // that namespaces inherited from its ancestors are kept; `excluido` (an enveloped signature) is left
    // out. A failure raises EVeloraErro with libxml2's messages, which never reach standard error; so does
    // a null element (Canonico and CanonicoIsolado alike).
    QByteArray Canonico(_xmlNode* no, _xmlNode* excluido = nullptr, bool comComentarios = false) const;
    // The same form handed to `saida` piece by piece as it is made, never whole in memory: a large
    // document's digest needs no copy of it. An error `saida` raises stops the form and is raised again.
    void Canonico(_xmlNode* no, _xmlNode* excluido, bool comComentarios,
                  const std::function<void(QByteArrayView)>& saida) const;
    // Canonico of a small element of a large document (a signature's SignedInfo). libxml2 walks the whole
    // document for any element of it; this copies the element, under bare copies of its ancestors (their
    // attributes and namespace declarations, which the form inherits, without their other children), into a
    // document of its own and takes the form there: the same form, at the element's cost.
    QByteArray CanonicoIsolado(_xmlNode* no, bool comComentarios = false) const;

    static QString Atributo(_xmlNode* no, const QString& nome);
    static QString Texto(_xmlNode* no);
    static QString Nome(_xmlNode* no);

private:
    TDocumentoXml() = default;
    QList<_xmlNode*> Buscar(const QString& nome, const QString& ns, _xmlNode* dentroDe, bool primeiro) const;
    std::shared_ptr<_xmlDoc> FDoc;
};

// The text of an XML file's bytes: by its byte-order mark; else by the encoding its declaration names
// when that is UTF-8; else UTF-8 when the bytes are valid UTF-8, and Windows-1252 when they are not
// (files written by Windows programs without a declaration). Bytes that break the encoding a document
// declares (mark or declaration) raise EVeloraErro naming their position: decoding them as another
// code page would change the text without a word.
QString DecodificarXml(const QByteArray& bytes);
// The encoding named by the XML declaration at the start of the bytes; empty when there is none.
QString CodificacaoDeclarada(const QByteArray& bytes);
// Whether the bytes are their text's own UTF-8 (no mark, valid UTF-8): DecodificarXml then gives
// QString::fromUtf8 of them, and a parser can take them as they are.
bool Utf8Proprio(QByteArrayView bytes);

// The libxml2 errors raised while an object of this type lives, collected instead of printed.
class TErrosXml {
public:
    TErrosXml();
    ~TErrosXml();
    TErrosXml(const TErrosXml&) = delete;
    TErrosXml& operator=(const TErrosXml&) = delete;
    const QStringList& Mensagens() const { return FMensagens; }
    static void Registrar(void* erros, struct _xmlError* erro);

private:
    QStringList FMensagens;
    void* FContextoAnterior;
    void (*FFuncaoAnterior)(void*, struct _xmlError*);
};
