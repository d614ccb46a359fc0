// The book as it is written: one growing buffer of GBK bytes with CR LF after every line, the
// bytes the report file holds.
#pragma once

#include "numbers/gbk.h"
#include "numbers/quantity.h"

#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace varkel {

class Report {
  public:
    Report() : Report(12 * 1024) {} // more than a whole book of sections 一 to 五
    // Room for a book of about that many bytes, made once (a book with section 六 is longer).
    explicit Report(std::size_t capacity) { bytes_.resize(capacity); }

    // A line of items written one after the other with nothing between them: the program's
    // texts ("…"_gbk), field texts (ASCII, having been read as numbers), printed numbers (a
    // Num, or any number, printed as num prints it) and fixed-width texts (a Fixed, all its
    // characters, padding included).
    template <class... Items> void line(const Items&... items) {
        // Each item's text first, the numbers formatted, then room for the whole line and one
        // copy of each text into place: a literal's length is known where this is inlined.
        const std::tuple<decltype(piece(items))...> pieces{piece(items)...};
        std::apply(
            [this](const auto&... p) {
                const std::size_t size = (text(p).size() + ... + 2);
                if (bytes_.size() - size_ < size) grow(size);
                char* out = bytes_.data() + size_;
                ((out = copy(out, text(p))), ...);
                std::memcpy(out, "\r\n", 2);
                size_ += size;
            },
            pieces);
    }

    std::string_view bytes() const { return {bytes_.data(), size_}; }

    // For a writer that puts its bytes in place itself (section 六's lines, which are made
    // piece by piece): room for n more bytes at the end of the book, valid until the next call
    // that writes, and then how many of them it wrote, CR LF after each of its lines.
    char* room(std::size_t n) {
        if (bytes_.size() - size_ < n) grow(n);
        return bytes_.data() + size_;
    }
    void wrote(std::size_t n) { size_ += n; }
    std::string take() {
        bytes_.resize(size_);
        size_ = 0;
        return std::move(bytes_);
    }

    // The lines written so far as UTF-8 text, without their line ends.
    std::vector<std::string> lines() const;

  private:
    static std::string_view piece(gbk::Text t) { return t.bytes; }
    static std::string_view piece(const Fixed& q) { return q.text; }
    static const Num& piece(const Num& n) { return n; }
    static std::string_view piece(const std::string& fieldText) {
        checkAscii(fieldText);
        return fieldText;
    }
    template <class T>
    requires std::is_arithmetic_v<T>
    static Num piece(T x) { return Num(static_cast<double>(x)); }
    // A literal of the program is "…"_gbk, encoded when the program is built; any other text
    // is GBK already (gbk::Text).
    static std::string_view piece(const char*) = delete;
    static std::string_view piece(std::string_view) = delete;

    static std::string_view text(std::string_view s) { return s; }
    static std::string_view text(const Num& n) { return n.view(); }

    // Only a field read as a number is printed, and a number is ASCII: the same in GBK. Debug
    // and sanitizer builds check it.
    static void checkAscii(const std::string& fieldText);

    static char* copy(char* out, std::string_view s) {
        std::memcpy(out, s.data(), s.size());
        return out + s.size();
    }
    void grow(std::size_t size);

    std::string bytes_; // the book is its first size_ bytes
    std::size_t size_ = 0;
};

// The lines of a book (GBK, CR LF after every line) as UTF-8 text, without their line ends.
std::vector<std::string> bookLines(std::string_view book);

// The lines of UTF-8 text with CR LF after every line, without their line ends; text after the
// last CR LF is a line too.
std::vector<std::string> splitLines(std::string_view utf8);

} // namespace varkel
