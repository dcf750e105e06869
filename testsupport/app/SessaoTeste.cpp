/*
 * Opens the demo sessions the tests need: a copy on one connection, two seats on a private server,
 * or a child process's own session. Each setup makes the global session objects and points
 * GConexao at a connection; each teardown frees them, and TSessaoDemo's also resets the start-up
 * flags.
 */
#include "SessaoTeste.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"

void AbrirSessaoDoFilho(Connection& conexao, const ConnectionParams& parametros) {
    conexao.Open(parametros);
    // The objects are made once the connection is open, and the parameters load last, after the
    // company is set, since they are that company's.
    CriarObjetosGlobais();
    GConexao = &conexao;
    GSistema->SetEmpresa(1);
    CarregarParametros();
}

void TSessaoDemo::SetUp() {
    banco = TBancoTeste::Demo();
    CriarObjetosGlobais();
    GConexao = &banco->Conexao();
}

int TSessaoDemo::NovoProduto(int modelo, const QString& referencia, const QString& descricao,
                             const char* preco) {
    // One INSERT ... SELECT copies the model row's columns; the price goes into the SQL text as
    // given, so it must be a literal such as 12.50, while the rest are bound.
    return Con()
        .QueryValue(QStringLiteral(
                        "INSERT INTO CAD_PRODUTOS (EMPRESA, REFERENCIA, DESCRICAO, UNIDADE, GRUPO, SUBGRUPO, "
                        "PRC_VENDA, ESTOQUESALDO, IDCSTORIGEM, IDCSTICMS, IDCSOSNICMS, ICMS, IDNCM, "
                        "CFOPDENTROESTADO, CFOPFORAESTADO) SELECT 1, :REFERENCIA, :DESCRICAO, UNIDADE, "
                        "GRUPO, SUBGRUPO, %1, 10, IDCSTORIGEM, IDCSTICMS, IDCSOSNICMS, ICMS, IDNCM, "
                        "CFOPDENTROESTADO, CFOPFORAESTADO FROM CAD_PRODUTOS WHERE CODIGO = :MODELO "
                        "RETURNING CODIGO")
                        .arg(QLatin1String(preco)),
                    {{QStringLiteral("REFERENCIA"), referencia},
                     {QStringLiteral("DESCRICAO"), descricao},
                     {QStringLiteral("MODELO"), modelo}})
        .toInt();
}

void TDoisPostosDemo::SetUp() {
    ASSERT_TRUE(TServidorFirebird::Disponivel());
    banco = TBancoTeste::Demo();
    servidor = std::make_unique<TServidorFirebird>(banco->Arquivo());
    CriarObjetosGlobais();
    ConnectionParams parametros = servidor->Parametros();
    parametros.LockTimeoutSegundos = 1;
    a.Open(parametros);
    b.Open(parametros);
    GConexao = &a;
}

void TDoisPostosDemo::TearDown() {
    GConexao = nullptr;
    LiberarObjetosGlobais();
}

void LimparSinaisDeInicio() {
    GLogado = false;
    GContinuarInicio = false;
    GModoDesenvolvedor = false;
}

void TSessaoDemo::TearDown() {
    LiberarObjetosGlobais();
    LimparSinaisDeInicio();
}
