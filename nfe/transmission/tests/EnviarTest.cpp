/*
 * Runs the invoice send end to end against a local fiscal authority and checks what comes back:
 * status codes, reasons, protocols, saved files and whether each invoice ends up confirmed. Tests
 * use both the high-level TVzNFe::Enviar and the lower-level TNFeRecepcao, TNFeRecibo and
 * TNFeEnvioWebService. Each test first programs the authority's behaviour: results per invoice,
 * rounds of processing, canned HTTP answers or a swapped digest. After the send it reads what the
 * authority recorded, such as the last batch, the count of receipt queries and the authorised
 * keys. The EnvioLote fixture resets both authority singletons and records pauses instead of
 * sleeping, so every test starts from fresh counts and runs without waiting.
 */
#include "AmbienteSSL.h"
#include "NotasFiscaisTeste.h"

#include "nfe/transmission/WebServices.h"
#include "testsupport/AutorizacaoTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Cuts out the signed invoice, from the first "<NFe" to the end of the first "</NFe>" (6
// characters, hence f + 6). A saved nfeProc can then be compared without the protocol around it:
// "<nfeProc><NFe>x</NFe><protNFe/>" gives "<NFe>x</NFe>". Either tag missing gives an empty
// string.
QString SoNFe(const QString& xml) {
    const qsizetype a = xml.indexOf(QLatin1String("<NFe"));
    const qsizetype f = xml.indexOf(QLatin1String("</NFe>"));
    return a < 0 || f < 0 ? QString() : xml.mid(a, f + 6 - a);
}

// The invoice list talking to the local authority, with the invoices' files kept in the test's folder.
class EnvioLote : public ListaNotas {
protected:
    // The authorisation side of the local authority is a singleton kept across tests, so SetUp
    // resets it before each one.
    TAutorizacaoTeste& autorizacao = TAutorizacaoTeste::Instancia();
    // Each pause the receipt query asks for, in milliseconds and in call order, recorded by the
    // Dormir hook in place of a real sleep.
    QList<unsigned> esperas;

    // The base fixture is set up first. Then both authority singletons are reset, since they
    // outlive a single test and would otherwise carry programmed answers and counts into the next
    // one.
    void SetUp() override {
        ListaNotas::SetUp();
        TAutoridadeFiscalTeste::Instancia().Reiniciar();
        autorizacao.Reiniciar();
        TConfiguracoesNFe& c = nfe.Configuracoes();
        // SP authorises at its own address in the real table: here it continues to the local one.
        c.WebServices().Params =
            QStringList{QStringLiteral("[NFe_SP_H]"), QStringLiteral("Usar=NFe_SVRS_H"),
                        QStringLiteral("[NFCe_SP_H]"), QStringLiteral("Usar=NFCe_SVRS_H")} +
            TAutoridadeFiscalTeste::Instancia().TabelaServicos().split(QLatin1Char('\n'));
        // Both save flags are on so the tests can find the invoice file under nfe/ and the
        // exchanged messages under salvar/ in the test folder.
        c.Arquivos().Salvar = true;
        c.Geral().Salvar = true;
        // These values are what the asynchronous test observes: a first pause of 5000 ms before
        // the first receipt query, then 3000 ms before each further try, up to 10 tries.
        c.WebServices().AguardarConsultaRet = 5000;
        c.WebServices().SetIntervaloTentativas(3000);
        c.WebServices().SetTentativas(10);
        // Replaces the sleep with a recorder, so receipt queries return at once and the exact
        // pauses can be asserted afterwards.
        nfe.WebServices().Retorno().Dormir = [this](unsigned ms) { esperas << ms; };
    }

    // Adds quantidade model-55 invoices of itens items each, numbered from 1000 up. Tests rely on
    // these numbers in printed and returned messages, e.g. the second invoice is 1001.
    void Notas(int quantidade, int itens = 1) {
        for (int i = 0; i < quantidade; ++i)
            NovaNota(55, itens).NFe().Ide.nNF = 1000 + i;
    }
};

} // namespace

