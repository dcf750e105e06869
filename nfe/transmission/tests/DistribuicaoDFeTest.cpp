/*
 * Tests of the distribution service run against the local authority through the MotorNaAutoridade
 * fixture. TDistribuicaoDFeTeste is a shared store of documents that the local service returns for
 * an interested CNPJ; Incluir adds one, and SetUp empties the store. Tests check the request XML
 * against the schema, then follow each returned docZip as it is unpacked from gzip and Base64,
 * read into typed fields, named and saved under pasta. They also cover a reply sent as escaped
 * text, key names with path segments, and documents that cannot be read. Arquivos() lists what was
 * written.
 */
#include "nfe/transmission/tests/AmbienteSSL.h"
#include "nfe/transmission/tests/MotorNaAutoridade.h"
#include "platform/core/Compactacao.h"
#include "testsupport/DistribuicaoDFeTeste.h"

#include <QFile>

namespace {

// The interested party. Documents included for any other CNPJ must not come back.
const QString GEmpresa = QStringLiteral("11222333000181");
// Access key shared by the summaries and events, and the stem of the sample file name.
const QString GChave = QStringLiteral("35180834128745000152550010000474281920007498");
const QString GNs = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// A resNFe summary in the portal namespace. The default xNome carries an escaped ampersand that
// reading must decode, cSitNFe 3 is read as snCancelado and tpNF 1 as tnSaida.
QString ResumoNFe(const QString& chave,
                  const QString& xNome = QStringLiteral("FORNECEDOR &amp; FILHOS LTDA")) {
    return QStringLiteral("<resNFe xmlns=\"%1\" versao=\"1.01\"><chNFe>%2</chNFe><CNPJ>34128745000152</CNPJ>"
                          "<xNome>%3</xNome><IE>110042490114</IE><dhEmi>2024-03-10T09:30:00-03:00</dhEmi>"
                          "<tpNF>1</tpNF><vNF>1234.56</vNF><digVal>q1w2e3r4t5y6u7i8o9p0a1s2d3f=</digVal>"
                          "<dhRecbto>2024-03-10T09:31:00-03:00</dhRecbto><nProt>135240000012345</nProt>"
                          "<cSitNFe>3</cSitNFe></resNFe>")
        .arg(GNs, chave, xNome);
}

// A processed event for GChave. Its Id is "ID" + tpEvento + key + "01", the same stem the tests
// build as idEvento.
QString EventoProcessado(const QString& tpEvento, const QString& detalhe) {
    return QStringLiteral(
               "<procEventoNFe xmlns=\"%1\" versao=\"1.00\"><evento versao=\"1.00\"><infEvento "
               "Id=\"ID%2%3%4\">"
               "<cOrgao>91</cOrgao><tpAmb>2</tpAmb><CNPJ>%5</CNPJ><chNFe>%3</chNFe>"
               "<dhEvento>2024-03-11T14:00:00-03:00</dhEvento><tpEvento>%2</tpEvento><nSeqEvento>1</"
               "nSeqEvento>"
               "<verEvento>1.00</verEvento><detEvento versao=\"1.00\">%6</detEvento></infEvento></evento>"
               "<retEvento versao=\"1.00\"><infEvento "
               "Id=\"ID891240000000077\"><tpAmb>2</tpAmb><verAplic>AN_1.0</verAplic>"
               "<cOrgao>91</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo>"
               "<chNFe>%3</chNFe><tpEvento>%2</tpEvento><xEvento>Ciencia da Operacao</xEvento>"
               "<nSeqEvento>1</nSeqEvento><CNPJDest>%5</CNPJDest><dhRegEvento>2024-03-11T14:00:05-03:00</"
               "dhRegEvento>"
               "<nProt>891240000000077</nProt></infEvento></retEvento></procEventoNFe>")
        .arg(GNs, tpEvento, GChave, QStringLiteral("01"), GEmpresa, detalhe);
}

// Holds references to the shared store and to the engine's distribution service for the tests to
// inspect.
struct DistribuicaoDFe : MotorNaAutoridade {
    TDistribuicaoDFeTeste& distribuicao = TDistribuicaoDFeTeste::Instancia();
    TDistribuicaoDFe& servico = nfe.WebServices().DistribuicaoDFe();

    void SetUp() override {
        MotorNaAutoridade::SetUp();
        // The store is shared, so it is emptied so that no documents from an earlier test leak in.
        distribuicao.Reiniciar();
        // With the general and web service saving off, Arquivos() lists only what the distribution
        // itself writes.
        nfe.Configuracoes().Geral().Salvar = false;
        nfe.Configuracoes().WebServices().Salvar = false;
    }
};

} // namespace

