/*
 * Shows a report's pages in a modal preview dialog with page navigation, zoom, printing, PDF
 * saving and, for a prepared document, sending by e-mail. The dialog reads its pages through one
 * interface. They come either from a prepared document painted directly, or from a report laid out
 * one page per turn of the event loop, each page recorded as a compressed picture in a temporary
 * file. A sheet widget paints the current page, scaled, on white with a shadow. Printing and
 * saving first lay out the pages still to come, and closing the window stops the layout, deferring
 * the stop when it is asked for inside a step.
 */
#include "VisualizacaoRelatorio.h"

#include "Mensageiro.h"

#include "platform/core/Excecoes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>
#include <memory>

// The pages a preview shows, whatever keeps them.
class TPaginasVisualizacao {
public:
    virtual ~TPaginasVisualizacao() = default;
    virtual int Quantidade() const = 0;
    virtual QSizeF Tamanho(int indice) const = 0; // mm
    // Page `indice` with its top-left corner at the painter's origin, in device units of its resolution.
    virtual void Pintar(QPainter& p, int indice) = 0;
};

namespace {

// Prepared pages, painted straight from the document.
class TPaginasDoDocumento final : public TPaginasVisualizacao {
public:
    // Only a reference is held, so the document must outlive this object and the window using it.
    explicit TPaginasDoDocumento(const TDocumento& documento) : FDocumento(documento) {}
    int Quantidade() const override { return FDocumento.QuantidadePaginas(); }
    // The index is checked only by vector::at, which throws for one out of range.
    QSizeF Tamanho(int indice) const override { return FDocumento.Paginas.at(std::size_t(indice)).Tamanho; }
    void Pintar(QPainter& p, int indice) override { FDocumento.PintarPagina(p, indice); }

private:
    const TDocumento& FDocumento;
};

// Pages of a report being laid out: each recorded as drawing (a picture), compressed, in a temporary file
// of its own, so that memory stays the same however many pages come; the last pages read are kept.
class TPaginasGravadas final : public TPaginasVisualizacao {
public:
    // QTemporaryFile replaces the XXXXXX with a unique suffix. The file is opened on the first
    // Gravar and, with QTemporaryFile's default auto-removal, deleted when this object goes.
    TPaginasGravadas() : FArquivo(QDir::tempPath() + QStringLiteral("/velora-visualizacao-XXXXXX")) {}

    // The page is moved out of the caller's object into a one-page document, so the painting code
    // of a prepared document is reused for recording.
    void Gravar(TPaginaImpressa& pagina) {
        TDocumento umaPagina;
        umaPagina.Paginas.push_back(std::move(pagina));
        auto figura = std::make_shared<QPicture>();
        {
            // The painter must end before the picture's bytes are read; the inner scope ends it.
            QPainter p(figura.get());
            umaPagina.PintarPagina(p, 0);
        }
        // fromRawData wraps the picture's bytes without copying them, and level 1 is zlib's
        // fastest compression.
        const QByteArray dados = qCompress(QByteArray::fromRawData(figura->data(), qsizetype(figura->size())), 1);
        // Each write seeks to FFim first, because reading pages back in Figura moves the file
        // position. Any failure throws and leaves the index and FFim as they were.
        if ((!FArquivo.isOpen() && !FArquivo.open()) || !FArquivo.seek(FFim) ||
            FArquivo.write(dados) != dados.size())
            throw EVeloraErro(QStringLiteral("Não foi possível guardar as páginas da visualização em %1")
                                  .arg(QDir::tempPath()));
        // An index entry holds the offset, the compressed length and the page size in millimetres.
        // FFim advances only after a full write.
        FIndice.push_back({FFim, qsizetype(dados.size()), umaPagina.Paginas.front().Tamanho});
        FFim += dados.size();
        // The page just recorded enters the cache, so showing it at once needs no read from the
        // file.
        Guardar(int(FIndice.size()) - 1, std::move(figura));
    }

