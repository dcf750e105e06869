/*
 * Declares the enumerations shared by the boleto chain, the occurrence list that both the
 * occurrence enumeration and its name table are generated from, a lookup from an occurrence to its
 * name, the count of remittance occurrences and a callback type for reserved remittance file
 * names. The occurrence list is an X-macro: the enumeration here and the string array in the
 * source file each expand it once with their own per-entry macro, so a name's index equals its
 * enumerator's value as long as both come from that one list. No enumerator has an explicit
 * initializer, so each value's number is its position counted from zero. Every enumeration is
 * scoped, so deriving a number from a value needs an explicit cast.
 */
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// The enumerations of the boleto chain, in the order whose positions some codes are derived from.

enum class TVzLayoutRemessa : std::uint8_t { c400, c240 };
// Five values numbered 0 to 4, so tbBancoPreEmite is 4. A value-initialized TVzResponEmissao{} is
// tbCliEmite, because an enumeration with no explicit initializers starts at zero. Since codes are
// derived from positions, only appending after tbBancoPreEmite keeps every existing number
// unchanged; inserting anywhere else shifts all later values by one.
enum class TVzResponEmissao : std::uint8_t {
    // Position 0, which is also what a zero-filled byte of this one-byte type reads as.
    tbCliEmite,
    tbBancoEmite,
    tbBancoReemite,
    tbBancoNaoReemite,
    tbBancoPreEmite
};
// Nine values, 0 through 8, in a one-byte underlying type; tcDiretaEspecial is 8. A static_cast
// from any integer up to 255 compiles, because a scoped enum with a fixed underlying type accepts
// every value of that type, so a range check against 8 is the only thing that keeps a cast value
// among the named ones.
enum class TVzCaracTitulo : std::uint8_t {
    tcSimples,
    tcVinculada,
    tcCaucionada,
    tcDescontada,
    tcVendor,
    tcDireta,
    // tcSimplesRapComReg is 6 and tcCaucionadaRapComReg is 7; they follow tcDireta at 5 rather
    // than sitting next to tcSimples at 0 and tcCaucionada at 2, so a position range does not
    // group names that share a stem.
    tcSimplesRapComReg,
    tcCaucionadaRapComReg,
    tcDiretaEspecial
};
// Three values: pFisica 0, pJuridica 1, pOutras 2. The alias below is the same type rather than a
// new one, so a TVzPessoaCedente and a TVzPessoa convert to each other with no cast, share these
// numbers and overload as one type.
enum class TVzPessoa : std::uint8_t { pFisica, pJuridica, pOutras };
// The beneficiary is a person or a company only.
using TVzPessoaCedente = TVzPessoa;
// Eight layouts numbered 0 to 7; a value-initialized TVzBolLayOut is lPadrao. Because the number
// is the position, reordering these lines changes what any code derived from a layout's position
// produces.
enum class TVzBolLayOut : std::uint8_t {
    lPadrao,
    lCarne,
    lFatura,
    // lPadraoEntrega is 3 while lPadraoEntrega2 is 5, so the two are not adjacent and lReciboTopo
    // at 4 sits between them.
    lPadraoEntrega,
    lReciboTopo,
    lPadraoEntrega2,
    lFaturaDetal,
    // Last value at 7; an enumerator appended after it would take 8 and leave the existing numbers
    // as they are.
    lTermica80mm
};
// Two values: atSim is 0 and atNao is 1, so a zero default reads as atSim, not atNao.
enum class TVzAceiteTitulo : std::uint8_t { atSim, atNao };
// diCorridos is 0 and diUteis is 1. Being scoped, it does not convert to bool or int implicitly,
// so a test must compare against an enumerator or cast explicitly.
enum class TVzTipoDiasIntrucao : std::uint8_t { diCorridos, diUteis };
// tipCarne is 0 and tipNormal is 1, so a default-constructed TVzTipoImpressao is tipCarne rather
// than tipNormal.
enum class TVzTipoImpressao : std::uint8_t { tipCarne, tipNormal };
// Three values, tctSimples 0, tctRegistrada 1 and tctEletronica 2.
enum class TVzTipoCarteira : std::uint8_t { tctSimples, tctRegistrada, tctEletronica };
// Three values: tceCedente 0, tceBanco 1, tceBancoEmail 2; the zero default is tceCedente.
enum class TVzCarteiraEnvio : std::uint8_t { tceCedente, tceBanco, tceBancoEmail };
// Only two codes, cdSemDesconto 0 and cdValorFixo 1. TVzTipoDesconto below is a separate type with
// its own numbering, and nothing here converts between the two.
enum class TVzCodigoDesconto : std::uint8_t { cdSemDesconto, cdValorFixo };
// Five codes numbered in declaration order: cjValorDia 0, cjTaxaMensal 1, cjIsento 2,
// cjValorMensal 3, cjTaxaDiaria 4. Inserting a code before cjTaxaDiaria would move it from 4 to 5
// and change any code derived from it.
enum class TVzCodigoJuros : std::uint8_t { cjValorDia, cjTaxaMensal, cjIsento, cjValorMensal, cjTaxaDiaria };
// cmValorFixo is 0 and cmPercentual is 1.
enum class TVzCodigoMulta : std::uint8_t { cmValorFixo, cmPercentual };
// Six codes, 0 to 5; cnNenhum sits at 0, so a value-initialized field reads as cnNenhum and
// cnNaoNegativar is last at 5.
enum class TVzCodigoNegativacao : std::uint8_t {
    cnNenhum,
    cnProtestarCorrido,
    cnProtestarUteis,
    // cnNaoProtestar is 3, after the two protest codes at 1 and 2 and before cnNegativar at 4.
    cnNaoProtestar,
    cnNegativar,
    cnNaoNegativar
};
// Four values, tpInclui 0 to tpConsulta 3, with tpBaixa at 2. Its enumerators share the tp prefix
// with TTipo_Pagamento's, and being scoped each is written with its own type, as
// TOperacao::tpInclui.
enum class TOperacao : std::uint8_t { tpInclui, tpAltera, tpBaixa, tpConsulta };
// Four values numbered 0 to 3: tpAceita_Qualquer_Valor is 0 and the value-initialized default,
// tpSomente_Valor_Minimo is 3.
enum class TTipo_Pagamento : std::uint8_t {
    tpAceita_Qualquer_Valor,
    tpAceita_Valores_entre_Minimo_Maximo,
    tpNao_Aceita_Valor_Divergente,
    tpSomente_Valor_Minimo
};
// Eight kinds numbered 0 to 7. tdNaoConcederDesconto is 0 and the value-initialized default;
// tdCancelamentoDesconto is last at 7.
enum class TVzTipoDesconto : std::uint8_t {
    tdNaoConcederDesconto,
    tdValorFixoAteDataInformada,
    tdPercentualAteDataInformada,
    // The DiaCorrido and DiaUtil names come in adjacent pairs, at 3 and 4 here and again at 5 and
    // 6 below, each DiaCorrido first.
    tdValorAntecipacaoDiaCorrido,
    tdValorAntecipacaoDiaUtil,
    tdPercentualSobreValorNominalDiaCorrido,
    tdPercentualSobreValorNominalDiaUtil,
    tdCancelamentoDesconto
};
// tbBancoDistribui is 0 and tbClienteDistribui is 1. Its enumerators share the tb prefix with
// TVzResponEmissao, where 0 is tbCliEmite; being scoped, each is qualified by its own type, so the
// two sets never collide.
enum class TVzIdentDistribuicao : std::uint8_t { tbBancoDistribui, tbClienteDistribui };
// Seven values numbered 0 to 6, from TCompDesconto to TCompCancelaNegativacaoAutomatica; unlike
// the other enumerations here, these enumerators begin with a capital T.
enum class TVzComplementoOcorrenciaOutrosDados : std::uint8_t {
    TCompDesconto,
    TCompJurosDia,
    TCompDescontoDiasAntecipacao,
    TCompDataLimiteDesconto,
    // TCompCancelaProtestoAutomatico is 4 and TCompCarteiraCobranca, next, is 5.
    TCompCancelaProtestoAutomatico,
    TCompCarteiraCobranca,
    TCompCancelaNegativacaoAutomatica
};
// fiNenhum 0, fiPDF 1, fiHTML 2, fiJPG 3; the zero value is fiNenhum.
enum class TVzBoletoFCFiltro : std::uint8_t { fiNenhum, fiPDF, fiHTML, fiJPG };

