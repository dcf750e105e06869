/*
 * Turns an NF-e and the DANFE printer component's settings into the strings and flags that the
 * DANFE layouts draw: status marks and protocol, addresses, stub texts, bill row, tax cells, item
 * values, volumes, and the item table's column widths and captions. TDadosDANFeRL holds references
 * to the component and the note without copying either, so both must outlive it. Of its methods,
 * only AjustarCabecalhoItens writes to the component. The free functions format money, the invoice
 * number, dates, CEP and street lines, and the methods here build on them.
 */
#include "nfe/issuing/danfe/DadosDANFeRL.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Formatos.h"
#include "platform/core/Texto.h"

#include <algorithm>

QString DinheiroDANFe(const Currency& valor) {
    return FormatarDinheiro(valor.ToDouble());
}

QString NumeroNotaDANFe(int nNF) {
    return Formatos::FormatarNumero(QStringLiteral("000,000,000"), double(nNF));
}

QString DataDANFe(const QDateTime& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString DataHoraDANFe(const QDateTime& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QString CepDANFe(int cep) {
    // Zero or negative codes print nothing. Seven digits are taken as an eight-digit code that
    // lost its leading zero, so 1310100 becomes "01310-100". Five digits are right-filled, so
    // 12345 becomes "12345-000".
    if (cep <= 0) return {};
    QString d = QString::number(cep);
    d = d.size() <= 5 ? Texto::ZerosEsquerda(d, 5).leftJustified(8, QLatin1Char('0'))
                      : Texto::ZerosEsquerda(d, 8);
    return d.left(5) + QLatin1Char('-') + d.mid(5);
}

QString LogradouroDANFe(const QString& xLgr, const QString& nro) {
    QString s = xLgr.trimmed();
    // The number is appended untrimmed. It is left out only when it is empty or exactly "0".
    if (nro != QLatin1String("0") && !nro.isEmpty()) s += QStringLiteral(", ") + nro;
    return s;
}

QString EnderecoLocalDANFe(const TRetirada& local) {
    QString endereco = LogradouroDANFe(local.xLgr, local.nro);
    if (!local.xCpl.isEmpty()) endereco += QStringLiteral(" - ") + local.xCpl;
    return endereco;
}

TdfVersaoDF VersaoDFDANFe(double versao) {
    // The thresholds are checked from the top down, so 3.10 gives ve310 and any version below 3
    // gives ve200.
    if (versao >= 4) return ve400;
    if (versao >= 3.1) return ve310;
    if (versao >= 3) return ve300;
    return ve200;
}

TSituacaoDANFe TDadosDANFeRL::Situacao() const {
    const TNFe& n = FNFe;
    TSituacaoDANFe s;
    const int cStat = n.procNFe.cStat;
    // The component's Cancelada flag is checked before the return code. Code 100 leaves the status
    // empty, so an authorized note carries no mark.
    if (FDanfe.Cancelada) {
        s.Status = s.Barra = QStringLiteral("NF-e CANCELADA");
    } else if (cStat == 100) {
    } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
        // Cancellation codes set only the status text. The denial codes below also add the grey
        // bar.
        s.Status = QStringLiteral("NF-e CANCELADA");
    } else if (cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302) {
        s.Status = s.Barra = QStringLiteral("NF-e DENEGADA");
    } else if (cStat > 0) {
        // Any other return code shows its reason text and hides the protocol cell.
        s.Status = n.procNFe.xMotivo;
        s.ProtocoloVisivel = false;
    } else if (n.Ide.tpEmis == teNormal || n.Ide.tpEmis == teSCAN) {
        // With no return code, only normal and SCAN emissions get the not-sent warning.
        // Contingency emissions show no status text.
        s.Status = QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ");
        s.ProtocoloVisivel = false;
    }

    const TdfTipoEmissao tp = n.Ide.tpEmis;
    // The protocol number, a blank, then the receipt date and time. It is empty when there is no
    // protocol number.
    const QString autorizacao = n.procNFe.nProt.isEmpty()
                                    ? QString()
                                    : n.procNFe.nProt + QLatin1Char(' ') + DataHoraDANFe(n.procNFe.dhRecbto);
    switch (tp) {
    case teContingencia:
    case teFSDA:
        s.Legenda = QStringLiteral("DADOS DA NF-E");
        // In paper contingency, the protocol cell carries the contingency key in groups, under the
        // data caption.
        s.ChaveContingencia = TVzNFe::GerarChaveContingencia(n);
        s.Protocolo = FormatarChaveEmGrupos(s.ChaveContingencia);
        break;
    case teDPEC:
        s.Consulta = true;
        // Without an authorization protocol, the component's Protocolo is shown as the EPEC
        // registration number.
        if (n.procNFe.nProt.isEmpty()) {
            s.Legenda = QStringLiteral("NÚMERO DE REGISTRO DO EPEC");
            s.Protocolo = FDanfe.Protocolo;
        } else {
            s.Protocolo = autorizacao;
        }
        break;
    case teOffLine:
        break;
    default:
        // The authenticity lines print only once a return code exists. A protocol text set on the
        // component takes the place of the authorization text.
        s.Consulta = s.ConsultaSefaz = cStat > 0;
        s.Protocolo = !FDanfe.Protocolo.isEmpty() ? FDanfe.Protocolo : autorizacao;
        break;
    }

    // Every emission other than normal gets a contingency notice, except a DPEC that already has
    // its authorization protocol.
    if (tp != teNormal && !(tp == teDPEC && !n.procNFe.nProt.isEmpty())) {
        s.Aviso = tp == teDPEC ? QStringLiteral("DANFE impresso em contingência - DPEC regularmente "
                                                "recebida pela Receita Federal do Brasil")
                               : QStringLiteral("DANFE em Contingência - Impresso em decorrência de "
                                                "problemas técnicos");
        // The second line needs both a valid entry date and a non-empty justification.
        if (n.Ide.dhCont.isValid() && !n.Ide.xJust.isEmpty())
            s.MotivoContingencia = QStringLiteral("Data / Hora da entrada em contingência: ") +
                                   DataHoraDANFe(n.Ide.dhCont) + QStringLiteral(" Motivo contingência: ") +
                                   n.Ide.xJust;
    }
    return s;
}

QString TDadosDANFeRL::EnderecoEmitente() const {
    const TenderEmit& e = FNFe.Emit.EnderEmit;
    // The street and number always get a trailing blank before the complement. CEP prints empty
    // when it is zero, and the TEL line prints even when there is no phone.
    QString endereco = LogradouroDANFe(e.xLgr, e.nro) + QLatin1Char(' ');
    if (!e.xCpl.trimmed().isEmpty()) endereco += e.xCpl.trimmed();
    endereco += QStringLiteral(" - ") + e.xBairro.trimmed() + QStringLiteral(" - CEP:") + CepDANFe(e.CEP) +
                QStringLiteral(" - ") + e.xMun + QStringLiteral(" - ") + e.UF;
    QString contato = QStringLiteral("TEL: ") + FormatarFone(e.fone);
    if (!FDanfe.Fax.isEmpty()) contato += QStringLiteral(" - FAX: ") + FormatarFone(FDanfe.Fax);
    endereco += QStringLiteral("\n") + contato;
    if (!FDanfe.Site.isEmpty()) endereco += QStringLiteral("\n") + FDanfe.Site;
    if (!FDanfe.Email.isEmpty()) endereco += QStringLiteral("\n") + FDanfe.Email;
    return endereco;
}

QString TDadosDANFeRL::EnderecoDestinatario() const {
    const TenderDest& e = FNFe.Dest.EnderDest;
    QString endereco = LogradouroDANFe(e.xLgr, e.nro);
    if (!e.xCpl.isEmpty()) endereco += QLatin1Char(' ') + e.xCpl;
    return endereco;
}

QString TDadosDANFeRL::HoraSaida() const {
    const TIde& ide = FNFe.Ide;
    const auto hora = [](const QDateTime& d) { return d.toString(QStringLiteral("hh:mm:ss")); };
    // Layouts before 3.0 keep the exit time in a field of its own. From 3.0 it is the time part of
    // dSaiEnt, and midnight counts as no time given.
    if (FNFe.infNFe.GetVersao() < 3 && ide.hSaiEnt.isValid()) return hora(ide.hSaiEnt);
    if (FNFe.infNFe.GetVersao() >= 3 && ide.dSaiEnt.isValid() && ide.dSaiEnt.time() != QTime(0, 0))
        return hora(ide.dSaiEnt);
    return {};
}

QString TDadosDANFeRL::FraseCanhoto() const {
    return QStringLiteral("RECEBEMOS DE %1 OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO")
        .arg(FNFe.Emit.xNome);
}

QString TDadosDANFeRL::ResumoCanhoto() const {
    // A summary text set on the component replaces the one built here.
    if (!FDanfe.TextoResumoCanhoto.isEmpty()) return FDanfe.TextoResumoCanhoto;
    return QStringLiteral("EMISSÃO: ") + DataDANFe(FNFe.Ide.dEmi) + QStringLiteral("  -  DEST. / REM.: ") +
           FNFe.Dest.xNome + QStringLiteral("  -  VALOR TOTAL: R$ ") + DinheiroDANFe(FNFe.Total.ICMSTot.vNF);
}

TFaturaDANFe TDadosDANFeRL::Fatura(const QString& aVista) const {
    const TNFe& n = FNFe;
    // From version 4 the payment indicator is not read: the caption stays empty and the cell reads
    // "DADOS DA FATURA".
    const bool layout4 = n.infNFe.GetVersao() >= 4;
    TFaturaDANFe f;
    f.Pagamento = QStringLiteral("DADOS DA FATURA");
    if (!layout4) {
        f.Legenda = QStringLiteral("PAGAMENTO");
        f.Pagamento = n.Ide.indPag == ipVista   ? aVista
                      : n.Ide.indPag == ipPrazo ? QStringLiteral("PAGAMENTO A PRAZO")
                                                : QStringLiteral("OUTROS");
    }
    // ExibeCampoFatura must be on. Before version 4, a cash or term sale is enough to show the
    // row. Otherwise the row shows only when there is a bill number.
    f.Visivel = FDanfe.ExibeCampoFatura && (!layout4 && (n.Ide.indPag == ipVista || n.Ide.indPag == ipPrazo)
                                                ? true
                                                : !n.Cobr.Fat.nFat.isEmpty());
    return f;
}

std::vector<std::pair<QString, QString>>
TDadosDANFeRL::ImpostosPrimeiraLinha(const QString& legendaTributos) const {
    const TICMSTot& t = FNFe.Total.ICMSTot;
    std::vector<std::pair<QString, QString>> celulas{
        {QStringLiteral("BASE DE CÁLCULO DO ICMS"), DinheiroDANFe(t.vBC)},
        {QStringLiteral("VALOR DO ICMS"), DinheiroDANFe(t.vICMS)},
        {QStringLiteral("BASE CÁLC. ICMS SUBST."), DinheiroDANFe(t.vBCST)},
        {QStringLiteral("VALOR DO ICMS SUBST."), DinheiroDANFe(t.vST)}};
    // The approximate-tax cell is added only for a positive total, so this row has five or six
    // cells.
    if (t.vTotTrib > Currency(0)) celulas.push_back({legendaTributos, DinheiroDANFe(t.vTotTrib)});
    celulas.push_back({QStringLiteral("VALOR TOTAL DOS PRODUTOS"), DinheiroDANFe(t.vProd)});
    return celulas;
}

std::vector<std::pair<QString, QString>> TDadosDANFeRL::ImpostosSegundaLinha() const {
    const TICMSTot& t = FNFe.Total.ICMSTot;
    return {{QStringLiteral("VALOR DO FRETE"), DinheiroDANFe(t.vFrete)},
            {QStringLiteral("VALOR DO SEGURO"), DinheiroDANFe(t.vSeg)},
            {QStringLiteral("DESCONTO"), DinheiroDANFe(t.vDesc)},
            {QStringLiteral("OUTRAS DESP. ACESS."), DinheiroDANFe(t.vOutro)},
            {QStringLiteral("VALOR DO IPI"), DinheiroDANFe(t.vIPI)},
            {QStringLiteral("VALOR TOTAL DA NOTA"), DinheiroDANFe(t.vNF)}};
}

bool TDadosDANFeRL::ISSQNVisivel() const {
    const TISSQNtot& iss = FNFe.Total.ISSQNtot;
    // Shown when the component forces the block. Otherwise the sum of service value, base and ISS
    // must be positive and the municipal registration present.
    return FDanfe.ExibeDadosISSQN ||
           (iss.vServ + iss.vBC + iss.vISS > Currency(0) && !FNFe.Emit.IM.isEmpty());
}

TValoresItem TDadosDANFeRL::ValoresItem(int item, bool colunaDesconto) const {
    TVzNFeDANFeRL& d = FDanfe;
    const TDetCollectionItem& det = FNFe.Det[item];
    const TProd& p = det.Prod;
    const TICMS& icms = det.Imposto.ICMS;
    TValoresItem v;
    // The origin code comes first, followed by the CSOSN for Simples Nacional issuers or the CST
    // for all others.
    v.CST = OrigemMercadoriaToStr(icms.orig) +
            (FNFe.Emit.CRT == crtSimplesNacional ? CSOSNIcmsToStr(icms.CSOSN) : CSTICMSToStr(icms.CST));
    // Commercial values print when asked for, or when commercial-and-taxable is asked for and both
    // units are equal. With differing units, that setting falls to the last branch, where the
    // component combines both sets of values.
    const bool comercial =
        d.ImprimeValor == iuComercial || (d.ImprimeValor == iuComercialETributavel && p.uCom == p.uTrib);
    if (comercial) {
        v.Unidade = p.uCom;
        v.Quantidade = d.FormatarQuantidade(p.qCom.ToDouble(), true);
        v.Unitario = d.FormatarValorUnitario(p.vUnCom);
    } else if (d.ImprimeValor == iuTributavel) {
        v.Unidade = p.uTrib;
        v.Quantidade = d.FormatarQuantidade(p.qTrib.ToDouble(), true);
        v.Unitario = d.FormatarValorUnitario(p.vUnTrib);
    } else {
        v.Unidade = d.ManterUnidades(p.uCom, p.uTrib);
        v.Quantidade = d.ManterQuantidades(p.qCom.ToDouble(), p.qTrib.ToDouble());
        v.Unitario = d.ManterValoresUnitarios(p.vUnCom, p.vUnTrib);
    }
    // The discount shown comes from the component's ManterVDesc. The net value subtracts it from
    // the product value.
    const double desconto = d.ManterVDesc(p.qCom.ToDouble(), p.vUnCom, p.vDesc.ToDouble());
    const double liquido = p.vProd.ToDouble() - desconto;
    // With the discount column and ImprimeTotalLiquido, the two cells swap contents. For vProd 100
    // and a discount of 10, the total cell shows 10 and the discount cell shows 90. Without the
    // column, the total shows 90 or 100.
    if (colunaDesconto) {
        v.Total = FormatarDinheiro(d.ImprimeTotalLiquido ? desconto : p.vProd.ToDouble());
        v.Desconto = FormatarDinheiro(d.ImprimeTotalLiquido ? liquido : desconto);
    } else {
        v.Total = FormatarDinheiro(d.ImprimeTotalLiquido ? liquido : p.vProd.ToDouble());
    }
    return v;
}

QString TDadosDANFeRL::InfAdProdSeparado(int item) const {
    if (FDanfe.ExibeInforAdicProduto != infSeparadamente) return {};
    QString texto = FNFe.Det[item].infAdProd.trimmed();
    // Each ';' starts a new line in the printed block.
    texto.replace(QLatin1Char(';'), QStringLiteral("\r\n"));
    return texto;
}

std::array<QString, 6> TDadosDANFeRL::ValoresVolume(int volume) const {
    const TTransp& t = FNFe.Transp;
    if (volume >= t.Vol.Count()) return {};
    const TVolCollectionItem& v = t.Vol[volume];
    // Weights print with three decimals, and only when positive. A zero volume count also prints
    // empty.
    const auto peso = [](const Currency& p) {
        return p > Currency(0) ? Formatos::Decimais(p.ToDouble(), 3) : QString();
    };
    return {v.qVol > 0 ? QString::number(v.qVol) : QString(),
            v.esp,
            v.marca,
            v.nVol,
            peso(v.pesoB),
            peso(v.pesoL)};
}

TColunasValores TDadosDANFeRL::ColunasValores(double xQuantidade, double fimDesconto,
                                              const TColunasValores& comDesconto) const {
    // The component decides from the note's total discount whether the discount column is kept. If
    // it is, the design's widths are returned unchanged.
    if (FDanfe.ManterColunaDesconto(FNFe.Total.ICMSTot.vDesc.ToDouble())) return comDesconto;
    TColunasValores c;
    c.Desconto = false;
    // Without the discount column, its space is shared out: 12 pixels are held back for gaps, the
    // rest is split into three whole-pixel widths, and the total column takes whatever is left.
    // For xQuantidade 400 and fimDesconto 700: w = int(288/3) = 96, XUnitario = 500, XTotal = 600
    // and Total = 100.
    const int w = int((fimDesconto - xQuantidade - 12) / 3);
    c.Quantidade = w;
    c.XUnitario = xQuantidade + w + 4;
    c.Unitario = w;
    c.XTotal = c.XUnitario + w + 4;
    c.Total = fimDesconto - c.XTotal;
    return c;
}

TTitulosValores TDadosDANFeRL::AjustarCabecalhoItens(const TColunasValores& c) const {
    const bool percentual = FDanfe.ImprimeDescPorPercentual;
    // This happens before liquido is read, so the captions here, and any later ValoresItem calls,
    // see the cleared flag.
    if (percentual) FDanfe.ImprimeTotalLiquido = false;
    const bool liquido = FDanfe.ImprimeTotalLiquido;
    TTitulosValores t;
    // Columns narrower than 48, 62 and 53 report pixels get the short or stacked captions.
    t.Quantidade = c.Quantidade < 48 ? QStringLiteral("QUANT.") : QStringLiteral("QUANTIDADE");
    t.Unitario = c.Unitario < 62 ? QStringLiteral("VALOR\nUNITÁRIO") : QStringLiteral("VALOR UNITÁRIO");
    const QString totalAbaixo = liquido && c.Desconto ? QStringLiteral("DESCONTO") : QStringLiteral("TOTAL");
    t.Total = c.Total < 53 ? QStringLiteral("VALOR\n") + totalAbaixo
                           : (liquido && !c.Desconto ? QStringLiteral("VALOR LÍQUIDO")
                                                     : QStringLiteral("VALOR TOTAL"));
    t.Desconto = (percentual ? QStringLiteral("PERC.(%)") : QStringLiteral("VALOR")) + QLatin1Char('\n') +
                 (liquido ? QStringLiteral("LÍQUIDO") : QStringLiteral("DESCONTO"));
    return t;
}
