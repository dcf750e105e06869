#include "platform/core/Currency.h"
#include "platform/db/Connection.h"
#include "platform/db/ObjetosExigidos.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/ScriptTeste.h"
#include "testsupport/ServidorFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include <gtest/gtest.h>

namespace {

struct TResultado {
    int codigo = -1;
    QString saida, erro;
};

// A project script as an installer runs it, for the install folder `home`, with `ambiente` added.
TResultado Rodar(const char* script, const QString& home, const QStringList& argumentos = {},
                 const QMap<QString, QString>& ambiente = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELORA_HOME"), home);
    for (auto v = ambiente.cbegin(); v != ambiente.cend(); ++v)
        env.insert(v.key(), v.value());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral(VELORA_SOURCE_DIR "/scripts/") + QLatin1String(script)} + argumentos);
    EXPECT_TRUE(p.waitForFinished(300000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
TResultado Preparar(const QString& home, const QStringList& argumentos = {}) {
    return Rodar("preparar-instalacao.sh", home, argumentos);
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

// The names db/schema/ makes.
QStringList ObjetosDoSistema() {
    QString sql;
    for (const QString& nome : QDir(QStringLiteral(VELORA_SOURCE_DIR "/db/schema"))
                                   .entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile f(QStringLiteral(VELORA_SOURCE_DIR "/db/schema/") + nome);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        sql += QString::fromUtf8(f.readAll()) + QLatin1Char('\n');
    }
    return ObjetosDasDefinicoes(sql);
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

ConnectionParams Parametros(const QString& arquivo) {
    ConnectionParams p;
    p.Database = arquivo;
    return p;
}

// An install folder holding a copy of `modelo` as its database.
struct TInstalacao {
    explicit TInstalacao(const QString& modelo) {
        EXPECT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("DB"))));
        EXPECT_TRUE(QFile::copy(modelo, arquivo));
        QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
    }
    QStringList Arquivos() const { return QDir(home.filePath(QStringLiteral("DB"))).entryList(QDir::Files); }
    QTemporaryDir home;
    const QString arquivo = home.filePath(QStringLiteral("DB/VELORADATABASE.fdb"));
};

// A database brought up to this version: the definitions of a database made now, the rows it had, a copy
// as it was beside it, and what the definitions do: company 1's cash flow without the branch's receivable
// of 180, a customer of a sale and two receivables kept. Run again, the script leaves it as it is.
void ConferirAtualizado(const TInstalacao& instalacao, const QMap<QString, QStringList>& colunas,
                        const QStringList& linhas) {
    const QStringList copias = QDir(instalacao.home.filePath(QStringLiteral("DB")))
                                   .entryList({QStringLiteral("VELORADATABASE-antes-da-atualizacao-*.fdb")});
    ASSERT_EQ(copias.size(), 1);
    {
        Connection anterior;
        anterior.Open(Parametros(instalacao.home.filePath(QStringLiteral("DB/") + copias.first())));
        EXPECT_EQ(Linhas(anterior, colunas), linhas);
    }
    const QString definicoes = Definicoes(instalacao.arquivo);
    EXPECT_EQ(definicoes, Definicoes(TBancoTeste::Demo()->Arquivo()));
    {
        Connection con;
        con.Open(Parametros(instalacao.arquivo));
        EXPECT_EQ(Linhas(con, colunas), linhas);
        con.QueryValue(
            QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'EMPRESA', '1') FROM RDB$DATABASE"));
        EXPECT_EQ(
            con.QueryValue(QStringLiteral("SELECT FIRST 1 SALDOS FROM FNC_FLUXOCAIXA(CURRENT_DATE - 30, "
                                          "CURRENT_DATE + 30) ORDER BY DATAMOVIMENTO DESC"))
                .value<Currency>()
                .ToString(2),
            QStringLiteral("1874.50"));
        try {
            con.ExecSQL(QStringLiteral("DELETE FROM CAD_CLIENTES WHERE CODIGO = 3"));
            ADD_FAILURE() << "o cliente de uma venda foi excluído";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral(
                "Este cliente não pode ser excluído: é usado por 1 venda e 2 contas a receber.")))
                << e.Mensagem().toStdString();
        }
    }
    const TResultado atual = Preparar(instalacao.home.path());
    EXPECT_EQ(atual.codigo, 0) << atual.erro.toStdString();
    EXPECT_EQ(atual.saida,
              QStringLiteral("O banco de dados \"%1\" já está na versão atual: nada foi mudado nele.\n")
                  .arg(instalacao.arquivo));
    EXPECT_EQ(instalacao.Arquivos().size(), 2);
    EXPECT_EQ(Definicoes(instalacao.arquivo), definicoes);
}

QString Relato(const QString& arquivo, const QString& copia, const QStringList& mudancas) {
    return QStringLiteral(
               "O banco de dados \"%1\" era de uma versão anterior do sistema. Uma cópia dele como "
               "estava foi guardada em \"%2\".\nMudado nele, com todas as suas linhas mantidas:\n")
               .arg(arquivo, copia) +
           mudancas.join(QLatin1Char('\n')) + QStringLiteral("\nO banco de dados está na versão atual.\n");
}

// Run twice, the script refuses the database, `recusa` its reason and `oQueFazer` what to do, and leaves
// it as it was, with no copy beside it.
void ConferirRecusado(const TInstalacao& instalacao, const QString& recusa, const QString& oQueFazer) {
    const QString definicoes = Definicoes(instalacao.arquivo);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const TResultado r = Preparar(instalacao.home.path());
        EXPECT_EQ(r.codigo, 1);
        EXPECT_EQ(r.saida, QString());
        EXPECT_TRUE(r.erro.contains(QStringLiteral("Não foi possível atualizar o banco de dados \"%1\": %2")
                                        .arg(instalacao.arquivo, recusa)))
            << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QStringLiteral("\nO que fazer: ") + oQueFazer)) << r.erro.toStdString();
        EXPECT_EQ(instalacao.Arquivos(), QStringList{QStringLiteral("VELORADATABASE.fdb")});
        EXPECT_EQ(Definicoes(instalacao.arquivo), definicoes);
    }
}

// The release before's database with `comandos` run on it, brought up to this version by the script, whose
// report ends with `relato` before it says the database is current.
std::unique_ptr<TInstalacao> AnteriorAtualizado(const QStringList& comandos, const QString& relato) {
    const auto modelo = TBancoTeste::Anterior();
    modelo->Executar(comandos);
    modelo->Conexao().Close();
    auto instalacao = std::make_unique<TInstalacao>(modelo->Arquivo());
    const TResultado r = Preparar(instalacao->home.path());
    EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
    EXPECT_TRUE(
        r.saida.contains(u'\n' + relato + QStringLiteral("\nO banco de dados está na versão atual.\n")))
        << r.saida.toStdString();
    return instalacao;
}

QString Copia(const TInstalacao& instalacao) {
    const QStringList copias = QDir(instalacao.home.filePath(QStringLiteral("DB")))
                                   .entryList({QStringLiteral("VELORADATABASE-antes-da-atualizacao-*.fdb")});
    return copias.isEmpty() ? QString() : instalacao.home.filePath(QStringLiteral("DB/") + copias.first());
}

// What `gfix -v -full` finds wrong in the file: nothing, when it is sound.
QString Validacao(const QString& arquivo) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                     QStringLiteral("SYSDBA"), arquivo});
    EXPECT_TRUE(p.waitForFinished(120000));
    const QString saida = QString::fromUtf8(p.readAll());
    return p.exitCode() == 0 ? saida : saida + QStringLiteral("(gfix terminou com %1)").arg(p.exitCode());
}

// The files of `pasta` whose names hold `parte`.
QStringList ArquivosCom(const QString& pasta, const QString& parte) {
    return QDir(pasta).entryList({QLatin1Char('*') + parte + QLatin1Char('*')}, QDir::Files);
}

// A seat that opens the database while the script upgrades it. A stand-in for `programa` (isql-fb or gfix)
// on the script's PATH runs the real one; before the `vez`-th run whose arguments hold `opcao`, a seat
// attaches to the database through `conexao` (the file, with the embedded engine, or a server's address and
// the file), commits a row of CAD_BANCOS (901), stays while the script's step runs and a second after it,
// and commits a second row (902); the step starts once the seat is in or was refused. With `sinal`, the
// script gets that signal there instead.
struct TPostoNoMeio {
    TPostoNoMeio(const QString& programa, const QString& opcao, int vez, const QStringList& conexao,
                 const QString& sinal = {}) {
        QString argumentos;
        for (const QString& a : conexao)
            argumentos += QStringLiteral(" '%1'").arg(a);
        const QString acao =
            !sinal.isEmpty()
                ? QStringLiteral("kill -s %1 $PPID").arg(sinal)
                : QStringLiteral(
                      R"(( { printf "INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (901, 'POSTO');\nCOMMIT;\n";)"
                      R"( printf "SELECT 'DENTRO' FROM RDB\$DATABASE;\n"; i=0;)"
                      R"( while [ ! -e '%3/feito' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done; sleep 1;)"
                      R"( printf "INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (902, 'POSTO');\nCOMMIT;\n"; } |)"
                      R"( '%1' -q -b%2 >'%3/posto.txt' 2>&1; echo "fim $?" >>'%3/posto.txt' ))"
                      R"( </dev/null >/dev/null 2>&1 &)"
                      "\n        i=0\n"
                      R"(        while [ $i -lt 300 ] && ! grep -q -e DENTRO -e '^fim' '%3/posto.txt' 2>/dev/null; do)"
                      " sleep 0.1; i=$((i + 1)); done")
                      .arg(QStandardPaths::findExecutable(QStringLiteral("isql-fb")), argumentos,
                           pasta.path());
        GravarArquivo(pasta.filePath(programa),
                      QStringLiteral("#!/bin/sh\ncase \" $* \" in\n*\" %1 \"*)\n"
                                     "    n=$(($(cat '%2/vezes' 2>/dev/null || echo 0) + 1))\n"
                                     "    echo \"$n\" >'%2/vezes'\n"
                                     "    if [ \"$n\" -eq %3 ]; then\n        %4\n"
                                     "        '%5' \"$@\"\n        codigo=$?\n        : >'%2/feito'\n"
                                     "        exit $codigo\n    fi ;;\nesac\n"
                                     "exec '%5' \"$@\"\n")
                          .arg(opcao, pasta.path())
                          .arg(vez)
                          .arg(acao, QStandardPaths::findExecutable(programa))
                          .toUtf8(),
                      true);
    }
    QMap<QString, QString> Ambiente() const {
        return {{QStringLiteral("PATH"), pasta.path() + u':' + qEnvironmentVariable("PATH")}};
    }
    // What the seat got, once it ended ("fim" and isql's code last); empty when it never came.
    QString Posto() const {
        QFile f(pasta.filePath(QStringLiteral("posto.txt")));
        for (int i = 0; i < 200; ++i) {
            if (f.open(QIODevice::ReadOnly)) {
                const QString texto = QString::fromUtf8(f.readAll());
                f.close();
                if (texto.contains(QStringLiteral("fim "))) return texto;
            }
            QThread::msleep(100);
        }
        return {};
    }
    QTemporaryDir pasta;
};

