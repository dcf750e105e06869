/*
 * Holds the product register's rules that run outside its form: price arithmetic, the check on the
 * fiscal benefit code, queries on references, groups, prices and photos over GConexao, and the
 * stock change log. The price helpers are plain functions of TPrecos and touch no database. Each
 * write opens a Transaction and commits only after its statement has run, so an exception thrown
 * by the statement never reaches Commit.
 */
#include "CadastroProduto.h"

#include "app/Global.h"
#include "app/Usuario.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Formatos.h"
#include "platform/core/Funcoes.h"
#include "platform/core/Rotinas.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace CadastroProduto {

TPrecos CalcularPrecoVenda(TPrecos p) {
    const Currency zero;
    // The cost is mended first, so the price checks below compare against a cost that is not
    // negative.
    if (p.Custo < zero) p.Custo = zero;
    if (p.Venda < zero) p.Venda = p.Custo;
    // A price below the cost is raised to it: cost 50, margin 0 and price 40 gives price 50.
    if (p.Venda < p.Custo) p.Venda = p.Custo;
    // A negative margin is used as positive, so -20 becomes 20.
    if (p.Margem < zero) p.Margem = zero - p.Margem;
    const Currency margem = ValorPercentual(p.Custo, p.Margem);
    // A positive margin always recomputes the price as cost plus ValorPercentual(cost, margin),
    // replacing the typed price. With a zero margin, a price that is already set stays as it is.
    if (p.Venda == zero || p.Margem > zero) p.Venda = p.Custo + margem;
    return p;
}

TPrecos AjustarAntesDeGravar(TPrecos p) {
    const Currency zero;
    // A cost of zero or less with a price of 30 gives a cost of 30. The price is rounded with
    // RoundABNT afterwards, so the cost keeps the unrounded value.
    if (p.Custo <= zero && p.Venda > zero) p.Custo = p.Venda;
    p.Venda = RoundABNT(p.Venda, 2);
    return p;
}

QString CodigoBeneficioFiscal(const QString& digitado) {
    const QString codigo = digitado.trimmed();
    // The layout's characters: from "!" to "ÿ", no blank.
    const bool caracteres = std::all_of(codigo.cbegin(), codigo.cend(),
                                        [](QChar c) { return c.unicode() >= 0x21 && c.unicode() <= 0xFF; });
    // "PR800001" has eight characters and is accepted. "PR 80001" is refused because a blank
    // (0x20) is below 0x21, and a nine-character code is refused by its length. An empty code
    // means none and passes.
    if (codigo.isEmpty() || codigo == QLatin1String("SEM CBENEF") ||
        ((codigo.size() == 8 || codigo.size() == 10) && caracteres))
        return codigo;
    throw EVeloraErro(
        QStringLiteral(
            "O código de benefício fiscal \"%1\" não é aceito na NF-e: ele tem 8 ou 10 letras, "
            "números ou sinais, sem espaços (como PR800001), ou é SEM CBENEF. Informe o código que a "
            "tabela de benefícios fiscais do estado dá ao produto, ou deixe o campo vazio.")
            .arg(codigo));
}

// The reference is compared exactly as given, with no trimming or change of case, unlike
// ReferenciaLivre. The row with codigoEditado is excluded from the count.
int ContarReferencia(int empresa, const QString& referencia, int codigoEditado) {
    return GConexao
        ->QueryValue(
            QStringLiteral("SELECT COUNT(REFERENCIA)  REGISTROS  FROM CAD_PRODUTOS\r\nWHERE\r\n"
                           "EMPRESA=:EMPRESA\r\nAND\r\nREFERENCIA=:REFERENCIA\r\nAND\r\nCODIGO<>:CODIGO"),
            {{QStringLiteral("EMPRESA"), empresa},
             {QStringLiteral("REFERENCIA"), referencia},
             {QStringLiteral("CODIGO"), codigoEditado}})
        .toInt();
}

QString ProdutoDoGrupo(const QString& coluna, int grupo) {
    // The column comes from this fixed pair only.
    const QString campo =
        coluna == QLatin1String("SUBGRUPO") ? QStringLiteral("SUBGRUPO") : QStringLiteral("GRUPO");
    // Groups are shared by every company: a product of another company holds the group as well.
    return GConexao
        ->QueryValue(QStringLiteral(
                         "SELECT FIRST 1 TRIM(COALESCE(REFERENCIA, CAST(CODIGO AS VARCHAR(20)))) || ' - ' || "
                         "TRIM(COALESCE(DESCRICAO, '')) FROM CAD_PRODUTOS WHERE ") +
                         campo + QStringLiteral("=:GRUPO ORDER BY IIF(EMPRESA=:EMPRESA, 0, 1), CODIGO"),
                     {{QStringLiteral("GRUPO"), grupo}, {QStringLiteral("EMPRESA"), EmpresaSessao()}})
        .toString();
}

void ConferirExclusaoGrupo(const QString& coluna, int grupo) {
    const QString produto = ProdutoDoGrupo(coluna, grupo);
    // No product uses the group, so deletion may go on. Otherwise the message names the product
    // that ProdutoDoGrupo found.
    if (produto.isEmpty()) return;
    throw EVeloraErro(
        QStringLiteral("Este %1 não pode ser excluído: é usado pelo produto %2.")
            .arg(coluna == QLatin1String("SUBGRUPO") ? QStringLiteral("subgrupo") : QStringLiteral("grupo"),
                 produto));
}

