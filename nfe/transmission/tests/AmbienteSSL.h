#pragma once

#include "nfe/document/VzDFeException.h"
#include "nfe/transmission/ssl/DFeSSL.h"
#include "testsupport/PkiTeste.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A facade as the program configures it: OpenSSL, libcurl, libxml2, the test company's A1 certificate
// and the test CA as the trusted bundle.
inline std::unique_ptr<TDFeSSL> NovoSSLTeste() {
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    ssl->SetSSLHttpLib(httpOpenSSL);
    ssl->SetSSLXmlSignLib(xsLibXml2);
    const TPkiTeste& pki = TPkiTeste::Instancia();
    ssl->SetArquivoPFX(pki.ArquivoEmpresaPFX());
    ssl->SetSenha(TPkiTeste::Senha);
    ssl->ArquivoCA = pki.ArquivoCA();
    return ssl;
}

// The message of the facade's error raised by the action; a marker text when none is raised.
inline QString Mensagem(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const EVzDFeException& e) {
        return e.Mensagem();
    }
    return QStringLiteral("(sem exceção)");
}

inline QString LerTexto(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}
