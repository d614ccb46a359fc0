// One quantity of the book, declared once: the symbol that names it in errors and in the
// summary, where its value lives, the width of its fixed-width text, the three lines the book
// prints for it (the formula, the formula with the numbers put in, the result) and its
// computation, the same arithmetic in the same order as it has always been done, since a cut
// digit can depend on the last bit of a result.
//
// An item reads and fills the values of what it is computed for, In: In::Values, reached as
// in.values() (the pool's Quantities for sections 一 to 四, a wall's quantities in 五). compute
// stores the item's value in its own member there and write prints that member, so that an
// item is never printed with another item's value.
#pragma once

#include "calc/report.h"
#include "numbers/gbk.h"
#include "numbers/quantity.h"

#include <concepts>
#include <cstdint>
#include <string_view>
#include <utility>

namespace varkel {

template <class In> using ValuesOf = typename In::Values;

// A quantity held as a fixed-width text.
template <class In> struct Item {
    std::string_view symbol;
    Fixed ValuesOf<In>::*slot; // where compute stores the value and write reads it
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
    std::int32_t ValuesOf<In>::*slot;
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
    Fixed ValuesOf<In>::*slot;
    int width;
    void (*lines)(Report& out, const In& in, const Fixed& value);
    double (*value)(const In& in);
};

// A quantity with no lines of its own: a table's coefficient, which the book shows only in the
// numbers line of the moment computed from it. write() does not take it, so that printing it
// alone is a mistake the compiler finds.
template <class In> struct ValueItem {
    std::string_view symbol;
    Fixed ValuesOf<In>::*slot;
    int width;
    double (*value)(const In& in);
};

// An item whose value is held as a Fixed, cut to its width: an Item, a LinesItem, a ValueItem.
template <class ItemType, class In>
concept FixedItem = std::same_as<decltype(ItemType::slot), Fixed ValuesOf<In>::*>;

// Computes the item's value and stores it in the item's member of in.values(); returns it.
template <class In, FixedItem<In> ItemType> const Fixed& compute(const ItemType& item, In& in) {
    Fixed value = cutToWidth(item.symbol, item.value(in), item.width);
    return in.values().*item.slot = std::move(value);
}

template <class In> std::int32_t compute(const WholeItem<In>& item, In& in) {
    const std::int32_t value = roundToWhole(item.symbol, item.value(in));
    return in.values().*item.slot = value;
}

// The value an item's computation stored.
template <class ItemType, class In> const auto& valueOf(const ItemType& item, const In& in) {
    return in.values().*item.slot;
}

// The formula line, the numbers line and the result line, which shows the value as computed.
template <class ItemType, class In> void write(Report& out, const ItemType& item, const In& in) {
    out.line(item.formula);
    item.numbers(out, in);
    out.line(item.result, valueOf(item, in), item.unit);
}

template <class In> void write(Report& out, const LinesItem<In>& item, const In& in) {
    item.lines(out, in, valueOf(item, in));
}

template <class In> void write(Report& out, const ValueItem<In>& item, const In& in) = delete;

} // namespace varkel
