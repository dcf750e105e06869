/*
 * Lays out the DANFE on A4 landscape. A stub strip and a dotted strip run beside the bands, and an
 * issuer header is rebuilt on each page. Blocks follow for addressee, pickup and delivery places,
 * invoice, instalments or payments, taxes, transport and notices. Then come one detail band per
 * item plus its additional info band, a continuation of the additional data, and first-page
 * footers for ISSQN and additional data. RLNFeBeforePrint first fills the shared state (FLargura,
 * FAltura, FColunas, FSituacao, FAlturaItem and the texts), then calls the Montar methods in band
 * order. Bands whose width can change between pages rebuild themselves in their AntesImprimir
 * hooks and remember the width they were built for. The report's data source sets fNumItem for
 * each record, and PreencherItem and the item info band read it.
 */
#include "nfe/issuing/danfe/DANFeRLPaisagem.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/issuing/danfe/DANFeRLRetrato.h"
#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"
#include "platform/core/Texto.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/MedidaTexto.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// All sizes in this file are report pixels, turned into report units through Px when elements are
// placed.
constexpr double Legendas = 20;     // the column of turned captions at each block's left edge
constexpr double Canhoto = 57;      // the stub strip
constexpr double Divisao = 16;      // the dotted strip beside it
constexpr double Topo = 118;        // issuer, DANFE and key boxes
constexpr double Painel2 = 648;     // the item columns after the description
constexpr double TituloItens = 11;  // the item list's section title
constexpr double FaixaTitulos = 24; // the grey strip of the item captions
// At most 15 entries print, which is three rows of five cells; any further ones are left out.
constexpr int MaxCelulas = 15;      // instalments or payments printed

} // namespace

using namespace DesenhoDANFe;

// Five cells per row. One row is 27 pixels tall, caption strip included, and each further row adds
// 12. For example, 7 cells make 2 rows and 27 + 12 = 39; 0 or 5 cells give 27.
double TfrlDANFeRLPaisagem::CalcularAlturaQuadro(int celulas) {
    const int linhas = celulas / 5 + (celulas % 5 ? 1 : 0);
    return linhas <= 1 ? 27 : 27 + 12 * (linhas - 1);
}

QString TfrlDANFeRLPaisagem::Numero() const {
    return QStringLiteral("Nº ") + NumeroNotaDANFe(fpNFe.Ide.nNF);
}

QString TfrlDANFeRLPaisagem::Serie() const {
    return QStringLiteral("SÉRIE ") + QString::number(fpNFe.Ide.serie);
}

// The width the bands have on the current page, in report pixels. It grows once the side strips
// are hidden after the first page.
double TfrlDANFeRLPaisagem::LarguraAtual() const {
    return RLNFe.LarguraBandas() / Px(1);
}

TBanda& TfrlDANFeRLPaisagem::Banda(TTipoBanda tipo, double alturaPx) {
    return RLNFe.AdicionarBanda(tipo, Px(alturaPx));
}

// Cells are placed left to right from the caption column's right edge. A cell of width 0 takes
// what is left up to FLargura, so it belongs last in the list.
void TfrlDANFeRLPaisagem::Celulas(TBanda& b, double y, double h, const std::vector<TCelula>& celulas) {
    double x = Legendas;
    for (const TCelula& c : celulas) {
        const double w = c.Largura > 0 ? c.Largura : FLargura - x;
        FDesenho.Caixa(b.Elementos, x, y, w, h, c.Titulo, c.Valor, c.Alinhamento);
        x += w;
    }
}

void TfrlDANFeRLPaisagem::Legenda(TBanda& b, double y, double altura, const QStringList& linhas) {
    b.Adicionar(TElemento::Retangulo({0, Px(y), Px(Legendas), Px(altura)}, 0.2));
    const double largura = 9;
    // Each turned line is 9 pixels wide and the group is centred in the 20-pixel column. Two lines
    // start at x 1 and 10; one line starts at 5.5.
    const double x0 = (Legendas - largura * linhas.size()) / 2;
    for (int i = 0; i < linhas.size(); ++i) {
        TElemento& e = FDesenho.Texto(b.Elementos, x0 + i * largura, y + 1, largura, altura - 3, linhas[i],
                                      FDesenho.Fonte(clSecao, 6, true), Centro);
        e.QuebraLinha = false;
        // Rotated to read upward along the block. The font shrinks instead of wrapping when a
        // caption is longer than the block is tall.
        e.Rotacao = 90;
        e.AjustarFonte = true;
    }
}

void TfrlDANFeRLPaisagem::SoPrimeiraPagina(TBanda& b) {
    // The band prints only on the first page. A page footer also hides itself and both side strips
    // once it has printed there, so later pages have neither stub nor footer blocks and
    // LarguraAtual reports the wider room.
    b.AntesImprimir = [this](TBanda&) { return RLNFe.PaginaAtual() == 1; };
    if (b.Tipo == TTipoBanda::RodapePagina)
        b.AposImprimir = [this](TBanda& banda) {
            banda.Visivel = false;
            FCanhoto->Visivel = FDivisao->Visivel = false;
        };
}

void TfrlDANFeRLPaisagem::MontarCanhoto(TFaixaLateral& canhoto, double comprimento) {
    const TVzNFeDANFeRL& d = fpDANFe;
    const TDadosDANFeRL dados(fpDANFe, fpNFe);
    const bool continuo = d.FormularioContinuo;
    const double s = comprimento;
    std::vector<TElemento>& e = canhoto.Elementos;
    // The stub read along the strip, from its foot: u runs up the strip, v across it from its left edge.
    const auto girado = [&](double u, double v, double tamanho, double espessura, const QString& texto,
                            const QFont& fonte, Qt::Alignment alinhamento = Esquerda) -> TElemento& {
        TElemento& t = FDesenho.Texto(e, v, s - u - tamanho, espessura, tamanho, texto, fonte, alinhamento);
        t.Rotacao = 90;
        return t;
    };
    // The receipt column is 25 pixels wide when the summary also prints in it, and 15 otherwise.
    // The summary sits at v 13, inside that wider column.
    const double linha = d.ExibeResumoCanhoto ? 25 : 15;
    const double numeros = 138; // the stretch at the strip's top holding "NF-e", number and series
    // On a continuous form the frame, lines, receipt sentence, captions and "NF-e" are not drawn;
    // only the summary, number and series are.
    if (!continuo) {
        e.push_back(TElemento::Retangulo({0, 0, Px(Canhoto), Px(s)}, 0.2));
        FDesenho.Linha(e, 0, numeros, Canhoto, numeros);
        FDesenho.Linha(e, linha, numeros, linha, s);
        FDesenho.Linha(e, linha, s - 150, Canhoto, s - 150);
        FDesenho.Encaixar(
            girado(3, 1, s - numeros - 6, 12, dados.FraseCanhoto(), FDesenho.Fonte(clRecibo, 6)));
        girado(2, linha + 3, 145, 9, QStringLiteral("DATA DE RECEBIMENTO"), FDesenho.Fonte(clTitulo, 5));
        girado(152, linha + 3, s - numeros - 154, 9,
               QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), FDesenho.Fonte(clTitulo, 5));
        girado(s - numeros + 2, 3, numeros - 4, 14, QStringLiteral("NF-e"),
               FDesenho.Fonte(clNenhuma, 12, true), Centro);
    }
    if (d.ExibeResumoCanhoto)
        FDesenho.Encaixar(
            girado(3, 13, s - numeros - 6, 11, dados.ResumoCanhoto(), FDesenho.Fonte(clInfAdic, 6), Centro));
    // Number and series print on every form, within the top 138-pixel stretch at v 19 and 35.
    girado(s - numeros + 2, 19, numeros - 4, 14, Numero(), FDesenho.Fonte(clNenhuma, 9, true), Centro);
    girado(s - numeros + 2, 35, numeros - 4, 14, Serie(), FDesenho.Fonte(clNenhuma, 9, true), Centro);
}

