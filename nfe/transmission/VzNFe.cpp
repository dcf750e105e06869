/*
 * Drives NF-e and NFC-e work: it owns the invoice list, the web service objects and the event,
 * correction and voiding documents, keeps a two-way link with a DANFE printer, and builds NFC-e
 * query and QR code URLs and contingency keys. Sending runs in a fixed order: clear old answers,
 * check the batch size, sign, validate, send, then print the confirmed notes if a printer is
 * linked. Status-code helpers classify authority replies, and schema, version and URL lookups read
 * the configured model, UF, environment and emission form.
 */
#include "nfe/transmission/VzNFe.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzDFeDANFeReport.h"
#include "nfe/transmission/WebServices.h"
#include "nfe/transmission/webservices/EventoNFe.h"
#include "platform/core/Texto.h"
#include "platform/crypto/Resumo.h"

#include <cmath>

namespace {

const QString GNameSpaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// Every 8-bit character as two hex digits.
QString Hexa(const QString& texto, bool minusculas) {
    // Each character is reduced to Latin-1 first, so only 8-bit text comes out exactly; "Z:" gives
    // "5A3A", or "5a3a" in lower case.
    const QString hexa = QString::fromLatin1(texto.toLatin1().toHex().toUpper());
    return minusculas ? hexa.toLower() : hexa;
}

} // namespace

// The base class receives a factory so the NF-e configuration is created for this engine; the
// namespace is copied into SSL once all members exist.
TVzNFe::TVzNFe()
    : TVzDFe([](TVzDFe* dono) { return std::make_unique<TConfiguracoesNFe>(dono); }),
      FNotasFiscais(std::make_unique<TNotasFiscais>(*this)),
      FWebServices(std::make_unique<TWebServices>(*this)), FEventoNFe(std::make_unique<TEventoNFe>()),
      FCartaCorrecao(std::make_unique<TCartaCorrecao>()), FInutNFe(std::make_unique<TinutNFe>()) {
    SSL().NameSpaceURI = GetNameSpaceURI();
}

TVzNFe::~TVzNFe() {
    // Clears the printer's back pointer so it never refers to a destroyed engine.
    SetDANFE(nullptr);
}

void TVzNFe::SetDANFE(TDANFeImpressor* danfe) {
    // Stops the mutual recursion with TVzDFeDANFeReport::SetVzNFe, which calls back here after
    // setting its own pointer.
    if (danfe == FDANFE) return;
    TDANFeImpressor* antigo = FDANFE;
    FDANFE = danfe;
    // The old printer is detached only if it is still linked to this engine; printers of other
    // kinds are stored but not notified.
    if (auto* relatorio = dynamic_cast<TVzDFeDANFeReport*>(antigo); relatorio && relatorio->VzNFe() == this)
        relatorio->SetVzNFe(nullptr);
    if (auto* relatorio = dynamic_cast<TVzDFeDANFeReport*>(danfe)) relatorio->SetVzNFe(this);
}

TVzDFeDANFeReport* TVzNFe::RelatorioDANFE() {
    auto* relatorio = dynamic_cast<TVzDFeDANFeReport*>(FDANFE);
    // GerarException may hand the error to a log handler instead of throwing, so callers must
    // handle a null result, as the print methods below do.
    if (!relatorio) GerarException(QStringLiteral("Componente DANFE não associado."));
    return relatorio;
}

void TVzNFe::ImprimirEvento() {
    if (TVzDFeDANFeReport* relatorio = RelatorioDANFE()) relatorio->ImprimirEVENTO(nullptr);
}

void TVzNFe::ImprimirEventoPDF() {
    if (TVzDFeDANFeReport* relatorio = RelatorioDANFE()) relatorio->ImprimirEVENTOPDF(nullptr);
}

void TVzNFe::ImprimirInutilizacao() {
    if (TVzDFeDANFeReport* relatorio = RelatorioDANFE()) relatorio->ImprimirINUTILIZACAO(nullptr);
}

void TVzNFe::ImprimirInutilizacaoPDF() {
    if (TVzDFeDANFeReport* relatorio = RelatorioDANFE()) relatorio->ImprimirINUTILIZACAOPDF(nullptr);
}

void TVzNFe::SetStatus(TStatusVzNFe novo) {
    if (novo == FStatus) return;
    FStatus = novo;
    // The handler runs only on an actual change, so setting the same status twice fires nothing.
    if (OnStatusChange) OnStatusChange(*this);
}

