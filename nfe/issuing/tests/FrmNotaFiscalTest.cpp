#include "nfe/issuing/FrmNotaFiscal.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "platform/db/Dataset.h"
#include "testsupport/MoedaTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/GradeTeste.h"
#include "testsupport/ui/MensageiroTeste.h"
#include "testsupport/ui/PesquisaTeste.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

class TelaNotaFiscal : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        CarregarParametros();
        tela = new TFrmNotaFiscal;
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        tela->EscolherOperacao = [] { return S("N"); };
    }
    void TearDown() override {
        delete tela;
        TSessaoDemo::TearDown();
    }
    QVariant Valor(const char* sql) { return Con().QueryValue(S(sql), {{S("C"), tela->Nota().Codigo}}); }
    // "Nova Nota" typed and saved: CFOP 5102, customer 3.
    void NotaDigitada() {
        tela->BtnNovaNota->click();
        tela->EditCFOP->SetText(S("5102"));
        tela->EditCliente->SetText(S("3"));
        tela->BtnGravar->click();
        ASSERT_GT(tela->Nota().Codigo, 0);
    }
    // An item typed into the entry line and included.
    void IncluirItem(const char* produto, const char* quantidade, const char* unitario = "") {
        tela->EdProduto->setText(S(produto));
        tela->EdQuantidade->setText(S(quantidade));
        tela->EdValorUnitario->setText(S(unitario));
        tela->BtnIncluirItem->click();
    }

    // The invoice's item rows in ID order, their `colunas` as "a/b/c" (money with two decimals).
    QStringList Itens(const char* colunas) {
        QStringList r;
        for (const auto& l :
             Con()
                 .Query(S("SELECT %1 FROM VENDAS_ITENS WHERE CODIGO=:C ORDER BY ID").arg(S(colunas)),
                        {{S("C"), tela->Nota().Codigo}})
                 .Linhas) {
            QStringList valores;
            for (const QVariant& v : l)
                valores << (v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().ToString(2)
                                                                            : v.toString());
            r << valores.join(u'/');
        }
        return r;
    }

    TMensageiroTeste::Instalado duplo;
    TFrmNotaFiscal* tela = nullptr;
};

TEST_F(TelaNotaFiscal, NovaNotaDigitadaComItens) {
    tela->BtnNovaNota->click();
    EXPECT_TRUE(tela->GrupoCabecalho->isEnabled());
    tela->EditCFOP->SetText(S("5102"));
    tela->EditCliente->SetText(S("3"));
    tela->BtnGravar->click();
    ASSERT_GT(tela->Nota().Codigo, 0);
    EXPECT_EQ(Valor("SELECT TIPONF FROM VENDAS WHERE CODIGO=:C").toString(), S("NFE"));
    EXPECT_EQ(Valor("SELECT NFE_TRANSMITIDO FROM VENDAS WHERE CODIGO=:C").toString(), S("NAO"));
    EXPECT_EQ(Valor("SELECT FRETE_ESPECIE FROM VENDAS WHERE CODIGO=:C").toString(), S("CAIXA"));
    EXPECT_FALSE(tela->GrupoCabecalho->isEnabled());

    tela->EdProduto->setText(S("MART-27"));
    tela->EdQuantidade->setText(S("3"));
    tela->EdValorUnitario->setText(S("9,99"));
    tela->EdDesconto->setText(S("10"));
    tela->BtnIncluirItem->click();
    EXPECT_TRUE(tela->EdProduto->text().isEmpty());
    EXPECT_EQ(Valor("SELECT VLR_TOTAL FROM VENDAS_ITENS WHERE CODIGO=:C").value<Currency>(), C("26.97"));
    EXPECT_EQ(Valor("SELECT TOTAL_NF FROM VENDAS WHERE CODIGO=:C").value<Currency>(), C("26.97"));
    EXPECT_EQ(tela->QryVendaItem->RecordCount(), 1);
}

