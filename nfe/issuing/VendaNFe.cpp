#include "VendaNFe.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Rotinas.h"
#include "app/Sistema.h"
#include "business/masterdata/ConsultasFiscais.h"
#include "business/masterdata/RegistroCliente.h"
#include "business/masterdata/RegistroProduto.h"
#include "business/purchases/UltimaCompraFiscal.h"
#include "business/sales/FaturasVenda.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/db/Dataset.h"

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

TParteNFe LerParte(int codigo) {
    TParteNFe p;
    if (codigo <= 0) return p;
    p.Existe = !CampoCliente(codigo, Q("CODIGO")).isEmpty();
    const auto campo = [codigo](const char* nome) { return CampoCliente(codigo, Q(nome)); };
    p.Classificacao = campo("CLASSIFICACAO");
    p.ContribuinteICMS = campo("CONTRIBUINTEICMS");
    p.RG_IE = campo("RG_IE");
    p.CPF_CNPJ = campo("CPF_CNPJ");
    p.Nome = campo("NOME");
    p.DDD_Fone = campo("DDD_FONE");
    p.Fone = campo("FONE");
    p.CEP = campo("CEP");
    p.Endereco = campo("ENDERECO");
    p.Numero = campo("NUMERO");
    p.Complemento = campo("COMPLEMENTO");
    p.Bairro = campo("BAIRRO");
    p.IDCidade = campo("IDCIDADE");
    p.NomeCidade = campo("NOMECIDADE");
    p.UF = campo("UF");
    return p;
}

TProdutoNFe LerProduto(const QString& idProduto) {
    TProdutoNFe p;
    const auto campo = [&idProduto](const char* nome) { return CampoProduto(idProduto, Q(nome)); };
    p.IDCSTOrigem = campo("IDCSTORIGEM");
    p.IDCSTICMS = campo("IDCSTICMS");
    p.IDCSOSNICMS = campo("IDCSOSNICMS");
    p.IndEscala = campo("INDESCALA");
    p.CodigoBarra = campo("CODIGO_BARRA");
    p.UltimaCompra = UltimaCompraFiscalProduto(idProduto);
    return p;
}

} // namespace

TVendaNFe CarregarVendaNFe(int venda) {
    const int empresa = GSistema->Empresa();
    auto q = AbrirQuery(Q("SELECT * FROM VENDAS WHERE EMPRESA=:EMPRESA AND CODIGO=:CODIGO"),
                        {{Q("EMPRESA"), empresa}, {Q("CODIGO"), venda}});
    if (q->IsEmpty()) throw EVeloraErro(QStringLiteral("Venda %1 não encontrada.").arg(venda));

    TVendaNFe v;
    const auto campo = [&q](const char* nome) -> const Field& { return q->FieldByName(Q(nome)); };
    v.Codigo = venda;
    v.NotaFiscal = campo("NOTAFISCAL").AsInteger();
    v.Cliente = campo("CLIENTE").AsInteger();
    v.Transportadora = campo("TRANSPORTADORA").AsInteger();
    v.CFOP = campo("CFOP").AsInteger();
    v.Emissao = campo("EMISSAO").AsDate();
    v.DataEntradaSaida = campo("DATA_ENTRADASAIDA").AsDate();
    v.Operacao = campo("OPERACAO").AsString();
    v.ICMSBaseCalculo = campo("ICMS_BASECALCULO").AsCurrency();
    v.ICMSValor = campo("ICMS_VALOR").AsCurrency();
    v.TotalNF = campo("TOTAL_NF").AsCurrency();
    v.FormaPagto = campo("FORMAPAGTO").AsInteger();
    v.Frete = campo("FRETE").AsString();
    v.FreteQuantidade = campo("FRETE_QUANTIDADE").AsInteger();
    v.FreteEspecie = campo("FRETE_ESPECIE").AsString();
    v.FreteMarca = campo("FRETE_MARCA").AsString();
    v.FreteNumero = campo("FRETE_NUMERO").AsString();
    v.FretePesoBruto = campo("FRETE_PBRUTO").AsCurrency();
    v.FretePesoLiquido = campo("FRETE_PLIQUIDO").AsCurrency();
    v.Obs1 = campo("OBS1").AsString();
    v.Obs2 = campo("OBS2").AsString();
    v.NaturezaOperacao = DescricaoCFOP(v.CFOP);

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
        i.ValorICMS = c("VLR_ICMS").AsCurrency();
        i.CFOP = c("CFOP").AsInteger();
        i.Und = c("UND").AsString();
        i.NCM = c("NCM").AsString();
        i.CEST = c("CEST").AsString();
        i.Produto = LerProduto(i.IDProduto);
        if (i.Produto.IndEscala.trimmed().toUpper() == Q("N"))
            i.Produto.CNPJFabricante = CNPJFornecedorProduto(i.IDProduto.toInt());
        v.Itens.append(i);
    }

    auto faturas = CriarQuery();
    AbrirFaturasVenda(*faturas, empresa, venda);
    for (faturas->First(); !faturas->Eof(); faturas->Next())
        v.Parcelas.append({faturas->FieldByName(Q("PARCELA")).AsString(),
                           faturas->FieldByName(Q("VENCIMENTO")).AsDate(),
                           faturas->FieldByName(Q("VALOR")).AsCurrency()});
    LiberarQuery(faturas);

    v.Emitente = LerEmitente(empresa);
    v.Destinatario = LerParte(v.Cliente);
    v.Transportador = LerParte(v.Transportadora);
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
