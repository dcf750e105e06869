/*
 * Tests the invoice reader TNFeR, which fills a TNFe from XML given to its Leitor() as text or as
 * a file and parses it in LerXml, together with TNFe::SetXMLString, which takes raw file bytes.
 * Sample files from the fixtures folder are read whole and checked against their totals, signature
 * and protocol. Small documents built by helper functions probe single rules: fields that depend
 * on the layout version, the ICMS and IPI situations, payments, product sub-groups, what stays
 * after a failure or a second reading, and which elements count as part of the invoice. A failure
 * arrives as an exception whose Mensagem() the tests match. One case writes the document back with
 * TNFeW and reads the output again.
 */
#include "nfe/document/NFeR.h"

#include "nfe/document/NFe.h"
#include "nfe/document/NFeW.h"
#include "nfe/document/VzDFeException.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <memory>

namespace {

// VELORA_FIXTURES_DIR must expand to a string literal, since it is joined to the folder name by
// literal concatenation.
const QString Amostras = QStringLiteral(VELORA_FIXTURES_DIR "/nfe-samples");

// This is a macro and not a function so that the early return of ASSERT_TRUE ends the calling test
// itself when the fixtures folder is missing.
#define EXIGIR_AMOSTRAS() ASSERT_TRUE(QDir(Amostras).exists()) << Amostras.toStdString()

QByteArray LerAmostra(const QString& nome) {
    QFile arquivo(QDir(Amostras).filePath(nome));
    // A file that will not open is recorded as a failure without stopping, and the caller's checks
    // then run on whatever readAll returns.
    if (!arquivo.open(QIODevice::ReadOnly)) ADD_FAILURE() << "sem a amostra " << nome.toStdString();
    return arquivo.readAll();
}

Currency Valor(const char* texto) {
    return Currency::Parse(QString::fromLatin1(texto));
}

// A plain NFe of the given layout version around `corpo`, the content of infNFe.
QString NFe(const QString& versao, const QString& corpo,
            const QString& id = QStringLiteral("NFe35180834128745000152550010000476711079516696")) {
    // The default Id is "NFe" followed by a 44-digit key. Tests pass other Ids to see how the
    // reader treats them.
    return QStringLiteral(
               "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"%1\" Id=\"%2\">%3"
               "</infNFe></NFe>")
        .arg(versao, id, corpo);
}

// A line with the given nItem attribute and product code.
QString Linha(const QString& nItem, const QString& cProd, const QString& imposto = {}) {
    // Each line's vProd is 1.00. With no imposto argument the imposto element is left empty.
    return QStringLiteral("<det nItem=\"%1\"><prod><cProd>%2</cProd><vProd>1.00</vProd></prod>"
                          "<imposto>%3</imposto></det>")
        .arg(nItem, cProd, imposto);
}

// Most built documents put this after their lines, because the reader keeps lines only when the
// totals follow them.
const QString Total = QStringLiteral("<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>");

// Reads `xml` into `nfe` and gives the reader back.
std::unique_ptr<TNFeR> Ler(TNFe& nfe, const QString& xml) {
    auto leitor = std::make_unique<TNFeR>(nfe);
    leitor->Leitor().SetArquivo(xml);
    // EXPECT_TRUE reports a false result without ending the test. A thrown error passes straight
    // through to the caller, which is what EXPECT_THROW around Ler relies on.
    EXPECT_TRUE(leitor->LerXml());
    return leitor;
}

// The message of what reading `xml` raised; empty when it read.
QString ErroAoLer(TNFe& nfe, const QString& xml) {
    TNFeR leitor(nfe);
    leitor.Leitor().SetArquivo(xml);
    // Only the reader's error type is caught here. Any other exception leaves this helper and
    // fails the EXPECT_NO_THROW placed around it.
    try {
        leitor.LerXml();
    } catch (const EVeloraErro& e) {
        return e.Mensagem();
    }
    return {};
}

QDateTime Momento(int ano, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
    // Builds a UTC time. ComFuso then relabels the same clock reading with an offset: ComFuso(-3,
    // Momento(2018, 8, 17, 12, 28, 38)) is 12:28:38 at -03:00, which is 15:28:38 UTC.
    return QDateTime(QDate(ano, mes, dia), QTime(hora, minuto, segundo), Qt::UTC);
}

// The same date and time, written with that UTC offset in hours.
QDateTime ComFuso(int horas, const QDateTime& momento) {
    return QDateTime(momento.date(), momento.time(), QTimeZone(horas * 3600));
}

} // namespace

// Every schema-valid authorised invoice reads whole: each line, the signature and the protocol; the lines'
// values add up to the totals; reading it again, into a new document or over the same one, changes nothing.
TEST(NFeR, AmostrasAutorizadasLidasPorInteiro) {
    EXIGIR_AMOSTRAS();
    // The pattern picks the plain invoices and one processed file is added by name. The count
    // fixes the sample set, so a missing or extra file shows up as a failure.
    QStringList arquivos = QDir(Amostras).entryList({"*-nfe.xml"}, QDir::Files);
    arquivos << QStringLiteral("41170706117473000150550010000463202612756525-procNFe.xml");
    ASSERT_EQ(arquivos.size(), 12);
    for (const QString& nome : arquivos) {
        SCOPED_TRACE(nome.toStdString());
        const QByteArray bytes = LerAmostra(nome);
        TNFe nfe;
        TNFeR leitor(nfe);
        // CarregarArquivo takes a path, whereas SetArquivo, used elsewhere, takes the XML text
        // itself.
        leitor.Leitor().CarregarArquivo(QDir(Amostras).filePath(nome));
        ASSERT_TRUE(leitor.LerXml());

        // Each file name begins with the 44-digit key. The Id must be "NFe" plus that key, and the
        // protocol's chNFe must be the bare key.
        EXPECT_EQ(nfe.infNFe.ID, "NFe" + nome.left(44));
        EXPECT_EQ(nfe.infNFe.GetVersao(), 4.0);
        EXPECT_EQ(nfe.procNFe.chNFe, nome.left(44));
        EXPECT_EQ(nfe.procNFe.cStat, 100);
        EXPECT_FALSE(nfe.procNFe.nProt.isEmpty());
        EXPECT_TRUE(nfe.procNFe.dhRecbto.isValid());
        // The digest inside the signature must equal the one the protocol recorded.
        EXPECT_EQ(nfe.signature.DigestValue, nfe.procNFe.digVal);
        EXPECT_TRUE(nfe.signature.URI.startsWith("#NFe"));
        EXPECT_FALSE(nfe.signature.SignatureValue.isEmpty());
        EXPECT_TRUE(nfe.signature.X509Certificate.startsWith("MII"));

        // Counting "<det nItem=" in the raw bytes gives the number of lines independently of the
        // reader.
        ASSERT_EQ(nfe.Det.Count(), bytes.count("<det nItem="));
        Currency somaProdutos;
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            EXPECT_EQ(nfe.Det[i].Prod.nItem, i + 1);
            EXPECT_FALSE(nfe.Det[i].Prod.NCM.isEmpty());
            somaProdutos += nfe.Det[i].Prod.vProd;
        }
        // The sum of every line's vProd must equal ICMSTot.vProd, so no line was lost or read
        // twice.
        EXPECT_EQ(somaProdutos, nfe.Total.ICMSTot.vProd);
        // Characters 6 to 19 of the file name are compared with the issuer's number read from
        // emit.
        EXPECT_EQ(nfe.Emit.CNPJCPF, nome.mid(6, 14));
        EXPECT_GT(nfe.pag.Count(), 0);

        TNFe outra;
        // Reading the raw bytes through SetXMLString must give an equal document. A second reader
        // then runs over the already filled nfe, and the document must still be equal.
        outra.SetXMLString(bytes);
        EXPECT_TRUE(outra == nfe);
        TNFeR deNovo(nfe);
        deNovo.Leitor().SetArquivo(leitor.Leitor().Arquivo());
        deNovo.LerXml();
        EXPECT_TRUE(outra == nfe);
        EXPECT_FALSE(nfe.procNFe.nProt.isEmpty()); // signature and protocol kept by the second reading
    }
}

