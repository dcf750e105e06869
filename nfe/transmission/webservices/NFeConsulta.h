#pragma once

#include "nfe/document/Gerador.h"
#include "nfe/document/Leitor.h"
#include "nfe/document/ProcNFe.h"
#include "nfe/transmission/webservices/NFeWebService.h"
#include "nfe/transmission/webservices/RetEventoNFe.h"

#include <QDateTime>

#include <memory>

// Request of the situation query (consSitNFe).
class TConsSitNFe {
public:
    TGerador Gerador;
    TdfTipoAmbiente tpAmb = taProducao;
    QString chNFe;
    QString Versao;

    bool GerarXML();
    QString ObterNomeArquivo() const;
};

// The cancellation group (infCanc) of invoices cancelled through the old
// cancellation service.
struct TRetCancNFe {
    QString versao;
    TdfTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    // 0: the answer had no cancellation group.
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QString chNFE;
    QDateTime dhRecbto;
    QString nProt;
};

struct TRetEventoNFeCollectionItem {
    TRetEventoNFe RetEventoNFe;
};
using TRetEventoNFeCollection = TNFeLista<TRetEventoNFeCollectionItem>;

// Answer of the situation query (retConsSitNFe).
class TRetConsSitNFe {
public:
    TLeitor Leitor;
    QString versao;
    TdfTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QDateTime dhRecbto;
    QString chNfe;
    TProcNFe protNFe;
    TRetCancNFe retCancNFe;
    TRetEventoNFeCollection procEventoNFe;
    QString nRec;
    // The protNFe element exactly as received, to be put into the invoice's
    // nfeProc.
    QString XMLprotNFe;

    bool LerXml();
};

class NotaFiscal;

// The present state of one NF-e by its access key: the protocol that stands for
// it (authorisation or cancellation), its events, and the update of the same
// invoice when it is loaded in the engine.
class TNFeConsulta : public TNFeWebService {
public:
    explicit TNFeConsulta(TVzNFe& owner);

    const QString& NFeChave() const { return FNFeChave; }
    // Keeps the digits; raises EVzNFeException when they are no valid access key.
    void SetNFeChave(const QString& valor);
    bool ExtrairEventos = false;

    const QString& Protocolo() const { return FProtocolo; }
    const QDateTime& DhRecbto() const { return FDhRecbto; }
    const QString& XMotivo() const { return FXMotivo; }
    const QString& versao() const { return Fversao; }
    TdfTipoAmbiente TpAmb() const { return FTpAmb; }
    const QString& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    int cUF() const { return FcUF; }
    const QString& RetNFeDFe() const { return FRetNFeDFe; }
    const TProcNFe& protNFe() const { return *FprotNFe; }
    const TRetCancNFe& retCancNFe() const { return *FretCancNFe; }
    const TRetEventoNFeCollection& procEventoNFe() const { return *FprocEventoNFe; }

    void Clear() override;
    // Keeps each processed event of the text (procEventoNFe elements, as an answer carries them) in the
    // event folder, named by its id as a sent event's file is.
    void SalvarEventos(const QString& eventos);

protected:
    QString NomeClasse() const override { return QStringLiteral("TNFeConsulta"); }
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarUFSoap() const override;
    QString GerarPrefixoArquivo() const override;

private:
    void AtualizarNota(NotaFiscal& nota, const TRetConsSitNFe& ret);
    QString TextoDosEventos() const;

    QString FNFeChave, FProtocolo, FXMotivo, Fversao, FverAplic, FRetNFeDFe;
    QDateTime FDhRecbto;
    TdfTipoAmbiente FTpAmb = taHomologacao;
    int FcStat = 0, FcUF = 0;
    std::unique_ptr<TProcNFe> FprotNFe;
    std::unique_ptr<TRetCancNFe> FretCancNFe;
    std::unique_ptr<TRetEventoNFeCollection> FprocEventoNFe;
};
