#include "numbers/quantity.h"

#include "numbers/float_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace varkel {
namespace {

// The bits of a double, as std::bit_cast gives them (which not every standard library has).
std::uint64_t bitsOf(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// x rounded to 15 significant digits: its digits without trailing zeros, as an integer, and its
// decimal exponent, so that |x| = d1.d2d3... * 10^exponent.
struct Decimal {
    bool negative = false;
    std::uint64_t m = 0; // the digits d1 d2 d3 ...
    int count = 0;       // how many; 0 for zero
    int exponent = 0;
};

constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::uint64_t integerTens[] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000};

// "00" to "99", so that digits are made two at a time.
constexpr std::array<char, 200> digitPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[2 * i] = static_cast<char>('0' + i / 10);
        t[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// Writes the digits of m (> 0) so that the last one ends before `end`.
void putDigits(std::uint64_t m, char* end) {
    for (; m >= 100; m /= 100) {
        end -= 2;
        std::memcpy(end, &digitPairs[2 * (m % 100)], 2);
    }
    if (m >= 10)
        std::memcpy(end - 2, &digitPairs[2 * m], 2);
    else
        end[-1] = static_cast<char>('0' + m);
}

// Drops the trailing zeros of m (> 0), which has `count` digits, and returns how many are left:
// 8, 4, 2 and 1 of them where there are as many, at most 14 in all.
int withoutTrailingZeros(std::uint64_t& m, int count) {
    constexpr std::uint64_t tens[] = {100000000, 10000, 100, 10};
    constexpr int zeros[] = {8, 4, 2, 1};
    for (int i = 0; i < 4; ++i)
        if (m % tens[i] == 0) {
            m /= tens[i];
            count -= zeros[i];
        }
    return count;
}

// The 15 digits by scaling |x| to [1e14, 1e15) with one exact power of ten: the product is off
// by at most 1/16, so its nearest integer is the exact one unless it lies near a half. Nearly
// every value of a report takes this path; the others are left to the exact conversion.
bool scaledDecimal(double x, Decimal& d) {
    const double ax = std::fabs(x);
    if (!(ax >= 1e-5 && ax < 1e15)) return false;
    // ax is normal here, so its stored exponent is its binary exponent.
    const int binary = static_cast<int>(bitsOf(ax) >> 52) - 1023;
    // floor(binary * log10(2)): the decimal exponent, or one below it.
    int e = (binary * 78913) >> 18;
    double y = 0;
    for (int tries = 0; tries < 2; ++tries) {
        const int p = 14 - e;
        if (p < 0 || p > 22) return false;
        y = ax * powersOfTen[p];
        if (y < 1e14)
            --e;
        else if (y >= 1e15)
            ++e;
        else
            break;
    }
    if (!(y >= 1e14 && y < 1e15)) return false;
    // y is positive and below 2^53: the conversion floors it and the fraction is exact.
    const auto whole = static_cast<std::uint64_t>(y);
    const double frac = y - static_cast<double>(whole);
    if (std::fabs(frac - 0.5) < 0.125) return false;
    auto m = whole + (frac > 0.5 ? 1 : 0);
    if (m == 1000000000000000) {
        m = 100000000000000;
        ++e;
    }
    d.negative = x < 0;
    d.exponent = e;
    d.count = withoutTrailingZeros(m, 15);
    d.m = m;
    return true;
}

// Reads "d.ddde±x" as writeScientific writes it, with 15 digits.
void parseScientific(const char* p, const char* end, Decimal& d) {
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p != 'e'; ++p)
        if (*p != '.') d.m = d.m * 10 + static_cast<std::uint64_t>(*p - '0'), ++d.count;
    std::from_chars(p + 1 + (p[1] == '+'), end, d.exponent);
    d.count = withoutTrailingZeros(d.m, d.count);
}

Decimal decompose(double x) {
    Decimal d;
    if (x == 0 || !std::isfinite(x) || scaledDecimal(x, d)) return d;
    char buf[48];
    const char* end = writeScientific(buf, buf + sizeof buf, x, 14);
    parseScientific(buf, end, d);
    return d;
}

// The digits of d as characters, count of them.
struct Digits {
    char text[16] = {}; // left blank for zero, whose digits are never read
    explicit Digits(const Decimal& d) {
        if (d.count > 0) putDigits(d.m, text + d.count);
    }
};

// The longest plain decimal notation: the smallest negative subnormal, whose decimal exponent is
// -324, is a sign, "0.", 323 zeros and 15 digits.
using PlainBuffer = std::array<char, 1 + 2 + 323 + 15>;

// Writes the plain decimal notation of d at out, which has room for it, and returns its length.
std::size_t plain(const Decimal& d, char* out) {
    char* p = out;
    if (d.count == 0) {
        *p = '0';
        return 1;
    }
    const Digits digits(d);
    if (d.negative) *p++ = '-';
    const int n = d.count, whole = d.exponent + 1; // digits before the point
    const auto put = [&p](const char* from, int length) {
        std::memcpy(p, from, static_cast<std::size_t>(length));
        p += length;
    };
    if (whole <= 0) {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, -whole, '0');
        put(digits.text, n);
    } else if (whole >= n) {
        put(digits.text, n);
        p = std::fill_n(p, whole - n, '0');
    } else {
        put(digits.text, whole);
        *p++ = '.';
        put(digits.text + whole, n - whole);
    }
    return static_cast<std::size_t>(p - out);
}

