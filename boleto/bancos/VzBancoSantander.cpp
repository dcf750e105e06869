/*
 * Builds this bank's CNAB 400 and CNAB 240 remittance files, the boleto's free field and printed
 * fields, and reads both return layouts back into titles and the assignor. The anonymous namespace
 * holds code tables (remittance movements, document species, return occurrences and reason texts),
 * which the class hands to its base through FTabelas or searches directly. A remittance is written
 * as header, one transaction per title, then trailer: the header resets the running state
 * (FvTotalTitulos for 400, FSegmentosLote for 240), each transaction adds to it, and the trailer
 * writes totals from it, so that order must hold for each file. A return is read header first,
 * which checks the assignor data and can load it into the cedente, then per-title records: 400
 * detail lines, or 240 segments T and U. The reason texts chosen depend on the layout selected on
 * the boleto.
 */
#include "VzBancoSantander.h"

#include "CamposRegistro.h"
#include "TabelasRetorno.h"

#include "boleto/LinhaRetorno.h"
#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"

#include <QScopeGuard>

namespace {

using namespace CamposRegistro;
using T = TVzTipoOcorrencia;

// Field labels handed to Zerado, NumeroTexto and Numero next to the value they write; shared so
// that every record labels agency, account, record sequence and transmission code the same way.
const QString CampoAgencia = QStringLiteral("Agência");
const QString CampoConta = QStringLiteral("Conta");
const QString CampoSequencia = QStringLiteral("Sequência do registro");
const QString CampoTransmissao = QStringLiteral("Código de transmissão");

// Movement codes of a remittance command: CNAB 400, then CNAB 240.
constexpr TMovimentoRemessa Movimentos[] = {
    {T::toRemessaBaixar, "02", "02"},
    {T::toRemessaConcederAbatimento, "04", "04"},
    {T::toRemessaCancelarAbatimento, "05", "05"},
    {T::toRemessaConcederDesconto, "01", "10"},
    {T::toRemessaCancelarDesconto, "01", "11"},
    {T::toRemessaAlterarVencimento, "06", "06"},
    {T::toRemessaProtestar, "09", "09"},
    {T::toRemessaCancelarInstrucaoProtesto, "18", "18"},
    {T::toRemessaAlterarNumeroControle, "08", "08"},
    {T::toRemessaAlterarControleParticipante, "07", "07"},
    {T::toRemessaNaoProtestar, "98", "98"},
    {T::toRemessaAlterarOutrosDados, "01", "31"},
};

// Numeric form of the remittance commands, keyed by the CNAB 240 column of Movimentos: each of its
// 12 codes appears here once, so 10, 11 and 31 resolve to their own types, while the CNAB 400
// column sends those same three commands as 01.
constexpr CamposRegistro::TComandoRemessa CodigosRemessa[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarControleParticipante},
    {8, T::toRemessaAlterarNumeroControle},
    {9, T::toRemessaProtestar},
    {10, T::toRemessaConcederDesconto},
    {11, T::toRemessaCancelarDesconto},
    {18, T::toRemessaCancelarInstrucaoProtesto},
    {31, T::toRemessaAlterarOutrosDados},
    {98, T::toRemessaNaoProtestar},
};

// Pairs a species abbreviation typed on the title with the code one layout expects for it.
struct TEspecie {
    const char* especie;
    const char* codigo;
};

// Used only by the CNAB 400 detail: a species that matches no row is sent as typed. The same
// abbreviation can have another code in CNAB 240; DM is 01 here but 02 there.
constexpr TEspecie Especies400[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"},  {"RC", "05"},
    {"DS", "06"}, {"LC", "07"}, {"BDP", "08"}, {"BCC", "19"},
};

// Used only by the CNAB 240 segment P, where a species must either match an abbreviation here or
// already be one of these codes, or the title is refused.
constexpr TEspecie Especies240[] = {
    {"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"},
    {"RC", "17"}, {"AP", "20"}, {"CH", "97"}, {"ND", "98"},
};

// Species read back from a CNAB 400 return.
struct TEspecieRetorno {
    // Two-digit species code found in the return detail.
    int codigo;
    // Abbreviation stored on the title when the code matches.
    const char* especie;
};

// A return code that matches no row leaves the title's species as it was.
constexpr TEspecieRetorno EspeciesRetorno[] = {
    {1, "DM"}, {2, "NP"}, {3, "NS"}, {5, "RC"}, {6, "DS"}, {7, "LS"}, {8, "BDP"}, {19, "BCC"},
};

// Return occurrences: a code of the layout in use is looked up before the codes both layouts share.
using L = TCamadaRetorno;

// Codes 17 and 24 are listed twice with different types, once per layout, and the DDA occurrences
// appear as 35 to 37 for CNAB 240 but 51 to 53 for CNAB 400, so the layout decides which row a
// code resolves to.
const std::vector<TOcorrenciaRetorno> LinhasOcorrencias = ComOcorrenciasFebraban240({25, 26}, {
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, L::C240, "17-Liq. Após Baixa/Liq.Tít. não Registrado"},
    {24, T::toRetornoRetiradoDeCartorio, L::C240, "24-Retirada de Cartório/Manutenção em Carteira"},
    {35, T::toRetornoTituloDDAReconhecidoPagador, L::C240, "35-Título DDA Reconhecido Pelo Sacado"},
    {36, T::toRetornoTituloDDANaoReconhecidoPagador, L::C240, "36-Título DDA Não Reconhecido Pelo Sacado"},
    {37, T::toRetornoTituloDDARecusadoCIP, L::C240, "37-Título DDA Recusado Pela CIP"},
    {17, T::toRetornoLiquidadoEmCartorio, L::C400, "17-Liquidado em Cartório"},
    {24, T::toRetornoCustasCartorio, L::C400, "24-Custas de Cartório"},
    {25, T::toRetornoRecebimentoInstrucaoProtestar, L::C400, "25-Protestar Título"},
    {26, T::toRetornoRecebimentoInstrucaoSustarProtesto, L::C400, "26-Sustar Protesto"},
    {51, T::toRetornoTituloDDAReconhecidoPagador, L::C400, "51-Título DDA Reconhecido Pelo Sacado"},
    {52, T::toRetornoTituloDDANaoReconhecidoPagador, L::C400, "52-Título DDA Não Reconhecido Pelo Sacado"},
    {53, T::toRetornoTituloDDARecusadoCIP, L::C400, "53-Título DDA Recusado Pela CIP"},
    {1, T::toRetornoTituloNaoExiste, L::Ambos, "01-Título Não Existe"},
    {2, T::toRetornoRegistroConfirmado, L::Ambos, "02-Entrada Tít.Confirmada"},
    {3, T::toRetornoRegistroRecusado, L::Ambos, "03-Entrada Tít.Rejeitada"},
    {4, T::toRetornoTransferenciaCarteiraEntrada, L::Ambos, "04-Transf. de Carteira/Entrada"},
    {5, T::toRetornoTransferenciaCarteiraBaixa, L::Ambos, "05-Transf. de Carteira/Baixa"},
    {6, T::toRetornoLiquidado, L::Ambos, "06-Liquidação"},
    {7, T::toRetornoLiquidadoPorConta, L::Ambos, "07-Liquidação por Conta"},
    {8, T::toRetornoLiquidadoSaldoRestante, L::Ambos, "08-Liquidação por Saldo"},
    {9, T::toRetornoBaixaAutomatica, L::Ambos, "09-Baixa Automática"},
    {10, T::toRetornoBaixadoInstAgencia, L::Ambos, "10-Tít.Baix.Conf.Instrução"},
    {11, T::toRetornoTituloEmSer, L::Ambos, "11-Em Ser"},
    {12, T::toRetornoAbatimentoConcedido, L::Ambos, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, L::Ambos, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, L::Ambos, "14-Prorrogação de Vencimento"},
    {15, T::toRetornoProtestado, L::Ambos, "15-Confirmação de Protesto"},
    {16, T::toRetornoTituloJaBaixado, L::Ambos, "16-Tít.Já Baixado/Liquidado"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, L::Ambos, "19-Recebimento da Instrução Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, L::Ambos,
     "20-Recebimento da Instrução Não Protestar"},
    {21, T::toRetornoEncaminhadoACartorio, L::Ambos, "21-Tít. Enviado a Cartório"},
    {22, T::toRetornoRetiradoDeCartorio, L::Ambos, "22-Tít. Retirado de Cartório"},
    {23, T::toRetornoEntradaEmCartorio, L::Ambos, "23-Remessa a Cartório"},
    {27, T::toRetornoAlteracaoUsoCedente, L::Ambos, "27-Confirmação alt.de outros dados"},
    {28, T::toRetornoDebitoTarifas, L::Ambos, "28-Débito de tarifas e custas"},
    {29, T::toRetornoOcorrenciasDoSacado, L::Ambos, "29-Ocorrência do sacado"},
    {30, T::toRetornoAlteracaoDadosRejeitados, L::Ambos, "30-Alteração de dados rejeitada"},
    {32, T::toRetornoIOFInvalido, L::Ambos, "32-Código IOF Inválido"},
    {38, T::toRetornoRecebimentoInstrucaoNaoProtestar, L::Ambos, "38-Recebimento da Instrução Não Protestar"},
});
// Searchable form of the occurrence list; TipoOcorrenciaToDescricao asks it whether a type exists
// for the boleto's layout.
const TTabelaOcorrencias Ocorrencias(LinhasOcorrencias);

