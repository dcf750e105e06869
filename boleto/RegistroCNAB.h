#pragma once

#include "platform/core/Currency.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVarLengthArray>

#include <cstdint>

// One fixed-width record (a CNAB line, a barcode) built field by field at the 1-based positions of its
// layout. Texts are left-aligned and blank-padded, a longer text keeping its first characters; numbers
// are right-aligned and zero-filled, and a number that does not fit is refused with EVeloraErro naming
// the field, never cut. Linha() insists that every position was placed exactly once, so a layout cannot
// leave a gap or place two fields on one column.
// The record is kept as the file holds it, one Windows-1252 byte per position (a character the code page
// lacks is "?"), so a remittance writes it as it stands.
class TRegistroCNAB {
public:
    // With `maiusculas` every text field is upper-cased as MaiusculasRegistro does.
    explicit TRegistroCNAB(int tamanho, bool maiusculas = false);

    TRegistroCNAB& Texto(int inicio, int fim, const QString& valor);
    // Right-aligned text filled on the left; a longer text keeps its first characters.
    TRegistroCNAB& TextoDireita(int inicio, int fim, const QString& valor,
                                QChar preenchimento = QLatin1Char(' '));
    TRegistroCNAB& Brancos(int inicio, int fim);
    TRegistroCNAB& Zeros(int inicio, int fim);
    TRegistroCNAB& Numero(int inicio, int fim, std::int64_t valor, const QString& campo);
    // A number given as text (codes, accounts, digit runs), zero-filled; refused when it holds anything
    // but digits or when its significant digits do not fit.
    TRegistroCNAB& NumeroTexto(int inicio, int fim, const QString& valor, const QString& campo);
    // Money in whole cents (the nearest cent, an exact half to the even cent).
    TRegistroCNAB& Valor(int inicio, int fim, Currency valor, const QString& campo);
    // "ddmmyy" or "ddmmyyyy" by the width of the field; a date never set is written as zeros.
    TRegistroCNAB& Data(int inicio, int fim, const QDate& data);

    QString Linha() const;
    // The record's bytes in Windows-1252; raises as Linha() does when a position was never placed.
    QByteArrayView Bytes() const;

private:
    char* Posicoes(int inicio, int fim);
    void Preencher(int inicio, int fim, char caractere);
    void ConferirCompleto() const;

    QVarLengthArray<char, 400> FBytes;
    // One bit per position placed.
    QVarLengthArray<std::uint64_t, 7> FOcupadas;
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