// A synchronous send (third argument true). The answer carries the protocol, so no receipt is
// queried and the invoice is confirmed with 100. Its nfeProc file is written under nfe/, named by
// the key, valid against the procNFe schema and with a signature that verifies.
TEST_F(EnvioLote, SincronoAutorizadoGravaONfeProcValidoEAssinado) {
    Notas(1);
    ASSERT_TRUE(nfe.Enviar(7, false, true));
    EXPECT_EQ(autorizacao.ConsultasRecibo(), 0);
    // Empty schema errors show the authority accepted the batch's structure, so any later failure
    // is not a schema rejection.
    EXPECT_TRUE(TAutoridadeFiscalTeste::Instancia().UltimosErrosSchema().isEmpty())
        << TAutoridadeFiscalTeste::Instancia().UltimosErrosSchema().join('\n').toStdString();
    const NotaFiscal& n = nfe.NotasFiscais()[0];
    EXPECT_TRUE(n.Confirmada());
    EXPECT_EQ(n.cStat(), 100);
    // The protocol number the send reports is the same one stored in the invoice's procNFe.
    EXPECT_EQ(nfe.WebServices().Enviar().Protocolo, n.NFe().procNFe.nProt);
    EXPECT_FALSE(n.NFe().procNFe.nProt.isEmpty());
    const QString arquivo = pasta.filePath(QStringLiteral("nfe/")) + n.NumID() + QStringLiteral("-nfe.xml");
    ASSERT_EQ(n.NomeArq(), arquivo);
    const QString gravado = QString::fromUtf8(NFeWTeste::LerArquivo(arquivo));
    EXPECT_TRUE(gravado.contains(QLatin1String("<nfeProc")));
    EXPECT_TRUE(
        NFeWTeste::ErrosDoEsquema(gravado, QStringLiteral(VELORA_SCHEMAS_DIR "/procNFe_v4.00.xsd")).isEmpty())
        << NFeWTeste::ErrosDoEsquema(gravado, QStringLiteral(VELORA_SCHEMAS_DIR "/procNFe_v4.00.xsd"))
               .join('\n')
               .toStdString();
    EXPECT_TRUE(VerificaComXmlsec(arquivo));
    // The authority's list of authorised keys ends with this invoice's key.
    EXPECT_EQ(autorizacao.Autorizadas().last(), n.NumID());

    // The authorised text stays as it is when it is loaded and saved again.
    TVzNFe outro;
    // A second component with the same configuration reads the file, so the round trip does not
    // depend on state kept in nfe.
    outro.Configuracoes().Assign(nfe.Configuracoes());
    ASSERT_TRUE(outro.NotasFiscais().LoadFromFile(arquivo));
    // The file is removed first, so what is read next must come from GravarXML and not from the
    // first save.
    QFile::remove(arquivo);
    ASSERT_TRUE(outro.NotasFiscais().GravarXML());
    const QString regravado = QString::fromUtf8(NFeWTeste::LerArquivo(arquivo));
    // Only the invoice part is compared, so the signed invoice must come through load and save
    // unchanged, character for character.
    EXPECT_EQ(SoNFe(regravado), SoNFe(gravado));
    // The loaded invoice is confirmed again from the protocol stored in the file.
    EXPECT_TRUE(outro.NotasFiscais()[0].Confirmada());
    EXPECT_TRUE(VerificaComXmlsec(arquivo));
}

// A rejection in a synchronous answer. Executar returns false with the protocol's cStat and
// reason, while the invoice keeps cStat 0 and stays unconfirmed. Through Enviar, the same
// rejection is thrown, with the reason at the end of the message.
TEST_F(EnvioLote, SincronoRejeitadoDevolveOMotivoDoProtocolo) {
    Notas(1);
    // ProgramarResultados takes one {cStat, reason} pair per invoice in the batch; here the only
    // invoice is refused with 539.
    autorizacao.ProgramarResultados(
        {{539, QStringLiteral("Rejeição: Duplicidade de NF-e, com diferença na Chave")}});
    // The lower-level send is given signed invoices, so they are signed here by hand.
    nfe.NotasFiscais().Assinar();
    TNFeRecepcao& envio = nfe.WebServices().Enviar();
    envio.SetLote(QStringLiteral("8"));
    envio.Sincrono = true;
    EXPECT_FALSE(envio.Executar());
    EXPECT_EQ(envio.cStat, 539);
    EXPECT_EQ(envio.Msg, QStringLiteral("Rejeição: Duplicidade de NF-e, com diferença na Chave"));
    EXPECT_FALSE(nfe.NotasFiscais()[0].Confirmada());
    EXPECT_EQ(nfe.NotasFiscais()[0].cStat(), 0);
    // The batch text puts idLote right before indSinc: lot 8 and 1 for a synchronous request.
    EXPECT_TRUE(autorizacao.UltimoLote().contains(QLatin1String("<idLote>8</idLote><indSinc>1</indSinc>")));

    // The same refusal is programmed again for the send through Enviar with lot 9.
    autorizacao.ProgramarResultados(
        {{539, QStringLiteral("Rejeição: Duplicidade de NF-e, com diferença na Chave")}});
    const QString msg = Mensagem([&] { nfe.Enviar(9, false, true); });
    EXPECT_TRUE(msg.endsWith(QStringLiteral("Rejeição: Duplicidade de NF-e, com diferença na Chave")))
        << msg.toStdString();
}

