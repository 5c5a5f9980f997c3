/*
 * Checks the values that the rest of the program builds on: the colours and their indices, codes
 * of various lengths, and the ordered sets of codes made from a palette. Compile-time checks
 * settle which comparisons exist, and the tests then cover what equality means and where each code
 * stands. The order matters as much as the content, because the strategies break ties by position.
 * Expected codes are mostly worked out from place numbers or spelled as letters, one letter for
 * each peg.
 */
#include <gtest/gtest.h>

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "Pegsolve.h"
#include "TestCodes.h"

namespace pegsolve {
namespace {

// Satisfied when the expression compiles for two values of T, whatever it returns; it is never
// evaluated.
template <typename T>
concept ThreeWayComparable = requires(T a, T b) {
    a <=> b;
};

// No ordering operator applies to two values of T.
template <typename T>
constexpr bool hasNoOrdering = !std::invocable<std::less<>, T, T> && !std::invocable<std::greater<>, T, T> &&
                               !std::invocable<std::less_equal<>, T, T> &&
                               !std::invocable<std::greater_equal<>, T, T> && !ThreeWayComparable<T>;

// Colours and codes compare for equality only; an ordering would let code
// come to depend on the colour indices.
static_assert(std::equality_comparable<Color>);
// The language orders the values of an enumeration by itself, so this holds only while those
// operators are made unusable for Color.
static_assert(hasNoOrdering<Color>);
static_assert(std::equality_comparable<Code>);
static_assert(hasNoOrdering<Code>);
static_assert(!hasNoOrdering<int>, "the check must be able to fail");

// Six colours in each of four positions: 6 * 6 * 6 * 6.
constexpr std::size_t codeCount = 1296;

TEST(Colors, AreTheSixColoursInIndexOrder) {
    const std::vector<Color> expected{Color::Red,   Color::Yellow, Color::Blue,
                                      Color::Green, Color::Orange, Color::Purple};
    EXPECT_EQ(colors(), expected);
    for (std::size_t i = 0; i < colors().size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(colors()[i]), i);
    }
    // Equal addresses show that repeated calls hand out one list and not a fresh copy.
    EXPECT_EQ(&colors(), &colors());
}

TEST(Colors, AreEqualExactlyWhenTheyAreTheSameColour) {
    for (const Color a : colors()) {
        for (const Color b : colors()) {
            SCOPED_TRACE(testing::Message()
                         << testing::PrintToString(a) << " against " << testing::PrintToString(b));
            // Worked out from the indices, so that the expectation does not lean on the operator
            // under test.
            const bool same = static_cast<int>(a) == static_cast<int>(b);
            EXPECT_EQ(a == b, same);
            EXPECT_EQ(a != b, !same);
        }
    }
}

TEST(Store, HoldsEveryFourPegCodeOnceWithTheFirstPositionSlowest) {
    const Codes& all = store();
    ASSERT_EQ(all.size(), codeCount);
    for (std::size_t place = 0; place < all.size(); ++place) {
        SCOPED_TRACE(testing::Message() << "place " << place);
        const Code& code = all[place];
        // Stops the test here on a wrong length, since the loop below reads positions 3 down to 0.
        ASSERT_EQ(code.size(), 4U);
        // The pegs are the base-6 digits of the place, most significant first.
        std::size_t rest = place;
        // Takes digits from the last position forwards. Place 7 gives 7 % 6 = 1, Yellow, then 1 %
        // 6 = 1, Yellow again, then two zeros: RRYY.
        for (std::size_t position = 4; position-- > 0;) {
            EXPECT_EQ(static_cast<std::size_t>(code[position]), rest % 6);
            rest /= 6;
        }
    }
    // The digits already differ from place to place, so this mainly shows that equality tells all
    // 839160 pairs apart. Counting the equal pairs gives one failure at most instead of one for
    // each pair.
    std::size_t equalPairs = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (all[i] == all[j]) {
                ++equalPairs;
            }
        }
    }
    EXPECT_EQ(equalPairs, 0U);
}

TEST(Store, HoldsTheListedCodesAtTheirPlaces) {
    struct Place {
        std::size_t place;
        std::string_view code;
    };
    // The places lie around the carries: 35 is 5 * 6 + 5, the last code before the second position
    // changes at 36, and 215 and 216 do the same for the first position. Place 1294 is 5 * 216 + 5
    // * 36 + 5 * 6 + 4, hence PPPO.
    const std::array<Place, 11> places{{{0, "RRRR"},
                                        {1, "RRRY"},
                                        {5, "RRRP"},
                                        {6, "RRYR"},
                                        {7, "RRYY"},
                                        {35, "RRPP"},
                                        {36, "RYRR"},
                                        {215, "RPPP"},
                                        {216, "YRRR"},
                                        {1294, "PPPO"},
                                        {1295, "PPPP"}}};
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << "place " << p.place);
        EXPECT_EQ(store().at(p.place), codeOf(p.code));
    }
    EXPECT_EQ(store().at(7), openingGuess);
}

