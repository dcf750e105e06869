/*
 * Writes an enveloped XML-DSig Signature element from the four stored values through the
 * generator, replacing its previous output. SignedInfo holds the C14N canonicalisation method, the
 * RSA-SHA1 signature method, and a Reference to URI. That Reference carries the
 * enveloped-signature and C14N transforms, a SHA-1 digest method and DigestValue. SignatureValue
 * and KeyInfo with the certificate follow SignedInfo, and each value is written by wCampo, whose
 * alerts decide the result.
 */
#include "nfe/document/Signature.h"

#include "nfe/document/FuncoesDFe.h"

namespace {
// The library's constants, converted to QString once for all calls.
const QString NamespaceDSig = QString::fromLatin1(NamespaceAssinatura);
const QString C14N = QString::fromLatin1(AlgoritmoC14N);
} // namespace

void TSignature::Assign(const TSignature& origem) {
    URI = origem.URI;
    DigestValue = origem.DigestValue;
    SignatureValue = origem.SignatureValue;
    X509Certificate = origem.X509Certificate;
}

void TSignature::Clear() {
    URI.clear();
    DigestValue.clear();
    SignatureValue.clear();
    X509Certificate.clear();
}

bool TSignature::GerarXML() {
    FGerador.SetArquivoFormatoXML({});
    FGerador.Opcoes().TagVaziaNoFormatoResumido = false;
    // Self-closing tags raise the indentation level with no end call; these tags take it back.
    FGerador.SetIgnorarTagIdentacao(QStringLiteral("|Reference URI|SignatureMethod|Transform Algorithm=\"") +
                                    C14N.left(C14N.indexOf(QLatin1String("/TR")) + 3) +
                                    QStringLiteral("|/Transforms|/Reference|"));
    // Builds a self-closing algorithm entry. For example, ("DigestMethod", ns + "sha1") gives
    // `DigestMethod Algorithm="<ns>sha1" /`, and the trailing " /" makes wGrupo write it as an
    // empty tag.
    auto algoritmo = [](const QString& elemento, const QString& uri) {
        return elemento + QStringLiteral(" Algorithm=\"") + uri + QStringLiteral("\" /");
    };
    FGerador.wGrupo(QStringLiteral("Signature xmlns=\"") + NamespaceDSig + QLatin1Char('"'),
                    QStringLiteral("XS01"));
    FGerador.wGrupo(QStringLiteral("SignedInfo"), QStringLiteral("XS02"));
    FGerador.wGrupo(algoritmo(QStringLiteral("CanonicalizationMethod"), C14N), QStringLiteral("XS03"));
    FGerador.wGrupo(algoritmo(QStringLiteral("SignatureMethod"), NamespaceDSig + QStringLiteral("rsa-sha1")),
                    QStringLiteral("XS05"));
    // URI is written as stored, normally "#" followed by the signed element's Id.
    FGerador.wGrupo(QStringLiteral("Reference URI=\"") + URI + QLatin1Char('"'), QStringLiteral("XS07"));
    FGerador.wGrupo(QStringLiteral("Transforms"), QStringLiteral("XS10"));
    FGerador.wGrupo(
        algoritmo(QStringLiteral("Transform"), NamespaceDSig + QStringLiteral("enveloped-signature")),
        QStringLiteral("SX12"));
    FGerador.wGrupo(algoritmo(QStringLiteral("Transform"), C14N), QStringLiteral("SX12"));
    // Both Transform entries are self-closing, so only the Transforms group itself needs this
    // closing call.
    FGerador.wGrupo(QStringLiteral("/Transforms"));
    FGerador.wGrupo(algoritmo(QStringLiteral("DigestMethod"), NamespaceDSig + QStringLiteral("sha1")),
                    QStringLiteral("XS15"));
    FGerador.wCampo(tcStr, QStringLiteral("XS17"), QStringLiteral("DigestValue"), 0, 999, 1, DigestValue,
                    QStringLiteral("Digest Value"), false);
    FGerador.wGrupo(QStringLiteral("/Reference"));
    FGerador.wGrupo(QStringLiteral("/SignedInfo"));
    FGerador.wCampo(tcStr, QStringLiteral("XS18"), QStringLiteral("SignatureValue"), 0, 999, 1,
                    SignatureValue, QStringLiteral("Signature Value"), false);
    FGerador.wGrupo(QStringLiteral("KeyInfo"), QStringLiteral("XS19"));
    FGerador.wGrupo(QStringLiteral("X509Data"), QStringLiteral("XS20"));
    FGerador.wCampo(tcStr, QStringLiteral("XS21"), QStringLiteral("X509Certificate"), 0, 999, 1,
                    X509Certificate, QStringLiteral("X509 Certificate"), false);
    FGerador.wGrupo(QStringLiteral("/X509Data"));
    FGerador.wGrupo(QStringLiteral("/KeyInfo"));
    FGerador.wGrupo(QStringLiteral("/Signature"));
    return FGerador.ListaDeAlertas().isEmpty();
}
