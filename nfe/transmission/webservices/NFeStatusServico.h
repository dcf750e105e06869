/*
 * Declares the status request, the answer reader and the service that joins them.
 * TNFeStatusServico builds a TConsStatServ to send, parses the reply with a TRetConsStatServ and
 * keeps copies of the answer's fields behind read-only accessors.
 */
#pragma once

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/Gerador.h"
#include "nfe/document/Leitor.h"
#include "nfe/transmission/webservices/NFeWebService.h"

#include <QDateTime>

// Request of the status service (consStatServ).
class TConsStatServ {
public:
    // tagGrupoMsg is appended to the root element names; nameSpace is inserted verbatim into the
    // opening tag.
    TConsStatServ(const QString& versao, const QString& nameSpace, const QString& tagGrupoMsg, bool gerarCUF);

    TGerador Gerador;
    TdfTipoAmbiente tpAmb = taHomologacao;
    int cUF = 0;

    bool GerarXML();
    QString ObterNomeArquivo() const;

private:
    QString FVersao, FNameSpace, FtagGrupoMsg;
    // Whether the request includes the state code.
    bool FGerarcUF;
};

// Answer of the status service (retConsStatServ).
class TRetConsStatServ {
public:
    explicit TRetConsStatServ(const QString& tagGrupoMsg = {});

    // Must be given the answer text before LerXml is called.
    TLeitor Leitor;
    QString versao;
    TdfTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QDateTime dhRecbto;
    int tMed = 0;
    QDateTime dhRetorno;
    QString xObs;

    bool LerXml();

private:
    // Suffix of the expected root name retConsStatServ.
    QString FtagGrupoMsg;
};

// Whether the authorisation services of the configured state and environment are in operation.
class TNFeStatusServico : public TNFeWebService {
public:
    explicit TNFeStatusServico(TVzNFe& owner);

    const QString& versao() const { return Fversao; }
    TdfTipoAmbiente tpAmb() const { return FtpAmb; }
    const QString& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    const QString& xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    const QDateTime& dhRecbto() const { return FdhRecbto; }
    int TMed() const { return FTMed; }
    const QDateTime& dhRetorno() const { return FdhRetorno; }
    const QString& xObs() const { return FxObs; }

    void Clear() override;

protected:
    QString NomeClasse() const override { return QStringLiteral("TNFeStatusServico"); }
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarMsgErro(const std::exception& e) const override;

private:
    QString Fversao, FverAplic, FxMotivo, FxObs;
    TdfTipoAmbiente FtpAmb = taHomologacao;
    int FcStat = 0, FcUF = 0, FTMed = 0;
    QDateTime FdhRecbto, FdhRetorno;
};