// The authority itself refuses, with the real rule's code and words, an item whose ICMS is not its base
// times its rate, totals of the base or of the ICMS that are not the items' sums, a payment 99 without its
// description, payments above the total without change, and an operation its addressee or its CFOPs do not
// allow; the program's own rules are not asked here.
TEST_F(EnvioLote, AutoridadeRecusaICMSETotaisQueNaoFecham) {
    // The amount the tests call centavo, built from Currency raw value 100. Each case moves a
    // value by one or two of these steps.
    const Currency centavo = Currency::FromRaw(100);
    // To a contributor of Rio de Janeiro, the items with an interstate CFOP.
    const auto Interestadual = [](TNFe& n) {
        n.Ide.idDest = doInterestadual;
        n.Ide.indFinal = cfNao;
        n.Dest.indIEDest = inContribuinte;
        n.Dest.IE = QStringLiteral("81265654");
        n.Dest.EnderDest.UF = QStringLiteral("RJ");
        n.Dest.EnderDest.cMun = 3304557;
        n.Dest.EnderDest.xMun = QStringLiteral("RIO DE JANEIRO");
        for (int i = 0; i < n.Det.Count(); ++i)
            n.Det[i].Prod.CFOP = QStringLiteral("6102");
    };
    // Issued in the Simples Nacional, its items with this CSOSN: no ICMS stated.
    const auto SimplesNacional = [](TNFe& n, TdfCSOSNIcms csosn) {
        n.Emit.CRT = crtSimplesNacional;
        for (int i = 0; i < n.Det.Count(); ++i) {
            n.Det[i].Imposto.ICMS.CSOSN = csosn;
            // Base and ICMS are zeroed on the items and on the totals together. The totals still
            // equal the items' sums, so neither 531 nor 532 fires.
            n.Det[i].Imposto.ICMS.vBC = n.Det[i].Imposto.ICMS.vICMS = Currency();
        }
        n.Total.ICMSTot.vBC = n.Total.ICMSTot.vICMS = Currency();
    };
    // To a final consumer of Rio de Janeiro who is no contributor.
    const auto ANaoContribuinteDeOutroEstado = [&](TNFe& n) {
        Interestadual(n);
        n.Dest.indIEDest = inNaoContribuinte;
        n.Dest.IE.clear();
        n.Ide.indFinal = cfConsumidorFinal;
    };
    // Its items with this CST, which states no ICMS of the issuer's.
    const auto Isentos = [](TNFe& n, TdfCSTIcms cst) {
        for (int i = 0; i < n.Det.Count(); ++i) {
            TICMS& icms = n.Det[i].Imposto.ICMS;
            icms.CST = cst;
            icms.vBC = icms.pICMS = icms.vICMS = Currency();
        }
        // Totals are zeroed along with the items so the sum checks still hold.
        n.Total.ICMSTot.vBC = n.Total.ICMSTot.vICMS = Currency();
    };
    // Each case changes a fresh two-item invoice and names the cStat and reason the authority must
    // answer, where 100 means authorised.
    const struct {
        const char* nome;
        std::function<void(TNFe&)> mudar;
        int cStat;
        QString motivo;
    } casos[] = {
        {"limpa", [](TNFe&) {}, 100, QStringLiteral("Autorizado o uso da NF-e")},
        // A CNPJ of twelve digits or letters, since July 2026, with its check digits as the Receita's rule.
        {"destinatário de CNPJ alfanumérico",
         [](TNFe& n) { n.Dest.CNPJCPF = QStringLiteral("12ABC34501DE35"); }, 100,
         QStringLiteral("Autorizado o uso da NF-e")},
        {"208", [](TNFe& n) { n.Dest.CNPJCPF = QStringLiteral("12ABC34501DE36"); }, 208,
         QStringLiteral("Rejeição: CNPJ do destinatário inválido")},
        {"208 numérico", [](TNFe& n) { n.Dest.CNPJCPF = QStringLiteral("44555666000182"); }, 208,
         QStringLiteral("Rejeição: CNPJ do destinatário inválido")},
        {"528",
         [&](TNFe& n) {
             // The item and the total both move by two steps, so the totals still add up and only
             // the check of base times rate (528) can fail.
             n.Det[0].Imposto.ICMS.vICMS += centavo * 2;
             n.Total.ICMSTot.vICMS += centavo * 2;
         },
         528, QStringLiteral("Rejeição: Valor do ICMS difere do produto BC e Alíquota")},
        {"528 dentro da tolerância",
         [&](TNFe& n) {
             // One step off is accepted while two steps are refused, so the authority's tolerance
             // lies between one and two steps.
             n.Det[0].Imposto.ICMS.vICMS += centavo;
             n.Total.ICMSTot.vICMS += centavo;
         },
         100, QStringLiteral("Autorizado o uso da NF-e")},
        {"528 de CST sem a regra",
         [&](TNFe& n) {
             // Under CST 90 the same two-step difference is authorised, so the 528 check does not
             // cover every CST.
             n.Det[0].Imposto.ICMS.CST = cst90;
             n.Det[0].Imposto.ICMS.vICMS += centavo * 2;
             n.Total.ICMSTot.vICMS += centavo * 2;
         },
         100, QStringLiteral("Autorizado o uso da NF-e")},
        {"531", [&](TNFe& n) { n.Total.ICMSTot.vBC += centavo; }, 531,
         QStringLiteral("Rejeição: Total da BC ICMS difere do somatório dos itens")},
        {"532", [&](TNFe& n) { n.Total.ICMSTot.vICMS -= centavo; }, 532,
         QStringLiteral("Rejeição: Total do ICMS difere do somatório dos itens")},
        {"441", [](TNFe& n) { n.pag[0].tPag = fpOutro; }, 441,
         QStringLiteral("Rejeição: Descrição do pagamento obrigatória para meio de pagamento 99-outros")},
        {"441 com descrição",
         [](TNFe& n) {
             // A payment of type 99 passes once its description is filled.
             n.pag[0].tPag = fpOutro;
             n.pag[0].xPag = QStringLiteral("VALE DA LOJA");
         },
         100, QStringLiteral("Autorizado o uso da NF-e")},
        {"866", [&](TNFe& n) { n.pag[0].vPag += centavo; }, 866,
         QStringLiteral("Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que "
                        "o total da nota")},
        {"866 com troco",
         [&](TNFe& n) {
             // Paying one step more than the total is accepted once that same step is declared as
             // change.
             n.pag[0].vPag += centavo;
             n.pag.vTroco = centavo;
         },
         100, QStringLiteral("Autorizado o uso da NF-e")},
        {"696", [](TNFe& n) { n.Ide.indFinal = cfNao; }, 696,
         QStringLiteral(
             "Rejeição: Operação com não contribuinte deve indicar operação com consumidor final")},
        {"733",
         [&](TNFe& n) {
             // The invoice is made interstate, but item 1 (the second) gets back an internal CFOP,
             // so idDest and that CFOP disagree.
             Interestadual(n);
             n.Det[1].Prod.CFOP = QStringLiteral("5102");
         },
         733, QStringLiteral("Rejeição: CFOP de operação interna e idDest <> 1")},
        {"732", [&](TNFe& n) { n.Det[1].Prod.CFOP = QStringLiteral("6102"); }, 732,
         QStringLiteral("Rejeição: CFOP de operação interestadual e idDest <> 2")},
        {"interestadual a contribuinte", [&](TNFe& n) { Interestadual(n); }, 100,
         QStringLiteral("Autorizado o uso da NF-e")},
        {"694", [&](TNFe& n) { ANaoContribuinteDeOutroEstado(n); }, 694,
         QStringLiteral("Rejeição: Não informado o grupo de ICMS para a UF de destino")},
        {"694 do Simples Nacional",
         [&](TNFe& n) {
             // 694 is lifted in each of these three variants for a non-contributor buyer in
             // another state: an issuer under the Simples Nacional, items with exempt CST 40, or a
             // return CFOP 6202.
             ANaoContribuinteDeOutroEstado(n);
             SimplesNacional(n, csosn102);
         },
         100, QStringLiteral("Autorizado o uso da NF-e")},
        {"694 de itens isentos",
         [&](TNFe& n) {
             ANaoContribuinteDeOutroEstado(n);
             Isentos(n, cst40);
         },
         100, QStringLiteral("Autorizado o uso da NF-e")},
        {"694 de devolução",
         [&](TNFe& n) {
             ANaoContribuinteDeOutroEstado(n);
             for (int i = 0; i < n.Det.Count(); ++i)
                 n.Det[i].Prod.CFOP = QStringLiteral("6202");
         },
         100, QStringLiteral("Autorizado o uso da NF-e")},
        {"805",
         [](TNFe& n) {
             // Setting only indFinal to cfNao draws 696, so the base invoice's addressee counts as
             // a non-contributor. Marking that addressee exempt in a non-final operation is
             // refused with 805.
             n.Dest.indIEDest = inIsento;
             n.Ide.indFinal = cfNao;
         },
         805,
         QStringLiteral("Rejeição: A SEFAZ do destinatário não permite Contribuinte Isento de Inscrição "
                        "Estadual")},
        {"805 do Rio de Janeiro",
         [&](TNFe& n) {
             // The same exemption for an addressee of Rio de Janeiro is authorised, so the 805
             // rule depends on the addressee's state.
             Interestadual(n);
             n.Dest.indIEDest = inIsento;
             n.Dest.IE.clear();
         },
         100, QStringLiteral("Autorizado o uso da NF-e")},
        {"805 de itens com substituição",
         [&](TNFe& n) {
             // With every item under CST 60, the exempt addressee is authorised.
             n.Dest.indIEDest = inIsento;
             n.Ide.indFinal = cfNao;
             Isentos(n, cst60);
         },
         100, QStringLiteral("Autorizado o uso da NF-e")},
        {"600", [&](TNFe& n) { SimplesNacional(n, csosn101); }, 600,
         QStringLiteral("Rejeição: CSOSN incompatível na operação com Não Contribuinte")},
        {"600 com o CSOSN do não contribuinte", [&](TNFe& n) { SimplesNacional(n, csosn102); }, 100,
         QStringLiteral("Autorizado o uso da NF-e")},
    };
    // Invoice and lot numbers start at 2001, one per case, so no two cases send the same number.
    int numero = 2000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cleared so each case sends only its own invoice.
        nfe.NotasFiscais().Clear();
        // Two items let a case change Det[1] apart from Det[0].
        NotaFiscal& nota = NovaNota(55, 2);
        nota.NFe().Ide.nNF = ++numero;
        c.mudar(nota.NFe());
        nfe.NotasFiscais().Assinar();
        TNFeRecepcao& envio = nfe.WebServices().Enviar();
        envio.SetLote(QString::number(numero));
        envio.Sincrono = true;
        // Executar succeeds only when the expected answer is 100. Schema errors must be empty in
        // every case, so each refusal comes from the rule and not from the schema.
        EXPECT_EQ(envio.Executar(), c.cStat == 100);
        EXPECT_TRUE(TAutoridadeFiscalTeste::Instancia().UltimosErrosSchema().isEmpty());
        EXPECT_EQ(envio.cStat, c.cStat);
        EXPECT_EQ(envio.Msg, c.motivo);
    }
}

