#include "FinanceiroTeste.h"

#include "business/finance/BaixaTitulo.h"
#include "business/finance/FrmBaixaTitulo.h"
#include "business/finance/FrmContaCorrente.h"
#include "business/finance/FrmControleCaixa.h"
#include "business/finance/FrmTituloFinanceiro.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/frames/FrmFrameBotoes.h"

#include <QDate>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

class Telas : public TFinanceiroDemo {
protected:
    int NovoReceber(const QString& documento) {
        return Valor(QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DOCUMENTO, VALOR, DATA) "
                                    "VALUES (1, 2, :D, 100, CURRENT_DATE) RETURNING CODIGO"),
                     {{QStringLiteral("D"), documento}})
            .toInt();
    }
    // The screen with a title open as Localizar leaves it, and the amount received typed.
    void Localizado(TFrmBaixaTitulo& tela, int codigo, const QString& pago) {
        AbrirTitulo(*tela.db_Titulo, codigo);
        TBaixaTitulo(*tela.db_Titulo, TituloReceber).PrepararLocalizado();
        tela.edtValorPago->setText(pago);
        emit tela.edtValorPago->textEdited(pago);
    }
};

TEST_F(Telas, BaixaPelaTelaPerguntaComplementarEInformaSucesso) {
    const int codigo = NovoReceber(QStringLiteral("T-1"));
    TFrmCtaReceberBaixas tela(&this->tela);
    Localizado(tela, codigo, QStringLiteral("60"));
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Contas a Receber - [Titulo Aberto]"));
    duplo->Respostas = {true};
    tela.btnBaixar->click();
    const QStringList textos = duplo->Textos();
    ASSERT_EQ(textos.size(), 2) << textos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("o Valor pago é menor que o valor real.")));
    EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Contas a Receber "));
    EXPECT_TRUE(textos[1].endsWith(QStringLiteral("Baixa realizada com sucesso!")));
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Contas a Receber - [Titulo baixado]"));
    EXPECT_FALSE(tela.db_Titulo->Active());
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE DOCUMENTO='T-1-(P)' AND VALOR=40")),
        1);
}

// "1.250,00" typed key by key as the amount received of a R$ 1.250,00 title settles it whole: no
// partial-payment question, nothing left open.
TEST_F(Telas, ValorRecebidoComMilharDigitadoTeclaATecla) {
    const int codigo = NovoReceber(QStringLiteral("T-3"));
    banco->Executar({QStringLiteral("UPDATE FIN_CTARECEBER SET VALOR=1250 WHERE CODIGO=%1").arg(codigo)});
    TFrmCtaReceberBaixas tela(&this->tela);
    tela.show();
    Localizado(tela, codigo, QString());
    tela.edtValorPago->setFocus();
    QTest::keyClick(tela.edtValorPago, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(tela.edtValorPago, QStringLiteral("1.250,00"));
    tela.btnBaixar->setFocus();
    EXPECT_EQ(tela.db_Titulo->FieldByName(QStringLiteral("VALOR_PAGO")).AsCurrency(), Currency(1250));
    duplo->Respostas = {false}; // "Não" to a partial payment, were it asked
    tela.btnBaixar->click();
    const QStringList textos = duplo->Textos();
    ASSERT_EQ(textos.size(), 1) << textos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(textos[0].endsWith(QStringLiteral("Baixa realizada com sucesso!")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT QUITADO || '/' || CAST(VALOR_PAGO AS NUMERIC(18,2)) FROM "
                                   "FIN_CTARECEBER WHERE CODIGO=:C"),
                    {{QStringLiteral("C"), codigo}})
                  .toString(),
              QStringLiteral("S/1250.00"));
}

TEST_F(Telas, FalhaNaBaixaEMostradaSemSucessoENadaGravado) {
    banco->Executar(
        {QStringLiteral("CREATE TRIGGER T_FALHA FOR CTRL_CAIXA ACTIVE BEFORE INSERT POSITION 9 AS "
                        "BEGIN EXCEPTION E_VELORA 'caixa fechado'; END")});
    const int codigo = NovoReceber(QStringLiteral("T-2"));
    TFrmCtaReceberBaixas tela(&this->tela);
    Localizado(tela, codigo, QStringLiteral("100"));
    tela.btnBaixar->click();
    for (const QString& t : duplo->Textos())
        EXPECT_FALSE(t.contains(QStringLiteral("sucesso"))) << t.toStdString();
    EXPECT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT QUITADO FROM FIN_CTARECEBER WHERE CODIGO=:C"),
                    {{QStringLiteral("C"), codigo}})
                  .toString(),
              QStringLiteral("N"));
    EXPECT_TRUE(tela.db_Titulo->Active());
    EXPECT_EQ(tela.db_Titulo->FieldByName(QStringLiteral("VALOR_PAGO")).AsCurrency(), Currency(100));
}

