/*
 * Gathers everything an NF-e for one sale needs into plain TVendaNFe values. These are the header
 * fields, the items with each product's fiscal codes and last purchase, the instalments, the
 * issuer's parameter row, the customer and carrier records and the session's NF-e settings.
 * CarregarVendaNFe by sale code first loads the header through TNotaFiscal and hands it to the
 * header overload, which reads the rest. CopiarCabecalhoVendaNFe can also be called on its own to
 * refresh an already built sale after its header changed. Missing rows give default values instead
 * of errors, except for a sale that cannot be found.
 */
#include "VendaNFe.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "business/Rotinas.h"
#include "business/masterdata/ConsultasFiscais.h"
#include "business/masterdata/RegistroCliente.h"
#include "business/masterdata/RegistroProduto.h"
#include "business/purchases/UltimaCompraFiscal.h"
#include "business/sales/FaturasVenda.h"
#include "nfe/issuing/NotaFiscal.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"

#include <QHash>

namespace {

QString Q(const char* s) {
    return QString::fromUtf8(s);
}

QString Texto(const Dataset& q, const char* campo) {
    return q.FieldByName(Q(campo)).AsString();
}

TEmitenteNFe LerEmitente(int empresa) {
    auto q =
        AbrirQuery(Q("SELECT * FROM CONFIG_PARAMETROS WHERE EMPRESA=:EMPRESA"), {{Q("EMPRESA"), empresa}});
    TEmitenteNFe e;
    // Without a parameter row for the company the issuer comes back default-constructed: empty
    // texts and zero city and country IDs.
    if (q->IsEmpty()) return e;
    e.Modelo = Texto(*q, "NFE_MODELO");
    e.Serie = Texto(*q, "NFE_SERIE");
    e.UF = Texto(*q, "UF");
    e.IDCidade = q->FieldByName(Q("IDCIDADE")).AsInteger();
    e.CNPJ = Texto(*q, "CNPJ");
    e.IE = Texto(*q, "IE");
    e.Nome = Texto(*q, "NOME");
    e.NomeFantasia = Texto(*q, "NOMEFANTASIA");
    e.Fone = Texto(*q, "FONE");
    e.CEP = Texto(*q, "CEP");
    e.Endereco = Texto(*q, "ENDERECO");
    e.Numero = Texto(*q, "NUMERO");
    e.Complemento = Texto(*q, "COMPLEMENTO");
    e.Bairro = Texto(*q, "BAIRRO");
    e.Cidade = Texto(*q, "CIDADE");
    e.IDPais = q->FieldByName(Q("IDPAIS")).AsInteger();
    e.NomePais = Texto(*q, "NOMEPAIS");
    e.CNAE = Texto(*q, "CNAE");
    e.IM = Texto(*q, "IM");
    return e;
}

// Empty without a form, or with one no longer registered.
QString NomeFormaPagto(int forma) {
    // Codes of zero or below mean no form and skip the query; a code with no row gives an empty
    // name, and any name found is trimmed.
    if (forma <= 0) return {};
    return ConexaoSessao()
        .QueryValue(Q("SELECT NOME FROM CAD_FORMAPAGTO WHERE CODIGO=:C"), {{Q("C"), forma}})
        .toString()
        .trimmed();
}

TRegistroCliente LerParteVendaNFe(int codigo) {
    // A code with no customer row, such as 0 for a sale without a carrier, yields a default
    // TRegistroCliente instead of failing.
    return LerCliente(ConexaoSessao(), codigo).value_or(TRegistroCliente());
}

// The item's own product, by the code it keeps.
TProdutoNFe LerProdutoVendaNFe(int empresa, const QString& idProduto) {
    TProdutoNFe p;
    bool numero = false;
    // Only an ID that parses as an integer, surrounding blanks ignored, is looked up in the
    // product register; for "12A" the fiscal codes stay empty.
    const int codigo = idProduto.trimmed().toInt(&numero);
    if (const std::optional<TRegistroProduto> r =
            numero ? LerProdutoCodigo(ConexaoSessao(), empresa, codigo) : std::nullopt) {
        p.IDCSTOrigem = r->IDCSTOrigem;
        p.IDCSTICMS = r->IDCSTICMS;
        p.IDCSOSNICMS = r->IDCSOSNICMS;
        p.IndEscala = r->IndEscala;
        p.CodigoBarra = r->CodigoBarra;
        p.CBenef = r->CBenef;
        // Made by another company: its supplier's CNPJ goes with the line.
        if (p.IndEscala.toUpper() == Q("N"))
            p.CNPJFabricante = Validador::DocumentoLimpo(LerParteVendaNFe(r->Fornecedor).CPF_CNPJ);
    }
    // The last purchase is looked up by the raw ID text even when the register lookup was skipped
    // or found nothing.
    p.UltimaCompra = UltimaCompraFiscalProduto(idProduto);
    return p;
}

} // namespace

TVendaNFe CarregarVendaNFe(int venda) {
    TCabecalhoNotaFiscal cabecalho;
    // Only a header that cannot be loaded makes this throw; everything read after it falls back to
    // defaults.
    if (!TNotaFiscal::Carregar(venda, cabecalho))
        throw EVeloraErro(QStringLiteral("Venda %1 não encontrada.").arg(venda));
    return CarregarVendaNFe(cabecalho);
}

