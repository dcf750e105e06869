/*
 * Tests the event-sending service of an engine against a local authority fixture. Each test fills
 * events through the fixture's helpers and sends a batch with Enviar. It then checks the request
 * path, the batch and per-event status codes, and the procEventoNFe files found under the
 * fixture's folder. Evento, Carta and Cancelamento append to the engine's shared event collection
 * and return a reference, so tests can change fields afterwards. Tests call Evento.Clear between
 * batches so earlier events are not sent again.
 */
#include "AmbienteSSL.h"
#include "SchemaArquivoTeste.h"
#include "nfe/transmission/tests/MotorNaAutoridade.h"

#include "nfe/transmission/WebServices.h"
#include "nfe/transmission/webservices/EventoNFe.h"
#include "platform/core/Texto.h"
#include "testsupport/AssinaturaXmlTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Chave is registered as authorised in SetUp; OutraChave never is, so an event on it is refused
// with 217 in the cancellation test.
const QString Chave = QStringLiteral("35180834128745000152550010000474281920007498");
const QString OutraChave = QStringLiteral("35180834128745000152550010000474491454651420");

// The event service of an engine, sending straight to the local authority, which has authorised Chave.
struct EventoServico : MotorNaAutoridade {
    // Read back from the authority rather than invented, so a cancellation built with it matches
    // the real authorisation and is accepted with 135.
    QString nProtAutorizacao;

