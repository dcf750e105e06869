#include "AmbienteSSL.h"
#include "NotasFiscaisTeste.h"

namespace {

// An invoice as an integration writes it by hand: only what it has to say, the rest by default.
const char* const GIniManual = R"([Identificacao]
cUF=35
cNF=20192019
natOp=VENDA DE MERCADORIA
mod=55
Serie=1
nNF=77
dhEmi=10/03/2026 09:59:00
tpNF=1
idDest=1
cMunFG=3550308
tpImp=1
finNFe=1
indFinal=1
indPres=1

[Emitente]
CNPJCPF=11222333000181
xNome=EMPRESA TESTE LTDA
IE=110042490114
CRT=3
xLgr=RUA DAS FLORES
nro=10
xBairro=CENTRO
cMun=3550308
xMun=SAO PAULO
UF=SP
CEP=01001000

[Destinatario]
CNPJCPF=75335849000115
xNome=CLIENTE DESTINATARIO SA
indIEDest=9
xLgr=AVENIDA BRASIL
nro=200
xBairro=JARDIM
cMun=3550308
xMun=SAO PAULO
UF=SP
CEP=01311000

[Produto001]
cProd=1208
cEAN=7897846902086
xProd=QUINOA 100G
NCM=10085090
CFOP=5102
uCom=UN
qCom=2
vUnCom=7,50
vProd=15,00
cEANTrib=7897846902086
uTrib=UN
qTrib=2
vUnTrib=7,50

[ICMS001]
orig=0
CST=00
modBC=3
vBC=15,00
pICMS=18,00
vICMS=2,70

[PIS001]
CST=07

[COFINS001]
CST=07

[Total]
vBC=15,00
vICMS=2,70
vProd=15,00
vNF=15,00

[Transportador]
modFrete=9

[pag001]
tPag=01
vPag=15,00
)";

} // namespace

TEST_F(ListaNotas, LoadFromIniManualAssinaEValida) {
    TNotasFiscais& lista = nfe.NotasFiscais();
    EXPECT_EQ(lista.GerarIni(), QString());
    ASSERT_TRUE(lista.LoadFromIni(QString::fromUtf8(GIniManual)));
    ASSERT_EQ(lista.Count(), 1);
    NotaFiscal& n = lista[0];
    EXPECT_EQ(n.NFe().Ide.nNF, 77);
    // What the text leaves out comes from the configuration.
    EXPECT_EQ(n.NFe().Ide.tpAmb, taHomologacao);
    ASSERT_NO_THROW(n.Assinar());
    EXPECT_NO_THROW(n.Validar()) << n.ErroValidacaoCompleto().toStdString();
    EXPECT_TRUE(VerificaComXmlsec(n.XMLAssinado()));

    // The list's INI is the first invoice's, and reads back to the same document.
    const QString ini = lista.GerarIni();
    EXPECT_TRUE(ini.startsWith(QLatin1String("[infNFe]\r\nID=NFe") + n.NumID()));
    TVzNFe outro;
    outro.Configuracoes().Assign(nfe.Configuracoes());
    ASSERT_TRUE(outro.NotasFiscais().LoadFromIni(ini));
    EXPECT_EQ(NFeWTeste::Elemento(outro.NotasFiscais()[0].GerarXML(), QStringLiteral("infNFe")),
              NFeWTeste::Elemento(n.XMLOriginal(), QStringLiteral("infNFe")));
    EXPECT_EQ(outro.NotasFiscais().GerarIni(), ini);

    // A number that does not read stops the load with the section and key named.
    try {
        lista.LoadFromIni(QStringLiteral("[Total]\r\nvNF=1.234,56\r\n"));
        ADD_FAILURE() << "sem exceção";
    } catch (const EVeloraErro& e) {
        EXPECT_TRUE(e.Mensagem().contains(QLatin1String("vNF"))) << e.Mensagem().toStdString();
    }
}
