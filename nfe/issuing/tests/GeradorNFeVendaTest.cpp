#include "nfe/issuing/GeradorNFeVenda.h"

#include "business/purchases/UltimaCompraFiscal.h"
#include "nfe/document/NFe.h"
#include "testsupport/MoedaTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// A normal-regime issuer in São Paulo selling one item to a person of the same state.
TVendaNFe Venda() {
    TVendaNFe v;
    v.Codigo = 10;
    v.NotaFiscal = 321;
    v.Cliente = 3;
    v.CFOP = 5102;
    v.NaturezaOperacao = S("VENDA DE MERCADORIA");
    v.Emissao = v.DataEntradaSaida = QDate(2026, 3, 2);
    v.Operacao = S("S");
    v.TotalNF = C("100");
    v.Frete = S("9");
    v.FormaEmissao = S("1");
    v.Ambiente = 1;
    TEmitenteNFe& e = v.Emitente;
    e.Modelo = S("55");
    e.Serie = S("1");
    e.UF = S("SP");
    e.IDCidade = 3509502;
    e.CNPJ = S("11.222.333/0001-81");
    e.IE = S("244048214114");
    e.Nome = S("VELORA COMERCIO DE FERRAGENS LTDA");
    e.CEP = S("13010-100");
    e.RegimeTributario = 3;
    TRegistroCliente& c = v.Destinatario;
    c.Classificacao = S("F");
    c.CPF_CNPJ = S("123.456.789-09");
    c.RG_IE = S("12.345.678-9");
    c.Nome = S("  Maria da Silva  ");
    c.DDD_Fone = S("(19)");
    c.Fone = S("3232-0000");
    c.CEP = S("13015-000");
    c.Endereco = S("rua das flores");
    c.IDCidade = S("3509502");
    c.NomeCidade = S("Campinas");
    c.UF = S("SP");
    TItemVendaNFe i;
    i.IDProduto = S("7");
    i.Descricao = S("MARTELO");
    i.Und = S("UN");
    i.CFOP = 5102;
    i.Quantidade = C("2.5");
    i.ValorUnitario = C("3.3333");
    i.Produto.IDCSTICMS = S("0");
    i.Produto.IDCSOSNICMS = S("102");
    i.Produto.CodigoBarra = S("7891234567895");
    v.Itens.append(i);
    return v;
}

TNFe Montar(const TVendaNFe& v) {
    TNFe nfe;
    TOpcoesNFeVenda o;
    o.NumNFe = 321;
    o.Agora = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
    MontarNFeVenda(v, o, nfe);
    return nfe;
}

// Who buys and from where: a buyer who is no contributor, a company so registered as well as a person, is a
// final consumer; a sale to another state is interstate unless made to such a consumer with an internal
// CFOP (bought in the store).
TEST(NFeDaVenda, Destinatario) {
    struct {
        const char *classificacao, *contribuinte, *ie, *uf;
        int cfop;
        const char *idDest, *indIEDest, *indFinal, *ieEsperada;
    } casos[] = {
        {"F", "1", "12.345.678-9", "SP", 5102, "1", "9", "1", ""},
        {"J", "1", "244.048.214.114", "SP", 5102, "1", "1", "0", "244048214114"},
        {"J", "2", "244.048.214.114", "RJ", 5102, "2", "2", "0", "244048214114"},
        // An exempt company of a state whose authority takes no exempt addressee is no contributor there.
        {"J", "2", "ISENTO", "SP", 5102, "1", "9", "1", ""},
        {"J", "2", "ISENTO", " mg ", 6102, "2", "9", "1", ""},
        {"J", "2", "ISENTO", "RJ", 6102, "2", "2", "0", ""},
        {"J", "9", "110.042.490.114", "SP", 5102, "1", "9", "1", "110042490114"},
        {"", "", "244.048.214.114", "SP", 5102, "1", "1", "0", "244048214114"},
        {"F", "", "", "rj", 5102, "1", "9", "1", ""},
        {"F", "", "", "RJ", 6102, "2", "9", "1", ""},
        {"J", "9", "110.042.490.114", "MG", 5102, "1", "9", "1", "110042490114"},
        {"J", "1", "0623079040081", "MG", 5102, "2", "1", "0", "0623079040081"},
        {"J", "1", "0623079040081", "MG", 6102, "2", "1", "0", "0623079040081"},
    };
    for (const auto& c : casos) {
        TVendaNFe v = Venda();
        v.Destinatario.Classificacao = S(c.classificacao);
        v.Destinatario.ContribuinteICMS = S(c.contribuinte);
        v.Destinatario.RG_IE = S(c.ie);
        v.Destinatario.UF = S(c.uf);
        v.CFOP = c.cfop;
        const TNFe nfe = Montar(v);
        const std::string caso =
            S("%1%2 %3 %4").arg(S(c.classificacao), S(c.contribuinte), S(c.uf)).arg(c.cfop).toStdString();
        EXPECT_EQ(DestinoOperacaoToStr(nfe.Ide.idDest), S(c.idDest)) << caso;
        EXPECT_EQ(indIEDestToStr(nfe.Dest.indIEDest), S(c.indIEDest)) << caso;
        EXPECT_EQ(ConsumidorFinalToStr(nfe.Ide.indFinal), S(c.indFinal)) << caso;
        EXPECT_EQ(nfe.Dest.IE, S(c.ieEsperada)) << caso;
    }
    const TNFe nfe = Montar(Venda());
    EXPECT_EQ(nfe.Dest.CNPJCPF, S("12345678909"));
    EXPECT_EQ(nfe.Dest.xNome, S("Maria da Silva"));
    EXPECT_EQ(nfe.Dest.EnderDest.fone, S("1932320000"));
    EXPECT_EQ(nfe.Dest.EnderDest.CEP, 13015000);
    EXPECT_EQ(nfe.Dest.EnderDest.xLgr, S("RUA DAS FLORES"));
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
}

