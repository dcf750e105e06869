// The grids a user types rows into, used as an office clerk uses them: a click on the cell, the text key
// by key, then down, Enter or Tab to the next one. Each row is kept as typed, each cell shows its whole
// value, and a refusal names the column.
#include "ProgramaTeste.h"

#include "app/Global.h"
#include "app/MenuLateral.h"
#include "app/Telas.h"
#include "app/cadastros/FrmFormaPagto.h"
#include "business/finance/FrmControleCaixa.h"
#include "business/finance/FrmPlanoContas.h"
#include "business/sales/EntradaItemVenda.h"
#include "business/sales/FrmGeraParcelas.h"
#include "business/sales/FrmVendaExpressa.h"
#include "nfe/issuing/FrmGeraParcelaNFe.h"
#include "nfe/issuing/FrmNotaFiscal.h"
#include "platform/core/Currency.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/dbcontroles/DelegadoGrade.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/ui/CaixasReais.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Qt's warnings while a test runs ("closeEditor called with an editor that does not belong to this
// view", "edit: editing failed"): each one is a cell that lost what was typed.
QStringList GradesAvisosQt;
QtMessageHandler GradesManipuladorAnterior = nullptr;

void GradesGuardarAviso(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (tipo == QtWarningMsg &&
        (texto.contains(QLatin1String("editor")) || texto.contains(QLatin1String("editing"))))
        GradesAvisosQt << texto;
    if (GradesManipuladorAnterior) GradesManipuladorAnterior(tipo, contexto, texto);
}

class TelasUsaveisGrades : public TProgramaTeste {
protected:
    void SetUp() override {
        TProgramaTeste::SetUp();
        GradesAvisosQt.clear();
        GradesManipuladorAnterior = qInstallMessageHandler(GradesGuardarAviso);
        janela->PnlMenu->ClicarGrupo(QStringLiteral("Cadastros"));
        janela->activateWindow();
        QApplication::setActiveWindow(janela.get());
    }
    void TearDown() override {
        qInstallMessageHandler(GradesManipuladorAnterior);
        TProgramaTeste::TearDown();
    }

    // The menu command's screen, as its button opens it.
    QWidget* Abrir(const char* botao) {
        janela->PnlMenu->Botao(QString::fromLatin1(botao))->click();
        QApplication::processEvents();
        QMdiSubWindow* sub = janela->AreaTelas->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    // On the button's left part, where a radio button's circle and caption are.
    static void Clicar(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(std::min(8, b->width() / 2), b->height() / 2));
        QApplication::processEvents();
    }
    static void ClicarCelula(QTableView* grade, int linha, int coluna) {
        const QModelIndex i = grade->model()->index(linha, coluna);
        grade->scrollTo(i);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(i).center());
        QApplication::processEvents();
    }
    // Each key to the widget that has the focus then, as the keyboard gives it.
    static void Teclar(const QString& texto) {
        for (const QChar c : texto) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr) << "sem foco ao teclar \"" << texto.toStdString() << '"';
            QTest::keyClick(foco, c.toLatin1());
            QApplication::processEvents();
        }
    }
    static void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = {}) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, tecla, mod);
        QApplication::processEvents();
    }
    static QStringList Coluna(const QTableView* grade, int coluna) {
        QStringList r;
        for (int l = 0; l < grade->model()->rowCount(); ++l) {
            const QString t = grade->model()->index(l, coluna).data().toString();
            if (!t.isEmpty()) r << t;
        }
        return r;
    }
    static QStringList Linhas(const QString& sql) {
        QStringList r;
        for (const auto& linha : GConexao->Query(sql).Linhas) {
            QStringList campos;
            for (const QVariant& v : linha)
                campos << (v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().ToString(4)
                                                                           : v.toString().trimmed());
            r << campos.join(u'|');
        }
        return r;
    }
    QString Falhas() const { return (duplo->Textos() + GradesAvisosQt).join(u'\n'); }

    static QPushButton* Botao(QWidget* tela, const QString& texto) {
        for (QPushButton* b : tela->findChildren<QPushButton*>())
            if (b->text() == texto && b->isVisible()) return b;
        return nullptr;
    }
    static int ColunaDe(const QAbstractItemModel* m, const QString& legenda) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == legenda) return c;
        return -1;
    }
    static void ClicarEm(QWidget* campo) {
        ASSERT_NE(campo, nullptr);
        QTest::mouseClick(campo, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void ClicarAba(QWidget* tela, const QString& aba) {
        auto* abas = tela->findChild<QTabWidget*>();
        ASSERT_NE(abas, nullptr);
        for (int i = 0; i < abas->count(); ++i)
            if (abas->tabText(i) == aba) {
                QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(i).center());
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "sem a aba " << aba.toStdString();
    }
    static void DuploClique(QTableView* grade, int linha) {
        const QModelIndex i = grade->model()->index(linha, 0);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(i).center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(i).center());
        QApplication::processEvents();
    }
    static int LinhaDe(const QTableView* grade, int coluna, const QString& texto) {
        for (int l = 0; l < grade->model()->rowCount(); ++l)
            if (grade->model()->index(l, coluna).data().toString() == texto) return l;
        return -1;
    }
    // The open cell's text: what the clerk is typing, or empty when no cell is open.
    static QString CelulaAbertaTexto(const QTableView* grade) {
        auto* editor = qobject_cast<QLineEdit*>(grade->indexWidget(grade->currentIndex()));
        return editor ? editor->text() : QString();
    }
    // Runs `acao`, closing each window it opens as it shows: their classes, in order.
    static QStringList FechandoModais(const std::function<void()>& acao) {
        QStringList modais;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&modais] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                modais << QString::fromLatin1(m->metaObject()->className());
                m->close();
            }
        });
        vigia.start(10);
        acao();
        QApplication::processEvents();
        vigia.stop();
        return modais;
    }
    // A purchase typed by hand, its header filled (invoice 555 of supplier 5). The screen refuses to save a
    // second purchase of one invoice: one an earlier case typed is deleted first, with its payables.
    QWidget* CompraManual() {
        GConexao->ExecSQL(QStringLiteral("DELETE FROM COMPRAS WHERE NOTAFISCAL='555'"));
        janela->PnlMenu->ClicarGrupo(QStringLiteral("Produtos"));
        QWidget* tela = Abrir("sbComprasEntradaXML");
        if (!tela) return nullptr;
        for (QRadioButton* r : tela->findChildren<QRadioButton*>())
            if (r->text() == QStringLiteral("Manual")) Clicar(r);
        Clicar(Botao(tela, QStringLiteral("Adicionar")));
        ClicarEm(tela->findChild<QLineEdit*>(QStringLiteral("edtNOTAFISCAL")));
        Teclar(QStringLiteral("555"));
        ClicarEm(tela->findChild<QLineEdit*>(QStringLiteral("edtSERIE")));
        Teclar(QStringLiteral("1"));
        ClicarEm(tela->findChild<TIDBEditDialog*>(QStringLiteral("dbEditFORNECEDOR"))->Editor());
        Teclar(QStringLiteral("5"));
        Tecla(Qt::Key_Tab);
        return tela;
    }
    // A sale document's customer (2), then each item typed in the entry line, its fields one Tab apart
    // (reference, quantity, price), and "Inserir". Returns the item grid.
    QTableView* DigitarItens(QWidget* tela, const QList<QStringList>& itens) {
        ClicarEm(tela->findChild<TIDBEditDialog*>(QStringLiteral("EditCliente"))->Editor());
        Teclar(QStringLiteral("2"));
        Tecla(Qt::Key_Tab);
        auto* entrada = tela->findChild<TEntradaItemVenda*>();
        if (!entrada) return nullptr;
        for (const QStringList& item : itens) {
            ClicarEm(entrada->EdProduto);
            for (qsizetype i = 0; i < item.size(); ++i) {
                if (i > 0) Tecla(Qt::Key_Tab);
                Teclar(item.at(i));
            }
            Clicar(entrada->BtnIncluirItem);
        }
        return entrada->parentWidget()->findChild<QTableView*>();
    }
    // A new sale document (the express sale, the order) with one item (CF-6X100, 1), the clerk in the
    // item's cell under `legenda`. Returns the item grid.
    QTableView* DocumentoNaCelula(const char* botao, const char* legenda) {
        janela->PnlMenu->ClicarGrupo(QStringLiteral("Venda"));
        QWidget* tela = Abrir(botao);
        if (!tela) return nullptr;
        Clicar(Botao(tela, QStringLiteral("Adicionar")));
        QTableView* grade = DigitarItens(tela, {{"CF-6X100", "1"}});
        if (grade) ClicarCelula(grade, 0, ColunaDe(grade->model(), QString::fromUtf8(legenda)));
        return grade;
    }
    // A new NF-e typed whole (CFOP 5102) with one item (CF-6X100, 1), "Alterar" clicked, the clerk in the
    // item's cell under `legenda`. Returns the item grid.
    QTableView* NotaNaCelula(const char* legenda) {
        janela->PnlMenu->ClicarGrupo(QStringLiteral("Venda"));
        auto* tela = qobject_cast<TFrmNotaFiscal*>(Abrir("sbNFe"));
        if (!tela) return nullptr;
        tela->EscolherOperacao = [] { return QStringLiteral("N"); };
        Clicar(Botao(tela, QStringLiteral("Nova Nota")));
        QApplication::setActiveWindow(janela.get());
        ClicarEm(tela->findChild<TIDBEditDialog*>(QStringLiteral("EditCFOP"))->Editor());
        Teclar(QStringLiteral("5102"));
        Tecla(Qt::Key_Tab);
        QTableView* grade = DigitarItens(tela, {{"CF-6X100", "1"}});
        if (!grade) return nullptr;
        Clicar(Botao(tela, QStringLiteral("Alterar")));
        ClicarCelula(grade, 0, ColunaDe(grade->model(), QString::fromUtf8(legenda)));
        return grade;
    }
    // A purchase typed by hand with one item (TRENA-5M, 2), the clerk in the item's cell under `legenda`.
    // Returns the item grid.
    QTableView* CompraNaCelula(const char* legenda) {
        QWidget* tela = CompraManual();
        auto* itens = tela ? tela->findChild<TDBGrade*>(QStringLiteral("GridItens")) : nullptr;
        if (!itens) return nullptr;
        ClicarCelula(itens, 0, 0);
        Teclar(QStringLiteral("TRENA-5M"));
        ClicarCelula(itens, 0, ColunaDe(itens->model(), QStringLiteral("Qtde")));
        Teclar(QStringLiteral("2"));
        Tecla(Qt::Key_Down);
        ClicarCelula(itens, 0, ColunaDe(itens->model(), QString::fromUtf8(legenda)));
        return itens;
    }
    // The side menu's command, clicked in its group.
    void Comando(const char* grupo, const char* botao) {
        janela->PnlMenu->ClicarGrupo(QString::fromUtf8(grupo));
        QApplication::processEvents();
        QToolButton* b = janela->PnlMenu->Botao(QString::fromLatin1(botao));
        ASSERT_NE(b, nullptr) << botao;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // In a grid of two items (8,10 and 9,60): a value typed into the first item's quantity, then another
    // where each key that moves on leads (↓ the next item's quantity, Enter and Tab the price beside);
    // `itens` reads the document's items as stored, "quantity|price".
    void DigitarQuantidadeEPrecoComCadaTecla(QTableView* grade, int qtde, const QString& itens) {
        const struct {
            Qt::Key tecla;
            const char *primeiro, *segundo;
            QStringList esperado;
        } casos[] = {
            {Qt::Key_Down, "2", "3", {"2.0000|8.1000", "3.0000|9.6000"}},
            {Qt::Key_Return, "4", "5,5", {"4.0000|5.5000", "3.0000|9.6000"}},
            {Qt::Key_Tab, "6", "7,25", {"6.0000|7.2500", "3.0000|9.6000"}},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(int(c.tecla));
            ClicarCelula(grade, 0, qtde);
            Teclar(QString::fromLatin1(c.primeiro));
            Tecla(c.tecla);
            Teclar(QString::fromLatin1(c.segundo));
            Tecla(c.tecla);
            EXPECT_EQ(Linhas(itens), c.esperado);
        }
    }
};