bool TVzNFe::CstatConfirmada(int valor) {
    switch (valor) {
    case 100:
    case 110:
    case 150:
    case 301:
    case 302:
    case 303:
        return true;
    default:
        return false;
    }
}

bool TVzNFe::CstatDenegada(int valor) {
    // Every code here is also in CstatConfirmada, so a denied note also counts as confirmed and
    // processed.
    return valor == 110 || valor == 301 || valor == 302 || valor == 303;
}

bool TVzNFe::CstatProcessado(int valor) {
    // Same set as CstatConfirmada.
    return CstatConfirmada(valor);
}

bool TVzNFe::CstatCancelada(int valor) {
    switch (valor) {
    case 101:
    case 135:
    case 151:
    case 155:
        return true;
    default:
        return false;
    }
}

bool TVzNFe::EhAutorizacao(TdfVersaoDF versao, TdfModeloDF modelo, int ufCodigo) {
    if (modelo == moNFCe && versao == ve310) return ufCodigo != 13;
    return versao == ve310 || versao == ve400;
}

TdfVersaoQrCode TVzNFe::AjustarVersaoQRCode(TdfVersaoQrCode versaoQRCode, TdfVersaoDF versaoXML) {
    // XML versions up to 3.10 carry no QR code version; later ones turn an unset veqr000 into
    // veqr100 and keep any other choice.
    if (versaoXML <= ve310) return veqr000;
    return versaoQRCode == veqr000 ? veqr100 : versaoQRCode;
}

TSchemaNFe TVzNFe::IdentificaSchema(const QString& xml) {
    if (xml.contains(QLatin1String("<infNFe"))) return schNfe;
    if (xml.contains(QLatin1String("<infCanc"))) return schcancNFe;
    if (xml.contains(QLatin1String("<infInut"))) return schInutNFe;
    // Text without any of the known info tags is treated as an NF-e.
    if (!xml.contains(QLatin1String("<infEvento"))) return schNfe;
    const qsizetype ini = xml.indexOf(QLatin1String("<tpEvento>"));
    const qsizetype fim = xml.indexOf(QLatin1String("</tpEvento>"));
    // The offset 10 is the length of "<tpEvento>"; a missing or misordered closing tag leaves the
    // type empty.
    const QString tipo = ini >= 0 && fim > ini ? xml.mid(ini + 10, fim - ini - 10).trimmed() : QString();
    if (tipo == QLatin1String("110111")) return schEnvEventoCancNFe;
    if (tipo == QLatin1String("210200") || tipo == QLatin1String("210210") ||
        tipo == QLatin1String("210220") || tipo == QLatin1String("210240"))
        return schEnvConfRecebto;
    if (tipo == QLatin1String("110140")) return schEnvEPEC;
    // Event types not listed above, including an empty one, map to schEnvCCe.
    return schEnvCCe;
}

QString TVzNFe::GerarNomeArqSchema(TLayOut layOut, double versaoServico) {
    const QString schema = ObterSchemaDoServico(LayOutToServico(layOut));
    if (schema.isEmpty()) return {};
    // Copied because LocalizarArquivoSchema takes the version by reference and may change it.
    double versao = versaoServico;
    QString arquivo;
    LocalizarArquivoSchema(schema, versao, arquivo);
    return arquivo;
}

QString TVzNFe::GerarNomeArqSchemaEvento(TSchemaNFe schemaEvento, double versaoServico) const {
    // A zero version yields no file name.
    if (versaoServico == 0) return {};
    // Only the EPEC schema carries the model name; version 1 ends the name with "_v1.00.xsd".
    return Configuracoes().Arquivos().PathSchemas() + TpEventoToSchemaStr(schemaEvento) +
           (schemaEvento == schEnvEPEC ? GetNomeModeloDFe() : QString()) + QStringLiteral("_v") +
           QString::number(versaoServico, 'f', 2) + QStringLiteral(".xsd");
}

QString TVzNFe::LerVersaoDeParams(TLayOut layOutServico) {
    const TConfiguracoesNFe& c = Configuracoes();
    const double versao =
        LerVersaoDeParams(GetNomeModeloDFe(), c.WebServices().UF(), c.WebServices().Ambiente,
                          LayOutToServico(layOutServico), VersaoDFToDbl(c.Geral().VersaoDF));
    return QString::number(versao, 'f', 2);
}

