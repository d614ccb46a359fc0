#include "design/figures.h"

#include "numbers/float_text.h"

#include <array>
#include <cassert>
#include <cmath>

namespace varkel::design {
namespace {

// A double is a binary fraction: its exact decimal expansion has at most 1074 digits after the
// point and at most 309 before it.
constexpr int exactDecimals = 1074;
using ExactBuffer = std::array<char, 309 + 1 + exactDecimals + 1>;

} // namespace

std::string decimalText(double x, int decimals) {
    assert(std::isfinite(x) && decimals >= 0 && decimals < exactDecimals);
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

} // namespace varkel::design