// The bank layout; the bank selector says which class each value creates.
enum class TVzTipoCobranca : std::uint8_t {
    // Position 0, so value-initializing a TVzTipoCobranca yields cobNenhum rather than any bank
    // layout.
    cobNenhum,
    cobBancoDoBrasil,
    cobSantander,
    cobCaixaEconomica,
    cobCaixaSicob,
    cobBradesco,
    cobItau,
    cobBancoMercantil,
    cobSicred,
    cobBancoob,
    cobBanrisul,
    cobBanestes,
    cobHSBC,
    cobBancoDoNordeste,
    cobBRB,
    cobBicBanco,
    // Compound names are values of their own: this one is 16, distinct from the 5 of the plain
    // name it begins with.
    cobBradescoSICOOB,
    cobBancoSafra,
    cobSafraBradesco,
    cobBancoCECRED,
    cobBancoDaAmazonia,
    cobBancoDoBrasilSICOOB,
    // Position 22; the name that extends it further down, cobUniprimeNortePR, is 31, so related
    // names are not kept together.
    cobUniprime,
    cobUnicredRS,
    cobBanese,
    cobCrediSIS,
    cobUnicredES,
    cobBancoCresolSCRS,
    cobCitiBank,
    cobBancoABCBrasil,
    cobDaycoval,
    cobUniprimeNortePR,
    cobBancoPine,
    // Position 33, one after the name it extends at 32.
    cobBancoPineBradesco,
    // Last value at 34; the thirty-five values 0 to 34 fit in the one-byte underlying type, and a
    // layout appended after it would take 35 without moving any other.
    cobUnicredSC
};

