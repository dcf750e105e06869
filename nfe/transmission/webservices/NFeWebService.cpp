/*
 * Adds the NF-e layer on top of the generic web service. Addresses and versions come from the
 * engine's per-state parameters, and the SSL type and SOAP header are saved at start and restored
 * at the end. The engine's status follows the call and returns to idle at the end. Generators get
 * the configured formatting options.
 */
#include "nfe/transmission/webservices/NFeWebService.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/Gerador.h"
#include "nfe/document/Leitor.h"
#include "nfe/transmission/VzNFe.h"

TNFeWebService::TNFeWebService(TVzNFe& owner)
    : TDFeWebService(owner), FPVzNFe(owner), FPConfiguracoesNFe(owner.Configuracoes()) {}

void TNFeWebService::Clear() {
    TDFeWebService::Clear();
    Status = stIdle;
    // Every clear turns certificate use for HTTP back on.
    FPOwner.SSL().UseCertificateHTTP = true;
}

TdfModeloDF TNFeWebService::ModeloDaChave(const QString& chave) const {
    const QString c = chave.trimmed();
    if (!c.isEmpty()) {
        bool ok = false;
        // The model is read from the key's digits; an empty key or an unreadable model falls back
        // to the configuration.
        const TdfModeloDF modelo = StrToModeloDF(ok, ExtrairModeloChave(c));
        if (ok) return modelo;
    }
    return FPConfiguracoesNFe.Geral().ModeloDF();
}

void TNFeWebService::InicializarServico() {
    TDFeWebService::InicializarServico();
    // Saved here so FinalizarServico can restore whatever a service changes during the call.
    FOldSSLType = FPOwner.SSL().SSLType;
    FOldHeaderElement = HeaderElement;
    if (FPConfiguracoesNFe.Geral().VersaoDF == ve400) HeaderElement.clear();
    FPVzNFe.SetStatus(Status);
}

void TNFeWebService::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    double versao = 0;
    // Clearing first means a layout missing from the parameters leaves blank names for the
    // services to fill.
    FPVzNFe.LerServicoDeParams(Layout, versao, URL, Servico, SoapAction);
    // Two decimals, so a version of 4 becomes "4.00".
    VersaoServico = QString::number(versao, 'f', 2);
}

void TNFeWebService::FinalizarServico() {
    FPOwner.SSL().SSLType = FOldSSLType;
    HeaderElement = FOldHeaderElement;
    FPVzNFe.SetStatus(stIdle);
}

QString TNFeWebService::GerarVersaoDadosSoap() {
    if (VersaoServico.isEmpty()) VersaoServico = FPVzNFe.LerVersaoDeParams(Layout);
    return QStringLiteral("<versaoDados>") + VersaoServico + QStringLiteral("</versaoDados>");
}

void TNFeWebService::ConfigurarOpcoesGerador(TGerador& gerador) const {
    const TGeralConfNFe& geral = FPConfiguracoesNFe.Geral();
    TGeradorOpcoes& o = gerador.Opcoes();
    o.FormatoAlerta = geral.FormatoAlerta();
    o.RetirarAcentos = geral.RetirarAcentos;
    o.RetirarEspacos = geral.RetirarEspacos;
    o.IdentarXML = geral.IdentarXML;
    o.QuebraLinha = FPConfiguracoesNFe.WebServices().QuebradeLinha;
    // The time-zone setting is global, not kept in the generator passed in.
    GetTimeZoneConf().Assign(FPConfiguracoesNFe.WebServices().TimeZoneConf);
}

QString TNFeWebService::DataHoraLog(const QDateTime& dh) {
    return !dh.isValid() || dh == DataHoraZero() ? QString()
                                                 : dh.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}
