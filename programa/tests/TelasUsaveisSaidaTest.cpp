// Every screen that keeps what a clerk types, left with the typing unsaved in each way a person leaves it:
// Esc, the screen's own "Sair", its window's close button and the main window's close.
#include "ProgramaTeste.h"

#include "app/Global.h"
#include "app/MenuLateral.h"
#include "app/Telas.h"
#include "app/cadastros/FrmFormaPagto.h"
#include "business/finance/FrmContaCorrente.h"
#include "business/finance/FrmPlanoContas.h"
#include "business/masterdata/FrmTabelaPreco.h"
#include "business/sales/FrmPedidoVenda.h"
#include "business/sales/FrmVendaExpressa.h"
#include "nfe/issuing/FrmNotaFiscal.h"
#include "platform/ui/crudsimples/FrmCrudSimples.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "testsupport/ui/BarraTituloTeste.h"
#include "testsupport/ui/FocoDasCaixas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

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

void SaidaClicarCelula(QTableView* grade, int linha, int coluna) {
    const QModelIndex i = grade->model()->index(linha, coluna);
    grade->scrollTo(i);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(i).center());
    QApplication::processEvents();
}

// Each key to the widget that has the focus then, as the keyboard gives it.
void SaidaTeclar(const QString& texto) {
    for (const QChar c : texto) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr) << "sem foco ao teclar \"" << texto.toStdString() << '"';
        QTest::keyClick(foco, c.toLatin1());
        QApplication::processEvents();
    }
}

// A plan row of the current class typed into the grid's new row: the code, Tab, the name; a click back
// on the row's code writes the name and stays on the row, which is saved only once left. Reads the row as
// shown, "code|name".
std::function<QString()> SaidaDigitarLinhaDoPlano(QWidget* tela) {
    QTableView* grade = static_cast<TFrmPlanoContas*>(tela)->cxGridPlanos;
    const int linha = grade->model()->rowCount() - 1;
    SaidaClicarCelula(grade, linha, 0);
    SaidaTeclar(QStringLiteral("9.99"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    SaidaTeclar(QStringLiteral("RECEITAS DIVERSAS"));
    SaidaClicarCelula(grade, linha, 0);
    return [grade, linha] {
        return grade->model()->index(linha, 0).data().toString() + u'|' +
               grade->model()->index(linha, 1).data().toString();
    };
}

// A term of the shown payment form typed into the terms' new row; a click on the form's minimum
// instalment writes the cell and leaves the row pending, not saved. Reads the term as shown.
std::function<QString()> SaidaDigitarPrazo(QWidget* tela) {
    auto* grade = tela->findChild<QTableView*>(QStringLiteral("dbGridPrazos"));
    const int linha = grade->model()->rowCount() - 1;
    SaidaClicarCelula(grade, linha, 0);
    SaidaTeclar(QStringLiteral("45"));
    SaidaClicar(tela->findChild<QLineEdit*>(QStringLiteral("EditParcelaMinima")));
    return [grade, linha] { return grade->model()->index(linha, 0).data().toString(); };
}

// A screen, how a record is begun on it and where the clerk types. `iniciar` is a button of the screen
// ("" for none), `preparar` what the screen needs first, and `campo` finds the field typed into when it has
// no name. `cliqueGrava`: a click on "Sair" or on the window's frame takes the focus from the fields, and
// leaving them saves what they hold there; nothing is left to ask about. `digitar`, where the clerk types
// elsewhere than in one field, types the record and gives back how to read it as shown; `caso` tells such
// a row from the screen's other one.
struct TSaidaDigitada {
    const char* botao;
    const char* iniciar;
    void (*preparar)(QWidget* tela);
    const char* nome;
    QLineEdit* (*campo)(QWidget* tela);
    const char* texto;
    bool cliqueGrava = false;
    std::function<QString()> (*digitar)(QWidget* tela) = nullptr;
    const char* caso = "";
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
    {"sbPlanoContas", "", nullptr, "", nullptr, "9.99|RECEITAS DIVERSAS", false, SaidaDigitarLinhaDoPlano,
     "LinhaDoPlano"},
    {"sbFormaPagamento", "", nullptr, "", nullptr, "45", false, SaidaDigitarPrazo, "Prazo"},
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

void PrintTo(const TSaidaDigitada& s, std::ostream* os) {
    *os << s.botao << s.caso;
}

// The main window with the side menu's commands at hand; each exit question is counted and answered `sim`.
template <class Caso> class TSaidaTeste : public TProgramaTeste, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        TProgramaTeste::SetUp();
        janela->PnlMenu->ClicarGrupo(QStringLiteral("Cadastros"));
        janela->activateWindow();
        QApplication::setActiveWindow(janela.get());
        duplo->Responder = [this](const QString& texto) {
            if (!texto.endsWith(SaidaPergunta)) return false;
            ++perguntas;
            return sim;
        };
    }
    // The menu command's screen, in its child window.
    QMdiSubWindow* Abrir(const char* botao) {
        janela->PnlMenu->Botao(QString::fromLatin1(botao))->click();
        QApplication::processEvents();
        return janela->AreaTelas->activeSubWindow();
    }

    bool sim = false;
    int perguntas = 0;
};

using TelasUsaveisSaida = TSaidaTeste<TSaidaDigitada>;

TEST_P(TelasUsaveisSaida, PerguntaAntesDeSairENaoMantemOQueFoiDigitado) {
    const TSaidaDigitada& s = GetParam();
    QWindow* janelaSistema = janela->windowHandle();
    ASSERT_NE(janelaSistema, nullptr);

    QMdiSubWindow* sub = Abrir(s.botao);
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
    std::function<QString()> mostrado;
    if (s.digitar) {
        mostrado = s.digitar(tela);
    } else {
        QLineEdit* campo = s.campo ? s.campo(tela) : tela->findChild<QLineEdit*>(QString::fromLatin1(s.nome));
        ASSERT_NE(campo, nullptr) << s.nome;
        ASSERT_TRUE(campo->isVisible() && campo->isEnabled() && !campo->isReadOnly()) << s.nome;
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, texto);
        mostrado = [campo] { return campo->text(); };
    }
    ASSERT_EQ(mostrado(), texto);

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
        EXPECT_EQ(mostrado(), texto);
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
                             return std::string(p.param.botao) + p.param.caso;
                         });

