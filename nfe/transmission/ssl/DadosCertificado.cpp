/*
 * Derives the company name, the CNPJ or CPF, and the certification authority from the subject and
 * issuer texts as they are set, and keeps the store's certificates in a list that owns them.
 */
#include "nfe/transmission/ssl/DadosCertificado.h"

#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

namespace {

// The text after "CN=" up to the first of the given stops found after it; empty without "CN=".
QString AposCN(const QString& nome, std::initializer_list<QLatin1String> paradas) {
    // Stops are tried in the order given, not by position: with ":" first, a colon anywhere after
    // "CN=" wins over an earlier comma. For "CN=EMPRESA X:123, OU=Y" with stops ":" then ",", the
    // result is "EMPRESA X".
    const qsizetype cn = nome.indexOf(QLatin1String("CN="));
    if (cn < 0) return {};
    const qsizetype inicio = cn + 3;
    for (const QLatin1String parada : paradas) {
        const qsizetype fim = nome.indexOf(parada, inicio);
        if (fim >= 0) return nome.mid(inicio, fim - inicio);
    }
    return nome.mid(inicio);
}

} // namespace

void TDadosCertificado::SetSubjectName(const QString& valor) {
    // The same subject again keeps the derived fields as they are.
    if (valor == FSubjectName) return;
    FSubjectName = valor;
    FRazaoSocial = AposCN(valor, {QLatin1String(":"), QLatin1String(",")});
    FCNPJ.clear();
    const qsizetype cn = valor.indexOf(QLatin1String("CN="));
    // The colon is searched after "CN=", as in AposCN, so the digits follow the name just derived.
    const qsizetype doisPontos = cn < 0 ? -1 : valor.indexOf(QLatin1Char(':'), cn + 3);
    if (doisPontos >= 0) {
        // At most 14 characters after the colon are taken; the result is kept only if it checks as
        // a CNPJ or a CPF, otherwise CNPJ stays empty.
        const QString digitos = Validador::DocumentoLimpo(valor.mid(doisPontos + 1, 14));
        if (Validador::CNPJValido(digitos) || Validador::CPFValido(digitos)) FCNPJ = digitos;
    }
}

void TDadosCertificado::SetIssuerName(const QString& valor) {
    FIssuerName = valor;
    FCertificadora = AposCN(valor, {QLatin1String("RFB"), QLatin1String(",")}).trimmed();
}

void TDadosCertificado::Clear() {
    NumeroSerie.clear();
    DataVenc = {};
    Tipo = tpcDesconhecido;
    DERBase64.clear();
    FSubjectName.clear();
    FIssuerName.clear();
    FRazaoSocial.clear();
    FCNPJ.clear();
    FCertificadora.clear();
}

// Each entry lives on the heap, so the returned reference stays valid when later entries are
// added.
TDadosCertificado& TListaCertificados::New() {
    FItens.push_back(std::make_unique<TDadosCertificado>());
    return *FItens.back();
}
