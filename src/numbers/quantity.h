// Quantity texts: how every number of a calculation is written and read back.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace varkel {

// A run that cannot go on. The message is shown to the user as it stands; field names the
// input field at fault ("H0"), empty when the fault is in a computed quantity.
class CalcError : public std::runtime_error {
  public:
    explicit CalcError(const std::string& message, std::string field = {})
        : std::runtime_error(message), field_(std::move(field)) {}
    const std::string& field() const { return field_; }

  private:
    std::string field_;
};

// Decimal text with at most 15 significant digits: plain for decimal exponents -4..14,
// else mantissa, "E", sign and at least two exponent digits.
std::string numberText(double x);

// The same digits as numberText, always in plain decimal notation (1.234E-05 -> 0.00001234).
std::string plainNumberText(double x);

// Strict reading: blanks dropped at both ends, then an optional sign, digits with at most one
// decimal point, optionally an exponent. Empty when the text is no number or out of range.
std::optional<double> readNumber(std::string_view text);

// The first max(width, k) characters of the plain number text, k being the characters before
// the decimal point, padded with blanks to width. Keeping k characters means a cut never
// changes the value's order of magnitude.
std::string fixedText(double x, int width);

// A quantity held as a text of fixed width and read back from that text.
struct Fixed {
    std::string text;
    double val = 0;
};

// x itself; raises a CalcError naming the quantity when x is not a finite number.
double finite(std::string_view name, double x);

// Stores x at the given width and reads it back; `name` names the quantity in the error
// raised when x is not a finite number.
Fixed store(std::string_view name, double x, int width);

// Rounds to the nearest integer, halves to even; empty outside the signed 32-bit range.
std::optional<std::int32_t> roundHalfEven(double x);

// Rounded integer quantity; raises a CalcError naming it when it cannot be held.
std::int32_t storeInt(std::string_view name, double x);

// Printed number: a blank or "-", the number text of |x|, one blank.
std::string num(double x);

// a / b; raises a CalcError naming the divisor when b is 0.
double divide(double a, double b, std::string_view divisorName);

} // namespace varkel
