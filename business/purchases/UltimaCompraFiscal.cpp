#include "UltimaCompraFiscal.h"

#include "app/Global.h"
#include "business/Rotinas.h"
#include "business/masterdata/RegistroProduto.h"
#include "platform/db/Dataset.h"

std::unique_ptr<TCompraItemFiscal> UltimaCompraFiscalProduto(const QString& produto) {
    if (produto.trimmed().isEmpty()) return nullptr;
    bool numero = false;
    const int codigo = produto.trimmed().toInt(&numero);
    const auto registro = LerProdutoCodigo(ConexaoSessao(), EmpresaSessao(), numero ? codigo : 0);
    if (!registro || registro->CodigoFabricante.isEmpty()) return nullptr;
    // Purchase lines carry no company of their own: their purchase does. A line names its product by code;
    // one an earlier release wrote, with none, is the product's when its text is the manufacturer code. The
    // latest entry date wins, and of that day the line written last.
    auto query = AbrirQuery(
        QStringLiteral(
            "SELECT FIRST 1 I.* FROM COMPRAS_ITENS I JOIN COMPRAS C ON C.CODIGO = I.CODIGO "
            "WHERE C.EMPRESA=:EMPRESA AND (I.IDPRODUTO=:IDPRODUTO OR COALESCE(I.IDPRODUTO, 0)=0 AND "
            "I.PRODUTO=:SPRODUTO) AND I.DATAENTRADA IS NOT NULL ORDER BY I.DATAENTRADA DESC, I.ID DESC"),
        {{QStringLiteral("EMPRESA"), EmpresaSessao()},
         {QStringLiteral("IDPRODUTO"), registro->Codigo},
         {QStringLiteral("SPRODUTO"), registro->CodigoFabricante}});
    if (query->IsEmpty()) return nullptr;
    auto item = std::make_unique<TCompraItemFiscal>();
    const auto campo = [&](const char* nome) -> Field& {
        return query->FieldByName(QString::fromLatin1(nome));
    };
    item->ID = campo("CODIGO").AsInteger();
    item->CodFabricante = campo("PRODUTO").AsString();
    item->Descricao = campo("DESCRICAO").AsString();
    item->QTDE = campo("QUANTIDADE").AsCurrency();
    item->PICMS = campo("ICMS").AsCurrency();
    item->PICMSST = campo("PICMSST").AsCurrency();
    item->PST = campo("PST").AsCurrency();
    item->PREDBCEfet = campo("PREDBCEFET").AsCurrency();
    item->PICMSEfet = campo("PICMSEFET").AsCurrency();
    item->PREDBCST = campo("PREDBCST").AsCurrency();
    if (item->QTDE.IsZero()) return item;
    const auto porUnidade = [&](const char* nome) { return campo(nome).AsCurrency() / item->QTDE; };
    item->VICMS = porUnidade("ICMS_VALOR");
    item->VBCST = porUnidade("VBCST");
    item->VICMSST = porUnidade("VICMSST");
    item->VBCSTRet = porUnidade("VBCSTRET");
    item->VICMSSTRet = porUnidade("VICMSSTRET");
    item->VICMSSubstituto = porUnidade("VICMSSUBSTITUTO");
    item->VBCEfet = porUnidade("VBCEFET");
    item->VICMSEfet = porUnidade("VICMSEFET");
    return item;
}