void TfrlDANFeRLPaisagem::MontarDivisao(TFaixaLateral& divisao, double comprimento) {
    // A continuous form gets no dotted line, though the strip keeps its 16 pixels.
    if (fpDANFe.FormularioContinuo) return;
    TElemento& l =
        divisao.Adicionar(TElemento::Linha({Px(Divisao / 2), 0}, {Px(Divisao / 2), Px(comprimento)}));
    l.Estilo = Qt::DashLine;
}

void TfrlDANFeRLPaisagem::MontarEmitente(TBanda& b, double largura) {
    const TVzNFeDANFeRL& d = fpDANFe;
    const TNFe& n = fpNFe;
    const bool continuo = d.FormularioContinuo;
    const bool courier = d.Fonte.Nome == nfCourierNew;
    const double h = FAltura;
    std::vector<TElemento>& e = b.Elementos;
    // The header is built from scratch each time it prints, because the band width and the page
    // number it depends on change between pages.
    e.clear();
    b.Altura = Px(Topo + 2 * h + 2);

    // The watermark behind everything, over the items: lower on the first page, under its blocks.
    if (!FMarca.isNull()) {
        // The top is 427 pixels on the first page and 300 on later ones, less the top margin in
        // pixels. The image is 327 pixels wide and centred, so on a 1000-pixel band its left edge
        // is at 336.5.
        const double topo = (RLNFe.PaginaAtual() == 1 ? 427 : 300) - RLNFe.Pagina.Margens.top() / Px(1);
        e.push_back(TElemento::Imagem({Px((largura - 327) / 2), Px(topo), Px(327), Px(234)}, FMarca));
        e.back().MarcaDagua = true;
    }

    // Issuer box.
    const double emitente = 460;
    if (!continuo) {
        e.push_back(TElemento::Retangulo({0, 0, Px(emitente), Px(Topo)}, 0.2));
        FDesenho.Texto(e, 3, 1, emitente - 6, 9, QStringLiteral("IDENTIFICAÇAO DO EMITENTE"),
                       FDesenho.Fonte(clTitulo, 5));
    }
    const QRectF nome(3, 11, emitente - 6, 28);
    // Without a logo the address takes the logo's place under the name. An expanded logo spreads
    // over the name area too, and then neither name nor address is printed.
    QRectF logo(3, 40, 100, Topo - 44), ender(106, 40, emitente - 109, Topo - 44);
    if (!FTemLogo) ender = QRectF(nome.x(), 40, nome.width(), Topo - 44);
    if (d.ExpandeLogoMarca) logo = QRectF(2, 12, 450, Topo - 14);
    if (FTemLogo && !continuo) {
        TElemento& img = e.emplace_back(
            TElemento::Imagem({Px(logo.x()), Px(logo.y()), Px(logo.width()), Px(logo.height())}, FLogo));
        if (d.ExpandeLogoMarca) TDFeReportFortes::AjustarLogo(img, d.ExpandeLogoMarcaConfig);
    }
    if (!d.ExpandeLogoMarca && !continuo) {
        TElemento& r = FDesenho.Texto(e, nome.x(), nome.y(), nome.width(), nome.height(),
                                      d.ManterNomeImpresso(n.Emit.xNome, n.Emit.xFant),
                                      FDesenho.Fonte(clRazaoSocial, 8, true), Centro);
        r.AjustarFonte = true;
        // The address uses the configured font size, or 7 points when no size above zero is set.
        const int tamanho = d.Fonte.TamanhoFonteEndereco > 0 ? d.Fonte.TamanhoFonteEndereco : 7;
        TElemento& a = FDesenho.Texto(e, ender.x(), ender.y(), ender.width(), ender.height(),
                                      TDadosDANFeRL(fpDANFe, n).EnderecoEmitente(),
                                      FontesRelatorio::Fonte(d.Fonte.Familia(), tamanho, d.Fonte.Negrito),
                                      Qt::AlignHCenter | Qt::AlignTop);
        a.AjustarFonte = true;
    }

    // DANFE block.
    const double x = emitente, w = 130;
    if (!continuo) {
        e.push_back(TElemento::Retangulo({Px(x), 0, Px(w), Px(Topo)}, 0.2));
        FDesenho.Texto(e, x + 2, 3, w - 4, 18, QStringLiteral("DANFE"), FDesenho.Fonte(clNenhuma, 12, true),
                       Centro);
        FDesenho.Texto(e, x + 2, 21, w - 4, 9, QStringLiteral("DOCUMENTO AUXILIAR DA"),
                       FDesenho.Fonte(clNenhuma, 6), Centro);
        FDesenho.Texto(e, x + 2, 30, w - 4, 9, QStringLiteral("NOTA FISCAL ELETRÔNICA"),
                       FDesenho.Fonte(clNenhuma, 6), Centro);
        FDesenho.Texto(e, x + 12, 44, 70, 9, QStringLiteral("0 - ENTRADA"), FDesenho.Fonte(clNenhuma, 6));
        FDesenho.Texto(e, x + 12, 54, 70, 9, QStringLiteral("1 - SAÍDA"), FDesenho.Fonte(clNenhuma, 6));
        e.push_back(TElemento::Retangulo({Px(x + 90), Px(44), Px(20), Px(20)}, 0.2));
    }
    // The entry/exit digit, number, series and page count print on continuous forms too, unlike
    // the captions around them.
    FDesenho.Texto(e, x + 90, 44, 20, 20, tpNFToStr(n.Ide.tpNF), FDesenho.Fonte(clCampo, 10, true), Centro);
    // With Courier New the number is set one point smaller and one pixel lower than with the other
    // families.
    FDesenho.Texto(e, x + 2, courier ? 71 : 70, w - 4, 16, Numero(),
                   FDesenho.Fonte(clNenhuma, courier ? 8 : 9, true), Centro);
    FDesenho.Texto(e, x + 2, 86, w - 4, 14, Serie(), FDesenho.Fonte(clNenhuma, 9, true), Centro);
    // A system element whose placeholders take the current page and the page count when the page
    // is drawn.
    e.push_back(TElemento::Sistema({Px(x + 2), Px(101), Px(w - 4), Px(14)},
                                   QStringLiteral("fl. {pagina}/{paginas}"),
                                   FDesenho.Fonte(clNenhuma, 8, true), Centro));

    // Key box: what is centred in it moves with its middle as it widens.
    const double kx = x + w, kw = largura - kx;
    // The key box starts at kx = 590 and runs to the band's right end, so it widens on pages
    // without the stub.
    const QString chave = ChaveLimpa(n.infNFe.ID);
    if (!continuo) {
        e.push_back(TElemento::Retangulo({Px(kx), 0, Px(kw), Px(Topo)}, 0.2));
        FDesenho.Linha(e, kx, 46, largura, 46);
        FDesenho.Texto(e, kx + 3, 47, kw - 6, 9, QStringLiteral("CHAVE DE ACESSO"),
                       FDesenho.Fonte(clTitulo, 5));
    }
    TElemento& textoChave = e.emplace_back(TElemento::Rotulo({Px(kx + 3), Px(55), Px(kw - 13), Px(13)},
                                                             FormatarChaveEmGrupos(chave),
                                                             FDesenho.Fonte(clNenhuma, 9, true), Centro));
    // The key is set in the component's font family rather than the section font, then shrunk by
    // DiminuirFonteSeNecessario when it does not fit.
    textoChave.Fonte = FontesRelatorio::Fonte(d.Fonte.Familia(), 9, true);
    TDFeReportFortes::DiminuirFonteSeNecessario(textoChave, 4);
    // A non-empty status prints in red in the 22 pixels under the key text, shrinking to fit the
    // box.
    if (!FSituacao.Status.isEmpty()) {
        TElemento& s = FDesenho.Texto(e, kx + 3, 69, kw - 6, 22, FSituacao.Status,
                                      FDesenho.Fonte(clNenhuma, 14, true), Centro);
        s.Cor = Qt::red;
        s.AjustarFonte = true;
    }
    // A contingency key gets its own barcode in the space from 92 pixels down, the same place the
    // consultation lines use.
    if (!FSituacao.ChaveContingencia.isEmpty())
        e.push_back(TElemento::CodigoBarras({Px(kx + 10), Px(92), Px(kw - 20), Px(24)},
                                            TTipoCodigoBarras::Code128, FSituacao.ChaveContingencia));
    // The consultation lines name the national portal, plus the authorizing Sefaz when FSituacao
    // asks for it.
    if (FSituacao.Consulta) {
        FDesenho.Texto(e, kx + 3, 92, kw - 6, 11,
                       QStringLiteral("Consulta de autenticidade no portal nacional da NF-e"),
                       FDesenho.Fonte(clConsulta, 7), Centro);
        FDesenho.Texto(e, kx + 3, 103, kw - 6, 11,
                       FSituacao.ConsultaSefaz
                           ? QStringLiteral("www.nfe.fazenda.gov.br/portal ou no site da Sefaz Autorizadora")
                           : QStringLiteral("www.nfe.fazenda.gov.br/portal"),
                       FDesenho.Fonte(clConsulta, 7), Centro);
    }
    // The barcode goes last, in front of whatever shares its place.
    e.push_back(TElemento::CodigoBarras({Px(kx + (kw - 330) / 2), Px(4), Px(330), Px(40)},
                                        TTipoCodigoBarras::Code128, chave));

    // Under the boxes, the nature of operation runs up to the key box's left edge. The protocol
    // cell, or an empty frame, sits over the key box's width.
    FDesenho.Caixa(e, 0, Topo, kx, h, QStringLiteral("NATUREZA DA OPERAÇÃO"), n.Ide.natOp);
    if (FSituacao.ProtocoloVisivel)
        FDesenho.Caixa(e, kx, Topo, kw, h, FSituacao.Legenda, FSituacao.Protocolo, Centro);
    else
        e.push_back(TElemento::Retangulo({Px(kx), Px(Topo), Px(kw), Px(h)}, 0.2));
    const double terco = 330;
    // The registration row is split into 330, 330 and the rest up to the band's width.
    FDesenho.Caixa(e, 0, Topo + h, terco, h, QStringLiteral("INSCRIÇÃO ESTADUAL"), n.Emit.IE);
    FDesenho.Caixa(e, terco, Topo + h, terco, h, QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIBUTÁRIO"),
                   n.Emit.IEST);
    FDesenho.Caixa(e, 2 * terco, Topo + h, largura - 2 * terco, h, QStringLiteral("CNPJ"),
                   FormatarCNPJCPFDANFE(n.Emit.CNPJCPF));
}

