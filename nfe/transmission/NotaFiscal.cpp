/*
 * Wraps one invoice (FNFe) together with the engine it belongs to, keeping its XML text, signed
 * text, file name, alerts and validation messages in step with the data. FNFeW writes FNFe as XML
 * or TXT, FNFeR reads XML into it, and the INI functions convert it both ways. SetXMLOriginal is
 * the gate through which generated, signed or read text becomes FXMLOriginal, and it decides
 * whether FXMLAssinado holds that text or is cleared. Signing regenerates the XML, passes it to
 * the engine's SSL, copies the signature values back into FNFe and, for model 65, regenerates once
 * more with the QR code.
 */
#include "nfe/transmission/NotaFiscal.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/TimeZoneConf.h"
#include "nfe/transmission/DANFeImpressor.h"
#include "nfe/transmission/NFeIni.h"
#include "nfe/transmission/RegrasNegocioNFe.h"
#include "nfe/transmission/VzNFe.h"
#include "nfe/transmission/ssl/DFeSSLXmlSignClass.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"
#include "platform/xml/DocumentoXml.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace {

const QString GDeclaracaoUTF8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// The text's own XML declaration, or empty.
QString Declaracao(const QString& xml) {
    // For "<?xml version=\"1.0\"?><NFe>" the result runs up to and including "?>"; a text that
    // does not start with "<?xml", or has no "?>", gives empty.
    if (!xml.startsWith(QLatin1String("<?xml"))) return {};
    const qsizetype fim = xml.indexOf(QLatin1String("?>"));
    return fim > 0 ? xml.left(fim + 2) : QString();
}

// Start tag found in a text: Inicio at its '<', Fim just past its name, both -1 when there is
// none.
struct TEtiqueta {
    qsizetype Inicio = -1, Fim = -1;
    QString Nome;
};

// The next "<name" of the text from `de` on. It is looked for in a short stretch first, the root being
// near the start of a large document: a name that ends inside the stretch is the one the whole text gives.
TEtiqueta ProximaEtiqueta(const QString& xml, qsizetype de) {
    static const QRegularExpression etiqueta(QStringLiteral("<([A-Za-z_][\\w.:-]*)"));
    constexpr qsizetype Trecho = 4096;
    if (xml.size() - de > Trecho) {
        const QString trecho = xml.mid(de, Trecho);
        const QRegularExpressionMatch m = etiqueta.match(trecho);
        // A match ending exactly at the stretch's end may have a cut name: "<infNFe" starting four
        // characters before the end would be seen as "<inf", so the whole text is searched
        // instead.
        if (m.hasMatch() && m.capturedEnd() < trecho.size())
            return {de + m.capturedStart(), de + m.capturedEnd(), m.captured(1)};
    }
    const QRegularExpressionMatch m = etiqueta.match(xml, de);
    return m.hasMatch() ? TEtiqueta{m.capturedStart(), m.capturedEnd(), m.captured(1)} : TEtiqueta{};
}

// The text up to the end of its first root element: a piece may hold a second document after it.
QString PrimeiroDocumento(const QString& xml) {
    qsizetype de = 0;
    for (;;) {
        // Each pass looks for the next start tag from de; with none left, the text is returned
        // whole.
        const TEtiqueta raiz = ProximaEtiqueta(xml, de);
        if (raiz.Inicio < 0) return xml;
        // Skips the declaration, comments and processing instructions in front.
        if (raiz.Inicio > 0 &&
            (xml.at(raiz.Inicio - 1) == QLatin1Char('?') || xml.at(raiz.Inicio - 1) == QLatin1Char('!'))) {
            de = raiz.Fim;
            continue;
        }
        const QString fecho = QStringLiteral("</") + raiz.Nome + QLatin1Char('>');
        const qsizetype fim = xml.indexOf(fecho, raiz.Fim);
        // "<NFe>...</NFe><NFe>..." gives the text up to the first "</NFe>"; with no closing tag,
        // the whole text is kept.
        return fim < 0 ? xml : xml.left(fim + fecho.size());
    }
}

// Only the settings the INI conversion needs, copied again on each call so a change of
// configuration is seen.
TConfiguracaoIniNFe ConfiguracaoIni(const TConfiguracoesNFe& c) {
    TConfiguracaoIniNFe r;
    r.ModeloDF = c.Geral().ModeloDF();
    r.VersaoDF = c.Geral().VersaoDF;
    r.Ambiente = c.WebServices().Ambiente;
    r.FormaEmissaoCodigo = c.Geral().FormaEmissaoCodigo();
    return r;
}

} // namespace

