// What the user types into the screens' dates and small controls: kept as typed, or refused once with a
// Portuguese message naming the field.
#include "FinanceiroTeste.h"
#include "TelaCompraTeste.h"

#include "app/JanelaFilha.h"
#include "business/finance/BaixaTitulo.h"
#include "business/finance/FrmBaixaTitulo.h"
#include "business/masterdata/CadastroProduto.h"
#include "business/masterdata/FrmClientes.h"
#include "business/purchases/EntradaCompra.h"
#include "business/purchases/FrmCompra.h"
#include "business/sales/FrmGeraParcelas.h"
#include "business/sales/FrmPedidoVenda.h"
#include "business/sales/FrmVendaExpressa.h"
#include "platform/core/Excecoes.h"
#include "platform/ui/EditData.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/frames/FrmFrameBotoes.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Opens the cell's editor as a double click does, types the text key by key and presses Enter.
void DigitacaoNaCelula(QAbstractItemView* grade, const QModelIndex& celula, const QString& texto) {
    grade->setFocus();
    grade->setCurrentIndex(celula);
    grade->edit(celula);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "a célula não abriu um editor de texto";
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

int DigitacaoColuna(const QAbstractItemModel* m, const QString& legenda) {
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == legenda) return c;
    return -1;
}

} // namespace

class DigitacaoTelas : public TFinanceiroDemo {};

// Gerar Faturas: the due date of an instalment is typed into its cell, with or without slashes; a text that
// is not a date is refused naming the column, and the date stays.
TEST_F(DigitacaoTelas, VencimentoDaFaturaDigitadoNaGrade) {
    Con().ExecSQL(QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, TIPONF, STATUS, NOTAFISCAL, CLIENTE) "
                                 "VALUES (704, 1, 'VENDAEXPRESSA', 'N', 704, 2)"));
    Con().ExecSQL(
        QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, VENCIMENTO, VALOR, DOCUMENTO, "
                       "PARCELA, IDVENDA) VALUES (1, 2, '2026-12-01', '2027-01-01', 100, '704-1', 1, 704)"));
    TFrmGeraParcelas d(704, Currency(100));
    d.show();
    QAbstractItemModel* m = d.GridParcelas->model();
    ASSERT_EQ(m->rowCount(), 1);
    const int vencimento = DigitacaoColuna(m, QStringLiteral("Vencimento (*)"));
    ASSERT_GE(vencimento, 0);
    const auto gravado = [&] {
        return Valor(QStringLiteral("SELECT VENCIMENTO FROM FIN_CTARECEBER WHERE IDVENDA=704")).toDate();
    };
    DigitacaoNaCelula(d.GridParcelas, m->index(0, vencimento), QStringLiteral("10012027"));
    EXPECT_EQ(gravado(), QDate(2027, 1, 10));
    DigitacaoNaCelula(d.GridParcelas, m->index(0, vencimento), QStringLiteral("15/02/2027"));
    EXPECT_EQ(gravado(), QDate(2027, 2, 15));
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'\n').toStdString();
    DigitacaoNaCelula(d.GridParcelas, m->index(0, vencimento), QStringLiteral("31022027"));
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_EQ(duplo->Mensagens[0].texto.section(QStringLiteral("\n"), -1),
              QStringLiteral("'31022027' não é uma data válida (dd/mm/aaaa) para o campo Vencimento (*)."));
    EXPECT_EQ(gravado(), QDate(2027, 2, 15));
}

// Compras typed by hand: the payable's due date without slashes is a date, and a wrong one is named by its
// column's caption.
TEST_F(DigitacaoTelas, VencimentoDaCompraSemBarras) {
    TFrmCompra* tela = TelaCompraManual(&this->tela, QStringLiteral("322"));
    tela->GridPagar->setFocus();
    ASSERT_GT(tela->Compra->Codigo(), 0);
    QAbstractItemModel* m = tela->GridPagar->model();
    const int vencimento = DigitacaoColuna(m, QStringLiteral("Vencimento"));
    ASSERT_GE(vencimento, 0);
    DigitacaoNaCelula(tela->GridPagar, m->index(0, vencimento), QStringLiteral("10012027"));
    // The row is written whole when the purchase is saved.
    tela->BtnGravar->click();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'\n').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT VENCIMENTO FROM FIN_CTAPAGAR WHERE NOTAFISCAL='322' OR DOCUMENTO "
                                   "LIKE '322%'"))
                  .toDate(),
              QDate(2027, 1, 10));
    DigitacaoNaCelula(tela->GridPagar, m->index(0, vencimento), QStringLiteral("99999999"));
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QStringLiteral("para o campo Vencimento.")))
        << duplo->Mensagens[0].texto.toStdString();
    tela->close();
}

// Pedido de Venda: a click into the date and digits typed give that date; a slip of the year is refused.
TEST_F(DigitacaoTelas, DataDoPedidoDigitadaAposUmClique) {
    auto* tela = new TFrmPedidoVenda(&this->tela);
    tela->show();
    tela->BtnAdicionarClick();
    QTest::mouseClick(tela->EdData, Qt::LeftButton, {}, QPoint(5, tela->EdData->height() / 2));
    tela->EdData->selectAll();
    QTest::keyClicks(tela->EdData, QStringLiteral("13102026"));
    QTest::keyClick(tela->EdData, Qt::Key_Tab);
    EXPECT_EQ(tela->EdData->date(), QDate(2026, 10, 13));
    EXPECT_EQ(tela->EdData->text(), QStringLiteral("13/10/2026"));
    tela->EdData->setFocus();
    tela->EdData->selectAll();
    QTest::keyClicks(tela->EdData, QStringLiteral("13/10/3202"));
    QTest::keyClick(tela->EdData, Qt::Key_Tab);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
        QStringLiteral("'13/10/3202' não é uma data válida (dd/mm/aaaa) para o campo Data Pedido.")))
        << duplo->Mensagens[0].texto.toStdString();
    EXPECT_EQ(tela->EdData->date(), QDate(2026, 10, 13));
    tela->close();
}

