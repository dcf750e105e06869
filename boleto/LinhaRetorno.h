#pragma once

#include "VzTitulo.h"

#include "platform/core/Currency.h"
#include "platform/core/Excecoes.h"

#include <QDate>
#include <QString>
#include <QStringView>

// One line of a return file, read by positions counted from 1 (a short line reads as blanks).
class TLinhaRetorno {
public:
    TLinhaRetorno(const QString& linha, int numero, int anoAtual)
        : FLinha(linha), FNumero(numero), FAnoAtual(anoAtual) {}

    QString Texto(int inicio, int fim) const { return FLinha.mid(inicio - 1, fim - inicio + 1); }
    QString Texto(int inicio) const { return FLinha.mid(inicio - 1, 1); }
    QStringView Vista(int inicio, int fim) const {
        return QStringView(FLinha).mid(inicio - 1, fim - inicio + 1);
    }
    // The field as a number; `padrao` when it is not one.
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
    Currency Centavos(int inicio, int fim) const { return Currency::FromRaw(Numero(inicio, fim) * 100); }
    // Day, month and a two- or four-digit year; all zeros, or no valid date, leave the date unset.
    QDate Data(int dia, int mes, int ano, int tamanhoAno) const {
        const qint64 d = Numero(dia, dia + 1), m = Numero(mes, mes + 1),
                     a = Numero(ano, ano + tamanhoAno - 1);
        if (d == 0 && m == 0 && a == 0) return {};
        return QDate(tamanhoAno == 2 ? AnoDeDoisDigitos(int(a)) : int(a), int(m), int(d));
    }
    // ddmmyy from a position.
    QDate Data6(int inicio) const { return Data(inicio, inicio + 2, inicio + 4, 2); }

private:
    // The century that puts the year within fifty years before the current one and later.
    int AnoDeDoisDigitos(int ano) const {
        const int pivo = FAnoAtual - 50;
        int completo = (pivo / 100) * 100 + ano;
        if (completo < pivo) completo += 100;
        return completo;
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

template <std::size_t N>
void LerValores(const TLinhaRetorno& linha, TVzTitulo& titulo, const TCampoValor (&campos)[N]) {
    for (const TCampoValor& c : campos)
        (titulo.*c.definir)(linha.Centavos(c.inicio, c.fim));
}
