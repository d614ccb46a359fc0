// The report file that 计算 writes, and the path from field texts to a written book that it
// takes.
#pragma once

#include "io/encoding.h"
#include "numbers/error.h"
#include "run/run.h"

#include <functional>
#include <string>
#include <string_view>

namespace varkel::io {

// Varkel/Varkel.tmp in the user's cache folder, one per user: a fixed path that needs no rights
// beyond the user's own. The cache folder is $XDG_CACHE_HOME when that is an absolute path (a
// relative one is ignored), else $HOME/.cache; an error when neither names one.
Result<std::string> reportFilePath();

// Takes a book's bytes to where they go.
using BookWriter = std::function<Status(std::string_view bytes)>;

struct WrittenBook {
    Result<RunOutput> run;    // the run whose book was written, or what kept it from that
    bool writeFailed = false; // the error is the writer's: the input itself was good
};

// Runs the calculation with the options (section 六 and its settings), encodes its book and
// hands the bytes to write. Nothing reaches write unless the run has succeeded; the encoding
// cannot fail, as the run refuses a character that GBK lacks.
WrittenBook writeBook(const Fields& input, std::string_view dateText, Encoding encoding,
                      const BookWriter& write, const RunOptions& options = {});

// The book in GBK at reportFilePath(), the cache folder created when missing. When the run or
// the write fails, the error says why and the report file keeps the previous report. Only a
// regular file is replaced there: a link or anything else is refused.
Result<RunOutput> runToReportFile(const Fields& input, std::string_view dateText,
                                  const RunOptions& options = {});

} // namespace varkel::io
