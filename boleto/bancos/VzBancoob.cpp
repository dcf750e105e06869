/*
 * Builds and reads the collection data of bank 756: the nosso-número check digit, the printed
 * beneficiary and barcode fields, CNAB 400 and CNAB 240 remittance records, and the headers and
 * title records of both return layouts. Tables in the unnamed namespace map remittance commands,
 * return occurrences, reason codes and species codes to the shared enums. Each lookup scans its
 * table in order, so row order decides duplicates. A CNAB 240 remittance must go header, then one
 * transaction per title, then trailer: the header resets the in-lot counter and the running total
 * that each transaction raises and the trailer reports and clears. Return reading checks the file
 * header and the beneficiary first, then fills each title from its lines.
 */
#include "VzBancoob.h"

#include "CamposRegistro.h"
#include "TabelasRetorno.h"

#include "boleto/LinhaRetorno.h"
#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "platform/core/Validador.h"

namespace {

using namespace CamposRegistro;
using T = TVzTipoOcorrencia;

// Field labels shared by several records and readers; the builders take them as the name of the
// field being written.
const QString CampoSequencia = QStringLiteral("Sequência do registro");
const QString CampoAgencia = QStringLiteral("Agência");
const QString CampoConta = QStringLiteral("Conta");
const QString CampoNossoNumero = QStringLiteral("Nosso número");
const QString CampoDocumentoCedente = QStringLiteral("CNPJ/CPF do cedente");

// Weights of the nosso-número digit, from the left over agency, code and number.
const QString PesosNossoNumero = QStringLiteral("319731973197319731973");

// Remittance commands of the CNAB 400 detail; a command not listed is "01". Read back by code.
constexpr TComandoRemessa Comandos400[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {8, T::toRemessaAlterarNumeroControle},
    {9, T::toRemessaProtestar},
    {10, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {11, T::toRemessaDispensarJuros},
    {12, T::toRemessaAlterarDadosPagador},
    {31, T::toRemessaOutrasOcorrencias},
    {34, T::toRemessaBaixaporPagtoDiretoCedente},
};

// Those of the CNAB 240 segment P: FEBRABAN's and this one.
const std::vector<TComandoRemessa> Comandos240 =
    ComMovimentosFebraban240({{31, T::toRemessaOutrasOcorrencias}});

// Return occurrences. The bank reads some codes into types it never writes back and writes some types
// under codes that read as others, so each row says which way it serves.
enum class Sentido { Ambos, Leitura, Escrita };

// One return occurrence: its two-digit code, the shared type it maps to, the direction it serves,
// and the UTF-8 text reported when the type is written.
struct TOcorrencia {
    int codigo;
    T tipo;
    Sentido sentido;
    // Empty on rows that serve only reading. A writable row with an empty text, such as code 7,
    // gives an empty description.
    const char* descricao;
};

// Lookups take the first matching row, so order settles duplicates. Code 21 reads as a protest
// instruction because its read row comes before the write-only row for a payer name change. A
// refused entry is written as code 3 because its row precedes the read-only 99. A type absent from
// every writable row, such as a confirmed entry, is written as code 02.
const TOcorrencia Ocorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, Sentido::Leitura, ""},
    {3, T::toRetornoRegistroRecusado, Sentido::Ambos, "03-COMANDO RECUSADO"},
    {99, T::toRetornoRegistroRecusado, Sentido::Leitura, ""},
    {4, T::toRetornoTransferenciaCarteiraEntrada, Sentido::Ambos, "04-TRANSFERENCIA DE CARTEIRA - ENTRADA"},
    {5, T::toRetornoTransferenciaCarteiraBaixa, Sentido::Ambos, "05-LIQUIDAÇÃO SEM REGISTRO"},
    {6, T::toRetornoLiquidado, Sentido::Ambos, "06-LIQUIDAÇÃO NORMAL"},
    {7, T::toRetornoRecebimentoInstrucaoConcederDesconto, Sentido::Leitura, ""},
    {7, T::toRetornoBaixaTransferenciaParaDesconto, Sentido::Escrita, ""},
    {8, T::toRetornoRecebimentoInstrucaoCancelarDesconto, Sentido::Leitura, ""},
    {9, T::toRetornoBaixaSimples, Sentido::Ambos, "09-BAIXA DE TÍTULO"},
    {10, T::toRetornoBaixaSolicitada, Sentido::Ambos, "10-BAIXA SOLICITADA"},
    {11, T::toRetornoTituloEmSer, Sentido::Ambos, "11-TÍTULOS EM SER"},
    {12, T::toRetornoAbatimentoConcedido, Sentido::Ambos, "12-ABATIMENTO CONCEDIDO"},
    {13, T::toRetornoAbatimentoCancelado, Sentido::Ambos, "13-ABATIMENTO CANCELADO"},
    {14, T::toRetornoVencimentoAlterado, Sentido::Ambos, "14-ALTERAÇÃO DE VENCIMENTO"},
    {15, T::toRetornoLiquidadoEmCartorio, Sentido::Ambos, "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, Sentido::Leitura, ""},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, Sentido::Ambos, "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"},
    {21, T::toRetornoRecebimentoInstrucaoProtestar, Sentido::Leitura, ""},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, Sentido::Leitura, ""},
    {20, T::toRetornoDebitoEmConta, Sentido::Escrita, "20-DÉBITO EM CONTA"},
    {21, T::toRetornoNomeSacadoAlterado, Sentido::Escrita, "21-ALTERAÇÃO DE NOME DO SACADO"},
    {22, T::toRetornoEnderecoSacadoAlterado, Sentido::Escrita, "22-ALTERAÇÃO DE ENDEREÇO SACADO"},
    {23, T::toRetornoEncaminhadoACartorio, Sentido::Ambos, "23-ENCAMINHADO A PROTESTO"},
    {24, T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, Sentido::Ambos, "24-SUSTAR PROTESTO"},
    {25, T::toRetornoBaixaPorProtesto, Sentido::Ambos, "25-BAIXADO E PROTESTADO"},
    {26, T::toRetornoInstrucaoRejeitada, Sentido::Ambos, "26-INSTRUÇÃO REJEITADA"},
    {27, T::toRetornoDadosAlterados, Sentido::Ambos, "27-CONFIRMAÇÃO ALTERAÇÃO DADOS"},
    {28, T::toRetornoDebitoTarifas, Sentido::Ambos, "28-DÉBITO DE TARIFAS/CUSTAS"},
    {30, T::toRetornoAlteracaoDadosRejeitados, Sentido::Ambos, "30-ALTERAÇÃO DADOS REJEITADA"},
    {40, T::toRetornoRecebimentoInstrucaoAlterarTipoCobranca, Sentido::Leitura, ""},
    {42, T::toRetornoRecebimentoInstrucaoAlterarTipoCobranca, Sentido::Leitura, ""},
    {43, T::toRetornoRecebimentoInstrucaoAlterarTipoCobranca, Sentido::Leitura, ""},
    {48, T::toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca, Sentido::Ambos,
     "48-CONFIRMAÇÃO INSTR. TRANSFERENCIA DE CARTEIRA"},
    {51, T::toRetornoTarifaMensalRefEntradasBancosCorrespCarteira, Sentido::Leitura, ""},
    {52, T::toRetornoTarifaMensalBaixasCarteira, Sentido::Leitura, ""},
    {53, T::toRetornoTarifaMensalBaixasBancosCorrespCarteira, Sentido::Leitura, ""},
    {96, T::toRetornoDespesasProtesto, Sentido::Escrita, "96-DESPESAS DE PROTESTO"},
    {97, T::toRetornoDespesasSustacaoProtesto, Sentido::Escrita, "97-DESPESAS DE SUSTAÇÃO DE PROTESTO"},
    {98, T::toRetornoProtestado, Sentido::Leitura, ""},
    {98, T::toRetornoDebitoCustasAntecipadas, Sentido::Escrita, "98-DESPESAS DE CUSTAS ANTECIPADAS"},
};

