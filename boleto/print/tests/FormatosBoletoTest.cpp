/*
 * Checks the text helpers the layouts print with, one call at a time, on a Bradesco title prepared
 * by the test support. It covers the bank code, dates, money, currency kind, acceptance, and the
 * beneficiary, payer and guarantor lines. The expected strings pin exact spacing and punctuation,
 * double spaces included, so any change to a helper's format must be matched here.
 */
#include "boleto/print/FormatosBoleto.h"

#include "boleto/VzBoleto.h"
#include "boleto/testsupport/BoletoTeste.h"
#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatosBoleto, CodigoDoBanco) {
    const struct {
        int numero, digito;
        const char* esperado;
    } casos[] = {{756, 0, "756-0"}, {1, 9, "001-9"}, {237, 2, "237-2"}, {41, 10, "041-X"}};
    for (const auto& c : casos)
        EXPECT_EQ(FormatosBoleto::CodigoBanco(c.numero, c.digito), QString::fromLatin1(c.esperado));
}

TEST(FormatosBoleto, ValoresDoTitulo) {
    TVzBoleto boleto;
    BoletoTeste::PrepararBradesco(boleto, 1);
    TVzTitulo& t = boleto.ListadeBoletos()[0];
    const QDate hoje(2025, 3, 5);

    EXPECT_EQ(FormatosBoleto::Vencimento(t), QStringLiteral("10/03/2025"));
    EXPECT_EQ(FormatosBoleto::ValorDocumento(t), QStringLiteral("150,00"));
    t.SetValorDocumento(Currency::Parse(QStringLiteral("1234567,8")));
    EXPECT_EQ(FormatosBoleto::ValorDocumento(t), QStringLiteral("1.234.567,80"));
    // A zero value leaves the document-value field blank, while Dinheiro of the same zero still
    // prints "0,00". The same split holds for an unset due date below, where Data gives the zero
    // date 30/12/1899.
    t.SetValorDocumento(Currency());
    EXPECT_EQ(FormatosBoleto::ValorDocumento(t), QString());
    EXPECT_EQ(FormatosBoleto::Dinheiro(t.ValorDocumento()), QStringLiteral("0,00"));
    t.SetVencimento(QDate());
    EXPECT_EQ(FormatosBoleto::Vencimento(t), QString());
    EXPECT_EQ(FormatosBoleto::Data(t.Vencimento()), QStringLiteral("30/12/1899"));

    // With no processing date stored, the given day is used; once one is stored, its date wins
    // over that day.
    EXPECT_EQ(FormatosBoleto::DataProcessamento(t, hoje), QStringLiteral("05/03/2025"));
    t.SetDataProcessamento(QDateTime(QDate(2025, 2, 1), QTime(8, 0)));
    EXPECT_EQ(FormatosBoleto::DataProcessamento(t, hoje), QStringLiteral("01/02/2025"));

    // An empty or blank currency kind falls back to R$; any other text prints as given.
    for (const char* especie : {"", "  "}) {
        t.SetEspecieMod(QString::fromLatin1(especie));
        EXPECT_EQ(FormatosBoleto::EspecieMoeda(t), QStringLiteral("R$"));
    }
    t.SetEspecieMod(QStringLiteral("US$"));
    EXPECT_EQ(FormatosBoleto::EspecieMoeda(t), QStringLiteral("US$"));
    t.SetAceite(TVzAceiteTitulo::atSim);
    EXPECT_EQ(FormatosBoleto::Aceite(t), QStringLiteral("S"));
    t.SetAceite(TVzAceiteTitulo::atNao);
    EXPECT_EQ(FormatosBoleto::Aceite(t), QStringLiteral("N"));
}

TEST(FormatosBoleto, LinhasDeBeneficiarioPagadorEAvalista) {
    TVzBoleto boleto;
    BoletoTeste::PrepararBradesco(boleto, 1);
    TVzCedente& c = boleto.Cedente();
    c.SetNome(QStringLiteral("ACME"));
    c.SetCNPJCPF(QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(FormatosBoleto::LinhaBeneficiario(c), QStringLiteral("ACME - CNPJ: ") + c.CNPJCPF());
    EXPECT_EQ(FormatosBoleto::PrefixoDocumento(TVzPessoa::pFisica), QStringLiteral("CPF: "));
    EXPECT_EQ(FormatosBoleto::PrefixoDocumento(TVzPessoa::pOutras), QStringLiteral("DOC.: "));
    EXPECT_EQ(FormatosBoleto::EnderecoBeneficiario(c),
              QStringLiteral("Av. Brasil,1500 Jardim Guanabara, Campinas/SP 13073-001 Fone: (19) 3232-4545"));
    c.SetComplemento(QStringLiteral("Sala 2"));
    EXPECT_EQ(FormatosBoleto::EnderecoBeneficiario(c),
              QStringLiteral(
                  "Av. Brasil,1500 Sala 2 Jardim Guanabara, Campinas/SP 13073-001 Fone: (19) 3232-4545"));

    TVzSacado& s = boleto.ListadeBoletos()[0].Sacado();
    EXPECT_EQ(FormatosBoleto::EnderecoPagador(s),
              QStringLiteral("Rua das Flores 11  - Centro, Campinas / SP - 13015-904"));
    // The prefix follows the payer's document: the eleven-digit number gets CPF, and the
    // fourteen-digit one gets CNPJ with or without its punctuation.
    const struct {
        const char *documento, *prefixo;
    } documentos[] = {
        {"52998224725", "CPF: "}, {"11444777000161", "CNPJ: "}, {"11.444.777/0001-61", "CNPJ: "}};
    for (const auto& d : documentos) {
        s.CNPJCPF = QString::fromLatin1(d.documento);
        EXPECT_EQ(FormatosBoleto::LinhaPagadorEntrega(s),
                  s.NomeSacado + QStringLiteral(" - ") + QString::fromLatin1(d.prefixo) + s.CNPJCPF);
    }

    TVzSacadoAvalista& a = s.SacadoAvalista;
    a.CNPJCPF = QStringLiteral("529.982.247-25");
    a.Cidade = QStringLiteral("Sumaré");
    // Without a guarantor name, both guarantor lines stay empty even though the document and the
    // city are filled.
    EXPECT_EQ(FormatosBoleto::LinhaAvalista(a), QString());
    EXPECT_EQ(FormatosBoleto::EnderecoAvalista(a), QString());
    a.NomeAvalista = QStringLiteral("José");
    EXPECT_EQ(FormatosBoleto::LinhaAvalista(a), QStringLiteral("José - CPF:  529.982.247-25"));
    // With a name set, the address line keeps its separators around the empty fields, with only
    // the city filled in.
    EXPECT_EQ(FormatosBoleto::EnderecoAvalista(a), QStringLiteral("   - , Sumaré /  - "));
}

} // namespace
