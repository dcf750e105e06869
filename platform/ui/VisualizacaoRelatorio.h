#pragma once

#include "platform/report/SaidaRelatorio.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QTimer;
class QPrinter;

// How the preview window opens.
struct TOpcoesVisualizacao {
    QString Titulo;     // window caption; the document's title when empty, else "Visualizar Impressão"
    QString ArquivoPdf; // the name the "Salvar PDF" button proposes
    bool Maximizada = false;
    bool LarguraDaPagina = false; // zoom to the page width instead of the whole page
    double Zoom = 0;              // a zoom factor of its own (1.2 is 120% of the paper's size); 0 keeps the fit
};

class TPaginasVisualizacao;
class TFolhaVisualizacao;

// The print preview: one page at a time with page navigation, zoom, printing (the printer dialog) and
// saving as PDF. Given a report rather than prepared pages, it lays the report out in steps on its own
// event loop and shows page 1 as soon as it is ready, adding the rest as they come; closing it stops the
// layout. What goes wrong is told through the messenger.
class TJanelaVisualizacao : public QDialog {
    Q_OBJECT
public:
    enum class TAjuste { PaginaInteira, LarguraDaPagina, Fator };

    TJanelaVisualizacao(const TDocumento& documento, const TOpcoesVisualizacao& opcoes = {},
                        QWidget* pai = nullptr, std::function<void(const TDocumento&)> enviarEmail = {});
    TJanelaVisualizacao(TRelatorio& relatorio, const TOpcoesVisualizacao& opcoes = {}, QWidget* pai = nullptr);
    ~TJanelaVisualizacao() override;

    int QuantidadePaginas() const;
    // Whether every page is there (the report has ended, or stopped on an error).
    bool Completa() const;
    int PaginaAtual() const { return FPagina; } // 0 the first
    void IrPara(int pagina);
    TAjuste Ajuste() const { return FAjuste; }
    // The shown size against the paper's (1 is the paper's size on this screen).
    double Zoom() const { return FZoom; }
    void DefinirAjuste(TAjuste ajuste, double fator = 1);
    // Prints every page on the printer (the report's remaining pages are laid out first).
    void Imprimir(QPrinter& impressora);
    // The "Imprimir" button: the printer dialog, then the pages.
    void ImprimirComDialogo();
    void SalvarPDF(const QString& arquivo);

signals:
    // A page came from the report; `quantidade` pages are there now.
    void PaginaRecebida(int quantidade);
    // The report has ended, or stopped.
    void ProducaoEncerrada();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void done(int resultado) override;

private:
    TJanelaVisualizacao(const TOpcoesVisualizacao& opcoes, QWidget* pai);
    void Montar(const std::function<void(const TDocumento&)>& enviarEmail);
    bool Avancar();
    void PararProducao();
    bool CompletarProducao();
    TPaginasPintadas Pintadas() const;
    void Atualizar();
    void AplicarZoom();

    TOpcoesVisualizacao FOpcoes;
    TDocumento FInformacoes; // title and the other PDF information, no pages
    const TDocumento* FDocumento = nullptr;
    bool FFalhou = false;
    bool FNoPasso = false;     // inside the report's step
    bool FPararPedido = false; // closed during that step
    std::unique_ptr<TPaginasVisualizacao> FPaginas;
    std::unique_ptr<TProducaoRelatorio> FProducao;
    QTimer* FPasso = nullptr;
    int FPagina = 0;
    TAjuste FAjuste = TAjuste::PaginaInteira;
    double FZoom = 1;
    QScrollArea* FRolagem = nullptr;
    TFolhaVisualizacao* FFolha = nullptr;
    QSpinBox* FNumero = nullptr;
    QLabel* FTotal = nullptr;
    QComboBox* FZoomEscolhido = nullptr;
    QLabel* FSituacao = nullptr;
    QAction* FAcaoSituacao = nullptr;
};

namespace SaidaRelatorio {

// The modal print preview of prepared pages.
void Visualizar(const TDocumento& documento, const TOpcoesVisualizacao& opcoes = {}, QWidget* pai = nullptr);
// The same, with "Enviar por e-mail" on the toolbar, which hands the pages to `enviarEmail` (its errors are
// shown).
void Visualizar(const TDocumento& documento, const TOpcoesVisualizacao& opcoes, QWidget* pai,
                const std::function<void(const TDocumento&)>& enviarEmail);
// The modal print preview of a report laid out while it shows (see TJanelaVisualizacao).
void Visualizar(TRelatorio& relatorio, const TOpcoesVisualizacao& opcoes = {}, QWidget* pai = nullptr);

} // namespace SaidaRelatorio