// Strategy.cpp recognises store by the address and length of its data, which works only if each
// call returns the same object.
TEST(Store, IsBuiltOnceAsTheCodeSetOfFourPositions) {
    const Codes* first = &store();
    EXPECT_EQ(&store(), first);
    EXPECT_EQ(codeSet(4, colors()), *first);
}

// There is one way to fill no positions, so the result has length one and holds an empty code; it
// is not an empty sequence. Count is signed, so negative values can be passed and are treated like
// zero.
TEST(CodeSet, OfNoPositionsOrFewerIsOneEmptyCode) {
    for (const Count positions : {Count{0}, Count{-1}, Count{-7}}) {
        SCOPED_TRACE(testing::Message() << "positions " << positions);
        EXPECT_EQ(codeSet(positions, colors()), Codes{Code{}});
    }
}

TEST(CodeSet, OfOnePositionIsEachColourAlone) {
    const Codes expected = codesOf({"R", "Y", "B", "G", "O", "P"});
    EXPECT_EQ(codeSet(1, colors()), expected);
}

TEST(CodeSet, OfTwoPositionsRunsFromRedRedToPurplePurple) {
    const Codes pairs = codeSet(2, colors());
    ASSERT_EQ(pairs.size(), 36U);
    for (std::size_t place = 0; place < pairs.size(); ++place) {
        SCOPED_TRACE(testing::Message() << "place " << place);
        // The quotient picks the first peg and the remainder the second: place 8 is Yellow, Blue.
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(pairs[place], (Code{colors()[place / 6], colors()[place % 6]}));
    }
    EXPECT_EQ(pairs.front(), codeOf("RR"));
    EXPECT_EQ(pairs.back(), codeOf("PP"));
}

// Blue stands before Red here, against the index order, so a result sorted by index would fail.
TEST(CodeSet, FollowsTheOrderOfThePaletteItIsGiven) {
    const std::array<Color, 2> palette{Color::Blue, Color::Red};
    EXPECT_EQ(codeSet(2, palette), codesOf({"BB", "BR", "RB", "RR"}));
}

TEST(Code, EqualityNeedsTheSameLengthAndTheSameColourAtEveryPosition) {
    struct Pair {
        std::string_view a;
        std::string_view b;
        bool equal;
    };
    const std::array<Pair, 7> pairs{{{"RRYY", "RRYY", true},
                                     {"RRYY", "RRYR", false},
                                     {"RRYY", "YYRR", false},
                                     {"RRY", "RRYY", false},
                                     {"", "", true},
                                     {"", "R", false},
                                     {"R", "R", true}}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(testing::Message() << '"' << p.a << "\" against \"" << p.b << '"');
        // Both directions are tried, so a comparison that looks only at the length of its left
        // side fails on RRY against RRYY.
        for (const auto& [a, b] : {std::pair{p.a, p.b}, std::pair{p.b, p.a}}) {
            EXPECT_EQ(codeOf(a) == codeOf(b), p.equal);
            EXPECT_EQ(codeOf(a) != codeOf(b), !p.equal);
        }
    }
    EXPECT_EQ(openingGuess, (Code{Color::Red, Color::Red, Color::Yellow, Color::Yellow}));
    EXPECT_NE(store().at(6), openingGuess);
}

TEST(Code, KeepsItsPegsAtAnyLength) {
    // Around the largest length that is held packed and well beyond it.
    for (const std::size_t length : {std::size_t{0}, std::size_t{4}, Code::packedCapacity - 1,
                                     Code::packedCapacity, Code::packedCapacity + 1, std::size_t{20}}) {
        SCOPED_TRACE(testing::Message() << "length " << length);
        std::vector<Color> pegs;
        for (std::size_t i = 0; i < length; ++i) {
            // Mixes changes with repeats: the first six indices are 0, 5, 4, 4, 3, 2.
            pegs.push_back(colors()[(i * 5 + i / 3) % 6]);
        }
        const Code code(pegs);
        EXPECT_EQ(code.size(), length);
        EXPECT_EQ(code.empty(), length == 0);
        EXPECT_EQ(code.pegs(), pegs);
        for (std::size_t i = 0; i < length; ++i) {
            EXPECT_EQ(code[i], pegs[i]) << "position " << i;
        }
        EXPECT_EQ(code, Code(pegs));
        // An empty code has no last peg to change or remove, and length - 1 would wrap.
        if (length == 0) {
            continue;
        }
        std::vector<Color> lastChanged = pegs;
        // The replacement always differs from the peg it replaces: Red becomes Purple, and any
        // other colour becomes Red.
        lastChanged[length - 1] = pegs[length - 1] == Color::Red ? Color::Purple : Color::Red;
        EXPECT_NE(code, Code(lastChanged));
        std::vector<Color> shorter(pegs.begin(), pegs.end() - 1);
        EXPECT_NE(code, Code(shorter));
        EXPECT_NE(Code(shorter), code);
        // Lengthening a code of packedCapacity pegs, like shortening one with a single peg more,
        // compares a packed code with one that is too long to be packed. The added peg is Red,
        // index 0, so a comparison that took it for empty space would be caught.
        std::vector<Color> longer = pegs;
        longer.push_back(Color::Red);
        EXPECT_NE(code, Code(longer));
    }
}

}  // namespace
}  // namespace pegsolve
