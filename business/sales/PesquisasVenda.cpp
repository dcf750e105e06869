/*
 * Builds the search dialogs used by the sales screens and turns a pick into a product or a field
 * value. Pesquisa sets up a hidden TIDBEditDialog on the global connection, with search and count
 * queries that share one source and condition, and binds the session's company to :EMPRESA before
 * each run. Produto, Documentos (reached also through VendaExpressa and NotaFiscal) and Pedido add
 * their columns. EscolherProduto writes a picked product into a line edit and remembers it on the
 * widget, and ProdutoEscolhido reads that pick back only while the text is unchanged.
 */
#include "PesquisasVenda.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"

#include <QLineEdit>

namespace {

// Each caller's condition ends in "AND ", because %WHERE% is appended right after it, followed by
// the order clause. For example, VIEW_PEDIDOSVENDAS with "EMPRESA=:EMPRESA AND " gives "SELECT *
// FROM VIEW_PEDIDOSVENDAS WHERE EMPRESA=:EMPRESA AND %WHERE% ORDER BY DATA DESC".
TIDBEditDialog* Pesquisa(QWidget* dono, const QString& titulo, const QString& origem, const QString& condicao,
                         const QString& ordem = {}) {
    auto* p = new TIDBEditDialog(dono);
    p->setVisible(false);
    p->SetConnection(GConexao);
    p->ConnectionDialog = GConexao;
    p->DialogCaption = titulo;
    p->SearchQuery = QStringLiteral("SELECT * FROM ") + origem + QStringLiteral(" WHERE ") + condicao +
                     QStringLiteral("%WHERE%") + ordem;
    // The count query shares the condition but gets no order clause.
    p->CountQuery = QStringLiteral("SELECT COUNT(*) FROM ") + origem + QStringLiteral(" WHERE ") + condicao +
                    QStringLiteral("%WHERE%");
    p->MaxCriteria = 3;
    // The company is read each time a query runs, not when the dialog is built, so the value bound
    // is the session's company at that moment.
    const auto empresa = [](TIDBEditDialog& e, const QString&) {
        const int codigo = EmpresaSessao();
        e.SearchQueryDataset().ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(codigo);
        e.CountQueryDataset().ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(codigo);
    };
    p->OnBeforeExecuteSearchQuery = empresa;
    p->OnBeforeExecuteCountQuery = empresa;
    return p;
}

} // namespace

