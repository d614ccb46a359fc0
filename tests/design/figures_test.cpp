#include "design/figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <compare>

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

} // namespace
} // namespace varkel::design
