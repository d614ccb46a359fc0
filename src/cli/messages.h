// Messages on standard error: one line each, whatever the texts they quote hold.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace varkel::cli {

// Line breaks and other control characters (but the tab) as escapes: "\n", "\r", "\x1B".
inline std::string oneLine(std::string_view message) {
    std::string line;
    line.reserve(message.size());
    for (const char c : message) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else if ((u < 0x20 && c != '\t') || u == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", u);
            line += escape;
        } else {
            line += c;
        }
    }
    return line;
}

} // namespace varkel::cli
