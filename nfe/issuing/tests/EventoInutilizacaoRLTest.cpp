/*
 * Tests the PDF printouts of NF-e events (the correction letter and both kinds of cancellation)
 * and of number voiding, made by the DANFe report bound to a TVzNFe engine, and also the e-mailing
 * of an event and the status window shown while printing. The fixture makes a temporary output
 * folder, binds the engine and configures the report. CartaCorrecao loads the sample correction
 * letter into the engine and fills in the authority's answer, and it must run before
 * ImprimirEVENTOPDF so the printout has an event to show. Each test reads the PDF text back and
 * looks for the strings it expects.
 */
#include "DanfeTeste.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/issuing/danfe/DANFeEventoRLRetrato.h"
#include "nfe/issuing/danfe/NFeDAInutRLRetrato.h"
#include "nfe/transmission/DAVuRodeSmtp.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Texto.h"
#include "testsupport/ServidorSmtpTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DanfeTeste;

namespace {

// Access key of the sample invoice. It names the sample XML file, and the tests expect it in the
// page barcode and, grouped, in the text.
const QString ChaveCCe = QStringLiteral("35180803102452000172550010000476051695511860");

class ImpressaoEventos : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp stops the test, so nothing is printed when there is no folder to
        // write to.
        ASSERT_TRUE(Pasta.isValid());
        // The report prints from this engine's events and invoices; the last test unbinds it to
        // check that printing then throws.
        Danfe.SetVzNFe(&Motor);
        // The PDFs are expected in this temporary folder, which is the path the tests build the
        // file names from.
        ConfigurarDANFE(Danfe, Pasta.path());
        // Preview is turned off, so the tests only read back the PDF that was written.
        Danfe.MostraPreview = false;
    }
    // The sample correction letter with the authority's answer.
    TInfEventoCollectionItem& CartaCorrecao() {
        // EXPECT rather than ASSERT, because this helper returns a reference. The file is the key
        // followed by "-01-cce.xml" in the samples folder.
        EXPECT_TRUE(Motor.EventoNFe().LerXML(Pasta_ + QStringLiteral("/") + ChaveCCe +
                                             QStringLiteral("-01-cce.xml")));
        // The last item of the event list is taken as the one just read.
        TInfEventoCollectionItem& evento = Motor.EventoNFe().Evento[Motor.EventoNFe().Evento.Count() - 1];
        // These answer fields reappear in the printout as "135 - Evento registrado e vinculado a
        // NF-e", the protocol number and "17/08/2018 15:18:02".
        evento.RetInfEvento.cStat = 135;
        evento.RetInfEvento.xMotivo = QStringLiteral("Evento registrado e vinculado a NF-e");
        evento.RetInfEvento.nProt = QStringLiteral("135180004417362");
        evento.RetInfEvento.dhRegEvento = QDateTime(QDate(2018, 8, 17), QTime(15, 18, 2));
        return evento;
    }
    // Joining the pages lets a single contains() check text on any page.
    static QString Texto(const QString& pdf) { return TextoPaginas(pdf).join(QLatin1Char(' ')); }

    // This is the read-only samples folder, unlike Pasta, which receives the output.
    const QString Pasta_ = AmostrasNFe::Pasta;
    QTemporaryDir Pasta;
    TVzNFe Motor;
    TVzNFeDANFeRL Danfe;
};

} // namespace

