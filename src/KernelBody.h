// The body shared by every scoring kernel, written once over a register
// policy `V`. Each kernel's file instantiates it with its own policy, which
// has internal linkage, and is compiled for its own instruction set; so
// nothing instantiated here has external linkage.
//
// A policy offers, on a register `V::Reg` of `V::lanes` 64-bit words:
// - load, store, zero, and_, andNot (~a & b), xor_, xor3, majority, nor3 and
//   isZero;
// - laneCounts, the popcount of each 64-bit lane; add64 and sum64, which add
//   lanes, and all lanes of a register;
// - pack4, which puts four lane counts into 16-bit fields; add16, which adds
//   such fields; unpack4, which adds the four counts of a packed register to
//   four totals; largestSum, the largest count of four packed registers;
// - where its register is a whole block, largestOfBlock: the largest sum of
//   the lanes of 13 lane counts of at most 64 each; where it is half a block,
//   laneCountsOfTwo: the lane counts of two registers added;
// - scoresTwoBlocks, and if so scoreTwoBlocks, which scores pairs of guesses
//   against one block;
// - transposes, and if so transpose64, the plane words of 64 signatures;
//   fewestToTranspose, the count up to which a plane word is better set bit
//   by bit.
//
// Scoring one guess against 64 * V::lanes candidates at a time: the guess's
// eight planes are loaded, added with two bit-sliced four-input adders into
// the blacks and the shared colours of every candidate (three bits each),
// each scored reaction becomes an indicator mask, and the masks' bits are
// counted. Nothing here decides a result: the reactions come from
// scoredReactions() and the score is the count the caller's rule asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "KernelFunctions.h"
#include "Pegsolve.h"

// The policies' operations and the helpers here are forced inline: a
// policy's operation is one instruction or a few, and a call around each
// would cost more than the work.
#define PEGSOLVE_KERNEL_INLINE [[gnu::always_inline]] inline

namespace pegsolve::kernel {

template <class V>
struct KernelBody {
    using Reg = typename V::Reg;

    // A sum from 0 to 4 per candidate, as three bit planes.
    struct Sum {
        Reg bit0;
        Reg bit1;
        Reg bit2;
    };

    // The eight planes a guess selects: its four position bits, then its four
    // count bits, in bit order.
    struct GuessPlanes {
        const std::uint64_t* plane[8];
    };

    PEGSOLVE_KERNEL_INLINE static GuessPlanes planesOf(const PlaneView& candidates, std::uint64_t signature,
                                                       std::size_t words) {
        GuessPlanes planes{};
        for (std::size_t i = 0; i < 8; ++i) {
            const auto bit = static_cast<std::size_t>(__builtin_ctzll(signature));
            planes.plane[i] = candidates.bits + bit * words;
            signature &= signature - 1;
        }
        return planes;
    }

    PEGSOLVE_KERNEL_INLINE static Sum addFour(Reg a, Reg b, Reg c, Reg d) {
        const Reg sum = V::xor3(a, b, c);
        const Reg carry = V::majority(a, b, c);
        const Reg both = V::and_(sum, d);
        return Sum{V::xor_(sum, d), V::xor_(carry, both), V::and_(carry, both)};
    }

    // The blacks and the shared colours of the block of candidates at word w.
    PEGSOLVE_KERNEL_INLINE static void sumsAt(const GuessPlanes& g, std::size_t w, Sum& blacks,
                                              Sum& sharedColors) {
        blacks = addFour(V::load(g.plane[0] + w), V::load(g.plane[1] + w), V::load(g.plane[2] + w),
                         V::load(g.plane[3] + w));
        sharedColors = addFour(V::load(g.plane[4] + w), V::load(g.plane[5] + w), V::load(g.plane[6] + w),
                               V::load(g.plane[7] + w));
    }

    // One mask per value 0 to 4 of a sum; sums never exceed 4, so two bits
    // tell the values 1 to 3 apart and bit 2 alone means 4.
    PEGSOLVE_KERNEL_INLINE static void decode(const Sum& s, Reg value[5]) {
        value[0] = V::nor3(s.bit0, s.bit1, s.bit2);
        value[1] = V::andNot(s.bit1, s.bit0);
        value[2] = V::andNot(s.bit0, s.bit1);
        value[3] = V::and_(s.bit0, s.bit1);
        value[4] = s.bit2;
    }

