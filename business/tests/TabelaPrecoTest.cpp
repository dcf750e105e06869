#include "business/masterdata/TabelaPreco.h"
#include "business/RegistroTelas.h"
#include "business/masterdata/FrmTabelaPreco.h"
#include "business/masterdata/RelatorioTabelaPreco.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "app/Telas.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/report/SaidaRelatorio.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/LeituraImpressos.h"
#include "testsupport/MoedaTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/main/ProcessoFilho.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

TEST(AjusteDePreco, PorTipoEPercentual) {
    struct {
        const char* preco;
        const char* tipo;
        const char* percentual;
        const char* esperado;
    } casos[] = {
        {"100", "DESCONTO", "10", "90"},       {"0", "DESCONTO", "10", "0"},
        {"100", "ACRESCIMO", "10", "110"},     {"100", "DESCONTO", "0", "100"},
        {"100", "ACRESCIMO", "0", "100"},      {"100", "NAO", "10", "100"},
        {"-5", "DESCONTO", "10", "0"},         {"100", "", "10", "100"},
        {"8.1", "DESCONTO", "12.5", "7.0875"}, {"100", "OUTRO", "10", "0"},
        {"100", "DESCONTO", "100", "0"},       {"91.9", "DESCONTO", "1234.56", "0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AplicarAjuste(C(c.preco), QString::fromLatin1(c.tipo), C(c.percentual)), C(c.esperado))
            << c.preco << " " << c.tipo << " " << c.percentual;
}

// Company 1's demo products plus a group 3 of its own: "Z-B" at 100, "Z-A" at 0, one without a reference,
// and one of company 2 in the same group; the demo table 1 emptied and set to 10 % off within group 3.
class TabelaPreco : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        banco->Executar({
            QStringLiteral("INSERT INTO CAD_GRUPO (CODIGO, DESCRICAO) VALUES (3, 'PINTURA')"),
            QStringLiteral(
                "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, GRUPO, PRC_VENDA) "
                "VALUES (61, 1, 'Z-B', 'ROLO DE PINTURA', 3, 100)"),
            QStringLiteral(
                "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, GRUPO, PRC_VENDA) "
                "VALUES (62, 1, 'Z-A', 'TRINCHA', 3, 0)"),
            QStringLiteral(
                "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, GRUPO, PRC_VENDA) "
                "VALUES (63, 1, '', 'SEM REFERENCIA', 3, 5)"),
            QStringLiteral(
                "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, GRUPO, PRC_VENDA) "
                "VALUES (64, 2, 'Z-C', 'DA OUTRA EMPRESA', 3, 7)"),
            QStringLiteral("DELETE FROM TPRECO_REFERENCIAS"),
            QStringLiteral("UPDATE TPRECO SET GRUPO = 3, SUBGRUPO = NULL, AJUSTE_TIPO = 'DESCONTO', "
                           "AJUSTE_VALOR = 10 WHERE CODIGO = 1"),
        });
    }

    // "REFERENCIA=PRECO" of the table's rows in reference order.
    QStringList Itens(int tabela = 1) {
        QStringList r;
        const ResultSet rs =
            Con().Query(QStringLiteral("SELECT REFERENCIA, PRC_VENDA FROM TPRECO_REFERENCIAS "
                                       "WHERE CODIGO = :C ORDER BY REFERENCIA"),
                        {{QStringLiteral("C"), tabela}});
        for (const auto& l : rs.Linhas)
            r << l[0].toString() + QLatin1Char('=') + l[1].value<Currency>().ToString(2);
        return r;
    }
    QDate Revisao() {
        return Con().QueryValue(QStringLiteral("SELECT DATAREVISAO FROM TPRECO WHERE CODIGO = 1")).toDate();
    }

    TMensageiroTeste::Instalado mensagens;
    const QString sucesso = QStringLiteral("Importação concluida com sucesso");
    const QString cancelada = QStringLiteral("Importação cancela pelo usuário");
};

