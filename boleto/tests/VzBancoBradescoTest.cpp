/*
 * Tests Bradesco in TVzBoleto: the check digit and nosso número field, barcode and typeable line,
 * the CNAB 400 and CNAB 240 remittances field by field, file naming, refusal of bad values before
 * anything is written, and the occurrence and reason tables. BradescoTest fixes the clock, points
 * the remittance folder at a temporary directory and sets up a beneficiary. Titulo appends a
 * filled title to the boleto's list, GerarRemessa writes the file, and Linhas reads it back while
 * checking its line endings, so Campo can compare fields by their 1-based positions. Titles stay
 * in the list across calls within a test unless the test clears it.
 */
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "testsupport/DiscoCheioTeste.h"
#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// A Bradesco run of a beneficiary in Campinas, with the clock fixed at 05/03/2025 09:30:15.
struct BradescoTest : ::testing::Test {
    // Temporary folder for the remittances, removed with the fixture; the expected paths below are
    // built from it.
    QTemporaryDir pasta;
    TVzBoleto boleto;

    BradescoTest() {
        // A fixed clock keeps the dates inside the files and the name cb050301.rem the same on
        // every run.
        boleto.SetRelogio([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 30, 15)); });
        boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBradesco);
        boleto.SetDirArqRemessa(pasta.path());
        TVzCedente& c = boleto.Cedente();
        c.SetNome(QStringLiteral("Comércio Ltda"));
        c.SetCodigoCedente(QStringLiteral("1234567"));
        c.SetAgencia(QStringLiteral("1234"));
        c.SetAgenciaDigito(QStringLiteral("5"));
        // Read back later zero-filled as 0012345 (see ConstantesECarteira).
        c.SetConta(QStringLiteral("12345"));
        c.SetContaDigito(QStringLiteral("6"));
        c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }

    // Appends a new title to the boleto's list on every call and returns it for more setup; the
    // document number is NF- plus the nosso número, the due date 10/03/2025, and valor is parsed
    // from text so cases write it as 123.45.
    TVzTitulo& Titulo(const QString& nossoNumero, const char* valor, const QString& pagador) {
        TVzTitulo& t = boleto.CriarTituloNaLista();
        t.SetCarteira(QStringLiteral("09"));
        t.SetNossoNumero(nossoNumero);
        t.SetNumeroDocumento(QStringLiteral("NF-") + nossoNumero);
        t.SetVencimento(QDate(2025, 3, 10));
        t.SetDataDocumento(QDate(2025, 3, 5));
        t.SetValorDocumento(Currency::Parse(QString::fromLatin1(valor)));
        TVzSacado& s = t.Sacado();
        s.NomeSacado = pagador;
        s.CNPJCPF = QStringLiteral("529.982.247-25");
        s.Logradouro = QStringLiteral("Rua A");
        s.Numero = QStringLiteral("10");
        s.Bairro = QStringLiteral("Centro");
        s.Cidade = QStringLiteral("Campinas");
        s.UF = QStringLiteral("SP");
        s.CEP = QStringLiteral("13015-904");
        return t;
    }

    // The file's lines without their CR LF, after checking that every line, the last too, ends with one.
    QList<QByteArray> Linhas(const QString& arquivo) {
        // A failed open only records a failure; the file then reads as empty and the checks below
        // fail too, without stopping the test.
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        QByteArray bytes = f.readAll();
        // The file must not start with a UTF-8 byte order mark.
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Dropping the final newline keeps split from adding an empty last element: A CR LF B CR
        // LF becomes A CR and B CR, and the loop then removes each CR.
        bytes.chop(1);
        QList<QByteArray> linhas = bytes.split('\n');
        for (QByteArray& l : linhas) {
            EXPECT_TRUE(l.endsWith('\r'));
            l.chop(1);
        }
        return linhas;
    }
};

// Same 1-based, inclusive positions as the CNAB layouts: Campo(l, 395, 400) is the last six bytes
// of a 400-byte line.
QByteArray Campo(const QByteArray& linha, int inicio, int fim) {
    return linha.mid(inicio - 1, fim - inicio + 1);
}

} // namespace

