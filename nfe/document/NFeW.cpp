/*
 * Writes one NF-e through the generator. GerarXml resets the generator and builds the access key
 * from the identification and from the issuer's or tax office's CNPJ. It stores the key's Id, cDV
 * and cNF back into the document, then opens nfeProc (when a protocol number exists), NFe and
 * infNFe. GerarInfNFe calls the group writers in layout order, choosing the optional groups by
 * model, version and filled fields, and the supplement, signature and protocol text follow. The
 * other helpers format dates with or without the state's offset and pass literal ids, tags and
 * descriptions to the generator.
 */
#include "nfe/document/NFeW.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/LayoutTXT.h"
#include "platform/core/Datas.h"
#include "platform/core/Texto.h"

namespace {
// The xmlns written on both nfeProc and NFe.
const QString NamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// The protocol's values come from the authority or from a file read, decoded: they are escaped again.
QString Elemento(const QString& tag, const QString& valor) {
    // The protocol goes out as finished markup through wTexto, so escaping is done here: an
    // xMotivo of "A&B" becomes "A&amp;B".
    return QLatin1Char('<') + tag + QLatin1Char('>') + valor.toHtmlEscaped() + QStringLiteral("</") + tag +
           QLatin1Char('>');
}
} // namespace

TNFeW::TNFeW(TNFe& AOwner) : FNFe(AOwner) {
    // The document's own frame stays out of the level path that alerts show.
    FGerador.SetIgnorarTagNivel(
        QStringLiteral("|?xml version|nfeProc versao|NFe xmlns|infNFe versao|obsCont|obsFisco|"));
    FGerador.Opcoes().QuebraLinha = QStringLiteral(";");
}

QString TNFeW::ObterNomeArquivo() const {
    return ChaveLimpa(FNFe.infNFe.ID) + QStringLiteral("-nfe.xml");
}

QString TNFeW::DataHoraComFuso(const QDateTime& dataHora) const {
    // The offset is looked up from the issuer's numeric cUF and from the date itself.
    return DataHoraSemFuso(dataHora) + ObterFusoHorarioUF(CodigoParaUF(FNFe.Ide.cUF), dataHora);
}

QString TNFeW::DataHoraSemFuso(const QDateTime& dataHora) {
    // An unset date is the zero date of the day count, as the layout's readers expect it.
    return DataHoraParaXML(dataHora.isValid() ? dataHora : QDateTime(Datas::DataZero(), QTime(0, 0)));
}

bool TNFeW::DataPreenchida(const QDateTime& dataHora) {
    // A null date is written as the zero date, so neither form counts as filled.
    return dataHora.isValid() && !Datas::EhDataZero(dataHora.date());
}

void TNFeW::Campo(TdfTipoCampo tipo, const char* id, const char* tag, int min, int max, int ocorrencias,
                  const QVariant& valor, const char* descricao) {
    // Ids and tags are read as Latin-1 literals, while descriptions hold accented Portuguese and
    // are decoded as UTF-8.
    FGerador.wCampo(tipo, QLatin1String(id), QLatin1String(tag), min, max, ocorrencias, valor,
                    QString::fromUtf8(descricao));
}

void TNFeW::Alerta(const char* id, const char* tag, const char* descricao, const QString& mensagem) {
    FGerador.wAlerta(QLatin1String(id), QLatin1String(tag), QString::fromUtf8(descricao), mensagem);
}

