/*
 * Checks the text pieces that the DANFE and DANFCE printers build from an NF-e: per-item detail
 * blocks, discount and tax-percentage figures, referenced documents, complementary information and
 * payment descriptions. Each test builds a TNFe in memory, calls one builder and compares its
 * exact string, so separators such as CRLF, " - " and ";" and Brazilian number formatting are
 * fixed by these tests. Printer options are public fields or setters changed between calls on the
 * same object, so each expectation depends on the options set before it.
 */
#include "nfe/issuing/danfe/VzNFeDANFEClass.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace {

// Separator that the builders put between detail fields when line breaks are on.
const QString CRLF = QStringLiteral("\r\n");
const QString ChaveNFe = QStringLiteral("35180834128745000152550010000474281920007498");
const QString ChaveNFCe = QStringLiteral("35180834128745000152650010000474281920007498");

// One item worth 200 under layout 4.00; that 200 is the base of the 15% approximate-tax figure
// below (30 / 200).
TNFe NotaComItem() {
    TNFe nfe;
    nfe.infNFe.SetVersao(4.0);
    TDetCollectionItem& det = nfe.Det.New();
    det.Prod.xProd = QStringLiteral("PRODUTO");
    det.Prod.vProd = Currency(200);
    return nfe;
}

} // namespace

