#include "nfe/document/Leitor.h"

#include "nfe/document/FuncoesFiscais.h"
#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/xml/DocumentoXml.h"

#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QTimeZone>
#include <QVarLengthArray>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

using TDocPtr = std::shared_ptr<xmlDoc>;

// The text is already Unicode: the declaration's encoding no longer applies. `utf8`, when not empty, is
// the text's UTF-8 as the file held it. The tree is only read.
TDocPtr Analisar(const QString& texto, const QByteArray& utf8) {
    TDocumentoXml documento = TDocumentoXml::Ler(utf8.isEmpty() ? texto.toUtf8() : utf8, true, true);
    return documento.Arvore();
}

QString Serializar(xmlNode* no) {
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buf(xmlBufferCreate(), &xmlBufferFree);
    xmlNodeDump(buf.get(), no->doc, no, 0, 0);
    return QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buf.get())));
}

QString Conteudo(xmlNode* no) {
    // A field holds one text node: no copy of it is needed.
    xmlNode* filho = no->children;
    if (filho && !filho->next && filho->type == XML_TEXT_NODE)
        return QString::fromUtf8(reinterpret_cast<const char*>(filho->content));
    xmlChar* c = xmlNodeGetContent(no);
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(c));
    xmlFree(c);
    return r;
}

// The children serialised as written: CDATA with its markers, entities escaped.
QString ConteudoBruto(xmlNode* no) {
    // One text with nothing to escape serialises as itself.
    xmlNode* filho = no->children;
    if (filho && !filho->next && filho->type == XML_TEXT_NODE && filho->content &&
        !std::strpbrk(reinterpret_cast<const char*>(filho->content), "&<>\r\""))
        return QString::fromUtf8(reinterpret_cast<const char*>(filho->content));
    QString r;
    for (xmlNode* filho = no->children; filho; filho = filho->next)
        r += Serializar(filho);
    return r;
}

// A tag or attribute name trimmed as AparadoXML trims, in UTF-8 with a closing zero byte, to be compared
// with the tree's names, and its key. A layout's own name (a literal) is used as it stands; a name given as
// text is converted into a buffer that stays off the heap when short.
class TNomeXml {
public:
    explicit TNomeXml(const char* ascii) : FDados(ascii), FTamanho(qsizetype(std::strlen(ascii))) {
        FPrefixo = std::memchr(FDados, ':', std::size_t(FTamanho)) != nullptr;
        FChave = ChaveDeNomeXml(FDados, std::size_t(FTamanho));
    }
    explicit TNomeXml(const TLeitor::TTag& tag)
        : FDados(tag.Nome()), FTamanho(tag.Tamanho()), FPrefixo(tag.Prefixo()), FChave(tag.Chave()) {}
    explicit TNomeXml(const QString& texto) {
        QStringView v(texto);
        while (!v.isEmpty() && v.front().unicode() <= 32)
            v = v.mid(1);
        while (!v.isEmpty() && v.back().unicode() <= 32)
            v.chop(1);
        const bool ascii = std::all_of(v.begin(), v.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
            for (QChar c : v)
                FBytes.append(char(c.unicode()));
        } else {
            const QByteArray utf8 = v.toUtf8();
            FBytes.append(utf8.constData(), utf8.size());
        }
        FBytes.append('\0');
        FDados = FBytes.constData();
        FTamanho = FBytes.size() - 1;
        FPrefixo = std::memchr(FDados, ':', std::size_t(FTamanho)) != nullptr;
        FChave = ChaveDeNomeXml(FDados, std::size_t(FTamanho));
    }
    // FDados may point into FBytes.
    TNomeXml(const TNomeXml&) = delete;
    TNomeXml& operator=(const TNomeXml&) = delete;

    const char* Dados() const { return FDados; }
    QByteArrayView Texto() const { return QByteArrayView(FDados, FTamanho); }
    bool Vazio() const { return FTamanho == 0; }
    bool TemPrefixo() const { return FPrefixo; }
    quint64 Chave() const { return FChave; }

private:
    QVarLengthArray<char, 64> FBytes;
    const char* FDados = nullptr;
    qsizetype FTamanho = 0;
    bool FPrefixo = false;
    quint64 FChave = 0;
};

} // namespace

struct TLeitor::TNome : TNomeXml {
    using TNomeXml::TNomeXml;
};

