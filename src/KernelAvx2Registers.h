// The operations on 256-bit AVX2 registers that the AVX2 and the AVX-512
// kernels share. Included only by those two kernels' files, each compiled
// for its own instruction set; the unnamed namespace gives each of them its
// own copy, so that neither can call code compiled for the other.
#pragma once

// GCC 12 warns, wrongly, that the placeholder operands inside its own AVX-512
// intrinsics are or may be used uninitialized; the warnings are silenced for
// the header's lines only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstdint>

#include "KernelBody.h"

namespace pegsolve::kernel {
namespace {  // NOLINT(cert-dcl59-cpp,google-build-namespaces): one copy per kernel, on purpose

struct Avx2Registers {
    using Reg = __m256i;
    static constexpr std::size_t lanes = 4;
    static constexpr bool scoresTwoBlocks = false;
    static constexpr bool transposes = true;
    // Plane words of fewer candidates are set bit by bit.
    static constexpr std::size_t fewestToTranspose = 16;

    PEGSOLVE_KERNEL_INLINE static Reg load(const std::uint64_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p));
    }
    PEGSOLVE_KERNEL_INLINE static void store(std::uint64_t* p, Reg r) {
        _mm256_storeu_si256(reinterpret_cast<Reg*>(p), r);
    }
    PEGSOLVE_KERNEL_INLINE static Reg zero() { return _mm256_setzero_si256(); }
    PEGSOLVE_KERNEL_INLINE static Reg and_(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    PEGSOLVE_KERNEL_INLINE static Reg andNot(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
    PEGSOLVE_KERNEL_INLINE static Reg xor_(Reg a, Reg b) { return _mm256_xor_si256(a, b); }
    PEGSOLVE_KERNEL_INLINE static Reg xor3(Reg a, Reg b, Reg c) { return xor_(xor_(a, b), c); }
    PEGSOLVE_KERNEL_INLINE static Reg majority(Reg a, Reg b, Reg c) {
        return _mm256_or_si256(_mm256_and_si256(a, b), _mm256_and_si256(c, _mm256_or_si256(a, b)));
    }
    PEGSOLVE_KERNEL_INLINE static Reg nor3(Reg a, Reg b, Reg c) {
        return _mm256_andnot_si256(_mm256_or_si256(_mm256_or_si256(a, b), c), _mm256_set1_epi32(-1));
    }
    PEGSOLVE_KERNEL_INLINE static bool isZero(Reg a) { return _mm256_testz_si256(a, a) != 0; }

    // A nibble table (vpshufb) counts the bits of each nibble; vpsadbw sums
    // the bytes of each lane.
    PEGSOLVE_KERNEL_INLINE static Reg laneCounts(Reg x) {
        const Reg table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,  //
                                           0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
        const Reg low = _mm256_set1_epi8(0x0F);
        const Reg counts =
            _mm256_add_epi8(_mm256_shuffle_epi8(table, _mm256_and_si256(x, low)),
                            _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(x, 4), low)));
        return _mm256_sad_epu8(counts, _mm256_setzero_si256());
    }

    // Lane counts are below 2^16, so signed saturation never bites; within
    // each 128-bit half the fields are (count 0 of lane 0, of lane 1, count 1
    // of lane 0, ...).
    PEGSOLVE_KERNEL_INLINE static Reg pack4(Reg c0, Reg c1, Reg c2, Reg c3) {
        return _mm256_packs_epi32(_mm256_packs_epi32(c0, c1), _mm256_packs_epi32(c2, c3));
    }
    PEGSOLVE_KERNEL_INLINE static Reg add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    PEGSOLVE_KERNEL_INLINE static Reg add64(Reg a, Reg b) { return _mm256_add_epi64(a, b); }
    PEGSOLVE_KERNEL_INLINE static std::size_t sum64(Reg a) {
        const __m128i halves = _mm_add_epi64(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
        return static_cast<std::size_t>(
            _mm_cvtsi128_si64(_mm_add_epi64(halves, _mm_unpackhi_epi64(halves, halves))));
    }

    // Fields below 32768 add up as signed pairs, then the two halves.
    PEGSOLVE_KERNEL_INLINE static __m128i sums4(Reg packed) {
        const Reg pairs = _mm256_madd_epi16(packed, _mm256_set1_epi16(1));
        return _mm_add_epi32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
    }
    PEGSOLVE_KERNEL_INLINE static void unpack4(Reg packed, std::uint64_t totals[4]) {
        alignas(16) std::uint32_t sums[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(sums), sums4(packed));
        for (std::size_t k = 0; k < 4; ++k) {
            totals[k] += sums[k];
        }
    }
    PEGSOLVE_KERNEL_INLINE static std::uint64_t largestSum(const Reg packed[4]) {
        __m128i m = _mm_max_epu32(_mm_max_epu32(sums4(packed[0]), sums4(packed[1])),
                                  _mm_max_epu32(sums4(packed[2]), sums4(packed[3])));
        m = _mm_max_epu32(m, _mm_shuffle_epi32(m, 0x4E));
        m = _mm_max_epu32(m, _mm_shuffle_epi32(m, 0xB1));
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(m));
    }