TEST_F(BradescoTest, DigitoDoNossoNumero) {
    // Each case is an 11-digit nosso número with the check digit the bank must compute, the letter
    // P included.
    const struct {
        const char* nosso;
        const char* digito;
    } casos[] = {{"00000000123", "9"}, {"00000000002", "P"}, {"00000000007", "0"}};
    for (const auto& c : casos) {
        TVzTitulo& t = Titulo(QString::fromLatin1(c.nosso), "1", QStringLiteral("A"));
        EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), QString::fromLatin1(c.digito)) << c.nosso;
        // The printed field is wallet, slash, nosso número, hyphen and digit: 09/00000000123-9.
        EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t),
                  QStringLiteral("09/") + QString::fromLatin1(c.nosso) + QLatin1Char('-') +
                      QString::fromLatin1(c.digito));
    }
}

// Agency 1234, wallet 09, nosso número 00000000123, account 0012345, due 10/03/2025, 123.45:
//   free field   1234 09 00000000123 0012345 0
//   factor       10/03/2025 is 9016 days after 03/07/2000 -> 9016 mod 9000 + 1000 = 1016
//   43 digits    237 9 1016 0000012345 1234090000000012300123450: weights 2..9 from the right sum to 419,
//                419 mod 11 = 1 -> digit 0, which the barcode writes as 1
//   field 1      237912340: weights 2,1 from the right (two-digit products added) sum 35 -> 5
//   field 2      9000000001: sum 11 -> 9;  field 3  2300123450: sum 29 -> 1
TEST_F(BradescoTest, CodigoDeBarrasELinhaDigitavelDoTituloExemplo) {
    // The example's account is given already zero-filled to seven digits.
    boleto.Cedente().SetConta(QStringLiteral("0012345"));
    TVzTitulo& t = Titulo(QStringLiteral("00000000123"), "123.45", QStringLiteral("A"));
    const QString codigo = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(codigo, QStringLiteral("23791101600000123451234090000000012300123450"));
    // The typeable line splits the barcode into three fields with their own digits, the barcode's
    // digit and the factor with the value; the digits 5, 9 and 1 traced above end the three
    // fields.
    EXPECT_EQ(boleto.Banco().MontarLinhaDigitavel(codigo, t),
              QStringLiteral("23791.23405 90000.000019 23001.234501 1 10160000012345"));
}

