#pragma once

#include "nfe/document/Gerador.h"
#include "nfe/document/Leitor.h"
#include "nfe/document/NFeLista.h"
#include "nfe/transmission/webservices/NFeWebService.h"

#include <QDate>
#include <QDateTime>

// Request of the taxpayer registry query (ConsCad): one search key, IE before CNPJ before CPF.
class TConsCad {
public:
    TGerador Gerador;
    QString UF, IE, CNPJ, CPF, Versao;

    bool GerarXML();
};

// One registration found (infCad).
struct TInfCadCollectionItem {
    QString IE, CNPJ, CPF, UF;
    int cSit = 0;
    int indCredNFe = 0;
    int indCredCTe = 0;
    QString xNome, xFant, xRegApur;
    int CNAE = 0;
    QDate dIniAtiv, dUltSit, dBaixa;
    QString IEUnica, IEAtual;
    QString xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun;
    int CEP = 0;
};

using TInfCadCollection = TNFeLista<TInfCadCollectionItem>;

// Answer of the registry query (retConsCad).
class TRetConsCad {
public:
    TLeitor Leitor;
    QString versao, verAplic;
    int cStat = 0;
    QString xMotivo, UF, IE, CNPJ, CPF;
    QDateTime dhCons;
    int cUF = 0;
    // Always at least one item after a successful reading.
    TInfCadCollection InfCad;

    bool LerXml();
};

// The registration data of a taxpayer of a state, found by IE, CNPJ or CPF.
class TNFeConsultaCadastro : public TNFeWebService {
public:
    explicit TNFeConsultaCadastro(TVzNFe& owner);

    // Empty: the configured state.
    QString UF;
    const QString& IE() const { return FIE; }
    const QString& CNPJ() const { return FCNPJ; }
    const QString& CPF() const { return FCPF; }
    // A non-empty key empties the other two: the request carries one key.
    void SetIE(const QString& valor);
    void SetCNPJ(const QString& valor);
    void SetCPF(const QString& valor);

    const QString& versao() const { return Fversao; }
    const QString& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    const QString& xMotivo() const { return FxMotivo; }
    const QDateTime& DhCons() const { return FDhCons; }
    int cUF() const { return FcUF; }
    const TRetConsCad& RetConsCad() const { return *FRetConsCad; }

    void Clear() override;

protected:
    QString NomeClasse() const override { return QStringLiteral("TNFeConsultaCadastro"); }
    void InicializarServico() override;
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    void FinalizarServico() override;
    QString GerarMsgLog() const override;
    QString GerarUFSoap() const override;

private:
    bool EhMT400() const;

    QString FIE, FCNPJ, FCPF;
    QString Fversao, FverAplic, FxMotivo;
    int FcStat = 0, FcUF = 0;
    QDateTime FDhCons;
    std::unique_ptr<TRetConsCad> FRetConsCad;
    QString FOldBodyElement;
};
