/*
 * Exercises the invoice situation query, the cancellation and other events, and the
 * correction-letter batch against the simulated authority. Every test starts from a copy of a
 * signed sample invoice in the test folder. The fixture can register that invoice as authorised,
 * optionally under another digest, load it into the engine and reach the query service. The tests
 * check how the query's status updates the loaded invoice, when its file is rewritten with an
 * nfeProc and when it stays byte for byte, which files are saved, and what the event batch fills
 * in or refuses.
 */
#include "AmbienteSSL.h"
#include "SchemaArquivoTeste.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/tests/MotorNaAutoridade.h"
#include "nfe/transmission/webservices/EventoNFe.h"
#include "testsupport/AssinaturaXmlTeste.h"

#include <QBuffer>

namespace {

const QString Chave = QStringLiteral("35180834128745000152550010000474281920007498");
// A valid-looking key that no loaded invoice carries; it is used to make an event batch stop.
const QString OutraChave = QStringLiteral("35180834128745000152550010000474491454651420");
// Registering the authorisation with this digest makes the authority's protocol agree with the
// loaded sample; any other digest makes the query report a mismatch.
const QString DigestDaAmostra = QStringLiteral("XDmAGrL0Fox6w2ycVL7O8auPEjA=");
const QString Justificativa = QStringLiteral("Pedido desfeito pelo cliente");

// An issued invoice (a copy of a signed sample) that the engine loads and the authority may know.
struct Situacao : MotorNaAutoridade {
    // Path of the copy inside the per-test folder; tests may rewrite it, and the fixture file is
    // never touched.
    QString arquivo;

    void SetUp() override {
        MotorNaAutoridade::SetUp();
        arquivo = pasta.filePath(QStringLiteral("emitida-nfe.xml"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELORA_FIXTURES_DIR "/nfe-samples/") + Chave +
                                    QStringLiteral("-nfe.xml"),
                                arquivo));
        // QFile::copy keeps the source's permissions, so owner write is granted explicitly to let
        // the engine rewrite the file.
        QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Records the authorisation under Chave and returns the protocol number the authority
    // assigned.
    QString Autorizar(const QString& digest = DigestDaAmostra) {
        autoridade.RegistrarAutorizacao(Chave, digest);
        return autoridade.NotaAutorizada(Chave)->nProt;
    }
    // Returns item 0; after a query that emptied the collection, calling this again reloads the
    // invoice.
    NotaFiscal& Carregar() {
        nfe.NotasFiscais().LoadFromFile(arquivo);
        return nfe.NotasFiscais().Items(0);
    }
    TNFeConsulta& Consulta() { return nfe.WebServices().Consulta(); }
    // filter keeps file names that contain the text anywhere, not only at the end.
    QStringList ArquivosCom(const QString& final) const { return Arquivos().filter(final); }
};

} // namespace

