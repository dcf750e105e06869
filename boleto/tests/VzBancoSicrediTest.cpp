/*
 * Tests the Sicredi bank as the boleto library runs it: printed fields, barcode and digitable
 * line, remittance file names, the 400- and 240-column remittance layouts, the occurrence and
 * reason tables, and reading return files. The SicrediTest fixture fixes a beneficiary and a
 * clock. Each test adds titles through Titulo, then calls the bank's builders directly or
 * generates a remittance with CNABTeste::Remessa and checks 1-based column ranges with Campo. The
 * second half builds return files field by field with TRegistroCNAB and reads them through
 * LerRetorno. It checks the titles and the beneficiary it gets back, and compares the
 * EstadoRetorno snapshot taken before and after each read.
 */
#include "CNABTeste.h"
#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "platform/core/PaginaCodigo.h"
#include "boleto/testsupport/RetornoCNABTeste.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace CNABTeste;
using T = TVzTipoOcorrencia;

// A Sicredi run of cooperative 0100, post 12, beneficiary code 34567; the clock at 05/03/2025 09:30:15.
struct SicrediTest : ::testing::Test {
    // Remittance files are written into this directory, so each test starts with an empty folder
    // and leaves nothing behind.
    QTemporaryDir pasta;
    // The fixture's clock. It is read through the lambda given to SetRelogio, so a test that
    // assigns a new value changes the date the boleto sees from then on.
    QDateTime agora = QDateTime(QDate(2025, 3, 5), QTime(9, 30, 15));
    TVzBoleto boleto;

    SicrediTest() {
        // Captures this rather than a copy of agora, which is what lets NomesDosArquivosDeRemessa
        // move the date between calls.
        boleto.SetRelogio([this] { return agora; });
        // Selects the Sicredi bank, the one every later Banco() call in these tests goes through.
        boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobSicred);
        boleto.SetDirArqRemessa(pasta.path());
        TVzCedente& c = boleto.Cedente();
        c.SetNome(QStringLiteral("Comércio Gaúcho Ltda"));
        c.SetCodigoCedente(QStringLiteral("34567"));
        // Given as "100" but read back as "0100" (ConstantesECamposImpressos), so the agency is
        // kept zero-padded to four digits.
        c.SetAgencia(QStringLiteral("100"));
        // Two characters: this is the "12" between agency and code in the printed field
        // "0100.12.34567".
        c.SetAgenciaDigito(QStringLiteral("12"));
        // Read back as "00987", padded to five digits.
        c.SetConta(QStringLiteral("987"));
        c.SetContaDigito(QStringLiteral("6"));
        c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }

    // Adds one title to the boleto's list and fills it with a fixed payer. The document number is
    // "NF-" plus the nosso número, e.g. "NF-1". The document date is always 05/03/2025, and the
    // bank takes the year "25" of its nosso número from that date. Tests then adjust the returned
    // title before building fields or files.
    TVzTitulo& Titulo(const QString& nossoNumero, const char* valor, const QDate& vencimento) {
        TVzTitulo& t = boleto.CriarTituloNaLista();
        t.SetNossoNumero(nossoNumero);
        t.SetNumeroDocumento(QStringLiteral("NF-") + nossoNumero);
        t.SetDataDocumento(QDate(2025, 3, 5));
        t.SetVencimento(vencimento);
        t.SetValorDocumento(Reais(valor));
        TVzSacado& s = t.Sacado();
        s.NomeSacado = QStringLiteral("João Pedro");
        s.CNPJCPF = QStringLiteral("529.982.247-25");
        s.Logradouro = QStringLiteral("Rua Sete");
        s.Numero = QStringLiteral("10");
        s.Bairro = QStringLiteral("Centro");
        s.Cidade = QStringLiteral("Porto Alegre");
        s.UF = QStringLiteral("RS");
        s.CEP = QStringLiteral("90010-150");
        return t;
    }

    // Numero is the remittance sequence written into the file, e.g. Remessa(7) puts "0000007" in
    // header columns 111 to 117.
    QList<QByteArray> Remessa(int numero = 1) { return CNABTeste::Remessa(boleto, numero); }
};

} // namespace

// Checks bank constants and the printed nosso número and beneficiary fields, including the values
// the title setters refuse.
TEST_F(SicrediTest, ConstantesECamposImpressos) {
    const TVzCedente& c = boleto.Cedente();
    EXPECT_EQ(c.Agencia(), QStringLiteral("0100"));
    EXPECT_EQ(c.Conta(), QStringLiteral("00987"));
    EXPECT_EQ(boleto.Banco().Numero(), 748);
    EXPECT_EQ(boleto.Banco().Digito(), 10);
    EXPECT_EQ(boleto.Banco().LocalPagamento(),
              QStringLiteral("Pagável preferencialmente nas cooperativas de crédito do Sicredi"));

    // A one-digit nosso número is stored padded to five digits, "00001".
    TVzTitulo& t = Titulo(QStringLiteral("1"), "150.75", QDate(2025, 3, 20));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00001"));
    // Six digits are over the bank's limit and raise EVeloraErro instead of being cut.
    EXPECT_THROW(t.SetNossoNumero(QStringLiteral("123456")), EVeloraErro);
    // With no generation code set the field is year 25, generation 2, number 00001 and check digit
    // 9, so the default generation is "2".
    EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), QStringLiteral("25/200001-9"));
    EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), QStringLiteral("0100.12.34567"));
    // Mora code "B" is accepted and "3" is refused. Generation code "1" is refused and "3" is
    // accepted.
    t.SetCodigoMora(QStringLiteral("B"));
    EXPECT_THROW(t.SetCodigoMora(QStringLiteral("3")), EVeloraErro);
    EXPECT_THROW(t.SetCodigoGeracao(QStringLiteral("1")), EVeloraErro);
    t.SetCodigoGeracao(QStringLiteral("3"));
    t.SetNossoNumero(QStringLiteral("12345"));
    // Same year, with generation 3 and number 12345: "25/" then 3, 12345, check digit 9.
    EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), QStringLiteral("25/312345-9"));
    // The year of the document is part of the number.
    t.SetDataDocumento({});
    EXPECT_THROW(boleto.Banco().MontarCampoNossoNumero(t), EVeloraErro);
}

