/*
 * Reads CAD_PRODUTOS rows of one company into TRegistroProduto and answers the product questions
 * of sales screens and invoices. Every lookup goes through LerProdutoOnde, which appends the
 * caller's condition to a fixed SELECT FIRST 1 limited to the company. So each lookup yields at
 * most one row, and the ORDER BY inside the condition decides which. On top of it sit lookups by
 * code, by exact reference, by reference ignoring case and blanks, by supplier and by typed text,
 * plus column reads by name, price-table lookups, the product photo and the sale CFOP. Most
 * helpers use the session's connection and company.
 */
#include "RegistroProduto.h"

#include "ColunaRegistro.h"
#include "ConsultasFiscais.h"
#include "RegistroCliente.h"

#include "app/Global.h"
#include "platform/core/Validador.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"

namespace {

// Ends in "AND " so the caller's condition, which may carry its own ORDER BY, completes the WHERE
// clause.
const QString kColunasProduto = QStringLiteral("SELECT FIRST 1 CODIGO, REFERENCIA, DESCRICAO, UNIDADE, "
                                               "CODIGO_BARRA, CODIGO_FABRICANTE, FORNECEDOR, IDNCM, "
                                               "IDCEST, INDESCALA, IDCSTORIGEM, IDCSTICMS, IDCSOSNICMS, "
                                               "ICMS, PRC_VENDA, CFOPDENTROESTADO, CFOPFORAESTADO, CBENEF "
                                               "FROM CAD_PRODUTOS "
                                               "WHERE EMPRESA=:EMPRESA AND ");

std::optional<TRegistroProduto> LerProdutoOnde(Connection& conexao, int empresa, const QString& condicao,
                                               const Params& parametros) {
    Dataset q(&conexao);
    q.SetSQL(kColunasProduto + condicao);
    // The caller's parameters are set first and EMPRESA after, so the company always comes from
    // the empresa argument.
    q.GetParams() = parametros;
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
    q.Open();
    // No row gives an empty optional. Otherwise the single row is copied, with texts trimmed.
    if (q.IsEmpty()) return std::nullopt;
    const auto texto = [&q](const char* campo) {
        return q.FieldByName(QLatin1String(campo)).AsString().trimmed();
    };
    const auto inteiro = [&q](const char* campo) { return q.FieldByName(QLatin1String(campo)).AsInteger(); };
    TRegistroProduto p;
    p.Codigo = inteiro("CODIGO");
    p.Referencia = texto("REFERENCIA");
    p.Descricao = texto("DESCRICAO");
    p.Unidade = texto("UNIDADE");
    p.CodigoBarra = texto("CODIGO_BARRA");
    p.CodigoFabricante = texto("CODIGO_FABRICANTE");
    p.Fornecedor = inteiro("FORNECEDOR");
    p.IDNCM = texto("IDNCM");
    p.IDCEST = texto("IDCEST");
    p.IndEscala = texto("INDESCALA");
    p.IDCSTOrigem = texto("IDCSTORIGEM");
    p.IDCSTICMS = texto("IDCSTICMS");
    p.IDCSOSNICMS = texto("IDCSOSNICMS");
    p.CBenef = texto("CBENEF");
    p.ICMS = q.FieldByName(QStringLiteral("ICMS")).AsCurrency();
    p.PrcVenda = q.FieldByName(QStringLiteral("PRC_VENDA")).AsCurrency();
    p.CFOPDentroEstado = inteiro("CFOPDENTROESTADO");
    p.CFOPForaEstado = inteiro("CFOPFORAESTADO");
    return p;
}

} // namespace

std::optional<TRegistroProduto> LerProdutoReferencia(Connection& conexao, int empresa,
                                                     const QString& referencia) {
    // When several products share the reference, the lowest code wins. The reference is compared
    // exactly as passed, without trimming or case folding.
    return LerProdutoOnde(conexao, empresa, QStringLiteral("REFERENCIA=:REFERENCIA ORDER BY CODIGO"),
                          {{QStringLiteral("REFERENCIA"), referencia}});
}

std::optional<TRegistroProduto> LerProdutoCodigo(Connection& conexao, int empresa, int codigo) {
    return LerProdutoOnde(conexao, empresa, QStringLiteral("CODIGO=:CODIGO"),
                          {{QStringLiteral("CODIGO"), codigo}});
}

