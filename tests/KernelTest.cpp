// Every kernel this processor runs, against the plain definitions: scores,
// narrowing and the naive strategy's search, and both strategies on top of
// them over every secret.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Kernel.h"
#include "Pegsolve.h"
#include "Reference.h"
#include "Strategy.h"
#include "TestCodes.h"

namespace pegsolve {
namespace kernel {

// Names the kernel in test output.
void PrintTo(Kernel kernel, std::ostream* out) {
    *out << nameOf(kernel);
}

}  // namespace kernel

namespace {

using kernel::Kernel;
using kernel::Planes;

std::vector<std::uint64_t> signaturesOf(std::span<const Code> codes) {
    std::vector<std::uint64_t> signatures;
    for (const Code& code : codes) {
        signatures.push_back(kernel::signatureOf(code));
    }
    return signatures;
}

// minRemove of every candidate against all of them, by the engine's own
// one-pass definition (itself checked against the plain one elsewhere).
std::vector<Count> minRemoves(std::span<const Code> candidates) {
    std::vector<Count> expected;
    for (const Code& guess : candidates) {
        expected.push_back(minRemove(guess, candidates));
    }
    return expected;
}

// The plane bits of a set of candidates, every word, valid plane included.
std::vector<std::uint64_t> bitsOf(const Planes& planes) {
    const kernel::PlaneView view = planes.view();
    return {view.bits, view.bits + kernel::planeCount * view.words};
}

// Place of a four-peg code in `store`: the first position varies slowest.
std::size_t storeIndex(const Code& code) {
    std::size_t index = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        index = index * 6 + static_cast<std::size_t>(code[i]);
    }
    return index;
}

// Store indices of the candidate sets that the minimax strategy scores over a
// whole run, each once: every secret's later turns with two or more
// candidates.
std::set<std::vector<std::size_t>> everyScoredSet() {
    std::set<std::vector<std::size_t>> sets;
    for (const Code& secret : store()) {
        Codes remaining = filtOnReac(reaction(openingGuess, secret), openingGuess, store());
        while (!remaining.empty()) {
            if (remaining.size() >= 2) {
                std::vector<std::size_t> indices;
                for (const Code& code : remaining) {
                    indices.push_back(storeIndex(code));
                }
                sets.insert(indices);
            }
            const Code guess = maxMinRemove(remaining);
            remaining = filtOnReac(reaction(guess, secret), guess, remaining);
        }
    }
    return sets;
}

class KernelTest : public testing::TestWithParam<Kernel> {};

TEST_P(KernelTest, ScoresEveryCandidateOfEveryMinimaxChoiceOfAWholeRun) {
    static const std::set<std::vector<std::size_t>> sets = everyScoredSet();
    ASSERT_GT(sets.size(), 12U);
    for (const std::vector<std::size_t>& indices : sets) {
        Codes candidates;
        for (const std::size_t i : indices) {
            candidates.push_back(store()[i]);
        }
        ASSERT_EQ(kernel::scores(kernel::planesOf(candidates), GetParam()), minRemoves(candidates))
            << candidates.size() << " candidates, first " << testing::PrintToString(candidates.front());
    }
}

TEST_P(KernelTest, ScoresSequencesOfEveryLengthAndShape) {
    std::vector<Codes> sequences = {store(), codesOf({"RRRR", "RRRR", "RRRY"}), codesOf({"RRYY", "RRYY"})};
    // Every length up to 300 leaves every remainder of a 64-bit word and of
    // a register; the codes are out of store order and repeat.
    Codes mixed;
    for (std::size_t i = 0; i < 300; ++i) {
        mixed.push_back(store()[(i % 211) * 389 % store().size()]);
    }
    for (std::size_t length = 1; length <= mixed.size(); length += length < 70 ? 1 : 23) {
        sequences.emplace_back(mixed.begin(), mixed.begin() + static_cast<std::ptrdiff_t>(length));
    }
    for (const Codes& candidates : sequences) {
        EXPECT_EQ(kernel::scores(kernel::planesOf(candidates), GetParam()), minRemoves(candidates))
            << candidates.size() << " candidates";
    }
    EXPECT_EQ(kernel::scores(kernel::planesOf(codesOf({"RRRR", "RRRR", "RRRY"})), GetParam()),
              (std::vector<Count>{2, 2, 1}));
}

TEST_P(KernelTest, CountsBeyondWhatOneRegisterFieldHolds) {
    // 140,000 candidates, all but one answering RRRR with (0, 0): the group
    // sizes outgrow the kernels' 16-bit fields, which must be emptied.
    constexpr std::size_t copies = 140000;
    Codes candidates(copies, codeOf("YYYY"));
    candidates.push_back(codeOf("RRRR"));
    const std::vector<std::uint64_t> guesses = signaturesOf(codesOf({"RRRR", "YYYY", "BBBB"}));
    // RRRR: (0, 0) for every copy of YYYY; YYYY: (0, 4) for its copies, so
    // only RRRR's (0, 0) is a group; BBBB: all answer (0, 0).
    EXPECT_EQ(kernel::scores(kernel::planesOf(candidates), guesses, GetParam()),
              (std::vector<Count>{1, copies, 0}));
}

TEST_P(KernelTest, NarrowsAsFiltOnReac) {
    std::vector<Codes> sequences = {store()};
    for (const Reaction& r : reactions()) {
        sequences.push_back(filtOnReac(r, openingGuess, store()));
    }
    sequences.push_back(codesOf({"YRYR", "RRRR", "YRYR", "BBBB", "RYRY"}));
    // Listed reactions, and some no four-peg pair gives.
    std::vector<Reaction> probes = reactions();
    probes.insert(probes.end(), {{1, 3}, {0, 5}, {5, 0}, {-1, 2}});
    const Codes guesses = codesOf({"RRYY", "RRRR", "RYBG", "PPPO", "YRYR"});
    Planes narrowed;
    for (const Codes& candidates : sequences) {
        const Planes planes = kernel::planesOf(candidates);
        for (const Code& guess : guesses) {
            for (const Reaction& r : probes) {
                SCOPED_TRACE(testing::Message()
                             << candidates.size() << " candidates, guess " << testing::PrintToString(guess)
                             << ", reaction " << testing::PrintToString(r));
                const Codes expected = filtOnReac(r, guess, candidates);
                kernel::narrow(planes, kernel::signatureOf(guess), r, narrowed, GetParam());
                const std::vector<std::uint64_t> signatures(narrowed.signatures().begin(),
                                                            narrowed.signatures().end());
                ASSERT_EQ(signatures, signaturesOf(expected));
                ASSERT_EQ(bitsOf(narrowed), bitsOf(kernel::planesOf(expected)));
            }
        }
    }
}

TEST_P(KernelTest, FindsTheFirstConsistentCandidate) {
    const Planes& planes = kernel::storePlanes();
    const auto clueOf = [](std::string_view guess, const Reaction& r) {
        return kernel::clueOf(kernel::signatureOf(codeOf(guess)), r);
    };
    // After RRRR (0, 0) the first code without R is YYYY; after YYYY (0, 0)
    // too, the first without R or Y is BBBB.
    const std::vector<kernel::Clue> clues = {clueOf("RRRR", {0, 0}), clueOf("YYYY", {0, 0})};
    const std::size_t yyyy = storeIndex(codeOf("YYYY"));
    const std::size_t bbbb = storeIndex(codeOf("BBBB"));
    struct Step {
        std::size_t clues;  // how many of `clues` the search is given
        std::size_t from;
        std::size_t found;
    };
    // Searches go on from one another, as the naive strategy's do; the
    // lists differ in where they look first and in how far apart they are.
    const std::vector<std::vector<Step>> searches = {
        {{0, 0, 0}, {0, 1, 1}, {1, 2, yyyy}, {2, yyyy + 1, bbbb}, {2, bbbb + 1, bbbb + 1}},
        {{2, 0, bbbb}, {2, 1295, 1295}, {2, 1296, 1296}},
        {{0, 63, 63}, {1, 64, yyyy}, {2, yyyy, bbbb}},
        {{0, 1295, 1295}, {0, 1296, 1296}},
    };
    for (const std::vector<Step>& steps : searches) {
        kernel::Search search(planes, GetParam());
        for (const Step& step : steps) {
            EXPECT_EQ(search.next(std::span(clues).first(step.clues), step.from), step.found)
                << step.clues << " clues from " << step.from;
        }
    }
    kernel::Search search(planes, GetParam());
    EXPECT_EQ(search.next(std::vector{clueOf("RRRR", {1, 3})}, 0), 1296U);
}

TEST_P(KernelTest, NaiveGamesMatchThePlainTurnByTurnLoop) {
    Count total = 0;
    for (const Code& secret : store()) {
        const Codes games = fourPegNaive(secret, store(), GetParam());
        ASSERT_EQ(games, reference::naive_algorithm_prime(secret, store())) << testing::PrintToString(secret);
        total += static_cast<Count>(games.size());
    }
    EXPECT_EQ(total, 7471);
    // From candidates that are not `store`, out of order and with repeats,
    // and from more candidates than a search keeps in place.
    const Codes mixed = codesOf({"PPPP", "RRRR", "YRYR", "RRRR", "RYRY", "BBGO", "YRYR", "GGGG"});
    Codes twiceOver(store().rbegin(), store().rend());
    twiceOver.insert(twiceOver.end(), store().begin(), store().end());
    for (const Code& secret : mixed) {
        EXPECT_EQ(fourPegNaive(secret, mixed, GetParam()), reference::naive_algorithm_prime(secret, mixed));
        EXPECT_EQ(fourPegNaive(secret, twiceOver, GetParam()),
                  reference::naive_algorithm_prime(secret, twiceOver));
    }
    // Secrets of other lengths against four-peg candidates: RRRRB answers
    // RRRR with (0, 4), which keeps nothing.
    for (const Code& secret : codesOf({"RRRRB", "RRY", "", "PPPPPP"})) {
        SCOPED_TRACE(testing::PrintToString(secret));
        EXPECT_EQ(fourPegNaive(secret, store(), GetParam()),
                  reference::naive_algorithm_prime(secret, store()));
        EXPECT_EQ(fourPegNaive(secret, mixed, GetParam()), reference::naive_algorithm_prime(secret, mixed));
    }
}

TEST_P(KernelTest, MinimaxGamesMatchTheChosenKernel) {
    Count total = 0;
    for (const Code& secret : store()) {
        const Codes games = fourPegMinimax(secret, openingGuess, store(), GetParam());
        ASSERT_EQ(games, knuths_algorithm(secret)) << testing::PrintToString(secret);
        total += static_cast<Count>(games.size());
    }
    EXPECT_EQ(total, 5828);
    const Codes mixed = codesOf({"PPPP", "RRRR", "YRYR", "RRRR", "RYRY", "BBGO", "YRYR", "GGGG"});
    Codes secrets = mixed;
    secrets.insert(secrets.end(), {codeOf("RRRRB"), codeOf("RRY"), codeOf("")});  // other lengths too
    for (const Code& secret : secrets) {
        for (const Code& guess : {openingGuess, codeOf("RRRR")}) {
            EXPECT_EQ(fourPegMinimax(secret, guess, mixed, GetParam()),
                      reference::knuths_algorithm_prime(secret, guess, mixed));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRunnableKernel, KernelTest, testing::ValuesIn(kernel::runnable()),
                         [](const testing::TestParamInfo<Kernel>& test) {
                             return std::string(kernel::nameOf(test.param));
                         });

TEST(Kernels, TheChosenOneIsTheWidestRunnable) {
    ASSERT_FALSE(kernel::runnable().empty());
    EXPECT_EQ(kernel::runnable().front(), Kernel::Baseline);
    EXPECT_EQ(kernel::chosen(), kernel::runnable().back());
    EXPECT_TRUE(std::is_sorted(kernel::runnable().begin(), kernel::runnable().end()));
}

}  // namespace
}  // namespace pegsolve
