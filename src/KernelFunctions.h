// What every scoring kernel offers, as a table of plain functions. Each
// kernel is compiled in a file of its own, for its own instruction set, and
// exports only its table, so that no code built for a wider instruction set
// can be reached before the processor has been asked whether it runs it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pegsolve::kernel {

// Four-peg candidates held transposed (see CodeLayout.h for the signature):
// bit j of word w of plane r is bit r of the signature of candidate
// 64 * w + j. Plane `validPlane` has a bit for every candidate and none for
// the padding, whose other planes are zero.
inline constexpr std::size_t signaturePlanes = 48;
inline constexpr std::size_t validPlane = signaturePlanes;
inline constexpr std::size_t planeCount = signaturePlanes + 1;
// Planes are padded to whole blocks of the widest register a kernel uses.
inline constexpr std::size_t wordsPerBlock = 4;

struct PlaneView {
    const std::uint64_t* bits;  // planeCount planes, plane r at bits + r * words
    std::size_t words;          // per plane, a multiple of wordsPerBlock
    std::size_t size;           // candidates
};

// A guess's signature and what a candidate must give against it: its blacks
// and its shared colours (whites + blacks).
struct Clue {
    std::uint64_t guess;
    std::uint64_t blacks;
    std::uint64_t sharedColors;
};

struct Functions {
    // For each guess i: the number of candidates less the largest group of
    // candidates that give guesses[i] one and the same scored reaction.
    // Returns the greatest of these scores, 0 for no guesses.
    std::int64_t (*score)(PlaneView candidates, const std::uint64_t* guesses, std::size_t guessCount,
                          std::int64_t* scores);
    // One bit per candidate, `candidates.words` words in all: set when the
    // candidate gives clue.guess the clue's blacks and shared colours.
    // Returns the number of bits set.
    std::size_t (*keep)(PlaneView candidates, Clue clue, std::uint64_t* kept);
    // The `count` candidates that `kept` marks, in their order: their
    // signatures (with room up to a multiple of 64, which the kernel may
    // zero) and their planes, toWords words a plane, every word written.
    // `signatures` are the candidates' own.
    void (*compact)(PlaneView from, const std::uint64_t* signatures, const std::uint64_t* kept,
                    std::size_t count, std::uint64_t* toSignatures, std::uint64_t* to, std::size_t toWords);
    // The first candidate from `from` on that gives every clue's guess the
    // clue's blacks and shared colours; candidates.size when there is none.
    // `remaining` (a bit per candidate) and `applied` (a count per word) are
    // the search's state: the candidates of each word that the first
    // applied[w] clues left. They start as the valid plane and zero, and a
    // later search may only add clues and move `from` on.
    std::size_t (*firstConsistent)(PlaneView candidates, const Clue* clues, std::size_t clueCount,
                                   std::size_t from, std::uint64_t* remaining, std::size_t* applied);
};

// 128-bit SSE2, which every x86-64 processor runs.
extern const Functions baselineFunctions;
// 256-bit AVX2, with POPCNT and BMI1.
extern const Functions avx2Functions;
// AVX-512 (F, VL, BW, VBMI, VPOPCNTDQ): ternary logic, a vector popcount and
// byte permutes.
extern const Functions avx512Functions;

}  // namespace pegsolve::kernel
