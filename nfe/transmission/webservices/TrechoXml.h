#pragma once

#include <QString>

// Cutting elements out of a message's text as it was sent or received, where the exact text (and so the
// signature over it) must stay as it is.
namespace TrechoXml {

// The n-th element of that name (1 for the first), tags included; empty when there is none. The element
// must not hold another element of its own name.
QString Elemento(const QString& texto, const QString& nome, int n = 1);
// The content of the first element of that name, between its tags; empty when there is none.
QString Conteudo(const QString& texto, const QString& nome);
// The folder with a trailing separator.
QString ComBarra(const QString& pasta);

} // namespace TrechoXml
