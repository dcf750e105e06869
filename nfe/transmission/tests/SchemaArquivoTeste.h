#pragma once

#include "platform/xml/DocumentoXml.h"
#include "platform/xml/SchemaXml.h"
#include "testsupport/AutoridadeFiscalTeste.h"

#include <QFile>

// The schema's complaints about a file (empty when it is valid).
inline QStringList ErrosDeSchemaDoArquivo(const QString& arquivo, const QString& schema) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("arquivo ausente: ") + arquivo};
    return SchemaXml::Validar(TDocumentoXml::Ler(f.readAll()),
                              TAutoridadeFiscalTeste::PastaSchemas() + QLatin1Char('/') + schema);
}
