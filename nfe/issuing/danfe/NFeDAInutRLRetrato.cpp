/*
 * Lays out the voiding answer on an A4 report. It has a centred title band, then a band of boxed
 * cells with the answer's fields and a wrapping justification. An issuer band is added only when
 * an invoice is given, and a page footer carries the print time and the system line. Positions are
 * given in the units passed to Px, across a width of 740. Cells come from AdicionarCelula with a
 * 5-point title and a 10-point value, and Celula then gives each frame the form's pen,
 * fpEspessura. Fonts follow the DANFE's configured family.
 */
#include "nfe/issuing/danfe/NFeDAInutRLRetrato.h"

#include "nfe/issuing/danfe/DANFeEventoRL.h"
#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"
#include "platform/report/FontesRelatorio.h"

namespace {

constexpr double Largura = 740; // report pixels
constexpr double Linha = 30;

// An invalid date prints as empty, so a missing receipt time leaves only the protocol number and a
// trailing space.
QString DataHora(const QDateTime& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

} // namespace

// Only the system name is trimmed, and a user made only of spaces is still appended. For example,
// "ERP " with "op1" gives "ERP - op1", and an empty name with "op1" gives "op1".
QString TfrmNFeDAInutRLRetrato::LinhaSistema(const QString& sistema, const QString& usuario) {
    QString linha = sistema.trimmed();
    if (!usuario.isEmpty()) linha = linha.isEmpty() ? usuario : linha + QStringLiteral(" - ") + usuario;
    return linha.isEmpty() ? QStringLiteral("Velora Tessaly - Sistema de Gestão Empresarial") : linha;
}

QFont TfrmNFeDAInutRLRetrato::Fonte(double pontos, bool negrito) const {
    const TFonte& f = fpDANFe.Fonte;
    // Every font of this layout loses a point with Courier New, cell titles and values included:
    // Fonte(10) becomes 9 points.
    if (f.Nome == nfCourierNew) pontos -= 1;
    return FontesRelatorio::Fonte(f.Familia(), pontos, negrito);
}

void TfrmNFeDAInutRLRetrato::Celula(TBanda& b, double x, double y, double w, double h, const QString& titulo,
                                    const QString& valor, bool negrito) {
    AdicionarCelula(b, x, y, w, h, titulo, valor, Fonte(5), Fonte(10, negrito));
    // The frame just added takes the form's pen.
    for (auto it = b.Elementos.rbegin(); it != b.Elementos.rend(); ++it)
        if (it->Tipo == TTipoElemento::Retangulo) {
            // Searching from the end finds the frame that AdicionarCelula just added, not an
            // earlier cell's. Stopping at the first rectangle leaves the older frames' pens
            // untouched.
            it->Espessura = Px(fpEspessura);
            break;
        }
}

void TfrmNFeDAInutRLRetrato::RLInutBeforePrint() {
    RLNFeInut.Pagina = TConfigPagina::A4();
    TDFeReportFortes::AjustarMargem(RLNFeInut, fpDANFe);
    RLNFeInut.Titulo = QStringLiteral("Inutilização");
    const TRetInutNFe& r = fpInutNFe.RetInutNFe;

    TBanda& titulo = RLNFeInut.AdicionarBanda(TTipoBanda::Titulo, Px(70));
    titulo.Adicionar(TElemento::Rotulo({0, Px(4), Px(Largura), Px(22)},
                                       QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"), Fonte(12, true),
                                       Qt::AlignCenter));
    titulo.Adicionar(TElemento::Rotulo(
        {0, Px(28), Px(Largura), Px(18)},
        QStringLiteral("Não possui valor fiscal, simples representação do fato indicado abaixo."), Fonte(10),
        Qt::AlignCenter));
    titulo.Adicionar(
        TElemento::Rotulo({0, Px(46), Px(Largura), Px(18)},
                          QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."),
                          Fonte(10), Qt::AlignCenter));

    // The height is the 20-pixel heading, three rows of 30 and the 95-pixel justification box: 20
    // + 90 + 95 = 205.
    TBanda& b = RLNFeInut.AdicionarBanda(TTipoBanda::Titulo, Px(20 + 3 * Linha + 95));
    b.Adicionar(TElemento::Rotulo({0, 0, Px(Largura), Px(18)}, QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO"),
                                  Fonte(10, true), Qt::AlignLeft | Qt::AlignBottom));
    double y = 20;
    // The widths of each row's cells add up to Largura: 120 + 400 + 220 = 740 here.
    Celula(b, 0, y, 120, Linha, QStringLiteral("ORGÃO"), QString::number(r.cUF));
    Celula(b, 120, y, 400, Linha, QStringLiteral("AMBIENTE"),
           r.tpAmb == taProducao ? QStringLiteral("PRODUÇÃO")
                                 : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL"),
           true);
    Celula(b, 520, y, 220, Linha, QStringLiteral("ANO"), QString::number(r.ano));
    y += Linha;
    Celula(b, 0, y, 120, Linha, QStringLiteral("MODELO"), QString::number(r.Modelo));
    Celula(b, 120, y, 120, Linha, QStringLiteral("SÉRIE"), QString::number(r.Serie));
    Celula(b, 240, y, 500, Linha, QStringLiteral("NÚMERAÇÃO INUTILIZADA"),
           QString::number(r.nNFIni) + QStringLiteral(" a ") + QString::number(r.nNFFin));
    y += Linha;
    Celula(b, 0, y, 440, Linha, QStringLiteral("STATUS"),
           QString::number(r.cStat) + QStringLiteral(" - ") + r.xMotivo);
    Celula(b, 440, y, 300, Linha, QStringLiteral("Nº PROTOCOLO"),
           r.nProt + QLatin1Char(' ') + DataHora(r.dhRecbto));
    y += Linha;
    Celula(b, 0, y, Largura, 95, QStringLiteral("JUSTIFICATIVA"), {});
    // The justification is a separate label drawn over the cell, whose value is left empty. It is
    // top-aligned and wraps, so a long text fills the 83-pixel area under the cell's title instead
    // of a single bottom line.
    TElemento& justificativa = b.Adicionar(TElemento::Rotulo({Px(4), Px(y + 10), Px(699), Px(83)}, r.xJust,
                                                             Fonte(10), Qt::AlignLeft | Qt::AlignTop));
    justificativa.QuebraLinha = true;

    if (fpNFe) {
        // The issuer of the invoice given; the voided numbers' own issuer is the one on the answer.
        const TEmit& e = fpNFe->Emit;
        const TEndereco& end = e.EnderEmit;
        QString endereco = end.xLgr + QStringLiteral(", ") + end.nro;
        if (!end.xCpl.isEmpty()) endereco += QLatin1Char(' ') + end.xCpl;
        // The postal code is padded to 8 digits before the hyphen goes in: 1310100 becomes
        // 01310100 and then 01310-100.
        QString cep = QString::number(end.CEP).rightJustified(8, QLatin1Char('0'));
        cep = cep.left(5) + QLatin1Char('-') + cep.mid(5);
        // Three rows plus the heading and 4 pixels: 20 + 90 + 4 = 114.
        TBanda& emitente = RLNFeInut.AdicionarBanda(TTipoBanda::Titulo, Px(20 + 3 * Linha + 4));
        emitente.Adicionar(TElemento::Rotulo({0, 0, Px(Largura), Px(18)}, QStringLiteral("EMITENTE"),
                                             Fonte(10, true), Qt::AlignLeft | Qt::AlignBottom));
        y = 20;
        Celula(emitente, 0, y, 500, Linha, QStringLiteral("NOME / RAZÃO SOCIAL"), e.xNome);
        Celula(emitente, 500, y, 240, Linha, QStringLiteral("CNPJ"), FormatarCNPJCPFDANFE(e.CNPJCPF));
        y += Linha;
        Celula(emitente, 0, y, 400, Linha, QStringLiteral("ENDEREÇO"), endereco);
        Celula(emitente, 400, y, 220, Linha, QStringLiteral("BAIRRO"), end.xBairro);
        Celula(emitente, 620, y, 120, Linha, QStringLiteral("CEP"), cep);
        y += Linha;
        Celula(emitente, 0, y, 320, Linha, QStringLiteral("MUNICÍPIO"), end.xMun);
        Celula(emitente, 320, y, 200, Linha, QStringLiteral("FONE / FAX"), FormatarFone(end.fone));
        Celula(emitente, 520, y, 220, Linha, QStringLiteral("INSCRIÇÃO ESTADUAL"), e.IE);
    }

    // The footer is split into two halves of 370 pixels: the print time on the left and the system
    // line right-aligned.
    TBanda& rodape = RLNFeInut.AdicionarBanda(TTipoBanda::RodapePagina, Px(14));
    rodape.Adicionar(TElemento::Rotulo(
        {0, 0, Px(370), Px(14)},
        QStringLiteral("DATA E HORA DA IMPRESSÃO: ") + DataHora(QDateTime::currentDateTime()), Fonte(6)));
    rodape.Adicionar(TElemento::Rotulo({Px(370), 0, Px(370), Px(14)},
                                       LinhaSistema(fpDANFe.Sistema, fpDANFe.Usuario), Fonte(6),
                                       Qt::AlignRight | Qt::AlignVCenter));
}
