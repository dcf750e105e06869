#pragma once

#include "MotorTeste.h"

#include "nfe/transmission/VzNFe.h"
#include "nfe/transmission/WebServices.h"
#include "testsupport/AutoridadeFiscalTeste.h"
#include "testsupport/PkiTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// An engine configured as the issuing screens do, talking to the local authority over mutual TLS, with
// its files going to a folder of the test.
struct MotorNaAutoridade : ::testing::Test {
    TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    TVzNFe nfe;
    QTemporaryDir pasta;
    QStringList log;

    void SetUp() override {
        autoridade.Reiniciar();
        ConfigurarMotorTeste(nfe, QStringLiteral("RS"), pasta.path());
        TConfiguracoesNFe& c = nfe.Configuracoes();
        // RS and MT are their own authorisers in the real table: here they continue to the local one.
        c.WebServices().Params =
            QStringList{QStringLiteral("[NFe_RS_H]"),  QStringLiteral("Usar=NFe_SVRS_H"),
                        QStringLiteral("[NFCe_RS_H]"), QStringLiteral("Usar=NFCe_SVRS_H"),
                        QStringLiteral("[NFe_MT_H]"),  QStringLiteral("Usar=NFe_SVRS_H")} +
            autoridade.TabelaServicos().split(QLatin1Char('\n'));
        nfe.OnGerarLog = [this](const QString& m, bool&) { log.append(m); };
    }

    // Every file below the test's folder, relative to it.
    QStringList Arquivos() const {
        QStringList lista;
        const QDir raiz(pasta.path());
        QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            lista << raiz.relativeFilePath(it.next());
        lista.sort();
        return lista;
    }
};
