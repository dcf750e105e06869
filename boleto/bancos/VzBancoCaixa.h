#pragma once

#include "boleto/VzBancoClass.h"

// Caixa Econômica Federal (104): wallets "RG" and "SR", the beneficiary-code digit, its own barcode free
// field, every CNAB 400 and CNAB 240 record but the 400 trailer, its return readers and code tables.
class TVzCaixaEconomica : public TVzBancoClass {
public:
    explicit TVzCaixaEconomica(TVzBanco& banco);

    // The CNAB 240 layout versions (file, batch) Caixa takes for a beneficiary code of 6 digits, and of 7.
    static constexpr int VersaoArquivo6 = 101, VersaoLote6 = 60;
    static constexpr int VersaoArquivo7 = 107, VersaoLote7 = 67;

    // Check digit of the beneficiary code (one character).
    QString CalcularDVCedente(const TVzTitulo& titulo);
    // Text of the channel a settled title was paid through; empty for a code not listed.
    QString CodigoLiquidacao_Descricao(int codigo) const;

    QString CalcularDigitoVerificador(const TVzTitulo& titulo) override;
    using TVzBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const override;
    QString TipoOcorrenciaToCodRemessa(TVzTipoOcorrencia tipo) const override;
    QString MontarCampoNossoNumero(const TVzTitulo& titulo) override;
    QString MontarCampoCodigoCedente(const TVzTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;
    void GerarRegistroTrailler240(TRemessaCNAB& remessa) override;
    void LerRetorno400(const QStringList& linhas) override;

protected:
    void LerCabecalhoRetorno240(const QStringList& linhas) override;
    TDetalhesRetorno240 DetalhesRetorno240() const override;
    void LerSegmentoTRetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    void LerSegmentoURetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    void LerSegmentoWRetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    bool DetalheRetorno400(const QString& linha) const override;
    void LerTituloRetorno400(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    QString MontarLocalPagamentoPadrao() const override;
    QString MontarCampoLivre(const TVzTitulo& titulo) override;

private:
    // "14", "11", "24" or "21" from the wallet and who issues the boleto; any other wallet is refused.
    QString MontarCodigoCarteira(const TVzTitulo& titulo) const;
    int CodigoCarteiraInteiro(const QString& carteira, const TVzTitulo& titulo) const;
    // The wallet code followed by the nosso número zero-filled to 15.
    QString MontarNossoNumeroComCarteira(const TVzTitulo& titulo) const;
    // The beneficiary code zero-filled to 6 digits, or to 7 in the layouts that carry 7.
    QString FormatarCodigoCedente() const;
    // Segment S's message fields, written into the record.
    void MensagemSegmentoS(const TVzTitulo& titulo, TRegistroCNAB& s) const;
    // FormatarCodigoCedente followed by zeros to 7 digits, kept while the code and version stay.
    const QString& CodigoCedenteSeteDigitos() const;
    QString MontarRegistroMensagem400(const TVzTitulo& titulo, const QString& codigoCarteira,
                                      const QString& nossoNumero15, const QString& movimento,
                                      int sequencia) const;
    // Modulo 11, weights 2 to 9 from the right, 0 in place of 10 and 11.
    static QString DigitoModulo11(const QString& digitos);

    // Segments and document total of the CNAB 240 batch being written.
    int FQtRegLote = 0;
    // CodigoCedenteSeteDigitos and what it was worked out from.
    mutable QString FCodigoSete, FCodigoDe;
    mutable int FVersaoArquivoDe = -1, FVersaoLoteDe = -1;
    Currency FValorTotalDocs;
};
