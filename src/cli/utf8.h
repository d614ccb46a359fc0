// Whether bytes are UTF-8 text (whether text that is not looks like GBK is io/encoding.h's).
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

} // namespace varkel::cli