// A dozen values across the groups of two invoices, as the files hold them.
TEST(NFeR, ValoresDeDuasNotas) {
    EXIGIR_AMOSTRAS();
    struct TCaso {
        const char* Arquivo;
        const char* Emitente;
        const char* Destinatario;
        const char* NomeDestinatario;
        QDateTime dEmi;
        int Linhas;
        int Linha; // zero-based
        const char* NCM;
        const char* CFOP;
        const char* vProd;
        double vUnCom;
        TdfCSTIcms CST;
        const char* vBC;
        const char* vICMS;
        const char* vICMSST;
        TdfCstIpi CSTIPI;
        const char* vIPI;
        TdfCstPis CSTPIS;
        const char* vPIS;
        const char* vNF;
        TdfModalidadeFrete modFrete;
        const char* Transportadora;
        const char* pesoB;
        const char* nDup;
        QDate dVenc;
        const char* vDup;
        TdfFormaPagamento tPag;
        const char* vPag;
        const char* nProt;
    };
    // Each case names one line by its index and the values the file holds for it. The
    // municipality, tax regime and direction shared by both issuers are checked outside the table.
    const TCaso casos[] = {
        {"35180834128745000152550010000476711079516696-nfe.xml",
         "34128745000152",
         "14654462309",
         "Fulano Silva",
         ComFuso(-3, Momento(2018, 8, 17, 12, 28, 38)),
         2,
         1,
         "15131900",
         "5101",
         "12.13",
         12.1278,
         cst20,
         "4.72",
         "0.85",
         "0",
         ipi51,
         "0",
         pis06,
         "0",
         "24.34",
         mfContaEmitente,
         "34128745000152",
         "0.47",
         "001",
         QDate(2018, 9, 14),
         "24.34",
         fpOutro,
         "24.34",
         "135180556677277"},
        {"35180834128745000152550010000476491552806942-nfe.xml",
         "34128745000152",
         "97493746000116",
         "DANIELA - ME",
         ComFuso(-3, Momento(2018, 8, 17, 9, 6, 43)),
         16,
         15,
         "17029000",
         "6401",
         "28.07",
         9.3562,
         cst10,
         "28.07",
         "1.12",
         "6.33",
         ipi50,
         "1.40",
         pis01,
         "0.18",
         "879.68",
         mfContaEmitente,
         "48840871000140",
         "52.11",
         "001",
         QDate(2018, 9, 17),
         "879.68",
         fpBoletoBancario,
         "879.68",
         "135180555849149"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Arquivo);
        TNFe nfe;
        TNFeR leitor(nfe);
        leitor.Leitor().CarregarArquivo(QDir(Amostras).filePath(c.Arquivo));
        leitor.LerXml();

        EXPECT_EQ(nfe.Emit.CNPJCPF, c.Emitente);
        EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);
        EXPECT_EQ(nfe.Emit.EnderEmit.xMun, QStringLiteral("São João da Boa Vista"));
        EXPECT_EQ(nfe.Dest.CNPJCPF, c.Destinatario);
        EXPECT_EQ(nfe.Dest.xNome, c.NomeDestinatario);
        EXPECT_EQ(nfe.Ide.dEmi, c.dEmi);
        // QDateTime equality compares instants, so the offset is checked on its own to prove that
        // the -03:00 in the file was kept.
        EXPECT_EQ(nfe.Ide.dEmi.offsetFromUtc(), c.dEmi.offsetFromUtc());
        EXPECT_EQ(nfe.Ide.tpNF, tnSaida);
        ASSERT_EQ(nfe.Det.Count(), c.Linhas);
        const TDetCollectionItem& linha = nfe.Det[c.Linha];
        EXPECT_EQ(linha.Prod.nItem, c.Linha + 1);
        EXPECT_EQ(linha.Prod.NCM, c.NCM);
        EXPECT_EQ(linha.Prod.CFOP, c.CFOP);
        EXPECT_EQ(linha.Prod.vProd, Valor(c.vProd));
        // vUnCom is a double and is compared with EXPECT_DOUBLE_EQ. Money values are Currency,
        // built from text by Valor, so "4.72" is an exact amount.
        EXPECT_DOUBLE_EQ(linha.Prod.vUnCom, c.vUnCom);
        EXPECT_EQ(linha.Prod.IndTot, itSomaTotalNFe);
        EXPECT_EQ(linha.Imposto.ICMS.CST, c.CST);
        EXPECT_EQ(linha.Imposto.ICMS.vBC, Valor(c.vBC));
        EXPECT_EQ(linha.Imposto.ICMS.vICMS, Valor(c.vICMS));
        EXPECT_EQ(linha.Imposto.ICMS.vICMSST, Valor(c.vICMSST));
        EXPECT_EQ(linha.Imposto.IPI.CST, c.CSTIPI);
        EXPECT_EQ(linha.Imposto.IPI.vIPI, Valor(c.vIPI));
        EXPECT_EQ(linha.Imposto.PIS.CST, c.CSTPIS);
        EXPECT_EQ(linha.Imposto.PIS.vPIS, Valor(c.vPIS));
        EXPECT_EQ(nfe.Total.ICMSTot.vNF, Valor(c.vNF));
        EXPECT_EQ(nfe.Transp.modFrete, c.modFrete);
        EXPECT_EQ(nfe.Transp.Transporta.CNPJCPF, c.Transportadora);
        ASSERT_EQ(nfe.Transp.Vol.Count(), 1);
        EXPECT_EQ(nfe.Transp.Vol[0].pesoB, Valor(c.pesoB));
        ASSERT_EQ(nfe.Cobr.Dup.Count(), 1);
        EXPECT_EQ(nfe.Cobr.Dup[0].nDup, c.nDup);
        EXPECT_EQ(nfe.Cobr.Dup[0].dVenc.date(), c.dVenc);
        EXPECT_EQ(nfe.Cobr.Dup[0].vDup, Valor(c.vDup));
        ASSERT_EQ(nfe.pag.Count(), 1);
        EXPECT_EQ(nfe.pag[0].tPag, c.tPag);
        EXPECT_EQ(nfe.pag[0].vPag, Valor(c.vPag));
        EXPECT_EQ(nfe.pag[0].indPag, ipNenhum);
        EXPECT_EQ(nfe.procNFe.nProt, c.nProt);
        EXPECT_EQ(nfe.procNFe.tpAmb, taProducao);
    }
}

