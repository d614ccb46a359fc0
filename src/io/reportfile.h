// The report file: one whole report at all times, replaced by every run.
#pragma once

#include "run/run.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace varkel::io {

// Replaces the file at path with bytes in one step: a reader sees either the old file or the
// new one, and a failure leaves the old file as it was. The result is the error message (in
// Chinese, naming the path), or nothing on success.
[[nodiscard]] std::optional<std::string> writeReportFile(const QString& path,
                                                         std::string_view bytes);

// Varkel.tmp in the user's cache folder, one per user: a fixed path that needs no rights beyond
// the user's own. It follows the application name the program sets; empty when the system
// names no cache folder.
QString reportFilePath();

// Runs the calculation and writes its report in GBK to reportFilePath(), creating the cache
// folder when it is missing. When the run, the encoding or the write fails, the result holds
// the error and the report file keeps the previous report.
RunResult runToReportFile(const Fields& input, std::string_view dateText);

} // namespace varkel::io
