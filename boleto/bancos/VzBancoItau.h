#pragma once

#include "boleto/VzBancoClass.h"

// Itaú (341): modulo-10 DAC of the nosso número, the barcode free field, printed fields, species per
// layout, CNAB 400 records (direct collection "61", fine, e-mail and message records), CNAB 240 segments
// P, Q and R, its own CNAB 400 return reader and the occurrence, reason and payment-channel tables.
// The CNAB 240 headers and return reader are the base's, fed by this class's hooks.
class TVzBancoItau : public TVzBancoClass {
public:
    explicit TVzBancoItau(TVzBanco& banco);

    // Movement code of the title last written by the CNAB 240 detail.
    const QString& TipoOcorrenciaRemessa() const { return FTipoOcorrenciaRemessa; }
    void SetTipoOcorrenciaRemessa(const QString& v) { FTipoOcorrenciaRemessa = v; }
    // Protest or negativation date and days of the title last written by the CNAB 240 detail.
    const QDate& DataProtestoNegativacao() const { return FDataProtestoNegativacao; }
    const QString& DiasProtestoNegativacao() const { return FDiasProtestoNegativacao; }

    QString CalcularDigitoVerificador(const TVzTitulo& titulo) override;
    using TVzBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const override;
    QString MontarCampoNossoNumero(const TVzTitulo& titulo) override;
    QString MontarCampoCodigoCedente(const TVzTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;
    void GerarRegistroTrailler240(TRemessaCNAB& remessa) override;

    // Text of the channel a title was paid through; empty for a code not known.
    static QString CodigoLiquidacao_Descricao(const QString& codigo);

protected:
    void LerCabecalhoRetorno400(const QStringList& linhas) override;
    void LerTituloRetorno400(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    QString MontarDocumentoNossoNumero(const TVzTitulo& titulo) const override;
    QString MontarCampoLivre(const TVzTitulo& titulo) override;
    QString GerarRegistroMensagem400(const TVzTitulo& titulo, int sequencia) override;
    QString EspecieDocToCodigo(const TVzTitulo& titulo) const override;
    QString TipoInscricaoSacadoToCodigo(const TVzTitulo& titulo) const override;
    QString MontarInstrucaoProtesto(const TVzTitulo& titulo) const override;
    int PosicaoNossoNumeroRetorno() const override;
    int PosicaoCarteiraRetorno() const override;
    QString FormatarConvenio(int largura) const override;
    QString MontarDigitoAgencia() const override;
    QString MontarDigitoConta() const override;
    QString MontarDigitoAgenciaConta() const override;
    QString MontarReservadoHeader240() const override;

private:
    void DefinirDataProtestoNegativacao(const TVzTitulo& titulo);
    QString DigitoModulo10(const QString& digitos);
    // Wallets 106, 107, 122, 142, 143, 195, 196 and 198, whose free field holds the seu número.
    static bool CarteiraComSeuNumero(const QString& carteira);
    static QString CodEspecieToEspecieDoc(int codigo);

    QString FTipoOcorrenciaRemessa = QStringLiteral("01");
    QDate FDataProtestoNegativacao;
    QString FDiasProtestoNegativacao;
};
