/*
 * Exercises the SICOOB (bank 756) handling of TVzBoleto from end to end. It covers the bank
 * constants, the nosso número check digit, the barcode and typeable line, CNAB 400 and 240
 * remittance files, the occurrence and reason tables, and the reading of 400 and 240 return files.
 * The BancoobTest fixture gives every test the same beneficiary, a fixed clock and its own
 * temporary output folder. Tests add titles with Titulo, generate files through the
 * ArquivoCNABTeste helpers and check fields by 1-based inclusive position with Campo. Return files
 * are assembled line by line with TLinha, and failures are checked through the message that Erro
 * returns.
 */
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "boleto/testsupport/ArquivoCNABTeste.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace ArquivoCNABTeste;
using T = TVzTipoOcorrencia;

namespace {

// Parses the amount text with a dot as the decimal separator, so "0.50" and "123.45" read as
// written; every monetary expectation in these tests goes through here.
Currency Reais(const char* valor) {
    return Currency::Parse(QString::fromLatin1(valor));
}

// A line of a return file put together field by field at the layout's positions.
struct TLinha {
    // Starts as tamanho spaces, so any position a test doesn't write stays blank, as unused fields
    // of a fixed-width record are.
    QString texto;
    explicit TLinha(int tamanho) : texto(tamanho, QLatin1Char(' ')) {}
    // Writes valor from the 1-based column inicio, overwriting exactly valor.size() characters,
    // and returns the same object so that writes chain. TLinha(240)(18, "2") puts "2" at index 17
    // and leaves the length at 240.
    TLinha& operator()(int inicio, const QString& valor) {
        texto.replace(inicio - 1, valor.size(), valor);
        return *this;
    }
};

// A SICOOB run: agency 4327-9, account 12345-6, code 123456, modality 01, clock fixed at 05/03/2025
// 09:30:15.
struct BancoobTest : ::testing::Test {
    // Lives as long as the fixture; the constructor points the remittance output at it, so
    // generated files land in a directory that belongs to this test only.
    QTemporaryDir pasta;
    TVzBoleto boleto;

    BancoobTest() {
        // The fixed clock makes generation dates repeatable: the 240 file header carries them as
        // 05032025 followed by 093015, and the 400 header carries the date as 050325.
        boleto.SetRelogio([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 30, 15)); });
        // The bank type is set before the beneficiary data; the account given as "12345" is later
        // read back zero-filled to twelve digits.
        boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBancoob);
        boleto.SetDirArqRemessa(pasta.path());
        TVzCedente& c = boleto.Cedente();
        c.SetNome(QStringLiteral("Comércio Ltda"));
        c.SetCodigoCedente(QStringLiteral("123456"));
        c.SetAgencia(QStringLiteral("4327"));
        c.SetAgenciaDigito(QStringLiteral("9"));
        c.SetConta(QStringLiteral("12345"));
        c.SetContaDigito(QStringLiteral("6"));
        c.SetModalidade(QStringLiteral("01"));
        c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }

    // Each call appends another title with the given nosso número and amount. The returned
    // reference lets a test change fields after creation, and every title in the list goes into
    // each file generated later.
    TVzTitulo& Titulo(const QString& nossoNumero, const char* valor) {
        return NovoTitulo(boleto, QStringLiteral("1"), nossoNumero, Reais(valor));
    }

    // Switches the layout to CNAB 240 first, because the layout setting stays on the boleto
    // between calls. File number 7 shows up as 000007 in the file header and inside the batch
    // header.
    QStringList Remessa240() {
        boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
        return ArquivoCNABTeste::Remessa(boleto, 7);
    }

    // File header of a return (position 143 "2"), for the beneficiary of the fixture.
    static QString HeaderArquivo240() {
        // Fields follow the 240 file header: bank and record type from 1, inscription type at 18
        // followed by the CNPJ, agency 04327 with its digit at 58, account zero-filled to twelve
        // with its digit at 71, names, then at 143 the "2" and the date 12032025, and file number
        // 000321 at 158. Reading reports these as DataArquivo 12/03/2025 and NumeroArquivo 321.
        return TLinha(240)(1, QStringLiteral("75600000"))(18, QStringLiteral("2"))(
                   19, QStringLiteral("11222333000181"))(53, QStringLiteral("04327"))(
                   58, QStringLiteral("9"))(59, QStringLiteral("000000012345"))(71, QStringLiteral("6"))(
                   73, QStringLiteral("COMERCIO LTDA"))(103, QStringLiteral("SICOOB"))(
                   143, QStringLiteral("212032025"))(158, QStringLiteral("000321"))
            .texto;
    }
    // Takes tipo and documento as parameters so a test can put another beneficiary document into
    // the batch header; the 13032025 at 200 is what the reader reports as DataCreditoLanc.
    static QString HeaderLote240(const QString& tipo = QStringLiteral("2"),
                                 const QString& documento = QStringLiteral("011222333000181")) {
        return TLinha(240)(1, QStringLiteral("75600011T01"))(18, tipo)(19, documento)(
                   200, QStringLiteral("13032025"))
            .texto;
    }
    // Builds the common start of every detail segment: "75600013", the sequence zero-padded to
    // five at 9, the segment letter at 14 and the occurrence code at 16. Segmento(4, "W", "03")
    // begins "7560001300004W 03".
    static QString Segmento(int sequencia, const char* letra, const char* ocorrencia) {
        return TLinha(240)(1, QStringLiteral("75600013"))(
                   9, QStringLiteral("%1").arg(sequencia, 5, 10, QLatin1Char('0')))(14, QLatin1String(letra))(
                   16, QLatin1String(ocorrencia))
            .texto;
    }
    // Builds segment T for nosso número 0000002, wallet 1, due 10/03/2025, value 12345 read as
    // 123.45, a legal-entity payer and tariff 250 read as 2.50. motivos fills the ten positions
    // from 214, which are read two characters at a time, so "0301      " yields reasons 03 and 01.
    static QString SegmentoT(int sequencia, const char* ocorrencia, const char* motivos) {
        TLinha l(240);
        // Replaces the blank line with the segment prefix, so the T fields are written over it.
        l.texto = Segmento(sequencia, "T", ocorrencia);
        return l(40, QStringLiteral("0000002"))(58, QStringLiteral("1"))(59, QStringLiteral("NF-2"))(
                   74, QStringLiteral("10032025"))(82, QStringLiteral("000000000012345"))(
                   106, QStringLiteral("CR-2"))(133, QStringLiteral("2"))(
                   135, QStringLiteral("11444777000161"))(149, QStringLiteral("PAGADOR SA"))(
                   199, QStringLiteral("000000000000250"))(214, QLatin1String(motivos))
            .texto;
    }
    // Segment U amounts are in cents: 100 to 600 become 1.00 to 6.00 for interest, discount,
    // rebate, IOF, other expenses and other credits. 12445 becomes paid 124.45 and 12195 becomes
    // received 121.95, and the segment also carries occurrence date 11/03 and credit date 12/03.
    static QString SegmentoU(int sequencia) {
        TLinha l(240);
        l.texto = Segmento(sequencia, "U", "06");
        return l(18, QStringLiteral("000000000000100"))(33, QStringLiteral("000000000000200"))(
                   48, QStringLiteral("000000000000300"))(63, QStringLiteral("000000000000400"))(
                   78, QStringLiteral("000000000012445"))(93, QStringLiteral("000000000012195"))(
                   108, QStringLiteral("000000000000500"))(123, QStringLiteral("000000000000600"))(
                   138, QStringLiteral("11032025"))(146, QStringLiteral("12032025"))
            .texto;
    }
    // Places the file and batch headers before the given details, and lets FecharRetorno240 finish
    // the list before it is returned.
    static QStringList Retorno240(const QStringList& detalhes) {
        QStringList linhas{HeaderArquivo240(), HeaderLote240()};
        linhas += detalhes;
        FecharRetorno240(linhas);
        return linhas;
    }
};

} // namespace