// The privileges the database gives to anyone but its owner, one a line.
QStringList Permissoes(Connection& con) {
    QStringList linhas;
    for (const auto& l :
         con.Query(
                QStringLiteral("SELECT TRIM(RDB$USER), TRIM(RDB$GRANTOR), RDB$PRIVILEGE, RDB$GRANT_OPTION, "
                               "TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME), RDB$USER_TYPE, "
                               "RDB$OBJECT_TYPE FROM RDB$USER_PRIVILEGES WHERE RDB$USER <> 'SYSDBA'"))
             .Linhas) {
        QStringList valores;
        for (const QVariant& v : l)
            valores << (v.isNull() ? QStringLiteral("NULL") : v.toString().trimmed());
        linhas << valores.join(QLatin1Char('|'));
    }
    linhas.sort();
    return linhas;
}

// The columns, rows and grants of a database file, read on a copy of it: a read lets Firebird collect the old
// versions of rows changed and not read since, and an office's file reaches the script with them.
struct TConferencia {
    QMap<QString, QStringList> colunas;
    QStringList linhas, permissoes;
};
TConferencia LidoNumaCopia(const QString& arquivo) {
    const QTemporaryDir pasta;
    const QString copia = pasta.filePath(QStringLiteral("CONFERENCIA.fdb"));
    EXPECT_TRUE(QFile::copy(arquivo, copia));
    Connection con;
    con.Open(Parametros(copia));
    TConferencia c{ColunasDasTabelas(con), {}, Permissoes(con)};
    c.linhas = Linhas(con, c.colunas);
    return c;
}

} // namespace

// A database the release before made, with rows of its own (a receivable remitted under boleto configuration
// 1 before titles kept their account): while another program holds it, the start goes on with a notice and
// the upgrade asked for it changes nothing and says why; then the script gives it the definitions a new
// database has, every row kept, a copy of the file as it was beside it, and says what it changed; run again
// it leaves the database as it is.
TEST(AtualizacaoBanco, BancoDaVersaoAnteriorFicaComoUmNovoComTodasAsLinhas) {
    const QStringList faltam{QStringLiteral("CAD_PRODUTOS.CBENEF"),
                             QStringLiteral("FIN_CONTA_CORRENTE_BOLETO.PROXIMAREMESSA"),
                             QStringLiteral("FIN_CONTA_CORRENTE_BOLETO.CODIGOTRANSMISSAO"),
                             QStringLiteral("FIN_CTARECEBER.CONTA_BOLETO"),
                             QStringLiteral("FIN_CTARECEBER.GERACAO_ACRESCIMO"),
                             QStringLiteral("FIN_CTARECEBER.GERACAO_DESCONTO"),
                             QStringLiteral("FIN_CTARECEBER.SALDO_DE"),
                             QStringLiteral("IX_FIN_CTARECEBER_SALDO_DE"),
                             QStringLiteral("FIN_REMESSA.NUMERO"),
                             QStringLiteral("FIN_CTAPAGAR.COMPRA"),
                             QStringLiteral("FIN_CTAPAGAR.SALDO_DE"),
                             QStringLiteral("IX_FIN_CTAPAGAR_SALDO_DE"),
                             QStringLiteral("VENDAS.NFE_SEM_RESPOSTA"),
                             QStringLiteral("VENDAS.NFE_CCE_SEQUENCIA"),
                             QStringLiteral("VENDAS.GERACAO_FORMAPAGTO"),
                             QStringLiteral("VENDAS.GERACAO_ACRESCIMO"),
                             QStringLiteral("VENDAS.GERACAO_DESCONTO"),
                             QStringLiteral("VENDAS.GERACAO_VALOR"),
                             QStringLiteral("VENDAS.GERACAO_TOTAL"),
                             QStringLiteral("VENDAS_NFE_ENVIADAS"),
                             QStringLiteral("VENDAS_NFE_ENVIADAS.VENDA"),
                             QStringLiteral("VENDAS_NFE_ENVIADAS.EMPRESA"),
                             QStringLiteral("VENDAS_NFE_ENVIADAS.CHAVE"),
                             QStringLiteral("VENDAS_NFE_ENVIADAS.DIGEST"),
                             QStringLiteral("PEDIDOS_ITENS.IDPRODUTO"),
                             QStringLiteral("IX_COMPRAS_NOTA_FORNECEDOR"),
                             QStringLiteral("IX_COMPRAS_NOTA_TRANSPORTADORA"),
                             QStringLiteral("IX_COMPRAS_NOTA_NUMERO"),
                             QStringLiteral("IX_COMPRAS_ITENS_IDPRODUTO"),
                             QStringLiteral("COMPRAS_XML_EMITENTES"),
                             QStringLiteral("COMPRAS_XML_EMITENTES.EMITENTE"),
                             QStringLiteral("FIN_CTARECEBER_BUD1"),
                             QStringLiteral("FIN_CTAPAGAR_BUD1"),
                             QStringLiteral("FN_COMPRA_HISTORICO"),
                             QStringLiteral("FN_VENDA_FATURADA"),
                             QStringLiteral("COMPRAS_AU1"),
                             QStringLiteral("COMPRAS_ITENS_BIUD1"),
                             QStringLiteral("COMPRAS_BD1"),
                             QStringLiteral("FN_RECEBER_RETIDO"),
                             QStringLiteral("FN_VENDA_RECUSA_EXCLUSAO"),
                             QStringLiteral("SPFIN_NOSSONUMERO_RESERVAR"),
                             QStringLiteral("FIN_CTARECEBER_NOSSONUMERO")};
    TInstalacao instalacao(TBancoTeste::Anterior()->Arquivo());
    const QString& arquivo = instalacao.arquivo;
    Connection con;
    con.Open(Parametros(arquivo));
    ASSERT_EQ(ObjetosAusentes(con, ObjetosDoSistema()), faltam);
    con.ExecSQL(
        QStringLiteral("INSERT INTO FIN_REMESSA (CODIGO, EMPRESA, CONFIGURACAO, ARQUIVO, LAYOUT, CONCLUIDA) "
                       "VALUES (7, 1, 1, 'CB141201.REM', 'CNAB400', 'S')"));
    con.ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET NOSSONUMERO = '41', REMESSA = 7, GERARREMESSA = "
                               "'S' WHERE DOCUMENTO = '950/001'"));
    // A second boleto configuration, that wrote no remittance.
    con.ExecSQL(
        QStringLiteral("INSERT INTO FIN_CONTA_CORRENTE (CODIGO, EMPRESA, BANCO, AGENCIA, CTA_CORRENTE) "
                       "VALUES (2, 1, 237, '1234', '1234567')"));
    con.ExecSQL(QStringLiteral("INSERT INTO FIN_CONTA_CORRENTE_BOLETO (CODIGO, BANCO, BANCONOME, CARTEIRA) "
                               "VALUES (2, 237, 'BRADESCO', '9')"));
    // A sale whose correction letter went, with sequence 1 as every letter of that release.
    con.ExecSQL(
        QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, NFE_TRANSMITIDO, NFE_SITUACAOSEFAZ) VALUES (2, "
                       "1, 'SIM', 'Autorizado o uso da NF-e [Carta de Correção Enviada]')"));

    // Held by another program (this test's connection): a start goes on, leaving the check to the program;
    // the upgrade itself changes nothing and asks for every seat closed.
    const TResultado inicio = Preparar(instalacao.home.path());
    EXPECT_EQ(inicio.codigo, 0) << inicio.erro.toStdString();
    EXPECT_EQ(
        inicio.saida,
        QStringLiteral("Aviso: o banco de dados \"%1\" está aberto por um servidor Firebird ou por outro "
                       "programa e não pôde ser conferido agora. O sistema o confere ao abrir: se ele "
                       "for de uma versão anterior, o sistema diz o que falta nele e como atualizá-lo.\n")
            .arg(arquivo));
    const TResultado emUso = Preparar(instalacao.home.path(), {arquivo});
    EXPECT_EQ(emUso.codigo, 1);
    EXPECT_TRUE(emUso.erro.startsWith(
        QStringLiteral("Não foi possível atualizar o banco de dados \"") + arquivo +
        QStringLiteral("\": ele está aberto por um servidor Firebird ou por outro programa; nada foi mudado "
                       "nele.\nO que fazer: feche o sistema em todos os computadores")))
        << emUso.erro.toStdString();
    EXPECT_EQ(ObjetosAusentes(con, ObjetosDoSistema()), faltam);
    con.Close();
    const TConferencia antes = LidoNumaCopia(arquivo);
    ASSERT_GT(antes.linhas.size(), 100);
    ASSERT_EQ(instalacao.Arquivos().size(), 1);

    const TResultado atualizado = Preparar(instalacao.home.path());
    ASSERT_EQ(atualizado.codigo, 0) << atualizado.erro.toStdString();
    EXPECT_EQ(atualizado.erro, QString());
    EXPECT_EQ(atualizado.saida,
              Relato(arquivo, Copia(instalacao),
                     {QStringLiteral("  CAD_PRODUTOS.CBENEF: coluna nova"),
                      QStringLiteral("  COMPRAS_XML_EMITENTES: tabela nova"),
                      QStringLiteral("  FIN_CONTA_CORRENTE_BOLETO.PROXIMAREMESSA: coluna nova"),
                      QStringLiteral("  FIN_CONTA_CORRENTE_BOLETO.CODIGOTRANSMISSAO: coluna nova"),
                      QStringLiteral("  FIN_CTAPAGAR.COMPRA: coluna nova"),
                      QStringLiteral("  FIN_CTAPAGAR.SALDO_DE: coluna nova"),
                      QStringLiteral("  FIN_CTARECEBER.CONTA_BOLETO: coluna nova"),
                      QStringLiteral("  FIN_CTARECEBER.GERACAO_ACRESCIMO: coluna nova"),
                      QStringLiteral("  FIN_CTARECEBER.GERACAO_DESCONTO: coluna nova"),
                      QStringLiteral("  FIN_CTARECEBER.SALDO_DE: coluna nova"),
                      QStringLiteral("  FIN_REMESSA.NUMERO: coluna nova"),
                      QStringLiteral("  PEDIDOS_ITENS.IDPRODUTO: coluna nova"),
                      QStringLiteral("  VENDAS.NFE_SEM_RESPOSTA: coluna nova"),
                      QStringLiteral("  VENDAS.NFE_CCE_SEQUENCIA: coluna nova"),
                      QStringLiteral("  VENDAS.GERACAO_FORMAPAGTO: coluna nova"),
                      QStringLiteral("  VENDAS.GERACAO_ACRESCIMO: coluna nova"),
                      QStringLiteral("  VENDAS.GERACAO_DESCONTO: coluna nova"),
                      QStringLiteral("  VENDAS.GERACAO_VALOR: coluna nova"),
                      QStringLiteral("  VENDAS.GERACAO_TOTAL: coluna nova"),
                      QStringLiteral("  VENDAS_NFE_ENVIADAS: tabela nova"),
                      QStringLiteral("  IX_COMPRAS_NOTA_FORNECEDOR: índice novo"),
                      QStringLiteral("  IX_COMPRAS_NOTA_NUMERO: índice novo"),
                      QStringLiteral("  IX_COMPRAS_NOTA_TRANSPORTADORA: índice novo"),
                      QStringLiteral("  IX_COMPRAS_ITENS_IDPRODUTO: índice novo"),
                      QStringLiteral("  IX_FIN_CTAPAGAR_SALDO_DE: índice novo"),
                      QStringLiteral("  IX_FIN_CTARECEBER_SALDO_DE: índice novo"),
                      QStringLiteral("  FK_FIN_CTAPAGAR_COMPRA: restrição nova"),
                      QStringLiteral("  FK_VENDAS_NFE_ENVIADAS: restrição nova"),
                      QStringLiteral("  VIEW_NOTAFISCAL: visão refeita"),
                      QStringLiteral("  VIEW_PEDIDOSITENS: visão refeita"),
                      QStringLiteral("  VIEW_FIN_CTARECEBER: visão refeita"),
                      QStringLiteral("  VIEW_FIN_CTAPAGAR: visão refeita"),
                      QStringLiteral("  VIEW_VENDAITEM: visão refeita"),
                      QStringLiteral("  VIEW_COMISSAO: visão refeita"),
                      QStringLiteral("  VIEW_CEDENTES: visão refeita"),
                      QStringLiteral("  VIEW_BOLETOS_TITULOS: visão refeita"),
                      QStringLiteral("  VIEW_BOLETOS: visão refeita"),
                      QStringLiteral("  FN_COMPRA_HISTORICO: função nova"),
                      QStringLiteral("  FN_RECEBER_RETIDO: função nova"),
                      QStringLiteral("  FN_VENDA_FATURADA: função nova"),
                      QStringLiteral("  FN_VENDA_RECUSA_EXCLUSAO: função nova"),
                      QStringLiteral("  SPCOMPRA_ESTOQUE: procedimento refeito"),
                      QStringLiteral("  SPFIN_NOSSONUMERO_RESERVAR: procedimento novo"),
                      QStringLiteral("  SPNFE_PROCESSAR: procedimento refeito"),
                      QStringLiteral("  COMPRAS_AU1: gatilho novo"),
                      QStringLiteral("  COMPRAS_BD1: gatilho novo"),
                      QStringLiteral("  COMPRAS_ITENS_BIUD1: gatilho novo"),
                      QStringLiteral("  FIN_CTAPAGAR_BUD1: gatilho novo"),
                      QStringLiteral("  FIN_CTARECEBER_NOSSONUMERO: gatilho novo"),
                      QStringLiteral("  FIN_CTARECEBER_BUD1: gatilho novo"),
                      QStringLiteral("  VENDAS_BD: gatilho refeito"),
                      QStringLiteral("  FIN_CTAPAGAR: 2 linhas corrigidas"),
                      QStringLiteral("  VENDAS: 2 linhas corrigidas"),
                      QStringLiteral("  FIN_CTARECEBER: 1 linha corrigida"),
                      QStringLiteral("  FIN_REMESSA: 1 linha corrigida"),
                      QStringLiteral("  FIN_CONTA_CORRENTE_BOLETO: 2 linhas corrigidas")}));
    {
        Connection anterior;
        anterior.Open(Parametros(Copia(instalacao)));
        EXPECT_EQ(ObjetosAusentes(anterior, ObjetosDoSistema()), faltam);
    }
    con.Open(Parametros(arquivo));
    EXPECT_EQ(ObjetosAusentes(con, ObjetosDoSistema()), QStringList());
    // The title remitted before takes its remittance's account; the sale whose batch has no answer stays.
    QStringList contas;
    for (const auto& l :
         con.Query(QStringLiteral("SELECT DOCUMENTO, CONTA_BOLETO FROM VIEW_BOLETOS WHERE EMPRESA = 1 "
                                  "AND DOCUMENTO STARTING WITH '950/' ORDER BY DOCUMENTO"))
             .Linhas)
        contas << l[0].toString() + u'=' + l[1].toString();
    EXPECT_EQ(contas, (QStringList{QStringLiteral("950/001=1"), QStringLiteral("950/002=")}));
    // The remittance written before carried 1: its configuration's next file is 2, the other's first is 1.
    EXPECT_EQ(con.QueryValue(QStringLiteral("SELECT NUMERO FROM FIN_REMESSA WHERE CODIGO = 7")).toInt(), 1);
    EXPECT_EQ(
        con.QueryValue(QStringLiteral("SELECT LIST(CODIGO || '=' || PROXIMAREMESSA, ' ') FROM (SELECT * FROM "
                                      "FIN_CONTA_CORRENTE_BOLETO ORDER BY CODIGO)"))
            .toString(),
        QStringLiteral("1=2 2=1"));
    // Both configurations are there with an empty transmission code, for the clerk to type.
    EXPECT_EQ(
        con.QueryValue(QStringLiteral("SELECT LIST(CODIGO || '=' || COALESCE(CODIGOTRANSMISSAO, '-'), ' ') "
                                      "FROM (SELECT * FROM FIN_CONTA_CORRENTE_BOLETO ORDER BY CODIGO)"))
            .toString(),
        QStringLiteral("1=- 2=-"));
    // The products kept have no tax benefit code until one is typed on them.
    const ResultSet beneficios =
        con.Query(QStringLiteral("SELECT COUNT(*), COUNT(CBENEF) FROM CAD_PRODUTOS"));
    EXPECT_GT(beneficios.Linhas[0][0].toInt(), 0);
    EXPECT_EQ(beneficios.Linhas[0][1].toInt(), 0);
    // The sale with the letter sends its next one as 2; the other as 1.
    QStringList cartas;
    for (const auto& l :
         con.Query(QStringLiteral("SELECT CODIGO, NFE_CCE_SEQUENCIA FROM VENDAS ORDER BY CODIGO")).Linhas)
        cartas << l[0].toString() + u'=' + l[1].toString();
    EXPECT_EQ(cartas, (QStringList{QStringLiteral("1="), QStringLiteral("2=1")}));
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
    ConferirAtualizado(instalacao, antes.colunas, antes.linhas);
}