// Bundles the occurrence table with both remittance tables; the constructor hands it to the base
// class through FTabelas.
const TTabelasCodigos Tabelas{&Ocorrencias, CodigosRemessa, Movimentos};

// Reason code found in a return and the text shown for it.
struct TMotivo {
    int codigo;
    const char* texto;
};

// Reasons of a refused entry or command (CNAB 240), written without their code.
const TMotivo Recusas240[] = {
    {1, "Codigo do banco invalido"},
    {2, "Codigo do registro detalhe invalido"},
    {3, "Codigo do segmento invalido"},
    {4, "Codigo do movimento nao permitido para a carteira"},
    {5, "Codigo do movimento invalido"},
    {6, "Tipo/numero de inscricao do beneficiário invalidos"},
    {7, "Agencia/Conta/DV invalidos"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {10, "Carteira invalida"},
    {11, "Forma de cadastramento do titulo invalida"},
    {12, "Tipo de documento invalido"},
    {13, "Identificacao da emissao do boleto invalida"},
    {14, "Identificacao da distribuicao do boleto invalida"},
    {15, "Caracteristicas da cobranca incompativeis"},
    {16, "Data de vencimento invalida"},
    {17, "Data de vencimento anterior a data de emissao"},
    {18, "Vencimento fora do prazo de operacao"},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {20, "Valor do titulo invalido"},
    {21, "Especie do titulo invalida"},
    {22, "Especie nao permitida para a carteira"},
    {23, "Aceite invalido"},
    {24, "Data de emissao invalida"},
    {25, "Data de emissao posterior a data de entrada"},
    {26, "Codigo de juros de mora invalido"},
    {27, "Valor/Taxa de juros de mora invalido"},
    {28, "Codigo do desconto invalido"},
    {29, "Valor do desconto maior ou igual ao valor do titulo "},
    {30, "Desconto a conceder nao confere"},
    {31, "Concessao de desconto - ja existe desconto anterior"},
    {32, "Valor do IOF invalido"},
    {33, "Valor do abatimento invalido"},
    {34, "Valor do abatimento maior ou igual ao valor do titulo"},
    {35, "Abatimento a conceder nao confere"},
    {36, "Concessao de abatimento - ja existe abatimento anterior"},
    {37, "Codigo para protesto invalido"},
    {38, "Prazo para protesto invalido"},
    {39, "Pedido de protesto nao permitido para o titulo"},
    {40, "Titulo com ordem de protesto emitida"},
    {41, "Pedido de cancelamento/sustacao para titulos sem instrucao de protesto"},
    {42, "Codigo para baixa/devolucao invalido"},
    {43, "Prazo para baixa/devolucao invalido"},
    {44, "Codigo da moeda invalido"},
    {45, "Nome do pagador nao informado"},
    {46, "Tipo/numero de inscricao do pagador invalidos"},
    {47, "Endereco do pagador nao informado"},
    {48, "CEP invalido"},
    {49, "CEP sem praca de cobranca (nao localizado)"},
    {50, "CEP referente a um Banco Correspondente"},
    {51, "CEP incompativel com a unidade da federacao"},
    {52, "Unidade da federacao invalida"},
    {53, "Tipo/numero de inscricao do sacador/avalista invalidos"},
    {54, "Sacador/Avalista nao informado"},
    {55, "Nosso numero no Banco Correspondente nao informado"},
    {56, "Codigo do Banco Correspondente nao informado"},
    {57, "Codigo da multa invalido"},
    {58, "Data da multa invalida"},
    {59, "Valor/Percentual da multa invalido"},
    {60, "Movimento para titulo nao cadastrado"},
    {61, "Alteracao de agencia cobradora/dv invalida"},
    {62, "Tipo de impressao invalido"},
    {63, "Entrada para titulo ja cadastrado"},
    {64, "Numero da linha invalido"},
    {65, "A espécie de título não permite a instrução"},
    {72, "Entrada de título Sem Registro"},
    {90, "Identificador/Quantidade de Parcelas de carnê invalido"},
    {92, "Data de Desconto Inválida"},
};

// Liquidation reasons for CNAB 240; unlike Recusas240, each text already starts with its two-digit
// code.
const TMotivo Liquidacoes240[] = {
    {1, "01-Por saldo"},
    {2, "02-Por conta"},
    {3, "03-No próprio banco"},
    {4, "04-Compensação eletrônica"},
    {5, "05-Compensação convencional"},
    {6, "06-Arquivo magnético"},
    {7, "07-Após feriado local"},
    {8, "08-Em cartório"},
    {9, "09-Pagamento Parcial"},
};

// Reasons of CNAB 400 occurrences, whatever the occurrence; the bank's own names.
const TMotivo Motivos400[] = {
    {1, "001-NOSSO NUMERO NAO NUMERICO"},
    {2, "002-VALOR DO ABATIMENTO NAO NUMERICO"},
    {3, "003-DATA VENCIMENTO NAO NUMERICA"},
    {4, "004-CONTA COBRANCA NAO NUMERICA"},
    {5, "005-CODIGO DA CARTEIRA NAO NUMERICO"},
    {6, "006-CODIGO DA CARTEIRA INVALIDO"},
    {7, "007-ESPECIE DO DOCUMENTO INVALIDA"},
    {8, "008-UNIDADE DE VALOR NAO NUMERICA"},
    {9, "009-UNIDADE DE VALOR INVALIDA"},
    {10, "010-CODIGO PRIMEIRA INSTRUCAO NAO NUMERICA"},
    {11, "011-CODIGO SEGUNDA INSTRUCAO NAO NUMERICA"},
    {12, "012-VALOR DO TITULO EM OUTRA UNIDADE"},
    {13, "013-VALOR DO TITULO NAO NUMERICO"},
    {14, "014-VALOR DE MORA NAO NUMERICO"},
    {15, "015-DATA EMISSAO NAO NUMERICA"},
    {16, "016-DATA DE VENCIMENTO INVALIDA"},
    {17, "017-CODIGO DA AGENCIA COBRADORA NAO NUMERICA"},
    {18, "018-VALOR DO IOC NAO NUMERICO"},
    {19, "019-NUMERO DO CEP NAO NUMERICO"},
    {20, "020-TIPO INSCRICAO NAO NUMERICO"},
    {21, "021-NUMERO DO CGC OU CPF NAO NUMERICO"},
    {22, "022-CODIGO OCORRENCIA INVALIDO"},
    {24, "024-TOTAL PARCELA NAO NUMERICO"},
    {25, "025-VALOR DESCONTO NAO NUMERICO"},
    {26, "026-CODIGO BANCO COBRADOR INVALIDO"},
    {27, "027-NUMERO PARCELAS CARNE NAO NUMERICO"},
    {28, "028-NUMERO PARCELAS CARNE ZERADO"},
    {29, "029-VALOR DE MORA INVALIDO"},
    {30, "030-DT VENC MENOR DE 15 DIAS DA DT PROCES"},
    {39, "039-PERFIL NAO ACEITA TITULO EM BCO CORRESP"},
    {41, "041-AGENCIA COBRADORA NAO ENCONTRADA"},
    {42, "042-CONTA COBRANCA INVALIDA"},
    {43, "043-NAO BAIXAR,  COMPL. INFORMADO INVALIDO"},
    {44, "044-NAO PROTESTAR, COMPL. INFORMADO INVALIDO"},
    {45, "045-QTD DE DIAS DE BAIXA NAO PREENCHIDO"},
    {46, "046-QTD DE DIAS PROTESTO NAO PREENCHIDO"},
    {47, "047-TOT PARC. INF. NAO BATE C/ QTD PARC GER"},
    {48, "048-CARNE COM PARCELAS COM ERRO"},
    {49, "049-SEU NUMERO NAO CONFERE COM O CARNE"},
    {51, "051-TITULO NAO ENCONTRADO"},
    {52, "052-OCOR.  NAO ACATADA, TITULO  LIQUIDADO"},
    {53, "053-OCOR. NAO ACATADA, TITULO BAIXADO"},
    {54, "054-TITULO COM ORDEM DE PROTESTO JA EMITIDA"},
    {55, "055-OCOR. NAO ACATADA, TITULO JA PROTESTADO"},
    {56, "056-OCOR. NAO ACATADA, TIT. NAO VENCIDO"},
    {57, "057-CEP DO SACADO INCORRETO"},
    {58, "058-CGC/CPF INCORRETO"},
    {59, "059-INSTRUCAO ACEITA SO P/ COBRANCA SIMPLES"},
    {60, "060-ESPECIE DOCUMENTO NAO PROTESTAVEL"},
    {61, "061-CEDENTE SEM CARTA DE PROTESTO"},
    {62, "062-SACADO NAO PROTESTAVEL"},
    {63, "063-CEP NAO ENCONTRADO NA TABELA DE PRACAS"},
    {64, "064-TIPO DE COBRANCA NAO PERMITE PROTESTO"},
    {65, "065-PEDIDO SUSTACAO JA SOLICITADO"},
    {66, "066-SUSTACAO PROTESTO FORA DE PRAZO"},
    {67, "067-CLIENTE NAO TRANSMITE REG. DE OCORRENCIA"},
    {68, "068-TIPO DE VENCIMENTO INVALIDO"},
    {69, "069-PRODUTO DIFERENTE DE COBRANCA SIMPLES"},
    {70, "070-DATA PRORROGACAO MENOR QUE DATA VENCTO"},
    {71, "071-DATA ANTECIPACAO MAIOR QUE DATA VENCTO"},
    {72, "072-DATA DOCUMENTO SUPERIOR A DATA INSTRUCAO"},
    {73, "073-ABATIMENTO MAIOR/IGUAL AO VALOR TITULO"},
    {74, "074-PRIM. DESCONTO MAIOR/IGUAL VALOR TITULO"},
    {75, "075-SEG. DESCONTO MAIOR/IGUAL VALOR TITULO"},
    {76, "076-TERC. DESCONTO MAIOR/IGUAL VALOR TITULO"},
    {77, "077-DESC. POR ANTEC. MAIOR/IGUAL VLR TITULO"},
    {78, "078-NAO EXISTE ABATIMENTO P/ CANCELAR"},
    {79, "079-NAO EXISTE PRIM. DESCONTO P/ CANCELAR"},
    {80, "080-NAO EXISTE SEG. DESCONTO P/ CANCELAR"},
    {81, "081-NAO EXISTE TERC. DESCONTO P/ CANCELAR"},
    {82, "082-NAO EXISTE DESC. POR ANTEC. P/ CANCELAR"},
    {84, "084-JA EXISTE SEGUNDO DESCONTO"},
    {85, "085-JA EXISTE TERCEIRO DESCONTO"},
    {86, "086-DATA SEGUNDO DESCONTO INVALIDA"},
    {87, "087-DATA TERCEIRO DESCONTO INVALIDA"},
    {89, "089-DATA MULTA MENOR/IGUAL QUE VENCIMENTO"},
    {90, "090-JA EXISTE DESCONTO POR DIA ANTECIPACAO"},
    {91, "091-JA EXISTE CONCESSAO DE DESCONTO"},
    {92, "092-NOSSO NUMERO JA CADASTRADO"},
    {93, "093-VALOR DO TITULO NAO INFORMADO"},
    {94, "094-VALOR TIT. EM OUTRA MOEDA NAO INFORMADO"},
    {95, "095-PERFIL NAO ACEITA VALOR TITULO ZERADO"},
    {96, "096-ESPECIE DOCTO NAO PERMITE PROTESTO"},
    {97, "097-ESPECIE DOCTO NAO PERMITE IOC ZERADO"},
    {98, "098-DATA EMISSAO INVALIDA"},
    {99, "099-REGISTRO DUPLICADO NO MOVIMENTO DIÁRIO"},
    {100, "100-DATA EMISSAO MAIOR QUE A DATA VENCIMENTO"},
    {101, "101-NOME DO SACADO NAO INFORMADO"},
    {102, "102-ENDERECO DO SACADO NAO INFORMADO"},
    {103, "103-MUNICIPIO DO SACADO NAO INFORMADO"},
    {104, "104-UNIDADE DA FEDERACAO NAO INFORMADA"},
    {105, "105-TIPO INSCRICAO NAO EXISTE"},
    {106, "106-CGC/CPF NAO INFORMADO"},
    {107, "107-UNIDADE DA FEDERACAO INCORRETA"},
    {108, "108-DIGITO CGC/CPF INCORRETO"},
    {109, "109-VALOR MORA TEM QUE SER ZERO (TIT = ZERO)"},
    {110, "110-DATA PRIMEIRO DESCONTO INVALIDA"},
    {111, "111-DATA DESCONTO NAO NUMERICA"},
    {112, "112-VALOR DESCONTO NAO INFORMADO"},
    {113, "113-VALOR DESCONTO INVALIDO"},
    {114, "114-VALOR ABATIMENTO NAO INFORMADO"},
    {115, "115-VALOR ABATIMENTO MAIOR VALOR TITULO"},
    {116, "116-DATA MULTA NAO NUMERICA"},
    {117, "117-VALOR DESCONTO MAIOR VALOR TITULO"},
    {118, "118-DATA MULTA NAO INFORMADA"},
    {119, "119-DATA MULTA MAIOR QUE DATA DE VENCIMENTO"},
    {120, "120-PERCENTUAL MULTA NAO NUMERICO"},
    {121, "121-PERCENTUAL MULTA NAO INFORMADO"},
    {122, "122-VALOR IOF MAIOR QUE VALOR TITULO"},
    {123, "123-CEP DO SACADO NAO NUMERICO"},
    {124, "124-CEP SACADO NAO ENCONTRADO"},
    {126, "126-CODIGO P. BAIXA / DEVOL. INVALIDO"},
    {127, "127-CODIGO P. BAIXA / DEVOL. NAO NUMERICA"},
    {128, "128-CODIGO PROTESTO INVALIDO"},
    {129, "129-ESPEC DE DOCUMENTO NAO NUMERICA"},
    {130, "130-FORMA DE CADASTRAMENTO NAO NUMERICA"},
    {131, "131-FORMA DE CADASTRAMENTO INVALIDA"},
    {132, "132-FORMA CADAST. 2 INVALIDA PARA CARTEIRA 3"},
    {133, "133-FORMA CADAST. 2 INVALIDA PARA CARTEIRA 4"},
    {134, "134-CODIGO DO MOV. REMESSA NAO NUMERICO"},
    {135, "135-CODIGO DO MOV. REMESSA INVALIDO"},
    {136, "136-CODIGO BCO NA COMPENSACAO NAO NUMERICO"},
    {138, "138-NUM. LOTE REMESSA(DETALHE) NAO NUMERICO"},
    {140, "140-COD. SEQUEC.DO REG. DETALHE INVALIDO"},
    {141, "141-NUM. SEQ. REG. DO LOTE NAO NUMERICO"},
    {142, "142-NUM.AG.CEDENTE/DIG.NAO NUMERICO"},
    {144, "144-TIPO DE DOCUMENTO NAO NUMERICO"},
    {145, "145-TIPO DE DOCUMENTO INVALIDO"},
    {146, "146-CODIGO P. PROTESTO NAO NUMERICO"},
    {147, "147-QTDE DE DIAS P. PROTESTO INVALIDO"},
    {148, "148-QTDE DE DIAS P. PROTESTO NAO NUMERICO"},
    {149, "149-CODIGO DE MORA INVALIDO"},
    {150, "150-CODIGO DE MORA NAO NUMERICO"},
    {151, "151-VL.MORA IGUAL A ZEROS P. COD.MORA 1"},
    {152, "152-VL. TAXA MORA IGUAL A ZEROS P.COD MORA 2"},
    {154, "154-VL. MORA DIFERENTE DE ZEROS P.COD.MORA 3"},
    {155, "155-VL. TAXA MORA DIF. DE ZEROS P.COD.MORA 3"},
    {156, "156-VL. TAXA MORA DIF. DE ZEROS P.COD.MORA 1"},
    {157, "157-VL. MORA DIFERENTE DE ZEROS P.COD.MORA 2"},
    {158, "158-DATA MORA INVALIDA"},
    {160, "160-DATA MORA NAO NUMERICA"},
    {161, "161-DATA MORA MENOR QUE DATA VENCIMENTO"},
    {162, "162-CODIGO DESCONTO 1 INVALIDO"},
    {163, "163-CODIGO DESCONTO 1 NAO NUMERICO"},
    {164, "164-DATA DESCONTO 1 INVALIDA"},
    {165, "165-DATA DESCONTO 1 NAO NUMERICA"},
    {166, "166-VALOR DESCONTO 1 NAO NUMERICO"},
    {167, "167-VALOR DESCONTO 1 IGUAL A ZEROS"},
    {168, "168-VALOR DESCONTO 1 MAIOR QUE VALOR TITULO"},
    {169, "169-VALOR IOF NAO NUMERICO"},
    {170, "170-VALOR ABATIMENTO NAO NUMERICO"},
    {199, "199-TIPO INSCRICAO SACADOR/AVALISTA INVALIDO"},
    {200, "200-INSCRICAO SACADOR/AVALISTA NAO NUMERICA"},
    {201, "201-ALT. DO CONTR. PARTICIPANTE INVALIDO"},
    {202, "202-ALT. DO SEU NUMERO INVALIDA"},
    {218, "218-BCO COMPENSACAO NAO NUMERICO (D3Q)"},
    {219, "219-BCO COMPENSACAO INVALIDO (D3Q)"},
    {220, "220-NUM. DO LOTE REMESSA NAO NUMERICO(D3Q)"},
    {221, "221-NUM. SEQ. REG. NO LOTE (D3Q)"},
    {222, "222-TIPO INSC.SACADO NAO NUMERICO (D3Q)"},
    {223, "223-TIPO INSC.SACADO INVALIDO (D3Q)"},
    {224, "224-NUM.INSC.SACADO NAO NUMERICO (D3Q)"},
    {225, "225-NUM.INSC.SAC.INV.P/TIPO INSC.0 E 9(D3Q)"},
    {226, "226-NUM.BCO COMPENSACAO NAO NUMERICO (D3R)"},
    {228, "228-NUM. LOTE REMESSA NAO NUMERICO (D3R)"},
    {229, "229-NUM. SEQ. REG. LOTE NAO NUMERICO (D3R)"},
    {246, "246-COD.BCO COMPENSACAO NAO NUMERICO (D3P)"},
    {247, "247-COD.BCO COMPENSACAO INVALIDO (D3P)"},
    {248, "248-NUM.LOTE REMESSA NAO NUMERICO (D3P)"},
    {249, "249-NUM.SEQ.DO REG.LOTE NAO NUMERICO (D3P)"},
    {250, "250-NUM.AG.CEDENTE/DIGITO NAO NUMERICO (D3P)"},
    {251, "251-NUM.CTA.COBRANCA/DIGITO NAO NUMERICO (D3P)"},
    {252, "252-QTDE DE DIAS P. BAIXA NAO NUMERICO (D3P)"},
    {253, "253-QTDE DE DIAS P. BAIXA INVALIDO (D3P)"},
    {254, "254-CODIGO P. BAIXA/DEVOLUCAO NAO NUMERICO (D3P)"},
    {258, "258-VL.MORA IGUAL A ZEROS P. COD.MORA 1(D3P)"},
    {259, "259-VL.TAXA MORA IGUAL A ZEROS P.COD MORA 2(D3P)"},
    {260, "260-VL.MORA DIFERENTE DE ZEROS P.COD.MORA 3(D3P)"},
    {261, "261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"},
};

// Linear search; N comes from the array's own size, so each table is passed as it is declared. The
// pointer returned refers to the static table; nullptr means no row, and every caller turns that
// into its own fallback text.
template <std::size_t N> const TMotivo* BuscarMotivo(const TMotivo (&tabela)[N], int codigo) {
    for (const TMotivo& m : tabela)
        if (m.codigo == codigo) return &m;
    return nullptr;
}

// Wallet number of the CNAB 400 detail: 101, 201 and 102 go by 5, 6 and 4.
int CarteiraCNAB400(const QString& carteira) {
    // Text that is not a number reads as 0, which falls to the default and is returned as 0. For
    // example " 101 " is trimmed to 101 and gives 5, while "3" gives 3 unchanged.
    const int w = Texto::TextoParaInteiro(carteira.trimmed(), 0);
    switch (w) {
    case 101:
        return 5;
    case 201:
        return 6;
    case 102:
        return 4;
    default:
        return w;
    }
}

// Keeps only the last character; an empty text stays empty. Used to put the account's last digit
// into column 384 of every CNAB 400 detail.
QString Ultimo(const QString& texto) {
    return texto.right(1);
}

} // namespace

