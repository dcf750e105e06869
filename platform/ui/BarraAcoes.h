#pragma once

#include <QHBoxLayout>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

// The row of push buttons at the foot of a screen: each runs its action inside the guard; "Sair" closes
// the screen.
class TBarraAcoes : public QHBoxLayout {
public:
    explicit TBarraAcoes(QWidget* tela);
    QPushButton* Botao(const QString& legenda, std::function<void()> acao);
    QPushButton* Sair(const QString& legenda = QStringLiteral("Sair"));

private:
    QWidget* FTela;
};
