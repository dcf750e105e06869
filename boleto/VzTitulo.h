#pragma once

#include "VzBoletoTipos.h"
#include "VzSacado.h"

#include "platform/core/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include <deque>
#include <memory>

class TVzBoleto;

// The command a title carries to the bank, or the occurrence read back; its code and text are the
// bank's, asked at the moment they are read.
class TVzOcorrencia {
public:
    explicit TVzOcorrencia(const TVzBoleto& boleto) : FVzBoleto(&boleto) {}
    TVzTipoOcorrencia Tipo() const { return FTipo; }
    void SetTipo(TVzTipoOcorrencia v) { FTipo = v; }
    TVzComplementoOcorrenciaOutrosDados ComplementoOutrosDados() const { return FComplemento; }
    void SetComplementoOutrosDados(TVzComplementoOcorrenciaOutrosDados v) { FComplemento = v; }
    QString Descricao() const;
    QString CodigoBanco() const;

private:
    const TVzBoleto* FVzBoleto;
    TVzTipoOcorrencia FTipo = TVzTipoOcorrencia::toRemessaRegistrar;
    TVzComplementoOcorrenciaOutrosDados FComplemento = TVzComplementoOcorrenciaOutrosDados::TCompDesconto;
};

// Settlement data of a title, filled by the return readers.
struct TVzTituloLiquidacao {
    int Banco = 0;
    QString Agencia, Origem, FormaPagto;
};

// One invoice a title refers to.
struct TVzDadosNFe {
    QString NumNFe;
    Currency ValorNFe;
    QDate EmissaoNFe;
    QString ChaveNFe;
};

// Date, days and kind of days of a protest or a negativation, kept consistent with the due date.
class TVzPrazoInstrucao {
public:
    const QDate& Data() const { return FData; }
    int Dias() const { return FDias; }
    TVzTipoDiasIntrucao Tipo() const { return FTipo; }
    void SetData(const QDate& v, const QDate& vencimento);
    void SetDias(int v, const QDate& vencimento);
    void SetTipo(TVzTipoDiasIntrucao v, const QDate& vencimento);
    void Atualizar(const QDate& vencimento);

private:
    QDate FData;
    int FDias = 0;
    TVzTipoDiasIntrucao FTipo = TVzTipoDiasIntrucao::diCorridos;
};

// One boleto. Created by TVzBoleto::CriarTituloNaLista; several setters ask the boleto's bank for widths
// and accepted codes, so the bank is chosen first. Dates never set are null QDates.
class TVzTitulo {
public:
    explicit TVzTitulo(TVzBoleto& boleto);
    TVzTitulo(const TVzTitulo&) = delete;
    TVzTitulo& operator=(const TVzTitulo&) = delete;

    TVzBoleto& VzBoleto() const { return FVzBoleto; }

