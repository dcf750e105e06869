#pragma once

#include "business/masterdata/RegistroCliente.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

struct TCabecalhoNotaFiscal;
struct TCompraItemFiscal;

// A sale as the NF-e is built from it: plain values read from the database in one go, so that the
// document builder needs neither a screen nor a connection.

struct TEmitenteNFe {
    QString Modelo, Serie, UF, CNPJ, IE, Nome, NomeFantasia, Fone, CEP, Endereco, Numero, Complemento, Bairro,
        Cidade, NomePais, CNAE, IM;
    int IDCidade = 0, IDPais = 0;
    int RegimeTributario = 0; // 1 Simples Nacional, 2 above its revenue limit, 3 normal regime
};

struct TProdutoNFe {
    QString IDCSTOrigem, IDCSTICMS, IDCSOSNICMS, IndEscala, CodigoBarra;
    QString CBenef;                                        // empty when the product has no benefit code
    QString CNPJFabricante;                                // digits of the supplier's CNPJ
    std::shared_ptr<const TCompraItemFiscal> UltimaCompra; // null without a purchase
};

struct TItemVendaNFe {
    QString IDProduto, Descricao, Und, NCM, CEST;
    int CFOP = 0;
    Currency Quantidade, ValorUnitario, ValorDesconto, ICMS;
    TProdutoNFe Produto;
};

struct TParcelaNFe {
    QString Parcela;
    QDate Vencimento;
    Currency Valor;
};

struct TRespTecNFe {
    QString IDCSRT, CSRT, CNPJ, Contato, Email, Fone;
};

struct TVendaNFe {
    int Codigo = 0, NotaFiscal = 0, Cliente = 0, Transportadora = 0, CFOP = 0, FormaPagto = 0;
    QDate Emissao, DataEntradaSaida;
    QString Operacao, Frete, FreteEspecie, FreteMarca, FreteNumero, Obs1, Obs2;
    int FreteQuantidade = 0;
    Currency FretePesoBruto, FretePesoLiquido, TotalNF;
    // The freight, insurance and other charges the sale bills on top of its items.
    Currency VlrFrete, VlrSeguro, VlrDespesas;
    QString NaturezaOperacao; // the CFOP's description
    QString NomeFormaPagto;   // the payment form's name, empty without one
    QString ChaveAcesso;      // the key of an earlier send of this sale, empty before the first
    QList<TItemVendaNFe> Itens;
    QList<TParcelaNFe> Parcelas;
    TEmitenteNFe Emitente;
    TRegistroCliente Destinatario, Transportador; // code 0 when the sale has none
    // From the session's parameters.
    QString FormaEmissao;
    int Ambiente = 0;
    TRespTecNFe RespTec;
};

// Reads the sale of the session's company with its items, instalments, parties and products; the issuer
// from the company's parameter row. Raises when the company has no such sale.
TVendaNFe CarregarVendaNFe(int venda);
// The same from a header already read: only the rest of the sale is read, each party and each product once.
TVendaNFe CarregarVendaNFe(const TCabecalhoNotaFiscal& cabecalho);
// Brings the header's values (number, CFOP, totals…) into the document's sale after the header changed.
void CopiarCabecalhoVendaNFe(const TCabecalhoNotaFiscal& cabecalho, TVendaNFe& venda);
