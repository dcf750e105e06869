/*
 * Reads status codes and protocol numbers strictly: the trimmed field text must be all ASCII
 * digits or empty, or ECodigoResposta is thrown naming the tag and the text.
 */
#include "nfe/transmission/webservices/CodigoResposta.h"

#include "nfe/document/Leitor.h"

namespace {

[[noreturn]] void RecusarCodigo(const QString& tag, const QString& texto) {
    throw ECodigoResposta(
        QStringLiteral("Resposta da SEFAZ inválida: o campo <%1> não é numérico (\"%2\").").arg(tag, texto));
}

QString SoDigitos(TLeitor& leitor, const QString& tag) {
    const QString texto = leitor.rCampo(tcStr, tag).AsString().trimmed();
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) RecusarCodigo(tag, texto);
    return texto;
}

} // namespace

int CodigoResposta::Status(TLeitor& leitor, const QString& tag) {
    const QString digitos = SoDigitos(leitor, tag);
    // An empty or absent field gives 0; digits too many for an int, such as eleven nines, make
    // toInt fail and are refused too.
    if (digitos.isEmpty()) return 0;
    bool ok = false;
    const int codigo = digitos.toInt(&ok);
    if (!ok) RecusarCodigo(tag, digitos);
    return codigo;
}

QString CodigoResposta::Protocolo(TLeitor& leitor, const QString& tag) {
    return SoDigitos(leitor, tag);
}
