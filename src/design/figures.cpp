#include "design/figures.h"

#include "numbers/float_text.h"
#include "numbers/quantity.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace varkel::design {
namespace {

// A double is a binary fraction: its exact decimal expansion has at most 1074 digits after the
// point and at most 309 before it.
constexpr int exactDecimals = 1074;
using ExactBuffer = std::array<char, 309 + 1 + exactDecimals + 1>;

constexpr std::array<double, 16> powersOfTen{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The digits of a whole number n with the point put `decimals` digits from the right, and the
// sign when the number is not zero.
std::string withPoint(std::uint64_t n, int decimals, bool negative) {
    // Written from the right into a buffer, then made a string once.
    std::array<char, 48> buf;
    char* at = buf.data() + buf.size();
    const std::size_t k = static_cast<std::size_t>(decimals);
    for (std::size_t i = 0; i < k; ++i) {
        *--at = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    if (k > 0) *--at = '.';
    do {
        *--at = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (negative) *--at = '-';
    return std::string(at, static_cast<std::size_t>(buf.data() + buf.size() - at));
}

// From every digit of x's exact expansion: for numbers too large for the whole-number path.
std::string exactDecimalText(double x, int decimals) {
    ExactBuffer buf;
    const char* end = writeFixed(buf.data(), buf.data() + buf.size(), std::fabs(x), exactDecimals);
    assert(end != buf.data() + buf.size());
    const std::string_view exact(buf.data(), static_cast<std::size_t>(end - buf.data()));
    const std::size_t point = exact.find('.');
    // The kept digits, without the point; the first dropped digit decides alone, since the
    // digits after it are exact: 5 followed by anything is at least half.
    std::string digits(exact.substr(0, point));
    digits += exact.substr(point + 1, static_cast<std::size_t>(decimals));
    if (exact[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string text = x < 0 && !zero ? "-" : "";
    const std::size_t whole = digits.size() - static_cast<std::size_t>(decimals);
    text.append(digits, 0, whole);
    if (decimals > 0) {
        text += '.';
        text.append(digits, whole);
    }
    return text;
}

// |x|·10^decimals rounded half away from zero, exactly, when it is below 2^52; empty beyond.
// std::fma gives the sign of |x|·10^k − c exactly, as it rounds only once, and that decides.
std::optional<double> roundedUnits(double x, int decimals) {
    if (decimals >= static_cast<int>(powersOfTen.size())) return std::nullopt;
    const double a = std::fabs(x), scale = powersOfTen[static_cast<std::size_t>(decimals)];
    if (!(a * scale < 0x1p52)) return std::nullopt;
    double n = std::floor(a * scale); // the product's own rounding may put it one off
    if (std::fma(a, scale, -n) < 0)
        n -= 1;
    else if (std::fma(a, scale, -(n + 1)) >= 0)
        n += 1;
    if (std::fma(a, scale, -(n + 0.5)) >= 0) n += 1;
    return n;
}

Exact::Int gcd(Exact::Int a, Exact::Int b) {
    if (a < 0) a = -a;
    while (b != 0) {
        const Exact::Int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

std::optional<Exact::Int> times(Exact::Int a, Exact::Int b) {
    Exact::Int r;
    if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
    return r;
}

std::optional<Exact::Int> plus(Exact::Int a, Exact::Int b) {
    Exact::Int r;
    if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
    return r;
}

std::optional<Exact::Int> powerOfTen(int k) {
    Exact::Int p = 1;
    for (int i = 0; i < k; ++i)
        if (const auto q = times(p, 10))
            p = *q;
        else
            return std::nullopt;
    return p;
}

// The digits of a number text from its first that is not 0, up to an exponent.
std::size_t significantDigitCount(std::string_view text) {
    std::size_t digits = 0;
    bool leading = true;
    for (const char c : text) {
        if (c == 'E') break;
        if (c < '0' || c > '9') continue;
        if (c != '0') leading = false;
        if (!leading) ++digits;
    }
    return digits;
}

} // namespace

std::string decimalText(double x, int decimals) {
    assert(std::isfinite(x) && decimals >= 0 && decimals < exactDecimals);
    if (const std::optional<double> n = roundedUnits(x, decimals))
        return withPoint(static_cast<std::uint64_t>(*n), decimals, x < 0 && *n != 0);
    return exactDecimalText(x, decimals);
}

std::strong_ordering comparePrinted(std::string_view a, std::string_view b) {
    const bool negativeA = a.starts_with('-'), negativeB = b.starts_with('-');
    if (negativeA != negativeB)
        return negativeA ? std::strong_ordering::less : std::strong_ordering::greater;
    if (negativeA) {
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    // The same count of decimals and no leading zeros: the longer text is the larger number,
    // and texts of one length compare digit by digit.
    std::strong_ordering magnitude = a.size() <=> b.size();
    if (magnitude == 0) magnitude = a.compare(b) <=> 0;
    return negativeA ? 0 <=> magnitude : magnitude;
}

Figure figureOf(std::string text) {
    const std::optional<double> value = readNumber(text);
    assert(value);
    return {*value, std::move(text)};
}

bool longText(std::string_view text) {
    return significantDigitCount(text) > 12;
}

bool nearHalf(double x, int decimals) {
    if (decimals < 0 || decimals >= static_cast<int>(powersOfTen.size())) return false;
    const double y = std::fabs(x) * powersOfTen[static_cast<std::size_t>(decimals)];
    const double fraction = y - std::floor(y);
    return std::fabs(fraction - 0.5) <= 1e-9 * std::fmax(1.0, y);
}

Figure roundedFigure(double x, int decimals) {
    if (decimals == significantDigits) {
        // A whole number, as most lengths are, has the text of its digits.
        if (std::fabs(x) < 1e15 && x == std::floor(x)) {
            const auto n = static_cast<std::uint64_t>(std::fabs(x));
            return {x == 0 ? 0.0 : x, withPoint(n, 0, x < 0 && n != 0)};
        }
        return figureOf(numberText(x));
    }
    if (const std::optional<double> n = roundedUnits(x, decimals)) {
        // n / 10^k is the double nearest the decimal printed: both are exact doubles and the
        // division rounds once, as reading the text would.
        const double value = *n / powersOfTen[static_cast<std::size_t>(decimals)];
        return {x < 0 ? -value : value,
                withPoint(static_cast<std::uint64_t>(*n), decimals, x < 0 && *n != 0)};
    }
    return figureOf(exactDecimalText(x, decimals));
}

std::optional<Exact> Exact::make(Int num, Int den) {
    if (den == 0) return std::nullopt;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const Int g = gcd(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    return Exact(num, den);
}

std::optional<Exact> Exact::ofText(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    Int num = 0;
    int scale = 0, digits = 0;
    bool point = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        const auto n = times(num, 10);
        if (!n) return std::nullopt;
        num = *n + (c - '0');
        ++digits;
        if (point) ++scale;
    }
    if (digits == 0) return std::nullopt;
    int exponent = 0;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        std::string_view exponentText = text.substr(i + 1); // may be empty: no exponent, no number
        if (exponentText.starts_with('+'))
            exponentText.remove_prefix(1); // from_chars takes no plus
        const auto [end, ec] = std::from_chars(exponentText.data(),
                                               exponentText.data() + exponentText.size(), exponent);
        if (ec != std::errc() || end != exponentText.data() + exponentText.size())
            return std::nullopt;
    }
    exponent -= scale;
    const std::optional<Int> power = powerOfTen(exponent < 0 ? -exponent : exponent);
    if (!power) return std::nullopt;
    if (negative) num = -num;
    if (exponent >= 0) {
        const auto n = times(num, *power);
        if (!n) return std::nullopt;
        return make(*n, 1);
    }
    return make(num, *power);
}

std::optional<Exact> operator+(const Exact& a, const Exact& b) {
    const auto x = times(a.num_, b.den_), y = times(b.num_, a.den_), d = times(a.den_, b.den_);
    if (!x || !y || !d) return std::nullopt;
    const auto n = plus(*x, *y);
    if (!n) return std::nullopt;
    return Exact::make(*n, *d);
}

std::optional<Exact> operator-(const Exact& a, const Exact& b) {
    return a + Exact(-b.num_, b.den_);
}

std::optional<Exact> operator*(const Exact& a, const Exact& b) {
    // Cross-cancelled first, which keeps the products small.
    const Exact::Int g1 = gcd(a.num_, b.den_), g2 = gcd(b.num_, a.den_);
    const Exact::Int an = g1 > 1 ? a.num_ / g1 : a.num_, bd = g1 > 1 ? b.den_ / g1 : b.den_;
    const Exact::Int bn = g2 > 1 ? b.num_ / g2 : b.num_, ad = g2 > 1 ? a.den_ / g2 : a.den_;
    const auto n = times(an, bn), d = times(ad, bd);
    if (!n || !d) return std::nullopt;
    return Exact::make(*n, *d);
}

std::optional<Exact> operator/(const Exact& a, const Exact& b) {
    const std::optional<Exact> reciprocal = Exact::make(b.den_, b.num_);
    if (!reciprocal) return std::nullopt;
    return a * *reciprocal;
}

std::strong_ordering operator<=>(const Exact& a, const Exact& b) {
    const std::optional<Exact> d = a - b;
    if (d) return d->num_ <=> 0;
    // Too large to subtract: compared as doubles, which differ by far more than their errors.
    const auto approx = [](const Exact& e) {
        return static_cast<long double>(e.num_) / static_cast<long double>(e.den_);
    };
    return approx(a) < approx(b) ? std::strong_ordering::less : std::strong_ordering::greater;
}

std::optional<std::string> Exact::shortText() const {
    // A fraction ends in decimals when its denominator has no factor but 2 and 5.
    Int rest = den_;
    int twos = 0, fives = 0;
    while (rest % 2 == 0) {
        rest /= 2;
        ++twos;
    }
    while (rest % 5 == 0) {
        rest /= 5;
        ++fives;
    }
    if (rest != 1) return std::nullopt;
    std::optional<std::string> t = text(twos > fives ? twos : fives);
    if (!t) return std::nullopt;
    if (t->find('.') != std::string::npos) {
        while (t->back() == '0')
            t->pop_back();
        if (t->back() == '.') t->pop_back();
    }
    if (significantDigitCount(*t) > 15) return std::nullopt;
    return t;
}

std::optional<std::string> Exact::text(int decimals) const {
    const std::optional<Int> power = powerOfTen(decimals);
    if (!power) return std::nullopt;
    const Int magnitude = num_ < 0 ? -num_ : num_;
    const std::optional<Int> scaled = times(magnitude, *power);
    if (!scaled) return std::nullopt;
    Int n = *scaled / den_;
    const Int rest = *scaled % den_;
    if (rest >= den_ - rest) ++n; // a half or more goes away from zero
    if (n > static_cast<Int>(UINT64_MAX)) return std::nullopt;
    return withPoint(static_cast<std::uint64_t>(n), decimals, num_ < 0 && n != 0);
}

} // namespace varkel::design
