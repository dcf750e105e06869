/*
 * Exercises the invoice list of the engine set up by the ListaNotas fixture: the defaults a new
 * invoice takes from the configuration, loading from text, files, streams and bytes, and saving as
 * XML and TXT. Most tests start from the authorised samples in NFeWTeste::Amostras, whose file
 * names begin with the 44-character access key. Files are written under the fixture's temporary
 * folder `pasta`. Several tests load the same input by every entry point and require identical
 * results, so the four loaders must stay in step. Signing and signature checks use the test
 * company's certificate from the fixture.
 */
#include "AmbienteSSL.h"
#include "NotasFiscaisTeste.h"

#include "platform/xml/DocumentoXml.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

namespace {

// Full path of a sample file in the project's sample folder.
QString Amostra(const QString& nome) {
    return NFeWTeste::Amostras + QLatin1Char('/') + nome;
}

// The file's bytes decoded as UTF-8; a sample declared in another encoding would come out garbled.
QString Texto(const QString& caminho) {
    return QString::fromUtf8(NFeWTeste::LerArquivo(caminho));
}

// The first 44 characters of each name are the invoice's key, which the load tests compare with
// NumID.
const QString GProc = QStringLiteral("35180834128745000152550010000476121675985748-nfe.xml");
const QString GProc2 = QStringLiteral("35180834128745000152550010000476711079516696-nfe.xml");

// The NFe element alone (no declaration, no envelope).
QString SoNFe(const QString& xml) {
    // Only the first opening and the first closing tag are taken; with two invoices in the text
    // this gives the first one alone.
    const qsizetype a = xml.indexOf(QLatin1String("<NFe"));
    const qsizetype f = xml.indexOf(QLatin1String("</NFe>"));
    // The 6 added to the end index is the length of "</NFe>", so the closing tag is kept: with
    // "<NFe" at 10 and "</NFe>" at 100 the slice is mid(10, 96), ending at index 105. If either
    // tag is missing the result is empty.
    return a < 0 || f < 0 ? QString() : xml.mid(a, f + 6 - a);
}

} // namespace

// Each field checked below is set only by the configuration or by Add's defaults, never by the
// test.
TEST_F(ListaNotas, AddTomaOsPadroesDaConfiguracao) {
    TConfiguracoesNFe& c = nfe.Configuracoes();
    c.Geral().SetModeloDF(moNFCe);
    c.Geral().VersaoDF = ve310;
    c.Geral().FormaEmissao = teOffLine;
    c.WebServices().Ambiente = taProducao;
    // The invoice is added after the configuration changes; the values below come from the
    // configuration at the moment of Add.
    const TNFe& d = nfe.NotasFiscais().Add().NFe();
    EXPECT_EQ(d.Ide.modelo, 65);
    EXPECT_DOUBLE_EQ(d.infNFe.GetVersao(), 3.10);
    EXPECT_EQ(d.Ide.tpNF, tnSaida);
    EXPECT_EQ(d.Ide.indPag, ipVista);
    EXPECT_EQ(d.Ide.verProc, QStringLiteral("VzNFe"));
    EXPECT_EQ(d.Ide.tpAmb, taProducao);
    EXPECT_EQ(d.Ide.tpEmis, teOffLine);
    EXPECT_EQ(d.Ide.tpImp, tiSemGeracao);
    // The address defaults (number "SEM NUMERO", country 1058 and "BRASIL") are filled in although
    // the test sets no address.
    EXPECT_EQ(d.Emit.EnderEmit.nro, QStringLiteral("SEM NUMERO"));
    EXPECT_EQ(d.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(d.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));

    // A linked printer gives its kind of DANFE.
    ImpressorRegistro impressor;
    impressor.Tipo = tiPaisagem;
    // While a printer is linked, a new invoice takes its print kind from the printer's TipoDANFE
    // instead of the configuration's.
    nfe.SetDANFE(&impressor);
    EXPECT_EQ(nfe.NotasFiscais().Add().NFe().Ide.tpImp, tiPaisagem);
    // The printer is a local of the test body, so it is unlinked before that body ends and the
    // engine holds no pointer to it.
    nfe.SetDANFE(nullptr);

    TNotasFiscais& lista = nfe.NotasFiscais();
    // The two Adds above, one before and one after the printer was linked.
    EXPECT_EQ(lista.Count(), 2);
    // Insert(0) puts the new invoice in front, so index 0 now holds it and the earlier two move
    // up.
    lista.Insert(0).NFe().Ide.nNF = 77;
    EXPECT_EQ(lista.GetItem(0).NFe().Ide.nNF, 77);
    EXPECT_EQ(lista.Count(), 3);
    // With three invoices, index 3 is one past the end; GetItem raises an error whose message
    // gives that index.
    EXPECT_EQ(Mensagem([&] { lista.GetItem(3); }),
              QStringLiteral("Índice de nota fiscal fora dos limites: 3"));
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
}

