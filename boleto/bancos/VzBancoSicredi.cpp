/*
 * Sicredi (bank 748) support for boletos and CNAB remittance and return files. The nosso número is
 * built from the document year, the generation code, a five-digit sequence and a check digit, and
 * it feeds the barcode free field and both remittance layouts. CNAB 400 writes a header, one
 * detail record per title (plus optional 5E, 6 and 7 records) and a trailer, each numbered by its
 * place in the list. CNAB 240 writes a file and batch header pair, then one list entry holding
 * segments P, Q and R per title, then the trailers, whose counts rely on that grouping. The
 * anonymous-namespace tables supply movement, species, occurrence and reason codes to both writers
 * and both return readers.
 */
#include "VzBancoSicredi.h"

#include "CamposRegistro.h"
#include "TabelasRetorno.h"

#include "boleto/LinhaRetorno.h"
#include "boleto/RegistroCNAB.h"
#include "boleto/VzBanco.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

#include <algorithm>

namespace {

using CamposRegistro::Depois;
using CamposRegistro::Zerado;
using T = TVzTipoOcorrencia;

// Field name that every record's sequence number (positions 395-400 in CNAB 400) passes to the
// record builder for its error messages.
const QString CampoSequencia = QStringLiteral("Sequência do registro");

// Used for every name, address and city written to a remittance, so each record carries the text
// with its accents removed.
QString SemAcentos(const QString& texto) {
    return Texto::RemoverAcentos(texto);
}

// Movement codes of a command, by layout (CNAB 240: FEBRABAN's where none is given); a command not
// listed is "01".
constexpr TMovimentoRemessa Movimentos[] = {
    {T::toRemessaBaixar, "02", nullptr},
    {T::toRemessaConcederAbatimento, "04", nullptr},
    {T::toRemessaCancelarAbatimento, "05", nullptr},
    {T::toRemessaAlterarVencimento, "06", nullptr},
    {T::toRemessaProtestar, "09", nullptr},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "18", nullptr},
    {T::toRemessaCancelarInstrucaoProtesto, "19", nullptr},
    {T::toRemessaAlterarJurosMora, nullptr, "12"},
    {T::toRemessaDispensarJuros, nullptr, "13"},
    {T::toRemessaAlterarDesconto, nullptr, "16"},
    {T::toRemessaNaoConcederDesconto, nullptr, "17"},
    {T::toRemessaOutrasOcorrencias, "31", "31"},
    {T::toRemessaNegativacaoSerasa, "45", "45"},
    {T::toRemessaExcluirNegativacaoSerasa, "75", "75"},
    {T::toRemessaExcluirNegativacaoSerasaBaixar, "76", "76"},
};

// Picks the CNAB 400 or CNAB 240 column of Movimentos for the command. For example,
// toRemessaBaixar gives "02" in CNAB 400, and toRemessaAlterarJurosMora gives "12" in CNAB 240.
QString Movimento(T tipo, bool c240) {
    return CodigoMovimento(Movimentos, tipo, c240, true);
}

// Remittance codes read back; the negativation codes are not among them.
constexpr CamposRegistro::TComandoRemessa CodigosRemessa[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {9, T::toRemessaProtestar},
    {18, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, T::toRemessaCancelarInstrucaoProtesto},
    {31, T::toRemessaOutrasOcorrencias},
};

using C = TVzComplementoOcorrenciaOutrosDados;
// Complements of the "31" (other data) command: the one-letter code goes into CNAB 400 position
// 71, and the text is the description shown for it.
constexpr struct {
    C complemento;
    const char* codigo;
    const char* descricao;
} Complementos[] = {
    {C::TCompDesconto, "A", "Desconto"},
    {C::TCompJurosDia, "B", "Juros por dia"},
    {C::TCompDescontoDiasAntecipacao, "C", "Desconto por dia de antecipação "},
    {C::TCompDataLimiteDesconto, "D", "Data limite para concessão de desconto"},
    {C::TCompCancelaProtestoAutomatico, "E", "Cancelamento de protesto automático "},
    {C::TCompCarteiraCobranca, "F", "Carteira de cobrança"},
    {C::TCompCancelaNegativacaoAutomatica, "G", "Cancelamento de negativação automática"},
};

// Species: CNAB 400 letters and CNAB 240 codes, compared exactly; "DM" and anything unknown are "A"
// and "99".
constexpr struct {
    // Species as the title carries it, compared to the title's text case-sensitively.
    const char* especie;
    // Null where the species has no CNAB 400 letter; Especie then falls back to "A".
    const char* letra400;
    // Null where the species has no CNAB 240 code; Especie then falls back to "99".
    const char* codigo240;
} Especies[] = {
    {"DMI", "A", "03"}, {"DR", "B", "06"},    {"NP", "C", "12"},      {"NR", "D", nullptr},
    {"NS", "E", "16"},  {"RC", "G", "17"},    {"LC", "H", "07"},      {"ND", "I", "19"},
    {"DSI", "J", "05"}, {"OS", "K", nullptr}, {"NPR", nullptr, "13"}, {"BP", nullptr, "32"},
};

// Linear scan with no early exit on a null code: a species found but without a code for the layout
// gets the default. For example, "NR" in CNAB 240 gives "99", and "NPR" in CNAB 400 gives "A".
QString Especie(const QString& especie, bool c240) {
    for (const auto& e : Especies)
        if (especie == QLatin1String(e.especie)) {
            const char* codigo = c240 ? e.codigo240 : e.letra400;
            if (codigo) return QLatin1String(codigo);
        }
    return c240 ? QStringLiteral("99") : QStringLiteral("A");
}

// CNAB 400 return species letters back to the species.
constexpr struct {
    // Letter read from position 175 of a simple-collection return detail, already trimmed, so a
    // blank field matches the "" entry and reads as "OS".
    const char* letra;
    // Species stored on the title when its letter matches; a letter not listed leaves the title's
    // species unchanged.
    const char* especie;
} EspeciesRetorno[] = {
    {"", "OS"},  {"K", "OS"}, {"A", "DMI"}, {"B", "DR"}, {"C", "NP"},  {"D", "NR"},
    {"E", "NS"}, {"G", "RC"}, {"H", "LC"},  {"I", "ND"}, {"J", "DSI"},
};

using L = TCamadaRetorno;

