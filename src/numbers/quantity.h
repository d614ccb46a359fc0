// Quantity texts: how every number of a calculation is written and read back.
//
// Three kinds of number carry their text beside their value, each with its own rule, and the
// book's bytes depend on each rule as it stands:
//
//   Fixed (here)     a result of sections 一 to 五. The value is rounded to 15 significant
//                    digits, written out without an exponent, then cut (never rounded) to its
//                    width, but never shorter than its sign and whole digits. val is what that
//                    cut text reads as, and every later formula of the book goes on with val
//                    (12.5 at width 3 is "12." and goes on as 12); computed keeps the value
//                    before the cut.
//   Num (here)       a number shown inside a numbers line: a blank or "-", the number's text
//                    at 15 significant digits (numberText), one blank. Nothing reads it back.
//   design::Figure   a number of section 六 (design/figures.h): a fixed count of decimals,
//                    rounded half away from zero on the exact value of the printed numbers
//                    it is computed from; value is what its text reads as, and every later
//                    line and verdict goes on with that.
//
// Whole quantities (R0, Fk, Fw, G1, Fw1) are no text at all: roundToWhole rounds them to the
// nearest integer, halves to even, and the book prints them as a Num prints them.
#pragma once

#include "numbers/error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace varkel {

// How the core stops a run that cannot go on: thrown where the fault is found, in the middle of
// an expression if need be, and caught only where the run begins, which returns its error. It
// never leaves the core.
struct RunStopped {
    Error error;
};

// Stops the run with the error; field or quantity names what it is about.
[[noreturn]] void stopRun(std::string message, std::string field = {}, std::string quantity = {});

// Decimal text with at most 15 significant digits: plain for decimal exponents -4..14,
// else mantissa, "E", sign and at least two exponent digits.
std::string numberText(double x);

// The same digits as numberText, always in plain decimal notation (1.234E-05 -> 0.00001234).
std::string plainNumberText(double x);

// The text without the blanks at both ends, as a fixed-width text reads in the book.
constexpr std::string_view withoutBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Strict reading: blanks dropped at both ends, then an optional sign, digits with at most one
// decimal point, optionally an exponent. Empty when the text is no number or out of range.
std::optional<double> readNumber(std::string_view text);

// The first max(width, k) characters of the plain number text, k being the characters before
// the decimal point, padded with blanks to width. Keeping k characters means a cut never
// changes the value's order of magnitude.
std::string fixedText(double x, int width);

// A quantity held as a text of fixed width and the value that text reads as, taken from the
// digits the text was made of.
struct Fixed {
    std::string text;
    double val = 0;
    // The value as computed, before its text was cut: what a later section that must not lose
    // the cut digits (section 六's design moments) starts from. Every formula of the book reads
    // val.
    double computed = 0;
};

// x itself; stops the run naming the quantity when x is not a finite number.
double finite(std::string_view name, double x);

// x as a Fixed: its text made and cut to the width (fixedText), and the value that text reads
// as. `name` names the quantity in the error that stops the run when x is not a finite number.
Fixed cutToWidth(std::string_view name, double x, int width);

// A quantity's symbol and the width of its text, declared together where no item holds them.
struct FixedQuantity {
    std::string_view symbol;
    int width;
};

inline Fixed cutToWidth(const FixedQuantity& q, double x) {
    return cutToWidth(q.symbol, x, q.width);
}

// Rounds to the nearest integer, halves to even; empty outside the signed 32-bit range.
std::optional<std::int32_t> roundHalfEven(double x);

// x rounded to a whole number as roundHalfEven rounds it; stops the run naming the quantity when
// it cannot be held.
std::int32_t roundToWhole(std::string_view name, double x);

// Printed number: a blank or "-", the number text of |x|, one blank.
std::string num(double x);

// The same text, held without an allocation, for the lines of the book.
class Num {
  public:
    Num() = default;
    explicit Num(double x);
    std::string_view view() const { return {text_, size_}; }

  private:
    char text_[27];
    unsigned char size_ = 0;
};

// a / b; stops the run naming the divisor when b is 0.
double divide(double a, double b, std::string_view divisorName);

} // namespace varkel