TEST_F(DistribuicaoDFe, PedidosValidamPeloSchema) {
    // cUFAutor 0 omits the element. ultNSU is trimmed and padded to 15 digits (" 123 " gives
    // 000000000000123). A given NSU wins and yields consNSU, and a key without NSU yields
    // consChNFe even with ultNSU set. A formatted CPF becomes 11 digits, and the 13-digit CNPJ
    // gets a leading zero.
    const struct {
        int cUFAutor;
        QString cnpjCpf, ultNSU, nsu, chave;
        QString esperado;
        bool comCUF;
    } casos[] = {
        {0,
         GEmpresa,
         {},
         {},
         {},
         "<CNPJ>11222333000181</CNPJ><distNSU><ultNSU>000000000000000</ultNSU></distNSU>",
         false},
        {41, GEmpresa, " 123 ", {}, {}, "<distNSU><ultNSU>000000000000123</ultNSU></distNSU>", true},
        {35, GEmpresa, "123", "5", GChave, "<consNSU><NSU>000000000000005</NSU></consNSU>", true},
        {0, GEmpresa, "123", {}, GChave, "<consChNFe><chNFe>" + GChave + "</chNFe></consChNFe>", false},
        {0, "111.444.777-35", {}, {}, {}, "<CPF>11144477735</CPF><distNSU>", false},
        {0, "1222333000181", {}, {}, {}, "<CNPJ>01222333000181</CNPJ>", false},
    };
    // Each request must pass the authority's schema check. Since no document was included, each
    // answer is cStat 137.
    for (const auto& c : casos) {
        EXPECT_TRUE(nfe.DistribuicaoDFe(c.cUFAutor, c.cnpjCpf, c.ultNSU, c.nsu, c.chave));
        const QString msg = autoridade.UltimaMensagem();
        EXPECT_TRUE(autoridade.UltimosErrosSchema().isEmpty())
            << autoridade.UltimosErrosSchema().join('\n').toStdString();
        EXPECT_TRUE(msg.contains(c.esperado)) << msg.toStdString();
        EXPECT_EQ(msg.contains(QStringLiteral("<cUFAutor>%1</cUFAutor>").arg(c.cUFAutor)), c.comCUF)
            << msg.toStdString();
        EXPECT_EQ(servico.retDistDFeInt().cStat, 137);
    }
    // The SOAP 1.2 body wraps distDFeInt in nfeDadosMsg under the service's wsdl namespace, and no
    // SOAP header is sent.
    EXPECT_TRUE(servico.EnvelopeSoap.contains(
        QStringLiteral("<soap12:Body><nfeDistDFeInteresse xmlns=\"%1/wsdl/NFeDistribuicaoDFe\"><nfeDadosMsg>"
                       "<distDFeInt xmlns=\"%1\" versao=\"1.01\"><tpAmb>2</tpAmb>")
            .arg(GNs)))
        << servico.EnvelopeSoap.toStdString();
    EXPECT_FALSE(servico.EnvelopeSoap.contains(QStringLiteral("Header")));
    // The action travels quoted in the soapaction HTTP header.
    EXPECT_EQ(
        autoridade.Servidor().Requisicoes().last().Cabecalhos.value("soapaction"),
        QByteArray("\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe/nfeDistDFeInteresse\""));

    // A request the service refuses (a key that is no key) ends in the authority's reason.
    EXPECT_EQ(Mensagem([&] { nfe.DistribuicaoDFePorChaveNFe(0, GEmpresa, QStringLiteral("123")); }),
              QStringLiteral("Rejeição: Falha no schema XML"));
}

