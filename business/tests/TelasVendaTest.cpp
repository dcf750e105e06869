#include "business/RegistroTelas.h"
#include "business/finance/FrmBaixaTitulo.h"
#include "business/finance/TituloFinanceiro.h"
#include "business/sales/FrmGeraParcelas.h"
#include "business/sales/FrmPedidoVenda.h"
#include "business/sales/FrmVendaExpressa.h"
#include "business/sales/GeracaoParcelas.h"
#include "business/sales/PedidoVenda.h"
#include "business/tests/FinanceiroTeste.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "app/Telas.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/db/Field.h"
#include "platform/ui/EditData.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/MoedaTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/GradeTeste.h"
#include "testsupport/ui/MensageiroTeste.h"
#include "testsupport/ui/PesquisaTeste.h"
#include "testsupport/ui/VisualizacaoTeste.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

namespace {

void Tecla(QWidget* w, int tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void Digitar(QLineEdit* e, const QString& texto) {
    e->setText(texto);
    emit e->editingFinished();
}

// F8 in the look-up; in the search dialog it opens, a search with no criteria, whose codes go to
// `listados` when given, and the row of `codigo` picked.
void EscolherPorF8(TIDBEditDialog* campo, int codigo, QList<int>* listados = nullptr) {
    bool aberto = false;
    EscolherNaPesquisa(codigo, aberto, listados);
    Tecla(campo->Editor(), Qt::Key_F8);
    EXPECT_TRUE(aberto) << qPrintable(campo->objectName());
}

// A new express sale to customer 2 with one item typed into the entry line.
void VendaComItem(TFrmVendaExpressa& tela, const QString& produto, const QString& quantidade) {
    tela.BtnAdicionar->click();
    Digitar(tela.EditCliente->Editor(), QStringLiteral("2"));
    tela.EdProduto->setText(produto);
    tela.EdQuantidade->setText(quantidade);
    tela.BtnIncluirItem->click();
}

// A new sales order to customer 2 with one item typed into the entry line.
void PedidoComItem(TFrmPedidoVenda& tela, const QString& referencia, const QString& quantidade) {
    tela.BtnAdicionarClick();
    Digitar(tela.EditCliente->Editor(), QStringLiteral("2"));
    tela.EdReferencia->setText(referencia);
    tela.EdQuantidade->setText(quantidade);
    tela.BtnIncluirItem->click();
}

class TelasVenda : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        CarregarParametros();
    }
    TMensageiroTeste::Instalado mensagens;
};

TEST_F(TelasVenda, VendaDigitadaGeraParcelasSemConcluir) {
    RegistrarTelasNegocio();
    EXPECT_TRUE(TelaRegistrada(QStringLiteral("TFrmVendaExpressa")));
    EXPECT_TRUE(TelaRegistrada(QStringLiteral("TFrmPedidoVenda")));

    TFrmVendaExpressa tela;
    tela.show();
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Venda Expressa"));
    tela.BtnAdicionar->click();
    EXPECT_EQ(GOpcaoVenda, QStringLiteral("S"));
    EXPECT_EQ(tela.LbTotal->text(), QStringLiteral("TOTAL: R$ 0,00"));
    Digitar(tela.EditCliente->Editor(), QStringLiteral("2"));
    EXPECT_EQ(tela.LbCliente->text(), QStringLiteral("CONSTRUTORA HORIZONTE LTDA"));
    EXPECT_EQ(tela.EditVendedor->Text(), QStringLiteral("1"));
    EXPECT_EQ(tela.LbVendedor->text(), QStringLiteral("CARLOS EDUARDO LIMA"));
    EXPECT_EQ(GClienteVenda, 2);

    tela.EdProduto->setText(QStringLiteral("CF-6X100"));
    tela.EdQuantidade->setText(QStringLiteral("3"));
    tela.EdValorUnitario->setText(QStringLiteral("3,33"));
    tela.EdDesconto->setText(QStringLiteral("10"));
    tela.BtnIncluirItem->click();
    ASSERT_FALSE(tela.EdCodigo->text().isEmpty());
    const int venda = tela.EdCodigo->text().toInt();
    EXPECT_EQ(tela.GridItens->model()->rowCount(), 1);
    EXPECT_EQ(tela.LbTotal->text(), QStringLiteral("TOTAL: R$ 8,99"));

    // The instalment dialog: the customer's name beside its code, payment form 4 typed in with its name
    // shown, F3 generates, F11 (as its caption says) and F6 ask, from the grid as from the dialog, F5
    // confirms.
    QStringList titulos;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFrmGeraParcelas*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        titulos << d->LbTitulo->text() << d->LbCliente->text();
        Digitar(d->EdFormaPagto->Editor(), QStringLiteral("4"));
        titulos << d->LbFormaPagto->text();
        Tecla(d, Qt::Key_F3);
        titulos << QString::number(d->GridParcelas->model()->rowCount()) << d->LbTotal->text();
        mensagens->Respostas = {false, false};
        d->GridParcelas->setFocus();
        Tecla(d->GridParcelas, Qt::Key_F11);
        Tecla(d, Qt::Key_F6);
        d->BtnSair->click(); // refused while instalments exist
        Tecla(d, Qt::Key_F5);
    });
    tela.BtnGravar->click();
    EXPECT_EQ(titulos,
              (QStringList{QStringLiteral("Gerar Parcelas (R$ 8,99)"),
                           QStringLiteral("CONSTRUTORA HORIZONTE LTDA"), QStringLiteral("DUPLICATA 28 DIAS"),
                           QStringLiteral("1"), QStringLiteral("Valor Total: R$ 8,99")}));
    const QStringList textos = mensagens->Textos();
    EXPECT_EQ(textos.count(QStringLiteral("Excluir faturas?")), 2);
    EXPECT_TRUE(textos.contains(QStringLiteral("Clique em Gravar e Sair (F5).")));
    // "Deseja concluir esta venda?" answered no: open, with its instalment.
    EXPECT_EQ(textos.last(), QStringLiteral("Deseja concluir esta venda?"));
    EXPECT_FALSE(TVendaExpressa::Concluida(venda));
    EXPECT_EQ(TGeracaoParcelas::Quantidade(venda), 1);
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral("SELECT VENCIMENTO FROM FIN_CTARECEBER WHERE IDVENDA = :V"),
                              {{QStringLiteral("V"), venda}})
                  .toDate(),
              QDate::currentDate().addDays(28));
}

