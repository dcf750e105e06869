#include "nfe/transmission/ssl/DFeSSLXmlSignClass.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/VzDFeException.h"
#include "nfe/transmission/ssl/DFeSSL.h"

#include <QRegularExpression>

namespace {

struct TAlgoritmoAssinatura {
    const char* nome;
    TSSLDgst digest;
};

const TAlgoritmoAssinatura GAlgoritmos[] = {
    {"rsa-sha1", dgstSHA1},
    {"rsa-sha256", dgstSHA256},
    {"rsa-sha512", dgstSHA512},
};

const QLatin1String GNamespacesAssinatura[] = {QLatin1String(NamespaceAssinatura),
                                               QLatin1String("http://www.w3.org/2001/04/xmldsig-more#")};

} // namespace

QString TDFeSSLXmlSignClass::Assinar(const QString&, const QString&, const QString&, const QString&,
                                     const QString&, const QString&, const QString&) {
    throw EVzDFeException(NomeClasse() + QStringLiteral(".Assinar, não implementado"));
}

bool TDFeSSLXmlSignClass::Validar(const QString&, const QString&, QString& msgErro) {
    msgErro.clear();
    throw EVzDFeException(QStringLiteral("\"Validar\" não suportado em: ") + NomeClasse());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const QString&, QString&, const QString&, const QString&,
                                              const QString&, const QString&, const QString&) {
    throw EVzDFeException(QStringLiteral("\"ValidarAssinatura\" não suportado em: ") + NomeClasse());
}

QString TDFeSSLXmlSignClass::InserirModeloAssinatura(const QString& xml, bool comX509Data,
                                                     const QString& docElement, const QString& idSignature,
                                                     const QString& idAttr) const {
    const QString uri = ExtrairURI(xml, docElement, idAttr);
    const QString modelo = MontarElementoSignature(uri, comX509Data, idSignature, FpDFeSSL.SSLDgst);
    const QString fim = QStringLiteral("</") + docElement + QLatin1Char('>');
    const qsizetype posicao = xml.lastIndexOf(fim);
    if (posicao < 0) throw EVzDFeException(QStringLiteral("Não encontrei final do elemento: ") + fim);
    return xml.left(posicao) + modelo + xml.mid(posicao);
}

QString TDFeSSLXmlSignClass::SemDeclaracaoNaoUTF8NemQuebras(const QString& xml) {
    QString r = xml;
    const qsizetype decl = PrimeiraInstrucao(r);
    if (decl >= 0 && r.mid(decl, 5).toLower() == QLatin1String("<?xml")) {
        const qsizetype fimDecl = r.indexOf(QLatin1String("?>"), decl);
        if (fimDecl > 0 && !DeclaraUTF8(r.mid(decl, fimDecl + 2 - decl))) r.remove(decl, fimDecl + 2 - decl);
    }
    // Only when there is one: removing copies the text.
    if (r.contains(QLatin1Char('\n'))) r.remove(QLatin1Char('\n'));
    if (r.contains(QLatin1Char('\r'))) r.remove(QLatin1Char('\r'));
    return r;
}

QString TDFeSSLXmlSignClass::NormalizarXMLAssinado(const QString& xml, const QString& certificadoBase64) {
    const QString r = SemDeclaracaoNaoUTF8NemQuebras(xml);

    const qsizetype sv = r.lastIndexOf(QLatin1String("<SignatureValue>"));
    if (sv < 0) return r;
    QString cauda = r.mid(sv);
    if (!certificadoBase64.isEmpty()) {
        const QString cert =
            QStringLiteral("<X509Certificate>") + certificadoBase64 + QStringLiteral("</X509Certificate>");
        const qsizetype ini = cauda.indexOf(QLatin1String("<X509Data>"));
        const qsizetype fim = ini < 0 ? -1 : cauda.indexOf(QLatin1String("</X509Data>"), ini);
        if (ini >= 0 && fim >= 0) {
            cauda.replace(ini + 10, fim - ini - 10, cert);
        } else {
            const qsizetype ki = cauda.indexOf(QLatin1String("<KeyInfo>"));
            const qsizetype kf = ki < 0 ? -1 : cauda.indexOf(QLatin1String("</KeyInfo>"), ki);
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
        for (qsizetype i = achados.size() - 2; i >= 0; --i)
            cauda.remove(achados[i].capturedStart(), achados[i].capturedLength());
    }
    const qsizetype fimKeyInfo = cauda.indexOf(QLatin1String("</KeyInfo>"));
    if (fimKeyInfo >= 0) {
        QString trecho = cauda.left(fimKeyInfo);
        trecho.remove(QLatin1Char(' '));
        cauda = trecho + cauda.mid(fimKeyInfo);
    }
    return r.left(sv) + cauda;
}

qsizetype TDFeSSLXmlSignClass::PrimeiraInstrucao(QStringView xml) {
    for (qsizetype i = xml.indexOf(QLatin1Char('<')); i >= 0; i = xml.indexOf(QLatin1Char('<'), i + 1))
        if (i + 1 < xml.size() && xml[i + 1] == QLatin1Char('?')) return i;
    return -1;
}

bool TDFeSSLXmlSignClass::DeclaraUTF8(const QString& xml) {
    const QString inicio = xml.left(50).toLower();
    const qsizetype encoding = inicio.indexOf(QLatin1String("encoding"));
    return encoding >= 0 && inicio.indexOf(QLatin1String("utf-8"), encoding) > encoding;
}

TSSLDgst TDFeSSLXmlSignClass::LerAlgoritmoDigest(const QString& xml) {
    static const QRegularExpression metodo(
        QStringLiteral("<(?:[\\w.-]+:)?SignatureMethod\\b[^>]*\\bAlgorithm\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch m = metodo.match(xml);
    QString resto;
    bool achou = false;
    if (m.hasMatch()) {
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
