/*
 * Holds the batch helpers shared by sending and the receipt query, plus the receipt-query
 * services. VersaoDoLote, DefinirURLDoLote and DefinirServicoDoLote pick the version, endpoint and
 * action from the first invoice and the configuration. ElementoDoTexto cuts raw elements out of
 * the answer text. AnexarProtocolo copies a protocol onto its invoice and, when processed,
 * rebuilds the invoice as nfeProc and saves it. TNFeReciboBase sends consReciNFe through
 * TConsReciDFe and reads the answer through TRetConsReciDFe. TNFeRecibo asks once, while
 * TNFeRetRecepcao repeats the query while cStat is 105, attaches every returned protocol and
 * records them in FAplicados so Clear can remove them.
 */
#include "nfe/transmission/webservices/NFeRetRecepcao.h"
#include "nfe/transmission/webservices/CodigoResposta.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/ProcNFe.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Texto.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace {} // namespace

TdfVersaoDF VersaoDoLote(const TNotasFiscais& notas, TdfVersaoDF configurada) {
    // Only the first invoice decides the version for the whole batch; an empty list or an
    // unconvertible versao gives the configured version.
    if (notas.Count() == 0) return configurada;
    bool ok = false;
    const TdfVersaoDF v = DblToVersaoDF(ok, notas.GetItem(0).NFe().infNFe.GetVersao());
    return ok ? v : configurada;
}

void DefinirServicoDoLote(TNFeWebService& s, const QString& prefixo, TdfVersaoDF versao, TLayOut recepcao,
                          const QString& nomeRecepcao, const QString& nomeAntes400, const QString& nome400,
                          const QString& acao400) {
    // On the old reception layout and before 4.00, Servico and SoapAction are always overwritten.
    // From 4.00, values already set, such as those read from the parameters in DefinirURLDoLote,
    // are kept, and only empty ones are filled; the action is then the service name plus acao400.
    if (s.Layout == recepcao) {
        s.Servico = prefixo + nomeRecepcao;
        s.SoapAction = s.Servico;
    } else if (versao < ve400) {
        s.Servico = prefixo + nomeAntes400;
        s.SoapAction = s.Servico;
    } else {
        if (s.Servico.isEmpty()) s.Servico = prefixo + nome400;
        if (s.SoapAction.isEmpty()) s.SoapAction = s.Servico + acao400;
    }
}

void TRetornoLote::LerCabecalho(TLeitor& leitor) {
    versao = leitor.rAtributo(QStringLiteral("versao")).AsString();
    bool ok = false;
    tpAmb = StrToTipoAmbiente(ok, leitor.rCampo(tcStr, QStringLiteral("tpAmb")).AsString());
    verAplic = leitor.rCampo(tcStr, QStringLiteral("verAplic")).AsString();
    cStat = CodigoResposta::Status(leitor);
    xMotivo = leitor.rCampo(tcStr, QStringLiteral("xMotivo")).AsString();
    cUF = leitor.rCampo(tcInt, QStringLiteral("cUF")).AsInteger();
}

void DefinirURLDoLote(TNFeWebService& servico, TVzNFe& vzNFe, const TNotasFiscais& notas, TdfVersaoDF versao,
                      TLayOut autorizacao, TLayOut recepcao) {
    const TConfiguracoesNFe& c = vzNFe.Configuracoes();
    TdfModeloDF modelo = c.Geral().ModeloDF();
    int uf = c.WebServices().UFCodigo();
    // With invoices present, the model and state come from the first invoice rather than the
    // configuration. Its tpAmb must equal the configured environment, or the call throws before
    // the URL is touched.
    if (notas.Count() > 0) {
        const TNFe& primeira = notas.GetItem(0).NFe();
        bool ok = false;
        modelo = StrToModeloDF(ok, QString::number(primeira.Ide.modelo));
        uf = primeira.Ide.cUF;
        if (primeira.Ide.tpAmb != c.WebServices().Ambiente)
            throw EVzNFeException(
                QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                               "(Configuracoes.WebServices.Ambiente)"));
    }
    servico.VersaoServico.clear();
    servico.URL.clear();
    servico.Layout = TVzNFe::EhAutorizacao(versao, modelo, uf) ? autorizacao : recepcao;
    QString secao = CodigoUFToUF(uf);
    // SVC-AN or SVC-RS emission replaces the state's section, so the contingency endpoints are the
    // ones looked up.
    if (c.Geral().FormaEmissao == teSVCAN)
        secao = QStringLiteral("SVC-AN");
    else if (c.Geral().FormaEmissao == teSVCRS)
        secao = QStringLiteral("SVC-RS");
    // VersaoServico is formatted from v after the lookup with two decimals; for example, 4.0 gives
    // "4.00".
    double v = VersaoDFToDbl(versao);
    vzNFe.TVzDFe::LerServicoDeParams(ModeloDFToPrefixo(modelo), secao, c.WebServices().Ambiente,
                                     LayOutToServico(servico.Layout), v, servico.URL, servico.Servico,
                                     servico.SoapAction);
    servico.VersaoServico = QString::number(v, 'f', 2);
}

