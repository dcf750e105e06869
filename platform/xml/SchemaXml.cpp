/*
 * Validates parsed documents against XSD files, compiling each schema once into a process-wide
 * cache keyed by absolute path. A cached schema is reused while the file's modification time and
 * size are unchanged. Otherwise it is parsed again, its includes loaded under the same no-network
 * rule as documents, and it replaces the cache entry. Validar gathers libxml2's messages and
 * returns them, empty when the document conforms.
 */
#include "platform/xml/SchemaXml.h"

#include "platform/core/Excecoes.h"
#include "platform/xml/DocumentoXml.h"

#include <libxml/xmlschemas.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <memory>
#include <mutex>

namespace {

struct TSchemaCompilado {
    std::shared_ptr<xmlSchema> schema;
    QDateTime alterado;
    qint64 tamanho = 0;
};

// GMutex guards GSchemas and is held for the whole compile, so concurrent first calls for one file
// parse it once.
std::mutex GMutex;
std::map<QString, TSchemaCompilado> GSchemas;

std::shared_ptr<xmlSchema> Compilar(const QString& arquivo) {
    const QFileInfo info(arquivo);
    const QString chave = info.absoluteFilePath();
    std::lock_guard trava(GMutex);
    auto it = GSchemas.find(chave);
    if (it != GSchemas.end() && it->second.alterado == info.lastModified() &&
        it->second.tamanho == info.size())
        return it->second.schema;
    // Reading any document once installs the no-network loader that schema includes go through.
    (void)TDocumentoXml::Ler("<a/>");
    TErrosXml erros;
    std::unique_ptr<xmlSchemaParserCtxt, void (*)(xmlSchemaParserCtxtPtr)> parser(
        xmlSchemaNewParserCtxt(QFile::encodeName(chave).constData()), xmlSchemaFreeParserCtxt);
    xmlSchemaSetParserStructuredErrors(parser.get(), &TErrosXml::Registrar, &erros);
    // Shared ownership lets a validation in progress keep its schema even after a newer compile
    // replaces the entry.
    std::shared_ptr<xmlSchema> schema(parser ? xmlSchemaParse(parser.get()) : nullptr, xmlSchemaFree);
    if (!schema)
        throw EVeloraErro(
            QStringLiteral("Schema inválido: ") + arquivo +
            (erros.Mensagens().isEmpty() ? QString() : QStringLiteral("\r\n") + erros.Mensagens().first()));
    GSchemas[chave] = {schema, info.lastModified(), info.size()};
    return schema;
}

} // namespace

QStringList SchemaXml::Validar(const TDocumentoXml& documento, const QString& arquivoSchema) {
    const std::shared_ptr<xmlSchema> schema = Compilar(arquivoSchema);
    TErrosXml erros;
    std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> contexto(
        xmlSchemaNewValidCtxt(schema.get()), xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidStructuredErrors(contexto.get(), &TErrosXml::Registrar, &erros);
    const int r = xmlSchemaValidateDoc(contexto.get(), documento.Doc());
    QStringList mensagens = erros.Mensagens();
    // A failure with no collected message still gets one, so the list is empty only when
    // validation returned 0.
    if (r != 0 && mensagens.isEmpty()) mensagens.append(QStringLiteral("XML não confere com o schema"));
    return mensagens;
}