namespace {

// Element name as written in the text: "prefix:name" or "name".
bool NomeConfereCompleto(xmlNode* no, const char* nome, bool ignorarCaixa) {
    // As xmlStrcasecmp compares: only ASCII letters have two cases.
    auto igual = [&](const xmlChar* a, const char* b) {
        for (;; ++a, ++b) {
            unsigned char x = *a, y = static_cast<unsigned char>(*b);
            if (ignorarCaixa) {
                if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
                if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
            }
            if (x != y) return false;
            if (!x) return true;
        }
    };
    if (igual(no->name, nome)) return true;
    if (no->ns && no->ns->prefix) {
        const QByteArray qname = QByteArray(reinterpret_cast<const char*>(no->ns->prefix)) + ':' +
                                 reinterpret_cast<const char*>(no->name);
        return igual(BAD_CAST qname.constData(), nome);
    }
    return false;
}

// As NomeConfereCompleto, for a candidate the index's key picked: most are the name exactly as written.
inline bool NomeConfereIndice(xmlNode* no, const TNomeXml& nome, bool ignorarCaixa) {
    if (!no->ns || !no->ns->prefix)
        if (std::strcmp(reinterpret_cast<const char*>(no->name), nome.Dados()) == 0) return true;
    return NomeConfereCompleto(no, nome.Dados(), ignorarCaixa);
}

// Walks compare every element: most differ in their first letter already. ORing 0x20 keeps a letter's
// two cases together, so no match is lost.
inline bool NomeConfere(xmlNode* no, const TNomeXml& nome, bool ignorarCaixa) {
    if (!no->ns || !no->ns->prefix) {
        const unsigned char a = no->name[0], b = nome.Dados()[0];
        if (a != b && (!ignorarCaixa || (a | 0x20) != (b | 0x20))) return false;
    }
    return NomeConfereCompleto(no, nome.Dados(), ignorarCaixa);
}

// The node after the subtree of `no` in document order, staying inside `raiz`; null at the end.
xmlNode* SeguinteForaDe(xmlNode* no, xmlNode* raiz) {
    while (no != raiz && !no->next)
        no = no->parent;
    return no == raiz ? nullptr : no->next;
}

// The node after `no` in document order (its first child first), staying inside `raiz`; null at the end.
xmlNode* Seguinte(xmlNode* no, xmlNode* raiz) {
    if (no->children && (no->type == XML_ELEMENT_NODE || no->type == XML_DOCUMENT_NODE)) return no->children;
    return SeguinteForaDe(no, raiz);
}

// Whether `no` is `grupo` or lies inside it.
bool Dentro(const xmlNode* no, const xmlNode* grupo) {
    for (; no; no = no->parent)
        if (no == grupo) return true;
    return false;
}

// Elements of the subtree of raiz in document order, from `inicio` on (the root itself by default),
// until the visitor returns false.
template <typename F> void Percorrer(xmlNode* raiz, F visitar, xmlNode* inicio = nullptr) {
    for (xmlNode* no = inicio ? inicio : raiz; no; no = Seguinte(no, raiz))
        if (no->type == XML_ELEMENT_NODE && !visitar(no)) return;
}

// The first element of each name in a whole document, found on the first search. The whole text is
// searched over and over (each group of level 1, each field read from the whole text); walking its tens
// of thousands of elements each time made a large document slow to read. Names with a prefix are left
// to the walk.
class TIndiceDocumento {
public:
    explicit TIndiceDocumento(xmlDoc* doc) : FDoc(doc) {}

    // The first element named exactly `nome`, or null; nothing when the index cannot say (the next
    // items of a list are found from the one before).
    std::optional<xmlNode*> Ocorrencia(const TNomeXml& nome, int item) {
        if (item > 1 || nome.TemPrefixo() || !Construir()) return std::nullopt;
        const xmlChar* chave = xmlDictExists(FDoc->dict, BAD_CAST nome.Dados(), int(nome.Texto().size()));
        const auto primeiro = FPorNome.constFind(chave);
        return chave && primeiro != FPorNome.cend() ? primeiro->No : nullptr;
    }

    // As Ocorrencia for the first element, with any letter case, that comes before the first element
    // named `parada` (when one is given).
    std::optional<xmlNode*> PrimeiroSemCaixa(const TNomeXml& nome, const TNomeXml& parada) {
        if (nome.TemPrefixo() || parada.TemPrefixo() || !Construir()) return std::nullopt;
        if (FSemCaixa.isEmpty())
            for (auto i = FPorNome.cbegin(); i != FPorNome.cend(); ++i) {
                const QByteArray chave = QByteArray(reinterpret_cast<const char*>(i.key())).toLower();
                const auto atual = FSemCaixa.constFind(chave);
                if (atual == FSemCaixa.cend() || i->Ordem < atual->Ordem) FSemCaixa.insert(chave, *i);
            }
        const auto primeiro = FSemCaixa.constFind(nome.Texto().toByteArray().toLower());
        if (primeiro == FSemCaixa.cend()) return nullptr;
        if (!parada.Vazio()) {
            const auto fim = FSemCaixa.constFind(parada.Texto().toByteArray().toLower());
            if (fim != FSemCaixa.cend() && fim->Ordem <= primeiro->Ordem) return nullptr;
        }
        return primeiro->No;
    }

private:
    struct TEntrada {
        xmlNode* No;
        int Ordem;
    };

    // Element names are shared through the document's dictionary, so a name is known by its address.
    bool Construir() {
        if (FEstado == TEstado::Novo) {
            FEstado = TEstado::Inutil;
            if (!FDoc || !FDoc->dict) return false;
            int ordem = 0;
            bool valido = true;
            Percorrer(reinterpret_cast<xmlNode*>(FDoc), [&](xmlNode* no) {
                if (!FPorNome.contains(no->name)) {
                    valido = xmlDictOwns(FDoc->dict, no->name) == 1;
                    if (!valido) return false;
                    FPorNome.insert(no->name, {no, ordem});
                }
                ++ordem;
                return true;
            });
            if (!valido) {
                FPorNome.clear();
                return false;
            }
            FEstado = TEstado::Pronto;
        }
        return FEstado == TEstado::Pronto;
    }