    // Candidates whose blacks and shared colours are the given ones; padding
    // (all planes zero) is left out through `valid`.
    PEGSOLVE_KERNEL_INLINE static Reg matching(const Sum& blacks, const Sum& sharedColors,
                                               std::uint64_t wantBlacks, std::uint64_t wantSharedColors,
                                               Reg valid) {
        if (wantBlacks > 4 || wantSharedColors > 4) {
            return V::zero();
        }
        Reg b[5];
        Reg s[5];
        decode(blacks, b);
        decode(sharedColors, s);
        return V::and_(V::and_(b[wantBlacks], s[wantSharedColors]), valid);
    }

    // ---------------------------------------------------------------------
    // Scoring
    // ---------------------------------------------------------------------

    static constexpr auto scored = pegsolve::scoredReactions();
    static constexpr std::size_t scoredCount = scored.size();
    static constexpr std::size_t packedRegs = (scoredCount + 3) / 4;
    // A 16-bit field gains at most 64 a block, and is read as a signed
    // number: it is emptied before it can reach 32768.
    static constexpr std::size_t blocksPerFlush = 511;

    // The indicator mask of scored reaction K, and the count of each of its
    // lanes.
    template <std::size_t K>
    PEGSOLVE_KERNEL_INLINE static Reg maskOf(const Reg b[5], const Reg s[5], Reg valid) {
        constexpr auto blacks = static_cast<std::size_t>(scored[K].blacks);
        constexpr auto sharedColors = static_cast<std::size_t>(scored[K].whites + scored[K].blacks);
        static_assert(blacks <= 4 && sharedColors <= 4);
        const Reg mask = V::and_(b[blacks], s[sharedColors]);
        if constexpr (blacks == 0 && sharedColors == 0) {
            return V::and_(mask, valid);  // padding answers (0, 0)
        }
        return mask;
    }

    template <std::size_t K>
    PEGSOLVE_KERNEL_INLINE static Reg countOf(const Reg b[5], const Reg s[5], Reg valid) {
        if constexpr (K >= scoredCount) {
            return V::zero();
        } else {
            return V::laneCounts(maskOf<K>(b, s, valid));
        }
    }

    template <std::size_t... P>
    PEGSOLVE_KERNEL_INLINE static void countBlock(const Reg b[5], const Reg s[5], Reg valid, Reg packed[],
                                                  std::index_sequence<P...>) {
        ((packed[P] = V::add16(packed[P],
                               V::pack4(countOf<4 * P>(b, s, valid), countOf<4 * P + 1>(b, s, valid),
                                        countOf<4 * P + 2>(b, s, valid), countOf<4 * P + 3>(b, s, valid)))),
         ...);
    }

    PEGSOLVE_KERNEL_INLINE static void flush(Reg packed[], std::uint64_t totals[]) {
        for (std::size_t p = 0; p < packedRegs; ++p) {
            V::unpack4(packed[p], totals + 4 * p);
            packed[p] = V::zero();
        }
    }

    PEGSOLVE_KERNEL_INLINE static void countAt(const GuessPlanes& g, const std::uint64_t* valid,
                                               std::size_t w, Reg packed[]) {
        Sum blacks;
        Sum sharedColors;
        sumsAt(g, w, blacks, sharedColors);
        Reg b[5];
        Reg s[5];
        decode(blacks, b);
        decode(sharedColors, s);
        countBlock(b, s, V::load(valid + w), packed, std::make_index_sequence<packedRegs>{});
    }

    template <std::size_t... K>
    PEGSOLVE_KERNEL_INLINE static void countEach(const Reg b[5], const Reg s[5], Reg valid, Reg counts[],
                                                 std::index_sequence<K...>) {
        ((counts[K] = countOf<K>(b, s, valid)), ...);
    }

