#pragma once

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/Leitor.h"
#include "nfe/transmission/webservices/NFeRetRecepcao.h"
#include "nfe/transmission/webservices/NFeWebService.h"

#include <QDateTime>

class TNotasFiscais;

// The asynchronous answer of a batch (retEnviNFe): the receipt to ask for the result with.
class TretEnvNFe : public TRetornoLote {
public:
    TLeitor Leitor;
    struct {
        QString nRec;
        QDateTime dhRecbto;
        int tMed = 0;
    } infRec;

    bool LerXml();
};

// The synchronous answer of a batch: the batch's status and the protocol of its invoice.
class TRetEnvNFeSincrono : public TRetornoLote {
public:
    TLeitor Leitor;
    QDateTime dhRecbto;
    QString nRec;
    TProtDFeCollectionItem protNFe;

    bool LerXml();
};

// Sends the signed invoices of the list as one batch (enviNFe). Synchronous: the protocol comes back at
// once and is attached to its invoice. Asynchronous: the receipt comes back for the receipt query.
class TNFeRecepcao : public TNFeWebService {
public:
    TNFeRecepcao(TVzNFe& owner, TNotasFiscais& notas);

    QString Lote() const { return FLote.trimmed(); }
    void SetLote(const QString& lote) { FLote = lote; }
    bool Sincrono = false;
    bool Zipado = false;
    QString Recibo() const { return FRecibo.trimmed(); }
    // The protocol of the invoice a synchronous answer carried (cStat 0 when it carried none: the batch
    // was refused as a whole, or the answer is a receipt).
    const TProtDFeCollectionItem& ProtNFe() const { return FRetornoSincrono.protNFe; }

    QString versao, verAplic, xMotivo, Protocolo;
    TdfTipoAmbiente TpAmb = taHomologacao;
    int cStat = 0, cUF = 0, TMed = 0;
    QDateTime dhRecbto;

    void Clear() override;

protected:
    QString NomeClasse() const override { return QStringLiteral("TNFeRecepcao"); }
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarMsgErro(const std::exception& e) const override;
    QString GerarPrefixoArquivo() const override;

private:
    bool LerSincrono();

    TNotasFiscais& FNotasFiscais;
    QString FLote, FRecibo;
    TdfVersaoDF FVersaoDF = ve400;
    TretEnvNFe FRetornoAssincrono;
    TRetEnvNFeSincrono FRetornoSincrono;
    mutable QString FArqRespSincrono;
};

// The batch's limits: more is refused before anything is sent.
inline constexpr int GMaximoNFeLote = 50;
inline constexpr qsizetype GMaximoCaracteresLote = 512000;
