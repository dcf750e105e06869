#include "testsupport/AutorizacaoTeste.h"
#include "platform/core/Validador.h"

#include "platform/core/Currency.h"
#include "platform/core/Excecoes.h"
#include "platform/xml/DocumentoXml.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

const QString GNameSpaceAutorizacao = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

QString Cabecalho(const QString& raiz, const QString& tpAmb, int cStat, const QString& xMotivo) {
    return QStringLiteral(
               "<%1 xmlns=\"%2\" versao=\"4.00\"><tpAmb>%3</tpAmb><verAplic>AUTORIDADE-TESTE</verAplic>")
               .arg(raiz, GNameSpaceAutorizacao, tpAmb) +
           QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo><cUF>35</cUF>")
               .arg(QString::number(cStat), TAutoridadeFiscalTeste::Escapar(xMotivo));
}

QString CampoDe(const QString& xml, const QString& tag) {
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(tag));
    return re.match(xml).captured(1);
}

// The text of the first element of that name below the node; empty when there is none.
QString TextoEm(const TDocumentoXml& doc, const QString& nome, _xmlNode* dentroDe) {
    return TDocumentoXml::Texto(doc.Elemento(nome, GNameSpaceAutorizacao, dentroDe));
}

Currency MoedaEm(const TDocumentoXml& doc, const QString& nome, _xmlNode* dentroDe) {
    return Currency::Parse(TextoEm(doc, nome, dentroDe));
}

