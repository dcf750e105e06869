#pragma once

#include "business/parceiros/FrmRegistro.h"

class QCheckBox;
class QLabel;

// The product register of the current company: prices from cost and margin, stock limits, tax codes,
// supplier, CFOPs and photo.
class TFrmProdutos : public TFrmRegistro {
    Q_OBJECT
public:
    explicit TFrmProdutos(QWidget* parent = nullptr);
    ~TFrmProdutos() override;

    void FormCreate() override;
    void NovoRegistro(Dataset& ds) override;
    void AntesDeGravar(Dataset& ds) override;
    void FrmFrameBotoes1SpbAdicionarClick() override;
    void FrmFrameBotoes1SpbSalvarClick() override;
    void FrmFrameBotoes1SpbCancelarClick() override;
    void FrmFrameBotoes1SpbExcluirClick() override;
    void FrmFrameBotoes1SpbProcurarClick() override;
    // Leaving the cost or the margin while editing.
    void CalcularPreco();
    // Leaving the reference: another product of the company holding it warns and undoes the edit.
    void ReferenciaSaida();
    void NCMSaida();
    void ColocarFoto(const QString& arquivo);
    void LimparFoto();
    void AtualizarFoto();

    TDBEdit* EditReferencia;
    TDBEdit* EditDescricao;
    TDBEdit* EditUnidade;
    TDBEdit* EditCusto;
    TDBEdit* EditMargem;
    TDBEdit* EditNCM;
    TDBEdit* EditBeneficio;
    QCheckBox* chkCopiar;
    QLabel* imgFoto;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    struct TCopia;
    std::unique_ptr<TCopia> FCopia;
    int FCodigoAntes = 0;
};
