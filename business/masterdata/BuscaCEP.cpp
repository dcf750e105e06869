/*
 * Looks up a postal code over HTTPS and copies the addresses it returns into a record.
 * BuscarPorCEP keeps only the code's eight digits and puts them into the configured URL. It runs a
 * GET through TClienteHttps and hands the body to LerResposta, which accepts a JSON array, an
 * object holding an "enderecos" array, or a single object. A transport failure, an answer other
 * than 200 and an empty result each raise an error with a Portuguese message. AplicarEnderecos
 * then writes the fields into the dataset.
 */
#include "BuscaCEP.h"

#include "business/masterdata/Municipios.h"
#include "platform/core/ConfiguracaoLocal.h"
#include "platform/core/ErroDetalhado.h"
#include "platform/core/Texto.h"
#include "platform/db/Dataset.h"
#include "platform/net/ClienteHttps.h"
#include "platform/net/ErroCurl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const char* const TBuscaCEP::UrlPadrao = "https://republicavirtual.com.br/web_cep.php?formato=json&cep=%CEP%";

TBuscaCEP TBuscaCEP::DaConfiguracao() {
    TBuscaCEP b;
    // URLCEP falls back to UrlPadrao when the setting is absent. CACEP has no default, so it stays
    // empty unless the setting is given.
    b.Url = ConfiguracaoLocal::LerTexto(QStringLiteral("URLCEP"), QString::fromLatin1(UrlPadrao));
    b.ArquivoCA = ConfiguracaoLocal::LerTexto(QStringLiteral("CACEP"));
    return b;
}

QList<TEnderecoCEP> TBuscaCEP::BuscarPorCEP(const QString& cep) const {
    // "01310-100" becomes "01310100", which has eight digits. Any other count is refused before a
    // request is made.
    const QString digitos = Texto::SomenteNumeros(cep);
    if (digitos.size() != 8) throw EVeloraErro(QStringLiteral("CEP inválido: informe os 8 dígitos do CEP."));
    TClienteHttps cliente;
    cliente.ArquivoCA = ArquivoCA;
    cliente.TempoLimiteMs = TempoLimiteMs;
    QString url = Url;
    // Every "%CEP%" in the URL is replaced, not only the first.
    url.replace(QStringLiteral("%CEP%"), digitos);
    const auto resposta = cliente.Executar(QStringLiteral("GET"), url, {}, {});
    // A nonzero CodigoErro means no HTTP answer arrived. The user's message carries the library's
    // reason, and the detailed part keeps the digits and the library's own text.
    if (resposta.CodigoErro != 0)
        throw EVeloraErroDetalhado(QStringLiteral("Não foi possível consultar o CEP: %1.")
                                       .arg(ErroCurl::Motivo(resposta.CodigoErro)),
                                   QStringLiteral("CEP %1: %2").arg(digitos, resposta.DetalheErro));
    if (resposta.CodigoHttp != 200)
        throw EVeloraErro(QStringLiteral("A consulta do CEP %1 falhou: o serviço respondeu com o código %2.")
                              .arg(digitos)
                              .arg(resposta.CodigoHttp));
    const QList<TEnderecoCEP> enderecos = LerResposta(resposta.Corpo);
    if (enderecos.isEmpty()) throw EVeloraErro(QStringLiteral("CEP %1 não encontrado.").arg(digitos));
    return enderecos;
}

QList<TEnderecoCEP> TBuscaCEP::LerResposta(const QByteArray& json) {
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &erro);
    if (erro.error != QJsonParseError::NoError || doc.isNull())
        throw EVeloraErro(QStringLiteral("A resposta do serviço de CEP não pôde ser lida."));
    QJsonArray lista;
    if (doc.isArray())
        lista = doc.array();
    else if (doc.object().value(QStringLiteral("enderecos")).isArray())
        lista = doc.object().value(QStringLiteral("enderecos")).toArray();
    else
        lista.append(doc.object());
    QList<TEnderecoCEP> r;
    for (const QJsonValue& v : lista) {
        const QJsonObject o = v.toObject();
        // A numeric value comes back as integer text ({"ibge": 123} gives "123"), and string
        // values are trimmed. A missing key gives an empty string.
        auto texto = [&](const char* chave) {
            const QJsonValue x = o.value(QLatin1String(chave));
            return x.isDouble() ? QString::number(x.toInteger()) : x.toString().trimmed();
        };
        // An entry flagged as not found, or an empty object, is skipped without failing the other
        // entries of a list.
        if (texto("resultado") == QLatin1String("0") || texto("erro") == QLatin1String("true") || o.isEmpty())
            continue;
        TEnderecoCEP e{texto("tipo_logradouro"), texto("logradouro"), texto("complemento"),
                       texto("ibge").toInt(),    texto("cidade"),     texto("uf").toUpper(),
                       texto("bairro")};
        // An IBGE that is missing or not numeric becomes 0 through toInt. It is then looked up by
        // city and state in the municipality table, and stays 0 when the table has no match.
        if (e.IBGE == 0)
            if (const auto m = TMunicipios::Tabela().PorNome(e.Cidade, e.UF)) e.IBGE = m->Codigo;
        // An entry is kept when it has a street or a city; one with neither is dropped.
        if (e.Logradouro.isEmpty() && e.Cidade.isEmpty()) continue;
        r.append(e);
    }
    return r;
}

// Every address writes the same fields, so with several addresses the last one wins. Texts are
// upper-cased, and the street joins type and name and is trimmed, so an empty type leaves no
// leading blank.
void AplicarEnderecos(Dataset& ds, const QList<TEnderecoCEP>& enderecos) {
    for (const TEnderecoCEP& e : enderecos) {
        ds.FieldByName(QStringLiteral("ENDERECO"))
            .SetAsString((e.TipoLogradouro + QLatin1Char(' ') + e.Logradouro).trimmed().toUpper());
        ds.FieldByName(QStringLiteral("COMPLEMENTO")).SetAsString(e.Complemento.toUpper());
        ds.FieldByName(QStringLiteral("IDCIDADE")).SetAsInteger(e.IBGE);
        ds.FieldByName(QStringLiteral("NOMECIDADE")).SetAsString(e.Cidade.toUpper());
        ds.FieldByName(QStringLiteral("UF")).SetAsString(e.UF);
        ds.FieldByName(QStringLiteral("BAIRRO")).SetAsString(e.Bairro.toUpper());
    }
}
