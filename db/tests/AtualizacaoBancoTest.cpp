#include "platform/core/Currency.h"
#include "platform/db/Connection.h"
#include "platform/db/ObjetosExigidos.h"
#include "testsupport/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct TResultado {
    int codigo = -1;
    QString saida, erro;
};

// scripts/preparar-instalacao.sh as an installer runs it, for the install folder `home`.
TResultado Preparar(const QString& home) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELORA_HOME"), home);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), {QStringLiteral(VELORA_SOURCE_DIR "/scripts/preparar-instalacao.sh")});
    EXPECT_TRUE(p.waitForFinished(300000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The database's definitions as isql extracts them, without the line that names the file.
QString Definicoes(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("isql-fb"),
            {QStringLiteral("-x"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), arquivo});
    EXPECT_TRUE(p.waitForFinished(120000));
    QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    linhas.removeIf([](const QString& l) { return l.contains(QStringLiteral("CREATE DATABASE")); });
    return linhas.join(QLatin1Char('\n'));
}

// The columns of every table of the database, in their order.
QMap<QString, QStringList> ColunasDasTabelas(Connection& con) {
    QMap<QString, QStringList> colunas;
    const ResultSet r = con.Query(
        QStringLiteral("SELECT TRIM(F.RDB$RELATION_NAME), TRIM(F.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS F "
                       "JOIN RDB$RELATIONS R "
                       "ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME WHERE R.RDB$VIEW_BLR IS NULL AND "
                       "COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, F.RDB$FIELD_POSITION"));
    for (const auto& l : r.Linhas)
        colunas[l[0].toString()] << l[1].toString();
    return colunas;
}

// Every row of those tables, through those columns, as text.
QStringList Linhas(Connection& con, const QMap<QString, QStringList>& colunas) {
    QStringList linhas;
    for (auto t = colunas.cbegin(); t != colunas.cend(); ++t) {
        const ResultSet r =
            con.Query(QStringLiteral("SELECT %1 FROM %2").arg(t.value().join(QStringLiteral(", ")), t.key()));
        for (const auto& l : r.Linhas) {
            QStringList valores{t.key()};
            for (const QVariant& v : l)
                valores << (v.isNull() ? QStringLiteral("NULL")
                            : v.metaType() == QMetaType::fromType<Currency>()
                                ? v.value<Currency>().ToString(4)
                                : v.toString());
            linhas << valores.join(QLatin1Char('|'));
        }
    }
    linhas.sort();
    return linhas;
}

} // namespace

