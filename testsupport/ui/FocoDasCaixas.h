#pragma once

#include "testsupport/ui/MensageiroTeste.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// What a real box does to the focus, given to the messenger double's boxes for the object's lifetime: shown,
// a box takes the focus from the active window; closed, it gives that window back its focus widget once the
// handler that showed it has returned (the window active again). A box that keeps coming back then comes
// back at each QApplication::processEvents(); after `limite` boxes they leave the focus alone, so that such a
// test ends.
class TFocoDasCaixas {
public:
    explicit TFocoDasCaixas(TMensageiroTeste& duplo, int limite = 10) : FDuplo(duplo), FLimite(limite) {
        FDuplo.AoMostrar = [this](const TMensageiroTeste::Mensagem&) {
            const QPointer<QWidget> janela = QApplication::activeWindow();
            if (!janela || ++FCaixas > FLimite) return;
            QApplication::setActiveWindow(nullptr);
            QTimer::singleShot(0, janela, [janela] { QApplication::setActiveWindow(janela); });
        };
    }
    ~TFocoDasCaixas() { FDuplo.AoMostrar = {}; }
    TFocoDasCaixas(const TFocoDasCaixas&) = delete;
    TFocoDasCaixas& operator=(const TFocoDasCaixas&) = delete;

private:
    TMensageiroTeste& FDuplo;
    int FLimite;
    int FCaixas = 0;
};
