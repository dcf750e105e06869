#pragma once

#include <QString>
#include <QStringList>

class TDocumentoXml;

// Validation against an XSD file. A schema is compiled once per file (and again when the file changes);
// the compiled schemas are shared by every thread, each validation has its own context. Schemas load
// their includes from local files only.
namespace SchemaXml {

// The schema's complaints, one line each ("Linha N: message"); empty when the document is valid.
// A schema that cannot be read raises EVeloraErro.
QStringList Validar(const TDocumentoXml& documento, const QString& arquivoSchema);

} // namespace SchemaXml
