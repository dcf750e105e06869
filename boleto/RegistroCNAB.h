#pragma once

#include "platform/core/Currency.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace RegistroCNABInterno {

// `n` copies of `c`: the short runs of a record (a field's zeros) in a few stores, without a call.
[[gnu::always_inline]] inline void Encher(char* p, int n, char c) {
    if (n > 16) {
        std::memset(p, c, std::size_t(n));
    } else if (n >= 8) {
        const std::uint64_t w = 0x0101010101010101u * static_cast<unsigned char>(c);
        std::memcpy(p, &w, 8);
        std::memcpy(p + n - 8, &w, 8);
    } else if (n >= 4) {
        const std::uint32_t w = 0x01010101u * static_cast<unsigned char>(c);
        std::memcpy(p, &w, 4);
        std::memcpy(p + n - 4, &w, 4);
    } else {
        for (int i = 0; i < n; ++i)
            p[i] = c;
    }
}

// a-z and the accented small letters of Latin-1 in capitals (not ÷, ß or ÿ, whose capitals are no single
// Latin-1 character).
constexpr char16_t MaiusculaDeRegistro(char16_t u) {
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) return char16_t(u - 0x20);
    return u;
}

// Latin-1 as a record holds it, as it is or in capitals: control characters are blanks; 0 for the C1
// controls (U+0080 to U+009F), which are looked up as any character beyond Latin-1.
struct TTabelaLatin1 {
    char Bytes[256] = {};
    explicit constexpr TTabelaLatin1(bool maiusculas) {
        for (int c = 0; c < 256; ++c) {
            if (c < 32 || c == 127)
                Bytes[c] = ' ';
            else if (c < 0x80 || c >= 0xA0)
                Bytes[c] = char(maiusculas ? MaiusculaDeRegistro(char16_t(c)) : c);
        }
    }
};
inline constexpr TTabelaLatin1 Latin1ComoE(false), Latin1Maiusculo(true);

// "00" to "99", two digits at a time.
struct TDoisDigitos {
    char Digitos[200] = {};
    constexpr TDoisDigitos() {
        for (int i = 0; i < 100; ++i) {
            Digitos[2 * i] = char('0' + i / 10);
            Digitos[2 * i + 1] = char('0' + i % 10);
        }
    }
};
inline constexpr TDoisDigitos DoisDigitos;

// Whether a number below 10^8 fits in `largura` positions.
[[gnu::always_inline]] inline bool CabeAteOitoDigitos(std::uint32_t n, int largura) {
    constexpr std::uint32_t Limites[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000};
    return largura >= 8 || (largura > 0 && n < Limites[largura]);
}

// A number below 10^8 that fits, right-aligned and zero-filled in `largura` positions: two halves of four
// digits in 32-bit numbers, the field's leading positions zeros.
[[gnu::always_inline]] inline void EscreverAteOitoDigitos(char* p, int largura, std::uint32_t n) {
    const std::uint32_t alto = n / 10'000, baixo = n % 10'000;
    char d[8];
    std::memcpy(d, DoisDigitos.Digitos + 2 * (alto / 100), 2);
    std::memcpy(d + 2, DoisDigitos.Digitos + 2 * (alto % 100), 2);
    std::memcpy(d + 4, DoisDigitos.Digitos + 2 * (baixo / 100), 2);
    std::memcpy(d + 6, DoisDigitos.Digitos + 2 * (baixo % 100), 2);
    if (largura >= 8) {
        Encher(p, largura - 8, '0');
        std::memcpy(p + largura - 8, d, 8);
    } else {
        std::memcpy(p, d + 8 - largura, std::size_t(largura));
    }
}

} // namespace RegistroCNABInterno

// One fixed-width record (a CNAB line, a barcode) built field by field at the 1-based positions of its
// layout. Texts are left-aligned and blank-padded, a longer text keeping its first characters; numbers
// are right-aligned and zero-filled, and a number that does not fit is refused with EVeloraErro naming
// the field, never cut. Linha() insists that every position was placed exactly once, so a layout cannot
// leave a gap or place two fields on one column.
// The record is kept as the file holds it, one Windows-1252 byte per position (a character the code page
// lacks is "?"), so a remittance writes it as it stands.
class TRegistroCNAB {
public:
    // The longest record a layout builds (CNAB 400).
    static constexpr int TamanhoMaximo = 400;

    // With `maiusculas` every text field is upper-cased as MaiusculasRegistro does.
    explicit TRegistroCNAB(int tamanho, bool maiusculas = false)
        : FTamanho(tamanho < 0 ? 0 : tamanho), FMaiusculas(maiusculas) {
        if (tamanho > TamanhoMaximo) TamanhoExcedido(tamanho);
        std::memset(FBytes, ' ', std::size_t(FTamanho));
    }