// The real authority's checks of an NF-e's operation against its addressee: a buyer who is no contributor is
// a final consumer (696) and takes no CSOSN that passes a credit on or that the Simples Nacional cannot name
// for him (600); an addressee of AM, BA, CE, GO, MG, MS, MT, PA, PE, RN, SE or SP is not declared exempt
// unless every item carries ICMS by substitution or none (805); each item's CFOP is of the operation's kind,
// internal (733) or interstate (732); and an interstate sale to such a consumer states the destination
// state's ICMS (694), save from the Simples Nacional, on an entry, for an exempt item (CST 40, CSOSN 103) and
// under the CFOP of a return or of a shipment that sells nothing, 6.552, 6.922 or 6.929. 100 when all pass.
TAutorizacaoTeste::TResultado RegrasDoDestino(const TDocumentoXml& doc, _xmlNode* infNFe) {
    if (TextoEm(doc, QStringLiteral("mod"), infNFe) != QLatin1String("55")) return {};
    _xmlNode* dest = doc.Elemento(QStringLiteral("dest"), GNameSpaceAutorizacao, infNFe);
    const QString indIEDest = dest ? TextoEm(doc, QStringLiteral("indIEDest"), dest) : QString();
    const bool naoContribuinte = indIEDest == QLatin1String("9");
    const bool consumidorFinal = TextoEm(doc, QStringLiteral("indFinal"), infNFe) == QLatin1String("1");
    const QString idDest = TextoEm(doc, QStringLiteral("idDest"), infNFe);
    if (naoContribuinte && !consumidorFinal)
        return {696, QStringLiteral("Rejeição: Operação com não contribuinte deve indicar operação com "
                                    "consumidor final")};
    _xmlNode* emitente = doc.Elemento(QStringLiteral("emit"), GNameSpaceAutorizacao, infNFe);
    const bool simples = TextoEm(doc, QStringLiteral("CRT"), emitente) == QLatin1String("1");
    const bool entrada = TextoEm(doc, QStringLiteral("tpNF"), infNFe) == QLatin1String("0");
    static const QStringList estadosSemIsento =
        QStringLiteral("AM BA CE GO MG MS MT PA PE RN SE SP").split(QLatin1Char(' '));
    static const QStringList semICMSProprio =
        QStringLiteral("10 30 40 41 60 70 103 201 202 203 300 400 500").split(QLatin1Char(' '));
    static const QStringList cfopsSemICMSUFDest =
        QStringLiteral("6201 6202 6208 6209 6210 6410 6411 6412 6413 6503 6552 6553 6554 6555 6556 6660 "
                       "6661 6662 6901 6902 6903 6905 6906 6907 6908 6909 6912 6913 6914 6915 6916 6918 "
                       "6919 6920 6921 6922 6924 6925 6929")
            .split(QLatin1Char(' '));
    static const QStringList csosnsDoNaoContribuinte = {QStringLiteral("102"), QStringLiteral("103"),
                                                        QStringLiteral("300"), QStringLiteral("400"),
                                                        QStringLiteral("500")};
    const QList<_xmlNode*> itens = doc.Elementos(QStringLiteral("det"), GNameSpaceAutorizacao, infNFe);
    // The item's ICMS code: its CST, or its CSOSN in the Simples Nacional.
    const auto codigoICMS = [&](_xmlNode* det) {
        _xmlNode* icms = doc.Elemento(QStringLiteral("ICMS"), GNameSpaceAutorizacao, det);
        if (!icms) return QString();
        const QString cst = TextoEm(doc, QStringLiteral("CST"), icms);
        return cst.isEmpty() ? TextoEm(doc, QStringLiteral("CSOSN"), icms) : cst;
    };
    if (indIEDest == QLatin1String("2") &&
        estadosSemIsento.contains(TextoEm(doc, QStringLiteral("UF"), dest)) &&
        std::any_of(itens.begin(), itens.end(),
                    [&](_xmlNode* det) { return !semICMSProprio.contains(codigoICMS(det)); }))
        return {805, QStringLiteral("Rejeição: A SEFAZ do destinatário não permite Contribuinte Isento de "
                                    "Inscrição Estadual")};
    for (_xmlNode* det : itens) {
        const QString cfop = TextoEm(doc, QStringLiteral("CFOP"), det);
        if ((cfop.startsWith(QLatin1Char('1')) || cfop.startsWith(QLatin1Char('5'))) &&
            idDest != QLatin1String("1"))
            return {733, QStringLiteral("Rejeição: CFOP de operação interna e idDest <> 1")};
        if ((cfop.startsWith(QLatin1Char('2')) || cfop.startsWith(QLatin1Char('6'))) &&
            idDest != QLatin1String("2"))
            return {732, QStringLiteral("Rejeição: CFOP de operação interestadual e idDest <> 2")};
        const QString codigo = codigoICMS(det);
        const bool isento = codigo == QLatin1String("40") || codigo == QLatin1String("103");
        if (idDest == QLatin1String("2") && consumidorFinal && naoContribuinte && !simples && !entrada &&
            !isento && !cfopsSemICMSUFDest.contains(cfop) &&
            !doc.Elemento(QStringLiteral("ICMSUFDest"), GNameSpaceAutorizacao, det))
            return {694, QStringLiteral("Rejeição: Não informado o grupo de ICMS para a UF de destino")};
        const QString csosn = TextoEm(doc, QStringLiteral("CSOSN"), det);
        if (simples && naoContribuinte && !csosn.isEmpty() && !csosnsDoNaoContribuinte.contains(csosn))
            return {600, QStringLiteral("Rejeição: CSOSN incompatível na operação com Não Contribuinte")};
    }
    return {};
}

// Paraná's check of the items of a normal-regime issuer (CRT 3): a CST that carries a tax benefit goes with
// the state's code of that benefit (cBenef). 100 when it passes.
TAutorizacaoTeste::TResultado RegraBeneficioFiscal(const TDocumentoXml& doc, _xmlNode* infNFe) {
    if (TextoEm(doc, QStringLiteral("cUF"), infNFe) != QLatin1String("41") ||
        TextoEm(doc, QStringLiteral("CRT"), infNFe) != QLatin1String("3"))
        return {};
    static const QStringList cstsComBeneficio = {
        QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("41"),
        QStringLiteral("50"), QStringLiteral("51"), QStringLiteral("70")};
    for (_xmlNode* det : doc.Elementos(QStringLiteral("det"), GNameSpaceAutorizacao, infNFe)) {
        _xmlNode* grupo = doc.Elemento(QStringLiteral("ICMS"), GNameSpaceAutorizacao, det);
        if (grupo && cstsComBeneficio.contains(TextoEm(doc, QStringLiteral("CST"), grupo)) &&
            TextoEm(doc, QStringLiteral("cBenef"), det).isEmpty())
            return {930, QStringLiteral("Rejeição: CST com benefício fiscal e não informado o código de "
                                        "benefício fiscal")};
    }
    return {};
}