// Computed by the bank's rules (see each row):
//   NN 00001, generation 2, 2025: 0100 12 34567 25 2 00001 -> weights 2..9 from the right, digit 9
//   free field 1 1 252000019 0100 12 34567 1 0 + digit 9 (modulo 11 of the first 24)
//   20/03/2025 is factor 1026; 43 digits weigh to remainder 6 -> barcode digit 5
//   1.01 instead of 150.75 gives remainder 0 or 1 -> digit 0, written as 1
//   modality 3, NN 12345 generation 3, 30/04/2025 (factor 1067), 1234.56 -> barcode digit 8
TEST_F(SicrediTest, CodigoDeBarrasELinhaDigitavel) {
    // Each row gives a title's inputs and the exact barcode and digitable line expected from them.
    const struct {
        const char* nosso;
        const char* geracao;
        const char* modalidade;
        const char* valor;
        QDate vencimento;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {"1", "2", "", "150.75", QDate(2025, 3, 20), "74895102600000150751125200001901001234567109",
         "74891.12529 00001.901008 12345.671098 5 10260000015075"},
        {"1", "2", "", "1.01", QDate(2025, 3, 20), "74891102600000001011125200001901001234567109",
         "74891.12529 00001.901008 12345.671098 1 10260000000101"},
        {"12345", "3", "3", "1234.56", QDate(2025, 4, 30), "74898106700001234563125312345901001234567101",
         "74893.12533 12345.901008 12345.671015 8 10670000123456"},
    };
    // The modality is set on the beneficiary before each title is built, because the third row's
    // free field starts with modality 3 instead of 1. Every iteration adds one more title to the
    // list.
    for (const auto& c : casos) {
        boleto.Cedente().SetModalidade(QString::fromLatin1(c.modalidade));
        TVzTitulo& t = Titulo(QString::fromLatin1(c.nosso), c.valor, c.vencimento);
        t.SetCodigoGeracao(QString::fromLatin1(c.geracao));
        // In each expected barcode, position 5 is the check digit (5, 1, 8), positions 6 to 9 the
        // due-date factor (1026, 1067) and 10 to 19 the value in cents.
        const QString codigo = boleto.Banco().MontarCodigoBarras(t);
        // The value is streamed into the failure message so a failing row can be told apart.
        EXPECT_EQ(codigo, QString::fromLatin1(c.codigo)) << c.valor;
        // The line is built from the barcode just returned, so a wrong barcode shows up in both
        // checks.
        EXPECT_EQ(boleto.Banco().MontarLinhaDigitavel(codigo, t), QString::fromLatin1(c.linha)) << c.valor;
    }
}

// The name is the beneficiary code, a month character, the day and an extension. Here 05/10 gives
// "O05" and 09/03 gives "309".
TEST_F(SicrediTest, NomesDosArquivosDeRemessa) {
    agora = QDateTime(QDate(2025, 10, 5), QTime(8, 0));
    // Changed to a code that appears in the expected file names.
    boleto.Cedente().SetCodigoCedente(QStringLiteral("12345"));
    Titulo(QStringLiteral("1"), "10", QDate(2025, 10, 20));
    // The first file of a day ends in .crm, the second in .rm2, the third to ninth in .rm3 to
    // .rm9, and the tenth in .rm0.
    EXPECT_EQ(boleto.GerarRemessa(1), pasta.filePath(QStringLiteral("12345O05.crm")));
    EXPECT_EQ(boleto.GerarRemessa(2), pasta.filePath(QStringLiteral("12345O05.rm2")));
    for (int n = 3; n <= 9; ++n)
        EXPECT_EQ(boleto.GerarRemessa(n), pasta.filePath(QStringLiteral("12345O05.rm%1").arg(n)));
    EXPECT_EQ(boleto.GerarRemessa(10), pasta.filePath(QStringLiteral("12345O05.rm0")));
    // An eleventh file on the same day raises an error with this message, and no name is returned.
    try {
        boleto.GerarRemessa(11);
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Número máximo de 10 arquivos de remessa alcançado"));
    }
    // Call 12 on a new date gets .crm again. The extension follows the files of that day, not the
    // number passed to GerarRemessa.
    agora = QDateTime(QDate(2025, 3, 9), QTime(8, 0));
    EXPECT_EQ(boleto.GerarRemessa(12), pasta.filePath(QStringLiteral("12345309.crm")));
    // A name the program gives is taken as given.
    boleto.SetNomeArqRemessa(QStringLiteral("20250309.rem"));
    // Once SetNomeArqRemessa is used, the date-based name is not built.
    EXPECT_EQ(boleto.GerarRemessa(13), pasta.filePath(QStringLiteral("20250309.rem")));
}

