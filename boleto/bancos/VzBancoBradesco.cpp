/*
 * Builds Bradesco's side of the boleto: the barcode free field and the nosso-número check digit,
 * the CNAB 400 detail record, the CNAB 240 P, Q and R segments of each title, and the texts of
 * return occurrences and their reasons. The code tables in the anonymous namespace are gathered
 * into Tabelas, which the constructor hands to the base through FTabelas. The base's occurrence,
 * command and movement code operations then answer from Bradesco's rows, while reason texts come
 * from Motivos through CodMotivoRejeicaoToDescricao. Both record builders take the movement code
 * from TipoOcorrenciaToCodRemessa and fill the columns in ascending order through chained
 * TRegistroCNAB calls. The fine passes through MultaInformada wherever its amount is written, so a
 * negative fine is refused the same way in either layout.
 */
#include "VzBancoBradesco.h"

#include "CamposRegistro.h"
#include "TabelasRetorno.h"

#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"

#include <algorithm>

namespace {

using T = TVzTipoOcorrencia;

// Movement codes of a remittance command: CNAB 400, then CNAB 240 (FEBRABAN's where none is given).
constexpr TMovimentoRemessa Movimentos[] = {
    {T::toRemessaBaixar, "02", nullptr},
    {T::toRemessaConcederAbatimento, "04", nullptr},
    {T::toRemessaCancelarAbatimento, "05", nullptr},
    {T::toRemessaAlterarVencimento, "06", nullptr},
    {T::toRemessaProtestar, "09", nullptr},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "18", nullptr},
    {T::toRemessaCancelarInstrucaoProtesto, "19", nullptr},
    {T::toRemessaDispensarJuros, "01", "13"},
    {T::toRemessaAlterarNomeEnderecoSacado, "01", "31"},
    {T::toRemessaAlterarNumeroControle, "08", "01"},
    {T::toRemessaOutrasOcorrencias, "31", "01"},
    {T::toRemessaAlterarControleParticipante, "07", "01"},
    {T::toRemessaTransferenciaCarteira, "23", "01"},
    {T::toRemessaDevTransferenciaCarteira, "24", "01"},
    {T::toRemessaProtestoFinsFalimentares, "03", "01"},
    {T::toRemessaAlterarValorTitulo, "20", "01"},
    {T::toRemessaDispensarMulta, "01", "15"},
    {T::toRemessaNegativacaoSemProtesto, "01", "45"},
    {T::toRemessaBaixaTituloNegativadoSemProtesto, "01", "46"},
};

// Remittance codes read back, the same in both layouts.
constexpr CamposRegistro::TComandoRemessa CodigosRemessa[] = {
    {2, T::toRemessaBaixar},
    {3, T::toRemessaProtestoFinsFalimentares},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarControleParticipante},
    {8, T::toRemessaAlterarNumeroControle},
    {9, T::toRemessaProtestar},
    {18, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, T::toRemessaCancelarInstrucaoProtesto},
    {22, T::toRemessaTransfCessaoCreditoIDProd10},
    {23, T::toRemessaTransferenciaCarteira},
    {24, T::toRemessaDevTransferenciaCarteira},
    {31, T::toRemessaOutrasOcorrencias},
    {68, T::toRemessaAcertarRateioCredito},
    {69, T::toRemessaCancelarRateioCredito},
};

// Return occurrences: a code of the layout in use is looked up before the codes both layouts share.
using L = TCamadaRetorno;