// A payment 99 (other) must say what it is: the first one without its description is refused.
std::optional<TAutorizacaoTeste::TResultado> PagamentoOutroSemDescricao(const TDocumentoXml& doc,
                                                                        _xmlNode* pag) {
    for (_xmlNode* detPag : doc.Elementos(QStringLiteral("detPag"), GNameSpaceAutorizacao, pag))
        if (TextoEm(doc, QStringLiteral("tPag"), detPag) == QLatin1String("99") &&
            TextoEm(doc, QStringLiteral("xPag"), detPag).trimmed().isEmpty())
            return TAutorizacaoTeste::TResultado{
                441, QStringLiteral("Rejeição: Descrição do pagamento obrigatória para meio de pagamento "
                                    "99-outros")};
    return std::nullopt;
}

// The real authority's checks of an invoice's ICMS and totals, in its order: each item's ICMS against its
// base and rate (CST 00, 10, 20 and 70 of a normal invoice, R$ 0,01 either way), the totals of the base and
// of the ICMS against the items' sums, a payment 99 without its description, and payments above the total
// without change (a normal or complementary invoice). 100 when all pass.
// The check digits the authority computes itself: the key's (each character weighs its code minus 48, so a
// CNPJ's letters count as the Receita's rule says), the issuer's CNPJ and the addressee's.
TAutorizacaoTeste::TResultado RegrasDosDocumentos(const TDocumentoXml& doc, _xmlNode* infNFe,
                                                  const QString& chave) {
    using namespace Validador::Interno;
    if (chave.size() != 44 || QChar(u'0' + Mod11(SomaCiclica(chave, 43, 9))) != chave.at(43))
        return {253, QStringLiteral("Rejeição: Digito Verificador da chave de acesso composta inválida")};
    const QString emitente = TextoEm(doc, QStringLiteral("CNPJ"),
                                     doc.Elemento(QStringLiteral("emit"), GNameSpaceAutorizacao, infNFe));
    if (!emitente.isEmpty() && !Validador::CNPJValido(emitente))
        return {207, QStringLiteral("Rejeição: CNPJ do emitente inválido")};
    _xmlNode* dest = doc.Elemento(QStringLiteral("dest"), GNameSpaceAutorizacao, infNFe);
    const QString destinatario = dest ? TextoEm(doc, QStringLiteral("CNPJ"), dest) : QString();
    if (!destinatario.isEmpty() && !Validador::CNPJValido(destinatario))
        return {208, QStringLiteral("Rejeição: CNPJ do destinatário inválido")};
    return {};
}

