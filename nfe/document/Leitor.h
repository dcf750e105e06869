#pragma once

// The reading kit every XML text of the fiscal chain goes through. The text is parsed once into a tree
// (no DTD, no entities, no network: a DOCTYPE is refused); groups are cut out by name and occurrence from
// the outside in, up to ten levels, and fields of the current group are read by kind. Missing groups,
// fields and attributes are not errors: they give empty or zero values.

#include "nfe/document/EnumsFiscais.h"
#include "platform/core/Currency.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>

class QIODevice;
struct _xmlDoc;
struct _xmlNode;

// The value of a field read by TLeitor: a text, an integer, a double or a date-time, converted by the
// caller to the type of its field. The integer 0 that stands for an empty non-text field gives "0", 0
// and the zero date-time. A date-time written with its UTC offset ("2018-09-25T00:00:00-03:00", also
// "-0300", after fractions of a second, or "Z") keeps it, as a time zone of that fixed offset; any other is
// naive (no zone), held with Qt::UTC so that no local summer-time gap moves it: it names a local time, and
// InstanteLido gives its instant. Either way date() and time() are the values written in the XML.
class TValorCampo {
public:
    enum class TTipo { Texto, Inteiro, Real, DataHora };

    TValorCampo() = default;
    static TValorCampo DeTexto(const QString& texto);
    static TValorCampo DeInteiro(qint64 valor);
    // `texto` is the decimal text read, kept so that money converts without passing through double.
    static TValorCampo DeReal(double valor, const QString& texto = {});
    static TValorCampo DeDataHora(const QDateTime& valor);

    TTipo Tipo() const { return FTipo; }
    // A double as its shortest text with "," as separator; a date-time as "dd/mm/yyyy hh:nn:ss".
    QString AsString() const;
    int AsInteger() const;
    qint64 AsInt64() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    // The zero date-time (30/12/1899 00:00:00) for a zero integer or an unreadable value.
    QDateTime AsDateTime() const;
    QDate AsDate() const { return AsDateTime().date(); }
    QTime AsTime() const { return AsDateTime().time(); }

private:
    TTipo FTipo = TTipo::Inteiro;
    QString FTexto;
    qint64 FInteiro = 0;
    double FReal = 0;
    QDateTime FDataHora;
};

// 30/12/1899 00:00:00, naive.
QDateTime DataHoraZero();
// A date-time that was never set: invalid, or the zero date-time.
bool DataZero(const QDateTime& dh);
// Whether what follows the seconds of an ISO date-time (yyyy-MM-ddTHH:mm:ss) is nothing, or fractions of a
// second and an offset that exists ("-03:00", "-0300", "Z"): a reading that ignores anything else there
// would take "+24:00" for no offset at all. The text as the element holds it, trimmed as the reader trims
// every field (ASCII blanks only): an offset followed by another blank (U+00A0) is read as no offset. One
// written day first (dd/mm/yyyy) is read with no offset, so nothing may follow its seconds.
bool FusoLegivel(const QString& dataHora);
// The instant a date-time read names: at its own offset; a naive one (written without an offset, held
// with Qt::UTC) at local time, as the layouts' date-times without an offset mean. Never the naive clock
// reading taken as UTC.
QDateTime InstanteLido(const QDateTime& lido);

// The key a name is looked up by: its first and last eight bytes, each read in one piece, with its length.
// ORing 0x20 into every byte keeps a letter's two cases together (and a few other pairs, which the
// comparison tells apart).
constexpr quint64 ChaveDeNomeXml(const char* nome, std::size_t n) {
    constexpr quint64 caixa = 0x2020202020202020ULL;
    quint64 inicio = 0, fim = 0;
    if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
        for (std::size_t i = 0; i < n && i < 8; ++i)
            inicio |= quint64(static_cast<unsigned char>(nome[i])) << (8 * i);
        if (n > 8)
            for (std::size_t i = 0; i < 8; ++i)
                fim |= quint64(static_cast<unsigned char>(nome[n - 8 + i])) << (8 * i);
    } else {
        if (n > 0) std::memcpy(&inicio, nome, n < 8 ? n : 8);
        if (n > 8) std::memcpy(&fim, nome + n - 8, 8);
    }
    inicio |= caixa;
    fim |= caixa;
    quint64 h = inicio * 0x9E3779B97F4A7C15ULL ^ (fim + n) * 0xC2B2AE3D27D4EB4FULL;
    h ^= h >> 29;
    return h | 1;
}

class TLeitor {
public:
    // A layout's own tag name (a literal: plain ASCII, no blanks) with its length and key, worked out when
    // the program is built: a field read by it costs no measuring of its name.
    class TTag {
    public:
        template <std::size_t N> consteval TTag(const char (&nome)[N]) : FNome(nome), FTamanho(N - 1) {
            for (std::size_t i = 0; i + 1 < N; ++i)
                if (nome[i] == ':') FPrefixo = true;
            FChave = ChaveDeNomeXml(nome, N - 1);
        }
        const char* Nome() const { return FNome; }
        qsizetype Tamanho() const { return FTamanho; }
        bool Prefixo() const { return FPrefixo; }
        quint64 Chave() const { return FChave; }

    private:
        const char* FNome;
        qsizetype FTamanho;
        bool FPrefixo = false;
        quint64 FChave = 0;
    };

    TLeitor();
    ~TLeitor();
    TLeitor(const TLeitor&) = delete;
    TLeitor& operator=(const TLeitor&) = delete;
    TLeitor(TLeitor&&) noexcept;
    TLeitor& operator=(TLeitor&&) noexcept;