// FEBRABAN's CNAB 240 rows for codes 4, 5, 7, 8, 24 and 25 come ahead of Bradesco's own rows. In
// CNAB 240, code 24 therefore reads as FEBRABAN's "Retirada de Cartório", and the own row 24
// serves CNAB 400 only. Code 26 is left out of that list, so the own C240 row 26 gives it the type
// toRetornoComandoRecusado. A code that means different things in each layout has one row per
// layout: 15 is "Franco de Pagamento" in CNAB 240 and "Liquidação em Cartório" in CNAB 400. A row
// marked Ambos, such as 02, is found only after the layout's own rows miss. A lookup by type also
// takes the first row, so row order decides which code a type writes back.
const std::vector<TOcorrenciaRetorno> LinhasOcorrencias = ComOcorrenciasFebraban240({4, 5, 7, 8, 24, 25}, {
    {2, T::toRetornoRegistroConfirmado, L::Ambos, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, L::Ambos, "03-Entrada Rejeitada"},
    {6, T::toRetornoLiquidado, L::Ambos, "06-Liquidação Normal"},
    {9, T::toRetornoBaixadoViaArquivo, L::Ambos, "09-Baixado Automaticamente via Arquivo"},
    {10, T::toRetornoBaixadoInstAgencia, L::C400, "10-Baixado Conforme Instruções da Agência"},
    {11, T::toRetornoTituloEmSer, L::Ambos, "11-Em Ser - Arquivo de Títulos Pendentes"},
    {12, T::toRetornoAbatimentoConcedido, L::Ambos, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, L::Ambos, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, L::Ambos, "14-Vencimento Alterado"},
    {15, T::toRetornoBaixadoFrancoPagamento, L::C240, "15-Franco de Pagamento"},
    {15, T::toRetornoLiquidadoEmCartorio, L::C400, "15-Liquidação em Cartório"},
    {16, T::toRetornoTituloPagoEmCheque, L::C400, "16-Titulo Pago em Cheque - Vinculado"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, L::Ambos,
     "17-Liquidação após baixa ou Título não registrado"},
    {18, T::toRetornoAcertoDepositaria, L::C400, "18-Acerto de Depositária"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, L::Ambos,
     "19-Confirmação Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, L::C400,
     "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, T::toRetornoAcertoControleParticipante, L::C400, "21-Acerto do Controle do Participante"},
    {22, T::toRetornoTituloPagamentoCancelado, L::C400, "22-Titulo com Pagamento Cancelado"},
    {23, T::toRetornoEncaminhadoACartorio, L::Ambos, "23-Entrada do Título em Cartório"},
    {24, T::toRetornoEntradaRejeitaCEPIrregular, L::C400, "24-Entrada Rejeitada por CEP Irregular"},
    {25, T::toRetornoProtestoImediatoFalencia, L::C400,
     "25-Confirmação Recebimento Instrução de Protesto Falimentar"},
    {26, T::toRetornoComandoRecusado, L::C240, "26-Instrução Rejeitada"},
    {27, T::toRetornoRecebimentoInstrucaoAlterarDados, L::C240,
     "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {27, T::toRetornoBaixaRejeitada, L::C400, "27-Baixa Rejeitada"},
    {28, T::toRetornoDebitoTarifas, L::Ambos, "28-Débito de tarifas/custas"},
    {29, T::toRetornoOcorrenciasDoSacado, L::Ambos, "29-Ocorrências do Pagador"},
    {30, T::toRetornoAlteracaoOutrosDadosRejeitada, L::Ambos, "30-Alteração de Outros Dados Rejeitados"},
    {32, T::toRetornoComandoRecusado, L::C400, "32-Instrução Rejeitada"},
    {33, T::toRetornoAcertoDadosRateioCredito, L::C240,
     "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {33, T::toRetornoRecebimentoInstrucaoAlterarDados, L::C400,
     "33-Confirmação Pedido Alteração Outros Dados"},
    {34, T::toRetornoCancelamentoDadosRateio, L::C240,
     "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {34, T::toRetornoRetiradoDeCartorio, L::C400, "34-Retirado de Cartório e Manutenção Carteira"},
    {35, T::toRetornoDesagendamentoDebitoAutomatico, L::Ambos, "35-Desagendamento do débito automático"},
    {36, T::toRetornoConfirmacaoEmailSMS, L::C240, "36-Confirmação de Envio de E-mail/SMS"},
    {37, T::toRetornoEmailSMSRejeitado, L::C240, "37-Envio de E-mail/SMS Rejeitado"},
    {38, T::toRetornoAlterarPrazoLimiteRecebimento, L::C240,
     "38-Confirmação de Alteração do Prazo Limite de Recebimento"},
    {39, T::toRetornoDispensarPrazoLimiteRecebimento, L::C240,
     "39-Confirmação de Dispensa de Prazo Limite de Recebimento"},
    {40, T::toRetornoAlteracaoSeuNumero, L::C240,
     "40-Confirmação da Alteração do Número do Título Dado pelo Beneficiario"},
    {40, T::toRetornoEstornoPagamento, L::C400, "40-Estorno de Pagamento"},
    {41, T::toRetornoAcertoControleParticipante, L::C240,
     "41-Confirmação da Alteração do Número Controle do Participante"},
    {42, T::toRetornoRecebimentoInstrucaoAlterarNomeSacado, L::C240,
     "42-Confirmação da Alteração dos Dados do Pagador"},
    {43, T::toRetornoAlterarSacadorAvalista, L::C240,
     "43-Confirmação da Alteração dos Dados do Sacador/Avalista"},
    {44, T::toRetornoChequeDevolvido, L::C240, "44-Título Pago com Cheque Devolvido"},
    {45, T::toRetornoChequeCompensado, L::C240, "45-Título Pago com Cheque Compensado"},
    {46, T::toRetornoRecebimentoInstrucaoSustarProtesto, L::C240,
     "46-Instrução para Cancelar Protesto Confirmada"},
    // Code 20 of CNAB 240 reads as the confirmation of code 46, which is the code written back.
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, L::C240,
     "46-Instrução para Cancelar Protesto Confirmada"},
    {47, T::toRetornoProtestoImediatoFalencia, L::C240,
     "47-Instrução para Protesto para Fins Falimentares Confirmada"},
    {48, T::toRemessaTransferenciaCarteira, L::C240,
     "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança"},
    {49, T::toRetornoTipoCobrancaAlterado, L::C240, "49-Alteração de Contrato de Cobrança"},
    {50, T::toRetornoChequePendenteCompensacao, L::C240, "50-Título Pago com Cheque Pendente de Liquidação"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, L::C240, "51-Título DDA Reconhecido pelo Pagador"},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, L::C240, "52-Título DDA não Reconhecido pelo Pagador"},
    {53, T::toRetornoTituloDDARecusadoCIP, L::C240, "53-Título DDA recusado pela CIP"},
    {54, T::toRetornoBaixaTituloNegativadoSemProtesto, L::C240,
     "54-Confirmação da Instrução de Baixa de Título Negativado sem Protesto"},
    {55, T::toRetornoTituloSustadoJudicialmente, L::C400, "55-Sustado Judicial"},
    {68, T::toRetornoAcertoDadosRateioCredito, L::C400, "68-Acerto dos Dados do Rateio de Crédito"},
    {69, T::toRetornoCancelamentoDadosRateio, L::C400, "69-Cancelamento dos Dados do Rateio"},
    {73, T::toRetornoConfirmacaoRecebPedidoNegativacao, L::Ambos,
     "73-Confirmação Recebimento Pedido de Negativação"},
    {74, T::toRetornoConfirmacaoPedidoExclNegativacao, L::C400,
     "74-Confirmação Pedido de Exclusão de Negatativação"},
});
// Holds only a span over LinhasOcorrencias, which is defined just above in the same file and is
// therefore built first. The vector is const, so the span stays valid. No TFaltaOcorrencia is
// passed, so an unlisted code reads as "other occurrences" and a type without a row writes code
// 02.
const TTabelaOcorrencias Ocorrencias(LinhasOcorrencias);

// The last member set to true lets a CNAB 240 command without a code of its own in Movimentos take
// FEBRABAN's code. toRemessaBaixar has nullptr for CNAB 240 and so writes FEBRABAN's 2.
// toRemessaConcederDesconto, absent from Movimentos, takes FEBRABAN's 7 in CNAB 240 but the
// register code 01 in CNAB 400.
const TTabelasCodigos Tabelas{&Ocorrencias, CodigosRemessa, Movimentos, true};

// Reasons of an occurrence, by type and reason code; one row may cover a run of codes, its text taking
// the code in place of %1. The same table serves both layouts.
struct TMotivo {
    // Only rows of the occurrence type being asked about are considered.
    T tipo;
    // Inclusive bounds of the reason codes the row covers; a row for a single code has de equal to
    // ate.
    int de, ate;
    // The whole text with its code. A text holding %1 gets the zero-padded reason code in that
    // place.
    const char* texto;
};

// CodMotivoRejeicaoToDescricao walks this array from the top and takes the first row of the type
// whose range holds the code, so a later row that overlaps an earlier one of the same type is
// never reached. For toRetornoDebitoTarifas, code 57 falls into 21 to 107 and reads "57-Débito de
// tarifa/custas", while 108 and 109 fall between rows and get the "Outros Motivos" text. A type
// with no rows here, such as toRetornoAbatimentoConcedido, gets that fallback text for every code.
const TMotivo Motivos[] = {
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 1, 1, "01-Código do Banco inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 4, 4,
     "04-Código de ocorrência não permitido para a carteira"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 5, 5, "05-Código da ocorrência não numérico"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 8, 8, "08-Nosso número inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 15, 15, "15-Característica da cobrança incompatível"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 16, 16, "16-Data de vencimento inválida"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 17, 17, "17-Data de vencimento anterior à data de emissão"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 18, 18, "18-Vencimento fora do prazo de operação"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 24, 24, "24-Data de emissão inválida"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 26, 26, "26-Código de juros de mora inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 27, 27, "27-Valor/taxa de juros de mora inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 28, 28, "28-Código de desconto inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 29, 29,
     "29-Valor do desconto maior/igual ao valor do título"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 30, 30, "30-Desconto a conceder não confere"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 31, 31,
     "31-Concessão de desconto - já existe desconto anterior"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 32, 32, "32-Valor do IOF inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 33, 33, "33-Valor do abatimento inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 34, 34,
     "34-Valor do abatimento maior/igual ao valor do título"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 38, 38, "38-Prazo para protesto inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 39, 39, "39-Pedido de protesto não permitido para o título"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 40, 40, "40-Título com ordem de protesto emitida"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 42, 42, "42-Código para baixa/devolução inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 46, 46, "46-Tipo/número de inscrição do pagador inválidos"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 48, 48, "48-CEP inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 53, 53,
     "53-Tipo/número de inscrição do sacador/avalista inválidos"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 54, 54, "54-Sacador/avalista não informado"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 57, 57, "57-Código da multa inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 58, 58, "58-Data da multa inválida"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 60, 60, "60-Movimento para título não cadastrado"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 79, 79, "79-Data de juros de mora inválida"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 80, 80, "80-Data do desconto inválida"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 85, 85, "85-Título com pagamento vinculado"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 88, 88, "88-E-mail do pagador não lido no prazo de 5 dias"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 91, 91, "91-E-mail do pagador não recebido"},

    {T::toRetornoBaixadoInstAgencia, 0, 0, "00-Baixado conforme instruções da agência"},
    {T::toRetornoBaixadoInstAgencia, 14, 14, "14-Título protestado"},
    {T::toRetornoBaixadoInstAgencia, 15, 15, "15-Título excluído"},
    {T::toRetornoBaixadoInstAgencia, 16, 16, "16-Título baixado pelo banco por decurso de prazo"},
    {T::toRetornoBaixadoInstAgencia, 20, 20, "20-Título baixado e transferido para desconto"},

    {T::toRetornoBaixadoViaArquivo, 0, 0, "00-Ocorrência aceita"},
    {T::toRetornoBaixadoViaArquivo, 10, 10, "10-Baixa comandada pelo cliente"},

    {T::toRetornoBaixaRejeitada, 4, 4, "04-Código de ocorrência não permitido para a carteira"},
    {T::toRetornoBaixaRejeitada, 7, 7, "07-Agência/conta/dígito inválidos"},
    {T::toRetornoBaixaRejeitada, 8, 8, "08-Nosso número inválido"},
    {T::toRetornoBaixaRejeitada, 10, 10, "10-Carteira inválida"},
    {T::toRetornoBaixaRejeitada, 15, 15, "15-Carteira/agência/conta/nosso número inválidos"},
    {T::toRetornoBaixaRejeitada, 40, 40, "40-Título com ordem de protesto emitida"},
    {T::toRetornoBaixaRejeitada, 42, 42, "42-Código para baixa/devolução via telebradesco inválido"},
    {T::toRetornoBaixaRejeitada, 60, 60, "60-Movimento para título não cadastrado"},
    {T::toRetornoBaixaRejeitada, 77, 77, "77-Transferência para desconto não permitida para a carteira"},
    {T::toRetornoBaixaRejeitada, 85, 85, "85-Título com pagamento vinculado"},

    {T::toRetornoComandoRecusado, 1, 1, "01-Código do Banco inválido"},
    {T::toRetornoComandoRecusado, 2, 2, "02-Código do registro detalhe inválido"},
    {T::toRetornoComandoRecusado, 4, 4, "04-Código de ocorrência não permitido para a carteira"},
    {T::toRetornoComandoRecusado, 5, 5, "05-Código de ocorrência não numérico"},
    {T::toRetornoComandoRecusado, 7, 7, "07-Agência/conta/dígito inválidos"},
    {T::toRetornoComandoRecusado, 8, 8, "08-Nosso número inválido"},
    {T::toRetornoComandoRecusado, 10, 10, "10-Carteira inválida"},
    {T::toRetornoComandoRecusado, 15, 15, "15-Característica da cobrança incompatível"},
    {T::toRetornoComandoRecusado, 16, 16, "16-Data de vencimento inválida"},
    {T::toRetornoComandoRecusado, 17, 17, "17-Data de vencimento anterior à data de emissão"},
    {T::toRetornoComandoRecusado, 18, 18, "18-Vencimento fora do prazo de operação"},
    {T::toRetornoComandoRecusado, 20, 20, "20-Valor do título inválido"},
    {T::toRetornoComandoRecusado, 21, 21, "21-Espécie do título inválida"},
    {T::toRetornoComandoRecusado, 22, 22, "22-Espécie não permitida para a carteira"},
    {T::toRetornoComandoRecusado, 24, 24, "24-Data de emissão inválida"},
    {T::toRetornoComandoRecusado, 28, 28, "28-Código do desconto inválido"},
    {T::toRetornoComandoRecusado, 29, 29, "29-Valor do desconto maior/igual ao valor do título"},
    {T::toRetornoComandoRecusado, 30, 30, "30-Desconto a conceder não confere"},
    {T::toRetornoComandoRecusado, 31, 31, "31-Concessão de desconto - já existe desconto anterior"},
    {T::toRetornoComandoRecusado, 33, 33, "33-Valor do abatimento inválido"},
    {T::toRetornoComandoRecusado, 34, 34, "34-Valor do abatimento maior/igual ao valor do título"},
    {T::toRetornoComandoRecusado, 36, 36, "36-Concessão de abatimento - já existe abatimento anterior"},
    {T::toRetornoComandoRecusado, 38, 38, "38-Prazo para protesto inválido"},
    {T::toRetornoComandoRecusado, 39, 39, "39-Pedido de protesto não permitido para o título"},
    {T::toRetornoComandoRecusado, 40, 40, "40-Título com ordem de protesto emitida"},
    {T::toRetornoComandoRecusado, 41, 41,
     "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {T::toRetornoComandoRecusado, 42, 42, "42-Código para baixa/devolução inválido"},
    {T::toRetornoComandoRecusado, 45, 45, "45-Nome do pagador não informado"},
    {T::toRetornoComandoRecusado, 46, 46, "46-Tipo/número de inscrição do pagador inválidos"},
    {T::toRetornoComandoRecusado, 47, 47, "47-Endereço do pagador não informado"},
    {T::toRetornoComandoRecusado, 48, 48, "48-CEP inválido"},
    {T::toRetornoComandoRecusado, 50, 50, "50-CEP referente a um banco correspondente"},
    {T::toRetornoComandoRecusado, 53, 53, "53-Tipo de inscrição do sacador/avalista inválido"},
    {T::toRetornoComandoRecusado, 60, 60, "60-Movimento para título não cadastrado"},
    {T::toRetornoComandoRecusado, 85, 85, "85-Título com pagamento vinculado"},
    {T::toRetornoComandoRecusado, 86, 86, "86-Seu número inválido"},
    {T::toRetornoComandoRecusado, 94, 94, "94-Título penhorado - instrução não liberada pela agência"},

    {T::toRetornoDebitoTarifas, 2, 2, "02-Tarifa de permanência título cadastrado"},
    {T::toRetornoDebitoTarifas, 3, 3, "03-Tarifa de sustação/exclusão de negativação"},
    {T::toRetornoDebitoTarifas, 4, 4, "04-Tarifa de protesto/inclusão de negativação"},
    {T::toRetornoDebitoTarifas, 5, 5, "05-Tarifa de outras instruções"},
    {T::toRetornoDebitoTarifas, 6, 6, "06-Tarifa de outras ocorrências"},
    {T::toRetornoDebitoTarifas, 8, 8, "08-Custas de protesto"},
    {T::toRetornoDebitoTarifas, 12, 12, "12-Tarifa de registro"},
    {T::toRetornoDebitoTarifas, 13, 13, "13-Tarifa título pago no Bradesco"},
    {T::toRetornoDebitoTarifas, 14, 14, "14-Tarifa título pago compensação"},
    {T::toRetornoDebitoTarifas, 15, 15, "15-Tarifa título baixado não pago"},
    {T::toRetornoDebitoTarifas, 16, 16, "16-Tarifa alteração de vencimento"},
    {T::toRetornoDebitoTarifas, 17, 17, "17-Tarifa concessão de abatimento"},
    {T::toRetornoDebitoTarifas, 18, 18, "18-Tarifa cancelamento de abatimento"},
    {T::toRetornoDebitoTarifas, 19, 19, "19-Tarifa concessão de desconto"},
    {T::toRetornoDebitoTarifas, 20, 20, "20-Tarifa cancelamento de desconto"},
    // The fees of the remaining codes are named in the bank's fee table, not here.
    {T::toRetornoDebitoTarifas, 21, 107, "%1-Débito de tarifa/custas"},
    {T::toRetornoDebitoTarifas, 110, 110, "110-Tarifa reg/pagto Bradesco Expresso"},

    {T::toRetornoDesagendamentoDebitoAutomatico, 81, 81, "81-Tentativas esgotadas, baixado"},
    {T::toRetornoDesagendamentoDebitoAutomatico, 82, 82, "82-Tentativas esgotadas, pendente"},
    {T::toRetornoDesagendamentoDebitoAutomatico, 83, 83,
     "83-Cancelado pelo pagador e mantido pendente, conforme negociação"},
    {T::toRetornoDesagendamentoDebitoAutomatico, 84, 84,
     "84-Cancelado pelo pagador e baixado, conforme negociação"},

    {T::toRetornoEntradaRejeitaCEPIrregular, 48, 48, "48-CEP inválido"},

    {T::toRetornoLiquidado, 0, 0, "00-Titulo pago com dinheiro"},
    {T::toRetornoLiquidado, 15, 15, "15-Titulo pago com cheque"},
    {T::toRetornoLiquidado, 42, 42, "42-Rateio nao efetuado"},
    {T::toRetornoLiquidadoAposBaixaOuNaoRegistro, 0, 0, "00-Pago com dinheiro"},
    {T::toRetornoLiquidadoAposBaixaOuNaoRegistro, 15, 15, "15-Pago com cheque"},
    {T::toRetornoLiquidadoEmCartorio, 0, 0, "00-Pago com dinheiro"},
    {T::toRetornoLiquidadoEmCartorio, 15, 15, "15-Pago com cheque"},

    {T::toRetornoOcorrenciasDoSacado, 78, 78, "78-Pagador alega que faturamento é indevido"},
    {T::toRetornoOcorrenciasDoSacado, 116, 116, "116-Pagador aceita/reconhece o faturamento"},

    {T::toRetornoRegistroConfirmado, 0, 0, "00-Ocorrencia aceita"},
    {T::toRetornoRegistroConfirmado, 1, 1, "01-Código do Banco inválido"},
    {T::toRetornoRegistroConfirmado, 4, 4, "04-Código do movimento não permitido para a carteira"},
    {T::toRetornoRegistroConfirmado, 15, 15, "15-Características da cobrança incompatíveis"},
    {T::toRetornoRegistroConfirmado, 17, 17, "17-Data de vencimento anterior à data de emissão"},
    {T::toRetornoRegistroConfirmado, 21, 21, "21-Espécie do título inválida"},
    {T::toRetornoRegistroConfirmado, 24, 24, "24-Data da emissão inválida"},
    {T::toRetornoRegistroConfirmado, 38, 38, "38-Prazo para protesto inválido"},
    {T::toRetornoRegistroConfirmado, 39, 39, "39-Pedido para protesto não permitido para o título"},
    {T::toRetornoRegistroConfirmado, 43, 43, "43-Prazo para baixa e devolução inválido"},
    {T::toRetornoRegistroConfirmado, 45, 45, "45-Nome do pagador inválido"},
    {T::toRetornoRegistroConfirmado, 46, 46, "46-Tipo/número de inscrição do pagador inválidos"},
    {T::toRetornoRegistroConfirmado, 47, 47, "47-Endereço do pagador não informado"},
    {T::toRetornoRegistroConfirmado, 48, 48, "48-CEP irregular"},
    {T::toRetornoRegistroConfirmado, 50, 50, "50-CEP referente a um banco correspondente"},
    {T::toRetornoRegistroConfirmado, 53, 53, "53-Número de inscrição do sacador/avalista inválido"},
    {T::toRetornoRegistroConfirmado, 54, 54, "54-Sacador/avalista não informado"},
    {T::toRetornoRegistroConfirmado, 67, 67, "67-Débito automático agendado"},
    {T::toRetornoRegistroConfirmado, 68, 68, "68-Débito não agendado - erro nos dados da remessa"},
    {T::toRetornoRegistroConfirmado, 69, 69,
     "69-Débito não agendado - pagador não consta do cadastro de autorizante"},
    {T::toRetornoRegistroConfirmado, 70, 70,
     "70-Débito não agendado - beneficiário não autorizado pelo pagador"},
    {T::toRetornoRegistroConfirmado, 71, 71,
     "71-Débito não agendado - beneficiário não participa do débito automático"},
    {T::toRetornoRegistroConfirmado, 72, 72, "72-Débito não agendado - código de moeda diferente de R$"},
    {T::toRetornoRegistroConfirmado, 73, 73, "73-Débito não agendado - data de vencimento inválida"},
    {T::toRetornoRegistroConfirmado, 75, 75,
     "75-Débito não agendado - tipo do número de inscrição do debitado inválido"},
    {T::toRetornoRegistroConfirmado, 76, 76, "76-Pagador eletrônico DDA"},
    {T::toRetornoRegistroConfirmado, 86, 86, "86-Seu número do documento inválido"},
    {T::toRetornoRegistroConfirmado, 89, 89,
     "89-E-mail do pagador não enviado - título com débito automático"},
    {T::toRetornoRegistroConfirmado, 90, 90,
     "90-E-mail do pagador não enviado - título de cobrança sem registro"},

    {T::toRetornoRegistroRecusado, 2, 2, "02-Código do registro detalhe inválido"},
    {T::toRetornoRegistroRecusado, 3, 3, "03-Código da ocorrência inválida"},
    {T::toRetornoRegistroRecusado, 4, 4, "04-Código de ocorrência não permitida para a carteira"},
    {T::toRetornoRegistroRecusado, 5, 5, "05-Código de ocorrência não numérico"},
    {T::toRetornoRegistroRecusado, 7, 7, "Agencia/conta/digito inválido"},
    {T::toRetornoRegistroRecusado, 8, 8, "Nosso numero inválido"},
    {T::toRetornoRegistroRecusado, 9, 9, "Nosso numero duplicado"},
    {T::toRetornoRegistroRecusado, 10, 10, "Carteira inválida"},
    {T::toRetornoRegistroRecusado, 13, 13, "Identificação da emissão do boleto inválida"},
    {T::toRetornoRegistroRecusado, 16, 16, "Data de vencimento inválida"},
    {T::toRetornoRegistroRecusado, 18, 18, "Vencimento fora do prazo de operação"},
    {T::toRetornoRegistroRecusado, 20, 20, "Valor do titulo inválido"},
    {T::toRetornoRegistroRecusado, 21, 21, "Especie do titulo inválida"},
    {T::toRetornoRegistroRecusado, 22, 22, "Especie não permitida para a carteira"},
    {T::toRetornoRegistroRecusado, 24, 24, "Data de emissão inválida"},
    {T::toRetornoRegistroRecusado, 28, 28, "Código do desconto inválido"},
    {T::toRetornoRegistroRecusado, 38, 38, "Prazo para protesto inválido"},
    {T::toRetornoRegistroRecusado, 44, 44, "Agencia beneficiário não prevista"},
    {T::toRetornoRegistroRecusado, 45, 45, "Nome do pagador não informado"},
    {T::toRetornoRegistroRecusado, 46, 46, "Tipo/numero inscrição do pagador inválidos"},
    {T::toRetornoRegistroRecusado, 47, 47, "Endereço do pagador não informado"},
    {T::toRetornoRegistroRecusado, 48, 48, "CEP inválido"},
    {T::toRetornoRegistroRecusado, 50, 50, "CEP irregular - banco correspondente"},
    {T::toRetornoRegistroRecusado, 63, 63, "Entrada para titulo ja cadastrado"},
    {T::toRetornoRegistroRecusado, 65, 65, "Limite excedido"},
    {T::toRetornoRegistroRecusado, 66, 66, "Numero autorização inexistente"},
    {T::toRetornoRegistroRecusado, 68, 68, "Débito não agendado - erro nos dados de remessa"},
    {T::toRetornoRegistroRecusado, 69, 69,
     "Débito não agendado - pagador não consta no cadastro de autorizante"},
    {T::toRetornoRegistroRecusado, 70, 70, "Débito não agendado - beneficiário não autorizado pelo pagador"},
    {T::toRetornoRegistroRecusado, 71, 71,
     "Débito não agendado - beneficiário não participa do débito automático"},
    {T::toRetornoRegistroRecusado, 72, 72, "Débito não agendado - código de moeda diferente de R$"},
    {T::toRetornoRegistroRecusado, 73, 73, "Débito não agendado - data de vencimento inválida"},
    {T::toRetornoRegistroRecusado, 74, 74,
     "Débito não agendado - conforme seu pedido, título não registrado"},
    {T::toRetornoRegistroRecusado, 75, 75,
     "Débito não agendado - tipo de número de inscrição do debitado inválido"},
};

// The payer's street, number and complement as one text field, without joining them first.
void ColocarEndereco(TRegistroCNAB& r, int inicio, int fim, const TVzSacado& sacado) {
    // The three parts go to Texto as a list with a single space between each, filling the field in
    // order. Both layouts call this with a 40-column window: 275 to 314 in CNAB 400 and 74 to 113
    // in segment Q.
    r.Texto(inicio, fim, {sacado.Logradouro, u" ", sacado.Numero, u" ", sacado.Complemento});
}

// Gives one character for a one-column field. A text that is already a single non-space character
// is returned as it is; otherwise the first character after trimming is used, and "0" when nothing
// but spaces is left. For example, " 5 " gives "5", "X1" gives "X" and an empty account digit
// gives "0". The view points into the argument, so the argument must live until the view has been
// written.
QStringView PrimeiroCaractere(const QString& texto) {
    // Usually the text is that one character already.
    if (texto.size() == 1 && !texto.at(0).isSpace()) return texto;
    // trimmed() on a view only moves its ends, so no new string is built.
    const QStringView t = QStringView(texto).trimmed();
    return t.isEmpty() ? QStringView(u"0") : t.left(1);
}

// Field names for refusal messages, shared so the CNAB 400 and CNAB 240 paths name the fine and
// the CEP the same way.
const QString CampoMulta = QStringLiteral("Multa");
const QString CampoCEP = QStringLiteral("CEP do sacado");

// The fine as given; a negative one is refused with the same message in both layouts.
Currency MultaInformada(const TVzTitulo& titulo) {
    // The check runs before the value is returned. Both the CNAB 400 percentage conversion and
    // segment R of CNAB 240 therefore stop on a negative fine before writing anything for it.
    ExigirNaoNegativo(titulo.PercentualMulta(), CampoMulta);
    return titulo.PercentualMulta();
}

} // namespace

// Passes Bradesco's bank number 237 and its name to the base. The sizes set below are the widths
// the record builders and the free field use.
TVzBancoBradesco::TVzBancoBradesco(TVzBanco& banco)
    : TVzBancoClass(banco, 237, 2, QStringLiteral("BRADESCO")) {
    // Nosso número is up to 11 digits, matching columns 7 to 17 of the free field, 71 to 81 of
    // CNAB 400 and 46 to 56 of segment P.
    FTamanhoMaximoNossoNum = 11;
    // Agency of 4 digits and account of 7, the widths of columns 1 to 4 and 18 to 24 of the free
    // field.
    FTamanhoAgencia = 4;
    FTamanhoConta = 7;
    // Wallet of 2 digits, as in columns 5 and 6 of the free field.
    FTamanhoCarteira = 2;
    FLayoutVersaoArquivo = 84;
    FLayoutVersaoLote = 42;
    FDensidadeGravacao = QStringLiteral("06250");
    // Weights 2 to 7 for the nosso-número digit.
    FModuloMultiplicadorFinal = 7;
    FCodParametroMovimento = QStringLiteral("MX");
    // From here on, the base's occurrence, command and movement lookups forward to the Tabelas
    // built above.
    FTabelas = &Tabelas;
}

// Turns the remainder held by Modulo() into the check digit. Remainder 1 gives "P" and 0 gives
// "0". Any other remainder gives 11 minus it, so 4 gives "7" and 10 gives "1". The method takes no
// input and reads the modulo object's state, so the nosso número must already have been weighted
// there.
QString TVzBancoBradesco::MontarDigitoNossoNumero() {
    const int resto = Modulo().ModuloFinal();
    if (resto == 1) return QStringLiteral("P");
    if (resto == 0) return QStringLiteral("0");
    return Texto::NumeroCurto(11 - resto);
}

// Builds the 25-position free field of the barcode from the agency, the wallet, the nosso número,
// the account and a closing zero. A blank agency, account or wallet is refused with an EVeloraErro
// instead of being written as zeros.
QString TVzBancoBradesco::MontarCampoLivre(const TVzTitulo& titulo) {
    const TVzCedente& cedente = Cedente();
    // Zeros in their place would make a barcode that pays into no account.
    const auto vazio = [](const QString& texto) {
        // An empty string also counts as blank, because all_of over an empty range is true.
        return std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isSpace(); });
    };
    // The checks run agency, account, wallet, so a title missing all three reports the agency.
    if (vazio(cedente.Agencia())) throw EVeloraErro(QStringLiteral("Agência não informada"));
    if (vazio(cedente.Conta())) throw EVeloraErro(QStringLiteral("Conta não informada"));
    if (vazio(titulo.Carteira())) throw EVeloraErro(QStringLiteral("Carteira não informada"));
    // Columns 1-4 agency, 5-6 wallet, 7-17 nosso número, 18-24 account and 25 zero make exactly
    // 25. NumeroTexto gets each field's name for its messages.
    TRegistroCNAB r(25);
    r.NumeroTexto(1, 4, cedente.Agencia(), QStringLiteral("Agência"))
        .NumeroTexto(5, 6, titulo.Carteira(), QStringLiteral("Carteira"))
        .NumeroTexto(7, 17, titulo.NossoNumero(), QStringLiteral("Nosso número"))
        .NumeroTexto(18, 24, cedente.Conta(), QStringLiteral("Conta"))
        .Zeros(25, 25);
    return r.Linha();
}

