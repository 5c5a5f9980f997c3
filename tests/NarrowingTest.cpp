/*
 * Checks how a guess and a reaction narrow a candidate list, from tiny lists up to the whole of
 * store(). filtOnReac gives the surviving candidates, computeRemove the number dropped, and
 * minRemove the smallest such number over the listed reactions, so the three are asserted together
 * on the same data. Expected values are literals worked out by hand or counted, and the larger
 * tests also compare with the plain versions in the reference namespace. The tests share no
 * mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "Pegsolve.h"
#include "Reference.h"
#include "TestCodes.h"

namespace pegsolve {
namespace {

// The first number counts right colours in wrong positions, the second counts agreeing positions.
constexpr Reaction correct{0, 4};

// With nothing to keep, the count removed is 0 - 0 for every reaction, so the minimum is 0 as
// well.
TEST(Narrowing, NoCandidatesKeepNothingAndRemoveNothing) {
    const Codes none;
    for (const Reaction& r : reactions()) {
        SCOPED_TRACE(testing::PrintToString(r));
        EXPECT_TRUE(filtOnReac(r, openingGuess, none).empty());
        EXPECT_EQ(computeRemove(r, openingGuess, none), 0);
    }
    EXPECT_EQ(minRemove(openingGuess, none), 0);
}

// The guess scores (0, 4) against itself, which keeps nothing, and no other listed reaction
// matches it. Each therefore removes 1 of 1.
TEST(Narrowing, ASingleCandidateEqualToTheGuessIsRemovedByEveryReaction) {
    const Codes candidates{openingGuess};
    for (const Reaction& r : reactions()) {
        SCOPED_TRACE(testing::PrintToString(r));
        EXPECT_TRUE(filtOnReac(r, openingGuess, candidates).empty());
        EXPECT_EQ(computeRemove(r, openingGuess, candidates), 1);
    }
    EXPECT_EQ(minRemove(openingGuess, candidates), 1);
}

TEST(Narrowing, TheGuessAmongTheCandidatesIsNeverKept) {
    const Codes candidates = codesOf({"RRYY", "RRYB"});
    EXPECT_TRUE(filtOnReac(correct, openingGuess, candidates).empty());
    // RRYB agrees with RRYY in three positions and its B has no partner, hence (0, 3). That
    // reaction removes 2 - 1 = 1 and every other one removes both, so the minimum is 1.
    EXPECT_EQ(filtOnReac({0, 3}, openingGuess, candidates), codesOf({"RRYB"}));
    for (const Reaction& r : reactions()) {
        SCOPED_TRACE(testing::PrintToString(r));
        EXPECT_EQ(computeRemove(r, openingGuess, candidates), (r == Reaction{0, 3} ? 1 : 2));
    }
    EXPECT_EQ(minRemove(openingGuess, candidates), 1);
}

// None of these codes shares a colour with RRYY, so all score (0, 0). That reaction removes 3 - 3
// = 0, and the others match nothing and remove all 3.
TEST(Narrowing, CandidatesSharingOneReactionAreAllKeptInOrder) {
    const Codes candidates = codesOf({"BBBB", "GGGG", "BGOP"});
    EXPECT_EQ(filtOnReac({0, 0}, openingGuess, candidates), candidates);
    for (const Reaction& r : reactions()) {
        SCOPED_TRACE(testing::PrintToString(r));
        EXPECT_EQ(computeRemove(r, openingGuess, candidates), (r == Reaction{0, 0} ? 0 : 3));
    }
    EXPECT_EQ(minRemove(openingGuess, candidates), 0);
}

TEST(Narrowing, KeepsTheInputOrderAndEveryRepeat) {
    const Codes candidates = codesOf({"YYRR", "RYRY", "BBBB", "RYYR", "YRRY"});
    // RYRY agrees with RRYY in its first and last pegs, and its middle two are swapped, giving (2,
    // 2). YYRR has every peg misplaced, giving (4, 0).
    EXPECT_EQ(filtOnReac({2, 2}, openingGuess, candidates), codesOf({"RYRY", "RYYR", "YRRY"}));
    EXPECT_EQ(filtOnReac({4, 0}, openingGuess, candidates), codesOf({"YYRR"}));

    // Repeats count one by one: RYRY three times and YRRY once are kept, so 6 - 4 = 2 are removed.
    const Codes repeated = codesOf({"RYRY", "BBBB", "YRRY", "RYRY", "YYRR", "RYRY"});
    EXPECT_EQ(filtOnReac({2, 2}, openingGuess, repeated), codesOf({"RYRY", "YRRY", "RYRY", "RYRY"}));
    EXPECT_EQ(computeRemove({2, 2}, openingGuess, repeated), 2);
}

// (0, 4) keeps nothing by its two values alone: five-peg codes that differ
// from the guess in one position also score (0, 4) against it.
TEST(Narrowing, TheCorrectReactionKeepsNothingWhateverTheLengths) {
    const Code guess = codeOf("RRYYB");
    const Codes candidates = codesOf({"RRYYG", "RRYYO", "RRYYP"});
    // The assertions below mean something only if these codes really score (0, 4), so that is
    // established first.
    for (const Code& candidate : candidates) {
        ASSERT_EQ(reaction(candidate, guess), correct) << testing::PrintToString(candidate);
    }
    EXPECT_TRUE(filtOnReac(correct, guess, candidates).empty());
    EXPECT_EQ(computeRemove(correct, guess, candidates), 3);
    // No other listed reaction matches these codes, so even the best group is empty: 3 - 0.
    EXPECT_EQ(minRemove(guess, candidates), 3);
}

TEST(Narrowing, TheOpeningGuessAgainstStore) {
    // In each row kept and removed add up to 1296, the size of store().
    struct Row {
        Reaction r;
        std::size_t kept;
        Count removed;
    };
    // (3, 1) keeps nothing here: it needs a rearrangement of RRYY that agrees in exactly one
    // position, and those agree in 0, 2 or 4.
    const std::array<Row, 14> rows{{{{0, 0}, 256, 1040},
                                    {{0, 1}, 256, 1040},
                                    {{0, 2}, 114, 1182},
                                    {{0, 3}, 20, 1276},
                                    {{0, 4}, 0, 1296},
                                    {{1, 0}, 256, 1040},
                                    {{1, 1}, 208, 1088},
                                    {{1, 2}, 32, 1264},
                                    {{2, 0}, 96, 1200},
                                    {{2, 1}, 36, 1260},
                                    {{2, 2}, 4, 1292},
                                    {{3, 0}, 16, 1280},
                                    {{3, 1}, 0, 1296},
                                    {{4, 0}, 1, 1295}}};
    std::size_t keptInAll = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.r));
        const Codes kept = filtOnReac(row.r, openingGuess, store());
        EXPECT_EQ(kept.size(), row.kept);
        EXPECT_EQ(kept, reference::filtOnReac(row.r, openingGuess, store()));
        EXPECT_EQ(computeRemove(row.r, openingGuess, store()), row.removed);
        keptInAll += kept.size();
    }
    // Every code but the guess itself is kept by exactly one reaction.
    EXPECT_EQ(keptInAll, 1295U);
    // The smallest value in the removed column, set by the groups of 256: 1296 - 256.
    EXPECT_EQ(minRemove(openingGuess, store()), 1040);
}

TEST(Narrowing, MinRemoveOfListedGuessesAgainstStore) {
    struct Row {
        std::string_view guess;
        Count minRemove;
    };
    // For RRRR the largest group is the 5 * 5 * 5 * 5 = 625 codes without Red, so 1296 - 625 =
    // 671.
    const std::array<Row, 5> rows{
        {{"RRRR", 671}, {"RRRY", 979}, {"RRYB", 1020}, {"RYBG", 984}, {"RRYY", 1040}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.guess);
        const Code guess = codeOf(row.guess);
        EXPECT_EQ(minRemove(guess, store()), row.minRemove);
        EXPECT_EQ(reference::minRemove(guess, store()), row.minRemove);
    }
}

TEST(Narrowing, MinRemoveAgreesWithThePlainDefinitionAcrossStore) {
    // The stride picks ten guesses, at places 0, 131 and so on to 1179, so the plain definition is
    // not run for all 1296.
    for (std::size_t place = 0; place < store().size(); place += 131) {
        const Code& guess = store()[place];
        SCOPED_TRACE(testing::PrintToString(guess));
        EXPECT_EQ(minRemove(guess, store()), reference::minRemove(guess, store()));
    }
}

// One guess with its candidates and the minRemove expected for them.
struct Sequence {
    std::string_view name;
    Code guess;
    Codes candidates;
    Count minRemove;
};

// Hand-made candidate sequences with repeats and codes of other lengths.
// Each expected value is worked out in the comment above it.
std::vector<Sequence> handMadeSequences() {
    // The order matters: the last test takes the five-peg sequence by its index, 2.
    return {
        // (2, 2) five times (RYRY thrice), (0, 0) twice, (4, 0) once: 8 - 5.
        {"four pegs with repeats", openingGuess,
         codesOf({"YYRR", "RYRY", "BBBB", "RYRY", "RYYR", "YRRY", "RYRY", "BBBB"}), 3},
        // RYB scores (0, 3) against itself: listed and not (0, 4), so its
        // three copies are the largest group: 9 - 3.
        {"three pegs", codeOf("RYB"),
         codesOf({"RYB", "BRY", "RRR", "RYB", "YYY", "GOP", "BRY", "RYG", "RYB"}), 6},
        // RRYYB (0, 5) x3, RRYBG (1, 3) x4 and RRYYG (0, 4) x5 are in no
        // group; GGGGG (0, 0) x2 is the largest: 14 - 2.
        {"five pegs", codeOf("RRYYB"),
         codesOf({"RRYBG", "RRYYG", "GGGGG", "RRYYB", "RRYYG", "RRYBG", "RRYYB", "RRYYG", "RRYBG", "GGGGG",
                  "RRYYG", "RRYYB", "RRYBG", "RRYYG"}),
         12},
        // (0, 3) RRY, (0, 4) RRYYB and RRYY twice, (0, 1) R, (0, 0) the empty
        // code and BB, (0, 2) twenty Reds, (4, 0) YYRR: 9 - 2.
        {"mixed lengths", openingGuess,
         codesOf({"RRY", "RRYYB", "R", "", "RRYY", "RRYY", "RRRRRRRRRRRRRRRRRRRR", "YYRR", "BB"}), 7},
    };
}

TEST(Narrowing, HandMadeSequencesAgreeWithThePlainDefinitions) {
    // The listed reactions and some that only other lengths can produce.
    std::vector<Reaction> probes = reactions();
    // Only the five-peg sequence has candidates scoring (1, 3) or (0, 5). Nothing here scores (5,
    // 0) or (0, 20), so those two check that an unmatched reaction keeps nothing.
    probes.insert(probes.end(), {{1, 3}, {0, 5}, {5, 0}, {0, 20}});
    for (const Sequence& sequence : handMadeSequences()) {
        SCOPED_TRACE(sequence.name);
        EXPECT_EQ(minRemove(sequence.guess, sequence.candidates), sequence.minRemove);
        EXPECT_EQ(reference::minRemove(sequence.guess, sequence.candidates), sequence.minRemove);
        for (const Reaction& r : probes) {
            SCOPED_TRACE(testing::PrintToString(r));
            EXPECT_EQ(filtOnReac(r, sequence.guess, sequence.candidates),
                      reference::filtOnReac(r, sequence.guess, sequence.candidates));
            EXPECT_EQ(computeRemove(r, sequence.guess, sequence.candidates),
                      reference::computeRemove(r, sequence.guess, sequence.candidates));
        }
    }
}

// minRemove looks only at listed reactions, while filtOnReac and computeRemove accept any. RRYBG
// against RRYYB agrees in three positions and has B misplaced, so (1, 3) keeps its four copies.
TEST(Narrowing, AReactionOutsideTheListStillNarrowsWhenAskedFor) {
    const Sequence fivePegs = handMadeSequences().at(2);
    EXPECT_EQ(filtOnReac({1, 3}, fivePegs.guess, fivePegs.candidates),
              codesOf({"RRYBG", "RRYBG", "RRYBG", "RRYBG"}));
    // The three copies of the guess score (0, 5) and are kept, unlike under (0, 4), so 14 - 3 =
    // 11. This is below the sequence's minRemove of 12 because (0, 5) is not listed.
    EXPECT_EQ(computeRemove({0, 5}, fivePegs.guess, fivePegs.candidates), 11);
}

}  // namespace
}  // namespace pegsolve