// The writer and the reader both work on FNFe. The defaults set here hold until a generated, read
// or INI invoice replaces them; tpImp comes from the DANFE only when one is attached.
NotaFiscal::NotaFiscal(TVzNFe& vzNFe)
    : FVzNFe(vzNFe), FConfiguracoes(vzNFe.Configuracoes()), FNFeW(FNFe), FNFeR(FNFe) {
    const TConfiguracoesNFe& c = FConfiguracoes;
    FNFe.Ide.modelo = c.Geral().ModeloDFCodigo();
    FNFe.infNFe.SetVersao(VersaoDFToDbl(c.Geral().VersaoDF));
    FNFe.Ide.tpNF = tnSaida;
    FNFe.Ide.indPag = ipVista;
    FNFe.Ide.verProc = QStringLiteral("VzNFe");
    FNFe.Ide.tpAmb = c.WebServices().Ambiente;
    FNFe.Ide.tpEmis = c.Geral().FormaEmissao;
    if (FVzNFe.DANFE()) FNFe.Ide.tpImp = FVzNFe.DANFE()->TipoDANFE();
    FNFe.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    FNFe.Emit.EnderEmit.cPais = 1058;
    FNFe.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
    FNFe.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    FNFe.Dest.EnderDest.cPais = 1058;
}

void NotaFiscal::SetXMLOriginal(const QString& xml) {
    // A text with no declaration loses nothing to the removal and simply gains the UTF-8 one.
    if (TDFeSSLXmlSignClass::DeclaraUTF8(xml))
        FXMLOriginal = xml;
    else {
        // The text is held as Unicode: a declaration of another encoding would lie once it is saved as UTF-8.
        QString corpo = xml;
        corpo.remove(0, Declaracao(corpo).size());
        FXMLOriginal = GDeclaracaoUTF8 + corpo;
    }
    // The usual spelling, looked for from the end where the signature stands, spares most documents the
    // slower search in any letter case.
    if (FXMLOriginal.lastIndexOf(QLatin1String("<Signature")) >= 0 ||
        FXMLOriginal.contains(QLatin1String("<signature"), Qt::CaseInsensitive))
        FXMLAssinado = FXMLOriginal;
    else
        FXMLAssinado.clear();
}

const QString& NotaFiscal::XMLAssinado() {
    // Signing happens at most once per text: it fills FXMLAssinado, and only new text through
    // SetXMLOriginal can clear it again.
    if (FXMLAssinado.isEmpty()) Assinar();
    return FXMLAssinado;
}

// Confirmada, Processada and Cancelada all judge from the cStat of the protocol held in FNFe, read
// from a processed XML or set elsewhere.
bool NotaFiscal::Confirmada() const {
    return TVzNFe::CstatConfirmada(FNFe.procNFe.cStat);
}

bool NotaFiscal::Processada() const {
    return TVzNFe::CstatProcessado(FNFe.procNFe.cStat);
}

bool NotaFiscal::Cancelada() const {
    return TVzNFe::CstatCancelada(FNFe.procNFe.cStat);
}

QString NotaFiscal::NumID() const {
    return ChaveLimpa(FNFe.infNFe.ID);
}

void NotaFiscal::ConfigurarEscritor(bool txt) {
    const TGeralConfNFe& g = FConfiguracoes.Geral();
    TGeradorOpcoes& o = FNFeW.Gerador().Opcoes();
    o.FormatoAlerta = g.FormatoAlerta();
    o.RetirarAcentos = g.RetirarAcentos;
    o.RetirarEspacos = g.RetirarEspacos;
    o.IdentarXML = g.IdentarXML;
    TNFeWOpcoes& w = FNFeW.Opcoes();
    w.NormatizarMunicipios = FConfiguracoes.Arquivos().NormatizarMunicipios;
    w.PathArquivoMunicipios = FConfiguracoes.Arquivos().PathArquivoMunicipios;
    w.CamposFatObrigatorios = g.CamposFatObrigatorios;
    w.ForcarGerarTagRejeicao938 = g.ForcarGerarTagRejeicao938;
    w.GerarTXTSimultaneamente = txt;
    // A TXT run stops here, so the time zone and CSRT are applied only for the XML that is signed
    // and sent.
    if (txt) return;
    GetTimeZoneConf().Assign(FConfiguracoes.WebServices().TimeZoneConf);
    FNFeW.SetIdCSRT(FConfiguracoes.RespTec().IdCSRT);
    FNFeW.SetCSRT(FConfiguracoes.RespTec().CSRT);
}

