#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "Pegsolve.h"
#include "Reference.h"
#include "TestCodes.h"

namespace pegsolve {
namespace {

struct ScoredPair {
    std::string_view a;
    std::string_view b;
    Count blacks;
    Count sharedColors;  // computeWhite: shared colours, the agreeing positions included
    Reaction reaction;
};

// Checks one pair in both orders, through the engine and through the plain
// definitions (which the whole-store comparison below relies on).
void expectScores(const ScoredPair& pair) {
    SCOPED_TRACE(testing::Message() << '"' << pair.a << "\" against \"" << pair.b << '"');
    const Code a = codeOf(pair.a);
    const Code b = codeOf(pair.b);
    for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, a}}) {
        EXPECT_EQ(computeBlack(first, second), pair.blacks);
        EXPECT_EQ(computeWhite(first, second), pair.sharedColors);
        EXPECT_EQ(reaction(first, second), pair.reaction);
        EXPECT_EQ(reference::computeBlack(first, second), pair.blacks);
        EXPECT_EQ(reference::computeWhite(first, second), pair.sharedColors);
        EXPECT_EQ(reference::reaction(first, second), pair.reaction);
    }
}

TEST(Scoring, WorkedFourPegPairs) {
    const std::array<ScoredPair, 13> pairs{{
        {"RRYY", "RRYY", 4, 4, {0, 4}},
        {"RRYY", "YYRR", 0, 4, {4, 0}},
        {"RRYY", "BBGG", 0, 0, {0, 0}},
        {"RRYY", "RYRY", 2, 4, {2, 2}},
        // The third and fourth Red of b find no partner in a.
        {"RRYY", "RRRR", 2, 2, {0, 2}},
        {"RRYY", "RRYB", 3, 3, {0, 3}},
        {"RRYY", "YRBB", 1, 2, {1, 1}},
        {"RRYY", "YYYR", 1, 3, {2, 1}},
        {"RRYY", "YPPP", 0, 1, {1, 0}},
        {"BRRY", "RRYY", 2, 3, {1, 2}},
        {"RYBG", "RBGY", 1, 4, {3, 1}},
        {"RYBG", "GBYR", 0, 4, {4, 0}},
        {"RRRR", "YYYY", 0, 0, {0, 0}},
    }};
    for (const ScoredPair& pair : pairs) {
        expectScores(pair);
    }
}

TEST(Scoring, WorkedPairsOfOtherLengths) {
    const std::array<ScoredPair, 10> pairs{{
        {"RY", "R", 1, 1, {0, 1}},
        {"R", "RRRR", 1, 1, {0, 1}},
        {"RYB", "YR", 0, 2, {2, 0}},
        {"", "R", 0, 0, {0, 0}},
        {"", "", 0, 0, {0, 0}},
        // Longer than the packed form holds, against long and short codes.
        {"RRRRRRRRRRRRRRRRRRRR", "RRRRRRRRRRRRRRRRRRRR", 20, 20, {0, 20}},
        {"RYRYRYRYRYRYRYRYRYRY", "YRYRYRYRYRYRYRYRYRYR", 0, 20, {20, 0}},
        {"RRRRRRRRRRRRRRRRRRRR", "RRYY", 2, 2, {0, 2}},
        {"RYBGOPRYBGOPRYBGOP", "RYBGOPRYBGOPRYBG", 16, 16, {0, 16}},
        {"PPPPPPPPPPPPPPPPPY", "", 0, 0, {0, 0}},
    }};
    for (const ScoredPair& pair : pairs) {
        expectScores(pair);
    }
}

// Lengths on both sides of the packed capacity, scored against each other.
TEST(Scoring, MixedLengthsAgreeWithThePlainDefinitions) {
    std::minstd_rand random(20240601);
    std::uniform_int_distribution<std::size_t> colourIndex(0, 5);
    Codes codes;
    constexpr std::array<std::size_t, 11> lengths{0, 1, 3, 4, 5, 15, 16, 17, 20, 20, 33};
    for (const std::size_t length : lengths) {
        for (int variant = 0; variant < 3; ++variant) {
            std::vector<Color> pegs;
            for (std::size_t i = 0; i < length; ++i) {
                pegs.push_back(colors()[colourIndex(random)]);
            }
            codes.emplace_back(pegs);
        }
    }
    for (const Code& a : codes) {
        for (const Code& b : codes) {
            SCOPED_TRACE(testing::Message()
                         << testing::PrintToString(a) << " against " << testing::PrintToString(b));
            EXPECT_EQ(computeBlack(a, b), reference::computeBlack(a, b));
            EXPECT_EQ(computeWhite(a, b), reference::computeWhite(a, b));
            EXPECT_EQ(reaction(a, b), reference::reaction(a, b));
        }
    }
}

