#pragma once

#include "platform/core/Currency.h"

#include <QDateTime>
#include <QString>

#include <functional>

class NotaFiscal;
class TNFe;
struct TDetCollectionItem;
struct TRetirada;

// The tax authority's rejections that can be told before sending, checked on one invoice. A failed rule
// never raises: it adds its line (three-digit code, "-", the authority's text) and the run goes on.
class TRegrasNegocioNFe {
public:
    explicit TRegrasNegocioNFe(NotaFiscal& nota);

    // The clock the time rules read; tests set a fixed one.
    static std::function<QDateTime()>& Relogio();

    // Every failed rule, one line each in the order checked, under a line naming the invoice; empty when
    // all pass.
    QString Validar();

private:
    // The running sums over the items, in the order the totals are compared.
    struct TSomas {
        Currency vTotTrib, vBC, vICMS, vICMSDeson, vBCST, vST, vProd, vFrete, vSeg, vDesc, vII, vIPI, vPIS,
            vCOFINS, vOutro, vServ, vFCP, vFCPST, vFCPSTRet, vIPIDevol;
    };

    void Regra(bool falha, const char* mensagem);
    void RegraItem(bool falha, const char* mensagem, int nItem);
    void Gerais();
    void LocalRetiradaEntrega(const TRetirada& local, const char* r513, const char* r276, const char* r277);
    void Consumidor();
    void NFe55();
    void Cobranca();
    void Autorizados();
    void Item(const TDetCollectionItem& item);
    void ItemConsumidor(const TDetCollectionItem& item);
    // An NF-e item's CFOP, ICMS of the destination state and CSOSN against the operation and the addressee.
    void ItemDestino(const TDetCollectionItem& item);
    void Somar(const TDetCollectionItem& item);
    void Totais();
    void Pagamentos();

    NotaFiscal& FNota;
    const TNFe& FNFe;
    QDateTime FInstante;
    double FVersao = 0;
    QString FErros;
    TSomas FSomas;
    bool FUFConsumo = false, FFaturamentoDireto = false, FImportacao = false;
};
