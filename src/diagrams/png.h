// A gray picture as a PNG file's bytes.
#pragma once

#include "diagrams/image.h"

#include <string>

namespace varkel::diagrams {

// The sixteen grays a picture is made of, 0, 17, ..., 255: its pixels are 4 bits each.
inline constexpr int grayStep = 17;

// A PNG of 4-bit gray with the picture's resolution, its pixels compressed by stb's zlib
// compressor: integer arithmetic only, so the same pixels give the same bytes in every build.
// Every pixel must be one of the sixteen grays; empty for an image that is not. Throws
// std::bad_alloc, as a string does, when memory runs out.
std::string encodePng(const Image& image, int dotsPerInch);

} // namespace varkel::diagrams
