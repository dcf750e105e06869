/*
 * Tests Banco Mercantil support through the TVzBoleto facade. A fixture fixes the clock, selects
 * the bank and fills in the assignor. Each test then creates titles with NovoTitulo and checks the
 * bank constants, the nosso número and its check digit, the barcode and digitable line, the CNAB
 * 400 remittance read back with Campo, and the refusal of CNAB 240. The remittance directory is
 * the fixture's temporary folder, so the last test can check that nothing was written.
 */
#include "boleto/bancos/VzBancoMercantil.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "boleto/testsupport/ArquivoCNABTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace ArquivoCNABTeste;

namespace {

// Parses decimal text into Currency, so each case can write an amount such as "123.45" directly.
Currency Reais(const char* valor) {
    return Currency::Parse(QString::fromLatin1(valor));
}

// A Banco Mercantil run: agency 1234-5, code 123456789, no modality, clock fixed at 05/03/2025.
struct MercantilTest : ::testing::Test {
    // Holds the remittance files for one test and goes away with the fixture, so tests never see
    // each other's files.
    QTemporaryDir pasta;
    TVzBoleto boleto;

    MercantilTest() {
        // With the clock fixed, the header's generation date is always 050325.
        boleto.SetRelogio([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 30, 15)); });
        boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBancoMercantil);
        boleto.SetDirArqRemessa(pasta.path());
        TVzCedente& c = boleto.Cedente();
        c.SetNome(QStringLiteral("Comércio Ltda"));
        c.SetCodigoCedente(QStringLiteral("123456789"));
        c.SetAgencia(QStringLiteral("1234"));
        c.SetAgenciaDigito(QStringLiteral("5"));
        c.SetConta(QStringLiteral("98765"));
        c.SetContaDigito(QStringLiteral("0"));
        c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }

    TVzTitulo& Titulo(const QString& nossoNumero, const char* valor) {
        // Every title uses wallet 11, which is why "11" follows the modality in each nosso número
        // block.
        return NovoTitulo(boleto, QStringLiteral("11"), nossoNumero, Reais(valor));
    }
};

} // namespace

// Nosso número 000123 with agency 1234, modality 22 and wallet 11: weighted sum of 1234 22 11 000123 is
// 93, remainder 5, digit 6; modality 13 gives 92, remainder 4, digit 7.
TEST_F(MercantilTest, ConstantesModalidadeENossoNumero) {
    TVzBanco& banco = boleto.Banco();
    EXPECT_EQ(banco.Numero(), 389);
    EXPECT_EQ(banco.Digito(), 1);
    EXPECT_EQ(banco.LocalPagamento(),
              QStringLiteral("Pagar preferencialmente nas agencias do Banco Mercantil"));
    TVzTitulo& t = Titulo(QStringLiteral("123"), "1");
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000123"));
    // Seven digits overflow the six-digit field and are rejected rather than truncated.
    EXPECT_THROW(t.SetNossoNumero(QStringLiteral("1234567")), EVeloraErro);
    EXPECT_EQ(banco.MontarCampoCodigoCedente(t), QStringLiteral("1234-5/123456789"));

    // An empty modality, "1" and " 7 " all print the default 22. Two-digit values print as given,
    // and only 13 changes the check digit, to 7.
    const struct {
        const char* modalidade;
        const char* impresso;
    } casos[] = {{"", "22110001236"},
                 {"1", "22110001236"},
                 {"05", "05110001236"},
                 {"13", "13110001237"},
                 {" 7 ", "22110001236"}};
    for (const auto& c : casos) {
        boleto.Cedente().SetModalidade(QLatin1String(c.modalidade));
        EXPECT_EQ(banco.MontarCampoNossoNumero(t), QLatin1String(c.impresso)) << c.modalidade;
    }
    // Restores the default so that the later checks use modality 22.
    boleto.Cedente().SetModalidade(QString());

    // A three-digit agency is zero-filled on the left in the block and in the digit's input alike: 0123 22
    // 11 000123 sums 71, remainder 5, digit 6 (a block right-filled to 1230 sums 77 and would need 0).
    boleto.Cedente().SetAgencia(QStringLiteral("123"));
    // MontarNossoNumeroComAgencia is reached only through the concrete bank class. The cast
    // depends on cobBancoMercantil having been set in the fixture.
    auto& mercantil = static_cast<TVzBancoMercantil&>(banco.BancoClass());
    EXPECT_EQ(mercantil.MontarNossoNumeroComAgencia(t), QStringLiteral("012322110001236"));

    // Code 18 is the occurrence that the second remittance detail carries.
    EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(18),
              TVzTipoOcorrencia::toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(19), TVzTipoOcorrencia::toRemessaCancelarInstrucaoProtesto);
    EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(10), TVzTipoOcorrencia::toRemessaRegistrar);
}