TEST_F(Telas, EstornoDeTituloAbertoERecusadoESemTituloAvisa) {
    const int codigo = NovoReceber(QStringLiteral("T-3"));
    TFrmCtaReceberBaixas tela(&this->tela);
    tela.btnEstornar->click();
    AbrirTitulo(*tela.db_Titulo, codigo);
    tela.btnEstornar->click();
    const QStringList textos = duplo->Textos();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[0].endsWith(QStringLiteral("Primeiro você deve localize um documento")));
    EXPECT_TRUE(textos[1].endsWith(QStringLiteral("Documento não foi baixado, não há o que estornar")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CTRL_CAIXA WHERE HISTORICO LIKE 'ESTORNO%'")), 0);
}

TEST_F(Telas, CadastroDePagarRecusaSemFornecedor) {
    TFrmCtaPagar tela(&this->tela);
    tela.FrmFrameBotoes1->SpbAdicionar->click();
    ASSERT_EQ(tela.dbTitulo->State(), DatasetState::Insert);
    tela.dbTitulo->FieldByName(QStringLiteral("DOCUMENTO")).SetAsString(QStringLiteral("TELA-P"));
    tela.FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(QStringLiteral("campo Fornecedor é obrigatório ")));
    EXPECT_EQ(tela.dbTitulo->State(), DatasetState::Insert);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE DOCUMENTO='TELA-P'")), 0);
}

TEST_F(Telas, ExcluirLancamentoDoCaixaGravaLogSoQuandoConfirmado) {
    TFrmControleCaixa tela(&this->tela);
    ASSERT_TRUE(tela.db_CAIXA->Locate(QStringLiteral("DOCUMENTO"), QStringLiteral("NF 881")));
    const int logs = Contar(QStringLiteral("SELECT COUNT(*) FROM USUARIOLOG"));
    duplo->Respostas = {false};
    tela.FrmFrameBotoes1->SpbExcluir->click();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM USUARIOLOG")), logs);
    duplo->Respostas = {true};
    tela.FrmFrameBotoes1->SpbExcluir->click();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CTRL_CAIXA WHERE DOCUMENTO='NF 881'")), 0);
    EXPECT_TRUE(UltimoLog().startsWith(QStringLiteral("DELETOU REGISTRO DO MOVIMENTO DE CAIXA: \r\n"
                                                      "DOCUMENTO.......: NF 881\r\n")));
    EXPECT_TRUE(UltimoLog().endsWith(QStringLiteral("VALOR...........: 85,5")));
}

TEST_F(Telas, CaixaComCodigoDeDebitoDefineOperacao) {
    TFrmControleCaixa tela(&this->tela);
    tela.FrmFrameBotoes1->SpbAdicionar->click();
    ASSERT_EQ(tela.db_CAIXA->State(), DatasetState::Insert);
    tela.db_CAIXA->FieldByName(QStringLiteral("PLN_CONTA")).SetAsString(QStringLiteral("2.03"));
    EXPECT_EQ(tela.db_CAIXA->FieldByName(QStringLiteral("DC")).AsString(), QStringLiteral("DEBITO"));
    EXPECT_EQ(tela.db_CAIXA->FieldByName(QStringLiteral("PLN_CONTA_CLASSE")).AsInteger(), 2);
}

TEST_F(Telas, ContaSemCorrentistaMantemOQueFoiDigitadoEBoletoNasceDaConta) {
    std::unique_ptr<TFrmContaCorrente> tela(TFrmCrudSimples::Criar<TFrmContaCorrente>(&this->tela));
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    tela->dbTabela->FieldByName(QStringLiteral("AGENCIA")).SetAsString(QStringLiteral("7777"));
    tela->dbTabela->FieldByName(QStringLiteral("BANCO")).SetAsInteger(1);
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(tela->dbTabela->State(), DatasetState::Insert);
    EXPECT_EQ(tela->dbTabela->FieldByName(QStringLiteral("AGENCIA")).AsString(), QStringLiteral("7777"));

    tela->EditNome->setText(QStringLiteral("FILIAL"));
    emit tela->EditNome->textEdited(QStringLiteral("FILIAL"));
    tela->gbBoletoEnter();
    const int codigo = tela->dbTabela->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    ASSERT_GT(codigo, 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMPRESA FROM FIN_CONTA_CORRENTE WHERE CODIGO=:C"),
                    {{QStringLiteral("C"), codigo}})
                  .toInt(),
              1);
    EXPECT_EQ(
        Valor(QStringLiteral(
                  "SELECT AGENCIA || '/' || NOME_CEDENTE FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=:C"),
              {{QStringLiteral("C"), codigo}})
            .toString(),
        QStringLiteral("7777/FILIAL"));
}
