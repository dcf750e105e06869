/*
 * Checks the Itaú bank end to end. Covered are barcode and digitable line, the nosso número DAC,
 * species and occurrence tables, CNAB 400 and 240 remittances, and reading of CNAB 400 and 240
 * return files. ItauTest fixes the clock and the beneficiary. Titulo appends ready-made títulos to
 * the boleto's list, Remessa writes the remittance and splits it into checked lines, and Erro
 * turns an EVeloraErro into its message. Header400Itau, Detalhe400Itau and Retorno400Itau write
 * return lines field by field with TRegistroCNAB from a TTituloItau. LerRetorno then reads them
 * back into the same boleto.
 */
#include "boleto/bancos/VzBancoItau.h"
#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "boleto/testsupport/RetornoCNABTeste.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

using T = TVzTipoOcorrencia;

Currency Reais(const char* valor) {
    return Currency::Parse(QString::fromLatin1(valor));
}

// Converts the layouts' 1-based inclusive positions to QString::mid: Campo(l, 395, 400) is
// mid(394, 6).
QString Campo(const QString& linha, int inicio, int fim) {
    return linha.mid(inicio - 1, fim - inicio + 1);
}

// An Itaú run: agency 0057, account 12345-6, clock at 05/03/2025 09:30:15.
struct ItauTest : ::testing::Test {
    TVzBoleto boleto;

    ItauTest() {
        // A fixed clock makes the generation dates in the remittances reproducible: 050325 in CNAB
        // 400 and 05032025 in CNAB 240.
        boleto.SetRelogio([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 30, 15)); });
        boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobItau);
        TVzCedente& c = boleto.Cedente();
        c.SetNome(QStringLiteral("Comércio Ltda"));
        // Stored as given, but Agencia() reads back 0057, the padded form expected in every
        // record.
        c.SetAgencia(QStringLiteral("57"));
        c.SetConta(QStringLiteral("12345"));
        c.SetContaDigito(QStringLiteral("6"));
        c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    }

    // Each call appends a new título to the list and returns a reference to it. The document
    // number is derived from the nosso número, so "1" gives NF-1. Due date is 10/03/2025, issue
    // date matches the clock, and the value defaults to 100.
    TVzTitulo& Titulo(const QString& carteira, const QString& nossoNumero, const char* valor = "100") {
        TVzTitulo& t = boleto.CriarTituloNaLista();
        t.SetCarteira(carteira);
        t.SetNossoNumero(nossoNumero);
        t.SetNumeroDocumento(QStringLiteral("NF-") + nossoNumero);
        t.SetVencimento(QDate(2025, 3, 10));
        t.SetDataDocumento(QDate(2025, 3, 5));
        t.SetValorDocumento(Reais(valor));
        TVzSacado& s = t.Sacado();
        s.NomeSacado = QStringLiteral("João da Silva");
        s.CNPJCPF = QStringLiteral("529.982.247-25");
        s.Logradouro = QStringLiteral("Rua A");
        s.Numero = QStringLiteral("10");
        s.Bairro = QStringLiteral("Centro");
        s.Cidade = QStringLiteral("Campinas");
        s.UF = QStringLiteral("SP");
        s.CEP = QStringLiteral("12345-678");
        return t;
    }

    // Writes remittance file number 1 for the chosen layout into memory and decodes it as Latin-1.
    QStringList Remessa(TVzLayoutRemessa layout) {
        boleto.SetLayoutRemessa(layout);
        QBuffer destino;
        destino.open(QIODevice::WriteOnly);
        boleto.GerarRemessaStream(1, destino);
        QStringList linhas = QString::fromLatin1(destino.data()).split(QStringLiteral("\r\n"));
        // Every record ends with CRLF, so the split leaves one empty piece at the end; removing it
        // and checking it is empty proves the final terminator.
        EXPECT_EQ(linhas.takeLast(), QString());
        const int largura = layout == TVzLayoutRemessa::c400 ? 400 : 240;
        for (const QString& l : linhas)
            EXPECT_EQ(l.size(), largura) << l.toStdString();
        return linhas;
    }

    // Returns the message of an EVeloraErro, or an empty string when the action throws nothing;
    // other exceptions pass through.
    QString Erro(const std::function<void()>& acao) {
        try {
            acao();
        } catch (const EVeloraErro& e) {
            return e.Mensagem();
        }
        return {};
    }
};