// One string may hold several invoices, bare NFe elements or nfeProc envelopes with their
// authorisation protocol.
TEST_F(ListaNotas, LoadFromStringSeparaCadaNotaPeloFechamento) {
    const QString proc = Texto(Amostra(GProc));
    const QString proc2 = Texto(Amostra(GProc2));
    const QString nfe1 = SoNFe(proc);
    const QString nfe2 = SoNFe(proc2);
    // Each case gives the text, how many invoices it must yield, and the cStat the first one must
    // carry (100 for an envelope, 0 for a bare NFe).
    const struct {
        const char* caso;
        QString texto;
        int notas;
        int cStatPrimeira;
    } casos[] = {
        {"duas NFe seguidas", nfe1 + QStringLiteral("\r\n") + nfe2, 2, 0},
        {"um nfeProc", proc, 1, 100},
        {"dois nfeProc", proc + proc2, 2, 100},
        // The envelope's closing tag anywhere after decides the piece: the plain NFe swallows the next one.
        {"NFe seguida de nfeProc", nfe1 + proc2, 1, 0},
        {"sem NFe", QStringLiteral("<nada/>"), 0, 0},
    };
    for (const auto& c : casos) {
        TNotasFiscais& lista = nfe.NotasFiscais();
        // The list is cleared first, because invoices already in it count towards the result.
        lista.Clear();
        // The loader returns true only when the list ends up non-empty.
        EXPECT_EQ(lista.LoadFromString(c.texto), c.notas > 0) << c.caso;
        ASSERT_EQ(lista.Count(), c.notas) << c.caso;
        if (c.notas == 0) continue;
        // Only an invoice read with its protocol carries a status; Confirmada must follow cStat
        // 100 exactly.
        EXPECT_EQ(lista[0].cStat(), c.cStatPrimeira) << c.caso;
        EXPECT_EQ(lista[0].Confirmada(), c.cStatPrimeira == 100) << c.caso;
        EXPECT_EQ(lista[0].NumID(), GProc.left(44)) << c.caso;
        // The signed text is filled at load time, whether or not the invoice came with a protocol.
        EXPECT_FALSE(lista[0].XMLAssinado().isEmpty()) << c.caso;
        if (c.notas == 2) {
            EXPECT_EQ(lista[1].NumID(), GProc2.left(44)) << c.caso;
        }
    }
    // Invoices loaded earlier count for the result.
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(proc));
    // The text holds no invoice, yet the call returns true because the invoice loaded just before
    // is still in the list.
    EXPECT_TRUE(nfe.NotasFiscais().LoadFromString(QStringLiteral("sem nota")));
    EXPECT_EQ(nfe.NotasFiscais().Count(), 1);
}

