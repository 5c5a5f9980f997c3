// The baseline kernel: 128-bit SSE2 registers, which every x86-64 processor
// has. SSE2 has no popcount, so lanes are counted by halving: pairs, nibbles,
// bytes, then the bytes summed with psadbw.
#include <emmintrin.h>

#include "KernelBody.h"

namespace pegsolve::kernel {
namespace {

struct Sse2 {
    using Reg = __m128i;
    static constexpr std::size_t lanes = 2;

    PEGSOLVE_KERNEL_INLINE static Reg load(const std::uint64_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const Reg*>(p));
    }
    PEGSOLVE_KERNEL_INLINE static void store(std::uint64_t* p, Reg r) {
        _mm_storeu_si128(reinterpret_cast<Reg*>(p), r);
    }
    static constexpr bool scoresTwoBlocks = false;
    static constexpr bool transposes = true;
    // Plane words of fewer candidates are set bit by bit.
    static constexpr std::size_t fewestToTranspose = 16;

    PEGSOLVE_KERNEL_INLINE static Reg zero() { return _mm_setzero_si128(); }
    PEGSOLVE_KERNEL_INLINE static Reg and_(Reg a, Reg b) { return _mm_and_si128(a, b); }
    PEGSOLVE_KERNEL_INLINE static Reg andNot(Reg a, Reg b) { return _mm_andnot_si128(a, b); }
    PEGSOLVE_KERNEL_INLINE static Reg xor_(Reg a, Reg b) { return _mm_xor_si128(a, b); }
    PEGSOLVE_KERNEL_INLINE static Reg xor3(Reg a, Reg b, Reg c) { return xor_(xor_(a, b), c); }
    PEGSOLVE_KERNEL_INLINE static Reg majority(Reg a, Reg b, Reg c) {
        return _mm_or_si128(_mm_and_si128(a, b), _mm_and_si128(c, _mm_or_si128(a, b)));
    }
    PEGSOLVE_KERNEL_INLINE static Reg nor3(Reg a, Reg b, Reg c) {
        return _mm_andnot_si128(_mm_or_si128(_mm_or_si128(a, b), c), _mm_set1_epi32(-1));
    }
    PEGSOLVE_KERNEL_INLINE static bool isZero(Reg a) {
        return _mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_setzero_si128())) == 0xFFFF;
    }
    PEGSOLVE_KERNEL_INLINE static Reg laneCounts(Reg x) {
        const Reg m1 = _mm_set1_epi8(0x55);
        const Reg m2 = _mm_set1_epi8(0x33);
        const Reg m4 = _mm_set1_epi8(0x0F);
        x = _mm_sub_epi8(x, _mm_and_si128(_mm_srli_epi64(x, 1), m1));
        x = _mm_add_epi8(_mm_and_si128(x, m2), _mm_and_si128(_mm_srli_epi64(x, 2), m2));
        x = _mm_and_si128(_mm_add_epi8(x, _mm_srli_epi64(x, 4)), m4);
        return _mm_sad_epu8(x, _mm_setzero_si128());
    }
    // As laneCounts(a) + laneCounts(b): the pair and nibble counts of both
    // are added before the nibbles are summed, which a nibble of up to 8
    // allows.
    PEGSOLVE_KERNEL_INLINE static Reg laneCountsOfTwo(Reg a, Reg b) {
        const Reg m1 = _mm_set1_epi8(0x55);
        const Reg m2 = _mm_set1_epi8(0x33);
        const Reg m4 = _mm_set1_epi8(0x0F);
        a = _mm_sub_epi8(a, _mm_and_si128(_mm_srli_epi64(a, 1), m1));
        b = _mm_sub_epi8(b, _mm_and_si128(_mm_srli_epi64(b, 1), m1));
        a = _mm_add_epi8(_mm_and_si128(a, m2), _mm_and_si128(_mm_srli_epi64(a, 2), m2));
        b = _mm_add_epi8(_mm_and_si128(b, m2), _mm_and_si128(_mm_srli_epi64(b, 2), m2));
        const Reg nibbles = _mm_add_epi8(a, b);
        const Reg bytes =
            _mm_add_epi8(_mm_and_si128(nibbles, m4), _mm_and_si128(_mm_srli_epi64(nibbles, 4), m4));
        return _mm_sad_epu8(bytes, _mm_setzero_si128());
    }
    // Lane counts are below 2^16, so signed saturation never bites: each
    // 64-bit lane holds its count in its low 16-bit field.
    PEGSOLVE_KERNEL_INLINE static Reg pack4(Reg c0, Reg c1, Reg c2, Reg c3) {
        return _mm_packs_epi32(_mm_packs_epi32(c0, c1), _mm_packs_epi32(c2, c3));
    }
    PEGSOLVE_KERNEL_INLINE static Reg add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    PEGSOLVE_KERNEL_INLINE static Reg add64(Reg a, Reg b) { return _mm_add_epi64(a, b); }
    PEGSOLVE_KERNEL_INLINE static std::size_t sum64(Reg a) {
        return static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_add_epi64(a, _mm_unpackhi_epi64(a, a))));
    }
    // Fields are (count 0 of lane 0, of lane 1, count 1 of lane 0, ...).
    PEGSOLVE_KERNEL_INLINE static void unpack4(Reg packed, std::uint64_t totals[4]) {
        const Reg pairs =
            _mm_add_epi32(_mm_and_si128(packed, _mm_set1_epi32(0xFFFF)), _mm_srli_epi32(packed, 16));
        alignas(16) std::uint32_t sums[4];
        _mm_store_si128(reinterpret_cast<Reg*>(sums), pairs);
        for (std::size_t k = 0; k < 4; ++k) {
            totals[k] += sums[k];
        }
    }
    // Fields below 32768 add up as signed pairs; the sums are compared signed.
    PEGSOLVE_KERNEL_INLINE static Reg max32(Reg a, Reg b) {
        const Reg aGreater = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(aGreater, a), _mm_andnot_si128(aGreater, b));
    }
    PEGSOLVE_KERNEL_INLINE static std::uint64_t largestSum(const Reg packed[4]) {
        const Reg ones = _mm_set1_epi16(1);
        Reg m = max32(max32(_mm_madd_epi16(packed[0], ones), _mm_madd_epi16(packed[1], ones)),
                      max32(_mm_madd_epi16(packed[2], ones), _mm_madd_epi16(packed[3], ones)));
        m = max32(m, _mm_shuffle_epi32(m, 0x4E));
        m = max32(m, _mm_shuffle_epi32(m, 0xB1));
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(m));
    }

    // The 48 plane words of 64 signatures, to words[r * stride] for plane r,
    // 16 signatures at a time. SSE2 has no byte shuffle, so the bytes are
    // transposed by unpacking: pairs of signatures, then fours, eights and
    // sixteens; each register then holds one signature byte of 16
    // candidates, and taking its bytes' top bits (pmovmskb) after a shift
    // gives 16 bits of a plane word.
    PEGSOLVE_KERNEL_INLINE static void transpose64(const std::uint64_t* signatures, std::uint64_t* words,
                                                   std::size_t stride) {
        for (std::size_t group = 0; group < 4; ++group) {
            const std::uint64_t* sixteen = signatures + 16 * group;
            Reg pairs[8];
            for (std::size_t i = 0; i < 8; ++i) {
                const Reg two = _mm_loadu_si128(reinterpret_cast<const Reg*>(sixteen + 2 * i));
                pairs[i] = _mm_unpacklo_epi8(two, _mm_unpackhi_epi64(two, two));
            }
            Reg fours[8];  // [2k]: bytes 0 to 3 of signatures 4k to 4k + 3; [2k + 1]: bytes 4 to 7
            for (std::size_t k = 0; k < 4; ++k) {
                fours[2 * k] = _mm_unpacklo_epi16(pairs[2 * k], pairs[2 * k + 1]);
                fours[2 * k + 1] = _mm_unpackhi_epi16(pairs[2 * k], pairs[2 * k + 1]);
            }
            // eights[h][k]: bytes 2k and 2k + 1 of signatures 8h to 8h + 7.
            Reg eights[2][3];
            for (std::size_t h = 0; h < 2; ++h) {
                eights[h][0] = _mm_unpacklo_epi32(fours[4 * h], fours[4 * h + 2]);
                eights[h][1] = _mm_unpackhi_epi32(fours[4 * h], fours[4 * h + 2]);
                eights[h][2] = _mm_unpacklo_epi32(fours[4 * h + 1], fours[4 * h + 3]);
            }
            for (std::size_t k = 0; k < 3; ++k) {
                const Reg columns[2] = {_mm_unpacklo_epi64(eights[0][k], eights[1][k]),
                                        _mm_unpackhi_epi64(eights[0][k], eights[1][k])};
                for (std::size_t half = 0; half < 2; ++half) {
                    for (int t = 0; t < 8; ++t) {
                        const std::size_t plane = 16 * k + 8 * half + static_cast<std::size_t>(t);
                        const auto bits = static_cast<std::uint16_t>(
                            _mm_movemask_epi8(_mm_slli_epi16(columns[half], 7 - t)));
                        // x86 is little-endian: group g holds bits 16g to 16g + 15.
                        __builtin_memcpy(reinterpret_cast<char*>(words + plane * stride) + 2 * group, &bits,
                                         2);
                    }
                }
            }
        }
    }
};

}  // namespace

constinit const Functions baselineFunctions = tableOf<Sse2>();

}  // namespace pegsolve::kernel