std::optional<TRegistroProduto> LerProduto(Connection& conexao, int empresa, const QString& chave) {
    bool numero = false;
    // A non-numeric key such as "ABC-1" is only a reference. A numeric key such as "42" may be
    // either: a product whose reference is "42" beats the product whose code is 42, and if neither
    // exists the result is empty.
    const int codigo = chave.trimmed().toInt(&numero);
    if (!numero) return LerProdutoReferencia(conexao, empresa, chave);
    // One query: the row of the reference first, the row of the code only in its absence.
    return LerProdutoOnde(conexao, empresa,
                          QStringLiteral("(REFERENCIA=:REFERENCIA OR CODIGO=:CODIGO) ORDER BY "
                                         "CASE WHEN REFERENCIA=:REFERENCIA THEN 0 ELSE 1 END, CODIGO"),
                          {{QStringLiteral("REFERENCIA"), chave}, {QStringLiteral("CODIGO"), codigo}});
}

namespace {

// The company's product whose reference is the text as stored, else as SP_PRODUTO_DA_LINHA compares them
// (trimmed, in any case; the lowest code of several).
std::optional<TRegistroProduto> ProdutoPelaReferencia(const QString& referencia) {
    // Blank text finds nothing without a query. The exact reference is tried before the looser
    // match.
    const QString chave = referencia.trimmed();
    if (chave.isEmpty()) return std::nullopt;
    if (auto p = LerProdutoReferencia(ConexaoSessao(), EmpresaSessao(), chave)) return p;
    // Runs only when the exact match misses. For example, " abc " typed and "ABC " stored match
    // here but not above.
    return LerProdutoOnde(
        ConexaoSessao(), EmpresaSessao(),
        QStringLiteral("UPPER(TRIM(REFERENCIA)) = UPPER(CAST(:REFERENCIA AS VARCHAR(60))) ORDER BY CODIGO"),
        {{QStringLiteral("REFERENCIA"), chave}});
}

QString ColunaProduto(const QString& condicao, const QString& parametro, const QVariant& valor,
                      const QString& campo) {
    // TextoColunaRegistro reads the whole row and takes the column named by campo; the result is
    // trimmed.
    return TextoColunaRegistro(ConexaoSessao(),
                               QStringLiteral("SELECT * FROM CAD_PRODUTOS WHERE EMPRESA=:EMPRESA AND ") +
                                   condicao,
                               {{QStringLiteral("EMPRESA"), EmpresaSessao()}, {parametro, valor}}, campo)
        .trimmed();
}

Currency DinheiroDaConsulta(const QVariant& v) {
    // A Currency passes as is. Any other valid value goes through double, and an invalid or
    // missing one is 0.
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>();
    return v.isValid() ? Currency::FromDouble(v.toDouble()) : Currency();
}

// A price-table row's price by the reference as the products are found by theirs; empty when the table
// has none.
std::optional<Currency> PrecoDaTabela(int tabela, const QString& referencia) {
    // The row whose reference equals the trimmed text exactly comes first, then the lowest ID
    // among matches that ignore case and blanks.
    const ResultSet r = ConexaoSessao().Query(
        QStringLiteral("SELECT FIRST 1 PRC_VENDA FROM TPRECO_REFERENCIAS WHERE CODIGO=:NCODIGO AND "
                       "UPPER(TRIM(REFERENCIA)) = UPPER(CAST(:REFERENCIA AS VARCHAR(60))) ORDER BY CASE WHEN "
                       "REFERENCIA = :REFERENCIA THEN 0 ELSE 1 END, ID"),
        {{QStringLiteral("NCODIGO"), tabela}, {QStringLiteral("REFERENCIA"), referencia.trimmed()}});
    // No row is an empty optional rather than 0, so ContarPrecoReferencia can tell a zero price
    // from a missing one.
    if (r.Linhas.empty()) return std::nullopt;
    return DinheiroDaConsulta(r.Linhas[0][0]);
}

} // namespace

bool ContarProdutosReferencia(const QString& referencia) {
    return ProdutoPelaReferencia(referencia).has_value();
}

QString DescricaoProdutoReferencia(const QString& referencia) {
    // A missing product reads as a default record: empty description here, and a zero price in
    // PrecoVendaReferencia.
    return ProdutoPelaReferencia(referencia).value_or(TRegistroProduto{}).Descricao;
}

Currency PrecoVendaReferencia(const QString& referencia) {
    return ProdutoPelaReferencia(referencia).value_or(TRegistroProduto{}).PrcVenda;
}

int CodigoProdutoReferencia(const QString& referencia) {
    // Unlike the three above, this uses LerProduto: an exact reference, or a numeric text as a
    // code, with no case-insensitive try. Not found gives 0.
    const auto p = LerProduto(ConexaoSessao(), EmpresaSessao(), referencia);
    return p ? p->Codigo : 0;
}

