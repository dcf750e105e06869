#pragma once

#include "nfe/transmission/ssl/DFeSSLCryptClass.h"
#include "platform/crypto/CertificadoA1.h"

#include <optional>

// The crypto back-end on OpenSSL: the A1 certificate from PKCS#12 bytes. There is no certificate store on
// this platform, so loading by serial number is refused with a message that says what to do instead.
class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
    using TDFeSSLCryptClass::TDFeSSLCryptClass;
    QString NomeClasse() const override { return QStringLiteral("TDFeOpenSSL"); }

    void CarregarCertificadoDeDadosPFX() override;
    void CarregarCertificadoDeNumeroSerie() override;
    void LerInfoCertificadoCarregado() override;
    QString Versao() override;
    QByteArray CalcHash(const QByteArray& dados, TSSLDgst digest, bool assina) override;
    bool ValidarHash(const QByteArray& dados, TSSLDgst digest, const QByteArray& hash,
                     bool assinado) override;
    void DescarregarCertificado() override;
    bool CarregarCertificadoPublico(const QByteArray& dadosX509Base64) override;

    // The loaded certificate, for the HTTPS transport; empty when none is loaded.
    const std::optional<TCertificadoA1>& Certificado() const { return FCertificado; }

private:
    std::optional<TCertificadoA1> FCertificado;
};