// The authority works out the key's check digit itself, each character weighing its code minus 48: a key
// whose last digit is off (the invoice signed again over it) is refused with 253, the key of an issuer whose
// CNPJ has letters (signing with its own certificate) as the key of one of digits.
TEST_F(EnvioLote, AutoridadeConfereODigitoDaChave) {
    // Matches one whole Signature element, non-greedy and across line breaks, so the old signature
    // can be stripped before signing again. Being static, it is built once for all cases.
    static const QRegularExpression assinatura(QStringLiteral("<Signature[ >].*?</Signature>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    // Each issuer, one numeric and one with letters, is sent once with its own key and once with
    // the last digit changed. Only the changed key must be refused, with 253.
    const struct {
        const char* emitente;
        bool digitoErrado;
        int cStat;
    } casos[] = {
        {TPkiTeste::CNPJ, false, 100},
        {TPkiTeste::CNPJ, true, 253},
        {"12ABC34501DE35", false, 100},
        {"12ABC34501DE35", true, 253},
    };
    int numero = 3000;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.emitente) + (c.digitoErrado ? " com o dígito errado" : ""));
        const QString emitente = QString::fromLatin1(c.emitente);
        // Each issuer signs with a certificate of its own CNPJ from the test PKI.
        nfe.Configuracoes().Certificados().SetArquivoPFX(TPkiTeste::Instancia().ArquivoEmitentePFX(emitente));
        nfe.NotasFiscais().Clear();
        NotaFiscal& nota = NovaNota(55, 1);
        nota.NFe().Ide.nNF = ++numero;
        nota.NFe().Emit.CNPJCPF = emitente;
        nfe.NotasFiscais().Assinar();
        const QString chave = nota.NumID();
        // The key holds the issuer's CNPJ in its 14 characters from position 6, letters included.
        EXPECT_EQ(chave.mid(6, 14), emitente);
        if (c.digitoErrado) {
            // The wrong key keeps the first 43 characters and adds one to the last digit modulo
            // 10: a final 8 becomes 9, a final 9 becomes 0.
            const QString errada = chave.left(43) + QString::number((chave.right(1).toInt() + 1) % 10);
            // The key is replaced everywhere in the signed text and the old signature removed.
            // Signing again over infNFe leaves a signature that still matches, so the 253 comes
            // only from the digit check.
            const QString texto = QString(nota.XMLAssinado()).replace(chave, errada).remove(assinatura);
            nota.SetXMLAssinado(nfe.SSL().Assinar(texto, QStringLiteral("NFe"), QStringLiteral("infNFe")));
        }
        TNFeRecepcao& envio = nfe.WebServices().Enviar();
        envio.SetLote(QString::number(numero));
        envio.Sincrono = true;
        // The return value is left aside; cStat below tells both success and which rule refused.
        envio.Executar();
        EXPECT_TRUE(TAutoridadeFiscalTeste::Instancia().UltimosErrosSchema().isEmpty())
            << TAutoridadeFiscalTeste::Instancia().UltimosErrosSchema().join('\n').toStdString();
        EXPECT_EQ(envio.cStat, c.cStat) << envio.Msg.toStdString();
    }
}

