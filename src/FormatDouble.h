// The text form of a double, the only number format of the program.
#pragma once

#include <string>

namespace pegsolve {

// Returns x written with the shortest string of significant decimal digits
// that reads back to x under round-to-nearest:
// - for 0.1 <= |x| < 10^7, in fixed notation with at least one digit on each
//   side of the point: "1.0", "0.1", "1296.0", "9999999.999999998";
// - otherwise as one digit, ".", the remaining digits (or "0" when there are
//   none), "e" and the decimal exponent, signed only when negative and without
//   leading zeros: "5.0e-2", "1.0e7", "1.5e8";
// - "0.0" for zero, "NaN" for any not-a-number, "Infinity" for +infinity;
// - a negative value, negative zero and -infinity included, as "-" followed
//   by the text of its magnitude.
// Accepts every double and never fails, save for the allocation of the text.
[[nodiscard]] std::string formatDouble(double x);

}  // namespace pegsolve