// Imperfect input still reads: no Signature, no protocol, an Id without "NFe", an offset of +01:00.
TEST(NFeR, AmostrasImperfeitas) {
    EXIGIR_AMOSTRAS();
    // These files lack a signature. The key and the lines still read, and comparing with a default
    // TSignature shows that no signature field was filled.
    for (const QString& nome : QDir(Amostras).entryList({"42*-procNFe.xml"}, QDir::Files)) {
        SCOPED_TRACE(nome.toStdString());
        TNFe nfe;
        TNFeR leitor(nfe);
        leitor.Leitor().CarregarArquivo(QDir(Amostras).filePath(nome));
        ASSERT_TRUE(leitor.LerXml());
        EXPECT_EQ(nfe.infNFe.ID, "NFe" + nome.left(44));
        EXPECT_GT(nfe.Det.Count(), 0);
        EXPECT_TRUE(nfe.signature == TSignature());
        EXPECT_EQ(nfe.procNFe.chNFe, nome.left(44));
    }

    TNFe nfe;
    TNFeR leitor(nfe);
    leitor.Leitor().CarregarArquivo(
        QDir(Amostras).filePath(QStringLiteral("NFe35200159594315000157550010000000012062777161.xml")));
    ASSERT_TRUE(leitor.LerXml());
    // This file's Id has no "NFe" prefix and is kept exactly as written. Its time carries +01:00,
    // and the comparison checks that this offset is used for the same wall-clock noon.
    EXPECT_EQ(nfe.infNFe.ID, "35200159594315000157550010000000012062777161");
    EXPECT_EQ(nfe.Ide.dEmi, ComFuso(1, Momento(2020, 1, 1, 12)));
    // The file has no protocol, so procNFe stays at its defaults.
    EXPECT_TRUE(nfe.procNFe == TProcNFe());

    // An event and a voiding request are no invoice.
    for (const QString& nome : QDir(Amostras).entryList({"*-cce.xml", "*-ped-inu.xml"}, QDir::Files)) {
        SCOPED_TRACE(nome.toStdString());
        TNFe outro;
        try {
            outro.SetXMLString(LerAmostra(nome));
            ADD_FAILURE() << "aceito";
        } catch (const EVzDFeException& e) {
            // These fail with the same message as a text whose infNFe has no Id.
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Não encontrei o atributo: Id"));
        }
    }
}

// Documents that are not an NF-e, and NF-e texts that break the rules, stop with a message saying why.
TEST(NFeR, TextosRecusados) {
    struct TCaso {
        const char* Caso;
        QString Xml;
        const char* Mensagem;
    };
    const QString corpo = "<ide><cUF>35</cUF></ide>";
    // A case passes when the message contains its fragment. The quoted fragments such as 'um' and
    // 'x' show that the offending text appears in the message.
    const TCaso casos[] = {
        {"sem Id", "<NFe><infNFe versao=\"4.00\"><ide/></infNFe></NFe>", "Não encontrei o atributo: Id"},
        {"Id sem dígitos", NFe("4.00", corpo, "NFe"), "Não encontrei o atributo: Id"},
        {"texto vazio", "", "Não encontrei o atributo: Id"},
        {"evento", "<evento versao=\"1.00\"><infEvento Id=\"ID1101103518\"/></evento>",
         "Não encontrei o atributo: Id"},
        {"sem versao", "<NFe><infNFe Id=\"NFe3518\"><ide/></infNFe></NFe>",
         "Não encontrei o atributo: versao"},
        {"versao não numérica", NFe("quatro", corpo), "Não encontrei o atributo: versao"},
        {"não é XML", NFe("4.00", corpo).chopped(8), "XML inválido"},
        {"DOCTYPE", "<!DOCTYPE NFe [<!ENTITY x \"y\">]>" + NFe("4.00", corpo), "DOCTYPE"},
        {"data impossível", NFe("4.00", "<ide><dhEmi>2018-13-45T10:00:00-03:00</dhEmi></ide>"), "data"},
        {"hora com letras", NFe("2.00", "<ide><hSaiEnt>1a:00:00</hSaiEnt></ide>"), "inteiro"},
        {"nItem não numérico", NFe("4.00", Linha("1", "A") + Linha("um", "B") + Total), "'um'"},
        {"retTransp sem cMunFG", NFe("4.00", "<transp><retTransp><vServ>1</vServ></retTransp></transp>"),
         "inteiro"},
        {"forDia sem dia numérico", NFe("4.00", "<cana><forDia dia=\"x\"><qtde>1</qtde></forDia></cana>"),
         "'x'"},
        // A value is never taken as another one: a number too large for money, or no number at all.
        {"valor que não cabe", NFe("4.00", "<total><ICMSTot><vNF>1000000000000000</vNF></ICMSTot></total>"),
         "Tag <vNF> com valor numérico inválido: 1000000000000000"},
        {"valor NaN", NFe("4.00", Linha("1", "A").replace("1.00", "NaN") + Total),
         "Tag <vProd> com valor numérico inválido: NaN"},
        {"valor com expoente", NFe("4.00", "<cobr><dup><vDup>1e400</vDup></dup></cobr>"),
         "Tag <vDup> com valor numérico inválido: 1e400"},
        {"real com expoente", NFe("4.00", "<cana><qTotMes>1e400</qTotMes></cana>"),
         "Tag <qTotMes> com valor numérico inválido: 1e400"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Caso);
        TNFe nfe;
        QString mensagem;
        // EXPECT_NO_THROW shows that the failure came as the reader's own error type rather than
        // some other exception.
        EXPECT_NO_THROW(mensagem = ErroAoLer(nfe, c.Xml));
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.Mensagem))) << mensagem.toStdString();
    }
}