struct TTeclaLinha {
    Qt::Key tecla;
    const char* nome;
};
const TTeclaLinha TeclasDeLinha[] = {
    {Qt::Key_Down, "seta para baixo"}, {Qt::Key_Return, "Enter"}, {Qt::Key_Tab, "Tab"}};

// "0" ↓ "30" ↓ "60" in the terms of a new payment form: three terms, each as typed, whatever key moves
// on.
TEST_F(TelasUsaveisGrades, PrazosDigitadosNumaFormaNovaFicamCadaUmNaSuaLinha) {
    for (const TTeclaLinha& t : TeclasDeLinha) {
        SCOPED_TRACE(t.nome);
        QWidget* tela = Abrir("sbFormaPagamento");
        ASSERT_NE(tela, nullptr);
        Clicar(tela->findChild<QToolButton*>(QStringLiteral("SpbAdicionar")));
        auto* nome = tela->findChild<TDBEdit*>(QStringLiteral("EditNome"));
        ASSERT_NE(nome, nullptr);
        const QString forma = QStringLiteral("PRAZO ") + QString::fromLatin1(t.nome).toUpper();
        Teclar(forma);
        auto* prazos = tela->findChild<TDBGrade*>(QStringLiteral("dbGridPrazos"));
        ASSERT_NE(prazos, nullptr);
        ClicarCelula(prazos, 0, 0);
        for (const char* dias : {"0", "30", "60"}) {
            Teclar(QString::fromLatin1(dias));
            Tecla(t.tecla);
        }
        Clicar(tela->findChild<QToolButton*>(QStringLiteral("SpbSalvar")));

        EXPECT_EQ(Coluna(prazos, 0), (QStringList{"0", "30", "60"}));
        EXPECT_EQ(Linhas(QStringLiteral("SELECT D.DIAS FROM CAD_FORMAPAGTODIAS D JOIN CAD_FORMAPAGTO F ON "
                                        "F.CODIGO=D.CODIGO WHERE F.NOME='%1' ORDER BY D.DIAS")
                             .arg(forma)),
                  (QStringList{"0", "30", "60"}));
        EXPECT_TRUE(Falhas().isEmpty()) << Falhas().toStdString();
        duplo->Mensagens.clear();
        GradesAvisosQt.clear();
        janela->AreaTelas->activeSubWindow()->close();
        QApplication::processEvents();
    }
}

// A class's plan rows typed one after the other: the code, Tab to the name, then on to the next row;
// both rows are kept with their names.
TEST_F(TelasUsaveisGrades, PlanosDeContasDigitadosFicamComCodigoENome) {
    QWidget* tela = Abrir("sbPlanoContas");
    ASSERT_NE(tela, nullptr);
    Clicar(tela->findChild<QToolButton*>(QStringLiteral("SpbAdicionar")));
    Teclar(QStringLiteral("77"));
    Tecla(Qt::Key_Tab);
    Teclar(QStringLiteral("CLASSE DE TESTE"));
    QRadioButton* credito = nullptr;
    for (QRadioButton* r : tela->findChildren<QRadioButton*>())
        if (r->text() == QStringLiteral("&Crédito")) credito = r;
    ASSERT_NE(credito, nullptr);
    Clicar(credito);
    auto* planos = tela->findChildren<TDBGrade*>().last();
    ASSERT_EQ(planos->model()->columnCount(), 3);
    ClicarCelula(planos, 0, 0);
    int n = 0;
    for (const TTeclaLinha& t : TeclasDeLinha) {
        SCOPED_TRACE(t.nome);
        const QString codigo = QStringLiteral("77.%1").arg(++n);
        Teclar(codigo);
        Tecla(Qt::Key_Tab);
        Teclar(QStringLiteral("CONTA ") + QString::fromLatin1(t.nome).toUpper());
        Tecla(Qt::Key_Tab);
        Tecla(t.tecla);
        // On the next row's first cell, however the row was left.
        if (planos->currentIndex().column() != 0) ClicarCelula(planos, planos->model()->rowCount() - 1, 0);
    }
    Clicar(tela->findChild<QToolButton*>(QStringLiteral("SpbSalvar")));

    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODIGO_PLANO, NOME, TIPO FROM PLANO_CONTAS_DETALHES WHERE "
                                    "CODIGO='77' ORDER BY CODIGO_PLANO")),
              (QStringList{"77.1|CONTA SETA PARA BAIXO|CREDITO", "77.2|CONTA ENTER|CREDITO",
                           "77.3|CONTA TAB|CREDITO"}));
    EXPECT_TRUE(Falhas().isEmpty()) << Falhas().toStdString();
}

struct TTelaItens {
    const char* botao;
    const char* tabela;
    const char* quantidade;
    const char* legendaQuantidade;
};

// The item grid of the express sale and of the order: a quantity typed over, then the key; the next
// text goes where the key led (the next item's quantity, or the price beside it) and both are kept.
TEST_F(TelasUsaveisGrades, ItensAlteradosNaGradeDaVendaEDoPedidoFicamComoDigitados) {
    const TTelaItens telas[] = {{"sbVendaExpressa", "VENDAS_ITENS", "QUANTIDADE", "Qtde:"},
                                {"sbPedidoVenda", "PEDIDOS_ITENS", "QTDE", "Qtde"}};
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Venda"));
    for (const TTelaItens& t : telas) {
        SCOPED_TRACE(t.botao);
        QWidget* tela = Abrir(t.botao);
        ASSERT_NE(tela, nullptr);
        Clicar(Botao(tela, QStringLiteral("Adicionar")));
        QTableView* grade = DigitarItens(tela, {{"CF-6X100", "1"}, {"PAR-4X40", "1"}});
        ASSERT_NE(grade, nullptr);
        ASSERT_EQ(grade->model()->rowCount(), 2) << Falhas().toStdString();
        const int qtde = ColunaDe(grade->model(), QString::fromUtf8(t.legendaQuantidade));
        ASSERT_GE(qtde, 0);
        const QString itens =
            QStringLiteral(
                "SELECT %1, VLR_UNIT FROM %2 WHERE CODIGO=(SELECT MAX(CODIGO) FROM %2) ORDER BY ID")
                .arg(QLatin1String(t.quantidade), QLatin1String(t.tabela));
        DigitarQuantidadeEPrecoComCadaTecla(grade, qtde, itens);
        EXPECT_TRUE(Falhas().isEmpty()) << Falhas().toStdString();
        duplo->Mensagens.clear();
        GradesAvisosQt.clear();
        duplo->Responder = [](const QString&) { return true; };
        janela->AreaTelas->activeSubWindow()->close();
        QApplication::processEvents();
        duplo->Responder = {};
    }
}

// A value the item grid cannot read is refused naming its column; the user stays in the cell with the
// text, Esc gives it up, and the item keeps its quantity.
TEST_F(TelasUsaveisGrades, ValorRecusadoNaGradeDeItensNomeiaAColuna) {
    const TTelaItens telas[] = {{"sbVendaExpressa", "VENDAS_ITENS", "QUANTIDADE", "Qtde:"},
                                {"sbPedidoVenda", "PEDIDOS_ITENS", "QTDE", "Qtde"}};
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Venda"));
    for (const TTelaItens& t : telas) {
        SCOPED_TRACE(t.botao);
        QWidget* tela = Abrir(t.botao);
        ASSERT_NE(tela, nullptr);
        Clicar(Botao(tela, QStringLiteral("Adicionar")));
        QTableView* grade = DigitarItens(tela, {{"CF-6X100", "1"}});
        ASSERT_NE(grade, nullptr);
        ASSERT_EQ(grade->model()->rowCount(), 1) << Falhas().toStdString();
        ClicarCelula(grade, 0, ColunaDe(grade->model(), QString::fromUtf8(t.legendaQuantidade)));
        Teclar(QStringLiteral("2x"));
        Tecla(Qt::Key_Return);
        ASSERT_EQ(duplo->Mensagens.size(), 1);
        EXPECT_TRUE(
            duplo->Mensagens[0].texto.endsWith(QStringLiteral("'2x' não é um número para o campo Qtde.")))
            << duplo->Mensagens[0].texto.toStdString();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("2x"));
        Tecla(Qt::Key_Escape);
        EXPECT_EQ(Linhas(QStringLiteral("SELECT %1 FROM %2 WHERE CODIGO=(SELECT MAX(CODIGO) FROM %2)")
                             .arg(QLatin1String(t.quantidade), QLatin1String(t.tabela))),
                  QStringList{QStringLiteral("1.0000")});
        duplo->Mensagens.clear();
        duplo->Responder = [](const QString&) { return true; };
        janela->AreaTelas->activeSubWindow()->close();
        QApplication::processEvents();
        duplo->Responder = {};
    }
    EXPECT_TRUE(Falhas().isEmpty()) << Falhas().toStdString();
}

// The price table's prices typed one under the other: each key leads to the next product's price, and
// both prices are kept.
TEST_F(TelasUsaveisGrades, PrecosDaTabelaDigitadosUmSobOutro) {
    QWidget* tela = Abrir("sbTabelaPreco");
    ASSERT_NE(tela, nullptr);
    auto* grade = tela->findChild<QTableView*>(QStringLiteral("GridItens"));
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->model()->rowCount(), 2);
    const int preco = ColunaDe(grade->model(), QStringLiteral("Preço de Venda"));
    ASSERT_GE(preco, 0);
    const QString precos =
        QStringLiteral("SELECT PRC_VENDA FROM TPRECO_REFERENCIAS WHERE CODIGO=1 ORDER BY REFERENCIA");
    const struct {
        Qt::Key primeira, segunda;
        const char *acima, *abaixo;
    } casos[] = {{Qt::Key_Down, Qt::Key_Return, "7,8", "9,3"},
                 {Qt::Key_Return, Qt::Key_Return, "7,85", "9,35"},
                 {Qt::Key_Tab, Qt::Key_Tab, "7,9", "9,4"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.primeira));
        ClicarCelula(grade, 0, preco);
        Teclar(QString::fromLatin1(c.acima));
        Tecla(c.primeira);
        Teclar(QString::fromLatin1(c.abaixo));
        Tecla(c.segunda);
        EXPECT_EQ(Linhas(precos),
                  (QStringList{Currency::LerDigitado(QString::fromLatin1(c.acima)).ToString(4),
                               Currency::LerDigitado(QString::fromLatin1(c.abaixo)).ToString(4)}));
    }
    EXPECT_TRUE(Falhas().isEmpty()) << Falhas().toStdString();
}

