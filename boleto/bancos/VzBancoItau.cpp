/*
 * Implements bank 341's side of the boleto engine on top of TVzBancoClass. The constructor sets
 * field widths and modulo-10 weights and points FTabelas at the file-local occurrence, command and
 * movement tables. MontarDocumentoNossoNumero and DigitoModulo10 produce the nosso número DAC,
 * which the barcode free field, the printed nosso número and every remittance layout then reuse.
 * Remittances come out as CNAB 400 (a type 1 detail with optional type 2 and 5 records, or a type
 * 61 record with an optional 62 message) or as CNAB 240 segments P, Q and an optional R.
 * GerarRegistroHeader240 zeroes the batch counters that each segment increments and
 * GerarRegistroTrailler240 reads back, so a CNAB 240 file must begin with its header. CNAB 400
 * returns are read header first, then each detail, with reasons, species and payment channels
 * looked up in the tables below.
 */
#include "VzBancoItau.h"

#include "CamposRegistro.h"
#include "TabelasRetorno.h"

#include "boleto/LinhaRetorno.h"
#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"

#include <array>
#include <initializer_list>

namespace {

using T = TVzTipoOcorrencia;

// Labels passed with a value to the record builders and to Ajustado, naming the field that value
// belongs to.
const QString CampoNossoNumero = QStringLiteral("Nosso número");
const QString CampoSequencia = QStringLiteral("Sequência do registro");
const QString CampoAgencia = QStringLiteral("Agência");
const QString CampoConta = QStringLiteral("Conta");

// Exact, case-sensitive match of valor against each listed code; an empty list gives false.
// Nothing is trimmed here, so callers that need trimming do it first, as CarteiraCobrancaDireta
// does.
bool Em(const QString& valor, std::initializer_list<const char*> lista) {
    for (const char* item : lista)
        if (valor == QLatin1String(item)) return true;
    return false;
}

// The significant digits of a code, refused when they do not fit the width; zero-filled to it.
QString Ajustado(const QString& valor, int largura, const QString& campo) {
    // Example: an instruction "5" with width 2 is zero-filled to "05", so comparisons such as the
    // "00" test in Instrucao1Efetiva always see two characters.
    return Texto::ZerosEsquerda(DigitosDoCampo(valor, largura, campo), largura);
}

// Joined with single spaces even when a part is empty, so an address with no complement ends in a
// space and one with no number has two spaces in a row.
QString Endereco(const QString& logradouro, const QString& numero, const QString& complemento) {
    return logradouro + QLatin1Char(' ') + numero + QLatin1Char(' ') + complemento;
}

// Wallets whose DAC leaves agency and account out.
bool CarteiraSemAgenciaConta(const QString& carteira) {
    // The wallet is compared untrimmed, so a wallet stored with surrounding spaces is not found
    // and MontarDocumentoNossoNumero falls back to the form that includes agency and account.
    return Em(carteira, {"104", "105", "112", "113", "116", "117", "119", "126", "131", "134", "135", "136",
                         "145", "147", "150", "166", "168", "212"});
}

// Trimmed before matching, unlike CarteiraSemAgenciaConta. A match makes GerarRegistroTransacao400
// write the type 61 record and message instead of the type 1, 2 and 5 records.
bool CarteiraCobrancaDireta(const QString& carteira) {
    return Em(carteira.trimmed(), {"102", "103", "107", "172", "173", "196"});
}

// Tested against FTipoOcorrenciaRemessa, the movement code GerarRegistroTransacao240 stores; any
// other code makes the title go out as segments P and Q only.
bool ComSegmentoR(const QString& movimento) {
    return Em(movimento, {"01", "49", "31"});
}

// Movement codes of a remittance command: CNAB 400, then CNAB 240.
constexpr TMovimentoRemessa Movimentos[] = {
    {T::toRemessaBaixar, "02", "02"},
    {T::toRemessaConcederAbatimento, "04", "04"},
    {T::toRemessaCancelarAbatimento, "05", "05"},
    {T::toRemessaAlterarVencimento, "06", "06"},
    {T::toRemessaAlterarUsoEmpresa, "07", "01"},
    {T::toRemessaAlterarSeuNumero, "08", "01"},
    {T::toRemessaProtestar, "09", "01"},
    {T::toRemessaCancelarInstrucaoProtesto, "01", "10"},
    {T::toRemessaNaoProtestar, "10", "01"},
    {T::toRemessaProtestoFinsFalimentares, "11", "01"},
    {T::toRemessaSustarProtesto, "18", "18"},
    {T::toRemessaOutrasAlteracoes, "31", "01"},
    {T::toRemessaBaixaporPagtoDiretoCedente, "34", "01"},
    {T::toRemessaCancelarInstrucao, "35", "01"},
    {T::toRemessaAlterarVencSustarProtesto, "37", "01"},
    {T::toRemessaCedenteDiscordaSacado, "38", "01"},
    {T::toRemessaCedenteSolicitaDispensaJuros, "47", "01"},
};

// Numbered remittance commands and their types, handed to the base class inside Tabelas alongside
// Movimentos.
constexpr CamposRegistro::TComandoRemessa CodigosRemessa[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarUsoEmpresa},
    {8, T::toRemessaAlterarSeuNumero},
    {9, T::toRemessaProtestar},
    {10, T::toRemessaCancelarInstrucaoProtesto},
    {11, T::toRemessaProtestoFinsFalimentares},
    {18, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {30, T::toRemessaExcluirSacadorAvalista},
    {31, T::toRemessaOutrasAlteracoes},
    {34, T::toRemessaBaixaporPagtoDiretoCedente},
    {35, T::toRemessaCancelarInstrucao},
    {37, T::toRemessaAlterarVencimentoSustarProtesto},
    {38, T::toRemessaCedenteDiscordaSacado},
    {47, T::toRemessaCedenteSolicitaDispensaJuros},
};

// Species codes: CNAB 240 compares ignoring case and untrimmed, CNAB 400 trimmed and exact.
struct TEspecie {
    // Sigla matched in CNAB 240; several are longer than their CNAB 400 sigla, such as CTR against
    // CT.
    const char* c240;
    // Sigla matched in CNAB 400; empty means the species has no 400 sigla, and EspecieDocToCodigo
    // then skips the row.
    const char* c400;
    // Two-digit species code written into the remittance record.
    const char* codigo;
};

// Scanned in order and the first match wins. Example: in CNAB 400 a title with species " CT " is
// trimmed to "CT" and gets "06". In CNAB 240 the same species must read "ctr" or "CTR" in any
// case, with no spaces, and any text not listed gets "99".
constexpr TEspecie Especies[] = {
    {"DM", "DM", "01"},  {"NP", "NP", "02"},  {"NS", "NS", "03"},  {"ME", "ME", "04"}, {"RC", "RC", "05"},
    {"CTR", "CT", "06"}, {"CSG", "CS", "07"}, {"DS", "DS", "08"},  {"LC", "LC", "09"}, {"ND", "ND", "13"},
    {"DD", "DD", "15"},  {"EC", "EC", "16"},  {"CPS", "PS", "17"}, {"BDP", "", "18"},
};

// Species of a return record by its code.
struct TEspecieRetorno {
    // Numeric species code as read from columns 174-175 of a CNAB 400 return detail.
    int codigo;
    // Sigla stored on the title, taken from the CNAB 400 column of Especies, except code 0, which
    // maps to "99".
    const char* especie;
};

// Code 18 is absent here, as are gaps such as 10, 11 and 12; CodEspecieToEspecieDoc turns every
// such code into "DV".
constexpr TEspecieRetorno EspeciesRetorno[] = {
    {0, "99"}, {1, "DM"}, {2, "NP"}, {3, "NS"},  {4, "ME"},  {5, "RC"},  {6, "CT"},
    {7, "CS"}, {8, "DS"}, {9, "LC"}, {13, "ND"}, {15, "DD"}, {16, "EC"}, {17, "PS"},
};

using L = TCamadaRetorno;

// Return occurrences by layout.
const TOcorrenciaRetorno LinhasOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, L::Ambos, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, L::Ambos, "03-Entrada Rejeitada"},
    {4, T::toRetornoAlteracaoDadosNovaEntrada, L::Ambos,
     "04-Alteração de Dados - Nova Entrada ou Alteração/Exclusão de Dados Acatada"},
    {5, T::toRetornoAlteracaoDadosBaixa, L::Ambos, "05-Alteração de Dados - Baixa"},
    {6, T::toRetornoLiquidado, L::Ambos, "06-Liquidação Normal"},
    {7, T::toRetornoLiquidadoParcialmente, L::C400, "07-Liquidação Parcial – Cobrança Inteligente"},
    {8, T::toRetornoLiquidadoEmCartorio, L::Ambos, "08-Liquidação em Cartório"},
    {9, T::toRetornoBaixaSimples, L::Ambos, "09-Baixa Simples"},
    {10, T::toRetornoBaixaPorTerSidoLiquidado, L::Ambos, "10-Baixa por ter sido Liquidado"},
    {11, T::toRetornoTituloEmSer, L::Ambos, "11-Em Ser"},
    {12, T::toRetornoAbatimentoConcedido, L::Ambos, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, L::Ambos, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, L::Ambos, "14-Vencimento Alterado"},
    {15, T::toRetornoBaixaRejeitada, L::Ambos, "15-Baixas Rejeitadas"},
    {16, T::toRetornoInstrucaoRejeitada, L::Ambos, "16-Instruções Rejeitadas"},
    {17, T::toRetornoAlteracaoDadosRejeitados, L::Ambos, "17-Alteração/Exclusão de Dados Rejeitados"},
    {18, T::toRetornoCobrancaContratual, L::Ambos,
     "18-Cobrança Contratual - Instruções/Alterações Rejeitadas/Pendentes"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, L::Ambos,
     "19-Confirma Recebimento de Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, L::Ambos,
     "20-Confirma Recebimento de Instrução de Sustação de Protesto/Tarifa"},
    {21, T::toRetornoRecebimentoInstrucaoNaoProtestar, L::Ambos,
     "21-Confirma Recebimento de Instrução de não Protestar"},
    {23, T::toRetornoEncaminhadoACartorio, L::Ambos, "23-Título Enviado A Cartório/Tarifa"},
    {24, T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, L::Ambos,
     "24-Instrução de Protesto Rejeitada / Sustada / Pendente"},
    {25, T::toRetornoAlegacaoDoSacado, L::Ambos, "25-Alegações do Pagador"},
    {26, T::toRetornoTarifaAvisoCobranca, L::Ambos, "26-Tarifa de Aviso de Cobrança"},
    {27, T::toRetornoTarifaExtratoPosicao, L::Ambos, "27-Tarifa de Extrato Posição"},
    {28, T::toRetornoTarifaDeRelacaoDasLiquidacoes, L::Ambos, "28-Tarifa de Relação das Liquidações"},
    {29, T::toRetornoTarifaDeManutencaoDeTitulosVencidos, L::Ambos,
     "29-Tarifa de Manutenção de Títulos Vencidos"},
    {30, T::toRetornoDebitoTarifas, L::Ambos, "30-Débito Mensal de Tarifas"},
    {32, T::toRetornoBaixaPorProtesto, L::Ambos, "32-Baixa por ter sido Protestado"},
    {33, T::toRetornoCustasProtesto, L::Ambos, "33-Custas de Protesto"},
    {34, T::toRetornoCustasSustacao, L::Ambos, "34-Custas de Sustação"},
    {35, T::toRetornoCustasCartorioDistribuidor, L::Ambos, "35-Custas de Cartório Distribuidor"},
    {36, T::toRetornoCustasEdital, L::Ambos, "36-Custas de Edital"},
    {37, T::toRetornoTarifaEmissaoBoletoEnvioDuplicata, L::Ambos,
     "37-Tarifa de Emissão de Boleto/Tarifa de Envio de Duplicata"},
    {38, T::toRetornoTarifaInstrucao, L::Ambos, "38-Tarifa de Instrução"},
    {39, T::toRetornoTarifaOcorrencias, L::Ambos, "39-Tarifa de Ocorrências"},
    {40, T::toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata, L::Ambos,
     "40-Tarifa Mensal de Emissão de Boleto/Tarifa Mensal de Envio De Duplicata"},
    {41, T::toRetornoDebitoMensalTarifasExtradoPosicao, L::Ambos,
     "41-Débito Mensal de Tarifas - Extrato de Posição"},
    {42, T::toRetornoDebitoMensalTarifasOutrasInstrucoes, L::Ambos,
     "42-Débito Mensal de Tarifas - Outras Instruções"},
    {43, T::toRetornoDebitoMensalTarifasManutencaoTitulosVencidos, L::Ambos,
     "43-Débito Mensal de Tarifas - Manutenção de Títulos Vencidos"},
    {44, T::toRetornoDebitoMensalTarifasOutrasOcorrencias, L::Ambos,
     "44-Débito Mensal de Tarifas - Outras Ocorrências"},
    {45, T::toRetornoDebitoMensalTarifasProtestos, L::Ambos, "45-Débito Mensal de Tarifas - Protesto"},
    {46, T::toRetornoDebitoMensalTarifasSustacaoProtestos, L::Ambos,
     "46-Débito Mensal de Tarifas - Sustação de Protesto"},
    {47, T::toRetornoBaixaTransferenciaParaDesconto, L::Ambos, "47-Baixa com Transferência para Desconto"},
    {48, T::toRetornoCustasSustacaoJudicial, L::Ambos, "48-Custas de Sustação Judicial"},
    {51, T::toRetornoTarifaMensalRefEntradasBancosCorrespCarteira, L::Ambos,
     "51-Tarifa Mensal Referente a Entradas Bancos Correspondentes na Carteira"},
    {52, T::toRetornoTarifaMensalBaixasCarteira, L::Ambos, "52-Tarifa Mensal Baixas na Carteira"},
    {53, T::toRetornoTarifaMensalBaixasBancosCorrespCarteira, L::Ambos,
     "53-Tarifa Mensal Baixas em Bancos Correspondentes na Carteira"},
    {54, T::toRetornoTarifaMensalLiquidacoesCarteira, L::Ambos,
     "54-Tarifa Mensal de Liquidações na Carteira"},
    {55, T::toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira, L::Ambos,
     "55-Tarifa Mensal de Liquidações em Bancos Correspondentes na Carteira"},
    {56, T::toRetornoCustasIrregularidade, L::Ambos, "56-Custas de Irregularidade"},
    {57, T::toRetornoInstrucaoCancelada, L::Ambos, "57-Instrução Cancelada"},
    {59, T::toRetornoBaixaCreditoCCAtravesSispag, L::C400, "59-Baixa Por Crédito em C/C Através do Sispag"},
    {60, T::toRetornoEntradaRejeitadaCarne, L::Ambos, "60-Entrada Rejeitada Carnê"},
    {61, T::toRetornoTarifaEmissaoAvisoMovimentacaoTitulos, L::Ambos,
     "61-Tarifa Emissão Aviso de Movimentação de Títulos"},
    {62, T::toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos, L::Ambos,
     "62-Débito Mensal de Tarifa - Aviso de Movimentação de Títulos"},
    {63, T::toRetornoTituloSustadoJudicialmente, L::Ambos, "63-Título Sustado Judicialmente"},
    {64, T::toRetornoEntradaConfirmadaRateioCredito, L::C400, "64-Entrada Confirmada com Rateio de Crédito"},
    {65, T::toRetornoChequePendenteCompensacao, L::C400, "65-Pagamento com Cheque – Aguardando Compensação"},
    {69, T::toRetornoChequeDevolvido, L::C400, "69-Cheque Devolvido"},
    {71, T::toRetornoEntradaRegistradaAguardandoAvaliacao, L::C400,
     "71-Entrada Registrada Aguardando Avaliação"},
    {72, T::toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp, L::C400,
     "72-Baixa Por Crédito em C/C Através do Sispag Sem Título Correspondente"},
    {73, T::toRetornoConfirmacaoEntradaCobrancaSimples, L::C400,
     "73-Confirmação de Entrada na Cobrança Simples – Entrada não Aceita na Cobrança Contratual"},
    {74, T::toRetornoInstrucaoNegativacaoExpressaRejeitada, L::Ambos,
     "74-Instrução de Negativação Expressa Rejeitada"},
    {75, T::toRetornoConfRecebimentoInstEntradaNegativacaoExpressa, L::Ambos,
     "75-Confirmação de Recebimento de Instrução de Entrada em Negativação Expressa"},
    {76, T::toRetornoChequeCompensado, L::C400, "76-Cheque Compensado"},
    {77, T::toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa, L::Ambos,
     "77-Confirmação de Recebimento de Instrução de Exclusão de Entrada em Negativação Expressa"},
    {78, T::toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa, L::Ambos,
     "78-Confirmação de Recebimento de Instrução de Cancelamento de Negativação Expressa"},
    {79, T::toRetornoNegativacaoExpressaInformacional, L::Ambos, "79-Negativação Expressa Informacional"},
    {80, T::toRetornoConfEntradaNegativacaoExpressaTarifa, L::Ambos,
     "80-Confirmação de Entrada em Negativação Expressa – Tarifa"},
    {82, T::toRetornoConfCancelamentoNegativacaoExpressaTarifa, L::Ambos,
     "82-Confirmação do Cancelamento de Negativação Expressa – Tarifa"},
    {83, T::toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa, L::Ambos,
     "83-Confirmação de Exclusão de Entrada em Negativação Expressa Por Liquidação – Tarifa"},
    {85, T::toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica, L::Ambos,
     "85-Tarifa Por Boleto (Até 03 Envios) Cobrança Ativa Eletrônica"},
    {86, T::toRetornoTarifaEmailCobrancaAtivaEletronica, L::Ambos,
     "86-Tarifa Email Cobrança Ativa Eletrônica"},
    {87, T::toRetornoTarifaSMSCobrancaAtivaEletronica, L::Ambos, "87-Tarifa SMS Cobrança Ativa Eletrônica"},
    {88, T::toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica, L::Ambos,
     "88-Tarifa Mensal Por Boleto (Até 03 Envios) Cobrança Ativa Eletrônica"},
    {89, T::toRetornoTarifaMensalEmailCobrancaAtivaEletronica, L::Ambos,
     "89-Tarifa Mensal Email Cobrança Ativa Eletrônica"},
    {90, T::toRetornoTarifaMensalSMSCobrancaAtivaEletronica, L::Ambos,
     "90-Tarifa Mensal SMS Cobrança Ativa Eletrônica"},
    {91, T::toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa, L::Ambos,
     "91-Tarifa Mensal de Exclusão de Entrada de Negativação Expressa"},
    {92, T::toRetornoTarifaMensalCancelamentoNegativacaoExpressa, L::Ambos,
     "92-Tarifa Mensal de Cancelamento de Negativação Expressa"},
    {93, T::toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao, L::Ambos,
     "93-Tarifa Mensal de Exclusão de Negativação Expressa Por Liquidação"},
    {94, T::toRetornoConfirmaRecebimentoInstrucaoNaoNegativar, L::C240,
     "94-Confirma Recebimento de Instrução de não Negativar"},
};
// Built once from the rows above. Lookups by code go through the base class, and the third column
// of each row limits it to the CNAB 400 return, the CNAB 240 return or both.
const TTabelaOcorrencias Ocorrencias(LinhasOcorrencias);

