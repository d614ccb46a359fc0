// Numbers as section 六 prints them: a fixed count of decimals, rounded half away from zero from
// the exact value of the double, and compared as printed.
#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace varkel::design {

// x with `decimals` digits after the point (none and no point for 0), rounded half away from
// zero from x's exact binary value: 0.125 gives "0.13", 2.675 (2.67499999...) gives "2.67".
// A value that rounds to zero has no sign. x must be finite.
std::string decimalText(double x, int decimals);

// Orders two texts of decimalText that have the same count of decimals by the numbers they
// show, so that a verdict compares what the reader sees.
std::strong_ordering comparePrinted(std::string_view a, std::string_view b);

// A number of the book beside the exact value that the computation goes on with.
struct Figure {
    double value = 0;
    std::string text;
};

inline Figure figure(double value, int decimals) {
    return {value, decimalText(value, decimals)};
}

} // namespace varkel::design
