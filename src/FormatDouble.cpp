#include "FormatDouble.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace pegsolve {
namespace {

// A positive finite double as 0.d1d2...dn x 10^exponent, d1 not 0, with the
// shortest digits that read back to it; a double needs at most 17.
struct ShortestDecimal {
    std::array<char, 17> digits{};
    std::size_t count = 0;
    int exponent = 0;
};

[[nodiscard]] ShortestDecimal shortestDecimal(const double x) {
    // Longer than the longest shortest form, "d.dddddddddddddddde-308".
    std::array<char, 32> scientific{};
    const char* const end = std::to_chars(scientific.data(), scientific.data() + scientific.size(), x,
                                          std::chars_format::scientific)
                                .ptr;

    // The shortest scientific form is d[.ddd]e+XX or d[.ddd]e-XX.
    ShortestDecimal decimal;
    const char* in = scientific.data();
    char* digit = decimal.digits.data();
    *digit++ = *in++;
    if (*in == '.') {
        for (++in; *in != 'e'; ++in) {
            *digit++ = *in;
        }
    }
    decimal.count = static_cast<std::size_t>(digit - decimal.digits.data());
    const bool negativeExponent = in[1] == '-';
    int magnitude = 0;
    for (in += 2; in != end; ++in) {
        magnitude = 10 * magnitude + (*in - '0');
    }
    // d.ddd x 10^e is 0.dddd x 10^(e+1).
    decimal.exponent = (negativeExponent ? -magnitude : magnitude) + 1;
    return decimal;
}

}  // namespace

std::string formatDouble(const double x) {
    if (std::isnan(x)) {
        return "NaN";
    }
    if (std::signbit(x)) {
        return formatDouble(-x).insert(0, 1, '-');
    }
    if (std::isinf(x)) {
        return "Infinity";
    }
    if (x == 0.0) {
        return "0.0";
    }

    const ShortestDecimal decimal = shortestDecimal(x);
    const char* const digits = decimal.digits.data();
    const char* const digitsEnd = digits + decimal.count;
    // Holds the longest text: 17 digits, a point and "e-324".
    std::array<char, 32> text{};
    char* out = text.data();

    if (decimal.exponent >= 0 && decimal.exponent <= 7) {
        const char* const point = digits + decimal.exponent;
        const char* digit = digits;
        if (digit == point) {
            *out++ = '0';
        }
        // Fewer digits than places before the point: zeros fill the places.
        for (; digit != point; ++digit) {
            *out++ = digit < digitsEnd ? *digit : '0';
        }
        *out++ = '.';
        if (digit >= digitsEnd) {
            *out++ = '0';
        }
        for (; digit < digitsEnd; ++digit) {
            *out++ = *digit;
        }
    } else {
        *out++ = digits[0];
        *out++ = '.';
        if (decimal.count == 1) {
            *out++ = '0';
        }
        out = std::copy(digits + 1, digitsEnd, out);
        *out++ = 'e';
        out = std::to_chars(out, text.data() + text.size(), decimal.exponent - 1).ptr;
    }
    return {text.data(), out};
}

}  // namespace pegsolve
