/*
 * Tests the customer and product record readers against the demo database, with company 1 chosen
 * for the session. Every field of a record is compared with its own column read through Coluna,
 * which trims and turns NULL into empty text the way the one-column routine does. Integer fields
 * go through that text with toInt() and money through Currency, so a NULL column is expected as 0
 * or empty. The product test adds two rows before it reads, to check that a look-up keeps to one
 * company and that a reference wins over a code.
 */
#include "app/Global.h"
#include "app/Sistema.h"
#include "business/masterdata/RegistroCliente.h"
#include "business/masterdata/RegistroProduto.h"
#include "platform/db/Connection.h"
#include "testsupport/MoedaTeste.h"
#include "testsupport/app/SessaoTeste.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Registros : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        // Company 1 is chosen before each test, the same company the product reads are given.
        GSistema->SetEmpresa(1);
    }
    // The column as the one-column routine reads it: trimmed text, empty for NULL.
    QString Coluna(const QString& tabela, const QString& chave, const QString& campo) {
        // CAST to VARCHAR(200) then TRIM brings any column back as trimmed text, so text, integer
        // and money columns can all be compared through one routine.
        const QVariant v = Con().QueryValue(QStringLiteral("SELECT TRIM(CAST(") + campo +
                                            QStringLiteral(" AS VARCHAR(200))) FROM ") + tabela +
                                            QStringLiteral(" WHERE ") + chave);
        // A NULL column becomes an empty string, so a record field read from a NULL column must be
        // empty too.
        return v.isNull() ? QString() : v.toString();
    }
};

// Every field of the record against its own column, for parties with and without the optional columns
// (1 is a seller with no ICMS flag, 6 a carrier with no e-mail), so that a field read from the wrong
// column or a NULL read as something else shows.
TEST_F(Registros, ClienteLidoInteiroCadaCampoDaSuaColuna) {
    // Customer 3 gets a CFOP, a carrier, a blocked flag and an observation padded with spaces, so
    // these fields are checked with real values and the trimming shows below.
    Con().ExecSQL(
        QStringLiteral("UPDATE CAD_CLIENTES SET CFOP = 5405, TRANSPORTADORA = 6, BLOQUEADO = 'SIM', "
                       "OBSERVACAO = ' pagar na entrega ', COMPLEMENTO = 'SALA 2' WHERE CODIGO = 3"));
    using Texto = std::function<QString(const TRegistroCliente&)>;
    using Inteiro = std::function<int(const TRegistroCliente&)>;
    // Each column name is paired with a getter for its field, so one loop checks every text field
    // of every customer.
    const std::vector<std::pair<const char*, Texto>> textos{
        {"CLASSIFICACAO", [](auto& c) { return c.Classificacao; }},
        {"CONTRIBUINTEICMS", [](auto& c) { return c.ContribuinteICMS; }},
        {"RG_IE", [](auto& c) { return c.RG_IE; }},
        {"CPF_CNPJ", [](auto& c) { return c.CPF_CNPJ; }},
        {"NOME", [](auto& c) { return c.Nome; }},
        {"EMAIL", [](auto& c) { return c.Email; }},
        {"DDD_FONE", [](auto& c) { return c.DDD_Fone; }},
        {"FONE", [](auto& c) { return c.Fone; }},
        {"CEP", [](auto& c) { return c.CEP; }},
        {"ENDERECO", [](auto& c) { return c.Endereco; }},
        {"NUMERO", [](auto& c) { return c.Numero; }},
        {"COMPLEMENTO", [](auto& c) { return c.Complemento; }},
        {"BAIRRO", [](auto& c) { return c.Bairro; }},
        {"IDCIDADE", [](auto& c) { return c.IDCidade; }},
        {"NOMECIDADE", [](auto& c) { return c.NomeCidade; }},
        {"UF", [](auto& c) { return c.UF; }},
        {"BLOQUEADO", [](auto& c) { return c.Bloqueado; }},
    };
    // Integer columns are compared through the trimmed text's toInt(), so a NULL column must be
    // read as 0.
    const std::vector<std::pair<const char*, Inteiro>> inteiros{
        {"REGIAO", [](auto& c) { return c.Regiao; }},
        {"VENDEDOR", [](auto& c) { return c.Vendedor; }},
        {"TRANSPORTADORA", [](auto& c) { return c.Transportadora; }},
        {"IDFORMAPAGTO", [](auto& c) { return c.IDFormaPagto; }},
        {"CFOP", [](auto& c) { return c.CFOP; }},
    };
    // All six demo codes must exist; a missing one stops that iteration at the ASSERT.
    for (int codigo : {1, 2, 3, 4, 5, 6}) {
        const auto c = LerCliente(Con(), codigo);
        ASSERT_TRUE(c.has_value()) << codigo;
        EXPECT_EQ(c->Codigo, codigo);
        const QString chave = QStringLiteral("CODIGO = ") + QString::number(codigo);
        for (const auto& [campo, ler] : textos)
            EXPECT_EQ(ler(*c), Coluna(QStringLiteral("CAD_CLIENTES"), chave, QLatin1String(campo)))
                << codigo << " " << campo;
        for (const auto& [campo, ler] : inteiros)
            EXPECT_EQ(ler(*c), Coluna(QStringLiteral("CAD_CLIENTES"), chave, QLatin1String(campo)).toInt())
                << codigo << " " << campo;
        // The credit is compared as a Currency read straight from the column, not through text.
        EXPECT_EQ(
            c->CreditoDisponivel,
            Con()
                .QueryValue(QStringLiteral("SELECT CREDITO_DISPONIVEL FROM CAD_CLIENTES WHERE ") + chave)
                .value<Currency>())
            << codigo;
    }
    const auto ana = LerCliente(Con(), 3);
    // The stored value ' pagar na entrega ' must come back without its outer spaces.
    EXPECT_EQ(ana->Observacao, QStringLiteral("pagar na entrega"));
    // BLOQUEADO was set to 'SIM' above, so customer 3 counts as blocked.
    EXPECT_TRUE(ana->EstaBloqueado());
    EXPECT_FALSE(LerCliente(Con(), 2)->EstaBloqueado());
    // Code 999 is not a customer, so there is no record.
    EXPECT_FALSE(LerCliente(Con(), 999).has_value());
}