// Asynchronous send, with the authority answering "processing" to the first two receipt queries.
// The third query finds the result, so there are three queries and three pauses: 5000 ms first,
// then 3000 ms between tries.
TEST_F(EnvioLote, AssincronoConsultaOReciboComAsEsperasConfiguradas) {
    Notas(2);
    autorizacao.ProgramarProcessamento(2);
    QList<TStatusVzNFe> passos;
    // Every status change is recorded, so the first, last and intermediate steps can be checked.
    nfe.OnStatusChange = [&](TVzDFe&) { passos << nfe.Status(); };
    ASSERT_TRUE(nfe.Enviar(10, false, false));
    EXPECT_EQ(autorizacao.ConsultasRecibo(), 3);
    EXPECT_EQ(esperas, (QList<unsigned>{5000, 3000, 3000}));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(nfe.NotasFiscais()[i].Confirmada()) << i;
    EXPECT_EQ(nfe.WebServices().Retorno().Protocolo(), nfe.NotasFiscais()[0].NFe().procNFe.nProt);
    EXPECT_EQ(passos.first(), stNFeRecepcao);
    EXPECT_EQ(passos.last(), stIdle);
    EXPECT_TRUE(passos.contains(stNFeRetRecepcao));
    // With saving on, the receipt answer is kept under salvar/ named by the receipt number, next
    // to a file named by lot 10 with -rec.xml.
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("salvar/")) +
                              nfe.WebServices().Retorno().Recibo() + QStringLiteral("-pro-rec.xml")));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("salvar/10-rec.xml"))));
}

TEST_F(EnvioLote, AssincronoComNotaRecusadaListaAsNaoConfirmadas) {
    Notas(2);
    // The first invoice gets an empty entry and the second a 539. Only the first is confirmed and
    // printed, and Retorno lists the second as number->cStat-reason, each line ending in CR LF.
    autorizacao.ProgramarResultados({{}, {539, QStringLiteral("Rejeição: Duplicidade")}});
    // Zipped, the batch goes as the gzip of its text in Base64; only the confirmed invoice is printed.
    ImpressorRegistro impressor;
    // The printer is a local, so it is detached right after the send, before it goes out of scope
    // while nfe lives on.
    nfe.SetDANFE(&impressor);
    ASSERT_TRUE(nfe.Enviar(11, true, false, true));
    nfe.SetDANFE(nullptr);
    EXPECT_EQ(impressor.chamadas, QStringList{QStringLiteral("DANFE:1000")});
    // The authority's record of the batch begins with the enviNFe element even though the batch
    // was sent zipped.
    EXPECT_TRUE(autorizacao.UltimoLote().startsWith(QLatin1String("<enviNFe")));
    EXPECT_TRUE(nfe.NotasFiscais()[0].Confirmada());
    EXPECT_FALSE(nfe.NotasFiscais()[1].Confirmada());
    EXPECT_EQ(nfe.WebServices().Retorno().Msg,
              QStringLiteral("Nota(s) não confirmadas:\r\n1001->539-Rejeição: Duplicidade\r\n"));
}