    void SetUp() override {
        // The base setup must run first because the authority used on the next line comes from it.
        MotorNaAutoridade::SetUp();
        autoridade.RegistrarAutorizacao(Chave, QStringLiteral("pNwmHXk1UQe9qTLkSuzlm4NXG1Q="));
        nProtAutorizacao = autoridade.NotaAutorizada(Chave)->nProt;
    }
    // Fills only the fields shared by every type, with sequence 1 and the current time; id stays
    // empty here and is filled during sending, e.g. "ID110110" + Chave + "01" for a correction
    // letter.
    TInfEvento& Evento(TdfTpEvento tipo, const QString& chave = Chave) {
        TInfEvento& e = nfe.EventoNFe().Evento.New().InfEvento;
        e.tpEvento = tipo;
        e.chNFe = chave;
        e.CNPJ = QStringLiteral("34128745000152");
        e.nSeqEvento = 1;
        e.tpAmb = taHomologacao;
        e.dhEvento = QDateTime::currentDateTime();
        return e;
    }
    // This correction text is long enough to pass validation; the schema test shows that "curta"
    // is rejected before anything is sent.
    TInfEvento& Carta(const QString& chave = Chave) {
        TInfEvento& e = Evento(teCCe, chave);
        e.detEvento.xCorrecao = QStringLiteral("Peso bruto correto: 12,5 kg");
        e.detEvento.SetxCondUso({});
        return e;
    }
    // The protocol is a parameter so a test can send a wrong one, refused with 222, as well as the
    // real one.
    TInfEvento& Cancelamento(const QString& nProt) {
        TInfEvento& e = Evento(teCancelamento);
        e.detEvento.nProt = nProt;
        e.detEvento.xJust = QStringLiteral("Pedido desfeito pelo cliente");
        return e;
    }
    // True means the batch was processed even when single events inside it were refused; false
    // comes when the batch itself is rejected, as in the last test.
    bool Enviar(int lote = 1) {
        TNFeEnvEvento& envio = nfe.WebServices().EnvEvento();
        envio.idLote = lote;
        return envio.Executar();
    }
    // Searches subfolders too, so a test can prove that refused events left no file anywhere under
    // the folder.
    QStringList ProcEventos() const {
        QStringList achados;
        for (QDirIterator it(pasta.path(), {QStringLiteral("*-procEventoNFe.xml")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            achados << it.next();
        return achados;
    }
    // Call only after a send, since it reads the last request the authority's server received.
    QString CaminhoPedido() const {
        return QString::fromUtf8(autoridade.Servidor().Requisicoes().last().Caminho);
    }
};

} // namespace

TEST_F(EventoServico, CartaDeCorrecaoRegistradaGuardaProcEventoAssinadoEValido) {
    TInfEvento& e = Carta();
    // Batch 5 rather than the default shows that idLote is copied into the event set.
    ASSERT_TRUE(Enviar(5)) << nfe.WebServices().EnvEvento().Msg.toStdString();
    EXPECT_TRUE(autoridade.UltimosErrosSchema().isEmpty())
        << autoridade.UltimosErrosSchema().join('\n').toStdString();
    EXPECT_TRUE(autoridade.UltimosErrosAssinatura().isEmpty())
        << autoridade.UltimosErrosAssinatura().join('\n').toStdString();
    EXPECT_EQ(CaminhoPedido(), QStringLiteral("/ws/NFeRecepcaoEvento4"));
    const TNFeEnvEvento& envio = nfe.WebServices().EnvEvento();
    EXPECT_EQ(envio.cStat(), 128);
    EXPECT_EQ(envio.Msg, QStringLiteral("Lote de Evento Processado"));
    EXPECT_EQ(envio.VersaoServico, QStringLiteral("1.00"));
    EXPECT_EQ(nfe.EventoNFe().idLote, 5);
    // With sequence 1 the id ends in "01"; the signature URI checked below is this id prefixed
    // with '#'.
    EXPECT_EQ(e.id, QStringLiteral("ID110110") + Chave + QStringLiteral("01"));
    const TRetInfEvento& ret = nfe.EventoNFe().Evento.Items(0).RetInfEvento;
    EXPECT_EQ(ret.cStat, 135);
    // A protocol from the authority has 15 characters.
    EXPECT_EQ(ret.nProt.size(), 15);
    ASSERT_EQ(ProcEventos().size(), 1);
    EXPECT_EQ(ret.NomeArquivo, ProcEventos().first());
    EXPECT_TRUE(ret.NomeArquivo.endsWith(QLatin1Char('/') + Texto::SomenteNumeros(e.id) +
                                         QStringLiteral("-procEventoNFe.xml")));
    // The answer kept with the event is the same XML the batch answer carried.
    EXPECT_EQ(envio.EventoRetorno().retEvento.Items(0).RetInfEvento.XML, ret.XML);
    // The stored event is what the authority keeps: valid, and its signature verifies on its own.
    EXPECT_TRUE(ErrosDeSchemaDoArquivo(ret.NomeArquivo, QStringLiteral("procEventoNFe_v1.00.xsd")).isEmpty())
        << ErrosDeSchemaDoArquivo(ret.NomeArquivo, QStringLiteral("procEventoNFe_v1.00.xsd"))
               .join('\n')
               .toStdString();
    const QString salvo = LerTexto(ret.NomeArquivo);
    EXPECT_TRUE(salvo.startsWith(
        QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\"")));
    EXPECT_EQ(ErroAssinaturaXmlSec(salvo, QStringLiteral("infEvento")), QString());
    // Read back, it gives the event, its signature and its answer.
    TEventoNFe lido;
    ASSERT_TRUE(lido.LerXML(ret.NomeArquivo));
    EXPECT_EQ(lido.Evento.Items(0).InfEvento.detEvento.xCorrecao, e.detEvento.xCorrecao);
    EXPECT_EQ(lido.Evento.Items(0).signature.URI, QLatin1Char('#') + e.id);
    EXPECT_EQ(lido.Evento.Items(0).RetInfEvento.nProt, ret.nProt);
    EXPECT_EQ(autoridade.NotaAutorizada(Chave)->Eventos.size(), 1);
}

TEST_F(EventoServico, CancelamentoFicaNaAutoridadeERecusasNaoDeixamArquivo) {
    Cancelamento(QStringLiteral("135180000000999"));
    ASSERT_TRUE(Enviar());
    const TRetInfEvento& errado = nfe.EventoNFe().Evento.Items(0).RetInfEvento;
    // A cancellation quoting a protocol other than the authorisation's is refused with 222, writes
    // no file and leaves the invoice active.
    EXPECT_EQ(errado.cStat, 222);
    EXPECT_TRUE(errado.XML.isEmpty());
    EXPECT_TRUE(ProcEventos().isEmpty());
    EXPECT_FALSE(autoridade.NotaAutorizada(Chave)->Cancelada);

    nfe.EventoNFe().Evento.Clear();
    Cancelamento(nProtAutorizacao);
    ASSERT_TRUE(Enviar());
    EXPECT_EQ(nfe.EventoNFe().Evento.Items(0).RetInfEvento.cStat, 135);
    EXPECT_TRUE(autoridade.NotaAutorizada(Chave)->Cancelada);
    ASSERT_EQ(ProcEventos().size(), 1);
    EXPECT_TRUE(
        ErrosDeSchemaDoArquivo(ProcEventos().first(), QStringLiteral("procEventoNFe_v1.00.xsd")).isEmpty());
    EXPECT_EQ(ErroAssinaturaXmlSec(LerTexto(ProcEventos().first()), QStringLiteral("infEvento")), QString());

    // A second cancellation, a correction of the cancelled invoice and an event of an unknown key are
    // refused inside a processed batch: the call succeeds, each event keeps its refusal, no file. (One
    // type per batch: every detail is checked against the schema of the batch's type.)
    const auto recusas = [&](const std::function<void()>& preencher, QList<int> esperados) {
        nfe.EventoNFe().Evento.Clear();
        preencher();
        ASSERT_TRUE(Enviar());
        const TInfEventoCollection& eventos = nfe.EventoNFe().Evento;
        for (int i = 0; i < esperados.size(); ++i) {
            const TRetInfEvento& r = eventos.Items(i).RetInfEvento;
            EXPECT_EQ(r.cStat, esperados[i]);
            EXPECT_TRUE(r.XML.isEmpty());
            EXPECT_TRUE(r.NomeArquivo.isEmpty());
            EXPECT_FALSE(r.xMotivo.isEmpty());
        }
    };
    // Chave is already cancelled, so a second cancellation with sequence 2 gets 218.
    recusas([&] { Cancelamento(nProtAutorizacao).nSeqEvento = 2; }, {218});
    recusas(
        [&] {
            Carta();
            // Both corrections share one batch: the cancelled Chave gets 218 and the unknown
            // OutraChave gets 217, in that order.
            Carta(OutraChave);
        },
        {218, 217});
    // The only file left is the one from the accepted cancellation.
    EXPECT_EQ(ProcEventos().size(), 1);
}

TEST_F(EventoServico, ManifestacaoVaiAoAmbienteNacionalEContingenciaAoSVC) {
    Evento(teManifDestConfirmacao);
    ASSERT_TRUE(Enviar());
    EXPECT_EQ(CaminhoPedido(), QStringLiteral("/ws/AN/NFeRecepcaoEvento4"));
    EXPECT_TRUE(autoridade.UltimosErrosSchema().isEmpty())
        << autoridade.UltimosErrosSchema().join('\n').toStdString();
    EXPECT_EQ(nfe.EventoNFe().Evento.Items(0).RetInfEvento.cStat, 135);

    nfe.EventoNFe().Evento.Clear();
    Carta();
    // Set after the event is filled and before Enviar, so the service address is chosen at send
    // time.
    nfe.Configuracoes().Geral().FormaEmissao = teSVCAN;
    ASSERT_TRUE(Enviar());
    EXPECT_EQ(CaminhoPedido(), QStringLiteral("/ws/SVC-AN/NFeRecepcaoEvento4"));
}

TEST_F(EventoServico, DoisEventosDaMesmaChaveTomamAPrimeiraResposta) {
    Carta();
    // The same key with sequence 2 gives the id suffix "02".
    Carta().nSeqEvento = 2;
    // Turning saving off leaves the processed XML in memory and writes no file.
    nfe.Configuracoes().Arquivos().Salvar = false;
    ASSERT_TRUE(Enviar());
    const TInfEventoCollection& eventos = nfe.EventoNFe().Evento;
    EXPECT_EQ(eventos.Items(1).InfEvento.id, QStringLiteral("ID110110") + Chave + QStringLiteral("02"));
    EXPECT_EQ(nfe.WebServices().EnvEvento().EventoRetorno().retEvento.Count(), 2);
    EXPECT_EQ(eventos.Items(0).RetInfEvento.cStat, 135);
    // Both events end up with the first answer's protocol.
    EXPECT_EQ(eventos.Items(1).RetInfEvento.nProt, eventos.Items(0).RetInfEvento.nProt);
    // Without saving, the processed event is kept in memory only.
    EXPECT_FALSE(eventos.Items(0).RetInfEvento.XML.isEmpty());
    EXPECT_TRUE(eventos.Items(0).RetInfEvento.NomeArquivo.isEmpty());
    EXPECT_TRUE(ProcEventos().isEmpty());
}

TEST_F(EventoServico, MensagemOuDetalheForaDoSchemaNaoSaiDaqui) {
    const struct {
        const char* nome;
        std::function<void()> preparar;
        const char* inicio;
    } casos[] = {
        {"tipo sem schema de detalhe", [this] { Evento(teVistoriaSuframa); },
         "Falha na validação da Mensagem do Evento: Schema do Evento não foi definido"},
        {"correção curta demais", [this] { Carta().detEvento.xCorrecao = QStringLiteral("curta"); },
         "Falha na validação dos dados do Evento: "},
    };
    for (const auto& c : casos) {
        nfe.EventoNFe().Evento.Clear();
        c.preparar();
        // The request count is taken before sending to prove that local validation failure sends
        // nothing.
        const qsizetype antes = autoridade.Servidor().Requisicoes().size();
        const QString msg = Mensagem([&] { Enviar(); });
        EXPECT_TRUE(msg.startsWith(QString::fromUtf8(c.inicio))) << c.nome << ": " << msg.toStdString();
        EXPECT_EQ(autoridade.Servidor().Requisicoes().size(), antes) << c.nome;
        // The id stays empty because validation stops the send before ids are assigned.
        EXPECT_TRUE(nfe.EventoNFe().Evento.Items(0).InfEvento.id.isEmpty()) << c.nome;
    }
}

TEST_F(EventoServico, LoteRecusadoDaFalsoENaoTocaOsEventos) {
    TInfEvento& e = Carta();
    TRetInfEvento& ret = nfe.EventoNFe().Evento.Items(0).RetInfEvento;
    // A value the authority never returns, so the check at the end shows the batch refusal left
    // each event's return untouched.
    ret.cStat = 1;
    TServidorHttpsTeste::TResposta r;
    r.Corpo =
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg>"
        "<retEnvEvento versao=\"1.00\"><idLote>1</idLote><tpAmb>2</tpAmb><verAplic>X</verAplic>"
        "<cOrgao>35</cOrgao><cStat>491</cStat><xMotivo>Rejeição: O tpEvento informado inválido</xMotivo>"
        "</retEnvEvento></nfeResultMsg></soap:Body></soap:Envelope>";
    // Replaces the authority's normal answer with a batch-level refusal carrying cStat 491.
    autoridade.Servidor().Responder(r);
    EXPECT_FALSE(Enviar());
    EXPECT_EQ(nfe.WebServices().EnvEvento().Msg, QStringLiteral("Rejeição: O tpEvento informado inválido"));
    EXPECT_EQ(ret.cStat, 1);
    // The id is assigned before the answer arrives, so it stays filled even though the batch was
    // refused.
    EXPECT_FALSE(e.id.isEmpty());
}