TEST_F(BradescoTest, ConstantesECarteira) {
    TVzTitulo& t = boleto.CriarTituloNaLista();
    // A one-digit wallet is zero-filled to two.
    t.SetCarteira(QStringLiteral("9"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("09"));
    // Three digits do not fit the two-digit wallet: the setter throws and the old value stays.
    EXPECT_THROW(t.SetCarteira(QStringLiteral("109")), EVeloraErro);
    EXPECT_EQ(t.Carteira(), QStringLiteral("09"));
    EXPECT_EQ(boleto.Cedente().Conta(), QStringLiteral("0012345"));
    // Twelve digits, one more than the 11 of Bradesco's nosso número.
    EXPECT_THROW(t.SetNossoNumero(QStringLiteral("123456789012")), EVeloraErro);
}

// A remittance that does not fit on the disk says why, in Portuguese, and leaves no file behind.
TEST_F(BradescoTest, RemessaSemEspacoNoDiscoDizPorque) {
    for (int i = 1; i <= 5; ++i)
        Titulo(QString::number(i), "10", QStringLiteral("Sacado %1").arg(i));
    QString mensagem;
    {
        // TDiscoCheio lives only inside this block, so whatever it sets up ends before the checks
        // below.
        TDiscoCheio cheio(1000);
        try {
            boleto.GerarRemessa(1);
        } catch (const EVeloraErro& e) {
            // If GerarRemessa does not throw, mensagem stays empty and the check below fails.
            mensagem = e.Mensagem();
        }
    }
    EXPECT_TRUE(mensagem.endsWith(QStringLiteral("não há espaço no disco"))) << mensagem.toStdString();
    // The name the file would have had with the fixed clock and remittance number 1.
    EXPECT_FALSE(QFile::exists(pasta.path() + QStringLiteral("/cb050301.rem")));
}

TEST_F(BradescoTest, Remessa400) {
    // João's ã checks the single-byte encoding, and Maria's name carries a CR LF that must not
    // split the record.
    Titulo(QStringLiteral("123"), "123.45", QStringLiteral("João da Silva"));
    TVzTitulo& segundo = Titulo(QStringLiteral("2"), "100", QStringLiteral("Maria\r\nSouza"));
    segundo.Sacado().Pessoa = TVzPessoa::pJuridica;
    segundo.SetMultaValorFixo(true);
    segundo.SetPercentualMulta(5);
    const QString arquivo = boleto.GerarRemessa(1);
    EXPECT_EQ(arquivo, pasta.path() + QStringLiteral("/cb050301.rem"));

    const QList<QByteArray> linhas = Linhas(arquivo);
    // Header, one detail per title and trailer: 1 + 2 + 1 lines.
    ASSERT_EQ(linhas.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(linhas[i].size(), 400) << i;
        // Sequence numbers run 000001 to 000004 in line order.
        EXPECT_EQ(Campo(linhas[i], 395, 400), QByteArray("00000") + char('1' + i));
    }
    const QByteArray& h = linhas[0];
    EXPECT_EQ(Campo(h, 1, 26), "01REMESSA01COBRANCA       ");
    EXPECT_EQ(Campo(h, 27, 46), "00000000000001234567");
    // The name is upper-cased, written one byte per character (É as 0xC9) and blank-filled to 30
    // positions.
    EXPECT_EQ(Campo(h, 47, 76), "COM\xC9RCIO LTDA" + QByteArray(17, ' '));
    EXPECT_EQ(Campo(h, 77, 94), "237BRADESCO       ");
    EXPECT_EQ(Campo(h, 95, 117), "050325        MX0000001");

    const QByteArray& d = linhas[1];
    // Record type 1 and 20 zeros, then the wallet 009, 01234, the account 0012345 and its digit 6
    // from the fixture.
    EXPECT_EQ(Campo(d, 1, 37), "1" + QByteArray(20, '0') + "009" + "01234" + "0012345" + "6");
    // The first title has no fine, hence 0 and 0000, then the nosso número and the check digit 9
    // that DigitoDoNossoNumero expects.
    EXPECT_EQ(Campo(d, 66, 82), QByteArray("0") + "0000" + "00000000123" + "9");
    // Occurrence 01, the document NF-123 blank-filled to 10 positions, and the due date 100325.
    EXPECT_EQ(Campo(d, 109, 126), "01NF-123    100325");
    EXPECT_EQ(Campo(d, 127, 139), "0000000012345");
    // Ends with the issue date 050325 set by Titulo.
    EXPECT_EQ(Campo(d, 148, 156), "01N050325");
    // 01 for a natural person, the CPF zero-filled to 14 digits at 221, and the payer's name in
    // the 40 positions from 235.
    EXPECT_EQ(Campo(d, 219, 274),
              "01" + QByteArray("00052998224725") + "JO\xC3O DA SILVA" + QByteArray(27, ' '));
    EXPECT_EQ(Campo(d, 275, 314), "RUA A 10" + QByteArray(32, ' '));
    // All eight digits of the postal code.
    EXPECT_EQ(Campo(d, 327, 334), "13015904");

    const QByteArray& e = linhas[2];
    // A fine of 5.00 on 100.00 goes as 5% with two implied decimals.
    EXPECT_EQ(Campo(e, 66, 82), QByteArray("2") + "0500" + "00000000002" + "P");
    // The second payer was set to pJuridica, so 02.
    EXPECT_EQ(Campo(e, 219, 220), "02");
    // The line break in the name became blanks instead of splitting the record.
    EXPECT_EQ(Campo(e, 235, 246), "MARIA  SOUZA");

    // The trailer starts with 9 followed by a blank.
    EXPECT_EQ(Campo(linhas[3], 1, 2), "9 ");
}

TEST_F(BradescoTest, Remessa240) {
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    // The bank emits in this run, yet segment P still gets the title's own number (checked below).
    boleto.Cedente().SetResponEmissao(TVzResponEmissao::tbBancoEmite);
    Titulo(QStringLiteral("123"), "123.45", QStringLiteral("João"));
    TVzTitulo& segundo = Titulo(QStringLiteral("2"), "100", QStringLiteral("Maria"));
    segundo.SetMultaValorFixo(true);
    segundo.SetPercentualMulta(5);
    segundo.SetDataProtesto(QDate(2025, 3, 15));
    segundo.SetDataBaixa(QDate(2025, 4, 9));
    const QList<QByteArray> linhas = Linhas(boleto.GerarRemessa(7));
    // File header, batch header, segments P, Q and R for each of the two titles, batch trailer and
    // file trailer: 2 + 6 + 2 = 10.
    ASSERT_EQ(linhas.size(), 10);
    for (const QByteArray& l : linhas)
        EXPECT_EQ(l.size(), 240);

    EXPECT_EQ(Campo(linhas[0], 1, 8), "23700000");
    EXPECT_EQ(Campo(linhas[0], 18, 32), "211222333000181");
    EXPECT_EQ(Campo(linhas[0], 53, 72), "01234" + QByteArray("5") + "000000012345" + "6" + " ");
    // After the 1 at 143 come the clock's date 05032025 and time 093015.
    EXPECT_EQ(Campo(linhas[0], 143, 171), "1050320250930150000070840625"
                                          "0");
    EXPECT_EQ(Campo(linhas[1], 1, 17), "23700011R01  042 ");
    // The remittance number 7 zero-filled to eight digits, then the clock's date.
    EXPECT_EQ(Campo(linhas[1], 184, 199), "0000000705032025");

    const char letras[] = "PQRPQR";
    for (int i = 0; i < 6; ++i) {
        const QByteArray& s = linhas[2 + i];
        // Segments are numbered 1 to 6 within the batch at 9-13, with their letter at 14.
        EXPECT_EQ(Campo(s, 1, 17), "23700013" + QByteArray("0000") + char('1' + i) + letras[i] + " 01") << i;
    }
    // The bank issues the number, yet segment P carries the title's own and its digit.
    EXPECT_EQ(Campo(linhas[2], 38, 57), "009" + QByteArray("00000") + "00000000123" + "9");
    // The first title has no protest or write-off dates set.
    EXPECT_EQ(Campo(linhas[2], 221, 229), "300"
                                          "2000"
                                          "09");
    // Segment Q of the first title carries all eight digits of the postal code.
    EXPECT_EQ(Campo(linhas[3], 129, 136), "13015904");
    // The second title's protest date 15/03/2025 is 5 days after its due date and its write-off
    // 09/04/2025 30 days after, the 05 and 030 in this field.
    EXPECT_EQ(Campo(linhas[5], 221, 229), "105"
                                          "1030"
                                          "09");
    // A fixed fine: amount code 1 and the amount in cents.
    EXPECT_EQ(Campo(linhas[7], 66, 89), "1" + QByteArray("11032025") + "000000000000500");
    // Segment R of the first title, which has no fine, is all zeros in the same field.
    EXPECT_EQ(Campo(linhas[4], 66, 89), "0" + QByteArray(8, '0') + QByteArray(15, '0'));

    // The batch trailer counts 8 records: the batch header, the six segments and itself.
    EXPECT_EQ(Campo(linhas[8], 1, 29), "23700015" + QByteArray(9, ' ') + "000008000000");
    // The file trailer counts one batch and all 10 records.
    EXPECT_EQ(Campo(linhas[9], 1, 29), "23799999" + QByteArray(9, ' ') + "000001000010");
}

TEST_F(BradescoTest, BancoEmiteZeraONossoNumeroDa400) {
    boleto.Cedente().SetResponEmissao(TVzResponEmissao::tbBancoEmite);
    Titulo(QStringLiteral("123"), "1", QStringLiteral("A"));
    const QList<QByteArray> linhas = Linhas(boleto.GerarRemessa(1));
    // When the bank emits, the CNAB 400 nosso número field 71-82 is all zeros, unlike segment P in
    // CNAB 240.
    EXPECT_EQ(Campo(linhas[1], 71, 82), QByteArray(12, '0'));
}

TEST_F(BradescoTest, RemocaoDeAcentos) {
    // The name mixes characters that have a single byte in Windows-1252 (ã, the dash, Ü, ï, ø)
    // with a snowman that has none.
    Titulo(QStringLiteral("1"), "1", QString::fromUtf8("João – Ünïcø ☃"));
    boleto.SetNomeArqRemessa(QStringLiteral("com.rem"));
    const QByteArray com = Campo(Linhas(boleto.GerarRemessa(1))[1], 235, 248);
    // Without removal the letters are upper-cased and kept as single bytes, and the snowman
    // becomes ?.
    EXPECT_EQ(com, "JO\xC3O \x96 \xDCN\xCF"
                   "C\xD8 ?");
    boleto.SetRemoveAcentosArqRemessa(true);
    boleto.SetNomeArqRemessa(QStringLiteral("sem.rem"));
    const QByteArray sem = Campo(Linhas(boleto.GerarRemessa(1))[1], 235, 248);
    // With removal the accents go, the dash becomes a blank, ø becomes 0 and the snowman stays ?.
    EXPECT_EQ(sem, "JOAO   UNIC0 ?");
}

TEST_F(BradescoTest, MensagemEmRegistroProprio) {
    TVzTitulo& t = Titulo(QStringLiteral("2"), "1", QStringLiteral("A"));
    // Three messages: the first fits in the detail and the others go to an extra record.
    t.Mensagem() << QStringLiteral("primeira") << QStringLiteral("segunda linha")
                 << QStringLiteral("terceira");
    const QList<QByteArray> linhas = Linhas(boleto.GerarRemessa(1));
    // Header, detail, message record and trailer.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(Campo(linhas[1], 335, 342), "PRIMEIRA");
    const QByteArray& m = linhas[2];
    // The message record starts with 2 and holds the second line from position 2 and the third
    // from 82.
    EXPECT_EQ(Campo(m, 1, 14), "2SEGUNDA LINHA");
    EXPECT_EQ(Campo(m, 82, 89), "TERCEIRA");
    EXPECT_EQ(Campo(m, 162, 170), "         ");
    // It ends with the wallet, 01234, account and digit, the nosso número with its check digit P,
    // and its own sequence 000003.
    EXPECT_EQ(Campo(m, 367, 400),
              "009" + QByteArray("01234") + "0012345" + "6" + "00000000002" + "P" + "000003");
    EXPECT_EQ(Campo(linhas[3], 395, 400), "000004");
}

TEST_F(BradescoTest, ArquivoExistenteNaoESubstituido) {
    TVzTitulo& t = Titulo(QStringLiteral("1"), "1", QStringLiteral("A"));
    // An explicit name, so the clock plays no part in it.
    boleto.SetNomeArqRemessa(QStringLiteral("20250305.rem"));
    const QString primeiro = boleto.GerarRemessa(1);
    EXPECT_EQ(primeiro, pasta.path() + QStringLiteral("/20250305.rem"));
    const QByteArray original = Linhas(primeiro)[1];
    t.SetValorDocumento(Currency(2));
    // The name is taken, so the second remittance gets a suffixed name and the first file keeps
    // its content (checked next).
    EXPECT_EQ(boleto.GerarRemessa(2), pasta.path() + QStringLiteral("/20250305_02.rem"));
    EXPECT_EQ(Linhas(primeiro)[1], original);
    // A name from outside data stays inside the remittance folder.
    boleto.SetNomeArqRemessa(QStringLiteral("../../fora.rem"));
    EXPECT_EQ(boleto.GerarRemessa(3), pasta.path() + QStringLiteral("/fora.rem"));
}

TEST_F(BradescoTest, RecusasAntesDeGravar) {
    // A folder that does not exist yet.
    boleto.SetDirArqRemessa(pasta.path() + QStringLiteral("/nova/remessa"));
    try {
        boleto.GerarRemessa(1);
        FAIL();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Lista de Boletos está vazia"));
    }
    // The empty list is refused before the folder is created.
    EXPECT_FALSE(QFileInfo::exists(pasta.path() + QStringLiteral("/nova")));
    Titulo(QStringLiteral("1"), "1", QStringLiteral("A"));
    // With a title the folder is created and the file written.
    EXPECT_TRUE(QFileInfo::exists(boleto.GerarRemessa(1)));
    // A remittance number wider than its field is refused, not cut.
    EXPECT_THROW(boleto.GerarRemessa(12345678), EVeloraErro);
}

// Every line of either layout is exactly its width whatever the text: emoji, a surrogate cut from its
// pair (the first character of an emoji digit), characters outside Windows-1252, control characters.
TEST_F(BradescoTest, LinhasDeLarguraExataComQualquerTexto) {
    // In a QString this emoji is a surrogate pair; alto and baixo are its two halves, used alone
    // below.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QChar alto(0xD83D), baixo(0xDE00);
    TVzCedente& c = boleto.Cedente();
    c.SetNome(emoji + QStringLiteral("Comércio") + alto + QStringLiteral("Ltda ✓"));
    c.SetAgenciaDigito(emoji);
    c.SetContaDigito(emoji);
    TVzTitulo& t = Titulo(QStringLiteral("1"), "10", emoji + QStringLiteral("João") + alto);
    t.SetSeuNumero(QString(baixo) + QStringLiteral("X") + emoji);
    t.SetNumeroDocumento(QString(alto) + QStringLiteral("12"));
    t.Mensagem() << emoji + QStringLiteral("ok") << QString(alto) + QStringLiteral("ok")
                 << emoji.repeated(50);
    TVzSacado& s = t.Sacado();
    s.Logradouro = QStringLiteral("Rua ") + emoji.repeated(30) + QStringLiteral("\t\r\n") + alto;
    s.Bairro = QString(alto).repeated(20);
    s.Cidade = QStringLiteral("Łódź") + baixo;
    // Four runs, with and without accent removal in each layout; each reads back whatever path
    // GerarRemessa returns.
    for (bool semAcentos : {false, true})
        for (auto layout : {TVzLayoutRemessa::c400, TVzLayoutRemessa::c240}) {
            boleto.SetRemoveAcentosArqRemessa(semAcentos);
            boleto.SetLayoutRemessa(layout);
            const int largura = layout == TVzLayoutRemessa::c400 ? 400 : 240;
            const QList<QByteArray> linhas = Linhas(boleto.GerarRemessa(1));
            // CNAB 400: header, detail, message record for the extra messages and trailer; CNAB
            // 240: file and batch headers, P, Q, R, batch and file trailers.
            ASSERT_EQ(linhas.size(), layout == TVzLayoutRemessa::c400 ? 4 : 7);
            for (const QByteArray& l : linhas)
                EXPECT_EQ(l.size(), largura) << l.constData();
            if (layout == TVzLayoutRemessa::c400) {
                // The account digit and the reference that follows it: "?" and the reference, whole.
                EXPECT_EQ(Campo(linhas[1], 37, 40), "??X?");
            }
        }
}

// A bad value is refused by both layouts with one message naming its field, before any file is written.
TEST_F(BradescoTest, ValoresRecusadosIgualmenteNasDuasRemessas) {
    const struct {
        std::function<void(TVzTitulo&)> preparar;
        const char* mensagem;
    } casos[] = {
        {[](TVzTitulo& t) { t.VzBoleto().Cedente().SetConta(QStringLiteral("12.3X-4")); },
         "O campo \"Conta\" só aceita dígitos: \"12.3X-4\"."},
        {[](TVzTitulo& t) { t.SetCarteira(QStringLiteral("X9")); },
         "O campo \"Carteira\" só aceita dígitos: \"X9\"."},
        {[](TVzTitulo& t) { t.Sacado().CEP = QStringLiteral("13015-904-12345"); },
         "O valor 1301590412345 não cabe no campo \"CEP do sacado\" (8 posições)."},
        {[](TVzTitulo& t) { t.SetValorDesconto(Currency(-1)); },
         "O campo \"Valor do desconto\" não aceita o valor negativo -1,00."},
        {[](TVzTitulo& t) { t.SetValorMoraJuros(Currency::Parse(QStringLiteral("-0.5"))); },
         "O campo \"Juros de mora\" não aceita o valor negativo -0,50."},
        {[](TVzTitulo& t) { t.SetPercentualMulta(-2.5); },
         "O campo \"Multa\" não aceita o valor negativo -2,50."},
        {[](TVzTitulo& t) {
             t.SetMultaValorFixo(true);
             t.SetPercentualMulta(-2.5);
         },
         "O campo \"Multa\" não aceita o valor negativo -2,50."},
    };
    for (const auto& c : casos)
        for (auto layout : {TVzLayoutRemessa::c400, TVzLayoutRemessa::c240}) {
            // The list and the account are reset for every case and layout, because the boleto
            // outlives the loop and the first case spoils the account.
            boleto.ListadeBoletos().Clear();
            boleto.Cedente().SetConta(QStringLiteral("12345"));
            boleto.SetLayoutRemessa(layout);
            c.preparar(Titulo(QStringLiteral("1"), "100", QStringLiteral("A")));
            // An in-memory destination, so an empty buffer afterwards shows nothing was written
            // before the refusal.
            QBuffer destino;
            destino.open(QIODevice::WriteOnly);
            try {
                boleto.GerarRemessaStream(1, destino);
                ADD_FAILURE() << c.mensagem << " aceito";
            } catch (const EVeloraErro& e) {
                EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.mensagem));
            }
            EXPECT_TRUE(destino.data().isEmpty());
        }
}

