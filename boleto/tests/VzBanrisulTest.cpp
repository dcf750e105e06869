/*
 * Exercises the Banrisul bank module of the boleto component: check digits and printed fields,
 * barcode and typed line, CNAB 400 and 240 remittance files, the occurrence and reason tables, and
 * the reading of 400 and 240 return files. A fixture pins the clock and one beneficiary, so every
 * generated date and header is reproducible, and Titulo appends titles to the boleto's own list,
 * which Remessa turns into lines checked by 1-based column ranges through Campo. The return tests
 * build lines field by field with TRegistroCNAB and read them with LerRetorno. They then compare
 * the titles read and check that the state captured by EstadoRetorno beforehand is unchanged
 * afterwards.
 */
#include "boleto/bancos/VzBanrisul.h"
#include "CNABTeste.h"
#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "boleto/testsupport/RetornoCNABTeste.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

using namespace CNABTeste;
using T = TVzTipoOcorrencia;

// A Banrisul run of agency 1102, beneficiary code 900015046 (seven digits and their two check digits);
// the clock at 05/03/2025 09:30:15.
struct BanrisulTest : ::testing::Test {
    // Owns the bank, the beneficiary and the title list; gtest builds a new fixture for each test,
    // so titles never carry over from one test to another.
    TVzBoleto boleto;

    BanrisulTest() {
        // Every clock-derived field comes from here: 050325 in the 400 header, and 05032025 with
        // 093015 in the 240 file header.
        boleto.SetRelogio([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 30, 15)); });
        // Selecting the collection type chooses the bank class, so it has to happen before
        // Banrisul() and the bank constants are used.
        boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBanrisul);
        TVzCedente& c = boleto.Cedente();
        c.SetNome(QStringLiteral("Comércio Gaúcho Ltda"));
        c.SetCodigoCedente(QStringLiteral("900015046"));
        c.SetAgencia(QStringLiteral("1102"));
        c.SetConta(QStringLiteral("123456"));
        c.SetContaDigito(QStringLiteral("7"));
        // The agreement is the agency 1102 followed by the beneficiary code; the 400 header and
        // every 400 detail carry exactly these 13 characters.
        c.SetConvenio(QStringLiteral("1102900015046"));
        c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }

    // dynamic_cast on a reference throws std::bad_cast if the bank class is not TVzBanrisul; the
    // cast exposes CalculaDigitosChaveASBACE, which the generic bank does not offer.
    TVzBanrisul& Banrisul() { return dynamic_cast<TVzBanrisul&>(boleto.Banco().BancoClass()); }

    // Appends a title to the boleto's list and returns a reference to it; the document number is
    // "NF-" plus the raw nosso número, and every title shares one payer with a CPF, so the 400
    // payer type reads 01 unless a test changes Pessoa.
    TVzTitulo& Titulo(const QString& nossoNumero, const char* valor, const QDate& vencimento) {
        TVzTitulo& t = boleto.CriarTituloNaLista();
        t.SetNossoNumero(nossoNumero);
        t.SetNumeroDocumento(QStringLiteral("NF-") + nossoNumero);
        t.SetDataDocumento(QDate(2025, 3, 5));
        t.SetVencimento(vencimento);
        t.SetValorDocumento(Reais(valor));
        TVzSacado& s = t.Sacado();
        s.NomeSacado = QStringLiteral("Maria Souza");
        s.CNPJCPF = QStringLiteral("529.982.247-25");
        s.Logradouro = QStringLiteral("Rua Sete");
        s.Numero = QStringLiteral("10");
        s.Complemento = QStringLiteral("ap 2");
        s.Bairro = QStringLiteral("Centro");
        s.Cidade = QStringLiteral("Porto Alegre");
        s.UF = QStringLiteral("RS");
        s.CEP = QStringLiteral("90010-150");
        return t;
    }
};

} // namespace

// Each key is eight digits and yields a two-digit pair; "00000001" gives 83, which reappears in
// the printed nosso número, and "00000016" gives 78, which reappears in both remittance layouts.
TEST_F(BanrisulTest, DigitosDaChaveASBACE) {
    // 00000016: the first digit 6 leaves remainder 1 and is raised to 7.
    const struct {
        const char* chave;
        const char* digitos;
    } casos[] = {{"00000001", "83"}, {"00000002", "64"}, {"00000123", "00"}, {"00000016", "78"}};
    for (const auto& c : casos)
        EXPECT_EQ(Banrisul().CalculaDigitosChaveASBACE(QString::fromLatin1(c.chave)),
                  QLatin1String(c.digitos))
            << c.chave;
}

