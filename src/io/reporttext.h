// The report file read back for showing: its lines as UTF-8 text.
#pragma once

#include "numbers/error.h"

#include <string>
#include <vector>

namespace varkel::io {

// The file at path as GBK text with CR LF after every line, its lines without their ends.
// Bytes that are not GBK are an error, not replacement marks in the view; every message names
// the path.
Result<std::vector<std::string>> readReportText(const std::string& path);

} // namespace varkel::io
