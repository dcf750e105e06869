#pragma once

#include "testsupport/AutoridadeFiscalTeste.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

// The authorisation of invoices at the local tax authority: the batch (enviNFe, plain or zipped) and the
// receipt query (consReciNFe). It keeps what it authorised and numbers its protocols; tests program the
// status of the next invoices and how many receipt queries are answered "still processing". Like the real
// one it refuses an item's ICMS that is not its base times its rate (528), totals of the base and the ICMS
// that are not the items' sums (531, 532), a payment 99 (other) without its description (441), payments
// above the total without change (866), and an NF-e whose addressee or CFOPs its operation does not allow
// (696, 600, 805, 733, 732, 694).
// As Paraná's, it refuses a normal-regime issuer's item whose CST carries a benefit without its code (930).
class TAutorizacaoTeste {
public:
    // Registers the services with the authority on first use.
    static TAutorizacaoTeste& Instancia();

    struct TResultado {
        int cStat = 100;
        QString xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    };
    // The results of the next invoices, in the order they arrive; afterwards they are authorised. A 204
    // (duplicate) leaves the invoice known as authorised, for the situation query; a denial (110, 301, 302,
    // 303) is answered with its protocol and the invoice is known as denied. A number authorised
    // before is refused as the real authority refuses it: 204 for the same key, 539 naming the key held.
    void ProgramarResultados(const QList<TResultado>& resultados);
    // How many receipt queries answer 105 before the batch is processed.
    void ProgramarProcessamento(int respostas105);
    // A synchronous batch answered as an asynchronous one (103 with a receipt).
    void ProgramarSincronoComoAssincrono(bool sim);
    // A digest value that differs from the invoices' in the next protocols.
    void ProgramarDigestTrocado(bool sim);
    // The next batch refused as a whole, with no protocol of its invoices and nothing of them kept (656
    // "Consumo Indevido", 108 and 109 the service stopped, 999, ...). As the real one, the authority refuses
    // so, with 452, a batch of one invoice that asks for an asynchronous answer.
    void ProgramarRecusaDoLote(const TResultado& recusa);
    void Reiniciar();

    int ConsultasRecibo() const;
    QStringList Autorizadas() const;
    // The last batch as it arrived (unzipped when it came zipped).
    QString UltimoLote() const;

private:
    TAutorizacaoTeste();
    QString Lote(const TAutoridadeFiscalTeste::TMensagem& msg);
    QString Recibo(const TAutoridadeFiscalTeste::TMensagem& msg);
    // The protocols of every invoice of the batch, in its order.
    QStringList Protocolar(const QString& lote);

    mutable std::mutex FMutex;
    QList<TResultado> FResultados;
    int FRespostas105 = 0, FFaltam105 = 0;
    bool FSincronoComoAssincrono = false, FDigestTrocado = false;
    std::optional<TResultado> FRecusaDoLote;
    int FConsultasRecibo = 0;
    qint64 FProximoProtocolo = 135260000000001, FProximoRecibo = 351000000000001;
    QStringList FAutorizadas;
    QString FUltimoLote;
    QMap<QString, QStringList> FLotes;
};