// Databases of older releases, each with its demo rows: the definitions of a database made now whatever
// they lack or hold in another form (the release whose sales had no send's connection, which stopped the
// script of the release before; the one before the cash reports' company; that one as the script of the
// release before left it, calling it current), every row kept.
TEST(AtualizacaoBanco, BancosDeVersoesMaisAntigasFicamComoUmNovo) {
    const QStringList comuns{QStringLiteral("  CAD_PRODUTOS.CBENEF: coluna nova"),
                             QStringLiteral("  COMPRAS_XML_EMITENTES: tabela nova"),
                             QStringLiteral("  FIN_CONTA_CORRENTE_BOLETO.PROXIMAREMESSA: coluna nova"),
                             QStringLiteral("  FIN_CONTA_CORRENTE_BOLETO.CODIGOTRANSMISSAO: coluna nova"),
                             QStringLiteral("  FIN_CTAPAGAR.COMPRA: coluna nova"),
                             QStringLiteral("  FIN_CTAPAGAR.SALDO_DE: coluna nova"),
                             QStringLiteral("  FIN_CTARECEBER.CONTA_BOLETO: coluna nova"),
                             QStringLiteral("  FIN_CTARECEBER.GERACAO_ACRESCIMO: coluna nova"),
                             QStringLiteral("  FIN_CTARECEBER.GERACAO_DESCONTO: coluna nova"),
                             QStringLiteral("  FIN_CTARECEBER.SALDO_DE: coluna nova"),
                             QStringLiteral("  FIN_REMESSA.POSTO: coluna nova"),
                             QStringLiteral("  FIN_REMESSA.CAMINHO: coluna nova"),
                             QStringLiteral("  FIN_REMESSA.NUMERO: coluna nova"),
                             QStringLiteral("  PEDIDOS_ITENS.IDPRODUTO: coluna nova")};
    const QStringList caixaEEmUso{QStringLiteral("  FN_ACRESCENTAR_DOCUMENTOS: função nova"),
                                  QStringLiteral("  FN_COMPRA_HISTORICO: função nova"),
                                  QStringLiteral("  FN_EMPRESA_SESSAO: função nova"),
                                  QStringLiteral("  FN_RECEBER_RETIDO: função nova"),
                                  QStringLiteral("  FN_VENDA_FATURADA: função nova"),
                                  QStringLiteral("  FN_VENDA_RECUSA_EXCLUSAO: função nova"),
                                  QStringLiteral("  FNC_FLUXOCAIXA: procedimento refeito"),
                                  QStringLiteral("  SPCOMPRA_ESTOQUE: procedimento refeito"),
                                  QStringLiteral("  SPFIN_NOSSONUMERO_RESERVAR: procedimento novo"),
                                  QStringLiteral("  SPNFE_PROCESSAR: procedimento refeito"),
                                  QStringLiteral("  SP_CAIXA_SALDO_01: procedimento refeito"),
                                  QStringLiteral("  SP_CAIXA_SALDO_02: procedimento refeito"),
                                  QStringLiteral("  CAD_CLIENTES_BD0: gatilho novo"),
                                  QStringLiteral("  CAD_PRODUTOS_BD0: gatilho novo"),
                                  QStringLiteral("  COMPRAS_AU1: gatilho novo"),
                                  QStringLiteral("  COMPRAS_BD1: gatilho novo"),
                                  QStringLiteral("  COMPRAS_ITENS_BIUD1: gatilho novo"),
                                  QStringLiteral("  FIN_CTAPAGAR_BUD1: gatilho novo"),
                                  QStringLiteral("  FIN_CTARECEBER_NOSSONUMERO: gatilho novo"),
                                  QStringLiteral("  FIN_CTARECEBER_BUD1: gatilho novo"),
                                  QStringLiteral("  VENDAS_BD: gatilho refeito"),
                                  QStringLiteral("  FIN_CTAPAGAR: 2 linhas corrigidas"),
                                  QStringLiteral("  VENDAS: 1 linha corrigida"),
                                  QStringLiteral("  FIN_CTARECEBER: 1 linha corrigida"),
                                  QStringLiteral("  FIN_CONTA_CORRENTE_BOLETO: 1 linha corrigida")};
    const QStringList geracao{QStringLiteral("  VENDAS.GERACAO_FORMAPAGTO: coluna nova"),
                              QStringLiteral("  VENDAS.GERACAO_ACRESCIMO: coluna nova"),
                              QStringLiteral("  VENDAS.GERACAO_DESCONTO: coluna nova"),
                              QStringLiteral("  VENDAS.GERACAO_VALOR: coluna nova"),
                              QStringLiteral("  VENDAS.GERACAO_TOTAL: coluna nova")};
    const QStringList digests{QStringLiteral("  VENDAS_NFE_ENVIADAS: tabela nova"),
                              QStringLiteral("  IX_COMPRAS_NOTA_FORNECEDOR: índice novo"),
                              QStringLiteral("  IX_COMPRAS_NOTA_NUMERO: índice novo"),
                              QStringLiteral("  IX_COMPRAS_NOTA_TRANSPORTADORA: índice novo"),
                              QStringLiteral("  IX_COMPRAS_ITENS_IDPRODUTO: índice novo"),
                              QStringLiteral("  IX_FIN_CTAPAGAR_SALDO_DE: índice novo"),
                              QStringLiteral("  IX_FIN_CTARECEBER_SALDO_DE: índice novo"),
                              QStringLiteral("  FK_FIN_CTAPAGAR_COMPRA: restrição nova"),
                              QStringLiteral("  FK_VENDAS_NFE_ENVIADAS: restrição nova")};
    const QStringList visoes{QStringLiteral("  VIEW_NOTAFISCAL: visão refeita"),
                             QStringLiteral("  VIEW_PEDIDOSITENS: visão refeita"),
                             QStringLiteral("  VIEW_FIN_CTARECEBER: visão refeita"),
                             QStringLiteral("  VIEW_FIN_CTAPAGAR: visão refeita"),
                             QStringLiteral("  VIEW_VENDAITEM: visão refeita"),
                             QStringLiteral("  VIEW_COMISSAO: visão refeita"),
                             QStringLiteral("  VIEW_CEDENTES: visão refeita"),
                             QStringLiteral("  VIEW_BOLETOS_TITULOS: visão refeita"),
                             QStringLiteral("  VIEW_BOLETOS: visão refeita")};
    const struct {
        const char* nome;
        QStringList diffs, mudancas;
    } casos[] = {
        {"b96afe8",
         {QStringLiteral("b96afe8")},
         comuns +
             QStringList{QStringLiteral("  VENDAS.NFE_ENVIO_CONEXAO: coluna nova"),
                         QStringLiteral("  VENDAS.NFE_SEM_RESPOSTA: coluna nova"),
                         QStringLiteral("  VENDAS.NFE_CCE_SEQUENCIA: coluna nova")} +
             geracao + digests + visoes + caixaEEmUso},
        {"57d2592",
         {QStringLiteral("b96afe8"), QStringLiteral("57d2592")},
         comuns +
             QStringList{QStringLiteral("  VENDAS.NFE_SEM_RESPOSTA: coluna nova"),
                         QStringLiteral("  VENDAS.NFE_CCE_SEQUENCIA: coluna nova")} +
             geracao + digests + visoes + caixaEEmUso},
        {"57d2592 com o que a lista da versão anterior acrescentou",
         {QStringLiteral("b96afe8"), QStringLiteral("57d2592"), QStringLiteral("lista-de-objetos")},
         {QStringLiteral("  CAD_PRODUTOS.CBENEF: coluna nova"),
          QStringLiteral("  COMPRAS_XML_EMITENTES: tabela nova"),
          QStringLiteral("  FIN_CONTA_CORRENTE_BOLETO.PROXIMAREMESSA: coluna nova"),
          QStringLiteral("  FIN_CONTA_CORRENTE_BOLETO.CODIGOTRANSMISSAO: coluna nova"),
          QStringLiteral("  FIN_CTAPAGAR.COMPRA: coluna nova"),
          QStringLiteral("  FIN_CTAPAGAR.SALDO_DE: coluna nova"),
          QStringLiteral("  FIN_CTARECEBER.GERACAO_ACRESCIMO: coluna nova"),
          QStringLiteral("  FIN_CTARECEBER.GERACAO_DESCONTO: coluna nova"),
          QStringLiteral("  FIN_CTARECEBER.SALDO_DE: coluna nova"),
          QStringLiteral("  FIN_REMESSA.POSTO: coluna nova"),
          QStringLiteral("  FIN_REMESSA.CAMINHO: coluna nova"),
          QStringLiteral("  FIN_REMESSA.NUMERO: coluna nova"),
          QStringLiteral("  PEDIDOS_ITENS.IDPRODUTO: coluna nova"),
          QStringLiteral("  VENDAS.NFE_CCE_SEQUENCIA: coluna nova"),
          QStringLiteral("  VENDAS.GERACAO_FORMAPAGTO: coluna nova"),
          QStringLiteral("  VENDAS.GERACAO_ACRESCIMO: coluna nova"),
          QStringLiteral("  VENDAS.GERACAO_DESCONTO: coluna nova"),
          QStringLiteral("  VENDAS.GERACAO_VALOR: coluna nova"),
          QStringLiteral("  VENDAS.GERACAO_TOTAL: coluna nova"),
          QStringLiteral("  VENDAS_NFE_ENVIADAS: tabela nova"),
          QStringLiteral("  IX_COMPRAS_NOTA_FORNECEDOR: índice novo"),
          QStringLiteral("  IX_COMPRAS_NOTA_NUMERO: índice novo"),
          QStringLiteral("  IX_COMPRAS_NOTA_TRANSPORTADORA: índice novo"),
          QStringLiteral("  IX_COMPRAS_ITENS_IDPRODUTO: índice novo"),
          QStringLiteral("  IX_FIN_CTAPAGAR_SALDO_DE: índice novo"),
          QStringLiteral("  IX_FIN_CTARECEBER_SALDO_DE: índice novo"),
          QStringLiteral("  FK_FIN_CTAPAGAR_COMPRA: restrição nova"),
          QStringLiteral("  FK_VENDAS_NFE_ENVIADAS: restrição nova"),
          QStringLiteral("  VIEW_NOTAFISCAL: visão refeita"),
          QStringLiteral("  VIEW_PEDIDOSITENS: visão refeita"),
          QStringLiteral("  VIEW_FIN_CTARECEBER: visão refeita"),
          QStringLiteral("  VIEW_FIN_CTAPAGAR: visão refeita"),
          QStringLiteral("  VIEW_VENDAITEM: visão refeita"),
          QStringLiteral("  VIEW_COMISSAO: visão refeita"),
          QStringLiteral("  VIEW_CEDENTES: visão refeita"),
          QStringLiteral("  FN_ACRESCENTAR_DOCUMENTOS: função nova"),
          QStringLiteral("  FN_COMPRA_HISTORICO: função nova"),
          QStringLiteral("  FN_EMPRESA_SESSAO: função nova"),
          QStringLiteral("  FN_RECEBER_RETIDO: função nova"),
          QStringLiteral("  FN_VENDA_FATURADA: função nova"),
          QStringLiteral("  FN_VENDA_RECUSA_EXCLUSAO: função nova"),
          QStringLiteral("  FNC_FLUXOCAIXA: procedimento refeito"),
          QStringLiteral("  SPCOMPRA_ESTOQUE: procedimento refeito"),
          QStringLiteral("  SPNFE_PROCESSAR: procedimento refeito"),
          QStringLiteral("  SP_CAIXA_SALDO_01: procedimento refeito"),
          QStringLiteral("  SP_CAIXA_SALDO_02: procedimento refeito"),
          QStringLiteral("  CAD_CLIENTES_BD0: gatilho novo"),
          QStringLiteral("  CAD_PRODUTOS_BD0: gatilho novo"),
          QStringLiteral("  COMPRAS_AU1: gatilho novo"),
          QStringLiteral("  COMPRAS_BD1: gatilho novo"),
          QStringLiteral("  COMPRAS_ITENS_BIUD1: gatilho novo"),
          QStringLiteral("  FIN_CTAPAGAR_BUD1: gatilho novo"),
          QStringLiteral("  FIN_CTARECEBER_BUD1: gatilho novo"),
          QStringLiteral("  VENDAS_BD: gatilho refeito"),
          QStringLiteral("  FIN_CTAPAGAR: 2 linhas corrigidas"),
          QStringLiteral("  VENDAS: 1 linha corrigida"),
          QStringLiteral("  FIN_CTARECEBER: 1 linha corrigida"),
          QStringLiteral("  FIN_CONTA_CORRENTE_BOLETO: 1 linha corrigida")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TInstalacao instalacao(TBancoTeste::DeVersao(c.diffs)->Arquivo());
        const TConferencia antes = LidoNumaCopia(instalacao.arquivo);
        const TResultado atualizado = Preparar(instalacao.home.path());
        ASSERT_EQ(atualizado.codigo, 0) << atualizado.erro.toStdString();
        EXPECT_EQ(atualizado.saida, Relato(instalacao.arquivo, Copia(instalacao), c.mudancas));
        ConferirAtualizado(instalacao, antes.colunas, antes.linhas);
    }
}

// A database the script cannot bring to this version is refused, saying what it is and what to do, and
// left as it was, with no copy: another program's database, and one whose customer names are wider than
// this version's (the engine will not narrow them). Run again, it is refused again, never called current.
TEST(AtualizacaoBanco, BancoQueNaoPodeSerTrazidoERecusadoENuncaDadoComoAtual) {
    const struct {
        const char* nome;
        bool doSistema; // a database of this system's earlier release, or an empty one
        QString mudanca, recusa, oQueFazer;
    } casos[] = {
        {"banco de outro programa", false,
         QStringLiteral("CREATE TABLE ESTOQUE (CODIGO INTEGER, NOME VARCHAR(60))"),
         QStringLiteral("ele não é um banco de dados deste sistema: faltam nele "),
         QStringLiteral("confira se o caminho dado ao script é o do banco de dados do sistema.")},
        {"coluna mais larga que a desta versão", true,
         QStringLiteral("ALTER TABLE CAD_CLIENTES ALTER NOME TYPE VARCHAR(300)"),
         QStringLiteral("o Firebird recusou a mudança de CAD_CLIENTES.NOME (a mensagem está acima); nada foi "
                        "mudado nele."),
         QStringLiteral("continue usando este banco de dados com a versão do sistema que o usava até agora e "
                        "avise o suporte do sistema")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto modelo = c.doSistema ? TBancoTeste::Anterior() : TBancoTeste::Vazio();
        modelo->Executar({c.mudanca});
        modelo->Conexao().Close();
        TInstalacao instalacao(modelo->Arquivo());
        ConferirRecusado(instalacao, c.recusa, c.oQueFazer);
    }
}

// A database a newer version made (it carries another mark), or one an office keeps data of its own in:
// what this version's definitions have no place for (a column holding a value, even an empty text; a table
// holding a row; a time of day in a column this version keeps dates in) is never thrown away. The database
// is refused, naming where those data are and what to do, and left as it was, with no copy; run again, it
// is refused again, never called current, so the program still will not open it. The same column and table
// empty, and the column holding no value, are dropped or changed as any other difference, and the database
// is current.
TEST(AtualizacaoBanco, DadosQueEstaVersaoNaoTemOndeGuardarNuncaSaoDescartados) {
    const QString outraVersao =
        QStringLiteral("COMMENT ON DATABASE IS 'Definições do Velora Tessaly %1'").arg(QString(64, u'f'));
    const QString apelido = QStringLiteral("ALTER TABLE CAD_CLIENTES ADD APELIDO VARCHAR(40)");
    const QString estoque =
        QStringLiteral("CREATE TABLE ESTOQUE_FILIAL (PRODUTO INTEGER, QUANTIDADE NUMERIC(18, 4))");
    const QString nascimento =
        QStringLiteral("ALTER TABLE CAD_CLIENTES ALTER DATA_NASCIMENTO TYPE TIMESTAMP");
    const struct {
        const char* nome;
        QStringList mudancas;
        QString onde; // where the refusal finds the data; empty when the database is brought up
        QStringList relato;
    } casos[] = {
        {"coluna com um valor",
         {apelido, QStringLiteral("UPDATE CAD_CLIENTES SET APELIDO = 'ZÉ DA LOJA' WHERE CODIGO = 3")},
         QStringLiteral("na coluna CAD_CLIENTES.APELIDO"),
         {}},
        {"tabela com uma linha e coluna com um texto vazio, ao lado de uma coluna sem valores",
         {estoque, QStringLiteral("INSERT INTO ESTOQUE_FILIAL VALUES (1, 12)"),
          QStringLiteral("ALTER TABLE CAD_PRODUTOS ADD LOCALIZACAO VARCHAR(20)"), apelido,
          QStringLiteral("UPDATE CAD_CLIENTES SET APELIDO = '' WHERE CODIGO = 3")},
         QStringLiteral("na coluna CAD_CLIENTES.APELIDO e na tabela ESTOQUE_FILIAL"),
         {}},
        {"data com hora",
         {nascimento,
          QStringLiteral("UPDATE CAD_CLIENTES SET DATA_NASCIMENTO = '1980-05-04 10:30' WHERE CODIGO = 3")},
         QStringLiteral("na coluna CAD_CLIENTES.DATA_NASCIMENTO (valores que não cabem no tipo DATE que "
                        "ela tem nesta versão)"),
         {}},
        {"coluna e tabela vazias, data sem valores",
         {apelido, estoque, nascimento},
         {},
         {QStringLiteral("  CAD_CLIENTES.DATA_NASCIMENTO: coluna mudada, de TIMESTAMP para DATE"),
          QStringLiteral("  CAD_CLIENTES.APELIDO: coluna removida"),
          QStringLiteral("  ESTOQUE_FILIAL: tabela removida")}},
    };
    const QString marcaDestaVersao = MarcaDoBanco(TBancoTeste::Demo()->Conexao());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto modelo = TBancoTeste::Demo();
        QMap<QString, QStringList> colunas = ColunasDasTabelas(modelo->Conexao());
        QStringList linhas = Linhas(modelo->Conexao(), colunas);
        modelo->Executar(c.mudancas + QStringList{outraVersao});
        if (!c.onde.isEmpty()) {
            colunas = ColunasDasTabelas(modelo->Conexao());
            linhas = Linhas(modelo->Conexao(), colunas);
        }
        modelo->Conexao().Close();
        TInstalacao instalacao(modelo->Arquivo());
        if (c.onde.isEmpty()) {
            const TResultado r = Preparar(instalacao.home.path());
            ASSERT_EQ(r.codigo, 0) << r.erro.toStdString();
            EXPECT_EQ(r.saida, Relato(instalacao.arquivo, Copia(instalacao), c.relato));
            ConferirAtualizado(instalacao, colunas, linhas);
            continue;
        }
        ConferirRecusado(
            instalacao,
            QStringLiteral("ele guarda dados que esta versão do sistema não tem onde guardar: %1. "
                           "Provavelmente é um banco de dados de uma versão mais nova do sistema, ou "
                           "um com dados que esta versão não conhece; nada foi mudado nele.")
                .arg(c.onde),
            QStringLiteral("use este banco de dados com a versão do sistema que o criou ou o "
                           "atualizou por último, ou peça ajuda ao suporte do sistema, mandando "
                           "esta mensagem; todos os dados dele continuam nele.\n"));
        Connection con;
        con.Open(Parametros(instalacao.arquivo));
        EXPECT_EQ(Linhas(con, colunas), linhas);
        EXPECT_NE(MarcaDoBanco(con), marcaDestaVersao);
    }
}

// scripts/run.sh on the office machine whose Firebird server holds the database (a seat connected): the
// install folder cannot check it, so it says so and goes on to build and start the program, whose own
// check names what an earlier version's database lacks; the upgrade asked for it still asks for every seat
// closed. Here the build is a stand-in that only writes the program, and the program says it started.
TEST(AtualizacaoBanco, RunComUmServidorNoBancoSegueComAviso) {
    ASSERT_TRUE(TServidorFirebird::Disponivel()) << "Firebird server not installed on this machine";
    TServidorFirebird servidor(TBancoTeste::Demo()->Arquivo());
    Connection posto;
    posto.Open(servidor.Parametros());
    QTemporaryDir pasta;
    const QString home = pasta.filePath(QStringLiteral("Velora"));
    const QString banco = home + QStringLiteral("/DB/VELORADATABASE.fdb");
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/DB")));
    ASSERT_TRUE(QFile::link(servidor.Parametros().Database, banco));
    const QString bin = pasta.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // Every package installed; a build that writes the program.
    GravarArquivo(bin + QStringLiteral("/dpkg-query"),
                  "#!/bin/sh\nshift 2\nfor p; do echo \"ii  $p\"; done\n", true);
    GravarArquivo(
        bin + QStringLiteral("/cmake"),
        "#!/bin/sh\n[ \"$1\" = --build ] || exit 0\nmkdir -p \"$2\"\n"
        "printf '#!/bin/sh\\necho \"programa iniciado\"\\n' >\"$2/tessaly\"\nchmod +x \"$2/tessaly\"\n",
        true);
    const QMap<QString, QString> ambiente{
        {QStringLiteral("PATH"), bin + u':' + qEnvironmentVariable("PATH")},
        {QStringLiteral("VELORA_BUILD_DIR"), pasta.filePath(QStringLiteral("build"))},
        {QStringLiteral("XDG_RUNTIME_DIR"), pasta.path()}};

    const TResultado run = Rodar("run.sh", home, {}, ambiente);
    EXPECT_EQ(run.codigo, 0) << run.erro.toStdString();
    EXPECT_TRUE(
        run.saida.contains(QStringLiteral("Aviso: o banco de dados \"%1\" está aberto por um servidor "
                                          "Firebird ou por outro programa e não pôde ser conferido agora.")
                               .arg(banco)))
        << run.saida.toStdString();
    EXPECT_TRUE(run.saida.endsWith(QStringLiteral("programa iniciado\n"))) << run.saida.toStdString();

    const TResultado atualizar = Preparar(home, {banco});
    EXPECT_EQ(atualizar.codigo, 1);
    EXPECT_TRUE(
        atualizar.erro.contains(QStringLiteral("O que fazer: feche o sistema em todos os computadores")))
        << atualizar.erro.toStdString();
    EXPECT_EQ(QDir(home + QStringLiteral("/DB")).entryList(QDir::Files),
              QStringList{QStringLiteral("VELORADATABASE.fdb")});
}

// The rows a new database starts with (db/seed/) that an earlier version's database lacks are added, each by
// its key, as a code list's new row reaches an existing installation; the office's own rows stay as they
// are, its changes to a listed row too.
TEST(AtualizacaoBanco, LinhasIniciaisQueFaltamSaoAcrescentadasEAsDoEscritorioFicam) {
    const auto instalacao = AnteriorAtualizado(
        {QStringLiteral("DELETE FROM CAD_BANCOS WHERE CODIGO = 41"),
         QStringLiteral("UPDATE CAD_CFOP SET DESCRICAO = 'VENDA DE MERCADORIA' WHERE CODIGO = 5102"),
         QStringLiteral("INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (999, 'BANCO DO ESCRITÓRIO')")},
        QStringLiteral("  CAD_BANCOS: 1 linha nova\n  FIN_CTAPAGAR: 2 linhas corrigidas"
                       "\n  VENDAS: 1 linha corrigida\n  FIN_CTARECEBER: 1 linha corrigida"
                       "\n  FIN_CONTA_CORRENTE_BOLETO: 1 linha corrigida"));
    Connection con;
    con.Open(Parametros(instalacao->arquivo));
    QStringList bancos;
    for (const auto& l :
         con.Query(QStringLiteral("SELECT CODIGO, NOME FROM CAD_BANCOS WHERE CODIGO IN (41, 999) ORDER BY 1"))
             .Linhas)
        bancos << l[0].toString() + u'=' + l[1].toString();
    EXPECT_EQ(bancos,
              (QStringList{QStringLiteral("41=BANRISUL"), QStringLiteral("999=BANCO DO ESCRITÓRIO")}));
    EXPECT_EQ(con.QueryValue(QStringLiteral("SELECT DESCRICAO FROM CAD_CFOP WHERE CODIGO = 5102")).toString(),
              QStringLiteral("VENDA DE MERCADORIA"));
}

// A seat that opens the database while the script brings it up to date (a clerk starting the program, with
// the embedded engine or through a Firebird server) never has it copied over: the database is shut to every
// other program from before the change until it is current, so the seat is refused ("shutdown") and the
// script ends as without it, the database current and sound, its copy kept. One that holds the database
// when the script would shut it has it left as it was, its rows in it, with no copy; a signal before the end
// leaves it as it was and open to the seats.
TEST(AtualizacaoBanco, PostoQueAbreOBancoDuranteAAtualizacaoNuncaTemOBancoCopiadoPorCima) {
    ASSERT_TRUE(TServidorFirebird::Disponivel()) << "Firebird server not installed on this machine";
    enum class Fim { Atual, ComoEstava, Interrompido };
    const struct {
        const char* nome;
        bool servidor;
        const char* programa;
        const char* opcao;
        int vez; // the final check is the third isql -x (this version's definitions, the database's, then)
        const char* sinal;
        Fim fim;
    } casos[] = {
        {"posto local antes da conferência final", false, "isql-fb", "-x", 3, "", Fim::Atual},
        {"posto do servidor antes da conferência final", true, "isql-fb", "-x", 3, "", Fim::Atual},
        {"posto do servidor que segura o banco quando ele seria fechado", true, "gfix", "-shut", 1, "",
         Fim::ComoEstava},
        {"posto local que segura o banco quando ele seria fechado", false, "gfix", "-shut", 1, "",
         Fim::ComoEstava},
        {"sinal antes da conferência final", false, "isql-fb", "-x", 3, "TERM", Fim::Interrompido},
    };
    const QString marcaDestaVersao = MarcaDoBanco(TBancoTeste::Demo()->Conexao());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto modelo = TBancoTeste::Anterior();
        const TConferencia antes = LidoNumaCopia(modelo->Arquivo());
        const QMap<QString, QStringList>& colunas = antes.colunas;
        const QStringList& linhas = antes.linhas;
        const QString definicoes = Definicoes(modelo->Arquivo());
        std::unique_ptr<TServidorFirebird> servidor;
        std::unique_ptr<TInstalacao> instalacao;
        QString arquivo;
        QStringList conexao;
        if (c.servidor) {
            servidor = std::make_unique<TServidorFirebird>(modelo->Arquivo());
            arquivo = servidor->Parametros().Database;
            conexao = {QStringLiteral("127.0.0.1/%1:%2").arg(servidor->Porta()).arg(arquivo),
                       QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                       servidor->Parametros().Senha};
        } else {
            instalacao = std::make_unique<TInstalacao>(modelo->Arquivo());
            arquivo = instalacao->arquivo;
            conexao = {arquivo, QStringLiteral("-user"), QStringLiteral("SYSDBA")};
        }
        const QString pasta = QFileInfo(arquivo).path();
        const TPostoNoMeio posto(QLatin1String(c.programa), QLatin1String(c.opcao), c.vez, conexao,
                                 QLatin1String(c.sinal));
        const TResultado r =
            Rodar("preparar-instalacao.sh", QFileInfo(pasta).path(), {arquivo}, posto.Ambiente());
        const QString doPosto = *c.sinal ? QString() : posto.Posto();
        if (!*c.sinal) {
            ASSERT_FALSE(doPosto.isEmpty()) << "o posto não tentou abrir o banco";
        }

        EXPECT_EQ(Validacao(arquivo), QString());
        EXPECT_EQ(ArquivosCom(pasta, QStringLiteral("-em-atualizacao-")), QStringList());
        const QStringList copias = ArquivosCom(pasta, QStringLiteral("-antes-da-atualizacao-"));
        // A database the seat damaged may not even open: that is told, and the next case runs.
        try {
            Connection con;
            if (c.servidor)
                con.Open(servidor->Parametros());
            else
                con.Open(Parametros(arquivo));
            const QString bancosDoPosto =
                con.QueryValue(QStringLiteral("SELECT COUNT(*) FROM CAD_BANCOS WHERE CODIGO IN (901, 902)"))
                    .toString();
            switch (c.fim) {
            case Fim::Atual:
                EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
                EXPECT_TRUE(r.saida.endsWith(QStringLiteral("O banco de dados está na versão atual.\n")))
                    << r.saida.toStdString();
                EXPECT_TRUE(doPosto.contains(QStringLiteral("shutdown"))) << doPosto.toStdString();
                EXPECT_EQ(copias.size(), 1);
                EXPECT_EQ(MarcaDoBanco(con), marcaDestaVersao);
                EXPECT_EQ(ObjetosAusentes(con, ObjetosDoSistema()), QStringList());
                EXPECT_EQ(Linhas(con, colunas), linhas);
                EXPECT_EQ(bancosDoPosto, QStringLiteral("0"));
                break;
            case Fim::ComoEstava:
                EXPECT_EQ(r.codigo, 1);
                EXPECT_TRUE(r.erro.contains(QStringLiteral("\": ele está aberto por um servidor Firebird ou "
                                                           "por outro programa; nada foi mudado nele.")))
                    << r.erro.toStdString();
                // The seat was in, and its rows are there.
                EXPECT_TRUE(doPosto.endsWith(QStringLiteral("fim 0\n"))) << doPosto.toStdString();
                EXPECT_EQ(bancosDoPosto, QStringLiteral("2"));
                EXPECT_EQ(copias, QStringList());
                EXPECT_NE(MarcaDoBanco(con), marcaDestaVersao);
                break;
            case Fim::Interrompido:
                EXPECT_EQ(r.codigo, 143);
                EXPECT_TRUE(r.erro.contains(QStringLiteral("foi interrompida; nada foi mudado nele.")))
                    << r.erro.toStdString();
                EXPECT_EQ(copias, QStringList());
                EXPECT_NE(MarcaDoBanco(con), marcaDestaVersao);
                EXPECT_EQ(Linhas(con, colunas), linhas);
                break;
            }
            con.Close();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        if (c.fim != Fim::Atual) {
            EXPECT_EQ(Definicoes(arquivo), definicoes);
        }
    }
}

// An office's grants (to its clerks' users, on a table, a column, a view and a procedure, one given by a
// clerk who may pass it on) and its role are not part of what the upgrade compares: a database of an
// earlier release that carries them, with a role or without, is brought up to date, every grant still there
// afterwards (a view made again gets its own back) and the role kept.
TEST(AtualizacaoBanco, PermissoesEPapeisDoEscritorioFicamDepoisDaAtualizacao) {
    for (const bool comPapel : {false, true}) {
        SCOPED_TRACE(comPapel ? "com um papel" : "só permissões");
        const auto modelo = TBancoTeste::Anterior();
        Connection& con = modelo->Conexao();
        const QString tabela = con.QueryValue(QStringLiteral("SELECT FIRST 1 TRIM(RDB$RELATION_NAME) FROM "
                                                             "RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL AND "
                                                             "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
                                   .toString();
        const QString coluna =
            con.QueryValue(QStringLiteral("SELECT FIRST 1 TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                          "WHERE RDB$RELATION_NAME = '%1' "
                                          "ORDER BY RDB$FIELD_POSITION")
                               .arg(tabela))
                .toString();
        const QString visao =
            con.QueryValue(QStringLiteral("SELECT FIRST 1 TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                          "RDB$VIEW_BLR IS NOT NULL AND "
                                          "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
                .toString();
        const QString procedimento =
            con.QueryValue(QStringLiteral("SELECT FIRST 1 TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE "
                                          "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                          "ORDER BY 1"))
                .toString();
        ASSERT_FALSE(tabela.isEmpty() || coluna.isEmpty() || visao.isEmpty() || procedimento.isEmpty());
        QStringList permissoesDoEscritorio{
            QStringLiteral("GRANT SELECT, INSERT ON %1 TO USER CLARA").arg(tabela),
            QStringLiteral("GRANT UPDATE (%1) ON %2 TO USER MARIA").arg(coluna, tabela),
            QStringLiteral("GRANT SELECT ON %1 TO USER CLARA WITH GRANT OPTION").arg(visao),
            QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO USER CLARA").arg(procedimento)};
        if (comPapel)
            permissoesDoEscritorio << QStringLiteral("CREATE ROLE CAIXA")
                                   << QStringLiteral("GRANT SELECT ON %1 TO ROLE CAIXA").arg(tabela)
                                   << QStringLiteral("GRANT CAIXA TO USER JOAO");
        modelo->Executar(permissoesDoEscritorio);
        {
            ConnectionParams clara = Parametros(modelo->Arquivo());
            clara.Usuario = QStringLiteral("CLARA");
            con.Close();
            Connection daClara;
            daClara.Open(clara);
            daClara.ExecSQL(QStringLiteral("GRANT SELECT ON %1 TO USER ANA").arg(visao));
        }
        con.Open(modelo->Parametros());
        const QStringList permissoes = Permissoes(con);
        ASSERT_EQ(permissoes.filter(QStringLiteral("|") + visao + QStringLiteral("|")).size(), 2);
        con.Close();
        TInstalacao instalacao(modelo->Arquivo());
        const TConferencia antes = LidoNumaCopia(instalacao.arquivo);

        const TResultado r = Preparar(instalacao.home.path());
        ASSERT_EQ(r.codigo, 0) << r.erro.toStdString();
        EXPECT_TRUE(r.saida.endsWith(QStringLiteral("O banco de dados está na versão atual.\n")))
            << r.saida.toStdString();
        {
            Connection atualizado;
            atualizado.Open(Parametros(instalacao.arquivo));
            EXPECT_EQ(Permissoes(atualizado), permissoes);
            EXPECT_EQ(atualizado
                          .QueryValue(
                              QStringLiteral("SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'CAIXA'"))
                          .toInt(),
                      comPapel ? 1 : 0);
            EXPECT_EQ(MarcaDoBanco(atualizado), MarcaDoBanco(TBancoTeste::Demo()->Conexao()));
            EXPECT_EQ(ObjetosAusentes(atualizado, ObjetosDoSistema()), QStringList());
            EXPECT_EQ(Linhas(atualizado, antes.colunas), antes.linhas);
        }
        // Ana reads the view made again, as the grant Clara gave her says.
        ConnectionParams ana = Parametros(instalacao.arquivo);
        ana.Usuario = QStringLiteral("ANA");
        Connection daAna;
        daAna.Open(ana);
        EXPECT_NO_THROW(daAna.QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(visao)));
        daAna.Close();
        EXPECT_EQ(Validacao(instalacao.arquivo), QString());
        const TResultado atual = Preparar(instalacao.home.path());
        EXPECT_EQ(atual.codigo, 0) << atual.erro.toStdString();
        EXPECT_TRUE(atual.saida.contains(QStringLiteral("já está na versão atual")))
            << atual.saida.toStdString();
        EXPECT_EQ(instalacao.Arquivos().size(), 2);
    }
}

// An open payable whose value an earlier version let change without its balance (edited from 250,40 to
// 260,00) is mended by the upgrade, which says so (with the demo purchase's two payables, tied to it): its
// balance is its value, and the cash flow counts it; a paid payable and an open one whose balance was right
// stay as they were.
TEST(AtualizacaoBanco, SaldoDeContaAPagarGuardadoNoPrimeiroValorECorrigido) {
    const auto instalacao = AnteriorAtualizado(
        {QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, VENCIMENTO, VALOR, DOCUMENTO) VALUES "
                        "(1, 5, CURRENT_DATE + 45, 250.40, 'M-1')"),
         QStringLiteral("UPDATE FIN_CTAPAGAR SET VALOR = 260 WHERE DOCUMENTO = 'M-1'"),
         QStringLiteral(
             "INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, VENCIMENTO, VALOR, DOCUMENTO, QUITADO, "
             "VALOR_PAGO, DATA_PAGTO) VALUES (1, 5, CURRENT_DATE + 45, 100, 'P-1', 'S', 90, "
             "CURRENT_DATE)"),
         QStringLiteral("UPDATE FIN_CTAPAGAR SET VALOR = 90 WHERE DOCUMENTO = 'P-1'")},
        QStringLiteral(
            "  FIN_CTAPAGAR: 3 linhas corrigidas\n  VENDAS: 1 linha corrigida\n  FIN_CTARECEBER: 1 "
            "linha corrigida\n  FIN_CONTA_CORRENTE_BOLETO: 1 linha corrigida"));
    Connection con;
    con.Open(Parametros(instalacao->arquivo));
    QStringList saldos;
    for (const auto& l : con.Query(QStringLiteral("SELECT DOCUMENTO, VALOR, VALOR_SALDO FROM FIN_CTAPAGAR "
                                                  "ORDER BY DOCUMENTO"))
                             .Linhas)
        saldos << l[0].toString() + u'=' + l[1].value<Currency>().ToString(2) + u'/' +
                      l[2].value<Currency>().ToString(2);
    EXPECT_EQ(saldos,
              (QStringList{QStringLiteral("4512/001=645.00/645.00"), QStringLiteral("FRETE-4512=45.00/45.00"),
                           QStringLiteral("M-1=260.00/260.00"), QStringLiteral("P-1=90.00/100.00")}));
    con.QueryValue(
        QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'EMPRESA', '1') FROM RDB$DATABASE"));
    EXPECT_EQ(con.QueryValue(
                     QStringLiteral("SELECT PAGAR FROM FNC_FLUXOCAIXA(CURRENT_DATE + 45, CURRENT_DATE + 45)"))
                  .value<Currency>()
                  .ToString(2),
              QStringLiteral("260.00"));
}

// Payables an earlier version told by their purchase's supplier (the carrier for the freight), number, series
// and company are tied to the purchase those name when they name exactly one, and the upgrade counts them as
// mended: demo purchase 1's payable, and the two of purchase 60 (another supplier's invoice 4512 series 1),
// one of them paid. The freight payables of both (one carrier) name two purchases; a payable left under a
// number no purchase has names none, as one of the branch with purchase 1's keys; a typed payable is no
// purchase's: those stay untied, in the payables register as they were, and no purchase shows them. Purchases
// typed without a number, 62 (none) and 63 (blank), of suppliers 4 and 5 and one carrier: each one's payable
// (blank, none) is tied to it, and their freight payable, whose keys name both, stays untied.
TEST(AtualizacaoBanco, FaturasDeCompraSaoLigadasACompraQueAsChavesAntigasNomeiam) {
    const QString inserir = QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, ORIGEM, FORNECEDOR, "
                                           "NOTAFISCAL, SERIENF, DOCUMENTO, VALOR) VALUES (%1)");
    const auto instalacao = AnteriorAtualizado(
        {QStringLiteral(
             "INSERT INTO COMPRAS (CODIGO, EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, TRANSPORTADORA) "
             "VALUES (60, 1, '4512', '1', 4, 6)"),
         inserir.arg(QStringLiteral("1, 'COMPRA', 4, '4512', '1', '60/1', 100")),
         inserir.arg(QStringLiteral("1, 'COMPRA', 4, '4512', '1', '60/2', 50")),
         QStringLiteral("UPDATE FIN_CTAPAGAR SET QUITADO = 'S', VALOR_PAGO = 50, DATA_PAGTO = CURRENT_DATE "
                        "WHERE DOCUMENTO = '60/2'"),
         inserir.arg(QStringLiteral("1, 'FRETE', 6, '4512', '1', 'FRETE-60', 30")),
         inserir.arg(QStringLiteral("1, 'COMPRA', 5, '4511', '1', 'VELHA', 20")),
         inserir.arg(QStringLiteral("2, 'COMPRA', 5, '4512', '1', 'FILIAL', 20")),
         inserir.arg(QStringLiteral("1, 'MANUAL', 5, '4512', '1', 'DIGITADA', 20")),
         QStringLiteral(
             "INSERT INTO COMPRAS (CODIGO, EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, TRANSPORTADORA) "
             "VALUES (62, 1, NULL, '1', 4, 6)"),
         QStringLiteral(
             "INSERT INTO COMPRAS (CODIGO, EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, TRANSPORTADORA) "
             "VALUES (63, 1, '', '1', 5, 6)"),
         inserir.arg(QStringLiteral("1, 'COMPRA', 4, '', '1', 'S/N-62', 10")),
         inserir.arg(QStringLiteral("1, 'COMPRA', 5, NULL, '1', 'S/N-63', 10")),
         inserir.arg(QStringLiteral("1, 'FRETE', 6, NULL, '1', 'FRETE-S/N', 5"))},
        QStringLiteral(
            "  FIN_CTAPAGAR: 5 linhas corrigidas\n  VENDAS: 1 linha corrigida\n  FIN_CTARECEBER: 1 "
            "linha corrigida\n  FIN_CONTA_CORRENTE_BOLETO: 1 linha corrigida"));
    Connection con;
    con.Open(Parametros(instalacao->arquivo));
    const auto compras = [&con] {
        QStringList r;
        for (const auto& l :
             con.Query(QStringLiteral("SELECT DOCUMENTO, COMPRA FROM FIN_CTAPAGAR ORDER BY DOCUMENTO"))
                 .Linhas)
            r << l[0].toString() + u'=' + l[1].toString();
        return r;
    };
    EXPECT_EQ(
        compras(),
        (QStringList{QStringLiteral("4512/001=1"), QStringLiteral("60/1=60"), QStringLiteral("60/2=60"),
                     QStringLiteral("DIGITADA="), QStringLiteral("FILIAL="), QStringLiteral("FRETE-4512="),
                     QStringLiteral("FRETE-60="), QStringLiteral("FRETE-S/N="), QStringLiteral("S/N-62=62"),
                     QStringLiteral("S/N-63=63"), QStringLiteral("VELHA=")}));

    // The office deletes purchase 1 (the freights' keys now name purchase 60 alone) and types purchase 61 of
    // the number the untied "VELHA" carries. A later release's upgrade judges no payable again: those left
    // untied stay so, and purchase 61's delete takes none of them.
    con.ExecSQL(QStringLiteral("DELETE FROM COMPRAS WHERE CODIGO = 1"));
    con.ExecSQL(QStringLiteral("INSERT INTO COMPRAS (CODIGO, EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, "
                               "TRANSPORTADORA) VALUES (61, 1, '4511', '1', 5, 6)"));
    con.ExecSQL(QStringLiteral("COMMENT ON DATABASE IS 'versão seguinte'"));
    con.Close();
    const TResultado seguinte = Preparar(instalacao->home.path());
    EXPECT_EQ(seguinte.codigo, 0) << seguinte.erro.toStdString();
    EXPECT_FALSE(seguinte.saida.contains(QStringLiteral("corrigida"))) << seguinte.saida.toStdString();
    con.Open(Parametros(instalacao->arquivo));
    con.ExecSQL(QStringLiteral("DELETE FROM COMPRAS WHERE CODIGO = 61"));
    EXPECT_EQ(compras(), (QStringList{QStringLiteral("60/1=60"), QStringLiteral("60/2=60"),
                                      QStringLiteral("DIGITADA="), QStringLiteral("FILIAL="),
                                      QStringLiteral("FRETE-4512="), QStringLiteral("FRETE-60="),
                                      QStringLiteral("FRETE-S/N="), QStringLiteral("S/N-62=62"),
                                      QStringLiteral("S/N-63=63"), QStringLiteral("VELHA=")}));
}

namespace {

// The records of `tabela` this attachment has read so far, by index or in order.
qlonglong LidasDaTabela(Connection& con, const char* tabela) {
    return con
        .QueryValue(QStringLiteral("SELECT COALESCE(SUM(R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS), 0) "
                                   "FROM MON$ATTACHMENTS A JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = "
                                   "A.MON$STAT_ID JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = "
                                   "T.MON$RECORD_STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND "
                                   "T.MON$TABLE_NAME = :T"),
                    {{QStringLiteral("T"), QString::fromLatin1(tabela)}})
        .toLongLong();
}

// The statements of a correction file of db/correcoes/, in order.
QStringList Correcao(const char* nome) {
    QFile f(QStringLiteral(VELORA_SOURCE_DIR "/db/correcoes/") + QLatin1String(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    linhas.removeIf([](const QString& l) { return l.trimmed().startsWith(QStringLiteral("--")); });
    QStringList comandos = linhas.join(u'\n').split(QRegularExpression(QStringLiteral(";\\s*(\\n|$)")));
    comandos.removeIf([](const QString& c) { return c.trimmed().isEmpty(); });
    return comandos;
}

} // namespace

// Payables of purchases typed without a number (NULL or blank), as an earlier version stored them: 100
// purchases of supplier 5, series 1 and carrier 6, each with a payable and a freight payable of no number.
// The tie of the upgrade judges each payable on two of its purchases at most, however many share its keys,
// and ties what it tied before: none of those (their keys name 100 purchases), and the one purchase its keys
// name, a number left empty on one side and blank on the other, or with blanks after it on one side.
TEST(CorrecoesDoBanco, FaturaDeCompraSemNumeroEJulgadaEmDuasCompras) {
    const auto banco = TBancoTeste::Demo();
    Connection& con = banco->Conexao();
    con.ExecSQL(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 100) DO BEGIN I = I + 1; "
        "INSERT INTO COMPRAS (CODIGO, EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, TRANSPORTADORA) VALUES "
        "(100 + :I, 1, IIF(MOD(:I, 2) = 0, NULL, ''), '1', 5, 6); "
        "INSERT INTO FIN_CTAPAGAR (EMPRESA, ORIGEM, FORNECEDOR, NOTAFISCAL, SERIENF, DOCUMENTO, VALOR) "
        "VALUES "
        "(1, 'COMPRA', 5, IIF(MOD(:I, 2) = 0, '', NULL), '1', 'S/N-' || :I, 10); "
        "INSERT INTO FIN_CTAPAGAR (EMPRESA, ORIGEM, FORNECEDOR, NOTAFISCAL, SERIENF, DOCUMENTO, VALOR) "
        "VALUES "
        "(1, 'FRETE', 6, NULL, '1', 'FRETE-S/N-' || :I, 5); END END"));
    for (const char* comando :
         {"INSERT INTO COMPRAS (CODIGO, EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR) VALUES (300, 1, NULL, '2', "
          "4)",
          "INSERT INTO FIN_CTAPAGAR (EMPRESA, ORIGEM, FORNECEDOR, NOTAFISCAL, SERIENF, DOCUMENTO, VALOR) "
          "VALUES (1, 'COMPRA', 4, '', '2 ', 'S/N-300', 10)",
          "INSERT INTO COMPRAS (CODIGO, EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR) VALUES (301, 1, '777', '1', "
          "4)",
          "INSERT INTO FIN_CTAPAGAR (EMPRESA, ORIGEM, FORNECEDOR, NOTAFISCAL, SERIENF, DOCUMENTO, VALOR) "
          "VALUES (1, 'COMPRA', 4, '777  ', '1', '777/1', 10)"})
        con.ExecSQL(QString::fromLatin1(comando));
    const qlonglong julgadas =
        con.QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE COMPRA IS NULL AND ORIGEM IN "
                                      "('COMPRA', 'FRETE')"))
            .toLongLong();
    ASSERT_GE(julgadas, 202);

    const qlonglong antes = LidasDaTabela(con, "COMPRAS");
    int ligadas = 0;
    for (const QString& comando : Correcao("02_compra_das_contas_a_pagar.sql"))
        ligadas += con.ExecSQL(comando);
    EXPECT_LE(LidasDaTabela(con, "COMPRAS") - antes, 3 * julgadas);
    EXPECT_EQ(ligadas, 2);
    QStringList ligacoes;
    for (const auto& l :
         con.Query(QStringLiteral("SELECT DOCUMENTO, COMPRA FROM FIN_CTAPAGAR WHERE COMPRA IS NOT "
                                  "NULL AND (DOCUMENTO LIKE '%S/N-%' OR DOCUMENTO = '777/1') "
                                  "ORDER BY DOCUMENTO"))
             .Linhas)
        ligacoes << l[0].toString() + u'=' + l[1].toString();
    EXPECT_EQ(ligacoes, (QStringList{QStringLiteral("777/1=301"), QStringLiteral("S/N-300=300")}));
}

// Balance titles an earlier version made, untied, beside the paid titles of their key (payables of supplier
// 5, receivables of customer 2, one day). Each is tied to the title whose payment left it: the two invoices'
// "001" by their number and balance; twins alike in all ("002" twice, and the receivables) one to one; a
// balance edited since (45,00 of a 40,00 payment) to the one title of its key with none. One whose key names
// two titles with none, its balance neither's, and one whose title is gone stay untied, named in the report.
TEST(CorrecoesDoBanco, SaldoDePagamentoParcialLigadoAoTituloQueOGerou) {
    const auto banco = TBancoTeste::Demo();
    Connection& con = banco->Conexao();
    const QString pagar =
        QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DATA, NOTAFISCAL, DOCUMENTO, VALOR, "
                       "QUITADO, VALOR_PAGO, DATA_PAGTO, VENCIMENTO, COMPLEMENTAR, HISTORICO) VALUES (1, 5, "
                       "'2018-08-17', %1)");
    const QString receber =
        QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, DOCUMENTO, VALOR, QUITADO, "
                       "VALOR_PAGO, DATA_PAGTO, VENCIMENTO, COMPLEMENTAR, HISTORICO) VALUES (1, 2, "
                       "'2018-08-17', %1)");
    for (const char* linha : {
             "'47649', '001', 879.68, 'S', 500, '2018-09-01', NULL, 'N', 'T1'",
             "'47671', '001', 24.34, 'S', 20, '2018-09-01', NULL, 'N', 'T2'",
             "'47671', '001-[P]', 4.34, 'N', NULL, NULL, '2018-10-01', 'S', 'B2'",
             "'47649', '001-[P]', 379.68, 'N', NULL, NULL, '2018-10-01', 'S', 'B1'",
             "NULL, '002', 100, 'S', 60, '2018-09-01', NULL, 'N', 'T3'",
             "NULL, '002', 100, 'S', 60, '2018-09-01', NULL, 'N', 'T4'",
             "NULL, '002-[P]', 40, 'N', NULL, NULL, '2018-10-01', 'S', 'B3'",
             "NULL, '002-[P]', 40, 'N', NULL, NULL, '2018-10-01', 'S', 'B4'",
             "NULL, '003', 100, 'S', 60, '2018-09-01', NULL, 'N', 'T5'",
             "NULL, '003-[P]', 45, 'N', NULL, NULL, '2018-10-01', 'S', 'B5'",
             "NULL, '004', 100, 'S', 60, '2018-09-01', NULL, 'N', 'T6'",
             "NULL, '004', 100, 'S', 70, '2018-09-01', NULL, 'N', 'T7'",
             "NULL, '004-[P]', 45, 'N', NULL, NULL, '2018-10-01', 'S', 'B6'",
             "NULL, '005-[P]', 45, 'N', NULL, NULL, '2018-10-01', 'S', 'B8'",
         })
        con.ExecSQL(pagar.arg(QLatin1String(linha)));
    for (const char* linha : {
             "'R-1', 100, 'S', 60, '2018-09-01', NULL, 'N', 'T1'",
             "'R-1', 100, 'S', 60, '2018-09-01', NULL, 'N', 'T2'",
             "'R-1-(P)', 40, 'N', NULL, NULL, '2018-10-01', 'S', 'B1'",
             "'R-1-(P)', 40, 'N', NULL, NULL, '2018-10-01', 'S', 'B2'",
             "'R-9-(P)', 40, 'N', NULL, NULL, '2018-10-01', 'S', 'B9'",
         })
        con.ExecSQL(receber.arg(QLatin1String(linha)));

    QStringList relato;
    int ligadas = 0;
    for (const char* arquivo : {"05_saldo_das_contas_a_pagar.sql", "06_saldo_das_contas_a_receber.sql"})
        for (const QString& comando : Correcao(arquivo)) {
            if (comando.trimmed().startsWith(QStringLiteral("SELECT")))
                for (const auto& l : con.Query(comando).Linhas)
                    relato << l[0].toString().replace(QRegularExpression(QStringLiteral("\\(código \\d+")),
                                                      QStringLiteral("(código N"));
            else
                ligadas += con.ExecSQL(comando);
        }
    EXPECT_EQ(ligadas, 7);
    for (const char* tabela : {"FIN_CTAPAGAR", "FIN_CTARECEBER"}) {
        QStringList ligacoes;
        for (const auto& l :
             con.Query(QStringLiteral("SELECT B.HISTORICO || '=' || COALESCE(T.HISTORICO, '') FROM %1 B LEFT "
                                      "JOIN %1 T ON T.CODIGO = B.SALDO_DE WHERE B.DATA = '2018-08-17' AND "
                                      "B.COMPLEMENTAR = 'S' ORDER BY B.HISTORICO")
                           .arg(QLatin1String(tabela)))
                 .Linhas)
            ligacoes << l[0].toString();
        SCOPED_TRACE(tabela);
        EXPECT_EQ(
            ligacoes,
            QLatin1String(tabela) == QLatin1String("FIN_CTAPAGAR")
                ? (QStringList{QStringLiteral("B1=T1"), QStringLiteral("B2=T2"), QStringLiteral("B3=T3"),
                               QStringLiteral("B4=T4"), QStringLiteral("B5=T5"), QStringLiteral("B6="),
                               QStringLiteral("B8=")})
                : (QStringList{QStringLiteral("B1=T1"), QStringLiteral("B2=T2"), QStringLiteral("B9=")}));
    }
    const QString pagarSem = QStringLiteral(
        "  Conta a pagar %1 (código N, empresa 1): é o saldo de um pagamento parcial, mas não se sabe de que "
        "fatura. O estorno de nenhuma fatura a exclui: confira-a em Financeiro > Pagar - Lançamento.");
    EXPECT_EQ(relato,
              (QStringList{pagarSem.arg(QStringLiteral("004-[P]")), pagarSem.arg(QStringLiteral("005-[P]")),
                           QStringLiteral("  Conta a receber R-9-(P) (código N, empresa 1): é o saldo de um "
                                          "recebimento parcial, mas não se sabe de que título. O estorno de "
                                          "nenhum título a exclui: confira-a em Financeiro > Receber - "
                                          "Lançamento.")}));
}

// The last work on a database of a release whose purchases' number had an index of an expression of it was
// a purchase posted (its header, its items and its products' stock changed), and nothing was read since: the
// old versions of those rows are still in the file when the upgrade drops that index. The first run of the
// script brings it up to this version, every row (counted on a copy of the file, as reading them there
// collects those versions) and the office's grant kept, and the file as it was kept beside it.
TEST(AtualizacaoBancoNaoLido, CompraBaixadaSemNadaLidoDepoisNaoImpedeAAtualizacao) {
    const auto modelo = TBancoTeste::DeVersao({QStringLiteral("b96afe8"), QStringLiteral("57d2592"),
                                               QStringLiteral("4fde6ac"), QStringLiteral("c875fa1")});
    // isql alone, as "Confirmar Compra" posts it: nothing reads the rows after the commit.
    {
        QProcess isql;
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"),
                    QStringLiteral("SYSDBA"), modelo->Arquivo()});
        ASSERT_TRUE(isql.waitForStarted());
        isql.write("GRANT SELECT ON COMPRAS TO USER CLARA;\nCOMMIT;\n"
                   "EXECUTE PROCEDURE SPCOMPRA_ESTOQUE(1, 'BAIXAR');\nCOMMIT;\n");
        isql.closeWriteChannel();
        ASSERT_TRUE(isql.waitForFinished(120000));
        ASSERT_EQ(isql.exitCode(), 0) << isql.readAll().toStdString();
    }
    TInstalacao instalacao(modelo->Arquivo());
    const TConferencia antes = LidoNumaCopia(modelo->Arquivo());
    ASSERT_EQ(antes.permissoes.filter(QStringLiteral("CLARA|")).filter(QStringLiteral("|COMPRAS|")).size(),
              1);

    const TResultado r = Preparar(instalacao.home.path());
    ASSERT_EQ(r.codigo, 0) << r.erro.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("\n  IX_COMPRAS_NOTAFISCAL: índice removido\n")))
        << r.saida.toStdString();
    EXPECT_TRUE(r.saida.endsWith(QStringLiteral("O banco de dados está na versão atual.\n")))
        << r.saida.toStdString();
    EXPECT_EQ(Validacao(instalacao.arquivo), QString());
    {
        Connection con;
        con.Open(Parametros(instalacao.arquivo));
        EXPECT_EQ(MarcaDoBanco(con), MarcaDoBanco(TBancoTeste::Demo()->Conexao()));
        EXPECT_EQ(ObjetosAusentes(con, ObjetosDoSistema()), QStringList());
    }
    for (const QString& arquivo : {instalacao.arquivo, Copia(instalacao)}) {
        SCOPED_TRACE(arquivo.toStdString());
        ASSERT_FALSE(arquivo.isEmpty()) << "nenhuma cópia do banco como estava";
        Connection con;
        con.Open(Parametros(arquivo));
        EXPECT_EQ(
            con.QueryValue(QStringLiteral("SELECT ATUALIZADO FROM COMPRAS WHERE CODIGO = 1")).toString(),
            QStringLiteral("S"));
        EXPECT_EQ(Linhas(con, antes.colunas), antes.linhas);
        EXPECT_EQ(Permissoes(con), antes.permissoes);
    }
}
