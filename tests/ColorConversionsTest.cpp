/*
 * Checks the conversions between colours, indices and text, and the ranges that step through the
 * colours. Ranges are read through a window of ten elements, because some of them never end. The
 * conversions that fail end the process, so those calls run as death tests, which compare the exit
 * status and the whole of standard error with a report built here. Successful conversions are
 * checked against the order of colors().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "ColorConversions.h"

namespace pegsolve {
namespace {

using enum Color;

static_assert(std::ranges::view<ColorRange>);
// A forward range can be read more than once, and copies of its iterators stay valid on their own;
// the tests of copies below depend on it.
static_assert(std::ranges::forward_range<ColorRange>);

// At most ten elements: every finite range (six colours at most) whole, and a
// fixed window into an endless one.
std::vector<Color> firstTen(const ColorRange& range) {
    // By hand rather than through std::views::take, which clang before 16
    // rejects with this standard library.
    std::vector<Color> read;
    // The end is tested before each read, so an empty range is never dereferenced, and the size
    // test is what stops an endless one.
    for (auto at = range.begin(); at != range.end() && read.size() < 10; ++at) {
        read.push_back(*at);
    }
    return read;
}

// For an endless range, expected holds only the ten elements that firstTen reads.
struct RangeCase {
    const char* call;
    ColorRange range;
    std::vector<Color> expected;
};

TEST(ColorRanges, GiveTheirColoursInOrder) {
    const std::vector<Color> tenBlues(10, Blue);
    // The second colour sets the step, which may be negative or zero. Red then Blue is 0, 2, so 4
    // follows and 6 is past the end. With a limit, Red, Blue, Yellow gives Red alone, since 2 is
    // already beyond 1, while Green, Yellow, Purple gives nothing, because a falling range starts
    // below its limit. A zero step repeats for ever, unless the limit lies below the start, as in
    // Blue, Blue, Yellow.
    const std::vector<RangeCase> cases{
        {"enumFrom Green", enumFrom(Green), {Green, Orange, Purple}},
        {"enumFrom Purple", enumFrom(Purple), {Purple}},
        {"enumFromTo Yellow Green", enumFromTo(Yellow, Green), {Yellow, Blue, Green}},
        {"enumFromTo Green Yellow", enumFromTo(Green, Yellow), {}},
        {"enumFromTo Blue Blue", enumFromTo(Blue, Blue), {Blue}},
        {"enumFromThen Red Blue", enumFromThen(Red, Blue), {Red, Blue, Orange}},
        {"enumFromThen Purple Green", enumFromThen(Purple, Green), {Purple, Green, Yellow}},
        {"enumFromThen Purple Orange",
         enumFromThen(Purple, Orange),
         {Purple, Orange, Green, Blue, Yellow, Red}},
        {"enumFromThen Yellow Red", enumFromThen(Yellow, Red), {Yellow, Red}},
        {"enumFromThen Blue Blue", enumFromThen(Blue, Blue), tenBlues},
        {"enumFromThenTo Red Yellow Green", enumFromThenTo(Red, Yellow, Green), {Red, Yellow, Blue, Green}},
        {"enumFromThenTo Red Blue Purple", enumFromThenTo(Red, Blue, Purple), {Red, Blue, Orange}},
        {"enumFromThenTo Red Purple Purple", enumFromThenTo(Red, Purple, Purple), {Red, Purple}},
        {"enumFromThenTo Red Blue Yellow", enumFromThenTo(Red, Blue, Yellow), {Red}},
        {"enumFromThenTo Purple Orange Blue",
         enumFromThenTo(Purple, Orange, Blue),
         {Purple, Orange, Green, Blue}},
        {"enumFromThenTo Purple Green Orange", enumFromThenTo(Purple, Green, Orange), {Purple}},
        {"enumFromThenTo Green Yellow Purple", enumFromThenTo(Green, Yellow, Purple), {}},
        {"enumFromThenTo Blue Blue Green", enumFromThenTo(Blue, Blue, Green), tenBlues},
        {"enumFromThenTo Blue Blue Blue", enumFromThenTo(Blue, Blue, Blue), tenBlues},
        {"enumFromThenTo Blue Blue Yellow", enumFromThenTo(Blue, Blue, Yellow), {}},
        {"enumFrom Red", enumFrom(Red), colors()},
        {"enumFromTo Red Purple", enumFromTo(Red, Purple), colors()},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.call);
        const std::vector<Color> read = firstTen(c.range);
        // The failure message prints what was read as a list; the empty second argument adds
        // nothing after it.
        EXPECT_EQ(read, c.expected) << "read " << showList(read, "");
    }
}

// A copy of an iterator reads on by itself, and iterators are equal only where
// they have read equally far, even in an endless range of one colour.
TEST(ColorRanges, AreReadAgainFromEveryCopy) {
    const ColorRange endless = enumFromThen(Blue, Blue);
    const auto start = endless.begin();
    auto ahead = start;
    ++ahead;
    // Both iterators stand on Blue, so comparing the colours they read could not tell them apart.
    EXPECT_NE(ahead, start);
    EXPECT_EQ(std::ranges::next(start), ahead);
    EXPECT_EQ(*ahead, Blue);

    const ColorRange finite = enumFromThenTo(Purple, Orange, Blue);
    auto second = std::ranges::next(finite.begin());
    // The postfix step yields the colour at the old position, Orange, and leaves the iterator on
    // Green.
    EXPECT_EQ(*second++, Orange);
    EXPECT_EQ(*second, Green);
    EXPECT_EQ(firstTen(finite), firstTen(finite));
    // Counting walks the range to its end, 5, 4, 3, 2, so it suits only a finite one.
    EXPECT_EQ(std::ranges::distance(finite), 4);
}

TEST(ColorIndices, RoundTripInTheOrderOfColors) {
    // Both directions are checked against colors(), since a pair of conversions wrong in matching
    // ways would still round-trip.
    for (Count index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        const Color color = colors()[static_cast<std::size_t>(index)];
        EXPECT_EQ(toEnum(index), color);
        EXPECT_EQ(fromEnum(color), index);
        EXPECT_EQ(toEnum(fromEnum(color)), color);
        EXPECT_EQ(fromEnum(toEnum(index)), index);
    }
    EXPECT_EQ(leastColor, Red);
    EXPECT_EQ(greatestColor, Purple);
}

TEST(ColorNeighbours, StepOneIndexUpOrDown) {
    // The bound keeps succ away from Purple and pred away from Red; those calls end the process
    // and belong to the death test below.
    for (std::size_t i = 0; i + 1 < colors().size(); ++i) {
        SCOPED_TRACE(show(colors()[i]));
        EXPECT_EQ(succ(colors()[i]), colors()[i + 1]);
        EXPECT_EQ(pred(colors()[i + 1]), colors()[i]);
    }
}

// The whole of standard error when a conversion fails with `message`: the
// program prefix, the message, and the one call-stack entry, whose end line
// and column (20, 49) are not written.
std::string failureReport(std::string_view message) {
    // The final newline is part of the report, and exactly leaves no room for further output.
    return "pegsolve: " + std::string(message) +
           "\ncall stack:\n  error, at ./Pegsolve line 20 column 45, in package main, module Pegsolve\n";
}

// A regular expression that matches `text` and nothing before or after it.
std::string exactly(std::string_view text) {
    // These characters have a meaning in a regular expression, so each gets a backslash: (6)
    // becomes \(6\). Without that, the parentheses in a message would form a group and the text
    // would no longer match itself.
    constexpr std::string_view special = "\\^$.|?*+()[]{}";
    std::string pattern = "^";
    for (const char ch : text) {
        if (special.find(ch) != std::string_view::npos) {
            pattern += '\\';
        }
        pattern += ch;
    }
    return pattern + "$";
}

struct FailureCase {
    const char* call;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*fail)();
    std::string_view message;
};

// GoogleTest runs suites whose names end in DeathTest ahead of the others.
TEST(ColorConversionsDeathTest, FailuresReportAndExitWithStatusOne) {
    // The indices 6 and -1 lie just outside the two ends of 0 to 5, where a bound that is off by
    // one would show. The casts to void discard results that are never reached.
    const std::vector<FailureCase> cases{
        {"toEnum 6", [] { static_cast<void>(toEnum(6)); },
         "toEnum{Color}: tag (6) is outside of enumeration's range (0,5)"},
        {"toEnum -1", [] { static_cast<void>(toEnum(-1)); },
         "toEnum{Color}: tag (-1) is outside of enumeration's range (0,5)"},
        // Would pass as Red if the index were narrowed to the colour's byte first.
        {"toEnum 256", [] { static_cast<void>(toEnum(256)); },
         "toEnum{Color}: tag (256) is outside of enumeration's range (0,5)"},
        {"toEnum of the least index", [] { static_cast<void>(toEnum(std::numeric_limits<Count>::min())); },
         "toEnum{Color}: tag (-9223372036854775808) is outside of enumeration's range (0,5)"},
        {"succ Purple", [] { static_cast<void>(succ(Purple)); },
         "succ{Color}: tried to take `succ' of last tag in enumeration"},
        {"pred Red", [] { static_cast<void>(pred(Red)); },
         "pred{Color}: tried to take `pred' of first tag in enumeration"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.call);
        // The call runs in a child process, so its exit does not end the test program and the next
        // case can follow.
        EXPECT_EXIT(c.fail(), ::testing::ExitedWithCode(1), exactly(failureReport(c.message)));
    }
}

TEST(ColorNames, AreTheEnumeratorNames) {
    const std::vector<std::pair<Color, std::string_view>> names{{Red, "Red"},       {Yellow, "Yellow"},
                                                                {Blue, "Blue"},     {Green, "Green"},
                                                                {Orange, "Orange"}, {Purple, "Purple"}};
    for (const auto& [color, name] : names) {
        EXPECT_EQ(show(color), name);
    }
    // The first argument is a precedence. A bare name needs no parentheses at any level, so 0 and
    // 11 give the same text, with the tail joined on unchanged.
    EXPECT_EQ(showsPrec(0, Blue, " tail"), "Blue tail");
    EXPECT_EQ(showsPrec(11, Blue, " tail"), "Blue tail");
    EXPECT_EQ(showsPrec(11, Blue, ""), "Blue");
}

TEST(ColorNames, ListsAreBracketedAndCommaSeparated) {
    struct ListCase {
        std::vector<Color> sequence;
        std::string_view tail;
        std::string_view expected;
    };
    // No space follows a comma, and the tail comes straight after the closing bracket, even for an
    // empty list.
    const std::vector<ListCase> cases{
        {{Red, Yellow}, "", "[Red,Yellow]"},           {{Purple}, "", "[Purple]"}, {{}, "", "[]"},
        {{Red, Yellow}, " tail", "[Red,Yellow] tail"}, {{}, "!", "[]!"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(showList(c.sequence, c.tail), c.expected);
    }
}

}  // namespace
}  // namespace pegsolve
