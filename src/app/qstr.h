// The core's texts (UTF-8) as Qt's.
#pragma once

#include <QString>

#include <string_view>

namespace varkel::app {

inline QString qstr(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace varkel::app
