#include "Rotinas.h"

#include <limits>
#include <stdexcept>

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
