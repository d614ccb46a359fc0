#include "design/figures.h"
#include "numbers/quantity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <compare>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace varkel::design {
namespace {

TEST(Figures, RoundHalfAwayFromZeroFromTheExactValue) {
    const struct {
        double x;
        int decimals;
        const char* text;
    } rows[] = {
        {0.125, 2, "0.13"}, // an exact half goes away from zero, not to even
        {0.375, 2, "0.38"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {900.5, 0, "901"},
        {2.675, 2, "2.67"}, // the double is 2.67499999999999982236431605997495353221893310546875
        {1.005, 2, "1.00"}, // 1.00499999999999989341858963598497211933135986328125
        {0.0840465, 4, "0.0840"},
        {0.99995, 4, "1.0000"}, // 0.99995000000000000551: the carry runs into the whole part
        {99.96, 1, "100.0"},
        {9.5, 0, "10"},
        {0.4, 4, "0.4000"},
        {260.47, 1, "260.5"},
        {0, 3, "0.000"},
        {-0.0, 0, "0"},
        {-0.00004, 4, "0.0000"}, // no sign on a rounded zero
        {-0.00005, 4, "-0.0001"},
        {1e20, 0, "100000000000000000000"},
        {5e-324, 4, "0.0000"},
        {1234.5678, 0, "1235"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(decimalText(r.x, r.decimals), r.text) << r.x << " at " << r.decimals;
}

TEST(Figures, PrintedNumbersCompareByTheirValues) {
    const struct {
        const char* a;
        const char* b;
        std::strong_ordering order;
    } rows[] = {
        {"0.200", "0.200", std::strong_ordering::equal},
        {"0.199", "0.200", std::strong_ordering::less},
        {"0.211", "0.200", std::strong_ordering::greater},
        {"1026", "958", std::strong_ordering::greater},
        {"958", "1026", std::strong_ordering::less},
        {"12.5", "3.0", std::strong_ordering::greater},
        {"-3", "2", std::strong_ordering::less},
        {"-3", "-12", std::strong_ordering::greater},
        {"-12", "-12", std::strong_ordering::equal},
    };
    for (const auto& r : rows)
        EXPECT_EQ(comparePrinted(r.a, r.b), r.order) << r.a << " vs " << r.b;
}

// Rounded half away from zero at `decimals` places from every digit of x's expansion, which
// the C library writes exactly.
std::string fromEveryDigit(double x, int decimals) {
    char exact[1500];
    std::snprintf(exact, sizeof exact, "%.1100f", std::fabs(x));
    std::string digits(exact);
    const std::size_t point = digits.find('.');
    digits.erase(point, 1);
    const std::size_t keep = point + static_cast<std::size_t>(decimals);
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    for (std::size_t i = digits.size(); up; --i) {
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            break;
        }
        if (digits[i - 1] != '9') {
            ++digits[i - 1];
            break;
        }
        digits[i - 1] = '0';
    }
    while (digits.size() > static_cast<std::size_t>(decimals) + 1 && digits[0] == '0')
        digits.erase(0, 1);
    std::string text = x < 0 && digits.find_first_not_of('0') != std::string::npos ? "-" : "";
    text += digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0)
        text += "." + digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    return text;
}

// The whole-number path decides each digit with fused multiply-adds; it must agree with the
// full expansion everywhere, exact halves (n / 2^(k+1)) and their neighbours included.
TEST(Figures, TheFastRoundingAgreesWithEveryDigitOfTheExpansion) {
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> exponent(-12, 40), decimals(0, 6);
    for (int i = 0; i < 200000; ++i) {
        const int k = decimals(random);
        double x = std::ldexp(unit(random), exponent(random));
        if (i % 3 == 0) // a half at k decimals, or one step beside it
            x = std::nextafter(std::round(x * std::pow(10, k)) / std::pow(10, k) +
                                   0.5 / std::pow(10, k),
                               i % 2 ? 0.0 : 1e300);
        if (i % 7 == 0) x = std::ldexp(std::round(std::ldexp(x, 8)), -8); // exactly 1/256s
        ASSERT_EQ(decimalText(x, k), fromEveryDigit(x, k)) << x << " at " << k;
        const Figure f = roundedFigure(x, k);
        ASSERT_EQ(f.text, decimalText(x, k)) << x;
        ASSERT_EQ(f.value, std::strtod(f.text.c_str(), nullptr)) << x;
    }
}

TEST(Figures, ExactValuesOfDecimalTextsRoundHalfAwayFromZero) {
    const auto exact = [](const char* text) { return *Exact::ofText(text); };
    const struct {
        std::optional<Exact> value;
        int decimals;
        const char* text;
    } rows[] = {
        {exact("1.27") * exact("2.50"), 2, "3.18"},   // 3.175
        {exact("-1.27") * exact("2.50"), 2, "-3.18"}, // away from zero both ways
        {exact("1539") / exact("200000"), 5, "0.00770"},
        {exact("1") / exact("3"), 4, "0.3333"},
        {exact("2") / exact("3"), 4, "0.6667"},
        {exact("2E2") - exact("35.5"), 1, "164.5"},
        {exact("0.00001") * exact("-0.4"), 5, "0.00000"}, // a rounded zero has no sign
        {exact("1.1") - *(*(exact("0.65") * exact("2.01")) / exact("0.4308")), 4, "-1.9327"},
    };
    for (const auto& r : rows) {
        ASSERT_TRUE(r.value) << r.text;
        EXPECT_EQ(r.value->text(r.decimals), r.text);
    }
    // What 128 bits cannot hold is no exact value: the double decides then.
    EXPECT_FALSE(exact("1E30") * exact("1E30"));
    EXPECT_FALSE(exact("1") / exact("0"));
    // An exponent without digits, read no further than the text's end: the bytes after it are
    // outside the buffer too.
    for (const std::string_view cut : {"1.5E", "1.5E+", "1.5e"}) {
        const std::unique_ptr<char[]> bytes(new char[cut.size()]);
        std::memcpy(bytes.get(), cut.data(), cut.size());
        EXPECT_FALSE(Exact::ofText(std::string_view(bytes.get(), cut.size()))) << cut;
    }
    EXPECT_FALSE(Exact::ofText("x"));
    EXPECT_EQ(exact("0.5") <=> exact("0.50"), std::strong_ordering::equal);
    EXPECT_EQ(exact("-0.5") <=> exact("0.4"), std::strong_ordering::less);
}

// Near a half, the exact value of the formula decides; far from it, the double does.
TEST(Figures, APrintedFigureAsksForTheExactValueOnlyNearAHalf) {
    int asked = 0;
    const auto exactly = [&](const char* text) {
        return [&asked, text] {
            ++asked;
            return Exact::ofText(text);
        };
    };
    EXPECT_EQ(printedFigure(1.27 * 2.50, 2, exactly("3.175")).text, "3.18");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(printedFigure(7.5946, 2, exactly("7.5946")).text, "7.59");
    EXPECT_EQ(asked, 1);
    // No exact value (a root, π, 128 bits too few): the double's own rounding.
    EXPECT_EQ(printedFigure(3.175, 2, [] { return std::optional<Exact>(); }).text, "3.17");
    // A length of 15 digits is always printed from its exact value when it has one: the
    // double's last digits may be all error.
    EXPECT_EQ(printedFigure(130 - 117.222 - 12.5, significantDigits, exactly("0.278")).text,
              "0.278");
    EXPECT_EQ(numberText(130 - 117.222 - 12.5), "0.278000000000006");
    EXPECT_EQ(printedFigure(1 / 3.0, significantDigits, [] { return Exact::ofText("x"); }).text,
              numberText(1 / 3.0));
}

TEST(Figures, AnExactValueWrittenOutInFull) {
    const auto text = [](const char* a, const char* b) {
        return (*Exact::ofText(a) / *Exact::ofText(b))->shortText();
    };
    EXPECT_EQ(text("317", "2"), "158.5");
    EXPECT_EQ(text("159", "1"), "159");
    EXPECT_EQ(text("-1", "1"), "-1");
    EXPECT_EQ(text("0", "7"), "0");
    EXPECT_EQ(text("123456789012345", "100"), "1234567890123.45");
    EXPECT_EQ(text("1234567890123456", "1000"), std::nullopt); // 16 digits
    EXPECT_EQ(text("1", "3"), std::nullopt);                   // no end
}

} // namespace
} // namespace varkel::design
