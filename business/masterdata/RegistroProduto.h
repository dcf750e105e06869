#pragma once

#include "platform/core/Currency.h"

#include <QString>

#include <optional>

class Connection;

// A row of CAD_PRODUTOS as sales and invoices use it, read in one query. Texts are trimmed; a NULL reads
// as empty text or 0. The tax codes stay text, as the invoice carries them.
struct TRegistroProduto {
    int Codigo = 0;
    QString Referencia, Descricao, Unidade, CodigoBarra, CodigoFabricante;
    int Fornecedor = 0;
    QString IDNCM, IDCEST, IndEscala;
    QString IDCSTOrigem, IDCSTICMS, IDCSOSNICMS;
    QString CBenef; // the state's code of the product's tax benefit
    Currency ICMS, PrcVenda;
    int CFOPDentroEstado = 0, CFOPForaEstado = 0;
};

// The company's product with exactly that reference (the lowest code of several); empty when there is none.
std::optional<TRegistroProduto> LerProdutoReferencia(Connection& conexao, int empresa,
                                                     const QString& referencia);
// The company's product with that code; empty when there is none.
std::optional<TRegistroProduto> LerProdutoCodigo(Connection& conexao, int empresa, int codigo);
// By reference, else by the key read as a product code: what a clerk typed, or an order item's reference.
// An item that keeps its product's code (IDPRODUTO) is read by LerProdutoCodigo: another product whose
// reference is that number is not its product.
std::optional<TRegistroProduto> LerProduto(Connection& conexao, int empresa, const QString& chave);

// The routines the screens and the invoice road call for the session's company. A reference names the
// product whose reference is the text as stored, else as the database's SP_PRODUTO_DA_LINHA compares them
// (trimmed, in any case), except where said.
bool ContarProdutosReferencia(const QString& referencia);
QString DescricaoProdutoReferencia(const QString& referencia);
Currency PrecoVendaReferencia(const QString& referencia);
// The code of the product with the reference as typed, else of the product whose code the text is; 0 when
// it names none (as CampoProduto finds it).
int CodigoProdutoReferencia(const QString& referencia);
// The product a clerk's text names on a sale, order, invoice or purchase item: the one picked in the search
// (`escolhido`, its code) when there was a pick, else the product the text names as a reference (where
// several hold it, the one of supplier `fornecedor` first), else the one whose code it is; empty when it
// names none.
std::optional<TRegistroProduto> ProdutoDigitado(const QString& texto, int escolhido = 0, int fornecedor = 0);
// What an item keeps to name that product: its reference, or its code when it has none.
QString ChaveProdutoItem(const TRegistroProduto& produto);
// Whether a document line's unit is the product's: the same text once trimmed, in any case ("UN", "un ");
// an empty one names no unit, and no unit stands for another ("UND" is not "UN").
bool MesmaUnidade(const QString& unidade, const QString& doProduto);
// A column named by the caller (trimmed text), found by reference, or else by the reference read as a
// product code.
QString CampoProduto(const QString& referencia, const QString& campo);
// The CPF/CNPJ of the product's supplier as documents carry it (Validador::DocumentoLimpo).
QString CNPJFornecedorProduto(int produto);
// A product keeps exactly one photo path.
void GravarFotoProduto(int produto, const QString& caminho);
// The product's (by its code) own CFOP for a sale inside the state or out of it, else the parameters' sale
// CFOP for the same.
int CFOPProduto(int produto, bool dentroEstado);

// Price-table rows by table and reference (as stored first, else trimmed in any case).
bool ContarPrecoReferencia(int tabela, const QString& referencia);
Currency PrecoTabelaReferencia(int tabela, const QString& referencia);
