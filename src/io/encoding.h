// The report as bytes: GBK for the report file, UTF-8 for a terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varkel::io {

enum class Encoding { Gbk, Utf8 };

struct EncodeResult {
    std::optional<std::string> bytes;
    std::string error; // set when bytes is empty, in Chinese

    bool ok() const { return bytes.has_value(); }
};

// Every line is followed by CR LF, the last one too; no byte-order mark. A character that GBK
// cannot represent is an error, never a replacement mark in the report.
EncodeResult encodeReport(const std::vector<std::string>& lines, Encoding encoding);

} // namespace varkel::io