namespace PesquisasVenda {

TIDBEditDialog* Produto(QWidget* dono) {
    auto* p = Pesquisa(dono, QStringLiteral("Procurar Produto"), QStringLiteral("VIEW_REFERENCIAS"),
                       QStringLiteral("EMPRESA=:EMPRESA AND "));
    auto& f = p->SearchDialogFieldList;
    // The four text columns are searched with scContains, and the two prices are shown through
    // their masks, cost with four decimals.
    f.Add(QStringLiteral("REFERENCIA"), QStringLiteral("REFERENCIA"), QStringLiteral("REFERÊNCIA:"), 15, {},
          0, FieldType::String, true, scContains);
    f.Add(QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO:"), 40, {}, 0,
          FieldType::String, true, scContains);
    f.Add(QStringLiteral("GRUPO_NOME"), QStringLiteral("GRUPO_NOME"), QStringLiteral("GRUPO:"), 20, {}, 0,
          FieldType::String, true, scContains);
    f.Add(QStringLiteral("SUBGRUPO_NOME"), QStringLiteral("SUBGRUPO_NOME"), QStringLiteral("SUBGRUPO:"), 20,
          {}, 0, FieldType::String, true, scContains);
    f.Add(QStringLiteral("PRC_CUSTO"), QStringLiteral("PRC_CUSTO"), QStringLiteral("PREÇO CUSTO:"), 12,
          QStringLiteral("###,##0.0000"), 0, FieldType::Currency);
    f.Add(QStringLiteral("VALOR_VENDA"), QStringLiteral("VALOR_VENDA"), QStringLiteral("PREÇO VENDA:"), 12,
          QStringLiteral("###,##0.00"), 0, FieldType::Currency, false);
    return p;
}

TIDBEditDialog* VendaExpressa(QWidget* dono) {
    // The type is spliced into the SQL with its own quotes; there is no ORDER BY, so rows come in
    // whatever order the view returns.
    return Documentos(dono, QStringLiteral("Procurar Venda"), QStringLiteral("'VENDAEXPRESSA'"), {});
}

TIDBEditDialog* NotaFiscal(QWidget* dono) {
    // Newest issue date first, then the highest note number within a date.
    return Documentos(dono, QStringLiteral("Procurar NF-e"), QStringLiteral("'NFE'"),
                      QStringLiteral(" ORDER BY EMISSAO DESC, NOTAFISCAL DESC"));
}

// tipo is placed into the condition exactly as written, so it must carry its own quotes, as both
// callers' arguments do.
TIDBEditDialog* Documentos(QWidget* dono, const QString& titulo, const QString& tipo, const QString& ordem) {
    auto* p =
        Pesquisa(dono, titulo, QStringLiteral("VIEW_NOTAFISCAL"),
                 QStringLiteral("TIPONF=") + tipo + QStringLiteral(" AND EMPRESA=:EMPRESA AND "), ordem);
    auto& f = p->SearchDialogFieldList;
    f.Add(QStringLiteral("PEDIDO"), QStringLiteral("PEDIDO"), QStringLiteral("PEDIDO:"), 10, {}, 0,
          FieldType::Integer);
    f.Add(QStringLiteral("NOTAFISCAL"), QStringLiteral("NOTAFISCAL"), QStringLiteral("NOTA FISCAL:"), 10, {},
          0, FieldType::Integer);
    f.Add(QStringLiteral("CFOP"), QStringLiteral("CFOP"), QStringLiteral("CFOP:"), 6, {}, 0,
          FieldType::Integer);
    f.Add(QStringLiteral("IMPRESSO"), QStringLiteral("IMPRESSO"), QStringLiteral("IMPRESSO:"), 5, {}, 0,
          FieldType::String);
    f.Add(QStringLiteral("OPERACAO"), QStringLiteral("OPERACAO"), QStringLiteral("OPERAÇÃO:"), 5, {}, 0,
          FieldType::String);
    f.Add(QStringLiteral("CLIENTE_NOME"), QStringLiteral("CLIENTE_NOME"), QStringLiteral("CLIENTE:"), 40, {},
          0, FieldType::String, true, scBeginsWith);
    f.Add(QStringLiteral("EMISSAO"), QStringLiteral("EMISSAO"), QStringLiteral("EMISSÃO:"), 10, {}, 0,
          FieldType::Date, false);
    f.Add(QStringLiteral("NF_QTDE_PRODUTOS"), QStringLiteral("NF_QTDE_PRODUTOS"),
          QStringLiteral("QTDE PRODUTOS:"), 10, QStringLiteral("###,##0"), 0, FieldType::Currency, false);
    f.Add(QStringLiteral("NF_VALOR_PRODUTOS"), QStringLiteral("NF_VALOR_PRODUTOS"),
          QStringLiteral("VALOR PRODUTOS:"), 15, Formatos::MascaraDinheiro(), 0, FieldType::Currency, false);
    f.Add(QStringLiteral("NF_VALOR_TOTAL"), QStringLiteral("NF_VALOR_TOTAL"), QStringLiteral("VALOR NF:"), 15,
          Formatos::MascaraDinheiro(), 0, FieldType::Currency, false);
    return p;
}

TIDBEditDialog* Pedido(QWidget* dono) {
    // Newest order dates first.
    auto* p = Pesquisa(dono, QStringLiteral("Procurar Pedido"), QStringLiteral("VIEW_PEDIDOSVENDAS"),
                       QStringLiteral("EMPRESA=:EMPRESA AND "), QStringLiteral(" ORDER BY DATA DESC"));
    auto& f = p->SearchDialogFieldList;
    f.Add(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), QStringLiteral("PEDIDO:"), 10, {}, 0,
          FieldType::Integer);
    f.Add(QStringLiteral("DATA"), QStringLiteral("DATA"), QStringLiteral("DATA:"), 10, {}, 0,
          FieldType::Date);
    f.Add(QStringLiteral("DATA_ENTREGA"), QStringLiteral("DATA_ENTREGA"), QStringLiteral("DATA ENTREGA:"), 10,
          {}, 0, FieldType::Date);
    f.Add(QStringLiteral("CLIENTE_NOME"), QStringLiteral("CLIENTE_NOME"), QStringLiteral("CLIENTE:"), 40, {},
          0, FieldType::String, true, scContains);
    f.Add(QStringLiteral("VENDEDOR_NOME"), QStringLiteral("VENDEDOR_NOME"), QStringLiteral("VENDEDOR:"), 40,
          {}, 0, FieldType::String, true, scContains);
    f.Add(QStringLiteral("QTDE_TOTAL"), QStringLiteral("QTDE_TOTAL"), QStringLiteral("QTDE TOTAL:"), 10,
          QStringLiteral("###,##0"), 0, FieldType::Currency, false);
    f.Add(QStringLiteral("VLR_TOTAL"), QStringLiteral("VLR_TOTAL"), QStringLiteral("VALOR TOTAL:"), 15,
          Formatos::MascaraDinheiro(), 0, FieldType::Currency, false);
    f.Add(QStringLiteral("APROVADO"), QStringLiteral("APROVADO"), QStringLiteral("APROVADO:"), 5, {}, 0,
          FieldType::String, false);
    // STATUS is the flag that Faturado reads as invoiced, which is why it is captioned FATURADO.
    f.Add(QStringLiteral("STATUS"), QStringLiteral("STATUS"), QStringLiteral("FATURADO:"), 5, {}, 0,
          FieldType::String, false);
    f.Add(QStringLiteral("PRODUZINDO"), QStringLiteral("PRODUZINDO"), QStringLiteral("PRODUZINDO:"), 5, {}, 0,
          FieldType::String, false);
    return p;
}

