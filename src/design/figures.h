// Numbers as section 六 prints them: a fixed count of decimals, rounded half away from zero,
// and compared as printed. Every later line computes with the printed number, never with the
// digits its rounding dropped, so that a reader with a calculator gets the same results.
//
// Of the book's three value-with-text types this is the one of section 六: a Fixed of sections
// 一–五 is cut to a width, not rounded, and a Num is the 15-digit text of a number printed on
// a numbers line there.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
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

// A number of the book: its text, and the value of that text, which the lines after it use.
struct Figure {
    double value = 0;
    std::string text;
};

// The figure of a printed text: its value is the text's, read as a decimal number.
Figure figureOf(std::string text);

// The precision of a printed figure: a count of decimals, or the 15 significant digits of a
// number text (the lengths: h0 = 200 - 35 - 12 / 2 = 159).
inline constexpr int significantDigits = -1;

// An exact rational number, for the few results that lie so close to a rounding half that the
// double computed may be on the other side of it. Signed 128-bit numerator and denominator;
// every operation is empty when it would overflow them.
class Exact {
  public:
    __extension__ using Int = __int128;

    static std::optional<Exact> ofInteger(std::int64_t n) { return Exact(n, 1); }
    // A decimal text: an optional sign, digits with at most one point, an optional exponent.
    static std::optional<Exact> ofText(std::string_view text);

    friend std::optional<Exact> operator+(const Exact& a, const Exact& b);
    friend std::optional<Exact> operator-(const Exact& a, const Exact& b);
    friend std::optional<Exact> operator*(const Exact& a, const Exact& b);
    // Empty also for a zero divisor.
    friend std::optional<Exact> operator/(const Exact& a, const Exact& b);
    friend std::strong_ordering operator<=>(const Exact& a, const Exact& b);
    friend bool operator==(const Exact& a, const Exact& b) { return (a <=> b) == 0; }

    // The value with `decimals` digits, rounded half away from zero; empty when it overflows.
    std::optional<std::string> text(int decimals) const;
    // The value written out in full, as numberText writes a number of 15 digits or fewer
    // ("158.8", "-1"); empty when it has more digits than that, or none that end.
    std::optional<std::string> shortText() const;

  private:
    Exact(Int num, Int den) : num_(num), den_(den) {}
    static std::optional<Exact> make(Int num, Int den);
    Int num_, den_; // den_ > 0, in lowest terms
};

// x rounded to `decimals` (or significantDigits), as the book prints it. When x·10^decimals
// lies within rounding noise of a half, `exact` (a callable giving std::optional<Exact>) is
// asked for the exact value of the formula, and its rounding is printed when it has one; for
// significantDigits it is always asked.
template <class ExactValue> Figure printedFigure(double x, int decimals, ExactValue&& exact);

// Whether a number text has more than 12 significant digits: a length that may carry the
// error of a difference in its last digits.
bool longText(std::string_view text);

// Whether x·10^decimals lies so close to a half that the double's own rounding errors could
// put it on the wrong side.
bool nearHalf(double x, int decimals);

// The figure of x from the double alone: decimalText, or for significantDigits numberText.
Figure roundedFigure(double x, int decimals);

template <class ExactValue> Figure printedFigure(double x, int decimals, ExactValue&& exact) {
    // The 15 digits of a difference such as 130 - 117.222 - 12.5 are those of the double's
    // error beyond the first few (0.278000000000006): the exact value is printed instead.
    if (decimals == significantDigits) {
        Figure f = roundedFigure(x, decimals);
        if (!longText(f.text)) return f; // a short decimal: the double's error is beyond it
        if (const std::optional<Exact> e = exact())
            if (std::optional<std::string> text = e->shortText()) return figureOf(std::move(*text));
        return f;
    }
    if (nearHalf(x, decimals))
        if (const std::optional<Exact> e = exact())
            if (std::optional<std::string> text = e->text(decimals))
                return figureOf(std::move(*text));
    return roundedFigure(x, decimals);
}

} // namespace varkel::design
