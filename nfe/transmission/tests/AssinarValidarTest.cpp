#include "AmbienteSSL.h"
#include "NotasFiscaisTeste.h"

#include "nfe/transmission/RegrasNegocioNFe.h"

#include <QProcess>

namespace {

// Verifies the signed document with xmlsec1, an implementation independent of ours.
bool VerificaComXmlsec(const QString& xml, const QString& pastaTemp) {
    const QString arquivo = pastaTemp + QStringLiteral("/verificar.xml");
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(xml.toUtf8());
    f.close();
    QProcess p;
    p.start(QStringLiteral("xmlsec1"),
            {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), TPkiTeste::Instancia().ArquivoCA(),
             QStringLiteral("--id-attr:Id"), QStringLiteral("infNFe"), arquivo});
    p.waitForFinished(30000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

TEST_F(ListaNotas, NotaLimpaAssinaValidaEPassaNasRegras) {
    for (int modelo : {55, 65}) {
        nfe.NotasFiscais().Clear();
        nfe.Configuracoes().Geral().SetModeloDF(modelo == 65 ? moNFCe : moNFe);
        NotaFiscal& n = NovaNota(modelo, 3);
        ASSERT_NO_THROW(n.Assinar()) << modelo;
        EXPECT_TRUE(n.Alertas().isEmpty()) << n.Alertas().toStdString();
        EXPECT_NO_THROW(n.Validar()) << n.ErroValidacaoCompleto().toStdString();
        EXPECT_TRUE(n.VerificarAssinatura()) << n.ErroValidacao().toStdString();
        EXPECT_TRUE(VerificaComXmlsec(n.XMLAssinado(), pasta.path())) << modelo;
        EXPECT_TRUE(n.ValidarRegrasdeNegocios()) << n.ErroRegrasdeNegocios().toStdString();
        EXPECT_EQ(n.NFe().signature.URI, QStringLiteral("#") + n.NFe().infNFe.ID);
        EXPECT_FALSE(n.NFe().signature.DigestValue.isEmpty());
        EXPECT_TRUE(n.XMLAssinado().contains(n.NFe().signature.SignatureValue));
        if (modelo == 65) {
            EXPECT_FALSE(n.NFe().infNFeSupl.qrCode.isEmpty());
            EXPECT_FALSE(n.NFe().infNFeSupl.urlChave.isEmpty());
            EXPECT_TRUE(n.XMLAssinado().contains(QLatin1String("<infNFeSupl>")));
        }
    }
}
