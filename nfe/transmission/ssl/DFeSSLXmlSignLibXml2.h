#pragma once

#include "nfe/transmission/ssl/DFeSSLXmlSignClass.h"

// The signer on libxml2: inclusive C14N of the referenced element in its document (so it keeps the
// namespace it inherits), digest and RSA signature through the facade's crypto back-end. Schema
// validation and the signature check use libxml2 and OpenSSL directly. The canonical forms to sign are
// read straight from the text when it is of the plain shape this system writes (CanonicoTexto), which
// spares the tree; anything else goes through libxml2.
class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
public:
    using TDFeSSLXmlSignClass::TDFeSSLXmlSignClass;
    // Off, every document is signed through libxml2's tree (the reference the text reader is held to).
    bool CanonicoPeloTexto = true;
    QString NomeClasse() const override { return QStringLiteral("TDFeSSLXmlSignLibXml2"); }

    QString Assinar(const QString& conteudoXML, const QString& docElement, const QString& infElement,
                    const QString& signatureNode, const QString& selectionNamespaces,
                    const QString& idSignature, const QString& idAttr) override;
    bool Validar(const QString& conteudoXML, const QString& arqSchema, QString& msgErro) override;
    bool VerificarAssinatura(const QString& conteudoXML, QString& msgErro, const QString& infElement,
                             const QString& signatureNode, const QString& selectionNamespaces,
                             const QString& idSignature, const QString& idAttr) override;
    bool VerificarAssinatura(const TDocumentoXml& documento, QString& msgErro, const QString& infElement,
                             const QString& signatureNode, const QString& idAttr) override;
};
