/*
 * Renders numbers and dates through the masks the header describes. For a number, Secoes cuts the
 * mask into sections and Formatar picks one by sign and zero. Formatar then rounds the absolute
 * value to that section's decimals (four at most), splits it into integer and fraction digit text
 * and hands both to Aplicar. Aplicar trims and pads the digits, groups thousands and keeps the
 * section's own text around them. The money, decimal and mask helpers only build masks and call
 * Formatar, turning a double into Currency first unless it is not finite or beyond ±9e14. Dates
 * are written by FormatarDataHora, one run of equal letters at a time.
 */
#include "Formatos.h"

#include "Currency.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Formatos {
namespace {

// Splits at ';' outside quotes, keeping the quote characters in the section; an empty mask still
// gives one empty section, so secoes.at(0) in Formatar always exists.
QStringList Secoes(const QString& mascara) {
    QStringList s;
    QString atual;
    QChar aspas;
    for (QChar c : mascara) {
        if (!aspas.isNull()) {
            if (c == aspas) aspas = QChar();
            atual += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspas = c;
            atual += c;
        } else if (c == QLatin1Char(';')) {
            s << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    s << atual;
    return s;
}

// Writes a magnitude given as digit text ("123" and "4500") through one section of the mask.
QString Aplicar(const QString& secao, QString inteiro, QString fracao) {
    // The first pass reads the placeholders. minInt counts '0' before the point, maxDec counts
    // every placeholder after it and minDec is the position of the last '0' there, so "0.00##"
    // gives 2 and 4. primeiro and ultimo bound the digit area, and quoted text is skipped so it
    // never counts.
    int minInt = 0, maxDec = 0, minDec = 0;
    bool milhar = false, ponto = false;
    int primeiro = -1, ultimo = -1;
    QChar aspas;
    for (int i = 0; i < secao.size(); ++i) {
        const QChar c = secao.at(i);
        if (!aspas.isNull()) {
            if (c == aspas) aspas = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspas = c;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (primeiro < 0) primeiro = i;
            ultimo = i;
            if (ponto) {
                ++maxDec;
                if (c == QLatin1Char('0')) minDec = maxDec;
            } else if (c == QLatin1Char('0')) {
                ++minInt;
            }
        } else if (c == QLatin1Char('.') && primeiro >= 0 && !ponto) {
            ponto = true;
            ultimo = i;
        } else if (c == QLatin1Char(',') && primeiro >= 0 && !ponto) {
            milhar = true;
        } else if (c == QLatin1Char(',') && primeiro < 0 && i + 1 < secao.size() &&
                   (secao.at(i + 1) == QLatin1Char('0') || secao.at(i + 1) == QLatin1Char('#'))) {
            // A leading comma (",0.00") also asks for thousands grouping.
            milhar = true;
            primeiro = i;
        }
    }
    // Drops the quote characters and keeps what is inside and outside them; an unclosed quote runs
    // to the end of the text.
    auto literal = [](const QString& t) {
        QString r;
        QChar aspas;
        for (QChar c : t) {
            if (!aspas.isNull()) {
                if (c == aspas)
                    aspas = QChar();
                else
                    r += c;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                aspas = c;
            } else {
                r += c;
            }
        }
        return r;
    };
    // A section with no placeholder, such as the quoted zero section of MascaraDinheiro, is
    // written as its text alone, whatever the value.
    if (primeiro < 0) return literal(secao);

    // Trailing zeros beyond the minimum go: MascaraPreco's "###,##0.00##" with 8,1 receives
    // "1000", which becomes "10", giving "8,10".
    while (fracao.size() > minDec && fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    while (inteiro.size() > 1 && inteiro.startsWith(QLatin1Char('0')))
        inteiro.remove(0, 1);
    // With no '0' before the point, a zero integer part is dropped, so "#.##" writes 0,5 as ",5".
    if (inteiro == QLatin1String("0") && minInt == 0) inteiro.clear();
    while (inteiro.size() < minInt)
        inteiro.prepend(QLatin1Char('0'));
    // Dots are inserted from the right end leftwards, so earlier positions stay valid: "1234567"
    // gets a dot at 4, then at 1, giving "1.234.567".
    if (milhar) {
        for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
            inteiro.insert(i, QLatin1Char('.'));
    }
    QString numero = inteiro;
    if (!fracao.isEmpty()) numero += QLatin1Char(',') + fracao;
    // The whole placeholder area is replaced by the number, with ',' as decimal separator; text
    // before and after it is kept as literal text.
    return literal(secao.left(primeiro)) + numero + literal(secao.mid(ultimo + 1));
}

// Counts the placeholders after the first '.' in the section; Formatar uses the count as the
// rounding precision.
int CasasDecimais(const QString& secao) {
    const int ponto = int(secao.indexOf(QLatin1Char('.')));
    if (ponto < 0) return 0;
    int n = 0;
    for (int i = ponto + 1; i < secao.size(); ++i)
        if (secao.at(i) == QLatin1Char('0') || secao.at(i) == QLatin1Char('#')) ++n;
    return n;
}

// Example: MascaraDinheiro with -3,5 picks the second section, rounds 3,5 to "3.50" and writes
// "-R$ 3,50". With a one-section mask, a negative value gets a '-' in front, unless it rounds to
// zero.
QString Formatar(const QString& mascara, const Currency& valor) {
    const QStringList secoes = Secoes(mascara);
    const bool negativo = valor < Currency();
    int indice = 0;
    // The negative section is used only when it is present and not empty, and it receives the
    // absolute value, so its own text must carry the sign.
    if (negativo && secoes.size() >= 2 && !secoes.at(1).isEmpty()) indice = 1;
    QString secao = secoes.at(indice);
    const int casas = std::min(CasasDecimais(secao), 4);
    const Currency arredondado = valor.Abs().RoundABNT(casas);
    // The zero section is chosen on the rounded magnitude, so -0,004 under two decimals is written
    // as the zero text.
    if (arredondado.IsZero() && secoes.size() >= 3 && !secoes.at(2).isEmpty())
        return Aplicar(secoes.at(2), QStringLiteral("0"), {});
    const QString texto = arredondado.ToString(casas, QLatin1Char('.'));
    const int p = int(texto.indexOf(QLatin1Char('.')));
    const QString inteiro = p < 0 ? texto : texto.left(p);
    const QString fracao = p < 0 ? QString() : texto.mid(p + 1);
    QString r = Aplicar(secao, inteiro, fracao);
    if (negativo && indice == 0 && !arredondado.IsZero()) r.prepend(QLatin1Char('-'));
    return r;
}

} // namespace

// casas is kept in 0..4 and maximo in casas..4, so the default -1 becomes casas: (2) gives
// "###,##0.00" and (0, 4) gives "###,##0.####".
QString MascaraDecimais(int casas, int maximo) {
    casas = std::clamp(casas, 0, 4);
    maximo = std::clamp(maximo, casas, 4);
    if (maximo == 0) return QStringLiteral("###,##0");
    return QStringLiteral("###,##0.") + QString(casas, QLatin1Char('0')) + QString(maximo - casas, QLatin1Char('#'));
}

QString Decimais(const Currency& valor, int casas) {
    return Formatar(MascaraDecimais(casas), valor);
}

QString Decimais(double valor, int casas) {
    return FormatarNumero(MascaraDecimais(casas), valor);
}

QString MascaraDinheiro() {
    // A value that rounds to zero has no sign.
    return QStringLiteral("R$ ###,##0.00;-R$ ###,##0.00;\"R$ 0,00\"");
}

QString MascaraPreco() {
    return MascaraDecimais(2, 4);
}

QString MascaraQuantidade() {
    return MascaraDecimais(0, 4);
}

QString Dinheiro(const Currency& valor) {
    return Formatar(MascaraDinheiro(), valor);
}

QString Dinheiro(double valor) {
    // Values Currency cannot hold go through Decimais, which ends in QLocale's own text after the
    // "R$ " prefix.
    if (!std::isfinite(valor) || std::fabs(valor) > 9e14) return QStringLiteral("R$ ") + Decimais(valor, 2);
    return Dinheiro(Currency::FromDouble(valor));
}

QString FormatarNumero(const QString& mascara, const Currency& valor) {
    return Formatar(mascara, valor);
}

QString FormatarNumero(const QString& mascara, double valor) {
    // Values beyond Currency's four decimals or range fall back to Qt's own formatting.
    if (!std::isfinite(valor) || std::fabs(valor) > 9e14)
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor);
    return Formatar(mascara, Currency::FromDouble(valor));
}

// Walks the mask one run of the same letter, case ignored, at a time. Quoted text is copied
// without its quotes, and an unclosed quote copies the rest of the mask.
QString FormatarDataHora(const QString& mascara, const QDateTime& valor) {
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    if (!valor.isValid()) return {};
    const QDate d = valor.date();
    const QTime t = valor.time();
    QString r;
    bool depoisDeHora = false;
    const int n = int(mascara.size());
    for (int i = 0; i < n;) {
        const QChar c = mascara.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int j = int(mascara.indexOf(c, i + 1));
            if (j < 0) j = n;
            r += mascara.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        int k = i;
        const QChar lc = c.toLower();
        while (k < n && mascara.at(k).toLower() == lc)
            ++k;
        const int run = k - i;
        // Four or more 'd' give the long day name and three the short one; 'm' runs follow the
        // same lengths for months.
        if (lc == QLatin1Char('d')) {
            r += run == 1   ? QString::number(d.day())
                 : run == 2 ? QString::number(d.day()).rightJustified(2, QLatin1Char('0'))
                 : run == 3 ? br.dayName(d.dayOfWeek(), QLocale::ShortFormat)
                            : br.dayName(d.dayOfWeek(), QLocale::LongFormat);
        } else if (lc == QLatin1Char('m')) {
            // "mm" right after an hour, or right before seconds, means minutes.
            int prox = k;
            // Skips non-letters to the next letter, so "mm:ss" reads as minutes while "mm/yyyy"
            // reads as a month.
            while (prox < n && !mascara.at(prox).isLetter())
                ++prox;
            // Only one or two 'm' can be minutes; "mmm" after an hour is still a month name.
            const bool minutos =
                run <= 2 && (depoisDeHora || (prox < n && mascara.at(prox).toLower() == QLatin1Char('s')));
            if (minutos) {
                r += run == 1 ? QString::number(t.minute())
                              : QString::number(t.minute()).rightJustified(2, QLatin1Char('0'));
            } else {
                r += run == 1   ? QString::number(d.month())
                     : run == 2 ? QString::number(d.month()).rightJustified(2, QLatin1Char('0'))
                     : run == 3 ? br.monthName(d.month(), QLocale::ShortFormat)
                                : br.monthName(d.month(), QLocale::LongFormat);
            }
            // depoisDeHora lasts only until the next handled letter run. Runs that reach the final
            // copying branch, such as ':' or '/', leave it set, which is what lets "hh:mm" reach
            // the minutes.
            depoisDeHora = false;
            i = k;
            continue;
        } else if (lc == QLatin1Char('y')) {
            // A two-digit year is the year modulo 100, zero-padded: 1907 gives "07". Three or more
            // 'y' give four digits.
            r += run <= 2 ? QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0'))
                          : QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
        } else if (lc == QLatin1Char('h')) {
            r += run == 1 ? QString::number(t.hour())
                          : QString::number(t.hour()).rightJustified(2, QLatin1Char('0'));
            depoisDeHora = true;
            i = k;
            continue;
        } else if (lc == QLatin1Char('n')) {
            r += run == 1 ? QString::number(t.minute())
                          : QString::number(t.minute()).rightJustified(2, QLatin1Char('0'));
        } else if (lc == QLatin1Char('s')) {
            r += run == 1 ? QString::number(t.second())
                          : QString::number(t.second()).rightJustified(2, QLatin1Char('0'));
        } else if (lc == QLatin1Char('z')) {
            // One or two 'z' give the milliseconds unpadded; three or more pad them to three
            // digits.
            r += run >= 3 ? QString::number(t.msec()).rightJustified(3, QLatin1Char('0'))
                          : QString::number(t.msec());
        } else {
            // Any other run, such as "/" or ":", is copied as written.
            r += mascara.mid(i, run);
            i = k;
            continue;
        }
        depoisDeHora = false;
        i = k;
    }
    return r;
}

QString FormatarData(const QString& mascara, const QDate& valor) {
    // A date is written as that day at midnight, so hour and minute fields show zeros; an invalid
    // date gives an empty text.
    return valor.isValid() ? FormatarDataHora(mascara, QDateTime(valor, QTime(0, 0))) : QString();
}

} // namespace Formatos
