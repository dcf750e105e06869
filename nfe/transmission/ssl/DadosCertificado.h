#pragma once

#include "nfe/transmission/ssl/SSLTipos.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

// The data of a certificate. Setting the subject derives the company name and CNPJ from "CN=NAME:CNPJ";
// setting the issuer derives the certification authority's name.
class TDadosCertificado {
public:
    QString NumeroSerie;
    QDateTime DataVenc;
    TSSLTipoCertificado Tipo = tpcDesconhecido;
    QString DERBase64;
    QString ThumbPrint;

    const QString& SubjectName() const { return FSubjectName; }
    void SetSubjectName(const QString& valor);
    const QString& IssuerName() const { return FIssuerName; }
    void SetIssuerName(const QString& valor);
    const QString& RazaoSocial() const { return FRazaoSocial; }
    const QString& CNPJ() const { return FCNPJ; }
    const QString& Certificadora() const { return FCertificadora; }

    // Empties every field but ThumbPrint.
    void Clear();

private:
    QString FSubjectName, FIssuerName, FRazaoSocial, FCNPJ, FCertificadora;
};

// The certificates of a store; owns its entries.
class TListaCertificados {
public:
    TDadosCertificado& New();
    void Add(std::unique_ptr<TDadosCertificado> item) { FItens.push_back(std::move(item)); }
    TDadosCertificado& Objects(int indice) const { return *FItens.at(size_t(indice)); }
    int Count() const { return int(FItens.size()); }
    void Clear() { FItens.clear(); }

private:
    std::vector<std::unique_ptr<TDadosCertificado>> FItens;
};
