// Report lines: items written one after the other with nothing between them.
#pragma once

#include "calc/quantity.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varkel {

class Report {
  public:
    // Items are literal texts, field texts, printed numbers (num) and fixed-width texts
    // (a Fixed, written with all its characters, padding included).
    template <class... Items> void line(const Items&... items) {
        std::string s;
        s.reserve((size(items) + ... + 0));
        (append(s, items), ...);
        lines_.push_back(std::move(s));
    }

    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> take() { return std::move(lines_); }

  private:
    static std::size_t size(std::string_view item) { return item.size(); }
    static std::size_t size(const Fixed& q) { return q.text.size(); }
    static void append(std::string& s, std::string_view item) { s += item; }
    static void append(std::string& s, const Fixed& q) { s += q.text; }

    std::vector<std::string> lines_ = reserved();

    static std::vector<std::string> reserved() {
        std::vector<std::string> v;
        v.reserve(256); // a whole report, so the lines are never moved
        return v;
    }
};

} // namespace varkel
