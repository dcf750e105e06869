#pragma once

#include "EntradaCompra.h"
#include "ImportaCompraXML.h"

#include "business/finance/FrmFinanceiro.h"

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TDBGrade;

// "Compra": a supplier's invoice typed in or imported from its NF-e XML, with its items, payables and
// freight payable; posted to stock or reversed. The work is TEntradaCompra's and TImportaCompraXML's.
class TFrmCompra : public TFrmFinanceiro {
    Q_OBJECT
public:
    explicit TFrmCompra(QWidget* parent = nullptr);
    ~TFrmCompra() override;

    // The purchase mirror belongs to the reports: they set this hook; "Imprimir" calls it with the screen.
    static std::function<void(TFrmCompra& tela)> ImprimirCompra;
    // Asks for the supplier's XML file; an empty path when the user gives up. Tests put their own here.
    std::function<QString()> EscolherArquivo;

    void BtnAdicionarClick();
    void BtnAlterarClick();
    void BtnCancelarClick();
    void BtnGravarClick();
    void BtnConfirmarClick();
    void BtnEstornarClick();
    void BtnExcluirClick();
    void BtnImprimirClick();
    void BtnProcurarClick();
    void RgFormaEntradaClick();
    void ImportarXML();
    // Shows the purchase of that code, as a choice of the search does.
    void MostrarCompra(int codigo);
    // F8 in a typed purchase's items: the product picked in the company's search goes into the current row
    // (a new item on the new row), which stays open for its quantity.
    void ProcurarProduto();

    TEntradaCompra* Compra;
    TImportaCompraXML Importacao;
    QRadioButton* rbXML;
    QRadioButton* rbManual;
    QGroupBox* gbCabecalho;
    QGroupBox* gbProdutos;
    TDBGrade* GridItens;
    TDBGrade* GridPagar;
    TDBGrade* GridFrete;
    QLabel* LbTotaisItens;
    QLabel* LbTotalPagar;
    QLabel* LbTotalFrete;
    QPushButton *BtnAdicionar, *BtnAlterar, *BtnCancelar, *BtnGravar, *BtnConfirmar, *BtnEstornar,
        *BtnExcluir, *BtnImprimir, *BtnProcurar, *BtnSair;
    TIDBEditDialog* dbDlgProcurar;
    TIDBEditDialog* PesquisaProduto;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TFormaEntrada FormaEscolhida() const;
    void GradesEditaveis(bool editaveis);
    void CabecalhoHabilitado(bool habilitado);
    void LegendaProdutos();
    void AtualizarTotais();
    // The cells and rows typed in the items, payables and freight, before the purchase is left or saved;
    // false when the clerk keeps what cannot be written.
    bool GravarGrades();
    void ExcluirLinha(TDBGrade* grade);
    void FocoMudou(QWidget* antes, QWidget* depois);
};