TEST(NFeDaVenda, IdentificacaoEEmitente) {
    TVendaNFe v = Venda();
    TNFe nfe = Montar(v);
    EXPECT_EQ(nfe.Ide.nNF, 321);
    EXPECT_NE(nfe.Ide.cNF, 321);
    EXPECT_EQ(nfe.Ide.modelo, 55);
    EXPECT_EQ(nfe.Ide.cUF, 35);
    EXPECT_EQ(nfe.Ide.tpNF, tnSaida);
    EXPECT_EQ(nfe.Ide.tpEmis, teNormal);
    EXPECT_EQ(nfe.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(nfe.Ide.verProc, S("Vz"));
    EXPECT_EQ(nfe.Ide.natOp, S("VENDA DE MERCADORIA"));
    EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 13010100);
    EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);

    TNFe contingencia;
    TOpcoesNFeVenda o;
    o.NumNFe = 5;
    o.Contingencia = true;
    MontarNFeVenda(v, o, contingencia);
    EXPECT_EQ(contingencia.Ide.tpEmis, teContingencia);
    EXPECT_EQ(contingencia.Ide.xJust, S("Problema tecnico com a internet."));

    // An unknown regime warns and the build goes on.
    TMensageiroTeste::Instalado duplo;
    v.Emitente.RegimeTributario = 7;
    nfe = Montar(v);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_EQ(duplo->Mensagens[0].texto, S("Código do regime tributário \"7\" desconhecido."));
    EXPECT_EQ(nfe.Det.Count(), 1);

    v.Destinatario.CEP = S("sem cep");
    EXPECT_ANY_THROW(Montar(v));
}

TEST(NFeDaVenda, ArredondamentoDosItensESomas) {
    TVendaNFe v = Venda();
    TItemVendaNFe segundo = v.Itens[0];
    segundo.ValorUnitario = C("3.331");
    segundo.ValorDesconto = C("0.5");
    TItemVendaNFe semQuantidade = v.Itens[0];
    semQuantidade.Quantidade = Currency();
    semQuantidade.ValorDesconto = C("1");
    v.Itens << segundo << semQuantidade;
    const TNFe nfe = Montar(v);
    ASSERT_EQ(nfe.Det.Count(), 3);
    // The unit price keeps its four decimals; quantity x price is rounded once, to cents.
    EXPECT_DOUBLE_EQ(nfe.Det[0].Prod.vUnCom, 3.3333);
    EXPECT_EQ(nfe.Det[0].Prod.vProd, C("8.33"));
    EXPECT_EQ(nfe.Det[1].Prod.vProd, C("8.33"));
    EXPECT_EQ(nfe.Det[1].Prod.vDesc, C("0.5"));
    EXPECT_EQ(nfe.Det[2].Prod.vDesc, Currency());
    EXPECT_EQ(nfe.Det[2].Prod.nItem, 3);
    EXPECT_EQ(nfe.Total.ICMSTot.vProd, C("16.66"));
    EXPECT_EQ(nfe.Total.ICMSTot.vDesc, C("0.5"));
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, C("16.16"));
}

