#pragma once

#include "nfe/issuing/NotaFiscal.h"
#include "platform/ui/SaidaTela.h"

#include <QWidget>

#include <functional>

class Dataset;
class QComboBox;
class QDialog;
class TEditData;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TIDBEditDialog;

// "Emitir NF-e (4.0)": an NF-e sale document typed in or imported from a sales order, its items and
// totals. The work is TNotaFiscal's; the screen holds the document on show and its typed values.
class TFrmNotaFiscal : public QWidget {
    Q_OBJECT
public:
    explicit TFrmNotaFiscal(QWidget* parent = nullptr);

    void BtnNovaNotaClick();
    void BtnAlterarClick();
    void BtnCancelarClick();
    void BtnGravarClick();
    void BtnExcluirClick();
    void BtnProcurarClick();
    // F7 / "Faturas": saves, concludes and numbers the sale, then its instalments dialog; an open sale whose
    // instalments no longer add up to it gets the dialog first, and is concluded once they do.
    void AbrirFaturamento();
    // "Enviar NF-e": the shown document sent to the tax authority.
    void BtnEnviarNFeClick();
    void IncluirItem();
    // A cell of a saved item typed into the grid while the document is in edit: the header is saved, then
    // the item with the new totals.
    bool AlterarItem(int item, const QString& campo, const QString& texto);
    void ProcurarProduto();
    // Shows the document (0: none).
    void MostrarNota(int codigo);
    const TCabecalhoNotaFiscal& Nota() const { return FNota; }

    // The operation-choice dialog's letter ("N", "P", "D", "S"); tests answer it themselves.
    std::function<QString()> EscolherOperacao;
    // The instalments dialog is modal; tests drive it here before it runs.
    std::function<void(QDialog&)> AoAbrirFaturas;

    QLabel* LblTitulo;
    QLineEdit *EdCodigo, *EdNotaFiscal;
    TEditData* EdEmissao;
    TIDBEditDialog *EditCFOP, *EditCliente, *EditVendedor, *EditPagamento, *EditTransportadora;
    QLineEdit* LbCliente;
    QComboBox* RgFrete;
    QLineEdit *EdFreteQuantidade, *EdFreteEspecie, *EdFreteMarca, *EdFreteNumero, *EdPesoBruto,
        *EdPesoLiquido, *EdVlrFrete, *EdVlrSeguro, *EdVlrDespesas, *EdObs1, *EdObs2;
    QGroupBox* GrupoCabecalho;
    QGroupBox* GrupoItens;
    QLineEdit *EdProduto, *EdQuantidade, *EdValorUnitario, *EdDesconto;
    QPushButton* BtnIncluirItem;
    QTableView* GridItens;
    QLabel *LbTotalProdutos, *LbBaseICMS, *LbTotalNF;
    QPushButton *BtnNovaNota, *BtnAlterar, *BtnCancelar, *BtnGravar, *BtnExcluir, *BtnProcurar, *BtnSair,
        *BtnFaturas, *BtnEnviarNFe;
    Dataset* QryVendaItem;
    TIDBEditDialog* dbProcurarNFe;
    TIDBEditDialog* dbProcurarProduto;
    TIDBEditDialog* PedidoProcurar;

protected:
    void showEvent(QShowEvent* e) override;
    // Refused while an operation with the authority runs.
    void closeEvent(QCloseEvent* e) override;

private:
    void LerCampos();
    void Editando(bool sim);
    void MostrarTotais();
    void ImportarPedido();
    // The instalments dialog of the sale on show; true when left with "Gravar e Sair".
    bool MostrarFaturas();
    // The header as typed saved before a command that needs it saved; refused, a stale copy is said so
    // (ConferirCopia). False when refused.
    bool GravarCabecalho();
    // After a command refused by the sale's row: a copy the row no longer matches is said to be stale and the
    // sale shown as it now is.
    void ConferirCopia();
    TCabecalhoNotaFiscal FNota;
    bool FEditando = false;
    TCamposMostrados FCampos;
};
