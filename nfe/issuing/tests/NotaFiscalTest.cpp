#include "nfe/issuing/NotaFiscal.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "business/sales/PedidoVenda.h"
#include "nfe/issuing/tests/VendaNFeTeste.h"
#include "testsupport/EsperaBloqueio.h"
#include "testsupport/MoedaTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/main/ProcessoFilho.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

class EmissaoNFe : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        CarregarParametros();
    }
    // A saved document of customer 3 (same state) with CFOP 5102.
    TCabecalhoNotaFiscal NotaSalva(int cliente = 3) {
        TCabecalhoNotaFiscal n = TNotaFiscal::Nova();
        n.Cliente = cliente;
        n.CFOP = 5102;
        EXPECT_TRUE(TNotaFiscal::Gravar(n));
        return n;
    }
    TItemNotaFiscal Item(const char* referencia, const char* qtde, const char* unit,
                         const char* desconto = "0") {
        TItemNotaFiscal i;
        i.Produto = S(referencia);
        i.Quantidade = C(qtde);
        i.ValorUnitario = C(unit);
        i.Desconto = C(desconto);
        return i;
    }
    QVariant Valor(const QString& sql, int codigo) { return Con().QueryValue(sql, {{S("C"), codigo}}); }
    Currency Moeda(const char* sql, int codigo) { return Valor(S(sql), codigo).value<Currency>(); }
    void Regime(int regime) {
        Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET REGIME_TRIB=:R WHERE EMPRESA=1"), {{S("R"), regime}});
        CarregarParametros();
    }
    int Pedido(std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>> itens) {
        return NovoPedidoTeste(Con(), 2, itens);
    }

    TMensageiroTeste::Instalado duplo;
};

TEST_F(EmissaoNFe, NovaNotaComOsPadroes) {
    Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET NFE_MODELO='55', NFE_SERIE='3' WHERE EMPRESA=1"));
    CarregarParametros();
    TCabecalhoNotaFiscal n = TNotaFiscal::Nova();
    n.CFOP = 5102;
    n.Cliente = 2;
    ASSERT_TRUE(TNotaFiscal::Gravar(n));
    const auto linha =
        Con().Query(S("SELECT EMPRESA, NOTAFISCAL, MODELO, SERIE, TIPONF, NFE_TRANSMITIDO, STATUS, "
                      "CUPOM, OPERACAO, FRETE_ESPECIE, EMISSAO, FORMAPAGTO, VENDEDOR FROM VENDAS "
                      "WHERE CODIGO=:C"),
                    {{S("C"), n.Codigo}});
    ASSERT_EQ(linha.Linhas.size(), 1u);
    const QVector<QVariant>& l = linha.Linhas[0];
    EXPECT_EQ(l[0].toInt(), 1);
    EXPECT_EQ(l[1].toInt(), 0);
    EXPECT_EQ(l[2].toString(), S("55"));
    EXPECT_EQ(l[3].toString(), S("3"));
    EXPECT_EQ(l[4].toString(), S("NFE"));
    EXPECT_EQ(l[5].toString(), S("NAO"));
    EXPECT_EQ(l[6].toString(), S("N"));
    EXPECT_EQ(l[7].toString(), S("N"));
    EXPECT_EQ(l[8].toString(), S("S"));
    EXPECT_EQ(l[9].toString(), S("CAIXA"));
    EXPECT_EQ(l[10].toDate(), QDate::currentDate());
    EXPECT_EQ(l[11].toInt(), GParametros->Venda.IDPagto);
    EXPECT_EQ(l[12].toInt(), GParametros->Venda.Vendedor);
}

TEST_F(EmissaoNFe, CabecalhoExigeCFOPECliente) {
    TCabecalhoNotaFiscal n = TNotaFiscal::Nova();
    n.Cliente = 3;
    EXPECT_FALSE(TNotaFiscal::Gravar(n));
    n.CFOP = 5102;
    n.Cliente = 0;
    EXPECT_FALSE(TNotaFiscal::Gravar(n));
    EXPECT_EQ(n.Codigo, 0);
    ASSERT_EQ(duplo->Mensagens.size(), 2);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S("Informe o campo CFOP")));
    EXPECT_TRUE(duplo->Mensagens[1].texto.endsWith(S("Informe o campo Cliente")));
}