    // The fields below are written in line where the layouts call them: a remittance places some forty
    // fields a title, most of them short codes, and a call with its set-up cost more than the field. The
    // unusual values (a text with control characters or beyond Latin-1, a number to refuse) go on out of
    // line.
    [[gnu::always_inline]] TRegistroCNAB& Texto(int inicio, int fim, QStringView valor) {
        char* p = Posicoes(inicio, fim);
        const int largura = fim - inicio + 1;
        const qsizetype n = valor.size() < largura ? valor.size() : largura;
        if (n >= 8) {
            TextoDesde(p, largura, valor, 0);
            return *this;
        }
        const char16_t* v = valor.utf16();
        const char* tabela = Tabela();
        for (qsizetype k = 0; k < n; ++k) {
            const char b = v[k] < 256 ? tabela[v[k]] : 0;
            if (b == 0) [[unlikely]] {
                TextoDesde(p, largura, valor, k);
                break;
            }
            p[k] = b;
        }
        return *this;
    }
    [[gnu::always_inline]] TRegistroCNAB& Texto(int inicio, int fim, const QString& valor) {
        return Texto(inicio, fim, QStringView(valor));
    }
    // A Latin-1 text (a layout's letter or code) as the same text in a QString, without making one.
    [[gnu::always_inline]] TRegistroCNAB& Texto(int inicio, int fim, QLatin1String valor) {
        char* p = Posicoes(inicio, fim);
        const int largura = fim - inicio + 1;
        const qsizetype n = valor.size() < largura ? valor.size() : largura;
        const char* tabela = Tabela();
        for (qsizetype k = 0; k < n; ++k) {
            const char b = tabela[static_cast<unsigned char>(valor.data()[k])];
            if (b == 0) [[unlikely]] {
                TextoDesde(p, largura, QString(valor), k);
                break;
            }
            p[k] = b;
        }
        return *this;
    }
    // The parts one after the other as one text (an address and its number), without joining them first.
    TRegistroCNAB& Texto(int inicio, int fim, std::initializer_list<QStringView> partes);
    // Right-aligned text filled on the left; a longer text keeps its first characters.
    TRegistroCNAB& TextoDireita(int inicio, int fim, const QString& valor,
                                QChar preenchimento = QLatin1Char(' '));
    // The record starts blank: blanks only mark their positions.
    [[gnu::always_inline]] TRegistroCNAB& Brancos(int inicio, int fim) {
        Posicoes(inicio, fim);
        return *this;
    }
    [[gnu::always_inline]] TRegistroCNAB& Zeros(int inicio, int fim) {
        RegistroCNABInterno::Encher(Posicoes(inicio, fim), fim - inicio + 1, '0');
        return *this;
    }
    [[gnu::always_inline]] TRegistroCNAB& Numero(int inicio, int fim, std::int64_t valor,
                                                 const QString& campo) {
        // The usual number, of at most eight digits, fitting its field.
        const int largura = fim - inicio + 1;
        if (valor >= 0 && valor < 100'000'000 &&
            RegistroCNABInterno::CabeAteOitoDigitos(std::uint32_t(valor), largura)) [[likely]] {
            RegistroCNABInterno::EscreverAteOitoDigitos(Posicoes(inicio, fim), largura, std::uint32_t(valor));
            return *this;
        }
        return NumeroLongo(inicio, fim, valor, campo);
    }
    // A number given as text (codes, accounts, digit runs), zero-filled; refused when it holds anything
    // but digits or when its significant digits do not fit.
    [[gnu::always_inline]] TRegistroCNAB& NumeroTexto(int inicio, int fim, const QString& valor,
                                                      const QString& campo) {
        const int largura = fim - inicio + 1;
        const qsizetype n = valor.size();
        // The usual value, digits alone and no more than fit, in a field placed in order: its characters
        // are written as they are checked, and the field left blank again, as it was, when one is not a
        // digit.
        if (inicio == FProxima && fim >= inicio && fim <= FTamanho && n <= largura) [[likely]] {
            char* p = FBytes + (inicio - 1);
            const int zeros = largura - int(n);
            const char16_t* v = reinterpret_cast<const char16_t*>(valor.constData());
            bool fora = false;
            for (qsizetype i = 0; i < n; ++i) {
                fora |= unsigned(v[i]) - '0' > 9u;
                p[zeros + i] = char(v[i]);
            }
            if (!fora) [[likely]] {
                RegistroCNABInterno::Encher(p, zeros, '0');
                FProxima = fim + 1;
                return *this;
            }
            std::memset(p + zeros, ' ', std::size_t(n));
        }
        return NumeroTextoAparado(inicio, fim, valor, campo);
    }
    // The digits of a text that may carry punctuation (a CEP, an account), as NumeroTexto places them: the
    // rest of the text is left out.
    TRegistroCNAB& Digitos(int inicio, int fim, const QString& valor, const QString& campo);
    // A CPF or CNPJ (typed with or without punctuation) where a layout holds one: placed as Digitos places
    // a number, so that a numeric one writes its digits as ever, and a CNPJ with letters its fourteen
    // characters (Validador::DocumentoLimpo) right-aligned and zero-filled the same way.
    TRegistroCNAB& Documento(int inicio, int fim, const QString& valor, const QString& campo);
    // Money in whole cents (the nearest cent, an exact half to the even cent).
    [[gnu::always_inline]] TRegistroCNAB& Valor(int inicio, int fim, Currency valor, const QString& campo) {
        if (valor.IsZero()) return Zeros(inicio, fim);
        // The usual value: whole cents, eight digits at most, fitting its field.
        const std::int64_t bruto = valor.Raw(), porCentavo = Currency::Escala / 100;
        const int largura = fim - inicio + 1;
        if (bruto > 0 && bruto % porCentavo == 0 && bruto / porCentavo < 100'000'000 &&
            RegistroCNABInterno::CabeAteOitoDigitos(std::uint32_t(bruto / porCentavo), largura)) [[likely]] {
            RegistroCNABInterno::EscreverAteOitoDigitos(Posicoes(inicio, fim), largura,
                                                        std::uint32_t(bruto / porCentavo));
            return *this;
        }
        return ValorNaoNulo(inicio, fim, valor, campo);
    }
    // "ddmmyy" or "ddmmyyyy" by the width of the field; a date never set is written as zeros.
    TRegistroCNAB& Data(int inicio, int fim, const QDate& data);

