#pragma once

// What the benchmark programs share: a path measured beside its anchor (the bare library doing the same
// work in the same program) is reported as a ratio at the end of the run, so that a loaded machine does
// not hide the result; and the peak memory a piece of work takes.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Bench {

struct TRazao {
    std::string Medido;   // benchmark name with its arguments ("LerNFe/linhas:5000")
    std::string Ancora;   // the anchor's benchmark name; empty: the counter is a figure of its own
    std::string Contador; // a counter to compare; empty: the real time
    double Meta = 0;      // the target ratio, printed beside it when set
};

inline std::vector<TRazao>& Razoes() {
    static std::vector<TRazao> razoes;
    return razoes;
}

// Registers a ratio to print after the run; returns a value so that it can stand at namespace scope.
inline bool Razao(std::string medido, std::string ancora, double meta = 0, std::string contador = {}) {
    Razoes().push_back({std::move(medido), std::move(ancora), std::move(contador), meta});
    return true;
}

// A counter of one benchmark printed beside its target (a ratio the benchmark took itself between
// interleaved runs, a peak of memory).
inline bool Meta(std::string medido, std::string contador, double meta) {
    return Razao(std::move(medido), {}, meta, std::move(contador));
}

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:").
inline long StatusKb(const char* chave) {
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha))
        if (linha.rfind(chave, 0) == 0) return std::stol(linha.substr(std::string(chave).size()));
    return 0;
}

// The peak resident memory the work adds (MB): freed memory is handed back and the peak mark reset
// first, so that each measurement starts from what the process holds then.
template <typename F> double PicoMB(F&& trabalho) {
    malloc_trim(0);
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const long base = StatusKb("VmRSS:");
    trabalho();
    return double(StatusKb("VmHWM:") - base) / 1024.0;
}

// The console report, then each registered ratio (medians when the runs were repeated).
class TRelatorioComRazoes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !mediana) continue;
            TMedida& m = FMedidas[r.run_name.function_name +
                                  (r.run_name.args.empty() ? std::string() : "/" + r.run_name.args)];
            if (m.Mediana && !mediana) continue;
            m.Mediana = mediana;
            m.Tempo = r.GetAdjustedRealTime() * Segundos(r.time_unit);
            for (const auto& [nome, contador] : r.counters)
                m.Contadores[nome] = contador.value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        bool titulo = false;
        for (const TRazao& razao : Razoes()) {
            const bool proprio = razao.Ancora.empty();
            const auto medido = FMedidas.find(razao.Medido),
                       ancora = FMedidas.find(proprio ? razao.Medido : razao.Ancora);
            if (medido == FMedidas.end() || ancora == FMedidas.end()) continue;
            const double a = Valor(medido->second, razao.Contador), b = Valor(ancora->second, razao.Contador);
            if (!proprio && b <= 0) continue;
            const double r = proprio ? a : a / b;
            if (!titulo) std::printf("\nRazões (%s):\n", medido->second.Mediana ? "medianas" : "uma rodada");
            titulo = true;
            if (proprio)
                std::printf("  %s %s = %.2f", razao.Medido.c_str(), razao.Contador.c_str(), r);
            else
                std::printf("  %s / %s%s%s = %.2f", razao.Medido.c_str(), razao.Ancora.c_str(),
                            razao.Contador.empty() ? "" : " em ", razao.Contador.c_str(), r);
            if (razao.Meta > 0)
                std::printf("  (meta <= %.2f: %s)", razao.Meta, r <= razao.Meta ? "ok" : "acima");
            std::printf("\n");
        }
        std::fflush(stdout);
    }

private:
    struct TMedida {
        bool Mediana = false;
        double Tempo = 0; // seconds
        std::map<std::string, double> Contadores;
    };

    static double Segundos(benchmark::TimeUnit unidade) {
        switch (unidade) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        case benchmark::kSecond:
            return 1;
        }
        return 1;
    }

    static double Valor(const TMedida& m, const std::string& contador) {
        if (contador.empty()) return m.Tempo;
        const auto it = m.Contadores.find(contador);
        return it == m.Contadores.end() ? 0 : it->second;
    }

    std::map<std::string, TMedida> FMedidas;
};

// Runs the benchmarks asked for on the command line and prints the ratios.
inline int Executar(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TRelatorioComRazoes relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    return 0;
}

} // namespace Bench
