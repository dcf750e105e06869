#pragma once

#include "platform/core/Currency.h"
#include "platform/core/Texto.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Text, document, money and date routines that every screen calls. None keeps state or raises an error
// of its own.

// The first value when the condition holds, else the second.
template <typename T> T IIf(bool condicao, T seVerdadeiro, T seFalso) {
    return condicao ? seVerdadeiro : seFalso;
}

// "0" in front up to the length; a longer text is never cut.
using Texto::ZerosEsquerda;

// A state abbreviation (or "FN"); an empty text is accepted, letter case is ignored.
bool ValidarUF(const QString& uf);
// Check digits of a CNPJ / CPF after dropping ".", "/" and "-" (a CNPJ's first twelve places may be letters,
// as Validador says). An empty number is accepted (optional fields rely on it) and so is one digit repeated;
// blanks or any other character make it invalid.
bool ValidarCNPJ(const QString& cnpj);
bool ValidarCPF(const QString& cpf);
// Validador::DocumentoLimpo's 11 characters as a CPF, 14 as a CNPJ, more than 15 give "0", any other count
// an empty text.
QString FormatarCPFCNPJ(const QString& documento);

// Only U+0020 is removed; tabs and other white space stay.
QString RemoverEspacos(const QString& texto);
QString RemoverCaractere(const QString& texto, QChar caractere);
// Null; a zero 16/32-bit integer, float, double or Currency; the day 30/12/1899 (or no date); a text of
// blanks only. Every other value (false, a 64-bit zero...) is not empty.
bool EstaVazio(const QVariant& valor);
// The file name without its folder ("\" or "/") and without its last extension.
QString NomeArquivoSemExtensao(const QString& caminho);

// The value less / plus the percent, rounded to four decimals (half to even). A percent of zero or
// below leaves the value as it is.
Currency AplicarDesconto(Currency valor, Currency percentual);
Currency AplicarAcrescimo(Currency valor, Currency percentual);
// Two decimals by ABNT NBR 5891.
Currency ArredondarValor(Currency valor);

// Datas::CompletarData under the routine's own name.
QString CompletarData(const QString& texto, const QDate& hoje = QDate::currentDate());
int MesDaData(const QDate& data);
int AnoDaData(const QDate& data);

// Every non-overlapping match of `antigo`, from the left, case-sensitive. Text after a NUL character is
// kept as it is.
QString SubstituirTexto(const QString& texto, const QString& antigo, const QString& novo);
// First character upper case, the rest lower case; only the letters a-z/A-Z change.
QString PrimeiraMaiuscula(const QString& texto);
// "F" "FÍSICA", "J" "JURÍDICA", "" "INDEFINIDO", anything else an empty text (exact comparison).
QString DescricaoTipoPessoa(const QString& codigo);
