// The code-breaking engine: colours and codes, scoring, narrowing, the minimax
// choice, the two strategies and their average over every secret code.
//
// Everything here is a pure function of immutable values. The constants
// (`colors`, `store`, `reactions`) are built once, on first use, and are
// read-only afterwards. No function keeps a result from one call to the next.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

namespace pegsolve {

// Every count the engine returns: pegs, candidates, guesses, sums of guesses.
using Count = std::int64_t;

// ---------------------------------------------------------------------------
// Colours and codes
// ---------------------------------------------------------------------------

// The six peg colours, in their fixed order (indices 0 to 5).
enum class Color : std::uint8_t { Red, Yellow, Blue, Green, Orange, Purple };

// Colours compare for equality only. Declaring these deleted overloads hides
// the built-in ordering of the enumeration, so `a < b` does not compile.
bool operator<(Color, Color) = delete;
bool operator>(Color, Color) = delete;
bool operator<=(Color, Color) = delete;
bool operator>=(Color, Color) = delete;
std::strong_ordering operator<=>(Color, Color) = delete;

// A row of pegs, first position first. A code admits any number of positions,
// zero included, and never changes once built.
//
// Codes of up to `packedCapacity` positions (every code the program builds has
// four) are held packed: one nibble per peg and one byte per colour count,
// both worked out once when the code is made, so that scoring two such codes
// is a handful of integer operations. Longer codes keep their pegs in a
// vector and are scored by the general definition, with the same results.
class Code {
  public:
    static constexpr std::size_t packedCapacity = 16;

    // The empty code.
    constexpr Code() = default;
    constexpr Code(std::initializer_list<Color> pegs)
        : Code(std::span<const Color>(pegs.begin(), pegs.size())) {}
    constexpr explicit Code(std::span<const Color> pegs) : size_(pegs.size()) {
        if (size_ > packedCapacity) {
            longPegs_.assign(pegs.begin(), pegs.end());
            return;
        }
        for (std::size_t i = 0; i < size_; ++i) {
            const auto colour = static_cast<std::uint64_t>(pegs[i]);
            packed_ |= colour << (4 * i);
            counts_ += std::uint64_t{1} << (8 * colour);
        }
    }

    [[nodiscard]] constexpr std::size_t size() const noexcept { return size_; }
    [[nodiscard]] constexpr bool empty() const noexcept { return size_ == 0; }

    // The colour at `position`; requires position < size().
    [[nodiscard]] constexpr Color operator[](std::size_t position) const noexcept {
        if (!isPacked()) {
            return longPegs_[position];
        }
        return static_cast<Color>((packed_ >> (4 * position)) & 0xF);
    }

    // The pegs as a plain sequence, first position first.
    [[nodiscard]] std::vector<Color> pegs() const;

    // Same number of positions and equal colours at every position.
    [[nodiscard]] friend constexpr bool operator==(const Code& a, const Code& b) noexcept {
        return a.size_ == b.size_ && a.packed_ == b.packed_ && a.longPegs_ == b.longPegs_;
    }

    // The packed form, for the scoring kernels. Valid when isPacked():
    // `packedPegs` holds peg i in bits 4i to 4i+3; `packedCounts` holds the
    // number of pegs of the colour with index c in byte c.
    [[nodiscard]] constexpr bool isPacked() const noexcept { return size_ <= packedCapacity; }
    [[nodiscard]] constexpr std::uint64_t packedPegs() const noexcept { return packed_; }
    [[nodiscard]] constexpr std::uint64_t packedCounts() const noexcept { return counts_; }