// Each entry gives a return code, its occurrence type, the layout it holds for (C240, C400 or
// Ambos) and its text. One code can mean different things per layout: 27 is
// toRetornoAlteracaoUsoCedente in CNAB 240 but toRetornoBaixaRejeitada in CNAB 400, and 24 appears
// only as a CNAB 400 entry here. The codes 24, 25 and 26 are handed to ComOcorrenciasFebraban240
// together with these bank entries.
const std::vector<TOcorrenciaRetorno> LinhasOcorrencias = ComOcorrenciasFebraban240({24, 25, 26}, {
    {7, T::toRetornoRecebimentoInstrucaoConcederDesconto, L::C240,
     "07-Confirmação do Recebimento da Instrução de desconto"},
    {8, T::toRetornoRecebimentoInstrucaoCancelarDesconto, L::C240,
     "08-Confirmação do Recebimento do Cancelamento do desconto"},
    {27, T::toRetornoAlteracaoUsoCedente, L::C240, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {36, T::toRetornoBaixaRejeitada, L::C240, "36-Baixa Rejeitada"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, L::C240, "51-Título Dda Reconhecido Pelo Pagador"},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, L::C240, "52-Título Dda não Reconhecido Pelo Pagador"},
    {10, T::toRetornoBaixadoInstAgencia, L::C400, "10-Baixado Conforme Instruções da Cooperativa de Crédito"},
    {15, T::toRetornoLiquidadoEmCartorio, L::C400, "15-Liquidação em Cartório"},
    {24, T::toRetornoEntradaRejeitaCEPIrregular, L::C400, "24-Entrada Rejeitada Por Cep Irregular"},
    {27, T::toRetornoBaixaRejeitada, L::C400, "27-Baixa Rejeitada"},
    {29, T::toRetornoRejeicaoSacado, L::C400, "29-Rejeição do Pagador"},
    {32, T::toRetornoInstrucaoRejeitada, L::C400, "32-Instrução Rejeitada"},
    {33, T::toRetornoAlteracaoDadosNovaEntrada, L::C400,
     "33-Confirmação de Pedido de Alteração de Outros Dados"},
    {34, T::toRetornoRetiradoDeCartorio, L::C400, "34-Retirado de Cartório e Manutenção em Carteira"},
    {35, T::toRetornoAceiteSacado, L::C400, "35-Aceite do Pagador"},
    {2, T::toRetornoRegistroConfirmado, L::Ambos, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, L::Ambos, "03-Entrada Rejeitada"},
    {6, T::toRetornoLiquidado, L::Ambos, "06-Liquidação"},
    {9, T::toRetornoBaixadoViaArquivo, L::Ambos, "09-Baixa"},
    {12, T::toRetornoRecebimentoInstrucaoConcederAbatimento, L::Ambos,
     "12-Confirmação do Recebimento Instrução de Abatimento"},
    {13, T::toRetornoRecebimentoInstrucaoCancelarAbatimento, L::Ambos,
     "13-Confirmação do Recebimento Instrução de Cancelamento Abatimento"},
    {14, T::toRetornoRecebimentoInstrucaoAlterarVencimento, L::Ambos,
     "14-Confirmação do Recebimento Instrução Alteração de Vencimento"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, L::Ambos,
     "17-Liquidação após Baixa ou Liquidação Título não Registrado"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, L::Ambos,
     "19-Confirmação do Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, L::Ambos,
     "20-Confirmação do Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, T::toRetornoEntradaEmCartorio, L::Ambos, "23-Entrada de Título em Cartório"},
    {28, T::toRetornoDebitoTarifas, L::Ambos, "28-Débito de Tarifas Custas"},
    {30, T::toRetornoAlteracaoDadosRejeitados, L::Ambos, "30-Alteração Rejeitada"},
    {78, T::toRetornoConfRecPedidoNegativacao, L::Ambos,
     "78-Confirmação de Recebimento de Pedido de Negativação"},
    {79, T::toRetornoConfRecPedidoExclusaoNegativacao, L::Ambos,
     "79-Confirmação de Recebimento de Pedido Exclusão de Negativação"},
    {80, T::toRetornoConfEntradaNegativacao, L::Ambos, "80-Confirmação de Entrada de Negativação"},
    {81, T::toRetornoEntradaNegativacaoRejeitada, L::Ambos, "81-Entrada de Negativação Rejeitada"},
    {82, T::toRetornoConfExclusaoNegativacao, L::Ambos, "82-Confirmação de Exclusão de Negativação"},
    {83, T::toRetornoExclusaoNegativacaoRejeitada, L::Ambos, "83-Exclusão de Negativação Rejeitada"},
    {84, T::toRetornoExcusaoNegativacaoOutrosMotivos, L::Ambos,
     "84-Exclusão de Negativação por Outros Motivos"},
    {85, T::toRetornoOcorrenciaInfOutrosMotivos, L::Ambos, "85-Ocorrência Informacional por Outros Motivos"},
});
// Built from LinhasOcorrencias, which is declared earlier in this file, so it is initialised after
// that list. TipoOCorrenciaToCod also queries it directly.
const TTabelaOcorrencias Ocorrencias(LinhasOcorrencias);

// Occurrence table, the remittance codes read back, and an empty third part. The constructor
// stores its address in FTabelas, so the base class code lookups go through these tables.
const TTabelasCodigos Tabelas{&Ocorrencias, CodigosRemessa, {}};

// The reasons of the standard CNAB 240 rejection table.
const std::vector<TMotivoTexto> Rejeicoes240 = {
    {"01", "01 - Código do banco inválido"},
    {"02", "02 - Código do registro detalhe inválido"},
    {"03", "03 - Código do segmento inválido"},
    {"04", "04 - Código de movimento não permitido para carteira"},
    {"05", "05 - Código de movimento inválido"},
    {"06", "06 - Tipo/número de inscrição do beneficiário inválidos"},
    {"07", "07 - Agência/Conta/DV inválido"},
    {"08", "08 - Nosso número inválido"},
    {"09", "09 - Nosso número duplicado"},
    {"10", "10 - Carteira inválida"},
    {"11", "11 - Forma de cadastramento do título inválido"},
    {"12", "12 - Tipo de documento inválido"},
    {"13", "13 - Identificação da emissão do boleto inválida"},
    {"14", "14 - Identificação da distribuição do boleto inválida"},
    {"15", "15 - Características da cobrança incompatíveis"},
    {"16", "16 - Data de vencimento inválida"},
    {"17", "17 - Data de vencimento anterior a data de emissão"},
    {"18", "18 - Vencimento fora do prazo de operação"},
    {"19", "19 - Título a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {"20", "20 - Valor do título inválido"},
    {"21", "21 - Espécie do título inválida"},
    {"22", "22 - Espécie do título não permitida para a carteira"},
    {"23", "23 - Aceite inválido"},
    {"24", "24 - Data da emissão inválida"},
    {"25", "25 - Data da emissão posterior a data de entrada"},
    {"26", "26 - Código de juros de mora inválido"},
    {"27", "27 - Valor/taxa de juros de mora inválido"},
    {"28", "28 - Código do desconto inválido"},
    {"29", "29 - Valor do desconto maior ou igual ao valor do título"},
    {"30", "30 - Desconto a conceder não confere"},
    {"31", "31 - Concessão de desconto - já existe desconto anterior"},
    {"32", "32 - Valor do IOF inválido"},
    {"33", "33 - Valor do abatimento inválido"},
    {"34", "34 - Valor do abatimento maior ou igual ao valor do título"},
    {"35", "35 - Valor a conceder não confere"},
    {"36", "36 - Concessão de abatimento - já existe abatimento aAnterior"},
    {"37", "37 - Código para protesto inválido"},
    {"38", "38 - Prazo para protesto inválido"},
    {"39", "39 - Pedido de protesto não permitido para o título"},
    {"40", "40 - Título com ordem de protesto emitida"},
    {"41", "41 - Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
    {"42", "42 - Código para baixa/devolução inválido"},
    {"43", "43 - Prazo para baixa/devolução inválido"},
    {"44", "44 - Código da moeda inválido"},
    {"45", "45 - Nome do pagador não informado"},
    {"46", "46 - Tipo/número de inscrição do pagador inválidos"},
    {"47", "47 - Endereço do pagador não informado"},
    {"48", "48 - CEP inválido"},
    {"49", "49 - CEP sem praça de cobrança (não localizado)"},
    {"50", "50 - CEP referente a um banco correspondente"},
    {"51", "51 - CEP incompatível com a unidade da federação"},
    {"52", "52 - Unidade da federação inválida"},
    {"53", "53 - Tipo/número de inscrição do sacador/avalista inválidos"},
    {"54", "54 - Sacador/avalista não informado"},
    {"55", "55 - Nosso número no banco correspondente não informado"},
    {"56", "56 - Código do banco correspondente não informado"},
    {"57", "57 - Código da multa inválido"},
    {"58", "58 - Data da multa inválida"},
    {"59", "59 - Valor/percentual da multa inválido"},
    {"60", "60 - Movimento para título não cadastrado"},
    {"61", "61 - Alteração da agência cobradora/DV inválida"},
    {"62", "62 - Tipo de impressão inválido"},
    {"63", "63 - Entrada para título já cadastrado"},
    {"64", "64 - Número da linha inválido"},
    {"79", "79 - Data de juros de mora inválida"},
    {"80", "80 - Data do desconto inválida"},
    {"84", "84 - Número autorização inexistente"},
    {"85", "85 - Título com pagamento vinculado"},
    {"86", "86 - Seu número inválido"},
    {"87", "87 - E-mail/SMS enviado"},
    {"88", "88 - E-mail lido"},
    {"89", "89 - E-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto"},
    {"90", "90 - E-mail devolvido - caixa postal cheia"},
    {"91", "91 - E-mail/número do celular do pagador não informado"},
    {"92", "92 - Pagador optante por boleto eletrônico - e-mail não enviado"},
    {"93", "93 - Código para emissão de boleto não permite envio de e-mail"},
    {"94", "94 - Código da carteira inválido para envio de e-mail"},
    {"95", "95 - Contrato não permite o envio de e-mail"},
    {"96", "96 - Número de contrato inválido"},
    {"97", "97 - Rejeição da alteração do prazo limite de recebimento (a data deve ser informada no campo "
           "28.3.p)"},
    {"98", "98 - Rejeição de dispensa de prazo limite de recebimento"},
    {"99", "99 - Rejeição da alteração do número do título dado pelo beneficiário"},
    {"A1", "A1 - Rejeição da alteração do número controle do participante"},
    {"A2", "A2 - Rejeição da alteração dos dados do pagador"},
    {"A3", "A3 - Rejeição da alteração dos dados do sacador/avalista"},
    {"A4", "A4 - Pagador DDA"},
    {"A5", "A5 - Registro Rejeitado – Título já Liquidado"},
    {"A6", "A6 - Código do convenente inválido ou encerrado"},
    {"A7", "A7 -  Título já se encontra na situação Pretendida"},
    {"A8", "A8 - Valor do abatimento inválido para cancelamento"},
};

// Shared by the liquidation group of Motivos240 and used as the start of Baixas240.
const std::vector<TMotivoTexto> Liquidacoes240 = {
    {"01", "01 - Por saldo"},
    {"02", "02 - Por conta"},
    {"03", "03 - Liquidação no guichê de caixa em dinheiro"},
    {"04", "04 - Compensação eletrônica"},
    {"05", "05 - Compensação convencional"},
    {"06", "06 - Por meio eletrônico"},
    {"07", "07 - Após feriado local"},
    {"08", "08 - Em cartório"},
    {"30", "30 - Liquidação no guichê de caixa em cheque"},
    {"31", "31 - Liquidação em banco correspondente"},
};

// Builds the write-off reason list as the liquidation reasons plus codes 09-15.
std::vector<TMotivoTexto> Baixas240() {
    std::vector<TMotivoTexto> textos = Liquidacoes240;
    // Liquidacoes240 has ten entries and index 8 is "30", so the write-off codes land between "08"
    // and "30". The result runs 01-08, 09-15, 30, 31 in ascending order.
    textos.insert(textos.begin() + 8, {
                                          {"09", "09 - Comandada banco"},
                                          {"10", "10 - Comandada cliente arquivo"},
                                          {"11", "11 - Comandada cliente on-line"},
                                          {"12", "12 - Decurso prazo - cliente"},
                                          {"13", "13 - Decurso prazo - banco"},
                                          {"14", "14 - Protestado"},
                                          {"15", "15 - Título excluído"},
                                      });
    return textos;
}

// CNAB 240 reasons grouped by occurrence type, each group with its own TFaltaMotivo. Codes not
// listed in a group are described with the " - Outros motivos" suffix. The four rejection-like
// types share the standard table under VazioSeNaoNumero, while the tariff group keeps its own
// list, including the letter codes S4 and S5.
const TTabelaMotivos Motivos240(
    {
        {{T::toRetornoAlteracaoDadosRejeitados, T::toRetornoInstrucaoRejeitada,
          T::toRetornoRegistroConfirmado, T::toRetornoRegistroRecusado},
         Rejeicoes240,
         TFaltaMotivo::VazioSeNaoNumero},
        {{T::toRetornoBaixado}, Baixas240(), TFaltaMotivo::OutrosMotivos},
        {{T::toRetornoLiquidado, T::toRetornoLiquidadoAposBaixaOuNaoRegistro},
         Liquidacoes240,
         TFaltaMotivo::OutrosMotivos},
        {{T::toRetornoDebitoTarifas},
         {
             {"01", "01 - Tarifa de extrato de posição"},
             {"02", "02 - Tarifa de manutenção de título vencido"},
             {"03", "03 - Tarifa de sustação"},
             {"04", "04 - Tarifa de protesto"},
             {"05", "05 - Tarifa de outras instruções"},
             {"06", "06 - Tarifa de outras ocorrências"},
             {"08", "08 - Custas de protesto"},
             {"09", "09 - Custas de sustação de protesto"},
             {"10", "10 - Custas do cartório distribuidor"},
             {"11", "11 - Custas de edital"},
             {"12", "12 - Tarifa sobre devolução de título vencido"},
             {"13", "13 - Tarifa sobre registro cobrada na baixa/liquidação"},
             {"17", "17 - Tarifa sobre prorrogação de vencimento"},
             {"18", "18 - Tarifa sobre alteração de abatimento/desconto"},
             {"19", "19 - Tarifa sobre arquivo mensal (em ser)"},
             {"20", "20 - Tarifa sobre emissão de bloqueto pré-emitido pelo banco"},
             {"S4", "S4 - Tarifa de Inclusão Negativação"},
             {"S5", "S5 - Tarifa de Exclusão Negativação"},
         },
         TFaltaMotivo::OutrosMotivos},
    },
    " - Outros motivos", TFaltaMotivo::OutrosMotivos);

// CNAB 400 reasons: one text per code, which each occurrence's group picks from.
const std::vector<TMotivoTexto> TextosMotivos400 = {
    {"01", "01-Código do banco inválido"},
    {"02", "02-Código do registro detalhe inválido"},
    {"03", "03-Código da ocorrência inválido"},
    {"04", "04-Código de ocorrência não permitida para a carteira"},
    {"05", "05-Código de ocorrência não numérico"},
    {"07", "07-Cooperativa/agência/conta/dígito inválidos"},
    {"08", "08-Nosso número inválido"},
    {"09", "09-Nosso número duplicado"},
    {"10", "10-Carteira inválida"},
    {"14", "14-Título protestado"},
    {"15", "15-Agência\\Carteira\\Conta\\nosso número inválidos"},
    {"16", "16-Data de vencimento inválida"},
    {"17", "17-Data de vencimento anterior à data de emissão"},
    {"18", "18-Vencimento fora do prazo de operação"},
    {"20", "20-Valor do título inválido"},
    {"21", "21-Espécie do título inválida"},
    {"22", "22-Espécie não permitida para a carteira"},
    {"24", "24-Data de emissão inválida"},
    {"28", "28-Código de desconto inválido"},
    {"29", "29-Valor do desconto maior/igual ao valor do título"},
    {"31", "31-Concessão de desconto não permitida - já existe desconto anterior"},
    {"33", "33-Valor do abatimento inválido"},
    {"34", "34-Valor do abatimento maior/igual ao valor do título"},
    {"36", "36-Concessão de abatimento - já existe abatimento anterior"},
    {"38", "38-Prazo para protesto inválido"},
    {"39", "39-Pedido de protesto não permitido para o título"},
    {"40", "40-Título com ordem de protesto emitida"},
    {"41", "41-Pedido de cancelamento/sustação para título sem instrução de protesto"},
    {"44", "44-Código da moeda inválido"},
    {"45", "45-Nome do pagador não informado"},
    {"46", "46-Tipo/número de inscrição do pagador inválidos"},
    {"47", "47-Endereço do pagador não informado"},
    {"48", "48-CEP inválido"},
    {"49", "49-CEP sem praça de cobrança"},
    {"50", "50-CEP referente a um banco correspondente"},
    {"60", "60-Movimento para título não cadastrado"},
    {"63", "63-Entrada para título já cadastrado"},
    {"A1", "A1-Praça pagadora não cadastrada"},
    {"A2", "A2-Tipo de cobrança do título divergente com a praça pagadora"},
    {"A3", "A3-Cooperativa/agência depositária divergente: atualiza o cadastro de praças da "
           "cooperativa/agência beneficiária"},
    {"A4", "A4-Beneficiário não cadastrado ou possui CGC/CIC inválido"},
    {"A5", "A5-Pagador não cadastrado"},
    {"A6", "A6-Data da instrução/ocorrência inválida"},
    {"A8", "A8-Recebimento da liquidação fora da rede Sicredi - via compensação eletrônica"},
    {"A9", "A9-Tarifa de manutenção de títulos vencidos"},
    {"B1", "B1-Tarifa de baixa da carteira"},
    {"B2", "B2-Tarifa de registro de entrada do título"},
    {"B3", "B3-Tarifa de entrada em cartório"},
    {"B4", "B4-Tipo de moeda inválido"},
    {"B5", "B5-Tipo de desconto/juros inválido"},
    {"B6", "B6-Mensagem padrão não cadastrada"},
    {"B7", "B7-Seu número inválido"},
    {"B8", "B8-Percentual de multa inválido"},
    {"B9", "B9-Valor ou percentual de juros inválido"},
    {"C1", "C1-Data limite para concessão de desconto inválida"},
    {"C2", "C2-Aceite do título inválido"},
    {"C3", "C3-Campo alterado na instrução “31 – alteração de outros dados” inválido"},
    {"C4", "C4-Título ainda não foi confirmado pela centralizadora"},
    {"C5", "C5-Título rejeitado pela centralizadora"},
    {"C6", "C6-Título já liquidado"},
    {"C7", "C7-Título já baixado"},
    {"C8", "C8-Existe mesma instrução pendente de confirmação para este título"},
    {"C9", "C9-Instrução prévia de concessão de abatimento não existe ou não confirmada"},
    {"D1", "D1-Título dentro do prazo de vencimento (em dia)"},
    {"D2", "D2-Espécie de documento não permite protesto de título"},
    {"D5", "D5-Quantidade inválida no pedido de boletos pré-impressos da cobrança sem registro"},
    {"D7", "D7-Cidade ou estado do pagador não informado"},
    {"D9", "D9-Tipo de cobrança inválido"},
    {"E1", "E1-Tarifa de alteração de vencimento"},
    {"F3", "F3-Valor do desconto maior ou igual ao valor do título"},
    {"F5", "F5-Tarifa de entrada na rede SICREDI"},
    {"F6", "F6-Valor do título inválido para a cobrança"},
    {"F7", "F7-Título já se encontra em cartório"},
    {"F8", "F8-Título já se encontra protestado"},
    {"F9", "F9-Título não se encontra em cartório"},
    {"G1", "G1-Instrução já registrada para o título"},
    {"G2", "G2-Título aceito: sem a assinatura do pagador"},
    {"G3", "G3-Título aceito: rasurado ou rasgado"},
    {"G4", "G4-Título aceito: Falta título (cooperativa/ag. beneficiária deverá enviá-lo)"},
    {"G5", "G5-Praça de pagamento incompatível com o endereço"},
    {"G6", "G6-Título aceito: sem endosso ou beneficiário irregular"},
    {"G7", "G7-Título aceito: valor por extenso diferente do valor numérico"},
    {"G8", "G8-Saldo maior que o valor do título"},
    {"G9", "G9-Tipo de endosso inválido"},
    {"H1", "H1-Nome do pagador incompleto ou incorreto"},
    {"H5", "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - via compensação"},
    {"H6", "H6-Recebimento de liquidação fora da rede Sicredi - VLB Superior - via compensação"},
    {"H7", "H7-Espécie de documento necessita beneficiário ou avalista PJ"},
    {"H8", "H8-Recebimento de liquidação fora da rede Sicredi - contingência via compensação"},
    {"H9", "H9-Dados do título não conferem com disquete"},
    {"I1", "I1-Pagador e sacador avalista são a mesma pessoa"},
    {"I2", "I2-Aguardar um dia útil após o vencimento para protestar"},
    {"I3", "I3-Data de vencimento rasurada"},
    {"I4", "I4-Vencimento - extenso não confere com número"},
    {"I5", "I5-Falta data de vencimento no título"},
    {"I6", "I6-DM/DMI sem comprovante autenticado ou declaração"},
    {"I7", "I7-Comprovante ilegível para conferência e microfilmagem"},
    {"I8", "I8-Nome solicitado não confere com emitente ou pagador"},
    {"I9", "I9-Confirmar se são dois emitentes. Se sim, indicar os dados dos dois"},
    {"J1", "J1-Endereço do pagador igual ao do pagador ou do portador"},
    {"J2", "J2-Endereço do apresentante incompleto ou não informado"},
    {"J3", "J3-Rua/número inexistente no endereço"},
    {"J4", "J4-Falta endosso do favorecido para o apresentante"},
    {"J5", "J5-Data da emissão rasurada"},
    {"J6", "J6-Falta assinatura do pagador no título"},
    {"J7", "J7-Nome do apresentante não informado/incompleto/incorreto"},
    {"J8", "J8-Erro de preenchimento do título"},
    {"J9", "J9-Título com direito de regresso vencido"},
    {"K1", "K1-Título apresentado em duplicidade"},
    {"K2", "K2-Título já protestado"},
    {"K3", "K3-Letra de câmbio vencida - falta aceite do pagador"},
    {"K4", "K4-Falta declaração de saldo assinada no título"},
    {"K5", "K5-Contrato de câmbio - falta conta gráfica"},
    {"K6", "K6-Ausência do documento físico"},
    {"K7", "K7-Pagador falecido"},
    {"K8", "K8-Pagador apresentou quitação do título"},
    {"K9", "K9-Título de outra jurisdição territorial"},
    {"L1", "L1-Título com emissão anterior à concordata do pagador"},
    {"L2", "L2-Pagador consta na lista de falência"},
    {"L3", "L3-Apresentante não aceita publicação de edital"},
    {"L4", "L4-Dados do pagador em branco ou inválido"},
    {"L6", "L6-Título já negativado"},
    {"L7", "L7-Não permitido cadastro de boleto com negativação automática e protesto automático "
           "simultaneamente"},
    {"M2", "M2-Não reconhecimento da dívida pelo sacado"},
    {"N1", "N1-Exclusão de negativação por pagamento"},
    {"N2", "N2-Exclusão de negativação por baixa do título"},
    {"N3", "N3-Exclusão de negativação por decurso de prazo"},
    {"N4", "N4-Exclusão de negativação por determinação judicial"},
    {"N5", "N5-Exclusão de negativação por solicitação da empresa parceira"},
    {"S1", "S1 – Rejeitado pela empresa de negativação parceira."},
    {"S4", "S4-Tarifa de inclusão de negativação"},
    {"S5", "S5-Tarifa de exclusão de negativação"},
    {"X0", "X0-Pago com cheque"},
    {"X1", "X1-Regularização centralizadora - rede Sicredi"},
    {"X2", "X2-Regularização centralizadora - compensação"},
    {"X3", "X3-Regularização centralizadora - banco correspondente"},
    {"X4", "X4-Regularização centralizadora - VLB inferior - via compensação"},
    {"X5", "X5-Regularização centralizadora - VLB superior - via compensação"},
    {"X6", "X6-Pago com cheque - bloqueado 24 horas"},
    {"X7", "X7-Pago com cheque - bloqueado 48 horas"},
    {"X8", "X8-Pago com cheque - bloqueado 72 horas"},
    {"X9", "X9-Pago com cheque - bloqueado 96 horas"},
    {"XA", "XA-Pago com cheque - bloqueado 120 horas"},
    {"XB", "XB-Pago com cheque - bloqueado 144 horas"},
};

// The texts of the codes named, in the order given, each with the group's own text where it has one.
std::vector<TMotivoTexto> Codigos400(const char* codigos, std::vector<TMotivoTexto> proprios = {}) {
    // The group's own texts come first. Each code in the space-separated list is then appended in
    // the order written, looked up in TextosMotivos400. A code missing from that table is skipped
    // silently. For example, Codigos400("14", {Aceito(...)}) gives "00" followed by "14-Título
    // protestado".
    std::vector<TMotivoTexto> textos = proprios;
    for (const QString& codigo : QString::fromLatin1(codigos).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        for (const TMotivoTexto& m : TextosMotivos400)
            if (codigo == QLatin1String(m.codigo)) textos.push_back(m);
    return textos;
}

// Entry for code "00", which the CNAB 400 groups use for an accepted occurrence with no reason.
TMotivoTexto Aceito(const char* texto) {
    return {"00", texto};
}

// CNAB 400 reasons per occurrence type, drawn from TextosMotivos400 or given inline. The
// protest-confirmation group uses the letters A and D instead of numbers. Instrução rejeitada uses
// NumeroOuIdentificado, the negativation rejections use NaoIdentificados, and codes outside a
// group get the " - Outros Motivos" suffix.
const TTabelaMotivos Motivos400(
    {
        {{T::toRetornoAbatimentoCancelado}, {Aceito("00-Ocorrência aceita, abatimento cancelado")}},
        {{T::toRetornoAbatimentoConcedido}, {Aceito("00-Ocorrência aceita, abatimento concedido")}},
        {{T::toRetornoAlteracaoDadosRejeitados}, Codigos400("C5 C6 C7 01 05 08 15 28 29 33 34 38 39 40 60")},
        {{T::toRetornoBaixadoInstAgencia},
         Codigos400("14", {Aceito("00-Ocorrência aceita, baixado conforme instruções da cooperativa")})},
        {{T::toRetornoBaixadoViaArquivo}, {Aceito("00-Ocorrência aceita, baixa via arquivo")}},
        {{T::toRetornoBaixaRejeitada},
         Codigos400("A1 C6 C5 C7 07 08 10 15 40 60", {Aceito("00-Baixa rejeitada, motivo não informado")})},
        {{T::toRetornoDebitoTarifas}, Codigos400("A9 B1 B2 B3 E1 F5 S4 S5 03 04 08")},
        {{T::toRetornoEntradaEmCartorio},
         Codigos400("G2 G3 G6 G7",
                    {{"G4", "G4-Título aceito: falta título(agência cedente deverá enviá-lo)"}})},
        {{T::toRetornoEntradaRejeitaCEPIrregular}, Codigos400("48")},
        {{T::toRetornoInstrucaoRejeitada},
         Codigos400(
             "A1 A2 A4 A5 A6 B4 B5 B6 B7 B8 B9 C4 C5 C6 C7 D2 F3 F7 F8 F9 G1 G5 G8 G9 H1 L3 L4 J8 I9 K9 "
             "A3 C8 C9 J3 D1 K1 G4 L6 01 02 03 04 05 07 08 10 15 16 17 21 22 24 29 31 33 34 36 38 39 40 "
             "41 45 46 47 60"),
         TFaltaMotivo::NumeroOuIdentificado},
        {{T::toRetornoLiquidado},
         Codigos400("A8 C7 H5 H6 H8 X1 X2 X3 X4 X5 X0 X6 X7 X8 X9 XA XB C6",
                    {Aceito("00-Ocorrência aceita, liquidação normal")})},
        {{T::toRetornoLiquidadoAposBaixaOuNaoRegistro},
         Codigos400("A8 C6 H5 H6 H8 C7", {Aceito("00-Ocorrência aceita, liquidação após baixa")})},
        {{T::toRetornoLiquidadoEmCartorio}, {Aceito("00-Ocorrência aceita, liquidação em cartório")}},
        {{T::toRetornoOcorrenciasDoSacado}, Codigos400("M2")},
        {{T::toRetornoRecebimentoInstrucaoProtestar}, {{"A", "A-Aceito"}, {"D", "D-Desprezado"}}},
        {{T::toRetornoRecebimentoInstrucaoSustarProtesto},
         {Aceito("00-Ocorrência aceita, sustação de protesto confirmada")}},
        {{T::toRetornoRegistroConfirmado}, {Aceito("00-Ocorrência aceita, entrada confirmada")}},
        {{T::toRetornoRegistroRecusado},
         Codigos400(
             "A1 A2 A3 B4 B5 B6 B7 B8 B9 C5 C6 D5 D7 F6 H7 H9 I1 I2 I3 I4 I5 I6 I7 I8 I9 J1 J2 J3 J4 J5 "
             "J6 J7 J8 J9 K1 K2 K3 K4 K5 K6 K7 K8 K9 L1 L2 L3 L4 C1 C2 C3 C4 C7 C8 C9 A6 L7 D9 02 03 04 "
             "05 08 09 10 16 18 20 21 22 24 38 44 45 46 47 48 49 50 63")},
        {{T::toRetornoVencimentoAlterado}, {Aceito("00-Ocorrência aceita, vencimento alterado")}},
        {{T::toRetornoEntradaNegativacaoRejeitada, T::toRetornoExclusaoNegativacaoRejeitada},
         Codigos400("S1"),
         TFaltaMotivo::NaoIdentificados},
        {{T::toRetornoExcusaoNegativacaoOutrosMotivos}, Codigos400("N1 N2 N3 N4 N5")},
        {{T::toRetornoOcorrenciaInfOutrosMotivos}, Codigos400("N4 N5")},
    },
    " - Outros Motivos", TFaltaMotivo::NaoIdentificados);

} // namespace

// Bank 748 named "Sicredi". It accepts mora codes A, B, 0, 1 and 2 and generation codes 2 to 9,
// and its layout versions 81 and 40 are written to the CNAB 240 file and batch headers.
// Registering Tabelas here makes the shared lookups use Sicredi's codes.
TVzBancoSicredi::TVzBancoSicredi(TVzBanco& banco) : TVzBancoClass(banco, 748, 10, QStringLiteral("Sicredi")) {
    FTamanhoMaximoNossoNum = 5;
    FTamanhoAgencia = 4;
    FTamanhoConta = 5;
    FTamanhoCarteira = 1;
    FCodigosMoraAceitos = QStringLiteral("AB012");
    FCodigosGeracaoAceitos = QStringLiteral("23456789");
    FLayoutVersaoArquivo = 81;
    FLayoutVersaoLote = 40;
    FTabelas = &Tabelas;
}

// Nome() gives "Sicredi", as passed to the base constructor.
QString TVzBancoSicredi::MontarLocalPagamentoPadrao() const {
    return QStringLiteral("Pagável preferencialmente nas cooperativas de crédito do %1").arg(Nome());
}

// Computes the nosso número check digit over a 19-character string of agency (4), posto (2),
// beneficiary code (5), two-digit document year, generation code (1) and the last five digits of
// the nosso número. For example, agency 0710, posto 01, code 12345, a 2019 document, generation 2
// and number 00001 give "0710011234519200001".
QString TVzBancoSicredi::CalcularDigitoVerificador(const TVzTitulo& titulo) {
    const TVzCedente& cedente = Cedente();
    // The year is part of the number: a title without its document date would get a wrong one.
    if (!titulo.DataDocumento().isValid())
        throw EVeloraErro(QStringLiteral("Data do documento não informada"));
    // Positions are one-based and inclusive, so 1-19 fill the whole 19-character line.
    TRegistroCNAB documento(19);
    documento.NumeroTexto(1, 4, cedente.Agencia(), QStringLiteral("Agência"))
        .NumeroTexto(5, 6, cedente.AgenciaDigito(), QStringLiteral("Posto"))
        .NumeroTexto(7, 11, cedente.CodigoCedente(), QStringLiteral("Código do beneficiário"))
        .Texto(12, 13, titulo.DataDocumento().toString(QStringLiteral("yy")))
        .NumeroTexto(14, 14, titulo.CodigoGeracao(), QStringLiteral("Código de geração"))
        .NumeroTexto(15, 19, titulo.NossoNumero().right(5), QStringLiteral("Nosso número"));
    // The calculator object is shared with MontarCampoLivre. CalculoPadrao runs before each use so
    // a previous setting does not carry over.
    TVzCalcDigito& modulo = Modulo();
    modulo.CalculoPadrao();
    modulo.SetDocumento(documento.Linha());
    modulo.Calcular();
    return QString::number(modulo.DigitoFinal());
}

// Strips the slash and dash from the formatted field: "19/200001-5" becomes "192000015". These
// nine digits are what the free field, the CNAB 400 detail and segment P carry.
QString TVzBancoSicredi::DigitosNossoNumero(const TVzTitulo& titulo) {
    return Texto::SomenteNumeros(MontarCampoNossoNumero(titulo));
}

// Formats as yy/G NNNNN-D, for example "19/200001-5". The digit is computed first, so a title with
// no document date throws before any text is built.
QString TVzBancoSicredi::MontarCampoNossoNumero(const TVzTitulo& titulo) {
    const QString digito = CalcularDigitoVerificador(titulo);
    return titulo.DataDocumento().toString(QStringLiteral("yy")) + QLatin1Char('/') + titulo.CodigoGeracao() +
           titulo.NossoNumero().right(5) + QLatin1Char('-') + digito;
}

// Agency as stored, then the posto padded to two digits and the code padded to five, separated by
// dots: for example "0710.01.12345".
QString TVzBancoSicredi::MontarCampoCodigoCedente(const TVzTitulo&) const {
    const TVzCedente& cedente = Cedente();
    return cedente.Agencia() + QLatin1Char('.') +
           Zerado(cedente.AgenciaDigito(), 2, QStringLiteral("Posto")) + QLatin1Char('.') +
           Zerado(cedente.CodigoCedente(), 5, QStringLiteral("Código do beneficiário"));
}

// Builds the 25-digit barcode free field: modality (first character, or "1" when blank), "1", the
// nine-digit nosso número, agency, posto, beneficiary code and "10". The check digit of the first
// 24 characters goes in position 25. Position 25 is zeroed first only to keep the record full
// width.
QString TVzBancoSicredi::MontarCampoLivre(const TVzTitulo& titulo) {
    const TVzCedente& cedente = Cedente();
    const QString modalidade = cedente.Modalidade().trimmed();
    TRegistroCNAB r(25);
    r.Texto(1, 1, modalidade.isEmpty() ? QStringLiteral("1") : modalidade.left(1))
        .Texto(2, 2, QStringLiteral("1"))
        .NumeroTexto(3, 11, DigitosNossoNumero(titulo), QStringLiteral("Nosso número"))
        .Digitos(12, 15, cedente.Agencia(), QStringLiteral("Agência"))
        .NumeroTexto(16, 17, cedente.AgenciaDigito(), QStringLiteral("Posto"))
        .Digitos(18, 22, cedente.CodigoCedente(), QStringLiteral("Código do beneficiário"))
        .Texto(23, 24, QStringLiteral("10"))
        .Zeros(25, 25);
    QString campo = r.Linha();
    TVzCalcDigito& modulo = Modulo();
    modulo.CalculoPadrao();
    modulo.SetDocumento(campo.left(24));
    modulo.Calcular();
    // Index 24 is position 25. The character is built as '0' plus the digit, which relies on
    // DigitoFinal being a single digit.
    campo[24] = QChar(u'0' + modulo.DigitoFinal());
    return campo;
}

// CNAB 400 has only two discount letters: "B" for the three percentage kinds and "A" for every
// other kind, including no discount. CNAB 240 uses the base class codes.
QString TVzBancoSicredi::TipoDescontoToString(TVzTipoDesconto tipo) const {
    if (Boleto().LayoutRemessa() != TVzLayoutRemessa::c400) return TVzBancoClass::TipoDescontoToString(tipo);
    using D = TVzTipoDesconto;
    const bool percentual = tipo == D::tdPercentualAteDataInformada ||
                            tipo == D::tdPercentualSobreValorNominalDiaCorrido ||
                            tipo == D::tdPercentualSobreValorNominalDiaUtil;
    return percentual ? QStringLiteral("B") : QStringLiteral("A");
}

// Returns the letter of the complement, or a single space for any complement not listed, which
// leaves position 71 blank.
QString
TVzBancoSicredi::CompOcorrenciaOutrosDadosToCodigo(TVzComplementoOcorrenciaOutrosDados complemento) const {
    for (const auto& c : Complementos)
        if (c.complemento == complemento) return QLatin1String(c.codigo);
    return QStringLiteral(" ");
}

// Returns an empty text for a complement not in Complementos.
QString
TVzBancoSicredi::CompOcorrenciaOutrosDadosToDescricao(TVzComplementoOcorrenciaOutrosDados complemento) const {
    for (const auto& c : Complementos)
        if (c.complemento == complemento) return QString::fromUtf8(c.descricao);
    return {};
}

// Code 10 is mapped before the table lookup, so a CNAB 240 return with 10 also gets
// toRetornoBaixadoInstAgencia even though its table entry is CNAB 400 only.
TVzTipoOcorrencia TVzBancoSicredi::CodOcorrenciaToTipo(int codigo) const {
    // Code 10 is a write-off by the cooperative's instructions in both layouts, though only CNAB 400 has
    // a text for it.
    if (codigo == 10) return T::toRetornoBaixadoInstAgencia;
    return TVzBancoClass::CodOcorrenciaToTipo(codigo);
}

// The lookup uses the remittance layout set on the boleto.
QString TVzBancoSicredi::TipoOCorrenciaToCod(TVzTipoOcorrencia tipo) const {
    // A write-off the table does not list reads as code 09.
    if (tipo == T::toRetornoBaixado && !Ocorrencias.PorTipo(Boleto().LayoutRemessa(), tipo))
        return QStringLiteral("09");
    return TVzBancoClass::TipoOCorrenciaToCod(tipo);
}

// The table is chosen by the boleto's remittance layout, so return reading gives CNAB 240 texts
// only when that layout is c240; any other layout uses the CNAB 400 table.
QString TVzBancoSicredi::CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, const QString& motivo) const {
    const bool c240 = Boleto().LayoutRemessa() == TVzLayoutRemessa::c240;
    return (c240 ? Motivos240 : Motivos400).Descricao(tipo, motivo);
}

// A name set by the user takes precedence. Otherwise the name is the first five characters of the
// beneficiary code, a month character and the two-digit day. For example, code 12345 on 15 October
// gives "12345O15". The extensions .crm, .rm2 to .rm9 and .rm0 are tried in that order, ten in
// all, and the first name free of files and reservations wins.
QString TVzBancoSicredi::CalcularNomeArquivoRemessa(const TVzNomeReservado& reservado) const {
    const TVzBoleto& boleto = Boleto();
    if (!boleto.NomeArqRemessa().isEmpty()) return boleto.NomeArquivoRemessaInformado(reservado);
    const QDate hoje = boleto.Hoje();
    // Index is month minus one: January to September are "1"-"9", then "O", "N" and "D" for
    // October to December.
    static const char* const meses = "123456789OND";
    // The beneficiary code becomes part of a path: only a plain name inside the folder is accepted.
    const QString radical =
        Caminhos::NomeArquivoSeguro(Cedente().CodigoCedente().left(5) + QLatin1Char(meses[hoje.month() - 1]) +
                                    hoje.toString(QStringLiteral("dd")));
    QStringList extensoes{QStringLiteral(".crm")};
    for (int n = 2; n <= 9; ++n)
        extensoes << QStringLiteral(".rm%1").arg(n);
    extensoes << QStringLiteral(".rm0");
    for (const QString& extensao : extensoes) {
        const QString candidato = boleto.PastaRemessa() + QLatin1Char('/') + radical + extensao;
        // Checks both existing files and the names already reserved, so two remittances built in
        // one run do not get the same candidate.
        if (TVzBoleto::NomeRemessaLivre(candidato, reservado)) return candidato;
    }
    // Reached only after all ten extensions are taken for that code and day.
    throw EVeloraErro(QStringLiteral("Número máximo de 10 arquivos de remessa alcançado"));
}

// The header must be the first record, since its sequence is fixed at 1. Positions 95-102 hold
// today's date as yyyyMMdd, which LerRetorno400 reads back as day 101, month 99 and year 95.
void TVzBancoSicredi::GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    TRegistroCNAB r(400, true);
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .NumeroTexto(27, 31, cedente.CodigoCedente(), QStringLiteral("Código do beneficiário"))
        .Documento(32, 45, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do beneficiário"))
        .Brancos(46, 76)
        .Texto(77, 79, QStringLiteral("748"))
        .Texto(80, 94, QStringLiteral("SICREDI"))
        .Texto(95, 102, Boleto().Hoje().toString(QStringLiteral("yyyyMMdd")))
        .Brancos(103, 110)
        .Numero(111, 117, numeroRemessa, QStringLiteral("Número da remessa"))
        .Brancos(118, 390)
        .Texto(391, 394, QStringLiteral("2.00"))
        .Numero(395, 400, 1, CampoSequencia);
    remessa.append(r);
}

// Writes the CNAB 400 detail record of a title, then its optional 5E, 6 and 7 records. Modality 1
// (simple collection) decides the layout: collection type "A" instead of "C", the remittance date
// and complement at 57-71, aceite, protest and negativation days, abatement, the longer address,
// and the guarantor at 340-394.
void TVzBancoSicredi::GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    const TVzSacadoAvalista& avalista = sacado.SacadoAvalista;
    const QString nossoNumero = DigitosNossoNumero(titulo);
    const QString movimento = Movimento(titulo.OcorrenciaOriginal().Tipo(), false);
    // A modality that is not 1 takes the non-simple layout throughout this record and its 5E
    // records.
    const int modalidade = Texto::TextoParaInteiro(cedente.Modalidade().trimmed(), 1);
    const bool simples = modalidade == 1;
    const QString k = simples ? QStringLiteral("A") : QStringLiteral("C");
    // The bank issues unless the beneficiary issues and the title is also sent by the beneficiary
    // (tceCedente). The result sets position 72 to S/N and, for simple collection, position 74 to
    // A/B.
    const bool bancoEmite = cedente.ResponEmissao() != TVzResponEmissao::tbCliEmite ||
                            titulo.CarteiraEnvio() != TVzCarteiraEnvio::tceCedente;
    const QString emissor = bancoEmite ? QStringLiteral("A") : QStringLiteral("B");
    // Protest and negativation go only from the third day after the due date on.
    const auto prazo = [&](const QDate& data) -> std::pair<QString, qint64> {
        if (data.isValid() && titulo.Vencimento().isValid() && data >= titulo.Vencimento().addDays(3))
            return {QStringLiteral("06"), titulo.Vencimento().daysTo(data)};
        return {QStringLiteral("00"), 0};
    };
    const auto protesto = prazo(titulo.DataProtesto());
    const auto negativacao = prazo(titulo.DataNegativacao());
    const QString documentoSacado = Validador::DocumentoLimpo(sacado.CNPJCPF);
    // Only mora code "B" is kept; every other code, including the accepted 0, 1, 2 and A, is
    // written as "A".
    const QString mora =
        titulo.CodigoMora() == QLatin1String("B") ? QStringLiteral("B") : QStringLiteral("A");
    const bool carne = titulo.TipoImpressao() == TVzTipoImpressao::tipCarne;
    // Parcel fields carry two digits only for carnê printing with a parcel of at least 1;
    // otherwise both positions are blanks.
    const auto parcela = [&](TRegistroCNAB& r, int inicio, int valor, const QString& campo) {
        if (carne && titulo.Parcela() >= 1)
            r.Numero(inicio, inicio + 1, valor, campo);
        else
            r.Brancos(inicio, inicio + 1);
    };
    // Dates before 2000-01-01 are passed on as invalid, so the record gets no discount date.
    const QDate desconto = titulo.DataDesconto() >= QDate(2000, 1, 1) ? titulo.DataDesconto() : QDate();

    TRegistroCNAB r(400, true);
    r.Texto(1, 1, QStringLiteral("1"))
        .Texto(2, 2, k)
        .Texto(3, 3, simples ? QStringLiteral("A") : QString())
        .Texto(4, 4, carne ? QStringLiteral("B") : QStringLiteral("A"))
        .Brancos(5, 16)
        .Texto(17, 17, QStringLiteral("A"))
        .Texto(18, 18, TipoDescontoToString(titulo.TipoDesconto()))
        .Texto(19, 19, mora)
        .Brancos(20, 47)
        .NumeroTexto(48, 56, nossoNumero, QStringLiteral("Nosso número"));
    // Position 71 gets the complement letter only when the command maps to movement "31"; for
    // other commands it stays blank.
    if (simples)
        r.Brancos(57, 62)
            .Texto(63, 70, Boleto().Hoje().toString(QStringLiteral("yyyyMMdd")))
            .Texto(
                71, 71,
                movimento == QLatin1String("31")
                    ? CompOcorrenciaOutrosDadosToCodigo(titulo.OcorrenciaOriginal().ComplementoOutrosDados())
                    : QString());
    else
        r.Brancos(57, 57).Texto(58, 58, QStringLiteral("B")).Brancos(59, 71);
    r.Texto(72, 72, bancoEmite ? QStringLiteral("S") : QStringLiteral("N"))
        .Brancos(73, 73)
        .Texto(74, 74, simples ? emissor : QString());
    parcela(r, 75, titulo.Parcela(), QStringLiteral("Parcela"));
    parcela(r, 77, titulo.TotalParcelas(), QStringLiteral("Total de parcelas"));
    r.Brancos(79, 82)
        .Valor(83, 92, titulo.ValorDescontoAntDia(), QStringLiteral("Desconto por dia de antecipação"))
        .Valor(93, 96, titulo.PercentualMulta(), QStringLiteral("Multa"))
        .Brancos(97, 108)
        .Texto(109, 110, movimento)
        .Texto(111, 120, titulo.NumeroDocumento())
        .Data(121, 126, titulo.Vencimento())
        .Valor(127, 139, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Brancos(140, 148)
        .Texto(149, 149, Especie(titulo.EspecieDoc(), false))
        .Texto(150, 150,
               simples
                   ? (titulo.Aceite() == TVzAceiteTitulo::atSim ? QStringLiteral("S") : QStringLiteral("N"))
                   : QString())
        .Data(151, 156, titulo.DataDocumento());
    // Protest code and days are written only for simple collection; other modalities leave 157-160
    // blank.
    if (simples)
        r.Texto(157, 158, protesto.first)
            .Numero(159, 160, protesto.second, QStringLiteral("Dias de protesto"));
    else
        r.Brancos(157, 160);
    r.Valor(161, 173, titulo.ValorMoraJuros(), QStringLiteral("Juros de mora"))
        .Data(174, 179, desconto)
        .Valor(180, 192, titulo.ValorDesconto(), QStringLiteral("Valor do desconto"));
    if (simples)
        r.Texto(193, 194, negativacao.first)
            .Numero(195, 196, negativacao.second, QStringLiteral("Dias de negativação"));
    else
        r.Brancos(193, 196);
    r.Zeros(197, 205);
    if (simples)
        r.Valor(206, 218, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"));
    else
        r.Zeros(206, 218);
    // Simple collection appends city and UF to the comma-joined address. Other modalities write
    // them separately at 335-361.
    QString endereco =
        sacado.Logradouro + QLatin1Char(',') + sacado.Numero + QLatin1Char(',') + sacado.Bairro;
    if (simples) endereco += QLatin1Char(',') + sacado.Cidade + QLatin1Char(',') + sacado.UF;
    // A cleaned document shorter than 12 characters is treated as a CPF ("1"), anything longer as
    // a CNPJ ("2").
    r.Texto(219, 219, documentoSacado.size() < 12 ? QStringLiteral("1") : QStringLiteral("2"))
        .Texto(220, 220, simples ? QStringLiteral("0") : QString())
        .Documento(221, 234, documentoSacado, QStringLiteral("CNPJ/CPF do pagador"))
        .Texto(235, 274, SemAcentos(sacado.NomeSacado))
        .Texto(275, 314, SemAcentos(endereco))
        .Zeros(315, 325)
        .Brancos(326, 326)
        .Texto(327, 334,
               DigitosDoCampo(Texto::SomenteNumeros(sacado.CEP), 8, QStringLiteral("CEP do pagador")));
    if (simples)
        r.Zeros(335, 339)
            .Texto(340, 353, DocumentoDoCampo(avalista.CNPJCPF, 14, QStringLiteral("CNPJ/CPF do avalista")))
            .Texto(354, 394, SemAcentos(avalista.NomeAvalista));
    else
        r.Texto(335, 359, SemAcentos(sacado.Cidade))
            .Texto(360, 361, sacado.UF)
            .Zeros(362, 366)
            .Brancos(367, 394);
    // Each CNAB 400 append adds one record, so the list size plus one is this record's sequence,
    // following the header's 1.
    r.Numero(395, 400, remessa.size() + 1, CampoSequencia);
    remessa.append(r);

    // Optional records of the title: informative lines, guarantor and second discount.
    const QStringList& informativo = titulo.Informativo();
    // 5E records identify the title by its document number in simple collection, and otherwise by
    // the nosso número zero-padded to ten digits.
    const QString identificacao = simples ? titulo.NumeroDocumento() : Texto::ZerosEsquerda(nossoNumero, 10);
    if (!informativo.isEmpty())
        remessa.append(Registro5E(titulo, identificacao, 0, k, int(remessa.size()) + 1));
    if (informativo.size() > 4)
        remessa.append(Registro5E(titulo, identificacao, 4, QStringLiteral("A"), int(remessa.size()) + 1));

    // The guarantor record 6 is written only when name, document, street, CEP, UF and city are all
    // non-blank; the number, district and complement may be empty.
    const bool comAvalista = !avalista.NomeAvalista.trimmed().isEmpty() &&
                             !avalista.CNPJCPF.trimmed().isEmpty() &&
                             !avalista.Logradouro.trimmed().isEmpty() && !avalista.CEP.trimmed().isEmpty() &&
                             !avalista.UF.trimmed().isEmpty() && !avalista.Cidade.trimmed().isEmpty();
    if (comAvalista) {
        TRegistroCNAB a(400, true);
        a.Texto(1, 1, QStringLiteral("6"))
            .TextoDireita(2, 16, nossoNumero)
            .Texto(17, 26, titulo.NumeroDocumento())
            .Zeros(27, 31)
            .Documento(32, 45, avalista.CNPJCPF, QStringLiteral("CNPJ/CPF do avalista"))
            .Texto(46, 86, SemAcentos(avalista.NomeAvalista))
            .Texto(87, 131,
                   SemAcentos(avalista.Logradouro + QLatin1Char(',') + avalista.Numero + QLatin1Char(',') +
                              avalista.Bairro + QLatin1Char(',') + avalista.Complemento))
            .Texto(132, 151, SemAcentos(avalista.Cidade))
            .Texto(152, 159,
                   DigitosDoCampo(Texto::SomenteNumeros(avalista.CEP), 8, QStringLiteral("CEP do avalista")))
            .Texto(160, 161, avalista.UF)
            .Brancos(162, 394)
            .Numero(395, 400, remessa.size() + 1, CampoSequencia);
        remessa.append(a.Linha());
    }

    // Record 7 needs a positive second discount and a valid date. A date before 2000-01-01 still
    // triggers the record but is written as no date.
    if (titulo.ValorDesconto2() > Currency() && titulo.DataDesconto2().isValid()) {
        const QDate data2 = titulo.DataDesconto2() >= QDate(2000, 1, 1) ? titulo.DataDesconto2() : QDate();
        TRegistroCNAB d(400, true);
        d.Texto(1, 1, QStringLiteral("7"))
            .TextoDireita(2, 16, nossoNumero)
            .Texto(17, 26, titulo.NumeroDocumento())
            .Documento(27, 40, documentoSacado, QStringLiteral("CNPJ/CPF do pagador"))
            .Documento(41, 54, avalista.CNPJCPF, QStringLiteral("CNPJ/CPF do avalista"))
            .Data(55, 60, data2)
            .Valor(61, 73, titulo.ValorDesconto2(), QStringLiteral("Valor do segundo desconto"))
            .Zeros(74, 92)
            .Brancos(93, 394)
            .Numero(395, 400, remessa.size() + 1, CampoSequencia);
        remessa.append(d.Linha());
    }
}

// Writes four 82-character slots starting at position 20: a two-digit line number, then 80
// characters of text. The slots start at 20, 102, 184 and 266, so the last ends at 347 and 348-394
// are blanks. Missing lines give empty text but still get their number: with primeiraLinha 4, the
// slots are numbered 5-8.
QString TVzBancoSicredi::Registro5E(const TVzTitulo& titulo, const QString& identificacao, int primeiraLinha,
                                    const QString& tipoCobranca, int sequencia) const {
    TRegistroCNAB r(400, true);
    r.Texto(1, 2, QStringLiteral("5E"))
        .NumeroTexto(3, 7, Cedente().CodigoCedente(), QStringLiteral("Código do beneficiário"))
        .Texto(8, 17, identificacao)
        .Brancos(18, 18)
        .Texto(19, 19, tipoCobranca);
    for (int i = 0; i < 4; ++i) {
        const int inicio = 20 + 82 * i;
        r.Numero(inicio, inicio + 1, primeiraLinha + i + 1, QStringLiteral("Número da linha"))
            .Texto(inicio + 2, inicio + 81, titulo.Informativo().value(primeiraLinha + i));
    }
    r.Brancos(348, 394).Numero(395, 400, sequencia, CampoSequencia);
    return r.Linha();
}

// "91748" fills positions 1-5. The trailer is expected after every title, so its sequence equals
// the record count plus one.
void TVzBancoSicredi::GerarRegistroTrailler400(TRemessaCNAB& remessa) {
    TRegistroCNAB r(400, true);
    r.Texto(1, 5, QStringLiteral("91748"))
        .NumeroTexto(6, 10, Cedente().CodigoCedente(), QStringLiteral("Código do beneficiário"))
        .Brancos(11, 394)
        .Numero(395, 400, remessa.size() + 1, CampoSequencia);
    remessa.append(r);
}

// Writes the CNAB 240 file header ("748", batch 0000, type 0) and the batch header ("748", batch
// 0001, type 1). The file header takes the account digit from MontarDigitoConta, while the batch
// header uses ContaDigito as stored.
void TVzBancoSicredi::GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const QDateTime agora = Boleto().Agora();
    const QString inscricao =
        cedente.TipoInscricao() == TVzPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
    const QString agencia = Texto::SomenteNumeros(cedente.Agencia());
    // Non-digit characters are removed before the agency and account are zero-filled into their
    // fields.
    const QString conta = Texto::SomenteNumeros(cedente.Conta());

    TRegistroCNAB arquivo(240, true);
    arquivo.Texto(1, 8, QStringLiteral("74800000"))
        .Brancos(9, 17)
        .Texto(18, 18, inscricao)
        .Documento(19, 32, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do beneficiário"))
        .Brancos(33, 52)
        .NumeroTexto(53, 57, agencia, QStringLiteral("Agência"))
        .Brancos(58, 58)
        .NumeroTexto(59, 70, conta, QStringLiteral("Conta"))
        .Texto(71, 71, MontarDigitoConta())
        .Texto(72, 72, cedente.DigitoVerificadorAgenciaConta())
        .Texto(73, 102, cedente.Nome())
        .Texto(103, 132, QStringLiteral("SICREDI"))
        .Brancos(133, 142)
        .Texto(143, 143, QStringLiteral("1"))
        .Data(144, 151, agora.date())
        .Texto(152, 157, agora.time().toString(QStringLiteral("HHmmss")))
        .Numero(158, 163, numeroRemessa, QStringLiteral("Número da remessa"))
        .Numero(164, 166, LayoutVersaoArquivo(), QStringLiteral("Versão do layout do arquivo"))
        .Texto(167, 171, QStringLiteral("01600"))
        .Brancos(172, 240);

    TRegistroCNAB lote(240, true);
    lote.Texto(1, 8, QStringLiteral("74800011"))
        .Texto(9, 9, QStringLiteral("R"))
        .Texto(10, 11, QStringLiteral("01"))
        .Brancos(12, 13)
        .Numero(14, 16, LayoutVersaoLote(), QStringLiteral("Versão do layout do lote"))
        .Brancos(17, 17)
        .Texto(18, 18, inscricao)
        .Documento(19, 33, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do beneficiário"))
        .Brancos(34, 53)
        .NumeroTexto(54, 58, agencia, QStringLiteral("Agência"))
        .Brancos(59, 59)
        .NumeroTexto(60, 71, conta, QStringLiteral("Conta"))
        .Texto(72, 72, cedente.ContaDigito())
        .Texto(73, 73, cedente.DigitoVerificadorAgenciaConta())
        .Texto(74, 103, cedente.Nome())
        .Brancos(104, 183)
        .Numero(184, 191, numeroRemessa, QStringLiteral("Número da remessa"))
        .Data(192, 199, Boleto().Hoje())
        .Zeros(200, 207)
        .Brancos(208, 240);
    // Both headers go into one list entry, so GerarRegistroTrailler240 can count one entry for the
    // headers.
    remessa.append(arquivo);
    remessa.Continuar(lote);
}

// Writes segments P, Q and R of one title as a single list entry.
void TVzBancoSicredi::GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    const TVzSacadoAvalista& avalista = sacado.SacadoAvalista;
    // The title's position in the boleto list numbers its segments: the title at index 0 gets 1-3
    // and the title at index 1 gets 4-6. This assumes the titles are written in list order with
    // three segments each.
    const int indice = Boleto().ListadeBoletos().IndiceDe(titulo);
    const QString movimento = Movimento(titulo.OcorrenciaOriginal().Tipo(), true);
    const auto inicio = [&](TRegistroCNAB& r, int segmento, const char* letra) {
        r.Texto(1, 8, QStringLiteral("74800013"))
            .Numero(9, 13, 3 * qint64(indice) + segmento, QStringLiteral("Sequência do registro no lote"))
            .Texto(14, 14, QLatin1String(letra))
            .Brancos(15, 15)
            .Texto(16, 17, movimento);
    };
    // Writes the date only when the value is non-zero; a zero value gives no date whatever the
    // title holds.
    const auto dataSeValor = [](TRegistroCNAB& r, int ini, Currency valor, const QDate& data) {
        r.Data(ini, ini + 7, valor.IsZero() ? QDate() : data);
    };

    // Protest code "3" with zero days unless a protest date after the due date gives "1". Failing
    // that, a negativation at least three days after due gives "8": due on the 1st and
    // negativation on the 6th gives "8" and 5. Movements 75 and 76 always end with "9".
    QString protesto = QStringLiteral("3");
    qint64 diasProtesto = 0;
    const QDate& vencimento = titulo.Vencimento();
    if (Depois(titulo.DataProtesto(), vencimento)) {
        protesto = QStringLiteral("1");
        diasProtesto = vencimento.daysTo(titulo.DataProtesto());
    } else if (titulo.DataNegativacao().isValid() && vencimento.isValid() &&
               titulo.DataNegativacao() >= vencimento.addDays(3)) {
        protesto = QStringLiteral("8");
        diasProtesto = vencimento.daysTo(titulo.DataNegativacao());
    }
    if (movimento == QLatin1String("75") || movimento == QLatin1String("76")) protesto = QStringLiteral("9");

    // A responsibility other than the three bank cases, including the beneficiary issuing, is
    // written as "22".
    QString emissao;
    switch (cedente.ResponEmissao()) {
    case TVzResponEmissao::tbBancoEmite:
        emissao = QStringLiteral("11");
        break;
    case TVzResponEmissao::tbBancoReemite:
        emissao = QStringLiteral("41");
        break;
    case TVzResponEmissao::tbBancoNaoReemite:
        emissao = QStringLiteral("52");
        break;
    default: // the beneficiary issues, also when the bank only pre-printed the forms
        emissao = QStringLiteral("22");
        break;
    }

    // The first character of the mora code is used as given. When the code is empty, "1" is chosen
    // for a positive mora value and "3" otherwise.
    QString juros = titulo.CodigoMora().left(1);
    if (titulo.CodigoMora().isEmpty())
        juros = titulo.ValorMoraJuros() > Currency() ? QStringLiteral("1") : QStringLiteral("3");

    TRegistroCNAB p(240, true);
    inicio(p, 1, "P");
    // The nine-digit nosso número is padded on the right with zeros to 20 characters: "192000015"
    // is followed by eleven zeros.
    p.Digitos(18, 22, cedente.Agencia(), QStringLiteral("Agência"))
        .Brancos(23, 23)
        .Digitos(24, 35, cedente.Conta(), QStringLiteral("Conta"))
        .Texto(36, 36, MontarDigitoConta())
        .Brancos(37, 37)
        .Texto(38, 57, Texto::PreencherDireita(DigitosNossoNumero(titulo), 20, QLatin1Char('0')))
        .Texto(58, 59, QStringLiteral("11"))
        .Numero(60, 60, cedente.TipoDocumento(), QStringLiteral("Tipo de documento"))
        .Texto(61, 62, emissao)
        .Texto(63, 77, titulo.NumeroDocumento())
        .Data(78, 85, vencimento)
        .Valor(86, 100, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Zeros(101, 105)
        .Brancos(106, 106)
        .Texto(107, 108, Especie(titulo.EspecieDoc(), true))
        .Texto(109, 109, AceiteToCodigo(titulo))
        .Data(110, 117, titulo.DataDocumento())
        .Texto(118, 118, juros)
        .Data(119, 126, titulo.DataMoraJuros())
        .Valor(127, 141, titulo.ValorMoraJuros(), QStringLiteral("Juros de mora"))
        .Texto(142, 142, TipoDescontoToString(titulo.TipoDesconto()));
    dataSeValor(p, 143, titulo.ValorDesconto(), titulo.DataDesconto());
    p.Valor(151, 165, titulo.ValorDesconto(), QStringLiteral("Valor do desconto"))
        .Valor(166, 180, titulo.ValorIOF(), QStringLiteral("Valor do IOF"))
        .Valor(181, 195, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"))
        .Texto(196, 220, titulo.SeuNumero())
        .Texto(221, 221, protesto)
        .Numero(222, 223, diasProtesto, QStringLiteral("Dias de protesto"))
        .Texto(224, 227, QStringLiteral("1060"))
        .Texto(228, 229, QStringLiteral("09"))
        .Zeros(230, 239)
        .Brancos(240, 240);

    // A person kind other than natural or legal is written as the fallback code: "9" for the payer
    // and "0" for the guarantor.
    const auto tipoPessoa = [](TVzPessoa pessoa, const char* outra) {
        switch (pessoa) {
        case TVzPessoa::pFisica:
            return QStringLiteral("1");
        case TVzPessoa::pJuridica:
            return QStringLiteral("2");
        default:
            return QString::fromLatin1(outra);
        }
    };
    QString endereco = sacado.Logradouro;
    // The number is appended after ", " only when present, and the address is trimmed before
    // writing.
    if (!sacado.Numero.isEmpty()) endereco += QStringLiteral(", ") + sacado.Numero;
    // The digits of the CEP are padded to eight and then split into a five-digit prefix and a
    // three-digit suffix.
    const QString cep = Zerado(Texto::SomenteNumeros(sacado.CEP), 8, QStringLiteral("CEP do pagador"));
    TRegistroCNAB q(240, true);
    inicio(q, 2, "Q");
    q.Texto(18, 18, tipoPessoa(sacado.Pessoa, "9"))
        .Documento(19, 33, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do pagador"))
        .Texto(34, 73, SemAcentos(sacado.NomeSacado))
        .Texto(74, 113, endereco.trimmed())
        .Texto(114, 128, SemAcentos(sacado.Bairro))
        .Texto(129, 133, cep.left(5))
        .Texto(134, 136, cep.mid(5))
        .Texto(137, 151, SemAcentos(sacado.Cidade))
        .TextoDireita(152, 153, sacado.UF)
        .Texto(154, 154, tipoPessoa(avalista.Pessoa, "0"))
        .Documento(155, 169, avalista.CNPJCPF, QStringLiteral("CNPJ/CPF do avalista"))
        .Texto(170, 209, SemAcentos(avalista.NomeAvalista))
        .Zeros(210, 212)
        .Brancos(213, 240);

    const QString desconto2 = TipoDescontoToString(titulo.TipoDesconto2());
    TRegistroCNAB r(240, true);
    inicio(r, 3, "R");
    // The second discount kind goes both here and at position 42. Its date is written only when
    // the second discount value is non-zero.
    r.Texto(18, 18, desconto2);
    dataSeValor(r, 19, titulo.ValorDesconto2(), titulo.DataDesconto2());
    r.Valor(27, 41, titulo.ValorDesconto2(), QStringLiteral("Valor do segundo desconto"))
        .Texto(42, 42, desconto2)
        .Zeros(43, 65)
        .Texto(66, 66, QStringLiteral("2"))
        .Data(67, 74, titulo.DataMulta())
        .Valor(75, 89, titulo.PercentualMulta(), QStringLiteral("Multa"))
        .Brancos(90, 99)
        .Texto(100, 139, titulo.Mensagem().value(0))
        .Texto(140, 179, titulo.Mensagem().value(1))
        .Brancos(180, 199)
        .Zeros(200, 215)
        .Brancos(216, 216)
        .Zeros(217, 228)
        .Brancos(229, 230)
        .Texto(231, 231, QStringLiteral("0"))
        .Brancos(232, 240);

    // Append then Continuar keeps P, Q and R in one entry, which the trailer counts rely on.
    remessa.append(p);
    remessa.Continuar(q);
    remessa.Continuar(r);
}

// Counts rely on the list holding the header entry plus one three-segment entry per title. With t
// titles, n is t + 1, the batch has 3t + 2 records (3n − 1) and the file has 3t + 4 (3n + 1). For
// example, two titles give n = 3, a batch count of 8 and a file count of 10.
void TVzBancoSicredi::GerarRegistroTrailler240(TRemessaCNAB& remessa) {
    // The list holds the headers' entry and one entry of three segments per title.
    const qint64 n = remessa.size();
    TRegistroCNAB lote(240);
    lote.Texto(1, 8, QStringLiteral("74800015"))
        .Brancos(9, 17)
        .Numero(18, 23, 3 * n - 1, QStringLiteral("Quantidade de registros do lote"))
        .Zeros(24, 115)
        .Brancos(116, 240);
    TRegistroCNAB arquivo(240);
    arquivo.Texto(1, 8, QStringLiteral("74899999"))
        .Brancos(9, 17)
        .Texto(18, 23, QStringLiteral("000001"))
        .Numero(24, 29, 3 * n + 1, QStringLiteral("Quantidade de registros do arquivo"))
        .Zeros(30, 35)
        .Brancos(36, 240);
    // Both trailers go into one final entry, like the headers.
    remessa.append(lote);
    remessa.Continuar(arquivo);
}

void TVzBancoSicredi::LerRetorno400(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.at(0), 1, ano);
    ConferirBanco(header.Numero(77, 79, -1));

    const QString codigoCedente = header.Texto(27, 31).trimmed();
    const QString cnpjcpf = header.Texto(32, 45).trimmed();
    boleto.SetNumeroArquivo(int(header.Numero(111, 117)));
    // Day at 101, month at 99, four-digit year at 95: the yyyyMMdd layout GerarRegistroHeader400
    // writes at 95-102.
    boleto.SetDataArquivo(header.Data(101, 99, 95, 4));

    // With LeCedenteRetorno, the header supplies only the code and document. Name, agency and
    // account are cleared and the kind defaults to legal person.
    if (boleto.LeCedenteRetorno()) {
        // The header names the beneficiary by code and document only.
        cedente.SetNome({});
        cedente.SetAgencia({});
        cedente.SetAgenciaDigito({});
        cedente.SetConta({});
        cedente.SetContaDigito({});
        cedente.SetTipoInscricao(TVzPessoa::pJuridica);
        // A document starting with ten zeros leaves the stored CNPJ/CPF untouched. One starting
        // with three zeros is a CPF: "00012345678901" becomes "12345678901" and the person kind
        // becomes natural.
        if (!cnpjcpf.startsWith(QLatin1String("0000000000"))) {
            if (cnpjcpf.startsWith(QLatin1String("000"))) cedente.SetTipoInscricao(TVzPessoa::pFisica);
            cedente.SetCNPJCPF(cnpjcpf.startsWith(QLatin1String("000")) ? cnpjcpf.mid(3, 11) : cnpjcpf);
        }
        cedente.SetCodigoCedente(codigoCedente);
    } else if (codigoCedente != Texto::SomenteNumeros(cedente.CodigoCedente())) {
        throw EVeloraErro(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }

    // The object lives until the function returns, so it spans the whole detail reading done by
    // LerDetalhesRetorno400.
    const CamposRegistro::TTamanhoNossoNumero tamanho(*this, 9);
    LerDetalhesRetorno400(linhas);
}

// Reads one CNAB 400 return detail. The wallet at 14 decides the layout: "1" or "A" is simple
// collection, with a 15-character nosso número field, due date, species letter, two fee values and
// up to five reason codes. Any other wallet reads the nosso número from 48-56 and just one reason
// code.
void TVzBancoSicredi::LerTituloRetorno400(const TLinhaRetorno& l, TVzTitulo& t) {
    const QString carteira = l.Texto(14);
    t.SetCarteira(carteira);
    const bool simples = carteira == QLatin1String("1") || carteira == QLatin1String("A");
    int motivos = 1;
    if (simples) {
        // Nine digits from the left of the field: eight are another number's damage, not 0 and eight.
        t.SetNossoNumero(l.NossoNumeroAEsquerda(48, 62, 9));
        t.SetVencimento(l.Data6(147, CampoVencimento));
        const QString letra = l.Texto(175).trimmed();
        for (const auto& e : EspeciesRetorno)
            if (letra == QLatin1String(e.letra)) t.SetEspecieDoc(QLatin1String(e.especie));
        LerValores(l, t,
                   {{&TVzTitulo::SetValorDespesaCobranca, 176, 188},
                    {&TVzTitulo::SetValorOutrasDespesas, 189, 201}});
        motivos = 5;
    } else {
        t.SetNossoNumero(l.NossoNumero(48, 56));
    }
    // Positions 117-126 feed both the seu número and the document number.
    t.SetSeuNumero(l.Texto(117, 126));
    t.SetNumeroDocumento(l.Texto(117, 126));
    LerValores(l, t,
               {{&TVzTitulo::SetValorDocumento, 153, 165},
                {&TVzTitulo::SetValorAbatimento, 228, 240},
                {&TVzTitulo::SetValorDesconto, 241, 253},
                {&TVzTitulo::SetValorRecebido, 254, 266},
                {&TVzTitulo::SetValorMoraJuros, 267, 279},
                {&TVzTitulo::SetValorOutrosCreditos, 280, 292}});
    // Day at 335, month at 333, four-digit year at 329.
    t.SetDataCredito(l.Data(335, 333, 329, 4, CampoDataCredito));
    const int ocorrencia = LerOcorrencia400(l, t);
    const TVzTipoOcorrencia tipo = t.OcorrenciaOriginal().Tipo();

    // A protest reply handled there ends the reading, so its reason codes are not added here.
    if (LerRespostaProtesto400(l, t, ocorrencia)) return;
    // Reason codes are two characters each from 319: 319-320, 321-322 and so on. The first is
    // always added, even when "00" or blank, while later ones are skipped when "00" or blank. For
    // example, "A1" followed by "00" codes yields just A1.
    for (int m = 0; m < motivos; ++m) {
        const QString codigo = l.Texto(319 + 2 * m, 320 + 2 * m);
        if (m > 0 && (codigo == QLatin1String("00") || codigo.trimmed().isEmpty())) continue;
        AdicionarMotivoRetorno(t, codigo, CodMotivoRejeicaoToDescricao(tipo, codigo));
    }
}

void TVzBancoSicredi::LerCabecalhoRetorno240(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.at(0), 1, ano);
    if (header.Numero(1, 3, -1) != Numero())
        throw EVeloraErro(NaoERetornoDoBanco(boleto.NomeArqRetorno(), Nome()));

    const QString agencia = header.Texto(54, 57).trimmed();
    const QString codigoCedente = header.Texto(33, 37).trimmed();
    const QString cnpjcpf = header.Texto(19, 32);
    boleto.SetNumeroArquivo(int(header.Quantidade(158, 163, QStringLiteral("número do arquivo"))));
    // Day at 144, month at 146, four-digit year at 148.
    boleto.SetDataArquivo(header.Data(144, 146, 148, 4));
    // value() gives an empty line when the file has only a header.
    const TLinhaRetorno lote(linhas.value(1), 2, ano);
    const QString credito = lote.Texto(200, 201);
    // A batch credit date is set only when positions 200-201 are neither "00" nor blank.
    if (credito != QLatin1String("00") && !credito.trimmed().isEmpty())
        boleto.SetDataCreditoLanc(lote.Data(200, 202, 204, 4));

    ValidarDadosRetorno(agencia, codigoCedente, true);

    if (boleto.LeCedenteRetorno()) {
        cedente.SetTipoInscricao(TVzPessoa::pJuridica);
        cedente.SetNome(header.Texto(73, 102).trimmed());
        if (!cnpjcpf.startsWith(QLatin1String("0000000000"))) cedente.SetCNPJCPF(cnpjcpf);
        cedente.SetCodigoCedente(codigoCedente);
        cedente.SetAgencia(agencia);
        cedente.SetAgenciaDigito(header.Texto(58));
        cedente.SetConta(header.Texto(59, 70).trimmed());
        cedente.SetContaDigito(header.Texto(71));
    }
}

// Settings for the shared CNAB 240 reader: segment U directly after T, a nine-digit nosso número,
// and SoRegistrosDetalhe turned off.
TVzBancoClass::TDetalhesRetorno240 TVzBancoSicredi::DetalhesRetorno240() const {
    TDetalhesRetorno240 forma;
    forma.SoRegistrosDetalhe = false;
    forma.ULogoAposT = true;
    forma.TamanhoNossoNumero = 9;
    return forma;
}

void TVzBancoSicredi::LerSegmentoTRetorno240(const TLinhaRetorno& t, TVzTitulo& titulo) {
    LerSacadoSegmentoT240(t, titulo.Sacado());
    titulo.SetNumeroDocumento(t.Texto(59, 73).trimmed());
    titulo.SetSeuNumero(t.Texto(106, 130).trimmed());
    titulo.SetCarteira(t.Texto(58));
    // Reads 38-46 (nine characters) with LerNossoNumeroCompleto and 38-45 (eight characters)
    // without it.
    titulo.SetNossoNumero(t.NossoNumero(38, Boleto().LerNossoNumeroCompleto() ? 46 : 45));
    titulo.SetVencimento(t.Data(74, 76, 78, 4, CampoVencimento));
    titulo.SetValorDocumento(t.Centavos(82, 96, NomeCampoValor(&TVzTitulo::SetValorDocumento)));
    titulo.SetValorDespesaCobranca(t.Centavos(199, 213, NomeCampoValor(&TVzTitulo::SetValorDespesaCobranca)));
    // The occurrence at 16-17 goes through CodOcorrenciaToTipo, so code 10 becomes
    // toRetornoBaixadoInstAgencia here too.
    const TVzTipoOcorrencia tipo = CodOcorrenciaToTipo(t.Ocorrencia(16, 17));
    titulo.OcorrenciaOriginal().SetTipo(tipo);
    // Up to five reason codes at 214-223. Only blank ones are skipped; unlike CNAB 400, a "00" is
    // added.
    for (int m = 0; m < 5; ++m) {
        const QString codigo = t.Texto(214 + 2 * m, 215 + 2 * m);
        if (!codigo.trimmed().isEmpty())
            AdicionarMotivoRetorno(titulo, codigo, CodMotivoRejeicaoToDescricao(tipo, codigo));
    }
}

// Reads the segment U values through the shared reader, then the occurrence date at 138-145.
void TVzBancoSicredi::LerSegmentoURetorno240(const TLinhaRetorno& u, TVzTitulo& titulo) {
    LerValoresSegmentoU(u, titulo);
    titulo.SetDataOcorrencia(u.Data(138, 140, 142, 4, CampoDataOcorrencia));
    // No credit date: the credit is the occurrence's day.
    titulo.SetDataCredito(u.Texto(146, 153).trimmed().isEmpty() ? titulo.DataOcorrencia()
                                                                : u.Data(146, 148, 150, 4));
}