// Joins wallet, nosso número and check digit as printed on the slip. For example, wallet "09",
// nosso número "00000000123" and digit "P" read "09/00000000123-P".
QString TVzBancoBradesco::MontarCampoNossoNumero(const TVzTitulo& titulo) {
    return titulo.Carteira() + QLatin1Char('/') + titulo.NossoNumero() + QLatin1Char('-') +
           CalcularDigitoVerificador(titulo);
}

// A fine above zero is coded by how it was given. Zero or a negative fine gives "0"; a negative
// fine is then refused when segment R writes its amount.
QString TVzBancoBradesco::CodigoMultaToCodigo(const TVzTitulo& titulo) const {
    // A fine given as an amount goes with the amount code "1", not the percentage code "2".
    if (titulo.PercentualMulta() <= Currency()) return QStringLiteral("0");
    return titulo.MultaValorFixo() ? QStringLiteral("1") : QStringLiteral("2");
}

QString TVzBancoBradesco::FormatarConvenio(int largura) const {
    // Bradesco knows an office by the company code it gave, which the CNAB 240 headers carry as the CNAB 400
    // header does; an agreement typed goes as typed.
    return ConvenioInformado() ? TVzBancoClass::FormatarConvenio(largura) : MontarCodigoEmpresa(largura);
}