// The authority refuses a batch of one invoice that asks for an asynchronous answer (452): asked so, such a
// batch goes synchronous and is authorised at once, with no receipt query. A batch of two keeps its choice.
TEST_F(EnvioLote, LoteDeUmaNotaPedeRespostaSincrona) {
    Notas(1);
    // Asked for an asynchronous answer (third argument false) with a single invoice, the batch
    // still goes with indSinc 1 and needs no receipt query.
    ASSERT_TRUE(nfe.Enviar(60, false, false));
    EXPECT_TRUE(autorizacao.UltimoLote().contains(QLatin1String("<idLote>60</idLote><indSinc>1</indSinc>")));
    EXPECT_EQ(autorizacao.ConsultasRecibo(), 0);
    EXPECT_TRUE(nfe.NotasFiscais()[0].Confirmada());

    // The authority's own refusal of such a batch, sent by hand.
    nfe.NotasFiscais().Clear();
    Notas(1);
    nfe.NotasFiscais().Assinar();
    TNFeRecepcao& envio = nfe.WebServices().Enviar();
    envio.SetLote(QStringLiteral("61"));
    // Sincrono false on the lower-level send reaches the authority as asked, and the authority
    // refuses it with 452.
    envio.Sincrono = false;
    EXPECT_FALSE(envio.Executar());
    EXPECT_EQ(envio.cStat, 452);
    EXPECT_EQ(envio.xMotivo,
              QStringLiteral("Rejeição: Solicitada resposta assíncrona para Lote com somente 1 (uma) NF-e"));

    nfe.NotasFiscais().Clear();
    // Two invoices from NovaNota's defaults, numbered 1100 and 1101, keep the asynchronous request
    // and get one receipt query.
    for (int i = 0; i < 2; ++i)
        NovaNota().NFe().Ide.nNF = 1100 + i;
    ASSERT_TRUE(nfe.Enviar(62, false, false));
    EXPECT_TRUE(autorizacao.UltimoLote().contains(QLatin1String("<idLote>62</idLote><indSinc>0</indSinc>")));
    EXPECT_EQ(autorizacao.ConsultasRecibo(), 1);
}

TEST_F(EnvioLote, SincronoTomadoComoAssincronoSegueORecibo) {
    Notas(1);
    // The authority answers the synchronous request the way it answers an asynchronous one. The
    // send then follows the receipt with one query and still confirms the invoice.
    autorizacao.ProgramarSincronoComoAssincrono(true);
    ASSERT_TRUE(nfe.Enviar(12, false, true));
    EXPECT_EQ(autorizacao.ConsultasRecibo(), 1);
    EXPECT_TRUE(nfe.NotasFiscais()[0].Confirmada());

    // One try against five rounds of "processing" leaves the lot unfinished when the receipt query
    // gives up.
    nfe.Configuracoes().WebServices().SetTentativas(1);
    autorizacao.ProgramarProcessamento(5);
    // Still processing after the last try: the receipt query fails with the authority's reason.
    EXPECT_EQ(Mensagem([&] { nfe.Enviar(12, false, true); }), QStringLiteral("Lote em processamento"));
    EXPECT_EQ(autorizacao.ConsultasRecibo(), 3);
}

TEST_F(EnvioLote, LotesRecusadosAntesDeEnviar) {
    // These checks run before any batch is built: an empty list, and more than 50 invoices, are
    // refused with these messages, and the authority records no batch.
    EXPECT_EQ(Mensagem([&] { nfe.Enviar(1); }), QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
    Notas(51);
    EXPECT_EQ(Mensagem([&] { nfe.Enviar(1); }),
              QStringLiteral(
                  "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"));
    // A log handler that takes the error does not let the batch through.
    nfe.OnGerarLog = [this](const QString& m, bool& tratado) {
        log << m;
        tratado = true;
    };
    EXPECT_EQ(Mensagem([&] { nfe.Enviar(1); }),
              QStringLiteral(
                  "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"));
    EXPECT_TRUE(autorizacao.UltimoLote().isEmpty());

    // Over 512,000 characters: refused with its size, even with the error taken.
    nfe.NotasFiscais().Clear();
    // 990 items make the single invoice's batch exceed 500 Kbytes (500 × 1024 = 512,000), so it is
    // refused by size before sending.
    Notas(1, 990);
    const QString tamanho = Mensagem([&] { nfe.Enviar(1, false, true); });
    EXPECT_TRUE(
        tamanho.startsWith(QLatin1String("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ")))
        << tamanho.toStdString();
    EXPECT_TRUE(autorizacao.UltimoLote().isEmpty());
}

TEST_F(EnvioLote, AmbienteEDigestQueNaoConferem) {
    Notas(1);
    // An invoice marked for production, sent by a component set for homologation, is refused
    // before sending.
    nfe.NotasFiscais()[0].NFe().Ide.tpAmb = taProducao;
    EXPECT_EQ(Mensagem([&] { nfe.Enviar(1, false, true); }),
              QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                             "(Configuracoes.WebServices.Ambiente)"));
    nfe.NotasFiscais()[0].NFe().Ide.tpAmb = taHomologacao;
    // The authority is made to return a DigestValue that does not match the invoice. The send
    // reports this with the invoice's key.
    autorizacao.ProgramarDigestTrocado(true);
    const QString msg = Mensagem([&] { nfe.Enviar(1, false, true); });
    EXPECT_TRUE(msg.endsWith(QStringLiteral("DigestValue do documento ") + nfe.NotasFiscais()[0].NumID() +
                             QStringLiteral(" não confere.")))
        << msg.toStdString();
}

TEST_F(EnvioLote, EnvioGenericoPostaAMensagemComoEsta) {
    // The generic sender posts XMLEnvio unchanged to the given URL with the given SOAP action. The
    // authority records exactly that text and answers the status request with 107.
    TNFeEnvioWebService& envio = nfe.WebServices().EnvioWebService();
    envio.URLEnvio = TAutoridadeFiscalTeste::Instancia().Url(QStringLiteral("NFeStatusServico4"));
    envio.SoapActionEnvio = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
    envio.XMLEnvio =
        QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                       "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
    ASSERT_TRUE(envio.Executar());
    // Versao follows the message: "4.00" for the full request, empty for the bare <consStatServ/>
    // sent next.
    EXPECT_EQ(envio.Versao(), QStringLiteral("4.00"));
    EXPECT_EQ(TAutoridadeFiscalTeste::Instancia().UltimaMensagem(), envio.XMLEnvio);
    EXPECT_TRUE(envio.RetWS.contains(QLatin1String("<cStat>107</cStat>")));
    envio.XMLEnvio = QStringLiteral("<consStatServ/>");
    envio.Executar();
    EXPECT_EQ(envio.Versao(), QString());
}

