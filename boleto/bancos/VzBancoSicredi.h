#pragma once

#include "boleto/VzBancoClass.h"

// Sicredi (748): nosso número yy/gnnnnn-d tied to the cooperative, post and beneficiary code, its own
// barcode free field, remittance file names by month and day, and every CNAB 400 and 240 record of its
// own; return readers and code tables for both layouts.
class TVzBancoSicredi : public TVzBancoClass {
public:
    explicit TVzBancoSicredi(TVzBanco& banco);

    QString CalcularDigitoVerificador(const TVzTitulo& titulo) override;
    QString TipoDescontoToString(TVzTipoDesconto tipo) const override;
    TVzTipoOcorrencia CodOcorrenciaToTipo(int codigo) const override;
    QString TipoOCorrenciaToCod(TVzTipoOcorrencia tipo) const override;
    using TVzBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, const QString& motivo) const override;
    QString
    CompOcorrenciaOutrosDadosToDescricao(TVzComplementoOcorrenciaOutrosDados complemento) const override;
    QString CompOcorrenciaOutrosDadosToCodigo(TVzComplementoOcorrenciaOutrosDados complemento) const override;
    QString MontarCampoNossoNumero(const TVzTitulo& titulo) override;
    QString MontarCampoCodigoCedente(const TVzTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;
    void GerarRegistroTrailler400(TRemessaCNAB& remessa) override;
    void GerarRegistroTrailler240(TRemessaCNAB& remessa) override;
    QString CalcularNomeArquivoRemessa(const TVzNomeReservado& reservado = {}) const override;
    void LerRetorno400(const QStringList& linhas) override;

protected:
    void LerCabecalhoRetorno240(const QStringList& linhas) override;
    TDetalhesRetorno240 DetalhesRetorno240() const override;
    void LerSegmentoTRetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    void LerSegmentoURetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    void LerTituloRetorno400(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    QString MontarLocalPagamentoPadrao() const override;
    QString MontarCampoLivre(const TVzTitulo& titulo) override;

private:
    // yy, generation code, the five digits and the check digit: the nine digits the records carry.
    QString DigitosNossoNumero(const TVzTitulo& titulo);
    QString Registro5E(const TVzTitulo& titulo, const QString& identificacao, int primeiraLinha,
                       const QString& tipoCobranca, int sequencia) const;
};
