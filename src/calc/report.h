// Report lines: items written one after the other with nothing between them.
#pragma once

#include "numbers/quantity.h"

#include <cstring>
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
        std::string& s = lines_.emplace_back((size(items) + ... + 0), '\0');
        char* p = s.data();
        (put(p, items), ...);
    }

    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> take() { return std::move(lines_); }

  private:
    static std::size_t size(std::string_view item) { return item.size(); }
    static std::size_t size(const Fixed& q) { return q.text.size(); }
    // Copies the item to p and moves p past it. A literal's length is known when this is
    // inlined, so its copy needs no call.
    static void put(char*& p, std::string_view item) {
        std::memcpy(p, item.data(), item.size());
        p += item.size();
    }
    static void put(char*& p, const Fixed& q) { put(p, q.text); }

    std::vector<std::string> lines_ = reserved();

    static std::vector<std::string> reserved() {
        std::vector<std::string> v;
        v.reserve(256); // a whole report, so the lines are never moved
        return v;
    }
};

} // namespace varkel
