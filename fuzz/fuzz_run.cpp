// libFuzzer target: arbitrary bytes as the sixteen field texts, through the whole run.
//
// The input is split at line feeds; line i is the text of the i-th field of the input window's
// field table (H, B, h4, ht, H0, h1, h2, C1, P1, R, D1, Hw, n1, a1, Hd, Kf). Fields without a line
// keep their defaults, lines after the sixteenth are ignored. Any other byte, a carriage return
// or a NUL included, is part of a field's text.
//
// The fields that a run refuses, the check without a run refuses alike. A pool that runs is run
// again with section 六: its book is the same but for the section's lines before the closing
// ones, or the run stops with an error of the same kinds.

#include "calc/fields.h"
#include "io/encoding.h"
#include "run/run.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using varkel::Fields;
using varkel::RunResult;

constexpr std::string_view date = "2026-12-21 9:05:07";
constexpr std::string_view closingStart = "                         【计算结束时间：";

Fields fieldsFrom(std::string_view bytes) {
    Fields f;
    for (const auto& info : varkel::fieldTable()) {
        if (bytes.empty()) break;
        const auto end = std::min(bytes.find('\n'), bytes.size());
        f.*info.text = std::string(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return f;
}

// Control bytes as \xNN, so that the texts can be typed again; UTF-8 passes as it is.
std::string shown(const std::string& text) {
    std::string out;
    for (const char c : text) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? hex : std::string(1, c);
    }
    return out;
}

void printFields(const Fields& f) {
    for (const auto& info : varkel::fieldTable())
        std::fprintf(stderr, "  %.*s = \"%s\"\n", static_cast<int>(info.name.size()),
                     info.name.data(), shown(f.*info.text).c_str());
}

// A broken property is a crash for libFuzzer: it keeps the input and stops.
[[noreturn]] void fail(const Fields& f, const std::string& what) {
    std::fprintf(stderr, "property failed: %s\nfields:\n", what.c_str());
    printFields(f);
    std::abort();
}

void require(bool holds, const Fields& f, const std::string& what) {
    if (!holds) fail(f, what);
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool hasAsciiLetter(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// "inf" or "nan" in any case: what a non-finite value would print as.
bool hasNonFiniteWord(std::string_view line) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i + 3 <= line.size(); ++i) {
        const char w[] = {lower(line[i]), lower(line[i + 1]), lower(line[i + 2])};
        if (std::string_view(w, 3) == "inf" || std::string_view(w, 3) == "nan") return true;
    }
    return false;
}

// A refused input names its field by symbol; a stopped calculation names its quantity, and
// every quantity's symbol has a Latin letter.
void checkError(const varkel::Error& e, const Fields& f) {
    const bool input = startsWith(e.message, "输入错误：");
    require(input || startsWith(e.message, "计算中断："), f,
            "error without its kind: " + e.message);
    require(!input || !e.field.empty(), f, "input error names no field: " + e.message);
    if (!e.field.empty()) {
        const varkel::FieldInfo* field = varkel::findField(e.field);
        require(field != nullptr, f, "error names no such field: " + e.field);
        require(e.message.find(varkel::fieldTitle(*field)) != std::string::npos, f,
                "error does not show its field: " + e.message);
    }
    require(hasAsciiLetter(e.message), f, "error names no quantity: " + e.message);
    if (!e.quantity.empty())
        require(e.message.find(e.quantity) != std::string::npos, f,
                "error does not show its quantity: " + e.message);
}

void checkReport(const varkel::RunOutput& run, const Fields& f) {
    const std::vector<std::string> lines = run.lines();
    require(!lines.empty(), f, "empty report");
    const std::string closing = std::string(closingStart) + std::string(date) + "】";
    require(lines.back() == closing, f, "last line is not the closing line: " + lines.back());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const auto where = [i] { return "line " + std::to_string(i + 1) + " "; };
        if (i + 1 < lines.size() && startsWith(line, closingStart))
            fail(f, where() + "closes the report before its end");
        if (line.find_first_of("\r\n") != std::string::npos)
            fail(f, where() + "holds a line break");
        if (hasNonFiniteWord(line)) fail(f, where() + "holds inf or nan: " + line);
    }
    // The book is GBK through and through: its lines encode back to its bytes.
    const auto gbk = varkel::io::encodeLines(lines, varkel::io::Encoding::Gbk);
    require(gbk.ok() && *gbk == run.book, f, "the book's lines do not encode back to its bytes");
}

bool same(const RunResult& a, const RunResult& b) {
    if (a.ok() != b.ok()) return false;
    return a.ok() ? a->book == b->book : a.error() == b.error();
}

// The book with section 六: the book without it, the section's lines where its closing lines
// begin.
void checkSectionSix(const varkel::RunOutput& without, const Fields& f) {
    const RunResult with = varkel::runCalculation(f, date, {true, {}});
    if (!with.ok()) return checkError(with.error(), f);
    checkReport(*with, f);
    const std::vector<std::string> a = without.lines(), b = with->lines();
    require(b.size() > a.size() && std::equal(a.begin(), a.end() - 3, b.begin()) &&
                std::equal(a.end() - 3, a.end(), b.end() - 3),
            f, "section 六 changes the lines around it");
    require(b[a.size() - 3] == "  " && b[a.size() - 2] == "    六.配 筋 及 裂 缝 验 算", f,
            "section 六 does not begin after section 五");
    require(with->designCells != nullptr, f, "no summary cells of section 六");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields f = fieldsFrom({reinterpret_cast<const char*>(data), size});
    const RunResult first = varkel::runCalculation(f, date);
    require(same(first, varkel::runCalculation(f, date)), f, "two runs of the same fields differ");
    // The check without a run refuses what the run refuses for its fields, with the same error,
    // and passes every pool that the run takes or stops at a quantity.
    const varkel::Status check = varkel::checkFields(f);
    const bool fieldsRefused = !first.ok() && first.error().quantity.empty() &&
                               startsWith(first.error().message, "输入错误：");
    require(check.ok() != fieldsRefused, f, "the check and the run disagree on the fields");
    require(check.ok() || check.error() == first.error(), f,
            "the check and the run name another fault: " + check.error().message);
    if (first.ok()) {
        checkReport(*first, f);
        checkSectionSix(*first, f);
    } else
        checkError(first.error(), f);
    return 0;
}
