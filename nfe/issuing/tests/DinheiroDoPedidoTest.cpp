#include <gtest/gtest.h>

#include "nfe/issuing/GeradorNFeVenda.h"
#include "nfe/issuing/NotaFiscal.h"
#include "nfe/issuing/VendaNFe.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "business/finance/BaixaTitulo.h"
#include "business/finance/TituloFinanceiro.h"
#include "business/reports/RelatoriosReceber.h"
#include "business/sales/GeracaoParcelas.h"
#include "business/tests/ListagemTeste.h"
#include "nfe/document/NFe.h"
#include "nfe/document/NFeW.h"
#include "nfe/issuing/tests/VendaNFeTeste.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "testsupport/MoedaTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QRegularExpression>

namespace dinheiro_pedido {

QString T(const char* s) {
    return QString::fromUtf8(s);
}

// The values of every <tag> of the XML, in order, as money.
QList<Currency> Valores(const QString& xml, const char* tag) {
    QList<Currency> r;
    const QRegularExpression re(T("<%1>([^<]*)</%1>").arg(T(tag)));
    for (auto it = re.globalMatch(xml); it.hasNext();)
        r << Currency::Parse(it.next().captured(1));
    return r;
}

Currency Soma(const QList<Currency>& valores) {
    Currency s;
    for (const Currency& v : valores)
        s += v;
    return s;
}

class DinheiroDoPedido : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        CarregarParametros();
    }
    Currency Moeda(const char* sql, int codigo) {
        return Con().QueryValue(T(sql), {{T("C"), codigo}}).value<Currency>();
    }
    TMensageiroTeste::Instalado duplo;
};

