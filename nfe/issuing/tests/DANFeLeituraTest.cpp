/*
 * Prepares each DANFE layout, the NFC-e receipt, event printouts and the voiding printout for many
 * invoices and settings. FalhasDeLeitura then checks each prepared job for texts that overlap, run
 * together or are cut at their boxes. Each case builds a fresh invoice and printer, lets a table
 * entry change them, prepares the pages and passes the failures to Reportar. Long fields are
 * filled by Comprido, so each layout meets text as wide as its fields allow. SCOPED_TRACE names
 * the layout, sample and case, so a failure shows which combination broke.
 */
#include "DanfeTeste.h"

#include "nfe/issuing/danfe/DANFeEventoRLRetrato.h"
#include "nfe/issuing/danfe/DANFeRLPaisagem.h"
#include "nfe/issuing/danfe/DANFeRLSimplificado.h"
#include "nfe/issuing/danfe/NFeDAInutRLRetrato.h"
#include "nfe/issuing/danfe/VzNFeDANFCeFortes.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Texto.h"

#include "testsupport/LeituraImpressos.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace DanfeTeste;

namespace {

// Wraps a layout class in a factory taking the printer settings and the invoice, so one table can
// drive every layout.
template <typename Layout> TfrlDANFeRL::TFabrica LeiauteDanfe() {
    return [](TVzNFeDANFeRL& d, const TNFe& n) -> std::unique_ptr<TfrlDANFeRL> {
        return std::make_unique<Layout>(d, n);
    };
}

// Each DANFE layout with a name for traces, the type set on the printer and its factory; each case
// sets the type and builds with the factory from the same row.
const struct {
    const char* nome;
    TdfTipoImpressao tipo;
    TfrlDANFeRL::TFabrica fabrica;
} LeiautesDanfe[] = {
    {"retrato", tiRetrato, LeiauteDanfe<TfrlDANFeRLRetrato>()},
    {"paisagem", tiPaisagem, LeiauteDanfe<TfrlDANFeRLPaisagem>()},
    {"simplificado", tiSimplificado, LeiauteDanfe<TfrlDANFeRLSimplificado>()},
};

QString NomeAmostra(const QString& caminho) {
    // Last path component, the file name, to keep traces short.
    return caminho.section(QLatin1Char('/'), -1);
}

// Texts as long as their fields take: the widest a printout must place.
QString Comprido(const QString& inicio, int tamanho) {
    // Grows the text by " MAIS TEXTO LONGO" until it reaches tamanho, then cuts it:
    // Comprido("ABC", 10) builds "ABC MAIS TEXTO LONGO" and keeps "ABC MAIS T". trimmed drops a
    // blank left at the cut, so the result may be one character short. A start longer than tamanho
    // is just cut.
    QString texto = inicio;
    while (texto.size() < tamanho)
        texto += QStringLiteral(" MAIS TEXTO LONGO");
    return texto.left(tamanho).trimmed();
}

void Reportar(const QStringList& falhas) {
    // One expectation per case, with every failure on its own line of the message.
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// Every sample in every DANFE layout reads cleanly: no text over another, none run into its neighbour,
// none cut at its box (a long CFOP description, the emitter's name).
TEST(DANFeLeitura, CadaAmostraEmCadaLeiauteSemTextosSobrepostosNemCortados) {
    for (const QString& amostra : AmostrasNFe::Validas()) {
        // Read once per sample; every layout prints the same invoice.
        const TNFe nfe = Ler(amostra);
        for (const auto& l : LeiautesDanfe) {
            SCOPED_TRACE(l.nome + (" " + NomeAmostra(amostra).toStdString()));
            // A fresh printer per layout, so the type set for one never carries over.
            TVzNFeDANFeRL danfe;
            danfe.SetTipoDANFE(l.tipo);
            // The braced list hands this one invoice to the job.
            Reportar(FalhasDeLeitura(TfrlDANFeRL::MontarTrabalho(l.fabrica, danfe, {&nfe})));
        }
    }
}

// The marks of the invoice's situation (homologation, cancelled, denied, not sent, paper contingency)
// take their own places; the homologation mark alone lies over the additional data, as a watermark.
TEST(DANFeLeitura, SituacoesDaNotaEmCadaLeiaute) {
    // Each situation changes the invoice, the printer settings or both before the job is built.
    const struct {
        const char* nome;
        std::function<void(TNFe&, TVzNFeDANFeRL&)> preparar;
    } situacoes[] = {
        {"homologação", [](TNFe& n, TVzNFeDANFeRL&) { n.Ide.tpAmb = taHomologacao; }},
        {"cancelada", [](TNFe&, TVzNFeDANFeRL& d) { d.Cancelada = true; }},
        {"denegada", [](TNFe& n, TVzNFeDANFeRL&) { n.procNFe.cStat = 302; }},
        {"rejeitada",
         [](TNFe& n, TVzNFeDANFeRL&) {
             // A status with a long reason text that must fit its place.
             n.procNFe.cStat = 539;
             n.procNFe.xMotivo =
                 QStringLiteral("Rejeição: Duplicidade de NF-e, com diferença na Chave de Acesso");
         }},
        {"não enviada", [](TNFe& n, TVzNFeDANFeRL&) { n.procNFe = TProcNFe(); }},
        {"nomes e textos tão longos quanto seus campos",
         [](TNFe& n, TVzNFeDANFeRL&) {
             // Names and addresses at 60 characters, the product description at 120 and the
             // additional data at 2000, so each box meets the widest text the test gives it.
             n.Emit.xNome = Comprido(QStringLiteral("EMITENTE COMERCIO DE FERRAGENS"), 60);
             n.Emit.EnderEmit.xLgr = Comprido(QStringLiteral("AVENIDA DOS BANDEIRANTES"), 60);
             n.Emit.EnderEmit.xBairro = Comprido(QStringLiteral("DISTRITO INDUSTRIAL"), 60);
             n.Dest.xNome = Comprido(QStringLiteral("DESTINATARIO COMERCIO LTDA"), 60);
             n.Dest.EnderDest.xLgr = Comprido(QStringLiteral("RUA DAS FLORES"), 60);
             n.Dest.EnderDest.xMun = Comprido(QStringLiteral("SAO JOSE DOS CAMPOS"), 60);
             n.Ide.natOp = Comprido(QStringLiteral("VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS"), 60);
             n.Det[0].Prod.xProd = Comprido(QStringLiteral("PARAFUSO SEXTAVADO ZINCADO"), 120);
             n.InfAdic.infCpl = Comprido(QStringLiteral("Pedido 1234; entrega no balcão"), 2000);
         }},
        {"canhoto em barra com o resumo do usuário",
         [](TNFe& n, TVzNFeDANFeRL& d) {
             n.Emit.xNome = Comprido(QStringLiteral("EMITENTE COMERCIO DE FERRAGENS"), 60);
             // The stub as a bar, holding a 400-character user summary.
             d.PosCanhotoLayout = prlBarra;
             d.TextoResumoCanhoto = Comprido(QStringLiteral("Conferir volumes na entrega"), 400);
         }},
        {"contingência FS-DA",
         [](TNFe& n, TVzNFeDANFeRL&) {
             n.Ide.tpEmis = teFSDA;
             // FS-DA contingency with its entry time and a 256-character justification, and no
             // authorisation data.
             n.Ide.dhCont = QDateTime(QDate(2018, 8, 20), QTime(10, 0));
             n.Ide.xJust = Comprido(QStringLiteral("Falha de comunicação com a SEFAZ"), 256);
             n.procNFe = TProcNFe();
         }},
    };
    for (const auto& s : situacoes)
        for (const auto& l : LeiautesDanfe) {
            SCOPED_TRACE(std::string(l.nome) + " " + s.nome);
            // A fresh invoice and printer per pair, so one situation's changes never reach the
            // next.
            TNFe nfe = NotaSimples();
            TVzNFeDANFeRL danfe;
            danfe.SetTipoDANFE(l.tipo);
            s.preparar(nfe, danfe);
            Reportar(FalhasDeLeitura(TfrlDANFeRL::MontarTrabalho(l.fabrica, danfe, {&nfe})));
        }
}

namespace {

// A consumer invoice made from a sample: model 65, with its QR code and consultation address.
TNFe NotaConsumidor(const QString& amostra) {
    // The QR code is built from the sample's own key digits, so each sample carries a different
    // code.
    TNFe nfe = Ler(amostra);
    nfe.Ide.modelo = 65;
    nfe.infNFeSupl.qrCode = QStringLiteral("https://127.0.0.1/nfce/qrcode?p=") +
                            Texto::SomenteNumeros(nfe.infNFe.ID) + QStringLiteral("|2|1|1|ABCDEF0123456789");
    nfe.infNFeSupl.urlChave = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
    return nfe;
}

} // namespace

// The NFC-e receipt, sale and cancellation, in each of its settings, on 80 and 58 mm rolls.
TEST(DANFCeLeitura, ReciboEmCadaConfiguracaoSemTextosSobrepostosNemCortados) {
    // Each receipt setting; cancelamento picks the cancellation printout when the job is prepared.
    const struct {
        const char* nome;
        bool cancelamento;
        std::function<void(TNFe&, TVzNFeDANFCeFortes&)> preparar;
    } casos[] = {
        {"venda", false, [](TNFe&, TVzNFeDANFCeFortes&) {}},
        {"resumido", false, [](TNFe&, TVzNFeDANFCeFortes& r) { r.ImprimeItens = false; }},
        {"uma linha", false, [](TNFe&, TVzNFeDANFCeFortes& r) { r.SetImprimeEmUmaLinha(true); }},
        {"duas linhas", false, [](TNFe&, TVzNFeDANFCeFortes& r) { r.SetImprimeEmDuasLinhas(true); }},
        {"QR lateral", false, [](TNFe&, TVzNFeDANFCeFortes& r) { r.ImprimeQRCodeLateral = true; }},
        {"homologação em contingência, consumidor identificado", false,
         [](TNFe& n, TVzNFeDANFCeFortes& r) {
             n.Ide.tpAmb = taHomologacao;
             n.Ide.tpEmis = teOffLine;
             n.procNFe = TProcNFe();
             n.Dest.CNPJCPF = QStringLiteral("12345678909");
             n.Dest.xNome = Comprido(QStringLiteral("MARIA DA SILVA"), 60);
             n.Dest.EnderDest.xLgr = Comprido(QStringLiteral("RUA DAS FLORES"), 60);
             n.Dest.EnderDest.xBairro = Comprido(QStringLiteral("JARDIM"), 60);
             r.ViaConsumidor = true;
             r.Cancelada = true;
         }},
        {"desconto, frete e acréscimo", false,
         [](TNFe& n, TVzNFeDANFCeFortes&) {
             for (int i = 0; i < n.Det.Count(); ++i) {
                 TProd& p = n.Det[i].Prod;
                 p.vDesc = Currency::Parse("1234,56");
                 p.vFrete = Currency::Parse("12,34");
                 p.vOutro = Currency::Parse("1,23");
             }
             n.Total.ICMSTot.vDesc = Currency::Parse("1234,56");
             n.Total.ICMSTot.vFrete = Currency::Parse("12,34");
             n.Total.ICMSTot.vOutro = Currency::Parse("1,23");
             n.InfAdic.infCpl = Comprido(QStringLiteral("Pedido 1234; entrega no balcão"), 500);
         }},
        {"cancelamento", true, [](TNFe&, TVzNFeDANFCeFortes& r) { r.Cancelada = true; }},
        {"cancelamento em homologação", true,
         [](TNFe& n, TVzNFeDANFCeFortes& r) {
             n.Ide.tpAmb = taHomologacao;
             n.Dest.CNPJCPF = QStringLiteral("12345678000195");
             n.Dest.xNome = Comprido(QStringLiteral("EMPRESA COMPRADORA"), 60);
             n.InfAdic.infCpl = QStringLiteral("Troca em até 7 dias;Guarde este cupom");
             r.Cancelada = true;
         }},
    };
    // Two samples from the samples folder, each printed with every case at both widths.
    const QStringList amostras = {
        AmostrasNFe::Pasta + QStringLiteral("/35180834128745000152550010000476121675985748-nfe.xml"),
        AmostrasNFe::Pasta + QStringLiteral("/41170706117473000150550010000463202612756525-procNFe.xml")};
    // 302 and 219 pixels, the 80 and 58 mm rolls named above.
    for (const QString& amostra : amostras)
        for (const int largura : {302, 219})
            for (const auto& c : casos) {
                SCOPED_TRACE(c.nome + (" " + NomeAmostra(amostra).toStdString()) + " " +
                             std::to_string(largura));
                TNFe nfe = NotaConsumidor(amostra);
                TVzNFeDANFCeFortes recibo;
                recibo.LarguraBobina = largura;
                // The case's changes come first; the invoice is then handed over through FpNFe
                // instead of through a print call.
                c.preparar(nfe, recibo);
                recibo.FpNFe = &nfe;
                // The first argument of Preparar chooses between the sale receipt and the
                // cancellation printout.
                Reportar(FalhasDeLeitura(recibo.Preparar(c.cancelamento, false)));
            }
}

namespace {

// Key of the event sample file, shared by every built event and by NotaDoEvento.
const QString ChaveEvento = QStringLiteral("35180803102452000172550010000476051695511860");

TInfEventoCollectionItem Evento(TdfTpEvento tipo) {
    TInfEventoCollectionItem ev;
    // The id joins a fixed prefix, the key and "01", with the same prefix for every tipo.
    ev.InfEvento.id = QStringLiteral("ID110111") + ChaveEvento + QStringLiteral("01");
    ev.InfEvento.chNFe = ChaveEvento;
    ev.InfEvento.tpEvento = tipo;
    ev.InfEvento.nSeqEvento = 1;
    ev.InfEvento.versaoEvento = QStringLiteral("1.00");
    ev.InfEvento.dhEvento = QDateTime(QDate(2018, 8, 17), QTime(15, 18, 2));
    // Text fields at their longest: justification 255, correction 1000 and reason 255 characters,
    // so each kind of event meets its widest text.
    ev.InfEvento.detEvento.xJust = Comprido(QStringLiteral("Erro no valor da nota"), 255);
    ev.InfEvento.detEvento.chNFeRef = ChaveEvento;
    ev.InfEvento.detEvento.xCorrecao =
        Comprido(QStringLiteral("CORREÇÃO VOLUME: 4 VOLUMES;PESO: 12 KG"), 1000);
    ev.InfEvento.detEvento.SetxCondUso({});
    ev.InfEvento.detEvento.dest.CNPJCPF = QStringLiteral("12345678000195");
    // Large amounts, so the widest values must fit their boxes.
    ev.InfEvento.detEvento.vNF = Currency::Parse("1234567,89");
    ev.InfEvento.detEvento.vICMS = Currency::Parse("222222,22");
    ev.InfEvento.detEvento.vST = Currency::Parse("33333,33");
    ev.RetInfEvento.cStat = 135;
    ev.RetInfEvento.xMotivo = Comprido(QStringLiteral("Evento registrado e vinculado a NF-e"), 255);
    ev.RetInfEvento.nProt = QStringLiteral("135180004417362");
    ev.RetInfEvento.dhRegEvento = QDateTime(QDate(2018, 8, 17), QTime(15, 18, 30));
    return ev;
}

// The sample's invoice under the event's key, with names and addresses as long as their fields.
TNFe NotaDoEvento() {
    TNFe nota = NotaSimples();
    // "NFe" followed by the event key, so the invoice and the events share one key.
    nota.infNFe.ID = QStringLiteral("NFe") + ChaveEvento;
    nota.Emit.xNome = Comprido(QStringLiteral("EMITENTE COMERCIO DE FERRAGENS"), 60);
    nota.Emit.EnderEmit.xLgr = Comprido(QStringLiteral("AVENIDA DOS BANDEIRANTES"), 60);
    nota.Emit.EnderEmit.xCpl = Comprido(QStringLiteral("GALPAO"), 60);
    nota.Emit.EnderEmit.xBairro = Comprido(QStringLiteral("DISTRITO INDUSTRIAL"), 60);
    nota.Emit.EnderEmit.xMun = Comprido(QStringLiteral("SANTANA DE PARNAIBA"), 60);
    nota.Dest.xNome = Comprido(QStringLiteral("DESTINATARIO COMERCIO LTDA"), 60);
    nota.Dest.EnderDest.xLgr = Comprido(QStringLiteral("RUA DAS FLORES"), 60);
    nota.Dest.EnderDest.xMun = Comprido(QStringLiteral("SAO JOSE DOS CAMPOS"), 60);
    return nota;
}

} // namespace

// Each kind of event printout, with and without its invoice, in both environments, with the longest
// justification, correction and names their fields take.
TEST(EventoLeitura, CadaEventoSemTextosSobrepostosNemCortados) {
    const TNFe nota = NotaDoEvento();
    TVzNFe motor;
    // Loads the sample correction letter; if the file cannot be read the test stops here.
    ASSERT_TRUE(motor.EventoNFe().LerXML(AmostrasNFe::Pasta + QLatin1Char('/') + ChaveEvento +
                                         QStringLiteral("-01-cce.xml")));
    // The last event read from the file becomes the sample.
    const TInfEventoCollectionItem amostra = motor.EventoNFe().Evento[motor.EventoNFe().Evento.Count() - 1];
    std::vector<std::pair<std::string, TInfEventoCollectionItem>> eventos = {
        {"carta de correção da amostra", amostra}};
    // One built event per kind, named for the trace by TpEventoToStr.
    for (const TdfTpEvento tipo :
         {teCCe, teCancelamento, teCancSubst, teEPECNFe, teManifDestCiencia, teManifDestOperNaoRealizada})
        eventos.emplace_back(TpEventoToStr(tipo).toStdString(), Evento(tipo));
    // Taken by reference and not const because tpAmb is set on the stored event each round. Every
    // round sets it before printing, so earlier rounds leave nothing behind. The cast gives the
    // braced list a single element type, since nullptr and &nota alone deduce none.
    for (auto& [nome, evento] : eventos)
        for (const TdfTipoAmbiente ambiente : {taProducao, taHomologacao})
            for (const TNFe* nfe : {static_cast<const TNFe*>(nullptr), &nota}) {
                SCOPED_TRACE(nome + (ambiente == taHomologacao ? " homologação" : " produção") +
                             (nfe ? " com a nota" : " sem a nota"));
                evento.InfEvento.tpAmb = ambiente;
                TVzNFeDANFeRL danfe;
                danfe.Usuario = QStringLiteral("ADMINISTRADOR");
                // The printout is built from the printer, the event and an invoice that may be
                // null, then prepared and checked.
                Reportar(FalhasDeLeitura(TfrlDANFeEventoRLRetrato(danfe, evento, nfe).Preparar()));
            }
}

// The voiding printout, with and without the invoice whose issuer it shows, in both environments.
TEST(InutilizacaoLeitura, InutilizacaoSemTextosSobrepostosNemCortados) {
    const TNFe nota = NotaDoEvento();
    TinutNFe inut;
    TRetInutNFe& r = InutilizacaoDaAmostra(inut);
    // Series and number range with three and nine digits, the widest numbers this printout is
    // given.
    r.Serie = 999;
    r.nNFIni = 999999990;
    r.nNFFin = 999999999;
    // Reason and justification grown from their sample text to 255 characters.
    r.xMotivo = Comprido(r.xMotivo, 255);
    r.xJust = Comprido(r.xJust, 255);
    for (const TdfTipoAmbiente ambiente : {taProducao, taHomologacao})
        for (const TNFe* nfe : {static_cast<const TNFe*>(nullptr), &nota}) {
            SCOPED_TRACE(std::string(ambiente == taHomologacao ? "homologação" : "produção") +
                         (nfe ? " com a nota" : " sem a nota"));
            // The environment changes on the same result between rounds; each round sets it before
            // printing.
            r.tpAmb = ambiente;
            TVzNFeDANFeRL danfe;
            danfe.Usuario = QStringLiteral("ADMINISTRADOR");
            Reportar(FalhasDeLeitura(TfrmNFeDAInutRLRetrato(danfe, inut, nfe).Preparar()));
        }
}