// One list for remittance commands (up to toRemessaRecusaAlegacaoSacado) and return occurrences; each
// bank maps its own codes to and from it.
#define VZ_TIPOS_OCORRENCIA(X)                                                                               \
    X(toRemessaRegistrar)                                                                                    \
    X(toRemessaBaixar)                                                                                       \
    X(toRemessaDebitarEmConta)                                                                               \
    X(toRemessaConcederAbatimento)                                                                           \
    X(toRemessaCancelarAbatimento)                                                                           \
    X(toRemessaConcederDesconto)                                                                             \
    X(toRemessaCancelarDesconto)                                                                             \
    X(toRemessaAlterarVencimento)                                                                            \
    X(toRemessaAlterarVencimentoSustarProtesto)                                                              \
    X(toRemessaProtestar)                                                                                    \
    X(toRemessaSustarProtesto)                                                                               \
    X(toRemessaCancelarInstrucaoProtestoBaixa)                                                               \
    X(toRemessaCancelarInstrucaoProtesto)                                                                    \
    X(toRemessaDispensarJuros)                                                                               \
    X(toRemessaAlterarNomeEnderecoSacado)                                                                    \
    X(toRemessaAlterarNumeroControle)                                                                        \
    X(toRemessaOutrasOcorrencias)                                                                            \
    X(toRemessaAlterarControleParticipante)                                                                  \
    X(toRemessaAlterarSeuNumero)                                                                             \
    X(toRemessaTransfCessaoCreditoIDProd10)                                                                  \
    X(toRemessaTransferenciaCarteira)                                                                        \
    X(toRemessaDevTransferenciaCarteira)                                                                     \
    X(toRemessaDesagendarDebitoAutomatico)                                                                   \
    X(toRemessaAcertarRateioCredito)                                                                         \
    X(toRemessaCancelarRateioCredito)                                                                        \
    X(toRemessaAlterarUsoEmpresa)                                                                            \
    X(toRemessaNaoProtestar)                                                                                 \
    X(toRemessaProtestoFinsFalimentares)                                                                     \
    X(toRemessaBaixaporPagtoDiretoCedente)                                                                   \
    X(toRemessaCancelarInstrucao)                                                                            \
    X(toRemessaAlterarVencSustarProtesto)                                                                    \
    X(toRemessaCedenteDiscordaSacado)                                                                        \
    X(toRemessaCedenteSolicitaDispensaJuros)                                                                 \
    X(toRemessaOutrasAlteracoes)                                                                             \
    X(toRemessaAlterarModalidade)                                                                            \
    X(toRemessaAlterarExclusivoCliente)                                                                      \
    X(toRemessaNaoCobrarJurosMora)                                                                           \
    X(toRemessaCobrarJurosMora)                                                                              \
    X(toRemessaAlterarValorTitulo)                                                                           \
    X(toRemessaExcluirSacadorAvalista)                                                                       \
    X(toRemessaAlterarNumeroDiasProtesto)                                                                    \
    X(toRemessaAlterarPrazoProtesto)                                                                         \
    X(toRemessaAlterarPrazoDevolucao)                                                                        \
    X(toRemessaAlterarOutrosDados)                                                                           \
    X(toRemessaAlterarDadosEmissaoBloqueto)                                                                  \
    X(toRemessaAlterarProtestoDevolucao)                                                                     \
    X(toRemessaAlterarDevolucaoProtesto)                                                                     \
    X(toRemessaNegativacaoSerasa)                                                                            \
    X(toRemessaExcluirNegativacaoSerasa)                                                                     \
    X(toRemessaAlterarJurosMora)                                                                             \
    X(toRemessaAlterarMulta)                                                                                 \
    X(toRemessaDispensarMulta)                                                                               \
    X(toRemessaAlterarDesconto)                                                                              \
    X(toRemessaNaoConcederDesconto)                                                                          \
    X(toRemessaAlterarValorAbatimento)                                                                       \
    X(toRemessaAlterarPrazoLimiteRecebimento)                                                                \
    X(toRemessaDispensarPrazoLimiteRecebimento)                                                              \
    X(toRemessaAlterarNumeroTituloBeneficiario)                                                              \
    X(toRemessaAlterarDadosPagador)                                                                          \
    X(toRemessaAlterarDadosSacadorAvalista)                                                                  \
    X(toRemessaRecusaAlegacaoPagador)                                                                        \
    X(toRemessaAlterarDadosRateioCredito)                                                                    \
    X(toRemessaPedidoCancelamentoDadosRateioCredito)                                                         \
    X(toRemessaPedidoDesagendamentoDebietoAutom)                                                             \
    X(toRemessaAlterarEspecieTitulo)                                                                         \
    X(toRemessaAlterarContratoCobran)                                                                        \
    X(toRemessaNegativacaoSemProtesto)                                                                       \
    X(toRemessaBaixaTituloNegativadoSemProtesto)                                                             \
    X(toRemessaAlterarValorMinimo)                                                                           \
    X(toRemessaAlterarValorMaximo)                                                                           \
    X(toRemessaExcluirNegativacaoSerasaBaixar)                                                               \
    X(toRemessaPedidoNegativacao)                                                                            \
    X(toRemessaExcluirNegativacaoBaixar)                                                                     \
    X(toRemessaExcluirNegativacaoManterEmCarteira)                                                           \
    X(toRemessaSustarProtestoBaixarTitulo)                                                                   \
    X(toRemessaSustarProtestoManterCarteira)                                                                 \
    X(toRemessaRecusaAlegacaoSacado)                                                                         \
    X(toRetornoAbatimentoCancelado)                                                                          \
    X(toRetornoAbatimentoConcedido)                                                                          \
    X(toRetornoAcertoControleParticipante)                                                                   \
    X(toRetornoAcertoDadosRateioCredito)                                                                     \
    X(toRetornoAcertoDepositaria)                                                                            \
    X(toRetornoAguardandoAutorizacaoProtestoEdital)                                                          \
    X(toRetornoAlegacaoDoSacado)                                                                             \
    X(toRetornoAlteracaoDadosBaixa)                                                                          \
    X(toRetornoAlteracaoDadosNovaEntrada)                                                                    \
    X(toRetornoAlteracaoDadosRejeitados)                                                                     \
    X(toRetornoAlteracaoDataEmissao)                                                                         \
    X(toRetornoAlteracaoEspecie)                                                                             \
    X(toRetornoAlteracaoInstrucao)                                                                           \
    X(toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada)                                                \
    X(toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada)                                                \
    X(toRetornoAlteracaoOutrosDadosRejeitada)                                                                \
    X(toRetornoAlteracaoReemissaoBloquetoConfirmada)                                                         \
    X(toRetornoAlteracaoSeuNumero)                                                                           \
    X(toRetornoAlteracaoUsoCedente)                                                                          \
    X(toRetornoAlterarDataDesconto)                                                                          \
    X(toRetornoAlterarPrazoLimiteRecebimento)                                                                \
    X(toRetornoAlterarSacadorAvalista)                                                                       \
    X(toRetornoBaixaAutomatica)                                                                              \
    X(toRetornoBaixaCreditoCCAtravesSispag)                                                                  \
    X(toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp)                                                  \
    X(toRetornoBaixado)                                                                                      \
    X(toRetornoBaixadoFrancoPagamento)                                                                       \
    X(toRetornoBaixadoInstAgencia)                                                                           \
    X(toRetornoBaixadoPorDevolucao)                                                                          \
    X(toRetornoBaixadoViaArquivo)                                                                            \
    X(toRetornoBaixaLiquidadoEdital)                                                                         \
    X(toRetornoBaixaManualConfirmada)                                                                        \
    X(toRetornoBaixaOuLiquidacaoEstornada)                                                                   \
    X(toRetornoBaixaPorProtesto)                                                                             \
    X(toRetornoBaixaPorTerSidoLiquidado)                                                                     \
    X(toRetornoBaixaRejeitada)                                                                               \
    X(toRetornoBaixaSimples)                                                                                 \
    X(toRetornoBaixaSolicitada)                                                                              \
    X(toRetornoBaixaTituloNegativadoSemProtesto)                                                             \
    X(toRetornoBaixaTransferenciaParaDesconto)                                                               \
    X(toRetornoCancelamentoDadosRateio)                                                                      \
    X(toRetornoChequeCompensado)                                                                             \
    X(toRetornoChequeDevolvido)                                                                              \
    X(toRetornoChequePendenteCompensacao)                                                                    \
    X(toRetornoCobrancaContratual)                                                                           \
    X(toRetornoCobrancaCreditar)                                                                             \
    X(toRetornoComandoRecusado)                                                                              \
    X(toRetornoConfCancelamentoNegativacaoExpressaTarifa)                                                    \
    X(toRetornoConfEntradaNegativacaoExpressaTarifa)                                                         \
    X(toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa)                                    \
    X(toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca)                                         \
    X(toRetornoConfirmacaoAlteracaoBancoSacado)                                                              \
    X(toRetornoConfirmacaoAlteracaoJurosMora)                                                                \
    X(toRetornoConfirmacaoEmailSMS)                                                                          \
    X(toRetornoConfirmacaoEntradaCobrancaSimples)                                                            \
    X(toRetornoConfirmacaoExclusaoBancoSacado)                                                               \
    X(toRetornoConfirmacaoInclusaoBancoSacado)                                                               \
    X(toRetornoConfirmacaoPedidoExclNegativacao)                                                             \
    X(toRetornoConfirmacaoRecebPedidoNegativacao)                                                            \
    X(toRetornoConfirmaRecebimentoInstrucaoNaoNegativar)                                                     \
    X(toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa)                                           \
    X(toRetornoConfRecebimentoInstEntradaNegativacaoExpressa)                                                \
    X(toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa)                                        \
    X(toRetornoCustasCartorio)                                                                               \
    X(toRetornoCustasCartorioDistribuidor)                                                                   \
    X(toRetornoCustasEdital)                                                                                 \
    X(toRetornoCustasIrregularidade)                                                                         \
    X(toRetornoCustasProtesto)                                                                               \
    X(toRetornoCustasSustacao)                                                                               \
    X(toRetornoCustasSustacaoJudicial)                                                                       \
    X(toRetornoDadosAlterados)                                                                               \
    X(toRetornoDebitoCustasAntecipadas)                                                                      \
    X(toRetornoDebitoDiretoAutorizado)                                                                       \
    X(toRetornoDebitoDiretoNaoAutorizado)                                                                    \
    X(toRetornoDebitoEmConta)                                                                                \
    X(toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos)                                                   \
    X(toRetornoDebitoMensalTarifasExtradoPosicao)                                                            \
    X(toRetornoDebitoMensalTarifasManutencaoTitulosVencidos)                                                 \
    X(toRetornoDebitoMensalTarifasOutrasInstrucoes)                                                          \
    X(toRetornoDebitoMensalTarifasOutrasOcorrencias)                                                         \
    X(toRetornoDebitoMensalTarifasProtestos)                                                                 \
    X(toRetornoDebitoMensalTarifasSustacaoProtestos)                                                         \
    X(toRetornoDebitoTarifas)                                                                                \
    X(toRetornoDesagendamentoDebitoAutomatico)                                                               \
    X(toRetornoDescontoCancelado)                                                                            \
    X(toRetornoDescontoConcedido)                                                                            \
    X(toRetornoDescontoRetificado)                                                                           \
    X(toRetornoDespesaCartorio)                                                                              \
    X(toRetornoDespesasProtesto)                                                                             \
    X(toRetornoDespesasSustacaoProtesto)                                                                     \
    X(toRetornoDevolvidoPeloCartorio)                                                                        \
    X(toRetornoDispensarIndexador)                                                                           \
    X(toRetornoDispensarPrazoLimiteRecebimento)                                                              \
    X(toRetornoEmailSMSRejeitado)                                                                            \
    X(toRetornoEmissaoBloquetoBancoSacado)                                                                   \
    X(toRetornoEncaminhadoACartorio)                                                                         \
    X(toRetornoEnderecoSacadoAlterado)                                                                       \
    X(toRetornoEntradaBorderoManual)                                                                         \
    X(toRetornoEntradaConfirmadaRateioCredito)                                                               \
    X(toRetornoEntradaEmCartorio)                                                                            \
    X(toRetornoEntradaRegistradaAguardandoAvaliacao)                                                         \
    X(toRetornoEntradaRejeitaCEPIrregular)                                                                   \
    X(toRetornoEntradaRejeitadaCarne)                                                                        \
    X(toRetornoEntradaTituloBancoSacadoRejeitada)                                                            \
    X(toRetornoEqualizacaoVendor)                                                                            \
    X(toRetornoEstornoBaixaLiquidacao)                                                                       \
    X(toRetornoEstornoPagamento)                                                                             \
    X(toRetornoEstornoProtesto)                                                                              \
    X(toRetornoInstrucaoCancelada)                                                                           \
    X(toRetornoInstrucaoNegativacaoExpressaRejeitada)                                                        \
    X(toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente)                                                  \
    X(toRetornoInstrucaoRejeitada)                                                                           \
    X(toRetornoIOFInvalido)                                                                                  \
    X(toRetornoJurosDispensados)                                                                             \
    X(toRetornoLiquidado)                                                                                    \
    X(toRetornoLiquidadoAposBaixaOuNaoRegistro)                                                              \
    X(toRetornoLiquidadoEmCartorio)                                                                          \
    X(toRetornoLiquidadoParcialmente)                                                                        \
    X(toRetornoLiquidadoPorConta)                                                                            \
    X(toRetornoLiquidadoSaldoRestante)                                                                       \
    X(toRetornoLiquidadoSemRegistro)                                                                         \
    X(toRetornoManutencaoBancoSacadoRejeitada)                                                               \
    X(toRetornoManutencaoSacadoRejeitada)                                                                    \
    X(toRetornoManutencaoTituloVencido)                                                                      \
    X(toRetornoNegativacaoExpressaInformacional)                                                             \
    X(toRetornoNomeSacadoAlterado)                                                                           \
    X(toRetornoOcorrenciasDoSacado)                                                                          \
    X(toRetornoOutrasOcorrencias)                                                                            \
    X(toRetornoOutrasTarifasAlteracao)                                                                       \
    X(toRetornoPagadorDDA)                                                                                   \
    X(toRetornoPrazoDevolucaoAlterado)                                                                       \
    X(toRetornoPrazoProtestoAlterado)                                                                        \
    X(toRetornoProtestado)                                                                                   \
    X(toRetornoProtestoImediatoFalencia)                                                                     \
    X(toRetornoProtestoOuSustacaoEstornado)                                                                  \
    X(toRetornoProtestoSustado)                                                                              \
    X(toRetornoRecebimentoInstrucaoAlterarDados)                                                             \
    X(toRetornoRecebimentoInstrucaoAlterarEnderecoSacado)                                                    \
    X(toRetornoRecebimentoInstrucaoAlterarJuros)                                                             \
    X(toRetornoRecebimentoInstrucaoAlterarNomeSacado)                                                        \
    X(toRetornoRecebimentoInstrucaoAlterarTipoCobranca)                                                      \
    X(toRetornoRecebimentoInstrucaoAlterarValorTitulo)                                                       \
    X(toRetornoRecebimentoInstrucaoAlterarVencimento)                                                        \
    X(toRetornoRecebimentoInstrucaoBaixar)                                                                   \
    X(toRetornoRecebimentoInstrucaoCancelarAbatimento)                                                       \
    X(toRetornoRecebimentoInstrucaoCancelarDesconto)                                                         \
    X(toRetornoRecebimentoInstrucaoConcederAbatimento)                                                       \
    X(toRetornoRecebimentoInstrucaoConcederDesconto)                                                         \
    X(toRetornoRecebimentoInstrucaoDispensarJuros)                                                           \
    X(toRetornoRecebimentoInstrucaoNaoProtestar)                                                             \
    X(toRetornoRecebimentoInstrucaoProtestar)                                                                \
    X(toRetornoRecebimentoInstrucaoSustarProtesto)                                                           \
    X(toRetornoReembolsoDevolucaoDescontoVendor)                                                             \
    X(toRetornoReembolsoNaoEfetuado)                                                                         \
    X(toRetornoReembolsoTransferenciaDescontoVendor)                                                         \
    X(toRetornoRegistroConfirmado)                                                                           \
    X(toRetornoRegistroRecusado)                                                                             \
    X(toRetornoRelacaoDeTitulos)                                                                             \
    X(toRetornoRemessaRejeitada)                                                                             \
    X(toRetornoReservado)                                                                                    \
    X(toRetornoRetiradoDeCartorio)                                                                           \
    X(toRetornoSegundaViaInstrumentoProtesto)                                                                \
    X(toRetornoSegundaViaInstrumentoProtestoCartorio)                                                        \
    X(toRetornoSolicitacaoImpressaoTituloConfirmada)                                                         \
    X(toRetornoSustacaoEnvioCartorio)                                                                        \
    X(toRetornoSustadoJudicial)                                                                              \
    X(toRetornoTarifaAvisoCobranca)                                                                          \
    X(toRetornoTarifaDeManutencaoDeTitulosVencidos)                                                          \
    X(toRetornoTarifaDeRelacaoDasLiquidacoes)                                                                \
    X(toRetornoTarifaEmailCobrancaAtivaEletronica)                                                           \
    X(toRetornoTarifaEmissaoAvisoMovimentacaoTitulos)                                                        \
    X(toRetornoTarifaEmissaoBoletoEnvioDuplicata)                                                            \
    X(toRetornoTarifaExtratoPosicao)                                                                         \
    X(toRetornoTarifaInstrucao)                                                                              \
    X(toRetornoTarifaMensalBaixasBancosCorrespCarteira)                                                      \
    X(toRetornoTarifaMensalBaixasCarteira)                                                                   \
    X(toRetornoTarifaMensalCancelamentoNegativacaoExpressa)                                                  \
    X(toRetornoTarifaMensalEmailCobrancaAtivaEletronica)                                                     \
    X(toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata)                                                      \
    X(toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa)                                               \
    X(toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao)                                         \
    X(toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira)                                                 \
    X(toRetornoTarifaMensalLiquidacoesCarteira)                                                              \
    X(toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica)                                       \
    X(toRetornoTarifaMensalRefEntradasBancosCorrespCarteira)                                                 \
    X(toRetornoTarifaMensalSMSCobrancaAtivaEletronica)                                                       \
    X(toRetornoTarifaOcorrencias)                                                                            \
    X(toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica)                                             \
    X(toRetornoTarifaSMSCobrancaAtivaEletronica)                                                             \
    X(toRetornoTipoCobrancaAlterado)                                                                         \
    X(toRetornoTituloDDANaoReconhecidoPagador)                                                               \
    X(toRetornoTituloDDAReconhecidoPagador)                                                                  \
    X(toRetornoTituloDDARecusadoCIP)                                                                         \
    X(toRetornoTituloEmSer)                                                                                  \
    X(toRetornoTituloJaBaixado)                                                                              \
    X(toRetornoTituloNaoExiste)                                                                              \
    X(toRetornoTituloPagamentoCancelado)                                                                     \
    X(toRetornoTituloPagoEmCheque)                                                                           \
    X(toRetornoTituloSustadoJudicialmente)                                                                   \
    X(toRetornoTransferenciaCarteira)                                                                        \
    X(toRetornoTransferenciaCarteiraBaixa)                                                                   \
    X(toRetornoTransferenciaCarteiraEntrada)                                                                 \
    X(toRetornoTransferenciaCedente)                                                                         \
    X(toRetornoTransitoPagoCartorio)                                                                         \
    X(toRetornoVencimentoAlterado)                                                                           \
    X(toRetornoRejeicaoSacado)                                                                               \
    X(toRetornoAceiteSacado)                                                                                 \
    X(toRetornoLiquidadoOnLine)                                                                              \
    X(toRetornoEstornoLiquidacaoOnLine)                                                                      \
    X(toRetornoConfirmacaoAlteracaoValorNominal)                                                             \
    X(toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo)                                              \
    X(toTipoOcorrenciaNenhum)                                                                                \
    X(toRetornoConfRecPedidoNegativacao)                                                                     \
    X(toRetornoConfRecPedidoExclusaoNegativacao)                                                             \
    X(toRetornoConfEntradaNegativacao)                                                                       \
    X(toRetornoEntradaNegativacaoRejeitada)                                                                  \
    X(toRetornoConfExclusaoNegativacao)                                                                      \
    X(toRetornoExclusaoNegativacaoRejeitada)                                                                 \
    X(toRetornoExcusaoNegativacaoOutrosMotivos)                                                              \
    X(toRetornoOcorrenciaInfOutrosMotivos)                                                                   \
    X(toRetornoInclusaoNegativacao)                                                                          \
    X(toRetornoExclusaoNegativacao)                                                                          \
    X(toRetornoEmTransito)

