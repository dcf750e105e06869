#include "CompraDigitadaTeste.h"
#include "FinanceiroTeste.h"
#include "TelaCompraTeste.h"

#include "business/finance/BaixaTitulo.h"
#include "business/finance/FrmBaixaTitulo.h"
#include "business/purchases/FrmCompra.h"
#include "nfe/transmission/tests/AmostraAssinada.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/EsperaBloqueio.h"
#include "testsupport/ui/PesquisaTeste.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace {
const QString ComFrete =
    QStringLiteral(VELORA_FIXTURES_DIR "/nfe-samples/35180834128745000152550010000474281920007498-nfe.xml");
}

class TelaCompra : public TFinanceiroDemo {};

TEST_F(TelaCompra, AdicionarComXMLImportaEMostraACompraSomenteLeitura) {
    auto* tela = new TFrmCompra(&this->tela);
    tela->show();
    EXPECT_EQ(tela->FrmFrameBarra1->LblBarraTitulo->text(), QStringLiteral("Nota de Entrada [XML]"));
    EXPECT_TRUE(tela->rbXML->isChecked());
    EXPECT_EQ(tela->gbProdutos->title(), QStringLiteral("[Produtos]"));

    tela->EscolherArquivo = [] { return QString(); };
    tela->BtnAdicionar->click();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE ORIGEM='XML'")), 0);

    // The sample's addressee is the company, which trusts the authority of its supplier's certificate.
    Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET CNPJ='681.615.256-50' WHERE EMPRESA=1"));
    TPkiTeste::ConfiarNaPasta(TPkiTeste::Instancia().PastaRaizes());
    QTemporaryDir pasta;
    const QString assinada = AmostraAssinada(ComFrete, pasta.path());
    tela->EscolherArquivo = [&assinada] { return assinada; };
    tela->BtnAdicionar->click();
    ASSERT_TRUE(tela->Compra->TemCompra());
    EXPECT_EQ(tela->Compra->NotaFiscal(), QStringLiteral("47428"));
    EXPECT_EQ(tela->GridItens->model()->rowCount(), 6);
    EXPECT_EQ(tela->GridPagar->model()->rowCount(), 1);
    // Its one instalment already charges the freight: nothing more is owed to the carrier.
    EXPECT_EQ(tela->GridFrete->model()->rowCount(), 0);
    EXPECT_FALSE(tela->gbCabecalho->isEnabled());
    EXPECT_FALSE(tela->GridItens->model()->flags(tela->GridItens->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(tela->LbTotaisItens->text().endsWith(QStringLiteral("Val. Total: 294,64")));
    EXPECT_EQ(tela->LbTotalFrete->text(), QStringLiteral("R$ 0,00"));

    // The same file again: refused, and the purchase stays on the screen.
    tela->BtnAdicionar->click();
    EXPECT_TRUE(duplo->Textos().constLast().contains(QStringLiteral("Nota Fiscal ja foi importada.")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE ORIGEM='XML'")), 1);

    // "Imprimir" hands the screen, with its purchase, to the printout the reports install.
    QString impressa;
    TFrmCompra::ImprimirCompra = [&impressa](TFrmCompra& t) { impressa = t.Compra->NotaFiscal(); };
    tela->BtnImprimir->click();
    TFrmCompra::ImprimirCompra = nullptr;
    EXPECT_EQ(impressa, QStringLiteral("47428"));
    tela->close();
}

// The supplier's and the carrier's look-ups find a party by its CNPJ typed with or without its punctuation,
// its letters (given since July 2026) in either case, however it was stored.
TEST_F(TelaCompra, FornecedorETransportadoraPesquisadosPeloCNPJComoQuerQueSejaDigitado) {
    QTemporaryDir configuracao;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
    Con().ExecSQL(QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME, CPF_CNPJ) "
                                 "VALUES (40, 'FORNECEDOR', 'J', 'NOVA ALFA', '12abc34501de35')"));
    Con().ExecSQL(QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME, CPF_CNPJ) "
                                 "VALUES (41, 'TRANSPORTADORA', 'J', 'RAPIDA ALFA', 'AB.12C.D34/0001-84')"));
    auto* tela = new TFrmCompra(&this->tela);
    tela->show();
    const struct {
        const char* consulta;
        int codigo;
        std::initializer_list<const char*> digitados;
    } consultas[] = {
        {"dbEditFORNECEDOR", 40, {"12.ABC.345/01DE-35", "12abc34501de35", "12.abc.345"}},
        {"dbEditTRANSPORTADORA", 41, {"AB12CD34000184", "ab.12c.d34/0001-84", "ab12cd"}},
    };
    for (const auto& c : consultas) {
        auto* consulta = tela->findChild<TIDBEditDialog*>(QLatin1String(c.consulta));
        ASSERT_NE(consulta, nullptr) << c.consulta;
        std::unique_ptr<TFrmEstSearchDialog> d(consulta->CriarDialogo());
        const int campo = consulta->SearchDialogFieldList.IndexOf(QStringLiteral("CPF_CNPJ"));
        for (const char* digitado : c.digitados)
            EXPECT_EQ(CodigosPesquisados(*d, campo, QString::fromLatin1(digitado)), QList<int>{c.codigo})
                << c.consulta << " " << digitado;
    }
    // A numeric CNPJ as ever, and now also without its punctuation.
    auto* fornecedor = tela->findChild<TIDBEditDialog*>(QStringLiteral("dbEditFORNECEDOR"));
    std::unique_ptr<TFrmEstSearchDialog> d(fornecedor->CriarDialogo());
    const int campo = fornecedor->SearchDialogFieldList.IndexOf(QStringLiteral("CPF_CNPJ"));
    for (const char* digitado : {"77.888.999/0001-81", "77888999000181"})
        EXPECT_EQ(CodigosPesquisados(*d, campo, QString::fromLatin1(digitado)), QList<int>{5}) << digitado;
}

TEST_F(TelaCompra, ManualDigitadoNaGradeEBaixado) {
    TFrmCompra* tela = TelaCompraManual(&this->tela, QStringLiteral("321"));
    EXPECT_TRUE(tela->gbCabecalho->isEnabled());
    EXPECT_EQ(
        tela->gbProdutos->title(),
        QStringLiteral("[Produtos] pressione \"Insert\" para incluir itens na grade | Procurar Produto: "
                       "F8"));
    Dataset& h = *tela->Compra->QryEntrada;
    ASSERT_EQ(h.State(), DatasetState::Insert);

    // Moving the focus out of the header writes it.
    QWidget* nota = tela->gbCabecalho->findChild<QWidget*>(QStringLiteral("edtNOTAFISCAL"));
    ASSERT_TRUE(nota);
    nota->setFocus();
    EXPECT_EQ(h.State(), DatasetState::Insert);
    tela->GridItens->setFocus();
    EXPECT_EQ(h.State(), DatasetState::Browse);
    EXPECT_GT(tela->Compra->Codigo(), 0);

    QAbstractItemModel* m = tela->GridItens->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_TRUE(m->setData(m->index(0, 0), QStringLiteral("TRENA-5M")));
    EXPECT_TRUE(m->setData(m->index(0, 3), QStringLiteral("4")));
    // A row is written whole, when the user leaves it.
    EXPECT_TRUE(tela->GridItens->Modelo()->GravarLinha());
    const int codigo = tela->Compra->Codigo();
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS_ITENS WHERE CODIGO=:C AND PRODUTO='TRENA-5M' AND "
                              "QUANTIDADE=4 AND NOTAFISCAL='321'"),
               {{QStringLiteral("C"), codigo}}),
        1);
    // An unknown product is refused in the grid too, when its row is written; the row stays as typed.
    EXPECT_TRUE(m->setData(m->index(1, 0), QStringLiteral("NADA")));
    EXPECT_FALSE(tela->GridItens->Modelo()->GravarLinha());
    EXPECT_TRUE(
        duplo->Textos().constLast().endsWith(QStringLiteral("Produto NADA não existe... Verifique.")));
    EXPECT_EQ(m->data(m->index(1, 0)).toString(), QStringLiteral("NADA"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS_ITENS WHERE CODIGO=:C"),
                     {{QStringLiteral("C"), codigo}}),
              1);

    // "Confirmar Compra" asks about it first: given up ("Descartar"), the purchase is posted.
    duplo->Respostas = {true, true};
    tela->BtnConfirmar->click();
    EXPECT_TRUE(duplo->Textos().constLast().endsWith(QStringLiteral("Compra foi baixada.")));
    EXPECT_FALSE(tela->gbCabecalho->isEnabled());
    EXPECT_EQ(Valor(QStringLiteral("SELECT ATUALIZADO FROM COMPRAS WHERE CODIGO=:C"),
                    {{QStringLiteral("C"), codigo}})
                  .toString(),
              QStringLiteral("S"));
    tela->close();
}

