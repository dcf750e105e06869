/*
 * Builds the portrait A4 DANFE as an ordered list of report bands. RLNFeBeforePrint sets the page,
 * margins, value-column geometry and the split of the additional data into fields that later
 * builders read, then calls the Montar* builders in a fixed order. Each builder appends its bands
 * through Banda, which converts pixel heights to the report's millimetres, so call order is band
 * order. Item rows come from a data source that stores the current record in FNumItem; the detail
 * bands' AntesImprimir callbacks read it to fill their named elements before each row prints.
 */
#include "nfe/issuing/danfe/DANFeRLRetrato.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/issuing/danfe/DadosDANFeRL.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Formatos.h"
#include "platform/core/Texto.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/MedidaTexto.h"

#include <QFileInfo>

namespace {

// Width of every box in report pixels; all x positions below are absolute within 0..740, and each
// row of boxes sums to this width.
constexpr double Largura = 740; // boxes, in report pixels
// Title labels take this height, so each block's boxes start at y = Titulo.
constexpr double Titulo = 11;   // height of a section title

} // namespace

using namespace DesenhoDANFe;

// The number padded by Texto::ZerosEsquerda to nine places, after the "Nº " prefix.
QString TfrlDANFeRLRetrato::Numero() const {
    return QStringLiteral("Nº ") + Texto::ZerosEsquerda(QString::number(fpNFe.Ide.nNF), 9);
}

// The series padded the same way to three places, after "SÉRIE ".
QString TfrlDANFeRLRetrato::Serie() const {
    return QStringLiteral("SÉRIE ") + Texto::ZerosEsquerda(QString::number(fpNFe.Ide.serie), 3);
}

// Heights are given in report pixels and converted by Px; AdicionarBanda appends to RLNFe, so
// bands print in the order the builders add them.
TBanda& TfrlDANFeRLRetrato::Banda(TTipoBanda tipo, double alturaPx) {
    return RLNFe.AdicionarBanda(tipo, Px(alturaPx));
}

// The caption is bottom-aligned within its Titulo-high strip, so it sits on the box that starts
// right below it.
void TfrlDANFeRLRetrato::Secao(TBanda& b, double y, const QString& titulo) {
    b.Adicionar(TElemento::Rotulo({0, Px(y), Px(Largura), Px(Titulo)}, titulo,
                                  FDesenho.Fonte(clSecao, 6, true), Qt::AlignLeft | Qt::AlignBottom));
}

// AntesImprimir returning false suppresses the band on every page after the first. A page footer
// is also marked invisible once it has printed, so it stays hidden afterwards.
void TfrlDANFeRLRetrato::SoPrimeiraPagina(TBanda& b) {
    b.AntesImprimir = [this](TBanda&) { return RLNFe.PaginaAtual() == 1; };
    if (b.Tipo == TTipoBanda::RodapePagina) b.AposImprimir = [](TBanda& banda) { banda.Visivel = false; };
}

// Splits text into the longest prefix that, wrapped to larguraMm, fits alturaMm, and the
// remainder. Cuts fall only at a space, CR or LF, and the delimiter belongs to neither part. If
// the whole text fits, the remainder is empty; if no cut above position 0 exists, the first part
// is empty and everything becomes the remainder.
std::pair<QString, QString> TfrlDANFeRLRetrato::DividirTexto(const QString& texto, const QFont& fonte,
                                                             double larguraMm, double alturaMm) {
    // Height of a wrapped text: its line count times the font's line height, in millimetres.
    const auto altura = [&](const QString& s) {
        return MedidaTexto::Linhas(s, fonte, larguraMm, true).size() * MedidaTexto::AlturaLinha(fonte);
    };
    // The 0.001 mm slack keeps a text whose height equals the limit, except for rounding, from
    // being split.
    if (altura(texto) <= alturaMm + 0.001) return {texto, {}};
    QString atual = texto;
    // Each pass cuts at the last delimiter of the current prefix, so the prefix loses one word at
    // a time. Example: "A B C" that does not fit tries "A B" (cut at 3), then "A" (cut at 1).
    int p = 0;
    do {
        p = int(std::max({atual.lastIndexOf(QLatin1Char(' ')), atual.lastIndexOf(QLatin1Char('\r')),
                          atual.lastIndexOf(QLatin1Char('\n'))}));
        // No delimiter left, or only one at index 0: nothing can be kept, so the whole text goes
        // to the remainder.
        if (p <= 0) return {QString(), texto};
        atual = texto.left(p);
        // A CR LF pair is one delimiter: the part kept does not end with its CR.
        while (atual.endsWith(QLatin1Char('\r')))
            atual.chop(1);
    } while (altura(atual) > alturaMm + 0.001);
    // The remainder starts after the delimiter at p. For a CR LF pair, p is at the LF, so the
    // remainder starts cleanly after the pair.
    return {atual, texto.mid(p + 1)};
}

