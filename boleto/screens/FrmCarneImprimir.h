#pragma once

#include "business/finance/FrmFinanceiro.h"
#include "platform/report/Documento.h"

class Dataset;
class QPushButton;
class TDBGrade;
class TIDBEditDialog;

// Prints a payment booklet (one coupon per instalment) for the receivables of one invoice, picked with
// the search; the customer pays at the company's own counter.
class TFrmCarneImprimir : public TFrmFinanceiro {
    Q_OBJECT
public:
    explicit TFrmCarneImprimir(QWidget* parent = nullptr);
    ~TFrmCarneImprimir() override;

    // F8: the search; a picked row lists every receivable of its invoice.
    void Procurar();
    void AbrirNotaFiscal(int notaFiscal);
    // F9: the booklet of the listed receivables in the preview.
    void GerarCarnes();
    // The booklet's pages as the preview shows them. The listed receivables are read again first: one
    // settled or deleted since the search stops it, named, with the list showing those still open.
    TDocumento PrepararCarnes();

    Dataset* QryBoletos;
    Dataset* QryEmpresa;
    TDBGrade* cxGridView;
    TIDBEditDialog* dbDlgProcurar;
    QPushButton* BtnProcurar;
    QPushButton* BtnGerarCarnes;
    QPushButton* BtnFechar;
    QPushButton* BtnEnviarEmail;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void ConferirParcelas();
};