// A purchase typed by hand: its payables typed row after row, each cell by Tab, the row left by the key;
// every payable is kept with its document, due date and value.
TEST_F(TelasUsaveisGrades, FaturasDaCompraDigitadasLinhaALinha) {
    QWidget* tela = CompraManual();
    ASSERT_NE(tela, nullptr);
    auto* pagar = tela->findChild<TDBGrade*>(QStringLiteral("GridPagar"));
    ASSERT_NE(pagar, nullptr);
    ClicarCelula(pagar, 0, 0);
    int n = 0;
    for (const TTeclaLinha& t : TeclasDeLinha) {
        SCOPED_TRACE(t.nome);
        ++n;
        Teclar(QStringLiteral("555/%1").arg(n));
        Tecla(Qt::Key_Tab);
        Teclar(QStringLiteral("1%1").arg(n) + QStringLiteral("022030"));
        Tecla(Qt::Key_Tab);
        Teclar(QStringLiteral("1.00%1,5").arg(n));
        Tecla(t.tecla);
        // On the next row's first cell, however the row was left.
        if (pagar->currentIndex().column() != 0) ClicarCelula(pagar, pagar->model()->rowCount() - 1, 0);
    }
    EXPECT_EQ(Linhas(QStringLiteral("SELECT DOCUMENTO, VENCIMENTO, VALOR FROM FIN_CTAPAGAR WHERE "
                                    "NOTAFISCAL='555' ORDER BY DOCUMENTO")),
              (QStringList{"555/1|2030-02-11|1001.5000", "555/2|2030-02-12|1002.5000",
                           "555/3|2030-02-13|1003.5000"}));
    EXPECT_TRUE(Falhas().isEmpty()) << Falhas().toStdString();
}

// The NF-e's items typed over as in the sales: the grid says why it takes no typing until "Alterar";
// then each value typed is kept, whichever key leads on.
TEST_F(TelasUsaveisGrades, ItensDaNFeSoAposAlterarEComoDigitados) {
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Venda"));
    QWidget* tela = Abrir("sbNFe");
    ASSERT_NE(tela, nullptr);
    // "Nova Nota", and F4 ("Digitar nota inteira") in the dialog it opens.
    QTimer::singleShot(0, [] {
        if (QWidget* m = QApplication::activeModalWidget()) QTest::keyClick(m, Qt::Key_F4);
    });
    Clicar(Botao(tela, QStringLiteral("Nova Nota")));
    // The main window is active again once the dialog is gone, as the window manager leaves it.
    QApplication::setActiveWindow(janela.get());
    ClicarEm(tela->findChild<TIDBEditDialog*>(QStringLiteral("EditCFOP"))->Editor());
    Teclar(QStringLiteral("5102"));
    Tecla(Qt::Key_Tab);
    QTableView* grade = DigitarItens(tela, {{"CF-6X100", "1"}, {"PAR-4X40", "1"}});
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->model()->rowCount(), 2) << Falhas().toStdString();
    const int qtde = ColunaDe(grade->model(), QStringLiteral("Qtde"));
    ASSERT_GE(qtde, 0);
    const QString itens = QStringLiteral("SELECT QUANTIDADE, VLR_UNIT FROM VENDAS_ITENS WHERE CODIGO=(SELECT "
                                         "MAX(CODIGO) FROM VENDAS) ORDER BY ID");

    ClicarCelula(grade, 0, qtde);
    Teclar(QStringLiteral("7"));
    ASSERT_EQ(duplo->Mensagens.size(), 1) << Falhas().toStdString();
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QStringLiteral("clique em \"Alterar\".")))
        << duplo->Mensagens[0].texto.toStdString();
    EXPECT_EQ(Linhas(itens), (QStringList{"1.0000|8.1000", "1.0000|9.6000"}));
    duplo->Mensagens.clear();

    Clicar(Botao(tela, QStringLiteral("Alterar")));
    DigitarQuantidadeEPrecoComCadaTecla(grade, qtde, itens);
    EXPECT_TRUE(Falhas().isEmpty()) << Falhas().toStdString();
}

// Closes every screen the main window shows, leaving what was typed ("Sim").
void GradesFecharTelas(TFrmPrincipal& janela, TMensageiroTeste& duplo) {
    duplo.Responder = [](const QString&) { return true; };
    janela.AreaTelas->closeAllSubWindows();
    QApplication::processEvents();
    duplo.Responder = {};
    duplo.Mensagens.clear();
}

