/*
 * Builds and reads Banco do Brasil boletos and CNAB files, shaping everything around how many
 * significant digits the cedente's agreement (convênio) has. That count picks the nosso-número
 * form, whether a check digit exists, the barcode free field, the CNAB 400 record type and the
 * return positions. CNAB 240 remittances are written as a header pair, then P, Q, R and optional S
 * segments per title, then trailers, and the members FSegmentos240 and FQtMsg carry counts across
 * those calls. So a file must go header, transactions, trailer, in that order. CNAB 400 writes a
 * header and, per title, a detail plus a fine record. Reading a 400 return sets FConvenio7Retorno
 * before the details are parsed, and the tables at the top turn commands, species, occurrences and
 * reasons into codes and texts.
 */
#include "VzBancoBrasil.h"

#include "CamposRegistro.h"
#include "TabelasRetorno.h"

#include "boleto/LinhaRetorno.h"
#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

#include <array>
#include <initializer_list>

namespace {

using T = TVzTipoOcorrencia;

// Label handed with nosso-número values to the width checks, so an oversized number is reported
// under this name.
const QString CampoNossoNumero = QStringLiteral("Nosso número");
// Label of the six-digit record sequence written at the end of every CNAB 400 record.
const QString CampoSequencia = QStringLiteral("Sequência do registro");

// Exact, case-sensitive match of a string against ASCII literals; an empty list gives false.
// Values are trimmed by callers first, because " 16" would not match "16".
bool Em(const QString& valor, std::initializer_list<const char*> lista) {
    for (const char* item : lista)
        if (valor == QLatin1String(item)) return true;
    return false;
}

// Integer form of the membership test; carteiras and occurrence codes are compared with it.
bool Em(int valor, std::initializer_list<int> lista) {
    for (int item : lista)
        if (valor == item) return true;
    return false;
}

// Strips only leading '0' characters, not spaces: "0012345" gives "12345" and "000" gives an empty
// string, which ConvenioSignificativo treats as no agreement.
QString SemZerosAEsquerda(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char('0'))
        ++i;
    return texto.mid(i);
}

// The significant digits of a number, refused when they do not fit the width; zero-filled to it.
QString Ajustado(const QString& valor, int largura, const QString& campo) {
    // Every fixed-width nosso-número and instruction goes through here, so "56" at width 7 comes
    // out as "0000056".
    return Texto::ZerosEsquerda(DigitosDoCampo(valor, largura, campo), largura);
}

// Feeds one-position digit fields: an empty digit becomes "0" and a longer one keeps only its
// first character, so "12" writes "1".
QString DigitoOuZero(const QString& digito) {
    return digito.isEmpty() ? QStringLiteral("0") : digito.left(1);
}

// A carteira that is not a number becomes 0, which is in none of the carteira lists below and so
// takes the default paths.
int CarteiraInteira(const QString& carteira) {
    return Texto::TextoParaInteiro(carteira, 0);
}

// Remittance movement codes of CNAB 240 and CNAB 400; a command not listed is "01".
struct TMovimento {
    // Command the title carries as its original occurrence.
    T tipo;
    // Two-character movement code written to the detail record.
    const char* codigo;
};

// CNAB 240 codes; the same commands get other numbers in CNAB 400, e.g. cancelling a discount is
// "08" here and "32" there, and waiving interest is "31" here and "11" there.
constexpr TMovimento Movimentos240[] = {
    {T::toRemessaBaixar, "02"},
    {T::toRemessaConcederAbatimento, "04"},
    {T::toRemessaCancelarAbatimento, "05"},
    {T::toRemessaConcederDesconto, "07"},
    {T::toRemessaCancelarDesconto, "08"},
    {T::toRemessaAlterarVencimento, "06"},
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtesto, "10"},
    {T::toRemessaDispensarJuros, "31"},
    {T::toRemessaAlterarNomeEnderecoSacado, "12"},
};

// CNAB 400 codes; both protest-cancel commands share "10", and a plain registration is absent so
// it falls back to "01".
constexpr TMovimento Movimentos400[] = {
    {T::toRemessaBaixar, "02"},
    {T::toRemessaConcederAbatimento, "04"},
    {T::toRemessaCancelarAbatimento, "05"},
    {T::toRemessaCancelarDesconto, "32"},
    {T::toRemessaAlterarVencimento, "06"},
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "10"},
    {T::toRemessaCancelarInstrucaoProtesto, "10"},
    {T::toRemessaDispensarJuros, "11"},
    {T::toRemessaAlterarNomeEnderecoSacado, "12"},
    {T::toRemessaAlterarNumeroControle, "08"},
    {T::toRemessaOutrasOcorrencias, "31"},
    {T::toRemessaAlterarControleParticipante, "07"},
    {T::toRemessaAlterarModalidade, "40"},
};

// Linear search with the first match winning; any command not in the table, registration included,
// becomes "01".
template <std::size_t N> QString Movimento(const TMovimento (&tabela)[N], T tipo) {
    for (const TMovimento& m : tabela)
        if (m.tipo == tipo) return QLatin1String(m.codigo);
    return QStringLiteral("01");
}

// Numeric CNAB 400 movement codes paired with their commands, the reverse of the 400 table; code
// 10 maps only to the protest-cancel-with-write-off command. They reach the base through Tabelas.
constexpr CamposRegistro::TComandoRemessa CodigosRemessa[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarControleParticipante},
    {8, T::toRemessaAlterarNumeroControle},
    {9, T::toRemessaProtestar},
    {10, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {11, T::toRemessaDispensarJuros},
    {12, T::toRemessaAlterarNomeEnderecoSacado},
    {31, T::toRemessaOutrasOcorrencias},
    {32, T::toRemessaCancelarDesconto},
    {40, T::toRemessaAlterarModalidade},
};

// Species codes of the two layouts.
struct TEspecie {
    // Species abbreviation as stored on the title, compared exactly.
    const char* especie;
    // Two-digit code the layout expects for that species.
    const char* codigo;
};

// CNAB 240 species; an abbreviation not listed is written as it stands instead of a code.
constexpr TEspecie Especies240[] = {
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},
    {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},
    {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"},
    {"ND", "19"},  {"AP", "20"},  {"ME", "21"},  {"PC", "22"},
};

// CNAB 400 accepts fewer species; an unlisted one is written as "00".
constexpr TEspecie Especies400[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"},
};

// Returns a pointer into the static table, or nullptr when the abbreviation is not listed, leaving
// the fallback to each caller.
template <std::size_t N> const char* Especie(const TEspecie (&tabela)[N], const QString& especie) {
    for (const TEspecie& e : tabela)
        if (especie == QLatin1String(e.especie)) return e.codigo;
    return nullptr;
}

using L = TCamadaRetorno;

