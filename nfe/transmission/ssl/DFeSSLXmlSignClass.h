#pragma once

#include "nfe/transmission/ssl/SSLTipos.h"

#include <QByteArray>
#include <QString>

class TDFeSSL;
class TDocumentoXml;

// The XML signer: enveloped signature, schema validation and signature check. This base class raises.
class TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL& ssl) : FpDFeSSL(ssl) {}
    virtual ~TDFeSSLXmlSignClass() = default;
    TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
    TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

    virtual QString NomeClasse() const { return QStringLiteral("TDFeSSLXmlSignClass"); }

    virtual QString Assinar(const QString& conteudoXML, const QString& docElement, const QString& infElement,
                            const QString& signatureNode, const QString& selectionNamespaces,
                            const QString& idSignature, const QString& idAttr);
    virtual bool Validar(const QString& conteudoXML, const QString& arqSchema, QString& msgErro);
    virtual bool VerificarAssinatura(const QString& conteudoXML, QString& msgErro, const QString& infElement,
                                     const QString& signatureNode, const QString& selectionNamespaces,
                                     const QString& idSignature, const QString& idAttr);
    // The same check on a document already parsed.
    virtual bool VerificarAssinatura(const TDocumentoXml& documento, QString& msgErro,
                                     const QString& infElement, const QString& signatureNode,
                                     const QString& idAttr);

    static QString NormalizarXMLAssinado(const QString& xml, const QString& certificadoBase64);
    // The first steps of the normalisation: a declaration of another encoding and every line break go.
    static QString SemDeclaracaoNaoUTF8NemQuebras(const QString& xml);
    // The same in place on UTF-8, in one pass over the text.
    static void SemDeclaracaoNaoUTF8NemQuebras(QByteArray& xml);
    static TSSLDgst LerAlgoritmoDigest(const QString& xml);
    // Within the first 50 characters, "encoding" comes before "utf-8" (in any case).
    static bool DeclaraUTF8(const QString& xml);
    // Where the first "<?" stands, or -1: a scan for '<' (a substring search over a whole NF-e costs
    // several times more).
    static qsizetype PrimeiraInstrucao(QStringView xml);
    static qsizetype PrimeiraInstrucao(QByteArrayView xml);

protected:
    TDFeSSL& FpDFeSSL;
};