    const QString& LocalPagamento() const { return FLocalPagamento; }
    void SetLocalPagamento(const QString& v) { FLocalPagamento = v; }
    const QDate& Vencimento() const { return FVencimento; }
    void SetVencimento(const QDate& v);
    const QDate& DataDocumento() const { return FDataDocumento; }
    void SetDataDocumento(const QDate& v) { FDataDocumento = v; }
    const QString& NumeroDocumento() const { return FNumeroDocumento; }
    void SetNumeroDocumento(const QString& v) { FNumeroDocumento = v; }
    const QString& EspecieDoc() const { return FEspecieDoc; }
    void SetEspecieDoc(const QString& v) { FEspecieDoc = v; }
    TVzAceiteTitulo Aceite() const { return FAceite; }
    void SetAceite(TVzAceiteTitulo v) { FAceite = v; }
    const QDateTime& DataProcessamento() const { return FDataProcessamento; }
    void SetDataProcessamento(const QDateTime& v) { FDataProcessamento = v; }
    const QString& NossoNumero() const { return FNossoNumero; }
    // Digits only, zero-filled to the bank's length; a longer number raises and the old value stays.
    void SetNossoNumero(const QString& v);
    const QString& NossoNumeroCorrespondente() const { return FNossoNumeroCorrespondente; }
    void SetNossoNumeroCorrespondente(const QString& v) { FNossoNumeroCorrespondente = v; }
    const QString& UsoBanco() const { return FUsoBanco; }
    void SetUsoBanco(const QString& v) { FUsoBanco = v; }
    const QString& Carteira() const { return FCarteira; }
    // A number is zero-filled to the bank's wallet width; one that needs more digits is refused.
    void SetCarteira(const QString& v);
    TVzCarteiraEnvio CarteiraEnvio() const { return FCarteiraEnvio; }
    void SetCarteiraEnvio(TVzCarteiraEnvio v) { FCarteiraEnvio = v; }
    TVzCodigoDesconto CodigoDesconto() const { return FCodigoDesconto; }
    void SetCodigoDesconto(TVzCodigoDesconto v) { FCodigoDesconto = v; }
    TVzCodigoJuros CodigoMoraJuros() const { return FCodigoMoraJuros; }
    void SetCodigoMoraJuros(TVzCodigoJuros v) { FCodigoMoraJuros = v; }
    TVzCodigoMulta CodigoMulta() const { return FCodigoMulta; }
    void SetCodigoMulta(TVzCodigoMulta v) { FCodigoMulta = v; }
    TVzCodigoNegativacao CodigoNegativacao() const { return FCodigoNegativacao; }
    void SetCodigoNegativacao(TVzCodigoNegativacao v) { FCodigoNegativacao = v; }
    const QString& EspecieMod() const { return FEspecieMod; }
    void SetEspecieMod(const QString& v) { FEspecieMod = v; }
    Currency ValorDocumento() const { return FValorDocumento; }
    // Kept with two decimals, rounded by the ABNT rule.
    void SetValorDocumento(Currency v);
    QStringList& Mensagem() { return FMensagem; }
    const QStringList& Mensagem() const { return FMensagem; }
    QStringList& Informativo() { return FInformativo; }
    const QStringList& Informativo() const { return FInformativo; }
    const QString& Instrucao1() const { return FInstrucao1; }
    void SetInstrucao1(const QString& v) { FInstrucao1 = v; }
    const QString& Instrucao2() const { return FInstrucao2; }
    void SetInstrucao2(const QString& v) { FInstrucao2 = v; }
    const QString& Instrucao3() const { return FInstrucao3; }
    void SetInstrucao3(const QString& v) { FInstrucao3 = v; }
    TVzSacado& Sacado() { return FSacado; }
    const TVzSacado& Sacado() const { return FSacado; }

    // Ask the processor for the title's memory, then for the texts a record reads, ahead of their use:
    // a remittance reads each of many thousands of titles once, and their texts lie scattered in memory.
    void AnteciparMemoria() const;
    void AnteciparTextos() const;