    enum class TEstado { Novo, Pronto, Inutil };
    xmlDoc* FDoc;
    TEstado FEstado = TEstado::Novo;
    // The first element of each name.
    QHash<const xmlChar*, TEntrada> FPorNome;
    QHash<QByteArray, TEntrada> FSemCaixa;
};
// The elements of a group in document order, each with a hash of its name in lower case: a group searched
// for many names (some forty fields of a product, most of them absent) is then scanned as a short array
// instead of being walked as a tree each time. The hash only picks candidates; names are compared as the
// walk compares them. A group cut out of an indexed one (a product out of its line) takes the stretch of
// the outer group's elements that its subtree spans, so each element is walked and keyed once.
class TIndiceGrupo {
public:
    explicit TIndiceGrupo(xmlNode* raiz) : FElementos(std::make_shared<TElementos>()) {
        TElementos& elementos = *FElementos;
        // The element visited last and its open ancestors: each one's subtree ends where an element that
        // is not inside it comes.
        QVarLengthArray<qsizetype, 16> abertos;
        const auto fechar = [&] {
            elementos[abertos.back()].Fim = elementos.size();
            abertos.pop_back();
        };
        Percorrer(raiz, [&](xmlNode* no) {
            while (!abertos.isEmpty() && elementos[abertos.back()].No != no->parent)
                fechar();
            abertos.append(elementos.size());
            elementos.append({ChaveDoNo(no), no, 0});
            return true;
        });
        while (!abertos.isEmpty())
            fechar();
        FFim = elementos.size();
        MarcarPresentes();
    }

    // The index of the group `no`, one of this group's elements; null when it is not one of them, or when
    // this group is large (the invoice's infNFe), where finding it would cost more than walking it.
    std::unique_ptr<TIndiceGrupo> Subgrupo(const xmlNode* no) const {
        if (FFim - FInicio > 256) return nullptr;
        for (qsizetype i = FInicio; i < FFim; ++i)
            if ((*FElementos)[i].No == no)
                return std::unique_ptr<TIndiceGrupo>(new TIndiceGrupo(FElementos, i, (*FElementos)[i].Fim));
        return nullptr;
    }

    // The item-th element (1-based) named `nome` (letter case counting), or null; nothing for a name with
    // a prefix, which the walk compares with the prefix the element is written with.
    std::optional<xmlNode*> Ocorrencia(const TNomeXml& nome, int item) const {
        if (nome.TemPrefixo()) return std::nullopt;
        const quint64 chave = nome.Chave();
        if (!TalvezPresente(chave)) return nullptr;
        for (const TElemento& e : Elementos())
            if (e.Chave == chave && NomeConfereIndice(e.No, nome, false) && --item == 0) return e.No;
        return nullptr;
    }

    // The first element named `nome` in any letter case that comes before the first element named
    // `parada` (when one is given), or null; nothing for names with a prefix.
    std::optional<xmlNode*> PrimeiroSemCaixa(const TNomeXml& nome, const TNomeXml& parada) const {
        if (nome.TemPrefixo() || parada.TemPrefixo()) return std::nullopt;
        const quint64 chave = nome.Chave(), chaveParada = parada.Vazio() ? 0 : parada.Chave();
        if (!TalvezPresente(chave)) return nullptr;
        for (const TElemento& e : Elementos()) {
            if (chaveParada && e.Chave == chaveParada && NomeConfereIndice(e.No, parada, true))
                return nullptr;
            if (e.Chave == chave && NomeConfereIndice(e.No, nome, true)) return e.No;
        }
        return nullptr;
    }

private:
    struct TElemento {
        quint64 Chave;
        xmlNode* No;
        // Where the element's subtree ends: the position of the first element after it.
        qsizetype Fim;
    };
    using TElementos = QVarLengthArray<TElemento, 64>;

    TIndiceGrupo(std::shared_ptr<TElementos> elementos, qsizetype inicio, qsizetype fim)
        : FElementos(std::move(elementos)), FInicio(inicio), FFim(fim) {
        MarcarPresentes();
    }

    void MarcarPresentes() {
        for (const TElemento& e : Elementos())
            for (const unsigned bit : Bits(e.Chave))
                FPresentes[bit >> 6] |= quint64(1) << (bit & 63);
    }

    std::span<const TElemento> Elementos() const {
        return std::span<const TElemento>(FElementos->constData() + FInicio, std::size_t(FFim - FInicio));
    }

    // Nested groups index the same elements again: each element's key is worked out once and kept in
    // the node's field for its application, which in a tree of this reader nothing else uses.
    static quint64 ChaveDoNo(xmlNode* no) {
        const auto calcular = [no] {
            const auto* nome = reinterpret_cast<const char*>(no->name);
            std::size_t n = 0;
            while (nome[n])
                ++n;
            return ChaveDeNomeXml(nome, n);
        };
        if constexpr (sizeof(void*) < sizeof(quint64)) return calcular();
        auto chave = quint64(reinterpret_cast<quintptr>(no->_private));
        if (!chave) {
            chave = calcular();
            no->_private = reinterpret_cast<void*>(quintptr(chave));
        }
        return chave;
    }

    // Most fields a layout asks for are absent from the group: two bits of each key present, set in a
    // 256-bit mask, rule most of them out without a scan.
    static std::array<unsigned, 2> Bits(quint64 chave) {
        return {unsigned(chave >> 1) & 255, unsigned(chave >> 40) & 255};
    }
    bool TalvezPresente(quint64 chave) const {
        for (const unsigned bit : Bits(chave))
            if (!(FPresentes[bit >> 6] & (quint64(1) << (bit & 63)))) return false;
        return true;
    }

