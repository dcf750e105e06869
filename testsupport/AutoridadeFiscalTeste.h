#pragma once

#include "testsupport/ServidorHttpsTeste.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// The tax authority for tests, one per test program: HTTPS on 127.0.0.1 with the client certificate of the
// test PKI required. It reads the SOAP 1.2 request, validates the message against the official schema and
// answers as the real service would. Tests program the answers (status codes, reasons) or queue a raw
// reply (a delay, a fault, a malformed answer) through Servidor().Responder.
class TAutoridadeFiscalTeste {
public:
    static TAutoridadeFiscalTeste& Instancia();

    // What the status service answers while the message is valid.
    struct TStatusServico {
        int cStat = 107;
        QString xMotivo = QStringLiteral("Serviço em Operação");
        QString xObs;
        int tMed = 1;
        // Empty: now, in the state's time.
        QString dhRecbto;
    };

    // A message as it arrived: its root element, version, text and the schema's complaints.
    struct TMensagem {
        QString Raiz, Versao, Xml;
        QStringList ErrosSchema;
    };
    // A service answers a message with its result XML; the server wraps it in the SOAP answer.
    using TServico = std::function<QString(const TMensagem&)>;
    // One service per message root (consStatServ, enviNFe, ...); wsdl names the answer's namespace.
    void RegistrarServico(const QString& raiz, const QString& wsdl, const TServico& servico);

    TServidorHttpsTeste& Servidor() { return FServidor; }
    QString Url(const QString& servico) const { return FServidor.Url(QStringLiteral("/ws/") + servico); }
    // The service table of the program with every address pointing here.
    QString TabelaServicos() const;

    void ProgramarStatus(const TStatusServico& status);
    // Back to the default answers; forgets the requests.
    void Reiniciar();

    // The last message received (the content of nfeDadosMsg) and the schema's complaints about it.
    QString UltimaMensagem() const;
    QStringList UltimosErrosSchema() const;

    static QString PastaSchemas();
    // Helpers of the services' answers: text escaped for XML, and now as the state's date-time.
    static QString Escapar(QString texto);
    static QString Agora();

private:
    TAutoridadeFiscalTeste();
    TServidorHttpsTeste::TResposta Atender(const TServidorHttpsTeste::TRequisicao& req);
    QString StatusServico(const TMensagem& msg);

    struct TRegistro {
        QString Wsdl;
        TServico Servico;
    };

    TServidorHttpsTeste FServidor;
    mutable std::mutex FMutex;
    TStatusServico FStatus;
    QString FUltimaMensagem;
    QStringList FUltimosErros;
    QMap<QString, TRegistro> FServicos;
};
