/*
 * Turns title, beneficiary, payer and guarantor data into the strings that the printed boleto
 * layouts show. Dates, money and the bank code get fixed formats. Blank or unset inputs fall back
 * to a default or to an empty string, so a layout can bind a field without checking it first.
 * Address and identity lines are plain concatenations of the record's fields, and no function
 * keeps state between calls.
 */
#include "FormatosBoleto.h"

#include "boleto/VzCedente.h"
#include "boleto/VzTitulo.h"
#include "platform/core/Currency.h"
#include "platform/core/Formatos.h"

namespace FormatosBoleto {

namespace {

// Serves both the payer and the guarantor, so it works with any type that has public Logradouro,
// Numero, Complemento, Bairro, Cidade, UF and CEP members. Empty parts keep their separators: an
// empty Complemento gives "Rua A 10  - Centro".
template <typename TEndereco> QString Endereco(const TEndereco& e) {
    return e.Logradouro + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento +
           QStringLiteral(" - ") + e.Bairro + QStringLiteral(", ") + e.Cidade + QStringLiteral(" / ") + e.UF +
           QStringLiteral(" - ") + e.CEP;
}

} // namespace

QString Data(const QDate& data) {
    return Formatos::FormatarData(QStringLiteral("dd/mm/yyyy"), data.isValid() ? data : QDate(1899, 12, 30));
}

QString Dinheiro(Currency valor) {
    return Formatos::Decimais(valor, 2);
}

QString Vencimento(const TVzTitulo& titulo) {
    return titulo.Vencimento().isValid() ? Data(titulo.Vencimento()) : QString();
}

QString ValorDocumento(const TVzTitulo& titulo) {
    return titulo.ValorDocumento() > Currency() ? Dinheiro(titulo.ValorDocumento()) : QString();
}

QString DataProcessamento(const TVzTitulo& titulo, const QDate& hoje) {
    return Data(titulo.DataProcessamento().isValid() ? titulo.DataProcessamento().date() : hoje);
}

QString EspecieMoeda(const TVzTitulo& titulo) {
    // Tests the trimmed text but returns EspecieMod untrimmed, so " R$ " keeps its spaces.
    return titulo.EspecieMod().trimmed().isEmpty() ? QStringLiteral("R$") : titulo.EspecieMod();
}

QString Aceite(const TVzTitulo& titulo) {
    return titulo.Aceite() == TVzAceiteTitulo::atSim ? QStringLiteral("S") : QStringLiteral("N");
}

QString CodigoBanco(int numero, int digito) {
    // Pads to three digits, so bank 1 with digit 9 gives "001-9". Nothing is truncated, so 1234
    // keeps all four digits.
    return QString::number(numero).rightJustified(3, QLatin1Char('0')) + QLatin1Char('-') +
           (digito >= 10 ? QStringLiteral("X") : QString::number(digito));
}

QString PrefixoDocumento(TVzPessoa pessoa) {
    switch (pessoa) {
    case TVzPessoa::pFisica:
        return QStringLiteral("CPF: ");
    case TVzPessoa::pJuridica:
        return QStringLiteral("CNPJ: ");
    default:
        return QStringLiteral("DOC.: ");
    }
}

QString LinhaBeneficiario(const TVzCedente& c) {
    return c.Nome() + QStringLiteral(" - ") + PrefixoDocumento(c.TipoInscricao()) + c.CNPJCPF();
}

QString EnderecoBeneficiario(const TVzCedente& c) {
    // Unlike EnderecoBeneficiarioEntrega, this drops an empty Complemento together with its space
    // and ends with the phone.
    return c.Logradouro() + QLatin1Char(',') + c.NumeroRes() + QLatin1Char(' ') +
           (c.Complemento().isEmpty() ? QString() : c.Complemento() + QLatin1Char(' ')) + c.Bairro() +
           QStringLiteral(", ") + c.Cidade() + QLatin1Char('/') + c.UF() + QLatin1Char(' ') + c.CEP() +
           QStringLiteral(" Fone: ") + c.Telefone();
}

QString EnderecoPagador(const TVzSacado& s) {
    return Endereco(s);
}

QString EnderecoBeneficiarioEntrega(const TVzCedente& c) {
    return c.Logradouro() + QLatin1Char(' ') + c.NumeroRes() + QStringLiteral(" - ") + c.Complemento() +
           QLatin1Char(' ') + c.Bairro() + QStringLiteral(", ") + c.Cidade() + QStringLiteral(" / ") +
           c.UF() + QStringLiteral(" - ") + c.CEP();
}

QString LinhaPagadorEntrega(const TVzSacado& s) {
    // Chooses the prefix by length rather than by the payer's Pessoa: an 11-character document
    // gets "CPF: " and a 14-character one gets "CNPJ: ".
    return s.NomeSacado + QStringLiteral(" - ") +
           (s.CNPJCPF.size() < 12 ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) + s.CNPJCPF;
}

QString LinhaAvalista(const TVzSacadoAvalista& a) {
    if (a.NomeAvalista.isEmpty()) return {};
    return a.NomeAvalista + QStringLiteral(" - ") + PrefixoDocumento(a.Pessoa) + QLatin1Char(' ') + a.CNPJCPF;
}

QString EnderecoAvalista(const TVzSacadoAvalista& a) {
    return a.NomeAvalista.isEmpty() ? QString() : Endereco(a);
}

} // namespace FormatosBoleto