// Two products of reference 1208, as an earlier release's imports left them, the first registered for
// supplier 5. F8 in the items grid of a typed purchase of supplier 5, on the new row of an empty grid or on
// a row typed "1208" (which names the supplier's product): given up, the grid stays as it was; the second
// product picked, the row names it and stays open for the quantity, and posted, that product's stock takes
// the goods and the supplier's product's does not.
TEST_F(TelaCompra, ProdutoEscolhidoComF8NaGradeRecebeAsMercadorias) {
    const int doFornecedor = NovoProduto(3, QStringLiteral("1208"), QStringLiteral("QUINOA"), "12.50");
    const int escolhido = NovoProduto(3, QStringLiteral("1208"), QStringLiteral("PARAFUSO"), "1");
    Con().ExecSQL(QStringLiteral("UPDATE CAD_PRODUTOS SET FORNECEDOR=5 WHERE CODIGO=:C"),
                  {{QStringLiteral("C"), doFornecedor}});
    const auto estoque = [this](int produto) {
        return Valor(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO=:C"),
                     {{QStringLiteral("C"), produto}})
            .value<Currency>();
    };
    const struct {
        const char* nota;
        bool digitada; // a row typed and saved before F8
        DatasetState escolha;
        int entrada; // what the picked product holds once posted
    } casos[] = {{"7002", false, DatasetState::Insert, 14}, {"7003", true, DatasetState::Edit, 18}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nota);
        TFrmCompra* tela = TelaCompraManual(&this->tela, QString::fromLatin1(c.nota));
        Dataset& itens = *tela->Compra->QryEntradaItem;
        QAbstractItemModel* m = tela->GridItens->model();
        const auto itemGravado = [&] {
            return Valor(QStringLiteral("SELECT LIST(IDPRODUTO || ' ' || DESCRICAO) FROM COMPRAS_ITENS "
                                        "WHERE CODIGO=:C"),
                         {{QStringLiteral("C"), tela->Compra->Codigo()}})
                .toString();
        };
        // F8 in the grid, the screen active again after a search closed.
        const auto f8 = [tela] {
            QApplication::setActiveWindow(tela->window());
            tela->GridItens->setFocus();
            QTest::keyClick(tela->GridItens, Qt::Key_F8);
        };
        // Into the grid from the header, which writes it.
        QApplication::setActiveWindow(tela->window());
        tela->GridItens->setFocus();
        ASSERT_GT(tela->Compra->Codigo(), 0);
        if (c.digitada) {
            EXPECT_TRUE(m->setData(m->index(0, 0), QStringLiteral("1208")));
            EXPECT_TRUE(m->setData(m->index(0, 3), QStringLiteral("4")));
            EXPECT_TRUE(tela->GridItens->Modelo()->GravarLinha());
            EXPECT_EQ(itemGravado(), QStringLiteral("%1 QUINOA").arg(doFornecedor));
            tela->GridItens->setCurrentIndex(m->index(0, 0));
        }
        const QString antes = itemGravado();

        bool aberto = false;
        QTimer::singleShot(0, [&aberto] {
            if (auto* d = qobject_cast<TFrmEstSearchDialog*>(QApplication::activeModalWidget())) {
                aberto = true;
                d->reject();
            }
        });
        f8();
        EXPECT_TRUE(aberto);
        EXPECT_EQ(itens.State(), DatasetState::Browse);
        EXPECT_EQ(itens.RecordCount(), c.digitada ? 1 : 0);
        EXPECT_EQ(itemGravado(), antes);

        EscolherNaPesquisa(escolhido, aberto);
        f8();
        ASSERT_TRUE(aberto);
        EXPECT_EQ(itens.State(), c.escolha);
        EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("1208"));
        EXPECT_EQ(tela->GridItens->currentIndex(), m->index(0, 3));
        EXPECT_TRUE(m->setData(m->index(0, 3), QStringLiteral("4")));
        tela->BtnGravar->click();
        EXPECT_EQ(itemGravado(), QStringLiteral("%1 PARAFUSO").arg(escolhido));

        duplo->Respostas = {true};
        tela->BtnConfirmar->click();
        EXPECT_TRUE(duplo->Textos().constLast().endsWith(QStringLiteral("Compra foi baixada.")));
        EXPECT_EQ(estoque(escolhido), Currency(c.entrada));
        EXPECT_EQ(estoque(doFornecedor), Currency(10));
        tela->close();
    }
}

// Purchase 1's payable 4512/001 and its freight payable paid at the counter. A new due date or value typed
// on the purchase's grids is refused, naming where the payment is reversed, and the payables stay as paid
// (never reopened, so never paid twice). Reversed, the payable takes the typed due date and value, stays
// open, and its balance follows the value.
TEST_F(TelaCompra, FaturaPagaNaoEReabertaNemMudadaPelaGrade) {
    for (const char* documento : {"4512/001", "FRETE-4512"}) {
        const Params p{{QStringLiteral("D"), QString::fromLatin1(documento)}};
        Con().ExecSQL(QStringLiteral("UPDATE FIN_CTAPAGAR SET VALOR_PAGO = VALOR, DATA_PAGTO = CURRENT_DATE "
                                     "WHERE DOCUMENTO = :D"),
                      p);
        Con().ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPCTAPAGAR_MOVTO((SELECT CODIGO FROM FIN_CTAPAGAR "
                                     "WHERE DOCUMENTO = :D), 5, 'BAIXAR')"),
                      p);
    }
    const auto fatura = [this](const char* documento) {
        return Valor(QStringLiteral("SELECT QUITADO || '|' || VALOR || '|' || VALOR_SALDO || '|' || "
                                    "(VENCIMENTO - CURRENT_DATE) || '|' || COALESCE(VALOR_PAGO, '-') FROM "
                                    "FIN_CTAPAGAR WHERE DOCUMENTO = :D"),
                     {{QStringLiteral("D"), QString::fromLatin1(documento)}})
            .toString();
    };
    const QString pagar = fatura("4512/001"), frete = fatura("FRETE-4512");
    ASSERT_EQ(pagar, QStringLiteral("S|645.0000|645.0000|28|645.0000"));
    auto* tela = new TFrmCompra(&this->tela);
    tela->show();
    tela->MostrarCompra(1);
    const QDate vencimento = QDate::currentDate().addDays(40);
    const struct {
        TDBGrade* grade;
        const char* documento;
        int coluna;
        QVariant digitado;
    } casos[] = {{tela->GridPagar, "4512/001", 1, vencimento},
                 {tela->GridPagar, "4512/001", 2, QStringLiteral("700")},
                 {tela->GridFrete, "FRETE-4512", 1, vencimento},
                 {tela->GridFrete, "FRETE-4512", 2, QStringLiteral("50")}};
    for (const auto& c : casos) {
        SCOPED_TRACE((QString::fromLatin1(c.documento) + u' ' + QString::number(c.coluna)).toStdString());
        duplo->Mensagens.clear();
        QAbstractItemModel* m = c.grade->model();
        m->setData(m->index(0, c.coluna), c.digitado);
        EXPECT_TRUE(c.grade->Modelo()->GravarLinha());
        tela->BtnGravar->click();
        ASSERT_FALSE(duplo->Mensagens.isEmpty());
        EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(
            QStringLiteral(
                "A fatura %1 desta compra está paga: estorne o pagamento dela (Financeiro > Pagar - "
                "Baixar, \"Estornar\") antes de mudá-la.")
                .arg(QString::fromLatin1(c.documento))))
            << duplo->Textos().join(u'|').toStdString();
        EXPECT_EQ(fatura("4512/001"), pagar);
        EXPECT_EQ(fatura("FRETE-4512"), frete);
    }

    Con().ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPCTAPAGAR_MOVTO((SELECT CODIGO FROM FIN_CTAPAGAR WHERE "
                                 "DOCUMENTO = '4512/001'), 5, 'ESTORNAR')"));
    tela->MostrarCompra(1);
    duplo->Mensagens.clear();
    QAbstractItemModel* m = tela->GridPagar->model();
    m->setData(m->index(0, 1), vencimento);
    m->setData(m->index(0, 2), QStringLiteral("700"));
    EXPECT_TRUE(tela->GridPagar->Modelo()->GravarLinha());
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(fatura("4512/001"), QStringLiteral("N|700.0000|700.0000|40|-"));
    tela->close();
}

