/*
 * Holds the signer's text helpers, which run before signing and serve subclasses. They strip a
 * declaration of an encoding other than UTF-8 and all line breaks, and normalise the tail of a
 * signed XML from its last <SignatureValue> on. They also map the SignatureMethod algorithm URI to
 * a digest. The signing, validating and checking methods of this base class only raise.
 */
#include "nfe/transmission/ssl/DFeSSLXmlSignClass.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/VzDFeException.h"
#include "nfe/transmission/ssl/DFeSSL.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

struct TAlgoritmoAssinatura {
    const char* nome;
    TSSLDgst digest;
};

// LerAlgoritmoDigest looks names up here after cutting the namespace prefix from the algorithm URI
// and lowercasing the rest.
const TAlgoritmoAssinatura GAlgoritmos[] = {
    {"rsa-sha1", dgstSHA1},
    {"rsa-sha256", dgstSHA256},
    {"rsa-sha512", dgstSHA512},
};

// Either namespace may prefix the SignatureMethod algorithm.
const QLatin1String GNamespacesAssinatura[] = {QLatin1String(NamespaceAssinatura),
                                               QLatin1String("http://www.w3.org/2001/04/xmldsig-more#")};

} // namespace

QString TDFeSSLXmlSignClass::Assinar(const QString&, const QString&, const QString&, const QString&,
                                     const QString&, const QString&, const QString&) {
    throw EVzDFeException(NomeClasse() + QStringLiteral(".Assinar, não implementado"));
}

bool TDFeSSLXmlSignClass::Validar(const QString&, const QString&, QString& msgErro) {
    // Cleared before the throw, so the caller never keeps a message from an earlier call.
    msgErro.clear();
    throw EVzDFeException(QStringLiteral("\"Validar\" não suportado em: ") + NomeClasse());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const QString&, QString&, const QString&, const QString&,
                                              const QString&, const QString&, const QString&) {
    throw EVzDFeException(QStringLiteral("\"ValidarAssinatura\" não suportado em: ") + NomeClasse());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const TDocumentoXml&, QString&, const QString&, const QString&,
                                              const QString&) {
    throw EVzDFeException(QStringLiteral("\"ValidarAssinatura\" não suportado em: ") + NomeClasse());
}

// Converts to UTF-8, works in place on the bytes, and converts back.
QString TDFeSSLXmlSignClass::SemDeclaracaoNaoUTF8NemQuebras(const QString& xml) {
    QByteArray texto = xml.toUtf8();
    SemDeclaracaoNaoUTF8NemQuebras(texto);
    return QString::fromUtf8(texto);
}

void TDFeSSLXmlSignClass::SemDeclaracaoNaoUTF8NemQuebras(QByteArray& xml) {
    qsizetype inicioDecl = -1, fimDecl = -1;
    // Only the first processing instruction is examined; "<?xml" is matched in any case, and the
    // slice is clamped to the end of the text.
    const qsizetype decl = PrimeiraInstrucao(xml);
    if (decl >= 0 && QByteArrayView(xml).sliced(decl, std::min<qsizetype>(5, xml.size() - decl))
                             .compare("<?xml", Qt::CaseInsensitive) == 0) {
        const qsizetype fim = xml.indexOf("?>", decl);
        // A declaration that names UTF-8 is kept. One that names another encoding, or none, is
        // marked for removal up to and including its "?>".
        if (fim > 0 && !DeclaraUTF8(QString::fromUtf8(QByteArrayView(xml).sliced(decl, fim + 2 - decl)))) {
            inicioDecl = decl;
            fimDecl = fim + 2;
        }
    }
    // Only when there is something to drop: the text is usually written on one line.
    if (inicioDecl < 0 && !xml.contains('\n') && !xml.contains('\r')) return;
    char* d = xml.data();
    qsizetype escrito = 0;
    // Compacts in one pass: the write index never passes the read index, so bytes move forward
    // within the same buffer. Example: "<a>\r\n<b/>" becomes "<a><b/>".
    for (qsizetype i = 0, n = xml.size(); i < n; ++i) {
        if (i == inicioDecl) {
            // Jumps to the last byte of the declaration; the loop's increment then steps past
            // "?>".
            i = fimDecl - 1;
            continue;
        }
        if (d[i] != '\n' && d[i] != '\r') d[escrito++] = d[i];
    }
    xml.truncate(escrito);
}

