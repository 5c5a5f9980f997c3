#include "Pegsolve.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "MinimaxKernel.h"

namespace pegsolve {
namespace {

// One byte lane set in every byte of a 64-bit word.
constexpr std::uint64_t kEveryByte = 0x0101010101010101;
// The low bit of every nibble.
constexpr std::uint64_t kEveryNibble = 0x1111111111111111;

// Adds up the bytes of a word whose byte lanes sum to at most 255.
constexpr std::uint64_t sumOfBytes(std::uint64_t lanes) noexcept {
    return (lanes * kEveryByte) >> 56;
}

constexpr std::size_t shorterLength(const Code& a, const Code& b) noexcept {
    return std::min(a.size(), b.size());
}

// Equal pegs of two packed codes over the first `length` positions: a
// position agrees when its nibble of a ^ b is zero.
constexpr Count packedBlack(std::uint64_t a, std::uint64_t b, std::size_t length) noexcept {
    std::uint64_t differ = a ^ b;
    differ |= differ >> 1;
    differ |= differ >> 2;
    const std::uint64_t used =
        length == Code::packedCapacity ? ~std::uint64_t{0} : (std::uint64_t{1} << (4 * length)) - 1;
    std::uint64_t agree = ~differ & kEveryNibble & used;  // one bit per agreeing nibble
    agree = (agree + (agree >> 4)) & 0x0F0F0F0F0F0F0F0F;  // per byte: 0 to 2
    return static_cast<Count>(sumOfBytes(agree));
}

// Sum over colours of the smaller count; counts are bytes below 128.
constexpr Count packedWhite(std::uint64_t a, std::uint64_t b) noexcept {
    constexpr std::uint64_t high = 0x8080808080808080;
    const std::uint64_t aAtLeastB = ((a | high) - b) & high;  // 0x80 where a >= b
    const std::uint64_t takeB = (aAtLeastB >> 7) * 0xFF;
    return static_cast<Count>(sumOfBytes((b & takeB) | (a & ~takeB)));
}

// The general definitions, for codes longer than the packed capacity.
Count generalBlack(const Code& a, const Code& b) noexcept {
    const std::size_t length = shorterLength(a, b);
    Count agree = 0;
    for (std::size_t i = 0; i < length; ++i) {
        agree += a[i] == b[i] ? 1 : 0;
    }
    return agree;
}

Count generalWhite(const Code& a, const Code& b) noexcept {
    std::array<Count, 6> inA{};
    std::array<Count, 6> inB{};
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

// The packed form where both codes have it, the general definition otherwise.
// Forced inline: scoring is the inner work of every narrowing.
[[gnu::always_inline]] inline Count blacksOf(const Code& a, const Code& b) noexcept {
    if (a.isPacked() && b.isPacked()) {
        return packedBlack(a.packedPegs(), b.packedPegs(), shorterLength(a, b));
    }
    return generalBlack(a, b);
}

[[gnu::always_inline]] inline Count sharedColoursOf(const Code& a, const Code& b) noexcept {
    if (a.isPacked() && b.isPacked()) {
        return packedWhite(a.packedCounts(), b.packedCounts());
    }
    return generalWhite(a, b);
}

}  // namespace

// ---------------------------------------------------------------------------
// Colours and codes
// ---------------------------------------------------------------------------

std::vector<Color> Code::pegs() const {
    std::vector<Color> result(size_);
    for (std::size_t i = 0; i < size_; ++i) {
        result[i] = (*this)[i];
    }
    return result;
}

const std::vector<Color>& colors() {
    static const std::vector<Color> all = [] {
        std::vector<Color> built;
        for (std::uint8_t index = 0; index <= 5; ++index) {
            built.push_back(static_cast<Color>(index));
        }
        return built;
    }();
    return all;
}

Codes codeSet(Count positions, std::span<const Color> palette) {
    if (positions < 1) {
        return Codes{Code{}};
    }
    // The smaller set is built once and shared by every leading colour.
    const Codes shorter = codeSet(positions - 1, palette);
    Codes result;
    result.reserve(palette.size() * shorter.size());
    std::vector<Color> pegs;
    for (const Color first : palette) {
        for (const Code& rest : shorter) {
            pegs.assign(1, first);
            const std::vector<Color> tail = rest.pegs();
            pegs.insert(pegs.end(), tail.begin(), tail.end());
            result.emplace_back(pegs);
        }
    }
    return result;
}

const Codes& store() {
    static const Codes all = codeSet(4, colors());
    return all;
}

// ---------------------------------------------------------------------------
// Scoring
// ---------------------------------------------------------------------------

Count computeBlack(const Code& a, const Code& b) noexcept {
    return blacksOf(a, b);
}

Count computeWhite(const Code& a, const Code& b) noexcept {
    return sharedColoursOf(a, b);
}

Reaction reaction(const Code& a, const Code& b) noexcept {
    const Count blacks = blacksOf(a, b);
    return Reaction{sharedColoursOf(a, b) - blacks, blacks};
}

const std::vector<Reaction>& reactions() {
    static const std::vector<Reaction> all = [] {
        std::vector<Reaction> built;
        for (Count whites = 0; whites <= 4; ++whites) {
            for (Count blacks = 0; blacks <= 4; ++blacks) {
                if (whites + blacks > 4 || (whites == 1 && blacks == 3)) {
                    continue;
                }
                built.push_back(Reaction{whites, blacks});
            }
        }
        return built;
    }();
    return all;
}

// ---------------------------------------------------------------------------
// Narrowing and removal counts
// ---------------------------------------------------------------------------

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
    return minimax::groupedMinRemove(guess, candidates);
}

// ---------------------------------------------------------------------------
// The minimax choice
// ---------------------------------------------------------------------------

Code maxMinRemove(std::span<const Code> candidates) {
    if (candidates.empty()) {
        std::fputs("pegsolve: maxMinRemove needs at least one candidate\n", stderr);
        std::exit(EXIT_FAILURE);
    }
    if (candidates.size() == 1) {
        return candidates.front();
    }
    return candidates[minimax::bestCandidate(candidates)];
}

// ---------------------------------------------------------------------------
// The strategies
// ---------------------------------------------------------------------------

Codes naive_algorithm_prime(const Code& secret, std::span<const Code> candidates) {
    // Each turn narrows the candidates by the latest guess and its reaction,
    // and guesses the first that remains. The narrowings compose, so one pass
    // over the candidates finds every guess: a candidate remains exactly when
    // it gives each earlier guess the reaction that guess received. Reading
    // on only as far as the next guess scores no candidate behind it.
    struct Clue {
        Code guess;
        Reaction received;
    };
    std::vector<Clue> clues;
    Codes guesses;
    for (const Code& candidate : candidates) {
        const bool remains = std::all_of(clues.begin(), clues.end(), [&](const Clue& clue) {
            return reaction(candidate, clue.guess) == clue.received;
        });
        if (!remains) {
            continue;
        }
        guesses.push_back(candidate);
        const Reaction received = reaction(candidate, secret);
        if (isCorrect(received)) {
            break;  // the narrowing by (0, 4) keeps no candidate
        }
        clues.push_back(Clue{candidate, received});
    }
    return guesses;
}

Codes naive_algorithm(const Code& secret) {
    return naive_algorithm_prime(secret, store());
}

Codes knuths_algorithm_prime(const Code& secret, const Code& guess, std::span<const Code> candidates) {
    Codes guesses;
    if (candidates.empty()) {
        return guesses;
    }
    Codes remaining;
    if (guess == openingGuess) {
        guesses.push_back(openingGuess);
        remaining = filtOnReac(reaction(openingGuess, secret), openingGuess, candidates);
    } else {
        remaining.assign(candidates.begin(), candidates.end());
    }
    while (!remaining.empty()) {
        const Code next = maxMinRemove(remaining);
        guesses.push_back(next);
        remaining = filtOnReac(reaction(next, secret), next, remaining);
    }
    return guesses;
}

Codes knuths_algorithm(const Code& secret) {
    return knuths_algorithm_prime(secret, openingGuess, store());
}

// ---------------------------------------------------------------------------
// Averaging
// ---------------------------------------------------------------------------

double tester(const Strategy& strategy) {
    static const auto codeCount = static_cast<Count>(store().size());
    Count guesses = 0;
    for (const Code& secret : store()) {
        guesses += static_cast<Count>(strategy(secret).size());
    }
    return static_cast<double>(guesses) / static_cast<double>(codeCount);
}

}  // namespace pegsolve