TEST_F(TabelaPreco, GeraPorGrupoComDescontoEmOrdemDeReferencia) {
    TProcessoTabelaPreco processo;
    ASSERT_TRUE(processo.GerarTabela(1, {true, false}));
    EXPECT_EQ(Itens(), (QStringList{QStringLiteral("Z-A=0.00"), QStringLiteral("Z-B=90.00")}));
    EXPECT_EQ(Revisao(), QDate::currentDate());
    EXPECT_TRUE(mensagens->Textos().join(QLatin1Char('|')).contains(sucesso));
    EXPECT_FALSE(processo.Importando());

    // Every product of the company with a reference, the old rows replaced once the user agrees.
    mensagens->Respostas = {true};
    ASSERT_TRUE(processo.GerarTabela(1, {}));
    EXPECT_EQ(Itens(), (QStringList{QStringLiteral("CF-6X100=7.29"), QStringLiteral("MART-27=28.35"),
                                    QStringLiteral("PAR-4X40=8.64"), QStringLiteral("TRENA-5M=18.36"),
                                    QStringLiteral("Z-A=0.00"), QStringLiteral("Z-B=90.00")}));
}

TEST_F(TabelaPreco, RecusaEGrupoAusente) {
    TProcessoTabelaPreco processo;
    processo.GerarTabela(1, {true, false});
    mensagens->Mensagens.clear();
    mensagens->Respostas = {false};
    EXPECT_FALSE(processo.GerarTabela(1, {}));
    EXPECT_EQ(Itens().size(), 2);

    mensagens->Respostas = {true};
    EXPECT_FALSE(processo.GerarTabela(1, {true, true}));
    EXPECT_EQ(Itens().size(), 2);
    EXPECT_FALSE(mensagens->Textos().join(QLatin1Char('|')).contains(QStringLiteral("sucesso")));
}

TEST_F(TabelaPreco, CancelarGuardaAsLinhasGravadas) {
    TProcessoTabelaPreco processo;
    processo.AoAvancar = [&](int feitos, int) {
        if (feitos == 2) processo.Parar();
    };
    ASSERT_TRUE(processo.GerarTabela(1, {}));
    EXPECT_EQ(Itens(), (QStringList{QStringLiteral("CF-6X100=7.29"), QStringLiteral("MART-27=28.35")}));
    const QStringList textos = mensagens->Textos();
    EXPECT_TRUE(textos.join(QLatin1Char('|')).contains(cancelada));
    EXPECT_FALSE(textos.join(QLatin1Char('|')).contains(sucesso));
    EXPECT_EQ(Revisao(), QDate::currentDate());
    EXPECT_FALSE(processo.Importando());
}

// An error half-way is no success and leaves the table as it was: the old rows, the old revision date.
TEST_F(TabelaPreco, ErroNaGeracaoNaoESucessoENemMudaATabela) {
    TProcessoTabelaPreco processo;
    processo.GerarTabela(1, {true, false});
    Con().ExecSQL(QStringLiteral("UPDATE TPRECO SET DATAREVISAO = '2020-01-02' WHERE CODIGO = 1"));
    banco->Executar({
        QStringLiteral("CREATE EXCEPTION E_TESTE 'linha recusada'"),
        QStringLiteral("CREATE TRIGGER TPRECO_REFERENCIAS_TESTE FOR TPRECO_REFERENCIAS BEFORE INSERT AS "
                       "BEGIN IF (NEW.REFERENCIA = 'MART-27') THEN EXCEPTION E_TESTE; END"),
    });
    mensagens->Mensagens.clear();
    mensagens->Respostas = {true};
    EXPECT_ANY_THROW(processo.GerarTabela(1, {}));
    EXPECT_EQ(Itens(), (QStringList{QStringLiteral("Z-A=0.00"), QStringLiteral("Z-B=90.00")}));
    EXPECT_FALSE(mensagens->Textos().join(QLatin1Char('|')).contains(sucesso));
    EXPECT_EQ(Revisao(), QDate(2020, 1, 2));
    EXPECT_FALSE(processo.Importando());
    EXPECT_FALSE(Con().InTransaction());
}