void TVzNFe::LerServicoDeParams(TLayOut layOutServico, double& versao, QString& url, QString& servico,
                                QString& soapAction) {
    const TConfiguracoesNFe& c = Configuracoes();
    QString uf = c.WebServices().UF();
    // The SVC-AN and SVC-RS contingency forms look up their own service entries instead of the
    // configured UF.
    if (c.Geral().FormaEmissao == teSVCAN)
        uf = QStringLiteral("SVC-AN");
    else if (c.Geral().FormaEmissao == teSVCRS)
        uf = QStringLiteral("SVC-RS");
    // The configured version seeds the lookup and the outputs are cleared, so a failed lookup
    // leaves empty strings rather than earlier values.
    versao = VersaoDFToDbl(c.Geral().VersaoDF);
    url.clear();
    servico.clear();
    soapAction.clear();
    TVzDFe::LerServicoDeParams(GetNomeModeloDFe(), uf, c.WebServices().Ambiente,
                               LayOutToServico(layOutServico), versao, url, servico, soapAction);
}

QString TVzNFe::GetURLConsultaNFCe(int cUF, TdfTipoAmbiente tipoAmbiente, double versao) {
    bool ok = false;
    const TdfVersaoQrCode qr =
        AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, DblToVersaoDF(ok, versao));
    return LerURLDeParams(QStringLiteral("NFCe"), CodigoUFToUF(cUF), tipoAmbiente,
                          QStringLiteral("URL-ConsultaNFCe"), VersaoQrCodeToDbl(qr));
}

QString TVzNFe::GetURLQRCode(int cUF, TdfTipoAmbiente tipoAmbiente, const QString& chaveNFe,
                             const QString& destinatario, const QDateTime& dataHoraEmissao,
                             Currency valorTotalNF, Currency valorTotalICMS, const QString& digestValue,
                             double versao) {
    bool ok = false;
    const TdfVersaoQrCode qr =
        AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, DblToVersaoDF(ok, versao));
    const QString base = LerURLDeParams(QStringLiteral("NFCe"), CodigoUFToUF(cUF), tipoAmbiente,
                                        QStringLiteral("URL-QRCode"), VersaoQrCodeToDbl(qr));
    const QString chave = ChaveLimpa(chaveNFe);
    const QString dest = destinatario.trimmed();
    // For these UF codes the hex fields are written in lower case.
    const bool minusculas = cUF == 35 || cUF == 41 || cUF == 50;
    const QString dhEmi =
        Hexa(DataHoraParaXML(dataHoraEmissao) + ObterFusoHorarioUF(CodigoParaUF(cUF), dataHoraEmissao),
             minusculas);
    const QString digVal = Hexa(digestValue, minusculas);
    bool numerico = false;
    // A non-numeric CSC id counts as 0.
    const int idCSC = Configuracoes().Geral().IdCSC().toInt(&numerico);
    const QString ambiente = tipoAmbiente == taProducao ? QStringLiteral("1") : QStringLiteral("2");
    const auto hash = [&](const QString& parametros, const QString& idTexto) {
        // Without a configured CSC a substitute stands in for it: the key's CNPJ root, a fixed piece, the
        // key's year and part of the CSC id.
        QString csc = Configuracoes().Geral().CSC();
        if (csc.isEmpty())
            csc = (chave.mid(6, 8) + QStringLiteral("00") + chave.mid(2, 2) + idTexto.mid(2, 4)).left(16);
        return QString::fromLatin1(
            Resumo::Calcular((parametros + idTexto + csc).toLatin1(), "SHA1").toHex().toUpper());
    };
    // Version 2 joins its fields with '|': key, "2", environment, then for emission type 9 the
    // two-digit day, total and digest hex, and finally the id and the upper-case SHA-1 hex over
    // parameters, id and CSC.
    if (qr == veqr200) {
        // Unpadded here, while the older format pads to six digits: id 1 is "1" here and "000001"
        // below.
        const QString idTexto = QString::number(numerico ? idCSC : 0);
        QString parametros = chave + QStringLiteral("|2|") + ambiente + QLatin1Char('|');
        if (ExtrairTipoEmissaoChave(chave) == 9)
            parametros += QString::number(dataHoraEmissao.date().day()).rightJustified(2, QLatin1Char('0')) +
                          QLatin1Char('|') + valorTotalNF.ToString(2) + QLatin1Char('|') + digVal +
                          QLatin1Char('|');
        // "?p=" is added only when the configured base does not already end in it.
        return base + (base.contains(QLatin1String("?p=")) ? QString() : QStringLiteral("?p=")) + parametros +
               idTexto + QLatin1Char('|') + hash(parametros, idTexto);
    }
    const QString idTexto = QString::number(numerico ? idCSC : 0).rightJustified(6, QLatin1Char('0'));
    QString parametros = QStringLiteral("chNFe=") + chave + QStringLiteral("&nVersao=100&tpAmb=") + ambiente;
    if (!dest.isEmpty()) parametros += QStringLiteral("&cDest=") + dest;
    parametros += QStringLiteral("&dhEmi=") + dhEmi + QStringLiteral("&vNF=") + valorTotalNF.ToString(2) +
                  QStringLiteral("&vICMS=") + valorTotalICMS.ToString(2) + QStringLiteral("&digVal=") +
                  digVal + QStringLiteral("&cIdToken=");
    // Joins with "&" when the base URL already has a query, otherwise with "?".
    return base + (base.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) + parametros +
           idTexto + QStringLiteral("&cHashQRCode=") + hash(parametros, idTexto);
}