// Title a uses protest, fine, interest, two discounts, acceptance, five informative lines and a
// guarantor, which makes the 400-column remittance emit its extra record types. Title b is a
// booklet instalment with an other-data command.
TEST_F(SicrediTest, Remessa400) {
    TVzTitulo& a = Titulo(QStringLiteral("1"), "150.75", QDate(2025, 3, 20));
    a.SetDataProtesto(QDate(2025, 3, 22));
    a.SetPercentualMulta(2);
    a.SetValorMoraJuros(Reais("0.05"));
    a.SetValorDesconto(Reais("3"));
    a.SetDataDesconto(QDate(2025, 3, 15));
    a.SetTipoDesconto(TVzTipoDesconto::tdPercentualAteDataInformada);
    a.SetAceite(TVzAceiteTitulo::atSim);
    for (int i = 1; i <= 5; ++i)
        a.Informativo() << QStringLiteral("informação %1").arg(i);
    TVzSacadoAvalista& av = a.Sacado().SacadoAvalista;
    av.NomeAvalista = QStringLiteral("Avalista São José");
    av.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    av.Logradouro = QStringLiteral("Av. Brasil");
    av.Numero = QStringLiteral("5");
    av.Bairro = QStringLiteral("Sul");
    av.CEP = QStringLiteral("90000-000");
    av.UF = QStringLiteral("RS");
    av.Cidade = QStringLiteral("Canoas");
    a.SetValorDesconto2(Reais("1.5"));
    a.SetDataDesconto2(QDate(2025, 3, 18));

    // Its protest date is three days after the due date, unlike a's two. This produces the "03" at
    // the end of b's columns 149 to 160.
    TVzTitulo& b = Titulo(QStringLiteral("2"), "10", QDate(2025, 3, 20));
    b.SetDataProtesto(QDate(2025, 3, 23));
    b.SetEspecieDoc(QStringLiteral("NP"));
    b.SetTipoImpressao(TVzTipoImpressao::tipCarne);
    b.SetTotalParcelas(3);
    b.SetParcela(2);
    b.OcorrenciaOriginal().SetTipo(T::toRemessaOutrasOcorrencias);
    b.OcorrenciaOriginal().SetComplementoOutrosDados(TVzComplementoOcorrenciaOutrosDados::TCompJurosDia);

    // Eight records: header, a's detail, two message records, a guarantor record (6), a
    // second-discount record (7), b's detail and the trailer.
    const QList<QByteArray> l = Remessa(7);
    ASSERT_EQ(l.size(), 8);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        // Columns 395 to 400 of each record hold its 1-based position in the file, zero-padded to
        // six digits.
        EXPECT_EQ(Campo(l[i], 395, 400), QByteArray::number(i + 1).rightJustified(6, '0')) << i;
    }
    // Beneficiary code and CNPJ are written as digits only, with the formatting of
    // "11.222.333/0001-81" removed.
    EXPECT_EQ(Campo(l[0], 1, 45), "01REMESSA01COBRANCA       34567" + QByteArray("11222333000181"));
    // After the bank name the header carries the clock's date as yyyyMMdd and the remittance
    // number 7 in seven digits.
    EXPECT_EQ(Campo(l[0], 77, 117), "748SICREDI        20250305        0000007");
    EXPECT_EQ(Campo(l[0], 391, 394), "2.00");

    const QByteArray& d = l[1];
    EXPECT_EQ(Campo(d, 1, 20), "1AAA" + QByteArray(12, ' ') + "ABA ");
    // Columns 48 to 56 hold the nosso número with its check digit and no separators, the same
    // "252000019" as the printed "25/200001-9".
    EXPECT_EQ(Campo(d, 48, 78), "252000019" + QByteArray(6, ' ') + "20250305" + " " + "N B    ");
    EXPECT_EQ(Campo(d, 83, 96), "0000000000" + QByteArray("0200"));
    // Document number "NF-1" padded to ten, due date as ddMMyy, then 150.75 as 15075 cents in
    // thirteen digits.
    EXPECT_EQ(Campo(d, 109, 139), "01NF-1      200325" + QByteArray("0000000015075"));
    // "DM" is the letter A; accepted; protest two days after the due date is none.
    EXPECT_EQ(Campo(d, 149, 160), "AS0503250000");
    // Interest 0.05 as "0000000000005", discount date 15/03 as "150325", and the discount 3 as
    // "0000000000300".
    EXPECT_EQ(Campo(d, 161, 196), "0000000000005150325" + QByteArray("0000000000300") + "0000");
    // The payer's CPF is reduced to digits and padded on the left to fourteen.
    EXPECT_EQ(Campo(d, 219, 234), "10" + QByteArray("00052998224725"));
    // Names are written upper-case and without accents ("João" becomes "JOAO").
    EXPECT_EQ(Campo(d, 235, 244), "JOAO PEDRO");
    // The payer's street, number, district, city and state are joined with commas into one
    // forty-column field.
    EXPECT_EQ(Campo(d, 275, 314), "RUA SETE,10,CENTRO,PORTO ALEGRE,RS" + QByteArray(6, ' '));
    EXPECT_EQ(Campo(d, 315, 334), QByteArray(11, '0') + " 90010150");
    // The guarantor's CNPJ and name follow the same digit-only and unaccented upper-case rules as
    // the payer's.
    EXPECT_EQ(Campo(d, 335, 370), "00000" + QByteArray("11444777000161") + "AVALISTA SAO JOSE");

    // Five informative lines: two message records, the second with slots 5 to 8.
    EXPECT_EQ(Campo(l[2], 1, 33), W("5E34567NF-1       A01INFORMAÇÃO 1"));
    EXPECT_EQ(Campo(l[2], 266, 279), W("04INFORMAÇÃO 4"));
    EXPECT_EQ(Campo(l[3], 17, 33), W("  A05INFORMAÇÃO 5"));
    // Slots with no line still carry their number, followed by blank text.
    EXPECT_EQ(Campo(l[3], 102, 104), "06 ");
    EXPECT_EQ(Campo(l[3], 266, 268), "08 ");
    // Record 6 repeats the nosso número and document number before the guarantor data.
    EXPECT_EQ(Campo(l[4], 1, 45), "6      252000019NF-1      00000" + QByteArray("11444777000161"));
    // The guarantor's postal code by its digits: cut to eight characters "90000-000" would lose one.
    EXPECT_EQ(Campo(l[4], 87, 161),
              "AV. BRASIL,5,SUL," + QByteArray(28, ' ') + "CANOAS" + QByteArray(14, ' ') + "90000000RS");
    // Record 7 carries the second discount: date 18/03 as "180325" and 1.50 as "0000000000150",
    // then zeros.
    EXPECT_EQ(Campo(l[5], 1, 92), "7      252000019NF-1      " + QByteArray("00052998224725") +
                                      "11444777000161" + "180325" + "0000000000150" + QByteArray(19, '0'));

    const QByteArray& e = l[6];
    // A booklet title, instalment 2 of 3; command 31 with its complement; "NP" is C; protest after 3 days.
    EXPECT_EQ(Campo(e, 1, 4), "1AAB");
    // "0203" is instalment 2 of 3 total parcels.
    EXPECT_EQ(Campo(e, 63, 78), "20250305B" + QByteArray("N B0203"));
    // The other-data command replaces the command a was sent with.
    EXPECT_EQ(Campo(e, 109, 110), "31");
    EXPECT_EQ(Campo(e, 149, 160), "CN0503250603");
    // The trailer repeats the bank number and beneficiary code.
    EXPECT_EQ(Campo(l[7], 1, 12), "9174834567  ");
}

// With modality 3 several detail fields are left blank. This includes the protest columns, even
// though a protest date is set.
TEST_F(SicrediTest, Remessa400CobrancaComRegistroDiferente) {
    boleto.Cedente().SetModalidade(QStringLiteral("3"));
    TVzTitulo& t = Titulo(QStringLiteral("1"), "150.75", QDate(2025, 3, 20));
    t.SetDataProtesto(QDate(2025, 4, 1));
    t.Informativo() << QStringLiteral("única");
    const QList<QByteArray> l = Remessa();
    ASSERT_EQ(l.size(), 4);
    const QByteArray& d = l[1];
    EXPECT_EQ(Campo(d, 1, 4), "1C A");
    EXPECT_EQ(Campo(d, 57, 74), " B" + QByteArray(13, ' ') + "N  ");
    EXPECT_EQ(Campo(d, 149, 160), "A 050325    ");
    EXPECT_EQ(Campo(d, 219, 220), "1 ");
    // In this modality street, number and district share one field, and city and state move to
    // columns 335 to 367.
    EXPECT_EQ(Campo(d, 275, 300), "RUA SETE,10,CENTRO        ");
    EXPECT_EQ(Campo(d, 335, 367), "PORTO ALEGRE             RS00000 ");
    // The message record here carries the nosso número with a leading zero instead of the document
    // number.
    EXPECT_EQ(Campo(l[2], 1, 21), "5E345670252000019 C01");
}