TEST(VzNFeDANFEClass, DetalhesDoItem) {
    TVzNFeDANFEClass d;
    TNFe nfe = NotaComItem();
    TProd& p = nfe.Det[0].Prod;

    // A vehicle group without chassi prints nothing.
    p.veicProd.xCor = QStringLiteral("AZUL");
    // Only a colour is set, and without a chassi the whole vehicle block is empty.
    EXPECT_EQ(d.ManterVeiculos(nfe, 0), QString());
    p.veicProd.chassi = QStringLiteral("9BWZZZ");
    p.veicProd.anoMod = 2018;
    const QString veiculo = d.ManterVeiculos(nfe, 0);
    EXPECT_TRUE(veiculo.startsWith(CRLF + "CHASSI: 9BWZZZ" + CRLF + "NOME DA COR: AZUL" + CRLF))
        << veiculo.toStdString();
    EXPECT_TRUE(veiculo.contains(QStringLiteral("ANO DO MODELO: 2018") + CRLF));
    // No colour code was set, so that line is left out.
    EXPECT_FALSE(veiculo.contains(QStringLiteral("CÓDIGO DA COR")));

    // Layout 4.00 medicine: the ANVISA code, never the batch fields; PMC still applies.
    TmedCollectionItem& med = p.med.New();
    med.cProdANVISA = QStringLiteral("1234567890123");
    med.nLote = QStringLiteral("L1");
    med.vPMC = Currency(15);
    // Under 4.00 the batch number L1 is dropped, and PMC 15 prints as R$15,00.
    EXPECT_EQ(d.ManterMedicamentos(nfe, 0),
              CRLF + "C.P. ANVISA 1234567890123" + CRLF + "PMC: R$15,00" + CRLF);
    nfe.infNFe.SetVersao(3.10);
    // Under layout 3.10 the batch lines come back, and the unset quantity prints as 0,000.
    EXPECT_TRUE(d.ManterMedicamentos(nfe, 0).startsWith(CRLF + "LOTE: L1" + CRLF + "QTD: 0,000" + CRLF));

    // Without line breaks every field ends with " - ".
    d.QuebraLinhaEmDetalhamentos = false;
    TarmaCollectionItem& arma = p.arma.New();
    arma.nSerie = QStringLiteral("S1");
    arma.nCano = QStringLiteral("C1");
    arma.descr = QStringLiteral("PISTOLA");
    // Each field is prefixed with " - " and the block ends with one more; the weapon type was
    // never set, yet the block shows the description of taUsoPermitido.
    EXPECT_EQ(d.ManterArma(nfe, 0),
              QStringLiteral(" - TIPO DE ARMA: ") + ArmaTipoToDescStr(taUsoPermitido) +
                  " - No. SÉRIE ARMA: S1 - No. SÉRIE CANO: C1 - DESCRIÇÃO ARMA: PISTOLA - ");
    d.QuebraLinhaEmDetalhamentos = true;

    p.comb.cProdANP = 210203001;
    p.comb.UFcons = QStringLiteral("SP");
    p.comb.encerrante.nBico = 2;
    p.comb.encerrante.nTanque = 1;
    p.comb.encerrante.vEncIni = Currency::Parse(QStringLiteral("100.5"));
    p.comb.encerrante.vEncFin = Currency::Parse(QStringLiteral("200"));
    // Encerrante readings print with a decimal comma and three decimals, so 100.5 becomes 100,500.
    EXPECT_EQ(d.ManterCombustivel(nfe, 0), CRLF + "CÓD. PRODUTO ANP: 210203001" + CRLF + "UF DE CONSUMO: SP" +
                                               CRLF + "ENCERRANTE" + CRLF + "BICO: 2" + CRLF + "TANQUE: 1" +
                                               CRLF + "NO INÍCIO: 100,500" + CRLF + "NO FINAL: 200,000" +
                                               CRLF);

    TRastroCollectionItem& rastro = p.rastro.New();
    rastro.nLote = QStringLiteral("R9");
    rastro.qLote = Currency(1234);
    rastro.dFab = QDateTime(QDate(2024, 1, 2), QTime());
    // Quantity 1234 gets a thousands dot and two decimals (1.234,00), the date prints as
    // day/month/year, and the unset validity leaves VAL: empty.
    EXPECT_EQ(d.ManterRastro(nfe, 0),
              CRLF + "LOTE: R9" + CRLF + "QTD: 1.234,00" + CRLF + "FAB: 02/01/2024" + CRLF + "VAL: " + CRLF);
    d.DetRastros.clear();
    // With DetRastros emptied nothing is printed, even though the batch is still on the item.
    EXPECT_EQ(d.ManterRastro(nfe, 0), QString());

    // Approximate taxes of the item, by the products' value.
    nfe.Det[0].Imposto.vTotTrib = Currency(30);
    // Off by default, so vTotTrib alone prints nothing.
    EXPECT_EQ(d.ManterValAprox(nfe, 0), QString());
    d.ExibeTotalTributosItem = true;
    // 30 of taxes over the item's 200 gives 15,00%.
    EXPECT_EQ(d.ManterValAprox(nfe, 0), CRLF + "Val Aprox Tributos: 30,00 (15,00%)");

    // Every builder is empty outside the item list.
    for (int fora : {-1, 1}) {
        EXPECT_EQ(d.ManterVeiculos(nfe, fora), QString());
        EXPECT_EQ(d.ManterMedicamentos(nfe, fora), QString());
        EXPECT_EQ(d.ManterArma(nfe, fora), QString());
        EXPECT_EQ(d.ManterCombustivel(nfe, fora), QString());
        EXPECT_EQ(d.ManterRastro(nfe, fora), QString());
        EXPECT_EQ(d.ManterValAprox(nfe, fora), QString());
        EXPECT_EQ(d.ManterinfAdProd(nfe, fora), QString());
    }
}

