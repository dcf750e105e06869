#include "Texto.h"

#include "PaginaCodigo.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Texto {
namespace {

bool Digito(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Windows-1252 codes 192 to 255 and the plain character each becomes when accents are removed.
constexpr char Acentos[] = "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbB"
                           "aaaaaaaceeeeiiiionooooo/0uuuuyby";
static_assert(sizeof(Acentos) == 64 + 1);

// Trims and checks the shape [+-]digits; returns the digits and the sign.
bool Inteiro(const QString& texto, bool& negativo, QStringView& digitos) {
    QStringView t = QStringView(texto).trimmed();
    negativo = false;
    if (!t.isEmpty() && (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+'))) {
        negativo = t.front() == QLatin1Char('-');
        t = t.mid(1);
    }
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!Digito(c)) return false;
    digitos = t;
    return true;
}

} // namespace

QString SomenteNumeros(const QString& texto) {
    QString r(texto.size(), Qt::Uninitialized);
    QChar* d = r.data();
    qsizetype n = 0;
    for (QChar c : texto)
        if (Digito(c)) d[n++] = c;
    r.truncate(n);
    return r;
}

QString SomenteAlfanumericos(QStringView texto) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            r.append(QChar(u - 32));
        else if (Digito(c) || (u >= 'A' && u <= 'Z'))
            r.append(c);
    }
    return r;
}

bool TextoNumerico(const QString& texto) {
    // Every character looked at, without a branch each: codes and barcodes are digits nearly always.
    const QChar* c = texto.constData();
    unsigned fora = 0;
    for (qsizetype i = 0, n = texto.size(); i < n; ++i)
        fora |= unsigned(c[i].unicode()) - '0' > 9u;
    return !texto.isEmpty() && fora == 0;
}

QString RemoverAcentos(const QString& texto) {
    const QByteArray bytes = PaginaCodigo::ParaWindows1252(texto);
    QString r(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        char c = b >= 192 ? Acentos[b - 192] : char(b);
        if (!((c >= 32 && c <= 126) || c == '\b' || c == '\n' || c == '\r')) c = ' ';
        r[i] = QLatin1Char(c);
    }
    return r;
}

QString Maiusculas(const QString& texto) {
    return texto.toUpper();
}

QString MaiusculasASCII(const QString& texto) {
    QString r = texto;
    for (QChar& c : r)
        if (c.unicode() >= 'a' && c.unicode() <= 'z') c = QChar(c.unicode() - 32);
    return r;
}

QString PreencherEsquerda(const QString& texto, int tamanho, QChar caractere) {
    if (tamanho <= 0) return {};
    if (texto.size() >= tamanho) return texto.left(tamanho);
    return QString(tamanho - texto.size(), caractere) + texto;
}

QString PreencherDireita(const QString& texto, int tamanho, QChar caractere) {
    if (tamanho <= 0) return {};
    if (texto.size() >= tamanho) return texto.left(tamanho);
    return texto + QString(tamanho - texto.size(), caractere);
}

QString ZerosEsquerda(const QString& texto, int tamanho) {
    return texto.rightJustified(tamanho, QLatin1Char('0'), false);
}

QString IntToStrZero(std::int64_t valor, int largura) {
    if (largura <= 0) return {};
    if (valor < 0) return (QString(largura, QLatin1Char('0')) + QString::number(valor)).right(largura);
    // The last `largura` digits, written from the right.
    QString r(largura, Qt::Uninitialized);
    QChar* p = r.data();
    for (int i = largura - 1; i >= 0; --i) {
        p[i] = QLatin1Char(char('0' + valor % 10));
        valor /= 10;
    }
    return r;
}

QString Juntar(const QString& a, const QString& b) {
    QString r(a.size() + b.size(), Qt::Uninitialized);
    std::copy(a.cbegin(), a.cend(), r.data());
    std::copy(b.cbegin(), b.cend(), r.data() + a.size());
    return r;
}

QByteArray Utf8(QStringView texto, qsizetype folga) {
    // An upper bound of the UTF-8 size: a surrogate pair (4 bytes) counts 6, a lone surrogate 3.
    qsizetype tamanho = 0;
    for (const QChar c : texto)
        tamanho += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
    QByteArray r;
    r.reserve(tamanho + folga);
    // In pieces that never split a surrogate pair, so that each converts as the whole text would.
    constexpr qsizetype Pedaco = 4096;
    while (!texto.isEmpty()) {
        qsizetype n = std::min(Pedaco, texto.size());
        if (n < texto.size() && texto[n - 1].isHighSurrogate()) --n;
        r.append(texto.first(n).toUtf8());
        texto = texto.sliced(n);
    }
    return r;
}