    // Under the booklet layout of the linked print component the instalment is at most the booklet's
    // total: set TotalParcelas first.
    int Parcela() const { return FParcela; }
    void SetParcela(int v);
    int TotalParcelas() const { return FTotalParcelas; }
    void SetTotalParcelas(int v);
    const QString& CodigoLiquidacao() const { return FCodigoLiquidacao; }
    void SetCodigoLiquidacao(const QString& v) { FCodigoLiquidacao = v; }
    const QString& CodigoLiquidacaoDescricao() const { return FCodigoLiquidacaoDescricao; }
    void SetCodigoLiquidacaoDescricao(const QString& v) { FCodigoLiquidacaoDescricao = v; }
    // Print, or write the PDF of, this title alone through the boleto component's print component.
    void Imprimir();
    void GerarPDF();
    // The boleto component's EnviarEmail for this title alone.
    void EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem, bool enviaPDF,
                     const QStringList& enderecosCC = {}, const QStringList& anexos = {});

    QStringList& Detalhamento() { return FDetalhamento; }
    const QStringList& Detalhamento() const { return FDetalhamento; }
    bool Verso() const { return FVerso; }
    void SetVerso(bool v) { FVerso = v; }
    const QString& ArquivoLogoEmp() const { return FArquivoLogoEmp; }
    void SetArquivoLogoEmp(const QString& v) { FArquivoLogoEmp = v; }
    // Loads ArquivoLogoEmp into the picture (a QImage: this library has no pictures of its own) when the
    // file exists and reads as one; otherwise the picture stays as it was.
    template <typename TFigura> void CarregaLogoEmp(TFigura& figura) const {
        TFigura lida;
        if (!FArquivoLogoEmp.isEmpty() && QFileInfo::exists(FArquivoLogoEmp) && lida.load(FArquivoLogoEmp))
            figura = lida;
    }
    const QString& Competencia() const { return FCompetencia; }
    void SetCompetencia(const QString& v) { FCompetencia = v; }
    TVzOcorrencia& OcorrenciaOriginal() { return FOcorrenciaOriginal; }
    const TVzOcorrencia& OcorrenciaOriginal() const { return FOcorrenciaOriginal; }
    TVzTipoDesconto TipoDesconto() const { return FTipoDesconto; }
    void SetTipoDesconto(TVzTipoDesconto v) { FTipoDesconto = v; }
    TVzTipoDesconto TipoDesconto2() const { return FTipoDesconto2; }
    void SetTipoDesconto2(TVzTipoDesconto v) { FTipoDesconto2 = v; }
    QStringList& MotivoRejeicaoComando() { return FMotivoRejeicaoComando; }
    const QStringList& MotivoRejeicaoComando() const { return FMotivoRejeicaoComando; }
    QStringList& DescricaoMotivoRejeicaoComando() { return FDescricaoMotivoRejeicaoComando; }
    const QStringList& DescricaoMotivoRejeicaoComando() const { return FDescricaoMotivoRejeicaoComando; }

    const QDate& DataOcorrencia() const { return FDataOcorrencia; }
    void SetDataOcorrencia(const QDate& v) { FDataOcorrencia = v; }
    const QDate& DataCredito() const { return FDataCredito; }
    void SetDataCredito(const QDate& v) { FDataCredito = v; }
    const QDate& DataAbatimento() const { return FDataAbatimento; }
    void SetDataAbatimento(const QDate& v) { FDataAbatimento = v; }
    const QDate& DataDesconto() const { return FDataDesconto; }
    void SetDataDesconto(const QDate& v) { FDataDesconto = v; }
    const QDate& DataDesconto2() const { return FDataDesconto2; }
    void SetDataDesconto2(const QDate& v) { FDataDesconto2 = v; }
    const QDate& DataMoraJuros() const { return FDataMoraJuros; }
    void SetDataMoraJuros(const QDate& v) { FDataMoraJuros = v; }
    const QDate& DataMulta() const { return FDataMulta; }
    void SetDataMulta(const QDate& v) { FDataMulta = v; }
    const QDate& DataBaixa() const { return FDataBaixa; }
    void SetDataBaixa(const QDate& v) { FDataBaixa = v; }
    const QDate& DataLimitePagto() const { return FDataLimitePagto; }
    void SetDataLimitePagto(const QDate& v) { FDataLimitePagto = v; }

    // Protest and negativation: date, days and kind of days stay consistent with the due date.
    const QDate& DataProtesto() const { return FProtesto.Data(); }
    void SetDataProtesto(const QDate& v) { FProtesto.SetData(v, FVencimento); }
    int DiasDeProtesto() const { return FProtesto.Dias(); }
    void SetDiasDeProtesto(int v) { FProtesto.SetDias(v, FVencimento); }
    TVzTipoDiasIntrucao TipoDiasProtesto() const { return FProtesto.Tipo(); }
    void SetTipoDiasProtesto(TVzTipoDiasIntrucao v) { FProtesto.SetTipo(v, FVencimento); }
    const QDate& DataNegativacao() const { return FNegativacao.Data(); }
    void SetDataNegativacao(const QDate& v) { FNegativacao.SetData(v, FVencimento); }
    int DiasDeNegativacao() const { return FNegativacao.Dias(); }
    void SetDiasDeNegativacao(int v) { FNegativacao.SetDias(v, FVencimento); }
    TVzTipoDiasIntrucao TipoDiasNegativacao() const { return FNegativacao.Tipo(); }
    void SetTipoDiasNegativacao(TVzTipoDiasIntrucao v) { FNegativacao.SetTipo(v, FVencimento); }

    Currency ValorDespesaCobranca() const { return FValorDespesaCobranca; }
    void SetValorDespesaCobranca(Currency v) { FValorDespesaCobranca = v; }
    Currency ValorAbatimento() const { return FValorAbatimento; }
    void SetValorAbatimento(Currency v) { FValorAbatimento = v; }
    Currency ValorDesconto() const { return FValorDesconto; }
    void SetValorDesconto(Currency v) { FValorDesconto = v; }
    Currency ValorDesconto2() const { return FValorDesconto2; }
    void SetValorDesconto2(Currency v) { FValorDesconto2 = v; }
    // A value per day or a monthly rate, by CodigoMoraJuros and CodigoMora.
    Currency ValorMoraJuros() const { return FValorMoraJuros; }
    void SetValorMoraJuros(Currency v) { FValorMoraJuros = v; }
    Currency ValorIOF() const { return FValorIOF; }
    void SetValorIOF(Currency v) { FValorIOF = v; }
    Currency ValorOutrasDespesas() const { return FValorOutrasDespesas; }
    void SetValorOutrasDespesas(Currency v) { FValorOutrasDespesas = v; }
    Currency ValorOutrosCreditos() const { return FValorOutrosCreditos; }
    void SetValorOutrosCreditos(Currency v) { FValorOutrosCreditos = v; }
    Currency ValorPago() const { return FValorPago; }
    void SetValorPago(Currency v) { FValorPago = v; }
    Currency ValorRecebido() const { return FValorRecebido; }
    void SetValorRecebido(Currency v) { FValorRecebido = v; }

    const QString& Referencia() const { return FReferencia; }
    void SetReferencia(const QString& v) { FReferencia = v; }
    const QString& Versao() const { return FVersao; }
    void SetVersao(const QString& v) { FVersao = v; }
    const QString& SeuNumero() const { return FSeuNumero; }
    void SetSeuNumero(const QString& v) { FSeuNumero = v; }
    // A percentage of ValorDocumento, or a money value when MultaValorFixo is set; exact either way.
    Currency PercentualMulta() const { return FPercentualMulta; }
    void SetPercentualMulta(Currency v) { FPercentualMulta = v; }
    // The nearest value with four decimals; NaN, infinity or a value out of Currency's range raises
    // EVeloraErro naming the fine, and the old value stays.
    void SetPercentualMulta(double v);
    bool MultaValorFixo() const { return FMultaValorFixo; }
    void SetMultaValorFixo(bool v) { FMultaValorFixo = v; }
    Currency ValorDescontoAntDia() const { return FValorDescontoAntDia; }
    void SetValorDescontoAntDia(Currency v) { FValorDescontoAntDia = v; }
    const QString& TextoLivre() const { return FTextoLivre; }
    void SetTextoLivre(const QString& v) { FTextoLivre = v; }
    const QString& CodigoMora() const { return FCodigoMora; }
    // Must be among the bank's accepted codes; otherwise raises and the old value stays.
    void SetCodigoMora(const QString& v);
    TVzTipoImpressao TipoImpressao() const { return FTipoImpressao; }
    void SetTipoImpressao(TVzTipoImpressao v) { FTipoImpressao = v; }
    const QString& LinhaDigitada() const { return FLinhaDigitada; }
    const QString& CodigoGeracao() const { return FCodigoGeracao; }
    void SetCodigoGeracao(const QString& v);
    TVzTituloLiquidacao& Liquidacao() { return FLiquidacao; }
    const TVzTituloLiquidacao& Liquidacao() const { return FLiquidacao; }
    TVzCaracTitulo CaracTitulo() const { return FCaracTitulo; }
    void SetCaracTitulo(TVzCaracTitulo v) { FCaracTitulo = v; }
    TTipo_Pagamento TipoPagamento() const { return FTipoPagamento; }
    void SetTipoPagamento(TTipo_Pagamento v) { FTipoPagamento = v; }
    int QtdePagamentoParcial() const { return FQtdePagamentoParcial; }
    void SetQtdePagamentoParcial(int v) { FQtdePagamentoParcial = v; }
    int QtdeParcelas() const { return FQtdeParcelas; }
    void SetQtdeParcelas(int v) { FQtdeParcelas = v; }
    Currency ValorMinPagamento() const { return FValorMinPagamento; }
    void SetValorMinPagamento(Currency v) { FValorMinPagamento = v; }
    Currency ValorMaxPagamento() const { return FValorMaxPagamento; }
    void SetValorMaxPagamento(Currency v) { FValorMaxPagamento = v; }
    Currency PercentualMinPagamento() const { return FPercentualMinPagamento; }
    void SetPercentualMinPagamento(Currency v) { FPercentualMinPagamento = v; }
    Currency PercentualMaxPagamento() const { return FPercentualMaxPagamento; }
    void SetPercentualMaxPagamento(Currency v) { FPercentualMaxPagamento = v; }
    const std::deque<TVzDadosNFe>& ListaDadosNFe() const { return FListaDadosNFe; }
    TVzDadosNFe& CriarNFeNaLista();