    int Quantidade() const override { return int(FIndice.size()); }
    QSizeF Tamanho(int indice) const override { return FIndice.at(std::size_t(indice)).Tamanho; }

    void Pintar(QPainter& p, int indice) override {
        // A picture records only the changes from a fresh painter's state: it plays from that state, not
        // from the widget's (whose pen, over a dark background, is light).
        p.save();
        p.setPen(QPen());
        p.setBrush(Qt::NoBrush);
        p.setFont(QFont());
        // The shared pointer keeps the picture alive while it is drawn, even if the cache drops it
        // meanwhile.
        p.drawPicture(0, 0, *Figura(indice));
        p.restore();
    }

private:
    struct TRegistro {
        qint64 Posicao;
        qsizetype Bytes;
        QSizeF Tamanho;
    };

    // Looks through the at most four cached pages, then reads the page back from its offset. If
    // the seek fails, an empty picture is cached and the page paints blank.
    std::shared_ptr<QPicture> Figura(int indice) {
        for (const auto& [pagina, figura] : FLidas)
            if (pagina == indice) return figura;
        const TRegistro& r = FIndice.at(std::size_t(indice));
        auto figura = std::make_shared<QPicture>();
        if (FArquivo.seek(r.Posicao)) {
            const QByteArray dados = qUncompress(FArquivo.read(r.Bytes));
            figura->setData(dados.constData(), uint(dados.size()));
        }
        Guardar(indice, figura);
        return figura;
    }

    // Newest first; a fifth entry drops the oldest. A hit does not move a page forward, so reading
    // pages 0 to 4 in turn leaves 4, 3, 2, 1.
    void Guardar(int indice, std::shared_ptr<QPicture> figura) {
        FLidas.emplace_front(indice, std::move(figura));
        if (FLidas.size() > 4) FLidas.pop_back();
    }

    QTemporaryFile FArquivo;
    // Byte offset in the file where the next page is written.
    qint64 FFim = 0;
    std::vector<TRegistro> FIndice;
    std::deque<std::pair<int, std::shared_ptr<QPicture>>> FLidas;
};

constexpr int MargemFolhaVisualizacao = 12; // px of grey around the page

// 25.4 mm to the inch: at 96 logical DPI a millimetre is about 3.78 px.
double PixelsPorMmVisualizacao(const QWidget* w) {
    return w->logicalDpiX() / 25.4;
}

} // namespace

// The page shown, on white, at the window's zoom.
class TFolhaVisualizacao final : public QWidget {
public:
    explicit TFolhaVisualizacao(QWidget* pai) : QWidget(pai) {}

    // The widget takes the page's size in pixels at this zoom plus the grey margin on each side.
    // An A4 page 210 mm wide at 96 DPI and zoom 1 gives 794 + 24 = 818 px.
    void Mostrar(TPaginasVisualizacao* paginas, int indice, double zoom) {
        FPaginas = paginas;
        FIndice = indice;
        FZoom = zoom;
        // An index past the count, as when no page has come yet, leaves a sheet of margins only.
        const bool tem = FPaginas && FIndice < FPaginas->Quantidade();
        const QSizeF mm = tem ? FPaginas->Tamanho(FIndice) : QSizeF(0, 0);
        const double k = PixelsPorMmVisualizacao(this) * FZoom;
        resize(qRound(mm.width() * k) + 2 * MargemFolhaVisualizacao, qRound(mm.height() * k) + 2 * MargemFolhaVisualizacao);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!FPaginas || FIndice >= FPaginas->Quantidade()) return;
        QPainter p(this);
        const QRect papel = rect().adjusted(MargemFolhaVisualizacao, MargemFolhaVisualizacao, -MargemFolhaVisualizacao, -MargemFolhaVisualizacao);
        // The shadow is filled first, 3 px down and right, so the white paper covers all but its
        // right and bottom strips.
        p.fillRect(papel.translated(3, 3), QColor(0, 0, 0, 60));
        p.fillRect(papel, Qt::white);
        // The clip keeps the page out of the margin. The origin moves to the paper's corner before
        // scaling, so the margin stays 12 px at every zoom.
        p.setClipRect(papel);
        p.translate(papel.topLeft());
        p.scale(FZoom, FZoom);
        FPaginas->Pintar(p, FIndice);
    }

