// The AVX-512 kernel. Its adders and decoding use ternary logic (one
// instruction for any function of three masks), each lane is counted by one
// vpopcntq, and 64 signatures are transposed by a byte permute (vpermb) and
// bit tests (vptestmb). Pairs of guesses are scored in 512-bit registers, one
// block of candidates for each guess: on processors that execute 512-bit
// operations in two halves that is no more work a cycle, but half the
// instructions; everything else stays in 256-bit registers. This file is
// compiled with AVX-512 F, VL, BW, VBMI and VPOPCNTDQ enabled, and is reached
// only on processors that have them.
#include "KernelAvx2Registers.h"

namespace pegsolve::kernel {
namespace {

// 512-bit registers, each holding one block of candidates for each of two
// guesses: the same number of lanes a cycle on processors that split them in
// two, but half the instructions.
struct TwoBlocks {
    using Reg = __m512i;

    PEGSOLVE_KERNEL_INLINE static Reg zero() { return _mm512_setzero_si512(); }
    PEGSOLVE_KERNEL_INLINE static Reg and_(Reg a, Reg b) { return _mm512_and_si512(a, b); }
    PEGSOLVE_KERNEL_INLINE static Reg andNot(Reg a, Reg b) { return _mm512_andnot_si512(a, b); }
    PEGSOLVE_KERNEL_INLINE static Reg xor_(Reg a, Reg b) { return _mm512_xor_si512(a, b); }
    PEGSOLVE_KERNEL_INLINE static Reg xor3(Reg a, Reg b, Reg c) {
        return _mm512_ternarylogic_epi64(a, b, c, 0x96);
    }
    PEGSOLVE_KERNEL_INLINE static Reg majority(Reg a, Reg b, Reg c) {
        return _mm512_ternarylogic_epi64(a, b, c, 0xE8);
    }
    PEGSOLVE_KERNEL_INLINE static Reg nor3(Reg a, Reg b, Reg c) {
        return _mm512_ternarylogic_epi64(a, b, c, 0x01);
    }
    PEGSOLVE_KERNEL_INLINE static Reg laneCounts(Reg x) { return _mm512_popcnt_epi64(x); }
    // One block of each guess's plane: the first guess's in the low half. The
    // high half is a masked broadcast from memory, which needs no shuffle.
    PEGSOLVE_KERNEL_INLINE static Reg load(const std::uint64_t* first, const std::uint64_t* second) {
        return _mm512_mask_broadcast_i64x4(
            _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(first))), 0xF0,
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second)));
    }
};

struct Avx512 : Avx2Registers {
    static constexpr std::size_t fewestToTranspose = 4;

    // The immediates are the truth tables of the functions, with a, b and c
    // as 0xF0, 0xCC and 0xAA.
    PEGSOLVE_KERNEL_INLINE static Reg xor3(Reg a, Reg b, Reg c) {
        return _mm256_ternarylogic_epi64(a, b, c, 0x96);
    }
    PEGSOLVE_KERNEL_INLINE static Reg majority(Reg a, Reg b, Reg c) {
        return _mm256_ternarylogic_epi64(a, b, c, 0xE8);
    }
    PEGSOLVE_KERNEL_INLINE static Reg nor3(Reg a, Reg b, Reg c) {
        return _mm256_ternarylogic_epi64(a, b, c, 0x01);
    }
    PEGSOLVE_KERNEL_INLINE static Reg laneCounts(Reg x) { return _mm256_popcnt_epi64(x); }