void TfrlDANFeRLPaisagem::MontarAvisos() {
    // Both bars span the bands, whatever room the page gives them.
    const auto estender = [this](TBanda& banda) {
        // Each bar is built with FLargura, the width beside the stub, and stretched to the current
        // band width every time it prints.
        for (TElemento& e : banda.Elementos)
            e.Area.setWidth(RLNFe.LarguraBandas());
        return true;
    };
    if (!FSituacao.Barra.isEmpty()) {
        TBanda& c = Banda(TTipoBanda::CabecalhoColunas, 22);
        c.Adicionar(TElemento::Retangulo({0, Px(2), Px(FLargura), Px(18)}, 0, 0, Cinza));
        FDesenho.Texto(c.Elementos, 0, 2, FLargura, 18, FSituacao.Barra, FDesenho.Fonte(clNenhuma, 12, true),
                       Centro);
        c.AntesImprimir = estender;
    }
    if (!FSituacao.Aviso.isEmpty()) {
        TBanda& c = Banda(TTipoBanda::CabecalhoColunas, 30);
        // A long reason for the contingency wraps under the notice.
        c.Cresce = true;
        // A long contingency reason, when present, prints under the notice starting at 15 pixels.
        TElemento& e = FDesenho.Texto(c.Elementos, 0, 1, FLargura, 15, FSituacao.Aviso,
                                      FDesenho.Fonte(clNenhuma, 9, true), Centro);
        e.Cor = Qt::darkGray;
        if (!FSituacao.MotivoContingencia.isEmpty())
            FDesenho.Texto(c.Elementos, 0, 15, FLargura, 14, FSituacao.MotivoContingencia,
                           FDesenho.Fonte(clNenhuma, 7), Centro);
        c.AntesImprimir = estender;
    }
}

void TfrlDANFeRLPaisagem::MontarDestinatario() {
    const TNFe& n = fpNFe;
    const TDest& dest = n.Dest;
    const TDadosDANFeRL dados(fpDANFe, n);
    const double h = FAltura;
    // Three rows of FAltura with 2 pixels of spacing, and the turned caption spans all three rows.
    TBanda& b = Banda(TTipoBanda::Titulo, 3 * h + 2);
    Legenda(b, 0, 3 * h, {QStringLiteral("DESTINATÁRIO"), QStringLiteral("/ REMETENTE")});
    // A foreign id, when present, replaces the formatted CNPJ/CPF.
    const QString documento =
        !dest.idEstrangeiro.isEmpty() ? dest.idEstrangeiro : FormatarCNPJCPFDANFE(dest.CNPJCPF);
    Celulas(b, 0, h,
            {{540, QStringLiteral("NOME / RAZÃO SOCIAL"), dest.xNome},
             {200, QStringLiteral("CNPJ / CPF"), documento, Centro},
             {0, QStringLiteral("DATA DA EMISSÃO"), DataDANFe(n.Ide.dEmi), Centro}});
    Celulas(b, h, h,
            {{420, QStringLiteral("ENDEREÇO"), dados.EnderecoDestinatario()},
             {220, QStringLiteral("BAIRRO / DISTRITO"), dest.EnderDest.xBairro},
             {100, QStringLiteral("CEP"), CepDANFe(dest.EnderDest.CEP), Centro},
             {0, QStringLiteral("DATA DA SAÍDA/ENTRADA"), DataDANFe(n.Ide.dSaiEnt), Centro}});
    Celulas(b, 2 * h, h,
            {{330, QStringLiteral("MUNICÍPIO"), dest.EnderDest.xMun},
             {160, QStringLiteral("FONE / FAX"), FormatarFone(dest.EnderDest.fone), Centro},
             {50, QStringLiteral("UF"), dest.EnderDest.UF, Centro},
             {200, QStringLiteral("INSCRIÇÃO ESTADUAL"), dest.IE, Centro},
             {0, QStringLiteral("HORA DA SAÍDA/ENTRADA"), dados.HoraSaida(), Centro}});
}

