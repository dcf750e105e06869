#include "MedidaTexto.h"

#include <QFontMetricsF>
#include <QImage>

namespace MedidaTexto {

namespace {

constexpr int ResolucaoReferencia = 1200; // dots per inch
constexpr double MmPorPonto = 25.4 / ResolucaoReferencia;

QFontMetricsF Metricas(const QFont& fonte) {
    static const QImage referencia = [] {
        QImage img(1, 1, QImage::Format_Mono);
        img.setDotsPerMeterX(qRound(ResolucaoReferencia / 0.0254));
        img.setDotsPerMeterY(qRound(ResolucaoReferencia / 0.0254));
        return img;
    }();
    return QFontMetricsF(fonte, &referencia);
}

// Greedy word wrap of one paragraph.
void Quebrar(const QString& paragrafo, const QFontMetricsF& m, double largura, QStringList& saida) {
    QString linha;
    const QStringList palavras = paragrafo.split(QLatin1Char(' '));
    for (int i = 0; i < palavras.size(); ++i) {
        QString palavra = palavras[i];
        const QString tentativa = i == 0 ? palavra : linha + QLatin1Char(' ') + palavra;
        if (m.horizontalAdvance(tentativa) <= largura) {
            linha = tentativa;
            continue;
        }
        if (i > 0) saida << linha;
        // A word wider than the line is cut between characters.
        while (palavra.size() > 1 && m.horizontalAdvance(palavra) > largura) {
            int n = palavra.size() - 1;
            while (n > 1 && m.horizontalAdvance(palavra.left(n)) > largura)
                --n;
            saida << palavra.left(n);
            palavra = palavra.mid(n);
        }
        linha = palavra;
    }
    saida << linha;
}

} // namespace

double Largura(const QFont& fonte, const QString& texto) {
    return Metricas(fonte).horizontalAdvance(texto) * MmPorPonto;
}

double AlturaLinha(const QFont& fonte) {
    return Metricas(fonte).lineSpacing() * MmPorPonto;
}

QStringList Linhas(const QString& texto, const QFont& fonte, double larguraMm, bool quebrar) {
    QString normal = texto;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList paragrafos = normal.split(QLatin1Char('\n'));
    if (!quebrar) return paragrafos;
    const QFontMetricsF m = Metricas(fonte);
    QStringList saida;
    for (const QString& p : paragrafos)
        Quebrar(p, m, larguraMm / MmPorPonto, saida);
    return saida;
}

} // namespace MedidaTexto