  private:
    std::uint64_t packed_ = 0;
    std::uint64_t counts_ = 0;
    std::size_t size_ = 0;
    std::vector<Color> longPegs_;  // only for codes longer than packedCapacity
};

// A sequence of codes in a fixed order; duplicates are allowed. Candidate
// sequences and the guesses a strategy makes are both of this type.
using Codes = std::vector<Code>;

// The six colours in index order, Red first.
[[nodiscard]] const std::vector<Color>& colors();

// Every code of `positions` positions over `palette`, each once, the first
// position varying slowest. Zero (or fewer) positions give one empty code.
[[nodiscard]] Codes codeSet(Count positions, std::span<const Color> palette);

// The 1296 codes of four positions over `colors`, Red Red Red Red first and
// Purple Purple Purple Purple last; built once, on first use.
[[nodiscard]] const Codes& store();

// ---------------------------------------------------------------------------
// Scoring
// ---------------------------------------------------------------------------

// The answer to a guess: whites first, then blacks.
struct Reaction {
    Count whites = 0;
    Count blacks = 0;
    [[nodiscard]] friend constexpr bool operator==(const Reaction&, const Reaction&) noexcept = default;
};

// Positions at which a and b hold the same colour, up to the end of the
// shorter code. Symmetric; never fails, the empty code included.
[[nodiscard]] Count computeBlack(const Code& a, const Code& b) noexcept;

// Colours that a and b share irrespective of position, each occurrence
// matched at most once: the sum over colours of the smaller count. Includes
// the positions that agree. Symmetric.
[[nodiscard]] Count computeWhite(const Code& a, const Code& b) noexcept;

// (computeWhite - computeBlack, computeBlack). Symmetric. For four-peg codes,
// (0, 4) exactly when a equals b.
[[nodiscard]] Reaction reaction(const Code& a, const Code& b) noexcept;

// The 14 reactions possible between four-peg codes, in this order:
// (0,0) (0,1) (0,2) (0,3) (0,4) (1,0) (1,1) (1,2) (2,0) (2,1) (2,2) (3,0) (3,1)
// (4,0). Every pair with whites + blacks at most 4 but (1,3). Built once.
[[nodiscard]] const std::vector<Reaction>& reactions();

// ---------------------------------------------------------------------------
// Narrowing and removal counts
// ---------------------------------------------------------------------------

// True for (0, 4), the reaction of a correct guess; the narrowing keeps no
// candidate for it.
[[nodiscard]] constexpr bool isCorrect(const Reaction& r) noexcept {
    return r.whites == 0 && r.blacks == 4;
}

// The candidates c, in their order and with their repeats, for which
// reaction(c, guess) equals r. Empty for (0, 4), whatever the candidates,
// without scoring any.
[[nodiscard]] Codes filtOnReac(const Reaction& r, const Code& guess, std::span<const Code> candidates);

// How many candidates the reaction r to `guess` would rule out: the number of
// candidates less the number `filtOnReac` keeps (all of them for (0, 4)).
[[nodiscard]] Count computeRemove(const Reaction& r, const Code& guess,
                                  std::span<const Code> candidates) noexcept;

// The guess's worst case: the least `computeRemove` over all 14 `reactions`.
// 0 for no candidates; otherwise the number of candidates less the largest
// group sharing one listed reaction other than (0, 4).
[[nodiscard]] Count minRemove(const Code& guess, std::span<const Code> candidates) noexcept;

// ---------------------------------------------------------------------------
// The minimax choice
// ---------------------------------------------------------------------------

// The first candidate, in sequence order, among those with the greatest
// `minRemove` against the whole sequence; a single candidate is returned
// unscored. Requires a non-empty sequence: on an empty one the process ends
// with a message on standard error and exit status 1.
[[nodiscard]] Code maxMinRemove(std::span<const Code> candidates);

// ---------------------------------------------------------------------------
// The strategies
// ---------------------------------------------------------------------------

// A strategy plays one secret and returns its guesses in order, the last
// equal to the secret when the secret was among the candidates.
using Strategy = std::function<Codes(const Code& secret)>;

// Guesses the first candidate, narrows by the reaction, until no candidate is
// left. Candidates keep their order.
[[nodiscard]] Codes naive_algorithm_prime(const Code& secret, std::span<const Code> candidates);

// naive_algorithm_prime(secret, store()).
[[nodiscard]] Codes naive_algorithm(const Code& secret);

// The fixed first guess of the minimax strategy: Red Red Yellow Yellow.
inline constexpr Code openingGuess{Color::Red, Color::Red, Color::Yellow, Color::Yellow};

// Plays the minimax strategy. When `guess` equals `openingGuess` the first
// turn guesses it unscored; otherwise `guess` is ignored and every turn
// guesses `maxMinRemove` of the remaining candidates. An empty candidate
// sequence gives no guesses.
[[nodiscard]] Codes knuths_algorithm_prime(const Code& secret, const Code& guess,
                                           std::span<const Code> candidates);

// knuths_algorithm_prime(secret, openingGuess, store()).
[[nodiscard]] Codes knuths_algorithm(const Code& secret);

// ---------------------------------------------------------------------------
// Averaging
// ---------------------------------------------------------------------------

// Plays `strategy` against every code of `store`, in order, and returns the
// total number of guesses divided by the number of codes: one integer sum and
// one double division at the end.
[[nodiscard]] double tester(const Strategy& strategy);

}  // namespace pegsolve
