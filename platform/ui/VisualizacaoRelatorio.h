#pragma once

#include "platform/report/SaidaRelatorio.h"

#include <QString>

#include <functional>

class QWidget;

// How the preview window opens.
struct TOpcoesVisualizacao {
    QString Titulo;     // window caption; the document's title when empty, else "Visualizar Impressão"
    QString ArquivoPdf; // the name the "Salvar PDF" button proposes
    bool Maximizada = false;
    bool LarguraDaPagina = false; // zoom to the page width instead of the whole page
    double Zoom = 0;              // a zoom factor of its own (1.2 is 120%); 0 keeps the fit
};

namespace SaidaRelatorio {

// The modal print preview: page navigation, zoom, printing, and saving as PDF. What goes wrong is told
// through the messenger.
void Visualizar(const TDocumento& documento, const TOpcoesVisualizacao& opcoes = {}, QWidget* pai = nullptr);
// The same, with "Enviar por e-mail" on the toolbar, which hands the pages to `enviarEmail` (its errors are
// shown).
void Visualizar(const TDocumento& documento, const TOpcoesVisualizacao& opcoes, QWidget* pai,
                const std::function<void(const TDocumento&)>& enviarEmail);

} // namespace SaidaRelatorio