// Each enumerator takes the position of its entry in the list above: toRemessaRegistrar is 0,
// toRemessaRecusaAlegacaoSacado is 76 and toRetornoAbatimentoCancelado is 77. The list has more
// entries than a uint8_t can number, hence the 16-bit type. toTipoOcorrenciaNenhum sits among the
// return entries, not at 0, so a value-initialized TVzTipoOcorrencia{} is toRemessaRegistrar; a
// field meant to start empty must be set to toTipoOcorrenciaNenhum explicitly.
enum class TVzTipoOcorrencia : std::uint16_t {
// Expands each X(nome) into nome followed by a comma; the trailing comma after the last entry is
// allowed in an enumerator list. The macro is undefined right after, so the list can be expanded
// again elsewhere with another per-entry macro.
#define VZ_ENUMERADOR(nome) nome,
    VZ_TIPOS_OCORRENCIA(VZ_ENUMERADOR)
#undef VZ_ENUMERADOR
};

// The enumerator's own name ("toRetornoLiquidado"), as INI files carry it; empty out of range.
const char* NomeTipoOcorrencia(TVzTipoOcorrencia tipo);

// The entries from toRemessaRegistrar to toRemessaRecusaAlegacaoSacado number 77, so a value whose
// position is below 77 is a remittance command and 77 upward a return occurrence. The constant is
// not computed from the list, so an entry added before toRetornoAbatimentoCancelado must raise it
// by hand, or the split falls one place off.
constexpr int QuantidadeOcorrenciasRemessa = 77;

// Tells of a remittance file name (without folder) that a remittance took while its file does not exist.
using TVzNomeReservado = std::function<bool(const QString& nome)>;