// A key with group separators is normalised to bare digits. An invalid key is echoed exactly as
// typed, spaces included, and the earlier key is kept. Consultar with neither invoice nor key
// fails, and Cancelamento needs a loaded invoice even when a key is set.
TEST_F(Situacao, ChaveComSeparadoresServeEChaveInvalidaMostraOQueFoiDigitado) {
    Consulta().SetNFeChave(FormatarChaveEmGrupos(Chave));
    EXPECT_EQ(Consulta().NFeChave(), Chave);
    EXPECT_EQ(Mensagem([&] { Consulta().SetNFeChave(QStringLiteral(" 3518.0834 ")); }),
              QStringLiteral("Chave \" 3518.0834 \" inválida."));
    EXPECT_EQ(Consulta().NFeChave(), Chave);
    EXPECT_EQ(Mensagem([&] { nfe.Consultar(); }),
              QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
    EXPECT_EQ(Mensagem([&] { nfe.Cancelamento(Justificativa); }),
              QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"));
}

TEST_F(Situacao, ChaveQueAAutoridadeNaoConheceDaFalso) {
    Carregar();
    // Consultar returns true even for an unknown key, yet the loaded invoice is dropped from the
    // collection.
    EXPECT_TRUE(nfe.Consultar(Chave));
    EXPECT_EQ(nfe.NotasFiscais().Count(), 0);
    EXPECT_EQ(Consulta().cStat(), 217);
    EXPECT_EQ(Consulta().Msg, QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ"));
    EXPECT_TRUE(Consulta().Protocolo().isEmpty());
    EXPECT_TRUE(autoridade.UltimosErrosSchema().isEmpty())
        << autoridade.UltimosErrosSchema().join('\n').toStdString();
    // The request is saved as the key followed by -ped-sit.xml.
    EXPECT_EQ(ArquivosCom(Chave + QStringLiteral("-ped-sit.xml")).size(), 1);
    // A cancellation of an invoice the authority does not know stops with its reason.
    Carregar();
    EXPECT_EQ(Mensagem([&] { nfe.Cancelamento(Justificativa); }),
              QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ"));
}

// Checks that an authorised invoice gains an nfeProc holding the authority's protNFe, that the
// same text is written back over the file and validates against the procNFe schema, and that
// RetNFeDFe stays empty when the invoice with events was not asked for.
TEST_F(Situacao, AutorizadaViraNfeProcEReescreveOArquivo) {
    const QString nProt = Autorizar();
    NotaFiscal& nota = Carregar();
    const QString original = LerTexto(arquivo);
    ASSERT_TRUE(nfe.Consultar());
    EXPECT_EQ(Consulta().cStat(), 100);
    EXPECT_EQ(Consulta().Protocolo(), nProt);
    EXPECT_EQ(nota.NFe().procNFe.nProt, nProt);
    EXPECT_EQ(nota.NFe().procNFe.cStat, 100);
    EXPECT_TRUE(nota.Confirmada());
    EXPECT_TRUE(nota.XMLOriginal().contains(QLatin1String("<nfeProc versao=\"4.00\"")));
    EXPECT_TRUE(nota.XMLOriginal().contains(autoridade.NotaAutorizada(Chave)->ProtNFe));
    // The signed NFe element is carried over as it was.
    const qsizetype ini = original.indexOf(QLatin1String("<NFe "));
    // The 6 added is the length of "</NFe>", so the slice ends just after the closing tag.
    const QString nfeOriginal = original.mid(ini, original.indexOf(QLatin1String("</NFe>")) + 6 - ini);
    EXPECT_TRUE(nota.XMLOriginal().contains(nfeOriginal));
    EXPECT_EQ(LerTexto(arquivo), nota.XMLOriginal());
    EXPECT_TRUE(ErrosDeSchemaDoArquivo(arquivo, QStringLiteral("procNFe_v4.00.xsd")).isEmpty())
        << ErrosDeSchemaDoArquivo(arquivo, QStringLiteral("procNFe_v4.00.xsd")).join('\n').toStdString();
    EXPECT_TRUE(Consulta().RetNFeDFe().isEmpty());
}

// A digest that differs from the sample's makes the query raise a mismatch message, and neither
// the loaded protocol nor the file changes.
TEST_F(Situacao, DigestDiferenteNaoMexeNaNota) {
    Autorizar(QStringLiteral("b3V0cm8gZGlnZXN0IHF1YWxxdWVy"));
    NotaFiscal& nota = Carregar();
    const QString nProtAntes = nota.NFe().procNFe.nProt;
    const QString original = LerTexto(arquivo);
    EXPECT_TRUE(
        Mensagem([&] {
            nfe.Consultar();
        }).contains(QStringLiteral("DigestValue do documento ") + Chave + QStringLiteral(" não confere.")));
    EXPECT_EQ(nota.NFe().procNFe.nProt, nProtAntes);
    EXPECT_EQ(LerTexto(arquivo), original);
}

TEST_F(Situacao, CanceladaLeComoCanceladaComOProtocoloDoEventoSemReescreverAAutorizada) {
    const QString nProt = Autorizar();
    NotaFiscal& nota = Carregar();
    ASSERT_TRUE(nfe.Cancelamento(Justificativa, 3));
    const TRetInfEvento& cancelamento = nfe.EventoNFe().Evento.Items(0).RetInfEvento;
    ASSERT_EQ(cancelamento.cStat, 135);
    EXPECT_EQ(nfe.EventoNFe().Evento.Items(0).InfEvento.detEvento.nProt, nProt);
    EXPECT_TRUE(autoridade.NotaAutorizada(Chave)->Cancelada);
    const QString autorizada = LerTexto(arquivo);
    ASSERT_TRUE(autorizada.contains(QLatin1String("<nfeProc")));

    // The empty key means the loaded invoice's key. The true asks for the invoice with its events,
    // which fills RetNFeDFe and saves the extra files checked below.
    ASSERT_TRUE(nfe.Consultar({}, true));
    EXPECT_EQ(Consulta().cStat(), 101);
    // The query reports the cancellation's protocol, while the invoice keeps the authorisation's
    // unless AtualizarXMLCancelado is set.
    EXPECT_EQ(Consulta().Protocolo(), cancelamento.nProt);
    EXPECT_EQ(Consulta().procEventoNFe().Count(), 1);
    EXPECT_TRUE(nota.Cancelada());
    EXPECT_FALSE(nota.Confirmada());
    EXPECT_EQ(nota.NFe().procNFe.cStat, 101);
    EXPECT_EQ(nota.NFe().procNFe.nProt, nProt);
    // The authorised document stays as it was stored.
    EXPECT_EQ(LerTexto(arquivo), autorizada);
    EXPECT_EQ(nota.XMLOriginal(), autorizada);
    // The invoice with its events, and each event on its own.
    EXPECT_TRUE(Consulta().RetNFeDFe().startsWith(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"4.00\"><NFe ")));
    EXPECT_EQ(ArquivosCom(Chave + QStringLiteral("-NFeDFe.xml")).size(), 1);
    // The name is built from the same event prefix, key and sequence as the event's id.
    const QString eventoExtraido = QStringLiteral("110111") + Chave + QStringLiteral("01-procEventoNFe.xml");
    const QStringList extraidos = ArquivosCom(eventoExtraido);
    // Saved where the event service saved it when sent, now as the authority keeps it.
    ASSERT_EQ(extraidos.size(), 1) << Arquivos().join('\n').toStdString();
    const QString extraido = pasta.filePath(extraidos.first());
    EXPECT_EQ(extraido, cancelamento.NomeArquivo);
    EXPECT_TRUE(ErrosDeSchemaDoArquivo(extraido, QStringLiteral("procEventoNFe_v1.00.xsd")).isEmpty())
        << ErrosDeSchemaDoArquivo(extraido, QStringLiteral("procEventoNFe_v1.00.xsd"))
               .join('\n')
               .toStdString();
    // An empty string means xmlsec verified the infEvento signature without error.
    EXPECT_EQ(ErroAssinaturaXmlSec(LerTexto(extraido), QStringLiteral("infEvento")), QString());

    // Asked to, the invoice in memory takes the cancellation's protocol; the file still stays.
    nfe.Configuracoes().Geral().AtualizarXMLCancelado = true;
    ASSERT_TRUE(nfe.Consultar());
    EXPECT_EQ(nota.NFe().procNFe.nProt, cancelamento.nProt);
    EXPECT_EQ(nota.NFe().procNFe.cStat, 101);
    EXPECT_EQ(LerTexto(arquivo), autorizada);
}

// A cancelled invoice read from its plain NFe gets its nfeProc with the authorisation, so that the invoice
// with its events carries it; it still reads as cancelled.
TEST_F(Situacao, CanceladaLidaDoNFeSimplesGanhaONfeProcDaAutorizacao) {
    Autorizar();
    const QString texto = LerTexto(arquivo);
    const qsizetype ini = texto.indexOf(QLatin1String("<NFe "));
    // Cuts the signed NFe element out of the nfeProc file and gives it its own XML declaration, so
    // the loaded invoice has no protocol.
    const QString simples = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
                            texto.mid(ini, texto.indexOf(QLatin1String("</NFe>")) + 6 - ini);
    Carregar();
    ASSERT_TRUE(nfe.Cancelamento(Justificativa, 3));
    // The plain NFe goes to a separate file, so the authorised file in the folder stays as it is.
    const QString soNFe = pasta.filePath(QStringLiteral("so-nfe.xml"));
    {
        QFile f(soNFe);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(simples.toUtf8());
    }
    // Clear drops the invoice loaded for the cancellation, so item 0 is the one read from the
    // plain file.
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().LoadFromFile(soNFe);
    NotaFiscal& nota = nfe.NotasFiscais().Items(0);
    ASSERT_FALSE(nota.XMLOriginal().contains(QLatin1String("<nfeProc")));

    ASSERT_TRUE(nfe.Consultar({}, true));
    EXPECT_EQ(Consulta().cStat(), 101);
    EXPECT_TRUE(nota.Cancelada());
    EXPECT_FALSE(nota.Confirmada());
    EXPECT_TRUE(nota.XMLOriginal().contains(QLatin1String("<nfeProc versao=\"4.00\"")));
    EXPECT_TRUE(nota.XMLOriginal().contains(autoridade.NotaAutorizada(Chave)->ProtNFe));
    EXPECT_TRUE(Consulta().RetNFeDFe().contains(QStringLiteral("<procNFe versao=\"4.00\"><NFe ")))
        << Consulta().RetNFeDFe().left(300).toStdString();
    EXPECT_TRUE(Consulta().RetNFeDFe().contains(autoridade.NotaAutorizada(Chave)->ProtNFe));
}

// Saved, a cancelled invoice read from its plain NFe goes over its own file with its nfeProc of the
// authorisation, also when the invoice in memory takes the cancellation's protocol: an authorised document
// is kept as it was authorised. A file already holding its nfeProc stays byte for byte.
TEST_F(Situacao, CanceladaLidaDoNFeSimplesGravaONfeProcDaAutorizacao) {
    Autorizar();
    const QString texto = LerTexto(arquivo);
    const qsizetype ini = texto.indexOf(QLatin1String("<NFe "));
    const QByteArray simples = (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
                                texto.mid(ini, texto.indexOf(QLatin1String("</NFe>")) + 6 - ini))
                                   .toUtf8();
    Carregar();
    ASSERT_TRUE(nfe.Cancelamento(Justificativa, 3));
    const QString nProtCancelamento = nfe.EventoNFe().Evento.Items(0).RetInfEvento.nProt;
    const QString protNFe = autoridade.NotaAutorizada(Chave)->ProtNFe;
    const QString soNFe = pasta.filePath(QStringLiteral("so-nfe.xml"));
    // Reads the file's raw bytes, or an empty array if it cannot be opened.
    const auto bytes = [&soNFe] {
        QFile f(soNFe);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Both flag settings start from the same plain file, truncated and rewritten on each pass.
    for (const bool atualizarCancelado : {false, true}) {
        SCOPED_TRACE(atualizarCancelado);
        {
            QFile f(soNFe);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(simples);
        }
        nfe.Configuracoes().Geral().AtualizarXMLCancelado = atualizarCancelado;
        nfe.NotasFiscais().Clear();
        nfe.NotasFiscais().LoadFromFile(soNFe);
        NotaFiscal& nota = nfe.NotasFiscais().Items(0);
        ASSERT_TRUE(nfe.Consultar());
        EXPECT_EQ(Consulta().cStat(), 101);
        // The invoice in memory holds the cancellation's protocol only when the flag is set;
        // either way the file below gets the authorisation's.
        EXPECT_EQ(nota.NFe().procNFe.nProt == nProtCancelamento, atualizarCancelado);
        const QString gravado = QString::fromUtf8(bytes());
        EXPECT_TRUE(gravado.contains(QLatin1String("<nfeProc versao=\"4.00\"")))
            << gravado.left(200).toStdString();
        EXPECT_TRUE(gravado.contains(protNFe));
        EXPECT_FALSE(gravado.contains(nProtCancelamento));
        EXPECT_TRUE(ErrosDeSchemaDoArquivo(soNFe, QStringLiteral("procNFe_v4.00.xsd")).isEmpty());

        // The file now holds its nfeProc, so a second query must leave it byte for byte.
        const QByteArray antes = bytes();
        ASSERT_TRUE(nfe.Consultar());
        EXPECT_EQ(bytes(), antes);
    }
}

TEST_F(Situacao, PorChaveSemNotaCarregadaGuardaSoOsEventos) {
    const QString nProt = Autorizar();
    TInfEvento& e = nfe.EventoNFe().Evento.New().InfEvento;
    e.tpEvento = teCancelamento;
    e.chNFe = Chave;
    e.CNPJ = QStringLiteral("34128745000152");
    e.dhEvento = QDateTime::currentDateTime();
    e.detEvento.nProt = nProt;
    e.detEvento.xJust = Justificativa;
    // With no invoice loaded the event goes as filled, its sequence and environment aside.
    ASSERT_TRUE(nfe.EnviarEvento(4));
    EXPECT_EQ(e.nSeqEvento, 1);
    EXPECT_EQ(nfe.EventoNFe().Evento.Items(0).RetInfEvento.cStat, 135);
    // Every file is removed so that only the files saved by the query below are counted.
    for (const QString& a : Arquivos())
        QFile::remove(pasta.filePath(a));

    // With no invoice loaded, the query saves just the event file, and RetNFeDFe and the NFeDFe
    // file stay empty.
    ASSERT_TRUE(nfe.Consultar(Chave, true));
    EXPECT_EQ(Consulta().cStat(), 101);
    EXPECT_TRUE(Consulta().RetNFeDFe().isEmpty());
    EXPECT_EQ(ArquivosCom(QStringLiteral("-procEventoNFe.xml")).size(), 1);
    EXPECT_TRUE(ArquivosCom(QStringLiteral("-NFeDFe.xml")).isEmpty());
}

TEST_F(Situacao, EnviarEventoConfereOLoteECompletaCadaEvento) {
    const QString nProt = Autorizar();
    // An empty batch is refused before anything is sent.
    EXPECT_EQ(Mensagem([&] { nfe.EnviarEvento(1); }),
              QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    NotaFiscal& nota = Carregar();
    TInfEventoCollection& eventos = nfe.EventoNFe().Evento;
    const auto carta = [&](const QString& chave, int seq) -> TInfEvento& {
        TInfEvento& e = eventos.New().InfEvento;
        e.tpEvento = teCCe;
        e.chNFe = chave;
        e.nSeqEvento = seq;
        e.dhEvento = QDateTime::currentDateTime();
        e.detEvento.xCorrecao = QStringLiteral("Transportadora correta: a do pedido");
        e.detEvento.SetxCondUso({});
        return e;
    };
    // Twenty-one letters for the same key; the batch limit is 20, so this one is refused and
    // Delete(20) removes the last to make it fit.
    for (int i = 1; i <= 21; ++i)
        carta(Chave, i);
    EXPECT_EQ(Mensagem([&] { nfe.EnviarEvento(1); }),
              QStringLiteral(
                  "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21"));
    eventos.Delete(20);
    ASSERT_TRUE(nfe.EnviarEvento(1));
    EXPECT_EQ(nfe.WebServices().EnvEvento().EventoRetorno().retEvento.Count(), 20);
    EXPECT_EQ(eventos.Items(19).RetInfEvento.cStat, 135);

    // A key that no loaded invoice has stops the batch, even after events that match.
    eventos.Clear();
    // An event with no key and sequence 0, followed by one whose key no loaded invoice has.
    carta({}, 0);
    carta(OutraChave, 1);
    EXPECT_EQ(Mensagem([&] { nfe.EnviarEvento(2); }),
              QStringLiteral("Não existe NFe com a chave [") + OutraChave + QStringLiteral("] carregada"));
    // An event without key takes the first invoice's key and issuer; sequence 0 goes as 1.
    const TInfEvento& primeiro = eventos.Items(0).InfEvento;
    EXPECT_EQ(primeiro.chNFe, Chave);
    EXPECT_EQ(primeiro.CNPJ, nota.NFe().Emit.CNPJCPF);
    EXPECT_EQ(primeiro.nSeqEvento, 1);
    EXPECT_EQ(primeiro.tpAmb, taHomologacao);

    // A cancellation without protocol, of an invoice loaded without one, takes the one the situation
    // query gives.
    nota.NFe().procNFe.nProt.clear();
    eventos.Clear();
    TInfEvento& c = eventos.New().InfEvento;
    c.tpEvento = teCancelamento;
    c.chNFe = Chave;
    c.dhEvento = QDateTime::currentDateTime();
    c.detEvento.xJust = Justificativa;
    ASSERT_TRUE(nfe.EnviarEvento(3));
    EXPECT_EQ(c.detEvento.nProt, nProt);
    EXPECT_EQ(eventos.Items(0).RetInfEvento.cStat, 135);

    // The batch's request as a stream.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // These five bytes do not survive: after GravarStream the buffer's data starts with the
    // request.
    buffer.write("antes");
    ASSERT_TRUE(nfe.GravarStream(buffer));
    EXPECT_TRUE(buffer.data().startsWith("<envEvento ")) << buffer.data().left(40).toStdString();
}

TEST_F(Situacao, CartaDeCorrecaoPassaPeloLoteDeCartas) {
    Autorizar();
    // A stray empty event in the general batch; after EnviarCartaCorrecao that batch holds exactly
    // the one letter.
    nfe.EventoNFe().Evento.New();
    TInfEvento& e = nfe.CartaCorrecao().CCe().Evento.New().InfEvento;
    e.chNFe = Chave;
    e.CNPJ = QStringLiteral("34128745000152");
    e.dhEvento = QDateTime::currentDateTime();
    e.nSeqEvento = 1;
    e.detEvento.xCorrecao = QStringLiteral("Peso liquido correto: 10 kg");
    ASSERT_TRUE(nfe.EnviarCartaCorrecao(6));
    ASSERT_EQ(nfe.EventoNFe().Evento.Count(), 1);
    const TInfEventoCollectionItem& enviado = nfe.EventoNFe().Evento.Items(0);
    // The letter was added without tpEvento, so the correction-letter batch supplies the type, the
    // default conditions-of-use text and the id built from the key and sequence 1.
    EXPECT_EQ(enviado.InfEvento.tpEvento, teCCe);
    EXPECT_EQ(enviado.InfEvento.cOrgao(), 35);
    EXPECT_EQ(enviado.InfEvento.detEvento.xCondUso(), GXCondUsoCCe);
    EXPECT_EQ(enviado.RetInfEvento.cStat, 135);
    EXPECT_EQ(enviado.InfEvento.id, QStringLiteral("ID110110") + Chave + QStringLiteral("01"));
}
