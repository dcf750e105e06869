#include "RegistroCNAB.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"

#include "platform/core/PaginaCodigo.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

QString NaoCabe(const QString& valor, const QString& campo, int largura) {
    return QStringLiteral("O valor %1 não cabe no campo \"%2\" (%3 posições).")
        .arg(valor, campo)
        .arg(largura);
}

// a-z and the accented small letters of Latin-1 in capitals (not ÷, ß or ÿ, whose capitals are no single
// Latin-1 character).
QChar MaiusculaDeRegistro(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) return QChar(char16_t(u - 0x20));
    return c;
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

std::int64_t Centavos(Currency valor) {
    constexpr std::int64_t PorCentavo = Currency::Escala / 100;
    // Whole cents (nearly every amount) need no rounding.
    if (valor.Raw() % PorCentavo == 0) return valor.Raw() / PorCentavo;
    return valor.RoundABNT(2).Raw() / PorCentavo;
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

void ExigirNaoNegativo(Currency valor, const QString& campo) {
    if (valor < Currency())
        throw EVeloraErro(QStringLiteral("O campo \"%1\" não aceita o valor negativo %2.")
                              .arg(campo, valor.ToString(2, QLatin1Char(','))));
}

TRegistroCNAB::TRegistroCNAB(int tamanho, bool maiusculas)
    : FBytes(std::max(tamanho, 0)), FOcupadas((std::max(tamanho, 0) + 63) / 64, 0), FMaiusculas(maiusculas) {}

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
char* TRegistroCNAB::Posicoes(int inicio, int fim) {
    if (inicio < 1 || fim < inicio || fim > FBytes.size()) PosicoesForaDoRegistro(inicio, fim, FBytes.size());
    const unsigned primeira = unsigned(inicio - 1), ultima = unsigned(fim - 1);
    std::uint64_t* ocupadas = FOcupadas.data();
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
    return FBytes.data() + primeira;
}

void TRegistroCNAB::ConferirCompleto() const {
    for (qsizetype p = 0; p < FOcupadas.size(); ++p) {
        const unsigned ultima = unsigned(std::min<qsizetype>(64, FBytes.size() - p * 64)) - 1;
        if (const std::uint64_t livres = ~FOcupadas[p] & MascaraDePosicoes(0, ultima))
            throw std::logic_error(QStringLiteral("Posição %1 do registro não preenchida")
                                       .arg(p * 64 + std::countr_zero(livres) + 1)
                                       .toStdString());
    }
}

// The fields are written straight into the record, byte by byte: a remittance builds hundreds of
// thousands of records, and a temporary string per field was most of its time.
void TRegistroCNAB::Preencher(int inicio, int fim, char caractere) {
    char* p = Posicoes(inicio, fim);
    std::memset(p, caractere, std::size_t(fim - inicio + 1));
}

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

// The number right-aligned and zero-filled in `largura` positions (it must fit).
void EscreverNumero(char* p, int largura, std::uint64_t n) {
    int i = largura - 1;
    for (; n != 0 && i >= 0; --i) {
        p[i] = char('0' + n % 10);
        n /= 10;
    }
    std::memset(p, '0', std::size_t(i + 1));
}

// A character in Windows-1252: Latin-1 is its own byte, the rest of the page is looked up, and what the
// page lacks is "?".
char ByteWindows1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return char(u);
    const QByteArray b = PaginaCodigo::ParaWindows1252(QString(c));
    return b.isEmpty() ? '?' : b.at(0);
}

// One character of a field as the record holds it; `i` moves past it.
char ByteDeCampo(QStringView texto, qsizetype& i, bool maiusculas) {
    return ByteWindows1252(CaractereDeCampo(texto, i, maiusculas));
}

} // namespace

namespace {

// Printable ASCII as a record holds it, as it is or in capitals; 0 for anything else.
struct TTabelaASCII {
    char Bytes[128] = {};
    explicit constexpr TTabelaASCII(bool maiusculas) {
        for (int c = 32; c < 127; ++c)
            Bytes[c] = char(maiusculas && c >= 'a' && c <= 'z' ? c - 32 : c);
    }
};
constexpr TTabelaASCII ASCIIComoE(false), ASCIIMaiusculo(true);

} // namespace

