/*
 * Lays out the NFC-e auxiliary document, for an issued sale or for a cancellation, as a column of
 * report bands built from the note in fpNFe and the print options in fVzNFeDANFCeFortes. Each
 * Prepare method first points fRelatorio at its own report, then calls the section methods in
 * print order. Every section appends bands through Texto, Par, Banda and the other small helpers,
 * so a band's place on paper is just the order of the call that made it. The QR text and query URL
 * come from the note when it holds them, otherwise from the transmission engine.
 */
#include "nfe/issuing/danfe/DANFCeFortesFr.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/issuing/danfe/VzNFeDANFCeFortes.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Formatos.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/MedidaTexto.h"

#include <algorithm>

namespace {

// Text heights of the design are pixels at 96 per inch; fonts are sized in points.
constexpr double Pontos(double pixels) {
    // Converts design pixels at 96 per inch to points at 72 per inch: 9 px gives 6.75 pt, the body
    // size Normal.
    return pixels * 0.75;
}
constexpr double Normal = Pontos(9);

QString Dinheiro(const Currency& valor) {
    return FormatarDinheiro(valor.ToDouble());
}

QString DataHora(const QDateTime& d) {
    // An invalid date prints as nothing, leaving only the surrounding label.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

// Pads with leading zeros to the given width: note number 45 with 9 digits prints 000000045.
QString Zeros(int valor, int digitos) {
    return Texto::ZerosEsquerda(QString::number(valor), digitos);
}

QString Numero(const TNFe& nfe) {
    return Zeros(nfe.Ide.nNF, 9);
}

QString Serie(const TNFe& nfe) {
    return Zeros(nfe.Ide.serie, 3);
}

QString Chave(const TNFe& nfe) {
    return ChaveLimpa(nfe.infNFe.ID);
}

// ";" in the taxpayer's texts starts a new line.
QString Linhas(const QString& texto) {
    return QString(texto).replace(QLatin1Char(';'), QLatin1Char('\n'));
}

} // namespace

double TVzNFeDANFCeFortesFr::Largura() const {
    // The printable width of the current report's page; meaningful only after a Prepare method has
    // set fRelatorio.
    return fRelatorio->Pagina.LarguraUtil();
}

QFont TVzNFeDANFCeFortesFr::Fonte(double pontos, bool negrito, bool italico) const {
    return FontesRelatorio::Fonte(QStringLiteral("Arial"), pontos, negrito, italico);
}

TBanda& TVzNFeDANFCeFortesFr::Banda(double alturaPx) {
    return fRelatorio->AdicionarBanda(TTipoBanda::Detalhe, Px(alturaPx));
}

void TVzNFeDANFCeFortesFr::Texto(const QString& texto, const QFont& fonte, Qt::Alignment alinhamento,
                                 const QColor& cor) {
    // Returning here keeps an empty optional line from leaving a blank band on the paper, so
    // callers pass such lines without testing them.
    if (texto.trimmed().isEmpty()) return;
    // The band starts one line high and grows while the label wraps, so long texts take as many
    // lines as the width needs; Qt::AlignTop is added to any alignment passed.
    const double linha = MedidaTexto::AlturaLinha(fonte);
    TBanda& b = fRelatorio->AdicionarBanda(TTipoBanda::Detalhe, linha);
    b.Cresce = true;
    TElemento& e =
        b.Adicionar(TElemento::Rotulo({0, 0, Largura(), linha}, texto, fonte, alinhamento | Qt::AlignTop));
    e.QuebraLinha = true;
    e.Cor = cor;
}

void TVzNFeDANFCeFortesFr::Par(const QString& rotulo, const QString& valor, const QFont& fonte,
                               const QFont& fonteValor) {
    // The band is as tall as the taller of the two fonts. The label spans the left 70 % and the
    // right-aligned value the right 70 %, so the two rectangles overlap in the middle.
    const double linha = std::max(MedidaTexto::AlturaLinha(fonte), MedidaTexto::AlturaLinha(fonteValor));
    TBanda& b = fRelatorio->AdicionarBanda(TTipoBanda::Detalhe, linha);
    const double w = Largura();
    b.Adicionar(TElemento::Rotulo({0, 0, w * 0.7, linha}, rotulo, fonte));
    b.Adicionar(TElemento::Rotulo({w * 0.3, 0, w * 0.7, linha}, valor, fonteValor,
                                  Qt::AlignRight | Qt::AlignVCenter));
}

void TVzNFeDANFCeFortesFr::Consulta(const QString& texto) {
    // A growing 13 px band with a centred label that may have its font reduced by
    // DiminuirFonteSeNecessario before wrapping is turned on.
    TBanda& b = Banda(13);
    b.Cresce = true;
    TElemento& e =
        b.Adicionar(TElemento::Rotulo({0, 0, Largura(), Px(13)}, texto, Fonte(Normal), Qt::AlignCenter));
    TDFeReportFortes::DiminuirFonteSeNecessario(e, 5);
    e.QuebraLinha = true;
}

void TVzNFeDANFCeFortesFr::Regua() {
    TBanda& b = Banda(5);
    // A dashed line of width 0.2 across the page, through the middle of a 5 px band.
    b.Adicionar(TElemento::Linha({0, Px(2.5)}, {Largura(), Px(2.5)}, 0.2)).Estilo = Qt::DashLine;
}

void TVzNFeDANFCeFortesFr::Espaco(double alturaPx) {
    // Zero or negative heights add nothing, so an EspacoFinal of 0 leaves no trailing band.
    if (alturaPx > 0) Banda(alturaPx);
}

void TVzNFeDANFCeFortesFr::QRCode(double larguraPx, double alturaPx) {
    TBanda& b = Banda(alturaPx);
    // When the page is narrower than the requested size the code takes the full width; otherwise
    // it is centred with equal margins on both sides.
    const double w = std::min(Largura(), Px(larguraPx));
    b.Adicionar(TElemento::CodigoBarras({(Largura() - w) / 2, 0, w, Px(alturaPx)}, TTipoCodigoBarras::QRCode,
                                        TextoQRCode()));
}

QString TVzNFeDANFCeFortesFr::TextoQRCode() const {
    // A QR text already stored in the note is used as it is. Otherwise the engine builds it from
    // state, environment, key, recipient, issue date, totals and digest, and without an engine the
    // text is empty.
    if (!fpNFe.infNFeSupl.qrCode.trimmed().isEmpty()) return fpNFe.infNFeSupl.qrCode;
    TVzNFe* motor = fVzNFeDANFCeFortes.VzNFe();
    if (!motor) return {};
    // A foreign ID takes precedence over the CPF/CNPJ, which is passed as digits only.
    const QString destinatario = !fpNFe.Dest.idEstrangeiro.isEmpty()
                                     ? fpNFe.Dest.idEstrangeiro
                                     : Validador::DocumentoLimpo(fpNFe.Dest.CNPJCPF);
    return motor->GetURLQRCode(fpNFe.Ide.cUF, fpNFe.Ide.tpAmb, Chave(fpNFe), destinatario, fpNFe.Ide.dEmi,
                               fpNFe.Total.ICMSTot.vNF, fpNFe.Total.ICMSTot.vICMS,
                               fpNFe.signature.DigestValue, fpNFe.infNFe.GetVersao());
}

QString TVzNFeDANFCeFortesFr::UrlConsulta() const {
    // As with the QR text, the note's own URL wins over the engine's.
    if (!fpNFe.infNFeSupl.urlChave.isEmpty()) return fpNFe.infNFeSupl.urlChave;
    TVzNFe* motor = fVzNFeDANFCeFortes.VzNFe();
    return motor ? motor->GetURLConsultaNFCe(fpNFe.Ide.cUF, fpNFe.Ide.tpAmb, fpNFe.infNFe.GetVersao())
                 : QString();
}

QString TVzNFeDANFCeFortesFr::EnderecoEmitente() const {
    const TEndereco& e = fpNFe.Emit.EnderEmit;
    // Each part is appended only when present, with its own separator, so missing parts leave no
    // stray commas or dashes; CEP 1234567 pads to 01234567 and prints as 01234-567.
    QString s = e.xLgr;
    if (!e.nro.isEmpty()) s += QStringLiteral(", ") + e.nro;
    if (!e.xCpl.isEmpty()) s += QLatin1Char(' ') + e.xCpl;
    if (!e.xBairro.isEmpty()) s += QLatin1Char(' ') + e.xBairro;
    if (!e.xMun.isEmpty()) s += QStringLiteral(" - ") + e.xMun;
    if (!e.UF.isEmpty()) s += QStringLiteral(" - ") + e.UF;
    if (e.CEP > 0) {
        const QString cep = Zeros(e.CEP, 8);
        s += QLatin1Char(' ') + cep.left(5) + QLatin1Char('-') + cep.mid(5);
    }
    if (!e.fone.isEmpty()) s += QStringLiteral(" Fone: ") + FormatarFone(e.fone);
    if (!fpNFe.Emit.IE.isEmpty()) {
        // An IE reading ISENTO, in any case and with blanks ignored, prints as stored; any other
        // IE is formatted for the issuer's UF.
        const QString ie = fpNFe.Emit.IE.trimmed().toUpper() == QLatin1String("ISENTO")
                               ? fpNFe.Emit.IE
                               : Validador::FormatarIE(fpNFe.Emit.IE, e.UF);
        s += QStringLiteral(" I.E.: ") + ie;
    }
    return s;
}

QString TVzNFeDANFCeFortesFr::EnderecoConsumidor() const {
    const TEndereco& e = fpNFe.Dest.EnderDest;
    // Parts are trimmed and joined by single spaces; when all are empty only spaces remain, which
    // Texto skips as blank.
    return QStringList{e.xLgr.trimmed(), e.nro.trimmed(), e.xCpl.trimmed(), e.xBairro.trimmed(),
                       e.xMun.trimmed()}
        .join(QLatin1Char(' '));
}

QString TVzNFeDANFCeFortesFr::IdentificacaoConsumidor(const QString& rotuloEstrangeiro) const {
    const TDest& d = fpNFe.Dest;
    // A foreign ID wins. Otherwise the document text picks CPF when it is under 12 characters and
    // CNPJ otherwise, zero-padded to 11 or 14 digits before formatting.
    if (!d.idEstrangeiro.isEmpty())
        return QStringLiteral("CONSUMIDOR ") + rotuloEstrangeiro + d.idEstrangeiro;
    const QString doc = d.CNPJCPF.trimmed();
    if (doc.isEmpty()) return QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
    const QString digitos = Validador::DocumentoLimpo(doc);
    if (doc.size() < 12)
        return QStringLiteral("CONSUMIDOR CPF: ") + Validador::FormatarCPF(Texto::ZerosEsquerda(digitos, 11));
    return QStringLiteral("CONSUMIDOR CNPJ: ") + Validador::FormatarCNPJ(Texto::ZerosEsquerda(digitos, 14));
}

QStringList TVzNFeDANFCeFortesFr::LinhasItem(int indice, double larguraMm) const {
    TVzNFeDANFCeFortes& c = fVzNFeDANFCeFortes;
    const TDetCollectionItem& det = fpNFe.Det[indice];
    const TProd& p = det.Prod;
    const QString numero = Zeros(p.nItem, 3);
    // The EAN replaces the product code only when enabled and real, that is neither empty nor the
    // SEM GTIN marker.
    const QString codigo =
        c.ImprimeCodigoEan && !p.cEAN.isEmpty() && p.cEAN != QLatin1String("SEM GTIN") ? p.cEAN : p.cProd;
    const QString qtd = c.FormatarQuantidade(p.qCom.ToDouble(), false);
    const QString un = p.uCom.trimmed();
    const QString unitario = c.FormatarValorUnitario(p.vUnCom);
    const QString total = Dinheiro(p.vProd);
    const QFont& fonte = c.FonteLinhaItem;
    // The description padded or cut to the first length at which the line reaches the width.
    const auto ajustada = [&](const QString& antes, const QString& depois) {
        // The target is the width less 40 px. From 10 characters up, the description is cut or
        // space-padded one character at a time until the line reaches the target, giving up at
        // 1000. A target of zero or less gives an empty line.
        const double alvo = larguraMm - Px(40);
        if (alvo <= 0) return QString();
        const QString descricao = p.xProd.trimmed();
        QString linha;
        for (int n = 10; n <= 1000; ++n) {
            linha = antes + descricao.left(n).leftJustified(n, QLatin1Char(' ')) + depois;
            if (MedidaTexto::Largura(fonte, linha) >= alvo) break;
        }
        return linha;
    };
    // The values line goes to EspacejarTextoGrafico with fields separated by | and the width less
    // 10 px, like the header row in Itens.
    const QString valores = TDFeReportFortes::EspacejarTextoGrafico(
        QStringLiteral("|") + qtd + QStringLiteral("|") + un + QStringLiteral(" X ") + unitario +
            QStringLiteral("|") + total,
        larguraMm - Px(10), fonte);
    const QString inicio = numero + QLatin1Char(' ') + codigo + QLatin1Char(' ');
    // There are three layouts. One line has the values appended. Two lines have a width-fitted
    // description over the values. The default has the full description with the additional
    // product text, then the values; only this last one includes that text.
    if (c.ImprimeEmUmaLinha())
        return {ajustada(inicio, QLatin1Char(' ') + qtd + QLatin1Char(' ') + un + QStringLiteral(" X ") +
                                     unitario + QLatin1Char(' ') + total)};
    if (c.ImprimeEmDuasLinhas()) return {ajustada(inicio, {}), valores};
    QString primeira = inicio + p.xProd.trimmed();
    // The additional text starts with its separator (a line break or " - "), which must stay between it
    // and the description.
    const QString adicional = c.ManterinfAdProd(fpNFe, indice);
    if (!adicional.trimmed().isEmpty()) primeira += adicional;
    return {primeira, valores};
}

void TVzNFeDANFCeFortesFr::Cliche() {
    TVzNFeDANFCeFortes& c = fVzNFeDANFCeFortes;
    QImage logo;
    // Without a loadable logo the texts are centred; with one they are left-aligned beside or
    // under it.
    const bool comLogo = TDFeReportFortes::CarregarLogo(logo, c.Logo);
    const Qt::Alignment alinhamento = comLogo ? Qt::AlignLeft : Qt::AlignHCenter;
    QStringList textos;
    if (c.ImprimeNomeFantasia) textos << fpNFe.Emit.xFant;
    textos << QStringLiteral("CNPJ: ") + Validador::FormatarCNPJ(fpNFe.Emit.CNPJCPF) + QLatin1Char(' ') +
                  fpNFe.Emit.xNome;
    textos << EnderecoEmitente();
    if (comLogo && c.ImprimeLogoLateral) {
        // Logo at the top left, the issuer's texts beside it.
        const double wLogo = Px(c.TamanhoLogoWidth);
        const double hLogo = Px(c.TamanhoLogoHeight);
        // The band starts at the logo's height and grows, so a text column taller than the logo is
        // not cut.
        TBanda& b = fRelatorio->AdicionarBanda(TTipoBanda::Detalhe, hLogo);
        b.Cresce = true;
        b.Adicionar(
            TElemento::Imagem({0, 0, wLogo, hLogo}, logo,
                              c.ExpandeLogoMarca ? TAjusteImagem::Natural : TAjusteImagem::Proporcional));
        TElemento& t = b.Adicionar(TElemento::Rotulo({wLogo + Px(2), 0, Largura() - wLogo - Px(2), hLogo},
                                                     textos.join(QLatin1Char('\n')), Fonte(Normal),
                                                     Qt::AlignLeft | Qt::AlignTop));
        t.QuebraLinha = true;
        // Returning here keeps the texts from being printed a second time as separate lines.
        return;
    }
    if (comLogo) {
        TBanda& b = Banda(c.TamanhoLogoHeight);
        b.Adicionar(
            TElemento::Imagem({0, 0, Px(c.TamanhoLogoWidth), Px(c.TamanhoLogoHeight)}, logo,
                              c.ExpandeLogoMarca ? TAjusteImagem::Natural : TAjusteImagem::Proporcional));
    }
    // takeFirst removes the trade name, so the loop below prints only the CNPJ line and the
    // address.
    if (c.ImprimeNomeFantasia) Texto(textos.takeFirst(), Fonte(Pontos(12), true), alinhamento);
    for (const QString& t : textos)
        Texto(t, Fonte(Normal), alinhamento);
}

QStringList TVzNFeDANFCeFortesFr::LinhasContingencia() const {
    // Only a contingency emission still lacking an authorisation protocol gets the warning; once
    // authorised it prints nothing.
    if (fpNFe.Ide.tpEmis != teNormal && fpNFe.procNFe.nProt.trimmed().isEmpty())
        return {QStringLiteral("EMITIDA EM CONTINGÊNCIA"), QStringLiteral("Pendente de Autorização")};
    return {};
}

QStringList TVzNFeDANFCeFortesFr::LinhasFiscais() const {
    QStringList linhas;
    // The environment warning plus any message from the processing result; used by MensagemFiscal
    // and by the side QR layout.
    if (fpNFe.Ide.tpAmb == taHomologacao)
        linhas << QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO") << QStringLiteral("SEM VALOR FISCAL");
    if (!fpNFe.procNFe.xMsg.isEmpty()) linhas << fpNFe.procNFe.xMsg;
    return linhas;
}

void TVzNFeDANFCeFortesFr::MensagemContingencia() {
    // A normal production note prints nothing here; otherwise homologation lines come first, then
    // any contingency lines, as one bold centred block.
    if (fpNFe.Ide.tpEmis == teNormal && fpNFe.Ide.tpAmb != taHomologacao) return;
    QStringList linhas;
    if (fpNFe.Ide.tpAmb == taHomologacao)
        linhas << QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO") << QStringLiteral("SEM VALOR FISCAL");
    linhas << LinhasContingencia();
    Texto(linhas.join(QLatin1Char('\n')), Fonte(Normal, true), Qt::AlignHCenter);
}

void TVzNFeDANFCeFortesFr::Itens() {
    // The summarised layout omits the item list altogether.
    if (fResumido) return;
    TVzNFeDANFCeFortes& c = fVzNFeDANFCeFortes;
    const QFont legenda = Fonte(Normal, true);
    Texto(TDFeReportFortes::EspacejarTextoGrafico(QStringLiteral("#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total"),
                                                  Largura() - Px(10), legenda),
          legenda);
    const QFont& fonte = c.FonteLinhaItem;
    for (int i = 0; i < fpNFe.Det.Count(); ++i) {
        const QStringList linhas = LinhasItem(i, Largura());
        if (c.ImprimeEmUmaLinha())
            Texto(linhas.first(), fonte, Qt::AlignHCenter);
        else {
            Texto(linhas.first(), fonte);
            Texto(linhas.last(), fonte, Qt::AlignRight);
        }
        if (!c.ImprimeDescAcrescItem) continue;
        const TProd& p = fpNFe.Det[i].Prod;
        const Currency acrescimo = p.vSeg + p.vOutro;
        // Valor Líquido prints once, after the last adjustment present. vProd 100, vDesc 10,
        // vFrete 5 and no insurance or other charges give Desconto -10.00, Frete +5.00, then Valor
        // Líquido 95.00 under the freight.
        if (p.vDesc > Currency()) {
            Par(QStringLiteral("Desconto"), Formatos::FormatarNumero(QStringLiteral("-,0.00"), p.vDesc),
                fonte, fonte);
            if (p.vFrete + acrescimo == Currency())
                Par(QStringLiteral("Valor Líquido"), Dinheiro(p.vProd - p.vDesc), fonte, fonte);
        }
        if (p.vFrete > Currency()) {
            // Freight lines use the regular body font, not the item font.
            const QFont f = Fonte(Normal);
            Par(QStringLiteral("Frete"), Formatos::FormatarNumero(QStringLiteral("+,0.00"), p.vFrete), f, f);
            if (acrescimo == Currency())
                Par(QStringLiteral("Valor Líquido"), Dinheiro(p.vProd + p.vFrete - p.vDesc), f, f);
        }
        if (acrescimo > Currency()) {
            Par(QStringLiteral("Acréscimo"), Formatos::FormatarNumero(QStringLiteral("+,0.00"), acrescimo),
                fonte, fonte);
            Par(QStringLiteral("Valor Líquido"), Dinheiro(p.vProd + p.vFrete + acrescimo - p.vDesc), fonte,
                fonte);
        }
    }
    Espaco(2);
}

void TVzNFeDANFCeFortesFr::Totais() {
    const TICMSTot& t = fpNFe.Total.ICMSTot;
    const QFont normal = Fonte(Normal);
    const QFont negrito = Fonte(Normal, true);
    // The item count is zero-padded to three digits, so 7 items print 007.
    Par(QStringLiteral("QTD. TOTAL DE ITENS"), Zeros(fpNFe.Det.Count(), 3), negrito, negrito);
    // The gross total adds the ISSQN service value to the product total.
    Par(QStringLiteral("VALOR TOTAL R$"), Dinheiro(t.vProd + fpNFe.Total.ISSQNtot.vServ), negrito, negrito);
    const Currency acrescimos = t.vSeg + t.vOutro;
    if (t.vDesc > Currency())
        Par(QStringLiteral("Descontos R$"), QLatin1Char('-') + Dinheiro(t.vDesc), normal, negrito);
    if (t.vFrete > Currency())
        Par(QStringLiteral("Frete R$"), QLatin1Char('+') + Dinheiro(t.vFrete), normal, normal);
    if (acrescimos > Currency())
        Par(QStringLiteral("Acréscimos R$"), QLatin1Char('+') + Dinheiro(acrescimos), normal, normal);
    // VALOR A PAGAR appears only when some discount, freight or surcharge line was printed above.
    if (t.vFrete + acrescimos > Currency() || t.vDesc > Currency())
        Par(QStringLiteral("VALOR A PAGAR R$"), Dinheiro(t.vNF), negrito, negrito);
}

void TVzNFeDANFCeFortesFr::Pagamentos() {
    const QFont normal = Fonte(Normal);
    Par(QStringLiteral("FORMA DE PAGAMENTO"), QStringLiteral("Valor Pago"), normal, normal);
    for (int i = 0; i < fpNFe.pag.Count(); ++i)
        Par(fVzNFeDANFCeFortes.ManterDescricaoPagamentos(fpNFe.pag[i]), Dinheiro(fpNFe.pag[i].vPag), normal,
            normal);
    // Change stored in the note takes precedence; the component's value is used only when the note
    // holds zero, and zero or negative change is not printed.
    const Currency troco = fpNFe.pag.vTroco != Currency() ? fpNFe.pag.vTroco : fVzNFeDANFCeFortes.vTroco;
    if (troco > Currency()) Par(QStringLiteral("Troco R$"), Dinheiro(troco), normal, normal);
}

QString TVzNFeDANFCeFortesFr::LinhaChave() const {
    return FormatarChaveEmGrupos(Chave(fpNFe));
}

void TVzNFeDANFCeFortesFr::ChaveDeAcesso() {
    Texto(QStringLiteral("Consulte pela Chave de Acesso em"), Fonte(Normal, true), Qt::AlignHCenter);
    const QString url = UrlConsulta();
    if (!url.isEmpty()) Consulta(url);
    // A normal emission with no processing status prints a red warning in place of the key.
    if (fpNFe.Ide.tpEmis == teNormal && fpNFe.procNFe.cStat == 0)
        Texto(QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ"), Fonte(Normal), Qt::AlignHCenter, Qt::red);
    else
        Texto(LinhaChave(), Fonte(Normal), Qt::AlignHCenter);
}

QString TVzNFeDANFCeFortesFr::TextoVia() const {
    // Once a protocol is present the via label is omitted.
    if (!fpNFe.procNFe.nProt.isEmpty()) return {};
    return QStringLiteral(" Via ") +
           (fVzNFeDANFCeFortes.ViaConsumidor ? QStringLiteral("Consumidor") : QStringLiteral("Empresa"));
}

QString TVzNFeDANFCeFortesFr::TextoProtocolo() const {
    const QString protocolo = fpNFe.procNFe.nProt.trimmed();
    // Empty without a protocol, so Texto prints nothing for it.
    return protocolo.isEmpty() ? QString()
                               : QStringLiteral("Protocolo de Autorização: ") + fpNFe.procNFe.nProt;
}

void TVzNFeDANFCeFortesFr::Consumidor() {
    const QFont normal = Fonte(Normal);
    const QFont negrito = Fonte(Normal, true);
    // The identification line always prints, reading NÃO IDENTIFICADO without a document; the name
    // follows only for an identified consumer.
    const bool identificado = !fpNFe.Dest.idEstrangeiro.isEmpty() || !fpNFe.Dest.CNPJCPF.trimmed().isEmpty();
    Texto(IdentificacaoConsumidor(QStringLiteral("Id. Estrangeiro: ")), negrito, Qt::AlignHCenter);
    if (identificado) Texto(fpNFe.Dest.xNome.trimmed(), normal, Qt::AlignHCenter);
    Texto(EnderecoConsumidor(), normal, Qt::AlignHCenter);
    Texto(QStringLiteral("NFC-e nº ") + Numero(fpNFe) + QLatin1Char(' ') + QStringLiteral("Série ") +
              Serie(fpNFe) + QLatin1Char(' ') + DataHora(fpNFe.Ide.dEmi) + TextoVia(),
          negrito, Qt::AlignHCenter);
    Texto(TextoProtocolo(), normal, Qt::AlignHCenter);
    // The authorisation date needs both a protocol and a valid receipt time.
    if (!TextoProtocolo().isEmpty() && fpNFe.procNFe.dhRecbto.isValid())
        Texto(QStringLiteral("Data de Autorização ") + DataHora(fpNFe.procNFe.dhRecbto), normal,
              Qt::AlignHCenter);
    Texto(LinhasContingencia().join(QLatin1Char('\n')), negrito, Qt::AlignHCenter);
}

void TVzNFeDANFCeFortesFr::MensagemFiscal() {
    if (fVzNFeDANFCeFortes.Cancelada)
        Texto(QStringLiteral("NFC-e CANCELADA"), Fonte(Normal, true), Qt::AlignHCenter);
    // In the side QR layout the fiscal lines go into the text beside the code instead.
    if (!fVzNFeDANFCeFortes.ImprimeQRCodeLateral)
        Texto(LinhasFiscais().join(QLatin1Char('\n')), Fonte(Normal), Qt::AlignHCenter);
}

void TVzNFeDANFCeFortesFr::QRLateral() {
    const bool identificado = !fpNFe.Dest.idEstrangeiro.isEmpty() || !fpNFe.Dest.CNPJCPF.trimmed().isEmpty();
    QStringList textos{IdentificacaoConsumidor(QStringLiteral("Id. Estrangeiro: "))};
    if (identificado) textos << fpNFe.Dest.xNome.trimmed();
    textos << EnderecoConsumidor().trimmed();
    textos << QStringLiteral("NFC-e nº ") + Numero(fpNFe) + QLatin1Char(' ')
           << QStringLiteral("Série ") + Serie(fpNFe) + QLatin1Char(' ') << DataHora(fpNFe.Ide.dEmi)
           << TextoVia().trimmed() << TextoProtocolo();
    if (!TextoProtocolo().isEmpty() && fpNFe.procNFe.dhRecbto.isValid())
        textos << QStringLiteral("Data de Autorização ") + DataHora(fpNFe.procNFe.dhRecbto);
    textos << LinhasContingencia() << LinhasFiscais();
    // The same consumer and note data as Consumidor, one piece per line; removeAll drops empty
    // entries, such as a missing protocol, so no blank lines appear beside the code.
    textos.removeAll(QString());
    // The code takes a 144 px column of a growing 120 px band; the texts fill the rest of the
    // width at Pontos(8), which is 6 pt.
    const double wQR = Px(144);
    TBanda& b = Banda(120);
    b.Cresce = true;
    b.Adicionar(TElemento::CodigoBarras({0, 0, wQR, Px(120)}, TTipoCodigoBarras::QRCode, TextoQRCode()));
    TElemento& t =
        b.Adicionar(TElemento::Rotulo({wQR, 0, Largura() - wQR, Px(120)}, textos.join(QLatin1Char('\n')),
                                      Fonte(Pontos(8)), Qt::AlignLeft | Qt::AlignTop));
    t.QuebraLinha = true;
}

void TVzNFeDANFCeFortesFr::Rodape() {
    TVzNFeDANFCeFortes& c = fVzNFeDANFCeFortes;
    QStringList observacoes;
    // Taxpayer fields print as name: text only when enabled; the complementary info always prints,
    // with ; turned into line breaks.
    if (c.ImprimeInfContr)
        for (int i = 0; i < fpNFe.InfAdic.obsCont.Count(); ++i)
            observacoes << Linhas(fpNFe.InfAdic.obsCont[i].xCampo + QStringLiteral(": ") +
                                  fpNFe.InfAdic.obsCont[i].xTexto);
    if (!fpNFe.InfAdic.infCpl.isEmpty()) observacoes << Linhas(fpNFe.InfAdic.infCpl);
    Texto(observacoes.join(QLatin1Char('\n')), Fonte(Normal));
    const Currency tributos = c.vTribFed + c.vTribEst + c.vTribMun;
    QString linha;
    // Separate federal, state and municipal amounts need the separate mode and a positive sum.
    // Otherwise any mode but none prints the note's total tax when positive. With neither, the
    // line stays empty and is skipped.
    if (c.ImprimeTributos == trbSeparadamente && tributos > Currency())
        linha =
            QStringLiteral(
                "Tributos Incidentes Lei Federal 12.741/12 - Total R$ %1 Federal R$ %2 Estadual R$ %3 "
                "Municipal R$ %4")
                .arg(Dinheiro(tributos), Dinheiro(c.vTribFed), Dinheiro(c.vTribEst), Dinheiro(c.vTribMun));
    else if (c.ImprimeTributos != trbNenhum && fpNFe.Total.ICMSTot.vTotTrib > Currency())
        linha = QStringLiteral("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ %1")
                    .arg(Dinheiro(fpNFe.Total.ICMSTot.vTotTrib));
    Texto(linha, Fonte(Normal));
    // The system name is right-aligned with eight trailing spaces, which keeps it that many blanks
    // in from the right edge.
    Texto(c.Sistema.isEmpty() ? QString() : c.Sistema + QString(8, QLatin1Char(' ')),
          Fonte(Pontos(8), true, true), Qt::AlignRight);
    Espaco(c.EspacoFinal);
}

TDocumento TVzNFeDANFCeFortesFr::PrepararVenda() {
    // fRelatorio must be set first, because every helper adds its bands to it and Largura reads
    // its page.
    fRelatorio = &rlVenda;
    Cliche();
    Texto(QStringLiteral("DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA"),
          Fonte(Pontos(7), true), Qt::AlignHCenter);
    MensagemContingencia();
    Itens();
    Totais();
    Pagamentos();
    ChaveDeAcesso();
    // The side layout prints the fiscal messages before the band holding code and texts. Otherwise
    // the consumer block and messages come first, then a centred 137 px code.
    if (fVzNFeDANFCeFortes.ImprimeQRCodeLateral) {
        MensagemFiscal();
        QRLateral();
    } else {
        Consumidor();
        MensagemFiscal();
        QRCode(137, 137);
    }
    Rodape();
    return rlVenda.Preparar();
}

TDocumento TVzNFeDANFCeFortesFr::PrepararCancelamento() {
    // The cancellation uses its own report, so bands of a sale layout prepared earlier are not
    // mixed into it.
    fRelatorio = &rlCancelamento;
    TVzNFeDANFCeFortes& c = fVzNFeDANFCeFortes;
    const QFont normal = Fonte(Normal);
    const QFont negrito = Fonte(Normal, true);
    const QFont negrito8 = Fonte(Pontos(8), true);
    // A blank trade name becomes a single space, which Texto skips, so no trade-name line appears.
    Texto(fpNFe.Emit.xFant.isEmpty() ? QStringLiteral(" ") : fpNFe.Emit.xFant, Fonte(Pontos(15), true),
          Qt::AlignHCenter);
    Texto(fpNFe.Emit.xNome, normal, Qt::AlignHCenter);
    QString cnpj = QStringLiteral("CNPJ:") + fpNFe.Emit.CNPJCPF;
    if (!fpNFe.Emit.IE.isEmpty()) cnpj += QStringLiteral(" IE:") + fpNFe.Emit.IE;
    if (!fpNFe.Emit.IM.isEmpty()) cnpj += QStringLiteral(" IM:") + fpNFe.Emit.IM;
    Texto(cnpj, normal, Qt::AlignHCenter);
    Texto(EnderecoEmitente(), normal, Qt::AlignHCenter);
    Regua();
    Texto(QStringLiteral("DANFE NFC-e - Documento Auxiliar\nda Nota Fiscal Eletrônica para Consumidor Final\n"
                         "DOCUMENTO CANCELADO"),
          Fonte(Pontos(11), true), Qt::AlignHCenter);
    if (!fResumido) Regua();
    if (!fpNFe.InfAdic.infCpl.isEmpty()) {
        Regua();
        Texto(QStringLiteral("AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE"), negrito);
        Texto(Linhas(fpNFe.InfAdic.infCpl), normal);
    }
    Regua();
    Texto(QStringLiteral("CONSUMIDOR"), negrito, Qt::AlignHCenter);
    const TDest& d = fpNFe.Dest;
    // The consumer block has three forms: foreign ID with name, NÃO IDENTIFICADO alone, or
    // document and name on two lines.
    if (!d.idEstrangeiro.isEmpty())
        Texto(IdentificacaoConsumidor(QStringLiteral("ID Estrangeiro: ")) + QLatin1Char(' ') + d.xNome,
              normal, Qt::AlignHCenter);
    else if (d.CNPJCPF.trimmed().isEmpty())
        Texto(IdentificacaoConsumidor({}), normal, Qt::AlignHCenter);
    else
        Texto(IdentificacaoConsumidor({}) + QStringLiteral("\n ") + d.xNome, normal, Qt::AlignHCenter);
    Texto(EnderecoConsumidor(), normal, Qt::AlignHCenter);
    Regua();
    QString ambiente;
    // Homologation takes precedence over contingency; a normal production note leaves the line
    // empty and unprinted.
    if (fpNFe.Ide.tpAmb == taHomologacao)
        ambiente = QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    else if (fpNFe.Ide.tpEmis != teNormal)
        ambiente = QStringLiteral("EMITIDA EM CONTINGÊNCIA");
    Texto(ambiente, negrito8, Qt::AlignHCenter);
    Texto(QStringLiteral("Número ") + Numero(fpNFe) + QStringLiteral(" - ") + QStringLiteral("Série ") +
              Serie(fpNFe),
          normal, Qt::AlignHCenter);
    Texto(QStringLiteral("Emissão ") + DataHora(fpNFe.Ide.dEmi) + QStringLiteral(" - ") +
              QStringLiteral("Via ") +
              (c.ViaConsumidor ? QStringLiteral("Consumidor") : QStringLiteral("Estabelecimento")),
          normal, Qt::AlignHCenter);
    Regua();
    // The URL is joined to its caption, so the caption prints even when no URL is available.
    Consulta(QStringLiteral("Consulte pela Chave de Acesso em ") + UrlConsulta());
    Texto(QStringLiteral("CHAVE DE ACESSO"), negrito, Qt::AlignHCenter);
    // Here the red warning depends on cStat alone, whatever the emission type.
    if (fpNFe.procNFe.cStat == 0)
        Texto(QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ"), normal, Qt::AlignHCenter, Qt::red);
    else
        Texto(LinhaChave(), normal, Qt::AlignHCenter);
    if (c.Cancelada) Texto(QStringLiteral("NFC-e CANCELADA"), negrito, Qt::AlignHCenter);
    Texto(fpNFe.procNFe.xMsg, normal, Qt::AlignHCenter);
    Regua();
    Texto(QStringLiteral("Consulta via leitor de QR Code"), normal, Qt::AlignHCenter);
    QRCode(137, 137);
    Texto(QStringLiteral("Protocolo de Autorização: ") + fpNFe.procNFe.nProt + QLatin1Char(' ') +
              DataHora(fpNFe.procNFe.dhRecbto),
          negrito8, Qt::AlignHCenter);
    Texto(c.Sistema.isEmpty() ? QString() : c.Sistema + QString(8, QLatin1Char(' ')),
          Fonte(Pontos(8), true, true), Qt::AlignRight);
    Espaco(c.EspacoFinal);
    return rlCancelamento.Preparar();
}
