#include "numbers/quantity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace varkel {
namespace {

struct TextCase {
    double x;
    const char* text;
};

TEST(NumberText, FifteenSignificantDigitsPlainOrExponent) {
    const TextCase cases[] = {
        {0.4166666666666667, "0.416666666666667"},
        {7.1 * 4.1, "29.11"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.5, "0.5"},
        {3, "3"},
        {0.0001, "0.0001"},
        {0.00001234, "1.234E-05"},
        {1e15, "1E+15"},
        {1e14, "100000000000000"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {-12.345, "-12.345"},
        {-0.0, "0"},
        {0, "0"},
        {9.9999999999999999e14, "1E+15"}, // rounding to 15 digits moves the exponent
        {1e-100, "1E-100"},
        {2.3000000000000003, "2.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.x), c.text) << c.x;
}

struct FixedCase {
    double x;
    int width;
    const char* text;
    double back;
};

TEST(FixedText, CutsToWidthWithoutRoundingAndReadsBack) {
    const FixedCase cases[] = {
        {0.4166666666666667, 3, "0.4", 0.4},
        {1, 3, "1  ", 1},
        {12.5, 3, "12.", 12},
        {2.08, 3, "2.0", 2},
        {0.05, 3, "0.0", 0},
        {11.2345, 4, "11.2", 11.2},
        {0.04321, 4, "0.04", 0.04},
        {1234.5, 4, "1234", 1234},
        {14.44, 5, "14.44", 14.44},
        {72.2, 5, "72.2 ", 72.2},
        {174.24, 5, "174.2", 174.2},
        {2177.5, 5, "2177.", 2177},
        {-12.345, 5, "-12.3", -12.3},
        {4895.42, 6, "4895.4", 4895.4},
        {123456.7, 6, "123456", 123456},
        {-0.0836, 5, "-0.08", -0.08},
        {-0.0836, 6, "-0.083", -0.083},
    };
    for (const auto& c : cases) {
        const Fixed q = cutToWidth("Q", c.x, c.width);
        EXPECT_EQ(q.text, c.text) << c.x << " at " << c.width;
        EXPECT_EQ(q.val, c.back) << c.x << " at " << c.width;
    }
}

// A cut must never change a value's order of magnitude.
TEST(FixedText, KeepsTheIntegerPartWhenItIsWiderThanTheField) {
    const FixedCase cases[] = {
        {12345.6, 4, "12345", 12345}, {123456.7, 5, "123456", 123456},
        {0.00001234, 5, "0.000", 0},  {1e15, 4, "1000000000000000", 1e15},
        {-1234.5, 4, "-1234", -1234},
    };
    for (const auto& c : cases) {
        const Fixed q = cutToWidth("Q", c.x, c.width);
        EXPECT_EQ(q.text, c.text) << c.x << " at " << c.width;
        EXPECT_EQ(q.val, c.back) << c.x << " at " << c.width;
    }
}

TEST(FixedText, NonFiniteValueIsAnErrorNamingTheQuantity) {
    try {
        cutToWidth("Pwg", std::numeric_limits<double>::infinity(), 5);
        FAIL() << "no error";
    } catch (const RunStopped& e) {
        EXPECT_NE(e.error.message.find("Pwg"), std::string::npos);
        EXPECT_EQ(e.error.quantity, "Pwg");
    }
    EXPECT_THROW(cutToWidth("Q", std::nan(""), 5), RunStopped);
}

TEST(ReadNumber, AcceptsTheDecimalGrammar) {
    const std::pair<const char*, double> good[] = {
        {"3000", 3000}, {" 72.2 ", 72.2}, {"12.", 12},    {".5", 0.5},     {"-0.08", -0.08},
        {"+4", 4},      {"1.5E3", 1500},  {"1e-2", 0.01}, {"2.5E+01", 25}, {"0", 0},
    };
    for (const auto& [text, value] : good) {
        const auto v = readNumber(text);
        ASSERT_TRUE(v) << text;
        EXPECT_EQ(*v, value) << text;
    }
}

TEST(ReadNumber, RefusesWhatIsNoNumber) {
    const char* bad[] = {"",    "   ",  "abc", "1.5E", "1.5E+", ".",   "-",     "1,5", "1.2.3",
                         "12a", "0x10", "1 2", "++1",  "inf",   "nan", "1e999", "\t3"};
    for (const char* text : bad)
        EXPECT_FALSE(readNumber(text)) << text;
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, int> cases[] = {{86.5, 86},
                                            {87.5, 88},
                                            {-2.5, -2},
                                            {46.2, 46},
                                            {-3.5, -4},
                                            {0.49, 0},
                                            {2147483647.4, 2147483647}};
    for (const auto& [x, n] : cases)
        EXPECT_EQ(roundHalfEven(x), n) << x;
}

TEST(RoundHalfEven, OutsideTheSigned32BitRangeIsEmpty) {
    EXPECT_FALSE(roundHalfEven(2147483647.5));
    EXPECT_FALSE(roundHalfEven(-2147483649.0));
    EXPECT_EQ(roundHalfEven(-2147483648.0), std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(roundHalfEven(std::nan("")));
    EXPECT_THROW(roundToWhole("R0", 1e12), RunStopped);
}

TEST(PrintedNumber, SignOrBlankThenDigitsThenBlank) {
    EXPECT_EQ(num(3), " 3 ");
    EXPECT_EQ(num(0.1), " 0.1 ");
    EXPECT_EQ(num(-0.25), "-0.25 ");
    EXPECT_EQ(num(87), " 87 ");
    EXPECT_EQ(num(-3), "-3 ");
    EXPECT_EQ(num(-0.0), " 0 ");
    EXPECT_EQ(num(0.00001234), " 1.234E-05 ");
}

TEST(Divide, ZeroDivisorIsAnErrorNamingIt) {
    EXPECT_EQ(divide(1, 4, "AR1"), 0.25);
    try {
        divide(1, 0, "AR1");
        FAIL() << "no error";
    } catch (const RunStopped& e) {
        EXPECT_NE(e.error.message.find("AR1"), std::string::npos);
        EXPECT_EQ(e.error.quantity, "AR1");
    }
}

} // namespace
} // namespace varkel

namespace varkel {
namespace {

// An independent rounding to 15 significant digits: printf rounds the exact binary value.
std::string referenceNumberText(double x) {
    if (x == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", x);
    std::string s = buf;
    const auto e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1));
    std::string digits;
    for (char c : s.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const std::string sign = x < 0 ? "-" : "";
    const int n = static_cast<int>(digits.size());
    if (exponent < -4 || exponent > 14) {
        std::string m = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "");
        const int e = std::abs(exponent);
        return sign + m + (exponent < 0 ? "E-" : "E+") + (e < 10 ? "0" : "") + std::to_string(e);
    }
    if (exponent < 0) return sign + "0." + std::string(-exponent - 1, '0') + digits;
    if (exponent + 1 >= n) return sign + digits + std::string(exponent + 1 - n, '0');
    return sign + digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
}

// Values of every magnitude, and values on and beside the halves that decide a rounding.
std::vector<double> awkwardValues() {
    std::mt19937_64 random(20261221);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-8, 17);
    std::vector<double> values;
    for (int i = 0; i < 40000; ++i) {
        const double x = mantissa(random) * std::pow(10.0, exponent(random));
        values.push_back(i % 2 ? x : -x);
        // 15 digits followed by a 5: a tie in decimal, never quite one in binary.
        const double unit = std::pow(10.0, std::floor(std::log10(x)) - 14);
        const double tie = (std::floor(x / unit) + 0.5) * unit;
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(std::nextafter(tie, 1e300));
    }
    for (double p = 1e-6; p < 1e17; p *= 10) {
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0));
        values.push_back(std::nextafter(p, 1e300));
        values.push_back(p * 9.999999999999995);
    }
    return values;
}

TEST(NumberText, AgreesWithAnExactRoundingEverywhere) {
    int mismatches = 0;
    for (const double x : awkwardValues()) {
        if (numberText(x) != referenceNumberText(x) && ++mismatches < 10)
            ADD_FAILURE() << std::setprecision(17) << x << ": " << numberText(x) << " against "
                          << referenceNumberText(x);
    }
    EXPECT_EQ(mismatches, 0);
}

// A stored value is taken from the digits of its text, not read back from it: it must be the
// double the text reads as, to the last bit and the sign of a zero, at every magnitude.
TEST(FixedText, ValueIsTheDoubleItsTextReadsAs) {
    std::vector<double> values = awkwardValues();
    for (double p = 1e18; p < 1e300; p *= 7.3) {
        values.push_back(p);
        values.push_back(-p);
    }
    for (const double x : {-0.0, -1e-9, -0.004, 0.0049, -0.0005})
        values.push_back(x);
    int mismatches = 0;
    for (const double x : values) {
        for (const int width : {3, 4, 5, 6, 17}) {
            const Fixed q = cutToWidth("Q", x, width);
            const auto back = readNumber(q.text);
            const bool same = back && std::memcmp(&*back, &q.val, sizeof q.val) == 0;
            if (!same && ++mismatches < 10)
                ADD_FAILURE() << "\"" << q.text << "\" holds " << std::setprecision(17) << q.val
                              << ", reads as " << back.value_or(-1);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ReadNumber, AgreesWithTheNearestDouble) {
    int mismatches = 0;
    for (const double x : awkwardValues()) {
        for (const int width : {3, 4, 5, 6, 17}) {
            const std::string text = fixedText(x, width);
            const double expected = std::strtod(text.c_str(), nullptr);
            const auto got = readNumber(text);
            if ((!got || *got != expected) && ++mismatches < 10)
                ADD_FAILURE() << "\"" << text << "\" read as " << std::setprecision(17)
                              << got.value_or(-1) << " against " << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace varkel
