/*
 * Builds and reads Banrisul (041) collection files: the barcode free field and nosso número with
 * their two ASBACE check digits, CNAB 400 and CNAB 240 remittance records, and the readers for
 * both return layouts. Static tables of movement codes, return occurrences and motives are bundled
 * in Tabelas, which the constructor hands to the base class through FTabelas. Remittances must be
 * written in order: header, one transaction per title, then trailer. The header resets the running
 * totals and segment counters, the transactions add to them, and the trailer writes and clears
 * them. Return reading checks the bank and beneficiary in the header before any title line is
 * read.
 */
#include "VzBanrisul.h"

#include "CamposRegistro.h"
#include "TabelasRetorno.h"

#include "boleto/LinhaRetorno.h"
#include "boleto/RegistroCNAB.h"
#include "boleto/VzBanco.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

#include <algorithm>

namespace {

using CamposRegistro::Depois;
using T = TVzTipoOcorrencia;
using L = TCamadaRetorno;

const QString CampoSequencia = QStringLiteral("Sequência do registro");
const QString CampoMulta = QStringLiteral("Multa");

// Movement codes of a command, by layout; a command not listed is "01".
constexpr TMovimentoRemessa Movimentos[] = {
    {T::toRemessaBaixar, "02", "02"},
    {T::toRemessaConcederAbatimento, "04", "04"},
    {T::toRemessaCancelarAbatimento, "05", "05"},
    {T::toRemessaAlterarVencimento, "06", "06"},
    {T::toRemessaProtestar, "09", "09"},
    {T::toRemessaSustarProtesto, "10", nullptr},
    {T::toRemessaAlterarNumeroDiasProtesto, "16", nullptr},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, nullptr, "18"},
    {T::toRemessaCancelarInstrucaoProtesto, nullptr, "19"},
    {T::toRemessaOutrasOcorrencias, nullptr, "31"},
};

// Picks the command's code from Movimentos through CodigoMovimento; c240 chooses which layout's
// code is used.
QString Movimento(T tipo, bool c240) {
    return CodigoMovimento(Movimentos, tipo, c240);
}

// Numeric movement codes and the command each one stands for; they reach the base class as the
// second member of Tabelas.
constexpr CamposRegistro::TComandoRemessa CodigosRemessa[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {9, T::toRemessaProtestar},
    {10, T::toRemessaSustarProtesto},
    {16, T::toRemessaAlterarNumeroDiasProtesto},
};

// "AB" of a CNAB 240 return, a collection in transit, has this number of its own.
constexpr int CodigoEmTransito = 999;

