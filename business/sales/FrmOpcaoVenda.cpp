/*
 * Modal menu asking which kind of sale to start. Each visible button, or its function key, writes
 * a one-letter code to the global GOpcaoVenda and closes the dialog as accepted. The buttons take
 * no focus and are not auto-default, so Enter picks nothing; only the keys handled in
 * keyPressEvent choose.
 */
#include "FrmOpcaoVenda.h"

#include "VendaExpressa.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmOpcaoVenda::TFrmOpcaoVenda(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmOpcaoVenda"));
    setWindowTitle(QStringLiteral("Venda"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* barra = new QLabel(QStringLiteral("Venda - Tipo de Operação"), this);
    barra->setToolTip(QStringLiteral("pressione a tecla correspondente"));
    layout->addWidget(barra);
    const auto botao = [&](const QString& legenda, const QString& opcao) {
        auto* b = new QPushButton(legenda, this);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        // opcao is captured by value, so each button keeps its own letter after the loop of calls
        // returns.
        connect(b, &QPushButton::clicked, this, [this, opcao] { Escolher(opcao); });
        layout->addWidget(b);
        return b;
    };
    BtnImportar = botao(QStringLiteral("F3 - Pedido de Venda"), QStringLiteral("P"));
    BtnDigitar = botao(QStringLiteral("F4 - Digitar nota inteira"), QStringLiteral("N"));
    Button1 = botao(QStringLiteral("F5 - Devolução"), QStringLiteral("D"));
    Button1->setVisible(false);
    BtnSair = botao(QStringLiteral("ESC - Sair"), QStringLiteral("S"));
}

void TFrmOpcaoVenda::Escolher(const QString& opcao) {
    GOpcaoVenda = opcao;
    accept();
}

void TFrmOpcaoVenda::keyPressEvent(QKeyEvent* e) {
    // Cleared on every key, so a key that picks nothing leaves the answer empty; Esc picks "S",
    // which still accepts the dialog.
    GOpcaoVenda.clear();
    switch (e->key()) {
    case Qt::Key_F3:
        BtnImportar->click();
        break;
    case Qt::Key_F4:
        BtnDigitar->click();
        break;
    case Qt::Key_Escape:
        BtnSair->click();
        break;
    default:
        // Any other key is consumed here instead of being passed on to QDialog.
        e->accept();
    }
}
