#include "nfe/issuing/GeradorNFeVenda.h"
#include "nfe/issuing/NotaFiscal.h"
#include "nfe/issuing/VendaNFe.h"

#include "business/purchases/ImportaCompraXML.h"
#include "business/tests/FinanceiroTeste.h"
#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/NFe.h"
#include "testsupport/MoedaTeste.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString Txt(const char* s) {
    return QString::fromUtf8(s);
}

// A supplier's invoice whose first line is its code 1208, QUINOA, with a barcode of its own.
TNFe AmostraQuinoa() {
    QFile f(Txt(VELORA_FIXTURES_DIR "/nfe-samples/35180834128745000152550010000474281920007498-nfe.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    TNFe nfe;
    nfe.SetXMLString(f.readAll());
    return nfe;
}

// Sales of company 1 to customer 2, a contributor of the company's state, whose products' codes are numbers
// that the references of products registered by the purchase import also are.
class ProdutoDoItemDaVenda : public TFinanceiroDemo {
protected:
    void SetUp() override {
        TFinanceiroDemo::SetUp();
        GSistema->SetEmpresa(1);
        // The company is the sample's addressee.
        Con().ExecSQL(Txt("UPDATE CONFIG_PARAMETROS SET CNPJ=:D WHERE EMPRESA=1"),
                      {{Txt("D"), AmostraQuinoa().Dest.CNPJCPF}});
        CarregarParametros();
    }
    void Regime(int regime) {
        Con().ExecSQL(Txt("UPDATE CONFIG_PARAMETROS SET REGIME_TRIB=:R WHERE EMPRESA=1"),
                      {{Txt("R"), regime}});
        CarregarParametros();
    }
    // The sample imported as invoice `numero`, its first line of supplier code `codigo`; the product the
    // import registered or found for that code.
    int Importada(const char* codigo, int numero) {
        TNFe nfe = AmostraQuinoa();
        nfe.Ide.nNF = numero;
        nfe.Det[0].Prod.cProd = Txt(codigo);
        EXPECT_GT(TImportaCompraXML::Importar(nfe), 0) << duplo->Textos().join(u'|').toStdString();
        return Contar(Txt("SELECT IDPRODUTO FROM COMPRAS_ITENS WHERE NOTAFISCAL=:N AND PRODUTO=:R"),
                      {{Txt("N"), QString::number(numero)}, {Txt("R"), Txt(codigo)}});
    }
    // A sale of one item typed as `texto`, 1 at `unitario`; its code.
    int Venda(const char* texto, const char* unitario) {
        TCabecalhoNotaFiscal n = TNotaFiscal::Nova();
        n.Cliente = 2;
        n.CFOP = 5102;
        EXPECT_TRUE(TNotaFiscal::Gravar(n));
        TItemNotaFiscal i;
        i.Produto = Txt(texto);
        i.Quantidade = C("1");
        i.ValorUnitario = C(unitario);
        EXPECT_TRUE(TNotaFiscal::GravarItem(n, i)) << duplo->Textos().join(u'|').toStdString();
        return n.Codigo;
    }
    // What the sale states, its header saved again: its item's CFOP and ICMS, the sale's ICMS, and its NF-e
    // item's ICMS code (CST, or CSOSN in the Simples), origin, ICMS and barcode.
    QString Fiscal(int venda, bool simples) {
        TCabecalhoNotaFiscal n;
        EXPECT_TRUE(TNotaFiscal::Carregar(venda, n));
        EXPECT_TRUE(TNotaFiscal::Gravar(n));
        const QVector<TItemNotaFiscal> itens = TNotaFiscal::Itens(venda);
        EXPECT_EQ(itens.size(), 1);
        TNFe nfe;
        MontarNFeVenda(CarregarVendaNFe(venda), {}, nfe);
        const TICMS& icms = nfe.Det[0].Imposto.ICMS;
        return Txt("CFOP %1 ICMS %2 venda %3 | NF-e %4 origem %5 ICMS %6 EAN %7")
            .arg(itens.value(0).CFOP)
            .arg(itens.value(0).ValorICMS.ToString(2),
                 Valor(Txt("SELECT ICMS_VALOR FROM VENDAS WHERE CODIGO=:C"), {{Txt("C"), venda}})
                     .value<Currency>()
                     .ToString(2),
                 simples ? Txt("CSOSN ") + CSOSNIcmsToStr(icms.CSOSN) : Txt("CST ") + CSTICMSToStr(icms.CST),
                 OrigemMercadoriaToStr(icms.orig), icms.vICMS.ToString(2), nfe.Det[0].Prod.cEAN);
    }
};

} // namespace

// A sale item keeps its product's code: a product whose reference is that number, registered by the import
// for a supplier's line, lends the sale none of its taxes, CFOP, origin or barcode. Neither a sale typed
// before that product appeared, saved again, nor one typed after it, nor their NF-e.
TEST_F(ProdutoDoItemDaVenda, ProdutoLidoPeloCodigoNuncaPelaReferenciaDeOutro) {
    // The office's own product 1208, a good whose ICMS was paid by substitution.
    Con().ExecSQL(
        Txt("INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, UNIDADE, CODIGO_BARRA, "
            "IDCSTORIGEM, IDCSTICMS, IDCSOSNICMS, ICMS, IDNCM, INDESCALA, CFOPDENTROESTADO, PRC_VENDA) "
            "VALUES (1208, 1, 'TINTA-18L', 'TINTA ACRILICA 18 L', 'UN', '7891234567895', 0, 60, 500, "
            "18, '32091010', 'S', 5405, 250)"));
    // The demo's hammer, product 3, taxed in full.
    Con().ExecSQL(Txt("UPDATE CAD_PRODUTOS SET IDCSTICMS=0, IDCSOSNICMS=102, CODIGO_BARRA='7890000000017' "
                      "WHERE CODIGO=3"));
    const struct {
        const char* nome;
        int regime;
        const char* texto;  // the item as the clerk typed it
        const char* codigo; // the supplier's code of the line imported, the number of the office's product
        const char* unitario;
        // After the import: the product registered for the line completed by the clerk, or as imported.
        const char* completado;
        const char* esperado;
    } casos[] = {
        {"amostra sem mudança ao lado do produto 1208", 3, "TINTA-18L", "1208", "250", nullptr,
         "CFOP 5405 ICMS 0.00 venda 0.00 | NF-e CST 60 origem 0 ICMS 0.00 EAN 7891234567895"},
        {"linha 3 completada como ST, regime normal", 3, "MART-27", "3", "30",
         "IDCSTICMS=60, IDCSOSNICMS=500, IDCSTORIGEM=2, CFOPDENTROESTADO=5405",
         "CFOP 5102 ICMS 5.40 venda 5.40 | NF-e CST 00 origem 0 ICMS 5.40 EAN 7890000000017"},
        {"linha 3 completada como ST, Simples", 1, "MART-27", "3", "30",
         "IDCSTICMS=60, IDCSOSNICMS=500, IDCSTORIGEM=2, CFOPDENTROESTADO=5405",
         "CFOP 5102 ICMS 0.00 venda 0.00 | NF-e CSOSN 102 origem 0 ICMS 0.00 EAN 7890000000017"},
    };
    int numero = 91000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Regime(c.regime);
        const bool simples = c.regime == 1;
        const int antes = Venda(c.texto, c.unitario);
        EXPECT_EQ(Fiscal(antes, simples), Txt(c.esperado));

        const int registrado = Importada(c.codigo, ++numero);
        ASSERT_GT(registrado, 0);
        EXPECT_EQ(
            Valor(Txt("SELECT TRIM(REFERENCIA) FROM CAD_PRODUTOS WHERE CODIGO=:C"), {{Txt("C"), registrado}})
                .toString(),
            Txt(c.codigo));
        if (c.completado)
            Con().ExecSQL(Txt("UPDATE CAD_PRODUTOS SET %1 WHERE CODIGO=:C").arg(Txt(c.completado)),
                          {{Txt("C"), registrado}});

        EXPECT_EQ(Fiscal(antes, simples), Txt(c.esperado)) << "venda digitada antes, gravada de novo";
        EXPECT_EQ(Fiscal(Venda(c.texto, c.unitario), simples), Txt(c.esperado)) << "venda digitada depois";
    }
}
