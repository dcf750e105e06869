#pragma once

#include "boleto/VzBancoClass.h"

// SICOOB (756): nosso-número digit over agency, code and number, barcode free field with modality and
// instalment, every CNAB 400 and CNAB 240 record, its return readers and code tables.
class TVzBancoob : public TVzBancoClass {
public:
    explicit TVzBancoob(TVzBanco& banco);

    QString CalcularDigitoVerificador(const TVzTitulo& titulo) override;
    QString TipoOcorrenciaToDescricao(TVzTipoOcorrencia tipo) const override;
    TVzTipoOcorrencia CodOcorrenciaToTipo(int codigo) const override;
    QString TipoOCorrenciaToCod(TVzTipoOcorrencia tipo) const override;
    using TVzBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const override;
    QString MontarCampoNossoNumero(const TVzTitulo& titulo) override;
    QString MontarCampoCodigoCedente(const TVzTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;
    void GerarRegistroTrailler240(TRemessaCNAB& remessa) override;

protected:
    void LerCabecalhoRetorno240(const QStringList& linhas) override;
    TDetalhesRetorno240 DetalhesRetorno240() const override;
    void LerSegmentoTRetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    void LerSegmentoURetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    void LerSegmentoWRetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    void LerCabecalhoRetorno400(const QStringList& linhas) override;
    void LerTituloRetorno400(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    QString MontarCampoLivre(const TVzTitulo& titulo) override;
    QString ResponEmissaoToCodigo() const override;

private:
    // Segments of the CNAB 240 batch written so far and the sum of their titles' documents.
    qint64 FNumeroSequencialRegistroNoLote = 0;
    Currency fpValorTotalDocs;
};
