#include "platform/ui/VisualizacaoRelatorio.h"
#include "platform/core/Excecoes.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/Relatorio.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewWidget>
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

QAction* AcaoDaBarra(QWidget* janela, const QString& texto) {
    if (auto* barra = janela->findChild<QToolBar*>())
        for (QAction* a : barra->actions())
            if (a->text() == texto) return a;
    return nullptr;
}

TEST(VisualizacaoRelatorio, MostraAsPaginasEOferecePdf) {
    int paginas = -1;
    QString titulo;
    bool temSalvar = false;
    QTimer::singleShot(0, [&] {
        QWidget* janela = QApplication::activeModalWidget();
        ASSERT_NE(janela, nullptr);
        titulo = janela->windowTitle();
        if (auto* previa = janela->findChild<QPrintPreviewWidget*>()) paginas = previa->pageCount();
        temSalvar = AcaoDaBarra(janela, QStringLiteral("Salvar PDF")) != nullptr;
        janela->close();
    });
    SaidaRelatorio::Visualizar(DocumentoDeDuasPaginas(),
                               {QStringLiteral("DANFe"), QStringLiteral("nota.pdf"), false, true});
    EXPECT_EQ(titulo, QStringLiteral("DANFe"));
    EXPECT_EQ(paginas, 2);
    EXPECT_TRUE(temSalvar);
}

// A zoom of its own opens the preview at that factor, whatever the fit would have been.
TEST(VisualizacaoRelatorio, ZoomProprio) {
    double zoom = -1;
    QTimer::singleShot(0, [&] {
        QWidget* janela = QApplication::activeModalWidget();
        ASSERT_NE(janela, nullptr);
        if (auto* previa = janela->findChild<QPrintPreviewWidget*>()) zoom = previa->zoomFactor();
        janela->close();
    });
    TOpcoesVisualizacao opcoes;
    opcoes.Zoom = 1.2;
    SaidaRelatorio::Visualizar(DocumentoDeDuasPaginas(), opcoes);
    EXPECT_DOUBLE_EQ(zoom, 1.2);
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
        QTimer::singleShot(0, [&] {
            QWidget* janela = QApplication::activeModalWidget();
            ASSERT_NE(janela, nullptr);
            QAction* enviar = AcaoDaBarra(janela, QStringLiteral("Enviar por e-mail"));
            ASSERT_NE(enviar, nullptr);
            enviar->trigger();
            janela->close();
        });
        SaidaRelatorio::Visualizar(DocumentoDeDuasPaginas(), {}, nullptr, [&](const TDocumento& d) {
            paginasEnviadas = d.QuantidadePaginas();
            if (c.falhar) throw EVeloraErro(QStringLiteral("Servidor recusou"));
        });
        EXPECT_EQ(paginasEnviadas, 2);
        ASSERT_EQ(duplo->Mensagens.size(), 1);
        EXPECT_EQ(duplo->Mensagens[0].icone, c.icone);
        EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Enviar por e-mail"));
        EXPECT_EQ(duplo->Mensagens[0].texto, c.texto);
    }
}

} // namespace
