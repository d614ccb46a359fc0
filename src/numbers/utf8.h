// UTF-8 read one code point at a time, the same way wherever the program reads it: when it is
// built (its own literals) and when it runs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varkel {

// What decodeUtf8 gives for bytes that are not UTF-8: no code point at all, so that a real
// U+FFFD in the text is never taken for it.
inline constexpr char32_t notUtf8 = 0x110000;

// The code point of the UTF-8 sequence at s[i] (i < s.size()), moving i past it. Bytes that are
// not well-formed UTF-8 as Unicode defines it (a stray or cut sequence, an overlong form, a
// surrogate, anything past U+10FFFF) give notUtf8 and move i by one byte only.
constexpr char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || s.size() - i < length) {
        ++i;
        return notUtf8;
    }
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return notUtf8;
        }
        c = c << 6 | (byte(i + k) & 0x3F);
    }
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
        ++i;
        return notUtf8;
    }
    i += length;
    return c;
}

// How many characters of a text a message echoes.
inline constexpr std::size_t echoedChars = 80;

// A text as a message echoes it: its first echoedChars characters, then "…" when there were
// more, so that a field of a megabyte still gives a line one can read. A character is a UTF-8
// sequence, or one byte of bytes that are none; a sequence is never cut.
inline std::string echoed(std::string_view text) {
    std::size_t i = 0;
    for (std::size_t chars = 0; i < text.size() && chars < echoedChars; ++chars)
        decodeUtf8(text, i);
    if (i == text.size()) return std::string(text);
    return std::string(text.substr(0, i)) + "…";
}

} // namespace varkel
