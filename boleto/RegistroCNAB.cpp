#include "RegistroCNAB.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

#include "platform/core/PaginaCodigo.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using RegistroCNABInterno::Encher;

namespace {

QString NaoCabe(const QString& valor, const QString& campo, int largura) {
    return QStringLiteral("O valor %1 não cabe no campo \"%2\" (%3 posições).")
        .arg(valor, campo)
        .arg(largura);
}

QChar MaiusculaDeRegistro(QChar c) {
    return QChar(RegistroCNABInterno::MaiusculaDeRegistro(c.unicode()));
}

// One character of a field as the record holds it (and in capitals, when asked); `i` moves past it.
QChar CaractereDeCampo(QStringView texto, qsizetype& i, bool maiusculas) {
    const QChar c = texto[i++];
    const char16_t u = c.unicode();
    if (u < 32 || u == 127) return QLatin1Char(' ');
    if (c.isSurrogate()) {
        if (c.isHighSurrogate() && i < texto.size() && texto[i].isLowSurrogate()) ++i;
        return QLatin1Char('?');
    }
    return maiusculas ? MaiusculaDeRegistro(c) : c;
}

} // namespace

QString MaiusculasRegistro(const QString& texto) {
    QString r = texto;
    for (QChar& c : r)
        c = MaiusculaDeRegistro(c);
    return r;
}

QString TextoDeCampo(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size();)
        r.append(CaractereDeCampo(texto, i, false));
    return r;
}

QString DigitosDoCampo(const QString& valor, int largura, const QString& campo) {
    QString t = valor.trimmed();
    if (!t.isEmpty() && !Texto::TextoNumerico(t))
        throw EVeloraErro(QStringLiteral("O campo \"%1\" só aceita dígitos: \"%2\".").arg(campo, t));
    if (t.size() > largura) {
        qsizetype zeros = 0;
        while (zeros < t.size() - largura && t.at(zeros) == QLatin1Char('0'))
            ++zeros;
        t.remove(0, zeros);
        if (t.size() > largura) throw EVeloraErro(NaoCabe(valor.trimmed(), campo, largura));
    }
    return t;
}

QString DocumentoDoCampo(const QString& valor, int largura, const QString& campo) {
    const QString documento = Validador::DocumentoLimpo(valor);
    if (documento.isEmpty() || Texto::TextoNumerico(documento))
        return DigitosDoCampo(documento, largura, campo);
    if (documento.size() > largura) throw EVeloraErro(NaoCabe(documento, campo, largura));
    return documento;
}

void ExigirNaoNegativo(Currency valor, const QString& campo) {
    if (valor < Currency())
        throw EVeloraErro(QStringLiteral("O campo \"%1\" não aceita o valor negativo %2.")
                              .arg(campo, valor.ToString(2, QLatin1Char(','))));
}

void TRegistroCNAB::TamanhoExcedido(int tamanho) {
    throw std::logic_error(QStringLiteral("Registro de %1 posições: o maior tem %2")
                               .arg(tamanho)
                               .arg(TamanhoMaximo)
                               .toStdString());
}

namespace {

// The bits of positions `primeira` to `ultima` (0-based, within one 64-bit word).
std::uint64_t MascaraDePosicoes(unsigned primeira, unsigned ultima) {
    return (~std::uint64_t(0) >> (63 - ultima)) & (~std::uint64_t(0) << primeira);
}

[[noreturn, gnu::noinline, gnu::cold]] void PosicoesForaDoRegistro(int inicio, int fim, qsizetype tamanho) {
    throw std::logic_error(QStringLiteral("Posições %1-%2 fora do registro de %3")
                               .arg(inicio)
                               .arg(fim)
                               .arg(tamanho)
                               .toStdString());
}

[[noreturn, gnu::noinline, gnu::cold]] void PosicaoOcupada(unsigned palavra, std::uint64_t bits) {
    throw std::logic_error(QStringLiteral("Posição %1 ocupada duas vezes")
                               .arg(palavra * 64 + unsigned(std::countr_zero(bits)) + 1)
                               .toStdString());
}

} // namespace