TEST_F(EmissaoNFe, ItemCalculadoEGravado) {
    Regime(3);
    TCabecalhoNotaFiscal n = NotaSalva();
    TItemNotaFiscal i = Item("MART-27", "3", "9.99", "10");
    ASSERT_TRUE(TNotaFiscal::GravarItem(n, i));
    const QVector<TItemNotaFiscal> itens = TNotaFiscal::Itens(n.Codigo);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].ValorDesconto, C("3.00"));
    EXPECT_EQ(itens[0].ValorTotal, C("26.97"));
    EXPECT_EQ(itens[0].IDProduto, 3);
    EXPECT_EQ(itens[0].Descricao, S("MARTELO UNHA 27 MM CABO DE MADEIRA"));
    EXPECT_EQ(itens[0].NCM, S("82052000"));
    // 8.99 net at 18 %: 1.6182 a unit, 4.855 for three.
    EXPECT_EQ(itens[0].ValorICMS, C("4.855"));
    // The product has no inside-state CFOP: the customer is in the issuer's state.
    EXPECT_EQ(itens[0].CFOP, GParametros->CFOP.VendaUFInterno);

    TItemNotaFiscal semQuantidade = Item("TRENA-5M", "0", "0");
    ASSERT_TRUE(TNotaFiscal::GravarItem(n, semQuantidade));
    EXPECT_EQ(semQuantidade.Quantidade, C("1"));
    EXPECT_EQ(semQuantidade.ValorUnitario, C("20.4"));

    TItemNotaFiscal desconhecido = Item("NAO-EXISTE", "1", "5");
    EXPECT_FALSE(TNotaFiscal::GravarItem(n, desconhecido));
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S("Produto informado \"NAO-EXISTE\" não existe")));
    EXPECT_EQ(TNotaFiscal::Itens(n.Codigo).size(), 2);
}

// A typed item takes its product's unit; "UN" only when the product has none.
TEST_F(EmissaoNFe, UnidadeDoProduto) {
    Con().ExecSQL(S("UPDATE CAD_PRODUTOS SET UNIDADE='CX' WHERE REFERENCIA='PAR-4X40'"));
    Con().ExecSQL(S("UPDATE CAD_PRODUTOS SET UNIDADE=NULL WHERE REFERENCIA='TRENA-5M'"));
    TCabecalhoNotaFiscal n = NotaSalva();
    for (const auto& [referencia, unidade] : {std::pair{"PAR-4X40", "CX"}, std::pair{"TRENA-5M", "UN"}}) {
        TItemNotaFiscal i = Item(referencia, "1", "10");
        ASSERT_TRUE(TNotaFiscal::GravarItem(n, i));
        EXPECT_EQ(Valor(S("SELECT UND FROM VENDAS_ITENS WHERE ID=:C"), i.ID).toString(), S(unidade))
            << referencia;
    }
}

// A document concluded or sent takes no item, neither typed in nor changed in the grid: told as "Alterar"
// tells it, its items and totals stay.
TEST_F(EmissaoNFe, ItensSoEmNotaAberta) {
    const struct {
        const char *status, *transmitido;
        bool aberta;
    } casos[] = {{"N", "NAO", true}, {"S", "NAO", false}, {"N", "SIM", false}, {"S", "SIM", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.transmitido);
        TCabecalhoNotaFiscal n = NotaSalva();
        TItemNotaFiscal primeiro = Item("MART-27", "1", "10");
        ASSERT_TRUE(TNotaFiscal::GravarItem(n, primeiro));
        Con().ExecSQL(S("UPDATE VENDAS SET STATUS=:S, NFE_TRANSMITIDO=:T WHERE CODIGO=:C"),
                      {{S("S"), S(c.status)}, {S("T"), S(c.transmitido)}, {S("C"), n.Codigo}});
        duplo->Mensagens.clear();
        TItemNotaFiscal outro = Item("TRENA-5M", "2", "20.40");
        EXPECT_EQ(TNotaFiscal::GravarItem(n, outro), c.aberta);
        EXPECT_EQ(TNotaFiscal::AlterarItem(n, primeiro.ID, S("QUANTIDADE"), S("5")), c.aberta);
        EXPECT_EQ(TNotaFiscal::Itens(n.Codigo).size(), c.aberta ? 2 : 1);
        EXPECT_EQ(Moeda("SELECT TOTAL_NF FROM VENDAS WHERE CODIGO=:C", n.Codigo),
                  c.aberta ? C("90.80") : C("10.00"));
        if (!c.aberta) {
            ASSERT_EQ(duplo->Mensagens.size(), 2);
            for (const auto& m : duplo->Mensagens)
                EXPECT_TRUE(m.texto.endsWith(S("Venda já foi concluida. Não é permitido alterar.")));
        }
    }
}

TEST_F(EmissaoNFe, CFOPPadraoPeloEstadoDoCliente) {
    // Customer 4 is outside the issuer's state.
    TCabecalhoNotaFiscal n = NotaSalva(4);
    TItemNotaFiscal i = Item("MART-27", "1", "10");
    ASSERT_TRUE(TNotaFiscal::GravarItem(n, i));
    EXPECT_EQ(i.CFOP, GParametros->CFOP.VendaUFExterno);
}