TEST_F(BancoobTest, ConstantesDigitoENossoNumeroImpresso) {
    TVzBanco& banco = boleto.Banco();
    EXPECT_EQ(banco.Numero(), 756);
    EXPECT_EQ(banco.Digito(), 0);
    EXPECT_EQ(banco.Nome(), QStringLiteral("SICOOB"));
    EXPECT_EQ(banco.LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do SICOOB"));
    EXPECT_EQ(banco.CodigosMoraAceitos(), QStringLiteral("012"));
    EXPECT_EQ(boleto.Cedente().Conta(), QStringLiteral("000000012345"));

    // 4327 0000123456 0000001 weighted by 3197...: 166, remainder 1, digit 0; number 2: 169, 4, digit 7.
    TVzTitulo& t = Titulo(QStringLiteral("1"), "1");
    EXPECT_EQ(banco.CalcularDigitoVerificador(t), QStringLiteral("0"));
    t.SetNossoNumero(QStringLiteral("2"));
    EXPECT_EQ(banco.CalcularDigitoVerificador(t), QStringLiteral("7"));
    EXPECT_EQ(banco.MontarCampoNossoNumero(t), QStringLiteral("0000002-7"));
    // Eight digits are refused; the printed field shows the nosso número in seven digits plus its
    // check digit, as in "0000002-7".
    EXPECT_THROW(t.SetNossoNumero(QStringLiteral("12345678")), EVeloraErro);

    // A seven-digit code prints as its first six digits, a dash and the seventh; an empty code
    // still prints the slash and the dash.
    boleto.Cedente().SetCodigoCedente(QStringLiteral("1234567"));
    EXPECT_EQ(banco.MontarCampoCodigoCedente(t), QStringLiteral("4327/123456-7"));
    boleto.Cedente().SetCodigoCedente(QString());
    EXPECT_EQ(banco.MontarCampoCodigoCedente(t), QStringLiteral("4327/-"));
    boleto.Cedente().SetCodigoCedente(QStringLiteral("12A456"));
    // A letter in the beneficiary code makes the check-digit calculation fail with a message.
    EXPECT_NE(Erro([&] { banco.CalcularDigitoVerificador(t); }), QString());
}

// Free field: wallet 1, agency 4327, modality 01, code 0123456, number and digit in 8, instalment in 3.
//   0000001, digit 0, instalment 1, due 10/03/2025 (factor 1016), 123.45: barcode digit 1
//   0000002, digit 7, instalment 2, due 15/07/2025 (factor 1143), 999.99: barcode digit 6
TEST_F(BancoobTest, CodigoDeBarrasELinhaDigitavel) {
    TVzTitulo& um = Titulo(QStringLiteral("1"), "123.45");
    um.SetParcela(1);
    TVzTitulo& dois = Titulo(QStringLiteral("2"), "999.99");
    dois.SetParcela(2);
    dois.SetVencimento(QDate(2025, 7, 15));
    const struct {
        TVzTitulo* titulo;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {&um, "75691101600000123451432701012345600000010001",
         "75691.43279 01012.345607 00000.100016 1 10160000012345"},
        {&dois, "75696114300000999991432701012345600000027002",
         "75691.43279 01012.345607 00000.270025 6 11430000099999"},
    };
    // For the first title, the typeable line's first field "75691.43279" is 7569 plus the free
    // field's first five digits 14327 and a field digit 9. The next two fields carry free-field
    // digits 6-15 and 16-25, followed by the barcode's general digit and the factor with the
    // value. Both titles share the first two fields because they differ only from the nosso número
    // on.
    for (const auto& c : casos) {
        const QString codigo = boleto.Banco().MontarCodigoBarras(*c.titulo);
        EXPECT_EQ(codigo, QString::fromLatin1(c.codigo));
        EXPECT_EQ(boleto.Banco().MontarLinhaDigitavel(codigo, *c.titulo), QString::fromLatin1(c.linha));
    }
}

TEST_F(BancoobTest, CarteiraForaDe1E3NaoImprimeMasVaiParaARemessa240) {
    TVzTitulo& t = Titulo(QStringLiteral("1"), "10.00");
    // Wallet 2 is outside 1 and 3: the barcode refuses it, but the 240 file still writes it at
    // segment P position 58.
    t.SetCarteira(QStringLiteral("2"));
    EXPECT_EQ(Erro([&] { boleto.Banco().MontarCodigoBarras(t); }),
              QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\"."));
    const QStringList l = Remessa240();
    // Two headers, one title's four segments and two trailers make eight lines.
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(Campo(l[2], 58, 58), QStringLiteral("2"));

    t.SetCarteira(QStringLiteral("3"));
    // Index 19 is the free field's first digit, which holds the wallet.
    EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).mid(19, 1), QStringLiteral("3"));
    // The CNAB 400 detail refuses only an empty wallet.
    TVzTitulo& vazia = Titulo(QStringLiteral("2"), "10.00");
    vazia.SetCarteira(QString());
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c400);
    // The empty wallet alone produces the message, without the hint about "1" or "3" that the
    // barcode gives.
    EXPECT_EQ(Erro([&] { boleto.GerarRemessa(1); }), QStringLiteral("Carteira Inválida.\r\n"));
}