TAutorizacaoTeste::TResultado Regras(const TDocumentoXml& doc, _xmlNode* infNFe) {
    const TAutorizacaoTeste::TResultado beneficio = RegraBeneficioFiscal(doc, infNFe);
    if (beneficio.cStat != 100) return beneficio;
    const QString finNFe = TextoEm(doc, QStringLiteral("finNFe"), infNFe);
    const bool normal = finNFe == QLatin1String("1");
    Currency base, icms;
    for (_xmlNode* det : doc.Elementos(QStringLiteral("det"), GNameSpaceAutorizacao, infNFe)) {
        _xmlNode* grupo = doc.Elemento(QStringLiteral("ICMS"), GNameSpaceAutorizacao, det);
        if (!grupo) continue;
        const Currency vBC = MoedaEm(doc, QStringLiteral("vBC"), grupo);
        const Currency vICMS = MoedaEm(doc, QStringLiteral("vICMS"), grupo);
        static const QStringList cstsComProduto = {QStringLiteral("00"), QStringLiteral("10"),
                                                   QStringLiteral("20"), QStringLiteral("70")};
        if (normal && cstsComProduto.contains(TextoEm(doc, QStringLiteral("CST"), grupo)) &&
            (vICMS * 100 - vBC * MoedaEm(doc, QStringLiteral("pICMS"), grupo)).Abs() > Currency(1))
            return {528, QStringLiteral("Rejeição: Valor do ICMS difere do produto BC e Alíquota")};
        base += vBC;
        icms += vICMS;
    }
    _xmlNode* total = doc.Elemento(QStringLiteral("ICMSTot"), GNameSpaceAutorizacao, infNFe);
    if (MoedaEm(doc, QStringLiteral("vBC"), total) != base)
        return {531, QStringLiteral("Rejeição: Total da BC ICMS difere do somatório dos itens")};
    if (MoedaEm(doc, QStringLiteral("vICMS"), total) != icms)
        return {532, QStringLiteral("Rejeição: Total do ICMS difere do somatório dos itens")};
    _xmlNode* pag = doc.Elemento(QStringLiteral("pag"), GNameSpaceAutorizacao, infNFe);
    if (!pag) return {};
    if (const auto recusa = PagamentoOutroSemDescricao(doc, pag)) return *recusa;
    Currency pagamentos;
    for (_xmlNode* vPag : doc.Elementos(QStringLiteral("vPag"), GNameSpaceAutorizacao, pag))
        pagamentos += Currency::Parse(TDocumentoXml::Texto(vPag));
    if ((normal || finNFe == QLatin1String("2")) && MoedaEm(doc, QStringLiteral("vTroco"), pag).IsZero() &&
        pagamentos > MoedaEm(doc, QStringLiteral("vNF"), total))
        return {866,
                QStringLiteral("Rejeição: Ausência de troco quando o valor dos pagamentos informados for "
                               "maior que o total da nota")};
    return {};
}

} // namespace

TAutorizacaoTeste& TAutorizacaoTeste::Instancia() {
    static TAutorizacaoTeste autorizacao;
    return autorizacao;
}

TAutorizacaoTeste::TAutorizacaoTeste() {
    TAutoridadeFiscalTeste& a = TAutoridadeFiscalTeste::Instancia();
    a.RegistrarServico(QStringLiteral("enviNFe"), QStringLiteral("NFeAutorizacao4"),
                       [this](const TAutoridadeFiscalTeste::TMensagem& msg) { return Lote(msg); });
    a.RegistrarServico(QStringLiteral("consReciNFe"), QStringLiteral("NFeRetAutorizacao4"),
                       [this](const TAutoridadeFiscalTeste::TMensagem& msg) { return Recibo(msg); });
}

void TAutorizacaoTeste::ProgramarResultados(const QList<TResultado>& resultados) {
    std::lock_guard trava(FMutex);
    FResultados = resultados;
}

void TAutorizacaoTeste::ProgramarProcessamento(int respostas105) {
    std::lock_guard trava(FMutex);
    FRespostas105 = respostas105;
}

void TAutorizacaoTeste::ProgramarSincronoComoAssincrono(bool sim) {
    std::lock_guard trava(FMutex);
    FSincronoComoAssincrono = sim;
}

void TAutorizacaoTeste::ProgramarDigestTrocado(bool sim) {
    std::lock_guard trava(FMutex);
    FDigestTrocado = sim;
}

void TAutorizacaoTeste::ProgramarRecusaDoLote(const TResultado& recusa) {
    std::lock_guard trava(FMutex);
    FRecusaDoLote = recusa;
}

void TAutorizacaoTeste::Reiniciar() {
    std::lock_guard trava(FMutex);
    FResultados.clear();
    FRecusaDoLote.reset();
    FRespostas105 = FFaltam105 = FConsultasRecibo = 0;
    FSincronoComoAssincrono = FDigestTrocado = false;
    FUltimoLote.clear();
    FLotes.clear();
}

int TAutorizacaoTeste::ConsultasRecibo() const {
    std::lock_guard trava(FMutex);
    return FConsultasRecibo;
}

QStringList TAutorizacaoTeste::Autorizadas() const {
    std::lock_guard trava(FMutex);
    return FAutorizadas;
}