TEST_F(EmissaoNFe, TotaisDaNota) {
    Regime(3);
    TCabecalhoNotaFiscal n = NotaSalva();
    TItemNotaFiscal a = Item("MART-27", "2", "10");
    TItemNotaFiscal b = Item("TRENA-5M", "1", "5", "10");
    ASSERT_TRUE(TNotaFiscal::GravarItem(n, a));
    ASSERT_TRUE(TNotaFiscal::GravarItem(n, b));
    Con().ExecSQL(S("UPDATE VENDAS SET ICMS_BASECALCULO_SUBSTITUICAO_V=2, IPI_VALOR=3 WHERE CODIGO=:C"),
                  {{S("C"), n.Codigo}});
    ASSERT_TRUE(TNotaFiscal::Carregar(n.Codigo, n));
    n.VlrFrete = C("10");
    n.VlrSeguro = C("4");
    n.VlrDespesas = C("1");
    ASSERT_TRUE(TNotaFiscal::Gravar(n));
    EXPECT_EQ(Valor(S("SELECT VALOR_PRODUTOS FROM VENDAS WHERE CODIGO=:C"), n.Codigo).value<Currency>(),
              C("24.50"));
    EXPECT_EQ(Valor(S("SELECT VLR_DESCONTO FROM VENDAS WHERE CODIGO=:C"), n.Codigo).value<Currency>(),
              C("0.5"));
    EXPECT_EQ(Valor(S("SELECT QTDE_PRODUTOS FROM VENDAS WHERE CODIGO=:C"), n.Codigo).value<Currency>(),
              C("3"));
    // Base: the items net of discount with their shares of freight and other expenses (8,00 and 0,80 of the
    // first, 2,00 and 0,20 of the second); total adds insurance, IPI and the ST value.
    EXPECT_EQ(Valor(S("SELECT ICMS_BASECALCULO FROM VENDAS WHERE CODIGO=:C"), n.Codigo).value<Currency>(),
              C("35.50"));
    // 18 % of 28,80 and of 6,70: the tax on the shares of the charges included.
    EXPECT_EQ(Moeda("SELECT ICMS_VALOR FROM VENDAS WHERE CODIGO=:C", n.Codigo), C("6.39"));
    EXPECT_EQ(Valor(S("SELECT TOTAL_NF FROM VENDAS WHERE CODIGO=:C"), n.Codigo).value<Currency>(),
              C("44.50"));
}

TEST_F(EmissaoNFe, GuardasDeAlteracaoEExclusao) {
    GUsuario->SetNome(S("ADMIN"));
    TCabecalhoNotaFiscal n = NotaSalva();
    // The guards judge the row as stored.
    const auto gravada = [&](const char* status, const char* transmitido, int nota) {
        Con().ExecSQL(S("UPDATE VENDAS SET STATUS=:S, NFE_TRANSMITIDO=:T, NOTAFISCAL=:N WHERE CODIGO=:C"),
                      {{S("S"), S(status)}, {S("T"), S(transmitido)}, {S("N"), nota}, {S("C"), n.Codigo}});
    };
    // Only a developer build honours the developer marker.
    GModoDesenvolvedor = true;
    gravada("S", "NAO", 0);
#ifdef VELORA_DEVELOPER_MODE
    EXPECT_TRUE(TNotaFiscal::PodeAlterar(n));
    GModoDesenvolvedor = false;
#endif
    EXPECT_FALSE(TNotaFiscal::PodeAlterar(n));
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S("Venda já foi concluida. Não é permitido alterar.")));
    struct {
        const char *status, *transmitido;
        int nota;
        const char* texto;
        const char* titulo;
    } casos[] = {
        {"C", "NAO", 0, "Venda já foi Cancelada. ", "Atenção"},
        {"S", "NAO", 12,
         "Venda já foi faturada. Não é permitido excluir.\r\n\r\nVocê poderá somente cancelar a NF-e.",
         "Atenção, ADMIN"},
        {"N", "SIM", 12,
         "Esta Nota Fiscal Eletrônica já foi enviada para a SEFAZ. \r\n\r\nNão é permitido excluir. Somente "
         "\"Cancelar\".",
         "Mensagem"},
    };
    for (const auto& c : casos) {
        duplo->Mensagens.clear();
        gravada(c.status, c.transmitido, c.nota);
        EXPECT_FALSE(TNotaFiscal::Excluir(n)) << c.status;
        ASSERT_EQ(duplo->Mensagens.size(), 1) << c.status;
        EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S(c.texto))) << c.status;
        EXPECT_EQ(duplo->Mensagens[0].titulo, S(c.titulo)) << c.status;
    }
    GModoDesenvolvedor = false;
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM VENDAS WHERE CODIGO=:C"), n.Codigo).toInt(), 1);
#ifdef VELORA_DEVELOPER_MODE
    // The developer deletes an invoiced, sent sale: the database is told so for that deletion alone.
    GModoDesenvolvedor = true;
    gravada("S", "SIM", 12);
    duplo->Respostas = {true};
    EXPECT_TRUE(TNotaFiscal::Excluir(n)) << duplo->Textos().join('\n').toStdString();
    GModoDesenvolvedor = false;
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM VENDAS WHERE CODIGO=:C"), n.Codigo).toInt(), 0);
#endif
}

