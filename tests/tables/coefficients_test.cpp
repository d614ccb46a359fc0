#include "tables/coefficients.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace varkel::tables {
namespace {

constexpr std::array allTables{Table::FreeTopUniform, Table::FreeTopTriangular,
                               Table::SupportedTopUniform, Table::SupportedTopTriangular};

bool isFreeTop(Table t) {
    return t == Table::FreeTopUniform || t == Table::FreeTopTriangular;
}

// Last row that holds values.
int lastRow(Table t) {
    return isFreeTop(t) ? 23 : 22;
}

TEST(CoefficientTable, RowsInsideTheTableAreFullAndRowsBeyondAreEmpty) {
    for (Table t : allTables) {
        SCOPED_TRACE(static_cast<int>(t));
        for (int row = 0; row < tableRows; ++row)
            for (int column = 1; column <= tableColumns; ++column)
                EXPECT_EQ(cell(t, row, column).has_value(), row <= lastRow(t))
                    << "row " << row << " column " << column;
    }
}

TEST(CoefficientTable, CopyRowsRepeatTheirNeighbour) {
    for (Table t : allTables) {
        SCOPED_TRACE(static_cast<int>(t));
        for (int column = 1; column <= tableColumns; ++column) {
            EXPECT_EQ(cell(t, 0, column), cell(t, 1, column)) << "column " << column;
            EXPECT_EQ(cell(t, lastRow(t), column), cell(t, lastRow(t) - 1, column))
                << "column " << column;
        }
    }
}

TEST(CoefficientTable, CellsOutsideTheGridAreEmpty) {
    struct Case {
        int row;
        int column;
    };
    constexpr std::array cases{Case{-1, 1}, Case{24, 1}, Case{0, 0},
                               Case{0, 7},  Case{23, 7}, Case{-1, 0}};
    for (Table t : allTables)
        for (const Case& c : cases)
            EXPECT_FALSE(cell(t, c.row, c.column).has_value())
                << static_cast<int>(t) << " row " << c.row << " column " << c.column;
}

struct PinnedCell {
    Table table;
    int row;
    int column;
    double value;
};

// Corners and inner cells of each table, catching a shifted row or column, plus the cells the
// deep closed-pool wall prints and the three cells that break their column's trend.
constexpr std::array pinnedCells{
    // FreeTopUniform row 22, all columns.
    PinnedCell{Table::FreeTopUniform, 22, 1, 0.0411},
    PinnedCell{Table::FreeTopUniform, 22, 2, 0.0087},
    PinnedCell{Table::FreeTopUniform, 22, 3, -0.0832},
    PinnedCell{Table::FreeTopUniform, 22, 4, -0.0569},
    PinnedCell{Table::FreeTopUniform, 22, 5, -0.0637},
    PinnedCell{Table::FreeTopUniform, 22, 6, 0.0431},
    // Out of trend, held as published.
    PinnedCell{Table::FreeTopUniform, 4, 3, -0.0225},
    PinnedCell{Table::SupportedTopTriangular, 4, 4, 0.0357},
    PinnedCell{Table::SupportedTopTriangular, 7, 5, -0.0383},
    // Corners and inner cells.
    PinnedCell{Table::FreeTopUniform, 1, 1, 0.0018},
    PinnedCell{Table::FreeTopUniform, 1, 6, 0.0068},
    PinnedCell{Table::FreeTopUniform, 15, 3, -0.0662},
    PinnedCell{Table::FreeTopTriangular, 1, 1, -0.0079},
    PinnedCell{Table::FreeTopTriangular, 1, 6, -0.0122},
    PinnedCell{Table::FreeTopTriangular, 14, 4, 0.0088},
    PinnedCell{Table::FreeTopTriangular, 22, 6, -0.0458},
    PinnedCell{Table::SupportedTopUniform, 1, 1, 0.0408},
    PinnedCell{Table::SupportedTopUniform, 1, 6, -0.0569},
    PinnedCell{Table::SupportedTopUniform, 6, 2, 0.0335},
    PinnedCell{Table::SupportedTopUniform, 9, 3, 0.0159},
    PinnedCell{Table::SupportedTopUniform, 11, 5, -0.06},
    PinnedCell{Table::SupportedTopUniform, 18, 2, 0.0182},
    PinnedCell{Table::SupportedTopUniform, 21, 6, -0.1146},
    PinnedCell{Table::SupportedTopTriangular, 1, 1, 0.0044},
    PinnedCell{Table::SupportedTopTriangular, 3, 2, 0.0071},
    PinnedCell{Table::SupportedTopTriangular, 12, 5, -0.0301},
    PinnedCell{Table::SupportedTopTriangular, 21, 1, 0.0202},
    PinnedCell{Table::SupportedTopTriangular, 21, 6, -0.0458},
};

TEST(CoefficientTable, PinnedCellsHoldTheirValues) {
    for (const PinnedCell& p : pinnedCells)
        EXPECT_EQ(cell(p.table, p.row, p.column), p.value)
            << static_cast<int>(p.table) << " row " << p.row << " column " << p.column;
}

// Each column's sign follows from what the column is (support moments are negative), so a
// lost minus sign shows up here.
TEST(CoefficientTable, ColumnSignsMatchTheirMoments) {
    struct Signs {
        Table table;
        std::array<int, tableColumns> sign; // +1, -1, or 0 where the column changes sign
    };
    constexpr std::array signs{
        Signs{Table::FreeTopUniform, {+1, 0, -1, -1, -1, +1}},
        Signs{Table::FreeTopTriangular, {-1, +1, +1, +1, -1, -1}},
        Signs{Table::SupportedTopUniform, {+1, +1, +1, +1, -1, -1}},
        Signs{Table::SupportedTopTriangular, {+1, +1, +1, +1, -1, -1}},
    };
    for (const Signs& s : signs)
        for (int row = 0; row <= lastRow(s.table); ++row)
            for (int column = 1; column <= tableColumns; ++column) {
                const int want = s.sign[static_cast<std::size_t>(column - 1)];
                if (want == 0) continue;
                EXPECT_GT(want * cell(s.table, row, column).value_or(0), 0)
                    << static_cast<int>(s.table) << " row " << row << " column " << column;
            }
}

// A coefficient changes smoothly with the side ratio, so a mistyped or misplaced cell stands
// out against its column neighbours. Skipped: the copy rows at both ends, the kink where the
// SupportedTop tables turn from S/H0 to H0/S (row 11), and the cells next to the three values
// that are out of trend as published.
TEST(CoefficientTable, ColumnsChangeSmoothlyExceptThePublishedOddCells) {
    struct Odd {
        Table table;
        int row;
        int column;
    };
    constexpr std::array odd{Odd{Table::FreeTopUniform, 4, 3},
                             Odd{Table::SupportedTopTriangular, 4, 4},
                             Odd{Table::SupportedTopTriangular, 7, 5}};
    const auto nearOdd = [&](Table t, int row, int column) {
        for (const Odd& o : odd)
            if (o.table == t && o.column == column && o.row >= row - 1 && o.row <= row + 1)
                return true;
        return false;
    };
    for (Table t : allTables)
        for (int column = 1; column <= tableColumns; ++column)
            for (int row = 2; row < lastRow(t) - 1; ++row) {
                if (nearOdd(t, row, column) || (!isFreeTop(t) && row == 11)) continue;
                const double bend = *cell(t, row - 1, column) - 2 * *cell(t, row, column) +
                                    *cell(t, row + 1, column);
                EXPECT_LT(std::abs(bend), 0.0025)
                    << static_cast<int>(t) << " row " << row << " column " << column;
            }
}

// In the SupportedTop tables each mid-span moment has two values, the second never smaller.
TEST(CoefficientTable, SupportedTopSecondMidSpanValueIsNotSmaller) {
    for (Table t : {Table::SupportedTopUniform, Table::SupportedTopTriangular})
        for (int row = 0; row <= lastRow(t); ++row) {
            EXPECT_GE(cell(t, row, 2), cell(t, row, 1)) << static_cast<int>(t) << " row " << row;
            EXPECT_GE(cell(t, row, 4), cell(t, row, 3)) << static_cast<int>(t) << " row " << row;
        }
}

} // namespace
} // namespace varkel::tables
