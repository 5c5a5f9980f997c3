// The code-breaking engine: colours and codes, scoring, narrowing, the minimax
// choice, the two strategies and their average over every secret code.
//
// Everything here is a pure function of immutable values. The constants
// (`colors`, `store`, `reactions`) are built once, on first use, and are
// read-only afterwards. No function keeps a result from one call to the next.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "CodeLayout.h"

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
// four) are also held packed, worked out once when the code is made, so that
// scoring two of them is a handful of integer operations; longer codes keep
// their pegs in a vector and are scored by the general definition, with the
// same results. Making a code allocates only when it is longer than
// `packedCapacity`.
class Code {
  public:
    static constexpr std::size_t packedCapacity = layout::packedCapacity;

    // The empty code.
    constexpr Code() = default;
    constexpr Code(std::initializer_list<Color> pegs)
        : Code(std::span<const Color>(pegs.begin(), pegs.size())) {}
    constexpr explicit Code(std::span<const Color> pegs) : packed_(layout::pack(pegs)), size_(pegs.size()) {
        if (size_ > packedCapacity) {
            longPegs_.assign(pegs.begin(), pegs.end());
        }
    }

    [[nodiscard]] constexpr std::size_t size() const noexcept { return size_; }
    [[nodiscard]] constexpr bool empty() const noexcept { return size_ == 0; }

    // The colour at `position`; requires position < size().
    [[nodiscard]] constexpr Color operator[](std::size_t position) const noexcept {
        if (size_ > packedCapacity) {
            return longPegs_[position];
        }
        return static_cast<Color>(layout::pegAt(packed_, position));
    }

    // The pegs as a plain sequence, first position first. Allocates.
    [[nodiscard]] std::vector<Color> pegs() const;

    // Same number of positions and equal colours at every position.
    [[nodiscard]] friend constexpr bool operator==(const Code& a, const Code& b) noexcept {
        return a.size_ == b.size_ && a.packed_.pegs == b.packed_.pegs && a.longPegs_ == b.longPegs_;
    }

    // The packed form, for the engine's scoring (see CodeLayout.h); all zero
    // for codes longer than packedCapacity.
    [[nodiscard]] constexpr const layout::PackedCode& packed() const noexcept { return packed_; }

