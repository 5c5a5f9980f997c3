// Speed of the engine: the scoring of all pairs, one removal count, the
// minimax choice of a second turn, and both strategies over every secret.
// The transcription benchmark plays the minimax strategy on the plain
// definitions (14 narrowings per score, each building a vector of codes); it
// takes tens of seconds, so run it on its own:
//   pegsolve_bench --benchmark_filter=Transcription
#include <benchmark/benchmark.h>

#include "MinimaxKernel.h"
#include "Pegsolve.h"
#include "Reference.h"

namespace {

using pegsolve::Code;
using pegsolve::Codes;

void ReactionOverAllPairs(benchmark::State& state) {
    const Codes& codes = pegsolve::store();
    for (auto _ : state) {
        pegsolve::Count blacks = 0;
        for (const Code& a : codes) {
            for (const Code& b : codes) {
                blacks += pegsolve::reaction(a, b).blacks;
            }
        }
        benchmark::DoNotOptimize(blacks);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(codes.size() * codes.size()));
}
BENCHMARK(ReactionOverAllPairs)->Unit(benchmark::kMillisecond);

void MinRemoveAgainstStore(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(pegsolve::minRemove(pegsolve::openingGuess, pegsolve::store()));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pegsolve::store().size()));
}
BENCHMARK(MinRemoveAgainstStore)->Unit(benchmark::kMicrosecond);

// The largest choice the strategy makes: the 256 candidates left when the
// opening guess receives (0, 0).
Codes largestSecondTurn() {
    return pegsolve::filtOnReac(pegsolve::Reaction{0, 0}, pegsolve::openingGuess, pegsolve::store());
}

void MaxMinRemoveSecondTurn(benchmark::State& state) {
    const Codes candidates = largestSecondTurn();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pegsolve::maxMinRemove(candidates));
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(candidates.size() * candidates.size()));
}
BENCHMARK(MaxMinRemoveSecondTurn)->Unit(benchmark::kMicrosecond);

void ReferenceMaxMinRemoveSecondTurn(benchmark::State& state) {
    const Codes candidates = largestSecondTurn();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pegsolve::reference::maxMinRemove(candidates));
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(candidates.size() * candidates.size()));
}
BENCHMARK(ReferenceMaxMinRemoveSecondTurn)->Unit(benchmark::kMillisecond);

void NaiveOverAllSecrets(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(pegsolve::tester(pegsolve::naive_algorithm));
    }
}
BENCHMARK(NaiveOverAllSecrets)->Unit(benchmark::kMillisecond);

void MinimaxOverAllSecrets(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(pegsolve::tester(pegsolve::knuths_algorithm));
    }
}
BENCHMARK(MinimaxOverAllSecrets)->Unit(benchmark::kMillisecond);

// The whole report's work, as the program does it.
void BothStrategiesOverAllSecrets(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(pegsolve::tester(pegsolve::naive_algorithm));
        benchmark::DoNotOptimize(pegsolve::tester(pegsolve::knuths_algorithm));
    }
}
BENCHMARK(BothStrategiesOverAllSecrets)->Unit(benchmark::kMillisecond);

void TranscriptionMinimaxOverAllSecrets(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(pegsolve::tester([](const Code& secret) {
            return pegsolve::reference::knuths_algorithm_prime(secret, pegsolve::openingGuess,
                                                               pegsolve::store());
        }));
    }
}
BENCHMARK(TranscriptionMinimaxOverAllSecrets)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
