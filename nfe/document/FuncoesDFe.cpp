/*
 * Builds and checks fiscal document identifiers: the access key with its random numeric code, and
 * the DI, RE, drawback, RECOPI and NVE numbers. It also builds the XML signature template, finds a
 * document's Id attribute in text or bytes, and hashes the CSRT. Check digits use Validador's
 * modulo-11 helpers or a local variant weighted from one. Years are checked against the current
 * two-digit year. Random codes come from OpenSSL's RAND_bytes.
 */
#include "nfe/document/FuncoesDFe.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/VzDFeException.h"
#include "platform/core/PaginaCodigo.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

#include <QCryptographicHash>
#include <QDate>

#include <openssl/rand.h>

#include <cstdint>
#include <utility>

namespace {

int DigitoMod11(const QString& digitos, int n, int maxPeso) {
    return Validador::Interno::Mod11(Validador::Interno::SomaCiclica(digitos, n, maxPeso));
}

// The modulo-11 digit of the first n digits weighted 1, 2 ... n from the rightmost of them.
int DigitoMod11DesdeUm(const QString& digitos, int n) {
    // With digitos "123" and n 3, the sum is 3·1 + 2·2 + 1·3 = 10.
    int soma = 0;
    for (int i = n - 1, peso = 1; i >= 0; --i, ++peso)
        soma += (digitos[i].unicode() - '0') * peso;
    return Validador::Interno::Mod11(soma);
}

int Digito(const QString& digitos, int posicao) {
    return digitos[posicao - 1].unicode() - '0';
}

int AnoCorrente2Digitos() {
    return QDate::currentDate().year() % 100;
}

bool AnoNaJanela(const QString& digitos, int posicao, int margem) {
    // Reads the two digits at the 1-based posicao; text that is not a number reads as 0. Both ends
    // of the window are included.
    const int ano = digitos.mid(posicao - 1, 2).toInt();
    const int atual = AnoCorrente2Digitos();
    return ano >= atual - margem && ano <= atual + margem;
}

// Zero-filled to the width; a longer text keeps its first characters.
QString Campo(const QString& digitos, int largura) {
    return Texto::ZerosEsquerda(digitos, largura).left(largura);
}

// A uniform draw below the bound from the cryptographic generator (rejection keeps it unbiased).
std::uint32_t SortearAbaixoDe(std::uint32_t limite) {
    // teto is the largest multiple of limite that does not exceed UINT32_MAX. For limite 99999999
    // it is 4199999958, which is 42 times limite, so each result below limite has exactly 42
    // accepted draws. limite must not be zero.
    const std::uint32_t teto = UINT32_MAX - UINT32_MAX % limite;
    for (;;) {
        std::uint32_t v = 0;
        // Any result other than 1 means the generator failed, and the draw stops with
        // EVzDFeException.
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1)
            throw EVzDFeException(QStringLiteral("Falha no gerador de números aleatórios"));
        if (v < teto) return v % limite;
    }
}

} // namespace

int GerarCodigoNumerico(int nNF) {
    for (;;) {
        // Draws a number from 0 to 99999998, which fits the eight-digit field of the key, and
        // repeats until ValidarCodigoNumerico accepts it for nNF.
        const int codigo = int(SortearAbaixoDe(99999999));
        if (ValidarCodigoNumerico(codigo, nNF)) return codigo;
    }
}

QString MontarChaveAcesso(int cUF, const QDateTime& dataEmissao, const QString& cnpjCpf, int serie, int nNF,
                          int tpEmis, int cNF, int modelo) {
    // cNF of -1 or 0 draws a random code. Any value below -1 becomes 0 and is kept, because the
    // else branch skips the draw; positive values pass through unchanged.
    if (cNF == -1) cNF = 0;
    if (cNF == 0)
        cNF = GerarCodigoNumerico(nNF);
    else if (cNF < -1)
        cNF = 0;
    const QDate d = dataEmissao.date();
    // Nine fixed-width fields, 2+2+2+14+2+3+9+1+8 = 43 digits: state, two-digit year and month of
    // issue, the document from DocumentoLimpo, model, series, number, emission type and numeric
    // code.
    const QString chave43 =
        Campo(QString::number(cUF), 2) + Texto::IntToStrZero(d.year() % 100, 2) +
        Texto::IntToStrZero(d.month(), 2) + Campo(Validador::DocumentoLimpo(cnpjCpf), 14) +
        Campo(QString::number(modelo), 2) + Campo(QString::number(serie), 3) +
        Campo(QString::number(nNF), 9) + Campo(QString::number(tpEmis), 1) + Campo(QString::number(cNF), 8);
    int dv = 0;
    CalcularDVChave(dv, chave43);
    return chave43 + QString::number(dv);
}

