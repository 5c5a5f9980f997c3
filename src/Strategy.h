// The strategies' paths for four-peg candidates, with the kernel named, so
// that the tests and benchmarks can run them on every kernel. The public
// strategies in Pegsolve.h take these paths, with the chosen kernel, when
// every candidate has four pegs.
#pragma once

#include <span>

#include "Kernel.h"
#include "Pegsolve.h"

namespace pegsolve {

// naive_algorithm_prime for four-peg candidates.
[[nodiscard]] Codes fourPegNaive(const Code& secret, std::span<const Code> candidates, kernel::Kernel kernel);

// knuths_algorithm_prime for four-peg candidates.
[[nodiscard]] Codes fourPegMinimax(const Code& secret, const Code& guess, std::span<const Code> candidates,
                                   kernel::Kernel kernel);

}  // namespace pegsolve
