/*
 * Checks building and formatting of access keys, the randomly drawn numeric code, the check digits
 * of DI, RE, drawback, RECOPI and NVE numbers, the XML signature template, Id extraction and the
 * CSRT hash. Two local helpers build valid inputs as the test runs. Ano2 gives two-digit years
 * relative to the current date, so the year-bound validators are tested against today. ComDigito
 * appends a modulo-11 check digit.
 */
#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/VzDFeException.h"

#include "testsupport/ImpressaoQt.h"

#include <QDate>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Shifts the current two-digit year by desvio and wraps it into 00-99. Adding 100 keeps negative
// shifts positive: in 2000 with desvio -1 it gives (0 - 1 + 100) % 100 = 99, "99".
QString Ano2(int desvio) {
    return QString::number((QDate::currentDate().year() % 100 + desvio + 100) % 100).rightJustified(2, '0');
}

// Appends the modulo-11 digit (weights 2 to 9 from the right).
QString ComDigito(const QString& base) {
    // Example: base "12" gives 2×2 + 1×3 = 7, remainder 7, digit 11 - 7 = 4, so "124". Remainders
    // 0 and 1 give digit 0.
    int soma = 0;
    for (int i = int(base.size()) - 1, peso = 2; i >= 0; --i, peso = peso == 9 ? 2 : peso + 1)
        soma += (base[i].unicode() - '0') * peso;
    const int r = soma % 11;
    return base + QString::number(r < 2 ? 0 : 11 - r);
}

} // namespace

TEST(FuncoesDFe, ChaveMontadaCampoACampo) {
    const QDateTime emissao(QDate(2018, 8, 1), QTime(10, 0));
    // Key positions: 0-1 state, 2-5 year and month, 6-19 document (a CPF is padded to 14 digits),
    // 20-21 model, 22-24 series, 25-33 number, 34 emission type, 35-42 code, 43 check digit. A cNF
    // of -5, unlike 0 or -1, is written as eight zeros.
    const QString chave = MontarChaveAcesso(35, emissao, "529.982.247-25", 920, 1234567890, 1, -5, 55);
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(chave.left(6), "351808");
    EXPECT_EQ(chave.mid(6, 14), "00052998224725");
    EXPECT_EQ(chave.mid(20, 5), "55920");
    // A number longer than nine digits keeps its first nine.
    EXPECT_EQ(chave.mid(25, 9), "123456789");
    EXPECT_EQ(chave.mid(35, 8), "00000000");
    EXPECT_TRUE(ValidarChaveAcesso(chave));
}

TEST(FuncoesDFe, CodigoNumericoSorteadoQuandoZeroOuMenosUm) {
    const QDateTime emissao(QDate(2018, 8, 1), QTime(10, 0));
    QSet<int> codigos;
    // A cNF of 0 or -1 draws a code. Each drawn code must pass ValidarCodigoNumerico against
    // number 47605, and five draws must not all give the same code.
    for (int cNF : {0, -1, 0, -1, 0}) {
        const QString chave = MontarChaveAcesso(35, emissao, "34128745000152", 1, 47605, 1, cNF);
        const int sorteado = chave.mid(35, 8).toInt();
        EXPECT_TRUE(ValidarCodigoNumerico(sorteado, 47605)) << sorteado;
        EXPECT_TRUE(ValidarChaveAcesso(chave));
        codigos.insert(sorteado);
    }
    EXPECT_GT(codigos.size(), 1);
    for (int i = 0; i < 200; ++i) {
        const int c = GerarCodigoNumerico(5);
        // Codes from GerarCodigoNumerico stay within 0 to 99999998 and always pass
        // ValidarCodigoNumerico for number 5.
        EXPECT_TRUE(c >= 0 && c <= 99999998 && ValidarCodigoNumerico(c, 5));
    }
}

TEST(FuncoesDFe, ChaveEmGrupos) {
    const QString chave = "35180834128745000152550010000476051695511860";
    const QString esperado = "3518 0834 1287 4500 0152 5500 1000 0476 0516 9551 1860";
    EXPECT_EQ(FormatarChaveEmGrupos(chave), esperado);
    // Dots and spaces in the input are dropped before the 44 characters are grouped in fours.
    // Empty input gives empty text.
    EXPECT_EQ(FormatarChaveEmGrupos("3518.0834 1287.4500 0152 5500 1000 0476 0516 9551 1860"), esperado);
    EXPECT_EQ(FormatarChaveEmGrupos(""), "");
}

