#pragma once

#include "boleto/geracao/GeracaoBoletos.h"

#include "business/finance/FrmFinanceiro.h"

#include <memory>

class Dataset;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TDBGrade;
class TIDBEditDialog;
class TVzBoleto;
class TVzBoletoFCFortes;

// Turns the company's receivables of a due-date period into printed boletos or a CNAB remittance file,
// under one boleto configuration (a bank account with boleto settings).
class TFrmBoletoBancario : public TFrmFinanceiro {
    Q_OBJECT
public:
    explicit TFrmBoletoBancario(QWidget* parent = nullptr);
    ~TFrmBoletoBancario() override;

    // "Pesquisar...": the receivables of the period in the grid, with their count and total.
    void FiltrarBoletos();
    void BtnImprimirClick();
    void BtnRemessaClick();
    void AbrirPastaBoletos();

    // The company's address for the beneficiary, from the data module's parameters row.
    static TEnderecoEmpresa EnderecoEmpresa();

    std::unique_ptr<TVzBoleto> VzBoleto1;
    std::unique_ptr<TVzBoletoFCFortes> VzBoletoFC;
    Dataset* db_BoletoConfigurar;
    Dataset* db_ViewBoletos;
    Dataset* db_ViewBoletosRemessas;
    QLineEdit* dtInicial;
    QLineEdit* dtFinal;
    QRadioButton* RbCNAB240;
    QRadioButton* RbCNAB400;
    QCheckBox* chkCliente;
    TIDBEditDialog* EditCliente;
    QLineEdit* EditClienteNome;
    QComboBox* ComboCedentes;
    QLineEdit* EditLocalPagamento;
    TDBGrade* GridViewBoletos;
    QPushButton* BtnPesquisar;
    QLabel* LblTotal;
    QPushButton* BtnImprimir;
    QPushButton* BtnRemessa;
    QPushButton* BtnAbrirPasta;
    QPushButton* BtnSair;
    QProgressBar* ProgressBar;

protected:
    // While boletos or a remittance are being made (the progress lets the window paint and takes window
    // events), the screen is not closed under them.
    void closeEvent(QCloseEvent* e) override;

private:
    bool FGerando = false;
    void ReabrirConfiguracoes();
    // The chosen configuration's code; warns and stops when none is chosen.
    int ConfiguracaoEscolhida();
    TFiltroBoletos Filtro() const;
    TGeracaoBoletos Geracao();
};