TEST(VzNFeDANFEClass, DescontoTributosEColuna) {
    TVzNFeDANFEClass d;
    EXPECT_DOUBLE_EQ(d.ManterVDesc(2, 50, 10), 10);
    d.ImprimeDescPorPercentual = true;
    EXPECT_DOUBLE_EQ(d.ManterVDesc(2, 50, 10), 10);
    EXPECT_DOUBLE_EQ(d.ManterVDesc(4, 50, 10), 5);
    EXPECT_DOUBLE_EQ(d.ManterVDesc(0, 50, 10), 0);
    EXPECT_DOUBLE_EQ(d.ManterVDesc(2, 50, 0), 0);

    // The default base is the second argument: 20 / 200 = 10%.
    EXPECT_DOUBLE_EQ(d.ManterVTribPerc(400, 200, 20), 10);
    d.SetTributosPercentual(ptValorNF);
    // ptValorNF takes the first argument as base instead: 20 / 400 = 5%.
    EXPECT_DOUBLE_EQ(d.ManterVTribPerc(400, 200, 20), 5);
    d.SetTributosPercentualPersonalizado(7);
    // A custom percentage is discarded unless ptPersonalizado is already chosen.
    EXPECT_DOUBLE_EQ(d.TributosPercentualPersonalizado(), 0);
    d.SetTributosPercentual(ptPersonalizado);
    d.SetTributosPercentualPersonalizado(7);
    // In custom mode the stored 7 comes back whatever values are passed.
    EXPECT_DOUBLE_EQ(d.ManterVTribPerc(400, 200, 20), 7);
    d.SetTributosPercentual(ptValorProdutos);
    // Leaving custom mode resets the stored percentage to 0.
    EXPECT_DOUBLE_EQ(d.TributosPercentualPersonalizado(), 0);

    // By default the discount column shows even with no discount.
    EXPECT_TRUE(d.ManterColunaDesconto(0));
    d.ImprimeDescAcrescItem = idaiNunca;
    EXPECT_FALSE(d.ManterColunaDesconto(5));
    d.ImprimeDescAcrescItem = idaiComValor;
    // idaiComValor shows the column only for a non-zero value; 0.01 is enough.
    EXPECT_FALSE(d.ManterColunaDesconto(0));
    EXPECT_TRUE(d.ManterColunaDesconto(0.01));
}

TEST(VzNFeDANFEClass, DocumentosReferenciados) {
    TVzNFeDANFEClass d;
    TNFe nfe;
    nfe.Ide.NFref.New().refNFe = ChaveNFe;
    nfe.Ide.NFref.New().refNFe = ChaveNFe;
    const QString grupos = QStringLiteral("3518 0834 1287 4500 0152 5500 1000 0474 2819 2000 7498");
    // Two NF-e keys share one "NFe Ref.:" label; each key is printed in groups of four digits, and
    // the keys are joined by ", ".
    EXPECT_EQ(d.ManterDocreferenciados(nfe), "NFe Ref.:(" + grupos + "), (" + grupos + ")" + CRLF);

    nfe.Ide.NFref[1].refNFe = ChaveNFCe;
    const QString gruposNFCe = QStringLiteral("3518 0834 1287 4500 0152 6500 1000 0474 2819 2000 7498");
    // The builder classifies the second key as NFC-e, so that key gets its own label after the
    // NF-e one.
    EXPECT_EQ(d.ManterDocreferenciados(nfe),
              "NFe Ref.:(" + grupos + "), NFCe Ref.:(" + gruposNFCe + ")" + CRLF);

    TNFrefCollectionItem& nf = nfe.Ide.NFref.New();
    nf.RefNF.CNPJ = QStringLiteral("34128745000152");
    nf.RefNF.serie = 1;
    nf.RefNF.nNF = 99;
    nf.RefNF.modelo = 1;
    // A paper note reference lists its series, its number, the issuer's CNPJ with punctuation and
    // its model.
    EXPECT_TRUE(d.ManterDocreferenciados(nfe).endsWith(
        ", NF Ref.:(série: 1 número: 99 emit: 34.128.745/0001-52 modelo: 1)" + CRLF));
    d.ExibeDadosDocReferenciados = false;
    // Turning the option off suppresses the whole line.
    EXPECT_EQ(d.ManterDocreferenciados(nfe), QString());
}