QString NotaFiscal::GerarXML() {
    // The writer can give the invoice a new key, so the old ID is kept to see whether a saved file
    // name must follow it.
    const QString idAnterior = FNFe.infNFe.ID;
    ConfigurarEscritor(false);
    FNFeW.GerarXml();
    SetXMLOriginal(FNFeW.Gerador().ArquivoFormatoXML());
    // A saved invoice follows its new key in the same folder.
    if (!FNomeArq.isEmpty() && idAnterior != FNFe.infNFe.ID)
        FNomeArq = CalcularNomeArquivoCompleto({}, QFileInfo(FNomeArq).path());
    // Alerts are kept as CRLF-separated text; Validar appends them to its error message.
    FAlertas = FNFeW.Gerador().ListaDeAlertas().join(QStringLiteral("\r\n"));
    return FXMLOriginal;
}

QString NotaFiscal::GerarTXT() {
    // The TXT is an output of its own: the XML of this run (without the time zone and the CSRT) is not the
    // invoice's, so its XML, file name and alerts stay as they were.
    ConfigurarEscritor(true);
    FNFeW.GerarXml();
    return FNFeW.Gerador().ArquivoFormatoTXT();
}

void NotaFiscal::Assinar() {
    // The certificate's CNPJ is checked against the issuer only when OnAntesDeAssinar yields
    // false.
    if (!FVzNFe.OnAntesDeAssinar()) FVzNFe.SSL().ValidarCNPJCertificado(FNFe.Emit.CNPJCPF);
    // Signed again (the engine's send does), the old signature must not stay in the text.
    FNFe.signature.Clear();
    const QString xml = GerarXML();
    const QString assinado = FVzNFe.SSL().Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    FXMLAssinado = assinado;
    FXMLOriginal = assinado;
    if (!TDFeSSLXmlSignClass::DeclaraUTF8(FXMLOriginal)) SetXMLOriginal(FXMLOriginal);

    // Only the signature element is parsed for its values, not the whole invoice again.
    const qsizetype inicioAssinatura = FXMLAssinado.lastIndexOf(QLatin1String("<Signature xmlns"));
    // The search starts at the signature's own start, so an earlier "</Signature>" cannot end the
    // slice; 12 is the length of "</Signature>", and when either mark is missing the whole text is
    // parsed instead.
    const qsizetype fimAssinatura = FXMLAssinado.indexOf(QLatin1String("</Signature>"), inicioAssinatura);
    const TDocumentoXml doc = TDocumentoXml::Ler(
        inicioAssinatura >= 0 && fimAssinatura > inicioAssinatura
            ? FXMLAssinado.mid(inicioAssinatura, fimAssinatura + 12 - inicioAssinatura).toUtf8()
            : FXMLAssinado.toUtf8(),
        true);
    const auto texto = [&](const char* nome) {
        _xmlNode* no = doc.Elemento(QLatin1String(nome));
        return no ? TDocumentoXml::Texto(no) : QString();
    };
    _xmlNode* referencia = doc.Elemento(QStringLiteral("Reference"));
    FNFe.signature.URI = referencia ? TDocumentoXml::Atributo(referencia, QStringLiteral("URI")) : QString();
    FNFe.signature.DigestValue = texto("DigestValue");
    FNFe.signature.SignatureValue = texto("SignatureValue");
    FNFe.signature.X509Certificate = texto("X509Certificate");

    // The NFC-e QR code needs the DigestValue, which only exists after signing, so it is computed
    // here and the XML generated again; GerarXML passes that text through SetXMLOriginal, which
    // keeps it as signed text only when it holds a signature element.
    if (FNFe.Ide.modelo == 65) {
        const double versao = FNFe.infNFe.GetVersao();
        const QString destinatario =
            (!FNFe.Dest.idEstrangeiro.isEmpty() ? FNFe.Dest.idEstrangeiro : FNFe.Dest.CNPJCPF).trimmed();
        FNFe.infNFeSupl.qrCode = FVzNFe.GetURLQRCode(
            FNFe.Ide.cUF, FNFe.Ide.tpAmb, NumID(), destinatario, FNFe.Ide.dEmi, FNFe.Total.ICMSTot.vNF,
            FNFe.Total.ICMSTot.vICMS, FNFe.signature.DigestValue, versao);
        // The consultation URL is filled only from layout version 4 on.
        if (versao >= 4)
            FNFe.infNFeSupl.urlChave = FVzNFe.GetURLConsultaNFCe(FNFe.Ide.cUF, FNFe.Ide.tpAmb, versao);
        GerarXML();
    }

    const TArquivosConfNFe& a = FConfiguracoes.Arquivos();
    // With SalvarApenasNFeProcessadas set, the signed text is not saved here.
    if (a.Salvar && !a.SalvarApenasNFeProcessadas)
        FVzNFe.Gravar(FNomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : FNomeArq, FXMLAssinado);
}