TEST_F(BanrisulTest, ConstantesECamposImpressos) {
    TVzBanco& b = boleto.Banco();
    EXPECT_EQ(b.Numero(), 41);
    EXPECT_EQ(b.Digito(), 8);
    EXPECT_EQ(b.LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Banrisul"));
    EXPECT_EQ(b.OrientacoesBanco(), QStringList{QStringLiteral("SAC       BANRISUL - 0800 646 1515\r\n"
                                                               "OUVIDORIA BANRISUL - 0800 644 2200")});
    // The account was set as "123456" and comes back zero-padded to twelve digits.
    EXPECT_EQ(boleto.Cedente().Conta(), QStringLiteral("000000123456"));
    TVzTitulo& t = Titulo(QStringLiteral("1"), "10", QDate(2025, 3, 20));
    // A one-digit nosso número is padded to the bank's eight digits, while nine digits are
    // rejected with EVeloraErro.
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00000001"));
    EXPECT_THROW(t.SetNossoNumero(QStringLiteral("123456789")), EVeloraErro);
    // Mora code 2 is refused for this bank at the moment it is set.
    EXPECT_THROW(t.SetCodigoMora(QStringLiteral("2")), EVeloraErro);
    // The printed field is the eight digits, a dot, and the ASBACE pair, which is 83 for key
    // 00000001.
    EXPECT_EQ(b.MontarCampoNossoNumero(t), QStringLiteral("00000001.83"));
    EXPECT_EQ(b.MontarCampoCodigoCedente(t), QStringLiteral("1102/900015.0.46"));
    // Setting the agency digit changes only the agency part of the printed code, giving 1102-3.
    boleto.Cedente().SetAgenciaDigito(QStringLiteral("3"));
    EXPECT_EQ(b.MontarCampoCodigoCedente(t), QStringLiteral("1102-3/900015.0.46"));
}

// Computed by the bank's rules:
//   free field 2 1 1102 9000150 00000001 40 (the beneficiary issues) + ASBACE digits 88
//   20/03/2025 is factor 1026; the 43 digits weigh to digit 1
//   the bank issues: free field 1 1 1102 9000150 00000016 40 + 86; 30/04/2025 (1067), 1234.56 -> digit 9
TEST_F(BanrisulTest, CodigoDeBarrasELinhaDigitavel) {
    // Each case fixes who issues the title, which picks the first digit of the free field (2 or
    // 1). The 44-digit barcode is 041, currency 9, the general digit, the four-digit factor, the
    // value in ten digits (0000015075 is 150.75) and the 25-digit free field.
    const struct {
        TVzResponEmissao emissao;
        const char* nosso;
        const char* valor;
        QDate vencimento;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {TVzResponEmissao::tbCliEmite, "1", "150.75", QDate(2025, 3, 20),
         "04191102600000150752111029000150000000014088",
         "04192.11107 29000.150002 00000.140889 1 10260000015075"},
        {TVzResponEmissao::tbBancoEmite, "16", "1234.56", QDate(2025, 4, 30),
         "04199106700001234561111029000150000000164086",
         "04191.11109 29000.150002 00001.640861 9 10670000123456"},
    };
    for (const auto& c : casos) {
        // The issuing setting stays on the beneficiary between iterations, so each case has to set
        // its own; titles pile up in the list, but each barcode is built from its own title only.
        boleto.Cedente().SetResponEmissao(c.emissao);
        TVzTitulo& t = Titulo(QString::fromLatin1(c.nosso), c.valor, c.vencimento);
        const QString codigo = boleto.Banco().MontarCodigoBarras(t);
        EXPECT_EQ(codigo, QLatin1String(c.codigo)) << c.nosso;
        // The typed line regroups the barcode. For the first case, 0419 and free digits 21110
        // become 04192.1110 plus a check digit 7, the next two blocks carry free digits 6-15 and
        // 16-25 with their own check digits, then come the general digit 1 and factor with value
        // 10260000015075.
        EXPECT_EQ(boleto.Banco().MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha)) << c.nosso;
    }
}