// Nosso número accepts up to 12 characters, the wallet 3 and the account 11; the account size is
// also used to pad the account read from a CNAB 400 return.
TVzBancoSantander::TVzBancoSantander(TVzBanco& banco)
    : TVzBancoClass(banco, 33, 7, QStringLiteral("Santander")) {
    FTamanhoMaximoNossoNum = 12;
    FTamanhoCarteira = 3;
    FTamanhoConta = 11;
    FTabelas = &Tabelas;
}

// The document form is the nosso número as typed, with no check digit; MontarCampoNossoNumero and
// the free field both add one.
QString TVzBancoSantander::MontarDocumentoNossoNumero(const TVzTitulo& titulo) const {
    return titulo.NossoNumero();
}

// Joins "9", the cedente code sized to 7, the nosso número with its check digit sized to 13, "0"
// and the modality sized to 3, which gives 1 + 7 + 13 + 1 + 3 = 25 characters. For example, nosso
// número 123 with digit 4 enters the field as "1234" brought to 13 characters.
QString TVzBancoSantander::MontarCampoLivre(const TVzTitulo& titulo) {
    const TVzCedente& cedente = Cedente();
    const QString nosso = titulo.NossoNumero() + CalcularDigitoVerificador(titulo);
    return QStringLiteral("9") +
           Zerado(cedente.CodigoCedente().trimmed(), 7, QStringLiteral("Código do cedente")) +
           Zerado(nosso, 13, QStringLiteral("Nosso número")) + QStringLiteral("0") +
           Zerado(cedente.Modalidade().trimmed(), 3, QStringLiteral("Modalidade"));
}

