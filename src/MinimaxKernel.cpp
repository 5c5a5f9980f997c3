#include "MinimaxKernel.h"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

bool allFourPegs(std::span<const Code> candidates) noexcept {
    return std::all_of(candidates.begin(), candidates.end(), [](const Code& c) { return c.size() == 4; });
}

#if defined(__SSE2__)

// The listed reactions other than (0, 4), each as the byte key that the
// kernel computes for a pair of four-peg codes: (whites + blacks) * 8 + blacks.
constexpr std::size_t kScoredReactions = 13;

std::array<std::uint8_t, kScoredReactions> scoredKeys() {
    std::array<std::uint8_t, kScoredReactions> keys{};
    std::size_t next = 0;
    for (const Reaction& r : reactions()) {
        if (!isCorrect(r)) {
            keys.at(next++) = static_cast<std::uint8_t>((r.whites + r.blacks) * 8 + r.blacks);
        }
    }
    return keys;
}

// The candidates of one call laid out as ten byte columns: the colour index
// at each of the four positions, then the count of each of the six colours.
// Each column is padded to whole blocks of 16; padding pegs hold a value no
// colour has, and padding counts are zero.
class FourPegColumns {
  public:
    static constexpr std::size_t kBlock = 16;
    static constexpr std::size_t kPegColumns = 4;
    static constexpr std::size_t kColumns = kPegColumns + 6;
    static constexpr std::uint8_t kNoColour = 0xFF;

    explicit FourPegColumns(std::span<const Code> candidates)
        : size_(candidates.size()),
          padded_((size_ + kBlock - 1) / kBlock * kBlock),
          bytes_(kColumns * padded_, 0) {
        for (std::size_t k = 0; k < kPegColumns; ++k) {
            std::fill_n(column(k) + size_, padded_ - size_, kNoColour);
        }
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t pegs = candidates[i].packedPegs();
            const std::uint64_t counts = candidates[i].packedCounts();
            for (std::size_t k = 0; k < kPegColumns; ++k) {
                column(k)[i] = static_cast<std::uint8_t>((pegs >> (4 * k)) & 0xF);
            }
            for (std::size_t c = 0; c < 6; ++c) {
                column(kPegColumns + c)[i] = static_cast<std::uint8_t>((counts >> (8 * c)) & 0xFF);
            }
        }
    }

    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] std::size_t blocks() const noexcept { return padded_ / kBlock; }
    [[nodiscard]] std::size_t padding() const noexcept { return padded_ - size_; }
    [[nodiscard]] const std::uint8_t* column(std::size_t k) const noexcept {
        return bytes_.data() + k * padded_;
    }

  private:
    std::uint8_t* column(std::size_t k) noexcept { return bytes_.data() + k * padded_; }

    std::size_t size_;
    std::size_t padded_;
    std::vector<std::uint8_t> bytes_;
};

__m128i loadBlock(const std::uint8_t* column, std::size_t block) noexcept {
    // The columns are byte arrays; the unaligned load makes no claim on their alignment.
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + block * FourPegColumns::kBlock));
}

Count sumOfLanes(__m128i lanes) noexcept {
    const __m128i halves = _mm_sad_epu8(lanes, _mm_setzero_si128());
    return static_cast<Count>(_mm_cvtsi128_si64(halves) +
                              _mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
}

// The reaction keys of `guess` against the blocks [first, last) of
// candidates, one byte per candidate, into `keys`.
void writeKeys(const FourPegColumns& columns, std::size_t guess, std::size_t first, std::size_t last,
               __m128i* keys) noexcept {
    __m128i guessBytes[FourPegColumns::kColumns];  // std::array would drop the vector type's attributes
    for (std::size_t k = 0; k < FourPegColumns::kColumns; ++k) {
        guessBytes[k] = _mm_set1_epi8(static_cast<char>(columns.column(k)[guess]));
    }
    for (std::size_t block = first; block < last; ++block) {
        __m128i blacks = _mm_setzero_si128();
#pragma GCC unroll 4
        for (std::size_t k = 0; k < FourPegColumns::kPegColumns; ++k) {
            // An equal byte compares to 0xFF, that is -1: subtracting counts it.
            blacks = _mm_sub_epi8(blacks, _mm_cmpeq_epi8(loadBlock(columns.column(k), block), guessBytes[k]));
        }
        __m128i shared = _mm_setzero_si128();
#pragma GCC unroll 6
        for (std::size_t c = FourPegColumns::kPegColumns; c < FourPegColumns::kColumns; ++c) {
            shared = _mm_add_epi8(shared, _mm_min_epu8(loadBlock(columns.column(c), block), guessBytes[c]));
        }
        // shared <= 4, so shifting the 16-bit lanes by 3 moves no bit across a byte.
        keys[block - first] = _mm_or_si128(_mm_slli_epi16(shared, 3), blacks);
    }
}

// The score of candidate `guess` against all candidates. The work is split in
// two passes so that each keeps its values in registers: the reaction keys of
// a round of blocks, then one compare per scored reaction adds each pair to
// that reaction's byte counters.
Count fourPegScore(const FourPegColumns& columns, std::size_t guess) {
    static const std::array<std::uint8_t, kScoredReactions> keys = scoredKeys();

    std::array<Count, kScoredReactions> groupSizes{};
    // A byte counter gains at most one per block, so it is emptied into the
    // 64-bit sizes every 255 blocks.
    constexpr std::size_t kBlocksPerRound = 255;
    __m128i roundKeys[kBlocksPerRound];
    for (std::size_t first = 0; first < columns.blocks(); first += kBlocksPerRound) {
        const std::size_t last = std::min(columns.blocks(), first + kBlocksPerRound);
        writeKeys(columns, guess, first, last, roundKeys);
        // One reaction at a time: its counter stays in a register, and the
        // keys of a round are few enough to stay in the first-level cache.
        for (std::size_t r = 0; r < kScoredReactions; ++r) {
            const __m128i wanted = _mm_set1_epi8(static_cast<char>(keys[r]));
            __m128i counter = _mm_setzero_si128();
            for (std::size_t block = 0; block < last - first; ++block) {
                counter = _mm_sub_epi8(counter, _mm_cmpeq_epi8(roundKeys[block], wanted));
            }
            groupSizes[r] += sumOfLanes(counter);
        }
    }
    // Each padding lane met no peg and shared no colour: reaction (0, 0), key 0.
    for (std::size_t r = 0; r < kScoredReactions; ++r) {
        if (keys[r] == 0) {
            groupSizes[r] -= static_cast<Count>(columns.padding());
        }
    }
    const Count largest = *std::max_element(groupSizes.begin(), groupSizes.end());
    return static_cast<Count>(columns.size()) - largest;
}

#endif  // __SSE2__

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
#if defined(__SSE2__)
    if (allFourPegs(candidates)) {
        const FourPegColumns columns(candidates);
        for (std::size_t guess = 0; guess < candidates.size(); ++guess) {
            result.push_back(fourPegScore(columns, guess));
        }
        return result;
    }
#endif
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