    // One guess against candidates that fill one register: every lane count
    // is at most 64, small enough for the policy to reduce in bytes.
    PEGSOLVE_KERNEL_INLINE static std::int64_t scoreOneBlock(const PlaneView& candidates,
                                                             std::uint64_t guess) {
        const GuessPlanes g = planesOf(candidates, guess, V::lanes);
        Sum blacks;
        Sum sharedColors;
        sumsAt(g, 0, blacks, sharedColors);
        Reg b[5];
        Reg s[5];
        decode(blacks, b);
        decode(sharedColors, s);
        Reg counts[scoredCount];
        countEach(b, s, V::load(candidates.bits + validPlane * V::lanes), counts,
                  std::make_index_sequence<scoredCount>{});
        return static_cast<std::int64_t>(candidates.size - V::largestOfBlock(counts));
    }

    // The counts of scored reaction K over two registers of candidates,
    // lane by lane.
    template <std::size_t K>
    PEGSOLVE_KERNEL_INLINE static Reg countOfTwo(const Reg b[2][5], const Reg s[2][5], const Reg valid[2]) {
        if constexpr (K >= scoredCount) {
            return V::zero();
        } else {
            return V::laneCountsOfTwo(maskOf<K>(b[0], s[0], valid[0]), maskOf<K>(b[1], s[1], valid[1]));
        }
    }

    template <std::size_t... P>
    PEGSOLVE_KERNEL_INLINE static void countBlockOfTwo(const Reg b[2][5], const Reg s[2][5],
                                                       const Reg valid[2], Reg packed[],
                                                       std::index_sequence<P...>) {
        ((packed[P] = V::pack4(countOfTwo<4 * P>(b, s, valid), countOfTwo<4 * P + 1>(b, s, valid),
                               countOfTwo<4 * P + 2>(b, s, valid), countOfTwo<4 * P + 3>(b, s, valid))),
         ...);
    }

    // One guess against candidates that fill two registers: the counts of
    // both are added before they are finished.
    PEGSOLVE_KERNEL_INLINE static std::int64_t scoreOneBlockOfTwo(const PlaneView& candidates,
                                                                  std::uint64_t guess) {
        const GuessPlanes g = planesOf(candidates, guess, 2 * V::lanes);
        const std::uint64_t* valid = candidates.bits + validPlane * 2 * V::lanes;
        Reg b[2][5];
        Reg s[2][5];
        Reg validRegs[2];
        for (std::size_t half = 0; half < 2; ++half) {
            Sum blacks;
            Sum sharedColors;
            sumsAt(g, half * V::lanes, blacks, sharedColors);
            decode(blacks, b[half]);
            decode(sharedColors, s[half]);
            validRegs[half] = V::load(valid + half * V::lanes);
        }
        Reg packed[packedRegs];
        countBlockOfTwo(b, s, validRegs, packed, std::make_index_sequence<packedRegs>{});
        return static_cast<std::int64_t>(candidates.size - V::largestSum(packed));
    }

    // One guess against candidates of several blocks, when no 16-bit field
    // can fill up: the largest group is read from the packed fields directly.
    PEGSOLVE_KERNEL_INLINE static std::int64_t scoreOne(const PlaneView& candidates, std::uint64_t guess) {
        static_assert(packedRegs == 4, "the policies reduce four packed registers");
        const std::size_t words = candidates.words;
        const GuessPlanes g = planesOf(candidates, guess, words);
        const std::uint64_t* valid = candidates.bits + validPlane * words;
        Reg packed[packedRegs] = {V::zero(), V::zero(), V::zero(), V::zero()};
        for (std::size_t w = 0; w < words; w += V::lanes) {
            countAt(g, valid, w, packed);
        }
        // The fields past the scored reactions are zero and change nothing.
        return static_cast<std::int64_t>(candidates.size - V::largestSum(packed));
    }

    // One guess against any number of candidates, emptying the fields into
    // 64-bit totals before they can fill up.
    PEGSOLVE_KERNEL_INLINE static std::int64_t scoreOneOfMany(const PlaneView& candidates,
                                                              std::uint64_t guess) {
        const GuessPlanes g = planesOf(candidates, guess, candidates.words);
        const std::uint64_t* valid = candidates.bits + validPlane * candidates.words;
        Reg packed[packedRegs] = {V::zero(), V::zero(), V::zero(), V::zero()};
        std::uint64_t totals[4 * packedRegs] = {};
        std::size_t blocks = 0;
        for (std::size_t w = 0; w < candidates.words; w += V::lanes) {
            countAt(g, valid, w, packed);
            if (++blocks == blocksPerFlush) {
                flush(packed, totals);
                blocks = 0;
            }
        }
        flush(packed, totals);
        std::uint64_t largest = 0;
        for (std::size_t k = 0; k < scoredCount; ++k) {
            largest = totals[k] > largest ? totals[k] : largest;
        }
        return static_cast<std::int64_t>(candidates.size - largest);
    }