// Clientes - PF: a date refused is the record's only change, and leaving still asks about it.
TEST_F(DigitacaoTelas, EscAposDataRecusadaPerguntaPelasAlteracoes) {
    GTipoCliente = QStringLiteral("F");
    auto* tela = TFrmRegistro::Criar<TFrmClientes>(&this->tela);
    GTipoCliente.clear();
    tela->show();
    tela->Abrir(3);
    auto* nascimento = tela->findChild<TDBEdit*>(QStringLiteral("EditDATA_NASCIMENTO"));
    ASSERT_NE(nascimento, nullptr);
    tela->PageControl->setCurrentWidget(nascimento->parentWidget());
    nascimento->setFocus();
    nascimento->selectAll();
    QTest::keyClicks(nascimento, QStringLiteral("99999999"));
    EXPECT_FALSE(nascimento->Confirmar());
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    duplo->Respostas = {false}; // "Deseja sair sem gravar?" Não
    QTest::keyClick(tela, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(duplo->Mensagens.size(), 2);
    EXPECT_TRUE(duplo->Mensagens[1].texto.endsWith(
        QStringLiteral("Há alterações não gravadas. Deseja sair sem gravar?")));
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(tela->db->State(), DatasetState::Edit);
    tela->db->Cancel();
    tela->close();
}

// Pagar - Baixar: a payment date refused when the user leaves it is told once; the settlement stops there.
TEST_F(DigitacaoTelas, BaixaComDataDePagamentoInvalidaMostraUmaMensagem) {
    const int codigo =
        Valor(QStringLiteral(
                  "INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DOCUMENTO, VALOR, DATA, VENCIMENTO) "
                  "VALUES (1, 5, 'P-9', 100, CURRENT_DATE, CURRENT_DATE) RETURNING CODIGO"))
            .toInt();
    TFrmCtaPagarBaixas baixa(&this->tela);
    baixa.show();
    AbrirTitulo(*baixa.db_Titulo, codigo);
    TBaixaTitulo(*baixa.db_Titulo, TituloPagar).PrepararLocalizado();
    baixa.edtDataPagto->setFocus();
    baixa.edtDataPagto->selectAll();
    QTest::keyClicks(baixa.edtDataPagto, QStringLiteral("99999999"));
    QTest::mouseClick(baixa.btnBaixar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'\n').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT QUITADO FROM FIN_CTAPAGAR WHERE CODIGO=:C"),
                    {{QStringLiteral("C"), codigo}})
                  .toString(),
              QStringLiteral("N"));
}

// Clientes - PJ shows the CNPJ's mask before any record is shown; Clientes - PF the CPF's.
TEST_F(DigitacaoTelas, MascaraDoDocumentoPeloTipoDaTela) {
    for (const auto& [tipo, mascara] :
         {std::pair{"J", "99.999.999/9999-99"}, std::pair{"F", "999.999.999-99"}}) {
        GTipoCliente = QString::fromLatin1(tipo);
        std::unique_ptr<TFrmClientes> tela(TFrmRegistro::Criar<TFrmClientes>());
        GTipoCliente.clear();
        EXPECT_EQ(tela->EditDocumento->placeholderText(), QString::fromLatin1(mascara)) << tipo;
    }
}

// A group or sub-group still used by a product is not deleted; the message names a product.
TEST_F(DigitacaoTelas, GrupoEmUsoNaoEExcluido) {
    try {
        CadastroProduto::ConferirExclusaoGrupo(QStringLiteral("GRUPO"), 1);
        ADD_FAILURE() << "grupo em uso aceito";
    } catch (const EVeloraErro& e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("CF-6X100"))) << e.what();
    }
    EXPECT_FALSE(CadastroProduto::ProdutoDoGrupo(QStringLiteral("SUBGRUPO"), 1).isEmpty());
    Con().ExecSQL(QStringLiteral("INSERT INTO CAD_GRUPO (CODIGO, DESCRICAO) VALUES (90, 'SEM USO')"));
    EXPECT_NO_THROW(CadastroProduto::ConferirExclusaoGrupo(QStringLiteral("GRUPO"), 90));
}

// Venda Expressa among other screens: Ctrl+Tab in its item grid goes to the next control of the same screen,
// not to another screen.
TEST_F(DigitacaoTelas, CtrlTabSaiDaGradeParaOProximoControleDaTela) {
    QMdiArea area;
    area.resize(1366, 700);
    area.show();
    TJanelaFilha::Adicionar(&area, new QLineEdit)->show(); // another open screen
    auto* venda = new TFrmVendaExpressa;
    TJanelaFilha* janela = TJanelaFilha::Adicionar(&area, venda);
    janela->show();
    area.setActiveSubWindow(janela);
    QApplication::setActiveWindow(&area);
    venda->BtnAdicionar->click();
    venda->GridItens->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), venda->GridItens);
    QTest::keyClick(venda->GridItens, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(area.activeSubWindow(), janela);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    EXPECT_TRUE(venda->isAncestorOf(foco)) << foco->metaObject()->className();
    EXPECT_FALSE(foco == venda->GridItens || venda->GridItens->isAncestorOf(foco));
}
