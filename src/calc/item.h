// One quantity of the book, declared once: the symbol that names it in errors and in the
// summary, the width of its fixed-width text, the three lines the book prints for it (the
// formula, the formula with the numbers put in, the result) and its computation, the same
// arithmetic in the same order as it has always been done, since a cut digit can depend on the
// last bit of a result.
#pragma once

#include "calc/report.h"
#include "numbers/gbk.h"
#include "numbers/quantity.h"

#include <cstdint>
#include <string_view>

namespace varkel {

// A quantity held as a fixed-width text. In is what its computation and its numbers line read:
// the pool, or a wall.
template <class In> struct Item {
    std::string_view symbol;
    int width;
    gbk::Text formula;
    void (*numbers)(Report& out, const In& in); // writes the numbers line
    gbk::Text result;                           // what the result line holds before the value
    gbk::Text unit;                             // and after it
    double (*value)(const In& in);
};

// A quantity rounded to a whole number, halves to even, as a 32-bit integer.
template <class In> struct WholeItem {
    std::string_view symbol;
    gbk::Text formula;
    void (*numbers)(Report& out, const In& in);
    gbk::Text result;
    gbk::Text unit;
    double (*value)(const In& in);
};

// A quantity that writes its own lines: where they differ between the walls, or where the
// formula, the numbers and the result follow each other on one line.
template <class In> struct LinesItem {
    std::string_view symbol;
    int width;
    void (*lines)(Report& out, const In& in, const Fixed& value);
    double (*value)(const In& in);
};

template <class In> Fixed compute(const Item<In>& item, const In& in) {
    return cutToWidth(item.symbol, item.value(in), item.width);
}

template <class In> std::int32_t compute(const WholeItem<In>& item, const In& in) {
    return roundToWhole(item.symbol, item.value(in));
}

template <class In> Fixed compute(const LinesItem<In>& item, const In& in) {
    return cutToWidth(item.symbol, item.value(in), item.width);
}

// The formula line, the numbers line and the result line, which shows the value as computed.
template <class ItemType, class In, class Value>
void write(Report& out, const ItemType& item, const In& in, const Value& value) {
    out.line(item.formula);
    item.numbers(out, in);
    out.line(item.result, value, item.unit);
}

template <class In>
void write(Report& out, const LinesItem<In>& item, const In& in, const Fixed& value) {
    item.lines(out, in, value);
}

} // namespace varkel
