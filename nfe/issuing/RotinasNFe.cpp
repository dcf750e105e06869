#include "RotinasNFe.h"

#include "nfe/transmission/VzNFe.h"

namespace {

struct TBibliotecas {
    const char* Tipo;
    TSSLLib Lib;
    TSSLCryptLib Crypt;
    TSSLHttpLib Http;
    TSSLXmlSignLib XmlSign;
};

constexpr TBibliotecas GBibliotecas[] = {
    {"OPENSSL", libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
    {"CAPICOM", libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
    {"WINCRYPT", libWinCrypt, cryWinCrypt, httpWinHttp, xsMsXml},
};

} // namespace

void ConfigurarBibliotecaSSL(TVzNFe& nfe, const QString& tipo) {
    TGeralConfNFe& geral = nfe.Configuracoes().Geral();
    geral.SetSSLLib(libNone);
    geral.SetSSLCryptLib(cryNone);
    geral.SetSSLHttpLib(httpNone);
    geral.SetSSLXmlSignLib(xsNone);
    for (const TBibliotecas& b : GBibliotecas)
        if (tipo == QLatin1String(b.Tipo)) {
            geral.SetSSLLib(b.Lib);
            geral.SetSSLCryptLib(b.Crypt);
            geral.SetSSLHttpLib(b.Http);
            geral.SetSSLXmlSignLib(b.XmlSign);
        }
}

void ConfigurarTipoTLS(TVzNFe& nfe, const QString& tipo) {
    nfe.Configuracoes().WebServices().SetSSLType(tipo == QLatin1String("LT_TLSV1_2") ? LT_TLSv1_2 : LT_all);
}