// Instalment 0 is the first everywhere; a negative one is the first in the barcode and the CNAB 400
// detail but goes into segment P as it is.
TEST_F(BancoobTest, ParcelaEmCadaLugar) {
    TVzTitulo& t = Titulo(QStringLiteral("1"), "10.00");
    const struct {
        int parcela;
        const char* barras;
        const char* detalhe400;
        const char* segmentoP;
    } casos[] = {{0, "001", "01", "01"}, {-3, "001", "01", "-3"}, {12, "012", "12", "12"}};
    for (const auto& c : casos) {
        t.SetParcela(c.parcela);
        EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).right(3), QLatin1String(c.barras)) << c.parcela;
        // The layout goes back to 400 on every pass, because Remessa240 leaves the boleto on 240.
        boleto.SetLayoutRemessa(TVzLayoutRemessa::c400);
        EXPECT_EQ(Campo(ArquivoCNABTeste::Remessa(boleto, 1)[1], 75, 76), QLatin1String(c.detalhe400));
        EXPECT_EQ(Campo(Remessa240()[2], 48, 49), QLatin1String(c.segmentoP)) << c.parcela;
    }
}

TEST_F(BancoobTest, Remessa400) {
    TVzTitulo& um = Titulo(QStringLiteral("1"), "123.45");
    um.SetValorMoraJuros(Reais("0.50"));
    um.SetPercentualMulta(Reais("2"));
    um.Mensagem() << QStringLiteral("  primeira linha ") << QStringLiteral("segunda");
    TVzTitulo& dois = Titulo(QStringLiteral("2"), "50.00");
    // The second title sets an unknown species, instruction 5, acceptance, bank delivery, a dated
    // discount, a protest date, a legal-entity payer and a settlement-by-beneficiary occurrence,
    // all checked later in l[2].
    dois.SetEspecieDoc(QStringLiteral("XX"));
    dois.SetInstrucao1(QStringLiteral("5"));
    dois.SetAceite(TVzAceiteTitulo::atSim);
    dois.SetCarteiraEnvio(TVzCarteiraEnvio::tceBanco);
    dois.SetValorDesconto(Reais("1.00"));
    dois.SetDataDesconto(QDate(2025, 3, 8));
    dois.SetDataProtesto(QDate(2025, 3, 15));
    dois.Sacado().Pessoa = TVzPessoa::pJuridica;
    dois.OcorrenciaOriginal().SetTipo(T::toRemessaBaixaporPagtoDiretoCedente);

    const QStringList l = ArquivoCNABTeste::Remessa(boleto, 7);
    // Header, two details and trailer.
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        // Each record carries its own 1-based sequence number in positions 395-400.
        EXPECT_EQ(Campo(l[i], 395, 400), QStringLiteral("00000%1").arg(i + 1));
    }
    // The beneficiary's name is right-aligned.
    EXPECT_EQ(Campo(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANÇA       43279000123456      "));
    EXPECT_EQ(Campo(l[0], 47, 107), QString(17, QLatin1Char(' ')) + QStringLiteral("COMÉRCIO LTDA") +
                                        QStringLiteral("756BANCOOBCED     0503250000007"));
    // Everything after the file number in the header is blank.
    EXPECT_EQ(Campo(l[0], 108, 394).trimmed(), QString());

    const QString& a = l[1];
    EXPECT_EQ(Campo(a, 1, 37), QStringLiteral("10211222333000181") + QStringLiteral("4327900012345") +
                                   QStringLiteral("6000000"));
    EXPECT_EQ(Campo(a, 38, 62).trimmed(), QStringLiteral("CR-1"));
    EXPECT_EQ(Campo(a, 63, 110), QStringLiteral("0000000000100100       0000000000000000    20101"));
    EXPECT_EQ(Campo(a, 111, 160), QStringLiteral("NF-1      ") +
                                      QStringLiteral("100325000000001234575643279") +
                                      QStringLiteral("0100503250000"));
    EXPECT_EQ(Campo(a, 161, 218), QStringLiteral("0050000200002000000") + QStringLiteral("0000000000000") +
                                      QStringLiteral("9") + QString(25, QLatin1Char('0')));
    EXPECT_EQ(Campo(a, 219, 234), QStringLiteral("0100052998224725"));
    EXPECT_EQ(Campo(a, 235, 311).trimmed(),
              QStringLiteral("JOÃO DA SILVA") + QString(27, QLatin1Char(' ')) + QStringLiteral("RUA A 10"));
    EXPECT_EQ(Campo(a, 312, 351), QStringLiteral("CENTRO         13015904CAMPINAS       SP"));
    // Message lines are trimmed, uppercased and written one after the other, so "  primeira linha
    // " becomes "PRIMEIRA LINHA".
    EXPECT_EQ(Campo(a, 352, 394), QStringLiteral("PRIMEIRA LINHASEGUNDA") + QString(19, QLatin1Char(' ')) +
                                      QStringLiteral("00 "));

    const QString& b = l[2];
    // The settlement-by-beneficiary occurrence goes out as 34, the same code
    // CodOcorrenciaToTipoRemessa maps back to that type.
    EXPECT_EQ(Campo(b, 109, 110), QStringLiteral("34"));
    EXPECT_EQ(Campo(b, 148, 160), QStringLiteral("XX1050325") + QStringLiteral("0500"));
    EXPECT_EQ(Campo(b, 173, 192), QStringLiteral("1080325") + QStringLiteral("0000000000100"));
    // A legal-entity payer gives inscription type 02.
    EXPECT_EQ(Campo(b, 219, 220), QStringLiteral("02"));
    // Instruction "5" is zero-padded to 05.
    EXPECT_EQ(Campo(b, 392, 393), QStringLiteral("05"));

    // The trailer holds only "9", blanks and its sequence number 4.
    EXPECT_EQ(l[3], QStringLiteral("9") + QString(393, QLatin1Char(' ')) + QStringLiteral("000004"));
}

TEST_F(BancoobTest, Remessa240) {
    TVzTitulo& um = Titulo(QStringLiteral("1"), "123.45");
    um.SetValorMoraJuros(Reais("0.50"));
    um.SetDataMoraJuros(QDate(2025, 3, 11));
    um.SetPercentualMulta(Reais("2"));
    um.SetDataMulta(QDate(2025, 3, 11));
    um.Mensagem() << QStringLiteral("primeira") << QStringLiteral("segunda");
    um.Sacado().Pessoa = TVzPessoa::pJuridica; // the 11-digit document makes it a person in the file
    TVzTitulo& dois = Titulo(QStringLiteral("2"), "50.00");
    // A negative instalment goes into segment P as "-3" and is not replaced.
    dois.SetParcela(-3);
    dois.SetCodigoMora(QStringLiteral("1"));
    dois.SetDataProtesto(QDate(2025, 3, 15));
    dois.SetEspecieDoc(QStringLiteral("NP"));
    dois.SetAceite(TVzAceiteTitulo::atSim);
    // A CNPJ payer is written with inscription type 2 in segment Q of the second title.
    dois.Sacado().CNPJCPF = QStringLiteral("11.444.777/0001-61");
    dois.OcorrenciaOriginal().SetTipo(T::toRemessaConcederDesconto);
    // With a nosso número of "0", the third title has no check digit.
    TVzTitulo& tres = Titulo(QStringLiteral("0"), "1000.00");
    tres.SetCarteira(QStringLiteral("2"));
    boleto.Cedente().SetOperacao(QStringLiteral("12-3"));

    const QStringList l = Remessa240();
    // File and batch headers, four segments per title, batch and file trailers.
    ASSERT_EQ(l.size(), 16);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    EXPECT_EQ(l[0], QStringLiteral("75600000") + QString(9, QLatin1Char(' ')) +
                        QStringLiteral("211222333000181") + QString(20, QLatin1Char(' ')) +
                        QStringLiteral("0432790000000123456 ") + QStringLiteral("COMÉRCIO LTDA") +
                        QString(17, QLatin1Char(' ')) + QStringLiteral("SICOOB") +
                        QString(34, QLatin1Char(' ')) + QStringLiteral("105032025093015000007081") +
                        QStringLiteral("00000") + QString(69, QLatin1Char(' ')));
    EXPECT_EQ(Campo(l[1], 1, 73), QStringLiteral("75600011R01  040 2011222333000181") +
                                      QString(20, QLatin1Char(' ')) + QStringLiteral("0432790000000123456 "));
    EXPECT_EQ(Campo(l[1], 184, 240),
              QStringLiteral("000000070503202500000000") + QString(33, QLatin1Char(' ')));
    // Segments are numbered 1 to 12 without a break between titles, and the letters run P, Q, R, S
    // in turn.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Campo(l[2 + i], 1, 14), QStringLiteral("75600013%1").arg(i + 1, 5, 10, QLatin1Char('0')) +
                                              QLatin1Char("PQRS"[i % 4]));
    }

    const QString& p = l[2];
    EXPECT_EQ(Campo(p, 15, 62), QStringLiteral(" 010432790000000123456 000000001001014     10 22"));
    EXPECT_EQ(Campo(p, 63, 117),
              QStringLiteral("NF-1           10032025000000000012345") + QStringLiteral("00000 02N05032025"));
    EXPECT_EQ(Campo(p, 118, 165), QStringLiteral("111032025000000000000050") + QStringLiteral("000000000") +
                                      QString(15, QLatin1Char('0')));
    EXPECT_EQ(Campo(p, 196, 240).trimmed(),
              QStringLiteral("CR-1") + QString(21, QLatin1Char(' ')) + QStringLiteral("3000   090000000123"));
    const QString& q = l[3];
    EXPECT_EQ(Campo(q, 16, 33), QStringLiteral("011000052998224725"));
    EXPECT_EQ(Campo(q, 74, 153).trimmed(), QStringLiteral("RUA A 10 SALA 2") + QString(25, QLatin1Char(' ')) +
                                               QStringLiteral("CENTRO         13015904CAMPINAS       SP"));
    EXPECT_EQ(Campo(q, 154, 169), QStringLiteral("0") + QString(15, QLatin1Char('0')));
    const QString& r = l[4];
    EXPECT_EQ(Campo(r, 66, 89), QStringLiteral("211032025000000000000200"));
    EXPECT_EQ(Campo(r, 100, 179).trimmed(),
              QStringLiteral("PRIMEIRA") + QString(32, QLatin1Char(' ')) + QStringLiteral("SEGUNDA"));
    EXPECT_EQ(Campo(l[5], 18, 40), QStringLiteral("3PRIMEIRASEGUNDA       "));

    const QString& p2 = l[6];
    // The grant-discount occurrence goes out as 07.
    EXPECT_EQ(Campo(p2, 16, 17), QStringLiteral("07"));
    // "0000000027" is nosso número 2 with check digit 7, zero-filled to ten, followed by the
    // instalment "-3" and "01".
    EXPECT_EQ(Campo(p2, 38, 51), QStringLiteral("0000000027-301"));
    EXPECT_EQ(Campo(p2, 107, 141), QStringLiteral("12A05032025000000000") + QString(15, QLatin1Char('0')));
    // Protest code 1 followed by 05 days.
    EXPECT_EQ(Campo(p2, 221, 223), QStringLiteral("105"));
    EXPECT_EQ(Campo(l[7], 18, 33), QStringLiteral("2011444777000161"));
    // A nosso número of zeros goes as it is, without a digit.
    EXPECT_EQ(Campo(l[10], 38, 47), QStringLiteral("0000000000"));
    // The third title's wallet 2 reaches segment P unchanged.
    EXPECT_EQ(Campo(l[10], 58, 58), QStringLiteral("2"));

    // Counts of four records per list entry: 4 entries → 14 in the batch, 16 in the file; 1,173.45.
    EXPECT_EQ(Campo(l[14], 1, 52), QStringLiteral("75600015") + QString(9, QLatin1Char(' ')) +
                                       QStringLiteral("000014000003") + QStringLiteral("00000000000117345") +
                                       QStringLiteral("000000"));
    // The file trailer counts one batch and sixteen records.
    EXPECT_EQ(Campo(l[15], 1, 35), QStringLiteral("75699999") + QString(9, QLatin1Char(' ')) +
                                       QStringLiteral("000001000016000000"));

    // A second file from the same bank object numbers its segments from 1 and totals only its titles.
    const QStringList de_novo = Remessa240();
    EXPECT_EQ(Campo(de_novo[2], 9, 13), QStringLiteral("00001"));
    // The total is 1,173.45 again, not twice that.
    EXPECT_EQ(Campo(de_novo[14], 30, 46), QStringLiteral("00000000000117345"));
}

