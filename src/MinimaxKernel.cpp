#include "MinimaxKernel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

// The four-peg kernel is built twice on x86-64: for the baseline (SSE2) and
// for AVX2, and the loader picks the one the processor runs. Elsewhere it is
// built once, for whatever the compiler targets.
#if defined(__x86_64__) && !defined(__clang__)
#define PEGSOLVE_PER_CPU_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define PEGSOLVE_PER_CPU_CLONES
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

// 32 byte lanes, worked on as one: one AVX2 register, or two SSE2 registers.
using Lanes = std::uint8_t __attribute__((vector_size(32)));
using WordLanes = std::uint64_t __attribute__((vector_size(32)));
constexpr std::size_t kLanes = sizeof(Lanes);

// A block of lanes as the columns hold it, aligned for whole-register loads
// (a vector type's own alignment depends on the instruction set compiled for).
struct alignas(kLanes) Block {
    Lanes bytes;
};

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
// Each column is padded to whole blocks of lanes; padding pegs hold a value no
// colour has, and padding counts are zero.
class FourPegColumns {
  public:
    static constexpr std::size_t kPegColumns = 4;
    static constexpr std::size_t kColumns = kPegColumns + 6;
    static constexpr std::uint8_t kNoColour = 0xFF;

    explicit FourPegColumns(std::span<const Code> candidates)
        : size_(candidates.size()), blocks_((size_ + kLanes - 1) / kLanes), lanes_(kColumns * blocks_) {
        for (std::size_t i = size_; i < blocks_ * kLanes; ++i) {
            for (std::size_t k = 0; k < kPegColumns; ++k) {
                set(k, i, kNoColour);
            }
        }
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t pegs = candidates[i].packedPegs();
            const std::uint64_t counts = candidates[i].packedCounts();
            for (std::size_t k = 0; k < kPegColumns; ++k) {
                set(k, i, static_cast<std::uint8_t>((pegs >> (4 * k)) & 0xF));
            }
            for (std::size_t c = 0; c < 6; ++c) {
                set(kPegColumns + c, i, static_cast<std::uint8_t>((counts >> (8 * c)) & 0xFF));
            }
        }
    }

    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] std::size_t blocks() const noexcept { return blocks_; }
    [[nodiscard]] std::size_t padding() const noexcept { return blocks_ * kLanes - size_; }
    [[nodiscard]] const Block* column(std::size_t k) const noexcept { return lanes_.data() + k * blocks_; }
    [[nodiscard]] std::uint8_t at(std::size_t k, std::size_t i) const noexcept {
        return column(k)[i / kLanes].bytes[i % kLanes];
    }

  private:
    void set(std::size_t k, std::size_t i, std::uint8_t value) noexcept {
        lanes_[k * blocks_ + i / kLanes].bytes[i % kLanes] = value;
    }

    std::size_t size_;
    std::size_t blocks_;
    std::vector<Block> lanes_;
};

// The score of candidate `guess` against all candidates, in two passes so
// that each keeps its values in registers: first the reaction key of every
// pair of a round of blocks, then, one scored reaction at a time, a compare
// of every key that adds the pair to that reaction's byte counters.
// Everything is in this one function so that each processor's clone of it
// holds all of the work.
PEGSOLVE_PER_CPU_CLONES
Count fourPegScore(const FourPegColumns& columns, std::size_t guess) {
    static const std::array<std::uint8_t, kScoredReactions> keys = scoredKeys();
    std::array<Block, FourPegColumns::kColumns> guessBlocks{};
    for (std::size_t k = 0; k < FourPegColumns::kColumns; ++k) {
        guessBlocks[k].bytes = Lanes{} + columns.at(k, guess);
    }
    const WordLanes lowBytes = WordLanes{} + 0x00FF00FF00FF00FF;

    std::array<Count, kScoredReactions> groupSizes{};
    // A byte counter gains at most one per block, so it is emptied into the
    // 64-bit sizes every 255 blocks.
    constexpr std::size_t kBlocksPerRound = 255;
    std::array<Block, kBlocksPerRound> roundKeys;
    for (std::size_t first = 0; first < columns.blocks(); first += kBlocksPerRound) {
        const std::size_t count = std::min(columns.blocks() - first, kBlocksPerRound);
        for (std::size_t block = 0; block < count; ++block) {
            Lanes blacks{};
            for (std::size_t k = 0; k < FourPegColumns::kPegColumns; ++k) {
                // An equal byte compares to -1: subtracting counts it.
                blacks -= static_cast<Lanes>(columns.column(k)[first + block].bytes == guessBlocks[k].bytes);
            }
            Lanes shared{};
            for (std::size_t c = FourPegColumns::kPegColumns; c < FourPegColumns::kColumns; ++c) {
                const Lanes candidate = columns.column(c)[first + block].bytes;
                const Lanes guessed = guessBlocks[c].bytes;
                shared += candidate < guessed ? candidate : guessed;
            }
            roundKeys[block].bytes = (shared << 3) | blacks;
        }
        for (std::size_t r = 0; r < kScoredReactions; ++r) {
            const Lanes wanted = Lanes{} + keys[r];
            Lanes counter{};
            for (std::size_t block = 0; block < count; ++block) {
                counter -= static_cast<Lanes>(roundKeys[block].bytes == wanted);
            }
            // Widen the byte counts to 16 bits, then add up each 64-bit word.
            const WordLanes words = reinterpret_cast<const WordLanes&>(counter);
            WordLanes sums = (words & lowBytes) + ((words >> 8) & lowBytes);
            sums += sums >> 16;
            sums += sums >> 32;
            sums &= 0xFFFF;
            groupSizes[r] += static_cast<Count>(sums[0] + sums[1] + sums[2] + sums[3]);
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
    if (allFourPegs(candidates)) {
        const FourPegColumns columns(candidates);
        for (std::size_t guess = 0; guess < candidates.size(); ++guess) {
            result.push_back(fourPegScore(columns, guess));
        }
        return result;
    }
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