// The receipt stub. Its band is a page header or footer by PosCanhoto and prints on page 1 only.
// prlBarra gives a taller layout with a barcode. Otherwise a 57-pixel layout with the number box
// at the right is used. On a continuous form the frame, rules and fixed captions are skipped, and
// only the variable data is drawn.
void TfrlDANFeRLRetrato::MontarCanhoto() {
    const TVzNFeDANFeRL& d = fpDANFe;
    const bool continuo = d.FormularioContinuo;
    const TDadosDANFeRL dados(fpDANFe, fpNFe);
    const QString resumo = dados.ResumoCanhoto();
    const QString frase = dados.FraseCanhoto();
    // y of the rule under the receipt phrase in the standard layout; it drops to 25 when the
    // summary needs the second text line.
    const double linha = d.ExibeResumoCanhoto ? 25 : 15;
    const TTipoBanda tipo = d.PosCanhoto == prRodape ? TTipoBanda::RodapePagina : TTipoBanda::CabecalhoPagina;
    if (d.PosCanhotoLayout == prlBarra) {
        // With the summary the bar layout is 85 px high, otherwise 65.
        const double altura = d.ExibeResumoCanhoto ? 85 : 65;
        TBanda& b = Banda(tipo, altura);
        SoPrimeiraPagina(b);
        // The rule under the text rows: 51 px with the summary line, 20 without.
        const double hLinha = d.ExibeResumoCanhoto ? 16 + 15 + 20 : 10 + 10;
        if (!continuo) {
            b.Adicionar(TElemento::Retangulo({0, 0, Px(Largura), Px(altura)}, 0.2));
            FDesenho.Linha(b, 0, hLinha, 447, hLinha);
            FDesenho.Linha(b, 447, 0, 447, altura);
            FDesenho.Linha(b, 150, hLinha, 150, altura);
            FDesenho.Encaixar(FDesenho.Texto(b, 3, 1, 440, 15, frase, FDesenho.Fonte(clInfAdic, 6)));
            FDesenho.Texto(b, 2, hLinha + 1, 145, 9, QStringLiteral("DATA DE RECEBIMENTO"),
                           FDesenho.Fonte(clTitulo, 5));
            FDesenho.Texto(b, 152, hLinha + 1, 290, 9,
                           QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"),
                           FDesenho.Fonte(clTitulo, 5));
        }
        if (d.ExibeResumoCanhoto)
            FDesenho.Encaixar(
                FDesenho.Texto(b, 3, 16, 440, 15, resumo, FDesenho.Fonte(clInfAdic, 6), Centro));
        FDesenho.Texto(b, 450, 2, 40, 14, QStringLiteral("NF-e"), FDesenho.Fonte(clNenhuma, 10, true));
        FDesenho.Texto(b, 490, 2, 110, 14, Numero(), FDesenho.Fonte(clNenhuma, 10, true));
        FDesenho.Texto(b, 600, 2, 138, 14, Serie(), FDesenho.Fonte(clNenhuma, 10, true));
        // The barcode fills from 3 px below the rule to 3 px above the bottom. With the summary:
        // 85 - 51 - 6 = 28 px high.
        b.Adicionar(TElemento::CodigoBarras({Px(450), Px(hLinha + 3), Px(287), Px(altura - hLinha - 6)},
                                            TTipoCodigoBarras::Code128, ChaveLimpa(fpNFe.infNFe.ID)));
        // Stops here so the standard layout below is not added as well.
        return;
    }
    // Standard layout: the phrase spans the left 602 px, and the number box takes the remaining
    // 138 px at the right.
    TBanda& b = Banda(tipo, 57);
    SoPrimeiraPagina(b);
    if (!continuo) {
        b.Adicionar(TElemento::Retangulo({0, 0, Px(Largura), Px(57)}, 0.2));
        FDesenho.Linha(b, 0, linha, 602, linha);
        FDesenho.Linha(b, 602, 0, 602, 57);
        FDesenho.Linha(b, 150, linha, 150, 57);
        FDesenho.Encaixar(FDesenho.Texto(b, 3, 1, 596, 13, frase, FDesenho.Fonte(clRecibo, 6)));
        FDesenho.Texto(b, 2, linha + 3, 145, 9, QStringLiteral("DATA DE RECEBIMENTO"),
                       FDesenho.Fonte(clTitulo, 5));
        FDesenho.Texto(b, 152, linha + 3, 445, 9, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"),
                       FDesenho.Fonte(clTitulo, 5));
        FDesenho.Texto(b, 604, 3, 134, 14, QStringLiteral("NF-e"), FDesenho.Fonte(clNenhuma, 12, true),
                       Centro);
    }
    if (d.ExibeResumoCanhoto)
        FDesenho.Encaixar(FDesenho.Texto(b, 3, 13, 596, 11, resumo, FDesenho.Fonte(clInfAdic, 6), Centro));
    // Number and series print even on a continuous form; only the "NF-e" caption above them is
    // skipped.
    FDesenho.Texto(b, 604, 19, 134, 14, Numero(), FDesenho.Fonte(clNenhuma, 9, true), Centro);
    FDesenho.Texto(b, 604, 35, 134, 14, Serie(), FDesenho.Fonte(clNenhuma, 9, true), Centro);
}

// A 10-pixel band with a dashed line at mid-height, of the same header or footer type as the stub
// and also page 1 only. On a continuous form the band is still added, to keep the spacing, but
// left empty.
void TfrlDANFeRLRetrato::MontarDivisao() {
    const TTipoBanda tipo =
        fpDANFe.PosCanhoto == prRodape ? TTipoBanda::RodapePagina : TTipoBanda::CabecalhoPagina;
    TBanda& b = Banda(tipo, 10);
    SoPrimeiraPagina(b);
    if (fpDANFe.FormularioContinuo) return;
    TElemento& l = b.Adicionar(TElemento::Linha({0, Px(5)}, {Px(Largura), Px(5)}, 0.2));
    l.Estilo = Qt::DashLine;
}

