// Where section 六 hands its lines to the book. Every line of the section goes through
// writeLine, so that a change of the book's writer is a change of this file alone.
#pragma once

#include "calc/report.h"
#include "numbers/gbk.h"

#include <cassert>
#include <string>
#include <string_view>

namespace varkel::design {

using Book = Report;

// One whole line, UTF-8, without its line end. The section's lines are made of its own texts
// and of number texts, all of them in GBK (the tests check every line), so the encoding never
// stops short; it is done here because the lines are put together at run time.
inline void writeLine(Book& book, std::string_view line) {
    std::string bytes;
    bytes.reserve(line.size());
    [[maybe_unused]] const auto lacking = gbk::append(bytes, line);
    assert(!lacking);
    book.line(gbk::Text{bytes});
}

} // namespace varkel::design
