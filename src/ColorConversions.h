// Conversions and text names that come with the colour type: index
// conversions, successor and predecessor, ranges of colours, the two bounds,
// and the names of a colour and of a sequence of colours.
//
// Nothing else in the engine calls these. Three of them have no result for
// some input (`toEnum` outside 0 to 5, `succ` of Purple, `pred` of Red); such
// a call does not return: the process writes one failure report to standard
// error and ends with exit status 1.
#pragma once

#include <cstddef>
#include <iterator>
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
[[nodiscard]] constexpr Count fromEnum(Color color) noexcept {
    return static_cast<Count>(color);
}

// The colour whose index is `index`. For an index below 0 or above 5 the
// process ends with exit status 1 (it does not return).
[[nodiscard]] Color toEnum(Count index);

// The colour with the next higher index. For Purple the process ends with
// exit status 1 (it does not return).
[[nodiscard]] Color succ(Color color);

// The colour with the next lower index. For Red the process ends with exit
// status 1 (it does not return).
[[nodiscard]] Color pred(Color color);

// The colours of least and greatest index.
inline constexpr Color leastColor = Color::Red;
inline constexpr Color greatestColor = Color::Purple;

// ---------------------------------------------------------------------------
// Ranges
// ---------------------------------------------------------------------------

// A lazy view of colours: the colours with indices first, first + step,
// first + 2 * step, ..., ending just before the first index beyond the last
// one (above it for a step of 0 or more, below it for a negative step). Each
// element is computed when it is read; with a step of 0 and first not beyond
// last the view has no end, and the caller reads as far as it wants.
//
// A forward range whose end is a sentinel. Every index it gives lies between
// `first` and `last`, so every element is a colour. It derives from view_base
// rather than view_interface, and is written by hand rather than composed of
// std::views: clang before 16 rejects view_interface and the std::views
// adaptors with GCC 12's standard library (so the same holds for callers who
// adapt a ColorRange with std::views).
class ColorRange : public std::ranges::view_base {
  public:
    class Iterator {
      public:
        using value_type = Color;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;

        [[nodiscard]] constexpr Color operator*() const noexcept { return static_cast<Color>(index_); }
        constexpr Iterator& operator++() noexcept {
            index_ += step_;
            ++position_;
            return *this;
        }
        constexpr Iterator operator++(int) noexcept {
            Iterator before = *this;
            ++*this;
            return before;
        }

        // Iterators into one range are equal when they have read equally far:
        // in an endless range every element has the same index.
        [[nodiscard]] friend constexpr bool operator==(const Iterator& a, const Iterator& b) noexcept {
            return a.position_ == b.position_;
        }
        // At the end once the index is beyond the last one.
        [[nodiscard]] friend constexpr bool operator==(const Iterator& at, std::default_sentinel_t) noexcept {
            return at.step_ >= 0 ? at.index_ > at.last_ : at.index_ < at.last_;
        }

      private:
        friend ColorRange;
        constexpr Iterator(Count first, Count step, Count last) noexcept
            : index_(first), step_(step), last_(last) {}

        Count index_ = 0;
        Count step_ = 0;
        Count last_ = 0;
        difference_type position_ = 0;
    };

    ColorRange() = default;
    constexpr ColorRange(Color first, Count step, Color last) noexcept
        : first_(fromEnum(first)), step_(step), last_(fromEnum(last)) {}

    [[nodiscard]] constexpr Iterator begin() const noexcept { return {first_, step_, last_}; }
    [[nodiscard]] constexpr std::default_sentinel_t end() const noexcept { return {}; }

  private:
    Count first_ = 0;
    Count step_ = 0;
    Count last_ = 0;
};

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
[[nodiscard]] std::string show(Color color);

// The colour's name followed by `tail`; `precedence` is ignored, and the name
// is never parenthesised.
[[nodiscard]] std::string showsPrec(Count precedence, Color color, std::string_view tail);

// "[", the names of `colours` in order separated by ",", "]", then `tail`;
// "[]" followed by `tail` for no colours. No blanks.
[[nodiscard]] std::string showList(std::span<const Color> sequence, std::string_view tail);

}  // namespace pegsolve