// Generates a 240-column remittance: file header, lot header, a P, Q and R segment for each title,
// lot trailer and file trailer.
TEST_F(SicrediTest, Remessa240) {
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    // The issuing responsibility and document type set here go into each P segment.
    boleto.Cedente().SetResponEmissao(TVzResponEmissao::tbBancoEmite);
    boleto.Cedente().SetTipoDocumento(1);
    TVzTitulo& a = Titulo(QStringLiteral("1"), "150.75", QDate(2025, 3, 20));
    a.SetDataProtesto(QDate(2025, 3, 22));
    a.SetValorDesconto(Reais("3"));
    a.SetDataDesconto(QDate(2025, 3, 15));
    a.SetPercentualMulta(2);
    a.SetDataMulta(QDate(2025, 3, 21));
    a.SetValorMoraJuros(Reais("0.05"));
    a.SetDataMoraJuros(QDate(2025, 3, 21));
    a.Mensagem() << QStringLiteral("Não receber após 30 dias");
    TVzTitulo& b = Titulo(QStringLiteral("2"), "10", QDate(2025, 3, 20));
    // Five days after the due date, the source of the "05" in the days field below.
    b.SetDataNegativacao(QDate(2025, 3, 25));
    b.OcorrenciaOriginal().SetTipo(T::toRemessaExcluirNegativacaoSerasa);
    // Marks the payer as a legal entity even though the CPF is that of a person, and the Q segment
    // follows this setting.
    b.Sacado().Pessoa = TVzPessoa::pJuridica;
    b.SetValorDesconto2(Reais("1"));
    b.SetDataDesconto2(QDate(2025, 3, 10));
    b.SetTipoDesconto2(TVzTipoDesconto::tdValorFixoAteDataInformada);

    const QList<QByteArray> l = Remessa(3);
    // Two headers, six segments and two trailers.
    ASSERT_EQ(l.size(), 10);
    for (const QByteArray& linha : l)
        EXPECT_EQ(linha.size(), 240);
    EXPECT_EQ(Campo(l[0], 1, 72), "74800000" + QByteArray(9, ' ') + "211222333000181" + QByteArray(20, ' ') +
                                      "00100 000000000987" + "6 ");
    EXPECT_EQ(Campo(l[0], 73, 93), W("COMÉRCIO GAÚCHO LTDA "));
    EXPECT_EQ(Campo(l[0], 103, 110), "SICREDI ");
    // Clock date and time as ddMMyyyy and hhmmss, then the remittance number 3 in six digits.
    EXPECT_EQ(Campo(l[0], 143, 171), "105032025093015000003081" + QByteArray("01600"));
    EXPECT_EQ(Campo(l[1], 1, 18), "74800011R01  040 2");
    // The lot header also carries the remittance number and the clock's date.
    EXPECT_EQ(Campo(l[1], 184, 207), "00000003" + QByteArray("05032025") + "00000000");

    const char letras[] = "PQRPQR";
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Campo(l[2 + i], 1, 15), "74800013" + QByteArray("0000") + char('1' + i) + letras[i] + " ")
            << i;
    const QByteArray& p = l[2];
    EXPECT_EQ(Campo(p, 16, 62),
              "01" + QByteArray("00100 000000000987") + "6 " + "25200001900000000000" + "11111");
    // "DM" has no code of its own; acceptance; the discount goes until its own date, not the due date.
    EXPECT_EQ(Campo(p, 107, 126), "99N050320251" + QByteArray("21032025"));
    EXPECT_EQ(Campo(p, 142, 165), "0150320250" + QByteArray("00000000000300"));
    // Protest two days after the due date.
    EXPECT_EQ(Campo(p, 221, 240), "102106009" + QByteArray(10, '0') + " ");
    // "1" for an individual, then the CPF digits padded to fifteen.
    EXPECT_EQ(Campo(l[3], 18, 33), "1000052998224725");
    EXPECT_EQ(Campo(l[3], 74, 153),
              "RUA SETE, 10" + QByteArray(28, ' ') + "CENTRO         90010150PORTO ALEGRE   RS");
    // Fine code 2, fine date, then the percentage 2 written as 200 in fifteen digits.
    EXPECT_EQ(Campo(l[4], 66, 89), "2" + QByteArray("21032025") + "000000000000200");
    // Free-text messages are upper-cased but keep their accents.
    EXPECT_EQ(Campo(l[4], 100, 124), W("NÃO RECEBER APÓS 30 DIAS "));

    // Negativation five days later, then the exclusion command: code 9, the days kept.
    EXPECT_EQ(Campo(l[5], 16, 17), "75");
    EXPECT_EQ(Campo(l[5], 221, 223), "905");
    // Legal entity, taken from Pessoa.
    EXPECT_EQ(Campo(l[6], 18, 18), "2");
    // Second-discount type 1, its date, 1.00 as "000000000000100".
    EXPECT_EQ(Campo(l[7], 18, 42), "1" + QByteArray("10032025") + "000000000000100" + "1");

    // The lot trailer counts 8 records: lot header, six segments and lot trailer.
    EXPECT_EQ(Campo(l[8], 1, 29), "74800015" + QByteArray(9, ' ') + "000008000000");
    // The file trailer gives 1 lot and 10 records.
    EXPECT_EQ(Campo(l[9], 1, 29), "74899999" + QByteArray(9, ' ') + "000001000010");
}

