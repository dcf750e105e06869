#pragma once

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/Gerador.h"
#include "nfe/document/Leitor.h"
#include "nfe/document/NFeLista.h"
#include "nfe/transmission/webservices/NFeWebService.h"

#include <functional>

// Request of the CSC administration (admCscNFCe); the code travels only to revoke it.
class TAdmCSCNFCe {
public:
    TGerador Gerador;
    QString Versao;
    TdfTipoAmbiente tpAmb = taHomologacao;
    TdfIndOperacao indOP = ioConsultaCSC;
    QString raizCNPJ;
    int idCsc = 0;
    QString codigoCsc;

    bool GerarXML();
    QString ObterNomeArquivo() const;
};

struct TRetdadosCscCollectionItem {
    int idCsc = 0;
    QString codigoCsc;
};

using TRetdadosCscCollection = TNFeLista<TRetdadosCscCollectionItem>;

// Answer of the CSC administration (retAdmCscNFCe).
class TRetAdmCSCNFCe {
public:
    TLeitor Leitor;
    QString versao;
    TdfTipoAmbiente tpAmb = taHomologacao;
    TdfIndOperacao indOP = ioConsultaCSC;
    int cStat = 0;
    QString xMotivo;
    // Always at least one item after a successful reading.
    TRetdadosCscCollection dadosCsc;

    bool LerXml();
};

// Lists, asks for or revokes the NFC-e security codes (CSC) of the company (root of its CNPJ).
class TAdministrarCSCNFCe : public TNFeWebService {
public:
    explicit TAdministrarCSCNFCe(TVzNFe& owner);

    QString RaizCNPJ;
    TdfIndOperacao indOP = ioConsultaCSC;
    int idCsc = 0;
    QString codigoCsc;

    const TRetAdmCSCNFCe& retAdmCSCNFCe() const { return *FretAdmCSCNFCe; }

    void Clear() override;

protected:
    QString NomeClasse() const override { return QStringLiteral("TAdministrarCSCNFCe"); }
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarMsgErro(const std::exception& e) const override;
    // The request and answer files keep every field but the codes themselves, which are secrets.
    void SalvarEnvio() override;
    void SalvarResposta() override;

private:
    void SalvarMascarado(const std::function<void()>& salvar, QString& texto, QString& soap);

    std::unique_ptr<TRetAdmCSCNFCe> FretAdmCSCNFCe;
};
