// The plain definitions of scoring, narrowing, removal counts and the minimax
// choice, written step by step as the rules state them, with no packing and
// no single-pass counting. They are slow on purpose: the tests check the fast
// engine against them, and the benchmarks measure how far the engine is below.
#pragma once

#include <span>

#include "Pegsolve.h"

namespace pegsolve::reference {

// Walks both codes together up to the end of the shorter one.
[[nodiscard]] Count computeBlack(const Code& a, const Code& b);

// Takes each colour of a in turn and strikes its first occurrence from a
// working copy of b.
[[nodiscard]] Count computeWhite(const Code& a, const Code& b);

[[nodiscard]] Reaction reaction(const Code& a, const Code& b);

[[nodiscard]] Codes filtOnReac(const Reaction& r, const Code& guess, std::span<const Code> candidates);

// The number of candidates less the length of the narrowed sequence.
[[nodiscard]] Count computeRemove(const Reaction& r, const Code& guess, std::span<const Code> candidates);

// The least of the 14 computeRemove values, one narrowing each.
[[nodiscard]] Count minRemove(const Code& guess, std::span<const Code> candidates);

// Scores every candidate, then visits them from the last back to the first,
// replacing the best on an equal or greater score.
[[nodiscard]] Code maxMinRemove(std::span<const Code> candidates);

// The strategies built on the definitions above, turn by turn: each turn
// narrows the whole remaining sequence. A turn whose guess came from the
// candidates and whose narrowing keeps them all is the last.
[[nodiscard]] Codes naive_algorithm_prime(const Code& secret, std::span<const Code> candidates);

[[nodiscard]] Codes knuths_algorithm_prime(const Code& secret, const Code& guess,
                                           std::span<const Code> candidates);

}  // namespace pegsolve::reference
