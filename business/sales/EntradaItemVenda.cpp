/*
 * A single entry line for a sale item: four edits (product, quantity, unit price, discount
 * percent) and an Insert button in a row, all leading to the Incluir signal. The signal fires on
 * the button, on Enter in the discount edit, and on Insert or Down pressed with no modifier in any
 * edit, caught by this widget's event filter. Expor hands the widgets to its caller, and Limpar
 * empties the edits.
 */
#include "EntradaItemVenda.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TEntradaItemVenda::TEntradaItemVenda(QWidget* parent, const QStringList& dicas) : QWidget(parent) {
    auto* entrada = new QHBoxLayout(this);
    entrada->setContentsMargins(0, 0, 0, 0);
    // Placeholders come from dicas by position, taken from the layout's count before each add: 0
    // is product, 1 quantity, 2 unit price and 3 discount. Missing entries keep the default, so a
    // single hint replaces only the product's.
    const auto edit = [this, entrada, &dicas](const QString& dica) {
        auto* e = new QLineEdit(this);
        const int i = entrada->count();
        e->setPlaceholderText(i < dicas.size() ? dicas[i] : dica);
        entrada->addWidget(e);
        return e;
    };
    EdProduto = edit(QStringLiteral("Produto:"));
    EdProduto->setMaxLength(60);
    EdQuantidade = edit(QStringLiteral("Qtde:"));
    EdValorUnitario = edit(QStringLiteral("Vlr Unitário:"));
    EdDesconto = edit(QStringLiteral("Desconto %"));
    BtnIncluirItem = new QPushButton(QStringLiteral("Inserir"), this);
    entrada->addWidget(BtnIncluirItem);
    connect(BtnIncluirItem, &QPushButton::clicked, this, &TEntradaItemVenda::Incluir);
    connect(EdDesconto, &QLineEdit::returnPressed, this, &TEntradaItemVenda::Incluir);
    for (QLineEdit* e : {EdProduto, EdQuantidade, EdValorUnitario, EdDesconto})
        e->installEventFilter(this);
}

void TEntradaItemVenda::Expor(QLineEdit*& produto, QLineEdit*& quantidade, QLineEdit*& valorUnitario,
                              QLineEdit*& desconto, QPushButton*& incluir) const {
    produto = EdProduto;
    quantidade = EdQuantidade;
    valorUnitario = EdValorUnitario;
    desconto = EdDesconto;
    incluir = BtnIncluirItem;
}

bool TEntradaItemVenda::eventFilter(QObject* objeto, QEvent* evento) {
    // The group's caption promises "Seta pra baixo" or "Insert" inserts, from any field of the line.
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // Only with no modifier, so Shift+Insert still pastes. The key is consumed, so the edit
        // never acts on it.
        if (tecla->modifiers() == Qt::NoModifier &&
            (tecla->key() == Qt::Key_Insert || tecla->key() == Qt::Key_Down)) {
            emit Incluir();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void TEntradaItemVenda::Limpar() {
    for (QLineEdit* e : {EdProduto, EdQuantidade, EdValorUnitario, EdDesconto})
        e->clear();
}