// A file is read from its bytes; the invoices it gives are those its text gives.
TEST_F(ListaNotas, LoadFromFileDaOQueOTextoDa) {
    const QByteArray proc = NFeWTeste::LerArquivo(Amostra(GProc));
    const QByteArray proc2 = NFeWTeste::LerArquivo(Amostra(GProc2));
    const QByteArray nfe1 = SoNFe(QString::fromUtf8(proc)).toUtf8();
    const QByteArray nfe2 = SoNFe(QString::fromUtf8(proc2)).toUtf8();
    // The sample is copied and its product name swapped for one with accented letters, so the
    // encoding cases have non-ASCII text to get wrong.
    QByteArray acentos = proc;
    const QString nome = NFeWTeste::Elemento(QString::fromUtf8(proc), QStringLiteral("xProd"));
    // `nome` is the whole xProd element as in the file, so the replacement swaps the tags too.
    acentos.replace(nome.toUtf8(), "<xProd>AÇÚCAR SÃO JOÃO</xProd>");
    // The same text as Latin-1 bytes; its declaration still says UTF-8 until the next step.
    QByteArray latin1 = QString::fromUtf8(acentos).toLatin1();
    // The declaration runs from the start up to and including "?>": with "?>" at index 36,
    // left(38) is the whole of it, and it is swapped for one declaring ISO-8859-1.
    latin1.replace(latin1.left(latin1.indexOf("?>") + 2), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    QByteArray quebras = acentos;
    // A CRLF pair and a second text line inside the product name, before its closing tag.
    quebras.replace("</xProd>", "\r\nLINHA 2\r\n</xProd>");
    const struct {
        const char* caso;
        QByteArray bytes;
        int notas;
    } casos[] = {
        {"um nfeProc", proc, 1},
        {"com marca de ordem", "\xEF\xBB\xBF" + acentos, 1},
        {"acentos em UTF-8", acentos, 1},
        {"ISO-8859-1 declarado", latin1, 1},
        {"quebras de linha nos produtos", quebras, 1},
        {"dois nfeProc", proc + "\n" + proc2 + " \r\n", 2},
        {"duas NFe seguidas", nfe1 + "\r\n" + nfe2, 2},
        {"NFe seguida de nfeProc", nfe1 + proc2, 1},
        {"espaço não ASCII entre as notas", proc + "\n\xC2\xA0 " + acentos, 2},
        {"marca de ordem antes da segunda nota", proc + "\n\xEF\xBB\xBF" + proc2, 2},
        {"sem NFe", "<nada/>", 0},
        {"brancos depois da nota", proc + " \r\n\t\n", 1},
        {"caractere de controle depois da nota", proc + "\n\f", 1},
        {"elemento depois da nota", proc + "\n<outro/>", 1},
    };
    // A snapshot of every invoice in the list (key, INI form, original XML, item count), so two
    // loads can be compared in one check.
    const auto notas = [&] {
        QStringList r;
        for (int i = 0; i < nfe.NotasFiscais().Count(); ++i) {
            const NotaFiscal& n = nfe.NotasFiscais()[i];
            r << n.NumID() << n.GerarNFeIni() << n.XMLOriginal() << QString::number(n.NFe().Det.Count());
        }
        return r;
    };
    // Every case is written to the same file name, then read by file, by stream, by decoded string
    // and by bytes; each way must give the snapshot the file gave.
    for (const auto& c : casos) {
        const QString arquivo = pasta.filePath(QStringLiteral("lida.xml"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes go out unchanged, including byte-order marks and the Latin-1 text.
        f.write(c.bytes);
        f.close();
        TNotasFiscais& lista = nfe.NotasFiscais();
        lista.Clear();
        EXPECT_EQ(lista.LoadFromFile(arquivo), c.notas > 0) << c.caso;
        ASSERT_EQ(lista.Count(), c.notas) << c.caso;
        const QStringList doArquivo = notas();
        lista.Clear();
        // The file is reopened so the stream loader reads it from its first byte.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(lista.LoadFromStream(f), c.notas > 0) << c.caso;
        f.close();
        EXPECT_EQ(notas(), doArquivo) << c.caso;
        lista.Clear();
        // The text goes through DecodificarXml first, so the string loader sees what the byte
        // loaders decode.
        lista.LoadFromString(DecodificarXml(c.bytes));
        EXPECT_EQ(notas(), doArquivo) << c.caso;
        // The text given back is the file's, less only blanks XML itself has after the invoice.
        lista.Clear();
        QString texto;
        // LoadFromBytes also hands back the decoded text it used.
        EXPECT_EQ(lista.LoadFromBytes(c.bytes, texto), c.notas > 0) << c.caso;
        EXPECT_EQ(notas(), doArquivo) << c.caso;
        const QString inteiro = DecodificarXml(c.bytes);
        EXPECT_TRUE(inteiro.startsWith(texto)) << c.caso;
        // std::min keeps sliced within the decoded text if the returned text were longer; what is
        // left after the returned text may only be spaces, tabs, CR and LF.
        EXPECT_TRUE(inteiro.sliced(std::min(texto.size(), inteiro.size()))
                        .contains(QRegularExpression(QStringLiteral("^[ \t\r\n]*$"))))
            << c.caso;
        // The line breaks inside a product's fields are taken out.
        if (c.bytes.contains("<xProd>A")) {
            // The accented invoice is the last one: in the case with a non-ASCII space it is the
            // second of two.
            EXPECT_EQ(lista[c.notas - 1].NFe().Det[0].Prod.xProd,
                      c.bytes.contains("LINHA 2") ? QStringLiteral("AÇÚCAR SÃO JOÃOLINHA 2")
                                                  : QStringLiteral("AÇÚCAR SÃO JOÃO"))
                << c.caso;
        }
    }
}

TEST_F(ListaNotas, TextoEscapadoNaoViraMarcacao) {
    // Decoding entities before parsing would turn this product name into an end tag and a new element.
    QString texto = Texto(Amostra(GProc));
    const QString nome = NFeWTeste::Elemento(texto, QStringLiteral("xProd"));
    ASSERT_FALSE(nome.isEmpty());
    // Every bracket here is escaped, and "&amp;amp;" is escaped twice; parsed once it must stay
    // plain text.
    const QString malicioso =
        QStringLiteral("<xProd>A &lt;/xProd&gt;&lt;NCM&gt;99999999&lt;/NCM&gt; &amp;amp; B</xProd>");
    texto.replace(nome, malicioso);
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(texto));
    const NotaFiscal& n = nfe.NotasFiscais()[0];
    // One round of decoding: "&lt;" becomes "<" and "&amp;amp;" becomes "&amp;", never "&".
    EXPECT_EQ(n.NFe().Det[0].Prod.xProd, QStringLiteral("A </xProd><NCM>99999999</NCM> &amp; B"));
    // The escaped NCM inside the name must not reach the product's NCM field.
    EXPECT_NE(n.NFe().Det[0].Prod.NCM, QStringLiteral("99999999"));
    // The original text keeps the escaped form as it was loaded.
    EXPECT_TRUE(n.XMLOriginal().contains(malicioso));
}

TEST_F(ListaNotas, LoadFromFileGuardaONomeEGravarDevolveOMesmoTexto) {
    // Every sample, an envelope whose signature belongs to its issuer, is stored again as read.
    for (const QString& caminho : NFeWTeste::AmostrasValidas()) {
        const QString copia = pasta.filePath(QFileInfo(caminho).fileName());
        // QFile::copy fails when the target exists, so a copy left over from an earlier run is
        // removed first.
        QFile::remove(copia);
        ASSERT_TRUE(QFile::copy(caminho, copia));
        const QString original = Texto(copia);
        TNotasFiscais& lista = nfe.NotasFiscais();
        lista.Clear();
        ASSERT_TRUE(lista.LoadFromFile(copia)) << caminho.toStdString();
        ASSERT_EQ(lista.Count(), 1);
        // The list remembers the path it read each invoice from.
        EXPECT_EQ(lista[0].NomeArq(), copia);
        EXPECT_TRUE(lista[0].Confirmada());
        // The copy is deleted so that finding it again afterwards proves GravarXML wrote it to the
        // remembered name.
        QFile::remove(copia);
        ASSERT_TRUE(lista.GravarXML());
        const QString gravado = Texto(copia);
        // Only the NFe element is compared, so the declaration may differ from the file's.
        EXPECT_EQ(SoNFe(gravado), SoNFe(original)) << caminho.toStdString();
        EXPECT_TRUE(gravado.startsWith(QLatin1String("<?xml")));
    }
}

TEST_F(ListaNotas, GravarXMLCalculaNomeEPasta) {
    NotaFiscal& n = NovaNota();
    // Before GerarXML there is no key, so no file name can be made and an error is raised.
    EXPECT_EQ(Mensagem([&] { n.CalcularNomeArquivoCompleto(); }),
              QStringLiteral("ID Inválido. Impossível Salvar XML"));
    n.GerarXML();
    const QString chave = n.NumID();
    // GerarXML fills the 44-character key the file name is built from.
    ASSERT_EQ(chave.size(), 44);
    // A bare name goes to the NF-e folder; a name with a folder ignores the folder given.
    EXPECT_EQ(n.CalcularNomeArquivoCompleto(), pasta.filePath(QStringLiteral("nfe/")) + chave + "-nfe.xml");
    // A bare name is placed in the folder given.
    EXPECT_EQ(n.CalcularNomeArquivoCompleto(QStringLiteral("x.xml"), QStringLiteral("/tmp/outra")),
              QStringLiteral("/tmp/outra/x.xml"));
    // A name that already has a folder keeps it, and the folder given is ignored.
    EXPECT_EQ(n.CalcularNomeArquivoCompleto(QStringLiteral("/tmp/a/x.xml"), QStringLiteral("/tmp/outra")),
              QStringLiteral("/tmp/a/x.xml"));

    // Saving the list with no name writes each invoice under its key in the NF-e folder and
    // records that path in NomeArq.
    ASSERT_TRUE(nfe.NotasFiscais().GravarXML());
    EXPECT_EQ(n.NomeArq(), pasta.filePath(QStringLiteral("nfe/")) + chave + "-nfe.xml");
    EXPECT_EQ(Texto(n.NomeArq()), n.XMLOriginal());
    // A new number moves the file name to the new key in the same folder.
    n.NFe().Ide.nNF += 1;
    // Regenerating after the number changes gives a new key, and the remembered name follows it in
    // the same folder.
    n.GerarXML();
    EXPECT_NE(n.NumID(), chave);
    EXPECT_EQ(n.NomeArq(), pasta.filePath(QStringLiteral("nfe/")) + n.NumID() + "-nfe.xml");
    // One full name for the list writes that file.
    const QString unico = pasta.filePath(QStringLiteral("lote/unico.xml"));
    // A full name given to the list is used as the file name and becomes the invoice's NomeArq.
    ASSERT_TRUE(nfe.NotasFiscais().GravarXML(unico));
    EXPECT_EQ(n.NomeArq(), unico);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Earlier content in the buffer, 41 bytes, which GravarStream must not leave behind.
    buffer.write("lixo anterior que deve sumir por completo");
    ASSERT_TRUE(n.GravarStream(buffer));
    // The buffer ends up holding exactly the XML, so the earlier bytes were replaced and not
    // appended to.
    EXPECT_EQ(QString::fromUtf8(buffer.data()), n.XMLOriginal());
}

// The TXT form saved beside the XML's name, and the list's file of all invoices after its count line;
// without invoices nothing is written.
TEST_F(ListaNotas, GravarTXTDaNotaEDaLista) {
    const QString arquivoLista = pasta.filePath(QStringLiteral("lote/todas.txt"));
    // With no invoices GravarTXT returns false and creates no file.
    EXPECT_FALSE(nfe.NotasFiscais().GravarTXT(arquivoLista));
    EXPECT_FALSE(QFile::exists(arquivoLista));

    NotaFiscal& n = NovaNota();
    const QString txt = n.GerarTXT();
    // The first record is "A", the layout version and the invoice's key; records are split by a
    // bare CR, as "\rC02|" shows.
    ASSERT_TRUE(txt.startsWith(QStringLiteral("A|4.00|NFe") + n.NumID())) << txt.toStdString();
    EXPECT_TRUE(txt.contains(QStringLiteral("\rC02|"))) << txt.toStdString();
    // Making the TXT fills no original XML for the invoice.
    EXPECT_TRUE(n.XMLOriginal().isEmpty()); // the TXT run is not the invoice's XML

    // With no name the TXT goes under the invoice's key with a .txt extension in the NF-e folder,
    // and NomeArq stays empty.
    ASSERT_TRUE(n.GravarTXT());
    const QString esperado = pasta.filePath(QStringLiteral("nfe/")) + n.NumID() + "-nfe.txt";
    ASSERT_TRUE(QFile::exists(esperado));
    EXPECT_EQ(Texto(esperado), txt); // the text alone, no XML declaration in front
    EXPECT_EQ(n.NomeArq(), QString());

    NotaFiscal& outra = NovaNota();
    // The second invoice's number is raised so its key differs from the first's.
    outra.NFe().Ide.nNF += 1;
    ASSERT_TRUE(nfe.NotasFiscais().GravarTXT(arquivoLista));
    // The list file's lines end with CRLF, unlike the records within each invoice.
    const QStringList linhas = Texto(arquivoLista).split(QStringLiteral("\r\n"));
    ASSERT_GE(linhas.size(), 4);
    // The file starts with a count line giving the number of invoices.
    EXPECT_EQ(linhas.first(), QStringLiteral("NOTA FISCAL|2"));
    EXPECT_EQ(linhas.filter(QRegularExpression(QStringLiteral("^A\\|4\\.00\\|NFe"))).size(), 2);
    // The last element after the split is empty because the file ends with a CRLF.
    EXPECT_EQ(linhas.last(), QString()); // every line ends with its line break
    // No empty line comes before the end, so there is no blank line between invoices.
    EXPECT_FALSE(linhas.mid(0, linhas.size() - 1).contains(QString()));
    // Without a name, the save folder's NFe.TXT.
    ASSERT_TRUE(nfe.NotasFiscais().GravarTXT());
    EXPECT_TRUE(QFile::exists(nfe.Configuracoes().Arquivos().PathSalvar() + QStringLiteral("NFe.TXT")));
}

// Writing the TXT of an authorised invoice read from its file leaves the invoice as it was: saved or sent
// afterwards, it is still the authority's exact text under its own name.
TEST_F(ListaNotas, TXTNaoMudaOXMLONomeNemOsAlertasDaNota) {
    // An authorised sample, saved with its protocol in an nfeProc envelope.
    const QString amostra =
        QStringLiteral(VELORA_FIXTURES_DIR "/nfe-samples/35180834128745000152550010000474281920007498-nfe.xml");
    const QString arquivo = pasta.filePath(QStringLiteral("autorizada.xml"));
    ASSERT_TRUE(QFile::copy(amostra, arquivo));
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromFile(arquivo));
    NotaFiscal& n = nfe.NotasFiscais()[0];
    // What the loaded invoice holds, captured before any TXT is made.
    const QString xml = n.XMLOriginal(), assinado = n.XMLAssinado(), alertas = n.Alertas();
    ASSERT_TRUE(xml.contains(QLatin1String("<nfeProc")));

    // The name's .xml extension is replaced by .txt in the folder given.
    ASSERT_TRUE(n.GravarTXT(QStringLiteral("copia.xml"), pasta.filePath(QStringLiteral("txt"))));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("txt/copia.txt"))));
    ASSERT_TRUE(nfe.NotasFiscais().GravarTXT(pasta.filePath(QStringLiteral("txt/lista.txt"))));
    EXPECT_EQ(n.XMLOriginal(), xml);
    EXPECT_EQ(n.XMLAssinado(), assinado);
    EXPECT_EQ(n.Alertas(), alertas);
    EXPECT_EQ(n.NomeArq(), arquivo);

    // The copy is removed so that the next GravarXML must rewrite it from what the invoice kept.
    ASSERT_TRUE(QFile::remove(arquivo));
    ASSERT_TRUE(n.GravarXML());
    // The file written back is byte for byte the text that was loaded, envelope and protocol
    // included.
    EXPECT_EQ(QString::fromUtf8(NFeWTeste::LerArquivo(arquivo)), xml);
}

