#include "calc/report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace varkel {

void Report::checkAscii([[maybe_unused]] const std::string& fieldText) {
#ifdef VARKEL_CHECK_FIXED
    if (std::any_of(fieldText.begin(), fieldText.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        std::fprintf(stderr, "a field text beyond ASCII reached the book: \"%s\"\n",
                     fieldText.c_str());
        std::abort();
    }
#endif
}

void Report::grow(std::size_t size) {
    bytes_.resize(std::max(bytes_.size() * 2, size_ + size));
}

std::vector<std::string> Report::lines() const {
    return bookLines(bytes());
}

std::vector<std::string> bookLines(std::string_view book) {
    std::string text;
    gbk::appendUtf8(text, book); // a book holds nothing but GBK
    return splitLines(text);
}

std::vector<std::string> splitLines(std::string_view utf8) {
    std::vector<std::string> out;
    for (std::size_t start = 0; start < utf8.size();) {
        const std::size_t end = std::min(utf8.find("\r\n", start), utf8.size());
        out.emplace_back(utf8.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

} // namespace varkel