// A send that stops while signing or validating carries no answer of the send before it, which its caller
// would otherwise read as this one's.
TEST_F(EnvioLote, FalhaAntesDeEnviarNaoDeixaARespostaAnterior) {
    // A successful asynchronous send first leaves a status in both the send and the receipt
    // answer.
    Notas(2);
    ASSERT_TRUE(nfe.Enviar(40, false, false));
    ASSERT_GT(nfe.WebServices().Enviar().cStat, 0);
    ASSERT_GT(nfe.WebServices().Retorno().cStat, 0);
    const auto lotesAntes = autorizacao.Autorizadas().size();
    // nNF 0 fails validation, so the next send stops before anything reaches the authority.
    nfe.NotasFiscais()[0].NFe().Ide.nNF = 0; // the schema's nNF starts at 1
    EXPECT_NE(Mensagem([&] { nfe.Enviar(41, false, false); }), QStringLiteral("(sem exceção)"));
    // An unchanged count of authorised keys shows nothing was sent.
    EXPECT_EQ(autorizacao.Autorizadas().size(), lotesAntes);
    // Status, reason and receipt of both services are cleared rather than kept from lot 40.
    EXPECT_EQ(nfe.WebServices().Enviar().cStat, 0);
    EXPECT_EQ(nfe.WebServices().Enviar().xMotivo, QString());
    EXPECT_EQ(nfe.WebServices().Enviar().Recibo(), QString());
    EXPECT_EQ(nfe.WebServices().Retorno().cStat, 0);
    EXPECT_EQ(nfe.WebServices().Retorno().xMotivo, QString());

    // A batch refused before anything is signed (an empty list) clears the previous answer too.
    nfe.NotasFiscais().Clear();
    // A single invoice goes synchronous and leaves a status in the send.
    NovaNota().NFe().Ide.nNF = 2000;
    ASSERT_TRUE(nfe.Enviar(42, false, false));
    ASSERT_GT(nfe.WebServices().Enviar().cStat, 0);
    nfe.NotasFiscais().Clear();
    // Refusing an empty list also resets both services' statuses.
    EXPECT_EQ(Mensagem([&] { nfe.Enviar(43, false, false); }),
              QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
    EXPECT_EQ(nfe.WebServices().Enviar().cStat, 0);
    EXPECT_EQ(nfe.WebServices().Retorno().cStat, 0);
}

TEST_F(EnvioLote, ReciboConsultadoUmaVezNaoMexeNasNotas) {
    Notas(2);
    autorizacao.ProgramarProcessamento(0);
    nfe.NotasFiscais().Assinar();
    TNFeRecepcao& envio = nfe.WebServices().Enviar();
    envio.SetLote(QStringLiteral("20"));
    // The receipt number this send returns is handed to the query below.
    ASSERT_TRUE(envio.Executar());
    TNFeRecibo& recibo = nfe.WebServices().Recibo();
    recibo.Recibo = envio.Recibo();
    // A receipt query run by hand reads both protocols of the lot, the first for invoice 0's key.
    // The query alone leaves the invoices unconfirmed.
    EXPECT_TRUE(recibo.Executar());
    EXPECT_EQ(recibo.cStat, 104);
    ASSERT_EQ(recibo.NFeRetorno().ProtDFe.size(), 2);
    EXPECT_EQ(recibo.NFeRetorno().ProtDFe[0].chDFe, nfe.NotasFiscais()[0].NumID());
    EXPECT_FALSE(nfe.NotasFiscais()[0].Confirmada());
}

// Status codes and protocol numbers that are not all digits: the answer is a failure naming the tag,
// never a status read from the digits it happens to hold ("100abc" is not 100, "1e2" is not 12).
TEST_F(EnvioLote, CodigosDanificadosNaRespostaSaoFalhaQueNomeiaOCampo) {
    // Each case damages one field, the lot's cStat or the protocol's cStat or nProt; campo is the
    // tag the error must name.
    const struct {
        const char* cStatLote;
        const char* cStat;
        const char* nProt;
        const char* campo;
    } casos[] = {
        {"104", "100abc", "135180000000001", "<cStat>"}, {"104", "100.9", "135180000000001", "<cStat>"},
        {"104", "1e2", "135180000000001", "<cStat>"},    {"10x4", "100", "135180000000001", "<cStat>"},
        {"104", "100", "13518000000000A", "<nProt>"},
    };
    Notas(1);
    nfe.NotasFiscais().Assinar();
    const NotaFiscal& n = nfe.NotasFiscais()[0];
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cStatLote) + "/" + c.cStat + "/" + c.nProt);
        TServidorHttpsTeste::TResposta r;
        // A canned authorisation answer. %1 is the lot's cStat, %2 the key, %3 nProt, %4 the
        // invoice's own DigestValue and %5 the protocol's cStat. The real digest keeps the digest
        // check from failing first.
        r.Corpo =
            QStringLiteral(
                "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\">"
                "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>%1</cStat><xMotivo>Lote processado</xMotivo>"
                "<cUF>35</cUF><dhRecbto>2026-12-13T10:00:00-03:00</dhRecbto><protNFe versao=\"4.00\">"
                "<infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>%2</chNFe>"
                "<dhRecbto>2026-12-13T10:00:00-03:00</dhRecbto><nProt>%3</nProt><digVal>%4</digVal>"
                "<cStat>%5</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"
                "</retEnviNFe></nfeResultMsg></soap:Body></soap:Envelope>")
                .arg(QString::fromLatin1(c.cStatLote), n.NumID(), QString::fromLatin1(c.nProt),
                     n.NFe().signature.DigestValue, QString::fromLatin1(c.cStat))
                .toUtf8();
        // The local server answers the next request with this body instead of the authority's own
        // answer.
        TAutoridadeFiscalTeste::Instancia().Servidor().Responder(r);
        const QString msg = Mensagem([&] { nfe.Enviar(30, false, true); });
        EXPECT_TRUE(msg.contains(QLatin1String(c.campo) + QStringLiteral(" não é numérico")))
            << msg.toStdString();
        // Whatever field is damaged, the invoice stays unconfirmed and the send's cStat does not
        // read as 100.
        EXPECT_FALSE(n.Confirmada());
        EXPECT_NE(nfe.WebServices().Enviar().cStat, 100);
    }
}

