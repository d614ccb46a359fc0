// Messages on standard error: one line each, whatever the texts they quote hold.
#pragma once

#include "numbers/utf8.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace varkel::cli {

// Line breaks and other control characters (but the tab) as escapes: "\n", "\r", "\x1B"; the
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

} // namespace varkel::cli
