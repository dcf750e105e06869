#pragma once

#include "boleto/VzBancoClass.h"

// Banco do Brasil (001): nosso número shaped by the length of the agreement (4, 6 or 7 digits), its
// modulo-11 digit with "X", the barcode free field, its own CNAB 400 and 240 records from header to
// trailer, the return readers and the code tables.
class TVzBancoBrasil : public TVzBancoClass {
public:
    explicit TVzBancoBrasil(TVzBanco& banco);

    QString CalcularDigitoVerificador(const TVzTitulo& titulo) override;
    int CalcularTamMaximoNossoNumero(const QString& carteira, const QString& nossoNumero,
                                     const QString& convenio) override;
    using TVzBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const override;
    QString MontarCampoNossoNumero(const TVzTitulo& titulo) override;
    QString MontarCampoCodigoCedente(const TVzTitulo& titulo) const override;
    QString MontarCampoCarteira(const TVzTitulo& titulo) const override;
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
    QString MontarCampoLivre(const TVzTitulo& titulo) override;
    bool DetalheRetorno400(const QString& linha) const override;
    void LerTituloRetorno400(const TLinhaRetorno& linha, TVzTitulo& titulo) override;

private:
    // The agreement's significant digits (leading zeros dropped); refuses an empty agreement and one
    // longer than the seven digits the bank's layouts know.
    QString ConvenioSignificativo() const;
    QString MontarNossoNumeroCompleto(const TVzTitulo& titulo);
    // Agreement of 6 with the 17-digit free number, or agreement of 7: no check digit is printed.
    bool NossoNumeroSemDigito(const TVzTitulo& titulo);
    TVzNossoNumeroRemessa NossoNumeroRegistro(const TVzTitulo& titulo, bool zerado);
    void LerRetorno400Convenio(const QStringList& linhas, bool convenio7);
    static QString ExtrairNossoNumeroSegmentoT(int tamanhoConvenio, const TLinhaRetorno& linha);

    // CNAB 240: segments S written since the last trailer, and segments of the file so far.
    int FQtMsg = 0;
    int FSegmentos240 = 0;
    // The CNAB 400 return being read is of an agreement of seven digits.
    bool FConvenio7Retorno = false;
};