TEST_F(Registros, ProdutoPorReferenciaOuCodigoSoDaEmpresa) {
    // Product 50 belongs to company 2 with reference '3', so company 1 must not find it and
    // company 2 must.
    Con().ExecSQL(QStringLiteral("INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO) "
                                 "VALUES (50, 2, '3', 'DA FILIAL, REFERENCIA 3')"));
    // Product 51's reference '2' equals product 2's code, to show which of the two a key of '2'
    // finds.
    Con().ExecSQL(QStringLiteral("INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO) "
                                 "VALUES (51, 1, '2', 'REFERENCIA QUE E O CODIGO DE OUTRO')"));
    // Product 1 is read by its reference; the record is then compared column by column with row
    // CODIGO = 1.
    const auto chave = LerProdutoReferencia(Con(), 1, QStringLiteral("CF-6X100"));
    ASSERT_TRUE(chave.has_value());
    const QString onde = QStringLiteral("CODIGO = 1");
    const std::vector<std::pair<const char*, QString>> textos{
        {"REFERENCIA", chave->Referencia},
        {"DESCRICAO", chave->Descricao},
        {"UNIDADE", chave->Unidade},
        {"CODIGO_BARRA", chave->CodigoBarra},
        {"CODIGO_FABRICANTE", chave->CodigoFabricante},
        {"IDNCM", chave->IDNCM},
        {"IDCEST", chave->IDCEST},
        {"INDESCALA", chave->IndEscala},
        {"IDCSTORIGEM", chave->IDCSTOrigem},
        {"IDCSTICMS", chave->IDCSTICMS},
        {"IDCSOSNICMS", chave->IDCSOSNICMS},
    };
    for (const auto& [campo, valor] : textos)
        EXPECT_EQ(valor, Coluna(QStringLiteral("CAD_PRODUTOS"), onde, QLatin1String(campo))) << campo;
    EXPECT_EQ(chave->Codigo, 1);
    // The demo product 1 has supplier 5.
    EXPECT_EQ(chave->Fornecedor, 5);
    EXPECT_EQ(chave->CFOPDentroEstado,
              Coluna(QStringLiteral("CAD_PRODUTOS"), onde, QStringLiteral("CFOPDENTROESTADO")).toInt());
    // The price and ICMS columns come back as text and are parsed into Currency to compare with
    // the record.
    EXPECT_EQ(chave->PrcVenda,
              Currency::Parse(Coluna(QStringLiteral("CAD_PRODUTOS"), onde, QStringLiteral("PRC_VENDA"))));
    EXPECT_EQ(chave->ICMS,
              Currency::Parse(Coluna(QStringLiteral("CAD_PRODUTOS"), onde, QStringLiteral("ICMS"))));

    struct {
        int empresa;
        const char* chave;
        int codigo; // 0: none
    } casos[] = {
        {1, "PAR-4X40", 2}, // by reference
        {1, "3", 3},        // no such reference in company 1: read as a code
        {1, "2", 51},       // the reference wins over the product whose code it is
        {2, "3", 50},       // the branch has it as a reference
        {1, "50", 0},       // the branch's product is not company 1's
        {1, "par-4x40", 0}, // the reference as given
        {1, "NADA", 0},
    };
    // An absent product is turned into 0, so one comparison covers found and not found. For {1,
    // "3"} no company 1 product has reference '3' (product 50 is company 2's), so it is read as
    // code 3.
    for (const auto& c : casos) {
        const auto p = LerProduto(Con(), c.empresa, QString::fromLatin1(c.chave));
        EXPECT_EQ(p ? p->Codigo : 0, c.codigo) << c.empresa << " " << c.chave;
    }
    // Product 1 belongs to company 1, so looking for it by code in company 2 finds nothing.
    EXPECT_FALSE(LerProdutoCodigo(Con(), 2, 1).has_value());
    EXPECT_EQ(LerProdutoCodigo(Con(), 1, 3)->Descricao, QStringLiteral("MARTELO UNHA 27 MM CABO DE MADEIRA"));
}

} // namespace
