/*
 * Normalises the beneficiary's bank fields. Agency and account go through AjustarNumeroBanco with
 * the width the current bank reports, and the document is cleaned, checked as a CPF or CNPJ by
 * TipoInscricao and stored formatted. Each setter reads the bank or TipoInscricao only when it is
 * called, so later changes to those leave stored values as they were.
 */
#include "VzCedente.h"

#include "VzBanco.h"
#include "VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

QString AjustarNumeroBanco(const QString& valor, int tamanho, const QString& mensagem) {
    const std::int64_t numero = Texto::TextoParaInteiro64(valor, 0);
    // Leading zeros are dropped before the width check: "00123" at width 3 gives "123", while
    // "12345" at width 4 raises with the width 4 appended.
    if (numero <= 0 || tamanho <= 0) return valor;
    const QString digitos = QString::number(numero);
    if (digitos.size() > tamanho) throw EVeloraErro(mensagem + QString::number(tamanho));
    return Texto::ZerosEsquerda(digitos, tamanho);
}

void TVzCedente::SetAgencia(const QString& v) {
    // The same text is not adjusted again, even after the bank has changed.
    if (v == FAgencia) return;
    FAgencia = AjustarNumeroBanco(v, FVzBoleto.Banco().TamanhoAgencia(),
                                  QStringLiteral("Tamanho Máximo da Agência é: "));
}

void TVzCedente::SetConta(const QString& v) {
    if (v == FConta) return;
    FConta = AjustarNumeroBanco(v, FVzBoleto.Banco().TamanhoConta(),
                                QStringLiteral("Tamanho Máximo da Conta é: "));
}

void TVzCedente::RemoverZerosEsquerdaConta() {
    qsizetype i = 0;
    // Stops one short of the end, so "0000" keeps "0" and "00120" becomes "120".
    while (i + 1 < FConta.size() && FConta.at(i) == QLatin1Char('0'))
        ++i;
    FConta.remove(0, i);
}

void TVzCedente::SetCNPJCPF(const QString& v) {
    // Compared with the stored formatted text, so an unformatted copy of the same number is
    // validated again.
    if (v == FCNPJCPF) return;
    const QString documento = Validador::DocumentoLimpo(v);
    if (documento.isEmpty()) {
        FCNPJCPF.clear();
        return;
    }
    if (FTipoInscricao == TVzPessoa::pFisica) {
        // Only the last 11 characters of the cleaned text are used, and the last 14 for a CNPJ.
        const QString cpf = documento.right(11);
        Validador::Exigir(Validador::TTipoDocumento::CPF, cpf);
        FCNPJCPF = Validador::FormatarCPF(cpf);
    } else {
        const QString cnpj = documento.right(14);
        Validador::Exigir(Validador::TTipoDocumento::CNPJ, cnpj);
        FCNPJCPF = Validador::FormatarCNPJ(cnpj);
    }
}