    std::shared_ptr<TElementos> FElementos;
    qsizetype FInicio = 0, FFim = 0;
    std::array<quint64, 4> FPresentes{};
};

// The integer at 1-based positions of a date or time text; anything else there is a conversion error.
int Parte(const QString& texto, int posicao, int tamanho) {
    const QString parte = texto.mid(posicao - 1, tamanho);
    if (parte.size() != tamanho || !Texto::TextoNumerico(parte))
        throw EVeloraErro(QStringLiteral("'%1' não é um valor inteiro válido").arg(parte));
    return parte.toInt();
}

QDate Data(const QString& texto, int ano, int mes, int dia) {
    const QDate d(Parte(texto, ano, 4), Parte(texto, mes, 2), Parte(texto, dia, 2));
    if (!d.isValid()) throw EVeloraErro(QStringLiteral("'%1' não é uma data válida").arg(texto));
    return d;
}

QTime Hora(const QString& texto, int hora, int minuto, int segundo) {
    const QTime t(Parte(texto, hora, 2), Parte(texto, minuto, 2), Parte(texto, segundo, 2));
    if (!t.isValid()) throw EVeloraErro(QStringLiteral("'%1' não é uma hora válida").arg(texto));
    return t;
}

QDateTime Naive(const QDate& d, const QTime& t) {
    return QDateTime(d, t, Qt::UTC);
}

// What follows the seconds of an ISO date-time: fractions of a second, then the offset ("-03:00", "-0300"
// or "Z"). Nothing when it is not of that form or the offset does not exist (past 14 hours, 60 minutes).
struct TResto {
    int Milissegundos = 0;
    std::optional<QTimeZone> Zona; // none: no offset written
};

std::optional<TResto> LerResto(const QString& resto) {
    static const QRegularExpression forma(
        QStringLiteral("^(?:\\.(\\d+))?(?:(Z)|([+-])(\\d\\d):?(\\d\\d))?$"));
    const QRegularExpressionMatch m = forma.match(resto);
    if (!m.hasMatch()) return std::nullopt;
    TResto r;
    if (m.hasCaptured(1)) r.Milissegundos = m.captured(1).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    if (m.hasCaptured(2)) r.Zona = QTimeZone(0);
    if (m.hasCaptured(3)) {
        const int horas = m.captured(4).toInt(), minutos = m.captured(5).toInt();
        if (horas > 14 || minutos > 59) return std::nullopt;
        const int segundos = (horas * 60 + minutos) * 60;
        r.Zona = QTimeZone(m.captured(3) == QLatin1String("-") ? -segundos : segundos);
        if (!r.Zona->isValid()) return std::nullopt;
    }
    return r;
}

// An ISO date-time keeps the UTC offset written after its seconds ("-03:00", also without the colon or
// after fractions of a second): read back without it, the writer would put the configured offset in its
// place and name another instant. Without an offset, or with what is not one, it stays naive.
QDateTime ComDeslocamento(const QDate& d, const QTime& t, const QString& resto) {
    const std::optional<TResto> r = LerResto(resto);
    const QTime hora = r ? t.addMSecs(r->Milissegundos) : t;
    if (r && r->Zona) return QDateTime(d, hora, *r->Zona);
    return Naive(d, hora);
}

// Where the time of a date-time written dd/mm/yyyy starts (1-based): straight after the date or after one
// separator. Such a date-time is read with no offset.
int HoraDepoisDaData(const QString& conteudo) {
    return conteudo.size() > 10 && conteudo[10].isDigit() ? 11 : 12;
}

TValorCampo ConverterCampo(TdfTipoCampo tipo, QAnyStringView tag, const QString& conteudo) {
    if (tipo > tcDatHorCFe)
        throw EVeloraErro(QStringLiteral("Tag <%1> com conteúdo inválido. %2")
                              .arg(AparadoXML(tag.toString()).toUpper(), conteudo));
    if (tipo == tcStr || tipo == tcEsp) return TValorCampo::DeTexto(conteudo);
    if (conteudo.isEmpty()) return TValorCampo::DeInteiro(0);
    switch (tipo) {
    case tcInt: {
        // The minus sign is kept: a negative number in a field is read as negative.
        const bool negativo = conteudo.startsWith(QLatin1Char('-'));
        const QString digitos = Texto::SomenteNumeros(conteudo);
        bool ok = false;
        const int v = digitos.toInt(&ok);
        return TValorCampo::DeInteiro(ok ? (negativo ? -qint64(v) : v) : 0);
    }
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe8:
    case tcDe10:
        return TValorCampo::DeReal(Texto::TextoParaReal(conteudo, 0), conteudo);
    case tcDat:
        return TValorCampo::DeDataHora(Naive(Data(conteudo, 1, 6, 9), QTime(0, 0)));
    case tcDatHor:
        if (conteudo.contains(QLatin1Char('/'))) {
            const int h = HoraDepoisDaData(conteudo);
            return TValorCampo::DeDataHora(Naive(Data(conteudo, 7, 4, 1), Hora(conteudo, h, h + 3, h + 6)));
        }
        return TValorCampo::DeDataHora(
            ComDeslocamento(Data(conteudo, 1, 6, 9), Hora(conteudo, 12, 15, 18), conteudo.mid(19)));
    case tcHor:
        return TValorCampo::DeDataHora(Naive(Datas::DataZero(), Hora(conteudo, 1, 4, 7)));
    case tcDatCFe:
        return TValorCampo::DeDataHora(Naive(Data(conteudo, 1, 5, 7), QTime(0, 0)));
    case tcHorCFe:
        return TValorCampo::DeDataHora(Naive(Datas::DataZero(), Hora(conteudo, 1, 3, 5)));
    case tcDatVcto:
        return TValorCampo::DeDataHora(Naive(Data(conteudo, 7, 4, 1), QTime(0, 0)));
    case tcDatHorCFe:
        return TValorCampo::DeDataHora(Naive(Data(conteudo, 1, 5, 7), Hora(conteudo, 9, 11, 13)));
    default:
        return TValorCampo::DeTexto(conteudo);
    }
}

} // namespace