// Demo purchase 1, nothing paid: its invoice number corrected from 4512 to 4513 on the screen and saved.
// Reopened, it shows its payable and its freight payable, 690,00 in all, now under 4513; "Excluir" takes
// both, and nothing of the purchase stays open in the payables register.
TEST_F(TelaCompra, NumeroCorrigidoLevaAsFaturasEExcluirLevaTodas) {
    auto* tela = new TFrmCompra(&this->tela);
    tela->show();
    tela->MostrarCompra(1);
    ASSERT_TRUE(tela->gbCabecalho->isEnabled());
    tela->BtnAlterar->click();
    tela->Compra->QryEntrada->FieldByName(QStringLiteral("NOTAFISCAL")).SetAsString(QStringLiteral("4513"));
    tela->BtnGravar->click();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();

    tela->MostrarCompra(1);
    EXPECT_EQ(tela->LbTotalPagar->text(), QStringLiteral("R$ 645,00"));
    EXPECT_EQ(tela->LbTotalFrete->text(), QStringLiteral("R$ 45,00"));
    const QString abertas =
        QStringLiteral("SELECT COUNT(*) || '|' || COALESCE(SUM(VALOR), 0) FROM FIN_CTAPAGAR "
                       "WHERE EMPRESA = 1 AND QUITADO = 'N' AND NOTAFISCAL = :N");
    EXPECT_EQ(Valor(abertas, {{QStringLiteral("N"), QStringLiteral("4513")}}).toString(),
              QStringLiteral("2|690.0000"));
    EXPECT_EQ(Valor(abertas, {{QStringLiteral("N"), QStringLiteral("4512")}}).toString(),
              QStringLiteral("0|0.0000"));

    duplo->Respostas = {true};
    tela->BtnExcluir->click();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO = 1")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE EMPRESA = 1 AND QUITADO = 'N'")),
              0);
    tela->close();
}

// Purchase 1's payable 4512/001 and freight payable FRETE-4512, each with a history typed in the payables
// register or the one the purchase gave it. Values corrected on the purchase's grids are stored and a typed
// history stays (the purchase wrote its own over it); with the invoice number corrected to 4513 in the same
// edit, after the values were typed, a history still the purchase's follows the number and a typed one
// stays. A new payable and freight payable take the purchase's history.
TEST_F(TelaCompra, HistoricoDigitadoDaFaturaFicaNaCorrecaoPelaCompra) {
    const QString conferir = QStringLiteral("CONFERIR COM O PEDIDO 77 ANTES DE PAGAR");
    const QString combinado = QStringLiteral("FRETE COMBINADO POR TELEFONE");
    const QString gerado = QStringLiteral("(NOTA FISCAL DE COMPRA: %1)");
    const QString geradoFrete = QStringLiteral("FRETE/DESPESA (NOTA FISCAL DE COMPRA: %1)");
    const auto fatura = [this](const QString& documento) {
        return Valor(QStringLiteral("SELECT VALOR || '|' || NOTAFISCAL || '|' || HISTORICO FROM FIN_CTAPAGAR "
                                    "WHERE DOCUMENTO = :D"),
                     {{QStringLiteral("D"), documento}})
            .toString();
    };
    const struct {
        const char* nome;
        QString pagar, frete; // the histories as stored before
        QString nota;         // the number corrected in the same edit; empty: none
        QString pagarDepois, freteDepois;
    } casos[] = {
        {"valores", conferir, combinado, {}, conferir, combinado},
        {"valores e número, frete gerado", conferir, geradoFrete.arg(4512), QStringLiteral("4513"), conferir,
         geradoFrete.arg(4513)},
        {"valores e número, fatura gerada", gerado.arg(4512), combinado, QStringLiteral("4513"),
         gerado.arg(4513), combinado},
    };
    auto* tela = new TFrmCompra(&this->tela);
    tela->show();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Con().ExecSQL(QStringLiteral("UPDATE COMPRAS SET NOTAFISCAL = '4512' WHERE CODIGO = 1"));
        for (const auto& [documento, historico] : {std::pair{QStringLiteral("4512/001"), c.pagar},
                                                   std::pair{QStringLiteral("FRETE-4512"), c.frete}})
            Con().ExecSQL(QStringLiteral("UPDATE FIN_CTAPAGAR SET HISTORICO = :H WHERE DOCUMENTO = :D"),
                          {{QStringLiteral("H"), historico}, {QStringLiteral("D"), documento}});
        tela->MostrarCompra(1);
        duplo->Mensagens.clear();
        tela->GridPagar->model()->setData(tela->GridPagar->model()->index(0, 2), QStringLiteral("700"));
        tela->GridFrete->model()->setData(tela->GridFrete->model()->index(0, 2), QStringLiteral("50"));
        if (!c.nota.isEmpty()) {
            tela->BtnAlterar->click();
            tela->Compra->QryEntrada->FieldByName(QStringLiteral("NOTAFISCAL")).SetAsString(c.nota);
        }
        tela->BtnGravar->click();
        EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
        const QString nota = c.nota.isEmpty() ? QStringLiteral("4512") : c.nota;
        EXPECT_EQ(fatura(QStringLiteral("4512/001")),
                  QStringLiteral("700.0000|") + nota + u'|' + c.pagarDepois);
        EXPECT_EQ(fatura(QStringLiteral("FRETE-4512")),
                  QStringLiteral("50.0000|") + nota + u'|' + c.freteDepois);
    }

    for (const auto& [grade, documento] : {std::pair{tela->GridPagar, QStringLiteral("4513/002")},
                                           std::pair{tela->GridFrete, QStringLiteral("FRETE-2")}}) {
        QAbstractItemModel* m = grade->model();
        m->setData(m->index(1, 0), documento);
        m->setData(m->index(1, 2), QStringLiteral("10"));
    }
    tela->BtnGravar->click();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(fatura(QStringLiteral("4513/002")), QStringLiteral("10.0000|4513|") + gerado.arg(4513));
    EXPECT_EQ(fatura(QStringLiteral("FRETE-2")), QStringLiteral("10.0000|4513|") + geradoFrete.arg(4513));
    tela->close();
}

