/*
 * Checks how the writer lays out the people and places of a note: the addressee, the issuer, the
 * tax-office group (avulsa), the pick-up and delivery places and the authorised-download entries.
 * Each test starts from NotaMinima, changes a few fields and writes the note, either through
 * Escrever or through a TNFeW and GerarXml. It then cuts pieces out with Elemento or Elementos and
 * compares them, together with the generator's alert list. Some tests switch writer options
 * (ValidarInscricoes, NormatizarMunicipios) between runs of one TNFeW, so each GerarXml has to
 * reflect the options as they are at that call. The municipality test fills the shared table and
 * empties it again at the end.
 */
#include "NFeWTeste.h"

#include "nfe/document/VzIBGE.h"

using namespace NFeWTeste;

namespace {

// The fixture adds nothing to Escrita; it only gives these tests their own suite name.
class NFeWParticipantes : public Escrita {};

// An empty CNPJCPF with a country code other than the issuer's makes the writer emit an empty
// idEstrangeiro. The address is replaced by the fixed 9999999, EXTERIOR and EX, whatever cMun,
// xMun and UF held. A CEP of 0 leaves the CEP element out.
TEST_F(NFeWParticipantes, DestinatarioEstrangeiro) {
    TNFe nfe = NotaMinima();
    TDest& d = nfe.Dest;
    d.CNPJCPF.clear();
    d.EnderDest.cPais = 132; // Afghanistan, a listed code
    d.EnderDest.xPais = QStringLiteral("AFEGANISTAO");
    d.EnderDest.cMun = 0;
    d.EnderDest.xMun = QStringLiteral("CABUL");
    d.EnderDest.UF = QStringLiteral("XX");
    d.EnderDest.CEP = 0;
    TNFeW w(nfe);
    w.GerarXml();
    EXPECT_EQ(
        Elemento(w.Gerador().ArquivoFormatoXML(), "dest"),
        "<dest><idEstrangeiro/><xNome>CLIENTE DESTINATARIO SA</xNome><enderDest><xLgr>AVENIDA BRASIL</xLgr>"
        "<nro>200</nro><xBairro>JARDIM</xBairro><cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"
        "<cPais>132</cPais><xPais>AFEGANISTAO</xPais></enderDest><indIEDest>9</indIEDest></dest>");
    // The foreign addressee without an id must raise no alert at all; the stream operator prints
    // them if it does.
    EXPECT_TRUE(w.Gerador().ListaDeAlertas().isEmpty())
        << w.Gerador().ListaDeAlertas().join('\n').toStdString();

    // A filled foreign id is written in place of the empty element.
    d.idEstrangeiro = QStringLiteral("AB123456");
    EXPECT_TRUE(
        Elemento(Escrever(nfe), "dest").startsWith("<dest><idEstrangeiro>AB123456</idEstrangeiro><xNome>"));
    // Below 3.00 the layout knows no foreign id.
    nfe.infNFe.SetVersao(2.00);
    // There the empty document falls back to a CNPJ of fourteen zeros, the same as a national
    // addressee without one.
    EXPECT_TRUE(Elemento(Escrever(nfe), "dest").startsWith("<dest><CNPJ>00000000000000</CNPJ><xNome>"));
}

// One presence case: modelo is 55 or 65, preencher rebuilds the addressee and comDest says whether
// a dest group must appear in the output.
struct CasoPresencaDest {
    const char* nome;
    int modelo;
    void (*preencher)(TDest&);
    bool comDest;
};

// In model 55 the dest group is always written. In model 65 an empty addressee drops it, and any
// one of a CPF, a foreign id or the UF EX brings it back.
TEST_F(NFeWParticipantes, DestinatarioDaNFCeSoQuandoIdentificado) {
    const CasoPresencaDest casos[] = {
        {"NF-e sem documento", 55, [](TDest& d) { d = TDest(); }, true},
        {"NFC-e sem consumidor", 65, [](TDest& d) { d = TDest(); }, false},
        {"NFC-e com CPF", 65,
         [](TDest& d) {
             // Each lambda resets to an empty TDest first, so the case differs from an empty
             // addressee in exactly one field.
             d = TDest();
             d.CNPJCPF = "12345678909";
         },
         true},
        {"NFC-e com id estrangeiro", 65,
         [](TDest& d) {
             d = TDest();
             d.idEstrangeiro = "X1";
         },
         true},
        {"NFC-e com endereço no exterior", 65,
         [](TDest& d) {
             d = TDest();
             d.EnderDest.UF = "EX";
         },
         true},
    };
    for (const CasoPresencaDest& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe = NotaMinima(c.modelo);
        c.preencher(nfe.Dest);
        // Only the presence of the opening tag is checked; the contents are covered by the checks
        // below the loop.
        EXPECT_EQ(Escrever(nfe).contains("<dest>"), c.comDest);
    }
    // A model-55 addressee without a document gets 14 zeros; an NFC-e consumer without address no enderDest.
    TNFe nfe = NotaMinima();
    nfe.Dest.CNPJCPF.clear();
    EXPECT_TRUE(Elemento(Escrever(nfe), "dest").startsWith("<dest><CNPJ>00000000000000</CNPJ>"));
    TNFe nfce = NotaMinima(65);
    nfce.Dest = TDest();
    nfce.Dest.CNPJCPF = "12345678909";
    // With only a CPF and indIEDest 9, the NFC-e addressee is written with just those two
    // elements: no xNome, no enderDest and no IE.
    nfce.Dest.indIEDest = inNaoContribuinte;
    EXPECT_EQ(Elemento(Escrever(nfce), "dest"),
              "<dest><CPF>12345678909</CPF><indIEDest>9</indIEDest></dest>");
}

// In the homologation environment the addressee's name is replaced by a fixed text, in both
// models.
TEST_F(NFeWParticipantes, NomeDoDestinatarioEmHomologacao) {
    for (int modelo : {55, 65}) {
        TNFe nfe = NotaMinima(modelo);
        nfe.Ide.tpAmb = taHomologacao;
        // The third argument starts the search at the dest group, so the issuer's xNome, which
        // comes earlier, is not matched. Escrever is called twice and must give the same text both
        // times.
        EXPECT_EQ(Elemento(Escrever(nfe), "xNome", int(Escrever(nfe).indexOf("<dest>"))),
                  "<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>");
    }
}

// One case for the addressee's IE: the version and model of the note, the declared indicator and
// the raw IE text.
struct CasoIE {
    const char* nome;
    double versao;
    int modelo;
    TdfindIEDest ind;
    const char* ie;
    const char* esperado; // the IE element, or empty when none
};

TEST_F(NFeWParticipantes, InscricaoDoDestinatario) {
    const CasoIE casos[] = {
        {"não contribuinte sem IE", 4.00, 55, inNaoContribuinte, "", ""},
        {"isento com IE dada", 4.00, 55, inIsento, "110.042.490.114", ""},
        {"contribuinte com pontuação", 4.00, 55, inContribuinte, "110.042.490.114", "<IE>110042490114</IE>"},
        {"ISENTO como está", 4.00, 55, inNaoContribuinte, "ISENTO", "<IE>ISENTO</IE>"},
        {"em branco na NF-e", 4.00, 55, inContribuinte, "  ", "<IE/>"},
        {"em branco na NFC-e", 4.00, 65, inContribuinte, "  ", ""},
        {"vazia antes de 3.00", 2.00, 55, inNaoContribuinte, "", "<IE/>"},
    };
    for (const CasoIE& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe = NotaMinima(c.modelo, c.versao);
        nfe.Dest.indIEDest = c.ind;
        nfe.Dest.IE = QString::fromLatin1(c.ie);
        // The IE is looked up inside dest only, so the issuer's IE is never matched. An absent
        // element has to compare equal to the empty expectation.
        EXPECT_EQ(Elemento(Elemento(Escrever(nfe), "dest"), "IE"), QString::fromLatin1(c.esperado));
        // For versions below 3.10, writing is expected to change the caller's note, setting
        // indIEDest to inContribuinte whatever it held before.
        if (c.versao < 3.10) {
            EXPECT_EQ(nfe.Dest.indIEDest, inContribuinte);
        }
    }
}

// Registration numbers are only checked when ValidarInscricoes is on.
TEST_F(NFeWParticipantes, InscricoesConferidasPelaOpcao) {
    TNFe nfe = NotaMinima();
    nfe.Emit.IE = QStringLiteral("110042490104");
    nfe.Dest.indIEDest = inContribuinte;
    nfe.Dest.IE = QStringLiteral("18100100000048"); // PE's form, addressee in SP
    nfe.Dest.ISUF = QStringLiteral("123456789");
    TNFeW w(nfe);
    // Without the option, the malformed issuer IE, addressee IE and ISUF pass, and GerarXml
    // reports success.
    EXPECT_TRUE(w.GerarXml());
    w.Opcoes().ValidarInscricoes = true;
    w.GerarXml();
    // With the option on, the same writer reports the three bad values in the order issuer IE,
    // addressee IE, SUFRAMA number.
    EXPECT_EQ(w.Gerador().ListaDeAlertas(),
              (QStringList{"TAG:<emit> ID:C17/IE(Inscrição Estadual) - Conteúdo inválido.",
                           "TAG:<dest> ID:E17/IE(Inscrição Estadual) - Conteúdo inválido.",
                           "TAG:<dest> ID:E18/ISUF(Inscrição na SUFRAMA) - Conteúdo inválido."}));
    // An empty issuer IE turns into a missing-value alert. The punctuated addressee IE is
    // accepted, and an empty ISUF is not checked at all.
    nfe.Emit.IE.clear();
    nfe.Dest.IE = QStringLiteral("110.042.490.114");
    nfe.Dest.ISUF.clear();
    w.GerarXml();
    EXPECT_EQ(w.Gerador().ListaDeAlertas(),
              QStringList{"TAG:<emit> ID:C17/IE(Inscrição Estadual) - Nenhum valor informado."});
    // The tax office issues without the issuer's registration.
    nfe.Ide.procEmi = peAvulsaFisco;
    // With procEmi set to peAvulsaFisco, the missing issuer IE no longer alerts, so the run
    // succeeds.
    EXPECT_TRUE(w.GerarXml());
}

// In the full issuer group, xFant follows xNome, xCpl sits between nro and xBairro, and fone comes
// last in enderEmit. The phone keeps only its digits ("(11) 3333-4444" becomes 1133334444), and
// crtSimplesNacional is written as 1.
TEST_F(NFeWParticipantes, EmitenteCompleto) {
    TNFe nfe = NotaMinima();
    TEmit& e = nfe.Emit;
    e.xFant = QStringLiteral("FLORES");
    e.EnderEmit.xCpl = QStringLiteral("SALA 2");
    e.EnderEmit.fone = QStringLiteral("(11) 3333-4444");
    e.IE = QStringLiteral("ISENTO");
    e.IEST = QStringLiteral("123456");
    e.IM = QStringLiteral("998877");
    e.CNAE = QStringLiteral("4751201");
    e.CRT = crtSimplesNacional;
    EXPECT_EQ(
        Elemento(Escrever(nfe), "emit"),
        "<emit><CNPJ>34128745000152</CNPJ><xNome>EMPRESA EMITENTE LTDA</xNome><xFant>FLORES</xFant>"
        "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>10</nro><xCpl>SALA 2</xCpl><xBairro>CENTRO</xBairro>"
        "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais>"
        "<xPais>BRASIL</xPais><fone>1133334444</fone></enderEmit><IE>ISENTO</IE><IEST>123456</IEST>"
        "<IM>998877</IM><CNAE>4751201</CNAE><CRT>1</CRT></emit>");
    // Without a municipal registration the activity code stays out.
    e.IM.clear();
    EXPECT_FALSE(Escrever(nfe).contains("<CNAE>"));
}

TEST_F(NFeWParticipantes, AvulsaRetiradaEntregaEAutorizados) {
    TNFe nfe = NotaMinima();
    TAvulsa& a = nfe.Avulsa;
    a.CNPJ = QStringLiteral("46377222000129");
    a.xOrgao = QStringLiteral("SEFAZ");
    a.matr = QStringLiteral("123");
    a.xAgente = QStringLiteral("FISCAL");
    a.UF = QStringLiteral("SP");
    a.repEmi = QStringLiteral("POSTO 1");
    // A vDAR of 12.5 is written with two decimals as 12.50, and dPag is written as a date only.
    a.vDAR = Currency::FromDouble(12.5);
    a.dPag = QDateTime(QDate(2019, 5, 3), QTime(0, 0));
    TRetirada& r = nfe.Retirada;
    // The punctuated CPF of the pick-up place is reduced to its eleven digits.
    r.CNPJCPF = QStringLiteral("123.456.789-09");
    r.xLgr = QStringLiteral("RUA A");
    r.nro = QStringLiteral("1");
    r.xBairro = QStringLiteral("B");
    r.cMun = 3550308;
    r.xMun = QStringLiteral("SAO PAULO");
    r.UF = QStringLiteral("SP");
    r.IE = QStringLiteral("ISENTO");
    TEntrega& en = nfe.Entrega;
    en.CNPJCPF = QStringLiteral("1234567890");
    en.xLgr = QStringLiteral("CALLE 9");
    en.nro = QStringLiteral("9");
    en.xBairro = QStringLiteral("C");
    en.cMun = 3550308;
    en.xMun = QStringLiteral("SAO PAULO");
    en.UF = QStringLiteral("SP");
    en.cPais = 1058;
    en.IE = QStringLiteral("110.042.490.114");
    // Eleven download entries, one more than the maximum of 10, to trigger the count alert.
    for (int i = 0; i < 11; ++i)
        nfe.autXML.New().CNPJCPF = QStringLiteral("12345678909");
    TNFeW w(nfe);
    w.GerarXml();
    const QString xml = w.Gerador().ArquivoFormatoXML();
    // The key is the tax office's.
    EXPECT_TRUE(nfe.infNFe.ID.startsWith("NFe351905463772220001295500"));
    EXPECT_EQ(
        Elemento(xml, "avulsa"),
        "<avulsa><CNPJ>46377222000129</CNPJ><xOrgao>SEFAZ</xOrgao><matr>123</matr><xAgente>FISCAL</xAgente>"
        "<UF>SP</UF><vDAR>12.50</vDAR><repEmi>POSTO 1</repEmi><dPag>2019-05-03</dPag></avulsa>");
    EXPECT_EQ(Elemento(xml, "retirada"), "<retirada><CPF>12345678909</CPF><xLgr>RUA "
                                         "A</xLgr><nro>1</nro><xBairro>B</xBairro><cMun>3550308</cMun>"
                                         "<xMun>SAO PAULO</xMun><UF>SP</UF><IE>ISENTO</IE></retirada>");
    // The place's CPF is not zero-filled: a ten-digit one is an invalid CPF.
    EXPECT_EQ(Elemento(xml, "entrega"),
              "<entrega><CPF>1234567890</CPF><xLgr>CALLE "
              "9</xLgr><nro>9</nro><xBairro>C</xBairro><cMun>3550308</cMun>"
              "<xMun>SAO PAULO</xMun><UF>SP</UF><cPais>1058</cPais><IE>110042490114</IE></entrega>");
    // All eleven entries are written even though they exceed the maximum; only an alert is raised.
    EXPECT_EQ(Elementos(xml, "autXML").size(), 11);
    // The authorised-download entries follow the delivery group directly.
    EXPECT_TRUE(xml.contains("</entrega><autXML><CPF>12345678909</CPF></autXML>"));
    const QStringList alertas = w.Gerador().ListaDeAlertas();
    // Exactly two alerts contain the word entrega; the delivery group above is still written in
    // full.
    EXPECT_EQ(alertas.filter("entrega").size(), 2) << alertas.join('\n').toStdString();
    // The count alert comes last and has an empty TAG path, so it is raised after all groups have
    // been written.
    EXPECT_EQ(alertas.last(),
              "TAG: ID:G50/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 10.");
}

// The same pick-up address is written two ways. With the issuer in 1058, the place in 2755 keeps
// its own cMun, xMun and UF. After the issuer's country is also set to 2755, the place is written
// with the fixed 9999999, EXTERIOR and EX.
TEST_F(NFeWParticipantes, RetiradaNoExteriorSoPeloPaisDoEmitente) {
    TNFe nfe = NotaMinima();
    TRetirada& r = nfe.Retirada;
    r.CNPJCPF = QStringLiteral("34128745000152");
    r.xLgr = QStringLiteral("RUE 1");
    r.nro = QStringLiteral("1");
    r.xBairro = QStringLiteral("B");
    r.cMun = 1234567;
    r.xMun = QStringLiteral("PARIS");
    r.UF = QStringLiteral("SP");
    r.cPais = 2755;
    EXPECT_TRUE(
        Elemento(Escrever(nfe), "retirada").contains("<cMun>1234567</cMun><xMun>PARIS</xMun><UF>SP</UF>"));
    nfe.Emit.EnderEmit.cPais = 2755;
    EXPECT_TRUE(
        Elemento(Escrever(nfe), "retirada").contains("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"));
}

// With NormatizarMunicipios the table completes a missing code from the name (issuer, addressee and
// pick-up place) and a missing name from the code; a foreign address and the delivery place stay as
// they are, and without the option nothing is completed.
TEST_F(NFeWParticipantes, MunicipiosCompletadosPelaTabela) {
    // The table is shared, so the three rows loaded here are visible to every writer until the
    // table is emptied at the end of the test.
    TVzIBGE& tabela = ObterTabelaMunicipios({});
    tabela.Carregar({{3509502, QStringLiteral("Campinas"), QStringLiteral("SP")},
                     {3550308, QStringLiteral("São Paulo"), QStringLiteral("SP")},
                     {4314902, QStringLiteral("Porto Alegre"), QStringLiteral("RS")}});
    TNFe nfe = NotaMinima();
    nfe.Emit.EnderEmit.cMun = 0;
    // The name in capitals still finds Campinas, so the match ignores case. The name itself is
    // written as given; only the code 3509502 is filled in.
    nfe.Emit.EnderEmit.xMun = QStringLiteral("CAMPINAS");
    nfe.Dest.EnderDest.xMun.clear();
    // Only the code is given here, so the table supplies the name, Porto Alegre, spelled as it is
    // stored.
    nfe.Dest.EnderDest.cMun = 4314902;
    nfe.Dest.EnderDest.UF = QStringLiteral("RS");
    TRetirada& r = nfe.Retirada;
    r.CNPJCPF = QStringLiteral("34128745000152");
    r.xLgr = QStringLiteral("RUA 1");
    r.nro = QStringLiteral("1");
    r.xBairro = QStringLiteral("B");
    // Sao Paulo without the accent still finds 3550308 for the pick-up place, and the name stays
    // as written.
    r.xMun = QStringLiteral("Sao Paulo");
    r.UF = QStringLiteral("SP");
    // The delivery place copies the pick-up place with cMun 0. The check below expects it to stay
    // unfilled.
    nfe.Entrega = r;
    nfe.Entrega.cMun = 0;

    TNFeW w(nfe);
    w.Opcoes().NormatizarMunicipios = true;
    // Passing the writer makes Escrever use its options rather than the defaults.
    const QString xml = Escrever(nfe, &w);
    EXPECT_TRUE(Elemento(xml, "enderEmit").contains("<cMun>3509502</cMun><xMun>CAMPINAS</xMun>"))
        << xml.toStdString();
    EXPECT_TRUE(
        Elemento(xml, "enderDest").contains("<cMun>4314902</cMun><xMun>Porto Alegre</xMun><UF>RS</UF>"))
        << xml.toStdString();
    EXPECT_TRUE(Elemento(xml, "retirada").contains("<cMun>3550308</cMun><xMun>Sao Paulo</xMun>"));
    EXPECT_FALSE(Elemento(xml, "entrega").contains("3550308")); // the delivery place is written as given

    // A foreign addressee stays the fixed municipality.
    nfe.Dest.EnderDest.cPais = 132;
    nfe.Dest.EnderDest.xPais = QStringLiteral("AFEGANISTAO");
    EXPECT_TRUE(
        Elemento(Escrever(nfe, &w), "enderDest").contains("<cMun>9999999</cMun><xMun>EXTERIOR</xMun>"));

    // A fresh writer has NormatizarMunicipios off, so the issuer's code stays 0 although the table
    // still holds Campinas.
    TNFeW semOpcao(nfe);
    EXPECT_FALSE(Elemento(Escrever(nfe, &semOpcao), "enderEmit").contains("3509502"));
    // Emptying the table keeps these rows from reaching later tests.
    tabela.Carregar({});
}

} // namespace