// The header repeated on every page: the issuer, DANFE and key boxes (topo high), then two rows of
// h-high boxes. Status bars and the contingency notice are added as separate column-header bands
// after it.
void TfrlDANFeRLRetrato::MontarEmitente() {
    const TVzNFeDANFeRL& d = fpDANFe;
    const TNFe& n = fpNFe;
    const bool continuo = d.FormularioContinuo;
    const double h = FAltura;
    const double topo = 130;
    // Example: with h = 30 the band is 130 + 60 + 2 = 192 px.
    TBanda& b = Banda(TTipoBanda::CabecalhoPagina, topo + 2 * h + 2);

    // Issuer box.
    const bool temLogo = TDFeReportFortes::CarregarLogo(FLogo, d.Logo);
    if (!continuo) {
        b.Adicionar(TElemento::Retangulo({0, 0, Px(270), Px(topo)}, 0.2));
        FDesenho.Texto(b, 3, 1, 264, 9, QStringLiteral("IDENTIFICAÇAO DO EMITENTE"),
                       FDesenho.Fonte(clTitulo, 5));
    }
    const TDadosDANFeRL dados(fpDANFe, fpNFe);
    const QString endereco = dados.EnderecoEmitente();

    // Default placement: an 80x80 logo at the left, the name across the top, and the address
    // beside the logo. Without a logo, the address takes the full 264 px.
    QRectF logo(3, 40, 80, 80), nome(3, 11, 264, 28), ender(86, 40, 181, topo - 40 - 5);
    if (!temLogo) ender = QRectF(3, 40, 264, topo - 40 - 5);
    // LogoemCima stacks the logo, name and address vertically and replaces all three rectangles.
    if (d.LogoemCima) {
        logo = QRectF(8, 16, 258, 42);
        nome = QRectF(8, 58, 255, 22);
        ender = QRectF(8, 80, 255, topo - 80 - 2);
    }
    // ExpandeLogoMarca lets the logo fill almost the whole issuer box; the name and address are
    // then not drawn at all.
    if (d.ExpandeLogoMarca) logo = QRectF(2, 14, 268, 101);
    if (temLogo && !continuo) {
        TElemento& img = b.Adicionar(
            TElemento::Imagem({Px(logo.x()), Px(logo.y()), Px(logo.width()), Px(logo.height())}, FLogo));
        if (d.ExpandeLogoMarca) TDFeReportFortes::AjustarLogo(img, d.ExpandeLogoMarcaConfig);
    }
    if (!d.ExpandeLogoMarca && !continuo) {
        TElemento& e =
            b.Adicionar(TElemento::Rotulo({Px(nome.x()), Px(nome.y()), Px(nome.width()), Px(nome.height())},
                                          d.ManterNomeImpresso(n.Emit.xNome, n.Emit.xFant),
                                          FDesenho.Fonte(clRazaoSocial, 8, true), Centro));
        // Long names wrap and shrink to fit the 28-px box instead of overflowing.
        e.QuebraLinha = true;
        e.AjustarFonte = true;
        // A configured address font size of 0 or less falls back to 7.
        const int tamanho = d.Fonte.TamanhoFonteEndereco > 0 ? d.Fonte.TamanhoFonteEndereco : 7;
        TElemento& a = b.Adicionar(
            TElemento::Rotulo({Px(ender.x()), Px(ender.y()), Px(ender.width()), Px(ender.height())}, endereco,
                              FDesenho.Fonte(clNenhuma, tamanho), Qt::AlignHCenter | Qt::AlignTop));
        a.QuebraLinha = true;
        a.AjustarFonte = true;
    }

    // DANFE block.
    if (!continuo) {
        b.Adicionar(TElemento::Retangulo({Px(270), 0, Px(110), Px(topo)}, 0.2));
        FDesenho.Texto(b, 272, 3, 106, 18, QStringLiteral("DANFE"), FDesenho.Fonte(clNenhuma, 12, true),
                       Centro);
        FDesenho.Texto(b, 272, 21, 106, 9, QStringLiteral("DOCUMENTO AUXILIAR DA"),
                       FDesenho.Fonte(clNenhuma, 6), Centro);
        FDesenho.Texto(b, 272, 30, 106, 9, QStringLiteral("NOTA FISCAL ELETRÔNICA"),
                       FDesenho.Fonte(clNenhuma, 6), Centro);
        FDesenho.Texto(b, 278, 44, 60, 9, QStringLiteral("0 - ENTRADA"), FDesenho.Fonte(clNenhuma, 6));
        FDesenho.Texto(b, 278, 54, 60, 9, QStringLiteral("1 - SAÍDA"), FDesenho.Fonte(clNenhuma, 6));
        b.Adicionar(TElemento::Retangulo({Px(345), Px(44), Px(20), Px(20)}, 0.2));
    }
    // The operation type digit is drawn into the 20x20 box even on a continuous form.
    FDesenho.Texto(b, 345, 44, 20, 20, tpNFToStr(n.Ide.tpNF), FDesenho.Fonte(clCampo, 10, true), Centro);
    const bool courier = d.Fonte.Nome == nfCourierNew;
    // With Courier New the number uses size 6 instead of 9, as that font's fixed-width glyphs are
    // wider.
    FDesenho.Texto(b, 272, 71, 106, 16, Numero(), FDesenho.Fonte(clNenhuma, courier ? 6 : 9, true), Centro);
    FDesenho.Texto(b, 272, 86, 106, 14, Serie(), FDesenho.Fonte(clNenhuma, 9, true), Centro);
    // A Sistema element whose placeholders are filled with the page counts at print time.
    b.Adicionar(TElemento::Sistema({Px(272), Px(102), Px(106), Px(14)},
                                   QStringLiteral("fl. {pagina}/{paginas}"),
                                   FDesenho.Fonte(clNenhuma, 8, true), Centro));

    // Key box: barcode, key, status text and the consultation lines or the contingency barcode.
    const QString chave = ChaveLimpa(n.infNFe.ID);
    if (!continuo) {
        b.Adicionar(TElemento::Retangulo({Px(380), 0, Px(360), Px(topo)}, 0.2));
        FDesenho.Linha(b, 380, 46, 740, 46);
        FDesenho.Texto(b, 383, 47, 354, 9, QStringLiteral("CHAVE DE ACESSO"), FDesenho.Fonte(clTitulo, 5));
    }
    // The key in groups, bold; DiminuirFonteSeNecessario can then reduce the font so it stays
    // within 347 px.
    TElemento& textoChave =
        b.Adicionar(TElemento::Rotulo({Px(383), Px(55), Px(347), Px(13)}, FormatarChaveEmGrupos(chave),
                                      FDesenho.Fonte(clNenhuma, courier ? 8 : 9, true), Centro));
    TDFeReportFortes::DiminuirFonteSeNecessario(textoChave, 4);

    // Status marks.
    const TSituacaoDANFe situacao = dados.Situacao();
    const QString& barra = situacao.Barra;
    const QString& status = situacao.Status;
    // The status bar is a separate 22-px column-header band with a grey strip, added after the
    // header band.
    if (!barra.isEmpty()) {
        TBanda& c = Banda(TTipoBanda::CabecalhoColunas, 22);
        c.Adicionar(TElemento::Retangulo({0, Px(2), Px(Largura), Px(18)}, 0, 0, Cinza));
        FDesenho.Texto(c, 0, 2, Largura, 18, barra, FDesenho.Fonte(clNenhuma, 12, true), Centro);
    }
    // The status text goes in red over the key box, and shrinks to fit its 354x22 area.
    if (!status.isEmpty()) {
        TElemento& s = b.Adicionar(TElemento::Rotulo({Px(383), Px(69), Px(354), Px(22)}, status,
                                                     FDesenho.Fonte(clNenhuma, 14, true), Centro));
        s.Cor = Qt::red;
        s.AjustarFonte = true;
    }

    // Protocol cell by the emission type.
    const QString& chaveContingencia = situacao.ChaveContingencia;
    // The contingency barcode and the consultation lines share y = 92; situacao decides which of
    // them are drawn.
    if (!chaveContingencia.isEmpty())
        b.Adicionar(TElemento::CodigoBarras({Px(390), Px(92), Px(340), Px(34)}, TTipoCodigoBarras::Code128,
                                            chaveContingencia));
    if (situacao.Consulta) {
        FDesenho.Texto(b, 383, 92, 354, 11,
                       QStringLiteral("Consulta de autenticidade no portal nacional da NF-e"),
                       FDesenho.Fonte(clConsulta, 7), Centro);
        FDesenho.Texto(b, 383, 103, 354, 11, QStringLiteral("www.nfe.fazenda.gov.br/portal"),
                       FDesenho.Fonte(clConsulta, 7), Centro);
        if (situacao.ConsultaSefaz)
            FDesenho.Texto(b, 383, 114, 354, 11, QStringLiteral("ou no site da Sefaz Autorizadora"),
                           FDesenho.Fonte(clConsulta, 7), Centro);
    }
    // The barcode goes last, in front of whatever shares its place.
    b.Adicionar(
        TElemento::CodigoBarras({Px(395), Px(4), Px(330), Px(40)}, TTipoCodigoBarras::Code128, chave));

    FDesenho.Caixa(b, 0, topo, 380, h, QStringLiteral("NATUREZA DA OPERAÇÃO"), n.Ide.natOp);
    // When the protocol is hidden, only the empty frame is drawn, so the row still lines up.
    if (situacao.ProtocoloVisivel) {
        FDesenho.Caixa(b, 380, topo, 360, h, situacao.Legenda, situacao.Protocolo, Centro);
    } else {
        b.Adicionar(TElemento::Retangulo({Px(380), Px(topo), Px(360), Px(h)}, 0.2));
    }
    // Three boxes of 247 + 247 + 246 px fill the 740-px row.
    FDesenho.Caixa(b, 0, topo + h, 247, h, QStringLiteral("INSCRIÇÃO ESTADUAL"), n.Emit.IE);
    FDesenho.Caixa(b, 247, topo + h, 247, h, QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIBUTÁRIO"),
                   n.Emit.IEST);
    FDesenho.Caixa(b, 494, topo + h, 246, h, QStringLiteral("CNPJ"), FormatarCNPJCPFDANFE(n.Emit.CNPJCPF));

    // Contingency notice.
    if (!situacao.Aviso.isEmpty()) {
        // The notice band starts at 30 px and grows when the reason for the contingency wraps.
        TBanda& c = Banda(TTipoBanda::CabecalhoColunas, 30);
        // A long reason for the contingency wraps under the notice.
        c.Cresce = true;
        TElemento& e = c.Adicionar(TElemento::Rotulo({0, Px(1), Px(Largura), Px(15)}, situacao.Aviso,
                                                     FDesenho.Fonte(clNenhuma, 9, true), Centro));
        e.Cor = Qt::darkGray;
        if (!situacao.MotivoContingencia.isEmpty())
            FDesenho.Texto(c, 0, 15, Largura, 14, situacao.MotivoContingencia, FDesenho.Fonte(clNenhuma, 7),
                           Centro);
    }
}

