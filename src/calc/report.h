// The book as it is written: one growing buffer of GBK bytes with CR LF after every line, the
// bytes the report file holds.
#pragma once

#include "numbers/gbk.h"
#include "numbers/quantity.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace varkel {

class Report {
  public:
    Report() { bytes_.reserve(16 * 1024); } // more than a whole book

    // A line of items written one after the other with nothing between them: the program's
    // texts ("…"_gbk), field texts (ASCII, having been read as numbers), printed numbers (a
    // Num, or any number, printed as num prints it) and fixed-width texts (a Fixed, all its
    // characters, padding included).
    template <class... Items> void line(const Items&... items) {
        (put(items), ...);
        bytes_.append("\r\n", 2);
    }

    std::string_view bytes() const { return bytes_; }
    std::string take() { return std::move(bytes_); }

    // The lines written so far as UTF-8 text, without their line ends.
    std::vector<std::string> lines() const;

  private:
    void put(gbk::Text text) { bytes_.append(text.bytes); }
    void put(const Fixed& q) { bytes_.append(q.text); }
    void put(const Num& n) { bytes_.append(n.view()); }
    void put(const std::string& fieldText);
    template <class T>
    requires std::is_arithmetic_v<T>
    void put(T x) { put(Num(static_cast<double>(x))); }
    // A literal of the program is "…"_gbk, encoded when the program is built; any other text
    // is GBK already (gbk::Text).
    void put(const char*) = delete;
    void put(std::string_view) = delete;

    std::string bytes_;
};

// The lines of a book (GBK, CR LF after every line) as UTF-8 text, without their line ends.
std::vector<std::string> bookLines(std::string_view book);

} // namespace varkel
