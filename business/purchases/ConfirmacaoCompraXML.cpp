/*
 * Decides whether a supplier's NF-e may enter the purchase import: Aceitar builds the options for
 * ConfirmarNFeRecebida from the company's environment setting, the configured trusted roots and,
 * when a certificate file is set, the query engine pointed at the invoice's state and environment.
 * A confirmed invoice passes, a refused one is shown and stopped, and an unconfirmed one passes
 * only when the user agrees after seeing the reasons. Those reasons are kept until Importada logs
 * the import with the user's name, so Importada belongs after the Aceitar of the same invoice.
 */
#include "ConfirmacaoCompraXML.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Usuario.h"
#include "business/CertificadoEmpresa.h"
#include "platform/ui/Mensagens.h"

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/ConferenciaNFeRecebida.h"
#include "nfe/transmission/ConfirmacaoNFeRecebida.h"
#include "nfe/transmission/VzNFe.h"

#include "platform/core/Caminhos.h"
#include "platform/crypto/RaizesConfiaveis.h"
#include "platform/db/Connection.h"

namespace {

// A company that issues in homologation works with the authority's test documents.
bool EmpresaEmHomologacao() {
    // A missing or non-numeric NFE_AMBIENTE leaves `numero` false, and the company then counts as
    // not in homologation; only a value reading exactly 1, e.g. "1 " after trimming, counts.
    bool numero = false;
    const int ambiente = ConexaoSessao()
                             .QueryValue(QStringLiteral("SELECT NFE_AMBIENTE FROM CONFIG_PARAMETROS WHERE "
                                                        "EMPRESA=:EMPRESA"),
                                         {{QStringLiteral("EMPRESA"), EmpresaSessao()}})
                             .toString()
                             .trimmed()
                             .toInt(&numero);
    return numero && ambiente == 1;
}

// Each reason on its own line after "- ": {"a", "b"} gives "- a\r\n- b"; an empty list gives an
// empty string.
QString Itens(const QStringList& motivos) {
    QStringList linhas;
    for (const QString& m : motivos)
        linhas << QStringLiteral("- ") + m;
    return linhas.join(QStringLiteral("\r\n"));
}

} // namespace

TConfirmacaoCompraXML::TConfirmacaoCompraXML() : FMotor(std::make_unique<TVzNFe>()) {
    TConfiguracoesNFe& c = FMotor->Configuracoes();
    c.Geral().SetSSLLib(libOpenSSL);
    c.Geral().SetModeloDF(moNFe);
    c.Geral().VersaoDF = ve400;
    // A query of someone else's invoice leaves no file behind.
    c.Geral().Salvar = false;
    c.Arquivos().Salvar = false;
    c.WebServices().SetTimeOut(18000);
}

TConfirmacaoCompraXML::~TConfirmacaoCompraXML() = default;

bool TConfirmacaoCompraXML::Aceitar(const TNFe& nfe, const TConferenciaNFe& conferencia) {
    // Cleared first, so a refused or declined invoice leaves no reasons from an earlier one for
    // Importada to log.
    FNaoConfirmada.reset();
    TOpcoesConfirmacaoNFe opcoes;
    opcoes.AceitaHomologacao = EmpresaEmHomologacao();
    opcoes.PastaRaizes = RaizesConfiaveis::PastaConfigurada();
    const QString certificado = GParametros ? GParametros->NFE.CertArquivo.trimmed() : QString();
    // With no certificate no engine is handed over, and SemConsulta carries the text explaining
    // why the situation was not queried.
    if (certificado.isEmpty()) {
        opcoes.SemConsulta =
            QStringLiteral("A situação da nota não foi consultada na SEFAZ: não há certificado "
                           "digital configurado em Configurações");
    } else {
        // The query goes to the authority of the invoice's state and environment, signed in with the
        // company's certificate.
        TConfiguracoesNFe& c = FMotor->Configuracoes();
        AplicarCertificadoEmpresa(*FMotor);
        // The ID holds a three-letter prefix before the 44-digit access key; mid(3) leaves the
        // key, whose state code picks the authority.
        c.WebServices().SetUF(CodigoUFToUF(ExtrairCodigoUFChave(nfe.infNFe.ID.mid(3))));
        // The invoice's own environment, so a test invoice is asked of the test service.
        c.WebServices().Ambiente = nfe.Ide.tpAmb;
        c.Arquivos().SetPathSchemas(Caminhos::Schemas());
        FMotor->SSL().PastaRaizes = opcoes.PastaRaizes;
        opcoes.Motor = FMotor.get();
    }
    const TConfirmacaoNFe r = ConfirmarNFeRecebida(nfe, conferencia, opcoes);
    // Confirmada passes silently, Recusada shows its reasons and stops, NaoConfirmada goes on to
    // the question.
    switch (r.Situacao) {
    case TOrigemNFe::Confirmada:
        return true;
    case TOrigemNFe::Recusada:
        MensagemAlerta(r.Motivos.join(QStringLiteral("\r\n")));
        return false;
    case TOrigemNFe::NaoConfirmada:
        break;
    }
    if (!MensagemConfirmacao(
            QStringLiteral("Não foi possível confirmar que esta NF-e é o documento autorizado "
                           "pela SEFAZ:\r\n\r\n%1\r\n\r\nDeseja importar a nota mesmo assim?")
                .arg(Itens(r.Motivos))))
        return false;
    // Kept only once the user agrees to import unconfirmed.
    FNaoConfirmada = r.Motivos;
    return true;
}

void TConfirmacaoCompraXML::Importada(const TNFe& nfe, int compra) {
    // Nothing is logged when the last accepted invoice was confirmed or when there is no user.
    if (!FNaoConfirmada || !GUsuario) return;
    GUsuario->LogUsuario(
        QStringLiteral("compras"),
        QStringLiteral("Importou a NF-e %1 (compra %2) sem confirmação, por decisão do usuário %3: %4")
            .arg(nfe.infNFe.ID.mid(3), QString::number(compra), GUsuario->Nome(),
                 FNaoConfirmada->join(QLatin1Char(' '))));
    // Cleared so a second call for the same acceptance logs nothing more.
    FNaoConfirmada.reset();
}
