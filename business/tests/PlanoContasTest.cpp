#include "FinanceiroTeste.h"

#include "business/finance/FrmPlanoContas.h"
#include "business/finance/PlanoContas.h"
#include "platform/core/Excecoes.h"
#include "platform/ui/dbcontroles/DBGrade.h"

#include <QLineEdit>
#include <QTest>

class Plano : public TFinanceiroDemo {
protected:
    void SetUp() override {
        TFinanceiroDemo::SetUp();
        classesDs = std::make_unique<Dataset>(&Con());
        planosDs = std::make_unique<Dataset>(&Con());
        PrepararClasses(classes());
        PrepararPlanos(planos(), classes());
        classes().Open();
    }
    void Classe(const char* codigo) {
        ASSERT_TRUE(classes().Locate(QStringLiteral("CODIGO"), QString::fromLatin1(codigo)));
        AbrirPlanos(planos(), classes());
    }
    void NovoPlano(const char* codigo, const char* nome) {
        planos().Append();
        planos().FieldByName(QStringLiteral("CODIGO_PLANO")).SetAsString(QString::fromLatin1(codigo));
        planos().FieldByName(QStringLiteral("NOME")).SetAsString(QString::fromLatin1(nome));
    }
    // The screen shown with class 1 open for editing, the focus in its plan grid.
    static TDBGrade* GradeDaClasse1(TFrmPlanoContas& f) {
        f.resize(1100, 700);
        f.show();
        EXPECT_TRUE(f.db_Classes->Locate(QStringLiteral("CODIGO"), QStringLiteral("1")));
        f.cxGridDblClick();
        TDBGrade* g = f.cxGridPlanos;
        g->setFocus();
        QApplication::processEvents();
        return g;
    }
    // The cell editor being typed into.
    static QLineEdit* Editor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // A new plan row typed into the grid, code then name, the name's cell still open.
    static void DigitarLinhaNova(TDBGrade* g, const QString& codigo, const QString& nome) {
        QTest::keyClick(g, Qt::Key_Insert);
        ASSERT_NE(Editor(), nullptr);
        QTest::keyClicks(Editor(), codigo);
        QTest::keyClick(Editor(), Qt::Key_Tab);
        ASSERT_NE(Editor(), nullptr);
        QTest::keyClicks(Editor(), nome);
    }
    std::unique_ptr<Dataset> classesDs, planosDs;
    Dataset& classes() { return *classesDs; }
    Dataset& planos() { return *planosDs; }
};

TEST_F(Plano, NovoPlanoTomaANaturezaDaClasse) {
    Classe("2");
    planos().Append();
    EXPECT_EQ(planos().FieldByName(QStringLiteral("TIPO")).AsString(), QStringLiteral("DEBITO"));
    EXPECT_EQ(planos().FieldByName(QStringLiteral("CODIGO")).AsString(), QStringLiteral("2"));
}

TEST_F(Plano, CodigoDeOutraClasseERecusadoNaMesmaClasseAceito) {
    Classe("1");
    NovoPlano("2.01", "COMPRAS DA RECEITA");
    EXPECT_THROW(planos().Post(), EAbort);
    EXPECT_EQ(planos().State(), DatasetState::Insert);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QStringLiteral(
        "Já Existe Plano de Contas com esse código... \r\nCódigo da Classe: 2 / Classificação: "
        "DEBITO\r\n\r\nDigite outro Código")));
    planos().Cancel();

    Classe("2");
    NovoPlano("2.01", "COMPRAS DE SERVIÇOS");
    planos().Post();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PLANO_CONTAS_DETALHES WHERE CODIGO_PLANO='2.01' "
                                    "AND CODIGO='2'")),
              2);
}

TEST_F(Plano, CamposObrigatoriosDeClasseEPlano) {
    struct Caso {
        std::function<void()> preparar;
        Dataset* ds;
        const char* mensagem;
    };
    const Caso casos[] = {
        {[&] {
             classes().Append();
             classes().FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("3"));
             classes().FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("*"));
         },
         &classes(), "Informe o Nome da Classe referente ao Plano de Contas"},
        {[&] {
             classes().FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("OUTROS"));
             classes().FieldByName(QStringLiteral("TIPO")).Clear();
         },
         &classes(), "Informe o Classificação do Plano de Contas"},
        {[&] {
             classes().Cancel();
             Classe("1");
             NovoPlano("", "SEM CODIGO");
         },
         &planos(), "Informe o Código do Plano de Contas"},
        {[&] {
             planos().FieldByName(QStringLiteral("CODIGO_PLANO")).SetAsString(QStringLiteral("1.09"));
             planos().FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral(" "));
         },
         &planos(), "Informe o Nome do Plano de Contas"},
    };
    for (const Caso& c : casos) {
        duplo->Mensagens.clear();
        c.preparar();
        EXPECT_THROW(c.ds->Post(), EAbort) << c.mensagem;
        ASSERT_EQ(duplo->Mensagens.size(), 1);
        EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QString::fromUtf8(c.mensagem)));
    }
}