// A row typed and not yet left belongs to the record it is shown under (a payment form, a class of the
// chart, a price table, a purchase, a sale document): it is written before that record gives way to another
// picked in the list, to a new one, or to its save, a cell still open with the text included.
TEST_F(TelasUsaveisGrades, LinhaDigitadaGravadaAntesDeOMestreMudar) {
    const auto formaPagto = [this](const char* codigo) {
        auto* tela = qobject_cast<TFrmFormaPagto*>(Abrir("sbFormaPagamento"));
        if (tela) DuploClique(tela->cxGridDados, LinhaDe(tela->cxGridDados, 0, QString::fromLatin1(codigo)));
        return tela;
    };
    const auto planoConta = [this](const char* classe, const char* conta) {
        auto* tela = qobject_cast<TFrmPlanoContas*>(Abrir("sbPlanoContas"));
        if (!tela) return tela;
        DuploClique(tela->cxGridClasses, LinhaDe(tela->cxGridClasses, 0, QString::fromLatin1(classe)));
        ClicarCelula(tela->cxGridPlanos, tela->cxGridPlanos->model()->rowCount() - 1, 0);
        Teclar(QString::fromLatin1(conta));
        Tecla(Qt::Key_Tab);
        Teclar(QStringLiteral("JUROS"));
        return tela;
    };
    const auto documento = [this](const char* botao, const char* legendaQtde) {
        if (!DocumentoNaCelula(botao, legendaQtde)) return static_cast<QWidget*>(nullptr);
        Teclar(QStringLiteral("4"));
        return janela->AreaTelas->activeSubWindow()->widget();
    };
    const QString quantidade =
        QStringLiteral("SELECT %1 FROM %2 WHERE CODIGO=(SELECT MAX(CODIGO) FROM %2) ORDER BY ID");
    const struct {
        const char* caso;
        std::function<void()> digitarEMudar; // types into the grid, the cell left open, then the move
        QString consulta;
        QStringList esperado;
    } casos[] = {
        {"Formas de Pagamento: prazo novo, outra forma escolhida na lista",
         [&] {
             TFrmFormaPagto* tela = formaPagto("4");
             ASSERT_NE(tela, nullptr);
             ClicarCelula(tela->dbGridPrazos, tela->dbGridPrazos->model()->rowCount() - 1, 0);
             Teclar(QStringLiteral("45"));
             ASSERT_EQ(CelulaAbertaTexto(tela->dbGridPrazos), QStringLiteral("45"));
             ClicarAba(tela, QStringLiteral("Principal"));
             ClicarCelula(tela->cxGridDados, LinhaDe(tela->cxGridDados, 0, QStringLiteral("1")), 0);
         },
         QStringLiteral("SELECT DIAS FROM CAD_FORMAPAGTODIAS WHERE CODIGO=4 ORDER BY DIAS"),
         {"28", "45"}},
        {"Formas de Pagamento: prazo de 30 mudado para 120, Adicionar",
         [&] {
             TFrmFormaPagto* tela = formaPagto("2");
             ASSERT_NE(tela, nullptr);
             ClicarCelula(tela->dbGridPrazos, 0, 0);
             Teclar(QStringLiteral("120"));
             ASSERT_EQ(CelulaAbertaTexto(tela->dbGridPrazos), QStringLiteral("120"));
             Clicar(tela->findChild<QToolButton*>(QStringLiteral("SpbAdicionar")));
         },
         QStringLiteral("SELECT DIAS FROM CAD_FORMAPAGTODIAS WHERE CODIGO=2 ORDER BY DIAS"),
         {"60", "90", "120"}},
        {"Plano de Contas: conta nova, outra classe escolhida",
         [&] {
             TFrmPlanoContas* tela = planoConta("1", "1.09");
             ASSERT_NE(tela, nullptr);
             ClicarAba(tela, QStringLiteral("Registros"));
             ClicarCelula(tela->cxGridClasses, LinhaDe(tela->cxGridClasses, 0, QStringLiteral("2")), 0);
         },
         QStringLiteral("SELECT CODIGO_PLANO, NOME FROM PLANO_CONTAS_DETALHES WHERE CODIGO='1' ORDER BY "
                        "CODIGO_PLANO"),
         {"1.01|VENDAS DE MERCADORIAS", "1.02|OUTRAS RECEITAS", "1.09|JUROS"}},
        {"Plano de Contas: conta nova, Adicionar",
         [&] {
             TFrmPlanoContas* tela = planoConta("2", "2.09");
             ASSERT_NE(tela, nullptr);
             Clicar(tela->findChild<QToolButton*>(QStringLiteral("SpbAdicionar")));
         },
         QStringLiteral(
             "SELECT CODIGO_PLANO FROM PLANO_CONTAS_DETALHES WHERE CODIGO='2' ORDER BY CODIGO_PLANO"),
         {"2.01", "2.02", "2.03", "2.09"}},
        {"Tabela de Preços: preço digitado, Adicionar",
         [&] {
             QWidget* tela = Abrir("sbTabelaPreco");
             ASSERT_NE(tela, nullptr);
             auto* grade = tela->findChild<QTableView*>(QStringLiteral("GridItens"));
             ClicarCelula(grade, 0, ColunaDe(grade->model(), QStringLiteral("Preço de Venda")));
             Teclar(QStringLiteral("8,4"));
             ASSERT_EQ(CelulaAbertaTexto(grade), QStringLiteral("8,4"));
             Clicar(tela->findChild<QToolButton*>(QStringLiteral("SpbAdicionar")));
         },
         QStringLiteral("SELECT PRC_VENDA FROM TPRECO_REFERENCIAS WHERE CODIGO=1 ORDER BY REFERENCIA"),
         {"8.4000", "9.1200"}},
        {"Compra: valor de uma fatura a pagar mudado, Adicionar",
         [&] {
             QWidget* tela = CompraManual();
             ASSERT_NE(tela, nullptr);
             auto* pagar = tela->findChild<TDBGrade*>(QStringLiteral("GridPagar"));
             ClicarCelula(pagar, 0, 0);
             Teclar(QStringLiteral("555/1"));
             Tecla(Qt::Key_Tab);
             Teclar(QStringLiteral("11022030"));
             Tecla(Qt::Key_Tab);
             Teclar(QStringLiteral("1.001,5"));
             Tecla(Qt::Key_Return);
             ClicarCelula(pagar, 0, 2);
             Teclar(QStringLiteral("2.000"));
             ASSERT_EQ(CelulaAbertaTexto(pagar), QStringLiteral("2.000"));
             Clicar(Botao(tela, QStringLiteral("Adicionar")));
         },
         QStringLiteral("SELECT DOCUMENTO, VALOR FROM FIN_CTAPAGAR WHERE NOTAFISCAL='555'"),
         {"555/1|2000.0000"}},
        {"Compra: quantidade de um item mudada, Gravar",
         [&] {
             QWidget* tela = CompraManual();
             ASSERT_NE(tela, nullptr);
             auto* itens = tela->findChild<TDBGrade*>(QStringLiteral("GridItens"));
             const int qtde = ColunaDe(itens->model(), QStringLiteral("Qtde"));
             ClicarCelula(itens, 0, 0);
             Teclar(QStringLiteral("TRENA-5M"));
             ClicarCelula(itens, 0, qtde);
             Teclar(QStringLiteral("2"));
             Tecla(Qt::Key_Down);
             ClicarCelula(itens, 0, qtde);
             Teclar(QStringLiteral("7"));
             ASSERT_EQ(CelulaAbertaTexto(itens), QStringLiteral("7"));
             Clicar(Botao(tela, QStringLiteral("Gravar")));
         },
         QStringLiteral("SELECT PRODUTO, QUANTIDADE FROM COMPRAS_ITENS WHERE NOTAFISCAL='555'"),
         {"TRENA-5M|7.0000"}},
        {"Pedido de Venda: quantidade digitada, Adicionar",
         [&] {
             QWidget* tela = documento("sbPedidoVenda", "Qtde");
             ASSERT_NE(tela, nullptr);
             Clicar(Botao(tela, QStringLiteral("Adicionar")));
         },
         quantidade.arg(QLatin1String("QTDE"), QLatin1String("PEDIDOS_ITENS")),
         {"4.0000"}},
        {"Venda Expressa: quantidade digitada, Procurar",
         [&] {
             QWidget* tela = documento("sbVendaExpressa", "Qtde:");
             ASSERT_NE(tela, nullptr);
             QTimer::singleShot(0, [] {
                 if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
             });
             Clicar(Botao(tela, QStringLiteral("Procurar")));
         },
         quantidade.arg(QLatin1String("QUANTIDADE"), QLatin1String("VENDAS_ITENS")),
         {"4.0000"}},
        {"NF-e: quantidade digitada, F7",
         [&] {
             QTableView* grade = NotaNaCelula("Qtde");
             ASSERT_NE(grade, nullptr);
             auto* tela = qobject_cast<TFrmNotaFiscal*>(janela->AreaTelas->activeSubWindow()->widget());
             ASSERT_NE(tela, nullptr);
             tela->AoAbrirFaturas = [](QDialog& d) { QTimer::singleShot(0, &d, &QDialog::reject); };
             Teclar(QStringLiteral("4"));
             ASSERT_EQ(CelulaAbertaTexto(grade), QStringLiteral("4"));
             Tecla(Qt::Key_F7);
         },
         quantidade.arg(QLatin1String("QUANTIDADE"), QLatin1String("VENDAS_ITENS")),
         {"4.0000"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The main window active again, as the window manager leaves it once a dialog is gone.
        QApplication::setActiveWindow(janela.get());
        janela->PnlMenu->ClicarGrupo(QStringLiteral("Cadastros"));
        c.digitarEMudar();
        EXPECT_EQ(Linhas(c.consulta), c.esperado) << Falhas().toStdString();
        GradesFecharTelas(*janela, *duplo);
        GradesAvisosQt.clear();
    }
}

// A row that cannot be written when its master moves, or on "Gravar" of its master (its button, or F5 from a
// field of the class: entering the grid saves the class, so Gravar and its key are off while the focus is
// in the grid), is put to the clerk in one question that says why (it asked "Deseja sair sem gravar?" though
// nothing was closing, and "Sim" dropped the row): "Voltar à linha" keeps the class shown with the row as
// typed, "Descartar" goes on without it.
TEST_F(TelasUsaveisGrades, LinhaQueNaoGravaPerguntaAntesDeOMestreMudar) {
    for (const int modo : {0, 1, 2})
        for (const bool descartar : {false, true}) {
            const bool gravar = modo > 0;
            SCOPED_TRACE(testing::Message() << (modo == 2 ? "F5"
                                                : gravar  ? "Gravar"
                                                          : "outra classe")
                                            << ", " << (descartar ? "Descartar" : "Voltar à linha"));
            QApplication::setActiveWindow(janela.get());
            auto* tela = qobject_cast<TFrmPlanoContas*>(Abrir("sbPlanoContas"));
            ASSERT_NE(tela, nullptr);
            DuploClique(tela->cxGridClasses, LinhaDe(tela->cxGridClasses, 0, QStringLiteral("1")));
            ClicarCelula(tela->cxGridPlanos, tela->cxGridPlanos->model()->rowCount() - 1, 0);
            Teclar(QStringLiteral("1.09"));
            Tecla(Qt::Key_Tab);
            duplo->Mensagens.clear();
            duplo->Respostas = {descartar};
            if (gravar) {
                // The class changed too (Alterar), then saved.
                Clicar(tela->FrmFrameBotoes1->SpbEditar);
                if (modo == 2) {
                    // The class's description clicked (Alterar left the focus on the window), then Gravar's
                    // key.
                    auto* descricao = tela->findChild<TDBEdit*>(QStringLiteral("edtDESCRICAO"));
                    ASSERT_NE(descricao, nullptr);
                    QTest::mouseClick(descricao, Qt::LeftButton);
                    Tecla(Qt::Key_F5);
                } else {
                    Clicar(tela->FrmFrameBotoes1->SpbSalvar);
                }
            } else {
                ClicarAba(tela, QStringLiteral("Registros"));
                ClicarCelula(tela->cxGridClasses, LinhaDe(tela->cxGridClasses, 0, QStringLiteral("2")), 0);
            }
            QApplication::processEvents();
            ASSERT_EQ(duplo->Mensagens.size(), 1) << Falhas().toStdString();
            EXPECT_TRUE(duplo->Mensagens[0].pergunta);
            EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QStringLiteral(
                "A linha digitada não pôde ser gravada.\n\nInforme o Nome do Plano de Contas\n\n"
                "Deseja voltar à linha para corrigi-la, ou descartá-la?")))
                << duplo->Mensagens[0].texto.toStdString();
            EXPECT_EQ(tela->db_Classes->FieldByName(QStringLiteral("CODIGO")).AsString(),
                      descartar && !gravar ? QStringLiteral("2") : QStringLiteral("1"));
            EXPECT_EQ(tela->cxGridClasses->currentIndex().row(), tela->db_Classes->RecNo() - 1);
            if (gravar) {
                EXPECT_EQ(tela->db_Classes->State() == DatasetState::Edit, !descartar);
            }
            EXPECT_EQ(tela->db_Planos->State() == DatasetState::Insert, !descartar);
            if (!descartar) {
                EXPECT_EQ(tela->db_Planos->FieldByName(QStringLiteral("CODIGO_PLANO")).AsString(),
                          QStringLiteral("1.09"));
            }
            EXPECT_EQ(Linhas(QStringLiteral(
                          "SELECT COUNT(*) FROM PLANO_CONTAS_DETALHES WHERE CODIGO_PLANO='1.09'")),
                      QStringList{QStringLiteral("0")});
            GradesFecharTelas(*janela, *duplo);
        }
}