QString FormatarChaveEmGrupos(const QString& chave) {
    // Groups of four separated by spaces, so 44 digits give 11 groups. The trailing space is
    // trimmed, and empty input gives empty text.
    const QString d = ChaveLimpa(chave);
    QString r;
    for (qsizetype i = 0; i < d.size(); i += 4)
        r += d.mid(i, 4) + QLatin1Char(' ');
    return r.trimmed();
}

bool ValidarNumeroDIComDigito(const QString& nDI) {
    const QString d = Texto::SomenteNumeros(nDI);
    // Only digits count, and there must be 11 or 12 of them. The first digit must be 2 or 4,
    // digits 2 and 3 must be within one year of the current year, and the last digit must equal
    // the modulo-11 digit of all the digits before it.
    if (d.size() != 11 && d.size() != 12) return false;
    if (d[0] != QLatin1Char('2') && d[0] != QLatin1Char('4')) return false;
    if (!AnoNaJanela(d, 2, 1)) return false;
    return DigitoMod11(d, int(d.size()) - 1, 9) == Digito(d, int(d.size()));
}

bool ValidarNumeroDI(const QString& nDI) {
    // Needs exactly 12 characters, all numeric, with the year in the first two. There is no check
    // digit, and punctuation is not stripped.
    return nDI.size() == 12 && Texto::TextoNumerico(nDI) && AnoNaJanela(nDI, 1, 1);
}

bool ValidarNumeroRE(const QString& nRE) {
    if (nRE.isEmpty() || nRE == QLatin1String("000000000000")) return true;
    if (nRE.size() != 12 || !Texto::TextoNumerico(nRE) || !AnoNaJanela(nRE, 1, 1)) return false;
    // Positions 10 to 12 form a sequence that must lie in 001 to 999, so a number ending in "000"
    // fails. An all-zero number has already passed above.
    const int sequencia = nRE.mid(9, 3).toInt();
    return sequencia >= 1 && sequencia <= 999;
}

bool ValidarNumeroDrawback(const QString& nDraw) {
    QString d = Texto::SomenteNumeros(nDraw);
    // An 11-digit number drops its first two digits. The remaining nine need a year within two of
    // the current one at positions 1 and 2, and a ninth digit equal to the modulo-11 digit of the
    // first eight.
    if (d.size() == 11) d = d.mid(2);
    if (d.size() != 9 || !AnoNaJanela(d, 1, 2)) return false;
    return DigitoMod11(d, 8, 9) == Digito(d, 9);
}

bool ValidarNumeroRECOPI(const QString& nRECOPI) {
    const QString d = Texto::SomenteNumeros(nRECOPI);
    // Two chained check digits: digit 19 checks the first 18 digits, and digit 20 checks the first
    // 19, the 19th included.
    return d.size() == 20 && DigitoMod11DesdeUm(d, 18) == Digito(d, 19) &&
           DigitoMod11DesdeUm(d, 19) == Digito(d, 20);
}

