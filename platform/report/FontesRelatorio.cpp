/*
 * Maps the families the layouts name to installed families, using a fixed table searched without
 * regard to case. It then builds report fonts from them and refuses any family that is not
 * installed.
 */
#include "FontesRelatorio.h"

#include "platform/core/Excecoes.h"

#include <QFontDatabase>
#include <QStringList>

#include <array>
#include <utility>

namespace FontesRelatorio {

namespace {

struct TSubstituta {
    const char* Desenho;
    const char* Instalada;
};

// The layouts' families and the installed family with the same character widths.
constexpr std::array<TSubstituta, 9> Substitutas{{
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Lucida Console", "DejaVu Sans Mono"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
}};

} // namespace

QString Familia(const QString& familia) {
    for (const auto& s : Substitutas)
        if (familia.compare(QLatin1String(s.Desenho), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.Instalada);
    return familia;
}

QFont Fonte(const QString& familia, double pontos, bool negrito, bool italico) {
    const QString instalada = Familia(familia);
    // The list of installed families is read once, on the first call, and kept for the rest of the
    // process; a family installed later is not seen.
    static const QStringList familias = QFontDatabase::families();
    if (!familias.contains(instalada, Qt::CaseInsensitive))
        throw EVeloraErro(QStringLiteral("Fonte \"%1\" não instalada. Instale os pacotes fonts-liberation e "
                                         "fonts-dejavu-core.")
                              .arg(instalada));
    QFont f(instalada);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    // With no hinting, no merging from other fonts and no kerning, a string's width comes only
    // from the chosen family's own metrics, scaled by the resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setKerning(false);
    return f;
}

} // namespace FontesRelatorio