// Free field: agency, modality, wallet, number and digit (15), code 123456789, discount flag.
//   000123, digit 6, due 10/03/2025 (factor 1016), 123.45, no discount: barcode digit 4
//   004567, digit 5, due 15/07/2025 (factor 1143), 999.99, discount: barcode digit 5
TEST_F(MercantilTest, CodigoDeBarrasELinhaDigitavel) {
    TVzTitulo& um = Titulo(QStringLiteral("123"), "123.45");
    TVzTitulo& dois = Titulo(QStringLiteral("4567"), "999.99");
    dois.SetVencimento(QDate(2025, 7, 15));
    // The discount changes only the last free-field digit, from 0 to 2, as the expected codes
    // below show.
    dois.SetValorDesconto(Reais("10"));
    const struct {
        TVzTitulo* titulo;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {&um, "38994101600000123451234221100012361234567890",
         "38991.23420 21100.012364 12345.678903 4 10160000012345"},
        {&dois, "38995114300000999991234221100456751234567892",
         "38991.23420 21100.456751 12345.678929 5 11430000099999"},
    };
    // The digitable line is built from the barcode just produced, so both must agree for each
    // title.
    for (const auto& c : casos) {
        const QString codigo = boleto.Banco().MontarCodigoBarras(*c.titulo);
        EXPECT_EQ(codigo, QString::fromLatin1(c.codigo));
        EXPECT_EQ(boleto.Banco().MontarLinhaDigitavel(codigo, *c.titulo), QString::fromLatin1(c.linha));
    }
}