QString TVzNFe::GerarChaveContingencia(const TNFe& nfe) {
    // The key is two place digits, the emission form, 14 document digits, 14 digits of cents, one
    // flag each for ICMS and ST, two digits of the day, and a check digit; abroad the place is
    // "99" and the document all zeros.
    const bool exterior = nfe.Dest.EnderDest.UF == QLatin1String("EX");
    QString chave;
    if (exterior)
        chave = QStringLiteral("99");
    else {
        // Outgoing notes take the recipient's municipality, incoming ones the issuer's.
        const int cMun = nfe.Ide.tpNF == tnSaida ? nfe.Dest.EnderDest.cMun : nfe.Emit.EnderEmit.cMun;
        // The municipality is padded to seven digits and its first two kept: 1234567 gives "12".
        chave = QString::number(cMun).rightJustified(7, QLatin1Char('0')).left(2);
    }
    switch (nfe.Ide.tpEmis) {
    case teContingencia:
    case teFSDA:
    case teSVCAN:
    case teSVCRS:
        chave += TipoEmissaoToStr(nfe.Ide.tpEmis);
        break;
    default:
        // Any other emission form is written as '0'.
        chave += QLatin1Char('0');
    }
    chave += exterior ? QString(14, QLatin1Char('0'))
                      : Texto::ZerosEsquerda(nfe.Dest.CNPJCPF.trimmed(), 14).left(14);
    // Cents, half to even.
    const qint64 centavos = nfe.Total.ICMSTot.vNF.RoundABNT(2).Raw() / 100;
    chave += QString::number(centavos).rightJustified(14, QLatin1Char('0'));
    // '1' when the ICMS amount is non-zero, '2' when it is zero; vST below follows the same rule.
    chave += nfe.Total.ICMSTot.vICMS.Raw() != 0 ? QLatin1Char('1') : QLatin1Char('2');
    chave += nfe.Total.ICMSTot.vST.Raw() != 0 ? QLatin1Char('1') : QLatin1Char('2');
    chave += QString::number(nfe.Ide.dEmi.date().day()).rightJustified(2, QLatin1Char('0'));
    static const char pesos[] = "43298765432987654329876543298765432";
    int soma = 0;
    // Each of the first 35 characters is weighted by the matching digit of pesos; they span
    // 2+1+14+14+1+1+2 characters when the emission form adds one.
    for (int i = 0; i < 35; ++i)
        soma += chave.at(i).digitValue() * (pesos[i] - '0');
    const int resto = soma % 11;
    // Remainders 0 and 1 give 0, any other gives 11 minus it: a remainder of 4 gives 7.
    chave += QString::number(resto <= 1 ? 0 : 11 - resto);
    return chave;
}

