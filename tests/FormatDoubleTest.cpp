#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "FormatDouble.h"

namespace {

using pegsolve::formatDouble;

struct FormatCase {
    double x;
    const char* text;
};

TEST(FormatDoubleTest, WritesKnownValues) {
    const std::array cases = {
        FormatCase{1.0, "1.0"},
        FormatCase{10.0, "10.0"},
        FormatCase{100.0, "100.0"},
        FormatCase{1296.0, "1296.0"},
        FormatCase{6561.0 / 1296.0, "5.0625"},
        FormatCase{7471.0 / 1296.0, "5.764660493827161"},
        FormatCase{5828.0 / 1296.0, "4.496913580246914"},
        FormatCase{0.5, "0.5"},
        FormatCase{0.1, "0.1"},
        FormatCase{std::nextafter(0.1, 0.0), "9.999999999999999e-2"},
        FormatCase{0.05, "5.0e-2"},
        FormatCase{0.000123, "1.23e-4"},
        FormatCase{1e-7, "1.0e-7"},
        FormatCase{1234567.0, "1234567.0"},
        FormatCase{std::nextafter(1e7, 0.0), "9999999.999999998"},
        FormatCase{1e7, "1.0e7"},
        FormatCase{1.5e8, "1.5e8"},
        FormatCase{1e100, "1.0e100"},
        FormatCase{std::numeric_limits<double>::max(), "1.7976931348623157e308"},
        FormatCase{std::numeric_limits<double>::denorm_min(), "5.0e-324"},
        FormatCase{0.0, "0.0"},
        FormatCase{-0.0, "-0.0"},
        FormatCase{-2.5, "-2.5"},
        FormatCase{-0.05, "-5.0e-2"},
        FormatCase{-1e7, "-1.0e7"},
        FormatCase{std::numeric_limits<double>::quiet_NaN(), "NaN"},
        FormatCase{-std::numeric_limits<double>::quiet_NaN(), "NaN"},
        FormatCase{std::numeric_limits<double>::infinity(), "Infinity"},
        FormatCase{-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatDouble(c.x), c.text);
    }
}

// The significant digits of a decimal text, copied into `digits`: no sign,
// point or exponent, none of the zeros that only place the point.
std::string_view significantDigits(const std::string_view text, std::array<char, 32>& digits) {
    char* const first = digits.data();
    char* last = first;
    // Plain pointers keep this loop cheap in unoptimised sanitizer builds.
    const char* const end = text.data() + text.size();
    for (const char* c = text.data(); c != end && *c != 'e'; ++c) {
        if ((*c >= '1' && *c <= '9') || (*c == '0' && last != first)) {
            *last++ = *c;
        }
    }
    while (last != first && last[-1] == '0') {
        --last;
    }
    return {first, static_cast<std::size_t>(last - first)};
}

// The text of a finite x reads back to x bit for bit, with the digits of the
// standard library's shortest round-trip form, in fixed notation exactly when
// 0.1 <= |x| < 10^7.
testing::AssertionResult isShortestRoundTrip(const double x, const std::string& text) {
    const double readBack = std::strtod(text.c_str(), nullptr);
    if (std::bit_cast<std::uint64_t>(readBack) != std::bit_cast<std::uint64_t>(x)) {
        return testing::AssertionFailure() << text << " reads back as " << readBack;
    }
    std::array<char, 32> shortest{};
    const auto written =
        std::to_chars(shortest.data(), shortest.data() + shortest.size(), x, std::chars_format::scientific);
    std::array<char, 32> expectedDigits{};
    std::array<char, 32> actualDigits{};
    const std::string_view expected =
        significantDigits(std::string_view(shortest.data(), written.ptr), expectedDigits);
    if (significantDigits(text, actualDigits) != expected) {
        return testing::AssertionFailure() << text << " has other digits than " << expected;
    }
    const bool fixed = text.find('e') == std::string::npos;
    if (fixed != (0.1 <= std::fabs(x) && std::fabs(x) < 1e7)) {
        return testing::AssertionFailure() << text << " is in the wrong notation";
    }
    return testing::AssertionSuccess();
}

TEST(FormatDoubleTest, RandomDoublesReadBackWithTheShortestDigits) {
    std::mt19937_64 bits(20240521);
    constexpr std::uint64_t exponentField = std::uint64_t{0x7FF} << 52;
    for (int i = 0; i < 200'000; ++i) {
        std::uint64_t pattern = bits();
        // Every other pattern has its binary exponent moved near the range of
        // fixed notation (2^-10 to 2^30), whose ends the full range rarely hits.
        if (i % 2 == 1) {
            pattern = (pattern & ~exponentField) | ((1013 + pattern % 41) << 52);
        }
        const double x = std::bit_cast<double>(pattern);
        if (!std::isfinite(x)) {
            continue;
        }
        ASSERT_TRUE(isShortestRoundTrip(x, formatDouble(x)));
    }
}

// Every average a strategy can have over the 1296 codes is k / 1296 with
// 1 to 1296 guesses per code.
TEST(FormatDoubleTest, EveryPossibleAverageIsFixedWithTheShortestDigits) {
    constexpr int codes = 1296;
    for (int k = codes; k <= codes * codes; ++k) {
        const double average = static_cast<double>(k) / codes;
        const std::string text = formatDouble(average);
        ASSERT_EQ(text.find('e'), std::string::npos) << text;
        ASSERT_TRUE(isShortestRoundTrip(average, text));
    }
}

}  // namespace