// One row per code and layout. The same number can mean different things in each layout: 4 is a
// portfolio transfer in CNAB 240 but a write-off by edict in CNAB 400. L::Ambos rows serve both
// layouts.
const TOcorrenciaRetorno LinhasOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, L::C240, "02–Entrada Confirmada"},
    {2, T::toRetornoRegistroConfirmado, L::C400, "02–Confirmação de entrada"},
    {3, T::toRetornoRegistroRecusado, L::Ambos, "03–Entrada Rejeitada"},
    {4, T::toRetornoTransferenciaCarteira, L::C240, "04–Reembolso e Transf. ou Transf. de Carteira"},
    {4, T::toRetornoBaixaLiquidadoEdital, L::C400, "04-Baixa de Título Liquidado por Edital"},
    {5, T::toRetornoReembolsoDevolucaoDescontoVendor, L::C240, "05–Reembolso e Devolucao Desconto e Vendor"},
    {6, T::toRetornoLiquidado, L::C240, "06–Liquidação"},
    {6, T::toRetornoLiquidado, L::C400, "06-Liquidação Normal"},
    {7, T::toRetornoLiquidadoParcialmente, L::C240, ""},
    {7, T::toRetornoLiquidadoParcialmente, L::C400, "07-Liquidação Parcial"},
    {8, T::toRetornoLiquidadoSaldoRestante, L::C400, "08-Baixa por Pagamento, Liquidação pelo Saldo"},
    {9, T::toRetornoBaixado, L::C240, "09–Baixa"},
    {10, T::toRetornoBaixadoInstAgencia, L::C400, "10-Baixado Conforme Instruções"},
    {11, T::toRetornoTituloEmSer, L::C240, "11–Títulos em Carteira (em ser)"},
    {12, T::toRetornoAbatimentoConcedido, L::C240, "12–Confirmação Recebimento Instrução de Abatimento"},
    {12, T::toRetornoAbatimentoConcedido, L::C400, "12-Concessão de Abatimento"},
    {13, T::toRetornoAbatimentoCancelado, L::C240,
     "13–Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {13, T::toRetornoAbatimentoCancelado, L::C400, "13-Cancelamento de Abatimento"},
    {14, T::toRetornoVencimentoAlterado, L::C240,
     "14–Confirmação Recebimento Instrução Alteração de Vencimento"},
    {14, T::toRetornoVencimentoAlterado, L::C400, "14-Vencimento Alterado"},
    {15, T::toRetornoProtestoImediatoFalencia, L::C240, "15–Confirmação de Protesto Imediato por Falencia"},
    {15, T::toRetornoLiquidadoEmCartorio, L::C400, "15-Pagamento em Cartório"},
    {16, T::toRetornoDadosAlterados, L::C400, "16-Alteração de Dados"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, L::C240,
     "17–Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {18, T::toRetornoAlteracaoInstrucao, L::C400, "18-Alteração de Instruções"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, L::C240,
     "19–Confirmação Recebimento Instrução de Protesto"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, L::C400, "19-Confirmação de Instrução Protesto"},
    {20, T::toRetornoInstrucaoCancelada, L::C240,
     "20–Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {20, T::toRetornoInstrucaoCancelada, L::C400, "20-Confirmação de Instrução para Sustar Protesto"},
    {21, T::toRetornoAguardandoAutorizacaoProtestoEdital, L::C400,
     "21-Aguardando Autorização para Protesto por Edital"},
    {22, T::toRetornoProtestoSustado, L::C400,
     "22-Protesto Sustado por Alteração de Vencimento e Prazo de Cartório"},
    {23, T::toRetornoEntradaEmCartorio, L::C240, "23–Remessa a Cartório"},
    {23, T::toRetornoEntradaEmCartorio, L::C400, "23-Confirmação da Entrada em Cartório"},
    {24, T::toRetornoReservado, L::C240, "24–Reservado"},
    {25, T::toRetornoBaixaPorProtesto, L::C240, "25–Protestado e Baixado"},
    {25, T::toRetornoBaixadoPorDevolucao, L::C400, "25-Devolução, Liquidado Anteriormente"},
    {26, T::toRetornoInstrucaoRejeitada, L::C240, "26–Instrução Rejeitada"},
    {26, T::toRetornoDevolvidoPeloCartorio, L::C400, "26-Devolvido pelo Cartório - Erro de Informação"},
    {27, T::toRetornoDadosAlterados, L::C240, "27–Confirmação do Pedido de Alteração de Outros Dados"},
    {28, T::toRetornoDebitoTarifas, L::C240, "28–Débito de Tarifas/Custo"},
    {30, T::toRetornoAlteracaoDadosRejeitados, L::C240, "30–Alteração de Dados Rejeitada"},
    {30, T::toRetornoCobrancaCreditar, L::C400, "30-Cobrança a Creditar"},
    {31, T::toRetornoTransitoPagoCartorio, L::C400, "31-Título em Trânsito pago em Cartório"},
    {32, T::toRetornoReembolsoTransferenciaDescontoVendor, L::C400,
     "32-Reembolso e Transferência Desconto e Vendor ou Carteira em Garantia"},
    {33, T::toRetornoReembolsoDevolucaoDescontoVendor, L::C400, "33-Reembolso e Devolução Desconto e Vendor"},
    {34, T::toRetornoReembolsoNaoEfetuado, L::C400, "34-Reembolso não Efetuado por Falta de Saldo"},
    {40, T::toRetornoBaixaPorProtesto, L::C400, "40-Baixa de Títulos Protestados"},
    {41, T::toRetornoDespesasProtesto, L::C400, "41-Despesas de Aponte"},
    {42, T::toRetornoRecebimentoInstrucaoAlterarDados, L::C400, "42-Alteração de Título"},
    {43, T::toRetornoRelacaoDeTitulos, L::C400, "43-Relação de Títulos"},
    {44, T::toRetornoDebitoMensalTarifasManutencaoTitulosVencidos, L::C400, "44-Manutenção Mensal"},
    {45, T::toRetornoSustacaoEnvioCartorio, L::C400, "45-Sustação de Cartório e Envio de Título a Cartório"},
    {46, T::toRetornoDebitoTarifas, L::C400, "46-Fornecimento de Formulário Pré-Impresso"},
    {47, T::toRetornoPagadorDDA, L::C400, "47-Confirmação de Entrada-Pagador DDA"},
    {68, T::toRetornoAcertoDadosRateioCredito, L::C400, "68-Acerto dos Dados do Rateio de Crédito"},
    {69, T::toRetornoCancelamentoDadosRateio, L::C400, "69-Cancelamento dos Dados do Rateio"},
    {CodigoEmTransito, T::toRetornoEmTransito, L::C240, "AB – Cobrança a Creditar (em trânsito)*"},
    {CodigoEmTransito, T::toRetornoEmTransito, L::C400, nullptr},
};
const TTabelaOcorrencias Ocorrencias(LinhasOcorrencias);

// Occurrences and remittance commands for the base class; the third table is left empty.
const TTabelasCodigos Tabelas{&Ocorrencias, CodigosRemessa, {}};

// Each group lists the occurrence types that share one motive list. Motive codes are two-character
// text, and some contain letters ("AA", "A4"), so lookups use the code as text rather than as a
// number.
const TTabelaMotivos Motivos(
    {
        {{T::toRetornoAlteracaoDadosRejeitados, T::toRetornoInstrucaoRejeitada, T::toRetornoRegistroRecusado},
         {
             {"01", "01-Código do Banco inválido"},
             {"02", "02-Código do registro detalhe inválido"},
             {"04", "04-Código de movimento não permitido para a carteira"},
             {"05", "05-Código de movimento inválido"},
             {"08", "08-Nosso Número inválido"},
             {"09", "09-Nosso Número duplicado"},
             {"10", "10-Carteira inválida"},
             {"15", "15-Características da cobrança incompatíveis"},
             {"16", "16-Data de vencimento inválida"},
             {"17", "17-Data de vencimento anterior à data de emissão"},
             {"18", "18-Vencimento fora do prazo de operação"},
             {"20", "20-Valor do título inválido"},
             {"21", "21-Espécie do título inválida"},
             {"23", "23-Aceite inválido"},
             {"24", "24-Data da emissão inválida"},
             {"25", "25-Data da emissão posterior à data de entrada"},
             {"26", "26-Código de juros de mora inválido"},
             {"27", "27-Valor/taxa de juros de mora inválido"},
             {"28", "28-Código do desconto inválido"},
             {"29", "29-Valor do desconto maior ou igual ao valor do título"},
             {"30", "30-Desconto a conceder não confere"},
             {"32", "32-Valor do IOF inválido"},
             {"33", "33-Valor do abatimento inválido"},
             {"34", "34-Valor do abatimento maior ou igual ao valor do título"},
             {"37", "37-Código para protesto inválido"},
             {"38", "38-Prazo para protesto inválido"},
             {"39", "39-Pedido de protesto não permitido para o título"},
             {"40", "40-Título com ordem de protesto emitida"},
             {"41", "41-Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
             {"42", "42-Código para baixa/devolução inválido"},
             {"43", "43-Prazo para baixa/devolução inválido"},
             {"44", "44-Código da moeda inválido"},
             {"45", "45-Nome do sacado não informado"},
             {"46", "46-Tipo/número de inscrição do sacado inválidos"},
             {"47", "47-Endereço do sacado não informado"},
             {"48", "48-CEP inválido"},
             {"49", "49-CEP sem praça de cobrança"},
             {"50", "50-CEP referente a um banco correspondente"},
             {"52", "52-Unidade da federação inválida"},
             {"53", "53-Tipo/número de inscrição do sacador/avalista inválidos"},
             {"54", "54-Sacador/avalista não informado"},
             {"57", "57-Código da multa inválido"},
             {"58", "58-Data da multa inválida"},
             {"59", "59-Valor/percentual da multa inválido"},
             {"60", "60-Movimento para título não cadastrado"},
             {"62", "62-Tipo de impressão inválido"},
             {"63", "63-Entrada de título já cadastrado"},
             {"79", "79-Data de juros de mora inválida"},
             {"80", "80-Data do desconto inválida"},
             {"81", "81-Tentativas de débito esgotadas - baixado"},
             {"83", "83-Venda do título não autorizada"},
             {"84", "84-Título não localizado na existência"},
             {"86", "86-Seu número inválido (para retorno de alteração)"},
         }},
        {{T::toRetornoBaixado},
         {
             {"AA", "Baixa por pagamento"},
             {"09", "Comandado Banco"},
             {"10", "Comandado cliente Arquivo"},
             {"11", "Comandado cliente On-Line"},
             {"12", "Decurso prazo - cliente"},
         }},
        {{T::toRetornoDebitoTarifas},
         {
             {"AA", "Tarifa de formulário Pré-Impresso"},
             {"01", "Tarifa de extrato de posição"},
             {"02", "Tarifa de manutenção de título vencido"},
             {"03", "Tarifa de sustação"},
             {"04", "Tarifa de protesto"},
             {"05", "Tarifa de outras instruções"},
             {"06", "Tarifa de outras ocorrências"},
             {"07", "Tarifa de envio de duplicata ao sacado"},
             {"08", "Custas de protesto"},
             {"09", "Custas de sustação de protesto"},
             {"10", "Custas do cartório distribuidor"},
             {"11", "Reservado"},
         }},
        {{T::toRetornoLiquidado, T::toRetornoLiquidadoAposBaixaOuNaoRegistro},
         {
             {"01", "Por saldo - Reservado"},
             {"02", "Por conta (parcial)"},
             {"03", "No próprio banco"},
             {"04", "Compensação Eletrônica"},
             {"05", "Compensação Convencional"},
             {"06", "Por meio Eletrônico"},
             {"07", "Reservado"},
             {"08", "Em Cartório"},
         }},
        {{T::toRetornoRegistroConfirmado}, {{"A4", "Sacado DDA"}}},
        {{T::toRetornoTituloEmSer},
         {
             {"70", "Título não selecionado por erro no CNPJ/CPF ou endereço"},
             {"76", "Banco aguarda cópia autenticada do documento"},
             {"77", "Título selecionado falta seu número"},
             {"78", "Título rejeitado pelo cartório por estar irregular"},
             {"79", "Título não selecionado - praça não atendida"},
             {"80", "Cartório aguarda autorização para protestar por edital"},
             {"90", "Protesto sustado por solicitação do cedente"},
             {"91", "Protesto sustado por alteração no vencimento"},
             {"92", "Aponte cobrado de título sustado"},
             {"93", "Protesto sustado por alteração no prazo do protesto"},
             {"95", "Entidade pública"},
             {"97", "Título em cartório"},
         }},
    },
    " - Outros Motivos", TFaltaMotivo::OutrosMotivos, true);

// Inscription type for the CNAB 240 file and batch headers: 1 for an individual, 2 for a company,
// and 9 for anything else.
QString InscricaoCedente(const TVzCedente& cedente) {
    switch (cedente.TipoInscricao()) {
    case TVzPessoa::pFisica:
        return QStringLiteral("1");
    case TVzPessoa::pJuridica:
        return QStringLiteral("2");
    default:
        return QStringLiteral("9");
    }
}

// Money in cents where the record wants a value, blanks where it has none.
void ValorOuBrancos(TRegistroCNAB& r, int inicio, int fim, Currency valor, const QString& campo) {
    // Zero and negative amounts both leave the field blank.
    if (valor > Currency())
        r.Valor(inicio, fim, valor, campo);
    else
        r.Brancos(inicio, fim);
}

} // namespace

// Sizes used by the shared code: an eight-digit nosso número, a four-digit agency, a
// twelve-character account and a one-character portfolio. Only mora code "01" is listed as
// accepted.
TVzBanrisul::TVzBanrisul(TVzBanco& banco) : TVzBancoClass(banco, 41, 8, QStringLiteral("Banrisul")) {
    FTamanhoMaximoNossoNum = 8;
    FTamanhoAgencia = 4;
    FTamanhoConta = 12;
    FTamanhoCarteira = 1;
    FCodigosMoraAceitos = QStringLiteral("01");
    FOrientacoesBanco = {QStringLiteral("SAC       BANRISUL - 0800 646 1515\r\n"
                                        "OUVIDORIA BANRISUL - 0800 644 2200")};
    // The base class reads occurrences, remittance commands and their codes through this pointer.
    FTabelas = &Tabelas;
}

// Modulo() returns one shared calculator, so every setting this result depends on is set again
// here before Calcular. The weights alternate between 2 and 1, starting at 2.
int TVzBanrisul::CalcularModulo10(const QString& digitos) {
    TVzCalcDigito& modulo = Modulo();
    modulo.SetFormulaDigito(TVzCalcDigFormula::frModulo10);
    modulo.SetMultiplicadorInicial(1);
    modulo.SetMultiplicadorFinal(2);
    modulo.SetMultiplicadorAtual(2);
    modulo.SetDocumento(digitos);
    modulo.Calcular();
    return modulo.DigitoFinal();
}

// With resto the raw remainder is returned. Otherwise the digit is 11 minus the remainder, and
// remainders 0 and 1 both give 0. For example, a remainder of 3 gives 8.
int TVzBanrisul::CalcularModulo11(const QString& digitos, int pesoMaximo, bool resto) {
    TVzCalcDigito& modulo = Modulo();
    modulo.CalculoPadrao();
    modulo.SetMultiplicadorFinal(pesoMaximo);
    modulo.SetDocumento(digitos);
    modulo.Calcular();
    const int r = modulo.ModuloFinal();
    if (resto) return r;
    return r > 1 ? 11 - r : 0;
}

// primeiro is both input and output. When it has to be bumped, the caller's first digit changes
// too, and the pair stays consistent. Weights run up to 7.
int TVzBanrisul::CalcularSegundoDigitoASBACE(const QString& chave, int& primeiro) {
    for (;;) {
        const int r = CalcularModulo11(chave + QString::number(primeiro), 7, true);
        // Remainder 1 has no digit: the first digit moves up by one and the second is weighed again.
        if (r == 1) {
            // Wraps 9 to 0 so the first digit always stays a single digit.
            primeiro = (primeiro + 1) % 10;
            continue;
        }
        return r == 0 ? 0 : 11 - r;
    }
}

// The first digit is the modulo 10 result over the key. The second is the modulo 11 result over
// the key followed by that first digit, which may move the first digit up. So a first digit of 4
// becomes 5 whenever "key + 4" leaves remainder 1.
QString TVzBanrisul::CalculaDigitosChaveASBACE(const QString& chave) {
    int primeiro = CalcularModulo10(chave);
    const int segundo = CalcularSegundoDigitoASBACE(chave, primeiro);
    return QString::number(primeiro) + QString::number(segundo);
}

// Lays out a 25-character field. Position 1 is 2 when the client prints the slips and 1 otherwise,
// position 2 is fixed at 1, then come the 4-digit agency, a 7-digit beneficiary code, the 8-digit
// nosso número and the constant "40".
QString TVzBanrisul::MontarCampoLivre(const TVzTitulo& titulo) {
    const TVzCedente& cedente = Cedente();
    TRegistroCNAB r(25);
    // The beneficiary code's last two digits are its own check digits, not part of the key.
    r.Texto(1, 1,
            cedente.ResponEmissao() == TVzResponEmissao::tbCliEmite ? QStringLiteral("2")
                                                                    : QStringLiteral("1"))
        .Texto(2, 2, QStringLiteral("1"))
        .NumeroTexto(3, 6, cedente.Agencia().left(4).trimmed(), QStringLiteral("Agência"))
        .NumeroTexto(7, 13, Texto::SomenteNumeros(cedente.CodigoCedente()).left(7),
                     QStringLiteral("Código do beneficiário"))
        .NumeroTexto(14, 21, titulo.NossoNumero(), QStringLiteral("Nosso número"))
        .Texto(22, 23, QStringLiteral("40"))
        .Zeros(24, 25);
    // The zeros at 24–25 only fill the record. The check digits are computed over the first 23
    // characters and then appended, so the result is again 25 long.
    const QString chave = r.Linha().left(23);
    return chave + CalculaDigitosChaveASBACE(chave);
}

// Pads to eight digits before computing, so "123" is checked as "00000123" and printed as
// "00000123." followed by its two digits. The same padding is used in the CNAB 400 record, so the
// digits match there.
QString TVzBanrisul::MontarCampoNossoNumero(const TVzTitulo& titulo) {
    const QString nosso = Texto::ZerosEsquerda(titulo.NossoNumero(), 8);
    return nosso + QLatin1Char('.') + CalculaDigitosChaveASBACE(nosso);
}

// Formats the agency, a dash and its digit when there is one, then the code split as six, one and
// two characters. For example, code "123456789" gives "123456.7.89". A shorter code yields empty
// pieces from mid instead of failing.
QString TVzBanrisul::MontarCampoCodigoCedente(const TVzTitulo&) const {
    const TVzCedente& cedente = Cedente();
    QString campo = cedente.Agencia().left(4);
    if (!cedente.AgenciaDigito().isEmpty()) campo += QLatin1Char('-') + cedente.AgenciaDigito();
    const QString& codigo = cedente.CodigoCedente();
    return campo + QLatin1Char('/') + codigo.left(6) + QLatin1Char('.') + codigo.mid(6, 1) +
           QLatin1Char('.') + codigo.mid(7, 2);
}

// The first four agency characters joined to every digit of the beneficiary code, placed in a
// 13-position numeric field. The CNAB 400 header and detail records both carry this, and the CNAB
// 240 headers use it when no agreement was typed.
QString TVzBanrisul::AgenciaCodigoCedente400() const {
    const TVzCedente& cedente = Cedente();
    return TRegistroCNAB(13)
        .NumeroTexto(1, 13,
                     cedente.Agencia().left(4).trimmed() + Texto::SomenteNumeros(cedente.CodigoCedente()),
                     QStringLiteral("Agência e código do beneficiário"))
        .Linha();
}

void TVzBanrisul::GerarRegistroHeader400(int, TRemessaCNAB& remessa) {
    // Cleared here so the trailer sums only the titles of this file.
    FTotal400 = Currency();
    TRegistroCNAB r(400, true);
    r.Texto(1, 9, QStringLiteral("01REMESSA"))
        .Brancos(10, 26)
        .Texto(27, 39, AgenciaCodigoCedente400())
        .Brancos(40, 46)
        .Texto(47, 76, Cedente().Nome())
        .Texto(77, 87, QStringLiteral("041BANRISUL"))
        .Brancos(88, 94)
        .Data(95, 100, Boleto().Hoje())
        .Brancos(101, 394)
        .Numero(395, 400, 1, CampoSequencia);
    // The header is the first record, so its sequence is fixed at 1.
    remessa.append(r);
}

void TVzBanrisul::GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    const QDate& vencimento = titulo.Vencimento();

    // Portfolio 08 by default, 06 when the bank prints the slips and 04 when the bank reprints
    // them.
    QString carteira = QStringLiteral("08");
    if (cedente.ResponEmissao() == TVzResponEmissao::tbBancoEmite) carteira = QStringLiteral("06");
    if (cedente.ResponEmissao() == TVzResponEmissao::tbBancoReemite) carteira = QStringLiteral("04");
    // Title type: 1 normally, C for a linked title and F for vendor.
    QString tipoTitulo = QStringLiteral("1");
    if (titulo.CaracTitulo() == TVzCaracTitulo::tcVinculada) tipoTitulo = QStringLiteral("C");
    if (titulo.CaracTitulo() == TVzCaracTitulo::tcVendor) tipoTitulo = QStringLiteral("F");
    // A missing mora code is written as "0".
    const QString mora = titulo.CodigoMora().isEmpty() ? QStringLiteral("0") : titulo.CodigoMora().trimmed();
    // Without a protest date the title is not protested (23); with one, protest (09) unless told otherwise.
    const bool protestar = Depois(titulo.DataProtesto(), vencimento);
    // Instruction 1 from the title is overwritten with 23 whenever there is no protest, even if
    // one was typed.
    QString instrucao1 = titulo.Instrucao1();
    if (!protestar)
        instrucao1 = QStringLiteral("23");
    else if (instrucao1.isEmpty())
        instrucao1 = QStringLiteral("09");
    QString instrucao2 = titulo.Instrucao2();
    // A fine with no second instruction gets instruction 18.
    if (titulo.PercentualMulta() > Currency() && instrucao2.isEmpty()) instrucao2 = QStringLiteral("18");

    TRegistroCNAB r(400, true);
    r.Texto(1, 1, QStringLiteral("1"))
        .Brancos(2, 17)
        .Texto(18, 30, AgenciaCodigoCedente400())
        .Brancos(31, 37)
        .Texto(38, 62, titulo.SeuNumero())
        .NumeroTexto(63, 70, titulo.NossoNumero(), QStringLiteral("Nosso número"))
        .Texto(71, 72, CalculaDigitosChaveASBACE(Texto::ZerosEsquerda(titulo.NossoNumero(), 8)))
        .Texto(73, 104, titulo.Mensagem().value(0))
        .Brancos(105, 107)
        .Texto(108, 108, tipoTitulo)
        .Texto(109, 110, Movimento(titulo.OcorrenciaOriginal().Tipo(), false))
        .Texto(111, 120, titulo.NumeroDocumento())
        .Data(121, 126, vencimento)
        .Valor(127, 139, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Texto(140, 142, QStringLiteral("041"))
        .Brancos(143, 147)
        .Texto(148, 149, carteira)
        .Texto(150, 150, AceiteToCodigo(titulo))
        .Data(151, 156, titulo.DataDocumento())
        .TextoDireita(157, 158, instrucao1.trimmed())
        .TextoDireita(159, 160, instrucao2.trimmed())
        .TextoDireita(161, 161, mora);
    ValorOuBrancos(r, 162, 173, titulo.ValorMoraJuros(), QStringLiteral("Juros de mora"));
    if (titulo.DataDesconto().isValid())
        r.Data(174, 179, titulo.DataDesconto());
    else
        r.Brancos(174, 179);
    ValorOuBrancos(r, 180, 192, titulo.ValorDesconto(), QStringLiteral("Valor do desconto"));
    ValorOuBrancos(r, 193, 205, titulo.ValorIOF(), QStringLiteral("Valor do IOF"));
    ValorOuBrancos(r, 206, 218, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"));
    r.Texto(219, 220, TipoInscricaoSacadoToCodigo(titulo))
        .Documento(221, 234, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do pagador"))
        .Texto(235, 269, sacado.NomeSacado)
        .Brancos(270, 274)
        .Texto(275, 314,
               sacado.Logradouro + QLatin1Char(' ') + sacado.Numero + QLatin1Char(' ') + sacado.Complemento)
        .Brancos(315, 321);
    // A negative fine is rejected before its field is written.
    ExigirNaoNegativo(titulo.PercentualMulta(), CampoMulta);
    // The percentage goes with one decimal and no point, so 2.5% is written as 25.
    if (titulo.PercentualMulta() > Currency())
        r.Numero(322, 324, (titulo.PercentualMulta() * 10).RoundABNT(0).Trunc(), CampoMulta);
    else
        r.Brancos(322, 324);
    // Days from the due date to the start of interest; a date on or before the due date counts as
    // 0. For example, due on the 10th with interest from the 13th gives 3.
    r.Numero(325, 326,
             Depois(titulo.DataMoraJuros(), vencimento) ? vencimento.daysTo(titulo.DataMoraJuros()) : 0,
             QStringLiteral("Dias para juros"))
        .Texto(327, 334,
               Texto::PreencherDireita(
                   DigitosDoCampo(Texto::SomenteNumeros(sacado.CEP), 8, QStringLiteral("CEP do pagador")), 8,
                   QLatin1Char('0')))
        .Texto(335, 349, sacado.Cidade)
        .Texto(350, 351, sacado.UF)
        .Brancos(352, 369);
    // Days from the due date to the protest date, written only when protesting.
    if (protestar)
        r.Numero(370, 371, vencimento.daysTo(titulo.DataProtesto()), QStringLiteral("Dias de protesto"));
    else
        r.Brancos(370, 371);
    // The header already sits in remessa, so the first title is sequence 2 and each later record
    // follows on.
    r.Brancos(372, 394).Numero(395, 400, remessa.size() + 1, CampoSequencia);
    remessa.append(r);
    // Added after the record is appended, so a title that throws while being built is not counted
    // in the trailer total.
    FTotal400 += titulo.ValorDocumento();
}

// Writes the sum kept since the header, numbered as the next record after the last title.
void TVzBanrisul::GerarRegistroTrailler400(TRemessaCNAB& remessa) {
    TRegistroCNAB r(400, true);
    r.Texto(1, 1, QStringLiteral("9"))
        .Brancos(2, 27)
        .Valor(28, 40, FTotal400, QStringLiteral("Valor total dos títulos"))
        .Brancos(41, 394)
        .Numero(395, 400, remessa.size() + 1, CampoSequencia);
    remessa.append(r);
}

void TVzBanrisul::GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) {
    // Resets the segment number, total and R count so a new file does not inherit those of an
    // earlier one.
    FSegmentos240 = 0;
    FTotal240 = Currency();
    FiQtdSegmentoR = 0;
    const TVzCedente& cedente = Cedente();
    const QDateTime agora = Boleto().Agora();
    // Banrisul knows an office by its agency and code, which the CNAB 400 header carries; an agreement typed
    // goes as typed.
    const QString convenio =
        ConvenioInformado() ? Texto::SomenteNumeros(cedente.Convenio()) : AgenciaCodigoCedente400();
    const QString agencia = Texto::SomenteNumeros(cedente.Agencia());
    const QString conta = Texto::SomenteNumeros(cedente.Conta());

    TRegistroCNAB arquivo(240);
    arquivo.Texto(1, 8, QStringLiteral("04100000"))
        .Brancos(9, 17)
        .Texto(18, 18, InscricaoCedente(cedente))
        .Documento(19, 32, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do beneficiário"))
        .NumeroTexto(33, 45, convenio, QStringLiteral("Convênio"))
        .Brancos(46, 52)
        .Texto(53, 53, QStringLiteral("0"))
        .NumeroTexto(54, 57, agencia, QStringLiteral("Agência"))
        .TextoDireita(58, 58, cedente.AgenciaDigito())
        .NumeroTexto(59, 70, conta, QStringLiteral("Conta"))
        .Texto(71, 71, cedente.ContaDigito())
        .Brancos(72, 72)
        .Texto(73, 102, cedente.Nome())
        .Texto(103, 132, Nome().toUpper())
        .Brancos(133, 142)
        .Texto(143, 143, QStringLiteral("1"))
        .Texto(144, 157, agora.toString(QStringLiteral("ddMMyyyyHHmmss")))
        .Numero(158, 163, numeroRemessa, QStringLiteral("Número da remessa"))
        .Texto(164, 171, QStringLiteral("04000000"))
        .Brancos(172, 240);

    TRegistroCNAB lote(240);
    lote.Texto(1, 17, QStringLiteral("04100011R0100020 "))
        .Texto(18, 18, InscricaoCedente(cedente))
        .Documento(19, 33, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do beneficiário"))
        .NumeroTexto(34, 46, convenio, QStringLiteral("Convênio"))
        .Brancos(47, 53)
        .NumeroTexto(54, 58, agencia, QStringLiteral("Agência"))
        .TextoDireita(59, 59, cedente.AgenciaDigito())
        .NumeroTexto(60, 71, conta, QStringLiteral("Conta"))
        .Texto(72, 72, cedente.ContaDigito())
        .Brancos(73, 73)
        .TextoDireita(74, 103, cedente.Nome())
        .Brancos(104, 183)
        .Numero(184, 191, numeroRemessa, QStringLiteral("Número da remessa"))
        .Data(192, 199, Boleto().Hoje())
        .Zeros(200, 207)
        .Brancos(208, 240);
    // The file header starts the first entry and the batch header continues it. That is why the
    // trailer counts this entry once for both headers.
    remessa.append(arquivo);
    remessa.Continuar(lote);
}

// Pre-increment, so the first segment after a header is numbered 1. Only the header and the
// trailer reset the count.
int TVzBanrisul::ProximoSegmento() {
    return ++FSegmentos240;
}

void TVzBanrisul::GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    const QDate& vencimento = titulo.Vencimento();
    const QString movimento = Movimento(titulo.OcorrenciaOriginal().Tipo(), true);

    // Refused before anything of the title is counted.
    QString baixa = titulo.Instrucao2().trimmed();
    // Only 0, 1, 2 or blank are accepted. The throw comes before any segment number or total
    // changes, so a refused title leaves the file's counters as they were.
    if (!baixa.isEmpty() && baixa != QLatin1String("0") && baixa != QLatin1String("1") &&
        baixa != QLatin1String("2"))
        throw EVeloraErro(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    // With no code given, 1 when a write-off date falls after the due date, and a blank otherwise.
    if (baixa.isEmpty())
        baixa = Depois(titulo.DataBaixa(), vencimento) ? QStringLiteral("1") : QStringLiteral(" ");

    qint64 diasProtesto = 0;
    if (titulo.DataProtesto().isValid() && vencimento.isValid())
        diasProtesto = vencimento.daysTo(titulo.DataProtesto());
    // Portfolio by characteristic: 1 simple, 2 linked, 3 pledged and 4 discounted.
    QString carteira = QStringLiteral("1");
    if (titulo.CaracTitulo() == TVzCaracTitulo::tcVinculada) carteira = QStringLiteral("2");
    if (titulo.CaracTitulo() == TVzCaracTitulo::tcCaucionada) carteira = QStringLiteral("3");
    if (titulo.CaracTitulo() == TVzCaracTitulo::tcDescontada) carteira = QStringLiteral("4");
    // Discount code 0 for none, 1 for an amount with a date, and 3 for an amount with no date.
    QString desconto = QStringLiteral("0");
    if (titulo.ValorDesconto() > Currency())
        desconto = titulo.DataDesconto().isValid() ? QStringLiteral("1") : QStringLiteral("3");

    // Each call takes the next segment number, so P, Q and R get consecutive numbers in the order
    // the calls are made below.
    const auto inicio = [&](TRegistroCNAB& r, const char* letra) {
        r.Texto(1, 8, QStringLiteral("04100013"))
            .Numero(9, 13, ProximoSegmento(), QStringLiteral("Sequência do registro no lote"))
            .Texto(14, 14, QLatin1String(letra))
            .Brancos(15, 15)
            .Texto(16, 17, movimento);
    };

    TRegistroCNAB p(240);
    inicio(p, "P");
    // MontarCampoNossoNumero gives eight digits and two check digits, ten in all, matching
    // positions 38–47.
    p.Digitos(18, 22, cedente.Agencia(), QStringLiteral("Agência"))
        .Texto(23, 23, cedente.AgenciaDigito())
        .Digitos(24, 35, cedente.Conta(), QStringLiteral("Conta"))
        .Texto(36, 36, cedente.ContaDigito())
        .Brancos(37, 37)
        .Digitos(38, 47, MontarCampoNossoNumero(titulo), QStringLiteral("Nosso número"))
        .Brancos(48, 57)
        .Texto(58, 58, carteira)
        .Texto(59, 60, QStringLiteral("10"))
        .Texto(61, 61,
               cedente.ResponEmissao() == TVzResponEmissao::tbCliEmite ? QStringLiteral("2")
                                                                       : QStringLiteral("1"))
        .Texto(62, 62, QStringLiteral("0"))
        .Texto(63, 77, titulo.NumeroDocumento())
        .Data(78, 85, vencimento)
        .Valor(86, 100, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Texto(101, 108, QStringLiteral("00000002"))
        .Texto(109, 109, AceiteToCodigo(titulo))
        .Data(110, 117, titulo.DataProcessamento().date());
    // With a start date, interest code 1, the date and the amount. Without one, the whole interest
    // block is zeros.
    if (titulo.DataMoraJuros().isValid())
        p.Texto(118, 118, QStringLiteral("1"))
            .Data(119, 126, titulo.DataMoraJuros())
            .Valor(127, 141, titulo.ValorMoraJuros(), QStringLiteral("Juros de mora"));
    else
        p.Zeros(118, 141);
    // The discount date is written only when there is an amount, and a negative amount is written
    // as zero.
    p.Texto(142, 142, desconto)
        .Data(143, 150, titulo.ValorDesconto() > Currency() ? titulo.DataDesconto() : QDate())
        .Valor(151, 165, std::max(titulo.ValorDesconto(), Currency()), QStringLiteral("Valor do desconto"))
        .Valor(166, 180, titulo.ValorIOF(), QStringLiteral("Valor do IOF"))
        .Valor(181, 195, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"))
        .Texto(196, 210, titulo.NumeroDocumento())
        .Brancos(211, 220);
    // Protest code 1 with the day count when the protest date falls after the due date; otherwise
    // zeros.
    if (diasProtesto > 0)
        p.Texto(221, 221, QStringLiteral("1"))
            .Numero(222, 223, diasProtesto, QStringLiteral("Dias de protesto"));
    else
        p.Zeros(221, 223);
    p.Texto(224, 224, baixa);
    // A write-off date before the due date is written as 0 days rather than a negative count.
    if (titulo.DataBaixa().isValid() && vencimento.isValid())
        p.Numero(225, 227, std::max<qint64>(vencimento.daysTo(titulo.DataBaixa()), 0),
                 QStringLiteral("Dias para baixa"));
    else
        p.Brancos(225, 227);
    p.Texto(228, 229, QStringLiteral("09")).Zeros(230, 239).Brancos(240, 240);
    FTotal240 += titulo.ValorDocumento();

    // Left blank for any person type other than individual or company.
    QString tipoSacado;
    if (sacado.Pessoa == TVzPessoa::pFisica) tipoSacado = QStringLiteral("1");
    if (sacado.Pessoa == TVzPessoa::pJuridica) tipoSacado = QStringLiteral("2");
    TRegistroCNAB q(240);
    inicio(q, "Q");
    q.Texto(18, 18, tipoSacado)
        .Documento(19, 33, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do pagador"))
        .Texto(34, 73, sacado.NomeSacado)
        .Texto(74, 113, sacado.Logradouro)
        .Texto(114, 128, sacado.Bairro)
        .Digitos(129, 136, sacado.CEP, QStringLiteral("CEP do pagador"))
        .Texto(137, 151, sacado.Cidade)
        .Texto(152, 153, sacado.UF)
        .Zeros(154, 169)
        .Brancos(170, 209)
        .Zeros(210, 212)
        .Brancos(213, 240);

    // A negative fine stops the title after P and Q are built but before either is appended.
    // FTotal240 has already been increased by then.
    ExigirNaoNegativo(titulo.PercentualMulta(), CampoMulta);
    const bool comMulta = titulo.PercentualMulta() > Currency();
    TRegistroCNAB r(240);
    if (comMulta) {
        // The fine goes as an amount: a percentage of the document, or the amount itself when given so.
        const Currency multa = titulo.MultaValorFixo()
                                   ? titulo.PercentualMulta()
                                   : (titulo.PercentualMulta() * titulo.ValorDocumento() / 100).RoundABNT(2);
        inicio(r, "R");
        r.Zeros(18, 65)
            .Texto(66, 66, QStringLiteral("1"))
            .Data(67, 74, titulo.DataMulta())
            .Valor(75, 89, multa, CampoMulta)
            .Brancos(90, 179)
            .Zeros(180, 207)
            .Brancos(208, 240);
    }
    // P starts a new entry for the title, and Q and R continue it. Each title is therefore one
    // entry, which the trailer relies on.
    remessa.append(p);
    remessa.Continuar(q);
    if (comMulta) {
        remessa.Continuar(r);
        // Counted only when the R segment is actually added, so the trailer can add one record per
        // fine.
        ++FiQtdSegmentoR;
    }
}

void TVzBanrisul::GerarRegistroTrailler240(TRemessaCNAB& remessa) {
    // One entry for the headers and one per title: each title has segments P and Q, some also R.
    const qint64 m = remessa.size();
    // Entries are one for the headers plus one per title, so m × 2 covers the batch header and
    // trailer plus P and Q for each title, and R segments are added separately. For example, 3
    // titles with one fine give m = 4, 9 batch records and 11 file records.
    const qint64 registros = m * 2 + FiQtdSegmentoR;
    // The total is kept before the reset so that a following file starts from zero.
    const Currency total = FTotal240;
    FiQtdSegmentoR = 0;
    FSegmentos240 = 0;
    FTotal240 = Currency();

    TRegistroCNAB lote(240);
    lote.Texto(1, 8, QStringLiteral("04100015"))
        .Brancos(9, 17)
        .Numero(18, 23, registros, QStringLiteral("Quantidade de registros do lote"))
        .Numero(24, 29, m - 1, QStringLiteral("Quantidade de títulos em cobrança"))
        .Valor(30, 46, total, QStringLiteral("Valor total dos títulos em cobrança"))
        .Zeros(47, 123)
        .Brancos(124, 240);
    TRegistroCNAB arquivo(240);
    arquivo.Texto(1, 8, QStringLiteral("04199999"))
        .Brancos(9, 17)
        .Texto(18, 23, QStringLiteral("000001"))
        .Numero(24, 29, registros + 2, QStringLiteral("Quantidade de registros do arquivo"))
        .Zeros(30, 35)
        .Brancos(36, 240);
    remessa.append(lote);
    remessa.Continuar(arquivo);
}

// Under the CNAB 400 layout an occurrence with no text still gets a description.
QString TVzBanrisul::TipoOcorrenciaToDescricao(TVzTipoOcorrencia tipo) const {
    const QString descricao = TVzBancoClass::TipoOcorrenciaToDescricao(tipo);
    if (descricao.isEmpty() && Boleto().LayoutRemessa() == TVzLayoutRemessa::c400)
        return QStringLiteral("Outras ocorrências");
    return descricao;
}

// Looks up the motive text for the given type through the Motivos table.
QString TVzBanrisul::CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, const QString& motivo) const {
    return Motivos.Descricao(tipo, motivo);
}

void TVzBanrisul::LerRetorno400(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.at(0), 1, ano);
    // In this layout the bank number is at 77–79, not at the start of the line.
    ConferirBanco(header.Numero(77, 79, -1));

    QString agencia = header.Texto(27, 30).trimmed();
    // A four-digit agency and nine-digit code make 13 digits, so 12 means the shift. For example,
    // "123" plus a nine-digit code is read as agency "0123" and the code from 30–38.
    QString conta = header.Texto(31, 39).trimmed();
    // A three-digit agency moves the account one column to the left.
    if (Texto::SomenteNumeros(agencia + conta).size() == 12) {
        agencia = Texto::ZerosEsquerda(header.Texto(27, 29).trimmed(), 4);
        conta = header.Texto(30, 38).trimmed();
    }
    boleto.SetNumeroArquivo(int(header.Numero(386, 394)));
    boleto.SetDataArquivo(header.Data6(95));

    // When the beneficiary is taken from the file, the fields this header lacks are cleared rather
    // than left from earlier values.
    if (boleto.LeCedenteRetorno()) {
        cedente.SetNome(header.Texto(47, 76).trimmed());
        cedente.SetAgencia(agencia);
        cedente.SetConta(conta);
        cedente.SetCNPJCPF({});
        cedente.SetConvenio({});
        cedente.SetAgenciaDigito({});
        cedente.SetContaDigito({});
    } else if (Texto::TextoParaInteiro64(agencia, -1) !=
                   Texto::TextoParaInteiro64(Texto::SomenteNumeros(cedente.Agencia()), -2) ||
               Texto::TextoParaInteiro64(conta, -1) !=
                   Texto::TextoParaInteiro64(Texto::SomenteNumeros(cedente.CodigoCedente()), -2)) {
        throw EVeloraErro(QStringLiteral("Agência\\Conta do arquivo inválido"));
    }

    // The object lives until the method ends, so whatever it sets with size 10 holds while the
    // detail lines are read. That size matches the eight digits and two check digits at 63–72.
    const CamposRegistro::TTamanhoNossoNumero tamanho(*this, 10);
    LerDetalhesRetorno400(linhas);
}

void TVzBanrisul::LerTituloRetorno400(const TLinhaRetorno& l, TVzTitulo& t) {
    t.SetSeuNumero(l.Texto(38, 62));
    t.SetNossoNumero(l.NossoNumero(63, 72));
    // Read before the type is taken, since LerOcorrencia400 is what fills the title's original
    // occurrence.
    const int ocorrencia = LerOcorrencia400(l, t);
    const TVzTipoOcorrencia tipo = t.OcorrenciaOriginal().Tipo();
    t.SetNumeroDocumento(l.Texto(117, 126));
    t.SetVencimento(l.Data6(147, CampoVencimento));
    LerValores(l, t,
               {{&TVzTitulo::SetValorDocumento, 153, 165},
                {&TVzTitulo::SetValorDespesaCobranca, 176, 188},
                {&TVzTitulo::SetValorOutrasDespesas, 189, 201},
                {&TVzTitulo::SetValorAbatimento, 228, 240},
                {&TVzTitulo::SetValorDesconto, 241, 253},
                {&TVzTitulo::SetValorRecebido, 254, 266},
                {&TVzTitulo::SetValorMoraJuros, 267, 279},
                {&TVzTitulo::SetValorOutrosCreditos, 280, 292}});
    t.SetDataCredito(l.Data6(296, CampoDataCredito));
    // Motives are read only for occurrences 3, 16 and 18.
    if (ocorrencia != 3 && ocorrencia != 16 && ocorrencia != 18) return;
    // Up to five two-character codes at 383–392. All-blank pairs are skipped, and the others are
    // trimmed before lookup.
    for (int m = 0; m < 5; ++m) {
        const QString codigo = l.Texto(383 + 2 * m, 384 + 2 * m);
        if (codigo != QLatin1String("  "))
            AdicionarMotivoRetorno(t, codigo, CodMotivoRejeicaoToDescricao(tipo, codigo.trimmed()));
    }
}

QString TVzBanrisul::FalhaLeituraRetorno() const {
    return QStringLiteral("Não foi possível realizar a leitura do arquivo de retorno ") + QLatin1Char('"') +
           Boleto().NomeArqRetorno() + QLatin1Char('"') + QStringLiteral(" do(a) ") + Nome().toUpper();
}

// Header errors are already replaced inside LerCabecalhoRetorno240. Here only detail errors are
// wrapped, keeping their text after the file's name.
void TVzBanrisul::LerRetorno240(const QStringList& linhas) {
    LerCabecalhoRetorno240(linhas);
    try {
        LerDetalhesRetorno240(linhas);
    } catch (const EVeloraErro& e) {
        // A damaged title stops the reading; the message says which line and field.
        throw EVeloraErro(FalhaLeituraRetorno() + QStringLiteral(": ") + e.Mensagem());
    }
}

void TVzBanrisul::LerCabecalhoRetorno240(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.at(0), 1, ano);
    // The first three columns must hold this bank's number, or the file is refused before anything
    // is read.
    if (header.Numero(1, 3, -1) != Numero())
        throw EVeloraErro(NaoERetornoDoBanco(boleto.NomeArqRetorno(), Nome()));

    // value(1) gives an empty line instead of failing when the file has only one line.
    const TLinhaRetorno lote(linhas.value(1), 2, ano);
    boleto.SetNumeroArquivo(int(header.Quantidade(158, 163, QStringLiteral("número do arquivo"))));
    boleto.SetDataArquivo(header.Data(144, 146, 148, 4));
    boleto.SetDataCreditoLanc(lote.Data(200, 202, 204, 4));
    const QString documento = Validador::DocumentoLimpo(lote.Texto(20, 33));
    const QString agencia = lote.Texto(54, 58).trimmed();
    const QString conta = lote.Texto(60, 71).trimmed();

    try {
        // The batch carries the agency with five digits, the beneficiary keeps four.
        ValidarDadosRetorno(
            Texto::ZerosEsquerda(QString::number(Texto::TextoParaInteiro64(agencia)), FTamanhoAgencia), conta,
            false, documento);
        if (boleto.LeCedenteRetorno()) {
            // Any value other than "1" is taken as a company.
            cedente.SetTipoInscricao(header.Texto(18) == QLatin1String("1") ? TVzPessoa::pFisica
                                                                            : TVzPessoa::pJuridica);
            cedente.SetNome(header.Texto(73, 102).trimmed());
            cedente.SetCNPJCPF(documento);
            cedente.SetConvenio(lote.Texto(34, 46).trimmed());
            cedente.SetAgencia(agencia);
            cedente.SetAgenciaDigito(lote.Texto(59));
            cedente.SetConta(conta);
            cedente.SetContaDigito(lote.Texto(72));
        }
    } catch (const EVeloraErro&) {
        // Any validation or reading error is replaced by the generic message, and the original
        // text is dropped.
        throw EVeloraErro(FalhaLeituraRetorno());
    }
}

TVzBancoClass::TDetalhesRetorno240 TVzBanrisul::DetalhesRetorno240() const {
    // The titles lie between the batch header (line 2) and the last three lines.
    TDetalhesRetorno240 forma;
    forma.PrimeiraLinha = 2;
    forma.LinhasFinais = 3;
    forma.SoRegistrosDetalhe = false;
    forma.ULogoAposT = true;
    return forma;
}

void TVzBanrisul::LerSegmentoTRetorno240(const TLinhaRetorno& t, TVzTitulo& titulo) {
    const QString codigo = t.Texto(16, 17);
    // The letter code AB cannot be read as a number, so it is mapped to CodigoEmTransito. The
    // tables list that code for both layouts.
    const int ocorrencia = codigo == QLatin1String("AB") ? CodigoEmTransito : t.Ocorrencia(16, 17);
    const TVzTipoOcorrencia tipo = CodOcorrenciaToTipo(ocorrencia);
    titulo.OcorrenciaOriginal().SetTipo(tipo);
    // Reads as many digits as FTamanhoMaximoNossoNum, so positions 38–45 with the constructor's
    // size of 8.
    titulo.SetNossoNumero(t.NossoNumero(38, 37 + FTamanhoMaximoNossoNum));
    titulo.SetCarteira(t.Texto(58));
    titulo.SetNumeroDocumento(t.Texto(59, 73).trimmed());
    // This layout has no separate field for it, so the document number is used.
    titulo.SetSeuNumero(titulo.NumeroDocumento());
    titulo.SetVencimento(t.Data(74, 76, 78, 4, CampoVencimento));
    titulo.SetValorDocumento(t.Centavos(82, 96, NomeCampoValor(&TVzTitulo::SetValorDocumento)));
    LerSacadoSegmentoT240(t, titulo.Sacado());
    titulo.SetValorDespesaCobranca(t.Centavos(199, 213, NomeCampoValor(&TVzTitulo::SetValorDespesaCobranca)));
    // Up to five two-character motive codes at 214–223. Blank pairs are skipped, and the rest are
    // looked up under the type just read.
    for (int m = 0; m < 5; ++m) {
        const QString motivo = t.Texto(214 + 2 * m, 215 + 2 * m);
        if (motivo != QLatin1String("  "))
            AdicionarMotivoRetorno(titulo, motivo, CodMotivoRejeicaoToDescricao(tipo, motivo.trimmed()));
    }
}

// The U segment is read entirely by the shared reader.
void TVzBanrisul::LerSegmentoURetorno240(const TLinhaRetorno& u, TVzTitulo& titulo) {
    LerSegmentoU240(u, titulo);
}
