/*
 * Loads a client certificate into the crypto back-end from one of the sources kept by the TDFeSSL
 * facade, then serves its data to callers. CarregarCertificado picks the source and calls one of
 * the CarregarCertificadoDe* methods. It then fills FpDadosCertificado through
 * LerInfoCertificadoCarregado and sets FpCertificadoLido; on any exception it unloads and
 * rethrows. The Cert* getters trigger this load lazily. Operations only a concrete back-end can do
 * raise through NaoSuportado here, and so does CarregarCertificadoDeDadosPFX, which both the file
 * and the URL paths end in.
 */
#include "nfe/transmission/ssl/DFeSSLCryptClass.h"

#include "nfe/document/VzDFeException.h"
#include "nfe/transmission/ssl/DFeSSL.h"
#include "platform/core/ArquivoAtomico.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace {

// Switches a facade setting off for the duration of a block.
class TSemCertificadoHttp {
public:
    // Saves the current value so that the destructor restores it even when the block is left by an
    // exception.
    explicit TSemCertificadoHttp(TDFeSSL& ssl) : FSSL(ssl), FAnterior(ssl.UseCertificateHTTP) {
        ssl.UseCertificateHTTP = false;
    }
    ~TSemCertificadoHttp() { FSSL.UseCertificateHTTP = FAnterior; }

private:
    TDFeSSL& FSSL;
    bool FAnterior;
};

} // namespace

// Always throws; the [[noreturn]] declaration lets the unsupported overrides below end without a
// return statement.
void TDFeSSLCryptClass::NaoSuportado(const char* operacao) const {
    throw EVzDFeException(
        QStringLiteral("\"%1\" não suportado em: %2").arg(QLatin1String(operacao), NomeClasse()));
}

QByteArray TDFeSSLCryptClass::GetCertPFXData() {
    return FpDFeSSL.DadosPFX();
}