// Three titles yield a header, three details and a trailer, each 400 bytes long; the sequence
// number in columns 395-400 counts from 000001 in file order.
TEST_F(BanrisulTest, Remessa400) {
    TVzTitulo& a = Titulo(QStringLiteral("1"), "100", QDate(2025, 3, 20));
    a.SetSeuNumero(QStringLiteral("CR-1"));
    a.Mensagem() << QStringLiteral("Não receber após 30 dias");
    TVzTitulo& b = Titulo(QStringLiteral("16"), "50.50", QDate(2025, 3, 20));
    b.SetDataProtesto(QDate(2025, 3, 30));
    b.SetValorMoraJuros(Reais("0.10"));
    b.SetDataMoraJuros(QDate(2025, 3, 22));
    b.SetValorDesconto(Reais("1"));
    b.SetDataDesconto(QDate(2025, 3, 15));
    b.Sacado().Pessoa = TVzPessoa::pJuridica;
    // The third title combines a fine, a linked characteristic and an occurrence type other than
    // registration, so its detail shows those encodings.
    TVzTitulo& c = Titulo(QStringLiteral("123"), "0.25", QDate(2025, 3, 20));
    c.SetPercentualMulta(2);
    c.SetCaracTitulo(TVzCaracTitulo::tcVinculada);
    // This type is written back as code 16, the same code that CodOcorrenciaToTipoRemessa maps to
    // it in TabelasDeOcorrenciasEMotivos.
    c.OcorrenciaOriginal().SetTipo(T::toRemessaAlterarNumeroDiasProtesto);

    // Remessa returns the file's lines as byte arrays, so Campo compares raw bytes, and W is used
    // wherever accented text has to be encoded for that comparison.
    const QList<QByteArray> l = Remessa(boleto);
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Campo(l[i], 395, 400), QByteArray::number(i + 1).rightJustified(6, '0')) << i;
    }
    // "01REMESSA" fills columns 1-9, blanks fill 10-26, the agreement fills 27-39, and blanks fill
    // 40-46.
    EXPECT_EQ(Campo(l[0], 1, 46), "01REMESSA" + QByteArray(17, ' ') + "1102900015046" + QByteArray(7, ' '));
    // The beneficiary name is upper-cased with its accents kept, and the date 050325 comes from
    // the fixture's clock.
    EXPECT_EQ(Campo(l[0], 47, 100), W("COMÉRCIO GAÚCHO LTDA          041BANRISUL       050325"));

    const QByteArray& d = l[1];
    EXPECT_EQ(Campo(d, 1, 37), "1" + QByteArray(16, ' ') + "1102900015046" + QByteArray(7, ' '));
    // The seu número is padded to 25 characters, followed by the eight-digit nosso número and its
    // ASBACE pair, 83.
    EXPECT_EQ(Campo(d, 38, 72), "CR-1" + QByteArray(21, ' ') + "00000001" + "83");
    // Only the first message line is written, upper-cased and padded to 32 characters.
    EXPECT_EQ(Campo(d, 73, 104), W("NÃO RECEBER APÓS 30 DIAS        "));
    // The block holds the document number NF-1, the due date 200325, the value 0000000010000
    // (100.00 with two implied decimals), and the document date 050325.
    EXPECT_EQ(Campo(d, 105, 161), "   101NF-1      2003250000000010000041     08N05032523  0");
    EXPECT_EQ(Campo(d, 162, 218), QByteArray(57, ' '));
    // Payer type 01 goes with the CPF, whose digits are left-padded to 14, and the name is
    // upper-cased.
    EXPECT_EQ(Campo(d, 219, 274), "01" + QByteArray("00052998224725") + "MARIA SOUZA" + QByteArray(29, ' '));
    // Street, number and complement are joined with spaces, upper-cased and padded to 20.
    EXPECT_EQ(Campo(d, 275, 294), "RUA SETE 10 AP 2    ");
    // No protest date: instruction 23 and no protest days.
    EXPECT_EQ(Campo(d, 322, 371),
              "   00" + QByteArray("90010150") + "PORTO ALEGRE   RS" + QByteArray(20, ' '));

    // The second title's detail. The block checked below holds the mora 0.10 as 0000000000010, the
    // discount deadline 150325, and the discount 1.00 as 0000000000100.
    const QByteArray& e = l[2];
    // Nosso número 16 is padded to 00000016 and followed by its ASBACE pair 78.
    EXPECT_EQ(Campo(e, 63, 72), "0000001678");
    // Protest ten days after the due date with no instruction of its own: 09 and 10 days.
    EXPECT_EQ(Campo(e, 157, 218),
              "09  0000000000010150325" + QByteArray("0000000000100") + QByteArray(26, ' '));
    // The payer type is 02 because this title's payer was switched to a legal person.
    EXPECT_EQ(Campo(e, 219, 220), "02");
    EXPECT_EQ(Campo(e, 322, 326), "   02");
    // Ten protest days, counted from the 20/03 due date to the 30/03 protest date.
    EXPECT_EQ(Campo(e, 370, 371), "10");

    const QByteArray& f = l[3];
    EXPECT_EQ(Campo(f, 108, 110), "C16");
    // A fine of 2 percent with one implied decimal, and the fine instruction.
    EXPECT_EQ(Campo(f, 157, 161), "23180");
    EXPECT_EQ(Campo(f, 322, 324), "020");

    // The trailer total is 100.00 + 50.50 + 0.25 = 150.75, written in 13 digits with two implied
    // decimals.
    EXPECT_EQ(Campo(l[4], 1, 40), "9" + QByteArray(26, ' ') + "0000000015075");
}

// Each remittance totals its own titles, also while another component writes Banrisul files.
TEST_F(BanrisulTest, TotalDa400EDeCadaArquivo) {
    // A second, independent boleto with a 999.00 title; its records are generated interleaved with
    // the fixture's records to show that the totals are not shared.
    TVzBoleto outro;
    outro.Banco().SetTipoCobranca(TVzTipoCobranca::cobBanrisul);
    outro.Cedente().SetCodigoCedente(QStringLiteral("900015046"));
    outro.Cedente().SetAgencia(QStringLiteral("1102"));
    TVzTitulo& estranho = outro.CriarTituloNaLista();
    estranho.SetValorDocumento(Reais("999"));

    TVzTitulo& a = Titulo(QStringLiteral("1"), "100", QDate(2025, 3, 20));
    TVzTitulo& b = Titulo(QStringLiteral("2"), "50.50", QDate(2025, 3, 20));
    TRemessaCNAB linhas, linhasOutro;
    TVzBanco& banco = boleto.Banco();
    banco.GerarRegistroHeader400(1, linhas);
    banco.GerarRegistroTransacao400(a, linhas);
    outro.Banco().GerarRegistroHeader400(1, linhasOutro);
    outro.Banco().GerarRegistroTransacao400(estranho, linhasOutro);
    banco.GerarRegistroTransacao400(b, linhas);
    outro.Banco().GerarRegistroTrailler400(linhasOutro);
    banco.GerarRegistroTrailler400(linhas);
    // mid counts from zero, so this is columns 28-40, the same total field that Remessa400 checks.
    // The fixture's file sums 100.00 + 50.50 = 150.50, and the 999.00 title never enters it.
    EXPECT_EQ(linhas.last().mid(27, 13), QStringLiteral("0000000015050"));
    EXPECT_EQ(linhasOutro.last().mid(27, 13), QStringLiteral("0000000099900"));
}

