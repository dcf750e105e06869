#pragma once

// What the benchmark programs share: a path measured beside its anchor (the bare library doing the same
// work in the same program) is reported as a ratio at the end of the run, so that a loaded machine does
// not hide the result; and the peak memory a piece of work takes.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Bench {

struct TRazao {
    std::string Medido;   // benchmark name with its arguments ("LerNFe/linhas:5000")
    std::string Ancora;   // the anchor's benchmark name; empty: the counter is a figure of its own
    std::string Contador; // a counter to compare; empty: the real time
    double Meta = 0;      // the target: a ratio above it fails the run
    // Why the measured side cannot reach the target for a cause outside the project, and the counter of
    // the measured side (ms) that gives that cause's cost in this run; printed beside the ratio.
    std::string Motivo;
    std::string CustoMotivo;
    bool Igual = false; // the two sides' counters must be equal (the same output), not a ratio
};

inline std::vector<TRazao>& Razoes() {
    static std::vector<TRazao> razoes;
    return razoes;
}

// Registers a ratio to print after the run, with its target; returns a value so that it can stand at
// namespace scope.
inline bool Razao(std::string medido, std::string ancora, double meta, std::string contador = {}) {
    Razoes().push_back({std::move(medido), std::move(ancora), std::move(contador), meta, {}, {}, false});
    return true;
}

// A counter of one benchmark printed beside its target (a ratio the benchmark took itself between
// interleaved runs, a peak of memory); with no counter, its time in seconds.
inline bool Meta(std::string medido, std::string contador, double meta) {
    return Razao(std::move(medido), {}, meta, std::move(contador));
}

// A time ratio whose target the project cannot reach for a cause outside it: the target stays, the run
// still fails above it, and the line says the cause and what it cost (`custo`, a counter in ms of the
// measured side).
inline bool RazaoComMotivo(std::string medido, std::string ancora, double meta, std::string motivo,
                           std::string custo) {
    Razoes().push_back(
        {std::move(medido), std::move(ancora), {}, meta, std::move(motivo), std::move(custo), false});
    return true;
}

// A counter that a benchmark and its anchor must give alike, so that their ratio compares the same output
// (the pages of a report and of its anchor).
inline bool Iguais(std::string medido, std::string ancora, std::string contador) {
    Razoes().push_back({std::move(medido), std::move(ancora), std::move(contador), 1, {}, {}, true});
    return true;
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

// The console report, then each registered ratio (medians when the runs were repeated) beside its
// target. A ratio above its target, counts that should be equal and are not, a ratio with a side that did
// not run (an error, a missing counter, a filter that left one side out), or any case that errored is a
// failure of the run.
class TRelatorioComRazoes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string nome =
                r.run_name.function_name + (r.run_name.args.empty() ? std::string() : "/" + r.run_name.args);
            if (r.error_occurred) {
                FErros[nome] = r.error_message;
                continue;
            }
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !mediana) continue;
            TMedida& m = FMedidas[nome];
            if (m.Mediana && !mediana) continue;
            m.Mediana = mediana;
            m.Tempo = r.GetAdjustedRealTime() * Segundos(r.time_unit);
            for (const auto& [contador, valor] : r.counters)
                m.Contadores[contador] = valor.value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (!Razoes().empty()) {
            bool medianas = false;
            for (const auto& [nome, medida] : FMedidas)
                medianas = medianas || medida.Mediana;
            std::printf("\nRazões (%s):\n", medianas ? "medianas" : "uma rodada");
            for (const TRazao& razao : Razoes())
                Imprimir(razao);
            if (FFalhas > 0)
                std::printf(
                    "\n%d de %zu razões acima da meta, diferentes ou sem um dos lados: a rodada falhou.\n",
                    FFalhas, Razoes().size());
        }
        // A case that errored measured nothing, with a ratio or without.
        if (!FErros.empty()) {
            std::printf("\n%zu casos com erro: a rodada falhou.\n", FErros.size());
            FFalhas += int(FErros.size());
        }
        std::fflush(stdout);
    }

    int Falhas() const { return FFalhas; }