// Printed as the nosso número sized to 12 characters, one space, then the check digit; the digit
// is computed on every call, not stored.
QString TVzBancoSantander::MontarCampoNossoNumero(const TVzTitulo& titulo) {
    // The title's own wallet is left as it is: printing changes nothing in the title.
    return Zerado(titulo.NossoNumero(), 12, QStringLiteral("Nosso número")) + QLatin1Char(' ') +
           CalcularDigitoVerificador(titulo);
}

// Reverse of CarteiraCNAB400: the short numbers 4, 5 and 6 give the bank's codes 102, 101 and 201.
// Any other wallet, including non-numeric text that reads as 0, is returned as typed, untrimmed.
QString TVzBancoSantander::CodigoDaCarteira(const QString& carteira) {
    switch (Texto::TextoParaInteiro(carteira.trimmed(), 0)) {
    case 4:
        return QStringLiteral("102");
    case 5:
        return QStringLiteral("101");
    case 6:
        return QStringLiteral("201");
    default:
        return carteira;
    }
}

// The wallet goes through CarteiraCNAB400 first, so "101" and "5" both give tcSimplesRapComReg and
// "201" and "6" both give tcCaucionadaRapComReg; every unmatched wallet, 0 included, is simple.
TVzCaracTitulo TVzBancoSantander::CaracteristicaDaCarteira(const QString& carteira) {
    // CNAB 400's 4 is collection without registration, which CNAB 240 calls simple; its 7 is discounted.
    switch (CarteiraCNAB400(carteira)) {
    case 3:
        return TVzCaracTitulo::tcCaucionada;
    case 5:
        return TVzCaracTitulo::tcSimplesRapComReg;
    case 6:
        return TVzCaracTitulo::tcCaucionadaRapComReg;
    case 7:
        return TVzCaracTitulo::tcDescontada;
    default:
        return TVzCaracTitulo::tcSimples;
    }
}

QString TVzBancoSantander::MontarCampoCarteira(const TVzTitulo& titulo) const {
    // The boleto shows the bank's wallet code also for a wallet typed by its short number.
    return CodigoDaCarteira(titulo.Carteira());
}

// The title is not used: the field comes only from the cedente. For example agency 1234, digit 5
// and code 7654321 give "1234-5/7654321".
QString TVzBancoSantander::MontarCampoCodigoCedente(const TVzTitulo&) const {
    const TVzCedente& c = Cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito() + QLatin1Char('/') + c.CodigoCedente();
}

// Resets the running total first, so the trailer's total covers only titles of this file. The
// record sequence is fixed at 000001 because each transaction numbers its records from the
// remittance's size, which only works if this header is the first line.
void TVzBancoSantander::GerarRegistroHeader400(int, TRemessaCNAB& remessa) {
    FvTotalTitulos = Currency();
    const TVzCedente& cedente = Cedente();
    TRegistroCNAB r(400);
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .NumeroTexto(27, 46, cedente.CodigoTransmissao(), CampoTransmissao)
        .Texto(47, 76, cedente.Nome())
        .Texto(77, 79, QStringLiteral("033"))
        .Texto(80, 94, QStringLiteral("SANTANDER"))
        .Data(95, 100, Boleto().Hoje())
        .Zeros(101, 116)
        .Brancos(117, 391)
        .Texto(392, 394, QStringLiteral("000"))
        .Texto(395, 400, QStringLiteral("000001"));
    // Converted to capitals before it is appended, like every detail and message record of this
    // layout.
    remessa.append(MaiusculasRegistro(r.Linha()));
}

