#pragma once

// One NF-e event (infEvento with its detail) and the tax authority's answer to it (retEvento/infEvento).

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/EventosDFe.h"
#include "nfe/document/NFeLista.h"
#include "platform/core/Currency.h"

#include <QDateTime>
#include <QString>

// Addressee of an EPEC.
struct TDestinatario {
    QString UF;
    QString CNPJCPF;
    QString idEstrangeiro;
    QString IE;
};

// An item of a storage-extension request.
struct TitemPedidoCollectionItem {
    int numItem = 0;
    Currency qtdeItem;
};
using TitemPedidoCollection = TNFeLista<TitemPedidoCollectionItem>;

// The conditions of use every correction letter carries.
extern const QString GXCondUsoCCe;

class TDetEvento {
public:
    QString versao;
    QString descEvento;
    QString xCorrecao;
    QString nProt;
    QString xJust;
    int cOrgaoAutor = 0;
    TdfTipoAutor tpAutor = taEmpresaEmitente;
    QString verAplic;
    QString chNFeRef;
    QDateTime dhEmi;
    TdfTipoNFe tpNF = tnEntrada;
    QString IE;
    TDestinatario dest;
    Currency vNF, vICMS, vST;
    TitemPedidoCollection itemPedido;
    QString idPedidoCancelado;

    const QString& xCondUso() const { return FxCondUso; }
    // An empty text stores the fixed conditions of use of the correction letter.
    void SetxCondUso(const QString& valor) { FxCondUso = valor.isEmpty() ? GXCondUsoCCe : valor; }

private:
    QString FxCondUso;
};

class TInfEvento {
public:
    QString id;
    TdfTipoAmbiente tpAmb = taProducao;
    QString CNPJ;
    QString chNFe;
    QDateTime dhEvento;
    TdfTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    QString versaoEvento;
    TDetEvento detEvento;

    // The stored body code, or the state code of the key when none was stored.
    int cOrgao() const;
    void SetcOrgao(int valor) { FcOrgao = valor; }
    QString DescEvento() const;
    QString TipoEvento() const { return TpEventoToStr(tpEvento); }
    // The upper-case title of an event type, for printouts and screens.
    static QString DescricaoTipoEvento(TdfTpEvento tipoEvento);

private:
    int FcOrgao = 0;
};

struct TRetchNFePendCollectionItem {
    QString ChavePend;
};
using TRetchNFePendCollection = TNFeLista<TRetchNFePendCollectionItem>;

// The answer to one event.
class TRetInfEvento {
public:
    QString Id;
    TdfTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chNFe;
    TdfTpEvento tpEvento = teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;
    QString emailDest;
    int cOrgaoAutor = 0;
    QDateTime dhRegEvento;
    QString nProt;
    TRetchNFePendCollection chNFePend;
    // The infEvento group as read, or the processed event built by the event service.
    QString XML;
    QString NomeArquivo;
};
