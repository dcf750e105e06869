#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPushButton;

// The line where a sale screen's items are typed: reference, quantity, unit price, discount % and the
// button that includes the item; Enter in the discount includes it too.
class TEntradaItemVenda : public QWidget {
    Q_OBJECT
public:
    // dicas: the four fields' placeholders, when the screen has its own.
    explicit TEntradaItemVenda(QWidget* parent = nullptr, const QStringList& dicas = {});
    void Limpar();
    // Hands the fields to the screen's members of the same role.
    void Expor(QLineEdit*& produto, QLineEdit*& quantidade, QLineEdit*& valorUnitario, QLineEdit*& desconto,
               QPushButton*& incluir) const;

    QLineEdit *EdProduto, *EdQuantidade, *EdValorUnitario, *EdDesconto;
    QPushButton* BtnIncluirItem;

signals:
    void Incluir();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