TEST_F(TelasVenda, PedidoDigitadoEFechadoSemItens) {
    auto* tela = new TFrmPedidoVenda;
    tela->show();
    tela->BtnAdicionarClick();
    EXPECT_EQ(tela->EdDataEntrega->date(), QDate::currentDate().addDays(7));
    tela->EdData->setDate(QDate(2024, 5, 30));
    emit tela->EdData->editingFinished();
    EXPECT_EQ(tela->EdDataEntrega->date(), QDate(2024, 6, 6));
    Digitar(tela->EditCliente->Editor(), QStringLiteral("2"));
    EXPECT_EQ(tela->EdFormaPagto->Text(), QStringLiteral("2"));
    tela->EdTabela->SetText(QStringLiteral("1"));
    tela->EdReferencia->setText(QStringLiteral("CF-6X100"));
    tela->EdQuantidade->setText(QStringLiteral("10"));
    tela->BtnIncluirItem->click();
    const int pedido = tela->EdCodigo->text().toInt();
    ASSERT_GT(pedido, 0);
    EXPECT_EQ(tela->LbValorLiquido->text(), QStringLiteral("Valor Liquido: R$ 77,00"));
    EXPECT_EQ(tela->GridItens->model()->rowCount(), 1);

    // The item deleted, closing asks before the empty order goes.
    tela->GridItens->setCurrentIndex(tela->GridItens->model()->index(0, 0));
    mensagens->Respostas = {true, true};
    tela->ExcluirItem();
    EXPECT_EQ(tela->LbValorLiquido->text(), QStringLiteral("Valor Liquido: R$ 0,00"));
    tela->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TCabecalhoPedido lido;
    EXPECT_FALSE(TPedidoVenda::Carregar(pedido, lido));
    EXPECT_TRUE(mensagens->Mensagens.last().pergunta);
}

TEST_F(TelasVenda, ProcurarSomenteDaEmpresa) {
    banco->Executar({
        QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, TIPONF, STATUS, CLIENTE, NOTAFISCAL) "
                       "VALUES (700, 2, 'VENDAEXPRESSA', 'N', 3, 77)"),
        QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, TIPONF, STATUS, CLIENTE, NOTAFISCAL) "
                       "VALUES (701, 1, 'VENDAEXPRESSA', 'N', 2, 77)"),
    });
    QTemporaryDir registro;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registro.path());
    TFrmVendaExpressa tela;
    tela.show();
    int achados = -1;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFrmEstSearchDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        if (d->FLinhas.isEmpty()) d->AdicionarLinha();
        QComboBox* campo = d->FLinhas[0].cbxField;
        campo->setCurrentIndex(campo->findText(QStringLiteral("NOTA FISCAL:")));
        emit campo->activated(campo->currentIndex());
        d->FLinhas[0].edtValue->setText(QStringLiteral("77"));
        d->Pesquisar();
        achados = d->SearchDataset->Active() ? d->SearchDataset->RecordCount() : 0;
        d->Ok();
        if (d->isVisible()) d->reject();
    });
    tela.BtnProcurar->click();
    EXPECT_EQ(achados, 1);
    EXPECT_EQ(tela.EdCodigo->text(), QStringLiteral("701"));
    EXPECT_EQ(tela.LbCliente->text(), QStringLiteral("CONSTRUTORA HORIZONTE LTDA"));
}

// The order's salesperson: a typed code must be a salesperson or a representative (anything else shows the
// not-found mark), while the search lists the whole sales staff.
TEST_F(TelasVenda, VendedorDoPedidoSomenteVendedorOuRepresentante) {
    banco->Executar({
        QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME) "
                       "VALUES (50, 'REPRESENTANTE', 'F', 'REPRESENTANTE SUL')"),
        QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME) "
                       "VALUES (51, 'BALCONISTA', 'F', 'BALCAO CENTRO')"),
    });
    TFrmPedidoVenda tela;
    tela.show();
    tela.BtnAdicionarClick();
    auto* nome = tela.findChild<QLineEdit*>(QStringLiteral("EdVendedorNome"));
    ASSERT_TRUE(nome);
    const struct {
        const char* codigo;
        const char* nome;
    } casos[] = {{"1", "CARLOS EDUARDO LIMA"},
                 {"50", "REPRESENTANTE SUL"},
                 {"51", "***"},
                 {"2", "***"},
                 {"6", "***"},
                 {"999", "***"}};
    for (const auto& c : casos) {
        tela.EdVendedor->SetText(QString::fromLatin1(c.codigo));
        EXPECT_EQ(nome->text(), QString::fromUtf8(c.nome)) << c.codigo;
    }

    QTemporaryDir registro;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registro.path());
    QList<int> listados;
    EscolherPorF8(tela.EdVendedor, 51, &listados);
    std::sort(listados.begin(), listados.end());
    EXPECT_EQ(listados, (QList<int>{1, 50, 51}));
    // The picked code comes back into the field, checked as a typed one.
    EXPECT_EQ(tela.EdVendedor->Text(), QStringLiteral("51"));
    EXPECT_EQ(nome->text(), QStringLiteral("***"));
}

// Venda Expressa by keyboard: F8 in "Cliente: Tecle F8" searches and the pick counts as the customer
// chosen; a product typed brings its price and quantity 1; Insert in "Vlr Unitário" includes the item.
TEST_F(TelasVenda, VendaExpressaPeloTeclado) {
    QTemporaryDir registro;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registro.path());
    TFrmVendaExpressa tela;
    tela.show();
    tela.BtnAdicionar->click();
    EscolherPorF8(tela.EditCliente, 2);
    EXPECT_EQ(tela.EditCliente->Text(), QStringLiteral("2"));
    EXPECT_EQ(tela.LbCliente->text(), QStringLiteral("CONSTRUTORA HORIZONTE LTDA"));
    EXPECT_EQ(tela.EditVendedor->Text(), QStringLiteral("1"));
    EXPECT_EQ(GClienteVenda, 2);

    Digitar(tela.EdProduto, QStringLiteral("cf-6x100"));
    EXPECT_EQ(tela.EdValorUnitario->text(), QStringLiteral("8,10"));
    EXPECT_EQ(tela.EdQuantidade->text(), QStringLiteral("1"));
    // A price or quantity typed first is kept.
    tela.EdQuantidade->setText(QStringLiteral("2"));
    tela.EdValorUnitario->setText(QStringLiteral("7,50"));
    Digitar(tela.EdProduto, QStringLiteral("CF-6X100"));
    EXPECT_EQ(tela.EdValorUnitario->text(), QStringLiteral("7,50"));
    EXPECT_EQ(tela.EdQuantidade->text(), QStringLiteral("2"));

    Tecla(tela.EdValorUnitario, Qt::Key_Insert);
    EXPECT_EQ(tela.GridItens->model()->rowCount(), 1);
    EXPECT_EQ(tela.LbTotal->text(), QStringLiteral("TOTAL: R$ 15,00"));
    EXPECT_TRUE(tela.EdProduto->text().isEmpty());
}