// While the generation runs the window takes input: what another screen saves then on the session's
// connection is its own work, kept when the generation fails and rolls its rows back.
TEST_F(TabelaPreco, GeracaoNaoLevaJuntoOQueOutraTelaGrava) {
    TProcessoTabelaPreco processo;
    processo.GerarTabela(1, {true, false});
    processo.AoAvancar = [&](int feitos, int) {
        if (feitos == 1) {
            EXPECT_FALSE(Con().InTransaction());
            Con().ExecSQL(QStringLiteral("UPDATE CAD_PRODUTOS SET DESCRICAO='ROLO DE LA' WHERE CODIGO=61"));
        }
        if (feitos == 3) throw std::runtime_error("falha no meio");
    };
    mensagens->Respostas = {true};
    EXPECT_ANY_THROW(processo.GerarTabela(1, {}));
    EXPECT_EQ(Itens(), (QStringList{QStringLiteral("Z-A=0.00"), QStringLiteral("Z-B=90.00")}));
    EXPECT_EQ(
        Con().QueryValue(QStringLiteral("SELECT DESCRICAO FROM CAD_PRODUTOS WHERE CODIGO=61")).toString(),
        QStringLiteral("ROLO DE LA"));
}

// The child of the kill tests: one process over table 1 of the database the parent names, killed with
// SIGKILL right after the row the parent chose.
int ProcessoTabelaPrecoInterrompido() {
    Connection conexao;
    ConnectionParams p;
    p.Database = qEnvironmentVariable("VELORA_TESTE_BANCO");
    conexao.Open(p);
    CriarObjetosGlobais();
    GConexao = &conexao;
    GSistema->SetEmpresa(1);
    TMensageiroTeste::Instalado mensagens;
    mensagens->Responder = [](const QString&) { return true; };
    TProcessoTabelaPreco processo;
    const int matarNaLinha = qEnvironmentVariableIntValue("VELORA_TESTE_MATAR_NA_LINHA");
    processo.AoAvancar = [matarNaLinha](int feitos, int) {
        if (feitos == matarNaLinha) ProcessoFilho::Morrer();
    };
    if (qEnvironmentVariable("VELORA_TESTE_PROCESSO") == QLatin1String("RECALCULAR"))
        processo.RecalcularPrecos(1);
    else
        processo.GerarTabela(1, {});
    return 0;
}
const bool ProcessoTabelaPrecoRegistrado =
    ProcessoFilho::Registrar("ProcessoTabelaPrecoInterrompido", &ProcessoTabelaPrecoInterrompido);

// "Gerar Tabela" and a +50 % "Recalcular Preço" killed after several chosen rows leave the table as it
// was: the same rows at the same prices, the revision date untouched. Run to the end, they change it.
TEST_F(TabelaPreco, ProcessoMortoNoMeioDeixaATabelaComoEstava) {
    TProcessoTabelaPreco().GerarTabela(1, {});
    Con().ExecSQL(QStringLiteral("UPDATE TPRECO SET DATAREVISAO = '2020-01-02', AJUSTE_TIPO = 'ACRESCIMO', "
                                 "AJUSTE_VALOR = 50 WHERE CODIGO = 1"));
    Con().ExecSQL(QStringLiteral("UPDATE CAD_PRODUTOS SET PRC_VENDA = 10 WHERE CODIGO = 62"));
    const QStringList antes{QStringLiteral("CF-6X100=7.29"), QStringLiteral("MART-27=28.35"),
                            QStringLiteral("PAR-4X40=8.64"), QStringLiteral("TRENA-5M=18.36"),
                            QStringLiteral("Z-A=0.00"),      QStringLiteral("Z-B=90.00")};
    ASSERT_EQ(Itens(), antes);

    const auto executar = [&](const char* processo, int linha) {
        QProcessEnvironment ambiente;
        ambiente.insert(QStringLiteral("VELORA_TESTE_BANCO"), banco->Arquivo());
        ambiente.insert(QStringLiteral("VELORA_TESTE_PROCESSO"), QLatin1String(processo));
        ambiente.insert(QStringLiteral("VELORA_TESTE_MATAR_NA_LINHA"), QString::number(linha));
        Con().Close(); // the child opens the file alone
        const ProcessoFilho::TResultado r =
            ProcessoFilho::Executar("ProcessoTabelaPrecoInterrompido", ambiente);
        Con().Open(banco->Parametros());
        return r;
    };
    // Six rows each.
    for (auto [processo, linha] : {std::pair{"GERAR", 1},
                                   {"GERAR", 3},
                                   {"GERAR", 5},
                                   {"RECALCULAR", 1},
                                   {"RECALCULAR", 3},
                                   {"RECALCULAR", 5}}) {
        SCOPED_TRACE(std::string(processo) + " " + std::to_string(linha));
        const ProcessoFilho::TResultado r = executar(processo, linha);
        ASSERT_TRUE(r.Morto) << r.Saida.toStdString();
        EXPECT_EQ(Itens(), antes);
        EXPECT_EQ(Revisao(), QDate(2020, 1, 2));
    }

    const ProcessoFilho::TResultado r = executar("RECALCULAR", 0);
    ASSERT_FALSE(r.Morto) << r.Saida.toStdString();
    EXPECT_EQ(Itens(), (QStringList{QStringLiteral("CF-6X100=12.15"), QStringLiteral("MART-27=47.25"),
                                    QStringLiteral("PAR-4X40=14.40"), QStringLiteral("TRENA-5M=30.60"),
                                    QStringLiteral("Z-A=15.00"), QStringLiteral("Z-B=150.00")}));
    EXPECT_EQ(Revisao(), QDate::currentDate());
}