TEST_F(MercantilTest, Remessa400) {
    TVzTitulo& um = Titulo(QStringLiteral("123"), "123.45");
    um.SetPercentualMulta(Reais("2"));
    um.SetInstrucao1(QStringLiteral("5"));
    TVzTitulo& dois = Titulo(QStringLiteral("4567"), "999.99");
    dois.SetAceite(TVzAceiteTitulo::atSim);
    dois.SetValorMoraJuros(Reais("0.33"));
    dois.SetValorDesconto(Reais("10"));
    dois.SetDataDesconto(QDate(2025, 3, 8));
    dois.Sacado().Pessoa = TVzPessoa::pOutras;
    dois.Sacado().CEP = QStringLiteral("130");
    dois.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    dois.OcorrenciaOriginal().SetTipo(TVzTipoOcorrencia::toRemessaCancelarInstrucaoProtestoBaixa);

    // Sequence 7 reappears as 00007 at the end of the header.
    const QStringList l = Remessa(boleto, 7);
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        // Positions 395 to 400 hold the record number, counting from 000001 at the header.
        EXPECT_EQ(Campo(l[i], 395, 400), QStringLiteral("00000%1").arg(i + 1));
    }
    // The CNPJ is written as digits only. The name is upper-cased and space-filled to 30.
    EXPECT_EQ(Campo(l[0], 1, 100), QStringLiteral("01REMESSA01COBRANCA       1234011222333000181 ") +
                                       QStringLiteral("COMÉRCIO LTDA") + QString(17, QLatin1Char(' ')) +
                                       QStringLiteral("389BANCO MERCANTIL050325"));
    EXPECT_EQ(Campo(l[0], 101, 394), QString(281, QLatin1Char(' ')) + QStringLiteral("01600   00007"));

    // A 2 % fine: code 092, 2.00 in hundredths and the day after the due date.
    const QString& a = l[1];
    EXPECT_EQ(Campo(a, 1, 37), QStringLiteral("10920000000000200110325     123456789"));
    EXPECT_EQ(Campo(a, 38, 62), QString(19, QLatin1Char('0')) + QStringLiteral("CR-123"));
    // The first 15 digits are exactly the block that MontarNossoNumeroComAgencia builds. The title
    // value of 123.45 is written as 0000012345.
    EXPECT_EQ(Campo(a, 63, 110),
              QStringLiteral("123422110001236     011222333000181") + QStringLiteral("0000012345101"));
    EXPECT_EQ(Campo(a, 111, 160), QStringLiteral("NF-123    1003250000000012345") +
                                      QStringLiteral("38900000") + QStringLiteral("01N0503255000"));
    EXPECT_EQ(Campo(a, 161, 234), QString(13, QLatin1Char('0')) + QStringLiteral("000000") +
                                      QString(39, QLatin1Char('0')) + QStringLiteral("0100052998224725"));
    EXPECT_EQ(Campo(a, 235, 394), QStringLiteral("JOÃO DA SILVA") + QString(27, QLatin1Char(' ')) +
                                      QStringLiteral("RUA A10") + QString(33, QLatin1Char(' ')) +
                                      QStringLiteral("CENTRO      13015904CAMPINAS       SP") +
                                      QString(42, QLatin1Char(' ')) + QStringLiteral("1"));

    const QString& b = l[2];
    // With no fine, the code and the amount are zeros.
    EXPECT_EQ(Campo(b, 1, 23),
              QStringLiteral("1000") + QString(13, QLatin1Char('0')) + QStringLiteral("110325"));
    // The occurrence set to toRemessaCancelarInstrucaoProtestoBaixa is written as 18, the inverse
    // of the mapping checked earlier.
    EXPECT_EQ(Campo(b, 109, 110), QStringLiteral("18"));
    // Aceite atSim is written as S.
    EXPECT_EQ(Campo(b, 150, 150), QStringLiteral("S"));
    // Interest of 0.33 and a discount of 10.00 are written in hundredths, with the discount date
    // 08/03/2025 as 080325.
    EXPECT_EQ(Campo(b, 157, 192), QStringLiteral("0000") + QStringLiteral("0000000000033") +
                                      QStringLiteral("080325") + QStringLiteral("0000000001000"));
    // Payer type pOutras is coded 99.
    EXPECT_EQ(Campo(b, 219, 220), QStringLiteral("99"));
    // A short CEP is zero-filled on the right to eight digits, so "130" becomes 13000000.
    EXPECT_EQ(Campo(b, 327, 334), QStringLiteral("13000000"));
    // The guarantor's name is upper-cased like the other names.
    EXPECT_EQ(Campo(b, 352, 381).trimmed(), QStringLiteral("AVALISTA"));

    // Two titles: header, two details and the trailer numbered 000004.
    EXPECT_EQ(l[3], QStringLiteral("9") + QString(393, QLatin1Char(' ')) + QStringLiteral("000004"));
}

// The bank has no CNAB 240 title records: such a remittance is refused and no file is left behind.
TEST_F(MercantilTest, Remessa240Recusada) {
    // A title is present, so the refusal cannot be blamed on an empty batch.
    Titulo(QStringLiteral("1"), "10.00");
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    // Erro runs the call and returns the message of the error it raises.
    EXPECT_EQ(Erro([&] { boleto.GerarRemessa(1); }),
              QStringLiteral("O Banco Mercantil não aceita remessa no layout CNAB 240. "
                             "Gere a remessa no layout CNAB 400."));
    // The empty folder shows that the refusal happens before any file is created.
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}
