// Every screen that keeps what a clerk types, left with the typing unsaved in each way a person leaves it:
// Esc, the screen's own "Sair", its window's close button and the main window's close.
#include "ProgramaTeste.h"

#include "app/MenuLateral.h"
#include "app/Telas.h"
#include "business/masterdata/FrmTabelaPreco.h"
#include "business/sales/FrmPedidoVenda.h"
#include "business/sales/FrmVendaExpressa.h"
#include "nfe/issuing/FrmNotaFiscal.h"
#include "testsupport/ui/BarraTituloTeste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

const QString SaidaPergunta = QStringLiteral("Há alterações não gravadas. Deseja sair sem gravar?");

// A button of the screen by its name or its caption, as the user reads it.
QAbstractButton* SaidaBotao(QWidget* tela, const QString& nome) {
    for (QAbstractButton* b : tela->findChildren<QAbstractButton*>())
        if (b->isVisible() && (b->objectName() == nome || b->text().remove(QLatin1Char('&')) == nome))
            return b;
    return nullptr;
}

void SaidaClicar(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
}

// A screen, how a record is begun on it and where the clerk types. `iniciar` is a button of the screen
// ("" for none), `preparar` what the screen needs first, and `campo` finds the field typed into when it has
// no name. `cliqueGrava`: a click on "Sair" or on the window's frame takes the focus from the fields, and
// leaving them saves what they hold there; nothing is left to ask about.
struct TSaidaDigitada {
    const char* botao;
    const char* iniciar;
    void (*preparar)(QWidget* tela);
    const char* nome;
    QLineEdit* (*campo)(QWidget* tela);
    const char* texto;
    bool cliqueGrava = false;
};

const TSaidaDigitada SaidasDigitadas[] = {
    {"sbConfig", "", nullptr, "edtCONTATO", nullptr, "JOANA"},
    {"sbUsuarioSistema", "SpbAdicionar", nullptr, "EditUsuario", nullptr, "MARIA"},
    {"sbFornecedor", "SpbAdicionar", nullptr, "EditNOME", nullptr, "DISTRIBUIDORA CENTRAL"},
    {"sbTabelaPreco", "SpbAdicionar", nullptr, "",
     [](QWidget* t) { return static_cast<TFrmTabelaPreco*>(t)->EdNome; }, "TABELA ATACADO"},
    {"sbBancos", "SpbAdicionar", nullptr, "EditNome", nullptr, "BANCO DO INTERIOR"},
    {"sbContaCorrente", "SpbAdicionar", nullptr, "edtAGENCIA", nullptr, "1234"},
    {"sbPlanoContas", "SpbAdicionar", nullptr, "edtDESCRICAO", nullptr, "DESPESAS ADMINISTRATIVAS"},
    {"sbPedidoVenda", "Adicionar", nullptr, "",
     [](QWidget* t) { return static_cast<TFrmPedidoVenda*>(t)->EdObservacao; }, "ENTREGAR PELA MANHA"},
    {"sbVendaExpressa", "Adicionar", nullptr, "",
     [](QWidget* t) { return static_cast<TFrmVendaExpressa*>(t)->EdDesconto; }, "5"},
    {"sbNFe", "Nova Nota",
     [](QWidget* t) {
         static_cast<TFrmNotaFiscal*>(t)->EscolherOperacao = [] { return QStringLiteral("N"); };
     },
     "", [](QWidget* t) { return static_cast<TFrmNotaFiscal*>(t)->EdObs1; }, "ENTREGA URGENTE"},
    {"sbReceberLancamento", "SpbAdicionar", nullptr, "edtHISTORICO", nullptr, "VENDA A PRAZO"},
    {"sbReceberBaixar", "",
     [](QWidget* t) {
         EXPECT_EQ(EscolherPrimeiraLinha(SaidaBotao(t, QStringLiteral("btnLocalizar"))), QString());
     },
     "edtHISTORICO", nullptr, "RECEBIDO NO BALCAO"},
    {"sbPagar", "SpbAdicionar", nullptr, "edtHISTORICO", nullptr, "ALUGUEL"},
    {"sbComissaoVendas", "SpbAdicionar", nullptr, "edtHISTORICO", nullptr, "COMISSAO DE MARCO"},
    {"sbLancamentoCaixa", "SpbAdicionar", nullptr, "edtHISTORICO", nullptr, "TROCO DO DIA"},
    {"sbComprasEntradaXML", "Adicionar",
     [](QWidget* t) { SaidaClicar(SaidaBotao(t, QStringLiteral("Manual"))); }, "edtNOTAFISCAL", nullptr,
     "4521", true},
};