// Three rows of boxes under the section title. Each row sums to 740: 470+150+120, 370+170+80+120
// and 300+140+40+140+120.
void TfrlDANFeRLRetrato::MontarDestinatario() {
    const TNFe& n = fpNFe;
    const TDest& dest = n.Dest;
    const double h = FAltura;
    TBanda& b = Banda(TTipoBanda::Titulo, Titulo + 3 * h + 2);
    Secao(b, 0, QStringLiteral("DESTINATÁRIO / REMETENTE"));
    double y = Titulo;
    // A foreign id, when present, replaces the formatted CNPJ/CPF.
    const QString documento =
        !dest.idEstrangeiro.isEmpty() ? dest.idEstrangeiro : FormatarCNPJCPFDANFE(dest.CNPJCPF);
    const TDadosDANFeRL dados(fpDANFe, fpNFe);
    const QString endereco = dados.EnderecoDestinatario();
    const QString hora = dados.HoraSaida();
    FDesenho.Caixa(b, 0, y, 470, h, QStringLiteral("NOME / RAZÃO SOCIAL"), dest.xNome);
    FDesenho.Caixa(b, 470, y, 150, h, QStringLiteral("CNPJ / CPF"), documento, Centro);
    FDesenho.Caixa(b, 620, y, 120, h, QStringLiteral("DATA DA EMISSÃO"), DataDANFe(n.Ide.dEmi), Centro);
    y += h;
    FDesenho.Caixa(b, 0, y, 370, h, QStringLiteral("ENDEREÇO"), endereco);
    FDesenho.Caixa(b, 370, y, 170, h, QStringLiteral("BAIRRO / DISTRITO"), dest.EnderDest.xBairro);
    FDesenho.Caixa(b, 540, y, 80, h, QStringLiteral("CEP"), CepDANFe(dest.EnderDest.CEP), Centro);
    FDesenho.Caixa(b, 620, y, 120, h, QStringLiteral("DATA DA SAÍDA/ENTRADA"), DataDANFe(n.Ide.dSaiEnt),
                   Centro);
    y += h;
    FDesenho.Caixa(b, 0, y, 300, h, QStringLiteral("MUNICÍPIO"), dest.EnderDest.xMun);
    FDesenho.Caixa(b, 300, y, 140, h, QStringLiteral("FONE / FAX"), FormatarFone(dest.EnderDest.fone),
                   Centro);
    FDesenho.Caixa(b, 440, y, 40, h, QStringLiteral("UF"), dest.EnderDest.UF, Centro);
    FDesenho.Caixa(b, 480, y, 140, h, QStringLiteral("INSCRIÇÃO ESTADUAL"), dest.IE, Centro);
    FDesenho.Caixa(b, 620, y, 120, h, QStringLiteral("HORA DA SAÍDA/ENTRADA"), hora, Centro);
}

// The delivery or pick-up place; both come as TRetirada. The block is skipped when the place has
// no street.
void TfrlDANFeRLRetrato::MontarLocal(bool entrega) {
    const TRetirada& l = entrega ? fpNFe.Entrega : fpNFe.Retirada;
    if (l.xLgr.isEmpty()) return;
    const double h = FAltura;
    TBanda& b = Banda(TTipoBanda::Titulo, Titulo + 3 * h + 2);
    Secao(b, 0,
          entrega ? QStringLiteral("INFORMAÇÕES DO LOCAL DE ENTREGA")
                  : QStringLiteral("INFORMAÇÕES DO LOCAL DE RETIRADA"));
    const QString endereco = EnderecoLocalDANFe(l);
    double y = Titulo;
    FDesenho.Caixa(b, 0, y, 470, h, QStringLiteral("NOME / RAZÃO SOCIAL"), l.xNome);
    FDesenho.Caixa(b, 470, y, 150, h, QStringLiteral("CNPJ / CPF"), FormatarCNPJCPFDANFE(l.CNPJCPF), Centro);
    FDesenho.Caixa(b, 620, y, 120, h, QStringLiteral("INSCRIÇÃO ESTADUAL"), l.IE, Centro);
    y += h;
    FDesenho.Caixa(b, 0, y, 450, h, QStringLiteral("ENDEREÇO"), endereco);
    FDesenho.Caixa(b, 450, y, 190, h, QStringLiteral("BAIRRO / DISTRITO"), l.xBairro);
    FDesenho.Caixa(b, 640, y, 100, h, QStringLiteral("CEP"), CepDANFe(l.CEP), Centro);
    y += h;
    FDesenho.Caixa(b, 0, y, 450, h, QStringLiteral("MUNICÍPIO"), l.xMun);
    FDesenho.Caixa(b, 450, y, 50, h, QStringLiteral("UF"), l.UF, Centro);
    FDesenho.Caixa(b, 500, y, 240, h, QStringLiteral("FONE / FAX"), FormatarFone(l.fone), Centro);
}

// The invoice block is skipped when fatura.Visivel is false. The left box shows the legend and the
// payment text. The right box is always framed but gets its four columns only when an invoice
// number exists.
void TfrlDANFeRLRetrato::MontarFatura() {
    const TNFe& n = fpNFe;
    const TFat& fat = n.Cobr.Fat;
    const TFaturaDANFe fatura = TDadosDANFeRL(fpDANFe, n).Fatura(QStringLiteral("PAGAMENTO A VISTA"));
    if (!fatura.Visivel) return;
    const double h = FAltura;
    TBanda& b = Banda(TTipoBanda::Titulo, Titulo + h + 2);
    Secao(b, 0, QStringLiteral("FATURA"));
    FDesenho.Caixa(b, 0, Titulo, 262, h, fatura.Legenda, fatura.Pagamento);
    b.Adicionar(TElemento::Retangulo({Px(262), Px(Titulo), Px(478), Px(h)}, 0.2));
    if (fat.nFat.isEmpty()) return;
    const struct {
        double x;
        const char* titulo;
        QString valor;
    } colunas[] = {{264, "NÚMERO", fat.nFat},
                   {439, "VALOR ORIGINAL", DinheiroDANFe(fat.vOrig)},
                   {541, "VALOR DESCONTO", DinheiroDANFe(fat.vDesc)},
                   {652, "VALOR LÍQUIDO", DinheiroDANFe(fat.vLiq)}};
    for (const auto& c : colunas) {
        // The columns start at 264, 439, 541 and 652, each 95 px wide, with the caption on top and
        // the value 10 px lower.
        FDesenho.Texto(b, c.x, Titulo + 1, 95, 9, QString::fromUtf8(c.titulo), FDesenho.Fonte(clTitulo, 5));
        FDesenho.Texto(b, c.x, Titulo + 10, 95, h - 11, c.valor, FDesenho.Fonte(clCampo, 8));
    }
}