    QString Linha() const;
    // The record's bytes in Windows-1252; raises as Linha() does when a position was never placed.
    QByteArrayView Bytes() const {
        if (FProxima != FTamanho + 1) ConferirCompleto();
        return QByteArrayView(FBytes, FTamanho);
    }

private:
    const char* Tabela() const {
        return (FMaiusculas ? RegistroCNABInterno::Latin1Maiusculo : RegistroCNABInterno::Latin1ComoE).Bytes;
    }
    // The text from its character `k` on, the first `k` placed one a position already.
    void TextoDesde(char* p, int largura, QStringView valor, qsizetype k) const;
    int Regulares(const char16_t* v, int k, int n, char* p) const;
    // NumeroTexto's values with blanks around them, leading zeros beyond the field or anything to refuse.
    TRegistroCNAB& NumeroTextoAparado(int inicio, int fim, const QString& valor, const QString& campo);
    TRegistroCNAB& ValorNaoNulo(int inicio, int fim, Currency valor, const QString& campo);
    TRegistroCNAB& NumeroLongo(int inicio, int fim, std::int64_t valor, const QString& campo);
    [[noreturn]] static void TamanhoExcedido(int tamanho);

    static constexpr int Palavras = (TamanhoMaximo + 63) / 64;

    // Marks the positions of a field and gives where it goes. Layouts place their fields one after the
    // other: while they do, the positions placed are 1 to FProxima - 1 and a field is checked by
    // comparing its first position with FProxima, here in line. The first field placed out of that
    // order turns what was placed into one bit per position (PosicoesDeCampo), which then checks every
    // field of the record; every error is raised there too.
    [[gnu::always_inline]] char* Posicoes(int inicio, int fim) {
        if (inicio == FProxima && fim >= inicio && fim <= FTamanho) [[likely]] {
            FProxima = fim + 1;
            return FBytes + (inicio - 1);
        }
        return PosicoesDeCampo(inicio, fim);
    }
    char* PosicoesDeCampo(int inicio, int fim);
    void ConferirCompleto() const;

    // A value of FProxima no field can start at: the marks hold what was placed.
    static constexpr int ForaDeOrdem = TamanhoMaximo + 2;

    char FBytes[TamanhoMaximo];
    int FTamanho;
    int FProxima = 1;
    // One bit per position placed, once a field was placed out of order (set then, whole).
    std::uint64_t FOcupadas[Palavras];
    bool FMaiusculas;
};

// The upper case of a record that its bank wants in capitals: accented letters too, so that no letter is
// left lower case, neither in the file ("SÃO JOSÉ") nor once its accents are removed ("SAO JOSE", where
// upper-casing a to z alone gave "SaO JOSe"); one position per character.
QString MaiusculasRegistro(const QString& texto);
// Money as whole cents (ABNT to the cent).
inline std::int64_t Centavos(Currency valor) {
    constexpr std::int64_t PorCentavo = Currency::Escala / 100;
    // Whole cents (nearly every amount) need no rounding.
    if (valor.Raw() % PorCentavo == 0) return valor.Raw() / PorCentavo;
    return valor.RoundABNT(2).Raw() / PorCentavo;
}
// A text fit for one field of a record, one position per character whatever the text: line breaks and
// other control characters become blanks, and a character outside the Basic Multilingual Plane or half
// of one (a surrogate without its partner) becomes one "?".
QString TextoDeCampo(const QString& texto);
// The trimmed digits of a numeric field's value, leading zeros beyond `largura` dropped. Anything but
// digits, or more significant digits than `largura`, raises EVeloraErro naming the field.
QString DigitosDoCampo(const QString& valor, int largura, const QString& campo);
// DigitosDoCampo for a CPF or CNPJ: a CNPJ with letters (Validador::DocumentoLimpo) keeps them.
QString DocumentoDoCampo(const QString& valor, int largura, const QString& campo);
// Money fields take no negative value: raises EVeloraErro naming the field.
void ExigirNaoNegativo(Currency valor, const QString& campo);
