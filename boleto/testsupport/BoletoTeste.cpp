/*
 * Fills a TVzBoleto with a fixed beneficiary, a fixed clock and numbered titles, so that
 * bank-layout tests get the same output on every run. PrepararBanco picks the bank and writes each
 * beneficiary bank field. AdicionarTitulo then appends titles to the component's list, and every
 * value of a title is derived from its number. PrepararBradesco chains the two: the bank first,
 * then titles 1 to `titulos`.
 */
#include "BoletoTeste.h"

#include "boleto/VzBoleto.h"

namespace BoletoTeste {

void PrepararBanco(TVzBoleto& boleto, TVzTipoCobranca banco) {
    // The clock is a fixed moment, so any date or time the component takes from its clock is the
    // same on every run.
    boleto.SetRelogio([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 30, 15)); });
    boleto.Banco().SetTipoCobranca(banco);
    TVzCedente& c = boleto.Cedente();
    c.SetNome(QStringLiteral("Comércio Paulista Ltda"));
    c.SetTipoInscricao(TVzPessoa::pJuridica);
    c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    c.SetLogradouro(QStringLiteral("Av. Brasil"));
    c.SetNumeroRes(QStringLiteral("1500"));
    c.SetBairro(QStringLiteral("Jardim Guanabara"));
    c.SetCidade(QStringLiteral("Campinas"));
    c.SetUF(QStringLiteral("SP"));
    c.SetCEP(QStringLiteral("13073-001"));
    c.SetTelefone(QStringLiteral("(19) 3232-4545"));

    struct Campos {
        const char *agencia, *agenciaDigito, *conta, *contaDigito, *codigo, *convenio, *modalidade,
            *transmissao;
    };
    // Every case starts from the agency and account most banks share, with empty code, agreement,
    // modality and transmission. A case overrides only what its bank needs, so a bank with no case
    // of its own keeps these defaults.
    Campos f{"1234", "5", "12345", "6", "", "", "", ""};
    switch (banco) {
    case TVzTipoCobranca::cobBradesco:
        f.codigo = "1234567";
        break;
    case TVzTipoCobranca::cobBancoDoBrasil:
        f.convenio = "123456";
        f.modalidade = "19";
        break;
    case TVzTipoCobranca::cobItau:
        f = {"57", "", "12345", "6", "", "", "", ""};
        break;
    case TVzTipoCobranca::cobCaixaEconomica:
        f = {"1234", "", "12345", "6", "123456", "", "", ""};
        break;
    case TVzTipoCobranca::cobSantander:
        f = {"1234", "5", "123456789", "0", "1234567", "", "101", "123400001234567"};
        break;
    case TVzTipoCobranca::cobSicred:
        f = {"100", "12", "987", "6", "34567", "", "", ""};
        break;
    case TVzTipoCobranca::cobBanrisul:
        f = {"1102", "", "123456", "7", "900015046", "1102900015046", "", ""};
        break;
    default:
        break;
    }
    // All eight fields are written on each call, the empty ones too, so preparing again with
    // another bank writes over the previous bank's code, agreement or modality.
    c.SetAgencia(QString::fromLatin1(f.agencia));
    c.SetAgenciaDigito(QString::fromLatin1(f.agenciaDigito));
    c.SetConta(QString::fromLatin1(f.conta));
    c.SetContaDigito(QString::fromLatin1(f.contaDigito));
    c.SetCodigoCedente(QString::fromLatin1(f.codigo));
    c.SetConvenio(QString::fromLatin1(f.convenio));
    c.SetModalidade(QString::fromLatin1(f.modalidade));
    c.SetCodigoTransmissao(QString::fromLatin1(f.transmissao));
}

void PrepararBradesco(TVzBoleto& boleto, int titulos) {
    PrepararBanco(boleto, TVzTipoCobranca::cobBradesco);
    for (int i = 1; i <= titulos; ++i)
        AdicionarTitulo(boleto, i);
}

// Each value follows from numero. For numero 2: nosso número "2", document "NF-2", due one day
// after the base due date, value 50 + 100 × 2 = 250, and payer house number 10 + 2 = 12.
TVzTitulo& AdicionarTitulo(TVzBoleto& boleto, int numero, const QString& carteira) {
    TVzTitulo& t = boleto.CriarTituloNaLista();
    t.SetCarteira(carteira);
    t.SetNossoNumero(QString::number(numero));
    t.SetNumeroDocumento(QStringLiteral("NF-%1").arg(numero));
    t.SetVencimento(QDate(2025, 3, 10).addDays(numero - 1));
    t.SetDataDocumento(QDate(2025, 3, 5));
    t.SetValorDocumento(Currency(50 + 100 * numero));
    t.Mensagem().append(QStringLiteral("Referente à nota fiscal %1").arg(numero));
    TVzSacado& s = t.Sacado();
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