QString TAutorizacaoTeste::UltimoLote() const {
    std::lock_guard trava(FMutex);
    return FUltimoLote;
}

QStringList TAutorizacaoTeste::Protocolar(const QString& lote) {
    QStringList protocolos;
    const TDocumentoXml doc = TDocumentoXml::Ler(lote.toUtf8(), true);
    const QString tpAmb = CampoDe(lote, QStringLiteral("tpAmb"));
    const QList<_xmlNode*> digests = doc.Elementos(QStringLiteral("DigestValue"));
    const QList<_xmlNode*> infs = doc.Elementos(QStringLiteral("infNFe"));
    for (qsizetype i = 0; i < infs.size(); ++i) {
        const QString chave = TDocumentoXml::Atributo(infs[i], QStringLiteral("Id")).mid(3);
        QString digVal = i < digests.size() ? TDocumentoXml::Texto(digests[i]) : QString();
        if (FDigestTrocado) digVal = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
        TResultado r = FResultados.isEmpty() ? TResultado() : FResultados.takeFirst();
        if (r.cStat == 100) r = RegrasDosDocumentos(doc, infs[i], chave);
        if (r.cStat == 100) r = RegrasDoDestino(doc, infs[i]);
        if (r.cStat == 100) r = Regras(doc, infs[i]);
        // As the real authority: a number it authorised is not authorised again, under its key (204, or 205
        // when its use was denied) or under another (539, naming the key it holds); what it holds stays as it
        // was.
        const QString autorizada = TAutoridadeFiscalTeste::Instancia().ChaveAutorizadaDoNumero(chave);
        const auto registrada = TAutoridadeFiscalTeste::Instancia().NotaAutorizada(autorizada);
        if (r.cStat == 100 && autorizada == chave && registrada && registrada->cStat != 100)
            r = {205, QStringLiteral("Rejeição: NF-e está denegada na base de dados da SEFAZ")};
        else if (r.cStat == 100 && autorizada == chave)
            r = {204, QStringLiteral("Rejeição: Duplicidade de NF-e [nRec:%1]").arg(FProximoRecibo)};
        else if (r.cStat == 100 && !autorizada.isEmpty())
            r = {539, QStringLiteral("Rejeição: Duplicidade de NF-e, com diferença na Chave de Acesso "
                                     "[chNFe: %1][nRec:%2]")
                          .arg(autorizada)
                          .arg(FProximoRecibo)};
        QString prot =
            QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID%1\"><tpAmb>%2</tpAmb>")
                .arg(QString::number(FProximoProtocolo), tpAmb) +
            QStringLiteral("<verAplic>AUTORIDADE-TESTE</verAplic><chNFe>%1</chNFe><dhRecbto>%2</dhRecbto>")
                .arg(chave, TAutoridadeFiscalTeste::Agora());
        const QString nProt = QString::number(FProximoProtocolo);
        // A denial (a party's irregular registration) is answered with its protocol, as an authorisation.
        const bool denegada = r.cStat == 110 || r.cStat == 301 || r.cStat == 302 || r.cStat == 303;
        if (r.cStat == 100 || denegada) prot += QStringLiteral("<nProt>%1</nProt>").arg(FProximoProtocolo++);
        if (r.cStat == 100) FAutorizadas << chave;
        prot +=
            QStringLiteral("<digVal>%1</digVal><cStat>%2</cStat><xMotivo>%3</xMotivo></infProt></protNFe>")
                .arg(digVal, QString::number(r.cStat), TAutoridadeFiscalTeste::Escapar(r.xMotivo));
        // The situation query, the events and the voiding know what was authorised or denied: the number
        // is spent either way.
        if (r.cStat == 100 || denegada)
            TAutoridadeFiscalTeste::Instancia().RegistrarAutorizacao(chave, digVal, nProt, prot, r.cStat);
        // A duplicate programmed by a test: the authority holds this invoice as authorised by an earlier
        // send.
        if (r.cStat == 204 && autorizada.isEmpty())
            TAutoridadeFiscalTeste::Instancia().RegistrarAutorizacao(chave, digVal);
        protocolos << prot;
    }
    return protocolos;
}