    // The largest of 13 counts, each given as four lane counts of at most 64
    // (the 13 scored reactions over one block of 256 candidates). The lane
    // counts are packed into bytes, 16 counts to a register, adjacent lanes
    // added as bytes pairs (vpmaddubsw), the two halves added, and the
    // largest of eight words found as the least of their complements
    // (vphminposuw).
    PEGSOLVE_KERNEL_INLINE static std::uint64_t largestOfBlock(const Reg counts[13]) {
        const Reg none = _mm256_setzero_si256();
        const auto words = [](Reg a, Reg b, Reg c, Reg d) {
            return _mm256_packs_epi32(_mm256_packs_epi32(a, b), _mm256_packs_epi32(c, d));
        };
        const Reg bytes0to7 = _mm256_packs_epi16(words(counts[0], counts[1], counts[2], counts[3]),
                                                 words(counts[4], counts[5], counts[6], counts[7]));
        const Reg bytes8to12 =
            _mm256_packs_epi16(words(counts[8], counts[9], counts[10], counts[11]),
                               _mm256_packs_epi32(_mm256_packs_epi32(counts[12], none), none));
        const Reg ones = _mm256_set1_epi8(1);
        const Reg halves0to7 = _mm256_maddubs_epi16(bytes0to7, ones);
        const Reg halves8to12 = _mm256_maddubs_epi16(bytes8to12, ones);
        const __m128i sums0to7 =
            _mm_add_epi16(_mm256_castsi256_si128(halves0to7), _mm256_extracti128_si256(halves0to7, 1));
        const __m128i sums8to12 =
            _mm_add_epi16(_mm256_castsi256_si128(halves8to12), _mm256_extracti128_si256(halves8to12, 1));
        const __m128i largest = _mm_max_epu16(sums0to7, sums8to12);
        const __m128i least = _mm_minpos_epu16(_mm_xor_si128(largest, _mm_set1_epi16(-1)));
        return 0xFFFF - static_cast<std::uint64_t>(_mm_cvtsi128_si32(least) & 0xFFFF);
    }

    // The 48 plane words of 64 signatures, to words[r * stride] for plane r.
    PEGSOLVE_KERNEL_INLINE static void transpose64(const std::uint64_t* signatures, std::uint64_t* words,
                                                   std::size_t stride) {
        transpose32(signatures, words, stride, 0);
        transpose32(signatures + 32, words, stride, 1);
    }

    // The 48 signature planes of 32 signatures, 32 bits each, into the low
    // (half 0) or high (half 1) half of words[r * stride] for plane r. The
    // bytes are transposed first, so that a register holds one signature
    // byte of all 32 candidates; shifting each bit to the top of its byte and
    // taking the bytes' top bits (vpmovmskb) then gives a plane.
    PEGSOLVE_KERNEL_INLINE static void transpose32(const std::uint64_t* signatures, std::uint64_t* words,
                                                   std::size_t stride, std::size_t half) {
        // x86 is little-endian: the low half of a word comes first.
        const auto put = [&](std::size_t plane, int bits) {
            __builtin_memcpy(reinterpret_cast<char*>(words + plane * stride) + 4 * half, &bits, 4);
        };
        const __m128i byteOfEach = _mm_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
        // rows[g][k]: for the 8 signatures of group g, the bytes 2k and 2k + 1
        // of each, as two 8-byte rows.
        __m128i rows[4][3];
        for (std::size_t g = 0; g < 4; ++g) {
            __m128i pairs[4];
            for (std::size_t i = 0; i < 4; ++i) {
                const auto* two = reinterpret_cast<const __m128i*>(signatures + 8 * g + 2 * i);
                pairs[i] = _mm_shuffle_epi8(_mm_loadu_si128(two), byteOfEach);
            }
            const __m128i low0 = _mm_unpacklo_epi16(pairs[0], pairs[1]);
            const __m128i high0 = _mm_unpackhi_epi16(pairs[0], pairs[1]);
            const __m128i low1 = _mm_unpacklo_epi16(pairs[2], pairs[3]);
            const __m128i high1 = _mm_unpackhi_epi16(pairs[2], pairs[3]);
            rows[g][0] = _mm_unpacklo_epi32(low0, low1);
            rows[g][1] = _mm_unpackhi_epi32(low0, low1);
            rows[g][2] = _mm_unpacklo_epi32(high0, high1);
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const Reg even =
                _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi64(rows[0][k], rows[1][k])),
                                        _mm_unpacklo_epi64(rows[2][k], rows[3][k]), 1);
            const Reg odd =
                _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpackhi_epi64(rows[0][k], rows[1][k])),
                                        _mm_unpackhi_epi64(rows[2][k], rows[3][k]), 1);
            for (int t = 0; t < 8; ++t) {
                put(16 * k + static_cast<std::size_t>(t),
                    _mm256_movemask_epi8(_mm256_slli_epi16(even, 7 - t)));
                put(16 * k + 8 + static_cast<std::size_t>(t),
                    _mm256_movemask_epi8(_mm256_slli_epi16(odd, 7 - t)));
            }
        }
    }
};

}  // namespace
}  // namespace pegsolve::kernel
