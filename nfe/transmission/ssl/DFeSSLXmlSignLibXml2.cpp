#include "nfe/transmission/ssl/DFeSSLXmlSignLibXml2.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/VzDFeException.h"
#include "nfe/transmission/ssl/CanonicoTexto.h"
#include "nfe/transmission/ssl/DFeSSL.h"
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

TDocumentoXml Ler(const QString& xml) {
    try {
        return TDocumentoXml::Ler(xml.toUtf8());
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

struct TValoresAssinatura {
    QString digest, assinatura;
};

// The digest and signature values through libxml2's tree of the document with the empty signature in it.
TValoresAssinatura ValoresPelaArvore(TDFeSSL& ssl, const QString& comModelo, const QString& docElement,
                                     const QString& idAttr) {
    const TDocumentoXml doc = Ler(comModelo);
    const QList<_xmlNode*> documentos = doc.Elementos(docElement);
    _xmlNode* assinatura = documentos.isEmpty() ? nullptr : xmlLastElementChild(documentos.last());
    if (!assinatura || TDocumentoXml::Nome(assinatura) != QLatin1String("Signature"))
        throw EVzDFeException(QStringLiteral("Não encontrei final do elemento: </") + docElement +
                              QLatin1Char('>'));
    _xmlNode* referencia = doc.Elemento(QStringLiteral("Reference"), GNsDSig, assinatura);
    _xmlNode* alvo = Referenciado(doc, TDocumentoXml::Atributo(referencia, QStringLiteral("URI")), idAttr);

    const QByteArray canonico = doc.Canonico(alvo, Contem(alvo, assinatura) ? assinatura : nullptr);
    TValoresAssinatura valores;
    valores.digest = QString::fromLatin1(ssl.CalcHash(canonico, ssl.SSLDgst, outBase64, false));
    xmlNodeSetContent(doc.Elemento(QStringLiteral("DigestValue"), GNsDSig, assinatura),
                      reinterpret_cast<const xmlChar*>(valores.digest.toLatin1().constData()));
    const QByteArray signedInfo = doc.Canonico(doc.Elemento(QStringLiteral("SignedInfo"), GNsDSig, assinatura));
    valores.assinatura = QString::fromLatin1(ssl.CalcHash(signedInfo, ssl.SSLDgst, outBase64, true));
    return valores;
}

// The same values with the canonical forms read straight from the text, without a tree: nothing when the
// text is not of the plain shape the reader takes (then the tree decides). `posicao` is where the
// signature `modelo` begins in `comModelo`.
std::optional<TValoresAssinatura> ValoresPeloTexto(TDFeSSL& ssl, const QString& comModelo, qsizetype posicao,
                                                   const QString& modelo, const QString& docElement,
                                                   const QString& idAttr) {
    static const QRegularExpression referencia(QStringLiteral("<Reference URI=\"#([A-Za-z0-9_.-]+)\">"));
    const QRegularExpressionMatch uri = referencia.match(modelo);
    if (!uri.hasMatch()) return std::nullopt;
    const QByteArray texto = comModelo.toUtf8();
    const QByteArray id = uri.captured(1).toLatin1(), pai = docElement.toUtf8(),
                     atributo = idAttr.isEmpty() ? QByteArray("Id") : idAttr.toUtf8();
    CanonicoTexto::TPedido pedido;
    pedido.atributo = atributo;
    pedido.valor = id;
    pedido.pai = pai;
    pedido.filho = texto.size() - QStringView(comModelo).mid(posicao).toUtf8().size();
    const std::optional<QByteArray> canonico = CanonicoTexto::Elemento(texto, pedido);
    if (!canonico) return std::nullopt;

    TValoresAssinatura valores;
    valores.digest = QString::fromLatin1(ssl.CalcHash(*canonico, ssl.SSLDgst, outBase64, false));
    // SignedInfo's canonical form from the signature alone: it declares its own default namespace and the
    // document above holds no other declaration the reader takes.
    QString preenchido = modelo;
    preenchido.replace(QStringLiteral("<DigestValue></DigestValue>"),
                       QStringLiteral("<DigestValue>") + valores.digest + QStringLiteral("</DigestValue>"));
    CanonicoTexto::TPedido pedidoSignedInfo;
    pedidoSignedInfo.nome = "SignedInfo";
    const std::optional<QByteArray> signedInfo = CanonicoTexto::Elemento(preenchido.toUtf8(), pedidoSignedInfo);
    if (!signedInfo) return std::nullopt;
    valores.assinatura = QString::fromLatin1(ssl.CalcHash(*signedInfo, ssl.SSLDgst, outBase64, true));
    return valores;
}

} // namespace

QString TDFeSSLXmlSignLibXml2::Assinar(const QString& conteudoXML, const QString& docElement, const QString&,
                                       const QString&, const QString&, const QString& idSignature,
                                       const QString& idAttr) {
    FpDFeSSL.CarregarCertificadoSeNecessario();
    // The normalisation at the end drops line breaks and a declaration of another encoding (the text is
    // UTF-8 from here on); doing it first makes the signature cover the text that is kept. A byte-order
    // mark is not content either: it would end up in the middle of a SOAP envelope.
    QString xml = SemDeclaracaoNaoUTF8NemQuebras(conteudoXML);
    if (xml.startsWith(QChar(0xFEFF))) xml.remove(0, 1);

    const qsizetype posicao = xml.lastIndexOf(QStringLiteral("</") + docElement + QLatin1Char('>'));
    const QString comModelo = InserirModeloAssinatura(xml, true, docElement, idSignature, idAttr);
    QString modelo = comModelo.mid(posicao, comModelo.size() - xml.size());

    std::optional<TValoresAssinatura> valores;
    if (CanonicoPeloTexto) valores = ValoresPeloTexto(FpDFeSSL, comModelo, posicao, modelo, docElement, idAttr);
    if (!valores) valores = ValoresPelaArvore(FpDFeSSL, comModelo, docElement, idAttr);
    const QString certificado = FpDFeSSL.DadosCertificado().DERBase64;

    modelo.replace(QStringLiteral("<DigestValue></DigestValue>"),
                   QStringLiteral("<DigestValue>") + valores->digest + QStringLiteral("</DigestValue>"));
    modelo.replace(QStringLiteral("<SignatureValue></SignatureValue>"), QStringLiteral("<SignatureValue>") +
                                                                            valores->assinatura +
                                                                            QStringLiteral("</SignatureValue>"));
    return NormalizarXMLAssinado(xml.left(posicao) + modelo + xml.mid(posicao), certificado);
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
    try {
        const TDocumentoXml doc = Ler(conteudoXML);
        const QString nomeAssinatura = signatureNode.isEmpty() ? QStringLiteral("Signature") : signatureNode;
        _xmlNode* assinatura = nullptr;
        _xmlNode* alvo = nullptr;
        for (_xmlNode* s : doc.Elementos(nomeAssinatura, GNsDSig)) {
            _xmlNode* a =
                Referenciado(doc,
                             TDocumentoXml::Atributo(doc.Elemento(QStringLiteral("Reference"), GNsDSig, s),
                                                     QStringLiteral("URI")),
                             idAttr);
            if (infElement.isEmpty() || TDocumentoXml::Nome(a) == infElement) {
                assinatura = s;
                alvo = a;
                break;
            }
        }
        if (!assinatura) throw EVzDFeException(QStringLiteral("Assinatura não encontrada"));

        _xmlNode* signedInfo = doc.Elemento(QStringLiteral("SignedInfo"), GNsDSig, assinatura);
        const QString c14n = TDocumentoXml::Atributo(
            doc.Elemento(QStringLiteral("CanonicalizationMethod"), GNsDSig, signedInfo),
            QStringLiteral("Algorithm"));
        if (c14n != GC14N && c14n != GC14NComentarios)
            throw EVzDFeException(QStringLiteral("Canonicalização não suportada: ") + c14n);
        bool comentarios = false;
        for (_xmlNode* t : doc.Elementos(QStringLiteral("Transform"), GNsDSig, signedInfo)) {
            const QString algoritmo = TDocumentoXml::Atributo(t, QStringLiteral("Algorithm"));
            if (algoritmo == GC14NComentarios)
                comentarios = true;
            else if (algoritmo != GEnveloped && algoritmo != GC14N)
                throw EVzDFeException(QStringLiteral("Transformação não suportada: ") + algoritmo);
        }
        if (doc.Elementos(QStringLiteral("Reference"), GNsDSig, signedInfo).size() != 1)
            throw EVzDFeException(QStringLiteral("A assinatura deve ter uma única referência"));
        const QString metodoDigest = TDocumentoXml::Atributo(
            doc.Elemento(QStringLiteral("DigestMethod"), GNsDSig, signedInfo), QStringLiteral("Algorithm"));
        const TMetodoDigest* metodo = nullptr;
        for (const auto& m : GMetodosDigest)
            if (metodoDigest == QLatin1String(m.uri)) metodo = &m;
        if (!metodo) throw EVzDFeException(QStringLiteral("DigestMethod não suportado: ") + metodoDigest);
        const QString metodoAssinatura =
            TDocumentoXml::Atributo(doc.Elemento(QStringLiteral("SignatureMethod"), GNsDSig, signedInfo),
                                    QStringLiteral("Algorithm"));
        const TSSLDgst digestAssinatura = LerAlgoritmoDigest(QStringLiteral("<SignatureMethod Algorithm=\"") +
                                                             metodoAssinatura + QStringLiteral("\"/>"));

        const QByteArray canonico =
            doc.Canonico(alvo, Contem(alvo, assinatura) ? assinatura : nullptr, comentarios);
        const QByteArray esperado =
            Base64(TDocumentoXml::Texto(doc.Elemento(QStringLiteral("DigestValue"), GNsDSig, signedInfo)));
        if (Resumo::Calcular(canonico, NomeDigestOpenSSL(metodo->digest)) != esperado)
            throw EVzDFeException(
                QStringLiteral("Resumo (DigestValue) não confere: o conteúdo assinado foi alterado"));

        const QByteArray der = Base64(
            TDocumentoXml::Texto(doc.Elemento(QStringLiteral("X509Certificate"), GNsDSig, assinatura)));
        if (der.isEmpty()) throw EVzDFeException(QStringLiteral("Certificado da assinatura não encontrado"));
        const TCertificadoA1 certificado = TCertificadoA1::LerPublico(der);
        const QByteArray valor =
            Base64(TDocumentoXml::Texto(doc.Elemento(QStringLiteral("SignatureValue"), GNsDSig, assinatura)));
        if (!certificado.Verificar(doc.Canonico(signedInfo, nullptr, c14n == GC14NComentarios), valor,
                                   NomeDigestOpenSSL(digestAssinatura)))
            throw EVzDFeException(QStringLiteral("Valor da assinatura (SignatureValue) não confere"));
        return true;
    } catch (const EVeloraErro& e) {
        msgErro = e.Mensagem();
        return false;
    }
}