TEST_F(BanrisulTest, Remessa240) {
    // The layout has to be switched before Remessa; the extra argument 5 is the file number, which
    // shows up as 000005 in the file header and 00000005 in the lot header.
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    TVzTitulo& a = Titulo(QStringLiteral("1"), "150.75", QDate(2025, 3, 20));
    a.SetPercentualMulta(2);
    a.SetDataMulta(QDate(2025, 3, 21));
    a.SetDataProtesto(QDate(2025, 3, 25));
    a.SetValorMoraJuros(Reais("0.05"));
    a.SetDataMoraJuros(QDate(2025, 3, 21));
    a.SetValorDesconto(Reais("3"));
    TVzTitulo& b = Titulo(QStringLiteral("16"), "10", QDate(2025, 3, 20));
    b.SetDataBaixa(QDate(2025, 4, 19));
    b.SetCaracTitulo(TVzCaracTitulo::tcDescontada);
    b.OcorrenciaOriginal().SetTipo(T::toRemessaCancelarInstrucaoProtesto);

    const QList<QByteArray> l = Remessa(boleto, 5);
    // Nine lines: file header, lot header, P Q R for the first title, P Q for the second, lot
    // trailer and file trailer.
    ASSERT_EQ(l.size(), 9);
    for (const QByteArray& linha : l)
        EXPECT_EQ(linha.size(), 240);
    // The bank 041 is followed by CNPJ type 2 and its digits, the agreement, agency 01102, account
    // 000000123456 and account digit 7.
    EXPECT_EQ(Campo(l[0], 1, 72), "04100000" + QByteArray(9, ' ') + "211222333000181" + "1102900015046" +
                                      QByteArray(7, ' ') + "01102 000000123456" + "7 ");
    EXPECT_EQ(Campo(l[0], 103, 111), "BANRISUL ");
    // A 1, then the clock's date 05032025 and time 093015, then the file number 000005.
    EXPECT_EQ(Campo(l[0], 143, 171), "10503202509301500000504000000");
    EXPECT_EQ(Campo(l[1], 1, 73), "04100011R0100020 2" + QByteArray("011222333000181") + "1102900015046" +
                                      QByteArray(7, ' ') + "01102 000000123456" + "7 ");
    EXPECT_EQ(Campo(l[1], 74, 103), W("          Comércio Gaúcho Ltda"));
    EXPECT_EQ(Campo(l[1], 184, 207), "00000005" + QByteArray("05032025") + "00000000");

    // Segments numbered in file order across the titles; R only for the title with a fine.
    const char* letras = "PQRPQ";
    // Column 13 carries the running sequence from 1 to 5 within the lot, and column 14 carries the
    // segment letter.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Campo(l[2 + i], 1, 15), "04100013" + QByteArray("0000") + char('1' + i) + letras[i] + " ")
            << i;
    const QByteArray& p = l[2];
    // Occurrence 01 is followed by the account block, then nosso número 00000001 with its pair 83
    // as ten digits, and carteira 1 in column 58.
    EXPECT_EQ(Campo(p, 16, 62), "01" + QByteArray("01102 000000123456") + "7 " + "0000000183" +
                                    QByteArray(10, ' ') + "1" + "10" + "2" + "0");
    // Juros use date 21032025 and a daily amount of 0.05; the discount is 3.00 with zeros where
    // its date would go, because none was set.
    EXPECT_EQ(Campo(p, 101, 165), "00000002N050320251" + QByteArray("21032025") + "000000000000005" + "3" +
                                      "00000000" + "000000000000300");
    // The 05 after the 1 matches the five days from the 20/03 due date to the 25/03 protest date.
    EXPECT_EQ(Campo(p, 221, 240), "105 " + QByteArray("   09") + QByteArray(10, '0') + " ");
    EXPECT_EQ(Campo(l[3], 18, 33), "1000052998224725");
    // Unlike the 400 layout, the 240 layout keeps the city's case, and the postal code loses its
    // hyphen.
    EXPECT_EQ(Campo(l[3], 129, 153), "90010150Porto Alegre   RS");
    // 2 percent of 150.75 as an amount, code 1.
    EXPECT_EQ(Campo(l[4], 66, 89), "1" + QByteArray("21032025") + "000000000000302");
    const QByteArray& p2 = l[5];
    // Occurrence 19 comes from the cancel-protest instruction type set on this title.
    EXPECT_EQ(Campo(p2, 16, 17), "19");
    EXPECT_EQ(Campo(p2, 38, 47), "0000001678");
    // Column 58 holds 4 here against 1 for the first title; this title's characteristic is
    // tcDescontada.
    EXPECT_EQ(Campo(p2, 58, 58), "4");
    // No juros or discount were set, so these columns are all zeros.
    EXPECT_EQ(Campo(p2, 118, 142), QByteArray(24, '0') + "0");
    // The 030 matches the 30 days from the 20/03 due date to the 19/04 write-off date.
    EXPECT_EQ(Campo(p2, 221, 227), "0001030");

    // The lot trailer counts 7 records (header, five segments, trailer) and 2 titles, and sums
    // 150.75 + 10.00 = 160.75.
    EXPECT_EQ(Campo(l[7], 1, 46),
              "04100015" + QByteArray(9, ' ') + "000007" + "000002" + "00000000000016075");
    // The file trailer counts one lot and all nine records.
    EXPECT_EQ(Campo(l[8], 1, 35), "04199999" + QByteArray(9, ' ') + "000001" + "000009" + "000000");

    // A second file starts its numbering and counts again.
    const QList<QByteArray> segunda = Remessa(boleto, 6);
    EXPECT_EQ(Campo(segunda[2], 9, 13), "00001");
    EXPECT_EQ(Campo(segunda[7], 18, 29), "000007000002");
}

TEST_F(BanrisulTest, CodigoDeBaixaInvalidoInterrompeARemessa240) {
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    // Instruction 2 set to "5" is not an accepted write-off code, so generation has to throw.
    Titulo(QStringLiteral("1"), "10", QDate(2025, 3, 20)).SetInstrucao2(QStringLiteral("5"));
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    try {
        boleto.GerarRemessaStream(1, destino);
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    }
    // Nothing reaches the device when generation throws, so no partial file is left behind.
    EXPECT_TRUE(destino.data().isEmpty());
}

