#include "platform/crypto/RaizesConfiaveis.h"

#include "platform/crypto/CertificadoA1.h"
#include "testsupport/PkiTeste.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray BytesDe(const QString& caminho) {
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void GravarEm(const QTemporaryDir& pasta, const QString& nome, const QByteArray& dados) {
    QFile f(pasta.filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

} // namespace

// An office's folder holds PEM files (several certificates in one), DER files and whatever else: every
// certificate is read, the rest passed over. A certificate chains when its authority is there and every link
// was valid at the moment given; the reason is said otherwise.
TEST(RaizesConfiaveis, LeCertificadosPemEDerEConfereACadeiaNaData) {
    const TPkiTeste& pki = TPkiTeste::Instancia();
    const QByteArray ca = BytesDe(pki.ArquivoCA());
    QTemporaryDir pasta, semRaiz, vazia;
    GravarEm(pasta, QStringLiteral("cadeia.pem"), ca + BytesDe(pki.ArquivoServidorCertificado()));
    GravarEm(pasta, QStringLiteral("servidor.cer"),
             TCertificadoA1::LerPublico(BytesDe(pki.ArquivoServidorNaoConfiavelCertificado())).DER());
    GravarEm(pasta, QStringLiteral("leia-me.txt"), "Raízes da ICP-Brasil");
    GravarEm(semRaiz, QStringLiteral("servidor.pem"), BytesDe(pki.ArquivoServidorNaoConfiavelCertificado()));
    GravarEm(vazia, QStringLiteral("leia-me.txt"), "nada");
    EXPECT_EQ(RaizesConfiaveis::Ler(pasta.path()).size(), 3u);
    EXPECT_TRUE(RaizesConfiaveis::Ler({}).empty());

    const TCertificadoA1 emitente = TCertificadoA1::LerPKCS12(
        BytesDe(pki.ArquivoEmitentePFX(QStringLiteral("34128745000152"))), TPkiTeste::Senha);
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(RaizesConfiaveis::ConferirCadeia(emitente, pasta.path(), agora), QString());
    const struct {
        const char* caso;
        QString pasta;
        QDateTime momento;
        QString motivo;
    } casos[] = {
        {"antes da autoridade", pasta.path(), QDateTime(QDate(1999, 1, 1), QTime(), Qt::UTC),
         QStringLiteral("um certificado da cadeia não era válido na data de emissão")},
        {"autoridade ausente", semRaiz.path(), agora,
         QStringLiteral("a autoridade que o emitiu não está entre as da pasta")},
        {"sem certificados", vazia.path(), agora, QStringLiteral("não tem certificados")},
        {"sem pasta", QString(), agora,
         QStringLiteral("nenhuma pasta de autoridades certificadoras confiáveis")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString motivo = RaizesConfiaveis::ConferirCadeia(emitente, c.pasta, c.momento);
        EXPECT_TRUE(motivo.contains(c.motivo)) << motivo.toStdString();
    }
}