private:
    TPaginasVisualizacao* FPaginas = nullptr;
    int FIndice = 0;
    double FZoom = 1;
};

namespace {

// The zoom list: the two fits, then factors of the paper's size.
const double FatoresZoomVisualizacao[] = {0.5, 0.75, 1, 1.2, 1.5, 2, 3};

// 0.75 gives "75%".
QString PercentualZoom(double fator) {
    return QStringLiteral("%1%").arg(qRound(fator * 100));
}

} // namespace

// Stores only the options. Each public constructor sets FPaginas before calling Montar, because
// Montar applies the zoom and reads the page count.
TJanelaVisualizacao::TJanelaVisualizacao(const TOpcoesVisualizacao& opcoes, QWidget* pai)
    : QDialog(pai), FOpcoes(opcoes) {}

TJanelaVisualizacao::TJanelaVisualizacao(const TDocumento& documento, const TOpcoesVisualizacao& opcoes,
                                         QWidget* pai, std::function<void(const TDocumento&)> enviarEmail)
    : TJanelaVisualizacao(opcoes, pai) {
    // The document is referenced, not copied. Its title, author, creator and keywords go to
    // FInformacoes for the printed and PDF output.
    FDocumento = &documento;
    FInformacoes.Titulo = documento.Titulo;
    FInformacoes.Autor = documento.Autor;
    FInformacoes.Criador = documento.Criador;
    FInformacoes.PalavrasChave = documento.PalavrasChave;
    FPaginas = std::make_unique<TPaginasDoDocumento>(documento);
    Montar(enviarEmail);
}

TJanelaVisualizacao::TJanelaVisualizacao(TRelatorio& relatorio, const TOpcoesVisualizacao& opcoes, QWidget* pai)
    : TJanelaVisualizacao(opcoes, pai) {
    FInformacoes.Titulo = relatorio.Titulo;
    // The typed pointer is kept before ownership moves to FPaginas, because only TPaginasGravadas
    // has Gravar.
    auto gravadas = std::make_unique<TPaginasGravadas>();
    TPaginasGravadas* destino = gravadas.get();
    FPaginas = std::move(gravadas);
    // For each page laid out, the page is recorded, the count and status are refreshed and
    // PaginaRecebida is emitted. A handler of that signal may close the window, which Avancar
    // handles.
    FProducao = std::make_unique<TProducaoRelatorio>(relatorio, [this, destino](TPaginaImpressa& pagina) {
        destino->Gravar(pagina);
        Atualizar();
        emit PaginaRecebida(destino->Quantidade());
    });
    // No e-mail action here: Montar adds it only when a prepared document is set.
    Montar({});
    // Each turn of the event loop lays out one more page; the window stays usable meanwhile.
    FPasso = new QTimer(this);
    // An interval of 0 fires whenever the event loop is idle, so each step lays out one page
    // between user events. The bool that Avancar returns is ignored here.
    FPasso->setInterval(0);
    connect(FPasso, &QTimer::timeout, this, &TJanelaVisualizacao::Avancar);
    FPasso->start();
}

TJanelaVisualizacao::~TJanelaVisualizacao() {
    // Stops the layout before the members it writes to are destroyed.
    PararProducao();
}