// A grid cell typed into and not left: its editor is still open with the text when the screen is closed.
struct TCelulaDigitada {
    const char* botao;
    QTableView* (*grade)(QWidget* tela);
    int linha; // -1: the new row below the others
    const char* texto;
};

const TCelulaDigitada CelulasDigitadas[] = {
    {"sbPlanoContas",
     [](QWidget* t) -> QTableView* { return static_cast<TFrmPlanoContas*>(t)->cxGridPlanos; }, -1, "9.99"},
    {"sbFormaPagamento", [](QWidget* t) { return t->findChild<QTableView*>(QStringLiteral("dbGridPrazos")); },
     -1, "45"},
    {"sbTabelaPreco", [](QWidget* t) { return static_cast<TFrmTabelaPreco*>(t)->GridItens; }, 0, "12,5"},
};

void PrintTo(const TCelulaDigitada& c, std::ostream* os) {
    *os << c.botao;
}

using TelasUsaveisSaidaCelula = TSaidaTeste<TCelulaDigitada>;

TEST_P(TelasUsaveisSaidaCelula, CelulaAindaAbertaContaComoDigitada) {
    const TCelulaDigitada& c = GetParam();
    QMdiSubWindow* sub = Abrir(c.botao);
    ASSERT_NE(sub, nullptr);
    QWidget* tela = sub->widget();
    const QString classe = QString::fromLatin1(tela->metaObject()->className());
    QTableView* grade = c.grade(tela);
    ASSERT_NE(grade, nullptr);
    const QAbstractItemModel* m = grade->model();
    ASSERT_GT(m->rowCount(), 0);
    const int linha = c.linha < 0 ? m->rowCount() - 1 : c.linha;
    int coluna = 0;
    while (coluna < m->columnCount() && !(m->flags(m->index(linha, coluna)) & Qt::ItemIsEditable))
        ++coluna;
    ASSERT_LT(coluna, m->columnCount());
    const QString antes = m->index(linha, coluna).data().toString();

    // Typing on the cell opens its editor with the first key; the cell is not left.
    SaidaClicarCelula(grade, linha, coluna);
    const QString texto = QString::fromUtf8(c.texto);
    SaidaTeclar(texto);
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->parentWidget(), grade->viewport());
    ASSERT_EQ(editor->text(), texto);

    // A click anywhere, the child window's close button too, writes the cell as Qt's grids do; the main
    // window's close does not.
    perguntas = 0;
    EXPECT_FALSE(janela->close());
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(perguntas, 1);
    ASSERT_EQ(TelaAberta(classe), tela);
    ASSERT_TRUE(janela->isVisible());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), texto);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(m->index(linha, coluna).data().toString(), antes);

    sim = true;
    perguntas = 0;
    EXPECT_TRUE(janela->close());
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(TelaAberta(classe), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Telas, TelasUsaveisSaidaCelula, ::testing::ValuesIn(CelulasDigitadas),
                         [](const ::testing::TestParamInfo<TCelulaDigitada>& p) {
                             return std::string(p.param.botao);
                         });

// A refusal made as the focus enters a grid or a group, on a record begun by `iniciar`: typed as `digitar`
// types it, a click in `area` is refused with a box ending in `recusa`.
struct TRecusaAoEntrar {
    const char* botao;
    const char* iniciar;
    void (*digitar)(QWidget* tela);
    QWidget* (*area)(QWidget* tela);
    const char* recusa;
    QWidget* (*corrigir)(QWidget* tela); // the field the clerk is taken to
};

