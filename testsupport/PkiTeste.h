#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// A test PKI made once per test program with OpenSSL, in a temporary folder: a CA, a server certificate
// for 127.0.0.1 signed by it, a second, untrusted CA with its own server certificate, and A1 company
// certificates whose CN is "NAME:CNPJ" (valid, expired, and one in the legacy PKCS#12 format).
class TPkiTeste {
public:
    static const TPkiTeste& Instancia();

    static constexpr const char* Senha = "senha-teste";
    static constexpr const char* RazaoSocial = "EMPRESA TESTE LTDA";
    static constexpr const char* CNPJ = "11222333000181";

    QString Pasta() const;
    QString ArquivoCA() const;                  // PEM of the trusted CA
    QString ArquivoServidorCertificado() const; // PEM, SAN IP 127.0.0.1
    QString ArquivoServidorChave() const;
    QString ArquivoServidorNaoConfiavelCertificado() const; // signed by the untrusted CA
    QString ArquivoServidorNaoConfiavelChave() const;
    // PEM of a certificate for 127.0.0.1 issued by the intermediate authority, followed by that authority:
    // the chain such a server presents, with ArquivoServidorChave's key.
    QString ArquivoServidorPelaIntermediaria() const;
    QString ArquivoEmpresaPFX() const;        // AES-256, the company's A1
    QString ArquivoEmpresaPEM() const;        // the company's certificate alone
    QString ArquivoEmpresaLegadoPFX() const;  // RC2-40/3DES, as older A1 files
    QString ArquivoEmpresaVencidaPFX() const; // expired yesterday
    QByteArray EmpresaPFX() const;
    // An A1 certificate (PKCS#12, password Senha) issued by the test CA to another company (or person: an
    // 11-digit CPF), the issuer of a supplier's invoice, valid for twenty years past and one to come; with
    // cnpjNaExtensao its CNPJ (or CPF) is only in the ICP-Brasil alternative name. Made on first use.
    QString ArquivoEmitentePFX(const QString& documento, bool cnpjNaExtensao = false) const;
    // The same company's certificate of the test CA, valid only the year before `vencimento`.
    QString ArquivoEmitenteVencidoPFX(const QString& cnpj, const QDate& vencimento) const;
    // A certificate its holder signed itself, common name `cn` (a forger's "NAME:CNPJ"), in a PKCS#12 file.
    QString ArquivoAutoAssinadoPFX(const QString& cn) const;
    // PEM of an intermediate authority issued by the trusted CA, and an emitter's A1 certificate (as
    // ArquivoEmitentePFX) issued by it.
    QString ArquivoIntermediaria() const;
    QString ArquivoEmitentePelaIntermediariaPFX(const QString& cnpj) const;
    // PEM of the untrusted CA (a forger's authority), and an emitter's A1 certificate issued by it.
    QString ArquivoOutraCA() const;
    QString ArquivoEmitentePelaOutraCAPFX(const QString& cnpj) const;
    // A folder holding the trusted CA alone, as an office's folder of trusted roots.
    QString PastaRaizes() const;
    // The seat's settings file (of the install root in use) names `pasta` as its trusted roots folder.
    static void ConfiarNaPasta(const QString& pasta);

private:
    enum class TEmissorEmitente { AutoridadeTeste, ProprioTitular, Intermediaria, OutraAutoridade };
    QString ArquivoEmitentePorPFX(TEmissorEmitente emissor, const QString& cnpj) const;
    TPkiTeste();
    QString ArquivoEmitente(const QString& nomeArquivo, const QByteArray& cn, long inicioSeg, long fimSeg,
                            TEmissorEmitente emissor, const QByteArray& outroNome) const;
    QString FPasta;
};