// One order followed to the cent: a price-table price of four decimals (9,072 at +12 %) with an item
// discount and a 33,33 % margin price (16,6662) become a sale equal to the order; the NF-e's vProd is qCom x
// vUnCom for each item and its vNF, payment, billing and instalments are the sale's total; the instalment
// due on the day is paid without cash, the other is paid in part with a complementary title, the cash book
// holds what was received and the statement's balance is the title still open.
TEST_F(DinheiroDoPedido, DoPedidoAoExtratoFechaNoCentavo) {
    Con().ExecSQL(
        T("INSERT INTO CAD_FORMAPAGTO (CODIGO, NOME, TIPO_PAGAMENTO, DESCONTO, ACRESCIMO, "
          "VENCIMENTO_DIA, PARCELAMINIMA) VALUES (9, 'ENTRADA + 30', 'FPBOLETOBANCARIO', 0, 0, 0, 0)"));
    for (int dias : {0, 30})
        Con().ExecSQL(T("INSERT INTO CAD_FORMAPAGTODIAS (CODIGO, DIAS) VALUES (9, :D)"), {{T("D"), dias}});
    const int pedido =
        NovoPedidoTeste(Con(), 9, {{"CF-6X100", "10", "9.072", "2.5"}, {"MART-27", "3", "16.6662", "0"}});
    // 90,72 - 2,27 and 50,00.
    const Currency total = C("138.45");
    ASSERT_EQ(Moeda("SELECT VLR_TOTAL FROM PEDIDOS WHERE CODIGO=:C", pedido), total);

    // The sale, concluded and numbered, dated away from the demo's titles.
    const int venda = TNotaFiscal::ImportarPedido(pedido);
    ASSERT_GT(venda, 0) << duplo->Textos().join('|').toStdString();
    EXPECT_EQ(Moeda("SELECT TOTAL_NF FROM VENDAS WHERE CODIGO=:C", venda), total);
    const QDate emissao(2031, 6, 2);
    Con().ExecSQL(T("UPDATE VENDAS SET EMISSAO=:E, DATA_ENTRADASAIDA=:E WHERE CODIGO=:C"),
                  {{T("E"), emissao}, {T("C"), venda}});
    Con().ExecSQL(T("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, :C, 'FECHAR')"), {{T("C"), venda}});
    Con().ExecSQL(T("UPDATE VENDAS SET NOTAFISCAL=42 WHERE CODIGO=:C"), {{T("C"), venda}});

    // Instalments: 69,22 paid on the day, 69,23 in 30 days.
    ASSERT_TRUE(
        TGeracaoParcelas::Gerar(venda, Moeda("SELECT TOTAL_NF FROM VENDAS WHERE CODIGO=:C", venda), 42));
    const ResultSet parcelas = Con().Query(
        T("SELECT CODIGO, VALOR, QUITADO, VALOR_PAGO FROM FIN_CTARECEBER WHERE IDVENDA=:C ORDER BY PARCELA"),
        {{T("C"), venda}});
    ASSERT_EQ(parcelas.Linhas.size(), 2u);
    EXPECT_EQ(parcelas.Linhas[0][1].value<Currency>(), C("69.22"));
    EXPECT_EQ(parcelas.Linhas[0][2].toString(), T("S"));
    EXPECT_EQ(parcelas.Linhas[1][1].value<Currency>(), C("69.23"));
    EXPECT_EQ(TGeracaoParcelas::Soma(venda), total);

    // The invoice.
    TNFe nfe;
    TOpcoesNFeVenda opcoes;
    opcoes.NumNFe = 42;
    opcoes.Agora = QDateTime(emissao, QTime(10, 0));
    MontarNFeVenda(CarregarVendaNFe(venda), opcoes, nfe);
    nfe.infNFe.SetVersao(4.00);
    TNFeW escritor(nfe);
    escritor.GerarXml();
    const QString xml = escritor.Gerador().ArquivoFormatoXML();
    const QString itens = xml.left(xml.indexOf(T("<total>")));
    const QList<Currency> qCom = Valores(itens, "qCom"), vProd = Valores(itens, "vProd");
    const QList<Currency> vUnCom = Valores(itens, "vUnCom");
    ASSERT_EQ(vProd.size(), 2);
    EXPECT_EQ(vUnCom, (QList<Currency>{C("9.072"), C("16.6662")}));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(vProd[i], (qCom[i] * vUnCom[i]).RoundABNT(2)) << i;
    EXPECT_EQ(vProd, (QList<Currency>{C("90.72"), C("50.00")}));
    EXPECT_EQ(Soma(Valores(itens, "vDesc")), C("2.27"));
    const QString totais = xml.mid(xml.indexOf(T("<ICMSTot>")));
    EXPECT_EQ(Valores(totais, "vProd").value(0), Soma(vProd));
    EXPECT_EQ(Valores(totais, "vDesc").value(0), C("2.27"));
    EXPECT_EQ(Valores(totais, "vNF").value(0), total);
    EXPECT_EQ(Valores(xml, "vLiq"), QList<Currency>{total});
    EXPECT_EQ(Valores(xml, "vPag"), QList<Currency>{total});
    EXPECT_EQ(Valores(xml, "vDup"), (QList<Currency>{C("69.22"), C("69.23")}));
    // Simples Nacional, CSOSN 102: no ICMS on the invoice, none on the sale.
    EXPECT_EQ(Valores(totais, "vICMS").value(0), Currency());
    EXPECT_EQ(Moeda("SELECT ICMS_VALOR FROM VENDAS WHERE CODIGO=:C", venda), Currency());

    // 50,00 of the second instalment received, the rest as a complementary title.
    Dataset titulo(&Con());
    PrepararTitulo(titulo, TituloReceber);
    AbrirTitulo(titulo, parcelas.Linhas[1][0].toInt());
    titulo.Edit();
    titulo.FieldByName(T("DATA_PAGTO")).SetAsDate(QDate(2031, 7, 2));
    titulo.FieldByName(T("VALOR_PAGO")).SetAsCurrency(C("50"));
    TBaixaTitulo(titulo, TituloReceber).Baixar(true);
    const QString documentos = QString::number(venda) + T("/%");
    EXPECT_EQ(
        Con()
            .QueryValue(T("SELECT SUM(COALESCE(VLR_CREDITO, 0) - COALESCE(VLR_DEBITO, 0)) FROM CTRL_CAIXA "
                          "WHERE EMPRESA=1 AND HISTORICO LIKE :H"),
                        {{T("H"), T("%DOCUMENTO Nº :") + documentos}})
            .value<Currency>(),
        C("50"));
    const Currency aberto = Con()
                                .QueryValue(T("SELECT SUM(VALOR) FROM FIN_CTARECEBER WHERE EMPRESA=1 AND "
                                              "CLIENTE=2 AND DATA=:D AND QUITADO='N'"),
                                            {{T("D"), emissao}})
                                .value<Currency>();
    EXPECT_EQ(aberto, C("19.23"));

    // The statement of that day and customer.
    TFiltroReceber filtro;
    filtro.DataIni = filtro.DataFim = emissao;
    filtro.Ordem = TFiltroReceber::Emissao;
    filtro.Cliente = T("2");
    const QString extrato = TextoListagem(*CriarRelatorioReceber(filtro));
    for (const char* esperado :
         {"A Receber:\\s+138,45", "Valor Pago:\\s+119,22", "Saldo a Receber:\\s+19,23"})
        EXPECT_TRUE(extrato.contains(QRegularExpression(T(esperado)))) << esperado << "\n"
                                                                       << extrato.toStdString();
}

} // namespace dinheiro_pedido