bool ValidarCodigoNVE(const QString& nve) {
    if (nve.size() != 6) return false;
    for (int i = 0; i < 2; ++i) {
        const char16_t c = nve[i].unicode();
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return Texto::TextoNumerico(nve.mid(2));
}

bool XmlContemAssinatura(const QString& xml) {
    // A case-insensitive substring test, so "<Signature" and "<SignatureValue" both match, while a
    // prefixed "<ds:Signature" does not.
    return xml.contains(QLatin1String("<signature"), Qt::CaseInsensitive);
}

QString MontarElementoSignature(const QString& uri, bool comCertificado, const QString& atributoSignature,
                                TSSLDgst digest) {
    const QString ns = QString::fromLatin1(NamespaceAssinatura);
    QString metodo = ns + QLatin1String("rsa-sha1"), digestMetodo = ns + QLatin1String("sha1");
    if (digest == dgstSHA256) {
        metodo = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
        digestMetodo = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
    } else if (digest == dgstSHA512) {
        metodo = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha512");
        digestMetodo = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha512");
    }
    const QString c14n = QString::fromLatin1(AlgoritmoC14N);
    const QString referencia = uri.isEmpty() ? QString() : QLatin1Char('#') + uri;
    // atributoSignature is inserted right after the closing quote of the xmlns value, so a
    // non-empty one needs its own leading space. DigestValue, SignatureValue and X509Certificate
    // are emitted empty.
    return QStringLiteral("<Signature xmlns=\"") + ns + QLatin1Char('"') + atributoSignature +
           QStringLiteral("><SignedInfo><CanonicalizationMethod Algorithm=\"") + c14n +
           QStringLiteral("\" /><SignatureMethod Algorithm=\"") + metodo +
           QStringLiteral("\" /><Reference URI=\"") + referencia +
           QStringLiteral("\"><Transforms><Transform Algorithm=\"") + ns +
           QStringLiteral("enveloped-signature\" /><Transform Algorithm=\"") + c14n +
           QStringLiteral("\" /></Transforms><DigestMethod Algorithm=\"") + digestMetodo +
           QStringLiteral("\" /><DigestValue></DigestValue></Reference></SignedInfo>"
                          "<SignatureValue></SignatureValue><KeyInfo>") +
           (comCertificado ? QStringLiteral("<X509Data><X509Certificate></X509Certificate></X509Data>")
                           : QString()) +
           QStringLiteral("</KeyInfo></Signature>");
}

namespace {

// Where the id's value stands (start, length; -1 when absent), on UTF-16 or UTF-8 text alike: the
// delimiters are ASCII. `abertura` is "<" and the element's name, or empty for the first element.
template <typename Texto> std::pair<qsizetype, qsizetype> LimitesURI(Texto xml, Texto abertura, Texto nomeIgual) {
    qsizetype inicio = 0;
    if (!abertura.isEmpty()) {
        inicio = xml.indexOf(abertura);
        if (inicio < 0) return {-1, 0};
    }
    const qsizetype achado = xml.indexOf(nomeIgual, inicio);
    if (achado < 0) return {-1, 0};
    // The search starts two characters past the name, which for the default name is past "Id", and
    // only double quotes delimit the value. For `<infNFe Id="NFe123">` with element infNFe, "Id="
    // is found at 8 and the quotes at 11 and 18, giving {12, 6}, which is NFe123.
    const qsizetype aspas1 = xml.indexOf('"', achado + 2);
    if (aspas1 < 0) throw EVzDFeException(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    const qsizetype aspas2 = xml.indexOf('"', aspas1 + 1);
    if (aspas2 < 0) throw EVzDFeException(QStringLiteral("Não encontrei inicio do URI: aspas final"));
    return {aspas1 + 1, aspas2 - aspas1 - 1};
}

} // namespace

QString ExtrairURI(const QString& xml, const QString& elemento, const QString& atributo) {
    const QString abertura = elemento.isEmpty() ? QString() : QLatin1Char('<') + elemento;
    const QString nomeIgual = (atributo.isEmpty() ? QStringLiteral("Id") : atributo) + QLatin1Char('=');
    const auto [inicio, tamanho] = LimitesURI<QStringView>(xml, abertura, nomeIgual);
    return inicio < 0 ? QString() : xml.sliced(inicio, tamanho);
}

QByteArray ExtrairURI(QByteArrayView xml, QByteArrayView elemento, QByteArrayView atributo) {
    const QByteArray abertura = elemento.isEmpty() ? QByteArray() : '<' + elemento.toByteArray();
    const QByteArray nomeIgual = (atributo.isEmpty() ? QByteArray("Id") : atributo.toByteArray()) + '=';
    const auto [inicio, tamanho] = LimitesURI<QByteArrayView>(xml, abertura, nomeIgual);
    return inicio < 0 ? QByteArray() : xml.sliced(inicio, tamanho).toByteArray();
}

QString CalcularHashCSRT(const QString& csrt, const QString& chave) {
    // csrt and chave are joined and encoded as Windows-1252 before hashing. The 20-byte SHA-1
    // digest becomes 28 Base64 characters.
    const QByteArray bytes = PaginaCodigo::ParaWindows1252(csrt + chave);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toBase64());
}