TEST_F(TabelaPreco, RecalcularEExcluirTudo) {
    TProcessoTabelaPreco processo;
    processo.GerarTabela(1, {true, false});
    Con().ExecSQL(QStringLiteral("UPDATE CAD_PRODUTOS SET PRC_VENDA = 200 WHERE CODIGO = 61"));
    Con().ExecSQL(QStringLiteral("UPDATE CAD_PRODUTOS SET PRC_VENDA = 10 WHERE CODIGO = 62"));

    mensagens->Respostas = {false};
    EXPECT_FALSE(processo.RecalcularPrecos(1));
    EXPECT_EQ(Itens(), (QStringList{QStringLiteral("Z-A=0.00"), QStringLiteral("Z-B=90.00")}));
    mensagens->Respostas = {true};
    ASSERT_TRUE(processo.RecalcularPrecos(1));
    EXPECT_EQ(Itens(), (QStringList{QStringLiteral("Z-A=9.00"), QStringLiteral("Z-B=180.00")}));

    // A table without adjustment copies the current sale prices.
    Con().ExecSQL(QStringLiteral("UPDATE TPRECO SET AJUSTE_TIPO = 'NAO'"));
    mensagens->Respostas = {true};
    processo.RecalcularPrecos(1);
    EXPECT_EQ(Itens(), (QStringList{QStringLiteral("Z-A=10.00"), QStringLiteral("Z-B=200.00")}));

    mensagens->Respostas = {false};
    EXPECT_FALSE(processo.ExcluirTudo(1));
    EXPECT_EQ(Itens().size(), 2);
    mensagens->Respostas = {true};
    EXPECT_TRUE(processo.ExcluirTudo(1));
    EXPECT_TRUE(Itens().isEmpty());
}

TEST_F(TabelaPreco, ImpressaoEmDuasColunasPorReferencia) {
    TProcessoTabelaPreco().GerarTabela(1, {});
    GParametros->Empresa.NomeFantasia = QStringLiteral("VELORA FERRAGENS");
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("tabela.pdf"));
    const TDocumento tabela = RelatorioTabelaPreco(1);
    SaidaRelatorio::SalvarPDF(tabela, pdf);
    const QStringList paginas = PaginasPdf(pdf);
    const QStringList falhas = FalhasDeLeitura(tabela);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const QString texto = paginas.first();
    EXPECT_TRUE(texto.contains(QStringLiteral("TABELA DE PREÇOS: ATACADO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("EMPRESA: VELORA FERRAGENS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página: 1 de 1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Zodovari")));
    // Fewer items than a column holds: all down the left column, one to a line (a long description
    // wraps onto a line of its own), in reference order.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("CF-6X100.*7,29 *\\n(?:.*\\n)?MART-27.*28,35"))
                    .match(texto)
                    .hasMatch())
        << texto.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Z-A.*0,00 *\\n.*Z-B.*90,00")).match(texto).hasMatch());
}

// A long table runs down the left column of a page, then down the right one, then on to the next page.
TEST_F(TabelaPreco, ImpressaoDesceAColunaDaEsquerdaAntesDaDireita) {
    banco->Executar({QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 120) DO BEGIN "
        "INSERT INTO TPRECO_REFERENCIAS (CODIGO, REFERENCIA, DESCRICAO, PRC_VENDA) VALUES (1, "
        "'R' || LPAD(:I, 3, '0'), 'ITEM', :I); I = I + 1; END END")});
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("tabela.pdf"));
    SaidaRelatorio::SalvarPDF(RelatorioTabelaPreco(1), pdf);
    const QStringList paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 2);
    // The references of each printed line, left then right.
    const auto linhas = [](const QString& pagina) {
        QList<QStringList> r;
        for (const QString& l : pagina.split(QLatin1Char('\n'))) {
            QStringList refs;
            for (const auto& m : QRegularExpression(QStringLiteral("\\bR\\d{3}\\b")).globalMatch(l))
                refs << m.captured();
            if (!refs.isEmpty()) r << refs;
        }
        return r;
    };
    const QList<QStringList> primeira = linhas(paginas[0]);
    ASSERT_GE(primeira.size(), 2);
    const int porColuna = int(primeira.size());
    const auto ref = [](int n) { return QStringLiteral("R%1").arg(n, 3, 10, QLatin1Char('0')); };
    for (int i = 0; i < porColuna; ++i)
        EXPECT_EQ(primeira[i], (QStringList{ref(1 + i), ref(1 + porColuna + i)})) << i;
    const QList<QStringList> segunda = linhas(paginas[1]);
    ASSERT_FALSE(segunda.isEmpty());
    EXPECT_EQ(segunda.first().first(), ref(2 * porColuna + 1));
    EXPECT_EQ(segunda.last().last(), ref(120));
}