void TfrlDANFeRLPaisagem::MontarLocal(bool entrega) {
    const TRetirada& l = entrega ? fpNFe.Entrega : fpNFe.Retirada;
    // A place with no street is treated as absent and adds no band. The same layout serves both
    // pickup and delivery.
    if (l.xLgr.isEmpty()) return;
    const double h = FAltura;
    TBanda& b = Banda(TTipoBanda::Titulo, 3 * h + 2);
    Legenda(b, 0, 3 * h,
            {QStringLiteral("INFORMAÇÕES"),
             entrega ? QStringLiteral("DE ENTREGA") : QStringLiteral("DE RETIRADA")});
    Celulas(b, 0, h,
            {{540, QStringLiteral("NOME / RAZÃO SOCIAL"), l.xNome},
             {200, QStringLiteral("CNPJ / CPF"), FormatarCNPJCPFDANFE(l.CNPJCPF), Centro},
             {0, QStringLiteral("INSCRIÇÃO ESTADUAL"), l.IE, Centro}});
    Celulas(b, h, h,
            {{520, QStringLiteral("ENDEREÇO"), EnderecoLocalDANFe(l)},
             {220, QStringLiteral("BAIRRO / DISTRITO"), l.xBairro},
             {0, QStringLiteral("CEP"), CepDANFe(l.CEP), Centro}});
    Celulas(b, 2 * h, h,
            {{520, QStringLiteral("MUNICÍPIO"), l.xMun},
             {60, QStringLiteral("UF"), l.UF, Centro},
             {0, QStringLiteral("FONE / FAX"), FormatarFone(l.fone), Centro}});
}

void TfrlDANFeRLPaisagem::MontarFatura() {
    const TFat& fat = fpNFe.Cobr.Fat;
    const TFaturaDANFe fatura = TDadosDANFeRL(fpDANFe, fpNFe).Fatura(QStringLiteral("PAGAMENTO À VISTA"));
    // Fatura decides whether the block shows and supplies its caption and payment text, with
    // "PAGAMENTO À VISTA" given as the cash wording.
    if (!fatura.Visivel) return;
    const double h = FAltura;
    TBanda& b = Banda(TTipoBanda::Titulo, h + 2);
    Legenda(b, 0, h, {QStringLiteral("FATURA")});
    const double x = Legendas + 280;
    FDesenho.Caixa(b.Elementos, Legendas, 0, 280, h, fatura.Legenda, fatura.Pagamento);
    b.Adicionar(TElemento::Retangulo({Px(x), 0, Px(FLargura - x), Px(h)}, 0.2));
    // Without an invoice number the right part stays an empty frame. With one, it is split into
    // four equal columns for number and the three amounts.
    if (fat.nFat.isEmpty()) return;
    const double coluna = (FLargura - x) / 4;
    const std::pair<QString, QString> colunas[] = {
        {QStringLiteral("NÚMERO"), fat.nFat},
        {QStringLiteral("VALOR ORIGINAL"), DinheiroDANFe(fat.vOrig)},
        {QStringLiteral("VALOR DESCONTO"), DinheiroDANFe(fat.vDesc)},
        {QStringLiteral("VALOR LÍQUIDO"), DinheiroDANFe(fat.vLiq)}};
    for (int i = 0; i < 4; ++i) {
        FDesenho.Texto(b.Elementos, x + 2 + i * coluna, 1, coluna - 4, 9, colunas[i].first,
                       FDesenho.Fonte(clTitulo, 5));
        FDesenho.Texto(b.Elementos, x + 2 + i * coluna, 10, coluna - 4, h - 11, colunas[i].second,
                       FDesenho.Fonte(clCampo, 8), Qt::AlignLeft | Qt::AlignBottom);
    }
}

void TfrlDANFeRLPaisagem::MontarQuadro(bool duplicatas) {
    const TNFe& n = fpNFe;
    const int total = duplicatas ? n.Cobr.Dup.Count() : n.pag.Count();
    // Instalments print whenever there are any. Payments print only when the component asks for
    // the payment box and the invoice has payments.
    if (total == 0 || (!duplicatas && fpDANFe.ExibeCampoDePagamento != eipQuadro)) return;
    const int celulas = std::min(total, MaxCelulas);
    const double caixa = CalcularAlturaQuadro(celulas);
    TBanda& b = Banda(TTipoBanda::Titulo, caixa + 1);
    // Fewer than 6 entries fit one 27-pixel row, and the turned caption then uses its short form.
    const bool curta = total < 6;
    Legenda(b, 0, caixa,
            {duplicatas ? (curta ? QStringLiteral("DUPL") : QStringLiteral("DUPLICATA"))
                        : (curta ? QStringLiteral("PAGT") : QStringLiteral("PAGAMENTO"))});
    // Five equal columns follow the caption column. A grey 12-pixel strip holds each column's
    // headers, and vertical lines part the columns across the whole box.
    const double largura = (FLargura - Legendas) / 5;
    b.Adicionar(TElemento::Retangulo({Px(Legendas), 0, Px(FLargura - Legendas), Px(12)}, 0, 0, Cinza));
    b.Adicionar(TElemento::Retangulo({Px(Legendas), 0, Px(FLargura - Legendas), Px(caixa)}, 0.2));
    for (int c = 1; c < 5; ++c)
        FDesenho.Linha(b.Elementos, Legendas + c * largura, 0, Legendas + c * largura, caixa);
    const QFont titulo = FDesenho.Fonte(clTitulo, 5, true), valor = FDesenho.Fonte(clCampo, 7);
    // Number, due date and value of an instalment; description and value of a payment.
    const double valorX = duplicatas ? 128 : largura - 76;
    const double valorW = largura - valorX - 4;
    for (int c = 0; c < 5; ++c) {
        const double x = Legendas + c * largura + 2;
        if (duplicatas) {
            FDesenho.Texto(b.Elementos, x, 0, 60, 12, QStringLiteral("Nº DUPLICATA"), titulo);
            FDesenho.Texto(b.Elementos, x + 62, 0, 64, 12, QStringLiteral("VENC."), titulo, Centro);
        } else {
            FDesenho.Texto(b.Elementos, x, 0, valorX - 2, 12, QStringLiteral("DESCRIÇÃO"), titulo);
        }
        FDesenho.Texto(b.Elementos, x + valorX, 0, valorW, 12, QStringLiteral("VALOR"), titulo, Direita);
    }
    // Values keep to one line, shrinking to fit their column.
    const auto celula = [&](double x, double y, double w, const QString& texto, Qt::Alignment a) {
        TElemento& t = FDesenho.Texto(b.Elementos, x, y, w, 12, texto, valor, a);
        t.QuebraLinha = false;
        t.AjustarFonte = true;
    };
    // Entry i goes in column i % 5 and row i / 5, below the header strip. For example, entry 7
    // lands in column 2 at y 24.
    for (int i = 0; i < celulas; ++i) {
        const double x = Legendas + (i % 5) * largura + 2;
        const double y = 12 + 12 * (i / 5);
        if (duplicatas) {
            const TDupCollectionItem& dup = n.Cobr.Dup[i];
            celula(x, y, 60, dup.nDup, Esquerda);
            celula(x + 62, y, 64, DataDANFe(dup.dVenc), Centro);
            celula(x + valorX, y, valorW, DinheiroDANFe(dup.vDup), Direita);
        } else {
            celula(x, y, valorX - 2, FormaPagamentoToDescricao(n.pag[i].tPag), Esquerda);
            celula(x + valorX, y, valorW, DinheiroDANFe(n.pag[i].vPag), Direita);
        }
    }
}

