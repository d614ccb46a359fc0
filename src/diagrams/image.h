// A picture as its pixels: 8-bit gray, row after row from the top, 0 black and 255 white.
#pragma once

#include <cstdint>
#include <vector>

namespace varkel::diagrams {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height

    friend bool operator==(const Image&, const Image&) = default;
};

} // namespace varkel::diagrams
