/*
 * Builds a screen's row of buttons. Each button is created as a child of the screen; its click
 * either runs the given action through Protegido or closes the screen.
 */
#include "BarraAcoes.h"

#include "LogExcecao.h"

#include <QPushButton>

TBarraAcoes::TBarraAcoes(QWidget* tela) : FTela(tela) {}

QPushButton* TBarraAcoes::Botao(const QString& legenda, std::function<void()> acao) {
    auto* b = new QPushButton(legenda, FTela);
    // The screen is the connection's context object, so clicks stop reaching the action once the
    // screen is destroyed.
    QObject::connect(b, &QPushButton::clicked, FTela, [acao = std::move(acao)] { Protegido(acao); });
    addWidget(b);
    return b;
}

QPushButton* TBarraAcoes::Sair(const QString& legenda) {
    auto* b = new QPushButton(legenda, FTela);
    QObject::connect(b, &QPushButton::clicked, FTela, &QWidget::close);
    addWidget(b);
    return b;
}