TEST_F(ImpressaoEventos, CartaDeCorrecaoComCondicoesDeUsoUmaPorLinha) {
    const TInfEventoCollectionItem& cce = CartaCorrecao();
    Danfe.ImprimirEVENTOPDF();
    // The PDF is named with only the digits of the event id plus "-procEventoNFe.pdf".
    const QString arquivo = Pasta.path() + QLatin1Char('/') + Texto::SomenteNumeros(cce.InfEvento.id) +
                            QStringLiteral("-procEventoNFe.pdf");
    EXPECT_EQ(Danfe.ArquivoPDF(), arquivo);
    ASSERT_TRUE(QFileInfo::exists(arquivo));
    const QString texto = Texto(arquivo);
    for (const QString& esperado :
         {QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"), QStringLiteral("CONDIÇÕES DE USO"),
          QStringLiteral("CORREÇÃO VOLUME: 4 VOLUMES"), FormatarChaveEmGrupos(ChaveCCe),
          QStringLiteral("000.047.605"), QStringLiteral("08/18"),
          QStringLiteral("135 - Evento registrado e vinculado a NF-e"), QStringLiteral("135180004417362"),
          QStringLiteral("17/08/2018 15:18:02"), QStringLiteral("110110")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // Without its invoice: no issuer and no addressee.
    EXPECT_FALSE(texto.contains(QStringLiteral("EMITENTE")));
    // No invoice with this key is loaded, so the printout has no issuer or addressee block.
    EXPECT_FALSE(texto.contains(QStringLiteral("DESTINATÁRIO")));
    // The barcode on page 1 carries the invoice's access key, not the event id.
    EXPECT_EQ(BarrasDaPaginaPdf(arquivo, 1), ChaveCCe.toUtf8());

    // Each numbered condition starts its own line.
    const QStringList linhas = PaginasPdf(arquivo).first().split(QLatin1Char('\n'));
    // Only the first page's lines are checked, and each is trimmed before the prefix test.
    for (const QString& inicio : {QStringLiteral("I - as variáveis"), QStringLiteral("II - a correção"),
                                  QStringLiteral("III - a data de emissão")})
        EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) {
            return l.trimmed().startsWith(inicio);
        })) << inicio.toStdString();
    // Worked example: the space after "com:" becomes a line break, and each ";" becomes a line
    // break that keeps the space after it, giving "\n II - b".
    EXPECT_EQ(TfrlDANFeEventoRLRetrato::CondicoesDeUso(QStringLiteral("com: I - a; II - b; III - c")),
              QStringLiteral("com:\nI - a\n II - b\n III - c"));
}