// The longest number text: a sign, 15 digits and a point in plain notation (decimal exponents
// -4 to 14), or a sign, 15 digits, a point and "E-324" in scientific notation.
constexpr std::size_t numberTextRoom = 24;

// Writes the scientific notation of d (not zero) at out and returns its length.
std::size_t scientific(const Decimal& d, char* out) {
    const Digits digits(d);
    char* p = out;
    if (d.negative) *p++ = '-';
    *p++ = digits.text[0];
    if (d.count > 1) {
        *p++ = '.';
        p = std::copy(digits.text + 1, digits.text + d.count, p);
    }
    const int e = std::abs(d.exponent);
    *p++ = 'E';
    *p++ = d.exponent < 0 ? '-' : '+';
    if (e < 10) *p++ = '0';
    p = std::to_chars(p, out + numberTextRoom, e).ptr;
    return static_cast<std::size_t>(p - out);
}

// The number text of x, at out (numberTextRoom characters) unless it is a constant.
std::string_view numberView(double x, char* out) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
    const Decimal d = decompose(x);
    if (d.count == 0 || (d.exponent >= -4 && d.exponent <= 14)) return {out, plain(d, out)};
    return {out, scientific(d, out)};
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Matches sign? digits* (. digits*)? ([Ee] sign? digits+)? with at least one mantissa digit.
bool isDecimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i)
        ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && isDigit(s[i]); ++i)
            ++digits;
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i)
            ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

// A decimal without exponent and with at most 15 digits is an integer below 2^53 over an exact
// power of ten, so one division gives the nearest double. Texts of fixed width are such, so
// they are read in this one pass; empty for any other text, which the full reading then takes.
std::optional<double> shortDecimal(std::string_view s) {
    std::size_t i = 0;
    const bool negative = s[0] == '-';
    if (s[0] == '-' || s[0] == '+') ++i;
    std::uint64_t m = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] == '.' && !point) {
            point = true;
            continue;
        }
        if (!isDigit(s[i]) || ++digits > 15) return std::nullopt;
        m = m * 10 + static_cast<std::uint64_t>(s[i] - '0');
        decimals += point ? 1 : 0;
    }
    if (digits == 0) return std::nullopt;
    const double v = static_cast<double>(m) / powersOfTen[decimals];
    return negative ? -v : v;
}

