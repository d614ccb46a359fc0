#include "tables/lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

namespace varkel::tables {
namespace {

double below(double v) {
    return std::nextafter(v, 0.0);
}
double above(double v) {
    return std::nextafter(v, 10.0);
}

struct LookupCase {
    const char* what;
    double x;
    double y;
    std::optional<int> row; // empty: no row accepts the input
    double rowRatio;
};

std::ostream& operator<<(std::ostream& os, const LookupCase& c) {
    return os << c.what;
}

void expectLookup(const std::optional<RowLookup>& got, const LookupCase& c) {
    if (!c.row) {
        EXPECT_FALSE(got.has_value()) << "row " << got->row;
        return;
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->row, *c.row);
    EXPECT_EQ(got->rowRatio, c.rowRatio);
}

class SupportedTopUniformLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(SupportedTopUniformLookup, FindsRow) {
    expectLookup(supportedTopUniformRow(GetParam().x, GetParam().y), GetParam());
}

// Rows 1..10 take the lower bound of their x interval; rows 12..21 that of their y interval.
INSTANTIATE_TEST_SUITE_P(
    Cases, SupportedTopUniformLookup,
    testing::Values(LookupCase{"x 0.5 lowest bound", 0.5, 0, 1, 0.5},
                    LookupCase{"x just below 0.55", below(0.55), 0, 1, 0.5},
                    LookupCase{"x 0.55 opens row 2", 0.55, 0, 2, 0.55},
                    LookupCase{"x quotient 1100/2000 equals 0.55", 1100.0 / 2000.0, 0, 2, 0.55},
                    LookupCase{"x 0.6 opens row 3", 0.6, 0, 3, 0.6},
                    LookupCase{"x 0.75", 0.75, 0, 6, 0.75},
                    LookupCase{"x just below 0.95", below(0.95), 0, 9, 0.9},
                    LookupCase{"x 0.95 opens row 10", 0.95, 0, 10, 0.95},
                    LookupCase{"x just below 1", below(1), 0, 10, 0.95},
                    LookupCase{"x 1 square wall", 1, 0, 11, 1},
                    LookupCase{"y just below 1", 0, below(1), 12, 0.95},
                    LookupCase{"y 0.97", 0, 0.97, 12, 0.95},
                    LookupCase{"y 0.95 opens row 12", 0, 0.95, 12, 0.95},
                    LookupCase{"y just below 0.95", 0, below(0.95), 13, 0.9},
                    LookupCase{"y 2/3 for S/H0 1.5", 0, 2.0 / 3.0, 18, 0.65},
                    LookupCase{"y 0.55 opens row 20", 0, 0.55, 20, 0.55},
                    LookupCase{"y just below 0.55", 0, below(0.55), 21, 0.5},
                    LookupCase{"y 0.5 lowest bound", 0, 0.5, 21, 0.5},
                    LookupCase{"both inputs 0", 0, 0, std::nullopt, 0},
                    LookupCase{"x just below 0.5", below(0.5), 0, std::nullopt, 0},
                    LookupCase{"x just above 1", above(1), 0, std::nullopt, 0},
                    LookupCase{"y 1", 0, 1, std::nullopt, 0},
                    LookupCase{"y just below 0.5", 0, below(0.5), std::nullopt, 0}));

class SupportedTopTriangularLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(SupportedTopTriangularLookup, FindsRow) {
    expectLookup(supportedTopTriangularRow(GetParam().x, GetParam().y), GetParam());
}

// Rows 1..10 take the upper bound of their x interval (row 1 both, row 10 neither); rows 12..21
// are as in the uniform lookup.
INSTANTIATE_TEST_SUITE_P(
    Cases, SupportedTopTriangularLookup,
    testing::Values(LookupCase{"x 0.5 lowest bound", 0.5, 0, 1, 0.5},
                    LookupCase{"x 0.55 closes row 1", 0.55, 0, 1, 0.5},
                    LookupCase{"x quotient 1100/2000 equals 0.55", 1100.0 / 2000.0, 0, 1, 0.5},
                    LookupCase{"x just above 0.55", above(0.55), 0, 2, 0.55},
                    LookupCase{"x 0.6 closes row 2", 0.6, 0, 2, 0.55},
                    LookupCase{"x just above 0.6", above(0.6), 0, 3, 0.6},
                    LookupCase{"x 0.95 closes row 9", 0.95, 0, 9, 0.9},
                    LookupCase{"x just above 0.95", above(0.95), 0, 10, 0.95},
                    LookupCase{"x 0.97", 0.97, 0, 10, 0.95},
                    LookupCase{"x just below 1", below(1), 0, 10, 0.95},
                    LookupCase{"x 1 square wall", 1, 0, 11, 1},
                    LookupCase{"y 0.97", 0, 0.97, 12, 0.95},
                    LookupCase{"y just below 1", 0, below(1), 12, 0.95},
                    LookupCase{"y 0.95 opens row 12", 0, 0.95, 12, 0.95},
                    LookupCase{"y just below 0.95", 0, below(0.95), 13, 0.9},
                    LookupCase{"y 0.55 opens row 20", 0, 0.55, 20, 0.55},
                    LookupCase{"y just below 0.55", 0, below(0.55), 21, 0.5},
                    LookupCase{"y 0.5 lowest bound", 0, 0.5, 21, 0.5},
                    LookupCase{"both inputs 0", 0, 0, std::nullopt, 0},
                    LookupCase{"x just below 0.5", below(0.5), 0, std::nullopt, 0},
                    LookupCase{"x just above 1", above(1), 0, std::nullopt, 0},
                    LookupCase{"y 1", 0, 1, std::nullopt, 0},
                    LookupCase{"y just below 0.5", 0, below(0.5), std::nullopt, 0}));

class FreeTopLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(FreeTopLookup, FindsRow) {
    expectLookup(freeTopRow(GetParam().x), GetParam());
}

// Row 1 takes both bounds, later rows their upper one; row 22 is never returned.
INSTANTIATE_TEST_SUITE_P(Cases, FreeTopLookup,
                         testing::Values(LookupCase{"0.3 lowest bound", 0.3, 0, 1, 0.3},
                                         LookupCase{"0.35 closes row 1", 0.35, 0, 1, 0.3},
                                         LookupCase{"just above 0.35", above(0.35), 0, 2, 0.35},
                                         LookupCase{"0.36", 0.36, 0, 2, 0.35},
                                         LookupCase{"0.5 closes row 4", 0.5, 0, 4, 0.45},
                                         LookupCase{"1 closes row 14", 1, 0, 14, 0.95},
                                         LookupCase{"1.05", 1.05, 0, 15, 1},
                                         LookupCase{"1.5 closes row 19", 1.5, 0, 19, 1.4},
                                         LookupCase{"just above 1.5", above(1.5), 0, 20, 1.5},
                                         LookupCase{"just above 1.75", above(1.75), 0, 21, 1.75},
                                         LookupCase{"2 closes row 21", 2, 0, 21, 1.75},
                                         LookupCase{"just below 0.3", below(0.3), 0, std::nullopt,
                                                    0},
                                         LookupCase{"0", 0, 0, std::nullopt, 0},
                                         LookupCase{"just above 2", above(2), 0, std::nullopt, 0}));

TEST(FreeTopLookupStep, IsTheRatioSpacing) {
    for (int row = 1; row <= 21; ++row) {
        const double spacing = row <= 14 ? 0.05 : row <= 19 ? 0.1 : 0.25;
        EXPECT_NEAR(*freeTopStep(row), spacing, 1e-12) << "row " << row;
    }
    // Taken as a difference, the step carries the ratios' rounding rather than being 0.05.
    EXPECT_EQ(*freeTopStep(1), 0.35 - 0.3);
    EXPECT_NE(*freeTopStep(1), 0.05);
}

TEST(FreeTopLookupStep, RowsWithoutAnUpperNeighbourHaveNoStep) {
    for (const int row : {-1, 0, 22, 23})
        EXPECT_FALSE(freeTopStep(row)) << "row " << row;
}

} // namespace
} // namespace varkel::tables
