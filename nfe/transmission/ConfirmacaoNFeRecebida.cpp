#include "nfe/transmission/ConfirmacaoNFeRecebida.h"

#include "nfe/document/Leitor.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/ConferenciaNFeRecebida.h"
#include "nfe/transmission/VzNFe.h"
#include "nfe/transmission/WebServices.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"
#include "platform/crypto/CertificadoA1.h"
#include "platform/crypto/RaizesConfiaveis.h"

#include <optional>

namespace {

const QString GNaoImportada = QStringLiteral(" A nota não será importada.");
const QString GSemResposta = QStringLiteral("A situação da nota não pôde ser consultada na SEFAZ: %1");

TConfirmacaoNFe RecusadaPor(const QString& motivo) {
    return {TOrigemNFe::Recusada, {motivo + GNaoImportada}};
}

// A reason as a sentence of its own: capital first letter, a full stop at the end.
TConfirmacaoNFe NaoConfirmadaPor(const QString& motivo) {
    if (motivo.isEmpty()) return {TOrigemNFe::NaoConfirmada, {}};
    QString frase = motivo.left(1).toUpper() + motivo.mid(1);
    if (!frase.endsWith(QLatin1Char('.'))) frase += QLatin1Char('.');
    return {TOrigemNFe::NaoConfirmada, {frase}};
}

QString CodigoEMotivo(int cStat, const QString& xMotivo) {
    return xMotivo.trimmed().isEmpty() ? QStringLiteral("cStat %1").arg(cStat)
                                       : QStringLiteral("cStat %1 - %2").arg(cStat).arg(xMotivo.trimmed());
}

bool ProtocoloPresente(const TNFe& nfe) {
    return nfe.procNFe.cStat != 0 || !nfe.procNFe.nProt.trimmed().isEmpty();
}

bool Autorizada(int cStat) {
    return cStat == 100 || cStat == 150;
}

bool Denegada(int cStat) {
    return cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302 || cStat == 303;
}

bool Cancelada(int cStat) {
    return cStat == 101 || cStat == 151 || cStat == 155;
}

// A protocol that authorises nothing, a document of the authority's test environment (which has no fiscal
// value) or the emitter's own entry note is no purchase: the reason, or empty.
QString RecusaDaSituacao(const TNFe& nfe, bool aceitaHomologacao) {
    const TProcNFe& protocolo = nfe.procNFe;
    if (ProtocoloPresente(nfe) && !Autorizada(protocolo.cStat))
        return QStringLiteral("O protocolo desta NF-e não é uma autorização de uso (%1).")
            .arg(CodigoEMotivo(protocolo.cStat, protocolo.xMotivo));
    const bool deTeste =
        nfe.Ide.tpAmb == taHomologacao || (ProtocoloPresente(nfe) && protocolo.tpAmb == taHomologacao);
    if (deTeste && !aceitaHomologacao)
        return QStringLiteral("Esta NF-e foi emitida no ambiente de homologação (teste) da SEFAZ e não tem "
                              "valor fiscal.");
    if (nfe.Ide.tpNF == tnEntrada)
        return QStringLiteral("Esta NF-e é uma nota de entrada do próprio emitente (tpNF 0), não uma venda "
                              "para esta empresa.");
    return {};
}

std::optional<TCertificadoA1> CertificadoDoSignatario(const TConferenciaNFe& conferencia) {
    if (conferencia.Certificado.isEmpty()) return std::nullopt;
    try {
        return TCertificadoA1::LerPublico(QByteArray::fromBase64(conferencia.Certificado.toLatin1()));
    } catch (const EVeloraErro&) {
        return std::nullopt;
    }
}

QString Dia(const QDateTime& momento) {
    return momento.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
}

// A person's certificate must carry the emitter's CPF (a company's CNPJ root was compared with the
// signature). Nothing to judge without one.
QString RecusaDoTitular(const TNFe& nfe, const TConferenciaNFe& conferencia) {
    if (conferencia.Certificado.isEmpty()) return {};
    const std::optional<TCertificadoA1> certificado = CertificadoDoSignatario(conferencia);
    if (!certificado) return QStringLiteral("O certificado digital que assinou este XML não pôde ser lido.");
    const QString emitente = Validador::DocumentoLimpo(nfe.Emit.CNPJCPF);
    if (emitente.size() == 11 && certificado->CPF() != emitente) {
        const QString titular = certificado->CPF();
        return QStringLiteral("O certificado digital que assinou este XML (CPF %1) não pertence ao emitente "
                              "da nota (CPF %2).")
            .arg(titular.isEmpty() ? QStringLiteral("não informado") : titular, emitente);
    }
    return {};
}

// When the signer's certificate is judged: the moment the authority says it received the invoice, when it
// answered that it authorised it; else the invoice's issue, as it is written.
struct TMomento {
    QDateTime Instante;
    QString Descricao; // "na data de emissão da nota"
};

// The signer's certificate must have been valid at that moment.
QString RecusaDaValidade(const TConferenciaNFe& conferencia, const TMomento& momento) {
    const std::optional<TCertificadoA1> certificado = CertificadoDoSignatario(conferencia);
    if (!certificado) return {};
    const QDateTime& m = momento.Instante;
    if (m.isValid() && m >= certificado->ValidoDe() && m <= certificado->ValidoAte()) return {};
    return QStringLiteral(
               "O certificado digital que assinou este XML não era válido %1 (%2): valia de %3 a %4.")
        .arg(momento.Descricao, m.isValid() ? Dia(m) : QStringLiteral("não informada"),
             Dia(certificado->ValidoDe()), Dia(certificado->ValidoAte()));
}

// What the authority said about the key.
struct TRespostaSefaz {
    // False when it was not asked, did not answer or its service failed: then nothing was said.
    bool Respondeu = false;
    TConfirmacaoNFe Confirmacao;
    // When it received the invoice it says it authorised.
    QDateTime Recebimento;
};

// Failures of the service itself (paralysed, an error it did not catalogue): no word on the key.
bool FalhaDoServico(int cStat) {
    return cStat == 108 || cStat == 109 || cStat == 999;
}

// The authority's word on the key: authorised as this very document (the digest its signature signed),
// cancelled, denied, authorised as another document, or something else that leaves the user to decide.
TRespostaSefaz ConsultarSefaz(TVzNFe& motor, const TNFe& nfe, const QString& digest) {
    TNFeConsulta& consulta = motor.WebServices().Consulta();
    TRespostaSefaz r;
    try {
        motor.Consultar(nfe.infNFe.ID.mid(3));
    } catch (const EVeloraErro& e) {
        r.Confirmacao = NaoConfirmadaPor(GSemResposta.arg(e.Mensagem().trimmed()));
        return r;
    } catch (const std::exception& e) {
        r.Confirmacao = NaoConfirmadaPor(GSemResposta.arg(QString::fromUtf8(e.what()).trimmed()));
        return r;
    }
    const int cStat = consulta.cStat();
    const QString resposta = CodigoEMotivo(cStat, consulta.XMotivo());
    if (FalhaDoServico(cStat)) {
        r.Confirmacao = NaoConfirmadaPor(GSemResposta.arg(resposta));
        return r;
    }
    r.Respondeu = true;
    if (Cancelada(cStat)) {
        r.Confirmacao =
            RecusadaPor(QStringLiteral("A SEFAZ informa que esta NF-e foi cancelada (%1).").arg(resposta));
    } else if (Denegada(cStat)) {
        r.Confirmacao = RecusadaPor(
            QStringLiteral("A SEFAZ informa que esta NF-e teve o uso denegado (%1).").arg(resposta));
    } else if (!Autorizada(cStat)) {
        r.Confirmacao = NaoConfirmadaPor(
            QStringLiteral("A SEFAZ não confirmou a autorização da nota (%1).").arg(resposta));
    } else if (digest.isEmpty()) {
        // Unsigned, the text cannot be matched to what was authorised: the user was told it is unsigned.
        r.Confirmacao = NaoConfirmadaPor({});
    } else if (const QString autorizado = consulta.protNFe().digVal.trimmed(); autorizado.isEmpty()) {
        r.Confirmacao =
            NaoConfirmadaPor(QStringLiteral("A SEFAZ confirmou a autorização da chave de acesso sem "
                                            "informar o resumo (digVal) do documento autorizado."));
    } else if (autorizado != digest) {
        r.Confirmacao =
            RecusadaPor(QStringLiteral("A SEFAZ autorizou esta chave de acesso para outro documento: "
                                       "este XML não é o documento autorizado."));
    } else {
        r.Recebimento = InstanteLido(consulta.protNFe().dhRecbto);
    }
    return r;
}

// The signer's certificate chains to a trusted root, as it stood at the invoice's issue, and is still
// valid: with no word of the authority, a certificate that has expired since could have signed a
// back-dated invoice. With the authority's protocol in the file, the document is then the authorised one.
TConfirmacaoNFe ConfirmarPelaCadeia(const TNFe& nfe, const TConferenciaNFe& conferencia,
                                    const QString& pasta) {
    const std::optional<TCertificadoA1> certificado = CertificadoDoSignatario(conferencia);
    if (!certificado) return NaoConfirmadaPor({});
    const QString motivo = RaizesConfiaveis::ConferirCadeia(*certificado, pasta, InstanteLido(nfe.Ide.dEmi));
    if (!motivo.isEmpty()) return NaoConfirmadaPor(motivo);
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    if (agora < certificado->ValidoDe() || agora > certificado->ValidoAte())
        return NaoConfirmadaPor(
            QStringLiteral(
                "o certificado digital que assinou a nota não é válido hoje (valia de %1 a %2): sem "
                "a confirmação da SEFAZ, a cadeia de certificados não basta")
                .arg(Dia(certificado->ValidoDe()), Dia(certificado->ValidoAte())));
    if (const QString hoje = RaizesConfiaveis::ConferirCadeia(*certificado, pasta, agora); !hoje.isEmpty())
        return NaoConfirmadaPor(hoje);
    // Without the protocol (its number, with which its key and digest were compared) the user was told it
    // lacks one.
    if (conferencia.Situacao != TAutenticidadeNFe::Conferida) return NaoConfirmadaPor({});
    return {};
}

} // namespace

