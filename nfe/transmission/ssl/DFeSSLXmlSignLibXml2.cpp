#include "nfe/transmission/ssl/DFeSSLXmlSignLibXml2.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/VzDFeException.h"
#include "nfe/transmission/ssl/CanonicoTexto.h"
#include "nfe/transmission/ssl/DFeSSL.h"
#include "platform/core/Texto.h"
#include "platform/crypto/CertificadoA1.h"
#include "platform/crypto/Resumo.h"
#include "platform/xml/DocumentoXml.h"
#include "platform/xml/SchemaXml.h"

#include <libxml/tree.h>

#include <QRegularExpression>

#include <optional>

namespace {

const QString GNsDSig = QString::fromLatin1(NamespaceAssinatura);
const QLatin1String GC14N(AlgoritmoC14N);
const QString GC14NComentarios = GC14N + QStringLiteral("#WithComments");
const QLatin1String GEnveloped("http://www.w3.org/2000/09/xmldsig#enveloped-signature");

struct TMetodoDigest {
    const char* uri;
    TSSLDgst digest;
};

const TMetodoDigest GMetodosDigest[] = {
    {"http://www.w3.org/2000/09/xmldsig#sha1", dgstSHA1},
    {"http://www.w3.org/2001/04/xmlenc#sha256", dgstSHA256},
    {"http://www.w3.org/2001/04/xmlenc#sha512", dgstSHA512},
};

TDocumentoXml Ler(const QByteArray& xml) {
    try {
        return TDocumentoXml::Ler(xml);
    } catch (const EVeloraErro& e) {
        throw EVzDFeException(e.Mensagem());
    }
}

QByteArray Base64(const QString& texto) {
    QString limpo = texto;
    limpo.remove(QRegularExpression(QStringLiteral("\\s")));
    return QByteArray::fromBase64(limpo.toLatin1());
}

// The one element an id points to; two elements with one id would let a signature cover another element.
_xmlNode* Referenciado(const TDocumentoXml& doc, const QString& uri, const QString& idAttr) {
    if (uri.isEmpty()) return doc.Raiz();
    if (!uri.startsWith(QLatin1Char('#')))
        throw EVzDFeException(QStringLiteral("Referência da assinatura não suportada: ") + uri);
    const QString id = uri.mid(1);
    const QList<_xmlNode*> achados =
        doc.ElementosComAtributo(idAttr.isEmpty() ? QStringLiteral("Id") : idAttr, id);
    if (achados.isEmpty()) throw EVzDFeException(QStringLiteral("Elemento assinado não encontrado: ") + uri);
    if (achados.size() > 1) throw EVzDFeException(QStringLiteral("Id repetido no XML: ") + id);
    return achados.first();
}

bool Contem(_xmlNode* ancestral, _xmlNode* no) {
    for (; no; no = no->parent)
        if (no == ancestral) return true;
    return false;
}

// A signature stands beside the element it signs (or in the root it signs whole): one put anywhere else,
// inside the signed element say, is not that element's signature, and verifying it would leave the one a
// reader of the document takes (its certificate, its digest) unchecked.
bool AoLado(_xmlNode* assinatura, _xmlNode* alvo) {
    const bool raiz = !alvo->parent || alvo->parent->type != XML_ELEMENT_NODE;
    return assinatura->parent == alvo->parent || (raiz && assinatura->parent == alvo);
}

// The child elements of a part of a signature with this name, in the signature's namespace: the check
// looks at nothing but the signature's own parts, each where it belongs.
QList<_xmlNode*> Partes(_xmlNode* pai, const char* nome) {
    QList<_xmlNode*> r;
    for (_xmlNode* f = pai ? pai->children : nullptr; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE && xmlStrEqual(f->name, BAD_CAST nome) && f->ns &&
            xmlStrEqual(f->ns->href, BAD_CAST NamespaceAssinatura))
            r << f;
    return r;
}

// The one such part; a signature without it is refused.
_xmlNode* Parte(_xmlNode* pai, const char* nome) {
    const QList<_xmlNode*> r = Partes(pai, nome);
    if (!pai || r.isEmpty())
        throw EVzDFeException(
            QStringLiteral("A assinatura não tem o elemento %1 no seu lugar").arg(QLatin1String(nome)));
    return r.first();
}

struct TValoresAssinatura {
    QByteArray digest, assinatura; // Base64
};

constexpr QByteArrayView GDigestVazio("<DigestValue></DigestValue>"),
    GValorVazio("<SignatureValue></SignatureValue>"),
    GCertificadoVazio("<X509Certificate></X509Certificate>");

// The signature's template with one of its empty elements given its value.
QByteArray Preenchido(const QByteArray& modelo, QByteArrayView vazio, const QByteArray& valor) {
    const qsizetype i = modelo.indexOf(vazio);
    if (i < 0) return modelo;
    const qsizetype meio = i + vazio.indexOf("</");
    QByteArray r;
    r.reserve(modelo.size() + valor.size());
    r.append(QByteArrayView(modelo).first(meio)).append(valor).append(QByteArrayView(modelo).sliced(meio));
    return r;
}

// The digest and signature values through libxml2's tree of the document with the empty signature in it.
TValoresAssinatura ValoresPelaArvore(TDFeSSL& ssl, const QByteArray& comModelo, const QString& docElement,
                                     const QString& idAttr) {
    const TDocumentoXml doc = Ler(comModelo);
    const QList<_xmlNode*> documentos = doc.Elementos(docElement);
    _xmlNode* assinatura = documentos.isEmpty() ? nullptr : xmlLastElementChild(documentos.last());
    if (!assinatura || TDocumentoXml::Nome(assinatura) != QLatin1String("Signature"))
        throw EVzDFeException(QStringLiteral("Não encontrei final do elemento: </") + docElement +
                              QLatin1Char('>'));
    _xmlNode* signedInfo = Parte(assinatura, "SignedInfo");
    _xmlNode* referencia = Parte(signedInfo, "Reference");
    _xmlNode* alvo = Referenciado(doc, TDocumentoXml::Atributo(referencia, QStringLiteral("URI")), idAttr);

    const QByteArray canonico = doc.Canonico(alvo, Contem(alvo, assinatura) ? assinatura : nullptr);
    TValoresAssinatura valores;
    valores.digest = ssl.CalcHash(canonico, ssl.SSLDgst, outBase64, false);
    xmlNodeSetContent(Parte(referencia, "DigestValue"),
                      reinterpret_cast<const xmlChar*>(valores.digest.constData()));
    const QByteArray canonicoSignedInfo = doc.Canonico(signedInfo);
    valores.assinatura = ssl.CalcHash(canonicoSignedInfo, ssl.SSLDgst, outBase64, true);
    return valores;
}

// An id the text reader looks for as it stands: plain characters only, nothing to unescape.
bool IdSimples(QByteArrayView id) {
    if (id.isEmpty()) return false;
    for (const char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '.' || c == '-'))
            return false;
    return true;
}