// Gerar Faturas of a sale with neither customer nor payment form: both name fields say what to fill in, an
// unknown code says it again, a known one shows its name; F8 on the payment form searches and the pick
// goes into the sale.
TEST_F(TelasVenda, GerarFaturasMostraNomesEPesquisaPagamento) {
    banco->Executar({QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, TIPONF, STATUS, NOTAFISCAL) "
                                    "VALUES (703, 1, 'VENDAEXPRESSA', 'N', 703)")});
    QTemporaryDir registro;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registro.path());
    TFrmGeraParcelas d(703, C("100"));
    d.show();
    EXPECT_EQ(d.LbCliente->placeholderText(), QStringLiteral("<informar cliente>"));
    EXPECT_EQ(d.LbFormaPagto->placeholderText(), QStringLiteral("<informar pagamento>"));
    EXPECT_TRUE(d.LbCliente->text().isEmpty());
    const struct {
        TIDBEditDialog* campo;
        QLineEdit* nome;
        const char* codigo;
        const char* esperado;
    } casos[] = {{d.EdCliente, d.LbCliente, "999", "<informar cliente>"},
                 {d.EdCliente, d.LbCliente, "3", "ANA PAULA FERREIRA"},
                 {d.EdFormaPagto, d.LbFormaPagto, "77", "<informar pagamento>"},
                 {d.EdFormaPagto, d.LbFormaPagto, "", "<informar pagamento>"}};
    for (const auto& c : casos) {
        Digitar(c.campo->Editor(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(c.nome->text(), QString::fromUtf8(c.esperado)) << c.codigo;
    }

    EscolherPorF8(d.EdFormaPagto, 4);
    EXPECT_EQ(d.LbFormaPagto->text(), QStringLiteral("DUPLICATA 28 DIAS"));
    const ResultSet venda =
        Con().Query(QStringLiteral("SELECT CLIENTE, FORMAPAGTO FROM VENDAS WHERE CODIGO = 703"));
    ASSERT_EQ(venda.Linhas.size(), 1u);
    EXPECT_EQ(venda.Linhas[0][0].toInt(), 3);
    EXPECT_EQ(venda.Linhas[0][1].toInt(), 4);
}

// The express sale's instalments are the split of its amount: "Valor" cannot be typed in the grid (the due
// date still can), so the receivables always add up to the sale.
TEST_F(TelasVenda, GerarFaturasDaVendaNaoAceitaValorDigitado) {
    banco->Executar(
        {QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, TIPONF, STATUS, CLIENTE, FORMAPAGTO) "
                        "VALUES (705, 1, 'VENDAEXPRESSA', 'N', 2, 4)")});
    TFrmGeraParcelas d(705, C("1486034.93"));
    d.show();
    d.BtnGerarParcelasClick();
    ASSERT_EQ(d.GridParcelas->model()->rowCount(), 1);
    const auto valor = [this] {
        return Con()
            .QueryValue(QStringLiteral("SELECT VALOR FROM FIN_CTARECEBER WHERE IDVENDA=705"))
            .value<Currency>();
    };
    ASSERT_EQ(valor(), C("1486034.93"));
    EXPECT_TRUE(CelulaEditavel(d.GridParcelas, 0, QStringLiteral("VENCIMENTO")));
    EXPECT_FALSE(CelulaEditavel(d.GridParcelas, 0, QStringLiteral("VALOR")));
    // A double click or a key opens no editor on it, and nothing written there is kept.
    const QModelIndex celula =
        d.GridParcelas->model()->index(0, ColunaDoCampo(d.GridParcelas, QStringLiteral("VALOR")));
    d.GridParcelas->setFocus();
    d.GridParcelas->setCurrentIndex(celula);
    d.GridParcelas->edit(celula);
    EXPECT_EQ(d.GridParcelas->indexWidget(celula), nullptr);
    EXPECT_FALSE(d.GridParcelas->model()->setData(celula, QStringLiteral("1.234,56"), Qt::EditRole));
    EXPECT_EQ(valor(), C("1486034.93"));
    EXPECT_EQ(d.LbTotal->text(), QStringLiteral("Valor Total: R$ 1.486.034,93"));
}

// The express sale's printout opens at 120%.
TEST_F(TelasVenda, RomaneioAbreComZoom) {
    banco->Executar(
        {QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, TIPONF, STATUS, CLIENTE, NOTAFISCAL) "
                        "VALUES (702, 1, 'VENDAEXPRESSA', 'S', 2, 702)")});
    TFrmVendaExpressa tela;
    tela.show();
    tela.MostrarVenda(702);
    double zoom = -1;
    QString titulo;
    EXPECT_TRUE(VerVisualizacao([&] { tela.BtnImprimir->click(); }, [&](TJanelaVisualizacao& janela) {
        titulo = janela.windowTitle();
        zoom = janela.Zoom();
    }));
    EXPECT_EQ(titulo, QStringLiteral("ROMANEIO DE VENDA"));
    EXPECT_DOUBLE_EQ(zoom, 1.2);
}

} // namespace

namespace {

// A column of the document's item with that product, as "8.99".
QString ValorItem(Connection& con, const char* tabela, const char* coluna, int documento, const char* produto) {
    const bool pedido = QByteArray(tabela) == "PEDIDOS_ITENS";
    return con
        .QueryValue(QStringLiteral("SELECT %1 FROM %2 WHERE CODIGO=:C AND %3=:P")
                        .arg(QLatin1String(coluna), QLatin1String(tabela),
                             pedido ? QStringLiteral("REFERENCIA") : QStringLiteral("PRODUTO")),
                    {{QStringLiteral("C"), documento}, {QStringLiteral("P"), QString::fromLatin1(produto)}})
        .value<Currency>()
        .ToString(2);
}

} // namespace