    // The 48 plane words of 64 signatures, to words[r * stride] for plane r.
    // A byte permute (vpermb) turns each group of 8 signatures into 8 rows
    // of one signature byte each; a transpose of 8 x 8 words then gives each
    // signature byte of all 64 as one register, and testing one bit of every
    // byte (vptestmb) gives a plane word.
    PEGSOLVE_KERNEL_INLINE static void transpose64(const std::uint64_t* signatures, std::uint64_t* words,
                                                   std::size_t stride) {
        const __m512i byteRows =
            _mm512_set_epi8(63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22, 14, 6,  //
                            61, 53, 45, 37, 29, 21, 13, 5, 60, 52, 44, 36, 28, 20, 12, 4,  //
                            59, 51, 43, 35, 27, 19, 11, 3, 58, 50, 42, 34, 26, 18, 10, 2,  //
                            57, 49, 41, 33, 25, 17, 9, 1, 56, 48, 40, 32, 24, 16, 8, 0);
        // rows[g] word m: byte m of the signatures 8g to 8g + 7.
        __m512i rows[8];
        for (std::size_t g = 0; g < 8; ++g) {
            rows[g] = _mm512_permutexvar_epi8(byteRows, _mm512_loadu_si512(signatures + 8 * g));
        }
        __m512i pairs[8];
        for (std::size_t k = 0; k < 4; ++k) {
            pairs[2 * k] = _mm512_unpacklo_epi64(rows[2 * k], rows[2 * k + 1]);
            pairs[2 * k + 1] = _mm512_unpackhi_epi64(rows[2 * k], rows[2 * k + 1]);
        }
        // quads[q]: words m = q and m = q + 4 (q even) ... of four groups.
        const __m512i quads[8] = {
            _mm512_shuffle_i64x2(pairs[0], pairs[2], 0x88), _mm512_shuffle_i64x2(pairs[0], pairs[2], 0xDD),
            _mm512_shuffle_i64x2(pairs[1], pairs[3], 0x88), _mm512_shuffle_i64x2(pairs[1], pairs[3], 0xDD),
            _mm512_shuffle_i64x2(pairs[4], pairs[6], 0x88), _mm512_shuffle_i64x2(pairs[4], pairs[6], 0xDD),
            _mm512_shuffle_i64x2(pairs[5], pairs[7], 0x88), _mm512_shuffle_i64x2(pairs[5], pairs[7], 0xDD),
        };
        // columns[m]: byte m of all 64 signatures.
        const __m512i columns[6] = {
            _mm512_shuffle_i64x2(quads[0], quads[4], 0x88), _mm512_shuffle_i64x2(quads[2], quads[6], 0x88),
            _mm512_shuffle_i64x2(quads[1], quads[5], 0x88), _mm512_shuffle_i64x2(quads[3], quads[7], 0x88),
            _mm512_shuffle_i64x2(quads[0], quads[4], 0xDD), _mm512_shuffle_i64x2(quads[2], quads[6], 0xDD),
        };
        for (std::size_t m = 0; m < 6; ++m) {
            for (std::size_t t = 0; t < 8; ++t) {
                words[(8 * m + t) * stride] =
                    _mm512_test_epi8_mask(columns[m], _mm512_set1_epi8(static_cast<char>(1 << t)));
            }
        }
    }

    static constexpr bool scoresTwoBlocks = true;

    // The scores of pairs of guesses against one block of candidates, as
    // KernelBody::scoreOneBlock gives them, each pair computed together;
    // returns the greatest (0 for none). The counts of a run of pairs are
    // packed first and reduced after, so that the long chain from the loads
    // to a score never holds up the next pair.
    static std::int64_t scoreTwoBlocks(const PlaneView& candidates, const std::uint64_t* guesses,
                                       std::size_t pairs, std::int64_t* scores) {
        constexpr std::size_t run = 32;
        __m512i packed[run][2];
        std::int64_t greatest = 0;
        for (std::size_t first = 0; first < pairs; first += run) {
            const std::size_t count = pairs - first < run ? pairs - first : run;
            for (std::size_t p = 0; p < count; ++p) {
                packTwoBlocks(candidates, guesses + 2 * (first + p), packed[p]);
            }
            for (std::size_t p = 0; p < count; ++p) {
                std::uint64_t largest[2];
                largestOfTwoBlocks(packed[p], largest);
                std::int64_t* const two = scores + 2 * (first + p);
                two[0] = static_cast<std::int64_t>(candidates.size - largest[0]);
                two[1] = static_cast<std::int64_t>(candidates.size - largest[1]);
                greatest = two[0] > greatest ? two[0] : greatest;
                greatest = two[1] > greatest ? two[1] : greatest;
            }
        }
        return greatest;
    }