TEST_F(ItauTest, DacCampoLivreECamposImpressos) {
    TVzTitulo& t = Titulo(QStringLiteral("109"), QStringLiteral("1"));
    // The nosso número is left-padded to Itaú's eight digits when set.
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00000001"));
    EXPECT_EQ(boleto.Cedente().Agencia(), QStringLiteral("0057"));
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), QStringLiteral("6"));
    EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), QStringLiteral("109/00000001-6"));
    EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), QStringLiteral("0057/12345-6"));
    // From barcode position 20 the free field is wallet 109, nosso número 00000001, DAC 6, agency
    // 0057, account 12345, account digit 6 and 000, 25 digits in all.
    EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).mid(19), QStringLiteral("1090000000160057123456000"));
    // Wallet 112: the DAC of 11200000001 alone.
    t.SetCarteira(QStringLiteral("112"));
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), QStringLiteral("1"));
    // Nine digits exceed the limit of 8 and are refused when set, not cut.
    EXPECT_EQ(Erro([&] { t.SetNossoNumero(QStringLiteral("123456789")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 8"));
    EXPECT_EQ(boleto.Banco().LocalPagamento(),
              QStringLiteral("Pagar preferencialmente nas agencias do BANCO ITAU SA"));
}

// 341 9, check digit, due-date factor (20/01/2025 is 9967; 30/04/2025 is 1067, counted again from 1000
// on 22/02/2025), value in cents, then the free field wallet, nosso número, DAC, agency, account, digit,
// 000. The digitable line's fields carry their modulo-10 digits.
TEST_F(ItauTest, CodigoDeBarrasELinhaDigitavel) {
    const struct {
        const char* nosso;
        QDate vencimento;
        const char* valor;
        const char* barras;
        const char* linha;
    } casos[] = {
        {"1", QDate(2025, 1, 20), "250", "34196996700000250001090000000160057123456000",
         "34191.09008 00000.160051 71234.560002 6 99670000025000"},
        {"42", QDate(2025, 4, 30), "7.89", "34194106700000007891090000004200057123456000",
         "34191.09008 00004.200051 71234.560002 4 10670000000789"},
    };
    for (const auto& c : casos) {
        TVzTitulo& t = Titulo(QStringLiteral("109"), QString::fromLatin1(c.nosso), c.valor);
        t.SetVencimento(c.vencimento);
        // Case 1: 250 reais is 25000 cents and 20/01/2025 is factor 9967, which gives 34196 9967
        // 0000025000 followed by the free field.
        const QString barras = boleto.Banco().MontarCodigoBarras(t);
        EXPECT_EQ(barras, QString::fromLatin1(c.barras));
        // Field 1 is 3419 with the free field's 10900 and its check digit 8; field 4 repeats the
        // barcode's check digit 6 or 4.
        EXPECT_EQ(boleto.Banco().MontarLinhaDigitavel(barras, t), QString::fromLatin1(c.linha));
    }
}

// Wallets 106, 107, 122, 142, 143, 195, 196 and 198: wallet, nosso número, seu número (7), client code (5),
// the modulo-10 DAC of those 23 digits and "0" (the peers' vector: wallet 196, 00258281, 1234567, 12345).
// Every other wallet keeps agency and account.
TEST_F(ItauTest, CampoLivreDasCarteirasComSeuNumero) {
    // The five-digit client code that the seu-número wallets put in the free field.
    boleto.Cedente().SetCodigoCedente(QStringLiteral("12345"));
    const struct {
        const char* carteira;
        const char* seuNumero;
        const char* campoLivre;
    } casos[] = {
        {"196", "1234567", "1960025828112345671234550"},
        {"106", "1234567", "1060025828112345671234540"},
        {"198", "42", "1980025828100000421234520"},
        {"109", "1234567", "1090025828130057123456000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.carteira);
        TVzTitulo& t = Titulo(QString::fromLatin1(c.carteira), QStringLiteral("258281"));
        t.SetSeuNumero(QString::fromLatin1(c.seuNumero));
        // Wallet 196 gives 196, 00258281, 1234567, 12345, its DAC 5 and 0. Seu número 42 is
        // left-padded to 0000042. Wallet 109 instead ends 3, 0057, 12345, 6, 000.
        EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).mid(19), QString::fromLatin1(c.campoLivre));
    }
    TVzTitulo& t = Titulo(QStringLiteral("196"), QStringLiteral("258281"));
    t.SetSeuNumero(QStringLiteral("NF-12"));
    // A seu número with non-digits is refused when the barcode is built, not when it is set.
    EXPECT_EQ(Erro([&] { boleto.Banco().MontarCodigoBarras(t); }),
              QStringLiteral("O campo \"Seu número\" só aceita dígitos: \"NF-12\"."));
}

// The two layouts match differently. CNAB 240 ignores case but not blanks: "dm" gives 01 and " DM
// " gives 99. CNAB 400 ignores surrounding blanks but not case: " DM " gives 01 and "dm" gives 99.
// Their codes differ too, such as CT against CTR.
TEST_F(ItauTest, EspeciePorLayout) {
    const struct {
        const char* especie;
        const char* c240;
        const char* c400;
    } casos[] = {
        {"DM", "01", "01"},  {"dm", "01", "99"},  {" DM ", "99", "01"},
        {"CT", "99", "06"},  {"CTR", "06", "99"}, {"BDP", "18", "99"},
        {"CPS", "17", "99"}, {"PS", "99", "17"},  {"XX", "99", "99"},
    };
    for (const auto& c : casos) {
        TVzTitulo& t = Titulo(QStringLiteral("109"), QStringLiteral("1"));
        t.SetEspecieDoc(QString::fromLatin1(c.especie));
        boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
        // Positions 107-108 of the CNAB 240 segment P record returned for the título.
        EXPECT_EQ(Campo(boleto.Banco().GerarRegistroTransacao240(t), 107, 108), QString::fromLatin1(c.c240))
            << c.especie;
        boleto.SetLayoutRemessa(TVzLayoutRemessa::c400);
        TRemessaCNAB linhas;
        boleto.Banco().GerarRegistroTransacao400(t, linhas);
        // The first record produced for the título holds the species at 148-149.
        EXPECT_EQ(Campo(linhas.Itens()[0], 148, 149), QString::fromLatin1(c.c400)) << c.especie;
    }
}

TEST_F(ItauTest, Remessa400RegistrosDoTitulo) {
    // Protest on 20/03, ten days after the 10/03 due date, with a 2.5% fine and a guarantor with
    // e-mail. This título yields one detail line and two more records.
    TVzTitulo& protesto = Titulo(QStringLiteral("109"), QStringLiteral("1"), "123.45");
    protesto.SetTipoDiasProtesto(TVzTipoDiasIntrucao::diUteis);
    protesto.SetDataProtesto(QDate(2025, 3, 20));
    protesto.SetPercentualMulta(2.5);
    TVzSacadoAvalista& a = protesto.Sacado().SacadoAvalista;
    a.NomeAvalista = QStringLiteral("Maria Avalista");
    a.Email = QStringLiteral("maria@exemplo.com.br");
    a.CNPJCPF = QStringLiteral("529.982.247-25");
    a.CEP = QStringLiteral("13015-904");
    TVzTitulo& instrucao = Titulo(QStringLiteral("109"), QStringLiteral("2"));
    instrucao.SetDataProtesto(QDate(2025, 3, 20));
    instrucao.SetInstrucao1(QStringLiteral("05"));
    // Wallet 102 with messages and a payment place adds records 61 and 62 after its detail.
    TVzTitulo& direta = Titulo(QStringLiteral("102"), QStringLiteral("3"));
    direta.Mensagem() << QStringLiteral("Primeira linha") << QStringLiteral("Segunda linha");
    direta.SetLocalPagamento(QStringLiteral("Pagável em qualquer banco"));

    const QStringList l = Remessa(TVzLayoutRemessa::c400);
    // Header, three títulos (3 + 1 + 3 records) and trailer make 8 lines.
    ASSERT_EQ(l.size(), 8);
    for (int i = 0; i < l.size(); ++i)
        EXPECT_EQ(Campo(l[i], 395, 400), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'))) << i;

    // The name is uppercased with its accent kept, the bank is 341, and 050325 is the clock's
    // date.
    EXPECT_EQ(Campo(l[0], 1, 100), QStringLiteral("01REMESSA01COBRANCA       0057") + "00" + "12345" + "6" +
                                       QString(8, QLatin1Char(' ')) +
                                       QStringLiteral("COMÉRCIO LTDA").leftJustified(30) + "341" +
                                       QStringLiteral("BANCO ITAU SA").leftJustified(15) + "050325");
    EXPECT_EQ(Campo(l[0], 101, 394), QString(294, QLatin1Char(' ')));

    const QString& d = l[1];
    EXPECT_EQ(Campo(d, 1, 37),
              QStringLiteral("102") + "11222333000181" + "0057" + "00" + "12345" + "6" + "    " + "0000");
    // Nosso número, thirteen zeros, wallet 109, 21 blanks, then I01.
    EXPECT_EQ(Campo(d, 63, 110), QStringLiteral("00000001") + QString(13, QLatin1Char('0')) + "109" +
                                     QString(21, QLatin1Char(' ')) + "I01");
    // Issue date 050325 is the título's 05/03/2025.
    EXPECT_EQ(Campo(d, 140, 160), QStringLiteral("34100000") + "01" + "N" + "050325" + "35" + "00");
    // The payer's CPF is zero-padded to 14 digits after 01.
    EXPECT_EQ(Campo(d, 219, 234), QStringLiteral("01") + "00052998224725");
    // The postal code loses its hyphen.
    EXPECT_EQ(Campo(d, 327, 334), QStringLiteral("12345678"));
    // The guarantor's name is padded to 34 characters; the 10 is the ten protest days.
    EXPECT_EQ(Campo(d, 352, 393), QStringLiteral("MARIA AVALISTA").leftJustified(34) + "000000" + "10");
    // Record 2 writes the 2.5% fine with two decimals, as 250.
    EXPECT_EQ(Campo(l[2], 1, 23), QStringLiteral("2") + "2" + "00000000" + "0000000000250");
    // Record 5 carries the guarantor's e-mail uppercased, then the guarantor's CPF and postal code
    // digits.
    EXPECT_EQ(Campo(l[3], 1, 21), QStringLiteral("5MARIA@EXEMPLO.COM.BR"));
    EXPECT_EQ(Campo(l[3], 122, 137), QStringLiteral("01") + "00052998224725");
    EXPECT_EQ(Campo(l[3], 190, 197), QStringLiteral("13015904"));

    // A given instruction stays; the protest days are written all the same.
    EXPECT_EQ(Campo(l[4], 157, 160), QStringLiteral("0500"));
    EXPECT_EQ(Campo(l[4], 392, 393), QStringLiteral("10"));

    // The detail at l[4] belongs to the second título; l[5] is the first extra record of the
    // wallet-102 título.
    const QString& r61 = l[5];
    EXPECT_EQ(Campo(r61, 1, 31),
              QStringLiteral("61") + "0057" + "00" + "12345" + "6" + "102" + "00000003" + "7" + "0" + "R$  ");
    // The payment place is uppercased, and its accent is removed here.
    EXPECT_EQ(Campo(r61, 237, 262), QStringLiteral("PAGAVEL EM QUALQUER BANCO "));
    // Messages are uppercased; the second one starts at position 72.
    EXPECT_EQ(Campo(l[6], 1, 16), QStringLiteral("62PRIMEIRA LINHA"));
    EXPECT_EQ(Campo(l[6], 72, 84), QStringLiteral("SEGUNDA LINHA"));
    EXPECT_EQ(Campo(l[6], 141, 347), QString(207, QLatin1Char(' ')));
    EXPECT_EQ(l[7].left(2), QStringLiteral("9 "));

    // Days that do not fit the field are refused, not cut to their first digits.
    protesto.SetDataProtesto(QDate(2025, 7, 8));
    // 20/03 to 08/07 is 120 days.
    EXPECT_EQ(Erro([&] { Remessa(TVzLayoutRemessa::c400); }),
              QStringLiteral("O valor 120 não cabe no campo \"Dias para protesto\" (2 posições)."));
}

TEST_F(ItauTest, Remessa240CabecalhosSegmentosEContagens) {
    TVzTitulo& primeiro = Titulo(QStringLiteral("109"), QStringLiteral("1"), "123.45");
    primeiro.SetPercentualMulta(2.5);
    primeiro.SetDataProtesto(QDate(2025, 3, 15));
    primeiro.SetDataBaixa(QDate(2025, 4, 9));
    Titulo(QStringLiteral("109"), QStringLiteral("2"), "10");
    const QStringList l = Remessa(TVzLayoutRemessa::c240);
    // File header, batch header, P, Q and R for each of the two títulos, batch trailer and file
    // trailer make 10 lines.
    ASSERT_EQ(l.size(), 10);

    const QString& h = l[0];
    EXPECT_EQ(Campo(h, 1, 32),
              QStringLiteral("34100000") + QString(9, QLatin1Char(' ')) + "2" + "11222333000181");
    // 20 blanks, agency 00057, a blank, the account in 12 digits, a blank, then the digit 6.
    EXPECT_EQ(Campo(h, 33, 72), QString(20, QLatin1Char(' ')) + "00057" + " " + "000000012345" + " " + "6");
    EXPECT_EQ(Campo(h, 103, 132), QStringLiteral("BANCO ITAU SA").leftJustified(30));
    EXPECT_EQ(Campo(h, 164, 240), QStringLiteral("04000000") + QString(54, QLatin1Char(' ')) + "000" +
                                      QString(12, QLatin1Char(' ')));
    EXPECT_EQ(Campo(l[1], 14, 16), QStringLiteral("030"));
    EXPECT_EQ(Campo(l[1], 34, 73),
              QString(20, QLatin1Char(' ')) + "00057" + " " + "000000012345" + " " + "6");

    const char letras[] = "PQRPQR";
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Campo(l[2 + i], 1, 17),
                  QStringLiteral("341000130000%1%2 01").arg(i + 1).arg(QLatin1Char(letras[i])));
    const QString& p = l[2];
    // Wallet 109 followed by nosso número 00000001 and its DAC 6.
    EXPECT_EQ(Campo(p, 18, 62), QStringLiteral("0") + "0057" + " " + "0000000" + "12345" + " " + "6" + "109" +
                                    "00000001" + "6" + QString(8, QLatin1Char(' ')) + "00000");
    // Due date 10032025, then 123.45 as 12345 in 15 digits, then species 01 and issue date
    // 05032025.
    EXPECT_EQ(Campo(p, 63, 118), QStringLiteral("NF-1      ") + "     " + "10032025" + "000000000012345" +
                                     "00000" + "0" + "01" + "N" + "05032025" + "0");
    // Protest on 15/03 writes 05 days after the 10/03 due date. Write-off on 09/04 writes 30 days.
    EXPECT_EQ(Campo(p, 221, 240),
              QStringLiteral("0") + "05" + "1" + "30" + QString(13, QLatin1Char('0')) + " ");
    const QString& q = l[3];
    // The postal code stored with its hyphen goes whole; no guarantor: type 1, zeros, blanks.
    EXPECT_EQ(Campo(q, 18, 33), QStringLiteral("1") + "000052998224725");
    EXPECT_EQ(Campo(q, 129, 136), QStringLiteral("12345678"));
    // With no guarantor the fields are type 1, zeros and blanks.
    EXPECT_EQ(Campo(q, 154, 199),
              QStringLiteral("1") + QString(15, QLatin1Char('0')) + QString(30, QLatin1Char(' ')));
    // Segment R writes fine type 2, a zero date and 2.5% as 250.
    EXPECT_EQ(Campo(l[4], 66, 89), QStringLiteral("2") + "00000000" + "000000000000250");
    // The second título has no fine: type 0 and zeros.
    EXPECT_EQ(Campo(l[7], 66, 89), QStringLiteral("0") + "00000000" + QString(15, QLatin1Char('0')));

    // The batch holds 8 records: header, six segments and trailer. The values 123.45 and 10 sum to
    // 133.45, written as 13345.
    EXPECT_EQ(Campo(l[8], 1, 46), QStringLiteral("34100015") + QString(9, QLatin1Char(' ')) + "000008" +
                                      "000006" + "00000000000013345");
    // One batch and ten lines in the file.
    EXPECT_EQ(Campo(l[9], 1, 29),
              QStringLiteral("34199999") + QString(9, QLatin1Char(' ')) + "000001" + "000010");

    // Write-offs carry no segment R.
    for (int i = 0; i < 2; ++i)
        boleto.ListadeBoletos()[i].OcorrenciaOriginal().SetTipo(T::toRemessaBaixar);
    const QStringList baixas = Remessa(TVzLayoutRemessa::c240);
    // Without the two R segments there are 8 lines.
    ASSERT_EQ(baixas.size(), 8);
    // baixas[5] is the second título's Q, now record 4 with movement 02.
    EXPECT_EQ(Campo(baixas[5], 9, 17), QStringLiteral("00004Q 02"));
    // The batch now counts header, four segments and trailer: 6 records.
    EXPECT_EQ(Campo(baixas[6], 18, 23), QStringLiteral("000006"));
    EXPECT_EQ(Campo(baixas[7], 24, 29), QStringLiteral("000008"));
}

TEST_F(ItauTest, TabelasDeOcorrenciasEMovimentos) {
    TVzBanco& b = boleto.Banco();
    // These results come before the layout is set to 240; in that table code 7 is a partial
    // liquidation.
    EXPECT_EQ(b.CodOcorrenciaToTipo(7), T::toRetornoLiquidadoParcialmente);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(T::toRetornoLiquidadoParcialmente),
              QStringLiteral("07-Liquidação Parcial – Cobrança Inteligente"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(94), T::toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias),
              QStringLiteral("02-Entrada Confirmada"));
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(T::toRemessaProtestar), QStringLiteral("09"));
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(T::toRemessaCancelarInstrucaoProtesto), QStringLiteral("01"));
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(18), T::toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(37), T::toRemessaAlterarVencimentoSustarProtesto);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(3), T::toRemessaRegistrar);

    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    // Under CNAB 240 the same numbers map to other types, so the tables depend on the boleto's
    // layout at each call.
    EXPECT_EQ(b.CodOcorrenciaToTipo(7), T::toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.CodOcorrenciaToTipo(94), T::toRetornoConfirmaRecebimentoInstrucaoNaoNegativar);
    EXPECT_EQ(b.TipoOCorrenciaToCod(T::toRetornoLiquidadoParcialmente), QStringLiteral("02"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(T::toRetornoChequeDevolvido),
              QStringLiteral("02-Entrada Confirmada"));
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(T::toRemessaProtestar), QStringLiteral("01"));
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(T::toRemessaCancelarInstrucaoProtesto), QStringLiteral("10"));
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(T::toRemessaSustarProtesto), QStringLiteral("18"));
    // Within a layout each code's type gives the code back.
    for (int codigo = 1; codigo < 100; ++codigo) {
        const T tipo = b.CodOcorrenciaToTipo(codigo);
        if (tipo != T::toRetornoOutrasOcorrencias) {
            EXPECT_EQ(b.TipoOCorrenciaToCod(tipo), QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')));
        }
    }
}