TRegistroCNAB& TRegistroCNAB::Texto(int inicio, int fim, const QString& valor) {
    char* p = Posicoes(inicio, fim);
    const int largura = fim - inicio + 1;
    const char16_t* v = reinterpret_cast<const char16_t*>(valor.constData());
    const qsizetype n = valor.size();
    // Printable ASCII goes through the table; any other character is looked at on its own.
    const char* tabela = FMaiusculas ? ASCIIMaiusculo.Bytes : ASCIIComoE.Bytes;
    int j = 0;
    for (qsizetype i = 0; i < n && j < largura;) {
        const char16_t u = v[i];
        if (u < 128 && tabela[u]) {
            p[j++] = tabela[u];
            ++i;
        } else {
            p[j++] = ByteDeCampo(valor, i, FMaiusculas);
        }
    }
    std::memset(p + j, ' ', std::size_t(largura - j));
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

TRegistroCNAB& TRegistroCNAB::Brancos(int inicio, int fim) {
    Preencher(inicio, fim, ' ');
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Zeros(int inicio, int fim) {
    Preencher(inicio, fim, '0');
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Numero(int inicio, int fim, std::int64_t valor, const QString& campo) {
    if (valor < 0)
        throw EVeloraErro(
            QStringLiteral("O campo \"%1\" não aceita o valor negativo %2.").arg(campo).arg(valor));
    const int largura = fim - inicio + 1;
    if (!CabeEm(std::uint64_t(valor), largura))
        throw EVeloraErro(NaoCabe(QString::number(valor), campo, largura));
    EscreverNumero(Posicoes(inicio, fim), largura, std::uint64_t(valor));
    return *this;
}

TRegistroCNAB& TRegistroCNAB::NumeroTexto(int inicio, int fim, const QString& valor, const QString& campo) {
    const int largura = fim - inicio + 1;
    QStringView v = QStringView(valor).trimmed();
    bool digitos = true;
    for (QChar c : v)
        digitos = digitos && c.unicode() >= '0' && c.unicode() <= '9';
    while (digitos && v.size() > largura && v.front() == QLatin1Char('0'))
        v = v.mid(1);
    // The messages of a refusal are DigitosDoCampo's.
    if (!digitos || v.size() > largura) DigitosDoCampo(valor, largura, campo);
    char* p = Posicoes(inicio, fim);
    const int zeros = largura - int(v.size());
    std::memset(p, '0', std::size_t(zeros));
    for (qsizetype i = 0; i < v.size(); ++i)
        p[zeros + i] = char(v[i].unicode());
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Valor(int inicio, int fim, Currency valor, const QString& campo) {
    ExigirNaoNegativo(valor, campo);
    const std::int64_t centavos = Centavos(valor);
    if (!CabeEm(std::uint64_t(centavos), fim - inicio + 1))
        throw EVeloraErro(NaoCabe(valor.ToString(2, QLatin1Char(',')), campo, fim - inicio + 1));
    return Numero(inicio, fim, centavos, campo);
}

TRegistroCNAB& TRegistroCNAB::Data(int inicio, int fim, const QDate& data) {
    const int largura = fim - inicio + 1;
    if (largura != 6 && largura != 8)
        throw std::logic_error(QStringLiteral("Data nas posições %1-%2: largura %3")
                                   .arg(inicio)
                                   .arg(fim)
                                   .arg(largura)
                                   .toStdString());
    if (!data.isValid() || Datas::EhDataZero(data)) return Zeros(inicio, fim);
    int dia = 0, mes = 0, ano = 0;
    data.getDate(&ano, &mes, &dia);
    if (ano < 1 || ano > 9999) return Zeros(inicio, fim);
    char* p = Posicoes(inicio, fim);
    EscreverNumero(p, 2, std::uint64_t(dia));
    EscreverNumero(p + 2, 2, std::uint64_t(mes));
    EscreverNumero(p + 4, largura - 4, std::uint64_t(largura == 6 ? ano % 100 : ano));
    return *this;
}

QByteArrayView TRegistroCNAB::Bytes() const {
    ConferirCompleto();
    return QByteArrayView(FBytes.constData(), FBytes.size());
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