void TfrlDANFeRLPaisagem::MontarImpostos() {
    const TDadosDANFeRL dados(fpDANFe, fpNFe);
    const double h = FAltura;
    TBanda& b = Banda(TTipoBanda::Titulo, 2 * h + 2);
    Legenda(b, 0, 2 * h, {QStringLiteral("CÁLCULO"), QStringLiteral("DO IMPOSTO")});
    // The first row is laid out from its right end, the ICMS base taking what is left.
    const auto primeira = dados.ImpostosPrimeiraLinha(QStringLiteral("VALOR APROXIMADO DOS TRIBUTOS"));
    // With more than five cells in the first row, each right-hand cell is 151 pixels wide;
    // otherwise 189.
    const double celula = primeira.size() > 5 ? 151 : 189;
    std::vector<double> bordas{Legendas};
    // bordas holds n + 1 edges for n cells, ending at FLargura. For 5 cells of 189 the edges are
    // 20, FLargura - 756, - 567, - 378, - 189 and FLargura, so the first cell takes whatever width
    // remains.
    for (std::size_t i = 1; i <= primeira.size(); ++i)
        bordas.push_back(FLargura - celula * double(primeira.size() - i));
    FDesenho.CelulasDeValores(b.Elementos, 0, h, primeira, bordas);
    // The second row divides the width after the caption column into six equal cells, which needs
    // seven edges.
    const double sexto = (FLargura - Legendas) / 6;
    std::vector<double> segunda;
    for (int i = 0; i <= 6; ++i)
        segunda.push_back(Legendas + i * sexto);
    FDesenho.CelulasDeValores(b.Elementos, h, h, dados.ImpostosSegundaLinha(), segunda);
}

void TfrlDANFeRLPaisagem::MontarTransporte() {
    const TTransp& t = fpNFe.Transp;
    const TDadosDANFeRL dados(fpDANFe, fpNFe);
    const double h = FAltura;
    // The first volume uses the base cell height, and each further volume adds 12 pixels. For
    // example, 3 volumes with FAltura 30 give 30 + 2 × 12 = 54.
    const int extras = std::max(0, t.Vol.Count() - 1);
    const double alturaVolumes = h + extras * 12;
    TBanda& b = Banda(TTipoBanda::Titulo, 2 * h + alturaVolumes + 2);
    Legenda(b, 0, 2 * h + alturaVolumes, {QStringLiteral("TRANSPORTADOR"), QStringLiteral("VOL. TRANSP.")});
    Celulas(b, 0, h,
            {{330, QStringLiteral("NOME / RAZÃO SOCIAL"), t.Transporta.xNome},
             {180, QStringLiteral("FRETE POR CONTA"),
              ModalidadeFreteToDescStr(t.modFrete, VersaoDFDANFe(fpNFe.infNFe.GetVersao()))},
             {110, QStringLiteral("CÓDIGO ANTT"), t.veicTransp.RNTC, Centro},
             {110, QStringLiteral("PLACA DO VEÍCULO"), t.veicTransp.placa, Centro},
             {40, QStringLiteral("UF"), t.veicTransp.UF, Centro},
             {0, QStringLiteral("CNPJ / CPF"), FormatarCNPJCPFDANFE(t.Transporta.CNPJCPF), Centro}});
    Celulas(b, h, h,
            {{450, QStringLiteral("ENDEREÇO"), t.Transporta.xEnder},
             {260, QStringLiteral("MUNICÍPIO"), t.Transporta.xMun},
             {60, QStringLiteral("UF"), t.Transporta.UF, Centro},
             {0, QStringLiteral("INSCRIÇÃO ESTADUAL"), t.Transporta.IE, Centro}});
    const double y = 2 * h;
    // The fixed widths add up to 780 and the net weight column takes the rest. Quantity and both
    // weights are right-aligned; the text columns are left-aligned.
    const std::pair<double, const char*> colunas[] = {{110, "QUANTIDADE"}, {170, "ESPÉCIE"},
                                                      {170, "MARCA"},      {170, "NUMERAÇÃO"},
                                                      {160, "PESO BRUTO"}, {0, "PESO LÍQUIDO"}};
    const auto primeira = dados.ValoresVolume(0);
    double x = Legendas;
    for (int c = 0; c < 6; ++c) {
        const double w = colunas[c].first > 0 ? colunas[c].first : FLargura - x;
        const Qt::Alignment a = c == 0 || c >= 4 ? Direita : Esquerda;
        // Each column's frame spans every volume row but carries only its caption. Values go
        // inside it: the first volume right under the caption, each further one 12 pixels lower.
        FDesenho.Caixa(b.Elementos, x, y, w, alturaVolumes, QString::fromUtf8(colunas[c].second), QString());
        FDesenho.Texto(b.Elementos, x + 2, y + 9, w - 4, h - 10, primeira[std::size_t(c)],
                       FDesenho.Fonte(clCampo, 8), a);
        for (int v = 1; v <= extras; ++v)
            FDesenho.Texto(b.Elementos, x + 2, y + 9 + (h - 10) + (v - 1) * 12, w - 4, 12,
                           dados.ValoresVolume(v)[std::size_t(c)], FDesenho.Fonte(clCampo, 8), a);
        x += w;
    }
}

std::vector<TfrlDANFeRLPaisagem::TColunaItem> TfrlDANFeRLPaisagem::ColunasItens() const {
    const TColunasValores& c = FColunas;
    const TTitulosValores titulos = TDadosDANFeRL(fpDANFe, fpNFe).AjustarCabecalhoItens(c);
    // X is measured from the second panel's left edge. The fixed columns from NCM to unit fill
    // 0–129. Quantity, unit price and total take their positions and widths from FColunas, and the
    // titles come from AjustarCabecalhoItens.
    std::vector<TColunaItem> colunas{
        {0, 45, QStringLiteral("ncm"), QStringLiteral("NCM / SH"), Qt::AlignHCenter},
        {45, 25, QStringLiteral("cst"),
         fpNFe.Emit.CRT == crtSimplesNacional ? QStringLiteral("CSOSN") : QStringLiteral("CST"),
         Qt::AlignHCenter},
        {70, 28, QStringLiteral("cfop"), QStringLiteral("CFOP"), Qt::AlignHCenter},
        {98, 31, QStringLiteral("unidade"), QStringLiteral("UNID."), Qt::AlignHCenter},
        {129, c.Quantidade, QStringLiteral("quantidade"), titulos.Quantidade, Qt::AlignRight},
        {c.XUnitario, c.Unitario, QStringLiteral("unitario"), titulos.Unitario, Qt::AlignRight},
        {c.XTotal, c.Total, QStringLiteral("total"), titulos.Total, Qt::AlignRight}};
    // The discount column at 292–337 exists only when FColunas calls for it.
    if (c.Desconto)
        colunas.push_back({292, 45, QStringLiteral("desconto"), titulos.Desconto, Qt::AlignRight});
    const TColunaItem impostos[] = {
        {337, 55, QStringLiteral("bc"), QStringLiteral("BASE\nCÁLC. ICMS"), Qt::AlignRight},
        {392, 50, QStringLiteral("icms"), QStringLiteral("VALOR\nI.C.M.S."), Qt::AlignRight},
        {442, 55, QStringLiteral("bcst"), QStringLiteral("BASE CALC\nICMS S.T."), Qt::AlignRight},
        {497, 50, QStringLiteral("icmsst"), QStringLiteral("VALOR\nICMS S.T."), Qt::AlignRight},
        {547, 45, QStringLiteral("ipi"), QStringLiteral("VALOR\nI.P.I."), Qt::AlignRight},
        {592, 28, QStringLiteral("aliqicms"), QStringLiteral("ICMS"), Qt::AlignRight},
        {620, 28, QStringLiteral("aliqipi"), QStringLiteral("IPI"), Qt::AlignRight}};
    // The tax columns run from 337 to 620 + 28 = 648, which is the second panel's full width.
    colunas.insert(colunas.end(), std::begin(impostos), std::end(impostos));
    return colunas;
}

