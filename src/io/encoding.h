// The report as bytes: GBK for the report file, UTF-8 for a terminal; and the text a file that
// should be UTF-8 is in.
#pragma once

#include "numbers/error.h"
#include "run/run.h"

#include <string>
#include <string_view>
#include <vector>

namespace varkel::io {

enum class Encoding { Gbk, Utf8 };

// The book of a run: the GBK bytes the run wrote, or those decoded to UTF-8. Every line is
// followed by CR LF, the last one too; no byte-order mark.
std::string encodeReport(const RunOutput& run, Encoding encoding);

// The same bytes without a copy where none is needed: the run's own GBK book, or its UTF-8 text
// made in copy, which must outlive the view.
std::string_view bookBytes(const RunOutput& run, Encoding encoding, std::string& copy);

// Lines of UTF-8 text in the same form. A character that GBK cannot represent is an error that
// names its line and the character, never a replacement mark.
Result<std::string> encodeLines(const std::vector<std::string>& lines, Encoding encoding);

// "UTF-16（小端）" and the like when the first bytes of a file show it is in UTF-16 or UTF-32,
// with or without a byte-order mark (without one, an ASCII character takes the zero bytes beside
// it); empty otherwise.
std::string wideEncoding(std::string_view firstBytes);

// Whether text that is not UTF-8 looks like GBK instead (as a Chinese Windows program saves
// text by default): every byte beyond ASCII pairs into a GBK character, a lead byte 0x81-0xFE and
// a trail byte 0x40-0xFE other than 0x7F.
bool looksLikeGbk(std::string_view text);

// What a message about text that is not UTF-8 ends with, the same wherever the program reads
// such text: "（像是 GBK 编码）" when it looks like that, then "：请把" what "另存为 UTF-8", what
// naming the thing the user saves again (表格, 文件).
std::string saveAsUtf8(std::string_view text, std::string_view what);

} // namespace varkel::io