// The same values with the canonical forms read straight from the text, without a tree: nothing when the
// text is not of the plain shape the reader takes (then the tree decides). The empty signature `modelo`
// begins at `posicao` in `comModelo`.
std::optional<TValoresAssinatura> ValoresPeloTexto(TDFeSSL& ssl, const QByteArray& comModelo,
                                                   qsizetype posicao, const QByteArray& modelo,
                                                   const QByteArray& id, const QString& docElement,
                                                   const QString& idAttr) {
    if (!IdSimples(id)) return std::nullopt;
    const QByteArray pai = docElement.toUtf8(),
                     atributo = idAttr.isEmpty() ? QByteArray("Id") : idAttr.toUtf8();
    CanonicoTexto::TPedido pedido;
    pedido.atributo = atributo;
    pedido.valor = id;
    pedido.pai = pai;
    pedido.filho = posicao;
    const std::optional<QByteArray> canonico = CanonicoTexto::Elemento(comModelo, pedido);
    if (!canonico) return std::nullopt;

    TValoresAssinatura valores;
    valores.digest = ssl.CalcHash(*canonico, ssl.SSLDgst, outBase64, false);
    // SignedInfo's canonical form from the signature alone: it declares its own default namespace and the
    // document above holds no other declaration the reader takes.
    CanonicoTexto::TPedido pedidoSignedInfo;
    pedidoSignedInfo.nome = "SignedInfo";
    const std::optional<QByteArray> signedInfo =
        CanonicoTexto::Elemento(Preenchido(modelo, GDigestVazio, valores.digest), pedidoSignedInfo);
    if (!signedInfo) return std::nullopt;
    valores.assinatura = ssl.CalcHash(*signedInfo, ssl.SSLDgst, outBase64, true);
    return valores;
}

} // namespace