// Prices with more than two decimals (a price table's margin): vProd is qCom x vUnCom to the cent, and the
// invoice, its billing and its payment all come to the sale's total, discount or not.
TEST(NFeDaVenda, PrecoComQuatroDecimaisFechaComAVenda) {
    struct {
        const char *qtde, *unit, *desconto, *vUnCom, *vProd, *vNF;
    } casos[] = {
        {"10", "9.072", "0", "9.072", "90.72", "90.72"},
        {"10", "9.072", "9.07", "9.072", "90.72", "81.65"},
        {"3", "16.6662", "0", "16.6662", "50.00", "50.00"},
        {"3", "16.6662", "5.00", "16.6662", "50.00", "45.00"},
    };
    for (const auto& c : casos) {
        TVendaNFe v = Venda();
        v.FormaPagto = 1;
        v.Itens[0].Quantidade = C(c.qtde);
        v.Itens[0].ValorUnitario = C(c.unit);
        v.Itens[0].ValorDesconto = C(c.desconto);
        // What the sale recorded for the same item: gross less discount.
        v.TotalNF = C(c.vNF);
        TParcelaNFe parcela;
        parcela.Parcela = S("1");
        parcela.Vencimento = QDate(2026, 4, 1);
        parcela.Valor = C(c.vNF);
        v.Parcelas = {parcela};
        const TNFe nfe = Montar(v);
        const TProd& p = nfe.Det[0].Prod;
        EXPECT_DOUBLE_EQ(p.vUnCom, C(c.vUnCom).ToDouble()) << c.unit;
        EXPECT_EQ(p.vProd, C(c.vProd)) << c.unit;
        EXPECT_EQ(p.vProd, (p.qCom * Currency::FromDouble(p.vUnCom)).RoundABNT(2)) << c.unit;
        EXPECT_EQ(p.vDesc, C(c.desconto)) << c.unit;
        EXPECT_EQ(nfe.Total.ICMSTot.vProd, C(c.vProd)) << c.unit;
        EXPECT_EQ(nfe.Total.ICMSTot.vNF, C(c.vNF)) << c.unit;
        EXPECT_EQ(nfe.Cobr.Fat.vLiq, C(c.vNF)) << c.unit;
        ASSERT_EQ(nfe.pag.Count(), 1) << c.unit;
        EXPECT_EQ(nfe.pag[0].vPag, C(c.vNF)) << c.unit;
        EXPECT_EQ(nfe.Cobr.Dup[0].vDup, C(c.vNF)) << c.unit;
    }
}

// Freight, insurance and other charges of the sale are shared over the items by their value, to the cent,
// the last item taking what rounding left; the invoice's total adds them to the products less discounts.
// An item's ICMS base is its value less its discount with its shares of freight and other charges (not of
// insurance), its ICMS the base times the rate to the cent; the totals are the items' sums.
TEST(NFeDaVenda, FreteSeguroEDespesasRateadosPelosItens) {
    TVendaNFe v = Venda();
    v.Itens[0].ICMS = C("18");
    // Items worth 8,33, 16,67 and 8,33 (the example's price at 2,5, 5 and 2,5 units).
    TItemVendaNFe dobro = v.Itens[0];
    dobro.Quantidade = C("5");
    dobro.ValorDesconto = C("1.66");
    v.Itens << dobro << v.Itens[0];
    v.VlrFrete = C("10");
    v.VlrSeguro = C("0.05");
    v.VlrDespesas = C("1");
    const TNFe nfe = Montar(v);
    ASSERT_EQ(nfe.Det.Count(), 3);
    const struct {
        const char *vFrete, *vSeg, *vOutro, *vBC, *vICMS;
    } itens[] = {{"2.50", "0.01", "0.25", "11.08", "1.99"},
                 {"5.00", "0.02", "0.50", "20.51", "3.69"},
                 {"2.50", "0.02", "0.25", "11.08", "1.99"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nfe.Det[i].Prod.vFrete, C(itens[i].vFrete));
        EXPECT_EQ(nfe.Det[i].Prod.vSeg, C(itens[i].vSeg));
        EXPECT_EQ(nfe.Det[i].Prod.vOutro, C(itens[i].vOutro));
        EXPECT_EQ(nfe.Det[i].Imposto.ICMS.vBC, C(itens[i].vBC));
        EXPECT_EQ(nfe.Det[i].Imposto.ICMS.vICMS, C(itens[i].vICMS));
    }
    const TICMSTot& t = nfe.Total.ICMSTot;
    EXPECT_EQ(t.vProd, C("33.33"));
    EXPECT_EQ(t.vDesc, C("1.66"));
    EXPECT_EQ(t.vFrete, C("10"));
    EXPECT_EQ(t.vSeg, C("0.05"));
    EXPECT_EQ(t.vOutro, C("1"));
    EXPECT_EQ(t.vNF, C("42.72"));
    EXPECT_EQ(t.vBC, C("42.67"));
    EXPECT_EQ(t.vICMS, C("7.67"));
}

