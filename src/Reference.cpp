/*
 * Scores codes peg by peg, narrows candidates by comparing whole reactions, and finds the minimax
 * guess by narrowing again for every reaction of every candidate. Each step rests on the one
 * before: the two counts make a reaction, reactions decide what a narrowing keeps, the length of
 * what is kept gives a removal count, and the least removal count scores a guess. playTurns then
 * drives both strategies, which differ in how a guess is chosen and in the opening turn. No state
 * outlives a call.
 */
#include "Reference.h"

#include <algorithm>
#include <vector>

namespace pegsolve {

Count reference::computeBlack(const Code& a, const Code& b) {
    Count agree = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) {
            ++agree;
        }
    }
    return agree;
}

Count reference::computeWhite(const Code& a, const Code& b) {
    // Exact matches are counted here too; reaction takes them off afterwards. For RRYY against
    // RYRR, both reds and one yellow find a partner, so the result is 3; one position agrees,
    // which leaves 2 whites and 1 black.
    std::vector<Color> remainder = b.pegs();
    Count sharedColors = 0;
    for (std::size_t i = 0; i < a.size() && !remainder.empty(); ++i) {
        const auto found = std::find(remainder.begin(), remainder.end(), a[i]);
        if (found != remainder.end()) {
            ++sharedColors;
            // Each peg of b can pair with one peg of a at most; without the erase, repeated
            // colours in a would be counted too often.
            remainder.erase(found);
        }
    }
    return sharedColors;
}

Reaction reference::reaction(const Code& a, const Code& b) {
    const Count blacks = reference::computeBlack(a, b);
    return Reaction{reference::computeWhite(a, b) - blacks, blacks};
}

Codes reference::filtOnReac(const Reaction& r, const Code& guess, std::span<const Code> candidates) {
    Codes kept;
    // A correct guess leaves nothing to search for, so even a candidate equal to the guess is
    // dropped.
    if (r.whites == 0 && r.blacks == 4) {
        return kept;
    }
    for (const Code& candidate : candidates) {
        if (reference::reaction(candidate, guess) == r) {
            kept.push_back(candidate);
        }
    }
    return kept;
}

Count reference::computeRemove(const Reaction& r, const Code& guess, std::span<const Code> candidates) {
    return static_cast<Count>(candidates.size()) -
           static_cast<Count>(reference::filtOnReac(r, guess, candidates).size());
}

Count reference::minRemove(const Code& guess, std::span<const Code> candidates) {
    // Starts at the largest possible removal, all of the candidates, so an empty span gives 0.
    Count least = static_cast<Count>(candidates.size());
    for (const Reaction& r : reactions()) {
        least = std::min(least, reference::computeRemove(r, guess, candidates));
    }
    return least;
}

Code reference::maxMinRemove(std::span<const Code> candidates) {
    if (candidates.size() == 1) {
        return candidates.front();
    }
    std::vector<Count> scores;
    for (const Code& candidate : candidates) {
        scores.push_back(reference::minRemove(candidate, candidates));
    }
    // Needs at least one candidate, since the subtraction would wrap on zero; playTurns calls only
    // while some remain.
    std::size_t best = candidates.size() - 1;
    for (std::size_t i = candidates.size(); i-- > 0;) {
        // Equal scores move best towards the front, so the earliest of the greatest wins: scores
        // 3, 5, 5 give index 1.
        if (scores[i] >= scores[best]) {
            best = i;
        }
    }
    return candidates[best];
}

namespace {

// Turn after turn, `choose` of the remaining candidates is guessed and the
// whole remaining sequence narrowed by its reaction; a turn whose narrowing
// keeps every candidate is the last.
template <class Choose>
Codes playTurns(const Code& secret, Codes remaining, Codes guesses, Choose choose) {
    while (!remaining.empty()) {
        const Code guess = choose(remaining);
        guesses.push_back(guess);
        // After a guess that scores (0, 4) nothing is kept, so the loop ends at its own condition
        // with that guess already recorded.
        Codes kept = reference::filtOnReac(reference::reaction(guess, secret), guess, remaining);
        if (kept.size() == remaining.size()) {
            break;  // every later turn would make the same guess
        }
        remaining = std::move(kept);
    }
    return guesses;
}

}  // namespace

Codes reference::naive_algorithm_prime(const Code& secret, std::span<const Code> candidates) {
    return playTurns(secret, Codes(candidates.begin(), candidates.end()), Codes{},
                     [](const Codes& remaining) { return remaining.front(); });
}

Codes reference::knuths_algorithm_prime(const Code& secret, const Code& guess,
                                        std::span<const Code> candidates) {
    if (candidates.empty()) {
        return Codes{};
    }
    Codes remaining(candidates.begin(), candidates.end());
    Codes guesses;
    // Any other value of guess is not played, and maxMinRemove picks the first turn as well.
    if (guess == openingGuess) {
        guesses.push_back(openingGuess);
        remaining = reference::filtOnReac(reference::reaction(openingGuess, secret), openingGuess, remaining);
    }
    return playTurns(secret, std::move(remaining), std::move(guesses),
                     [](const Codes& left) { return reference::maxMinRemove(left); });
}

}  // namespace pegsolve
