// Quantities at the ends of the double range: any field may hold such a number, and a product of
// small fields can fall to a subnormal.
#include "calc/pool.h"
#include "numbers/quantity.h"
#include "run/run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace varkel {
namespace {

using limits = std::numeric_limits<double>;

struct PlainCase {
    double x;
    std::string text;
};

// The longest plain texts there are: the smallest subnormals, 323 zeros after the point, and
// the largest double, 309 digits.
TEST(PlainNumberText, HoldsTheLongestTexts) {
    const std::string zeros323(323, '0');
    const PlainCase cases[] = {
        {limits::denorm_min(), "0." + zeros323 + "494065645841247"},
        {-limits::denorm_min(), "-0." + zeros323 + "494065645841247"},
        {-2 * limits::denorm_min(), "-0." + zeros323 + "988131291682493"},
        {-3 * limits::denorm_min(), "-0." + std::string(322, '0') + "148219693752374"},
        {-limits::min(), "-0." + std::string(307, '0') + "22250738585072"},
        {-limits::max(), "-179769313486232" + std::string(294, '0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainNumberText(c.x), c.text) << c.x;
}

TEST(FixedText, SubnormalsReadBackAsZeroWithTheirSign) {
    for (const double x : {limits::denorm_min(), 2 * limits::denorm_min(), limits::min()}) {
        for (const int width : {3, 4, 5, 6}) {
            const std::string zeros(static_cast<std::size_t>(width - 2), '0');
            EXPECT_EQ(cutToWidth("Q", x, width).text, "0." + zeros) << x;
            const Fixed negative = cutToWidth("Q", -x, width);
            EXPECT_EQ(negative.text, "-0." + zeros.substr(1)) << -x;
            EXPECT_EQ(negative.val, 0) << -x;
        }
    }
}

struct SubnormalRun {
    const char* what;
    Fields fields;
    const Fixed Quantities::*quantity;
    const char* text;
};

// Fields whose quantities are the smallest subnormal itself: the run ends in a report or an
// error, as for any other number. (A field below 0 is refused before: these are positive.)
TEST(Run, SmallestSubnormalQuantities) {
    const SubnormalRun cases[] = {
        {"Pg = P1 + ht * 18", {.ht = "0", .P1 = "4.9e-324"}, &Quantities::Pg, "0.000"},
        {"H / H0", {.H = "1e-320"}, &Quantities::HH0, "0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ((preparePool(c.fields).q.*c.quantity).text, c.text);
        const RunResult r = runCalculation(c.fields, "d");
        if (r.ok())
            EXPECT_EQ(r->lines().back(), "                         【计算结束时间：d】");
        else
            EXPECT_EQ(r.error().message.rfind("计算中断：", 0), 0u) << r.error().message;
    }
}

// A text is a number whatever its size: when its nearest double is zero it reads as that zero,
// with its sign. Only a magnitude beyond the largest double is refused.
TEST(ReadNumber, TextsWhoseNearestDoubleIsZeroReadAsZero) {
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const std::pair<std::string, double> cases[] = {
        {"1e-400", 0.0}, {"1e-324", 0.0},    {"-1e-400", -0.0},
        {tiny, 0.0},     {"-" + tiny, -0.0}, {"0.0000001e-99999999999999999999", 0.0},
    };
    for (const auto& [text, value] : cases) {
        const auto v = readNumber(text);
        ASSERT_TRUE(v) << text;
        EXPECT_EQ(*v, 0.0) << text;
        EXPECT_EQ(std::signbit(*v), std::signbit(value)) << text;
    }
    for (const char* text : {"1e400", "-1e400", "1e99999999999999999999"})
        EXPECT_FALSE(readNumber(text)) << text;
}

// Such a field goes on as "0" would: refused where 0 lies outside the range, and computed as 0
// where it lies inside.
TEST(Run, AFieldWhoseNearestDoubleIsZeroRunsAsZero) {
    for (const char* text : {"1e-400", "1e-324"}) {
        Fields tiny;
        tiny.B = text;
        const RunResult r = runCalculation(tiny, "d");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message,
                  std::string("输入错误：水池宽度 B (mm) 必须大于 0，而不是“") + text + "”");
        EXPECT_EQ(r.error().field, "B") << text;

        Fields thin, zero;
        thin.ht = text;
        zero.ht = "0";
        EXPECT_EQ(preparePool(thin).q.Pg.text, preparePool(zero).q.Pg.text) << text;
        EXPECT_EQ(preparePool(thin).q.Pt2.text, preparePool(zero).q.Pt2.text) << text;
    }
}

} // namespace
} // namespace varkel
