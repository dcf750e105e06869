/*
 * Implements Caixa Econômica Federal (bank 104) on top of TVzBancoClass. It builds the nosso
 * número behind a two-digit carteira code, the check digits and the 25-character barcode free
 * field, and writes CNAB 400 and CNAB 240 remittance records. It also reads both return layouts
 * and turns occurrence and reason codes into text through the namespace tables. CNAB 240 writing
 * shares state across calls: GerarRegistroTransacao240 advances FQtRegLote and FValorTotalDocs for
 * each title, and GerarRegistroTrailler240 writes and then zeroes them. The header, then each
 * title, then the trailer is the call order the counts assume. The seven-place beneficiary code is
 * cached and is worked out again only when its inputs change.
 */
#include "VzBancoCaixa.h"

#include "CamposRegistro.h"
#include "TabelasRetorno.h"

#include "boleto/LinhaRetorno.h"
#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"

#include <QScopeGuard>

namespace {

using namespace CamposRegistro;
using T = TVzTipoOcorrencia;

// Gives the first character of the text, or "0" when the text is empty: an agency digit "" becomes
// "0", and "7X" becomes "7".
QString PrimeiroOuZero(const QString& texto) {
    return texto.isEmpty() ? QStringLiteral("0") : texto.left(1);
}

// Field names handed to the record writers along with the values, shared by the several records
// that fill the same field.
const QString CampoAgencia = QStringLiteral("Agência");
const QString CampoCodigo = QStringLiteral("Código do cedente");
const QString CampoSequencia = QStringLiteral("Sequência do registro");

using TCodigoTipo = TComandoRemessa;

// CNAB 400 movement codes, written and read back.
constexpr TCodigoTipo Movimentos400[] = {
    {2, T::toRemessaBaixar},
    {3, T::toRemessaConcederAbatimento},
    {4, T::toRemessaCancelarAbatimento},
    {5, T::toRemessaAlterarVencimento},
    {6, T::toRemessaAlterarUsoEmpresa},
    {7, T::toRemessaAlterarPrazoProtesto},
    {8, T::toRemessaAlterarPrazoDevolucao},
    {9, T::toRemessaAlterarOutrosDados},
    {10, T::toRemessaAlterarDadosEmissaoBloqueto},
    {11, T::toRemessaAlterarProtestoDevolucao},
    {12, T::toRemessaAlterarDevolucaoProtesto},
};

// CNAB 240 movement codes, written and read back: FEBRABAN's and these.
const std::vector<TCodigoTipo> Movimentos240 = ComMovimentosFebraban240({
    {13, T::toRemessaDispensarJuros},
    {31, T::toRemessaAlterarNomeEnderecoSacado},
});

// Pairs a document-kind abbreviation with its CNAB 400 two-digit code; both are C strings compared
// against the title's kind.
struct TEspecie {
    const char* especie;
    const char* codigo;
};

// A kind missing from this table goes out as "00", the default GerarRegistroTransacao400 starts
// from.
constexpr TEspecie Especies400[] = {
    {"DM", "01"}, {"NP", "02"}, {"DS", "03"}, {"NS", "05"}, {"LC", "06"}, {"OU", "09"},
};

// Return occurrences, each of one layout; a row without description has no code back.
using L = TCamadaRetorno;

// A code can mean different things per layout: 2 is "Baixa Manual Confirmada" in CNAB 400 but
// "Entrada Confirmada" in CNAB 240, so the layout column keeps the rows apart.
const std::vector<TOcorrenciaRetorno> LinhasOcorrencias = ComOcorrenciasFebraban240({4, 5, 7, 8, 26}, {
    {1, T::toRetornoRegistroConfirmado, L::C400, "01-Entrada Confirmada"},
    {2, T::toRetornoBaixaManualConfirmada, L::C400, "02-Baixa Manual Confirmada"},
    {3, T::toRetornoAbatimentoConcedido, L::C400, "03-Abatimento Concedido"},
    {4, T::toRetornoAbatimentoCancelado, L::C400, "04-Abatimento Cancelado"},
    {5, T::toRetornoVencimentoAlterado, L::C400, "05-Vencimento Alterado"},
    {6, T::toRetornoAlteracaoUsoCedente, L::C400, "06-Uso da Empresa Alterado"},
    {7, T::toRetornoPrazoProtestoAlterado, L::C400, "07-Prazo de Protesto Alterado"},
    {8, T::toRetornoPrazoDevolucaoAlterado, L::C400, "08-Prazo de Devolução Alterado"},
    {9, T::toRetornoDadosAlterados, L::C400, "09-Alteração Confirmada"},
    {10, T::toRetornoAlteracaoReemissaoBloquetoConfirmada, L::C400,
     "10-Alteração com Reemissão de Bloqueto Confirmada"},
    {11, T::toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada, L::C400,
     "11-Alteração da Opção de Protesto para Devolução Confirmada"},
    {12, T::toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada, L::C400,
     "12-Alteração da Opção de Devolução para Protesto Confirmada"},
    {20, T::toRetornoTituloEmSer, L::C400, "20-Em Ser"},
    {21, T::toRetornoLiquidado, L::C400, "21-Liquidação"},
    {22, T::toRetornoLiquidadoEmCartorio, L::C400, "22-Liquidação em Cartório"},
    {23, T::toRetornoBaixadoPorDevolucao, L::C400, "23-Baixa por Devolução"},
    {25, T::toRetornoBaixaPorProtesto, L::C400, "25-Baixa por Protesto"},
    {26, T::toRetornoEncaminhadoACartorio, L::C400, "26-Título Enviado para Cartório"},
    {27, T::toRetornoProtestoSustado, L::C400, "27-Sustação de Protesto"},
    {28, T::toRetornoEstornoProtesto, L::C400, "28-Estorno de Protesto"},
    {29, T::toRetornoProtestoOuSustacaoEstornado, L::C400, "29-Estorno de Sustação de Protesto"},
    {30, T::toRetornoRecebimentoInstrucaoAlterarDados, L::C400, "30-Alteração de Título"},
    {31, T::toRetornoTarifaDeManutencaoDeTitulosVencidos, L::C400, "31-Tarifa sobre Título Vencido"},
    {32, T::toRetornoOutrasTarifasAlteracao, L::C400, "32-Outras Tarifas de Alteração"},
    {33, T::toRetornoEstornoBaixaLiquidacao, L::C400, "33-Estorno de Baixa / Liquidação"},
    {34, T::toRetornoDebitoTarifas, L::C400, "34-Tarifas Diversas"},
    {99, T::toRetornoRegistroRecusado, L::C400, "99-Rejeição do Título"},
    {1, T::toRetornoSolicitacaoImpressaoTituloConfirmada, L::C240,
     "01-Solicitação de Impressão de Títulos Confirmada"},
    {2, T::toRetornoRegistroConfirmado, L::C240, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, L::C240, "03-Entrada Rejeitada"},
    {6, T::toRetornoLiquidado, L::C240, "06-Liquidação"},
    {9, T::toRetornoBaixado, L::C240, "09-Baixa"},
    {12, T::toRetornoRecebimentoInstrucaoConcederAbatimento, L::C240,
     "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, T::toRetornoRecebimentoInstrucaoCancelarAbatimento, L::C240,
     "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, T::toRetornoRecebimentoInstrucaoAlterarVencimento, L::C240,
     "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, L::C240, nullptr},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, L::C240,
     "19-Confirmação Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, L::C240,
     "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, T::toRetornoEncaminhadoACartorio, L::C240, "23-Remessa a Cartório"},
    {24, T::toRetornoRetiradoDeCartorio, L::C240, "24-Retirada de Cartório"},
    {25, T::toRetornoBaixaPorProtesto, L::C240, "25-Protestado e Baixado (Baixa por ter sido protestado)"},
    {27, T::toRetornoAlteracaoUsoCedente, L::C240, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, T::toRetornoDebitoTarifas, L::C240, "28-Débito de Tarifas/Custas"},
    {30, T::toRetornoAlteracaoOutrosDadosRejeitada, L::C240, "30-Alteração de Dados Rejeitada"},
    {35, T::toRetornoConfirmacaoInclusaoBancoSacado, L::C240, "35-Confirmação de Inclusão Banco de Sacado"},
    {36, T::toRetornoConfirmacaoAlteracaoBancoSacado, L::C240, "36-Confirmação de Alteração Banco de Sacado"},
    {37, T::toRetornoConfirmacaoExclusaoBancoSacado, L::C240, "37-Confirmação de Exclusão Banco de Sacado"},
    {38, T::toRetornoEmissaoBloquetoBancoSacado, L::C240, "38-Emissão de Bloquetos de Banco de Sacado"},
    {39, T::toRetornoManutencaoSacadoRejeitada, L::C240, "39-Manutenção de Sacado Rejeitada"},
    {40, T::toRetornoEntradaTituloBancoSacadoRejeitada, L::C240,
     "40-Entrada de Título via Banco de Sacado Rejeitada"},
    {41, T::toRetornoManutencaoBancoSacadoRejeitada, L::C240, "41-Manutenção de Banco de Sacado Rejeitada"},
    {44, T::toRetornoBaixaOuLiquidacaoEstornada, L::C240, "44-Estorno de Baixa / Liquidação"},
    {45, T::toRetornoRecebimentoInstrucaoAlterarDados, L::C240, "45-Alteração de Dados"},
    {46, T::toRetornoLiquidadoOnLine, L::C240, "46-Liquidação On-line"},
    {47, T::toRetornoEstornoLiquidacaoOnLine, L::C240, "47-Estorno de Liquidação On-line"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, L::C240, "51-Título DDA Reconhecido pelo Sacado"},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, L::C240, "52-Título DDA Não Reconhecido pelo Sacado"},
    {53, T::toRetornoTituloDDARecusadoCIP, L::C240, "53-Título DDA Recusado pela CIP"},
    {61, T::toRetornoConfirmacaoAlteracaoValorNominal, L::C240,
     "61-Confirmação de Alteração do Valor Nominal do Título"},
    {62, T::toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo, L::C240,
     "62-Confirmação de Alteração do Valor/Percentual Mínimo/Máximo"},
});
// An unknown code has no type, and only the rows with a text give a type its code.
const TTabelaOcorrencias Ocorrencias(LinhasOcorrencias, {T::toTipoOcorrenciaNenhum, true});

// The occurrence table and the CNAB 240 movements bundled for the base class; it has namespace
// lifetime, so the pointer the constructor stores in FTabelas stays valid.
const TTabelasCodigos Tabelas{&Ocorrencias, Movimentos240, {}};

// Reason texts by code; one table per group of occurrence types.
struct TMotivo {
    // The number as it comes in the return file, matched by Motivo with plain equality.
    int codigo;
    // UTF-8 literal; Motivo converts it with QString::fromUtf8 so accented text survives.
    const char* texto;
};

// Reasons of a refused entry or instruction (CNAB 240).
const TMotivo MotivosRejeicao240[] = {
    {1, "01-Código do Banco Inválido"},
    {2, "02-Código do Registro Inválido"},
    {3, "03-Código do Segmento Inválido"},
    {4, "04-Código do Movimento não Permitido p/ Carteira"},
    {5, "05-Código do Movimento Inválido"},
    {6, "06-Tipo Número Inscrição Beneficiário Inválido"},
    {7, "07-Agência/Conta/DV Inválidos"},
    {8, "08-Nosso Número Inválido"},
    {9, "09-Nosso Número Duplicado"},
    {10, "10-Carteira Inválida"},
    {11, "11-Forma de Cadastramento do Título Inválida"},
    {12, "12-Tipo de Documento Inválido"},
    {13, "13-Identificação da Emissão do Bloqueto Inválida"},
    {14, "14-Identificação da Distribuição do Bloqueto Inválida"},
    {15, "15-Características da Cobrança Incompatíveis"},
    {16, "16-Data de Vencimento Inválida"},
    {17, "17-Data de Vencimento Anterior à Data de Emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {19, "19-Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias"},
    {20, "20-Valor do Título Inválido"},
    {21, "21-Espécie do Título Inválida"},
    {22, "22-Espécie do Título Não Permitida para a Carteira"},
    {23, "23-Aceite Inválido"},
    {24, "24-Data da Emissão Inválida"},
    {25, "25-Data da Emissão Posterior à Data de Entrada"},
    {26, "26-Código de Juros de Mora Inválido"},
    {27, "27-Valor/Taxa de Juros de Mora Inválido"},
    {28, "28-Código do Desconto Inválido"},
    {29, "29-Valor do Desconto Maior ou Igual ao Valor do Título"},
    {30, "30-Desconto a Conceder Não Confere"},
    {31, "31-Concessão de Desconto - Já Existe Desconto Anterior"},
    {32, "32-Valor do IOF Inválido"},
    {33, "33-Valor do Abatimento Inválido"},
    {34, "34-Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {35, "35-Abatimento a Conceder Não Confere"},
    {36, "36-Concessão de Abatimento - Já Existe Abatimento Anterior"},
    {37, "37-Código para Protesto Inválido"},
    {38, "38-Prazo para Protesto Inválido"},
    {39, "39-Pedido de Protesto Não Permitido para o Título"},
    {40, "40-Título com Ordem de Protesto Emitida"},
    {41, "41-Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
    {42, "42-Código para Baixa/Devolução Inválido"},
    {43, "43-Prazo para Baixa/Devolução Inválido"},
    {44, "44-Código da Moeda Inválido"},
    {45, "45-Nome do Pagador Não Informado"},
    {46, "46-Tipo/Número de Inscrição do Pagador Inválidos"},
    {47, "47-Endereço do Pagador Não Informado"},
    {48, "48-CEP Inválido"},
    {49, "49-CEP Sem Praça de Cobrança (Não Localizado)"},
    {50, "50-CEP Referente a um Banco Correspondente"},
    {51, "51-CEP incompatível com a Unidade da Federação"},
    {52, "52-Unidade da Federação Inválida"},
    {53, "53-Tipo/Número de Inscrição do Sacador/Avalista Inválidos"},
    {54, "54-Sacador/Avalista Não Informado"},
    {55, "55-Nosso Número no Banco Correspondente Não Informado"},
    {56, "56-Código do Banco Correspondente Não Informado"},
    {57, "57-Código da Multa Inválido"},
    {58, "58-Data da Multa Inválida"},
    {59, "59-Valor/Percentual da Multa Inválido"},
    {60, "60-Movimento para Título Não Cadastrado. Erro genérico para as situações:\r\n"
         "\"Cedente não cadastrado\" ou\r\n"
         "\"Agência Cedente não cadastrada ou desativada\""},
    {61, "61-Alteração da Agência Cobradora/DV Inválida"},
    {62, "62-Tipo de Impressão Inválido"},
    {63, "63-Entrada para Título já Cadastrado"},
    {64, "64-Número da Linha Inválido"},
    {65, "65-Código do Banco para Débito Inválido"},
    {66, "66-Agência/Conta/DV para Débito Inválido"},
    {67, "67-Dados para Débito incompatível com a Identificação da Emissão do Bloqueto"},
    {68, "68-Débito Automático Agendado"},
    {69, "69-Débito Não Agendado - Erro nos Dados da Remessa"},
    {70, "70-Débito Não Agendado - Pagador Não Consta do Cadastro de Autorizante"},
    {71, "71-Débito Não Agendado - Beneficiário Não Autorizado pelo Pagador"},
    {72, "72-Débito Não Agendado - Beneficiário Não Participa da Modalidade Débito Automático"},
    {73, "73-Débito Não Agendado - Código de Moeda Diferente de Real (R$)"},
    {74, "74-Débito Não Agendado - Data Vencimento Inválida"},
    {75, "75-Débito Não Agendado, Conforme seu Pedido, Título Não Registrado"},
    {76, "76-Débito Não Agendado, Tipo/Num. Inscrição do Debitado, Inválido"},
    {77, "77-Transferência para Desconto Não Permitida para a Carteira do Título"},
    {78, "78-Data Inferior ou Igual ao Vencimento para Débito Automático"},
    {79, "79-Data Juros de Mora Inválido"},
    {80, "80-Data do Desconto Inválida"},
    {81, "81-Literal REMESSA-TESTE - Válido só p/ fase testes"},
    {82, "82-Tentativas de Débito Esgotadas - Pendente"},
    {83, "83-Limite Excedido"},
    {84, "84-Número Autorização Inexistente"},
    {85, "85-Título com Pagamento Vinculado"},
    {86, "86-Seu Número Inválido"},
    {87, "87-e-mail/SMS enviado"},
    {88, "88-e-mail Lido"},
    {89, "89-e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto"},
    {90, "90-e-mail devolvido - caixa postal cheia"},
    {91, "91-e-mail/número do celular do Pagador não informado"},
    {92, "92-Pagador optante por Bloqueto Eletrônico - e-mail não enviado"},
    {93, "93-Código para emissão de bloqueto não permite envio de e-mail"},
    {94, "94-Código da Carteira inválido para envio e-mail"},
    {95, "95-Contrato não permite o envio de e-mail"},
    {96, "96-Número de contrato inválido"},
    {97, "97-Rejeição da alteração do prazo limite de recebimento"},
    {98, "98-Rejeição de dispensa de prazo limite de recebimento"},
    {99, "99-Código de DDD inválido"},
};

// Channel of a settled or written-off title (CNAB 240).
const TMotivo Canais240[] = {
    {2, "02-Casa Lotérica"},
    {3, "03-Agências CAIXA"},
    {4, "04-Compensação Eletrônica"},
    {5, "05-Compensação Convencional"},
    {6, "06-Internet Banking"},
    {7, "07-Correspondente Bancário"},
    {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},
    {10, "10-Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line"},
    {12, "12-Decurso Prazo - Cliente"},
    {13, "13-Decurso Prazo - Banco"},
    {14, "14-Protestado"},
};

// The CNAB 400 channels: fewer codes than the CNAB 240 list (no 5, 12, 13 or 14) and partly
// different wording.
const TMotivo Canais400[] = {
    {2, "02-Unidade Lotérica"},
    {3, "03-Agências CAIXA"},
    {4, "04-Compensação Eletrônica"},
    {6, "06-Internet Banking"},
    {7, "07-Correspondente CAIXAqui"},
    {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},
    {10, "10-Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line"},
};

// Fee and cost kinds named when a CNAB 240 return debits fees.
const TMotivo Tarifas240[] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
    {12, "12-Redisponibilização de Arquivo Retorno Eletrônico"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Banco de Sacados"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Entrega Aviso Disp Bloqueto via e-amail ao sacado (s/ emissão Bloqueto)"},
    {18, "18-Emissão de Bloqueto Pré-impresso CAIXA matricial"},
    {19, "19-Emissão de Bloqueto Pré-impresso CAIXA A4"},
    {20, "20-Emissão de Bloqueto Padrão CAIXA"},
    {21, "21-Emissão de Bloqueto/Carnê"},
    {31, "31-Emissão de Aviso de Vencido"},
    {42, "42-Alteração cadastral de dados do título - sem emissão de aviso"},
    {45, "45-Emissão de 2ª via de Bloqueto Cobrança Registrada"},
};

// Reasons of a refused entry (CNAB 400); the bank writes them without a code.
const TMotivo Recusas400[] = {
    {1, "Remessa sem registro tipo 0"},
    {2, "Identificação inválida da Empresa na CAIXA"},
    {3, "Código de Serviço inválido"},
    {4, "Tipo de inscrição da empresa inválido"},
    {5, "Número de inscrição da empresa inválido"},
    {6, "Identificação do título na empresa inválida"},
    {7, "Código do registro inválido"},
    {8, "Código de ocorrência inválido"},
    {9, "Código do Banco Inválido"},
    {10, "Prazo de devolução inválido"},
    {11, "Data de vencimento inválida"},
    {12, "Data de vencimento anterior à data de emissão"},
    {13, "Valor do título inválido"},
    {14, "Espécie do título inválida"},
    {15, "Aceite inválido"},
    {16, "Data de emissão inválida"},
    {17, "Identificação na CAIXA inválida (Nosso Número)"},
    {18, "Código de juros de mora inválido"},
    {19, "Valor de juros de mora inválido"},
    {20, "Data do desconto inválida"},
    {21, "Valor do desconto inválido"},
    {22, "Valor do IOF inválido"},
    {23, "Valor do abatimento inválido"},
    {24, "Nosso Número inválido para Cobrança Registrada emissão Beneficiário (14)"},
    {25, "Dígito do Nosso Número não confere"},
    {26, "Tipo de inscrição do Pagador inválido"},
    {27, "Número de inscrição do Pagador inválido"},
    {28, "Nome do Pagador não informado"},
    {29, "Endereço do Pagador não informado"},
    {30, "Bairro do Pagador não informado"},
    {31, "Cidade do Pagador não informada"},
    {32, "UF do Pagador inválida"},
    {33, "Data da multa inválida"},
    {34, "Valor da multa inválido"},
    {35, "Instrução de protesto inválida"},
    {36, "Prazo de protesto inválido"},
    {37, "Número de dias para baixa/devolução inválido"},
    {38, "Código da moeda inválido"},
    {39, "Título já cadastrado"},
    {40, "Título não cadastrado"},
    {41, "Título já liquidado"},
    {42, "Título já baixado"},
    {43, "Valor do abatimento maior ou igual ao valor do título"},
    {44, "CEP do Pagador Inválido"},
    {45, "Valor do desconto maior ou igual ao valor do título"},
    {46, "Alteração não permitida para o título"},
    {47, "Instrução não permitida para a carteira"},
    {48, "Nome do Sacador/Avalista não informado"},
    {49, "Inscrição do Sacador/Avalista inválida"},
    {50, "Número sequencial do registro inválido"},
    {51, "Data de geração do arquivo inválida"},
    {52, "Número sequencial do arquivo inválido"},
    {53, "“USO DA EMPRESA” obrigatório"},
    {54, "Remessa sem registro tipo 9"},
    {55, "Quantidade de registros do arquivo não confere"},
    {56, "Identificacao inválida da empresa na CAIXA"},
    {57, "Identificacao inválida da empresa na CAIXA"},
    {58, "Identificacao inválida da empresa na CAIXA"},
    {59, "Identificacao inválida da empresa na CAIXA"},
    {60, "Data de juros de mora inválida"},
    {61, "Código do desconto inválido"},
    {62, "Mensagem do registro tipo 2 inválida"},
    {63, "Título com protesto sustado judicialmente"},
    {64, "Prazo de protesto superior ao permitido"},
    {65, "Endereço eletrônico do Pagador não informado"},
    {66, "E-mail inválido"},
    {67, "Número do celular do Pagador inválido"},
    {68, "Opção de envio de SMS inválida"},
    {69, "Envio de SMS não permitido para o título"},
    {70, "Reenvio de E-mail inválido"},
    {71, "Reenvio de SMS diferente de SMS ou SMS e postagem inválido"},
};

// What the overdue-title fee was charged for (CNAB 400).
const TMotivo TarifasVencido400[] = {
    {1, "01-Entrada de Título"},
    {2, "02-Pedido de Baixa"},
    {3, "03-Concessão de Abatimento"},
    {4, "04-Cancelamento de Abatimento"},
    {5, "05-Alteração de Vencimento"},
    {6, "06-Alteração do uso da Empresa"},
    {7, "07-Alteração do Prazo de Protesto"},
    {8, "08-Alteração do Prazo de Devolução"},
    {9, "09-Alteração de outros dados"},
    {10, "10-Alt de dados c/ emissão / emissão de bloqueto"},
    {11, "11-Alteração da opção de Protesto para Devolução"},
    {12, "12-Alteração da opção de Devolução para Protesto"},
};

// The same codes as Canais240 without the number prefix, used for the settlement code description
// read from segment T.
const TMotivo CanaisLiquidacao[] = {
    {2, "Casa Lotérica"},
    {3, "Agências CAIXA"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Internet Banking"},
    {7, "Correspondente Bancário"},
    {8, "Em Cartório"},
    {9, "Comandada Banco"},
    {10, "Comandada Cliente via Arquivo"},
    {11, "Comandada Cliente On-line"},
    {12, "Decurso Prazo - Cliente"},
    {13, "Decurso Prazo - Banco"},
    {14, "Protestado"},
};

// The text of a code, or `outros` when the table does not list it.
template <std::size_t N> QString Motivo(const TMotivo (&tabela)[N], int codigo, bool outros) {
    // Linear search where the first row with the code wins. Motivo(Canais240, 3, true) gives
    // "03-Agências CAIXA". Code 1 is absent there, so with outros set it gives the code through
    // Texto::IntToStrZero followed by " - Outros Motivos", and without it gives an empty string.
    for (const TMotivo& m : tabela)
        if (m.codigo == codigo) return QString::fromUtf8(m.texto);
    return outros ? Texto::IntToStrZero(codigo, 2) + QStringLiteral(" - Outros Motivos") : QString();
}

// Only the c240 remittance layout counts as 240; every other layout is read with the CNAB 400
// tables.
bool Layout240(const TVzBoleto& boleto) {
    return boleto.LayoutRemessa() == TVzLayoutRemessa::c240;
}

} // namespace

// Registers bank number 104 and the bank's name with the base class, then sets the sizes and texts
// this bank needs.
TVzCaixaEconomica::TVzCaixaEconomica(TVzBanco& banco)
    : TVzBancoClass(banco, 104, 0, QStringLiteral("Caixa Economica Federal")) {
    // Agency of five places, nosso número of up to 15 digits and a two-character carteira code.
    FTamanhoAgencia = 5;
    FTamanhoMaximoNossoNum = 15;
    FTamanhoCarteira = 2;
    // The file and batch versions start at the 6 pair; FormatarCodigoCedente reads these two
    // fields to choose between a six- and a seven-digit beneficiary code.
    FLayoutVersaoArquivo = VersaoArquivo6;
    FLayoutVersaoLote = VersaoLote6;
    // Clears the list first, so the bank's service text is the only orientation line.
    FOrientacoesBanco.clear();
    FOrientacoesBanco.append(
        QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
                       "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
                       "Ouvidoria: 0800 725 7474 - caixa.gov.br"));
    // Points the base class at this file's occurrence and movement tables.
    FTabelas = &Tabelas;
}

QString TVzCaixaEconomica::MontarLocalPagamentoPadrao() const {
    // Default text for the payment place on the slip.
    return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
}

// Every check digit in this class comes from here: a fresh TVzCalcDigito per call, with formula
// frModulo10PIS, over the given digits, and DigitoFinal returned as decimal text. No state is kept
// between calls.
QString TVzCaixaEconomica::DigitoModulo11(const QString& digitos) {
    TVzCalcDigito modulo;
    modulo.SetFormulaDigito(TVzCalcDigFormula::frModulo10PIS);
    modulo.SetDocumento(digitos);
    modulo.Calcular();
    return QString::number(modulo.DigitoFinal());
}

// Tens come from the carteira and units from who sends the slip. "RG" sent by the bank gives 11,
// and "SR" sent by the beneficiary (tceCedente) gives 24. The match is case-sensitive, so "rg"
// throws, and every builder that calls this refuses the title before writing anything.
int TVzCaixaEconomica::CodigoCarteiraInteiro(const QString& carteira, const TVzTitulo& titulo) const {
    int primeiro;
    if (carteira == QLatin1String("RG"))
        primeiro = 1;
    else if (carteira == QLatin1String("SR"))
        primeiro = 2;
    else
        throw EVeloraErro(QStringLiteral("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\""));
    return primeiro * 10 + (titulo.CarteiraEnvio() == TVzCarteiraEnvio::tceCedente ? 4 : 1);
}

QString TVzCaixaEconomica::MontarCodigoCarteira(const TVzTitulo& titulo) const {
    // Always two characters, since only 11, 14, 21 or 24 can come back.
    return QString::number(CodigoCarteiraInteiro(titulo.Carteira(), titulo));
}

QString TVzCaixaEconomica::MontarNossoNumeroComCarteira(const TVzTitulo& titulo) const {
    // Carteira code followed by the nosso número's digits fitted to 15 places by Zerado: 17
    // characters, where the first two are the carteira and the rest the number.
    return MontarCodigoCarteira(titulo) +
           Zerado(Texto::SomenteNumeros(titulo.NossoNumero()), 15, QStringLiteral("Nosso número"));
}

QString TVzCaixaEconomica::FormatarCodigoCedente() const {
    // Seven digits when the file version is the literal 7, or when the versions are the
    // VersaoArquivo7 and VersaoLote7 pair; in every other case six.
    const bool sete = FLayoutVersaoArquivo == 7 ||
                      (FLayoutVersaoArquivo == VersaoArquivo7 && FLayoutVersaoLote == VersaoLote7);
    // Only the digits of the entered code are kept before Zerado fits them to six or seven places.
    return Zerado(Texto::SomenteNumeros(Cedente().CodigoCedente()), sete ? 7 : 6, CampoCodigo);
}

const QString& TVzCaixaEconomica::CodigoCedenteSeteDigitos() const {
    // Worked out again only when the beneficiary's code or the layout's version changed: every title of
    // a file writes it.
    const QString& codigo = Cedente().CodigoCedente();
    // Any of the three inputs changing forces a rebuild; the cached members remember what the last
    // result was built from.
    if (codigo != FCodigoDe || FLayoutVersaoArquivo != FVersaoArquivoDe ||
        FLayoutVersaoLote != FVersaoLoteDe) {
        // A six-digit code is widened to seven places by ZerosADireita; a seven-digit one keeps
        // its seven.
        FCodigoSete = ZerosADireita(FormatarCodigoCedente(), 7);
        FCodigoDe = codigo;
        FVersaoArquivoDe = FLayoutVersaoArquivo;
        FVersaoLoteDe = FLayoutVersaoLote;
    }
    // Returns a reference to the member, so the text holds until the next call that finds its
    // inputs changed.
    return FCodigoSete;
}

// The title is not used: the digit covers the formatted beneficiary code alone.
QString TVzCaixaEconomica::CalcularDVCedente(const TVzTitulo&) {
    return DigitoModulo11(FormatarCodigoCedente());
}

QString TVzCaixaEconomica::CalcularDigitoVerificador(const TVzTitulo& titulo) {
    // The digit covers the full 17 characters, carteira prefix included.
    return DigitoModulo11(MontarNossoNumeroComCarteira(titulo));
}

QString TVzCaixaEconomica::MontarCampoLivre(const TVzTitulo& titulo) {
    // n is the 17-character carteira plus nosso número: n[0] and n[1] are the carteira's tens and
    // units, and n[2..16] the 15 digits.
    const QString n = MontarNossoNumeroComCarteira(titulo);
    const QString codigo = FormatarCodigoCedente();
    // A seven-digit code goes in as it is; a six-digit code gets its own check digit appended. The
    // beneficiary part is seven characters either way.
    const QString cedente = codigo.size() == 7 ? codigo : codigo + DigitoModulo11(codigo);
    // The nosso número is interleaved with the carteira digits: 7 beneficiary + 3 digits +
    // carteira tens + 3 digits + carteira units + 9 digits = 24. For carteira 11 both inserted
    // characters are '1'.
    const QString campo = cedente + n.mid(2, 3) + n.at(0) + n.mid(5, 3) + n.at(1) + n.mid(8, 9);
    // The 24 characters plus their check digit make the 25-character free field.
    return campo + DigitoModulo11(campo);
}

QString TVzCaixaEconomica::MontarCampoNossoNumero(const TVzTitulo& titulo) {
    // Printed as the 17 characters, a hyphen and the digit over those same 17 characters.
    return MontarNossoNumeroComCarteira(titulo) + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TVzCaixaEconomica::MontarCampoCodigoCedente(const TVzTitulo&) const {
    const TVzCedente& c = Cedente();
    // The agency's last four characters and the code as stored (not reduced to digits) are shown,
    // while the digit is worked out from the formatted six- or seven-digit code.
    return c.Agencia().right(4) + QLatin1Char('/') + c.CodigoCedente() + QLatin1Char('-') +
           DigitoModulo11(FormatarCodigoCedente());
}

// The CNAB 400 detail does not come through here: GerarRegistroTransacao400 looks up its movement
// in Movimentos400 itself.
QString TVzCaixaEconomica::TipoOcorrenciaToCodRemessa(TVzTipoOcorrencia tipo) const {
    // The CNAB 240 code, whichever the layout.
    return CodigoDoComando(Movimentos240, tipo);
}

// The header must be the first record in the list: the detail numbering counts from the list's
// size.
void TVzCaixaEconomica::GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    TRegistroCNAB r(400);
    // The agency is reduced to digits and its last four kept; the code is widened to seven places
    // as in the other CNAB 400 records.
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .NumeroTexto(27, 30, Texto::SomenteNumeros(cedente.Agencia()).right(4), CampoAgencia)
        .Texto(31, 37, ZerosADireita(FormatarCodigoCedente(), 7))
        .Brancos(38, 46)
        .Texto(47, 76, cedente.Nome())
        .Texto(77, 79, QStringLiteral("104"))
        .Texto(80, 94, QStringLiteral("C ECON FEDERAL"))
        .Data(95, 100, Boleto().Hoje())
        .Brancos(101, 389)
        .Numero(390, 394, numeroRemessa, QStringLiteral("Número da remessa"))
        .Texto(395, 400, QStringLiteral("000001"));
    // The line goes through MaiusculasRegistro before it joins the list, as every CNAB 400 record
    // here does.
    remessa.append(MaiusculasRegistro(r.Linha()));
}

// Builds the type "2" record that carries up to six message lines for a title, repeating the
// detail's identification, carteira, nosso número and movement.
QString TVzCaixaEconomica::MontarRegistroMensagem400(const TVzTitulo& titulo, const QString& codigoCarteira,
                                                     const QString& nossoNumero15, const QString& movimento,
                                                     int sequencia) const {
    const TVzCedente& cedente = Cedente();
    TRegistroCNAB r(400);
    r.Texto(1, 1, QStringLiteral("2"))
        .Texto(2, 3,
               cedente.TipoInscricao() == TVzPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .Documento(4, 17, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"))
        .NumeroTexto(18, 21, Texto::SomenteNumeros(cedente.Agencia()).right(4), CampoAgencia)
        .Texto(22, 28, ZerosADireita(FormatarCodigoCedente(), 7))
        .Brancos(29, 56)
        .Texto(57, 58, codigoCarteira)
        .Texto(59, 73, nossoNumero15)
        .Brancos(74, 106)
        .Texto(107, 108, QStringLiteral("01"))
        .Texto(109, 110, movimento)
        .Brancos(111, 139)
        .Texto(140, 142, QStringLiteral("104"));
    for (int i = 0; i < 6; ++i)
        r.Texto(143 + 40 * i, 182 + 40 * i, titulo.Mensagem().value(i));
    // Takes the sequence number from the caller, one past the detail it follows.
    r.Brancos(383, 394).Numero(395, 400, sequencia, CampoSequencia);
    return r.Linha();
}

void TVzCaixaEconomica::GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    const QString carteira = MontarCodigoCarteira(titulo);
    // Carteira 11 (RG sent by the bank) sends fifteen zeros in place of the number. Otherwise
    // mid(2) drops the two-character carteira prefix and leaves the 15 digits.
    const QString nosso15 = carteira == QLatin1String("11") ? QString(15, QLatin1Char('0'))
                                                            : MontarNossoNumeroComCarteira(titulo).mid(2);

    // The interest date goes out only when there is interest; otherwise six zeros.
    const QString juros = titulo.ValorMoraJuros() > Currency() ? DataOuZeros(titulo.DataMoraJuros(), 6)
                                                               : QStringLiteral("000000");
    QString dataMulta = QStringLiteral("000000");
    // With a fine, its own date is used when set, or else the interest date text, which may itself
    // be the six zeros.
    if (titulo.PercentualMulta() > Currency())
        dataMulta = Definida(titulo.DataMulta()) ? DataOuZeros(titulo.DataMulta(), 6) : juros;
    // The fine goes to the bank as an amount: a fixed fine as given, a percentage of the document.
    ExigirNaoNegativo(titulo.PercentualMulta(), QStringLiteral("Multa"));
    // A 2% fine on a 1000.00 document goes out as 20.00, while a fixed fine of 15.00 stays 15.00.
    const Currency multa = titulo.MultaValorFixo() ? titulo.PercentualMulta()
                                                   : titulo.ValorDocumento() * titulo.PercentualMulta() / 100;

    // Starts from "01" and takes the code of the table row whose type matches the original
    // occurrence; a type the table lacks keeps "01".
    QString movimento = QStringLiteral("01");
    for (const TCodigoTipo& m : Movimentos400)
        if (m.tipo == titulo.OcorrenciaOriginal().Tipo()) movimento = Texto::IntToStrZero(m.codigo, 2);
    // Starts from "00" and takes the code of the kind whose abbreviation matches the title's.
    QString especie = QStringLiteral("00");
    for (const TEspecie& e : Especies400)
        if (titulo.EspecieDoc() == QLatin1String(e.especie)) especie = QLatin1String(e.codigo);
    // Only "the beneficiary issues" has a code of its own; every way the bank issues is "11".
    const QString emissao =
        cedente.ResponEmissao() == TVzResponEmissao::tbCliEmite ? QStringLiteral("20") : QStringLiteral("11");
    // Chooses both the protest instruction written at positions 157-158 and which date the day
    // count is taken from.
    const bool protesto = Depois(titulo.DataProtesto(), titulo.Vencimento());

    // Both stay zero unless there is a discount value.
    QString dataDesconto = QStringLiteral("000000"), codigoDesconto = QStringLiteral("0");
    if (titulo.ValorDesconto() > Currency()) {
        // A discount date after 1 Jan 2000 goes out as a date; any earlier or empty date goes out
        // as "777777".
        dataDesconto = titulo.DataDesconto() > QDate(2000, 1, 1) ? DataOuZeros(titulo.DataDesconto(), 6)
                                                                 : QStringLiteral("777777");
        const int tipo = int(titulo.TipoDesconto());
        // The discount type's integer value is used when it lies in 1 to 6; anything else becomes
        // 1, so type 0 goes out as "1".
        codigoDesconto = QString::number(tipo >= 1 && tipo <= 6 ? tipo : 1);
    }

    // 99 unless a protest or a later write-off date gives a count. A protest due on 10 March with
    // protest date 20 March gives 10.
    int dias = 99;
    if (protesto)
        dias = Datas::DiasEntre(titulo.Vencimento(), titulo.DataProtesto());
    else if (Depois(titulo.DataBaixa(), titulo.Vencimento()))
        dias = Datas::DiasEntre(titulo.Vencimento(), titulo.DataBaixa());

    const QString codigo = FormatarCodigoCedente();
    // Either form is ten characters for positions 18-27: four agency digits plus a six-digit code,
    // or "000" plus a seven-digit code.
    const QString identificacao =
        codigo.size() == 6
            ? Zerado(Texto::SomenteNumeros(cedente.Agencia()).right(4), 4, CampoAgencia) + codigo
            : QStringLiteral("000") + codigo;
    // "Street, Number Complement" from trimmed parts; an empty complement leaves a trailing space.
    const QString endereco = sacado.Logradouro.trimmed() + QStringLiteral(", ") + sacado.Numero.trimmed() +
                             QLatin1Char(' ') + sacado.Complemento.trimmed();
    // The header is already in the list, so the first detail is 2. Its message record, if any, is
    // 3, and the next title sees a list of three and takes 4.
    const int sequencia = int(remessa.size()) + 1;

    TRegistroCNAB r(400);
    r.Texto(1, 1, QStringLiteral("1"))
        .Texto(2, 3,
               cedente.TipoInscricao() == TVzPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .Documento(4, 17, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"))
        .Texto(18, 27, identificacao)
        .Texto(28, 29, emissao)
        .Texto(30, 31, QStringLiteral("00"))
        .TextoDireita(32, 56, Texto::SomenteNumeros(titulo.SeuNumero()))
        .Texto(57, 58, carteira)
        .Texto(59, 73, nosso15)
        .Brancos(74, 77)
        .Texto(78, 83, juros)
        .Texto(84, 84, codigoDesconto)
        .Brancos(85, 106)
        .Texto(107, 108, QStringLiteral("01"))
        .Texto(109, 110, movimento)
        .Texto(111, 120, titulo.NumeroDocumento())
        .Data(121, 126, titulo.Vencimento())
        .Valor(127, 139, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Texto(140, 142, QStringLiteral("104"))
        .Zeros(143, 147)
        .Texto(148, 149, especie)
        .Texto(150, 150,
               titulo.Aceite() == TVzAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .Data(151, 156, titulo.DataDocumento())
        .Texto(157, 158, protesto ? QStringLiteral("01") : QStringLiteral("02"))
        .Texto(159, 160, QStringLiteral("00"))
        .Valor(161, 173, titulo.ValorMoraJuros(), QStringLiteral("Juros de mora"))
        .Texto(174, 179, dataDesconto)
        .Valor(180, 192, titulo.ValorDesconto(), QStringLiteral("Valor do desconto"))
        .Valor(193, 205, titulo.ValorIOF(), QStringLiteral("Valor do IOF"))
        .Valor(206, 218, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"))
        .Texto(219, 220, sacado.Pessoa == TVzPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .Documento(221, 234, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
        .Texto(235, 274, sacado.NomeSacado)
        .Texto(275, 314, endereco)
        .Texto(315, 326, sacado.Bairro)
        .Digitos(327, 334, sacado.CEP, QStringLiteral("CEP do sacado"))
        .Texto(335, 349, sacado.Cidade.trimmed())
        .Texto(350, 351, sacado.UF)
        .Texto(352, 357, dataMulta)
        .Valor(358, 367, multa, QStringLiteral("Multa"))
        .Texto(368, 389, sacado.SacadoAvalista.NomeAvalista)
        .Texto(390, 391, QStringLiteral("00"))
        .Numero(392, 393, dias, QStringLiteral("Dias para protesto ou baixa"))
        .Texto(394, 394, QStringLiteral("1"))
        .Numero(395, 400, sequencia, CampoSequencia);
    // Built and uppercased before anything is appended, so a value the writers refuse leaves the
    // list unchanged.
    const QString detalhe = MaiusculasRegistro(r.Linha());
    // Both records are built before either goes into the list, so a refused message leaves no detail.
    if (titulo.Mensagem().isEmpty()) {
        remessa.append(detalhe);
        return;
    }
    // Repeats the detail's carteira, nosso número and movement so the message record points at the
    // same title.
    const QString mensagem = MaiusculasRegistro(
        MontarRegistroMensagem400(titulo, carteira, nosso15, movimento, sequencia + 1));
    remessa.append(detalhe);
    remessa.append(mensagem);
}

// Writes the file header and the batch header of the single batch "0001".
// GerarRegistroTransacao240 and GerarRegistroTrailler240 rely on these two records leading the
// list.
void TVzCaixaEconomica::GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzBoleto& boleto = Boleto();
    // Date and time are taken from one reading of Agora, so the header's date and time fields
    // agree.
    const QDateTime agora = boleto.Agora();
    const QString tipo =
        cedente.TipoInscricao() == TVzPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
    const QString codigo = FormatarCodigoCedente();

    TRegistroCNAB arquivo(240);
    // Record type 0 at position 8 marks the file header.
    arquivo.Texto(1, 3, QStringLiteral("104"))
        .Texto(4, 7, QStringLiteral("0000"))
        .Texto(8, 8, QStringLiteral("0"))
        .Brancos(9, 17)
        .Texto(18, 18, tipo)
        .Documento(19, 32, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"))
        .Zeros(33, 52)
        .Digitos(53, 57, cedente.Agencia(), CampoAgencia)
        .Texto(58, 58, PrimeiroOuZero(cedente.AgenciaDigito()))
        .Texto(59, 65, ZerosADireita(codigo, 7))
        .Zeros(66, 71)
        .Texto(72, 72, QStringLiteral("0"))
        .Texto(73, 102, cedente.Nome())
        .Texto(103, 132, QStringLiteral("CAIXA ECONOMICA FEDERAL"))
        .Brancos(133, 142)
        .Texto(143, 143, QStringLiteral("1"))
        .Data(144, 151, agora.date())
        .Texto(152, 157, agora.time().toString(QStringLiteral("HHmmss")))
        .Numero(158, 163, numeroRemessa, QStringLiteral("Número da remessa"))
        .Numero(164, 166, FLayoutVersaoArquivo, QStringLiteral("Versão do layout do arquivo"))
        .Zeros(167, 171)
        .Brancos(172, 191)
        .Texto(192, 211,
               boleto.Homologacao() ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO"))
        .Brancos(212, 240);

    TRegistroCNAB lote(240);
    // Record type 1 with operation "R", the batch header.
    lote.Texto(1, 3, QStringLiteral("104"))
        .Texto(4, 7, QStringLiteral("0001"))
        .Texto(8, 8, QStringLiteral("1"))
        .Texto(9, 9, QStringLiteral("R"))
        .Texto(10, 11, QStringLiteral("01"))
        .Texto(12, 13, QStringLiteral("00"))
        .Numero(14, 16, FLayoutVersaoLote, QStringLiteral("Versão do layout do lote"))
        .Brancos(17, 17)
        .Texto(18, 18, tipo)
        .Documento(19, 33, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"))
        .Texto(34, 40, ZerosADireita(codigo, 7))
        .Zeros(41, 53)
        .Digitos(54, 58, cedente.Agencia(), CampoAgencia)
        .Texto(59, 59, PrimeiroOuZero(cedente.AgenciaDigito()))
        .Texto(60, 65, codigo.size() == 6 ? codigo : QStringLiteral("000000"))
        .Zeros(66, 72)
        .Texto(73, 73, QStringLiteral("0"))
        .Texto(74, 103, cedente.Nome())
        .Brancos(104, 183)
        .Numero(184, 191, numeroRemessa, QStringLiteral("Número da remessa"))
        .Data(192, 199, agora.date())
        .Zeros(200, 207)
        .Brancos(208, 240);
    // The batch header goes in through Continuar after the file header is appended.
    remessa.append(arquivo);
    remessa.Continuar(lote);
}

void TVzCaixaEconomica::MensagemSegmentoS(const TVzTitulo& titulo, TRegistroCNAB& s) const {
    const QStringList& linhas = titulo.Mensagem();
    // More than two lines are left to LinhasDeMensagem over positions 19-218.
    if (linhas.size() > 2) {
        LinhasDeMensagem(s, 19, 218, linhas);
        return;
    }
    // One or two lines in 140 characters, cut as the joined text is; the record leaves the rest blank.
    QVarLengthArray<char16_t, 200> texto;
    // The text is gathered in UTF-16 code units; QVarLengthArray keeps up to 200 on the stack and
    // grows past that.
    const QStringView primeira(linhas.at(0));
    texto.append(primeira.utf16(), primeira.size());
    // "Pagar até 10/03" and "Após, só na agência" become "Pagar até 10/03 / Após, só na agência".
    if (linhas.size() == 2) {
        const QStringView segunda(linhas.at(1));
        texto.append(u" / ", 3);
        texto.append(segunda.utf16(), segunda.size());
    }
    // Positions 21-160 are 140 characters, so left(140) cuts the joined text there.
    s.Texto(21, 160, QStringView(texto.constData(), texto.size()).left(140));
}

// Writes segments P, Q, R and, when the title has messages, S; all are built before any is added.
void TVzCaixaEconomica::GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    const TVzSacadoAvalista& avalista = sacado.SacadoAvalista;
    // An invalid carteira throws here, before any segment is built.
    const int carteira = CodigoCarteiraInteiro(titulo.Carteira(), titulo);
    const QString movimento = TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal().Tipo());
    // A reference to the cached member, unchanged during this call.
    const QString& codigo = CodigoCedenteSeteDigitos();

    QString emissao;
    // Beneficiary-issued is 20, bank reissue 41 and bank without reissue 52.
    switch (cedente.ResponEmissao()) {
    case TVzResponEmissao::tbCliEmite:
        emissao = QStringLiteral("20");
        break;
    case TVzResponEmissao::tbBancoReemite:
        emissao = QStringLiteral("41");
        break;
    case TVzResponEmissao::tbBancoNaoReemite:
        emissao = QStringLiteral("52");
        break;
    default:
        // The bank issues, pre-printed forms included.
        emissao = QStringLiteral("11");
        break;
    }

    const bool juros = titulo.ValorMoraJuros() > Currency();
    // "3" when nothing is set. Interest with no mora code gives "1". Any mora code given sends its
    // first character, even when there is no interest value.
    QString codigoJuros = QStringLiteral("3");
    if (juros && titulo.CodigoMora().isEmpty())
        codigoJuros = QStringLiteral("1");
    else if (!titulo.CodigoMora().isEmpty())
        codigoJuros = titulo.CodigoMora().left(1);
    const bool desconto = titulo.ValorDesconto() > Currency();
    QString codigoDesconto = QStringLiteral("0");
    // "2" for a percentage up to the given date, "1" for every other discount type, "0" when there
    // is no discount.
    if (desconto)
        codigoDesconto = titulo.TipoDesconto() == TVzTipoDesconto::tdPercentualAteDataInformada
                             ? QStringLiteral("2")
                             : QStringLiteral("1");
    const bool multa = titulo.PercentualMulta() > Currency();
    // Without a fine the date is empty. With one, its own date is used when set, or else the day
    // after the due date: due 10 March, fine from 11 March.
    const QDate dataMulta = !multa                         ? QDate()
                            : Definida(titulo.DataMulta()) ? titulo.DataMulta()
                                                           : titulo.Vencimento().addDays(1);
    // Protest needs both a date and a positive number of days.
    const bool protesto = Definida(titulo.DataProtesto()) && titulo.DiasDeProtesto() > 0;
    const bool baixa = Depois(titulo.DataBaixa(), titulo.Vencimento());
    // True only when the protest date is after the due date and there is no write-off date after
    // it.
    const bool protestoAntesDaBaixa = Depois(titulo.DataProtesto(), titulo.Vencimento()) && !baixa;
    // Caixa writes a title off 5 to 120 days after its due date: one without a date of its own goes after
    // the 120 (a title to be protested is not written off).
    const int diasBaixa = baixa                  ? Datas::DiasEntre(titulo.Vencimento(), titulo.DataBaixa())
                          : protestoAntesDaBaixa ? 0
                                                 : 120;

    // Numbering runs on across the titles of the file; a refused title leaves the counters alone.
    int sequencia = FQtRegLote;
    // Writes the fields common to every segment and advances the local count. With FQtRegLote at
    // 0, P is 1, Q 2, R 3 and S 4.
    const auto inicio = [&](TRegistroCNAB& r, const char* letra) {
        r.Texto(1, 3, QStringLiteral("104"))
            .Texto(4, 7, QStringLiteral("0001"))
            .Texto(8, 8, QStringLiteral("3"))
            .Numero(9, 13, ++sequencia, QStringLiteral("Sequência do registro no lote"))
            .Texto(14, 14, QLatin1String(letra))
            .Brancos(15, 15)
            .Texto(16, 17, movimento);
    };

    TRegistroCNAB p(240);
    inicio(p, "P");
    // The agency digit falls back to "0" when empty, and the code is the seven-place cached form.
    p.Digitos(18, 22, cedente.Agencia(), CampoAgencia)
        .Texto(23, 23, PrimeiroOuZero(cedente.AgenciaDigito()))
        .Texto(24, 30, codigo)
        .Zeros(31, 40)
        .Numero(41, 42, carteira, QStringLiteral("Carteira"))
        .Digitos(43, 57, titulo.NossoNumero(), QStringLiteral("Nosso número"))
        .Texto(58, 60, QStringLiteral("112"))
        .Texto(61, 62, emissao)
        .Texto(63, 73, titulo.NumeroDocumento())
        .Brancos(74, 77)
        .Data(78, 85, titulo.Vencimento())
        .Valor(86, 100, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Zeros(101, 105)
        .Texto(106, 106, QStringLiteral("0"))
        .Texto(107, 108, EspecieDocToCodigo(titulo))
        .Texto(109, 109,
               titulo.Aceite() == TVzAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .Data(110, 117, titulo.DataDocumento())
        .Texto(118, 118, codigoJuros)
        .Data(119, 126, juros ? titulo.DataMoraJuros() : QDate())
        .Valor(127, 141, juros ? titulo.ValorMoraJuros() : Currency(), QStringLiteral("Juros de mora"))
        .Texto(142, 142, codigoDesconto)
        .Data(143, 150, desconto ? titulo.DataDesconto() : QDate())
        .Valor(151, 165, desconto ? titulo.ValorDesconto() : Currency(), QStringLiteral("Valor do desconto"))
        .Valor(166, 180, titulo.ValorIOF(), QStringLiteral("Valor do IOF"))
        .Valor(181, 195, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"))
        .Texto(196, 220, titulo.SeuNumero().isEmpty() ? titulo.NumeroDocumento() : titulo.SeuNumero())
        .Texto(221, 221, protesto ? QStringLiteral("1") : QStringLiteral("3"))
        .Numero(222, 223, protesto ? titulo.DiasDeProtesto() : 0, QStringLiteral("Dias para protesto"))
        .Texto(224, 224, protestoAntesDaBaixa ? QStringLiteral("2") : QStringLiteral("1"))
        .Numero(225, 227, diasBaixa, QStringLiteral("Dias para baixa"))
        .Texto(228, 229, QStringLiteral("09"))
        .Zeros(230, 239)
        .Brancos(240, 240);

    TRegistroCNAB q(240);
    inicio(q, "Q");
    // Only a legal entity gets "2"; every other kind of person goes out as "1".
    q.Texto(18, 18, sacado.Pessoa == TVzPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1"))
        .Documento(19, 33, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
        .Texto(34, 73, sacado.NomeSacado)
        .Texto(74, 113, {sacado.Logradouro, u" ", sacado.Numero, u" ", sacado.Complemento})
        .Texto(114, 128, sacado.Bairro)
        .Digitos(129, 136, sacado.CEP, QStringLiteral("CEP do sacado"))
        .Texto(137, 151, sacado.Cidade)
        .Texto(152, 153, sacado.UF)
        .Texto(154, 154,
               avalista.NomeAvalista.isEmpty()           ? QStringLiteral("0")
               : avalista.Pessoa == TVzPessoa::pJuridica ? QStringLiteral("2")
                                                         : QStringLiteral("1"))
        .Documento(155, 169, avalista.CNPJCPF, QStringLiteral("CNPJ/CPF do avalista"))
        .Texto(170, 209, avalista.NomeAvalista)
        .Texto(210, 212, FLayoutVersaoArquivo == 50 ? QStringLiteral("   ") : QStringLiteral("000"))
        .Brancos(213, 240);

    TRegistroCNAB r(240);
    inicio(r, "R");
    r.Texto(18, 18, QStringLiteral("0"))
        .Zeros(19, 41)
        .Texto(42, 42, QStringLiteral("0"))
        .Zeros(43, 65)
        .Texto(66, 66,
               !multa                    ? QStringLiteral("0")
               : titulo.MultaValorFixo() ? QStringLiteral("1")
                                         : QStringLiteral("2"))
        .Data(67, 74, dataMulta)
        .Valor(75, 89, multa ? titulo.PercentualMulta() : Currency(), QStringLiteral("Multa"))
        .Brancos(90, 179)
        .Texto(180, 229, sacado.Email)
        .Brancos(230, 240);

    const bool comMensagem = !titulo.Mensagem().isEmpty();
    TRegistroCNAB s(240);
    if (comMensagem) {
        inicio(s, "S");
        // One or two lines go as type "2" in positions 21-160 framed by "00" on both sides; more
        // lines go as type "3" over 19-218.
        if (titulo.Mensagem().size() <= 2) {
            s.Texto(18, 18, QStringLiteral("2")).Texto(19, 20, QStringLiteral("00"));
            MensagemSegmentoS(titulo, s);
            s.Texto(161, 162, QStringLiteral("00")).Brancos(163, 240);
        } else {
            s.Texto(18, 18, QStringLiteral("3"));
            MensagemSegmentoS(titulo, s);
            s.Brancos(219, 240);
        }
    }
    // The P segment is appended and the rest go in through Continuar.
    remessa.append(p);
    remessa.Continuar(q);
    remessa.Continuar(r);
    if (comMensagem) remessa.Continuar(s);
    // Only now, with every segment in the list, do the shared counters take the last sequence
    // number and the document value.
    FQtRegLote = sequencia;
    FValorTotalDocs += titulo.ValorDocumento();
}

// Closes the batch and the file from the counters GerarRegistroTransacao240 built up since the
// header.
void TVzCaixaEconomica::GerarRegistroTrailler240(TRemessaCNAB& remessa) {
    // The counters belong to one batch: they start again at 0 whatever happens here.
    const auto zerar = qScopeGuard([this] {
        FQtRegLote = 0;
        FValorTotalDocs = Currency();
    });
    TRegistroCNAB lote(240);
    // Batch trailer, record type 5.
    lote.Texto(1, 3, QStringLiteral("104"))
        .Texto(4, 7, QStringLiteral("0001"))
        .Texto(8, 8, QStringLiteral("5"))
        .Brancos(9, 17)
        .Numero(18, 23, FQtRegLote + 2, QStringLiteral("Quantidade de registros do lote"))
        .Numero(24, 29, qMax(int(remessa.size()) - 1, 0), QStringLiteral("Quantidade de títulos"))
        .Valor(30, 46, FValorTotalDocs, QStringLiteral("Valor total dos títulos"))
        .Zeros(47, 52)
        .Zeros(53, 69)
        .Zeros(70, 75)
        .Zeros(76, 92)
        .Brancos(93, 240);

    TRegistroCNAB arquivo(240);
    // File trailer, batch "9999" and record type 9, for a file of one batch.
    arquivo.Texto(1, 3, QStringLiteral("104"))
        .Texto(4, 7, QStringLiteral("9999"))
        .Texto(8, 8, QStringLiteral("9"))
        .Brancos(9, 17)
        .Texto(18, 23, QStringLiteral("000001"))
        .Numero(24, 29, FQtRegLote + 4, QStringLiteral("Quantidade de registros do arquivo"))
        .Brancos(30, 240);
    remessa.append(lote);
    remessa.Continuar(arquivo);
}

// The layout picks the table group. A code a CNAB 240 table lacks, or a 400 channel it lacks,
// still gets "Outros Motivos" text. A missing 400 refusal or fee reason gives an empty string, as
// does any occurrence type without a table.
QString TVzCaixaEconomica::CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const {
    if (Layout240(Boleto())) {
        switch (tipo) {
        case T::toRetornoAlteracaoOutrosDadosRejeitada:
        case T::toRetornoInstrucaoRejeitada:
        // A confirmed entry reads its reason from the same table as a refused one.
        case T::toRetornoRegistroConfirmado:
        case T::toRetornoRegistroRecusado:
            return Motivo(MotivosRejeicao240, motivo, true);
        case T::toRetornoBaixado:
        case T::toRetornoLiquidado:
            return Motivo(Canais240, motivo, true);
        case T::toRetornoDebitoTarifas:
            return Motivo(Tarifas240, motivo, true);
        default:
            return {};
        }
    }
    switch (tipo) {
    case T::toRetornoBaixado:
    case T::toRetornoLiquidado:
        return Motivo(Canais400, motivo, true);
    case T::toRetornoRegistroRecusado:
        return Motivo(Recusas400, motivo, false);
    case T::toRetornoTarifaDeManutencaoDeTitulosVencidos:
        return Motivo(TarifasVencido400, motivo, false);
    default:
        return {};
    }
}

QString TVzCaixaEconomica::CodigoLiquidacao_Descricao(int codigo) const {
    // An unknown code gives an empty string, not "Outros Motivos".
    return Motivo(CanaisLiquidacao, codigo, false);
}

void TVzCaixaEconomica::LerRetorno400(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    // The current year is handed to the header reader together with the line.
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.at(0), 1, ano);
    ConferirBanco(header.Numero(77, 79, -1));
    // Lives until the function ends, so it spans the reading of the detail records.
    const TTamanhoNossoNumero tamanho(*this, 15);

    const QString nome = header.Texto(47, 76).trimmed();
    const QString agencia = header.Texto(27, 30);
    const QString codigo = header.Texto(31, 37).trimmed();
    boleto.SetNumeroArquivo(int(header.Numero(390, 394)));
    boleto.SetDataArquivo(header.Data6(95));

    // The agency and code are checked before the beneficiary is overwritten, and are overwritten
    // only when LeCedenteRetorno allows it.
    ValidarDadosRetorno(agencia, codigo, true);
    if (boleto.LeCedenteRetorno()) {
        cedente.SetNome(nome);
        cedente.SetAgencia(agencia);
        cedente.SetCodigoCedente(codigo);
    }

    LerDetalhesRetorno400(linhas);
}

bool TVzCaixaEconomica::DetalheRetorno400(const QString& linha) const {
    // The titles come in records "1" and "7".
    return linha.startsWith(QLatin1Char('1')) || linha.startsWith(QLatin1Char('7'));
}

void TVzCaixaEconomica::LerTituloRetorno400(const TLinhaRetorno& l, TVzTitulo& t) {
    t.SetSeuNumero(l.Texto(32, 56));
    t.SetNumeroDocumento(l.Texto(117, 126));
    // Must run before the type is read back below, since the reason depends on the occurrence it
    // sets.
    LerOcorrencia400(l, t);
    const TVzTipoOcorrencia tipo = t.OcorrenciaOriginal().Tipo();
    t.SetVencimento(l.Data6(147, CampoVencimento));
    t.SetValorDocumento(l.Centavos(153, 165, NomeCampoValor(&TVzTitulo::SetValorDocumento)));
    LerValores(l, t, ValoresPagamento400);
    t.SetCarteira(l.Texto(57, 58));
    t.SetNossoNumero(l.NossoNumero(59, 73));
    t.SetValorDespesaCobranca(l.Centavos(176, 188, NomeCampoValor(&TVzTitulo::SetValorDespesaCobranca)));
    t.SetDataCredito(l.Data6(294, CampoDataCredito));
    // Only refused titles carry a reason in positions 80-81, and a reason of 0 adds nothing.
    if (tipo != T::toRetornoRegistroRecusado) return;
    const int motivo = int(l.Numero(80, 81));
    if (motivo == 0) return;
    AdicionarMotivoRetorno(t, QString::number(motivo), CodMotivoRejeicaoToDescricao(tipo, motivo));
}

void TVzCaixaEconomica::LerCabecalhoRetorno240(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.at(0), 1, ano);
    // Any bank number other than "104" goes to ConferirBanco as -1.
    if (header.Texto(1, 3) != QLatin1String("104")) ConferirBanco(-1);
    const TLinhaRetorno lote(linhas.value(1), 2, ano);

    const QString nome = header.Texto(73, 102).trimmed();
    const QString agencia = header.Texto(53, 57).trimmed();
    const QString conta = header.Texto(59, 63).trimmed();
    const QString digitoConta = header.Texto(64);
    boleto.SetNumeroArquivo(int(header.Quantidade(158, 163, QStringLiteral("número do arquivo"))));
    // The file date and the credit date come from the batch header, not the file header.
    boleto.SetDataArquivo(lote.Data(192, 194, 196, 4));
    boleto.SetDataCreditoLanc(lote.Data(200, 202, 204, 4));

    // Position 18 of the file header says whether the beneficiary has a CPF.
    const bool cpf = header.Texto(18) == QLatin1String("1");
    const QString cnpjcpf =
        cpf ? lote.Texto(23, 33).trimmed().right(11) : lote.Texto(19, 33).trimmed().right(14);
    // The account and its digit together are checked as the beneficiary code.
    ValidarDadosRetorno(agencia, conta + digitoConta, true, cnpjcpf);

    if (boleto.LeCedenteRetorno()) {
        // The kind of person stored comes from position 18 of the batch header.
        cedente.SetTipoInscricao(lote.Texto(18) == QLatin1String("1") ? TVzPessoa::pFisica
                                                                      : TVzPessoa::pJuridica);
        cedente.SetNome(nome);
        cedente.SetCNPJCPF(cnpjcpf);
        cedente.SetAgencia(agencia);
        cedente.SetAgenciaDigito(QStringLiteral("0"));
        cedente.SetConta(conta);
        cedente.SetContaDigito(digitoConta);
        // The code stored is the same account plus digit that was checked.
        cedente.SetCodigoCedente(conta + digitoConta);
    }
}

// Hands back the base details with SoRegistrosDetalhe set to false.
TVzBancoClass::TDetalhesRetorno240 TVzCaixaEconomica::DetalhesRetorno240() const {
    TDetalhesRetorno240 forma;
    forma.SoRegistrosDetalhe = false;
    return forma;
}

void TVzCaixaEconomica::LerSegmentoTRetorno240(const TLinhaRetorno& l, TVzTitulo& t) {
    t.SetSeuNumero(l.Texto(106, 130).trimmed());
    t.SetNumeroDocumento(l.Texto(59, 69));
    // The raw code is kept alongside the type, because the branches below test code numbers, not
    // types.
    const int ocorrencia = l.Ocorrencia(16, 17);
    const TVzTipoOcorrencia tipo = CodOcorrenciaToTipo(ocorrencia);
    t.OcorrenciaOriginal().SetTipo(tipo);
    TVzSacado& sacado = t.Sacado();
    const QString pessoa = l.Texto(133);
    // A character other than 0, 1 or 2 leaves the payer's kind as it was.
    if (pessoa == QLatin1String("0"))
        sacado.Pessoa = TVzPessoa::pOutras;
    else if (pessoa == QLatin1String("1"))
        sacado.Pessoa = TVzPessoa::pFisica;
    else if (pessoa == QLatin1String("2"))
        sacado.Pessoa = TVzPessoa::pJuridica;
    sacado.CNPJCPF = l.Texto(134, 148);
    sacado.NomeSacado = l.Texto(149, 188);
    t.SetVencimento(l.Data(74, 76, 78, 4, CampoVencimento));
    t.SetValorDocumento(l.Centavos(82, 96, NomeCampoValor(&TVzTitulo::SetValorDocumento)));
    t.SetValorDespesaCobranca(l.Centavos(199, 213, NomeCampoValor(&TVzTitulo::SetValorDespesaCobranca)));
    t.SetNossoNumero(l.NossoNumero(42, 56));
    t.SetCarteira(l.Texto(40, 41));
    // Settlement and write-off codes (6, 9, 17) carry the channel at 214-215 and the payment form
    // at 216-217: 1 is cash, 2 is cheque, anything else empty.
    if (ocorrencia == 6 || ocorrencia == 9 || ocorrencia == 17) {
        t.SetCodigoLiquidacao(l.Texto(214, 215));
        // The description comes from CanaisLiquidacao, without the number prefix the reason tables
        // use.
        t.SetCodigoLiquidacaoDescricao(CodigoLiquidacao_Descricao(int(l.Numero(214, 215))));
        const qint64 forma = l.Numero(216, 217);
        t.Liquidacao().FormaPagto = forma == 1   ? QStringLiteral("Dinheiro")
                                    : forma == 2 ? QStringLiteral("Cheque")
                                                 : QString();
    } else if (ocorrencia == 2 || ocorrencia == 3 || ocorrencia == 26 || ocorrencia == 30) {
        const int motivo = int(l.Numero(214, 215));
        if (motivo != 0) {
            AdicionarMotivoRetorno(t, QString::number(motivo), CodMotivoRejeicaoToDescricao(tipo, motivo));
        }
    }
    const int banco = int(l.Numero(97, 99, -1));
    // A paying bank of 0 is taken as Caixa, 104.
    t.Liquidacao().Banco = banco == 0 ? 104 : banco;
    t.Liquidacao().Agencia = l.Texto(100, 104);
    // This bank gives no origin, so any value from an earlier read is cleared.
    t.Liquidacao().Origem.clear();
}

void TVzCaixaEconomica::LerSegmentoURetorno240(const TLinhaRetorno& l, TVzTitulo& t) {
    // The dates before the values: a damaged date is the one named when both are.
    t.SetDataOcorrencia(l.Data(138, 140, 142, 4, CampoDataOcorrencia));
    t.SetDataCredito(l.Data(146, 148, 150, 4, CampoDataCredito));
    // The values come after both dates.
    LerValoresSegmentoU(l, t);
}

void TVzCaixaEconomica::LerSegmentoWRetorno240(const TLinhaRetorno& l, TVzTitulo& t) {
    // Each W record adds one reason code and one description, so the two lists stay the same
    // length.
    const QStringView motivo = l.Vista(29, 30);
    const int codigoMotivo = l.Inteiro(motivo);
    t.MotivoRejeicaoComando().append(motivo.toString());
    // The description takes its occurrence type from positions 16-17 of this same record.
    t.DescricaoMotivoRejeicaoComando().append(
        CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(l.Ocorrencia(16, 17)), codigoMotivo));
}