TEST_F(BanrisulTest, TabelasDeOcorrenciasEMotivos) {
    const TVzBanco& b = boleto.Banco();
    // Remittance codes read back as types: 16 becomes the change of protest days and 31 becomes
    // registration.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(16), T::toRemessaAlterarNumeroDiasProtesto);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(31), T::toRemessaRegistrar);

    const struct {
        TVzLayoutRemessa layout;
        int codigo;
        T tipo;
        const char* codigoDeVolta;
        const char* descricao;
    } ocorrencias[] = {
        {TVzLayoutRemessa::c240, 999, T::toRetornoEmTransito, "999",
         "AB – Cobrança a Creditar (em trânsito)*"},
        {TVzLayoutRemessa::c400, 999, T::toRetornoEmTransito, "999", "Outras ocorrências"},
        {TVzLayoutRemessa::c240, 7, T::toRetornoLiquidadoParcialmente, "07", ""},
        {TVzLayoutRemessa::c400, 7, T::toRetornoLiquidadoParcialmente, "07", "07-Liquidação Parcial"},
        {TVzLayoutRemessa::c240, 4, T::toRetornoTransferenciaCarteira, "04",
         "04–Reembolso e Transf. ou Transf. de Carteira"},
        {TVzLayoutRemessa::c400, 4, T::toRetornoBaixaLiquidadoEdital, "04",
         "04-Baixa de Título Liquidado por Edital"},
        {TVzLayoutRemessa::c240, 3, T::toRetornoRegistroRecusado, "03", "03–Entrada Rejeitada"},
        {TVzLayoutRemessa::c400, 2, T::toRetornoRegistroConfirmado, "02", "02–Confirmação de entrada"},
        {TVzLayoutRemessa::c400, 77, T::toRetornoOutrasOcorrencias, "02", "02–Confirmação de entrada"},
    };
    // The layout is switched per row because the return tables depend on it. Code 4 maps to
    // different types in 240 and 400, code 999 keeps code "999" in both layouts but has different
    // descriptions, and code 7 has an empty description in 240.
    for (const auto& o : ocorrencias) {
        boleto.SetLayoutRemessa(o.layout);
        EXPECT_EQ(b.CodOcorrenciaToTipo(o.codigo), o.tipo) << o.codigo;
        EXPECT_EQ(b.TipoOCorrenciaToCod(o.tipo), QLatin1String(o.codigoDeVolta)) << o.codigo;
        EXPECT_EQ(b.TipoOcorrenciaToDescricao(o.tipo), QString::fromUtf8(o.descricao)) << o.codigo;
    }

    // Some reason codes carry only text. Others fall back to their own code plus " - Outros
    // Motivos", and "A4" on a refusal falls back to "00 - Outros Motivos".
    const TVzBancoClass& banco = b.BancoClass();
    const struct {
        T tipo;
        const char* motivo;
        const char* texto;
    } motivos[] = {
        {T::toRetornoBaixado, "AA", "Baixa por pagamento"},
        {T::toRetornoBaixado, "00", "00 - Outros Motivos"},
        {T::toRetornoBaixado, "13", "13 - Outros Motivos"},
        {T::toRetornoBaixado, "09", "Comandado Banco"},
        {T::toRetornoRegistroConfirmado, "A4", "Sacado DDA"},
        {T::toRetornoRegistroRecusado, "09", "09-Nosso Número duplicado"},
        {T::toRetornoRegistroRecusado, "A4", "00 - Outros Motivos"},
        {T::toRetornoInstrucaoRejeitada, "86", "86-Seu número inválido (para retorno de alteração)"},
        {T::toRetornoDebitoTarifas, "AA", "Tarifa de formulário Pré-Impresso"},
        {T::toRetornoLiquidado, "04", "Compensação Eletrônica"},
        {T::toRetornoTituloEmSer, "97", "Título em cartório"},
        {T::toRetornoTituloEmSer, "71", "71 - Outros Motivos"},
        {T::toRetornoVencimentoAlterado, "05", "05 - Outros Motivos"},
    };
    for (const auto& m : motivos)
        EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(m.tipo, QString::fromLatin1(m.motivo)),
                  QString::fromUtf8(m.texto))
            << m.motivo;
}

