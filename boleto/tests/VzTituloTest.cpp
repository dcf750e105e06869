/*
 * Tests TVzTitulo and TVzCedente setters on a TVzBoleto. They cover padding and length limits for
 * nosso número, agency and account; ABNT rounding of amounts; refused fines; protest and
 * negativação dates in calendar or working days; mora and generation codes per bank; a numbered
 * wallet under a bank with no wallet width; CNPJ/CPF checks and formatting; and defaults taken
 * from the cedente, the bank and an injected clock. Every refused value throws EVeloraErro and
 * leaves the earlier value in place. The fixture picks Bradesco because several setters depend on
 * the bank's widths and accepted codes.
 */
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A boleto with a bank chosen.
struct TituloTest : ::testing::Test {
    TVzBoleto boleto;
    TituloTest() { boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBradesco); }
};

// 7 March 2025 is a Friday, so the weekend falls between Sexta and Segunda.
const QDate Sexta(2025, 3, 7), Sabado(2025, 3, 8), Segunda(2025, 3, 10);

} // namespace

TEST_F(TituloTest, NossoNumeroSoDigitosPreenchidoERecusadoQuandoLongo) {
    // With width 7, the separator in "123-45" is dropped and the digits are left-padded: 0012345.
    // Eight digits are refused, not cut.
    boleto.Banco().SetTamanhoMaximoNossoNum(7);
    TVzTitulo& t = boleto.CriarTituloNaLista();
    t.SetNossoNumero(QStringLiteral("123-45"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0012345"));
    try {
        t.SetNossoNumero(QStringLiteral("12345678"));
        FAIL() << "oito dígitos aceitos";
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Tamanho Máximo do Nosso Número é: 7"));
    }
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0012345"));
}

TEST_F(TituloTest, ValorDocumentoArredondadoABNT) {
    TVzTitulo& t = boleto.CriarTituloNaLista();
    const struct {
        const char* valor;
        const char* guardado;
    } casos[] = {{"10.005", "10.00"}, {"10.015", "10.02"}, {"10.0051", "10.01"}, {"10.0049", "10.00"}};
    for (const auto& c : casos) {
        t.SetValorDocumento(Currency::Parse(QString::fromLatin1(c.valor)));
        EXPECT_EQ(t.ValorDocumento(), Currency::Parse(QString::fromLatin1(c.guardado))) << c.valor;
    }
}

// A fine that is no number, or beyond any money value, is refused naming the fine; the old one stays.
TEST_F(TituloTest, MultaQueNaoEValorERecusada) {
    TVzTitulo& t = boleto.CriarTituloNaLista();
    t.SetPercentualMulta(2);
    // 9e14 is finite, yet the test expects it to be refused along with NaN, infinity and ±1e300.
    for (double v : {std::nan(""), 1e300, -1e300, std::numeric_limits<double>::infinity(), 9e14}) {
        try {
            t.SetPercentualMulta(v);
            ADD_FAILURE() << v << " aceito";
        } catch (const EVeloraErro& e) {
            EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Valor inválido para a multa: ")))
                << e.Mensagem().toStdString();
        }
        // After each refusal the fine set before the loop is still 2.
        EXPECT_EQ(t.PercentualMulta(), Currency(2));
    }
}

TEST_F(TituloTest, ProtestoEmDiasUteisPulaOFimDeSemana) {
    TVzTitulo& t = boleto.CriarTituloNaLista();
    t.SetTipoDiasProtesto(TVzTipoDiasIntrucao::diUteis);
    t.SetVencimento(Sexta);
    t.SetDiasDeProtesto(1);
    // One working day after Friday skips Saturday and Sunday and lands on Monday 10/03.
    EXPECT_EQ(t.DataProtesto(), Segunda);

    TVzTitulo& outro = boleto.CriarTituloNaLista();
    outro.SetTipoDiasProtesto(TVzTipoDiasIntrucao::diUteis);
    outro.SetVencimento(Sexta);
    outro.SetDataProtesto(Segunda);
    // Setting the date instead works backwards: Friday to Monday counts as 1 working day.
    EXPECT_EQ(outro.DiasDeProtesto(), 1);
    outro.SetDataProtesto(Sabado);
    // A Saturday protest date is moved forward to Monday.
    EXPECT_EQ(outro.DataProtesto(), Segunda);

    TVzTitulo& corridos = boleto.CriarTituloNaLista();
    corridos.SetVencimento(Sexta);
    corridos.SetDiasDeProtesto(5);
    // Five calendar days from 07/03 give 12/03.
    EXPECT_EQ(corridos.DataProtesto(), QDate(2025, 3, 12));
    corridos.SetTipoDiasProtesto(TVzTipoDiasIntrucao::diUteis);
    // Changing the day kind recounts the same 5 days as working days: Mon 10, Tue 11, Wed 12, Thu
    // 13, Fri 14.
    EXPECT_EQ(corridos.DataProtesto(), QDate(2025, 3, 14));
    // A protest date already set stays when the due date moves; the days are counted again.
    corridos.SetVencimento(Segunda);
    EXPECT_EQ(corridos.DataProtesto(), QDate(2025, 3, 14));
    // From Monday 10/03 to Friday 14/03 there are 4 working days: Tue, Wed, Thu, Fri.
    EXPECT_EQ(corridos.DiasDeProtesto(), 4);

    TVzTitulo& negativado = boleto.CriarTituloNaLista();
    negativado.SetVencimento(Sexta);
    negativado.SetTipoDiasNegativacao(TVzTipoDiasIntrucao::diUteis);
    negativado.SetDiasDeNegativacao(2);
    // Two working days after Friday are Mon 10 and Tue 11.
    EXPECT_EQ(negativado.DataNegativacao(), QDate(2025, 3, 11));
}

TEST_F(TituloTest, CodigosDeMoraEGeracaoAceitosPeloBanco) {
    TVzTitulo& t = boleto.CriarTituloNaLista();
    // "12" is accepted but "21" is refused, so the codes are not judged character by character.
    for (const char* aceito : {"1", "2", "12"}) {
        EXPECT_NO_THROW(t.SetCodigoMora(QString::fromLatin1(aceito)));
        EXPECT_EQ(t.CodigoMora(), QString::fromLatin1(aceito));
    }
    for (const char* recusado : {"3", "21", "A"}) {
        try {
            t.SetCodigoMora(QString::fromLatin1(recusado));
            ADD_FAILURE() << recusado;
        } catch (const EVeloraErro& e) {
            EXPECT_EQ(e.Mensagem(),
                      QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
        }
        // Each refusal leaves the last accepted code, "12".
        EXPECT_EQ(t.CodigoMora(), QStringLiteral("12"));
    }
    EXPECT_THROW(t.SetCodigoGeracao(QStringLiteral("X")), EVeloraErro);
    // The refused "X" leaves the generation code at its initial "2".
    EXPECT_EQ(t.CodigoGeracao(), QStringLiteral("2"));
}

// Every bank the system offers answers with its own accepted codes (the base's "12" until a bank
// changes them).
TEST(TituloBancos, CodigoDeMoraPorBanco) {
    for (TVzTipoCobranca tipo :
         {TVzTipoCobranca::cobBancoDoBrasil, TVzTipoCobranca::cobSantander,
          TVzTipoCobranca::cobCaixaEconomica, TVzTipoCobranca::cobBradesco, TVzTipoCobranca::cobItau,
          TVzTipoCobranca::cobBancoMercantil, TVzTipoCobranca::cobSicred, TVzTipoCobranca::cobBancoob,
          TVzTipoCobranca::cobBanrisul}) {
        TVzBoleto boleto;
        boleto.Banco().SetTipoCobranca(tipo);
        TVzTitulo& t = boleto.CriarTituloNaLista();
        // Each character 0..9, A, B is tried alone, and it must be accepted exactly when it
        // appears in the bank's CodigosMoraAceitos string.
        const QString aceitos = boleto.Banco().CodigosMoraAceitos();
        for (QChar c : QStringLiteral("0123456789AB")) {
            bool aceito = true;
            try {
                t.SetCodigoMora(QString(c));
            } catch (const EVeloraErro&) {
                aceito = false;
            }
            EXPECT_EQ(aceito, aceitos.contains(c))
                << boleto.Banco().Nome().toStdString() << " " << c.toLatin1();
        }
    }
}

// A bank without a wallet width keeps no numbered wallet: a number is stored as empty, a code of letters
// as it is.
TEST(TituloSemBanco, CarteiraNumeradaVaziaSemTamanhoDeCarteira) {
    TVzBoleto boleto;
    // A boleto with no bank chosen has a wallet width of 0.
    ASSERT_EQ(boleto.Banco().TamanhoCarteira(), 0);
    TVzTitulo& t = boleto.CriarTituloNaLista();
    t.SetCarteira(QStringLiteral("09"));
    // A numeric wallet is stored as empty, while a code of letters is kept as given.
    EXPECT_EQ(t.Carteira(), QString());
    t.SetCarteira(QStringLiteral("RG"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("RG"));
}

TEST_F(TituloTest, AgenciaEContaPreenchidasOuRecusadas) {
    TVzCedente& c = boleto.Cedente();
    c.SetConta(QStringLiteral("12345"));
    // A plain account is left-padded with zeros to the bank's TamanhoConta; one with a dash and
    // digit is kept as typed.
    EXPECT_EQ(c.Conta(),
              QString(boleto.Banco().TamanhoConta() - 5, QLatin1Char('0')) + QStringLiteral("12345"));
    c.SetConta(QStringLiteral("12345-X"));
    EXPECT_EQ(c.Conta(), QStringLiteral("12345-X"));
    c.SetAgencia(QStringLiteral("12"));
    // The agency is left-padded to 4 digits, and a longer one is refused rather than cut.
    EXPECT_EQ(c.Agencia(), QStringLiteral("0012"));
    // Cutting 12345 to 1234 would send the money to another agency.
    try {
        c.SetAgencia(QStringLiteral("12345"));
        FAIL();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Tamanho Máximo da Agência é: 4"));
    }
    EXPECT_EQ(c.Agencia(), QStringLiteral("0012"));
}

TEST_F(TituloTest, DocumentoDoCedenteValidadoEFormatado) {
    TVzCedente& c = boleto.Cedente();
    c.SetCNPJCPF(QStringLiteral("11222333000181"));
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    // Changing only the last check digit makes the CNPJ invalid. It is refused and the formatted
    // value stays.
    EXPECT_THROW(c.SetCNPJCPF(QStringLiteral("11.222.333/0001-82")), EVeloraErro);
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    c.SetCNPJCPF(QString());
    EXPECT_EQ(c.CNPJCPF(), QString());
    // As a natural person, 11 digits are checked and formatted as a CPF.
    c.SetTipoInscricao(TVzPessoa::pFisica);
    c.SetCNPJCPF(QStringLiteral("52998224725"));
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("529.982.247-25"));
}

TEST_F(TituloTest, ValoresIniciaisVemDoCedenteEDoBanco) {
    // A fixed clock makes DataProcessamento predictable.
    boleto.SetRelogio([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 30)); });
    boleto.Cedente().SetResponEmissao(TVzResponEmissao::tbBancoEmite);
    boleto.Cedente().SetCaracTitulo(TVzCaracTitulo::tcVinculada);
    TVzTitulo& t = boleto.CriarTituloNaLista();
    // A bank-issued cedente gives new títulos the bank's wallet dispatch.
    EXPECT_EQ(t.CarteiraEnvio(), TVzCarteiraEnvio::tceBanco);
    EXPECT_EQ(t.CaracTitulo(), TVzCaracTitulo::tcVinculada);
    EXPECT_EQ(t.DataProcessamento(), QDateTime(QDate(2025, 3, 5), QTime(9, 30)));
    EXPECT_EQ(t.LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do BRADESCO"));
    EXPECT_EQ(t.EspecieDoc(), QStringLiteral("DM"));
}