// Returns the n-th element named nome (counting from 1), from its opening tag to the first closing
// tag after it. A longer name sharing the prefix is skipped, because the next character must be
// '>', ' ' or '/'. For example, with "protNFe" and n 2, the search moves past the first
// "</protNFe>" and returns the next element. A missing element or closing tag gives an empty
// string.
QString ElementoDoTexto(const QString& xml, const QString& nome, int n) {
    qsizetype de = 0;
    for (int i = 1;; ++i) {
        qsizetype a = xml.indexOf(QLatin1Char('<') + nome, de);
        while (a >= 0) {
            // At the very end of the text c stays null, so the match is rejected.
            const QChar c = a + nome.size() + 1 < xml.size() ? xml.at(a + nome.size() + 1) : QChar();
            if (c == QLatin1Char('>') || c == QLatin1Char(' ') || c == QLatin1Char('/')) break;
            a = xml.indexOf(QLatin1Char('<') + nome, a + 1);
        }
        if (a < 0) return {};
        const QString fim = QStringLiteral("</") + nome + QLatin1Char('>');
        const qsizetype f = xml.indexOf(fim, a);
        if (f < 0) return {};
        if (i == n) return xml.mid(a, f + fim.size() - a);
        de = f + fim.size();
    }
}

void TProtDFeCollectionItem::Ler(const QString& elemento) {
    XMLprotDFe = elemento;
    TLeitor l;
    l.SetArquivo(elemento);
    // Without infProt only the raw element is kept, and every other field keeps its prior value.
    if (l.rExtrai(1, QStringLiteral("infProt")).isEmpty()) return;
    Id = l.rAtributo(QStringLiteral("Id")).AsString();
    bool ok = false;
    tpAmb = StrToTipoAmbiente(ok, l.rCampo(tcStr, QStringLiteral("tpAmb")).AsString());
    verAplic = l.rCampo(tcStr, QStringLiteral("verAplic")).AsString();
    chDFe = l.rCampo(tcStr, QStringLiteral("chNFe")).AsString();
    dhRecbto = l.rCampo(tcDatHor, QStringLiteral("dhRecbto")).AsDateTime();
    nProt = CodigoResposta::Protocolo(l);
    digVal = l.rCampo(tcStr, QStringLiteral("digVal")).AsString();
    cStat = CodigoResposta::Status(l);
    xMotivo = l.rCampo(tcStr, QStringLiteral("xMotivo")).AsString();
    cMSg = l.rCampo(tcInt, QStringLiteral("cMsg")).AsInteger();
    xMsg = l.rCampo(tcStr, QStringLiteral("xMsg")).AsString();
}

