#include "tables/lookup.h"

#include <array>
#include <cstddef>

namespace varkel::tables {
namespace {

enum class Input { X, Y };

// One row's interval; bounds are written as decimals so that an input equal to the quotient
// that gives the decimal (1100/2000 and 0.55) falls on the bound.
struct Interval {
    Input input;
    double low;
    bool lowIncluded;
    double high;
    bool highIncluded;
};

bool holds(const Interval& in, double x, double y) {
    const double v = in.input == Input::X ? x : y;
    const bool aboveLow = in.lowIncluded ? in.low <= v : in.low < v;
    const bool belowHigh = in.highIncluded ? v <= in.high : v < in.high;
    return aboveLow && belowHigh;
}

// Intervals of rows 1..21 (index 0 is row 1).
using Intervals = std::array<Interval, 21>;

constexpr Intervals supportedTopUniformIntervals{{
    {Input::X, 0.5, true, 0.55, false}, // row 1
    {Input::X, 0.55, true, 0.6, false}, // row 2
    {Input::X, 0.6, true, 0.65, false}, // row 3
    {Input::X, 0.65, true, 0.7, false}, // row 4
    {Input::X, 0.7, true, 0.75, false}, // row 5
    {Input::X, 0.75, true, 0.8, false}, // row 6
    {Input::X, 0.8, true, 0.85, false}, // row 7
    {Input::X, 0.85, true, 0.9, false}, // row 8
    {Input::X, 0.9, true, 0.95, false}, // row 9
    {Input::X, 0.95, true, 1, false},   // row 10
    {Input::X, 1, true, 1, true},       // row 11: x = 1
    {Input::Y, 0.95, true, 1, false},   // row 12
    {Input::Y, 0.9, true, 0.95, false}, // row 13
    {Input::Y, 0.85, true, 0.9, false}, // row 14
    {Input::Y, 0.8, true, 0.85, false}, // row 15
    {Input::Y, 0.75, true, 0.8, false}, // row 16
    {Input::Y, 0.7, true, 0.75, false}, // row 17
    {Input::Y, 0.65, true, 0.7, false}, // row 18
    {Input::Y, 0.6, true, 0.65, false}, // row 19
    {Input::Y, 0.55, true, 0.6, false}, // row 20
    {Input::Y, 0.5, true, 0.55, false}, // row 21
}};

constexpr Intervals supportedTopTriangularIntervals{{
    {Input::X, 0.5, true, 0.55, true},  // row 1
    {Input::X, 0.55, false, 0.6, true}, // row 2
    {Input::X, 0.6, false, 0.65, true}, // row 3
    {Input::X, 0.65, false, 0.7, true}, // row 4
    {Input::X, 0.7, false, 0.75, true}, // row 5
    {Input::X, 0.75, false, 0.8, true}, // row 6
    {Input::X, 0.8, false, 0.85, true}, // row 7
    {Input::X, 0.85, false, 0.9, true}, // row 8
    {Input::X, 0.9, false, 0.95, true}, // row 9
    {Input::X, 0.95, false, 1, false},  // row 10
    {Input::X, 1, true, 1, true},       // row 11: x = 1
    {Input::Y, 0.95, true, 1, false},   // row 12
    {Input::Y, 0.9, true, 0.95, false}, // row 13
    {Input::Y, 0.85, true, 0.9, false}, // row 14
    {Input::Y, 0.8, true, 0.85, false}, // row 15
    {Input::Y, 0.75, true, 0.8, false}, // row 16
    {Input::Y, 0.7, true, 0.75, false}, // row 17
    {Input::Y, 0.65, true, 0.7, false}, // row 18
    {Input::Y, 0.6, true, 0.65, false}, // row 19
    {Input::Y, 0.55, true, 0.6, false}, // row 20
    {Input::Y, 0.5, true, 0.55, false}, // row 21
}};

// Ratio each SupportedTop row 1..21 stands for (index 0 is row 1): S/H0 in rows 1..11 of the
// uniform table, H0/S in its rows 12..21, and the other way round in the triangular table.
constexpr std::array<double, 21> supportedTopRowRatios{
    0.5,  0.55, 0.6,  0.65, 0.7,  0.75, 0.8,  0.85, 0.9,  0.95, 1,
    0.95, 0.9,  0.85, 0.8,  0.75, 0.7,  0.65, 0.6,  0.55, 0.5,
};

// H0/S of FreeTop rows 1..22 (index 0 is row 1).
constexpr std::array<double, 22> freeTopRatios{
    0.3,  0.35, 0.4,  0.45, 0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.8,
    0.85, 0.9,  0.95, 1,    1.1, 1.2,  1.3, 1.4,  1.5, 1.75, 2,
};

double freeTopRatio(int row) {
    return freeTopRatios[static_cast<std::size_t>(row - 1)];
}

std::optional<RowLookup> supportedTopRow(const Intervals& intervals, double x, double y) {
    // Every interval is tried; should two ever hold, the later row wins.
    std::optional<int> row;
    for (std::size_t i = 0; i < intervals.size(); ++i)
        if (holds(intervals[i], x, y)) row = static_cast<int>(i) + 1;
    if (!row) return std::nullopt;
    return RowLookup{*row, supportedTopRowRatios[static_cast<std::size_t>(*row - 1)]};
}

} // namespace

std::optional<RowLookup> supportedTopUniformRow(double x, double y) {
    return supportedTopRow(supportedTopUniformIntervals, x, y);
}

std::optional<RowLookup> supportedTopTriangularRow(double x, double y) {
    return supportedTopRow(supportedTopTriangularIntervals, x, y);
}

std::optional<RowLookup> freeTopRow(double x) {
    // Row 1 takes both of its bounds, rows 2..21 only their upper one; row 22 is only ever the
    // upper neighbour of row 21.
    std::optional<int> row;
    if (freeTopRatio(1) <= x && x <= freeTopRatio(2)) row = 1;
    for (int k = 2; k <= 21; ++k)
        if (freeTopRatio(k) < x && x <= freeTopRatio(k + 1)) row = k;
    if (!row) return std::nullopt;
    return RowLookup{*row, freeTopRatio(*row)};
}

std::optional<double> freeTopStep(int row) {
    if (row < 1 || row > 21) return std::nullopt;
    return freeTopRatio(row + 1) - freeTopRatio(row);
}

std::optional<double> interpolate(Table t, int column, int row, double rowRatio, double c,
                                  double d) {
    if (row < 0 || row + 1 >= tableRows) return std::nullopt;
    const std::optional<double> lower = cell(t, row, column);
    const std::optional<double> upper = cell(t, row + 1, column);
    if (!lower || !upper) return std::nullopt;
    // One double operation per step, in this order: a coefficient cut to a few characters can
    // depend on the last bit of the result.
    const double diff = *upper - *lower;
    const double q = c - rowRatio;
    const double p = diff * q;
    return p / d + *lower;
}

} // namespace varkel::tables