QString TDFeSSLXmlSignLibXml2::Assinar(const QString& conteudoXML, const QString& docElement, const QString&,
                                       const QString&, const QString&, const QString& idSignature,
                                       const QString& idAttr) {
    FpDFeSSL.CarregarCertificadoSeNecessario();
    // One UTF-8 buffer from here to the end, with room from the start for the signature (its template,
    // values and certificate come to a few KB). The normalisation drops line breaks and a declaration of
    // another encoding (the text is UTF-8 from here on) before signing, so that the signature covers the
    // text that is kept. A byte-order mark is not content either: it would end up in the middle of a SOAP
    // envelope (it is rare; removing it moves the text once).
    const QByteArray certificado = FpDFeSSL.DadosCertificado().DERBase64.toLatin1();
    QByteArray texto = Texto::Utf8(conteudoXML, certificado.size() + 4096);
    SemDeclaracaoNaoUTF8NemQuebras(texto);
    if (texto.startsWith("\xEF\xBB\xBF")) texto.remove(0, 3);

    const QByteArray id = ExtrairURI(QByteArrayView(texto), docElement.toUtf8(), idAttr.toUtf8());
    const QByteArray fim = "</" + docElement.toUtf8() + '>';
    const qsizetype posicao = texto.lastIndexOf(fim);
    if (posicao < 0)
        throw EVzDFeException(QStringLiteral("Não encontrei final do elemento: ") + QString::fromUtf8(fim));
    const QByteArray modelo =
        MontarElementoSignature(QString::fromUtf8(id), true, idSignature, FpDFeSSL.SSLDgst).toUtf8();

    // The empty signature goes in where it belongs, in the same buffer, with room reserved for its values:
    // putting it in and filling it move only the closing tags after it. Fresh memory is what a first
    // signature of a process pays most for, page by page.
    texto.reserve(texto.size() + modelo.size() + certificado.size() + 1024);
    texto.insert(posicao, modelo);

    std::optional<TValoresAssinatura> valores;
    if (CanonicoPeloTexto)
        valores = ValoresPeloTexto(FpDFeSSL, texto, posicao, modelo, id, docElement, idAttr);
    if (!valores) valores = ValoresPelaArvore(FpDFeSSL, texto, docElement, idAttr);

    const QByteArray cheio = Preenchido(
        Preenchido(Preenchido(modelo, GDigestVazio, valores->digest), GValorVazio, valores->assinatura),
        GCertificadoVazio, certificado);
    texto.replace(posicao, modelo.size(), cheio);
    return QString::fromUtf8(texto);
}