// An express sale's item changed in the grid: quantity, price and discount typed over, the item and the
// sale's totals computed again; a new reference brings its product's price; "Excluir Item" in the grid's
// popup (Ctrl+Delete) asks and removes it; once the sale is concluded the grid refuses.
TEST_F(TelasVenda, VendaExpressaItemAlteradoNaGrade) {
    TFrmVendaExpressa tela;
    tela.show();
    VendaComItem(tela, QStringLiteral("CF-6X100"), QStringLiteral("1"));
    const int venda = tela.EdCodigo->text().toInt();
    ASSERT_GT(venda, 0);
    EXPECT_EQ(tela.LbTotal->text(), QStringLiteral("TOTAL: R$ 8,10"));

    DigitarNaGrade(tela.GridItens, 0, QStringLiteral("QUANTIDADE"), QStringLiteral("3"));
    DigitarNaGrade(tela.GridItens, 0, QStringLiteral("VLR_UNIT"), QStringLiteral("3,33"));
    DigitarNaGrade(tela.GridItens, 0, QStringLiteral("DESCONTO"), QStringLiteral("10"));
    EXPECT_EQ(ValorItem(Con(), "VENDAS_ITENS", "VLR_DESCONTO", venda, "CF-6X100"), QStringLiteral("1.00"));
    EXPECT_EQ(ValorItem(Con(), "VENDAS_ITENS", "VLR_TOTAL", venda, "CF-6X100"), QStringLiteral("8.99"));
    EXPECT_EQ(tela.LbTotal->text(), QStringLiteral("TOTAL: R$ 8,99"));
    EXPECT_EQ(tela.LbQtdeTotal->text(), QStringLiteral("QTDE TOTAL: 3"));
    EXPECT_EQ(tela.GridItens->model()->rowCount(), 1);

    DigitarNaGrade(tela.GridItens, 0, QStringLiteral("PRODUTO"), QStringLiteral("mart-27"));
    EXPECT_EQ(ValorItem(Con(), "VENDAS_ITENS", "VLR_UNIT", venda, "MART-27"), QStringLiteral("31.50"));
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral("SELECT DESCRICAO FROM VENDAS_ITENS WHERE CODIGO=:C"),
                              {{QStringLiteral("C"), venda}})
                  .toString(),
              QStringLiteral("MARTELO UNHA 27 MM CABO DE MADEIRA"));
    // 3 x 31,50 less 10%.
    EXPECT_EQ(tela.LbTotal->text(), QStringLiteral("TOTAL: R$ 85,05"));

    // A quantity that is no number is refused naming its column, and the item stays as it was.
    mensagens->Mensagens.clear();
    DigitarNaGrade(tela.GridItens, 0, QStringLiteral("QUANTIDADE"), QStringLiteral("três"));
    EXPECT_EQ(mensagens->Textos(), QStringList{QStringLiteral("'três' não é um número para o campo Qtde.")});
    EXPECT_EQ(ValorItem(Con(), "VENDAS_ITENS", "QUANTIDADE", venda, "MART-27"), QStringLiteral("3.00"));
    // Typed as the user writes it: "." groups thousands.
    DigitarNaGrade(tela.GridItens, 0, QStringLiteral("VLR_UNIT"), QStringLiteral("1.234,56"));
    EXPECT_EQ(ValorItem(Con(), "VENDAS_ITENS", "VLR_UNIT", venda, "MART-27"), QStringLiteral("1234.56"));

    ASSERT_TRUE(tela.AcaoExcluirItem);
    EXPECT_EQ(tela.AcaoExcluirItem->text(), QStringLiteral("Excluir Item"));
    EXPECT_EQ(tela.AcaoExcluirItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    tela.GridItens->setCurrentIndex(tela.GridItens->model()->index(0, 0));
    mensagens->Mensagens.clear();
    mensagens->Respostas = {true};
    tela.AcaoExcluirItem->trigger();
    EXPECT_EQ(mensagens->Textos(), QStringList{QStringLiteral("Excluir item selecionado?")});
    EXPECT_EQ(tela.GridItens->model()->rowCount(), 0);
    EXPECT_EQ(tela.LbTotal->text(), QStringLiteral("TOTAL: R$ 0,00"));

    // Concluded: the typed change is refused with the sale's message and nothing changes.
    tela.EdProduto->setText(QStringLiteral("CF-6X100"));
    tela.BtnIncluirItem->click();
    Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET STATUS='S' WHERE CODIGO=:C"),
                  {{QStringLiteral("C"), venda}});
    tela.MostrarVenda(venda);
    mensagens->Mensagens.clear();
    DigitarNaGrade(tela.GridItens, 0, QStringLiteral("QUANTIDADE"), QStringLiteral("7"));
    EXPECT_EQ(mensagens->Textos(), QStringList{QStringLiteral("Venda já foi concluída")});
    EXPECT_EQ(ValorItem(Con(), "VENDAS_ITENS", "QUANTIDADE", venda, "CF-6X100"), QStringLiteral("1.00"));
}

// Every cell of an item is seen whole in the grid of the express sale and of the order, as wide as a
// 1366x768 display leaves beside the menu: the description takes the room the figures leave.
TEST_F(TelasVenda, ItensInteirosNaGrade) {
    auto conferir = [](QTableView* grade, const char* tela) {
        QApplication::processEvents();
        QAbstractItemModel* m = grade->model();
        ASSERT_GE(m->rowCount(), 1) << tela;
        const QFontMetrics medida = grade->fontMetrics();
        for (int coluna = 0; coluna < m->columnCount(); ++coluna) {
            if (grade->isColumnHidden(coluna)) continue;
            const QString texto = m->index(0, coluna).data().toString();
            EXPECT_GE(grade->columnWidth(coluna), medida.horizontalAdvance(texto) + 6)
                << tela << ", " << m->headerData(coluna, Qt::Horizontal).toString().toStdString() << ": "
                << texto.toStdString();
        }
    };
    {
        TFrmVendaExpressa tela;
        tela.resize(1160, 700);
        tela.show();
        VendaComItem(tela, QStringLiteral("PAR-4X40"), QStringLiteral("1"));
        conferir(tela.GridItens, "Venda Expressa");
    }
    {
        TFrmPedidoVenda tela;
        tela.resize(1160, 700);
        tela.show();
        PedidoComItem(tela, QStringLiteral("PAR-4X40"), QStringLiteral("2"));
        conferir(tela.GridItens, "Pedido de Venda");
    }
}

// A sales order's item changed in the grid: the order is computed again by the database; a reference
// that is no product is refused and the item kept; "Excluir Item" removes it.
// A saved order keeps its payment form and carrier when the user only passes through the customer code, by
// mouse or keyboard; choosing another customer brings that customer's own defaults, as on a new order.
TEST_F(TelasVenda, PedidoGuardaFormaETransportadoraAoPassarPeloCliente) {
    // Customer 3's defaults: payment form 1 and no carrier.
    Con().ExecSQL(
        QStringLiteral("UPDATE PEDIDOS SET CLIENTE=3, FORMAPAGTO=4, TRANSPORTADORA=6 WHERE CODIGO=1"));
    TFrmPedidoVenda tela;
    tela.show();
    QApplication::setActiveWindow(&tela);
    tela.MostrarPedido(1);
    const auto gravado = [this] {
        const ResultSet r =
            Con().Query(QStringLiteral("SELECT CLIENTE, FORMAPAGTO, COALESCE(TRANSPORTADORA, 0) FROM PEDIDOS "
                                       "WHERE CODIGO=1"));
        return QStringLiteral("%1 %2 %3")
            .arg(r.Linhas[0][0].toInt())
            .arg(r.Linhas[0][1].toInt())
            .arg(r.Linhas[0][2].toInt())
            .toStdString();
    };
    const auto naTela = [&] {
        return QStringLiteral("%1 %2 %3")
            .arg(tela.EditCliente->Text(), tela.EdFormaPagto->Text(), tela.EdTransportadora->Text())
            .toStdString();
    };
    QLineEdit* cliente = tela.EditCliente->Editor();
    // By mouse: into the customer code, then into "Observação"; by keyboard: into the code and Tab out of it.
    QTest::mouseClick(cliente, Qt::LeftButton);
    ASSERT_TRUE(cliente->hasFocus());
    QTest::mouseClick(tela.EdObservacao, Qt::LeftButton);
    ASSERT_TRUE(tela.EdObservacao->hasFocus());
    EXPECT_EQ(naTela(), "3 4 6");
    cliente->setFocus();
    QTest::keyClick(cliente, Qt::Key_Tab);
    EXPECT_FALSE(cliente->hasFocus());
    EXPECT_EQ(naTela(), "3 4 6");
    tela.BtnGravar->click();
    EXPECT_EQ(gravado(), "3 4 6");
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Textos().join('|').toStdString();

    // Another customer typed in: its payment form and carrier (none) take the order's.
    QTest::mouseClick(cliente, Qt::LeftButton);
    cliente->selectAll();
    QTest::keyClicks(cliente, QStringLiteral("2"));
    QTest::mouseClick(tela.EdObservacao, Qt::LeftButton);
    EXPECT_EQ(naTela(), "2 2 ");
    tela.BtnGravar->click();
    EXPECT_EQ(gravado(), "2 2 0");
}

