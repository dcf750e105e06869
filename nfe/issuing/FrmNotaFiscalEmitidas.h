#pragma once

#include "nfe/issuing/NotasEmitidas.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

class Dataset;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;

// The justification dialogs of the cancellation, correction letter and voiding: one layout, the texts
// and the voiding's range by kind. Ok accepts only what RecusaJustificativa lets through.
class TFrmNotaFiscalJustificativa : public QDialog {
    Q_OBJECT
public:
    TFrmNotaFiscalJustificativa(const TPedidoJustificativa& pedido, QWidget* parent = nullptr);

    void BtnOkClick();
    const TPedidoJustificativa& Pedido() const { return FPedido; }

    QPlainTextEdit* MemoJustificativa;
    QLabel* LbContador;
    // The row's last cancellation or voiding: "Data:" and "Usuário:".
    QLabel *LbData, *LbUsuario;
    QSpinBox *EdNumeroInicial, *EdNumeroFinal, *EdAno;
    QPushButton *BtnOk, *BtnCancelar;

private:
    void AtualizarContador();
    TPedidoJustificativa FPedido;
};

// "Situação da Nota Fiscal na SEFAZ": the situation query's lines.
class TFrmNotaFiscalSituacaoSEFAZ : public QDialog {
    Q_OBJECT
public:
    TFrmNotaFiscalSituacaoSEFAZ(const QStringList& linhas, QWidget* parent = nullptr);
    QPlainTextEdit* Memo;
};

// "Consultar NF-e/NFC-e": the company's latest documents and the after-issue actions on the selected one.
class TFrmNotaFiscalEmitidas : public QWidget {
    Q_OBJECT
public:
    explicit TFrmNotaFiscalEmitidas(QWidget* parent = nullptr);
    ~TFrmNotaFiscalEmitidas() override;

    // The selected row's sale; 0 when none.
    int VendaSelecionada();
    void AbrirLista();

    QTableView* GridNotas;
    QPushButton *BtnFechar, *BtnDANFE, *BtnSituacao, *BtnCancelar, *BtnInutilizar, *BtnEmail,
        *BtnCartaCorrecao, *BtnReenviar;
    Dataset* db_Vendas_NFE;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Refused while an operation with the authority runs.
    void closeEvent(QCloseEvent* e) override;

private:
    // Runs an action of the list on the selected row, then shows the list again.
    void Acao(const std::function<void(TNotasEmitidas&, int)>& acao);
    std::unique_ptr<TNotasEmitidas> FNotas;
};
