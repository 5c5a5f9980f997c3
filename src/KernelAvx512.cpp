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
};

}  // namespace

const Functions avx512Functions = tableOf<Avx512>();

}  // namespace pegsolve::kernel