// The same for the express sale being changed: passing through the customer code keeps the sale's payment
// form (chosen in "Gerar Faturas"), which is saved with the header before an item is changed.
TEST_F(TelasVenda, VendaGuardaFormaAoPassarPeloCliente) {
    TFrmVendaExpressa tela;
    tela.show();
    QApplication::setActiveWindow(&tela);
    VendaComItem(tela, QStringLiteral("CF-6X100"), QStringLiteral("1"));
    const int venda = tela.EdCodigo->text().toInt();
    ASSERT_GT(venda, 0);
    const Params chave{{QStringLiteral("V"), venda}};
    Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET CLIENTE=3, FORMAPAGTO=4 WHERE CODIGO=:V"), chave);
    tela.MostrarVenda(venda);
    tela.BtnAlterar->click();
    QLineEdit* cliente = tela.EditCliente->Editor();
    QTest::mouseClick(cliente, Qt::LeftButton);
    ASSERT_TRUE(cliente->hasFocus());
    QTest::mouseClick(tela.EdProduto, Qt::LeftButton);
    ASSERT_TRUE(tela.EdProduto->hasFocus());
    DigitarNaGrade(tela.GridItens, 0, QStringLiteral("QUANTIDADE"), QStringLiteral("2"));
    const ResultSet gravada =
        Con().Query(QStringLiteral("SELECT QTDE_PRODUTOS, FORMAPAGTO FROM VENDAS WHERE CODIGO=:V"), chave);
    EXPECT_EQ(gravada.Linhas[0][0].value<Currency>(), C("2"));
    EXPECT_EQ(gravada.Linhas[0][1].toInt(), 4);
}

TEST_F(TelasVenda, PedidoItemAlteradoNaGrade) {
    TFrmPedidoVenda tela;
    tela.show();
    PedidoComItem(tela, QStringLiteral("PAR-4X40"), QStringLiteral("2"));
    const int pedido = tela.EdCodigo->text().toInt();
    ASSERT_GT(pedido, 0);
    EXPECT_EQ(tela.LbValorLiquido->text(), QStringLiteral("Valor Liquido: R$ 19,20"));

    DigitarNaGrade(tela.GridItens, 0, QStringLiteral("QTDE"), QStringLiteral("5"));
    EXPECT_EQ(ValorItem(Con(), "PEDIDOS_ITENS", "QTDE", pedido, "PAR-4X40"), QStringLiteral("5.00"));
    EXPECT_EQ(tela.LbValorLiquido->text(), QStringLiteral("Valor Liquido: R$ 48,00"));
    EXPECT_EQ(tela.LbPecas->text(), QStringLiteral("Total de Peças: 5"));
    DigitarNaGrade(tela.GridItens, 0, QStringLiteral("VLR_UNIT"), QStringLiteral("10"));
    EXPECT_EQ(tela.LbValorLiquido->text(), QStringLiteral("Valor Liquido: R$ 50,00"));

    mensagens->Mensagens.clear();
    DigitarNaGrade(tela.GridItens, 0, QStringLiteral("REFERENCIA"), QStringLiteral("NAO-EXISTE"));
    EXPECT_EQ(mensagens->Textos(), QStringList{QStringLiteral("Produto não cadastro no estoque.")});
    EXPECT_EQ(ValorItem(Con(), "PEDIDOS_ITENS", "QTDE", pedido, "PAR-4X40"), QStringLiteral("5.00"));
    DigitarNaGrade(tela.GridItens, 0, QStringLiteral("REFERENCIA"), QStringLiteral("TRENA-5M"));
    EXPECT_EQ(ValorItem(Con(), "PEDIDOS_ITENS", "VLR_UNIT", pedido, "TRENA-5M"), QStringLiteral("20.40"));
    EXPECT_EQ(tela.LbValorLiquido->text(), QStringLiteral("Valor Liquido: R$ 102,00"));

    // An arrow down out of the cell saves it too, as the grid's caption says, and moves to the next item.
    tela.EdReferencia->setText(QStringLiteral("MART-27"));
    tela.EdQuantidade->setText(QStringLiteral("1"));
    tela.BtnIncluirItem->click();
    ASSERT_EQ(tela.GridItens->model()->rowCount(), 2);
    DigitarNaGrade(tela.GridItens, 0, QStringLiteral("QTDE"), QStringLiteral("6"), Qt::Key_Down);
    EXPECT_EQ(ValorItem(Con(), "PEDIDOS_ITENS", "QTDE", pedido, "TRENA-5M"), QStringLiteral("6.00"));
    EXPECT_EQ(tela.GridItens->currentIndex().row(), 1);
    EXPECT_EQ(tela.LbValorLiquido->text(), QStringLiteral("Valor Liquido: R$ 153,90"));

    tela.GridItens->setCurrentIndex(tela.GridItens->model()->index(0, 0));
    mensagens->Respostas = {true};
    tela.AcaoExcluirItem->trigger();
    EXPECT_EQ(tela.GridItens->model()->rowCount(), 1);
    EXPECT_EQ(tela.LbValorLiquido->text(), QStringLiteral("Valor Liquido: R$ 31,50"));
}

