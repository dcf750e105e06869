#pragma once

// Every coded field keeps its codes in one table of rows {value, text, ...}; both directions are read from
// that table by the two routines below, so a code is never written twice.

#include <QAnyStringView>
#include <QString>
#include <QUtf8StringView>

#include <algorithm>
#include <cstddef>

template <typename E> struct TItemEnum {
    E Valor;
    const char* Texto;
};

template <typename E> struct TItemEnumDescricao {
    E Valor;
    const char* Texto;
    const char* Descricao;
};

// The index of the last row holding the value (a later row wins), or N when no row holds it.
template <typename Linha, std::size_t N>
constexpr std::size_t IndiceDoValor(decltype(Linha::Valor) valor, const Linha (&lista)[N]) {
    std::size_t achada = N;
    for (std::size_t i = 0; i < N; ++i)
        if (lista[i].Valor == valor) achada = i;
    return achada;
}

// The last row holding the value (a later row wins), or nullptr.
template <typename Linha, std::size_t N>
constexpr const Linha* LinhaDoValor(decltype(Linha::Valor) valor, const Linha (&lista)[N]) {
    const std::size_t i = IndiceDoValor(valor, lista);
    return i < N ? &lista[i] : nullptr;
}

// For StrToEnumLista, with an ASCII `s`: 1 when the texts are equal ignoring letter case, 0 when they are
// not, -1 when the row's text is not ASCII (Unicode case folding decides then).
inline int IgualAsciiSemCaixa(QStringView s, const char* texto) {
    const auto minuscula = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; };
    int igual = 1;
    qsizetype i = 0;
    for (; texto[i]; ++i) {
        const auto c = static_cast<unsigned char>(texto[i]);
        if (c >= 0x80) return -1;
        if (igual && (i >= s.size() || minuscula(s[i].unicode()) != minuscula(c))) igual = 0;
    }
    return igual && i == s.size() ? 1 : 0;
}

// Text to value, ignoring letter case; the later of two equal texts wins. An unlisted text clears ok and
// gives the value of the first row.
template <typename Linha, std::size_t N>
auto StrToEnumLista(bool& ok, QStringView s, const Linha (&lista)[N],
                    const char* Linha::*texto = &Linha::Texto) -> decltype(Linha::Valor) {
    auto resultado = lista[0].Valor;
    ok = false;
    // Codes are read by the thousand: an ASCII first letter that differs (ASCII letters fold only to
    // ASCII) rules a row out before the full comparison.
    const char16_t primeira = s.isEmpty() ? 0 : s.front().unicode();
    const auto minuscula = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; };
    const bool ascii = std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
    for (const Linha& l : lista) {
        const auto inicio = static_cast<unsigned char>((l.*texto)[0]);
        if (primeira && primeira < 0x80 && inicio && inicio < 0x80 &&
            minuscula(primeira) != minuscula(inicio))
            continue;
        const int igual = ascii ? IgualAsciiSemCaixa(s, l.*texto) : -1;
        if (igual == 1 ||
            (igual < 0 && QAnyStringView::compare(s, QUtf8StringView(l.*texto), Qt::CaseInsensitive) == 0)) {
            resultado = l.Valor;
            ok = true;
        }
    }
    return resultado;
}

// Value to text (any text column of the row); the empty text for a value that has no row.
template <typename Linha, std::size_t N>
QString EnumListaToStr(decltype(Linha::Valor) valor, const Linha (&lista)[N],
                       const char* Linha::*texto = &Linha::Texto) {
    const Linha* l = LinhaDoValor(valor, lista);
    return l ? QString::fromUtf8(l->*texto) : QString();
}

// Compile-time check that a table gives a row to every identifier from the first to `ultimo`. It compares
// indexes, not row addresses: built with UndefinedBehaviorSanitizer, a null test of an address is no
// constant expression.
template <typename Linha, std::size_t N>
constexpr bool CobreTodosOsValores(const Linha (&lista)[N], decltype(Linha::Valor) ultimo) {
    for (int v = 0; v <= static_cast<int>(ultimo); ++v)
        if (IndiceDoValor(static_cast<decltype(Linha::Valor)>(v), lista) == N) return false;
    return true;
}