TEST_F(ListaNotas, XMLOriginalGanhaDeclaracaoUTF8) {
    NotaFiscal& n = nfe.NotasFiscais().Add();
    // Text with no declaration gets a UTF-8 one in front.
    n.SetXMLOriginal(QStringLiteral("<NFe/>"));
    EXPECT_EQ(n.XMLOriginal(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe/>"));
    // Another encoding's declaration is replaced, never doubled.
    n.SetXMLOriginal(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe><Signature/></NFe>"));
    // An ISO-8859-1 declaration is swapped for UTF-8, leaving a single declaration.
    EXPECT_EQ(n.XMLOriginal(),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe><Signature/></NFe>"));
    // Text holding a Signature element becomes the signed text as well.
    EXPECT_EQ(n.XMLAssinado(), n.XMLOriginal());
    n.SetXMLOriginal(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><NFe/>"));
    // A UTF-8 declaration in lower case is kept as written.
    EXPECT_EQ(n.XMLOriginal(), QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><NFe/>"));
}

TEST_F(ListaNotas, VerificarAssinaturaELoadFromStream) {
    QString erros;
    // An empty list fails verification with a fixed message.
    EXPECT_FALSE(nfe.NotasFiscais().VerificarAssinatura(erros));
    EXPECT_EQ(erros, QStringLiteral("Nenhuma NFe carregada"));
    QFile arquivo(Amostra(GProc));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // Ten bytes are read first to show the load does not depend on the stream's position.
    arquivo.read(10);
    // The stream is read from its start, whatever was read of it before.
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromStream(arquivo));
    EXPECT_TRUE(nfe.NotasFiscais()[0].Confirmada());
    // An invoice read from a stream remembers no file name.
    EXPECT_TRUE(nfe.NotasFiscais()[0].NomeArq().isEmpty());
    // A signed invoice verifies until its signed text changes.
    nfe.NotasFiscais().Clear();
    NotaFiscal& n = NovaNota();
    // Signing gives the invoice its signed text, which the list then verifies.
    n.Assinar();
    EXPECT_TRUE(nfe.NotasFiscais().VerificarAssinatura(erros)) << erros.toStdString();
    n.NFe().Ide.nNF = 5;
    QString alterado = n.XMLOriginal();
    // The number in the signed text is changed after signing (4321 is the number NovaNota's
    // invoice carries), so the digest no longer matches.
    alterado.replace(QLatin1String("<nNF>4321</nNF>"), QLatin1String("<nNF>5</nNF>"));
    n.SetXMLOriginal(alterado);
    EXPECT_FALSE(nfe.NotasFiscais().VerificarAssinatura(erros));
    // The failure message names the invoice by the number now in its data, 5.
    EXPECT_TRUE(erros.startsWith(QStringLiteral("Falha na validação da assinatura da nota: 5\r\n")))
        << erros.toStdString();
}
