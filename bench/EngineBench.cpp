// Speed of the engine: scoring, narrowing and both strategies over every
// secret, on each kernel this processor runs, and the whole report's work as
// the program does it. The transcription benchmark plays the minimax
// strategy on the plain definitions (14 narrowings per score, each building a
// vector of codes); it takes tens of seconds, so run it on its own:
//   pegsolve_bench --benchmark_filter=Transcription
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "Kernel.h"
#include "Pegsolve.h"
#include "Reference.h"
#include "Strategy.h"

namespace {

using pegsolve::Code;
using pegsolve::Codes;
using pegsolve::kernel::Kernel;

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

// Every score of the largest second turn: 256 x 256 pairs.
void ScoreSecondTurn(benchmark::State& state, Kernel kernel) {
    const pegsolve::kernel::Planes planes = pegsolve::kernel::planesOf(largestSecondTurn());
    for (auto _ : state) {
        benchmark::DoNotOptimize(pegsolve::kernel::scores(planes, kernel));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(planes.size() * planes.size()));
}

// The opening narrowing of every secret: all of store by the opening guess.
void NarrowOpening(benchmark::State& state, Kernel kernel) {
    pegsolve::kernel::Planes narrowed;
    const std::uint64_t guess = pegsolve::kernel::signatureOf(pegsolve::openingGuess);
    for (auto _ : state) {
        for (const Code& secret : pegsolve::store()) {
            pegsolve::kernel::narrow(pegsolve::kernel::storePlanes(), guess,
                                     pegsolve::reaction(pegsolve::openingGuess, secret), narrowed, kernel);
            benchmark::DoNotOptimize(narrowed.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pegsolve::store().size()));
}

void NaiveOverAllSecrets(benchmark::State& state, Kernel kernel) {
    for (auto _ : state) {
        std::int64_t guesses = 0;
        for (const Code& secret : pegsolve::store()) {
            guesses +=
                static_cast<std::int64_t>(pegsolve::fourPegNaive(secret, pegsolve::store(), kernel).size());
        }
        benchmark::DoNotOptimize(guesses);
    }
}

void MinimaxOverAllSecrets(benchmark::State& state, Kernel kernel) {
    for (auto _ : state) {
        std::int64_t guesses = 0;
        for (const Code& secret : pegsolve::store()) {
            guesses += static_cast<std::int64_t>(
                pegsolve::fourPegMinimax(secret, pegsolve::openingGuess, pegsolve::store(), kernel).size());
        }
        benchmark::DoNotOptimize(guesses);
    }
}

// One case of each benchmark above for every kernel this processor runs.
const bool registered = [] {
    for (const Kernel kernel : pegsolve::kernel::runnable()) {
        const std::string name(pegsolve::kernel::nameOf(kernel));
        benchmark::RegisterBenchmark(("ScoreSecondTurn/" + name).c_str(), ScoreSecondTurn, kernel)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("NarrowOpening/" + name).c_str(), NarrowOpening, kernel)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("NaiveOverAllSecrets/" + name).c_str(), NaiveOverAllSecrets, kernel)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("MinimaxOverAllSecrets/" + name).c_str(), MinimaxOverAllSecrets, kernel)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// The whole report's work, as the program does it, on the chosen kernel.
void BothStrategiesOverAllSecrets(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(pegsolve::tester(pegsolve::naive_algorithm));
        benchmark::DoNotOptimize(pegsolve::tester(pegsolve::knuths_algorithm));
    }
}
BENCHMARK(BothStrategiesOverAllSecrets)->Unit(benchmark::kMillisecond);

void ReferenceMaxMinRemoveSecondTurn(benchmark::State& state) {
    const Codes candidates = largestSecondTurn();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pegsolve::reference::maxMinRemove(candidates));
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(candidates.size() * candidates.size()));
}
BENCHMARK(ReferenceMaxMinRemoveSecondTurn)->Unit(benchmark::kMillisecond);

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