// The sale was numbered elsewhere after the copy was read (a send whose "Finalizar Nota Fiscal e baixar
// estoque?" was declined keeps its number): "Gravar" of that copy writes what was typed, and an item the
// header as stored, leaving the number, STATUS, OPERACAO and NFE_TRANSMITIDO to their own writers; the copy
// then says what the row holds.
TEST_F(EmissaoNFe, GravarDeixaONumeroEOEstadoAosSeusEscritores) {
    const struct {
        const char* comando;
        std::function<bool(TCabecalhoNotaFiscal&)> gravar;
        const char* obs1;
    } casos[] = {
        {"Gravar", [](TCabecalhoNotaFiscal& n) { return TNotaFiscal::Gravar(n); }, "ENTREGAR NA PORTARIA"},
        {"item",
         [this](TCabecalhoNotaFiscal& n) {
             TItemNotaFiscal i = Item("MART-27", "1", "10");
             return TNotaFiscal::GravarItem(n, i);
         },
         ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        TCabecalhoNotaFiscal n = NotaSalva();
        Con().ExecSQL(
            S("UPDATE VENDAS SET NOTAFISCAL=42, OPERACAO='S', NFE_TRANSMITIDO='NAO' WHERE CODIGO=:C"),
            {{S("C"), n.Codigo}});
        n.Obs1 = S("ENTREGAR NA PORTARIA");
        n.Operacao = S("E");
        n.NFeTransmitido = S("CONTINGENCIA");
        ASSERT_TRUE(c.gravar(n));
        const ResultSet r = Con().Query(
            S("SELECT NOTAFISCAL, STATUS, OPERACAO, NFE_TRANSMITIDO, OBS1 FROM VENDAS WHERE CODIGO=:C"),
            {{S("C"), n.Codigo}});
        ASSERT_EQ(r.Linhas.size(), 1u);
        EXPECT_EQ(r.Linhas[0][0].toInt(), 42);
        EXPECT_EQ(r.Linhas[0][1].toString(), S("N"));
        EXPECT_EQ(r.Linhas[0][2].toString(), S("S"));
        EXPECT_EQ(r.Linhas[0][3].toString(), S("NAO"));
        EXPECT_EQ(r.Linhas[0][4].toString(), S(c.obs1));
        EXPECT_EQ(n.NotaFiscal, 42);
        EXPECT_EQ(n.NFeTransmitido, S("NAO"));
    }
}

TEST_F(EmissaoNFe, ExcluirPeloProcedimento) {
    TCabecalhoNotaFiscal n = NotaSalva();
    TItemNotaFiscal i = Item("MART-27", "1", "10");
    ASSERT_TRUE(TNotaFiscal::GravarItem(n, i));
    duplo->Respostas = {false, true};
    EXPECT_FALSE(TNotaFiscal::Excluir(n));
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM VENDAS WHERE CODIGO=:C"), n.Codigo).toInt(), 1);
    EXPECT_TRUE(TNotaFiscal::Excluir(n));
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM VENDAS WHERE CODIGO=:C"), n.Codigo).toInt(), 0);
    EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM VENDAS_ITENS WHERE CODIGO=:C"), n.Codigo).toInt(), 0);
}

TEST_F(EmissaoNFe, ImportarPedido) {
    const int codigo = TNotaFiscal::ImportarPedido(1);
    ASSERT_GT(codigo, 0);
    TCabecalhoNotaFiscal n;
    ASSERT_TRUE(TNotaFiscal::Carregar(codigo, n));
    EXPECT_EQ(n.Pedido, 1);
    EXPECT_EQ(n.TipoNF, S("NFE"));
    EXPECT_EQ(TNotaFiscal::Itens(codigo).size(),
              Con().QueryValue(S("SELECT COUNT(*) FROM PEDIDOS_ITENS WHERE CODIGO=1")).toInt());
    EXPECT_GT(n.TotalNF, Currency());

    const int cliente = Con().QueryValue(S("SELECT CLIENTE FROM PEDIDOS WHERE CODIGO=1")).toInt();
    Con().ExecSQL(S("UPDATE CAD_CLIENTES SET BLOQUEADO='S' WHERE CODIGO=:C"), {{S("C"), cliente}});
    const int antes = Con().QueryValue(S("SELECT COUNT(*) FROM VENDAS")).toInt();
    EXPECT_EQ(TNotaFiscal::ImportarPedido(1), 0);
    EXPECT_EQ(Con().QueryValue(S("SELECT COUNT(*) FROM VENDAS")).toInt(), antes);
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(duplo->Mensagens.last().texto,
              S("Venda não autorizada!\r\nO cliente que você selecionou está com crédito bloqueado"));
}

// A unit price with more than two decimals keeps them: the item's gross value is quantity x price rounded
// once; the discount is the unit's in cents times the quantity, and the sale's total is their difference
// to the cent.
TEST_F(EmissaoNFe, PrecoComQuatroDecimais) {
    struct {
        const char *qtde, *unit, *desconto, *vlrDesconto, *total;
    } casos[] = {
        {"10", "9.072", "0", "0", "90.72"},
        // 0,9072 off each unit is 0,91.
        {"10", "9.072", "10", "9.10", "81.62"},
        {"3", "16.6662", "0", "0", "50.00"},
        {"3", "16.6662", "10", "5.01", "44.99"},
        // 0,105 a unit rounds to 0,10 (the even digit kept), 0,035 to 0,04.
        {"3", "1.05", "10", "0.30", "2.85"},
        {"7", "0.35", "10", "0.28", "2.17"},
        {"3", "9.99", "10", "3.00", "26.97"},
    };
    for (const auto& c : casos) {
        TCabecalhoNotaFiscal n = NotaSalva();
        TItemNotaFiscal i = Item("MART-27", c.qtde, c.unit, c.desconto);
        ASSERT_TRUE(TNotaFiscal::GravarItem(n, i));
        const TItemNotaFiscal gravado = TNotaFiscal::Itens(n.Codigo).at(0);
        EXPECT_EQ(gravado.ValorUnitario, C(c.unit)) << c.unit;
        EXPECT_EQ(gravado.ValorDesconto, C(c.vlrDesconto)) << c.unit << " " << c.desconto;
        EXPECT_EQ(gravado.ValorTotal, C(c.total)) << c.unit << " " << c.desconto;
        EXPECT_EQ(Moeda("SELECT TOTAL_NF FROM VENDAS WHERE CODIGO=:C", n.Codigo), C(c.total)) << c.unit;
    }
}

// The sale's ICMS is the invoice's: under the Simples Nacional only CSOSN 900 items carry it (to a
// contributor: no such code goes to anyone else).
TEST_F(EmissaoNFe, ICMSDaVendaPeloRegime) {
    struct {
        int regime;
        const char* csosn;
        const char* icms;
    } casos[] = {{1, "102", "0"}, {1, "900", "3.24"}, {3, "102", "3.24"}};
    for (const auto& c : casos) {
        Regime(c.regime);
        Con().ExecSQL(S("UPDATE CAD_PRODUTOS SET IDCSOSNICMS=:S WHERE REFERENCIA='CF-6X100' AND EMPRESA=1"),
                      {{S("S"), S(c.csosn)}});
        TCabecalhoNotaFiscal n = NotaSalva(2);
        // 18 % of 2 x 9.00.
        TItemNotaFiscal i = Item("CF-6X100", "2", "9");
        ASSERT_TRUE(TNotaFiscal::GravarItem(n, i));
        EXPECT_EQ(i.ValorICMS, C(c.icms)) << c.regime << " " << c.csosn;
        EXPECT_EQ(Moeda("SELECT ICMS_VALOR FROM VENDAS WHERE CODIGO=:C", n.Codigo), C(c.icms))
            << c.regime << " " << c.csosn;
    }
}

// The order's discounts come with its items: the invoice comes to the order's total.
TEST_F(EmissaoNFe, PedidoImportadoComSeusDescontos) {
    const int pedido = Pedido({{"PAR-4X40", "50", "9.60", "5"}, {"CF-6X100", "10", "9.072", "2.5"}});
    const Currency totalPedido =
        Con()
            .QueryValue(S("SELECT VLR_TOTAL FROM PEDIDOS WHERE CODIGO=:P"), {{S("P"), pedido}})
            .value<Currency>();
    // 480.00 - 24.00 and 90.72 - 2.27.
    ASSERT_EQ(totalPedido, C("544.45"));
    const int venda = TNotaFiscal::ImportarPedido(pedido);
    ASSERT_GT(venda, 0);
    const QVector<TItemNotaFiscal> itens = TNotaFiscal::Itens(venda);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].Desconto, C("5"));
    EXPECT_EQ(itens[0].ValorDesconto, C("24"));
    EXPECT_EQ(itens[1].ValorUnitario, C("9.072"));
    EXPECT_EQ(itens[1].ValorDesconto, C("2.27"));
    EXPECT_EQ(Moeda("SELECT VLR_DESCONTO FROM VENDAS WHERE CODIGO=:C", venda), C("26.27"));
    EXPECT_EQ(Moeda("SELECT TOTAL_NF FROM VENDAS WHERE CODIGO=:C", venda), totalPedido);
}

