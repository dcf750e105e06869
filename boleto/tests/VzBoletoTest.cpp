/*
 * Tests TVzBoleto's mandatory-data check on the cedente, the default instruction lines it writes
 * for a título, and its table of remittance occurrences. Erro turns the EVeloraErro raised by
 * ChecarDadosObrigatorios into its message, or an empty string when the check passes, so each step
 * compares one string. The first test fills the cedente one field at a time and switches banks,
 * showing which field each bank asks for next.
 */
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace {

// Only EVeloraErro is caught here, so any other exception escapes and fails the test rather than
// reading as a pass.
QString Erro(const TVzBoleto& boleto) {
    try {
        boleto.ChecarDadosObrigatorios();
    } catch (const EVeloraErro& e) {
        return e.Mensagem();
    }
    return {};
}

} // namespace

TEST(VzBoleto, DadosObrigatoriosDoCedente) {
    TVzBoleto boleto;
    boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBradesco);
    TVzCedente& c = boleto.Cedente();
    // The check reports one missing field at a time. For Bradesco the test expects this order:
    // name, account, account digit.
    EXPECT_EQ(Erro(boleto), QStringLiteral("Nome do cedente não informado"));
    c.SetNome(QStringLiteral("Loja"));
    EXPECT_EQ(Erro(boleto), QStringLiteral("Conta não informada"));
    c.SetConta(QStringLiteral("123"));
    EXPECT_EQ(Erro(boleto), QStringLiteral("Dígito da conta não informado"));
    // With the account digit still empty, Banese asks for the agency instead, so it does not need
    // the account digit in this check.
    boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBanese);
    EXPECT_EQ(Erro(boleto), QStringLiteral("Agência não informada"));
    c.SetAgencia(QStringLiteral("1"));
    // An empty string means ChecarDadosObrigatorios threw nothing.
    EXPECT_EQ(Erro(boleto), QString());
    boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobItau);
    // The account digit is a single space. The test expects Itaú and Caixa to pass with it.
    c.SetContaDigito(QStringLiteral(" "));
    EXPECT_EQ(Erro(boleto), QString());
    boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobCaixaEconomica);
    EXPECT_EQ(Erro(boleto), QString());
    boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBradesco);
    // With the space as account digit, Bradesco moves on and now asks for the agency digit.
    EXPECT_EQ(Erro(boleto), QStringLiteral("Dígito da agência não informado"));
}

TEST(VzBoleto, MensagensPadroes) {
    TVzBoleto boleto;
    TVzTitulo& t = boleto.CriarTituloNaLista();
    t.SetVencimento(QDate(2025, 3, 7));
    t.SetValorDocumento(Currency(100));
    t.SetDiasDeProtesto(5);
    t.SetValorAbatimento(Currency(3));
    t.SetValorDesconto(Currency::Parse(QStringLiteral("1234.5")));
    t.SetDataDesconto(QDate(2025, 3, 1));
    t.SetValorDesconto2(Currency(1));
    t.SetValorMoraJuros(Currency::Parse(QStringLiteral("2.5")));
    // A monthly-rate code makes the interest value print as a percentage ("2,5% ao mês") instead
    // of money per day.
    t.SetCodigoMoraJuros(TVzCodigoJuros::cjTaxaMensal);
    t.SetDataMoraJuros(t.Vencimento());
    // The expected line shows R$ 2,99 for 2.999, so the third decimal is cut rather than rounded.
    t.SetPercentualMulta(2.999);
    // The limit of 17/03 falls 10 days after the 07/03 due date, which gives "Não Receber após 10
    // dias".
    t.SetDataLimitePagto(QDate(2025, 3, 17));
    QStringList linhas;
    boleto.AdicionarMensagensPadroes(t, linhas);
    EXPECT_EQ(linhas,
              QStringList({
                  QStringLiteral("Protestar em 5 dias corridos após o vencimento"),
                  QStringLiteral("Conceder abatimento de R$ 3,00"),
                  QStringLiteral("Conceder desconto de R$ 1.234,50 para pagamento até 01/03/2025"),
                  QStringLiteral("Conceder desconto de R$ 1,00 por dia de antecipaçao"),
                  QStringLiteral("Cobrar juros de 2,5% ao mês de atraso para pagamento após o vencimento."),
                  QStringLiteral("Multa de R$ 2,99 após o vencimento."),
                  QStringLiteral("Não Receber após 10 dias"),
              }));

    TVzTitulo& u = boleto.CriarTituloNaLista();
    u.SetVencimento(QDate(2025, 3, 7));
    u.SetValorDocumento(Currency(100));
    u.SetTipoDiasProtesto(TVzTipoDiasIntrucao::diUteis);
    u.SetDataProtesto(QDate(2025, 3, 7));
    // With no interest code set, 0.33 is printed as money per day of delay.
    u.SetValorMoraJuros(Currency::Parse(QStringLiteral("0.33")));
    u.SetPercentualMulta(2);
    u.SetDataMulta(QDate(2025, 3, 10));
    // A limit date equal to the due date switches to the "após o Vencimento" wording.
    u.SetDataLimitePagto(QDate(2025, 3, 7));
    linhas.clear();
    boleto.AdicionarMensagensPadroes(u, linhas);
    EXPECT_EQ(linhas, QStringList({
                          QStringLiteral("Protestar no 1º dia útil após o vencimento"),
                          QStringLiteral("Cobrar juros de R$ 0,33 por dia de atraso"),
                          QStringLiteral("Cobrar multa de R$ 2,00 para pagamento a partir de 10/03/2025"),
                          QStringLiteral("Não Receber após o Vencimento"),
                      }));

    // With the flag off, the same título produces no lines at all.
    boleto.SetImprimirMensagemPadrao(false);
    linhas.clear();
    boleto.AdicionarMensagensPadroes(u, linhas);
    EXPECT_TRUE(linhas.isEmpty());
}

TEST(VzBoleto, OcorrenciasDeRemessa) {
    const TVzOcorrenciasRemessa o = TVzBoleto::GetOcorrenciasRemessa();
    // ASSERT stops the test here, so the indexing below never runs past a shorter table.
    ASSERT_EQ(o.size(), 77u);
    EXPECT_EQ(o[9].Tipo, TVzTipoOcorrencia::toRemessaProtestar);
    EXPECT_EQ(o[47].Descricao, QStringLiteral("Remessa Negativacao Serasa"));
    EXPECT_EQ(o[47].Tipo, TVzTipoOcorrencia::toRemessaNegativacaoSerasa);
    EXPECT_EQ(o[48].Tipo, TVzTipoOcorrencia::toRemessaRegistrar);
    // Entry 48 has a type but an empty description.
    EXPECT_TRUE(o[48].Descricao.isEmpty());
}