TEST_F(TabelaPreco, TelaGeraECancelaPelosBotoes) {
    RegistrarTelasNegocio();
    EXPECT_TRUE(TelaRegistrada(QStringLiteral("TFrmTabelaPreco")));

    TFrmTabelaPreco tela;
    tela.show();
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Tabela de Preços"));
    EXPECT_TRUE(tela.BtnGerarTabela->isEnabled());
    EXPECT_FALSE(tela.BtnExcluirTudo->isEnabled());
    EXPECT_TRUE(tela.RbAjusteDesconto->isChecked());

    tela.RbGrupoSelecionar->setChecked(true);
    tela.BtnGerarTabela->click();
    QAbstractItemModel* grade = tela.GridItens->model();
    ASSERT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->index(0, 0).data().toString(), QStringLiteral("Z-A"));
    EXPECT_EQ(grade->index(1, 2).data().toString(), QStringLiteral("90,00"));
    EXPECT_TRUE(tela.BtnExcluirTudo->isEnabled());
    EXPECT_FALSE(tela.BtnCancelarProcesso->isVisible());

    // A price typed in the grid is saved at once.
    ASSERT_TRUE(grade->flags(grade->index(1, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grade->flags(grade->index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grade->setData(grade->index(1, 2), QStringLiteral("85,50"), Qt::EditRole));
    EXPECT_EQ(Itens(), (QStringList{QStringLiteral("Z-A=0.00"), QStringLiteral("Z-B=85.50")}));

    // The cancel button, pressed while the rows are written, stops after the first one.
    tela.RbGrupoTodos->setChecked(true);
    mensagens->Respostas = {true};
    QTimer::singleShot(0, &tela, [&] {
        EXPECT_TRUE(tela.BtnCancelarProcesso->isVisible());
        tela.BtnCancelarProcesso->click();
    });
    tela.BtnGerarTabela->click();
    EXPECT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(Itens(), QStringList{QStringLiteral("CF-6X100=7.29")});
    EXPECT_EQ(mensagens->Mensagens.last().texto.contains(cancelada), true);
    EXPECT_FALSE(tela.BtnCancelarProcesso->isVisible());
    EXPECT_TRUE(tela.BtnGerarTabela->isEnabled());
}

// A discount above 100 % is refused by every save of the table, "Gravar" and the one made when its grid is
// entered, and so before either process runs, naming the field to correct: no question, no row written, no
// success told, the stored percentage kept. No price below zero is written, typed into the grid either, and
// the grid shows the price stored.
TEST_F(TabelaPreco, DescontoAcimaDe100EPrecoNegativoRecusados) {
    TFrmTabelaPreco tela;
    tela.show();
    QApplication::setActiveWindow(&tela);
    tela.RbGrupoSelecionar->setChecked(true);
    tela.BtnGerarTabela->click();
    const QStringList geradas{QStringLiteral("Z-A=0.00"), QStringLiteral("Z-B=90.00")};
    ASSERT_EQ(Itens(), geradas);

    tela.RbAjusteDesconto->click();
    tela.EdPercentual->setFocus();
    tela.EdPercentual->setText(QStringLiteral("1.234,56"));
    emit tela.EdPercentual->textEdited(tela.EdPercentual->text());
    const struct {
        const char* salvar;
        std::function<void()> acao;
    } salvamentos[] = {
        {"Gravar", [&] { tela.FrameBotoes->SpbSalvar->click(); }},
        {"entrada na grade", [&] { tela.GridItens->setFocus(); }},
        {"Recalcular Preço", [&] { tela.BtnRecalcular->click(); }},
        {"Gerar Tabela", [&] { tela.BtnGerarTabela->click(); }},
    };
    for (const auto& s : salvamentos) {
        SCOPED_TRACE(s.salvar);
        mensagens->Mensagens.clear();
        mensagens->Respostas = {true};
        s.acao();
        QApplication::processEvents();
        ASSERT_EQ(mensagens->Mensagens.size(), 1) << mensagens->Textos().join('|').toStdString();
        EXPECT_FALSE(mensagens->Mensagens[0].pergunta);
        EXPECT_TRUE(mensagens->Mensagens[0].texto.endsWith(
            QStringLiteral("O desconto de 1.234,56 % em \"Percentual %\" passa de 100 %: os preços ficariam "
                           "abaixo de zero. Informe um percentual de 0 a 100.")))
            << mensagens->Mensagens[0].texto.toStdString();
        EXPECT_EQ(Itens(), geradas);
        EXPECT_TRUE(tela.BtnRecalcular->isEnabled());
        EXPECT_EQ(Con()
                      .QueryValue(QStringLiteral("SELECT AJUSTE_VALOR FROM TPRECO WHERE CODIGO = 1"))
                      .value<Currency>(),
                  C("10"));
        // Back in the percentage to correct it.
        EXPECT_TRUE(tela.EdPercentual->hasFocus());
    }

    mensagens->Mensagens.clear();
    QAbstractItemModel* grade = tela.GridItens->model();
    EXPECT_FALSE(grade->setData(grade->index(1, 2), QStringLiteral("-91,90"), Qt::EditRole));
    EXPECT_EQ(Itens(), geradas);
    EXPECT_EQ(grade->index(1, 2).data().toString(), QStringLiteral("90,00"));
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_TRUE(
        mensagens->Mensagens[0].texto.contains(QStringLiteral("O preço de venda não pode ser negativo.")))
        << mensagens->Mensagens[0].texto.toStdString();

    tela.EdPercentual->setText(QStringLiteral("50"));
    emit tela.EdPercentual->textEdited(tela.EdPercentual->text());
    tela.FrameBotoes->SpbSalvar->click();
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral("SELECT AJUSTE_VALOR FROM TPRECO WHERE CODIGO = 1"))
                  .value<Currency>(),
              C("50"));
}

