#include "numbers/gbk.h"

#include "numbers/gbk_decode_table.h"

#include <cstdio>

namespace varkel::gbk {
namespace {

void putUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::optional<char32_t> append(std::string& out, std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            // The text is mostly ASCII, the same bytes in GBK.
            std::size_t end = i + 1;
            while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80)
                ++end;
            out.append(utf8.data() + i, end - i);
            i = end;
            continue;
        }
        const char32_t c = decodeUtf8(utf8, i);
        if (c == notUtf8) return U'\uFFFD';
        const std::optional<std::uint16_t> gbk = code(c);
        if (!gbk) return c;
        if (*gbk > 0xFF) out += static_cast<char>(*gbk >> 8);
        out += static_cast<char>(*gbk & 0xFF);
    }
    return std::nullopt;
}

bool appendUtf8(std::string& out, std::string_view gbk) {
    for (std::size_t i = 0; i < gbk.size();) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        if (lead < 0x80) {
            std::size_t end = i + 1;
            while (end < gbk.size() && static_cast<unsigned char>(gbk[end]) < 0x80)
                ++end;
            out.append(gbk.data() + i, end - i);
            i = end;
            continue;
        }
        char32_t c = 0;
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < gbk.size()) {
            const auto trail = static_cast<unsigned char>(gbk[i + 1]);
            if (trail >= 0x40 && trail <= 0xFE)
                c = table::pairs[(lead - 0x81) * 191 + trail - 0x40];
            if (c != 0) i += 2;
        }
        if (c == 0) {
            // A byte that stands alone: only 0x80 (€) is one.
            c = table::singleBytes[lead - 0x80];
            if (c == 0) return false;
            ++i;
        }
        putUtf8(out, c);
    }
    return true;
}

std::string shown(char32_t c) {
    std::string text = "“";
    putUtf8(text, c);
    char number[16];
    std::snprintf(number, sizeof number, "（U+%04X）", static_cast<unsigned>(c));
    return text + "”" + number;
}

} // namespace varkel::gbk