// Cadastros › Plano de Contas, a new plan row typed as a clerk types it: code, Tab, name, Tab, nature, Down.
// With "Alterar" (its button or F3) pressed while the focus was already in the plan grid, the Tab closing the
// code cell gave the focus back to the grid, whose entry saved the class and with it the half-typed row: a
// box asked for the name, the letters typed meanwhile went to it, and the row was stored "DE AGUA". Right
// after "Adicionar" a class the grid still showed the previous class's rows, and a row typed on its empty
// line was stored shifted (code "CONTA DE AGUA", name "DEBITO"). The row is now judged only once left,
// stored whole in its columns, with no box; a new class shows its own empty grid.
TEST_F(TelasUsaveisGrades, LinhaDoPlanoDigitadaSoEJulgadaAoSairDelaEFicaInteira) {
    const struct {
        const char* caso;
        const char* classe;  // an existing class picked in the list, or (nullptr) a new one added
        const char* alterar; // "Alterar"'s button or key
        const char* codigo;
        bool saiEVolta = false; // the class's description clicked after the code, then the name's cell
    } casos[] = {
        {"Alterar pelo botão", "2", "botão", "2.05"},
        {"Alterar pela tecla F3", "2", "F3", "2.06"},
        {"Alterar, a descrição da classe clicada no meio da linha", "2", "F3", "2.07", true},
        {"Adicionar", nullptr, nullptr, "3.05"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QApplication::setActiveWindow(janela.get());
        auto* tela = qobject_cast<TFrmPlanoContas*>(Abrir("sbPlanoContas"));
        ASSERT_NE(tela, nullptr);
        TDBGrade* grade = tela->cxGridPlanos;
        QString classe;
        if (c.classe) {
            classe = QString::fromLatin1(c.classe);
            DuploClique(tela->cxGridClasses, LinhaDe(tela->cxGridClasses, 0, classe));
            // The clerk in the plan grid, on its empty line, then "Alterar".
            ClicarCelula(grade, grade->model()->rowCount() - 1, 0);
            ASSERT_EQ(QApplication::focusWidget(), grade);
            if (QLatin1String(c.alterar) == QLatin1String("F3"))
                Tecla(Qt::Key_F3);
            else
                Clicar(tela->FrmFrameBotoes1->SpbEditar);
            ASSERT_EQ(tela->db_Classes->State(), DatasetState::Edit);
            ASSERT_EQ(QApplication::focusWidget(), grade);
        } else {
            classe = QStringLiteral("3");
            Clicar(tela->FrmFrameBotoes1->SpbAdicionar);
            Teclar(classe);
            ClicarEm(tela->findChild<TDBEdit*>(QStringLiteral("edtDESCRICAO")));
            Teclar(QStringLiteral("DESPESAS COM SERVICOS"));
            for (QRadioButton* r : tela->findChildren<QRadioButton*>())
                if (r->text() == QStringLiteral("&Débito")) Clicar(r);
            // Its own grid: only the line for a new row.
            EXPECT_EQ(grade->model()->rowCount(), 1) << Coluna(grade, 0).join(u' ').toStdString();
            ClicarCelula(grade, grade->model()->rowCount() - 1, 0);
        }
        const QString linhasDaClasse =
            QStringLiteral("SELECT CODIGO_PLANO, NOME, TIPO FROM PLANO_CONTAS_DETALHES WHERE CODIGO='%1' "
                           "ORDER BY CODIGO_PLANO");
        const QStringList antes = Linhas(linhasDaClasse.arg(classe));
        duplo->Mensagens.clear();
        Teclar(QString::fromLatin1(c.codigo));
        Tecla(Qt::Key_Tab);
        if (c.saiEVolta) {
            ClicarEm(tela->findChild<TDBEdit*>(QStringLiteral("edtDESCRICAO")));
            ClicarCelula(grade, LinhaDe(grade, 0, QString::fromLatin1(c.codigo)), 1);
            ASSERT_EQ(QApplication::focusWidget(), grade);
        }
        Teclar(QStringLiteral("CONTA DE AGUA"));
        Tecla(Qt::Key_Tab);
        Teclar(QStringLiteral("DEBITO"));
        Tecla(Qt::Key_Down);
        EXPECT_TRUE(Falhas().isEmpty()) << Falhas().toStdString();
        EXPECT_EQ(Linhas(linhasDaClasse.arg(classe)),
                  antes +
                      QStringList{QString::fromLatin1(c.codigo) + QStringLiteral("|CONTA DE AGUA|DEBITO")});
        EXPECT_EQ(tela->db_Planos->State(), DatasetState::Browse);
        GradesFecharTelas(*janela, *duplo);
    }
    // The rows typed under class 2 and the new class 3, nothing else.
    EXPECT_EQ(
        Linhas(QStringLiteral("SELECT CODIGO || '/' || CODIGO_PLANO FROM PLANO_CONTAS_DETALHES WHERE "
                              "CODIGO_PLANO NOT IN ('1.01', '1.02', '2.01', '2.02', '2.03') ORDER BY 1")),
        (QStringList{"2/2.05", "2/2.06", "2/2.07", "3/3.05"}));
}

// "Gravar e Sair (F5)" of "Gerar Faturas" (the express sale's and the invoice's) writes a due date typed
// with its cell still open before it closes.
TEST_F(TelasUsaveisGrades, GerarFaturasGravaOVencimentoAindaDigitado) {
    GConexao->ExecSQL(
        QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, TIPONF, STATUS, CLIENTE, FORMAPAGTO, EMISSAO, "
                       "NOTAFISCAL) VALUES (9706, 1, 'VENDAEXPRESSA', 'S', 2, 4, '2030-01-10', 42)"));
    const struct {
        const char* dialogo;
        std::function<std::unique_ptr<TFrmGeraParcelas>()> criar;
    } dialogos[] = {
        {"venda expressa",
         [this] { return std::make_unique<TFrmGeraParcelas>(9706, Currency(100), janela.get()); }},
        {"NF-e",
         [this] { return std::make_unique<TFrmGeraParcelaNFe>(9706, 42, Currency(100), janela.get()); }},
    };
    for (const auto& c : dialogos) {
        SCOPED_TRACE(c.dialogo);
        GConexao->ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE IDVENDA=9706"));
        std::unique_ptr<TFrmGeraParcelas> d = c.criar();
        d->show();
        QApplication::setActiveWindow(d.get());
        QTest::keyClick(d.get(), Qt::Key_F3);
        QApplication::processEvents();
        ASSERT_EQ(d->GridParcelas->model()->rowCount(), 1);
        ClicarCelula(d->GridParcelas, 0,
                     ColunaDe(d->GridParcelas->model(), QStringLiteral("Vencimento (*)")));
        Teclar(QStringLiteral("15032030"));
        ASSERT_EQ(CelulaAbertaTexto(d->GridParcelas), QStringLiteral("15032030"));
        d->setResult(-1);
        Tecla(Qt::Key_F5);
        EXPECT_EQ(d->result(), QDialog::Accepted) << Falhas().toStdString();
        EXPECT_EQ(Linhas(QStringLiteral("SELECT VENCIMENTO FROM FIN_CTARECEBER WHERE IDVENDA=9706")),
                  QStringList{QStringLiteral("2030-03-15")});
    }
}

// A value a grid refuses is told once, in the program's own message window, and the clerk stays in the
// cell with the text typed: the order's quantity and discount, a purchase's payable value, a price of the
// price table below zero. Once the cell is left, it shows what is stored.
TEST_F(TelasUsaveisGrades, ValorRecusadoNaJanelaDoProgramaUmAvisoEFicaNaCelula) {
    const auto pedido = [this](const char* legenda) { return DocumentoNaCelula("sbPedidoVenda", legenda); };
    const struct {
        const char* caso;
        std::function<QTableView*()> celula; // the screen open, the clerk in the cell to type into
        const char *texto, *aviso;
        QString consulta, guardado;
        const char* mostrado; // the cell once left
    } casos[] = {
        {"Pedido, Qtde", [&] { return pedido("Qtde"); }, "2x", "'2x' não é um número para o campo Qtde.",
         QStringLiteral(
             "SELECT QTDE FROM PEDIDOS_ITENS WHERE CODIGO=(SELECT MAX(CODIGO) FROM PEDIDOS_ITENS)"),
         QStringLiteral("1.0000"), "1"},
        {"Pedido, Desconto %", [&] { return pedido("Desconto %"); }, "5x",
         "'5x' não é um número para o campo Desconto %.",
         QStringLiteral(
             "SELECT DESCONTO FROM PEDIDOS_ITENS WHERE CODIGO=(SELECT MAX(CODIGO) FROM PEDIDOS_ITENS)"),
         QStringLiteral("0.0000"), "0,00"},
        {"Compra, Valor da fatura",
         [&] {
             QWidget* tela = CompraManual();
             auto* pagar = tela ? tela->findChild<TDBGrade*>(QStringLiteral("GridPagar")) : nullptr;
             if (!pagar) return static_cast<QTableView*>(nullptr);
             ClicarCelula(pagar, 0, 0);
             Teclar(QStringLiteral("555/1"));
             Tecla(Qt::Key_Tab);
             Teclar(QStringLiteral("11022030"));
             Tecla(Qt::Key_Tab);
             return static_cast<QTableView*>(pagar);
         },
         "1,5x", "'1,5x' não é um número para o campo Valor.",
         QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE NOTAFISCAL='555'"), QStringLiteral("0"), ""},
        {"Tabela de Preços, Preço de Venda",
         [&] {
             janela->PnlMenu->ClicarGrupo(QStringLiteral("Cadastros"));
             QWidget* tela = Abrir("sbTabelaPreco");
             auto* grade = tela ? tela->findChild<QTableView*>(QStringLiteral("GridItens")) : nullptr;
             if (grade) ClicarCelula(grade, 0, ColunaDe(grade->model(), QStringLiteral("Preço de Venda")));
             return grade;
         },
         "-5", "O preço de venda não pode ser negativo.",
         QStringLiteral("SELECT PRC_VENDA FROM TPRECO_REFERENCIAS WHERE CODIGO=1 AND REFERENCIA='CF-6X100'"),
         QStringLiteral("7.7000"), "7,70"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QApplication::setActiveWindow(janela.get());
        QTableView* grade = c.celula();
        ASSERT_NE(grade, nullptr) << Falhas().toStdString();
        TCaixasReais caixas;
        Teclar(QString::fromUtf8(c.texto));
        Tecla(Qt::Key_Return);
        QApplication::setActiveWindow(janela.get());
        ASSERT_EQ(caixas.Textos.size(), 1) << caixas.Textos.join(u'|').toStdString();
        EXPECT_TRUE(caixas.Textos[0].endsWith(QString::fromUtf8(c.aviso))) << caixas.Textos[0].toStdString();
        EXPECT_EQ(CelulaAbertaTexto(grade), QString::fromUtf8(c.texto));
        EXPECT_EQ(QApplication::focusWidget(), grade->indexWidget(grade->currentIndex()));
        EXPECT_EQ(Linhas(c.consulta), QStringList{c.guardado});
        Tecla(Qt::Key_Escape);
        EXPECT_EQ(grade->currentIndex().data().toString(), QString::fromUtf8(c.mostrado));
        caixas.Responder = [](const QString&) { return true; };
        janela->AreaTelas->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// A value a cell cannot take keeps its text, its editor open and the focus however the clerk leaves the
// cell: by a click on another cell or on another field (one box saying why, as the keys that leave a cell
// give), by a key, or by a click on a button. A button asks first, as "Gravar" asks of a row it cannot write
// when reached by its key: "Voltar à linha" keeps the clerk in the cell and the button does nothing
// ("Gravar" of the express sale billed the quantity stored); "Descartar" gives the text up and the button
// does its work. Nothing refused is written. With VELORA_RETRATO_CELULA set (a folder), the screen is saved
// there once the express sale's "Gravar" was answered "Voltar à linha".
TEST_F(TelasUsaveisGrades, CelulaRecusadaFicaComOTextoQualquerQueSejaOCliqueQueASai) {
    enum TResposta { Aviso, Voltar, Descartar };
    // How the clerk leaves the cell, on the screen on show.
    using TSaida = std::function<void(QWidget * tela, QTableView * grade)>;
    const auto clicar = [](QWidget* alvo, QPoint ponto = {}) {
        ASSERT_NE(alvo, nullptr);
        QTest::mouseClick(alvo, Qt::LeftButton, {}, ponto.isNull() ? alvo->rect().center() : ponto);
    };
    const TSaida gravar = [&](QWidget* tela, QTableView*) { clicar(Botao(tela, QStringLiteral("Gravar"))); };
    const auto celula = [&](int linha, const char* legenda) -> TSaida {
        return [=](QWidget*, QTableView* grade) {
            const QModelIndex i =
                grade->model()->index(linha, ColunaDe(grade->model(), QString::fromUtf8(legenda)));
            clicar(grade->viewport(), grade->visualRect(i).center());
        };
    };
    const TSaida produtoDaEntrada = [&](QWidget* tela, QTableView*) {
        auto* entrada = tela->findChild<TEntradaItemVenda*>();
        clicar(entrada ? entrada->EdProduto : nullptr);
    };
    const TSaida nome = [&](QWidget* tela, QTableView*) {
        clicar(tela->findChild<TDBEdit*>(QStringLiteral("EditNome")));
    };
    const TSaida enter = [](QWidget*, QTableView*) { Tecla(Qt::Key_Return); };
    const auto venda = [this] { return DocumentoNaCelula("sbVendaExpressa", "Qtde:"); };
    const auto qtdePedido = [this] { return DocumentoNaCelula("sbPedidoVenda", "Qtde"); };
    const auto produtoPedido = [this] { return DocumentoNaCelula("sbPedidoVenda", "Código Produto"); };
    const auto formaPagto = [this] {
        auto* tela = qobject_cast<TFrmFormaPagto*>(Abrir("sbFormaPagamento"));
        if (!tela) return static_cast<QTableView*>(nullptr);
        DuploClique(tela->cxGridDados, LinhaDe(tela->cxGridDados, 0, QStringLiteral("2")));
        ClicarCelula(tela->dbGridPrazos, 0, 0);
        return static_cast<QTableView*>(tela->dbGridPrazos);
    };
    const auto tabelaPreco = [this] {
        QWidget* tela = Abrir("sbTabelaPreco");
        auto* grade = tela ? tela->findChild<QTableView*>(QStringLiteral("GridItens")) : nullptr;
        if (grade) ClicarCelula(grade, 0, ColunaDe(grade->model(), QStringLiteral("Preço de Venda")));
        return grade;
    };
    const QString qtdeVenda = QStringLiteral(
        "SELECT QUANTIDADE FROM VENDAS_ITENS WHERE CODIGO=(SELECT MAX(CODIGO) FROM VENDAS_ITENS)");
    const QString itemPedido = QStringLiteral(
        "SELECT REFERENCIA, QTDE FROM PEDIDOS_ITENS WHERE CODIGO=(SELECT MAX(CODIGO) FROM PEDIDOS_ITENS)");
    const char* const semNumero = "'3x' não é um número para o campo Qtde.";
    const char* const semProduto = "Produto não cadastro no estoque.";
    const struct {
        const char* caso;
        std::function<QTableView*()> abrir; // the screen open, the clerk in the cell to type into
        const char* texto;
        TSaida saida;
        TResposta resposta;
        const char* motivo;
        QString consulta;
        QStringList guardado;
        QStringList modais;            // the windows the click opened
        const char* retrato = nullptr; // the picture's name, with VELORA_RETRATO_CELULA
    } casos[] = {
        {"Venda Expressa, Qtde, Gravar, Voltar à linha",
         venda,
         "3x",
         gravar,
         Voltar,
         semNumero,
         qtdeVenda,
         {"1.0000"},
         {},
         "venda-expressa-3x"},
        {"Venda Expressa, Qtde, Gravar, Descartar",
         venda,
         "3x",
         gravar,
         Descartar,
         semNumero,
         qtdeVenda,
         {"1.0000"},
         {"TFrmGeraParcelas"}},
        {"Venda Expressa, Qtde, outra célula",
         venda,
         "3x",
         celula(0, "Vlr Unitário:"),
         Aviso,
         semNumero,
         qtdeVenda,
         {"1.0000"},
         {}},
        {"Venda Expressa, Qtde, produto da entrada",
         venda,
         "3x",
         produtoDaEntrada,
         Aviso,
         semNumero,
         qtdeVenda,
         {"1.0000"},
         {}},
        {"Pedido, Código Produto, Gravar, Voltar à linha",
         produtoPedido,
         "NADA",
         gravar,
         Voltar,
         semProduto,
         itemPedido,
         {"CF-6X100|1.0000"},
         {}},
        {"Pedido, Código Produto, Enter",
         produtoPedido,
         "NADA",
         enter,
         Aviso,
         semProduto,
         itemPedido,
         {"CF-6X100|1.0000"},
         {}},
        {"Pedido, Qtde, outra célula",
         qtdePedido,
         "3x",
         celula(0, "Desconto %"),
         Aviso,
         semNumero,
         itemPedido,
         {"CF-6X100|1.0000"},
         {}},
        {"Formas de Pagamento, Dias, Nome",
         formaPagto,
         "3x",
         nome,
         Aviso,
         "'3x' não é um número inteiro para o campo Dias.",
         QStringLiteral("SELECT DIAS FROM CAD_FORMAPAGTODIAS WHERE CODIGO=2 ORDER BY DIAS"),
         {"30", "60", "90"},
         {}},
        {"Tabela de Preços, preço negativo, outra célula",
         tabelaPreco,
         "-5",
         celula(1, "Preço de Venda"),
         Aviso,
         "O preço de venda não pode ser negativo.",
         QStringLiteral("SELECT PRC_VENDA FROM TPRECO_REFERENCIAS WHERE CODIGO=1 AND REFERENCIA='CF-6X100'"),
         {"7.7000"},
         {}},
    };
    const QString retratos = qEnvironmentVariable("VELORA_RETRATO_CELULA");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QApplication::setActiveWindow(janela.get());
        janela->PnlMenu->ClicarGrupo(QStringLiteral("Cadastros"));
        QTableView* grade = c.abrir();
        ASSERT_NE(grade, nullptr) << Falhas().toStdString();
        QWidget* tela = janela->AreaTelas->activeSubWindow()->widget();
        Teclar(QString::fromUtf8(c.texto));
        const QModelIndex digitada = grade->currentIndex();
        ASSERT_EQ(CelulaAbertaTexto(grade), QString::fromUtf8(c.texto));
        duplo->Mensagens.clear();
        duplo->Respostas = {c.resposta == Descartar};
        // A window the click opens is closed as it shows.
        const QStringList modais = FechandoModais([&] { c.saida(tela, grade); });

        ASSERT_EQ(duplo->Mensagens.size(), 1) << Falhas().toStdString();
        const QString motivo = QString::fromUtf8(c.motivo);
        EXPECT_EQ(duplo->Mensagens[0].pergunta, c.resposta != Aviso);
        EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
            c.resposta == Aviso
                ? motivo
                : QStringLiteral("A linha digitada não pôde ser gravada.\n\n%1\n\nDeseja voltar "
                                 "à linha para corrigi-la, ou descartá-la?")
                      .arg(motivo)))
            << duplo->Mensagens[0].texto.toStdString();
        EXPECT_EQ(Linhas(c.consulta), c.guardado);
        EXPECT_EQ(modais, c.modais);
        if (c.resposta == Descartar) {
            EXPECT_EQ(CelulaAberta(*grade), nullptr);
        } else {
            EXPECT_EQ(CelulaAbertaTexto(grade), QString::fromUtf8(c.texto));
            EXPECT_EQ(grade->currentIndex(), digitada);
            EXPECT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), grade->indexWidget(grade->currentIndex()));
            if (!retratos.isEmpty() && c.retrato)
                tela->screen()->grabWindow(0).save(retratos + u'/' + QString::fromLatin1(c.retrato) +
                                                   QStringLiteral(".png"));
            Tecla(Qt::Key_Escape);
        }
        EXPECT_TRUE(GradesAvisosQt.isEmpty()) << GradesAvisosQt.join(u'\n').toStdString();
        GradesFecharTelas(*janela, *duplo);
        GradesAvisosQt.clear();
    }
}

