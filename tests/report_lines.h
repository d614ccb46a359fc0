// Finding the lines of a book in the tests: the book of a run, its sections, a wall's block
// found by its header, and a line found by how it begins.
#pragma once

#include "calc/fields.h"
#include "run/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varkel::testing {

using Lines = std::vector<std::string>;

inline constexpr const char* date = "2026-12-21 9:05:07";

// The book's own lines, as the tests expect them, independently of the code that writes them.
inline const std::string sectionFiveTitle = "    五.内 力 计 算";
inline const std::string hHeader = "    (H边)池壁内力计算";
inline const std::string bHeader = "    (B边)池壁内力计算";
inline const std::string closingBlank = "      ";
inline const std::string sameLengthLine =
    "     由于B边池壁长度与H边相同,故计算从略，内力计算结果参见H边池壁计算。";
inline const std::string sameHeightLine =
    "     由于B边池壁高度与H边相同,故计算从略，内力计算结果参见H边池壁计算。";

// The default fields with some texts replaced.
inline Fields fields(std::initializer_list<std::pair<const char*, const char*>> texts) {
    Fields f;
    for (const auto& [name, text] : texts) {
        const FieldInfo* field = findField(name);
        EXPECT_NE(field, nullptr) << name;
        if (field) f.*field->text = text;
    }
    return f;
}

// The book of a run; empty, and a failure, when the run is refused.
inline Lines bookOf(const Fields& f) {
    const RunResult r = runCalculation(f, date);
    EXPECT_TRUE(r.ok()) << r.error().message;
    return r.ok() ? r->lines() : Lines{};
}

inline bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

inline bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The lines from the one that equals `first` up to, not including, the one that equals `end`.
inline Lines between(const Lines& lines, const std::string& first, const std::string& end) {
    const auto b = std::find(lines.begin(), lines.end(), first);
    const auto e = std::find(b, lines.end(), end);
    return Lines(b, e);
}

// Section 五 of a book, from its title to the last line before the closing lines.
inline Lines sectionFive(const Lines& book) {
    const auto title = std::find(book.begin(), book.end(), sectionFiveTitle);
    EXPECT_NE(title, book.end());
    EXPECT_GE(book.end() - title, 3);
    if (book.end() - title < 3) return {};
    return Lines(title, book.end() - 3);
}

inline Lines sectionFive(const Fields& f) {
    return sectionFive(bookOf(f));
}

// A wall's block, found by its header: from it to the next wall's header or the closing lines.
inline Lines wallBlock(const Lines& book, const std::string& header) {
    const auto b = std::find(book.begin(), book.end(), header);
    if (b == book.end()) return {};
    const auto e = std::find_if(b + 1, book.end(), [](const std::string& s) {
        return s == hHeader || s == bHeader || s == closingBlank;
    });
    return Lines(b, e);
}

// The first line that begins with lead; a failure when there is none.
inline std::string lineStarting(const Lines& lines, const std::string& lead) {
    for (const std::string& l : lines)
        if (startsWith(l, lead)) return l;
    ADD_FAILURE() << "no line begins with “" << lead << "”";
    return {};
}

// What follows lead in the first line that begins with it, to its end or `width` characters.
inline std::string after(const Lines& lines, const std::string& lead,
                         std::size_t width = std::string::npos) {
    const std::string line = lineStarting(lines, lead);
    return line.size() < lead.size() ? std::string() : line.substr(lead.size(), width);
}

// The line after the one that equals `formula`, two on: a three-line item's result.
inline std::string resultOf(const Lines& lines, const std::string& formula) {
    const auto at = std::find(lines.begin(), lines.end(), formula);
    if (lines.end() - at < 3) {
        ADD_FAILURE() << "no item “" << formula << "”";
        return {};
    }
    return *(at + 2);
}

} // namespace varkel::testing
