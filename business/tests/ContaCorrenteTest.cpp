/*
 * Tests the bank-account dataset and its companion boleto-settings dataset. In SetUp, the Conta
 * fixture builds both on the session connection. It ties the settings to whichever account code
 * contaAtual holds through a lambda, so a test picks the owning account by assigning that field
 * before posting.
 */
#include "FinanceiroTeste.h"

#include "business/finance/ContaCorrente.h"
#include "platform/core/Excecoes.h"

class Conta : public TFinanceiroDemo {
protected:
    // The lambda captures this, so it reads the current value at each call, and later assignments
    // take effect.
    int contaAtual = 0;
    std::unique_ptr<Dataset> contasDs, boletoDs;
    Dataset& contas() { return *contasDs; }
    Dataset& boleto() { return *boletoDs; }
    void SetUp() override {
        TFinanceiroDemo::SetUp();
        contasDs = std::make_unique<Dataset>(&Con());
        boletoDs = std::make_unique<Dataset>(&Con());
        PrepararContasCorrentes(contas());
        PrepararBoletoConfig(boleto(), contas(), [this] { return contaAtual; });
    }
};

// The first entry into the boleto group of an account without settings begins its row with the account's
// data, written only when the settings are saved.
TEST_F(Conta, PrimeiraEntradaNoBoletoPreencheAConfiguracaoQueAGravacaoCria) {
    contas().Open();
    contas().Append();
    contas().FieldByName(QStringLiteral("BANCO")).SetAsInteger(1);
    contas().FieldByName(QStringLiteral("AGENCIA")).SetAsString(QStringLiteral("0001"));
    contas().FieldByName(QStringLiteral("AGENCIA_DIG")).SetAsString(QStringLiteral("2"));
    contas().FieldByName(QStringLiteral("CTA_CORRENTE")).SetAsString(QStringLiteral("98765"));
    contas().FieldByName(QStringLiteral("CTA_CORRENTE_DIG")).SetAsString(QStringLiteral("4"));
    contas().FieldByName(QStringLiteral("NOME_CORRENTISTA")).SetAsString(QStringLiteral("VELORA FILIAL"));
    contas().Post();
    contaAtual = contas().FieldByName(QStringLiteral("CODIGO")).AsInteger();
    AbrirBoletoConfig(boleto(), contaAtual);
    ASSERT_TRUE(boleto().IsEmpty());
    // Fills the new settings row from the current account row, with the bank name passed in. The
    // count of 0 and the Insert state show that nothing is written before Post.
    PreencherBoletoConfig(contas(), boleto(), QStringLiteral("BANCO DO BRASIL"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=:C"),
                     {{QStringLiteral("C"), contaAtual}}),
              0);
    EXPECT_EQ(boleto().State(), DatasetState::Insert);
    boleto().Post();
    const ResultSet r = Con().Query(
        QStringLiteral("SELECT BANCO, BANCONOME, AGENCIA, AGENCIADIGITO, CEDENTECODIGO, DIGITO, NOME_CEDENTE "
                       "FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=:C"),
        {{QStringLiteral("C"), contaAtual}});
    ASSERT_EQ(r.Linhas.size(), 1u);
    EXPECT_EQ(r.Linhas[0][0].toInt(), 1);
    QStringList textos;
    for (int i = 1; i < 7; ++i)
        textos << r.Linhas[0][i].toString();
    // Columns 1 to 6 hold bank name, branch, branch digit, account, account digit and holder, each
    // copied from the account or from the name passed in.
    EXPECT_EQ(textos, (QStringList{"BANCO DO BRASIL", "0001", "2", "98765", "4", "VELORA FILIAL"}));
    EXPECT_EQ(boleto().RecordCount(), 1);
}

TEST_F(Conta, ConfiguracaoSemContaAtualNaoGrava) {
    // With contaAtual at 0, posting account 1's settings must throw the error with this message.
    // The stored CARTEIRA then keeps its previous 17.
    contaAtual = 0;
    AbrirBoletoConfig(boleto(), 1);
    boleto().Edit();
    boleto().FieldByName(QStringLiteral("CARTEIRA")).SetAsString(QStringLiteral("18"));
    try {
        boleto().Post();
        FAIL() << "gravou sem conta";
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Erro ao gravar configurações de boleto"));
    }
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT CARTEIRA FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=1")).toString(),
        QStringLiteral("17"));
}

TEST_F(Conta, ContasSaoDaEmpresaDaSessao) {
    contas().Open();
    EXPECT_EQ(contas().RecordCount(), 1);
    // The account list follows the session's company: after switching to 2 and reopening it, the
    // list is empty.
    GSistema->SetEmpresa(2);
    contas().Close();
    contas().Open();
    EXPECT_TRUE(contas().IsEmpty());
}