namespace {

const QString Fixture = QStringLiteral("campo do retorno");

// Banrisul's return records, written field by field at the positions of its layouts.
// The nosso número with its eight digits and two check digits.
using TTituloBanrisul = TTituloRetornoTeste;

// The defaults match the fixture's agreement and bank 41; tests pass another agency and account,
// or bank 748, to get a rejection. Columns 386-394 carry 44, read back as NumeroArquivo, and
// 120325 in 95-100 is read back as DataArquivo.
QString Header400(const QString& agenciaConta = QStringLiteral("1102900015046"), int banco = 41) {
    TRegistroCNAB r(400);
    r.Texto(1, 26, QStringLiteral("02RETORNO01COBRANCA"))
        .Texto(27, 39, agenciaConta)
        .Brancos(40, 46)
        .Texto(47, 76, QStringLiteral("COMERCIO RETORNO"))
        .Numero(77, 79, banco, Fixture)
        .Texto(80, 94, QStringLiteral("BANRISUL"))
        .Texto(95, 100, QStringLiteral("120325"))
        .Brancos(101, 385)
        .Numero(386, 394, 44, Fixture)
        .Numero(395, 400, 1, Fixture);
    return r.Linha();
}

// The seu número is written both at 38-62 and at 117-126, and the reader returns them as SeuNumero
// and NumeroDocumento. Every money field is 13 wide with two implied decimals.
QString Detalhe400(const TTituloBanrisul& t, int sequencia) {
    TRegistroCNAB r(400);
    r.Texto(1, 1, QStringLiteral("1"))
        .Brancos(2, 37)
        .Texto(38, 62, t.seuNumero)
        .Texto(63, 72, t.nossoNumero)
        .Brancos(73, 108)
        .Texto(109, 110, t.ocorrencia)
        .Data(111, 116, t.dataOcorrencia)
        .Texto(117, 126, t.seuNumero)
        .Brancos(127, 146)
        .Data(147, 152, t.vencimento)
        .Valor(153, 165, t.valor, Fixture)
        .Brancos(166, 175)
        .Valor(176, 188, t.despesa, Fixture)
        .Valor(189, 201, t.outrasDespesas, Fixture)
        .Zeros(202, 227)
        .Valor(228, 240, t.abatimento, Fixture)
        .Valor(241, 253, t.desconto, Fixture)
        .Valor(254, 266, t.recebido, Fixture)
        .Valor(267, 279, t.juros, Fixture)
        .Valor(280, 292, t.outrosCreditos, Fixture)
        .Brancos(293, 295)
        .Data(296, 301, t.dataCredito)
        .Brancos(302, 382)
        .Texto(383, 392, t.motivos)
        .Brancos(393, 394)
        .Numero(395, 400, sequencia, Fixture);
    return r.Linha();
}

QStringList Retorno400(const std::vector<TTituloBanrisul>& titulos, const QString& header = Header400()) {
    QStringList linhas{header};
    for (const TTituloBanrisul& t : titulos)
        linhas.append(Detalhe400(t, int(linhas.size()) + 1));
    linhas.append(QStringLiteral("9") + QString(393, QLatin1Char(' ')) +
                  QString::number(linhas.size() + 1).rightJustified(6, QLatin1Char('0')));
    return linhas;
}

// Columns 158-163 carry 45, read back as NumeroArquivo, and the text at 143-157 contains 12032025,
// read back as DataArquivo.
QString HeaderArquivo240(int banco = 41) {
    TRegistroCNAB r(240);
    r.Numero(1, 3, banco, Fixture)
        .Texto(4, 17, QStringLiteral("00000"))
        .Texto(18, 32, QStringLiteral("211222333000181"))
        .Brancos(33, 72)
        .Texto(73, 102, QStringLiteral("COMERCIO RETORNO"))
        .Texto(103, 132, QStringLiteral("BANRISUL"))
        .Brancos(133, 142)
        .Texto(143, 157, QStringLiteral("212032025101500"))
        .Numero(158, 163, 45, Fixture)
        .Texto(164, 171, QStringLiteral("04000000"))
        .Brancos(172, 240);
    return r.Linha();
}

// The agency is a parameter so tests can send one that differs from the fixture's; the agency
// digit 4 and the agreement 7777900015046 are what the reader stores when LeCedenteRetorno is on.
// 13032025 at 200-207 is read back as DataCreditoLanc.
QString HeaderLote240(const QString& agencia = QStringLiteral("01102")) {
    TRegistroCNAB r(240);
    r.Texto(1, 18, QStringLiteral("04100011T0100020 2"))
        .Texto(19, 33, QStringLiteral("011222333000181"))
        .Texto(34, 46, QStringLiteral("7777900015046"))
        .Brancos(47, 53)
        .Texto(54, 58, agencia)
        .Texto(59, 59, QStringLiteral("4"))
        .Texto(60, 71, QStringLiteral("000000123456"))
        .Texto(72, 72, QStringLiteral("7"))
        .Brancos(73, 199)
        .Texto(200, 207, QStringLiteral("13032025"))
        .Brancos(208, 240);
    return r.Linha();
}

// Builds one title's T segment at the given sequence. The nosso número goes in as ten characters
// and is read back as eight, and the payer block 1000052998224725 is read as a natural person with
// CPF 52998224725.
QString SegmentoT(const TTituloBanrisul& t, int sequencia) {
    TRegistroCNAB r(240);
    r.Texto(1, 8, QStringLiteral("04100013"))
        .Numero(9, 13, sequencia, Fixture)
        .Texto(14, 15, QStringLiteral("T "))
        .Texto(16, 17, t.ocorrencia)
        .Texto(18, 37, QStringLiteral("01102 000000123456 7"))
        .Texto(38, 47, t.nossoNumero)
        .Brancos(48, 57)
        .Texto(58, 58, QStringLiteral("1"))
        .Texto(59, 73, t.seuNumero)
        .Data(74, 81, t.vencimento)
        .Valor(82, 96, t.valor, Fixture)
        .Brancos(97, 132)
        .Texto(133, 148, QStringLiteral("1000052998224725"))
        .Texto(149, 188, QStringLiteral("Maria Souza"))
        .Brancos(189, 198)
        .Valor(199, 213, t.despesa, Fixture)
        .Texto(214, 223, t.motivos)
        .Brancos(224, 240);
    return r.Linha();
}

QStringList Retorno240(const std::vector<TTituloBanrisul>& titulos, const QString& lote = HeaderLote240()) {
    // Hands the titles to the shared helper together with the file and lot headers, the T-segment
    // builder and the bank code 041.
    return CNABTeste::Retorno240(HeaderArquivo240(), lote, titulos, SegmentoT, QStringLiteral("041"));
}

struct BanrisulRetornoTest : BanrisulTest {
    QString Ler(const QStringList& linhas) {
        // Returns the reader's error text, empty on success; the file name given here shows up in
        // the error messages.
        return LerRetorno(boleto, linhas, QStringLiteral("BANRISUL.RET"));
    }
    QStringList Estado() const { return EstadoRetorno(boleto); }
};

} // namespace

