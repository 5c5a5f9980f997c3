#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "MinimaxKernel.h"
#include "Pegsolve.h"
#include "Reference.h"
#include "TestCodes.h"

namespace pegsolve {
namespace {

// The opening guess is a compile-time constant, usable where one is required.
static_assert(openingGuess.size() == 4);
static_assert(openingGuess == Code{Color::Red, Color::Red, Color::Yellow, Color::Yellow});

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

// Place of a four-peg code in `store`: the first position varies slowest.
std::size_t storeIndex(const Code& code) {
    std::size_t index = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        index = index * 6 + static_cast<std::size_t>(code[i]);
    }
    return index;
}

// The games of one strategy against every secret of `store`, in store order.
// Each whole-store run is played once per test process and shared by the
// tests that look at it.
std::vector<Codes> playEverySecret(Codes (*strategy)(const Code&)) {
    std::vector<Codes> games;
    for (const Code& secret : store()) {
        games.push_back(strategy(secret));
    }
    return games;
}

const std::vector<Codes>& naiveGames() {
    static const std::vector<Codes> games = playEverySecret(naive_algorithm);
    return games;
}

const std::vector<Codes>& minimaxGames() {
    static const std::vector<Codes> games = playEverySecret(knuths_algorithm);
    return games;
}

// Number of guesses -> number of secrets that took that many.
std::map<std::size_t, Count> spreadOf(const std::vector<Codes>& games) {
    std::map<std::size_t, Count> spread;
    for (const Codes& game : games) {
        ++spread[game.size()];
    }
    return spread;
}

Count totalGuesses(const std::vector<Codes>& games) {
    Count total = 0;
    for (const Codes& game : games) {
        total += static_cast<Count>(game.size());
    }
    return total;
}

// The secrets, in store order, whose game took exactly `guesses` guesses.
Codes secretsTaking(const std::vector<Codes>& games, std::size_t guesses) {
    Codes secrets;
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (games[i].size() == guesses) {
            secrets.push_back(store()[i]);
        }
    }
    return secrets;
}

// Checks what holds for every game started from all of `store`: it ends with
// the secret, never repeats a guess, and every guess is consistent with the
// reactions that the earlier guesses received.
void expectSoundGame(const Code& secret, const Codes& game) {
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(game.back(), secret);
    for (std::size_t later = 1; later < game.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            EXPECT_NE(game[earlier], game[later]) << "guess " << later << " repeats guess " << earlier;
            EXPECT_EQ(reaction(game[later], game[earlier]), reaction(secret, game[earlier]))
                << "guess " << later << " contradicts the reaction to guess " << earlier;
        }
    }
}

// Replays `guesses` against `secret`, narrowing `candidates` after each one,
// and returns how many candidates were left after each guess.
std::vector<Count> remainingAfterEachGuess(const Code& secret, const Codes& guesses,
                                           std::span<const Code> candidates) {
    std::vector<Count> remaining;
    Codes current(candidates.begin(), candidates.end());
    for (const Code& guess : guesses) {
        current = filtOnReac(reaction(guess, secret), guess, current);
        remaining.push_back(static_cast<Count>(current.size()));
    }
    return remaining;
}

// The candidates of the minimax strategy's second turn: one class for each
// reaction to the opening guess, with its expected choice and outcome.
struct SecondTurn {
    Reaction reaction;
    Count secrets;           // codes of store giving this reaction to the opening guess
    Count candidates;        // what the narrowing keeps: none for (0, 4)
    std::string_view guess;  // the second guess; "" when there is none
    Count score;             // its minRemove; 0 when it is not scored
    Count sharing;           // candidates with that greatest score
    Count guessesInAll;      // over the games of every secret of the class
};