// With the invoice loaded, the same letter gains the issuer and addressee blocks and a PDF title
// built from the invoice number.
TEST_F(ImpressaoEventos, EventoComANotaCarregadaECancelamentos) {
    TNFe nota = NotaSimples();
    nota.infNFe.ID = QStringLiteral("NFe") + ChaveCCe;
    // The invoice's ID is "NFe" plus the letter's key, so the first print finds it without being
    // given a pointer.
    Motor.NotasFiscais().Add().NFe() = nota;
    CartaCorrecao();
    Danfe.ImprimirEVENTOPDF();
    QString texto = Texto(Danfe.ArquivoPDF());
    EXPECT_TRUE(texto.contains(QStringLiteral("EMITENTE"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("DESTINATÁRIO / REMETENTE")));
    EXPECT_TRUE(texto.contains(nota.Emit.xNome));
    // The PDF metadata title uses the invoice number in dotted groups of three digits.
    EXPECT_EQ(InfoPdf(Danfe.ArquivoPDF(), QStringLiteral("Title")),
              QStringLiteral("Evento - Nota fiscal nº 000.047.612"));

    // Only the cancellation by substitution prints conditions of use, and its justification is
    // followed by the referenced key.
    const struct {
        TdfTpEvento tipo;
        QString titulo, justificativa;
        bool condicoes;
    } casos[] = {
        {teCancelamento, QStringLiteral("CANCELAMENTO DE NF-E"),
         QStringLiteral("JUSTIFICATIVA Erro no valor da nota"), false},
        {teCancSubst, QStringLiteral("CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO"),
         QStringLiteral("JUSTIFICATIVA Erro no valor da nota ") + ChaveCCe, true},
    };
    for (const auto& c : casos) {
        // Clearing the list leaves only the newly built event to print.
        Motor.EventoNFe().Evento.Clear();
        TInfEventoCollectionItem& ev = Motor.EventoNFe().Evento.New();
        ev.InfEvento.id = QStringLiteral("ID110111") + ChaveCCe + QStringLiteral("01");
        ev.InfEvento.chNFe = ChaveCCe;
        ev.InfEvento.tpEvento = c.tipo;
        ev.InfEvento.detEvento.xJust = QStringLiteral("Erro no valor da nota");
        ev.InfEvento.detEvento.chNFeRef = ChaveCCe;
        // In this loop the invoice is passed explicitly to the printing call.
        Danfe.ImprimirEVENTOPDF(&nota);
        texto = Texto(Danfe.ArquivoPDF());
        EXPECT_TRUE(texto.contains(c.titulo)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(c.justificativa)) << texto.toStdString();
        // Comparing the bool checks both cases, so the plain cancellation must not show the
        // conditions.
        EXPECT_EQ(texto.contains(QStringLiteral("CONDIÇÕES DE USO")), c.condicoes) << c.titulo.toStdString();
        // No body in the event: the state of the key.
        EXPECT_TRUE(texto.contains(QStringLiteral("ORGAO 35"))) << texto.toStdString();
    }
}

// The event goes by e-mail as the invoice does: the local SMTP server receives the event's XML, named
// after its id, and its printout as a PDF, with the attachments the caller gave.
TEST_F(ImpressaoEventos, EventoEnviadoPorEmailComSeuPDF) {
    const TInfEventoCollectionItem& cce = CartaCorrecao();
    TServidorSmtpTeste servidor;
    TDAVuRodeSmtp correio;
    // The mailer is pointed at the local test server, whose received messages are inspected below.
    correio.Smtp.Servidor = servidor.Servidor();
    correio.Smtp.Porta = servidor.Porta();
    correio.Remetente = QStringLiteral("fiscal@empresa.com.br");
    // The engine sends through this mailer. The pointer is reset after sending, because the mailer
    // lives only in this test while the engine outlives it.
    Motor.MAIL = &correio;
    const QString extra = Pasta.filePath(QStringLiteral("leia-me.txt"));
    QFile f(extra);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("anexo do usuario");
    f.close();
    const QStringList corpo = {QStringLiteral("Segue a carta de correção.")};
    const QStringList anexos = {extra};
    Motor.EnviarEmailEvento(QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("Carta de correção"),
                            &corpo, nullptr, &anexos);
    Motor.MAIL = nullptr;

    ASSERT_EQ(servidor.Mensagens().size(), 1);
    const TEmailRecebido m = servidor.Mensagens().first();
    EXPECT_EQ(m.Destinatarios, QStringList{QStringLiteral("cliente@exemplo.com.br")});
    EXPECT_EQ(m.Assunto(), QStringLiteral("Carta de correção"));
    EXPECT_TRUE(m.Corpo().contains(QStringLiteral("Segue a carta de correção.")));
    const auto recebidos = m.Anexos();
    // Three attachments arrive: the event XML first, then the caller's file, then the PDF.
    ASSERT_EQ(recebidos.size(), 3);
    const QString numero = Texto::SomenteNumeros(cce.InfEvento.id);
    EXPECT_EQ(recebidos[0].Nome, numero + QStringLiteral("-procEventoNFe.xml"));
    // The XML holds the same event type code, 110110, that the correction letter's printout shows.
    EXPECT_TRUE(recebidos[0].Conteudo.contains("<tpEvento>110110</tpEvento>"));
    EXPECT_EQ(recebidos[1].Nome, QStringLiteral("leia-me.txt"));
    EXPECT_EQ(recebidos[2].Nome, numero + QStringLiteral("-procEventoNFe.pdf"));
    // The attachment is the printout itself: read back, it is the correction letter.
    const QString pdf = Pasta.filePath(QStringLiteral("recebido.pdf"));
    QFile recebido(pdf);
    ASSERT_TRUE(recebido.open(QIODevice::WriteOnly));
    // The received bytes are written to a file so that the PDF text reader can open them.
    recebido.write(recebidos[2].Conteudo);
    recebido.close();
    EXPECT_TRUE(Texto(pdf).contains(QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA")));
}

// While the printout is made, the status window says so (MostraStatus), and it is closed afterwards;
// with MostraStatus off the window is never shown.
TEST_F(ImpressaoEventos, StatusDuranteAImpressao) {
    // The installed test messenger records every status text for as long as the test runs.
    TMensageiroTeste::Instalado duplo;
    CartaCorrecao();
    Danfe.ImprimirEVENTOPDF();
    EXPECT_EQ(duplo->StatusHistorico,
              (QStringList{QStringLiteral("Evento: Gerando o PDF..."), QStringLiteral("-")}));
    EXPECT_FALSE(duplo->StatusVisivel);
    duplo->StatusHistorico.clear();
    // With MostraStatus off, the PDF is still written but nothing is recorded.
    Danfe.MostraStatus = false;
    Danfe.ImprimirEVENTOPDF();
    EXPECT_TRUE(QFileInfo::exists(Danfe.ArquivoPDF()));
    EXPECT_TRUE(duplo->StatusHistorico.isEmpty());
}

TEST_F(ImpressaoEventos, InutilizacaoComFaixaSerieEModelo) {
    TinutNFe& inut = Motor.InutNFe();
    // The helper fills the voiding request and returns the authority's answer, whose justification
    // the printout must show.
    const TRetInutNFe& r = InutilizacaoDaAmostra(inut);
    // With Sistema empty, the footer shows only "ADMIN", as in the "", "ANA" case below.
    Danfe.Sistema.clear();
    Danfe.Usuario = QStringLiteral("ADMIN");
    Danfe.ImprimirINUTILIZACAOPDF();
    // The file is named with the digits of the voiding ID plus "-procInutNFe.pdf".
    EXPECT_EQ(Danfe.ArquivoPDF(), Pasta.path() + QLatin1Char('/') + Texto::SomenteNumeros(inut.ID) +
                                      QStringLiteral("-procInutNFe.pdf"));
    const QString texto = Texto(Danfe.ArquivoPDF());
    for (const QString& esperado :
         {QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"),
          QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL"), QStringLiteral("ANO 19"),
          QStringLiteral("MODELO 55"), QStringLiteral("SÉRIE 1"),
          QStringLiteral("NÚMERAÇÃO INUTILIZADA 10 a 12"),
          QStringLiteral("102 - Inutilizacao de numero homologado"),
          QStringLiteral("135190000000001 02/05/2019 09:30:00"), r.xJust, QStringLiteral("ADMIN")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // When no invoice is given, the issuer block is left out.
    EXPECT_FALSE(texto.contains(QStringLiteral("EMITENTE")));

    // With an invoice, its issuer fills the issuer block.
    const TNFe nota = NotaSimples();
    Danfe.ImprimirINUTILIZACAOPDF(&nota);
    EXPECT_TRUE(Texto(Danfe.ArquivoPDF()).contains(nota.Emit.xNome));

    const struct {
        const char *sistema, *usuario, *linha;
    } linhas[] = {{"Tessaly", "ANA", "Tessaly - ANA"}, {"  Tessaly ", "", "Tessaly"}, {"", "ANA", "ANA"}};
    for (const auto& l : linhas)
        EXPECT_EQ(
            TfrmNFeDAInutRLRetrato::LinhaSistema(QString::fromUtf8(l.sistema), QString::fromUtf8(l.usuario)),
            QString::fromUtf8(l.linha));
    // Even with both parts empty, the line is not empty.
    EXPECT_FALSE(TfrmNFeDAInutRLRetrato::LinhaSistema({}, {}).isEmpty());
}

TEST_F(ImpressaoEventos, SemMotorNaoHaEventoNemInutilizacao) {
    // With no engine bound, both printing calls throw EVzNFeException.
    Danfe.SetVzNFe(nullptr);
    EXPECT_THROW(Danfe.ImprimirEVENTOPDF(), EVzNFeException);
    EXPECT_THROW(Danfe.ImprimirINUTILIZACAOPDF(), EVzNFeException);
}
