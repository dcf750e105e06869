#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QString>

#include <memory>

class Connection;
class Dataset;

// Single-value look-ups and small writes on the session connection, used by the sales, purchase and
// finance screens. Products, documents and finance rows are read and written for the session's company;
// parties, CFOPs, NCMs, accounts and price tables are shared by every company.

// Fiscal values of a product's last purchase line, per unit where they are amounts.
struct TCompraItemFiscal {
    int ID = 0;
    QString CodFabricante;
    QString Descricao;
    Currency QTDE, PICMS, VICMS, PREDBCST, VBCST, PICMSST, VICMSST, PST, VBCSTRet, VICMSSTRet,
        VICMSSubstituto, PREDBCEfet, VBCEfet, PICMSEfet, VICMSEfet;
};

// Products by reference (trimmed and upper-cased first).
bool ContarProdutosReferencia(const QString& referencia);
QString DescricaoProdutoReferencia(const QString& referencia);
Currency PrecoVendaReferencia(const QString& referencia);
// Price-table rows by table and reference (trimmed and upper-cased first).
bool ContarPrecoReferencia(int tabela, const QString& referencia);
Currency PrecoTabelaReferencia(int tabela, const QString& referencia);
// The reference as typed; 0 when no product has it.
int CodigoProdutoReferencia(const QString& referencia);
// A product field (trimmed text) found by reference, or else by the reference read as a product code.
QString CampoProduto(const QString& referencia, const QString& campo);
// The digits of the CPF/CNPJ of the product's supplier.
QString CNPJFornecedorProduto(int produto);
// A product keeps exactly one photo path.
void GravarFotoProduto(int produto, const QString& caminho);

QString BuscarCESTNCM(const QString& ncm);

QString EmailCliente(int cliente);
int RegiaoCliente(int cliente);
int VendedorCliente(int cliente);
int FormaPagtoCliente(int cliente);
int TransportadoraCliente(int cliente);
// The stored CPF/CNPJ text compared as it is, punctuation included.
bool ContarClientesDocumento(const QString& documento);
int CodigoClienteDocumento(const QString& documento);
QString CampoCliente(int cliente, const QString& campo);
QString CampoClienteMaiusculo(int cliente, const QString& campo);
bool ClienteBloqueado(int cliente);
// Never negative.
Currency CreditoDisponivelCliente(int cliente);
int CFOPCliente(int cliente);

QString TipoPlanoContas(const QString& conta);
int CodigoPlanoContas(const QString& conta);
QString DescricaoCFOP(int cfop);
QString DetalheCFOP(int cfop);

// The customer's state against the issuer's, letter case aside; no customer (0, or not found) counts
// as inside.
bool ClienteDentroEstado(int cliente);
// The customer's own CFOP, else the inside- or outside-state sale CFOP of the parameters; 0 when the
// customer does not exist.
int CFOPVendaCliente(int cliente);
// The product's own inside-state CFOP, else the parameters' sale CFOP for inside or outside.
int CFOPProduto(int produto, bool dentroEstado);

// Null when the product, its manufacturer code or a purchase line for it is missing. A line of quantity
// zero gives its percentages and no per-unit values.
std::unique_ptr<TCompraItemFiscal> UltimaCompraFiscalProduto(const QString& produto);

// Opens the caller's query on the sale's instalments in date, due date and document order.
void AbrirFaturasVenda(Dataset& query, int empresa, int venda);
// Removes the sale's receivables of the session's company; a code below 1 removes nothing.
void ExcluirFaturasVenda(int venda);
// Origin "PEDIDO" (last order date) or "NFE" (last invoice date); any other origin is refused.
void AtualizarUltimaVendaCliente(int cliente, const QString& origem);

// The open balance of a partial settlement as a receivable of the session's company, documented
// documento + "-(P)"; operacao "D" removes that row again (same date, customer, seller and document;
// 0 and no customer or seller alike). Written through the connection of the settlement it belongs to,
// inside its transaction. Returns the rows written or removed.
int LancarParcelaComplementarReceber(Connection& conexao, int cliente, int vendedor, int notafiscal,
                                     const QString& operacao, int formaPagto, const QString& planoContas,
                                     Currency valor, const QString& documento, const QDate& vencimento,
                                     const QDate& data);
// The payable twin: document and history as the caller builds them.
int LancarParcelaComplementarPagar(Connection& conexao, int fornecedor, const QString& notafiscal,
                                   const QString& documento, const QString& operacao,
                                   const QString& historico, int formaPagto, const QString& planoContas,
                                   Currency valor, const QDate& vencimento, const QDate& data);
