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

std::string_view bookBytes(const RunOutput& run, Encoding encoding, std::string& copy) {
    if (encoding == Encoding::Gbk) return run.book;
    copy = encodeReport(run, encoding);
    return copy;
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

std::string wideEncoding(std::string_view b) {
    const auto at = [&b](std::size_t i) {
        return i < b.size() ? static_cast<unsigned char>(b[i]) : 0x100u;
    };
    if (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) return "UTF-32（小端）";
    if (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) return "UTF-32（大端）";
    if (at(0) == 0xFF && at(1) == 0xFE) return "UTF-16（小端）";
    if (at(0) == 0xFE && at(1) == 0xFF) return "UTF-16（大端）";
    if (b.size() >= 4) {
        const bool z0 = at(0) == 0, z1 = at(1) == 0, z2 = at(2) == 0, z3 = at(3) == 0;
        if (!z0 && z1 && z2 && z3) return "UTF-32（小端）";
        if (z0 && z1 && z2 && !z3) return "UTF-32（大端）";
        if (!z0 && z1 && !z2 && z3) return "UTF-16（小端）";
        if (z0 && !z1 && z2 && !z3) return "UTF-16（大端）";
    }
    return {};
}

bool looksLikeGbk(std::string_view text) {
    bool wide = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) continue;
        if (c == 0x80 || c == 0xFF || i + 1 == text.size()) return false;
        const auto t = static_cast<unsigned char>(text[++i]);
        if (t < 0x40 || t == 0x7F || t == 0xFF) return false;
        wide = true;
    }
    return wide;
}

std::string saveAsUtf8(std::string_view text, std::string_view what) {
    return std::string(looksLikeGbk(text) ? "（像是 GBK 编码）" : "") + "：请把" +
           std::string(what) + "另存为 UTF-8";
}

} // namespace varkel::io
