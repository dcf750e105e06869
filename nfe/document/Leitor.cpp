#include "nfe/document/Leitor.h"

#include "nfe/document/FuncoesFiscais.h"
#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/PaginaCodigo.h"
#include "platform/core/Texto.h"
#include "platform/xml/DocumentoXml.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <functional>

namespace {

struct TLiberaDoc {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using TDocPtr = std::shared_ptr<xmlDoc>;

// The text is already Unicode: the declaration's encoding no longer applies.
TDocPtr Analisar(const QString& texto) {
    TDocumentoXml documento = TDocumentoXml::Ler(texto.toUtf8(), true);
    return TDocPtr(documento.Soltar(), TLiberaDoc());
}

QString Serializar(xmlNode* no) {
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buf(xmlBufferCreate(), &xmlBufferFree);
    xmlNodeDump(buf.get(), no->doc, no, 0, 0);
    return QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buf.get())));
}

QString Conteudo(xmlNode* no) {
    xmlChar* c = xmlNodeGetContent(no);
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(c));
    xmlFree(c);
    return r;
}

// The children serialised as written: CDATA with its markers, entities escaped.
QString ConteudoBruto(xmlNode* no) {
    QString r;
    for (xmlNode* filho = no->children; filho; filho = filho->next)
        r += Serializar(filho);
    return r;
}

// Element name as written in the text: "prefix:name" or "name".
bool NomeConfere(xmlNode* no, const QByteArray& nome, bool ignorarCaixa) {
    auto igual = [&](const xmlChar* a, const char* b) {
        return ignorarCaixa ? xmlStrcasecmp(a, BAD_CAST b) == 0 : xmlStrcmp(a, BAD_CAST b) == 0;
    };
    if (igual(no->name, nome.constData())) return true;
    if (no->ns && no->ns->prefix) {
        const QByteArray qname = QByteArray(reinterpret_cast<const char*>(no->ns->prefix)) + ':' +
                                 reinterpret_cast<const char*>(no->name);
        return igual(BAD_CAST qname.constData(), nome.constData());
    }
    return false;
}

// Elements of the subtree (the root included) in document order, until the visitor returns false.
void Percorrer(xmlNode* raiz, const std::function<bool(xmlNode*)>& visitar) {
    xmlNode* no = raiz;
    while (no) {
        if (no->type == XML_ELEMENT_NODE && !visitar(no)) return;
        if (no->children && (no->type == XML_ELEMENT_NODE || no->type == XML_DOCUMENT_NODE)) {
            no = no->children;
            continue;
        }
        while (no && no != raiz && !no->next)
            no = no->parent;
        if (!no || no == raiz) return;
        no = no->next;
    }
}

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

TValorCampo ConverterCampo(TdfTipoCampo tipo, const QString& tag, const QString& conteudo) {
    if (tipo > tcDatHorCFe)
        throw EVeloraErro(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(tag.toUpper(), conteudo));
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
            // dd/mm/yyyy, then the time straight after it or after one separator.
            const int h = conteudo.size() > 10 && conteudo[10].isDigit() ? 11 : 12;
            return TValorCampo::DeDataHora(Naive(Data(conteudo, 7, 4, 1), Hora(conteudo, h, h + 3, h + 6)));
        }
        return TValorCampo::DeDataHora(Naive(Data(conteudo, 1, 6, 9), Hora(conteudo, 12, 15, 18)));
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
    // The text the node was parsed from, when it is a whole document.
    QString Texto;

    QString Serializado() const {
        if (!No) return {};
        if (No->type == XML_DOCUMENT_NODE) return Texto;
        return Serializar(No);
    }
};

