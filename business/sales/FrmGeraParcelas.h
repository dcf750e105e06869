#pragma once

#include "platform/core/Currency.h"

#include <QDialog>
#include <QMap>

class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TIDBEditDialog;

// "Gerar Faturas": the sale's instalments generated from its payment form (TGeracaoParcelas), shown in a
// grid where due dates and cheque data can be edited; their values are the split's. OK means the
// instalments are confirmed: those of an open sale only while they add up to its total as stored now, and
// "Sair" leaves without OK while they do not.
class TFrmGeraParcelas : public QDialog {
    Q_OBJECT
public:
    TFrmGeraParcelas(int venda, Currency valorReceber, QWidget* parent = nullptr);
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
    // notaFiscal: the invoice number every instalment carries. valorEditavel: the values may be typed in
    // place too; on a concluded sale "Gravar e Sair" then closes only while they add up to the instalments'
    // sum as split, or as found when the dialog opened on them, and leaving any other way puts back values
    // that do not.
    TFrmGeraParcelas(int venda, Currency valorReceber, QWidget* parent, int notaFiscal, bool valorEditavel);
    void keyPressEvent(QKeyEvent* e) override;
    // Esc and the title bar's close leave at once (with "Sair" once there are no instalments).
    void done(int r) override;

private:
    void AbrirParcelas();
    void MostrarTotal();
    // The grid as wide as its columns need to show each caption and value whole.
    void MostrarColunasInteiras();
    bool GravarVenda();
    // False, with the user told the difference, while the instalments do not add up to the open sale's
    // total, or a concluded sale's typed values to the sum kept.
    bool SomaConfere();
    // The instalments' values as they are now: what typed values must add up to, and what they go back to.
    void GuardarValores();
    int FIDVenda;
    int FINotaFiscal;
    Currency FValorReceber;
    bool FValorEditavel;
    QMap<int, Currency> FValoresGuardados;
    Currency FSomaGuardada;
};