// A cancelled dialog gives an empty string, so a caller cannot tell a cancel from an empty field.
QString Escolher(TIDBEditDialog* pesquisa, const QString& campo) {
    if (!pesquisa->Execute()) return {};
    return pesquisa->ResultFieldAsString(campo);
}

// The pick rides on the field itself: each of the item screens has one entry field for it.
constexpr const char* kProdutoEscolhido = "produtoEscolhido";
constexpr const char* kTextoEscolhido = "textoProdutoEscolhido";

// The pick is looked up again by its CODIGO through LerProdutoCodigo for the session's company, so
// the product returned is read from the product lookup rather than from the dialog's columns.
std::optional<TRegistroProduto> PesquisarProduto(TIDBEditDialog* pesquisa) {
    if (!pesquisa->Execute()) return std::nullopt;
    return LerProdutoCodigo(ConexaoSessao(), EmpresaSessao(),
                            int(pesquisa->ResultFieldAsInteger(QStringLiteral("CODIGO"))));
}

// The text is set first, and then the code and the text as the field now holds it are stored, so
// the remembered text matches exactly what the field shows.
bool EscolherProduto(TIDBEditDialog* pesquisa, QLineEdit* campo) {
    const auto produto = PesquisarProduto(pesquisa);
    if (!produto) return false;
    campo->setText(ChaveProdutoItem(*produto));
    campo->setProperty(kProdutoEscolhido, produto->Codigo);
    campo->setProperty(kTextoEscolhido, campo->text());
    return true;
}

// Returns 0 once the text differs from the pick. For example, after picking product 57 shown as
// "ABC", typing "ABCD" gives 0. With no pick, the remembered text is empty and the stored code
// reads as 0, so the result is 0 either way.
int ProdutoEscolhido(const QLineEdit* campo) {
    return campo->text() == campo->property(kTextoEscolhido).toString()
               ? campo->property(kProdutoEscolhido).toInt()
               : 0;
}

} // namespace PesquisasVenda
