/*
 * Fills a TVzBoleto with a fixed Bradesco beneficiary and a run of numbered titles, so each test
 * starts from the same data. PrepararBradesco fixes the clock and the beneficiary, then calls
 * AdicionarTitulo for numbers 1 to `titulos`. AdicionarTitulo can also be called alone to add one
 * more title, with every varying field derived from its number.
 */
#include "BoletoTeste.h"

#include "boleto/VzBoleto.h"

namespace BoletoTeste {

void PrepararBradesco(TVzBoleto& boleto, int titulos) {
    boleto.SetRelogio([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 30, 15)); });
    boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBradesco);
    TVzCedente& c = boleto.Cedente();
    c.SetNome(QStringLiteral("Comércio Paulista Ltda"));
    c.SetTipoInscricao(TVzPessoa::pJuridica);
    c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    c.SetCodigoCedente(QStringLiteral("1234567"));
    c.SetAgencia(QStringLiteral("1234"));
    c.SetAgenciaDigito(QStringLiteral("5"));
    c.SetConta(QStringLiteral("12345"));
    c.SetContaDigito(QStringLiteral("6"));
    c.SetLogradouro(QStringLiteral("Av. Brasil"));
    c.SetNumeroRes(QStringLiteral("1500"));
    c.SetBairro(QStringLiteral("Jardim Guanabara"));
    c.SetCidade(QStringLiteral("Campinas"));
    c.SetUF(QStringLiteral("SP"));
    c.SetCEP(QStringLiteral("13073-001"));
    c.SetTelefone(QStringLiteral("(19) 3232-4545"));
    // With `titulos` at 0 or below the loop adds nothing, leaving a beneficiary with no titles.
    for (int i = 1; i <= titulos; ++i)
        AdicionarTitulo(boleto, i);
}

TVzTitulo& AdicionarTitulo(TVzBoleto& boleto, int numero) {
    TVzTitulo& t = boleto.CriarTituloNaLista();
    t.SetCarteira(QStringLiteral("09"));
    t.SetNossoNumero(QString::number(numero));
    t.SetNumeroDocumento(QStringLiteral("NF-%1").arg(numero));
    // Number 3 gives nosso número "3", document "NF-3", due 12/03/2025 and Currency(350); each
    // further number adds one day and 100.
    t.SetVencimento(QDate(2025, 3, 10).addDays(numero - 1));
    t.SetDataDocumento(QDate(2025, 3, 5));
    t.SetValorDocumento(Currency(50 + 100 * numero));
    t.Mensagem().append(QStringLiteral("Referente à nota fiscal %1").arg(numero));
    TVzSacado& s = t.Sacado();
    // Only the payer's name and street number vary per title; the CPF and the rest of the address
    // are the same for all.
    s.NomeSacado = QStringLiteral("Cliente %1 da Silva").arg(numero);
    s.CNPJCPF = QStringLiteral("529.982.247-25");
    s.Logradouro = QStringLiteral("Rua das Flores");
    s.Numero = QString::number(10 + numero);
    s.Bairro = QStringLiteral("Centro");
    s.Cidade = QStringLiteral("Campinas");
    s.UF = QStringLiteral("SP");
    s.CEP = QStringLiteral("13015-904");
    return t;
}

} // namespace BoletoTeste
