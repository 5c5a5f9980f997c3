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
    static constexpr bool transposes = false;
    static constexpr std::size_t fewestToTranspose = 64;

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
};

}  // namespace

const Functions baselineFunctions = tableOf<Sse2>();

}  // namespace pegsolve::kernel
