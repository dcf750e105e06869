/*
 * Prints one title per bank case to a PDF on the standard layout and reads it back. The barcode
 * decoded from page 1 must equal the case's expected string. The page text must carry the bank
 * code with its digit and the nosso número in the bank's printed form. Each case gets a fresh
 * boleto and printer component, so no convênio, modality or issuer setting carries over from one
 * bank to the next.
 */
#include "boleto/VzBoleto.h"
#include "boleto/print/VzBoletoFCFortes.h"
#include "boleto/testsupport/BoletoTeste.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/ImpressaoQt.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using C = TVzTipoCobranca;

// Each bank's titles printed on the standard layout: the barcode a reader decodes from the page is the
// one the bank's rules give, and the page shows the bank code and the nosso número as the bank prints
// them.
TEST(BarrasImpressas, CadaBancoImprimeBarrasLegiveisComSeusCampos) {
    // One row per bank and setting. ajustar is null when the bank's prepared defaults are enough;
    // otherwise it changes the beneficiary or the title before printing, such as the seven-digit
    // Banco do Brasil convênio or the Sicredi generation code.
    const struct {
        const char* caso;
        C banco;
        const char* carteira;
        const char* nosso;
        QDate vencimento;
        const char* valor;
        std::function<void(TVzBoleto&, TVzTitulo&)> ajustar;
        // barras is compared byte for byte with what the reader decodes, so a changed bank rule
        // shows up as a mismatch here. codigoBanco and nossoImpresso are only searched as
        // substrings of the page text.
        const char* barras;
        const char* codigoBanco;
        const char* nossoImpresso;
    } casos[] = {
        {"BB convênio 6", C::cobBancoDoBrasil, "18", "1", QDate(2025, 2, 10), "150", nullptr,
         "00196998800000150001234560000112340001234518", "001-9", "12345600001-7"},
        {"BB convênio 7", C::cobBancoDoBrasil, "17", "123", QDate(2025, 3, 15), "1234.56",
         [](TVzBoleto& b, TVzTitulo&) { b.Cedente().SetConvenio(QStringLiteral("1234567")); },
         "00192102100001234560000001234567000000012317", "001-9", "12345670000000123"},
        // Nosso número 5 has the check digit X; its barcode worked out by the bank's rules.
        {"BB dígito X", C::cobBancoDoBrasil, "18", "5", QDate(2025, 2, 10), "150", nullptr,
         "00197998800000150001234560000512340001234518", "001-9", "12345600005-X"},
        {"Itaú 1", C::cobItau, "109", "1", QDate(2025, 1, 20), "250", nullptr,
         "34196996700000250001090000000160057123456000", "341-7", "109/00000001-6"},
        {"Itaú 42", C::cobItau, "109", "42", QDate(2025, 4, 30), "7.89", nullptr,
         "34194106700000007891090000004200057123456000", "341-7", "109/00000042-0"},
        {"Caixa RG", C::cobCaixaEconomica, "RG", "123", QDate(2025, 3, 10), "123.45", nullptr,
         "10495101600000123451234560000100040000001230", "104-0", "14000000000000123-1"},
        {"Caixa SR", C::cobCaixaEconomica, "SR", "987654321", QDate(2025, 6, 30), "1500.00",
         [](TVzBoleto&, TVzTitulo& t) { t.SetCarteiraEnvio(TVzCarteiraEnvio::tceBanco); },
         "10497112800001500001234560000200019876543212", "104-0", "21000000987654321-4"},
        {"Santander 123", C::cobSantander, "101", "123", QDate(2025, 3, 10), "123.45", nullptr,
         "03391101600000123459123456700000000012360101", "033-7", "000000000123 6"},
        {"Santander 12345678", C::cobSantander, "101", "12345678", QDate(2025, 7, 15), "999.99", nullptr,
         "03395114300000999999123456700001234567890101", "033-7", "000012345678 9"},
        {"Sicredi 1", C::cobSicred, "", "1", QDate(2025, 3, 20), "150.75",
         [](TVzBoleto&, TVzTitulo& t) { t.SetCodigoGeracao(QStringLiteral("2")); },
         "74895102600000150751125200001901001234567109", "748-X", "25/200001-9"},
        {"Sicredi 12345", C::cobSicred, "", "12345", QDate(2025, 4, 30), "1234.56",
         [](TVzBoleto& b, TVzTitulo& t) {
             b.Cedente().SetModalidade(QStringLiteral("3"));
             t.SetCodigoGeracao(QStringLiteral("3"));
         },
         "74898106700001234563125312345901001234567101", "748-X", "25/312345-9"},
        {"Banrisul cliente emite", C::cobBanrisul, "", "1", QDate(2025, 3, 20), "150.75",
         [](TVzBoleto& b, TVzTitulo&) { b.Cedente().SetResponEmissao(TVzResponEmissao::tbCliEmite); },
         "04191102600000150752111029000150000000014088", "041-8", "00000001.83"},
        {"Banrisul banco emite", C::cobBanrisul, "", "16", QDate(2025, 4, 30), "1234.56",
         [](TVzBoleto& b, TVzTitulo&) { b.Cedente().SetResponEmissao(TVzResponEmissao::tbBancoEmite); },
         "04199106700001234561111029000150000000164086", "041-8", "00000016.78"},
    };
    // One temporary folder holds every case's PDF and is removed with its contents when the test
    // ends.
    QTemporaryDir pasta;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TVzBoleto boleto;
        TVzBoletoFCFortes fc;
        BoletoTeste::PrepararBanco(boleto, c.banco);
        TVzTitulo& t = BoletoTeste::AdicionarTitulo(boleto, 1, QString::fromLatin1(c.carteira));
        // The adjustment runs before the nosso número, due date and value are set, so those three
        // always come from the case row.
        if (c.ajustar) c.ajustar(boleto, t);
        t.SetNossoNumero(QString::fromLatin1(c.nosso));
        t.SetVencimento(c.vencimento);
        t.SetValorDocumento(Currency::Parse(QString::fromLatin1(c.valor)));
        boleto.SetVzBoletoFC(&fc);
        const QString pdf = pasta.filePath(QString::fromUtf8(c.caso) + QStringLiteral(".pdf"));
        fc.SetNomeArquivo(pdf);
        boleto.GerarPDF();
        ASSERT_TRUE(QFileInfo::exists(pdf));
        // Only page 1 is decoded; the page-count assertion below makes sure no second page could
        // hold another barcode.
        EXPECT_EQ(BarrasDaPaginaPdf(pdf, 1), QByteArray(c.barras));
        const QStringList paginas = PaginasPdf(pdf);
        ASSERT_EQ(paginas.size(), 1);
        // On a miss the message prints the searched text and the whole page text, so a change in
        // spacing or digit form can be seen directly.
        for (const char* texto : {c.codigoBanco, c.nossoImpresso})
            EXPECT_TRUE(paginas[0].contains(QString::fromLatin1(texto))) << texto << "\n"
                                                                         << paginas[0].toStdString();
    }
}

} // namespace