  private:
    layout::PackedCode packed_;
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
// shorter code. Symmetric; never fails, the empty code included. Constant
// time for codes of up to packedCapacity pegs, linear beyond.
[[nodiscard]] Count computeBlack(const Code& a, const Code& b) noexcept;

// Colours that a and b share irrespective of position, each occurrence
// matched at most once: the sum over colours of the smaller count. Includes
// the positions that agree. Symmetric; costs as computeBlack.
[[nodiscard]] Count computeWhite(const Code& a, const Code& b) noexcept;

// (computeWhite - computeBlack, computeBlack). Symmetric. For four-peg codes,
// (0, 4) exactly when a equals b.
[[nodiscard]] Reaction reaction(const Code& a, const Code& b) noexcept;

// The listed reactions, made by two nested loops: whites from 0 to 4, and
// within each, blacks from 0 to 4; a pair is left out when whites + blacks
// exceeds 4, and so is (1, 3). That gives 14 pairs, in this order:
// (0,0) (0,1) (0,2) (0,3) (0,4) (1,0) (1,1) (1,2) (2,0) (2,1) (2,2) (3,0)
// (3,1) (4,0).
inline constexpr std::size_t listedReactionCount = 14;
[[nodiscard]] constexpr std::array<Reaction, listedReactionCount> listReactions() noexcept {
    std::array<Reaction, listedReactionCount> listed{};
    std::size_t next = 0;
    for (Count whites = 0; whites <= 4; ++whites) {
        for (Count blacks = 0; blacks <= 4; ++blacks) {
            if (whites + blacks > 4 || (whites == 1 && blacks == 3)) {
                continue;
            }
            listed[next++] = Reaction{whites, blacks};
        }
    }
    return listed;
}

// The listed reactions as a sequence, built once, on first use.
[[nodiscard]] const std::vector<Reaction>& reactions();

// ---------------------------------------------------------------------------
// Narrowing and removal counts
// ---------------------------------------------------------------------------

// True for (0, 4), the reaction of a correct guess, whatever the length of
// the codes: the narrowing keeps no candidate for it.
[[nodiscard]] constexpr bool isCorrect(const Reaction& r) noexcept {
    return r.whites == 0 && r.blacks == 4;
}

// The listed reactions that a removal count is taken over when a guess is
// scored: all but (0, 4), whose narrowing keeps nothing and so removes every
// candidate. In the order of the list.
inline constexpr std::size_t scoredReactionCount = listedReactionCount - 1;
[[nodiscard]] constexpr std::array<Reaction, scoredReactionCount> scoredReactions() noexcept {
    std::array<Reaction, scoredReactionCount> scored{};
    std::size_t next = 0;
    for (const Reaction& r : listReactions()) {
        if (!isCorrect(r)) {
            scored[next++] = r;
        }
    }
    return scored;
}

// The candidates c, in their order and with their repeats, for which
// reaction(c, guess) equals r. Empty for (0, 4), whatever the candidates,
// without scoring any. Scores n pairs and allocates the result.
[[nodiscard]] Codes filtOnReac(const Reaction& r, const Code& guess, std::span<const Code> candidates);

// How many candidates the reaction r to `guess` would rule out: the number of
// candidates less the number `filtOnReac` keeps (all of them for (0, 4)).
// Scores n pairs; allocates nothing.
[[nodiscard]] Count computeRemove(const Reaction& r, const Code& guess,
                                  std::span<const Code> candidates) noexcept;

// The guess's worst case: the least `computeRemove` over the listed
// reactions. That is n for (0, 4), so the least is n less the largest group
// of candidates that share one of the `scoredReactions`, or n when there is
// no such group; 0 for no candidates. Scores n pairs, each once for all the
// reactions; allocates nothing.
[[nodiscard]] Count minRemove(const Code& guess, std::span<const Code> candidates) noexcept;

// ---------------------------------------------------------------------------
// The minimax choice
// ---------------------------------------------------------------------------

// The tie rule of the minimax choice: the place of the first of `scores`
// equal to `greatest`, the greatest of them, so that a later candidate never
// displaces an earlier one with the same score. 0 for no scores.
[[nodiscard]] constexpr std::size_t firstOfGreatest(std::span<const Count> scores, Count greatest) noexcept {
    std::size_t first = 0;
    while (first + 1 < scores.size() && scores[first] != greatest) {
        ++first;
    }
    return first;
}

// The first candidate, in sequence order, among those with the greatest
// `minRemove` against the whole sequence (see firstOfGreatest). A single
// candidate is returned unscored. Requires a non-empty sequence: on an empty
// one the process ends with a message on standard error and exit status 1.
//
// Scores all n^2 pairs, every time: nothing is kept from one call to the
// next. For four-peg candidates the scoring runs on the widest kernel this
// processor has, chosen once per process; every kernel gives the same
// scores. Allocates O(n).
[[nodiscard]] Code maxMinRemove(std::span<const Code> candidates);

// ---------------------------------------------------------------------------
// The strategies
// ---------------------------------------------------------------------------

// A strategy plays one secret and returns its guesses in order, the last
// equal to the secret when the secret was among the candidates.
using Strategy = std::function<Codes(const Code& secret)>;

// Each turn guesses the first candidate and narrows the candidates by its
// reaction against the secret, until no candidate is left. Candidates keep
// their order. A turn whose narrowing keeps every candidate (possible only
// with codes of other than four pegs, whose self-reaction is not (0, 4)) is
// the last: every later turn would repeat it.
//
// Scores at most n pairs a turn, and only as far into the candidates as the
// next guess; allocates O(n) for four-peg candidates other than `store`.
[[nodiscard]] Codes naive_algorithm_prime(const Code& secret, std::span<const Code> candidates);

// naive_algorithm_prime(secret, store()).
[[nodiscard]] Codes naive_algorithm(const Code& secret);

// The fixed first guess of the minimax strategy: Red Red Yellow Yellow.
inline constexpr Code openingGuess{Color::Red, Color::Red, Color::Yellow, Color::Yellow};

// Plays the minimax strategy. When `guess` equals `openingGuess` the first
// turn guesses it unscored, whether or not it is a candidate; otherwise
// `guess` is ignored. Every other turn guesses `maxMinRemove` of the
// remaining candidates and narrows them by its reaction against the secret.
// An empty candidate sequence gives no guesses. As for the naive strategy, a
// turn whose guess came from the candidates and whose narrowing keeps every
// candidate is the last; the opening turn is not such a turn.
//
// Each turn with n >= 2 candidates scores n^2 pairs (see maxMinRemove) and n
// more to narrow them; allocates O(n) a turn.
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
