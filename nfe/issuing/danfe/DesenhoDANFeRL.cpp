/*
 * Drawing helpers for the DANFE layouts. Each one adds report elements to the caller's vector,
 * taking positions in report pixels and converting them to millimetres with Px. Fonts come from
 * the component's font settings, adjusted by the element's class and by the layout style in
 * FEstilo.
 */
#include "nfe/issuing/danfe/DesenhoDANFeRL.h"

#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"
#include "platform/report/FontesRelatorio.h"

#include <algorithm>

// The razão social, field and additional-information classes take their size from the component
// and ignore pontos; the other classes adjust the size passed in. Field text follows the
// component's bold setting, and additional information switches to Arial unless Courier is chosen.
QFont TDesenhoDANFeRL::Fonte(TClasseDANFe classe, double pontos, bool negrito) const {
    const TFonte& f = FDanfe.Fonte;
    const bool courier = f.Nome == nfCourierNew;
    QString familia = f.Familia();
    switch (classe) {
    case clRazaoSocial:
        pontos = f.TamanhoFonteRazaoSocial;
        break;
    case clCampo:
        pontos = f.TamanhoFonteDemaisCampos + FEstilo.AcrescimoCampos -
                 (courier && FEstilo.CourierReduzCampos ? 1 : 0);
        negrito = f.Negrito;
        break;
    case clInfAdic:
        pontos = f.TamanhoFonteInformacoesComplementares;
        if (!courier) familia = QStringLiteral("Arial");
        break;
    case clConsulta:
        if (courier && FEstilo.CourierReduzCampos) pontos -= 1;
        break;
    case clNenhuma:
        if (courier) pontos -= 1;
        break;
    default:
        break;
    }
    // Sizes never go below one point.
    return FontesRelatorio::Fonte(familia, std::max(1.0, pontos), negrito);
}

TElemento& TDesenhoDANFeRL::Texto(std::vector<TElemento>& e, double x, double y, double w, double h,
                                  const QString& texto, const QFont& fonte, Qt::Alignment alinhamento) {
    // Text elements wrap words by default.
    TElemento& t = e.emplace_back(TElemento::Rotulo({Px(x), Px(y), Px(w), Px(h)}, texto, fonte, alinhamento));
    t.QuebraLinha = true;
    return t;
}

// Returns the same element, so it can wrap a Texto call.
TElemento& TDesenhoDANFeRL::Encaixar(TElemento& t) {
    t.AjustarFonte = true;
    t.CortarNaArea = true;
    return t;
}

void TDesenhoDANFeRL::Linha(std::vector<TElemento>& e, double x1, double y1, double x2, double y2) {
    e.push_back(TElemento::Linha({Px(x1), Px(y1)}, {Px(x2), Px(y2)}, 0.2));
}

// A bordered cell with a 5-point caption in a 9-pixel strip at its top. The value sits below it,
// aligned to the bottom, and its font shrinks down to 4 points to fit.
TElemento& TDesenhoDANFeRL::Caixa(std::vector<TElemento>& e, double x, double y, double w, double h,
                                  const QString& titulo, const QString& valor,
                                  Qt::Alignment alinhamento) const {
    e.push_back(TElemento::Retangulo({Px(x), Px(y), Px(w), Px(h)}, 0.2));
    e.push_back(TElemento::Rotulo({Px(x + 2), Px(y + 1), Px(w - 4), Px(9)}, titulo, Fonte(clTitulo, 5),
                                  Qt::AlignLeft | Qt::AlignTop));
    // Left-aligned values give up some width in a PDF, where the text runs slightly wider.
    const double corte = alinhamento & Qt::AlignLeft ? FDiferencaPDF : 0;
    TElemento& v = e.emplace_back(TElemento::Rotulo({Px(x + 2), Px(y + 9), Px(w - 4 - corte), Px(h - 10)},
                                                    valor, Fonte(clCampo, 8), alinhamento | Qt::AlignBottom));
    v.AjustarFonte = true;
    v.FonteMinima = 4;
    return v;
}

void TDesenhoDANFeRL::CelulasDeValores(std::vector<TElemento>& e, double y, double h,
                                       const std::vector<std::pair<QString, QString>>& celulas,
                                       const std::vector<double>& bordas) const {
    for (std::size_t i = 0; i < celulas.size(); ++i) {
        // bordas needs one more entry than celulas, since cell i spans from bordas[i] to
        // bordas[i+1].
        const double x = bordas[i], fim = bordas[i + 1];
        TElemento& v = Caixa(e, x, y, fim - x, h, celulas[i].first, celulas[i].second, DesenhoDANFe::Direita);
        // The value starts 7 pixels from the cell's left edge and ends 3 pixels before its right
        // edge.
        v.Area.setLeft(Px(x + 7));
        v.Area.setWidth(Px(fim - x - 10));
    }
}