// Writes one type-1 detail and one type-2 record per message line. Sequence numbers continue from
// the lines already in the remittance: with a header and one earlier title with one message (3
// lines), this detail gets 4 and its messages 5 and 6.
void TVzBancoSantander::GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    const int carteira = CarteiraCNAB400(titulo.Carteira());
    // Only wallet 5 (typed as 5 or 101) carries the agency digits plus agency digit in five
    // characters; every other wallet sends 00000.
    const QString agenciaCobradora =
        carteira == 5 ? Zerado(Texto::SomenteNumeros(cedente.Agencia()) + cedente.AgenciaDigito().trimmed(),
                               5, CampoAgencia)
                      : QStringLiteral("00000");
    const QString digito = CalcularDigitoVerificador(titulo);

    // Starts from the species as typed; a match on the trimmed abbreviation swaps in its code, so
    // " DM" becomes 01. An unmatched species is sent as typed, right-aligned in two columns.
    QString especie = titulo.EspecieDoc();
    for (const TEspecie& e : Especies400)
        if (titulo.EspecieDoc().trimmed() == QLatin1String(e.especie)) especie = QLatin1String(e.codigo);

    // Protest asks for instruction 06 in the first free instruction; the title itself is not changed.
    QString instrucao1 = titulo.Instrucao1().trimmed(), instrucao2 = titulo.Instrucao2().trimmed();
    // Protest applies only when the protest date is after the due date. Due 10 March and protest
    // 15 March give 5 days and instruction 06: empty slots "" and "" become "06" and ""; "10" and
    // "" become "10" and "06"; "10" and "11" become "10" and "06", since the second slot is
    // overwritten.
    int diasProtesto = 0;
    if (Depois(titulo.DataProtesto(), titulo.Vencimento())) {
        diasProtesto = Datas::DiasEntre(titulo.Vencimento(), titulo.DataProtesto());
        if (instrucao1 != QLatin1String("06") && instrucao2 != QLatin1String("06")) {
            if (instrucao1.isEmpty())
                instrucao1 = QStringLiteral("06");
            else
                instrucao2 = QStringLiteral("06");
        }
    }
    // Payer registration type: 01 for an individual, 02 for a company, 99 for any other kind of
    // person.
    QString pagador = QStringLiteral("99");
    if (sacado.Pessoa == TVzPessoa::pFisica) pagador = QStringLiteral("01");
    if (sacado.Pessoa == TVzPessoa::pJuridica) pagador = QStringLiteral("02");
    // Abatement and discount dates earlier than 1 January 2000 are replaced by an empty QDate
    // before DataOuZeros writes their six columns.
    const QDate desde2000(2000, 1, 1);
    // Lines already in the remittance; the detail takes the next sequence and each message line
    // the ones after it.
    const int antes = int(remessa.size());

    // Column 78 is 4 when a fine percentage is set, otherwise 0; column 108 is the wallet after
    // CarteiraCNAB400, so 101 is written as 5; columns 109 and 110 hold the CNAB 400 code of the
    // original occurrence.
    TRegistroCNAB r(400);
    r.Texto(1, 1, QStringLiteral("1"))
        .Texto(2, 3,
               cedente.TipoInscricao() == TVzPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("01"))
        .Documento(4, 17, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"))
        .NumeroTexto(18, 37, cedente.CodigoTransmissao(), CampoTransmissao)
        .Texto(38, 62, titulo.SeuNumero())
        // A number of more than seven significant digits is refused, not sent as its last seven.
        .NumeroTexto(63, 69, titulo.NossoNumero(), QStringLiteral("Nosso número"))
        .Texto(70, 70, digito)
        .Texto(71, 76,
               DataOuZeros(titulo.DataAbatimento() >= desde2000 ? titulo.DataAbatimento() : QDate(), 6))
        .Brancos(77, 77)
        .Texto(78, 78, titulo.PercentualMulta() > Currency() ? QStringLiteral("4") : QStringLiteral("0"))
        .Valor(79, 82, titulo.PercentualMulta(), QStringLiteral("Multa"))
        .Texto(83, 84, QStringLiteral("00"))
        .Zeros(85, 97)
        .Brancos(98, 101)
        .Data(102, 107, titulo.DataMulta())
        .Numero(108, 108, carteira, QStringLiteral("Carteira"))
        .Texto(109, 110, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal().Tipo()))
        .Texto(111, 120, titulo.NumeroDocumento())
        .Data(121, 126, titulo.Vencimento())
        .Valor(127, 139, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Texto(140, 142, QStringLiteral("033"))
        .Texto(143, 147, agenciaCobradora)
        .TextoDireita(148, 149, especie)
        .Texto(150, 150, QStringLiteral("N"))
        .Data(151, 156, titulo.DataDocumento())
        .NumeroTexto(157, 158, instrucao1, QStringLiteral("Instrução 1"))
        .NumeroTexto(159, 160, instrucao2, QStringLiteral("Instrução 2"))
        .Valor(161, 173, titulo.ValorMoraJuros(), QStringLiteral("Juros de mora"))
        .Texto(174, 179, DataOuZeros(titulo.DataDesconto() >= desde2000 ? titulo.DataDesconto() : QDate(), 6))
        .Valor(180, 192, titulo.ValorDesconto(), QStringLiteral("Valor do desconto"))
        .Valor(193, 205, titulo.ValorIOF(), QStringLiteral("Valor do IOF"))
        .Valor(206, 218, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"))
        .Texto(219, 220, pagador)
        .Documento(221, 234, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
        .Texto(235, 274, sacado.NomeSacado)
        .Texto(275, 314, sacado.Logradouro + QLatin1Char(' ') + sacado.Numero)
        .Texto(315, 326, sacado.Bairro)
        .Texto(327, 334, Texto::SomenteNumeros(sacado.CEP))
        .Texto(335, 349, sacado.Cidade)
        .Texto(350, 351, sacado.UF)
        .Brancos(352, 381)
        .Texto(382, 383, QStringLiteral(" I"))
        .Texto(384, 384, Ultimo(cedente.Conta()))
        .TextoDireita(385, 385, cedente.ContaDigito())
        .Brancos(386, 391)
        .Numero(392, 393, diasProtesto, QStringLiteral("Dias para protesto"))
        .Brancos(394, 394)
        .Numero(395, 400, antes + 1, CampoSequencia);
    // Records are gathered in a local list, so if a later writer throws, the remittance and the
    // total are left as they were.
    QStringList registros{MaiusculasRegistro(r.Linha())};

    const QStringList& mensagem = titulo.Mensagem();
    // One type-2 record per message line, with the line in columns 50 to 99 (50 characters). Line
    // i gets sequence antes + i + 2, right after the detail's antes + 1.
    for (int i = 0; i < mensagem.size(); ++i) {
        TRegistroCNAB m(400);
        m.Texto(1, 1, QStringLiteral("2"))
            .Brancos(2, 17)
            .NumeroTexto(18, 37, cedente.CodigoTransmissao(), CampoTransmissao)
            .Brancos(38, 47)
            .Texto(48, 49, QStringLiteral("01"))
            .Texto(50, 99, mensagem.at(i))
            .Brancos(100, 382)
            .Texto(383, 383, QStringLiteral("I"))
            .Texto(384, 384, Ultimo(cedente.Conta()))
            .TextoDireita(385, 385, cedente.ContaDigito())
            .Brancos(386, 394)
            .Numero(395, 400, antes + i + 2, CampoSequencia);
        registros.append(MaiusculasRegistro(m.Linha()));
    }
    // Counted only once every record of the title was built.
    remessa += registros;
    // Running total that the CNAB 400 trailer writes; it holds only titles whose records were all
    // appended.
    FvTotalTitulos += titulo.ValorDocumento();
}

// The count comes from the last record's final six characters, which every record of this layout
// ends with. An empty remittance or a non-numeric ending throws. For example, a last line ending
// 000007 gives 8 in columns 2 to 7, and the trailer's own sequence is the remittance size plus
// one.
void TVzBancoSantander::GerarRegistroTrailler400(TRemessaCNAB& remessa) {
    const QString ultima = remessa.isEmpty() ? QString() : remessa.last().right(6);
    bool ok = false;
    const int sequencia = ultima.toInt(&ok);
    if (!ok)
        throw EVeloraErro(
            QStringLiteral("'%1' não é um número válido: a sequência do último registro da remessa.")
                .arg(ultima));
    TRegistroCNAB r(400);
    r.Texto(1, 1, QStringLiteral("9"))
        .Numero(2, 7, sequencia + 1, QStringLiteral("Quantidade de registros"))
        .Valor(8, 20, FvTotalTitulos, QStringLiteral("Valor total dos títulos"))
        .Zeros(21, 394)
        .Numero(395, 400, remessa.size() + 1, CampoSequencia);
    remessa.append(r);
}

// Resets the batch segment count and writes the file header and the batch header, both stamped
// with today's date and the remittance number.
void TVzBancoSantander::GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) {
    FSegmentosLote = 0;
    const TVzCedente& cedente = Cedente();
    const QDate hoje = Boleto().Hoje();
    const QString tipo =
        cedente.TipoInscricao() == TVzPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1");

    // The bank wants the header in capitals.
    TRegistroCNAB arquivo(240, true);
    arquivo.Texto(1, 8, QStringLiteral("03300000"))
        .Brancos(9, 16)
        .Texto(17, 17, tipo)
        .Documento(18, 32, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"))
        .NumeroTexto(33, 47, cedente.CodigoTransmissao(), CampoTransmissao)
        .Brancos(48, 72)
        .Texto(73, 102, cedente.Nome())
        .Texto(103, 132, QStringLiteral("BANCO SANTANDER"))
        .Brancos(133, 142)
        .Texto(143, 143, QStringLiteral("1"))
        .Data(144, 151, hoje)
        .Brancos(152, 157)
        .Numero(158, 163, numeroRemessa, QStringLiteral("Número da remessa"))
        .Texto(164, 166, QStringLiteral("040"))
        .Brancos(167, 240);

    TRegistroCNAB lote(240, true);
    lote.Texto(1, 11, QStringLiteral("03300011R01"))
        .Brancos(12, 13)
        .Texto(14, 16, QStringLiteral("030"))
        .Brancos(17, 17)
        .Texto(18, 18, tipo)
        .Documento(19, 33, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"))
        .Brancos(34, 53)
        .NumeroTexto(54, 68, cedente.CodigoTransmissao(), CampoTransmissao)
        .Brancos(69, 73)
        .Texto(74, 103, cedente.Nome())
        .Brancos(104, 183)
        .Numero(184, 191, numeroRemessa, QStringLiteral("Número da remessa"))
        .Data(192, 199, hoje)
        .Brancos(200, 240);
    // The file header is appended and the batch header passed to Continuar, the same pair of calls
    // the transactions and the trailer make for their first and following records.
    remessa.append(arquivo);
    remessa.Continuar(lote);
}

// A title whose movement is 01 gets segments P, Q, R and S; any other movement sends segment P
// alone. Segment numbers continue the batch count kept in FSegmentosLote.
void TVzBancoSantander::GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    const TVzSacadoAvalista& avalista = sacado.SacadoAvalista;
    const QString movimento = TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal().Tipo());
    // Only movement 01 carries the payer, fine and message segments.
    const bool registro = movimento == QLatin1String("01");

    // Agency digits plus agency digit in five characters. The account keeps its last 9 digits,
    // sized to 9, followed by the first digit of the account digit, or 0 when that has none;
    // account 13000123 with digit 4 gives 9 characters of account then 4.
    const QString a5 =
        Zerado(Texto::SomenteNumeros(cedente.Agencia()) + cedente.AgenciaDigito().trimmed(), 5, CampoAgencia);
    const QString digitoConta = Texto::SomenteNumeros(cedente.ContaDigito());
    const QString c10 = Zerado(Texto::SomenteNumeros(cedente.Conta()).right(9), 9, CampoConta) +
                        (digitoConta.isEmpty() ? QStringLiteral("0") : digitoConta.left(1));

    // Taken from the cedente's characteristic, not from the title's wallet.
    QString caracteristica;
    switch (cedente.CaracTitulo()) {
    case TVzCaracTitulo::tcSimples:
        caracteristica = QStringLiteral("1");
        break;
    case TVzCaracTitulo::tcVinculada:
    case TVzCaracTitulo::tcSimplesRapComReg:
        caracteristica = QStringLiteral("5");
        break;
    case TVzCaracTitulo::tcCaucionada:
        caracteristica = QStringLiteral("3");
        break;
    case TVzCaracTitulo::tcDescontada:
        caracteristica = QStringLiteral("4");
        break;
    case TVzCaracTitulo::tcCaucionadaRapComReg:
        caracteristica = QStringLiteral("6");
        break;
    default:
        // Vendor and direct collection have no code in this layout: no code is guessed for them.
        throw EVeloraErro(QStringLiteral("Característica do título não aceita pelo Santander."));
    }

    // The trimmed abbreviation is tried first ("DM" gives 02); failing that, a species typed as
    // one of the codes is kept ("12" stays 12); anything else, such as "XX", throws.
    QString especie;
    for (const TEspecie& e : Especies240)
        if (titulo.EspecieDoc().trimmed() == QLatin1String(e.especie)) especie = QLatin1String(e.codigo);
    for (const TEspecie& e : Especies240)
        if (especie.isEmpty() && titulo.EspecieDoc() == QLatin1String(e.codigo))
            especie = QLatin1String(e.codigo);
    if (especie.isEmpty())
        throw EVeloraErro(QStringLiteral("Espécie de documento informada incorretamente!"));

    // No interest gives code 3. With interest, an empty mora code becomes 1, otherwise the title's
    // code is used. Code 2 has its 15 columns formatted by FormatarMoraJuros; any other code
    // writes the interest value into a throwaway 15-column record and takes its text.
    const bool juros = titulo.ValorMoraJuros() > Currency();
    const QString codigoJuros = !juros                          ? QStringLiteral("3")
                                : titulo.CodigoMora().isEmpty() ? QStringLiteral("1")
                                                                : titulo.CodigoMora();
    const QString valorJuros = codigoJuros == QLatin1String("2") ? FormatarMoraJuros(15, titulo)
                                                                 : TRegistroCNAB(15)
                                                                       .Valor(1, 15, titulo.ValorMoraJuros(),
                                                                              QStringLiteral("Juros de mora"))
                                                                       .Linha();

    // The instructions are worked out here; the title keeps what was typed.
    QString instrucao1 = titulo.Instrucao1().trimmed(), instrucao2 = titulo.Instrucao2().trimmed();
    // Protest needs both a protest date and a positive day count. Instruction 1 is kept when it is
    // 0, 1, 2, 3 or 9, otherwise it becomes 2 for working days and 1 for other days. Without
    // protest, instruction 1 is forced to 0 and the days stay 0.
    int diasProtesto = 0;
    if (Definida(titulo.DataProtesto()) && titulo.DiasDeProtesto() > 0) {
        static const QStringList protestos = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                              QStringLiteral("3"), QStringLiteral("9")};
        if (!protestos.contains(instrucao1))
            instrucao1 = titulo.TipoDiasProtesto() == TVzTipoDiasIntrucao::diUteis ? QStringLiteral("2")
                                                                                   : QStringLiteral("1");
        diasProtesto = titulo.DiasDeProtesto();
    } else {
        instrucao1 = QStringLiteral("0");
    }
    // Instruction 2 is the write-off code: empty becomes 2, and anything outside 1, 2 and 3
    // throws, so "4" is refused.
    if (instrucao2.isEmpty()) instrucao2 = QStringLiteral("2");
    if (instrucao2 != QLatin1String("1") && instrucao2 != QLatin1String("2") &&
        instrucao2 != QLatin1String("3"))
        throw EVeloraErro(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    // Days from due date to write-off date, or 0 when there is no write-off date.
    const int diasBaixa =
        Definida(titulo.DataBaixa()) ? Datas::DiasEntre(titulo.Vencimento(), titulo.DataBaixa()) : 0;

    // Local copy of the batch count: FSegmentosLote is updated only at the end, so a title that
    // throws while its segments are built adds nothing to the count.
    int sequencia = FSegmentosLote;
    // Writes the first 17 columns every segment shares and pre-increments the sequence. With
    // FSegmentosLote at 4, an entry title numbers P, Q, R and S as 5, 6, 7 and 8 and leaves the
    // count at 8.
    const auto inicio = [&](TRegistroCNAB& r, const char* letra) {
        r.Texto(1, 8, QStringLiteral("03300013"))
            .Numero(9, 13, ++sequencia, QStringLiteral("Sequência do registro no lote"))
            .Texto(14, 14, QLatin1String(letra))
            .Brancos(15, 15)
            .Texto(16, 17, movimento);
    };

    // The 10-character account is written twice (columns 23 to 32 and 33 to 42); the nosso número
    // goes with its check digit into 13 columns; the discount date is written only when a discount
    // value is set.
    TRegistroCNAB p(240);
    inicio(p, "P");
    p.Texto(18, 22, a5)
        .Texto(23, 32, c10)
        .Texto(33, 42, c10)
        .Brancos(43, 44)
        .NumeroTexto(45, 57, titulo.NossoNumero() + CalcularDigitoVerificador(titulo),
                     QStringLiteral("Nosso número"))
        .Texto(58, 58, caracteristica)
        .Texto(59, 59,
               cedente.TipoCarteira() == TVzTipoCarteira::tctRegistrada ? QStringLiteral("1")
                                                                        : QStringLiteral("2"))
        .Texto(60, 60, cedente.TipoDocumento() == 2 ? QStringLiteral("2") : QStringLiteral("1"))
        .Brancos(61, 62)
        .Texto(63, 77, titulo.NumeroDocumento())
        .Data(78, 85, titulo.Vencimento())
        .Valor(86, 100, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Zeros(101, 105)
        .Brancos(106, 106)
        .Texto(107, 108, especie)
        .Texto(109, 109,
               titulo.Aceite() == TVzAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .Data(110, 117, titulo.DataDocumento())
        .Texto(118, 118, codigoJuros)
        .Data(119, 126, juros ? titulo.DataMoraJuros() : QDate())
        .Texto(127, 141, valorJuros)
        // The layout's codes 0 to 7 follow the order of the discount kinds.
        .Numero(142, 142, int(titulo.TipoDesconto()), QStringLiteral("Código do desconto"))
        .Data(143, 150, titulo.ValorDesconto() > Currency() ? titulo.DataDesconto() : QDate())
        .Valor(151, 165, titulo.ValorDesconto(), QStringLiteral("Valor do desconto"))
        .Valor(166, 180, titulo.ValorIOF(), QStringLiteral("Valor do IOF"))
        .Valor(181, 195, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"))
        .Texto(196, 220, titulo.SeuNumero())
        .Texto(221, 221, instrucao1)
        .Numero(222, 223, diasProtesto, QStringLiteral("Dias para protesto"))
        .Texto(224, 224, instrucao2)
        .Texto(225, 225, QStringLiteral("0"))
        .Numero(226, 227, diasBaixa, QStringLiteral("Dias para baixa"))
        .Texto(228, 229, QStringLiteral("00"))
        .Brancos(230, 240);

    // Any movement other than an entry sends segment P alone.
    if (!registro) {
        remessa.append(p);
    } else {
        // Registration type for payer and guarantor: 1 for an individual, 2 for a company, 9 for
        // anything else.
        const auto tipoPessoa = [](TVzPessoa pessoa) {
            return pessoa == TVzPessoa::pFisica     ? QStringLiteral("1")
                   : pessoa == TVzPessoa::pJuridica ? QStringLiteral("2")
                                                    : QStringLiteral("9");
        };
        // The payer's CEP, digits only, sized to 8 characters.
        const QString cep = Zerado(Texto::SomenteNumeros(sacado.CEP), 8, QStringLiteral("CEP do sacado"));
        TRegistroCNAB q(240);
        // Street, number and complement are joined with spaces into one 40-column address; the
        // guarantor type is 0 when the guarantor has no document.
        inicio(q, "Q");
        q.Texto(18, 18, tipoPessoa(sacado.Pessoa))
            .Documento(19, 33, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
            .Texto(34, 73, sacado.NomeSacado.trimmed())
            .Texto(74, 113, {sacado.Logradouro, u" ", sacado.Numero, u" ", sacado.Complemento})
            .Texto(114, 128, sacado.Bairro.trimmed())
            .Texto(129, 136, cep)
            .Texto(137, 151, sacado.Cidade.trimmed())
            .Texto(152, 153, sacado.UF)
            .Texto(154, 154, avalista.CNPJCPF.isEmpty() ? QStringLiteral("0") : tipoPessoa(avalista.Pessoa))
            .Documento(155, 169, avalista.CNPJCPF, QStringLiteral("CNPJ/CPF do avalista"))
            .Texto(170, 209, avalista.NomeAvalista)
            .Zeros(210, 221)
            .Brancos(222, 240);

        // Column 66 is 1 only for a fine with a fixed value; it is 2 in every other case,
        // including no fine. The first two message lines go to columns 100 to 179, and value()
        // gives an empty text when a line is missing.
        const bool multa = titulo.PercentualMulta() > Currency();
        const QStringList& mensagem = titulo.Mensagem();
        TRegistroCNAB r(240);
        inicio(r, "R");
        r.Texto(18, 18, QStringLiteral("0"))
            .Zeros(19, 41)
            .Brancos(42, 65)
            .Texto(66, 66, multa && titulo.MultaValorFixo() ? QStringLiteral("1") : QStringLiteral("2"))
            .Data(67, 74, multa ? titulo.DataMulta() : QDate())
            .Valor(75, 89, multa ? titulo.PercentualMulta() : Currency(), QStringLiteral("Multa"))
            .Brancos(90, 99)
            .Texto(100, 139, mensagem.value(0))
            .Texto(140, 179, mensagem.value(1))
            .Brancos(180, 240);

        // Segment S repeats the message list through LinhasDeMensagem in columns 19 to 218.
        TRegistroCNAB s(240);
        inicio(s, "S");
        s.Texto(18, 18, QStringLiteral("2"));
        LinhasDeMensagem(s, 19, 218, mensagem);
        s.Brancos(219, 240);
        // Segment P is appended first and the other three passed to Continuar, so they follow it
        // in order.
        remessa.append(p);
        remessa.Continuar(q);
        remessa.Continuar(r);
        remessa.Continuar(s);
    }
    // Saves the count only after all of this title's segments were written.
    FSegmentosLote = sequencia;
}

// The batch count adds its header and trailer to the segments, and the file count adds the file
// header and trailer as well: 8 segments give 10 and 12.
void TVzBancoSantander::GerarRegistroTrailler240(TRemessaCNAB& remessa) {
    // The count belongs to one batch: it starts again at 0 whatever happens here.
    const auto zerar = qScopeGuard([this] { FSegmentosLote = 0; });
    TRegistroCNAB lote(240);
    lote.Texto(1, 8, QStringLiteral("03300015"))
        .Brancos(9, 17)
        .Numero(18, 23, FSegmentosLote + 2, QStringLiteral("Quantidade de registros do lote"))
        .Brancos(24, 240);
    TRegistroCNAB arquivo(240);
    arquivo.Texto(1, 8, QStringLiteral("03399999"))
        .Brancos(9, 17)
        .Texto(18, 23, QStringLiteral("000001"))
        .Numero(24, 29, FSegmentosLote + 4, QStringLiteral("Quantidade de registros do arquivo"))
        .Brancos(30, 240);
    remessa.append(lote);
    remessa.Continuar(arquivo);
}

// The lookup is made with the boleto's remittance layout, so the same type can have a description
// under one layout and none under the other.
QString TVzBancoSantander::TipoOcorrenciaToDescricao(TVzTipoOcorrencia tipo) const {
    // A type the bank does not list has no description (its code would read as "02", a confirmed entry).
    if (!Ocorrencias.PorTipo(Boleto().LayoutRemessa(), tipo)) return {};
    return TVzBancoClass::TipoOcorrenciaToDescricao(tipo);
}

// Any layout other than CNAB 240 reads Motivos400 whatever the type; an unknown code gives the
// code in three digits plus " - Outros Motivos", so 23 gives "023 - Outros Motivos". Under CNAB
// 240, refusal types use Recusas240 and liquidation types use Liquidacoes240, both giving an empty
// text for an unknown code; every other type gives a two-digit code, so 7 gives "07 - Outros
// Motivos".
QString TVzBancoSantander::CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const {
    if (Boleto().LayoutRemessa() != TVzLayoutRemessa::c240) {
        const TMotivo* m = BuscarMotivo(Motivos400, motivo);
        return m ? QString::fromUtf8(m->texto)
                 : Texto::IntToStrZero(motivo, 3) + QStringLiteral(" - Outros Motivos");
    }
    switch (tipo) {
    case T::toRetornoComandoRecusado:
    case T::toRetornoRegistroRecusado: {
        const TMotivo* m = BuscarMotivo(Recusas240, motivo);
        return m ? QString::fromUtf8(m->texto) : QString();
    }
    case T::toRetornoLiquidado:
    case T::toRetornoLiquidadoEmCartorio:
    case T::toRetornoLiquidadoPorConta:
    case T::toRetornoLiquidadoSaldoRestante:
    case T::toRetornoLiquidadoSemRegistro: {
        const TMotivo* m = BuscarMotivo(Liquidacoes240, motivo);
        return m ? QString::fromUtf8(m->texto) : QString();
    }
    default:
        return Texto::IntToStrZero(motivo, 2) + QStringLiteral(" - Outros Motivos");
    }
}

// The current year is handed to each TLinhaRetorno the six-digit dates are read with. Bank 33 or
// 353 passes without a check; any other number, including -1 for an unreadable field, goes to
// ConferirBanco.
void TVzBancoSantander::LerCabecalhoRetorno400(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.at(0), 1, ano);
    const qint64 banco = header.Numero(77, 79, -1);
    if (banco != 33 && banco != 353) ConferirBanco(banco);

    const QString nome = header.Texto(47, 76).trimmed();
    boleto.SetDataCreditoLanc(header.Data6(95));
    boleto.SetDataArquivo(header.Data6(95));
    boleto.SetNumeroArquivo(int(header.Numero(392, 394)));

    // Agency, account and document come from the first detail line, read with value() so a file
    // holding only a header gives empty fields. The account is the digits of columns 22 to 29 plus
    // column 384, padded to FTamanhoConta; type 01 reads an 11-digit CPF from columns 7 to 17, any
    // other type a 14-digit CNPJ from 4 to 17.
    const TLinhaRetorno detalhe(linhas.value(1), 2, ano);
    const QString agencia = detalhe.Texto(18, 21).trimmed();
    const QString conta = Texto::ZerosEsquerda(
        Texto::SomenteNumeros(detalhe.Texto(22, 29).trimmed()) + detalhe.Texto(384), FTamanhoConta);
    const QString digitoConta = detalhe.Texto(385);
    const bool cpf = detalhe.Numero(2, 3) == 1;
    const QString cnpjcpf = cpf ? detalhe.Texto(7, 17) : detalhe.Texto(4, 17);

    ValidarDadosRetorno(agencia, conta, false, cnpjcpf);
    // The cedente is overwritten only when the boleto asks for it, and then its agency digit is
    // set to 0.
    if (boleto.LeCedenteRetorno()) {
        cedente.SetTipoInscricao(cpf ? TVzPessoa::pFisica : TVzPessoa::pJuridica);
        cedente.SetNome(nome);
        cedente.SetCNPJCPF(cnpjcpf);
        cedente.SetAgencia(agencia);
        cedente.SetAgenciaDigito(QStringLiteral("0"));
        cedente.SetConta(conta);
        cedente.SetContaDigito(digitoConta);
    }
}

// The occurrence is read before the reasons because their texts depend on its type. Reasons are
// read only when columns 135 and 136 hold a count above 0, from three 3-column slots with blank
// slots skipped. Mora and interest adds two fields, and any acceptance other than N reads as yes.
void TVzBancoSantander::LerTituloRetorno400(const TLinhaRetorno& l, TVzTitulo& t) {
    t.SetSeuNumero(l.Texto(38, 62));
    t.SetNossoNumero(l.NossoNumero(63, 69));
    t.SetCarteira(l.Texto(108));
    LerOcorrencia400(l, t);
    const TVzTipoOcorrencia tipo = t.OcorrenciaOriginal().Tipo();
    t.SetNumeroDocumento(l.Texto(117, 126));
    if (l.Numero(135, 136) > 0) {
        for (int inicio : {137, 140, 143}) {
            const QString motivo = l.Texto(inicio, inicio + 2);
            if (motivo == QLatin1String("   ")) continue;
            t.MotivoRejeicaoComando().append(motivo);
            t.DescricaoMotivoRejeicaoComando().append(
                CodMotivoRejeicaoToDescricao(tipo, int(l.Numero(inicio, inicio + 2))));
        }
    }
    t.SetVencimento(l.Data6(147, CampoVencimento));
    t.SetValorDocumento(l.Centavos(153, 165, NomeCampoValor(&TVzTitulo::SetValorDocumento)));
    const qint64 especie = l.Numero(174, 175);
    for (const TEspecieRetorno& e : EspeciesRetorno)
        if (e.codigo == especie) t.SetEspecieDoc(QLatin1String(e.especie));
    t.SetValorDespesaCobranca(l.Centavos(176, 188, NomeCampoValor(&TVzTitulo::SetValorDespesaCobranca)));
    t.SetValorOutrasDespesas(l.Centavos(189, 201, NomeCampoValor(&TVzTitulo::SetValorOutrasDespesas)));
    t.SetValorMoraJuros(l.Centavos(202, 214) + l.Centavos(267, 279));
    t.SetValorIOF(l.Centavos(215, 227, NomeCampoValor(&TVzTitulo::SetValorIOF)));
    t.SetValorAbatimento(l.Centavos(228, 240, NomeCampoValor(&TVzTitulo::SetValorAbatimento)));
    t.SetValorDesconto(l.Centavos(241, 253, NomeCampoValor(&TVzTitulo::SetValorDesconto)));
    t.SetValorRecebido(l.Centavos(254, 266, NomeCampoValor(&TVzTitulo::SetValorRecebido)));
    t.SetValorOutrosCreditos(l.Centavos(280, 292, NomeCampoValor(&TVzTitulo::SetValorOutrosCreditos)));
    t.SetAceite(l.Texto(294) == QLatin1String("N") ? TVzAceiteTitulo::atNao : TVzAceiteTitulo::atSim);
    t.SetDataCredito(l.Data6(296, CampoDataCredito));
    t.Sacado().NomeSacado = l.Texto(302, 337);
}

// Only bank 33 in columns 1 to 3 is accepted; anything else throws with the return file name and
// this bank's name.
void TVzBancoSantander::LerCabecalhoRetorno240(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.at(0), 1, ano);
    if (header.Numero(1, 3, -1) != 33)
        throw EVeloraErro(boleto.NomeArqRetorno() +
                          QStringLiteral("não é um arquivo de retorno do banco\r\n") + FNome);

    const QString codigo = header.Texto(53, 61);
    const QString nome = header.Texto(73, 102).trimmed();
    const QString agencia = header.Texto(33, 36);
    const QString digitoAgencia = header.Texto(37);
    // The account's digits are padded to 11; column 17 equal to 1 means an 11-digit CPF in columns
    // 22 to 32, anything else a 14-digit CNPJ in columns 19 to 32.
    const QString conta = Texto::ZerosEsquerda(Texto::SomenteNumeros(header.Texto(38, 46)), 11);
    const QString digitoConta = header.Texto(47);
    const bool cpf = header.Texto(17) == QLatin1String("1");
    const QString cnpjcpf = cpf ? header.Texto(22, 32) : header.Texto(19, 32);
    boleto.SetDataArquivo(header.Data(144, 146, 148, 4));
    boleto.SetNumeroArquivo(int(header.Quantidade(158, 163, QStringLiteral("número do arquivo"))));

    ValidarDadosRetorno(agencia, conta, false, cnpjcpf);
    // As in CNAB 400, the cedente is loaded only on request, but here the cedente code and the
    // agency digit come from the file.
    if (boleto.LeCedenteRetorno()) {
        cedente.SetTipoInscricao(cpf ? TVzPessoa::pFisica : TVzPessoa::pJuridica);
        cedente.SetNome(nome);
        cedente.SetCodigoCedente(codigo);
        cedente.SetCNPJCPF(cnpjcpf);
        cedente.SetAgencia(agencia);
        cedente.SetAgenciaDigito(digitoAgencia);
        cedente.SetConta(conta);
        cedente.SetContaDigito(digitoConta);
    }
}

// The nosso número is 13 characters wide, matching columns 41 to 53 of segment T.
TVzBancoClass::TDetalhesRetorno240 TVzBancoSantander::DetalhesRetorno240() const {
    TDetalhesRetorno240 forma;
    forma.SoRegistrosDetalhe = false;
    forma.TamanhoNossoNumero = 13;
    return forma;
}

// Segment T fills the title's identifiers and payer, then resolves its occurrence. Codes that
// carry reasons take their base type, with 03, 26, 30 and 17 overridden, and read up to five
// two-digit reasons from columns 209 to 218, skipping zero slots. Five codes use the base table
// alone, and the rest use the local list. A code in none of these leaves the occurrence unchanged.
void TVzBancoSantander::LerSegmentoTRetorno240(const TLinhaRetorno& l, TVzTitulo& t) {
    t.SetNossoNumero(l.NossoNumero(41, 53));
    t.SetNumeroDocumento(l.Texto(55, 69));
    t.SetSeuNumero(l.Texto(101, 125));
    t.SetCarteira(l.Texto(54));
    t.SetVencimento(l.Data(70, 72, 74, 4, CampoVencimento));
    t.SetValorDocumento(l.Centavos(78, 92, NomeCampoValor(&TVzTitulo::SetValorDocumento)));
    t.SetValorDespesaCobranca(l.Centavos(194, 208, NomeCampoValor(&TVzTitulo::SetValorDespesaCobranca)));
    TVzSacado& sacado = t.Sacado();
    const bool fisica = l.Texto(128) == QLatin1String("1");
    sacado.Pessoa = fisica ? TVzPessoa::pFisica : TVzPessoa::pJuridica;
    sacado.CNPJCPF = (fisica ? l.Texto(133, 143) : l.Texto(129, 143)).trimmed();
    sacado.NomeSacado = l.Texto(144, 183).trimmed();

    // The occurrence is padded to two digits, so 3 becomes "03"; a three-digit code stays three
    // characters and matches neither list.
    const QString c = QString::number(l.Ocorrencia(16, 17)).rightJustified(2, QLatin1Char('0'));
    static const QStringList comMotivos = {QStringLiteral("03"), QStringLiteral("06"), QStringLiteral("09"),
                                           QStringLiteral("17"), QStringLiteral("26"), QStringLiteral("30")};
    static const QStringList pelaTabela = {QStringLiteral("02"), QStringLiteral("11"), QStringLiteral("12"),
                                           QStringLiteral("13"), QStringLiteral("14")};
    // For example, code 03 with reasons 08, 09, 00, 00, 00 gives a refused entry with two reasons,
    // "Nosso numero invalido" and "Nosso numero duplicado".
    if (comMotivos.contains(c)) {
        TVzTipoOcorrencia tipo = CodOcorrenciaToTipo(c.toInt());
        if (c == QLatin1String("03")) tipo = T::toRetornoRegistroRecusado;
        if (c == QLatin1String("26")) tipo = T::toRetornoInstrucaoRejeitada;
        if (c == QLatin1String("30")) tipo = T::toRetornoAlteracaoDadosRejeitados;
        if (c == QLatin1String("17")) tipo = T::toRetornoLiquidadoAposBaixaOuNaoRegistro;
        t.OcorrenciaOriginal().SetTipo(tipo);
        for (int m = 0; m < 5; ++m) {
            const int motivo = int(l.Numero(209 + 2 * m, 210 + 2 * m));
            if (motivo <= 0) continue;
            AdicionarMotivoRetorno(t, l.Texto(209 + 2 * m, 210 + 2 * m),
                                   CodMotivoRejeicaoToDescricao(tipo, motivo));
        }
    } else if (pelaTabela.contains(c)) {
        t.OcorrenciaOriginal().SetTipo(CodOcorrenciaToTipo(c.toInt()));
    } else {
        static const CamposRegistro::TComandoRemessa outros[] = {
            {4, T::toRetornoTransferenciaCarteiraEntrada},
            {5, T::toRetornoTransferenciaCarteiraBaixa},
            {19, T::toRetornoRecebimentoInstrucaoProtestar},
            {20, T::toRetornoRecebimentoInstrucaoSustarProtesto},
            {23, T::toRetornoEntradaEmCartorio},
            {24, T::toRetornoRetiradoDeCartorio},
            {25, T::toRetornoBaixaPorProtesto},
            {27, T::toRetornoAlteracaoUsoCedente},
            {28, T::toRetornoDebitoTarifas},
            {29, T::toRetornoOcorrenciasDoSacado},
            {32, T::toRetornoIOFInvalido},
            {51, T::toRetornoTituloDDAReconhecidoPagador},
            {52, T::toRetornoTituloDDANaoReconhecidoPagador},
            {53, T::toRetornoTituloDDARecusadoCIP},
        };
        bool ok = false;
        const int n = c.toInt(&ok);
        for (const CamposRegistro::TComandoRemessa& o : outros)
            if (ok && o.codigo == n) t.OcorrenciaOriginal().SetTipo(o.tipo);
    }
}

// Segment U adds the amounts and dates of the occurrence to the title that segment T filled. A
// paid value above the document value raises the document value: document 100.00 paid 102.50 ends
// with both at 102.50.
void TVzBancoSantander::LerSegmentoURetorno240(const TLinhaRetorno& l, TVzTitulo& t) {
    const Currency pago = l.Centavos(78, 92);
    if (pago > t.ValorDocumento()) t.SetValorDocumento(pago);
    t.SetValorMoraJuros(l.Centavos(18, 32, NomeCampoValor(&TVzTitulo::SetValorMoraJuros)));
    t.SetValorDesconto(l.Centavos(33, 47, NomeCampoValor(&TVzTitulo::SetValorDesconto)));
    t.SetValorAbatimento(l.Centavos(48, 62, NomeCampoValor(&TVzTitulo::SetValorAbatimento)));
    t.SetValorIOF(l.Centavos(63, 77, NomeCampoValor(&TVzTitulo::SetValorIOF)));
    t.SetValorPago(pago);
    t.SetValorRecebido(l.Centavos(93, 107, NomeCampoValor(&TVzTitulo::SetValorRecebido)));
    t.SetValorOutrasDespesas(l.Centavos(108, 122, NomeCampoValor(&TVzTitulo::SetValorOutrasDespesas)));
    t.SetValorOutrosCreditos(l.Centavos(123, 137, NomeCampoValor(&TVzTitulo::SetValorOutrosCreditos)));
    t.SetDataOcorrencia(l.Data(138, 140, 142, 4, CampoDataOcorrencia));
    t.SetDataCredito(l.Data(146, 148, 150, 4, CampoDataCredito));
}
