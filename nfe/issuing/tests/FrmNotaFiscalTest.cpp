#include "nfe/issuing/FrmNotaFiscal.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "app/tests/MoedaTeste.h"
#include "platform/db/Dataset.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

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

    TMensageiroTeste::Instalado duplo;
    TFrmNotaFiscal* tela = nullptr;
};

TEST_F(TelaNotaFiscal, NovaNotaDigitadaComItens) {
    tela->BtnNovaNota->click();
    EXPECT_TRUE(tela->GrupoCabecalho->isEnabled());
    tela->EditCFOP->setText(S("5102"));
    tela->EditCliente->setText(S("3"));
    tela->BtnGravar->click();
    ASSERT_GT(tela->Nota().Codigo, 0);
    EXPECT_EQ(Valor("SELECT TIPONF FROM VENDAS WHERE CODIGO=:C").toString(), S("NFE"));
    EXPECT_EQ(Valor("SELECT NFE_TRANSMITIDO FROM VENDAS WHERE CODIGO=:C").toString(), S("NAO"));
    EXPECT_EQ(Valor("SELECT FRETE_ESPECIE FROM VENDAS WHERE CODIGO=:C").toString(), S("CAIXA"));
    EXPECT_FALSE(tela->GrupoCabecalho->isEnabled());

    tela->EdProduto->setText(S("MART-27"));
    tela->EdQuantidade->setText(S("3"));
    tela->EdValorUnitario->setText(S("9.99"));
    tela->EdDesconto->setText(S("10"));
    tela->BtnIncluirItem->click();
    EXPECT_TRUE(tela->EdProduto->text().isEmpty());
    EXPECT_EQ(Valor("SELECT VLR_TOTAL FROM VENDAS_ITENS WHERE CODIGO=:C").value<Currency>(), C("26.97"));
    EXPECT_EQ(Valor("SELECT TOTAL_NF FROM VENDAS WHERE CODIGO=:C").value<Currency>(), C("26.97"));
    EXPECT_EQ(tela->QryVendaItem->RecordCount(), 1);
}

TEST_F(TelaNotaFiscal, CabecalhoSemCFOPRecusado) {
    tela->BtnNovaNota->click();
    tela->EditCliente->setText(S("3"));
    tela->BtnGravar->click();
    EXPECT_EQ(tela->Nota().Codigo, 0);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S("Informe o campo CFOP")));
    EXPECT_TRUE(tela->EditCFOP->hasFocus() || !tela->isVisible());
}

TEST_F(TelaNotaFiscal, ConcluidaNaoSeAltera) {
    tela->BtnNovaNota->click();
    tela->EditCFOP->setText(S("5102"));
    tela->EditCliente->setText(S("3"));
    tela->BtnGravar->click();
    const int codigo = tela->Nota().Codigo;
    Con().ExecSQL(S("UPDATE VENDAS SET STATUS='S' WHERE CODIGO=:C"), {{S("C"), codigo}});
    tela->MostrarNota(codigo);
    tela->BtnAlterar->click();
    EXPECT_FALSE(tela->GrupoCabecalho->isEnabled());
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S("Venda já foi concluida. Não é permitido alterar.")));
}

TEST_F(TelaNotaFiscal, SairDaEscolhaNaoCriaNada) {
    tela->EscolherOperacao = [] { return S("S"); };
    const int antes = Con().QueryValue(S("SELECT COUNT(*) FROM VENDAS")).toInt();
    tela->BtnNovaNota->click();
    EXPECT_FALSE(tela->GrupoCabecalho->isEnabled());
    EXPECT_EQ(Con().QueryValue(S("SELECT COUNT(*) FROM VENDAS")).toInt(), antes);
}

} // namespace
