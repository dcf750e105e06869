#pragma once

#include "platform/ui/MensageiroQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

// The program's own message windows instead of the tests' double, for the test's lifetime: each is
// answered once it shows, as a clerk would, a box inside another included. Its text is recorded, then a
// question is answered "Sim" or "Não" as Responder says ("Não" when unset) and any other box closed.
class TCaixasReais {
public:
    TCaixasReais() : FAnterior(DefinirMensageiro(std::make_unique<TMensageiroQt>())) {
        FVigia.setInterval(10);
        QObject::connect(&FVigia, &QTimer::timeout, [this] { Atender(); });
        FVigia.start();
    }
    ~TCaixasReais() { DefinirMensageiro(std::move(FAnterior)); }
    TCaixasReais(const TCaixasReais&) = delete;
    TCaixasReais& operator=(const TCaixasReais&) = delete;

    QStringList Textos;
    std::function<bool(const QString& texto)> Responder;

private:
    void Atender() {
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela || !janela->isVisible() || janela == FAtendida) return;
        FAtendida = janela;
        if (auto* caixa = qobject_cast<QMessageBox*>(janela)) {
            Textos << caixa->text();
            QAbstractButton* escolhido = caixa->buttons().value(0);
            const bool sim = Responder && Responder(caixa->text());
            for (QAbstractButton* b : caixa->buttons())
                if (b->text() == (sim ? QStringLiteral("Sim") : QStringLiteral("Não"))) escolhido = b;
            if (escolhido) escolhido->click();
            return;
        }
        if (auto* d = qobject_cast<QDialog*>(janela)) {
            QString texto;
            for (const QPlainTextEdit* m : d->findChildren<QPlainTextEdit*>())
                texto += m->toPlainText();
            for (const QLabel* l : d->findChildren<QLabel*>())
                texto += l->text();
            Textos << texto;
            d->reject();
        }
    }

    std::unique_ptr<TMensageiro> FAnterior;
    QTimer FVigia;
    QPointer<QWidget> FAtendida;
};