// A typed purchase's item of product 999, which does not exist, 2 at 3,00. "Gravar" refuses it, and "Voltar
// à linha" brings the clerk back to the row as typed (it was emptied, and the next "Gravar" went through
// without the item); corrected to a product that exists, it is stored as typed. Typed again and given up
// with "Descartar", the row is gone and nothing more is stored.
TEST_F(TelaCompra, ItemRecusadoVoltaComoFoiDigitado) {
    TFrmCompra* tela = TelaCompraManual(&this->tela, QStringLiteral("322"));
    tela->BtnGravar->click();
    const Params compra{{QStringLiteral("C"), tela->Compra->Codigo()}};
    ASSERT_GT(tela->Compra->Codigo(), 0);
    Dataset& itens = *tela->Compra->QryEntradaItem;
    QAbstractItemModel* m = tela->GridItens->model();
    const auto digitar = [m](int linha) {
        m->setData(m->index(linha, 0), QStringLiteral("999"));
        m->setData(m->index(linha, 2), QStringLiteral("UN"));
        m->setData(m->index(linha, 3), QStringLiteral("2"));
        m->setData(m->index(linha, 4), QStringLiteral("3,00"));
    };
    const QString itensGravados = QStringLiteral("SELECT COUNT(*) FROM COMPRAS_ITENS WHERE CODIGO=:C");

    digitar(0);
    duplo->Mensagens.clear();
    duplo->Respostas = {false}; // "Voltar à linha"
    tela->BtnGravar->click();
    ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'|').toStdString();
    EXPECT_TRUE(duplo->Mensagens[0].pergunta);
    EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QStringLiteral("Produto 999 não existe... Verifique.")));
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
        QStringLiteral("Deseja voltar à linha para corrigi-la, ou descartá-la?")));
    EXPECT_EQ(itens.State(), DatasetState::Insert);
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("999"));
    EXPECT_EQ(itens.FieldByName(QStringLiteral("QUANTIDADE")).AsCurrency(), Currency(2));
    EXPECT_EQ(itens.FieldByName(QStringLiteral("VL_UNITARIO")).AsCurrency(), Currency(3));
    EXPECT_EQ(Contar(itensGravados, compra), 0);

    m->setData(m->index(0, 0), QStringLiteral("TRENA-5M"));
    duplo->Mensagens.clear();
    tela->BtnGravar->click();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(Contar(itensGravados + QStringLiteral(" AND PRODUTO='TRENA-5M' AND UND='UN' AND QUANTIDADE=2 "
                                                    "AND VL_UNITARIO=3"),
                     compra),
              1);

    digitar(1);
    duplo->Mensagens.clear();
    duplo->Respostas = {true}; // "Descartar"
    tela->BtnGravar->click();
    ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'|').toStdString();
    EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QStringLiteral("Produto 999 não existe... Verifique.")));
    EXPECT_EQ(itens.State(), DatasetState::Browse);
    EXPECT_EQ(m->rowCount(), 2); // the item and the empty row for a new one
    EXPECT_EQ(Contar(itensGravados, compra), 1);
    tela->close();
}

namespace {
const QString RecusaItemBaixado = QStringLiteral(
    "Esta compra já foi baixada no estoque.\r\nFaça o estorno dela (\"Estornar\") antes de incluir, mudar ou "
    "excluir itens dela.");
}

// A typed purchase of supplier 5, invoice 8001: 5 PAR-4X40 (stock 300), saved and posted: 305. While it is
// posted, its item is not deleted (Ctrl+Delete, refused before anything is asked), its quantity is not
// changed to 7 and no item is added: each is refused naming "Estornar", nothing is written, and the stock
// stays 305. Reversed, the stock is 300 again and the item takes the new quantity; "Excluir" then leaves the
// stock at 300.
TEST_F(TelaCompra, ItemDeCompraBaixadaSoMudaDepoisDoEstorno) {
    TFrmCompra* tela = TelaCompraManual(&this->tela, QStringLiteral("8001"));
    tela->BtnGravar->click();
    const Params compra{{QStringLiteral("C"), tela->Compra->Codigo()}};
    ASSERT_GT(tela->Compra->Codigo(), 0);
    const auto estoque = [this] {
        return Valor(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE EMPRESA=1 AND "
                                    "REFERENCIA='PAR-4X40'"))
            .value<Currency>();
    };
    const auto itens = [&] {
        return Valor(QStringLiteral("SELECT LIST(PRODUTO || '=' || CAST(QUANTIDADE AS INTEGER)) FROM "
                                    "COMPRAS_ITENS WHERE CODIGO=:C"),
                     compra)
            .toString();
    };
    QAbstractItemModel* m = tela->GridItens->model();
    m->setData(m->index(0, 0), QStringLiteral("PAR-4X40"));
    m->setData(m->index(0, 3), QStringLiteral("5"));
    ASSERT_TRUE(tela->GridItens->Modelo()->GravarLinha());
    ASSERT_EQ(estoque(), Currency(300));
    duplo->Respostas = {true};
    tela->BtnConfirmar->click();
    ASSERT_EQ(estoque(), Currency(305));

    auto* excluir = tela->GridItens->findChild<QShortcut*>();
    ASSERT_TRUE(excluir);
    const struct {
        const char* nome;
        std::function<void()> acao;
    } casos[] = {
        {"Ctrl+Delete",
         [&] {
             tela->GridItens->setCurrentIndex(m->index(0, 0));
             emit excluir->activated();
         }},
        {"quantidade", [&] { m->setData(m->index(0, 3), QStringLiteral("7")); }},
        {"item novo", [&] { m->setData(m->index(1, 0), QStringLiteral("TRENA-5M")); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        duplo->Mensagens.clear();
        duplo->Respostas = {true};
        c.acao();
        tela->BtnGravar->click();
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'|').toStdString();
        EXPECT_FALSE(duplo->Mensagens[0].pergunta);
        EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(RecusaItemBaixado))
            << duplo->Textos().join(u'|').toStdString();
        EXPECT_EQ(itens(), QStringLiteral("PAR-4X40=5"));
        EXPECT_EQ(estoque(), Currency(305));
    }

    duplo->Mensagens.clear();
    duplo->Respostas = {true};
    tela->BtnEstornar->click();
    EXPECT_TRUE(duplo->Textos().constLast().endsWith(QStringLiteral("Compra foi estornada.")));
    EXPECT_EQ(estoque(), Currency(300));
    m = tela->GridItens->model();
    m->setData(m->index(0, 3), QStringLiteral("7"));
    EXPECT_TRUE(tela->GridItens->Modelo()->GravarLinha());
    EXPECT_EQ(itens(), QStringLiteral("PAR-4X40=7"));
    duplo->Respostas = {true};
    tela->BtnExcluir->click();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=:C"), compra), 0);
    EXPECT_EQ(estoque(), Currency(300));
    tela->close();
}

