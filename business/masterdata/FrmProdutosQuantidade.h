#pragma once

#include "platform/core/Currency.h"

#include <QDialog>

class Dataset;
class QLineEdit;
class TDBGrade;
class TFrmFrameBotoes;

// "Atualizar estoque": the products whose reference or description hold the typed text, with their stock
// and sale price typed in the grid. Every stock change is kept in the user log.
class TFrmProdutosQuantidade : public QDialog {
    Q_OBJECT
public:
    explicit TFrmProdutosQuantidade(QWidget* parent = nullptr);
    void Procurar();

    QLineEdit* EditProcurar;
    TDBGrade* Grade;
    TFrmFrameBotoes* FrmFrameBotoes1;
    Dataset* QryProdutos;

private:
    Currency FEstoqueAntes;
};

// "Pesquisa de Estoque": the price and stock of a product by its reference.
class TFrmProdutosPesquisaPreco : public QDialog {
    Q_OBJECT
public:
    explicit TFrmProdutosPesquisaPreco(QWidget* parent = nullptr);
    // Enter in the code edit.
    void Pesquisar();

    QLineEdit* EditCodigo;
    QLineEdit* EditProduto;
    QLineEdit* EditNome;
    QLineEdit* EditPreco;
    QLineEdit* EditEstoque;
    class TIDBEditDialog* dbEditPesquisar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