// A grid of four cells a row for instalments or payments. Payments are drawn only when
// ExhibeCampoDePagamento is eipQuadro, and nothing is drawn when the list is empty. Instalments
// are capped at 60 cells and payments at 16; entries past the cap are not shown.
void TfrlDANFeRLRetrato::MontarQuadro(bool duplicatas) {
    const TNFe& n = fpNFe;
    const int total = duplicatas ? n.Cobr.Dup.Count() : n.pag.Count();
    if (total == 0 || (!duplicatas && fpDANFe.ExibeCampoDePagamento != eipQuadro)) return;
    const int celulas = std::min(total, duplicatas ? 60 : 16);
    // Rows round up: 6 cells gives 2 rows, and 4 cells gives 1.
    const int linhas = (celulas + 3) / 4;
    // A 12-px grey header, 13 px for each row and a 2-px margin. Example: 2 rows give 27 + 13 = 40
    // px, and the band is 57 px.
    const double caixa = 27 + 13 * (linhas - 1);
    TBanda& b = Banda(TTipoBanda::Titulo, caixa + 17);
    Secao(b, 0, duplicatas ? QStringLiteral("DUPLICATAS") : QStringLiteral("PAGAMENTO"));
    const double topo = Titulo + 2;
    // Each column is 740 / 4 = 185 px wide, with vertical rules at 185, 370 and 555.
    const double largura = Largura / 4;
    b.Adicionar(TElemento::Retangulo({0, Px(topo), Px(Largura), Px(caixa)}, 0.2));
    b.Adicionar(TElemento::Retangulo({0, Px(topo), Px(Largura), Px(12)}, 0, 0, Cinza));
    for (int c = 1; c < 4; ++c)
        FDesenho.Linha(b, c * largura, topo, c * largura, topo + caixa);
    const QFont titulo = FDesenho.Fonte(clTitulo, 5, true), valor = FDesenho.Fonte(clCampo, 7);
    for (int c = 0; c < 4; ++c) {
        const double x = c * largura + 2;
        if (duplicatas) {
            FDesenho.Texto(b, x, topo, 60, 12, QStringLiteral("Nº DUPLICATA"), titulo);
            FDesenho.Texto(b, x + 62, topo, 50, 12, QStringLiteral("VENC."), titulo, Centro);
            FDesenho.Texto(b, x + 112, topo, 67, 12, QStringLiteral("VALOR"), titulo, Direita);
        } else {
            FDesenho.Texto(b, x, topo, 110, 12, QStringLiteral("DESCRIÇÃO"), titulo);
            FDesenho.Texto(b, x + 112, topo, 67, 12, QStringLiteral("VALOR"), titulo, Direita);
        }
    }
    for (int i = 0; i < celulas; ++i) {
        // Cell i goes to column i % 4 and row i / 4. Example: i = 5 lands in column 1, row 1, at y
        // = topo + 26.
        const double x = (i % 4) * largura + 2;
        const double y = topo + 13 + 13 * (i / 4);
        if (duplicatas) {
            const TDupCollectionItem& dup = n.Cobr.Dup[i];
            FDesenho.Texto(b, x, y, 60, 13, dup.nDup, valor);
            FDesenho.Texto(b, x + 62, y, 50, 13, DataDANFe(dup.dVenc), valor, Centro);
            FDesenho.Texto(b, x + 112, y, 67, 13, DinheiroDANFe(dup.vDup), valor, Direita);
        } else {
            FDesenho.Texto(b, x, y, 110, 13, FormaPagamentoToDescricao(n.pag[i].tPag), valor);
            FDesenho.Texto(b, x + 112, y, 67, 13, DinheiroDANFe(n.pag[i].vPag), valor, Direita);
        }
    }
}

// The tax block has two rows of value cells. The first row's caption for the approximate taxes is
// passed to TDadosDANFeRL.
void TfrlDANFeRLRetrato::MontarImpostos() {
    const TDadosDANFeRL dados(fpDANFe, fpNFe);
    const double h = FAltura;
    TBanda& b = Banda(TTipoBanda::Titulo, Titulo + 2 * h + 2);
    Secao(b, 0, QStringLiteral("CÁLCULO DO IMPOSTO"));
    const auto primeira = dados.ImpostosPrimeiraLinha(QStringLiteral("VALOR APROX. DOS TRIBUTOS"));
    // More than five values in the first row switch it to six narrower cells; otherwise five cells
    // of about 144 px are used.
    const std::vector<double> bordas = primeira.size() > 5
                                           ? std::vector<double>{0, 112, 228, 344, 460, 573, Largura}
                                           : std::vector<double>{0, 141, 285, 429, 573, Largura};
    FDesenho.CelulasDeValores(b.Elementos, Titulo, h, primeira, bordas);
    // The second row always uses six cells at steps of 123 px.
    FDesenho.CelulasDeValores(b.Elementos, Titulo + h, h, dados.ImpostosSegundaLinha(),
                              {0, 123, 246, 369, 492, 615, Largura});
}

