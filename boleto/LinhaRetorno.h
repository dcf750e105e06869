#pragma once

#include "VzTitulo.h"

#include "platform/core/Currency.h"
#include "platform/core/Excecoes.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <initializer_list>
#include <span>

// The names a return error gives the dates of a title.
inline const QString CampoVencimento = QStringLiteral("vencimento");
inline const QString CampoDataOcorrencia = QStringLiteral("data da ocorrência");
inline const QString CampoDataCredito = QStringLiteral("data do crédito");

// One line of a return file, read by positions counted from 1 (a short line reads as blanks). Money,
// quantity, date and nosso-número fields are read strictly: the field is all digits (leading zeros
// allowed) or all blanks (an unused field, read as 0, no date or no number); anything else, a blank
// among digits included, or an impossible date stops the reading with an error naming the line, the
// positions and the field. A field of fixed digits (an occurrence, a sequence, a count) is exactly its
// digits. Reason codes stay free text: banks define them with letters.
class TLinhaRetorno {
public:
    TLinhaRetorno(const QString& linha, int numero, int anoAtual)
        : FLinha(linha), FNumero(numero), FAnoAtual(anoAtual) {}

    int NumeroLinha() const { return FNumero; }
    const QString& Linha() const { return FLinha; }
    QString Texto(int inicio, int fim) const { return FLinha.mid(inicio - 1, fim - inicio + 1); }
    QString Texto(int inicio) const { return FLinha.mid(inicio - 1, 1); }
    QStringView Vista(int inicio, int fim) const {
        return QStringView(FLinha).mid(inicio - 1, fim - inicio + 1);
    }
    // A code field as a number; `padrao` when it is not one.
    qint64 Numero(int inicio, int fim, qint64 padrao = 0) const {
        bool ok = false;
        const qint64 n = Vista(inicio, fim).trimmed().toLongLong(&ok);
        return ok ? n : padrao;
    }
    // The field as a number; a field that is not one stops the reading with a message.
    int Inteiro(QStringView campo) const {
        bool ok = false;
        const int n = campo.trimmed().toInt(&ok);
        if (!ok)
            throw EVeloraErro(QStringLiteral("Linha %1 do arquivo de retorno: '%2' não é um número válido.")
                                  .arg(FNumero)
                                  .arg(campo.toString()));
        return n;
    }
    // A field of fixed digits: all its positions digits, nothing else.
    int Codigo(int inicio, int fim, const QString& campo) const {
        if (!Digitos(inicio, fim)) NaoNumero(inicio, fim, campo);
        return Vista(inicio, fim).toInt();
    }
    // Whether every position of the field is a digit.
    bool Digitos(int inicio, int fim) const {
        const QStringView v = Vista(inicio, fim);
        return v.size() == fim - inicio + 1 && SoDigitos(v);
    }
    // The occurrence code of a detail.
    int Ocorrencia(int inicio, int fim) const { return Codigo(inicio, fim, QStringLiteral("ocorrência")); }
    // Stops the reading at the field, with the reason after the field's text.
    [[noreturn]] void Recusar(int inicio, int fim, const QString& campo, const QString& motivo) const {
        throw EVeloraErro(QStringLiteral("Linha %1, %2 (%3): '%4' %5")
                              .arg(FNumero)
                              .arg(Posicoes(inicio, fim), campo, Texto(inicio, fim), motivo));
    }
    // A count or a number of the file: digits, or blanks for 0.
    qint64 Quantidade(int inicio, int fim, const QString& campo) const {
        const QStringView v = Vista(inicio, fim);
        if (SoBrancos(v)) return 0;
        if (!SoDigitos(v)) NaoNumero(inicio, fim, campo);
        return v.toLongLong();
    }
    // A nosso número as written: digits, or blanks for none.
    QString NossoNumero(int inicio, int fim) const {
        return NossoNumeroAEsquerda(inicio, fim, fim - inicio + 1);
    }
    // A nosso número the bank writes from the left of a longer field, the rest blanks: of `digitos` digits
    // (a number one digit short is damage, not a smaller number), or of any count with 0.
    QString NossoNumeroAEsquerda(int inicio, int fim, int digitos) const {
        const QStringView v = Vista(inicio, fim);
        if (SoBrancos(v)) return v.toString();
        qsizetype n = digitos;
        if (n == 0) {
            n = v.size();
            while (n > 0 && v.at(n - 1) == QLatin1Char(' '))
                --n;
        }
        n = std::min(n, v.size());
        if (!SoDigitos(v.first(n)) || !SoBrancos(v.sliced(n)))
            NaoNumero(inicio, fim, QStringLiteral("nosso número"));
        return v.toString();
    }
    // Money in cents: digits, or blanks for 0.
    Currency Centavos(int inicio, int fim, const QString& campo = QStringLiteral("valor")) const {
        return Currency::FromRaw(Quantidade(inicio, fim, campo) * 100);
    }
    // Day, month and a two- or four-digit year; all zeros or blanks leave the date unset.
    // The field runs from the first to the last of its parts and is read whole: a blank among its digits
    // is damage, not a shorter number.
    QDate Data(int dia, int mes, int ano, int tamanhoAno,
               const QString& campo = QStringLiteral("data")) const {
        const int inicio = std::min({dia, mes, ano}),
                  fim = std::max({dia + 1, mes + 1, ano + tamanhoAno - 1});
        const QStringView todo = Vista(inicio, fim);
        if (SoBrancos(todo)) return {};
        if (!SoDigitos(todo)) DataInvalida(inicio, fim, campo);
        const auto parte = [&](int inicio, int tamanho) {
            return Vista(inicio, inicio + tamanho - 1).toInt();
        };
        const int d = parte(dia, 2), m = parte(mes, 2), a = parte(ano, tamanhoAno);
        if (d == 0 && m == 0 && a == 0) return {};
        const QDate data(tamanhoAno == 2 ? AnoDeDoisDigitos(a) : a, m, d);
        if (!data.isValid()) DataInvalida(inicio, fim, campo);
        return data;
    }
    // ddmmyy from a position.
    QDate Data6(int inicio, const QString& campo = QStringLiteral("data")) const {
        return Data(inicio, inicio + 2, inicio + 4, 2, campo);
    }

private:
    // The century that puts the year within fifty years before the current one and later.
    int AnoDeDoisDigitos(int ano) const {
        const int pivo = FAnoAtual - 50;
        int completo = (pivo / 100) * 100 + ano;
        if (completo < pivo) completo += 100;
        return completo;
    }
    static QString Posicoes(int inicio, int fim) {
        return inicio == fim ? QStringLiteral("posição %1").arg(inicio)
                             : QStringLiteral("posições %1-%2").arg(inicio).arg(fim);
    }
    [[noreturn]] void NaoNumero(int inicio, int fim, const QString& campo) const {
        Recusar(inicio, fim, campo, QStringLiteral("não é um número."));
    }
    static bool SoBrancos(QStringView v) {
        return std::all_of(v.begin(), v.end(), [](QChar c) { return c == QLatin1Char(' '); });
    }
    static bool SoDigitos(QStringView v) {
        return !v.isEmpty() && std::all_of(v.begin(), v.end(),
                                           [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; });
    }
    [[noreturn]] void DataInvalida(int inicio, int fim, const QString& campo) const {
        Recusar(inicio, fim, campo, QStringLiteral("não é uma data válida."));
    }

    QString FLinha; // shared, not copied: a temporary line stays valid
    int FNumero;
    int FAnoAtual;
};

// Money fields of a detail record: where each one is and what it fills.
struct TCampoValor {
    void (TVzTitulo::*definir)(Currency);
    int inicio, fim;
};

// The name a return error gives a money field, by what it fills.
QString NomeCampoValor(void (TVzTitulo::*definir)(Currency));

// The money fields of a line, read into a title: a bank's table, or a list written where it is read.
inline void LerValores(const TLinhaRetorno& linha, TVzTitulo& titulo, std::span<const TCampoValor> campos) {
    for (const TCampoValor& c : campos)
        (titulo.*c.definir)(linha.Centavos(c.inicio, c.fim, NomeCampoValor(c.definir)));
}
inline void LerValores(const TLinhaRetorno& linha, TVzTitulo& titulo,
                       std::initializer_list<TCampoValor> campos) {
    LerValores(linha, titulo, std::span<const TCampoValor>(campos.begin(), campos.size()));
}
