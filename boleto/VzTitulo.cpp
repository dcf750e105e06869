/*
 * Holds one title of a boleto run and keeps its fields consistent with the owning boleto's bank,
 * beneficiary and print component. Protest and negative-listing deadlines each pair a date with a
 * day count measured from the due date, and SetVencimento re-derives both. Setters check values
 * against the bank's rules when they are called. The nosso número length depends on the wallet and
 * agreement, and carnê installments check each other, so the order of calls matters. Single-title
 * print, PDF and e-mail run the whole-list output with the title's index selected.
 */
#include "VzTitulo.h"

#include "VzBanco.h"
#include "VzBoleto.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"

#include <cmath>

void TVzPrazoInstrucao::SetData(const QDate& v, const QDate& vencimento) {
    if (v == FData) return;
    // With business days, the date moves to the next business day before the day count is derived
    // from it.
    FData = FTipo == TVzTipoDiasIntrucao::diUteis ? Datas::ProximoDiaUtil(v) : v;
    FDias = 0;
    // With no valid due date, the day count stays 0 until SetVencimento calls Atualizar.
    Atualizar(vencimento);
}

void TVzPrazoInstrucao::SetDias(int v, const QDate& vencimento) {
    if (v == FDias) return;
    FDias = v;
    FData = QDate();
    Atualizar(vencimento);
}

void TVzPrazoInstrucao::SetTipo(TVzTipoDiasIntrucao v, const QDate& vencimento) {
    if (v == FTipo) return;
    FTipo = v;
    // A positive day count wins: the date is cleared and rebuilt under the new kind of day.
    // Otherwise the date is kept and the count is recounted.
    if (FDias > 0) FData = QDate();
    Atualizar(vencimento);
}

void TVzPrazoInstrucao::Atualizar(const QDate& vencimento) {
    if (!vencimento.isValid()) return;
    const bool uteis = FTipo == TVzTipoDiasIntrucao::diUteis;
    // A valid date takes precedence over the count. With calendar days, a due date of the 10th and
    // a date of the 15th give 5. A count of 0 or less leaves the date invalid.
    if (FData.isValid())
        FDias = uteis ? Datas::DiasUteisEntre(vencimento, FData) : Datas::DiasEntre(vencimento, FData);
    else if (FDias > 0)
        FData = uteis ? Datas::SomarDiasUteis(vencimento, FDias) : vencimento.addDays(FDias);
}

QString TVzOcorrencia::Descricao() const {
    // Looked up in the bank on every call, so the text follows the bank currently selected.
    return FVzBoleto->Banco().TipoOcorrenciaToDescricao(FTipo);
}

QString TVzOcorrencia::CodigoBanco() const {
    return FVzBoleto->Banco().TipoOCorrenciaToCod(FTipo);
}

TVzTitulo::TVzTitulo(TVzBoleto& boleto)
    : FVzBoleto(boleto), FLocalPagamento(boleto.Banco().LocalPagamento()), FDataProcessamento(boleto.Agora()),
      FOcorrenciaOriginal(boleto), FCaracTitulo(boleto.Cedente().CaracTitulo()) {
    // Wallet, agreement mode and characteristic are copied from the beneficiary here. Later
    // changes there do not reach existing titles. Every emission mode other than client-emitted
    // maps to the bank.
    FCarteiraEnvio = boleto.Cedente().ResponEmissao() == TVzResponEmissao::tbCliEmite
                         ? TVzCarteiraEnvio::tceCedente
                         : TVzCarteiraEnvio::tceBanco;
}

void TVzTitulo::SetVencimento(const QDate& v) {
    if (v == FVencimento) return;
    FVencimento = v;
    FProtesto.Atualizar(FVencimento);
    FNegativacao.Atualizar(FVencimento);
}

void TVzTitulo::SetNossoNumero(const QString& v) {
    const QString digitos = Texto::SomenteNumeros(v);
    // Depends on FCarteira and the beneficiary's Convenio, so both must be set first.
    const int maximo =
        FVzBoleto.Banco().CalcularTamMaximoNossoNumero(FCarteira, digitos, FVzBoleto.Cedente().Convenio());
    if (digitos.size() > maximo)
        throw EVeloraErro(QStringLiteral("Tamanho Máximo do Nosso Número é: ") + QString::number(maximo));
    // Only digits are kept. With a maximum of 11, "12-3" becomes "00000000123". There is no early
    // return, so the same text is checked again.
    FNossoNumero = Texto::ZerosEsquerda(digitos, maximo);
}

void TVzTitulo::SetCarteira(const QString& v) {
    if (v == FCarteira) return;
    const int tamanho = FVzBoleto.Banco().TamanhoCarteira();
    // A bank without a wallet width keeps no numbered wallet.
    if (tamanho == 0 && Texto::TextoParaInteiro64(v, 0) > 0) {
        FCarteira.clear();
        return;
    }
    FCarteira = AjustarNumeroBanco(v, tamanho, QStringLiteral("Tamanho Máximo da Carteira é: "));
}