private:
    struct TMedida {
        bool Mediana = false;
        double Tempo = 0; // seconds
        std::map<std::string, double> Contadores;
    };

    void Imprimir(const TRazao& razao) {
        const bool proprio = razao.Ancora.empty();
        std::string titulo = "  " + razao.Medido;
        if (proprio)
            titulo += " " + (razao.Contador.empty() ? std::string("em segundos") : razao.Contador);
        else
            titulo += " / " + razao.Ancora + (razao.Contador.empty() ? "" : " em " + razao.Contador);
        // A side that errored (in any repetition) or did not run at all.
        std::string falta;
        for (const std::string* lado : {&razao.Medido, &razao.Ancora}) {
            if (lado->empty()) continue;
            const auto erro = FErros.find(*lado);
            if (erro != FErros.end())
                falta += (falta.empty() ? "" : "; ") + *lado + " falhou (" + erro->second + ")";
            else if (!FMedidas.count(*lado))
                falta += (falta.empty() ? "" : "; ") + *lado + " não rodou";
        }
        const bool nenhumLado = !FMedidas.count(razao.Medido) && !FErros.count(razao.Medido) &&
                                (proprio || (!FMedidas.count(razao.Ancora) && !FErros.count(razao.Ancora)));
        if (nenhumLado && Filtrado()) {
            std::printf("%s: fora do filtro desta rodada\n", titulo.c_str());
            return;
        }
        const auto valor = [&](const std::string& lado, double& v) {
            const TMedida& m = FMedidas.at(lado);
            if (razao.Contador.empty()) {
                v = m.Tempo;
                return true;
            }
            const auto it = m.Contadores.find(razao.Contador);
            if (it == m.Contadores.end()) return false;
            v = it->second;
            return true;
        };
        double a = 0, b = 1;
        if (falta.empty() && !valor(razao.Medido, a))
            falta = razao.Medido + " sem o contador " + razao.Contador;
        if (falta.empty() && !proprio && !valor(razao.Ancora, b))
            falta = razao.Ancora + " sem o contador " + razao.Contador;
        if (falta.empty() && b <= 0) falta = razao.Ancora + " mediu zero";
        if (falta.empty() && razao.Meta <= 0) falta = "sem meta";
        if (!falta.empty()) {
            ++FFalhas;
            std::printf("%s: FALHOU, %s\n", titulo.c_str(), falta.c_str());
            return;
        }
        if (razao.Igual) {
            if (a != b) ++FFalhas;
            std::printf("%s = %.0f e %.0f  (%s)\n", titulo.c_str(), a, b,
                        a != b ? "DIFERENTES" : "iguais: ok");
            return;
        }
        const double r = proprio ? a : a / b;
        const bool acima = !(r <= razao.Meta);
        if (acima) ++FFalhas;
        std::printf("%s = %.2f  (meta <= %.2f: %s)\n", titulo.c_str(), r, razao.Meta, acima ? "ACIMA" : "ok");
        if (razao.Motivo.empty()) return;
        const auto& contadores = FMedidas.at(razao.Medido).Contadores;
        const auto custo = contadores.find(razao.CustoMotivo);
        if (custo == contadores.end()) {
            std::printf("    %s: custo não medido\n", razao.Motivo.c_str());
            return;
        }
        std::printf("    %s: %.1f ms dos %.1f ms medidos; sem isso, %.2f\n", razao.Motivo.c_str(),
                    custo->second, a * 1e3, (a - custo->second * 1e-3) / b);
    }

    // Whether the command line chose some benchmarks only.
    static bool Filtrado() {
        const std::string filtro = benchmark::GetBenchmarkFilter();
        return !(filtro.empty() || filtro == "." || filtro == "all");
    }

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

    std::map<std::string, TMedida> FMedidas;
    std::map<std::string, std::string> FErros;
    int FFalhas = 0;
};

// Runs the benchmarks asked for on the command line and prints the ratios; non-zero when a ratio failed or
// no case ran. An error that escapes a benchmark ends the run as a failure, its temporary files removed on
// the way out.
inline int Executar(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TRelatorioComRazoes relatorio;
    size_t casos = 0;
    try {
        casos = benchmark::RunSpecifiedBenchmarks(&relatorio);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\nA rodada parou num erro: %s\n", e.what());
        return 2;
    } catch (...) {
        std::fprintf(stderr, "\nA rodada parou num erro.\n");
        return 2;
    }
    const std::string filtro = benchmark::GetBenchmarkFilter();
    benchmark::Shutdown();
    // A filter that matches no case measured nothing (names carry "/min_time:...", so one ending in "$"
    // can miss them all): that is no pass.
    if (casos == 0) {
        std::fprintf(stderr, "\nNenhum caso corresponde ao filtro \"%s\": a rodada falhou.\n",
                     filtro.c_str());
        return 1;
    }
    return relatorio.Falhas() > 0 ? 1 : 0;
}

} // namespace Bench
