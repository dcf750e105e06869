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
inline void Encher(char* p, int n, char c) {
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
    explicit TRegistroCNAB(int tamanho, bool maiusculas = false);

    TRegistroCNAB& Texto(int inicio, int fim, QStringView valor);
    TRegistroCNAB& Texto(int inicio, int fim, const QString& valor) {
        return Texto(inicio, fim, QStringView(valor));
    }
    // The parts one after the other as one text (an address and its number), without joining them first.
    TRegistroCNAB& Texto(int inicio, int fim, std::initializer_list<QStringView> partes);
    // Right-aligned text filled on the left; a longer text keeps its first characters.
    TRegistroCNAB& TextoDireita(int inicio, int fim, const QString& valor,
                                QChar preenchimento = QLatin1Char(' '));
    // The record starts blank: blanks only mark their positions.
    TRegistroCNAB& Brancos(int inicio, int fim) {
        Posicoes(inicio, fim);
        return *this;
    }
    TRegistroCNAB& Zeros(int inicio, int fim) {
        RegistroCNABInterno::Encher(Posicoes(inicio, fim), fim - inicio + 1, '0');
        return *this;
    }
    TRegistroCNAB& Numero(int inicio, int fim, std::int64_t valor, const QString& campo);
    // A number given as text (codes, accounts, digit runs), zero-filled; refused when it holds anything
    // but digits or when its significant digits do not fit.
    TRegistroCNAB& NumeroTexto(int inicio, int fim, const QString& valor, const QString& campo);
    // The digits of a text that may carry punctuation (a CNPJ, a CEP), as NumeroTexto places them: the
    // rest of the text is left out.
    TRegistroCNAB& Digitos(int inicio, int fim, const QString& valor, const QString& campo);
    // Money in whole cents (the nearest cent, an exact half to the even cent).
    TRegistroCNAB& Valor(int inicio, int fim, Currency valor, const QString& campo);
    // "ddmmyy" or "ddmmyyyy" by the width of the field; a date never set is written as zeros.
    TRegistroCNAB& Data(int inicio, int fim, const QDate& data);

    QString Linha() const;
    // The record's bytes in Windows-1252; raises as Linha() does when a position was never placed.
    QByteArrayView Bytes() const;

private:
    static constexpr int Palavras = (TamanhoMaximo + 63) / 64;

    // Marks the positions of a field and gives where it goes. Layouts place their fields one after the
    // other: while they do, the positions placed are 1 to FProxima - 1 and a field is checked by
    // comparing its first position with FProxima, here in line. The first field placed out of that
    // order turns what was placed into one bit per position (PosicoesDeCampo), which then checks every
    // field of the record; every error is raised there too.
    char* Posicoes(int inicio, int fim) {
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
    // One bit per position placed, once a field was placed out of order.
    std::uint64_t FOcupadas[Palavras] = {};
    bool FMaiusculas;
};

// The upper case of a record that its bank wants in capitals: accented letters too, so that no letter is
// left lower case, neither in the file ("SÃO JOSÉ") nor once its accents are removed ("SAO JOSE", where
// upper-casing a to z alone gave "SaO JOSe"); one position per character.
QString MaiusculasRegistro(const QString& texto);
// Money as whole cents (ABNT to the cent).
std::int64_t Centavos(Currency valor);
// A text fit for one field of a record, one position per character whatever the text: line breaks and
// other control characters become blanks, and a character outside the Basic Multilingual Plane or half
// of one (a surrogate without its partner) becomes one "?".
QString TextoDeCampo(const QString& texto);
// The trimmed digits of a numeric field's value, leading zeros beyond `largura` dropped. Anything but
// digits, or more significant digits than `largura`, raises EVeloraErro naming the field.
QString DigitosDoCampo(const QString& valor, int largura, const QString& campo);
// Money fields take no negative value: raises EVeloraErro naming the field.
void ExigirNaoNegativo(Currency valor, const QString& campo);