    // The 13 counts of two guesses against one block, packed into bytes and
    // the bytes of neighbouring lanes added: counts 0 to 7, then 8 to 12.
    PEGSOLVE_KERNEL_INLINE static void packTwoBlocks(const PlaneView& candidates,
                                                     const std::uint64_t* guesses, __m512i packed[2]) {
        using One = KernelBody<Avx512>;
        using Two = KernelBody<TwoBlocks>;
        const One::GuessPlanes first = One::planesOf(candidates, guesses[0], lanes);
        const One::GuessPlanes second = One::planesOf(candidates, guesses[1], lanes);
        const auto planes = [&](std::size_t i) { return TwoBlocks::load(first.plane[i], second.plane[i]); };
        const Two::Sum blacks = Two::addFour(planes(0), planes(1), planes(2), planes(3));
        const Two::Sum sharedColors = Two::addFour(planes(4), planes(5), planes(6), planes(7));
        TwoBlocks::Reg b[5];
        TwoBlocks::Reg s[5];
        Two::decode(blacks, b);
        Two::decode(sharedColors, s);
        const std::uint64_t* valid = candidates.bits + validPlane * lanes;
        const TwoBlocks::Reg validBoth = TwoBlocks::load(valid, valid);
        TwoBlocks::Reg counts[scoredReactionCount];
        countEach(b, s, validBoth, counts, std::make_index_sequence<scoredReactionCount>{});
        const __m512i none = _mm512_setzero_si512();
        const auto words = [](__m512i w, __m512i x, __m512i y, __m512i z) {
            return _mm512_packs_epi32(_mm512_packs_epi32(w, x), _mm512_packs_epi32(y, z));
        };
        const __m512i bytes0to7 = _mm512_packs_epi16(words(counts[0], counts[1], counts[2], counts[3]),
                                                     words(counts[4], counts[5], counts[6], counts[7]));
        const __m512i bytes8to12 =
            _mm512_packs_epi16(words(counts[8], counts[9], counts[10], counts[11]),
                               _mm512_packs_epi32(_mm512_packs_epi32(counts[12], none), none));
        const __m512i ones = _mm512_set1_epi8(1);
        packed[0] = _mm512_maddubs_epi16(bytes0to7, ones);
        packed[1] = _mm512_maddubs_epi16(bytes8to12, ones);
    }

    template <std::size_t... K>
    PEGSOLVE_KERNEL_INLINE static void countEach(const TwoBlocks::Reg b[5], const TwoBlocks::Reg s[5],
                                                 TwoBlocks::Reg valid, TwoBlocks::Reg counts[],
                                                 std::index_sequence<K...>) {
        ((counts[K] = TwoBlocks::laneCounts(KernelBody<TwoBlocks>::maskOf<K>(b, s, valid))), ...);
    }

    // The largest count of each of the two guesses, from packTwoBlocks:
    // the packing works within 128-bit quarters, the low two of which belong
    // to the first guess, so quarters 0 + 1 and 2 + 3 are the sums of each.
    PEGSOLVE_KERNEL_INLINE static void largestOfTwoBlocks(const __m512i packed[2], std::uint64_t largest[2]) {
        const auto sums = [](__m512i halves) {
            return _mm256_add_epi16(_mm512_castsi512_si256(_mm512_shuffle_i64x2(halves, halves, 0x08)),
                                    _mm512_castsi512_si256(_mm512_shuffle_i64x2(halves, halves, 0x0D)));
        };
        const __m256i most =
            _mm256_xor_si256(_mm256_max_epu16(sums(packed[0]), sums(packed[1])), _mm256_set1_epi16(-1));
        const __m128i leastFirst = _mm_minpos_epu16(_mm256_castsi256_si128(most));
        const __m128i leastSecond = _mm_minpos_epu16(_mm256_extracti128_si256(most, 1));
        largest[0] = 0xFFFF - static_cast<std::uint64_t>(_mm_cvtsi128_si32(leastFirst) & 0xFFFF);
        largest[1] = 0xFFFF - static_cast<std::uint64_t>(_mm_cvtsi128_si32(leastSecond) & 0xFFFF);
    }
};

}  // namespace

// Constant: no code of this file runs before the processor has been asked.
constinit const Functions avx512Functions = tableOf<Avx512>();

}  // namespace pegsolve::kernel
