#include "tables/lookup.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "numbers/quantity.h"

namespace varkel::tables {
namespace {

enum class Kind { SupportedTopUniform, SupportedTopTriangular };

std::optional<RowLookup> lookup(Kind k, double x, double y) {
    return k == Kind::SupportedTopUniform ? supportedTopUniformRow(x, y)
                                          : supportedTopTriangularRow(x, y);
}

Table table(Kind k) {
    return k == Kind::SupportedTopUniform ? Table::SupportedTopUniform
                                          : Table::SupportedTopTriangular;
}

constexpr std::array bothKinds{Kind::SupportedTopUniform, Kind::SupportedTopTriangular};

// From the side ratio to the stored coefficient text, as a closed two-way wall does it. c is
// the side ratio cut to three characters, so it may lie below the row ratio.
struct PinnedCase {
    const char* what;
    Kind kind;
    double x;
    double y;
    double c;
    int column;
    int row;
    double value;
    int width;
    const char* text;
};

constexpr std::array pinnedCases{
    PinnedCase{"x 0.75 cut to 0.7", Kind::SupportedTopUniform, 0.75, 0, 0.7, 2, 6, 0.0356, 5,
               "0.035"},
    PinnedCase{"y 2/3 cut to 0.6", Kind::SupportedTopUniform, 0, 2.0 / 3.0, 0.6, 2, 18, 0.0204, 5,
               "0.020"},
    PinnedCase{"x 0.6 on the upper bound", Kind::SupportedTopTriangular, 0.6, 0, 0.6, 2, 2, 0.0071,
               6, "0.0071"},
    PinnedCase{"x 0.55 cut to 0.5", Kind::SupportedTopUniform, 0.55, 0, 0.5, 5, 2, -0.084, 5,
               "-0.08"},
    PinnedCase{"x 0.55 cut to 0.5, six characters", Kind::SupportedTopUniform, 0.55, 0, 0.5, 5, 2,
               -0.084, 6, "-0.084"},
};

TEST(Interpolation, PinnedCoefficientsAndTheirTexts) {
    for (const PinnedCase& pc : pinnedCases) {
        SCOPED_TRACE(pc.what);
        const std::optional<RowLookup> found = lookup(pc.kind, pc.x, pc.y);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->row, pc.row);
        const std::optional<double> value =
            interpolate(table(pc.kind), pc.column, found->row, found->rowRatio, pc.c, 0.05);
        ASSERT_TRUE(value.has_value());
        EXPECT_NEAR(*value, pc.value, 1e-12);
        EXPECT_EQ(fixedText(*value, pc.width), pc.text);
    }
}

// 2 * 0.0182 - 0.016 comes out as the double 0.0204 only when the steps run in their order;
// folding q / d first lands one bit higher.
TEST(Interpolation, StepsRunInTheirOrder) {
    EXPECT_EQ(interpolate(Table::SupportedTopUniform, 2, 18, 0.65, 0.6, 0.05), 0.0204);
}

TEST(Interpolation, RatioOnTheRowGivesTheRowExactly) {
    for (Kind k : bothKinds) {
        const std::optional<RowLookup> found = lookup(k, 1, 0);
        ASSERT_TRUE(found.has_value());
        ASSERT_EQ(found->row, 11);
        for (int column = 1; column <= tableColumns; ++column)
            EXPECT_EQ(interpolate(table(k), column, found->row, found->rowRatio, 1, 0.05),
                      cell(table(k), 11, column))
                << static_cast<int>(k) << " column " << column;
    }
}

// Row 22 repeats row 21, so the last row's coefficient does not move with c.
TEST(Interpolation, LastRowIsFlatForAnyRatio) {
    for (Kind k : bothKinds) {
        const std::optional<RowLookup> found = lookup(k, 0, 0.5);
        ASSERT_TRUE(found.has_value());
        ASSERT_EQ(found->row, 21);
        for (double c : {0.5, 0.4, 0.6, 1.0, 2.0})
            for (int column = 1; column <= tableColumns; ++column)
                EXPECT_EQ(interpolate(table(k), column, found->row, found->rowRatio, c, 0.05),
                          cell(table(k), 21, column))
                    << static_cast<int>(k) << " c " << c << " column " << column;
    }
}

// An input on the upper bound of a triangular interval whose cut ratio equals it lands on the
// next row's value, up to rounding that the stored text drops.
TEST(Interpolation, TriangularUpperBoundGivesTheNextRow) {
    for (double x : {0.6, 0.7, 0.8, 0.9}) {
        const std::optional<RowLookup> found = supportedTopTriangularRow(x, 0);
        ASSERT_TRUE(found.has_value());
        for (int column = 1; column <= tableColumns; ++column) {
            const std::optional<double> value = interpolate(Table::SupportedTopTriangular, column,
                                                            found->row, found->rowRatio, x, 0.05);
            const std::optional<double> next =
                cell(Table::SupportedTopTriangular, found->row + 1, column);
            ASSERT_TRUE(value && next);
            EXPECT_NEAR(*value, *next, 1e-12) << "x " << x << " column " << column;
            EXPECT_EQ(fixedText(*value, 6), fixedText(*next, 6))
                << "x " << x << " column " << column;
        }
    }
}

TEST(Interpolation, FreeTopRatioOnTheNextRowGivesThatRow) {
    const std::optional<RowLookup> found = freeTopRow(0.5);
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->row, 4);
    const double d = *freeTopStep(found->row);
    for (Table t : {Table::FreeTopUniform, Table::FreeTopTriangular})
        for (int column = 1; column <= tableColumns; ++column) {
            const std::optional<double> value =
                interpolate(t, column, found->row, found->rowRatio, 0.5, d);
            const std::optional<double> row5 = cell(t, 5, column);
            ASSERT_TRUE(value && row5);
            EXPECT_NEAR(*value, *row5, 1e-12) << static_cast<int>(t) << " column " << column;
            EXPECT_EQ(fixedText(*value, 6), fixedText(*row5, 6))
                << static_cast<int>(t) << " column " << column;
        }
}

