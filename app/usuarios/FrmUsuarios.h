#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class Dataset;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDBEdit;
class TDBGrade;
class TFrmFrameBarra;
class TFrmFrameBotoes;

// The users and their menu rights: one row per side-menu command, "SIM" or "NAO". The password is typed
// into a masked field and stored as the login's salted hash; a stored password is never shown.
class TFrmUsuarios : public QWidget {
    Q_OBJECT
public:
    explicit TFrmUsuarios(QWidget* parent = nullptr);

    void FormCreate();
    void SpbAdicionarClick();
    void SpbSalvarClick();
    void SpbCancelarClick();
    // Opens the current user in the "Editar" page with their rights; false when there is none.
    bool AbrirUsuario();
    void btnBloquearTodosClick();
    void btnLiberarTodosClick();
    void btnRecriarMenusClick();
    void dsDadosStateChange();

    TFrmFrameBarra* FrmFrameBarra1;
    TFrmFrameBotoes* FrmFrameBotoes1;
    QTabWidget* PageControl;
    QWidget* tabRegistros;
    QWidget* tabEditar;
    TDBGrade* GridUsuarios;
    QGroupBox* GrupoDados;
    TDBEdit* EditID;
    TDBEdit* EditUsuario;
    QLineEdit* EditSenha;
    TDBGrade* GridPermissoes;
    QPushButton* btnBloquearTodos;
    QPushButton* btnRecriarMenus;
    QPushButton* btnLiberarTodos;
    Dataset* QryDados;
    Dataset* QueryMenu;

    QStringList FCategoria;
    bool FMudarAba = false;

private:
    int IdUsuario() const;
    void CarregarPermissoes();
    void SetarAcesso(const QString& acao);
    // Closes the rights, runs the statement and opens them again, also when it fails.
    void ComPermissoesFechadas(const std::function<void()>& acao);
    void PaginaMudou(int indice);
    // The "Editar" page, with the password field empty.
    void MostrarEdicao();
    bool FMudandoAba = false;
};
