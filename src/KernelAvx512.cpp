// The AVX-512 kernel: 256-bit registers with AVX-512VL, so that the adders
// and the decoding use ternary logic (one instruction for any function of
// three masks) and each lane is counted by one vpopcntq. Wider registers
// would not help: where 512-bit operations issue at half the rate, the gain
// is in the instructions, not the width. This file is compiled with AVX-512
// F, VL, BW and VPOPCNTDQ, and BMI2, enabled, and is reached only on
// processors that have them.
#include "KernelAvx2Registers.h"

namespace pegsolve::kernel {
namespace {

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
};

}  // namespace

const Functions avx512Functions = tableOf<Avx512>();

}  // namespace pegsolve::kernel
