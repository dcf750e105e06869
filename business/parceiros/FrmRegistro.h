#pragma once

#include "CadastroParceiro.h"

#include <QList>
#include <QPair>
#include <QWidget>

#include <memory>
#include <tuple>

class Dataset;
class QGridLayout;
class QTabWidget;
class TDBEdit;
class TDBRadioGroup;
class TEscolhaMunicipio;
class TFrmFrameBarra;
class TFrmFrameBotoes;
class TIDBEditDialog;

// The base of the registers shown one record at a time (the parties of CAD_CLIENTES, the products): title
// bar, button bar, pages of fields and a hidden lookup edit for the search. A descendant sets the query
// (with the key's parameter, FParametro), the search and its pages in its constructor; create screens
// through Criar.
class TFrmRegistro : public QWidget {
    Q_OBJECT
public:
    explicit TFrmRegistro(QWidget* parent = nullptr);
    ~TFrmRegistro() override;

    template <class T> static T* Criar(QWidget* dono = nullptr) {
        std::unique_ptr<T> tela(new T(dono));
        tela->FormCreate();
        return tela.release();
    }

    virtual void FormCreate();
    // Shows the record of that code (none for 0).
    void Abrir(int codigo);
    // The record is being edited or inserted.
    bool Editando() const;

    virtual void FrmFrameBotoes1SpbAdicionarClick();
    virtual void FrmFrameBotoes1SpbEditarClick();
    virtual void FrmFrameBotoes1SpbCancelarClick();
    virtual void FrmFrameBotoes1SpbSalvarClick();
    virtual void FrmFrameBotoes1SpbExcluirClick();
    virtual void FrmFrameBotoes1SpbProcurarClick();
    virtual void FrmFrameBotoes1SpbSairClick();
    virtual void NovoRegistro(Dataset& ds);
    virtual void AntesDeGravar(Dataset& ds);

    TFrmFrameBarra* FrmFrameBarra1;
    TFrmFrameBotoes* FrmFrameBotoes1;
    TIDBEditDialog* dbEditPesquisar;
    QTabWidget* PageControl;
    Dataset* db;
    TDBEdit* EditDocumento = nullptr;
    TDBEdit* EditCEP = nullptr;
    TDBEdit* EditNome = nullptr;
    TDBRadioGroup* rgTipoCadastro = nullptr;
    TEscolhaMunicipio* Municipio = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    QWidget* NovaPagina(const QString& titulo);
    QGridLayout* Grade(QWidget* pagina);
    // A field on the next line of the page, with its label.
    TDBEdit* Campo(QWidget* pagina, const QString& legenda, const QString& campo, bool maiusculas = false);
    void Linha(QWidget* pagina, const QString& legenda, QWidget* controle);
    TDBRadioGroup* Opcoes(QWidget* pagina, const QString& titulo, const QString& campo,
                          const QList<QPair<QString, QString>>& itens);
    // A code looked up in another table, its name (campoRetorno) shown beside it; `codigo` is the other
    // table's code column, which sqlConsulta takes as its parameter.
    TIDBEditDialog* Consulta(QWidget* pagina, const QString& legenda, const QString& campo,
                             const QString& sqlConsulta, const QString& sqlPesquisa,
                             const QString& campoRetorno = QStringLiteral("NOME"),
                             const QString& codigo = QStringLiteral("CODIGO"));
    // "Tipo de Cadastro": changing it while editing empties the document and sets its mask.
    void AdicionarTipoCadastro(QWidget* pagina);
    // The document edit: placeholder by kind, punctuated when left.
    TDBEdit* AdicionarDocumento(QWidget* pagina, const QString& legenda);
    // The address group: postal code, street, number, complement, district and the IBGE city.
    void AdicionarEndereco(QWidget* pagina, bool comComplemento = true);
    // The search with the columns given ({field, label, width}); the chosen party is shown.
    void ConfigurarPesquisa(const QString& sql, const QList<std::tuple<QString, QString, int>>& colunas);
    void AtualizarMascaraDocumento();
    QString Classificacao() const;
    // Runs after the postal code edit is left (the customer screen looks the address up).
    virtual void CEPSaida() {}

    QString FParametro = QStringLiteral("CODIGO");
    // Whether a party abroad (state "EX") may be saved here; the chooser then offers it.
    bool FExteriorAdmitido = true;
    // The person kind of a screen that lists one kind only ("F" or "J"): the document's mask before a
    // record is shown.
    QString FClassificacaoTela;

private:
    void EstadoMudou();
    void CampoMudou(int campo);
    QString FUltimaClassificacao;
    CadastroParceiro::TCidadeGravada FCidadeGravada;
};
