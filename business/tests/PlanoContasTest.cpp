#include "FinanceiroTeste.h"

#include "business/finance/PlanoContas.h"
#include "platform/core/Excecoes.h"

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