void AnexarProtocolo(TVzNFe& vzNFe, NotaFiscal& nota, const TProtDFeCollectionItem& prot,
                     TdfTipoAmbiente tpAmb, const QString& verAplic, const QString& versaoServico,
                     const std::function<void(TGerador&)>& configurarGerador) {
    TConfiguracoesNFe& c = vzNFe.Configuracoes();
    TNFe& d = nota.NFe();
    // With ValidarDigest on, a digVal that differs from the signature's DigestValue throws before
    // anything is copied; an empty digVal skips the check.
    if (c.Geral().ValidarDigest && !prot.digVal.isEmpty() && prot.digVal != d.signature.DigestValue)
        throw EVzNFeException(QStringLiteral("DigestValue do documento ") + nota.NumID() +
                              QStringLiteral(" não confere."));
    // The protocol fields are copied for every status, rejections included; only processed
    // statuses go on to build the nfeProc.
    TProcNFe& p = d.procNFe;
    p.tpAmb = tpAmb;
    p.verAplic = verAplic;
    p.chNFe = prot.chDFe;
    p.dhRecbto = prot.dhRecbto;
    p.nProt = prot.nProt;
    p.digVal = prot.digVal;
    p.cStat = prot.cStat;
    p.xMotivo = prot.xMotivo;
    p.cMsg = prot.cMSg;
    p.xMsg = prot.xMsg;
    if (!TVzNFe::CstatProcessado(prot.cStat)) return;

    TProcNFe proc;
    configurarGerador(proc.Gerador());
    // The XML declaration is removed so the signed invoice can sit inside the generated nfeProc.
    QString assinado = nota.XMLAssinado();
    if (assinado.startsWith(QLatin1String("<?xml")))
        assinado.remove(0, assinado.indexOf(QLatin1String("?>")) + 2);
    proc.XML_NFe = assinado;
    proc.XML_prot = prot.XMLprotDFe;
    proc.Versao = versaoServico;
    proc.GerarXML();
    nota.SetXMLOriginal(proc.Gerador().ArquivoFormatoXML());

    const TArquivosConfNFe& a = c.Arquivos();
    // Nothing is written when saving is off, or when only processed invoices are saved and this
    // one is not.
    if (!a.Salvar || (a.SalvarApenasNFeProcessadas && !nota.Processada())) return;
    QString regravado;
    // The file the invoice came from is rewritten in place. The computed path is written as well,
    // unless it is that same file, so no path is written twice.
    if (!nota.NomeArq().isEmpty() && QFileInfo::exists(nota.NomeArq())) {
        vzNFe.Gravar(nota.NomeArq(), nota.XMLOriginal());
        regravado = nota.NomeArq();
    }
    const QString calculado = nota.CalcularNomeArquivoCompleto();
    if (calculado != regravado) nota.GravarXML(calculado);
}

// ---- TConsReciDFe

TConsReciDFe::TConsReciDFe(const QString& versao, const QString& nameSpace, const QString& tagGrupoMsg)
    : FVersao(versao), FNameSpace(nameSpace), FtagGrupoMsg(tagGrupoMsg) {}