// Checks the code-to-type and type-to-code tables in both directions, and the reason descriptions
// per layout.
TEST_F(SicrediTest, TabelasDeOcorrenciasEMotivos) {
    const TVzBanco& b = boleto.Banco();
    // The remittance codes 31 and 45 map to the other-data and register commands.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(31), T::toRemessaOutrasOcorrencias);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(45), T::toRemessaRegistrar);
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(T::toRemessaBaixar), QStringLiteral("01"));
    EXPECT_EQ(b.CompOcorrenciaOutrosDadosToCodigo(TVzComplementoOcorrenciaOutrosDados::TCompCarteiraCobranca),
              QStringLiteral("F"));
    EXPECT_EQ(b.CompOcorrenciaOutrosDadosToDescricao(
                  TVzComplementoOcorrenciaOutrosDados::TCompDescontoDiasAntecipacao),
              QStringLiteral("Desconto por dia de antecipação "));

    // The layout is set per row, because the same code maps differently under c400 and c240.
    const struct {
        TVzLayoutRemessa layout;
        int codigo;
        T tipo;
        const char* codigoDeVolta;
        const char* descricao;
    } ocorrencias[] = {
        {TVzLayoutRemessa::c400, 27, T::toRetornoBaixaRejeitada, "27", "27-Baixa Rejeitada"},
        {TVzLayoutRemessa::c240, 36, T::toRetornoBaixaRejeitada, "36", "36-Baixa Rejeitada"},
        {TVzLayoutRemessa::c400, 10, T::toRetornoBaixadoInstAgencia, "10",
         "10-Baixado Conforme Instruções da Cooperativa de Crédito"},
        {TVzLayoutRemessa::c240, 10, T::toRetornoBaixadoInstAgencia, "02", "02-Entrada Confirmada"},
        {TVzLayoutRemessa::c240, 6, T::toRetornoLiquidado, "06", "06-Liquidação"},
        {TVzLayoutRemessa::c400, 77, T::toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
    };
    // The round trip is not always the same: code 10 in c240 and code 77 in c400 both come back as
    // "02" with the entry-confirmed text.
    for (const auto& o : ocorrencias) {
        boleto.SetLayoutRemessa(o.layout);
        EXPECT_EQ(b.CodOcorrenciaToTipo(o.codigo), o.tipo) << o.codigo;
        EXPECT_EQ(b.TipoOCorrenciaToCod(o.tipo), QLatin1String(o.codigoDeVolta)) << o.codigo;
        EXPECT_EQ(b.TipoOcorrenciaToDescricao(o.tipo), QString::fromUtf8(o.descricao)) << o.codigo;
    }
    // Read with the layout left by the last row, c400.
    EXPECT_EQ(b.TipoOCorrenciaToCod(T::toRetornoBaixado), QStringLiteral("09"));

    // The reason table is taken from the bank class, and it reads the layout that SetLayoutRemessa
    // changes in the loop.
    const TVzBancoClass& banco = b.BancoClass();
    const struct {
        TVzLayoutRemessa layout;
        T tipo;
        const char* motivo;
        const char* texto;
    } motivos[] = {
        {TVzLayoutRemessa::c400, T::toRetornoRegistroConfirmado, "00",
         "00-Ocorrência aceita, entrada confirmada"},
        {TVzLayoutRemessa::c400, T::toRetornoLiquidado, "XB", "XB-Pago com cheque - bloqueado 144 horas"},
        {TVzLayoutRemessa::c400, T::toRetornoEntradaEmCartorio, "G4",
         "G4-Título aceito: falta título(agência cedente deverá enviá-lo)"},
        {TVzLayoutRemessa::c400, T::toRetornoInstrucaoRejeitada, "G4",
         "G4-Título aceito: Falta título (cooperativa/ag. beneficiária deverá enviá-lo)"},
        {TVzLayoutRemessa::c400, T::toRetornoInstrucaoRejeitada, "Z9", "Z9 - Motivos não identificados"},
        {TVzLayoutRemessa::c400, T::toRetornoInstrucaoRejeitada, "99", "99 - Outros Motivos"},
        {TVzLayoutRemessa::c400, T::toRetornoAlteracaoDadosRejeitados, "15",
         "15-Agência\\Carteira\\Conta\\nosso número inválidos"},
        {TVzLayoutRemessa::c400, T::toRetornoEntradaNegativacaoRejeitada, "S1",
         "S1 – Rejeitado pela empresa de negativação parceira."},
        {TVzLayoutRemessa::c400, T::toRetornoEntradaNegativacaoRejeitada, "7",
         "07 - Motivos não identificados"},
        {TVzLayoutRemessa::c400, T::toRetornoTituloEmSer, "03", "03 - Motivos não identificados"},
        // A letter where the bank's groups expect numbers reads as an unknown reason, not a failure.
        {TVzLayoutRemessa::c400, T::toRetornoLiquidadoEmCartorio, "Q1", "Q1 - Outros Motivos"},
        {TVzLayoutRemessa::c240, T::toRetornoRegistroRecusado, "01", "01 - Código do banco inválido"},
        {TVzLayoutRemessa::c240, T::toRetornoRegistroRecusado, "A7",
         "A7 -  Título já se encontra na situação Pretendida"},
        {TVzLayoutRemessa::c240, T::toRetornoRegistroRecusado, "B1", ""},
        {TVzLayoutRemessa::c240, T::toRetornoRegistroRecusado, "70", "70 - Outros motivos"},
        {TVzLayoutRemessa::c240, T::toRetornoLiquidado, "03",
         "03 - Liquidação no guichê de caixa em dinheiro"},
        {TVzLayoutRemessa::c240, T::toRetornoLiquidado, "09", "09 - Outros motivos"},
        {TVzLayoutRemessa::c240, T::toRetornoBaixado, "15", "15 - Título excluído"},
        {TVzLayoutRemessa::c240, T::toRetornoDebitoTarifas, "S5", "S5 - Tarifa de Exclusão Negativação"},
    };
    // Unknown codes give a generic "Outros Motivos" or "Motivos não identificados" text. B1 in
    // c240 gives an empty string, and "7" is shown padded to "07".
    for (const auto& m : motivos) {
        boleto.SetLayoutRemessa(m.layout);
        EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(m.tipo, QString::fromLatin1(m.motivo)),
                  QString::fromUtf8(m.texto))
            << m.motivo;
    }
}

