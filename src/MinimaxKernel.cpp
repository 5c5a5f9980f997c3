#include "MinimaxKernel.h"

#include <algorithm>
#include <array>

namespace pegsolve::minimax {
namespace {

// Reactions are grouped under whites * 5 + blacks; only pairs with both
// counts at most 4 can be listed reactions, and only those are counted.
constexpr std::size_t kGroups = 25;

constexpr std::size_t groupOf(Count whites, Count blacks) noexcept {
    return static_cast<std::size_t>(whites * 5 + blacks);
}

// The groups that `minRemove` takes its minimum over: the listed reactions
// but (0, 4), whose narrowing keeps nothing.
std::array<bool, kGroups> scoredGroups() {
    std::array<bool, kGroups> scored{};
    for (const Reaction& r : reactions()) {
        if (!isCorrect(r)) {
            scored[groupOf(r.whites, r.blacks)] = true;
        }
    }
    return scored;
}

}  // namespace

Count groupedMinRemove(const Code& guess, std::span<const Code> candidates) noexcept {
    static const std::array<bool, kGroups> scored = scoredGroups();
    std::array<Count, kGroups> sizes{};
    for (const Code& candidate : candidates) {
        const Reaction r = reaction(candidate, guess);
        if (r.whites <= 4 && r.blacks <= 4) {
            ++sizes[groupOf(r.whites, r.blacks)];
        }
    }
    Count largest = 0;
    for (std::size_t g = 0; g < kGroups; ++g) {
        if (scored[g]) {
            largest = std::max(largest, sizes[g]);
        }
    }
    return static_cast<Count>(candidates.size()) - largest;
}

std::vector<Count> scores(std::span<const Code> candidates) {
    std::vector<Count> result;
    result.reserve(candidates.size());
    for (const Code& guess : candidates) {
        result.push_back(groupedMinRemove(guess, candidates));
    }
    return result;
}

std::size_t bestCandidate(std::span<const Code> candidates) {
    const std::vector<Count> all = scores(candidates);
    // max_element returns the first of equal greatest values.
    return static_cast<std::size_t>(std::max_element(all.begin(), all.end()) - all.begin());
}

}  // namespace pegsolve::minimax