bool TConsReciDFe::GerarXML() {
    // The generator's text is emptied first, so a reused TConsReciDFe never carries an earlier
    // request.
    Gerador.SetArquivoFormatoXML({});
    Gerador.wGrupo(QStringLiteral("consReci") + FtagGrupoMsg + QLatin1Char(' ') + FNameSpace +
                   QStringLiteral(" versao=\"") + FVersao + QLatin1Char('"'));
    Gerador.wCampo(tcStr, QStringLiteral("BP03"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb),
                   QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(tcEsp, QStringLiteral("BP04"), QStringLiteral("nRec"), 15, 15, 1, nRec,
                   QStringLiteral("Numero do recibo"));
    Gerador.wGrupo(QStringLiteral("/consReci") + FtagGrupoMsg);
    // Success means the generator collected no alerts while writing.
    return Gerador.ListaDeAlertas().isEmpty();
}

QString TConsReciDFe::ObterNomeArquivo() const {
    // For example, receipt "351 000 123" gives "351000123-ped-rec.xml".
    return Texto::SomenteNumeros(nRec) + QStringLiteral("-ped-rec.xml");
}

// ---- TRetConsReciDFe

TRetConsReciDFe::TRetConsReciDFe(const QString& tagGrupoMsg) : FtagGrupoMsg(tagGrupoMsg) {}

bool TRetConsReciDFe::LerXML() {
    try {
        const QString raiz = QStringLiteral("retConsReci") + FtagGrupoMsg;
        if (Leitor.rExtrai(1, raiz).isEmpty()) return false;
        LerCabecalho(Leitor);
        nRec = Leitor.rCampo(tcStr, QStringLiteral("nRec")).AsString();
        cMsg = Leitor.rCampo(tcInt, QStringLiteral("cMsg")).AsInteger();
        xMsg = Leitor.rCampo(tcStr, QStringLiteral("xMsg")).AsString();
        // Protocols are collected only for status 104. Each prot element is cut from the raw text
        // in document order until none is left.
        if (cStat == 104) {
            const QString tag = QStringLiteral("prot") + FtagGrupoMsg;
            for (int n = 1;; ++n) {
                const QString elemento = ElementoDoTexto(Leitor.Arquivo(), tag, n);
                if (elemento.isEmpty()) break;
                TProtDFeCollectionItem item;
                item.Ler(elemento);
                ProtDFe.append(item);
            }
        }
        return true;
    } catch (const ECodigoResposta&) {
        throw;
    } catch (const EVeloraErro&) {
        return false;
    }
}

// ---- TNFeReciboBase

TNFeReciboBase::TNFeReciboBase(TVzNFe& owner, TNotasFiscais& notas)
    : TNFeWebService(owner), FNotasFiscais(notas) {}

void TNFeReciboBase::Clear() {
    TNFeWebService::Clear();
    Layout = LayNfeRetRecepcao;
    ArqEnv = QStringLiteral("ped-rec");
    ArqResp = QStringLiteral("pro-rec");
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    xMsg.clear();
    cStat = cMsg = 0;
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    FNFeRetorno = TRetConsReciDFe();
}

void TNFeReciboBase::InicializarServico() {
    // Saved before the base setup so TNFeRetRecepcao::FinalizarServico can put the SSL type and
    // header back after each query.
    FSSLAnterior = FPOwner.SSL().SSLType;
    FHeaderAnterior = HeaderElement;
    FVersaoDF = VersaoDoLote(FNotasFiscais, FPConfiguracoesNFe.Geral().VersaoDF);
    TNFeWebService::InicializarServico();
    HeaderElement = FVersaoDF < ve400 ? QStringLiteral("nfeCabecMsg") : QString();
}

void TNFeReciboBase::DefinirURL() {
    DefinirURLDoLote(*this, FPVzNFe, FNotasFiscais, FVersaoDF, LayNfeRetAutorizacao, LayNfeRetRecepcao);
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
}

void TNFeReciboBase::DefinirServicoEAction() {
    DefinirServicoDoLote(*this, GerarPrefixoWsdl(), FVersaoDF, LayNfeRetRecepcao,
                         QStringLiteral("NfeRetRecepcao2"), QStringLiteral("NfeRetAutorizacao"),
                         QStringLiteral("NFeRetAutorizacao4"), QStringLiteral("/nfeRetAutorizacaoLote"));
}

void TNFeReciboBase::DefinirDadosMsg() {
    TConsReciDFe cons(VersaoServico,
                      QStringLiteral("xmlns=\"") + FPOwner.GetNameSpaceURI() + QLatin1Char('"'),
                      QStringLiteral("NFe"));
    cons.tpAmb = TpAmb;
    cons.nRec = ReciboEnviado();
    ConfigurarOpcoesGerador(cons.Gerador);
    cons.GerarXML();
    DadosMsg = cons.Gerador.ArquivoFormatoXML();
}

// Copies the answer's header onto the service and always returns true; each subclass's
// TratarResposta decides success from cStat.
bool TNFeReciboBase::LerResposta() {
    const QString texto = ExtrairRetorno(
        {QStringLiteral("nfeRetAutorizacaoResult"), QStringLiteral("nfeRetAutorizacaoLoteResult"),
         QStringLiteral("nfeResultMsg"), QStringLiteral("nfeRetRecepcao2Result")});
    VerificarSemResposta();
    FNFeRetorno.Leitor.SetArquivo(texto);
    FNFeRetorno.LerXML();
    versao = FNFeRetorno.versao;
    TpAmb = FNFeRetorno.tpAmb;
    verAplic = FNFeRetorno.verAplic;
    cStat = FNFeRetorno.cStat;
    cUF = FNFeRetorno.cUF;
    xMotivo = FNFeRetorno.xMotivo;
    cMsg = FNFeRetorno.cMsg;
    xMsg = FNFeRetorno.xMsg;
    Msg = xMotivo;
    return true;
}

QString TNFeReciboBase::GerarMsgErro(const std::exception&) const {
    return QStringLiteral("WebService Retorno de Recepção:\r\n- Inativo ou Inoperante tente novamente.");
}

// ---- TNFeRetRecepcao

TNFeRetRecepcao::TNFeRetRecepcao(TVzNFe& owner, TNotasFiscais& notas) : TNFeReciboBase(owner, notas) {
    // The pause between queries runs the event loop, so the window keeps painting meanwhile.
    Dormir = [](unsigned ms) {
        QEventLoop espera;
        // The loop is the timer's context, so the single shot quits exactly this wait.
        QTimer::singleShot(int(ms), &espera, &QEventLoop::quit);
        espera.exec();
    };
    TNFeRetRecepcao::Clear();
}

void TNFeRetRecepcao::Clear() {
    // The protocols the last answer attached are taken off their invoices again.
    for (const TProtDFeCollectionItem& prot : std::as_const(FAplicados))
        for (int i = 0; i < FNotasFiscais.Count(); ++i) {
            NotaFiscal& n = FNotasFiscais.GetItem(i);
            if (n.NumID() != ChaveLimpa(prot.chDFe)) continue;
            TProcNFe& p = n.NFe().procNFe;
            p.verAplic.clear();
            p.chNFe.clear();
            p.nProt.clear();
            p.digVal.clear();
            p.xMotivo.clear();
            p.xMsg.clear();
            p.dhRecbto = {};
            p.cStat = 0;
            p.cMsg = 0;
        }
    FAplicados.clear();
    TNFeReciboBase::Clear();
    Status = stNFeRetRecepcao;
    FProtocolo.clear();
    FChaveNFe.clear();
}

bool TNFeRetRecepcao::Executar() {
    // The status holds for the whole polling, and the guard's destructor sets it back to idle on
    // every exit, exceptions included.
    FPVzNFe.SetStatus(stNFeRetRecepcao);
    struct TOcioso {
        TVzNFe& v;
        ~TOcioso() { v.SetStatus(stIdle); }
    } ocioso{FPVzNFe};
    const TWebServicesConf& ws = FPConfiguracoesNFe.WebServices();
    // The first query waits AguardarConsultaRet ms. Between retries the pause is the configured
    // interval but at least 1000 ms: 500 gives 1000, and 3000 stays 3000.
    Dormir(ws.AguardarConsultaRet);
    const unsigned pausa = ws.IntervaloTentativas() > 1000 ? ws.IntervaloTentativas() : 1000;
    int repeticoes = 0;
    // TratarResposta is true while the batch is in process (105). The loop runs at most Tentativas
    // retries after the first query, so there are at most Tentativas + 1 queries.
    bool emProcessamento = TDFeWebService::Executar();
    while (emProcessamento && repeticoes < ws.Tentativas()) {
        ++repeticoes;
        Dormir(pausa);
        emProcessamento = TDFeWebService::Executar();
    }
    // A batch still in process after the last try, or any status other than 104, returns false
    // without touching the invoices.
    return cStat == 104 && AplicarProtocolos();
}

bool TNFeRetRecepcao::TratarResposta() {
    LerResposta();
    return cStat == 105;
}

void TNFeRetRecepcao::FinalizarServico() {
    // The status stays with Executar's loop.
    FPOwner.SSL().SSLType = FSSLAnterior;
    // The header is restored too, so the next service starts with the header it had before the
    // query.
    HeaderElement = FHeaderAnterior;
}

bool TNFeRetRecepcao::AplicarProtocolos() {
    const TProtDFeCollection& prots = FNFeRetorno.ProtDFe;
    // Msg first takes the first protocol's reason; it is replaced below when any invoice remains
    // unconfirmed.
    if (!prots.isEmpty()) Msg = xMotivo = prots.first().xMotivo;
    for (const TProtDFeCollectionItem& prot : prots) {
        const QString chave = ChaveLimpa(prot.chDFe);
        for (int i = 0; i < FNotasFiscais.Count(); ++i) {
            NotaFiscal& n = FNotasFiscais.GetItem(i);
            if (n.NumID() != chave) continue;
            AnexarProtocolo(FPVzNFe, n, prot, prot.tpAmb, prot.verAplic, VersaoServico,
                            [this](TGerador& g) { ConfigurarOpcoesGerador(g); });
            // A protocol whose key matches no invoice is neither attached nor recorded.
            FAplicados.append(prot);
            break;
        }
    }
    bool algumaConfirmada = false;
    QString naoConfirmadas;
    // Every invoice is checked, including those no protocol reached. Each unconfirmed one adds a
    // line "nNF->cStat-Msg"; for example, number 12, status 301 and message X give "12->301-X".
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
        const NotaFiscal& n = FNotasFiscais.GetItem(i);
        if (n.Confirmada()) {
            algumaConfirmada = true;
            continue;
        }
        naoConfirmadas += QString::number(n.NFe().Ide.nNF) + QStringLiteral("->") +
                          QString::number(n.cStat()) + QLatin1Char('-') + n.Msg() + QStringLiteral("\r\n");
    }
    if (!naoConfirmadas.isEmpty()) Msg = QStringLiteral("Nota(s) não confirmadas:\r\n") + naoConfirmadas;
    if (!prots.isEmpty()) {
        FChaveNFe = prots.first().chDFe;
        FProtocolo = prots.first().nProt;
        // The service's cStat becomes the first protocol's status, replacing the batch's 104.
        cStat = prots.first().cStat;
    }
    // True as soon as one invoice is confirmed, even when others were not.
    return algumaConfirmada;
}

