#pragma once

#include "boleto/VzBancoClass.h"

// Banco Mercantil (389): nosso número with agency, modality and wallet, its barcode free field and the
// CNAB 400 remittance; returns are read by the generic readers. The bank takes no CNAB 240 remittance.
class TVzBancoMercantil : public TVzBancoClass {
public:
    explicit TVzBancoMercantil(TVzBanco& banco);

    QString CalcularDigitoVerificador(const TVzTitulo& titulo) override;
    QString MontarCampoNossoNumero(const TVzTitulo& titulo) override;
    QString MontarCampoCodigoCedente(const TVzTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) override;
    void GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) override;

    // Agency, modality, wallet, number and check digit: 15 digits with a two-digit wallet.
    QString MontarNossoNumeroComAgencia(const TVzTitulo& titulo);

protected:
    QString MontarCampoLivre(const TVzTitulo& titulo) override;

private:
    // The first part of the nosso-número block, the check digit's input.
    QString MontarBaseNossoNumero(const TVzTitulo& titulo) const;
};
