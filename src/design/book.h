// Where section 六 hands its lines to the book. Every line of the section goes through
// writeLine, so that a change of the book's writer is a change of this file alone.
#pragma once

#include "calc/report.h"

#include <string_view>

namespace varkel::design {

using Book = Report;

// One whole line, UTF-8, without its line end.
inline void writeLine(Book& book, std::string_view line) {
    book.line(line);
}

} // namespace varkel::design