namespace {

// The same label is passed to every numeric and money field of the records built below.
const QString Fixture = QStringLiteral("campo do retorno");

// Sicredi's return records, written field by field at the positions of its layouts.
// The nosso número as the records carry it, left-aligned.
struct TTituloSicredi : TTituloRetornoTeste {
    QString carteira = QStringLiteral("1");
    QString especie = QStringLiteral(" ");
    QString motivoProtesto = QStringLiteral(" ");
};

// Bank number and beneficiary code are parameters so tests can offer another bank's or another
// beneficiary's file. The file date 12/03/2025 and number 42 here are what Retorno400 expects
// back.
QString Header400(int banco = 748, const QString& codigo = QStringLiteral("34567")) {
    TRegistroCNAB r(400);
    r.Texto(1, 26, QStringLiteral("02RETORNO01COBRANCA"))
        .Texto(27, 31, codigo)
        .Texto(32, 45, QStringLiteral("11222333000181"))
        .Brancos(46, 76)
        .Numero(77, 79, banco, Fixture)
        .Texto(80, 94, QStringLiteral("SICREDI"))
        .Texto(95, 102, QStringLiteral("20250312"))
        .Brancos(103, 110)
        .Numero(111, 117, 42, Fixture)
        .Brancos(118, 389)
        .Texto(390, 394, QStringLiteral("2.00 "))
        .Numero(395, 400, 1, Fixture);
    return r.Linha();
}

// Builds one detail record at the columns the reader uses. Money goes through Valor and dates
// through Data. An invalid credit date is written as eight zeros, which is how pago in Retorno240
// gets a blank credit date.
QString Detalhe400(const TTituloSicredi& t, int sequencia) {
    TRegistroCNAB r(400);
    r.Texto(1, 1, QStringLiteral("1"))
        .Brancos(2, 13)
        .Texto(14, 14, t.carteira)
        .Brancos(15, 47)
        .Texto(48, 62, t.nossoNumero)
        .Brancos(63, 108)
        .Texto(109, 110, t.ocorrencia)
        .Data(111, 116, t.dataOcorrencia)
        .Texto(117, 126, t.seuNumero)
        .Brancos(127, 146)
        .Data(147, 152, t.vencimento)
        .Valor(153, 165, t.valor, Fixture)
        .Brancos(166, 174)
        .Texto(175, 175, t.especie)
        .Valor(176, 188, t.despesa, Fixture)
        .Valor(189, 201, t.outrasDespesas, Fixture)
        .Zeros(202, 227)
        .Valor(228, 240, t.abatimento, Fixture)
        .Valor(241, 253, t.desconto, Fixture)
        .Valor(254, 266, t.recebido, Fixture)
        .Valor(267, 279, t.juros, Fixture)
        .Valor(280, 292, t.outrosCreditos, Fixture)
        .Brancos(293, 294)
        .Texto(295, 295, t.motivoProtesto)
        .Brancos(296, 318)
        .Texto(319, 328, t.motivos)
        .Texto(329, 336,
               t.dataCredito.isValid() ? t.dataCredito.toString(QStringLiteral("yyyyMMdd"))
                                       : QStringLiteral("00000000"))
        .Brancos(337, 394)
        .Numero(395, 400, sequencia, Fixture);
    return r.Linha();
}

QStringList Retorno400(const std::vector<TTituloSicredi>& titulos) {
    QStringList linhas{Header400()};
    for (const TTituloSicredi& t : titulos)
        linhas.append(Detalhe400(t, int(linhas.size()) + 1));
    TRegistroCNAB trailer(400);
    trailer.Texto(1, 10, QStringLiteral("9274834567"))
        .Brancos(11, 394)
        .Numero(395, 400, linhas.size() + 1, Fixture);
    linhas.append(trailer.Linha());
    return linhas;
}

// The agency is a parameter so a test can give a header that does not match the beneficiary.
// Columns 143 to 151 carry the file date 12/03/2025, and 158 to 163 the file number 43.
QString HeaderArquivo240(int banco = 748, const QString& agencia = QStringLiteral("0100")) {
    TRegistroCNAB r(240);
    r.Numero(1, 3, banco, Fixture)
        .Texto(4, 8, QStringLiteral("00000"))
        .Brancos(9, 17)
        .Texto(18, 32, QStringLiteral("211222333000181"))
        .Texto(33, 37, QStringLiteral("34567"))
        .Brancos(38, 53)
        .Texto(54, 57, agencia)
        .Texto(58, 58, QStringLiteral("1"))
        .Texto(59, 71, QStringLiteral("0000000054321"))
        .Brancos(72, 72)
        .Texto(73, 102, QStringLiteral("COOPERATIVA RETORNO"))
        .Texto(103, 132, QStringLiteral("SICREDI"))
        .Brancos(133, 142)
        .Texto(143, 151, QStringLiteral("212032025"))
        .Texto(152, 157, QStringLiteral("101500"))
        .Numero(158, 163, 43, Fixture)
        .Texto(164, 171, QStringLiteral("08101600"))
        .Brancos(172, 240);
    return r.Linha();
}

// The date in columns 200 to 207 is read back as DataCreditoLanc, 13/03/2025.
QString HeaderLote240() {
    TRegistroCNAB r(240);
    r.Texto(1, 17, QStringLiteral("74800011T01  040 "))
        .Brancos(18, 199)
        .Texto(200, 207, QStringLiteral("13032025"))
        .Brancos(208, 240);
    return r.Linha();
}

// Builds one T segment. Column 133 and the fixed CNPJ and name make every payer read back as a
// legal entity. The document number is written at 59 and again with "-S" at 106, and these read
// back as NumeroDocumento and SeuNumero.
QString SegmentoT(const TTituloSicredi& t, int sequencia) {
    TRegistroCNAB r(240);
    r.Texto(1, 8, QStringLiteral("74800013"))
        .Numero(9, 13, sequencia, Fixture)
        .Texto(14, 15, QStringLiteral("T "))
        .Texto(16, 17, t.ocorrencia)
        .Texto(18, 37, QStringLiteral("00100 000000009876 "))
        .Texto(38, 57, t.nossoNumero)
        .Texto(58, 58, t.carteira)
        .Texto(59, 73, t.seuNumero)
        .Data(74, 81, t.vencimento)
        .Valor(82, 96, t.valor, Fixture)
        .Brancos(97, 105)
        .Texto(106, 130, t.seuNumero + QStringLiteral("-S"))
        .Brancos(131, 132)
        .Texto(133, 133, QStringLiteral("2"))
        .Texto(134, 148, QStringLiteral("011444777000161"))
        .Texto(149, 188, QStringLiteral("Empresa Pagadora SA"))
        .Brancos(189, 198)
        .Valor(199, 213, t.despesa, Fixture)
        .Texto(214, 223, t.motivos)
        .Brancos(224, 240);
    return r.Linha();
}

// Assembles a complete 240 file through the shared helper, using SegmentoT for each title and bank
// code 748.
QStringList Retorno240(const std::vector<TTituloSicredi>& titulos,
                       const QString& header = HeaderArquivo240()) {
    return CNABTeste::Retorno240(header, HeaderLote240(), titulos, SegmentoT, QStringLiteral("748"));
}

struct SicrediRetornoTest : SicrediTest {
    // Reads the lines as a file named SICREDI.RET, the name the error messages below contain. The
    // return value is an error text, and the tests expect it empty on success.
    QString Ler(const QStringList& linhas) {
        return LerRetorno(boleto, linhas, QStringLiteral("SICREDI.RET"));
    }
    QStringList Estado() const { return EstadoRetorno(boleto); }
};

} // namespace