// Typed purchases of supplier 5 whose number or series is blank or zero-padded, as a DANFE prints them, each
// with 5 PAR-4X40 (stock 300): posted (305), reversed by "Estornar" (300, its header open to edits again),
// then deleted, the stock left at 300. And invoice 9002 series "001" typed twice, the second time as typed,
// as "09002" series "1" or dotted as the DANFE prints it, "000.009.002" or "9.002": the second copy is
// refused at its save, naming the first; one an earlier release saved is refused at its "Confirmar Compra",
// and the goods enter stock once.
// Read as numbers, the posted purchase had counted as not posted, so that it could never be reversed,
// corrected or deleted, and a copy of it had been posted again.
TEST_F(TelaCompra, CompraBaixadaDeNumeroOuSerieEmBrancoOuComZerosEEstornada) {
    const auto estoque = [this] {
        return Valor(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE EMPRESA=1 AND "
                                    "REFERENCIA='PAR-4X40'"))
            .value<Currency>();
    };
    // The purchase typed on a screen of its own, its item saved.
    const auto digitada = [this](const QString& nota, const QString& serie) {
        TFrmCompra* tela = TelaCompraManual(&this->tela, nota);
        tela->Compra->QryEntrada->FieldByName(QStringLiteral("SERIE")).SetAsString(serie);
        tela->BtnGravar->click();
        QAbstractItemModel* m = tela->GridItens->model();
        m->setData(m->index(0, 0), QStringLiteral("PAR-4X40"));
        m->setData(m->index(0, 3), QStringLiteral("5"));
        EXPECT_TRUE(tela->GridItens->Modelo()->GravarLinha()) << duplo->Textos().join(u'|').toStdString();
        return tela;
    };
    const auto clicar = [this](QPushButton* botao) {
        duplo->Mensagens.clear();
        duplo->Respostas = {true};
        botao->click();
        return duplo->Textos().join(u'|');
    };
    ASSERT_EQ(estoque(), Currency(300));

    const struct {
        const char *nota, *serie;
    } casos[] = {{"9002", ""}, {"", "1"}, {"9003", "001"}, {"000123", "1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nota) + "/" + c.serie);
        TFrmCompra* tela = digitada(QLatin1String(c.nota), QLatin1String(c.serie));
        const Params compra{{QStringLiteral("C"), tela->Compra->Codigo()}};
        EXPECT_TRUE(clicar(tela->BtnConfirmar).endsWith(QStringLiteral("Compra foi baixada.")));
        EXPECT_EQ(estoque(), Currency(305));
        EXPECT_FALSE(tela->gbCabecalho->isEnabled());

        EXPECT_TRUE(clicar(tela->BtnEstornar).endsWith(QStringLiteral("Compra foi estornada.")))
            << duplo->Textos().join(u'|').toStdString();
        EXPECT_EQ(estoque(), Currency(300));
        EXPECT_EQ(Valor(QStringLiteral("SELECT ATUALIZADO FROM COMPRAS WHERE CODIGO=:C"), compra).toString(),
                  QStringLiteral("N"));
        EXPECT_TRUE(tela->gbCabecalho->isEnabled());

        clicar(tela->BtnExcluir);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=:C"), compra), 0)
            << duplo->Textos().join(u'|').toStdString();
        EXPECT_EQ(estoque(), Currency(300));
        tela->close();
    }

    TFrmCompra* primeira = digitada(QStringLiteral("9002"), QStringLiteral("001"));
    EXPECT_TRUE(clicar(primeira->BtnConfirmar).endsWith(QStringLiteral("Compra foi baixada.")));
    for (const auto& [nota, serie] : {std::pair{"9002", "001"}, std::pair{"09002", "1"},
                                      std::pair{"000.009.002", "001"}, std::pair{"9.002", "1"}}) {
        SCOPED_TRACE(std::string(nota) + "/" + serie);
        // Typed again, it is refused at its save, naming the purchase that holds the invoice.
        TFrmCompra* digitando = TelaCompraManual(&this->tela, QLatin1String(nota));
        digitando->Compra->QryEntrada->FieldByName(QStringLiteral("SERIE")).SetAsString(QLatin1String(serie));
        EXPECT_TRUE(
            clicar(digitando->BtnGravar)
                .endsWith(QStringLiteral("Nota Fiscal %1 já está lançada na compra %2, digitada e já "
                                         "baixada no estoque.\r\nEsta compra não foi gravada: clique no "
                                         "botão \"Procurar\" e abra a compra %2.")
                              .arg(QLatin1String(nota))
                              .arg(primeira->Compra->Codigo())))
            << duplo->Textos().join(u'|').toStdString();
        digitando->Compra->Cancelar();
        digitando->close();
        // A copy an earlier release saved is still refused at its posting.
        TFrmCompra* copia = digitada(QLatin1String("X") + QLatin1String(nota), QLatin1String(serie));
        NotaDeOutraCompraComoAntes(Con(), copia->Compra->Codigo(), QLatin1String(nota), QLatin1String(serie),
                                   5);
        copia->MostrarCompra(copia->Compra->Codigo());
        EXPECT_TRUE(clicar(copia->BtnConfirmar)
                        .endsWith(QStringLiteral("Nota Fiscal %1 já foi importada e baixada.").arg(nota)))
            << duplo->Textos().join(u'|').toStdString();
        EXPECT_EQ(estoque(), Currency(305));
        // Never posted, it is deleted as it is.
        clicar(copia->BtnExcluir);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=:C"),
                         {{QStringLiteral("C"), copia->Compra->Codigo()}}),
                  0);
        copia->close();
    }
    EXPECT_TRUE(clicar(primeira->BtnEstornar).endsWith(QStringLiteral("Compra foi estornada.")));
    EXPECT_EQ(estoque(), Currency(300));
    primeira->close();
}

// Demo purchase 1 on the screen, not posted, while another seat posts it: a quantity of PAR-4X40 (20) typed
// then is refused as it is typed; one typed before is refused as its row is saved, and stays as typed for the
// clerk. Neither reaches the purchase.
TEST_F(TelaCompra, ItemDeCompraBaixadaPorOutroPostoNaoMuda) {
    const auto baixar = [this] {
        Con().ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPCOMPRA_ESTOQUE(1, 'BAIXAR')"));
    };
    const QString quantidade = QStringLiteral(
        "SELECT CAST(QUANTIDADE AS INTEGER) FROM COMPRAS_ITENS WHERE CODIGO=1 AND PRODUTO='PAR-4X40'");
    for (const bool antes : {false, true}) {
        SCOPED_TRACE(antes ? "digitada antes" : "digitada depois");
        auto* tela = new TFrmCompra(&this->tela);
        tela->show();
        tela->MostrarCompra(1);
        QAbstractItemModel* m = tela->GridItens->model();
        ASSERT_EQ(m->data(m->index(1, 0)).toString(), QStringLiteral("PAR-4X40"));
        duplo->Mensagens.clear();
        if (!antes) baixar();
        m->setData(m->index(1, 3), QStringLiteral("27"));
        if (antes) baixar();
        EXPECT_EQ(tela->GridItens->Modelo()->GravarLinha(), !antes);
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'|').toStdString();
        EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(RecusaItemBaixado))
            << duplo->Textos().join(u'|').toStdString();
        EXPECT_EQ(tela->Compra->QryEntradaItem->State(), antes ? DatasetState::Edit : DatasetState::Browse);
        EXPECT_EQ(tela->Compra->QryEntradaItem->FieldByName(QStringLiteral("QUANTIDADE")).AsCurrency(),
                  Currency(antes ? 27 : 20));
        EXPECT_EQ(Contar(quantidade), 20);
        tela->Compra->QryEntradaItem->Cancel();
        tela->close();
        Con().ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPCOMPRA_ESTOQUE(1, 'ESTORNAR')"));
    }
}

