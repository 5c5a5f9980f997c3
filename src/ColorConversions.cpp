#include "ColorConversions.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace pegsolve {
namespace {

constexpr Count greatestIndex = fromEnum(greatestColor);

constexpr std::array<std::string_view, 6> colorNames{"Red", "Yellow", "Blue", "Green", "Orange", "Purple"};

// Where a source location points: lines and columns count from 1.
struct SourceLocation {
    std::string_view package;
    std::string_view module;
    std::string_view file;
    Count startLine;
    Count startColumn;
    Count endLine;
    Count endColumn;
};

// One entry of a call chain: the operation called and where it was called.
struct CallSite {
    std::string_view operation;
    SourceLocation location;
};

// Where a conversion failure is raised from, and the calls that led there.
struct FailureLocation {
    std::string_view raisingOperation;
    SourceLocation location;
    std::span<const CallSite> callers;
};

// Shared by all three failures, so that their reports differ only in the
// message.
constexpr FailureLocation conversionFailure{"error", {"main", "Pegsolve", "./Pegsolve", 20, 45, 20, 49}, {}};

void appendCallSite(std::string& report, std::string_view operation, const SourceLocation& where) {
    // The end of the span is part of the record but not of the report.
    report.append("  ")
        .append(operation)
        .append(", at ")
        .append(where.file)
        .append(" line ")
        .append(std::to_string(where.startLine))
        .append(" column ")
        .append(std::to_string(where.startColumn))
        .append(", in package ")
        .append(where.package)
        .append(", module ")
        .append(where.module)
        .append("\n");
}

// Writes the failure report for `message` to standard error and ends the
// process with exit status 1.
[[noreturn]] void failConversion(std::string_view message) {
    std::string report = "pegsolve: ";
    report.append(message).append("\ncall stack:\n");
    appendCallSite(report, conversionFailure.raisingOperation, conversionFailure.location);
    for (const CallSite& caller : conversionFailure.callers) {
        appendCallSite(report, caller.operation, caller.location);
    }
    // One write, so that the report is not interleaved with other output.
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fflush(stderr);
    std::exit(EXIT_FAILURE);
}

}  // namespace

Color toEnum(Count index) {
    if (index < 0 || index > greatestIndex) {
        failConversion("toEnum{Color}: tag (" + std::to_string(index) +
                       ") is outside of enumeration's range (0," + std::to_string(greatestIndex) + ")");
    }
    return static_cast<Color>(index);
}

Color succ(Color color) {
    if (color == greatestColor) {
        failConversion("succ{Color}: tried to take `succ' of last tag in enumeration");
    }
    return static_cast<Color>(fromEnum(color) + 1);
}

Color pred(Color color) {
    if (color == leastColor) {
        failConversion("pred{Color}: tried to take `pred' of first tag in enumeration");
    }
    return static_cast<Color>(fromEnum(color) - 1);
}

ColorRange enumFrom(Color first) {
    return {first, 1, greatestColor};
}

ColorRange enumFromTo(Color first, Color last) {
    return {first, 1, last};
}

ColorRange enumFromThenTo(Color first, Color then, Color last) {
    return {first, fromEnum(then) - fromEnum(first), last};
}

ColorRange enumFromThen(Color first, Color then) {
    const Color last = fromEnum(first) > fromEnum(then) ? leastColor : greatestColor;
    return enumFromThenTo(first, then, last);
}

std::string show(Color color) {
    return std::string(colorNames[static_cast<std::size_t>(color)]);
}

std::string showsPrec([[maybe_unused]] Count precedence, Color color, std::string_view tail) {
    return show(color).append(tail);
}

std::string showList(std::span<const Color> sequence, std::string_view tail) {
    std::string text = "[";
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += colorNames[static_cast<std::size_t>(sequence[i])];
    }
    return text.append("]").append(tail);
}

}  // namespace pegsolve