// The occurrences, numbered commands and movement codes as one set. The constructor stores its
// address in FTabelas, so every instance shares this namespace-level object.
const TTabelasCodigos Tabelas{&Ocorrencias, CodigosRemessa, Movimentos};

// Reasons of an occurrence: groups of occurrence types, each with its code texts.
enum class G {
    // A group may serve several occurrence types: Grupos sends both a refused registration and a
    // refused carnê entry to EntradaRejeitada.
    Alegacao,
    AlteracaoRejeitada,
    BaixaRejeitada,
    ChequeDevolvido,
    CobrancaContratual,
    EntradaRejeitada,
    InstrucaoCancelada,
    NegativacaoRejeitada,
    Protesto,
    InstrucaoRejeitada,
    NegativacaoInformacional,
    Confirmada
};

// Links an occurrence type to the group whose codes explain it. A type with no row in Grupos
// always gets the generic "Outros Motivos" text from CodMotivoRejeicaoToDescricao.
struct TGrupoDeMotivos {
    T tipo;
    G grupo;
};

// Each type appears once. The same code means different things in different groups (1 under
// BaixaRejeitada is not 1 under InstrucaoRejeitada), so the group picked here decides the text.
constexpr TGrupoDeMotivos Grupos[] = {
    {T::toRetornoAlegacaoDoSacado, G::Alegacao},
    {T::toRetornoAlteracaoDadosRejeitados, G::AlteracaoRejeitada},
    {T::toRetornoBaixaRejeitada, G::BaixaRejeitada},
    {T::toRetornoChequeDevolvido, G::ChequeDevolvido},
    {T::toRetornoCobrancaContratual, G::CobrancaContratual},
    {T::toRetornoEntradaRejeitadaCarne, G::EntradaRejeitada},
    {T::toRetornoRegistroRecusado, G::EntradaRejeitada},
    {T::toRetornoInstrucaoCancelada, G::InstrucaoCancelada},
    {T::toRetornoInstrucaoNegativacaoExpressaRejeitada, G::NegativacaoRejeitada},
    {T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, G::Protesto},
    {T::toRetornoInstrucaoRejeitada, G::InstrucaoRejeitada},
    {T::toRetornoNegativacaoExpressaInformacional, G::NegativacaoInformacional},
    {T::toRetornoRegistroConfirmado, G::Confirmada},
};

// One reason text; the code is unique only within its group.
struct TMotivo {
    G grupo;
    int codigo;
    const char* texto;
};