constexpr std::array<SecondTurn, 14> secondTurns = {{
    {{0, 0}, 256, 256, "BBGO", 210, 144, 1175},
    {{0, 1}, 256, 256, "RBGG", 212, 48, 1178},
    {{0, 2}, 114, 114, "RRBG", 86, 72, 512},
    {{0, 3}, 20, 20, "RRYB", 12, 16, 87},
    {{0, 4}, 1, 0, "", 0, 0, 1},
    {{1, 0}, 256, 256, "YBGG", 212, 48, 1178},
    {{1, 1}, 208, 208, "RBRG", 169, 96, 940},
    {{1, 2}, 32, 32, "RYYB", 26, 32, 125},
    {{2, 0}, 96, 96, "YBRG", 74, 48, 408},
    {{2, 1}, 36, 36, "RYRB", 29, 32, 147},
    {{2, 2}, 4, 4, "RYRY", 2, 4, 12},
    {{3, 0}, 16, 16, "YYRB", 10, 16, 63},
    {{3, 1}, 0, 0, "", 0, 0, 0},
    {{4, 0}, 1, 1, "YYRR", 0, 0, 2},  // the only candidate, taken unscored
}};

Codes secondTurnCandidates(const SecondTurn& turn) {
    return filtOnReac(turn.reaction, openingGuess, store());
}

// The four candidates left after the reaction (2, 2) to the opening guess.
Codes twoTwoCandidates() {
    return codesOf({"RYRY", "RYYR", "YRRY", "YRYR"});
}

// ---------------------------------------------------------------------------
// Naive strategy
// ---------------------------------------------------------------------------

struct Game {
    std::string_view secret;
    Codes guesses;
    std::vector<Count> remaining;  // candidates left after each guess
};

TEST(NaiveStrategy, WorkedGames) {
    const std::vector<Game> games = {
        {"RRRR", codesOf({"RRRR"}), {0}},
        {"RRRY", codesOf({"RRRR", "RRRY"}), {20, 0}},
        {"PPPP", codesOf({"RRRR", "YYYY", "BBBB", "GGGG", "OOOO", "PPPP"}), {625, 256, 81, 16, 1, 0}},
        {"PPPO",
         codesOf({"RRRR", "YYYY", "BBBB", "GGGG", "OOOO", "OPPP", "POPP", "PPOP", "PPPO"}),
         {625, 256, 81, 16, 4, 3, 2, 1, 0}},
    };
    for (const Game& game : games) {
        SCOPED_TRACE(game.secret);
        const Code secret = codeOf(game.secret);
        const Codes guesses = naive_algorithm(secret);
        EXPECT_EQ(guesses, game.guesses);
        EXPECT_EQ(naive_algorithm_prime(secret, store()), guesses);
        EXPECT_EQ(remainingAfterEachGuess(secret, guesses, store()), game.remaining);
    }
}