// A decimal (as isDecimal takes it) out of the double range is either too large or so small
// that its nearest double is zero: its first significant digit stands below the decimal point.
// The exponent is summed with saturation, as its digits may be any number.
bool belowSmallestDouble(std::string_view s) {
    std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    long long wholeDigits = 0, first = -1, digits = 0; // first: index of the first nonzero digit
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        if (s[i] == '.') {
            wholeDigits = digits;
            continue;
        }
        if (first < 0 && s[i] != '0') first = digits;
        ++digits;
    }
    if (s.find('.') == std::string_view::npos) wholeDigits = digits;
    if (first < 0) return true;
    long long exponent = 0;
    bool negative = false;
    if (i < s.size()) {
        ++i;
        if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
        for (; i < s.size(); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000000LL);
    }
    return wholeDigits - 1 - first + (negative ? -exponent : exponent) < 0;
}

#ifdef VARKEL_CHECK_FIXED
// One unit of the last digit a fixed-width text keeps: of its last decimal, or of the fifteenth
// significant digit when the digits after it are only the zeros that keep the magnitude.
double lastDigitUnit(std::string_view text, const Decimal& d) {
    const auto point = text.find('.');
    const auto end = text.find(' ');
    const auto decimals =
        point == std::string_view::npos ? 0 : std::min(end, text.size()) - point - 1;
    const double unit = std::pow(10.0, -static_cast<double>(decimals));
    return d.count == 0 ? unit : std::max(unit, std::pow(10.0, d.exponent - 14));
}

// A cut drops digits and a widening keeps whole digits only, so the text reads back less than
// one unit of its last kept digit away from x. Anything else is a fault in the conversions, and
// every later quantity would inherit it.
void checkReadBack(std::string_view name, double x, int width, const Fixed& q) {
    const std::string_view t = q.text;
    const bool wide = t.size() > static_cast<std::size_t>(width);
    const bool shapeOk = t.size() >= static_cast<std::size_t>(width) &&
                         (!wide || t.find_first_of(". ") == std::string_view::npos);
    // The value is the one the text reads as, to the last bit and the sign of a zero.
    const auto back = readNumber(t);
    const bool readsAsItsValue = back && bitsOf(*back) == bitsOf(q.val);
    if (shapeOk && readsAsItsValue && std::fabs(q.val - x) < lastDigitUnit(t, decompose(x))) return;
    std::fprintf(stderr,
                 "fixed-width text check failed: %.*s = %.17g at width %d is \"%s\", "
                 "read back as %.17g\n",
                 static_cast<int>(name.size()), name.data(), x, width, q.text.c_str(), q.val);
    std::abort();
}
#endif

} // namespace

std::string numberText(double x) {
    char text[numberTextRoom];
    return std::string(numberView(x, text));
}

std::string plainNumberText(double x) {
    PlainBuffer buf;
    return std::string(buf.data(), plain(decompose(x), buf.data()));
}

std::optional<double> readNumber(std::string_view text) {
    text = withoutBlanks(text);
    if (text.empty()) return std::nullopt;
    if (const auto v = shortDecimal(text)) return *v;
    if (!isDecimal(text)) return std::nullopt;
    if (text[0] == '+') text.remove_prefix(1); // readDouble takes no plus sign
    double value = 0;
    const auto [end, ec] = readDouble(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range && belowSmallestDouble(text))
        return text[0] == '-' ? -0.0 : 0.0;
    if (ec != std::errc()) return std::nullopt;
    return value;
}