// The document keeps what was read before the failure: the identifier without a version, the lines
// before the one whose number does not read.
TEST(NFeR, FalhaGuardaOQueFoiLido) {
    TNFe semVersao;
    // Id is stored before versao is found missing. ide is never reached, so cUF stays 0.
    EXPECT_THROW(Ler(semVersao, "<NFe><infNFe Id=\"NFe3518\"><ide><cUF>35</cUF></ide></infNFe></NFe>"),
                 EVzDFeException);
    EXPECT_EQ(semVersao.infNFe.ID, "NFe3518");
    EXPECT_EQ(semVersao.Ide.cUF, 0);

    TNFe linhas;
    // The second line's nItem "x" fails. The first line, already appended, stays, and the failing
    // line is not left half-read: the count is 1.
    EXPECT_THROW(Ler(linhas, NFe("4.00", Linha("1", "A") + Linha("x", "B") + Total)), EVeloraErro);
    ASSERT_EQ(linhas.Det.Count(), 1);
    EXPECT_EQ(linhas.Det[0].Prod.cProd, "A");
}

// Lines are numbered by their place whatever nItem says, only when the totals follow them, and lose the
// CR LF pairs of their contents.
TEST(NFeR, LinhasDoProduto) {
    TNFe nfe;
    // nItem values 5, 7 and 9 become 1, 2 and 3 by position.
    Ler(nfe, NFe("4.00", Linha("5", "A") + Linha("7", "B") + Linha("9", "C") + Total));
    ASSERT_EQ(nfe.Det.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nfe.Det[i].Prod.nItem, i + 1);
        EXPECT_EQ(nfe.Det[i].Prod.cProd, QString(QChar(u'A' + i)));
    }

    TNFe semTotal;
    // The placeholder line and the text's own line both end up gone. Without a following total the
    // list is left empty, with neither stale nor unconfirmed lines.
    semTotal.Det.New();
    Ler(semTotal, NFe("4.00", Linha("1", "A")));
    EXPECT_EQ(semTotal.Det.Count(), 0);

    TNFe quebras;
    Ler(quebras, NFe("4.00", "<det nItem=\"1\">\r\n<prod>\r\n<cProd>A</cProd>\r\n</prod>\r\n"
                             "<infAdProd>primeira\r\nsegunda</infAdProd>\r\n</det>\r\n" +
                                 Total + "<infAdic><infCpl>uma\r\nduas</infCpl></infAdic>"));
    ASSERT_EQ(quebras.Det.Count(), 1);
    EXPECT_EQ(quebras.Det[0].Prod.cProd, "A");
    // Inside infAdProd the CR LF pairs vanish completely, whereas infCpl, outside the lines, reads
    // "uma\r\nduas" as "uma\nduas".
    EXPECT_EQ(quebras.Det[0].infAdProd, "primeirasegunda");
    EXPECT_EQ(quebras.InfAdic.infCpl, "uma\nduas");
}

// One model group for every ICMS situation; the partition and repass groups get their own CST values.
TEST(NFeR, SituacaoDoICMS) {
    struct TCaso {
        const char* Grupo;
        const char* CST;
        TdfCSTIcms Esperado;
    };
    // The group decides, not the CST alone. ICMSPart with 10 or 90 gives the partition values and
    // ICMSST with 41 or 60 the repass values, while the same codes inside ICMS10, ICMS60, ICMS90
    // and ICMS40 give the plain ones.
    const TCaso casos[] = {
        {"ICMSPart", "10", cstPart10}, {"ICMSPart", "90", cstPart90}, {"ICMSST", "41", cstRep41},
        {"ICMSST", "60", cstRep60},    {"ICMS10", "10", cst10},       {"ICMS60", "60", cst60},
        {"ICMS90", "90", cst90},       {"ICMS40", "41", cst41},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.Grupo) + " " + c.CST);
        TNFe nfe;
        Ler(nfe, NFe("4.00", Linha("1", "A",
                                   QStringLiteral("<ICMS><%1><orig>2</orig><CST>%2</CST><vBC>10.00</vBC>"
                                                  "<vICMS>1.80</vICMS><vBCST>12.50</vBCST></%1></ICMS>")
                                       .arg(QLatin1String(c.Grupo), QLatin1String(c.CST))) +
                                 Total));
        const TICMS& icms = nfe.Det[0].Imposto.ICMS;
        EXPECT_EQ(icms.CST, c.Esperado);
        EXPECT_EQ(icms.orig, oeEstrangeiraAdquiridaBrasil);
        // "10.00" and "10" give the same Currency, so trailing zeros make no difference.
        EXPECT_EQ(icms.vBC, Valor("10"));
        EXPECT_EQ(icms.vICMS, Valor("1.8"));
        EXPECT_EQ(icms.vBCST, Valor("12.5"));
    }

    TNFe simples;
    Ler(simples, NFe("4.00", Linha("1", "A",
                                   "<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>"
                                   "</ICMS>") +
                                 Total));
    // A Simples Nacional group fills CSOSN instead of CST.
    EXPECT_EQ(simples.Det[0].Imposto.ICMS.CSOSN, csosn102);
}

