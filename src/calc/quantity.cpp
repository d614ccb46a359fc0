#include "calc/quantity.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace varkel {
namespace {

// x rounded to 15 significant digits: its digits without trailing zeros and its decimal
// exponent, so that |x| = 0.d1d2d3... * 10^(e+1).
struct Decimal {
    bool negative = false;
    std::string digits; // empty for zero
    int exponent = 0;
};

Decimal decompose(double x) {
    Decimal d;
    if (x == 0 || !std::isfinite(x)) return d;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", x);
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    d.exponent = std::atoi(p + 1);
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

std::string plain(const Decimal& d) {
    if (d.digits.empty()) return "0";
    std::string s = d.negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent < 0) {
        s += "0.";
        s.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        s += d.digits;
    } else if (d.exponent + 1 >= n) {
        s += d.digits;
        s.append(static_cast<std::size_t>(d.exponent + 1 - n), '0');
    } else {
        s += d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1));
        s += '.';
        s += d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
    }
    return s;
}

std::string scientific(const Decimal& d) {
    std::string s = d.negative ? "-" : "";
    s += d.digits[0];
    if (d.digits.size() > 1) s += "." + d.digits.substr(1);
    const int e = std::abs(d.exponent);
    return s + (d.exponent < 0 ? "E-" : "E+") + (e < 10 ? "0" : "") + std::to_string(e);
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

} // namespace

std::string numberText(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
    const Decimal d = decompose(x);
    if (d.digits.empty() || (d.exponent >= -4 && d.exponent <= 14)) return plain(d);
    return scientific(d);
}

std::string plainNumberText(double x) {
    return plain(decompose(x));
}

std::optional<double> readNumber(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (!isDecimal(text)) return std::nullopt;
    if (text[0] == '+') text.remove_prefix(1); // from_chars takes no plus sign
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string fixedText(double x, int width) {
    std::string s = plainNumberText(x);
    const std::size_t n = static_cast<std::size_t>(width);
    const std::size_t k = std::min(s.find('.'), s.size());
    s.resize(std::max(n, k), ' ');
    return s;
}

Fixed store(std::string_view name, double x, int width) {
    if (!std::isfinite(x))
        throw CalcError("计算中断：" + std::string(name) + " 的计算结果不是有限的数");
    Fixed q;
    q.text = fixedText(x, width);
    const auto back = readNumber(q.text);
    if (!back)
        throw CalcError("计算中断：" + std::string(name) + " 的定宽文本“" + q.text +
                        "”不能读回为数");
    q.val = *back;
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

std::int32_t storeInt(std::string_view name, double x) {
    const auto r = roundHalfEven(x);
    if (!r)
        throw CalcError("计算中断：" + std::string(name) + " 取整后超出整数范围（" + numberText(x) +
                        "）");
    return *r;
}

std::string num(double x) {
    return (x < 0 ? "-" : " ") + numberText(std::fabs(x)) + " ";
}

double divide(double a, double b, std::string_view divisorName) {
    if (b == 0) throw CalcError("计算中断：除数 " + std::string(divisorName) + " 为 0");
    return a / b;
}

} // namespace varkel
