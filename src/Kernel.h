// The scoring kernels for four-peg codes, as the engine uses them: candidates
// held transposed as bit planes, the scores of many guesses against them, the
// narrowing mask of one reaction, and the naive strategy's search for the
// next consistent candidate. Every kernel gives exactly the values of the
// plain definitions in Pegsolve.h; they differ only in the instructions.
//
// The kernel is chosen once per process: the widest one that the processor
// runs, no wider than the build allows (the CMake option PEGSOLVE_KERNEL).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "KernelFunctions.h"
#include "Pegsolve.h"

namespace pegsolve::kernel {

enum class Kernel : std::uint8_t { Baseline, Avx2, Avx512 };

[[nodiscard]] std::string_view nameOf(Kernel kernel) noexcept;

// The kernels this processor runs that the build allows, narrowest first.
[[nodiscard]] const std::vector<Kernel>& runnable();

// The last of `runnable`, chosen on first use and kept for the process.
[[nodiscard]] Kernel chosen();

// The signature of a four-peg code (see CodeLayout.h).
[[nodiscard]] inline std::uint64_t signatureOf(const Code& code) noexcept {
    return code.packed().signature;
}

// True when every code has four pegs, so that the kernels apply.
[[nodiscard]] bool allFourPegs(std::span<const Code> codes) noexcept;

// Four-peg candidates as bit planes, with their signatures in order, in one
// block of memory. Building them costs O(n) and allocates.
class Planes {
  public:
    Planes() = default;
    explicit Planes(std::span<const std::uint64_t> signatures);

    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    [[nodiscard]] std::span<const std::uint64_t> signatures() const noexcept {
        return {storage_.get(), size_};
    }
    [[nodiscard]] PlaneView view() const noexcept { return {storage_.get() + planesAt_, words_, size_}; }
    // Words of a mask with one bit per candidate.
    [[nodiscard]] std::size_t words() const noexcept { return words_; }

  private:
    friend void narrow(const Planes& from, std::uint64_t guess, const Reaction& r, Planes& to, Kernel kernel);

    // Room for n candidates, reusing the memory it has; nothing is cleared.
    void reset(std::size_t n);
    [[nodiscard]] std::uint64_t* signatureData() noexcept { return storage_.get(); }
    [[nodiscard]] std::uint64_t* planeData() noexcept { return storage_.get() + planesAt_; }

    std::size_t size_ = 0;
    std::size_t words_ = 0;
    std::size_t planesAt_ = 0;
    // Not zeroed when it grows: the narrowing writes every word it uses.
    std::unique_ptr<std::uint64_t[]> storage_;
    std::size_t capacity_ = 0;
};

// The candidates of `from` that give `guess` the reaction r, in their order,
// into `to`, reusing its memory. n pairs; nothing is kept for (0, 4).
void narrow(const Planes& from, std::uint64_t guess, const Reaction& r, Planes& to, Kernel kernel = chosen());

// The planes of four-peg codes, in their order; O(n), allocates.
[[nodiscard]] Planes planesOf(std::span<const Code> codes);

// The planes of `store`, built once.
[[nodiscard]] const Planes& storePlanes();

// minRemove of each candidate against all of them: n^2 pairs.
[[nodiscard]] std::vector<Count> scores(const Planes& candidates, Kernel kernel = chosen());

// As above, into `scores`, which has one place per candidate; returns the
// greatest score (0 for no candidates). Allocates nothing.
Count scoresInto(const Planes& candidates, std::span<Count> scores, Kernel kernel = chosen());

// minRemove of each four-peg guess, given by its signature, against the
// candidates: n pairs a guess.
[[nodiscard]] std::vector<Count> scores(const Planes& candidates, std::span<const std::uint64_t> guesses,
                                        Kernel kernel = chosen());

// The naive strategy's search through four-peg candidates, narrowed lazily:
// each word of candidates is narrowed by a clue only when a search reaches
// it, and by each clue once.
class Search {
  public:
    explicit Search(const Planes& candidates, Kernel kernel = chosen());

    // The first candidate from `from` on that gives every clue's guess the
    // clue's reaction; the number of candidates when there is none. Later
    // calls may only add clues and move `from` on.
    [[nodiscard]] std::size_t next(std::span<const Clue> clues, std::size_t from);

  private:
    // Up to this many words (all of `store` and more) the state lives in the
    // search itself, and a game allocates nothing for it.
    static constexpr std::size_t wordsInPlace = 32;

    const Planes& candidates_;
    Kernel kernel_;
    // Only the first words() are used, and written before they are read.
    std::array<std::uint64_t, wordsInPlace> remainingInPlace_;
    std::array<std::size_t, wordsInPlace> appliedInPlace_;
    std::vector<std::uint64_t> remainingOnHeap_;
    std::vector<std::size_t> appliedOnHeap_;
    std::uint64_t* remaining_ = nullptr;
    std::size_t* applied_ = nullptr;
};

// A guess and the reaction it received, as the kernels compare it.
[[nodiscard]] Clue clueOf(std::uint64_t guess, const Reaction& r) noexcept;

}  // namespace pegsolve::kernel