// The wider FreeTop steps: x = 2 falls in row 21 (1.75), one step of 0.25 below row 22.
TEST(Interpolation, FreeTopWideStepReachesTheLastRow) {
    const std::optional<RowLookup> found = freeTopRow(2);
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->row, 21);
    const double d = *freeTopStep(found->row);
    EXPECT_EQ(d, 0.25);
    for (int column = 1; column <= tableColumns; ++column) {
        const double midway =
            (*cell(Table::FreeTopUniform, 21, column) + *cell(Table::FreeTopUniform, 22, column)) /
            2;
        EXPECT_NEAR(*interpolate(Table::FreeTopUniform, column, 21, found->rowRatio, 1.875, d),
                    midway, 1e-12)
            << "column " << column;
        EXPECT_NEAR(*interpolate(Table::FreeTopUniform, column, 21, found->rowRatio, 2, d),
                    *cell(Table::FreeTopUniform, 22, column), 1e-12)
            << "column " << column;
    }
}

TEST(Interpolation, RowsOrCellsOutsideTheTableGiveNothing) {
    for (Table t : {Table::FreeTopUniform, Table::FreeTopTriangular, Table::SupportedTopUniform,
                    Table::SupportedTopTriangular}) {
        SCOPED_TRACE(static_cast<int>(t));
        EXPECT_FALSE(interpolate(t, 1, -1, 0.3, 0.3, 0.05).has_value());
        EXPECT_FALSE(interpolate(t, 1, 23, 2, 2, 0.25).has_value());
        EXPECT_FALSE(interpolate(t, 0, 5, 0.5, 0.5, 0.05).has_value());
        EXPECT_FALSE(interpolate(t, 7, 5, 0.5, 0.5, 0.05).has_value());
        // Row 0 has row 1 above it and is usable.
        EXPECT_EQ(interpolate(t, 1, 0, 0.5, 0.7, 0.05), cell(t, 1, 1));
    }
    // Row 23 of the SupportedTop tables is empty, so row 22 has no upper neighbour there.
    EXPECT_FALSE(interpolate(Table::SupportedTopUniform, 1, 22, 0.5, 0.5, 0.05).has_value());
    EXPECT_FALSE(interpolate(Table::SupportedTopTriangular, 1, 22, 0.5, 0.5, 0.05).has_value());
    EXPECT_EQ(interpolate(Table::FreeTopUniform, 1, 22, 2, 2.3, 0.25),
              cell(Table::FreeTopUniform, 22, 1));
}

} // namespace
} // namespace varkel::tables
