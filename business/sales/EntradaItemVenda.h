#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The line where a sale screen's items are typed: reference, quantity, unit price, discount % and the
// button that includes the item; Enter in the discount includes it too.
class TEntradaItemVenda : public QWidget {
    Q_OBJECT
public:
    explicit TEntradaItemVenda(QWidget* parent = nullptr);
    void Limpar();

    QLineEdit *EdProduto, *EdQuantidade, *EdValorUnitario, *EdDesconto;
    QPushButton* BtnIncluirItem;

signals:
    void Incluir();
};