// An order already in a sale that is not cancelled is refused, naming the sale; once that sale is cancelled
// (or deleted) the order can be invoiced again.
TEST_F(EmissaoNFe, PedidoJaFaturadoNaoEImportadoDeNovo) {
    const int pedido = Pedido({{"CF-6X100", "1", "8.10", "0"}});
    const int primeira = TNotaFiscal::ImportarPedido(pedido);
    ASSERT_GT(primeira, 0);
    const auto vendas = [&] {
        return Con().QueryValue(S("SELECT COUNT(*) FROM VENDAS WHERE PEDIDO=:P"), {{S("P"), pedido}}).toInt();
    };
    struct {
        const char *status, *operacao;
        int nota;
        const char* nomeada; // empty: the order is free again
    } casos[] = {
        {"N", "S", 0, "venda %1."},
        {"S", "S", 57, "venda %1 (Nota Fiscal 57)."},
        {"C", "S", 57, ""},
        {"N", "C", 57, ""},
    };
    for (const auto& c : casos) {
        duplo->Mensagens.clear();
        Con().ExecSQL(S("UPDATE VENDAS SET STATUS=:S, OPERACAO=:O, NOTAFISCAL=:N WHERE CODIGO=:C"),
                      {{S("S"), S(c.status)}, {S("O"), S(c.operacao)}, {S("N"), c.nota}, {S("C"), primeira}});
        const int antes = vendas();
        const int nova = TNotaFiscal::ImportarPedido(pedido);
        if (*c.nomeada) {
            EXPECT_EQ(nova, 0) << c.status << c.operacao;
            EXPECT_EQ(vendas(), antes);
            ASSERT_EQ(duplo->Mensagens.size(), 1) << c.status << c.operacao;
            EXPECT_TRUE(duplo->Mensagens[0].texto.contains(S("O pedido %1 já está na ").arg(pedido) +
                                                           S(c.nomeada).arg(primeira)))
                << duplo->Mensagens[0].texto.toStdString();
        } else {
            EXPECT_GT(nova, 0) << c.status << c.operacao;
            EXPECT_EQ(vendas(), antes + 1);
            Con().ExecSQL(S("DELETE FROM VENDAS WHERE CODIGO=:C"), {{S("C"), nova}});
        }
    }
}