TEST(NFeDaVenda, PagamentoECobranca) {
    TVendaNFe v = Venda();
    TNFe nfe = Montar(v);
    EXPECT_EQ(nfe.Cobr.Dup.Count(), 0);
    ASSERT_EQ(nfe.pag.Count(), 1);
    EXPECT_EQ(FormaPagamentoToStr(nfe.pag[0].tPag), S("99"));
    EXPECT_EQ(nfe.pag[0].xPag, S("Outros"));
    EXPECT_EQ(nfe.pag[0].vPag, C("100"));
    EXPECT_EQ(nfe.Cobr.Fat.nFat, S("321"));

    v.FormaPagto = 2;
    v.Parcelas = {{S("1"), QDate(2026, 4, 1), C("33.33")},
                  {S("2"), QDate(2026, 5, 1), C("33.33")},
                  {S("3"), QDate(2026, 6, 1), C("33.34")}};
    nfe = Montar(v);
    ASSERT_EQ(nfe.Cobr.Dup.Count(), 3);
    EXPECT_EQ(nfe.Cobr.Dup[0].nDup, S("001"));
    EXPECT_EQ(nfe.Cobr.Dup[2].nDup, S("003"));
    EXPECT_EQ(nfe.Cobr.Dup[2].vDup, C("33.34"));
    ASSERT_EQ(nfe.pag.Count(), 1);
    EXPECT_EQ(FormaPagamentoToStr(nfe.pag[0].tPag), S("15"));
    EXPECT_EQ(nfe.pag[0].xPag, S(""));
    EXPECT_EQ(nfe.pag[0].vPag, C("100"));

    // A payment 99 carries the payment form's name, as the authority's 2 to 60 characters allow.
    v.Parcelas.clear();
    const QString longo = S("CREDIÁRIO DA LOJA ") + QString(50, QLatin1Char('X'));
    const struct {
        QString nome, xPag;
    } nomes[] = {{S("CREDIÁRIO DA LOJA"), S("CREDIÁRIO DA LOJA")},
                 {S("  A  COMBINAR \n"), S("A COMBINAR")},
                 {longo, longo.left(60)},
                 {S("X"), S("Outros")},
                 {S(""), S("Outros")}};
    for (const auto& n : nomes) {
        v.NomeFormaPagto = n.nome;
        nfe = Montar(v);
        ASSERT_EQ(nfe.pag.Count(), 1);
        EXPECT_EQ(FormaPagamentoToStr(nfe.pag[0].tPag), S("99"));
        EXPECT_EQ(nfe.pag[0].xPag, n.xPag) << n.nome.toStdString();
    }
}

TEST(NFeDaVenda, Transporte) {
    struct {
        const char* frete;
        TdfModalidadeFrete modalidade;
    } casos[] = {{"", mfSemFrete}, {"x", mfSemFrete}, {"1", mfContaDestinatario}, {"7", mfContaEmitente}};
    for (const auto& c : casos) {
        TVendaNFe v = Venda();
        v.Frete = S(c.frete);
        EXPECT_EQ(Montar(v).Transp.modFrete, c.modalidade) << c.frete;
    }
    TVendaNFe v = Venda();
    EXPECT_EQ(Montar(v).Transp.Vol.Count(), 0);
    v.Transportadora = 9;
    v.Transportador.CPF_CNPJ = S("22.333.444/0001-05");
    v.Transportador.Nome = S(" TRANSPORTES ");
    v.FreteQuantidade = 2;
    v.FretePesoBruto = C("10.5");
    const TNFe nfe = Montar(v);
    EXPECT_EQ(nfe.Transp.Transporta.CNPJCPF, S("22333444000105"));
    EXPECT_EQ(nfe.Transp.Transporta.xNome, S("TRANSPORTES"));
    ASSERT_EQ(nfe.Transp.Vol.Count(), 1);
    EXPECT_EQ(nfe.Transp.Vol[0].qVol, 2);
    EXPECT_EQ(nfe.Transp.Vol[0].pesoB, C("10.5"));
}