void TNFeW::AlertarOcorrencias(int quantidade, int maximo, const QString& id, const QString& tag,
                               const QString& descricao) {
    // Only more than the maximum raises an alert: 5 occurrences with maximum 5 pass, and 6 raise
    // one alert.
    if (quantidade > maximo)
        FGerador.wAlerta(
            id, tag, descricao,
            QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo %1").arg(maximo));
}

bool TNFeW::GerarXml() {
    // Nothing of an earlier run (open groups, alerts, text) carries over into this one.
    FGerador.IniciarDocumento();
    const double versao = FNFe.infNFe.GetVersao();
    const QString versaoStr = FNFe.infNFe.GetVersaoStr();
    // Set before any group writer runs, because the rate writers and the TXT layout below read
    // these two fields.
    FUsar_tcDe4 = versao >= 3.10;
    // versaoStr is the attribute text put on the group tags, so the four characters after its
    // first eight are the number: versao="4.00" gives "4.00".
    FVersao = versaoStr.mid(8, 4);

    // A tax-office issue is keyed by the office's CNPJ.
    const TIde& ide = FNFe.Ide;
    const QString cnpjCpf = FNFe.Avulsa.CNPJ.isEmpty() ? FNFe.Emit.CNPJCPF : FNFe.Avulsa.CNPJ;
    FChaveNFe = MontarChaveAcesso(ide.cUF, ide.dEmi, cnpjCpf, ide.serie, ide.nNF,
                                  Texto::TextoParaInteiro(TipoEmissaoToStr(ide.tpEmis)), ide.cNF, ide.modelo);
    FNFe.infNFe.ID = QStringLiteral("NFe") + FChaveNFe;
    // cDV and cNF are read back from the built key, so the document's fields agree with the digits
    // of its Id.
    FNFe.Ide.cDV = ExtrairDigitoChave(FChaveNFe);
    FNFe.Ide.cNF = ExtrairCodigoNumericoChave(FChaveNFe);

    // Cleared on every run, so that lines from an earlier layout never remain when the option is
    // off.
    FGerador.LayoutArquivoTXT().clear();
    if (FOpcoes.GerarTXTSimultaneamente) FGerador.LayoutArquivoTXT() = LinhasLayoutTXT(FVersao);

    const bool processada = !FNFe.procNFe.nProt.isEmpty();
    if (processada)
        FGerador.wGrupo(QStringLiteral("nfeProc ") + versaoStr + QStringLiteral(" xmlns=\"") + NamespaceNFe +
                        QLatin1Char('"'));
    FGerador.wGrupo(QStringLiteral("NFe xmlns=\"") + NamespaceNFe + QLatin1Char('"'));
    FGerador.wGrupo(QStringLiteral("infNFe ") + versaoStr + QStringLiteral(" Id=\"") + FNFe.infNFe.ID +
                        QLatin1Char('"'),
                    QStringLiteral("A01"));
    GerarInfNFe();
    FGerador.wGrupo(QStringLiteral("/infNFe"));
    // The NFC-e supplement comes after infNFe, and only when a QR code is present.
    if (!FNFe.infNFeSupl.qrCode.isEmpty()) GerarInfNFeSupl();
    // The Signature goes inside NFe after infNFe and infNFeSupl; the protocol text follows /NFe
    // inside nfeProc.
    GerarAssinatura();
    FGerador.wGrupo(QStringLiteral("/NFe"));
    if (processada) {
        FGerador.wTexto(TextoProtNFe());
        FGerador.wGrupo(QStringLiteral("/nfeProc"));
    }
    FGerador.gtAjustarRegistros(FNFe.infNFe.ID);
    return FGerador.ListaDeAlertas().isEmpty();
}

void TNFeW::GerarInfNFe() {
    const double versao = FNFe.infNFe.GetVersao();
    const int modelo = FNFe.Ide.modelo;
    GerarIde();
    GerarEmit();
    if (!FNFe.Avulsa.CNPJ.trimmed().isEmpty()) GerarAvulsa();
    // An NFC-e names its consumer only when it is identified.
    const TDest& dest = FNFe.Dest;
    // Any model other than 65 always writes dest. Model 65 writes it only for a consumer with a
    // CNPJ/CPF or a foreign id, or with an address in UF EX, so an anonymous NFC-e has none.
    if (!dest.CNPJCPF.isEmpty() || !dest.idEstrangeiro.isEmpty() ||
        dest.EnderDest.UF == QLatin1String("EX") || modelo != 65)
        GerarDest();
    if (!FNFe.Retirada.xLgr.trimmed().isEmpty()) GerarRetirada();
    if (!FNFe.Entrega.xLgr.trimmed().isEmpty()) GerarEntrega();
    GerarAutXML();
    GerarDet();
    GerarTotal();
    GerarTransp();
    GerarCobr();
    // Before 4.00, payment is written only for models other than 55, and only from 3.00 on; from
    // 4.00 it is written for every model. So model 55 at 3.10 writes no payment and model 65 at
    // 3.10 writes it.
    if ((versao >= 3.00 && modelo != 55) || versao >= 4.00) GerarPag();
    GerarInfAdic();
    GerarExporta();
    GerarCompra();
    GerarCana();
    // The technical contact is a 4.00 group and needs its CNPJ.
    if (versao >= 4.00 && !FNFe.infRespTec.CNPJ.isEmpty()) GerarInfRespTec();
}

void TNFeW::GerarInfNFeSupl() {
    FGerador.wGrupo(QStringLiteral("infNFeSupl"), QStringLiteral("ZX01"));
    // The QR code is wrapped in a CDATA section here, so the stored value must not carry the
    // markers itself.
    FGerador.wCampo(tcStr, QStringLiteral("ZX02"), QStringLiteral("qrCode"), 100, 600, 1,
                    QStringLiteral("<![CDATA[") + FNFe.infNFeSupl.qrCode + QStringLiteral("]]>"),
                    QStringLiteral("Texto com o QR-Code impresso no DANFE NFC-e."), false);
    if (FNFe.infNFe.GetVersao() >= 4.00)
        FGerador.wCampo(
            tcStr, QStringLiteral("ZX03"), QStringLiteral("urlChave"), 21, 85, 1, FNFe.infNFeSupl.urlChave,
            QStringLiteral("URL de consulta por chave de acesso a ser impressa no DANFE NFC-e"), false);
    FGerador.wGrupo(QStringLiteral("/infNFeSupl"));
}

void TNFeW::GerarAssinatura() {
    // How many of the three values are set, from 0 to 3.
    const int preenchidos = int(!FNFe.signature.DigestValue.isEmpty()) +
                            int(!FNFe.signature.SignatureValue.isEmpty()) +
                            int(!FNFe.signature.X509Certificate.isEmpty());
    bool gerar = false;
    switch (FOpcoes.GerarTagAssinatura) {
    case taSempre:
        gerar = true;
        break;
    case taNunca:
        break;
    // With two of the three values set, neither the signed nor the unsigned option writes the
    // group.
    case taSomenteSeAssinada:
        gerar = preenchidos == 3;
        break;
    case taSomenteParaNaoAssinada:
        gerar = preenchidos == 0;
        break;
    }
    if (!gerar) return;
    // When the group is written, the reference points at the document's current Id and replaces
    // any URI read before.
    FNFe.signature.URI = QStringLiteral("#NFe") + ChaveLimpa(FNFe.infNFe.ID);
    // The signature is written by its own generator, whose indentation follows this one so that
    // the embedded text matches.
    FNFe.signature.Gerador().Opcoes().IdentarXML = FGerador.Opcoes().IdentarXML;
    FNFe.signature.GerarXML();
    FGerador.wTexto(FNFe.signature.Gerador().ArquivoFormatoXML());
}

QString TNFeW::TextoProtNFe() const {
    const TProcNFe& p = FNFe.procNFe;
    // A null receipt date is written as the zero date, and the state's offset is added only from
    // 3.10 on.
    QString dhRecbto = DataHoraSemFuso(p.dhRecbto);
    if (FNFe.infNFe.GetVersao() >= 3.10)
        dhRecbto += ObterFusoHorarioUF(CodigoParaUF(FNFe.Ide.cUF), p.dhRecbto);
    // The Id attribute appears only when one was read or given.
    const QString infProt = p.Id.isEmpty() ? QStringLiteral("<infProt>")
                                           : QStringLiteral("<infProt Id=\"%1\">").arg(p.Id.toHtmlEscaped());
    QString texto =
        QStringLiteral("<protNFe ") + FNFe.infNFe.GetVersaoStr() + QLatin1Char('>') + infProt +
        Elemento(QStringLiteral("tpAmb"), TipoAmbienteToStr(p.tpAmb)) +
        Elemento(QStringLiteral("verAplic"), p.verAplic) + Elemento(QStringLiteral("chNFe"), p.chNFe) +
        Elemento(QStringLiteral("dhRecbto"), dhRecbto) + Elemento(QStringLiteral("nProt"), p.nProt) +
        Elemento(QStringLiteral("digVal"), p.digVal) +
        Elemento(QStringLiteral("cStat"), QString::number(p.cStat)) +
        Elemento(QStringLiteral("xMotivo"), p.xMotivo);
    // cMsg and xMsg are written as a pair when either is set, so a message text with cMsg 0 still
    // writes cMsg 0.
    if (p.cMsg > 0 || !p.xMsg.isEmpty())
        texto += Elemento(QStringLiteral("cMsg"), QString::number(p.cMsg)) +
                 Elemento(QStringLiteral("xMsg"), p.xMsg);
    // An event answer read after the protocol (a cancellation) goes back where it was.
    return texto + QStringLiteral("</infProt></protNFe>") + p.XML_retEvento;
}