// Text paired with the fallback code 02 that TipoOCorrenciaToCod uses for a type with no writable
// row, so the code and the description agree.
const char* const DescricaoConfirmacao = "02-CONFIRMAÇÃO ENTRADA TÍTULO";

// Hands the CNAB 400 command table to the base class through FTabelas in the constructor; the
// other two slots stay empty.
const TTabelasCodigos Tabelas{nullptr, Comandos400, {}};

// Returns the first row for the type that may be written (Ambos or Escrita), or null when there is
// none. The code lookup and the description lookup both go through here, so they always take the
// same row.
const TOcorrencia* OcorrenciaEscrita(T tipo) {
    for (const TOcorrencia& o : Ocorrencias)
        if (o.tipo == tipo && o.sentido != Sentido::Leitura) return &o;
    return nullptr;
}

// A reason or channel code with its UTF-8 text, as the return tables below list them.
struct TMotivo {
    int codigo;
    const char* texto;
};

// Reasons of a refused entry, instruction or data change.
const TMotivo Rejeicoes[] = {
    {0, "Outros Motivos"},
    {1, "Código do Banco Inválido"},
    {2, "Código do Registro Detalhe Inválido"},
    {3, "Código do Segmento Inválido"},
    {4, "Código de Movimento Não Permitido para Carteira"},
    {5, "Código de Movimento Inválido"},
    {6, "Tipo/Número de Inscrição do Beneficiário Inválidos"},
    {7, "Agência/Conta/DV Inválido"},
    {8, "Nosso Número Inválido"},
    {9, "Nosso Número Duplicado"},
    {10, "Carteira Inválida"},
    {11, "Forma de Cadastramento do Título Inválido"},
    {12, "Tipo de Documento Inválido"},
    {13, "Identificação da Emissão do Boleto de Pagamento Inválida"},
    {14, "Identificação da Distribuição do Boleto de Pagamento Inválida"},
    {15, "Características da Cobrança Incompatíveis"},
    {16, "Data de Vencimento Inválida"},
    {17, "Data de Vencimento Anterior a Data de Emissão"},
    {18, "Vencimento Fora do Prazo de Operação"},
    {19, "Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias"},
    {20, "Valor do Título Inválido"},
    {21, "Espécie do Título Inválida"},
    {22, "Espécie do Título Não Permitida para a Carteira"},
    {23, "Aceite Inválido"},
    {24, "Data da Emissão Inválida"},
    {25, "Data da Emissão Posterior a Data de Entrada"},
    {26, "Código de Juros de Mora Inválido"},
    {27, "Valor/Taxa de Juros de Mora Inválido"},
    {28, "Código do Desconto Inválido"},
    {29, "Valor do Desconto Maior ou Igual ao Valor do Título"},
    {30, "Desconto a Conceder Não Confere"},
    {31, "Concessão de Desconto - Já Existe Desconto Anterior"},
    {32, "Valor do IOF Inválido"},
    {33, "Valor do Abatimento Inválido"},
    {34, "Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {35, "Valor a Conceder Não Confere"},
    {36, "Concessão de Abatimento - Já Existe Abatimento Anterior"},
    // The bank's own text, first letter missing.
    {37, "ódigo para Protesto Inválido"},
    {38, "Prazo para Protesto Inválido"},
    {39, "Pedido de Protesto Não Permitido para o Título"},
    {40, "Título com Ordem de Protesto Emitida"},
    {41, "Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
    {42, "Código para Baixa/Devolução Inválido"},
    {43, "Prazo para Baixa/Devolução Inválido"},
    {44, "Código da Moeda Inválido"},
    {45, "Nome do Pagador Não Informado"},
    {46, "Tipo/Número de Inscrição do Pagador Inválidos"},
    {47, "Endereço do Pagador Não Informado"},
    {48, "CEP Inválido"},
    {49, "CEP Sem Praça de Cobrança (Não Localizado)"},
    {50, "CEP Referente a um Banco Correspondente"},
    {51, "CEP incompatível com a Unidade da Federação"},
    {52, "Unidade da Federação Inválida"},
    {53, "Tipo/Número de Inscrição do Sacador/Avalista Inválidos"},
    {54, "Sacador/Avalista Não Informado"},
    {55, "Nosso número no Banco Correspondente Não Informado"},
    {56, "Código do Banco Correspondente Não Informado"},
    {57, "Código da Multa Inválido"},
    {58, "Data da Multa Inválida"},
    {59, "Valor/Percentual da Multa Inválido"},
    {60, "Movimento para Título Não Cadastrado"},
    {61, "Alteração da Agência Cobradora/DV Inválida"},
    {62, "Tipo de Impressão Inválido"},
    {63, "Entrada para Título já Cadastrado"},
    {64, "Número da Linha Inválido"},
    {65, "Código do Banco para Débito Inválido"},
    {66, "Agência/Conta/DV para Débito Inválido"},
    {67, "Dados para Débito incompatível com a Identificação da Emissão do Boleto de Pagamento"},
    {68, "Débito Automático Agendado"},
    {69, "Débito Não Agendado - Erro nos Dados da Remessa"},
    {70, "Débito Não Agendado - Pagador Não Consta do Cadastro de Autorizante"},
    {71, "Débito Não Agendado - Beneficiário Não Autorizado pelo Pagador"},
    {72, "Débito Não Agendado - Beneficiário Não Participa da Modalidade Débito Automático"},
    {73, "Débito Não Agendado - Código de Moeda Diferente de Real (R$)"},
    {74, "Débito Não Agendado - Data Vencimento Inválida"},
    {75, "Débito Não Agendado, Conforme seu Pedido, Título Não Registrado"},
    {76, "Débito Não Agendado, Tipo/Num. Inscrição do Debitado, Inválido"},
    {77, "Transferência para Desconto Não Permitida para a Carteira do Título"},
    {78, "Data Inferior ou Igual ao Vencimento para Débito Automático"},
    {79, "Data Juros de Mora Inválido"},
    {80, "Data do Desconto Inválida"},
    {81, "Tentativas de Débito Esgotadas - Baixado"},
    {82, "Tentativas de Débito Esgotadas - Pendente"},
    {83, "Limite Excedido"},
    {84, "Número Autorização Inexistente"},
    {85, "Título com Pagamento Vinculado"},
    {86, "Seu Número Inválido"},
    {87, "e-mail/SMS enviado"},
    {88, "e-mail Lido"},
    // The bank describes 89 and 90 in one text; 90 has no row of its own.
    {89, "e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto ‘90’= e-mail devolvido - "
         "caixa postal cheia"},
    {91, "e-mail/número do celular do pagador não informado"},
    {92, "Pagador optante por Boleto de Pagamento Eletrônico - e-mail não enviado"},
    {93, "Código para emissão de Boleto de Pagamento não permite envio de e-mail"},
    {94, "Código da Carteira inválido para envio e-mail"},
    {95, "Contrato não permite o envio de e-mail"},
    {96, "Número de contrato inválido"},
    {97, "Rejeição da alteração do prazo limite de recebimento"},
    {98, "Rejeição de dispensa de prazo limite de recebimento"},
    {99, "Rejeição da alteração do número do título dado pelo beneficiário"},
    {100, "Rejeição da alteração do número controle do participante"},
    {101, "Rejeição da alteração dos dados do pagador"},
    {102, "Rejeição da alteração dos dados do sacador/avalista"},
    {103, "Pagador apresentou quitação do título"},
    {104, "Pagador DDA"},
    {105, "Registro Rejeitado – Título já Liquidado"},
    {106, "Código Convenente Inválido ou Encerrado"},
    {107, "Título já se encontra na situação Pretendida"},
    {108, "Título com prazo de baixa/devolução vencido"},
    {109, "Não autoriza pagamento parcial"},
    {201, "Autoriza recebimento parcial"},
    {202, "Quantidade de Pagamentos Parciais Inválida"},
    {203, "Tipo de Valor Informado Inválido"},
    {204, "Valor Máximo/Percentual Inválido"},
    {205, "Valor Mínimo/Percentual Inválido"},
};

// Channels of a liquidation or write-off.
const TMotivo Liquidacoes[] = {
    {1, "Por Saldo"},
    {2, "Por Conta"},
    {3, "Liquidação no Guichê de Caixa em Dinheiro"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Por Meio Eletrônico"},
    {7, "Após Feriado Local"},
    {8, "Em Cartório"},
    {9, "Comandada Banco"},
    {10, "Comandada Cliente Arquivo"},
    {11, "Comandada Cliente On-line"},
    {12, "Decurso Prazo - Cliente"},
    {13, "Decurso Prazo - Banco"},
    {14, "Protestado"},
    {15, "Título Excluído"},
    {30, "Liquidação no Guichê de Caixa em Cheque"},
    {31, "Liquidação em banco correspondente"},
    {32, "Liquidação Terminal de Auto-Atendimento"},
    {33, "Liquidação na Internet (Home banking)"},
    {34, "Liquidado Office Banking"},
    {35, "Liquidado Correspondente em Dinheiro"},
    {36, "Liquidado Correspondente em Cheque"},
    {37, "Liquidado por meio de Central de Atendimento (Telefone)"},
};

// Tariffs and costs debited.
const TMotivo Tarifas[] = {
    {1, "Tarifa de Extrato de Posição"},
    {2, "Tarifa de Manutenção de Título Vencido"},
    {3, "Tarifa de Sustação"},
    {4, "Tarifa de Protesto"},
    {5, "Tarifa de Outras Instruções"},
    {6, "Tarifa de Outras Ocorrências"},
    {7, "Tarifa de Envio de Duplicata ao Pagador"},
    {8, "Custas de Protesto"},
    {9, "Custas de Sustação de Protesto"},
    {10, "Custas de Cartório Distribuidor"},
    {11, "Custas de Edital"},
    {12, "Tarifa Sobre Devolução de Título Vencido"},
    {13, "Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "Tarifa Sobre Reapresentação Automática"},
    {15, "Tarifa Sobre Rateio de Crédito"},
    {16, "Tarifa Sobre Informações Via Fax"},
    {17, "Tarifa Sobre Prorrogação de Vencimento"},
    {18, "Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
};

// Linear scan for the code. An unknown code comes back as its two digits followed by " - Outros
// Motivos": 90, which has no row in the refusal table, gives "90 - Outros Motivos", and 16 in the
// channel table gives "16 - Outros Motivos".
template <std::size_t N> QString DescreverMotivo(const TMotivo (&tabela)[N], int codigo) {
    for (const TMotivo& m : tabela)
        if (m.codigo == codigo) return QString::fromUtf8(m.texto);
    return Texto::IntToStrZero(codigo, 2) + QStringLiteral(" - Outros Motivos");
}

// Start and end positions of the CNAB 400 return amounts, each paired with the title setter that
// LerValores feeds; e.g. the face value sits in positions 153 to 165.
constexpr TCampoValor Valores400[] = {
    {&TVzTitulo::SetValorDocumento, 153, 165},      {&TVzTitulo::SetValorDespesaCobranca, 182, 188},
    {&TVzTitulo::SetValorOutrasDespesas, 189, 201}, {&TVzTitulo::SetValorIOF, 215, 227},
    {&TVzTitulo::SetValorAbatimento, 228, 240},     {&TVzTitulo::SetValorDesconto, 241, 253},
    {&TVzTitulo::SetValorRecebido, 254, 266},       {&TVzTitulo::SetValorMoraJuros, 267, 279},
    {&TVzTitulo::SetValorOutrosCreditos, 280, 292},
};

// A species abbreviation and the two-digit code that one layout writes for it.
struct TEspecie {
    const char* especie;
    const char* codigo;
};

// CNAB 400 species; any other species is written as typed.
constexpr TEspecie Especies400[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
};

// CNAB 240 species; an abbreviation not listed is written as "99" by segment P.
constexpr TEspecie Especies240[] = {
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},  {"LC", "07"},
    {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},
    {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},  {"ME", "21"},
    {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"BDP", "32"},
};

// Compares the whole abbreviation exactly, case included, and returns the first match's code or
// the fallback. For example, "DM" gives "01" in the 400 table and "02" in the 240 table, while
// "dm" takes the fallback.
template <std::size_t N>
QString CodigoEspecie(const TEspecie (&tabela)[N], const QString& especie, const QString& outra) {
    for (const TEspecie& e : tabela)
        if (especie == QLatin1String(e.especie)) return QLatin1String(e.codigo);
    return outra;
}

// Left-pads with zeros to the width; used to line the check-digit parts up with their weights.
QString EsquerdaComZeros(const QString& texto, int largura) {
    return Texto::PreencherEsquerda(texto, largura, QLatin1Char('0'));
}

// The instalment the barcode and the CNAB 400 detail carry: at least the first.
int ParcelaMinima(const TVzTitulo& titulo) {
    // For example, an instalment of 0 or -2 is written as 1, while 3 stays 3.
    return titulo.Parcela() < 1 ? 1 : titulo.Parcela();
}

// A date that belongs to a value: zeros when the value is not given.
QString DataComValor(bool valor, const QDate& data) {
    // Eight digits of the date through DataOuZeros when the flag is set, otherwise eight zeros, so
    // a date never goes out without its amount. Callers pass whether the amount is above zero.
    return valor ? DataOuZeros(data, 8) : QStringLiteral("00000000");
}

} // namespace

// Fixes the bank's identity and limits: number 756 with check digit 0, a seven-digit nosso número,
// a one-character carteira and a twelve-digit account. It also sets the accepted mora codes 0, 1
// and 2, and layout versions 081 for the file and 040 for the lot of the CNAB 240 headers.
// FTabelas points at the file-static table, which outlives every instance.
TVzBancoob::TVzBancoob(TVzBanco& banco) : TVzBancoClass(banco) {
    FNumero = 756;
    FDigito = 0;
    FNome = QStringLiteral("SICOOB");
    FTamanhoMaximoNossoNum = 7;
    FTamanhoCarteira = 1;
    FTamanhoConta = 12;
    FCodigosMoraAceitos = QStringLiteral("012");
    FLayoutVersaoArquivo = 81;
    FLayoutVersaoLote = 40;
    FTabelas = &Tabelas;
}

// Modulo 11 over 21 digits: the agency padded to 4, the beneficiary code to 10 and the trimmed
// nosso número to 7. Each digit is multiplied by the weight at its position and summed. For agency
// "1", code "2" and number "3", the nonzero digits sit at positions 4, 14 and 21 with weights 7, 1
// and 3, so the sum is 7 + 2 + 9 = 18, 18 mod 11 = 7, and the digit is 11 - 7 = 4. Any non-digit
// in the base, such as a hyphen in the agency, throws.
QString TVzBancoob::CalcularDigitoVerificador(const TVzTitulo& titulo) {
    const TVzCedente& cedente = Cedente();
    const QString base = EsquerdaComZeros(cedente.Agencia(), 4) +
                         EsquerdaComZeros(cedente.CodigoCedente(), 10) +
                         EsquerdaComZeros(titulo.NossoNumero().trimmed(), 7);
    int soma = 0;
    for (int i = 0; i < base.size(); ++i) {
        if (base.at(i) < QLatin1Char('0') || base.at(i) > QLatin1Char('9'))
            throw EVeloraErro(
                QStringLiteral("'%1' não é um número válido: agência, código do cedente e nosso número.")
                    .arg(base));
        soma += base.at(i).digitValue() * PesosNossoNumero.at(i).digitValue();
    }
    // Only a remainder of 0 or 1 makes the result above 9 (11 or 10), and both map to 0.
    const int digito = 11 - soma % 11;
    return QString::number(digito > 9 ? 0 : digito);
}

// The printed form is the number as stored, a hyphen and the digit; e.g. "3" with digit 4 gives
// "3-4", unpadded.
QString TVzBancoob::MontarCampoNossoNumero(const TVzTitulo& titulo) {
    return titulo.NossoNumero() + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

// Prints the agency, a slash, the beneficiary code without its last character, a hyphen and that
// last character. For example, agency "4321" and code "123456" give "4321/12345-6"; the title is
// not used.
QString TVzBancoob::MontarCampoCodigoCedente(const TVzTitulo&) const {
    const TVzCedente& c = Cedente();
    const QString& codigo = c.CodigoCedente();
    return c.Agencia() + QLatin1Char('/') + codigo.left(codigo.size() - 1) + QLatin1Char('-') +
           codigo.right(1);
}

// Builds the 25-position barcode free field: carteira at 1, agency at 2 to 5, modality at 6 and 7,
// and beneficiary code at 8 to 14. Positions 15 to 22 take the first eight characters of nosso
// número plus check digit, and 23 to 25 the instalment. Only carteiras "1" and "3" pass; any other
// throws before a record is built. With a seven-digit number the eight characters are the number
// and its digit, e.g. "1234567" with digit 8 gives "12345678".
QString TVzBancoob::MontarCampoLivre(const TVzTitulo& titulo) {
    if (titulo.Carteira() != QLatin1String("1") && titulo.Carteira() != QLatin1String("3"))
        throw EVeloraErro(QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\"."));
    const TVzCedente& cedente = Cedente();
    TRegistroCNAB r(25);
    r.NumeroTexto(1, 1, titulo.Carteira(), QStringLiteral("Carteira"))
        .Digitos(2, 5, cedente.Agencia(), CampoAgencia)
        .NumeroTexto(6, 7, cedente.Modalidade().trimmed(), QStringLiteral("Modalidade"))
        .NumeroTexto(8, 14, cedente.CodigoCedente().trimmed(), QStringLiteral("Código do cedente"))
        .NumeroTexto(15, 22, (titulo.NossoNumero() + CalcularDigitoVerificador(titulo)).left(8),
                     CampoNossoNumero)
        .Numero(23, 25, ParcelaMinima(titulo), QStringLiteral("Parcela"));
    return r.Linha();
}

// Maps who issues the slip to the one-character code of segment P position 61: client 2, bank 1,
// bank reissues 3, bank does not reissue 4. Any other value yields an empty string.
QString TVzBancoob::ResponEmissaoToCodigo() const {
    switch (Cedente().ResponEmissao()) {
    case TVzResponEmissao::tbCliEmite:
        return QStringLiteral("2");
    case TVzResponEmissao::tbBancoEmite:
        return QStringLiteral("1");
    case TVzResponEmissao::tbBancoReemite:
        return QStringLiteral("3");
    case TVzResponEmissao::tbBancoNaoReemite:
        return QStringLiteral("4");
    default:
        return {};
    }
}

// Takes the first row with the code that serves reading (Ambos or Leitura), skipping write-only
// rows. So 20 reads as a request to stop a protest, never as an account debit, and a code with no
// such row gives toRetornoOutrasOcorrencias.
TVzTipoOcorrencia TVzBancoob::CodOcorrenciaToTipo(int codigo) const {
    for (const TOcorrencia& o : Ocorrencias)
        if (o.codigo == codigo && o.sentido != Sentido::Escrita) return o.tipo;
    return T::toRetornoOutrasOcorrencias;
}

// Writes the code of the first writable row for the type, or 02 when there is none, always as two
// digits. For example, toRetornoBaixaTransferenciaParaDesconto gives "07", and
// toRetornoRegistroConfirmado, which is read-only, gives "02".
QString TVzBancoob::TipoOCorrenciaToCod(TVzTipoOcorrencia tipo) const {
    const TOcorrencia* o = OcorrenciaEscrita(tipo);
    return Texto::IntToStrZero(o ? o->codigo : 2, 2);
}

// Uses the same row as TipoOCorrenciaToCod, so the text always matches the code written; a type
// without a writable row gets the code 02 confirmation text.
QString TVzBancoob::TipoOcorrenciaToDescricao(TVzTipoOcorrencia tipo) const {
    const TOcorrencia* o = OcorrenciaEscrita(tipo);
    return QString::fromUtf8(o ? o->descricao : DescricaoConfirmacao);
}

// The type picks the reason table. Refusals and rejected instructions or data changes use the
// refusal texts; liquidations, write-offs and a carteira transfer use the channel texts; a tariff
// debit uses the tariff texts. Any other type returns an empty string, whatever the code. For
// example, a liquidation with reason 4 gives "Compensação Eletrônica".
QString TVzBancoob::CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const {
    switch (tipo) {
    case T::toRetornoAlteracaoDadosRejeitados:
    case T::toRetornoInstrucaoRejeitada:
    case T::toRetornoRegistroConfirmado:
    case T::toRetornoRegistroRecusado:
        return DescreverMotivo(Rejeicoes, motivo);
    case T::toRetornoBaixaPorProtesto:
    case T::toRetornoBaixaSimples:
    case T::toRetornoLiquidado:
    case T::toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case T::toRetornoTransferenciaCarteira:
        return DescreverMotivo(Liquidacoes, motivo);
    case T::toRetornoDebitoTarifas:
        return DescreverMotivo(Tarifas, motivo);
    default:
        return {};
    }
}

// Writes the single CNAB 400 header line. Its sequence is the current size plus one, so it is 1
// only when the remittance is still empty. The beneficiary code takes positions 32 to 40 and
// today's date the six positions 95 to 100. The whole line passes through MaiusculasRegistro
// before it is stored.
void TVzBancoob::GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    TRegistroCNAB r(400);
    r.Texto(1, 11, QStringLiteral("01REMESSA01"))
        .Texto(12, 19, QStringLiteral("COBRANÇA"))
        .Brancos(20, 26)
        .TextoDireita(27, 30, Texto::SomenteNumeros(cedente.Agencia()))
        .TextoDireita(31, 31, cedente.AgenciaDigito())
        .NumeroTexto(32, 40, cedente.CodigoCedente().trimmed(), QStringLiteral("Código do cedente"))
        .Brancos(41, 46)
        .TextoDireita(47, 76, cedente.Nome())
        .Texto(77, 94, QStringLiteral("756BANCOOBCED"))
        .Data(95, 100, Boleto().Hoje())
        .Numero(101, 107, numeroRemessa, QStringLiteral("Número da remessa"))
        .Brancos(108, 394)
        .Numero(395, 400, int(remessa.size()) + 1, CampoSequencia);
    remessa.append(MaiusculasRegistro(r.Linha()));
}

// Writes one CNAB 400 detail line per title. The check digit is computed once and appended to
// nosso número in positions 63 to 74; an empty carteira throws before anything is written.
void TVzBancoob::GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    if (titulo.Carteira().isEmpty()) throw EVeloraErro(QStringLiteral("Carteira Inválida.\r\n"));
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    const QString digito = CalcularDigitoVerificador(titulo);

    // Message lines are trimmed and joined with no separator; the join goes into the 40 positions
    // 352 to 391.
    QString mensagem;
    for (const QString& linha : titulo.Mensagem())
        mensagem += linha.trimmed();

    TRegistroCNAB r(400);
    // A beneficiary of kind pFisica writes 01 at positions 2 and 3, anything else 02. Position 106
    // is 2 only when the client issues the slip, and an accepted title writes 1 at 150. Mora and
    // fine go as integers with four decimals, so 1.5 becomes 15000. The instalment is at least 1,
    // and a species outside the CNAB 400 table is written as typed. The sequence is again the size
    // plus one, so each line numbers after the header and earlier titles.
    r.Texto(1, 1, QStringLiteral("1"))
        .Texto(2, 3,
               cedente.TipoInscricao() == TVzPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .TextoDireita(4, 17, Validador::DocumentoLimpo(cedente.CNPJCPF()))
        .Digitos(18, 21, cedente.Agencia(), CampoAgencia)
        .TextoDireita(22, 22, cedente.AgenciaDigito(), QLatin1Char('0'))
        .NumeroTexto(23, 30, Texto::SomenteNumeros(cedente.Conta()).right(8), CampoConta)
        .TextoDireita(31, 31, cedente.ContaDigito())
        .Zeros(32, 37)
        .Texto(38, 62, titulo.SeuNumero().trimmed())
        .NumeroTexto(63, 74, titulo.NossoNumero() + digito, CampoNossoNumero)
        .Numero(75, 76, ParcelaMinima(titulo), QStringLiteral("Parcela"))
        .Zeros(77, 78)
        .Brancos(79, 85)
        .Zeros(86, 101)
        .Brancos(102, 105)
        .Texto(106, 106,
               cedente.ResponEmissao() == TVzResponEmissao::tbCliEmite ? QStringLiteral("2")
                                                                       : QStringLiteral("1"))
        .TextoDireita(107, 108, cedente.Modalidade().trimmed(), QLatin1Char('0'))
        .Texto(109, 110, CodigoDoComando(Comandos400, titulo.OcorrenciaOriginal().Tipo()))
        .Texto(111, 120, titulo.NumeroDocumento().trimmed())
        .Data(121, 126, titulo.Vencimento())
        .Valor(127, 139, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Texto(140, 142, QStringLiteral("756"))
        .Digitos(143, 146, cedente.Agencia(), CampoAgencia)
        .TextoDireita(147, 147, cedente.AgenciaDigito())
        .Texto(148, 149,
               CodigoEspecie(Especies400, titulo.EspecieDoc().trimmed(), titulo.EspecieDoc().trimmed()))
        .Texto(150, 150,
               titulo.Aceite() == TVzAceiteTitulo::atSim ? QStringLiteral("1") : QStringLiteral("0"))
        .Data(151, 156, titulo.DataDocumento())
        .TextoDireita(157, 158, titulo.Instrucao1().trimmed(), QLatin1Char('0'))
        .TextoDireita(159, 160, titulo.Instrucao2().trimmed(), QLatin1Char('0'))
        // Four implied decimals: Currency's own unit.
        .Numero(161, 166, titulo.ValorMoraJuros().RoundABNT(4).Raw(), QStringLiteral("Juros de mora"))
        .Numero(167, 172, titulo.PercentualMulta().RoundABNT(4).Raw(), QStringLiteral("Multa"))
        .Texto(173, 173, CarteiraEnvioToCodigo(titulo))
        .Texto(174, 179, DataOuZeros(titulo.DataDesconto(), 6))
        .Valor(180, 192, titulo.ValorDesconto(), QStringLiteral("Valor do desconto"))
        .Texto(193, 193, QStringLiteral("9"))
        .Zeros(194, 218)
        .Texto(219, 220, TipoInscricaoSacadoToCodigo(titulo))
        .Documento(221, 234, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
        .Texto(235, 274, sacado.NomeSacado)
        .Texto(275, 311, sacado.Logradouro + QLatin1Char(' ') + sacado.Numero)
        .Texto(312, 326, sacado.Bairro)
        // Digits only: a CEP typed with its hyphen would lose its last digit.
        .Texto(327, 334, Texto::SomenteNumeros(sacado.CEP))
        .Texto(335, 349, sacado.Cidade)
        .Texto(350, 351, sacado.UF)
        .Texto(352, 391, mensagem)
        .Numero(392, 393, titulo.DiasDeProtesto(), QStringLiteral("Dias de protesto"))
        .Brancos(394, 394)
        .Numero(395, 400, int(remessa.size()) + 1, CampoSequencia);
    remessa.append(MaiusculasRegistro(r.Linha()));
}

// Opens a CNAB 240 remittance with the file header and the lot header as one entry: the file
// header starts it and the lot header continues it. Zeroing the in-lot counter here is what makes
// the first segment of the first title number 1.
void TVzBancoob::GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) {
    FNumeroSequencialRegistroNoLote = 0;
    // A run that failed before its trailer leaves no total behind for the next file.
    fpValorTotalDocs = Currency();
    const TVzCedente& cedente = Cedente();
    const QDateTime agora = Boleto().Agora();
    const QString tipo = TipoInscricaoCedenteToCodigo();
    // Agency and account keep their digits only, the form both headers write.
    const QString agencia = Texto::SomenteNumeros(cedente.Agencia());
    const QString conta = Texto::SomenteNumeros(cedente.Conta());

    // The bank wants its CNAB 240 records in capitals.
    TRegistroCNAB arquivo(240, true);
    // File header: positions 1 to 8 carry bank 756, lot 0000 and record type 0 of the CNAB 240
    // layout. The convenio takes 33 to 52, the generation date and time 144 to 157, and the file
    // layout version, 081, positions 164 to 166.
    arquivo.Texto(1, 8, QStringLiteral("75600000"))
        .Brancos(9, 17)
        .Texto(18, 18, tipo)
        .Documento(19, 32, cedente.CNPJCPF(), CampoDocumentoCedente)
        .Texto(33, 52, cedente.Convenio())
        .Texto(53, 53, QStringLiteral("0"))
        .NumeroTexto(54, 57, agencia, CampoAgencia)
        .Texto(58, 58, ZerosADireita(cedente.AgenciaDigito(), 1))
        .NumeroTexto(59, 70, conta, CampoConta)
        .Texto(71, 71, ZerosADireita(cedente.ContaDigito(), 1))
        .Texto(72, 72, cedente.DigitoVerificadorAgenciaConta())
        .Texto(73, 102, cedente.Nome())
        .Texto(103, 132, QStringLiteral("SICOOB"))
        .Brancos(133, 142)
        .Texto(143, 143, QStringLiteral("1"))
        .Data(144, 151, agora.date())
        .Texto(152, 157, agora.time().toString(QStringLiteral("HHmmss")))
        .Numero(158, 163, numeroRemessa, QStringLiteral("Número da remessa"))
        .Numero(164, 166, FLayoutVersaoArquivo, QStringLiteral("Versão do layout do arquivo"))
        .Zeros(167, 171)
        .Brancos(172, 240);

    // Lot header: lot 0001, record type 1 and operation R, with layout version 040 at 14 to 16. It
    // repeats the beneficiary's document, agency and account, then the remittance number at 184 to
    // 191 and today's date at 192 to 199.
    TRegistroCNAB lote(240, true);
    lote.Texto(1, 11, QStringLiteral("75600011R01"))
        .Brancos(12, 13)
        .Numero(14, 16, FLayoutVersaoLote, QStringLiteral("Versão do layout do lote"))
        .Brancos(17, 17)
        .Texto(18, 18, tipo)
        .Documento(19, 33, cedente.CNPJCPF(), CampoDocumentoCedente)
        .Brancos(34, 53)
        .Texto(54, 54, QStringLiteral("0"))
        .NumeroTexto(55, 58, agencia, CampoAgencia)
        .TextoDireita(59, 59, cedente.AgenciaDigito(), QLatin1Char('0'))
        .NumeroTexto(60, 71, conta, CampoConta)
        .TextoDireita(72, 72, cedente.ContaDigito(), QLatin1Char('0'))
        .Brancos(73, 73)
        .Texto(74, 103, cedente.Nome())
        .Brancos(104, 183)
        .Numero(184, 191, numeroRemessa, QStringLiteral("Número da remessa"))
        .Data(192, 199, agora.date())
        .Zeros(200, 207)
        .Brancos(208, 240);
    // The trailer's counts treat these two lines as one entry of the remittance, which is why the
    // lot header continues the file header instead of being appended.
    remessa.append(arquivo);
    remessa.Continuar(lote);
}

// Writes four segments per title, P, Q, R and S, each started through the same lambda, and adds
// the face value to the running total that the trailer reports. The counter and the total are
// reset only by GerarRegistroHeader240, so a call made before that header numbers on from where
// the last file stopped.
void TVzBancoob::GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    const TVzSacado& sacado = titulo.Sacado();
    const TVzSacadoAvalista& avalista = sacado.SacadoAvalista;
    const QString comando = CodigoDoComando(Comandos240, titulo.OcorrenciaOriginal().Tipo());

    // A number made only of zeros, or an empty one, is written as it stands, with no check digit.
    // Otherwise it is the number followed by its digit, e.g. "0001234" with digit 5 becomes
    // "00012345".
    const QString nossoNumero = QString(titulo.NossoNumero()).remove(QLatin1Char('0')).isEmpty()
                                    ? titulo.NossoNumero()
                                    : MontarCampoNossoNumero(titulo).remove(QLatin1Char('-'));

    // The payer's kind follows its document here: 12 digits or more is a company.
    const TVzPessoa pessoa =
        Validador::DocumentoLimpo(sacado.CNPJCPF).size() >= 12 ? TVzPessoa::pJuridica : TVzPessoa::pFisica;

    // Protest code and days for positions 221 and 222 to 223. Negativation writes 8 with the
    // negativation days, and either protest kind writes 1. Otherwise the code is 2 for working
    // days and 1 for calendar days. Zero or fewer days then turns any case into code 3 with 00
    // days, e.g. negativation with 0 days goes out as 3 and 00.
    QString protesto;
    int diasProtesto = titulo.DiasDeProtesto();
    if (titulo.CodigoNegativacao() == TVzCodigoNegativacao::cnNegativar) {
        protesto = QStringLiteral("8");
        diasProtesto = titulo.DiasDeNegativacao();
    } else if (titulo.CodigoNegativacao() == TVzCodigoNegativacao::cnProtestarCorrido ||
               titulo.CodigoNegativacao() == TVzCodigoNegativacao::cnProtestarUteis) {
        protesto = QStringLiteral("1");
    } else {
        protesto = titulo.TipoDiasProtesto() == TVzTipoDiasIntrucao::diUteis ? QStringLiteral("2")
                                                                             : QStringLiteral("1");
    }
    if (diasProtesto <= 0) {
        protesto = QStringLiteral("3");
        diasProtesto = 0;
    }

    // The mora code is 0 whenever there is no interest amount. With one, a daily value writes 1
    // and a monthly rate 2, and any other kind keeps the title's own code, or 0 when that is
    // blank. A code of 0 also zeroes the amount at 127 to 141, while the date at 119 to 126
    // follows only whether the amount is above zero.
    const bool juros = titulo.ValorMoraJuros() > Currency();
    QString codigoMora = titulo.CodigoMora().isEmpty() ? QStringLiteral("0") : titulo.CodigoMora();
    if (!juros)
        codigoMora = QStringLiteral("0");
    else if (titulo.CodigoMoraJuros() == TVzCodigoJuros::cjValorDia)
        codigoMora = QStringLiteral("1");
    else if (titulo.CodigoMoraJuros() == TVzCodigoJuros::cjTaxaMensal)
        codigoMora = QStringLiteral("2");

    // The fine code is 0 without a percentage, 1 for a fixed amount and 2 otherwise; the same
    // PercentualMulta goes in positions 75 to 89 in both non-zero cases.
    const bool multa = titulo.PercentualMulta() > Currency();
    const QString multaCodigo = !multa                    ? QStringLiteral("0")
                                : titulo.MultaValorFixo() ? QStringLiteral("1")
                                                          : QStringLiteral("2");

    // Shared start of every segment: the detail prefix (bank 756, lot 0001, type 3), the next
    // in-lot sequence, the segment letter and the command. The counter rises on each call, so P,
    // Q, R and S of a title get four consecutive numbers in the order they are built.
    const auto inicio = [&](TRegistroCNAB& r, const char* letra) {
        r.Texto(1, 8, QStringLiteral("75600013"))
            .Numero(9, 13, ++FNumeroSequencialRegistroNoLote, QStringLiteral("Sequência do registro no lote"))
            .Texto(14, 14, QLatin1String(letra))
            .Brancos(15, 15)
            .Texto(16, 17, comando);
    };

    // Segment P: agency and account, nosso número at 38 to 47, and the instalment at 48 and 49,
    // zero-filled on the left. The modality defaults to 02 when blank. It also carries the dates
    // and amounts, the species code or 99, A or N for acceptance, the discount fields (zeros
    // without an amount), and the operation at 230 to 239.
    TRegistroCNAB p(240, true);
    inicio(p, "P");
    p.Texto(18, 18, QStringLiteral("0"))
        .Digitos(19, 22, cedente.Agencia(), CampoAgencia)
        .TextoDireita(23, 23, cedente.AgenciaDigito(), QLatin1Char('0'))
        .Digitos(24, 35, cedente.Conta(), CampoConta)
        .TextoDireita(36, 36, cedente.ContaDigito(), QLatin1Char('0'))
        .Brancos(37, 37)
        .NumeroTexto(38, 47, nossoNumero, CampoNossoNumero)
        // Only an instalment of 0 becomes the first here; the bank's file takes the number as it is.
        .TextoDireita(48, 49, QString::number(titulo.Parcela() == 0 ? 1 : titulo.Parcela()), QLatin1Char('0'))
        .TextoDireita(50, 51,
                      cedente.Modalidade().trimmed().isEmpty() ? QStringLiteral("02") : cedente.Modalidade(),
                      QLatin1Char('0'))
        .Texto(52, 52, QStringLiteral("4"))
        .Brancos(53, 57)
        .Texto(58, 58, titulo.Carteira())
        .Texto(59, 59, QStringLiteral("0"))
        .Brancos(60, 60)
        .Texto(61, 61, ResponEmissaoToCodigo())
        .Texto(62, 62, CarteiraEnvioToCodigo(titulo))
        .Texto(63, 77, titulo.NumeroDocumento())
        .Data(78, 85, titulo.Vencimento())
        .Valor(86, 100, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Zeros(101, 105)
        .Brancos(106, 106)
        .Texto(107, 108, CodigoEspecie(Especies240, titulo.EspecieDoc(), QStringLiteral("99")))
        .Texto(109, 109,
               titulo.Aceite() == TVzAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .Data(110, 117, titulo.DataDocumento())
        .Texto(118, 118, ZerosADireita(codigoMora, 1))
        .Texto(119, 126, DataComValor(juros, titulo.DataMoraJuros()))
        .Valor(127, 141, codigoMora == QLatin1String("0") ? Currency() : titulo.ValorMoraJuros(),
               QStringLiteral("Juros de mora"))
        .Texto(142, 142, TipoDescontoToString(titulo.TipoDesconto()))
        .Texto(143, 150, DataComValor(titulo.ValorDesconto() > Currency(), titulo.DataDesconto()))
        .Valor(151, 165, titulo.ValorDesconto() > Currency() ? titulo.ValorDesconto() : Currency(),
               QStringLiteral("Valor do desconto"))
        .Valor(166, 180, titulo.ValorIOF(), QStringLiteral("Valor do IOF"))
        .Valor(181, 195, titulo.ValorAbatimento(), QStringLiteral("Valor do abatimento"))
        .Texto(196, 220, titulo.SeuNumero())
        .Texto(221, 221, protesto)
        .Numero(222, 223, diasProtesto, QStringLiteral("Dias de protesto"))
        .Texto(224, 224, QStringLiteral("0"))
        .Brancos(225, 227)
        .Texto(228, 229, QStringLiteral("09"))
        .Digitos(230, 239, cedente.Operacao(), QStringLiteral("Operação"))
        .Brancos(240, 240);

    // Segment Q: the payer's kind (2 or 1, from the document length worked out above), document,
    // name, and an address of street, number and complement in 40 positions. The guarantor
    // follows; without a guarantor document its kind is 0.
    TRegistroCNAB q(240, true);
    inicio(q, "Q");
    q.Texto(18, 18, pessoa == TVzPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1"))
        .Documento(19, 33, sacado.CNPJCPF, QStringLiteral("CNPJ/CPF do sacado"))
        .Texto(34, 73, sacado.NomeSacado)
        .Texto(74, 113,
               sacado.Logradouro + QLatin1Char(' ') + sacado.Numero + QLatin1Char(' ') + sacado.Complemento)
        .Texto(114, 128, sacado.Bairro)
        .Digitos(129, 136, sacado.CEP, QStringLiteral("CEP do sacado"))
        .Texto(137, 151, sacado.Cidade)
        .Texto(152, 153, sacado.UF)
        .Texto(154, 154,
               avalista.CNPJCPF.isEmpty() ? QStringLiteral("0") : TipoInscricaoAvalistaToCodigo(titulo))
        .Documento(155, 169, avalista.CNPJCPF, QStringLiteral("CNPJ/CPF do avalista"))
        .Texto(170, 199, avalista.NomeAvalista)
        .Brancos(200, 209)
        .Zeros(210, 212)
        .Brancos(213, 240);

    // Segment R takes the first two message lines, 40 positions each, and QStringList::value gives
    // an empty string for a missing line. The second discount follows the same rule as the first:
    // zeros unless its amount is above zero.
    const QStringList& linhas = titulo.Mensagem();
    TRegistroCNAB r(240, true);
    inicio(r, "R");
    r.Texto(18, 18, TipoDescontoToString(titulo.TipoDesconto2()))
        .Texto(19, 26, DataComValor(titulo.ValorDesconto2() > Currency(), titulo.DataDesconto2()))
        .Valor(27, 41, titulo.ValorDesconto2() > Currency() ? titulo.ValorDesconto2() : Currency(),
               QStringLiteral("Valor do segundo desconto"))
        .Zeros(42, 65)
        .Texto(66, 66, multaCodigo)
        .Texto(67, 74, DataComValor(multa, titulo.DataMulta()))
        .Valor(75, 89, multa ? titulo.PercentualMulta() : Currency(), QStringLiteral("Multa"))
        .Brancos(90, 99)
        .Texto(100, 139, linhas.value(0))
        .Texto(140, 179, linhas.value(1))
        .Brancos(180, 199)
        .Texto(200, 207, DataOuZeros(titulo.DataLimitePagto(), 8))
        .Zeros(208, 215)
        .Brancos(216, 216)
        .Zeros(217, 228)
        .Brancos(229, 230)
        .Texto(231, 231, QStringLiteral("0"))
        .Brancos(232, 240);

    // Segment S joins every message line without a separator into positions 19 to 218, so the
    // first two lines appear both here and in segment R.
    TRegistroCNAB s(240, true);
    inicio(s, "S");
    s.Texto(18, 18, QStringLiteral("3")).Texto(19, 218, linhas.join(QString())).Brancos(219, 240);

    // Only segment P starts a new entry; Q, R and S continue it, so each title counts as one entry
    // for the trailer.
    fpValorTotalDocs += titulo.ValorDocumento();
    remessa.append(p);
    remessa.Continuar(q);
    remessa.Continuar(r);
    remessa.Continuar(s);
}

// Closes the lot and the file. With n entries before the trailer, the header plus k titles, n is k
// + 1. The lot holds 4n - 2 = 4k + 2 records (lot header, four segments per title, lot trailer),
// there are n - 1 = k titles, and the file holds 4n = 4k + 4 records. For example, three titles
// give n = 4, 14 records in the lot and 16 in the file. The total is cleared after it is written.
void TVzBancoob::GerarRegistroTrailler240(TRemessaCNAB& remessa) {
    const int n = int(remessa.size());
    TRegistroCNAB lote(240);
    lote.Texto(1, 8, QStringLiteral("75600015"))
        .Brancos(9, 17)
        .Numero(18, 23, 4 * n - 2, QStringLiteral("Quantidade de registros do lote"))
        .Numero(24, 29, n - 1, QStringLiteral("Quantidade de títulos"))
        .Valor(30, 46, fpValorTotalDocs, QStringLiteral("Valor total dos títulos"))
        .Zeros(47, 115)
        .Brancos(116, 240);
    // File trailer: lot 9999 and type 9, one lot at 18 to 23, and the record count at 24 to 29.
    TRegistroCNAB arquivo(240);
    arquivo.Texto(1, 8, QStringLiteral("75699999"))
        .Brancos(9, 17)
        .Texto(18, 23, QStringLiteral("000001"))
        .Numero(24, 29, 4 * n, QStringLiteral("Quantidade de registros do arquivo"))
        .Zeros(30, 35)
        .Brancos(36, 240);
    fpValorTotalDocs = Currency();
    remessa.append(lote);
    remessa.Continuar(arquivo);
}

// Reads the CNAB 400 return header. The first line must begin with "02RETORNO", or the file is
// refused with the bank's name. The file date comes from position 95 and the file number from 101
// to 107. The credit date and, when the file is the beneficiary's source, the beneficiary's data
// come from the second line.
void TVzBancoob::LerCabecalhoRetorno400(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.value(0), 1, ano);
    if (header.Texto(1, 9) != QLatin1String("02RETORNO"))
        throw EVeloraErro(boleto.NomeArqRetorno() + QStringLiteral("não é um arquivo de retorno do ") +
                          FNome);

    boleto.SetDataArquivo(header.Data6(95));
    boleto.SetNumeroArquivo(int(header.Numero(101, 107)));
    const TLinhaRetorno primeira(linhas.value(1), 2, ano);
    boleto.SetDataCreditoLanc(primeira.Data6(111));

    if (boleto.LeCedenteRetorno()) {
        // The kind first: it decides how the document is checked.
        cedente.SetTipoInscricao(primeira.Numero(2, 3) == 11 ? TVzPessoa::pFisica : TVzPessoa::pJuridica);
        cedente.SetNome(header.Texto(32, 39).trimmed());
        cedente.SetCNPJCPF(primeira.Texto(4, 17).trimmed());
        cedente.SetAgencia(primeira.Texto(18, 21).trimmed());
        cedente.SetAgenciaDigito(primeira.Texto(22));
        cedente.SetConta(primeira.Texto(23, 30).trimmed());
        cedente.SetContaDigito(primeira.Texto(31));
    }
}

// Reads one CNAB 400 return title: seu número at 38 to 62, a seven-digit nosso número, carteira at
// 86 to 88, then the occurrence and the document number. The due date is read at 147, the amounts
// of Valores400 next, and the credit date at 176.
void TVzBancoob::LerTituloRetorno400(const TLinhaRetorno& l, TVzTitulo& t) {
    t.SetSeuNumero(l.Texto(38, 62));
    // The number zero-filled in eleven positions: a digit before its last seven is damage, not a part to
    // drop.
    const QString nosso = l.NossoNumero(63, 73);
    // For example, "00001234567" has four leading zeros, so it passes and "1234567" is kept;
    // "10001234567" starts with 1 and is refused. A blank field skips the check.
    const qsizetype antes = nosso.size() - FTamanhoMaximoNossoNum;
    if (antes > 0 && !nosso.trimmed().isEmpty() &&
        QStringView(nosso).first(antes) != QString(antes, QLatin1Char('0')))
        l.Recusar(63, 73, QStringLiteral("nosso número"),
                  QStringLiteral("tem mais de %1 dígitos.").arg(FTamanhoMaximoNossoNum));
    t.SetNossoNumero(nosso.right(FTamanhoMaximoNossoNum));
    t.SetCarteira(l.Texto(86, 88));
    LerOcorrencia400(l, t);
    t.SetNumeroDocumento(l.Texto(117, 126));
    t.SetVencimento(l.Data6(147, CampoVencimento));
    LerValores(l, t, Valores400);
    t.SetDataCredito(l.Data6(176, CampoDataCredito));
}

// Reads the CNAB 240 return header and lot header; the file must start with the bank number 756.
// The beneficiary's kind, name, agency and account are read from the file. LeCedenteRetorno then
// decides whether they are checked against the configured beneficiary or copied into it.
void TVzBancoob::LerCabecalhoRetorno240(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.value(0), 1, ano);
    if (header.Texto(1, 3) != QLatin1String("756"))
        throw EVeloraErro(boleto.NomeArqRetorno() + QStringLiteral("não é um arquivo de retorno do ") +
                          FNome);
    const TLinhaRetorno lote(linhas.value(1), 2, ano);

    // Read into a copy: the beneficiary changes only when the file is taken as its source.
    TVzPessoa tipoInscricao = cedente.TipoInscricao();
    if (boleto.LeCedenteRetorno())
        tipoInscricao = lote.Numero(18, 18) == 1 ? TVzPessoa::pFisica : TVzPessoa::pJuridica;
    const QString nome = header.Texto(73, 102).trimmed();
    const QString agencia = header.Texto(53, 57).trimmed();
    const QString conta = header.Texto(59, 70).trimmed();
    const QString digitoConta = header.Texto(71);
    boleto.SetNumeroArquivo(int(header.Quantidade(158, 163, QStringLiteral("número do arquivo"))));
    boleto.SetDataArquivo(header.Data(144, 146, 148, 4));
    boleto.SetDataCreditoLanc(lote.Data(200, 202, 204, 4));
    // A company's document is the last 14 characters of 19 to 33, a person's the last 11 of 23 to
    // 33. The kind comes from the lot only when the file is the source, otherwise from the
    // configured beneficiary.
    const QString documento = tipoInscricao == TVzPessoa::pJuridica ? lote.Texto(19, 33).trimmed().right(14)
                                                                    : lote.Texto(23, 33).trimmed().right(11);

    // Checking mode: the document must equal the configured one with punctuation removed. The
    // agency is compared as an integer, so "0123" equals "123". A configured agency without any
    // digit throws on its own.
    if (!boleto.LeCedenteRetorno()) {
        if (documento != Validador::DocumentoLimpo(cedente.CNPJCPF()))
            throw EVeloraErro(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        const QString agenciaCedente = Texto::SomenteNumeros(cedente.Agencia());
        bool numerica = false;
        const int numeroCedente = agenciaCedente.toInt(&numerica);
        if (!numerica)
            throw EVeloraErro(
                QStringLiteral("Agência do cedente '%1' não é um número válido.").arg(cedente.Agencia()));
        if (header.Inteiro(agencia) != numeroCedente)
            throw EVeloraErro(
                QStringLiteral("Agencia do arquivo %1 inválida, config %2").arg(agencia, agenciaCedente));
        // The same number with or without leading zeros: a read leaves the beneficiary's account without
        // them.
        const QString contaCedente = Texto::SomenteNumeros(cedente.Conta()) + cedente.ContaDigito();
        // The defaults -1 and -2 differ so that an account that fails to parse on either side
        // never matches. For example, "000000012345" in the file equals "12345" as configured,
        // while the account digit must match as text.
        if (Texto::TextoParaInteiro64(conta, -1) !=
                Texto::TextoParaInteiro64(Texto::SomenteNumeros(cedente.Conta()), -2) ||
            digitoConta != cedente.ContaDigito())
            throw EVeloraErro(
                QStringLiteral("Conta do arquivo %1 inválida, config %2").arg(conta, contaCedente));
    } else {
        // Source mode: the beneficiary takes the file's values, with agency digit "0" and a
        // beneficiary code built from account and digit, e.g. account "12345" and digit "6" give
        // "123456".
        cedente.SetTipoInscricao(tipoInscricao);
        cedente.SetNome(nome);
        cedente.SetCNPJCPF(documento);
        cedente.SetAgencia(agencia);
        cedente.SetAgenciaDigito(QStringLiteral("0"));
        cedente.SetConta(conta);
        cedente.SetContaDigito(digitoConta);
        cedente.SetCodigoCedente(conta + digitoConta);
    }
    // Runs in both modes and after the account check, so that check compares the account as
    // configured, not as this call leaves it.
    cedente.RemoverZerosEsquerdaConta();
}

// Takes the base defaults except SoRegistrosDetalhe, which is turned off for this bank.
TVzBancoClass::TDetalhesRetorno240 TVzBancoob::DetalhesRetorno240() const {
    TDetalhesRetorno240 forma;
    forma.SoRegistrosDetalhe = false;
    return forma;
}

// Reads segment T of a CNAB 240 return. It stores the occurrence both as raw text and as a type,
// and a seven-position nosso número at 40 to 46. Then it reads carteira, document number, due
// date, face value and seu número, followed by the payer and the collection cost.
void TVzBancoob::LerSegmentoTRetorno240(const TLinhaRetorno& l, TVzTitulo& t) {
    const QString codigo = l.Texto(16, 17);
    const TVzTipoOcorrencia tipo = CodOcorrenciaToTipo(l.Ocorrencia(16, 17));
    t.OcorrenciaOriginal().SetTipo(tipo);
    t.SetNossoNumero(l.NossoNumero(40, 46));
    t.SetCarteira(l.Texto(58));
    t.SetNumeroDocumento(l.Texto(59, 73));
    t.SetVencimento(l.Data(74, 76, 80, 2, CampoVencimento));
    t.SetValorDocumento(l.Centavos(82, 96, NomeCampoValor(&TVzTitulo::SetValorDocumento)));
    t.SetSeuNumero(l.Texto(106, 130).trimmed());
    TVzSacado& sacado = t.Sacado();
    const QString pessoa = l.Texto(133);
    // Payer kind 1 reads an 11-character CPF from 138 to 148, and kind 2 a 14-character CNPJ from
    // 135 to 148. Any other kind leaves the document as it was.
    if (pessoa == QLatin1String("1")) {
        sacado.Pessoa = TVzPessoa::pFisica;
        sacado.CNPJCPF = l.Texto(138, 148);
    } else if (pessoa == QLatin1String("2")) {
        sacado.Pessoa = TVzPessoa::pJuridica;
        sacado.CNPJCPF = l.Texto(135, 148);
    } else {
        sacado.Pessoa = TVzPessoa::pOutras;
    }
    sacado.NomeSacado = l.Texto(149, 188).trimmed();
    t.SetValorDespesaCobranca(l.Centavos(199, 213, NomeCampoValor(&TVzTitulo::SetValorDespesaCobranca)));
    // Only codes 06, 09 and 17 keep positions 214 and 215 as the liquidation channel; the same two
    // digits are also read as the first reason below.
    if (codigo == QLatin1String("06") || codigo == QLatin1String("09") || codigo == QLatin1String("17"))
        t.SetCodigoLiquidacao(l.Texto(214, 215));
    // The liquidation channel shares its positions with the first reason.
    for (int inicio = 214; inicio <= 222; inicio += 2) {
        // Five two-digit reasons sit at 214, 216, 218, 220 and 222; zeros are skipped. Each kept
        // one is stored as two digits with a text chosen by the occurrence type, e.g. "04" on code
        // 06 gives "Compensação Eletrônica".
        const int motivo = int(l.Numero(inicio, inicio + 1));
        if (motivo == 0) continue;
        t.MotivoRejeicaoComando().append(Texto::IntToStrZero(motivo, 2));
        t.DescricaoMotivoRejeicaoComando().append(CodMotivoRejeicaoToDescricao(tipo, motivo));
    }
}

// Segment U goes to the base reader unchanged.
void TVzBancoob::LerSegmentoURetorno240(const TLinhaRetorno& l, TVzTitulo& t) {
    LerSegmentoU240(l, t);
}

// Segment W adds one reason from positions 29 and 30, stored as read, with its text chosen by the
// occurrence at 16 and 17. Unlike segment T, a zero reason is kept.
void TVzBancoob::LerSegmentoWRetorno240(const TLinhaRetorno& l, TVzTitulo& t) {
    t.MotivoRejeicaoComando().append(l.Texto(29, 30));
    t.DescricaoMotivoRejeicaoComando().append(
        CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(l.Ocorrencia(16, 17)), int(l.Numero(29, 30))));
}
