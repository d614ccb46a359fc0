// Finding the table row for a wall's side ratio, and interpolating a coefficient from it.
#pragma once

#include <optional>

#include "tables/coefficients.h"

namespace varkel::tables {

// A table row and the side ratio that row stands for.
struct RowLookup {
    int row;
    double rowRatio;
};

// Row of SupportedTopUniform. x = S/H0 when S <= H0, y = H0/S when S > H0; the caller sets the
// other one to 0. Empty when no interval holds the input.
std::optional<RowLookup> supportedTopUniformRow(double x, double y);

// Row of SupportedTopTriangular. x = H0/S when S >= H0, y = S/H0 when S < H0; the caller sets
// the other one to 0. Unlike the uniform lookup, rows 1..10 include the upper bound of their
// interval rather than the lower one. Empty when no interval holds the input.
std::optional<RowLookup> supportedTopTriangularRow(double x, double y);

// Row (1..21) of both FreeTop tables for x = H0/S. Empty when x lies outside 0.3..2.
std::optional<RowLookup> freeTopRow(double x);

// Ratio step between FreeTop rows `row` and `row + 1` (1 <= row <= 21), taken as the difference
// of the two ratios so that it carries their rounding. Empty for any other row.
std::optional<double> freeTopStep(int row);

// Coefficient of column `column` for ratio c, from row `row` (standing for rowRatio) and the
// next row, whose ratio lies d away. c may lie outside the two rows' ratios; the line through
// them is extended then. Empty when either row lies outside 0..23 or a cell is empty.
std::optional<double> interpolate(Table t, int column, int row, double rowRatio, double c,
                                  double d);

} // namespace varkel::tables