// The plan rows typed in the screen's grid as a user does: Insert goes to a new row of the grid (not to a
// new class), and the row is saved when it is complete and left; an incomplete row left gives one message
// naming what is missing and stays as typed, and Gravar saves it once completed.
TEST_F(Plano, LinhasDoPlanoDigitadasNaGrade) {
    TFrmPlanoContas f(&tela);
    TDBGrade* g = GradeDaClasse1(f);
    const auto linhas = [&](const char* onde) {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM PLANO_CONTAS_DETALHES WHERE CODIGO='1' AND ") +
                      QLatin1String(onde));
    };

    QTest::keyClick(g, Qt::Key_Insert);
    EXPECT_EQ(f.db_Classes->State(), DatasetState::Browse);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(g->currentIndex().row(), g->model()->rowCount() - 1);
    QTest::keyClicks(Editor(), QStringLiteral("1.09"));
    QTest::keyClick(Editor(), Qt::Key_Tab);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClicks(Editor(), QStringLiteral("receitas diversas"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    QApplication::processEvents(); // the cell is written once the key is handled
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'\n').toStdString();
    g->setCurrentIndex(g->model()->index(0, 0)); // leaves the row
    EXPECT_EQ(linhas("CODIGO_PLANO='1.09' AND NOME='RECEITAS DIVERSAS'"), 1);
    EXPECT_EQ(f.db_Planos->State(), DatasetState::Browse);

    g->setFocus();
    QTest::keyClick(g, Qt::Key_Insert);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClicks(Editor(), QStringLiteral("1.10"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    QApplication::processEvents(); // the cell is written once the key is handled
    const int pendente = g->currentIndex().row();
    g->setCurrentIndex(g->model()->index(0, 0));
    QApplication::processEvents();
    ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'\n').toStdString();
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QStringLiteral("Informe o Nome do Plano de Contas")));
    EXPECT_EQ(f.db_Planos->State(), DatasetState::Insert);
    EXPECT_EQ(f.db_Planos->FieldByName(QStringLiteral("CODIGO_PLANO")).AsString(), QStringLiteral("1.10"));
    EXPECT_EQ(g->currentIndex().row(), pendente);

    const QModelIndex nome = g->model()->index(pendente, 1);
    g->setCurrentIndex(nome);
    g->edit(nome);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClicks(Editor(), QStringLiteral("outras receitas"));
    f.SpbSalvarClick(); // Gravar with the cell still open
    EXPECT_EQ(linhas("CODIGO_PLANO='1.10' AND NOME='OUTRAS RECEITAS'"), 1);
    EXPECT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'\n').toStdString();
}

// A plan row typed whole and not yet left is kept when the screen is left: Esc asks first, "Não" keeps the
// screen with the row as typed, "Sim" lets it go unsaved.
TEST_F(Plano, LinhaDigitadaPerguntaAntesDeSair) {
    TFrmPlanoContas f(&tela);
    TDBGrade* g = GradeDaClasse1(f);
    DigitarLinhaNova(g, QStringLiteral("1.09"), QStringLiteral("receitas diversas"));
    ASSERT_FALSE(HasFatalFailure());
    // A click back on the row's code writes the name and stays on the row, which is not saved until left.
    const int linha = g->currentIndex().row();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(linha, 0)).center());
    QApplication::processEvents();

    duplo->Respostas = {false};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'\n').toStdString();
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
        QStringLiteral("Há alterações não gravadas. Deseja sair sem gravar?")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.db_Planos->State(), DatasetState::Insert);
    EXPECT_EQ(f.db_Planos->FieldByName(QStringLiteral("CODIGO_PLANO")).AsString(), QStringLiteral("1.09"));
    EXPECT_EQ(f.db_Planos->FieldByName(QStringLiteral("NOME")).AsString(),
              QStringLiteral("receitas diversas"));

    duplo->Respostas = {true};
    EXPECT_TRUE(f.close());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PLANO_CONTAS_DETALHES WHERE CODIGO_PLANO='1.09'")),
              0);
}

