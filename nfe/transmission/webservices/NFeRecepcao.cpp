/*
 * Sends the list's signed invoices as one enviNFe batch and reads the authority's answer in either
 * of two shapes. InicializarServico fixes FVersaoDF from the first invoice, and the URL, action
 * and payload steps all read it. A synchronous answer is read by TRetEnvNFeSincrono and
 * LerSincrono, which attach the protocol to its invoice. An asynchronous one is read by TretEnvNFe
 * and yields the receipt. FArqRespSincrono records which shape was read last, and the log text and
 * file prefix follow it.
 */
#include "nfe/transmission/webservices/NFeRecepcao.h"
#include "nfe/transmission/webservices/CodigoResposta.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Compactacao.h"
#include "platform/core/Texto.h"

namespace {

// The invoice's NFe element alone: a declaration or an enclosing nfeProc is dropped.
QString SoElementoNFe(const QString& xml) {
    // The 6 added is the length of "</NFe>", so the closing tag is kept; when either tag is
    // missing the result is empty and the invoice adds nothing to the batch.
    const qsizetype a = xml.indexOf(QLatin1String("<NFe"));
    const qsizetype b = a >= 0 ? xml.indexOf(QLatin1String("</NFe>"), a) : -1;
    return a >= 0 && b >= 0 ? xml.mid(a, b + 6 - a) : QString();
}

} // namespace

bool TretEnvNFe::LerXml() {
    try {
        // An answer without retEnviNFe returns false and leaves the fields as Clear left them.
        if (Leitor.rExtrai(1, QStringLiteral("retEnviNFe")).isEmpty()) return false;
        LerCabecalho(Leitor);
        if (!Leitor.rExtrai(2, QStringLiteral("infRec")).isEmpty()) {
            infRec.nRec = Leitor.rCampo(tcStr, QStringLiteral("nRec")).AsString();
            infRec.dhRecbto = Leitor.rCampo(tcDatHor, QStringLiteral("dhRecbto")).AsDateTime();
            infRec.tMed = Leitor.rCampo(tcInt, QStringLiteral("tMed")).AsInteger();
        }
        return true;
    } catch (const ECodigoResposta&) {
        throw;
    } catch (const EVeloraErro&) {
        return false;
    }
}

bool TRetEnvNFeSincrono::LerXml() {
    try {
        if (Leitor.rExtrai(1, QStringLiteral("retEnviNFe")).isEmpty()) return false;
        LerCabecalho(Leitor);
        dhRecbto =
            Leitor.rCampo(tcDatHor, QStringLiteral("dhRecbto"), QStringLiteral("protNFe")).AsDateTime();
        nRec = Leitor.rCampo(tcStr, QStringLiteral("nRec")).AsString();
        // The protocol is cut from the raw answer text, so its exact XML can later be embedded
        // unchanged in the processed invoice.
        const QString prot = ElementoDoTexto(Leitor.Arquivo(), QStringLiteral("protNFe"));
        if (!prot.isEmpty()) protNFe.Ler(prot);
        return true;
    } catch (const ECodigoResposta&) {
        throw;
    } catch (const EVeloraErro&) {
        return false;
    }
}

TNFeRecepcao::TNFeRecepcao(TVzNFe& owner, TNotasFiscais& notas)
    : TNFeWebService(owner), FNotasFiscais(notas) {
    // The qualified call runs this class's Clear directly; the constructor's state does not depend
    // on virtual dispatch.
    TNFeRecepcao::Clear();
}

void TNFeRecepcao::Clear() {
    TNFeWebService::Clear();
    Status = stNFeRecepcao;
    Layout = LayNfeRecepcao;
    ArqEnv = QStringLiteral("env-lot");
    ArqResp = QStringLiteral("rec");
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    FRecibo.clear();
    Protocolo.clear();
    TMed = cStat = 0;
    dhRecbto = {};
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    // Both answer objects are reset, so a reading from an earlier send cannot reach the log or the
    // copied fields.
    FRetornoAssincrono = TretEnvNFe();
    FRetornoSincrono = TRetEnvNFeSincrono();
}

void TNFeRecepcao::InicializarServico() {
    // Set before the base initialization so anything it triggers already sees the batch version;
    // an empty list or an unparsable versao falls back to the configured one.
    FVersaoDF = VersaoDoLote(FNotasFiscais, FPConfiguracoesNFe.Geral().VersaoDF);
    TNFeWebService::InicializarServico();
    HeaderElement = FVersaoDF < ve400 ? QStringLiteral("nfeCabecMsg") : QString();
}

