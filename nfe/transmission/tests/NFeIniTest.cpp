/*
 * Tests LerArqIni and GerarNFeIni case by case. A parameterised table pairs small INI texts with
 * checks on the resulting model, covering alternative section and key names, defaults from the
 * configuration, items numbered by section and where each numbered list stops. Further tests cover
 * writer conditions a round trip hides, the messages for unreadable values and for text with no
 * section, and a hand-typed invoice that becomes signed, schema-valid XML. Ler reads with a given
 * configuration, Erro captures an EVeloraErro's message, and Secao extracts one section's lines
 * from written text.
 */
#include "AmbienteSSL.h"
#include "NFeIniTeste.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/transmission/VzNFeException.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace NFeWTeste;
using namespace NFeIniTeste;

namespace {

// The result of LerArqIni is ignored, so a failed read surfaces only as an exception, which tests
// capture with Erro.
TNFe Ler(const QString& ini, const TConfiguracaoIniNFe& config = {}) {
    TNFe nfe;
    LerArqIni(nfe, ini, config);
    return nfe;
}

// Only EVeloraErro is caught; any other exception type escapes and fails the test. The marker
// returned when nothing is thrown never equals a real message.
QString Erro(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const EVeloraErro& e) {
        return e.Mensagem();
    }
    return QStringLiteral("(sem exceção)");
}

// The lines of one section of a written text, without its name.
QStringList Secao(const QString& ini, const QString& nome) {
    // Written text uses CR LF, so splitting on it yields whole lines.
    const QStringList linhas = ini.split(QStringLiteral("\r\n"));
    // The header must match exactly, including case, unlike the reader's lookups. An absent
    // section gives an empty list.
    const qsizetype inicio = linhas.indexOf(QLatin1Char('[') + nome + QLatin1Char(']'));
    if (inicio < 0) return {};
    QStringList chaves;
    // Stops at the next header and skips empty lines, such as the one after the final CR LF.
    for (qsizetype i = inicio + 1; i < linhas.size() && !linhas[i].startsWith(QLatin1Char('[')); ++i)
        if (!linhas[i].isEmpty()) chaves << linhas[i];
    return chaves;
}

// One read case: a name shown by gtest, the INI text, and the checks run on the model read from
// it.
struct TCasoLeitura {
    const char* nome;
    const char* ini;
    std::function<void(const TNFe&)> verificar;
};

// Without PrintTo gtest would print the struct's bytes; this makes it print only the case name.
void PrintTo(const TCasoLeitura& caso, std::ostream* os) {
    *os << caso.nome;
}

class LeituraIni : public ::testing::TestWithParam<TCasoLeitura> {};

// Every case reads with production environment and emission form code 9, so defaults taken from
// the configuration can be told from the reader's own.
TEST_P(LeituraIni, LeChavesAlternativasEPadroes) {
    const TCasoLeitura& caso = GetParam();
    TConfiguracaoIniNFe config;
    config.Ambiente = taProducao;
    config.FormaEmissaoCodigo = 9;
    caso.verificar(Ler(QString::fromUtf8(caso.ini), config));
}

// Midnight UTC, matching how a date without a time reads.
QDateTime Dia(int ano, int mes, int dia) {
    return QDateTime(QDate(ano, mes, dia), QTime(0, 0), Qt::UTC);
}