// "Adicionar", bank 1 and no holder's name, a click in the boleto group (whose settings name the holder).
void RecusaContaSemNome(QWidget* tela) {
    auto* conta = static_cast<TFrmContaCorrente*>(tela);
    SaidaClicar(conta->dbEditBanco->Editor());
    QTest::keyClicks(conta->dbEditBanco->Editor(), QStringLiteral("1"));
}
QWidget* RecusaGrupoDoBoleto(QWidget* tela) {
    return static_cast<TFrmContaCorrente*>(tela)->gbBoleto->findChild<QLineEdit*>(
        QStringLiteral("edtCARTEIRA"));
}
QWidget* RecusaNomeDaConta(QWidget* tela) {
    return static_cast<TFrmContaCorrente*>(tela)->EditNome;
}

const TRecusaAoEntrar RecusasAoEntrar[] = {
    {"sbFormaPagamento", "SpbAdicionar",
     [](QWidget* t) {
         auto* desconto = static_cast<TFrmFormaPagto*>(t)->EditDesconto;
         SaidaClicar(desconto);
         QTest::keyClicks(desconto, QStringLiteral("5"));
     },
     [](QWidget* t) -> QWidget* { return static_cast<TFrmFormaPagto*>(t)->dbGridPrazos; },
     "Campo \"Nome:\" é obrigatório.",
     [](QWidget* t) -> QWidget* { return static_cast<TFrmFormaPagto*>(t)->EditNome; }},
    {"sbPlanoContas", "SpbAdicionar", [](QWidget*) { SaidaTeclar(QStringLiteral("77")); },
     [](QWidget* t) -> QWidget* { return static_cast<TFrmPlanoContas*>(t)->cxGridPlanos; },
     "Informe o Nome da Classe referente ao Plano de Contas",
     [](QWidget* t) -> QWidget* { return t->findChild<QLineEdit*>(QStringLiteral("edtDESCRICAO")); }},
    {"sbBoleto", "SpbAdicionar", RecusaContaSemNome, RecusaGrupoDoBoleto,
     "Campo \"Correntista da Conta (Seu nome ou nome da empresa)\" é obrigatório.", RecusaNomeDaConta},
    {"sbContaCorrente", "SpbAdicionar", RecusaContaSemNome, RecusaGrupoDoBoleto,
     "Campo \"Correntista da Conta (Seu nome ou nome da empresa)\" é obrigatório.", RecusaNomeDaConta},
    {"sbTabelaPreco", "SpbEditar",
     [](QWidget* t) {
         auto* tabela = static_cast<TFrmTabelaPreco*>(t);
         SaidaClicar(tabela->RbAjusteDesconto);
         SaidaClicar(tabela->EdPercentual);
         QTest::keyClick(tabela->EdPercentual, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(tabela->EdPercentual, QStringLiteral("150"));
     },
     [](QWidget* t) -> QWidget* { return static_cast<TFrmTabelaPreco*>(t)->GridItens; },
     "Informe um percentual de 0 a 100.",
     [](QWidget* t) -> QWidget* { return static_cast<TFrmTabelaPreco*>(t)->EdPercentual; }},
};

void PrintTo(const TRecusaAoEntrar& r, std::ostream* os) {
    *os << r.botao;
}

using TelasUsaveisRecusaAoEntrar = TSaidaTeste<TRecusaAoEntrar>;

// The box of a refusal made as the focus enters a grid or a group came back each time it was closed
// (closing it gives the focus back, which entered again), and each time the account screen spent another
// account code: the clerk could neither go on nor close the screen. The box now shows once, the focus is on
// the field to correct, nothing was tried again, and the screen closes.
TEST_P(TelasUsaveisRecusaAoEntrar, CaixaMostradaUmaVezEFocoNoCampoACorrigir) {
    const TRecusaAoEntrar& r = GetParam();
    QMdiSubWindow* sub = Abrir(r.botao);
    ASSERT_NE(sub, nullptr);
    QWidget* tela = sub->widget();
    const QString classe = QString::fromLatin1(tela->metaObject()->className());
    SaidaClicar(SaidaBotao(tela, QString::fromLatin1(r.iniciar)));
    r.digitar(tela);
    const auto codigos = [] {
        return GConexao
            ->QueryValue(QStringLiteral("SELECT GEN_ID(GEN_FIN_CONTA_CORRENTE_ID, 0) FROM RDB$DATABASE"))
            .toInt();
    };
    const int codigosAntes = codigos();
    duplo->Mensagens.clear();
    {
        TFocoDasCaixas caixas(*duplo);
        QWidget* area = r.area(tela);
        ASSERT_NE(area, nullptr);
        auto* grade = qobject_cast<QAbstractScrollArea*>(area);
        QTest::mouseClick(grade ? grade->viewport() : area, Qt::LeftButton, {}, QPoint(8, 8));
        // Each round lets a box closed give the focus back.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }
    EXPECT_LE(codigos(), codigosAntes + 1);
    ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'|').toStdString();
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QString::fromUtf8(r.recusa)))
        << duplo->Mensagens[0].texto.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), r.corrigir(tela));

    sim = true;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(TelaAberta(classe), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Telas, TelasUsaveisRecusaAoEntrar, ::testing::ValuesIn(RecusasAoEntrar),
                         [](const ::testing::TestParamInfo<TRecusaAoEntrar>& p) {
                             return std::string(p.param.botao);
                         });

} // namespace
