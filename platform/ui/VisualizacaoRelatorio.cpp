#include "VisualizacaoRelatorio.h"

#include "Mensageiro.h"

#include "platform/core/Excecoes.h"

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace SaidaRelatorio {

void Visualizar(const TDocumento& documento, const TOpcoesVisualizacao& opcoes, QWidget* pai) {
    Visualizar(documento, opcoes, pai, {});
}

void Visualizar(const TDocumento& documento, const TOpcoesVisualizacao& opcoes, QWidget* pai,
                const std::function<void(const TDocumento&)>& enviarEmail) {
    QPrinter impressora(QPrinter::HighResolution);
    QPrintPreviewDialog dialogo(&impressora, pai);
    // Never Qt's own caption: the report's name, or a Portuguese one.
    dialogo.setWindowTitle(!opcoes.Titulo.isEmpty()      ? opcoes.Titulo
                           : !documento.Titulo.isEmpty() ? documento.Titulo
                                                         : QStringLiteral("Visualizar Impressão"));
    // Open at a size that shows a page: the display's height, a page's proportion wide.
    QSize tela(1366, 768);
    if (const QScreen* s = pai ? pai->screen() : QGuiApplication::primaryScreen())
        tela = s->availableGeometry().size();
    const int altura = std::max(400, tela.height() - 80);
    dialogo.resize(std::min(tela.width() - 40, altura * 4 / 5 + 120), altura);
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested,
                     [&documento](QPrinter* p) { Imprimir(documento, *p); });
    if (auto* pagina = dialogo.findChild<QPrintPreviewWidget*>()) {
        if (opcoes.LarguraDaPagina) pagina->fitToWidth();
        if (opcoes.Zoom > 0) pagina->setZoomFactor(opcoes.Zoom);
    }
    if (auto* barra = dialogo.findChild<QToolBar*>()) {
        QAction* salvar = barra->addAction(QStringLiteral("Salvar PDF"));
        QObject::connect(salvar, &QAction::triggered, &dialogo, [&] {
            const QString arquivo =
                QFileDialog::getSaveFileName(&dialogo, QStringLiteral("Salvar PDF"), opcoes.ArquivoPdf,
                                             QStringLiteral("Documento PDF (*.pdf)"));
            if (arquivo.isEmpty()) return;
            // Errors must not unwind through Qt's event loop: shown here.
            try {
                SalvarPDF(documento, arquivo);
            } catch (const EVeloraErro& e) {
                Mensageiro().Mostrar(TMensageiro::Icone::Erro, QStringLiteral("Salvar PDF"), e.Mensagem());
            }
        });
        if (enviarEmail) {
            QAction* email = barra->addAction(QStringLiteral("Enviar por e-mail"));
            QObject::connect(email, &QAction::triggered, &dialogo, [&] {
                try {
                    enviarEmail(documento);
                    Mensageiro().Mostrar(TMensageiro::Icone::Informacao, QStringLiteral("Enviar por e-mail"),
                                         QStringLiteral("E-mail enviado."));
                } catch (const EVeloraErro& e) {
                    Mensageiro().Mostrar(TMensageiro::Icone::Erro, QStringLiteral("Enviar por e-mail"),
                                         e.Mensagem());
                }
            });
        }
    }
    if (opcoes.Maximizada) dialogo.setWindowState(dialogo.windowState() | Qt::WindowMaximized);
    dialogo.exec();
}

} // namespace SaidaRelatorio