void TfrlDANFeRLPaisagem::MontarCabecalhoItens(TBanda& b, double largura) {
    const TVzNFeDANFeRL& d = fpDANFe;
    std::vector<TElemento>& e = b.Elementos;
    e.clear();
    // The header remembers the width it was built for, so RLNFeBeforePrint's hook rebuilds it only
    // when a page offers a different width.
    FLarguraCabecalho = largura;
    // The section title is worked out when the band prints: the first page shows the product data
    // title, and later pages show its continuation.
    e.push_back(TElemento::Campo(
        {0, 0, Px(largura), Px(TituloItens)},
        [this] {
            return RLNFe.PaginaAtual() == 1 ? QStringLiteral("DADOS DO PRODUTO / SERVIÇOS")
                                            : QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS");
        },
        FDesenho.Fonte(clSecao, 6, true), Qt::AlignLeft | Qt::AlignBottom));
    const double y = TituloItens, alto = FaixaTitulos;
    e.push_back(TElemento::Retangulo({0, Px(y), Px(largura), Px(alto)}, 0.2, 0, Cinza));
    const QFont f = FDesenho.Fonte(clTitulo, 5, true);
    const auto titulo = [&](double x, double w, const QString& texto, const QFont& fonte) {
        FDesenho.Texto(e, x, y, w, alto, texto, fonte, Centro);
    };
    // First panel: code, EAN and description, which takes what the second panel leaves.
    const double painel1 = largura - Painel2 - 1;
    const double codigo = d.LarguraCodProd;
    // A code column narrower than 114 pixels gets the abbreviated caption.
    titulo(0, codigo,
           codigo < 114 ? QStringLiteral("CÓDIGO DO PROD. / SERV.")
                        : QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO"),
           f);
    double x = codigo;
    FDesenho.Linha(e, x, y, x, y + alto);
    if (d.ExibeEAN()) {
        titulo(x, 70, QStringLiteral("EAN"), f);
        x += 70;
        FDesenho.Linha(e, x, y, x, y + alto);
    }
    // The description takes what the first panel leaves, less 3 pixels, and below 73 pixels it
    // gets the abbreviated caption. For example, a 1000-pixel band with a 60-pixel code and EAN
    // gives panel1 = 351 and a description of 351 - 130 - 3 = 218.
    const double descricao = painel1 - x - 3;
    titulo(x, descricao,
           descricao < 73 ? QStringLiteral("DESCR. PROD. / SERV.")
                          : QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"),
           f);
    const double p2 = painel1 + 1;
    for (const TColunaItem& c : ColunasItens()) {
        // The two rate columns share a two-level header. ICMS draws "ALÍQUOTAS" across both, with
        // a line under it, over its own caption; IPI draws only its half-height divider and
        // caption.
        if (c.Nome == QLatin1String("aliqipi")) {
            // Under the "ALÍQUOTAS" caption that spans both rates.
            FDesenho.Linha(e, p2 + c.X, y + 12, p2 + c.X, y + alto);
            FDesenho.Texto(e, p2 + c.X, y + 12, c.Largura, 12, c.Titulo, f, Centro);
            continue;
        }
        FDesenho.Linha(e, p2 + c.X, y, p2 + c.X, y + alto);
        if (c.Nome == QLatin1String("aliqicms")) {
            FDesenho.Texto(e, p2 + c.X, y, largura - p2 - c.X, 12, QStringLiteral("ALÍQUOTAS"), f, Centro);
            FDesenho.Linha(e, p2 + c.X, y + 12, largura, y + 12);
            FDesenho.Texto(e, p2 + c.X, y + 12, c.Largura, 12, c.Titulo, f, Centro);
        } else {
            // The CSOSN caption is one point smaller than the other captions in the 25-pixel
            // column.
            const bool csosn = c.Titulo == QLatin1String("CSOSN");
            titulo(p2 + c.X, c.Largura, c.Titulo,
                   c.Nome == QLatin1String("cst") ? FDesenho.Fonte(clTitulo, csosn ? 4 : 5, true) : f);
        }
    }
}

void TfrlDANFeRLPaisagem::MontarItens(TBanda& b, double largura) {
    std::vector<TElemento>& e = b.Elementos;
    e.clear();
    // The item band is cached like the header and rebuilt only when the page width changes.
    FLarguraItens = largura;
    const double altura = FAlturaItem;
    b.Altura = Px(altura);
    const QFont f = FontesRelatorio::Fonte(fpDANFe.Fonte.Familia(), 6);
    // The shading rectangle goes in first, so it lies behind the texts. It is named "fundo" so
    // PreencherItem can show it on alternate lines.
    if (fpDANFe.AlternaCoresProdutos)
        e.push_back(TElemento::Retangulo({0, 0, Px(largura), Px(altura)}, 0, 0, fpCorDestaqueProdutos));
    if (fpDANFe.AlternaCoresProdutos) e.back().Nome = QStringLiteral("fundo");
    // Each field is an empty text named for its column, which PreencherItem fills by that name. It
    // also gets a divider at its left edge, named "divisa" so the divider grows with the line.
    const auto campo = [&](double x, double w, const QString& nome, Qt::Alignment a) {
        TElemento& t = FDesenho.Texto(e, x + 1, 0, w - 2, altura - 1, QString(), f, a | Qt::AlignTop);
        t.Nome = nome;
        FDesenho.Linha(e, x, 0, x, altura);
        e.back().Nome = QStringLiteral("divisa");
    };
    const double painel1 = largura - Painel2 - 1;
    const double codigo = fpDANFe.LarguraCodProd;
    campo(0, codigo, QStringLiteral("codigo"), Qt::AlignLeft);
    double x = codigo;
    if (fpDANFe.ExibeEAN()) {
        campo(x, 70, QStringLiteral("ean"), Qt::AlignLeft);
        x += 70;
    }
    campo(x, painel1 - x, QStringLiteral("descricao"), Qt::AlignLeft);
    for (const TColunaItem& c : ColunasItens())
        campo(painel1 + 1 + c.X, c.Largura, c.Nome, c.Alinhamento);
    // The right border and the bottom line named "base" close the row; PreencherItem moves the
    // base line down to the line's final height.
    FDesenho.Linha(e, largura, 0, largura, altura);
    e.back().Nome = QStringLiteral("divisa");
    FDesenho.Linha(e, 0, altura, largura, altura);
    e.back().Nome = QStringLiteral("base");
}

