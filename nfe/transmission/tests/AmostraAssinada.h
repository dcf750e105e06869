#pragma once

#include "nfe/transmission/VzNFe.h"
#include "testsupport/PkiTeste.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

// The NF-e samples' own signatures do not verify (their data was anonymised). This writes a copy of one,
// into `pasta`, signed again with the A1 file `pfx` (password TPkiTeste::Senha), with the protocol's digVal
// following the new signature, as the supplier's authorised XML would be. Returns the copy's path.
inline QString AmostraAssinadaPor(const QString& amostra, const QString& pasta, const QString& pfx) {
    QFile f(amostra);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << amostra.toStdString();
    QString texto = QString::fromUtf8(f.readAll());
    static const QRegularExpression assinatura(QStringLiteral("<Signature[ >].*?</Signature>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    const qsizetype inicio = texto.indexOf(QLatin1String("<NFe"));
    const qsizetype fim = texto.indexOf(QLatin1String("</NFe>"), inicio) + 6;
    QString nfe = texto.mid(inicio, fim - inicio);
    nfe.remove(assinatura);

    TVzNFe motor;
    motor.Configuracoes().Geral().SetSSLLib(libOpenSSL);
    motor.Configuracoes().Certificados().SetArquivoPFX(pfx);
    motor.Configuracoes().Certificados().SetSenha(TPkiTeste::Senha);
    const QString assinada = motor.SSL().Assinar(nfe, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    const qsizetype a = assinada.indexOf(QLatin1String("<NFe"));
    const QString elemento = assinada.mid(a, assinada.indexOf(QLatin1String("</NFe>"), a) + 6 - a);
    texto.replace(inicio, fim - inicio, elemento);
    static const QRegularExpression digest(QStringLiteral("<DigestValue>([^<]*)</DigestValue>"));
    texto.replace(QRegularExpression(QStringLiteral("<digVal>[^<]*</digVal>")),
                  QStringLiteral("<digVal>%1</digVal>").arg(digest.match(elemento).captured(1)));

    const QString copia = pasta + QLatin1Char('/') + amostra.section(QLatin1Char('/'), -1);
    QFile saida(copia);
    EXPECT_TRUE(saida.open(QIODevice::WriteOnly));
    saida.write(texto.toUtf8());
    return copia;
}

// The sample signed by a test certificate issued to its emitter; `cnpjDoCertificado` signs it with another
// company's certificate.
inline QString AmostraAssinada(const QString& amostra, const QString& pasta, bool cnpjNaExtensao = false,
                               const QString& cnpjDoCertificado = {}) {
    QFile f(amostra);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << amostra.toStdString();
    static const QRegularExpression cnpj(QStringLiteral("<emit>\\s*<CNPJ>(\\d{14})</CNPJ>"));
    const QString emitente = cnpj.match(QString::fromUtf8(f.readAll())).captured(1);
    return AmostraAssinadaPor(
        amostra, pasta,
        TPkiTeste::Instancia().ArquivoEmitentePFX(cnpjDoCertificado.isEmpty() ? emitente : cnpjDoCertificado,
                                                  cnpjNaExtensao));
}