namespace {

bool EmCarne(const TVzBoleto& boleto) {
    // The installment checks apply only when a print component is attached with the carnê layout.
    // Changing the layout later does not re-check stored values.
    return boleto.VzBoletoFC() && boleto.VzBoletoFC()->LayOut() == TVzBolLayOut::lCarne;
}

} // namespace

void TVzTitulo::SetParcela(int v) {
    // When raising both values, set the total first, or the new installment may exceed the old
    // total.
    if (EmCarne(FVzBoleto) && v > FTotalParcelas)
        throw EVeloraErro(
            QStringLiteral("Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê"));
    FParcela = v;
}

void TVzTitulo::SetTotalParcelas(int v) {
    if (EmCarne(FVzBoleto) && v < FParcela)
        throw EVeloraErro(
            QStringLiteral("Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê"));
    FTotalParcelas = v;
}

void TVzTitulo::SetValorDocumento(Currency v) {
    // Rounded to cents by the ABNT rule before storing.
    FValorDocumento = v.RoundABNT(2);
}

void TVzTitulo::SetPercentualMulta(double v) {
    // Currency's own range: nine hundred trillion, far beyond any fine.
    if (!std::isfinite(v) || std::fabs(v) >= 9e14)
        throw EVeloraErro(QStringLiteral("Valor inválido para a multa: %1.").arg(v));
    FPercentualMulta = Currency::FromDouble(v);
}

void TVzTitulo::SetCodigoMora(const QString& v) {
    // Because of this early return, an empty code is refused only when it differs from the current
    // one.
    if (v == FCodigoMora) return;
    if (v.isEmpty() || !FVzBoleto.Banco().CodigosMoraAceitos().contains(v))
        throw EVeloraErro(QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
    FCodigoMora = v;
}

void TVzTitulo::SetCodigoGeracao(const QString& v) {
    if (v == FCodigoGeracao) return;
    if (v.isEmpty() || !FVzBoleto.Banco().CodigosGeracaoAceitos().contains(v))
        throw EVeloraErro(QStringLiteral("Código de Geração Inválido!"));
    FCodigoGeracao = v;
}

TVzDadosNFe& TVzTitulo::CriarNFeNaLista() {
    // The returned reference is the newly appended entry, for the caller to fill.
    return FListaDadosNFe.emplace_back();
}

namespace {

// Runs a whole-list output of the print component for this title alone; the index goes back to -1 also
// when the output fails.
template <typename TSaida> void SaidaIndividual(TVzTitulo& titulo, TSaida saida) {
    TVzBoleto& boleto = titulo.VzBoleto();
    TVzBoletoFC* impressao = boleto.VzBoletoFC();
    if (!impressao) throw EVeloraErro(QStringLiteral("Nenhum componente \"VzBoletoFC\" associado"));
    if (boleto.ListadeBoletos().Count() == 0)
        throw EVeloraErro(QStringLiteral("Nenhum Título encontrado na Lista de Boletos"));
    // The title's position in the list selects what the whole-list output emits.
    impressao->SetIndiceImprimirIndividual(boleto.ListadeBoletos().IndiceDe(titulo));
    try {
        saida(boleto);
    } catch (...) {
        impressao->SetIndiceImprimirIndividual(-1);
        throw;
    }
    impressao->SetIndiceImprimirIndividual(-1);
}

} // namespace

void TVzTitulo::Imprimir() {
    SaidaIndividual(*this, [](TVzBoleto& b) { b.Imprimir(); });
}

void TVzTitulo::GerarPDF() {
    SaidaIndividual(*this, [](TVzBoleto& b) { b.GerarPDF(); });
}

void TVzTitulo::EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
                            bool enviaPDF, const QStringList& enderecosCC, const QStringList& anexos) {
    SaidaIndividual(*this, [&](TVzBoleto& b) {
        // This check runs inside the output, after the index is set, so its failure also resets
        // the index.
        if (!b.MAIL()) throw EVeloraErro(QStringLiteral("Nenhum componente \"DAVuRode\" associado"));
        b.EnviarEmail(para, assunto, mensagem, enviaPDF, enderecosCC, anexos);
    });
}

void TVzTitulo::AnteciparMemoria() const {
    // Prefetches the object's own bytes in 64-byte steps. String contents live elsewhere and are
    // covered by AnteciparTextos.
    const char* p = reinterpret_cast<const char*>(this);
    // Unrolled: the loop itself cost as much as the prefetches.
#pragma GCC unroll 64
    for (std::size_t i = 0; i < sizeof(*this); i += 64)
        __builtin_prefetch(p + i);
}

void TVzTitulo::AnteciparTextos() const {
    const TVzSacado& s = FSacado;
    // Only the character buffers are hinted. Results are unaffected; this touches cache only.
    for (const QString* t : {&FNossoNumero, &FSeuNumero, &FNumeroDocumento, &FCarteira, &FEspecieDoc,
                             &FInstrucao1, &FInstrucao2, &s.NomeSacado, &s.CNPJCPF, &s.Logradouro, &s.Numero,
                             &s.Complemento, &s.Bairro, &s.Cidade, &s.UF, &s.CEP})
        __builtin_prefetch(t->constData());
    __builtin_prefetch(FMensagem.constData());
}