TEST(FuncoesDFe, NumerosDeImportacaoExportacaoDrawbackRecopiENVE) {
    // A DI number with its digit is "2", the current year, seven digits and the modulo-11 digit. A
    // "/" after the year is accepted, while a leading "3" or a year three ahead is refused.
    const QString di = ComDigito("2" + Ano2(0) + "1234567");
    EXPECT_TRUE(ValidarNumeroDIComDigito(di));
    EXPECT_TRUE(ValidarNumeroDIComDigito(di.left(3) + "/" + di.mid(3)));
    EXPECT_FALSE(ValidarNumeroDIComDigito(ComDigito("3" + Ano2(0) + "1234567")));
    EXPECT_FALSE(ValidarNumeroDIComDigito(ComDigito("2" + Ano2(3) + "1234567")));

    // Without a digit, a DI is a year plus ten digits. Last year passes, two years ahead fails,
    // and a trailing space or empty text fails.
    EXPECT_TRUE(ValidarNumeroDI(Ano2(-1) + "1234567890"));
    EXPECT_FALSE(ValidarNumeroDI(Ano2(2) + "1234567890"));
    EXPECT_FALSE(ValidarNumeroDI(Ano2(0) + "123456789 "));
    EXPECT_FALSE(ValidarNumeroDI(""));

    // Empty text and all zeros pass. Otherwise an ending of 001 passes where 000 fails, and a
    // letter fails.
    EXPECT_TRUE(ValidarNumeroRE(""));
    EXPECT_TRUE(ValidarNumeroRE("000000000000"));
    EXPECT_TRUE(ValidarNumeroRE(Ano2(1) + "1234567001"));
    EXPECT_FALSE(ValidarNumeroRE(Ano2(1) + "1234567000"));
    EXPECT_FALSE(ValidarNumeroRE(Ano2(0) + "12345670a1"));

    // A drawback number is year, six digits and the modulo-11 digit. Two years ahead passes, three
    // years ahead fails.
    const QString drawback = ComDigito(Ano2(2) + "123456");
    EXPECT_TRUE(ValidarNumeroDrawback(drawback));
    // Eleven digits: only the last nine are checked.
    EXPECT_TRUE(ValidarNumeroDrawback("99" + drawback));
    EXPECT_FALSE(ValidarNumeroDrawback(ComDigito(Ano2(3) + "123456")));

    // Digits 19 and 20 weigh 1 to 18 and 1 to 19 from the right.
    QString recopi = "201801010000000001";
    // Builds the two RECOPI digits: the first over 18 characters, then the second over those 18
    // plus the first. Each digit is 11 minus the sum modulo 11, or 0 when the remainder is 0 or 1.
    // Bumping only the last digit must then fail.
    for (int n = 18; n <= 19; ++n) {
        int soma = 0;
        for (int i = n - 1, peso = 1; i >= 0; --i, ++peso)
            soma += (recopi[i].unicode() - '0') * peso;
        recopi += QString::number(soma % 11 < 2 ? 0 : 11 - soma % 11);
    }
    EXPECT_TRUE(ValidarNumeroRECOPI(recopi));
    EXPECT_FALSE(
        ValidarNumeroRECOPI(recopi.left(19) + QString::number((recopi[19].unicode() - '0' + 1) % 10)));

    // NVE is two letters of either case followed by four digits. Seven characters, a leading digit
    // or an accented letter fail.
    EXPECT_TRUE(ValidarCodigoNVE("AB1234"));
    EXPECT_TRUE(ValidarCodigoNVE("zz0000"));
    EXPECT_FALSE(ValidarCodigoNVE("AB12345"));
    EXPECT_FALSE(ValidarCodigoNVE("121234"));
    EXPECT_FALSE(ValidarCodigoNVE("ÁB1234"));
}

TEST(FuncoesDFe, ElementoSignatureEURI) {
    // dgstMD5 still produces the SHA-1 signature and digest methods. true fills KeyInfo with an
    // empty X509Certificate, and false leaves KeyInfo empty.
    const QString sha1 = MontarElementoSignature("NFe123", true, "", dgstMD5);
    EXPECT_TRUE(sha1.startsWith("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"));
    EXPECT_TRUE(
        sha1.contains("<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"));
    EXPECT_TRUE(sha1.contains("<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"));
    EXPECT_TRUE(sha1.contains("<Reference URI=\"#NFe123\">"));
    EXPECT_TRUE(sha1.endsWith("<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo>"
                              "</Signature>"));
    const QString sha256 = MontarElementoSignature("", false, " Id=\"s\"", dgstSHA256);
    // The third argument is inserted as written inside the Signature start tag, and an empty Id
    // gives an empty Reference URI.
    EXPECT_TRUE(sha256.startsWith("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"s\">"));
    EXPECT_TRUE(sha256.contains("xmldsig-more#rsa-sha256"));
    EXPECT_TRUE(sha256.contains("xmlenc#sha256"));
    EXPECT_TRUE(sha256.contains("<Reference URI=\"\">"));
    EXPECT_TRUE(sha256.contains("<KeyInfo></KeyInfo>"));
    // Only the unprefixed Signature element counts; "ds:Signature" does not.
    EXPECT_TRUE(XmlContemAssinatura(sha256));
    EXPECT_FALSE(XmlContemAssinatura("<ds:Signature/>"));

    const QString xml = "<NFe><infNFe versao=\"4.00\" Id=\"NFe3518\"></infNFe></NFe>";
    // ExtrairURI returns the Id of the named element, infNFe by default, and empty text when that
    // element is absent. An unquoted Id, or one missing its closing quote, throws EVzDFeException.
    EXPECT_EQ(ExtrairURI(xml, "infNFe", ""), "NFe3518");
    EXPECT_EQ(ExtrairURI(xml), "NFe3518");
    EXPECT_EQ(ExtrairURI(xml, "evento", ""), "");
    EXPECT_THROW(ExtrairURI("<infNFe Id=NFe1>"), EVzDFeException);
    try {
        ExtrairURI("<infNFe Id=\"NFe1>");
        ADD_FAILURE();
    } catch (const EVzDFeException& e) {
        EXPECT_EQ(e.Mensagem(), "Não encontrei inicio do URI: aspas final");
    }
}

TEST(FuncoesDFe, HashDoCSRT) {
    // Checked with: printf %s "$CSRT$CHAVE" | openssl sha1 -binary | base64
    const QString hash = CalcularHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO",
                                          "41180678393592000146558900000006041028190697");
    // The hash is Base64 of a 20-byte SHA-1 digest, so it is always 28 characters long, even for
    // empty input.
    EXPECT_EQ(hash, "aWv6LeEM4X6u4+qBI2OYZ8grigw=");
    EXPECT_EQ(CalcularHashCSRT("", "").size(), 28);
}