// A class deleted with a plan row typed into it and not yet left takes the row with it: picking another
// class afterwards writes nothing into that one.
TEST_F(Plano, ClasseExcluidaLevaALinhaDigitada) {
    TFrmPlanoContas f(&tela);
    DigitarLinhaNova(GradeDaClasse1(f), QStringLiteral("1.09"), QStringLiteral("juros"));
    ASSERT_FALSE(HasFatalFailure());

    duplo->Respostas = {true};
    QTest::keyClick(Editor(), Qt::Key_F6);
    QApplication::processEvents();
    ASSERT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PLANO_CONTAS_CLASSE WHERE CODIGO='1'")), 0)
        << duplo->Textos().join(u'\n').toStdString();

    duplo->Mensagens.clear();
    ASSERT_TRUE(f.db_Classes->Locate(QStringLiteral("CODIGO"), QStringLiteral("2")));
    QApplication::processEvents();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PLANO_CONTAS_DETALHES WHERE CODIGO_PLANO='1.09'")),
              0);
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'\n').toStdString();
    EXPECT_NE(f.db_Planos->State(), DatasetState::Insert);
}

// "Excluir" on a class shown in "Editar" makes another class current: its grid shows that class's own plan
// rows (not the deleted class's, nor none), and a row of it edited there is saved, not refused as changed by
// another user. Both ways: a class with a row of its own, and an empty class.
TEST_F(Plano, ClasseExcluidaDaLugarAsLinhasDaClasseAtual) {
    const struct {
        const char* classe;
        bool comLinha;
    } casos[] = {{"7", true}, {"8", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.classe);
        const QString excluida = QString::fromLatin1(c.classe);
        Con().ExecSQL(QStringLiteral("INSERT INTO PLANO_CONTAS_CLASSE (CODIGO, TIPO, DESCRICAO) VALUES "
                                     "(:C, 'DEBITO', 'CLASSE NOVA')"),
                      {{QStringLiteral("C"), excluida}});
        if (c.comLinha)
            Con().ExecSQL(
                QStringLiteral("INSERT INTO PLANO_CONTAS_DETALHES (CODIGO, CODIGO_PLANO, NOME, TIPO) "
                               "VALUES (:C, :P, 'LINHA NOVA', 'DEBITO')"),
                {{QStringLiteral("C"), excluida}, {QStringLiteral("P"), excluida + QStringLiteral(".01")}});
        TFrmPlanoContas f(&tela);
        f.resize(1100, 700);
        f.show();
        ASSERT_TRUE(f.db_Classes->Locate(QStringLiteral("CODIGO"), excluida));
        f.cxGridDblClick();
        ASSERT_EQ(f.db_Planos->RecordCount(), c.comLinha ? 1 : 0);
        duplo->Respostas = {true};
        f.FrmFrameBotoes1->SpbExcluir->click();
        ASSERT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PLANO_CONTAS_CLASSE WHERE CODIGO=:C"),
                         {{QStringLiteral("C"), excluida}}),
                  0);

        const QString classe = f.db_Classes->FieldByName(QStringLiteral("CODIGO")).AsString();
        ASSERT_NE(classe, excluida);
        QStringList proprias, mostradas;
        for (const auto& l :
             Con()
                 .Query(QStringLiteral("SELECT CODIGO_PLANO FROM PLANO_CONTAS_DETALHES WHERE CODIGO=:C "
                                       "ORDER BY CODIGO_PLANO"),
                        {{QStringLiteral("C"), classe}})
                 .Linhas)
            proprias << l[0].toString();
        for (int linha = 0; linha < f.db_Planos->RecordCount(); ++linha)
            mostradas << f.cxGridPlanos->model()->index(linha, 0).data().toString();
        ASSERT_FALSE(proprias.isEmpty());
        EXPECT_EQ(mostradas, proprias);

        // The first row's name typed into the grid, and Gravar.
        duplo->Mensagens.clear();
        TDBGrade* g = f.cxGridPlanos;
        g->setFocus();
        const QModelIndex nome = g->model()->index(0, 1);
        g->setCurrentIndex(nome);
        g->edit(nome);
        ASSERT_NE(Editor(), nullptr);
        Editor()->selectAll();
        QTest::keyClicks(Editor(), QStringLiteral("alterada apos excluir ") + excluida);
        f.SpbSalvarClick();
        EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'\n').toStdString();
        EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM PLANO_CONTAS_DETALHES WHERE CODIGO=:C AND "
                                       "CODIGO_PLANO=:P"),
                        {{QStringLiteral("C"), classe}, {QStringLiteral("P"), proprias.first()}})
                      .toString(),
                  QStringLiteral("ALTERADA APOS EXCLUIR ") + excluida);
        EXPECT_EQ(f.db_Planos->State(), DatasetState::Browse);
    }
}