void TNFeRecepcao::DefinirURL() {
    DefinirURLDoLote(*this, FPVzNFe, FNotasFiscais, FVersaoDF, LayNfeAutorizacao, LayNfeRecepcao);
    // Re-read from the configuration, which DefinirURLDoLote has just checked against the first
    // invoice's tpAmb.
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
}

void TNFeRecepcao::DefinirServicoEAction() {
    DefinirServicoDoLote(*this, GerarPrefixoWsdl(), FVersaoDF, LayNfeRecepcao, QStringLiteral("NfeRecepcao2"),
                         QStringLiteral("NfeAutorizacao"), QStringLiteral("NFeAutorizacao4"),
                         QStringLiteral("/nfeAutorizacaoLote"));
    // Zipped batches add "LoteZip" before 4.00 or "ZIP" from 4.00 to the action, and send the
    // payload in nfeDadosMsgZip.
    if (Zipado) {
        SoapAction += FVersaoDF < ve400 ? QStringLiteral("LoteZip") : QStringLiteral("ZIP");
        BodyElement = QStringLiteral("nfeDadosMsgZip");
    } else
        BodyElement = QStringLiteral("nfeDadosMsg");
}

void TNFeRecepcao::DefinirDadosMsg() {
    QString lote = QStringLiteral("<enviNFe xmlns=\"") + FPOwner.GetNameSpaceURI() +
                   QStringLiteral("\" versao=\"") + VersaoServico + QStringLiteral("\"><idLote>") + FLote +
                   QStringLiteral("</idLote>");
    // NF-e below 3.10 on the reception layout gets no indSinc, which matches TratarResposta
    // reading that case as asynchronous.
    if (Layout == LayNfeAutorizacao || FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe || FVersaoDF >= ve310)
        lote += QStringLiteral("<indSinc>") + (Sincrono ? QLatin1Char('1') : QLatin1Char('0')) +
                QStringLiteral("</indSinc>");
    for (int i = 0; i < FNotasFiscais.Count(); ++i)
        lote += SoElementoNFe(FNotasFiscais.GetItem(i).XMLAssinado());
    lote += QStringLiteral("</enviNFe>");
    // Zipped payloads are the UTF-8 bytes gzip-compressed and then Base64-encoded, so the size
    // check below measures the Base64 text.
    DadosMsg = Zipado ? QString::fromLatin1(Compactacao::CompactarGzip(lote.toUtf8()).toBase64()) : lote;
    // The limit is 512000 characters; for example, 600000 characters is reported as 585 Kbytes by
    // integer division.
    if (DadosMsg.size() > GMaximoCaracteresLote) {
        const QString msg = QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ") +
                            QString::number(DadosMsg.size() / 1024) + QStringLiteral(" Kbytes");
        GerarException(msg);
        // Beyond the authority's limit the batch is never sent, even when the log handler took the error.
        throw EVzNFeException(msg);
    }
    // Reached only by a batch within the limit, so an oversized batch leaves the previous receipt
    // in place.
    FRecibo.clear();
}

bool TNFeRecepcao::TratarResposta() {
    const QString texto =
        ExtrairRetorno({QStringLiteral("nfeAutorizacaoLoteResult"), QStringLiteral("nfeAutorizacaoResult"),
                        QStringLiteral("nfeAutorizacaoLoteZipResult"), QStringLiteral("nfeResultMsg"),
                        QStringLiteral("nfeResultMsgZip"), QStringLiteral("nfeRecepcaoLote2Result")});
    VerificarSemResposta();
    // Even with Sincrono set, NF-e below 3.10 is read as asynchronous.
    const bool assincrono =
        !Sincrono || (FPConfiguracoesNFe.Geral().ModeloDF() == moNFe && FVersaoDF < ve310);
    if (!assincrono) {
        FRetornoSincrono.Leitor.SetArquivo(texto);
        return LerSincrono();
    }
    // An empty FArqRespSincrono marks the asynchronous reading for GerarMsgLog and
    // GerarPrefixoArquivo.
    FArqRespSincrono.clear();
    FRetornoAssincrono.Leitor.SetArquivo(texto);
    FRetornoAssincrono.LerXml();
    versao = FRetornoAssincrono.versao;
    TpAmb = FRetornoAssincrono.tpAmb;
    verAplic = FRetornoAssincrono.verAplic;
    cStat = FRetornoAssincrono.cStat;
    xMotivo = FRetornoAssincrono.xMotivo;
    cUF = FRetornoAssincrono.cUF;
    dhRecbto = FRetornoAssincrono.infRec.dhRecbto;
    TMed = FRetornoAssincrono.infRec.tMed;
    FRecibo = FRetornoAssincrono.infRec.nRec;
    Msg = xMotivo;
    // Only status 103 counts as success; any other status, including a failed read, returns false.
    return cStat == 103;
}

