/*
 * Produces the canonical form of one element of an XML text in a single pass, or nothing when the
 * text falls outside a narrow shape: UTF-8 only, with no prefixes, comments, processing
 * instructions, CDATA or DOCTYPE, and with limits on size, depth, names and attributes. Elemento
 * runs a TLeitorCanonico, whose Ler walks start tags, text and end tags on a stack and copies
 * output only from the requested element's start tag to its matching end tag. Every refusal throws
 * TRecusa, which Elemento turns into nullopt. A request may also name a child by byte offset and a
 * parent by name, which the text must then satisfy.
 */
#include "nfe/transmission/ssl/CanonicoTexto.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace CanonicoTexto {
namespace {

// Well inside libxml2's own limits (text nodes of 10 MB, 256 levels), so that nothing accepted here is
// refused there for its size.
constexpr qsizetype TamanhoMaximo = 8 * 1024 * 1024;
// Longer names, deeper nesting or more attributes on one element are refused rather than handled.
constexpr qsizetype NomeMaximo = 1000;
constexpr std::size_t ProfundidadeMaxima = 128;
constexpr std::size_t AtributosMaximos = 64;

// Thrown inside the reader when the text is not of the shape handled here; the caller falls back.
struct TRecusa {};
[[noreturn]] void Recusar() {
    throw TRecusa{};
}

// The bytes that end a run of plain text (0 continues it): markup, references, what the canonical form
// escapes or normalises, control characters and the lead bytes of multibyte sequences. An attribute value
// also stops at the quotes and at white space, which the parser turns into spaces.
struct TClasses {
    // One flag per byte value, built at compile time into GClasses. In text, '>' stops a run so it
    // can be escaped and checked for "]]>", while tab and line feed do not; in attribute values,
    // tab and line feed stop too, so they can become spaces.
    std::array<unsigned char, 256> texto{}, atributo{};
    constexpr TClasses() {
        for (int c = 0; c < 256; ++c) {
            const bool especial = c < 0x20 || c >= 0x80 || c == '<' || c == '&';
            texto[std::size_t(c)] = (especial && c != '\t' && c != '\n') || c == '>' ? 1 : 0;
            atributo[std::size_t(c)] = especial || c == '"' || c == '\'' ? 1 : 0;
        }
    }
};
constexpr TClasses GClasses;

bool Espaco(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool Letra(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool Digito(char c) {
    return c >= '0' && c <= '9';
}
// Names starting with "xml" in any case are reserved.
bool Reservado(QByteArrayView nome) {
    return nome.size() >= 3 && nome.first(3).compare(QByteArrayView("xml"), Qt::CaseInsensitive) == 0;
}

// The characters XML 1.0 allows.
bool CaracterXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Encodes a code point up to U+10FFFF as UTF-8; 0xE9, for example, becomes 0xC3 0xA9 (0xC0|3, then
// 0x80|0x29).
void AcrescentarUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

// An absolute namespace name of plain characters: libxml2's canonicaliser refuses relative ones, and the
// two reserved names cannot be a default namespace.
bool NamespaceSimples(QByteArrayView v) {
    // A scheme (a letter, then letters, digits, '+', '-' or '.'), a colon, and after it only
    // unreserved URI characters and ":/?#=", with at most one '#'. So "urn:a:b" passes and
    // "urn:a#b#c" fails at its second '#'. An empty value fails, so a default namespace can never
    // be undeclared.
    if (v.isEmpty() || !Letra(v[0])) return false;
    qsizetype i = 1;
    while (i < v.size() && (Letra(v[i]) || Digito(v[i]) || v[i] == '+' || v[i] == '-' || v[i] == '.'))
        ++i;
    if (i >= v.size() || v[i] != ':') return false;
    int fragmentos = 0;
    for (++i; i < v.size(); ++i) {
        const char c = v[i];
        if (c == '#' && ++fragmentos > 1) return false;
        if (!Letra(c) && !Digito(c) && !std::char_traits<char>::find("-._~:/?#=", 9, c)) return false;
    }
    return v != QByteArrayView("http://www.w3.org/XML/1998/namespace") &&
           v != QByteArrayView("http://www.w3.org/2000/xmlns/");
}

struct TAtributo {
    QByteArrayView nome;
    std::string valor; // after the parser's normalisation, references resolved
};

// Names and namespaces are views into the input, so the caller's text, like the request held by
// reference, must outlive the reader.
struct TNivel {
    QByteArrayView nome;
    QByteArrayView ns; // the default namespace in scope
    // The element's position in start-tag order, 0 for the root; it is used to match the request's
    // parent and child.
    int indice;
};

class TLeitorCanonico {
public:
    TLeitorCanonico(QByteArrayView texto, const TPedido& pedido)
        : FInicio(texto.data()), p(texto.data()), FFim(texto.data() + texto.size()), FPedido(pedido) {}

    QByteArray Ler() {
        // Reserves the input's size up front, since the output is at most one element's copy,
        // escapes aside.
        FSaida.reserve(FFim - FInicio);
        // A declaration, if present, must come first and is left out of the output.
        if (Comeca("<?xml")) Declaracao();
        PularEspacos();
        if (p >= FFim || *p != '<') Recusar();
        InicioElemento();
        // Between tags only text is allowed; any '<' not followed by '/' must start an element, so
        // "<!" and "<?" fail in Nome.
        while (!FPilha.empty()) {
            Texto();
            if (p + 1 >= FFim) Recusar();
            if (p[1] == '/')
                FimElemento();
            else
                InicioElemento();
        }
        PularEspacos();
        // After the root only white space may follow, and exactly one element must have matched
        // the request: none or two refuse.
        if (p != FFim || FAchados != 1) Recusar();
        // With a child offset requested, the child must have closed right before its parent's end
        // tag, with not even white space between, and that parent must be the last element named
        // pai. With pai empty, FUltimoPai stays -1 and this always refuses.
        if (FPedido.filho >= 0 && (!FFilhoUltimo || FPaiDoFilho != FUltimoPai)) Recusar();
        return FSaida;
    }

private:
    bool Comeca(const char* s) const {
        const qsizetype n = qsizetype(std::char_traits<char>::length(s));
        return FFim - p >= n && std::char_traits<char>::compare(p, s, std::size_t(n)) == 0;
    }
    void Esperar(const char* s) {
        if (!Comeca(s)) Recusar();
        p += std::char_traits<char>::length(s);
    }
    bool PularEspacos() {
        const char* antes = p;
        while (p < FFim && Espaco(*p))
            ++p;
        return p != antes;
    }

    QByteArrayView Nome() {
        const char* inicio = p;
        // Names are ASCII: a letter or '_', then letters, digits, '_', '-' or '.'.
        if (p >= FFim || !(Letra(*p) || *p == '_')) Recusar();
        for (++p; p < FFim && (Letra(*p) || Digito(*p) || *p == '_' || *p == '-' || *p == '.');)
            ++p;
        // A prefix, a non-ASCII name or an absurd length: libxml2's business.
        if ((p < FFim && (*p == ':' || static_cast<unsigned char>(*p) >= 0x80)) || p - inicio > NomeMaximo)
            Recusar();
        return {inicio, p - inicio};
    }

    // A quoted literal of the declaration, returned without its quotes.
    QByteArrayView Literal() {
        PularEspacos();
        Esperar("=");
        PularEspacos();
        if (p >= FFim || (*p != '"' && *p != '\'')) Recusar();
        const char aspas = *p++;
        const char* inicio = p;
        // A '<' inside a literal refuses, as does a missing closing quote.
        while (p < FFim && *p != aspas && *p != '<')
            ++p;
        if (p >= FFim || *p != aspas) Recusar();
        return {inicio, p++ - inicio};
    }

    void Declaracao() {
        p += 5;
        // Each pseudo-attribute needs white space before it, and they must come in the fixed order
        // version, encoding, standalone; only version 1.0 and UTF-8 (in any case) are taken.
        if (!PularEspacos()) Recusar();
        Esperar("version");
        if (Literal() != QByteArrayView("1.0")) Recusar();
        bool espaco = PularEspacos();
        if (espaco && Comeca("encoding")) {
            p += 8;
            if (Literal().compare(QByteArrayView("UTF-8"), Qt::CaseInsensitive) != 0) Recusar();
            espaco = PularEspacos();
        }
        if (espaco && Comeca("standalone")) {
            p += 10;
            const QByteArrayView v = Literal();
            if (v != QByteArrayView("yes") && v != QByteArrayView("no")) Recusar();
            PularEspacos();
        }
        Esperar("?>");
    }

    // The length of the valid UTF-8 sequence of an XML character at p (a lead byte of 0x80 or more).
    qsizetype Utf8() const {
        const auto b = [&](qsizetype k) { return static_cast<unsigned char>(p[k]); };
        const auto continua = [&](qsizetype k, unsigned char min = 0x80, unsigned char max = 0xBF) {
            return p + k < FFim && b(k) >= min && b(k) <= max;
        };
        const unsigned char c = b(0);
        // Only shortest forms within Unicode pass: C0, C1 and F5 upwards never lead, E0 needs a
        // second byte of A0 or more, ED at most 9F (no surrogates), F0 at least 90, and F4 at most
        // 8F (nothing above U+10FFFF).
        if (c >= 0xC2 && c <= 0xDF && continua(1)) return 2;
        if (c >= 0xE0 && c <= 0xEF && continua(1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF) &&
            continua(2)) {
            if (c == 0xEF && b(1) == 0xBF && b(2) >= 0xBE) Recusar(); // U+FFFE, U+FFFF
            return 3;
        }
        if (c >= 0xF0 && c <= 0xF4 && continua(1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF) &&
            continua(2) && continua(3))
            return 4;
        Recusar();
    }

    // The character an entity or character reference at p stands for.
    char32_t Referencia() {
        ++p;
        if (p < FFim && *p == '#') {
            ++p;
            const bool hexa = p < FFim && *p == 'x';
            if (hexa) ++p;
            char32_t c = 0;
            const char* digitos = p;
            for (; p < FFim; ++p) {
                int d;
                if (Digito(*p))
                    d = *p - '0';
                else if (hexa && *p >= 'a' && *p <= 'f')
                    d = *p - 'a' + 10;
                else if (hexa && *p >= 'A' && *p <= 'F')
                    d = *p - 'A' + 10;
                else
                    break;
                // The bound is checked after every digit, so a long run cannot overflow. For
                // "&#65;", c goes 6 then 65, giving 'A'; "&#x110000;" refuses at its last digit.
                // Only a lowercase x marks hexadecimal.
                c = c * (hexa ? 16 : 10) + char32_t(d);
                if (c > 0x10FFFF) Recusar();
            }
            // A reference needs at least one digit, a closing ';' and an XML character, so "&#;"
            // and "&#0;" both refuse.
            if (p == digitos || p >= FFim || *p != ';' || !CaracterXml(c)) Recusar();
            ++p;
            return c;
        }
        static constexpr struct {
            const char* nome;
            char32_t c;
        } predefinidas[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
        for (const auto& e : predefinidas)
            if (Comeca(e.nome)) {
                p += std::char_traits<char>::length(e.nome);
                return e.c;
            }
        Recusar();
    }

    // An attribute value after the parser's normalisation: each literal tab, line feed, CR LF or CR is one
    // space; references are resolved.
    void Valor(std::string& valor, QByteArrayView& bruto) {
        if (p >= FFim || (*p != '"' && *p != '\'')) Recusar();
        const char aspas = *p++;
        const char* inicio = p;
        valor.clear();
        for (;;) {
            const char* corrida = p;
            // Plain bytes are copied in runs; each byte that stops a run is then handled on its
            // own.
            while (p < FFim && !GClasses.atributo[static_cast<unsigned char>(*p)])
                ++p;
            valor.append(corrida, std::size_t(p - corrida));
            if (p >= FFim) Recusar();
            const char c = *p;
            if (c == aspas) {
                bruto = {inicio, p++ - inicio};
                return;
            }
            // The other kind of quote from the one that opened the value is plain content.
            if (c == '"' || c == '\'') {
                valor += c;
                ++p;
            } else if (c == '&') {
                AcrescentarUtf8(valor, Referencia());
            } else if (c == '\t' || c == '\n' || c == '\r') {
                valor += ' ';
                // CR LF is consumed as a single space, so a CR LF between 'a' and 'b' gives "a b".
                if (*p++ == '\r' && p < FFim && *p == '\n') ++p;
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                const qsizetype n = Utf8();
                valor.append(p, std::size_t(n));
                p += n;
            } else {
                Recusar(); // '<' or a control character
            }
        }
    }

    // Used only for characters that came from references, which may stand for markup: &#60; is
    // written back as &lt; and &#13; as &#xD;, while a referenced tab or line feed is written raw.
    void EscaparTexto(char32_t c) {
        switch (c) {
        case '&': FSaida += "&amp;"; break;
        case '<': FSaida += "&lt;"; break;
        case '>': FSaida += "&gt;"; break;
        case '\r': FSaida += "&#xD;"; break;
        default: {
            std::string s;
            AcrescentarUtf8(s, c);
            FSaida.append(s.data(), qsizetype(s.size()));
        }
        }
    }

    // Literal white space was already turned into spaces by Valor, so a tab, line feed or CR
    // reaching here came from a reference and is kept as a character reference. '>' and the single
    // quote stay raw.
    void EscaparAtributo(const std::string& valor) {
        const char* q = valor.data();
        const char* const fim = q + valor.size();
        while (q < fim) {
            const char* corrida = q;
            while (q < fim && *q != '&' && *q != '<' && *q != '"' && *q != '\t' && *q != '\n' && *q != '\r')
                ++q;
            FSaida.append(corrida, q - corrida);
            if (q >= fim) break;
            switch (*q++) {
            case '&': FSaida += "&amp;"; break;
            case '<': FSaida += "&lt;"; break;
            case '"': FSaida += "&quot;"; break;
            case '\t': FSaida += "&#x9;"; break;
            case '\n': FSaida += "&#xA;"; break;
            default: FSaida += "&#xD;"; break;
            }
        }
    }

    // Character data up to the next '<' (p is left on it).
    void Texto() {
        for (;;) {
            const char* corrida = p;
            while (p < FFim && !GClasses.texto[static_cast<unsigned char>(*p)])
                ++p;
            // Text outside the requested element is still checked but not copied.
            if (FEmitir) FSaida.append(corrida, p - corrida);
            if (p >= FFim) Recusar();
            const char c = *p;
            if (c == '<') return;
            if (c == '&') {
                const char32_t r = Referencia();
                if (FEmitir) EscaparTexto(r);
            } else if (c == '>') {
                // "]]>" may not stand in text.
                if (p - FInicio >= 2 && p[-1] == ']' && p[-2] == ']') Recusar();
                if (FEmitir) FSaida += "&gt;";
                ++p;
            } else if (c == '\r') {
                // Line ends are normalised: CR LF and a lone CR each become one line feed.
                if (FEmitir) FSaida += '\n';
                if (++p < FFim && *p == '\n') ++p;
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                const qsizetype n = Utf8();
                if (FEmitir) FSaida.append(p, n);
                p += n;
            } else {
                Recusar();
            }
        }
    }

    void InicioElemento() {
        const char* inicio = p++;
        const QByteArrayView nome = Nome();
        if (Reservado(nome)) Recusar();
        std::size_t atributos = 0;
        bool declarou = false, vazio = false;
        QByteArrayView declarado;
        for (;;) {
            const bool espaco = PularEspacos();
            if (p >= FFim) Recusar();
            if (*p == '>') {
                ++p;
                break;
            }
            if (*p == '/') {
                ++p;
                Esperar(">");
                vazio = true;
                break;
            }
            // White space must separate the name and each attribute, so "<a b='1'c='2'>" refuses
            // at c.
            if (!espaco) Recusar();
            const QByteArrayView nomeAtributo = Nome();
            PularEspacos();
            Esperar("=");
            PularEspacos();
            // Attribute slots are reused from element to element and only grow. An xmlns value
            // lands in the next slot without advancing the count, so the next attribute overwrites
            // it.
            if (atributos == FAtributos.size()) FAtributos.emplace_back();
            TAtributo& a = FAtributos[atributos];
            QByteArrayView bruto;
            Valor(a.valor, bruto);
            if (nomeAtributo == QByteArrayView("xmlns")) {
                // Taken as written: the plain characters it may hold need no reference.
                if (declarou || !NamespaceSimples(bruto)) Recusar();
                declarou = true;
                declarado = bruto;
            } else {
                if (Reservado(nomeAtributo)) Recusar();
                a.nome = nomeAtributo;
                // The 65th attribute on one element refuses; xmlns does not count.
                if (++atributos > AtributosMaximos) Recusar();
            }
        }
        // The canonical order (unprefixed attributes by name); a name given twice is not well-formed.
        std::sort(FAtributos.begin(), FAtributos.begin() + std::ptrdiff_t(atributos),
                  [](const TAtributo& a, const TAtributo& b) { return a.nome < b.nome; });
        // Sorting makes duplicate names adjacent, so one pass finds them all.
        for (std::size_t i = 1; i < atributos; ++i)
            if (FAtributos[i].nome == FAtributos[i - 1].nome) Recusar();

        const int indice = FContagem++;
        const QByteArrayView nsPai = FPilha.empty() ? QByteArrayView() : FPilha.back().ns;
        const QByteArrayView ns = declarou ? declarado : nsPai;
        // Each later element of that name takes over, so the last one named pai in document order
        // is the one kept.
        if (!FPedido.pai.isEmpty() && nome == FPedido.pai) FUltimoPai = indice;
        if (FPedido.filho >= 0 && inicio - FInicio == FPedido.filho) {
            // The child may be neither the root nor inside the requested element.
            if (FEmitir || FPilha.empty()) Recusar();
            FIndiceFilho = indice;
            FPaiDoFilho = FPilha.back().indice;
        }

        bool alvo = false;
        // Without an attribute in the request, the element is chosen by name; otherwise it is
        // chosen by an attribute of that name whose normalised value, with references resolved,
        // equals the requested value.
        if (FPedido.atributo.isEmpty()) {
            alvo = nome == FPedido.nome;
        } else {
            for (std::size_t i = 0; i < atributos; ++i)
                if (FAtributos[i].nome == FPedido.atributo &&
                    QByteArrayView(FAtributos[i].valor.data(), qsizetype(FAtributos[i].valor.size())) ==
                        FPedido.valor)
                    alvo = true;
        }
        if (alvo) {
            if (++FAchados > 1) Recusar();
            FEmitir = true;
            // The stack depth before this element is pushed; emission stops when a close brings
            // the stack back to this depth.
            FProfundidadeAlvo = FPilha.size();
        }

        if (FEmitir) {
            FSaida += '<';
            FSaida += nome;
            // The element canonicalised shows the namespace in scope; below it only a change is shown.
            if (!ns.isEmpty() && (alvo || (declarou && declarado != nsPai))) {
                FSaida += " xmlns=\"";
                FSaida += ns;
                FSaida += '"';
            }
            // Attributes come out sorted, each in double quotes, after any namespace declaration.
            for (std::size_t i = 0; i < atributos; ++i) {
                FSaida += ' ';
                FSaida += FAtributos[i].nome;
                FSaida += "=\"";
                EscaparAtributo(FAtributos[i].valor);
                FSaida += '"';
            }
            FSaida += '>';
        }
        // An empty-element tag is closed at once, so "<a/>" comes out as "<a></a>".
        if (vazio) {
            Fechar(nome, indice, p);
        } else {
            // Opening a 129th level refuses.
            if (FPilha.size() >= ProfundidadeMaxima) Recusar();
            FPilha.push_back({nome, ns, indice});
        }
    }

    void FimElemento() {
        const char* inicio = p;
        p += 2;
        const QByteArrayView nome = Nome();
        PularEspacos();
        Esperar(">");
        // The end tag must name the innermost open element.
        if (nome != FPilha.back().nome) Recusar();
        const int indice = FPilha.back().indice;
        FPilha.pop_back();
        // When the child's parent closes, its end tag must start exactly where the child ended.
        if (indice == FPaiDoFilho) FFilhoUltimo = FFimDoFilho == inicio;
        Fechar(nome, indice, p);
    }

    void Fechar(QByteArrayView nome, int indice, const char* depois) {
        if (FEmitir) {
            FSaida += "</";
            FSaida += nome;
            FSaida += '>';
            // The stack was popped before this call, so its size equals the recorded depth just as
            // the requested element closes; an empty-element target, never pushed, meets the same
            // test.
            if (FPilha.size() == FProfundidadeAlvo) FEmitir = false;
        }
        // Records where the requested child ended, for its parent's end tag to compare against.
        if (indice == FIndiceFilho) FFimDoFilho = depois;
    }

    const char* const FInicio;
    const char* p;
    const char* const FFim;
    const TPedido& FPedido;
    QByteArray FSaida;
    std::vector<TNivel> FPilha;
    std::vector<TAtributo> FAtributos;
    bool FEmitir = false;
    std::size_t FProfundidadeAlvo = 0;
    int FAchados = 0;
    int FContagem = 0;
    int FUltimoPai = -1, FIndiceFilho = -1, FPaiDoFilho = -1;
    const char* FFimDoFilho = nullptr;
    bool FFilhoUltimo = false;
};

} // namespace

std::optional<QByteArray> Elemento(QByteArrayView texto, const TPedido& pedido) {
    // An empty text, or one over 8 MB, is refused before any reading.
    if (texto.isEmpty() || texto.size() > TamanhoMaximo) return std::nullopt;
    try {
        return TLeitorCanonico(texto, pedido).Ler();
    } catch (const TRecusa&) {
        return std::nullopt;
    }
}

} // namespace CanonicoTexto