QString TNFeRetRecepcao::GerarPrefixoArquivo() const {
    // The receipt number comes from the authority's answer: only its digits name a file.
    const QString recibo = Texto::SomenteNumeros(Recibo());
    // Without receipt digits the base's naming is used.
    return recibo.isEmpty() ? TNFeReciboBase::GerarPrefixoArquivo() : recibo;
}

QString TNFeRetRecepcao::GerarMsgLog() const {
    return QStringLiteral(
               "Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nRecibo: %4 \r\n"
               "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\ncMsg: %8 \r\nxMsg: %9 \r\n")
        .arg(FNFeRetorno.versao, TipoAmbienteToStr(FNFeRetorno.tpAmb), FNFeRetorno.verAplic, FNFeRetorno.nRec,
             QString::number(FNFeRetorno.cStat), FNFeRetorno.xMotivo, CodigoParaUF(FNFeRetorno.cUF),
             QString::number(FNFeRetorno.cMsg), FNFeRetorno.xMsg);
}

// ---- TNFeRecibo

TNFeRecibo::TNFeRecibo(TVzNFe& owner, TNotasFiscais& notas) : TNFeReciboBase(owner, notas) {
    // The qualified call runs this class's Clear directly, as in TNFeRetRecepcao.
    TNFeRecibo::Clear();
}

void TNFeRecibo::Clear() {
    TNFeReciboBase::Clear();
    Status = stNFeRecibo;
}

bool TNFeRecibo::TratarResposta() {
    LerResposta();
    // Here true means status 104, whereas TNFeRetRecepcao returns true for 105 to keep polling.
    return cStat == 104;
}

QString TNFeRecibo::GerarMsgLog() const {
    // Logs the batch header only; cMsg and xMsg appear only in TNFeRetRecepcao's log.
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nRecibo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\n")
        .arg(FNFeRetorno.versao, TipoAmbienteToStr(FNFeRetorno.tpAmb), FNFeRetorno.verAplic, FNFeRetorno.nRec,
             QString::number(FNFeRetorno.cStat), FNFeRetorno.xMotivo, CodigoParaUF(FNFeRetorno.cUF));
}
