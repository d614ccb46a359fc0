// Batch runs: one calculation book per row of a table, and a summary of every verdict, with the
// rows computed on several threads and the same files whatever their number.
#pragma once

#include "calc/fields.h"
#include "cli/options.h"
#include "cli/run_notes.h"
#include "io/atomicfile.h"
#include "io/encoding.h"
#include "io/project.h"
#include "run/run.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace varkel::cli {

struct BatchSettings {
    std::string table;  // the CSV file
    std::string outDir; // created when missing; receives <id>.txt and summary.csv
    unsigned jobs = 1;
    std::string date; // the closing line's date text, the same in every book
    io::Encoding encoding = io::Encoding::Gbk;
    Fields base;                       // the texts of the fields the table has no column for
    bool ignoreUnknownColumns = false; // leave a column that names no field or setting unused
    // Section 六 in every book, with summary.csv's columns of it, and the texts of the settings
    // the table has no column for.
    RunOptions options;
    std::vector<io::ReadFile> inputs; // files besides the table that no output may replace
    Formats formats;                  // <id>.txt, <id>.rtf or both
    io::ProjectTexts project;         // the texts of the project columns the table lacks
    GivenTexts givenBase;             // Hw and n1 of base were given, not defaults
};

struct Progress {
    std::size_t done = 0;   // books written
    std::size_t failed = 0; // rows without a book
    double seconds = 0;     // since the batch began
};

struct BatchSinks {
    std::function<void(const std::string&)> message; // one line, without its end
    std::function<void(const Progress&)> progress;   // may be empty; called now and then
};

struct BatchOutcome {
    int status = 0; // an exit status of varkel-report
    std::size_t rows = 0, books = 0, refused = 0;
};

// Reads the table a row at a time, with at most a few rows per thread between being read and
// having their summary record written, so that memory does not grow with the table. Each book
// is written to a temporary of DIR as soon as it is done; a group of them is then made durable
// at once and each renamed into place, so that a book in DIR is whole whenever the batch stops.
// summary.csv is written last, the same way, after every book it lists. Nothing is ever written
// through a link in DIR, and the table itself is never replaced.
BatchOutcome runBatch(const BatchSettings& settings, const BatchSinks& sinks);

} // namespace varkel::cli