QString ReferenciaLivre(int empresa, const QString& desejada, int codigo) {
    // CAD_PRODUTOS.REFERENCIA's length.
    constexpr int kTamanho = 60;
    // The wanted reference is trimmed and cut to the column's 60 characters before it is checked.
    const QString base = desejada.trimmed().left(kTamanho);
    const ResultSet r = GConexao->Query(
        QStringLiteral("SELECT UPPER(TRIM(REFERENCIA)) FROM CAD_PRODUTOS WHERE EMPRESA=:EMPRESA AND "
                       "CODIGO<>:CODIGO AND UPPER(TRIM(REFERENCIA)) STARTING WITH CAST(:INICIO AS "
                       "VARCHAR(60))"),
        {{QStringLiteral("EMPRESA"), empresa},
         {QStringLiteral("CODIGO"), codigo},
         // Every candidate begins so: no suffix is longer than a hyphen and ten digits.
         {QStringLiteral("INICIO"), base.left(kTamanho - 11).toUpper()}});
    QSet<QString> ocupadas;
    for (const auto& l : r.Linhas)
        ocupadas.insert(l[0].toString());
    // Both sides are compared in upper case, matching the query's UPPER(TRIM()).
    if (!ocupadas.contains(base.toUpper())) return base;
    // If "ABC" and "ABC-2" are taken, the result is "ABC-3". With a full 60-character base, "-2"
    // replaces its last two characters. The loop ends because ocupadas is finite.
    for (int n = 2;; ++n) {
        const QString sufixo = QStringLiteral("-%1").arg(n);
        const QString candidata = base.left(kTamanho - int(sufixo.size())) + sufixo;
        if (!ocupadas.contains(candidata.toUpper())) return candidata;
    }
}

void ReferenciaPeloCodigo(int empresa, int codigo) {
    Transaction t(*GConexao);
    // Only a row still without a reference (NULL or empty) is updated, so a reference stored in
    // the meantime is kept.
    GConexao->ExecSQL(
        QStringLiteral("UPDATE CAD_PRODUTOS SET \r\nREFERENCIA = :REFERENCIA\r\nWHERE\r\nEMPRESA=:EMPRESA\r\n"
                       "AND CODIGO=:IDCODIGO\r\nAND COALESCE(REFERENCIA,'') = '' "),
        {{QStringLiteral("EMPRESA"), empresa},
         {QStringLiteral("IDCODIGO"), codigo},
         {QStringLiteral("REFERENCIA"), ReferenciaLivre(empresa, QString::number(codigo), codigo)}});
    t.Commit();
}

std::optional<TPrecoEstoque> PesquisarPreco(const QString& codigo) {
    // The first row returned is used when several products have the reference.
    const ResultSet r = GConexao->Query(
        QStringLiteral("SELECT REFERENCIA, DESCRICAO, PRC_VENDA, ESTOQUESALDO FROM CAD_PRODUTOS\r\nWHERE\r\n"
                       "REFERENCIA=:REFERENCIA"),
        {{QStringLiteral("REFERENCIA"), RemoverEspacos(codigo).toUpper()}});
    if (r.Linhas.empty()) return std::nullopt;
    const auto& l = r.Linhas.front();
    return TPrecoEstoque{l[0].toString(), l[1].toString(), l[2].value<Currency>(), l[3].value<Currency>()};
}

void LimparFoto(int codigo, const QString& referencia) {
    Transaction t(*GConexao);
    // UPDATE OR INSERT matches on CODIGO. An existing photo row gets a NULL FOTO_PATH and the
    // given reference; when there is no row, one is inserted.
    GConexao->ExecSQL(
        QStringLiteral("UPDATE OR INSERT INTO CAD_PRODUTOS_FOTOS (CODIGO, REFERENCIA, FOTO_PATH) "
                       "VALUES (:CODIGO, :REFERENCIA, :FOTO_PATH) MATCHING (CODIGO)"),
        {{QStringLiteral("CODIGO"), codigo},
         {QStringLiteral("REFERENCIA"), referencia},
         {QStringLiteral("FOTO_PATH"), QVariant()}});
    t.Commit();
}

// Gives empty text when the product has no photo row or its path is NULL.
QString CaminhoFoto(int codigo) {
    return GConexao
        ->QueryValue(QStringLiteral("SELECT FOTO_PATH FROM CAD_PRODUTOS_FOTOS WHERE CODIGO=:CODIGO"),
                     {{QStringLiteral("CODIGO"), codigo}})
        .toString();
}

void RegistrarAjusteEstoque(const QString& referencia, Currency anterior, Currency novo) {
    // Date and time come from one reading, so the two columns of the log row agree.
    const QDateTime agora = QDateTime::currentDateTime();
    Transaction t(*GConexao);
    GConexao->ExecSQL(
        QStringLiteral("insert into USUARIOLOG  ( ID, DATA, HORAS, MODULO, FORMULARIO, ACAO )  "
                       "values (:ID, :DATA, :HORAS, :MODULO, :FORMULARIO, :ACAO )"),
        {{QStringLiteral("ID"), GUsuario ? GUsuario->ID : 0},
         {QStringLiteral("DATA"), agora.date()},
         {QStringLiteral("HORAS"), agora.time()},
         {QStringLiteral("MODULO"), QStringLiteral("CONTROLE DE ESTOQUE")},
         {QStringLiteral("FORMULARIO"), QStringLiteral("FrmProdutosQuantidade (Atualizar estoque)")},
         {QStringLiteral("ACAO"),
          QStringLiteral("ESTOQUE DO PRODUTO %1 ALTERADO DE %2 PARA %3")
              .arg(referencia.toUpper(), Formatos::Decimais(anterior, 4), Formatos::Decimais(novo, 4))}});
    t.Commit();
}

} // namespace CadastroProduto