// Zeros in place of the agency or the account would make a barcode that pays into no account.
TEST_F(BradescoTest, CodigoDeBarrasSemContaOuAgenciaRecusado) {
    const struct {
        // Pointer to the setter that each case calls with an empty string to clear its field.
        void (TVzCedente::*limpar)(const QString&);
        const char* mensagem;
    } casos[] = {
        {&TVzCedente::SetConta, "Conta não informada"},
        {&TVzCedente::SetAgencia, "Agência não informada"},
    };
    for (const auto& c : casos) {
        TVzTitulo& t = Titulo(QStringLiteral("123"), "123.45", QStringLiteral("A"));
        (boleto.Cedente().*c.limpar)(QString());
        try {
            boleto.Banco().MontarCodigoBarras(t);
            ADD_FAILURE() << c.mensagem;
        } catch (const EVeloraErro& e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.mensagem));
        }
        // Both fields are restored for the next case; each case also adds another title to the
        // list.
        boleto.Cedente().SetConta(QStringLiteral("12345"));
        boleto.Cedente().SetAgencia(QStringLiteral("1234"));
    }
}

// A fine given as an amount is money: 1.015 is 102 cents and 4.015 is 402, not what a double makes of
// them (101, 401). The CNAB 400 percentage comes from the same exact amount.
TEST_F(BradescoTest, MultaEmValorExata) {
    const struct {
        double multa;
        const char* documento;
        const char* centavos240;
        const char* percentual400;
    } casos[] = {
        {1.015, "100", "000000000000102", "0102"},
        {4.015, "100", "000000000000402", "0402"},
        {33.33, "1000", "000000000003333", "0333"},
        {5, "300", "000000000000500", "0167"},
    };
    for (const auto& c : casos) {
        // Each case starts from an empty list and one title.
        boleto.ListadeBoletos().Clear();
        TVzTitulo& t = Titulo(QStringLiteral("1"), c.documento, QStringLiteral("A"));
        t.SetMultaValorFixo(true);
        t.SetPercentualMulta(c.multa);
        // The stored fine equals the exact amount that Currency::FromDouble gives, the value both
        // layouts then write.
        EXPECT_EQ(t.PercentualMulta(), Currency::FromDouble(c.multa));
        boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
        QBuffer b240;
        b240.open(QIODevice::WriteOnly);
        boleto.GerarRemessaStream(1, b240);
        EXPECT_EQ(Campo(b240.data().split('\n').at(4), 75, 89), c.centavos240) << c.multa;
        boleto.SetLayoutRemessa(TVzLayoutRemessa::c400);
        QBuffer b400;
        b400.open(QIODevice::WriteOnly);
        boleto.GerarRemessaStream(1, b400);
        // Detail 66-70: fine code 2 and the percentage with two decimals, so 5.00 on 300.00 is
        // 1.666...% and becomes 0167, and 33.33 on 1000.00 is 3.333% and becomes 0333.
        EXPECT_EQ(Campo(b400.data().split('\n').at(1), 66, 70), QByteArray("2") + c.percentual400) << c.multa;
    }
}