// Carrier and volumes. The volumes row grows 12 px for each volume after the first, and every
// column lists each volume's value on its own line.
void TfrlDANFeRLRetrato::MontarTransporte() {
    const TTransp& t = fpNFe.Transp;
    const double h = FAltura;
    const int extras = std::max(0, t.Vol.Count() - 1);
    // Example: 3 volumes give 2 extra lines, so the volumes row is h + 24 px.
    const double alturaVolumes = h + extras * 12;
    TBanda& b = Banda(TTipoBanda::Titulo, Titulo + 2 * h + alturaVolumes + 2);
    Secao(b, 0, QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
    double y = Titulo;
    FDesenho.Caixa(b, 0, y, 250, h, QStringLiteral("NOME / RAZÃO SOCIAL"), t.Transporta.xNome);
    FDesenho.Caixa(b, 250, y, 140, h, QStringLiteral("FRETE POR CONTA"),
                   ModalidadeFreteToDescStr(t.modFrete, VersaoDFDANFe(fpNFe.infNFe.GetVersao())));
    FDesenho.Caixa(b, 390, y, 80, h, QStringLiteral("CÓDIGO ANTT"), t.veicTransp.RNTC, Centro);
    FDesenho.Caixa(b, 470, y, 90, h, QStringLiteral("PLACA DO VEÍCULO"), t.veicTransp.placa, Centro);
    FDesenho.Caixa(b, 560, y, 30, h, QStringLiteral("UF"), t.veicTransp.UF, Centro);
    FDesenho.Caixa(b, 590, y, 150, h, QStringLiteral("CNPJ / CPF"),
                   FormatarCNPJCPFDANFE(t.Transporta.CNPJCPF), Centro);
    y += h;
    FDesenho.Caixa(b, 0, y, 330, h, QStringLiteral("ENDEREÇO"), t.Transporta.xEnder);
    FDesenho.Caixa(b, 330, y, 230, h, QStringLiteral("MUNICÍPIO"), t.Transporta.xMun);
    FDesenho.Caixa(b, 560, y, 30, h, QStringLiteral("UF"), t.Transporta.UF, Centro);
    FDesenho.Caixa(b, 590, y, 150, h, QStringLiteral("INSCRIÇÃO ESTADUAL"), t.Transporta.IE, Centro);
    y += h;
    const struct {
        double x, w;
        const char* titulo;
    } colunas[] = {{0, 90, "QUANTIDADE"},   {90, 130, "ESPÉCIE"},     {220, 130, "MARCA"},
                   {350, 130, "NUMERAÇÃO"}, {480, 130, "PESO BRUTO"}, {610, 130, "PESO LÍQUIDO"}};
    const TDadosDANFeRL dados(fpDANFe, fpNFe);
    // ValoresVolume(i) yields the six column strings of volume i, indexed in the order of colunas.
    const auto valores = [&](int i) { return dados.ValoresVolume(i); };
    const auto primeira = valores(0);
    for (int c = 0; c < 6; ++c) {
        // Quantity and both weights are right-aligned; species, brand and numbering are
        // left-aligned.
        const Qt::Alignment a = c == 0 || c >= 4 ? Direita : Esquerda;
        FDesenho.Caixa(b, colunas[c].x, y, colunas[c].w, alturaVolumes, QString::fromUtf8(colunas[c].titulo),
                       QString());
        FDesenho.Texto(b, colunas[c].x + 2, y + 9, colunas[c].w - 4, h - 10, primeira[std::size_t(c)],
                       FDesenho.Fonte(clCampo, 8), a);
        // Extra volume lines start below the first value's h - 10 px area and step down 12 px
        // each.
        for (int v = 1; v <= extras; ++v)
            FDesenho.Texto(b, colunas[c].x + 2, y + 9 + (h - 10) + (v - 1) * 12, colunas[c].w - 4, 12,
                           valores(v)[std::size_t(c)], FDesenho.Fonte(clCampo, 8), a);
    }
}

// The item table's caption and column titles, as a column-header band. On page 1 it always prints;
// on later pages it prints only when the note has items. The caption text is chosen at print time
// by the current page. The x positions here must match the dividers and fields of MontarItens.
void TfrlDANFeRLRetrato::MontarCabecalhoItens() {
    TVzNFeDANFeRL& d = fpDANFe;
    TBanda& b = Banda(TTipoBanda::CabecalhoColunas, Titulo + 28);
    const bool temItens = fpNFe.Det.Count() > 0;
    b.AntesImprimir = [this, temItens](TBanda&) { return RLNFe.PaginaAtual() == 1 || temItens; };
    b.Adicionar(TElemento::Campo(
        {0, 0, Px(Largura), Px(Titulo)},
        [this] {
            return RLNFe.PaginaAtual() == 1 ? QStringLiteral("DADOS DO PRODUTO / SERVIÇOS")
                                            : QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS");
        },
        FDesenho.Fonte(clSecao, 6, true), Qt::AlignLeft | Qt::AlignBottom));
    const double y = Titulo;
    b.Adicionar(TElemento::Retangulo({0, Px(y), Px(Largura), Px(28)}, 0.2, 0, Cinza));
    const QFont f = FDesenho.Fonte(clTitulo, 5, true);
    const auto titulo = [&](double x, double w, const QString& texto) {
        FDesenho.Texto(b, x, y, w, 28, texto, f, Centro);
    };
    // The code column's width comes from the configuration. The description takes what is left
    // before 243, minus 3 px. Example: codigo = 54 gives a description width of 243 - 3 - 58 =
    // 182.
    const double codigo = d.LarguraCodProd;
    FDesenho.Linha(b, codigo + 2, y, codigo + 2, y + 28);
    // Shorter captions are used once the columns fall below 114 and 73 px.
    titulo(0, codigo + 2,
           codigo < 114 ? QStringLiteral("CÓDIGO DO PROD. / SERV.")
                        : QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO"));
    const double larguraDescricao = 243 - 3 - (codigo + 4);
    titulo(codigo + 4, larguraDescricao,
           larguraDescricao < 73 ? QStringLiteral("DESCR. PROD. / SERV.")
                                 : QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"));
    // The unit value's caption goes by the quantity's width, which it shares.
    const TTitulosValores titulos = TDadosDANFeRL(d, fpNFe).AjustarCabecalhoItens(
        {FColunaDesconto, FLarguraQtd, FXUnitario, FLarguraQtd, FXTotal, FLarguraTotal});
    std::vector<std::pair<double, QString>> colunas{
        {243, QStringLiteral("NCM / SH")},
        {282, fpNFe.Emit.CRT == crtSimplesNacional ? QStringLiteral("CSOSN") : QStringLiteral("CST")},
        {307, QStringLiteral("CFOP")},
        {330, QStringLiteral("UNID.")},
        {359, titulos.Quantidade},
        {FXUnitario - 1, titulos.Unitario},
        {FXTotal, titulos.Total}};
    if (FColunaDesconto) colunas.push_back({508, titulos.Desconto});
    colunas.push_back({554, QStringLiteral("BASE\nCÁLC. ICMS")});
    colunas.push_back({609, QStringLiteral("VALOR\nI.C.M.S.")});
    colunas.push_back({650, QStringLiteral("VALOR\nI.P.I.")});
    // The rates' column: "ALÍQUOTAS" over its "ICMS" and "IPI" halves.
    colunas.push_back({690, QStringLiteral("ALÍQUOTAS")});
    // Each title spans from its x to the next column's x; the last one spans to 740.
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        const double x = colunas[i].first;
        const double fim = i + 1 < colunas.size() ? colunas[i + 1].first : Largura;
        FDesenho.Linha(b, x, y, x, y + 28);
        // The rates column is split at half height, with ICMS on the left (690..714) and IPI on
        // the right (714..740).
        if (colunas[i].first == 690) {
            FDesenho.Texto(b, x, y, fim - x, 14, colunas[i].second, f, Centro);
            FDesenho.Linha(b, x, y + 14, fim, y + 14);
            FDesenho.Linha(b, 714, y + 14, 714, y + 28);
            FDesenho.Texto(b, 690, y + 14, 24, 14, QStringLiteral("ICMS"), f, Centro);
            FDesenho.Texto(b, 714, y + 14, 26, 14, QStringLiteral("IPI"), f, Centro);
        } else {
            FDesenho.Texto(b, x, y, fim - x, 28, colunas[i].second, f, Centro);
        }
    }
}

// Item rows. The data source and the two detail bands share FNumItem: the data source sets it for
// each record, and the bands' AntesImprimir callbacks read it to fill their named elements and
// size themselves.
void TfrlDANFeRLRetrato::MontarItens() {
    TVzNFeDANFeRL& d = fpDANFe;
    const TNFe& n = fpNFe;
    // A configured spacing of 13 or more is used as the row height; anything lower falls back to
    // 12 px.
    const double altura = d.EspacoEntreProdutos >= 13 ? d.EspacoEntreProdutos : 12;
    const int total = n.Det.Count();
    // Records count from 1. FNumItem becomes the zero-based item index, and returning false ends
    // the data. Example: with 3 items, records 1 to 3 print and record 4 stops.
    RLNFe.Dados = TFonteDados([this, total](int registro) {
        FNumItem = registro - 1;
        return registro <= total;
    });
    const QFont f = FontesRelatorio::Fonte(QStringLiteral("Arial"), 6);
    const double alturaLinha = MedidaTexto::AlturaLinha(f);
    TBanda& b = Banda(TTipoBanda::Detalhe, altura);
    if (d.AlternaCoresProdutos)
        b.Adicionar(TElemento::Retangulo({0, 0, Px(Largura), Px(altura)}, 0, 0, fpCorDestaqueProdutos)).Nome =
            QStringLiteral("fundo");
    // Fields are inset 1 px on each side, top-aligned and wrapping, and are found later by name.
    const auto campo = [&](double x, double w, const QString& nome, Qt::Alignment a) {
        TElemento& e = b.Adicionar(
            TElemento::Rotulo({Px(x + 1), Px(1), Px(w - 2), Px(altura - 2)}, QString(), f, a | Qt::AlignTop));
        e.Nome = nome;
        e.QuebraLinha = true;
    };
    campo(0, 54, QStringLiteral("codigo"), Qt::AlignLeft);
    campo(55, 165 + 2, QStringLiteral("descricao"), Qt::AlignLeft);
    campo(243, 39, QStringLiteral("ncm"), Qt::AlignHCenter);
    campo(282, 25, QStringLiteral("cst"), Qt::AlignHCenter);
    campo(307, 23, QStringLiteral("cfop"), Qt::AlignHCenter);
    campo(330, 29, QStringLiteral("unidade"), Qt::AlignHCenter);
    campo(359, FLarguraQtd, QStringLiteral("quantidade"), Qt::AlignRight);
    campo(FXUnitario, FXTotal - FXUnitario, QStringLiteral("unitario"), Qt::AlignRight);
    campo(FXTotal, FLarguraTotal, QStringLiteral("total"), Qt::AlignRight);
    if (FColunaDesconto) campo(508, 46, QStringLiteral("desconto"), Qt::AlignRight);
    campo(554, 55, QStringLiteral("bc"), Qt::AlignRight);
    campo(609, 41, QStringLiteral("icms"), Qt::AlignRight);
    campo(650, 40, QStringLiteral("ipi"), Qt::AlignRight);
    campo(690, 24, QStringLiteral("aliqicms"), Qt::AlignRight);
    campo(714, 26, QStringLiteral("aliqipi"), Qt::AlignRight);
    // Vertical rules named "divisa" so AntesImprimir can stretch them to the row's final height.
    // The discount divider is present only with that column.
    std::vector<double> divisas{0, 54, 243, 282, 307, 330, 359, FXUnitario - 1, FXTotal};
    if (FColunaDesconto) divisas.push_back(508);
    for (double x : {554.0, 609.0, 650.0, 690.0, 714.0, Largura})
        divisas.push_back(x);
    for (double x : divisas) {
        FDesenho.Linha(b, x, 0, x, altura);
        b.Elementos.back().Nome = QStringLiteral("divisa");
    }
    FDesenho.Linha(b, 0, altura, Largura, altura);
    b.Elementos.back().Nome = QStringLiteral("base");

    // Runs before each row. It fills every named field for item FNumItem, then resizes the row and
    // its rules.
    b.AntesImprimir = [this, altura, alturaLinha, f](TBanda& banda) {
        TVzNFeDANFeRL& d = fpDANFe;
        const TDetCollectionItem& det = fpNFe.Det[FNumItem];
        const TProd& p = det.Prod;
        const TICMS& icms = det.Imposto.ICMS;
        const auto por = [&](const char* nome, const QString& texto) {
            banda.Elemento(QString::fromLatin1(nome)).Texto = texto;
        };
        const TValoresItem v = TDadosDANFeRL(d, fpNFe).ValoresItem(FNumItem, FColunaDesconto);
        por("codigo", d.ManterCodigo(p.cEAN, p.cProd));
        por("descricao", d.ManterXProd(fpNFe, FNumItem));
        por("ncm", p.NCM);
        por("cst", v.CST);
        por("cfop", p.CFOP);
        por("unidade", v.Unidade);
        por("quantidade", v.Quantidade);
        por("unitario", v.Unitario);
        por("total", v.Total);
        if (FColunaDesconto) por("desconto", v.Desconto);
        por("bc", DinheiroDANFe(icms.vBC));
        por("icms", DinheiroDANFe(icms.vICMS));
        por("ipi", DinheiroDANFe(det.Imposto.IPI.vIPI));
        por("aliqicms", DinheiroDANFe(icms.pICMS));
        por("aliqipi", DinheiroDANFe(det.Imposto.IPI.pIPI));

        // The row grows with the longest of its texts; the dividers follow it.
        int linhas = 1;
        for (const char* nome : {"codigo", "descricao", "unidade", "quantidade", "unitario"}) {
            const TElemento& e = banda.Elemento(QString::fromLatin1(nome));
            linhas = std::max(linhas, int(MedidaTexto::Linhas(e.Texto, f, e.Area.width(), true).size()));
        }
        const double mm = std::max(Px(altura), linhas * alturaLinha + Px(3));
        banda.Altura = mm;
        // Rules and the background take the full height, and the base line moves to the new
        // bottom. Texts get 2 px less, matching their 1-px top inset.
        for (TElemento& e : banda.Elementos) {
            if (e.Nome == QLatin1String("divisa"))
                e.Area.setHeight(mm);
            else if (e.Nome == QLatin1String("base"))
                e.Area = QRectF(0, mm, Px(Largura), 0);
            else if (e.Nome == QLatin1String("fundo"))
                e.Area.setHeight(mm);
            else if (e.Tipo == TTipoElemento::Texto)
                e.Area.setHeight(mm - Px(2));
        }
        // Odd indices are shaded, so the 2nd, 4th and later even-numbered items get the
        // background.
        if (d.AlternaCoresProdutos) banda.Elemento(QStringLiteral("fundo")).Visivel = FNumItem % 2 == 1;
        return true;
    };

    // The item's information on a line of its own.
    TBanda& inf = Banda(TTipoBanda::Detalhe, 12);
    TElemento& memo = inf.Adicionar(TElemento::Rotulo({Px(2), Px(1), Px(736), Px(10)}, QString(), f));
    memo.QuebraLinha = true;
    inf.Cresce = true;
    inf.Adicionar(TElemento::Linha({0, Px(12)}, {Px(Largura), Px(12)}));
    inf.AntesImprimir = [this](TBanda& banda) {
        const QString texto = TDadosDANFeRL(fpDANFe, fpNFe).InfAdProdSeparado(FNumItem);
        banda.Elementos.front().Texto = texto;
        return !texto.isEmpty();
    };
}

// Additional data that did not fit the box on page 1. FContinuacao is set only when auto-expansion
// is off. The text is shown as a summary band after the items, sized in millimetres from its
// wrapped text.
void TfrlDANFeRLRetrato::MontarContinuacao() {
    if (FContinuacao.isEmpty()) return;
    const QFont f = FDesenho.Fonte(clInfAdic, 8);
    const double largura = Px(673);
    const double alturaTexto =
        MedidaTexto::Linhas(FContinuacao, f, largura, true).size() * MedidaTexto::AlturaLinha(f);
    // Height: the title plus a 4-px gap, the wrapped text, and a 4-px bottom margin.
    const double alturaMm = Px(Titulo + 4) + alturaTexto + Px(4);
    TBanda& b = RLNFe.AdicionarBanda(TTipoBanda::Resumo, alturaMm);
    b.Adicionar(TElemento::Rotulo({0, 0, Px(Largura), Px(Titulo)},
                                  QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"),
                                  FDesenho.Fonte(clSecao, 6, true), Qt::AlignLeft | Qt::AlignBottom));
    b.Adicionar(TElemento::Retangulo({0, Px(Titulo + 2), Px(Largura), alturaMm - Px(Titulo + 2)}, 0.2));
    TElemento& memo = b.Adicionar(TElemento::Rotulo({Px(4), Px(Titulo + 4), largura, alturaTexto},
                                                    FContinuacao, f, Qt::AlignLeft | Qt::AlignTop));
    memo.QuebraLinha = true;
    // On page 1 the band gets SaltarPagina unless the option to print the continuation there is
    // set.
    b.AntesImprimir = [this](TBanda& banda) {
        banda.SaltarPagina =
            RLNFe.PaginaAtual() == 1 && !fpDANFe.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina;
        return true;
    };
}

// Service tax totals, as a page-1 footer of four 185-px boxes. It is skipped unless ISSQNVisivel
// holds.
void TfrlDANFeRLRetrato::MontarISSQN() {
    const TNFe& n = fpNFe;
    const TISSQNtot& iss = n.Total.ISSQNtot;
    if (!TDadosDANFeRL(fpDANFe, n).ISSQNVisivel()) return;
    const double h = FAltura;
    TBanda& b = Banda(TTipoBanda::RodapePagina, Titulo + h + 2);
    SoPrimeiraPagina(b);
    Secao(b, 0, QStringLiteral("CÁLCULO DO ISSQN"));
    FDesenho.Caixa(b, 0, Titulo, 185, h, QStringLiteral("INSCRIÇÃO MUNICIPAL"), n.Emit.IM);
    FDesenho.Caixa(b, 185, Titulo, 185, h, QStringLiteral("VALOR TOTAL DOS SERVIÇOS"),
                   DinheiroDANFe(iss.vServ), Direita);
    FDesenho.Caixa(b, 370, Titulo, 185, h, QStringLiteral("BASE DE CÁLCULO DO ISSQN"), DinheiroDANFe(iss.vBC),
                   Direita);
    FDesenho.Caixa(b, 555, Titulo, 185, h, QStringLiteral("VALOR DO ISSQN"), DinheiroDANFe(iss.vISS),
                   Direita);
}

// The footer with the additional data and the space reserved for the tax authority, printed on
// page 1 only. The memo is 120 px high. With auto-expansion it grows to the wrapped text's height.
void TfrlDANFeRLRetrato::MontarDadosAdicionais() {
    const TVzNFeDANFeRL& d = fpDANFe;
    const QFont f = FDesenho.Fonte(clInfAdic, 8);
    double memo = 120;
    if (d.ExpandirDadosAdicionaisAuto) {
        // The wrapped height in millimetres, divided by Px(1) to get pixels. The 458-px width and
        // the 120-px default match the split done in RLNFeBeforePrint.
        const double necessaria = MedidaTexto::Linhas(FDadosAdicionais, f, Px(458), true).size() *
                                  MedidaTexto::AlturaLinha(f) / Px(1);
        memo = std::max(memo, necessaria + 2);
    }
    // 12 px of caption above the memo; the band adds 14 px for the footer line with the print time
    // and the system name.
    const double caixa = memo + 12;
    TBanda& b = Banda(TTipoBanda::RodapePagina, Titulo + caixa + 14);
    SoPrimeiraPagina(b);
    Secao(b, 0, QStringLiteral("DADOS ADICIONAIS"));
    const double y = Titulo;
    b.Adicionar(TElemento::Retangulo({0, Px(y), Px(470), Px(caixa)}, 0.2));
    b.Adicionar(TElemento::Retangulo({Px(470), Px(y), Px(270), Px(caixa)}, 0.2));
    FDesenho.Texto(b, 3, y + 1, 460, 9, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"),
                   FDesenho.Fonte(clTitulo, 5));
    FDesenho.Texto(b, 473, y + 1, 260, 9, QStringLiteral("RESERVADO AO FISCO"), FDesenho.Fonte(clTitulo, 5));
    TElemento& info = b.Adicionar(TElemento::Rotulo({Px(4), Px(y + 10), Px(458), Px(memo)}, FDadosAdicionais,
                                                    f, Qt::AlignLeft | Qt::AlignTop));
    info.QuebraLinha = true;
    TElemento& fisco = b.Adicionar(TElemento::Rotulo({Px(474), Px(y + 10), Px(261), Px(memo)},
                                                     fpNFe.procNFe.xMsg, f, Qt::AlignLeft | Qt::AlignTop));
    fisco.QuebraLinha = true;
    // In the homologation environment, a grey watermark label is laid over the
    // complementary-information box.
    if (fpNFe.Ide.tpAmb == taHomologacao) {
        TElemento& h =
            b.Adicionar(TElemento::Rotulo({0, Px(y + 40), Px(470), Px(40)},
                                          QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"),
                                          FDesenho.Fonte(clNenhuma, 14, true), Centro));
        h.Cor = Qt::gray;
        h.AjustarFonte = true;
        h.MarcaDagua = true;
        h.QuebraLinha = true;
    }
    const double rodape = y + caixa + 1;
    if (!d.Usuario.isEmpty())
        FDesenho.Texto(b, 0, rodape, 370, 12,
                       QStringLiteral("DATA / HORA DA IMPRESSÃO: ") +
                           DataHoraDANFe(QDateTime::currentDateTime()) + QStringLiteral(" - ") + d.Usuario,
                       FDesenho.Fonte(clNenhuma, 6));
    if (!d.Sistema.isEmpty())
        FDesenho.Texto(b, 370, rodape, 370, 12, d.Sistema, FDesenho.Fonte(clNenhuma, 6), Direita);
    // The image is drawn only when the path names an existing file. Its negative y places it above
    // the footer band, inside the page body.
    if (!d.MarcadAgua.isEmpty() && QFileInfo(d.MarcadAgua).isFile()) {
        // Halfway up the body of page 1, 327 by 234 pixels.
        QImage marca(d.MarcadAgua);
        b.Adicionar(TElemento::Imagem({Px(206), -Px(234) - Px(250), Px(327), Px(234)}, marca)).MarcaDagua =
            true;
    }
}

// Sets up the page, computes shared geometry and texts, then adds every band in order. FAltura and
// the column fields must be set before the builders run, since they read them.
void TfrlDANFeRLRetrato::RLNFeBeforePrint() {
    TVzNFeDANFeRL& d = fpDANFe;
    RLNFe.Pagina = TConfigPagina::A4();
    TDFeReportFortes::AjustarMargem(RLNFe, d);
    RLNFe.Titulo = ChaveLimpa(fpNFe.infNFe.ID);
    FAltura = d.AltLinhaComun;
    fpQuantItens = fpNFe.Det.Count();

    // Value columns by the discount column.
    TColunasValores comDesconto;
    comDesconto.Quantidade = 45;
    comDesconto.XUnitario = 405;
    comDesconto.Unitario = 50;
    comDesconto.XTotal = 455;
    comDesconto.Total = 52;
    const TColunasValores colunas = TDadosDANFeRL(d, fpNFe).ColunasValores(359, 553, comDesconto);
    FColunaDesconto = colunas.Desconto;
    FLarguraQtd = colunas.Quantidade;
    FXUnitario = colunas.XUnitario;
    FXTotal = colunas.XTotal;
    FLarguraTotal = colunas.Total;

    // Additional data: what fits the box, and what continues after the items.
    FDadosAdicionais = d.ManterInformacoesDadosAdicionais(fpNFe);
    FContinuacao.clear();
    // Without auto-expansion, the text is split with the same font, width (458 px) and height (120
    // px) as the memo in MontarDadosAdicionais. What does not fit goes to FContinuacao.
    if (!d.ExpandirDadosAdicionaisAuto) {
        auto [cabe, resto] = DividirTexto(FDadosAdicionais, FDesenho.Fonte(clInfAdic, 8), Px(458), Px(120));
        FDadosAdicionais = cabe;
        FContinuacao = resto;
    }

    const bool rodape = d.PosCanhoto == prRodape;
    // A stub at the top is added first, so its header bands print above the issuer header.
    if (!rodape) {
        MontarCanhoto();
        MontarDivisao();
    }
    MontarEmitente();
    MontarDestinatario();
    MontarLocal(false);
    MontarLocal(true);
    MontarFatura();
    MontarQuadro(true);
    MontarQuadro(false);
    MontarImpostos();
    MontarTransporte();
    MontarCabecalhoItens();
    MontarItens();
    MontarContinuacao();
    MontarISSQN();
    MontarDadosAdicionais();
    // A stub at the foot is added last, so the division line and then the stub follow the other
    // footers.
    if (rodape) {
        MontarDivisao();
        MontarCanhoto();
    }
}
