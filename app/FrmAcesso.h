#pragma once

#include <QDialog>

#include <memory>

class Dataset;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

// The login dialog: company, user name and password. Closes with Accepted once a user logged in, with
// Rejected when the user leaves it ("X" or Esc); nothing else closes it.
class TFrmAcesso : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAcesso(QWidget* parent = nullptr);
    ~TFrmAcesso() override;

    QFrame* pnlPrincipal;
    QLineEdit* EditUsuario;
    QLineEdit* EditSenha;
    QComboBox* cbxEmpresa;
    QPushButton* btnEntrar;
    QPushButton* btnCancelar;
    QPushButton* btnFechar;
    bool FFecharTela = false;

    void Entrar();
    void FecharLogin();
    // Selects the company by id in the list; false when it is not listed.
    bool SelecionarEmpresa(int empresa);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;

private:
    void ConfirmarAcesso(int idUsuario);
};

// Shows the login dialog modally; true when a user logged in.
bool ExecutarDialogoAcesso(QWidget* dono);
