#include "nfe/transmission/ConferenciaNFeRecebida.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/NotaFiscal.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/crypto/CertificadoA1.h"

namespace {

const QString GAlterada =
    QStringLiteral("A assinatura digital deste XML não confere: o arquivo foi alterado depois de assinado.");

TConferenciaNFe Recusada(const QString& motivo) {
    return {TAutenticidadeNFe::Recusada, motivo};
}

// The CNPJ of the certificate in the signature; empty when it does not read or names none.
QString CNPJDoCertificado(const QString& base64) {
    try {
        return TCertificadoA1::LerPublico(QByteArray::fromBase64(base64.toLatin1())).CNPJ();
    } catch (const EVeloraErro&) {
        return {};
    }
}

} // namespace

TConferenciaNFe ConferirNFeRecebida(NotaFiscal& nota) {
    const TNFe& nfe = nota.NFe();
    const QString chave = nota.NumID();
    if (!ValidarChaveAcesso(chave))
        return Recusada(
            QStringLiteral("A chave de acesso deste XML (%1) não é válida: o dígito verificador não "
                           "confere.")
                .arg(chave));
    QStringList faltas;
    const bool assinada = !nfe.signature.SignatureValue.trimmed().isEmpty();
    if (assinada) {
        if (!nota.VerificarAssinatura()) return Recusada(GAlterada);
        const QString emitente = Texto::SomenteNumeros(nfe.Emit.CNPJCPF);
        const QString titular = CNPJDoCertificado(nfe.signature.X509Certificate);
        // A person (CPF) signs with a certificate that carries no CNPJ: only a company's is compared.
        const bool pessoaFisica = emitente.size() == 11;
        if (!pessoaFisica && (titular.left(8) != emitente.left(8) || emitente.size() != 14))
            return Recusada(
                QStringLiteral("O certificado digital que assinou este XML (CNPJ %1) não pertence ao "
                               "emitente da nota (CNPJ %2).")
                    .arg(titular.isEmpty() ? QStringLiteral("não informado") : titular, emitente));
    } else {
        faltas << QStringLiteral("não está assinado digitalmente");
    }
    const TProcNFe& protocolo = nfe.procNFe;
    if (protocolo.nProt.trimmed().isEmpty()) {
        faltas << QStringLiteral("não traz o protocolo de autorização da SEFAZ");
    } else if (Texto::SomenteNumeros(protocolo.chNFe) != chave ||
               (assinada && protocolo.digVal.trimmed() != nfe.signature.DigestValue.trimmed())) {
        return Recusada(GAlterada);
    }
    if (faltas.isEmpty()) return {};
    return {TAutenticidadeNFe::Incompleta,
            QStringLiteral("Este XML %1: não é possível conferir que é o documento autorizado.")
                .arg(faltas.join(QStringLiteral(" e ")))};
}
