/*
 * Builds Banco Mercantil's nosso número, check digit, barcode free field and CNAB 400 remittance,
 * and refuses CNAB 240. Every nosso-número output comes from one base block of agency, modality,
 * wallet and six-digit number, with the check digit appended. The printed field, the free field
 * and the detail record all take their number from that block, so changing its layout changes all
 * three. Both CNAB 400 records number themselves from the count of lines already in the
 * remittance, so the header must be appended first.
 */
#include "VzBancoMercantil.h"

#include "CamposRegistro.h"
#include "TabelasRetorno.h"

#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"

namespace {

using namespace CamposRegistro;
using T = TVzTipoOcorrencia;

// One field name is shared by the header and the detail, so both report sequence errors the same
// way.
const QString CampoSequencia = QStringLiteral("Sequência do registro");

// Remittance commands of the detail, written and read back; a command not listed is "01".
constexpr TComandoRemessa Comandos[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {8, T::toRemessaAlterarNumeroControle},
    {9, T::toRemessaProtestar},
    {18, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, T::toRemessaCancelarInstrucaoProtesto},
    {31, T::toRemessaOutrasOcorrencias},
};

// Hooks the command table into the base's code tables, so the base reads these codes back from
// returns; the other slots stay empty.
const TTabelasCodigos Tabelas{nullptr, Comandos, {}};

// Used only to build the nosso-número base. A modality whose trimmed text is not exactly two
// characters, such as an empty one, becomes "22".
QString Modalidade(const TVzCedente& cedente) {
    return cedente.Modalidade().trimmed().size() == 2 ? cedente.Modalidade() : QStringLiteral("22");
}

} // namespace

// A six-character maximum nosso número matches the width the base block pads it to.
TVzBancoMercantil::TVzBancoMercantil(TVzBanco& banco) : TVzBancoClass(banco) {
    FNumero = 389;
    FDigito = 1;
    FNome = QStringLiteral("Banco Mercantil");
    FTamanhoMaximoNossoNum = 6;
    FTamanhoCarteira = 2;
    FTabelas = &Tabelas;
}

QString TVzBancoMercantil::MontarBaseNossoNumero(const TVzTitulo& titulo) const {
    const TVzCedente& cedente = Cedente();
    // The agency is zero-filled on the left in the block and in the digit's input alike, so that the
    // printed digit checks against the printed number.
    return Texto::PreencherEsquerda(cedente.Agencia().trimmed(), 4, QLatin1Char('0')) + Modalidade(cedente) +
           titulo.Carteira() + ZerosADireita(titulo.NossoNumero(), 6);
}

// The calculator returned by Modulo() is shared, so it is put back to its standard scheme and
// starting multiplier before each use. Its input is the whole base block, agency included.
QString TVzBancoMercantil::CalcularDigitoVerificador(const TVzTitulo& titulo) {
    TVzCalcDigito& modulo = Modulo();
    modulo.CalculoPadrao();
    modulo.SetMultiplicadorAtual(2);
    modulo.SetDocumento(MontarBaseNossoNumero(titulo));
    modulo.Calcular();
    return QString::number(modulo.DigitoFinal());
}

// Example: agency "123", modality "22", wallet "09" and number "456789" give base
// "01232209456789", 14 digits, then the check digit, 15 in all.
QString TVzBancoMercantil::MontarNossoNumeroComAgencia(const TVzTitulo& titulo) {
    return MontarBaseNossoNumero(titulo) + CalcularDigitoVerificador(titulo);
}

QString TVzBancoMercantil::MontarCampoNossoNumero(const TVzTitulo& titulo) {
    // Skips the four-digit agency. From the example block, this keeps "2209456789" plus the digit,
    // 11 characters.
    return MontarNossoNumeroComAgencia(titulo).mid(4, 11);
}

// Printed as agency, hyphen, agency digit, slash and cedente code, for example "0123-4/567890".
QString TVzBancoMercantil::MontarCampoCodigoCedente(const TVzTitulo&) const {
    const TVzCedente& c = Cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito() + QLatin1Char('/') + c.CodigoCedente();
}

// 15 nosso-número digits, 9 for the cedente code and one discount flag make the 25-character free
// field. The flag is "2" only when a discount value is above zero.
QString TVzBancoMercantil::MontarCampoLivre(const TVzTitulo& titulo) {
    return MontarNossoNumeroComAgencia(titulo) + ZerosADireita(Cedente().CodigoCedente(), 9) +
           (titulo.ValorDesconto() > Currency() ? QStringLiteral("2") : QStringLiteral("0"));
}