class TelaCompraDoisPostos : public TFinanceiroDoisPostos {
protected:
    // A typed purchase of supplier 5 (or the party `fornecedor`), invoice `nota` series 1, of 25 TRENA-5M
    // with one payable of 100,00 ("<nota>/001"), not posted: its code.
    int CompraDigitada(const QString& nota, int fornecedor = 5) {
        const Params p{{QStringLiteral("N"), nota}, {QStringLiteral("F"), fornecedor}};
        const int compra =
            a.QueryValue(
                 QStringLiteral("INSERT INTO COMPRAS (EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, ORIGEM, "
                                "ATUALIZADO) VALUES (1, :N, '1', :F, 'MANUAL', 'N') RETURNING CODIGO"),
                 p)
                .toInt();
        a.ExecSQL(QStringLiteral("INSERT INTO COMPRAS_ITENS (CODIGO, PRODUTO, QUANTIDADE) VALUES (:C, "
                                 "'TRENA-5M', 25)"),
                  {{QStringLiteral("C"), compra}});
        a.ExecSQL(
            QStringLiteral(
                "INSERT INTO FIN_CTAPAGAR (EMPRESA, COMPRA, FORNECEDOR, ORIGEM, DATA, VENCIMENTO, "
                "VALOR, NOTAFISCAL, SERIENF, DOCUMENTO) VALUES (1, :C, :F, 'COMPRA', CURRENT_DATE, "
                "CURRENT_DATE + 30, 100, :N, '1', :N || '/001')"),
            {{QStringLiteral("C"), compra}, {QStringLiteral("N"), nota}, {QStringLiteral("F"), fornecedor}});
        return compra;
    }
    // Seat a settles the purchase's payable "<nota>/001" as its settlement does, in a transaction it leaves
    // open.
    void PagarSemConfirmar(const QString& nota) {
        const Params p{{QStringLiteral("D"), nota + QStringLiteral("/001")}};
        a.StartTransaction();
        a.ExecSQL(
            QStringLiteral("UPDATE FIN_CTAPAGAR SET DATA_PAGTO = CURRENT_DATE, VALOR_PAGO = VALOR WHERE "
                           "DOCUMENTO = :D"),
            p);
        a.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPCTAPAGAR_MOVTO((SELECT CODIGO FROM FIN_CTAPAGAR WHERE "
                                 "DOCUMENTO = :D), 5, 'BAIXAR')"),
                  p);
    }
    // Seat b attached again with a lock time-out longer than a test takes to see it wait: its parameters.
    ConnectionParams EsperaLonga() {
        ConnectionParams espera = servidor->Parametros();
        espera.LockTimeoutSegundos = 120;
        b.Close();
        b.Open(espera);
        return espera;
    }
    // The button clicked on seat b (attached by EsperaLonga), every question answered yes: at `pergunta`,
    // seat a does `antes`, and `aoEsperar` once b is seen waiting for a's rows (or once b's command ends
    // without waiting). Whether b waited.
    bool ClicarComOPostoA(QPushButton* botao, const ConnectionParams& espera, const QString& pergunta,
                          const std::function<void()>& antes, const std::function<void()>& aoEsperar) {
        std::optional<TAoEsperarBloqueio> aoEsperarB;
        duplo->Responder = [&](const QString& texto) {
            if (texto.contains(pergunta)) {
                antes();
                aoEsperarB.emplace(espera, b, aoEsperar);
            }
            return true;
        };
        botao->click();
        duplo->Responder = nullptr;
        EXPECT_TRUE(aoEsperarB.has_value()) << pergunta.toStdString();
        const bool esperou = aoEsperarB && aoEsperarB->Esperou();
        aoEsperarB.reset();
        return esperou;
    }
    Currency EstoqueTrena() {
        return a
            .QueryValue(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE EMPRESA=1 AND "
                                       "REFERENCIA='TRENA-5M'"))
            .value<Currency>();
    }
};

// Seat b deletes a typed purchase while seat a posts it to stock, or pays its supplier's instalment (between
// b's question and its answer). The purchase as stored is refused as any such purchase is: the purchase, its
// item and payable stay, with the stock put in and the payment made, and b's screen shows it as it now is
// (posted: its header closed to edits).
TEST_F(TelaCompraDoisPostos, CompraBaixadaOuPagaPorOutroPostoDuranteAExclusaoFica) {
    const auto baixar = [this](int compra) {
        a.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPCOMPRA_ESTOQUE(:C, 'BAIXAR')"),
                  {{QStringLiteral("C"), compra}});
    };
    const auto pagar = [this](int compra) {
        const int fatura =
            a.QueryValue(QStringLiteral("SELECT P.CODIGO FROM FIN_CTAPAGAR P JOIN COMPRAS C ON "
                                        "P.NOTAFISCAL = C.NOTAFISCAL AND P.FORNECEDOR = "
                                        "C.FORNECEDOR WHERE C.CODIGO = :C"),
                         {{QStringLiteral("C"), compra}})
                .toInt();
        a.StartTransaction();
        a.ExecSQL(
            QStringLiteral("UPDATE FIN_CTAPAGAR SET DATA_PAGTO = CURRENT_DATE, VALOR_PAGO = VALOR WHERE "
                           "CODIGO = :C"),
            {{QStringLiteral("C"), fatura}});
        a.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPCTAPAGAR_MOVTO(:C, 5, 'BAIXAR')"),
                  {{QStringLiteral("C"), fatura}});
        a.Commit();
    };
    const struct {
        const char* nota;
        std::function<void(int compra)> outroPosto;
        const char* atualizado;
        const char* entrada; // TRENA-5M put into stock
        const char* recusa;
    } casos[] = {
        {"7001", baixar, "S", "25",
         "Nota Fiscal 7001 já foi baixada no estoque.\r\nFaça o estorno antes de excluir."},
        {"7002", pagar, "N", "0",
         "A fatura 7002/001 desta compra está paga: estorne o pagamento dela (Financeiro > Pagar - Baixar, "
         "\"Estornar\") antes de excluir a compra."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nota);
        const int compra = CompraDigitada(QString::fromLatin1(c.nota));
        const Currency trena = EstoqueTrena();
        auto* tela = new TFrmCompra(&this->tela);
        tela->show();
        tela->MostrarCompra(compra);
        ASSERT_TRUE(tela->gbCabecalho->isEnabled());
        duplo->Mensagens.clear();
        duplo->Responder = [&](const QString& texto) {
            if (texto.contains(QStringLiteral("Excluir este registro?"))) c.outroPosto(compra);
            return true;
        };
        tela->BtnExcluir->click();
        duplo->Responder = nullptr;
        const Params p{{QStringLiteral("C"), compra}, {QStringLiteral("N"), QString::fromLatin1(c.nota)}};
        EXPECT_EQ(
            a.QueryValue(QStringLiteral("SELECT ATUALIZADO FROM COMPRAS WHERE CODIGO=:C"), p).toString(),
            QString::fromLatin1(c.atualizado));
        EXPECT_EQ(
            a.QueryValue(QStringLiteral("SELECT COUNT(*) FROM COMPRAS_ITENS WHERE CODIGO=:C"), p).toInt(), 1);
        EXPECT_EQ(
            a.QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE NOTAFISCAL=:N"), p).toInt(),
            1);
        EXPECT_EQ(EstoqueTrena(), trena + Currency(QString::fromLatin1(c.entrada).toInt()));
        ASSERT_FALSE(duplo->Mensagens.isEmpty());
        EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(QString::fromUtf8(c.recusa)))
            << duplo->Textos().join(u'|').toStdString();
        EXPECT_EQ(tela->Compra->QryEntrada->FieldByName(QStringLiteral("ATUALIZADO")).AsString(),
                  QString::fromLatin1(c.atualizado));
        EXPECT_EQ(tela->gbCabecalho->isEnabled(), QByteArray(c.atualizado) == "N");
        // "Excluir" again is refused before anything is asked.
        duplo->Mensagens.clear();
        tela->BtnExcluir->click();
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'|').toStdString();
        EXPECT_FALSE(duplo->Mensagens[0].pergunta);
        EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QString::fromUtf8(c.recusa)));
        EXPECT_EQ(a.QueryValue(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=:C"), p).toInt(), 1);
        tela->close();
    }
}

