#pragma once

#include "VzBancoClass.h"
#include "VzBoletoTipos.h"

#include <QString>
#include <QStringList>

#include <memory>

class TVzBoleto;
class TVzTitulo;

// The bank selector of a boleto component: holds the chosen layout and the one bank object that
// implements it, made anew whenever the layout changes. Values written through the selector live in
// that object and go with it, so choose TipoCobranca first.
class TVzBanco {
public:
    explicit TVzBanco(TVzBoleto& boleto);
    ~TVzBanco();
    TVzBanco(const TVzBanco&) = delete;
    TVzBanco& operator=(const TVzBanco&) = delete;

    // The bank registry: the boleto kind a bank number stands for (cobNenhum for a number the program does
    // not know), and whether the program has the kind's own layout.
    static TVzTipoCobranca TipoDoNumero(int numero);
    static bool TemLayout(TVzTipoCobranca tipo);

    TVzBoleto& VzBoleto() const { return FVzBoleto; }
    TVzBancoClass& BancoClass() const { return *FBancoClass; }

    int Numero() const { return FBancoClass->Numero(); }
    int Digito() const { return FBancoClass->Digito(); }
    QString Nome() const { return FBancoClass->Nome(); }
    int TamanhoMaximoNossoNum() const { return FBancoClass->TamanhoMaximoNossoNum(); }
    void SetTamanhoMaximoNossoNum(int v) { FBancoClass->SetTamanhoMaximoNossoNum(v); }
    TVzTipoCobranca TipoCobranca() const { return FTipoCobranca; }
    void SetTipoCobranca(TVzTipoCobranca tipo);
    const QStringList& OrientacoesBanco() const { return FBancoClass->OrientacoesBanco(); }
    void SetOrientacoesBanco(const QStringList& v) { FBancoClass->OrientacoesBanco() = v; }
    // The caller's text, or the bank's default payment place while none was set.
    QString LocalPagamento();
    void SetLocalPagamento(const QString& v);
    int NumeroCorrespondente() const { return FBancoClass->NumeroCorrespondente(); }
    int LayoutVersaoArquivo() const { return FBancoClass->LayoutVersaoArquivo(); }
    void SetLayoutVersaoArquivo(int v) { FBancoClass->SetLayoutVersaoArquivo(v); }
    int LayoutVersaoLote() const { return FBancoClass->LayoutVersaoLote(); }
    void SetLayoutVersaoLote(int v) { FBancoClass->SetLayoutVersaoLote(v); }
    int CasasDecimaisMoraJuros() const { return FBancoClass->CasasDecimaisMoraJuros(); }
    void SetCasasDecimaisMoraJuros(int v) { FBancoClass->SetCasasDecimaisMoraJuros(v); }
    QString DensidadeGravacao() const { return FBancoClass->DensidadeGravacao(); }
    void SetDensidadeGravacao(const QString& v) { FBancoClass->SetDensidadeGravacao(v); }
    int TamanhoAgencia() const { return FBancoClass->TamanhoAgencia(); }
    int TamanhoConta() const { return FBancoClass->TamanhoConta(); }
    int TamanhoCarteira() const { return FBancoClass->TamanhoCarteira(); }
    QString CodigosMoraAceitos() const { return FBancoClass->CodigosMoraAceitos(); }
    QString CodigosGeracaoAceitos() const { return FBancoClass->CodigosGeracaoAceitos(); }
    int TamanhoNumeroDocumento() const { return FBancoClass->TamanhoNumeroDocumento(); }

    // Forwarded to the bank object.
    QString TipoOcorrenciaToDescricao(TVzTipoOcorrencia tipo) const;
    TVzTipoOcorrencia CodOcorrenciaToTipo(int codigo) const;
    QString TipoOCorrenciaToCod(TVzTipoOcorrencia tipo) const;
    QString CompOcorrenciaOutrosDadosToDescricao(TVzComplementoOcorrenciaOutrosDados complemento) const;
    QString CompOcorrenciaOutrosDadosToCodigo(TVzComplementoOcorrenciaOutrosDados complemento) const;
    QString CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const;
    TVzTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) const;
    QString TipoOcorrenciaToCodRemessa(TVzTipoOcorrencia tipo) const;
    QString CalcularDigitoVerificador(const TVzTitulo& titulo);
    int CalcularTamMaximoNossoNumero(const QString& carteira, const QString& nossoNumero,
                                     const QString& convenio);
    QString MontarCampoCarteira(const TVzTitulo& titulo) const;
    QString MontarCampoNossoNumero(const TVzTitulo& titulo);
    QString MontarCampoCodigoCedente(const TVzTitulo& titulo) const;
    QString MontarCodigoBarras(const TVzTitulo& titulo);
    QString MontarLinhaDigitavel(const QString& codigoBarras, const TVzTitulo& titulo);
    void GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa);
    void GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa);
    // The header's item as text (its two records joined by CR LF).
    QString GerarRegistroHeader240(int numeroRemessa);
    void GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa);
    void GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa);
    // The title's item as text (its segments joined by CR LF; empty for a layout without CNAB 240).
    QString GerarRegistroTransacao240(const TVzTitulo& titulo);
    void GerarRegistroTrailler400(TRemessaCNAB& remessa);
    void GerarRegistroTrailler240(TRemessaCNAB& remessa);
    QString CalcularNomeArquivoRemessa(const TVzNomeReservado& reservado = {}) const;

private:
    TVzBoleto& FVzBoleto;
    TVzTipoCobranca FTipoCobranca = TVzTipoCobranca::cobNenhum;
    std::unique_ptr<TVzBancoClass> FBancoClass;
    QString FLocalPagamento;
};
