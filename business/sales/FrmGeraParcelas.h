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
// grid where due dates and cheque data can be edited; their values are the split's. OK means the
// instalments are confirmed.
class TFrmGeraParcelas : public QDialog {
    Q_OBJECT
public:
    TFrmGeraParcelas(int venda, Currency valorReceber, QWidget* parent = nullptr);
    ~TFrmGeraParcelas() override;

    void BtnGerarParcelasClick();
    void ConfirmarParcelas();
    void BtnExcluirClick();
    void BtnSairClick();
    // Esc and the title bar's close: leave at once, unless typed values do not add up.
    void reject() override;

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
    // notaFiscal: the invoice number every instalment carries. valorEditavel: the values may be typed in
    // place too; the dialog is then left only while they add up to the amount split.
    TFrmGeraParcelas(int venda, Currency valorReceber, QWidget* parent, int notaFiscal, bool valorEditavel);
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void AbrirParcelas();
    void MostrarTotal();
    // The grid as wide as its columns need to show each caption and value whole.
    void MostrarColunasInteiras();
    bool GravarVenda();
    // False, with the user told the difference, while typed values do not add up to the amount split.
    bool SomaConfere();
    int FIDVenda;
    int FINotaFiscal;
    Currency FValorReceber;
    bool FValorEditavel;
};