TEST_F(DistribuicaoDFe, DocumentosSaoDescompactadosLidosEGravados) {
    distribuicao.Incluir(GEmpresa, QStringLiteral("resNFe_v1.01.xsd"), ResumoNFe(GChave));
    distribuicao.Incluir(GEmpresa, QStringLiteral("procEventoNFe_v1.00.xsd"),
                         EventoProcessado(QStringLiteral("210210"),
                                          QStringLiteral("<descEvento>Ciencia da Operacao</descEvento>")));
    // Included for another CNPJ, so only the first two documents come back.
    distribuicao.Incluir(QStringLiteral("99888777000166"), QStringLiteral("resNFe_v1.01.xsd"),
                         ResumoNFe(GChave));
    // Stem of the event file name: event type, key and sequence.
    const QString idEvento = QStringLiteral("210210") + GChave + QStringLiteral("01");
    const struct {
        bool salvarEvento;
        QStringList arquivos;
    } casos[] = {
        {false, {GChave + "-resNFe.xml"}},
        {true, {idEvento + "-procEventoNFe.xml", GChave + "-resNFe.xml"}},
    };
    // Each round first deletes what the earlier round saved. With SalvarEvento off only the
    // summary is written; ListaArqs names both files either way, in NSU order.
    for (const auto& c : casos) {
        for (const QString& a : Arquivos())
            QFile::remove(pasta.filePath(a));
        nfe.Configuracoes().Arquivos().SalvarEvento = c.salvarEvento;
        ASSERT_TRUE(nfe.DistribuicaoDFePorUltNSU(35, GEmpresa, QStringLiteral("0")));
        EXPECT_EQ(Arquivos(), c.arquivos);
        EXPECT_EQ(servico.ListaArqs(),
                  (QStringList{GChave + "-resNFe.xml", idEvento + "-procEventoNFe.xml"}));
    }
    const TRetDistDFeInt& r = servico.retDistDFeInt();
    // After the round with events saved, the last answer is cStat 138. Both ultNSU and maxNSU sit
    // at the second NSU, padded to 15 digits.
    EXPECT_EQ(r.cStat, 138);
    EXPECT_EQ(r.ultNSU, QStringLiteral("000000000000002"));
    EXPECT_EQ(r.maxNSU, QStringLiteral("000000000000002"));
    ASSERT_EQ(r.docZip.Count(), 2);
    const TdocZipCollectionItem& resumo = r.docZip.Items(0);
    EXPECT_EQ(resumo.NSU, QStringLiteral("000000000000001"));
    EXPECT_EQ(resumo.schema, schresNFe);
    EXPECT_EQ(resumo.resDFe.chDFe, GChave);
    // The escaped ampersand of the summary comes back decoded.
    EXPECT_EQ(resumo.resDFe.xNome, QStringLiteral("FORNECEDOR & FILHOS LTDA"));
    EXPECT_EQ(resumo.resDFe.vNF, Currency::Parse(QStringLiteral("1234.56")));
    EXPECT_EQ(resumo.resDFe.cSitDFe, snCancelado);
    EXPECT_EQ(resumo.resDFe.tpNF, tnSaida);
    // NomeArq is the full path under pasta. The saved file holds exactly the XML, which was given
    // a UTF-8 declaration.
    EXPECT_EQ(resumo.NomeArq, QDir(pasta.path()).filePath(GChave + "-resNFe.xml"));
    EXPECT_TRUE(resumo.XML.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe")));
    EXPECT_EQ(LerTexto(pasta.filePath(GChave + "-resNFe.xml")), resumo.XML);
    const TdocZipCollectionItem& evento = r.docZip.Items(1);
    EXPECT_EQ(evento.schema, schprocEventoNFe);
    EXPECT_EQ(evento.procEvento.tpEvento, teManifDestCiencia);
    EXPECT_EQ(evento.procEvento.chDFe, GChave);
    EXPECT_EQ(evento.procEvento.detEvento.descEvento, QStringLiteral("Ciencia da Operacao"));
    EXPECT_EQ(evento.procEvento.RetinfEvento.cStat, 135);
    EXPECT_EQ(evento.procEvento.RetinfEvento.nProt, QStringLiteral("891240000000077"));
    // The log records the status line of the answer.
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("Status Código: 138 \r\n")));

    // Past the last NSU there is nothing more.
    ASSERT_TRUE(nfe.DistribuicaoDFePorUltNSU(35, GEmpresa, r.ultNSU));
    EXPECT_EQ(servico.retDistDFeInt().cStat, 137);
    EXPECT_EQ(servico.retDistDFeInt().docZip.Count(), 0);
    EXPECT_TRUE(servico.ListaArqs().isEmpty());
    // One NSU, or the documents of one key.
    ASSERT_TRUE(nfe.DistribuicaoDFePorNSU(35, GEmpresa, QStringLiteral("2")));
    EXPECT_EQ(servico.ListaArqs(), QStringList{idEvento + "-procEventoNFe.xml"});
    ASSERT_TRUE(nfe.DistribuicaoDFePorChaveNFe(35, GEmpresa, GChave));
    EXPECT_EQ(servico.ListaArqs().size(), 2);
}