// Alegacao, InstrucaoCancelada and Protesto use four-digit codes, which LerTituloRetorno400 reads
// from one four-character field. The groups with two-digit codes are read as up to four
// two-character codes. The texts are UTF-8 literals and are converted with QString::fromUtf8 on
// lookup.
const TMotivo Motivos[] = {
    {G::Alegacao, 1313, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"},
    {G::Alegacao, 1321, "SOLICITA A DISPENSA DOS JUROS DE MORA"},
    {G::Alegacao, 1339, "NÃO RECEBEU A MERCADORIA"},
    {G::Alegacao, 1347, "A MERCADORIA CHEGOU ATRASADA"},
    {G::Alegacao, 1354, "A MERCADORIA CHEGOU AVARIADA"},
    {G::Alegacao, 1362, "A MERCADORIA CHEGOU INCOMPLETA"},
    {G::Alegacao, 1370, "A MERCADORIA NÃO CONFERE COM O PEDIDO"},
    {G::Alegacao, 1388, "A MERCADORIA ESTÁ À DISPOSIÇÃO"},
    {G::Alegacao, 1396, "DEVOLVEU A MERCADORIA"},
    {G::Alegacao, 1404, "NÃO RECEBEU A FATURA"},
    {G::Alegacao, 1412, "A FATURA ESTÁ EM DESACORDO COM A NOTA FISCAL"},
    {G::Alegacao, 1420, "O PEDIDO DE COMPRA FOI CANCELADO"},
    {G::Alegacao, 1438, "A DUPLICATA FOI CANCELADA"},
    {G::Alegacao, 1446, "QUE NADA DEVE OU COMPROU"},
    {G::Alegacao, 1453, "QUE MANTÉM ENTENDIMENTOS COM O BENEFICIÁRIO"},
    {G::Alegacao, 1461, "QUE PAGARÁ O TÍTULO EM"},
    {G::Alegacao, 1479, "QUE PAGOU O TÍTULO DIRETAMENTE AO BENEFICIÁRIO EM"},
    {G::Alegacao, 1487, "QUE PAGARÁ O TÍTULO DIRETAMENTE AO BENEFICIÁRIO"},
    {G::Alegacao, 1495, "QUE O VENCIMENTO CORRETO É"},
    {G::Alegacao, 1503, "QUE TEM DESCONTO OU ABATIMENTO DE"},
    {G::Alegacao, 1719, "PAGADOR NÃO FOI LOCALIZADO; CONFIRMAR ENDEREÇO"},
    {G::Alegacao, 1727, "PAGADOR ESTÁ EM REGIME DE CONCORDATA"},
    {G::Alegacao, 1735, "PAGADOR ESTÁ EM REGIME DE FALÊNCIA"},
    {G::Alegacao, 1750, "PAGADOR SE RECUSA A PAGAR JUROS BANCÁRIOS"},
    {G::Alegacao, 1768, "PAGADOR SE RECUSA A PAGAR COMISSÃO DE PERMANÊNCIA"},
    {G::Alegacao, 1776, "NÃO FOI POSSÍVEL A ENTREGA DO BOLETO AO PAGADOR"},
    {G::Alegacao, 1784, "BOLETO NÃO ENTREGUE, MUDOU-SE/DESCONHECIDO"},
    {G::Alegacao, 1792, "BOLETO NÃO ENTREGUE, CEP ERRADO/INCOMPLETO"},
    {G::Alegacao, 1800, "BOLETO NÃO ENTREGUE, NÚMERO NÃO EXISTE/ENDEREÇO INCOMPLETO"},
    {G::Alegacao, 1818,
     "BOLETO NÃO RETIRADO PELO PAGADOR. REENVIADO PELO CORREIO PARA CARTEIRAS COM EMISSÃO PELO BANCO"},
    {G::Alegacao, 1826, "ENDEREÇO DE E-MAIL INVÁLIDO/COBRANÇA MENSAGEM. BOLETO ENVIADO PELO CORREIO"},
    {G::Alegacao, 1834, "BOLETO DDA, DIVIDA RECONHECIDA PELO PAGADOR"},
    {G::Alegacao, 1842, "BOLETO DDA, DIVIDA NÃO RECONHECIDA PELO PAGADOR"},

    {G::AlteracaoRejeitada, 2, "AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {G::AlteracaoRejeitada, 4, "SIGLA DO ESTADO INVÁLIDA"},
    {G::AlteracaoRejeitada, 5, "DATA DE VENCIMENTO INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {G::AlteracaoRejeitada, 6, "VALOR DO TÍTULO COM OUTRA ALTERAÇÃO SIMULTÂNEA"},
    {G::AlteracaoRejeitada, 8, "NOME DO PAGADOR COM O MESMO CONTEÚDO"},
    {G::AlteracaoRejeitada, 9, "AGÊNCIA/CONTA INCORRETA"},
    {G::AlteracaoRejeitada, 11, "CEP INVÁLIDO"},
    {G::AlteracaoRejeitada, 12, "NÚMERO INSCRIÇÃO INVÁLIDO DO SACADOR AVALISTA"},
    {G::AlteracaoRejeitada, 13, "SEU NÚMERO COM O MESMO CONTEÚDO"},
    {G::AlteracaoRejeitada, 16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADA"},
    {G::AlteracaoRejeitada, 20, "ESPÉCIE INVÁLIDA"},
    {G::AlteracaoRejeitada, 21, "AGÊNCIA COBRADORA NÃO CONSTA NO CADASTRO DE DEPOSITÁRIA OU EM ENCERRAMENTO"},
    {G::AlteracaoRejeitada, 23, "DATA DE EMISSÃO DO TÍTULO INVÁLIDA OU COM MESMO CONTEÚDO"},
    {G::AlteracaoRejeitada, 41, "CAMPO ACEITE INVÁLIDO OU COM MESMO CONTEÚDO"},
    {G::AlteracaoRejeitada, 42, "ALTERAÇÃO INVÁLIDA PARA TÍTULO VENCIDO"},
    {G::AlteracaoRejeitada, 43, "ALTERAÇÃO BLOQUEADA – VENCIMENTO JÁ ALTERADO"},
    {G::AlteracaoRejeitada, 53, "INSTRUÇÃO COM O MESMO CONTEÚDO"},
    {G::AlteracaoRejeitada, 54, "DATA VENCIMENTO PARA BANCOS CORRESPONDENTES INFERIOR AO ACEITO PELO BANCO"},
    {G::AlteracaoRejeitada, 55,
     "ALTERAÇÕES IGUAIS PARA O MESMO CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {G::AlteracaoRejeitada, 56, "CNPJ/CPF INVÁLIDO NÃO NUMÉRICO OU ZERADO"},
    {G::AlteracaoRejeitada, 57, "PRAZO DE VENCIMENTO INFERIOR A 15 DIAS"},
    {G::AlteracaoRejeitada, 60,
     "VALOR DE IOF – ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE N.S. – MOEDA VARIÁVEL"},
    {G::AlteracaoRejeitada, 61,
     "TÍTULO JÁ BAIXADO OU LIQUIDADO OU NÃO EXISTE TÍTULO CORRESPONDENTE NO SISTEMA"},
    {G::AlteracaoRejeitada, 66,
     "ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE NOTAS DE SEGUROS – MOEDA VARIÁVEL"},
    {G::AlteracaoRejeitada, 67, "NOME INVÁLIDO DO SACADOR AVALISTA"},
    {G::AlteracaoRejeitada, 72, "ENDEREÇO INVÁLIDO – SACADOR AVALISTA"},
    {G::AlteracaoRejeitada, 73, "BAIRRO INVÁLIDO – SACADOR AVALISTA"},
    {G::AlteracaoRejeitada, 74, "CIDADE INVÁLIDA – SACADOR AVALISTA"},
    {G::AlteracaoRejeitada, 75, "SIGLA ESTADO INVÁLIDO – SACADOR AVALISTA"},
    {G::AlteracaoRejeitada, 76, "CEP INVÁLIDO – SACADOR AVALISTA"},
    {G::AlteracaoRejeitada, 81, "ALTERAÇÃO BLOQUEADA - TÍTULO COM PROTESTO"},
    {G::AlteracaoRejeitada, 87, "ALTERAÇÃO BLOQUEADA – TÍTULO COM RATEIO DE CRÉDITO"},

    {G::BaixaRejeitada, 1, "CARTEIRA/Nº NÚMERO NÃO NUMÉRICO"},
    {G::BaixaRejeitada, 4, "NOSSO NÚMERO EM DUPLICIDADE NUM MESMO MOVIMENTO"},
    {G::BaixaRejeitada, 5, "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO"},
    {G::BaixaRejeitada, 6, "SOLICITAÇÃO DE BAIXA PARA TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {G::BaixaRejeitada, 7, "COBRANÇA PRAZO CURTO – SOLICITAÇÃO DE BAIXA P/ TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {G::BaixaRejeitada, 8, "SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING"},
    {G::BaixaRejeitada, 10, "VALOR DO TÍTULO FAZ PARTE DE GARANTIA DE EMPRÉSTIMO"},
    {G::BaixaRejeitada, 11, "PAGO ATRAVÉS DO SISPAG POR CRÉDITO EM C/C E NÃO BAIXADO"},

    {G::ChequeDevolvido, 11, "CHEQUE SEM FUNDOS - PRIMEIRA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {G::ChequeDevolvido, 12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO "},
    {G::ChequeDevolvido, 13, "CONTA ENCERRADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {G::ChequeDevolvido, 14, "PRÁTICA ESPÚRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {G::ChequeDevolvido, 20,
     "FOLHA DE CHEQUE CANCELADA POR SOLICITAÇÃO DO CORRENTISTA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {G::ChequeDevolvido, 21, "CONTRA-ORDEM OU OPOSIÇÃO AO PAGAMENTO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {G::ChequeDevolvido, 22, "DIVERGÊNCIA OU INSUFICIÊNCIA DE ASSINATURA - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {G::ChequeDevolvido, 23,
     "CHEQUES EMITIDOS POR ENTIDADES E ÓRGÃOS DA ADMINISTRAÇÃO PÚBLICA - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {G::ChequeDevolvido, 24,
     "BLOQUEIO JUDICIAL OU DETERMINAÇÃO DO BANCO CENTRAL - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {G::ChequeDevolvido, 25, "CANCELAMENTO DE TALONÁRIO PELO BANCO SACADO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {G::ChequeDevolvido, 28,
     "CONTRA-ORDEM OU OPOSIÇÃO AO PAGAMENTO OCASIONADA POR FURTO OU ROUBO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {G::ChequeDevolvido, 29,
     "CHEQUE BLOQUEADO POR FALTA DE CONFIRMAÇÃO DO RECEBIMENTO DO TALONÁRIO - PASSÍVEL DE REAPRESENTAÇÃO: "
     "NÃO"},
    {G::ChequeDevolvido, 30, "FURTO OU ROUBO DE MALOTES - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {G::ChequeDevolvido, 31, "ERRO FORMAL - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {G::ChequeDevolvido, 32,
     "AUSÊNCIA OU IRREGULARIDADE NA APLICAÇÃO DO CARIMBO DE COMPENSAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {G::ChequeDevolvido, 33, "DIVERGÊNCIA DE ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {G::ChequeDevolvido, 34,
     "CHEQUE APRESENTADO POR ESTABELECIMENTO BANCÁRIO QUE NÃO O INDICADO NO CRUZAMENTO - PASSÍVEL DE "
     "REAPRESENTAÇÃO: SIM"},
    {G::ChequeDevolvido, 35,
     "CHEQUE FRAUDADO, EMITIDO SEM PRÉVIO CONTROLE OU RESPONSABILIDADE - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {G::ChequeDevolvido, 36, "CHEQUE EMITIDO COM MAIS DE UM ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {G::ChequeDevolvido, 40, "MOEDA INVÁLIDA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {G::ChequeDevolvido, 41, "CHEQUE APRESENTADO A BANCO QUE NÃO O SACADO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {G::ChequeDevolvido, 42,
     "CHEQUE NÃO COMPENSÁVEL NA SESSÃO OU SISTEMA DE COMPENSAÇÃO EM QUE FOI APRESENTADO - PASSÍVEL DE "
     "REAPRESENTAÇÃO: SIM"},
    {G::ChequeDevolvido, 43,
     "CHEQUE DEVOLVIDO ANTERIORMENTE PELOS MOTIVOS 21, 22, 23, 24, 31 OU 34 - PASSÍVEL DE REAPRESENTAÇÃO: "
     "NÃO"},
    {G::ChequeDevolvido, 44, "CHEQUE PRESCRITO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {G::ChequeDevolvido, 45,
     "CHEQUE EMITIDO POR ENTIDADE OBRIGADA A REALIZAR MOVIMENTAÇÃO POR ORDEM BANCÁRIA - PASSÍVEL DE "
     "REAPRESENTAÇÃO: NÃO"},
    {G::ChequeDevolvido, 48,
     "CHEQUE DE VALOR SUPERIOR AO ESTABELECIDO, EMITIDO SEM A IDENTIFICAÇÃO DO BENEFICIÁRIO - PASSÍVEL DE "
     "REAPRESENTAÇÃO: SIM"},
    {G::ChequeDevolvido, 49,
     "REMESSA NULA, CARACTERIZADA PELA REAPRESENTAÇÃO DE CHEQUE DEVOLVIDO PELOS MOTIVOS 12, 13, 14, 20, 25, "
     "28, 30, 35, 43, 44 E 45 - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},

    {G::CobrancaContratual, 16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS"},
    {G::CobrancaContratual, 40, "NÃO APROVADA DEVIDO AO IMPACTO NA ELEGIBILIDADE DE GARANTIAS"},
    {G::CobrancaContratual, 41, "AUTOMATICAMENTE REJEITADA"},
    {G::CobrancaContratual, 42, "CONFIRMA RECEBIMENTO DE INSTRUÇÃO – PENDENTE DE ANÁLISE"},

    {G::InstrucaoCancelada, 1156, "NÃO PROTESTAR"},
    {G::InstrucaoCancelada, 2261, "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"},

    {G::NegativacaoRejeitada, 6007, "INCLUSÃO BLOQUEADA FACE A DETERMINAÇÃO JUDICIAL"},
    {G::NegativacaoRejeitada, 6015, "INCONSISTÊNCIAS NAS INFORMAÇÕES DE ENDEREÇO"},
    {G::NegativacaoRejeitada, 6023, "CADASTRO DO BENEFICIÁRIO NÃO CONTÉM OS DADOS EXIGIDOS PARA NEGATIVAÇÃO"},
    {G::NegativacaoRejeitada, 6031, "INCLUSÃO NÃO EFETIVADA PELA SERASA"},
    {G::NegativacaoRejeitada, 6163, "REJEITADO PELA SERASA: TÍTULO VENCIDO HÁ MAIS DE 5 ANOS"},
    {G::NegativacaoRejeitada, 6171, "REJEITADO PELA SERASA: INFORMAÇÃO ESTÁ EM PROCESSAMENTO"},
    {G::NegativacaoRejeitada, 6379, "INSTRUÇÃO RECUSADA: TÍTULO NÃO PODE SER NEGATIVADO"},

    {G::Protesto, 1610, "DOCUMENTAÇÃO SOLICITADA AO CEDENTE"},
    {G::Protesto, 3103, "INSUFICIÊNCIA DE DADOS NO MODELO 4006"},
    {G::Protesto, 3111, "SUSTAÇÃO SOLICITADA AG. CEDENTE"},
    {G::Protesto, 3129, "TÍTULO NÃO ENVIADO A CARTÓRIO"},
    {G::Protesto, 3137, "AGUARDAR UM DIA ÚTIL APÓS O VENCIMENTO PARA PROTESTAR"},
    {G::Protesto, 3145, "DM/DMI SEM COMPROVANTE AUTENTICADO OU DECLARAÇÃO"},
    {G::Protesto, 3152, "FALTA CONTRATO DE SERVIÇO (AG. CEDENTE: ENVIAR)"},
    {G::Protesto, 3160, "NOME DO PAGADOR INCOMPLETO/INCORRETO"},
    {G::Protesto, 3178, "NOME DO BENEFICIÁRIO INCOMPLETO/INCORRETO"},
    {G::Protesto, 3186, "NOME DO SACADOR INCOMPLETO/INCORRETO"},
    {G::Protesto, 3194, "TÍTULO ACEITO: IDENTIFICAÇÃO DO ASSINANTE DO CHEQUE"},
    {G::Protesto, 3202, "TÍTULO ACEITO: RASURADO OU RASGADO"},
    {G::Protesto, 3210, "TÍTULO ACEITO: FALTA TÍTULO (AG. CEDENTE: ENVIAR)"},
    {G::Protesto, 3228, "ATOS DA CORREGEDORIA ESTADUAL"},
    {G::Protesto, 3236, "MANDADO DE SEGURANÇA"},
    {G::Protesto, 3244, "FALTA DE ASSINATURA DO EMITENTE"},
    {G::Protesto, 3251, "FALTA DE ENDEREÇO DO PAGADOR"},
    {G::Protesto, 3269, "ENDEREÇO DO PAGADOR INCOMPLETO"},
    {G::Protesto, 3277, "PAGADOR NÃO LOCALIZADO NO ENDEREÇO INDICADO"},
    {G::Protesto, 3285, "PAGADOR FALECIDO"},
    {G::Protesto, 3293, "CONCORDATA DO PAGADOR"},
    {G::Protesto, 3301, "FALÊNCIA DO PAGADOR"},
    {G::Protesto, 3319, "RECUPERAÇÃO JUDICIAL DO PAGADOR"},
    {G::Protesto, 3327, "TÍTULO COM VENCIMENTO À VISTA"},
    {G::Protesto, 3335, "TÍTULO PRESCRITO"},
    {G::Protesto, 3343, "PRAZO PARA PROTESTO EXPIRADO"},
    {G::Protesto, 3350, "VALOR DO TÍTULO DIVERGENTE DO DOCUMENTO"},
    {G::Protesto, 3368, "DATA DE EMISSÃO POSTERIOR AO VENCIMENTO"},
    {G::Protesto, 3376, "ESPÉCIE DO TÍTULO NÃO PROTESTÁVEL"},
    {G::Protesto, 3384, "PRAÇA DE PAGAMENTO INCOMPATÍVEL COM O ENDEREÇO"},
    {G::Protesto, 3392, "CEP DO PAGADOR SEM CARTÓRIO CORRESPONDENTE"},
    {G::Protesto, 3400, "CNPJ/CPF DO PAGADOR INVÁLIDO"},
    {G::Protesto, 3418, "CNPJ/CPF DO SACADOR INVÁLIDO"},
    {G::Protesto, 3426, "DOCUMENTO DE IDENTIFICAÇÃO DO PAGADOR AUSENTE"},
    {G::Protesto, 3434, "PAGADOR ÓRGÃO DO PODER PÚBLICO"},
    {G::Protesto, 3442, "TÍTULO COM INSTRUÇÃO DE NÃO PROTESTAR"},
    {G::Protesto, 3459, "TÍTULO JÁ PROTESTADO"},
    {G::Protesto, 3467, "TÍTULO JÁ PAGO"},
    {G::Protesto, 3475, "TÍTULO EM PROCESSO DE BAIXA"},
    {G::Protesto, 3483, "TÍTULO SUSTADO JUDICIALMENTE"},
    {G::Protesto, 3491, "DESISTÊNCIA DO PROTESTO PELO BENEFICIÁRIO"},
    {G::Protesto, 3509, "PROTESTO SUSTADO POR ORDEM JUDICIAL"},
    {G::Protesto, 3517, "PROTESTO CANCELADO PELO CARTÓRIO"},
    {G::Protesto, 3525, "CUSTAS DE CARTÓRIO NÃO PAGAS"},
    {G::Protesto, 3533, "CUSTAS DE CARTÓRIO DIVERGENTES"},
    {G::Protesto, 3541, "DEPÓSITO PRÉVIO DE CUSTAS NÃO EFETUADO"},
    {G::Protesto, 3558, "INTIMAÇÃO NÃO ENTREGUE AO PAGADOR"},
    {G::Protesto, 3566, "INTIMAÇÃO RECUSADA PELO PAGADOR"},
    {G::Protesto, 3574, "INTIMAÇÃO POR EDITAL EM ANDAMENTO"},
    {G::Protesto, 3582, "EDITAL PUBLICADO AGUARDANDO PRAZO LEGAL"},
    {G::Protesto, 3590, "PAGADOR COMPARECEU AO CARTÓRIO E PAGOU"},
    {G::Protesto, 3608, "PAGADOR COMPARECEU AO CARTÓRIO E APRESENTOU RAZÕES"},
    {G::Protesto, 3616, "PROTESTO LAVRADO E REGISTRADO"},
    {G::Protesto, 3624, "PROTESTO NÃO LAVRADO POR IRREGULARIDADE DO TÍTULO"},
    {G::Protesto, 3632, "PROTESTO NÃO LAVRADO POR FALTA DE DOCUMENTAÇÃO"},
    {G::Protesto, 3640, "PROTESTO RETIRADO PELO APRESENTANTE"},
    {G::Protesto, 3657, "PROTESTO DEVOLVIDO POR DUPLICIDADE"},
    {G::Protesto, 3665, "PROTESTO DEVOLVIDO POR ERRO NO ARQUIVO"},
    {G::Protesto, 3673, "ARQUIVO DO CARTÓRIO REJEITADO"},
    {G::Protesto, 3681, "CARTÓRIO NÃO CONVENIADO"},
    {G::Protesto, 3699, "CARTÓRIO EM GREVE OU FECHADO"},
    {G::Protesto, 3707, "PRAZO DO CARTÓRIO PRORROGADO"},
    {G::Protesto, 3715, "TÍTULO ENVIADO A OUTRO CARTÓRIO"},
    {G::Protesto, 3723, "TÍTULO DEVOLVIDO PELO DISTRIBUIDOR"},
    {G::Protesto, 3731, "DISTRIBUIÇÃO NÃO EFETUADA"},
    {G::Protesto, 3749, "ENDOSSO IRREGULAR"},
    {G::Protesto, 3756, "CESSÃO DE CRÉDITO IRREGULAR"},
    {G::Protesto, 3764, "TÍTULO SEM ACEITE E SEM COMPROVANTE DE ENTREGA"},
    {G::Protesto, 3772, "COMPROVANTE DE ENTREGA ILEGÍVEL"},
    {G::Protesto, 3780, "DECLARAÇÃO DO BENEFICIÁRIO NÃO ENVIADA"},
    {G::Protesto, 3798, "DECLARAÇÃO DO BENEFICIÁRIO IRREGULAR"},
    {G::Protesto, 3806, "CHEQUE SEM MOTIVO DE DEVOLUÇÃO PROTESTÁVEL"},
    {G::Protesto, 3814, "CHEQUE APRESENTADO FORA DO PRAZO"},
    {G::Protesto, 3822, "CHEQUE COM ASSINATURA DIVERGENTE"},
    {G::Protesto, 3830, "CHEQUE SUSTADO POR FURTO OU ROUBO"},
    {G::Protesto, 3848, "VALOR ABAIXO DO MÍNIMO PARA PROTESTO"},
    {G::Protesto, 3855, "VALOR ACIMA DO MÁXIMO PARA PROTESTO"},
    {G::Protesto, 3863, "PROTESTO PARA FINS FALIMENTARES NÃO AUTORIZADO"},
    {G::Protesto, 3871, "PROTESTO FALIMENTAR SEM DOCUMENTAÇÃO EXIGIDA"},
    {G::Protesto, 3889, "PAGADOR PESSOA FÍSICA EM PROTESTO FALIMENTAR"},
    {G::Protesto, 3897, "PROTESTO FALIMENTAR COM VALOR INFERIOR AO LEGAL"},
    {G::Protesto, 3905, "INTIMAÇÃO PESSOAL EXIGIDA PARA PROTESTO FALIMENTAR"},
    {G::Protesto, 3913, "PRAZO DE INTIMAÇÃO FALIMENTAR EXPIRADO"},
    {G::Protesto, 3921, "PROTESTO FALIMENTAR SUSTADO"},
    {G::Protesto, 3939, "PROTESTO FALIMENTAR LAVRADO"},
    {G::Protesto, 3947, "PROTESTO FALIMENTAR NÃO LAVRADO"},
    {G::Protesto, 3954, "PROTESTO FALIMENTAR CANCELADO"},
    {G::Protesto, 3962, "PROTESTO FALIMENTAR RETIRADO PELO APRESENTANTE"},
    {G::Protesto, 3970, "PROTESTO FALIMENTAR DEVOLVIDO PELO CARTÓRIO"},
    {G::Protesto, 3988, "VEDADA INTIMACAO POR EDITAL PARA PROTESTO FALIMENTAR"},

    {G::InstrucaoRejeitada, 1, "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {G::InstrucaoRejeitada, 3, "CONTA NÃO TEM PERMISSÃO PARA PROTESTAR (CONTATE SEU GERENTE)"},
    {G::InstrucaoRejeitada, 6, "NOSSO NÚMERO IGUAL A ZEROS"},
    {G::InstrucaoRejeitada, 9, "CNPJ/CPF DO SACADOR/AVALISTA INVÁLIDO"},
    {G::InstrucaoRejeitada, 10, "VALOR DO ABATIMENTO IGUAL OU MAIOR QUE O VALOR DO TÍTULO"},
    {G::InstrucaoRejeitada, 11, "SEGUNDA INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {G::InstrucaoRejeitada, 14, "REGISTRO EM DUPLICIDADE"},
    {G::InstrucaoRejeitada, 15, "CNPJ/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA"},
    {G::InstrucaoRejeitada, 19, "VALOR DO ABATIMENTO MAIOR QUE 90% DO VALOR DO TÍTULO"},
    {G::InstrucaoRejeitada, 20, "EXISTE SUSTAÇÃO DE PROTESTO PENDENTE PARA O TÍTULO"},
    {G::InstrucaoRejeitada, 21, "TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {G::InstrucaoRejeitada, 22, "TÍTULO BAIXADO OU LIQUIDADO"},
    {G::InstrucaoRejeitada, 23, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO PAGADOR"},
    {G::InstrucaoRejeitada, 24, "INSTRUÇÃO INCOMPATÍVEL – EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {G::InstrucaoRejeitada, 25, "INSTRUÇÃO INCOMPATÍVEL – NÃO EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {G::InstrucaoRejeitada, 26, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO PAGADOR"},
    {G::InstrucaoRejeitada, 27,
     "INSTRUÇÃO NÃO ACEITA POR NÃO TER SIDO EMITIDA A ORDEM DE PROTESTO AO CARTÓRIO"},
    {G::InstrucaoRejeitada, 28, "JÁ EXISTE UMA MESMA INSTRUÇÃO CADASTRADA ANTERIORMENTE PARA O TÍTULO"},
    {G::InstrucaoRejeitada, 29,
     "VALOR LÍQUIDO + VALOR DO ABATIMENTO DIFERENTE DO VALOR DO TÍTULO REGISTRADO"},
    {G::InstrucaoRejeitada, 30, "EXISTE UMA INSTRUÇÃO DE NÃO PROTESTAR ATIVA PARA O TÍTULO"},
    {G::InstrucaoRejeitada, 31, "EXISTE UMA OCORRÊNCIA DO PAGADOR QUE BLOQUEIA A INSTRUÇÃO"},
    {G::InstrucaoRejeitada, 32, "DEPOSITÁRIA DO TÍTULO = 9999 OU CARTEIRA NÃO ACEITA PROTESTO"},
    {G::InstrucaoRejeitada, 33,
     "ALTERAÇÃO DE VENCIMENTO IGUAL À REGISTRADA NO SISTEMA OU QUE TORNA O TÍTULO VENCIDO"},
    {G::InstrucaoRejeitada, 34,
     "INSTRUÇÃO DE EMISSÃO DE AVISO DE COBRANÇA PARA TÍTULO VENCIDO ANTES DO VENCIMENTO"},
    {G::InstrucaoRejeitada, 35, "SOLICITAÇÃO DE CANCELAMENTO DE INSTRUÇÃO INEXISTENTE"},
    {G::InstrucaoRejeitada, 36,
     "TÍTULO SOFRENDO ALTERAÇÃO DE CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {G::InstrucaoRejeitada, 37, "INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA"},
    {G::InstrucaoRejeitada, 38, "INSTRUÇÃO NÃO PERMITIDA PARA TÍTULO COM RATEIO DE CRÉDITO"},
    {G::InstrucaoRejeitada, 40,
     "INSTRUÇÃO INCOMPATÍVEL – NÃO EXISTE INSTRUÇÃO DE NEGATIVAÇÃO EXPRESSA PARA O TÍTULO"},
    {G::InstrucaoRejeitada, 41, "INSTRUÇÃO NÃO PERMITIDA – TÍTULO COM ENTRADA EM NEGATIVAÇÃO EXPRESSA"},
    {G::InstrucaoRejeitada, 42, "INSTRUÇÃO NÃO PERMITIDA – TÍTULO COM NEGATIVAÇÃO EXPRESSA CONCLUÍDA"},
    {G::InstrucaoRejeitada, 43,
     "PRAZO INVÁLIDO PARA NEGATIVAÇÃO EXPRESSA – MÍNIMO: 02 DIAS CORRIDOS APÓS O VENCIMENTO"},
    {G::InstrucaoRejeitada, 45, "INSTRUÇÃO INCOMPATÍVEL PARA O MESMO TÍTULO NESTA DATA"},
    {G::InstrucaoRejeitada, 47, "INSTRUÇÃO NÃO PERMITIDA – ESPÉCIE INVÁLIDA"},
    {G::InstrucaoRejeitada, 48, "DADOS DO PAGADOR INVÁLIDOS (CPF/CNPJ/NOME)"},
    {G::InstrucaoRejeitada, 49, "DADOS DO ENDEREÇO DO PAGADOR INVÁLIDOS"},
    {G::InstrucaoRejeitada, 50, "DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
    {G::InstrucaoRejeitada, 51, "INSTRUÇÃO NÃO PERMITIDA – TÍTULO COM NEGATIVAÇÃO EXPRESSA AGENDADA"},

    {G::NegativacaoInformacional, 6049, "INFORMAÇÃO DOS CORREIOS – MUDOU-SE"},
    {G::NegativacaoInformacional, 6056, "INFORMAÇÃO DOS CORREIOS – DESCONHECIDO"},
    {G::NegativacaoInformacional, 6064, "INFORMAÇÃO DOS CORREIOS – RECUSADO"},
    {G::NegativacaoInformacional, 6072, "INFORMAÇÃO DOS CORREIOS – AUSENTE"},
    {G::NegativacaoInformacional, 6080, "INFORMAÇÃO DOS CORREIOS – ENDEREÇO INSUFICIENTE"},
    {G::NegativacaoInformacional, 6098, "INFORMAÇÃO DOS CORREIOS – NÃO EXISTE O NÚMERO"},
    {G::NegativacaoInformacional, 6106, "INFORMAÇÃO DOS CORREIOS – FALECIDO"},
    {G::NegativacaoInformacional, 6114, "INFORMAÇÃO DOS CORREIOS – NÃO PROCURADO"},
    {G::NegativacaoInformacional, 6122, "INFORMAÇÃO DOS CORREIOS – ENDEREÇO INCORRETO"},
    {G::NegativacaoInformacional, 6130, "INFORMAÇÃO DOS CORREIOS – OUTROS MOTIVOS"},
    {G::NegativacaoInformacional, 6148, "COMUNICADO ENTREGUE AO PAGADOR"},
    {G::NegativacaoInformacional, 6155, "COMUNICADO ENVIADO AO PAGADOR"},
    {G::NegativacaoInformacional, 6478, "NEGATIVAÇÃO EXPRESSA EFETIVADA"},
    {G::NegativacaoInformacional, 6486, "NEGATIVAÇÃO EXPRESSA CANCELADA"},
    {G::NegativacaoInformacional, 6494, "NEGATIVAÇÃO EXPRESSA EXCLUÍDA POR LIQUIDAÇÃO"},
    {G::NegativacaoInformacional, 6502, "NEGATIVAÇÃO EXPRESSA EXCLUÍDA POR BAIXA"},
    {G::NegativacaoInformacional, 6510, "NEGATIVAÇÃO EXPRESSA EXCLUÍDA POR SOLICITAÇÃO DO BENEFICIÁRIO"},
    {G::NegativacaoInformacional, 6528, "NEGATIVAÇÃO EXPRESSA EXCLUÍDA POR DETERMINAÇÃO JUDICIAL"},
    {G::NegativacaoInformacional, 6536, "NEGATIVAÇÃO EXPRESSA EXCLUÍDA PELO ÓRGÃO DE PROTEÇÃO AO CRÉDITO"},
    {G::NegativacaoInformacional, 6544, "NEGATIVAÇÃO EXPRESSA SUSPENSA"},
    {G::NegativacaoInformacional, 6551, "NEGATIVAÇÃO EXPRESSA REATIVADA"},
    {G::NegativacaoInformacional, 6569, "PRAZO DE NEGATIVAÇÃO EXPRESSA EXPIRADO"},
    {G::NegativacaoInformacional, 6577, "PAGADOR CONTESTOU A NEGATIVAÇÃO EXPRESSA"},
    {G::NegativacaoInformacional, 6585, "CONTESTAÇÃO DO PAGADOR ACATADA"},
    {G::NegativacaoInformacional, 6593, "CONTESTAÇÃO DO PAGADOR NÃO ACATADA"},
    {G::NegativacaoInformacional, 6601, "DADOS DO PAGADOR ALTERADOS NO ÓRGÃO DE PROTEÇÃO AO CRÉDITO"},
    {G::NegativacaoInformacional, 6618, "AGUARDANDO PRAZO LEGAL PARA A NEGATIVAÇÃO EXPRESSA"},
    {G::NegativacaoInformacional, 6627, "COMUNICADO DEVOLVIDO PELOS CORREIOS"},
    {G::NegativacaoInformacional, 6635, "AR - DEVIDO AO RECEBIMENTO DO COMUNICADO PELO PAGADOR"},
    {G::NegativacaoInformacional, 6643, "AR - DEVIDO A DEVOLUCAO DO COMUNICADO DO CORREIO"},

    {G::Confirmada, 1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
    {G::Confirmada, 2, "ESTADO INFORMADO INCORRETAMENTE"},
    {G::Confirmada, 3, "BOLETO NÃO LIQUIDADO NO DESCONTO DE DUPLICATAS E TRANSFERIDO PARA COBRANÇA SIMPLES"},

    {G::EntradaRejeitada, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
    {G::EntradaRejeitada, 4, "ESTADO -SIGLA DO ESTADO INVÁLIDA"},
    {G::EntradaRejeitada, 5,
     "DATA VENCIMENTO -PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
    {G::EntradaRejeitada, 7, "VALOR DO TÍTULO -VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
    {G::EntradaRejeitada, 8, "NOME DO PAGADOR -NÃO INFORMADO OU DESLOCADO"},
    {G::EntradaRejeitada, 9, "AGÊNCIA/CONTA -AGÊNCIA ENCERRADA"},
    {G::EntradaRejeitada, 10, "LOGRADOURO -NÃO INFORMADO OU DESLOCADO"},
    {G::EntradaRejeitada, 11, "CEP -CEP NÃO NUMÉRICO"},
    {G::EntradaRejeitada, 12, "SACADOR/AVALISTA -NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
    {G::EntradaRejeitada, 13, "ESTADO/CEP -CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
    {G::EntradaRejeitada, 14,
     "NOSSO NÚMERO -NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
    {G::EntradaRejeitada, 15, "NOSSO NÚMERO -NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
    {G::EntradaRejeitada, 18, "DATA DE ENTRADA -DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
    {G::EntradaRejeitada, 19, "OCORRÊNCIA -OCORRÊNCIA INVÁLIDA"},
    {G::EntradaRejeitada, 21,
     "AG. COBRADORA -CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE OU AGÊNCIA COBRADORA NÃO CONSTA NO "
     "CADASTRO"},
    {G::EntradaRejeitada, 22, "CARTEIRA -CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)"},
    {G::EntradaRejeitada, 26, "AGÊNCIA/CONTA -AGÊNCIA/CONTA NÃO LIBERADA PARA OPERAR COM COBRANÇA"},
    {G::EntradaRejeitada, 27, "CNPJ INAPTO -CNPJ DO BENEFICIÁRIO INAPTO"},
    {G::EntradaRejeitada, 29, "CÓDIGO EMPRESA -CATEGORIA DA CONTA INVÁLIDA"},
    {G::EntradaRejeitada, 30, "ENTRADA BLOQUEADA -ENTRADAS BLOQUEADAS, CONTA SUSPENSA EM COBRANÇA"},
    {G::EntradaRejeitada, 31, "AGÊNCIA/CONTA -CONTA NÃO TEM PERMISSÃO PARA PROTESTAR (CONTATE SEU GERENTE)"},
    {G::EntradaRejeitada, 35, "VALOR DO IOF -IOF MAIOR QUE 5%"},
    {G::EntradaRejeitada, 36, "QTDADE DE MOEDA -QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO"},
    {G::EntradaRejeitada, 37, "CNPJ/CPF DO PAGADOR -NÃO NUMÉRICO OU IGUAL A ZEROS"},
    {G::EntradaRejeitada, 42, "NOSSO NÚMERO -FORA DE FAIXA"},
    {G::EntradaRejeitada, 52, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
    {G::EntradaRejeitada, 53, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE - COBRANÇA MENSAGEM"},
    {G::EntradaRejeitada, 54,
     "DATA DE VENCTO -BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
    {G::EntradaRejeitada, 55, "DEP/BCO CORRESP -CEP NÃO PERTENCE À DEPOSITÁRIA INFORMADA"},
    {G::EntradaRejeitada, 56, "DT VENCTO/BCO CORRESP -VENCIMENTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
    {G::EntradaRejeitada, 57,
     "DATA DE VENCTO -CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCIMENTO INFERIOR A 8 DIAS"},
    {G::EntradaRejeitada, 60, "ABATIMENTO -VALOR DO ABATIMENTO INVÁLIDO"},
    {G::EntradaRejeitada, 61, "JUROS DE MORA -JUROS DE MORA MAIOR QUE O PERMITIDO"},
    {G::EntradaRejeitada, 62, "DESCONTO -VALOR DO DESCONTO MAIOR QUE O VALOR DO TÍTULO"},
    {G::EntradaRejeitada, 63,
     "DESCONTO DE ANTECIPAÇÃO -VALOR DA IMPORTÂNCIA POR DIA DE DESCONTO (IDD) NÃO PERMITIDO"},
    {G::EntradaRejeitada, 64, "DATA DE EMISSÃO -DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
    {G::EntradaRejeitada, 65, "TAXA FINANCTO -TAXA INVÁLIDA (VENDOR)"},
    {G::EntradaRejeitada, 66, "DATA DE VENCTO -INVÁLIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO/MÁXIMO)"},
    {G::EntradaRejeitada, 67, "VALOR/QTIDADE -VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO"},
    {G::EntradaRejeitada, 68, "CARTEIRA -CARTEIRA INVÁLIDA OU NÃO CADASTRADA NO INTERCÂMBIO DA COBRANÇA"},
    {G::EntradaRejeitada, 69, "CARTEIRA -CARTEIRA INVÁLIDA PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {G::EntradaRejeitada, 70, "AGÊNCIA/CONTA -BENEFICIÁRIO NÃO CADASTRADO PARA FAZER RATEIO DE CRÉDITO"},
    {G::EntradaRejeitada, 78,
     "AGÊNCIA/CONTA -DUPLICIDADE DE AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO DE CRÉDITO"},
    {G::EntradaRejeitada, 80,
     "AGÊNCIA/CONTA -QUANTIDADE DE CONTAS BENEFICIÁRIAS DO RATEIO MAIOR DO QUE O PERMITIDO"},
    {G::EntradaRejeitada, 81, "AGÊNCIA/CONTA -CONTA PARA RATEIO DE CRÉDITO INVÁLIDA / NÃO PERTENCE AO ITAÚ"},
    {G::EntradaRejeitada, 82, "DESCONTO/ABATIMENTO -NÃO PERMITIDO PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {G::EntradaRejeitada, 83,
     "VALOR DO TÍTULO -VALOR DO TÍTULO MENOR QUE A SOMA DOS VALORES ESTIPULADOS PARA RATEIO"},
    {G::EntradaRejeitada, 84,
     "AGÊNCIA/CONTA -AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO É A CENTRALIZADORA DE CRÉDITO DO BENEFICIÁRIO"},
    {G::EntradaRejeitada, 85,
     "AGÊNCIA/CONTA -AGÊNCIA/CONTA DO BENEFICIÁRIO É CONTRATUAL / RATEIO DE CRÉDITO NÃO PERMITIDO"},
    {G::EntradaRejeitada, 86,
     "TIPO DE VALOR -CÓDIGO DO TIPO DE VALOR INVÁLIDO / NÃO PREVISTO PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {G::EntradaRejeitada, 87,
     "AGÊNCIA/CONTA -REGISTRO TIPO 4 SEM INFORMAÇÃO DE AGÊNCIAS/CONTAS BENEFICIÁRIAS DO RATEIO"},
    {G::EntradaRejeitada, 90,
     "NRO DA LINHA -COBRANÇA MENSAGEM - NÚMERO DA LINHA DA MENSAGEM INVÁLIDO OU QUANTIDADE DE LINHAS "
     "EXCEDIDAS"},
    {G::EntradaRejeitada, 91, "DADOS -DADOS INCOMPLETOS"},
    {G::EntradaRejeitada, 92, "INSTRUÇÃO -INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {G::EntradaRejeitada, 93, "INSTRUÇÃO -INSTRUÇÃO DE COBRANÇA NÃO PERMITIDA PARA A CARTEIRA"},
    {G::EntradaRejeitada, 94, "DATA DE PROTESTO -DATA DE PROTESTO INFERIOR À DATA DE VENCIMENTO"},
    {G::EntradaRejeitada, 95, "SACADOR/AVALISTA -TIPO/NÚMERO DE INSCRIÇÃO DO SACADOR/AVALISTA INVÁLIDO"},
    {G::EntradaRejeitada, 96, "NÚMERO DO DOCUMENTO -NÚMERO DO DOCUMENTO NÃO INFORMADO"},
    {G::EntradaRejeitada, 97, "ESPÉCIE -ESPÉCIE DO TÍTULO INVÁLIDA"},
    {G::EntradaRejeitada, 98, "MENSAGEM -MENSAGEM INVÁLIDA OU NÃO INFORMADA"},
    {G::EntradaRejeitada, 99,
     "FLASH INVÁLIDO -CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
};

// One payment-channel code, two characters, with its description.
struct TCanal {
    const char* codigo;
    const char* texto;
};

// CodigoLiquidacao_Descricao trims the code from columns 393-394 of a return detail and compares
// it ignoring case, so "bl" finds the "BL" row. A code not listed leaves the description empty.
const TCanal Canais[] = {
    {"AA", "CAIXA ELETRÔNICO BANCO ITAÚ"},
    {"AC", "PAGAMENTO EM CARTÓRIO AUTOMATIZADO"},
    {"AO", "ACERTO ONLINE"},
    {"BC", "BANCOS CORRESPONDENTES"},
    {"BF", "ITAÚ BANKFONE"},
    {"BL", "ITAÚ BANKLINE"},
    {"B0", "OUTROS BANCOS – RECEBIMENTO OFF-LINE"},
    {"B1", "OUTROS BANCOS – PELO CÓDIGO DE BARRAS"},
    {"B2", "OUTROS BANCOS – PELA LINHA DIGITÁVEL"},
    {"B3", "OUTROS BANCOS – PELO AUTO ATENDIMENTO"},
    {"B4", "OUTROS BANCOS – RECEBIMENTO EM CASA LOTÉRICA"},
    {"B5", "OUTROS BANCOS – CORRESPONDENTE"},
    {"B6", "OUTROS BANCOS – TELEFONE"},
    {"B7", "OUTROS BANCOS – ARQUIVO ELETRÔNICO"},
    {"CC", "AGÊNCIA ITAÚ – COM CHEQUE DE OUTRO BANCO ou (CHEQUE ITAÚ)"},
    {"CI", "CORRESPONDENTE ITAÚ"},
    {"CK", "SISPAG – SISTEMA DE CONTAS A PAGAR ITAÚ"},
    {"CP", "AGÊNCIA ITAÚ – POR DÉBITO EM CONTA CORRENTE, CHEQUE ITAÚ OU DINHEIRO"},
    {"DG", "AGÊNCIA ITAÚ – CAPTURADO EM OFF-LINE"},
    {"LC", "PAGAMENTO EM CARTÓRIO DE PROTESTO COM CHEQUE"},
    {"EA", "TERMINAL DE CAIXA"},
    {"Q0",
     "AGENDAMENTO – PAGAMENTO AGENDADO VIA BANKLINE OU OUTRO CANAL ELETRÔNICO E LIQUIDADO NA DATA INDICADA"},
    {"RA", "DIGITAÇÃO – REALIMENTAÇÃO AUTOMÁTICA"},
    {"ST", "PAGAMENTO VIA SELTEC"},
};

// Money fields of a CNAB 400 return detail, in the order they are read.
constexpr TCampoValor ValoresItau400[] = {
    {&TVzTitulo::SetValorDocumento, 153, 165},  {&TVzTitulo::SetValorIOF, 215, 227},
    {&TVzTitulo::SetValorAbatimento, 228, 240}, {&TVzTitulo::SetValorDesconto, 241, 253},
    {&TVzTitulo::SetValorMoraJuros, 267, 279},  {&TVzTitulo::SetValorOutrosCreditos, 280, 292},
    {&TVzTitulo::SetValorRecebido, 254, 266},
};

} // namespace

// The base class receives bank number 341, the 7 and the bank name. The widths set below cover the
// nosso número (8), agency (4), account (5), wallet (3) and document number (10).
TVzBancoItau::TVzBancoItau(TVzBanco& banco) : TVzBancoClass(banco, 341, 7, QStringLiteral("BANCO ITAU SA")) {
    FTamanhoMaximoNossoNum = 8;
    FTamanhoAgencia = 4;
    FTamanhoConta = 5;
    FTamanhoCarteira = 3;
    FTamanhoNumeroDocumento = 10;
    // File and batch layout versions held by the base class for this bank.
    FLayoutVersaoArquivo = 40;
    FLayoutVersaoLote = 30;
    FDensidadeGravacao = QStringLiteral("0");
    // These three weights (range 1 to 2, starting at 2) are loaded into the shared calculator by
    // DigitoModulo10 before each computation.
    FModuloMultiplicadorInicial = 1;
    FModuloMultiplicadorFinal = 2;
    FModuloMultiplicadorAtual = 2;
    // Registers the namespace-level tables; every instance points at the same Tabelas.
    FTabelas = &Tabelas;
}

// Builds the digits the DAC is computed over. Example: agency "0057", account "12345", wallet
// "109", nosso número 8 gives "0057" "12345" "109" "00000008", 20 digits. A listed wallet such as
// "112" gives just "112" "00000008". Agency and account are used as stored, without padding or
// digit extraction, so their stored form changes the digit.
QString TVzBancoItau::MontarDocumentoNossoNumero(const TVzTitulo& titulo) const {
    // Zero-filled to 8 whatever the stored length, matching FTamanhoMaximoNossoNum.
    const QString nosso = Texto::ZerosEsquerda(titulo.NossoNumero(), 8);
    if (CarteiraSemAgenciaConta(titulo.Carteira())) return titulo.Carteira() + nosso;
    return Cedente().Agencia() + Cedente().Conta() + titulo.Carteira() + nosso;
}

// Recomputed on each call, without caching. The free field, MontarCampoNossoNumero and both
// remittance layouts call it, so they all print the same digit for a given title and cedente.
QString TVzBancoItau::CalcularDigitoVerificador(const TVzTitulo& titulo) {
    return DigitoModulo10(MontarDocumentoNossoNumero(titulo));
}

QString TVzBancoItau::DigitoModulo10(const QString& digitos) {
    // The DAC is the modulo-10 digit, weights 2 and 1 from the right.
    TVzCalcDigito& modulo = Modulo();
    // Modulo() hands back a calculator object, and other code may set it up differently. It is
    // first put back to its standard setup and then given this bank's weights and the modulo-10
    // formula, so nothing from an earlier computation carries over.
    modulo.CalculoPadrao();
    modulo.SetMultiplicadorInicial(FModuloMultiplicadorInicial);
    modulo.SetMultiplicadorFinal(FModuloMultiplicadorFinal);
    modulo.SetMultiplicadorAtual(FModuloMultiplicadorAtual);
    modulo.SetFormulaDigito(TVzCalcDigFormula::frModulo10);
    modulo.SetDocumento(digitos);
    modulo.Calcular();
    // DigitoFinal is an integer; converting it gives the single character that goes into the
    // records.
    return QString::number(modulo.DigitoFinal());
}

// Decides which of the two free-field layouts MontarCampoLivre builds.
bool TVzBancoItau::CarteiraComSeuNumero(const QString& carteira) {
    static constexpr int carteiras[] = {106, 107, 122, 142, 143, 195, 196, 198};
    // Text that does not parse becomes -1, which no listed wallet equals, so such a wallet takes
    // the agency-and-account free field.
    const int numero = Texto::TextoParaInteiro(carteira, -1);
    for (int c : carteiras)
        if (c == numero) return true;
    return false;
}

// Both branches give 25 characters, the barcode free field. In the seu-número form that is 23
// digits, their DAC and a closing "0". In the other form it is 3 wallet + 8 nosso número + 1 DAC +
// 10 agency/account/digit + 3 zeros.
QString TVzBancoItau::MontarCampoLivre(const TVzTitulo& titulo) {
    const TVzCedente& c = Cedente();
    if (CarteiraComSeuNumero(titulo.Carteira())) {
        // These wallets carry the seu número and the client code where the others carry agency and
        // account, and the DAC of those 23 digits.
        TRegistroCNAB r(23);
        // Columns 1-3 wallet, 4-11 nosso número, 12-18 seu número and 19-23 client code. Seu
        // número and client code are trimmed before being placed.
        r.NumeroTexto(1, 3, titulo.Carteira(), QStringLiteral("Carteira"))
            .NumeroTexto(4, 11, titulo.NossoNumero(), CampoNossoNumero)
            .NumeroTexto(12, 18, titulo.SeuNumero().trimmed(), QStringLiteral("Seu número"))
            .NumeroTexto(19, 23, c.CodigoCedente().trimmed(), QStringLiteral("Código do cliente"));
        const QString digitos = r.Linha();
        // This DAC is taken over the 23 digits just built, not over MontarDocumentoNossoNumero, so
        // it usually differs from the nosso-número DAC.
        return digitos + DigitoModulo10(digitos) + QLatin1Char('0');
    }
    TRegistroCNAB r(25);
    r.NumeroTexto(1, 3, titulo.Carteira(), QStringLiteral("Carteira"))
        .NumeroTexto(4, 11, titulo.NossoNumero(), CampoNossoNumero)
        .Texto(12, 12, CalcularDigitoVerificador(titulo))
        .Digitos(13, 22, c.Agencia() + c.Conta() + c.ContaDigito(), QStringLiteral("Agência e conta"))
        .Zeros(23, 25);
    return r.Linha();
}

// Example: wallet "109" and nosso número 1234 give "109/00001234-D", where D is
// CalcularDigitoVerificador's digit. The wallet is used as stored, without padding.
QString TVzBancoItau::MontarCampoNossoNumero(const TVzTitulo& titulo) {
    return titulo.Carteira() + QLatin1Char('/') + Texto::ZerosEsquerda(titulo.NossoNumero(), 8) +
           QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

// The title is ignored: the text depends only on the cedente, e.g. "0057/12345-6".
QString TVzBancoItau::MontarCampoCodigoCedente(const TVzTitulo&) const {
    const TVzCedente& c = Cedente();
    return c.Agencia() + QLatin1Char('/') + c.Conta() + QLatin1Char('-') + c.ContaDigito();
}

QString TVzBancoItau::EspecieDocToCodigo(const TVzTitulo& titulo) const {
    // The layout decides both the column of Especies used and how the comparison is done.
    const bool c240 = Boleto().LayoutRemessa() == TVzLayoutRemessa::c240;
    const QString especie = c240 ? titulo.EspecieDoc() : titulo.EspecieDoc().trimmed();
    for (const TEspecie& e : Especies) {
        const QLatin1String sigla(c240 ? e.c240 : e.c400);
        // Without this skip, an empty species trimmed in CNAB 400 would equal BDP's empty sigla
        // and be sent as "18".
        if (sigla.isEmpty()) continue;
        if (c240 ? especie.compare(sigla, Qt::CaseInsensitive) == 0 : especie == sigla)
            return QLatin1String(e.codigo);
    }
    // Any species not in the table, including an empty one, is sent as "99".
    return QStringLiteral("99");
}

// Single-character code; GerarRegistroTransacao400 widens it to two digits with Ajustado.
QString TVzBancoItau::TipoInscricaoSacadoToCodigo(const TVzTitulo& titulo) const {
    switch (titulo.Sacado().Pessoa) {
    case TVzPessoa::pFisica:
        return QStringLiteral("1");
    case TVzPessoa::pJuridica:
        return QStringLiteral("2");
    // Any other person kind, including an unset one, gives "9".
    default:
        return QStringLiteral("9");
    }
}

// Chooses the protest instruction that Instrucao1Efetiva may substitute for an empty instruction
// 1.
QString TVzBancoItau::MontarInstrucaoProtesto(const TVzTitulo& titulo) const {
    const QDate& protesto = titulo.DataProtesto();
    // Empty when either date is invalid or the protest date is on or before the due date, so no
    // protest instruction is sent.
    if (!protesto.isValid() || !titulo.Vencimento().isValid() || protesto <= titulo.Vencimento()) return {};
    // Working days give "35"; any other day type gives "34".
    return titulo.TipoDiasProtesto() == TVzTipoDiasIntrucao::diUteis ? QStringLiteral("35")
                                                                     : QStringLiteral("34");
}

// 63 is the column LerTituloRetorno400 reads the nosso número from; 41 is where segment P carries
// it in GerarRegistroTransacao240.
int TVzBancoItau::PosicaoNossoNumeroRetorno() const {
    return Boleto().LayoutRemessa() == TVzLayoutRemessa::c240 ? 41 : 63;
}

// 83 matches the wallet columns 83-85 read by LerTituloRetorno400; 38 is where segment P places
// the wallet.
int TVzBancoItau::PosicaoCarteiraRetorno() const {
    return Boleto().LayoutRemessa() == TVzLayoutRemessa::c240 ? 38 : 83;
}

// Always blanks of the width asked for; no agreement number is written for this bank.
QString TVzBancoItau::FormatarConvenio(int largura) const {
    return QString(largura, QLatin1Char(' '));
}

// Agency digit is a single blank in the records this base routine fills.
QString TVzBancoItau::MontarDigitoAgencia() const {
    return QStringLiteral(" ");
}

QString TVzBancoItau::MontarDigitoConta() const {
    return QStringLiteral(" ");
}

// Last character of the account digit, or "0" when none is stored. Example: "12" gives "2". The
// CNAB 400 header uses this at column 38.
QString TVzBancoItau::MontarDigitoAgenciaConta() const {
    const QString& digito = Cedente().ContaDigito();
    return digito.isEmpty() ? QStringLiteral("0") : digito.right(1);
}

// 54 blanks, "000" and 12 blanks, 69 characters in all.
QString TVzBancoItau::MontarReservadoHeader240() const {
    return QString(54, QLatin1Char(' ')) + QStringLiteral("000") + QString(12, QLatin1Char(' '));
}

// First finds the group of the occurrence type in Grupos, then the code within that group in
// Motivos, returning the first text that matches both.
QString TVzBancoItau::CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const {
    for (const TGrupoDeMotivos& g : Grupos) {
        if (g.tipo != tipo) continue;
        for (const TMotivo& m : Motivos)
            if (m.grupo == g.grupo && m.codigo == motivo) return QString::fromUtf8(m.texto);
    }
    // The code's first two digits, as the bank's tables print them.
    return QString::number(motivo).rightJustified(2, QLatin1Char('0')).left(2) +
           QStringLiteral(" - Outros Motivos");
}

// Blank or empty codes give an empty text too, since no channel code is empty.
QString TVzBancoItau::CodigoLiquidacao_Descricao(const QString& codigo) {
    const QString c = codigo.trimmed();
    for (const TCanal& canal : Canais)
        if (c.compare(QLatin1String(canal.codigo), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(canal.texto);
    return {};
}

// Linear search over EspeciesRetorno; the first row with the code wins.
QString TVzBancoItau::CodEspecieToEspecieDoc(int codigo) {
    for (const TEspecieRetorno& e : EspeciesRetorno)
        if (e.codigo == codigo) return QLatin1String(e.especie);
    // Any code not in the table, such as 10 or 18, maps to "DV".
    return QStringLiteral("DV");
}

namespace {

// Instruction 1 as the records carry it: the protest instruction takes the place of an empty one. The
// title itself is left as the user filled it.
QString Instrucao1Efetiva(const TVzTitulo& titulo, const QString& protesto) {
    // Instruction 1 is trimmed and forced to two digits, so the check below can compare against
    // "00".
    const QString instrucao = Ajustado(titulo.Instrucao1().trimmed(), 2, QStringLiteral("Instrução 1"));
    // Example: instruction "00" with protest "34" sends "34". Instruction "05" stays "05" even
    // with a protest date. With no protest instruction (empty text), "00" is kept.
    return instrucao == QLatin1String("00") && !protesto.isEmpty() ? protesto : instrucao;
}

// Whole days from the due date to a later date, refused when they do not fit two digits.
int DiasAposVencimento(const TVzTitulo& titulo, const QDate& data) {
    // 0 when either date is invalid or data is on or before the due date. Callers read 0 as "no
    // such instruction".
    if (!data.isValid() || !titulo.Vencimento().isValid() || data <= titulo.Vencimento()) return 0;
    // Counted by Datas::DiasEntre from the due date to data; the result is written into two-digit
    // fields by the callers.
    return Datas::DiasEntre(titulo.Vencimento(), data);
}

} // namespace

void TVzBancoItau::GerarRegistroHeader400(int, TRemessaCNAB& remessa) {
    const TVzCedente& c = Cedente();
    // Every CNAB 400 record here is built with width 400 and the same second argument.
    TRegistroCNAB r(400, true);
    // The header carries fixed sequence 000001, so it must be the first record appended. Each
    // detail's sequence is remessa.size() + 1, which relies on that.
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .Digitos(27, 30, c.Agencia(), CampoAgencia)
        .Zeros(31, 32)
        .NumeroTexto(33, 37, c.Conta(), CampoConta)
        .Texto(38, 38, MontarDigitoAgenciaConta())
        .Brancos(39, 46)
        .Texto(47, 76, c.Nome())
        .Texto(77, 79, QStringLiteral("341"))
        .Texto(80, 94, QStringLiteral("BANCO ITAU SA"))
        .Data(95, 100, Boleto().Hoje())
        .Brancos(101, 394)
        .Texto(395, 400, QStringLiteral("000001"));
    remessa.append(r);
}

// Type 62 message record, written only after a type 61 record. A title with no messages gives an
// empty string, which the caller does not append.
QString TVzBancoItau::GerarRegistroMensagem400(const TVzTitulo& titulo, int sequencia) {
    const QStringList& mensagem = titulo.Mensagem();
    if (mensagem.isEmpty()) return {};
    TRegistroCNAB r(400, true);
    r.Texto(1, 2, QStringLiteral("62"));
    for (int i = 0; i < 5; ++i)
        r.Texto(3 + 69 * i, 71 + 69 * i, mensagem.value(i));
    // The caller passes the remessa size right after appending the type 61 record. With header and
    // that record (size 2), the message gets sequence 3.
    r.Brancos(348, 394).Numero(395, 400, sequencia + 1, CampoSequencia);
    return r.Linha();
}

void TVzBancoItau::GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& c = Cedente();
    const TVzSacado& s = titulo.Sacado();
    const TVzSacadoAvalista& a = s.SacadoAvalista;
    // Movement code written at 109-110 of the type 1 record.
    const QString movimento = TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal().Tipo());
    // Species code widened and checked to two digits, shared by both branches.
    const QString especie = Ajustado(EspecieDocToCodigo(titulo), 2, QStringLiteral("Espécie"));
    // Only the digits of agency and account are kept, so punctuation in the stored values does not
    // shift the fixed columns.
    const QString agencia = Texto::SomenteNumeros(c.Agencia());
    const QString conta = Texto::SomenteNumeros(c.Conta());
    const QString tipoSacado =
        Ajustado(TipoInscricaoSacadoToCodigo(titulo), 2, QStringLiteral("Tipo do sacado"));
    const QString enderecoSacado = Endereco(s.Logradouro, s.Numero, s.Complemento);
    const QString cep = Texto::SomenteNumeros(s.CEP);
    // Evaluated each time a record is built, before it is appended. With only the header written
    // it gives 2, and each appended record raises the next value by one.
    const auto sequencia = [&remessa] { return remessa.size() + 1; };

    // Direct-collection wallets get the type 61 layout and optional message. The branch returns,
    // so the type 1, 2 and 5 records below are never written for them.
    if (CarteiraCobrancaDireta(titulo.Carteira())) {
        TRegistroCNAB r(400, true);
        r.Texto(1, 2, QStringLiteral("61"))
            .NumeroTexto(3, 6, agencia, CampoAgencia)
            .Zeros(7, 8)
            .NumeroTexto(9, 13, conta, CampoConta)
            .Texto(14, 14, c.ContaDigito())
            .TextoDireita(15, 17, titulo.Carteira())
            .NumeroTexto(18, 25, titulo.NossoNumero(), CampoNossoNumero)
            .Texto(26, 26, CalcularDigitoVerificador(titulo))
            .Zeros(27, 27)
            .Texto(28, 31, QStringLiteral("R$"))
            .Valor(32, 44, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
            .Texto(45, 54, titulo.SeuNumero())
            .Data(55, 60, titulo.Vencimento())
            .Texto(61, 62, especie)
            .Texto(63, 63, AceiteToCodigo(titulo))
            .Data(64, 69, titulo.DataDocumento())
            .Texto(70, 71, tipoSacado)
            .Documento(72, 86, s.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
            .Texto(87, 116, s.NomeSacado)
            .Brancos(117, 125)
            .Texto(126, 165, enderecoSacado)
            .Texto(166, 177, s.Bairro)
            .NumeroTexto(178, 185, cep, QStringLiteral("CEP do sacado"))
            .Texto(186, 200, s.Cidade)
            .Texto(201, 202, s.UF)
            .Texto(203, 232, a.NomeAvalista)
            .Brancos(233, 236)
            .Texto(237, 291, Texto::RemoverAcentos(titulo.LocalPagamento()))
            .Brancos(292, 346)
            .Texto(347, 348, QStringLiteral("01"))
            .Documento(349, 363, a.CNPJCPF, QStringLiteral("CNPJ/CPF do avalista"))
            .Brancos(364, 394)
            .Numero(395, 400, sequencia(), CampoSequencia);
        remessa.append(r);
        // Passes the size after the append, so the message sequence follows the type 61 record.
        const QString mensagem = GerarRegistroMensagem400(titulo, int(remessa.size()));
        if (!mensagem.isEmpty()) remessa.append(mensagem);
        return;
    }

    // Days from the due date to the protest date, or 0 when there is no later valid protest date.
    // It is written at 392-393.
    const int diasProtesto = DiasAposVencimento(titulo, titulo.DataProtesto());
    TRegistroCNAB r(400, true);
    // The type 1 record for every wallet not sent as direct collection.
    r.Texto(1, 1, QStringLiteral("1"))
        .Texto(2, 3, Ajustado(TipoInscricaoCedenteToCodigo(), 2, QStringLiteral("Tipo do cedente")))
        .Documento(4, 17, c.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"))
        .NumeroTexto(18, 21, agencia, CampoAgencia)
        .Zeros(22, 23)
        .NumeroTexto(24, 28, conta, CampoConta)
        .Texto(29, 29, c.ContaDigito())
        .Brancos(30, 33)
        .Zeros(34, 37)
        .Texto(38, 62, titulo.SeuNumero())
        .NumeroTexto(63, 70, titulo.NossoNumero(), CampoNossoNumero)
        .Zeros(71, 83)
        .TextoDireita(84, 86, titulo.Carteira())
        .Brancos(87, 107)
        .Texto(108, 108, QStringLiteral("I"))
        .Texto(109, 110, movimento)
        .Texto(111, 120, titulo.NumeroDocumento())
        .Data(121, 126, titulo.Vencimento())
        .Valor(127, 139, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Texto(140, 142, QStringLiteral("341"))
        .Zeros(143, 147)
        .Texto(148, 149, especie)
        .Texto(150, 150, AceiteToCodigo(titulo))
        .Data(151, 156, titulo.DataDocumento())
        .Texto(157, 158, Instrucao1Efetiva(titulo, MontarInstrucaoProtesto(titulo)))
        .Texto(159, 160, Ajustado(titulo.Instrucao2().trimmed(), 2, QStringLiteral("Instrução 2")))
        .Valor(161, 173, titulo.ValorMoraJuros(), QStringLiteral("Juros de mora"))
        .Texto(174, 179, FormatarDataDesconto(titulo, QStringLiteral("ddmmyy")))
        .Valor(180, 192, std::max(titulo.ValorDesconto(), Currency()), QStringLiteral("Valor do desconto"))
        .Valor(193, 205, titulo.ValorIOF(), QStringLiteral("Valor do IOF"))
        .Valor(206, 218, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"))
        .Texto(219, 220, tipoSacado)
        .Documento(221, 234, s.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
        .Texto(235, 264, s.NomeSacado)
        .Brancos(265, 274)
        .Texto(275, 314, enderecoSacado)
        .Texto(315, 326, s.Bairro)
        .NumeroTexto(327, 334, cep, QStringLiteral("CEP do sacado"))
        .Texto(335, 349, s.Cidade)
        .Texto(350, 351, s.UF)
        .Texto(352, 381, a.NomeAvalista)
        .Brancos(382, 385)
        .Texto(386, 391, FormatarDataMoraJuros(titulo, QStringLiteral("ddmmyy")))
        .Numero(392, 393, diasProtesto, QStringLiteral("Dias para protesto"))
        .Brancos(394, 394)
        .Numero(395, 400, sequencia(), CampoSequencia);
    remessa.append(r);

    // A type 2 fine record follows only when a fine above zero is set. Column 2 is "1" for a fixed
    // value and "2" otherwise, and the fine date uses eight columns (3-10).
    if (titulo.PercentualMulta() > Currency()) {
        TRegistroCNAB multa(400, true);
        multa.Texto(1, 1, QStringLiteral("2"))
            .Texto(2, 2, titulo.MultaValorFixo() ? QStringLiteral("1") : QStringLiteral("2"))
            .Data(3, 10, titulo.DataMulta())
            .Valor(11, 23, titulo.PercentualMulta(), QStringLiteral("Multa"))
            .Brancos(24, 394)
            .Numero(395, 400, sequencia(), CampoSequencia);
        remessa.append(multa.Linha());
    }
    // A type 5 record follows only when the guarantor has an e-mail. It carries the guarantor's
    // document and full address, while the type 1 record carries only the name.
    if (!a.Email.isEmpty()) {
        TRegistroCNAB email(400, true);
        email.Texto(1, 1, QStringLiteral("5"))
            .Texto(2, 121, a.Email)
            .Texto(122, 123,
                   Ajustado(TipoInscricaoAvalistaToCodigo(titulo), 2, QStringLiteral("Tipo do avalista")))
            .Documento(124, 137, a.CNPJCPF, QStringLiteral("CNPJ/CPF do avalista"))
            .Texto(138, 177, Endereco(a.Logradouro, a.Numero, a.Complemento))
            .Texto(178, 189, a.Bairro)
            .Digitos(190, 197, a.CEP, QStringLiteral("CEP do avalista"))
            .Texto(198, 212, a.Cidade)
            .Texto(213, 214, a.UF)
            .Brancos(215, 394)
            .Numero(395, 400, sequencia(), CampoSequencia);
        remessa.append(email.Linha());
    }
}

// Sets the date and day count that GerarRegistroTransacao240 uses for column 221's instruction.
// Code "7" takes the negativação date and days, "3" and "8" clear both, and any other code takes
// the protest date and days.
void TVzBancoItau::DefinirDataProtestoNegativacao(const TVzTitulo& titulo) {
    const QString codigo = CodigoNegativacaoToCodigo(titulo);
    if (codigo == QLatin1String("7")) {
        FDataProtestoNegativacao = titulo.DataNegativacao();
        FDiasProtestoNegativacao = QString::number(titulo.DiasDeNegativacao());
    } else if (codigo == QLatin1String("3") || codigo == QLatin1String("8")) {
        // An invalid date makes DiasAposVencimento return 0, so segment P then writes no protest
        // days.
        FDataProtestoNegativacao = QDate();
        FDiasProtestoNegativacao = QStringLiteral("0");
    } else {
        FDataProtestoNegativacao = titulo.DataProtesto();
        FDiasProtestoNegativacao = QString::number(titulo.DiasDeProtesto());
    }
}

void TVzBancoItau::GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& c = Cedente();
    const TVzSacado& s = titulo.Sacado();
    const TVzSacadoAvalista& a = s.SacadoAvalista;
    // Kept in a member because inicio writes it into columns 16-17 of every segment and
    // ComSegmentoR tests it.
    FTipoOcorrenciaRemessa = TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal().Tipo());
    DefinirDataProtestoNegativacao(titulo);
    const QString especie = EspecieDocToCodigo(titulo);
    // True only when the date chosen by DefinirDataProtestoNegativacao falls after the due date.
    const bool comProtesto = DiasAposVencimento(titulo, FDataProtestoNegativacao) > 0;
    // Days from the due date to the write-off date, 0 when none; it sets both the flag at 224 and
    // the count at 225-226.
    const int diasBaixa = DiasAposVencimento(titulo, titulo.DataBaixa());
    // Zero or negative amounts become a zero-filled field instead of a value.
    const auto valorOuZeros = [](TRegistroCNAB& r, int ini, int fim, Currency valor, const QString& campo) {
        if (valor > Currency())
            r.Valor(ini, fim, valor, campo);
        else
            r.Zeros(ini, fim);
    };
    // Writes the columns shared by every segment. The batch counter is incremented before it is
    // written, so after a fresh header the first segment of the file is 1, and P, Q and R of one
    // title get consecutive numbers.
    const auto inicio = [&](TRegistroCNAB& r, const char* letra) {
        r.Texto(1, 8, QStringLiteral("34100013"))
            .Numero(9, 13, ++FQtdRegsLote, QStringLiteral("Sequência do registro no lote"))
            .Texto(14, 14, QLatin1String(letra))
            .Brancos(15, 15)
            .Texto(16, 17, FTipoOcorrenciaRemessa);
    };

    // Segment P carries account, nosso número with DAC, due date, value, species and the mora,
    // discount and protest instructions.
    TRegistroCNAB p(240);
    inicio(p, "P");
    p.Zeros(18, 18)
        .Digitos(19, 22, c.Agencia(), CampoAgencia)
        .Brancos(23, 23)
        .Zeros(24, 30)
        .Digitos(31, 35, c.Conta(), CampoConta)
        .Brancos(36, 36)
        .Texto(37, 37, c.ContaDigito())
        .TextoDireita(38, 40, titulo.Carteira())
        .NumeroTexto(41, 48, titulo.NossoNumero(), CampoNossoNumero)
        .Texto(49, 49, CalcularDigitoVerificador(titulo))
        .Brancos(50, 57)
        .Zeros(58, 62)
        .Texto(63, 72, titulo.NumeroDocumento())
        .Brancos(73, 77)
        .Data(78, 85, titulo.Vencimento())
        .Valor(86, 100, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Zeros(101, 106)
        .Texto(107, 108, especie)
        .Texto(109, 109, AceiteToCodigo(titulo))
        .Data(110, 117, titulo.DataDocumento())
        .Zeros(118, 118)
        .Texto(119, 126, FormatarDataMoraJuros(titulo, QStringLiteral("ddmmyyyy")));
    valorOuZeros(p, 127, 141, titulo.ValorMoraJuros(), QStringLiteral("Juros de mora"));
    p.Zeros(142, 142).Texto(143, 150, FormatarDataDesconto(titulo, QStringLiteral("ddmmyyyy")));
    valorOuZeros(p, 151, 165, titulo.ValorDesconto(), QStringLiteral("Valor do desconto"));
    p.Valor(166, 180, titulo.ValorIOF(), QStringLiteral("Valor do IOF"))
        .Valor(181, 195, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"))
        .Texto(196, 220, titulo.SeuNumero())
        .Texto(221, 221, CodigoNegativacaoToCodigo(titulo))
        .NumeroTexto(222, 223, comProtesto ? FDiasProtestoNegativacao : QString(),
                     QStringLiteral("Dias para protesto"))
        .Texto(224, 224, diasBaixa > 0 ? QStringLiteral("1") : QStringLiteral("0"))
        .Numero(225, 226, diasBaixa, QStringLiteral("Dias para baixa"))
        .Zeros(227, 239)
        .Brancos(240, 240);

    // Segment Q carries the payer's and guarantor's names, documents and address.
    TRegistroCNAB q(240);
    inicio(q, "Q");
    q.Texto(18, 18, TipoInscricaoSacadoToCodigo(titulo))
        .Documento(19, 33, s.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
        .Texto(34, 63, s.NomeSacado)
        .Brancos(64, 73)
        .Texto(74, 113, Endereco(s.Logradouro, s.Numero, s.Complemento))
        .Texto(114, 128, s.Bairro)
        // The postal code and the guarantor's number go as digits: a punctuated one would lose digits.
        .Digitos(129, 136, s.CEP, QStringLiteral("CEP do sacado"))
        .Texto(137, 151, s.Cidade)
        .Texto(152, 153, s.UF)
        .Texto(154, 154, TipoInscricaoAvalistaToCodigo(titulo))
        .Documento(155, 169, a.CNPJCPF, QStringLiteral("CNPJ/CPF do avalista"))
        .Texto(170, 199, a.NomeAvalista)
        .Brancos(200, 209)
        .Zeros(210, 212)
        .Brancos(213, 240);

    const bool comR = ComSegmentoR(FTipoOcorrenciaRemessa);
    TRegistroCNAB r(240);
    if (comR) {
        // Segment R is built only for the movement codes in ComSegmentoR, and it carries the fine.
        const bool comMulta = titulo.PercentualMulta() > Currency();
        inicio(r, "R");
        r.Zeros(18, 65)
            .Texto(66, 66,
                   !comMulta                 ? QStringLiteral("0")
                   : titulo.MultaValorFixo() ? QStringLiteral("1")
                                             : QStringLiteral("2"))
            .Data(67, 74, comMulta ? titulo.DataMulta() : QDate());
        valorOuZeros(r, 75, 89, titulo.PercentualMulta(), QStringLiteral("Multa"));
        r.Brancos(90, 199)
            .Zeros(200, 215)
            .Brancos(216, 216)
            .Zeros(217, 228)
            .Brancos(229, 230)
            .Zeros(231, 231)
            .Brancos(232, 240);
    }
    // P opens the title's entry and Q and R are continued onto it, so a title's segments stay
    // together. They were numbered in P, Q, R order when built.
    remessa.append(p);
    remessa.Continuar(q);
    if (comR) remessa.Continuar(r);
    // Running total of document values for the trailer, cleared by GerarRegistroHeader240.
    FVlrRegsCobranca = FVlrRegsCobranca + titulo.ValorDocumento();
}

void TVzBancoItau::GerarRegistroTrailler240(TRemessaCNAB& remessa) {
    // The segments were counted as they were written, which also holds for a file that mixes titles
    // with and without segment R.
    FQtdRegsCobranca = FQtdRegsLote;
    // The base trailer is written after the segment count has been copied into FQtdRegsCobranca.
    TVzBancoClass::GerarRegistroTrailler240(remessa);
}

void TVzBancoItau::GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) {
    // A file begins its counts anew, also after a run that stopped half-way.
    FQtdRegsLote = 0;
    FQtdRegsCobranca = 0;
    FVlrRegsCobranca = Currency();
    // The counters are cleared before the base header is written, so every segment in this file is
    // numbered from 1.
    TVzBancoClass::GerarRegistroHeader240(numeroRemessa, remessa);
}

void TVzBancoItau::LerCabecalhoRetorno400(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    // The current year is passed to each line reader along with the line number.
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.at(0), 1, ano);
    // Checked before anything else is read. Columns 77-79 that are not a number become -1.
    ConferirBanco(header.Numero(77, 79, -1));
    // A file with only a header is refused after the bank check, since the CNAB 400 header does
    // not hold the cedente's document and it is taken from the second line below.
    if (linhas.size() < 2)
        throw EVeloraErro(boleto.NomeArqRetorno() +
                          QStringLiteral(": o arquivo de retorno não tem registros após o cabeçalho."));

    const QString nome = header.Texto(47, 76).trimmed();
    const QString agencia = header.Texto(27, 30).trimmed();
    const QString conta = header.Texto(33, 37).trimmed();
    const QString digitoConta = header.Texto(38);
    const TLinhaRetorno segunda(linhas.at(1), 2, ano);
    // A type of 1 in columns 2-3 of the first detail marks a CPF, read from the last 11 columns
    // (7-17) of the document field. Any other type takes all 14 columns (4-17).
    const bool cpf = segunda.Numero(2, 3) == 1;
    const QString cnpjcpf = cpf ? segunda.Texto(7, 17) : segunda.Texto(4, 17);

    // Validation comes before the file number, dates or cedente are stored, so a mismatched file
    // stores none of them.
    ValidarDadosRetorno(agencia, conta, false, cnpjcpf);
    boleto.SetNumeroArquivo(int(header.Quantidade(109, 113, QStringLiteral("número do arquivo"))));
    boleto.SetDataArquivo(header.Data6(95, QStringLiteral("data do arquivo")));
    boleto.SetDataCreditoLanc(header.Data6(114, QStringLiteral("data do crédito")));

    // The cedente is overwritten only when the boleto is set to read it from the return. The
    // agency digit is set to "0" because this header carries none.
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

// Fills a title from one CNAB 400 return detail; the occurrence type is read first because the
// reason texts depend on it.
void TVzBancoItau::LerTituloRetorno400(const TLinhaRetorno& l, TVzTitulo& t) {
    t.SetSeuNumero(l.Texto(38, 62));
    t.SetNumeroDocumento(l.Texto(117, 126));
    t.SetCarteira(l.Texto(83, 85));
    // Occurrence code from columns 109-110, mapped through the registered tables.
    const TVzTipoOcorrencia tipo = CodOcorrenciaToTipo(l.Ocorrencia(109, 110));
    t.OcorrenciaOriginal().SetTipo(tipo);
    t.Sacado().NomeSacado = l.Texto(325, 354);

    // A code that parses to 0, including blanks and non-numeric text, is skipped, so only real
    // reasons are added with their text.
    const auto motivo = [&](const QString& codigo) {
        const int n = int(Texto::TextoParaInteiro64(codigo, 0));
        if (n == 0) return;
        AdicionarMotivoRetorno(t, codigo, CodMotivoRejeicaoToDescricao(tipo, n));
    };
    // These three types carry one four-character reason at 302-305. All others carry up to four
    // two-character reasons at 378-379, 380-381, 382-383 and 384-385.
    if (tipo == T::toRetornoAlegacaoDoSacado || tipo == T::toRetornoInstrucaoCancelada ||
        tipo == T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente) {
        motivo(l.Texto(302, 305));
    } else {
        for (int m = 0; m < 4; ++m)
            motivo(l.Texto(378 + 2 * m, 379 + 2 * m));
    }

    t.SetDataOcorrencia(l.Data6(111, CampoDataOcorrencia));
    // Species code from columns 174-175; codes not in EspeciesRetorno become "DV".
    t.SetEspecieDoc(CodEspecieToEspecieDoc(int(l.Numero(174, 175))));
    t.SetVencimento(l.Data6(147, CampoVencimento));
    // Reads each money field in ValoresItau400's order, value received (254-266) last.
    LerValores(l, t, ValoresItau400);
    // Columns 63-70, the same column PosicaoNossoNumeroRetorno reports for CNAB 400.
    t.SetNossoNumero(l.NossoNumero(63, 70));
    t.SetValorDespesaCobranca(l.Centavos(176, 188, NomeCampoValor(&TVzTitulo::SetValorDespesaCobranca)));
    // The channel code is stored first, and its description is then looked up from the stored
    // value.
    t.SetCodigoLiquidacao(l.Texto(393, 394));
    t.SetCodigoLiquidacaoDescricao(CodigoLiquidacao_Descricao(t.CodigoLiquidacao()));
    // The paying bank becomes -1 when columns 166-168 are not a number.
    t.Liquidacao().Banco = int(l.Numero(166, 168, -1));
    t.Liquidacao().Agencia = l.Texto(169, 172);
    // This layout gives no origin, so the title's origin is emptied.
    t.Liquidacao().Origem.clear();
    t.SetDataCredito(l.Data6(296, CampoDataCredito));
    // Read from the same columns 111-116 as the occurrence date, so both dates on the title are
    // always equal.
    t.SetDataBaixa(l.Data6(111, QStringLiteral("data da baixa")));
}