const TCasoLeitura CasosLeitura[] = {
    {"SemIdentificacaoValemOsPadroesEAConfiguracao", "[Emitente]\nUF=SP\ncMun=3550308",
     [](const TNFe& n) {
         // With no Identificacao section the reader's defaults apply, and environment and emission
         // form come from the configuration. cUF 35 is derived from UF=SP, and the emitter's cMun
         // also fills cMunFG.
         EXPECT_EQ(n.Ide.modelo, 65);
         EXPECT_EQ(n.Ide.serie, 1);
         EXPECT_EQ(n.Ide.nNF, 0);
         EXPECT_EQ(n.Ide.tpNF, tnSaida);
         EXPECT_EQ(n.Ide.tpImp, tiRetrato);
         EXPECT_EQ(n.Ide.tpAmb, taProducao);
         EXPECT_EQ(n.Ide.tpEmis, teOffLine);
         EXPECT_EQ(n.Ide.verProc, QStringLiteral("VzNFe"));
         EXPECT_EQ(n.infNFe.GetVersao(), 4.0);
         EXPECT_FALSE(n.Ide.dEmi.isValid());
         EXPECT_EQ(n.Ide.cUF, 35);
         EXPECT_EQ(n.Ide.cMunFG, 3550308);
         EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
         EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
         EXPECT_EQ(n.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
         EXPECT_EQ(n.Dest.indIEDest, inContribuinte);
     }},
    {"NomesSemDistincaoDeCaixaUltimaChavePresenteVence",
     "[IDENTIFICACAO]\nTPEMIS=2\ncNF=12\nCodigo=34\nnatOp=VENDA\nNaturezaOperacao=\n"
     "[Emitente]\nCNPJ=111\nCNPJCPF=222\ncUF=41\nCidadeCod=4106902\nnro=10\nNumero=",
     [](const TNFe& n) {
         // Section and key names ignore case, as [IDENTIFICACAO] and TPEMIS=2 show. Where
         // alternative keys both appear, the one the reader tries last wins, even when empty:
         // Codigo=34 replaces cNF=12, and an empty NaturezaOperacao or Numero clears the text.
         EXPECT_EQ(n.Ide.tpEmis, teContingencia);
         EXPECT_EQ(n.Ide.cNF, 34);
         EXPECT_TRUE(n.Ide.natOp.isEmpty());
         EXPECT_EQ(n.Emit.CNPJCPF, QStringLiteral("111")); // CNPJ comes after CNPJCPF among the read keys
         // cUF and CidadeCod under Emitente fill the identification too, and CidadeCod sets both
         // cMunFG and the emitter's municipality.
         EXPECT_EQ(n.Ide.cUF, 41);
         EXPECT_EQ(n.Ide.cMunFG, 4106902);
         EXPECT_EQ(n.Emit.EnderEmit.cMun, 4106902);
         EXPECT_TRUE(n.Emit.EnderEmit.nro.isEmpty());
     }},
    {"InteiroVazioNaoConta", "[Identificacao]\ncNF=12\nCodigo=\nModelo=55\nmod=",
     [](const TNFe& n) {
         // Unlike text, an empty integer key does not replace one already read, so cNF stays 12
         // and the empty mod keeps 55.
         EXPECT_EQ(n.Ide.cNF, 12);
         EXPECT_EQ(n.Ide.modelo, 55);
     }},
    {"SecoesAlternativasEDatas",
     "[ide]\nNumero=7\nmod=55\nEmissao=10-05-2019\ndSaiEnt=06/05/2019 08:09:10\ndhCont=0\n"
     "[emit]\nRazao=EMPRESA\n[dest]\nCNPJ=75335849000115\nNomeRazao=CLIENTE\nIM=123",
     [](const TNFe& n) {
         // [ide], [emit] and [dest] stand for the long section names. A date with dashes reads as
         // a date, and dhCont=0 reads as no date.
         EXPECT_EQ(n.Ide.nNF, 7);
         EXPECT_EQ(n.Ide.modelo, 55);
         EXPECT_EQ(n.Ide.dEmi, Dia(2019, 5, 10));
         EXPECT_EQ(n.Ide.dSaiEnt, QDateTime(QDate(2019, 5, 6), QTime(8, 9, 10), Qt::UTC));
         EXPECT_FALSE(n.Ide.dhCont.isValid());
         EXPECT_EQ(n.Emit.xNome, QStringLiteral("EMPRESA"));
         EXPECT_EQ(n.Dest.CNPJCPF, QStringLiteral("75335849000115"));
         EXPECT_EQ(n.Dest.xNome, QStringLiteral("CLIENTE"));
         // IM is given for the recipient but not carried into the model.
         EXPECT_TRUE(n.Dest.IM.isEmpty());
     }},
    {"ReferenciasPorTipoOuInferidas",
     "[NFref001]\nrefNFe=35180834128745000152550010000476051695511860\n"
     "[NFREF002]\nTipo=XYZ\nrefNFe=1\n"
     "[NFref003]\nCNPJ=34128745000152\nmod=2\nnNF=5\n"
     "[NFref004]\nIE=ISENTO\nCPF=52998224725\nModelo=04\n"
     "[NFref005]\nTipo=ecf\nmod=2D\nnECF=001\nnCOO=9\n"
     "[NFref006]\nTipo=FIM\nrefCTe=35190434128745000152570010000000011000000014\n"
     "[NFref008]\nrefNFe=nunca lido",
     [](const TNFe& n) {
         // The list stops at the first missing number, so NFref008 is never read after the missing
         // 007. An unknown Tipo leaves an empty entry that still counts, and Tipo=FIM does not end
         // the list. Without Tipo, the kind is inferred from the keys present: refNFe, CNPJ with
         // mod and nNF, or IE with CPF for a producer note.
         ASSERT_EQ(n.Ide.NFref.Count(), 6);
         EXPECT_EQ(n.Ide.NFref[0].refNFe, QStringLiteral("35180834128745000152550010000476051695511860"));
         EXPECT_TRUE(n.Ide.NFref[1] == TNFrefCollectionItem());
         EXPECT_EQ(n.Ide.NFref[2].RefNF.modelo, 2);
         EXPECT_EQ(n.Ide.NFref[2].RefNF.nNF, 5);
         // The producer's CPF lands in CNPJCPF, its model stays text with the leading zero, and a
         // lowercase "ecf" Tipo with mod=2D still selects the ECF form.
         EXPECT_EQ(n.Ide.NFref[3].RefNFP.CNPJCPF, QStringLiteral("52998224725"));
         EXPECT_EQ(n.Ide.NFref[3].RefNFP.modelo, QStringLiteral("04"));
         EXPECT_EQ(n.Ide.NFref[4].RefECF.modelo, ECFModRef2D);
         EXPECT_EQ(n.Ide.NFref[4].RefECF.nCOO, QStringLiteral("9"));
         EXPECT_EQ(n.Ide.NFref[5].refCTe, QStringLiteral("35190434128745000152570010000000011000000014"));
     }},
    {"LocaisELeitoresAutorizados",
     "[Retirada]\nCNPJCPF=\n[Entrega]\nCPF=52998224725\nxNome=RECEBEDOR\nCEP=1001000\n"
     "[autXML001]\nCNPJCPF=34.128.745/0001-52\n[autXML002]\nCPF=529.982.247-25\n[autXML003]\nCNPJ=FIM",
     [](const TNFe& n) {
         // A pickup section with only an empty CNPJCPF leaves the group at its default. The
         // delivery CEP is read as an integer, so 1001000 has no leading zero, and cPais defaults
         // to 1058.
         EXPECT_TRUE(n.Retirada == TRetirada());
         EXPECT_EQ(n.Entrega.CNPJCPF, QStringLiteral("52998224725"));
         EXPECT_EQ(n.Entrega.xNome, QStringLiteral("RECEBEDOR"));
         EXPECT_EQ(n.Entrega.CEP, 1001000);
         EXPECT_EQ(n.Entrega.cPais, 1058);
         // Punctuation is stripped from the authorised readers' documents, and CNPJ=FIM in
         // autXML003 ends that list, so only two entries remain.
         ASSERT_EQ(n.autXML.Count(), 2);
         EXPECT_EQ(n.autXML[0].CNPJCPF, QStringLiteral("34128745000152"));
         EXPECT_EQ(n.autXML[1].CNPJCPF, QStringLiteral("52998224725"));
     }},
    {"ItensNumeradosPelaSecao",
     "[Produto001]\nnItem=9\ncProd=\nUnidade=CX\nQuantidade=2,5\nValorUnitario=1.25\npDevol=1\n"
     "[impostoDevol001]\npDevol=10\nvIPIDevol=2\n"
     "[det002]\nCodigo=B\nEAN=7897846902086\nuTrib=UN\nqTrib=\nvUnTrib=3\n"
     "[LADI002001001]\nnAdicao=1\n"
     "[DI002001]\nNumeroDI=1912345678\n[adi002001001]\nNumeroAdicao=4\n[adi002001002]\nnAdicao=5\nnSeqAdi=9\n"
     "[Produto004]\ncProd=C",
     [](const TNFe& n) {
         // Items are numbered by their section, so nItem=9 is ignored. "det" stands for "Produto",
         // and Produto004 is never read because 003 is missing. Unidade, Quantidade and
         // ValorUnitario fill the taxable unit, quantity and price: 2,5 becomes raw 25000.
         // impostoDevol001's pDevol 10 replaces the product's pDevol 1.
         ASSERT_EQ(n.Det.Count(), 2);
         const TDetCollectionItem& a = n.Det[0];
         EXPECT_EQ(a.Prod.nItem, 1);
         EXPECT_TRUE(a.Prod.cProd.isEmpty());
         EXPECT_EQ(a.Prod.uTrib, QStringLiteral("CX"));
         EXPECT_EQ(a.Prod.qTrib, Currency::FromRaw(25000));
         EXPECT_EQ(a.Prod.vUnTrib, 1.25);
         EXPECT_EQ(a.pDevol, Currency(10));
         EXPECT_EQ(a.vIPIDevol, Currency(2));
         const TProd& b = n.Det[1].Prod;
         EXPECT_EQ(b.nItem, 2);
         EXPECT_EQ(b.cEAN, QStringLiteral("7897846902086"));
         // The empty qTrib leaves zero.
         EXPECT_EQ(b.qTrib, Currency());
         EXPECT_EQ(b.vUnTrib, 3.0);
         ASSERT_EQ(b.DI.Count(), 1);
         // Two additions are read. The first carries LADI's nAdicao 1 rather than adi's
         // NumeroAdicao 4, and its nSeqAdi defaults to its position 1. The second takes nAdicao 5
         // and nSeqAdi 9 from its adi section.
         ASSERT_EQ(b.DI[0].adi.Count(), 2);
         EXPECT_EQ(b.DI[0].adi[0].nAdicao, 1);
         EXPECT_EQ(b.DI[0].adi[0].nSeqAdi, 1);
         EXPECT_EQ(b.DI[0].adi[1].nAdicao, 5);
         EXPECT_EQ(b.DI[0].adi[1].nSeqAdi, 9);
     }},
    {"TributosDoItem",
     "[Produto001]\ncProd=A\n[ICMS001]\nCST=\nCSOSN=102\nOrigem=2\n[ICMSUFDest001]\nvBCUFDest=FIM\n"
     "[IPI001]\nCST=77\ncEnq=999\nvIPI=5\n[PIS001]\nCST=04\n[PISST001]\nQuantidade=3\n"
     "[COFINS001]\nCST=99\nValorBase=10\nAliquota=3\nQuantidade=2\n[COFINSST001]\nValorBase=\nQuantidade=\n"
     "[ISSQN001]\nvBC=0\n[Produto002]\ncProd=B\n[ICMS002]\nCST=90\n[IPI002]\nCST=50\nValor=5",
     [](const TNFe& n) {
         ASSERT_EQ(n.Det.Count(), 2);
         const TImposto& a = n.Det[0].Imposto;
         // An empty CST beside CSOSN 102 gives cstVazio with csosn102. vBCUFDest=FIM leaves
         // ICMSUFDest at its default. The IPI CST 77 is expected to become ipi00 with no cEnq.
         EXPECT_EQ(a.ICMS.CST, cstVazio);
         EXPECT_EQ(a.ICMS.CSOSN, csosn102);
         EXPECT_EQ(a.ICMS.orig, oeEstrangeiraAdquiridaBrasil);
         EXPECT_TRUE(a.ICMSUFDest == TICMSUFDest());
         EXPECT_EQ(a.IPI.CST, ipi00);
         EXPECT_TRUE(a.IPI.cEnq.isEmpty());
         EXPECT_EQ(a.PIS.CST, pis04);
         // Quantidade under PISST fills only the third field; the other four stay zero.
         EXPECT_TRUE(a.PISST == (TPISST{Currency(), Currency(), Currency(3), Currency(), Currency()}));
         EXPECT_EQ(a.COFINS.CST, cof99);
         EXPECT_EQ(a.COFINS.vBC, Currency(10));
         EXPECT_EQ(a.COFINS.qBCProd, Currency(2));
         // A COFINSST section whose keys are all empty, and an ISSQN with a zero base, both leave
         // their groups at the defaults. The zero base also raises no cMunFG error, unlike vBC=10
         // in the failure table.
         EXPECT_TRUE(a.COFINSST == TCOFINSST());
         EXPECT_TRUE(a.ISSQN == TISSQN());
         const TImposto& b = n.Det[1].Imposto;
         // CST 90 alone is expected to leave motDesICMS at mdiTaxi, and IPI's Valor fills vIPI.
         EXPECT_EQ(b.ICMS.CST, cst90);
         EXPECT_EQ(b.ICMS.motDesICMS, mdiTaxi);
         EXPECT_EQ(b.IPI.CST, ipi50);
         EXPECT_EQ(b.IPI.vIPI, Currency(5));
     }},
    {"TotaisTransporteECobranca",
     "[Total]\nValorProduto=30\nValorServicos=15\n[ISSQNtot]\nvServ=99\nvBC=7\n"
     "[transp]\nFretePorConta=1\nNomeRazao=TRANSP\n[Reboque001]\nplaca=ABC1234\n[Reboque002]\nplaca=FIM\n"
     "[Volume001]\nMarca=SO MARCA\n[Lacre001001]\nnLacre=L1\n[vol002]\nQuantidade=2\n"
     "[lacres002001]\nnLacre=X1\n[Lacre002001]\nnLacre=Y1\n[Lacre002002]\nnLacre=Y2\n"
     "[Volume003]\nqVol=\nesp=\n[Volume004]\nMarca=NUNCA\n"
     "[fat]\nNumero=10\nValorOriginal=30\n[dup001]\nNumero=1\nDataVencimento=06/06/2019\nValor=15\n"
     "[Duplicata002]\nnDup=FIM",
     [](const TNFe& n) {
         // ValorServicos in Total gives vServ 15, replacing ISSQNtot's own 99, while ISSQNtot's
         // vBC 7 stays. cRegTrib takes its default.
         EXPECT_EQ(n.Total.ICMSTot.vProd, Currency(30));
         EXPECT_EQ(n.Total.ISSQNtot.vServ, Currency(15));
         EXPECT_EQ(n.Total.ISSQNtot.vBC, Currency(7));
         EXPECT_EQ(n.Total.ISSQNtot.cRegTrib, RTISSMicroempresaMunicipal);
         EXPECT_EQ(n.Transp.modFrete, mfContaDestinatario);
         EXPECT_EQ(n.Transp.Transporta.xNome, QStringLiteral("TRANSP"));
         // placa=FIM ends the trailers after one. The volume with empty qVol and esp ends the
         // volumes at two, so Volume004 is never read. Where lacres002001 and Lacre002001 both
         // exist, the first seal comes from lacres ("X1"), and the second from Lacre002002.
         EXPECT_EQ(n.Transp.Reboque.Count(), 1);
         ASSERT_EQ(n.Transp.Vol.Count(), 2);
         EXPECT_EQ(n.Transp.Vol[0].marca, QStringLiteral("SO MARCA"));
         ASSERT_EQ(n.Transp.Vol[0].Lacres.Count(), 1);
         EXPECT_EQ(n.Transp.Vol[1].qVol, 2);
         ASSERT_EQ(n.Transp.Vol[1].Lacres.Count(), 2);
         EXPECT_EQ(n.Transp.Vol[1].Lacres[0].nLacre, QStringLiteral("X1"));
         EXPECT_EQ(n.Transp.Vol[1].Lacres[1].nLacre, QStringLiteral("Y2"));
         // [fat] and [dup001] stand for Fatura and Duplicata, and nDup=FIM ends the duplicates
         // after one.
         EXPECT_EQ(n.Cobr.Fat.nFat, QStringLiteral("10"));
         EXPECT_EQ(n.Cobr.Fat.vOrig, Currency(30));
         ASSERT_EQ(n.Cobr.Dup.Count(), 1);
         EXPECT_EQ(n.Cobr.Dup[0].dVenc, Dia(2019, 6, 6));
     }},
    {"PagamentosComTroco",
     "[pag001]\ntPag=01\nvPag=20\nvTroco=3\n[pag002]\ntpag=03\nvPag=10\nvTroco=0\n[pag003]\ntpag=",
     [](const TNFe& n) {
         // An empty tpag in pag003 ends the payments at two. The group's change is 3 from pag001;
         // the zero in pag002 does not replace it. Card brand, indPag and tpIntegra take their
         // defaults.
         ASSERT_EQ(n.pag.Count(), 2);
         EXPECT_EQ(n.pag.vTroco, Currency(3));
         EXPECT_EQ(n.pag[1].tPag, fpCartaoCredito);
         EXPECT_EQ(BandeiraCartaoToStr(n.pag[0].tBand), QStringLiteral("99"));
         EXPECT_EQ(n.pag[0].indPag, ipNenhum);
         EXPECT_EQ(n.pag[0].tpIntegra, tiNaoInformado);
     }},
    {"FechamentoCondicional",
     "[infAdic]\nComplemento=linha 1\\x0D\\x0Alinha "
     "2\n[obsCont001]\nCampo=C1\nTexto=T1\n[InfAdic001]\nxCampo=NUNCA\n"
     "[obsCont002]\nxCampo=\n[obsFisco001]\nxCampo=F1\n[procRef001]\nnProc=P1\n"
     "[exporta]\nUFSaidaPais=SP\nUFembarq=\nxLocExporta=PORTO\n[compra]\nxPed=PED\n"
     "[forDia001]\ndia=3\nqtde=1,25\n[deduc001]\nxDed=FIM\n[procNFe]\nnProt=123\ncStat=100\n"
     "[infRespTec]\nCNPJ=34128745000152\nemail=a@b.c",
     [](const TNFe& n) {
         // The escaped \x0D\x0A decodes to CR LF. obsCont001 is read with its Campo and Texto
         // keys, and obsCont002 with an empty xCampo ends that list.
         EXPECT_EQ(n.InfAdic.infCpl, QStringLiteral("linha 1\r\nlinha 2"));
         ASSERT_EQ(n.InfAdic.obsCont.Count(), 1);
         EXPECT_EQ(n.InfAdic.obsCont[0].xTexto, QStringLiteral("T1"));
         EXPECT_EQ(n.InfAdic.obsFisco.Count(), 1);
         EXPECT_EQ(n.InfAdic.procRef.Count(), 1);
         // An empty UFembarq leaves the whole export group at its default, although UFSaidaPais
         // and xLocExporta are given.
         EXPECT_TRUE(n.exporta == TExporta());
         EXPECT_EQ(n.compra.xPed, QStringLiteral("PED"));
         ASSERT_EQ(n.cana.fordia.Count(), 1);
         EXPECT_EQ(n.cana.fordia[0].dia, 3);
         // xDed=FIM ends the deductions before any entry. The procNFe keys leave that group at its
         // default, while the technical responsible is read.
         EXPECT_EQ(n.cana.deduc.Count(), 0);
         EXPECT_TRUE(n.procNFe == TProcNFe());
         EXPECT_EQ(n.infRespTec.CNPJ, QStringLiteral("34128745000152"));
         EXPECT_EQ(n.infRespTec.email, QStringLiteral("a@b.c"));
     }},
};

// gtest names each instance after its case, so names must be plain identifiers.
INSTANTIATE_TEST_SUITE_P(Casos, LeituraIni, ::testing::ValuesIn(CasosLeitura),
                         [](const auto& info) { return std::string(info.param.nome); });

// Without a valid key nothing is written; the message names the configured model.
TEST(EscritaIni, ChaveInvalidaImpedeAEscrita) {
    // The writer checks the access key before writing anything. The message starts with the model
    // from the configuration: "NFe" by default, "NFCe" when set.
    TNFe nfe = NotaCompleta();
    const QString chave = nfe.infNFe.ID;
    TConfiguracaoIniNFe nfce;
    nfce.ModeloDF = moNFCe;
    const QString mensagem = QStringLiteral(" Inconsistente para gerar INI. Chave Inválida.");
    const auto erro = [&](const TConfiguracaoIniNFe& config) {
        try {
            GerarNFeIni(nfe, config);
        } catch (const EVzNFeException& e) {
            return e.Mensagem();
        }
        return QStringLiteral("(sem exceção)");
    };
    nfe.infNFe.ID.clear();
    EXPECT_EQ(erro({}), QStringLiteral("NFe") + mensagem);
    // Changing the last digit of the key makes it fail while keeping its length.
    nfe.infNFe.ID = chave.left(chave.size() - 1) + QLatin1Char(chave.back() == QLatin1Char('1') ? '2' : '1');
    EXPECT_EQ(erro(nfce), QStringLiteral("NFCe") + mensagem);
    // Without its first three characters the key is still accepted and the text is written.
    nfe.infNFe.ID = chave.mid(3);
    EXPECT_FALSE(GerarNFeIni(nfe).isEmpty());
}

// Conditions of the writer that a round trip does not show.
TEST(EscritaIni, SecoesEChavesCondicionais) {
    // Each change below triggers one writer condition that a round trip would not show.
    TNFe nfe = NotaCompleta();
    TProd& p = nfe.Det[0].Prod;
    p.NVE.New().NVE.clear();
    p.NVE.New().NVE = QStringLiteral("CD5678");
    p.detExport[0].nDraw.clear();
    p.detExport.New().nDraw = QStringLiteral("20191234568");
    // An empty refNFe drops NFRef001 entirely, while NFRef002 keeps its number and starts with
    // Tipo=NF.
    nfe.Ide.NFref[0].refNFe.clear();
    nfe.Det[1].Imposto.IPI = TIPI();
    // An IPI holding only cEnq is still written, starting with CST=00.
    nfe.Det[1].Imposto.IPI.cEnq = QStringLiteral("999");
    // Exporta is still written when UFembarq is empty, starting with the empty key.
    nfe.exporta.UFembarq.clear();
    // Clearing xNEmp alone is enough to drop the whole Compra section.
    nfe.compra.xNEmp.clear();
    const QString ini = GerarNFeIni(nfe);

    EXPECT_FALSE(ini.contains(QLatin1String("[NFRef001]")));
    EXPECT_EQ(Secao(ini, QStringLiteral("NFRef002")).first(), QStringLiteral("Tipo=NF"));
    EXPECT_TRUE(ini.contains(QLatin1String("[NVE001001]")));
    EXPECT_FALSE(ini.contains(QLatin1String("[NVE001002]")) || ini.contains(QLatin1String("[NVE001003]")));
    // The export entry with an empty nDraw is skipped, but the next one keeps its own position,
    // 002.
    EXPECT_FALSE(ini.contains(QLatin1String("[detExport001001]")));
    EXPECT_TRUE(ini.contains(QLatin1String("[detExport001002]")));
    EXPECT_EQ(Secao(ini, QStringLiteral("IPI002")).first(), QStringLiteral("CST=00"));
    EXPECT_EQ(Secao(ini, QStringLiteral("Exporta")).first(), QStringLiteral("UFembarq="));
    EXPECT_FALSE(ini.contains(QLatin1String("[Compra]")));
    // CST comes out empty, followed by CSOSN=102.
    EXPECT_EQ(Secao(ini, QStringLiteral("ICMS002")).mid(1, 2), (QStringList{"CST=", "CSOSN=102"}));
    EXPECT_EQ(Secao(ini, QStringLiteral("PIS002")), QStringList{"CST=04"});
    // infNFe holds just the key and the version, written in the fixed number form as 4.
    EXPECT_EQ(Secao(ini, QStringLiteral("infNFe")), (QStringList{"ID=" + nfe.infNFe.ID, "Versao=4"}));
    EXPECT_EQ(Secao(ini, QStringLiteral("Identificacao")).filter(QStringLiteral("dhCont")),
              QStringList{"dhCont=06/05/2019"});
    // The change is written once, in pag002, and not in pag001.
    EXPECT_TRUE(Secao(ini, QStringLiteral("pag002")).contains(QStringLiteral("vTroco=10")));
    EXPECT_TRUE(Secao(ini, QStringLiteral("pag001")).filter(QStringLiteral("vTroco")).isEmpty());
    // The line break in infCpl is escaped as \x0A, while ";", "=" and brackets stay as they are.
    // The reader's split on the first "=" keeps "Entrega = manhã" whole.
    EXPECT_EQ(Secao(ini, QStringLiteral("DadosAdicionais")).last(),
              QStringLiteral("infCpl=Pedido 12;\\x0AEntrega = manhã; [urgente]"));

    // Reading that text: the missing first reference ends the list, the export group stays empty, and
    // the export entry written under its own position 002 is not found.
    const TNFe lida = Ler(ini);
    EXPECT_EQ(lida.Ide.NFref.Count(), 0);
    EXPECT_TRUE(lida.exporta == TExporta());
    EXPECT_EQ(lida.Det[0].Prod.detExport.Count(), 0);
    // One NVE reads back.
    EXPECT_EQ(lida.Det[0].Prod.NVE.Count(), 1);

    // A document of layout 3.10 writes its medicines without the ANVISA code, so they do not read back.
    nfe.infNFe.SetVersao(3.10);
    const QString antigo = GerarNFeIni(nfe);
    // Version 3.10 is written in the fixed form as "3,1".
    EXPECT_EQ(Secao(antigo, QStringLiteral("infNFe")).last(), QStringLiteral("Versao=3,1"));
    EXPECT_EQ(Secao(antigo, QStringLiteral("Medicamento001001")).first(), QStringLiteral("nLote="));
    EXPECT_EQ(Ler(antigo).Det[0].Prod.med.Count(), 0);
}

// A number that is there but does not read stops the reading with its section and key; an empty one
// keeps the default. Dates, additions, days and the services' municipality stop it the same way.
TEST(LeituraIniFalhas, ValorIlegivelNomeiaSecaoEChave) {
    // The message quotes the raw value and names the key actually used. qCom is empty, so
    // Quantidade is tried and reported. A non-zero ISSQN base with no cMunFG reports the empty
    // municipality, and a version with two dots is refused.
    const struct {
        const char* ini;
        const char* mensagem;
    } casos[] = {
        {"[Produto001]\ncProd=A\nvProd=1.234,56",
         "Valor \"1.234,56\" inválido na chave vProd da seção Produto001 do INI da nota fiscal."},
        {"[Produto001]\ncProd=A\nqCom=\nQuantidade=1.000,5",
         "Valor \"1.000,5\" inválido na chave Quantidade da seção Produto001 do INI da nota fiscal."},
        {"[Emitente]\nCEP=01001-000",
         "Valor \"01001-000\" inválido na chave CEP da seção Emitente do INI da nota fiscal."},
        {"[Identificacao]\ndhEmi=2019-05-10T10:00:00-03:00",
         "Valor \"2019-05-10T10:00:00-03:00\" inválido na chave dhEmi da seção Identificacao do INI da nota "
         "fiscal."},
        {"[Produto001]\ncProd=A\n[DI001001]\nnDi=1\n[LADI001001001]\nnAdicao=1a",
         "Valor \"1a\" inválido na chave nAdicao da seção LADI001001001 do INI da nota fiscal."},
        {"[forDia001]\ndia=segunda",
         "Valor \"segunda\" inválido na chave dia da seção forDia001 do INI da nota fiscal."},
        {"[Produto001]\ncProd=A\n[ISSQN001]\nvBC=10",
         "Valor \"\" inválido na chave cMunFG da seção ISSQN001 do INI da nota fiscal."},
        {"[infNFe]\nversao=4.00.1",
         "Valor \"4.00.1\" inválido na chave versao da seção infNFe do INI da nota fiscal."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ini);
        EXPECT_EQ(Erro([&] { Ler(QString::fromUtf8(c.ini)); }), QString::fromUtf8(c.mensagem));
    }

    // What was read before the failure stays; empty numbers keep their defaults.
    TNFe nfe;
    // Reading fails at vProd=x, but what was read before it stays in the model: the emitter name
    // and the item already created.
    EXPECT_NE(
        Erro([&] { LerArqIni(nfe, QStringLiteral("[Emitente]\nxNome=A\n[Produto001]\ncProd=B\nvProd=x")); }),
        QStringLiteral("(sem exceção)"));
    EXPECT_EQ(nfe.Emit.xNome, QStringLiteral("A"));
    EXPECT_EQ(nfe.Det.Count(), 1);
    // Empty and blank numbers keep the reader's defaults: series 1, and version 2.0 when versao is
    // present but empty, unlike 4.0 when infNFe is absent.
    const TNFe vazia = Ler(
        QStringLiteral("[Produto001]\ncProd=A\nqCom=\nvUnCom= \n[Identificacao]\nSerie=\n[infNFe]\nversao="));
    EXPECT_EQ(vazia.Det[0].Prod.qCom, Currency());
    EXPECT_EQ(vazia.Ide.serie, 1);
    EXPECT_EQ(vazia.infNFe.GetVersao(), 2.0);
}

// A text with no section at all is no invoice, whatever brackets and equals signs it holds, and a file
// holding one is refused alike. CR, LF and CR LF all end a line: a text from any system reads the same.
TEST(LeituraIniFalhas, TextoSemSecaoERecusadoEQualquerFimDeLinhaServe) {
    const QString recusa = QStringLiteral("O texto informado não é um INI de NF-e.");
    // No line of these texts is a section header; in the last one the brackets fall on different
    // lines.
    for (const char* lixo : {"lixo [sem] secao = nenhuma", "a=b\r\nc=[d]\r\n", "=[]", "x[y\n]z=1"}) {
        SCOPED_TRACE(lixo);
        EXPECT_EQ(Erro([&] { Ler(QString::fromUtf8(lixo)); }), recusa);
    }
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nota.ini"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nada aqui=1\r\n");
    f.close();
    // The file path is read like the text and gets the same refusal.
    EXPECT_EQ(Erro([&] { Ler(arquivo); }), recusa);

    for (const char* fim : {"\r\n", "\n", "\r"}) {
        // The line ending is shown in hex in the trace, since CR and LF print as nothing.
        SCOPED_TRACE(QByteArray(fim).toHex().toStdString());
        const QString texto =
            QStringLiteral("[Emitente]%1xNome=ACME%1[Produto001]%1cProd=P1%1xProd=PARAFUSO%1"
                           "[Produto002]%1cProd=P2%1")
                .arg(QLatin1String(fim));
        const TNFe nfe = Ler(texto);
        EXPECT_EQ(nfe.Emit.xNome, QStringLiteral("ACME"));
        ASSERT_EQ(nfe.Det.Count(), 2);
        EXPECT_EQ(nfe.Det[0].Prod.xProd, QStringLiteral("PARAFUSO"));
        EXPECT_EQ(nfe.Det[1].Prod.cProd, QStringLiteral("P2"));
        // The same file is truncated and rewritten for each ending, so reading by path checks the
        // file route too.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(texto.toUtf8());
        f.close();
        EXPECT_EQ(Ler(arquivo).Det.Count(), 2);
    }
}

