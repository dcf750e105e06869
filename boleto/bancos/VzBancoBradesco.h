#pragma once

#include "boleto/VzBancoClass.h"

// Bradesco (237): nosso-número digit with "P", its barcode free field, CNAB 400 and 240 details and
// its code tables; headers, trailers, barcode and digitable line are the base's.
class TVzBancoBradesco : public TVzBancoClass {
public:
    explicit TVzBancoBradesco(TVzBanco& banco);

    using TVzBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const override;
    QString MontarCampoNossoNumero(const TVzTitulo& titulo) override;
    void GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;

protected:
    QString MontarDigitoNossoNumero() override;
    QString MontarCampoLivre(const TVzTitulo& titulo) override;
    QString CodigoMultaToCodigo(const TVzTitulo& titulo) const override;
    QString FormatarConvenio(int largura) const override;

private:
    // The fine as a percentage of the document, also when it was given as an amount.
    static Currency ConverterMultaEmPercentual(const TVzTitulo& titulo);
};
