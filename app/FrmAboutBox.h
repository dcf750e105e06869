#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Sobre o Sistema": the program's version and what it runs on.
class TFrmAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAboutBox(QWidget* parent = nullptr);

    QLabel* lblVersaoSistema;
    QLabel* lblBancoDados;
    QPushButton* btnOk;

protected:
    void showEvent(QShowEvent* e) override;
};

// The version line: the program's version followed by " (Janeiro/2021)".
QString TextoVersaoSistema();