QString TDFeSSLXmlSignClass::NormalizarXMLAssinado(const QString& xml, const QString& certificadoBase64) {
    const QString r = SemDeclaracaoNaoUTF8NemQuebras(xml);

    // Only the text from the last <SignatureValue> on is changed; everything before it is returned
    // as the first step left it.
    const qsizetype sv = r.lastIndexOf(QLatin1String("<SignatureValue>"));
    if (sv < 0) return r;
    QString cauda = r.mid(sv);
    if (!certificadoBase64.isEmpty()) {
        const QString cert =
            QStringLiteral("<X509Certificate>") + certificadoBase64 + QStringLiteral("</X509Certificate>");
        const qsizetype ini = cauda.indexOf(QLatin1String("<X509Data>"));
        const qsizetype fim = ini < 0 ? -1 : cauda.indexOf(QLatin1String("</X509Data>"), ini);
        if (ini >= 0 && fim >= 0) {
            // 10 is the length of "<X509Data>"; the whole content between that tag and </X509Data>
            // becomes the single given certificate.
            cauda.replace(ini + 10, fim - ini - 10, cert);
        } else {
            const qsizetype ki = cauda.indexOf(QLatin1String("<KeyInfo>"));
            const qsizetype kf = ki < 0 ? -1 : cauda.indexOf(QLatin1String("</KeyInfo>"), ki);
            // Without X509Data, the KeyInfo content (9 is the length of "<KeyInfo>") is replaced
            // by a new X509Data holding the certificate; with neither element, the tail stays as
            // it is.
            if (ki >= 0 && kf >= 0)
                cauda.replace(ki + 9, kf - ki - 9,
                              QStringLiteral("<X509Data>") + cert + QStringLiteral("</X509Data>"));
        }
    } else {
        // Only the last certificate stays.
        static const QRegularExpression certificado(QStringLiteral("<X509Certificate>.*?</X509Certificate>"));
        QList<QRegularExpressionMatch> achados;
        for (auto it = certificado.globalMatch(cauda); it.hasNext();)
            achados.append(it.next());
        // Removes every match but the last one, going backwards so that earlier offsets stay valid
        // after each removal.
        for (qsizetype i = achados.size() - 2; i >= 0; --i)
            cauda.remove(achados[i].capturedStart(), achados[i].capturedLength());
    }
    // Spaces are dropped from the tail up to the first </KeyInfo>, which covers the signature
    // value and the certificate text; spaces after it stay.
    const qsizetype fimKeyInfo = cauda.indexOf(QLatin1String("</KeyInfo>"));
    if (fimKeyInfo >= 0) {
        QString trecho = cauda.left(fimKeyInfo);
        trecho.remove(QLatin1Char(' '));
        cauda = trecho + cauda.mid(fimKeyInfo);
    }
    return r.left(sv) + cauda;
}

namespace {

template <typename Texto> qsizetype PrimeiraInstrucaoEm(Texto xml) {
    // Returns the first '<' directly followed by '?', wherever it lies in the text, not only at
    // its start.
    for (qsizetype i = xml.indexOf('<'); i >= 0; i = xml.indexOf('<', i + 1))
        if (i + 1 < xml.size() && xml[i + 1] == '?') return i;
    return -1;
}

} // namespace

qsizetype TDFeSSLXmlSignClass::PrimeiraInstrucao(QStringView xml) {
    return PrimeiraInstrucaoEm(xml);
}

qsizetype TDFeSSLXmlSignClass::PrimeiraInstrucao(QByteArrayView xml) {
    return PrimeiraInstrucaoEm(xml);
}

bool TDFeSSLXmlSignClass::DeclaraUTF8(const QString& xml) {
    const QString inicio = xml.left(50).toLower();
    const qsizetype encoding = inicio.indexOf(QLatin1String("encoding"));
    // Needs "utf-8" after the word "encoding" within the first 50 characters, lowercased; a longer
    // declaration, or text before it, fails the test.
    return encoding >= 0 && inicio.indexOf(QLatin1String("utf-8"), encoding) > encoding;
}

TSSLDgst TDFeSSLXmlSignClass::LerAlgoritmoDigest(const QString& xml) {
    // Matches SignatureMethod with or without a namespace prefix and captures its Algorithm value
    // in single or double quotes.
    static const QRegularExpression metodo(
        QStringLiteral("<(?:[\\w.-]+:)?SignatureMethod\\b[^>]*\\bAlgorithm\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch m = metodo.match(xml);
    QString resto;
    bool achou = false;
    if (m.hasMatch()) {
        // achou stays false when there is no method element or its URI starts with neither
        // namespace.
        for (const QLatin1String ns : GNamespacesAssinatura)
            if (m.captured(1).startsWith(ns)) {
                resto = m.captured(1).mid(ns.size()).toLower();
                achou = true;
            }
    }
    if (!achou)
        throw EVzDFeException(QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
    for (const auto& a : GAlgoritmos)
        if (resto == QLatin1String(a.nome)) return a.digest;
    throw EVzDFeException(QStringLiteral("Digest Algorithm, \"") + resto +
                          QStringLiteral("\" não suportado"));
}