// An item typed by the product's code is stored with that product (its reference and IDPRODUTO): it was
// kept with IDPRODUTO NULL and the invoice failed on an empty cProd. A text that names no product is
// refused, in the entry line and in the grid's cell.
TEST_F(TelaNotaFiscal, ItemPeloCodigoGuardaOProduto) {
    NotaDigitada();
    IncluirItem("3", "2");
    IncluirItem(" trena-5m", "1");
    const auto itens = [&] { return Itens("PRODUTO, IDPRODUTO, DESCRICAO"); };
    const QStringList esperados{S("MART-27/3/MARTELO UNHA 27 MM CABO DE MADEIRA"),
                                S("TRENA-5M/4/") + Con()
                                                       .QueryValue(S("SELECT DESCRICAO FROM CAD_PRODUTOS "
                                                                     "WHERE CODIGO=4"))
                                                       .toString()
                                                       .trimmed()};
    EXPECT_EQ(itens(), esperados);
    const char* nenhum[] = {"5", "999", "NADA"};
    for (const char* texto : nenhum) {
        duplo->Mensagens.clear();
        IncluirItem(texto, "1");
        EXPECT_EQ(duplo->Textos(), QStringList{S("Produto informado \"%1\" não existe").arg(S(texto))});
    }
    tela->BtnAlterar->click();
    for (const char* texto : nenhum) {
        duplo->Mensagens.clear();
        DigitarNaGrade(tela->GridItens, 0, S("PRODUTO"), S(texto));
        EXPECT_EQ(duplo->Textos(), QStringList{S("Produto informado \"%1\" não existe").arg(S(texto))});
    }
    EXPECT_EQ(itens(), esperados);
    // In the cell, by the code.
    DigitarNaGrade(tela->GridItens, 1, S("PRODUTO"), S("3"));
    EXPECT_EQ(itens(), (QStringList{esperados[0], esperados[0]}));
}

// A new invoice whose first item is refused: the header written on the way, as "Gravar" writes it, is shown
// with its code; the code box stayed blank over a sale kept in the lists. The typed item stays to be fixed.
TEST_F(TelaNotaFiscal, PrimeiroItemRecusadoMostraOCabecalhoGravado) {
    tela->BtnNovaNota->click();
    tela->EditCFOP->SetText(S("5102"));
    tela->EditCliente->SetText(S("3"));
    IncluirItem("NADA", "1");
    EXPECT_EQ(duplo->Textos(), QStringList{S("Produto informado \"NADA\" não existe")});
    ASSERT_GT(tela->Nota().Codigo, 0);
    EXPECT_EQ(tela->EdCodigo->text(), QString::number(tela->Nota().Codigo));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM VENDAS WHERE CODIGO=:C").toInt(), 1);
    EXPECT_FALSE(tela->GrupoCabecalho->isEnabled());
    EXPECT_TRUE(tela->BtnExcluir->isEnabled());
    EXPECT_EQ(tela->EdProduto->text(), S("NADA"));
    IncluirItem("MART-27", "1");
    EXPECT_EQ(Itens("PRODUTO"), QStringList{S("MART-27")});
}

// Two products of one reference stored in lower case ("kit-a1", a supplier's cProd): typed as stored or in
// another case it is the first of them, picked with F8 the one picked is the item's, with its description
// and price. Both were refused ("Produto informado "kit-a1" não existe").
TEST_F(TelaNotaFiscal, ReferenciaComoGuardadaEOProdutoEscolhidoNaPesquisa) {
    const int um = NovoProduto(3, S("kit-a1"), S("KIT A1 DO PRIMEIRO FORNECEDOR"), "12.50");
    const int dois = NovoProduto(3, S("kit-a1"), S("KIT A1 DO SEGUNDO FORNECEDOR"), "30");
    tela->show();
    QApplication::setActiveWindow(tela);
    NotaDigitada();
    IncluirItem("kit-a1", "1");
    IncluirItem("KIT-A1 ", "2");
    EXPECT_EQ(duplo->Textos(), QStringList());
    bool aberto = false;
    EscolherNaPesquisa(dois, aberto);
    tela->EdProduto->setFocus();
    QTest::keyClick(tela->EdProduto, Qt::Key_F8);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(tela->EdProduto->text(), S("kit-a1"));
    tela->EdQuantidade->setText(S("1"));
    QTest::keyClick(tela->EdQuantidade, Qt::Key_Insert);
    EXPECT_EQ(duplo->Textos(), QStringList());
    const auto itens = [&] { return Itens("PRODUTO, IDPRODUTO, DESCRICAO, VLR_UNIT"); };
    const QString primeiro = S("kit-a1/%1/KIT A1 DO PRIMEIRO FORNECEDOR/12.50").arg(um);
    EXPECT_EQ(itens(),
              (QStringList{primeiro, primeiro, S("kit-a1/%1/KIT A1 DO SEGUNDO FORNECEDOR/30.00").arg(dois)}));
    // In the cell, in another case: the first one.
    tela->BtnAlterar->click();
    DigitarNaGrade(tela->GridItens, 2, S("PRODUTO"), S("Kit-A1"));
    EXPECT_EQ(itens(), (QStringList{primeiro, primeiro, primeiro}));
}

