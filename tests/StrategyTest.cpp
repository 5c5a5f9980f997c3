#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <string_view>
#include <vector>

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

// minRemove of every candidate against the whole sequence: the scores that
// maxMinRemove chooses by.
std::vector<Count> scoresOf(std::span<const Code> candidates) {
    std::vector<Count> scores;
    for (const Code& guess : candidates) {
        scores.push_back(minRemove(guess, candidates));
    }
    return scores;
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

// Codes of other than four pegs: a right guess does not answer (0, 4), so a
// narrowing can keep the guess. A turn whose guess came from the candidates
// and whose narrowing keeps every one of them ends the run.
struct OtherLengthGame {
    std::string_view what;
    std::string_view secret;
    Codes candidates;
    Codes naive;    // the naive strategy's guesses
    Codes minimax;  // the minimax strategy's, with a guess argument other than the opening guess
};

std::vector<OtherLengthGame> otherLengthGames() {
    return {
        // RRY answers itself with (0, 3), which keeps it: one guess ends it.
        {"three pegs, the secret alone", "RRY", codesOf({"RRY"}), codesOf({"RRY"}), codesOf({"RRY"})},
        // The first narrowing drops RRB but keeps RRY, so RRY comes again,
        // and then keeps every candidate.
        {"three pegs, the secret first", "RRY", codesOf({"RRY", "RRB"}), codesOf({"RRY", "RRY"}),
         codesOf({"RRY", "RRY"})},
        // RRB (0, 2) drops itself and keeps RRY; RRY then keeps itself.
        {"three pegs, the secret last", "RRY", codesOf({"RRB", "RRY"}), codesOf({"RRB", "RRY"}),
         codesOf({"RRB", "RRY"})},
        // No candidate is the secret: each guess answers (0, 0), which drops
        // it, since it answers itself with (0, 3).
        {"three pegs, no secret among them", "BBB", codesOf({"RRY", "GGG"}), codesOf({"RRY", "GGG"}),
         codesOf({"RRY", "GGG"})},
        // Five pegs answer themselves with (0, 5): the first turn drops RRYYG
        // and keeps both copies of the secret, the second keeps them all.
        {"five pegs", "RRYYB", codesOf({"RRYYB", "RRYYG", "RRYYB"}), codesOf({"RRYYB", "RRYYB"}),
         codesOf({"RRYYB", "RRYYB"})},
        // RRYYG answers the secret with (0, 4), which keeps no candidate.
        {"five pegs, four agreeing", "RRYYB", codesOf({"RRYYG", "RRYYB"}), codesOf({"RRYYG"}),
         codesOf({"RRYYG"})},
    };
}

TEST(Strategies, EndOnCodesOfOtherLengths) {
    for (const OtherLengthGame& game : otherLengthGames()) {
        SCOPED_TRACE(game.what);
        const Code secret = codeOf(game.secret);
        EXPECT_EQ(naive_algorithm_prime(secret, game.candidates), game.naive);
        EXPECT_EQ(reference::naive_algorithm_prime(secret, game.candidates), game.naive);
        EXPECT_EQ(knuths_algorithm_prime(secret, codeOf("RRR"), game.candidates), game.minimax);
        EXPECT_EQ(reference::knuths_algorithm_prime(secret, codeOf("RRR"), game.candidates), game.minimax);
    }
}

TEST(Strategies, TheOpeningTurnMayKeepEveryCandidate) {
    // RRYY is no candidate; its narrowing keeps RRY, which it was given, and
    // the run goes on to guess RRY, which then keeps itself.
    const Codes candidates = codesOf({"RRY"});
    EXPECT_EQ(knuths_algorithm_prime(codeOf("RRY"), openingGuess, candidates), codesOf({"RRYY", "RRY"}));
    EXPECT_EQ(reference::knuths_algorithm_prime(codeOf("RRY"), openingGuess, candidates),
              codesOf({"RRYY", "RRY"}));
}

// ---------------------------------------------------------------------------
// Minimax choice
// ---------------------------------------------------------------------------

TEST(MinimaxChoice, TiesGoToTheFirstInSequenceOrder) {
    const Codes candidates = twoTwoCandidates();
    EXPECT_EQ(scoresOf(candidates), (std::vector<Count>{2, 2, 2, 2}));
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
    const std::vector<Count> scores = scoresOf(store());
    ASSERT_EQ(scores.size(), store().size());
    EXPECT_EQ(*std::max_element(scores.begin(), scores.end()), 1040);
    EXPECT_EQ(std::count(scores.begin(), scores.end(), 1040), 90);
    EXPECT_EQ(store()[7], openingGuess);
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
        const std::vector<Count> scores = scoresOf(candidates);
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
            EXPECT_EQ(scoresOf(candidates), turn.scores);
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
    EXPECT_EQ(scoresOf(candidates), (std::vector<Count>{2, 2, 2, 2}));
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