TEST_F(BanrisulRetornoTest, Retorno400) {
    TTituloBanrisul confirmado;
    confirmado.nossoNumero = QStringLiteral("0000000183");
    confirmado.seuNumero = QStringLiteral("NF-1");
    confirmado.vencimento = QDate(2025, 3, 20);
    confirmado.valor = Reais("150.75");
    confirmado.despesa = Reais("1.95");
    // Reasons are given as two-character codes in a ten-character field.
    confirmado.motivos = QStringLiteral("09        ");

    TTituloBanrisul recusado = confirmado;
    recusado.nossoNumero = QStringLiteral("0000001678");
    recusado.ocorrencia = QStringLiteral("03");
    // "0963  AA  " splits into 09, 63 and AA with the blank pairs skipped; AA has no refusal text
    // of its own, so it falls back to "00 - Outros Motivos".
    recusado.motivos = QStringLiteral("0963  AA  ");

    TTituloBanrisul pago = confirmado;
    pago.ocorrencia = QStringLiteral("06");
    // An invalid due date is written for the paid title, and the title read back has no valid due
    // date.
    pago.vencimento = QDate();
    pago.outrasDespesas = Reais("0.10");
    pago.abatimento = Reais("0.50");
    pago.desconto = Reais("0.25");
    pago.recebido = Reais("151.80");
    pago.juros = Reais("1.05");
    pago.outrosCreditos = Reais("0.01");
    pago.dataCredito = QDate(2025, 3, 13);

    const QStringList antes = Estado();
    ASSERT_EQ(Ler(Retorno400({confirmado, recusado, pago})), QString());
    // Reading must leave the state captured by EstadoRetorno unchanged, so the fixture's
    // beneficiary and settings survive a successful read.
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(boleto.NumeroArquivo(), 44);
    EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));

    const TListadeBoletos& lista = boleto.ListadeBoletos();
    ASSERT_EQ(lista.Count(), 3);
    const TVzTitulo& c = lista[0];
    EXPECT_EQ(c.NossoNumero(), QStringLiteral("0000000183"));
    EXPECT_EQ(c.SeuNumero().trimmed(), QStringLiteral("NF-1"));
    EXPECT_EQ(c.NumeroDocumento().trimmed(), QStringLiteral("NF-1"));
    EXPECT_EQ(c.Vencimento(), QDate(2025, 3, 20));
    EXPECT_EQ(c.DataOcorrencia(), QDate(2025, 3, 11));
    EXPECT_EQ(c.OcorrenciaOriginal().Tipo(), T::toRetornoRegistroConfirmado);
    EXPECT_EQ(c.OcorrenciaOriginal().Descricao(), QStringLiteral("02–Confirmação de entrada"));
    EXPECT_EQ(ValoresLidos(c), TValoresRetorno(confirmado));
    // Reasons are read for refusals and changes only.
    EXPECT_TRUE(c.MotivoRejeicaoComando().isEmpty());

    const TVzTitulo& r = lista[1];
    EXPECT_EQ(r.OcorrenciaOriginal().Tipo(), T::toRetornoRegistroRecusado);
    EXPECT_EQ(r.MotivoRejeicaoComando(),
              (QStringList{QStringLiteral("09"), QStringLiteral("63"), QStringLiteral("AA")}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando(),
              (QStringList{QStringLiteral("09-Nosso Número duplicado"),
                           QStringLiteral("63-Entrada de título já cadastrado"),
                           QStringLiteral("00 - Outros Motivos")}));

    const TVzTitulo& p = lista[2];
    EXPECT_EQ(p.OcorrenciaOriginal().Tipo(), T::toRetornoLiquidado);
    EXPECT_FALSE(p.Vencimento().isValid());
    EXPECT_EQ(ValoresLidos(p), TValoresRetorno(pago));
    EXPECT_EQ(p.DataCredito(), QDate(2025, 3, 13));
}

TEST_F(BanrisulRetornoTest, Retorno400BeneficiarioEBanco) {
    TTituloBanrisul t;
    t.nossoNumero = QStringLiteral("0000000183");
    const QStringList antes = Estado();
    // Agency 1103 does not match the beneficiary's 1102, so the read is refused with this text and
    // no state changes.
    EXPECT_EQ(Ler(Retorno400({t}, Header400(QStringLiteral("1103900015046")))),
              QStringLiteral("Agência\\Conta do arquivo inválido"));
    EXPECT_EQ(Estado(), antes);

    // Agency and account of twelve digits in all: the agency has three and the account starts a column
    // earlier.
    boleto.SetLeCedenteRetorno(true);
    ASSERT_EQ(Ler(Retorno400({t}, Header400(QStringLiteral("110900015046 ")))), QString());
    const TVzCedente& c = boleto.Cedente();
    EXPECT_EQ(c.Nome(), QStringLiteral("COMERCIO RETORNO"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("0110"));
    EXPECT_EQ(c.Conta(), QStringLiteral("000900015046"));
    EXPECT_TRUE(c.CNPJCPF().isEmpty());
    EXPECT_TRUE(c.Convenio().isEmpty());
    EXPECT_TRUE(c.ContaDigito().isEmpty());
    // The reader keeps the bank's eight-digit nosso número limit.
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 8);

    try {
        // Called on the bank class directly, so bank 748 in the header surfaces as an exception
        // rather than as Ler's returned text; the file name is run straight into the message.
        boleto.Banco().BancoClass().LerRetorno400(
            Retorno400({t}, Header400(QStringLiteral("1102900015046"), 748)));
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("BANRISUL.RETnão é um arquivo de retorno do Banrisul"));
    }
}