class TelasUsaveisSaida : public TProgramaTeste, public ::testing::WithParamInterface<TSaidaDigitada> {};

TEST_P(TelasUsaveisSaida, PerguntaAntesDeSairENaoMantemOQueFoiDigitado) {
    const TSaidaDigitada& s = GetParam();
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Cadastros"));
    janela->activateWindow();
    QApplication::setActiveWindow(janela.get());
    bool sim = false;
    int perguntas = 0;
    duplo->Responder = [&](const QString& texto) {
        if (!texto.endsWith(SaidaPergunta)) return false;
        ++perguntas;
        return sim;
    };
    QWindow* janelaSistema = janela->windowHandle();
    ASSERT_NE(janelaSistema, nullptr);

    janela->PnlMenu->Botao(QString::fromLatin1(s.botao))->click();
    QApplication::processEvents();
    QMdiSubWindow* sub = janela->AreaTelas->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    QWidget* tela = sub->widget();
    const QString classe = QString::fromLatin1(tela->metaObject()->className());
    if (*s.iniciar) {
        QAbstractButton* iniciar = SaidaBotao(tela, QString::fromUtf8(s.iniciar));
        ASSERT_NE(iniciar, nullptr) << s.iniciar;
        if (s.preparar) s.preparar(tela);
        SaidaClicar(iniciar);
    } else if (s.preparar) {
        s.preparar(tela);
    }
    // Back from a search dialog, the main window is the active one again.
    janela->activateWindow();
    QApplication::setActiveWindow(janela.get());
    const QString texto = QString::fromUtf8(s.texto);
    QLineEdit* campo = s.campo ? s.campo(tela) : tela->findChild<QLineEdit*>(QString::fromLatin1(s.nome));
    ASSERT_NE(campo, nullptr) << s.nome;
    ASSERT_TRUE(campo->isVisible() && campo->isEnabled() && !campo->isReadOnly()) << s.nome;
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(campo, texto);
    ASSERT_EQ(campo->text(), texto);

    const QPoint fechar = sub->mapTo(janela.get(), BotaoFechar(sub));
    QAbstractButton* sair = SaidaBotao(tela, QStringLiteral("Sair"));
    if (!sair) sair = SaidaBotao(tela, QStringLiteral("Sair (Esc)"));
    const std::pair<const char*, std::function<void()>> saidas[] = {
        {"Esc", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Sair", [&] { SaidaClicar(sair); }},
        {"botão de fechar",
         [&] {
             QTest::mouseMove(janelaSistema, fechar);
             QTest::mouseClick(janelaSistema, Qt::LeftButton, {}, fechar);
         }},
        {"fechar a janela principal", [&] { EXPECT_FALSE(janela->close()); }},
    };
    for (const auto& [como, sairAssim] : saidas) {
        SCOPED_TRACE(como);
        // The registers offer no "Sair" while a record is typed into.
        if (QByteArray(como) == "Sair" && !(sair && sair->isEnabled())) continue;
        if (s.cliqueGrava && (QByteArray(como) == "Sair" || QByteArray(como) == "botão de fechar")) continue;
        perguntas = 0;
        sairAssim();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(perguntas, 1);
        ASSERT_EQ(TelaAberta(classe), tela);
        ASSERT_TRUE(janela->isVisible());
        EXPECT_EQ(campo->text(), texto);
    }

    sim = true;
    perguntas = 0;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(TelaAberta(classe), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Telas, TelasUsaveisSaida, ::testing::ValuesIn(SaidasDigitadas),
                         [](const ::testing::TestParamInfo<TSaidaDigitada>& p) {
                             return std::string(p.param.botao);
                         });

} // namespace