// A quantity the express sale's cell refuses, then another screen opened from the menu: the reason is told
// once and the cell keeps the text, its editor open, for the clerk coming back (its stored quantity was
// shown again, and "Gravar" then billed it). "Gravar" clicked on coming back asks about the row. A
// quantity it takes is written as before.
TEST_F(TelasUsaveisGrades, CelulaRecusadaFicaAoAbrirOutraTelaPeloMenu) {
    const QString qtde = QStringLiteral(
        "SELECT QUANTIDADE FROM VENDAS_ITENS WHERE CODIGO=(SELECT MAX(CODIGO) FROM VENDAS_ITENS)");
    const QString motivo = QStringLiteral("'3x' não é um número para o campo Qtde.");
    const auto abrirPedido = [this] { Comando("Venda", "sbPedidoVenda"); };
    QTableView* grade = DocumentoNaCelula("sbVendaExpressa", "Qtde:");
    ASSERT_NE(grade, nullptr);
    QWidget* venda = janela->AreaTelas->activeSubWindow()->widget();
    Teclar(QStringLiteral("3x"));
    duplo->Mensagens.clear();
    abrirPedido();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(motivo)) << duplo->Mensagens[0].texto.toStdString();
    EXPECT_NE(janela->AreaTelas->activeSubWindow()->widget(), venda);
    EXPECT_EQ(CelulaAbertaTexto(grade), QStringLiteral("3x"));
    EXPECT_EQ(Linhas(qtde), QStringList{QStringLiteral("1.0000")});

    duplo->Mensagens.clear();
    duplo->Respostas = {false};
    const QStringList modais = FechandoModais([&] { Clicar(Botao(venda, QStringLiteral("Gravar"))); });
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].pergunta);
    EXPECT_TRUE(duplo->Mensagens[0].texto.contains(motivo)) << duplo->Mensagens[0].texto.toStdString();
    EXPECT_EQ(modais, QStringList());
    EXPECT_EQ(CelulaAbertaTexto(grade), QStringLiteral("3x"));
    EXPECT_EQ(Linhas(qtde), QStringList{QStringLiteral("1.0000")});
    EXPECT_TRUE(GradesAvisosQt.isEmpty()) << GradesAvisosQt.join(u'\n').toStdString();
    GradesFecharTelas(*janela, *duplo);

    // A quantity it takes is written, and the cell closed.
    grade = DocumentoNaCelula("sbVendaExpressa", "Qtde:");
    ASSERT_NE(grade, nullptr);
    Teclar(QStringLiteral("3"));
    duplo->Mensagens.clear();
    abrirPedido();
    EXPECT_TRUE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(CelulaAberta(*grade), nullptr);
    EXPECT_EQ(Linhas(qtde), QStringList{QStringLiteral("3.0000")});
    GradesFecharTelas(*janela, *duplo);
}

// The sale documents' quantity cells, each with its screen's menu command and the query of the document's
// quantities as stored (one item, 1).
struct TCelulaDocumento {
    const char* tela;
    const char* comando;
    const char* qtde;  // the column's caption
    const char* outra; // another cell of the item, by its caption
    QString quantidades;
};
const QString QuantidadesVenda = QStringLiteral(
    "SELECT QUANTIDADE FROM VENDAS_ITENS WHERE CODIGO=(SELECT MAX(CODIGO) FROM VENDAS) ORDER BY ID");
const TCelulaDocumento CelulasDocumento[] = {
    {"Venda Expressa", "sbVendaExpressa", "Qtde:", "Vlr Unitário:", QuantidadesVenda},
    {"Pedido de Venda", "sbPedidoVenda", "Qtde", "Vlr Unit",
     QStringLiteral(
         "SELECT QTDE FROM PEDIDOS_ITENS WHERE CODIGO=(SELECT MAX(CODIGO) FROM PEDIDOS) ORDER BY ID")},
    {"Emitir NF-e (4.0)", "sbNFe", "Qtde", "Vlr Unitário", QuantidadesVenda},
};

