// The AVX2 kernel: 256-bit registers. This file is compiled with AVX2, POPCNT
// and BMI1 enabled, and is reached only on processors that have them. It
// builds planes by transposing signatures rather than with pext, which is
// microcoded, and slow, on early Zen cores.
#include "KernelAvx2Registers.h"

namespace pegsolve::kernel {

// Constant: no code of this file runs before the processor has been asked.
constinit const Functions avx2Functions = tableOf<Avx2Registers>();

}  // namespace pegsolve::kernel
