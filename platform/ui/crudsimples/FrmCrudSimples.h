#pragma once

#include "platform/ui/dbcontroles/ModeloGrade.h"

#include <QWidget>

#include <functional>
#include <memory>

class Connection;
class Dataset;
class QGridLayout;
class QLabel;
class QTabWidget;
class TDBEdit;
class TDBGrade;
class TDBRadioGroup;
class TFrmFrameBarra;
class TFrmFrameBotoes;
class TIDBEditDialog;

// The base of the small registrations: one table in a grid on the first page, edited field by field on
// the second, with the title bar, the button bar and a hidden lookup edit that runs the search dialog.
// A descendant sets the table's query, the search and its own fields in its constructor and overrides
// the handlers it needs, calling the base handler first or last. Create screens through Criar, which
// runs FormCreate once the descendant is complete.
class TFrmCrudSimples : public QWidget {
    Q_OBJECT
public:
    // The table is read and written on conexao; empresa gives the company stamped on save.
    TFrmCrudSimples(QWidget* parent, Connection* conexao, std::function<int()> empresa);
    ~TFrmCrudSimples() override;

    template <class T> static T* Criar(QWidget* dono = nullptr) {
        std::unique_ptr<T> tela(new T(dono));
        tela->FormCreate();
        return tela.release();
    }

    virtual void FormCreate();
    virtual void Btn_SairClick();
    virtual void FormClose();
    virtual void FrmFrameBotoes1SpbAdicionarClick();
    virtual void FrmFrameBotoes1SpbEditarClick();
    virtual void FrmFrameBotoes1SpbSalvarClick();
    virtual void FrmFrameBotoes1SpbCancelarClick();
    virtual void FrmFrameBotoes1SpbExcluirClick();
    virtual void FrmFrameBotoes1SpbProcurarClick();
    virtual void FrmFrameBotoes1SpbSairClick();
    virtual void tabDetalheShow();
    virtual void dbTabelaNewRecord(Dataset& ds);
    void dbTabelaAfterOpen(Dataset& ds);
    void dsTabelaStateChange();
    void cxGridDadosDblClick();

    TFrmFrameBarra* FrmFrameBarra1;
    TFrmFrameBotoes* FrmFrameBotoes1;
    TIDBEditDialog* dbEditPesquisar;
    QTabWidget* PageControl;
    QWidget* tabPrincipal;
    QWidget* tabDetalhe;
    TDBGrade* cxGridDados;
    QLabel* lblCodigo;
    TDBEdit* EditCodigo;
    QLabel* lblNome;
    TDBEdit* EditNome;
    TDBRadioGroup* rgStatus;
    Dataset* dbTabela;

    bool FValidarCampoNome = true;
    bool FEditando = false;

protected:
    void closeEvent(QCloseEvent* e) override;

    // The search over a table of code and name: "SELECT * FROM <tabela>" with the two fields.
    void ConfigurarPesquisa(const QString& tabela);
    // A control on the next line of the details page, with its label (none when empty).
    QLabel* AdicionarCampo(const QString& legenda, QWidget* controle);
    // The name is required: warns and returns false when it is blank.
    bool NomeInformado();
    // The name is required and blank.
    bool NomeEmBranco() const;
    void MostrarDetalhe();
    void MostrarGrade();

    QList<TColunaGrade> FColunasGrade;
    QGridLayout* LayoutDetalhe;
};
