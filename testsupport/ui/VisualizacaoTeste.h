#pragma once

#include "platform/ui/VisualizacaoRelatorio.h"

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs `abrir`, which opens a modal print preview and returns when it closes, hands the preview to `ver`
// once all its pages are there (a report laid out while it shows is waited for through its signal) and
// closes it. False when no preview opened. An event loop that runs before the preview opens (a progress
// bar's) does not end the watch: it looks again on the next pass.
inline bool VerVisualizacao(const std::function<void()>& abrir,
                            const std::function<void(TJanelaVisualizacao&)>& ver) {
    bool viu = false;
    QTimer procura;
    procura.setInterval(0);
    QObject::connect(&procura, &QTimer::timeout, [&] {
        auto* janela = qobject_cast<TJanelaVisualizacao*>(QApplication::activeModalWidget());
        if (!janela) return;
        procura.stop();
        const auto concluir = [&viu, &ver, janela] {
            viu = true;
            ver(*janela);
            janela->close();
        };
        if (janela->Completa())
            concluir();
        else
            QObject::connect(janela, &TJanelaVisualizacao::ProducaoEncerrada, janela, concluir,
                             Qt::QueuedConnection);
    });
    procura.start();
    abrir();
    return viu;
}
