#pragma once

#include <QDialog>

class QPushButton;

// "Venda - Tipo de Operação": the choice the invoice screen asks before a new invoice. The answer is left
// in GOpcaoVenda: "P" order, "N" typed invoice, "S" leave; empty when no choice was made.
class TFrmOpcaoVenda : public QDialog {
    Q_OBJECT
public:
    explicit TFrmOpcaoVenda(QWidget* parent = nullptr);

    QPushButton* BtnImportar;
    QPushButton* BtnDigitar;
    QPushButton* Button1;
    QPushButton* BtnSair;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Escolher(const QString& opcao);
};
