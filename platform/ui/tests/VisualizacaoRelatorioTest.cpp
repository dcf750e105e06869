#include "platform/ui/VisualizacaoRelatorio.h"
#include "platform/core/Excecoes.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/Relatorio.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/ui/MensageiroTeste.h"
#include "testsupport/ui/VisualizacaoTeste.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Two pages: a tall detail band prints once per record.
TDocumento DocumentoDeDuasPaginas() {
    TRelatorio rel;
    rel.Titulo = QStringLiteral("DANFE - Nota fiscal nº 000.001.234");
    rel.Dados = TFonteDados([](int n) { return n <= 2; });
    rel.AdicionarBanda(TTipoBanda::Detalhe, 200)
        .Adicionar(TElemento::Rotulo({0, 0, 150, 10}, QStringLiteral("Emissão de conteúdo"),
                                     FontesRelatorio::Fonte(QStringLiteral("Arial"), 10)));
    return rel.Preparar();
}

// A listing of `registros` lines of 10 mm (26 to an A4 page, under a page footer), counting the records
// it reads.
struct TListagemContada {
    TRelatorio Rel;
    int Lidos = 0;

    explicit TListagemContada(int registros) {
        const QFont fonte = FontesRelatorio::Fonte(QStringLiteral("Arial"), 10);
        Rel.Titulo = QStringLiteral("Listagem de títulos");
        Rel.DataImpressao = QDateTime(QDate(2030, 1, 2), QTime(10, 0));
        Rel.Dados = TFonteDados([this, registros](int n) {
            Lidos = n;
            return n <= registros;
        });
        Rel.AdicionarBanda(TTipoBanda::Detalhe, 10)
            .Adicionar(TElemento::Campo({0, 0, 150, 10},
                                        [this] { return QStringLiteral("Título número %1").arg(Lidos); }, fonte));
        Rel.AdicionarBanda(TTipoBanda::RodapePagina, 10)
            .Adicionar(TElemento::Sistema({0, 0, 150, 10}, QStringLiteral("Página {pagina} em {data}"), fonte));
    }
};

QAction* AcaoDaBarra(QWidget* janela, const QString& texto) {
    if (auto* barra = janela->findChild<QToolBar*>())
        for (QAction* a : barra->actions())
            if (a->text() == texto) return a;
    return nullptr;
}

// Runs the event loop until the window's report has ended; bounded, so that a report that never ends
// fails the test instead of hanging the suite.
void EsperarProducao(TJanelaVisualizacao& janela) {
    if (janela.Completa()) return;
    QSignalSpy encerrada(&janela, &TJanelaVisualizacao::ProducaoEncerrada);
    ASSERT_TRUE(janela.Completa() || encerrada.wait(120000)) << "a visualização não terminou";
}

TEST(VisualizacaoRelatorio, MostraAsPaginasEOferecePdf) {
    int paginas = -1;
    QString titulo;
    bool temSalvar = false;
    EXPECT_TRUE(VerVisualizacao(
        [] {
            SaidaRelatorio::Visualizar(DocumentoDeDuasPaginas(),
                                       {QStringLiteral("DANFe"), QStringLiteral("nota.pdf"), false, true});
        },
        [&](TJanelaVisualizacao& janela) {
            titulo = janela.windowTitle();
            paginas = janela.QuantidadePaginas();
            temSalvar = AcaoDaBarra(&janela, QStringLiteral("Salvar PDF")) != nullptr;
        }));
    EXPECT_EQ(titulo, QStringLiteral("DANFe"));
    EXPECT_EQ(paginas, 2);
    EXPECT_TRUE(temSalvar);
}

// The report is laid out on the window's event loop: page 1 is on screen while the rest is still to come,
// the others join as they are laid out, and the whole is what Preparar gives.
TEST(VisualizacaoRelatorio, PrimeiraPaginaAntesDoFimDoRelatorio) {
    TListagemContada listagem(300);
    TJanelaVisualizacao janela(listagem.Rel);
    bool completaNaPrimeira = true;
    int lidosNaPrimeira = 0;
    QSize folhaNaPrimeira;
    auto* folha = janela.findChild<QScrollArea*>()->widget();
    QObject::connect(&janela, &TJanelaVisualizacao::PaginaRecebida, [&](int quantidade) {
        if (quantidade != 1) return;
        completaNaPrimeira = janela.Completa();
        lidosNaPrimeira = listagem.Lidos;
        folhaNaPrimeira = folha->size();
    });
    janela.show();
    EsperarProducao(janela);
    EXPECT_FALSE(completaNaPrimeira);
    EXPECT_LE(lidosNaPrimeira, 28);
    EXPECT_GT(folhaNaPrimeira.height(), 300);
    EXPECT_EQ(janela.QuantidadePaginas(), 12);
    EXPECT_EQ(listagem.Lidos, 301);

    TListagemContada inteira(300);
    EXPECT_EQ(inteira.Rel.Preparar().QuantidadePaginas(), 12);
}

