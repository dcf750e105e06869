#pragma once

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/Gerador.h"
#include "nfe/document/Leitor.h"
#include "nfe/transmission/webservices/NFeWebService.h"

#include <QDateTime>
#include <QList>

#include <functional>

class TNotasFiscais;

// One document's authorisation protocol as the authority sent it.
struct TProtDFeCollectionItem {
    QString Id;
    TdfTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    QString chDFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    int cMSg = 0;
    QString xMsg;
    // The whole protNFe element, exactly as received.
    QString XMLprotDFe;

    // Reads the fields from the element's text (kept as XMLprotDFe).
    void Ler(const QString& elemento);
};
using TProtDFeCollection = QList<TProtDFeCollectionItem>;

// The fields every answer of the batch services opens with, read from the leitor's current group.
struct TRetornoLote {
    QString versao;
    TdfTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;

    void LerCabecalho(TLeitor& leitor);
};

// The batch services' address: the model and state of the first invoice of the list (else the
// configured ones), the authorisation layout when the engine says so; raises when the first invoice's
// environment is not the configured one. Fills the service's layout, URL, action and version.
void DefinirURLDoLote(TNFeWebService& servico, TVzNFe& vzNFe, const TNotasFiscais& notas, TdfVersaoDF versao,
                      TLayOut autorizacao, TLayOut recepcao);
// The batch services' service and action: the old reception's, the authorisation's before 4.00 or, from
// 4.00, the table's (else the service's name and action).
void DefinirServicoDoLote(TNFeWebService& s, const QString& prefixo, TdfVersaoDF versao, TLayOut recepcao,
                          const QString& nomeRecepcao, const QString& nomeAntes400, const QString& nome400,
                          const QString& acao400);
// The version of the batch: that of its first invoice, else the configured one.
TdfVersaoDF VersaoDoLote(const TNotasFiscais& notas, TdfVersaoDF configurada);

// The n-th element of that name cut out of the text exactly as it stands; empty when absent.
QString ElementoDoTexto(const QString& xml, const QString& nome, int n = 1);

// Request of the receipt query (consReciNFe).
class TConsReciDFe {
public:
    TConsReciDFe(const QString& versao, const QString& nameSpace, const QString& tagGrupoMsg);

    TGerador Gerador;
    TdfTipoAmbiente tpAmb = taHomologacao;
    QString nRec;

    bool GerarXML();
    QString ObterNomeArquivo() const;

private:
    QString FVersao, FNameSpace, FtagGrupoMsg;
};

// Answer of the receipt query (retConsReciNFe) with its protocols.
class TRetConsReciDFe : public TRetornoLote {
public:
    explicit TRetConsReciDFe(const QString& tagGrupoMsg = QStringLiteral("NFe"));

    TLeitor Leitor;
    QString nRec;
    int cMsg = 0;
    QString xMsg;
    TProtDFeCollection ProtDFe;

    bool LerXML();

private:
    QString FtagGrupoMsg;
};

// What the receipt services share: address, action, request, reading the answer.
class TNFeReciboBase : public TNFeWebService {
public:
    TNFeReciboBase(TVzNFe& owner, TNotasFiscais& notas);

    QString versao, verAplic, xMotivo, xMsg;
    TdfTipoAmbiente TpAmb = taHomologacao;
    int cStat = 0, cUF = 0, cMsg = 0;
    const TRetConsReciDFe& NFeRetorno() const { return FNFeRetorno; }

    void Clear() override;

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // Reads the answer into the fields; true for the answer this service waits for.
    bool LerResposta();
    QString GerarMsgErro(const std::exception& e) const override;
    virtual QString ReciboEnviado() const = 0;

    TNotasFiscais& FNotasFiscais;
    TRetConsReciDFe FNFeRetorno;
    TdfVersaoDF FVersaoDF = ve400;
    TSSLType FSSLAnterior = LT_all;
    QString FHeaderAnterior;
};

// The result of an asynchronous batch: waits and asks again while the authority is still processing it,
// then attaches each protocol to its invoice, builds and saves the authorised nfeProc.
class TNFeRetRecepcao : public TNFeReciboBase {
public:
    TNFeRetRecepcao(TVzNFe& owner, TNotasFiscais& notas);

    QString Recibo() const { return FRecibo.trimmed(); }
    void SetRecibo(const QString& recibo) { FRecibo = recibo; }
    const QString& Protocolo() const { return FProtocolo; }
    const QString& ChaveNFe() const { return FChaveNFe; }
    // The pauses of the wait loop; tests put their own clock here.
    std::function<void(unsigned milissegundos)> Dormir;

    void Clear() override;
    bool Executar() override;

protected:
    QString NomeClasse() const override { return QStringLiteral("TNFeRetRecepcao"); }
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    // The digits of the receipt number the batch's answer gave; the time-stamp when it has none.
    QString GerarPrefixoArquivo() const override;
    void FinalizarServico() override;
    QString ReciboEnviado() const override { return FRecibo; }

private:
    bool AplicarProtocolos();

    QString FRecibo, FProtocolo, FChaveNFe;
    // The protocols attached by the last answer, undone by the next Clear.
    TProtDFeCollection FAplicados;
};

// The receipt query made once, without touching the invoices.
class TNFeRecibo : public TNFeReciboBase {
public:
    TNFeRecibo(TVzNFe& owner, TNotasFiscais& notas);

    QString Recibo;

    void Clear() override;

protected:
    QString NomeClasse() const override { return QStringLiteral("TNFeRecibo"); }
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString ReciboEnviado() const override { return Recibo; }
};

class NotaFiscal;

// Attaches the protocol to the invoice (the digest checked first when the configuration asks); when the
// protocol authorises it, the invoice's text becomes its nfeProc, saved as the configuration says.
void AnexarProtocolo(TVzNFe& vzNFe, NotaFiscal& nota, const TProtDFeCollectionItem& prot,
                     TdfTipoAmbiente tpAmb, const QString& verAplic, const QString& versaoServico,
                     const std::function<void(TGerador&)>& configurarGerador);
