#pragma once

#include "nfe/issuing/danfe/DANFeRL.h"

// The simplified DANFE on 90 mm paper: key and barcode, issuer, document data, addressee, two lines per
// item, totals, bill, up to 15 instalments and the approximate taxes.
class TfrlDANFeRLSimplificado : public TfrlDANFeRL {
public:
    using TfrlDANFeRL::TfrlDANFeRL;

    // Stores the protocol text on the printer component.
    void ProtocoloNFE(const QString& texto);

protected:
    void RLNFeBeforePrint() override;

private:
    QFont Fonte(double pontos, bool negrito = false) const;
    TBanda& Banda(TTipoBanda tipo, double alturaPx);
    TElemento& Texto(TBanda& b, double x, double y, double w, double h, const QString& texto,
                     const QFont& fonte, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    double Largura() const;
    QString Endereco(const TEndereco& e) const;

    void MontarChave();
    void MontarEmitente();
    void MontarDadosGerais();
    void MontarDestinatario();
    void MontarItens();
    void MontarTotais();
    void MontarFatura();
    void MontarDuplicatas();
    void MontarTributos();

    int FNumItem = 0;
};