TEST_F(DistribuicaoDFe, NotaInteiraEAverbacaoEOutrosTipos) {
    // A full authorised note read from the fixtures folder.
    QFile amostra(QStringLiteral(VELORA_FIXTURES_DIR "/nfe-samples/") + GChave + QStringLiteral("-nfe.xml"));
    ASSERT_TRUE(amostra.open(QIODevice::ReadOnly));
    distribuicao.Incluir(GEmpresa, QStringLiteral("procNFe_v4.00.xsd"), QString::fromUtf8(amostra.readAll()));
    const QString averbacao =
        QStringLiteral("<descEvento>Averbacao para Exportacao</descEvento><tpAutor>1</tpAutor>"
                       "<itensAverbados><dhEmbarque>2024-03-12T08:00:00-03:00</"
                       "dhEmbarque><dhAverbacao>2024-03-13T08:00:00-03:00</dhAverbacao>"
                       "<nDue>24BR0000012345</nDue><nItem>1</nItem><nItemDue>1</nItemDue><qItem>10</"
                       "qItem><motAlteracao>1</motAlteracao></itensAverbados>"
                       "<itensAverbados><dhEmbarque>2024-03-12T08:00:00-03:00</"
                       "dhEmbarque><dhAverbacao>2024-03-13T08:00:00-03:00</dhAverbacao>"
                       "<nDue>24BR0000012345</nDue><nItem>2</nItem><nItemDue>2</nItemDue><qItem>5</"
                       "qItem><motAlteracao>1</motAlteracao></itensAverbados>");
    // Export registration event 790700 with two itensAverbados.
    distribuicao.Incluir(GEmpresa, QStringLiteral("procEventoNFe_v1.00.xsd"),
                         EventoProcessado(QStringLiteral("790700"), averbacao));
    distribuicao.Incluir(GEmpresa, QStringLiteral("resCTe_v1.00.xsd"),
                         QStringLiteral("<resCTe><chCTe>1</chCTe></resCTe>"));
    // No cUFAutor and an empty ultNSU.
    ASSERT_TRUE(nfe.DistribuicaoDFePorUltNSU(0, GEmpresa, {}));
    const TRetDistDFeInt& r = servico.retDistDFeInt();
    ASSERT_EQ(r.docZip.Count(), 3);
    // For a full note, resDFe is filled from the note itself: issuer CNPJ, name, protocol, value
    // and emission date.
    const TresDFe& nota = r.docZip.Items(0).resDFe;
    EXPECT_EQ(r.docZip.Items(0).schema, schprocNFe);
    EXPECT_EQ(nota.chDFe, GChave);
    EXPECT_EQ(nota.CNPJCPF, QStringLiteral("34128745000152"));
    EXPECT_FALSE(nota.xNome.isEmpty());
    EXPECT_FALSE(nota.nProt.isEmpty());
    EXPECT_EQ(nota.cSitDFe, snAutorizado);
    EXPECT_EQ(nota.vNF, Currency::Parse(QStringLiteral("347.28")));
    EXPECT_EQ(nota.dhEmi.date(), QDate(2018, 8, 7)) << nota.dhEmi.toString().toStdString();
    // Each itensAverbados block becomes one list item, so index 1 is the second block.
    const TprocEvento_DetEvento& det = r.docZip.Items(1).procEvento.detEvento;
    EXPECT_EQ(r.docZip.Items(1).procEvento.tpEvento, teAverbacaoExportacao);
    ASSERT_EQ(det.itensAverbados.Count(), 2);
    EXPECT_EQ(det.itensAverbados[1].nItem, 2);
    EXPECT_EQ(det.itensAverbados[1].qItem, 5);
    EXPECT_EQ(det.tpAutor, 1);
    // A document of another family is read but gets no name and no file.
    EXPECT_EQ(r.docZip.Items(2).schema, schresCTe);
    EXPECT_EQ(r.docZip.Items(2).NomeArq, QString());
    // The note file is named by key plus "-nfe.xml". The event is listed but not written, since
    // SalvarEvento is not turned on here.
    EXPECT_EQ(servico.ListaArqs(),
              (QStringList{GChave + "-nfe.xml", "790700" + GChave + "01-procEventoNFe.xml"}));
    EXPECT_EQ(Arquivos(), QStringList{GChave + "-nfe.xml"});
}

