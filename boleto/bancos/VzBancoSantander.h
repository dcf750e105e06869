#pragma once

#include "boleto/VzBancoClass.h"

// Santander (033): transmission code, wallets 101, 102 and 201 (or 5, 4 and 6), its barcode free field,
// every CNAB 400 and CNAB 240 record, its return readers and code tables.
class TVzBancoSantander : public TVzBancoClass {
public:
    explicit TVzBancoSantander(TVzBanco& banco);

    // The wallet as the boleto and the barcode show it: 101, 102 and 201 also when typed by its CNAB 400
    // number (5, 4, 6); any other as given.
    static QString CodigoDaCarteira(const QString& carteira);
    // The collection kind CNAB 240 gives the titles of a wallet, the one its CNAB 400 code tells (101 is 5,
    // quick simple collection with registration; 201 is 6; 102 and 1 are simple collection).
    static TVzCaracTitulo CaracteristicaDaCarteira(const QString& carteira);

    QString TipoOcorrenciaToDescricao(TVzTipoOcorrencia tipo) const override;
    using TVzBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const override;
    QString MontarCampoNossoNumero(const TVzTitulo& titulo) override;
    QString MontarCampoCodigoCedente(const TVzTitulo& titulo) const override;
    QString MontarCampoCarteira(const TVzTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;
    void GerarRegistroTrailler400(TRemessaCNAB& remessa) override;
    void GerarRegistroTrailler240(TRemessaCNAB& remessa) override;

protected:
    void LerCabecalhoRetorno240(const QStringList& linhas) override;
    TDetalhesRetorno240 DetalhesRetorno240() const override;
    void LerSegmentoTRetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    void LerSegmentoURetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    void LerCabecalhoRetorno400(const QStringList& linhas) override;
    void LerTituloRetorno400(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    QString MontarDocumentoNossoNumero(const TVzTitulo& titulo) const override;
    QString MontarCampoLivre(const TVzTitulo& titulo) override;

private:
    // Sum of the documents of the CNAB 400 file being written.
    Currency FvTotalTitulos;
    // Segments of the CNAB 240 batch being written.
    int FSegmentosLote = 0;
};