void TfrlDANFeRLPaisagem::PreencherItem(TBanda& banda) {
    TVzNFeDANFeRL& d = fpDANFe;
    // fNumItem is 0-based and is set by the data source for the record being printed.
    const TDetCollectionItem& det = fpNFe.Det[fNumItem];
    const TProd& p = det.Prod;
    const TICMS& icms = det.Imposto.ICMS;
    const TValoresItem v = TDadosDANFeRL(d, fpNFe).ValoresItem(fNumItem, FColunas.Desconto);
    // The names match those MontarItens gave the fields. A value with no field of that name, such
    // as "ean" when EAN is hidden, is simply not placed.
    const std::pair<const char*, QString> valores[] = {{"codigo", p.cProd},
                                                       {"ean", p.cEAN},
                                                       {"descricao", d.ManterXProd(fpNFe, fNumItem)},
                                                       {"ncm", p.NCM},
                                                       {"cst", v.CST},
                                                       {"cfop", p.CFOP},
                                                       {"unidade", v.Unidade},
                                                       {"quantidade", v.Quantidade},
                                                       {"unitario", v.Unitario},
                                                       {"total", v.Total},
                                                       {"desconto", v.Desconto},
                                                       {"bc", DinheiroDANFe(icms.vBC)},
                                                       {"icms", DinheiroDANFe(icms.vICMS)},
                                                       {"bcst", DinheiroDANFe(icms.vBCST)},
                                                       {"icmsst", DinheiroDANFe(icms.vICMSST)},
                                                       {"ipi", DinheiroDANFe(det.Imposto.IPI.vIPI)},
                                                       {"aliqicms", DinheiroDANFe(icms.pICMS)},
                                                       {"aliqipi", DinheiroDANFe(det.Imposto.IPI.pIPI)}};
    // The line grows with the longest of its texts; the dividers and the shading follow it.
    double mm = Px(FAlturaItem);
    for (TElemento& e : banda.Elementos) {
        if (e.Tipo != TTipoElemento::Texto) continue;
        for (const auto& [nome, valor] : valores)
            if (e.Nome == QLatin1String(nome)) e.Texto = valor;
        const double linhas = MedidaTexto::Linhas(e.Texto, e.Fonte, e.Area.width(), true).size();
        mm = std::max(mm, linhas * MedidaTexto::AlturaLinha(e.Fonte) + Px(1));
    }
    banda.Altura = mm;
    // The base line moves to the new bottom. Texts stop one Px short of it, while dividers and
    // shading take the full height.
    for (TElemento& e : banda.Elementos) {
        if (e.Nome == QLatin1String("base"))
            e.Area.moveTop(mm);
        else
            e.Area.setHeight(e.Tipo == TTipoElemento::Texto ? mm - Px(1) : mm);
        if (e.Nome == QLatin1String("fundo")) e.Visivel = FSombrear;
    }
}

void TfrlDANFeRLPaisagem::MontarInfAdProd() {
    const QFont f = FontesRelatorio::Fonte(fpDANFe.Fonte.Familia(), 6);
    // A growing detail band that follows each item line, holding that item's additional product
    // info above a separating line.
    TBanda& inf = Banda(TTipoBanda::Detalhe, 12);
    inf.Cresce = true;
    inf.Adicionar(TElemento::Rotulo({Px(2), Px(1), Px(FLargura - 4), Px(10)}, QString(), f)).QuebraLinha =
        true;
    inf.Adicionar(TElemento::Linha({0, Px(12)}, {Px(FLargura), Px(12)}));
    inf.AntesImprimir = [this](TBanda& banda) {
        const QString texto = TDadosDANFeRL(fpDANFe, fpNFe).InfAdProdSeparado(fNumItem);
        // Without the stub the line reaches the page's wider right edge.
        const double largura = RLNFe.LarguraBandas();
        banda.Elementos[0].Texto = texto;
        banda.Elementos[0].Area.setWidth(largura - Px(4));
        banda.Elementos[1].Area.setRight(largura);
        // An item without additional info skips the band altogether.
        return !texto.isEmpty();
    };
}

void TfrlDANFeRLPaisagem::MontarContinuacao() {
    // Only text that did not fit the additional data box gets a continuation block.
    if (FContinuacao.isEmpty()) return;
    TBanda& b = Banda(TTipoBanda::Resumo, 30);
    b.AntesImprimir = [this](TBanda& banda) {
        // SaltarPagina is set on the first page unless the component allows the continuation to
        // print there.
        banda.SaltarPagina =
            RLNFe.PaginaAtual() == 1 && !fpDANFe.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina;
        // Laid out for the room of the page it prints on.
        const double largura = LarguraAtual();
        const QFont f = FDesenho.Fonte(clInfAdic, 8);
        const double memo = largura - 8;
        const double alturaTexto =
            MedidaTexto::Linhas(FContinuacao, f, Px(memo), true).size() * MedidaTexto::AlturaLinha(f) / Px(1);
        // The height is the 11-pixel title plus 4 pixels above and 4 below the text. For example,
        // 40 pixels of text give 59.
        const double alto = TituloItens + 4 + alturaTexto + 4;
        std::vector<TElemento>& e = banda.Elementos;
        e.clear();
        banda.Altura = Px(alto);
        FDesenho.Texto(e, 0, 0, largura, TituloItens,
                       QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"),
                       FDesenho.Fonte(clSecao, 6, true), Qt::AlignLeft | Qt::AlignBottom);
        // The frame's lines follow the memo: the bottom one 2 pixels under it.
        const double topo = TituloItens + 2, fundo = TituloItens + 4 + alturaTexto + 2;
        FDesenho.Linha(e, 0, topo, largura, topo);
        FDesenho.Linha(e, 0, fundo, largura, fundo);
        FDesenho.Linha(e, 0, topo, 0, fundo);
        FDesenho.Linha(e, largura, topo, largura, fundo);
        FDesenho.Texto(e, 4, TituloItens + 4, memo, alturaTexto, FContinuacao, f,
                       Qt::AlignLeft | Qt::AlignTop);
        return true;
    };
}

void TfrlDANFeRLPaisagem::MontarISSQN() {
    const TNFe& n = fpNFe;
    const TISSQNtot& iss = n.Total.ISSQNtot;
    // The block appears only when ISSQN applies, as a first-page footer with four equal cells
    // after the caption column.
    if (!TDadosDANFeRL(fpDANFe, n).ISSQNVisivel()) return;
    const double h = FAltura;
    TBanda& b = Banda(TTipoBanda::RodapePagina, h + 2);
    SoPrimeiraPagina(b);
    Legenda(b, 0, h, {QStringLiteral("ISSQN")});
    const double quarto = (FLargura - Legendas) / 4;
    Celulas(b, 0, h,
            {{quarto, QStringLiteral("INSCRIÇÃO MUNICIPAL"), n.Emit.IM},
             {quarto, QStringLiteral("VALOR TOTAL DOS SERVIÇOS"), DinheiroDANFe(iss.vServ), Direita},
             {quarto, QStringLiteral("BASE DE CÁLCULO DO ISSQN"), DinheiroDANFe(iss.vBC), Direita},
             {0, QStringLiteral("VALOR DO ISSQN"), DinheiroDANFe(iss.vISS), Direita}});
}