// Alterar, 150 % typed, Gravar refused, a click into the grid refused again, Cancelar: the percentage showed
// 150 while the table kept 10 (the field was refreshed only without the focus, which the refusal gives
// back to it), and "Recalcular Preço" applied 10 %. After Cancelar it shows what is stored.
TEST_F(TabelaPreco, CancelarMostraOPercentualGravado) {
    TFrmTabelaPreco tela;
    tela.show();
    QApplication::setActiveWindow(&tela);
    tela.RbGrupoSelecionar->setChecked(true);
    tela.BtnGerarTabela->click();
    ASSERT_EQ(Itens(), (QStringList{QStringLiteral("Z-A=0.00"), QStringLiteral("Z-B=90.00")}));
    EXPECT_EQ(tela.EdPercentual->text(), QStringLiteral("10,00"));

    mensagens->Mensagens.clear();
    tela.FrameBotoes->SpbEditar->click();
    QTest::mouseClick(tela.EdPercentual, Qt::LeftButton);
    QTest::keyClick(tela.EdPercentual, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(tela.EdPercentual, QStringLiteral("150"));
    mensagens->Respostas = {true};
    tela.FrameBotoes->SpbSalvar->click();
    QApplication::processEvents();
    QTest::mouseClick(tela.GridItens->viewport(), Qt::LeftButton, {},
                      tela.GridItens->visualRect(tela.GridItens->model()->index(0, 0)).center());
    QApplication::processEvents();
    ASSERT_EQ(mensagens->Mensagens.size(), 2) << mensagens->Textos().join('|').toStdString();
    EXPECT_TRUE(tela.EdPercentual->hasFocus());
    tela.FrameBotoes->SpbCancelar->click();
    QApplication::processEvents();
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral("SELECT AJUSTE_VALOR FROM TPRECO WHERE CODIGO = 1"))
                  .value<Currency>(),
              C("10"));
    EXPECT_EQ(tela.EdPercentual->text(), QStringLiteral("10,00"));
    EXPECT_TRUE(tela.RbAjusteDesconto->isChecked());
    // With VELORA_RETRATO_TABELA set, the screen is saved there as a picture.
    if (const QString retrato = qEnvironmentVariable("VELORA_RETRATO_TABELA"); !retrato.isEmpty())
        tela.grab().save(retrato);
}