// Every position is marked when its field is placed: a layout that places two fields on one column is
// refused at the second, one that leaves a gap when the record is read. A bit per position keeps this to
// a few operations per field.
char* TRegistroCNAB::PosicoesDeCampo(int inicio, int fim) {
    if (inicio < 1 || fim < inicio || fim > FTamanho) PosicoesForaDoRegistro(inicio, fim, FTamanho);
    std::uint64_t* ocupadas = FOcupadas;
    if (FProxima != ForaDeOrdem) {
        // What was placed in order becomes marks.
        for (int p = 0; p < Palavras; ++p)
            ocupadas[p] = p * 64 < FProxima - 1
                              ? MascaraDePosicoes(0, unsigned(std::min(64, FProxima - 1 - p * 64)) - 1)
                              : 0;
        FProxima = ForaDeOrdem;
    }
    const unsigned primeira = unsigned(inicio - 1), ultima = unsigned(fim - 1);
    const unsigned p0 = primeira / 64, p1 = ultima / 64;
    if (p0 == p1) {
        const std::uint64_t m = MascaraDePosicoes(primeira % 64, ultima % 64);
        if (const std::uint64_t ja = ocupadas[p0] & m) PosicaoOcupada(p0, ja);
        ocupadas[p0] |= m;
    } else {
        for (unsigned p = p0; p <= p1; ++p) {
            const std::uint64_t m =
                MascaraDePosicoes(p == p0 ? primeira % 64 : 0, p == p1 ? ultima % 64 : 63);
            if (const std::uint64_t ja = ocupadas[p] & m) PosicaoOcupada(p, ja);
        }
        for (unsigned p = p0; p <= p1; ++p)
            ocupadas[p] |= MascaraDePosicoes(p == p0 ? primeira % 64 : 0, p == p1 ? ultima % 64 : 63);
    }
    return FBytes + primeira;
}

void TRegistroCNAB::ConferirCompleto() const {
    if (FProxima != ForaDeOrdem) {
        if (FProxima <= FTamanho)
            throw std::logic_error(
                QStringLiteral("Posição %1 do registro não preenchida").arg(FProxima).toStdString());
        return;
    }
    for (int p = 0; p < (FTamanho + 63) / 64; ++p) {
        const unsigned ultima = unsigned(std::min(64, FTamanho - p * 64)) - 1;
        if (const std::uint64_t livres = ~FOcupadas[p] & MascaraDePosicoes(0, ultima))
            throw std::logic_error(QStringLiteral("Posição %1 do registro não preenchida")
                                       .arg(p * 64 + std::countr_zero(livres) + 1)
                                       .toStdString());
    }
}

// The fields are written straight into the record, byte by byte: a remittance builds hundreds of
// thousands of records, and a temporary string per field was most of its time.

namespace {

// Whether `n` has at most `largura` digits.
bool CabeEm(std::uint64_t n, int largura) {
    static constexpr std::uint64_t Limites[] = {1,
                                                10,
                                                100,
                                                1'000,
                                                10'000,
                                                100'000,
                                                1'000'000,
                                                10'000'000,
                                                100'000'000,
                                                1'000'000'000,
                                                10'000'000'000,
                                                100'000'000'000,
                                                1'000'000'000'000,
                                                10'000'000'000'000,
                                                100'000'000'000'000,
                                                1'000'000'000'000'000,
                                                10'000'000'000'000'000,
                                                100'000'000'000'000'000,
                                                1'000'000'000'000'000'000,
                                                10'000'000'000'000'000'000u};
    return largura >= 20 || (largura > 0 && n < Limites[largura]);
}

using RegistroCNABInterno::DoisDigitos;

// The number right-aligned and zero-filled in `largura` positions (it must fit).
void EscreverNumero(char* p, int largura, std::uint64_t n) {
    // Most numbers (values in cents, counts) have at most eight digits: two halves of four, as 32-bit
    // numbers, the field's leading positions zeros.
    if (n < 100'000'000) {
        RegistroCNABInterno::EscreverAteOitoDigitos(p, largura, std::uint32_t(n));
        return;
    }
    int i = largura;
    while (n >= 10 && i >= 2) {
        std::memcpy(p + i - 2, DoisDigitos.Digitos + 2 * (n % 100), 2);
        n /= 100;
        i -= 2;
    }
    if (n != 0 && i >= 1) {
        p[--i] = char('0' + n % 10);
        n /= 10;
    }
    Encher(p, i, '0');
}

// A character in Windows-1252: Latin-1 is its own byte, the rest of the page is looked up, and what the
// page lacks is "?".
char ByteWindows1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return char(u);
    const QByteArray b = PaginaCodigo::ParaWindows1252(QString(c));
    return b.isEmpty() ? '?' : b.at(0);
}

