/*
 * Declares the three parts of voiding a range of invoice numbers. TinutNFe builds the request XML
 * through its Gerador or reads a stored one through its Leitor. TRetInutNFe reads the authority's
 * answer. TNFeInutilizacao is the web-service step: it carries the range and justification the
 * caller sets before the call. Afterwards it exposes the answer's status, texts and processed XML
 * only through read-only accessors over private fields.
 */
#pragma once

#include "nfe/document/Gerador.h"
#include "nfe/document/Leitor.h"
#include "nfe/document/Signature.h"
#include "nfe/transmission/webservices/NFeWebService.h"

#include <QDateTime>

// Answer of the voiding service (retInutNFe), also read from a stored processed voiding.
class TRetInutNFe {
public:
    TLeitor Leitor;
    QString versao;
    QString Id;
    TdfTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString xJust;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QDateTime dhRecbto;
    QString nProt;

    bool LerXml();
};

// The voiding request (inutNFe); it also reads a stored voiding document back.
class TinutNFe {
public:
    TGerador Gerador;
    TLeitor Leitor;
    TdfTipoAmbiente tpAmb = taProducao;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QString xJust;
    QString ID;
    QString Versao;
    TRetInutNFe RetInutNFe;
    TSignature signature;
    QString XML;

    bool GerarXML();
    bool LerXML(const QString& caminhoArquivo);
    bool LerXMLFromString(const QString& axml);
    QString ObterNomeArquivo() const;
};

// Tells the tax authority that a range of invoice numbers will never be used.
class TNFeInutilizacao : public TNFeWebService {
public:
    explicit TNFeInutilizacao(TVzNFe& owner);

    QString ID;
    QString Protocolo;
    int Modelo = 0;
    int Serie = 0;
    QString CNPJ;
    int Ano = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
    QString NomeArquivo;

    // Readable here but written only through SetJustificativa, so the length check below is
    // applied to every value stored.
    const QString& Justificativa() const { return FJustificativa; }
    // Trimmed; an empty or shorter than 15 characters justification is refused.
    void SetJustificativa(const QString& valor);

    const QString& versao() const { return Fversao; }
    TdfTipoAmbiente TpAmb() const { return FTpAmb; }
    const QString& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    const QString& xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    const QDateTime& dhRecbto() const { return FdhRecbto; }
    const QString& XML_ProcInutNFe() const { return FXML_ProcInutNFe; }

    void Clear() override;

protected:
    QString NomeClasse() const override { return QStringLiteral("TNFeInutilizacao"); }
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarPrefixoArquivo() const override;

private:
    QString FJustificativa, Fversao, FverAplic, FxMotivo, FXML_ProcInutNFe;
    // Starts as homologation until an answer sets it, unlike the tpAmb fields of TRetInutNFe and
    // TinutNFe, which start at production.
    TdfTipoAmbiente FTpAmb = taHomologacao;
    int FcStat = 0, FcUF = 0;
    QDateTime FdhRecbto;
};
