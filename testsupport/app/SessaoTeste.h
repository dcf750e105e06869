#pragma once

#include "testsupport/BancoTeste.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/ServidorFirebird.h"

#include <gtest/gtest.h>

#include <memory>

// A session of company 1 on `conexao`, opened with `parametros`, for the child process of a test (see
// ProcessoFilho): the session objects made, GConexao pointing at it and the company's parameters loaded.
void AbrirSessaoDoFilho(Connection& conexao, const ConnectionParams& parametros);

// The start-up flags back to a fresh program's (not logged in, start-up not under way, no developer
// marker), so that no test sees what another left.
void LimparSinaisDeInicio();

// A test with its own install root, a copy of the demo database and the session objects on it
// (GConexao pointing at the copy).
class TSessaoDemo : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Connection& Con() { return banco->Conexao(); }
    // A product of company 1 as a purchase import registers one: the reference as the supplier wrote it,
    // the unit, group, tax codes and CFOPs of product `modelo`, its own description and sale price ("12.50"),
    // 10 in stock. Its code.
    int NovoProduto(int modelo, const QString& referencia, const QString& descricao, const char* preco);

    TInstalacaoTeste instalacao;
    std::unique_ptr<TBancoTeste> banco;
};

// Two seats, a and b, on a copy of the demo database behind a private Firebird server, each waiting a
// second at most for a row the other holds, with the session objects made and seat a the session's
// connection (GConexao); a test whose screens run on seat b points GConexao at it.
class TDoisPostosDemo : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TInstalacaoTeste instalacao;
    std::unique_ptr<TBancoTeste> banco;
    std::unique_ptr<TServidorFirebird> servidor;
    Connection a, b;
};
