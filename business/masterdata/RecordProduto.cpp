/*
 * Fills a TProduto from one CAD_PRODUTOS row, found by the supplier's own code or by the product
 * code, then looks up its IBPT rates. Both lookups build a query and hand it to Carregar. Carregar
 * opens the query, copies the first row, releases the query and reports whether a row came.
 */
#include "RecordProduto.h"

#include "business/Rotinas.h"
#include "platform/db/Dataset.h"

bool TProduto::GetByCodFornecedor(int aIDFornecedor, const QString& aCodPropFornec) {
    // Supplier 0 returns false without querying.
    if (aIDFornecedor == 0) return false;
    auto q = CriarQuery();
    q->SetSQL(QStringLiteral(
        "SELECT * FROM CAD_PRODUTOS  WHERE  FORNECEDOR=:FORNECEDOR AND CODIGO_FABRICANTE=:CODIGO"));
    q->ParamByName(QStringLiteral("FORNECEDOR")).SetAsInteger(aIDFornecedor);
    q->ParamByName(QStringLiteral("CODIGO")).SetAsString(aCodPropFornec);
    return Carregar(q);
}

void TProduto::GetIDProduto(int aIDProduto) {
    // Code 0 returns at once and leaves the record untouched.
    if (aIDProduto == 0) return;
    auto q = CriarQuery();
    q->SetSQL(QStringLiteral("SELECT * FROM CAD_PRODUTOS  WHERE CODIGO=:CODIGO"));
    q->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(aIDProduto);
    Carregar(q);
}

bool TProduto::Carregar(std::unique_ptr<Dataset>& q) {
    q->Open();
    const bool achou = !q->IsEmpty();
    if (achou) {
        // Cleared only on a hit, so a miss keeps the earlier values. Fields with no column read
        // here, such as CNPJFabForn, cBenef, xPed and the entry CFOPs, stay at their defaults.
        Limpar();
        auto s = [&](const char* c) { return q->FieldByName(QString::fromLatin1(c)).AsString(); };
        auto i = [&](const char* c) { return q->FieldByName(QString::fromLatin1(c)).AsInteger(); };
        auto m = [&](const char* c) { return q->FieldByName(QString::fromLatin1(c)).AsCurrency(); };
        IDProduto = i("CODIGO");
        CodProprio = s("REFERENCIA");
        IDFornec = i("FORNECEDOR");
        CodPropFornec = s("CODIGO_FABRICANTE");
        Descricao = s("DESCRICAO");
        Unidade = s("UNIDADE");
        EXTIPI = s("EXTIPI");
        GTIN = s("CODIGO_BARRA");
        VlrCusto = m("PRC_CUSTO");
        VlrVenda = m("PRC_VENDA");
        NCM = s("IDNCM");
        CEST = s("IDCEST");
        Origem = i("IDCSTORIGEM");
        CST_ICSM = i("IDCSTICMS");
        CSOSN = i("IDCSOSNICMS");
        ANP = s("IDANP");
        IndEscala = s("INDESCALA");
        CST_IPI = i("IDCSTIPI");
        CST_PIS = i("IDCSTPIS");
        CST_COFINS = i("IDCSTCOFINS");
        ALIQ_ICMS = m("ICMS");
        ALIQ_IPI = m("IPI");
        ALIQ_PIS = m("PIS");
        ALIQ_COFINS = m("COFINS");
        CFOPSaiInt = i("CFOPDENTROESTADO");
        CFOPSaiExt = i("CFOPFORAESTADO");
        CFOPSaiExtNaoContr = i("CFOPFORANAOCONT");
        CFOPExterior = i("CFOPEXPORTACAO");
    }
    // The query is released before GetIBPT, which builds its own query. The NCM, EX TIPI and
    // origin it needs have already been copied.
    LiberarQuery(q);
    if (achou) IBPT.GetIBPT(NCM, EXTIPI, Origem);
    return achou;
}