// An IPI group without its situation group is not taxed by the invoice's direction; the element wins.
TEST(NFeR, SituacaoDoIPI) {
    struct TCaso {
        const char* tpNF;
        const char* Situacao;
        TdfCstIpi Esperado;
    };
    // With no situation element, tpNF 0 gives ipi53 and tpNF 1 gives ipi03. An IPINT or IPITrib
    // element overrides this with its own CST, whatever tpNF says.
    const TCaso casos[] = {
        {"0", "", ipi53},
        {"1", "", ipi03},
        {"0", "<IPINT><CST>53</CST></IPINT>", ipi53},
        {"1", "<IPINT><CST>52</CST></IPINT>", ipi52},
        {"0", "<IPITrib><CST>00</CST><vBC>10.00</vBC><pIPI>5.00</pIPI><vIPI>0.50</vIPI></IPITrib>", ipi00},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.tpNF) + " " + c.Situacao);
        TNFe nfe;
        Ler(nfe,
            NFe("4.00",
                QStringLiteral("<ide><tpNF>%1</tpNF></ide>").arg(QLatin1String(c.tpNF)) +
                    Linha("1", "A",
                          QStringLiteral("<IPI><cEnq>999</cEnq>%1</IPI>").arg(QLatin1String(c.Situacao))) +
                    Total));
        EXPECT_EQ(nfe.Det[0].Imposto.IPI.CST, c.Esperado);
        EXPECT_EQ(nfe.Det[0].Imposto.IPI.cEnq, "999");
    }
    TNFe semIPI;
    Ler(semIPI, NFe("4.00", "<ide><tpNF>1</tpNF></ide>" + Linha("1", "A") + Total));
    // With no IPI group at all, the CST stays at the TIPI default, untouched by tpNF.
    EXPECT_EQ(semIPI.Det[0].Imposto.IPI.CST, TIPI().CST);
}

// Payments: two detPag and the change in 4.00, one item per pag in 3.10, none touched in 2.00.
TEST(NFeR, PagamentosPorVersao) {
    const QString pag400 =
        "<pag><detPag><indPag>0</indPag><tPag>03</tPag><vPag>60.00</vPag><card><tpIntegra>1"
        "</tpIntegra><CNPJ>11222333000181</CNPJ><tBand>02</tBand><cAut>A1</cAut></card></detPag>"
        "<detPag><tPag>01</tPag><vPag>50.00</vPag></detPag><vTroco>10.00</vTroco></pag>";
    TNFe v4;
    // In 4.00 each detPag becomes an item and vTroco is read from pag. The second detPag has no
    // indPag and stays ipNenhum.
    Ler(v4, NFe("4.00", pag400));
    ASSERT_EQ(v4.pag.Count(), 2);
    EXPECT_EQ(v4.pag.vTroco, Valor("10"));
    EXPECT_EQ(v4.pag[0].tPag, fpCartaoCredito);
    EXPECT_EQ(v4.pag[0].indPag, ipVista);
    EXPECT_EQ(v4.pag[0].tBand, bcMasterCard);
    EXPECT_EQ(v4.pag[0].cAut, "A1");
    EXPECT_EQ(v4.pag[1].vPag, Valor("50"));
    EXPECT_EQ(v4.pag[1].indPag, ipNenhum);

    TNFe v3;
    // vTroco is preset to 7. A 3.10 reading makes one item of each pag element and leaves vTroco
    // at 7.
    v3.pag.vTroco = Valor("7");
    Ler(v3, NFe("3.10",
                "<pag><tPag>01</tPag><vPag>5.00</vPag></pag><pag><tPag>02</tPag><vPag>6.00</vPag></pag>"));
    ASSERT_EQ(v3.pag.Count(), 2);
    EXPECT_EQ(v3.pag[1].tPag, fpCheque);
    EXPECT_EQ(v3.pag.vTroco, Valor("7"));

    TNFe v2;
    // The preset payment of 9 survives a 2.00 reading that carries a full 4.00 pag group, so that
    // version reads no payments.
    v2.pag.New().vPag = Valor("9");
    Ler(v2, NFe("2.00", pag400));
    ASSERT_EQ(v2.pag.Count(), 1);
    EXPECT_EQ(v2.pag[0].vPag, Valor("9"));
}

