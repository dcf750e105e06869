#include "platform/crypto/RaizesConfiaveis.h"

#include "platform/crypto/CertificadoA1.h"
#include "testsupport/MemoriaLimitada.h"
#include "testsupport/PkiTeste.h"
#include "testsupport/main/ProcessoFilho.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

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

namespace {

TCertificadoA1 Emitente(const QString& pfx) {
    return TCertificadoA1::LerPKCS12(BytesDe(pfx), TPkiTeste::Senha);
}

QByteArray PemDe(const TCertificadoA1& c) {
    return "-----BEGIN CERTIFICATE-----\n" + c.DER().toBase64() + "\n-----END CERTIFICATE-----\n";
}

} // namespace

// Only an office's certificate files anchor a chain, and only at a self-signed authority: a certificate
// quoted in another file (an invoice's XML), a file with more than certificates, an intermediate authority
// without its root and a leaf (a supplier's own certificate, even self-signed) never do.
TEST(RaizesConfiaveis, SoAutoridadesRaizDeArquivosDeCertificadoAncoramACadeia) {
    const TPkiTeste& pki = TPkiTeste::Instancia();
    const QString cnpj = QStringLiteral("34128745000152");
    const QByteArray raiz = BytesDe(pki.ArquivoCA()), intermediaria = BytesDe(pki.ArquivoIntermediaria()),
                     forjadora = BytesDe(pki.ArquivoOutraCA());
    const TCertificadoA1 pelaIntermediaria = Emitente(pki.ArquivoEmitentePelaIntermediariaPFX(cnpj)),
                         pelaForjadora = Emitente(pki.ArquivoEmitentePelaOutraCAPFX(cnpj)),
                         autoassinado =
                             Emitente(pki.ArquivoAutoAssinadoPFX(QStringLiteral("FORJADORA:") + cnpj));
    const QString nota =
        QStringLiteral("<?xml version=\"1.0\"?><NFe><infNFe><infAdic><infCpl>Autoridade da nota:\n%1</infCpl>"
                       "</infAdic></infNFe></NFe>");
    const struct {
        const char* caso;
        QList<std::pair<QString, QByteArray>> arquivos;
        const TCertificadoA1& certificado;
        bool liga;
    } casos[] = {
        {"raiz e intermediária",
         {{QStringLiteral("raiz.crt"), raiz}, {QStringLiteral("intermediaria.CER"), intermediaria}},
         pelaIntermediaria,
         true},
        {"intermediária em DER",
         {{QStringLiteral("raiz.pem"), raiz},
          {QStringLiteral("intermediaria.der"), TCertificadoA1::LerPublico(intermediaria).DER()}},
         pelaIntermediaria,
         true},
        {"intermediária sem a raiz",
         {{QStringLiteral("intermediaria.pem"), intermediaria}},
         pelaIntermediaria,
         false},
        {"AC forjadora no infCpl de um XML",
         {{QStringLiteral("raiz.pem"), raiz},
          {QStringLiteral("nota.xml"), nota.arg(QString::fromLatin1(forjadora)).toUtf8()}},
         pelaForjadora,
         false},
        {"AC forjadora num .pem com texto",
         {{QStringLiteral("raiz.pem"), raiz},
          {QStringLiteral("leia.pem"), "Raiz da ICP-Brasil\n" + forjadora}},
         pelaForjadora,
         false},
        {"AC forjadora num .cer com mais bytes",
         {{QStringLiteral("raiz.pem"), raiz},
          {QStringLiteral("ac.cer"), TCertificadoA1::LerPublico(forjadora).DER() + "\n<xml/>"}},
         pelaForjadora,
         false},
        {"folha autoassinada",
         {{QStringLiteral("raiz.pem"), raiz}, {QStringLiteral("fornecedor.pem"), PemDe(autoassinado)}},
         autoassinado,
         false},
        {"folha da intermediária",
         {{QStringLiteral("fornecedor.crt"), PemDe(pelaIntermediaria)}},
         pelaIntermediaria,
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir pasta;
        for (const auto& [nome, dados] : c.arquivos)
            GravarEm(pasta, nome, dados);
        const QString motivo =
            RaizesConfiaveis::ConferirCadeia(c.certificado, pasta.path(), QDateTime::currentDateTimeUtc());
        EXPECT_EQ(motivo.isEmpty(), c.liga) << motivo.toStdString();
    }
}

namespace {

// The child of the next test: reads the trusted roots folder the test names, as the HTTPS set-up and the
// purchase import's check do. It ends well when it found the folder's two authorities and the supplier's
// certificate chains to them.
int LerPastaDeRaizes() {
    MemoriaLimitada::Limitar();
    const QString pasta = qEnvironmentVariable("VELORA_PASTA_RAIZES");
    const std::size_t lidos = RaizesConfiaveis::Ler(pasta).size();
    const QString motivo = RaizesConfiaveis::ConferirCadeia(Emitente(qEnvironmentVariable("VELORA_EMITENTE")),
                                                            pasta, QDateTime::currentDateTimeUtc());
    std::printf("%zu certificados lidos; %s\n", lidos, qPrintable(motivo));
    return lidos == 2 && motivo.isEmpty() ? 0 : 1;
}
const bool LerPastaDeRaizesRegistrada = ProcessoFilho::Registrar("pasta-de-raizes", &LerPastaDeRaizes);

} // namespace

// A certificate's name on a link to a device or to a pipe in the trusted roots folder: reading it never
// ended (or never began), and with it the purchase import's check and every HTTPS request to the authority.
// Only regular files are read, a link to one too. The reading runs in a child, so that one that does not
// end fails the test instead of hanging it.
TEST(RaizesConfiaveis, SoArquivosRegularesDaPastaSaoLidos) {
    ASSERT_TRUE(LerPastaDeRaizesRegistrada);
    const TPkiTeste& pki = TPkiTeste::Instancia();
    QTemporaryDir fora;
    const QString fifo = fora.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& alvo : {QStringLiteral("/dev/zero"), QStringLiteral("/dev/urandom"), fifo}) {
        SCOPED_TRACE(alvo.toStdString());
        QTemporaryDir pasta;
        ASSERT_TRUE(QFile::copy(pki.ArquivoCA(), pasta.filePath(QStringLiteral("raiz.pem"))));
        ASSERT_TRUE(
            QFile::link(pki.ArquivoIntermediaria(), pasta.filePath(QStringLiteral("intermediaria.crt"))));
        ASSERT_TRUE(QFile::link(alvo, pasta.filePath(QStringLiteral("icp-brasil.pem"))));
        QProcessEnvironment variaveis = MemoriaLimitada::Variaveis();
        variaveis.insert(QStringLiteral("VELORA_PASTA_RAIZES"), pasta.path());
        variaveis.insert(QStringLiteral("VELORA_EMITENTE"),
                         pki.ArquivoEmitentePFX(QStringLiteral("34128745000152")));
        const ProcessoFilho::TResultado r = ProcessoFilho::Executar("pasta-de-raizes", variaveis);
        EXPECT_FALSE(r.Morto) << r.Saida.toStdString();
        EXPECT_EQ(r.Codigo, 0) << r.Saida.toStdString();
    }
}