// Supplier 5's invoice 4512 is purchase 1 and, typed again, another purchase. Seat b confirms the second
// while seat a confirms purchase 1 (between b's question and its answer): the invoice counts as posted when
// b's posting runs, so b's is refused as for any posted invoice, and the invoice's goods enter stock once.
TEST_F(TelaCompraDoisPostos, NotaBaixadaPorOutroPostoNaoEntraDuasVezesNoEstoque) {
    const Currency trena = EstoqueTrena();
    const int digitada = CompraDigitada(QStringLiteral("4512"));
    auto* tela = new TFrmCompra(&this->tela);
    tela->show();
    tela->MostrarCompra(digitada);
    duplo->Responder = [this](const QString& texto) {
        if (texto.contains(QStringLiteral("Confirma o a baixa da compra?")))
            a.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPCOMPRA_ESTOQUE(1, 'BAIXAR')"));
        return true;
    };
    tela->BtnConfirmar->click();
    EXPECT_EQ(EstoqueTrena(), trena + Currency(25));
    EXPECT_EQ(a.QueryValue(QStringLiteral("SELECT ATUALIZADO FROM COMPRAS WHERE CODIGO=:C"),
                           {{QStringLiteral("C"), digitada}})
                  .toString(),
              QStringLiteral("N"));
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(
        QStringLiteral("Nota Fiscal 4512 já foi importada e baixada.")))
        << duplo->Textos().join(u'|').toStdString();
    tela->close();
}

// Supplier 5's invoice 4512 is purchase 1 and, typed again, another purchase, each posted on its own seat at
// the same moment: seat a has taken purchase 1 for its posting when b's posting of the copy comes to it, and
// takes the copy next. b waits for a holding nothing of the invoice; a posts purchase 1 and commits, and b is
// refused as for any posted invoice, the goods entering stock once. b had taken its own purchase first, so
// that each seat waited for the other. So too when the copy is typed on supplier 5 registered again as a
// customer: the invoice is its issuer's, and b's posting takes purchase 1 with the copy.
TEST_F(TelaCompraDoisPostos, NotaBaixadaNosDoisPostosAoMesmoTempoNaoTrava) {
    const ConnectionParams espera = EsperaLonga();
    const int cliente =
        a.QueryValue(
             QStringLiteral("INSERT INTO CAD_CLIENTES (TIPO, CLASSIFICACAO, NOME, CPF_CNPJ) VALUES "
                            "('CLIENTE', 'J', 'METALURGICA PAULISTA', '77888999000181') RETURNING CODIGO"))
            .toInt();
    for (const int fornecedor : {5, cliente}) {
        SCOPED_TRACE(fornecedor);
        const Currency trena = EstoqueTrena();
        const int digitada = CompraDigitada(QStringLiteral("4512"), fornecedor);
        auto* tela = new TFrmCompra(&this->tela);
        tela->show();
        tela->MostrarCompra(digitada);
        duplo->Mensagens.clear();
        std::string falhaDeA;
        ASSERT_TRUE(ClicarComOPostoA(
            tela->BtnConfirmar, espera, QStringLiteral("Confirma o a baixa da compra?"),
            [this] {
                a.StartTransaction();
                a.Query(QStringLiteral("SELECT CODIGO FROM COMPRAS WHERE CODIGO=1 WITH LOCK"));
            },
            [&] {
                try {
                    a.Query(QStringLiteral("SELECT CODIGO FROM COMPRAS WHERE CODIGO=:C WITH LOCK"),
                            {{QStringLiteral("C"), digitada}});
                    a.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPCOMPRA_ESTOQUE(1, 'BAIXAR')"));
                    a.Commit();
                } catch (const std::exception& e) {
                    falhaDeA = e.what();
                    a.Rollback();
                }
            }));
        EXPECT_EQ(falhaDeA, std::string());
        EXPECT_EQ(EstoqueTrena(), trena + Currency(25));
        EXPECT_EQ(
            a.QueryValue(QStringLiteral("SELECT LIST(CODIGO || '=' || ATUALIZADO) FROM COMPRAS WHERE CODIGO "
                                        "IN (1, :C)"),
                         {{QStringLiteral("C"), digitada}})
                .toString(),
            QStringLiteral("1=S,%1=N").arg(digitada));
        ASSERT_FALSE(duplo->Mensagens.isEmpty());
        EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(
            QStringLiteral("Nota Fiscal 4512 já foi importada e baixada.")))
            << duplo->Textos().join(u'|').toStdString();
        tela->close();
        // Purchase 1 reversed for the next copy; this copy deleted.
        a.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPCOMPRA_ESTOQUE(1, 'ESTORNAR')"));
        a.ExecSQL(QStringLiteral("DELETE FROM COMPRAS WHERE CODIGO=:C"), {{QStringLiteral("C"), digitada}});
    }
}

// The refusal of an invoice another purchase holds sends the clerk to "Procurar": the search opens over the
// refused header, which a search given up leaves as typed, and the purchase picked there takes the screen,
// the refused copy written nowhere.
TEST_F(TelaCompra, NotaRecusadaLevaPeloProcurarACompraQueATem) {
    const int outra = CompraDigitada(5, QStringLiteral("1001"), QStringLiteral("1"),
                                     QStringLiteral("PAR-4X40"), Currency(1))
                          ->Codigo();
    TFrmCompra* tela = TelaCompraManual(&this->tela, QStringLiteral("1001"));
    tela->BtnGravar->click();
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(
        QStringLiteral("Esta compra não foi gravada: clique no botão \"Procurar\" e abra a compra %1.")
            .arg(outra)))
        << duplo->Textos().join(u'|').toStdString();

    duplo->Mensagens.clear();
    bool desistiu = false;
    QTimer::singleShot(0, [&desistiu] {
        if (auto* d = qobject_cast<TFrmEstSearchDialog*>(QApplication::activeModalWidget())) {
            desistiu = true;
            d->reject();
        }
    });
    tela->BtnProcurar->click();
    EXPECT_TRUE(desistiu);
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(tela->Compra->QryEntrada->State(), DatasetState::Insert);
    EXPECT_EQ(tela->Compra->NotaFiscal(), QStringLiteral("1001"));

    bool aberto = false;
    EscolherNaPesquisa(outra, aberto);
    tela->BtnProcurar->click();
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(tela->Compra->Codigo(), outra);
    EXPECT_EQ(tela->Compra->QryEntrada->State(), DatasetState::Browse);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE NOTAFISCAL='1001'")), 1);
    tela->close();
}

// Seats a and b type supplier 5's invoice 4600 at once: a's save is written and not yet committed when b's
// "Gravar" of its copy ("000.004.600") comes to the issuer, and b waits. When a commits, b's save is refused
// naming a's purchase, and nothing of b's is written: the invoice is one purchase, owed once.
TEST_F(TelaCompraDoisPostos, MesmaNotaGravadaNosDoisPostosAoMesmoTempoFicaUmaVez) {
    const ConnectionParams espera = EsperaLonga();
    GConexao = &a;
    auto deA = std::make_unique<TEntradaCompra>();
    a.StartTransaction();
    deA->NovaManual();
    deA->QryEntrada->FieldByName(QStringLiteral("NOTAFISCAL")).SetAsString(QStringLiteral("4600"));
    deA->QryEntrada->FieldByName(QStringLiteral("SERIE")).SetAsString(QStringLiteral("1"));
    deA->QryEntrada->FieldByName(QStringLiteral("FORNECEDOR")).SetAsInteger(5);
    deA->Gravar();
    const int compraDeA = deA->Codigo();
    GConexao = &b;
    ASSERT_GT(compraDeA, 1);

    TFrmCompra* tela = TelaCompraManual(&this->tela, QStringLiteral("000.004.600"));
    duplo->Mensagens.clear();
    bool esperou = false;
    {
        TAoEsperarBloqueio aoEsperar(espera, b, [this] { a.Commit(); });
        tela->BtnGravar->click();
        esperou = aoEsperar.Esperou();
    }
    EXPECT_TRUE(esperou);
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(
        QStringLiteral(
            "Nota Fiscal 000.004.600 já está lançada na compra %1, digitada e ainda não baixada.\r\n"
            "Esta compra não foi gravada: clique no botão \"Procurar\" e abra a compra %1.")
            .arg(compraDeA)))
        << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(a.QueryValue(QStringLiteral("SELECT LIST(CODIGO) FROM COMPRAS WHERE NOTAFISCAL LIKE '%4600'"))
                  .toString(),
              QString::number(compraDeA));
    tela->Compra->Cancelar();
    tela->close();
    GConexao = &a;
    deA.reset();
    GConexao = &b;
}

