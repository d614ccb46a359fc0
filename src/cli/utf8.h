// Whether bytes are UTF-8 text, and whether text that is not looks like GBK instead.
#pragma once

#include "numbers/utf8.h"

#include <cstddef>
#include <string_view>

namespace varkel::cli {

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing past
// U+10FFFF.
inline bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (decodeUtf8(text, i) == notUtf8) return false;
    return true;
}

// Every byte beyond ASCII pairs into a GBK character: a lead byte 0x81-0xFE and a trail byte
// 0x40-0xFE other than 0x7F. Said of text that is not UTF-8, it names the likely cause.
inline bool looksLikeGbk(std::string_view text) {
    bool wide = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) continue;
        if (c == 0x80 || c == 0xFF || i + 1 == text.size()) return false;
        const auto t = static_cast<unsigned char>(text[++i]);
        if (t < 0x40 || t == 0x7F || t == 0xFF) return false;
        wide = true;
    }
    return wide;
}

} // namespace varkel::cli
