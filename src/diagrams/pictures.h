// The moment diagrams as the book shows them: PNG pictures, and where in the book they stand.
#pragma once

#include "diagrams/draw.h"
#include "run/run.h"

#include <cstddef>
#include <string>
#include <vector>

namespace varkel::diagrams {

struct Picture {
    std::string png;
    int width = 0, height = 0; // in pixels, at dotsPerInch
};

// One picture for each diagram of momentDiagrams(run), in that order.
std::vector<Picture> momentPictures(const RunOutput& run);

// How many of the book's lines stand before the pictures: sections 一 to 五.
std::size_t linesBeforePictures(const RunOutput& run);

} // namespace varkel::diagrams