TEST_F(TelaNotaFiscal, CabecalhoSemCFOPRecusado) {
    tela->BtnNovaNota->click();
    tela->EditCliente->SetText(S("3"));
    tela->BtnGravar->click();
    EXPECT_EQ(tela->Nota().Codigo, 0);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S("Informe o campo CFOP")));
    EXPECT_TRUE(tela->EditCFOP->hasFocus() || !tela->isVisible());
}

TEST_F(TelaNotaFiscal, ConcluidaNaoSeAltera) {
    tela->BtnNovaNota->click();
    tela->EditCFOP->SetText(S("5102"));
    tela->EditCliente->SetText(S("3"));
    tela->BtnGravar->click();
    const int codigo = tela->Nota().Codigo;
    Con().ExecSQL(S("UPDATE VENDAS SET STATUS='S' WHERE CODIGO=:C"), {{S("C"), codigo}});
    tela->MostrarNota(codigo);
    tela->BtnAlterar->click();
    EXPECT_FALSE(tela->GrupoCabecalho->isEnabled());
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S("Venda já foi concluida. Não é permitido alterar.")));
}

// The item entry line: a product sold by the box is invoiced by the box; an authorised invoice takes no
// further item.
TEST_F(TelaNotaFiscal, ItemDaLinhaDeEntrada) {
    Con().ExecSQL(S("UPDATE CAD_PRODUTOS SET UNIDADE='CX' WHERE REFERENCIA='PAR-4X40'"));
    NotaDigitada();
    IncluirItem("PAR-4X40", "1", "10");
    EXPECT_EQ(Valor("SELECT UND FROM VENDAS_ITENS WHERE CODIGO=:C").toString(), S("CX"));

    Con().ExecSQL(S("UPDATE VENDAS SET STATUS='S', NFE_TRANSMITIDO='SIM' WHERE CODIGO=:C"),
                  {{S("C"), tela->Nota().Codigo}});
    tela->MostrarNota(tela->Nota().Codigo);
    IncluirItem("MART-27", "1", "40,80");
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S("Venda já foi concluida. Não é permitido alterar.")));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM VENDAS_ITENS WHERE CODIGO=:C").toInt(), 1);
    EXPECT_EQ(Valor("SELECT TOTAL_NF FROM VENDAS WHERE CODIGO=:C").value<Currency>(), C("10.00"));
}

// Each code of the header shows its register's name beside it; a seller code must be a salesperson or a
// representative.
TEST_F(TelaNotaFiscal, CodigosDoCabecalhoMostramONome) {
    tela->BtnNovaNota->click();
    const struct {
        TIDBEditDialog* campo;
        const char* codigo;
        const char* nome;
    } casos[] = {
        {tela->EditCliente, "3", "ANA PAULA FERREIRA"},
        {tela->EditVendedor, "1", "CARLOS EDUARDO LIMA"},
        {tela->EditVendedor, "3", "***"},
        {tela->EditPagamento, "2", "30/60/90 DIAS BOLETO"},
        {tela->EditPagamento, "99", "***"},
        {tela->EditTransportadora, "6", "TRANSPORTES RAPIDO OESTE LTDA"},
        {tela->EditCFOP, "5102", "VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS"},
    };
    for (const auto& c : casos) {
        c.campo->SetText(S(c.codigo));
        auto* nome = tela->findChild<QLineEdit*>(c.campo->objectName() + S("Nome"));
        ASSERT_TRUE(nome) << c.codigo;
        EXPECT_EQ(nome->text(), S(c.nome)) << qPrintable(c.campo->objectName()) << " " << c.codigo;
    }
}