// Seat b deletes a typed purchase in the very moment seat a pays its payable 100,00, each seat waiting for
// the other's rows where they meet (b with a lock time-out longer than the test takes to see it wait).
// Paid first: a's payment is under way, uncommitted, when b's delete (after its question) comes to the
// purchase's payables, and commits while b waits for them: b's delete is refused naming the paid payable,
// which stays with its payment. Deleted first: a holds the purchase's delete (its payables taken and deleted,
// uncommitted) when b's "Pagar - Baixar" settles the payable, and commits while b waits: b's settlement finds
// the payable gone and says so in Portuguese, with nothing paid and no cash entry.
TEST_F(TelaCompraDoisPostos, PagamentoDuranteAExclusaoDaCompraNaoSePerde) {
    const ConnectionParams espera = EsperaLonga();
    const auto fatura = [this](const QString& nota) {
        return a
            .QueryValue(QStringLiteral("SELECT COALESCE(MAX(QUITADO), 'excluída') FROM FIN_CTAPAGAR WHERE "
                                       "DOCUMENTO = :D"),
                        {{QStringLiteral("D"), nota + QStringLiteral("/001")}})
            .toString();
    };
    const auto caixa = [this](const QString& nota) {
        return a
            .QueryValue(QStringLiteral("SELECT COUNT(*) FROM CTRL_CAIXA WHERE HISTORICO LIKE '%' || :D"),
                        {{QStringLiteral("D"), nota + QStringLiteral("/001")}})
            .toInt();
    };
    std::optional<TAoEsperarBloqueio> confirmar;

    {
        SCOPED_TRACE("pago antes");
        const QString nota = QStringLiteral("7003");
        const int compra = CompraDigitada(nota);
        auto* tela = new TFrmCompra(&this->tela);
        tela->show();
        tela->MostrarCompra(compra);
        duplo->Mensagens.clear();
        ASSERT_TRUE(ClicarComOPostoA(
            tela->BtnExcluir, espera, QStringLiteral("Excluir este registro?"),
            [&] { PagarSemConfirmar(nota); }, [this] { a.Commit(); }));
        EXPECT_EQ(a.QueryValue(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=:C"),
                               {{QStringLiteral("C"), compra}})
                      .toInt(),
                  1);
        EXPECT_EQ(fatura(nota), QStringLiteral("S"));
        ASSERT_FALSE(duplo->Mensagens.isEmpty());
        EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(
            QStringLiteral("A fatura 7003/001 desta compra está paga: estorne o pagamento dela (Financeiro > "
                           "Pagar - Baixar, \"Estornar\") antes de excluir a compra.")))
            << duplo->Textos().join(u'|').toStdString();
        tela->close();
    }
    {
        SCOPED_TRACE("excluída antes");
        const QString nota = QStringLiteral("7004");
        const int compra = CompraDigitada(nota);
        const int codigo =
            a.QueryValue(QStringLiteral("SELECT CODIGO FROM FIN_CTAPAGAR WHERE DOCUMENTO = :D"),
                         {{QStringLiteral("D"), nota + QStringLiteral("/001")}})
                .toInt();
        TFrmBaixaTitulo baixas(TituloPagar, &tela);
        baixas.show();
        AbrirTitulo(*baixas.db_Titulo, codigo);
        TBaixaTitulo(*baixas.db_Titulo, TituloPagar).PrepararLocalizado();
        a.StartTransaction();
        const Params p{{QStringLiteral("C"), compra}, {QStringLiteral("N"), nota}};
        a.Query(
            QStringLiteral("SELECT CODIGO FROM FIN_CTAPAGAR WHERE FORNECEDOR=5 AND NOTAFISCAL=:N WITH LOCK"),
            p);
        a.ExecSQL(QStringLiteral("DELETE FROM FIN_CTAPAGAR WHERE FORNECEDOR=5 AND NOTAFISCAL=:N"), p);
        a.ExecSQL(QStringLiteral("DELETE FROM COMPRAS_ITENS WHERE CODIGO=:C"), p);
        a.ExecSQL(QStringLiteral("DELETE FROM COMPRAS WHERE CODIGO=:C"), p);
        confirmar.emplace(espera, b, [this] { a.Commit(); });
        duplo->Mensagens.clear();
        duplo->Responder = [](const QString&) { return false; };
        baixas.btnBaixar->click();
        duplo->Responder = nullptr;
        const bool esperou = confirmar->Esperou();
        confirmar.reset();
        EXPECT_TRUE(esperou);
        EXPECT_EQ(fatura(nota), QStringLiteral("excluída"));
        EXPECT_EQ(caixa(nota), 0);
        ASSERT_FALSE(duplo->Mensagens.isEmpty());
        EXPECT_TRUE(duplo->Mensagens.last().texto.contains(QStringLiteral(
            "Este título foi excluído por outro usuário depois que a tela o leu, e nada foi gravado.")))
            << duplo->Textos().join(u'|').toStdString();
        baixas.close();
    }
}

// Seat a's payment of the purchase's payable is under way, and stays so, while seat b deletes the purchase:
// b's delete, once its wait for the payable runs out, is refused in Portuguese and deletes nothing; with a's
// payment given up, "Excluir" deletes the purchase and its payable.
TEST_F(TelaCompraDoisPostos, PagamentoEmAndamentoNaoDeixaExcluirACompra) {
    const QString nota = QStringLiteral("7005");
    const int compra = CompraDigitada(nota);
    auto* tela = new TFrmCompra(&this->tela);
    tela->show();
    tela->MostrarCompra(compra);
    duplo->Responder = [&](const QString& texto) {
        if (texto.contains(QStringLiteral("Excluir este registro?")) && !a.InTransaction())
            PagarSemConfirmar(nota);
        return true;
    };
    tela->BtnExcluir->click();
    const Params p{{QStringLiteral("C"), compra}, {QStringLiteral("N"), nota}};
    const QString contagem = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=:C) || '/' || (SELECT COUNT(*) FROM "
        "FIN_CTAPAGAR WHERE NOTAFISCAL=:N) FROM RDB$DATABASE");
    EXPECT_EQ(b.QueryValue(contagem, p).toString(), QStringLiteral("1/1"));
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(QStringLiteral(
        "Uma fatura desta compra está sendo paga ou alterada em outro computador neste momento, e a "
        "compra não foi excluída. Tente de novo em instantes.")))
        << duplo->Textos().join(u'|').toStdString();

    a.Rollback();
    duplo->Responder = [](const QString&) { return true; };
    tela->BtnExcluir->click();
    duplo->Responder = nullptr;
    EXPECT_EQ(b.QueryValue(contagem, p).toString(), QStringLiteral("0/0"));
    tela->close();
}
