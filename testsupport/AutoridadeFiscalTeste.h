#pragma once

#include "testsupport/ServidorHttpsTeste.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

// The tax authority for tests, one per test program: HTTPS on 127.0.0.1 with the client certificate of the
// test PKI required. It reads the SOAP 1.2 request, validates the message against the official schema and
// answers as the real service would. Tests program the answers (status codes, reasons) or queue a raw
// reply (a delay, a fault, a malformed answer) through Servidor().Responder.
class TAutoridadeFiscalTeste {
public:
    // Made on first use; its server stops when the test program's tests end, before this object and the
    // services registered with it are destroyed (the server's thread calls into both).
    static TAutoridadeFiscalTeste& Instancia();
    ~TAutoridadeFiscalTeste();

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
    // What the situation service answers from now on, whatever the key, with no protocol: a refusal that says
    // nothing of the invoice (its service stopped, 108 or 109; too many queries, 656; its own error, 999).
    // cStat 0 answers each invoice's situation again, as Reiniciar does.
    void ProgramarSituacao(int cStat, const QString& xMotivo = {});
    // From now on a cancellation is registered out of time (155), as São Paulo registers one sent after the
    // first 24 hours; false (and Reiniciar) registers it in time again (135).
    void ProgramarCancelamentoForaDoPrazo(bool sim);
    // Back to the default answers; forgets the requests.
    void Reiniciar();

    // The last message received (the content of nfeDadosMsg) and the schema's complaints about it.
    QString UltimaMensagem() const;
    QStringList UltimosErrosSchema() const;

    static QString PastaSchemas();
    // Helpers of the services' answers: text escaped for XML, and now as the state's date-time.
    static QString Escapar(QString texto);
    static QString Agora();

    // What the authority keeps of an authorised invoice; the situation query answers from it.
    struct TNotaAutorizada {
        QString Chave, nProt, DigVal, DhRecbto;
        int cStat = 100; // 110, 301 or 302: use denied
        // The protNFe element as the authorisation answered it.
        QString ProtNFe;
        bool Cancelada = false;
        // Registered out of time (155): the situation says so (151).
        bool CanceladaForaDoPrazo = false;
        QString nProtCancelamento;
        // procEventoNFe of every event registered for the invoice, in order.
        QStringList Eventos;
    };
    // A range of numbers voided.
    struct TFaixaInutilizada {
        QString CNPJ;
        int Modelo = 0, Serie = 0, Ano = 0, Inicio = 0, Fim = 0;
        QString nProt;
    };
    // Keeps an invoice as authorised and returns its protocol element (protNFe), as the authorisation
    // answers it: the authorisation path records what it authorises through here, and tests seed it.
    // With cStat 110, 301 or 302 the invoice's use was denied instead.
    QString RegistrarAutorizacao(const QString& chave, const QString& digVal, int cStat = 100);
    // Records an authorisation (or with cStat 110, 301, 302 or 303 a denial) answered elsewhere (the batch
    // send), with its number and protocol element.
    void RegistrarAutorizacao(const QString& chave, const QString& digVal, const QString& nProt,
                              const QString& protNFe, int cStat = 100);
    std::optional<TNotaAutorizada> NotaAutorizada(const QString& chave) const;
    // The invoice reads as cancelled from now on, as after its cancellation event.
    void RegistrarCancelamento(const QString& chave);
    // The key authorised with the number (issuer, model, series and number) of this one, empty when none.
    QString ChaveAutorizadaDoNumero(const QString& chave) const;
    QList<TFaixaInutilizada> Inutilizadas() const;
    // The signatures of the last message that did not verify (xmlsec1's words), empty when all did.
    QStringList UltimosErrosAssinatura() const;

private:
    TAutoridadeFiscalTeste();
    TServidorHttpsTeste::TResposta Atender(const TServidorHttpsTeste::TRequisicao& req);
    QString StatusServico(const TMensagem& msg);
    void RegistrarServicosDeEventos();
    // The addresses of the situation, voiding and event services under a prefix of the path, and the
    // sections of the national environment, the contingency services and the states.
    QStringList LinhasDeEventos(const QString& prefixo) const;
    void SecoesDeEventos(QStringList& linhas) const;
    QString SituacaoNFe(const TMensagem& msg);
    QString RecepcaoEvento(const TMensagem& msg);
    QString Inutilizacao(const TMensagem& msg);
    QString ProximoProtocolo(const QString& cUF);
    // The complaints of xmlsec1 about each signed element of the text.
    QStringList VerificarAssinaturas(const QString& xml, const QString& documento, const QString& assinado);

    struct TRegistro {
        QString Wsdl;
        TServico Servico;
    };

    TServidorHttpsTeste FServidor;
    mutable std::mutex FMutex;
    TStatusServico FStatus;
    int FSituacaoCStat = 0;
    bool FCancelamentoForaDoPrazo = false;
    QString FSituacaoMotivo;
    QString FUltimaMensagem;
    QStringList FUltimosErros;
    QMap<QString, TRegistro> FServicos;
    QMap<QString, TNotaAutorizada> FAutorizadas;
    QList<TFaixaInutilizada> FInutilizadas;
    QStringList FErrosAssinatura;
    qint64 FUltimoProtocolo = 0;
};
