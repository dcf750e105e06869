/*
 * Runs one full invoice life cycle against the test fiscal authority. The fixture resets the
 * authority and authorisation doubles and installs a service table: a section that redirects
 * `[NFe_SP_H]` to `NFe_SVRS_H`, followed by the authority's own table. It also turns on file
 * saving. The single test then sends, corrects, cancels, queries and voids, in that order, and
 * each step relies on the state the previous one left both in the authority and in `nfe`.
 */
#include "AmbienteSSL.h"
#include "NotasFiscaisTeste.h"
#include "SchemaArquivoTeste.h"

#include "nfe/transmission/WebServices.h"
#include "nfe/transmission/webservices/EventoNFe.h"
#include "testsupport/AssinaturaXmlTeste.h"
#include "testsupport/AutorizacaoTeste.h"

namespace {

// An invoice of the test company authorised by the local authority's batch send, then corrected,
// cancelled, queried, and its neighbouring numbers voided.
class CicloNFe : public ListaNotas {
protected:
    // The base fixture's `SetUp` runs first, so the resets and settings below apply on top of what
    // it prepared.
    void SetUp() override {
        ListaNotas::SetUp();
        TAutoridadeFiscalTeste::Instancia().Reiniciar();
        TAutorizacaoTeste::Instancia().Reiniciar();
        TConfiguracoesNFe& c = nfe.Configuracoes();
        c.WebServices().Params =
            QStringList{QStringLiteral("[NFe_SP_H]"), QStringLiteral("Usar=NFe_SVRS_H")} +
            TAutoridadeFiscalTeste::Instancia().TabelaServicos().split(QLatin1Char('\n'));
        // Saving is on because the event checks read the stored result files by name.
        c.Arquivos().Salvar = true;
    }
    // Appends a new event to `nfe`'s event list and fills the fields shared by every event here:
    // the test CNPJ, the current time, the invoice's key and sequence 1. It returns a reference so
    // the caller can add the type-specific detail.
    TInfEvento& NovoEvento(TdfTpEvento tipo, const NotaFiscal& nota) {
        TInfEvento& e = nfe.EventoNFe().Evento.New().InfEvento;
        e.CNPJ = QString::fromLatin1(TPkiTeste::CNPJ);
        e.dhEvento = QDateTime::currentDateTime();
        e.tpEvento = tipo;
        e.chNFe = nota.NFe().procNFe.chNFe;
        e.nSeqEvento = 1;
        return e;
    }
    // Checks one event result. The status must be 135, the stored file must be valid against the
    // `procEventoNFe` schema, and the `infEvento` signature must pass xmlsec. On failure it prints
    // the reason or the schema errors.
    static void ConfereProcEvento(const TRetInfEvento& ret) {
        EXPECT_EQ(ret.cStat, 135) << ret.xMotivo.toStdString();
        EXPECT_TRUE(
            ErrosDeSchemaDoArquivo(ret.NomeArquivo, QStringLiteral("procEventoNFe_v1.00.xsd")).isEmpty())
            << ErrosDeSchemaDoArquivo(ret.NomeArquivo, QStringLiteral("procEventoNFe_v1.00.xsd"))
                   .join('\n')
                   .toStdString();
        // An empty `QString` from `ErroAssinaturaXmlSec` means no signature error.
        EXPECT_EQ(ErroAssinaturaXmlSec(LerTexto(ret.NomeArquivo), QStringLiteral("infEvento")), QString());
    }
};

} // namespace

TEST_F(CicloNFe, AutorizadaCorrigidaCanceladaConsultadaEVizinhasInutilizadas) {
    NotaFiscal& nota = NovaNota();
    nota.NFe().Ide.nNF = 2001;
    ASSERT_TRUE(nfe.Enviar(1, false, true));
    ASSERT_TRUE(nota.Confirmada());
    const QString chave = nota.NumID();
    ASSERT_TRUE(TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chave).has_value());
    // The protocol the authority recorded must equal the one the invoice received back.
    EXPECT_EQ(TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chave)->nProt, nota.NFe().procNFe.nProt);

    // The correction letter as the issuing screen fills it.
    nfe.EventoNFe().Evento.Clear();
    // The list was cleared just before, so this correction is `Items(0)`.
    NovoEvento(teCCe, nota).detEvento.xCorrecao =
        QStringLiteral("Endereço de entrega: Rua das Palmeiras, 12");
    ASSERT_TRUE(nfe.EnviarEvento(2));
    EXPECT_TRUE(TAutoridadeFiscalTeste::Instancia().UltimosErrosAssinatura().isEmpty());
    ConfereProcEvento(nfe.EventoNFe().Evento.Items(0).RetInfEvento);

    // The cancellation, with the protocol the situation query gives.
    ASSERT_TRUE(nfe.Cancelamento(QStringLiteral("Cliente desistiu da compra"), 3));
    // The cancellation's result is copied out, so its protocol can later be compared with the
    // query's.
    const TRetInfEvento cancelamento = nfe.EventoNFe().Evento.Items(0).RetInfEvento;
    ConfereProcEvento(cancelamento);
    // The cancellation carries the invoice's authorisation protocol in `detEvento.nProt`.
    EXPECT_EQ(nfe.EventoNFe().Evento.Items(0).InfEvento.detEvento.nProt, nota.NFe().procNFe.nProt);

    ASSERT_TRUE(nfe.Consultar());
    const TNFeConsulta& consulta = nfe.WebServices().Consulta();
    // The query must report status 101, the cancellation's protocol and two attached events, the
    // correction and the cancellation.
    EXPECT_EQ(consulta.cStat(), 101);
    EXPECT_EQ(consulta.Protocolo(), cancelamento.nProt);
    EXPECT_EQ(consulta.procEventoNFe().Count(), 2);
    EXPECT_TRUE(nfe.NotasFiscais()[0].Cancelada());
    EXPECT_TRUE(VerificaComXmlsec(nfe.NotasFiscais()[0].NomeArq()));

    // Its number is used; the next ones can be voided.
    EXPECT_EQ(Mensagem([&] {
                  // 2001 is the authorised invoice's own number, so a range holding it is rejected
                  // with this exact message.
                  nfe.WebServices().Inutiliza(QString::fromLatin1(TPkiTeste::CNPJ),
                                              QStringLiteral("Numeros saltados na emissao"), 2026, 55, 1,
                                              2001, 2001);
              }),
              QStringLiteral("Rejeição: Um número da faixa já foi utilizado"));
    // 2002 to 2010 were never issued, so this range is voided and returns status 102.
    nfe.WebServices().Inutiliza(QString::fromLatin1(TPkiTeste::CNPJ),
                                QStringLiteral("Numeros saltados na emissao"), 2026, 55, 1, 2002, 2010);
    EXPECT_EQ(nfe.WebServices().Inutilizacao().cStat(), 102);
}
