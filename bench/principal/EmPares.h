#pragma once

// A path and its anchor timed side by side: in each iteration one after the other, first one and then the
// other in turn, so that both run in the same state of the machine (its speed for code that walks memory
// changes from one second to the next; see bench/pesquisa.cpp). The path's time is the iteration's (the
// benchmark uses manual time); the ratio of the two sides' medians in the run is a counter.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace Bench {

class TEmPares {
public:
    // The path's work and the anchor's, once each, in this iteration's order.
    template <typename Caminho, typename Ancora>
    void Iteracao(benchmark::State& estado, Caminho&& caminho, Ancora&& ancora) {
        const bool ancoraPrimeiro = FCaminho.size() % 2 == 1;
        if (ancoraPrimeiro) Medir(ancora, FAncora);
        estado.SetIterationTime(Medir(caminho, FCaminho));
        if (!ancoraPrimeiro) Medir(ancora, FAncora);
    }

    // The anchor's median time (`api_ms`) and the ratio of the medians (`razao`), as counters of the run.
    void Contadores(benchmark::State& estado, const std::string& razao) const {
        estado.counters["api_ms"] = Mediana(FAncora) * 1e3;
        estado.counters[razao] = Mediana(FCaminho) / Mediana(FAncora);
    }

private:
    template <typename Trabalho> static double Medir(Trabalho& trabalho, std::vector<double>& tempos) {
        QElapsedTimer relogio;
        relogio.start();
        trabalho();
        tempos.push_back(double(relogio.nsecsElapsed()) * 1e-9);
        return tempos.back();
    }
    static double Mediana(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }

    std::vector<double> FCaminho, FAncora;
};

} // namespace Bench