// Two products of one reference (two suppliers' cProd "001"): the order item keeps the one the clerk picked,
// and the invoice the order is imported into is that product's (its code, its NCM), its stock written off
// when the sale is concluded. An order item saved before the pick was kept is imported by its reference, as
// it always was: the first of them.
TEST_F(EmissaoNFe, PedidoImportadoComOProdutoEscolhido) {
    const int um = NovoProduto(3, S("001"), S("PRODUTO 001 DO PRIMEIRO FORNECEDOR"), "12.50");
    const int dois = NovoProduto(4, S("001"), S("PRODUTO 001 DO SEGUNDO FORNECEDOR"), "30");
    const auto coluna = [this](const char* coluna, int produto) {
        return Valor(S("SELECT %1 FROM CAD_PRODUTOS WHERE CODIGO=:C").arg(S(coluna)), produto);
    };
    ASSERT_NE(coluna("IDNCM", um), coluna("IDNCM", dois));
    const struct {
        const char* caso;
        int escolhido; // 0: an order item saved before the product was kept
        int produto;   // the invoice item's
    } casos[] = {
        {"o segundo escolhido", dois, dois},
        {"o primeiro escolhido", um, um},
        {"pedido de antes", 0, um},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        int pedido = 0;
        if (c.escolhido > 0) {
            TCabecalhoPedido p = TPedidoVenda::Novo();
            p.Cliente = 2;
            ASSERT_TRUE(TPedidoVenda::ClienteEscolhido(p));
            ASSERT_TRUE(TPedidoVenda::Gravar(p));
            TItemPedido i;
            i.Referencia = S("001");
            i.IDProduto = c.escolhido;
            i.Quantidade = C("2");
            ASSERT_TRUE(TPedidoVenda::GravarItem(p, i));
            pedido = p.Codigo;
        } else {
            pedido = Pedido({{"001", "2", "30", "0"}});
        }
        const int venda = TNotaFiscal::ImportarPedido(pedido);
        ASSERT_GT(venda, 0);
        const QVector<TItemNotaFiscal> itens = TNotaFiscal::Itens(venda);
        ASSERT_EQ(itens.size(), 1);
        EXPECT_EQ(itens[0].IDProduto, c.produto);
        EXPECT_EQ(itens[0].NCM, coluna("IDNCM", c.produto).toString());
        const Currency umAntes = coluna("ESTOQUESALDO", um).value<Currency>();
        const Currency doisAntes = coluna("ESTOQUESALDO", dois).value<Currency>();
        Con().ExecSQL(S("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, :V, 'FECHAR')"), {{S("V"), venda}});
        EXPECT_EQ(coluna("ESTOQUESALDO", um).value<Currency>(),
                  umAntes - (c.produto == um ? C("2") : C("0")));
        EXPECT_EQ(coluna("ESTOQUESALDO", dois).value<Currency>(),
                  doisAntes - (c.produto == dois ? C("2") : C("0")));
    }
}