TEST_F(TabelaPreco, CabecalhoEditadoNaTelaEGravadoAntesDeGerar) {
    TFrmTabelaPreco tela;
    tela.show();
    EXPECT_EQ(tela.EdNome->text(), QStringLiteral("ATACADO"));
    tela.EdNome->setText(QStringLiteral("ATACADO SUL"));
    emit tela.EdNome->textEdited(tela.EdNome->text());
    EXPECT_TRUE(tela.FrameBotoes->SpbSalvar->isEnabled());
    tela.RbAjusteAcrescimo->click();
    tela.EdPercentual->setText(QStringLiteral("5,5"));
    emit tela.EdPercentual->textEdited(tela.EdPercentual->text());

    // The process saves the pending edit first and prices with it.
    tela.RbGrupoSelecionar->setChecked(true);
    tela.BtnGerarTabela->click();
    const ResultSet r =
        Con().Query(QStringLiteral("SELECT NOME, AJUSTE_TIPO, AJUSTE_VALOR FROM TPRECO WHERE CODIGO = 1"));
    EXPECT_EQ(r.Linhas[0][0].toString(), QStringLiteral("ATACADO SUL"));
    EXPECT_EQ(r.Linhas[0][1].toString(), QStringLiteral("ACRESCIMO"));
    EXPECT_EQ(r.Linhas[0][2].value<Currency>(), C("5.5"));
    EXPECT_EQ(Itens(), (QStringList{QStringLiteral("Z-A=0.00"), QStringLiteral("Z-B=105.50")}));
    EXPECT_FALSE(tela.FrameBotoes->SpbSalvar->isEnabled());
}

// Answers the modal search dialog that the next command opens: each value in turn on the first field, the
// row found taken when there is one.
void ResponderPesquisa(TSearchComparison comparacaoUsada, QStringList valores, QList<int>* encontrados) {
    QTimer::singleShot(0, [comparacaoUsada, valores, encontrados] {
        auto* d = qobject_cast<TFrmEstSearchDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        if (d->FLinhas.isEmpty()) d->AdicionarLinha();
        QComboBox* campo = d->FLinhas[0].cbxField;
        campo->setCurrentIndex(campo->findData(0));
        emit campo->activated(campo->currentIndex());
        QComboBox* comparacao = d->FLinhas[0].cbxComparison;
        comparacao->setCurrentIndex(comparacao->findData(int(comparacaoUsada)));
        ASSERT_GE(comparacao->currentIndex(), 0);
        emit comparacao->activated(comparacao->currentIndex());
        for (const QString& v : valores) {
            d->FLinhas[0].edtValue->setText(v);
            d->Pesquisar();
            encontrados->append(d->SearchDataset->Active() ? d->SearchDataset->RecordCount() : 0);
        }
        d->Ok();
        if (d->isVisible()) d->reject();
    });
}

