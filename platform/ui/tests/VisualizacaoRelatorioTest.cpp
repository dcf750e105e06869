#include "platform/ui/VisualizacaoRelatorio.h"
#include "platform/core/Excecoes.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/Relatorio.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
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
    QTimer::singleShot(0, [&] {
        QWidget* janela = QApplication::activeModalWidget();
        ASSERT_NE(janela, nullptr);
        previa = textos(janela);
        janela->close();
    });
    TDocumento semTitulo = DocumentoDeDuasPaginas();
    semTitulo.Titulo.clear();
    SaidaRelatorio::Visualizar(semTitulo, {});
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