// First, previous, next, last and the page number, by their buttons and keys, stay within the pages.
TEST(VisualizacaoRelatorio, NavegaPelasPaginas) {
    TListagemContada listagem(300);
    TJanelaVisualizacao janela(listagem.Rel);
    janela.show();
    EsperarProducao(janela);
    auto* numero = janela.findChild<QSpinBox*>();
    ASSERT_NE(numero, nullptr);
    const auto clicar = [&](const char* texto) {
        QAction* a = AcaoDaBarra(&janela, QString::fromUtf8(texto));
        ASSERT_NE(a, nullptr) << texto;
        a->trigger();
    };
    struct Passo {
        std::function<void()> fazer;
        int pagina;
    };
    const Passo passos[] = {
        {[&] { clicar("Próxima"); }, 1},
        {[&] { clicar("Última"); }, 11},
        {[&] { clicar("Próxima"); }, 11},
        {[&] { clicar("Anterior"); }, 10},
        {[&] { numero->setValue(4); }, 3},
        {[&] { clicar("Primeira"); }, 0},
        {[&] { clicar("Anterior"); }, 0},
        {[&] { janela.IrPara(99); }, 11},
    };
    for (const Passo& p : passos) {
        p.fazer();
        EXPECT_EQ(janela.PaginaAtual(), p.pagina);
        EXPECT_EQ(numero->value(), p.pagina + 1);
    }
    for (const char* texto : {"Primeira", "Anterior", "Próxima", "Última", "Imprimir"})
        EXPECT_FALSE(AcaoDaBarra(&janela, QString::fromUtf8(texto))->shortcut().isEmpty()) << texto;
}

// The fits follow the window's size; a factor of the caller's own holds, and the zoom buttons step through
// the list.
TEST(VisualizacaoRelatorio, AjustesDeZoom) {
    const TDocumento documento = DocumentoDeDuasPaginas();
    TOpcoesVisualizacao opcoes;
    opcoes.Zoom = 1.2;
    TJanelaVisualizacao janela(documento, opcoes);
    janela.resize(1000, 700);
    janela.show();
    EXPECT_EQ(janela.Ajuste(), TJanelaVisualizacao::TAjuste::Fator);
    EXPECT_DOUBLE_EQ(janela.Zoom(), 1.2);
    auto* rolagem = janela.findChild<QScrollArea*>();
    auto* zoom = janela.findChild<QComboBox*>();
    EXPECT_EQ(zoom->currentText(), QStringLiteral("120%"));

    AcaoDaBarra(&janela, QStringLiteral("Ampliar"))->trigger();
    EXPECT_DOUBLE_EQ(janela.Zoom(), 1.5);
    AcaoDaBarra(&janela, QStringLiteral("Reduzir"))->trigger();
    AcaoDaBarra(&janela, QStringLiteral("Reduzir"))->trigger();
    EXPECT_DOUBLE_EQ(janela.Zoom(), 1);

    janela.DefinirAjuste(TJanelaVisualizacao::TAjuste::PaginaInteira);
    const QSize folha = rolagem->widget()->size(), vista = rolagem->viewport()->size();
    EXPECT_LE(folha.height(), vista.height());
    EXPECT_GE(folha.height(), vista.height() - 2);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("Página inteira"));

    janela.DefinirAjuste(TJanelaVisualizacao::TAjuste::LarguraDaPagina);
    for (const int largura : {1000, 1300}) {
        janela.resize(largura, 700);
        QApplication::sendPostedEvents();
        EXPECT_LE(rolagem->widget()->width(), rolagem->viewport()->width()) << largura;
        EXPECT_GE(rolagem->widget()->width(), rolagem->viewport()->width() - 30) << largura;
        EXPECT_FALSE(rolagem->horizontalScrollBar()->isVisible()) << largura;
    }
    EXPECT_EQ(zoom->currentText(), QStringLiteral("Largura da página"));
}