QString TAutorizacaoTeste::Lote(const TAutoridadeFiscalTeste::TMensagem& msg) {
    std::lock_guard trava(FMutex);
    FUltimoLote = msg.Xml;
    const QString tpAmb = CampoDe(msg.Xml, QStringLiteral("tpAmb"));
    if (!msg.ErrosSchema.isEmpty())
        return Cabecalho(QStringLiteral("retEnviNFe"), tpAmb, 225,
                         QStringLiteral("Rejeição: Falha no Schema XML do lote de NFe")) +
               QStringLiteral("<dhRecbto>%1</dhRecbto></retEnviNFe>").arg(TAutoridadeFiscalTeste::Agora());
    const bool sincrono = CampoDe(msg.Xml, QStringLiteral("indSinc")) == QLatin1String("1");
    // A refusal of the batch alone: no invoice of it is looked at.
    std::optional<TResultado> recusa;
    std::swap(recusa, FRecusaDoLote);
    if (!recusa && !sincrono && msg.Xml.count(QStringLiteral("<infNFe ")) == 1)
        recusa = {452,
                  QStringLiteral("Rejeição: Solicitada resposta assíncrona para Lote com somente 1 (uma) "
                                 "NF-e")};
    if (recusa)
        return Cabecalho(QStringLiteral("retEnviNFe"), tpAmb, recusa->cStat, recusa->xMotivo) +
               QStringLiteral("<dhRecbto>%1</dhRecbto></retEnviNFe>").arg(TAutoridadeFiscalTeste::Agora());
    const QStringList protocolos = Protocolar(msg.Xml);
    if (sincrono && !FSincronoComoAssincrono)
        return Cabecalho(QStringLiteral("retEnviNFe"), tpAmb, 104, QStringLiteral("Lote processado")) +
               QStringLiteral("<dhRecbto>%1</dhRecbto>").arg(TAutoridadeFiscalTeste::Agora()) +
               protocolos.value(0) + QStringLiteral("</retEnviNFe>");
    const QString recibo = QString::number(FProximoRecibo++);
    FLotes.insert(recibo, protocolos);
    FFaltam105 = FRespostas105;
    return Cabecalho(QStringLiteral("retEnviNFe"), tpAmb, 103, QStringLiteral("Lote recebido com sucesso")) +
           QStringLiteral("<infRec><nRec>%1</nRec><tMed>1</tMed></infRec></retEnviNFe>").arg(recibo);
}

QString TAutorizacaoTeste::Recibo(const TAutoridadeFiscalTeste::TMensagem& msg) {
    std::lock_guard trava(FMutex);
    ++FConsultasRecibo;
    const QString tpAmb = CampoDe(msg.Xml, QStringLiteral("tpAmb"));
    const QString recibo = CampoDe(msg.Xml, QStringLiteral("nRec"));
    const QString inicio = QStringLiteral("<retConsReciNFe xmlns=\"%1\" versao=\"4.00\"><tpAmb>%2</tpAmb>"
                                          "<verAplic>AUTORIDADE-TESTE</verAplic><nRec>%3</nRec>")
                               .arg(GNameSpaceAutorizacao, tpAmb, recibo);
    const auto fim = [](int cStat, const QString& motivo) {
        return QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo><cUF>35</cUF><dhRecbto>%3</dhRecbto>")
            .arg(QString::number(cStat), motivo, TAutoridadeFiscalTeste::Agora());
    };
    if (!msg.ErrosSchema.isEmpty() || !FLotes.contains(recibo))
        return inicio + fim(106, QStringLiteral("Lote não localizado")) + QStringLiteral("</retConsReciNFe>");
    if (FFaltam105 > 0) {
        --FFaltam105;
        return inicio + fim(105, QStringLiteral("Lote em processamento")) +
               QStringLiteral("</retConsReciNFe>");
    }
    return inicio + fim(104, QStringLiteral("Lote processado")) + FLotes.value(recibo).join(QString()) +
           QStringLiteral("</retConsReciNFe>");
}
