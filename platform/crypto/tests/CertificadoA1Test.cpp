/*
 * Tests reading certificates from PKCS#12 and PEM files of the shared test PKI, signing with the
 * private key and verifying with the public certificate alone. Also tests the errors for a wrong
 * password and for bytes that are not a certificate, and Resumo's digests of "abc" against known
 * answers. The PKI files come from TPkiTeste::Instancia.
 */
#include "platform/crypto/CertificadoA1.h"
#include "platform/crypto/Resumo.h"

#include "platform/core/Excecoes.h"
#include "testsupport/PkiTeste.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// An open that fails is not checked here. readAll then gives empty bytes, so a missing file shows
// up as the reader's error in the test itself.
QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(CertificadoA1, LePKCS12AtualELegadoEAssina) {
    const TPkiTeste& pki = TPkiTeste::Instancia();
    // Both the current and the legacy PFX must yield the same certificate. SCOPED_TRACE names the
    // file when an expectation fails.
    for (const QString& arquivo : {pki.ArquivoEmpresaPFX(), pki.ArquivoEmpresaLegadoPFX()}) {
        SCOPED_TRACE(arquivo.toStdString());
        const TCertificadoA1 c = TCertificadoA1::LerPKCS12(Ler(arquivo), TPkiTeste::Senha);
        EXPECT_TRUE(c.TemChavePrivada());
        EXPECT_EQ(c.Assunto(), QStringLiteral("CN=EMPRESA TESTE LTDA:11222333000181, O=ICP-Teste, C=BR"));
        EXPECT_EQ(c.Emissor(), QStringLiteral("CN=AC TESTE VELORA, O=ICP-Teste, C=BR"));
        EXPECT_EQ(c.CNPJ(), QLatin1String(TPkiTeste::CNPJ));
        EXPECT_EQ(c.NumeroSerie(), QStringLiteral("1234ABCD"));
        EXPECT_LT(c.ValidoDe(), QDateTime::currentDateTimeUtc());
        EXPECT_GT(c.ValidoAte(), QDateTime::currentDateTimeUtc().addDays(300));
        const QByteArray assinatura = c.Assinar("dados", "SHA256");
        EXPECT_EQ(assinatura.size(), 256);
        const TCertificadoA1 publico = TCertificadoA1::LerPublico(Ler(pki.ArquivoEmpresaPEM()));
        EXPECT_FALSE(publico.TemChavePrivada());
        // The certificate read from PEM has the same DER as the one from the PFX, so it verifies
        // the signature just made. Changing one letter of the data makes the verification fail.
        EXPECT_EQ(publico.DER(), c.DER());
        EXPECT_TRUE(publico.Verificar("dados", assinatura, "SHA256"));
        EXPECT_FALSE(publico.Verificar("dadoS", assinatura, "SHA256"));
        EXPECT_THROW(publico.Assinar("dados", "SHA256"), EVeloraErro);
    }
}

TEST(CertificadoA1, SenhaErradaEDadosInvalidos) {
    const QByteArray pfx = TPkiTeste::Instancia().EmpresaPFX();
    // The try block checks the exception's message as well as its type, which EXPECT_THROW cannot
    // do. ADD_FAILURE marks the test failed when no exception came.
    try {
        TCertificadoA1::LerPKCS12(pfx, "errada");
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Senha do certificado digital inválida"));
    }
    EXPECT_THROW(TCertificadoA1::LerPKCS12("não é pkcs12", TPkiTeste::Senha), EVeloraErro);
    EXPECT_THROW(TCertificadoA1::LerPublico("lixo"), EVeloraErro);
}

// Known answers; MD4 and RIPEMD-160 come from the legacy provider.
TEST(Resumo, VetoresConhecidos) {
    struct {
        const char* algoritmo;
        const char* hexa;
    } casos[] = {
        {"SHA1", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"SHA256", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"MD5", "900150983cd24fb0d6963f7d28e17f72"},
        {"MD4", "a448017aaf21d8525fc10ae87aa6729d"},
        {"RIPEMD160", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
    };
    // The algorithm name is streamed into the failure message, so a mismatch names the case that
    // failed.
    for (const auto& c : casos)
        EXPECT_EQ(Resumo::Calcular("abc", c.algoritmo).toHex(), QByteArray(c.hexa)) << c.algoritmo;
    EXPECT_THROW(Resumo::Calcular("abc", "NADA"), EVeloraErro);
}