bool TNFeRecepcao::LerSincrono() {
    TRetEnvNFeSincrono& r = FRetornoSincrono;
    r.LerXml();
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    FRecibo = r.nRec;
    cUF = r.cUF;
    dhRecbto = r.dhRecbto;
    // The protocol's status and reason win; when the answer carried no protocol (cStat 0, empty
    // reason), the batch's own ones are used.
    cStat = r.protNFe.cStat > 0 ? r.protNFe.cStat : r.cStat;
    xMotivo = !r.protNFe.xMotivo.isEmpty() ? r.protNFe.xMotivo : r.xMotivo;
    Msg = xMotivo;
    // Without a receipt number the answer is saved as pro-lot, otherwise as pro-rec.
    FArqRespSincrono = Recibo().isEmpty() ? QStringLiteral("pro-lot") : QStringLiteral("pro-rec");
    ArqResp = FArqRespSincrono;
    // The protocol is attached only when the batch status is 104 and the invoice status counts as
    // processed; otherwise the method returns false with the statuses already copied.
    if (r.cStat != 104 || !TVzNFe::CstatProcessado(r.protNFe.cStat)) return false;
    Protocolo = r.protNFe.nProt;
    // Only the first invoice whose NumID equals the cleaned key gets the protocol.
    const QString chave = ChaveLimpa(r.protNFe.chDFe);
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
        NotaFiscal& n = FNotasFiscais.GetItem(i);
        if (n.NumID() != chave) continue;
        AnexarProtocolo(FPVzNFe, n, r.protNFe, r.tpAmb, r.verAplic, VersaoServico,
                        [this](TGerador& g) { ConfigurarOpcoesGerador(g); });
        break;
    }
    return true;
}

QString TNFeRecepcao::GerarPrefixoArquivo() const {
    // The receipt number comes from the authority's answer: only its digits name a file.
    const QString recibo = Texto::SomenteNumeros(Recibo());
    if (Sincrono && !FArqRespSincrono.isEmpty() && !recibo.isEmpty()) return recibo;
    return Lote();
}

QString TNFeRecepcao::GerarMsgLog() const {
    // A synchronous reading logs the protocol's status, reason and key in place of the receipt and
    // mean time.
    const bool sincrono = !FArqRespSincrono.isEmpty();
    if (sincrono) {
        const TRetEnvNFeSincrono& r = FRetornoSincrono;
        return QStringLiteral(
                   "Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 "
                   "\r\nStatus Descrição: %5 \r\nUF: %6 \r\ndhRecbto: %7 \r\nchNFe: %8 \r\n")
            .arg(r.versao, TipoAmbienteToStr(r.tpAmb), r.verAplic, QString::number(r.protNFe.cStat),
                 r.protNFe.xMotivo, CodigoParaUF(r.cUF), DataHoraLog(r.dhRecbto), r.protNFe.chDFe);
    }
    const TretEnvNFe& r = FRetornoAssincrono;
    return QStringLiteral(
               "Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
               "Status Descrição: %5 \r\nUF: %6 \r\nRecibo: %7 \r\nRecebimento: %8 \r\nTempo Médio: %9 "
               "\r\n")
        .arg(r.versao, TipoAmbienteToStr(r.tpAmb), r.verAplic, QString::number(r.cStat), r.xMotivo,
             CodigoParaUF(r.cUF), r.infRec.nRec, DataHoraLog(r.infRec.dhRecbto),
             QString::number(r.infRec.tMed));
}

QString TNFeRecepcao::GerarMsgErro(const std::exception&) const {
    return QStringLiteral("WebService Envio de Lote:\r\n- Inativo ou Inoperante tente novamente.");
}