// The reason tables depend on the occurrence type. A reason without an entry shows its first two
// digits with Outros Motivos, so 1234 gives 12, 9999 gives 99 and 7 gives 07.
TEST_F(ItauTest, MotivosCanaisEEspecies) {
    const struct {
        T tipo;
        int motivo;
        const char* texto;
    } casos[] = {
        {T::toRetornoRegistroRecusado, 11, "CEP -CEP NÃO NUMÉRICO"},
        {T::toRetornoEntradaRejeitadaCarne, 11, "CEP -CEP NÃO NUMÉRICO"},
        {T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 1610, "DOCUMENTAÇÃO SOLICITADA AO CEDENTE"},
        {T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3988,
         "VEDADA INTIMACAO POR EDITAL PARA PROTESTO FALIMENTAR"},
        {T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 9999, "99 - Outros Motivos"},
        {T::toRetornoChequeDevolvido, 12,
         "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO "},
        {T::toRetornoAlegacaoDoSacado, 1313, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"},
        {T::toRetornoNegativacaoExpressaInformacional, 6643,
         "AR - DEVIDO A DEVOLUCAO DO COMUNICADO DO CORREIO"},
        {T::toRetornoRegistroConfirmado, 3,
         "BOLETO NÃO LIQUIDADO NO DESCONTO DE DUPLICATAS E TRANSFERIDO PARA COBRANÇA SIMPLES"},
        {T::toRetornoRegistroConfirmado, 7, "07 - Outros Motivos"},
        {T::toRetornoLiquidado, 1234, "12 - Outros Motivos"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto))
            << c.motivo;
    // The channel lookup ignores case and surrounding blanks. An unknown code gives an empty
    // string.
    EXPECT_EQ(TVzBancoItau::CodigoLiquidacao_Descricao(QStringLiteral("b1")),
              QStringLiteral("OUTROS BANCOS – PELO CÓDIGO DE BARRAS"));
    EXPECT_EQ(TVzBancoItau::CodigoLiquidacao_Descricao(QStringLiteral(" aa ")),
              QStringLiteral("CAIXA ELETRÔNICO BANCO ITAÚ"));
    EXPECT_EQ(TVzBancoItau::CodigoLiquidacao_Descricao(QStringLiteral("ZZ")), QString());
}

// Return files of Itaú, written field by field from the bank's return layouts.
const QString CampoRet = QStringLiteral("campo do retorno");

// One CNAB 400 detail line. Unset dates stay null and unset values stay at Currency's default.
// Eight blank reasons mean there are none.
struct TTituloItau {
    QString nossoNumero, seuNumero, numeroDocumento, canal = QStringLiteral("  ");
    QString carteira = QStringLiteral("109");
    int ocorrencia = 2;
    QString especie = QStringLiteral("01");
    QString motivos = QString(8, QLatin1Char(' '));
    QString instrucaoCancelada = QStringLiteral("0000");
    QDate dataOcorrencia, vencimento, dataCredito;
    Currency valor, tarifa, iof, abatimento, desconto, recebido, juros, outrosCreditos;
};

// The bank parameter lets a test write another bank's number at 77-79. File number 77 is written
// at 109-113. The dates are 12/03/2025 at 95-100 and 13/03/2025 at 114-119.
QString Header400Itau(int banco = 341) {
    TRegistroCNAB r(400);
    r.Texto(1, 26, QStringLiteral("02RETORNO01COBRANCA"))
        .Texto(27, 38, QStringLiteral("005700123456"))
        .Brancos(39, 46)
        .Texto(47, 76, QStringLiteral("COMERCIO LTDA"))
        .Numero(77, 79, banco, CampoRet)
        .Texto(80, 94, QStringLiteral("BANCO ITAU SA"))
        .Data(95, 100, QDate(2025, 3, 12))
        .Texto(101, 108, QStringLiteral("01600BPI"))
        .Numero(109, 113, 77, CampoRet)
        .Data(114, 119, QDate(2025, 3, 13))
        .Brancos(120, 394)
        .Texto(395, 400, QStringLiteral("000001"));
    return r.Linha();
}

QString Detalhe400Itau(const TTituloItau& t, int sequencia) {
    TRegistroCNAB r(400);
    // The agency and account at 18-29 match the fixture's 0057 and 12345-6.
    r.Texto(1, 29, QStringLiteral("10211222333000181005700123456"))
        .Brancos(30, 37)
        .Texto(38, 62, t.seuNumero)
        .NumeroTexto(63, 70, t.nossoNumero, CampoRet)
        .Brancos(71, 82)
        .Texto(83, 85, t.carteira)
        .NumeroTexto(86, 93, t.nossoNumero, CampoRet)
        .Zeros(94, 94)
        .Brancos(95, 107)
        .Texto(108, 108, QStringLiteral("I"))
        .Numero(109, 110, t.ocorrencia, CampoRet)
        .Data(111, 116, t.dataOcorrencia)
        .Texto(117, 126, t.numeroDocumento)
        .NumeroTexto(127, 134, t.nossoNumero, CampoRet)
        .Brancos(135, 146)
        .Data(147, 152, t.vencimento)
        .Valor(153, 165, t.valor, CampoRet)
        .Texto(166, 173, QStringLiteral("23712340"))
        .Texto(174, 175, t.especie)
        .Valor(176, 188, t.tarifa, CampoRet)
        .Brancos(189, 214)
        .Valor(215, 227, t.iof, CampoRet)
        .Valor(228, 240, t.abatimento, CampoRet)
        .Valor(241, 253, t.desconto, CampoRet)
        .Valor(254, 266, t.recebido, CampoRet)
        .Valor(267, 279, t.juros, CampoRet)
        .Valor(280, 292, t.outrosCreditos, CampoRet)
        .Brancos(293, 295)
        .Data(296, 301, t.dataCredito)
        .Texto(302, 305, t.instrucaoCancelada)
        .Brancos(306, 311)
        .Zeros(312, 324)
        .Texto(325, 354, QStringLiteral("JOAO DA SILVA"))
        .Brancos(355, 377)
        .Texto(378, 385, t.motivos)
        .Brancos(386, 392)
        .Texto(393, 394, t.canal)
        .Numero(395, 400, sequencia, CampoRet);
    return r.Linha();
}

QStringList Retorno400Itau(const std::vector<TTituloItau>& titulos) {
    QStringList linhas{Header400Itau()};
    for (const TTituloItau& t : titulos)
        linhas.append(Detalhe400Itau(t, int(linhas.size()) + 1));
    TRegistroCNAB trailer(400);
    trailer.Texto(1, 7, QStringLiteral("9201341"))
        .Brancos(8, 394)
        .Numero(395, 400, linhas.size() + 1, CampoRet);
    linhas.append(trailer.Linha());
    return linhas;
}

TEST_F(ItauTest, Retorno400) {
    TTituloItau pago;
    pago.nossoNumero = QStringLiteral("1");
    pago.seuNumero = QStringLiteral("CR-1");
    pago.numeroDocumento = QStringLiteral("NF-1");
    // Occurrence 6 with channel b1 and a full set of values, each distinct so that swapped fields
    // would show.
    pago.ocorrencia = 6;
    pago.canal = QStringLiteral("b1");
    pago.dataOcorrencia = QDate(2025, 3, 11);
    pago.vencimento = QDate(2025, 3, 10);
    pago.dataCredito = QDate(2025, 3, 12);
    pago.valor = Reais("150.00");
    pago.tarifa = Reais("2.45");
    pago.recebido = Reais("151.00");
    pago.juros = Reais("1.00");
    pago.iof = Reais("0.01");
    pago.abatimento = Reais("0.02");
    pago.desconto = Reais("0.03");
    pago.outrosCreditos = Reais("0.05");
    TTituloItau recusado;
    recusado.nossoNumero = QStringLiteral("2");
    recusado.ocorrencia = 3;
    // Reason pairs 00, 11, 00, 99: the zero pairs are dropped and 11 and 99 remain.
    recusado.motivos = QStringLiteral("00110099");
    recusado.especie = QStringLiteral("00");
    TTituloItau protesto = recusado;
    protesto.ocorrencia = 24;
    protesto.instrucaoCancelada = QStringLiteral("1610");
    protesto.especie = QStringLiteral("12");
    TTituloItau desconhecido = protesto;
    desconhecido.instrucaoCancelada = QStringLiteral("9999");
    desconhecido.especie = QStringLiteral("99");

    const TVzCedente& c = boleto.Cedente();
    const QString nomeAntes = c.Nome();
    QByteArray bytes = RetornoCNABTeste::Arquivo(Retorno400Itau({pago, recusado, protesto, desconhecido}));
    QBuffer arquivo(&bytes);
    arquivo.open(QIODevice::ReadOnly);
    // The boleto reads the file into its own list, which held no títulos before.
    boleto.LerRetorno(&arquivo);
    // The beneficiary stays as it was unless the reading is asked to take it.
    EXPECT_EQ(c.Nome(), nomeAntes);
    // The file number and both dates come from the header written by Header400Itau.
    EXPECT_EQ(boleto.NumeroArquivo(), 77);
    EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));
    EXPECT_EQ(boleto.DataCreditoLanc(), QDate(2025, 3, 13));
    const TListadeBoletos& lista = boleto.ListadeBoletos();
    ASSERT_EQ(lista.Count(), 4);

    const TVzTitulo& a = lista[0];
    EXPECT_EQ(a.OcorrenciaOriginal().Tipo(), T::toRetornoLiquidado);
    EXPECT_EQ(a.OcorrenciaOriginal().Descricao(), QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(a.CodigoLiquidacao(), QStringLiteral("b1"));
    EXPECT_EQ(a.CodigoLiquidacaoDescricao(), QStringLiteral("OUTROS BANCOS – PELO CÓDIGO DE BARRAS"));
    EXPECT_EQ(a.NossoNumero(), QStringLiteral("00000001"));
    EXPECT_EQ(a.Carteira(), QStringLiteral("109"));
    EXPECT_EQ(a.SeuNumero().trimmed(), QStringLiteral("CR-1"));
    EXPECT_EQ(a.NumeroDocumento().trimmed(), QStringLiteral("NF-1"));
    EXPECT_EQ(a.Sacado().NomeSacado.trimmed(), QStringLiteral("JOAO DA SILVA"));
    // The species is read back as its name, so code 01 becomes DM.
    EXPECT_EQ(a.EspecieDoc(), QStringLiteral("DM"));
    EXPECT_EQ(a.DataOcorrencia(), QDate(2025, 3, 11));
    // A liquidation sets the write-off date to the occurrence date; the rejected entry at 739
    // keeps it null.
    EXPECT_EQ(a.DataBaixa(), QDate(2025, 3, 11));
    EXPECT_EQ(a.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(a.DataCredito(), QDate(2025, 3, 12));
    EXPECT_EQ(a.ValorDocumento(), Reais("150.00"));
    EXPECT_EQ(a.ValorDespesaCobranca(), Reais("2.45"));
    EXPECT_EQ(a.ValorRecebido(), Reais("151.00"));
    EXPECT_EQ(a.ValorMoraJuros(), Reais("1.00"));
    EXPECT_EQ(a.ValorIOF(), Reais("0.01"));
    EXPECT_EQ(a.ValorAbatimento(), Reais("0.02"));
    EXPECT_EQ(a.ValorDesconto(), Reais("0.03"));
    EXPECT_EQ(a.ValorOutrosCreditos(), Reais("0.05"));
    EXPECT_EQ(a.Liquidacao().Banco, 237);
    EXPECT_EQ(a.Liquidacao().Agencia, QStringLiteral("1234"));
    EXPECT_TRUE(a.MotivoRejeicaoComando().isEmpty());

    const TVzTitulo& r = lista[1];
    EXPECT_EQ(r.OcorrenciaOriginal().Descricao(), QStringLiteral("03-Entrada Rejeitada"));
    // Species 00 reads back as 99.
    EXPECT_EQ(r.EspecieDoc(), QStringLiteral("99"));
    EXPECT_FALSE(r.DataBaixa().isValid());
    EXPECT_EQ(r.MotivoRejeicaoComando(), (QStringList{QStringLiteral("11"), QStringLiteral("99")}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando(),
              (QStringList{
                  QStringLiteral("CEP -CEP NÃO NUMÉRICO"),
                  QStringLiteral("FLASH INVÁLIDO -CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE "
                                 "MENSAGEM CORRESPONDENTE")}));

    // The four-digit reason only; the two-character reasons of that line are not read.
    EXPECT_EQ(lista[2].EspecieDoc(), QStringLiteral("DV"));
    EXPECT_EQ(lista[2].MotivoRejeicaoComando(), QStringList{QStringLiteral("1610")});
    EXPECT_EQ(lista[2].DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("DOCUMENTAÇÃO SOLICITADA AO CEDENTE")});
    EXPECT_EQ(lista[3].EspecieDoc(), QStringLiteral("DV"));
    EXPECT_EQ(lista[3].MotivoRejeicaoComando(), QStringList{QStringLiteral("9999")});
    EXPECT_EQ(lista[3].DescricaoMotivoRejeicaoComando(), QStringList{QStringLiteral("99 - Outros Motivos")});

    // Taking the beneficiary from the file.
    boleto.SetLeCedenteRetorno(true);
    // The account is changed first, so only a value read from the file can make it 12345 again.
    boleto.Cedente().SetConta(QStringLiteral("999"));
    boleto.LerRetorno(&arquivo);
    // Name, account, digit and agency digit come from the header's 27-38 and 47-76.
    EXPECT_EQ(c.Nome(), QStringLiteral("COMERCIO LTDA"));
    EXPECT_EQ(c.Conta(), QStringLiteral("12345"));
    EXPECT_EQ(c.ContaDigito(), QStringLiteral("6"));
    EXPECT_EQ(c.AgenciaDigito(), QStringLiteral("0"));
}

TEST_F(ItauTest, Retorno400RecusadoComMensagem) {
    boleto.SetNomeArqRetorno(QStringLiteral("itau.ret"));
    TVzBancoClass& banco = boleto.Banco().BancoClass();
    EXPECT_EQ(Erro([&] {
                  // The file name set above starts the message. A header with bank 237 is refused.
                  banco.LerRetorno400({Header400Itau(237), Header400Itau(237)});
              }),
              QStringLiteral("itau.retnão é um arquivo de retorno do BANCO ITAU SA"));
    // A header with nothing after it is refused.
    EXPECT_EQ(Erro([&] { banco.LerRetorno400({Header400Itau()}); }),
              QStringLiteral("itau.ret: o arquivo de retorno não tem registros após o cabeçalho."));
    QStringList outraConta = Retorno400Itau({TTituloItau{}});
    // Index 32 is position 33, the start of the account in header positions 27-38, so the account
    // reads 99999 against the beneficiary's 12345.
    outraConta[0].replace(32, 5, QStringLiteral("99999"));
    EXPECT_EQ(
        Erro([&] { banco.LerRetorno400(outraConta); }),
        QStringLiteral("Agencia: 0057 \\ Conta: 99999 do arquivo não correspondem aos dados do Cedente!"));
}

TEST_F(ItauTest, Retorno240PelasColunasDoBanco) {
    using namespace RetornoCNABTeste;
    TCedenteRetorno c;
    c.banco = 341;
    c.nomeBanco = QStringLiteral("BANCO ITAU SA");
    c.convenio = QString(20, QLatin1Char(' '));
    TRegistroCNAB t(240);
    // Segment T is written by hand with Itaú's columns: wallet at 38-40 and nosso número with its
    // DAC at 41-49.
    t.Texto(1, 8, QStringLiteral("34100013"))
        .Texto(9, 17, QStringLiteral("00001T 06"))
        .Texto(18, 37, QStringLiteral("0") + "0057" + " " + "0000000" + "12345" + " " + "6")
        .Texto(38, 40, QStringLiteral("109"))
        .Texto(41, 49, QStringLiteral("000000016"))
        .Brancos(50, 57)
        .Zeros(58, 58)
        .Texto(59, 68, QStringLiteral("NF-1"))
        .Brancos(69, 73)
        .Data(74, 81, QDate(2025, 3, 10))
        .Valor(82, 96, Reais("150"), CampoRet)
        .Texto(97, 105, QStringLiteral("237012340"))
        .Texto(106, 130, QStringLiteral("CR-1"))
        .Texto(131, 148, QStringLiteral("091000052998224725"))
        .Texto(149, 178, QStringLiteral("JOAO DA SILVA"))
        .Brancos(179, 188)
        .Zeros(189, 213)
        .Brancos(214, 240);
    TTituloRetorno u;
    u.valorPago = Reais("150");
    // The batch trailer counts its 4 records: header, T, U and trailer. The file trailer counts
    // all 6 lines.
    QStringList linhas{HeaderArquivo240(c), HeaderLote240(c), t.Linha(), SegmentoU(c, u, 2),
                       TrailerLote240(c, 4)};
    linhas.append(TrailerArquivo240(c, 6));
    QByteArray bytes = Arquivo(linhas);
    QBuffer arquivo(&bytes);
    arquivo.open(QIODevice::ReadOnly);
    boleto.LerRetorno(&arquivo);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    const TVzTitulo& titulo = boleto.ListadeBoletos()[0];
    // 000000016 yields nosso número 00000001, with its last digit taken as the DAC.
    EXPECT_EQ(titulo.NossoNumero(), QStringLiteral("00000001"));
    EXPECT_EQ(titulo.Carteira(), QStringLiteral("109"));
    EXPECT_EQ(titulo.NumeroDocumento().trimmed(), QStringLiteral("NF-1"));
    EXPECT_EQ(titulo.OcorrenciaOriginal().Descricao(), QStringLiteral("06-Liquidação Normal"));
    // The paid value comes from segment U.
    EXPECT_EQ(titulo.ValorRecebido(), Reais("150"));
}

} // namespace
