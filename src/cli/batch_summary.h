// summary.csv of a batch: one record per pool, in the table's order, with the verdicts and the
// figures that its book prints, or why it has none. An id that begins with "=", "+", "-", "@", a
// tab or a carriage return stands in a record after a single quote, so that a spreadsheet shows
// it instead of running it as a formula.
#pragma once

#include "run/run.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace varkel::cli {

// The byte-order mark, so that a spreadsheet reads the Chinese as UTF-8, and the column names;
// with sectionSix, those of section 六 after the others.
std::string summaryHead(bool sectionSix = false);

// A pool whose book was written; when the run wrote section 六, its cells after the others.
std::string summaryRecord(std::string_view id, std::size_t row, const RunOutput& run);

// A pool with no book: the error stands where the figures would be.
std::string failedSummaryRecord(std::string_view id, std::size_t row, std::string_view error,
                                bool sectionSix = false);

} // namespace varkel::cli
