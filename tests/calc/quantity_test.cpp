#include "calc/quantity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
        const Fixed q = store("Q", c.x, c.width);
        EXPECT_EQ(q.text, c.text) << c.x << " at " << c.width;
        EXPECT_EQ(q.val, c.back) << c.x << " at " << c.width;
    }
}

// A cut must never change a value's order of magnitude.
TEST(FixedText, KeepsTheIntegerPartWhenItIsWiderThanTheField) {
    const FixedCase cases[] = {
        {12345.6, 4, "12345", 12345},        {-1234.5, 4, "-1234", -1234},
        {123456.7, 5, "123456", 123456},     {0.00001234, 5, "0.000", 0},
        {1e15, 4, "1000000000000000", 1e15}, {-1234.5, 4, "-1234", -1234},
    };
    for (const auto& c : cases) {
        const Fixed q = store("Q", c.x, c.width);
        EXPECT_EQ(q.text, c.text) << c.x << " at " << c.width;
        EXPECT_EQ(q.val, c.back) << c.x << " at " << c.width;
    }
}

TEST(FixedText, NonFiniteValueIsAnErrorNamingTheQuantity) {
    try {
        store("Pwg", std::numeric_limits<double>::infinity(), 5);
        FAIL() << "no error";
    } catch (const CalcError& e) {
        EXPECT_NE(std::string(e.what()).find("Pwg"), std::string::npos);
    }
    EXPECT_THROW(store("Q", std::nan(""), 5), CalcError);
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
    EXPECT_THROW(storeInt("R0", 1e12), CalcError);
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
    } catch (const CalcError& e) {
        EXPECT_NE(std::string(e.what()).find("AR1"), std::string::npos);
    }
}

} // namespace
} // namespace varkel
