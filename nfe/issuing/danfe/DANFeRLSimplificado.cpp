/*
 * Builds a narrow simplified DANFE for an NF-e as a stack of report bands on a 90 by 280 portrait
 * page. RLNFeBeforePrint sets the page, margin and title, then calls the Montar methods in a fixed
 * order, and each one appends its bands to RLNFe in print order. The band with the key, barcode
 * and protocol prints on page 1 only. The items come from a data source that stores the current
 * record in FNumItem, and the detail fields read that item when they are printed. Summary bands
 * for totals, bill, instalments and the tax estimate follow the items.
 */
#include "nfe/issuing/danfe/DANFeRLSimplificado.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"
#include "platform/core/Formatos.h"
#include "platform/core/Texto.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/MedidaTexto.h"

#include <algorithm>

namespace {

// Caps the instalment rows, so a note with 20 duplicates prints only the first 15.
constexpr int MaxDuplicatas = 15;

QString Dinheiro(const Currency& valor) {
    return FormatarDinheiro(valor.ToDouble());
}

// An invalid date/time gives an empty string, so the protocol and issue lines print nothing in its
// place.
QString DataHora(const QDateTime& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

// The status codes 101, 151 and 155 are all handled as cancellation, both for the protocol caption
// and for the "NF-e CANCELADA" notice.
bool Cancelamento(int cStat) {
    return cStat == 101 || cStat == 151 || cStat == 155;
}

// Either emission type switches the header to "CONTINGENCIA FS-DA" and replaces the addressee
// notice with the contingency text.
bool Contingencia(TdfTipoEmissao tpEmis) {
    return tpEmis == teContingencia || tpEmis == teFSDA;
}

} // namespace

// Text stored here replaces the printed protocol line; while it stays empty, MontarChave prints
// nProt followed by the receipt date/time.
void TfrlDANFeRLSimplificado::ProtocoloNFE(const QString& texto) {
    fpDANFe.Protocolo = texto;
}

QFont TfrlDANFeRLSimplificado::Fonte(double pontos, bool negrito) const {
    return FontesRelatorio::Fonte(QStringLiteral("Times New Roman"), pontos, negrito);
}

// Printable width in report units, already converted; callers get pixels back with w / Px(1).
double TfrlDANFeRLSimplificado::Largura() const {
    return RLNFe.Pagina.LarguraUtil();
}

// The band height is given in pixels and converted with Px.
TBanda& TfrlDANFeRLSimplificado::Banda(TTipoBanda tipo, double alturaPx) {
    return RLNFe.AdicionarBanda(tipo, Px(alturaPx));
}

// x, y and h are in pixels and go through Px, but w is passed on as it is, so callers give widths
// in report units, such as Largura() or Px(...).
TElemento& TfrlDANFeRLSimplificado::Texto(TBanda& b, double x, double y, double w, double h,
                                          const QString& texto, const QFont& fonte,
                                          Qt::Alignment alinhamento) {
    return b.Adicionar(TElemento::Rotulo({Px(x), Px(y), w, Px(h)}, texto, fonte, alinhamento));
}

// Joins the parts with ", " and ends with "city/ UF". A number of "0" and an empty complement or
// district are skipped. Example: street "Rua A", number "0", district "Centro", city "X", UF "SP"
// gives "Rua A, Centro, X/ SP". An empty number is not "0", so it still adds ", ".
QString TfrlDANFeRLSimplificado::Endereco(const TEndereco& e) const {
    QString s = e.xLgr;
    if (e.nro != QLatin1String("0")) s += QStringLiteral(", ") + e.nro;
    if (!e.xCpl.isEmpty()) s += QStringLiteral(", ") + e.xCpl;
    if (!e.xBairro.isEmpty()) s += QStringLiteral(", ") + e.xBairro;
    return s + QStringLiteral(", ") + e.xMun + QStringLiteral("/ ") + e.UF;
}

void TfrlDANFeRLSimplificado::MontarChave() {
    const QString chave = ChaveLimpa(fpNFe.infNFe.ID);
    TBanda& b = Banda(TTipoBanda::Titulo, 118);
    const double w = Largura();
    Texto(b, 0, 0, w, 18, QStringLiteral("DANFE Simplificado da NF-e"), Fonte(10, true), Qt::AlignCenter);
    // The barcode is drawn only for a cleaned key of exactly 44 characters; otherwise its 40 px
    // slot stays blank and the grouped key text still prints.
    if (chave.size() == 44)
        b.Adicionar(TElemento::CodigoBarras({0, Px(20), w, Px(40)}, TTipoCodigoBarras::Code128, chave));
    Texto(b, 0, 62, w, 12, QStringLiteral("CHAVE DE ACESSO"), Fonte(7, true), Qt::AlignCenter);
    Texto(b, 0, 74, w, 12, FormatarChaveEmGrupos(chave), Fonte(7), Qt::AlignCenter);
    QString descricao = QStringLiteral("Protocolo de Autorização:");
    const int cStat = fpNFe.procNFe.cStat;
    // The caption is chosen only for normal or SCAN emission. Other emission types, and status
    // codes not listed, keep the default caption with the trailing colon.
    if (fpNFe.Ide.tpEmis == teNormal || fpNFe.Ide.tpEmis == teSCAN) {
        if (cStat == 100)
            descricao = QStringLiteral("Protocolo de Autorização");
        else if (Cancelamento(cStat))
            descricao = QStringLiteral("Protocolo de Homologação de Cancelamento");
        else if (cStat == 110)
            descricao = QStringLiteral("Protocolo de Denegação de Uso");
    }
    Texto(b, 0, 88, w, 12, descricao, Fonte(7, true), Qt::AlignCenter);
    const QString protocolo = !fpDANFe.Protocolo.isEmpty()
                                  ? fpDANFe.Protocolo
                                  : fpNFe.procNFe.nProt + QLatin1Char(' ') + DataHora(fpNFe.procNFe.dhRecbto);
    Texto(b, 0, 102, w, 12, protocolo, Fonte(7), Qt::AlignCenter);
    // Returning false on later pages suppresses the band, so the key and protocol appear on page 1
    // only.
    b.AntesImprimir = [this](TBanda&) { return RLNFe.PaginaAtual() == 1; };
}

void TfrlDANFeRLSimplificado::MontarEmitente() {
    QImage logo;
    const bool comLogo = TDFeReportFortes::CarregarLogo(logo, fpDANFe.Logo);
    const bool expande = fpDANFe.ExpandeLogoMarca;
    // The band height is 80 px without a logo, 120 px with a normal logo and 188 px with an
    // expanded one.
    TBanda& b = Banda(TTipoBanda::Titulo, !comLogo ? 80 : expande ? 188 : 120);
    b.Adicionar(TElemento::Linha({0, 0}, {Largura(), 0}));
    double topo = 13;
    if (comLogo) {
        TElemento& imagem = b.Adicionar(
            TElemento::Imagem({Px(2), Px(13), Px(expande ? 284 : 100), Px(expande ? 108 : 50)}, logo));
        if (expande) TDFeReportFortes::AjustarLogo(imagem, fpDANFe.ExpandeLogoMarcaConfig);
        // The issuer text starts 3 px below the logo's bottom edge, converted back to pixels.
        // Without a logo it starts at 13 px.
        topo = imagem.Area.bottom() / Px(1) + 3;
    }
    const QString texto = fpDANFe.ManterNomeImpresso(fpNFe.Emit.xNome, fpNFe.Emit.xFant) + QLatin1Char('\n') +
                          Endereco(fpNFe.Emit.EnderEmit) + QLatin1Char('\n') + QStringLiteral("CNPJ: ") +
                          FormatarCNPJCPFDANFE(fpNFe.Emit.CNPJCPF) + QStringLiteral(" IE: ") + fpNFe.Emit.IE;
    TElemento& memo = Texto(b, 0, topo, Largura(), 60, texto, Fonte(7), Qt::AlignLeft | Qt::AlignTop);
    memo.QuebraLinha = true;
    // Lets the band grow with the wrapped name and address text.
    b.Cresce = true;
}

void TfrlDANFeRLSimplificado::MontarDadosGerais() {
    TBanda& b = Banda(TTipoBanda::CabecalhoColunas, 62);
    const double w = Largura();
    Texto(b, 0, 0, w, 16,
          Contingencia(fpNFe.Ide.tpEmis) ? QStringLiteral("CONTINGENCIA FS-DA")
                                         : QStringLiteral("EMISSÃO NORMAL"),
          Fonte(9, true), Qt::AlignCenter);
    Texto(b, 0, 18, w - Px(20), 14, QStringLiteral("0 - ENTRADA / 1 - SAÍDA"), Fonte(7));
    b.Adicionar(TElemento::Retangulo({w - Px(18), Px(18), Px(16), Px(14)}));
    // The width is converted back to pixels, so the digit sits in the 16 px box that starts 18 px
    // left of the right edge.
    Texto(b, w / Px(1) - 18, 18, Px(16), 14,
          fpNFe.Ide.tpNF == tnEntrada ? QStringLiteral("0") : QStringLiteral("1"), Fonte(8, true),
          Qt::AlignCenter);
    // The number is grouped by the mask "000,000,000" and the series is padded to three digits.
    Texto(b, 0, 33, w, 14,
          QStringLiteral("Número: ") +
              Formatos::FormatarNumero(QStringLiteral("000,000,000"), double(fpNFe.Ide.nNF)) +
              QStringLiteral(" - Série: ") +
              Formatos::FormatarNumero(QStringLiteral("000"), double(fpNFe.Ide.serie)),
          Fonte(8, true));
    Texto(b, 0, 47, w, 14, QStringLiteral("Emissão: ") + DataHora(fpNFe.Ide.dEmi), Fonte(8));
}

void TfrlDANFeRLSimplificado::MontarDestinatario() {
    QString mensagem;
    const int cStat = fpNFe.procNFe.cStat;
    // Each later assignment overrides the earlier ones. A status message replaces the homologation
    // notice, and the contingency notice replaces both.
    if (fpNFe.Ide.tpAmb == taHomologacao) mensagem = QStringLiteral("HOMOLOGAÇÂO - SEM VALOR FISCAL");
    // Only a positive status changes the notice. Status 100 keeps whatever was set before, which
    // is either nothing or the homologation text.
    if (cStat > 0) {
        if (fpDANFe.Cancelada || Cancelamento(cStat))
            mensagem = QStringLiteral("NF-e CANCELADA");
        else if (cStat == 110)
            mensagem = QStringLiteral("NF-e DENEGADA");
        else if (cStat != 100)
            mensagem = fpNFe.procNFe.xMotivo;
    }
    if (Contingencia(fpNFe.Ide.tpEmis))
        mensagem = QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos");
    TBanda& b = Banda(TTipoBanda::CabecalhoColunas, 14);
    b.Cresce = true;
    const double w = Largura();
    Texto(b, 0, 0, w, 14, QStringLiteral("DESTINATÁRIO"), Fonte(8, true));
    const QString memo = (mensagem.isEmpty() ? QString() : mensagem + QLatin1Char('\n')) + fpNFe.Dest.xNome +
                         QLatin1Char('\n') + Endereco(fpNFe.Dest.EnderDest) + QLatin1Char('\n') +
                         QStringLiteral("CPF/CNPJ: ") + FormatarCNPJCPFDANFE(fpNFe.Dest.CNPJCPF) +
                         QStringLiteral(" IE: ") + fpNFe.Dest.IE;
    // The memo gets zero height and word wrap, so the growing band takes its room from the text.
    Texto(b, 0, 14, w, 0, memo, Fonte(7), Qt::AlignLeft | Qt::AlignTop).QuebraLinha = true;
}

void TfrlDANFeRLSimplificado::MontarItens() {
    const double w = Largura();
    const QFont titulo = Fonte(6, true);
    const QFont fonte = Fonte(7);
    // Every column position and width is a fraction of the printable width.
    const auto coluna = [&](double fracao) { return w * fracao; };
    TBanda& cab = Banda(TTipoBanda::CabecalhoColunas, 26);
    const bool simples = fpNFe.Emit.CRT == crtSimplesNacional;
    cab.Adicionar(TElemento::Rotulo({0, 0, coluna(0.12), Px(12)}, QStringLiteral("Item"), titulo));
    cab.Adicionar(
        TElemento::Rotulo({coluna(0.12), 0, coluna(0.2), Px(12)}, QStringLiteral("Codigo"), titulo));
    cab.Adicionar(TElemento::Rotulo({coluna(0.32), 0, coluna(0.68), Px(12)},
                                    QStringLiteral("Descrição do Produto"), titulo));
    // The quantity, right-aligned, ends 1 mm short of its column, so that it never runs into the unit
    // that starts there.
    const struct {
        double x, w;
        const char* texto;
        Qt::Alignment alinhamento;
        double recuo; // mm
    } segunda[] = {{0, 0.12, "Cfop", Qt::AlignLeft, 0},
                   {0.12, 0.1, simples ? "Csosn" : "Cst", Qt::AlignLeft, 0},
                   {0.22, 0.18, "Qtd", Qt::AlignRight, 1},
                   {0.4, 0.1, "Und", Qt::AlignLeft, 0},
                   {0.5, 0.25, "V.Unit. (R$)", Qt::AlignRight, 0},
                   {0.75, 0.25, "V.Item (R$)", Qt::AlignRight, 0}};
    for (const auto& c : segunda)
        cab.Adicionar(TElemento::Rotulo({coluna(c.x), Px(13), coluna(c.w) - c.recuo, Px(12)},
                                        QString::fromUtf8(c.texto), titulo,
                                        c.alinhamento | Qt::AlignVCenter));
    cab.Adicionar(TElemento::Linha({0, Px(25.5)}, {w, Px(25.5)}));

    // The callback gets a 1-based record number and stores the matching zero-based item index. It
    // returns false past the last item, which ends the details. Example: with 3 items, records 1
    // to 3 print items 0 to 2, and record 4 stops.
    RLNFe.Dados = TFonteDados([this](int registro) {
        FNumItem = registro - 1;
        return registro <= fpNFe.Det.Count();
    });
    TBanda& b = Banda(TTipoBanda::Detalhe, 28);
    // Reads fpNFe.Det at the current FNumItem on each call, so fields evaluated at print time show
    // the item being printed.
    const auto det = [this]() -> const TDetCollectionItem& { return fpNFe.Det[FNumItem]; };
    b.Adicionar(TElemento::Campo(
        {0, 0, coluna(0.12), Px(12)},
        [this] { return Formatos::FormatarNumero(QStringLiteral("000"), double(FNumItem + 1)); }, fonte,
        Qt::AlignLeft | Qt::AlignTop));
    b.Adicionar(TElemento::Campo(
        {coluna(0.12), 0, coluna(0.2), Px(12)},
        [this, det] { return fpDANFe.ManterCodigo(det().Prod.cEAN, det().Prod.cProd); }, fonte,
        Qt::AlignLeft | Qt::AlignTop));
    // The description must be the third element added to this band, because AntesImprimir finds it
    // at index 2.
    TElemento& descricao = b.Adicionar(TElemento::Campo(
        {coluna(0.32), 0, coluna(0.68), Px(12)},
        [det] {
            QString texto = det().Prod.xProd;
            // Additional product information follows a blank line, with the prefix "InfAd: ".
            if (!det().infAdProd.isEmpty()) texto += QStringLiteral("\n\nInfAd: ") + det().infAdProd;
            return texto;
        },
        fonte, Qt::AlignLeft | Qt::AlignTop));
    descricao.QuebraLinha = true;
    // The order must match the segunda array, because valores[i] is placed in the column
    // segunda[i].
    const auto valores = std::vector<std::function<QString()>>{
        [det] { return det().Prod.CFOP; },
        [this, det] {
            const TICMS& icms = det().Imposto.ICMS;
            // The origin comes first, then the CSOSN for Simples Nacional issuers or the CST for
            // the others.
            return OrigemMercadoriaToStr(icms.orig) + (fpNFe.Emit.CRT == crtSimplesNacional
                                                           ? CSOSNIcmsToStr(icms.CSOSN)
                                                           : CSTICMSToStr(icms.CST));
        },
        [this, det] { return fpDANFe.FormatarQuantidade(det().Prod.qCom.ToDouble(), true); },
        [det] { return det().Prod.uCom; },
        [this, det] { return fpDANFe.FormatarValorUnitario(det().Prod.vUnCom); },
        [det] { return Dinheiro(det().Prod.vProd); }};
    for (std::size_t i = 0; i < valores.size(); ++i)
        b.Adicionar(
            TElemento::Campo({coluna(segunda[i].x), Px(13), coluna(segunda[i].w) - segunda[i].recuo, Px(12)},
                             valores[i], fonte, segunda[i].alinhamento | Qt::AlignVCenter));
    b.Adicionar(TElemento::Linha({0, Px(27)}, {w, Px(27)}));
    // The second row and the closing line follow the description's lines.
    b.AntesImprimir = [this, fonte](TBanda& banda) {
        TElemento& d = banda.Elementos[2];
        // Height = max(12 px, wrapped lines × line height), measured on the text being printed
        // now. A one-line description keeps the 12 px minimum.
        const double altura =
            std::max(Px(12), MedidaTexto::Linhas(d.TextoAtual(), fonte, d.Area.width(), true).size() *
                                 MedidaTexto::AlturaLinha(fonte));
        d.Area.setHeight(altura);
        // Every element after the description is a second-row field or the closing line. The
        // fields move to 1 px below the description, the line to 15 px below it, and the band
        // becomes 16 px taller than it. With a 12 px description this gives the designed positions
        // of 13, 27 and 28 px.
        for (std::size_t i = 3; i < banda.Elementos.size(); ++i) {
            TElemento& e = banda.Elementos[i];
            if (e.Tipo == TTipoElemento::Linha)
                e.Area = QRectF(0, altura + Px(15), Largura(), 0);
            else
                e.Area.moveTop(altura + Px(1));
        }
        banda.Altura = altura + Px(16);
        return true;
    };
    // The footer line closes the item list at the bottom of every page.
    TBanda& rodape = Banda(TTipoBanda::RodapePagina, 2);
    rodape.Adicionar(TElemento::Linha({0, Px(1)}, {w, Px(1)}));
}

void TfrlDANFeRLSimplificado::MontarTotais() {
    TBanda& b = Banda(TTipoBanda::Resumo, 28);
    const double w = Largura();
    Texto(b, 0, 0, w / 2, 28, QStringLiteral("Qtde Total de Itens\nValor Total"), Fonte(8, true),
          Qt::AlignLeft | Qt::AlignTop);
    // The x position is given in pixels, because Texto converts x with Px; the width stays in
    // units.
    Texto(b, w / 2 / Px(1), 0, w / 2, 28,
          QString::number(fpNFe.Det.Count()) + QLatin1Char('\n') + Dinheiro(fpNFe.Total.ICMSTot.vNF),
          Fonte(8, true), Qt::AlignRight | Qt::AlignTop);
}

void TfrlDANFeRLSimplificado::MontarFatura() {
    if (!fpDANFe.ExibeCampoFatura) return;
    const TFat& fat = fpNFe.Cobr.Fat;
    QString pagamento;
    bool mostrar = true;
    // Before version 4, indPag picks the caption, and "OUTROS" shows only when there is an invoice
    // number. From version 4 on, the block shows only with an invoice number.
    if (fpNFe.infNFe.GetVersao() < 4) {
        switch (fpNFe.Ide.indPag) {
        case ipVista:
            pagamento = QStringLiteral("PAGAMENTO A VISTA");
            break;
        case ipPrazo:
            pagamento = QStringLiteral("PAGAMENTO A PRAZO");
            break;
        default:
            pagamento = QStringLiteral("OUTROS");
            mostrar = !fat.nFat.isEmpty();
        }
    } else {
        pagamento = QStringLiteral("Fatura");
        mostrar = !fat.nFat.isEmpty();
    }
    if (!mostrar) return;
    TBanda& b = Banda(TTipoBanda::Resumo, 46);
    const double w = Largura();
    Texto(b, 0, 0, w, 14, QStringLiteral("FATURA"), Fonte(8, true));
    Texto(b, 0, 14, w, 12, pagamento, Fonte(7, true));
    // Without an invoice number, only the caption prints, while the band keeps its 46 px height.
    if (fat.nFat.isEmpty()) return;
    const QStringList titulos{QStringLiteral("NÚMERO"), QStringLiteral("Valor"), QStringLiteral("Desconto"),
                              QStringLiteral("Valor Liquido")};
    const QStringList valores{fat.nFat, Dinheiro(fat.vOrig), Dinheiro(fat.vDesc), Dinheiro(fat.vLiq)};
    // Each value under its caption, on a line of its own.
    for (int i = 0; i < 4; ++i) {
        b.Adicionar(TElemento::Rotulo({w / 4 * i, Px(26), w / 4, Px(8)}, titulos[i], Fonte(5)));
        b.Adicionar(TElemento::Rotulo({w / 4 * i, Px(34), w / 4, Px(11)}, valores[i], Fonte(7)));
    }
}

void TfrlDANFeRLSimplificado::MontarDuplicatas() {
    const TDupCollection& dup = fpNFe.Cobr.Dup;
    // Zero instalments add no band at all, not even the header.
    const int linhas = std::min(dup.Count(), MaxDuplicatas);
    if (linhas == 0) return;
    const double w = Largura();
    TBanda& cab = Banda(TTipoBanda::Resumo, 26);
    Texto(cab, 0, 0, w, 14, QStringLiteral("DUPLICATAS"), Fonte(8, true));
    Texto(cab, 0, 14, w * 0.4, 12, QStringLiteral("Nº DUPLICATA"), Fonte(6, true));
    cab.Adicionar(
        TElemento::Rotulo({w * 0.4, Px(14), w * 0.3, Px(12)}, QStringLiteral("VENC."), Fonte(6, true)));
    cab.Adicionar(TElemento::Rotulo({w * 0.7, Px(14), w * 0.3, Px(12)}, QStringLiteral("VALOR"),
                                    Fonte(6, true), Qt::AlignRight | Qt::AlignVCenter));
    // A single band, 22 px per row, holds all the rows kept by the cap.
    TBanda& b = Banda(TTipoBanda::Resumo, 22.0 * linhas);
    for (int i = 0; i < linhas; ++i) {
        const double y = Px(22.0 * i);
        b.Adicionar(TElemento::Rotulo({0, y, w * 0.4, Px(22)}, dup[i].nDup, Fonte(7)));
        b.Adicionar(TElemento::Rotulo(
            {w * 0.4, y, w * 0.3, Px(22)},
            dup[i].dVenc.isValid() ? dup[i].dVenc.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
            Fonte(7)));
        b.Adicionar(TElemento::Rotulo({w * 0.7, y, w * 0.3, Px(22)}, Dinheiro(dup[i].vDup), Fonte(7),
                                      Qt::AlignRight | Qt::AlignVCenter));
    }
}

void TfrlDANFeRLSimplificado::MontarTributos() {
    const TICMSTot& t = fpNFe.Total.ICMSTot;
    // Total tax as a percentage of the note value. It is zero when vNF is not positive, which
    // avoids a division by zero. Example: tax of 25 on a note of 100 gives 25.
    const double percentual = t.vNF > Currency() ? t.vTotTrib.ToDouble() * 100 / t.vNF.ToDouble() : 0;
    TBanda& b = Banda(TTipoBanda::Resumo, 16);
    b.Adicionar(TElemento::Linha({0, 0}, {Largura(), 0}));
    Texto(b, 0, 2, Largura(), 14,
          QStringLiteral("Valor aprox. dos tributos: ") + Dinheiro(t.vTotTrib) + QLatin1Char('(') +
              FormatarDinheiro(percentual) + QStringLiteral("%)(Fonte: IBPT)"),
          Fonte(7));
}

void TfrlDANFeRLSimplificado::RLNFeBeforePrint() {
    RLNFe.Pagina.Tamanho = QSizeF(90, 280);
    RLNFe.Pagina.Orientacao = TConfigPagina::Retrato;
    TDFeReportFortes::AjustarMargem(RLNFe, fpDANFe);
    RLNFe.Titulo = QStringLiteral("NF-e: ") +
                   Formatos::FormatarNumero(QStringLiteral("000,000,000"), double(fpNFe.Ide.nNF));
    // Bands print in the order they are added, so this call order sets the layout from the title
    // down to the tax line.
    MontarChave();
    MontarEmitente();
    MontarDadosGerais();
    MontarDestinatario();
    MontarItens();
    MontarTotais();
    MontarFatura();
    MontarDuplicatas();
    MontarTributos();
}