// Gives the fine as a percentage of the document value for the four columns 67 to 70 of CNAB 400.
// A fixed 10.00 on a 300.00 document gives 10 / 300 = 0.0333, times 100 is 3.33. A document value
// of zero or less gives 0 instead of dividing by it.
Currency TVzBancoBradesco::ConverterMultaEmPercentual(const TVzTitulo& titulo) {
    const Currency multa = MultaInformada(titulo);
    // A fine already given as a percentage needs no document value and passes through unchanged.
    if (!titulo.MultaValorFixo()) return multa;
    const Currency documento = titulo.ValorDocumento();
    // The ratio rounded once to four decimals is the percentage to the two decimals the record holds.
    return documento > Currency() ? multa / documento * 100 : Currency();
}

// Looks in Motivos for the first row of this type whose range holds the code and returns its text,
// with the code put in place of %1 when the text has one. Codes below 100 are padded to two digits
// and codes from 100 up to three, so 7 becomes "07" and 110 stays "110". A code no row covers
// reads as the padded code plus " - Outros Motivos", e.g. "08 - Outros Motivos" for an unlisted 8.
QString TVzBancoBradesco::CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const {
    for (const TMotivo& m : Motivos)
        if (m.tipo == tipo && m.de <= motivo && motivo <= m.ate) {
            // fromUtf8 because the table texts hold accented characters as UTF-8 literals.
            const QString texto = QString::fromUtf8(m.texto);
            return texto.contains(QLatin1String("%1"))
                       ? texto.arg(Texto::IntToStrZero(motivo, motivo >= 100 ? 3 : 2))
                       : texto;
        }
    return Texto::IntToStrZero(motivo, motivo >= 100 ? 3 : 2) + QStringLiteral(" - Outros Motivos");
}