class NotaEscritaAMao : public Escrita {};

// An invoice typed by an integration with the reader's Portuguese keys is read, written as XML, signed
// with the company's certificate and accepted by the 4.00 schema.
TEST_F(NotaEscritaAMao, ViraXmlAssinadoEValido) {
    // Every key is a Portuguese alternative name. The amounts agree with each other: 2 × 7,5 = 15,
    // and ICMS 18% of 15 = 2,7. PIS 1,65% of 15 = 0,2475 is written as 0,25, and COFINS 7,6% of 15
    // = 1,14.
    const QString ini = QStringLiteral(
        "[Identificacao]\nCodigo=20192019\nNaturezaOperacao=VENDA\nModelo=55\nSerie=1\nNumero=4321\n"
        "Emissao=06/05/2019 10:11:12\nTipo=1\ntpImp=1\nFinalidade=1\nindFinal=1\nindPres=1\nverProc=Velora "
        "1.0\n"
        "[Emitente]\nCNPJ=34128745000152\nRazao=EMPRESA EMITENTE LTDA\nIE=110042490114\nCRT=3\n"
        "Logradouro=RUA DAS FLORES\nNumero=10\nBairro=CENTRO\nCidadeCod=3550308\nCidade=SAO PAULO\nUF=SP\n"
        "CEP=01001000\n"
        "[Destinatario]\nCNPJ=75335849000115\nNomeRazao=CLIENTE DESTINATARIO SA\nindIEDest=9\n"
        "Logradouro=AVENIDA BRASIL\nNumero=200\nBairro=JARDIM\nCidadeCod=3550308\nCidade=SAO PAULO\nUF=SP\n"
        "CEP=01311000\n"
        "[Produto001]\nCodigo=1208\nEAN=7897846902086\nDescricao=QUINOA 100G\nNCM=10085090\nCFOP=5102\n"
        "Unidade=UN\nQuantidade=2\nValorUnitario=7,5\nValorTotal=15\ncEANTrib=7897846902086\n"
        "[ICMS001]\nOrigem=0\nCST=00\nModalidade=3\nValorBase=15\nAliquota=18\nValor=2,7\n"
        "[PIS001]\nCST=01\nValorBase=15\nAliquota=1,65\nValor=0,25\n"
        "[COFINS001]\nCST=01\nValorBase=15\nAliquota=7,6\nValor=1,14\n"
        "[Total]\nBaseICMS=15\nValorICMS=2,7\nValorProduto=15\nValorPIS=0,25\nValorCOFINS=1,14\nValorNota="
        "15\n"
        "[Transportador]\nFretePorConta=9\n"
        "[pag001]\ntpag=01\nvPag=15\n"
        "[DadosAdicionais]\nComplemento=Documento emitido em homologação\n");
    TNFe nfe;
    ASSERT_TRUE(LerArqIni(nfe, ini));
    ASSERT_EQ(nfe.Det.Count(), 1);
    TNFeW escritor(nfe);
    // After writing there must be no alerts, and the ID must be a valid access key, although the
    // text gave none.
    const QString xml = Escrever(nfe, &escritor);
    EXPECT_TRUE(escritor.Gerador().ListaDeAlertas().isEmpty())
        << escritor.Gerador().ListaDeAlertas().join('\n').toStdString();
    EXPECT_TRUE(ValidarChaveAcesso(nfe.infNFe.ID)) << nfe.infNFe.ID.toStdString();

    auto ssl = NovoSSLTeste();
    // The signature covers infNFe inside NFe. The signed XML must pass both schema checks, and its
    // signature must verify.
    const QString assinado = ssl->Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    QString erro;
    EXPECT_TRUE(ssl->Validar(assinado, EsquemaNFe, erro)) << erro.toStdString();
    EXPECT_EQ(ErrosDoEsquema(assinado), QStringList());
    EXPECT_TRUE(ssl->VerificarAssinatura(assinado, erro, QStringLiteral("infNFe"))) << erro.toStdString();
}

} // namespace