private:
    TVzBoleto& FVzBoleto;
    QString FLocalPagamento;
    QDate FVencimento, FDataDocumento;
    QString FNumeroDocumento, FEspecieDoc = QStringLiteral("DM");
    TVzAceiteTitulo FAceite = TVzAceiteTitulo::atNao;
    QDateTime FDataProcessamento;
    QString FNossoNumero, FNossoNumeroCorrespondente, FUsoBanco, FCarteira;
    TVzCarteiraEnvio FCarteiraEnvio = TVzCarteiraEnvio::tceCedente;
    TVzCodigoDesconto FCodigoDesconto = TVzCodigoDesconto::cdSemDesconto;
    TVzCodigoJuros FCodigoMoraJuros = TVzCodigoJuros::cjValorDia;
    TVzCodigoMulta FCodigoMulta = TVzCodigoMulta::cmValorFixo;
    TVzCodigoNegativacao FCodigoNegativacao = TVzCodigoNegativacao::cnNenhum;
    QString FEspecieMod;
    Currency FValorDocumento;
    QStringList FMensagem, FInformativo;
    QString FInstrucao1, FInstrucao2, FInstrucao3;
    TVzSacado FSacado;
    int FParcela = 0, FTotalParcelas = 0;
    QString FCodigoLiquidacao, FCodigoLiquidacaoDescricao;
    QStringList FDetalhamento;
    bool FVerso = false;
    QString FArquivoLogoEmp, FCompetencia;
    TVzOcorrencia FOcorrenciaOriginal;
    TVzTipoDesconto FTipoDesconto = TVzTipoDesconto::tdNaoConcederDesconto;
    TVzTipoDesconto FTipoDesconto2 = TVzTipoDesconto::tdNaoConcederDesconto;
    QStringList FMotivoRejeicaoComando, FDescricaoMotivoRejeicaoComando;
    QDate FDataOcorrencia, FDataCredito, FDataAbatimento, FDataDesconto, FDataDesconto2, FDataMoraJuros;
    QDate FDataMulta, FDataBaixa, FDataLimitePagto;
    TVzPrazoInstrucao FProtesto, FNegativacao;
    Currency FValorDespesaCobranca, FValorAbatimento, FValorDesconto, FValorDesconto2, FValorMoraJuros;
    Currency FValorIOF, FValorOutrasDespesas, FValorOutrosCreditos, FValorPago, FValorRecebido;
    QString FReferencia, FVersao, FSeuNumero;
    Currency FPercentualMulta;
    bool FMultaValorFixo = false;
    Currency FValorDescontoAntDia;
    QString FTextoLivre, FCodigoMora;
    TVzTipoImpressao FTipoImpressao = TVzTipoImpressao::tipNormal;
    QString FLinhaDigitada, FCodigoGeracao = QStringLiteral("2");
    TVzTituloLiquidacao FLiquidacao;
    TVzCaracTitulo FCaracTitulo = TVzCaracTitulo::tcSimples;
    TTipo_Pagamento FTipoPagamento = TTipo_Pagamento::tpAceita_Qualquer_Valor;
    int FQtdePagamentoParcial = 0, FQtdeParcelas = 0;
    Currency FValorMinPagamento, FValorMaxPagamento, FPercentualMinPagamento, FPercentualMaxPagamento;
    std::deque<TVzDadosNFe> FListaDadosNFe; // a deque keeps the references handed out
};