// Printed on a PDF printer, the pages are those SalvarPDF writes, whether the window shows prepared pages
// or a report it laid out itself (recorded as drawing); "Salvar PDF" of the latter too.
TEST(VisualizacaoRelatorio, ImprimeAsMesmasPaginasQueSalvarPdf) {
    QTemporaryDir dir;
    const QString referencia = dir.filePath(QStringLiteral("referencia.pdf"));
    TListagemContada modelo(60);
    const TDocumento documento = modelo.Rel.Preparar();
    SaidaRelatorio::SalvarPDF(documento, referencia);
    const QStringList esperadas = PaginasPdf(referencia);
    ASSERT_EQ(esperadas.size(), 3);
    const auto palavras = [](const QStringList& paginas) {
        QList<QStringList> p;
        for (const QString& pagina : paginas)
            p << pagina.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        return p;
    };
    const auto imprimir = [&](TJanelaVisualizacao& janela, const QString& nome) {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(dir.filePath(nome));
        janela.Imprimir(impressora);
        return dir.filePath(nome);
    };

    TJanelaVisualizacao doDocumento(documento);
    EXPECT_EQ(palavras(PaginasPdf(imprimir(doDocumento, QStringLiteral("documento.pdf")))), palavras(esperadas));

    // Not yet laid out when printing starts: the rest is laid out first.
    TListagemContada listagem(60);
    TJanelaVisualizacao doRelatorio(listagem.Rel);
    EXPECT_FALSE(doRelatorio.Completa());
    EXPECT_EQ(palavras(PaginasPdf(imprimir(doRelatorio, QStringLiteral("relatorio.pdf")))), palavras(esperadas));
    EXPECT_TRUE(doRelatorio.Completa());
    EXPECT_EQ(InfoPdf(dir.filePath(QStringLiteral("relatorio.pdf")), QStringLiteral("Page size")),
              InfoPdf(referencia, QStringLiteral("Page size")));
    doRelatorio.SalvarPDF(dir.filePath(QStringLiteral("salvo.pdf")));
    EXPECT_EQ(palavras(PaginasPdf(dir.filePath(QStringLiteral("salvo.pdf")))), palavras(esperadas));
    EXPECT_EQ(InfoPdf(dir.filePath(QStringLiteral("salvo.pdf")), QStringLiteral("Title")),
              QStringLiteral("Listagem de títulos"));
}

// Closed while pages are still coming (here from the signal of page 2, inside the report's own step):
// the layout stops there, nothing more is read, no error is shown, and the report can be prepared again.
TEST(VisualizacaoRelatorio, FecharNoMeioParaAProducao) {
    TMensageiroTeste::Instalado duplo;
    TListagemContada listagem(5000);
    int lidosAoFechar = -1;
    {
        TJanelaVisualizacao janela(listagem.Rel);
        QObject::connect(&janela, &TJanelaVisualizacao::PaginaRecebida, &janela, [&](int quantidade) {
            if (quantidade != 2) return;
            lidosAoFechar = listagem.Lidos;
            janela.close();
        });
        QEventLoop laco;
        QObject::connect(&janela, &QDialog::finished, &laco, &QEventLoop::quit);
        janela.show();
        laco.exec();
        EXPECT_EQ(janela.QuantidadePaginas(), 2);
        EXPECT_TRUE(janela.Completa());
        // Another turn of the event loop lays out nothing more.
        QEventLoop volta;
        QTimer::singleShot(0, &volta, &QEventLoop::quit);
        volta.exec();
    }
    EXPECT_GT(lidosAoFechar, 26);
    EXPECT_LE(listagem.Lidos, lidosAoFechar + 1);
    EXPECT_TRUE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(listagem.Rel.Preparar().QuantidadePaginas(), 193);
}

// An error of the report while it is laid out stops it: the pages before it stay, the message goes
// through the messenger.
TEST(VisualizacaoRelatorio, ErroDoRelatorioParaEAvisa) {
    TMensageiroTeste::Instalado duplo;
    TListagemContada listagem(300);
    listagem.Rel.Dados = TFonteDados([&](int n) {
        listagem.Lidos = n;
        if (n == 40) throw EVeloraErro(QStringLiteral("Conexão perdida"));
        return true;
    });
    TJanelaVisualizacao janela(listagem.Rel);
    janela.show();
    EsperarProducao(janela);
    EXPECT_EQ(janela.QuantidadePaginas(), 1);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_EQ(duplo->Mensagens[0].icone, TMensageiro::Icone::Erro);
    EXPECT_EQ(duplo->Mensagens[0].texto, QStringLiteral("Conexão perdida"));
}