// What each layout version reads of the identification, the addressee and the product.
TEST(NFeR, CamposPorVersao) {
    // One body carries both the older date fields (dEmi, dSaiEnt, hSaiEnt) and the newer dhEmi, so
    // each version shows which ones it takes.
    const QString corpo =
        "<ide><cNF>0</cNF><dEmi>2009-05-06</dEmi><dSaiEnt>2009-05-07</dSaiEnt><hSaiEnt>08:09:10</hSaiEnt>"
        "<dhEmi>2019-05-06T10:20:30-03:00</dhEmi><idDest>2</idDest><indFinal>1</indFinal></ide>"
        "<dest><CPF>12345678909</CPF><indIEDest>9</indIEDest><IM>77</IM></dest>" +
        Linha("1", "A").replace("</prod>",
                                "<indEscala>S</indEscala><CNPJFab>11222333000181</CNPJFab></prod>") +
        Total;

    TNFe v2;
    Ler(v2, NFe("2.00", corpo));
    // The 2.00 reading takes the date-only dEmi and dSaiEnt at midnight UTC and the separate
    // hSaiEnt. It ignores dhEmi, idDest and IM, and gives inContribuinte whatever indIEDest says.
    EXPECT_EQ(v2.Ide.cNF, -2);
    EXPECT_EQ(v2.Ide.dEmi, Momento(2009, 5, 6));
    EXPECT_EQ(v2.Ide.dSaiEnt, Momento(2009, 5, 7));
    EXPECT_EQ(v2.Ide.hSaiEnt.time(), QTime(8, 9, 10));
    EXPECT_EQ(v2.Ide.idDest, TIde().idDest);
    EXPECT_EQ(v2.Dest.indIEDest, inContribuinte);
    EXPECT_EQ(v2.Dest.IM, "");
    EXPECT_EQ(v2.Det[0].Prod.indEscala, ieNenhum);

    TNFe v3;
    Ler(v3, NFe("3.10", corpo));
    // 3.10 switches to dhEmi with its offset and leaves dSaiEnt and hSaiEnt invalid. It reads
    // idDest, indFinal, indIEDest 9 and IM, but not indEscala or CNPJFab.
    EXPECT_EQ(v3.Ide.dEmi, ComFuso(-3, Momento(2019, 5, 6, 10, 20, 30)));
    EXPECT_FALSE(v3.Ide.dSaiEnt.isValid());
    EXPECT_FALSE(v3.Ide.hSaiEnt.isValid());
    EXPECT_EQ(v3.Ide.idDest, doInterestadual);
    EXPECT_EQ(v3.Ide.indFinal, cfConsumidorFinal);
    EXPECT_EQ(v3.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(v3.Dest.IM, "77");
    EXPECT_EQ(v3.Det[0].Prod.indEscala, ieNenhum);
    EXPECT_EQ(v3.Det[0].Prod.CNPJFab, "");

    TNFe v4;
    // A comma as the decimal separator in versao still reads as 4.0, and only this version fills
    // indEscala and CNPJFab.
    Ler(v4, NFe("4,00", corpo));
    EXPECT_EQ(v4.infNFe.GetVersao(), 4.0);
    EXPECT_EQ(v4.Det[0].Prod.indEscala, ieRelevante);
    EXPECT_EQ(v4.Det[0].Prod.CNPJFab, "11222333000181");
}

// The parties: an absent addressee is no taxpayer, the addresses default to Brazil, the pick-up place
// keeps what it says.
TEST(NFeR, PartesEEnderecos) {
    TNFe nfe;
    // cPais and xPais are cleared first, so 1058 and BRASIL afterwards must come from the reader
    // and not from TNFe's defaults.
    nfe.Emit.EnderEmit.cPais = 0;
    nfe.Emit.EnderEmit.xPais.clear();
    auto leitor =
        Ler(nfe, NFe("4.00", "<emit><CPF>12345678909</CPF><xNome>Ana &amp; Filhos</xNome><CRT>1</CRT>"
                             "<enderEmit><xLgr>Rua A</xLgr><CEP>01310100</CEP></enderEmit></emit>"
                             "<retirada><CNPJ>11222333000181</CNPJ><xLgr>Rua B</xLgr></retirada>"
                             "<autXML><CNPJ>11222333000181</CNPJ></autXML><autXML><CPF>12345678909</CPF>"
                             "</autXML>"));
    EXPECT_EQ(nfe.Emit.CNPJCPF, "12345678909");
    EXPECT_EQ(nfe.Emit.xNome, "Ana & Filhos");
    EXPECT_EQ(nfe.Emit.CRT, crtSimplesNacional);
    // CEP is an integer, so the leading zero of 01310100 is dropped.
    EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 1310100);
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(nfe.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(nfe.Retirada.CNPJCPF, "11222333000181");
    EXPECT_EQ(nfe.Retirada.cPais, 0);
    EXPECT_EQ(nfe.Retirada.xPais, "");
    ASSERT_EQ(nfe.autXML.Count(), 2);
    // A CPF and a CNPJ both land in the same CNPJCPF field.
    EXPECT_EQ(nfe.autXML[1].CNPJCPF, "12345678909");
    EXPECT_TRUE(nfe.procNFe == TProcNFe());
}

// The groups after the lines that the samples do not carry.
TEST(NFeR, GruposDeFechamento) {
    TNFe nfe;
    Ler(nfe,
        NFe("4.00",
            "<ide><NFref><refNFe>35180834128745000152550010000476711079516696</refNFe></NFref>"
            "<NFref><refNFP><cUF>35</cUF><AAMM>1808</AAMM><CPF>12345678909</CPF><IE>ISENTO</IE><mod>04</mod>"
            "<serie>1</serie><nNF>12</nNF></refNFP></NFref></ide>" +
                Linha("1", "A") + Total +
                "<transp><modFrete>9</modFrete><retTransp><vServ>100.00</vServ><CFOP>5353</CFOP><cMunFG>"
                "3550308</cMunFG></retTransp><vol><qVol>2</qVol><lacres><nLacre>L1</nLacre></lacres><lacres>"
                "<nLacre>L2</nLacre></lacres></vol></transp>"
                "<infAdic><obsCont xCampo=\"Pedido\"><xTexto>123</xTexto></obsCont><procRef><nProc>9</nProc>"
                "<indProc>1</indProc></procRef></infAdic>"
                "<exporta><UFEmbarq>SP</UFEmbarq><xLocEmbarq>Santos</xLocEmbarq></exporta>"
                "<cana><safra>2018/2019</safra><forDia dia=\"3\"><qtde>1.5</qtde></forDia><deduc><xDed>Frete"
                "</xDed><vDed>2.00</vDed></deduc></cana>"
                "<infRespTec><CNPJ>11222333000181</CNPJ><idCSRT>1</idCSRT></infRespTec>"
                "<infNFeSupl><qrCode><![CDATA[https://qr?p=1&a=2]]></qrCode><urlChave>u</urlChave>"
                "</infNFeSupl>"));
    ASSERT_EQ(nfe.Ide.NFref.Count(), 2);
    EXPECT_EQ(nfe.Ide.NFref[0].refNFe, "35180834128745000152550010000476711079516696");
    EXPECT_EQ(nfe.Ide.NFref[1].RefNFP.CNPJCPF, "12345678909");
    // mod 04 is stored as the text "4", without its leading zero.
    EXPECT_EQ(nfe.Ide.NFref[1].RefNFP.modelo, "4");
    EXPECT_EQ(nfe.Ide.NFref[1].RefNFP.nNF, 12);
    EXPECT_EQ(nfe.Transp.modFrete, mfSemFrete);
    EXPECT_EQ(nfe.Transp.retTransp.cMunFG, 3550308);
    EXPECT_EQ(nfe.Transp.retTransp.CFOP, "5353");
    ASSERT_EQ(nfe.Transp.Vol.Count(), 1);
    ASSERT_EQ(nfe.Transp.Vol[0].Lacres.Count(), 2);
    EXPECT_EQ(nfe.Transp.Vol[0].Lacres[1].nLacre, "L2");
    ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(nfe.InfAdic.obsCont[0].xCampo, "Pedido");
    EXPECT_EQ(nfe.InfAdic.obsCont[0].xTexto, "123");
    // The UFEmbarq element is read into the field spelled UFembarq.
    EXPECT_EQ(nfe.InfAdic.procRef[0].indProc, ipJusticaFederal);
    EXPECT_EQ(nfe.exporta.UFembarq, "SP");
    ASSERT_EQ(nfe.cana.fordia.Count(), 1);
    EXPECT_EQ(nfe.cana.fordia[0].dia, 3);
    EXPECT_DOUBLE_EQ(nfe.cana.fordia[0].qtde, 1.5);
    EXPECT_EQ(nfe.cana.deduc[0].vDed, Valor("2"));
    EXPECT_EQ(nfe.infRespTec.idCSRT, 1);
    // The CDATA content is taken as written, with its & left as is.
    EXPECT_EQ(nfe.infNFeSupl.qrCode, "https://qr?p=1&a=2");
}

// Product sub-groups: import declaration with additions, tracing, fuel of a 3.10 document.
TEST(NFeR, SubgruposDoProduto) {
    TNFe nfe;
    Ler(nfe,
        NFe("3.10",
            "<det nItem=\"1\"><prod><cProd>A</cProd><DI><nDI>123</nDI><dDI>2018-08-01</dDI><tpViaTransp>1"
            "</tpViaTransp><tpIntermedio>2</tpIntermedio><CPF>12345678909</CPF><adi><nAdicao>1</nAdicao>"
            "<nSeqAdic>2</nSeqAdic></adi><adi><nAdicao>3</nAdicao></adi></DI><NVE>AA0001</NVE>"
            "<rastro><nLote>L</nLote><qLote>1.5</qLote><dFab>2018-01-02</dFab></rastro>"
            "<comb><cProdANP>210203001</cProdANP><pMixGN>12.34</pMixGN><UFCons>SP</UFCons>"
            "<encerrante><nBico>3</nBico></encerrante></comb></prod>"
            "<impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>1.25</vIPIDevol></IPI></impostoDevol>"
            "</det>" +
                Total));
    const TDetCollectionItem& linha = nfe.Det[0];
    ASSERT_EQ(linha.Prod.DI.Count(), 1);
    const TDICollectionItem& di = linha.Prod.DI[0];
    EXPECT_EQ(di.nDi, "123");
    EXPECT_EQ(di.dDi, Momento(2018, 8, 1));
    EXPECT_EQ(di.tpViaTransp, tvMaritima);
    EXPECT_EQ(di.tpIntermedio, tiContaOrdem);
    // The CPF given in the DI is stored in the field named CNPJ.
    EXPECT_EQ(di.CNPJ, "12345678909");
    ASSERT_EQ(di.adi.Count(), 2);
    // The nSeqAdic element fills nSeqAdi. The second addition has no nSeqAdic but keeps its own
    // nAdicao.
    EXPECT_EQ(di.adi[0].nSeqAdi, 2);
    EXPECT_EQ(di.adi[1].nAdicao, 3);
    EXPECT_EQ(linha.Prod.NVE[0].NVE, "AA0001");
    EXPECT_EQ(linha.Prod.rastro[0].qLote, Valor("1.5"));
    // The batch has no dVal, so it stays invalid.
    EXPECT_FALSE(linha.Prod.rastro[0].dVal.isValid());
    EXPECT_EQ(linha.Prod.comb.cProdANP, 210203001);
    EXPECT_EQ(linha.Prod.comb.pMixGN, Valor("12.34"));
    // UFCons written directly in comb lands in the nested ICMSCons group.
    EXPECT_EQ(linha.Prod.comb.ICMSCons.UFcons, "SP");
    EXPECT_EQ(linha.Prod.comb.encerrante.nBico, 3);
    // The values of impostoDevol are stored on the line itself, not in Imposto.
    EXPECT_EQ(linha.pDevol, Valor("50"));
    EXPECT_EQ(linha.vIPIDevol, Valor("1.25"));
}

// A second text over the same document: lists of the text's groups hold only its items; a list inside a
// group the second text lacks keeps the first one's.
TEST(NFeR, SegundoTextoNoMesmoDocumento) {
    TNFe nfe;
    Ler(nfe, NFe("4.00", "<autXML><CPF>1</CPF></autXML><autXML><CPF>2</CPF></autXML>" + Linha("1", "A") +
                             Linha("2", "B") + Total + "<transp><vol><qVol>4</qVol></vol></transp>"));
    // Two autXML and two lines become one of each, taken from the second text. That text has no
    // transp, so Vol keeps the volume with qVol 4 from the first.
    Ler(nfe, NFe("4.00", "<autXML><CPF>3</CPF></autXML>" + Linha("1", "C") + Total));
    ASSERT_EQ(nfe.autXML.Count(), 1);
    EXPECT_EQ(nfe.autXML[0].CNPJCPF, "3");
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(nfe.Det[0].Prod.cProd, "C");
    ASSERT_EQ(nfe.Transp.Vol.Count(), 1);
    EXPECT_EQ(nfe.Transp.Vol[0].qVol, 4);
}

// SetXMLString takes the bytes of a file: UTF-8 or Windows-1252, and lets the reader's error through.
TEST(NFeR, SetXMLString) {
    const QString xml = NFe("4.00", "<emit><xNome>Pão &amp; Cia</xNome></emit>");
    TNFe utf8;
    utf8.SetXMLString(xml.toUtf8());
    EXPECT_EQ(utf8.Emit.xNome, QStringLiteral("Pão & Cia"));

    // toLatin1 writes ã as a single byte, which is not valid UTF-8. The test requires the reader
    // to decode it as Windows-1252 and still get the same name.
    QByteArray windows1252 = xml.toLatin1();
    TNFe latin;
    latin.SetXMLString(windows1252);
    EXPECT_EQ(latin.Emit.xNome, QStringLiteral("Pão & Cia"));

    TNFe falha;
    try {
        // versao "x" fails after the Id is stored. The error reaches the caller through
        // SetXMLString unchanged, and infNFe.ID keeps what was read.
        falha.SetXMLString("<NFe><infNFe Id=\"NFe3518\" versao=\"x\"/></NFe>");
        ADD_FAILURE() << "aceito";
    } catch (const EVzDFeException& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Não encontrei o atributo: versao"));
    }
    EXPECT_EQ(falha.infNFe.ID, "NFe3518");
}

// The protocol's Id and a cancellation answer that follows the protocol in the same nfeProc are read, and
// written back where they were.
TEST(NFeR, ProtocoloComIdEEventoQueOSegue) {
    const QString chave = QStringLiteral("35180834128745000152550010000476711079516696");
    const QString evento =
        QStringLiteral("<retEvento versao=\"1.00\"><infEvento Id=\"ID135180000000002\"><tpAmb>1</tpAmb>"
                       "<cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>%1"
                       "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento>"
                       "<nSeqEvento>1</nSeqEvento><dhRegEvento>2018-09-26T10:00:00-03:00</dhRegEvento>"
                       "<nProt>135180000000002</nProt></infEvento></retEvento>")
            .arg(chave);
    // The document is an nfeProc holding the NFe, a protNFe whose infProt has an Id, and then a
    // cancellation retEvento.
    const QString xml =
        QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
        NFe("4.00", "<ide><cUF>35</cUF><dhEmi>2018-09-25T00:00:00-03:00</dhEmi></ide>" + Total) +
        QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID135180000000001\"><tpAmb>1</tpAmb><chNFe>%1"
                       "</chNFe><dhRecbto>2018-09-25T00:00:40-03:00</dhRecbto><nProt>135180000000001</nProt>"
                       "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>")
            .arg(chave) +
        evento + QStringLiteral("</nfeProc>");
    TNFe nfe;
    Ler(nfe, xml);
    EXPECT_EQ(nfe.procNFe.Id, "ID135180000000001");
    EXPECT_EQ(nfe.procNFe.nProt, "135180000000001");
    // The event is kept as raw text, equal to the input string.
    EXPECT_EQ(nfe.procNFe.XML_retEvento, evento);

    TNFeW w(nfe);
    w.GerarXml();
    const QString copia = w.Gerador().ArquivoFormatoXML();
    // Written back, infProt keeps its Id and the event follows protNFe directly, just before the
    // closing nfeProc.
    EXPECT_TRUE(copia.contains("<protNFe versao=\"4.00\"><infProt Id=\"ID135180000000001\"><tpAmb>"))
        << copia.toStdString();
    EXPECT_TRUE(copia.endsWith("</infProt></protNFe>" + evento + "</nfeProc>")) << copia.toStdString();
    TNFe relida;
    Ler(relida, copia);
    // Reading the written copy gives an equal procNFe, so the round trip loses nothing of the
    // protocol.
    EXPECT_EQ(relida.procNFe, nfe.procNFe);
}

