// How a code is held inside the engine. This is the one place that knows the
// packed forms; the public header only names `PackedCode`.
//
// A code of up to `packedCapacity` pegs is held in two words worked out once,
// when the code is made:
// - `pegs`: peg i's colour index in bits 4i to 4i + 3;
// - `counts`: the number of pegs of the colour with index c in byte c.
//
// A four-peg code also has a `signature` of 48 bits, the form the scoring
// kernels work on:
// - bit 6p + c says "position p holds colour c" (24 position bits);
// - bit 24 + 4c + t - 1 says "colour c occurs at least t times", for t from 1
//   to 4 (24 count bits).
// A four-peg signature has exactly four position bits and four count bits
// set. For a guess g and a candidate c, the blacks are the number of g's
// position bits that c also has, and the shared colours (the sum over colours
// of the smaller count, which `computeWhite` gives) the number of g's count
// bits that c also has.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pegsolve {

enum class Color : std::uint8_t;

namespace layout {

inline constexpr std::size_t packedCapacity = 16;
inline constexpr std::size_t fourPegs = 4;
inline constexpr std::size_t colorCount = 6;

// Bits of a signature.
inline constexpr std::size_t signatureBits = 48;
inline constexpr std::uint64_t positionBits = (std::uint64_t{1} << 24) - 1;
inline constexpr std::uint64_t countBits = ((std::uint64_t{1} << signatureBits) - 1) & ~positionBits;

[[nodiscard]] constexpr std::size_t positionBit(std::size_t position, std::size_t color) noexcept {
    return 6 * position + color;
}

// The bit of "colour `color` occurs at least `atLeast` times", atLeast >= 1.
[[nodiscard]] constexpr std::size_t countBit(std::size_t color, std::size_t atLeast) noexcept {
    return 24 + 4 * color + atLeast - 1;
}

struct PackedCode {
    std::uint64_t pegs = 0;
    std::uint64_t counts = 0;
    std::uint64_t signature = 0;  // four-peg codes only; 0 otherwise
};

// The packed form of a code of up to packedCapacity pegs; longer codes have
// none (all zero).
[[nodiscard]] constexpr PackedCode pack(std::span<const Color> pegs) noexcept {
    PackedCode packed;
    if (pegs.size() > packedCapacity) {
        return packed;
    }
    for (std::size_t i = 0; i < pegs.size(); ++i) {
        const auto color = static_cast<std::uint64_t>(pegs[i]);
        packed.pegs |= color << (4 * i);
        packed.counts += std::uint64_t{1} << (8 * color);
    }
    if (pegs.size() == fourPegs) {
        for (std::size_t i = 0; i < fourPegs; ++i) {
            const auto color = static_cast<std::size_t>(pegs[i]);
            packed.signature |= std::uint64_t{1} << positionBit(i, color);
            // The count bits up to this peg's colour count so far.
            const std::uint64_t seen = (packed.counts >> (8 * color)) & 0xFF;
            for (std::uint64_t t = 1; t <= seen; ++t) {
                packed.signature |= std::uint64_t{1} << countBit(color, static_cast<std::size_t>(t));
            }
        }
    }
    return packed;
}

// The pegs of a four-peg code, from its signature: each position field has
// exactly one bit set, at the colour's index.
[[nodiscard]] constexpr std::array<Color, fourPegs> pegsOfSignature(std::uint64_t signature) noexcept {
    std::array<Color, fourPegs> pegs{};
    for (std::size_t p = 0; p < fourPegs; ++p) {
        const std::uint64_t field = (signature >> positionBit(p, 0)) & ((std::uint64_t{1} << colorCount) - 1);
        std::size_t color = 0;
        while (color + 1 < colorCount && (field >> color & 1) == 0) {
            ++color;
        }
        pegs[p] = static_cast<Color>(color);
    }
    return pegs;
}

[[nodiscard]] constexpr std::size_t pegAt(const PackedCode& packed, std::size_t position) noexcept {
    return static_cast<std::size_t>((packed.pegs >> (4 * position)) & 0xF);
}

// One byte lane set in every byte of a 64-bit word.
inline constexpr std::uint64_t everyByte = 0x0101010101010101;
// The low bit of every nibble.
inline constexpr std::uint64_t everyNibble = 0x1111111111111111;

// Adds up the bytes of a word whose byte lanes sum to at most 255.
[[nodiscard]] constexpr std::uint64_t sumOfBytes(std::uint64_t lanes) noexcept {
    return (lanes * everyByte) >> 56;
}

// Equal pegs of two packed codes over their first `length` positions: a
// position agrees when its nibble of a ^ b is zero.
[[nodiscard]] constexpr std::uint64_t packedBlacks(std::uint64_t a, std::uint64_t b,
                                                   std::size_t length) noexcept {
    std::uint64_t differ = a ^ b;
    differ |= differ >> 1;
    differ |= differ >> 2;
    const std::uint64_t used =
        length == packedCapacity ? ~std::uint64_t{0} : (std::uint64_t{1} << (4 * length)) - 1;
    std::uint64_t agree = ~differ & everyNibble & used;   // one bit per agreeing nibble
    agree = (agree + (agree >> 4)) & 0x0F0F0F0F0F0F0F0F;  // per byte: 0 to 2
    return sumOfBytes(agree);
}

// The sum over colours of the smaller count; counts are bytes below 128.
[[nodiscard]] constexpr std::uint64_t packedSharedColors(std::uint64_t a, std::uint64_t b) noexcept {
    constexpr std::uint64_t high = 0x8080808080808080;
    const std::uint64_t aAtLeastB = ((a | high) - b) & high;  // 0x80 where a >= b
    const std::uint64_t takeB = (aAtLeastB >> 7) * 0xFF;
    return sumOfBytes((b & takeB) | (a & ~takeB));
}

}  // namespace layout
}  // namespace pegsolve
