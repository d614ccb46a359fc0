#include "io/encoding.h"

#include "numbers/gbk.h"

namespace varkel::io {

std::string encodeReport(const RunOutput& run, Encoding encoding) {
    if (encoding == Encoding::Gbk) return run.book;
    std::string text;
    text.reserve(run.book.size() * 3 / 2);
    gbk::appendUtf8(text, run.book); // the run wrote nothing but GBK
    return text;
}

Result<std::string> encodeLines(const std::vector<std::string>& lines, Encoding encoding) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (encoding == Encoding::Utf8) {
            out += lines[i];
        } else if (const auto c = gbk::append(out, lines[i])) {
            return Error{"报告第 " + std::to_string(i + 1) + " 行的字符" + gbk::shown(*c) +
                             "无法用 GBK 编码，报告未写入",
                         {},
                         {}};
        }
        out += "\r\n";
    }
    return out;
}

} // namespace varkel::io
