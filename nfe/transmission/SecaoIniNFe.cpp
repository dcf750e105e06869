/*
 * Binds the keys of one INI section to invoice fields in both directions: each typed accessor
 * branches on FEscrita. When writing, it turns the field into text and puts it under the written
 * key through Escrever, encoded by IniNFe::Codificar. When reading, it walks the read keys through
 * Bruto, decodes each with IniNFe::Decodificar and lets the last present key win, or gives the
 * default. A value that cannot be read in its form ends the reading through Invalido, which throws
 * EVeloraErro naming the value, the key and the section.
 */
#include "nfe/transmission/SecaoIniNFe.h"

#include "nfe/transmission/IniNFeValores.h"
#include "platform/core/Excecoes.h"

std::optional<QString> TSecaoIniNFe::Bruto(const char* chave) const {
    const TArquivoIni* secao = FIni.Secao(FNome);
    const QString nome = QLatin1String(chave);
    // Both the section and the key must exist; a key present with an empty value gives an empty
    // string rather than nullopt, so callers can tell "present but empty" from "absent".
    if (!secao || !secao->ExisteValor(FNome, nome)) return std::nullopt;
    return secao->LerTexto(FNome, nome);
}

std::optional<QString> TSecaoIniNFe::Valor(TChavesIni chaves) const {
    std::optional<QString> valor;
    // The loop never breaks, so a later present key overrides an earlier one: with keys {"a","b"}
    // both present, b's decoded value is returned; with only a present, a's.
    for (const char* chave : chaves)
        if (const std::optional<QString> bruto = Bruto(chave)) valor = IniNFe::Decodificar(*bruto);
    return valor;
}

bool TSecaoIniNFe::Informado(TChavesIni chaves) const {
    // "FIM" as the default makes an absent key read as not informed; a key holding exactly "FIM"
    // (case-sensitive) counts as not informed too.
    const QString v = Valor(chaves, QStringLiteral("FIM"));
    return !v.isEmpty() && v != QLatin1String("FIM");
}

void TSecaoIniNFe::Escrever(const char* chave, const QString& valor) {
    if (FEscrita)
        FIni.SecaoParaEscrita(FNome).EscreverTexto(FNome, QLatin1String(chave), IniNFe::Codificar(valor));
}

void TSecaoIniNFe::Invalido(const QString& chave, const QString& valor) const {
    throw EVeloraErro(QStringLiteral("Valor \"%1\" inválido na chave %2 da seção %3 do INI da nota fiscal.")
                          .arg(valor, chave, FNome));
}

void TSecaoIniNFe::Texto(const char* escrita, TChavesIni leitura, QString& campo, const QString& padrao) {
    if (FEscrita) {
        // An empty read list leaves the field untouched; otherwise the field is always
        // overwritten, with the default when no key is present.
        if (escrita) Escrever(escrita, campo);
    } else if (leitura.size() > 0) {
        campo = Valor(leitura, padrao);
    }
}

void TSecaoIniNFe::TextoSeInformado(const char* escrita, TChavesIni leitura, QString& campo) {
    if (FEscrita) {
        if (escrita) Escrever(escrita, campo);
        return;
    }
    bool algumInformado = false;
    for (const char* chave : leitura)
        algumInformado = algumInformado || !Bruto(chave).value_or(QString()).isEmpty();
    // Once any key is informed, the last present key wins even if it is empty: a="1", b="" gives
    // "".
    if (algumInformado) campo = Valor(leitura, {});
}

void TSecaoIniNFe::Inteiro(const char* escrita, TChavesIni leitura, int& campo, int padrao) {
    if (FEscrita) {
        if (escrita) Escrever(escrita, QString::number(campo));
        return;
    }
    if (leitura.size() == 0) return;
    int valor = padrao;
    for (const char* chave : leitura) {
        const QString nome = QLatin1String(chave);
        const std::optional<QString> bruto = Bruto(chave);
        if (!bruto) continue;
        const QString texto = IniNFe::Decodificar(*bruto).trimmed();
        // Blank values are skipped rather than resetting the field: x="5", y=" " gives 5; no
        // usable key gives padrao.
        if (texto.isEmpty()) continue;
        bool ok = false;
        const int n = texto.toInt(&ok);
        if (!ok) Invalido(nome, texto);
        valor = n;
    }
    campo = valor;
}

void TSecaoIniNFe::InteiroObrigatorio(const char* escrita, TChavesIni leitura, int& campo) {
    // The check runs on the combined value of all keys; when it is absent or blank, the error
    // names the first key.
    if (Lendo() && Valor(leitura, {}).trimmed().isEmpty())
        Invalido(QLatin1String(*leitura.begin()), Valor(leitura, {}));
    Inteiro(escrita, leitura, campo);
}

template <typename T, typename ParaTexto>
void TSecaoIniNFe::Numero(const char* escrita, TChavesIni leitura, T& campo, const T& padrao,
                          ParaTexto paraTexto, std::optional<T> (*deTexto)(const QString&, bool&)) {
    if (FEscrita) {
        if (escrita) Escrever(escrita, paraTexto(campo));
        return;
    }
    if (leitura.size() == 0) return;
    // The field starts at the default so that, when no key is present, it ends as padrao.
    campo = padrao;
    for (const char* chave : leitura) {
        const QString nome = QLatin1String(chave);
        const std::optional<QString> bruto = Bruto(chave);
        if (!bruto) continue;
        const QString texto = IniNFe::Decodificar(*bruto);
        bool valido = false;
        const std::optional<T> valor = deTexto(texto, valido);
        if (!valido) Invalido(nome, texto);
        // A converter result that is valid but empty sets the field back to the default, even
        // after an earlier key gave a value.
        campo = valor.value_or(padrao);
    }
}

void TSecaoIniNFe::Moeda(const char* escrita, TChavesIni leitura, Currency& campo, const Currency& padrao) {
    Numero<Currency>(escrita, leitura, campo, padrao, IniNFe::MoedaParaTexto, IniNFe::TextoParaMoeda);
}

void TSecaoIniNFe::Decimal(const char* escrita, TChavesIni leitura, double& campo, double padrao) {
    Numero<double>(escrita, leitura, campo, padrao, IniNFe::NumeroParaTexto, IniNFe::TextoParaDecimal);
}

void TSecaoIniNFe::Data(const char* escrita, TChavesIni leitura, QDateTime& campo) {
    if (FEscrita) {
        if (escrita) Escrever(escrita, IniNFe::DataParaTexto(campo));
        return;
    }
    // Reading a date uses the same parser as a date-time; only writing picks the date-only text.
    DataHora(nullptr, leitura, campo);
}

void TSecaoIniNFe::DataHora(const char* escrita, TChavesIni leitura, QDateTime& campo) {
    if (FEscrita) {
        if (escrita) Escrever(escrita, IniNFe::DataHoraParaTexto(campo));
        return;
    }
    if (leitura.size() == 0) return;
    // The field is cleared first, so no present key leaves a null QDateTime; TextoParaDataHora
    // writes straight into the field.
    campo = QDateTime();
    for (const char* chave : leitura) {
        const QString nome = QLatin1String(chave);
        const std::optional<QString> bruto = Bruto(chave);
        if (!bruto) continue;
        const QString texto = IniNFe::Decodificar(*bruto);
        if (!IniNFe::TextoParaDataHora(texto, campo)) Invalido(nome, texto);
    }
}
