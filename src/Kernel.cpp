/*
 * Picks the instruction set that scoring and narrowing run on, and lays out candidates in the form
 * those kernels read. A Planes object keeps the signatures and their transpose in one buffer:
 * plane s has bit j set when candidate j's signature has bit s. Narrowing, scoring and Search each
 * look up a function table by kernel and hand it views of that buffer. That lookup does not test
 * the processor, so callers must pass a kernel listed by runnable().
 */
#include "Kernel.h"

#include <algorithm>

// The widest kernel the build allows: 0 baseline, 1 AVX2, 2 AVX-512.
#ifndef PEGSOLVE_KERNEL_CAP
#define PEGSOLVE_KERNEL_CAP 2
#endif

namespace pegsolve::kernel {
namespace {

const Functions& functionsOf(Kernel kernel) noexcept {
    switch (kernel) {
        case Kernel::Avx512:
            return avx512Functions;
        case Kernel::Avx2:
            return avx2Functions;
        case Kernel::Baseline:
            break;
    }
    return baselineFunctions;
}

// AVX-512 also requires everything AVX2 does, so the kernels form a ladder in which each level
// includes the one below. The init call lets the feature tests work even before static
// constructors have run.
bool processorRuns(Kernel kernel) noexcept {
    __builtin_cpu_init();
    switch (kernel) {
        case Kernel::Avx512:
            return processorRuns(Kernel::Avx2) && __builtin_cpu_supports("avx512f") != 0 &&
                   __builtin_cpu_supports("avx512vl") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
                   __builtin_cpu_supports("avx512vpopcntdq") != 0 &&
                   __builtin_cpu_supports("avx512vbmi") != 0;
        case Kernel::Avx2:
            return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("popcnt") != 0 &&
                   __builtin_cpu_supports("bmi") != 0;
        case Kernel::Baseline:
            break;
    }
    return true;
}

}  // namespace

std::string_view nameOf(Kernel kernel) noexcept {
    switch (kernel) {
        case Kernel::Avx512:
            return "avx512";
        case Kernel::Avx2:
            return "avx2";
        case Kernel::Baseline:
            break;
    }
    return "baseline";
}

// Tested once, then cached. The list runs from narrowest to widest, an order chosen() depends on
// when it takes the last entry. Baseline passes every processor test, so a cap of 0 or more leaves
// at least one entry.
const std::vector<Kernel>& runnable() {
    static const std::vector<Kernel> kernels = [] {
        std::vector<Kernel> found;
        for (const Kernel kernel : {Kernel::Baseline, Kernel::Avx2, Kernel::Avx512}) {
            if (static_cast<int>(kernel) <= PEGSOLVE_KERNEL_CAP && processorRuns(kernel)) {
                found.push_back(kernel);
            }
        }
        return found;
    }();
    return kernels;
}

Kernel chosen() {
    static const Kernel widest = runnable().back();
    return widest;
}

// Only a four-peg code has a signature; any other length packs to signature 0 and cannot be
// represented in planes. True for an empty span.
bool allFourPegs(std::span<const Code> codes) noexcept {
    return std::all_of(codes.begin(), codes.end(),
                       [](const Code& c) { return c.size() == layout::fourPegs; });
}

// Sets the sizes for n candidates without clearing or keeping contents, so the caller must write
// every word it later reads. Planes start after the padded signatures: 1296 candidates give an
// offset of 21 x 64 = 1344 words. Storage only grows, which lets a reused object narrow again
// without allocating.
void Planes::reset(std::size_t n) {
    size_ = n;
    words_ = (n + 64 * wordsPerBlock - 1) / (64 * wordsPerBlock) * wordsPerBlock;
    // Signatures are padded with zeros to a multiple of 64: the kernels
    // transpose them a plane word at a time.
    planesAt_ = (n + 63) / 64 * 64;
    const std::size_t needed = planesAt_ + planeCount * words_;
    if (needed > capacity_) {
        storage_ = std::make_unique_for_overwrite<std::uint64_t[]>(needed);
        capacity_ = needed;
    }
}

Planes::Planes(std::span<const std::uint64_t> signatures) {
    reset(signatures.size());
    // The new storage is uninitialised, and the loop below only sets bits. Padding must also read
    // as zero, so that no position past the last candidate counts as valid.
    std::fill_n(storage_.get(), planesAt_ + planeCount * words_, std::uint64_t{0});
    std::copy(signatures.begin(), signatures.end(), signatureData());
    std::uint64_t* bits = planeData();
    for (std::size_t j = 0; j < size_; ++j) {
        const std::uint64_t bit = std::uint64_t{1} << (j % 64);
        std::uint64_t* word = bits + j / 64;
        // Visits just the set bits, as s &= s - 1 clears the lowest one. Candidate 70 with
        // signature bit 3 sets bit 6 of word 1 in plane 3.
        for (std::uint64_t s = signatures[j]; s != 0; s &= s - 1) {
            word[static_cast<std::size_t>(__builtin_ctzll(s)) * words_] |= bit;
        }
        word[validPlane * words_] |= bit;
    }
}

// A correct reaction leaves no candidates, not the guess itself. Both objects must be distinct,
// since `to` is resized before `from` is read for the last time.
void narrow(const Planes& from, std::uint64_t guess, const Reaction& r, Planes& to, Kernel kernel) {
    if (isCorrect(r) || from.empty()) {
        to.reset(0);
        return;
    }
    // The keep mask lives on the stack for every sequence up to `store`'s size
    // and somewhat beyond.
    constexpr std::size_t stackWords = 64;
    std::uint64_t onStack[stackWords];
    std::vector<std::uint64_t> onHeap;
    std::uint64_t* kept = onStack;
    if (from.words() > stackWords) {
        onHeap.resize(from.words());
        kept = onHeap.data();
    }
    const Functions& functions = functionsOf(kernel);
    // Marking comes before copying because the number kept determines the size and plane offsets
    // of `to`.
    const std::size_t count = functions.keep(from.view(), clueOf(guess, r), kept);
    to.reset(count);
    functions.compact(from.view(), from.signatures().data(), kept, count, to.signatureData(), to.planeData(),
                      to.words());
}

Planes planesOf(std::span<const Code> codes) {
    std::vector<std::uint64_t> signatures;
    signatures.reserve(codes.size());
    for (const Code& code : codes) {
        signatures.push_back(signatureOf(code));
    }
    return Planes(signatures);
}

// Candidate j here is store()[j], since planesOf keeps the order.
const Planes& storePlanes() {
    static const Planes planes = planesOf(store());
    return planes;
}

std::vector<Count> scores(const Planes& candidates, Kernel kernel) {
    return scores(candidates, candidates.signatures(), kernel);
}

// `scores` needs room for one entry per candidate; its length is not checked.
Count scoresInto(const Planes& candidates, std::span<Count> scores, Kernel kernel) {
    return functionsOf(kernel).score(candidates.view(), candidates.signatures().data(), candidates.size(),
                                     scores.data());
}

std::vector<Count> scores(const Planes& candidates, std::span<const std::uint64_t> guesses, Kernel kernel) {
    std::vector<Count> result(guesses.size());
    (void)functionsOf(kernel).score(candidates.view(), guesses.data(), guesses.size(), result.data());
    return result;
}

// The second number is whites plus blacks because count bits shared by two signatures include pegs
// that also match in position. One black and two whites become 1 and 3.
Clue clueOf(std::uint64_t guess, const Reaction& r) noexcept {
    return Clue{guess, static_cast<std::uint64_t>(r.blacks), static_cast<std::uint64_t>(r.whites + r.blacks)};
}

// The valid plane is copied because the search changes its mask as it goes. For short sequences
// both pointers refer to arrays inside this object, which saves allocating.
Search::Search(const Planes& candidates, Kernel kernel) : candidates_(candidates), kernel_(kernel) {
    const std::size_t words = candidates.words();
    if (words <= wordsInPlace) {
        remaining_ = remainingInPlace_.data();
        applied_ = appliedInPlace_.data();
    } else {
        remainingOnHeap_.resize(words);
        appliedOnHeap_.resize(words);
        remaining_ = remainingOnHeap_.data();
        applied_ = appliedOnHeap_.data();
    }
    // Every valid candidate remains, and no clue has been applied.
    std::copy_n(candidates.view().bits + validPlane * words, words, remaining_);
    std::fill_n(applied_, words, std::size_t{0});
}

// The mask and the per-word clue counts carry over between calls, so clues already passed must
// keep their positions in the span, with new ones added at the end.
std::size_t Search::next(std::span<const Clue> clues, std::size_t from) {
    return functionsOf(kernel_).firstConsistent(candidates_.view(), clues.data(), clues.size(), from,
                                                remaining_, applied_);
}

}  // namespace pegsolve::kernel
