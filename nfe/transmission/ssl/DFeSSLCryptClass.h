#pragma once

#include "nfe/transmission/ssl/DadosCertificado.h"

#include <QByteArray>
#include <QString>

class TDFeSSL;

// The crypto back-end: certificate loading and data, digests and RSA signatures. This base class raises
// "não suportado" for what only a concrete back-end can do.
class TDFeSSLCryptClass {
public:
    explicit TDFeSSLCryptClass(TDFeSSL& ssl) : FpDFeSSL(ssl) {}
    virtual ~TDFeSSLCryptClass() = default;
    TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
    TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

    virtual QString NomeClasse() const { return QStringLiteral("TDFeSSLCryptClass"); }

    virtual void* GetCertContextWinApi() { return nullptr; }
    virtual QByteArray GetCertPFXData();
    virtual void CarregarCertificadoDeArquivoPFX();
    virtual void CarregarCertificadoDeURLPFX();
    virtual void CarregarCertificadoDeDadosPFX();
    virtual void CarregarCertificadoDeNumeroSerie();
    virtual void LerInfoCertificadoCarregado() {}
    virtual void Clear();
    virtual QString Versao() { return {}; }
    // Raw digest of the data or, with assina, the RSA signature made with that digest.
    virtual QByteArray CalcHash(const QByteArray& dados, TSSLDgst digest, bool assina);
    virtual bool ValidarHash(const QByteArray& dados, TSSLDgst digest, const QByteArray& hash, bool assinado);
    virtual void DescarregarCertificado();
    virtual QString SelecionarCertificado();
    virtual void LerCertificadosStore();
    virtual bool CarregarCertificadoPublico(const QByteArray& dadosX509Base64);

    // The first source set, in the order URL, bytes, file, serial number; then the certificate data.
    void CarregarCertificado();
    bool CertificadoLido() const { return FpCertificadoLido; }
    TDadosCertificado& DadosCertificado() { return FpDadosCertificado; }
    TListaCertificados& ListaCertificados() { return FpListaCertificados; }

    // Each loads the certificate first when it has not been read yet.
    QString CertNumeroSerie();
    QString CertIssuerName();
    QString CertCertificadora();
    QDateTime CertDataVenc();
    QString CertSubjectName();
    QString CertRazaoSocial();
    QString CertCNPJ();
    TSSLTipoCertificado CertTipo();

protected:
    [[noreturn]] void NaoSuportado(const char* operacao) const;

    TDFeSSL& FpDFeSSL;
    TDadosCertificado FpDadosCertificado;
    TListaCertificados FpListaCertificados;
    bool FpCertificadoLido = false;

private:
    void CarregarSeNecessario();
};