TEST(NFeDaVenda, CodigosDoProduto) {
    struct {
        const char *barras, *escala;
        const char* ean;
        TdfIndEscala indicador;
        bool fabricante;
    } casos[] = {
        {"7891234567895", "", "7891234567895", ieNenhum, false},
        {"7891234567890", "S", "SEM GTIN", ieRelevante, false},
        {"", "N", "SEM GTIN", ieNaoRelevante, true},
        {"7891234567895", "X", "7891234567895", ieRelevante, false},
    };
    for (const auto& c : casos) {
        TVendaNFe v = Venda();
        v.Itens[0].Produto.CodigoBarra = S(c.barras);
        v.Itens[0].Produto.IndEscala = S(c.escala);
        v.Itens[0].Produto.CNPJFabricante = S("22333444000105");
        const TProd p = Montar(v).Det[0].Prod;
        EXPECT_EQ(p.cEAN, S(c.ean)) << c.barras;
        EXPECT_EQ(p.cEANTrib, S(c.ean)) << c.barras;
        EXPECT_EQ(p.indEscala, c.indicador) << c.escala;
        EXPECT_EQ(p.CNPJFab.isEmpty(), !c.fabricante) << c.escala;
    }
}

// The item's ICMS group as the invoice states it: a code whose group carries a base (CST 00, 10, 20, 51, 70,
// 90; CSOSN 900 under the Simples Nacional) has the item's value as its base and the base times the rate
// as its tax; any other code states neither. A person's NF-e states the product's CST as a company's; the
// consumer invoice (model 65) never states deferral for a person (refused when the item is entered).
TEST(NFeDaVenda, ICMSDoItem) {
    struct {
        int regime;
        const char *classificacao, *cst, *csosn;
        TdfCSTIcms esperado;
        bool retido;
        const char *vBC, *pICMS, *vICMS;
        const char* modelo = "55";
    } casos[] = {
        {3, "J", "10", "0", cst10, false, "20", "18", "3.6"},
        // A person, who pays no ICMS to us: substitution and deferral computed as for a company.
        {3, "F", "10", "0", cst10, false, "20", "18", "3.6"},
        {3, "F", "51", "0", cst51, false, "20", "18", "3.6"},
        {3, "F", "51", "0", cstVazio, false, "0", "18", "0", "65"},
        {3, "F", "40", "0", cst40, false, "0", "18", "0"},
        {3, "J", "41", "0", cst41, false, "0", "18", "0"},
        {3, "F", "60", "0", cst60, true, "0", "18", "0"},
        {3, "J", "60", "0", cst60, true, "0", "18", "0"},
        {3, "J", "51", "0", cst51, false, "20", "18", "3.6"},
        {3, "J", "90", "0", cst90, false, "20", "18", "3.6"},
        {2, "J", "0", "500", cst00, true, "20", "18", "3.6"},
        {2, "J", "20", "0", cst20, false, "20", "18", "3.6"},
        {1, "J", "0", "102", cst00, false, "0", "0", "0"},
        {1, "J", "0", "500", cst00, false, "0", "0", "0"},
        {1, "J", "60", "900", cst60, false, "20", "18", "3.6"},
    };
    for (const auto& c : casos) {
        TVendaNFe v = Venda();
        v.Emitente.RegimeTributario = c.regime;
        v.Destinatario.Classificacao = S(c.classificacao);
        v.Emitente.Modelo = S(c.modelo);
        TItemVendaNFe& i = v.Itens[0];
        i.Quantidade = C("2");
        i.ValorUnitario = C("10");
        i.ICMS = C("18");
        i.Produto.IDCSTICMS = S(c.cst);
        i.Produto.IDCSOSNICMS = S(c.csosn);
        auto compra = std::make_shared<TCompraItemFiscal>();
        compra->VBCST = C("12");
        compra->VICMSSTRet = C("1.5");
        compra->VICMS = C("0.9");
        i.Produto.UltimaCompra = compra;
        const TNFe nfe = Montar(v);
        const TICMS icms = nfe.Det[0].Imposto.ICMS;
        const QString caso = QString::number(c.regime) + S(" ") + S(c.classificacao) + S(" ") + S(c.cst) +
                             S("/") + S(c.csosn) + S(" modelo ") + S(c.modelo);
        EXPECT_EQ(icms.CST, c.esperado) << caso.toStdString();
        EXPECT_EQ(icms.vBCSTRet, c.retido ? C("24") : Currency()) << caso.toStdString();
        EXPECT_EQ(icms.vICMSSTRet, c.retido ? C("3") : Currency()) << caso.toStdString();
        EXPECT_EQ(icms.vICMSSubstituto, c.retido ? C("1.8") : Currency()) << caso.toStdString();
        EXPECT_EQ(icms.vBC, C(c.vBC)) << caso.toStdString();
        EXPECT_EQ(icms.pICMS, C(c.pICMS)) << caso.toStdString();
        EXPECT_EQ(icms.vICMS, C(c.vICMS)) << caso.toStdString();
        // Without deferral the operation's ICMS is the ICMS due.
        EXPECT_EQ(icms.vICMSOp, icms.CST == cst51 ? C(c.vICMS) : Currency()) << caso.toStdString();
        EXPECT_EQ(nfe.Total.ICMSTot.vBC, C(c.vBC)) << caso.toStdString();
        EXPECT_EQ(nfe.Total.ICMSTot.vICMS, C(c.vICMS)) << caso.toStdString();
    }
}

