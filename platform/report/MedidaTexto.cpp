#include "MedidaTexto.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QThreadStorage>

#include <memory>
#include <vector>

namespace MedidaTexto {

namespace {

constexpr int ResolucaoReferencia = 1200; // dots per inch
constexpr double MmPorPonto = 25.4 / ResolucaoReferencia;

QFontMetricsF MetricasReferencia(const QFont& fonte) {
    static const QImage referencia = [] {
        QImage img(1, 1, QImage::Format_Mono);
        img.setDotsPerMeterX(qRound(ResolucaoReferencia / 0.0254));
        img.setDotsPerMeterY(qRound(ResolucaoReferencia / 0.0254));
        return img;
    }();
    return QFontMetricsF(fonte, &referencia);
}

// A font's metrics and the widths of the strings measured in it. Reports measure the same few fonts
// and many strings over and over (every row, every page, every shrinking step): each is measured once.
class TMedidasFonte {
public:
    explicit TMedidasFonte(const QFont& fonte)
        : Fonte(fonte), FMetricas(MetricasReferencia(fonte)), FAlturaLinha(FMetricas.lineSpacing()) {}

    const QFont Fonte;
    double AlturaLinha() const { return FAlturaLinha; }
    double Largura(const QString& texto) {
        if (texto.isEmpty()) return 0;
        if (const auto it = FLarguras.constFind(texto); it != FLarguras.cend()) return *it;
        // Strings that never come back (a report's values) must not grow the cache for ever.
        if (FLarguras.size() >= 20000) FLarguras.clear();
        const double largura = FMetricas.horizontalAdvance(texto);
        FLarguras.insert(texto, largura);
        return largura;
    }

private:
    QFontMetricsF FMetricas;
    double FAlturaLinha;
    QHash<QString, double> FLarguras;
};

using TCacheFontes = std::vector<std::unique_ptr<TMedidasFonte>>;

// The fonts measured lately, the last one used first. Font engines belong to their thread, so each thread
// has its own; the main thread's goes with the application object.
TMedidasFonte& Medidas(const QFont& fonte) {
    static QThreadStorage<TCacheFontes> cache;
    TCacheFontes& fontes = cache.localData();
    for (std::size_t i = 0; i < fontes.size(); ++i)
        if (fontes[i]->Fonte == fonte) {
            if (i > 0) std::swap(fontes[i], fontes[i - 1]);
            return *fontes[i > 0 ? i - 1 : 0];
        }
    if (fontes.size() >= 64) fontes.pop_back();
    fontes.push_back(std::make_unique<TMedidasFonte>(fonte));
    return *fontes.back();
}

// Greedy word wrap of one paragraph.
void Quebrar(const QString& paragrafo, TMedidasFonte& m, double largura, QStringList& saida) {
    QString linha;
    const QStringList palavras = paragrafo.split(QLatin1Char(' '));
    for (int i = 0; i < palavras.size(); ++i) {
        QString palavra = palavras[i];
        const QString tentativa = i == 0 ? palavra : linha + QLatin1Char(' ') + palavra;
        if (m.Largura(tentativa) <= largura) {
            linha = tentativa;
            continue;
        }
        if (i > 0) saida << linha;
        // A word wider than the line is cut between characters.
        while (palavra.size() > 1 && m.Largura(palavra) > largura) {
            int n = palavra.size() - 1;
            while (n > 1 && m.Largura(palavra.left(n)) > largura)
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
    return Medidas(fonte).Largura(texto) * MmPorPonto;
}

double AlturaLinha(const QFont& fonte) {
    return Medidas(fonte).AlturaLinha() * MmPorPonto;
}

QStringList Linhas(const QString& texto, const QFont& fonte, double larguraMm, bool quebrar) {
    // Most texts (a cell's value) are one paragraph, taken as it is.
    QStringList paragrafos{texto};
    if (texto.contains(QLatin1Char('\n'))) {
        QString normal = texto;
        normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        paragrafos = normal.split(QLatin1Char('\n'));
    }
    if (!quebrar) return paragrafos;
    TMedidasFonte& m = Medidas(fonte);
    QStringList saida;
    for (const QString& p : paragrafos)
        Quebrar(p, m, larguraMm / MmPorPonto, saida);
    return saida;
}

} // namespace MedidaTexto