// A run that stopped on a title leaves no total behind for the next file.
TEST_F(BancoobTest, Remessa240InterrompidaNaoSomaNaSeguinte) {
    Titulo(QStringLiteral("1"), "100.00");
    TVzTitulo& ruim = Titulo(QStringLiteral("2"), "50.00");
    // A nine-digit CEP makes the second title fail partway through the run.
    ruim.Sacado().CEP = QStringLiteral("123456789");
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    EXPECT_NE(Erro([&] { boleto.GerarRemessa(1); }), QString());
    ruim.Sacado().CEP = QStringLiteral("13015904");
    // l[10] is the batch trailer of the two-title file, and its total 150.00 is 100.00 plus 50.00
    // with nothing left over from the failed run.
    EXPECT_EQ(Campo(Remessa240()[10], 30, 46), QStringLiteral("00000000000015000"));
}

TEST_F(BancoobTest, TabelasDeOcorrencias) {
    TVzBanco& banco = boleto.Banco();
    const struct {
        int codigo;
        T tipo;
        const char* volta;
    } leitura[] = {
        {2, T::toRetornoRegistroConfirmado, "02"},
        {3, T::toRetornoRegistroRecusado, "03"},
        {99, T::toRetornoRegistroRecusado, "03"},
        {6, T::toRetornoLiquidado, "06"},
        {7, T::toRetornoRecebimentoInstrucaoConcederDesconto, "02"},
        {21, T::toRetornoRecebimentoInstrucaoProtestar, "19"},
        {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, "02"},
        {98, T::toRetornoProtestado, "02"},
        {16, T::toRetornoOutrasOcorrencias, "02"},
        {43, T::toRetornoRecebimentoInstrucaoAlterarTipoCobranca, "02"},
    };
    // Mapping back is not the inverse for every code: 7, 20, 98, 16 and 43 go back as 02, and 21
    // goes back as 19.
    for (const auto& c : leitura) {
        EXPECT_EQ(banco.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(banco.TipoOCorrenciaToCod(c.tipo), QLatin1String(c.volta)) << c.codigo;
    }
    // These types have their own outgoing codes even though no incoming code above reads as them.
    EXPECT_EQ(banco.TipoOCorrenciaToCod(T::toRetornoDebitoCustasAntecipadas), QStringLiteral("98"));
    EXPECT_EQ(banco.TipoOCorrenciaToCod(T::toRetornoBaixaTransferenciaParaDesconto), QStringLiteral("07"));
    // A type without a description gives empty text.
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(T::toRetornoBaixaTransferenciaParaDesconto), QString());
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(T::toRetornoLiquidado), QStringLiteral("06-LIQUIDAÇÃO NORMAL"));
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(T::toRetornoRegistroConfirmado),
              QStringLiteral("02-CONFIRMAÇÃO ENTRADA TÍTULO"));
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(T::toRetornoDebitoEmConta),
              QStringLiteral("20-DÉBITO EM CONTA"));

    EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(34), T::toRemessaBaixaporPagtoDiretoCedente);
    EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(10), T::toRemessaCancelarInstrucaoProtestoBaixa);
    // Incoming code 7 reads as a registration request.
    EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(7), T::toRemessaRegistrar);

    // Reason text depends on the occurrence group. A code without text in its group reads as "NN -
    // Outros Motivos", reason 0 of a refusal reads as "Outros Motivos", and the group with no
    // reasons gives empty text.
    const struct {
        T tipo;
        int motivo;
        const char* texto;
    } motivos[] = {
        {T::toRetornoRegistroRecusado, 0, "Outros Motivos"},
        {T::toRetornoInstrucaoRejeitada, 37, "ódigo para Protesto Inválido"},
        {T::toRetornoRegistroConfirmado, 90, "90 - Outros Motivos"},
        {T::toRetornoAlteracaoDadosRejeitados, 205, "Valor Mínimo/Percentual Inválido"},
        {T::toRetornoLiquidado, 33, "Liquidação na Internet (Home banking)"},
        {T::toRetornoBaixaSimples, 16, "16 - Outros Motivos"},
        {T::toRetornoDebitoTarifas, 4, "Tarifa de Protesto"},
        {T::toRetornoDebitoTarifas, 21, "21 - Outros Motivos"},
        {T::toRetornoTituloEmSer, 1, ""},
    };
    for (const auto& m : motivos)
        EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(m.tipo, m.motivo), QString::fromUtf8(m.texto))
            << m.motivo;
}