// A Simples Nacional product whose CSOSN passes a credit on goes to a buyer who is no contributor (a person,
// a company so registered, an exempt one of São Paulo) as the same tax without it; a contributor, or an
// exempt one of a state that takes such an addressee, gets the product's.
TEST(NFeDaVenda, CSOSNDoNaoContribuinte) {
    struct {
        const char *classificacao, *contribuinte, *csosn, *esperado, *uf = "SP";
    } casos[] = {
        {"F", "", "101", "102"},  {"F", "", "201", "102"},  {"F", "", "202", "102"},
        {"F", "", "203", "103"},  {"F", "", "102", "102"},  {"F", "", "300", "300"},
        {"F", "", "500", "500"},  {"J", "9", "101", "102"}, {"J", "9", "203", "103"},
        {"J", "1", "101", "101"}, {"J", "2", "101", "102"}, {"J", "2", "101", "101", "RJ"},
        {"J", "1", "203", "203"},
    };
    for (const auto& c : casos) {
        TVendaNFe v = Venda();
        v.Emitente.RegimeTributario = 1;
        v.Destinatario.Classificacao = S(c.classificacao);
        v.Destinatario.ContribuinteICMS = S(c.contribuinte);
        v.Destinatario.UF = S(c.uf);
        v.Itens[0].Produto.IDCSOSNICMS = S(c.csosn);
        EXPECT_EQ(CSOSNIcmsToStr(Montar(v).Det[0].Imposto.ICMS.CSOSN), S(c.esperado))
            << c.classificacao << c.contribuinte << " " << c.csosn << " " << c.uf;
    }
}

// The invoice's base and ICMS are its items' sums: a CSOSN 900 item's value with its shares of freight and
// other charges, nothing of an item whose code carries no ICMS.
TEST(NFeDaVenda, TotaisDoSimplesNacional) {
    TVendaNFe v = Venda();
    v.Emitente.RegimeTributario = 1;
    v.Itens[0].ICMS = C("18");
    v.Itens << v.Itens[0];
    v.Itens[0].Produto.IDCSOSNICMS = S("900");
    v.VlrFrete = C("1");
    v.VlrSeguro = C("0.30");
    const TNFe nfe = Montar(v);
    ASSERT_EQ(nfe.Det.Count(), 2);
    // 8,33 and 0,50 of the freight; 18 % of 8,83 is 1,5894.
    EXPECT_EQ(nfe.Det[0].Imposto.ICMS.vBC, C("8.83"));
    EXPECT_EQ(nfe.Det[0].Imposto.ICMS.vICMS, C("1.59"));
    EXPECT_EQ(nfe.Det[1].Imposto.ICMS.vBC, Currency());
    EXPECT_EQ(nfe.Total.ICMSTot.vBC, C("8.83"));
    EXPECT_EQ(nfe.Total.ICMSTot.vICMS, C("1.59"));
    EXPECT_EQ(nfe.Emit.CRT, crtSimplesNacional);
}

} // namespace