namespace {

// The item rows of a sale (PRODUTO) or an order (REFERENCIA) with the product each keeps (IDPRODUTO), in ID
// order, as "name/code".
QStringList ItensGravados(Connection& con, bool pedido, int documento) {
    const ResultSet r = con.Query(
        pedido
            ? QStringLiteral("SELECT REFERENCIA, COALESCE(IDPRODUTO, 0) FROM PEDIDOS_ITENS WHERE CODIGO=:C "
                             "ORDER BY ID")
            : QStringLiteral("SELECT PRODUTO, COALESCE(IDPRODUTO, 0) FROM VENDAS_ITENS WHERE CODIGO=:C "
                             "ORDER BY ID"),
        {{QStringLiteral("C"), documento}});
    QStringList itens;
    for (const auto& l : r.Linhas)
        itens << l[0].toString() + u'/' + l[1].toString();
    return itens;
}

// The product typed into the entry line, Tab to the quantity, Insert.
void DigitarProduto(QLineEdit* produto, const QString& texto) {
    produto->setFocus();
    produto->clear();
    QTest::keyClicks(produto, texto);
    QTest::keyClick(produto, Qt::Key_Tab);
    QTest::keyClick(produto, Qt::Key_Insert);
}

// A new sales order or express sale to customer 2 with a "PAR-4X40" item, on screen in the active window:
// its entry line's product field, its code and its item grid.
struct TDocumentoNaTela {
    std::unique_ptr<QWidget> janela;
    QLineEdit *produto = nullptr, *codigo = nullptr;
    QTableView* grade = nullptr;
    QString campoProduto;
};
TDocumentoNaTela DocumentoComItem(bool pedido) {
    TDocumentoNaTela d;
    if (pedido) {
        auto* tela = new TFrmPedidoVenda;
        d.janela.reset(tela);
        tela->show();
        PedidoComItem(*tela, QStringLiteral("PAR-4X40"), QStringLiteral("1"));
        std::tie(d.produto, d.codigo, d.grade) =
            std::tuple(tela->EdReferencia, tela->EdCodigo, tela->GridItens);
        d.campoProduto = QStringLiteral("REFERENCIA");
    } else {
        auto* tela = new TFrmVendaExpressa;
        d.janela.reset(tela);
        tela->show();
        VendaComItem(*tela, QStringLiteral("PAR-4X40"), QStringLiteral("1"));
        std::tie(d.produto, d.codigo, d.grade) = std::tuple(tela->EdProduto, tela->EdCodigo, tela->GridItens);
        d.campoProduto = QStringLiteral("PRODUTO");
    }
    QApplication::setActiveWindow(d.janela.get());
    return d;
}

Currency Estoque(Connection& con, int produto) {
    return con
        .QueryValue(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO=:C"),
                    {{QStringLiteral("C"), produto}})
        .value<Currency>();
}

// The sale's instalments in payment form 4 and the sale concluded (its stock written off).
void ConcluirVenda(Connection& con, TMensageiroTeste& mensagens, int venda) {
    const Currency total = TVendaExpressa::PrepararFaturas(venda);
    con.ExecSQL(QStringLiteral("UPDATE VENDAS SET FORMAPAGTO = 4 WHERE CODIGO = :C"),
                {{QStringLiteral("C"), venda}});
    ASSERT_TRUE(TGeracaoParcelas::Gerar(venda, total));
    mensagens.Respostas = {true};
    ASSERT_TRUE(TVendaExpressa::FecharVenda(venda));
}

} // namespace

// A product named by its code fills the item and is the item's product in the row: the sale kept it with
// IDPRODUTO NULL (no stock written off, an invoice with an empty cProd), the order refused it. A text that
// names no product of the company is refused, in the entry line and in the grid's cell, and nothing is
// written.
TEST_F(TelasVenda, ProdutoDigitadoPeloCodigoEOProdutoDoItem) {
    const QString naoExiste = QStringLiteral("Produto informado \"%1\" não existe");
    const QString naoCadastrado = QStringLiteral("Produto não cadastro no estoque.");
    for (const bool pedido : {false, true}) {
        SCOPED_TRACE(pedido ? "pedido" : "venda expressa");
        const TDocumentoNaTela tela = DocumentoComItem(pedido);
        QLineEdit* produto = tela.produto;
        const int documento = tela.codigo->text().toInt();
        ASSERT_GT(documento, 0);
        const QString par = QStringLiteral("PAR-4X40/2");
        const QString martelo = QStringLiteral("MART-27/3");
        const QString trena = QStringLiteral("TRENA-5M/4");
        ASSERT_EQ(ItensGravados(Con(), pedido, documento), QStringList{par});

        // By the code, and by the reference as typed in lower case.
        DigitarProduto(produto, QStringLiteral("3"));
        DigitarProduto(produto, QStringLiteral(" trena-5m"));
        EXPECT_EQ(ItensGravados(Con(), pedido, documento), (QStringList{par, martelo, trena}));
        EXPECT_EQ(
            ValorItem(Con(), pedido ? "PEDIDOS_ITENS" : "VENDAS_ITENS", "VLR_UNIT", documento, "MART-27"),
            QStringLiteral("31.50"));

        // The other company's product (5) and texts that name none.
        for (const char* texto : {"5", "999", "NADA"}) {
            mensagens->Mensagens.clear();
            DigitarProduto(produto, QString::fromLatin1(texto));
            EXPECT_EQ(mensagens->Textos(),
                      QStringList{pedido ? naoCadastrado : naoExiste.arg(QString::fromLatin1(texto))});
            mensagens->Mensagens.clear();
            DigitarNaGrade(tela.grade, 0, tela.campoProduto, QString::fromLatin1(texto));
            EXPECT_EQ(mensagens->Textos(),
                      QStringList{pedido ? naoCadastrado : naoExiste.arg(QString::fromLatin1(texto))});
            // The cell keeps the text refused, to be corrected; Esc gives it up.
            auto* editor = qobject_cast<QLineEdit*>(tela.grade->indexWidget(tela.grade->currentIndex()));
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), QString::fromLatin1(texto));
            Tecla(editor, Qt::Key_Escape);
        }
        // In the cell, by the code.
        DigitarNaGrade(tela.grade, 0, tela.campoProduto, QStringLiteral("4"));
        EXPECT_EQ(ItensGravados(Con(), pedido, documento), (QStringList{trena, martelo, trena}));
        if (pedido) continue;

        // Concluded, the sale writes off the stock of the products typed by their code.
        const Currency marteloAntes = Estoque(Con(), 3), trenaAntes = Estoque(Con(), 4);
        ConcluirVenda(Con(), *mensagens, documento);
        EXPECT_EQ(Estoque(Con(), 3), marteloAntes - Currency(1));
        EXPECT_EQ(Estoque(Con(), 4), trenaAntes - Currency(2));
    }
}

