/*
 * Tests for sending a note by e-mail and for printing. Without a mail or DANFE component, each
 * call throws a message that names the missing one. With a local SMTP server and a recording
 * printer attached, the tests check the sender, recipients, subject, body, both attachments and
 * the printer calls made.
 */
#include "AmbienteSSL.h"
#include "NotasFiscaisTeste.h"

#include "nfe/transmission/DAVuRodeSmtp.h"
#include "testsupport/ServidorSmtpTeste.h"

TEST_F(ListaNotas, EnviarEmailMandaOXMLEODANFEPeloServidorSmtp) {
    NotaFiscal& n = NovaNota();
    // The note is signed before sending.
    n.Assinar();
    EXPECT_EQ(
        Mensagem([&] { n.EnviarEmail(QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("NF-e")); }),
        QStringLiteral("Componente DAVuRode não associado"));

    TServidorSmtpTeste servidor;
    TDAVuRodeSmtp correio;
    correio.Smtp.Servidor = servidor.Servidor();
    correio.Smtp.Porta = servidor.Porta();
    correio.Remetente = QStringLiteral("fiscal@empresa.com.br");
    // MAIL and the DANFE point at locals and are reset to null before those go out of scope.
    nfe.MAIL = &correio;
    ImpressorRegistro impressor;
    impressor.pdf = pasta.filePath(QStringLiteral("danfe.pdf"));
    nfe.SetDANFE(&impressor);

    const QStringList corpo = {QStringLiteral("Segue a nota fiscal eletrônica."),
                               QStringLiteral("Obrigado.")};
    const QStringList copia = {QStringLiteral("contador@exemplo.com.br")};
    // The copy list is added to the recipients, after the main address.
    n.EnviarEmail(QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("Nota fiscal 4321"), &corpo, true,
                  &copia);
    nfe.MAIL = nullptr;
    nfe.SetDANFE(nullptr);

    ASSERT_EQ(servidor.Mensagens().size(), 1);
    const TEmailRecebido m = servidor.Mensagens().first();
    EXPECT_EQ(m.Remetente, QStringLiteral("fiscal@empresa.com.br"));
    EXPECT_EQ(m.Destinatarios, (QStringList{QStringLiteral("cliente@exemplo.com.br"),
                                            QStringLiteral("contador@exemplo.com.br")}));
    EXPECT_EQ(m.Assunto(), QStringLiteral("Nota fiscal 4321"));
    EXPECT_TRUE(m.Corpo().contains(QStringLiteral("Segue a nota fiscal eletrônica.")));
    const auto anexos = m.Anexos();
    ASSERT_EQ(anexos.size(), 2);
    // The XML is attached as NumID plus "-nfe.xml" holding the original XML. Then comes the PDF,
    // named after impressor.pdf, for which one PDF call was recorded.
    EXPECT_EQ(anexos[0].Nome, n.NumID() + QStringLiteral("-nfe.xml"));
    EXPECT_EQ(anexos[0].Conteudo, n.XMLOriginal().toUtf8());
    EXPECT_EQ(anexos[1].Nome, QStringLiteral("danfe.pdf"));
    EXPECT_EQ(impressor.chamadas, QStringList{QStringLiteral("PDF:4321")});
}

TEST_F(ListaNotas, ImprimirPassaAoDANFEAssociado) {
    NotaFiscal& n = NovaNota();
    // Each call names the missing part in its own spelling, and with the NFCe model the PDF call
    // names the DANFCe.
    EXPECT_EQ(Mensagem([&] { n.Imprimir(); }), QStringLiteral("Componente DANFe não associado."));
    EXPECT_EQ(Mensagem([&] { nfe.NotasFiscais().ImprimirResumido(); }),
              QStringLiteral("Componente DANFE não associado."));
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    EXPECT_EQ(Mensagem([&] { n.ImprimirPDF(); }), QStringLiteral("Componente DANFCe não associado."));

    ImpressorRegistro impressor;
    nfe.SetDANFE(&impressor);
    n.Imprimir();
    nfe.NotasFiscais().Imprimir();
    nfe.NotasFiscais().ImprimirCancelado();
    nfe.NotasFiscais().ImprimirResumidoPDF();
    nfe.SetDANFE(nullptr);
    // Each entry is the kind of print and the note number, or "todas" when the whole list is
    // printed.
    EXPECT_EQ(impressor.chamadas,
              (QStringList{"DANFE:4321", "DANFE:todas", "Cancelado:todas", "ResumidoPDF:todas"}));
}
