// Doubles to decimal text and back, with the digits of std::to_chars and std::from_chars.
// A standard library without their floating-point forms (the one the browser page is built
// with) takes the C library's printf and strtod instead, which make and read the same digits:
// both are exact and round to nearest, and that build never leaves the "C" locale.
#pragma once

#include <charconv>

namespace varkel {

// x in scientific notation with precision digits after the point ("1.25e+02"), at first, with
// room for it up to last. Returns the end.
char* writeScientific(char* first, char* last, double x, int precision);

// x in fixed notation with decimals digits after the point: every digit exact when decimals
// reaches 1074, where the decimal expansion of every double ends. Returns the end.
char* writeFixed(char* first, char* last, double x, int decimals);

// A decimal number without a plus sign, as from_chars reads it: the value unchanged and
// result_out_of_range when the text lies beyond the doubles or rounds to zero from below the
// smallest one.
std::from_chars_result readDouble(const char* first, const char* last, double& value);

// The printf and strtod forms, also where the standard ones exist, so that both can be compared.
namespace c_library {
char* writeScientific(char* first, char* last, double x, int precision);
char* writeFixed(char* first, char* last, double x, int decimals);
std::from_chars_result readDouble(const char* first, const char* last, double& value);
} // namespace c_library

} // namespace varkel