void TfrlDANFeRLPaisagem::MontarDadosAdicionais() {
    const TVzNFeDANFeRL& d = fpDANFe;
    const QFont f = FDesenho.Fonte(clInfAdic, 8);
    // The complementary info memo is 616 pixels wide. The fisco box starts 4 pixels after it, at
    // 640, and runs to FLargura.
    const double largura = 616;
    double memo = FMemo;
    // With auto expansion the memo grows to hold its whole text, never below FMemo. Otherwise
    // RLNFeBeforePrint has already cut the text to FMemo and sent the rest to the continuation
    // block.
    if (d.ExpandirDadosAdicionaisAuto) {
        const double necessaria = MedidaTexto::Linhas(FDadosAdicionais, f, Px(largura), true).size() *
                                  MedidaTexto::AlturaLinha(f) / Px(1);
        memo = std::max(memo, necessaria);
    }
    // The box ends 2 pixels under the memo, measured from the top of its caption.
    const double caixa = 10 + memo + 1;
    // The band adds 14 pixels under the box for the print time and system line, which is 12 pixels
    // tall and starts 1 pixel below the box.
    TBanda& b = Banda(TTipoBanda::RodapePagina, caixa + 14);
    SoPrimeiraPagina(b);
    Legenda(b, 0, caixa, {QStringLiteral("DADOS ADICIONAIS")});
    const double fisco = Legendas + largura + 4;
    b.Adicionar(TElemento::Retangulo({Px(Legendas), 0, Px(fisco - Legendas), Px(caixa)}, 0.2));
    b.Adicionar(TElemento::Retangulo({Px(fisco), 0, Px(FLargura - fisco), Px(caixa)}, 0.2));
    FDesenho.Texto(b.Elementos, Legendas + 3, 1, largura - 2, 9, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"),
                   FDesenho.Fonte(clTitulo, 5));
    FDesenho.Texto(b.Elementos, fisco + 3, 1, FLargura - fisco - 6, 9, QStringLiteral("RESERVADO AO FISCO"),
                   FDesenho.Fonte(clTitulo, 5));
    FDesenho.Texto(b.Elementos, Legendas + 2, 10, largura, memo, FDadosAdicionais, f,
                   Qt::AlignLeft | Qt::AlignTop);
    FDesenho.Texto(b.Elementos, fisco + 3, 10, FLargura - fisco - 6, memo, fpNFe.procNFe.xMsg, f,
                   Qt::AlignLeft | Qt::AlignTop);
    // In homologation a grey notice, at most 40 pixels tall, is drawn over the memo as a watermark
    // and shrinks to fit.
    if (fpNFe.Ide.tpAmb == taHomologacao) {
        TElemento& h = FDesenho.Texto(b.Elementos, Legendas, 10, largura, std::min(memo, 40.0),
                                      QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"),
                                      FDesenho.Fonte(clNenhuma, 14, true), Centro);
        h.Cor = Qt::gray;
        h.AjustarFonte = true;
        h.MarcaDagua = true;
    }
    const double rodape = caixa + 1;
    if (!d.Usuario.isEmpty())
        FDesenho.Texto(b.Elementos, 0, rodape, FLargura / 2, 12,
                       QStringLiteral("DATA / HORA DA IMPRESSÃO: ") +
                           DataHoraDANFe(QDateTime::currentDateTime()) + QStringLiteral(" - ") + d.Usuario,
                       FDesenho.Fonte(clNenhuma, 6));
    if (!d.Sistema.isEmpty())
        FDesenho.Texto(b.Elementos, FLargura / 2, rodape, FLargura / 2, 12, d.Sistema,
                       FDesenho.Fonte(clNenhuma, 6), Direita);
}

void TfrlDANFeRLPaisagem::RLNFeBeforePrint() {
    TVzNFeDANFeRL& d = fpDANFe;
    const TDadosDANFeRL dados(d, fpNFe);
    RLNFe.Pagina = TConfigPagina::A4(TConfigPagina::Paisagem);
    TDFeReportFortes::AjustarMargem(RLNFe, d);
    // The report's title is the bare access key. The PDF name offered in preview builds on it.
    RLNFe.Titulo = ChaveLimpa(fpNFe.infNFe.ID);
    FAltura = d.AltLinhaComun;
    fpQuantItens = fpNFe.Det.Count();
    // FLargura is the usable page width less the stub (57) and the dotted strip (16), rounded down
    // to whole pixels.
    FLargura = std::floor(RLNFe.Pagina.LarguraUtil() / Px(1) - Canhoto - Divisao);
    // The strips' length is the page's printed height inside the top and bottom margins, in report
    // pixels.
    const double comprimento = (RLNFe.Pagina.TamanhoImpresso().height() - RLNFe.Pagina.Margens.top() -
                                RLNFe.Pagina.Margens.bottom()) /
                               Px(1);

    FTemLogo = TDFeReportFortes::CarregarLogo(FLogo, d.Logo);
    FMarca = QImage();
    // A missing or unreadable watermark file leaves FMarca null, and MontarEmitente then draws no
    // watermark.
    if (!d.MarcadAgua.isEmpty() && QFileInfo(d.MarcadAgua).isFile()) FMarca.load(d.MarcadAgua);
    FSituacao = dados.Situacao();

    // Positions for a layout that has a discount column. ColunasValores receives them along with
    // 129 and 337, where quantity and the tax columns start, and returns the layout kept in
    // FColunas.
    TColunasValores comDesconto;
    comDesconto.Quantidade = 51;
    comDesconto.XUnitario = 182;
    comDesconto.Unitario = 62;
    comDesconto.XTotal = 247;
    comDesconto.Total = 43;
    FColunas = dados.ColunasValores(129, 337, comDesconto);
    const double base = d.Fonte.Nome == nfCourierNew ? 10 : 11;
    // The item line height is the configured spacing only when that spacing exceeds base + 2. With
    // base 11, a spacing of 13 gives 11 and 14 gives 14.
    FAlturaItem = d.EspacoEntreProdutos > base + 2 ? d.EspacoEntreProdutos : base;

    FDadosAdicionais = d.ManterInformacoesDadosAdicionais(fpNFe);
    FContinuacao.clear();
    // Without auto expansion the additional data is split into what fits a box 616 pixels wide and
    // FMemo tall, with the remainder kept for the continuation block.
    if (!d.ExpandirDadosAdicionaisAuto) {
        auto [cabe, resto] = TfrlDANFeRLRetrato::DividirTexto(FDadosAdicionais, FDesenho.Fonte(clInfAdic, 8),
                                                              Px(616), Px(FMemo));
        FDadosAdicionais = cabe;
        FContinuacao = resto;
    }

    // The stub and its dotted strip: at the right edge with the stub at the foot, else at the left;
    // the stub nearer the page's edge.
    const bool direita = d.PosCanhoto == prRodape;
    FCanhoto = &RLNFe.AdicionarFaixa(direita, Px(Canhoto));
    FDivisao = &RLNFe.AdicionarFaixa(direita, Px(Divisao));
    // Both strips are filled along the full printed page height.
    MontarCanhoto(*FCanhoto, comprimento);
    MontarDivisao(*FDivisao, comprimento);

    // The issuer header is rebuilt on every page, because its width, watermark position and page
    // text differ from page to page.
    TBanda& emitente = Banda(TTipoBanda::CabecalhoPagina, Topo + 2 * FAltura + 2);
    emitente.AntesImprimir = [this](TBanda& b) {
        MontarEmitente(b, LarguraAtual());
        return true;
    };
    MontarDestinatario();
    MontarLocal(false);
    MontarLocal(true);
    MontarFatura();
    MontarQuadro(true);
    MontarQuadro(false);
    MontarImpostos();
    MontarTransporte();
    MontarAvisos();

    TBanda& cabecalho = Banda(TTipoBanda::CabecalhoColunas, TituloItens + FaixaTitulos);
    const bool temItens = fpNFe.Det.Count() > 0;
    // On pages after the first the item header is hidden when the invoice has no items. It is
    // rebuilt only when the width has changed.
    cabecalho.AntesImprimir = [this, temItens](TBanda& b) {
        if (RLNFe.PaginaAtual() > 1 && !temItens) return false;
        if (LarguraAtual() != FLarguraCabecalho) MontarCabecalhoItens(b, LarguraAtual());
        return true;
    };

    const int total = fpNFe.Det.Count();
    // Records are 1-based. Record 1 selects item 0 and resets the shading so the first item prints
    // plain, and any record past the item count ends the detail.
    RLNFe.Dados = TFonteDados([this, total](int registro) {
        fNumItem = registro - 1;
        if (registro == 1) FSombrear = false;
        return registro <= total;
    });
    TBanda& itens = Banda(TTipoBanda::Detalhe, FAlturaItem);
    // The band is rebuilt for a new width before it is filled, so PreencherItem always finds named
    // fields of the right size.
    itens.AntesImprimir = [this](TBanda& b) {
        if (LarguraAtual() != FLarguraItens) MontarItens(b, LarguraAtual());
        PreencherItem(b);
        return true;
    };
    // Every second line is shaded.
    itens.AposImprimir = [this](TBanda&) {
        if (fpDANFe.AlternaCoresProdutos) FSombrear = !FSombrear;
    };
    // The item info band, the continuation and the first-page footers are added after the item
    // band.
    MontarInfAdProd();
    MontarContinuacao();
    MontarISSQN();
    MontarDadosAdicionais();
}