// The invoice is what its infNFe holds and the protocol what its infProt holds: lines, instalments,
// payments or parties found anywhere else (in a signature, in the protocol, in an envelope ahead of the
// invoice) are not the invoice's, and an instalment or a payment counts only inside its own group.
TEST(NFeR, NotaSoDoInfNFeEProtocoloSoDoInfProt) {
    const QString chave = QStringLiteral("35180834128745000152550010000476711079516696");
    const QString corpo =
        "<ide><nNF>7</nNF></ide><emit><CNPJ>34128745000152</CNPJ></emit>" + Linha("1", "A") + Total +
        "<cobr><fat><nFat>1</nFat><vLiq>1.00</vLiq></fat><dup><nDup>001</nDup><vDup>1.00</vDup></dup></cobr>"
        "<pag><detPag><tPag>01</tPag><vPag>1.00</vPag></detPag></pag>";
    // forjado holds a line, an issuer, an instalment, a payment and a digest that all differ from
    // the real ones, so any of them taken in would show in the checks below.
    const QString forjado =
        Linha("9", "FORJADO") +
        "<emit><CNPJ>99999999000191</CNPJ></emit><cobr><fat><nFat>9</nFat></fat><dup><nDup>999</nDup>"
        "<vDup>999999.00</vDup></dup></cobr><detPag><tPag>03</tPag><vPag>9.00</vPag></detPag>"
        "<digVal>FORJADO=</digVal>";
    const QString nota = NFe("4.00", corpo, "NFe" + chave);
    const QString assinatura =
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignatureValue>QUJD%1REVG"
        "</SignatureValue></Signature>";
    // arg fills the lowest marker, so %1 takes the key now and %2 is left for each case to fill,
    // with forjado after infProt or with nothing.
    const QString protocolo = QStringLiteral("<protNFe versao=\"4.00\"><infProt><chNFe>%1</chNFe><nProt>135"
                                             "</nProt><cStat>100</cStat></infProt>%2</protNFe>")
                                  .arg(chave);
    const auto proc = [](const QString& conteudo) {
        return "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + conteudo +
               "</nfeProc>";
    };
    const struct {
        const char* caso;
        QString xml;
    } casos[] = {
        {"na assinatura da nota",
         proc(QString(nota).replace("</NFe>", assinatura.arg(forjado) + "</NFe>") + protocolo.arg(""))},
        {"no protocolo", proc(nota + protocolo.arg(forjado))},
        {"na assinatura do protocolo", proc(nota + protocolo.arg(assinatura.arg(forjado)))},
        {"num envelope antes da nota",
         proc("<envelope>" + forjado + "</envelope>" + nota + protocolo.arg(""))},
        {"fora dos seus grupos, no infNFe",
         proc(QString(nota).replace("</infNFe>",
                                    "<dup><nDup>999</nDup><vDup>999999.00</vDup></dup><detPag><tPag>03</tPag>"
                                    "<vPag>9.00</vPag></detPag></infNFe>") +
              protocolo.arg(""))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TNFe nfe;
        // Every case must read without error; only what it reads is checked.
        Ler(nfe, c.xml);
        EXPECT_EQ(nfe.infNFe.ID, "NFe" + chave);
        EXPECT_EQ(nfe.Ide.nNF, 7);
        EXPECT_EQ(nfe.Emit.CNPJCPF, "34128745000152");
        ASSERT_EQ(nfe.Det.Count(), 1);
        EXPECT_EQ(nfe.Det[0].Prod.cProd, "A");
        EXPECT_EQ(nfe.Cobr.Fat.nFat, "1");
        ASSERT_EQ(nfe.Cobr.Dup.Count(), 1);
        EXPECT_EQ(nfe.Cobr.Dup[0].nDup, "001");
        ASSERT_EQ(nfe.pag.Count(), 1);
        EXPECT_EQ(nfe.pag[0].tPag, fpDinheiro);
        EXPECT_EQ(nfe.procNFe.chNFe, chave);
        EXPECT_EQ(nfe.procNFe.nProt, "135");
        EXPECT_EQ(nfe.procNFe.cStat, 100);
        // The forged digVal, wherever it sits, is never taken as the protocol's, so digVal stays
        // empty.
        EXPECT_EQ(nfe.procNFe.digVal, "");
    }
}