TEST_F(BanrisulRetornoTest, Retorno240) {
    TTituloBanrisul transito;
    transito.nossoNumero = QStringLiteral("0000000183");
    transito.seuNumero = QStringLiteral("NF-1");
    // The letter code AB is read as in transit, with bank code 999 and the description from the
    // 240 table.
    transito.ocorrencia = QStringLiteral("AB");
    transito.vencimento = QDate(2025, 3, 20);
    transito.valor = Reais("150.75");
    transito.despesa = Reais("1.95");
    transito.juros = Reais("1.05");
    transito.desconto = Reais("0.25");
    transito.abatimento = Reais("0.50");
    transito.iof = Reais("0.02");
    transito.pago = Reais("151.80");
    transito.recebido = Reais("149.85");
    transito.outrasDespesas = Reais("0.10");
    transito.outrosCreditos = Reais("0.01");
    transito.dataCredito = QDate(2025, 3, 14);

    TTituloBanrisul baixado = transito;
    baixado.nossoNumero = QStringLiteral("0000001678");
    baixado.ocorrencia = QStringLiteral("09");
    baixado.motivos = QStringLiteral("AA13      ");

    const QStringList antes = Estado();
    ASSERT_EQ(Ler(Retorno240({transito, baixado})), QString());
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(boleto.NumeroArquivo(), 45);
    EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));
    // Taken from columns 200-207 of the lot header, separate from each title's own credit date.
    EXPECT_EQ(boleto.DataCreditoLanc(), QDate(2025, 3, 13));

    const TListadeBoletos& lista = boleto.ListadeBoletos();
    ASSERT_EQ(lista.Count(), 2);
    const TVzTitulo& t = lista[0];
    EXPECT_EQ(t.OcorrenciaOriginal().Tipo(), T::toRetornoEmTransito);
    EXPECT_EQ(t.OcorrenciaOriginal().CodigoBanco(), QStringLiteral("999"));
    EXPECT_EQ(t.OcorrenciaOriginal().Descricao(), QStringLiteral("AB – Cobrança a Creditar (em trânsito)*"));
    // The ten-character nosso número comes back as its first eight digits, without the check pair.
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00000001"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(t.NumeroDocumento(), QStringLiteral("NF-1"));
    EXPECT_EQ(t.SeuNumero(), QStringLiteral("NF-1"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 20));
    EXPECT_EQ(t.Sacado().Pessoa, TVzPessoa::pFisica);
    EXPECT_EQ(t.Sacado().CNPJCPF, QStringLiteral("52998224725"));
    EXPECT_EQ(t.Sacado().NomeSacado, QStringLiteral("Maria Souza"));
    EXPECT_EQ(ValoresLidos(t), TValoresRetorno(transito));
    EXPECT_EQ(t.DataOcorrencia(), QDate(2025, 3, 11));
    EXPECT_EQ(t.DataCredito(), QDate(2025, 3, 14));
    EXPECT_TRUE(t.MotivoRejeicaoComando().isEmpty());

    const TVzTitulo& b = lista[1];
    EXPECT_EQ(b.OcorrenciaOriginal().Tipo(), T::toRetornoBaixado);
    EXPECT_EQ(b.NossoNumero(), QStringLiteral("00000016"));
    EXPECT_EQ(b.MotivoRejeicaoComando(), (QStringList{QStringLiteral("AA"), QStringLiteral("13")}));
    EXPECT_EQ(b.DescricaoMotivoRejeicaoComando(),
              (QStringList{QStringLiteral("Baixa por pagamento"), QStringLiteral("13 - Outros Motivos")}));
}

TEST_F(BanrisulRetornoTest, Retorno240BeneficiarioEBanco) {
    TTituloBanrisul t;
    t.nossoNumero = QStringLiteral("0000000183");
    const QStringList antes = Estado();
    // Without LeCedenteRetorno, the agency 01103 in the lot header differs from the fixture's, and
    // the read fails with this generic text.
    EXPECT_EQ(
        Ler(Retorno240({t}, HeaderLote240(QStringLiteral("01103")))),
        QStringLiteral("Não foi possível realizar a leitura do arquivo de retorno \"BANRISUL.RET\" do(a) "
                       "BANRISUL"));
    EXPECT_EQ(Estado(), antes);

    boleto.SetLeCedenteRetorno(true);
    // With LeCedenteRetorno on, the same file is accepted and the beneficiary is taken from the
    // headers: agency 1103, digit 4, the lot's agreement, and the CNPJ formatted with punctuation.
    ASSERT_EQ(Ler(Retorno240({t}, HeaderLote240(QStringLiteral("01103")))), QString());
    const TVzCedente& c = boleto.Cedente();
    EXPECT_EQ(c.Nome(), QStringLiteral("COMERCIO RETORNO"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("1103"));
    EXPECT_EQ(c.AgenciaDigito(), QStringLiteral("4"));
    EXPECT_EQ(c.Convenio(), QStringLiteral("7777900015046"));
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));

    try {
        // The first call, with bank 41, must succeed; only the second, with bank 748 in the file
        // header, may throw. If neither throws, ADD_FAILURE records it, and the message check
        // tells the two calls apart.
        boleto.Banco().BancoClass().LerRetorno240(Retorno240({t}));
        QStringList outro = Retorno240({t});
        outro[0] = HeaderArquivo240(748);
        boleto.Banco().BancoClass().LerRetorno240(outro);
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("\"BANRISUL.RET\" não é um arquivo de retorno do(a) BANRISUL"));
    }
}