void TVzNFe::ConferirLote() {
    const TNotasFiscais& notas = *FNotasFiscais;
    // An empty batch, or one over the authority's limit, is never sent, even when the log handler takes
    // the error.
    const auto recusar = [this](const QString& msg) {
        GerarException(msg);
        throw EVzNFeException(msg);
    };
    if (notas.Count() <= 0) recusar(QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
    if (notas.Count() > GMaximoNFeLote)
        recusar(QStringLiteral(
                    "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: ") +
                QString::number(notas.Count()));
}

bool TVzNFe::Enviar(const QString& ALote, bool Imprimir, bool Sincrono, bool Zipado) {
    // A refused batch, a signing or a schema failure must not leave the previous send's answer to be read
    // as this one's.
    LimparRespostasEnvio();
    // Checked before signing so a refused batch is neither signed nor validated.
    ConferirLote();
    TNotasFiscais& notas = *FNotasFiscais;
    notas.Assinar();
    notas.Validar();
    const bool resultado = EnviarAssinadas(ALote, Sincrono, Zipado);
    // Printing happens after the send, only for notes the reply confirmed and only with a linked
    // printer; the send result is returned either way.
    if (Imprimir && FDANFE)
        for (int i = 0; i < notas.Count(); ++i)
            if (notas.GetItem(i).Confirmada()) notas.GetItem(i).Imprimir();
    return resultado;
}

void TVzNFe::LimparRespostasEnvio() {
    FWebServices->Enviar().Clear();
    FWebServices->Retorno().Clear();
}

bool TVzNFe::EnviarAssinadas(const QString& ALote, bool Sincrono, bool Zipado) {
    LimparRespostasEnvio();
    ConferirLote();
    // Clears and checks again so EnviarAssinadas can also be called directly for notes signed
    // earlier.
    return FWebServices->Envia(ALote, Sincrono, Zipado);
}

void TVzNFe::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                         const QStringList* sCC, const QStringList* anexos, QIODevice* streamNFe,
                         const QString& nomeArq, const QStringList* sReplyTo) {
    SetStatus(stNFeEmail);
    try {
        TVzDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, streamNFe, nomeArq, sReplyTo);
    } catch (...) {
        // The status returns to idle before the exception goes on, so a failed mail does not leave
        // the engine in the e-mail state.
        SetStatus(stIdle);
        throw;
    }
    SetStatus(stIdle);
}

QString TVzNFe::GetNomeModeloDFe() const {
    // Any model other than NFC-e is named "NFe".
    return Configuracoes().Geral().ModeloDF() == moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

QString TVzNFe::GetNameSpaceURI() const {
    return GNameSpaceNFe;
}

QString TVzNFe::ObterSchemaDoServico(const QString& nomeServico) const {
    bool ok = false;
    const TLayOut layOut = ServicoToLayOut(ok, nomeServico);
    // An unknown service name gives an empty schema, which GerarNomeArqSchema turns into an empty
    // file name.
    if (!ok) return {};
    return SchemaNFeToStr(LayOutToSchema(layOut));
}

bool TVzNFe::AdministrarCSC(const QString& aRaizCNPJ, TdfIndOperacao aIndOP, int aIdCSC,
                            const QString& aCodigoCSC) {
    TAdministrarCSCNFCe& servico = WebServices().AdministrarCSCNFCe();
    servico.RaizCNPJ = aRaizCNPJ;
    servico.indOP = aIndOP;
    servico.idCsc = aIdCSC;
    servico.codigoCsc = aCodigoCSC;
    const bool resultado = servico.Executar();
    // Returns false when GerarException does not throw.
    if (!resultado) GerarException(servico.Msg);
    return resultado;
}

bool TVzNFe::DistribuicaoDFe(int acUFAutor, const QString& aCNPJCPF, const QString& aultNSU,
                             const QString& aNSU, const QString& achNFe) {
    // The three wrappers below each fill exactly one of ultNSU, NSU and chNFe and leave the others
    // empty.
    TDistribuicaoDFe& servico = WebServices().DistribuicaoDFe();
    servico.cUFAutor = acUFAutor;
    servico.CNPJCPF = aCNPJCPF;
    servico.ultNSU = aultNSU;
    servico.NSU = aNSU;
    servico.chNFe = achNFe;
    const bool resultado = servico.Executar();
    if (!resultado) GerarException(servico.Msg);
    return resultado;
}

bool TVzNFe::DistribuicaoDFePorUltNSU(int acUFAutor, const QString& aCNPJCPF, const QString& aultNSU) {
    return DistribuicaoDFe(acUFAutor, aCNPJCPF, aultNSU, {}, {});
}

bool TVzNFe::DistribuicaoDFePorNSU(int acUFAutor, const QString& aCNPJCPF, const QString& aNSU) {
    return DistribuicaoDFe(acUFAutor, aCNPJCPF, {}, aNSU, {});
}

bool TVzNFe::DistribuicaoDFePorChaveNFe(int acUFAutor, const QString& aCNPJCPF, const QString& achNFe) {
    return DistribuicaoDFe(acUFAutor, aCNPJCPF, {}, {}, achNFe);
}
