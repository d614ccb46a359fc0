#include "diagrams/pictures.h"

#include "calc/report.h"
#include "design/section_six.h"
#include "diagrams/png.h"

#include <algorithm>

namespace varkel::diagrams {
namespace {

// The closing after the last section: two blank lines and the line with the time.
constexpr std::size_t closingLines = 3;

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
    std::size_t after = closingLines;
    if (run.sectionSix) {
        Report six;
        design::writeSectionSix(*run.sectionSix, six);
        after += lineEnds(six.bytes());
    }
    const std::size_t lines = lineEnds(run.book);
    return lines > after ? lines - after : 0;
}

} // namespace varkel::diagrams
