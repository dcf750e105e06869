/*
 * Builds the A4 portrait printout of one invoice event. It draws a header, then the invoice's
 * model, series, number and key with a barcode, then the event's data and protocol. After those
 * come a justification or description memo, the issuer and addressee when the invoice is given,
 * and a footer. RLEventoBeforePrint chooses from the event type which blocks to add and calls the
 * block builders in page order. Each builder appends one band to RLEvento, sized in report pixels
 * through Px, and fills it with AdicionarCelula cells in 30-pixel rows across the 740-pixel width.
 */
#include "nfe/issuing/danfe/DANFeEventoRLRetrato.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"
#include "platform/core/Formatos.h"
#include "platform/core/Texto.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/MedidaTexto.h"

#include <QFileInfo>

namespace {

// Each row of cells adds up to exactly this width. For example, the event block's first row is 60
// + 250 + 150 + 80 + 200 = 740.
constexpr double Largura = 740; // report pixels
constexpr double Linha = 30;    // a row of cells
constexpr double TituloBloco = 16;

// An invalid date prints as an empty cell rather than as garbage text.
QString DataHora(const QDateTime& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QString Ambiente(TdfTipoAmbiente tpAmb) {
    return tpAmb == taProducao ? QStringLiteral("PRODUÇÃO")
                               : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL");
}

} // namespace

// Any event type not listed here falls back to the generic placeholder caption.
QString TfrlDANFeEventoRLRetrato::Titulo(TdfTpEvento tpEvento) {
    switch (tpEvento) {
    case teCCe:
        return QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA");
    case teCancelamento:
        return QStringLiteral("CANCELAMENTO DE NF-E");
    case teManifDestConfirmacao:
        return QStringLiteral("CONFIRMAÇÃO DA OPERAÇÃO");
    case teManifDestCiencia:
        return QStringLiteral("CIÊNCIA DA EMISSÃO/OPERAÇÃO");
    case teManifDestDesconhecimento:
        return QStringLiteral("DESCONHECIMENTO DA OPERAÇÃO");
    case teManifDestOperNaoRealizada:
        return QStringLiteral("OPERAÇÃO NÃO REALIZADA");
    case teEPECNFe:
        return QStringLiteral("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC");
    case teCancSubst:
        return QStringLiteral("CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO");
    default:
        return QStringLiteral("NOME DO EVENTO");
    }
}

// Each ';' becomes a line break, and ": I" breaks before the numeral. So "Conditions: I - a; II -
// b" becomes three lines: "Conditions:", "I - a" and " II - b".
QString TfrlDANFeEventoRLRetrato::CondicoesDeUso(const QString& xCondUso) {
    return QString(xCondUso)
        .replace(QLatin1Char(';'), QLatin1Char('\n'))
        .replace(QStringLiteral(": I"), QStringLiteral(":\nI"));
}

// Courier New is set one point smaller than the size asked for; every other family keeps the size.
QFont TfrlDANFeEventoRLRetrato::Fonte(double pontos, bool negrito) const {
    const TFonte& f = fpDANFe.Fonte;
    if (f.Nome == nfCourierNew) pontos -= 1;
    return FontesRelatorio::Fonte(f.Familia(), pontos, negrito);
}

// Values print at 9 points, bold only when the component's font setting is bold.
QFont TfrlDANFeEventoRLRetrato::FonteValor() const {
    return Fonte(9, fpDANFe.Fonte.Negrito);
}

TBanda& TfrlDANFeEventoRLRetrato::Banda(TTipoBanda tipo, double alturaPx) {
    return RLEvento.AdicionarBanda(tipo, Px(alturaPx));
}

void TfrlDANFeEventoRLRetrato::Cabecalho() {
    TBanda& b = Banda(TTipoBanda::CabecalhoPagina, 74);
    b.Adicionar(TElemento::Retangulo({0, 0, Px(Largura), Px(70)}, 0.2));
    QImage logo;
    // With a logo the texts start at 88 and take 650 pixels; without one they start at 8 and take
    // 730. Either way they end at 738, inside the 740-pixel frame.
    const bool comLogo = TDFeReportFortes::CarregarLogo(logo, fpDANFe.Logo);
    if (comLogo) b.Adicionar(TElemento::Imagem({Px(4), Px(4), Px(78), Px(62)}, logo));
    const double x = comLogo ? 88 : 8;
    const double w = comLogo ? 650 : 730;
    b.Adicionar(TElemento::Rotulo({Px(x), Px(6), Px(w), Px(24)}, Titulo(fpEventoNFe.InfEvento.tpEvento),
                                  Fonte(12, true), Qt::AlignCenter));
    b.Adicionar(TElemento::Rotulo({Px(x), Px(32), Px(w), Px(14)},
                                  QStringLiteral("Não possui valor fiscal. Simples representação do evento "
                                                 "indicado abaixo."),
                                  Fonte(8), Qt::AlignCenter));
    b.Adicionar(TElemento::Rotulo({Px(x), Px(48), Px(w), Px(14)},
                                  QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."),
                                  Fonte(8), Qt::AlignCenter));
}

void TfrlDANFeEventoRLRetrato::BlocoNFe() {
    // parte takes 1-based, inclusive positions of the key: 21–22 the model, 23–25 the series,
    // 26–34 the number printed in three groups of three, 3–4 the year and 5–6 the month, shown as
    // month/year.
    const QString chave = ChaveLimpa(fpEventoNFe.InfEvento.chNFe);
    const auto parte = [&](int de, int ate) { return chave.mid(de - 1, ate - de + 1); };
    // The band holds the title (16), one row of cells (30) and 48 more for the barcode, which
    // starts 6 pixels under the cells and is 38 pixels tall.
    TBanda& b = Banda(TTipoBanda::Titulo, TituloBloco + Linha + 48);
    const QFont titulo = Fonte(5);
    b.Adicionar(TElemento::Rotulo({0, 0, Px(Largura), Px(TituloBloco)},
                                  QStringLiteral("NOTA FISCAL ELETRÔNICA"), Fonte(10, true),
                                  Qt::AlignLeft | Qt::AlignBottom));
    const double y = TituloBloco;
    AdicionarCelula(b, 0, y, 60, Linha, QStringLiteral("MODELO"), parte(21, 22), titulo, FonteValor());
    AdicionarCelula(b, 60, y, 60, Linha, QStringLiteral("SÉRIE"), parte(23, 25), titulo, FonteValor());
    AdicionarCelula(b, 120, y, 100, Linha, QStringLiteral("NÚMERO"),
                    parte(26, 28) + QLatin1Char('.') + parte(29, 31) + QLatin1Char('.') + parte(32, 34),
                    titulo, FonteValor());
    AdicionarCelula(b, 220, y, 120, Linha, QStringLiteral("MÊS / ANO DA EMISSÃO"),
                    parte(5, 6) + QLatin1Char('/') + parte(3, 4), titulo, FonteValor());
    AdicionarCelula(b, 340, y, 400, Linha, QStringLiteral("CHAVE DE ACESSO"), FormatarChaveEmGrupos(chave),
                    titulo, FonteValor());
    // A key of any other length, an empty one included, still gets its cells but no barcode.
    if (chave.size() == 44)
        b.Adicionar(TElemento::CodigoBarras({Px(170), Px(y + Linha + 6), Px(400), Px(38)},
                                            TTipoCodigoBarras::Code128, chave));
}

void TfrlDANFeEventoRLRetrato::BlocoEvento() {
    const TInfEvento& ev = fpEventoNFe.InfEvento;
    const TRetInfEvento& ret = fpEventoNFe.RetInfEvento;
    const QFont titulo = Fonte(5);
    const QFont valor = FonteValor();
    // Three rows of cells under the block title plus 4 pixels of spacing: 16 + 90 + 4 = 110
    // pixels.
    TBanda& b = Banda(TTipoBanda::Titulo, TituloBloco + 3 * Linha + 4);
    b.Adicionar(TElemento::Rotulo({0, 0, Px(Largura), Px(TituloBloco)}, Titulo(ev.tpEvento), Fonte(10, true),
                                  Qt::AlignLeft | Qt::AlignBottom));
    double y = TituloBloco;
    AdicionarCelula(b, 0, y, 60, Linha, QStringLiteral("ORGAO"), QString::number(ev.cOrgao()), titulo, valor);
    // The environment is always bold, whatever the component's bold setting.
    AdicionarCelula(b, 60, y, 250, Linha, QStringLiteral("AMBIENTE"), Ambiente(ev.tpAmb), titulo,
                    Fonte(9, true));
    AdicionarCelula(b, 310, y, 150, Linha, QStringLiteral("DATA / HORA DO EVENTO"), DataHora(ev.dhEvento),
                    titulo, valor);
    AdicionarCelula(b, 460, y, 80, Linha, QStringLiteral("EVENTO"), ev.TipoEvento(), titulo, valor);
    AdicionarCelula(b, 540, y, 200, Linha, QStringLiteral("DESCRIÇÃO DO EVENTO"), ev.DescEvento(), titulo,
                    valor);
    y += Linha;
    AdicionarCelula(b, 0, y, 150, Linha, QStringLiteral("SEQUÊNCIA DO EVENTO"),
                    QString::number(ev.nSeqEvento), titulo, valor);
    AdicionarCelula(b, 150, y, 150, Linha, QStringLiteral("VERSÃO DO EVENTO"), ev.versaoEvento, titulo,
                    valor);
    // The status cell shows the return code, a dash and the reason text.
    AdicionarCelula(b, 300, y, 440, Linha, QStringLiteral("STATUS"),
                    QString::number(ret.cStat) + QStringLiteral(" - ") + ret.xMotivo, titulo, valor);
    y += Linha;
    AdicionarCelula(b, 0, y, 370, Linha, QStringLiteral("PROTOCOLO"), ret.nProt, titulo, valor);
    AdicionarCelula(b, 370, y, 370, Linha, QStringLiteral("DATA / HORA DO REGISTRO"),
                    DataHora(ret.dhRegEvento), titulo, valor);
}

void TfrlDANFeEventoRLRetrato::BlocoTexto(TTipoBanda tipo, const QString& titulo, const QString& texto,
                                          const QString& legenda) {
    const QFont fonte = FonteValor();
    const double largura = Px(Largura - 8);
    // The memo is at least three lines tall, even for a short or empty text. Longer texts are
    // measured with wrapping at the memo's inner width, which is 740 less 8 pixels of inset.
    const int linhas = std::max<int>(3, int(MedidaTexto::Linhas(texto, fonte, largura, true).size()));
    // These heights are already in Px units. For example, five lines of height L give 5L + Px(8),
    // covering the 4-pixel margins above and below the text.
    const double memo = linhas * MedidaTexto::AlturaLinha(fonte) + Px(8);
    // An empty title or caption takes no room, so the memo starts at the band's top or ends it.
    const double topo = titulo.isEmpty() ? 0 : Px(TituloBloco);
    const double rodape = legenda.isEmpty() ? 0 : Px(TituloBloco);
    // The band adds 4 pixels of spacing under the memo and its caption.
    TBanda& b = RLEvento.AdicionarBanda(tipo, topo + memo + rodape + Px(4));
    if (!titulo.isEmpty())
        b.Adicionar(TElemento::Rotulo({0, 0, Px(Largura), topo}, titulo, Fonte(10, true),
                                      Qt::AlignLeft | Qt::AlignBottom));
    b.Adicionar(TElemento::Retangulo({0, topo, Px(Largura), memo}, 0.2));
    TElemento& e = b.Adicionar(TElemento::Rotulo({Px(4), topo + Px(4), largura, memo - Px(8)}, texto, fonte,
                                                 Qt::AlignLeft | Qt::AlignTop));
    // The text wraps inside the memo, matching the wrapped measurement used for its height.
    e.QuebraLinha = true;
    if (!legenda.isEmpty())
        b.Adicionar(TElemento::Rotulo({0, topo + memo, Px(Largura), rodape}, legenda, Fonte(10, true),
                                      Qt::AlignLeft | Qt::AlignBottom));
}

void TfrlDANFeEventoRLRetrato::BlocoParte(const QString& titulo, const QString& xNome,
                                          const QString& documento, const TEndereco& e, const QString& ie) {
    const QFont t = Fonte(5);
    const QFont v = FonteValor();
    TBanda& b = Banda(TTipoBanda::Titulo, TituloBloco + 3 * Linha + 4);
    b.Adicionar(TElemento::Rotulo({0, 0, Px(Largura), Px(TituloBloco)}, titulo, Fonte(10, true),
                                  Qt::AlignLeft | Qt::AlignBottom));
    // The address reads "street, number", followed by the complement after a space when there is
    // one.
    QString endereco = e.xLgr + QStringLiteral(", ") + e.nro;
    if (!e.xCpl.isEmpty()) endereco += QLatin1Char(' ') + e.xCpl;
    QString cep;
    // A CEP of zero or less leaves the cell empty. Otherwise it is padded to 8 digits and split
    // after the fifth, so 1310100 prints as 01310-100.
    if (e.CEP > 0) {
        cep = Texto::ZerosEsquerda(QString::number(e.CEP), 8);
        cep = cep.left(5) + QLatin1Char('-') + cep.mid(5);
    }
    double y = TituloBloco;
    AdicionarCelula(b, 0, y, 500, Linha, QStringLiteral("NOME / RAZÃO SOCIAL"), xNome, t, v);
    AdicionarCelula(b, 500, y, 240, Linha, QStringLiteral("CNPJ / CPF"), FormatarCNPJCPFDANFE(documento), t,
                    v);
    y += Linha;
    AdicionarCelula(b, 0, y, 400, Linha, QStringLiteral("ENDEREÇO"), endereco, t, v);
    AdicionarCelula(b, 400, y, 220, Linha, QStringLiteral("BAIRRO / DISTRITO"), e.xBairro, t, v);
    AdicionarCelula(b, 620, y, 120, Linha, QStringLiteral("CEP"), cep, t, v);
    y += Linha;
    AdicionarCelula(b, 0, y, 320, Linha, QStringLiteral("MUNICÍPIO"), e.xMun, t, v);
    AdicionarCelula(b, 320, y, 200, Linha, QStringLiteral("FONE / FAX"), FormatarFone(e.fone), t, v);
    AdicionarCelula(b, 520, y, 60, Linha, QStringLiteral("UF"), e.UF, t, v);
    AdicionarCelula(b, 580, y, 160, Linha, QStringLiteral("INSCRIÇÃO ESTADUAL"), ie, t, v);
}

void TfrlDANFeEventoRLRetrato::Rodape() {
    TBanda& b = Banda(TTipoBanda::RodapePagina, 14);
    const QFont fonte = Fonte(6);
    // The print time and user appear only when a user is set; the system name goes right-aligned
    // in the other half.
    if (!fpDANFe.Usuario.isEmpty())
        b.Adicionar(TElemento::Rotulo({0, 0, Px(370), Px(14)},
                                      QStringLiteral("DATA / HORA DA IMPRESSÃO: ") +
                                          DataHora(QDateTime::currentDateTime()) + QStringLiteral(" - ") +
                                          fpDANFe.Usuario,
                                      fonte));
    if (!fpDANFe.Sistema.isEmpty())
        b.Adicionar(TElemento::Rotulo({Px(370), 0, Px(370), Px(14)}, fpDANFe.Sistema, fonte,
                                      Qt::AlignRight | Qt::AlignVCenter));
}

void TfrlDANFeEventoRLRetrato::RLEventoBeforePrint() {
    RLEvento.Pagina = TConfigPagina::A4();
    TDFeReportFortes::AjustarMargem(RLEvento, fpDANFe);
    const TInfEvento& ev = fpEventoNFe.InfEvento;
    const TDetEvento& det = ev.detEvento;
    const TdfTpEvento tipo = ev.tpEvento;
    // Which blocks print depends on the event type. A correction letter gets conditions of use and
    // a correction. An EPEC gets a description, with neither justification nor correction. A
    // cancellation or a recipient's manifestation gets a justification and no conditions.
    const bool justificativa = tipo != teCCe && tipo != teEPECNFe;
    const bool condUso = tipo == teCCe || tipo == teEPECNFe ||
                         (justificativa && tipo != teCancelamento && tipo != teManifDestConfirmacao &&
                          tipo != teManifDestCiencia && tipo != teManifDestDesconhecimento &&
                          tipo != teManifDestOperNaoRealizada);
    const bool correcao = condUso && tipo != teEPECNFe;

    Cabecalho();
    BlocoNFe();
    BlocoEvento();
    if (justificativa) {
        // Only cancellation, operation not carried out and cancellation by substitution fill this
        // text. Other types that reach this point print the block with an empty three-line memo.
        QString texto;
        if (tipo == teCancelamento || tipo == teManifDestOperNaoRealizada)
            texto = det.xJust;
        else if (tipo == teCancSubst)
            texto = det.xJust + QLatin1Char('\n') + det.chNFeRef;
        BlocoTexto(TTipoBanda::Titulo, QStringLiteral("JUSTIFICATIVA"), texto);
    }
    // The issuer and addressee blocks need the invoice; without it the printout goes from the
    // event block straight to the memos.
    if (fpNFe) {
        BlocoParte(QStringLiteral("EMITENTE"), fpNFe->Emit.xNome, fpNFe->Emit.CNPJCPF, fpNFe->Emit.EnderEmit,
                   fpNFe->Emit.IE);
        BlocoParte(QStringLiteral("DESTINATÁRIO / REMETENTE"), fpNFe->Dest.xNome, fpNFe->Dest.CNPJCPF,
                   fpNFe->Dest.EnderDest, fpNFe->Dest.IE);
    }
    if (condUso) {
        QString texto;
        if (tipo == teCCe)
            texto = CondicoesDeUso(det.xCondUso());
        else if (tipo == teEPECNFe) {
            // Amounts use group separators and two decimals. The captions are padded to equal
            // length so the colons line up under one another.
            const QString mascara = QStringLiteral("#,###,###,###,##0.00");
            texto =
                QStringList{QStringLiteral("Destinatário    : ") + FormatarCNPJCPFDANFE(det.dest.CNPJCPF),
                            QStringLiteral("Valor da Nota   : ") + Formatos::FormatarNumero(mascara, det.vNF),
                            QStringLiteral("Valor do ICMS   : ") +
                                Formatos::FormatarNumero(mascara, det.vICMS),
                            QStringLiteral("Valor do ICMS ST: ") + Formatos::FormatarNumero(mascara, det.vST)}
                    .join(QLatin1Char('\n'));
        }
        BlocoTexto(TTipoBanda::Titulo,
                   tipo == teEPECNFe ? QStringLiteral("DESCRIÇÃO") : QStringLiteral("CONDIÇÕES DE USO"),
                   texto, correcao ? QStringLiteral("CORREÇÃO") : QString());
    }
    // The correction memo goes in a summary band with no title, under the conditions block that
    // carries the "CORREÇÃO" caption. Only a correction letter puts text in it.
    if (correcao)
        BlocoTexto(TTipoBanda::Resumo, {},
                   tipo == teCCe ? QString(det.xCorrecao).replace(QLatin1Char(';'), QLatin1Char('\n'))
                                 : QString());
    // The watermark lies over the report's middle.
    if (QFileInfo(fpDANFe.MarcadAgua).isFile()) {
        QImage marca(fpDANFe.MarcadAgua);
        // An image that fails to load adds no watermark.
        if (!marca.isNull()) {
            // Inserted at the front of the band's elements, so the image is drawn beneath that
            // band's cells. It is 400 pixels wide and as tall as a title plus three rows.
            TBanda& b = RLEvento.Banda(TTipoBanda::Titulo, 1);
            b.Elementos
                .insert(b.Elementos.begin(),
                        TElemento::Imagem({Px(170), 0, Px(400), Px(TituloBloco + 3 * Linha)}, marca))
                ->MarcaDagua = true;
        }
    }
    Rodape();
}