TEST_F(BancoobTest, Retorno400) {
    // From 95 the header carries the file date 120325 and file number 0000321, which are read back
    // as 12/03/2025 and 321.
    const QString header = TLinha(400)(1, QStringLiteral("02RETORNO01COBRANCA"))(
                               32, QStringLiteral("COMERCIO"))(77, QStringLiteral("756BANCOOBCED"))(
                               95, QStringLiteral("1203250000321"))(395, QStringLiteral("000001"))
                               .texto;
    // The detail carries the nosso número in eleven positions from 63, occurrence 06 with date
    // 110325 at 109, due date and value at 147, credit date at 176, tariff at 182 and amounts in
    // cents from 189 on.
    const QString detalhe =
        TLinha(400)(1, QStringLiteral("10211222333000181432790001234560"))(38, QStringLiteral("CR-2"))(
            63, QStringLiteral("00000000002"))(86, QStringLiteral("001"))(
            109, QStringLiteral("06110325NF-2"))(147, QStringLiteral("1003250000000012345"))(
            176, QStringLiteral("120325"))(182, QStringLiteral("0000250"))(
            189, QStringLiteral("0000000000100"))(215, QStringLiteral("0000000000200"))(
            228, QStringLiteral("0000000000300"))(241, QStringLiteral("0000000000400"))(
            254, QStringLiteral("0000000011945"))(267, QStringLiteral("0000000000500"))(
            280, QStringLiteral("0000000000600"))(395, QStringLiteral("000002"))
            .texto;
    // Trailer400(3) closes the file as its third record.
    LerRetorno(boleto, {header, detalhe, Trailer400(3)});

    EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));
    EXPECT_EQ(boleto.NumeroArquivo(), 321);
    EXPECT_EQ(boleto.DataCreditoLanc(), QDate(2025, 3, 11));
    // One detail gives exactly one title.
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    const TVzTitulo& t = boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.SeuNumero().trimmed(), QStringLiteral("CR-2"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000002"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(t.OcorrenciaOriginal().Tipo(), T::toRetornoLiquidado);
    EXPECT_EQ(t.DataOcorrencia(), QDate(2025, 3, 11));
    EXPECT_EQ(t.NumeroDocumento().trimmed(), QStringLiteral("NF-2"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(t.ValorDocumento(), Reais("123.45"));
    EXPECT_EQ(t.DataCredito(), QDate(2025, 3, 12));
    EXPECT_EQ(t.ValorDespesaCobranca(), Reais("2.50"));
    EXPECT_EQ(t.ValorOutrasDespesas(), Reais("1"));
    EXPECT_EQ(t.ValorIOF(), Reais("2"));
    EXPECT_EQ(t.ValorAbatimento(), Reais("3"));
    EXPECT_EQ(t.ValorDesconto(), Reais("4"));
    EXPECT_EQ(t.ValorRecebido(), Reais("119.45"));
    EXPECT_EQ(t.ValorMoraJuros(), Reais("5"));
    EXPECT_EQ(t.ValorOutrosCreditos(), Reais("6"));
    // Without LeCedenteRetorno the beneficiary stays as configured.
    EXPECT_EQ(boleto.Cedente().Nome(), QStringLiteral("Comércio Ltda"));

    // With it, only "11" in positions 2-3 makes the beneficiary a person.
    boleto.SetLeCedenteRetorno(true);
    const struct {
        const char* tipo;
        const char* documento;
        TVzPessoa pessoa;
    } casos[] = {{"01", "11222333000181", TVzPessoa::pJuridica},
                 {"11", "00052998224725", TVzPessoa::pFisica}};
    // Each pass overwrites the inscription type at 2-3 and the document at 4 in a copy of the
    // detail; the name comes from header position 32.
    for (const auto& c : casos) {
        TLinha l(400);
        l.texto = detalhe;
        LerRetorno(boleto,
                   {header, l(2, QLatin1String(c.tipo))(4, QLatin1String(c.documento)).texto, Trailer400(3)});
        const TVzCedente& ced = boleto.Cedente();
        EXPECT_EQ(ced.TipoInscricao(), c.pessoa) << c.tipo;
        EXPECT_EQ(ced.Nome(), QStringLiteral("COMERCIO"));
        EXPECT_EQ(ced.Agencia(), QStringLiteral("4327"));
        EXPECT_EQ(ced.Conta(), QStringLiteral("000000012345"));
        EXPECT_EQ(ced.ContaDigito(), QStringLiteral("6"));
    }
}

// The nosso número's eleven positions hold seven digits zero-filled: a digit before them stops the reading,
// where the last seven were read as another title's number.
TEST_F(BancoobTest, Retorno400NossoNumeroComDigitoAMaisRecusado) {
    const QString header = TLinha(400)(1, QStringLiteral("02RETORNO"))(77, QStringLiteral("756"))(
                               95, QStringLiteral("120325"))(395, QStringLiteral("000001"))
                               .texto;
    const QString detalhe =
        TLinha(400)(1, QStringLiteral("10211222333000181432790001234560"))(63, QStringLiteral("10000000002"))(
            109, QStringLiteral("06110325"))(395, QStringLiteral("000002"))
            .texto;
    // The message names the line, the positions and the field, and shows the raw text that was
    // read.
    EXPECT_EQ(Erro([&] {
                  LerRetorno(boleto, {header, detalhe, Trailer400(3)});
              }),
              QStringLiteral("Linha 2, posições 63-73 (nosso número): '10000000002' tem mais de 7 dígitos."));
    // The failed reading leaves no title in the list.
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

// With no detail the second line is the trailer: no titles, and the credit date comes from it.
TEST_F(BancoobTest, Retorno400SemDetalhes) {
    // This title is gone after reading, because reading replaces the list.
    Titulo(QStringLiteral("1"), "1");
    const QString header = TLinha(400)(1, QStringLiteral("02RETORNO"))(77, QStringLiteral("756"))(
                               95, QStringLiteral("120325"))(395, QStringLiteral("000001"))
                               .texto;
    const QString trailer =
        TLinha(400)(1, QStringLiteral("9"))(111, QStringLiteral("140325"))(395, QStringLiteral("000002"))
            .texto;
    LerRetorno(boleto, {header, trailer});
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    // The credit date comes from the trailer's position 111, where "140325" reads as 14/03/2025.
    EXPECT_EQ(boleto.DataCreditoLanc(), QDate(2025, 3, 14));
}

TEST_F(BancoobTest, Retorno240) {
    // The W segment's 48 at position 29 adds a third reason to the T before it.
    const QStringList linhas = Retorno240({
        SegmentoU(1), // before any T: passed over
        SegmentoT(2, "06", "0301      "),
        SegmentoU(3),
        TLinha(240)(1, Segmento(4, "W", "03"))(29, QStringLiteral("48")).texto,
    });
    LerRetorno(boleto, linhas);

    EXPECT_EQ(boleto.NumeroArquivo(), 321);
    EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));
    // This date comes from the batch header's 13032025.
    EXPECT_EQ(boleto.DataCreditoLanc(), QDate(2025, 3, 13));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    const TVzTitulo& t = boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.OcorrenciaOriginal().Tipo(), T::toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000002"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(t.NumeroDocumento().trimmed(), QStringLiteral("NF-2"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(t.ValorDocumento(), Reais("123.45"));
    EXPECT_EQ(t.SeuNumero(), QStringLiteral("CR-2"));
    EXPECT_EQ(t.Sacado().Pessoa, TVzPessoa::pJuridica);
    EXPECT_EQ(t.Sacado().CNPJCPF, QStringLiteral("11444777000161"));
    EXPECT_EQ(t.Sacado().NomeSacado, QStringLiteral("PAGADOR SA"));
    EXPECT_EQ(t.ValorDespesaCobranca(), Reais("2.50"));
    // Liquidation channel 03 is also the first reason, with the liquidation group's text.
    EXPECT_EQ(t.CodigoLiquidacao(), QStringLiteral("03"));
    EXPECT_EQ(t.MotivoRejeicaoComando(), QStringList({"03", "01", "48"}));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando(),
              QStringList({QStringLiteral("Liquidação no Guichê de Caixa em Dinheiro"),
                           QStringLiteral("Por Saldo"), QStringLiteral("CEP Inválido")}));
    // Only the segment U after the T counts.
    EXPECT_EQ(t.ValorMoraJuros(), Reais("1"));
    EXPECT_EQ(t.ValorDesconto(), Reais("2"));
    EXPECT_EQ(t.ValorAbatimento(), Reais("3"));
    EXPECT_EQ(t.ValorIOF(), Reais("4"));
    EXPECT_EQ(t.ValorPago(), Reais("124.45"));
    EXPECT_EQ(t.ValorRecebido(), Reais("121.95"));
    EXPECT_EQ(t.ValorOutrasDespesas(), Reais("5"));
    EXPECT_EQ(t.ValorOutrosCreditos(), Reais("6"));
    EXPECT_EQ(t.DataOcorrencia(), QDate(2025, 3, 11));
    EXPECT_EQ(t.DataCredito(), QDate(2025, 3, 12));
    EXPECT_EQ(boleto.Cedente().Nome(), QStringLiteral("Comércio Ltda"));
    EXPECT_EQ(boleto.Cedente().CodigoCedente(), QStringLiteral("123456"));
    // The account checked against the file loses its leading zeros, and the same file reads again.
    EXPECT_EQ(boleto.Cedente().Conta(), QStringLiteral("12345"));
    // Reading the same lines again gives one title, not two.
    LerRetorno(boleto, linhas);
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(boleto.Cedente().Conta(), QStringLiteral("12345"));

    // A code other than 06, 09 and 17 carries reasons only.
    LerRetorno(boleto, Retorno240({SegmentoT(1, "03", "08        ")}));
    const TVzTitulo& recusado = boleto.ListadeBoletos()[0];
    EXPECT_EQ(recusado.CodigoLiquidacao(), QString());
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              QStringList({QStringLiteral("Nosso Número Inválido")}));
}