TEST(NaiveStrategy, OtherCandidateSequences) {
    struct Case {
        std::string_view what;
        std::string_view secret;
        Codes candidates;
        Codes guesses;
    };
    const std::vector<Case> cases = {
        {"no candidates", "RRRR", {}, {}},
        // RRYY answers RRRY with (0, 3), not the (0, 0) that BBBB gives.
        {"secret missing", "BBBB", codesOf({"RRRY", "RRYY"}), codesOf({"RRRY"})},
        {"repeated code", "RRRY", codesOf({"RRRR", "RRRR", "RRRY"}), codesOf({"RRRR", "RRRY"})},
        // The reaction (0, 4) keeps no candidate, not even a copy of the secret.
        {"repeated secret", "RRRR", codesOf({"RRRR", "RRRR"}), codesOf({"RRRR"})},
        {"not in store order", "RRRR", codesOf({"YYYY", "RRRR"}), codesOf({"YYYY", "RRRR"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(naive_algorithm_prime(codeOf(c.secret), c.candidates), c.guesses);
    }
}

TEST(NaiveStrategy, EveryGameFromStore) {
    const std::vector<Codes>& games = naiveGames();
    ASSERT_EQ(games.size(), store().size());
    EXPECT_EQ(totalGuesses(games), 7471);
    const std::map<std::size_t, Count> spread = {{1, 1},   {2, 4},   {3, 25}, {4, 108}, {5, 305},
                                                 {6, 602}, {7, 196}, {8, 49}, {9, 6}};
    EXPECT_EQ(spreadOf(games), spread);
    EXPECT_EQ(secretsTaking(games, 9), codesOf({"OPOG", "PGBO", "POOO", "POOP", "PPOG", "PPPO"}));
    EXPECT_EQ(secretsTaking(games, 2), codesOf({"RRRY", "RRYY", "RYYY", "YYYY"}));

    for (std::size_t i = 0; i < games.size(); ++i) {
        const Code& secret = store()[i];
        SCOPED_TRACE(testing::PrintToString(secret));
        expectSoundGame(secret, games[i]);
        EXPECT_EQ(games[i].front(), store().front());
        // Guesses are taken from the front of candidates that keep store order.
        for (std::size_t turn = 1; turn < games[i].size(); ++turn) {
            EXPECT_LT(storeIndex(games[i][turn - 1]), storeIndex(games[i][turn]));
        }
    }
}

// ---------------------------------------------------------------------------
// Minimax choice
// ---------------------------------------------------------------------------

TEST(MinimaxChoice, TiesGoToTheFirstInSequenceOrder) {
    const Codes candidates = twoTwoCandidates();
    EXPECT_EQ(minimax::scores(candidates), (std::vector<Count>{2, 2, 2, 2}));
    EXPECT_EQ(maxMinRemove(candidates), codeOf("RYRY"));

    const Codes reversed(candidates.rbegin(), candidates.rend());
    EXPECT_EQ(maxMinRemove(reversed), codeOf("YRYR"));
}

TEST(MinimaxChoice, SingleCandidateIsReturned) {
    for (const Code& only : {codeOf("YYRR"), codeOf("RRYY"), codeOf("")}) {
        SCOPED_TRACE(testing::PrintToString(only));
        EXPECT_EQ(maxMinRemove(Codes{only}), only);
    }
}

TEST(MinimaxChoice, OnlyCandidatesAreChosen) {
    const Codes candidates = twoTwoCandidates();
    // RYRB tells all four apart, so it would score higher than any of them.
    EXPECT_EQ(minRemove(codeOf("RYRB"), candidates), 3);
    EXPECT_EQ(minRemove(codeOf("RYRY"), candidates), 2);
    EXPECT_EQ(maxMinRemove(candidates), codeOf("RYRY"));
}

TEST(MinimaxChoice, AllOfStore) {
    const std::vector<Count> scores = minimax::scores(store());
    ASSERT_EQ(scores.size(), store().size());
    EXPECT_EQ(*std::max_element(scores.begin(), scores.end()), 1040);
    EXPECT_EQ(std::count(scores.begin(), scores.end(), 1040), 90);
    EXPECT_EQ(minimax::bestCandidate(store()), 7U);
    EXPECT_EQ(maxMinRemove(store()), openingGuess);
}

TEST(MinimaxChoice, SecondTurnOfTheMinimaxStrategy) {
    for (const SecondTurn& turn : secondTurns) {
        SCOPED_TRACE(testing::PrintToString(turn.reaction));
        const Codes candidates = secondTurnCandidates(turn);
        ASSERT_EQ(static_cast<Count>(candidates.size()), turn.candidates);
        if (candidates.empty()) {
            continue;
        }
        EXPECT_EQ(maxMinRemove(candidates), codeOf(turn.guess));
        if (turn.score == 0) {
            continue;
        }
        const std::vector<Count> scores = minimax::scores(candidates);
        const auto best = std::max_element(scores.begin(), scores.end());
        EXPECT_EQ(*best, turn.score);
        EXPECT_EQ(std::count(scores.begin(), scores.end(), turn.score), turn.sharing);
        EXPECT_EQ(candidates[static_cast<std::size_t>(best - scores.begin())], codeOf(turn.guess));
    }
}

TEST(MinimaxChoiceDeathTest, EmptySequenceEndsTheProcess) {
    EXPECT_EXIT((void)maxMinRemove(Codes{}), testing::ExitedWithCode(1),
                "pegsolve: maxMinRemove needs at least one candidate");
}

// ---------------------------------------------------------------------------
// The fast minimax kernel against the plain definitions
// ---------------------------------------------------------------------------

// The plain definitions allocate at every step. Optimised builds check them
// against every candidate; unoptimised ones (the sanitizer build among them)
// check a spread of candidates on large sequences, so that the suite stays
// quick there too.
#ifdef NDEBUG
constexpr std::size_t referenceSampleSize = 0;  // no sampling
#else
constexpr std::size_t referenceSampleSize = 12;
#endif

// Indices of the candidates to check against the plain definition: all of
// them, or an even spread with the first and the last.
std::vector<std::size_t> referenceIndices(std::size_t count) {
    std::vector<std::size_t> indices;
    const std::size_t stride =
        referenceSampleSize == 0 || count <= 3 * referenceSampleSize ? 1 : count / referenceSampleSize;
    for (std::size_t i = 0; i < count; i += stride) {
        indices.push_back(i);
    }
    if (!indices.empty() && indices.back() != count - 1) {
        indices.push_back(count - 1);
    }
    return indices;
}

// Every kernel this processor runs gives the scores `expected`.
void expectEveryKernelGives(std::span<const Code> candidates, const std::vector<Count>& expected) {
    for (const minimax::KernelWidth width : minimax::runnableWidths()) {
        EXPECT_EQ(minimax::scores(candidates, width), expected)
            << "kernel of " << static_cast<std::size_t>(width) << "-byte registers";
    }
}

// Compares the kernel's scores and choice with the plain definitions on one
// candidate sequence of two or more codes.
void expectKernelMatchesReference(std::span<const Code> candidates) {
    const std::vector<Count> scores = minimax::scores(candidates);
    ASSERT_EQ(scores.size(), candidates.size());
    expectEveryKernelGives(candidates, scores);
    const std::vector<std::size_t> checked = referenceIndices(candidates.size());
    for (const std::size_t i : checked) {
        EXPECT_EQ(scores[i], reference::minRemove(candidates[i], candidates))
            << "candidate " << i << ", " << testing::PrintToString(candidates[i]);
        EXPECT_EQ(minimax::groupedMinRemove(candidates[i], candidates), scores[i]) << "candidate " << i;
    }

    const auto firstBest =
        static_cast<std::size_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
    EXPECT_EQ(minimax::bestCandidate(candidates), firstBest);
    EXPECT_EQ(maxMinRemove(candidates), candidates[firstBest]);
    if (checked.size() == candidates.size()) {
        EXPECT_EQ(maxMinRemove(candidates), reference::maxMinRemove(candidates));
    }
}

TEST(MinimaxKernel, MatchesPlainDefinitionOnSecondTurnCandidates) {
    for (const SecondTurn& turn : secondTurns) {
        SCOPED_TRACE(testing::PrintToString(turn.reaction));
        const Codes candidates = secondTurnCandidates(turn);
        if (candidates.size() >= 2) {
            expectKernelMatchesReference(candidates);
        } else if (candidates.size() == 1) {
            EXPECT_EQ(maxMinRemove(candidates), reference::maxMinRemove(candidates));
        }
    }
}

TEST(MinimaxKernel, MatchesPlainDefinitionOnAllOfStore) {
    const std::vector<Count> scores = minimax::scores(store());
    ASSERT_EQ(scores.size(), store().size());
    expectEveryKernelGives(store(), scores);
    // A stride prime to 6 meets every colour at every position.
    for (std::size_t i = 0; i < store().size(); i += 97) {
        SCOPED_TRACE(testing::PrintToString(store()[i]));
        EXPECT_EQ(scores[i], reference::minRemove(store()[i], store()));
    }
    for (const std::string_view guess : {"RRYY", "RRRR", "RRYB", "RYBG", "PPPP"}) {
        SCOPED_TRACE(guess);
        EXPECT_EQ(scores[storeIndex(codeOf(guess))], reference::minRemove(codeOf(guess), store()));
    }
}

TEST(MinimaxKernel, MatchesPlainDefinitionOnALongSequence) {
    // Far more than 255 candidates, all but one answering RRRR with (0, 0),
    // so that a byte counter that is never emptied overflows.
    Codes sameAnswer(4200, codeOf("YYYY"));
    sameAnswer.push_back(codeOf("RRRR"));
    std::vector<Count> expected(4200, 4200);  // every copy of YYYY removes all but RRRR
    expected.push_back(1);
    EXPECT_EQ(minimax::scores(sameAnswer), expected);
    expectEveryKernelGives(sameAnswer, expected);
    EXPECT_EQ(reference::minRemove(sameAnswer.front(), sameAnswer), 4200);
    EXPECT_EQ(reference::minRemove(sameAnswer.back(), sameAnswer), 1);
    EXPECT_EQ(minimax::bestCandidate(sameAnswer), 0U);
}

TEST(MinimaxKernel, MatchesPlainDefinitionOnHandMadeSequences) {
    struct Case {
        std::string_view what;
        Codes candidates;
        std::size_t choice;  // index of the chosen candidate
    };
    const std::vector<Case> cases = {
        {"two codes", codesOf({"PPPP", "RRRR"}), 0},
        {"copies of the best first", codesOf({"RRRR", "RRRR", "RRRY"}), 0},
        {"copies of the best last", codesOf({"RRRY", "RRRR", "RRRR"}), 1},
        // Every reaction is (0, 4), so every score is the number of candidates.
        {"one code three times", codesOf({"RRYY", "RRYY", "RRYY"}), 0},
        {"ties in reverse store order", codesOf({"YRYR", "YRRY", "RYYR", "RYRY"}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectKernelMatchesReference(c.candidates);
        EXPECT_EQ(minimax::bestCandidate(c.candidates), c.choice);
    }
    EXPECT_EQ(minimax::scores(codesOf({"RRRR", "RRRR", "RRRY"})), (std::vector<Count>{2, 2, 1}));

    // Every length up to 33 leaves every remainder that a pass over registers
    // of 16 or 32 guesses can leave. The codes are spread over the
    // store out of order, and the later ones repeat earlier ones.
    Codes mixed;
    for (std::size_t i = 0; i < 33; ++i) {
        mixed.push_back(store()[(i % 24) * 389 % store().size()]);
    }
    for (std::size_t length = 2; length <= mixed.size(); ++length) {
        SCOPED_TRACE(testing::Message() << "first " << length << " of the mixed sequence");
        expectKernelMatchesReference(std::span<const Code>(mixed).first(length));
    }
}

// ---------------------------------------------------------------------------
// Minimax strategy
// ---------------------------------------------------------------------------

TEST(MinimaxStrategy, WorkedGames) {
    const std::vector<Game> games = {
        {"RRYY", codesOf({"RRYY"}), {0}},
        {"YYRR", codesOf({"RRYY", "YYRR"}), {1, 0}},
        {"RYRY", codesOf({"RRYY", "RYRY"}), {4, 0}},
        {"RRYP", codesOf({"RRYY", "RRYB", "RRYR", "RRYG", "RRYO", "RRYP"}), {20, 4, 3, 2, 1, 0}},
        {"RRRR", codesOf({"RRYY", "RRBG", "ROYG", "RRRR"}), {114, 21, 4, 0}},
        {"PPPP", codesOf({"RRYY", "BBGO", "PPPP"}), {256, 1, 0}},
    };
    for (const Game& game : games) {
        SCOPED_TRACE(game.secret);
        const Code secret = codeOf(game.secret);
        const Codes guesses = knuths_algorithm(secret);
        EXPECT_EQ(guesses, game.guesses);
        EXPECT_EQ(knuths_algorithm_prime(secret, openingGuess, store()), guesses);
        EXPECT_EQ(remainingAfterEachGuess(secret, guesses, store()), game.remaining);
    }
}

TEST(MinimaxStrategy, RedRedYellowPurpleTurnByTurn) {
    struct Turn {
        Codes candidates;
        std::vector<Count> scores;  // empty when the only candidate is taken unscored
        std::string_view guess;
    };
    const std::vector<Turn> laterTurns = {
        {codesOf({"RRRY", "RRYR", "RRYB", "RRYG", "RRYO", "RRYP", "RRBY", "RRGY", "RROY", "RRPY",
                  "RYYY", "RBYY", "RGYY", "ROYY", "RPYY", "YRYY", "BRYY", "GRYY", "ORYY", "PRYY"}),
         {10, 10, 12, 12, 12, 12, 12, 12, 12, 12, 10, 12, 12, 12, 12, 10, 12, 12, 12, 12},
         "RRYB"},
        {codesOf({"RRYR", "RRYG", "RRYO", "RRYP"}), {1, 1, 1, 1}, "RRYR"},
        {codesOf({"RRYG", "RRYO", "RRYP"}), {1, 1, 1}, "RRYG"},
        {codesOf({"RRYO", "RRYP"}), {1, 1}, "RRYO"},
        {codesOf({"RRYP"}), {}, "RRYP"},
    };
    const Code secret = codeOf("RRYP");
    const Reaction opening = reaction(openingGuess, secret);
    EXPECT_EQ(opening, (Reaction{0, 3}));
    Codes candidates = filtOnReac(opening, openingGuess, store());
    for (std::size_t i = 0; i < laterTurns.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "guess " << i + 2);
        const Turn& turn = laterTurns[i];
        ASSERT_EQ(candidates, turn.candidates);
        if (!turn.scores.empty()) {
            EXPECT_EQ(minimax::scores(candidates), turn.scores);
        }
        const Code guess = maxMinRemove(candidates);
        EXPECT_EQ(guess, codeOf(turn.guess));
        candidates = filtOnReac(reaction(guess, secret), guess, candidates);
    }
    EXPECT_TRUE(candidates.empty());
}

TEST(MinimaxStrategy, RedRedRedRedEndsOnFourTiedCandidates) {
    const Code secret = codeOf("RRRR");
    Codes candidates = store();
    for (const std::string_view guess : {"RRYY", "RRBG", "ROYG"}) {
        candidates = filtOnReac(reaction(codeOf(guess), secret), codeOf(guess), candidates);
    }
    EXPECT_EQ(candidates, codesOf({"RRRR", "RRRP", "RRPR", "RRPP"}));
    EXPECT_EQ(minimax::scores(candidates), (std::vector<Count>{2, 2, 2, 2}));
}

TEST(MinimaxStrategy, OtherGuessArgumentsAndCandidates) {
    struct Case {
        std::string_view what;
        std::string_view secret;
        std::string_view guess;
        Codes candidates;
        Codes guesses;
    };
    const std::vector<Case> cases = {
        {"no candidates", "RRRR", "RRYY", {}, {}},
        {"no candidates, other guess argument", "RRRR", "", {}, {}},
        // The opening guess is made although it is no candidate.
        {"opening guess not a candidate", "RRRR", "RRYY", codesOf({"RRRR"}), codesOf({"RRYY", "RRRR"})},
        {"secret missing", "BBBB", "RRYY", codesOf({"RRRR"}), codesOf({"RRYY"})},
        {"repeated secret", "RRYY", "RRYY", codesOf({"RRYY", "RRYY"}), codesOf({"RRYY"})},
        // Any guess argument but the opening guess makes the first turn a scored one.
        {"four pegs", "RRRR", "RRRR", codesOf({"RRRR"}), codesOf({"RRRR"})},
        {"four pegs, differing last", "RRRR", "RRYB", codesOf({"RRRR"}), codesOf({"RRRR"})},
        {"three pegs", "RRRR", "RRY", codesOf({"RRRR"}), codesOf({"RRRR"})},
        {"five pegs", "RRRR", "RRYYR", codesOf({"RRRR"}), codesOf({"RRRR"})},
        {"no pegs", "RRRR", "", codesOf({"RRRR"}), codesOf({"RRRR"})},
        // RRRR scores 2 against 1 for RRRY; both copies leave together.
        {"repeated code", "RRRY", "RRRR", codesOf({"RRRR", "RRRR", "RRRY"}), codesOf({"RRRR", "RRRY"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(knuths_algorithm_prime(codeOf(c.secret), codeOf(c.guess), c.candidates), c.guesses);
    }
}

TEST(MinimaxStrategy, ScoredFirstTurnOverAllOfStoreOpensTheSame) {
    for (const std::string_view secret : {"RRYP", "PPPP", "YYRR"}) {
        for (const std::string_view guess : {"", "RRRR", "RRYYR"}) {
            SCOPED_TRACE(testing::Message() << secret << " with the guess argument \"" << guess << '"');
            EXPECT_EQ(knuths_algorithm_prime(codeOf(secret), codeOf(guess), store()),
                      knuths_algorithm(codeOf(secret)));
        }
    }
}

TEST(MinimaxStrategy, MatchesPlainStrategyOnSmallSecondTurns) {
    for (const SecondTurn& turn : secondTurns) {
        const Codes candidates = secondTurnCandidates(turn);
        if (candidates.empty() || candidates.size() > 36) {
            continue;
        }
        const Code& secret = candidates.front();
        SCOPED_TRACE(testing::PrintToString(secret));
        EXPECT_EQ(knuths_algorithm(secret), reference::knuths_algorithm_prime(secret, openingGuess, store()));
    }
}

TEST(MinimaxStrategy, EveryGameFromStore) {
    const std::vector<Codes>& games = minimaxGames();
    ASSERT_EQ(games.size(), store().size());
    EXPECT_EQ(totalGuesses(games), 5828);
    const std::map<std::size_t, Count> spread = {{1, 1}, {2, 12}, {3, 99}, {4, 468}, {5, 662}, {6, 54}};
    EXPECT_EQ(spreadOf(games), spread);
    const Codes takingSix = secretsTaking(games, 6);
    ASSERT_FALSE(takingSix.empty());
    EXPECT_EQ(takingSix.front(), codeOf("RRYP"));

    for (std::size_t i = 0; i < games.size(); ++i) {
        const Code& secret = store()[i];
        SCOPED_TRACE(testing::PrintToString(secret));
        expectSoundGame(secret, games[i]);
        EXPECT_EQ(games[i].front(), openingGuess);
    }
}

TEST(MinimaxStrategy, SecondTurnClasses) {
    const std::vector<Codes>& games = minimaxGames();
    ASSERT_EQ(games.size(), store().size());
    for (const SecondTurn& turn : secondTurns) {
        SCOPED_TRACE(testing::PrintToString(turn.reaction));
        Count secrets = 0;
        Count guesses = 0;
        for (std::size_t i = 0; i < games.size(); ++i) {
            if (reaction(openingGuess, store()[i]) != turn.reaction) {
                continue;
            }
            ++secrets;
            guesses += static_cast<Count>(games[i].size());
            // Secrets of one class face the same candidates, so the same choice.
            if (!turn.guess.empty()) {
                ASSERT_GE(games[i].size(), 2U);
                EXPECT_EQ(games[i][1], codeOf(turn.guess));
            }
        }
        EXPECT_EQ(secrets, turn.secrets);
        EXPECT_EQ(guesses, turn.guessesInAll);
    }
}

}  // namespace
}  // namespace pegsolve