// A page kept as drawing shows as the prepared page does: header, texts and lines, in the same ink,
// whatever the colours of the window around it.
TEST(VisualizacaoRelatorio, PaginaGravadaApareceComoAPreparada) {
    TListagemContada listagem(3);
    TBanda& topo = listagem.Rel.AdicionarBanda(TTipoBanda::CabecalhoPagina, 12);
    topo.Adicionar(TElemento::Rotulo({0, 0, 190, 6}, QStringLiteral("Contas a Receber"),
                                     FontesRelatorio::Fonte(QStringLiteral("Arial"), 12, true), Qt::AlignCenter));
    topo.Adicionar(TElemento::Linha({0, 11.5}, {190, 11.5}));
    const TDocumento documento = listagem.Rel.Preparar();
    TOpcoesVisualizacao opcoes;
    opcoes.Zoom = 1;
    const auto tinta = [&](TJanelaVisualizacao& janela) {
        janela.resize(1000, 700);
        janela.show();
        EsperarProducao(janela);
        const QImage imagem = janela.findChild<QScrollArea*>()->widget()->grab().toImage();
        int pontos = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                pontos += qGray(imagem.pixel(x, y)) < 128;
        return pontos;
    };
    TJanelaVisualizacao preparada(documento, opcoes);
    TJanelaVisualizacao gravada(listagem.Rel, opcoes);
    const int esperada = tinta(preparada), vista = tinta(gravada);
    EXPECT_GT(esperada, 500);
    EXPECT_NEAR(vista, esperada, esperada / 20);
}

// Qt's own windows speak Portuguese: the preview without a caption of its own, its tool bar, the file
// dialog of "Salvar PDF" and the standard buttons.
TEST(VisualizacaoRelatorio, JanelasDoQtEmPortugues) {
    const QStringList ingles = {QStringLiteral("Print Preview"), QStringLiteral("Look in:"),
                                QStringLiteral("File name:"),    QStringLiteral("Save"),
                                QStringLiteral("Cancel"),        QStringLiteral("Open"),
                                QStringLiteral("Yes"),           QStringLiteral("No"),
                                QStringLiteral("Print"),         QStringLiteral("Page setup"),
                                QStringLiteral("Next page"),     QStringLiteral("Files of type:")};
    auto textos = [](QWidget* janela) {
        QStringList t{janela->windowTitle()};
        for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
            t << b->text().remove(QLatin1Char('&'));
        for (QLabel* l : janela->findChildren<QLabel*>())
            t << l->text().remove(QLatin1Char('&'));
        for (QAction* a : janela->findChildren<QAction*>())
            t << a->text().remove(QLatin1Char('&')) << a->toolTip();
        return t;
    };
    QStringList previa, arquivo;
    TDocumento semTitulo = DocumentoDeDuasPaginas();
    semTitulo.Titulo.clear();
    EXPECT_TRUE(VerVisualizacao([&] { SaidaRelatorio::Visualizar(semTitulo, {}); },
                                [&](TJanelaVisualizacao& janela) { previa = textos(&janela); }));
    ASSERT_FALSE(previa.isEmpty());
    EXPECT_EQ(previa.first(), QStringLiteral("Visualizar Impressão"));

    QFileDialog dialogo(nullptr, QStringLiteral("Salvar PDF"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    arquivo = textos(&dialogo);
    QDialogButtonBox botoes(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Save |
                            QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    arquivo << textos(&botoes);
    for (const QString& t : previa + arquivo)
        EXPECT_FALSE(ingles.contains(t)) << t.toStdString();
    EXPECT_TRUE(arquivo.contains(QStringLiteral("Salvar"))) << arquivo.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(arquivo.contains(QStringLiteral("Cancelar")));
    EXPECT_TRUE(arquivo.contains(QStringLiteral("Sim")));
}

// With a sender, "Enviar por e-mail" hands it the pages shown; the notice, or the sender's error, goes
// through the messenger.
TEST(VisualizacaoRelatorio, EnviaPorEmailEAvisaPeloMensageiro) {
    struct Caso {
        bool falhar;
        TMensageiro::Icone icone;
        QString texto;
    };
    for (const Caso& c : {Caso{false, TMensageiro::Icone::Informacao, QStringLiteral("E-mail enviado.")},
                          Caso{true, TMensageiro::Icone::Erro, QStringLiteral("Servidor recusou")}}) {
        TMensageiroTeste::Instalado duplo;
        int paginasEnviadas = -1;
        EXPECT_TRUE(VerVisualizacao(
            [&] {
                SaidaRelatorio::Visualizar(DocumentoDeDuasPaginas(), {}, nullptr, [&](const TDocumento& d) {
                    paginasEnviadas = d.QuantidadePaginas();
                    if (c.falhar) throw EVeloraErro(QStringLiteral("Servidor recusou"));
                });
            },
            [&](TJanelaVisualizacao& janela) {
                QAction* enviar = AcaoDaBarra(&janela, QStringLiteral("Enviar por e-mail"));
                ASSERT_NE(enviar, nullptr);
                enviar->trigger();
            }));
        EXPECT_EQ(paginasEnviadas, 2);
        ASSERT_EQ(duplo->Mensagens.size(), 1);
        EXPECT_EQ(duplo->Mensagens[0].icone, c.icone);
        EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Enviar por e-mail"));
        EXPECT_EQ(duplo->Mensagens[0].texto, c.texto);
    }
}

} // namespace