QString NotaFiscal::ElementoNFe() {
    const QString xml = !FXMLAssinado.isEmpty() ? FXMLAssinado : FXMLOriginal;
    QString elemento;
    // The usual form "<NFe xmlns" is cut out with its attributes; 6 is the length of "</NFe>".
    const qsizetype inicio = xml.indexOf(QLatin1String("<NFe xmlns"));
    if (inicio >= 0) {
        const qsizetype fim = xml.indexOf(QLatin1String("</NFe>"), inicio);
        if (fim >= 0) elemento = xml.mid(inicio, fim + 6 - inicio);
    } else {
        static const QRegularExpression nfe(QStringLiteral("<NFe(?:\\s[^>]*)?>(.*?)</NFe>"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = nfe.match(xml);
        // The fallback takes the tag in any case, with or without attributes, and rebuilds it as a
        // bare "<NFe>", dropping the attributes.
        if (m.hasMatch()) elemento = QStringLiteral("<NFe>") + m.captured(1) + QStringLiteral("</NFe>");
    }
    // The text's own declaration, if any, goes in front of the element; no element gives empty.
    return elemento.isEmpty() ? QString() : Declaracao(xml) + elemento;
}

void NotaFiscal::Validar() {
    bool ok = false;
    const TdfVersaoDF versao = DblToVersaoDF(ok, FNFe.infNFe.GetVersao());
    const TdfModeloDF modelo = StrToModeloDF(ok, QString::number(FNFe.Ide.modelo));
    // The schema layout depends on version, model and state, taken from the invoice's own data.
    const TLayOut layout =
        TVzNFe::EhAutorizacao(versao, modelo, FNFe.Ide.cUF) ? LayNfeAutorizacao : LayNfeRecepcao;
    const QString elemento = ElementoNFe();
    QString detalhe;
    bool valido = false;
    if (elemento.isEmpty())
        detalhe = QStringLiteral("NFe não encontrada no XML");
    else
        valido = FVzNFe.SSL().Validar(elemento, FVzNFe.GerarNomeArqSchema(layout, FNFe.infNFe.GetVersao()),
                                      detalhe);
    if (valido) return;
    FErroValidacao = QStringLiteral("Falha na validação dos dados da nota: ") +
                     QString::number(FNFe.Ide.nNF) + QStringLiteral("\r\n") + FAlertas;
    FErroValidacaoCompleto = FErroValidacao + QStringLiteral("\r\n") + detalhe;
    // FErroValidacao and FErroValidacaoCompleto are both set before the throw; ExibirErroSchema
    // chooses which of the two becomes the exception message.
    throw EVzNFeException(FConfiguracoes.Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
}

bool NotaFiscal::VerificarAssinatura(const QString& documento) {
    // An empty argument checks the invoice's own element, signed text first, as ElementoNFe
    // chooses.
    const QString elemento = documento.isEmpty() ? ElementoNFe() : documento;
    QString detalhe;
    bool valida = false;
    if (elemento.isEmpty())
        detalhe = QStringLiteral("NFe não encontrada no XML");
    else
        valida = FVzNFe.SSL().VerificarAssinatura(elemento, detalhe, QStringLiteral("infNFe"));
    return AnotarVerificacao(valida, detalhe);
}

bool NotaFiscal::VerificarAssinatura(const TDocumentoXml& documento) {
    QString detalhe;
    const bool valida = FVzNFe.SSL().VerificarAssinatura(documento, detalhe, QStringLiteral("infNFe"));
    return AnotarVerificacao(valida, detalhe);
}

bool NotaFiscal::AnotarVerificacao(bool valida, const QString& detalhe) {
    // Only a failure writes FErroValidacao, so a passing check leaves an earlier message in place.
    if (!valida)
        FErroValidacao = QStringLiteral("Falha na validação da assinatura da nota: ") +
                         QString::number(FNFe.Ide.nNF) + QStringLiteral("\r\n") + detalhe;
    return valida;
}

std::shared_ptr<_xmlDoc> NotaFiscal::ArvoreLida(const QString& xml) const {
    return FNFeR.Leitor().ArvoreDoTexto(xml);
}

bool NotaFiscal::ValidarRegrasdeNegocios() {
    TRegrasNegocioNFe regras(*this);
    FErroRegrasdeNegocios = regras.Validar();
    return FErroRegrasdeNegocios.isEmpty();
}

bool NotaFiscal::ConferirChaveComCampos() const {
    const QString chave = QStringLiteral("NFe") + NumID();
    // Positions are 1-based and inclusive over the key with its "NFe" prefix, so trecho(4, 5) is
    // the first two digits of the bare key.
    const auto trecho = [&](int de, int ate) { return chave.mid(de - 1, ate - de + 1); };
    const auto zeros = [](qint64 valor, int largura) {
        return QString::number(valor).rightJustified(largura, QLatin1Char('0'));
    };
    const QDate emissao = FNFe.Ide.dEmi.date();
    // Every field is zero-padded to its slot: cUF 5 gives "05", serie 1 gives "001", nNF 123 gives
    // "000000123"; only the last two digits of the year are compared.
    return trecho(4, 5) == zeros(FNFe.Ide.cUF, 2) && trecho(6, 7) == zeros(emissao.year(), 4).right(2) &&
           trecho(8, 9) == zeros(emissao.month(), 2) &&
           trecho(10, 23) ==
               Validador::DocumentoLimpo(FNFe.Emit.CNPJCPF).rightJustified(14, QLatin1Char('0')) &&
           trecho(24, 25) == zeros(FNFe.Ide.modelo, 2) && trecho(26, 28) == zeros(FNFe.Ide.serie, 3) &&
           trecho(29, 37) == zeros(FNFe.Ide.nNF, 9) && trecho(38, 38) == TipoEmissaoToStr(FNFe.Ide.tpEmis) &&
           trecho(39, 46) == zeros(FNFe.Ide.cNF, 8);
}

bool NotaFiscal::LerXML(const QString& AXML) {
    return Ler(AXML, {});
}

bool NotaFiscal::LerXMLUtf8(const QByteArray& AXML) {
    return Ler(QString::fromUtf8(AXML), AXML);
}

bool NotaFiscal::LerXMLUtf8(const QByteArray& AXML, const QString& texto) {
    return Ler(texto, AXML);
}

bool NotaFiscal::Ler(const QString& xml, const QByteArray& utf8) {
    // The full text, including any second document, becomes FXMLOriginal; only the first document
    // is parsed.
    SetXMLOriginal(xml);
    // Parsed as XML as it stands: entities are the parser's business, never a text replacement.
    const QString documento = PrimeiroDocumento(xml);
    // The bytes serve the parser when they are the whole document, as they almost always are.
    if (!utf8.isEmpty() && documento.size() == xml.size())
        FNFeR.Leitor().SetArquivo(documento, utf8);
    else
        FNFeR.Leitor().SetArquivo(documento);
    FNFeR.LerXml();
    // Always true; parsing problems are left to LerXml.
    return true;
}

bool NotaFiscal::LerArqIni(const QString& AIniString) {
    return ::LerArqIni(FNFe, AIniString, ConfiguracaoIni(FConfiguracoes));
}

QString NotaFiscal::GerarNFeIni() const {
    return ::GerarNFeIni(FNFe, ConfiguracaoIni(FConfiguracoes));
}

QString NotaFiscal::CalcularNomeArquivoCompleto(const QString& NomeArquivo, const QString& PathArquivo) {
    QString nome = NomeArquivo;
    if (nome.isEmpty()) {
        // A default name needs the key; an invoice with no ID cannot be named and throws.
        if (NumID().isEmpty()) throw EVzNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        nome = NumID() + QStringLiteral("-nfe.xml");
    }
    QString pasta;
    // A name holding '/' is taken as a full path and no folder is added.
    if (!nome.contains(QLatin1Char('/'))) {
        if (!PathArquivo.isEmpty())
            pasta = PathArquivo;
        else {
            TArquivosConfNFe& a = FConfiguracoes.Arquivos();
            // EmissaoPathNFe picks the folder by the emission date instead of the current time.
            const QDateTime data = a.EmissaoPathNFe ? FNFe.Ide.dEmi : QDateTime::currentDateTime();
            pasta = a.GetPathNFe(data, FNFe.Emit.CNPJCPF, FNFe.Emit.IE, FNFe.Ide.modelo);
        }
        if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    }
    return pasta + nome;
}

bool NotaFiscal::GravarXML(const QString& NomeArquivo, const QString& PathArquivo) {
    // With no XML yet the invoice is generated first, which may also set its key and so its
    // default name.
    if (FXMLOriginal.isEmpty()) GerarXML();
    // An invoice read from a file, or saved before, goes back to its own file unless told otherwise.
    if (!NomeArquivo.isEmpty() || !PathArquivo.isEmpty() || FNomeArq.isEmpty())
        FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return FVzNFe.Gravar(FNomeArq, FXMLOriginal);
}

bool NotaFiscal::GravarTXT(const QString& NomeArquivo, const QString& PathArquivo) {
    // Named as the XML would be, leaving the invoice's own file name alone; the run gives the key first.
    const QString texto = GerarTXT();
    QString arquivo = !NomeArquivo.isEmpty() || !PathArquivo.isEmpty() || FNomeArq.isEmpty()
                          ? CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo)
                          : FNomeArq;
    // "dir/key-nfe.xml" has suffix "xml", so four characters are chopped and ".txt" added; a name
    // without an extension simply gets ".txt".
    const QString extensao = QFileInfo(arquivo).suffix();
    if (!extensao.isEmpty()) arquivo.chop(extensao.size() + 1);
    return FVzNFe.GravarTexto(arquivo + QStringLiteral(".txt"), texto);
}

bool NotaFiscal::GravarStream(QIODevice& AStream) {
    if (FXMLOriginal.isEmpty()) GerarXML();
    // An in-memory buffer is emptied first so a shorter text leaves no tail of older content; the
    // write always starts at position 0.
    if (auto* buffer = qobject_cast<QBuffer*>(&AStream)) buffer->buffer().clear();
    AStream.seek(0);
    AStream.write(FXMLOriginal.toUtf8());
    // Always true; the result of the write is not checked.
    return true;
}

void NotaFiscal::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                             bool EnviaPDF, const QStringList* sCC, const QStringList* Anexos,
                             const QStringList* sReplyTo) {
    // Mailing needs the engine's MAIL component; without it nothing is generated or sent.
    if (!FVzNFe.MAIL) throw EVzNFeException(QStringLiteral("Componente DAVuRode não associado"));
    QStringList anexos;
    if (Anexos) anexos = *Anexos;
    QBuffer xml;
    xml.open(QIODevice::ReadWrite);
    GravarStream(xml);
    // GravarStream leaves the position at the end of the text, so it is reset for the mail to read
    // the XML from its start.
    xml.seek(0);
    if (EnviaPDF && FVzNFe.DANFE()) {
        FVzNFe.DANFE()->ImprimirDANFEPDF(&FNFe);
        // The PDF is printed first and its file joins the caller's attachments, the XML going
        // separately under the key's file name.
        anexos << FVzNFe.DANFE()->ArquivoPDF();
    }
    FVzNFe.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, NumID() + QStringLiteral("-nfe.xml"),
                       sReplyTo);
}

void NotaFiscal::Imprimir() {
    // Printing requires a DANFE component; the message names the DA document of the engine's
    // model.
    if (!FVzNFe.DANFE())
        throw EVzNFeException(QStringLiteral("Componente DA") + FVzNFe.GetNomeModeloDFe() +
                              QStringLiteral(" não associado."));
    FVzNFe.DANFE()->ImprimirDANFE(&FNFe);
}

void NotaFiscal::ImprimirPDF() {
    if (!FVzNFe.DANFE())
        throw EVzNFeException(QStringLiteral("Componente DA") + FVzNFe.GetNomeModeloDFe() +
                              QStringLiteral(" não associado."));
    FVzNFe.DANFE()->ImprimirDANFEPDF(&FNFe);
}
