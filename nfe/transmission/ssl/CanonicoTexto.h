#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Inclusive C14N 1.0 (without comments) of one element, read in one pass straight from the document's
// UTF-8 text: the signer's way round a libxml2 tree, whose parse and canonicalisation cost several RSA
// signatures on an NF-e. It answers only for a well-formed text of the plain shape this system writes
// and handles it exactly: no byte-order mark, DOCTYPE, comment, processing instruction or CDATA; only
// default namespace declarations with absolute names (no prefixes, no xml: attributes, no xmlns="");
// only the five predefined entities and character references; ASCII names. Anything else gets no
// answer, and the caller goes through libxml2, which accepts or refuses it.
namespace CanonicoTexto {

struct TPedido {
    // The element: the one whose attribute `atributo` holds `valor` or, with no attribute given, the one
    // named `nome`. Exactly one element may match.
    QByteArrayView nome;
    QByteArrayView atributo;
    QByteArrayView valor;
    // When set (an enveloped signature just put in): the element whose start tag begins at this offset
    // must be the last child of the last element named `pai` and lie outside the element canonicalised.
    qsizetype filho = -1;
    QByteArrayView pai;
};

std::optional<QByteArray> Elemento(QByteArrayView texto, const TPedido& pedido);

} // namespace CanonicoTexto