// One character of a field as the record holds it; `i` moves past it. Latin-1 goes through the table.
inline char ByteDeCampo(QStringView texto, qsizetype& i, bool maiusculas) {
    const char16_t u = texto[i].unicode();
    if (u < 256) {
        if (const char b =
                (maiusculas ? RegistroCNABInterno::Latin1Maiusculo : RegistroCNABInterno::Latin1ComoE)
                    .Bytes[u]) {
            ++i;
            return b;
        }
    }
    return ByteWindows1252(CaractereDeCampo(texto, i, maiusculas));
}

} // namespace

namespace {

// Latin-1 text without control characters, eight characters at a time from `k` while eight remain
// before `n`, written to `p` as bytes (in capitals when asked, as the table has them); stops at the first
// block that holds anything else, and gives where it stopped.
[[gnu::always_inline]] inline int Latin1EmBlocos(const char16_t* v, int k, int n, char* p, bool maiusculas) {
#if defined(__SSE2__)
    const auto faixa = [](__m128i c, int de, int ate) {
        return _mm_and_si128(_mm_cmpgt_epi16(c, _mm_set1_epi16(short(de - 1))),
                             _mm_cmplt_epi16(c, _mm_set1_epi16(short(ate + 1))));
    };
    for (; k + 8 <= n; k += 8) {
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + k));
        // As signed 16-bit numbers anything from U+8000 up is negative: it falls in neither range.
        if (_mm_movemask_epi8(_mm_or_si128(faixa(c, 0x20, 0x7E), faixa(c, 0xA0, 0xFF))) != 0xFFFF) break;
        if (maiusculas) {
            const __m128i minuscula =
                _mm_or_si128(faixa(c, 'a', 'z'), _mm_andnot_si128(_mm_cmpeq_epi16(c, _mm_set1_epi16(0xF7)),
                                                                  faixa(c, 0xE0, 0xFE)));
            c = _mm_sub_epi16(c, _mm_and_si128(minuscula, _mm_set1_epi16(0x20)));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + k), _mm_packus_epi16(c, c));
    }
#else
    (void)v;
    (void)n;
    (void)p;
    (void)maiusculas;
#endif
    return k;
}

} // namespace

// The record starts blank, and each position is written by the one field that owns it: a text shorter
// than its field leaves the rest of it blank as it stands.
// The usual text: Latin-1 without control characters, one position a character, eight at a time, the
// last few as the last eight again (the ones before them written already alike); a shorter text, or what
// follows a block the blocks cannot take, through the table. Stops at the first character the table does
// not hold and gives where.
[[gnu::always_inline]] inline int TRegistroCNAB::Regulares(const char16_t* v, int k, int n, char* p) const {
    if (n - k >= 8) {
        k = Latin1EmBlocos(v, k, n, p, FMaiusculas);
        if (k < n && n - k < 8 && Latin1EmBlocos(v, n - 8, n, p, FMaiusculas) == n) return n;
    }
    const char* tabela = Tabela();
    char b;
    for (; k < n && v[k] < 256 && (b = tabela[v[k]]) != 0; ++k)
        p[k] = b;
    return k;
}

void TRegistroCNAB::TextoDesde(char* p, int largura, QStringView valor, qsizetype desde) const {
    const qsizetype n = valor.size();
    const char16_t* v = reinterpret_cast<const char16_t*>(valor.constData());
    const char* tabela = Tabela();
    const int inicial = int(std::min<qsizetype>(n, largura));
    const int k = Regulares(v, int(desde), inicial, p);
    if (k == inicial) [[likely]]
        return;
    qsizetype i = k;
    int j = k;
    for (;;) {
        // A run of characters the table holds, one position each; the rest one by one.
        const qsizetype corrida = std::min<qsizetype>(n - i, largura - j);
        qsizetype m = 0;
        for (char b; m < corrida && v[i + m] < 256 && (b = tabela[v[i + m]]) != 0; ++m)
            p[j + m] = b;
        i += m;
        j += int(m);
        if (m == corrida) break;
        p[j++] = ByteWindows1252(CaractereDeCampo(valor, i, FMaiusculas));
    }
}