// "3x" in a document's quantity cell, another screen opened from the side menu (the reason is told), then
// the document brought back, by its menu command or by a click on another cell of its grid. The cell has
// the focus again with its text: it had lost it, so a click in the entry line's "Produto" told nothing,
// "Inserir" closed the cell with the stored quantity back and "Gravar" billed it, and a click on another
// cell told the reason, then closed the cell the same way (a typed purchase's items the same). Now a click
// in "Produto" (the purchase's invoice number) or on another cell tells the reason and keeps the clerk in
// the cell; "Inserir" and "Gravar" ask about the row, and "Voltar à linha" keeps it. The quantity stored is
// never shown in the cell's place, nor changed.
TEST_F(TelasUsaveisGrades, CelulaRecusadaRetomaOFocoComATelaDeVolta) {
    const QString motivo = QStringLiteral("'3x' não é um número para o campo Qtde.");
    const QString pergunta = QStringLiteral("A linha digitada não pôde ser gravada.\n\n%1\n\nDeseja voltar à "
                                            "linha para corrigi-la, ou descartá-la?")
                                 .arg(motivo);
    const QString inserir = QStringLiteral("Inserir"), gravar = QStringLiteral("Gravar");
    struct TCaso {
        TCelulaDocumento documento;
        const char* grupo; // the menu command's group
        std::function<QTableView*()> abrir;
        std::function<QWidget*(QWidget* tela)> campo; // a field outside the grid
        QStringList botoes;
    };
    const auto produto = [](QWidget* tela) -> QWidget* {
        auto* entrada = tela->findChild<TEntradaItemVenda*>();
        return entrada ? entrada->EdProduto : nullptr;
    };
    QList<TCaso> casos;
    for (const TCelulaDocumento& c : CelulasDocumento)
        casos.append({c,
                      "Venda",
                      [this, c] {
                          return qstrcmp(c.comando, "sbNFe") == 0 ? NotaNaCelula(c.qtde)
                                                                  : DocumentoNaCelula(c.comando, c.qtde);
                      },
                      produto,
                      {inserir, gravar}});
    casos.append({{"Compra", "sbComprasEntradaXML", "Qtde", "Val. Unit.",
                   QStringLiteral("SELECT QUANTIDADE FROM COMPRAS_ITENS WHERE NOTAFISCAL='555'")},
                  "Produtos",
                  [this] { return CompraNaCelula("Qtde"); },
                  [](QWidget* tela) { return tela->findChild<QLineEdit*>(QStringLiteral("edtNOTAFISCAL")); },
                  {}});
    for (const TCaso& c : casos)
        for (const bool peloMenu : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << c.documento.tela << (peloMenu ? ", pelo menu" : ", clique noutra célula"));
            QApplication::setActiveWindow(janela.get());
            janela->PnlMenu->ClicarGrupo(QStringLiteral("Cadastros"));
            QTableView* grade = c.abrir();
            ASSERT_NE(grade, nullptr) << Falhas().toStdString();
            QWidget* tela = janela->AreaTelas->activeSubWindow()->widget();
            const QStringList guardadas = Linhas(c.documento.quantidades);
            const QModelIndex digitada = grade->currentIndex();
            const int outra = ColunaDe(grade->model(), QString::fromUtf8(c.documento.outra));
            ASSERT_GE(outra, 0);
            Teclar(QStringLiteral("3x"));
            duplo->Mensagens.clear();
            Comando("Cadastros", "sbFormaPagamento");
            ASSERT_NE(janela->AreaTelas->activeSubWindow()->widget(), tela);
            ASSERT_EQ(duplo->Textos().size(), 1) << Falhas().toStdString();
            EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(motivo)) << Falhas().toStdString();

            // Brought back: the cell as it was left, with the focus.
            duplo->Mensagens.clear();
            if (peloMenu)
                Comando(c.grupo, c.documento.comando);
            else
                ClicarCelula(grade, 0, outra);
            EXPECT_EQ(janela->AreaTelas->activeSubWindow()->widget(), tela);
            EXPECT_EQ(duplo->Textos().size(), peloMenu ? 0 : 1) << Falhas().toStdString();
            const auto naCelula = [&] {
                EXPECT_EQ(CelulaAbertaTexto(grade), QStringLiteral("3x"));
                EXPECT_EQ(grade->currentIndex(), digitada);
                EXPECT_NE(QApplication::focusWidget(), nullptr);
                EXPECT_EQ(QApplication::focusWidget(), CelulaAberta(*grade));
            };
            naCelula();

            // A click elsewhere in the screen tells why and keeps the clerk in the cell.
            QWidget* campo = c.campo(tela);
            ASSERT_NE(campo, nullptr);
            for (QWidget* alvo : {campo, grade->viewport()}) {
                duplo->Mensagens.clear();
                if (alvo == grade->viewport())
                    ClicarCelula(grade, 0, outra);
                else
                    ClicarEm(alvo);
                ASSERT_EQ(duplo->Textos().size(), 1) << alvo->metaObject()->className();
                EXPECT_FALSE(duplo->Mensagens[0].pergunta);
                EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(motivo)) << Falhas().toStdString();
                naCelula();
            }
            // "Inserir" and "Gravar" ask about the row first: "Voltar à linha" keeps it, and nothing is done.
            for (const QString& legenda : c.botoes) {
                QPushButton* botao = Botao(tela, legenda);
                ASSERT_NE(botao, nullptr) << legenda.toStdString();
                duplo->Mensagens.clear();
                duplo->Respostas = {false};
                const QStringList modais = FechandoModais([&] { Clicar(botao); });
                ASSERT_EQ(duplo->Textos().size(), 1) << legenda.toStdString();
                EXPECT_TRUE(duplo->Mensagens[0].pergunta);
                EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(pergunta)) << Falhas().toStdString();
                EXPECT_EQ(modais, QStringList());
                naCelula();
            }
            EXPECT_EQ(Linhas(c.documento.quantidades), guardadas);
            EXPECT_TRUE(GradesAvisosQt.isEmpty()) << GradesAvisosQt.join(u'\n').toStdString();
            GradesFecharTelas(*janela, *duplo);
            GradesAvisosQt.clear();
        }
}

// The document's items read again while a quantity cell holds "3x", however that is reached (here the
// buttons pressed without a click): "Inserir" with another item in the entry line, and the screen showing
// its document again ("Cancelar"). Both closed the cell unasked, the quantity stored back in its place. The
// row is put to the clerk first, as "Gravar" puts it: "Voltar à linha" keeps the cell as typed and the
// items as they were; "Descartar" closes it unwritten and the action goes on.
TEST_F(TelasUsaveisGrades, ItensLidosDeNovoPerguntamPelaCelulaAberta) {
    const QString motivo = QStringLiteral("'3x' não é um número para o campo Qtde.");
    for (const TCelulaDocumento& c : CelulasDocumento)
        for (const bool inserir : {true, false})
            for (const bool descartar : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.tela << (inserir ? ", Inserir" : ", Cancelar")
                                                << (descartar ? ", Descartar" : ", Voltar à linha"));
                QApplication::setActiveWindow(janela.get());
                QTableView* grade = qstrcmp(c.comando, "sbNFe") == 0 ? NotaNaCelula(c.qtde)
                                                                     : DocumentoNaCelula(c.comando, c.qtde);
                ASSERT_NE(grade, nullptr) << Falhas().toStdString();
                QWidget* tela = janela->AreaTelas->activeSubWindow()->widget();
                auto* entrada = tela->findChild<TEntradaItemVenda*>();
                ASSERT_NE(entrada, nullptr);
                entrada->EdProduto->setText(QStringLiteral("PAR-4X40"));
                entrada->EdQuantidade->setText(QStringLiteral("2"));
                Teclar(QStringLiteral("3x"));
                duplo->Mensagens.clear();
                duplo->Respostas = {descartar};
                (inserir ? static_cast<QAbstractButton*>(entrada->BtnIncluirItem)
                         : Botao(tela, QStringLiteral("Cancelar")))
                    ->click();
                QApplication::processEvents();

                ASSERT_EQ(duplo->Textos().size(), 1);
                EXPECT_TRUE(duplo->Mensagens[0].pergunta);
                EXPECT_TRUE(duplo->Mensagens[0].texto.contains(motivo)) << Falhas().toStdString();
                if (descartar) {
                    EXPECT_EQ(CelulaAberta(*grade), nullptr);
                } else {
                    EXPECT_EQ(CelulaAbertaTexto(grade), QStringLiteral("3x"));
                    EXPECT_EQ(QApplication::focusWidget(), CelulaAberta(*grade));
                }
                EXPECT_EQ(Linhas(c.quantidades),
                          inserir && descartar ? (QStringList{"1.0000", "2.0000"}) : QStringList{"1.0000"});
                EXPECT_TRUE(GradesAvisosQt.isEmpty()) << GradesAvisosQt.join(u'\n').toStdString();
                GradesFecharTelas(*janela, *duplo);
                GradesAvisosQt.clear();
            }
}

// "Adicionar", a customer, and a first item whose product does not exist or is the other company's: the
// item is refused, and the sale with it (an open sale with no items was written, its code box left blank,
// and stayed in the lists when the clerk gave up). What was typed stays on screen; "Cancelar" leaves
// nothing; the item corrected writes the sale with it, its code shown.
TEST_F(TelasUsaveisGrades, PrimeiroItemRecusadoNaoDeixaVendaSemItens) {
    const QString vendas = QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE TIPONF='VENDAEXPRESSA'");
    const QStringList antes = Linhas(vendas);
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Venda"));
    for (const bool corrigir : {false, true})
        for (const char* produto : {"NADA", "5"}) {
            SCOPED_TRACE(testing::Message() << produto << (corrigir ? ", corrigido" : ", Cancelar"));
            auto* tela = qobject_cast<TFrmVendaExpressa*>(Abrir("sbVendaExpressa"));
            ASSERT_NE(tela, nullptr);
            Clicar(Botao(tela, QStringLiteral("Adicionar")));
            duplo->Mensagens.clear();
            ASSERT_NE(DigitarItens(tela, {{produto, "2"}}), nullptr);
            ASSERT_EQ(duplo->Mensagens.size(), 1);
            EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
                QStringLiteral("Produto informado \"%1\" não existe").arg(QString::fromLatin1(produto))))
                << duplo->Mensagens[0].texto.toStdString();
            EXPECT_EQ(Linhas(vendas), antes);
            EXPECT_EQ(tela->EdCodigo->text(), QString());
            EXPECT_EQ(tela->EdProduto->text(), QString::fromLatin1(produto));
            EXPECT_EQ(tela->EditCliente->Editor()->text(), QStringLiteral("2"));
            if (corrigir) {
                ClicarEm(tela->EdProduto);
                Tecla(Qt::Key_A, Qt::ControlModifier);
                Teclar(QStringLiteral("CF-6X100"));
                Clicar(tela->BtnIncluirItem);
                const QString codigo = tela->EdCodigo->text();
                EXPECT_FALSE(codigo.isEmpty());
                EXPECT_EQ(
                    Linhas(QStringLiteral("SELECT V.CLIENTE, I.PRODUTO, I.QUANTIDADE FROM VENDAS V JOIN "
                                          "VENDAS_ITENS I ON I.CODIGO=V.CODIGO WHERE V.CODIGO=%1")
                               .arg(codigo.toInt())),
                    QStringList{QStringLiteral("2|CF-6X100|2.0000")});
                EXPECT_EQ(Linhas(vendas).value(0).toInt(), antes.value(0).toInt() + 1);
                GConexao->ExecSQL(QStringLiteral("DELETE FROM VENDAS WHERE CODIGO=%1").arg(codigo.toInt()));
            } else {
                Clicar(Botao(tela, QStringLiteral("Cancelar")));
                EXPECT_EQ(Linhas(vendas), antes);
            }
            GradesFecharTelas(*janela, *duplo);
        }
}

