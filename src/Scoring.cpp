// Scoring one code against another, and the list of reactions.
#include <algorithm>
#include <array>

#include "Pegsolve.h"

namespace pegsolve {
namespace {

bool bothPacked(const Code& a, const Code& b) noexcept {
    return a.size() <= Code::packedCapacity && b.size() <= Code::packedCapacity;
}

// The general definitions, for codes longer than the packed capacity.
Count generalBlacks(const Code& a, const Code& b) noexcept {
    const std::size_t length = std::min(a.size(), b.size());
    Count agree = 0;
    for (std::size_t i = 0; i < length; ++i) {
        agree += a[i] == b[i] ? 1 : 0;
    }
    return agree;
}

Count generalSharedColors(const Code& a, const Code& b) noexcept {
    std::array<Count, layout::colorCount> inA{};
    std::array<Count, layout::colorCount> inB{};
    for (std::size_t i = 0; i < a.size(); ++i) {
        ++inA[static_cast<std::size_t>(a[i])];
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        ++inB[static_cast<std::size_t>(b[i])];
    }
    Count shared = 0;
    for (std::size_t c = 0; c < inA.size(); ++c) {
        shared += std::min(inA[c], inB[c]);
    }
    return shared;
}

// Forced inline: `reaction` is the inner work of the general narrowing and
// of the naive strategy's scoring of each guess, and needs both counts.
[[gnu::always_inline]] inline Count blacksOf(const Code& a, const Code& b) noexcept {
    if (bothPacked(a, b)) {
        return static_cast<Count>(
            layout::packedBlacks(a.packed().pegs, b.packed().pegs, std::min(a.size(), b.size())));
    }
    return generalBlacks(a, b);
}

[[gnu::always_inline]] inline Count sharedColorsOf(const Code& a, const Code& b) noexcept {
    if (bothPacked(a, b)) {
        return static_cast<Count>(layout::packedSharedColors(a.packed().counts, b.packed().counts));
    }
    return generalSharedColors(a, b);
}

}  // namespace

Count computeBlack(const Code& a, const Code& b) noexcept {
    return blacksOf(a, b);
}

Count computeWhite(const Code& a, const Code& b) noexcept {
    return sharedColorsOf(a, b);
}

Reaction reaction(const Code& a, const Code& b) noexcept {
    const Count blacks = blacksOf(a, b);
    return Reaction{sharedColorsOf(a, b) - blacks, blacks};
}

const std::vector<Reaction>& reactions() {
    static const std::vector<Reaction> all = [] {
        const auto listed = listReactions();
        return std::vector<Reaction>(listed.begin(), listed.end());
    }();
    return all;
}

}  // namespace pegsolve
