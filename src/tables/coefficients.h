// Moment coefficients of a wall plate fixed along its bottom and both vertical edges.
#pragma once

#include <optional>

namespace varkel::tables {

// Top edge free (open pool) or simply supported by the top slab (closed pool), under a uniform
// or a triangular (hydrostatic, zero at the top) pressure.
enum class Table { FreeTopUniform, FreeTopTriangular, SupportedTopUniform, SupportedTopTriangular };

// Every table has rows 0..23 and columns 1..6. Row 0 repeats row 1, and the last distinct row
// is repeated once after itself (row 23 in the FreeTop tables, row 22 in the SupportedTop
// tables) so that interpolation always has an upper neighbour. Row 23 of the SupportedTop
// tables holds nothing.
inline constexpr int tableRows = 24;
inline constexpr int tableColumns = 6;

// Cell of table t at row 0..23, column 1..6; empty for a cell that holds nothing or lies
// outside the grid.
std::optional<double> cell(Table t, int row, int column);

} // namespace varkel::tables
