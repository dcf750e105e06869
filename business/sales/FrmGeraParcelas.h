#pragma once

#include "platform/core/Currency.h"

#include <QDialog>

class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TIDBEditDialog;

// "Gerar Faturas": the sale's instalments generated from its payment form (TGeracaoParcelas), shown in a
// grid where due dates, values and cheque data can be edited. OK means the instalments are confirmed.
class TFrmGeraParcelas : public QDialog {
    Q_OBJECT
public:
    // notaFiscal: the invoice number every instalment carries (0 for a sale without invoice).
    TFrmGeraParcelas(int venda, Currency valorReceber, QWidget* parent = nullptr, int notaFiscal = 0);
    ~TFrmGeraParcelas() override;

    void BtnGerarParcelasClick();
    void ConfirmarParcelas();
    void BtnExcluirClick();
    void BtnSairClick();

    QLabel* LbTitulo;
    TIDBEditDialog* EdCliente;
    QLineEdit* LbCliente;
    TIDBEditDialog* EdFormaPagto;
    QLineEdit* LbFormaPagto;
    QTableView* GridParcelas;
    QLabel* LbTotal;
    QPushButton* BtnGerarParcelas;
    QPushButton* BtnOK;
    QPushButton* BtnExcluir;
    QPushButton* BtnSair;
    Dataset* db_Parcelas;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void AbrirParcelas();
    void MostrarTotal();
    bool GravarVenda();
    int FIDVenda;
    int FINotaFiscal;
    Currency FValorReceber;
};
