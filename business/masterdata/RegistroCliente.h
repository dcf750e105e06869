#pragma once

#include <QString>

#include <optional>

class Connection;

// A customer (or any party of CAD_CLIENTES) as the documents read it: the whole record in one query.
struct TRegistroCliente {
    int Codigo = 0;
    QString Classificacao, ContribuinteICMS, RG_IE, CPF_CNPJ, Nome, DDD_Fone, Fone, Email, CEP, Endereco,
        Numero, Complemento, Bairro, IDCidade, NomeCidade, UF;
};

// The party of that code; empty when there is none. Texts come trimmed.
std::optional<TRegistroCliente> LerCliente(Connection& con, int codigo);