TEST(VzNFeDANFEClass, InformacoesComplementares) {
    TVzNFeDANFEClass d;
    TNFe nfe;
    nfe.InfAdic.infCpl = QStringLiteral("PRIMEIRA;SEGUNDA");
    // Each ";" of infCpl becomes a CRLF, and no trailing break follows.
    EXPECT_EQ(d.ManterInformacoesDadosAdicionais(nfe), QStringLiteral("PRIMEIRA") + CRLF + "SEGUNDA");

    // The protocol and SUFRAMA notes run into what follows them.
    nfe.Ide.tpEmis = teFSDA;
    nfe.procNFe.cStat = 100;
    nfe.procNFe.nProt = QStringLiteral("135180000000001");
    nfe.procNFe.dhRecbto = QDateTime(QDate(2018, 8, 3), QTime(10, 20, 30));
    nfe.Dest.ISUF = QStringLiteral("123456789");
    // Order: protocol, SUFRAMA, the complementary text, then the FSDA contingency notice ending in
    // CRLF; the first two have no separator after them.
    EXPECT_EQ(d.ManterInformacoesDadosAdicionais(nfe),
              QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: 135180000000001 03/08/2018 10:20:30"
                             "INSCRIÇÃO SUFRAMA: 123456789PRIMEIRA") +
                  CRLF + "SEGUNDA" + "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS" +
                  CRLF);

    nfe.Ide.tpEmis = teDPEC;
    // With no start time or reason set, their labels still print, each followed by ";".
    EXPECT_EQ(
        d.ManterContingencia(nfe),
        QStringLiteral("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO "
                       "BRASIL;DATA/HORA INÍCIO:  ;MOTIVO CONTINGÊNCIA:  ;"));
    nfe.Ide.tpEmis = teNormal;
    EXPECT_EQ(d.ManterContingencia(nfe), QString());
    // With normal emission neither block is produced, although the protocol fields are still set.
    EXPECT_EQ(d.ManterProtocolo(nfe), QString());

    TpagCollectionItem& dinheiro = nfe.pag.New();
    dinheiro.tPag = fpDinheiro;
    dinheiro.vPag = Currency(10);
    TpagCollectionItem& cheque = nfe.pag.New();
    cheque.tPag = fpCheque;
    cheque.vPag = Currency(5);
    // Payments stay out of the additional data until ExibeCampoDePagamento is eipAdicionais.
    EXPECT_EQ(d.ManterPagamentos(nfe), QString());
    d.ExibeCampoDePagamento = eipAdicionais;
    // Each payment is its description plus its value in reais, joined by ", " inside one pair of
    // parentheses.
    EXPECT_EQ(d.ManterPagamentos(nfe), "Pagamento(s): (" + FormaPagamentoToDescricao(fpDinheiro) +
                                           " R$10,00, " + FormaPagamentoToDescricao(fpCheque) + " R$5,00)" +
                                           CRLF);
}

TEST(VzNFeDANFCEClass, PagamentoELinhasExclusivas) {
    TVzNFeDANFCEClass d;
    d.SetImprimeEmUmaLinha(true);
    d.SetImprimeEmDuasLinhas(true);
    // Choosing two lines clears the one-line flag, and clearing two lines does not bring it back.
    EXPECT_FALSE(d.ImprimeEmUmaLinha());
    d.SetImprimeEmDuasLinhas(false);
    EXPECT_FALSE(d.ImprimeEmUmaLinha());

    TpagCollectionItem cartao;
    cartao.tPag = fpCartaoCredito;
    cartao.tBand = bcMasterCard;
    cartao.cAut = QStringLiteral("A1");
    d.DescricaoPagamentos << icaAutorizacao;
    // With icaAutorizacao listed, a card payment adds its brand and " - Aut: " with its code.
    EXPECT_EQ(d.ManterDescricaoPagamentos(cartao), FormaPagamentoToDescricao(fpCartaoCredito) + " " +
                                                       BandeiraCartaoToDescStr(bcMasterCard) + " - Aut: A1");
    TpagCollectionItem dinheiro;
    // A default payment is described as cash followed by two spaces, with no card details.
    EXPECT_EQ(d.ManterDescricaoPagamentos(dinheiro), FormaPagamentoToDescricao(fpDinheiro) + "  ");
}