// The receipt number (nRec) comes from the authority's answer: one that is a path names no file outside the
// folder of the saved messages. Only its digits name the answer to a synchronous batch and the receipt
// query's request and answer.
TEST_F(EnvioLote, NumeroDoReciboSoNomeiaArquivosComSeusDigitos) {
    // A receipt number shaped as a relative path that climbs out of the saved-messages folder and
    // ends in digits.
    const QString recibo = QStringLiteral("../velora-recibo-fora/351000000000777");
    // The folder that path would reach from the current directory. It is removed before and after,
    // so a leftover can neither pass nor fail the check.
    const QString fora = QDir::current().absoluteFilePath(QStringLiteral("../velora-recibo-fora"));
    QDir(fora).removeRecursively();
    Notas(1);
    nfe.NotasFiscais().Assinar();
    const NotaFiscal& n = nfe.NotasFiscais()[0];
    // Wraps an answer body in the SOAP envelope of the named service's result message.
    const auto resposta = [](const char* servico, const QString& corpo) {
        TServidorHttpsTeste::TResposta r;
        r.Corpo =
            QStringLiteral("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                           "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/%1\">%2"
                           "</nfeResultMsg></soap:Body></soap:Envelope>")
                .arg(QLatin1String(servico), corpo)
                .toUtf8();
        return r;
    };
    // Common head of the answers: %1 is the cStat, %2 the reason.
    const QString cabecalho = QStringLiteral("<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>%1</"
                                             "cStat><xMotivo>%2</xMotivo><cUF>35</cUF>");
    // An authorised protocol with the invoice's own key and digest, so both answers pass their
    // checks and reach the point where files are named.
    const QString protocolo =
        QStringLiteral(
            "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
            "<chNFe>%1</chNFe><dhRecbto>2026-12-13T10:00:00-03:00</dhRecbto><nProt>135180000000001"
            "</nProt><digVal>%2</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
            "</infProt></protNFe>")
            .arg(n.NumID(), n.NFe().signature.DigestValue);
    const QString ns = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"");
    // The synchronous answer names one saved file, and the asynchronous flow two (request and
    // answer of the receipt query), all by the digits of nRec.
    const struct {
        const char* caso;
        bool sincrono;
        QStringList arquivos; // in the folder of saved messages
    } casos[] = {
        {"síncrono", true, {QStringLiteral("351000000000777-pro-rec.xml")}},
        {"assíncrono",
         false,
         {QStringLiteral("351000000000777-ped-rec.xml"), QStringLiteral("351000000000777-pro-rec.xml")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // salvar/ is emptied for each case, so the files found come from that case.
        QDir(pasta.filePath(QStringLiteral("salvar"))).removeRecursively();
        TServidorHttpsTeste& servidor = TAutoridadeFiscalTeste::Instancia().Servidor();
        if (c.sincrono) {
            // Synchronous: one 104 answer carrying both the receipt number and the protocol.
            servidor.Responder(
                resposta("NFeAutorizacao4",
                         QStringLiteral("<retEnviNFe %1>").arg(ns) +
                             cabecalho.arg(QStringLiteral("104"), QStringLiteral("Lote processado")) +
                             QStringLiteral("<dhRecbto>2026-12-13T10:00:00-03:00</dhRecbto><nRec>%1</nRec>")
                                 .arg(recibo) +
                             protocolo + QStringLiteral("</retEnviNFe>")));
        } else {
            // Asynchronous: a 103 with the receipt, then the receipt query's 104 with the
            // protocol, queued in that order.
            servidor.Responder(resposta(
                "NFeAutorizacao4",
                QStringLiteral("<retEnviNFe %1>").arg(ns) +
                    cabecalho.arg(QStringLiteral("103"), QStringLiteral("Lote recebido com sucesso")) +
                    QStringLiteral("<infRec><nRec>%1</nRec><tMed>1</tMed></infRec></retEnviNFe>")
                        .arg(recibo)));
            servidor.Responder(
                resposta("NFeRetAutorizacao4",
                         QStringLiteral("<retConsReciNFe %1><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4"
                                        "</verAplic><nRec>%2</nRec><cStat>104</cStat><xMotivo>Lote "
                                        "processado</xMotivo><cUF>35</cUF>")
                                 .arg(ns, recibo) +
                             protocolo + QStringLiteral("</retConsReciNFe>")));
        }
        // Whether the send throws is not checked; only the files are.
        Mensagem([&] { nfe.Enviar(50, false, c.sincrono); });
        // Nothing is written where the path points.
        EXPECT_FALSE(QFileInfo::exists(fora));
        for (const QString& arquivo : c.arquivos)
            EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("salvar/")) + arquivo))
                << arquivo.toStdString();
    }
    QDir(fora).removeRecursively();
}