// Two products of one reference as a purchase import stores it, in lower case ("kit-a1", a supplier's
// cProd): the reference typed as stored, or in another case, is the first of them; picked with F8, the
// one picked is the item's, with its price, and the item keeps it (the order too, for its invoice) when its
// quantity is changed in the grid. Both were refused ("Produto informado "kit-a1" não existe",
// "Produto não cadastro no estoque."). Concluded, the sale writes off each one's stock.
TEST_F(TelasVenda, ReferenciaComoGuardadaEOProdutoEscolhidoNaPesquisa) {
    const int um =
        NovoProduto(3, QStringLiteral("kit-a1"), QStringLiteral("KIT A1 DO PRIMEIRO FORNECEDOR"), "12.50");
    const int dois =
        NovoProduto(3, QStringLiteral("kit-a1"), QStringLiteral("KIT A1 DO SEGUNDO FORNECEDOR"), "30");
    for (const bool pedido : {false, true}) {
        SCOPED_TRACE(pedido ? "pedido" : "venda expressa");
        const TDocumentoNaTela tela = DocumentoComItem(pedido);
        const int documento = tela.codigo->text().toInt();
        ASSERT_GT(documento, 0);
        const auto item = [](int produto) { return QStringLiteral("kit-a1/%1").arg(produto); };
        mensagens->Mensagens.clear();
        DigitarProduto(tela.produto, QStringLiteral("kit-a1"));
        DigitarProduto(tela.produto, QStringLiteral(" KIT-A1"));
        EXPECT_EQ(mensagens->Textos(), QStringList());
        // F8 in the entry line, the second one picked: its reference shown, and it is the item's.
        bool aberto = false;
        EscolherNaPesquisa(dois, aberto);
        tela.produto->setFocus();
        QTest::keyClick(tela.produto, Qt::Key_F8);
        EXPECT_TRUE(aberto);
        EXPECT_EQ(tela.produto->text(), QStringLiteral("kit-a1"));
        QTest::keyClick(tela.produto, Qt::Key_Tab);
        QTest::keyClick(tela.produto, Qt::Key_Insert);
        EXPECT_EQ(mensagens->Textos(), QStringList());
        const QString par = QStringLiteral("PAR-4X40/2");
        EXPECT_EQ(ItensGravados(Con(), pedido, documento),
                  (QStringList{par, item(um), item(um), item(dois)}));
        const ResultSet precos =
            Con().Query(QStringLiteral("SELECT VLR_UNIT, DESCRICAO FROM %1 WHERE CODIGO=:C ORDER BY ID")
                            .arg(pedido ? QStringLiteral("PEDIDOS_ITENS") : QStringLiteral("VENDAS_ITENS")),
                        {{QStringLiteral("C"), documento}});
        ASSERT_EQ(precos.Linhas.size(), 4u);
        EXPECT_EQ(precos.Linhas[1][0].value<Currency>(), C("12.50"));
        EXPECT_EQ(precos.Linhas[3][0].value<Currency>(), C("30"));
        EXPECT_EQ(precos.Linhas[3][1].toString(), QStringLiteral("KIT A1 DO SEGUNDO FORNECEDOR"));
        // In the cell, in another case.
        DigitarNaGrade(tela.grade, 0, tela.campoProduto, QStringLiteral("Kit-A1"));
        EXPECT_EQ(ItensGravados(Con(), pedido, documento),
                  (QStringList{item(um), item(um), item(um), item(dois)}));
        // Another quantity for the one picked keeps it.
        DigitarNaGrade(tela.grade, 3, pedido ? QStringLiteral("QTDE") : QStringLiteral("QUANTIDADE"),
                       QStringLiteral("2"));
        EXPECT_EQ(ItensGravados(Con(), pedido, documento),
                  (QStringList{item(um), item(um), item(um), item(dois)}));
        if (pedido) continue;

        ConcluirVenda(Con(), *mensagens, documento);
        EXPECT_EQ(Estoque(Con(), um), C("7"));
        EXPECT_EQ(Estoque(Con(), dois), C("8"));
    }
}

namespace {

// "Gravar" of the express sale on show, with `agir` run in its "Gerar Faturas" (left with Esc when it leaves
// it open); a print preview the conclusion opens is closed once laid out.
void GravarComFaturas(TFrmVendaExpressa& tela, const std::function<void(TFrmGeraParcelas&)>& agir) {
    QTimer fechaPreview;
    QObject::connect(&fechaPreview, &QTimer::timeout, [] {
        if (auto* j = qobject_cast<TJanelaVisualizacao*>(QApplication::activeModalWidget()))
            if (j->Completa()) j->close();
    });
    fechaPreview.start(20);
    // Gone with this call when no dialog opened.
    QTimer dialogo;
    dialogo.setSingleShot(true);
    bool aberto = false;
    QObject::connect(&dialogo, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TFrmGeraParcelas*>(QApplication::activeModalWidget());
        if (!d) return;
        aberto = true;
        agir(*d);
        if (d->isVisible()) d->reject();
    });
    dialogo.start(0);
    tela.BtnGravar->click();
    EXPECT_TRUE(aberto);
}

} // namespace

