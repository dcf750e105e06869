/*
 * Copies the session company's certificate settings into an NFe engine and sets the engine's TLS
 * type from the company's configuration row. ConfigurarTipoTLS alone maps the stored text to a TLS
 * setting.
 */
#include "CertificadoEmpresa.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/db/Connection.h"

void AplicarCertificadoEmpresa(TVzNFe& motor) {
    // When no parameters are loaded, the engine is left untouched, including its TLS setting.
    if (!GParametros) return;
    const TParametrosNFE& nfe = GParametros->NFE;
    TCertificadosConf& cert = motor.Configuracoes().Certificados();
    cert.SetArquivoPFX(nfe.CertArquivo);
    cert.SetSenha(nfe.CertSenha.toLocal8Bit());
    cert.SetNumeroSerie(nfe.CertSerie);
    // A missing CONFIG_PARAMETROS row gives a text other than LT_TLSV1_2, so the engine falls back
    // to LT_all.
    ConfigurarTipoTLS(motor, ConexaoSessao()
                                 .QueryValue(QStringLiteral("SELECT TSL_TIPO FROM CONFIG_PARAMETROS WHERE "
                                                            "EMPRESA=:EMPRESA"),
                                             {{QStringLiteral("EMPRESA"), EmpresaSessao()}})
                                 .toString());
}

void ConfigurarTipoTLS(TVzNFe& nfe, const QString& tipo) {
    nfe.Configuracoes().WebServices().SetSSLType(tipo == QLatin1String("LT_TLSV1_2") ? LT_TLSv1_2 : LT_all);
}
