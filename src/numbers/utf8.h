// UTF-8 read one code point at a time, the same way wherever the program reads it: when it is
// built (its own literals) and when it runs.
#pragma once

#include <cstddef>
#include <cstdio>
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

// Whether the bytes are well-formed UTF-8 throughout, as decodeUtf8 reads it.
constexpr bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (decodeUtf8(text, i) == notUtf8) return false;
    return true;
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

// A message on standard error as one line of text, whatever the texts it quotes hold: line
// breaks and other control characters (but the tab) as escapes: "\n", "\r", "\x1B"; the
// C1 controls and the line and paragraph separators, which a terminal may act on as well, as
// "\u009B"; and each byte that is no UTF-8 as "\xFF", since the line is UTF-8 text.
inline std::string oneLine(std::string_view message) {
    std::string line;
    line.reserve(message.size());
    for (std::size_t i = 0; i < message.size();) {
        const std::size_t at = i;
        const char32_t c = decodeUtf8(message, i);
        char escape[8];
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else if ((c < 0x20 && c != '\t') || c == 0x7F || c == notUtf8) {
            std::snprintf(escape, sizeof escape, "\\x%02X",
                          static_cast<unsigned char>(message[at]));
            line += escape;
        } else if ((c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            line += escape;
        } else {
            line.append(message.substr(at, i - at));
        }
    }
    return line;
}

} // namespace varkel