// A database the release before made, with rows of its own (a receivable remitted under boleto configuration
// 1 before titles kept their account): while another program holds it the script changes nothing and says
// why; then it adds what this version lists, in the definitions a new database has, every row kept, a copy
// of the file as it was beside it, and says what it did; run again it leaves the database as it is.
TEST(AtualizacaoBanco, BancoDaVersaoAnteriorFicaComoUmNovoComTodasAsLinhas) {
    const QString lista = Ler(QStringLiteral(VELORA_SOURCE_DIR "/db/objetos-da-versao.txt"));
    const QStringList todos{QStringLiteral("FIN_CTARECEBER.CONTA_BOLETO"),
                            QStringLiteral("VIEW_BOLETOS_TITULOS.CONTA_BOLETO"),
                            QStringLiteral("VIEW_BOLETOS.CONTA_BOLETO"),
                            QStringLiteral("VENDAS.NFE_SEM_RESPOSTA"),
                            QStringLiteral("SPNFE_PROCESSAR (que lê VENDAS.NFE_SEM_RESPOSTA)"),
                            QStringLiteral("SPNFE_PROCESSAR (que lê VENDAS.NFE_TRANSMITIDO)"),
                            QStringLiteral("SPFIN_NOSSONUMERO_RESERVAR"),
                            QStringLiteral("FIN_CTARECEBER_NOSSONUMERO")};
    QTemporaryDir home;
    const QString arquivo = home.filePath(QStringLiteral("DB/VELORADATABASE.fdb"));
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("DB"))));
    ASSERT_TRUE(QFile::copy(TBancoTeste::Anterior()->Arquivo(), arquivo));
    QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
    ConnectionParams parametros;
    parametros.Database = arquivo;
    Connection con;
    con.Open(parametros);
    ASSERT_EQ(ObjetosAusentes(con, lista), todos);
    con.ExecSQL(
        QStringLiteral("INSERT INTO FIN_REMESSA (CODIGO, EMPRESA, CONFIGURACAO, ARQUIVO, LAYOUT, CONCLUIDA) "
                       "VALUES (7, 1, 1, 'CB141201.REM', 'CNAB400', 'S')"));
    con.ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET NOSSONUMERO = '41', REMESSA = 7, GERARREMESSA = "
                               "'S' WHERE DOCUMENTO = '950/001'"));

    // Held by another program (this test's connection): nothing is changed and the script says so.
    const TResultado emUso = Preparar(home.path());
    EXPECT_EQ(emUso.codigo, 1);
    EXPECT_TRUE(
        emUso.erro.contains(QStringLiteral("Não foi possível atualizar o banco de dados \"") + arquivo +
                            QStringLiteral("\": ele não pôde ser aberto para conferir se é desta versão do "
                                           "sistema (a mensagem do Firebird está acima).\nO que fazer: "
                                           "feche o sistema em todos os computadores")))
        << emUso.erro.toStdString();
    EXPECT_EQ(ObjetosAusentes(con, lista), todos);
    const QMap<QString, QStringList> colunas = ColunasDasTabelas(con);
    const QStringList linhas = Linhas(con, colunas);
    ASSERT_GT(linhas.size(), 100);
    con.Close();
    ASSERT_EQ(QDir(home.filePath(QStringLiteral("DB"))).entryList(QDir::Files).size(), 1);

    const TResultado atualizado = Preparar(home.path());
    ASSERT_EQ(atualizado.codigo, 0) << atualizado.erro.toStdString();
    EXPECT_EQ(atualizado.erro, QString());
    const QStringList copias = QDir(home.filePath(QStringLiteral("DB")))
                                   .entryList({QStringLiteral("VELORADATABASE-antes-da-atualizacao-*.fdb")});
    ASSERT_EQ(copias.size(), 1);
    const QString copia = home.filePath(QStringLiteral("DB/") + copias.first());
    EXPECT_EQ(
        atualizado.saida,
        QStringLiteral("O banco de dados \"%1\" era de uma versão anterior do sistema. Uma cópia dele como "
                       "estava foi guardada em \"%2\".\n"
                       "Acrescentado a ele, com todas as suas linhas mantidas:\n"
                       "  FIN_CTARECEBER.CONTA_BOLETO: coluna nova\n"
                       "  VIEW_BOLETOS_TITULOS: visão refeita, com a coluna CONTA_BOLETO\n"
                       "  VIEW_BOLETOS: visão refeita, com a coluna CONTA_BOLETO\n"
                       "  VENDAS.NFE_SEM_RESPOSTA: coluna nova\n"
                       "  SPNFE_PROCESSAR: procedimento refeito, que lê VENDAS.NFE_SEM_RESPOSTA\n"
                       "  SPNFE_PROCESSAR: procedimento refeito, que lê VENDAS.NFE_TRANSMITIDO\n"
                       "  SPFIN_NOSSONUMERO_RESERVAR: procedimento novo\n"
                       "  FIN_CTARECEBER_NOSSONUMERO: gatilho novo\n"
                       "O banco de dados está na versão atual.\n")
            .arg(arquivo, copia));

    {
        ConnectionParams p;
        p.Database = copia;
        Connection anterior;
        anterior.Open(p);
        EXPECT_EQ(ObjetosAusentes(anterior, lista), todos);
        EXPECT_EQ(Linhas(anterior, colunas), linhas);
    }

    // The definitions of a database made by this version, and the same rows.
    const QString definicoes = Definicoes(arquivo);
    EXPECT_EQ(definicoes, Definicoes(TBancoTeste::Demo()->Arquivo()));
    con.Open(parametros);
    EXPECT_EQ(ObjetosAusentes(con, lista), QStringList());
    EXPECT_EQ(Linhas(con, colunas), linhas);
    // The title remitted before takes its remittance's account; the sale whose batch has no answer stays.
    QStringList contas;
    for (const auto& l :
         con.Query(QStringLiteral("SELECT DOCUMENTO, CONTA_BOLETO FROM VIEW_BOLETOS WHERE EMPRESA = 1 "
                                  "AND DOCUMENTO STARTING WITH '950/' ORDER BY DOCUMENTO"))
             .Linhas)
        contas << l[0].toString() + u'=' + l[1].toString();
    EXPECT_EQ(contas, (QStringList{QStringLiteral("950/001=1"), QStringLiteral("950/002=")}));
    con.ExecSQL(QStringLiteral("UPDATE VENDAS SET NFE_SEM_RESPOSTA = 'S' WHERE CODIGO = 1"));
    try {
        con.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, 1, 'EXCLUIR')"));
        ADD_FAILURE() << "a venda com lote sem resposta foi excluída";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("a resposta não foi registrada")))
            << e.Mensagem().toStdString();
    }
    con.ExecSQL(QStringLiteral("UPDATE VENDAS SET NFE_SEM_RESPOSTA = NULL WHERE CODIGO = 1"));
    con.Close();

    // Already current: left as it is, no copy.
    const TResultado atual = Preparar(home.path());
    EXPECT_EQ(atual.codigo, 0) << atual.erro.toStdString();
    EXPECT_EQ(atual.saida,
              QStringLiteral("O banco de dados \"%1\" já está na versão atual: nada foi mudado nele.\n")
                  .arg(arquivo));
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("DB"))).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(Definicoes(arquivo), definicoes);
}