TRegistroCNAB& TRegistroCNAB::Texto(int inicio, int fim, std::initializer_list<QStringView> partes) {
    char* p = Posicoes(inicio, fim);
    const int largura = fim - inicio + 1;
    // Part after part while their characters go through the table, one position each; at the first that
    // does not (a pair of surrogates may be split between two parts), the parts are joined and the text
    // goes on from there.
    int j = 0;
    for (QStringView parte : partes) {
        const int m = int(std::min<qsizetype>(parte.size(), largura - j));
        const int k = Regulares(parte.utf16(), 0, m, p + j);
        if (k < m) [[unlikely]] {
            QVarLengthArray<char16_t, 2 * TamanhoMaximo> texto;
            for (QStringView t : partes)
                texto.append(t.utf16(), t.size());
            TextoDesde(p, largura, QStringView(texto.constData(), texto.size()), j + k);
            return *this;
        }
        j += m;
        if (j == largura) break;
    }
    return *this;
}

TRegistroCNAB& TRegistroCNAB::TextoDireita(int inicio, int fim, const QString& valor, QChar preenchimento) {
    QVarLengthArray<char, 64> t;
    for (qsizetype i = 0; i < valor.size();)
        t.append(ByteDeCampo(valor, i, FMaiusculas));
    char* p = Posicoes(inicio, fim);
    const int largura = fim - inicio + 1;
    if (t.size() >= largura) {
        std::copy(t.begin(), t.begin() + largura, p);
    } else {
        const int brancos = largura - int(t.size());
        std::fill(p, p + brancos, ByteWindows1252(preenchimento));
        std::copy(t.begin(), t.end(), p + brancos);
    }
    return *this;
}

TRegistroCNAB& TRegistroCNAB::NumeroLongo(int inicio, int fim, std::int64_t valor, const QString& campo) {
    if (valor < 0)
        throw EVeloraErro(
            QStringLiteral("O campo \"%1\" não aceita o valor negativo %2.").arg(campo).arg(valor));
    const int largura = fim - inicio + 1;
    if (!CabeEm(std::uint64_t(valor), largura))
        throw EVeloraErro(NaoCabe(QString::number(valor), campo, largura));
    EscreverNumero(Posicoes(inicio, fim), largura, std::uint64_t(valor));
    return *this;
}

