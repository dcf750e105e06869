#pragma once

#include "nfe/transmission/VzNFe.h"
#include "platform/xml/DocumentoXml.h"
#include "platform/xml/SchemaXml.h"
#include "testsupport/AutoridadeFiscalTeste.h"
#include "testsupport/PkiTeste.h"

#include <QFile>

// An engine configured as the issuing screens do, talking to the local authority over mutual TLS in
// homologation, as a company of RS, saving under `pasta`.
inline void ConfigurarEngineTeste(TVzNFe& nfe, const QString& pasta) {
    TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    TConfiguracoesNFe& c = nfe.Configuracoes();
    c.Geral().SetSSLLib(libOpenSSL);
    c.Certificados().SetArquivoPFX(TPkiTeste::Instancia().ArquivoEmpresaPFX());
    c.Certificados().SetSenha(TPkiTeste::Senha);
    nfe.SSL().ArquivoCA = TPkiTeste::Instancia().ArquivoCA();
    c.WebServices().SetUF(QStringLiteral("RS"));
    c.WebServices().Ambiente = taHomologacao;
    c.WebServices().Params = autoridade.TabelaServicos().split(QLatin1Char('\n'));
    // RS is its own authoriser in the real table: here it continues to the local one.
    c.WebServices().Params.prepend(QStringLiteral("Usar=NFe_SVRS_H"));
    c.WebServices().Params.prepend(QStringLiteral("[NFe_RS_H]"));
    c.Arquivos().SetPathSchemas(TAutoridadeFiscalTeste::PastaSchemas());
    c.Arquivos().SetPathSalvar(pasta);
}

// The schema's complaints about a file (empty when it is valid).
inline QStringList ErrosDeSchemaDoArquivo(const QString& arquivo, const QString& schema) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("arquivo ausente: ") + arquivo};
    return SchemaXml::Validar(TDocumentoXml::Ler(f.readAll()),
                              TAutoridadeFiscalTeste::PastaSchemas() + QLatin1Char('/') + schema);
}
