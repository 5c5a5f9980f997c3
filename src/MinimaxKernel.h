// The hot kernel of the minimax choice: the scores of many candidates
// against the same candidates, each score the least removal count over the
// listed reactions. Everything here gives exactly the values of the plain
// definitions in Pegsolve.h; only the work is arranged differently.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "Pegsolve.h"

namespace pegsolve::minimax {

// minRemove(guess, candidates) in one pass over the candidates: each
// candidate's reaction is counted in its group, and the score is the number
// of candidates less the largest group of a listed reaction other than (0, 4).
[[nodiscard]] Count groupedMinRemove(const Code& guess, std::span<const Code> candidates) noexcept;

// minRemove(c, candidates) for every candidate c, in order.
[[nodiscard]] std::vector<Count> scores(std::span<const Code> candidates);

// The register widths, in bytes, that the kernel for four-peg codes is built
// for: SSE2, which every x86-64 processor has, and AVX2.
enum class KernelWidth : std::size_t { Sse2 = 16, Avx2 = 32 };

// The widths this processor runs, narrowest first; `scores` uses the last.
[[nodiscard]] std::vector<KernelWidth> runnableWidths();

// As `scores`, with the four-peg kernel of the given width. Requires a width
// of `runnableWidths`. Lets the tests check every kernel the processor runs.
[[nodiscard]] std::vector<Count> scores(std::span<const Code> candidates, KernelWidth width);

// The index of the first candidate with the greatest score.
// Requires at least one candidate.
[[nodiscard]] std::size_t bestCandidate(std::span<const Code> candidates);

}  // namespace pegsolve::minimax
