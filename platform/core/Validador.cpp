/*
 * Checks and formats Brazilian documents and GTINs. Validar removes the ignored characters and
 * reports an empty text. Otherwise it sends the text by type to the CPF/CNPJ, GTIN, CEP or
 * state-registration check and returns the message, where empty means valid. CPF and CNPJ share
 * ValidarNumero, whose check digits come from Interno::SomaCiclica and Interno::Mod11, and Digitos
 * computes them with the same pair. Formatar reduces the input and lays it over a mask with
 * Interno::Mascarar, and the *Valido, Formatar* and Exigir functions only call Validar or
 * Formatar, so each rule lives in one place.
 */
#include "Validador.h"

#include "Excecoes.h"
#include "Texto.h"

#include <algorithm>

namespace Validador {
namespace {

// Value of the character at i as its code minus 48, so '7' gives 7 and 'A' (65) gives 17; callers
// check the characters before calling it.
int D(const QString& s, int i) {
    return s.at(i).unicode() - '0';
}

// True when every character equals the first; an empty text does not count as repeated.
bool Repetido(const QString& s) {
    return !s.isEmpty() && s.count(s.at(0)) == s.size();
}

int DigitoMod11(const QString& s, int n, int maxPeso) {
    return Interno::Mod11(Interno::SomaCiclica(s, n, maxPeso));
}

// Drops every character found in ignorar; with nothing to ignore, the text comes back as given.
QString SemIgnorados(const QString& texto, const QString& ignorar) {
    if (ignorar.isEmpty()) return texto;
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (!ignorar.contains(c)) r.append(c);
    return r;
}

bool Digito(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}
bool DigitoOuMaiuscula(QChar c) {
    return Digito(c) || (c.unicode() >= 'A' && c.unicode() <= 'Z');
}

bool DigitosOuMaiusculas(QStringView s) {
    return std::all_of(s.begin(), s.end(), DigitoOuMaiuscula);
}

// CPF and CNPJ share everything but the length, the largest weight and what the base may hold: a CNPJ's
// first twelve places take capital letters too (since July 2026). Each character weighs its code minus 48
// (D), so a letter counts as the Receita's rule says and a digit as it always did.
QString ValidarNumero(const QString& s, const QString& nome, int tamanho, int maxPeso, bool alfanumerico) {
    // Characters are checked before the length, so a wrong character is reported even when the
    // length is also wrong.
    if (alfanumerico) {
        if (!DigitosOuMaiusculas(s)) return nome + QStringLiteral(" deve conter apenas dígitos e letras.");
    } else if (!Texto::TextoNumerico(s)) {
        return nome + QStringLiteral(" deve conter apenas dígitos.");
    }
    if (s.size() != tamanho)
        return nome + (alfanumerico ? QStringLiteral(" deve ter %1 caracteres.")
                                    : QStringLiteral(" deve ter %1 dígitos."))
                          .arg(tamanho);
    if (Repetido(s)) return nome + QStringLiteral(" inválido.");
    // The last two places must be digits even for a CNPJ. Each is compared with the modulo-11
    // digit of all characters before it, so the second check includes the first check digit.
    if (!Digito(s.at(tamanho - 2)) || !Digito(s.at(tamanho - 1)) ||
        D(s, tamanho - 2) != DigitoMod11(s, tamanho - 2, maxPeso) ||
        D(s, tamanho - 1) != DigitoMod11(s, tamanho - 1, maxPeso))
        return QStringLiteral("Dígito verificador do %1 inválido.").arg(nome);
    return {};
}

// The first digit is appended before the second is computed, since the second weighs it too.
// "111444777" sums to 162, remainder 8, digit 3; then "1114447773" sums to 204, remainder 6, digit
// 5, giving "35".
QString Digitos(const QString& base, int tamanho, int maxPeso) {
    QString r = base;
    r.append(QChar('0' + DigitoMod11(r, tamanho, maxPeso)));
    r.append(QChar('0' + DigitoMod11(r, tamanho + 1, maxPeso)));
    return r.right(2);
}

QString NumeroCPF(const QString& s) {
    return ValidarNumero(s, QStringLiteral("CPF"), 11, 11, false);
}
// Letters typed in small case are the capitals.
QString NumeroCNPJ(const QString& s) {
    // Upper case comes first, so the checks and DigitoMod11 see 'a' as 'A' (weight 17 rather than
    // 49).
    return ValidarNumero(Texto::MaiusculasASCII(s), QStringLiteral("CNPJ"), 14, 9, true);
}

// GTIN-13 prefixes (three digits; GTIN-12 and GTIN-14 are read through their GTIN-13 form) that identify no
// trade item across companies. Anything else belongs to a GS1 member organisation or to ISBN/ISSN.
struct FaixaPrefixo {
    int de, ate;
    const char* motivo;
};
// The ranges are inclusive and do not overlap, so at most one reason applies to a prefix.
constexpr FaixaPrefixo PrefixosInvalidos[] = {
    {20, 29, "de circulação restrita"},   {40, 49, "de circulação restrita"},
    {50, 59, "reservado a cupons"},       {140, 199, "não atribuído"},
    {200, 299, "de circulação restrita"}, {980, 980, "reservado a recibos"},
    {981, 999, "reservado a cupons"},
};

QString NumeroGTIN(const QString& s) {
    if (!Texto::TextoNumerico(s)) return QStringLiteral("GTIN deve conter apenas dígitos.");
    if (s.size() != 8 && s.size() != 12 && s.size() != 13 && s.size() != 14)
        return QStringLiteral("GTIN deve ter 8, 12, 13 ou 14 dígitos.");
    // The length is already 8, 12, 13 or 14 here, so DigitoGTIN gets a valid size and never
    // returns -1.
    if (D(s, s.size() - 1) != DigitoGTIN(s.chopped(1)))
        return QStringLiteral("Dígito verificador do GTIN inválido.");
    return {};
}

QString PrefixoGTIN(const QString& s) {
    QString erro = NumeroGTIN(s);
    if (!erro.isEmpty()) return erro;
    if (s.size() == 8) {
        // GTIN-8 numbers starting with 0 or 2 are restricted circulation numbers.
        if (s.at(0) == QLatin1Char('0') || s.at(0) == QLatin1Char('2'))
            return QStringLiteral("Prefixo do GTIN de circulação restrita.");
        return {};
    }
    // A GTIN-14 drops its first digit, a GTIN-12 gains a leading zero, and a GTIN-13 stays as it
    // is. For example, "012345678905" becomes "0012345678905", prefix 1, outside every range.
    const QString gtin13 = s.size() == 14 ? s.mid(1) : s.rightJustified(13, QLatin1Char('0'));
    const int prefixo = gtin13.left(3).toInt();
    for (const FaixaPrefixo& f : PrefixosInvalidos)
        if (prefixo >= f.de && prefixo <= f.ate)
            return QStringLiteral("Prefixo do GTIN %1.").arg(QString::fromUtf8(f.motivo));
    return {};
}

struct FaixaCEP {
    const char* uf;
    int de, ate; // first five digits
};
// A state can hold several rows (AM, DF, GO), so the search keeps going past a row of the right
// state that misses.
constexpr FaixaCEP FaixasCEP[] = {
    {"SP", 1000, 19999},  {"RJ", 20000, 28999}, {"ES", 29000, 29999}, {"MG", 30000, 39999},
    {"BA", 40000, 48999}, {"SE", 49000, 49999}, {"PE", 50000, 56999}, {"AL", 57000, 57999},
    {"PB", 58000, 58999}, {"RN", 59000, 59999}, {"CE", 60000, 63999}, {"PI", 64000, 64999},
    {"MA", 65000, 65999}, {"PA", 66000, 68899}, {"AP", 68900, 68999}, {"AM", 69000, 69299},
    {"RR", 69300, 69399}, {"AM", 69400, 69899}, {"AC", 69900, 69999}, {"DF", 70000, 72799},
    {"GO", 72800, 72999}, {"DF", 73000, 73699}, {"GO", 73700, 76799}, {"RO", 76800, 76999},
    {"TO", 77000, 77999}, {"MT", 78000, 78899}, {"MS", 79000, 79999}, {"PR", 80000, 87999},
    {"SC", 88000, 89999}, {"RS", 90000, 99999},
};

QString NumeroCEP(const QString& s, const QString& uf) {
    if (!Texto::TextoNumerico(s)) return QStringLiteral("CEP deve conter apenas dígitos.");
    if (s.size() != 8) return QStringLiteral("CEP deve ter 8 dígitos.");
    // Trimmed and upper-cased, so " sp" matches "SP"; an empty state skips the range check
    // altogether.
    const QString sigla = uf.trimmed().toUpper();
    if (sigla.isEmpty()) return {};
    // Takes the first five digits: "01310100" gives 1310, which falls inside SP's 1000..19999.
    const int faixa = s.left(5).toInt();
    bool ufConhecida = false;
    for (const FaixaCEP& f : FaixasCEP) {
        if (sigla != QLatin1String(f.uf)) continue;
        ufConhecida = true;
        if (faixa >= f.de && faixa <= f.ate) return {};
    }
    // ufConhecida separates a state absent from the table from a known state whose ranges miss the
    // CEP. The unknown state is reported as typed.
    if (!ufConhecida) return QStringLiteral("UF inválida para o CEP: \"%1\".").arg(uf);
    return QStringLiteral("CEP fora da faixa de %1.").arg(sigla);
}

// Name used in the "not informed" message; both GTIN kinds read as "GTIN".
const char* Nome(TTipoDocumento tipo) {
    switch (tipo) {
    case TTipoDocumento::CPF:
        return "CPF";
    case TTipoDocumento::CNPJ:
        return "CNPJ";
    case TTipoDocumento::CNPJouCPF:
        return "CNPJ/CPF";
    case TTipoDocumento::InscricaoEstadual:
        return "Inscrição Estadual";
    case TTipoDocumento::GTIN:
    case TTipoDocumento::PrefixoGTIN:
        return "GTIN";
    case TTipoDocumento::CEP:
        return "CEP";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

} // namespace

namespace Interno {

int SomaCiclica(const QString& s, int n, int maxPeso) {
    int soma = 0, peso = 2;
    // Walks from the rightmost of the n characters. With maxPeso 11 and 10 characters the weights
    // run 2..11 without wrapping; with 9 (CNPJ) they run 2..9, then 2 again.
    for (int i = n - 1; i >= 0; --i) {
        soma += D(s, i) * peso;
        peso = peso == maxPeso ? 2 : peso + 1;
    }
    return soma;
}

int Mod11(int soma) {
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// digitos must hold at least as many characters as the mask has '9's; Formatar checks the size
// before each call.
QString Mascarar(const QString& digitos, const char* mascara) {
    QString r;
    int i = 0;
    for (const char* m = mascara; *m; ++m)
        r += *m == '9' ? digitos.at(i++) : QChar::fromLatin1(*m);
    return r;
}

} // namespace Interno

QString Validar(TTipoDocumento tipo, const QString& documento, const QString& complemento, bool permiteVazio,
                const QString& ignorar) {
    // Ignored characters are removed first, so "..-" counts as not informed.
    const QString s = SemIgnorados(documento, ignorar);
    if (s.isEmpty()) {
        if (permiteVazio) return {};
        return QStringLiteral("%1 não informado.").arg(QString::fromUtf8(Nome(tipo)));
    }
    switch (tipo) {
    case TTipoDocumento::CPF:
        return NumeroCPF(s);
    case TTipoDocumento::CNPJ:
        return NumeroCNPJ(s);
    case TTipoDocumento::CNPJouCPF:
        // DocumentoLimpo only decides which check applies; the check itself runs on s, so blanks
        // or other symbols still fail it.
        return DocumentoLimpo(s).size() > 11 ? NumeroCNPJ(s) : NumeroCPF(s);
    case TTipoDocumento::InscricaoEstadual:
        return Interno::ValidarInscricao(s, complemento);
    case TTipoDocumento::GTIN:
        return NumeroGTIN(s);
    case TTipoDocumento::PrefixoGTIN:
        return PrefixoGTIN(s);
    case TTipoDocumento::CEP:
        return NumeroCEP(s, complemento);
    }
    return {};
}

QString Formatar(TTipoDocumento tipo, const QString& documento, const QString& complemento) {
    // Keeps digits only; the CNPJ case uses DocumentoLimpo instead, so a CNPJ's letters survive.
    const QString d = Texto::SomenteNumeros(documento);
    switch (tipo) {
    case TTipoDocumento::CPF:
        return d.size() == 11 ? Interno::Mascarar(d, "999.999.999-99") : d;
    case TTipoDocumento::CNPJ:
    case TTipoDocumento::CNPJouCPF: {
        const QString c = DocumentoLimpo(documento);
        // Eleven characters or fewer are formatted as a CPF, which strips them to digits again.
        if (tipo == TTipoDocumento::CNPJouCPF && c.size() <= 11)
            return Formatar(TTipoDocumento::CPF, c, complemento);
        return c.size() == 14 ? Interno::Mascarar(c, "99.999.999/9999-99") : c;
    }
    case TTipoDocumento::InscricaoEstadual:
        // State registrations keep their letters: only the default ignored characters and outer
        // blanks are removed.
        return Interno::FormatarInscricao(SemIgnorados(documento, IgnorarPadrao).trimmed(), complemento);
    case TTipoDocumento::CEP:
        return d.size() == 8 ? Interno::Mascarar(d, "99999-999") : d;
    case TTipoDocumento::GTIN:
    case TTipoDocumento::PrefixoGTIN:
        return d;
    }
    return d;
}

void Exigir(TTipoDocumento tipo, const QString& documento, const QString& complemento) {
    const QString erro = Validar(tipo, documento, complemento);
    // Validar runs with its defaults here: an empty document is refused, and "./-" is ignored.
    if (!erro.isEmpty()) throw EVeloraErro(erro);
}

bool CPFValido(const QString& cpf) {
    return Validar(TTipoDocumento::CPF, cpf).isEmpty();
}
bool CNPJValido(const QString& cnpj) {
    return Validar(TTipoDocumento::CNPJ, cnpj).isEmpty();
}
bool CNPJouCPFValido(const QString& documento) {
    return Validar(TTipoDocumento::CNPJouCPF, documento).isEmpty();
}
bool IEValida(const QString& ie, const QString& uf) {
    return Validar(TTipoDocumento::InscricaoEstadual, ie, uf).isEmpty();
}
bool GTINValido(const QString& gtin) {
    return Validar(TTipoDocumento::GTIN, gtin).isEmpty();
}
bool PrefixoGTINValido(const QString& gtin) {
    return Validar(TTipoDocumento::PrefixoGTIN, gtin).isEmpty();
}
bool CEPValido(const QString& cep, const QString& uf) {
    return Validar(TTipoDocumento::CEP, cep, uf).isEmpty();
}

QString FormatarCPF(const QString& cpf) {
    return Formatar(TTipoDocumento::CPF, cpf);
}
QString FormatarCNPJ(const QString& cnpj) {
    return Formatar(TTipoDocumento::CNPJ, cnpj);
}
QString FormatarCNPJouCPF(const QString& documento) {
    return Formatar(TTipoDocumento::CNPJouCPF, documento);
}
QString FormatarIE(const QString& ie, const QString& uf) {
    return Formatar(TTipoDocumento::InscricaoEstadual, ie, uf);
}
QString FormatarCEP(const QString& cep) {
    return Formatar(TTipoDocumento::CEP, cep);
}

QString DigitosCPF(const QString& noveDigitos) {
    // The size is checked before the characters; a wrong size or any non-digit gives an empty
    // result.
    if (noveDigitos.size() != 9 || !Texto::TextoNumerico(noveDigitos)) return {};
    return Digitos(noveDigitos, 9, 11);
}
QString DigitosCNPJ(const QString& base) {
    // Small letters are not raised here, so a base with them fails and gives empty, unlike
    // NumeroCNPJ.
    if (base.size() != 12 || !DigitosOuMaiusculas(base)) return {};
    return Digitos(base, 12, 9);
}

QString DocumentoLimpo(const QString& texto) {
    const QString r = Texto::SomenteAlfanumericos(texto);
    // Fourteen characters with digits in the last two places read as a CNPJ; anything else keeps
    // digits only, so "123.456.789-09" gives "12345678909".
    const bool cnpj = r.size() == 14 && Digito(r.at(12)) && Digito(r.at(13));
    return cnpj ? r : Texto::SomenteNumeros(texto);
}

int DigitoGTIN(const QString& semDigito) {
    const qsizetype n = semDigito.size();
    if ((n != 7 && n != 11 && n != 12 && n != 13) || !Texto::TextoNumerico(semDigito)) return -1;
    // Weights 3 and 1 alternating from the rightmost digit.
    int soma = 0;
    // An odd (n - i) marks the rightmost digit and every second one before it, which weigh 3. For
    // 12 digits, index 11 weighs 3 and index 0 weighs 1.
    for (qsizetype i = 0; i < n; ++i)
        soma += D(semDigito, int(i)) * ((n - i) % 2 == 1 ? 3 : 1);
    // The outer % 10 turns a sum that is already a multiple of 10 into digit 0 instead of 10.
    return (10 - soma % 10) % 10;
}

} // namespace Validador