void CopiarCabecalhoVendaNFe(const TCabecalhoNotaFiscal& c, TVendaNFe& v) {
    // The nature's description is read again only for another CFOP.
    if (v.NaturezaOperacao.isNull() || c.CFOP != v.CFOP) v.NaturezaOperacao = DescricaoCFOP(c.CFOP);
    // The payment form's name likewise for another form (a new sale holds none and no name).
    if (c.FormaPagto != v.FormaPagto) v.NomeFormaPagto = NomeFormaPagto(c.FormaPagto);
    // The two comparisons above read the CFOP and form the sale held before, so they must run
    // before these assignments overwrite them; below them they would never see a change.
    v.Codigo = c.Codigo;
    v.NotaFiscal = c.NotaFiscal;
    v.Cliente = c.Cliente;
    v.Transportadora = c.Transportadora;
    v.CFOP = c.CFOP;
    v.Emissao = c.Emissao;
    v.DataEntradaSaida = c.DataEntradaSaida;
    v.Operacao = c.Operacao;
    v.TotalNF = c.TotalNF;
    v.VlrFrete = c.VlrFrete;
    v.VlrSeguro = c.VlrSeguro;
    v.VlrDespesas = c.VlrDespesas;
    v.FormaPagto = c.FormaPagto;
    v.Frete = c.Frete;
    v.FreteQuantidade = c.FreteQuantidade;
    v.FreteEspecie = c.FreteEspecie;
    v.FreteMarca = c.FreteMarca;
    v.FreteNumero = c.FreteNumero;
    v.FretePesoBruto = c.FretePBruto;
    v.FretePesoLiquido = c.FretePLiquido;
    v.Obs1 = c.Obs1;
    v.Obs2 = c.Obs2;
    v.ChaveAcesso = c.ChaveAcesso;
}

TVendaNFe CarregarVendaNFe(const TCabecalhoNotaFiscal& cabecalho) {
    // The company comes from the global session, not from the header, so items, instalments and
    // issuer are read for the company currently open.
    const int empresa = GSistema->Empresa();
    const int venda = cabecalho.Codigo;
    TVendaNFe v;
    CopiarCabecalhoVendaNFe(cabecalho, v);

    // A product on several lines is read once.
    QHash<QString, TProdutoNFe> produtos;
    // Items come back in ID order, which becomes the order of v.Itens.
    auto itens =
        AbrirQuery(Q("SELECT * FROM VENDAS_ITENS WHERE CODIGO=:CODIGO ORDER BY ID"), {{Q("CODIGO"), venda}});
    for (itens->First(); !itens->Eof(); itens->Next()) {
        TItemVendaNFe i;
        const auto c = [&itens](const char* nome) -> const Field& { return itens->FieldByName(Q(nome)); };
        i.IDProduto = c("IDPRODUTO").AsString();
        i.Descricao = c("DESCRICAO").AsString();
        i.Quantidade = c("QUANTIDADE").AsCurrency();
        i.ValorUnitario = c("VLR_UNIT").AsCurrency();
        i.ValorDesconto = c("VLR_DESCONTO").AsCurrency();
        i.ICMS = c("ICMS").AsCurrency();
        i.CFOP = c("CFOP").AsInteger();
        i.Und = c("UND").AsString();
        i.NCM = c("NCM").AsString();
        i.CEST = c("CEST").AsString();
        // The cache is keyed by the ID text as stored, so "12" and " 12" are read separately
        // although both parse to the same code.
        auto produto = produtos.constFind(i.IDProduto);
        if (produto == produtos.cend())
            produto = produtos.insert(i.IDProduto, LerProdutoVendaNFe(empresa, i.IDProduto));
        i.Produto = *produto;
        v.Itens.append(i);
    }

    auto faturas = CriarQuery();
    // AbrirFaturasVenda fills the query created here, and LiberarQuery releases it once its rows
    // are copied.
    AbrirFaturasVenda(*faturas, empresa, venda);
    for (faturas->First(); !faturas->Eof(); faturas->Next())
        v.Parcelas.append({faturas->FieldByName(Q("PARCELA")).AsString(),
                           faturas->FieldByName(Q("VENCIMENTO")).AsDate(),
                           faturas->FieldByName(Q("VALOR")).AsCurrency()});
    LiberarQuery(faturas);

    v.Emitente = LerEmitente(empresa);
    v.Destinatario = LerParteVendaNFe(v.Cliente);
    // The customer as their own carrier is not read twice.
    v.Transportador = v.Transportadora == v.Cliente ? v.Destinatario : LerParteVendaNFe(v.Transportadora);
    // Without session parameters the regime, emission form, environment and technical contact keep
    // their defaults of 0 or empty.
    if (GParametros) {
        v.Emitente.RegimeTributario = GParametros->Empresa.REGIME_TRIB;
        v.FormaEmissao = GParametros->NFE.FormaEmissao;
        v.Ambiente = GParametros->NFE.Ambiente;
        const TParametrosNFE& n = GParametros->NFE;
        v.RespTec = {n.RespTec_IDCSRT,   n.RespTec_CSRT,  n.RespTec_CNPJ,
                     n.RespTec_xContato, n.RespTec_email, n.RespTec_Fone};
    }
    return v;
}
