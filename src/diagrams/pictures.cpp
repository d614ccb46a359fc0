/*
 * Draws and encodes each of a run's moment diagrams in turn, and places them in the book by
 * counting line feeds.
 */
#include "diagrams/pictures.h"

#include "diagrams/png.h"

#include <algorithm>

namespace varkel::diagrams {
namespace {

// Text after the last line feed is not counted: "a\nb" gives 1.
std::size_t lineEnds(std::string_view bytes) {
    return std::size_t(std::count(bytes.begin(), bytes.end(), '\n'));
}

} // namespace

std::vector<Picture> momentPictures(const RunOutput& run) {
    std::vector<Picture> pictures;
    for (const Diagram& d : momentDiagrams(run)) {
        const Image image = drawDiagram(d);
        pictures.push_back({encodePng(image, dotsPerInch), image.width, image.height});
    }
    return pictures;
}

std::size_t linesBeforePictures(const RunOutput& run) {
    // sectionFiveEnd is a byte offset; substr throws std::out_of_range if it exceeds the book's
    // size.
    return lineEnds(std::string_view(run.book).substr(0, run.sectionFiveEnd));
}

} // namespace varkel::diagrams