TRegistroCNAB& TRegistroCNAB::NumeroTextoAparado(int inicio, int fim, const QString& valor,
                                                 const QString& campo) {
    const int largura = fim - inicio + 1;
    const char16_t* v = reinterpret_cast<const char16_t*>(valor.constData());
    qsizetype a = 0, b = valor.size();
    while (a < b && QChar::isSpace(v[a]))
        ++a;
    while (b > a && QChar::isSpace(v[b - 1]))
        --b;
    bool fora = false;
    for (qsizetype i = a; i < b; ++i)
        fora |= unsigned(v[i]) - '0' > 9u;
    while (!fora && b - a > largura && v[a] == '0')
        ++a;
    // The messages of a refusal are DigitosDoCampo's.
    if (fora || b - a > largura) DigitosDoCampo(valor, largura, campo);
    char* p = Posicoes(inicio, fim);
    const int zeros = largura - int(b - a);
    Encher(p, zeros, '0');
    for (qsizetype i = a; i < b; ++i)
        p[zeros + (i - a)] = char(v[i]);
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Digitos(int inicio, int fim, const QString& valor, const QString& campo) {
    const int largura = fim - inicio + 1;
    const char16_t* v = reinterpret_cast<const char16_t*>(valor.constData());
    // A field placed in order takes the digits from the right as they are found; when the significant
    // ones do not fit it is left blank again, as it was, for the refusal below.
    if (inicio == FProxima && fim >= inicio && fim <= FTamanho) [[likely]] {
        char* p = FBytes + (inicio - 1);
        int j = largura;
        bool cabe = true;
        for (qsizetype i = valor.size() - 1; i >= 0; --i) {
            const unsigned digito = unsigned(v[i]) - '0';
            if (digito > 9) continue;
            if (j > 0) {
                p[--j] = char(v[i]);
            } else if (digito != 0) {
                cabe = false;
                break;
            }
        }
        if (cabe) [[likely]] {
            Encher(p, j, '0');
            FProxima = fim + 1;
            return *this;
        }
        std::memset(p, ' ', std::size_t(largura));
    }
    // The significant digits (leading zeros change nothing in a zero-filled field), one more than fit at
    // most: a number too long is refused with NumeroTexto's message.
    char significativos[TamanhoMaximo + 1];
    int n = 0;
    for (qsizetype i = 0, tamanho = valor.size(); i < tamanho; ++i) {
        const unsigned digito = unsigned(v[i]) - '0';
        significativos[n] = char(v[i]);
        n += digito <= 9 && (n != 0 || digito != 0);
        if (n > largura) [[unlikely]]
            return NumeroTexto(inicio, fim, Texto::SomenteNumeros(valor), campo);
    }
    char* p = Posicoes(inicio, fim);
    Encher(p, largura - n, '0');
    std::memcpy(p + largura - n, significativos, std::size_t(n));
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Documento(int inicio, int fim, const QString& valor, const QString& campo) {
    // Without a letter the text can be no CNPJ of the new form: its digits are all there is to it.
    if (std::none_of(valor.cbegin(), valor.cend(), [](QChar c) { return c.isLetter(); }))
        return Digitos(inicio, fim, valor, campo);
    return TextoDireita(inicio, fim, DocumentoDoCampo(valor, fim - inicio + 1, campo), QLatin1Char('0'));
}

TRegistroCNAB& TRegistroCNAB::ValorNaoNulo(int inicio, int fim, Currency valor, const QString& campo) {
    if (valor < Currency()) ExigirNaoNegativo(valor, campo);
    const std::int64_t centavos = Centavos(valor);
    const int largura = fim - inicio + 1;
    if (!CabeEm(std::uint64_t(centavos), largura))
        throw EVeloraErro(NaoCabe(valor.ToString(2, QLatin1Char(',')), campo, largura));
    EscreverNumero(Posicoes(inicio, fim), largura, std::uint64_t(centavos));
    return *this;
}

namespace {

struct TDiaMesAno {
    int dia, mes, ano;
};

// The Gregorian date of a Julian day, as QDate counts them (year 1 follows year -1), for the years a
// record can hold; QDate::getDate did the same at many times the cost, once per date of every title.
TDiaMesAno DiaMesAno(qint64 juliano) {
    // Before 1 January of year 1, or past the years a record holds.
    if (juliano < 1721426 || juliano > 5373484) return {0, 0, 0};
    // Fliegel and Van Flandern's conversion, in 32-bit numbers that none of its steps outgrows here.
    std::uint32_t l = std::uint32_t(juliano) + 68569;
    const std::uint32_t n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    const std::uint32_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const std::uint32_t j = 80 * l / 2447;
    const int dia = int(l - 2447 * j / 80);
    l = j / 11;
    return {dia, int(j + 2 - 12 * l), int(100 * (n - 49) + i + l)};
}

// The day zero of the stored dates (Datas::EhDataZero) is no date either.
const qint64 DiaZero = Datas::DataZero().toJulianDay();

} // namespace

TRegistroCNAB& TRegistroCNAB::Data(int inicio, int fim, const QDate& data) {
    const int largura = fim - inicio + 1;
    if (largura != 6 && largura != 8)
        throw std::logic_error(QStringLiteral("Data nas posições %1-%2: largura %3")
                                   .arg(inicio)
                                   .arg(fim)
                                   .arg(largura)
                                   .toStdString());
    if (!data.isValid() || data.toJulianDay() == DiaZero) return Zeros(inicio, fim);
    const TDiaMesAno d = DiaMesAno(data.toJulianDay());
    const int dia = d.dia, mes = d.mes, ano = d.ano;
    if (ano < 1 || ano > 9999) return Zeros(inicio, fim);
    char* p = Posicoes(inicio, fim);
    std::memcpy(p, DoisDigitos.Digitos + 2 * dia, 2);
    std::memcpy(p + 2, DoisDigitos.Digitos + 2 * mes, 2);
    if (largura == 8) {
        std::memcpy(p + 4, DoisDigitos.Digitos + 2 * (ano / 100), 2);
        p += 2;
    }
    std::memcpy(p + 4, DoisDigitos.Digitos + 2 * (ano % 100), 2);
    return *this;
}

QString TRegistroCNAB::Linha() const {
    // Windows-1252 is Latin-1 but for 0x80-0x9F, looked up where a record holds one of them.
    const QByteArrayView b = Bytes();
    QString linha = QString::fromLatin1(b.data(), b.size());
    for (qsizetype i = 0; i < b.size(); ++i)
        if (static_cast<unsigned char>(b[i]) - 0x80u < 0x20u)
            linha[i] = PaginaCodigo::DeWindows1252(QByteArray(1, b[i])).at(0);
    return linha;
}