// The whole retDistDFeInt arrives as escaped text inside nfeResultMsg. It must be unescaped before
// the gzip and Base64 docZip can be read.
TEST_F(DistribuicaoDFe, RespostaEscapadaTambemGravaOsDocumentos) {
    const QString doc =
        QString::fromLatin1(Compactacao::CompactarGzip(ResumoNFe(GChave).toUtf8()).toBase64());
    TServidorHttpsTeste::TResposta r;
    r.Corpo =
        ("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg>"
         "&lt;retDistDFeInt versao=\"1.01\"&gt;&lt;tpAmb&gt;2&lt;/tpAmb&gt;&lt;cStat&gt;138&lt;/cStat&gt;"
         "&lt;xMotivo&gt;Documento localizado&lt;/xMotivo&gt;&lt;ultNSU&gt;000000000000009&lt;/ultNSU&gt;"
         "&lt;loteDistDFeInt&gt;&lt;docZip NSU=\"000000000000009\" schema=\"resNFe_v1.01.xsd\"&gt;" +
         doc +
         "&lt;/docZip&gt;&lt;/loteDistDFeInt&gt;&lt;/retDistDFeInt&gt;</nfeResultMsg></soap:Body>"
         "</soap:Envelope>")
            .toUtf8();
    // Responder makes the server send this raw body instead of building an answer from the store.
    autoridade.Servidor().Responder(r);
    ASSERT_TRUE(nfe.DistribuicaoDFePorUltNSU(0, GEmpresa, {}));
    // ultNSU is read from the escaped reply.
    EXPECT_EQ(servico.retDistDFeInt().ultNSU, QStringLiteral("000000000000009"));
    EXPECT_EQ(Arquivos(), QStringList{GChave + "-resNFe.xml"});
    EXPECT_EQ(servico.retDistDFeInt().docZip.Items(0).NomeArq,
              QDir(pasta.path()).filePath(GChave + "-resNFe.xml"));
}

TEST_F(DistribuicaoDFe, NomeHostilFicaNaPastaDeDownload) {
    // Downloads go to a subfolder of pasta.
    nfe.Configuracoes().Arquivos().DownloadDFe.PathDownload = pasta.filePath(QStringLiteral("download"));
    // A key made of parent-directory segments. Only its last component survives in the name, and
    // the file lands inside the download folder.
    distribuicao.Incluir(GEmpresa, QStringLiteral("resNFe_v1.01.xsd"),
                         ResumoNFe(QStringLiteral("../../../fora")));
    ASSERT_TRUE(nfe.DistribuicaoDFePorUltNSU(0, GEmpresa, {}));
    EXPECT_EQ(servico.ListaArqs(), QStringList{QStringLiteral("fora-resNFe.xml")});
    EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("download/fora-resNFe.xml")});
    // Nothing is written above pasta.
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("../fora-resNFe.xml"))));
}

TEST_F(DistribuicaoDFe, DocumentoQueNaoSeLeEhRecusado) {
    // 11 MiB of one byte compresses to little but expands beyond the 10485760-byte (10 × 1024 ×
    // 1024) limit.
    const QByteArray grande = QByteArray(11 * 1024 * 1024, 'A');
    const struct {
        QString schema;
        QByteArray conteudo;
        QString mensagem;
    } casos[] = {
        {"resXYZ_v1.00.xsd", Compactacao::CompactarGzip(ResumoNFe(GChave).toUtf8()).toBase64(),
         "\"schresXYZ\" não é um valor TSchemaDFe válido."},
        {"resNFe_v1.01.xsd",
         Compactacao::CompactarGzip("<resNFe><chNFe>" + GChave.toUtf8() + "</chNFe><xNome>" + grande +
                                    "</xNome></resNFe>")
             .toBase64(),
         "Documento compactado excede o tamanho máximo permitido (10485760 bytes)."},
        {"resNFe_v1.01.xsd", "H4sIAAAA$$$", "Conteúdo Base64 inválido no documento NSU 000000000000001."},
        {"resNFe_v1.01.xsd", Compactacao::CompactarGzip(ResumoNFe(GChave).toUtf8()).left(20).toBase64(),
         "Dados compactados inválidos ou corrompidos."},
    };
    for (const auto& c : casos) {
        // The store is emptied per case, so the only document served is this raw content.
        distribuicao.Reiniciar();
        distribuicao.IncluirConteudo(GEmpresa, c.schema, c.conteudo);
        // Each reading failure surfaces behind the web service's inactive message, followed by the
        // specific reason.
        EXPECT_EQ(Mensagem([&] { nfe.DistribuicaoDFePorUltNSU(0, GEmpresa, {}); }),
                  QStringLiteral(
                      "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.\r\n") +
                      c.mensagem);
        // A refused document leaves no file behind.
        EXPECT_TRUE(Arquivos().isEmpty()) << Arquivos().join(' ').toStdString();
    }
}