TConfirmacaoNFe ConfirmarNFeRecebida(const TNFe& nfe, const TConferenciaNFe& conferencia,
                                     const TOpcoesConfirmacaoNFe& opcoes) {
    if (const QString motivo = RecusaDaSituacao(nfe, opcoes.AceitaHomologacao); !motivo.isEmpty())
        return RecusadaPor(motivo);
    if (const QString motivo = RecusaDoTitular(nfe, conferencia); !motivo.isEmpty())
        return RecusadaPor(motivo);
    QStringList motivos;
    if (conferencia.Situacao == TAutenticidadeNFe::Incompleta) motivos << conferencia.Motivo;
    TRespostaSefaz sefaz;
    if (opcoes.Motor)
        sefaz = ConsultarSefaz(*opcoes.Motor, nfe, conferencia.DigestValue);
    else
        sefaz.Confirmacao = NaoConfirmadaPor(opcoes.SemConsulta);
    if (sefaz.Confirmacao.Situacao == TOrigemNFe::Recusada) return sefaz.Confirmacao;
    const TMomento momento =
        sefaz.Recebimento.isValid()
            ? TMomento{sefaz.Recebimento, QStringLiteral("quando a SEFAZ recebeu a nota")}
            : TMomento{InstanteLido(nfe.Ide.dEmi), QStringLiteral("na data de emissão da nota")};
    if (const QString motivo = RecusaDaValidade(conferencia, momento); !motivo.isEmpty())
        return RecusadaPor(motivo);
    // The authority's answer on the key decides; only when it said nothing may the chain confirm.
    if (sefaz.Respondeu) {
        if (sefaz.Confirmacao.Situacao == TOrigemNFe::Confirmada) return sefaz.Confirmacao;
        motivos << sefaz.Confirmacao.Motivos;
        return {TOrigemNFe::NaoConfirmada, motivos};
    }
    motivos << sefaz.Confirmacao.Motivos;
    const TConfirmacaoNFe cadeia = ConfirmarPelaCadeia(nfe, conferencia, opcoes.PastaRaizes);
    if (cadeia.Situacao == TOrigemNFe::Confirmada) return cadeia;
    motivos << cadeia.Motivos;
    return {TOrigemNFe::NaoConfirmada, motivos};
}
