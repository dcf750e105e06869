#pragma once

#include "boleto/VzBancoClass.h"

// Banrisul (041): nosso número and free field checked by the two digits of the ASBACE key, its own CNAB
// 400 and 240 records from header to trailer, return readers and code tables for both layouts.
class TVzBanrisul : public TVzBancoClass {
public:
    explicit TVzBanrisul(TVzBanco& banco);

    // The two check digits of an ASBACE key given without them.
    QString CalculaDigitosChaveASBACE(const QString& chave);

    QString TipoOcorrenciaToDescricao(TVzTipoOcorrencia tipo) const override;
    using TVzBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, const QString& motivo) const override;
    QString MontarCampoNossoNumero(const TVzTitulo& titulo) override;
    QString MontarCampoCodigoCedente(const TVzTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;
    void GerarRegistroTrailler400(TRemessaCNAB& remessa) override;
    void GerarRegistroTrailler240(TRemessaCNAB& remessa) override;
    void LerRetorno400(const QStringList& linhas) override;
    void LerRetorno240(const QStringList& linhas) override;

protected:
    void LerCabecalhoRetorno240(const QStringList& linhas) override;
    TDetalhesRetorno240 DetalhesRetorno240() const override;
    void LerSegmentoTRetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    void LerSegmentoURetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    void LerTituloRetorno400(const TLinhaRetorno& linha, TVzTitulo& titulo) override;
    QString MontarCampoLivre(const TVzTitulo& titulo) override;

private:
    // The message a refused file is read with, the cause after it where a title was damaged.
    QString FalhaLeituraRetorno() const;
    int CalcularModulo10(const QString& digitos);
    // The remainder of the sum with weights 2 up to `pesoMaximo` from the right; else its digit.
    int CalcularModulo11(const QString& digitos, int pesoMaximo, bool resto);
    int CalcularSegundoDigitoASBACE(const QString& chave, int& primeiro);
    // Agency and beneficiary code as the CNAB 400 records carry them (and the CNAB 240 headers, when no
    // agreement was typed).
    QString AgenciaCodigoCedente400() const;
    // The next sequence number of a CNAB 240 segment in this batch.
    int ProximoSegmento();

    int FiQtdSegmentoR = 0;
    // Running figures of the file being written: each file has its own.
    Currency FTotal400;
    int FSegmentos240 = 0;
    Currency FTotal240;
};