struct TLeitor::TNo {
    TDocPtr Doc;
    xmlNode* No = nullptr;
    // The text the node was parsed from, when it is a whole document: Texto, or made from Utf8 when
    // Texto was not made.
    QString Texto;
    QByteArray Utf8;
    // For a group cut out by rExtrai: the group searched, the name and the occurrence, so that the next
    // occurrence is looked for from here on instead of from the start of that group again.
    xmlNode* Origem = nullptr;
    // A layout's names are short: kept inside the string, they cost no allocation per group.
    std::string Nome;
    int Item = 0;
    // The group it was cut from, whose index, when made, holds this group's elements too.
    std::shared_ptr<const TNo> Externo;
    // A whole document, indexed on its first search.
    static std::shared_ptr<const TNo> Documento(const QString& texto, const QByteArray& utf8 = {}) {
        auto no = std::make_shared<TNo>();
        no->Texto = texto;
        no->Utf8 = utf8;
        // As AparadoXML trims: blanks and controls are single bytes in UTF-8.
        const bool vazio = utf8.isEmpty() ? AparadoXML(texto).isEmpty()
                                          : std::all_of(utf8.cbegin(), utf8.cend(), [](char c) {
                                                return static_cast<unsigned char>(c) <= 32;
                                            });
        if (!vazio) {
            no->Doc = Analisar(texto, utf8);
            no->No = reinterpret_cast<xmlNode*>(no->Doc.get());
        }
        return no;
    }

    // Indexed on the first search: a whole document, and a group too (its index costs one walk, no more
    // than one search that goes to the group's end, and the layouts look for many names in each group).
    // Null: walk the tree.
    TIndiceDocumento* IndiceDocumento() const {
        if (!FIndiceDocumento && No->type == XML_DOCUMENT_NODE)
            FIndiceDocumento = std::make_unique<TIndiceDocumento>(Doc.get());
        return FIndiceDocumento.get();
    }
    const TIndiceGrupo* IndiceGrupo() const {
        if (!FIndiceGrupo && No->type == XML_ELEMENT_NODE) {
            if (const TIndiceGrupo* externo = Externo ? Externo->IndiceGrupoFeito() : nullptr)
                FIndiceGrupo = externo->Subgrupo(No);
            if (!FIndiceGrupo) FIndiceGrupo = std::make_unique<TIndiceGrupo>(No);
        }
        return FIndiceGrupo.get();
    }
    // The index when it was already made; null otherwise.
    const TIndiceGrupo* IndiceGrupoFeito() const { return FIndiceGrupo.get(); }

    QString Serializado() const {
        if (!No) return {};
        if (No->type == XML_DOCUMENT_NODE) return Texto.isEmpty() ? QString::fromUtf8(Utf8) : Texto;
        return Serializar(No);
    }

private:
    mutable std::unique_ptr<TIndiceDocumento> FIndiceDocumento;
    mutable std::unique_ptr<TIndiceGrupo> FIndiceGrupo;
};

QDateTime DataHoraZero() {
    return Naive(Datas::DataZero(), QTime(0, 0));
}

bool DataZero(const QDateTime& dh) {
    return !dh.isValid() || dh == DataHoraZero();
}

TValorCampo TValorCampo::DeTexto(const QString& texto) {
    TValorCampo v;
    v.FTipo = TTipo::Texto;
    v.FTexto = texto;
    return v;
}

TValorCampo TValorCampo::DeInteiro(qint64 valor) {
    TValorCampo v;
    v.FTipo = TTipo::Inteiro;
    v.FInteiro = valor;
    return v;
}

TValorCampo TValorCampo::DeReal(double valor, const QString& texto) {
    TValorCampo v;
    v.FTipo = TTipo::Real;
    v.FReal = valor;
    v.FTexto = texto;
    return v;
}

bool FusoLegivel(const QString& dataHora) {
    const QString lida = AparadoXML(dataHora);
    if (lida.size() < 19) return false;
    // Written day first it is read with no offset: anything after its seconds would be ignored.
    if (lida.contains(QLatin1Char('/'))) return lida.size() == HoraDepoisDaData(lida) + 7;
    return LerResto(lida.mid(19)).has_value();
}

QDateTime InstanteLido(const QDateTime& lido) {
    if (!lido.isValid() || lido.timeSpec() != Qt::UTC) return lido;
    return QDateTime(lido.date(), lido.time(), Qt::LocalTime);
}

TValorCampo TValorCampo::DeDataHora(const QDateTime& valor) {
    TValorCampo v;
    v.FTipo = TTipo::DataHora;
    v.FDataHora = valor;
    return v;
}

