// Conversions and text names that come with the colour type: index
// conversions, successor and predecessor, ranges of colours, the two bounds,
// and the names of a colour and of a sequence of colours.
//
// Nothing else in the engine calls these. Three of them have no result for
// some input (`toEnum` outside 0 to 5, `succ` of Purple, `pred` of Red); such
// a call does not return: the process writes one failure report to standard
// error and ends with exit status 1.
#pragma once

#include <ranges>
#include <span>
#include <string>
#include <string_view>

#include "Pegsolve.h"

namespace pegsolve {

// ---------------------------------------------------------------------------
// Indices, neighbours and bounds
// ---------------------------------------------------------------------------

// The colour's index: 0 for Red up to 5 for Purple.
[[nodiscard]] constexpr Count fromEnum(Color colour) noexcept {
    return static_cast<Count>(colour);
}

// The colour whose index is `index`. For an index below 0 or above 5 the
// process ends with exit status 1 (it does not return).
[[nodiscard]] Color toEnum(Count index);

// The colour with the next higher index. For Purple the process ends with
// exit status 1 (it does not return).
[[nodiscard]] Color succ(Color colour);

// The colour with the next lower index. For Red the process ends with exit
// status 1 (it does not return).
[[nodiscard]] Color pred(Color colour);

// The colours of least and greatest index.
inline constexpr Color leastColor = Color::Red;
inline constexpr Color greatestColor = Color::Purple;

// ---------------------------------------------------------------------------
// Ranges
// ---------------------------------------------------------------------------

namespace detail {
// The index first + k * step of the k-th element.
struct IndexAtStep {
    Count first = 0;
    Count step = 0;
    [[nodiscard]] constexpr Count operator()(Count k) const noexcept { return first + k * step; }
};

// Whether an index has not yet passed `last`: at most `last` when ascending,
// at least `last` otherwise.
struct NotBeyond {
    Count last = 0;
    bool ascending = true;
    [[nodiscard]] constexpr bool operator()(Count index) const noexcept {
        return ascending ? index <= last : index >= last;
    }
};

// The colour of an index already known to lie in 0 to 5.
struct ColorAtIndex {
    [[nodiscard]] constexpr Color operator()(Count index) const noexcept { return static_cast<Color>(index); }
};
}  // namespace detail

// A lazy view of colours: the colours with indices first, first + step,
// first + 2 * step, ..., ending just before the first index beyond the last
// one (above it for a step of 0 or more, below it for a negative step). Each
// element is computed when it is read; with a step of 0 and first not beyond
// last the view has no end, and the caller reads as far as it wants.
using ColorRange = std::ranges::transform_view<
    std::ranges::take_while_view<
        std::ranges::transform_view<std::ranges::iota_view<Count, std::unreachable_sentinel_t>,
                                    detail::IndexAtStep>,
        detail::NotBeyond>,
    detail::ColorAtIndex>;

// `first` and every colour after it, up to Purple. Never empty.
[[nodiscard]] ColorRange enumFrom(Color first);

// `first` up to `last`, one index at a time; empty when `last` comes before
// `first`.
[[nodiscard]] ColorRange enumFromTo(Color first, Color last);

// From `first` in steps of the index distance from `first` to `then`, never
// beyond `last`. Endless when `then` equals `first` and `last` is not before
// it; empty when `first` is already beyond `last`.
[[nodiscard]] ColorRange enumFromThenTo(Color first, Color then, Color last);

// From `first` in steps of the index distance from `first` to `then`, down to
// Red when `then` comes before `first`, otherwise up to Purple. Endless when
// `then` equals `first`.
[[nodiscard]] ColorRange enumFromThen(Color first, Color then);

// ---------------------------------------------------------------------------
// Text names
// ---------------------------------------------------------------------------

// The enumerator's name, e.g. "Blue".
[[nodiscard]] std::string show(Color colour);

// The colour's name followed by `tail`; `precedence` is ignored, and the name
// is never parenthesised.
[[nodiscard]] std::string showsPrec(Count precedence, Color colour, std::string_view tail);

// "[", the names of `colours` in order separated by ",", "]", then `tail`;
// "[]" followed by `tail` for no colours. No blanks.
[[nodiscard]] std::string showList(std::span<const Color> colours, std::string_view tail);

}  // namespace pegsolve