// Reads the whole file into the facade's PFX bytes, then parses them through
// CarregarCertificadoDeDadosPFX; a missing file and an unreadable one raise the same not-found
// message.
void TDFeSSLCryptClass::CarregarCertificadoDeArquivoPFX() {
    const QString arquivo = FpDFeSSL.ArquivoPFX();
    QFile f(arquivo);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        throw EVzDFeException(QStringLiteral("Arquivo: ") + arquivo + QStringLiteral(" não encontrado"));
    FpDFeSSL.SetDadosPFX(f.readAll());
    CarregarCertificadoDeDadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDeURLPFX() {
    // Both sources are read now: loading bytes empties the others.
    const QString url = FpDFeSSL.URLPFX();
    const QString cache = FpDFeSSL.ArquivoPFX();
    // A certificate is only taken from a server whose identity TLS has verified.
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        throw EVzDFeException(
            QStringLiteral("Certificado só pode ser obtido de endereço https: %1").arg(url));
    // Stays empty when there is no cached file, and the downloaded certificate's CNPJ is then not
    // compared with anything.
    QString cnpjAtual;
    // A cached copy is loaded and kept unless it expires within 15 days; even then it is kept if
    // the file was already written today, so a certificate near expiry is downloaded at most once
    // a day. Example: expiry 10 days away and the cache modified yesterday means the code goes on
    // to download.
    if (!cache.isEmpty() && QFile::exists(cache)) {
        CarregarCertificadoDeArquivoPFX();
        LerInfoCertificadoCarregado();
        cnpjAtual = FpDadosCertificado.CNPJ();
        const QDate hoje = QDate::currentDate();
        // Days from today to the expiry date in local time; this is negative for an expired
        // certificate, which is downloaded again unless the cache is from today.
        const qint64 dias = hoje.daysTo(FpDadosCertificado.DataVenc.toLocalTime().date());
        if (dias > 15 || QFileInfo(cache).lastModified().date() >= hoje) return;
    }
    QByteArray dados;
    {
        // The download goes without the client certificate: the facade's UseCertificateHTTP is
        // false only inside this block.
        TSemCertificadoHttp semCertificado(FpDFeSSL);
        dados = FpDFeSSL.HTTPGet(url);
    }
    const int codigo = FpDFeSSL.HTTPResultCode();
    // Accepts only 200, 201 and 202, the same range Enviar accepts.
    if (codigo < 200 || codigo > 202)
        throw EVzDFeException(
            QStringLiteral("Http erro %1, baixando Certificado de %2").arg(codigo).arg(url));
    const QString invalido = QStringLiteral("Certificado obtido de %1 é inválido").arg(url);
    if (dados.isEmpty()) throw EVzDFeException(invalido);
    FpDFeSSL.SetDadosPFX(dados);
    // The cached certificate, if one was loaded above, is unloaded before the new bytes are
    // parsed.
    DescarregarCertificado();
    // Any failure while parsing or reading the downloaded bytes is reported as an invalid
    // certificate from that URL.
    try {
        CarregarCertificadoDeDadosPFX();
        LerInfoCertificadoCarregado();
    } catch (const std::exception&) {
        throw EVzDFeException(invalido);
    }
    // Refuses a download whose CNPJ differs from the cached certificate's, so the cache is never
    // replaced by a certificate of another CNPJ.
    if (!cnpjAtual.isEmpty() && FpDadosCertificado.CNPJ() != cnpjAtual)
        throw EVzDFeException(
            QStringLiteral("CNPJ do Certificado obtido de %1 é diferente do CNPJ atual").arg(url));
    // The cache is rewritten only after every check above has passed.
    if (!cache.isEmpty()) TArquivoAtomico::Gravar(cache, dados);
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX() {
    throw EVzDFeException(QStringLiteral("\"CarregarCertificadoDeDadosPFX\" não implementado em: ") +
                          NomeClasse());
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() {
    NaoSuportado("CarregarCertificadoDeNumeroSerie");
}

// Clears the certificate data and the list but not FpCertificadoLido; DescarregarCertificado does
// both.
void TDFeSSLCryptClass::Clear() {
    FpDadosCertificado.Clear();
    FpListaCertificados.Clear();
}

QByteArray TDFeSSLCryptClass::CalcHash(const QByteArray&, TSSLDgst, bool) {
    NaoSuportado("CalcHash");
}

bool TDFeSSLCryptClass::ValidarHash(const QByteArray&, TSSLDgst, const QByteArray&, bool) {
    NaoSuportado("ValidarHash");
}

void TDFeSSLCryptClass::DescarregarCertificado() {
    Clear();
    FpCertificadoLido = false;
}

QString TDFeSSLCryptClass::SelecionarCertificado() {
    NaoSuportado("SelecionarCertificado");
}
void TDFeSSLCryptClass::LerCertificadosStore() {
    NaoSuportado("LerCertificadosStore");
}
bool TDFeSSLCryptClass::CarregarCertificadoPublico(const QByteArray&) {
    NaoSuportado("CarregarCertificadoPublico");
}

// A non-empty URL takes precedence even when bytes or a file are also set; the URL path then uses
// ArquivoPFX as its cache.
void TDFeSSLCryptClass::CarregarCertificado() {
    DescarregarCertificado();
    Clear();
    try {
        if (!FpDFeSSL.URLPFX().isEmpty())
            CarregarCertificadoDeURLPFX();
        else if (!FpDFeSSL.DadosPFX().isEmpty())
            CarregarCertificadoDeDadosPFX();
        else if (!FpDFeSSL.ArquivoPFX().isEmpty())
            CarregarCertificadoDeArquivoPFX();
        else if (!FpDFeSSL.NumeroSerie().isEmpty())
            CarregarCertificadoDeNumeroSerie();
        else
            throw EVzDFeException(
                QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
        // Runs again after the URL path, which has already called it; the other paths get their
        // certificate data only here.
        LerInfoCertificadoCarregado();
    } catch (...) {
        // Leaves no partial certificate data behind and FpCertificadoLido false, then rethrows the
        // original exception.
        DescarregarCertificado();
        throw;
    }
    FpCertificadoLido = true;
}

void TDFeSSLCryptClass::CarregarSeNecessario() {
    // Loads only when no serial number is known and no load has succeeded. A failed load leaves
    // both conditions true, so the next getter tries again and raises again.
    if (FpDadosCertificado.NumeroSerie.isEmpty() && !FpCertificadoLido) CarregarCertificado();
}

QString TDFeSSLCryptClass::CertNumeroSerie() {
    CarregarSeNecessario();
    return FpDadosCertificado.NumeroSerie;
}
QString TDFeSSLCryptClass::CertIssuerName() {
    CarregarSeNecessario();
    return FpDadosCertificado.IssuerName();
}
QString TDFeSSLCryptClass::CertCertificadora() {
    CarregarSeNecessario();
    return FpDadosCertificado.Certificadora();
}
QDateTime TDFeSSLCryptClass::CertDataVenc() {
    CarregarSeNecessario();
    return FpDadosCertificado.DataVenc;
}
QString TDFeSSLCryptClass::CertSubjectName() {
    CarregarSeNecessario();
    return FpDadosCertificado.SubjectName();
}
QString TDFeSSLCryptClass::CertRazaoSocial() {
    CarregarSeNecessario();
    return FpDadosCertificado.RazaoSocial();
}
QString TDFeSSLCryptClass::CertCNPJ() {
    CarregarSeNecessario();
    return FpDadosCertificado.CNPJ();
}
TSSLTipoCertificado TDFeSSLCryptClass::CertTipo() {
    CarregarSeNecessario();
    return FpDadosCertificado.Tipo;
}