    // Made from the UTF-8 the file was loaded from the first time it is asked for.
    const QString& Arquivo() const;
    void SetArquivo(const QString& texto);
    // The same with the text's own UTF-8, which the parser then takes as it is.
    void SetArquivo(const QString& texto, const QByteArray& utf8);
    // Arquivo's UTF-8 when it was loaded or given as such; empty otherwise.
    QByteArrayView Utf8DoArquivo() const { return FUtf8Arquivo; }
    // The tree a reading already made of Arquivo (parsed from its UTF-8 as TDocumentoXml::Ler parses a
    // text already decoded, only to be read) when Arquivo is `texto`; null otherwise. It lives while anyone
    // holds it, whatever is read next.
    std::shared_ptr<_xmlDoc> ArvoreDoTexto(const QString& texto) const;
    // The current group's text (the element from its start tag to its end tag).
    QString Grupo() const;
    // Reading from Arquivo again: SetGrupo(Arquivo()). Any other text is parsed on its own.
    void SetGrupo(const QString& texto);
    // SetGrupo(Arquivo()) without making Arquivo's text.
    void VoltarAoArquivo();
    // The text of level 0 to 10; level 0 is Arquivo once rExtrai has run.
    QString Nivel(int nivel) const;

    // Loads a file decoded as DecodificarXml says (UTF-8, UTF-16 by its mark, Windows-1252 for a text
    // that declares no encoding and is not UTF-8). Raises EVeloraErro when the file cannot be read or
    // breaks the encoding it declares.
    bool CarregarArquivo(const QString& caminhoArquivo);
    bool CarregarArquivo(QIODevice& stream);
    // The same for a file's bytes already in memory.
    bool CarregarXml(const QByteArray& bytes);

    // The `item`-th element named tagInicio (exact letter case; a namespace prefix is allowed) inside the
    // group of level nivel - 1; stored as level `nivel` and as Grupo, and returned. Empty when absent
    // (Grupo then empty, the level unchanged). The group is the element, so tagFim is not needed.
    // nivel outside 1..10 raises EVeloraErro; a text that is no XML, or carries a DOCTYPE, too.
    QString rExtrai(int nivel, const QString& tagInicio, const QString& tagFim = {}, int item = 1);
    // rExtrai without building the group's text: true when the group was found.
    bool Localizar(int nivel, const QString& tagInicio, int item = 1);
    // The same for a layout's own tag name (plain ASCII, no blanks): no text is made from it.
    bool Localizar(int nivel, const char* tagInicio, int item = 1);
    bool Localizar(int nivel, const TTag& tagInicio, int item = 1);
    // The trimmed content of the first element TAG of Grupo (any letter case), converted by kind. With a
    // tagParada that the group holds, only an element that comes before the first tagParada counts.
    // A kind past tcDatHorCFe, or a date or time whose digits do not read, raises EVeloraErro.
    TValorCampo rCampo(TdfTipoCampo tipo, const QString& tag, const QString& tagParada = {});
    // The same for a layout's own tag name (plain ASCII, no blanks), without a tagParada.
    TValorCampo rCampo(TdfTipoCampo tipo, const char* tag);
    TValorCampo rCampo(TdfTipoCampo tipo, const TTag& tag);
    // rCampo(tcStr, tag).AsString(), without the value in between.
    QString rTexto(const TTag& tag);
    // Room for a short field's text, for a reading that only looks at it.
    struct TTextoCurto {
        char16_t Letras[32];
    };
    // The text rCampo(tcStr, tag) reads, for a caller that does not keep it: a short ASCII text (most
    // numbers and codes) is put in `espaco` and the result refers to it, so nothing is allocated; such a
    // result is valid only while `espaco` lives.
    QString rCampoTransitorio(const char* tag, TTextoCurto& espaco);
    QString rCampoTransitorio(const TTag& tag, TTextoCurto& espaco);
    // CNPJ, or CPF when CNPJ is empty.
    QString rCampoCNPJCPF(const QString& tagParada = {});
    // The value of the attribute (given as "Id", "Id=" or "Reference URI=") of the first element that
    // carries it, from the first element `tag` on when one is named; always a text.
    TValorCampo rAtributo(const QString& atributo, const QString& tag = {});

    // 1-based position of the last occurrence of subStr in s; 0 when none.
    static int PosLast(const QString& subStr, const QString& s);

    struct TNo;

    struct TNome;

private:
    const std::shared_ptr<const TNo>& NoDoArquivo();
    bool Localizar(int nivel, const TNome& nome, int item);
    TValorCampo rCampo(TdfTipoCampo tipo, const TNome& nome, const TNome& parada, QAnyStringView tag);
    _xmlNode* BuscarCampo(const TNome& nome, const TNome& parada);
    QString rCampoTransitorio(const TNome& nome, TTextoCurto& espaco);

    void SetUtf8DoArquivo(const QByteArray& utf8);

    // A group is never changed once cut out, so Grupo and its level share it.
    std::shared_ptr<const TNo> FDocArquivo;
    std::shared_ptr<const TNo> FGrupo;
    std::array<std::shared_ptr<const TNo>, 11> FNiveis;
    // Declared after the tree so as to be freed before it: a large block freed after the tree's
    // thousands of small ones makes the allocator sort all of them out at once.
    // Empty while FArquivoPorFazer: a document read only through its tree never needs its text.
    mutable QString FArquivo;
    mutable bool FArquivoPorFazer = false;
    QByteArray FUtf8Arquivo;
};