// Instalments generated for R$ 63,00 and "Não" to the conclusion; then an item added (R$ 71,10) or a
// quantity lowered (R$ 31,50): "Gravar e Sair" names the difference and keeps the dialog, "Sair" leaves it
// with the sale open and the old instalments (it was concluded at the new total still billing 63,00).
// Deleted and generated again they add up, and the sale is concluded billing its total. With the "à vista"
// instalment settled, "Gravar e Sair" and "Excluir Parcelas" name it; its settlement reversed in
// "Receber - Baixar", the same way out is open.
TEST_F(TelasVenda, VendaExpressaSoSeConcluiComParcelasQueSomamOTotal) {
    const auto incluir = [](TFrmVendaExpressa& t) {
        t.EdProduto->setText(QStringLiteral("CF-6X100"));
        t.EdQuantidade->setText(QStringLiteral("1"));
        t.BtnIncluirItem->click();
    };
    const struct {
        const char* caso;
        const char* forma; // 4: one term of 28 days; 1: "À VISTA", settled as the sale is made
        std::function<void(TFrmVendaExpressa&)> mudar;
        const char *total, *diferenca;
    } casos[] = {
        {"item incluído", "4", incluir, "71.10", "mas o valor a parcelar é R$ 71,10: faltam R$ 8,10"},
        {"quantidade diminuída", "4",
         [](TFrmVendaExpressa& t) { DigitarNaGrade(t.GridItens, 0, QStringLiteral("QUANTIDADE"), "1"); },
         "31.50", "mas o valor a parcelar é R$ 31,50: sobram R$ 31,50"},
        {"parcela à vista quitada", "1", incluir, "71.10",
         "mas o valor a parcelar é R$ 71,10: faltam R$ 8,10"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const bool quitada = QByteArray(c.forma) == "1";
        TFrmVendaExpressa tela;
        tela.show();
        VendaComItem(tela, QStringLiteral("MART-27"), QStringLiteral("2"));
        const int venda = tela.EdCodigo->text().toInt();
        ASSERT_GT(venda, 0);
        const auto parcelas = [&] { return ParcelasDaVenda(Con(), venda, "QUITADO"); };
        const QString situacao = quitada ? QStringLiteral(" S") : QStringLiteral(" N");
        mensagens->Respostas = {false}; // "Deseja concluir esta venda?"
        GravarComFaturas(tela, [&](TFrmGeraParcelas& d) {
            Digitar(d.EdFormaPagto->Editor(), QString::fromLatin1(c.forma));
            Tecla(&d, Qt::Key_F3);
            Tecla(&d, Qt::Key_F5);
        });
        ASSERT_FALSE(TVendaExpressa::Concluida(venda));
        ASSERT_EQ(parcelas(), QStringList{QStringLiteral("63.00") + situacao});
        c.mudar(tela);
        TCabecalhoVenda v;
        ASSERT_TRUE(TVendaExpressa::Carregar(venda, v));
        ASSERT_EQ(v.Total, C(c.total));

        const QString documento = QStringLiteral("%1/001").arg(venda);
        const QString aviso = QStringLiteral("A parcela %1 está quitada: estorne a baixa dela (Financeiro > "
                                             "Receber - Baixar, \"Estornar\") antes de excluir as parcelas.")
                                  .arg(documento);
        const QString diferenca = QStringLiteral("As parcelas somam R$ 63,00, %1 nas parcelas. Exclua as "
                                                 "parcelas e gere-as novamente pelo total da venda.")
                                      .arg(QString::fromUtf8(c.diferenca)) +
                                  (quitada ? QStringLiteral("\r\n") + aviso : QString());
        bool ficou = false, saiu = false;
        mensagens->Mensagens.clear();
        mensagens->Respostas = {true, true}; // were it asked to conclude, or to delete
        GravarComFaturas(tela, [&](TFrmGeraParcelas& d) {
            d.setResult(-1);
            Tecla(&d, Qt::Key_F5);
            ficou = d.isVisible() && d.result() == -1;
            if (quitada) Tecla(&d, Qt::Key_F6);
            d.BtnSair->click();
            saiu = !d.isVisible() && d.result() == QDialog::Rejected;
        });
        EXPECT_TRUE(ficou);
        EXPECT_TRUE(saiu);
        EXPECT_EQ(mensagens->Textos(), quitada ? (QStringList{diferenca, aviso}) : QStringList{diferenca});
        EXPECT_FALSE(TVendaExpressa::Concluida(venda));
        EXPECT_EQ(parcelas(), QStringList{QStringLiteral("63.00") + situacao});

        if (quitada) {
            TFrmCtaReceberBaixas baixas;
            AbrirTitulo(*baixas.db_Titulo,
                        Con()
                            .QueryValue(QStringLiteral("SELECT CODIGO FROM FIN_CTARECEBER WHERE IDVENDA=:V"),
                                        {{QStringLiteral("V"), venda}})
                            .toInt());
            mensagens->Respostas = {true}; // "Confirma estorno do documento?"
            baixas.btnEstornar->click();
            EXPECT_TRUE(mensagens->Textos().last().endsWith(
                QStringLiteral("Documento %1 foi reaberto.").arg(documento)))
                << mensagens->Textos().join(u'\n').toStdString();
        }
        mensagens->Respostas = {true, true}; // "Excluir faturas?", "Deseja concluir esta venda?"
        GravarComFaturas(tela, [&](TFrmGeraParcelas& d) {
            Tecla(&d, Qt::Key_F6);
            Tecla(&d, Qt::Key_F3);
            Tecla(&d, Qt::Key_F5);
        });
        EXPECT_TRUE(TVendaExpressa::Concluida(venda)) << mensagens->Textos().join(u'\n').toStdString();
        EXPECT_EQ(parcelas(), QStringList{C(c.total).ToString(2) + situacao});
    }
}

class TelasVendaDoisPostos : public TVendasDoisPostos {};

// Seat b concludes its express sale by "Gravar", the instalment generated and accepted, and while b's
// question "Deseja concluir esta venda?" is open seat a adds an item to the sale. The sale is not concluded
// with the instalment of the old total, and b's screen shows it as it now is: a's item, the new total.
TEST_F(TelasVendaDoisPostos, ItemDeOutroPostoDuranteAConclusaoNaoDeixaConcluirEAparece) {
    TFrmVendaExpressa tela;
    tela.show();
    VendaComItem(tela, QStringLiteral("MART-27"), QStringLiteral("2"));
    const int venda = tela.EdCodigo->text().toInt();
    ASSERT_GT(venda, 0);
    duplo->Responder = [&](const QString& texto) {
        if (texto.contains(QStringLiteral("Deseja concluir esta venda?")))
            NoPostoA([&] {
                TItemVenda item;
                item.Produto = QStringLiteral("CF-6X100");
                item.Quantidade = C("1");
                EXPECT_TRUE(TVendaExpressa::GravarItem(venda, item));
            });
        return true;
    };
    GravarComFaturas(tela, [&](TFrmGeraParcelas& d) {
        Digitar(d.EdFormaPagto->Editor(), QStringLiteral("4"));
        Tecla(&d, Qt::Key_F3);
        Tecla(&d, Qt::Key_F5);
    });
    EXPECT_FALSE(TVendaExpressa::Concluida(venda));
    EXPECT_EQ(ParcelasDaVenda(b, venda, "QUITADO"), QStringList{QStringLiteral("63.00 N")});
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_TRUE(duplo->Mensagens.last().texto.contains(
        QStringLiteral("As parcelas somam R$ 63,00, mas o valor a parcelar é R$ 71,10")))
        << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(tela.LbTotal->text(), QStringLiteral("TOTAL: R$ 71,10"));
    EXPECT_EQ(tela.GridItens->model()->rowCount(), 2);
}

// Seat b's order screen deletes order 1 while seat a invoices it (between b's question and its answer): the
// order stays, and b's screen shows it invoiced.
TEST_F(TelasVendaDoisPostos, PedidoFaturadoDuranteAExclusaoFicaEAparece) {
    TFrmPedidoVenda tela;
    tela.show();
    tela.MostrarPedido(1);
    ASSERT_TRUE(tela.LbSituacao->text().startsWith(QStringLiteral("Faturado: Não")));
    duplo->Responder = [this](const QString& texto) {
        if (texto.contains(QStringLiteral("Deseja realmente excluir este registro?")))
            a.ExecSQL(QStringLiteral(
                "UPDATE PEDIDOS SET STATUS = 'S', DATA_FATURAMENTO = CURRENT_DATE WHERE CODIGO = 1"));
        return true;
    };
    tela.BtnExcluir->click();
    EXPECT_EQ(a.QueryValue(QStringLiteral("SELECT STATUS FROM PEDIDOS WHERE CODIGO = 1")).toString(),
              QStringLiteral("S"));
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(duplo->Mensagens.last().texto,
              QStringLiteral("Pedido já foi faturado e não pode ser excluido. "));
    EXPECT_EQ(tela.EdCodigo->text(), QStringLiteral("1"));
    EXPECT_TRUE(tela.LbSituacao->text().startsWith(QStringLiteral("Faturado: Sim")));
}