namespace {

// The fixed-width text of d: the first max(width, k) characters of its plain notation, k being
// the characters before the point, padded with blanks. Made in place, character by character,
// from the few digits the text keeps.
//
// Returns the value the text reads as, from those digits, as readNumber would read it: they
// are at most 15, an exact integer, and that times or over an exact power of ten is one
// rounding to the nearest double, as reading the text rounds. Only when the power is not exact
// is the text read; NaN when it is no number.
double putFixed(const Decimal& d, int width, std::string& text) {
    const int sign = d.negative ? 1 : 0, whole = d.exponent + 1;
    const int length = std::max(width, sign + std::max(whole, 1));
    text.assign(static_cast<std::size_t>(length), ' ');
    if (d.count == 0) {
        text[0] = '0';
        return 0.0;
    }
    // The significant digits the text holds, after "0." and -whole zeros, after the whole
    // digits and the point, or the whole digits alone.
    int n = d.count;
    if (whole <= 0)
        n = std::clamp(length - sign - 2 + whole, 0, d.count);
    else if (whole < d.count)
        n = whole + std::clamp(length - sign - whole - 1, 0, d.count - whole);
    const std::uint64_t kept = d.m / integerTens[d.count - n];
    char digits[16];
    if (n > 0) putDigits(kept, digits + n);

    char* p = text.data();
    char* const end = p + length;
    if (d.negative) *p++ = '-';
    int i = 0; // the next of the n digits
    if (whole <= 0) {
        *p++ = '0';
        if (p < end) *p++ = '.';
        for (int zeros = -whole; zeros > 0 && p < end; --zeros)
            *p++ = '0';
    } else {
        // The whole digits are always kept, with the zeros that keep the magnitude.
        for (int w = 0; w < whole; ++w)
            *p++ = i < n ? digits[i++] : '0';
        if (whole < d.count && p < end) *p++ = '.';
    }
    while (i < n)
        *p++ = digits[i++];

    if (n == 0) return d.negative ? -0.0 : 0.0;
    const int scale = d.exponent - n + 1;
    double v = 0;
    if (scale >= 0 && scale <= 22)
        v = static_cast<double>(kept) * powersOfTen[scale];
    else if (scale < 0 && scale >= -22)
        v = static_cast<double>(kept) / powersOfTen[-scale];
    else if (const auto back = readNumber(text))
        return *back;
    else
        return std::numeric_limits<double>::quiet_NaN();
    return d.negative ? -v : v;
}

} // namespace

std::string fixedText(double x, int width) {
    std::string text;
    putFixed(decompose(x), width, text);
    return text;
}

void stopRun(std::string message, std::string field, std::string quantity) {
    throw RunStopped{Error{std::move(message), std::move(field), std::move(quantity)}};
}

double finite(std::string_view name, double x) {
    if (!std::isfinite(x))
        stopRun("计算中断：" + std::string(name) + " 的计算结果不是有限的数", {},
                std::string(name));
    return x;
}

Fixed cutToWidth(std::string_view name, double x, int width) {
    finite(name, x);
    Fixed q;
    q.computed = x;
    const Decimal d = decompose(x);
    q.val = putFixed(d, width, q.text);
    // Only a text past the largest double, 15 digits rounded up from it, reads as no number.
    if (std::isnan(q.val))
        stopRun("计算中断：" + std::string(name) + " 的定宽文本“" + q.text + "”不能读回为数", {},
                std::string(name));
#ifdef VARKEL_CHECK_FIXED
    checkReadBack(name, x, width, q);
#endif
    return q;
}

std::optional<std::int32_t> roundHalfEven(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    // The default rounding mode rounds halves to even.
    const double r = std::nearbyint(x);
    if (r < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        r > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::int32_t roundToWhole(std::string_view name, double x) {
    const auto r = roundHalfEven(x);
    if (!r)
        stopRun("计算中断：" + std::string(name) + " 取整后超出整数范围（" + numberText(x) + "）",
                {}, std::string(name));
    return *r;
}

Num::Num(double x) {
    static_assert(sizeof text_ >= numberTextRoom + 2);
    text_[0] = x < 0 ? '-' : ' ';
    const std::string_view text = numberView(std::fabs(x), text_ + 1);
    if (text.data() != text_ + 1) std::memcpy(text_ + 1, text.data(), text.size());
    text_[text.size() + 1] = ' ';
    size_ = static_cast<unsigned char>(text.size() + 2);
}

std::string num(double x) {
    return std::string(Num(x).view());
}

double divide(double a, double b, std::string_view divisorName) {
    if (b == 0)
        stopRun("计算中断：除数 " + std::string(divisorName) + " 为 0", {},
                std::string(divisorName));
    return a / b;
}

} // namespace varkel
