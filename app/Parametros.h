/*
 * Declares the parameter snapshot: plain structs grouped by area, gathered in TParametros. The
 * numeric and boolean members start at zero or false, and the strings start empty. The loader's
 * column table fills them one member per column, so a new column needs both a member here and an
 * entry there.
 */
#pragma once

#include "Email.h"

#include <QDateTime>
#include <QString>

struct TParametrosEmpresa {
    int Codigo = 0;
    // Stays a null QDateTime until a row is loaded.
    QDateTime DataAtividade;
    QString Nome, NomeFantasia, CNPJ, IE, IM, CNAE, Endereco, Numero, Bairro, Complemento, Cep, Fone, Fax,
        Email, Site, Contato;
    int IDCidade = 0;
    int IDUF = 0;
    QString Cidade, UF;
    int CodigoPais = 0;
    QString NomePais;
    int REGIME_TRIB = 0;
    // Loaded as a float from REGIME_TRIBALIQUOT; the column name and the member name differ.
    double REGIME_TRIBALIQ = 0;
};

struct TParametrosFinanceiro {
    double Juros = 0, Cartorio = 0;
    int CobrancaDias = 0;
    QString VendaVistaBaixar;
    int DiasBloqueio = 0;
    QString PagarLancarCaixa, PagarLancarBanco, PagarComissao;
    int PagarContaCaixa = 0;
    QString PagarPlanoContas;
    int PagarComissaoVencimento = 0, PagarComissaoContaCaixa = 0, PagarComissaoCentroCusto = 0;
    QString PagarComissaoPlanoconta, ReceberLancarCaixa, ReceberLancarBanco;
    int ReceberContaCaixa = 0;
    QString ReceberPlanoContas, BalcaoLancarCaixa, SiteCotacao;
};

struct TParametrosCompra {
    QString Planocontas;
    int CFOP = 0;
    int Fornecedor = 0;
};

struct TParametrosAlerta {
    QString Estoque, Ctareceber;
    int CtareceberDias = 0;
    QString Ctapagar;
    int CtapagarDias = 0;
    QString Pedidos, Cobranca, Validade;
    int ValidadeDias = 0;
    QString PedidosCompras;
};

struct TParametrosCFOP {
    int VendaUFInterno = 0, VendaUFExterno = 0, DevolucaoUFLocal = 0, DevolucaoUFFora = 0, CompraUFLocal = 0,
        CompraUFFora = 0;
};

struct TParametrosNFE {
    // Set to 0 whenever the stored text is not an integer.
    int Ambiente = 0;
    QString TipoDANFE, FormaEmissao, Modelo, Serie;
    // VersaoNFe comes from no column; the loader always sets it to a fixed value.
    int Sequencia = 0, Lote = 0, VersaoNFe = 0;
    // CertSenha holds the opened secret. It is empty when the secret was sealed at another seat.
    QString CertArquivo, CertSenha, CertSerie;
    // True only for the exact text SIM.
    bool EnviarEmail = false;
    QString GeradorDANFE, RespTec_IDCSRT, RespTec_CSRT, RespTec_CNPJ, RespTec_xContato, RespTec_email,
        RespTec_Fone;
};

struct TParametrosLogotipo {
    QString LogoPrincipal, LogoRelatorios;
};

struct TParametrosCliente {
    int Inatividade = 0, Atrasopermitido = 0;
};

struct TParametrosVenda {
    int Vendedor = 0, Cliente = 0, IDPagto = 0;
    QString Imprimefatura;
};

struct TParametrosPedidos {
    int Entrega = 0;
    QString Baixaestoque, Mensagem;
};

struct TParametrosFrete {
    int Padrao = 0;
};

// The current company's parameters, a snapshot of its CONFIG_PARAMETROS row.
class TParametros {
public:
    TParametrosEmpresa Empresa;
    // On load, the host, user and password are trimmed, and a blank Nome takes the user's value.
    TEmail Email;
    TParametrosFinanceiro Financeiro;
    TParametrosCompra Compra;
    TParametrosAlerta Alerta;
    TParametrosCFOP CFOP;
    TParametrosNFE NFE;
    TParametrosLogotipo Configuracao;
    TParametrosCliente Cliente;
    TParametrosVenda Venda;
    TParametrosPedidos Pedido;
    TParametrosFrete Frete;
    // A stored password was sealed with a key this seat does not have: it reads as empty here.
    bool SegredosDeOutraEstacao = false;
};

// Loads the current company's row into the parameters (empty values when the company has no row).
void CarregarParametros();
// Only calls CarregarParametros; nothing else is refreshed.
void AtualizarParametros();
