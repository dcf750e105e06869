#pragma once

#include "platform/core/Currency.h"

#include <QString>

#include <optional>

class Connection;

// A row of CAD_CLIENTES (customers, suppliers and carriers share it) as sales, invoices and finance use
// it, read in one query. Texts are trimmed; a NULL reads as empty text or 0.
struct TRegistroCliente {
    int Codigo = 0;
    QString Classificacao; // "F" or "J"
    QString ContribuinteICMS;
    QString RG_IE, CPF_CNPJ, Nome, Email, DDD_Fone, Fone;
    QString CEP, Endereco, Numero, Complemento, Bairro;
    QString IDCidade; // the IBGE code as stored, empty when unset
    QString NomeCidade, UF;
    QString Bloqueado;
    QString Observacao;
    int Regiao = 0, Vendedor = 0, Transportadora = 0, IDFormaPagto = 0, CFOP = 0;
    Currency CreditoDisponivel; // the computed column: limit less what is open

    bool EstaBloqueado() const {
        return Bloqueado == QLatin1String("S") || Bloqueado == QLatin1String("SIM");
    }
};

// The party with that code; empty when there is none.
std::optional<TRegistroCliente> LerCliente(Connection& conexao, int codigo);

// The routines the screens and the invoice road call on the session's connection; a missing customer
// reads as empty text or 0.
QString EmailCliente(int cliente);
int RegiaoCliente(int cliente);
int VendedorCliente(int cliente);
int FormaPagtoCliente(int cliente);
int TransportadoraCliente(int cliente);
int CFOPCliente(int cliente);
bool ClienteBloqueado(int cliente);
// Never negative.
Currency CreditoDisponivelCliente(int cliente);
// A party's stored CPF/CNPJ (the column `coluna` of CAD_CLIENTES) in SQL as it is compared with
// Validador::DocumentoLimpo of a document: trimmed, without the punctuation the validator ignores, in
// capitals. "12.ABC.345/01DE-35" stored or typed as "12abc34501de35" is one document, and so is a CPF with
// or without its dots.
QString DocumentoParteSql(const QString& coluna = QStringLiteral("CPF_CNPJ"));
// Whether a party holds the document, and the code of the first that does (0): the document compared as
// DocumentoParteSql says, however either was typed. A text that is no document finds none.
bool ContarClientesDocumento(const QString& documento);
int CodigoClienteDocumento(const QString& documento);
// Any column of the customer, named by the caller: trimmed, or upper-cased as stored.
QString CampoCliente(int cliente, const QString& campo);
QString CampoClienteMaiusculo(int cliente, const QString& campo);

// The customer's state against the issuer's, letter case aside; no customer (0, or not found) counts
// as inside.
bool ClienteDentroEstado(int cliente);
// The customer's own CFOP, else the inside- or outside-state sale CFOP of the parameters; 0 when the
// customer does not exist.
int CFOPVendaCliente(int cliente);
