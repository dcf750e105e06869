#pragma once

#include "nfe/document/EnumsFiscais.h"
#include "platform/core/Currency.h"

#include <QString>
#include <QVector>

#include <optional>

// An item of a sale as its ICMS is worked out: its value (quantity x unit price, to the cent), its
// discount, its rate and its product's CST and CSOSN ids (the ids are the codes: CST 40 has id 40).
struct TItemICMSVenda {
    Currency Valor, Desconto, Aliquota;
    QString IDCST, IDCSOSN;
};

// What the invoice states of an item: its codes, its shares of the sale's charges, and its ICMS.
struct TICMSItemVenda {
    TdfCSTIcms CST = cstVazio;
    TdfCSOSNIcms CSOSN = csosnVazio;
    Currency Frete, Seguro, Outras;
    Currency Base, Aliquota, Valor;
};

struct TICMSVendaItens {
    QVector<TICMSItemVenda> Itens;
    Currency Base, Valor; // the items' sums: the invoice's totals and the sale's ICMS_BASECALCULO/ICMS_VALOR
};

// The ICMS of a sale's items, worked out once for the sale's totals and for its invoice, so that the two
// never differ.
class TICMSVenda {
public:
    // The invoice's CRT for the company's REGIME_TRIB; an unknown regime falls back to the Simples
    // Nacional (reconhecido false).
    static TdfCRT CRT(int regime, bool* reconhecido = nullptr);
    // The addressee's ICMS indicator from the customer's classification ("F" person, "J" company, empty
    // "J"), contributor code ("1", "2", "9", empty "1") and state; none for a company with another code. A
    // company registered exempt (2) of a state whose authority takes no exempt addressee is no contributor
    // (9), as that state takes it.
    static std::optional<TdfindIEDest> IndicadorIEDest(const QString& classificacao,
                                                       const QString& contribuinte, const QString& uf);
    // The addressee's indicator as the invoice carries it: a contributor unless told otherwise.
    static bool Contribuinte(const QString& classificacao, const QString& contribuinte);
    // Whether the addressee is no ICMS contributor on the invoice (indicator 9): a person, a company so
    // registered, or one registered exempt of such a state. Such a buyer is a final consumer.
    static bool NaoContribuinte(const QString& classificacao, const QString& contribuinte, const QString& uf);

    // Whether the sale is an operation inside the issuer's state (idDest 1): to a customer of the same state,
    // or to a final consumer who is no contributor, of any state, sold in person in the store as every
    // invoice here is declared, when the sale's CFOP is an internal one. Any other sale to another state is
    // interstate.
    static bool OperacaoInterna(const QString& ufEmitente, const QString& ufCliente, bool naoContribuinte,
                                int cfop);

    // Quantity x unit price (four decimals each) rounded once to cents: the item's vProd.
    static Currency ValorBruto(Currency quantidade, Currency valorUnitario);
    // An item as the invoice states it: its gross value, and its discount to the cent (none without a
    // quantity).
    static TItemICMSVenda Item(Currency quantidade, Currency valorUnitario, Currency valorDesconto,
                               Currency aliquota, const QString& idCST, const QString& idCSOSN);
    // The product's CST code from its id (CST 40 has id 40); none when it names no CST.
    static TdfCSTIcms CST(const QString& idCST);
    // The document's model that is the consumer invoice (NFC-e); any other model is an NF-e.
    static constexpr int ModeloNFCe = 65;
    // The product's CST (two digits) when a document of this model cannot carry it for this addressee: in
    // the normal regimes, on a consumer invoice, suspension (50) and deferral (51) to someone who is no ICMS
    // contributor. Empty when it goes on the document.
    static QString CSTRecusado(int regime, int modelo, bool contribuinte, const QString& idCST);
    // The CSOSN the invoice of a buyer who is no contributor states for the product's: the same tax without
    // the credit such a buyer cannot take (101, 201 and 202 as 102, 203 as 103); any other code as it is.
    static TdfCSOSNIcms CSOSNNaoContribuinte(TdfCSOSNIcms csosn);
    // The product's CSOSN when a Simples Nacional invoice cannot carry it for a buyer who is no contributor
    // and no code of such a buyer states the same tax (900); empty when it goes on the invoice.
    static QString CSOSNRecusado(int regime, bool naoContribuinte, const QString& idCSOSN);
    // Whether an item with these product codes states ICMS on the invoice: its group carries a base.
    static bool ComICMS(int regime, int modelo, bool contribuinte, const QString& idCST,
                        const QString& idCSOSN);

    // The items' codes, their shares of freight, insurance and other charges (by their value, to the cent,
    // the last taking what rounding left), and their ICMS: an item whose group carries a base (CST 00, 10,
    // 20, 51, 70, 90 for the normal regimes; CSOSN 900 for the Simples Nacional) has as base its value net
    // of its discount plus its shares of freight and other charges, and as ICMS the base times its rate
    // rounded once to the cent; any other item has neither. A CST an addressee other than a contributor
    // takes on a document of this model is computed as for a contributor; one it cannot take (CSTRecusado)
    // is not stated.
    static TICMSVendaItens Calcular(int regime, int modelo, bool contribuinte,
                                    const QVector<TItemICMSVenda>& itens, Currency frete, Currency seguro,
                                    Currency outras);
};