// The cell's text, when the cell shows it whole on one line; else what is wrong with it.
QString GradesCelulaInteira(const QTableView* grade, int linha, int coluna) {
    const QModelIndex i = grade->model()->index(linha, coluna);
    const QString texto = i.data().toString();
    const int precisa = grade->fontMetrics().horizontalAdvance(texto) + 6;
    if (grade->visualRect(i).width() < precisa)
        return QStringLiteral("\"%1\" cortado: %2 px de %3")
            .arg(texto)
            .arg(grade->visualRect(i).width())
            .arg(precisa);
    return texto;
}

// What a cell shows is what is stored, whole and on one line: a quantity with its decimals, a unit price
// with its four, money as "R$ 1.250,00".
TEST_F(TelasUsaveisGrades, CelulasMostramOValorGuardadoInteiro) {
    // An item of an express sale and one of an order, typed in the entry line; the sale keeps its prices
    // with two decimals, the order with four.
    const struct {
        const char *botao, *quantidade, *preco;
        const char *qtde, *unitario, *total, *rodape;
        const char *qtdeVista, *unitarioVisto, *totalVisto, *rodapeVisto;
    } documentos[] = {{"sbVendaExpressa", "1.234,56", "3,33", "Qtde:", "Vlr Unitário:", "Total:",
                       "QTDE TOTAL:", "1.234,56", "3,33", "R$ 4.111,08", "QTDE TOTAL: 1.234,56"},
                      {"sbPedidoVenda", "7", "3,3333", "Qtde", "Vlr Unit", "Vlr Total",
                       "Total de Peças:", "7", "3,3333", "R$ 23,33", "Total de Peças: 7"}};
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Venda"));
    for (const auto& d : documentos) {
        SCOPED_TRACE(d.botao);
        QWidget* tela = Abrir(d.botao);
        ASSERT_NE(tela, nullptr);
        Clicar(Botao(tela, QStringLiteral("Adicionar")));
        QTableView* itens = DigitarItens(
            tela, {{"CF-6X100", QString::fromLatin1(d.quantidade), QString::fromLatin1(d.preco)}});
        ASSERT_NE(itens, nullptr);
        ASSERT_EQ(itens->model()->rowCount(), 1) << Falhas().toStdString();
        const QAbstractItemModel* m = itens->model();
        EXPECT_EQ(GradesCelulaInteira(itens, 0, ColunaDe(m, QString::fromUtf8(d.qtde))),
                  QString::fromUtf8(d.qtdeVista));
        EXPECT_EQ(GradesCelulaInteira(itens, 0, ColunaDe(m, QString::fromUtf8(d.unitario))),
                  QString::fromUtf8(d.unitarioVisto));
        EXPECT_EQ(GradesCelulaInteira(itens, 0, ColunaDe(m, QString::fromUtf8(d.total))),
                  QString::fromUtf8(d.totalVisto));
        QStringList rodape;
        for (QLabel* l : tela->findChildren<QLabel*>())
            if (l->text().startsWith(QString::fromUtf8(d.rodape))) rodape << l->text();
        EXPECT_EQ(rodape, QStringList{QString::fromUtf8(d.rodapeVisto)});
    }

    // A purchase's item typed into its grid.
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Produtos"));
    QWidget* compra = Abrir("sbComprasEntradaXML");
    ASSERT_NE(compra, nullptr);
    for (QRadioButton* r : compra->findChildren<QRadioButton*>())
        if (r->text() == QStringLiteral("Manual")) Clicar(r);
    Clicar(Botao(compra, QStringLiteral("Adicionar")));
    ClicarEm(compra->findChild<QLineEdit*>(QStringLiteral("edtNOTAFISCAL")));
    Teclar(QStringLiteral("556"));
    ClicarEm(compra->findChild<TIDBEditDialog*>(QStringLiteral("dbEditFORNECEDOR"))->Editor());
    Teclar(QStringLiteral("5"));
    Tecla(Qt::Key_Tab);
    auto* produtos = compra->findChild<TDBGrade*>(QStringLiteral("GridItens"));
    ASSERT_NE(produtos, nullptr);
    const int qtde = ColunaDe(produtos->model(), QStringLiteral("Qtde"));
    const int unitario = ColunaDe(produtos->model(), QStringLiteral("Val. Unit."));
    ClicarCelula(produtos, 0, 0);
    Teclar(QStringLiteral("TRENA-5M"));
    ClicarCelula(produtos, 0, qtde);
    Teclar(QStringLiteral("12,5"));
    ClicarCelula(produtos, 0, unitario);
    Teclar(QStringLiteral("1.234,5678"));
    Tecla(Qt::Key_Down);
    EXPECT_EQ(GradesCelulaInteira(produtos, 0, qtde), QStringLiteral("12,5"));
    EXPECT_EQ(GradesCelulaInteira(produtos, 0, unitario), QStringLiteral("1.234,5678"));

    // The invoices consulted: a total with four decimals shows as money.
    GConexao->ExecSQL(QStringLiteral(
        "INSERT INTO VENDAS (EMPRESA, EMISSAO, TIPONF, MODELO, SERIE, STATUS, NOTAFISCAL, CLIENTE, "
        "QTDE_PRODUTOS, TOTAL_NF, NFE_TRANSMITIDO) VALUES (1, DATEADD(1 DAY TO CURRENT_DATE), 'NFE', '55', "
        "'1', "
        "'S', 990, 2, 1234.56, 1486034.9336, 'SIM')"));
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Venda"));
    QWidget* consulta = Abrir("sbConsultarNFe");
    ASSERT_NE(consulta, nullptr);
    auto* notas = consulta->findChild<QTableView*>();
    ASSERT_NE(notas, nullptr);
    ASSERT_GE(notas->model()->rowCount(), 1);
    EXPECT_EQ(GradesCelulaInteira(notas, 0, ColunaDe(notas->model(), QStringLiteral("Qtde Total"))),
              QStringLiteral("1.234,56"));
    EXPECT_EQ(GradesCelulaInteira(notas, 0, ColunaDe(notas->model(), QStringLiteral("Valor Total"))),
              QStringLiteral("R$ 1.486.034,93"));
    EXPECT_FALSE(notas->wordWrap());
    EXPECT_TRUE(Falhas().isEmpty()) << Falhas().toStdString();
}

// "Gerar Faturas" (the instalments of an express sale and of an invoice) at 1366x768: each column's
// caption and value show whole, and the grid's columns all fit in the dialog. With VELORA_RETRATO_FATURAS
// set, the dialog is saved there as a picture.
TEST_F(TelasUsaveisGrades, GerarFaturasMostraCadaColunaInteira) {
    GConexao->ExecSQL(
        QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, TIPONF, STATUS, CLIENTE, FORMAPAGTO) "
                       "VALUES (9705, 1, 'VENDAEXPRESSA', 'N', 2, 4)"));
    TFrmGeraParcelas d(9705, Currency::FromDouble(1486034.93), janela.get());
    d.show();
    QApplication::processEvents();
    QTest::keyClick(&d, Qt::Key_F3);
    QApplication::processEvents();
    QTableView* grade = d.GridParcelas;
    ASSERT_EQ(grade->model()->rowCount(), 1);
    const QHeaderView* cabecalho = grade->horizontalHeader();
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        const QString legenda = grade->model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(legenda.toStdString());
        EXPECT_GE(cabecalho->sectionSize(c), cabecalho->fontMetrics().horizontalAdvance(legenda) + 6);
        const QString texto = grade->model()->index(0, c).data().toString();
        EXPECT_EQ(GradesCelulaInteira(grade, 0, c), texto);
    }
    EXPECT_LE(cabecalho->length(), grade->viewport()->width());
    EXPECT_TRUE(d.rect().contains(QRect(grade->mapTo(&d, QPoint()), grade->size())));
    EXPECT_TRUE(d.screen()->availableGeometry().contains(d.frameGeometry()));
    if (const QByteArray retrato = qgetenv("VELORA_RETRATO_FATURAS"); !retrato.isEmpty()) {
        d.grab().save(QString::fromLocal8Bit(retrato));
    }
    d.reject();
    EXPECT_TRUE(Falhas().isEmpty()) << Falhas().toStdString();
}

// Money shows as "R$ 1.250,00" in the finance grids too: the cash entries' credit and debit, in the
// screen's grid, in its field at rest and in its search's results (the demo's 300,00 credit and 85,50 debit).
// With VELORA_RETRATO_CAIXA set (a folder), the screen and the search are saved there as pictures.
TEST_F(TelasUsaveisGrades, DinheiroNasGradesDoCaixa) {
    const QString retratos = qEnvironmentVariable("VELORA_RETRATO_CAIXA");
    janela->PnlMenu->ClicarGrupo(QStringLiteral("Financeiro"));
    auto* caixa = qobject_cast<TFrmControleCaixa*>(Abrir("sbLancamentoCaixa"));
    ASSERT_NE(caixa, nullptr);
    TDBGrade* grade = caixa->cxGrid;
    const int credito = ColunaDe(grade->model(), QStringLiteral("Crédito"));
    const int debito = ColunaDe(grade->model(), QStringLiteral("Débito"));
    QStringList creditos, debitos;
    for (int l = 0; l < grade->model()->rowCount(); ++l) {
        creditos << GradesCelulaInteira(grade, l, credito);
        debitos << GradesCelulaInteira(grade, l, debito);
    }
    EXPECT_TRUE(creditos.contains(QStringLiteral("R$ 300,00"))) << creditos.join(u'|').toStdString();
    EXPECT_TRUE(debitos.contains(QStringLiteral("R$ 85,50"))) << debitos.join(u'|').toStdString();

    // The entry with the credit, its field at rest and once the clerk is in it to type.
    ClicarCelula(grade, int(creditos.indexOf(QStringLiteral("R$ 300,00"))), credito);
    auto* campo = caixa->findChild<QLineEdit*>(QStringLiteral("edtVLR_CREDITO"));
    ASSERT_NE(campo, nullptr);
    EXPECT_EQ(campo->text(), QStringLiteral("R$ 300,00"));
    if (!retratos.isEmpty()) janela->grab().save(retratos + QStringLiteral("/caixa.png"));
    ClicarEm(campo);
    EXPECT_EQ(campo->text(), QStringLiteral("300,00"));

    QStringList receitas;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFrmEstSearchDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        d->btnSearch->click();
        QApplication::processEvents();
        const int coluna = ColunaDe(d->grdResult->model(), QStringLiteral("RECEITAS:"));
        for (int l = 0; coluna >= 0 && l < d->grdResult->model()->rowCount(); ++l)
            receitas << GradesCelulaInteira(d->grdResult, l, coluna);
        if (!retratos.isEmpty()) d->grab().save(retratos + QStringLiteral("/pesquisa.png"));
        d->reject();
    });
    caixa->SpbProcurarClick();
    QApplication::processEvents();
    EXPECT_TRUE(receitas.contains(QStringLiteral("R$ 300,00"))) << receitas.join(u'|').toStdString();
    EXPECT_TRUE(Falhas().isEmpty()) << Falhas().toStdString();
}

} // namespace
