/*
 * Turns a sale into an NF-e document. MontarNFeVenda fills the identification, issuer and
 * addressee, then the items in two passes: the first writes each product line and collects what
 * its ICMS is worked out from, TICMSVenda::Calcular works the tax and the charge shares out for
 * the whole sale, and the second writes them back item by item, matched by index. Totals come from
 * the sums of the first pass; transport, billing and payment, and additional information follow.
 * The order matters: the addressee's indicator must be set before the destination and the ICMS are
 * worked out. A postal code without digits raises EVeloraErro, while an unknown tax regime only
 * warns.
 */
#include "GeradorNFeVenda.h"

#include "business/purchases/UltimaCompraFiscal.h"
#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/NFe.h"
#include "nfe/issuing/ICMSVenda.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"
#include "platform/ui/Mensagens.h"

namespace {

using Texto::SomenteNumeros;

Currency R(Currency valor, int decimais) {
    return valor.RoundABNT(decimais);
}

// Gives 0 for empty or non-numeric text, so a missing model, series or city code becomes 0 instead
// of stopping the build.
int InteiroOuZero(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A postal code must give digits: without them the invoice cannot be built.
int CEPInteiro(const QString& cep, const QString& quem) {
    bool ok = false;
    // When the digits taken from the code do not parse as an integer, as with none at all, the
    // build stops with an error that names the party.
    const int n = SomenteNumeros(cep).toInt(&ok);
    if (!ok) throw EVeloraErro(QStringLiteral("CEP do %1 inválido: \"%2\".").arg(quem, cep));
    return n;
}

// The key an earlier send gave this sale keeps its code while it names the same number: every send of the
// number is then the same invoice to the authority, never a second one with another key.
int CodigoNumerico(const TVendaNFe& v, const TIde& ide) {
    const QString& chave = v.ChaveAcesso;
    // The key is reused only when it is valid and its CNPJ, model, series and number all match;
    // the nine characters from offset 25 are compared with nNF.
    if (ValidarChaveAcesso(chave) && ExtrairCNPJChave(chave) == Validador::DocumentoLimpo(v.Emitente.CNPJ) &&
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
    // Depends on modelo, serie and nNF, so it must stay after them.
    ide.cNF = CodigoNumerico(v, ide);
    ide.dEmi = v.Emissao.startOfDay();
    ide.dSaiEnt = v.DataEntradaSaida.startOfDay();
    ide.hSaiEnt = o.Agora;
    // An operation other than "S" or "E" leaves tpNF as TIde holds it.
    if (v.Operacao == QLatin1String("S"))
        ide.tpNF = tnSaida;
    else if (v.Operacao == QLatin1String("E"))
        ide.tpNF = tnEntrada;
    // Contingency overrides the sale's own emission form, and its timestamp is the same Agora as
    // the exit time.
    if (o.Contingencia) {
        ide.tpEmis = teContingencia;
        ide.dhCont = o.Agora;
        ide.xJust = QStringLiteral("Problema tecnico com a internet.");
    } else {
        bool ok = false;
        const TdfTipoEmissao tipo = StrToTipoEmissao(ok, v.FormaEmissao);
        // An unrecognised emission form leaves tpEmis unchanged.
        if (ok) ide.tpEmis = tipo;
    }
    // Only Ambiente 1 is homologation; any other value, 0 included, issues in production.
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
    // An unknown regime becomes Simples Nacional, through TICMSVenda::CRT's fallback, and the
    // build goes on after the warning.
    emitente.CRT = TICMSVenda::CRT(e.RegimeTributario, &ok);
    if (!ok)
        MensagemAtencao(
            QStringLiteral("Código do regime tributário \"%1\" desconhecido.").arg(e.RegimeTributario));
}

void PreencherDestinatario(const TVendaNFe& v, TNFe& nfe) {
    const TRegistroCliente& c = v.Destinatario;
    TDest& dest = nfe.Dest;
    // Stays cfNao unless the indicator below is inNaoContribuinte.
    nfe.Ide.indFinal = cfNao;
    // An unrecognised classification or contributor code gives no indicator, and then indIEDest
    // and IE keep what they held.
    if (const auto indicador = TICMSVenda::IndicadorIEDest(c.Classificacao, c.ContribuinteICMS, c.UF)) {
        dest.indIEDest = *indicador;
        const bool pessoa = c.Classificacao == QLatin1String("F");
        dest.IE = pessoa ? QString() : SomenteNumeros(c.RG_IE.toUpper());
        // A buyer who is no contributor is a final consumer, a company so registered as well as a person.
        if (*indicador == inNaoContribuinte) nfe.Ide.indFinal = cfConsumidorFinal;
    }
    // Reads the indIEDest set just above. The same state, compared trimmed and case-insensitively,
    // is internal; different states count as internal only for a non-contributor with an internal
    // CFOP.
    nfe.Ide.idDest =
        TICMSVenda::OperacaoInterna(v.Emitente.UF, c.UF, dest.indIEDest == inNaoContribuinte, v.CFOP)
            ? doInterna
            : doInterestadual;
    dest.CNPJCPF = Validador::DocumentoLimpo(c.CPF_CNPJ);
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
    // The addressee's country is fixed, whatever the customer record holds.
    end.cPais = 1058;
    end.xPais = QStringLiteral("BRASIL");
}

struct TSomas {
    Currency Produtos, Descontos;
};

// The item's product line; what its ICMS is worked out from goes into `icms`.
void PreencherItem(const TItemVendaNFe& i, int numero, TNFe& nfe, TSomas& somas,
                   QVector<TItemICMSVenda>& icms) {
    // The unit price as the sale stores it (four decimals), the gross value rounded once to cents: vProd is
    // qCom x vUnCom, and gross less discount is what the sale and its instalments add up.
    const Currency q = R(i.Quantidade, 4);
    const Currency u = R(i.ValorUnitario, 4);
    const TProdutoNFe& prod = i.Produto;
    // Gross is R2(R4(q) x R4(u)): with quantity 3 and unit price 1.3333, 3.9999 becomes 4.00. The
    // discount is zeroed when the quantity rounds to nothing.
    const TItemICMSVenda item = TICMSVenda::Item(i.Quantidade, i.ValorUnitario, i.ValorDesconto, i.ICMS,
                                                 prod.IDCSTICMS, prod.IDCSOSNICMS);
    // Its position matches the Det item added below, which the second pass in MontarNFeVenda
    // relies on.
    icms.append(item);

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
    // vProd and vDesc are copied from the ICMS input rather than recomputed, so the product lines,
    // the totals and the tax base agree.
    p.vProd = item.Valor;
    p.vDesc = item.Desconto;
    p.IndTot = itSomaTotalNFe;
    p.NCM = i.NCM;
    p.CEST = i.CEST;
    // The states that grant a benefit on the item's CST refuse it without the benefit's code.
    p.cBenef = prod.CBenef;

    somas.Descontos += p.vDesc;
    somas.Produtos += p.vProd;

    bool ok = false;
    const TdfIndEscala escala = StrToIndEscala(ok, prod.IndEscala.trimmed());
    // An unreadable scale indicator counts as relevant; only a not-relevant one carries the
    // maker's CNPJ.
    p.indEscala = ok ? escala : ieRelevante;
    if (p.indEscala == ieNaoRelevante) p.CNPJFab = prod.CNPJFabricante;

    const bool gtinValido = Validador::GTINValido(prod.CodigoBarra);
    // An empty or invalid barcode sends the literal "SEM GTIN" in both fields.
    p.cEAN = p.cEANTrib = gtinValido ? prod.CodigoBarra : QStringLiteral("SEM GTIN");
}

// The item's ICMS group and its shares of the sale's charges, as worked out for the whole sale.
void PreencherICMS(int regime, bool naoContribuinte, const TProdutoNFe& prod, const TICMSItemVenda& calculado,
                   TDetCollectionItem& det) {
    TProd& p = det.Prod;
    p.vFrete = calculado.Frete;
    p.vSeg = calculado.Seguro;
    p.vOutro = calculado.Outras;

    TICMS& icms = det.Imposto.ICMS;
    icms.CST = calculado.CST;
    // A non-contributor gets 102 in place of 101, 201 and 202, and 103 in place of 203; other
    // codes pass through unchanged.
    icms.CSOSN = naoContribuinte ? TICMSVenda::CSOSNNaoContribuinte(calculado.CSOSN) : calculado.CSOSN;
    bool ok = false;
    const TdfOrigemMercadoria orig =
        StrToOrigemMercadoria(ok, QString::number(InteiroOuZero(prod.IDCSTOrigem) % 10));
    icms.orig = ok ? orig : oeNacional;
    icms.modBC = dbiValorOperacao;
    icms.vBC = calculado.Base;
    icms.pICMS = calculado.Aliquota;
    icms.vICMS = calculado.Valor;
    // No deferral: the operation's ICMS is the ICMS due.
    if (icms.CST == cst51) icms.vICMSOp = icms.vICMS;
    // The Simples Nacional states a rate only where it states the tax.
    if (TICMSVenda::CRT(regime) == crtSimplesNacional && icms.CSOSN != csosn900) icms.pICMS = Currency();
    icms.modBCST = dbisMargemValorAgregado;
    icms.pFCP = Currency();
    // ICMS withheld earlier by substitution: the last purchase's withheld values for this quantity.
    if ((regime == 2 || regime == 3) && (icms.CST == cst60 || icms.CSOSN == csosn500)) {
        icms.pST = icms.pICMS + icms.pFCP;
        if (prod.UltimaCompra) {
            const Currency q = p.qCom;
            // The purchase values are per unit: a withheld base of 10.00 with qCom 3 gives
            // vBCSTRet 30.00. Without a last purchase, the three fields keep what det held.
            icms.vBCSTRet = prod.UltimaCompra->VBCST * q;
            icms.vICMSSTRet = prod.UltimaCompra->VICMSSTRet * q;
            icms.vICMSSubstituto = prod.UltimaCompra->VICMS * q;
        }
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
    // Non-numeric text means 9. A numeric code missing from the table leaves modFrete unchanged.
    if (!ok) frete = 9;
    for (const auto& m : modalidades)
        if (m.codigo == frete) transp.modFrete = m.modalidade;

    // Without a carrier id, no carrier and no volume group is written.
    if (v.Transportadora <= 0) return;
    const TRegistroCliente& t = v.Transportador;
    transp.Transporta.CNPJCPF = Validador::DocumentoLimpo(t.CPF_CNPJ);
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

// The authority refuses a payment 99 without its description (2 to 60 characters): the sale's payment form
// names it, and a sale without one says no more than the code does.
QString DescricaoPagamentoOutro(const QString& nomeForma) {
    // simplified collapses the whitespace; the cut to 60 can leave a trailing space, hence the
    // second trim. " X " becomes "X", under two characters, and so "Outros".
    const QString nome = nomeForma.simplified().left(60).trimmed();
    return nome.size() >= 2 ? nome : QStringLiteral("Outros");
}

void PreencherCobrancaEPagamento(const TVendaNFe& v, TNFe& nfe) {
    // Taken from the sale's own TotalNF, not from the vNF worked out from the items.
    const Currency total = R(v.TotalNF, 2);
    nfe.Cobr.Fat.nFat = QString::number(v.NotaFiscal);
    nfe.Cobr.Fat.vOrig = total;
    nfe.Cobr.Fat.vDesc = Currency();
    nfe.Cobr.Fat.vLiq = total;
    if (nfe.Ide.finNFe == fnAjuste || nfe.Ide.finNFe == fnDevolucao) return;

    TdfFormaPagamento forma = fpOutro;
    // Instalments are written only when the payment form is at least 1 and the sale has some; they
    // turn the payment into a bank slip for the whole total.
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
    if (forma == fpOutro) pag.xPag = DescricaoPagamentoOutro(v.NomeFormaPagto);
    pag.vPag = total;
}

} // namespace

// Both must be present: an id of 0, a negative or non-numeric id, or an empty CSRT gives 0.
int IdCSRTVenda(const TRespTecNFe& respTec) {
    const int id = InteiroOuZero(respTec.IDCSRT);
    return id > 0 && !respTec.CSRT.isEmpty() ? id : 0;
}

void MontarNFeVenda(const TVendaNFe& v, const TOpcoesNFeVenda& o, TNFe& nfe) {
    // With no usable id, idCSRT keeps the value it already held.
    if (const int id = IdCSRTVenda(v.RespTec)) nfe.infRespTec.idCSRT = id;
    nfe.infRespTec.CNPJ = Validador::DocumentoLimpo(v.RespTec.CNPJ);
    nfe.infRespTec.xContato = v.RespTec.Contato;
    nfe.infRespTec.email = v.RespTec.Email;
    nfe.infRespTec.fone = SomenteNumeros(v.RespTec.Fone);

    PreencherIdentificacao(v, o, nfe.Ide);
    PreencherEmitente(v.Emitente, nfe.Emit);
    PreencherDestinatario(v, nfe);

    TSomas somas;
    QVector<TItemICMSVenda> itensICMS;
    for (int n = 0; n < v.Itens.size(); ++n)
        PreencherItem(v.Itens[n], n + 1, nfe, somas, itensICMS);
    const int regime = v.Emitente.RegimeTributario;
    // A contributor here means inContribuinte only: an exempt buyer (inIsento) is neither this nor
    // the non-contributor below.
    const TICMSVendaItens icms =
        TICMSVenda::Calcular(regime, nfe.Ide.modelo, nfe.Dest.indIEDest == inContribuinte, itensICMS,
                             v.VlrFrete, v.VlrSeguro, v.VlrDespesas);
    // Calcular sizes its result from itensICMS, one entry per sale item, so index n names the same
    // item in the sale, in Calcular's result and in Det.
    for (int n = 0; n < v.Itens.size(); ++n)
        PreencherICMS(regime, nfe.Dest.indIEDest == inNaoContribuinte, v.Itens[n].Produto, icms.Itens[n],
                      nfe.Det[n]);

    TICMSTot& tot = nfe.Total.ICMSTot;
    tot.vBC = icms.Base;
    tot.vICMS = icms.Valor;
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
    // Resets the export and purchase groups to their defaults, so the document carries neither.
    nfe.exporta = TExporta();
    nfe.compra = TCompra();
}
