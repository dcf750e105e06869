#pragma once

#include <QDialog>

class QLineEdit;

// "Assinatura eletrônica": the current user types their password again to sign an action.
class TFrmAutenticarAcao : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAutenticarAcao(QWidget* parent = nullptr);
    QLineEdit* EditUsuario;
    QLineEdit* EditSenha;
    void Ok();
};
