// Small helpers for tests that handle codes: a code written as colour
// initials, and readable failure messages for codes, colours and reactions.
#pragma once

#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Pegsolve.h"

namespace pegsolve {

// The initial of each colour, in index order: R Y B G O P.
inline constexpr std::string_view colorInitials = "RYBGOP";

// The code whose pegs are named by `initials`, first position first, e.g.
// "RRYY"; "" is the empty code. Throws std::invalid_argument on any other
// letter, so a typo fails the test that made it.
[[nodiscard]] inline Code codeOf(std::string_view initials) {
    std::vector<Color> pegs;
    for (const char initial : initials) {
        const std::size_t index = colorInitials.find(initial);
        if (index == std::string_view::npos) {
            throw std::invalid_argument("not a colour initial: " + std::string(1, initial));
        }
        pegs.push_back(static_cast<Color>(index));
    }
    return Code(pegs);
}

// One code per entry of `initials`, in order.
[[nodiscard]] inline Codes codesOf(std::initializer_list<std::string_view> initials) {
    Codes codes;
    for (const std::string_view code : initials) {
        codes.push_back(codeOf(code));
    }
    return codes;
}

// GoogleTest finds these by argument-dependent lookup when it prints a value.
inline void PrintTo(Color color, std::ostream* out) {
    *out << colorInitials.at(static_cast<std::size_t>(color));
}

inline void PrintTo(const Code& code, std::ostream* out) {
    *out << '"';
    for (std::size_t i = 0; i < code.size(); ++i) {
        PrintTo(code[i], out);
    }
    *out << '"';
}

inline void PrintTo(const Reaction& r, std::ostream* out) {
    *out << '(' << r.whites << ", " << r.blacks << ')';
}

}  // namespace pegsolve
