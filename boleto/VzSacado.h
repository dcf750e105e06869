#pragma once

#include "VzBoletoTipos.h"

#include <QString>

// The guarantor of a payer.
struct TVzSacadoAvalista {
    TVzPessoa Pessoa = TVzPessoa::pFisica;
    QString NomeAvalista, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email, Fone;
    QString InscricaoNr;
};

// The payer of one title; plain data, checked by nobody here.
struct TVzSacado {
    TVzPessoa Pessoa = TVzPessoa::pFisica;
    TVzSacadoAvalista SacadoAvalista;
    QString NomeSacado, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email, Fone;

    const QString& Avalista() const { return SacadoAvalista.NomeAvalista; }
    void SetAvalista(const QString& v) { SacadoAvalista.NomeAvalista = v; }
};