QDateTime DataHoraZero() {
    return Naive(Datas::DataZero(), QTime(0, 0));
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

void TLeitor::SetArquivo(const QString& texto) {
    if (texto == FArquivo) return;
    FArquivo = texto;
    // Levels and Grupo keep their own reference to the tree they were cut from.
    FDocArquivo.reset();
}

const TLeitor::TNo& TLeitor::NoDoArquivo() {
    if (!FDocArquivo) {
        auto no = std::make_unique<TNo>();
        no->Texto = FArquivo;
        if (!AparadoXML(FArquivo).isEmpty()) {
            no->Doc = Analisar(FArquivo);
            no->No = reinterpret_cast<xmlNode*>(no->Doc.get());
        }
        FDocArquivo = std::move(no);
    }
    return *FDocArquivo;
}

QString TLeitor::Grupo() const {
    return FGrupo ? FGrupo->Serializado() : QString();
}

void TLeitor::SetGrupo(const QString& texto) {
    if (texto == FArquivo) {
        FGrupo = std::make_unique<TNo>(NoDoArquivo());
        return;
    }
    auto no = std::make_unique<TNo>();
    no->Texto = texto;
    if (!AparadoXML(texto).isEmpty()) {
        no->Doc = Analisar(texto);
        no->No = reinterpret_cast<xmlNode*>(no->Doc.get());
    }
    FGrupo = std::move(no);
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
    const QByteArray bytes = stream.readAll();
    const auto comMarca = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(comMarca.value_or(QStringConverter::Utf8));
    QString texto = decoder.decode(bytes);
    if (!comMarca && decoder.hasError()) texto = PaginaCodigo::DeWindows1252(bytes);
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    SetArquivo(texto);
    return true;
}

QString TLeitor::rExtrai(int nivel, const QString& tagInicio, const QString& tagFim, int item) {
    Q_UNUSED(tagFim);
    if (nivel < 1 || nivel > 10)
        throw EVeloraErro(QStringLiteral("Nível %1 fora dos limites (1 a 10)").arg(nivel));
    FNiveis[0] = std::make_unique<TNo>(NoDoArquivo());
    FGrupo = std::make_unique<TNo>();
    const TNo* origem = FNiveis[nivel - 1].get();
    if (!origem || !origem->No) return {};
    const QByteArray nome = AparadoXML(tagInicio).toUtf8();
    if (nome.isEmpty()) return {};
    xmlNode* achado = nullptr;
    int restante = std::max(item, 1);
    Percorrer(origem->No, [&](xmlNode* no) {
        if (NomeConfere(no, nome, false) && --restante == 0) {
            achado = no;
            return false;
        }
        return true;
    });
    if (!achado) return {};
    auto grupo = std::make_unique<TNo>();
    grupo->Doc = origem->Doc;
    grupo->No = achado;
    FNiveis[nivel] = std::make_unique<TNo>(*grupo);
    FGrupo = std::move(grupo);
    return FGrupo->Serializado();
}

TValorCampo TLeitor::rCampo(TdfTipoCampo tipo, const QString& tag, const QString& tagParada) {
    const QString nomeTag = AparadoXML(tag);
    xmlNode* achado = nullptr;
    if (FGrupo && FGrupo->No && !nomeTag.isEmpty()) {
        const QByteArray nome = nomeTag.toUtf8(), parada = AparadoXML(tagParada).toUtf8();
        Percorrer(FGrupo->No, [&](xmlNode* no) {
            if (!parada.isEmpty() && NomeConfere(no, parada, true)) return false;
            if (NomeConfere(no, nome, true)) {
                achado = no;
                return false;
            }
            return true;
        });
    }
    QString conteudo;
    if (achado) conteudo = AparadoXML(tipo == tcEsp ? ConteudoBruto(achado) : Conteudo(achado));
    return ConverterCampo(tipo, nomeTag, conteudo);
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
    const QByteArray nome = nomeAtributo.toUtf8(), nomeElemento = elemento.toUtf8();
    bool aPartirDoElemento = nomeElemento.isEmpty();
    QString valor;
    Percorrer(FGrupo->No, [&](xmlNode* no) {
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
    });
    return TValorCampo::DeTexto(AparadoXML(valor));
}

int TLeitor::PosLast(const QString& subStr, const QString& s) {
    if (subStr.isEmpty()) return 0;
    return int(s.lastIndexOf(subStr)) + 1;
}