// Tried in order: the chosen code, the supplier's product whose reference matches ignoring case
// and blanks, any product of the company by reference (exact, then loose), and last the text as a
// code. With text "123", no chosen code and no supplier, a product with reference "123" wins over
// product 123.
std::optional<TRegistroProduto> ProdutoDigitado(const QString& texto, int escolhido, int fornecedor) {
    if (escolhido > 0)
        if (auto p = LerProdutoCodigo(ConexaoSessao(), EmpresaSessao(), escolhido)) return p;
    if (fornecedor > 0 && !texto.trimmed().isEmpty())
        if (auto p = LerProdutoOnde(ConexaoSessao(), EmpresaSessao(),
                                    QStringLiteral("FORNECEDOR=:FORNECEDOR AND UPPER(TRIM(REFERENCIA)) = "
                                                   "UPPER(CAST(:REFERENCIA AS VARCHAR(60))) ORDER BY CODIGO"),
                                    {{QStringLiteral("FORNECEDOR"), fornecedor},
                                     {QStringLiteral("REFERENCIA"), texto.trimmed()}}))
            return p;
    if (auto p = ProdutoPelaReferencia(texto)) return p;
    bool numero = false;
    const int codigo = texto.trimmed().toInt(&numero);
    return numero ? LerProdutoCodigo(ConexaoSessao(), EmpresaSessao(), codigo) : std::nullopt;
}

QString ChaveProdutoItem(const TRegistroProduto& produto) {
    // A product without a reference is keyed by its code, so code 57 gives "57".
    return produto.Referencia.isEmpty() ? QString::number(produto.Codigo) : produto.Referencia;
}

bool MesmaUnidade(const QString& unidade, const QString& doProduto) {
    const QString a = unidade.trimmed();
    // A blank unit never matches, not even a blank product unit. Otherwise case and outer blanks
    // are ignored, so "un " matches "UN".
    return !a.isEmpty() && a.compare(doProduto.trimmed(), Qt::CaseInsensitive) == 0;
}

QString CampoProduto(const QString& referencia, const QString& campo) {
    int codigo = CodigoProdutoReferencia(referencia);
    const QString valor = ColunaProduto(QStringLiteral("REFERENCIA=:REFERENCIA"),
                                        QStringLiteral("REFERENCIA"), referencia, campo);
    // An empty value, whether the reference is unknown or the column is blank, falls back to
    // reading by code.
    if (!valor.isEmpty()) return valor;
    // When no product was resolved, a numeric text is taken as the code and anything else leaves
    // 0.
    if (codigo == 0) {
        bool ok = false;
        codigo = referencia.trimmed().toInt(&ok);
        if (!ok) codigo = 0;
    }
    return ColunaProduto(QStringLiteral("CODIGO=:NUMCODIGO"), QStringLiteral("NUMCODIGO"), codigo, campo);
}

QString CNPJFornecedorProduto(int produto) {
    const auto p = LerProdutoCodigo(ConexaoSessao(), EmpresaSessao(), produto);
    // Without the product, party code 0 is looked up. When no supplier row comes back, the result
    // is empty text. Otherwise the document is returned stripped of punctuation.
    const auto fornecedor = LerCliente(ConexaoSessao(), p ? p->Fornecedor : 0);
    return fornecedor ? Validador::DocumentoLimpo(fornecedor->CPF_CNPJ) : QString();
}

void GravarFotoProduto(int produto, const QString& caminho) {
    // The delete and the insert share one transaction, committed only after both run, so the
    // product is left with the single new photo row.
    Transaction t(ConexaoSessao());
    ConexaoSessao().ExecSQL(QStringLiteral("DELETE FROM CAD_PRODUTOS_FOTOS WHERE CODIGO=:IDPRODUTO"),
                            {{QStringLiteral("IDPRODUTO"), produto}});
    ConexaoSessao().ExecSQL(
        QStringLiteral("INSERT INTO CAD_PRODUTOS_FOTOS (CODIGO, FOTO_PATH) VALUES (:CODIGO, :FOTO_PATH)"),
        {{QStringLiteral("CODIGO"), produto}, {QStringLiteral("FOTO_PATH"), caminho}});
    t.Commit();
}

int CFOPProduto(int produto, bool dentroEstado) {
    const auto p = LerProdutoCodigo(ConexaoSessao(), EmpresaSessao(), produto);
    // A missing product gives 0, and a product CFOP below 1 is treated the same: both fall back to
    // the parameters' sale CFOP for inside or outside the state.
    const int cfop = !p ? 0 : dentroEstado ? p->CFOPDentroEstado : p->CFOPForaEstado;
    return cfop >= 1 ? cfop : CFOPVendaParametros(dentroEstado);
}

bool ContarPrecoReferencia(int tabela, const QString& referencia) {
    // A row whose price is zero still counts as present.
    return PrecoDaTabela(tabela, referencia).has_value();
}

Currency PrecoTabelaReferencia(int tabela, const QString& referencia) {
    // A missing row reads as a zero price.
    return PrecoDaTabela(tabela, referencia).value_or(Currency());
}
