// Narrowing candidates by a reaction, and the removal counts.
#include <algorithm>
#include <array>

#include "Pegsolve.h"

namespace pegsolve {

Codes filtOnReac(const Reaction& r, const Code& guess, std::span<const Code> candidates) {
    Codes kept;
    if (isCorrect(r)) {
        return kept;
    }
    for (const Code& candidate : candidates) {
        if (reaction(candidate, guess) == r) {
            kept.push_back(candidate);
        }
    }
    return kept;
}

Count computeRemove(const Reaction& r, const Code& guess, std::span<const Code> candidates) noexcept {
    const auto total = static_cast<Count>(candidates.size());
    if (isCorrect(r)) {
        return total;
    }
    // Counting the matches gives the length of filtOnReac without building it.
    const auto kept = std::count_if(candidates.begin(), candidates.end(),
                                    [&](const Code& candidate) { return reaction(candidate, guess) == r; });
    return total - static_cast<Count>(kept);
}

Count minRemove(const Code& guess, std::span<const Code> candidates) noexcept {
    // Each candidate is scored once and counted in the group of its reaction;
    // a reaction is a pair of counts from 0 to 4 when it is a listed one.
    constexpr Count side = 5;
    std::array<Count, side * side> groupSizes{};
    for (const Code& candidate : candidates) {
        const Reaction r = reaction(candidate, guess);
        if (r.whites <= 4 && r.blacks <= 4) {
            ++groupSizes[static_cast<std::size_t>(r.whites * side + r.blacks)];
        }
    }
    Count largest = 0;
    for (const Reaction& r : scoredReactions()) {
        largest = std::max(largest, groupSizes[static_cast<std::size_t>(r.whites * side + r.blacks)]);
    }
    return static_cast<Count>(candidates.size()) - largest;
}

}  // namespace pegsolve