QString TValorCampo::AsString() const {
    switch (FTipo) {
    case TTipo::Texto:
        return FTexto;
    case TTipo::Inteiro:
        return QString::number(FInteiro);
    case TTipo::Real:
        return QString::number(FReal, 'g', QLocale::FloatingPointShortest)
            .replace(QLatin1Char('.'), QLatin1Char(','));
    case TTipo::DataHora:
        return FDataHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return {};
}

qint64 TValorCampo::AsInt64() const {
    switch (FTipo) {
    case TTipo::Texto:
        return Texto::TextoParaInteiro64(FTexto, 0);
    case TTipo::Inteiro:
        return FInteiro;
    case TTipo::Real:
        return qRound64(FReal);
    case TTipo::DataHora:
        return 0;
    }
    return 0;
}

int TValorCampo::AsInteger() const {
    return int(AsInt64());
}

double TValorCampo::AsFloat() const {
    switch (FTipo) {
    case TTipo::Texto:
        return Texto::TextoParaReal(FTexto, 0);
    case TTipo::Inteiro:
        return double(FInteiro);
    case TTipo::Real:
        return FReal;
    case TTipo::DataHora:
        return 0;
    }
    return 0;
}

Currency TValorCampo::AsCurrency() const {
    if (FTipo == TTipo::Inteiro) return Currency::FromInt64(FInteiro);
    if (FTipo == TTipo::Texto || (FTipo == TTipo::Real && !FTexto.isEmpty())) {
        bool ok = false;
        const Currency c = Currency::Parse(FTexto.trimmed(), &ok);
        if (ok) return c;
    }
    return Currency::FromDouble(AsFloat());
}

QDateTime TValorCampo::AsDateTime() const {
    if (FTipo == TTipo::DataHora && FDataHora.isValid()) return FDataHora;
    return DataHoraZero();
}

TLeitor::TLeitor() = default;
TLeitor::~TLeitor() = default;
TLeitor::TLeitor(TLeitor&&) noexcept = default;
TLeitor& TLeitor::operator=(TLeitor&&) noexcept = default;

const QString& TLeitor::Arquivo() const {
    if (FArquivoPorFazer) {
        FArquivo = QString::fromUtf8(FUtf8Arquivo);
        FArquivoPorFazer = false;
    }
    return FArquivo;
}

void TLeitor::SetArquivo(const QString& texto) {
    if (!FArquivoPorFazer && texto == FArquivo) return;
    FArquivo = texto;
    FArquivoPorFazer = false;
    FUtf8Arquivo.clear();
    // Levels and Grupo keep their own reference to the tree they were cut from.
    FDocArquivo.reset();
}

void TLeitor::SetArquivo(const QString& texto, const QByteArray& utf8) {
    SetArquivo(texto);
    FUtf8Arquivo = utf8;
}

void TLeitor::SetUtf8DoArquivo(const QByteArray& utf8) {
    FArquivo.clear();
    FArquivoPorFazer = true;
    FUtf8Arquivo = utf8;
    FDocArquivo.reset();
}

const std::shared_ptr<const TLeitor::TNo>& TLeitor::NoDoArquivo() {
    if (!FDocArquivo) FDocArquivo = TNo::Documento(FArquivoPorFazer ? QString() : FArquivo, FUtf8Arquivo);
    return FDocArquivo;
}

std::shared_ptr<_xmlDoc> TLeitor::ArvoreDoTexto(const QString& texto) const {
    if (!FDocArquivo || texto != Arquivo()) return nullptr;
    return FDocArquivo->Doc;
}

QString TLeitor::Grupo() const {
    return FGrupo ? FGrupo->Serializado() : QString();
}

void TLeitor::SetGrupo(const QString& texto) {
    if (texto == Arquivo()) {
        VoltarAoArquivo();
        return;
    }
    FGrupo = TNo::Documento(texto);
}

void TLeitor::VoltarAoArquivo() {
    FGrupo = NoDoArquivo();
}

QString TLeitor::Nivel(int nivel) const {
    if (nivel < 0 || nivel > 10)
        throw EVeloraErro(QStringLiteral("Nível %1 fora dos limites (0 a 10)").arg(nivel));
    return FNiveis[nivel] ? FNiveis[nivel]->Serializado() : QString();
}

bool TLeitor::CarregarArquivo(const QString& caminhoArquivo) {
    QFile arquivo(caminhoArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EVeloraErro(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                              .arg(caminhoArquivo, arquivo.errorString()));
    return CarregarArquivo(arquivo);
}

bool TLeitor::CarregarArquivo(QIODevice& stream) {
    return CarregarXml(stream.readAll());
}

bool TLeitor::CarregarXml(const QByteArray& bytes) {
    // A file in UTF-8 is parsed from its own bytes, not from the text encoded again.
    if (Utf8Proprio(bytes))
        SetUtf8DoArquivo(bytes);
    else
        SetArquivo(DecodificarXml(bytes));
    return true;
}

QString TLeitor::rExtrai(int nivel, const QString& tagInicio, const QString& tagFim, int item) {
    Q_UNUSED(tagFim);
    return Localizar(nivel, tagInicio, item) ? FGrupo->Serializado() : QString();
}

bool TLeitor::Localizar(int nivel, const QString& tagInicio, int item) {
    return Localizar(nivel, TNome(tagInicio), item);
}

bool TLeitor::Localizar(int nivel, const char* tagInicio, int item) {
    return Localizar(nivel, TNome(tagInicio), item);
}

bool TLeitor::Localizar(int nivel, const TTag& tagInicio, int item) {
    return Localizar(nivel, TNome(tagInicio), item);
}

bool TLeitor::Localizar(int nivel, const TNome& nome, int item) {
    if (nivel < 1 || nivel > 10)
        throw EVeloraErro(QStringLiteral("Nível %1 fora dos limites (1 a 10)").arg(nivel));
    if (FNiveis[0] != NoDoArquivo()) FNiveis[0] = NoDoArquivo();
    FGrupo.reset();
    const TNo* origem = FNiveis[nivel - 1].get();
    if (!origem || !origem->No) return false;
    if (nome.Vazio()) return false;
    item = std::max(item, 1);
    // Repeated groups are read with item 1, 2, 3...: each is searched from the one before, so that a
    // list is walked once and not once per occurrence.
    const TNo* anterior = FNiveis[nivel].get();
    const bool continua =
        anterior && anterior->Doc == origem->Doc && anterior->Origem == origem->No &&
        std::string_view(anterior->Nome) == std::string_view(nome.Dados(), nome.Texto().size()) &&
        anterior->Item <= item;
    std::optional<xmlNode*> achado;
    if (continua && anterior->Item == item) achado = anterior->No;
    if (!achado)
        if (TIndiceDocumento* documento = origem->IndiceDocumento())
            achado = documento->Ocorrencia(nome, item);
    // In a group cut from the whole document, the document's first element of the name is the group's
    // first too when it lies inside the group: the document's index answers most searches in a large
    // group (the invoice's infNFe) without the group's own index. Deeper groups are small; there the
    // check would cost more than it saves.
    if (!achado && !continua && nivel == 2 && origem->No->type == XML_ELEMENT_NODE &&
        FNiveis[0]->Doc == origem->Doc)
        if (TIndiceDocumento* documento = FNiveis[0]->IndiceDocumento())
            if (const std::optional<xmlNode*> primeiro = documento->Ocorrencia(nome, item)) {
                if (!*primeiro)
                    achado = nullptr;
                else if (Dentro(*primeiro, origem->No))
                    achado = *primeiro;
            }
    // A list inside a group goes on from its last item; the group's index serves the other searches.
    if (!achado && !continua)
        if (const TIndiceGrupo* grupo = origem->IndiceGrupo()) achado = grupo->Ocorrencia(nome, item);
    if (!achado) {
        achado = nullptr;
        int restante = continua ? item - anterior->Item : item;
        xmlNode* inicio = continua ? Seguinte(anterior->No, origem->No) : origem->No;
        // The item before holds no other element of the name (its index says so): the walk goes on
        // after it, instead of through all it holds.
        if (continua)
            if (const TIndiceGrupo* indice = anterior->IndiceGrupoFeito())
                if (const std::optional<xmlNode*> aninhado = indice->Ocorrencia(nome, 2);
                    aninhado && !*aninhado)
                    inicio = SeguinteForaDe(anterior->No, origem->No);
        if (inicio)
            Percorrer(
                origem->No,
                [&](xmlNode* no) {
                    if (NomeConfere(no, nome, false) && --restante == 0) {
                        achado = no;
                        return false;
                    }
                    return true;
                },
                inicio);
    }
    if (!*achado) return false;
    auto grupo = std::make_shared<TNo>();
    grupo->Doc = origem->Doc;
    grupo->No = *achado;
    grupo->Origem = origem->No;
    grupo->Externo = FNiveis[nivel - 1];
    grupo->Nome.assign(nome.Dados(), std::size_t(nome.Texto().size()));
    grupo->Item = item;
    FNiveis[nivel] = grupo;
    FGrupo = std::move(grupo);
    return true;
}

TValorCampo TLeitor::rCampo(TdfTipoCampo tipo, const QString& tag, const QString& tagParada) {
    return rCampo(tipo, TNome(tag), TNome(tagParada), tag);
}

TValorCampo TLeitor::rCampo(TdfTipoCampo tipo, const char* tag) {
    static const TNome nenhuma("");
    return rCampo(tipo, TNome(tag), nenhuma, QLatin1String(tag));
}

TValorCampo TLeitor::rCampo(TdfTipoCampo tipo, const TTag& tag) {
    static const TNome nenhuma("");
    return rCampo(tipo, TNome(tag), nenhuma, QLatin1String(tag.Nome(), tag.Tamanho()));
}

QString TLeitor::rTexto(const TTag& tag) {
    static const TNome nenhuma("");
    xmlNode* achado = BuscarCampo(TNome(tag), nenhuma);
    return achado ? AparadoXML(Conteudo(achado)) : QString();
}

TValorCampo TLeitor::rCampo(TdfTipoCampo tipo, const TNome& nome, const TNome& parada, QAnyStringView tag) {
    xmlNode* achado = BuscarCampo(nome, parada);
    QString conteudo;
    if (achado) conteudo = AparadoXML(tipo == tcEsp ? ConteudoBruto(achado) : Conteudo(achado));
    return ConverterCampo(tipo, tag, conteudo);
}

QString TLeitor::rCampoTransitorio(const char* tag, TTextoCurto& espaco) {
    return rCampoTransitorio(TNome(tag), espaco);
}

QString TLeitor::rCampoTransitorio(const TTag& tag, TTextoCurto& espaco) {
    return rCampoTransitorio(TNome(tag), espaco);
}

QString TLeitor::rCampoTransitorio(const TNome& nome, TTextoCurto& espaco) {
    static const TNome nenhuma("");
    xmlNode* achado = BuscarCampo(nome, nenhuma);
    if (!achado) return {};
    const xmlNode* filho = achado->children;
    if (filho && !filho->next && filho->type == XML_TEXT_NODE && filho->content) {
        const auto* inicio = reinterpret_cast<const unsigned char*>(filho->content);
        const unsigned char* fim = inicio + std::strlen(reinterpret_cast<const char*>(inicio));
        while (inicio < fim && *inicio <= 32)
            ++inicio;
        while (fim > inicio && fim[-1] <= 32)
            --fim;
        const qsizetype tamanho = fim - inicio;
        if (tamanho > 0 && tamanho <= qsizetype(std::size(espaco.Letras)) &&
            std::all_of(inicio, fim, [](unsigned char c) { return c < 0x80; })) {
            std::copy(inicio, fim, espaco.Letras);
            return QString::fromRawData(reinterpret_cast<const QChar*>(espaco.Letras), tamanho);
        }
    }
    return AparadoXML(Conteudo(achado));
}

xmlNode* TLeitor::BuscarCampo(const TNome& nome, const TNome& parada) {
    xmlNode* achado = nullptr;
    if (FGrupo && FGrupo->No && !nome.Vazio()) {
        std::optional<xmlNode*> encontrado;
        // A whole document has the document's index, a group its own.
        if (FGrupo->No->type == XML_DOCUMENT_NODE) {
            if (TIndiceDocumento* documento = FGrupo->IndiceDocumento())
                encontrado = documento->PrimeiroSemCaixa(nome, parada);
        } else if (const TIndiceGrupo* grupo = FGrupo->IndiceGrupo()) {
            encontrado = grupo->PrimeiroSemCaixa(nome, parada);
        }
        if (encontrado)
            achado = *encontrado;
        else
            Percorrer(FGrupo->No, [&](xmlNode* no) {
                if (!parada.Vazio() && NomeConfere(no, parada, true)) return false;
                if (NomeConfere(no, nome, true)) {
                    achado = no;
                    return false;
                }
                return true;
            });
    }
    return achado;
}

QString TLeitor::rCampoCNPJCPF(const QString& tagParada) {
    const QString cnpj = rCampo(tcStr, QStringLiteral("CNPJ"), tagParada).AsString();
    if (!cnpj.trimmed().isEmpty()) return cnpj;
    return rCampo(tcStr, QStringLiteral("CPF"), tagParada).AsString();
}

TValorCampo TLeitor::rAtributo(const QString& atributo, const QString& tag) {
    QString nomeAtributo = AparadoXML(atributo);
    if (nomeAtributo.endsWith(QLatin1Char('='))) nomeAtributo.chop(1);
    nomeAtributo = AparadoXML(nomeAtributo);
    QString elemento = AparadoXML(tag);
    // "Reference URI" names the element and its attribute.
    const qsizetype espaco = nomeAtributo.lastIndexOf(QLatin1Char(' '));
    if (espaco >= 0) {
        if (elemento.isEmpty()) elemento = AparadoXML(nomeAtributo.left(espaco));
        nomeAtributo = nomeAtributo.mid(espaco + 1);
    }
    if (nomeAtributo.isEmpty() || !FGrupo || !FGrupo->No) return TValorCampo::DeTexto({});
    const QByteArray nome = nomeAtributo.toUtf8();
    const TNomeXml nomeElemento(elemento);
    bool aPartirDoElemento = nomeElemento.Vazio();
    // In a whole document the element is found by the index, and the walk starts there.
    xmlNode* inicio = nullptr;
    if (TIndiceDocumento* documento = FGrupo->IndiceDocumento(); documento && !aPartirDoElemento)
        if (const std::optional<xmlNode*> achado = documento->Ocorrencia(nomeElemento, 1)) {
            if (!*achado) return TValorCampo::DeTexto({});
            inicio = *achado;
            aPartirDoElemento = true;
        }
    QString valor;
    Percorrer(
        FGrupo->No,
        [&](xmlNode* no) {
            if (!aPartirDoElemento) aPartirDoElemento = NomeConfere(no, nomeElemento, false);
            if (!aPartirDoElemento) return true;
            if (nome == "xmlns" || nome.startsWith("xmlns:")) {
                const QByteArray prefixo = nome.size() > 6 ? nome.mid(6) : QByteArray();
                for (xmlNs* ns = no->nsDef; ns; ns = ns->next)
                    if (prefixo.isEmpty()
                            ? !ns->prefix
                            : (ns->prefix && prefixo == reinterpret_cast<const char*>(ns->prefix))) {
                        valor = QString::fromUtf8(reinterpret_cast<const char*>(ns->href));
                        return false;
                    }
                return true;
            }
            for (xmlAttr* a = no->properties; a; a = a->next)
                if (xmlStrcmp(a->name, BAD_CAST nome.constData()) == 0) {
                    xmlChar* v = xmlNodeListGetString(no->doc, a->children, 1);
                    valor = QString::fromUtf8(reinterpret_cast<const char*>(v));
                    xmlFree(v);
                    return false;
                }
            return true;
        },
        inicio);
    return TValorCampo::DeTexto(AparadoXML(valor));
}

int TLeitor::PosLast(const QString& subStr, const QString& s) {
    if (subStr.isEmpty()) return 0;
    return int(s.lastIndexOf(subStr)) + 1;
}
