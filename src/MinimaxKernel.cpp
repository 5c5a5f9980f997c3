#include "MinimaxKernel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

// On x86-64 the four-peg kernel is built twice: with 16-byte SSE2 registers,
// which every such processor has, and with 32-byte AVX2 registers, used when
// the processor has them. The default build asks for no instruction set
// beyond the baseline.
#if defined(__x86_64__) && defined(__GNUC__)
#define PEGSOLVE_HAS_AVX2_KERNEL 1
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

// The byte lanes of one register.
template <std::size_t Width>
struct ByteLanes;
template <>
struct ByteLanes<16> {
    using Type = std::uint8_t __attribute__((vector_size(16)));
};
template <>
struct ByteLanes<32> {
    using Type = std::uint8_t __attribute__((vector_size(32)));
};

// The candidates of one call laid out as ten byte columns: the colour index
// at each of the four positions, then the count of each of the six colours.
// Columns are padded with zeros to a whole number of the widest registers,
// so that a register's worth of guesses can always be loaded.
class FourPegColumns {
  public:
    static constexpr std::size_t kPegColumns = 4;
    static constexpr std::size_t kColumns = kPegColumns + 6;
    static constexpr std::size_t kPadTo = 32;

    explicit FourPegColumns(std::span<const Code> candidates)
        : size_(candidates.size()),
          padded_((size_ + kPadTo - 1) / kPadTo * kPadTo),
          bytes_(kColumns * padded_) {
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t pegs = candidates[i].packedPegs();
            const std::uint64_t counts = candidates[i].packedCounts();
            for (std::size_t k = 0; k < kPegColumns; ++k) {
                bytes_[k * padded_ + i] = static_cast<std::uint8_t>((pegs >> (4 * k)) & 0xF);
            }
            for (std::size_t c = 0; c < 6; ++c) {
                bytes_[(kPegColumns + c) * padded_ + i] =
                    static_cast<std::uint8_t>((counts >> (8 * c)) & 0xFF);
            }
        }
    }

    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] std::size_t padded() const noexcept { return padded_; }
    // Column k, one byte per candidate, padded.
    [[nodiscard]] const std::uint8_t* column(std::size_t k) const noexcept {
        return bytes_.data() + k * padded_;
    }

  private:
    std::size_t size_;
    std::size_t padded_;
    std::vector<std::uint8_t> bytes_;
};

// The scores of the Width guesses from `firstGuess` on, one per lane, against
// every candidate, into scores[firstGuess ...]. Lanes hold guesses and the
// loop runs over the candidates, so each lane's byte counters are the group
// sizes of its own guess and nothing is summed across lanes. Lanes past the
// last candidate score padding; the caller drops them.
template <std::size_t Width>
[[gnu::always_inline]] inline void scoreGuesses(const FourPegColumns& columns, std::size_t firstGuess,
                                                Count* scores) {
    using Lanes = typename ByteLanes<Width>::Type;
    static const std::array<std::uint8_t, kScoredReactions> keys = scoredKeys();
    Lanes guesses[FourPegColumns::kColumns];
    for (std::size_t k = 0; k < FourPegColumns::kColumns; ++k) {
        std::memcpy(&guesses[k], columns.column(k) + firstGuess, Width);
    }

    std::array<std::array<Count, Width>, kScoredReactions> groupSizes{};
    // A byte counter gains at most one per candidate, so it is emptied into
    // the 64-bit sizes every 255 candidates.
    constexpr std::size_t kCandidatesPerRound = 255;
    for (std::size_t first = 0; first < columns.size(); first += kCandidatesPerRound) {
        const std::size_t last = std::min(columns.size(), first + kCandidatesPerRound);
        Lanes counters[kScoredReactions] = {};
        for (std::size_t candidate = first; candidate < last; ++candidate) {
            Lanes blacks{};
            for (std::size_t k = 0; k < FourPegColumns::kPegColumns; ++k) {
                // An equal byte compares to -1: subtracting counts it.
                blacks -= static_cast<Lanes>(guesses[k] == (Lanes{} + columns.column(k)[candidate]));
            }
            Lanes shared{};
            for (std::size_t c = FourPegColumns::kPegColumns; c < FourPegColumns::kColumns; ++c) {
                const Lanes counted = Lanes{} + columns.column(c)[candidate];
                shared += guesses[c] < counted ? guesses[c] : counted;
            }
            const Lanes key = (shared << 3) | blacks;
            for (std::size_t r = 0; r < kScoredReactions; ++r) {
                counters[r] -= static_cast<Lanes>(key == (Lanes{} + keys[r]));
            }
        }
        for (std::size_t r = 0; r < kScoredReactions; ++r) {
            for (std::size_t lane = 0; lane < Width; ++lane) {
                groupSizes[r][lane] += counters[r][lane];
            }
        }
    }
    for (std::size_t lane = 0; lane < Width; ++lane) {
        Count largest = 0;
        for (std::size_t r = 0; r < kScoredReactions; ++r) {
            largest = std::max(largest, groupSizes[r][lane]);
        }
        scores[firstGuess + lane] = static_cast<Count>(columns.size()) - largest;
    }
}

// Every candidate's score into scores[0 ... columns.padded()).
template <std::size_t Width>
[[gnu::always_inline]] inline void scoreAll(const FourPegColumns& columns, Count* scores) {
    for (std::size_t first = 0; first < columns.size(); first += Width) {
        scoreGuesses<Width>(columns, first, scores);
    }
}

void scoreAllBaseline(const FourPegColumns& columns, Count* scores) {
    scoreAll<16>(columns, scores);
}

#if defined(PEGSOLVE_HAS_AVX2_KERNEL)
[[gnu::target("avx2")]] void scoreAllAvx2(const FourPegColumns& columns, Count* scores) {
    scoreAll<32>(columns, scores);
}

#endif

void scoreFourPegs(const FourPegColumns& columns, KernelWidth width, Count* scores) {
#if defined(PEGSOLVE_HAS_AVX2_KERNEL)
    if (width == KernelWidth::Avx2) {
        scoreAllAvx2(columns, scores);
        return;
    }
#endif
    scoreAllBaseline(columns, scores);
}

KernelWidth widestRunnable() {
    static const KernelWidth widest = runnableWidths().back();
    return widest;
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

std::vector<KernelWidth> runnableWidths() {
    std::vector<KernelWidth> widths{KernelWidth::Sse2};
#if defined(PEGSOLVE_HAS_AVX2_KERNEL)
    if (__builtin_cpu_supports("avx2") != 0) {
        widths.push_back(KernelWidth::Avx2);
    }
#endif
    return widths;
}

std::vector<Count> scores(std::span<const Code> candidates) {
    return scores(candidates, widestRunnable());
}

std::vector<Count> scores(std::span<const Code> candidates, KernelWidth width) {
    std::vector<Count> result;
    result.reserve(candidates.size());
    if (allFourPegs(candidates)) {
        const FourPegColumns columns(candidates);
        result.resize(columns.padded());
        scoreFourPegs(columns, width, result.data());
        result.resize(candidates.size());  // drops the scores of the padding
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
