/*
 * Declares the dialog that edits a TDadosServidor: the server, port, user, password and database
 * path this seat connects with. Its edits, buttons and message label are public. Mostrar takes a
 * TDadosServidor and Digitado returns one. showEvent is overridden next to an FMostrado flag that
 * starts false.
 */
#pragma once

#include "ServidorSistema.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Conectar ao Servidor": points this seat at another database file or server.
class TFrmServidorSistema : public QDialog {
    Q_OBJECT
public:
    explicit TFrmServidorSistema(QWidget* parent = nullptr);

    QLineEdit* EditServidor;
    QLineEdit* EditPorta;
    QLineEdit* editUsurario;
    QLineEdit* EditSenha;
    QLineEdit* EditLocalDB;
    QPushButton* btnTestar;
    QPushButton* btnOk;
    QPushButton* btnCancelar;
    QPushButton* btnFecharSistema;
    QLabel* PainelMsg;

    void FormShow();
    void btnTestarClick();
    void btnOkClick();
    void RestaurarPadroes();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Mostrar(const TDadosServidor& d);
    TDadosServidor Digitado() const;
    bool FMostrado = false;
};
