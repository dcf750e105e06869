// State registration (IE) rules of the 27 states: length, prefix, check digits and the usual punctuation.
#include "Validador.h"

#include <QStringList>

#include <array>
#include <initializer_list>

namespace Validador::Interno {
namespace {

// Gives the digit value of the character at i. Non-rural callers reach it only after Digitos
// accepted the text; the rural São Paulo form reads from index 1, past the 'P'.
int D(const QString& s, int i) {
    return s.at(i).unicode() - '0';
}

// Weights go left to right from inicio, one per digit, so the length of the list sets how many
// digits count.
int SomaPesos(const QString& s, int inicio, std::initializer_list<int> pesos) {
    int soma = 0, i = inicio;
    for (int p : pesos)
        soma += D(s, i++) * p;
    return soma;
}

// Modulo 11 where 10 and 11 wrap to 0 and 1.
int Mod11Circular(int soma) {
    // Example: a sum of 23 leaves 1, and 11 - 1 = 10 wraps to 0; a remainder of 0 gives 11, which
    // wraps to 1.
    return (11 - soma % 11) % 10;
}

// Weights 9..2 over the first eight digits, the ninth is the digit.
bool Nove(const QString& s) {
    return D(s, 8) == Mod11(SomaCiclica(s, 8, 9));
}

bool AcreDF(const QString& s) {
    return D(s, 11) == Mod11(SomaCiclica(s, 11, 9)) && D(s, 12) == Mod11(SomaCiclica(s, 12, 9));
}

// The sum times 10, modulo 11, with a result of 10 taken as 0.
bool Alagoas(const QString& s) {
    return D(s, 8) == SomaCiclica(s, 8, 9) * 10 % 11 % 10;
}

// The first eight digits, read as a number, fall into one of three ranges. The range sets the
// addend p and the digit d used when 11 minus the remainder is 11; above both bounds, p and d are
// 0.
bool Amapa(const QString& s) {
    const int numero = s.left(8).toInt();
    int p = 0, d = 0;
    if (numero <= 3017000) {
        p = 5;
    } else if (numero <= 3019022) {
        p = 9;
        d = 1;
    }
    const int dv = 11 - (p + SomaCiclica(s, 8, 9)) % 11;
    return D(s, 8) == (dv == 10 ? 0 : dv == 11 ? d : dv);
}

// A sum under 11 gives 11 minus the sum directly, so 7 gives 4; larger sums go through Mod11.
bool Amazonas(const QString& s) {
    const int soma = SomaCiclica(s, 8, 9);
    return D(s, 8) == (soma < 11 ? 11 - soma : Mod11(soma));
}

// Two digits at the end; the second is computed first, over the base alone, then the first over the base
// and the second. The leading digit (the second one for nine digits) picks modulo 10 or 11.
bool Bahia(const QString& s) {
    const int base = s.size() - 2;
    // The deciding digit is the first for eight places and the second for nine; 6, 7 or 9 select
    // modulo 11.
    const int teste = D(s, s.size() == 9 ? 1 : 0);
    const bool modulo10 = !(teste == 6 || teste == 7 || teste == 9);
    auto digito = [modulo10](int soma) { return modulo10 ? (10 - soma % 10) % 10 : Mod11(soma); };
    const int dv2 = digito(SomaCiclica(s, base, 9));
    QString comSegundo = s.left(base);
    // The second digit is appended to the base, so the first digit's sum covers the base plus the
    // second digit.
    comSegundo.append(QChar('0' + dv2));
    const int dv1 = digito(SomaCiclica(comSegundo, base + 1, 9));
    return D(s, base) == dv1 && D(s, base + 1) == dv2;
}

// Remainder 0 gives 0. Remainder 1 gives 1 only when the first eight digits fall inside one range,
// else 0. One listed number accepts either 0 or 1. Example: remainder 3 gives 8.
bool Goias(const QString& s) {
    const int numero = s.left(8).toInt();
    const int r = SomaCiclica(s, 8, 9) % 11;
    if (numero == 11094402) return D(s, 8) == 0 || D(s, 8) == 1;
    int dv = 11 - r;
    if (r == 0)
        dv = 0;
    else if (r == 1)
        dv = numero >= 10103105 && numero <= 10119997 ? 1 : 0;
    return D(s, 8) == dv;
}

// Eleven digits; shorter numbers arrive zero-padded from ValidarInscricao.
bool MatoGrosso(const QString& s) {
    return D(s, 10) == Mod11(SomaCiclica(s, 10, 9));
}

// Digit 1: a "0" put after the three-digit municipality code, weights 1, 2 alternating, products added
// digit by digit, up to the next ten. Digit 2: weights 2..11 from the right over the eleven and digit 1.
bool MinasGerais(const QString& s) {
    // The inserted '0' makes twelve digits, weighted 1 at even positions. A product of 2 × 7 = 14
    // adds 1 + 4 = 5, and a sum of 37 gives digit 3.
    QString base = s.left(3) + QLatin1Char('0') + s.mid(3, 8);
    int soma = 0;
    for (int i = 0; i < 12; ++i) {
        const int p = D(base, i) * (i % 2 == 0 ? 1 : 2);
        soma += p / 10 + p % 10;
    }
    const int dv1 = (10 - soma % 10) % 10;
    return D(s, 11) == dv1 && D(s, 12) == Mod11(SomaCiclica(s, 12, 11));
}

// Ten digits. The second check digit is summed over one place more than the first, which takes in
// the first check digit.
bool Parana(const QString& s) {
    return D(s, 8) == Mod11(SomaCiclica(s, 8, 7)) && D(s, 9) == Mod11(SomaCiclica(s, 9, 7));
}

// With fourteen places, one digit comes from explicit weights over thirteen, wrapped by
// Mod11Circular. With nine places, two digits sit at 7 and 8, the second counting the first.
bool Pernambuco(const QString& s) {
    if (s.size() == 14)
        return D(s, 13) == Mod11Circular(SomaPesos(s, 0, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}));
    return D(s, 7) == Mod11(SomaCiclica(s, 7, 9)) && D(s, 8) == Mod11(SomaCiclica(s, 8, 9));
}

bool RioDeJaneiro(const QString& s) {
    return D(s, 7) == Mod11(SomaCiclica(s, 7, 7));
}

// Nine or ten places; the check digit is always the last, so n follows the length.
bool RioGrandeDoNorte(const QString& s) {
    const int n = s.size() - 1;
    return D(s, n) == SomaCiclica(s, n, 10) * 10 % 11 % 10;
}

bool RioGrandeDoSul(const QString& s) {
    return D(s, 9) == Mod11(SomaCiclica(s, 9, 9));
}

bool Rondonia(const QString& s) {
    // The fourteen-place form checks its last digit over the thirteen before it, wrapped by
    // Mod11Circular.
    if (s.size() == 14) return D(s, 13) == Mod11Circular(SomaCiclica(s, 13, 9));
    // Old form: three digits of municipality, then five digits and the check digit.
    return D(s, 8) == Mod11Circular(SomaPesos(s, 3, {6, 5, 4, 3, 2}));
}

// Weights 1 to 8 left to right, with the remainder taken by 9, not 11.
bool Roraima(const QString& s) {
    return D(s, 8) == SomaPesos(s, 0, {1, 2, 3, 4, 5, 6, 7, 8}) % 9;
}

// Twelve digits carry two check digits, at 8 and 11; each is a weighted remainder by 11 with 10
// taken as 0.
bool SaoPaulo(const QString& s) {
    if (s.startsWith(QLatin1Char('P'))) // rural producer: P, eight digits, the check digit, three digits
        return D(s, 9) == SomaPesos(s, 1, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10;
    return D(s, 8) == SomaPesos(s, 0, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10 &&
           D(s, 11) == SomaCiclica(s, 11, 10) % 11 % 10;
}

// Eleven-digit form: digits 3-4 are the kind (01, 02, 03, 99) and stay out of the sum.
bool Tocantins(const QString& s) {
    // The eleven-place form, with the two kind digits removed, leaves nine places checked by the
    // nine-place rule.
    if (s.size() == 9) return Nove(s);
    const QString tipo = s.mid(2, 2);
    if (tipo != QLatin1String("01") && tipo != QLatin1String("02") && tipo != QLatin1String("03") &&
        tipo != QLatin1String("99"))
        return false;
    const QString base = s.left(2) + s.mid(4);
    return Nove(base);
}

struct Formato {
    int tamanho;
    const char* mascara; // '9' stands for one digit
};

// One table row per state: up to two accepted lengths with their masks, the allowed two-digit
// prefixes between bars, and the check-digit routine.
struct Regra {
    const char* uf;
    std::array<Formato, 2> formatos; // tamanho 0: unused
    const char* prefixos;            // "|24|" ...; empty: any
    bool (*digitos)(const QString&);
};

// clang-format off
const Regra Regras[] = {
    {"AC", {{{13, "99.999.999/999-99"}, {0, ""}}}, "|01|", AcreDF},
    {"AL", {{{9, "99.999.999-9"}, {0, ""}}}, "|24|", Alagoas},
    {"AM", {{{9, "99.999.999-9"}, {0, ""}}}, "", Amazonas},
    {"AP", {{{9, "99.999.999-9"}, {0, ""}}}, "|03|", Amapa},
    {"BA", {{{8, "999999-99"}, {9, "9999999-99"}}}, "", Bahia},
    {"CE", {{{9, "99.999.999-9"}, {0, ""}}}, "", Nove},
    {"DF", {{{13, "99.999.999/999-99"}, {0, ""}}}, "|07|08|", AcreDF},
    {"ES", {{{9, "999.999.99-9"}, {0, ""}}}, "", Nove},
    {"GO", {{{9, "99.999.999-9"}, {0, ""}}}, "|10|11|15|20|21|22|23|24|25|26|27|28|29|", Goias},
    {"MA", {{{9, "99.999.999-9"}, {0, ""}}}, "|12|", Nove},
    {"MG", {{{13, "999.999.999/9999"}, {0, ""}}}, "", MinasGerais},
    {"MS", {{{9, "99.999.999-9"}, {0, ""}}}, "|28|50|", Nove},
    {"MT", {{{11, "9999999999-9"}, {0, ""}}}, "", MatoGrosso},
    {"PA", {{{9, "99.999.999-9"}, {0, ""}}}, "|15|75|", Nove}, // 75 since October 2024, its 15 series spent
    {"PB", {{{9, "99.999.999-9"}, {0, ""}}}, "", Nove},
    {"PE", {{{9, "9999999-99"}, {14, "99.9.999.9999999-9"}}}, "", Pernambuco},
    {"PI", {{{9, "99.999.999-9"}, {0, ""}}}, "", Nove},
    {"PR", {{{10, "999.99999-99"}, {0, ""}}}, "", Parana},
    {"RJ", {{{8, "99.999.99-9"}, {0, ""}}}, "", RioDeJaneiro},
    {"RN", {{{9, "99.999.999-9"}, {10, "99.9.999.999-9"}}}, "|20|", RioGrandeDoNorte},
    {"RO", {{{9, "999.99999-9"}, {14, "9999999999999-9"}}}, "", Rondonia},
    {"RR", {{{9, "99999999-9"}, {0, ""}}}, "|24|", Roraima},
    {"RS", {{{10, "999/9999999"}, {0, ""}}}, "", RioGrandeDoSul},
    {"SC", {{{9, "999.999.999"}, {0, ""}}}, "", Nove},
    {"SE", {{{9, "99999999-9"}, {0, ""}}}, "", Nove},
    {"SP", {{{12, "999.999.999.999"}, {0, ""}}}, "", SaoPaulo},
    {"TO", {{{9, "99.999.999-9"}, {11, "99.99.999999-9"}}}, "|29|", Tocantins},
};
// clang-format on

const Regra* AcharRegra(const QString& uf) {
    // Linear, case-insensitive search; an unknown code gives nullptr, which both public routines
    // test first.
    for (const Regra& r : Regras)
        if (uf.compare(QLatin1String(r.uf), Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

// Only ASCII 0-9 count. An empty text passes here and is then rejected by the length check.
bool Digitos(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9') return false;
    return true;
}

bool RuralSP(const QString& s) {
    return s.size() == 13 && s.at(0) == QLatin1Char('P') && Digitos(s.mid(1));
}

} // namespace

// Returns an empty text when valid, else the user's message. The tests run in this order: state,
// ISENTO (any case, untrimmed), digits, length, prefix, check digits, so the message names the
// first rule broken.
QString ValidarInscricao(const QString& texto, const QString& uf) {
    const Regra* regra = AcharRegra(uf.trimmed());
    if (!regra) return QStringLiteral("UF inválida para a Inscrição Estadual: \"%1\".").arg(uf);
    if (texto.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0) return {};
    auto nome = [regra] { return QStringLiteral("Inscrição Estadual de %1").arg(QLatin1String(regra->uf)); };
    QString s = texto;
    // A rural São Paulo number ('P' plus twelve digits) skips the digit, length and prefix tests
    // and goes straight to the check digits.
    const bool rural = QLatin1String(regra->uf) == QLatin1String("SP") && RuralSP(s);
    if (!rural && !Digitos(s)) return nome() + QStringLiteral(" deve conter apenas dígitos.");
    // Mato Grosso numbers are left-padded, so "12345678" is checked as "00012345678"; longer texts
    // are left as they are.
    if (QLatin1String(regra->uf) == QLatin1String("MT") && s.size() < 11)
        s = s.rightJustified(11, QLatin1Char('0'));
    bool tamanhoOk = rural;
    for (const Formato& f : regra->formatos)
        if (f.tamanho != 0 && s.size() == f.tamanho) tamanhoOk = true;
    if (!tamanhoOk) {
        QStringList tamanhos;
        for (const Formato& f : regra->formatos)
            if (f.tamanho != 0) tamanhos << QString::number(f.tamanho);
        // Lists every length of the state, so Bahia gets "deve ter 8 ou 9 dígitos."
        return nome() + QStringLiteral(" deve ter %1 dígitos.").arg(tamanhos.join(QStringLiteral(" ou ")));
    }
    // The bars make only whole two-digit entries match. The message shows the list without them,
    // so "|07|08|" becomes "07, 08".
    if (*regra->prefixos && !rural &&
        !QLatin1String(regra->prefixos).contains(QLatin1Char('|') + s.left(2) + QLatin1Char('|')))
        return nome() + QStringLiteral(" deve começar por %1.")
                            .arg(QString::fromLatin1(regra->prefixos)
                                     .mid(1)
                                     .chopped(1)
                                     .replace(QLatin1Char('|'), QStringLiteral(", ")));
    if (!regra->digitos(s)) return QStringLiteral("Dígito verificador da %1 inválido.").arg(nome());
    return {};
}

// Returns the text unchanged unless its state is known and it is all digits with one of that
// state's lengths. Mato Grosso numbers are not padded here, so a short one stays as typed.
QString FormatarInscricao(const QString& texto, const QString& uf) {
    const Regra* regra = AcharRegra(uf.trimmed());
    if (!regra) return texto;
    if (QLatin1String(regra->uf) == QLatin1String("SP") && RuralSP(texto))
        return Mascarar(texto.mid(1), "P-99999999.9/999");
    if (!Digitos(texto)) return texto;
    for (const Formato& f : regra->formatos)
        if (f.tamanho != 0 && texto.size() == f.tamanho) return Mascarar(texto, f.mascara);
    return texto;
}

} // namespace Validador::Interno