    // Scores every guess with `scoreWith` and returns the greatest score
    // (0 for no guesses), kept as the scores are written.
    template <class ScoreOne>
    PEGSOLVE_KERNEL_INLINE static std::int64_t scoreEach(const std::uint64_t* guesses, std::size_t guessCount,
                                                         std::int64_t* scores, ScoreOne scoreWith) {
        std::int64_t greatest = 0;
        for (std::size_t i = 0; i < guessCount; ++i) {
            scores[i] = scoreWith(guesses[i]);
            greatest = scores[i] > greatest ? scores[i] : greatest;
        }
        return greatest;
    }

    static std::int64_t score(PlaneView candidates, const std::uint64_t* guesses, std::size_t guessCount,
                              std::int64_t* scores) {
        // Up to 256 candidates, the size of every large choice the strategy
        // makes, the planes are one block of known size.
        if (candidates.words == wordsPerBlock) {
            if constexpr (V::scoresTwoBlocks) {
                std::int64_t greatest = V::scoreTwoBlocks(candidates, guesses, guessCount / 2, scores);
                const std::size_t i = guessCount - guessCount % 2;
                if (i < guessCount) {
                    scores[i] = scoreOneBlock(candidates, guesses[i]);
                    greatest = scores[i] > greatest ? scores[i] : greatest;
                }
                return greatest;
            } else if constexpr (V::lanes == wordsPerBlock) {
                return scoreEach(guesses, guessCount, scores,
                                 [&](std::uint64_t guess) { return scoreOneBlock(candidates, guess); });
            } else {
                static_assert(2 * V::lanes == wordsPerBlock, "a block is one register or two");
                return scoreEach(guesses, guessCount, scores,
                                 [&](std::uint64_t guess) { return scoreOneBlockOfTwo(candidates, guess); });
            }
        }
        if (candidates.words / V::lanes < blocksPerFlush) {
            return scoreEach(guesses, guessCount, scores,
                             [&](std::uint64_t guess) { return scoreOne(candidates, guess); });
        }
        return scoreEach(guesses, guessCount, scores,
                         [&](std::uint64_t guess) { return scoreOneOfMany(candidates, guess); });
    }

    // ---------------------------------------------------------------------
    // Narrowing
    // ---------------------------------------------------------------------

    PEGSOLVE_KERNEL_INLINE static Reg matchingAt(const GuessPlanes& g, const Clue& clue, std::size_t w,
                                                 Reg valid) {
        Sum blacks;
        Sum sharedColors;
        sumsAt(g, w, blacks, sharedColors);
        return matching(blacks, sharedColors, clue.blacks, clue.sharedColors, valid);
    }

    static std::size_t keep(PlaneView candidates, Clue clue, std::uint64_t* kept) {
        const GuessPlanes g = planesOf(candidates, clue.guess, candidates.words);
        const std::uint64_t* valid = candidates.bits + validPlane * candidates.words;
        Reg count = V::zero();
        for (std::size_t w = 0; w < candidates.words; w += V::lanes) {
            const Reg matches = matchingAt(g, clue, w, V::load(valid + w));
            V::store(kept + w, matches);
            count = V::add64(count, V::laneCounts(matches));
        }
        return V::sum64(count);
    }

