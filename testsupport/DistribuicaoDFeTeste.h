#pragma once

#include "testsupport/AutoridadeFiscalTeste.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>

// The national environment's distribution of documents in the local tax authority: tests hand it the
// documents of interest to a company (CNPJ or CPF); each gets the next NSU and travels gzip-compressed
// and Base64-encoded in a docZip. The service (distDFeInt) answers by last NSU (50 at a time), by NSU
// or by key, with 138 when documents were found and 137 when none.
class TDistribuicaoDFeTeste {
public:
    // Registers the service with the authority on first use.
    static TDistribuicaoDFeTeste& Instancia();

    // `schema` is the attribute the docZip carries ("resNFe_v1.01.xsd"); returns the NSU given.
    QString Incluir(const QString& cnpjCpf, const QString& schema, const QString& xml);
    // A docZip with this content as it stands (damaged or hostile data).
    QString IncluirConteudo(const QString& cnpjCpf, const QString& schema, const QByteArray& conteudo);
    // No documents; NSUs start again at 1.
    void Reiniciar();

private:
    struct TDocumento {
        qint64 NSU = 0;
        QString CnpjCpf, Schema, Xml;
        QByteArray Conteudo;
    };

    TDistribuicaoDFeTeste();
    QString Distribuir(const TAutoridadeFiscalTeste::TMensagem& msg);

    std::mutex FMutex;
    QList<TDocumento> FDocumentos;
};
