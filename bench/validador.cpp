// Validation rate of CNPJs and state registrations, formatted as users type them.
#include "platform/core/Validador.h"

#include "principal/Razao.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <random>
#include <vector>

namespace {

constexpr int Quantidade = 1'000'000;

// Half valid, half with the last digit changed, punctuated.
std::vector<QString> CNPJs() {
    // A fixed seed gives the same list on every run, so timings of different runs compare like for
    // like.
    std::mt19937 gerador(42);
    std::uniform_int_distribution<int> digito(0, 9);
    std::vector<QString> r;
    r.reserve(Quantidade);
    for (int i = 0; i < Quantidade; ++i) {
        QString base;
        for (int j = 0; j < 12; ++j)
            base.append(QChar('0' + digito(gerador)));
        QString numero = base + Validador::DigitosCNPJ(base);
        // Each odd index raises the check digit at index 13 by one, wrapping at ten (a '9' becomes
        // '0'), so it never matches the computed one and half the list fails validation.
        if (i % 2) numero[13] = QChar('0' + (numero.at(13).unicode() - '0' + 1) % 10);
        // Formatting comes after the change, so every timed call also has to strip the
        // punctuation.
        r.push_back(Validador::FormatarCNPJ(numero));
    }
    return r;
}

struct IE {
    QString numero, uf;
};

// One valid registration of each state, with the check digit changed on every other copy.
std::vector<IE> Inscricoes() {
    const IE modelos[] = {
        {"01.004.823/001-12", "AC"},  {"24.000.004-8", "AL"},     {"04.193.980-8", "AM"},
        {"03.012.345-9", "AP"},       {"612345-57", "BA"},        {"06.000.001-5", "CE"},
        {"07.408.738/002-50", "DF"},  {"082.223.54-8", "ES"},     {"10.987.654-7", "GO"},
        {"12.000.038-5", "MA"},       {"062.307.904/0081", "MG"}, {"28.303.759-8", "MS"},
        {"0013198872-7", "MT"},       {"15.999.999-5", "PA"},     {"16.000.001-7", "PB"},
        {"18.1.001.0000004-9", "PE"}, {"19.301.656-7", "PI"},     {"099.00004-09", "PR"},
        {"78.045.302", "RJ"},         {"20.0.040.040-0", "RN"},   {"0000000172159-3", "RO"},
        {"24004145-5", "RR"},         {"224/3658792", "RS"},      {"251.040.852", "SC"},
        {"27123456-3", "SE"},         {"110.042.490.114", "SP"},  {"29.040.636-6", "TO"},
    };
    std::vector<IE> r;
    r.reserve(Quantidade);
    for (int i = 0; i < Quantidade; ++i) {
        // There are 27 models, so index 30 takes the fourth one (AP) in its second round.
        IE ie = modelos[i % std::size(modelos)];
        // Whole rounds alternate: indices 0 to 26 stay valid, 27 to 53 are altered, and so on.
        if ((i / std::size(modelos)) % 2) {
            const qsizetype ultimo = ie.numero.size() - 1;
            // Every model ends in a digit, so the same raise-by-one-and-wrap step applies to all
            // of them.
            ie.numero[ultimo] = QChar('0' + (ie.numero.at(ultimo).unicode() - '0' + 1) % 10);
        }
        r.push_back(ie);
    }
    return r;
}

void ValidarCNPJ(benchmark::State& state) {
    // The list is built before the timed loop, so only validation is measured.
    const std::vector<QString> cnpjs = CNPJs();
    for (auto _ : state) {
        int validos = 0;
        for (const QString& c : cnpjs)
            validos += Validador::CNPJValido(c);
        // The count of valid items is used here, so the validation calls cannot be discarded as
        // having no effect.
        benchmark::DoNotOptimize(validos);
    }
    // This reports items per second as iterations times the list size.
    state.SetItemsProcessed(state.iterations() * Quantidade);
}

void ValidarIE(benchmark::State& state) {
    const std::vector<IE> inscricoes = Inscricoes();
    for (auto _ : state) {
        int validas = 0;
        for (const IE& ie : inscricoes)
            validas += Validador::IEValida(ie.numero, ie.uf);
        benchmark::DoNotOptimize(validas);
    }
    state.SetItemsProcessed(state.iterations() * Quantidade);
}

} // namespace

BENCHMARK(ValidarCNPJ)->Unit(benchmark::kMillisecond);
BENCHMARK(ValidarIE)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return Bench::Executar(argc, argv);
}