// Writes one 400-column detail record for the title. When MontarRegistroMensagem400 returns text,
// a message record follows right after it.
void TVzBancoBradesco::GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    const TVzNossoNumeroRemessa nosso = MontarNossoNumeroRemessa(titulo);
    // One code serves both the movement columns 109 to 110 and the protest instruction, so both
    // reflect the same command.
    const QString movimento = TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal().Tipo());
    static const QDate Ano2000(2000, 1, 1);
    // A discount date before 2000 is written as an empty QDate, so an unset or old date never
    // reaches columns 174 to 179.
    const QDate desconto = titulo.DataDesconto() >= Ano2000 ? titulo.DataDesconto() : QDate();

    // Every column range below is written once, in order from 1 to 400, and the record is only
    // appended after all of them are accepted.
    TRegistroCNAB r(400, true);
    // Column 66 is "2" for any fine above zero. Columns 67 to 70 always carry a percentage,
    // because ConverterMultaEmPercentual converts a fixed amount. PrimeiroCaractere cuts the
    // account digit at 37 to one character.
    r.Texto(1, 1, QStringLiteral("1"))
        .Zeros(2, 21)
        .NumeroTexto(22, 24, titulo.Carteira(), QStringLiteral("Carteira"))
        .NumeroTexto(25, 29, cedente.Agencia(), QStringLiteral("Agência"))
        .NumeroTexto(30, 36, cedente.Conta(), QStringLiteral("Conta"))
        .Texto(37, 37, PrimeiroCaractere(cedente.ContaDigito()))
        .Texto(38, 62, titulo.SeuNumero())
        .Zeros(63, 65)
        .Texto(66, 66, titulo.PercentualMulta() > Currency() ? QStringLiteral("2") : QStringLiteral("0"))
        .Valor(67, 70, ConverterMultaEmPercentual(titulo), CampoMulta)
        .NumeroTexto(71, 81, nosso.Numero, QStringLiteral("Nosso número"))
        .Texto(82, 82, nosso.Digito)
        .Valor(83, 92, titulo.ValorDescontoAntDia(), QStringLiteral("Desconto por dia de antecipação"))
        .Texto(93, 93, CarteiraEnvioToCodigo(titulo))
        .Brancos(94, 105)
        .Texto(106, 106, QStringLiteral("2"))
        .Brancos(107, 108)
        .Texto(109, 110, movimento)
        .Texto(111, 120, titulo.NumeroDocumento())
        .Data(121, 126, titulo.Vencimento())
        .Valor(127, 139, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Zeros(140, 147)
        .Texto(148, 149, EspecieDocToCodigo(titulo))
        .Texto(150, 150, QStringLiteral("N"))
        .Data(151, 156, titulo.DataDocumento());
    // The base fills from column 157 up to where the chain resumes at 161, and gets the movement
    // code to decide the instruction.
    ColocarInstrucaoProtesto(r, 157, titulo, movimento);
    r.Valor(161, 173, titulo.ValorMoraJuros(), QStringLiteral("Juros de mora"))
        .Data(174, 179, desconto)
        .Valor(180, 192, titulo.ValorDesconto(), QStringLiteral("Valor do desconto"))
        .Valor(193, 205, titulo.ValorIOF(), QStringLiteral("Valor do IOF"))
        .Valor(206, 218, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"))
        .Texto(219, 220, TipoInscricaoSacadoToCodigo(titulo))
        .Documento(221, 234, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
        .Texto(235, 274, sacado.NomeSacado);
    ColocarEndereco(r, 275, 314, sacado);
    // Columns 395 to 400 hold the record's position in the file once appended: with three records
    // already in remessa it is 4.
    r.Brancos(315, 326)
        .Digitos(327, 334, sacado.CEP, CampoCEP)
        .Texto(335, 394, titulo.Mensagem().value(0))
        .Numero(395, 400, remessa.size() + 1, QStringLiteral("Sequência do registro"));
    // Appended only now, so a refused field leaves no half record in the remittance.
    remessa.append(r);

    // Passes the count that already includes the detail just appended. An empty result adds no
    // record.
    const QString mensagem = MontarRegistroMensagem400(titulo, int(remessa.size()), true);
    if (!mensagem.isEmpty()) remessa.append(mensagem);
}

// Builds segments P, Q and R of one title and adds them as one entry opened by P. All three are
// filled before the first append, so a refusal in Q or R, such as a bad CEP or a negative fine,
// leaves nothing of this title behind.
void TVzBancoBradesco::GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    // The title's place in the list fixes its sequence numbers within the batch.
    const int indice = Boleto().ListadeBoletos().IndiceDe(titulo);
    const QString movimento = TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal().Tipo());
    // The shared start of each segment is the bank number, batch 0001, record type 3, sequence 3 ×
    // indice + segmento, the segment letter and the movement code. The first title (indice 0) gets
    // 1, 2 and 3, the second 4, 5 and 6. The product is taken in qint64 so it cannot overflow int.
    const auto inicio = [&](TRegistroCNAB& r, int segmento, const char* letra) {
        r.Numero(1, 3, FNumero, QStringLiteral("Número do banco"))
            .Texto(4, 7, QStringLiteral("0001"))
            .Texto(8, 8, QStringLiteral("3"))
            .Numero(9, 13, 3 * qint64(indice) + segmento, QStringLiteral("Sequência do registro no lote"))
            .Texto(14, 14, QLatin1String(letra))
            .Brancos(15, 15)
            .Texto(16, 17, movimento);
    };
    // Zeros for no value; a negative one is refused as in CNAB 400.
    const auto valorOuZeros = [](TRegistroCNAB& r, int ini, int fim, Currency valor, const QString& campo) {
        // IsZero rather than a sign test, so a negative value still reaches Valor and its refusal.
        if (valor.IsZero())
            r.Zeros(ini, fim);
        else
            r.Valor(ini, fim, valor, campo);
    };

    // Protest needs both a valid date and a positive day count; otherwise column 221 takes code 3
    // and 222-223 take 0.
    const bool comProtesto = titulo.DataProtesto().isValid() && titulo.DiasDeProtesto() > 0;
    // Baixa is sent only for a valid date after the due date. A baixa 30 days after the due date
    // writes "1" and 30; anything else writes "2" and 0.
    const bool comBaixa = titulo.DataBaixa().isValid() && titulo.DataBaixa() > titulo.Vencimento();
    // Segment P carries the title data, its values and the protest and baixa instructions.
    TRegistroCNAB p(240);
    inicio(p, 1, "P");
    // Empty agency or account digits are written as "0". Mora and discount go through
    // valorOuZeros, but IOF and rebate at 166 to 195 always use Valor. The reference at 196 to 220
    // falls back to the document number when SeuNumero is empty.
    p.NumeroTexto(18, 22, cedente.Agencia(), QStringLiteral("Agência"))
        .Texto(23, 23, cedente.AgenciaDigito().isEmpty() ? QStringLiteral("0") : cedente.AgenciaDigito())
        .NumeroTexto(24, 35, cedente.Conta(), QStringLiteral("Conta"))
        .Texto(36, 36, cedente.ContaDigito().isEmpty() ? QStringLiteral("0") : cedente.ContaDigito())
        .Brancos(37, 37)
        .NumeroTexto(38, 40, titulo.Carteira(), QStringLiteral("Carteira"))
        .Zeros(41, 45)
        .NumeroTexto(46, 56, titulo.NossoNumero(), QStringLiteral("Nosso número"))
        .Texto(57, 57, CalcularDigitoVerificador(titulo))
        .Texto(58, 58, CaracTituloToCodigo(titulo))
        .Texto(59, 60, QStringLiteral("11"))
        .Texto(61, 61, ResponEmissaoToCodigo())
        .Texto(62, 62, ResponEmissaoToCodigo())
        .Texto(63, 77, titulo.NumeroDocumento())
        .Data(78, 85, titulo.Vencimento())
        .Valor(86, 100, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Zeros(101, 106)
        .Texto(107, 108, EspecieDocToCodigo(titulo))
        .Texto(109, 109, AceiteToCodigo(titulo))
        .Data(110, 117, titulo.DataDocumento())
        .Texto(118, 118, CodigoMoraToCodigo(titulo))
        .Texto(119, 126, FormatarDataMoraJuros(titulo, QStringLiteral("ddmmyyyy")));
    valorOuZeros(p, 127, 141, titulo.ValorMoraJuros(), QStringLiteral("Juros de mora"));
    p.Texto(142, 142, CodigoDescontoToCodigo(titulo))
        .Texto(143, 150, FormatarDataDesconto(titulo, QStringLiteral("ddmmyyyy")));
    valorOuZeros(p, 151, 165, titulo.ValorDesconto(), QStringLiteral("Valor do desconto"));
    p.Valor(166, 180, titulo.ValorIOF(), QStringLiteral("Valor do IOF"))
        .Valor(181, 195, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"))
        .Texto(196, 220, titulo.SeuNumero().isEmpty() ? titulo.NumeroDocumento() : titulo.SeuNumero())
        .Texto(221, 221, comProtesto ? TipoDiasProtestoToCodigo(titulo) : QStringLiteral("3"))
        .Numero(222, 223, comProtesto ? titulo.DiasDeProtesto() : 0, QStringLiteral("Dias para protesto"))
        .Texto(224, 224, comBaixa ? QStringLiteral("1") : QStringLiteral("2"))
        .Numero(225, 227, comBaixa ? titulo.Vencimento().daysTo(titulo.DataBaixa()) : 0,
                QStringLiteral("Dias para baixa"))
        .Texto(228, 229, QStringLiteral("09"))
        .Zeros(230, 239)
        .Brancos(240, 240);

    // The CEP is reduced to digits and checked for eight of them before segment Q starts.
    // "01310-100" then splits into "01310" at 129 to 133 and "100" at 134 to 136.
    const QString cep = DigitosDoCampo(Texto::SomenteNumeros(sacado.CEP), 8, CampoCEP);
    // Segment Q carries the payer's identity and address.
    TRegistroCNAB q(240);
    inicio(q, 2, "Q");
    // A company payer is "2" and every other kind is "1".
    q.Texto(18, 18, sacado.Pessoa == TVzPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1"))
        .Documento(19, 33, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
        .Texto(34, 73, sacado.NomeSacado);
    ColocarEndereco(q, 74, 113, sacado);
    q.Texto(114, 128, sacado.Bairro)
        .NumeroTexto(129, 133, cep.left(5), CampoCEP)
        .Texto(134, 136, cep.mid(5))
        .Texto(137, 151, sacado.Cidade)
        .Texto(152, 153, sacado.UF)
        .Zeros(154, 169)
        .Brancos(170, 209)
        .Zeros(210, 212)
        .Brancos(213, 240);

    TRegistroCNAB r(240);
    // Segment R carries only the fine; the other columns are zeros or blanks.
    inicio(r, 3, "R");
    r.Zeros(18, 65)
        .Texto(66, 66, CodigoMultaToCodigo(titulo))
        .Texto(67, 74, FormatarDataMulta(titulo, QStringLiteral("ddmmyyyy")));
    // Unlike CNAB 400, the amount goes as given, percentage or fixed, with column 66 telling
    // which. A zero fine is written as zeros.
    valorOuZeros(r, 75, 89, MultaInformada(titulo), CampoMulta);
    r.Brancos(90, 199)
        .Zeros(200, 215)
        .Brancos(216, 216)
        .Zeros(217, 228)
        .Brancos(229, 230)
        .Texto(231, 231, QStringLiteral("3"))
        .Brancos(232, 240);

    // P opens the title's entry and Q and R continue it, keeping the 1, 2, 3 order their sequence
    // numbers claim.
    remessa.append(p);
    remessa.Continuar(q);
    remessa.Continuar(r);
}