// An order item whose product does not exist is left out, and the user is told which.
TEST_F(EmissaoNFe, PedidoComProdutoInexistente) {
    const int pedido = Pedido({{"CF-6X100", "1", "8.10", "0"}, {"SUMIU-1", "2", "5", "0"}});
    const int venda = TNotaFiscal::ImportarPedido(pedido);
    ASSERT_GT(venda, 0);
    const QVector<TItemNotaFiscal> itens = TNotaFiscal::Itens(venda);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].Produto, S("CF-6X100"));
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S("Produto informado \"SUMIU-1\" não existe")));
}

// Two seats on one database behind the Firebird server.
class ImportacaoEmDoisPostos : public TDoisPostosDemo {
protected:
    void SetUp() override {
        TDoisPostosDemo::SetUp();
        if (HasFatalFailure()) return;
        GSistema->SetEmpresa(1);
        CarregarParametros();
    }
    int Pedido() {
        return NovoPedidoTeste(a, 2, {{"PAR-4X40", "50", "9.60", "0"}, {"CF-6X100", "10", "9.072", "0"}});
    }
    int Vendas(int pedido) {
        return a.QueryValue(S("SELECT COUNT(*) FROM VENDAS WHERE PEDIDO=:P"), {{S("P"), pedido}}).toInt();
    }

    TMensageiroTeste::Instalado duplo;
};

// While seat b imports an order (the order held, its sale written and not yet committed), seat a imports
// another order without waiting for b; importing the same order, seat a waits for b's commit and is then told
// the order is in b's sale, writing nothing. An order that seat b changes while seat a waits to import it is
// imported as b committed it.
TEST_F(ImportacaoEmDoisPostos, OMesmoPedidoEsperaOOutroPostoEOutroPedidoNao) {
    const int pedido = Pedido(), outro = Pedido();
    b.StartTransaction();
    b.Query(S("SELECT 1 FROM PEDIDOS WHERE CODIGO=:P WITH LOCK"), {{S("P"), pedido}});
    GConexao = &b;
    TCabecalhoNotaFiscal deB = TNotaFiscal::Nova();
    deB.Cliente = 2;
    deB.CFOP = 5102;
    deB.Pedido = pedido;
    ASSERT_TRUE(TNotaFiscal::Gravar(deB));
    GConexao = &a;

    EXPECT_GT(TNotaFiscal::ImportarPedido(outro), 0) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Vendas(outro), 1);

    // Seat a now waits for as long as the test takes to see it waiting.
    ConnectionParams paciente = servidor->Parametros();
    paciente.LockTimeoutSegundos = 120;
    a.Close();
    a.Open(paciente);
    duplo->Mensagens.clear();
    {
        TAoEsperarBloqueio aoEsperar(servidor->Parametros(), a, [this] { b.Commit(); });
        EXPECT_EQ(TNotaFiscal::ImportarPedido(pedido), 0);
        EXPECT_TRUE(aoEsperar.Esperou());
    }
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(
        duplo->Mensagens[0].texto.contains(S("O pedido %1 já está na venda %2.").arg(pedido).arg(deB.Codigo)))
        << duplo->Mensagens[0].texto.toStdString();
    EXPECT_EQ(Vendas(pedido), 1);

    const int mudado = Pedido();
    b.StartTransaction();
    b.ExecSQL(S("UPDATE PEDIDOS SET CLIENTE=3 WHERE CODIGO=:P"), {{S("P"), mudado}});
    int venda = 0;
    {
        TAoEsperarBloqueio aoEsperar(servidor->Parametros(), a, [this] { b.Commit(); });
        venda = TNotaFiscal::ImportarPedido(mudado);
        EXPECT_TRUE(aoEsperar.Esperou());
    }
    ASSERT_GT(venda, 0) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(a.QueryValue(S("SELECT CLIENTE FROM VENDAS WHERE CODIGO=:V"), {{S("V"), venda}}).toInt(), 3);
}