    static void compact(PlaneView from, const std::uint64_t* signatures, const std::uint64_t* kept,
                        std::size_t count, std::uint64_t* toSignatures, std::uint64_t* to,
                        std::size_t toWords) {
        std::size_t next = 0;
        for (std::size_t w = 0; w < from.words; ++w) {
            for (std::uint64_t left = kept[w]; left != 0; left &= left - 1) {
                toSignatures[next++] = signatures[64 * w + static_cast<std::size_t>(__builtin_ctzll(left))];
            }
        }
        // A word of a plane holds 64 candidates. Where it holds more than a
        // few, the kernels that can transpose signatures build every plane's
        // word at once, from 64 signatures, zero past the last; otherwise
        // each candidate's bits are set from its signature.
        constexpr std::size_t fewest = V::fewestToTranspose;
        const auto inWord = [count](std::size_t word) {
            const std::size_t first = 64 * word;
            return count <= first ? 0 : count - first < 64 ? count - first : 64;
        };
        if (count != 0 && inWord((count - 1) / 64) > fewest) {
            for (; next % 64 != 0; ++next) {
                toSignatures[next] = 0;
            }
        }
        // The planes are zeroed in one sweep unless every word is
        // transposed, which writes all of it.
        if (toWords != 0 && inWord(toWords - 1) <= fewest) {
            for (std::size_t i = 0; i < signaturePlanes * toWords; i += V::lanes) {
                V::store(to + i, V::zero());
            }
        }
        for (std::size_t word = 0; word < toWords; ++word) {
            const std::size_t first = 64 * word;
            if constexpr (V::transposes) {
                if (inWord(word) > fewest) {
                    V::transpose64(toSignatures + first, to + word, toWords);
                    continue;
                }
            }
            for (std::size_t j = 0; j < inWord(word); ++j) {
                const std::uint64_t bit = std::uint64_t{1} << j;
                for (std::uint64_t s = toSignatures[first + j]; s != 0; s &= s - 1) {
                    to[static_cast<std::size_t>(__builtin_ctzll(s)) * toWords + word] |= bit;
                }
            }
        }
        std::uint64_t* valid = to + validPlane * toWords;
        for (std::size_t w = 0; w < toWords; ++w) {
            valid[w] = 64 * (w + 1) <= count ? ~std::uint64_t{0}
                       : 64 * w < count      ? (std::uint64_t{1} << (count % 64)) - 1
                                             : 0;
        }
    }

    // The search keeps, word by word, the candidates that the clues applied
    // to that word so far have not ruled out, and how many clues those were:
    // a later search applies only the clues that came since, and a word is
    // only narrowed when the search reaches it.
    static std::size_t firstConsistent(PlaneView candidates, const Clue* clues, std::size_t clueCount,
                                       std::size_t from, std::uint64_t* remaining, std::size_t* applied) {
        constexpr std::size_t blockBits = 64 * V::lanes;
        for (std::size_t start = from / blockBits * blockBits; start < candidates.size; start += blockBits) {
            const std::size_t w = start / 64;
            // Candidates before `from` are out of the search, now and later.
            std::uint64_t fromOn[V::lanes];
            for (std::size_t lane = 0; lane < V::lanes; ++lane) {
                const std::size_t first = start + 64 * lane;
                fromOn[lane] = from <= first        ? ~std::uint64_t{0}
                               : from >= first + 64 ? 0
                                                    : ~std::uint64_t{0} << (from - first);
            }
            Reg kept = V::and_(V::load(remaining + w), V::load(fromOn));
            for (std::size_t c = applied[w]; c < clueCount && !V::isZero(kept); ++c) {
                kept = V::and_(kept, matchingAt(planesOf(candidates, clues[c].guess, candidates.words),
                                                clues[c], w, kept));
            }
            V::store(remaining + w, kept);
            for (std::size_t lane = 0; lane < V::lanes; ++lane) {
                applied[w + lane] = clueCount;
            }
            if (!V::isZero(kept)) {
                std::uint64_t words[V::lanes];
                V::store(words, kept);
                for (std::size_t lane = 0; lane < V::lanes; ++lane) {
                    if (words[lane] != 0) {
                        return start + 64 * lane + static_cast<std::size_t>(__builtin_ctzll(words[lane]));
                    }
                }
            }
        }
        return candidates.size;
    }
};

// The table of the kernel whose policy is `Policy`. The policy type has
// internal linkage, and so has every function instantiated for it.
template <class Policy>
constexpr Functions tableOf() noexcept {
    return Functions{&KernelBody<Policy>::score, &KernelBody<Policy>::keep, &KernelBody<Policy>::compact,
                     &KernelBody<Policy>::firstConsistent};
}

}  // namespace pegsolve::kernel