// Insert in the grid adds a row: the product is picked at once and saved with the table's code; a
// search given up leaves no row behind.
TEST_F(TabelaPreco, InsertNaGradeAcrescentaUmaLinha) {
    QTemporaryDir registro;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registro.path());
    TProcessoTabelaPreco().GerarTabela(1, {true, false});
    TFrmTabelaPreco tela;
    tela.show();
    QAbstractItemModel* grade = tela.GridItens->model();
    ASSERT_EQ(grade->rowCount(), 2);
    QList<int> achados;
    ResponderPesquisa(scEqualString, {QStringLiteral("CF-6X100")}, &achados);
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(tela.GridItens, &insert);
    EXPECT_EQ(achados, QList<int>{1});
    EXPECT_EQ(grade->rowCount(), 3);
    EXPECT_EQ(Itens(), (QStringList{QStringLiteral("CF-6X100=0.00"), QStringLiteral("Z-A=0.00"),
                                    QStringLiteral("Z-B=90.00")}));
    EXPECT_EQ(tela.QryListaProduto->State(), DatasetState::Browse);

    // Down on the last row adds one too; giving the search up adds nothing.
    tela.GridItens->setCurrentIndex(grade->index(grade->rowCount() - 1, 0));
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<TFrmEstSearchDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    QKeyEvent baixo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(tela.GridItens, &baixo);
    EXPECT_EQ(tela.QryListaProduto->State(), DatasetState::Browse);
    EXPECT_EQ(grade->rowCount(), 3);
    EXPECT_EQ(Itens().size(), 3);
}

TEST_F(TabelaPreco, ProcurarTabelaEProdutoDaEmpresa) {
    Con().ExecSQL(QStringLiteral("INSERT INTO TPRECO (CODIGO, NOME) VALUES (2, 'VAREJO')"));
    QTemporaryDir registro;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registro.path());
    TFrmTabelaPreco tela;
    tela.show();
    QList<int> achados;
    ResponderPesquisa(scEqual, {QStringLiteral("2")}, &achados);
    tela.FrameBotoes->SpbProcurar->click();
    EXPECT_EQ(achados, QList<int>{1});
    EXPECT_EQ(tela.EdNome->text(), QStringLiteral("VAREJO"));
    EXPECT_EQ(GTabelaPreco, 2);

    // F8 in the grid of the empty table: another company's product is not offered.
    achados.clear();
    ResponderPesquisa(scEqualString, {QStringLiteral("Z-C"), QStringLiteral("Z-B")}, &achados);
    tela.ProcurarProduto();
    EXPECT_EQ(achados, (QList<int>{0, 1}));
    EXPECT_EQ(Itens(2), QStringList{QStringLiteral("Z-B=0.00")});
    EXPECT_TRUE(tela.BtnExcluirTudo->isEnabled());
}

// F9 finds a reference and the grid highlights its row; a new table starts with an empty grid, and giving
// it up shows the table before again.
TEST_F(TabelaPreco, LocalizarMarcaALinhaENovaTabelaComecaVazia) {
    TProcessoTabelaPreco().GerarTabela(1, {true, false}); // the table's references, in order
    TFrmTabelaPreco tela;
    tela.show();
    QAbstractItemModel* grade = tela.GridItens->model();
    const int linhas = grade->rowCount();
    ASSERT_GE(linhas, 2);
    tela.QryListaProduto->Last();
    const QString ultima = tela.QryListaProduto->FieldByName(QStringLiteral("REFERENCIA")).AsString();
    tela.QryListaProduto->First();
    tela.LocalizarReferencia(ultima.toLower());
    EXPECT_EQ(tela.GridItens->currentIndex().row(), linhas - 1);
    EXPECT_TRUE(tela.GridItens->selectionModel()->isRowSelected(linhas - 1, {}));

    tela.FrameBotoes->SpbAdicionar->click();
    EXPECT_EQ(grade->rowCount(), 0);
    tela.FrameBotoes->SpbCancelar->click();
    EXPECT_EQ(grade->rowCount(), linhas);
}

// The reference and the description of each product are seen whole in the grid of a screen as wide as a
// 1366x768 display leaves beside the menu; the price takes what it shows.
TEST_F(TabelaPreco, GradeMostraReferenciaEDescricaoInteiras) {
    TProcessoTabelaPreco().GerarTabela(1, {true, false});
    TFrmTabelaPreco tela;
    tela.resize(1160, 700);
    tela.show();
    QApplication::processEvents();
    QAbstractItemModel* grade = tela.GridItens->model();
    ASSERT_GE(grade->rowCount(), 1);
    const QFontMetrics medida = tela.GridItens->fontMetrics();
    for (int linha = 0; linha < grade->rowCount(); ++linha)
        for (int coluna : {0, 1, 2}) {
            const QString texto = grade->index(linha, coluna).data().toString();
            EXPECT_GE(tela.GridItens->columnWidth(coluna), medida.horizontalAdvance(texto) + 6)
                << linha << "," << coluna << ": " << texto.toStdString();
        }
}

} // namespace