TEST_F(BradescoTest, TabelasDeOcorrencias) {
    // The tables depend on the layout; this first block runs with CNAB 400, the layout the fixture
    // starts with.
    TVzBanco& b = boleto.Banco();
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(TVzTipoOcorrencia::toRemessaCancelarInstrucaoProtestoBaixa),
              QStringLiteral("18"));
    // Codes absent from the tables fall to OutrasOcorrencias for returns and to Registrar for
    // remittances.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(31), TVzTipoOcorrencia::toRemessaOutrasOcorrencias);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(99), TVzTipoOcorrencia::toRemessaRegistrar);
    EXPECT_EQ(b.CodOcorrenciaToTipo(15), TVzTipoOcorrencia::toRetornoLiquidadoEmCartorio);
    EXPECT_EQ(b.CodOcorrenciaToTipo(77), TVzTipoOcorrencia::toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(TVzTipoOcorrencia::toRetornoOutrasOcorrencias),
              QStringLiteral("02-Entrada Confirmada"));

    // From here the same codes are read with the CNAB 240 tables, where 15 changes meaning.
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(TVzTipoOcorrencia::toRemessaCancelarInstrucaoProtestoBaixa),
              QStringLiteral("10"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(15), TVzTipoOcorrencia::toRetornoBaixadoFrancoPagamento);
    const TVzTipoOcorrencia vinte = b.CodOcorrenciaToTipo(20);
    EXPECT_EQ(vinte, TVzTipoOcorrencia::toRetornoRecebimentoInstrucaoSustarProtesto);
    // The type read from code 20 converts back to 46, not to 20.
    EXPECT_EQ(b.TipoOCorrenciaToCod(vinte), QStringLiteral("46"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(vinte),
              QStringLiteral("46-Instrução para Cancelar Protesto Confirmada"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(48), TVzTipoOcorrencia::toRemessaTransferenciaCarteira);
    EXPECT_EQ(b.TipoOCorrenciaToCod(TVzTipoOcorrencia::toRemessaTransferenciaCarteira), QStringLiteral("48"));

    TVzTitulo& t = Titulo(QStringLiteral("1"), "1", QStringLiteral("A"));
    t.OcorrenciaOriginal().SetTipo(TVzTipoOcorrencia::toRetornoLiquidado);
    // A title's occurrence reports the code and description from the bank's table.
    EXPECT_EQ(t.OcorrenciaOriginal().CodigoBanco(), QStringLiteral("06"));
    EXPECT_EQ(t.OcorrenciaOriginal().Descricao(), QStringLiteral("06-Liquidação Normal"));
}

TEST_F(BradescoTest, MotivosDasOcorrencias) {
    const TVzBanco& b = boleto.Banco();
    using T = TVzTipoOcorrencia;
    const struct {
        T tipo;
        int motivo;
        const char* texto;
    } casos[] = {
        {T::toRetornoComandoRecusado, 41,
         "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
        {T::toRetornoDebitoTarifas, 2, "02-Tarifa de permanência título cadastrado"},
        {T::toRetornoDebitoTarifas, 57, "57-Débito de tarifa/custas"},
        {T::toRetornoDebitoTarifas, 107, "107-Débito de tarifa/custas"},
        {T::toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
        {T::toRetornoDebitoTarifas, 108, "108 - Outros Motivos"},
        {T::toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
        {T::toRetornoRegistroConfirmado, 67, "67-Débito automático agendado"},
        {T::toRetornoRegistroRecusado, 5, "05-Código de ocorrência não numérico"},
        {T::toRetornoRegistroRecusado, 9, "Nosso numero duplicado"},
        {T::toRetornoRegistroRecusado, 63, "Entrada para titulo ja cadastrado"},
        {T::toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
        {T::toRetornoLiquidado, 99, "99 - Outros Motivos"},
        {T::toRetornoLiquidado, 1, "01 - Outros Motivos"},
        {T::toRetornoTituloEmSer, 0, "00 - Outros Motivos"},
    };
    // Known reasons give their own text, some without a number in front; unknown ones give the
    // number and Outros Motivos, two-digit padded below 100 (00, 01) and as they are above (108).
    for (const auto& c : casos)
        EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto)) << c.motivo;
}