TEST_F(BancoobTest, Retorno240ConfereOCedente) {
    // The reason field is blank, so only the beneficiary checks can fail.
    const QString t = SegmentoT(1, "02", "          ");
    QStringList outroDocumento = Retorno240({t});
    // Swaps in a batch header with another CNPJ.
    outroDocumento[1] = HeaderLote240(QStringLiteral("2"), QStringLiteral("011444777000161"));
    QStringList outraAgencia = Retorno240({t});
    // Index 52 is position 53, so this replaces the five-digit agency.
    outraAgencia[0].replace(52, 5, QStringLiteral("04328"));
    QStringList outraConta = Retorno240({t});
    // Index 70 is position 71, the account digit.
    outraConta[0].replace(70, 1, QStringLiteral("7"));
    QStringList agenciaInvalida = Retorno240({t});
    // A letter in the agency makes it unreadable as a number.
    agenciaInvalida[0].replace(52, 5, QStringLiteral("04A27"));
    const struct {
        QStringList* linhas;
        const char* erro;
    } casos[] = {
        {&outroDocumento, "CNPJ\\CPF do arquivo inválido"},
        {&outraAgencia, "Agencia do arquivo 04328 inválida, config 4327"},
        {&outraConta, "Conta do arquivo 000000012345 inválida, config 0000000123456"},
        {&agenciaInvalida, "Linha 1 do arquivo de retorno: '04A27' não é um número válido."},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Erro([&] { LerRetorno(boleto, *c.linhas); }), QString::fromUtf8(c.erro));
        // Every failed check leaves the configured account as it was, zero-filled to twelve
        // digits.
        EXPECT_EQ(boleto.Cedente().Conta(), QStringLiteral("000000012345"));
    }

    // Taken from the file, the beneficiary needs no check.
    boleto.SetLeCedenteRetorno(true);
    LerRetorno(boleto, outroDocumento);
    const TVzCedente& c = boleto.Cedente();
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(c.Nome(), QStringLiteral("COMERCIO LTDA"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("4327"));
    EXPECT_EQ(c.AgenciaDigito(), QStringLiteral("0"));
    EXPECT_EQ(c.Conta(), QStringLiteral("12345"));
    EXPECT_EQ(c.CodigoCedente(), QStringLiteral("0000000123456"));
}