namespace {

// "0" to "9" followed by "00" to "99", in UTF-16.
constexpr struct TCodigosCurtos {
    char16_t Um[10] = {};
    char16_t Dois[200] = {};
    constexpr TCodigosCurtos() {
        for (int i = 0; i < 10; ++i)
            Um[i] = char16_t('0' + i);
        for (int i = 0; i < 100; ++i) {
            Dois[2 * i] = char16_t('0' + i / 10);
            Dois[2 * i + 1] = char16_t('0' + i % 10);
        }
    }
} CodigosCurtos;

QString Estatico(const char16_t* texto, qsizetype tamanho) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(texto), tamanho);
}

bool EhDigito(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

QString CodigoCurto(const char* codigo) {
    if (codigo && EhDigito(codigo[0])) {
        if (codigo[1] == 0) return Estatico(CodigosCurtos.Um + (codigo[0] - '0'), 1);
        if (EhDigito(codigo[1]) && codigo[2] == 0)
            return Estatico(CodigosCurtos.Dois + 2 * ((codigo[0] - '0') * 10 + codigo[1] - '0'), 2);
    }
    return QLatin1String(codigo);
}

QString NumeroCurto(int valor) {
    if (valor >= 0 && valor < 10) return Estatico(CodigosCurtos.Um + valor, 1);
    if (valor >= 10 && valor < 100) return Estatico(CodigosCurtos.Dois + 2 * valor, 2);
    return QString::number(valor);
}

int TextoParaInteiro(const QString& texto, int padrao) {
    const std::int64_t v = TextoParaInteiro64(texto, std::int64_t(INT32_MAX) + 1);
    return v >= INT32_MIN && v <= INT32_MAX ? int(v) : padrao;
}

std::int64_t TextoParaInteiro64(const QString& texto, std::int64_t padrao) {
    bool negativo = false;
    QStringView digitos;
    if (!Inteiro(texto, negativo, digitos)) return padrao;
    // Accumulated as a negative number, so that the smallest value fits too.
    std::int64_t v = 0;
    for (QChar c : digitos) {
        const int d = c.unicode() - '0';
        if (v < (INT64_MIN + d) / 10) return padrao;
        v = v * 10 - d;
    }
    if (!negativo) {
        if (v == INT64_MIN) return padrao;
        v = -v;
    }
    return v;
}

double TextoParaReal(const QString& texto, double padrao) {
    const QStringView t = QStringView(texto).trimmed();
    // Only plain decimal notation (no exponent, no "inf"/"nan"), copied as ASCII with "." as separator
    // for a conversion that is exact and needs no locale.
    QVarLengthArray<char, 64> ascii;
    int separadores = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (++separadores > 1) return padrao;
            ascii.append('.');
        } else if (Digito(c) || (i == 0 && c == QLatin1Char('-'))) {
            ascii.append(char(c.unicode()));
        } else if (!(i == 0 && c == QLatin1Char('+'))) {
            return padrao;
        }
    }
    // A lone separator or sign is no number; "5." and ".5" are.
    if (std::none_of(ascii.cbegin(), ascii.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return padrao;
    double v = 0;
    const auto [fim, erro] = std::from_chars(ascii.cbegin(), ascii.cend(), v);
    return erro == std::errc() && fim == ascii.cend() && std::isfinite(v) ? v : padrao;
}

QString DecimalParaTexto(double valor, int decimais, QChar separador) {
    QString r = QString::number(valor, 'f', std::max(decimais, 0));
    // A negative value that rounds to zero is written without the sign ("-0.00" would read oddly).
    const bool soZeros = std::all_of(r.cbegin(), r.cend(), [](QChar c) {
        return c == QLatin1Char('-') || c == QLatin1Char('0') || c == QLatin1Char('.');
    });
    if (soZeros && r.startsWith(QLatin1Char('-'))) r.remove(0, 1);
    r.replace(QLatin1Char('.'), separador);
    return r;
}

} // namespace Texto