// Reads a 400 file with confirmation, protest, payment and a title from another wallet, then
// checks the title fields rebuilt from each record.
TEST_F(SicrediRetornoTest, Retorno400) {
    TTituloSicredi confirmado;
    confirmado.nossoNumero = QStringLiteral("252000019");
    confirmado.seuNumero = QStringLiteral("CR-1");
    confirmado.vencimento = QDate(2025, 3, 20);
    confirmado.especie = QStringLiteral("C");
    confirmado.valor = Reais("150.75");
    confirmado.despesa = Reais("1.95");
    confirmado.outrasDespesas = Reais("0.10");
    confirmado.motivos = QStringLiteral("00        ");

    TTituloSicredi protesto = confirmado;
    protesto.ocorrencia = QStringLiteral("19");
    protesto.motivoProtesto = QStringLiteral("A");
    protesto.motivos = QStringLiteral("C6C7      ");

    TTituloSicredi pago = confirmado;
    pago.ocorrencia = QStringLiteral("06");
    pago.especie = QStringLiteral(" ");
    pago.recebido = Reais("151.80");
    pago.juros = Reais("1.05");
    pago.abatimento = Reais("0.50");
    pago.desconto = Reais("0.25");
    pago.outrosCreditos = Reais("0.01");
    pago.dataCredito = QDate(2025, 3, 13);
    pago.motivos = QStringLiteral("00A8  00H5");

    TTituloSicredi outraCarteira = confirmado;
    outraCarteira.carteira = QStringLiteral("3");
    outraCarteira.nossoNumero = QStringLiteral("252000027XXXXXX");
    outraCarteira.ocorrencia = QStringLiteral("03");
    outraCarteira.motivos = QStringLiteral("A1B4      ");

    const QStringList antes = Estado();
    // The first check proves the read succeeded. The second checks that the EstadoRetorno snapshot
    // is the same before and after the read.
    ASSERT_EQ(Ler(Retorno400({confirmado, protesto, pago, outraCarteira})), QString());
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(boleto.NumeroArquivo(), 42);
    EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));

    const TListadeBoletos& lista = boleto.ListadeBoletos();
    ASSERT_EQ(lista.Count(), 4);
    const TVzTitulo& c = lista[0];
    EXPECT_EQ(c.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(c.NossoNumero(), QStringLiteral("252000019"));
    EXPECT_EQ(c.SeuNumero().trimmed(), QStringLiteral("CR-1"));
    EXPECT_EQ(c.NumeroDocumento().trimmed(), QStringLiteral("CR-1"));
    EXPECT_EQ(c.Vencimento(), QDate(2025, 3, 20));
    EXPECT_EQ(c.DataOcorrencia(), QDate(2025, 3, 11));
    // Species "C" in column 175 reads back as "NP", and a blank reads back as "OS".
    EXPECT_EQ(c.EspecieDoc(), QStringLiteral("NP"));
    EXPECT_EQ(ValoresLidos(c), TValoresRetorno(confirmado));
    EXPECT_EQ(c.OcorrenciaOriginal().Tipo(), T::toRetornoRegistroConfirmado);
    EXPECT_EQ(c.MotivoRejeicaoComando(), QStringList{QStringLiteral("00")});
    EXPECT_EQ(c.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("00-Ocorrência aceita, entrada confirmada")});

    const TVzTitulo& p = lista[1];
    EXPECT_EQ(p.OcorrenciaOriginal().Tipo(), T::toRetornoRecebimentoInstrucaoProtestar);
    // For a protest record, the reason is the letter in column 295, not the reason field "C6C7".
    EXPECT_EQ(p.MotivoRejeicaoComando(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(p.DescricaoMotivoRejeicaoComando(), QStringList{QStringLiteral("A - Aceito")});

    const TVzTitulo& l = lista[2];
    EXPECT_EQ(l.OcorrenciaOriginal().Tipo(), T::toRetornoLiquidado);
    EXPECT_EQ(l.EspecieDoc(), QStringLiteral("OS"));
    EXPECT_EQ(ValoresLidos(l), TValoresRetorno(pago));
    EXPECT_EQ(l.DataCredito(), QDate(2025, 3, 13));
    // The field "00A8  00H5" is split into two-character groups, blanks are dropped and the
    // repeated "00" is kept once, giving 00, A8, H5.
    EXPECT_EQ(l.MotivoRejeicaoComando(),
              (QStringList{QStringLiteral("00"), QStringLiteral("A8"), QStringLiteral("H5")}));
    EXPECT_EQ(l.DescricaoMotivoRejeicaoComando().at(0),
              QStringLiteral("00-Ocorrência aceita, liquidação normal"));
    EXPECT_EQ(
        l.DescricaoMotivoRejeicaoComando().at(1),
        QStringLiteral("A8-Recebimento da liquidação fora da rede Sicredi - via compensação eletrônica"));

    // Another wallet: nine digits of nosso número, no due date, one reason.
    const TVzTitulo& o = lista[3];
    EXPECT_EQ(o.Carteira(), QStringLiteral("3"));
    // Only the first nine characters of "252000027XXXXXX" are taken.
    EXPECT_EQ(o.NossoNumero(), QStringLiteral("252000027"));
    EXPECT_FALSE(o.Vencimento().isValid());
    EXPECT_EQ(o.OcorrenciaOriginal().Tipo(), T::toRetornoRegistroRecusado);
    EXPECT_EQ(o.MotivoRejeicaoComando(), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(o.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("A1-Praça pagadora não cadastrada")});
}

// A file whose beneficiary code is not the configured one is refused and leaves the state
// unchanged. After SetLeCedenteRetorno the file's data replace the beneficiary's.
TEST_F(SicrediRetornoTest, Retorno400BeneficiarioEBanco) {
    TTituloSicredi t;
    t.nossoNumero = QStringLiteral("252000019");
    boleto.Cedente().SetCodigoCedente(QStringLiteral("99999"));
    const QStringList antes = Estado();
    EXPECT_EQ(Ler(Retorno400({t})), QStringLiteral("Agencia\\Conta do arquivo inválido"));
    EXPECT_EQ(Estado(), antes);

    boleto.SetLeCedenteRetorno(true);
    EXPECT_EQ(Ler(Retorno400({t})), QString());
    const TVzCedente& c = boleto.Cedente();
    EXPECT_EQ(c.CodigoCedente(), QStringLiteral("34567"));
    // The CNPJ read from the file's digits is stored in its formatted form.
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(c.Nome().isEmpty());
    EXPECT_TRUE(c.Agencia().isEmpty());
    EXPECT_TRUE(c.ContaDigito().isEmpty());
    // After the read the bank still limits the nosso número to five digits.
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 5);

    // A reader asked for another bank's file refuses it.
    QStringList outro = Retorno400({t});
    // Only the header's bank number is changed, to 237.
    outro[0] = Header400(237);
    try {
        // Called directly, the reader throws instead of returning an error text. Its message
        // starts with the file name.
        boleto.Banco().BancoClass().LerRetorno400(outro);
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("SICREDI.RETnão é um arquivo de retorno do Sicredi"));
    }
}

