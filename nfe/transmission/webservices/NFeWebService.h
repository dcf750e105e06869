#pragma once

#include "nfe/document/EnumsNFe.h"
#include "nfe/transmission/ssl/SSLTipos.h"
#include "nfe/transmission/webservices/DFeWebService.h"

#include <QDateTime>

class TVzNFe;
class TConfiguracoesNFe;
class TGerador;

// The NF-e layer: addresses and versions from the per-state table, no SOAP header from layout 4.00,
// the engine's status while the call runs.
class TNFeWebService : public TDFeWebService {
public:
    explicit TNFeWebService(TVzNFe& owner);

    TStatusVzNFe Status = stIdle;
    TLayOut Layout = LayNfeStatusServico;

    void Clear() override;
    // The model of the document of the key; the configured one when the key does not say.
    TdfModeloDF ModeloDaChave(const QString& chave) const;

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void FinalizarServico() override;
    QString GerarVersaoDadosSoap() override;
    void ConfigurarOpcoesGerador(TGerador& gerador) const;
    // "dd/mm/yyyy hh:nn:ss" for the log lines; empty for an unset date-time.
    static QString DataHoraLog(const QDateTime& dh);

    TVzNFe& FPVzNFe;
    TConfiguracoesNFe& FPConfiguracoesNFe;

private:
    TSSLType FOldSSLType = LT_all;
    QString FOldHeaderElement;
};
