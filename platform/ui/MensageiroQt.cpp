#include "MensageiroQt.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {
TJanelaStatusNFe& JanelaStatus() {
    static TJanelaStatusNFe janela;
    return janela;
}

std::unique_ptr<TMensageiro>& Atual() {
    static std::unique_ptr<TMensageiro> m = std::make_unique<TMensageiroQt>();
    return m;
}
} // namespace

TMensageiro& Mensageiro() {
    return *Atual();
}

std::unique_ptr<TMensageiro> DefinirMensageiro(std::unique_ptr<TMensageiro> novo) {
    std::unique_ptr<TMensageiro> anterior = std::move(Atual());
    Atual() = std::move(novo);
    return anterior;
}

void RegistrarJanelaStatusNFe(TJanelaStatusNFe janela) {
    JanelaStatus() = std::move(janela);
}

void TMensageiroQt::Mostrar(Icone icone, const QString& titulo, const QString& texto) {
    QMessageBox::Icon i = QMessageBox::Information;
    switch (icone) {
    case Icone::Informacao:
        i = QMessageBox::Information;
        break;
    case Icone::Pergunta:
        i = QMessageBox::Question;
        break;
    case Icone::Aviso:
        i = QMessageBox::Warning;
        break;
    case Icone::Erro:
        i = QMessageBox::Critical;
        break;
    }
    QMessageBox caixa(i, titulo, texto, QMessageBox::NoButton, QApplication::activeWindow());
    caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    caixa.exec();
}

bool TMensageiroQt::Confirmar(const QString& titulo, const QString& texto) {
    QMessageBox caixa(QMessageBox::Question, titulo, texto, QMessageBox::NoButton,
                      QApplication::activeWindow());
    QPushButton* sim = caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    caixa.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    caixa.setDefaultButton(sim);
    caixa.exec();
    return caixa.clickedButton() == sim;
}

void TMensageiroQt::StatusNFe(const QString& titulo, const QString& status, bool mostrar) {
    if (JanelaStatus()) JanelaStatus()(titulo, status, mostrar);
    QApplication::processEvents();
}