// The boleto is set to c400 before reading a 240 file, and the read switches the layout to c240.
TEST_F(SicrediRetornoTest, Retorno240) {
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c400);
    TTituloSicredi recusado;
    recusado.nossoNumero = QStringLiteral("252000019");
    recusado.seuNumero = QStringLiteral("CR-1");
    recusado.ocorrencia = QStringLiteral("03");
    recusado.vencimento = QDate(2025, 3, 20);
    recusado.valor = Reais("150.75");
    recusado.despesa = Reais("1.95");
    recusado.motivos = QStringLiteral("01  A7    ");
    recusado.dataCredito = QDate(2025, 3, 14);

    TTituloSicredi pago = recusado;
    pago.nossoNumero = QStringLiteral("252000027");
    pago.ocorrencia = QStringLiteral("06");
    pago.motivos = QStringLiteral("03        ");
    pago.juros = Reais("1.05");
    pago.desconto = Reais("0.25");
    pago.abatimento = Reais("0.50");
    pago.iof = Reais("0.02");
    pago.pago = Reais("151.80");
    pago.recebido = Reais("149.85");
    pago.outrasDespesas = Reais("0.10");
    pago.outrosCreditos = Reais("0.01");
    pago.dataCredito = QDate();

    const QStringList antes = Estado();
    ASSERT_EQ(Ler(Retorno240({recusado, pago})), QString());
    EXPECT_EQ(boleto.LayoutRemessa(), TVzLayoutRemessa::c240);
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(boleto.NumeroArquivo(), 43);
    EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));
    // Taken from the lot header, not from the file header.
    EXPECT_EQ(boleto.DataCreditoLanc(), QDate(2025, 3, 13));

    const TListadeBoletos& lista = boleto.ListadeBoletos();
    ASSERT_EQ(lista.Count(), 2);
    const TVzTitulo& r = lista[0];
    // Without the whole number asked for, the check digit is left out.
    EXPECT_EQ(r.NossoNumero(), QStringLiteral("025200001"));
    EXPECT_EQ(r.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(r.NumeroDocumento(), QStringLiteral("CR-1"));
    // SeuNumero comes from the second copy of the document number, which has the "-S" suffix.
    EXPECT_EQ(r.SeuNumero(), QStringLiteral("CR-1-S"));
    EXPECT_EQ(r.Vencimento(), QDate(2025, 3, 20));
    EXPECT_EQ(ValoresLidos(r), TValoresRetorno(recusado));
    // These payer values come from the fixed fields of SegmentoT.
    EXPECT_EQ(r.Sacado().Pessoa, TVzPessoa::pJuridica);
    EXPECT_EQ(r.Sacado().CNPJCPF, QStringLiteral("11444777000161"));
    EXPECT_EQ(r.Sacado().NomeSacado, QStringLiteral("Empresa Pagadora SA"));
    EXPECT_EQ(r.OcorrenciaOriginal().Tipo(), T::toRetornoRegistroRecusado);
    // "01  A7    " gives the two non-blank groups in order.
    EXPECT_EQ(r.MotivoRejeicaoComando(), (QStringList{QStringLiteral("01"), QStringLiteral("A7")}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando(),
              (QStringList{QStringLiteral("01 - Código do banco inválido"),
                           QStringLiteral("A7 -  Título já se encontra na situação Pretendida")}));
    EXPECT_EQ(r.DataOcorrencia(), QDate(2025, 3, 11));
    EXPECT_EQ(r.DataCredito(), QDate(2025, 3, 14));

    const TVzTitulo& p = lista[1];
    EXPECT_EQ(p.OcorrenciaOriginal().Tipo(), T::toRetornoLiquidado);
    EXPECT_EQ(ValoresLidos(p), TValoresRetorno(pago));
    // A blank credit date is the occurrence's.
    EXPECT_EQ(p.DataCredito(), QDate(2025, 3, 11));
    EXPECT_EQ(p.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("03 - Liquidação no guichê de caixa em dinheiro")});

    // With the whole number asked for, the same record keeps its check digit.
    boleto.SetLerNossoNumeroCompleto(true);
    ASSERT_EQ(Ler(Retorno240({recusado})), QString());
    EXPECT_EQ(boleto.ListadeBoletos()[0].NossoNumero(), QStringLiteral("252000019"));
}

// A header agency of 0200 against the beneficiary's 0100 is refused with a message naming the
// file's agency and code.
TEST_F(SicrediRetornoTest, Retorno240BeneficiarioEBanco) {
    TTituloSicredi t;
    t.nossoNumero = QStringLiteral("252000019");
    const QStringList antes = Estado();
    EXPECT_EQ(
        Ler(Retorno240({t}, HeaderArquivo240(748, QStringLiteral("0200")))),
        QStringLiteral("Agencia: 0200 \\ Conta: 34567 do arquivo não correspondem aos dados do Cedente!"));
    EXPECT_EQ(Estado(), antes);

    boleto.SetLeCedenteRetorno(true);
    // With the beneficiary read from the file, the same mismatched header is accepted and its data
    // replace the beneficiary's.
    ASSERT_EQ(Ler(Retorno240({t}, HeaderArquivo240(748, QStringLiteral("0200")))), QString());
    const TVzCedente& c = boleto.Cedente();
    EXPECT_EQ(c.Nome(), QStringLiteral("COOPERATIVA RETORNO"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("0200"));
    EXPECT_EQ(c.AgenciaDigito(), QStringLiteral("1"));
    // Columns 59 to 71 held "0000000054321". They read back as account "05432" and account digit
    // "1".
    EXPECT_EQ(c.Conta(), QStringLiteral("05432"));
    EXPECT_EQ(c.ContaDigito(), QStringLiteral("1"));
    EXPECT_EQ(c.CodigoCedente(), QStringLiteral("34567"));

    try {
        // Bank 41 in the header makes the 240 reader throw, and its message names the file in
        // quotes.
        boleto.Banco().BancoClass().LerRetorno240(Retorno240({t}, HeaderArquivo240(41)));
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("\"SICREDI.RET\" não é um arquivo de retorno do(a) SICREDI"));
    }
}