TEST_F(TelaNotaFiscal, SairDaEscolhaNaoCriaNada) {
    tela->EscolherOperacao = [] { return S("S"); };
    const int antes = Con().QueryValue(S("SELECT COUNT(*) FROM VENDAS")).toInt();
    tela->BtnNovaNota->click();
    EXPECT_FALSE(tela->GrupoCabecalho->isEnabled());
    EXPECT_EQ(Con().QueryValue(S("SELECT COUNT(*) FROM VENDAS")).toInt(), antes);
}

// The items are typed into once "Alterar" puts the document into edit: a quantity, a price and a discount
// typed over give the item's and the header's totals again; a new reference takes its product's data; a
// reference that is no product is refused and the item kept.
TEST_F(TelaNotaFiscal, AlterarPoeOsItensEmEdicao) {
    NotaDigitada();
    IncluirItem("MART-27", "1");
    ASSERT_EQ(tela->QryVendaItem->RecordCount(), 1);
    EXPECT_FALSE(CelulaEditavel(tela->GridItens, 0, S("QUANTIDADE"))); // shown, not in edit

    tela->BtnAlterar->click();
    for (const char* campo : {"PRODUTO", "QUANTIDADE", "VLR_UNIT", "DESCONTO", "CFOP", "ICMS"})
        EXPECT_TRUE(CelulaEditavel(tela->GridItens, 0, S(campo))) << campo;
    EXPECT_FALSE(CelulaEditavel(tela->GridItens, 0, S("VLR_TOTAL")));
    DigitarNaGrade(tela->GridItens, 0, S("QUANTIDADE"), S("3"));
    DigitarNaGrade(tela->GridItens, 0, S("VLR_UNIT"), S("9,99"));
    DigitarNaGrade(tela->GridItens, 0, S("DESCONTO"), S("10"));
    EXPECT_EQ(Valor("SELECT VLR_DESCONTO FROM VENDAS_ITENS WHERE CODIGO=:C").value<Currency>(), C("3.00"));
    EXPECT_EQ(Valor("SELECT VLR_TOTAL FROM VENDAS_ITENS WHERE CODIGO=:C").value<Currency>(), C("26.97"));
    EXPECT_EQ(Valor("SELECT TOTAL_NF FROM VENDAS WHERE CODIGO=:C").value<Currency>(), C("26.97"));
    EXPECT_EQ(Valor("SELECT QTDE_PRODUTOS FROM VENDAS WHERE CODIGO=:C").value<Currency>(), C("3"));
    EXPECT_EQ(tela->LbTotalNF->text(), S("TOTAL NF: R$ 26,97"));

    DigitarNaGrade(tela->GridItens, 0, S("PRODUTO"), S("trena-5m"));
    EXPECT_EQ(Valor("SELECT PRODUTO FROM VENDAS_ITENS WHERE CODIGO=:C").toString(), S("TRENA-5M"));
    EXPECT_EQ(Valor("SELECT DESCRICAO FROM VENDAS_ITENS WHERE CODIGO=:C").toString(),
              S("TRENA EMBORRACHADA 5 M"));
    EXPECT_EQ(Valor("SELECT NCM FROM VENDAS_ITENS WHERE CODIGO=:C").toString(), S("90178010"));
    // 3 x 20,40 less 10%: 2,04 off each.
    EXPECT_EQ(Valor("SELECT TOTAL_NF FROM VENDAS WHERE CODIGO=:C").value<Currency>(), C("55.08"));

    duplo->Mensagens.clear();
    DigitarNaGrade(tela->GridItens, 0, S("PRODUTO"), S("NAO-EXISTE"));
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S("Produto informado \"NAO-EXISTE\" não existe")));
    EXPECT_EQ(Valor("SELECT PRODUTO FROM VENDAS_ITENS WHERE CODIGO=:C").toString(), S("TRENA-5M"));
    EXPECT_EQ(tela->QryVendaItem->RecordCount(), 1);
}

} // namespace
