#include "Rotinas.h"

#include "Global.h"

#include "platform/db/Dataset.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVersionNumber>

#include <limits>
#include <stdexcept>

std::unique_ptr<Dataset> CriarQuery(bool semConexao) {
    auto query = std::make_unique<Dataset>(semConexao ? nullptr : GConexao);
    // No grid or edit ever shows a helper query; its change signals would only cost time.
    query->blockSignals(true);
    return query;
}

std::unique_ptr<Dataset> AbrirQuery(const QString& sql, const Params& parametros) {
    auto query = CriarQuery();
    query->SetSQL(sql);
    for (int i = 0; i < parametros.Count(); ++i)
        query->ParamByName(parametros.Items(i).Name()).SetValue(parametros.Items(i).Value());
    query->Open();
    return query;
}

void LiberarQuery(std::unique_ptr<Dataset>& query) {
    if (!query) return;
    query->Close();
    query.reset();
}

bool ExisteNoArray(const QList<Currency>& valores, Currency valor) {
    return valores.contains(valor);
}

Currency ValorPercentual(Currency valor, Currency percentual) {
    // On the raw values: raw × raw / (100 × 10000), with a single rounding (half to even), so that the
    // product is not rounded once before the division and again after it.
    using i128 = __int128;
    constexpr i128 divisor = i128(100) * Currency::Escala;
    const i128 produto = i128(valor.Raw()) * percentual.Raw();
    const i128 magnitude = produto < 0 ? -produto : produto;
    i128 quociente = magnitude / divisor;
    const i128 dobroResto = magnitude % divisor * 2;
    if (dobroResto > divisor || (dobroResto == divisor && quociente % 2 != 0)) ++quociente;
    if (quociente > std::numeric_limits<std::int64_t>::max())
        throw std::overflow_error("Valor monetário fora do limite.");
    return Currency::FromRaw(std::int64_t(produto < 0 ? -quociente : quociente));
}

QString GerarNumeroLote(const QDateTime& agora) {
    return agora.toString(QStringLiteral("yyMMddHHmm"));
}

QString ObterVersaoArquivo(const QString& arquivo) {
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (programa.isEmpty() || QFileInfo(arquivo).canonicalFilePath() != programa) return {};
    const QVector<int> partes = QVersionNumber::fromString(QStringLiteral(VELORA_VERSAO)).segments();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(partes.value(0))
        .arg(partes.value(1))
        .arg(partes.value(2))
        .arg(partes.value(3));
}