TEST_F(BancoobTest, Remessa240ResponsavelEProtesto) {
    TVzTitulo& t = Titulo(QStringLiteral("1"), "10.00");
    const struct {
        TVzResponEmissao responsavel;
        TVzCodigoNegativacao negativacao;
        int diasProtesto, diasNegativacao;
        const char* p61;
        const char* p221;
    } casos[] = {
        {TVzResponEmissao::tbCliEmite, TVzCodigoNegativacao::cnNenhum, 0, 0, "2", "300"},
        {TVzResponEmissao::tbBancoEmite, TVzCodigoNegativacao::cnProtestarUteis, 5, 0, "1", "105"},
        {TVzResponEmissao::tbBancoReemite, TVzCodigoNegativacao::cnNegativar, 5, 10, "3", "810"},
        {TVzResponEmissao::tbBancoNaoReemite, TVzCodigoNegativacao::cnNegativar, 5, 0, "4", "300"},
    };
    // Row by row, the beneficiary's issue responsibility sets P position 61 to 2, 1, 3 or 4, and
    // positions 221-223 take the protest or negativation code with its days. Without negativation
    // this is 300, protest on business days with 5 days is 105, negativation with 10 days is 810,
    // and negativation with no negativation days falls back to 300.
    for (const auto& c : casos) {
        boleto.Cedente().SetResponEmissao(c.responsavel);
        t.SetCodigoNegativacao(c.negativacao);
        t.SetDiasDeProtesto(c.diasProtesto);
        t.SetDiasDeNegativacao(c.diasNegativacao);
        const QString p = Remessa240()[2];
        EXPECT_EQ(Campo(p, 61, 61), QLatin1String(c.p61));
        EXPECT_EQ(Campo(p, 221, 223), QLatin1String(c.p221)) << c.p61;
    }
}
