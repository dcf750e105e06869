#pragma once

#include "nfe/issuing/danfe/DANFeEventoRL.h"

// The event printout on A4 portrait: header, the invoice's key with its barcode, the event and its
// protocol, the justification, issuer and addressee, and for a correction letter its conditions of use
// and the correction.
class TfrlDANFeEventoRLRetrato : public TfrlDANFeEventoRL {
public:
    using TfrlDANFeEventoRL::TfrlDANFeEventoRL;

    // The event's title ("CARTA DE CORREÇÃO ELETRÔNICA", "CANCELAMENTO DE NF-E"...).
    static QString Titulo(TdfTpEvento tpEvento);
    // The conditions of use with each numbered condition on its own line.
    static QString CondicoesDeUso(const QString& xCondUso);

protected:
    void RLEventoBeforePrint() override;

private:
    QFont Fonte(double pontos, bool negrito = false) const;
    QFont FonteValor() const;
    TBanda& Banda(TTipoBanda tipo, double alturaPx);
    void Cabecalho();
    void BlocoNFe();
    void BlocoEvento();
    // A block title and a framed memo as tall as its text; an empty caption adds no title.
    void BlocoTexto(TTipoBanda tipo, const QString& titulo, const QString& texto,
                    const QString& legenda = {});
    void BlocoParte(const QString& titulo, const QString& xNome, const QString& documento,
                    const TEndereco& endereco, const QString& ie);
    void Rodape();
};