TEST(Reactions, AreTheFourteenPairsInTheirFixedOrder) {
    const std::vector<Reaction> expected{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 1},
                                         {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {4, 0}};
    EXPECT_EQ(reactions(), expected);
    ASSERT_EQ(reactions().size(), 14U);
    EXPECT_EQ(reactions()[4], (Reaction{0, 4}));
    EXPECT_EQ(reactions().back(), (Reaction{4, 0}));
    for (const Reaction& r : reactions()) {
        EXPECT_NE(r, (Reaction{1, 3}));
    }
    EXPECT_EQ(&reactions(), &reactions());
}

// How often each listed reaction occurs, in `reactions` order.
using ReactionCounts = std::array<std::size_t, 14>;

// Index of r in `reactions`, or the list's size when it is not listed.
std::size_t placeInList(const Reaction& r) {
    const std::vector<Reaction>& all = reactions();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == r) {
            return i;
        }
    }
    return all.size();
}

TEST(Reactions, OverAllPairsOfStoreOccurAsOftenAsCounted) {
    const Codes& all = store();
    ReactionCounts counts{};
    std::size_t unlisted = 0;
    std::size_t correctOffDiagonal = 0;
    std::size_t diagonalNotCorrect = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = 0; j < all.size(); ++j) {
            const Reaction r = reaction(all[i], all[j]);
            const std::size_t place = placeInList(r);
            if (place == counts.size()) {
                ++unlisted;
                continue;
            }
            ++counts[place];
            const bool correct = r == Reaction{0, 4};
            if (correct && i != j) {
                ++correctOffDiagonal;
            }
            if (!correct && i == j) {
                ++diagonalNotCorrect;
            }
        }
    }
    const ReactionCounts expected{121590, 234000, 136080, 25920, 1296,  313440, 293760,
                                  51840,  288120, 114480, 6480,  82080, 5760,   4770};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(unlisted, 0U);  // (1, 3) included
    EXPECT_EQ(correctOffDiagonal, 0U);
    EXPECT_EQ(diagonalNotCorrect, 0U);
}

TEST(Reactions, AgainstTheOpeningGuessSplitStoreIntoTheCountedClasses) {
    ReactionCounts counts{};
    for (const Code& code : store()) {
        const std::size_t place = placeInList(reaction(openingGuess, code));
        ASSERT_LT(place, counts.size()) << testing::PrintToString(code);
        ++counts[place];
    }
    const ReactionCounts expected{256, 256, 114, 20, 1, 256, 208, 32, 96, 36, 4, 16, 0, 1};
    EXPECT_EQ(counts, expected);
}

// The fast path over every ordered pair of the program's codes against the
// plain definitions. The plain counts are symmetric sums over colours, so
// each unordered pair is worked out once and the fast path is asked both
// ways round. Mismatches are counted so that a fault reports a few examples
// instead of millions.
TEST(Scoring, EveryPairOfStoreAgreesWithThePlainDefinitions) {
    const Codes& all = store();
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i; j < all.size(); ++j) {
            const Count blacks = reference::computeBlack(all[i], all[j]);
            const Count sharedColors = reference::computeWhite(all[i], all[j]);
            const Reaction expected{sharedColors - blacks, blacks};
            for (const auto& [a, b] : {std::pair{&all[i], &all[j]}, std::pair{&all[j], &all[i]}}) {
                if (computeBlack(*a, *b) == blacks && computeWhite(*a, *b) == sharedColors &&
                    reaction(*a, *b) == expected) {
                    continue;
                }
                if (++mismatches <= 5) {
                    ADD_FAILURE() << testing::PrintToString(*a) << " against " << testing::PrintToString(*b)
                                  << ": blacks " << computeBlack(*a, *b) << " (plain " << blacks
                                  << "), white " << computeWhite(*a, *b) << " (plain " << sharedColors << ")";
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0U);
}

}  // namespace
}  // namespace pegsolve
