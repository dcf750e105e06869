#pragma once

#include "PedidoVenda.h"

#include "platform/ui/SaidaTela.h"

#include <QWidget>

class Dataset;
class QAction;
class QDateEdit;
class TEditData;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class TIDBEditDialog;

// "Pedido de Venda": the order header, its items priced from the price table or the product, totals
// from the database after every change. The work is TPedidoVenda's.
class TFrmPedidoVenda : public QWidget {
    Q_OBJECT
public:
    explicit TFrmPedidoVenda(QWidget* parent = nullptr);
    ~TFrmPedidoVenda() override;

    void BtnAdicionarClick();
    void BtnCancelarClick();
    void BtnGravarClick();
    void BtnExcluirClick();
    void BtnImprimirClick();
    void BtnProcurarClick();
    void BtnRecalcularClick();
    void ClienteEscolhido();
    void DataAlterada();
    void IncluirItem();
    // A cell of a saved item typed into the grid: saved and the order computed again.
    bool AlterarItem(int item, const QString& campo, const QString& texto);
    void ExcluirItem();
    void IncluirProduto();
    void MostrarPedido(int codigo);

    QLineEdit* EdCodigo;
    TEditData* EdData;
    TEditData* EdDataEntrega;
    QLabel* LbSituacao;
    TIDBEditDialog* EditCliente;
    QLineEdit* LbCliente;
    TIDBEditDialog* EdFormaPagto;
    TIDBEditDialog* EdVendedor;
    TIDBEditDialog* EdTransportadora;
    TIDBEditDialog* EdTabela;
    QLineEdit* EdDocumento;
    QLineEdit* EdObservacao;
    QLineEdit* EdReferencia;
    QLineEdit* EdQuantidade;
    QLineEdit* EdValorUnitario;
    QLineEdit* EdDesconto;
    QPushButton* BtnIncluirItem;
    QTableView* GridItens;
    QAction* AcaoExcluirItem;
    QLabel *LbValorBruto, *LbDesconto, *LbValorLiquido, *LbPecas;
    QPushButton *BtnAdicionar, *BtnCancelar, *BtnGravar, *BtnExcluir, *BtnImprimir, *BtnProcurar, *BtnSair,
        *BtnRecalcular;
    QProgressBar* Progresso;
    Dataset* db_PedidoItens;
    TIDBEditDialog* PesquisaPedido;
    TIDBEditDialog* PesquisaProduto;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void LerCampos();
    void MostrarTotais();
    bool GravarSeEditando();
    TCabecalhoPedido FPedido;
    bool FEditando = false;
    TCamposMostrados FCampos;
};
