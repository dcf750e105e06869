#include "GeradorNFeVenda.h"

#include "business/purchases/UltimaCompraFiscal.h"
#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/NFe.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"
#include "platform/ui/Mensagens.h"

#include <algorithm>

namespace {

using Texto::SomenteNumeros;

Currency R(Currency valor, int decimais) {
    return valor.RoundABNT(decimais);
}

int InteiroOuZero(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A postal code must give digits: without them the invoice cannot be built.
int CEPInteiro(const QString& cep, const QString& quem) {
    bool ok = false;
    const int n = SomenteNumeros(cep).toInt(&ok);
    if (!ok) throw EVeloraErro(QStringLiteral("CEP do %1 inválido: \"%2\".").arg(quem, cep));
    return n;
}

// The key an earlier send gave this sale keeps its code while it names the same number: every send of the
// number is then the same invoice to the authority, never a second one with another key.
int CodigoNumerico(const TVendaNFe& v, const TIde& ide) {
    const QString& chave = v.ChaveAcesso;
    if (ValidarChaveAcesso(chave) && ExtrairCNPJChave(chave) == SomenteNumeros(v.Emitente.CNPJ) &&
        ExtrairModeloChave(chave).toInt() == ide.modelo && ExtrairSerieChave(chave) == ide.serie &&
        chave.mid(25, 9).toInt() == ide.nNF)
        return ExtrairCodigoNumericoChave(chave);
    return GerarCodigoNumerico(ide.nNF);
}

void PreencherIdentificacao(const TVendaNFe& v, const TOpcoesNFeVenda& o, TIde& ide) {
    ide.natOp = v.NaturezaOperacao;
    ide.modelo = InteiroOuZero(v.Emitente.Modelo);
    ide.serie = InteiroOuZero(v.Emitente.Serie);
    ide.nNF = o.NumNFe;
    ide.cNF = CodigoNumerico(v, ide);
    ide.dEmi = v.Emissao.startOfDay();
    ide.dSaiEnt = v.DataEntradaSaida.startOfDay();
    ide.hSaiEnt = o.Agora;
    if (v.Operacao == QLatin1String("S"))
        ide.tpNF = tnSaida;
    else if (v.Operacao == QLatin1String("E"))
        ide.tpNF = tnEntrada;
    if (o.Contingencia) {
        ide.tpEmis = teContingencia;
        ide.dhCont = o.Agora;
        ide.xJust = QStringLiteral("Problema tecnico com a internet.");
    } else {
        bool ok = false;
        const TdfTipoEmissao tipo = StrToTipoEmissao(ok, v.FormaEmissao);
        if (ok) ide.tpEmis = tipo;
    }
    ide.tpAmb = v.Ambiente == 1 ? taHomologacao : taProducao;
    ide.verProc = QStringLiteral("Vz");
    ide.cUF = UFToCodigoUF(v.Emitente.UF);
    ide.cMunFG = v.Emitente.IDCidade;
    ide.indPres = pcPresencial;
    ide.finNFe = fnNormal;
}

void PreencherEmitente(const TEmitenteNFe& e, TEmit& emitente) {
    emitente.CNPJCPF = e.CNPJ;
    emitente.IE = e.IE;
    emitente.xNome = e.Nome;
    emitente.xFant = e.NomeFantasia;
    emitente.IEST.clear();
    emitente.CNAE = e.CNAE;
    emitente.IM = e.IM;
    TEndereco& end = emitente.EnderEmit;
    end.fone = e.Fone;
    end.CEP = CEPInteiro(e.CEP, QStringLiteral("emitente"));
    end.xLgr = e.Endereco;
    end.nro = e.Numero;
    end.xCpl = e.Complemento;
    end.xBairro = e.Bairro;
    end.cMun = e.IDCidade;
    end.xMun = e.Cidade;
    end.UF = e.UF;
    end.cPais = e.IDPais;
    end.xPais = e.NomePais;
    bool ok = false;
    const TdfCRT crt = StrToCRT(ok, QString::number(e.RegimeTributario));
    emitente.CRT = crt;
    if (!ok)
        MensagemAtencao(
            QStringLiteral("Código do regime tributário \"%1\" desconhecido.").arg(e.RegimeTributario));
}

void PreencherDestinatario(const TVendaNFe& v, TNFe& nfe) {
    const TRegistroCliente& c = v.Destinatario;
    TDest& dest = nfe.Dest;
    const QString classificacao = c.Classificacao.isEmpty() ? QStringLiteral("J") : c.Classificacao;
    const QString contribuinte = c.ContribuinteICMS.isEmpty() ? QStringLiteral("1") : c.ContribuinteICMS;
    nfe.Ide.indFinal = cfNao;
    nfe.Ide.idDest = doInterna;
    if (v.Emitente.UF.trimmed().toUpper() != c.UF.trimmed().toUpper()) nfe.Ide.idDest = doInterestadual;
    if (classificacao == QLatin1String("F")) {
        dest.IE.clear();
        dest.indIEDest = inNaoContribuinte;
        nfe.Ide.indFinal = cfConsumidorFinal;
    } else if (classificacao == QLatin1String("J")) {
        static const struct {
            const char* codigo;
            TdfindIEDest indicador;
        } contribuintes[] = {{"1", inContribuinte}, {"2", inIsento}, {"9", inNaoContribuinte}};
        for (const auto& k : contribuintes)
            if (contribuinte == QLatin1String(k.codigo)) {
                dest.IE = SomenteNumeros(c.RG_IE.toUpper());
                dest.indIEDest = k.indicador;
            }
    }
    dest.CNPJCPF = SomenteNumeros(c.CPF_CNPJ);
    dest.ISUF.clear();
    dest.xNome = c.Nome.trimmed().left(60);
    TEndereco& end = dest.EnderDest;
    end.fone = SomenteNumeros(c.DDD_Fone + c.Fone);
    end.CEP = CEPInteiro(c.CEP, QStringLiteral("destinatário"));
    end.xLgr = c.Endereco.toUpper();
    end.nro = c.Numero.toUpper();
    end.xCpl = c.Complemento.toUpper();
    end.xBairro = c.Bairro.toUpper();
    end.cMun = InteiroOuZero(c.IDCidade);
    end.xMun = c.NomeCidade.toUpper();
    end.UF = c.UF.toUpper();
    end.cPais = 1058;
    end.xPais = QStringLiteral("BRASIL");
}

// For addressees other than contributors only the CSTs of sales to them pass: taxed in full or reduced,
// exempt, not taxed, and ICMS withheld earlier.
bool CSTParaNaoContribuinte(TdfCSTIcms cst) {
    return cst == cst00 || cst == cst20 || cst == cst40 || cst == cst41 || cst == cst60;
}

struct TSomas {
    Currency Produtos, Descontos, BaseSN, ICMSSN;
};

void PreencherItem(const TVendaNFe& v, const TItemVendaNFe& i, int numero, TNFe& nfe, TSomas& somas) {
    const int regime = v.Emitente.RegimeTributario;
    // The unit price as the sale stores it (four decimals), the gross value rounded once to cents: vProd is
    // qCom x vUnCom, and gross less discount is what the sale and its instalments add up.
    const Currency q = R(i.Quantidade, 4);
    const Currency u = R(i.ValorUnitario, 4);
    const Currency bruto = R(u * q, 2);
    const Currency icmsItem = R(i.ValorICMS, 3);
    const Currency d = q > Currency() ? R(i.ValorDesconto, 2) : Currency();

    TDetCollectionItem& det = nfe.Det.Add();
    TProd& p = det.Prod;
    p.nItem = numero;
    p.cProd = i.IDProduto;
    p.xProd = i.Descricao;
    p.EXTIPI.clear();
    p.CFOP = QString::number(i.CFOP);
    p.uCom = p.uTrib = i.Und;
    p.qCom = p.qTrib = q;
    p.vUnCom = p.vUnTrib = u.ToDouble();
    p.vProd = bruto;
    p.vDesc = d;
    p.IndTot = itSomaTotalNFe;
    p.NCM = i.NCM;
    p.CEST = i.CEST;

    somas.Descontos += d;
    somas.Produtos += p.vProd;

    const TProdutoNFe& prod = i.Produto;
    const int origem = InteiroOuZero(prod.IDCSTOrigem);
    const int idCST = InteiroOuZero(prod.IDCSTICMS);
    const int idCSOSN = InteiroOuZero(prod.IDCSOSNICMS);
    if (regime == 1 && idCSOSN == 900) {
        somas.BaseSN += bruto;
        somas.ICMSSN += icmsItem;
    }

    TICMS& icms = det.Imposto.ICMS;
    bool ok = false;
    const TdfCSTIcms cstProduto =
        StrToCSTICMS(ok, QString::number(idCST).rightJustified(2, QLatin1Char('0')));
    icms.CST = cstVazio;
    if (ok && (nfe.Dest.indIEDest == inContribuinte || CSTParaNaoContribuinte(cstProduto)))
        icms.CST = cstProduto;
    const TdfCSOSNIcms csosn = StrToCSOSNIcms(ok, QString::number(idCSOSN));
    icms.CSOSN = ok ? csosn : csosnVazio;
    const TdfOrigemMercadoria orig = StrToOrigemMercadoria(ok, QString::number(origem % 10));
    icms.orig = ok ? orig : oeNacional;
    icms.modBC = dbiValorOperacao;
    icms.pICMS = R(i.ICMS, 3);
    icms.vICMS = icmsItem;
    icms.vBC = bruto;
    if (regime == 1) {
        icms.vBC = Currency();
        if (icms.CST != cst60) icms.pICMS = icms.vICMS = Currency();
    }
    icms.modBCST = dbisMargemValorAgregado;
    icms.pFCP = Currency();
    // ICMS withheld earlier by substitution: the last purchase's withheld values for this quantity.
    if ((regime == 2 || regime == 3) && (icms.CST == cst60 || icms.CSOSN == csosn500)) {
        icms.pST = icms.pICMS + icms.pFCP;
        if (prod.UltimaCompra) {
            icms.vBCSTRet = prod.UltimaCompra->VBCST * q;
            icms.vICMSSTRet = prod.UltimaCompra->VICMSSTRet * q;
            icms.vICMSSubstituto = prod.UltimaCompra->VICMS * q;
        }
    }

    const TdfIndEscala escala = StrToIndEscala(ok, prod.IndEscala.trimmed());
    p.indEscala = ok ? escala : ieRelevante;
    if (p.indEscala == ieNaoRelevante) p.CNPJFab = prod.CNPJFabricante;

    const bool gtinValido = Validador::GTINValido(prod.CodigoBarra);
    p.cEAN = p.cEANTrib = gtinValido ? prod.CodigoBarra : QStringLiteral("SEM GTIN");
}

// A charge of the whole sale (freight, insurance, other charges) is shared over the items in proportion to
// their value, in cents, the last item taking what the rounding left: the items add up to the total.
void RatearPelosItens(TNFe& nfe, Currency total, Currency TProd::*campo) {
    const int n = nfe.Det.Count();
    if (n == 0 || total.IsZero()) return;
    Currency produtos;
    for (int i = 0; i < n; ++i)
        produtos += nfe.Det[i].Prod.vProd;
    Currency resto = total;
    for (int i = 0; i < n; ++i) {
        TProd& p = nfe.Det[i].Prod;
        Currency parte = resto;
        if (i < n - 1)
            parte = produtos.IsZero() ? Currency() : std::min(R(total * p.vProd / produtos, 2), resto);
        p.*campo = parte;
        resto -= parte;
    }
}

void PreencherTransporte(const TVendaNFe& v, TTransp& transp) {
    static const struct {
        int codigo;
        TdfModalidadeFrete modalidade;
    } modalidades[] = {{0, mfContaEmitente},    {1, mfContaDestinatario},   {2, mfContaTerceiros},
                       {3, mfProprioRemetente}, {4, mfProprioDestinatario}, {9, mfSemFrete}};
    bool ok = false;
    int frete = v.Frete.trimmed().toInt(&ok);
    if (!ok) frete = 9;
    for (const auto& m : modalidades)
        if (m.codigo == frete) transp.modFrete = m.modalidade;

    if (v.Transportadora <= 0) return;
    const TRegistroCliente& t = v.Transportador;
    transp.Transporta.CNPJCPF = SomenteNumeros(t.CPF_CNPJ);
    transp.Transporta.IE = SomenteNumeros(t.RG_IE);
    transp.Transporta.xNome = t.Nome.trimmed();
    transp.Transporta.xEnder = t.Endereco.trimmed();
    transp.Transporta.xMun = t.NomeCidade.trimmed();
    transp.Transporta.UF = t.UF.trimmed();
    TVolCollectionItem& vol = transp.Vol.Add();
    vol.qVol = v.FreteQuantidade;
    vol.esp = v.FreteEspecie;
    vol.marca = v.FreteMarca;
    vol.nVol = v.FreteNumero;
    vol.pesoB = v.FretePesoBruto;
    vol.pesoL = v.FretePesoLiquido;
}

void PreencherCobrancaEPagamento(const TVendaNFe& v, TNFe& nfe) {
    const Currency total = R(v.TotalNF, 2);
    nfe.Cobr.Fat.nFat = QString::number(v.NotaFiscal);
    nfe.Cobr.Fat.vOrig = total;
    nfe.Cobr.Fat.vDesc = Currency();
    nfe.Cobr.Fat.vLiq = total;
    if (nfe.Ide.finNFe == fnAjuste || nfe.Ide.finNFe == fnDevolucao) return;

    TdfFormaPagamento forma = fpOutro;
    if (v.FormaPagto >= 1 && !v.Parcelas.isEmpty()) {
        for (const TParcelaNFe& parcela : v.Parcelas) {
            TDupCollectionItem& dup = nfe.Cobr.Dup.Add();
            dup.nDup = Texto::ZerosEsquerda(parcela.Parcela, 3);
            dup.dVenc = parcela.Vencimento.startOfDay();
            dup.vDup = parcela.Valor;
        }
        forma = fpBoletoBancario;
    }
    TpagCollectionItem& pag = nfe.pag.Add();
    pag.tPag = forma;
    pag.vPag = total;
}

} // namespace

int IdCSRTVenda(const TRespTecNFe& respTec) {
    const int id = InteiroOuZero(respTec.IDCSRT);
    return id > 0 && !respTec.CSRT.isEmpty() ? id : 0;
}

void MontarNFeVenda(const TVendaNFe& v, const TOpcoesNFeVenda& o, TNFe& nfe) {
    if (const int id = IdCSRTVenda(v.RespTec)) nfe.infRespTec.idCSRT = id;
    nfe.infRespTec.CNPJ = SomenteNumeros(v.RespTec.CNPJ);
    nfe.infRespTec.xContato = v.RespTec.Contato;
    nfe.infRespTec.email = v.RespTec.Email;
    nfe.infRespTec.fone = SomenteNumeros(v.RespTec.Fone);

    PreencherIdentificacao(v, o, nfe.Ide);
    PreencherEmitente(v.Emitente, nfe.Emit);
    PreencherDestinatario(v, nfe);

    TSomas somas;
    for (int n = 0; n < v.Itens.size(); ++n)
        PreencherItem(v, v.Itens[n], n + 1, nfe, somas);

    RatearPelosItens(nfe, R(v.VlrFrete, 2), &TProd::vFrete);
    RatearPelosItens(nfe, R(v.VlrSeguro, 2), &TProd::vSeg);
    RatearPelosItens(nfe, R(v.VlrDespesas, 2), &TProd::vOutro);

    TICMSTot& tot = nfe.Total.ICMSTot;
    if (v.Emitente.RegimeTributario == 1) {
        tot.vBC = somas.BaseSN;
        tot.vICMS = somas.ICMSSN;
    } else {
        tot.vBC = R(v.ICMSBaseCalculo, 3);
        tot.vICMS = R(v.ICMSValor, 3);
    }
    tot.vProd = somas.Produtos;
    tot.vDesc = somas.Descontos;
    tot.vFrete = R(v.VlrFrete, 2);
    tot.vSeg = R(v.VlrSeguro, 2);
    tot.vOutro = R(v.VlrDespesas, 2);
    // What the sale bills: its items less their discounts, and the charges on top (its TOTAL_NF).
    tot.vNF = somas.Produtos - somas.Descontos + tot.vFrete + tot.vSeg + tot.vOutro;

    PreencherTransporte(v, nfe.Transp);
    PreencherCobrancaEPagamento(v, nfe);

    TobsContCollectionItem& obsCont = nfe.InfAdic.obsCont.Add();
    obsCont.xCampo = obsCont.xTexto = QStringLiteral(".");
    TobsFiscoCollectionItem& obsFisco = nfe.InfAdic.obsFisco.Add();
    obsFisco.xCampo = obsFisco.xTexto = QStringLiteral(".");
    nfe.InfAdic.infCpl = v.Obs1;
    nfe.InfAdic.infAdFisco = v.Obs2;
    nfe.exporta = TExporta();
    nfe.compra = TCompra();
}
