/*
 * Checks the whole-record readers LerCliente and LerProdutoNFe against the one-column look-ups
 * CampoCliente and CampoProduto on the demo data. Each test lists the keys from the table itself,
 * reads the record once, then compares every field with the look-up for its column. It ends by
 * asking for a key that is not there, which must give an empty optional rather than a blank
 * record.
 */
#include "FinanceiroTeste.h"

#include "app/Consultas.h"
#include "app/Global.h"
#include "business/masterdata/RegistroCliente.h"
#include "business/masterdata/RegistroProdutoNFe.h"

// The record readers give, in one query, what the column-by-column look-ups give for every register row.
class RegistrosNFe : public TFinanceiroDemo {};

TEST_F(RegistrosNFe, ClienteInteiroIgualAosCamposUmAUm) {
    // Rows come in code order, so failures appear in a steady order from run to run.
    const ResultSet rs = Con().Query(QStringLiteral("SELECT CODIGO FROM CAD_CLIENTES ORDER BY CODIGO"));
    // At least three rows are required so the loop below cannot pass by having nothing to compare.
    ASSERT_GE(rs.Linhas.size(), 3u);
    for (const auto& linha : rs.Linhas) {
        const int codigo = linha[0].toInt();
        SCOPED_TRACE(codigo);
        const std::optional<TRegistroCliente> c = LerCliente(Con(), codigo);
        ASSERT_TRUE(c.has_value());
        // Each field is paired with its column name, so one loop covers them all and a failure
        // names the column.
        const std::pair<const char*, QString> campos[] = {{"CLASSIFICACAO", c->Classificacao},
                                                          {"CONTRIBUINTEICMS", c->ContribuinteICMS},
                                                          {"RG_IE", c->RG_IE},
                                                          {"CPF_CNPJ", c->CPF_CNPJ},
                                                          {"NOME", c->Nome},
                                                          {"DDD_FONE", c->DDD_Fone},
                                                          {"FONE", c->Fone},
                                                          {"EMAIL", c->Email},
                                                          {"CEP", c->CEP},
                                                          {"ENDERECO", c->Endereco},
                                                          {"NUMERO", c->Numero},
                                                          {"COMPLEMENTO", c->Complemento},
                                                          {"BAIRRO", c->Bairro},
                                                          {"IDCIDADE", c->IDCidade},
                                                          {"NOMECIDADE", c->NomeCidade},
                                                          {"UF", c->UF}};
        for (const auto& [coluna, valor] : campos)
            EXPECT_EQ(valor, CampoCliente(codigo, QString::fromLatin1(coluna))) << coluna;
    }
    // Neither code belongs to a demo customer, so the reader must report the miss by having no
    // value.
    EXPECT_FALSE(LerCliente(Con(), 999999).has_value());
    EXPECT_FALSE(LerCliente(Con(), 0).has_value());
}

TEST_F(RegistrosNFe, ProdutoPelaReferenciaOuPeloCodigo) {
    // Only company 1's products are listed, the same company passed to LerProdutoNFe below.
    const ResultSet rs = Con().Query(
        QStringLiteral("SELECT CODIGO, REFERENCIA FROM CAD_PRODUTOS WHERE EMPRESA=1 ORDER BY CODIGO"));
    // Two rows at least, so the loop is never empty.
    ASSERT_GE(rs.Linhas.size(), 2u);
    for (const auto& linha : rs.Linhas) {
        // Each product by its reference and by its code written as a reference.
        for (const QString& chave : {linha[1].toString(), linha[0].toString()}) {
            SCOPED_TRACE(chave.toStdString());
            const std::optional<TRegistroProdutoNFe> p = LerProdutoNFe(Con(), 1, chave);
            ASSERT_TRUE(p.has_value());
            // Both keys must land on the row's own code, not on another product.
            EXPECT_EQ(p->Codigo, linha[0].toInt());
            const std::pair<const char*, QString> campos[] = {{"IDCSTORIGEM", p->IDCSTOrigem},
                                                              {"IDCSTICMS", p->IDCSTICMS},
                                                              {"IDCSOSNICMS", p->IDCSOSNICMS},
                                                              {"INDESCALA", p->IndEscala},
                                                              {"CODIGO_BARRA", p->CodigoBarra}};
            // Each field is compared with CampoProduto given the same key, so both ways of finding
            // the product are checked.
            for (const auto& [coluna, valor] : campos)
                EXPECT_EQ(valor, CampoProduto(chave, QString::fromLatin1(coluna))) << coluna;
        }
    }
    // A reference with no product gives no record.
    EXPECT_FALSE(LerProdutoNFe(Con(), 1, QStringLiteral("NAO-EXISTE")).has_value());
}
