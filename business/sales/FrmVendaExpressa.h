#pragma once

#include "VendaExpressa.h"

#include "platform/ui/SaidaTela.h"

#include <QWidget>

class Dataset;
class QAction;
class QDateEdit;
class TEditData;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TIDBEditDialog;

// "Venda Expressa": a counter sale typed item by item, closed with its instalments and printed. The work
// is TVendaExpressa's; the screen holds the sale on show and its typed values.
class TFrmVendaExpressa : public QWidget {
    Q_OBJECT
public:
    explicit TFrmVendaExpressa(QWidget* parent = nullptr);
    ~TFrmVendaExpressa() override;

    void BtnAdicionarClick();
    void BtnAlterarClick();
    void BtnCancelarClick();
    void BtnGravarClick();
    void BtnExcluirClick();
    void BtnExtornarClick();
    void BtnImprimirClick();
    void BtnProcurarClick();
    // Leaving the customer edit.
    void ClienteEscolhido();
    // The item typed in the entry fields, saved with the sale's new totals.
    void IncluirItem();
    // A cell of a saved item typed into the grid: saved with the sale's new totals.
    bool AlterarItem(int item, const QString& campo, const QString& texto);
    void ExcluirItem();
    void ProcurarProduto();
    // A product typed or picked without a price: its price (and quantity 1 when none) into the entry.
    void CarregarProduto();
    // Shows the sale (0: none).
    void MostrarVenda(int codigo);

    QLineEdit* EdCodigo;
    TEditData* EdEmissao;
    TIDBEditDialog* EditCliente;
    QLineEdit* LbCliente;
    TIDBEditDialog* EditVendedor;
    QLineEdit* LbVendedor;
    QGroupBox* GrupoItens;
    QLineEdit* EdProduto;
    QLineEdit* EdQuantidade;
    QLineEdit* EdValorUnitario;
    QLineEdit* EdDesconto;
    QPushButton* BtnIncluirItem;
    QTableView* GridItens;
    QAction* AcaoExcluirItem;
    QLabel* LbTotal;
    QLabel* LbQtdeTotal;
    QPushButton *BtnAdicionar, *BtnAlterar, *BtnCancelar, *BtnGravar, *BtnExcluir, *BtnImprimir, *BtnProcurar,
        *BtnSair, *BtnExtornar;
    Dataset* qryVendaItem;
    TIDBEditDialog* dbProcurarNFe;
    TIDBEditDialog* dbProcurarProduto;

private:
    void LerCampos();
    void MostrarTotais();
    void Editando(bool sim);
    TCabecalhoVenda FVenda;
    bool FEditando = false;
    TCamposMostrados FCampos;
};