void TVzBancoMercantil::GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    // Every field is placed by its start and end position in the 400-column line.
    TRegistroCNAB r(400);
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .Texto(27, 30, Texto::SomenteNumeros(cedente.Agencia()))
        .Documento(31, 45, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"))
        .Brancos(46, 46)
        .Texto(47, 76, cedente.Nome())
        .Texto(77, 94, QStringLiteral("389BANCO MERCANTIL"))
        .Data(95, 100, Boleto().Hoje())
        .Brancos(101, 381)
        .Texto(382, 389, QStringLiteral("01600"))
        .Numero(390, 394, numeroRemessa, QStringLiteral("Número da remessa"))
        .Numero(395, 400, int(remessa.size()) + 1, CampoSequencia);
    // The line is turned to upper case before it is stored.
    remessa.append(MaiusculasRegistro(r.Linha()));
}

void TVzBancoMercantil::GerarRegistroHeader240(int, TRemessaCNAB&) {
    // Refused before anything is written: the bank has no CNAB 240 title records.
    throw EVeloraErro(QStringLiteral("O Banco Mercantil não aceita remessa no layout CNAB 240. "
                                     "Gere a remessa no layout CNAB 400."));
}

void TVzBancoMercantil::GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    // A fine is coded only for a percentage above zero. Otherwise the fine code is "000".
    const bool multa = titulo.PercentualMulta() > Currency();

    TRegistroCNAB r(400);
    r.Texto(1, 1, QStringLiteral("1"))
        .Texto(2, 4, multa ? QStringLiteral("092") : QStringLiteral("000"))
        .Numero(5, 17, titulo.PercentualMulta().RoundABNT(2).Raw() / 100, QStringLiteral("Multa"))
        .Data(18, 23, titulo.Vencimento().addDays(1))
        .Brancos(24, 28)
        .NumeroTexto(29, 37, cedente.CodigoCedente().trimmed(), QStringLiteral("Código do cedente"))
        .TextoDireita(38, 62, titulo.SeuNumero(), QLatin1Char('0'))
        .NumeroTexto(63, 77, MontarNossoNumeroComAgencia(titulo), QStringLiteral("Nosso número"))
        .Brancos(78, 82)
        .Documento(83, 97, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"))
        .Valor(98, 107, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Texto(108, 108, QStringLiteral("1"))
        .Texto(109, 110, CodigoDoComando(Comandos, titulo.OcorrenciaOriginal().Tipo()))
        .Texto(111, 120, titulo.NumeroDocumento())
        .Data(121, 126, titulo.Vencimento())
        .Valor(127, 139, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Texto(140, 147, QStringLiteral("38900000"))
        .Texto(148, 149, QStringLiteral("01"))
        .Texto(150, 150,
               titulo.Aceite() == TVzAceiteTitulo::atSim ? QStringLiteral("S") : QStringLiteral("N"))
        .Data(151, 156, titulo.DataDocumento())
        .Texto(157, 158, ZerosADireita(titulo.Instrucao1(), 2))
        .Texto(159, 160, ZerosADireita(titulo.Instrucao2(), 2))
        .Valor(161, 173, titulo.ValorMoraJuros(), QStringLiteral("Juros de mora"))
        .Texto(174, 179, DataOuZeros(titulo.DataDesconto(), 6))
        .Valor(180, 192, titulo.ValorDesconto(), QStringLiteral("Valor do desconto"))
        .Zeros(193, 218)
        .Texto(219, 220, TipoInscricaoSacadoToCodigo(titulo))
        .Documento(221, 234, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
        .Texto(235, 274, sacado.NomeSacado)
        .Texto(275, 314, sacado.Logradouro + sacado.Numero)
        .Texto(315, 326, sacado.Bairro)
        // Digits only: a CEP typed with its hyphen would lose its last digit.
        .Texto(327, 334, ZerosADireita(Texto::SomenteNumeros(sacado.CEP), 8))
        .Texto(335, 349, sacado.Cidade)
        .Texto(350, 351, sacado.UF)
        .Texto(352, 381, sacado.SacadoAvalista.NomeAvalista)
        .Brancos(382, 393)
        .Texto(394, 394, QStringLiteral("1"))
        .Numero(395, 400, int(remessa.size()) + 1, CampoSequencia);
    remessa.append(MaiusculasRegistro(r.Linha()));
}