// A seat of its own in a process of its own, for the race below: on the server's database, it says "PRONTO",
// then imports each order whose number it reads on a line, answering "VENDA <sale or 0> <what it was told>",
// until its input closes.
int ImportacaoDePedidos() {
    Connection con;
    AbrirSessaoDoFilho(con, TServidorFirebird::ParametrosDoPosto());
    TMensageiroTeste::Instalado duplo;
    std::printf("PRONTO\n");
    std::fflush(stdout);
    char linha[32];
    while (std::fgets(linha, sizeof linha, stdin)) {
        duplo->Mensagens.clear();
        const int venda = TNotaFiscal::ImportarPedido(std::atoi(linha));
        const QString dito = duplo->Textos().join(S(" | ")).replace(QRegularExpression(S("[\r\n]+")), S(" "));
        std::printf("VENDA %d %s\n", venda, dito.toUtf8().constData());
        std::fflush(stdout);
    }
    GConexao = nullptr;
    LiberarObjetosGlobais();
    return 0;
}
const bool ImportacaoDePedidosRegistrada =
    ProcessoFilho::Registrar("ImportacaoDePedidos", &ImportacaoDePedidos);

// The next line of a child that starts with `inicio` (what else it prints is passed over); empty when it
// says nothing more.
QString LinhaDoFilho(QProcess& filho, const QString& inicio) {
    for (;;) {
        while (!filho.canReadLine())
            if (!filho.waitForReadyRead(120000)) return {};
        const QString linha = QString::fromUtf8(filho.readLine()).trimmed();
        if (linha.startsWith(inicio)) return linha;
    }
}

// Two processes of the program on one server import one order at one moment, round after round: each order
// becomes one sale, and the seat that did not make it is told the order is in the other's sale. An order
// imported by one seat alone becomes its sale.
TEST_F(ImportacaoEmDoisPostos, PedidoImportadoPorDoisPostosAoMesmoTempoViraUmaVenda) {
    const QProcessEnvironment ambiente = servidor->AmbienteDoPosto();
    std::unique_ptr<QProcess> postos[] = {ProcessoFilho::Iniciar("ImportacaoDePedidos", ambiente),
                                          ProcessoFilho::Iniciar("ImportacaoDePedidos", ambiente)};
    for (auto& posto : postos)
        ASSERT_EQ(LinhaDoFilho(*posto, S("PRONTO")), S("PRONTO")) << posto->readAll().toStdString();

    const QRegularExpression resposta(S("^VENDA (\\d+) ?(.*)$"));
    for (int rodada = 1; rodada <= 8; ++rodada) {
        SCOPED_TRACE(rodada);
        const int pedido = Pedido();
        const QByteArray linha = QByteArray::number(pedido) + '\n';
        for (auto& posto : postos)
            posto->write(linha);
        for (auto& posto : postos)
            posto->waitForBytesWritten();
        int vendas[2] = {0, 0};
        QString ditos[2];
        for (int i = 0; i < 2; ++i) {
            const QRegularExpressionMatch m = resposta.match(LinhaDoFilho(*postos[i], S("VENDA")));
            ASSERT_TRUE(m.hasMatch()) << i;
            vendas[i] = m.captured(1).toInt();
            ditos[i] = m.captured(2);
        }
        ASSERT_EQ((vendas[0] > 0) + (vendas[1] > 0), 1)
            << ditos[0].toStdString() << " / " << ditos[1].toStdString();
        const int feita = vendas[0] > 0 ? 0 : 1;
        EXPECT_TRUE(ditos[feita].isEmpty()) << ditos[feita].toStdString();
        EXPECT_TRUE(
            ditos[1 - feita].startsWith(S("O pedido %1 já está na venda %2. Cancele ou exclua essa venda")
                                            .arg(pedido)
                                            .arg(vendas[feita])))
            << ditos[1 - feita].toStdString();
        EXPECT_EQ(Vendas(pedido), 1);
    }

    const int sozinho = Pedido();
    postos[0]->write(QByteArray::number(sozinho) + '\n');
    const QRegularExpressionMatch m = resposta.match(LinhaDoFilho(*postos[0], S("VENDA")));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_GT(m.captured(1).toInt(), 0) << m.captured(2).toStdString();
    EXPECT_EQ(a.QueryValue(S("SELECT CODIGO FROM VENDAS WHERE PEDIDO=:P"), {{S("P"), sozinho}}).toInt(),
              m.captured(1).toInt());

    for (auto& posto : postos) {
        posto->closeWriteChannel();
        EXPECT_TRUE(posto->waitForFinished(60000));
        EXPECT_EQ(posto->exitCode(), 0) << posto->readAll().toStdString();
    }
}

} // namespace