void TJanelaVisualizacao::Montar(const std::function<void(const TDocumento&)>& enviarEmail) {
    // Never Qt's own caption: the report's name, or a Portuguese one.
    setWindowTitle(!FOpcoes.Titulo.isEmpty()      ? FOpcoes.Titulo
                   : !FInformacoes.Titulo.isEmpty() ? FInformacoes.Titulo
                                                    : QStringLiteral("Visualizar Impressão"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // SP_CustomBase marks an action with no icon. Only a non-empty key sequence gets a shortcut
    // and a tooltip showing it, such as "Imprimir (Ctrl+P)".
    const auto acao = [&](const QString& texto, QStyle::StandardPixmap icone, const QKeySequence& tecla,
                          auto funcao) {
        QAction* a = barra->addAction(icone == QStyle::SP_CustomBase ? QIcon() : style()->standardIcon(icone),
                                      texto);
        if (!tecla.isEmpty()) {
            a->setShortcut(tecla);
            a->setToolTip(QStringLiteral("%1 (%2)").arg(texto, tecla.toString(QKeySequence::NativeText)));
        }
        connect(a, &QAction::triggered, this, funcao);
        return a;
    };
    acao(QStringLiteral("Primeira"), QStyle::SP_MediaSkipBackward, QKeySequence(Qt::CTRL | Qt::Key_Home),
         [this] { IrPara(0); });
    acao(QStringLiteral("Anterior"), QStyle::SP_MediaSeekBackward, QKeySequence(Qt::Key_PageUp),
         [this] { IrPara(FPagina - 1); });
    barra->addWidget(new QLabel(QStringLiteral(" Página "), barra));
    FNumero = new QSpinBox(barra);
    FNumero->setRange(1, 1);
    FNumero->setAccessibleName(QStringLiteral("Página"));
    // valueChanged then comes on Enter or on losing focus, not at each digit: typing "12" does not
    // jump to page 1 first.
    FNumero->setKeyboardTracking(false);
    barra->addWidget(FNumero);
    // The spin box counts from 1 and IrPara from 0.
    connect(FNumero, &QSpinBox::valueChanged, this, [this](int n) { IrPara(n - 1); });
    FTotal = new QLabel(barra);
    barra->addWidget(FTotal);
    acao(QStringLiteral("Próxima"), QStyle::SP_MediaSeekForward, QKeySequence(Qt::Key_PageDown),
         [this] { IrPara(FPagina + 1); });
    acao(QStringLiteral("Última"), QStyle::SP_MediaSkipForward, QKeySequence(Qt::CTRL | Qt::Key_End),
         [this] { IrPara(QuantidadePaginas() - 1); });
    barra->addSeparator();
    FZoomEscolhido = new QComboBox(barra);
    FZoomEscolhido->setAccessibleName(QStringLiteral("Zoom"));
    FZoomEscolhido->addItem(QStringLiteral("Página inteira"));
    FZoomEscolhido->addItem(QStringLiteral("Largura da página"));
    for (double f : FatoresZoomVisualizacao)
        FZoomEscolhido->addItem(PercentualZoom(f), f);
    barra->addWidget(FZoomEscolhido);
    // activated comes only from the user, so the setCurrentIndex in DefinirAjuste does not loop
    // back here.
    connect(FZoomEscolhido, &QComboBox::activated, this, [this](int i) {
        if (i < 2)
            DefinirAjuste(i == 0 ? TAjuste::PaginaInteira : TAjuste::LarguraDaPagina);
        else
            DefinirAjuste(TAjuste::Fator, FZoomEscolhido->itemData(i).toDouble());
    });
    // Takes the nearest list factor above (or below) the current zoom by more than 0.01, else the
    // list's end. From a fitted 0.83, Ampliar gives 1 and Reduzir gives 0.75; at 3, Ampliar stays
    // at 3.
    const auto passo = [this](bool ampliar) {
        double proximo = ampliar ? FatoresZoomVisualizacao[std::size(FatoresZoomVisualizacao) - 1] : FatoresZoomVisualizacao[0];
        for (double f : FatoresZoomVisualizacao)
            if (ampliar ? f > FZoom + 0.01 && f < proximo : f < FZoom - 0.01 && f > proximo) proximo = f;
        DefinirAjuste(TAjuste::Fator, proximo);
    };
    acao(QStringLiteral("Reduzir"), QStyle::SP_CustomBase, QKeySequence(Qt::CTRL | Qt::Key_Minus),
         [passo] { passo(false); });
    acao(QStringLiteral("Ampliar"), QStyle::SP_CustomBase, QKeySequence(Qt::CTRL | Qt::Key_Plus),
         [passo] { passo(true); });
    barra->addSeparator();
    acao(QStringLiteral("Imprimir"), QStyle::SP_CustomBase, QKeySequence(Qt::CTRL | Qt::Key_P),
         &TJanelaVisualizacao::ImprimirComDialogo);
    acao(QStringLiteral("Salvar PDF"), QStyle::SP_DialogSaveButton, QKeySequence(), [this] {
        const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"), FOpcoes.ArquivoPdf,
                                                             QStringLiteral("Documento PDF (*.pdf)"));
        // A cancelled dialog gives an empty name.
        if (arquivo.isEmpty()) return;
        // Errors must not unwind through Qt's event loop: shown here.
        try {
            SalvarPDF(arquivo);
        } catch (const EVeloraErro& e) {
            Mensageiro().Mostrar(TMensageiro::Icone::Erro, QStringLiteral("Salvar PDF"), e.Mensagem());
        }
    });
    // Only for a prepared document and when the caller gave a sender.
    if (enviarEmail && FDocumento)
        acao(QStringLiteral("Enviar por e-mail"), QStyle::SP_CustomBase, QKeySequence(), [this, enviarEmail] {
            try {
                enviarEmail(*FDocumento);
                Mensageiro().Mostrar(TMensageiro::Icone::Informacao, QStringLiteral("Enviar por e-mail"),
                                     QStringLiteral("E-mail enviado."));
            } catch (const EVeloraErro& e) {
                Mensageiro().Mostrar(TMensageiro::Icone::Erro, QStringLiteral("Enviar por e-mail"), e.Mensagem());
            }
        });
    barra->addSeparator();
    FSituacao = new QLabel(QStringLiteral("Preparando as páginas..."), barra);
    // A tool bar's widget shows and hides through its action.
    FAcaoSituacao = barra->addWidget(FSituacao);
    auto* espaco = new QWidget(barra);
    // The expanding spacer pushes Fechar to the right end of the bar.
    espaco->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barra->addWidget(espaco);
    // reject ends through done, which stops the layout.
    acao(QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton, QKeySequence(), &QDialog::reject);

    FRolagem = new QScrollArea(this);
    FRolagem->setAlignment(Qt::AlignCenter);
    FRolagem->setBackgroundRole(QPalette::Dark);
    FFolha = new TFolhaVisualizacao(FRolagem);
    FRolagem->setWidget(FFolha);
    // Watching the viewport's resizes lets the two fits follow the window's size.
    FRolagem->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(FRolagem, 1);

    // Open at a size that shows a page and the whole tool bar: the display's height, wide enough for both.
    QSize tela(1366, 768);
    if (const QScreen* s = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        tela = s->availableGeometry().size();
    const int altura = std::max(400, tela.height() - 80);
    resize(std::min(tela.width() - 40, std::max(altura * 4 / 5 + 120, barra->sizeHint().width())), altura);
    if (FOpcoes.Maximizada) setWindowState(windowState() | Qt::WindowMaximized);

    // A positive zoom in the options wins over LarguraDaPagina.
    if (FOpcoes.Zoom > 0)
        DefinirAjuste(TAjuste::Fator, FOpcoes.Zoom);
    else
        DefinirAjuste(FOpcoes.LarguraDaPagina ? TAjuste::LarguraDaPagina : TAjuste::PaginaInteira);
    Atualizar();
}

int TJanelaVisualizacao::QuantidadePaginas() const {
    return FPaginas->Quantidade();
}

bool TJanelaVisualizacao::Completa() const {
    // True once the layout object is released: finished, failed or stopped. A prepared document's
    // window is complete from the start.
    return !FProducao;
}

void TJanelaVisualizacao::IrPara(int pagina) {
    // With no pages, this clamps to 0. The same page returns early, without scrolling.
    pagina = std::clamp(pagina, 0, std::max(0, QuantidadePaginas() - 1));
    if (pagina == FPagina) return;
    FPagina = pagina;
    // A new page opens at its top, and a fit is worked out again because pages may differ in size.
    FRolagem->verticalScrollBar()->setValue(0);
    AplicarZoom();
    Atualizar();
}

void TJanelaVisualizacao::DefinirAjuste(TAjuste ajuste, double fator) {
    FAjuste = ajuste;
    // The factor argument is used only for TAjuste::Fator.
    if (ajuste == TAjuste::Fator) FZoom = fator;
    AplicarZoom();
    int item = ajuste == TAjuste::PaginaInteira ? 0 : ajuste == TAjuste::LarguraDaPagina ? 1 : -1;
    if (item < 0) {
        // findData compares the factor exactly, so a requested 0.8 is not found and is added as
        // "80%".
        item = FZoomEscolhido->findData(fator);
        if (item < 0) {
            // A factor a caller asked for that is not on the list joins it.
            FZoomEscolhido->addItem(PercentualZoom(fator), fator);
            item = FZoomEscolhido->count() - 1;
        }
    }
    FZoomEscolhido->setCurrentIndex(item);
}

void TJanelaVisualizacao::AplicarZoom() {
    // With no pages the fit cannot be worked out, and the previous zoom stays.
    if (FAjuste != TAjuste::Fator && QuantidadePaginas() > 0) {
        const QSizeF papel = FPaginas->Tamanho(FPagina) * PixelsPorMmVisualizacao(FFolha);
        const QSize vista = FRolagem->viewport()->size() - QSize(2 * MargemFolhaVisualizacao, 2 * MargemFolhaVisualizacao);
        // Fitting the width leaves room for the vertical scroll bar the page will need.
        const QScrollBar* barraVertical = FRolagem->verticalScrollBar();
        // Once the scroll bar shows, the viewport already excludes it, so the room is kept only
        // while it is hidden.
        const int reserva = FAjuste == TAjuste::LarguraDaPagina && !barraVertical->isVisible()
                                ? barraVertical->sizeHint().width()
                                : 0;
        const double largura = (vista.width() - reserva) / papel.width();
        // With A4 at 96 DPI (794 x 1123 px) in a 776 x 576 view, the whole page gives min(0.98,
        // 0.51) = 0.51. The floor of 0.1 covers a viewport smaller than the margins.
        FZoom = std::max(0.1, FAjuste == TAjuste::LarguraDaPagina ? largura
                                                                  : std::min(largura, vista.height() / papel.height()));
    }
    FFolha->Mostrar(FPaginas.get(), FPagina, FZoom);
}

void TJanelaVisualizacao::Atualizar() {
    const int n = QuantidadePaginas();
    // Blocks valueChanged so that setting the number does not call IrPara. The maximum is set
    // before the value so the value is not clamped to an old maximum.
    const QSignalBlocker bloqueio(FNumero);
    FNumero->setMaximum(std::max(1, n));
    FNumero->setValue(FPagina + 1);
    FTotal->setText(QStringLiteral(" de %1 ").arg(n));
    if (FProducao)
        FSituacao->setText(QStringLiteral("Preparando as páginas..."));
    else if (n == 0 && !FFalhou)
        FSituacao->setText(QStringLiteral("O relatório não tem páginas."));
    // The status shows while pages are still coming or when there are none.
    FAcaoSituacao->setVisible(FProducao || n == 0);
    // The first page shows as soon as it comes; later ones only add to the count.
    if (n == 1 && FPagina == 0) AplicarZoom();
}

bool TJanelaVisualizacao::Avancar() {
    if (!FProducao) return false;
    bool continua = false;
    QString erro;
    // Marks the step as running, so that a PararProducao called from inside it, through the page
    // callback's signal, only sets FPararPedido.
    FNoPasso = true;
    try {
        continua = FProducao->Avancar();
    } catch (const EAbort&) {
        FFalhou = true;
    } catch (const std::exception& e) {
        FFalhou = true;
        erro = MensagemDeExcecao(e);
    }
    FNoPasso = false;
    // The window is closing, so the status is not updated and ProducaoEncerrada is not emitted.
    if (FPararPedido) {
        // The window was closed while this page was coming (from a handler of its signal).
        FPararPedido = false;
        FProducao.reset();
        return false;
    }
    // Reached on the normal end and on any failure. The error shows only after the layout has
    // stopped.
    if (!continua) {
        PararProducao();
        Atualizar();
        if (!erro.isEmpty()) Mensageiro().Mostrar(TMensageiro::Icone::Erro, windowTitle(), erro);
        emit ProducaoEncerrada();
    }
    return continua;
}

void TJanelaVisualizacao::PararProducao() {
    // A prepared document's window has no timer.
    if (FPasso) FPasso->stop();
    // Not from inside the report's own step: it ends when the step returns.
    if (FNoPasso)
        FPararPedido = true;
    else
        FProducao.reset();
}

// Runs the steps left, one after another, under a wait cursor. The result is false if any step
// failed, including one earlier in the background; a prepared document always gives true.
bool TJanelaVisualizacao::CompletarProducao() {
    if (FProducao) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (FPasso) FPasso->stop();
        while (Avancar()) {
        }
        QApplication::restoreOverrideCursor();
    }
    return !FFalhou;
}

TPaginasPintadas TJanelaVisualizacao::Pintadas() const {
    // The functions hold the raw page source, so they are valid only while the window lives.
    TPaginasVisualizacao* paginas = FPaginas.get();
    return {paginas->Quantidade(), [paginas](int i) { return paginas->Tamanho(i); },
            [paginas](QPainter& p, int i) { paginas->Pintar(p, i); }};
}

void TJanelaVisualizacao::Imprimir(QPrinter& impressora) {
    if (CompletarProducao()) SaidaRelatorio::Imprimir(Pintadas(), FInformacoes.Titulo, impressora);
}

void TJanelaVisualizacao::ImprimirComDialogo() {
    // Nothing to print if the layout failed; the print dialog is not even opened.
    if (!CompletarProducao()) return;
    QPrinter impressora(QPrinter::HighResolution);
    QPrintDialog dialogo(&impressora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialogo.exec() != QDialog::Accepted) return;
    try {
        Imprimir(impressora);
    } catch (const EVeloraErro& e) {
        Mensageiro().Mostrar(TMensageiro::Icone::Erro, QStringLiteral("Imprimir"), e.Mensagem());
    }
}

void TJanelaVisualizacao::SalvarPDF(const QString& arquivo) {
    if (CompletarProducao()) SaidaRelatorio::SalvarPDF(Pintadas(), FInformacoes, arquivo);
}

bool TJanelaVisualizacao::eventFilter(QObject* objeto, QEvent* evento) {
    // Only the viewport's resizes, and only for the two fits; a fixed factor keeps its size.
    if (evento->type() == QEvent::Resize && objeto == FRolagem->viewport() && FAjuste != TAjuste::Fator)
        AplicarZoom();
    return QDialog::eventFilter(objeto, evento);
}

void TJanelaVisualizacao::done(int resultado) {
    // Closed while the report is still being laid out: it stops where it is.
    PararProducao();
    QDialog::done(resultado);
}

namespace SaidaRelatorio {

void Visualizar(const TDocumento& documento, const TOpcoesVisualizacao& opcoes, QWidget* pai) {
    Visualizar(documento, opcoes, pai, {});
}

// exec blocks until the dialog is closed, and the window lives on this stack, so the document only
// needs to outlive the call.
void Visualizar(const TDocumento& documento, const TOpcoesVisualizacao& opcoes, QWidget* pai,
                const std::function<void(const TDocumento&)>& enviarEmail) {
    TJanelaVisualizacao janela(documento, opcoes, pai, enviarEmail);
    janela.exec();
}

void Visualizar(TRelatorio& relatorio, const TOpcoesVisualizacao& opcoes, QWidget* pai) {
    TJanelaVisualizacao janela(relatorio, opcoes, pai);
    janela.exec();
}

} // namespace SaidaRelatorio