bool TDFeSSLXmlSignLibXml2::Validar(const QString& conteudoXML, const QString& arqSchema, QString& msgErro) {
    msgErro.clear();
    try {
        const QStringList erros = SchemaXml::Validar(TDocumentoXml::Ler(conteudoXML.toUtf8()), arqSchema);
        msgErro = erros.join(QStringLiteral("\r\n"));
        return erros.isEmpty();
    } catch (const EVeloraErro& e) {
        msgErro = e.Mensagem();
        return false;
    }
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const QString& conteudoXML, QString& msgErro,
                                                const QString& infElement, const QString& signatureNode,
                                                const QString&, const QString&, const QString& idAttr) {
    msgErro.clear();
    std::optional<TDocumentoXml> doc;
    try {
        doc.emplace(Ler(conteudoXML.toUtf8()));
    } catch (const EVeloraErro& e) {
        msgErro = e.Mensagem();
        return false;
    }
    return VerificarAssinatura(*doc, msgErro, infElement, signatureNode, idAttr);
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const TDocumentoXml& doc, QString& msgErro,
                                                const QString& infElement, const QString& signatureNode,
                                                const QString& idAttr) {
    msgErro.clear();
    try {
        const QString nomeAssinatura = signatureNode.isEmpty() ? QStringLiteral("Signature") : signatureNode;
        _xmlNode* assinatura = nullptr;
        _xmlNode* alvo = nullptr;
        for (_xmlNode* s : doc.Elementos(nomeAssinatura, GNsDSig, doc.Raiz())) {
            _xmlNode* a = Referenciado(
                doc,
                TDocumentoXml::Atributo(Parte(Parte(s, "SignedInfo"), "Reference"), QStringLiteral("URI")),
                idAttr);
            if ((infElement.isEmpty() || TDocumentoXml::Nome(a) == infElement) && AoLado(s, a)) {
                assinatura = s;
                alvo = a;
                break;
            }
        }
        if (!assinatura) throw EVzDFeException(QStringLiteral("Assinatura não encontrada"));

        _xmlNode* signedInfo = Parte(assinatura, "SignedInfo");
        const QString c14n =
            TDocumentoXml::Atributo(Parte(signedInfo, "CanonicalizationMethod"), QStringLiteral("Algorithm"));
        if (c14n != GC14N && c14n != GC14NComentarios)
            throw EVzDFeException(QStringLiteral("Canonicalização não suportada: ") + c14n);
        if (Partes(signedInfo, "Reference").size() != 1)
            throw EVzDFeException(QStringLiteral("A assinatura deve ter uma única referência"));
        _xmlNode* referencia = Parte(signedInfo, "Reference");
        bool comentarios = false;
        const QList<_xmlNode*> transformacoes = Partes(referencia, "Transforms");
        if (transformacoes.size() > 1)
            throw EVzDFeException(QStringLiteral("A assinatura tem mais de um elemento Transforms"));
        for (_xmlNode* t :
             transformacoes.isEmpty() ? QList<_xmlNode*>() : Partes(transformacoes[0], "Transform")) {
            const QString algoritmo = TDocumentoXml::Atributo(t, QStringLiteral("Algorithm"));
            if (algoritmo == GC14NComentarios)
                comentarios = true;
            else if (algoritmo != GEnveloped && algoritmo != GC14N)
                throw EVzDFeException(QStringLiteral("Transformação não suportada: ") + algoritmo);
        }
        const QString metodoDigest =
            TDocumentoXml::Atributo(Parte(referencia, "DigestMethod"), QStringLiteral("Algorithm"));
        const TMetodoDigest* metodo = nullptr;
        for (const auto& m : GMetodosDigest)
            if (metodoDigest == QLatin1String(m.uri)) metodo = &m;
        if (!metodo) throw EVzDFeException(QStringLiteral("DigestMethod não suportado: ") + metodoDigest);
        const QString metodoAssinatura =
            TDocumentoXml::Atributo(Parte(signedInfo, "SignatureMethod"), QStringLiteral("Algorithm"));
        const TSSLDgst digestAssinatura = LerAlgoritmoDigest(QStringLiteral("<SignatureMethod Algorithm=\"") +
                                                             metodoAssinatura + QStringLiteral("\"/>"));

        // The signed element's canonical form goes to the digest as it is made: a large invoice's is
        // never held whole.
        Resumo::TIncremental resumo(NomeDigestOpenSSL(metodo->digest));
        doc.Canonico(alvo, Contem(alvo, assinatura) ? assinatura : nullptr, comentarios,
                     [&](QByteArrayView parte) { resumo.Acrescentar(parte); });
        const QByteArray esperado = Base64(TDocumentoXml::Texto(Parte(referencia, "DigestValue")));
        if (resumo.Final() != esperado)
            throw EVzDFeException(
                QStringLiteral("Resumo (DigestValue) não confere: o conteúdo assinado foi alterado"));

        const QByteArray der = Base64(
            TDocumentoXml::Texto(Parte(Parte(Parte(assinatura, "KeyInfo"), "X509Data"), "X509Certificate")));
        if (der.isEmpty()) throw EVzDFeException(QStringLiteral("Certificado da assinatura não encontrado"));
        const TCertificadoA1 certificado = TCertificadoA1::LerPublico(der);
        const QByteArray valor = Base64(TDocumentoXml::Texto(Parte(assinatura, "SignatureValue")));
        if (!certificado.Verificar(doc.CanonicoIsolado(signedInfo, c14n == GC14NComentarios), valor,
                                   NomeDigestOpenSSL(digestAssinatura)))
            throw EVzDFeException(QStringLiteral("Valor da assinatura (SignatureValue) não confere"));
        return true;
    } catch (const EVeloraErro& e) {
        msgErro = e.Mensagem();
        return false;
    }
}
