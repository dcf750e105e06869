#pragma once

#include "business/masterdata/TabelaPreco.h"

#include <QWidget>

class Dataset;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class TFrmFrameBarra;
class TFrmFrameBotoes;
class TIDBEditDialog;

// Price tables: the table header, its product prices and the processes that fill them. The processes
// themselves are TProcessoTabelaPreco; the screen saves the header first and shows their progress.
class TFrmTabelaPreco : public QWidget {
    Q_OBJECT
public:
    explicit TFrmTabelaPreco(QWidget* parent = nullptr);
    ~TFrmTabelaPreco() override;

    void BtnGerarTabelaClick();
    void BtnRecalcularClick();
    void BtnExcluirTudoClick();
    void BtnCancelarProcessoClick();
    // Previews the printed table.
    void BtnImprimirClick();
    // Procurar: picks a table in the search dialog and moves to it.
    void BtnProcurarClick();
    // F8 in the grid: picks a product and writes it into the current row (a new one when there is none).
    void ProcurarProduto();
    // Insert (or Down on the last row): a new row with the product picked in the search.
    void NovoItem();
    // F9: moves the grid to a typed reference.
    void LocalizarReferencia(const QString& referencia);

    Dataset* db_TabelaPreco;
    Dataset* QryListaProduto;
    Dataset* DB_ParametrosDescontos;

    TFrmFrameBarra* FrameBarra;
    TFrmFrameBotoes* FrameBotoes;
    QLineEdit* EdCodigo;
    QLineEdit* EdData;
    QLineEdit* EdNome;
    QRadioButton* RbAjusteNao;
    QRadioButton* RbAjusteAcrescimo;
    QRadioButton* RbAjusteDesconto;
    QLineEdit* EdPercentual;
    QRadioButton* RbGrupoTodos;
    QRadioButton* RbGrupoSelecionar;
    TIDBEditDialog* EdGrupo;
    QLineEdit* EdGrupoNome;
    QRadioButton* RbSubgrupoTodos;
    QRadioButton* RbSubgrupoSelecionar;
    TIDBEditDialog* EdSubgrupo;
    // The search dialogs of Procurar and F8, without an edit of their own on the screen.
    TIDBEditDialog* PesquisaTabela;
    TIDBEditDialog* PesquisaProduto;
    QLineEdit* EdSubgrupoNome;
    QTableView* GridItens;
    QPushButton* BtnGerarTabela;
    QPushButton* BtnRecalcular;
    QPushButton* BtnExcluirTudo;
    QPushButton* BtnCancelarProcesso;
    QProgressBar* Progresso;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* CriarCabecalho();
    QWidget* CriarProcessos();
    void CarregarCabecalho();
    void EditarCabecalho(const QString& campo, const QVariant& valor);
    // Saves a pending header edit; the processes read the stored row.
    int TabelaGravada();
    void AbrirItens();
    void AtualizarBotoes();
    void Executar(const std::function<void(int tabela)>& processo);

    TProcessoTabelaPreco FProcesso;
    bool FCarregando = false;
    bool FMostrada = false;
};