// Return occurrences by layout.
const TOcorrenciaRetorno LinhasOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, L::C240, "02 – Entrada confirmada"},
    {2, T::toRetornoRegistroConfirmado, L::C400, "02-Confirmação de Entrada de Título"},
    {3, T::toRetornoRegistroRecusado, L::C240, "03 – Entrada Rejeitada"},
    {3, T::toRetornoComandoRecusado, L::C400, "03-Comando recusado"},
    {4, T::toRetornoTransferenciaCarteiraEntrada, L::C240, "04 – Transferência de Carteira/Entrada"},
    {5, T::toRetornoTransferenciaCarteiraBaixa, L::C240, "05 – Transferência de Carteira/Baixa"},
    {5, T::toRetornoLiquidadoSemRegistro, L::C400, "05-Liquidado sem registro"},
    {6, T::toRetornoLiquidado, L::C240, "06 – Liquidação"},
    {6, T::toRetornoLiquidado, L::C400, "06-Liquidação Normal"},
    {7, T::toRetornoLiquidadoPorConta, L::C400, "07-Liquidação por Conta"},
    {8, T::toRetornoLiquidadoSaldoRestante, L::C400, "08-Liquidação por Saldo"},
    {9, T::toRetornoBaixaAutomatica, L::C240, "09 – Baixa"},
    {9, T::toRetornoBaixaAutomatica, L::C400, "09-Baixa de Título"},
    {10, T::toRetornoBaixaSolicitada, L::C400, "10-Baixa Solicitada"},
    {11, T::toRetornoTituloEmSer, L::C240, "11 – Títulos em Carteira (em ser)"},
    {11, T::toRetornoTituloEmSer, L::C400, "11-Titulos em Ser"},
    {12, T::toRetornoAbatimentoConcedido, L::C240, "12 – Confirmação Recebimento Instrução de Abatimento"},
    {12, T::toRetornoAbatimentoConcedido, L::C400, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, L::C240,
     "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {13, T::toRetornoAbatimentoCancelado, L::C400, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, L::C240,
     "14 – Confirmação Recebimento Instrução Alteração de Vencimento"},
    {14, T::toRetornoVencimentoAlterado, L::C400, "14-Alteração de Vencimento do Titulo"},
    {15, T::toRetornoBaixadoFrancoPagamento, L::C240, "15 – Franco de Pagamento"},
    {15, T::toRetornoLiquidadoEmCartorio, L::C400, "15-Liquidação em Cartório"},
    {16, T::toRetornoConfirmacaoAlteracaoJurosMora, L::C400, "16-Confirmação de alteração de juros de mora"},
    {17, T::toRetornoLiquidadoSemRegistro, L::C240,
     "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, L::C240,
     "19 – Confirmação Recebimento Instrução de Protesto"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, L::C400,
     "19-Confirmação de recebimento de instruções para protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, L::C240,
     "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {20, T::toRetornoDebitoEmConta, L::C400, "20-Débito em Conta"},
    {21, T::toRetornoNomeSacadoAlterado, L::C400, "21-Alteração do Nome do Sacado"},
    {22, T::toRetornoEnderecoSacadoAlterado, L::C400, "22-Alteração do Endereço do Sacado"},
    {23, T::toRetornoEntradaEmCartorio, L::C240, "23 – Remessa a Cartório"},
    {23, T::toRetornoEntradaEmCartorio, L::C400, "23-Indicação de encaminhamento a cartório"},
    {24, T::toRetornoRetiradoDeCartorio, L::C240, "24 – Retirada de Cartório e Manutenção em Carteira"},
    {24, T::toRetornoProtestoSustado, L::C400, "24-Sustar Protesto"},
    {25, T::toRetornoBaixaPorProtesto, L::C240, "25 – Protestado e Baixado"},
    {25, T::toRetornoJurosDispensados, L::C400, "25-Dispensar Juros"},
    {26, T::toRetornoInstrucaoRejeitada, L::C240, "26 – Instrução Rejeitada"},
    {27, T::toRetornoAlteracaoUsoCedente, L::C240, "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {28, T::toRetornoDebitoTarifas, L::C240, "28 – Débito de Tarifas/Custas"},
    {28, T::toRetornoManutencaoTituloVencido, L::C400, "28-Manutenção de titulo vencido"},
    {29, T::toRetornoOcorrenciasDoSacado, L::C240, "29 – Ocorrências do Sacado"},
    {30, T::toRetornoAlteracaoDadosRejeitados, L::C240, "30 – Alteração de Dados Rejeitada"},
    {31, T::toRetornoDescontoConcedido, L::C400, "31-Conceder desconto"},
    {32, T::toRetornoDescontoCancelado, L::C400, "32-Não conceder desconto"},
    {33, T::toRetornoDescontoRetificado, L::C400, "33-Retificar desconto"},
    {34, T::toRetornoAlterarDataDesconto, L::C400, "34-Alterar data para desconto"},
    {35, T::toRetornoRecebimentoInstrucaoAlterarJuros, L::C400, "35-Cobrar multa"},
    {36, T::toRetornoRecebimentoInstrucaoDispensarJuros, L::C400, "36-Dispensar multa"},
    {37, T::toRetornoDispensarIndexador, L::C400, "37-Dispensar indexador"},
    {38, T::toRetornoDispensarPrazoLimiteRecebimento, L::C400, "38-Dispensar prazo limite para recebimento"},
    {39, T::toRetornoAlterarPrazoLimiteRecebimento, L::C400, "39-Alterar prazo limite para recebimento"},
    {44, T::toRetornoChequeDevolvido, L::C240, "44 – Título pago com cheque devolvido"},
    {44, T::toRetornoChequeDevolvido, L::C400, "44-Título pago com cheque devolvido"},
    {46, T::toRetornoChequePendenteCompensacao, L::C400, "46-Título pago com cheque, aguardando compensação"},
    {50, T::toRetornoChequePendenteCompensacao, L::C240,
     "50 – Título pago com cheque pendente de compensação"},
    {72, T::toRetornoTipoCobrancaAlterado, L::C400, "72-Alteração de tipo de cobrança"},
    {85, T::toRetornoInclusaoNegativacao, L::Ambos, "85 – Inclusão de Negativação"},
    {86, T::toRetornoExclusaoNegativacao, L::Ambos, "86 – Exclusão de Negativação"},
    {96, T::toRetornoDespesasProtesto, L::C400, "96-Despesas de Protesto"},
    {97, T::toRetornoDespesasSustacaoProtesto, L::C400, "97-Despesas de Sustação de Protesto"},
    {98, T::toRetornoDebitoCustasAntecipadas, L::C400, "98-Débito de Custas Antecipadas"},
};
// Wraps the occurrence rows; one code can mean different types per layout (3 is entry rejected in
// 240 but command refused in 400), and Ambos rows serve both.
const TTabelaOcorrencias Ocorrencias(LinhasOcorrencias);

// Installed by the constructor through FTabelas so the base reads these occurrence and remittance
// tables; the third member is left empty.
const TTabelasCodigos Tabelas{&Ocorrencias, CodigosRemessa, {}};

// A row marked Ambos serves either layout; any other row serves only its own.
bool ServeAoLayout(L linha, L layout) {
    return linha == L::Ambos || linha == layout;
}

// Reasons of an occurrence: groups of occurrence types per layout, each with its code texts. The text
// is written after the code and a hyphen.
enum class G {
    // CNAB 240 settlement reasons, shared by automatic write-off, settlement and settlement
    // without registration.
    Liquidacao240,
    // Negativation exclusion reasons, served in both layouts.
    ExclusaoNegativacao,
    // Negativation inclusion reasons, served in both layouts.
    InclusaoNegativacao,
    // CNAB 240 fee and cost debits.
    Tarifas240,
    // CNAB 240 rejection of an entry.
    Recusa240,
    // CNAB 240 write-off reasons; automatic write-off is also in Liquidacao240, which is searched
    // first.
    Baixa240,
    // CNAB 240 entry confirmation reasons.
    Confirmacao240,
    // CNAB 400 refused-command reasons.
    Recusa400,
    // CNAB 400 settlement reasons for normal settlement and settlement at the notary.
    Liquidacao400,
    // CNAB 400 collection-type change and cheque payment reasons.
    Cobranca400
};

// One row per reason table: the layout it applies to and up to three occurrence types that read
// their reasons from it.
struct TGrupoDeMotivos {
    // Reason table this row points at in Motivos.
    G grupo;
    // Layout in which the row applies; Ambos matches both.
    L layout;
    // Fixed room for three types; slots past quantidade hold Nenhum.
    std::array<T, 3> tipos;
    // How many leading slots of tipos are real; GrupoServe never looks past it.
    int quantidade;
};

// Filler for unused slots; it is a remittance type and sits past quantidade anyway, so no return
// occurrence can match it.
constexpr T Nenhum = T::toRemessaRegistrar;

// Order matters: a type in several rows is searched row by row and the first row holding the
// reason wins. For automatic write-off in 240, reason 1 gives "Por saldo" from Liquidacao240,
// while reason 14, absent there, is found in Baixa240 as "Título protestado".
const TGrupoDeMotivos Grupos[] = {
    {G::Liquidacao240,
     L::C240,
     {T::toRetornoBaixaAutomatica, T::toRetornoLiquidado, T::toRetornoLiquidadoSemRegistro},
     3},
    {G::ExclusaoNegativacao,
     L::Ambos,
     {T::toRetornoConfirmacaoPedidoExclNegativacao, T::toRetornoExclusaoNegativacao, Nenhum},
     2},
    {G::InclusaoNegativacao,
     L::Ambos,
     {T::toRetornoConfirmacaoRecebPedidoNegativacao, T::toRetornoInclusaoNegativacao, Nenhum},
     2},
    {G::Tarifas240, L::C240, {T::toRetornoDebitoTarifas, Nenhum, Nenhum}, 1},
    {G::Recusa240, L::C240, {T::toRetornoRegistroRecusado, Nenhum, Nenhum}, 1},
    {G::Baixa240,
     L::C240,
     {T::toRetornoBaixaAutomatica, T::toRetornoBaixaSolicitada, T::toRetornoDebitoEmConta},
     3},
    {G::Confirmacao240, L::C240, {T::toRetornoRegistroConfirmado, Nenhum, Nenhum}, 1},
    {G::Recusa400, L::C400, {T::toRetornoComandoRecusado, Nenhum, Nenhum}, 1},
    {G::Liquidacao400, L::C400, {T::toRetornoLiquidado, T::toRetornoLiquidadoEmCartorio, Nenhum}, 2},
    {G::Cobranca400, L::C400, {T::toRetornoTipoCobrancaAlterado, T::toRetornoTituloPagoEmCheque, Nenhum}, 2},
};

// One reason text, keyed by its table and numeric code.
struct TMotivo {
    // Table the text belongs to; equal codes in different tables mean different things.
    G grupo;
    // Reason number as read from the return, compared as an integer so "07" and "7" agree.
    int codigo;
    // UTF-8 text, converted with fromUtf8 when the description is built.
    const char* texto;
};

// Searched linearly by table and code; within one table each code appears once, so the first match
// is the only one.
const TMotivo Motivos[] = {
    {G::Liquidacao240, 1, "Por saldo"},
    {G::Liquidacao240, 2, "Por conta"},
    {G::Liquidacao240, 3, "Liquidação no guichê de caixa em dinheiro"},
    {G::Liquidacao240, 4, "Compensação eletrônica"},
    {G::Liquidacao240, 5, "Compensação convencional"},
    {G::Liquidacao240, 6, "Por meio eletrônico"},
    {G::Liquidacao240, 7, "Após feriado local"},
    {G::Liquidacao240, 8, "Em cartório"},
    {G::Liquidacao240, 9, "Comandada banco"},
    {G::Liquidacao240, 10, "Comandada cliente arquivo"},
    {G::Liquidacao240, 11, "Comandada cliente on-line"},
    {G::Liquidacao240, 12, "Decurso prazo - cliente"},
    {G::Liquidacao240, 13, "Decurso prazo - banco"},
    {G::Liquidacao240, 30, "Liquidação no guichê de caixa em cheque"},
    {G::Liquidacao240, 99, "Liquidado por agendamento"},

    {G::ExclusaoNegativacao, 1, "Exclusão cancelada"},
    {G::ExclusaoNegativacao, 2, "Exclusão solicitada pelo beneficiário"},
    {G::ExclusaoNegativacao, 3, "Exclusão por liquidação do título"},
    {G::ExclusaoNegativacao, 4, "Exclusão por baixa do título"},
    {G::ExclusaoNegativacao, 5, "Exclusão por decurso de prazo"},
    {G::ExclusaoNegativacao, 6, "Exclusão por determinação judicial"},
    {G::ExclusaoNegativacao, 7, "Exclusão por protesto do título"},
    {G::ExclusaoNegativacao, 8, "Exclusão por alteração dos dados do título"},
    {G::ExclusaoNegativacao, 15, "Exclusão solicitada pelo órgão de proteção ao crédito"},

    {G::InclusaoNegativacao, 1, "Negativação aceita no BB"},
    {G::InclusaoNegativacao, 2, "CPF/CNPJ do pagador inválido"},
    {G::InclusaoNegativacao, 3, "Nome do pagador inválido"},
    {G::InclusaoNegativacao, 4, "Endereço do pagador inválido"},
    {G::InclusaoNegativacao, 5, "CEP do pagador inválido"},
    {G::InclusaoNegativacao, 6, "Título vencido há menos dias que o mínimo exigido"},
    {G::InclusaoNegativacao, 7, "Valor do título inválido para negativação"},
    {G::InclusaoNegativacao, 8, "Pagador pessoa jurídica de direito público"},
    {G::InclusaoNegativacao, 9, "Título com instrução de protesto"},
    {G::InclusaoNegativacao, 10, "Negativação não contratada pelo beneficiário"},
    {G::InclusaoNegativacao, 11, "Título em processo de baixa"},
    {G::InclusaoNegativacao, 12, "Data de vencimento inválida"},
    {G::InclusaoNegativacao, 13, "Título já negativado"},
    {G::InclusaoNegativacao, 14, "Negativação efetivada no órgão de proteção ao crédito"},
    {G::InclusaoNegativacao, 15, "Negativação recusada pelo órgão de proteção ao crédito"},

    {G::Tarifas240, 1, "Tarifa de extrato de posição"},
    {G::Tarifas240, 2, "Tarifa de manutenção de título vencido"},
    {G::Tarifas240, 3, "Tarifa de sustação"},
    {G::Tarifas240, 4, "Tarifa de protesto"},
    {G::Tarifas240, 5, "Tarifa de outras instruções"},
    {G::Tarifas240, 6, "Tarifa de outras ocorrências"},
    {G::Tarifas240, 7, "Tarifa de envio de duplicata ao pagador"},
    {G::Tarifas240, 8, "Custas de protesto"},
    {G::Tarifas240, 9, "Custas de sustação de protesto"},
    {G::Tarifas240, 10, "Custas de cartório distribuidor"},
    {G::Tarifas240, 11, "Custas de edital"},
    {G::Tarifas240, 12, "Tarifa sobre devolução de título vencido"},
    {G::Tarifas240, 13, "Tarifa sobre registro cobrada na baixa/liquidação"},
    {G::Tarifas240, 14, "Tarifa sobre reapresentação automática"},
    {G::Tarifas240, 15, "Tarifa sobre rateio de crédito"},
    {G::Tarifas240, 16, "Tarifa sobre informações via fax"},
    {G::Tarifas240, 17, "Tarifa sobre prorrogação de vencimento"},
    {G::Tarifas240, 18, "Tarifa sobre alteração de abatimento/desconto"},
    {G::Tarifas240, 19, "Tarifa sobre arquivo mensal (em ser)"},
    {G::Tarifas240, 20, "Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},

    {G::Recusa240, 1, "Código do banco inválido"},
    {G::Recusa240, 2, "Código do registro detalhe inválido"},
    {G::Recusa240, 3, "Código do segmento inválido"},
    {G::Recusa240, 4, "Código de movimento não permitido para a carteira"},
    {G::Recusa240, 5, "Código de movimento inválido"},
    {G::Recusa240, 6, "Tipo/número de inscrição do beneficiário inválidos"},
    {G::Recusa240, 7, "Agência/conta/DV inválido"},
    {G::Recusa240, 8, "Nosso número inválido"},
    {G::Recusa240, 9, "Nosso número duplicado"},
    {G::Recusa240, 10, "Carteira inválida"},
    {G::Recusa240, 11, "Forma de cadastramento do título inválida"},
    {G::Recusa240, 12, "Tipo de documento inválido"},
    {G::Recusa240, 13, "Identificação da emissão do boleto inválida"},
    {G::Recusa240, 14, "Identificação da distribuição do boleto inválida"},
    {G::Recusa240, 15, "Características da cobrança incompatíveis"},
    {G::Recusa240, 16, "Data de vencimento inválida"},
    {G::Recusa240, 17, "Data de vencimento anterior à data de emissão"},
    {G::Recusa240, 18, "Vencimento fora do prazo de operação"},
    {G::Recusa240, 19, "Título a cargo de bancos correspondentes com vencimento inferior ao prazo"},
    {G::Recusa240, 20, "Valor do título inválido"},
    {G::Recusa240, 21, "Espécie do título inválida"},
    {G::Recusa240, 22, "Espécie do título não permitida para a carteira"},
    {G::Recusa240, 23, "Aceite inválido"},
    {G::Recusa240, 24, "Data da emissão inválida"},
    {G::Recusa240, 25, "Data da emissão posterior à data de entrada"},
    {G::Recusa240, 26, "Código de juros de mora inválido"},
    {G::Recusa240, 27, "Valor/taxa de juros de mora inválido"},
    {G::Recusa240, 28, "Código do desconto inválido"},
    {G::Recusa240, 29, "Valor do desconto maior ou igual ao valor do título"},
    {G::Recusa240, 30, "Desconto a conceder não confere"},
    {G::Recusa240, 31, "Concessão de desconto - já existe desconto anterior"},
    {G::Recusa240, 32, "Valor do IOF inválido"},
    {G::Recusa240, 33, "Valor do abatimento inválido"},
    {G::Recusa240, 34, "Valor do abatimento maior ou igual ao valor do título"},
    {G::Recusa240, 35, "Abatimento a conceder não confere"},
    {G::Recusa240, 36, "Concessão de abatimento - já existe abatimento anterior"},
    {G::Recusa240, 37, "Código para protesto inválido"},
    {G::Recusa240, 38, "Prazo para protesto inválido"},
    {G::Recusa240, 39, "Pedido de protesto não permitido para o título"},
    {G::Recusa240, 40, "Título com ordem de protesto emitida"},
    {G::Recusa240, 41, "Pedido de cancelamento/sustação para título sem instrução de protesto"},
    {G::Recusa240, 42, "Código para baixa/devolução inválido"},
    {G::Recusa240, 43, "Prazo para baixa/devolução inválido"},
    {G::Recusa240, 44, "Código da moeda inválido"},
    {G::Recusa240, 45, "Nome do pagador não informado"},
    {G::Recusa240, 46, "Tipo/número de inscrição do pagador inválidos"},
    {G::Recusa240, 47, "Endereço do pagador não informado"},
    {G::Recusa240, 48, "CEP inválido"},
    {G::Recusa240, 49, "CEP sem praça de cobrança"},
    {G::Recusa240, 50, "CEP referente a um banco correspondente"},
    {G::Recusa240, 51, "CEP incompatível com a unidade da federação"},
    {G::Recusa240, 52, "Unidade da federação inválida"},
    {G::Recusa240, 53, "Tipo/número de inscrição do sacador/avalista inválidos"},
    {G::Recusa240, 54, "Sacador/avalista não informado"},
    {G::Recusa240, 55, "Nosso número no banco correspondente não informado"},
    {G::Recusa240, 56, "Código do banco correspondente não informado"},
    {G::Recusa240, 57, "Código da multa inválido"},
    {G::Recusa240, 58, "Data da multa inválida"},
    {G::Recusa240, 59, "Valor/percentual da multa inválido"},
    {G::Recusa240, 60, "Movimento para título não cadastrado"},
    {G::Recusa240, 61, "Alteração da agência cobradora/DV inválida"},
    {G::Recusa240, 62, "Tipo de impressão inválido"},
    {G::Recusa240, 63, "Entrada para título já cadastrado"},
    {G::Recusa240, 64, "Número da linha inválido"},
    {G::Recusa240, 65, "Código do banco para débito inválido"},
    {G::Recusa240, 66, "Agência/conta/DV para débito inválido"},
    {G::Recusa240, 67, "Dados para débito incompatíveis com a identificação da emissão do boleto"},
    {G::Recusa240, 88, "Arquivo em duplicidade"},
    {G::Recusa240, 99, "Outros motivos"},

    {G::Baixa240, 0, "Solicitada pelo cliente"},
    {G::Baixa240, 14, "Título protestado"},
    {G::Baixa240, 15, "Título Excluído"},
    {G::Baixa240, 18, "Por alteração de carteira"},
    {G::Baixa240, 19, "Débito automático"},
    {G::Baixa240, 31, "Liquidado anteriormente"},
    {G::Baixa240, 32, "Habilitado em processo"},
    {G::Baixa240, 33, "Incobrável por nosso intermédio"},
    {G::Baixa240, 34, "Transferido para créditos em liquidação"},
    {G::Baixa240, 46, "Por alteração da variação"},
    {G::Baixa240, 47, "Por alteração da variação"},
    {G::Baixa240, 51, "Acerto"},
    {G::Baixa240, 90, "Baixa automática"},

    {G::Confirmacao240, 0, "Por meio magnético"},
    {G::Confirmacao240, 11, "Por via convencional"},
    {G::Confirmacao240, 16, "Por alteração do código do beneficiário"},
    {G::Confirmacao240, 17, "Por alteração da variação"},
    {G::Confirmacao240, 18, "Por alteração de carteira"},

    {G::Recusa400, 1, "Identificação inválida"},
    {G::Recusa400, 2, "Variação da carteira inválida"},
    {G::Recusa400, 3, "Valor dos juros por um dia inválido"},
    {G::Recusa400, 4, "Valor do desconto inválido"},
    {G::Recusa400, 5, "Espécie de título inválida para carteira/variação"},
    {G::Recusa400, 6, "Espécie de valor variável inválida"},
    {G::Recusa400, 7, "Prefixo da agência usuária inválido"},
    {G::Recusa400, 8, "Valor do título/apólice inválido"},
    {G::Recusa400, 9, "Data de vencimento inválida"},
    {G::Recusa400, 10, "Fora do prazo/só admissível na carteira"},
    {G::Recusa400, 11, "Inexistência de margem para desconto"},
    {G::Recusa400, 12, "O banco não tem agência na praça do pagador"},
    {G::Recusa400, 13, "Razões cadastrais"},
    {G::Recusa400, 14, "Pagador interligado com o sacador"},
    {G::Recusa400, 15, "Título sacado contra órgão do poder público"},
    {G::Recusa400, 16, "Título preenchido de forma irregular"},
    {G::Recusa400, 17, "Título rasurado"},
    {G::Recusa400, 18, "Endereço do pagador não localizado ou incompleto"},
    {G::Recusa400, 19, "Código do beneficiário inválido"},
    {G::Recusa400, 20, "Nome/endereço do cliente não informado"},
    {G::Recusa400, 21, "Carteira inválida"},
    {G::Recusa400, 22, "Quantidade de valor variável inválida"},
    {G::Recusa400, 23, "Faixa nosso número excedida"},
    {G::Recusa400, 24, "Valor do abatimento inválido"},
    {G::Recusa400, 25, "Novo número do título dado pelo beneficiário inválido"},
    {G::Recusa400, 26, "Valor do IOF de seguro inválido"},
    {G::Recusa400, 27, "Nome do pagador/beneficiário inválido"},
    {G::Recusa400, 28, "Data do novo vencimento inválida"},
    {G::Recusa400, 29, "Endereço não informado"},
    {G::Recusa400, 30, "Registro de título já liquidado"},
    {G::Recusa400, 31, "Número do borderô inválido"},
    {G::Recusa400, 32, "Nome da pessoa autorizada inválido"},
    {G::Recusa400, 33, "Nosso número já existente"},
    {G::Recusa400, 34, "Número da prestação do contrato inválido"},
    {G::Recusa400, 35, "Percentual de desconto inválido"},
    {G::Recusa400, 36, "Dias para fichamento de protesto inválido"},
    {G::Recusa400, 37, "Data de emissão do título inválida"},
    {G::Recusa400, 38, "Data do vencimento anterior à data da emissão do título"},
    {G::Recusa400, 39, "Comando de alteração indevido para a carteira"},
    {G::Recusa400, 40, "Tipo de moeda inválido"},
    {G::Recusa400, 41, "Abatimento não permitido"},
    {G::Recusa400, 42, "CEP/UF inválido ou não compatíveis"},
    {G::Recusa400, 43, "Código de unidade variável incompatível com a data de emissão do título"},
    {G::Recusa400, 44, "Dados para débito ao pagador inválidos"},
    {G::Recusa400, 45, "Carteira/variação encerrada"},
    {G::Recusa400, 46, "Convênio encerrado"},
    {G::Recusa400, 47, "Título tem valor diverso do informado"},
    {G::Recusa400, 48, "Motivo de baixa inválido para a carteira"},
    {G::Recusa400, 49, "Abatimento a cancelar não consta do título"},
    {G::Recusa400, 50, "Comando incompatível com a carteira"},
    {G::Recusa400, 51, "Código do convenente inválido"},
    {G::Recusa400, 52, "Abatimento igual ou maior que o valor do título"},
    {G::Recusa400, 53, "Título já se encontra na situação pretendida"},
    {G::Recusa400, 54, "Título fora do prazo admitido para a conta 1"},
    {G::Recusa400, 55, "Novo vencimento fora dos limites"},
    {G::Recusa400, 56, "Título não pertence ao convenente"},
    {G::Recusa400, 57, "Variação incompatível com a carteira"},
    {G::Recusa400, 58, "Impossível a transferência para a carteira indicada"},
    {G::Recusa400, 59, "Título vencido em transferência para a carteira 51"},
    {G::Recusa400, 60, "Título com prazo superior a 179 dias em transferência para a carteira 51"},
    {G::Recusa400, 61, "Título já foi fichado para protesto"},
    {G::Recusa400, 62, "Alteração da situação de débito inválida para o código de responsabilidade"},
    {G::Recusa400, 63, "DV do nosso número inválido"},
    {G::Recusa400, 64, "Título não passível de débito/baixa - situação anormal"},
    {G::Recusa400, 65, "Título com ordem de não protestar - não pode ser encaminhado a cartório"},
    {G::Recusa400, 66, "Número do documento do pagador (CNPJ/CPF) inválido"},
    {G::Recusa400, 67, "Título/carnê rejeitado"},
    {G::Recusa400, 68, "Código/data/percentual de multa inválido"},
    {G::Recusa400, 69, "Valor/percentual de juros inválido"},
    {G::Recusa400, 70, "Título já se encontra isento de juros"},
    {G::Recusa400, 71, "Código de juros inválido"},
    {G::Recusa400, 72, "Prefixo da agência cobradora inválido"},
    {G::Recusa400, 73, "Número do controle do participante inválido"},
    {G::Recusa400, 74, "Cliente não cadastrado no CIOPE (desconto/vendor)"},
    {G::Recusa400, 75, "Quantidade de dias do prazo limite para recebimento de título vencido inválida"},
    {G::Recusa400, 76, "Título excluído automaticamente por decurso de prazo CIOPE"},
    {G::Recusa400, 77, "Título vencido transferido para a conta 1 - carteira vinculada"},
    {G::Recusa400, 80, "Nosso número inválido"},
    {G::Recusa400, 81, "Data para concessão do desconto inválida"},
    {G::Recusa400, 82, "CEP do pagador inválido"},
    {G::Recusa400, 83, "Carteira/variação não localizada no beneficiário"},
    {G::Recusa400, 84, "Título não localizado na existência"},
    {G::Recusa400, 99, "Outros motivos"},

    {G::Liquidacao400, 1, "Liquidação normal"},
    {G::Liquidacao400, 2, "Liquidação parcial"},
    {G::Liquidacao400, 3, "Liquidação por saldo"},
    {G::Liquidacao400, 4, "Liquidação com cheque a compensar"},
    {G::Liquidacao400, 5, "Liquidação de título sem registro (carteira 7 tipo 4)"},
    {G::Liquidacao400, 7, "Liquidação na apresentação"},
    {G::Liquidacao400, 9, "Liquidação em cartório"},

    {G::Cobranca400, 0, "Transferência de título de cobrança simples para descontada ou vice-versa"},
    {G::Cobranca400, 52, "Reembolso de título vendor ou descontado"},
};

// True only when the row applies to this layout and the type is among its first quantidade slots.
bool GrupoServe(const TGrupoDeMotivos& g, L layout, T tipo) {
    if (!ServeAoLayout(g.layout, layout)) return false;
    for (int i = 0; i < g.quantidade; ++i)
        if (g.tipos[std::size_t(i)] == tipo) return true;
    return false;
}

const QString Campo = QStringLiteral("campo do retorno");

} // namespace

// Agency 4, account 12 and carteira 2 wide; accepted mora codes are the characters "1", "2" and
// "3". The nosso-número maximum is set to 0 here, while CalcularTamMaximoNossoNumero computes one
// per title.
TVzBancoBrasil::TVzBancoBrasil(TVzBanco& banco)
    : TVzBancoClass(banco, 1, 9, QStringLiteral("Banco do Brasil")) {
    FTamanhoMaximoNossoNum = 0;
    FTamanhoAgencia = 4;
    FTamanhoConta = 12;
    FTamanhoCarteira = 2;
    FCodigosMoraAceitos = QStringLiteral("123");
    FTabelas = &Tabelas;
}

// Trims the agreement, then drops leading zeros, so " 0012345 " gives "12345" (five significant
// digits). It throws when nothing is left or when more than seven digits remain. The error quotes
// the trimmed original, zeros included.
QString TVzBancoBrasil::ConvenioSignificativo() const {
    const QString convenio = SemZerosAEsquerda(Cedente().Convenio().trimmed());
    if (convenio.isEmpty())
        throw EVeloraErro(QStringLiteral("Banco do Brasil requer que o Convênio do Cedente seja informado."));
    // Longer agreements have no nosso-número form and no valid barcode in the bank's layouts.
    if (convenio.size() > 7)
        throw EVeloraErro(QStringLiteral("Banco do Brasil: o Convênio do Cedente (%1) tem mais de 7 dígitos "
                                         "significativos e não é aceito.")
                              .arg(Cedente().Convenio().trimmed()));
    return convenio;
}

// The agreement check runs first, so a missing agreement is reported before a missing carteira;
// the third argument is ignored. The 17-digit form is chosen only when the typed number already
// has 11 or more characters, with agreement 6 and carteira 16/18 or agreement 7 and carteira 18.
int TVzBancoBrasil::CalcularTamMaximoNossoNumero(const QString& carteira, const QString& nossoNumero,
                                                 const QString&) {
    const int c = int(ConvenioSignificativo().size());
    const QString w = carteira.trimmed();
    if (w.isEmpty())
        throw EVeloraErro(
            QStringLiteral("Banco do Brasil requer que a carteira seja informada antes do Nosso Número."));
    const qsizetype n = nossoNumero.trimmed().size();
    // E.g. agreement "123456", carteira "18" and a typed number of 12 digits give 17; the same
    // with "42" as number falls through to the width by agreement length.
    if (n >= 11 && ((c == 6 && Em(w, {"16", "18"})) || (c == 7 && w == QLatin1String("18")))) return 17;
    // Up to four agreement digits: seven for the title's sequence.
    if (c <= 4) return 7;
    if (c == 5) return 5;
    // Six-digit agreement: five digits in carteiras 12, 15, 17 and 18, eleven in any other, e.g.
    // carteira "11" gives 11.
    if (c == 6) return Em(w, {"12", "15", "17", "18"}) ? 5 : 11;
    // Seven-digit agreement outside the 17-digit case: ten digits.
    return 10;
}

// The result is either the 17-digit form alone, or the agreement followed by the title's sequence.
// Agreement "1234" with number "56" gives "12340000056" (4 + 7 = 11). Agreement "12345" gives
// "01234500056" (6 + 5 = 11). Agreement "1234567" gives "12345670000000056" (7 + 10 = 17).
QString TVzBancoBrasil::MontarNossoNumeroCompleto(const TVzTitulo& titulo) {
    const QString convenio = ConvenioSignificativo();
    const int l = CalcularTamMaximoNossoNumero(titulo.Carteira(), titulo.NossoNumero(), {});
    // Trimmed but not stripped of non-digits; the width checks see the number as typed.
    const QString nosso = titulo.NossoNumero().trimmed();
    const qsizetype c = convenio.size();
    // Only here is the title's own number the whole nosso número: 17 digits with no agreement
    // prefix.
    if (c == 6 && Em(titulo.Carteira().trimmed(), {"16", "18"}) && l == 17)
        return Ajustado(nosso, 17, CampoNossoNumero);
    // The title's own sequence: its significant digits must fit, never a cut that repeats numbers.
    if (c <= 4) return Texto::ZerosEsquerda(convenio, 4) + Ajustado(nosso, 7, CampoNossoNumero);
    // Five- and six-digit agreements are padded to six, leaving five digits for the sequence.
    if (c <= 6) return Texto::ZerosEsquerda(convenio, 6) + Ajustado(nosso, 5, CampoNossoNumero);
    // Seven-digit agreements go in as they are, so this branch always yields 17 characters.
    return convenio + Ajustado(nosso, 10, CampoNossoNumero);
}

// No check digit for seven-digit agreements, nor for the 17-digit form of six-digit ones; every
// other form gets one appended.
bool TVzBancoBrasil::NossoNumeroSemDigito(const TVzTitulo& titulo) {
    const qsizetype c = ConvenioSignificativo().size();
    if (c == 7) return true;
    return c == 6 && CalcularTamMaximoNossoNumero(titulo.Carteira(),
                                                  Texto::SomenteNumeros(titulo.NossoNumero()), {}) == 17;
}

// Runs the shared calculator over the full nosso número with weights from 9 down to 2. A final
// value of 10 is printed as "X" and any other as its decimal digit.
QString TVzBancoBrasil::CalcularDigitoVerificador(const TVzTitulo& titulo) {
    // The calculator is reached by reference, so every setting it needs is applied again on each
    // call before Calcular.
    TVzCalcDigito& modulo = Modulo();
    modulo.CalculoPadrao();
    modulo.SetMultiplicadorInicial(9);
    modulo.SetMultiplicadorFinal(2);
    modulo.SetDocumento(MontarNossoNumeroCompleto(titulo));
    modulo.Calcular();
    const int resto = modulo.ModuloFinal();
    return resto == 10 ? QStringLiteral("X") : QString::number(resto);
}

// Always returns 25 characters. A seven-digit agreement gives "000000" + 17-digit number +
// carteira (6 + 17 + 2). The six-digit long form gives agreement + 17 digits + "21" (6 + 17 + 2).
// The 11-digit forms give number + agency 4 + account 8 + carteira 2 (11 + 4 + 8 + 2).
QString TVzBancoBrasil::MontarCampoLivre(const TVzTitulo& titulo) {
    const TVzCedente& cedente = Cedente();
    const QString convenio = ConvenioSignificativo();
    const QString completo = MontarNossoNumeroCompleto(titulo);
    // Throws when the carteira has more significant digits than its two positions.
    const QString carteira = Ajustado(titulo.Carteira(), 2, QStringLiteral("Carteira"));
    if (completo.size() == 17)
        return (convenio.size() == 7 ? QStringLiteral("000000") + completo + carteira
                                     : convenio + completo + QStringLiteral("21"));
    // Agency and account are cut to their digits before the width check, so "1234-5" counts as
    // "12345" and is refused at width 4.
    return completo + Ajustado(Texto::SomenteNumeros(cedente.Agencia()), 4, QStringLiteral("Agência")) +
           Ajustado(Texto::SomenteNumeros(cedente.Conta()), 8, QStringLiteral("Conta")) + carteira;
}

// Printed form: the full number, then a hyphen and the check digit when the form has one, e.g.
// "12340000056-" followed by the digit.
QString TVzBancoBrasil::MontarCampoNossoNumero(const TVzTitulo& titulo) {
    const QString completo = MontarNossoNumeroCompleto(titulo);
    if (NossoNumeroSemDigito(titulo)) return completo;
    return completo + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

// Agency and account with their digits as "agency-digit/account-digit"; the account goes through a
// 64-bit integer, so "00012345" prints "12345" and a non-numeric account prints "0".
QString TVzBancoBrasil::MontarCampoCodigoCedente(const TVzTitulo&) const {
    const TVzCedente& c = Cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito() + QLatin1Char('/') +
           QString::number(Texto::TextoParaInteiro64(c.Conta(), 0)) + QLatin1Char('-') + c.ContaDigito();
}

// Carteira alone when no modality is set, otherwise e.g. "17/019" for carteira "17" and modality
// "019".
QString TVzBancoBrasil::MontarCampoCarteira(const TVzTitulo& titulo) const {
    const QString& modalidade = Cedente().Modalidade();
    return modalidade.isEmpty() ? titulo.Carteira() : titulo.Carteira() + QLatin1Char('/') + modalidade;
}

// The layout comes from the boleto's remittance layout setting, and anything other than c240 is
// read as CNAB 400. Rows are walked in Grupos order, and the first serving row that holds the code
// returns "NN-text". A type with serving rows but no matching code returns an empty string, and a
// type with no rows returns "NN - Outros Motivos".
QString TVzBancoBrasil::CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const {
    const L layout = Boleto().LayoutRemessa() == TVzLayoutRemessa::c240 ? L::C240 : L::C400;
    // Two-digit zero-filled code prefixed to the text, so reason 8 reads "08-".
    const QString codigo = Texto::IntToStrZero(motivo, 2);
    bool tipoComTabela = false;
    for (const TGrupoDeMotivos& g : Grupos) {
        if (!GrupoServe(g, layout, tipo)) continue;
        // Remembers that some table covers this type even when none holds the reason, which picks
        // empty versus "Outros Motivos" below.
        tipoComTabela = true;
        for (const TMotivo& m : Motivos)
            if (m.grupo == g.grupo && m.codigo == motivo)
                return codigo + QLatin1Char('-') + QString::fromUtf8(m.texto);
    }
    // Types whose only table is the second CNAB 240 one answer any other reason as the rest do.
    const bool soSegundaTabela =
        layout == L::C240 && Em(int(tipo), {int(T::toRetornoBaixaSolicitada), int(T::toRetornoDebitoEmConta),
                                            int(T::toRetornoRegistroConfirmado)});
    // E.g. in 240 an entry rejection with reason 70 finds Recusa240 but no code 70, so it returns
    // empty, while a confirmed entry with reason 70 gets "70 - Outros Motivos".
    if (tipoComTabela && !soSegundaTabela) return {};
    return codigo + QStringLiteral(" - Outros Motivos");
}

// Zerado writes 20 zeros with a blank digit so the number is left for the bank to assign.
// Otherwise it writes the full number with its check digit, or an empty digit for forms that have
// none.
TVzNossoNumeroRemessa TVzBancoBrasil::NossoNumeroRegistro(const TVzTitulo& titulo, bool zerado) {
    if (zerado) return {QString(20, QLatin1Char('0')), QStringLiteral(" ")};
    return {MontarNossoNumeroCompleto(titulo),
            NossoNumeroSemDigito(titulo) ? QString() : CalcularDigitoVerificador(titulo)};
}

// Writes the CNAB 240 file header and the lot header as one remittance entry; the transactions and
// trailer of the same file depend on the counters reset here.
void TVzBancoBrasil::GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) {
    // A file begins its counts anew, also after a run that stopped half-way.
    FSegmentos240 = 0;
    FQtMsg = 0;
    const TVzCedente& cedente = Cedente();
    const TVzBoleto& boleto = Boleto();
    // Read once so the date and time written at 144–157 come from the same instant.
    const QDateTime agora = boleto.Agora();
    // File layout versions paired with their lot versions; a configured version not listed falls
    // back to 30 and 20.
    static constexpr std::array<std::pair<int, int>, 7> Versoes = {
        {{30, 20}, {40, 30}, {80, 40}, {82, 41}, {83, 42}, {84, 43}, {87, 45}}};
    int versao = 30, versaoLote = 20;
    // E.g. FLayoutVersaoArquivo 84 selects file version 84 and lot version 43.
    for (const auto& [arquivo, lote] : Versoes)
        if (arquivo == FLayoutVersaoArquivo) versao = arquivo, versaoLote = lote;
    // "2" for a legal entity, "1" for any other inscription type.
    const QString inscricao =
        cedente.TipoInscricao() == TVzPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1");
    // The whole file takes the carteira of the first boleto in the list; an empty list writes an
    // empty carteira.
    const QString carteira =
        boleto.ListadeBoletos().Count() > 0 ? boleto.ListadeBoletos()[0].Carteira() : QString();
    const QString agencia = Texto::SomenteNumeros(cedente.Agencia());
    const QString conta = Texto::SomenteNumeros(cedente.Conta());
    // Writes the same 40-position block (agreement, fixed "0014", carteira, modality, agency,
    // account and their digits) from a given start: 33–72 in the file header and 34–73 in the lot
    // header.
    const auto contaCedente = [&](TRegistroCNAB& r, int inicio) {
        r.NumeroTexto(inicio, inicio + 8, cedente.Convenio().trimmed(), QStringLiteral("Convênio"))
            .Texto(inicio + 9, inicio + 12, QStringLiteral("0014"))
            .Texto(inicio + 13, inicio + 14, carteira)
            .NumeroTexto(inicio + 15, inicio + 17, cedente.Modalidade().trimmed(),
                         QStringLiteral("Modalidade"))
            .Brancos(inicio + 18, inicio + 19)
            .NumeroTexto(inicio + 20, inicio + 24, agencia, QStringLiteral("Agência"))
            .Texto(inicio + 25, inicio + 25, DigitoOuZero(cedente.AgenciaDigito()))
            .NumeroTexto(inicio + 26, inicio + 37, conta, QStringLiteral("Conta"))
            .Texto(inicio + 38, inicio + 38, DigitoOuZero(cedente.ContaDigito()))
            .Brancos(inicio + 39, inicio + 39);
    };

    // The "CSP" marker at 223–225 is written only for file version 30; newer versions leave it
    // empty.
    TRegistroCNAB arquivo(240);
    arquivo.Texto(1, 3, QStringLiteral("001"))
        .Texto(4, 7, QStringLiteral("0000"))
        .Texto(8, 8, QStringLiteral("0"))
        .Brancos(9, 17)
        .Texto(18, 18, inscricao)
        .Documento(19, 32, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"));
    contaCedente(arquivo, 33);
    // Name cut to 30 characters, upper-cased and stripped of accents; the lot header below writes
    // it as given.
    arquivo.Texto(73, 102, Texto::RemoverAcentos(MaiusculasRegistro(cedente.Nome().left(30))))
        .Texto(103, 132, QStringLiteral("BANCO DO BRASIL"))
        .Brancos(133, 142)
        .Texto(143, 143, QStringLiteral("1"))
        .Data(144, 151, agora.date())
        .Texto(152, 157, agora.time().toString(QStringLiteral("HHmmss")))
        .Numero(158, 163, numeroRemessa, QStringLiteral("Número da remessa"))
        .Numero(164, 166, versao, QStringLiteral("Versão do layout do arquivo"))
        .Zeros(167, 171)
        .Brancos(172, 191)
        .Zeros(192, 211)
        .Brancos(212, 222)
        .Texto(223, 225, versao == 30 ? QStringLiteral("CSP") : QString())
        .Zeros(226, 228)
        .Brancos(229, 240);

    // Lot 0001 with the lot layout version chosen above; the remittance number is repeated at
    // 184–191.
    TRegistroCNAB lote(240);
    lote.Texto(1, 3, QStringLiteral("001"))
        .Texto(4, 7, QStringLiteral("0001"))
        .Texto(8, 11, QStringLiteral("1R01"))
        .Zeros(12, 13)
        .Numero(14, 16, versaoLote, QStringLiteral("Versão do layout do lote"))
        .Brancos(17, 17)
        .Texto(18, 18, inscricao)
        .Documento(19, 33, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"));
    contaCedente(lote, 34);
    lote.Texto(74, 103, cedente.Nome())
        .Brancos(104, 183)
        .Numero(184, 191, numeroRemessa, QStringLiteral("Número da remessa"))
        .Data(192, 199, boleto.Hoje())
        .Zeros(200, 207)
        .Brancos(208, 240);
    // The file header goes first and the lot header after it, in the same entry.
    remessa.append(arquivo);
    remessa.Continuar(lote);
}

// Writes one title as segments P, Q and R, plus S when the slip is e-mailed, each numbered by
// FSegmentos240. It adds one to FQtMsg per S so the trailer can count the extra record.
void TVzBancoBrasil::GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    const TVzSacadoAvalista& avalista = sacado.SacadoAvalista;
    // E-mail delivery changes the emission code and is the only case that writes segment S.
    const bool email = titulo.CarteiraEnvio() == TVzCarteiraEnvio::tceBancoEmail;
    const int carteira = CarteiraInteira(titulo.Carteira());
    // Carteiras 11, 12, 15, 17, 31 and 51 send a zeroed nosso número when the bank emits and the
    // title's number is zero or not numeric, e.g. carteira 17 with an empty number.
    const bool zerado = Em(carteira, {11, 12, 15, 17, 31, 51}) &&
                        cedente.ResponEmissao() != TVzResponEmissao::tbCliEmite &&
                        Texto::TextoParaInteiro64(titulo.NossoNumero(), 0) == 0;
    const TVzNossoNumeroRemessa nosso = NossoNumeroRegistro(titulo, zerado);
    const QString movimento = Movimento(Movimentos240, titulo.OcorrenciaOriginal().Tipo());
    // A null result makes segment P write the species abbreviation itself.
    const char* especie = Especie(Especies240, titulo.EspecieDoc());

    // Emission code by who emits: bank-emitted slips are "11", or "13" by e-mail. Re-emitted ones
    // are "41", or "43" by e-mail. "52" covers the bank not re-emitting, and any other case,
    // client emission included, is "22".
    QString emissao;
    switch (cedente.ResponEmissao()) {
    case TVzResponEmissao::tbBancoEmite:
        emissao = email ? QStringLiteral("13") : QStringLiteral("11");
        break;
    case TVzResponEmissao::tbBancoReemite:
        emissao = email ? QStringLiteral("43") : QStringLiteral("41");
        break;
    case TVzResponEmissao::tbBancoNaoReemite:
        emissao = QStringLiteral("52");
        break;
    default:
        emissao = QStringLiteral("22");
    }

    // A direct special title starts as "7"; any other takes the base's code for its
    // characteristic.
    QString codigoCarteira = titulo.CaracTitulo() == TVzCaracTitulo::tcDiretaEspecial
                                 ? QStringLiteral("7")
                                 : CaracTituloToCodigo(titulo);
    const QString cc = codigoCarteira;
    // The code is kept only for carteiras 11/12 with "1", carteiras 11/17 with "2", "3" or "4",
    // and any code in carteiras 31 and 51.
    const bool mantem = ((carteira == 11 || carteira == 12) && cc == QLatin1String("1")) ||
                        ((carteira == 11 || carteira == 17) && Em(cc, {"2", "3", "4"})) || carteira == 31 ||
                        carteira == 51;
    // E.g. carteira 17 with code "1" or carteira 12 with code "2" is written as "7".
    if (!mantem) codigoCarteira = QStringLiteral("7");

    const bool comJuros = titulo.ValorMoraJuros() > Currency();
    // An explicit mora code wins; otherwise "1" when interest is positive and "3" when not.
    const QString codigoMora = !titulo.CodigoMora().isEmpty()
                                   ? titulo.CodigoMora()
                                   : (comJuros ? QStringLiteral("1") : QStringLiteral("3"));
    // Without interest the date is left invalid rather than taken from the title.
    const QDate dataJuros = comJuros ? titulo.DataMoraJuros() : QDate();

    // Discount code "0" without a discount, "3" when no valid date, "2" for a percentage until the
    // given date, "1" otherwise.
    const bool comDesconto = titulo.ValorDesconto() > Currency();
    QString codigoDesconto = QStringLiteral("0");
    if (comDesconto)
        codigoDesconto = !titulo.DataDesconto().isValid() ? QStringLiteral("3")
                         : titulo.TipoDesconto() == TVzTipoDesconto::tdPercentualAteDataInformada
                             ? QStringLiteral("2")
                             : QStringLiteral("1");

    QString codigoProtesto;
    // Protest code "1" for calendar days, "2" for business days, "8" for negativation; any other
    // choice follows the title's protest day type.
    switch (titulo.CodigoNegativacao()) {
    case TVzCodigoNegativacao::cnProtestarCorrido:
        codigoProtesto = QStringLiteral("1");
        break;
    case TVzCodigoNegativacao::cnProtestarUteis:
        codigoProtesto = QStringLiteral("2");
        break;
    case TVzCodigoNegativacao::cnNegativar:
        codigoProtesto = QStringLiteral("8");
        break;
    default:
        codigoProtesto = titulo.TipoDiasProtesto() == TVzTipoDiasIntrucao::diUteis ? QStringLiteral("2")
                                                                                   : QStringLiteral("1");
    }
    // Negativation counts its own days, every other code counts protest days.
    int diasProtesto =
        codigoProtesto == QLatin1String("8") ? titulo.DiasDeNegativacao() : titulo.DiasDeProtesto();
    // No positive days means no protest: code "3" with 0 days, which overrides even a negativation
    // request.
    if (diasProtesto <= 0) codigoProtesto = QStringLiteral("3"), diasProtesto = 0;

    // Common start of every segment; the pre-increment makes the first segment after a header
    // number 1, and each following segment one more across titles.
    const auto inicio = [&](TRegistroCNAB& r, const char* letra) {
        r.Texto(1, 8, QStringLiteral("00100013"))
            .Numero(9, 13, ++FSegmentos240, QStringLiteral("Sequência do registro no lote"))
            .Texto(14, 14, QLatin1String(letra))
            .Brancos(15, 15)
            .Texto(16, 17, movimento);
    };
    // Zero or negative amounts are written as zeros, never passed to Valor.
    const auto valorOuZeros = [](TRegistroCNAB& r, int ini, int fim, Currency valor, const QString& campo) {
        if (valor > Currency())
            r.Valor(ini, fim, valor, campo);
        else
            r.Zeros(ini, fim);
    };

    TRegistroCNAB p(240);
    inicio(p, "P");
    // Agency and account come from the cedente as typed; a missing digit is written as "0".
    p.NumeroTexto(18, 22, cedente.Agencia(), QStringLiteral("Agência"))
        .Texto(23, 23, DigitoOuZero(cedente.AgenciaDigito()))
        .NumeroTexto(24, 35, cedente.Conta(), QStringLiteral("Conta"))
        .Texto(36, 36, DigitoOuZero(cedente.ContaDigito()))
        .Brancos(37, 37)
        .Texto(38, 57, nosso.Numero + nosso.Digito)
        .Texto(58, 58, codigoCarteira)
        .Texto(59, 59, QStringLiteral("1"))
        .Numero(60, 60, cedente.TipoDocumento(), QStringLiteral("Tipo de documento"))
        .Texto(61, 62, emissao)
        .Texto(63, 77, titulo.NumeroDocumento())
        .Data(78, 85, titulo.Vencimento())
        .Valor(86, 100, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Zeros(101, 105)
        .Brancos(106, 106)
        .Texto(107, 108, especie ? QString(QLatin1String(especie)) : titulo.EspecieDoc())
        .Texto(109, 109, AceiteToCodigo(titulo))
        .Data(110, 117, titulo.DataDocumento())
        .TextoDireita(118, 118, codigoMora.trimmed())
        .Data(119, 126, dataJuros);
    // Interest amount only when positive, matching codigoMora "3" for no interest.
    valorOuZeros(p, 127, 141, titulo.ValorMoraJuros(), QStringLiteral("Juros de mora"));
    // Discount date only when there is a discount.
    p.Texto(142, 142, codigoDesconto).Data(143, 150, comDesconto ? titulo.DataDesconto() : QDate());
    valorOuZeros(p, 151, 165, titulo.ValorDesconto(), QStringLiteral("Valor do desconto"));
    // Protest code and days from the decisions above; positions 224–229 are fixed texts.
    p.Valor(166, 180, titulo.ValorIOF(), QStringLiteral("Valor do IOF"))
        .Valor(181, 195, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"))
        .Texto(196, 220, titulo.SeuNumero())
        .Texto(221, 221, codigoProtesto)
        .Numero(222, 223, diasProtesto, QStringLiteral("Dias de protesto"))
        .Texto(224, 227, QStringLiteral("0000"))
        .Texto(228, 229, QStringLiteral("09"))
        .Zeros(230, 239)
        .Brancos(240, 240);

    // "2" for a legal-entity guarantor even without a document, "1" for one with a document, "0"
    // for none.
    const QString tipoAvalista = avalista.Pessoa == TVzPessoa::pJuridica ? QStringLiteral("2")
                                 : !avalista.CNPJCPF.isEmpty()           ? QStringLiteral("1")
                                                                         : QStringLiteral("0");
    TRegistroCNAB q(240);
    inicio(q, "Q");
    // Payer inscription "2" for a legal entity and "1" for any other type.
    q.Texto(18, 18, sacado.Pessoa == TVzPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1"))
        .Documento(19, 33, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
        .Texto(34, 73, sacado.NomeSacado)
        .Texto(74, 113,
               sacado.Logradouro + QLatin1Char(' ') + sacado.Numero + QLatin1Char(' ') + sacado.Complemento)
        .Texto(114, 128, sacado.Bairro)
        .Digitos(129, 136, sacado.CEP, QStringLiteral("CEP do sacado"))
        .Texto(137, 151, sacado.Cidade)
        .Texto(152, 153, sacado.UF)
        .Texto(154, 154, tipoAvalista)
        .Documento(155, 169, avalista.CNPJCPF, QStringLiteral("CNPJ/CPF do avalista"))
        .Texto(170, 209, avalista.NomeAvalista)
        .Zeros(210, 212)
        .Brancos(213, 240);

    // Fine code "0" when the fine is not positive, "1" for a fixed value and "2" for a percentage;
    // PercentualMulta holds the amount either way.
    const bool comMulta = titulo.PercentualMulta() > Currency();
    TRegistroCNAB r(240);
    inicio(r, "R");
    r.Zeros(18, 65)
        .Texto(66, 66,
               !comMulta                 ? QStringLiteral("0")
               : titulo.MultaValorFixo() ? QStringLiteral("1")
                                         : QStringLiteral("2"))
        .Data(67, 74, comMulta ? titulo.DataMulta() : QDate());
    // The fine value is written only when positive, the date only with a fine.
    valorOuZeros(r, 75, 89, titulo.PercentualMulta(), QStringLiteral("Multa"));
    // Only the first message line is sent; an empty message list writes an empty text.
    r.Brancos(90, 99)
        .Texto(100, 139, titulo.Mensagem().value(0))
        .Brancos(140, 199)
        .Zeros(200, 231)
        .Brancos(232, 240);

    // Segment S is built only for e-mail delivery, so a record is never numbered unless it is
    // written.
    TRegistroCNAB s(240);
    if (email) {
        inicio(s, "S");
        s.Texto(18, 18, QStringLiteral("8"))
            .Zeros(19, 20)
            .Texto(21, 160, sacado.Email)
            .Zeros(161, 162)
            .Brancos(163, 240);
    }
    // Appended in P, Q, R, S order because each took its sequence number in that order.
    remessa.append(p);
    remessa.Continuar(q);
    remessa.Continuar(r);
    if (email) {
        remessa.Continuar(s);
        // Counts extra segments for the trailer's record totals.
        ++FQtMsg;
    }
}

// Uses the entry count and FQtMsg to write the totals, then resets both counters. It must
// therefore follow the file's last transaction.
void TVzBancoBrasil::GerarRegistroTrailler240(TRemessaCNAB& remessa) {
    // Header pair plus one entry per title, each title carrying three segments.
    const int m = int(remessa.size());
    const int q = FQtMsg;
    FQtMsg = 0;
    FSegmentos240 = 0;
    TRegistroCNAB lote(240);
    // Lot count 3m + q - 1. With two titles, one of them e-mailed, m is 3 and q is 1, giving 9:
    // lot header, seven segments and lot trailer.
    lote.Texto(1, 8, QStringLiteral("00100015"))
        .Brancos(9, 17)
        .Numero(18, 23, m * 3 + q - 1, QStringLiteral("Quantidade de registros do lote"))
        .Zeros(24, 115)
        .Brancos(116, 240);
    TRegistroCNAB arquivo(240);
    // File count 3m + q + 1, e.g. 11 in the case above, adding the file header and this trailer.
    arquivo.Texto(1, 8, QStringLiteral("00199999"))
        .Brancos(9, 17)
        .Texto(18, 23, QStringLiteral("000001"))
        .Numero(24, 29, m * 3 + q + 1, QStringLiteral("Quantidade de registros do arquivo"))
        .Brancos(30, 240);
    remessa.append(lote);
    remessa.Continuar(arquivo);
}

// A short agreement (under seven digits) goes at 41–46. A seven-digit one goes at 130–136, leaving
// 41–46 to the empty value. The header always carries sequence 000001.
void TVzBancoBrasil::GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const QString convenio = ConvenioSignificativo();
    const bool curto = convenio.size() < 7;
    // Agency and account here are reduced to their digits; the detail records use NumeroTexto.
    TRegistroCNAB r(400, true);
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .Digitos(27, 30, cedente.Agencia(), QStringLiteral("Agência"))
        .Texto(31, 31, cedente.AgenciaDigito())
        .Digitos(32, 39, cedente.Conta(), QStringLiteral("Conta"))
        .Texto(40, 40, cedente.ContaDigito())
        .NumeroTexto(41, 46, curto ? convenio : QString(), QStringLiteral("Convênio"))
        .Texto(47, 76, cedente.Nome())
        .Texto(77, 79, QStringLiteral("001"))
        .Texto(80, 94, QStringLiteral("BANCO DO BRASIL"))
        .Data(95, 100, Boleto().Hoje())
        .Numero(101, 107, numeroRemessa, QStringLiteral("Número da remessa"));
    if (curto)
        r.Brancos(108, 394);
    else
        r.Brancos(108, 129).NumeroTexto(130, 136, convenio, QStringLiteral("Convênio")).Brancos(137, 394);
    r.Texto(395, 400, QStringLiteral("000001"));
    remessa.append(r);
}

// Writes a detail record followed by a fine record for each title, each with its own sequence
// number. A seven-digit agreement switches to record type "7", with the 17-digit nosso número and
// no check digit field.
void TVzBancoBrasil::GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    const TVzSacadoAvalista& avalista = sacado.SacadoAvalista;
    const QString convenio = ConvenioSignificativo();
    const bool tipo7 = convenio.size() > 6;
    const QString carteiraTexto = titulo.Carteira().trimmed();
    // The carteira must be all digits, otherwise the title is refused before anything is written.
    if (!Texto::TextoNumerico(carteiraTexto))
        throw EVeloraErro(
            QStringLiteral("O campo \"Carteira\" só aceita dígitos: \"%1\".").arg(carteiraTexto));
    const int carteira = carteiraTexto.toInt();

    // Carteiras 11, 31 and 51 always send a zeroed number. Carteiras 12, 15 and 17 do so only when
    // the bank emits, whatever number the title has.
    const bool zerado =
        Em(carteira, {11, 31, 51}) ||
        (Em(carteira, {12, 15, 17}) && cedente.ResponEmissao() != TVzResponEmissao::tbCliEmite);
    const TVzNossoNumeroRemessa nosso = NossoNumeroRegistro(titulo, zerado);
    const char* especie = Especie(Especies400, titulo.EspecieDoc());

    // Five blanks unless carteira 11 or 17 carries a linked, discounted or vendor title.
    QString natureza = QString(5, QLatin1Char(' '));
    if (carteira == 11 || carteira == 17) {
        if (titulo.CaracTitulo() == TVzCaracTitulo::tcVinculada)
            natureza = QStringLiteral("02VIN");
        else if (titulo.CaracTitulo() == TVzCaracTitulo::tcDescontada)
            natureza = QStringLiteral("04DSC");
        else if (titulo.CaracTitulo() == TVzCaracTitulo::tcVendor)
            natureza = QStringLiteral("08VDR");
    }

    // Instructions are two digits each; an empty one becomes "00".
    const auto instrucao = [](const QString& valor, const QString& campo) {
        return Ajustado(valor, 2, campo);
    };
    const QString instrucao1 = instrucao(titulo.Instrucao1(), QStringLiteral("Instrução 1"));
    const QString instrucao2 = instrucao(titulo.Instrucao2(), QStringLiteral("Instrução 2"));
    // Checked on the raw text because the padded value is never empty.
    const bool instrucao1Informada = !titulo.Instrucao1().trimmed().isEmpty();
    QString instrucoes, dias = QStringLiteral("  ");
    // Instruction 88 in either slot sends both instructions as given, with the days from
    // DiasDeProtesto.
    if (instrucao1 == QLatin1String("88") || instrucao2 == QLatin1String("88")) {
        instrucoes = instrucao1 + instrucao2;
        dias = QString::number(titulo.DiasDeProtesto());
    } else if (titulo.DataProtesto().isValid() && titulo.Vencimento().isValid() &&
               titulo.DataProtesto() > titulo.Vencimento()) {
        // With a protest date after the due date, 3 to 5 days become the instruction itself
        // ("03"–"05"). Any other count sends "06" and writes the days at 392–393, e.g. 10 days
        // gives "06" with "10". An informed first instruction replaces the computed one, but the
        // days are still written.
        const int d = Datas::DiasEntre(titulo.Vencimento(), titulo.DataProtesto());
        const bool curto = d >= 3 && d <= 5;
        instrucoes = (instrucao1Informada ? instrucao1 : Texto::IntToStrZero(curto ? d : 6, 2)) + instrucao2;
        if (!curto) dias = QString::number(d);
    } else {
        // Without a protest the bank is told not to protest: code 07.
        instrucoes = QStringLiteral("07") + instrucao2;
    }

    // Discount date: a real date after 2000-01-01 is written as a date, a discount without one
    // writes "777777", and no discount writes "000000".
    QDate dataDesconto;
    QString textoDataDesconto = QStringLiteral("000000");
    if (titulo.ValorDesconto() > Currency()) {
        if (titulo.DataDesconto() > QDate(2000, 1, 1))
            dataDesconto = titulo.DataDesconto(), textoDataDesconto.clear();
        else
            textoDataDesconto = QStringLiteral("777777");
    }

    // An empty first message is replaced by the guarantor's name and document when one exists. The
    // name is cut so the whole fits 40 positions, e.g. 25 + " CPF" + 11 digits = 40 and 21 + "
    // CNPJ" + 14 digits = 40.
    QString observacoes = titulo.Mensagem().value(0);
    if (observacoes.isEmpty() && !avalista.CNPJCPF.isEmpty()) {
        const QString numero = Validador::DocumentoLimpo(avalista.CNPJCPF);
        observacoes = avalista.Pessoa == TVzPessoa::pJuridica
                          ? avalista.NomeAvalista.left(21) + QStringLiteral(" CNPJ") + numero
                          : avalista.NomeAvalista.left(25) + QStringLiteral(" CPF") + numero;
    }
    // "01" individual, "02" legal entity, "00" any other payer type.
    const QString tipoSacado = sacado.Pessoa == TVzPessoa::pFisica     ? QStringLiteral("01")
                               : sacado.Pessoa == TVzPessoa::pJuridica ? QStringLiteral("02")
                                                                       : QStringLiteral("00");

    TRegistroCNAB r(400, true);
    // Cedente inscription "01" for an individual and "02" for any other type.
    r.Texto(1, 1, tipo7 ? QStringLiteral("7") : QStringLiteral("1"))
        .Texto(2, 3,
               cedente.TipoInscricao() == TVzPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .Documento(4, 17, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"))
        .NumeroTexto(18, 21, cedente.Agencia(), QStringLiteral("Agência"))
        .Texto(22, 22, cedente.AgenciaDigito())
        .NumeroTexto(23, 30, cedente.Conta(), QStringLiteral("Conta"))
        .Texto(31, 31, cedente.ContaDigito());
    if (tipo7) {
        // Agreement right-aligned in seven positions and the 17-digit number at 64–80, with no
        // check digit field.
        r.TextoDireita(32, 38, convenio)
            .Texto(39, 63, titulo.SeuNumero())
            .Texto(64, 80, Ajustado(nosso.Numero, 17, CampoNossoNumero))
            .Texto(81, 84, QStringLiteral("0000"))
            .Brancos(85, 87)
            .Texto(88, 88, avalista.CNPJCPF.isEmpty() ? QString() : QStringLiteral("A"))
            .Brancos(89, 91)
            .NumeroTexto(92, 94, cedente.Modalidade().trimmed(), QStringLiteral("Modalidade"))
            .Zeros(95, 101);
    } else {
        // Six-position agreement and an 11-digit number with its digit at 74. A zeroed number
        // writes its first 11 zeros without the digit check, and its digit is the blank from
        // NossoNumeroRegistro.
        r.TextoDireita(32, 37, convenio)
            .Texto(38, 62, titulo.SeuNumero())
            .TextoDireita(63, 73,
                          zerado ? nosso.Numero.left(11) : DigitosDoCampo(nosso.Numero, 11, CampoNossoNumero))
            .Texto(74, 74, nosso.Digito)
            .Texto(75, 78, QStringLiteral("0000"))
            .Brancos(79, 81)
            .Texto(82, 82, avalista.CNPJCPF.isEmpty() ? QString() : QStringLiteral("A"))
            .Brancos(83, 85)
            .NumeroTexto(86, 88, cedente.Modalidade().trimmed(), QStringLiteral("Modalidade"))
            .Zeros(89, 101);
    }
    // The carteira is written as typed and the movement code comes from the CNAB 400 table;
    // 140–146 is a fixed text.
    r.Texto(102, 106, natureza)
        .Texto(107, 108, titulo.Carteira())
        .Texto(109, 110, Movimento(Movimentos400, titulo.OcorrenciaOriginal().Tipo()))
        .Texto(111, 120, titulo.NumeroDocumento())
        .Data(121, 126, titulo.Vencimento())
        .Valor(127, 139, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Texto(140, 146, QStringLiteral("0010000"))
        .Brancos(147, 147)
        .Texto(148, 149, QLatin1String(especie ? especie : "00"))
        .Texto(150, 150, AceiteToCodigo(titulo))
        .Data(151, 156, titulo.DataDocumento())
        .Texto(157, 160, instrucoes)
        .Valor(161, 173, titulo.ValorMoraJuros(), QStringLiteral("Juros de mora"));
    // Fixed texts "000000" and "777777" go in as text; only a real date is formatted.
    if (textoDataDesconto.isEmpty())
        r.Data(174, 179, dataDesconto);
    else
        r.Texto(174, 179, textoDataDesconto);
    r.Valor(180, 192, titulo.ValorDesconto(), QStringLiteral("Valor do desconto"))
        .Valor(193, 205, titulo.ValorIOF(), QStringLiteral("Valor do IOF"))
        .Valor(206, 218, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"))
        .Texto(219, 220, tipoSacado)
        .Documento(221, 234, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
        .Texto(235, 271, sacado.NomeSacado)
        .Brancos(272, 274)
        .Texto(275, 314,
               sacado.Logradouro.trimmed() + QStringLiteral(", ") + sacado.Numero.trimmed() +
                   QStringLiteral(", ") + sacado.Complemento.trimmed())
        .Texto(315, 326, sacado.Bairro.trimmed())
        .TextoDireita(327, 334,
                      DigitosDoCampo(Texto::SomenteNumeros(sacado.CEP), 8, QStringLiteral("CEP do sacado")))
        .Texto(335, 349, sacado.Cidade.trimmed())
        .Texto(350, 351, sacado.UF)
        .Texto(352, 391, observacoes);
    // Blank days when no days were set above, otherwise the two-digit count.
    if (dias.trimmed().isEmpty())
        r.Brancos(392, 393);
    else
        r.NumeroTexto(392, 393, dias, QStringLiteral("Dias de protesto"));
    // The header is entry 1, so the first title's detail is sequence 2 and its fine record,
    // appended next, is 3.
    r.Brancos(394, 394).Numero(395, 400, remessa.size() + 1, CampoSequencia);
    remessa.append(r);

    // Fine code "9" without a fine, "1" for a fixed value, "2" for a percentage; date and value
    // only when positive.
    const bool comMulta = titulo.PercentualMulta() > Currency();
    TRegistroCNAB multa(400, true);
    multa.Texto(1, 3, QStringLiteral("599"))
        .Texto(4, 4,
               !comMulta                 ? QStringLiteral("9")
               : titulo.MultaValorFixo() ? QStringLiteral("1")
                                         : QStringLiteral("2"))
        .Data(5, 10, comMulta ? titulo.DataMulta() : QDate());
    if (comMulta)
        multa.Valor(11, 22, titulo.PercentualMulta(), QStringLiteral("Multa"));
    else
        multa.Zeros(11, 22);
    // Numbered after the detail was appended, so each title takes two consecutive sequence
    // numbers.
    multa.Brancos(23, 394).Numero(395, 400, remessa.size() + 1, CampoSequencia);
    remessa.append(multa.Linha());
}

// Reads the title's sequence at the positions where the remittance put it inside 38–57. A
// four-digit agreement occupies 38–41 and the sequence 42–48. Five or six digits occupy 38–43 and
// the sequence 44–48. Seven occupy 38–44 and the sequence 45–54.
QString TVzBancoBrasil::ExtrairNossoNumeroSegmentoT(int tamanhoConvenio, const TLinhaRetorno& linha) {
    // A six-digit agreement with 17 significant characters in the field means the 17-digit form,
    // read at 38–54.
    if (tamanhoConvenio == 6 && linha.Texto(38, 57).trimmed().size() == 17) return linha.NossoNumero(38, 54);
    if (tamanhoConvenio == 5 || tamanhoConvenio == 6) return linha.NossoNumero(44, 48);
    if (tamanhoConvenio == 7) return linha.NossoNumero(45, 54);
    // The whole field, written from its left.
    if (tamanhoConvenio >= 8) return linha.NossoNumeroAEsquerda(38, 57, 0);
    // Also reached with length 0, when no agreement is known.
    return linha.NossoNumero(42, 48);
}

// Reads the CNAB 240 file header: bank check, file date and number, then cedente data. The cedente
// is overwritten only when the boleto reads it from the return, and the validation comes first.
void TVzBancoBrasil::LerCabecalhoRetorno240(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    // Current year handed to the line reader alongside the text.
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.at(0), 1, ano);
    ConferirBanco(header.Numero(1, 3, -1));

    const QDate dataArquivo = header.Data(144, 146, 148, 4);
    const int numeroArquivo = int(header.Quantidade(158, 163, QStringLiteral("número do arquivo")));
    // "1" marks an individual; any other value is read as a legal entity.
    const bool cpf = header.Texto(18) == QLatin1String("1");
    const QString nome = header.Texto(73, 102).trimmed();
    // An individual's number sits in the last 11 positions of 19–32, a legal entity's uses all 14.
    const QString documento = Validador::DocumentoLimpo(cpf ? header.Texto(22, 32) : header.Texto(19, 32));
    // Agreement stripped of leading zeros, so segment T later derives the right length from it.
    const QString convenio = SemZerosAEsquerda(header.Texto(33, 41).trimmed()).trimmed();

    ValidarDadosRetorno({}, {}, false, documento);
    boleto.SetDataArquivo(dataArquivo);
    boleto.SetNumeroArquivo(numeroArquivo);

    if (boleto.LeCedenteRetorno()) {
        cedente.SetTipoInscricao(cpf ? TVzPessoa::pFisica : TVzPessoa::pJuridica);
        cedente.SetNome(nome);
        cedente.SetCNPJCPF(documento);
        cedente.SetConvenio(convenio);
        // Positions match the block written by contaCedente from 33: agency 53–57, digit 58,
        // account 59–70, digit 71.
        cedente.SetAgencia(header.Texto(53, 57).trimmed());
        cedente.SetAgenciaDigito(header.Texto(58));
        cedente.SetConta(header.Texto(59, 70).trimmed());
        cedente.SetContaDigito(header.Texto(71));
    }
}

// Default return details except a 20-position nosso número, the width of the 38–57 field.
TVzBancoClass::TDetalhesRetorno240 TVzBancoBrasil::DetalhesRetorno240() const {
    TDetalhesRetorno240 forma;
    forma.TamanhoNossoNumero = 20;
    return forma;
}

// Decodes one segment T. The nosso-número position depends on the cedente's current agreement, so
// the header must be read first when it supplies the agreement.
void TVzBancoBrasil::LerSegmentoTRetorno240(const TLinhaRetorno& l, TVzTitulo& t) {
    // The type is fixed before the reasons, because their descriptions depend on it.
    const TVzTipoOcorrencia tipo = CodOcorrenciaToTipo(l.Ocorrencia(16, 17));
    t.OcorrenciaOriginal().SetTipo(tipo);
    t.SetCarteira(l.Texto(58));
    t.SetNumeroDocumento(l.Texto(59, 73));
    t.SetVencimento(l.Data(74, 76, 78, 4, CampoVencimento));
    t.SetValorDocumento(l.Centavos(82, 96, NomeCampoValor(&TVzTitulo::SetValorDocumento)));
    // Significant length of the agreement, without the seven-digit limit, so longer agreements
    // reach the whole-field branch.
    const int tamanhoConvenio = int(SemZerosAEsquerda(Cedente().Convenio().trimmed()).size());
    t.SetNossoNumero(ExtrairNossoNumeroSegmentoT(tamanhoConvenio, l));
    t.SetSeuNumero(l.Texto(106, 130));
    t.SetValorDespesaCobranca(l.Centavos(199, 213, NomeCampoValor(&TVzTitulo::SetValorDespesaCobranca)));
    // Up to five two-character reasons at 214–223: m = 0 reads 214–215 and m = 4 reads 222–223.
    // Blank pairs are skipped.
    for (int m = 0; m < 5; ++m) {
        const QStringView codigo = l.Vista(214 + 2 * m, 215 + 2 * m);
        if (codigo.trimmed().isEmpty()) continue;
        AdicionarMotivoRetorno(t, codigo.toString(), CodMotivoRejeicaoToDescricao(tipo, l.Inteiro(codigo)));
    }
}

// Segment U is read entirely by the base.
void TVzBancoBrasil::LerSegmentoURetorno240(const TLinhaRetorno& l, TVzTitulo& t) {
    LerSegmentoU240(l, t);
}

// When the cedente is read from the file, the agreement comes from 41–46 if it is not zero,
// otherwise from 150–156. Seven or more significant digits then select the seven-digit layout for
// the details.
void TVzBancoBrasil::LerRetorno400(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    if (boleto.LeCedenteRetorno()) {
        const TLinhaRetorno header(linhas.at(0), 1, boleto.Hoje().year());
        const QString curto = header.Texto(41, 46).trimmed();
        ConferirBanco(header.Numero(77, 79, -1));
        boleto.Cedente().SetConvenio(Texto::TextoParaInteiro64(curto, 0) != 0 ? curto
                                                                              : header.Texto(150, 156));
    }
    LerRetorno400Convenio(linhas, SemZerosAEsquerda(boleto.Cedente().Convenio().trimmed()).size() >= 7);
}

// Reads the CNAB 400 header into the boleto and cedente, then parses every detail with positions
// chosen by convenio7.
void TVzBancoBrasil::LerRetorno400Convenio(const QStringList& linhas, bool convenio7) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.at(0), 1, ano);
    ConferirBanco(header.Numero(77, 79, -1));

    const QString nome = header.Texto(47, 76).trimmed();
    const QString agencia = header.Texto(27, 30).trimmed();
    const QString conta = header.Texto(32, 39).trimmed();
    // The agreement is read from the position of the chosen layout, without trimming.
    const QString convenio = convenio7 ? header.Texto(150, 156) : header.Texto(41, 46);

    // Agency and account are validated before any boleto or cedente field is set.
    ValidarDadosRetorno(agencia, conta);
    boleto.SetNumeroArquivo(int(header.Numero(101, 107)));
    boleto.SetDataArquivo(header.Data6(95));

    if (boleto.LeCedenteRetorno()) {
        cedente.SetNome(nome);
        cedente.SetAgencia(agencia);
        cedente.SetAgenciaDigito(header.Texto(31));
        cedente.SetConta(conta);
        cedente.SetContaDigito(header.Texto(40));
        cedente.SetCodigoCedente(convenio);
        cedente.SetConvenio(convenio);
    }

    // Local object alive until this method returns, so it spans the detail reading, with width 20
    // or 11 by layout.
    const CamposRegistro::TTamanhoNossoNumero tamanho(*this, convenio7 ? 20 : 11);
    // Set before the details are read, because DetalheRetorno400 and LerTituloRetorno400 consult
    // it; it stays set after this call.
    FConvenio7Retorno = convenio7;
    LerDetalhesRetorno400(linhas);
}

bool TVzBancoBrasil::DetalheRetorno400(const QString& linha) const {
    // An agreement of seven digits has its titles in records "7" too.
    return TVzBancoClass::DetalheRetorno400(linha) ||
           (FConvenio7Retorno && linha.startsWith(QLatin1Char('7')));
}

// Field positions in the seven-digit layout are shifted to match the remittance, e.g. seu número
// at 39–63 instead of 38–62.
void TVzBancoBrasil::LerTituloRetorno400(const TLinhaRetorno& l, TVzTitulo& t) {
    const bool convenio7 = FConvenio7Retorno;
    t.SetSeuNumero(convenio7 ? l.Texto(39, 63) : l.Texto(38, 62));
    t.SetCarteira(l.Texto(107, 108));
    // Reads the occurrence into the title and returns its number, which drives the settlement and
    // reason steps below.
    const int ocorrencia = LerOcorrencia400(l, t);
    const TVzTipoOcorrencia tipo = t.OcorrenciaOriginal().Tipo();
    t.SetNumeroDocumento(l.Texto(117, 126));
    t.SetVencimento(l.Data6(147, CampoVencimento));
    t.SetValorDocumento(l.Centavos(153, 165, NomeCampoValor(&TVzTitulo::SetValorDocumento)));
    t.SetDataCredito(l.Data6(176, CampoDataCredito));
    t.SetValorDespesaCobranca(l.Centavos(182, 188, NomeCampoValor(&TVzTitulo::SetValorDespesaCobranca)));
    t.SetValorOutrasDespesas(l.Centavos(189, 201, NomeCampoValor(&TVzTitulo::SetValorOutrasDespesas)));
    LerValores(l, t, ValoresPagamento400);
    // A seven-digit agreement's sequence is read at 71–80, after the agreement.
    if (convenio7)
        t.SetNossoNumero(l.NossoNumero(71, 80));
    else
        t.SetNossoNumero(CalcularTamMaximoNossoNumero(t.Carteira(), {}, {}) == 11 ? l.NossoNumero(63, 73)
                                                                                  : l.NossoNumero(69, 73));

    // Settlements: the seven-digit layout takes the code from 109–110, the other writes the
    // occurrence number itself, e.g. "6".
    if (Em(ocorrencia, {5, 6, 7, 8, 15, 46})) {
        t.SetCodigoLiquidacao(convenio7 ? l.Texto(109, 110) : QString::number(ocorrencia));
        t.SetCodigoLiquidacaoDescricao(TipoOcorrenciaToDescricao(tipo));
    }
    // Reasons only for occurrences 2 to 10, plus codes above 84 in the short layout.
    if ((ocorrencia >= 2 && ocorrencia <= 10) || (!convenio7 && ocorrencia > 84)) {
        // Reason at 87–88 or 81–82. In the short layout, "63" at 81–82 with the boleto set to CNAB
        // 400 gives "63-DV do nosso número inválido".
        const QStringView codigo = convenio7 ? l.Vista(87, 88) : l.Vista(81, 82);
        const int motivo = convenio7 ? int(l.Numero(87, 88)) : l.Inteiro(codigo);
        AdicionarMotivoRetorno(t, codigo.toString(), CodMotivoRejeicaoToDescricao(tipo, motivo));
    }
}
