#pragma once

// One section of an invoice's INI text, bound to the document's fields in either direction. Each section
// is described once, key by key: writing puts the field under its written key, reading takes it from the
// read keys (the last one present wins) or gives the default. A written key of nullptr is not written, an
// empty list of read keys is not read.

#include "nfe/transmission/IniSecionado.h"
#include "platform/core/Currency.h"

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>

using TChavesIni = std::initializer_list<const char*>;

class TSecaoIniNFe {
public:
    TSecaoIniNFe(TIniSecionado& ini, bool escrita, QString nome)
        : FIni(ini), FEscrita(escrita), FNome(std::move(nome)) {}

    const QString& Nome() const { return FNome; }
    bool Escrevendo() const { return FEscrita; }
    bool Lendo() const { return !FEscrita; }
    bool Existe() const { return FIni.Secao(FNome) != nullptr; }

    // Reading: the value of the last of the keys that is present, empty values included.
    std::optional<QString> Valor(TChavesIni chaves) const;
    QString Valor(TChavesIni chaves, const QString& padrao) const { return Valor(chaves).value_or(padrao); }
    // The value of the keys is present, not empty and not "FIM".
    bool Informado(TChavesIni chaves) const;

    // Writing only: a key whose value no field holds as such; nothing when reading.
    void Escrever(const char* chave, const QString& valor);

    void Texto(const char* escrita, TChavesIni leitura, QString& campo, const QString& padrao = {});
    // Reading sets the field only when one of the keys holds a non-empty value; then the last present wins.
    void TextoSeInformado(const char* escrita, TChavesIni leitura, QString& campo);
    // Reading: a key counts when it holds an integer; empty ones are passed over.
    void Inteiro(const char* escrita, TChavesIni leitura, int& campo, int padrao = 0);
    // Reading: a missing or empty value is an error too.
    void InteiroObrigatorio(const char* escrita, TChavesIni leitura, int& campo);
    void Moeda(const char* escrita, TChavesIni leitura, Currency& campo, const Currency& padrao = {});
    void Decimal(const char* escrita, TChavesIni leitura, double& campo, double padrao = 0);
    void Data(const char* escrita, TChavesIni leitura, QDateTime& campo);
    void DataHora(const char* escrita, TChavesIni leitura, QDateTime& campo);

    // A coded field through its converter pair; reading a text outside the table gives the table's first
    // value and returns false.
    template <typename E>
    bool Codigo(const char* escrita, TChavesIni leitura, E& campo, QString (*paraTexto)(E),
                E (*deTexto)(bool&, const QString&), const QString& padrao) {
        if (FEscrita) {
            if (escrita) Escrever(escrita, paraTexto(campo));
            return true;
        }
        if (leitura.size() == 0) return true;
        bool ok = false;
        campo = deTexto(ok, Valor(leitura, padrao));
        return ok;
    }

    // Stops the reading: the value of the key cannot be read in its form.
    [[noreturn]] void Invalido(const QString& chave, const QString& valor) const;

private:
    // The key's raw value, when the section and the key are there.
    std::optional<QString> Bruto(const char* chave) const;
    // A number field through its text converters: the last present key wins, an unreadable one stops.
    template <typename T, typename ParaTexto>
    void Numero(const char* escrita, TChavesIni leitura, T& campo, const T& padrao, ParaTexto paraTexto,
                std::optional<T> (*deTexto)(const QString&, bool&));

    TIniSecionado& FIni;
    bool FEscrita;
    QString FNome;
};
